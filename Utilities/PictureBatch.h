#pragma once
// Pictures are gathered: drawn one after another with the same texture and filter they go to GL
// as one draw when anything else draws or changes drawing state, or at the frame's end; so is
// text of one font page, in any colour. Untextured triangles (boxes, outlines, lines drawn as
// quads) join such a run when its texture holds a white block, and otherwise wait in a run of
// their own, which a run opening next on a texture with a white block takes up. The
// drawing layer flushes them itself before each of its own state changes and draws; code that
// calls GL itself (or reads pixels back) flushes them first.
#include <cstddef>
#include <vector>

void FlushImageBatch();
// The vertices waiting to be drawn (six a picture or a rectangle).
size_t GetPendingImageVertices();
// Off: every picture is its own draw through GL's matrix, as before pictures were gathered (the
// reference a gathered frame is compared with). On again at a reset of the drawing state.
void SetPictureGathering(bool on);
// The model-view and projection matrices reach the bound program at its next draw, not at each
// change: code that draws with the layer's programs itself calls this just before its draws.
void ApplyPendingViewProjMatrix();
// Draws the layer has handed to GL since the last reset of the drawing state.
unsigned long long GetGlDrawCount();

struct TextureRecord;
// Copies the pictures into one shared texture and points each record at its rectangle there, so
// that pictures drawn in turn (a board's tiles and the lines and marks on them) stay one run
// instead of one draw per texture change. Each rectangle has a one-pixel rim repeating its edge,
// so that a scaled, smoothed picture samples what it would at its own texture's clamped edge.
// Records already packed, without a texture, of a size GL cannot read back, or on a path that
// does not take two-dimensional textures are left as they are. Answers how many were packed.
int PackPictures(const std::vector<TextureRecord*>& pictures);

// A texture's white block (the texture coordinates of its centre, on the plain 2D target): boxes
// drawn while a run of the texture is open sample it in their own colour and stay in the run.
// Textures made with one (shared picture sheets, font atlas pages) note it.
void SetTextureWhiteTexel(unsigned int texture, float u, float v);
// A texture whose content stays as uploaded (a picture of the registry, a font page) may be drawn
// from a copy in a shared sheet, made at its first draw, so that it joins the run of the pictures
// and texts drawn around it. Only plain 2D RGBA textures up to 512 pixels a side are copied, while
// the sheets have room, and only draws that stay inside the texture use the copy.
void OfferToSharedSheet(unsigned int texture);
// A texture deleted, or a name GL hands out anew: its white block and its copy are forgotten.
void ForgetTexture(unsigned int texture);
