#pragma once
// Text layout and drawing.
#include <string>

#include "engine/core/GL_Color.h"

// Draws text wrapped to a width; returns the height it took.
float DrawTextWrapped(const std::string& text, float x, float y, float width, int font, const GL_Color& colour);
void DrawText(const std::string& text, float x, float y, int font, const GL_Color& colour);
// Module switch: the next draws centre on x.
void SetTextCentered(bool centered);
// Forgets every laid-out text (after a language change).
void ClearTextLayoutCache();
