// One frame of the battle screen's worth of drawing: a few thousand rectangles and textured quads,
// drawn one by one and as one batch, on both render paths. Needs a display (run under Xvfb); the
// frame is finished with glFinish so the time includes the driver's work.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"
#include "Utilities/ImageData.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"

namespace {

struct Renderer {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    TextureRecord texture;
    bool ok = false;

    Renderer()
    {
        // The shader sources are read from the installation folder.
        if (chdir(VORNHOLT_GAME_DIR) != 0)
            return;
        if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return;
        context = SDL_GL_CreateContext(window);
        if (!context)
            return;
        SDL_GL_SetSwapInterval(0);
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
        g_TextureTarget = GL_TEXTURE_2D;
        // A 64 x 64 checker tile as the texture of every quad.
        PixelBuffer pixels(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = pixels.PixelBytes(x, y);
                bool light = ((x / 8) + (y / 8)) % 2 == 0;
                p[0] = light ? 200 : 60;
                p[1] = light ? 180 : 70;
                p[2] = light ? 120 : 90;
                p[3] = 255;
            }
        texture = TextureRecord(pixels.CreateTexture(), 64, 64);
        ok = true;
    }

    // The render path the settings choose: the shader path, or the fixed-function path forced.
    bool UsePath(bool shaders)
    {
        ResetDrawingState();
        ReleaseShaders();
        SetSetting("force_opengl_1", shaders ? 0 : 1);
        return InitRenderer();
    }
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

// The renderer on the chosen path, or null (and the benchmark skipped) without a display.
Renderer* Prepare(benchmark::State& state, bool shaders)
{
    Renderer& r = GetRenderer();
    if (!r.ok || !r.UsePath(shaders)) {
        state.SkipWithError("no GL context (run under a display)");
        return nullptr;
    }
    return &r;
}

// Quad coordinates that cover the whole 64 x 64 test texture on the current texture target.
void TextureExtent(float& u, float& v)
{
    u = v = 1.0f;
    GetImageTexCoordExtent(64.0f, 64.0f, u, v);
}

// Times whole frames: set-up, the drawing, and glFinish so the driver's work is counted too.
template <typename Draw>
void TimeFrames(benchmark::State& state, int count, Draw draw)
{
    for (auto _ : state) {
        BeginFrame(nullptr, false);
        draw();
        EndFrameScissor();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void DrawRectangles(benchmark::State& state, bool shaders)
{
    Renderer* r = Prepare(state, shaders);
    if (!r)
        return;
    const int count = static_cast<int>(state.range(0));
    TimeFrames(state, count, [&] {
        for (int i = 0; i < count; ++i)
            DrawRect(static_cast<float>((i * 37) % 1240), static_cast<float>((i * 53) % 690), 24.0f, 18.0f,
                     GL_Color(static_cast<float>(i % 255), 120.0f, 200.0f, 0.8f));
    });
}

void DrawQuadsOneByOne(benchmark::State& state, bool shaders)
{
    Renderer* r = Prepare(state, shaders);
    if (!r)
        return;
    const int count = static_cast<int>(state.range(0));
    float u, v;
    TextureExtent(u, v);
    TimeFrames(state, count, [&] {
        for (int i = 0; i < count; ++i)
            GL_LowBlitImage(&r->texture, false, static_cast<float>((i * 29) % 1216), static_cast<float>((i * 41) % 656),
                            64.0f, 64.0f, 0.0f, 0.0f, u, v, 1.0f, 1.0f, 1.0f, 1.0f);
    });
}

void DrawQuadsBatched(benchmark::State& state, bool shaders)
{
    Renderer* r = Prepare(state, shaders);
    if (!r)
        return;
    const int count = static_cast<int>(state.range(0));
    float u, v;
    TextureExtent(u, v);
    std::vector<TexturedVertex> quads;
    quads.reserve(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>((i * 29) % 1216);
        float y = static_cast<float>((i * 41) % 656);
        quads.push_back({x, y, 0.0f, 0.0f});
        quads.push_back({x + 64.0f, y, u, 0.0f});
        quads.push_back({x + 64.0f, y + 64.0f, u, v});
        quads.push_back({x, y + 64.0f, 0.0f, v});
    }
    std::unique_ptr<MultiImage> batch = CreateMultiImage(&r->texture, quads, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!batch) {
        state.SkipWithError("the batch could not be built");
        return;
    }
    TimeFrames(state, count, [&] { DrawMultiImageWhite(batch.get()); });
}

void BM_Rectangles_Shaders(benchmark::State& s) { DrawRectangles(s, true); }
void BM_Rectangles_FixedFunction(benchmark::State& s) { DrawRectangles(s, false); }
void BM_TexturedQuads_Shaders(benchmark::State& s) { DrawQuadsOneByOne(s, true); }
void BM_TexturedQuads_FixedFunction(benchmark::State& s) { DrawQuadsOneByOne(s, false); }
void BM_TexturedQuadsBatched_Shaders(benchmark::State& s) { DrawQuadsBatched(s, true); }
void BM_TexturedQuadsBatched_FixedFunction(benchmark::State& s) { DrawQuadsBatched(s, false); }

BENCHMARK(BM_Rectangles_Shaders)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rectangles_FixedFunction)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedQuads_Shaders)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedQuads_FixedFunction)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedQuadsBatched_Shaders)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedQuadsBatched_FixedFunction)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
