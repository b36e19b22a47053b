#pragma once
// The drawing layer's own calls between its two halves (CSurface.cpp and CSurfaceImage.cpp).
#include "Utilities/Matrix4.h"

// Drawing a vertex batch whose texture lives on a given texture target rather than the drawing
// layer's: font pages are plain 2D textures even when images use the rectangle target.
struct MultiImage;

void DrawMultiImageOnTarget(const MultiImage* batch, unsigned int target, float r, float g, float b, float a);

// The view-projection constant set without flushing waiting pictures (the flush itself and
// matrix changes, which waiting pictures do not depend on).
void UploadViewProjMatrix(const Matrix4& matrix);
// The same constant kept for the bound program's next draw: the matrix moves around every space
// and unit the board draws, and pictures and boxes waiting to be drawn hold their corners already,
// so most of those matrices never reach a draw. Every draw with the layer's programs calls
// ApplyPendingViewProjMatrix (PictureBatch.h) first; binding a program hands it every constant.
void SetViewProjMatrixForNextDraw(const Matrix4& matrix);
const Matrix4& GetProjectionMatrix();
// Counts one glDrawArrays or glDrawElements of the layer.
void CountGlDraw();
// Draws coloured vertices with GL at once (the current matrix applies), waiting pictures left alone.
struct ColoredVertex;
void DrawColoredVerticesNow(unsigned int mode, const ColoredVertex* vertices, int count);
// Keeps coloured triangles (moved through the model-view matrix) to go to GL with the ones drawn
// right after them; false when they must be drawn at once (gathering off, a matrix that leaves
// the screen plane, too many).
bool GatherColoredTriangles(const ColoredVertex* vertices, int count);
// Draws waiting boxes that have not joined a run of pictures (the material colour reaches them).
void FlushColoredBatch();
// Forgets every texture's white block, shared sheet and copy there (the textures went with their
// context).
void ForgetSharedTextures();
// Forgets waiting pictures without drawing them (resets; the context may be gone).
void DiscardImageBatch();
// Hands GL the stacks' current matrix, scissor, stencil mode and text colour (after drawing that
// left GL alone: HiddenDrawing.h).
void ReapplyDrawingState();
