#pragma once
// Clipping a panel's contents to a rectangle through the stencil buffer rather than the scissor:
// the rectangle follows the current matrix (a scissor does not), and the clip nests with the other
// stencil users of a frame because each clip writes its own bit.
#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"

namespace stencil_clip {

// The bits the event windows' clips use (the board, the hangar, the islands and the pilot panel use
// 1 to 32).
constexpr int kPodPanel = 64;
constexpr int kStoreEntry = 128;
constexpr int kVictoryCollapse = 64;
// The ending's scrolling text (no window of the run is drawn with it).
constexpr int kEndingScroll = 128;

// Marks the rectangle (through the current matrix) and turns the test on: what is drawn until
// EndClip shows only inside it.
inline void BeginClip(float x, float y, float w, float h, int bit)
{
    PushStencilMode();
    SetStencilMode(STENCIL_WRITE, bit, bit, STENCIL_ALWAYS);
    DrawRect(x, y, w, h, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    SetStencilMode(STENCIL_TEST, bit, bit, STENCIL_EQUAL);
}

// Back to the stencil mode before BeginClip.
inline void EndClip() { PopStencilMode(); }

}  // namespace stencil_clip
