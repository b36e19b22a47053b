// The campaign's world map on the sample content, recorded without a window: the islands over the
// water, hovering and entering one, the touch preview of an island, the intro's slide and water
// strip, and the map left under the unlock notice.
#include "CampaignScreenFixture.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

TEST_F(CampaignScreenTest, TheWorldMapShowsTheIslandsOverTheWaterAndTheTopBar)
{
    Record();
    EXPECT_TRUE(DrewImage("strategy/waterbg.png"));
    for (int i = 0; i < GameMap::kIslandCount; ++i)
        EXPECT_TRUE(DrewImage("strategy/island1x_" + std::to_string(i) + ".png")) << i;
    // Only island 0 is open to a new profile: the others carry the locked label.
    EXPECT_TRUE(Drew(GetText("Island_Unavailable_Text")));
    EXPECT_TRUE(DrewImage("ui/options.png"));
    EXPECT_TRUE(DrewImage("ui/strategy/people.png"));
    EXPECT_FALSE(DrewImage("strategy/island0.png")) << "no island view yet";

    SetGamepadInputMode();
    Record();
    EXPECT_FALSE(DrewImage("ui/options.png")) << "the options button is not drawn in gamepad mode";
}

TEST_F(CampaignScreenTest, HoveringAnIslandHighlightsItAndAClickEntersOnlyAnOpenOne)
{
    Record();
    Move(Centre(map->GetIslandScreenRect(1)));
    EXPECT_EQ(map->hoveredIsland, 1);
    Record();
    EXPECT_TRUE(DrewImage("strategy/island1x_1_out.png"));
    EXPECT_TRUE(Drew(GetText("Island_Locked_Text"))) << "a locked island's panel says so";
    game->MouseButton(1, 1);
    EXPECT_TRUE(map->worldView) << "a locked island is not entered";

    EnterFirstIsland();
    EXPECT_EQ(map->island, 0);
    EXPECT_EQ(map->cameraMode, 2);
    EXPECT_TRUE(DrewImage("strategy/island0.png"));
    EXPECT_TRUE(DrewImage("islands/island_0_0.png"));
    // Each region with a mission carries its name.
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    EXPECT_TRUE(Drew(region->GetName()));
}

// In the touch preview of an island the island itself is the Select button: it lights under the
// finger and lands on the release over it of a press that began there. A finger that slides off
// before it lifts lands nowhere and the preview stays; a press beside the island and its panel ends
// the preview, so its release over the island does nothing.
TEST_F(CampaignScreenTest, ThePreviewedIslandLandsOnTheReleaseOfAPressThatBeganOverIt)
{
    SetTouchInputMode();
    struct Case {
        const char* what;
        bool pressOver;
        bool releaseOver;
        bool lands;
        bool previewStays;
    };
    const Case cases[] = {
        {"pressed over it, let go beside it", true, false, false, true},
        {"pressed beside it, let go over it", false, true, false, false},
        {"pressed and let go over it", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 40 && map->cameraTimer.IsRunning(); ++i)
            Frames(1);
        if (!map->islandPreview) {
            // The first tap on the island previews it; the camera flies to it.
            Click(Centre(map->GetIslandScreenRect(0)));
            ASSERT_TRUE(map->islandPreview);
            for (int i = 0; i < 40 && map->cameraTimer.IsRunning(); ++i)
                Frames(1);
        }
        ASSERT_TRUE(map->worldView);
        const Rect2D island = map->GetPreviewIslandRect();
        ASSERT_GT(island.w, 0);
        const Point over = Centre(island);
        // Beside the island and its panel: the screen's lower left corner.
        const Point beside(5, ScreenSizeY() - 5);
        ASSERT_FALSE(island.Contains(beside.x, beside.y));
        g_FingersDown = 1;
        Move(c.pressOver ? over : beside);
        EXPECT_EQ(map->selectButton.IsHovered(), c.pressOver);
        Record();
        EXPECT_EQ(DrewImage("strategy/island1x_0_out.png"), c.pressOver) << "the island lights under the finger";
        game->MouseButton(1, 1);
        EXPECT_TRUE(map->worldView) << "the press lands nowhere";
        Move(c.releaseOver ? over : beside);
        g_FingersDown = 0;
        game->MouseButton(2, 1);
        EXPECT_EQ(!map->worldView, c.lands);
        EXPECT_EQ(map->islandPreview, c.previewStays);
    }
    EXPECT_EQ(map->island, 0);
    SetMouseInputMode();
}

