/*
 * Draws one page of a modal tutorial over a dimmed screen, and closes it on a gamepad press or a
 * click on the continue button. Opening page 0 builds three demonstrations. Rendering works out
 * the box from the page, the text style and at times the measured text, then places the page's
 * content and the button relative to it, so the mouse handlers work with the button where the last
 * drawn frame put it. The demonstrations outlive a closing of the window and are reused at the
 * next opening.
 */
#include "game/hud/TutorialAnim.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/view/TipAnimation.h"
#include "game/view/TipImage.h"
#include "platform/os/Log.h"
#include "game/units/ActiveLua.h"

namespace {

// Indexed by page. An entry is the text id of the page's title, and the same id with "Text" added
// names its body: page 2 reads "Tutorial_Rewards" and "Tutorial_RewardsText". One more page needs
// an entry here, a higher limit on p in Render and a branch of its own there.
const char* const kTitles[] = {"Tutorial_Weapons", "Tutorial_Art", "Tutorial_Rewards", "Tutorial_Final"};
}  // namespace

TutorialAnim::TutorialAnim(ActiveLua& env) : lua(&env) {}
TutorialAnim::~TutorialAnim() = default;

void TutorialAnim::Open(int newPage)
{
    // pushDemo alone tells whether the demonstrations exist. Once StopPushAnimation has dropped
    // it, the next opening of page 0 replaces all three, so the other two start afresh with it.
    if (newPage == 0 && !pushDemo) {
        pushDemo = std::make_unique<PushAnim>(*lua);
        damageDemo = std::make_unique<DamageAnim>(*lua);
        pushDamageDemo = std::make_unique<PushAnim>(*lua);
        // This demonstration shares its class with the first; the field is what sets the two
        // apart.
        pushDamageDemo->pushDamage = 1;
    }
    FocusWindow::Open();
    // Stored as given. Render limits it to 0 to 3, so page 7 would show the last page.
    page = newPage;
    Log("Picture tutorial: page %d opened\n", newPage);
}

// Drops the first demonstration only. Render takes its absence to mean there are none, so the
// other two are no longer drawn either, though AppendDemoUnits still reports their units.
void TutorialAnim::StopPushAnimation() { pushDemo.reset(); }

// Adds to the end of the list and leaves its earlier entries alone. Demonstrations that are not
// made or have no unit are skipped, so no null goes in. Whether the window is open makes no
// difference.
void TutorialAnim::AppendDemoUnits(std::vector<Pawn*>& out) const
{
    for (const PushAnim* push : {pushDemo.get(), pushDamageDemo.get()})
        if (push && push->unit)
            out.push_back(push->unit);
    if (damageDemo && damageDemo->unit)
        out.push_back(damageDemo->unit);
}

void TutorialAnim::Close()
{
    // Only the log line depends on the window being open; the base class is told to close either
    // way.
    if (open)
        Log("Picture tutorial: closed\n");
    FocusWindow::Close();
}

void TutorialAnim::MouseMove(int x, int y) { continueButton.MouseMove(x, y, false); }

// The gamepad closes on the press, while the mouse waits for the release.
void TutorialAnim::ControllerButton(int action, int button)
{
    if (action == INPUT_PRESSED && button == 0)
        Close();
}

void TutorialAnim::MouseButton(int action, int button)
{
    // Continue acts on the release over it that was pressed there.
    if (FeedMouseButton(continueButton, action, button))
        Close();
}

