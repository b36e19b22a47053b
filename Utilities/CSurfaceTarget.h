#pragma once
// Drawing a vertex batch whose texture lives on a given texture target rather than the drawing
// layer's: font pages are plain 2D textures even when images use the rectangle target.
struct MultiImage;

void DrawMultiImageOnTarget(const MultiImage* batch, unsigned int target, float r, float g, float b, float a);
