/*
 * Draws the rectangle by passing its integer corner and size as floats.
 */
#include "engine/core/Rect2D.h"

#include "Utilities/CSurface.h"
#include "engine/core/GL_Color.h"

void Rect2D::Draw(const GL_Color& colour) const
{
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), colour);
}
