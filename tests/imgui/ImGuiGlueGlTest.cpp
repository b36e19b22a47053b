// The debug UI and the console overlay in a real window: what they put on screen, read back.
#include <gtest/gtest.h>

#include <imgui.h>

#include "Utilities/GlTestWindow.h"
#include "engine/core/Console.h"
#include "imgui/ImGuiGlue.h"

using gltest::Describe;
using gltest::Near;
using gltest::Rgba;

namespace {

class DebugUiGlTest : public gltest::GlWindowTest {
protected:
    // The order matters: the font texture belongs to the GL context, so the UI goes down first,
    // before the base fixture's own teardown. In the draw-list test the loop has already called
    // Shutdown, so here it runs a second time on a closed UI. The console is reset so that its
    // lines and height don't reach the next test.
    void TearDown() override
    {
        ImGuiGlue::Shutdown();
        Console::Reset();
        gltest::GlWindowTest::TearDown();
    }

    // One UI frame: a red square, half of it clipped away, and a window with text.
    void DrawUiFrame()
    {
        BeginFrame(nullptr, false);
        ImGuiGlue::FrameInput in;
        in.frameDelta = 1.0f;
        in.displayWidth = static_cast<float>(kWidth);
        in.displayHeight = static_cast<float>(kHeight);
        ImGuiGlue::ApplyFrameInput(in);
        ImGui::NewFrame();
        ImDrawList* background = ImGui::GetBackgroundDrawList();
        // The clip rectangle covers x from 100 to 150 while the square runs to 200, so the pixel
        // at (125, 150) must be red and the one at (175, 150) must stay black.
        background->PushClipRect(ImVec2(100, 100), ImVec2(150, 200));
        background->AddRectFilled(ImVec2(100, 100), ImVec2(200, 200), IM_COL32(255, 0, 0, 255));
        background->PopClipRect();
        // The window spans (400, 100) to (700, 300), which puts the pixel at (690, 280) near its
        // lower right corner, far from the text line.
        ImGui::SetNextWindowPos(ImVec2(400, 100));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Developer");
        ImGui::Text("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
        ImGui::End();
        ImGui::Render();
        // GetDrawData is only filled by ImGui::Render, so the lists must be drawn after it and
        // before the next frame begins.
        ImGuiGlue::RenderDrawLists(ImGui::GetDrawData());
        EndFrameScissor();
    }

    // Pixels in the rectangle that differ from the colour.
    int CountDifferent(int x0, int y0, int x1, int y1, const Rgba& colour)
    {
        std::vector<uint8_t> frame = ReadFrame();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The frame holds four bytes per pixel, row after row: pixel (2, 1) starts at byte
                // (kWidth + 2) * 4. Alpha is not compared.
                const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
                // The three channel tests are joined to one bool, so a pixel adds at most 1
                // however many channels are off by more than 8.
                n += (std::abs(p[0] - colour.r) > 8 || std::abs(p[1] - colour.g) > 8 || std::abs(p[2] - colour.b) > 8);
            }
        return n;
    }
};

TEST_F(DebugUiGlTest, DrawsItsListsClippedOnBothRenderPaths)
{
    for (bool openGL2 : {true, false}) {
        ASSERT_TRUE(UsePath(openGL2));
        // Each path gets its own device objects, and Shutdown at the end of the pass drops them,
        // so the second pass can't draw with the first one's font texture.
        ImGuiGlue::CreateDeviceObjects();
        ASSERT_NE(ImGuiGlue::GetFontTexture(), 0u);
        DrawUiFrame();
        const char* path = openGL2 ? "OpenGL 2" : "OpenGL 1";
        Rgba inside = Pixel(125, 150);
        EXPECT_TRUE(Near(inside, 255, 0, 0, 4)) << path << ": square " << Describe(inside);
        Rgba clipped = Pixel(175, 150);
        EXPECT_TRUE(Near(clipped, 0, 0, 0, 4)) << path << ": clipped half " << Describe(clipped);
        Rgba outside = Pixel(50, 50);
        EXPECT_TRUE(Near(outside, 0, 0, 0, 4)) << path << ": background " << Describe(outside);
        // The window's title bar, background and glyphs from the font texture.
        Rgba windowBody = Pixel(690, 280);
        EXPECT_FALSE(Near(windowBody, 0, 0, 0, 4)) << path << ": window body " << Describe(windowBody);
        // The strip is 285 by 20 pixels and is compared with the window's body colour, so only
        // something drawn over the body, such as glyphs, counts.
        EXPECT_GT(CountDifferent(405, 125, 690, 145, windowBody), 50) << path << ": no text drawn";
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << path;
        ImGuiGlue::Shutdown();
    }
}

TEST_F(DebugUiGlTest, EmptyDrawDataChangesNoState)
{
    ASSERT_TRUE(UsePath(false));
    ImGuiGlue::CreateDeviceObjects();
    // Drawing a UI usually turns culling off and blending on and binds a texture. Starting from
    // the opposite makes any state set for an empty list show up below.
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    ImDrawData empty;
    ImGuiGlue::RenderDrawLists(&empty);
    ImGuiGlue::RenderDrawLists(nullptr);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The start value of -1 tells a query that wrote nothing from a real answer of 0.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugUiGlTest, ConsoleOverlayDarkensTheTopOfTheScreenAndFollowsItsHeight)
{
    for (bool openGL2 : {true, false}) {
        ASSERT_TRUE(UsePath(openGL2));
        const char* path = openGL2 ? "OpenGL 2" : "OpenGL 1";
        Console::Reset();
        Console::Toggle();
        for (int i = 0; i < 3; ++i)
            Console::AddLine("line", CONSOLE_YELLOW);
        // The first frame draws the background at the height the last frame ended with (55).
        for (int frame = 0; frame < 2; ++frame) {
            BeginFrame(nullptr, false);
            // The white ground makes the overlay measurable: 255 drops to about 13 beneath it and
            // stays 255 below it.
            DrawRect(0, 0, kWidth, kHeight, GL_Color(255, 255, 255, 1));
            Console::Render();
            EndFrameScissor();
        }
        int height = Console::GetHeight();
        // With three lines this is 165, so the samples further down lie at y = 150, just inside
        // the overlay, and y = 180, just below it.
        EXPECT_EQ(height, 45 + 60 + 3 * 20) << path;
        Rgba top = Pixel(1200, 5);
        EXPECT_TRUE(Near(top, 13, 13, 13, 4)) << path << ": overlay " << Describe(top);
        Rgba lower = Pixel(1200, height - 15);
        EXPECT_TRUE(Near(lower, 13, 13, 13, 4)) << path << ": overlay bottom " << Describe(lower);
        Rgba below = Pixel(1200, height + 15);
        EXPECT_TRUE(Near(below, 255, 255, 255, 4)) << path << ": below " << Describe(below);
    }
}

}  // namespace
