#include "engine/ui/ConfirmBox.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/StoreItemView.h"
#include "platform/os/Log.h"

using namespace UiColors;

namespace {
// The font of a text style made some points larger. A face loaded on demand holds one id per
// point, so the ids add up. The classic ids are point sizes too, but only some are loaded and an id
// does not grow with its size (16 is a 12 point face, smaller than the 14 point 15; 19 is none and
// draws as 12): added to, the message of the large-text setting (13 + 3) came out smaller than
// without it, and its question (17 + 3) in the 36 point face. The box takes the largest loaded
// classic font that is not larger than the size asked, so both texts grow, or stay, together.
int StyleFontPlus(int language, const char* style, int more)
{
    const int id = FontControl::GetFontStyle(language, style);
    if (id >= 30)
        return StepFontSize(id, more);
    // Smallest first, so that among fonts of one size the one that draws larger wins.
    static const int kClassic[] = {FONT_DIGITS, FONT_TINY,      FONT_SMALL, FONT_NORMAL, FONT_BOLD,
                                   FONT_NORMAL_12, FONT_BOLD_13, FONT_LARGE, FONT_TITLE, FONT_HEADLINE};
    const float asked = static_cast<float>(id + more);
    int best = -1;
    float bestSize = 0.0f;
    for (int font : kClassic) {
        if (!FontControl::HasFont(font))
            continue;
        // Language 1: the classic face itself, not the script's bitmap font drawn in its place.
        const float size = FontControl::GetFont(font, 1).size;
        if (size <= asked && size >= bestSize) {
            best = font;
            bestSize = size;
        }
    }
    return best != -1 ? best : id + more;
}
}  // namespace

ConfirmBox::ConfirmBox()
    : yesButton("confirm_yes"), noButton("confirm_no"), okButton("confirm_ok"), layout("confirm_box"),
      neverAgainToggle("Toggle_NeverAgain", 0, 0)
{
}

void ConfirmBox::Ask(bool offerNeverAgain, bool question, const std::string& textId)
{
    FocusWindow::Open();
    neverAgainToggle.checked = false;
    text = textId;
    title = IsText(textId + "_Title") ? textId + "_Title" : "Confirm_Header";
    neverAgainShown = offerNeverAgain;
    showQuestion = question;
    answer = ANSWER_PENDING;
    informOnly = false;
    storeItem = nullptr;
    itemImage = nullptr;
    placeLogged = false;
}

void ConfirmBox::AskStoreItem(StoreItemView* item, const std::string& textId)
{
    Ask(false, true, textId);
    storeItem = item;
    std::string picture = item ? item->GetPictureName() : std::string();
    itemImage = picture.empty() ? nullptr : ResourceControl::GetImage(picture);
}

void ConfirmBox::Inform(const std::string& textId)
{
    Ask(false, false, textId);
    informOnly = true;
}

void ConfirmBox::Key(int action, int key)
{
    if (action != INPUT_PRESSED)
        return;
    if (IsHotkey(HOTKEY_DESELECT, key)) {
        answer = ANSWER_NO;
        Close();
        return;
    }
    if (key == 13)
        answer = ANSWER_YES;
}

void ConfirmBox::ControllerButton(int action, int button)
{
    if (action == INPUT_RELEASED)
        return;
    if (button == 0)
        answer = ANSWER_YES;
    else if (button == 1)
        answer = ANSWER_NO;
}

void ConfirmBox::MouseMove(int x, int y)
{
    if (informOnly) {
        okButton.MouseMove(x, y, false);
    } else {
        yesButton.MouseMove(x, y, false);
        noButton.MouseMove(x, y, false);
    }
    neverAgainToggle.MouseMove(x, y, false);
}

