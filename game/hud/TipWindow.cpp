#include "game/hud/TipWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/hud/SharedDrawing.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {
// The tip's pointer picture, by its name, drawn every frame the tip shows.
const ImageRefsByKey kArrows("", "");
TipHost* s_tipHost = nullptr;

Profile* CurrentProfile() { return HasCurrentProfile() ? GetProfile("") : nullptr; }

const GL_Color kTipFrame = COLOR_BLUE_LIGHT;
const GL_Color kTipFill = COLOR_BLUE_DARK;
const GL_Color kTipHover = COLOR_LIT_FRAME;
const GL_Color kTipYellow(255, 255, 50, 1.0f);
}  // namespace

void SetTipHost(TipHost* host) { s_tipHost = host; }
TipHost* GetTipHost() { return s_tipHost; }

bool IsTutorialSeen(const std::string& textId)
{
    // Without a profile nothing could remember the tip, so it would come back every time: such a
    // run shows no tutorials.
    Profile* profile = CurrentProfile();
    return !profile || profile->IsTutorialSeen(textId);
}

void MarkTutorialSeen(const std::string& textId)
{
    if (Profile* profile = CurrentProfile())
        profile->MarkTutorialSeen(textId);
}

void ShowTutorial(const std::string& textId, const Point& anchor, bool force)
{
    // A preview (a tooltip's tip image, the planner's probe) teaches nothing: its rules report
    // their tips to a board nobody listens to.
    if (IsTutorialMuted() || IsGridDown())
        return;
    if (IsTutorialSeen(textId) && !force)
        return;
    // With no screen to show it the tip waits for the next time it is asked for.
    if (!s_tipHost)
        return;
    if (s_tipHost->HasOpenTip() && !force)
        return;
    MarkTutorialSeen(textId);
    // The two push tutorials explain the same rule: seeing one is seeing both.
    if (textId == "Tutorial_PushDeath")
        MarkTutorialSeen("Tutorial_PushDamage");
    else if (textId == "Tutorial_PushDamage")
        MarkTutorialSeen("Tutorial_PushDeath");
    s_tipHost->AddTutorialTip(textId, anchor);
}

std::unique_ptr<ChoiceBox> OfferCombatTutorial(const std::string& textId)
{
    auto box = std::make_unique<ChoiceBox>();
    if (IsTutorialMuted() || IsGridDown() || IsTutorialSeen(textId))
        return box;
    std::vector<ChoiceOption> options;
    if (textId == "Tutorial_Combat") {
        options.emplace_back("Tutorial_StartCombat", ChoiceOption::NORMAL);
        options.emplace_back("Tutorial_DeclineCombat", ChoiceOption::NORMAL);
        options.emplace_back("Tutorial_DeclineAll", ChoiceOption::NORMAL);
    }
    box->SetChoices(textId + "_Text", options);
    box->SetText(textId + "_Title");
    return box;
}

// ---------------------------------------------------------------- the tip box

TipWindow::TipWindow(ActiveLua& env, bool mustStay, const Point& at, const std::string& id, const Point& boardPoint)
    : lua(&env), point(boardPoint), textId(id), bStays(mustStay)
{
    SetAnchor(at.x, at.y);
    openAnim.Start(0.0f);
    PlaySound("/ui/map/window_open");
    if (!bStays && IsGamepad())
        gamepadDelay.Start(0.0f);
}

void TipWindow::SetAnchor(int x, int y)
{
    if (anchor == Point(x, y))
        return;
    anchor = Point(x, y);
    Rect2D box = layout.GetRect();
    rect = Rect2D(x + 45, y - box.h / 2, box.w, box.h);
}

bool TipWindow::FitsRightOf(const Point& a) const
{
    return a.x + 45 + std::max(layout.GetRect().w, 200) <= ScreenSizeX() - 40;
}

