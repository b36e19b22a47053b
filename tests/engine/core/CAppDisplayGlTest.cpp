// Window and display handling on a real window: the application's start-up places the window,
// and resizes, stretched mode, fullscreen and the window reset keep window, render size and
// settings in step.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <cstdlib>
#include <string>

#include "Utilities/CSurface.h"
#include "engine/core/CApp.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {
SDL_Window* TheWindow() { return SDL_GL_GetCurrentWindow(); }

void ExpectSizes(int windowW, int windowH, int renderW, int renderH, const char* when)
{
    EXPECT_EQ(g_WindowWidth, windowW) << when;
    EXPECT_EQ(g_WindowHeight, windowH) << when;
    EXPECT_EQ(g_RenderWidth, renderW) << when;
    EXPECT_EQ(g_RenderHeight, renderH) << when;
}

// Draws one frame the way the application does and reads the window's middle pixel back.
bool FrameShows(CApp& app, const GL_Color& colour, int x, int y)
{
    BeginFrame(g_pCurrentRenderTarget, app.IsStretchedMode());
    DrawRect(0, 0, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), colour);
    EndFrameScissor();
    PresentRenderTarget(g_pCurrentRenderTarget, app.IsStretchedMode());
    ReleaseShaderProgram();
    glFinish();
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, g_WindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    SDL_GL_SwapWindow(TheWindow());
    return std::abs(p[0] - colour.r) <= 2 && std::abs(p[1] - colour.g) <= 2 && std::abs(p[2] - colour.b) <= 2;
}

// What a user's resize does: the window takes the size, then the resize event arrives.
void UserResize(CApp& app, int w, int h)
{
    SDL_SetWindowSize(TheWindow(), w, h);
    app.OnWindowResize(w, h);
}
}  // namespace

