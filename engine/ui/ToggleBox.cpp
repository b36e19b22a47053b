/*
 * Places, draws and hit-tests a check box together with its label. MouseMove stores the pointer,
 * and the hover, highlight and Activate checks test that stored point against the box, its touch
 * margin, the label and extraRect. Render measures the label as it draws and writes the label
 * rectangle back for those tests, so they rely on the last frame drawn. With a settings key,
 * Render also rereads the setting before filling the box, so changes made elsewhere show up.
 */
#include "engine/ui/ToggleBox.h"

#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"

namespace {
// Halves go away from zero, 2.5 to 3 and -2.5 to -3, where a plain cast would cut towards zero.
int RoundHalfAway(float v) { return static_cast<int>(std::round(v)); }
}  // namespace

ToggleBox::ToggleBox(const std::string& key, int px, int py) : x(px), y(py), labelKey(key) { LayoutHover(); }

void ToggleBox::LayoutHover()
{
    hoverRect = Rect2D(x, y, boxWidth, boxHeight);
    if (IsTouch())
        hoverRect = Rect2D(x - 5, y - 5, boxWidth + 10, boxHeight + 10);
}

bool ToggleBox::IsMirrored() const { return IsRightToLeftLanguage(GetTextLanguage()) && mirrorWidth >= 0; }

void ToggleBox::SetSetting(const std::string& key)
{
    settingKey = key;
    checked = GetSetting(key, 0) == 1;
}

std::string ToggleBox::GetLabel() const { return labelText.empty() ? GetText(labelKey) : labelText; }

bool ToggleBox::IsMouseOver() const
{
    int px = pointer.x, py = pointer.y;
    return Rect2D(x, y, boxWidth, boxHeight).Contains(px, py) || hoverRect.Contains(px, py) ||
           Rect2D(labelX, labelY, labelWidth, labelHeight).Contains(px, py) || extraRect.Contains(px, py);
}

bool ToggleBox::IsHighlighted() { return (enabled && IsMouseOver()) || selected; }

void ToggleBox::MouseMove(int px, int py, bool)
{
    // Tested before the pointer is overwritten, so the sound plays on entry and not while the
    // pointer stays inside.
    bool wasOver = enabled && IsMouseOver();
    pointer = Point(px, py);
    if (enabled && !wasOver && IsMouseOver())
        PlayUiSound("/ui/general/highlight_button");
}

bool ToggleBox::Activate()
{
    // A selected box counts as highlighted even when disabled, hence the separate test of enabled.
    if (!enabled || !IsHighlighted())
        return false;
    PlayUiSound("/ui/general/button_confirm");
    checked = !checked;
    if (!settingKey.empty()) {
        ToggleSetting(settingKey);
        checked = GetSetting(settingKey, 0) == 1;
    }
    return true;
}

void ToggleBox::SetPosition(int px, int py)
{
    if (IsMirrored())
        px += mirrorWidth - boxWidth;
    if (centred) {
        int limit = textWidth > 0 ? textWidth : kNoWrap;
        float w = GetTextSizeForStyle(font, limit, GetLabel()).x;
        px -= static_cast<int>(w) / 2 + 17;
    }
    x = px;
    y = py;
    if (IsMirrored()) {
        labelX = x - RoundHalfAway(textOffsetX / 2.0f) - labelWidth;
        labelY = y - RoundHalfAway(textOffsetY / 2.0f);
    } else {
        labelX = x + boxWidth + textOffsetX;
        labelY = y + textOffsetY;
    }
    LayoutHover();
}

Point ToggleBox::GetPosition()
{
    // Takes back SetPosition's mirror shift, 275 for a mirrorWidth of 300 and a boxWidth of 25. A
    // centring shift stays in the result.
    if (IsMirrored())
        return Point(x - mirrorWidth + boxWidth, y);
    return Point(x, y);
}

void ToggleBox::SetTextOffset(int ox, int oy)
{
    textOffsetX = ox;
    textOffsetY = oy;
    labelX = x + boxWidth + ox;
    labelY = y + oy;
}

void ToggleBox::RefreshFromSetting()
{
    if (settingKey.empty())
        return;
    int value = GetSetting(settingKey, 0);
    // These two keys are shown inverted: a stored 0 fills the box. A value other than 0 or 1
    // leaves either kind empty.
    if (settingKey == "no_limit" || settingKey == "no_confirm")
        checked = value == 0;
    else
        checked = value == 1;
}

void ToggleBox::Render()
{
    GL_Color colour = !enabled ? GL_Color(125, 125, 125, 1.0f)
                               : (IsMouseOver() ? GL_Color(217, 199, 136, 1.0f) : GL_Color(255, 255, 255, 1.0f));
    DrawRectOutline(x, y, boxWidth, boxHeight, 2, colour, COLOR_BLUE_DARK);
    RefreshFromSetting();
    if (checked)
        DrawRect(static_cast<float>(x + 4), static_cast<float>(y + 4), static_cast<float>(boxWidth - 8),
                 static_cast<float>(boxHeight - 8), colour);
    bool mirrored = IsMirrored();
    int ax = mirrored ? x - textOffsetX - 10 : x + 10 + boxWidth + textOffsetX;
    int ay = y + textOffsetY;
    std::string label = GetLabel();
    TextStyle style;
    if (mirrored) {
        style.right = true;
        style.arabicMirroring = false;
    }
    TextSize size;
    if (textWidth > 0) {
        TextSize laid = GetTextSizeForStyle(font, textWidth, label);
        // Centres the wrapped block on the row: a laid-out height of 40 moves it up 20, then down
        // 16.
        ay = ay - static_cast<int>(laid.y) / 2 + 16;
        size = DrawTextWrapped(font, static_cast<float>(ax), static_cast<float>(ay), textWidth, label, colour, style);
    } else {
        ay += 6;
        size = DrawText(font, ax, ay, label, colour, style);
    }
    // The hover area reaches 8 past the text on its anchor side and 7 past the other end.
    labelWidth = static_cast<int>(size.x) + 15;
    labelHeight = static_cast<int>(size.y) + 8;
    labelY = ay - 6;
    labelX = mirrored ? ax + 8 - labelWidth : ax - 8;
}

Rect2D ToggleBox::GetRect()
{
    Rect2D r(x, y + 9 - labelHeight / 2, boxWidth + labelWidth + 10, labelHeight);
    if (IsTouch()) {
        // Touch adds 40 on the left and, from the remaining 25, the right.
        r.x -= 40;
        r.w += 65;
    }
    return r;
}

int ToggleBox::GetHeight()
{
    int limit = textWidth > 0 ? textWidth : kNoWrap;
    return static_cast<int>(std::ceil(GetTextSizeForStyle(font, limit, GetLabel()).y));
}
