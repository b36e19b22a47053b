// The loading screen: while the archive loads the frame loop is not running yet, so the registry
// draws and presents whole frames itself: a 340 x 90 box centred on the virtual screen with a bar
// inside that grows with the entries processed.
#include <GL/glew.h>
#include <SDL.h>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "platform/os/Log.h"

namespace {
// Windows lower than 720 shrink the screen in proportion, so a height of 540 gives 0.75; taller
// ones keep 1.0 and nothing is enlarged.
float LoadingScale() { return g_WindowHeight >= 720 ? 1.0f : static_cast<float>(g_WindowHeight) / 720.0f; }
}  // namespace

// The width in box units at which the bar picture is cut. from and to are fractions of the load:
// with 0 and 1 and half the entries loaded, fill is 0.5 and the width 0.5 * 180 + 83 = 173, so the
// bar runs from 83 to 263 of the box's 340.
float GetLoadingBarWidth(int from, int to)
{
    const int total = ResourceControl::GetEntriesTotal();
    // An empty archive has nothing to wait for: the bar stands at its start.
    const float done = total > 0 ? static_cast<float>(ResourceControl::GetEntriesLoaded()) / total : 0.0f;
    const float fill = from + done * (to - from);
    return fill * 180.0f + 83.0f;
}

void DrawLoadingScreen(int from, int to)
{
    LogLoadingStep("Starting frame...\n");
    // Pictures still gathered have to reach GL before the framebuffer, viewport and matrices
    // change below, or they would be drawn with this frame's state.
    FlushImageBatch();
    if (IsOpenGL2Path())
        SetShaderColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    else
        glMatrixMode(GL_MODELVIEW);

    RenderTarget* target = ResourceControl::GetRenderTarget();
    const bool useTarget = ResourceControl::UsesRenderTarget() && target;
    if (useTarget) {
        LogLoadingStep("Using Frame Buffer\n");
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    } else {
        LogLoadingStep("No Frame Buffer found\n");
        // Without a target, the default framebuffer is bound only when the setting is 1; otherwise
        // the binding stays as it was.
        if (GetSetting("fbo_support", 0) == 1)
            glBindFramebuffer(GL_FRAMEBUFFER, g_DefaultFramebuffer);
    }

    glViewport(0, 0, g_RenderWidth, g_RenderHeight);
    // Top is 0 and bottom the render height, so y grows downwards.
    SetOrtho(0.0f, static_cast<float>(g_RenderWidth), static_cast<float>(g_RenderHeight), 0.0f, -50.0f, 50.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SetModelViewMatrix(Matrix4());
    const float s = LoadingScale();
    Scale(s, s, 1.0f);

    LogLoadingStep("Rendering Loading Bar...\n");
    DrawLoadingBar(from, to);

    if (useTarget)
        PresentRenderTarget(target, true);

    LogLoadingStep("Swapping...\n");
    ReleaseShaderProgram();
    if (SDL_Window* window = ResourceControl::GetWindow())
        SDL_GL_SwapWindow(window);
    LogLoadingStep("Finished frame!\n");
}

void DrawLoadingBar(int from, int to)
{
    const float s = LoadingScale();
    PushMatrix();
    // Dividing by the scale gives the virtual height: 540 / 0.75 = 720. With an aspect of 1.5 the
    // virtual width is 1080 and the centre (540, 360).
    const int V = static_cast<int>(g_RenderHeight / s);
    Translate(static_cast<float>(static_cast<int>(V * g_RenderAspect) / 2), static_cast<float>(V / 2), 0.0f);
    // 170 is half the box's width, while 55 is ten more than half its height, so the box stands 10
    // units above the middle.
    Translate(-170.0f, -55.0f, 0.0f);

    const bool log = ResourceControl::IsLoadingLogOn();
    if (log)
        Log("Drawing the Box...\n");
    const TextureRecord* box = ResourceControl::GetLoadingImage();
    if (!box)
        Log("Null Texture at GL_BlitPixelImage");
    GL_BlitImageCommon(box, g_bSmoothImages, 0.0f, 0.0f, 340.0f, 90.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, false);

    const float w = GetLoadingBarWidth(from, to);
    // The texture is cut at the same place as the quad, so the bar is uncovered rather than
    // stretched: a width of 173 samples up to 173 / 340, about 0.51. Rectangle textures are
    // addressed in texels, hence the plain w and 90 there.
    float ub = w / 340.0f, vb = 1.0f;
    if (g_TextureTarget == GL_TEXTURE_2D) {
        LogLoadingStep("Drawing the Bar (2D Texture)...\n");
    } else {
        LogLoadingStep("Drawing the Bar (Rect Texture)...\n");
        ub = w;
        vb = 90.0f;
    }
    GL_LowBlitImage(ResourceControl::GetLoadingBarImage(), g_bSmoothImages, 0.0f, 0.0f, w, 90.0f, 0.0f, 0.0f, ub, vb,
                    1.0f, 1.0f, 1.0f, 1.0f);
    PopMatrix();
}
