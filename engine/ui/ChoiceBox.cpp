/*
 * Runs a question box from one set of choices to the picked index. SetChoices fills the list and
 * clears the old geometry, Lay rebuilds the row rectangles (or the touch buttons' hit areas) on
 * each pass, and the input handlers test against what the last pass stored and write `chosen`.
 * Choices, rectangles and buttons share one index, so they must stay in the same order. Mouse,
 * pointer and controller input therefore finds no row until Render or Layout has run after
 * SetChoices, while number keys need only the list.
 */
#include "engine/ui/ChoiceBox.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageData.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"

namespace {
// The controller buttons of the first four choices: X, Y, B, A.
const int kChoiceButtons[4] = {2, 3, 1, 0};
}  // namespace

// Replaces the whole question and drops any pick not yet read. The title, framing, indent and gap
// carry over from the previous question, but extraText is cleared, so an owner that wants the
// highlighted line sets it after this call. An empty body leaves the box closed, though the
// choices are still stored.
void ChoiceBox::SetChoices(const std::string& body, const std::vector<ChoiceOption>& list)
{
    std::vector<ChoiceOption> options = list;
    // An empty list still gets one choice, so the player has something to answer with.
    if (options.empty())
        options.push_back(ChoiceOption("Choice_Contiune", ChoiceOption::NORMAL));
    extraText.clear();
    hovered = -1;
    bodyText = body;
    choices = options;
    chosen = -1;
    pressedChoice = -1;
    // Empty rectangles make the next Lay append fresh ones instead of overwriting by index, and
    // keep the pointer from hitting rows of the old question meanwhile.
    choiceRects.clear();
    choiceButtons.clear();
    // The time restarts only for a box that was closed; swapping the question in an open box lets
    // it run on.
    if (!open)
        openTime = 0.0f;
    if (!body.empty())
        FocusWindow::Open();
    else
        open = false;
    boxX = ScreenSizeX() / 2 - 200;
    boxY = ScreenSizeY() / 2 - 100;
    for (size_t i = 0; i < choices.size(); ++i) {
        auto button = std::make_unique<TamselButton>(Rect2D(-1, -1, 0, 0));
        // Disabled and without area until Lay finds touch input and gives the button its row.
        button->SetEnabled(false);
        choiceButtons.push_back(std::move(button));
    }
}

// Closing goes through Close and so discards `chosen`; an owner must read the answer first.
// Opening here only raises the flag, without the FocusWindow::Open call that SetChoices makes.
void ChoiceBox::SetOpen(bool b)
{
    if (!b)
        Close();
    open = b;
}

void ChoiceBox::Close()
{
    open = false;
    chosen = -1;
    pressedChoice = -1;
}

void ChoiceBox::Key(int action, int key)
{
    if (action == INPUT_RELEASED)
        return;
    // 49 is the code of the digit 1, so key 51 (digit 3) gives index 2. The range test must come
    // before IsDisabled, which indexes the list unchecked.
    int index = key - 49;
    if (index >= 0 && index < static_cast<int>(choices.size()) && !IsDisabled(index))
        chosen = index;
}

void ChoiceBox::ControllerButton(int action, int button)
{
    // Counting stored rectangles keeps a button press from answering a question whose rows have
    // not been laid out yet. Button 1, for example, sits at index 2 of the table and takes the
    // third choice.
    int drawn = static_cast<int>(choiceRects.size());
    for (int i = 0; i < 4 && i < drawn && i < static_cast<int>(choices.size()); ++i) {
        if (button == kChoiceButtons[i] && action == INPUT_PRESSED && !IsDisabled(i)) {
            chosen = i;
            PlayUiSound("/ui/general/button_confirm");
        }
    }
}