void TipWindow::BuildText()
{
    std::string key = textId;
    std::string argument;
    if (IsGamepad()) {
        if (textId == "Tutorial_Cores2") {
            key = "Tutorial_Cores2_Gamepad";
            argument = GetGamepadButtonName(3);
        } else if (textId == "Tutorial_Cores3") {
            key = "Tutorial_Cores3_Gamepad";
            argument = GetGamepadButtonName(0);
        } else if (textId == "Tutorial_CombatEnd") {
            key += "_Gamepad";
            argument = GetGamepadButtonName(3);
        } else if (textId == "Tutorial_CombatWeapon") {
            key += "_Gamepad";
            argument = GetGamepadButtonName(16);
        } else if (textId == "Tutorial_CombatMech" || textId == "Tutorial_CombatMove") {
            key += "_Gamepad";
            argument = GetGamepadButtonName(0);
        } else if (textId == "Tutorial_CombatAiming") {
            key += "_Gamepad";
            argument = GetGamepadButtonName(9);
        }
    }
    bool touchVariant = textId == "Tutorial_InfoButton" || textId == "Tutorial_CombatMonster" ||
                        textId == "Tutorial_Jelly" || textId == "Tutorial_CombatWeapon" ||
                        textId == "Tutorial_CombatMech" || textId == "Tutorial_CombatMove" ||
                        textId == "Tutorial_CombatPunch";
    if (IsTouch() && touchVariant) {
        key = textId + "_Touch";
    } else if (!IsTouch() &&
               (textId == "Tutorial_InfoButton" || textId == "Tutorial_Webbed" || textId == "Tutorial_Jelly")) {
        argument = IsGamepad() ? GetGamepadButtonName(9) : "[ " + GetKeyName(HOTKEY_INFO, -1) + " ]";
    }
    if (key == "Tutorial_CombatPunch_Touch")
        MarkTutorialSeen("Tutorial_TouchAgain");
    body = ::GetText(key + "_Text", argument);
    // Most tips go without a title: asking for one that does not exist would log a missing text
    // for every such tip, so its presence is asked first.
    title = IsText(key + "_Title") ? ::GetText(key + "_Title", argument) : std::string();
    if (title == key + "_Title")
        title.clear();
}

void TipWindow::UpdatePosition()
{
    if (textId == "Tutorial_CombatEnd") {
        arrowKind = IsGamepad() ? 1 : 0;
        offset.x = IsGamepad() ? -120 : 0;
    } else if (textId == "Tutorial_CombatUndo" && IsGamepad()) {
        arrowKind = 1;
    }
    Point at(-1, -1);
    if (point == Point(-1, -1) || !board) {
        if (lua->GlobalExists("GetTipLocation"))
            at = CallLuaFunction<Point>(*lua, "GetTipLocation", textId);
    } else if (board->IsValid(point)) {
        at = board->SpaceCenter(point.x, point.y);
        at.x += bStays ? 24 : 15;
    }
    if (at != Point(-1, -1))
        SetAnchor(at.x, at.y);
}

bool TipWindow::IsHovered()
{
    if (IsGamepad() || bStays || gamepadDelay.IsRunning())
        return false;
    return rect.Contains(pointer.x, pointer.y) || confirm.IsHovered();
}