TEST_F(CampaignScreenTest, TheIntroSlideIgnoresThePointerAndTheOptionsButtonAsksForTheMenu)
{
    // Frames of 1/16 s: the slide takes 0.75 s (12 frames), drawn or not, then the fade as long.
    g_fFrameDelta = 1.0f;
    map->StartIntro();
    Record();
    EXPECT_TRUE(DrewImage("strategy/hangar_fake.png"));
    Move(Centre(map->GetIslandScreenRect(0)));
    EXPECT_EQ(map->hoveredIsland, -1) << "the pointer waits for the map";
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(DrewImage("strategy/hangar_fake.png")) << "the slide lasts 0.75 s";
    Frames(1);
    Record();
    EXPECT_FALSE(DrewImage("strategy/hangar_fake.png"));
    EXPECT_TRUE(map->introFade.IsRunning());
    Frames(11);
    EXPECT_TRUE(map->introFade.IsRunning());
    Frames(1);
    EXPECT_FALSE(map->introFade.IsRunning()) << "the fade ends 0.75 s after the slide";

    const Point options = Centre(map->optionsButton.hitRect);
    Click(options);
    EXPECT_TRUE(map->menuRequest);
    EXPECT_TRUE(map->worldView) << "the click goes no further";
}

TEST_F(CampaignScreenTest, TheIntroWaterStripSpansTheScreenAtEveryWidth)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    for (const int width : {1280, 1600, 1024}) {
        g_RenderWidth = width;
        g_RenderAspect = static_cast<float>(width) / 720.0f;
        map->StartIntro();
        Record();
        const DrawCall* strip = rec.Find("strategy/waterbg_transition.png");
        ASSERT_NE(strip, nullptr) << width;
        EXPECT_NEAR(strip->ex - strip->sx, static_cast<float>(ScreenSizeX()), 1.0f) << width;
        EXPECT_NEAR(strip->ey - strip->sy, 150.0f, 1.0f) << width;
        EXPECT_NEAR(strip->sx, 0.0f, 1.0f) << width;
    }
}

TEST_F(CampaignScreenTest, UnderTheUnlockNoticeTheWorldMapKeepsNoRegionOfTheIslandLeft)
{
    // Each island is left with the pointer resting on one of its regions; the new profile has seen
    // no island past the first, so each leaving announces the next one. Once the final island is
    // open (the second leaving) the map shows a hovered region's window in the world view too.
    // The notice is the program's one window: the next test finds it as this one did.
    const UnlockWindow before = GetUnlockWindow();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        Type("island " + std::to_string(n));
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            Record();
            if (map->squad.office.IsOpen())
                map->squad.office.Close();
        }
        ASSERT_FALSE(map->worldView);
        map->turn = 5;
        map->squad.reward.claimed = true;
        IncidentRegion* hovered = nullptr;
        for (size_t r = 0; r < map->regions.size() && !hovered; ++r) {
            Move(Centre(map->GetRegionScreenRect(map->regions[r].get())));
            Frames(1);
            Record();
            if (Drew(map->regions[r]->GetName()))
                hovered = map->regions[r].get();
        }
        ASSERT_TRUE(hovered) << "no region showed its window under the pointer";
        map->squad.leaveRequested = true;
        // The camera flies out as the screen is drawn.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            Record();
        }
        ASSERT_TRUE(map->worldView);
        ASSERT_TRUE(GetUnlockWindow().open);
        ASSERT_EQ(GetUnlockWindow().islandIndex, n + 1);
        // The pointer moves while the notice holds it.
        Move(Point(ScreenSizeX() - 5, ScreenSizeY() - 5));
        Frames(1);
        Record();
        EXPECT_TRUE(Drew(GetText("Island_UnlockedTitle")));
        EXPECT_FALSE(Drew(hovered->GetName())) << "the left island's region still shows its window";
        for (const LayoutFault& f : rec.LayoutFaults())
            EXPECT_NE(f.what, "empty frame") << f.detail;
        GetUnlockWindow().Close();
        Frames(2);
    }
    GetUnlockWindow() = before;
}