void ConfirmBox::MouseButton(int action, int button)
{
    // The answer buttons act on the release over the button that was pressed.
    if (informOnly) {
        if (FeedMouseButton(okButton, action, button)) {
            answer = ANSWER_YES;
            Close();
        }
    } else {
        const int hit = FeedMouseButtons({&noButton, &yesButton}, action, button);
        if (hit == 0)
            answer = ANSWER_NO;
        else if (hit == 1)
            answer = ANSWER_YES;
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    if (!informOnly) {
        // A click beside the window declines.
        Point p = GetMousePosition();
        if (!boxRect.Contains(p.x, p.y) && !sideBySide)
            answer = ANSWER_NO;
    }
    if (neverAgainShown && neverAgainToggle.Activate())
        SetSetting("no_confirm", GetSetting("no_confirm", 0) == 0 ? 1 : 0);
}

ConfirmBox::Metrics ConfirmBox::Measure()
{
    Metrics m;
    if (IsGamepad())
        neverAgainShown = false;
    m.hasPicture = storeItem != nullptr || itemImage != nullptr;
    m.picture = itemImage ? itemImage->GetHeight() : 65;
    int width = layout.Get().w + 30;
    if (informOnly)
        width += 350;
    if (m.hasPicture)
        width += 120;
    m.header = GetText(informOnly ? "Warn_Header" : title);
    width = std::max(width, static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, m.header).x) + 50);
    int lang = GetTextLanguage();
    m.textFont = StyleFontPlus(lang, "TooltipText", 3);
    m.titleFont = StyleFontPlus(lang, "TooltipTitle", 3);
    m.wrap = width - (m.hasPicture ? 200 : 50);
    m.textHeight = static_cast<int>(GetTextSizeForStyle(m.textFont, m.wrap, GetText(text)).y);
    int height;
    if (informOnly)
        height = m.textHeight + 110;
    else if (m.hasPicture)
        height = m.picture * 2 + 120;
    else
        height = m.textHeight + 150;
    if (sideBySide)
        height += 50;
    if (neverAgainShown)
        height += 40;
    if (IsTouch())
        height += 30;
    // The heights above leave room for one line of the question under the text. In the larger
    // title font of the large-text setting, or in a longer language, it wraps, and its second line
    // would lie on the answer buttons: the window grows until the question ends 10 above them.
    if (!informOnly && !m.hasPicture && showQuestion) {
        const int question =
            static_cast<int>(GetTextSizeForStyle(m.titleFont, m.wrap, GetText("Confirm_Question")).y);
        const int row = (IsTouch() ? 70 : okButton.hitRect.h) + 20 + (neverAgainShown ? 50 : 0);
        height = std::max(height, m.textHeight + 40 + question + 10 + row + (sideBySide ? 50 : 0));
    }
    boxRect = Rect2D(ScreenSizeX() / 2 - width / 2, ScreenSizeY() / 2 - height / 2, width, height);
    return m;
}

void ConfirmBox::Layout()
{
    Metrics m = Measure();
    if (IsTouch()) {
        for (TamselButton* b : {&yesButton, &noButton, &okButton}) {
            b->hitRect.h = 70;
            b->textSize = 18;
            b->hitRect.w = 120;
            if (sideBySide) {
                int limit = b == &okButton ? boxRect.w / 2 : boxRect.w / 2 - 40;
                b->textSize = FitFontSize(18, b->GetLabel(), limit);
                b->hitRect.w = std::max(120, b->GetPreferredWidth());
            }
        }
    }
    int rowY = boxRect.y + boxRect.h - 20 - okButton.hitRect.h;
    if (m.hasPicture)
        rowY = boxRect.y + 50 - m.picture / 2 + 2 * m.picture + 25;
    if (neverAgainShown)
        rowY -= 50;
    okButton.hitRect.y = rowY;
    int centre = boxRect.x + boxRect.w / 2;
    if (sideBySide) {
        yesButton.hitRect.x = boxRect.x + boxRect.w / 4 - yesButton.hitRect.w / 2;
        noButton.hitRect.x = boxRect.x + boxRect.w * 3 / 4 - noButton.hitRect.w / 2;
    } else {
        yesButton.hitRect.x = centre - yesButton.hitRect.w - 25;
        noButton.hitRect.x = centre + 25;
    }
    yesButton.hitRect.y = noButton.hitRect.y = rowY;
    neverAgainToggle.SetFont(m.textFont);
    neverAgainToggle.SetPosition(centre, boxRect.y + boxRect.h - 48);
}

