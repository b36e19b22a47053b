#pragma once
// The shared look of the game's screens: dark panels with a blue border, the game button frame,
// window headers with a title tab, and the anchor at which button labels are centred.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

namespace UiColors {
const GL_Color PanelDark = COLOR_BLUE_DARK;
const GL_Color BorderBlue = COLOR_BLUE_LIGHT;
const GL_Color HeaderFill(35, 42, 59, 1.0f);
const GL_Color ButtonFill(24, 28, 41, 1.0f);
const GL_Color Light = COLOR_LIT_FRAME;
const GL_Color Gold(217, 199, 136, 1.0f);
const GL_Color DisabledBorder(43, 53, 72, 1.0f);
const GL_Color White(255, 255, 255, 1.0f);
}  // namespace UiColors

void DrawUiPanel(int x, int y, int w, int h);
void DrawUiFrame(bool shaded, int x, int y, int w, int h);
void DrawUiBorder(int x, int y, int w, int h);
inline void DrawUiBorder(const Rect2D& r) { DrawUiBorder(r.x, r.y, r.w, r.h); }
void DrawButtonFrame(bool lit, const Rect2D& r);
// The header strip above a window; answers (x of the tab's end, header height).
Point DrawUiWindow(int type, int tabExtraWidth, int textIndent, const Rect2D& r, const std::string& tabText,
                   const std::string& subtitle);
void DrawUiWindowTitled(const Rect2D& r, const std::string& title);
Point GetLabelAnchor(int textSize, const Rect2D& r, const Point& offset);
