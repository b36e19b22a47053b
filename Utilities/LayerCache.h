#pragma once

#include <functional>
#include <string>

struct ImageData;
struct Rect2D;
struct RenderTarget;

// A layer that covers the whole screen and changes rarely (the sea under the world map), kept as
// one offscreen picture of the render size and copied each frame in a single opaque draw. The
// software rasteriser pays for every pixel of every layer it blends, so a backdrop of several
// full-screen pictures costs several screens' worth of work a frame when drawn afresh.
class LayerCache {
public:
    LayerCache() = default;
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Draws the layer: `paint` draws it afresh into the offscreen picture when `look` (everything
    // the layer's pixels depend on) or the render size changed since the last time, then the
    // picture is copied to the screen under the current matrix. Where no offscreen picture can be
    // had (no framebuffer objects, or the drawing is being recorded), `paint` draws straight to
    // the screen every time, as it would without the cache.
    void Draw(const std::string& look, const std::function<void()>& paint);

    // Draws a layer whose look is what it draws: `paint` is first run with its calls recorded (no
    // pixels), and the recording (every picture, box, text and colour, where it lands) is the look.
    // A look seen on two frames running is painted into the picture and copied from then on; a
    // look that changes from one frame to the next (something in the layer moves) is drawn straight
    // to the screen, as without the cache, until it stands still again. `paint` may run twice in a
    // frame: it must only draw, never step a timer or change what it shows.
    void DrawAsRecorded(const std::function<void()>& paint) { DrawAsRecorded(std::string(), paint); }
    // As above, with `look` (what the recording does not tell: the pictures' textures) joined to
    // the recorded one.
    void DrawAsRecorded(const std::string& look, const std::function<void()>& paint);

    // Draws a panel that stands still over things that move (a tooltip over the board): `paint`
    // draws it afresh, when `look` (everything its pixels depend on) or the render size changed,
    // into a picture that keeps the panel's own transparency (its shadow, soft edges), and only
    // `rect` of that picture (screen units under the current matrix) is blended over the frame in
    // one draw. The panel is painted under the current matrix: what of the matrix moves it must be
    // in `look`. Where the picture could not be copied as drawn (recording, no framebuffer
    // objects, an active clip or mask), `paint` draws straight to the screen.
    void DrawPanel(const std::string& look, const Rect2D& rect, const std::function<void()>& paint);

    // Forgets the picture (the next Draw paints it again); its GL objects go with it.
    void Release();

    // What of a picture the pixels it draws depend on (its texture and the part of it the picture
    // takes), for a layer's look: a reloaded picture paints the layer again.
    static std::string PictureLook(const ImageData* image);

    // How many times the layer was painted into the picture (tests read it).
    int GetPaintCount() const { return paintCount; }

private:
    RenderTarget* target = nullptr;
    std::string paintedLook;
    // The recorded look of the last frame that did not match the picture (DrawAsRecorded).
    std::string movingLook;
    int paintCount = 0;
    // DrawPanel's picture has an alpha channel of its own.
    bool transparent = false;
    // DrawPanel's picture copied out of the framebuffer it was painted in, drawn from then on.
    unsigned int panelTexture = 0;
};