void TipWindow::Render()
{
    BuildText();
    UpdatePosition();
    GL_Color highlight = IsHovered() ? kTipHover : kTipYellow;
    std::string shown = body;
    if (!bStays)
        shown += IsGamepad() ? "\n\n" : "\n";

    int language = GetTextLanguage();
    int textFont = FontControl::GetFontStyle(language, "TooltipText");
    int titleFont = FontControl::GetFontStyle(language, "TooltipTitle");
    Rect2D box = layout.GetRect();
    int w = std::max(box.w, 200);
    TextSize titleSize = title.empty() ? TextSize() : GetTextSizeForStyle(titleFont, w - 30, title);
    TextSize textSize = GetTextSizeForStyle(textFont, w - 30, shown);
    int h = std::max(box.h, static_cast<int>(titleSize.y + textSize.y) + (title.empty() ? 30 : 40));

    // The arrow's side: under the anchor near the top edge, else left or right of it.
    Point a = anchor + offset;
    bool vertical = (arrowKind == 0 && a.y <= 80) || arrowKind == 1;
    Rect2D r;
    std::string arrow;
    if (vertical) {
        arrow = "ui/tip_arrow_vertical.png";
        r = Rect2D(a.x - w / 2, a.y + 45, w, h);
    } else {
        arrow = "ui/tip_arrow.png";
        bool left = !FitsRightOf(a) || arrowKind == 3;
        r = Rect2D(left ? a.x - 45 - w : a.x + 45, a.y - h / 2, w, h);
    }
    if (r.y + r.h > ScreenSizeY() - 20)
        r.y = ScreenSizeY() - 20 - r.h;
    // A tip whose place the content does not know, or one anchored near a side, stays readable:
    // the box is kept 20 units inside the left and right edges (its frame is 7 outside it).
    r.x = std::max(20, std::min(r.x, ScreenSizeX() - 20 - r.w));
    r.y = std::max(20, r.y);
    int arrowDrop = title == "Weapon Use" ? 40 : 0;
    ImageData* arrowImage = kArrows.Get(arrow);
    r = ClearOfPanels(r, vertical ? a : Point(a.x, a.y + arrowDrop), vertical, arrowImage->GetWidth(),
                      arrowImage->GetHeight());

    // The frame unfolds with the open animation and folds back when closing, as every text box's
    // does. Only the owner's update advances the animation: the shared drawing gets a copy.
    if ((openAnim.IsRunning() && !opened) || closing) {
        AnimTracker frame = openAnim;
        DrawTextBox(frame, 0, r.x - 7, r.y - 7, r.w + 14, r.h + 14);
        return;
    }
    // Where the box stands, each time it comes to a new place: what a click must hit to close it.
    if (!(rect == r))
        Log("Tip: %s at %d %d %d %d\n", textId.c_str(), r.x, r.y, r.w, r.h);
    rect = r;
    // Framed 7 units outside and 2 inside.
    DrawRectOutline(r.x - 7, r.y - 7, r.w + 14, r.h + 14, 2, kTipFrame, kTipFill);
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, highlight);
    int y = r.y + 15;
    if (!title.empty()) {
        DrawTextWrapped(titleFont, static_cast<float>(r.x + 15), static_cast<float>(y), w - 30, title, kTipYellow);
        y += static_cast<int>(titleSize.y) + 10;
    }
    DrawTextWrapped(textFont, static_cast<float>(r.x + 15), static_cast<float>(y), w - 30, shown,
                    GL_Color(255, 255, 255, 1.0f));
    if (vertical)
        arrowImage->Render(a.x - arrowImage->GetWidth() / 2, a.y + 45 - arrowImage->GetHeight(), false, highlight);
    else if (r.x < a.x)
        arrowImage->Render(r.x + r.w + 7, a.y - arrowImage->GetHeight() / 2 + arrowDrop, true, highlight);
    else
        arrowImage->Render(r.x - 7 - arrowImage->GetWidth(), a.y - arrowImage->GetHeight() / 2 + arrowDrop, false,
                           highlight);

    if (bStays)
        return;
    int cx = r.x + r.w / 2;
    if (gamepadDelay.IsRunning()) {
        float sweep = gamepadDelay.GetProgress() * 360.0f;
        // Shapes take their colours in 0..255, as they are stored.
        DrawArc(cx, r.y + r.h - 40, 10.0f, sweep, GL_Color(255, 255, 255, 1.0f));
        DrawArc(cx, r.y + r.h - 40, 9.0f, sweep, COLOR_BLUE_DARK);
        return;
    }
    if (IsGamepad()) {
        DrawGlyphHint(textFont, cx, r.y + r.h - 25);
        return;
    }
    std::string hint = IsTouch() ? ::GetText("Touch_Tutorial_Dismiss") : ::GetText("Tutorial_Dismiss");
    DrawTextCentered(textFont, cx, r.y + r.h - 25, hint, kTipYellow);
}

Rect2D TipWindow::ClearOfPanels(const Rect2D& r, const Point& a, bool vertical, int arrowW, int arrowH) const
{
    const int frame = 7, gap = 4;
    auto clear = [&](const Rect2D& b) {
        const Rect2D o(b.x - frame, b.y - frame, b.w + 2 * frame, b.h + 2 * frame);
        for (const Rect2D& p : keepClearOf)
            if (p.w > 0 && p.h > 0 && o.x < p.x + p.w && p.x < o.x + o.w && o.y < p.y + p.h && p.y < o.y + o.h)
                return false;
        return true;
    };
    if (clear(r))
        return r;
    // Where a box may stand: 20 units inside the screen, as it is placed, and with its arrow,
    // which points from the middle of one side of the frame, still on that side.
    auto fits = [&](const Rect2D& b) {
        if (b.x < 20 || b.y < 20 || b.x + b.w > ScreenSizeX() - 20 || b.y + b.h > ScreenSizeY() - 20)
            return false;
        if (vertical)
            return b.x - frame + arrowW / 2 <= a.x && a.x <= b.x + b.w + frame - arrowW / 2;
        return b.y - frame + arrowH / 2 <= a.y && a.y <= b.y + b.h + frame - arrowH / 2;
    };
    // The box slides along its arrow's side to just past each panel; a box beside its anchor may
    // also go to the anchor's other side, which comes last.
    std::vector<int> xs{r.x}, ys{r.y};
    if (vertical) {
        for (const Rect2D& p : keepClearOf) {
            xs.push_back(p.x - gap - frame - r.w);
            xs.push_back(p.x + p.w + gap + frame);
        }
    } else {
        xs.push_back(r.x > a.x ? a.x - 45 - r.w : a.x + 45);
        for (const Rect2D& p : keepClearOf) {
            ys.push_back(p.y - gap - frame - r.h);
            ys.push_back(p.y + p.h + gap + frame);
        }
    }
    Rect2D best = r;
    long bestCost = -1;
    for (size_t i = 0; i < xs.size(); ++i)
        for (int y : ys) {
            const Rect2D b(xs[i], y, r.w, r.h);
            if (!fits(b) || !clear(b))
                continue;
            const long otherSide = !vertical && i > 0 ? 100000 : 0;
            const long cost = otherSide + std::abs(b.x - r.x) + std::abs(b.y - r.y);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = b;
            }
        }
    return best;
}

