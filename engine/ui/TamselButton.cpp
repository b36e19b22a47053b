/*
 * Draws three kinds of button and works out their colours and click areas. A draw reloads the
 * script layout when it is stale, picks colours from the enabled and lit states, then paints the
 * shape and after it the label. The slanted button also stores its end as a polygon, which the hit
 * test adds to the plain box. The sliding button keeps two animation trackers: one moves it in and
 * out and gates pointer input, the other widens and tints it while lit. Its Draw must run every
 * frame, because that is where both trackers advance.
 */
#include "engine/ui/TamselButton.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "Utilities/ImageData.h"

using namespace UiColors;

namespace {
GL_Color WithAlpha(const GL_Color& c, float a) { return GL_Color(c.r, c.g, c.b, c.a * a); }
}  // namespace

TamselButton::TamselButton(const Rect2D& rect) : Button("", rect) {}

TamselButton::TamselButton(const std::string& textId, const Rect2D& rect) : Button(textId, rect) {}

TamselButton::TamselButton(const std::string& id) : Button(id) {}

GL_Color TamselButton::GetBorderColor()
{
    // Disabled is tested before lit, so a disabled button under the pointer still shows its
    // disabled colours.
    if (!enabled)
        return WithAlpha(disabledOutline, alpha);
    bool lit = IsLit();
    GL_Color c = lit ? (IsGamepad() ? Gold : Light) : BorderBlue;
    return WithAlpha(c, alpha);
}

GL_Color TamselButton::GetFillColor()
{
    if (!enabled)
        return WithAlpha(disabledFill, alpha);
    bool lit = IsLit();
    GL_Color c = lit ? (IsGamepad() ? GL_Color(Gold.r / 2, Gold.g / 2, Gold.b / 2, 1.0f) : HeaderFill) : ButtonFill;
    return WithAlpha(c, alpha);
}

int TamselButton::GetBorderWidth()
{
    // The narrow-box test comes first, so a box under 25 wide has a border of 2 whether it is
    // enabled or not, and disabledLineWidth has no effect on it.
    if (hitRect.w < 25)
        return 2;
    return enabled ? 1 : disabledLineWidth;
}

void TamselButton::Render()
{
    // Has to come first: the border width, the label anchor and the drawing below read fields that
    // belong to the layout.
    if (NeedsRelayout())
        LoadFromScript();
    GL_Color border = GetBorderColor();
    GL_Color fill = GetFillColor();
    int width = GetBorderWidth();
    if (style == 0) {
        DrawRectOutline(hitRect.x, hitRect.y, hitRect.w, hitRect.h, width, border, fill);
        // The second line sits 2 pixels inside on every side, hence 4 off each dimension: a 100 by
        // 40 box gets an inner one of 96 by 36.
        if (enabled && !noInnerLine)
            DrawRectOutline(hitRect.x + 2, hitRect.y + 2, hitRect.w - 4, hitRect.h - 4, 2, border);
    }
    if (!HasLabel())
        return;
    std::string label = GetLabel();
    Point anchor = GetLabelAnchor(textSize, hitRect, textOffset);
    GL_Color colour = WithAlpha(textColour, alpha);
    if (style == 0) {
        if (textWidth > 0) {
            int h = static_cast<int>(GetTextSizeForStyle(textSize, textWidth, label).y);
            DrawTextColumnCentered(textSize, static_cast<float>(anchor.x), static_cast<float>(anchor.y + 10 - h / 2),
                                   textWidth, GetTextSpacing(), label, colour);
        } else {
            DrawTextCentered(textSize, anchor.x, anchor.y, label, colour);
        }
        return;
    }
    // Styles other than 0 have no box to light up, so the text itself turns gold under the
    // pointer.
    if (IsHighlighted() && !IsGamepad())
        colour = WithAlpha(Gold, alpha);
    if (style == 1)
        DrawRect(static_cast<float>(hitRect.x), static_cast<float>(hitRect.y + 8), 10.0f, 10.0f, colour);
    if (textWidth > 0) {
        int h = static_cast<int>(GetTextSizeForStyle(textSize, textWidth, label).y);
        DrawTextWrapped(textSize, static_cast<float>(hitRect.x + 28), static_cast<float>(anchor.y + 8 - h / 2), textWidth,
                        label, colour);
    } else {
        DrawText(textSize, hitRect.x + 28, anchor.y - 2, label, colour);
    }
}

