// The game's screens drawn over each other: a screen that covers the whole window (the title over
// the backdrop, the hangar over the title, a list over the hangar, the campaign map over the
// backdrop) leaves what lies under it undrawn, and what shows is drawn call for call as when
// everything was drawn.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/game/campaign/GameScreensFixture.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/ui/ScreenStack.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/hangar/Hangar.h"
#include "game/menus/MainMenu.h"
#include "support/LogCapture.h"

namespace {

std::string Describe(const DrawCall& c)
{
    char text[200];
    std::snprintf(text, sizeof text, "kind %d \"%s\" (%.1f, %.1f)-(%.1f, %.1f) colour (%.3f, %.3f, %.3f, %.3f)", c.kind,
                  c.image.c_str(), static_cast<double>(c.sx), static_cast<double>(c.sy), static_cast<double>(c.ex),
                  static_cast<double>(c.ey), static_cast<double>(c.colour.r), static_cast<double>(c.colour.g),
                  static_cast<double>(c.colour.b), static_cast<double>(c.colour.a));
    return text;
}

bool Same(const DrawCall& a, const DrawCall& b)
{
    return a.kind == b.kind && a.image == b.image && a.frame == b.frame && a.sx == b.sx && a.sy == b.sy &&
           a.ex == b.ex && a.ey == b.ey && a.colour.r == b.colour.r && a.colour.g == b.colour.g &&
           a.colour.b == b.colour.b && a.colour.a == b.colour.a;
}

// A call that lays opaque colour over the whole window.
bool CoversWindow(const DrawCall& c)
{
    const float w = static_cast<float>(ScreenSizeX()), h = static_cast<float>(ScreenSizeY());
    return (c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_IMAGE) && c.colour.a >= 1.0f && std::min(c.sx, c.ex) <= 0.0f &&
           std::min(c.sy, c.ey) <= 0.0f && std::max(c.sx, c.ex) >= w && std::max(c.sy, c.ey) >= h;
}

class CoveredScreensTest : public screen_test::GameScreensFixture {
protected:
    CoveredScreensTest() : GameScreensFixture("Covered") {}
    void TearDown() override
    {
        SetCoveredScreensDrawn(false);
        GameScreensFixture::TearDown();
    }

    // A frame of the game, its update and its drawing (into a recording: nothing reaches GL).
    void DrawnFrames(int n)
    {
        test_support::LogCapture logged;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            game->Render();
        }
        logged.Take();
    }

    // The same frame drawn twice while no time passes: as the program draws it, and with the
    // covered screens drawn too (the picture as it was before screens were left out).
    void DrawBoth()
    {
        drawn.Clear();
        reference.Clear();
        const float delta = g_fFrameDelta;
        g_fFrameDelta = 0.0f;
        test_support::LogCapture logged;
        {
            ScopedDrawRecording recording(drawn);
            game->Render();
        }
        SetCoveredScreensDrawn(true);
        {
            ScopedDrawRecording recording(reference);
            game->Render();
        }
        SetCoveredScreensDrawn(false);
        logged.Take();
        g_fFrameDelta = delta;
    }

    // What shows is the reference's last calls, call for call; what was left out lies under an
    // opaque fill of the whole window, the first call that shows.
    void ExpectCoveredLeftOut(const std::string& screen)
    {
        ASSERT_LT(drawn.Size(), reference.Size()) << screen << ": nothing was left out";
        ASSERT_GT(drawn.Size(), 0u) << screen;
        const size_t skipped = reference.Size() - drawn.Size();
        for (size_t i = 0; i < drawn.Size(); ++i)
            ASSERT_TRUE(Same(drawn.calls[i], reference.calls[skipped + i]))
                << screen << ", call " << i << ": " << Describe(drawn.calls[i]) << " against "
                << Describe(reference.calls[skipped + i]);
        EXPECT_TRUE(CoversWindow(drawn.calls.front())) << screen << ": " << Describe(drawn.calls.front());
    }

    DrawRecorder drawn;
    DrawRecorder reference;
};

}  // namespace

TEST_F(CoveredScreensTest, TheTitleTheHangarAndItsListsHideWhatLiesUnderThem)
{
    game = std::make_unique<Game>();
    game->Initialize();
    DrawnFrames(60);
    MainMenu& menu = game->mainMenu;
    ASSERT_TRUE(menu.CoversWindow());
    DrawBoth();
    // The backdrop under the title: one opaque fill less.
    ExpectCoveredLeftOut("title");
    EXPECT_EQ(reference.Size(), drawn.Size() + 1) << "the backdrop alone lies under the title";

    // A new run's hangar, as the title's New opens it (the opening cinematic skipped).
    menu.introTimer.time = menu.introTimer.duration;
    menu.highlighted = MainMenu::BUTTON_NEW;
    menu.OnButton();
    for (int i = 0; i < 400 && !menu.hangar.IsOpen(); ++i) {
        DrawnFrames(1);
        if (i % 20 == 19)
            game->KeyDown(1, SDLK_ESCAPE);
    }
    ASSERT_TRUE(menu.hangar.IsOpen());
    Hangar& hangar = menu.hangar;

    // While the hangar fades in, the title shows through it: only the backdrop is left out.
    hangar.openTimer.time = hangar.openTimer.duration * 0.3f;
    ASSERT_FALSE(hangar.CoversWindow());
    DrawBoth();
    ExpectCoveredLeftOut("hangar fading in");
    EXPECT_EQ(reference.Size(), drawn.Size() + 1) << "the backdrop alone lies under the title";
    EXPECT_EQ(drawn.Count("main_menus/title_large.png"), 1);
    EXPECT_EQ(drawn.Count("strategy/hangar_main.png"), 1);

    DrawnFrames(4);
    ASSERT_TRUE(hangar.CoversWindow());
    DrawBoth();
    ExpectCoveredLeftOut("hangar");
    EXPECT_EQ(reference.Count("main_menus/title_large.png"), 1);
    EXPECT_EQ(reference.Count("main_menus/bg3.png"), 1);
    EXPECT_EQ(drawn.Count("main_menus/title_large.png"), 0);
    EXPECT_EQ(drawn.Count("main_menus/bg3.png"), 0);
    EXPECT_EQ(drawn.Count("strategy/hangar_main.png"), 1);

    // The squad list blacks out the hangar.
    hangar.squadList.Open();
    DrawnFrames(5);
    DrawBoth();
    ExpectCoveredLeftOut("squad list");
    EXPECT_EQ(reference.Count("strategy/hangar_main.png"), 1);
    EXPECT_EQ(drawn.Count("strategy/hangar_main.png"), 0);
    hangar.squadList.Close();
    DrawnFrames(2);
}

TEST_F(CoveredScreensTest, TheCampaignMapHidesTheBackdropOnceItHasSlidIn)
{
    game = std::make_unique<Game>();
    StartNewRun();
    ASSERT_NE(game->map, nullptr);
    DrawnFrames(10);
    ASSERT_TRUE(game->map->CoversWindow());
    DrawBoth();
    ExpectCoveredLeftOut("world map");
    EXPECT_EQ(reference.Size(), drawn.Size() + 1) << "the backdrop alone lies under the map";
}
