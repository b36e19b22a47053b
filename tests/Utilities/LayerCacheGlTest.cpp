// A panel kept as a picture (a tooltip over the board): every frame it must look as when drawn
// afresh over whatever moves under it, its shadow and part-transparent parts blended over that
// frame's ground, and it is painted again only when its look, the clip around it or the render
// size changes.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/GlTestWindow.h"
#include "Utilities/LayerCache.h"
#include "engine/core/Rect2D.h"

namespace {

class LayerCacheGlTest : public gltest::GlWindowTest {};

// What stands under the panel and moves from frame to frame.
void DrawMovingGround(int frame)
{
    DrawRect(0, 0, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(30, 60, 90, 1.0f));
    DrawRect(static_cast<float>(200 + 37 * frame), 150, 300, 200, GL_Color(200, 120, 40, 1.0f));
}

// The panel: a soft shadow, an opaque body, a part-transparent band over the body, a line in the
// colour it shows, and two part-transparent squares over each other, half off the body.
void DrawTestPanel(const GL_Color& line)
{
    DrawRect(330, 230, 400, 300, GL_Color(0, 0, 0, 0.35f));
    DrawRect(320, 220, 400, 300, GL_Color(20, 30, 50, 1.0f));
    DrawRect(340, 260, 360, 40, GL_Color(255, 255, 255, 0.3f));
    DrawRect(340, 320, 360, 4, line);
    DrawRect(690, 200, 80, 80, GL_Color(255, 0, 0, 0.5f));
    DrawRect(710, 220, 80, 80, GL_Color(0, 0, 255, 0.6f));
}

struct PanelShown {
    int frame = 0;
    GL_Color line{255, 200, 0, 1.0f};
    float shift = 0.0f;
    bool clipped = false;
};

std::vector<uint8_t> DrawPanelFrame(const PanelShown& shown, const std::function<void()>& panel,
                                    const std::function<std::vector<uint8_t>()>& read)
{
    BeginFrame(nullptr, false);
    DrawMovingGround(shown.frame);
    if (shown.clipped)
        PushScissor(0, 0, 600, 400, true);
    PushMatrix();
    Translate(shown.shift, shown.shift / 2, 0);
    panel();
    PopMatrix();
    if (shown.clipped)
        PopScissor();
    // Whatever the frame draws after the panel blends as before it.
    DrawRect(600, 450, 200, 100, GL_Color(255, 255, 255, 0.5f));
    EndFrameScissor();
    return read();
}

}  // namespace

TEST_F(LayerCacheGlTest, KeptPanelLooksAsWhenDrawnAfreshOverAMovingGroundAndIsPaintedAgainOnlyOnAChange)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    for (bool gl2 : {true, false}) {
        ASSERT_TRUE(UsePath(gl2));
        SetScreen(kWidth, kHeight, kWidth, kHeight);
        int renderH = kHeight;
        LayerCache cache;
        PanelShown shown;
        auto frame = [&](const std::string& what) {
            auto read = [&] { return ReadFrame(kWidth, renderH); };
            auto fresh = [&] { DrawTestPanel(shown.line); };
            const std::string look = std::to_string(shown.line.r) + " " + std::to_string(shown.shift);
            const auto expected = DrawPanelFrame(shown, fresh, read);
            const auto cached = DrawPanelFrame(
                shown, [&] { cache.DrawPanel(look, Rect2D(300, 190, 520, 360), fresh); }, read);
            // Kept at 8 bits a channel, a pixel where part-transparent layers lie over one
            // another with nothing opaque under them may round one step otherwise.
            size_t differing = 0;
            for (size_t p = 0; p < expected.size(); ++p)
                differing += std::abs(expected[p] - cached[p]) > 1;
            EXPECT_EQ(differing, 0u) << (gl2 ? "OpenGL 2.0, " : "OpenGL 1, ") << what;
        };
        struct Step {
            const char* what;
            std::function<void()> change;
            int painted;
        };
        const std::vector<Step> steps = {
            {"the first frame", [] {}, 1},
            {"the ground moved under the panel", [&] { shown.frame = 1; }, 1},
            {"the ground moved again", [&] { shown.frame = 2; }, 1},
            {"the panel shows another colour", [&] { shown.line = GL_Color(0, 255, 120, 1.0f); }, 2},
            {"the panel moved with the matrix", [&] { shown.shift = 24.0f; }, 3},
            {"a clip cuts the panel", [&] { shown.clipped = true; }, 4},
            {"the clip is gone", [&] { shown.clipped = false; }, 5},
            {"the window is lower (a scaled virtual screen)",
             [&] {
                 renderH = 600;
                 SetScreen(kWidth, renderH, kWidth, renderH);
             },
             6},
            {"nothing changed", [&] { shown.frame = 3; }, 6},
        };
        for (const Step& step : steps) {
            step.change();
            frame(step.what);
            EXPECT_EQ(cache.GetPaintCount(), step.painted) << (gl2 ? "OpenGL 2.0, " : "OpenGL 1, ") << step.what;
        }

        // A recorded frame keeps the panel's own calls, as a screen test reads them.
        DrawRecorder recorder;
        {
            ScopedDrawRecording recording(recorder);
            cache.DrawPanel("0 24.000000", Rect2D(300, 190, 520, 360), [] { DrawTestPanel(COLOR_WHITE); });
        }
        EXPECT_EQ(recorder.Size(), 6u);
        EXPECT_EQ(cache.GetPaintCount(), 6);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        SetScreen(kWidth, kHeight, kWidth, kHeight);
        ReleaseShaderProgram();
    }
}