void ChoiceBox::MouseMove(int x, int y)
{
    if (!open)
        return;
    ClearTooltip();
    int before = hovered;
    hovered = -1;
    // Touch keeps its hover inside the buttons, and this call also gives each one the pointer
    // position that FeedMouseButtonList later uses for the press and release.
    if (IsTouch()) {
        for (auto& b : choiceButtons)
            b->MouseMove(x, y, false);
        return;
    }
    for (size_t i = 0; i < choiceRects.size() && i < choices.size(); ++i) {
        const Rect2D& r = choiceRects[i];
        if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) {
            // A disabled row still ends the search, but leaves nothing hovered.
            if (!IsDisabled(static_cast<int>(i)))
                hovered = static_cast<int>(i);
            break;
        }
    }
    // The sound plays on entering a row, not on each move within it.
    if (hovered != -1 && hovered != before)
        PlayUiSound("/ui/general/highlight_button");
}

// A choice is taken on the release over the choice that was pressed, as every other screen's
// buttons are: dragging off before the release picks nothing. A touch tap arrives as a press and a
// release at one point.
void ChoiceBox::MouseButton(int action, int button)
{
    if (!open || button != MOUSE_LEFT || (action != INPUT_PRESSED && action != INPUT_RELEASED))
        return;
    if (IsTouch()) {
        const int hit = FeedMouseButtonList(choiceButtons, action, button);
        if (action != INPUT_RELEASED)
            return;
        // A release that clicks no button also wipes an earlier pick.
        chosen = -1;
        if (hit != -1 && hit < static_cast<int>(choices.size()) && !IsDisabled(hit)) {
            chosen = hit;
            PlayUiSound("/ui/general/button_confirm");
        }
        return;
    }
    if (action == INPUT_PRESSED) {
        pressedChoice = hovered;
        return;
    }
    // Both ends of the click rely on the hover that MouseMove last stored. Pressed on row 2 and
    // released on row 0 gives -1.
    chosen = hovered != -1 && hovered == pressedChoice ? hovered : -1;
    pressedChoice = -1;
    if (chosen != -1)
        PlayUiSound("/ui/general/button_confirm");
}

// Unlike MouseButton, this takes the row under the pointer when it lifts, wherever it went down,
// and a cancel only clears the hover.
void ChoiceBox::PointerEvent(int action, int, int x, int y, int, int)
{
    hovered = -1;
    if (action == 4)
        return;
    int n = static_cast<int>(std::min(choiceRects.size(), choices.size()));
    for (int i = 0; i < n; ++i) {
        const Rect2D& r = choiceRects[static_cast<size_t>(i)];
        // Rows are widened by 15 towards their neighbours and by 10 at the outer edges. Where two
        // widened rows overlap, the later enabled one wins, because the loop does not stop at a
        // hit.
        int m1 = i == 0 ? 10 : 15;
        int m2 = i == n - 1 ? 10 : 15;
        if (x >= r.x - 10 && x <= r.x + r.w + 10 && y >= r.y - m1 && y <= r.y + r.h + m2 && !IsDisabled(i))
            hovered = i;
    }
    if (action == 3)
        chosen = hovered;
}

void ChoiceBox::Layout() { Lay(false); }

void ChoiceBox::Render()
{
    openTime += g_fFrameDelta * 0.0625f;
    Lay(true);
}