void ConfirmBox::Render()
{
    int W = ScreenSizeX(), H = ScreenSizeY();
    DrawRect(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), GL_Color(0, 0, 0, 0.85f));
    Layout();
    Metrics m = Measure();
    // Where the answers are, once per question, so that a whole-program run can point at them.
    if (!placeLogged) {
        placeLogged = true;
        const Rect2D& yes = informOnly ? okButton.hitRect : yesButton.hitRect;
        Log("Confirm box: yes at %d %d %d %d\n", yes.x, yes.y, yes.w, yes.h);
    }
    int rowY = okButton.hitRect.y;
    int centre = boxRect.x + boxRect.w / 2;
    DrawUiWindow(0, 0, 0, boxRect, m.header, "");
    DrawUiBorder(boxRect);
    DrawTooltipBox(boxRect);

    if (IsGamepad()) {
        GamepadHintList hints;
        if (informOnly) {
            hints.push_back(GamepadHint(0, GetText("Gamepad_Ok")));
        } else {
            hints.push_back(GamepadHint(0, GetText("Gamepad_Yes") + " "));
            hints.push_back(GamepadHint(1, GetText("Gamepad_No")));
        }
        int hintY = rowY + 11;
        int total = GetGamepadHintsWidth(hints, -1);
        int left = centre - (total + 20) / 2 - (informOnly ? 7 : 0);
        DrawRectOutline(left, hintY - 7, total + 20, 37, 2, BorderBlue, ButtonFill);
        if (!informOnly) {
            float lx = static_cast<float>(left + GetGamepadHintWidth(hints[0], -1));
            DrawLine(lx, static_cast<float>(hintY - 7), lx, static_cast<float>(hintY + 30), 2.0f, BorderBlue);
        }
        DrawGamepadHints(true, -1, hints, centre, hintY);
    } else if (informOnly) {
        okButton.Render();
    } else {
        yesButton.Render();
        noButton.Render();
    }

    std::string body = GetText(text);
    int below = 0;
    if (m.hasPicture) {
        int top = boxRect.y + 50 - m.picture / 2;
        if (itemImage) {
            imageRect = Rect2D(boxRect.x + 30, top, itemImage->GetWidth() * 2, itemImage->GetHeight() * 2);
            itemImage->RenderScaled(imageRect.x, imageRect.y, 2.0f, White, false);
            DrawRectOutline(imageRect.x, imageRect.y, imageRect.w, imageRect.h, 1, BorderBlue);
        } else if (storeItem) {
            storeItem->x = boxRect.x + 55;
            storeItem->y = top;
            imageRect = storeItem->Render();
        }
        TextSize drawn = DrawTextColumnCentered(m.textFont, static_cast<float>(centre + 90),
                                                static_cast<float>(boxRect.y + m.picture + 30), m.wrap,
                                                GetTextSpacing(), body, White);
        below = m.picture + static_cast<int>(drawn.y) + 50;
    } else if (informOnly) {
        TextSize drawn = DrawTextWrapped(m.textFont, static_cast<float>(boxRect.x + 25), static_cast<float>(boxRect.y + 25),
                                         m.wrap, body, White);
        below = static_cast<int>(drawn.y) + 45;
    } else {
        int top = boxRect.y + 25 + (showQuestion ? 0 : 25);
        TextSize drawn = DrawTextColumnCentered(m.textFont, static_cast<float>(centre), static_cast<float>(top), m.wrap,
                                                GetTextSpacing(), body, White);
        below = static_cast<int>(drawn.y) + 45;
        if (showQuestion) {
            TextSize q = DrawTextColumnCentered(m.titleFont, static_cast<float>(centre),
                                                static_cast<float>(boxRect.y + static_cast<int>(drawn.y) + 40), m.wrap,
                                                GetTextSpacing(), GetText("Confirm_Question"), White);
            below += static_cast<int>(q.y) + 15;
        } else {
            below += 25;
        }
    }
    if (sideBySide) {
        // The two texts are literal English texts.
        textLanguageOverride = 1;
        int colW = boxRect.w / 2 - 20;
        DrawTextColumnCentered(m.textFont, static_cast<float>(boxRect.x + boxRect.w / 4),
                               static_cast<float>(boxRect.y + below), colW, GetTextSpacing(), leftText, White);
        DrawTextColumnCentered(m.textFont, static_cast<float>(boxRect.x + boxRect.w * 3 / 4),
                               static_cast<float>(boxRect.y + below), colW, GetTextSpacing(), rightText, White);
        textLanguageOverride = 0;
    }
    neverAgainToggle.checked = GetSetting("no_confirm", 0) == 1;
    if (neverAgainShown)
        neverAgainToggle.Render();
    if (IsGamepad() && m.hasPicture)
        DrawGamepadHintsBelow(-1, {GamepadHint(9, GetText("Gamepad_Info"))}, boxRect.x, boxRect.y, boxRect.w, boxRect.h);
    Point p = GetMousePosition();
    if (m.hasPicture && (IsLeftShoulderHeld() || imageRect.Contains(p.x, p.y))) {
        DrawRectOutline(imageRect.x, imageRect.y, imageRect.w, imageRect.h, 1, Gold);
        if (storeItem) {
            // Beside the box where there is room, else at the picture's right: a tall weapon
            // tooltip is lifted to the interface's bottom limit, and over the box it hid the title,
            // the question and the Yes button.
            const int w = storeItem->GetTooltipWidth();
            int tipX = imageRect.x + imageRect.w + 10;
            if (boxRect.x + boxRect.w + 10 + w <= ScreenSizeX())
                tipX = boxRect.x + boxRect.w + 10;
            else if (boxRect.x - 10 - w >= 0)
                tipX = boxRect.x - 10 - w;
            storeItem->RenderTooltip(tipX, imageRect.y);
        }
    }
}
