/*
 * Shows news cards about pilots, one at a time. Callers queue pilots as lost or promoted; Update
 * takes one when no card is open, ShowCard decides whether it deserves a card and opens the
 * window, and closing it lets the next Update go on. cardKind and the pilot's state at that moment
 * choose the headline, which in turn chooses the body text and the colours. Render also places the
 * done button, so pointer input relies on the rectangle from the last draw.
 */
#include "game/hangar/PilotNews.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

PilotNews::PilotNews(ActiveLua& env) : lua(&env)
{
    // The plate is a button used only as a label for the skill's name, so it is disabled.
    skillPlate.SetEnabled(false);
    skillPlate.SetColors(COLOR_BLUE_LIGHT, GL_Color(35, 42, 59, 1.0f));
}

PilotNews::~PilotNews() = default;

void PilotNews::AddLostPilot(const std::shared_ptr<Pilot>& p)
{
    if (p)
        lostQueue.push_back(p);
}

void PilotNews::AddPromotedPilot(const std::shared_ptr<Pilot>& p)
{
    if (p)
        promotedQueue.push_back(p);
}

// Every lost-mech card comes before every promotion; within a queue the pilot queued last is shown
// first.
void PilotNews::Update()
{
    // The queues wait while a card is open, so pilots may be added at any time without replacing
    // what the player is reading.
    if (open)
        return;
    if (!lostQueue.empty()) {
        cardKind = CARD_LOST;
        std::shared_ptr<Pilot> p = lostQueue.back();
        // The pilot leaves the queue before ShowCard judges it. A refused one is therefore
        // dropped, and the next is tried on the following Update.
        lostQueue.pop_back();
        ShowCard(p);
    } else if (!promotedQueue.empty()) {
        cardKind = CARD_PROMOTED;
        std::shared_ptr<Pilot> p = promotedQueue.back();
        promotedQueue.pop_back();
        ShowCard(p);
    }
}

void PilotNews::ShowCard(const std::shared_ptr<Pilot>& p)
{
    if (!p)
        return;
    // A pilot with this skill gets no loss card.
    if (cardKind == CARD_LOST && p->HasSkill("Invulnerable"))
        return;
    // mechLost is read now, not when the pilot was queued, so a promotion is also dropped if the
    // mech was lost in between.
    if (cardKind == CARD_PROMOTED && p->mechLost)
        return;
    Log("Pilot news: a card is shown\n");
    Open();
    pilot = p;
    // Lets Render log the button's position once more for the new card.
    continueLogged = false;
    PlaySound("/ui/map/player_deceased");
}

// The order of the tests matters: a promotion ignores the rest, and a lost mech comes before both
// survival cases. A pilot with Survive_Death is reported as revived, not as Vek, when
// Passive_Medical is active. An empty result means there is no headline, and then no body either.
std::string PilotNews::GetHeadlineId() const
{
    if (!pilot)
        return "";
    if (cardKind == CARD_PROMOTED)
        return "PilotNews_Promoted";
    if (pilot->mechLost)
        return "PilotNews_Dead";
    bool medical = IsPassiveSkill("Passive_Medical");
    if (pilot->HasSkill("Survive_Death") && !medical)
        return "PilotNews_Vek";
    if (medical)
        return "PilotNews_Revived";
    return "";
}

std::string PilotNews::GetBodyText() const
{
    // Chosen from the headline rather than from the pilot again, so the two cannot disagree.
    const std::string headline = GetHeadlineId();
    // The pilot's name is an argument, never part of the text's pattern: a typed name keeps
    // every character it has.
    if (headline == "PilotNews_Promoted")
        return GetText("PilotNews_Skill");
    if (headline == "PilotNews_Dead")
        return GetText("PilotNews_DeadText", pilot->GetName());
    if (headline == "PilotNews_Vek")
        return GetText("PilotNews_VekText", pilot->GetName());
    if (headline == "PilotNews_Revived")
        return GetText("PilotNews_ReviveText", pilot->GetName());
    return "";
}