TEST(CAppDisplayGlTest, WindowRenderSizeAndSettingsStayInStep)
{
    ResetSettings();
    // A saved place far off the display: start-up centres the window and stores the new place.
    SetSetting("windowpos_x", 5000);
    SetSetting("windowpos_y", 4000);
    auto app = std::make_unique<CApp>();
    test_support::LogCapture logged;
    ASSERT_TRUE(app->OnInit()) << logged.Take();
    logged.Take();
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);

    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(GetSetting("windowpos_x", -1), display.x + (display.w - 1280) / 2);
    EXPECT_EQ(GetSetting("windowpos_y", -1), display.y + (display.h - 720) / 2);
    EXPECT_GE(app->GetFrameCap(), 30);
    EXPECT_LE(app->GetFrameCap(), 144);

    // Framebuffers exist under Mesa, so start-up made the canvas at the render size.
    ASSERT_EQ(GetSetting("fbo_support", 0), 1);
    ASSERT_NE(g_pCurrentRenderTarget, nullptr);
    EXPECT_EQ(g_pCurrentRenderTarget->width, 1280);
    EXPECT_TRUE(FrameShows(*app, GL_Color(200, 0, 0, 1), 640, 360));

    // Too small windows are raised to 1024 x 720, one side at a time.
    logged.Take();
    UserResize(*app, 800, 600);
    EXPECT_EQ(logged.Take(), "OnWindowResize 800, 600\n");
    ExpectSizes(1024, 720, 1024, 720, "after 800 x 600");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 720);
    UserResize(*app, 1200, 600);
    ExpectSizes(1200, 720, 1200, 720, "after 1200 x 600");

    // Stretched mode: the canvas keeps at least 1280 x 720 units with the window's aspect.
    SetSetting("stretched", 1);
    app->ApplyDisplaySettings();
    EXPECT_TRUE(app->IsStretchedMode());
    UserResize(*app, 1920, 1080);
    ExpectSizes(1920, 1080, 1280, 720, "stretched 1920 x 1080");
    EXPECT_EQ(app->ToDesignCoords(1920, 1080), Point(1280, 720));
    UserResize(*app, 2560, 1080);
    ExpectSizes(2560, 1080, 1706, 720, "stretched 2560 x 1080");
    EXPECT_TRUE(FrameShows(*app, GL_Color(0, 200, 0, 1), 2000, 1000)) << "the canvas covers the whole window";
    ASSERT_NE(g_pCurrentRenderTarget, nullptr);
    EXPECT_EQ(g_pCurrentRenderTarget->width, 1706);
    EXPECT_EQ(g_pCurrentRenderTarget->height, 720);
    SetSetting("stretched", 0);
    app->ApplyDisplaySettings();
    EXPECT_FALSE(app->IsStretchedMode());
    ExpectSizes(2560, 1080, 2560, 1080, "stretched off");

    // A moved ordinary window remembers its place (one it lies on the display at whole).
    UserResize(*app, 1280, 720);
    SDL_SetWindowPosition(window, display.x, display.y + 50);
    app->OnWindowMoved();
    EXPECT_EQ(GetSetting("windowpos_x", -1), display.x);
    EXPECT_EQ(GetSetting("windowpos_y", -1), display.y + 50);

    // Fullscreen is borderless, covers the display and is one line taller; leaving it restores
    // the ordinary window's size.
    SetSetting("fullscreen", 1);
    logged.Take();
    app->ApplyDisplaySettings();
    EXPECT_NE(logged.Take().find("\n\nToggling Fullscreen!\n"), std::string::npos);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    ExpectSizes(display.w, display.h + 1, display.w, display.h + 1, "fullscreen");
    EXPECT_EQ(GetSetting("fullscreen_id", -1), 0);
    EXPECT_TRUE(FrameShows(*app, GL_Color(0, 0, 200, 1), display.w / 2, display.h / 2)) << "drawing goes on in fullscreen";
    // Resized from outside while fullscreen (the window manager, a new display mode): the picture
    // follows the real size, neither cropped nor held to the ordinary window's least size, and the
    // ordinary window's remembered size stays.
    UserResize(*app, 900, 500);
    EXPECT_EQ(g_WindowWidth, 900);
    EXPECT_EQ(g_WindowHeight, 500);
    // The canvas scale of so small a window rounds the render size down by a pixel.
    EXPECT_NEAR(g_RenderWidth, 900, 1);
    EXPECT_NEAR(g_RenderHeight, 500, 1);
    EXPECT_TRUE(FrameShows(*app, GL_Color(200, 0, 200, 1), 890, 490)) << "the whole window is drawn";
    UserResize(*app, display.w, display.h + 1);
    ExpectSizes(display.w, display.h + 1, display.w, display.h + 1, "fullscreen size again");
    app->OnWindowMoved();  // a fullscreen window only records its display
    EXPECT_EQ(GetSetting("max_id", -1), 0);
    EXPECT_EQ(GetSetting("windowpos_x", -1), display.x);
    app->ApplyDisplaySettings();  // nothing to toggle any more
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);

    SetSetting("fullscreen", 0);
    app->ApplyDisplaySettings();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    ExpectSizes(1280, 720, 1280, 720, "fullscreen left");
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(x, display.x) << "back at the remembered place";
    EXPECT_EQ(y, display.y + 50);

    // The window reset of game event 35 brings back an ordinary 1280 x 720 window.
    UserResize(*app, 1500, 900);
    app->ResetWindow();
    ExpectSizes(1280, 720, 1280, 720, "window reset");
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    // From fullscreen the reset gives a bordered 1280 x 720 window that the render size follows;
    // the setting still asks for fullscreen, so the next display-settings pass goes back to it.
    SetSetting("fullscreen", 1);
    app->ApplyDisplaySettings();
    ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    ExpectSizes(display.w, display.h + 1, display.w, display.h + 1, "fullscreen again");
    logged.Take();
    app->ResetWindow();
    logged.Take();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    ExpectSizes(1280, 720, 1280, 720, "window reset from fullscreen");
    EXPECT_EQ(GetSetting("fullscreen", 0), 1);
    logged.Take();
    app->ApplyDisplaySettings();
    EXPECT_NE(logged.Take().find("\n\nToggling Fullscreen!\n"), std::string::npos);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    ExpectSizes(display.w, display.h + 1, display.w, display.h + 1, "fullscreen after the reset");
    EXPECT_TRUE(FrameShows(*app, GL_Color(0, 200, 200, 1), display.w / 2, display.h / 2));
    SetSetting("fullscreen", 0);
    app->ApplyDisplaySettings();
}