void TipWindow::DrawGlyphHint(int font, int cx, int y)
{
    // The controller's own button picture stands where the text names the button; a translation
    // without the place gets the picture after its words.
    static const std::string kPlace("\x01");
    std::string text = ::GetText("Gamepad_Dismiss", kPlace);
    size_t at = text.find(kPlace);
    std::string before = at == std::string::npos ? text + " " : text.substr(0, at);
    std::string after = at == std::string::npos ? std::string() : text.substr(at + kPlace.size());
    ImageData* glyph = GetGamepadGlyph(0);
    const int gap = 4;
    int wBefore = before.empty() ? 0 : static_cast<int>(GetTextSizeForStyle(font, kNoWrap, before).x);
    int wAfter = after.empty() ? 0 : static_cast<int>(GetTextSizeForStyle(font, kNoWrap, after).x);
    int wGlyph = glyph ? glyph->GetWidth() : 0;
    int x = cx - (wBefore + gap + wGlyph + gap + wAfter) / 2;
    if (!before.empty())
        DrawText(font, x, y, before, kTipYellow);
    x += wBefore + gap;
    if (glyph) {
        int lineH = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, "A").y);
        glyph->Render(x, y + (lineH - glyph->GetHeight()) / 2, false, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    x += wGlyph + gap;
    if (!after.empty())
        DrawText(font, x, y, after, kTipYellow);
}

void TipWindow::Close()
{
    if (!closing)
        Log("Tip: %s closed\n", textId.c_str());
    closing = true;
    if (!openAnim.IsRunning() && opened) {
        PlaySound("/ui/map/window_close");
        openAnim.StartReverse();
    }
}

void TipWindow::Update()
{
    // Everything of the box that moves with time steps here, once a frame; the drawing only
    // reads it (a box drawn and updated in one frame must not open or close twice as fast).
    pulse.Update();
    if (openAnim.IsRunning()) {
        openAnim.Update();
        if (!openAnim.IsRunning() && !closing)
            opened = true;
        return;
    }
    if (closing)
        return;
    opened = true;
    gamepadDelay.Update();
}

bool TipWindow::HandleClick()
{
    bool onButton = confirm.IsHovered();
    if (!onButton && !(pointer.x > rect.x && pointer.x < rect.x + rect.w && pointer.y > rect.y &&
                       pointer.y < rect.y + rect.h))
        return false;
    if (!bStays)
        Close();
    return true;
}

bool TipWindow::MouseButton(int action, int button)
{
    const bool inBox = pointer.x > rect.x && pointer.x < rect.x + rect.w && pointer.y > rect.y && pointer.y < rect.y + rect.h;
    const bool onButton = FeedMouseButton(confirm, action, button);
    if (button != MOUSE_LEFT)
        return false;
    if (action == INPUT_PRESSED) {
        boxPressed = inBox || confirm.pressingButton != 0;
        return boxPressed;
    }
    if (action != INPUT_RELEASED)
        return false;
    const bool pressed = boxPressed;
    boxPressed = false;
    if (!onButton && !(pressed && inBox))
        return false;
    if (!bStays)
        Close();
    return true;
}

bool TipWindow::Dismiss(int action, bool flag)
{
    if (gamepadDelay.IsRunning() || action == 2 || bStays || flag)
        return false;
    Close();
    return true;
}

bool TipWindow::MouseMove(int x, int y)
{
    pointer = Point(x, y);
    confirm.MouseMove(x, y, true);
    return x > rect.x && x < rect.x + rect.w && y > rect.y && y < rect.y + rect.h;
}
