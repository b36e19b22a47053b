#include "engine/ui/NetworkedBox.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "engine/core/FrameNumber.h"
#include "engine/core/GameEventBus.h"

const GL_Color kHudFrameColor = COLOR_BLUE_LIGHT;
const GL_Color kHudHoverColor = COLOR_LIT_FRAME;
const GL_Color kHudGreyColor = COLOR_LIGHT_GRAY;
const GL_Color kResistFlashColor(100, 221, 78, 1.0f);

Shaker HudShaker;

void UpdateHudShake()
{
    if (GameEventFired(ENGINE_EVENT_BUILDING_DAMAGED))
        HudShaker.Shake(0.65f, -1.0f);
    HudShaker.Update();
}

NetworkedBox::NetworkedBox() = default;

float NetworkedBox::FlashAlpha(float p)
{
    p = std::clamp(p, 0.0f, 1.0f);
    float envelope = 1.0f;
    if (p < 0.2f)
        envelope = p / 0.2f;
    else if (p > 0.8f)
        envelope = (1.0f - p) / 0.2f;
    return 2.0f * envelope;
}

void NetworkedBox::Draw()
{
    // The flash steps once a frame however often the box is drawn in it: the stretched display
    // draws the tile box twice a frame, which would otherwise end its flash in half the time.
    const unsigned frame = GetFrameNumber();
    if (!flashStepped || flashFrame != frame) {
        flashStepped = true;
        flashFrame = frame;
        // A power loss in the same frame wins over a resist: the HUD shakes instead of flashing.
        if (!GameEventFired(ENGINE_EVENT_BUILDING_DAMAGED) && GameEventFired(ENGINE_EVENT_BUILDING_RESISTED))
            resistFlash.Start(0.0f);
        resistFlash.Update();
    }

    PushMatrix();
    std::pair<float, float> offset = HudShaker.GetOffset();
    Translate(static_cast<float>(static_cast<int>(offset.first)), static_cast<float>(static_cast<int>(offset.second)),
              0.0f);
    std::vector<Rect2D> rects = GetRects();
    DrawContents();
    if (resistFlash.IsRunning()) {
        GL_Color colour = kResistFlashColor;
        colour.a = std::min(1.0f, FlashAlpha(resistFlash.GetProgress()));
        for (const Rect2D& r : rects)
            DrawRectOutline(r.x, r.y, r.w, r.h, 1, colour);
    }
    PopMatrix();
}
