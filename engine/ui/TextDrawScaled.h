#pragma once
// Text drawn smaller or larger than its font, for the few places that fit a text to a column by
// scaling it (the key binding page's labels): the text is laid out at width / scale, so that its
// scaled lines stay within the width, and drawn scaled about (x, y). The style acts as
// for DrawTextColumn (x is the right edge of a right-aligned style). Both answer the scaled size;
// a scale of 0 or below draws at full size.
#include <string>

#include "engine/ui/TextLayout.h"

TextSize GetTextSizeScaled(int id, int width, float scale, const std::string& text,
                           const TextStyle& style = TextStyle());
TextSize DrawTextColumnScaled(int id, float x, float y, int width, float scale, const std::string& text,
                              const GL_Color& colour, const TextStyle& style = TextStyle());
