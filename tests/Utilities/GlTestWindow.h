/*
 * Gives window tests a fixture that builds a fresh SDL window and GL context for each test and
 * tears both down afterwards. SetUp also puts the program's settings and screen globals into a
 * known state, so a test then calls UsePath to pick a renderer, draws, and reads the result back.
 * Both read-backs flush queued images first and turn GL's bottom-up rows over. Near and Describe
 * work on the single pixels read that way.
 */
#pragma once
// A real SDL window with a GL context for window tests, and pixel read-back in top-down
// virtual-screen coordinates. One per test process.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"

namespace gltest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class GlWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Attributes count only for windows created after them, so they must precede
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
        window = SDL_CreateWindow("gl test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        // Must be set before glewInit, which reads it when deciding which entry points to load.
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();  // GLEW may leave an error behind on core-less contexts
        ResetSettings();
        SetSetting("fbo_support", 0);
        SetScreen(kWidth, kHeight, kWidth, kHeight);
        g_DefaultFramebuffer = 0;
        g_TextureTarget = GL_TEXTURE_2D;
        EnableAlphaBlend();
    }

    // Runs even when an assertion in SetUp stopped it halfway, hence the null checks. The GL
    // cleanup comes first because GL calls need a live context.
    void TearDown() override
    {
        ReleaseShaders();
        ResetDrawingState();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Changes only the globals, not the real window, so a test can pretend to have another size.
    // Heights must not be zero, as both are divisors.
    static void SetScreen(int windowW, int windowH, int renderW, int renderH)
    {
        g_WindowWidth = windowW;
        g_WindowHeight = windowH;
        g_RenderWidth = renderW;
        g_RenderHeight = renderH;
        g_WindowAspect = static_cast<float>(windowW) / static_cast<float>(windowH);
        g_RenderAspect = static_cast<float>(renderW) / static_cast<float>(renderH);
    }

    // Chooses a render path and loads its programs; false when the shaders fail.
    bool UsePath(bool openGL2)
    {
        SetSetting("force_opengl_1", openGL2 ? 0 : 1);
        ResetDrawingState();
        bool ok = InitRenderer();
        // A wrong path fails the test but does not alter the returned value.
        EXPECT_EQ(IsOpenGL2Path(), openGL2);
        return ok;
    }

    // The whole frame as top-down rows of RGBA bytes, from the framebuffer bound now.
    std::vector<uint8_t> ReadFrame(int w = kWidth, int h = kHeight)
    {
        FlushImageBatch();
        glFinish();
        std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> topDown(bottomUp.size());
        // GL's row 0 is the bottom one: with h 720 it lands in row 719.
        for (int y = 0; y < h; ++y)
            std::copy(bottomUp.begin() + static_cast<long>(y) * w * 4, bottomUp.begin() + static_cast<long>(y + 1) * w * 4,
                      topDown.begin() + static_cast<long>(h - 1 - y) * w * 4);
        return topDown;
    }

    // One pixel, x and y from the top-left corner.
    Rgba Pixel(int x, int y, int h = kHeight)
    {
        FlushImageBatch();
        glFinish();
        uint8_t p[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // h must be the height drawn with; for h 600, y 0 reads GL row 599.
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Rgba{p[0], p[1], p[2], p[3]};
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Alpha is ignored and the tolerance is inclusive: by default 103 matches 100, 104 does not.
inline bool Near(const Rgba& p, int r, int g, int b, int tolerance = 3)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

inline std::string Describe(const Rgba& p)
{
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

}  // namespace gltest
