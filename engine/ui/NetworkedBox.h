#pragma once
// The base of the combat interface's boxes and the second base of every game button: it draws its
// contents, reports the screen rectangles it covers, moves with the shared HUD shaker and flashes
// its outlines green for a moment when the grid's defence resisted a hit on a building.
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Shaker.h"

// The interface colour set every screen shares: frame, hover and grey.
extern const GL_Color kHudFrameColor;
extern const GL_Color kHudHoverColor;
extern const GL_Color kHudGreyColor;
// The outline of the resist flash.
extern const GL_Color kResistFlashColor;

// One shaker for all HUD boxes: the whole HUD trembles together when the grid loses power.
extern Shaker HudShaker;

// Once per battle update, before the boxes are drawn: a power loss last frame shakes the HUD.
void UpdateHudShake();

class NetworkedBox {
public:
    NetworkedBox();
    NetworkedBox(const NetworkedBox&) = default;
    NetworkedBox& operator=(const NetworkedBox&) = default;
    virtual ~NetworkedBox() = default;

    // Draws the box's contents in screen coordinates.
    virtual void DrawContents() {}
    // The rectangles the box covers; none by default.
    virtual std::vector<Rect2D> GetRects() { return {}; }
    virtual bool IsHidden() { return false; }

    // Draws the box once: the resist flash follows last frame's events and steps once a frame, the
    // box moves by the HUD shaker's offset, and the flash is outlined over the contents.
    void Draw();

    // The outline alpha of the resist flash at progress p (0..1): fades in over the first fifth,
    // out over the last; values above 1 saturate when drawn.
    static float FlashAlpha(float p);

    AnimTracker resistFlash{1.5f, false, false};
    // The frame the flash last stepped in (see Draw).
    unsigned flashFrame = 0;
    bool flashStepped = false;
};
