/*
 * Looks a name up once, then outlines its current rectangle.
 */
#include "Utilities/LayoutBox.h"

#include "Utilities/CSurface.h"
#include "Utilities/ResourceControl.h"

// Keeps only the address, so the box must outlive this handle.
LayoutBox::LayoutBox(const std::string& name) : mBox(&ResourceControl::GetBox(name)) {}

void LayoutBox::DrawOutline() const
{
    DrawRectOutline(mBox->x, mBox->y, mBox->w, mBox->h, 2, GL_Color(73, 92, 121, 1), GL_Color(13, 15, 23, 1));
}