// The new run's island tip leaves the radio's line in view: it waits for the line to end, at the
// smallest windows and the common one, with Large text off and on. Shown with the line, under the
// second island on a 1024 wide window, it stood over the line's end for as long as the line showed.
TEST_F(CampaignScreenTest, TheNewRunsIslandTipLeavesTheRadiosLineInView)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->unlocked_island = 1;
    const std::vector<std::string> seen = {"Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final",
                                           "Tutorial_PowerGrid", "Tutorial_Money"};
    std::string found;
    const struct {
        int w, h;
    } sizes[] = {{1024, 720}, {1024, 768}, {1280, 720}};
    for (const auto& size : sizes) {
        g_WindowWidth = g_RenderWidth = size.w;
        g_WindowHeight = g_RenderHeight = size.h;
        g_WindowAspect = g_RenderAspect = static_cast<float>(size.w) / static_cast<float>(size.h);
        for (int large = 0; large <= 1; ++large) {
            SetSetting("large_font", large);
            const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + (large ? ", Large text" : "");
            // The tip not seen yet, and the run arriving as a new one does: its first pilot's line
            // is queued only once the map has slid in, after the first frames.
            map->tips.clear();
            profile->tutorials = seen;
            map->radio.Reset();
            map->gameStartVoiceDone = false;
            bool spoke = false, tipShown = false;
            for (int i = 0; i < 600 && !tipShown; ++i) {
                Frames(1);
                Record();
                const Rect2D line = map->radio.shownRect;
                spoke = spoke || line.w > 0;
                if (map->tips.empty() || !map->tips.front().opened)
                    continue;
                tipShown = true;
                const Rect2D r = map->tips.front().rect;
                const Rect2D frame(r.x - 7, r.y - 7, r.w + 14, r.h + 14);
                if (line.w > 0 && frame.x < line.x + line.w && line.x < frame.x + frame.w && frame.y < line.y + line.h &&
                    line.y < frame.y + frame.h)
                    found += where + ": the tip " + std::to_string(frame.x) + "," + std::to_string(frame.y) + " " +
                             std::to_string(frame.w) + "x" + std::to_string(frame.h) + " over the radio's line " +
                             std::to_string(line.x) + "," + std::to_string(line.y) + " " + std::to_string(line.w) +
                             "x" + std::to_string(line.h) + "\n";
            }
            EXPECT_TRUE(spoke) << where << ": the radio said no line";
            EXPECT_TRUE(tipShown) << where << ": the island tip never showed";
        }
    }
    SetSetting("large_font", 0);
    // With the pilots' lines hidden the first line stays queued, unread: the tip still shows.
    SetSetting("hidebarks", 1);
    map->tips.clear();
    profile->tutorials = seen;
    map->radio.Reset();
    map->gameStartVoiceDone = false;
    bool shownUnheard = false;
    for (int i = 0; i < 600 && !shownUnheard; ++i) {
        Frames(1);
        shownUnheard = !map->tips.empty() && map->tips.front().opened;
    }
    SetSetting("hidebarks", 0);
    EXPECT_TRUE(shownUnheard) << "the island tip never showed with the pilots' lines hidden";
    EXPECT_TRUE(found.empty()) << found;
}

// A new run on a profile that has opened the second island asks the player to pick one: the tip's
// box and its arrow stand on the screen, the arrow points at the second island (its far end, 45
// units further on, lies on the island's picture), at every window size, and the tip follows the
// island when the window is resized under it.
TEST_F(CampaignScreenTest, TheNewRunsIslandTipPointsAtTheSecondIslandAtEverySize)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->unlocked_island = 1;
    profile->tutorials = {"Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final", "Tutorial_PowerGrid",
                          "Tutorial_Money"};
    const struct {
        int w, h;
    } sizes[] = {{1024, 720}, {1280, 720}, {1280, 800}, {1366, 768}, {1920, 1080}, {2560, 1440}, {1024, 720}};
    for (const auto& size : sizes) {
        g_WindowWidth = g_RenderWidth = size.w;
        g_WindowHeight = g_RenderHeight = size.h;
        g_WindowAspect = g_RenderAspect = static_cast<float>(size.w) / static_cast<float>(size.h);
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        for (int i = 0; i < 40 && (map->tips.empty() || !map->tips.front().opened); ++i)
            Frames(1);
        Frames(1);
        Record();
        ASSERT_EQ(map->tips.size(), 1u);
        const TipWindow& tip = map->tips.front();
        ASSERT_EQ(tip.GetText(), "Tutorial_IslandNewGame");
        const Rect2D box = tip.rect;
        EXPECT_GE(box.x - 7, 0);
        EXPECT_GE(box.y - 7, 0);
        EXPECT_LE(box.x + box.w + 7, ScreenSizeX());
        EXPECT_LE(box.y + box.h + 7, ScreenSizeY());
        const DrawCall* arrow = rec.Find("ui/tip_arrow.png");
        if (!arrow)
            arrow = rec.Find("ui/tip_arrow_vertical.png");
        ASSERT_NE(arrow, nullptr);
        EXPECT_GE(arrow->sx, 0.0f);
        EXPECT_GE(arrow->sy, 0.0f);
        EXPECT_LE(arrow->ex, static_cast<float>(ScreenSizeX()));
        EXPECT_LE(arrow->ey, static_cast<float>(ScreenSizeY()));
        // The arrow points away from its box: its far end, carried on by the gap between an anchor
        // and its box, is the point it shows.
        const float midX = (arrow->sx + arrow->ex) / 2, midY = (arrow->sy + arrow->ey) / 2;
        float x = midX, y = midY;
        if (arrow->ex <= static_cast<float>(box.x))
            x = arrow->sx - 45.0f;
        else if (arrow->sx >= static_cast<float>(box.x + box.w))
            x = arrow->ex + 45.0f;
        else if (arrow->ey <= static_cast<float>(box.y))
            y = arrow->sy - 45.0f;
        else
            ADD_FAILURE() << "the arrow stands on the box";
        const Rect2D island = map->GetIslandScreenRect(1);
        EXPECT_TRUE(island.Contains(static_cast<int>(x), static_cast<int>(y)))
            << "the arrow points at " << x << " " << y << ", the second island stands at " << island.x << " "
            << island.y << " " << island.w << " x " << island.h;
    }
}