// Measuring and drawing share this one pass so that the stored rows match the picture. Heights are
// summed first for the panel, then the rows are walked downwards with rowY as the running top.
void ChoiceBox::Lay(bool draw)
{
    int lang = GetTextLanguage();
    textFont = FontControl::GetFontStyle(lang, "TooltipText");
    int titleFont = FontControl::GetFontStyle(lang, "TooltipTitle");
    bool touch = IsTouch(), pad = IsGamepad(), arabic = IsRightToLeftLanguage(lang);
    int extraFont = touch ? textFont : 9;
    int x = ScreenSizeX() / 2 - boxWidth / 2;
    if (draw)
        boxWidth = 650;
    int previousH = boxSize.IsNone() ? 0 : boxSize.y;
    // The panel is centred with the height of the previous pass, since this pass's height is not
    // known yet: on a screen 1080 high, a previous height of 300 gives 540 - 150 = 390.
    int y = ScreenSizeY() / 2 - previousH / 2;

    std::string body = GetText(bodyText), titleText = title.empty() ? "" : GetText(title);
    std::string extraLine = extraText.empty() ? "" : GetText(extraText);
    auto height = [](int font, int width, const std::string& s) {
        return static_cast<int>(GetTextSizeForStyle(font, width, s).y);
    };
    auto prefixOf = [&](size_t i) { return pad ? std::string(8, ' ') : std::to_string(i + 1) + ". "; };
    int g = height(textFont, 635, body);
    if (!extraLine.empty())
        g += height(textFont, 635, extraLine) + 15;
    if (!titleText.empty())
        g += height(titleFont, 635, titleText) + 15;
    // Framed choices get panels of their own below the main one, so they add nothing to its
    // height.
    if (!framedChoices) {
        for (size_t i = 0; i < choices.size(); ++i) {
            g += height(textFont, 635, prefixOf(i) + GetText(choices[i].text)) + 15;
            if (!choices[i].extra.empty())
                g += height(extraFont, 635, GetText(choices[i].extra));
            if (touch)
                g += 15 + (choices[i].extra.empty() ? 0 : 12);
        }
    }
    int panelH = g + (framedChoices ? 50 : 70);
    boxSize = Point(670, panelH);
    if (draw)
        DrawUiPanel(x, y, 670, panelH);
    x += 25;
    int top = y + 20;
    GL_Color white(255, 255, 255, 1.0f);
    if (!titleText.empty()) {
        if (draw)
            DrawTextColumnCentered(titleFont, static_cast<float>(x + 307), static_cast<float>(y + 20), 635,
                                   GetTextSpacing(), titleText, white);
        top = y + 55;
    }
    int bodyH = height(textFont, 635, body);
    if (draw)
        DrawTextWrapped(textFont, static_cast<float>(x), static_cast<float>(top), 635, body, white);
    int textBottom = top + bodyH;
    if (!extraLine.empty()) {
        if (draw)
            DrawTextWrapped(textFont, static_cast<float>(x), static_cast<float>(textBottom + 20), 635, extraLine,
                            GL_Color(255, 255, 50, 1.0f));
        textBottom += 20 + height(textFont, 635, extraLine);
    }
    // With framed choices, no title, no extra line, no gap and a body 60 high, the main panel ends
    // at y + 110 and the first row starts at y + 175, clear of it.
    int rowY = textBottom + 20 + choiceGap + (framedChoices ? 75 : 0);
    int rowX = x + choiceIndent;
    // Must be read before the loop, which itself fills choiceRects; tested inside, it would turn
    // false after the first row.
    bool firstDraw = choiceRects.empty();
    for (size_t i = 0; i < choices.size(); ++i) {
        const ChoiceOption& c = choices[i];
        bool disabled = c.kind == ChoiceOption::DISABLED;
        bool isHovered = static_cast<int>(i) == hovered;
        // Disabled outranks hovered, and hovered outranks marked.
        GL_Color colour = disabled ? GL_Color(125, 125, 125, 1.0f)
                                   : isHovered ? GL_Color(210, 183, 255, 1.0f)
                                               : c.kind == ChoiceOption::MARKED ? GL_Color(0, 195, 255, 1.0f) : white;
        GL_Color second = disabled ? GL_Color(125, 125, 125, 1.0f)
                                   : isHovered ? GL_Color(101, 92, 163, 1.0f) : GL_Color(217, 199, 136, 1.0f);
        std::string choiceText = GetText(c.text);
        std::string extra = c.extra.empty() ? "" : GetText(c.extra);
        if (touch) {
            TamselButton& b = *choiceButtons[i];
            int lineH = height(textFont, 620, choiceText);
            int extraH = extra.empty() ? 0 : height(extraFont, 620, extra) + 12;
            // Set even when only measuring, so taps can land without a draw. The area starts 7
            // left of x and is 635 wide, which puts its middle at about x + 310, where the texts
            // are centred.
            b.hitRect = Rect2D(x - 7, rowY, 635, lineH + 30 + extraH);
            b.SetFont(textFont);
            b.SetEnabled(!disabled);
            if (draw) {
                b.Render();
                DrawTextColumnCentered(textFont, static_cast<float>(x + 310), static_cast<float>(rowY + 5), 620,
                                       GetTextSpacing(), choiceText, colour);
                if (!extra.empty())
                    DrawTextColumnCentered(extraFont, static_cast<float>(x + 310),
                                           static_cast<float>(rowY + 32 + lineH), 620, GetTextSpacing(), extra, second);
            }
            rowY += b.hitRect.h + 10;
            continue;
        }
        // Outside touch mode the rows are hit through choiceRects, so a button enabled by an
        // earlier touch pass is switched off again.
        choiceButtons[i]->SetEnabled(false);
        int wrap = framedChoices ? 585 : 635;
        // For a gamepad the number gives way to blanks that hold room for the button glyph drawn
        // over them below; rows past the fourth keep the blanks without a glyph.
        std::string prefix = pad ? std::string(6, ' ') : (arabic ? " ." + std::to_string(i + 1) : std::to_string(i + 1) + ". ");
        int prefixW = static_cast<int>(GetTextSizeForStyle(textFont, kNoWrap, prefix).x);
        TextSize textSize = GetTextSizeForStyle(textFont, wrap, choiceText);
        TextSize extraSize = extra.empty() ? TextSize() : GetTextSizeForStyle(extraFont, wrap, extra);
        int rowH = static_cast<int>(textSize.y) + (extra.empty() ? 0 : 12 + static_cast<int>(extraSize.y));
        int rowW = static_cast<int>(std::max(textSize.x + prefixW, extraSize.x));
        Rect2D rect(rowX, rowY, rowW, rowH);
        // A framed row is hit over its whole frame, 625 wide whatever the text length, while a
        // plain row is only as wide as its text.
        if (framedChoices)
            rect = Rect2D(rowX - 20, rowY - 6, wrap + 40, rowH + 12);
        if (draw) {
            if (framedChoices)
                DrawUiPanel(rect.x, rect.y, rect.w, rect.h);
            if (arabic) {
                DrawTextRight(textFont, rowX + 610, rowY + 10, prefix, colour);
                DrawTextWrappedRight(textFont, static_cast<float>(rowX + 610 - prefixW), static_cast<float>(rowY + 10),
                                     wrap, choiceText, colour);
            } else {
                DrawText(textFont, rowX, rowY + 10, prefix, colour);
                DrawTextWrapped(textFont, static_cast<float>(rowX + prefixW), static_cast<float>(rowY + 10), wrap,
                                choiceText, colour);
            }
            if (!extra.empty()) {
                float ey = static_cast<float>(rowY + 10) + textSize.y;
                if (arabic)
                    DrawTextWrappedRight(extraFont, static_cast<float>(rowX + 610), ey, wrap, extra, second);
                else
                    DrawTextWrapped(extraFont, static_cast<float>(rowX + prefixW), ey, wrap, extra, second);
            }
            if (pad && i < 4) {
                int gy = rowY + (GetSetting("large_font", 0) == 1 ? 8 : 6);
                GetGamepadGlyph(kChoiceButtons[i])->Render(arabic ? rowX + 590 : rowX, gy, false, white);
            }
        }
        // One entry is appended per choice, disabled ones included, because skipping one would
        // shift the index of the rows after it.
        if (firstDraw)
            choiceRects.push_back(disabled ? Rect2D(-1, -1, 0, 0) : rect);
        else if (i < choiceRects.size())
            choiceRects[i] = rect;
        rowY += rowH + (framedChoices ? 40 : 10);
    }
}