// A place remembered on a larger screen puts the window mostly off this one although its corner is
// on it: start-up, the window reset and leaving fullscreen each bring it back to the middle of the
// display, and the new place is remembered.
TEST(CAppDisplayGlTest, AWindowMostlyOffTheDisplayComesBackToItsMiddle)
{
    ResetSettings();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    const int cornerX = display.x + display.w - 200;
    const int cornerY = display.y + display.h - 100;
    const int middleX = display.x + (display.w - 1280) / 2;
    const int middleY = display.y + (display.h - 720) / 2;
    SetSetting("windowpos_x", cornerX);
    SetSetting("windowpos_y", cornerY);
    auto app = std::make_unique<CApp>();
    test_support::LogCapture logged;
    ASSERT_TRUE(app->OnInit()) << logged.Take();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    auto expectMiddle = [&](const char* when) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        EXPECT_EQ(x, middleX) << when;
        EXPECT_EQ(y, middleY) << when;
        EXPECT_EQ(GetSetting("windowpos_x", -1), middleX) << when;
        EXPECT_EQ(GetSetting("windowpos_y", -1), middleY) << when;
    };
    expectMiddle("start-up");

    auto moveToTheCorner = [&]() {
        const int kept = GetSetting("windowpos_x", -1);
        SDL_SetWindowPosition(window, cornerX, cornerY);
        app->OnWindowMoved();
        ASSERT_EQ(GetSetting("windowpos_x", -1), kept) << "a place with the window mostly off the screen is remembered";
    };
    moveToTheCorner();
    app->ResetWindow();
    expectMiddle("window reset");
    // The reset centres whatever the place was, as a new window opens.
    SDL_SetWindowPosition(window, display.x, display.y);
    app->OnWindowMoved();
    app->ResetWindow();
    expectMiddle("window reset from a place on the display");

    moveToTheCorner();
    SetSetting("fullscreen", 1);
    app->ApplyDisplaySettings();
    ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    SetSetting("fullscreen", 0);
    app->ApplyDisplaySettings();
    ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
    expectMiddle("fullscreen left");
    logged.Take();
}

// The window opens whole on its display at the size the game draws at: a display smaller than
// 1280 x 720 gets a window of its own size (one of 1024 x 768 opened the window at x = -128, the
// interface cut at both sides, and kept that place for the next start). A remembered place that
// would leave the window partly off the display is not used, nor remembered; the window reset
// keeps the window whole on the display too.
TEST(CAppDisplayGlTest, TheWindowOpensAndStaysWholeOnItsDisplay)
{
    ResetSettings();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_GE(display.w, 1024);
    ASSERT_GE(display.h, 720);
    SetSetting("windowpos_x", display.x - 128);
    SetSetting("windowpos_y", display.y + 24);
    auto app = std::make_unique<CApp>();
    test_support::LogCapture logged;
    ASSERT_TRUE(app->OnInit()) << logged.Take();
    logged.Take();
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    auto expectWhole = [&](const char* when) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_GE(x, display.x) << when;
        EXPECT_GE(y, display.y) << when;
        EXPECT_LE(x + w, display.x + display.w) << when << ": the window is " << w << " wide at " << x;
        EXPECT_LE(y + h, display.y + display.h) << when << ": the window is " << h << " high at " << y;
        EXPECT_EQ(g_WindowWidth, w) << when << ": the game draws for another width";
        EXPECT_EQ(g_WindowHeight, h) << when;
        EXPECT_EQ(GetSetting("windowpos_x", -1), x) << when;
        EXPECT_EQ(GetSetting("windowpos_y", -1), y) << when;
    };
    expectWhole("start-up");
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_SetWindowPosition(window, display.x - 100, y);
    app->OnWindowMoved();
    EXPECT_EQ(GetSetting("windowpos_x", -1), x) << "a place with the window's side off the screen is remembered";
    app->ResetWindow();
    logged.Take();
    expectWhole("window reset");
}

TEST(CAppDisplayGlTest, ScreenSizeChangeRaisesGameEventTenOnceScriptsExist)
{
    ResetSettings();
    ResetGameEvents();
    auto app = std::make_unique<CApp>();
    test_support::LogCapture logged;
    ASSERT_TRUE(app->OnInit()) << logged.Take();
    logged.Take();

    // Before the script environment exists nothing is raised.
    UserResize(*app, 1200, 720);
    UpdateGameEvents();
    EXPECT_FALSE(GameEventFired(10));

    logged.Take();
    g_ActiveLua.Init();
    UserResize(*app, 1100, 720);
    logged.Take();
    UpdateGameEvents();
    EXPECT_TRUE(GameEventFired(10));
    EXPECT_EQ(GetGameEventValue(10), 2147483647);
    g_ActiveLua.Close();
}