TamselContinue::TamselContinue(const std::string& id) : TamselButton(id) {}

Rect2D TamselContinue::GetRect()
{
    // This getter writes to hitRect when autoSize is on, so callers that need the automatic size
    // must call it before they read hitRect.
    if (autoSize) {
        hitRect.h = 79;
        hitRect.w = std::max(200, GetPreferredWidth());
    }
    return hitRect;
}

// The polygon is the one left by the last Render or BuildHitPolygon; after moving the button, run
// one of them before testing the slanted end.
bool TamselContinue::Contains(int x, int y) { return hitRect.Contains(x, y) || PointInPolygon(hitPolygon, x, y); }

void TamselContinue::BuildHitPolygon()
{
    Rect2D r = GetRect();
    int x = hitRect.x, y = hitRect.y + 1, w = r.w, h = r.h;
    // The triangle is as wide as it is high, which gives a 45 degree slant. With x 100, w 200 and
    // h 79 the right-hand tip lies at 379; slanted left, it lies at 21.
    if (slantRight)
        hitPolygon = {Point(x + w, y), Point(x + w + h, y), Point(x + w, y + h)};
    else
        hitPolygon = {Point(x, y), Point(x, y + h), Point(x - h, y)};
}

void TamselContinue::Render()
{
    if (NeedsRelayout())
        LoadFromScript();
    Rect2D r = GetRect();
    if (autoSize)
        textSize = 18;
    float x = static_cast<float>(hitRect.x), y = static_cast<float>(hitRect.y + 1);
    float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    std::string label = GetLabel();
    int labelW = !HasLabel() ? 0 : static_cast<int>(GetTextSizeForStyle(textSize, kNoWrap, label).x);
    // Keeps at least 50 pixels free beside the label for the glyph, growing to the left so the
    // right edge stays put: w 200 with a label of 180 grows by 30.
    if (showGlyph && w - labelW < 50) {
        float grow = labelW + 50 - w;
        x -= grow;
        w += grow;
    }
    bool lit = IsLit();
    GL_Color line = lit ? litLineColour : lineColour;
    GL_Color fill = lit ? HeaderFill : ButtonFill;
    if (!enabled) {
        line = HeaderFill;
        fill = PanelDark;
    }
    DrawRect(x, y, w, h, fill);
    if (slantRight) {
        DrawTriangle(x + w, y, x + w + h, y, x + w, y + h, fill.Normalize());
        hitPolygon = {Point(x + w, y), Point(x + w + h, y), Point(x + w, y + h)};
    } else {
        DrawTriangle(x, y, x, y + h, x - h, y, fill.Normalize());
        hitPolygon = {Point(x, y), Point(x, y + h), Point(x - h, y)};
    }
    // The outline follows the whole shape: box and slanted end.
    auto outline = [&](float inset, float vinset, float lw) {
        // The slant is computed from the inset height, so the inner outline keeps the same 45
        // degree slope as the outer one.
        float bx = x + inset, by = y + vinset, bw = w - 2 * inset, bh = h - 2 * vinset;
        if (slantRight) {
            DrawLine(bx, by, bx + bw + bh, by, lw, line);
            DrawLine(bx + bw + bh, by, bx + bw, by + bh, lw, line);
            DrawLine(bx + bw, by + bh, bx, by + bh, lw, line);
            DrawLine(bx, by + bh, bx, by, lw, line);
        } else {
            DrawLine(bx - bh, by, bx + bw, by, lw, line);
            DrawLine(bx + bw, by, bx + bw, by + bh, lw, line);
            DrawLine(bx + bw, by + bh, bx, by + bh, lw, line);
            DrawLine(bx, by + bh, bx - bh, by, lw, line);
        }
    };
    outline(0.0f, 0.0f, 1.0f);
    outline(2.0f, 3.0f, 2.0f);
    if (showGlyph)
        GetGamepadGlyph(0)->Render(static_cast<int>(x) + 4, static_cast<int>(y) + 10, false, White);
    if (HasLabel()) {
        // The owner's text offset moves the label as on the other buttons (a script whose marks
        // stand high keeps them inside the low tab).
        Point anchor = GetLabelAnchor(textSize, hitRect, textOffset);
        DrawTextCentered(textSize, anchor.x, anchor.y, label, White);
    }
}

