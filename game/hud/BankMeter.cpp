/*
 * Keeps the two counts and draws them with their icons, separators, pulses, alert and tooltip.
 * MouseMove sets the hover flags and the Add methods change the totals and start the pulses;
 * Render reads all of that and moves the pulses and alert on. Render and MouseMove both ask the
 * Lua layout for the anchors, so hover areas follow the drawing.
 */
#include "game/hud/BankMeter.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/NetworkedBox.h"
#include "game/hud/CounterLabel.h"
#include "game/profile/QuestTracker.h"
#include "game/units/ActiveLua.h"

namespace {

int Nearest(float v) { return static_cast<int>(std::lround(v)); }

// A copy of the icon grows from nothing to 2.5 times its size about its centre while it fades.
void DrawPulse(AnimTracker& pulse, const ImageRef& image, const Point& at)
{
    if (!pulse.IsRunning())
        return;
    pulse.Update();
    float p = pulse.GetProgress();
    float s = BankMeter::PulseScale(p);
    ImageData* icon = image.Get();
    int hw = Nearest(static_cast<float>(icon->GetWidth()) / 2.0f);
    int hh = Nearest(static_cast<float>(icon->GetHeight()) / 2.0f);
    PushMatrix();
    // Scaling works from the icon's top-left corner, so that corner is shifted to hold the centre
    // still: a 40 wide icon at s = 2.5 starts at 20 - 50 = -30 and spans 100, its middle still at
    // 20.
    Translate(static_cast<float>(at.x + hw - Nearest(hw * s)), static_cast<float>(at.y + hh - Nearest(hh * s)), 0.0f);
    Scale(s, s, 1.0f);
    icon->Render(0, 0, false, COLOR_WHITE.WithAlpha(1.0f - p));
    PopMatrix();
}

// The edges themselves are outside: left 10 and w 90 accept x from 11 to 99.
bool Inside(int x, int y, int left, int top, int w, int h) { return left < x && x < left + w && top < y && y < top + h; }

}  // namespace

void BankMeter::Render(int focus)
{
    bool repLit = reputationHovered || focus == 0;
    bool coresLit = coresHovered || focus == 1;
    Point repAnchor = LuaGetImageLoc(*lua, "bank_rep_meter");
    Point coresAnchor = LuaGetImageLoc(*lua, "cores");
    static const ImageRef kCores("ui/strategy/icon_cores.png");
    static const ImageRef kStars("ui/strategy/icon_stars.png");
    Point line1 = LuaGetImageLoc(*lua, "bankline1");
    Point line2 = LuaGetImageLoc(*lua, "bankline2");
    // Each count is centred between the separators round it (the reputation between the bar's
    // start and the first): the room it has keeps 4 clear of each.
    const int repRoom = 2 * (line1.x - repAnchor.x) - 8;
    // The pair is centred on its anchor, so the nearer separator limits both sides: 50 on the left
    // and 40 on the right give 2 * 40 - 8 = 72.
    const int coresRoom = 2 * std::min(coresAnchor.x - line1.x, line2.x - coresAnchor.x) - 8;
    Point r = DrawCounterLabel(reputation, kStars, repAnchor, repLit ? COLOR_YELLOW : COLOR_WHITE, repRoom);
    Point c = DrawCounterLabel(cores, kCores, coresAnchor, coresLit ? COLOR_YELLOW : COLOR_WHITE, coresRoom);
    coresIconX = c.x;
    coresIconW = kCores.Get()->GetWidth();
    DrawPulse(coresPulse, kCores, c);
    DrawPulse(reputationPulse, kStars, r);

    DrawLine(static_cast<float>(line1.x), static_cast<float>(line1.y), static_cast<float>(line1.x),
             static_cast<float>(line1.y + 25), 2.0f, kHudFrameColor);
    DrawLine(static_cast<float>(line2.x), static_cast<float>(line1.y), static_cast<float>(line2.x),
             static_cast<float>(line1.y + 25), 2.0f, kHudFrameColor);

    alert.Update();
    alert.Draw();

    // Focus and mouse can light both counts at once; only reputation's tooltip is then drawn.
    if (repLit)
        DrawTooltipByKey(repAnchor.x + 5, repAnchor.y + 45, "Reputation");
    else if (coresLit)
        DrawTooltipByKey(coresAnchor.x + 5, coresAnchor.y + 45, "Cores");
}

void BankMeter::MouseMove(int x, int y)
{
    Point rep = LuaGetImageLoc(*lua, "bank_rep_meter");
    Point core = LuaGetImageLoc(*lua, "cores");
    bool overRep = Inside(x, y, rep.x - 40, rep.y - 28, 90, 61);
    bool overCores = Inside(x, y, core.x - 60, core.y - 30, 105, 61);
    // Tested before the flags are overwritten, so the sound marks entering an area, not each move
    // within it.
    if ((overRep && !reputationHovered) || (overCores && !coresHovered))
        PlaySound("/ui/general/highlight_button");
    reputationHovered = overRep;
    coresHovered = overCores;
}

void BankMeter::AddReputation(int n)
{
    if (n == 0)
        return;
    reputation = std::max(0, reputation + n);
    if (n > 0) {
        reputationPulse.Start(0.0f);
        PlaySound("/ui/map/gain_reputation");
    }
    // The quest receives the new total, already held at 0 or more, not the change: 2 with n = -5
    // reports 0.
    QuestTracker::SetProgressFor(QuestTracker::QUEST_REPUTATION, reputation);
}

void BankMeter::AddCores(int n)
{
    cores += n;
    if (n > 0) {
        PlaySound("/ui/map/gain_core");
        coresPulse.Start(0.0f);
    }
    // Spending more than is held leaves none: 1 with n = -3 passes through -2 to 0.
    cores = std::max(0, cores);
}

void BankMeter::ShowCoresAlert()
{
    if (cores <= 0)
        return;
    Point at = LuaGetImageLoc(*lua, "cores");
    alert.Show(false, "Alert_Cores", Point(at.x, at.y + 75));
    alert.duration = 3.0f;
}