void PilotNews::Render()
{
    if (!pilot)
        return;
    const int tooltipFont = FontControl::GetFontStyle(currentLanguage, "TooltipText");
    const int o = FontControl::GetFontStyleSizeOffset(currentLanguage, "TooltipText");
    Rect2D box = windowBox.GetRect();
    const int X = box.x - 15, Y = box.y, W = box.w + 50;
    int H = box.h + 10 * o + 40;
    const std::string headline = GetHeadlineId();
    const std::string body = GetBodyText();
    std::string description;
    int slot = 1;
    if (cardKind == CARD_PROMOTED) {
        // Level 2 or full experience announces the second skill; otherwise it is the first.
        slot = (pilot->GetLevel() == 2 || pilot->IsXpMaxed()) ? 2 : 1;
        description = GetText(pilot->GetSkillDescription(slot));
        int dh = static_cast<int>(GetTextSizeForStyle(tooltipFont, W - 40, description).y);
        // The window grows with the description: one 40 high adds 60 here, and the plate adds
        // another 25 below.
        H += dh + 20;
        skillPlate.SetText(pilot->GetSkillShortName(slot));
        skillPlate.SetFont(FONT_LARGE);
        // Measured in the large font first; a name wider than 200 drops to the smaller one, and
        // the width is then measured again for the rectangle.
        if (skillPlate.GetPreferredWidth() > 200)
            skillPlate.SetFont(FONT_BOLD_13);
        int pw = std::max(skillPlate.GetPreferredWidth(), 145);
        int ph = skillPlate.GetPreferredHeight() > 0 ? skillPlate.GetPreferredHeight() : 35;
        skillPlate.hitRect = Rect2D(X + 325 - pw / 2, Y + 110 + 5 * o, pw, ph);
        H += 25;
    } else {
        int fh = static_cast<int>(GetTextSizeForStyle(tooltipFont, 255, body).y);
        // The box fits a body 84 high, and half the difference is added: 124 gives 20 more, 44
        // gives 20 less.
        H = H + static_cast<int>((fh - 84) / 2.0f);
    }
    Point port = LuaGetImageLoc(*lua, "pilot_news_port");
    Point portrait = cardKind == CARD_LOST ? Point(port.x - 15, port.y + 5 * o + 5) : Point(port.x + 25, port.y + 5 * o + 20);
    DrawRectOutline(X, Y, W, H, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(X, Y, W, H);
    // Where the text column starts, relative to X: the portrait's 122 plus a gap of 10. The body
    // is centred between there and the window's right edge.
    const int c = (portrait.x - X) + 132;
    int hh = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, 1000, GetText(headline)).y);
    int bodyH = static_cast<int>(GetTextSizeForStyle(tooltipFont, 255, body).y);
    // A body under 30 high is moved 20 further down so that it does not stick to the headline.
    int top = Y + 5 * o + 20 + hh + 10 + (bodyH < 30 ? 20 : 0);
    // The text call centres on its point both ways: the body's top stands at `top`, under the
    // headline, only when the point is half its height lower.
    DrawTextCenteredAtScaled(tooltipFont, X + c + (W - c) / 2, top + bodyH / 2, 255, body, COLOR_WHITE);
    GL_Color headColour = headline == "PilotNews_Dead" ? GL_Color(242, 82, 78, 1.0f) : GL_Color(100, 221, 78, 1.0f);
    if (!headline.empty())
        DrawTextCentered(FONT_TITLE, X + W / 2, Y + 20, GetText(headline), headColour);
    if (cardKind == CARD_PROMOTED) {
        skillPlate.Render();
        DrawTextColumnCentered(tooltipFont, static_cast<float>(X + W / 2),
                               static_cast<float>(skillPlate.hitRect.y + skillPlate.hitRect.h + 35), W - 40,
                               currentLanguage == 15 ? 1.2f : 1.0f, description, COLOR_WHITE);
    }
    pilot->DrawPortrait(portrait.x, portrait.y, 2.0f);
    DrawRectOutline(portrait.x, portrait.y, 122, 122, 1, COLOR_BLUE_LIGHT);
    // The font has to be set before the preferred width is asked for, as the width depends on it.
    doneButton.SetFont(FONT_TITLE);
    int bw = std::max(125, doneButton.GetPreferredWidth());
    // Needs the final H, so it comes after both height adjustments; the button is 60 high and ends
    // 20 above the window's bottom edge.
    doneButton.hitRect = Rect2D(X + W / 2 - bw / 2, Y + H - 60 - 20, bw, 60);
    // Render runs every frame, so the flag keeps this to one log line per card.
    if (!continueLogged) {
        continueLogged = true;
        Log("Pilot news: Continue at %d %d\n", doneButton.hitRect.x + bw / 2, doneButton.hitRect.y + 30);
    }
    if (IsGamepad()) {
        // The hint's text is measured so that it can be centred where the button would be, with 20
        // more to the left.
        int tw = static_cast<int>(
            GetTextSizeForStyle(FontControl::GetFontStyle(currentLanguage, "TooltipTitle"), kNoWrap, GetText("Gamepad_Close")).x);
        DrawGamepadHint(0, FONT_LARGE, true, 0, doneButton.hitRect.x + bw / 2 - tw / 2 - 20, doneButton.hitRect.y + 10,
                        GetText("Gamepad_Close"));
    } else {
        doneButton.Render();
    }
}

void PilotNews::MouseMove(int x, int y)
{
    doneButton.MouseMove(x, y, false);
    skillPlate.MouseMove(x, y, false);
}

void PilotNews::MouseButton(int action, int button)
{
    // The button is laid out when the card is first drawn; a pointer that came to rest where it
    // appears has sent no move since, so the press is judged where the pointer stands now.
    if (action == INPUT_PRESSED) {
        const Point pointer = GetMousePosition();
        doneButton.MouseMove(pointer.x, pointer.y, true);
    }
    // Done acts on the release over it that was pressed there.
    if (FeedMouseButton(doneButton, action, button)) {
        Close();
        Log("Pilot news: a card is closed\n");
    }
}

void PilotNews::ControllerButton(int action, int button)
{
    // The gamepad closes the card on the press itself, while the pointer needs a press and a
    // release on the button.
    if (action == INPUT_PRESSED && button == 0)
        Close();
}