MenuButton::MenuButton(const std::string& textId, bool isCompact) : baseWidth(isCompact ? 300 : 345), compact(isCompact)
{
    textKey = textId;
}

int MenuButton::GetButtonHeight(bool isCompact)
{
    if (IsTouch())
        return isCompact ? 40 : 55;
    return isCompact ? 30 : 45;
}

// Sets the width back to the base width; the next visible Draw widens it again if the label needs
// more.
void MenuButton::SetRow(int y) { hitRect = Rect2D(0, y, baseWidth, GetButtonHeight(compact)); }

void MenuButton::ResetState()
{
    slideTracker = AnimTracker(0.55f, true, false);
    slideTracker.easeIn = 0.0f;
    slideTracker.easeOut = 0.15f;
    slideTracker.eased = true;
    slideTracker.Start(0.0f);
    hoverTracker.Stop();
}

void MenuButton::SlideOut() { slideTracker.StartReverse(); }

// Ignores the pointer during the first half of the slide, so a button still moving in does not
// count as hovered.
bool MenuButton::IsHovered()
{
    if (slideTracker.GetProgress() < 0.5f)
        return false;
    return Button::IsHovered();
}

void MenuButton::MouseMove(int x, int y, bool quiet)
{
    if (slideTracker.GetProgress() == 0.0f)
        return;
    Button::MouseMove(x, y, quiet);
}

bool MenuButton::Draw()
{
    slideTracker.Update();
    hoverTracker.Update();
    float slide = slideTracker.GetProgress();
    float hover = hoverTracker.GetProgress();
    // Nothing is painted for the first 35% of the slide. The rest is stretched back to 0..1 below,
    // so a slide of 0.675 gives t = 0.5.
    if (slide < 0.35f)
        return IsLit();
    if (IsGamepad())
        MouseMove(-1, -1, false);
    float t = (slide - 0.35f) / 0.65f;
    bool lit = IsLit();
    // Starts the hover animation only when it is not already running forwards. It resumes from the
    // current time, so a half-faded button does not jump.
    if (lit && hover < 1.0f && !(hoverTracker.running && !hoverTracker.reverse)) {
        hoverTracker.duration = 0.15f;
        hoverTracker.Start(hoverTracker.time);
    } else if (!lit && !(hoverTracker.running && hoverTracker.reverse)) {
        hoverTracker.duration = 0.1f;
        // The fade out is shorter than the fade in, so the time is capped to the new duration:
        // 0.15 becomes 0.1.
        hoverTracker.StartReverse(std::min(hoverTracker.time, hoverTracker.duration));
    }
    int font = compact ? 15 : 18;
    int indent = GetSetting("stretched", 0) == 1 ? indentStretched : indentNormal;
    int labelW = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, GetLabel()).x);
    // The 90 is the 70 before the label plus 20 after it. An indent of 40 and a label of 250 give
    // 380, which beats a base width of 345.
    hitRect.w = std::max(baseWidth, indent + labelW + 90);
    // The hover extension is only painted; hitRect keeps its width, so the clickable area does not
    // grow with it.
    float w = hitRect.w * t + hover * (compact ? 100.0f : 150.0f);
    DrawRect(static_cast<float>(hitRect.x), static_cast<float>(hitRect.y), w, static_cast<float>(hitRect.h),
             PanelDark.WithAlpha(enabled ? 0.75f : 0.35f));
    GL_Color hc = IsGamepad() ? Gold.WithAlpha(hover * 0.75f) : GL_Color(24, 26, 34, hover);
    DrawRect(static_cast<float>(hitRect.x), static_cast<float>(hitRect.y), w, static_cast<float>(hitRect.h), hc);
    GL_Color text = (!enabled && !lit) ? COLOR_LIGHT_GRAY : White;
    DrawText(font, hitRect.x + indent + 70, hitRect.y + hitRect.h / 2 - (compact ? 7 : 12), GetLabel(), text);
    return IsLit();
}