void TutorialAnim::Render()
{
    if (!open)
        return;
    DrawRect(0, 0, ScreenSizeX(), ScreenSizeY(), GL_Color(0, 0, 0, 0.5f));
    int language = GetTextLanguage();
    int textStyle = FontControl::GetFontStyle(language, "TooltipText");
    int titleStyle = FontControl::GetFontStyle(language, "TooltipTitle");
    // s is the extra room a larger text style asks for: the box grows by s both ways, and the
    // content of pages 0 and 1 moves in by half of it, h. A size offset of 1 gives s = 20, h = 10
    // and a starting box of 870 by 455.
    int s = 20 * FontControl::GetFontStyleSizeOffset(language, "TooltipText");
    int h = s / 2;
    int p = std::max(0, std::min(3, page));
    std::string title = GetText(kTitles[p]);
    std::string text = GetText(std::string(kTitles[p]) + "Text");
    int w = 850 + s, ht = 435 + s;
    if (p == 3)
        ht = 320 + s;
    if (p == 2)
        w += 80;
    // Page 1's box follows its text, measured at a wrap of w - 50, with 40 added for the margins.
    // From w = 870 the wrap is 820: text 820 wide gives a box of 860, text 700 wide gives the
    // minimum of 820. The w - 40 wrap used for drawing is thus never narrower than the measured
    // text.
    if (p == 1)
        w = std::max(w - 50, static_cast<int>(GetTextSizeForStyle(textStyle, w - 50, text).x) + 40);
    if (p == 0)
        ht += 20;
    int contentShift = 0;
    // In the large font the last page's body may take more lines, so the box grows and the content
    // below moves down. A text 58 high adds 40 to the box and shifts the content by 30.
    if (IsLargeFont() && p == 3) {
        int th = static_cast<int>(GetTextSizeForStyle(textStyle, w - 40, text).y);
        ht += th - 18;
        contentShift = th - 28;
    }
    box = Rect2D((ScreenSizeX() - w) / 2, (ScreenSizeY() - ht) / 2 - (p == 0 ? 20 : 0), w, ht);
    int x = box.x, y = box.y;
    DrawRectOutlineEx(box, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    TextSize ts = GetTextSizeForStyle(FONT_TITLE, kNoWrap, title);
    int tw = static_cast<int>(ts.x) + 2, th = static_cast<int>(ts.y) + 2;
    int tx = x + (w - tw) / 2;
    GL_Color tab(73 / 255.0f, 92 / 255.0f, 121 / 255.0f, 1.0f);
    DrawRect(tx, y - th / 2, tw, th, COLOR_BLUE_LIGHT);
    // The title tab straddles the box's top edge. Each triangle is th wide along the tab's top and
    // narrows to its bottom corner, which gives the tab slanted ends.
    DrawTriangle(static_cast<float>(tx), static_cast<float>(y - th / 2), static_cast<float>(tx - th),
                 static_cast<float>(y - th / 2), static_cast<float>(tx), static_cast<float>(y + th / 2), tab);
    DrawTriangle(static_cast<float>(tx + tw), static_cast<float>(y - th / 2), static_cast<float>(tx + tw + th),
                 static_cast<float>(y - th / 2), static_cast<float>(tx + tw), static_cast<float>(y + th / 2), tab);
    DrawTextCentered(FONT_TITLE, x + w / 2, y - th / 2, title, COLOR_WHITE);
    {
        // Thai page text is drawn 1.2 times larger; it is laid out narrower by as much, so that
        // once scaled it still fills no more than the box's width less its margins.
        const float scale = language == LANGUAGE_THAI ? 1.2f : 1.0f;
        PushMatrix();
        // The text is drawn at the origin, so this must come before Scale: the other way round,
        // the offset itself would be multiplied by 1.2.
        Translate(static_cast<float>(x + w / 2), static_cast<float>(y + (GetSetting("large_font", 0) == 1 ? 60 : 55)),
                  0.0f);
        Scale(scale, scale, 1.0f);
        DrawTextWrapped(textStyle, 0.0f, 0.0f, static_cast<int>(static_cast<float>(w - 40) / scale), text, COLOR_WHITE,
                        TextStyle::Centred());
        PopMatrix();
    }

    // A heading with its explanation 30 below, both centred on cx.
    auto column = [&](const char* id, int cx, int cy) {
        DrawTextCentered(titleStyle, cx, cy, GetText(id), COLOR_WHITE);
        DrawTextWrapped(textStyle, static_cast<float>(cx), static_cast<float>(cy + 30), 240,
                        GetText(std::string(id) + "Text"), COLOR_WHITE, TextStyle::Centred());
    };
    if (p == 0) {
        // Testing the first is enough, since Open makes all three together and StopPushAnimation
        // drops only this one. Without them the page still shows its lines and texts.
        if (pushDemo) {
            pushDemo->Draw(x + h + 175, y + h + 100);
            damageDemo->Draw(x + h + 425, y + h + 150);
            pushDamageDemo->Draw(x + h + 725, y + h + 100);
        }
        // The dividers stand halfway between the column centres: 160 and 430 give 295, 430 and 700
        // give 565. Texts wrapped at 240 reach 120 from their centre, which leaves 15 on each side
        // of a line.
        for (int lx : {x + h + 295, x + h + 565})
            DrawLine(static_cast<float>(lx), static_cast<float>(y + h + 125), static_cast<float>(lx),
                     static_cast<float>(y + h + 375), 2.0f, COLOR_BLUE_LIGHT);
        column("Tutorial_Weapons_Push", x + h + 160, y + h + 290);
        column("Tutorial_Weapons_Damage", x + h + 430, y + h + 290);
        column("Tutorial_Weapons_PushDamage", x + h + 700, y + h + 290);
    } else if (p == 1) {
        if (TipImage* preview = GetTipImage(*lua, "Ranged_Artillerymech")) {
            // The preview at twice its size.
            PushMatrix();
            Translate(static_cast<float>(x + w / 2 - 160), static_cast<float>(y + h + 85), 0.0f);
            Scale(2.0f, 2.0f, 1.0f);
            preview->Draw(0, 0);
            PopMatrix();
        }
        DrawTextWrapped(textStyle, static_cast<float>(x + w / 2), static_cast<float>(y + h + 375), 650,
                        GetText("Tutorial_ArtExtra"), COLOR_WHITE, TextStyle::Centred());
    } else if (p == 2) {
        int dy = s / 3;
        DrawImageAt("ui/strategy/mission_tut.png", x + 100, y + 145 + dy, COLOR_WHITE);
        DrawTextOutlined(FONT_BOLD, x + 244, y + 226 + dy, GetText("Tutorial_RegionName"), COLOR_WHITE, GL_Color(0, 0, 0, 1.0f));
        const char* icons[] = {"ui/strategy/icon_cores.png", "combat/icons/icon_power.png", "ui/strategy/icon_stars.png"};
        const char* texts[] = {"Tutorial_Rewards_Cores", "Tutorial_Rewards_Power", "Tutorial_Rewards_Reputation"};
        int ry = y + 120 + dy;
        // The rows' texts wrap at 500 where the box has the room; the text stands right of its
        // icon, so the wrap narrows to end 20 inside the box's right edge rather than run past it.
        const int rowText = x + 460;
        // With s at 20 the box is 950 wide and a row gets 470; the full 500 needs s to be at least
        // 50.
        const int rowWidth = std::min(500, x + w - 20 - rowText);
        for (int i = 0; i < 3; ++i) {
            DrawImageAt(icons[i], x + 410, ry, COLOR_WHITE);
            TextSize size = DrawTextWrapped(textStyle, static_cast<float>(rowText), static_cast<float>(ry), rowWidth,
                                            GetText(texts[i]), COLOR_WHITE);
            // A row takes at least 50, so short texts keep their icons apart; a text 60 high takes
            // 75.
            ry += std::max(50, static_cast<int>(size.y) + 15);
        }
        // The difficulty line is framed by two symbols: its wrap leaves room for the second one.
        ImageData* warning = ResourceControl::GetImage("ui/warning_symbol.png");
        const int symbolW = warning ? warning->GetWidth() : 30;
        DrawImageAt("ui/warning_symbol.png", x + 410, ry, COLOR_WHITE);
        const int lineX = x + 450;
        TextSize size = DrawTextWrapped(textStyle, static_cast<float>(lineX), static_cast<float>(ry),
                                        std::min(420, x + w - 20 - 10 - symbolW - lineX),
                                        GetText("Tutorial_Rewards_Difficulty"), COLOR_WHITE);
        DrawImageAt("ui/warning_symbol.png", lineX + static_cast<int>(size.x) + 10, ry, COLOR_WHITE);
    } else {
        int cy = y + 110 + contentShift;
        DrawImageAt("strategy/island1x_4.png", x + 40, cy, COLOR_WHITE);
        // Each heading stands between two of its symbols.
        DrawImageAt("ui/warning_symbol.png", x + 320, cy, COLOR_WHITE);
        // The drawn size places the second symbol 10 after the heading: a heading 120 wide starts
        // at 350 and its symbol stands at 480.
        TextSize scaling = DrawText(titleStyle, x + 350, cy, GetText("Tutorial_Final_ScalingTitle"), COLOR_WHITE);
        DrawImageAt("ui/warning_symbol.png", x + 360 + static_cast<int>(scaling.x), cy, COLOR_WHITE);
        DrawTextWrapped(textStyle, static_cast<float>(x + 320), static_cast<float>(cy + 30), 500,
                        GetText("Tutorial_Final_Scaling"), COLOR_WHITE);
        DrawImageAt("ui/people_nooutline.png", x + 320, cy + 100, COLOR_WHITE);
        TextSize scoring = DrawText(titleStyle, x + 350, cy + 100, GetText("Tutorial_Final_ScoringTitle"), COLOR_WHITE);
        DrawImageAt("ui/people_nooutline.png", x + 360 + static_cast<int>(scoring.x), cy + 100, COLOR_WHITE);
        DrawTextWrapped(textStyle, static_cast<float>(x + 320), static_cast<float>(cy + 130), 500,
                        GetText("Tutorial_Final_Scoring"), COLOR_WHITE);
    }
    // The button hangs under the box's bottom right corner, overlapping the edge by one pixel. It
    // has to be placed before it is rendered, as the box can change size from page to page.
    Rect2D c = continueButton.GetRect();
    continueButton.SetPosition(box.x + box.w - c.w, box.y + box.h - 1);
    continueButton.gamepadSelected = GetInputMode() == INPUT_GAMEPAD;
    continueButton.Render();
}
