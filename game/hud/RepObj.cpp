#include "game/hud/RepObj.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"

RepObj::RepObj(const std::string& t, int n) : text(t), category(REWARD_REP), rep(n), potential(n) {}

RepObj::RepObj(const std::string& t, const std::string& p1, const std::string& p2, int n)
    : text(t), param1(p1), param2(p2), category(REWARD_REP), rep(n), potential(n)
{
}

RepObj::RepObj(const std::string& t, int r, int p) : text(t), category(REWARD_REP), rep(r), potential(p) {}

RepObj::RepObj(const std::string& t, const std::string& p1, const std::string& p2, int r, int p)
    : text(t), param1(p1), param2(p2), category(REWARD_REP), rep(r), potential(p)
{
}

RepObj::RepObj(const std::string& t, const std::string&) : text(t), category(REWARD_CORE), rep(1), potential(1) {}

RepObj::RepObj(const std::string& t, const std::string& p1, const std::string& p2, const std::string&)
    : text(t), param1(p1), param2(p2), category(REWARD_CORE), rep(1), potential(1)
{
}

RepObj RepObj::Failed() const
{
    RepObj copy(text, param1, param2, 0, potential);
    copy.category = category;
    copy.failed = true;
    return copy;
}

std::string RepObj::GetText() const
{
    std::string result = text;
    if (IsText(text))
        result = ::GetText(text, ::GetText(param1, "", "", ""), ::GetText(param2, "", "", ""), "");
    if (failed)
        result += ::GetText("Mission_Obj_Failed");
    return result;
}

std::string RepObj::GetLuaString() const
{
    // The display text is any text a script or a translation gave: quoted, so that the result is
    // always one valid call whatever quotes or line ends it holds.
    return "Objective(" + LuaWriter::QuoteString(GetText()) + "," + std::to_string(rep) + "," +
           std::to_string(potential) + ")";
}

std::string GetCategoryKey(int category)
{
    switch (category) {
    case 0: return "RepObj";
    case 1: return "PowerObj";
    case 2: return "CoreObj";
    case 3: return "PodObj";
    case 4: return "PowerUnfairObj";
    default: return "";
    }
}

namespace {
// The twenty reward icons, drawn in every objective row each frame: each named once, by category,
// then lit, off, strategic lit and strategic off. (An ImageRef looks its picture up again after
// the registry reloads, so nothing is kept stale.)
const ImageRef kRewardIcons[5][4] = {
    {ImageRef("ui/star.png"), ImageRef("ui/star_off.png"), ImageRef("ui/star_strat.png"),
     ImageRef("ui/star_strat_off.png")},
    {ImageRef("ui/power.png"), ImageRef("ui/power_off.png"), ImageRef("ui/power_strat.png"),
     ImageRef("ui/power_strat_off.png")},
    {ImageRef("ui/core.png"), ImageRef("ui/core_off.png"), ImageRef("ui/core_strat.png"),
     ImageRef("ui/core_strat_off.png")},
    {ImageRef("ui/pod.png"), ImageRef("ui/pod_off.png"), ImageRef("ui/pod_strat.png"),
     ImageRef("ui/pod_strat_off.png")},
    {ImageRef("advanced/ui/power_unfair.png"), ImageRef("advanced/ui/power_off_unfair.png"),
     ImageRef("advanced/ui/power_strat_unfair.png"), ImageRef("advanced/ui/power_strat_off_unfair.png")},
};
}  // namespace

ImageData* GetRewardIcon(int category, bool lit, bool strategic)
{
    if (category == 1 && GetDifficulty() == 3)
        category = 4;
    if (category < 0 || category > 4)
        category = 0;
    return kRewardIcons[category][(strategic ? 2 : 0) + (lit ? 0 : 1)].Get();
}

int GetHudFontStyle(const std::string& style)
{
    int id = FontControl::GetFontStyle(GetTextLanguage(), style);
    // Large text steps back two sizes on a narrow screen, where the objective box is narrow.
    if (IsNarrowLayout() && GetSetting("large_font", 0) == 1)
        id -= 2;
    return id;
}

Point RepObj::Measure(int wrapWidth) const
{
    int font = GetHudFontStyle("Objectives");
    TextSize size = GetTextSizeForStyle(font, wrapWidth, GetText());
    return Point(static_cast<int>(size.x) + 30, static_cast<int>(size.y));
}

TextSize RepObj::Draw(int wrapWidth, int count, float textScale, int cx, int y, bool strategic)
{
    if (potential == -1)
        potential = rep;
    std::string display = GetText();
    int font = GetHudFontStyle("Objectives");
    TextStyle bracketed;
    bracketed.bracket = true;
    TextSize measured = GetTextSizeForStyle(font, wrapWidth, display, bracketed);
    int tw = static_cast<int>(measured.x * textScale);
    int th = static_cast<int>(measured.y * textScale);

    ImageData* litIcon = GetRewardIcon(category, true, false);
    int iw = litIcon->GetWidth();
    int ih = litIcon->GetHeight();
    int x0 = cx - ((potential * iw + 8) / 2 + tw / 2);
    drawnBox = Rect2D(x0, y, iw + tw + 8, std::max(ih, th));
    for (int i = 0; i < potential; ++i) {
        // The earned icons are the last ones (the mission-end stars leave from the right); the
        // region's label on the map lights the same ones.
        bool lit = i >= potential - rep && i >= count;
        ImageData* icon = GetRewardIcon(category, lit, strategic);
        Point at(x0 + i * iw + (iw - icon->GetWidth()) / 2, y + drawnBox.h / 2 - icon->GetHeight() / 2);
        icon->Render(at.x, at.y, false, GL_Color(255, 255, 255, 1.0f));
        if (static_cast<size_t>(i) < iconPoints.size())
            iconPoints[static_cast<size_t>(i)] = at;
        else
            iconPoints.push_back(at);
    }
    int textX = x0 + potential * iw + (potential > 0 ? 8 : 0) + tw / 2 + 8;
    int textY = y + 4 - (th > 30 ? th / 4 : 0);
    GL_Color colour = rep <= 0 && potential > 0 ? GL_Color(230, 100, 100, 1.0f) : GL_Color(255, 255, 255, 1.0f);
    PushMatrix();
    Translate(static_cast<float>(textX), static_cast<float>(textY), 0.0f);
    Scale(textScale, textScale, 1.0f);
    // The column is centred on the text's centre (a centred column's x is its middle, not its left).
    DrawTextColumnCentered(font, 0.0f, 0.0f, wrapWidth, GetTextSpacing(), display, colour, bracketed);
    PopMatrix();
    return measured;
}

void RepObj::GetCategoryName() const
{
    DrawTooltipByKey(drawnBox.x + drawnBox.w + 35, drawnBox.y - 10, GetCategoryKey(category));
}
