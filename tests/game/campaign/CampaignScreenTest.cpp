// The campaign screen on the sample content, recorded without a window: the world map and its
// islands, the island view with its regions, the mission window with its briefing and board
// preview, the island window and the leave confirmation, the top bar's gamepad focus, and how
// pointer, keys and controller reach each of them.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "support/HeadlessResources.h"
#include "support/RegionNames.h"
#include "../battle/BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaCall.h"
#include "engine/core/CEvent.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/menus/GameMenu.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/SquadControl.h"
#include "game/hangar/PilotNews.h"
#include "game/hud/RepObj.h"
#include "game/board/VoiceEvents.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/UnlockWindow.h"
#include "engine/script/SaveBounds.h"
#include "game/hud/TipWindow.h"
#include "engine/ui/Localization.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "support/LogCapture.h"

namespace {

class CampaignScreenTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Runner", false));
        QuestTracker::Reset();
        test_support::LogCapture logged;
        const bool loaded = PreloadHeadlessResources(nextTexture);
        const std::string log = logged.Take();
        ASSERT_TRUE(loaded) << log;
        rec.texts = true;
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
        map = game->map.get();
        // A new run's map slides in from the hangar; these tests start on the map.
        map->introSlide.Stop();
        map->introSlide.finished = false;
        // The map tutorials would hold the pointer; this run has seen them.
        MarkTutorialSeen("Tutorial_IslandNewGame");
        MarkTutorialSeen("Tutorial_Combat");
        MarkTutorialSeen("Tutorial_Rewards");
        MarkTutorialSeen("Tutorial_Final");
        map->ClearTips();
    }
    void TearDown() override
    {
        if (soundStarted)
            SoundControl::Reset();
        StopDrawRecording();
        ResetInputMode();
        SetSetting("timer_ui", 0);
        GamepadStick[0] = GamepadStick[1] = 0.0f;
        map = nullptr;
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            UpdateGameEvents();
            game->Update();
            ExpectOneWindowAtMost();
        }
    }
    void Record()
    {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            game->Render();
        }
        ExpectOneWindowAtMost();
    }
    // No two of the map's windows stand open together (one would be drawn over the other).
    void ExpectOneWindowAtMost()
    {
        if (!game || !game->map)
            return;
        std::string names;
        for (const char* name : game->map->GetOpenWindows())
            names += std::string(names.empty() ? "" : ", ") + name;
        EXPECT_LE(game->map->GetOpenWindows().size(), 1u) << "windows open together: " << names;
    }
    // A line typed into the developer console and run, then a frame.
    void Type(const std::string& line)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Frames(1);
    }
    // This profile sees tutorials again, all but the rewards page already seen.
    void UnseeRewardsPage()
    {
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        profile->hide_tutorials = false;
        profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Final", "Tutorial_PowerGrid",
                              "Tutorial_Money"};
        ASSERT_FALSE(IsTutorialSeen("Tutorial_Rewards"));
    }
    // A pointer move and a left click there, as the window routes them.
    void Click(const Point& p)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
        game->MouseButton(1, 1);
        game->MouseButton(2, 1);
    }
    void Move(const Point& p)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }
    bool Drew(const std::string& text) const { return rec.FindText(text) != nullptr; }
    bool DrewImage(const std::string& image) const { return rec.Find(image) != nullptr; }

    // Enters island 0 by the pointer and lets the camera arrive.
    void EnterFirstIsland()
    {
        Record();
        Click(Centre(map->GetIslandScreenRect(0)));
        ASSERT_FALSE(map->worldView);
        // The camera flies in; the corporation's office then greets the squad first, and is dismissed.
        for (int i = 0; i < 40 && (map->cameraTimer.IsRunning() || map->islandEntered); ++i) {
            Frames(1);
            Record();
        }
        ASSERT_FALSE(map->islandEntered);
        if (map->squad.office.IsOpen()) {
            map->squad.office.Close();
            Frames(1);
            Record();
        }
    }
    // Enters island 0 and deploys the squad into its first mission region, by the console's word.
    void StartFirstBattle()
    {
        EnterFirstIsland();
        StartMissionBattle();
    }
    // Deploys the squad into the entered island's first mission region, by the console's word.
    void StartMissionBattle()
    {
        Point at;
        IncidentRegion* region = MissionRegion(at);
        ASSERT_TRUE(region);
        Type("region " + std::to_string(map->GetRegionIndex(region)));
        for (int i = 0; i < 40 && !map->IsBattleRunning(); ++i) {
            Frames(1);
            Record();
        }
        ASSERT_TRUE(map->IsBattleRunning());
    }
    // The first region with a mission, and the centre of its shape on the screen.
    IncidentRegion* MissionRegion(Point& at)
    {
        for (auto& r : map->regions) {
            if (r->GetState() != IncidentRegion::STATE_MISSION)
                continue;
            at = Centre(map->GetRegionScreenRect(r.get()));
            return r.get();
        }
        return nullptr;
    }

    // A fresh recording sound runtime for the test, its start-up lines kept out of the output.
    SoundRuntime::System* StartSound()
    {
        SoundControl::Reset();
        test_support::LogCapture logged;
        SoundControl::Init();
        logged.Take();
        soundStarted = true;
        return SoundControl::GetRuntime();
    }

    bool soundStarted = false;
    unsigned int nextTexture = 0;
    DrawRecorder rec;
    std::unique_ptr<Game> game;
    GameMap* map = nullptr;
};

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

TEST_F(CampaignScreenTest, TheMissionWindowOpensBriefsAndDeploysIntoTheBattle)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    ASSERT_EQ(map->hoveredRegion, region) << at.GetString();
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    EXPECT_TRUE(region->IsInfoOpen());
    Frames(4);
    // The radio window slides in over two drawn frames.
    Record();
    Record();
    EXPECT_TRUE(Drew(region->GetName()));
    EXPECT_TRUE(Drew(GetText("Bonus_Objetives_Title")));
    EXPECT_TRUE(DrewImage("strategy/minimap_outline.png")) << "the board preview";
    EXPECT_TRUE(region->radio.briefingShown) << "the CEO briefs the mission";
    EXPECT_TRUE(Drew(GetText(region->briefing))) << region->briefing;

    // A click beside the window and its preview closes it; the map forgets the region.
    Click(Point(5, 700));
    Frames(6);
    EXPECT_FALSE(region->IsInfoOpen());
    EXPECT_EQ(map->pendingRegion, nullptr);

    // Escape, the back key and the controller's B close it too (and open no escape menu).
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    const std::pair<const char*, std::function<void()>> backs[] = {
        {"Escape", [&] { game->KeyDown(1, SDLK_ESCAPE); }},
        {"back key", [&] { game->KeyDown(1, SDLK_AC_BACK); }},
        {"controller B", [&] { game->ControllerButton(1, 1); }}};
    for (const auto& [name, back] : backs) {
        Move(at);
        Click(at);
        ASSERT_EQ(map->pendingRegion, region) << name;
        Frames(4);
        back();
        Frames(6);
        EXPECT_EQ(map->pendingRegion, nullptr) << name;
        EXPECT_FALSE(region->IsInfoOpen()) << name;
        EXPECT_FALSE(game->gameMenu && game->gameMenu->open) << name;
    }

    // The deploy button (the board preview) launches the battle once the zoom ends.
    Move(at);
    Click(at);
    Frames(4);
    Record();
    const Rect2D preview = region->hologramRect;
    ASSERT_GT(preview.w, 5);
    Move(Centre(preview));
    EXPECT_TRUE(region->deployHovered);
    Record();
    EXPECT_TRUE(Drew(GetText("mission_map_deploy")));
    game->MouseButton(1, 1);
    game->MouseButton(2, 1);
    Frames(20);
    ASSERT_TRUE(map->GetActiveBattle());
    EXPECT_TRUE(map->IsBattleRunning());
    Record();
    EXPECT_TRUE(DrewImage("strategy/bg.png")) << "the battle stands over the campaign's background";
}

// The open mission window's preview shows the mission's board at its full size, the whole board and
// the outline around it inside the preview's box.
TEST_F(CampaignScreenTest, TheMissionPreviewHoldsTheWholeBoardAtFullSize)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    Frames(30);
    Record();
    const Rect2D preview = region->hologramRect;
    const int outlineAt = rec.IndexOf("strategy/minimap_outline.png");
    ASSERT_GE(outlineAt, 0);
    auto inside = [&](const DrawCall& c) {
        return std::min(c.sx, c.ex) >= static_cast<float>(preview.x) &&
               std::max(c.sx, c.ex) <= static_cast<float>(preview.x + preview.w) &&
               std::min(c.sy, c.ey) >= static_cast<float>(preview.y) &&
               std::max(c.sy, c.ey) <= static_cast<float>(preview.y + preview.h);
    };
    EXPECT_TRUE(inside(rec.calls[static_cast<size_t>(outlineAt)])) << "the outline";
    float left = 1e9f, right = -1e9f;
    int tiles = 0;
    for (size_t i = static_cast<size_t>(outlineAt) + 1; i < rec.calls.size(); ++i) {
        const DrawCall& c = rec.calls[i];
        if (!c.scenery || c.kind != DRAWCALL_IMAGE)
            continue;
        ++tiles;
        left = std::min(left, std::min(c.sx, c.ex));
        right = std::max(right, std::max(c.sx, c.ex));
        EXPECT_TRUE(inside(c)) << c.image << " at " << c.sx << "," << c.sy << " to " << c.ex << "," << c.ey
                               << " outside the preview " << preview.x << "," << preview.y << " " << preview.w
                               << "x" << preview.h;
    }
    ASSERT_GT(tiles, 0) << "the board is drawn";
    // An 8 x 8 board's tiles stand 14 steps of 28 apart across, each 56 wide, at full size.
    EXPECT_NEAR(right - left, 14 * 28 + 56, 2.0f) << "the board is not drawn at full size";
}

// The board preview deploys on the release over it of a press that began there, as every button of
// the game acts: a press dragged off it, or one begun elsewhere in the window and let go over it,
// launches nothing, and a click launches once.
TEST_F(CampaignScreenTest, TheMissionPreviewDeploysOnTheReleaseOfAPressThatBeganOverIt)
{
    SoundRuntime::System* runtime = StartSound();
    ASSERT_NE(runtime, nullptr);
    // A sound asked for starts with the sound system's next frame.
    auto launches = [runtime] {
        SoundControl::Update();
        int n = 0;
        for (const SoundRuntime::RuntimeCall& c : runtime->GetCalls())
            n += c.kind == SoundRuntime::RuntimeCall::START && c.path == "event:/ui/map/mission_start";
        return n;
    };
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    struct Case {
        const char* what;
        bool pressOver;
        bool releaseOver;
        bool deploys;
    };
    const Case cases[] = {
        {"pressed over it, let go beside it", true, false, false},
        {"pressed beside it, let go over it", false, true, false},
        {"pressed and let go over it", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move(at);
        Click(at);
        ASSERT_EQ(map->pendingRegion, region);
        Frames(4);
        Record();
        const Rect2D preview = region->hologramRect;
        ASSERT_GT(preview.w, 5);
        const Point over = Centre(preview);
        // Inside the window, off the preview: a press there neither closes the window nor deploys.
        const Point beside(region->infoRect.x + 20, region->infoRect.y + 20);
        ASSERT_FALSE(preview.Contains(beside.x, beside.y));
        const int before = launches();
        Move(c.pressOver ? over : beside);
        game->MouseButton(1, 1);
        EXPECT_FALSE(region->IsDeploying()) << "the press launches nothing";
        Move(c.releaseOver ? over : beside);
        game->MouseButton(2, 1);
        EXPECT_EQ(region->IsDeploying(), c.deploys);
        EXPECT_TRUE(region->IsInfoOpen());
        if (!c.deploys) {
            EXPECT_EQ(launches(), before);
            game->KeyDown(1, SDLK_ESCAPE);
            Frames(6);
            continue;
        }
        EXPECT_EQ(launches(), before + 1);
        // A second release, with no press of its own, launches nothing more.
        game->MouseButton(2, 1);
        EXPECT_EQ(launches(), before + 1);
        Frames(20);
        EXPECT_TRUE(map->IsBattleRunning());
    }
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

// The mission window's board preview is the campaign's own view of the board: the queued enemies
// show where they will emerge, the spaces keep animating although the preview board takes no
// per-frame step, and the battle's shadow is not laid under it.
TEST_F(CampaignScreenTest, TheMissionPreviewShowsTheEmergingEnemiesAndAnimatesWithoutTheBattleShadow)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    Click(at);
    ASSERT_TRUE(region->IsInfoOpen());
    Frames(4);
    Record();
    BoardPlayer* battle = region->GetBattle();
    ASSERT_TRUE(battle && battle->board);
    Board& board = *battle->board;
    ASSERT_EQ(board.width, 8) << "the battle would lay its shadow under a board of this width";
    // An enemy queued to emerge on a space that no marker has shown yet, and a splash on another.
    const Point spawn = board.FindSpawnSpace(nullptr);
    ASSERT_TRUE(board.IsValid(spawn));
    board.spawnMarkers.push_back(spawn);
    board.GetSpace(spawn).bEmerging = false;
    Point quiet(-1, -1);
    for (int x = 0; x < 8 && !board.IsValid(quiet); ++x)
        for (int y = 0; y < 8; ++y)
            if (Point(x, y) != spawn && !board.GetSpace(Point(x, y)).HasPawn(true)) {
                quiet = Point(x, y);
                break;
            }
    ASSERT_TRUE(board.IsValid(quiet));
    BoardSpace& splashing = board.GetSpace(quiet);
    splashing.Splash(1);
    ASSERT_TRUE(splashing.animSplash.tracker.running);
    ASSERT_EQ(splashing.animSplash.currentFrame, 0);
    // Short frames, so that two of them see the splash under way and not yet over.
    g_fFrameDelta = 0.5f;
    Record();
    Record();
    EXPECT_TRUE(DrewImage("strategy/minimap_outline.png")) << "the preview is drawn";
    EXPECT_TRUE(board.spawnMarkers.empty()) << "the preview shows its markers at once";
    EXPECT_TRUE(board.GetSpace(spawn).bEmerging) << "the enemy's space is marked as emerging";
    EXPECT_FALSE(board.GetSpace(spawn).IsBusy()) << "the still marker holds back no battle on this board";
    EXPECT_TRUE(splashing.animSplash.currentFrame > 0 || splashing.animSplash.tracker.time > 0.0f)
        << "the preview's spaces animate as it is drawn";
    EXPECT_FALSE(DrewImage("combat/map_shadow.png")) << "no battle shadow under the preview";
}

// A still island view is painted once into the sea's picture and copied while its look stays the
// same: the look must change with whatever changes the island's or its regions' pixels (a hover, a
// region's state, the colour-blind colours), and the view is not still while the camera flies or
// the map or a region shakes. Each frame draws the island once, whether into the picture or not.
TEST_F(CampaignScreenTest, TheStillIslandViewIsDrawnOnceAndItsLookFollowsTheRegions)
{
    EnterFirstIsland();
    ASSERT_TRUE(map->IsIslandViewStill());
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1);
    const std::string still = map->GetIslandViewLook();
    Frames(2);
    EXPECT_EQ(map->GetIslandViewLook(), still) << "frames that change nothing keep the picture";

    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    ASSERT_TRUE(region->IsClicked());
    const std::string hovered = map->GetIslandViewLook();
    EXPECT_NE(hovered, still) << "the hovered region is lit";
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1);
    Move(Point(ScreenSizeX() - 5, ScreenSizeY() / 2));
    ASSERT_FALSE(region->IsClicked());
    EXPECT_EQ(map->GetIslandViewLook(), still);

    SetSetting("colorblind", 1);
    EXPECT_NE(map->GetIslandViewLook(), still) << "the colour-blind fills";
    SetSetting("colorblind", 0);
    region->SetState(IncidentRegion::STATE_SECURED, true);
    EXPECT_NE(map->GetIslandViewLook(), still) << "a secured region is green";

    map->mapShaker.Shake(2.0f, -1.0f);
    map->mapShaker.Update();
    EXPECT_FALSE(map->IsIslandViewStill()) << "the map shakes";
    map->mapShaker = Shaker();
    region->shaker.Shake(2.0f, -1.0f);
    region->shaker.Update();
    EXPECT_FALSE(map->IsIslandViewStill()) << "a region shakes";
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1) << "a shaking view is drawn afresh, once";
    region->shaker = Shaker();
    ASSERT_TRUE(map->IsIslandViewStill());
    map->SetCameraMode(3);
    EXPECT_FALSE(map->IsIslandViewStill()) << "the camera flies";
}

// While the camera flies into an island, its picture fades in with the camera's progress, as its
// regions do under the same pushed colour, and not with the square of it.
TEST_F(CampaignScreenTest, TheIslandPictureFadesInWithTheCamerasProgress)
{
    EnterFirstIsland();
    map->SetCameraMode(2);
    ASSERT_TRUE(map->cameraTimer.IsRunning());
    for (float p : {0.25f, 0.5f, 0.75f}) {
        map->cameraTimer.time = p * map->cameraTimer.duration;
        Record();
        const DrawCall* picture = rec.Find("strategy/island0.png");
        ASSERT_TRUE(picture) << p;
        EXPECT_NEAR(picture->colour.a, p, 0.01f) << "camera progress " << p;
    }
}

// The map ignores the pointer while it is busy; a pointer that came to rest over a region then
// and has not moved since still opens the region with a press.
TEST_F(CampaignScreenTest, APressOpensTheRegionUnderAPointerThatRestedThereWhileTheMapWasBusy)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    map->spreadTimer.Start(0.0f);
    Move(at);
    EXPECT_EQ(map->hoveredRegion, nullptr) << "nothing is hovered while the missions spread";
    map->spreadTimer.Stop();
    game->MouseButton(1, 1);
    game->MouseButton(2, 1);
    EXPECT_EQ(map->pendingRegion, region);
    EXPECT_TRUE(region->IsInfoOpen());
}

// A ping is a white ring growing out of a hole, and the spread wave brightens the regions it has
// reached: both mark the stencil with a disc first, which must not be transparent, or the alpha
// test drops it and marks nothing.
TEST_F(CampaignScreenTest, PingAndSpreadMarkTheirStencilWithDiscsThatAreNotDropped)
{
    EnterFirstIsland();
    ASSERT_GE(map->regions.size(), 3u);
    IncidentRegion* source = map->regions[0].get();
    IncidentRegion* pinged = map->regions[2].get();
    map->spreadSource = 0;
    map->spreadList = {1};
    map->spreadTimer.Start(0.5f);
    pinged->pinged = true;
    pinged->pingTimer.Start(0.5f);
    Record();
    map->spreadTimer.Stop();
    map->spreadList.clear();

    const float q = (0.5f - 0.05f) / 0.95f;
    struct Disc {
        const char* what;
        Point centre;
        float mask, shown;
    };
    for (const Disc& d : {Disc{"spread", source->GetPictureCentre(), q * 200.0f, q * 210.0f},
                          Disc{"ping", pinged->GetPictureCentre(), 20.0f, 23.0f}}) {
        SCOPED_TRACE(d.what);
        std::vector<const DrawCall*> discs;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_SHAPE && c.x == static_cast<float>(d.centre.x) &&
                c.y == static_cast<float>(d.centre.y))
                discs.push_back(&c);
        ASSERT_EQ(discs.size(), 2u);
        EXPECT_FLOAT_EQ(discs[0]->w, d.mask);
        EXPECT_GT(discs[0]->colour.a, 0.0f) << "the mask disc would be dropped by the alpha test";
        EXPECT_FLOAT_EQ(discs[1]->w, d.shown);
        EXPECT_FLOAT_EQ(discs[1]->colour.r, 1.0f);
        EXPECT_GT(discs[1]->colour.a, 0.0f);
    }
}

// The tower's rise at the island's fourth turn announces itself with a banner that fades in and
// out again while the map shakes; also when the won battle's spread plays first, as it does after
// a battle.
TEST_F(CampaignScreenTest, TheSeismicBannerFadesInAndOutAsTheTowerRises)
{
    EnterFirstIsland();
    for (bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "after the spread" : "alone");
        map->turn = 3;
        map->AdvanceTurn();
        if (spread)
            map->spreadTimer.Start(0.0f);
        ASSERT_TRUE(map->towerTimer.IsRunning());
        const std::string banner = GetText("Island_End_Warning");
        std::vector<float> alphas;
        for (int i = 0; i < 120 && map->towerTimer.IsRunning(); ++i) {
            Record();
            const DrawCall* drawn = rec.FindText(banner);
            alphas.push_back(drawn ? drawn->colour.a : 0.0f);
            Frames(1);
        }
        ASSERT_GE(alphas.size(), 4u);
        const float most = *std::max_element(alphas.begin(), alphas.end());
        EXPECT_GT(most, 0.8f) << "the banner is shown";
        EXPECT_LT(alphas.back(), 0.3f) << "the banner has faded out before the tower stands";
        map->towerTimer.Stop();
        map->spreadTimer.Stop();
    }
}

TEST_F(CampaignScreenTest, TheTopBarFocusCyclesThroughItsItems)
{
    for (int timer : {0, 1}) {
        SetSetting("timer_ui", timer);
        map->topFocus = -1;
        const int last = timer == 1 ? 5 : 4;
        std::vector<int> seen;
        for (int i = 0; i < last + 2; ++i) {
            game->ControllerButton(1, 14);
            seen.push_back(map->topFocus);
        }
        std::vector<int> expected;
        for (int k = 0; k <= last; ++k)
            expected.push_back(k);
        expected.push_back(-1);
        EXPECT_EQ(seen, expected) << timer;
        game->ControllerButton(1, 12);
        EXPECT_EQ(map->topFocus, last) << "backward from -1 goes to the last item";
        game->ControllerButton(1, 3);
        EXPECT_EQ(map->topFocus, -1) << "another button clears the focus";
    }
}

// The top bar's read-outs stand apart: each icon and text keeps a gap to its neighbours in the same
// row and to the separator lines, whatever the people count and with or without the run timer.
TEST_F(CampaignScreenTest, TheTopBarsReadOutsKeepAGapToEachOtherAndToTheSeparators)
{
    struct Item {
        std::string name;
        float l, t, r, b;
    };
    const float barBottom = 80.0f;
    auto topBarIcon = [](const std::string& image) {
        return image.rfind("ui/strategy/", 0) == 0 || image.rfind("combat/icons/icon_power", 0) == 0;
    };
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    for (int timer : {0, 1})
        for (int people : {7, 1000, 25000}) {
            SetSetting("timer_ui", timer);
            profile->stat_tracker.current.score = people;
            Frames(1);
            Record();
            const std::string state = "timer " + std::to_string(timer) + ", people " + std::to_string(people);
            // The bar's frame: the first wide outline along the top.
            Item frame{"", 0, 0, 0, 0};
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.ex - c.sx > 500.0f && c.sy < barBottom && frame.r == 0.0f)
                    frame = {"bar", c.sx, c.sy, c.ex, c.ey};
            ASSERT_GT(frame.r, 0.0f) << state;
            auto inBar = [&frame](float x, float y) { return x > frame.l && x < frame.r && y > frame.t && y < frame.b; };
            std::vector<Item> items;
            std::vector<Item> separators;
            for (const DrawCall& c : rec.calls) {
                if (c.colour.a < 0.05f)
                    continue;
                Item item{"", 0, 0, 0, 0};
                if (c.kind == DRAWCALL_LINE && std::fabs(c.ex - c.sx) < 1.0f && inBar(c.sx, (c.sy + c.ey) / 2)) {
                    separators.push_back({"line", c.sx, std::min(c.sy, c.ey), c.sx, std::max(c.sy, c.ey)});
                    continue;
                }
                if (c.kind == DRAWCALL_TEXT && c.w > 0.0f)
                    item = {"\"" + c.image + "\"", c.bx, c.by, c.bx + c.w, c.by + c.h};
                else if (c.kind == DRAWCALL_IMAGE && topBarIcon(c.image))
                    item = {c.image, c.sx, c.sy, c.ex, c.ey};
                else
                    continue;
                if (!inBar((item.l + item.r) / 2, (item.t + item.b) / 2))
                    continue;
                // An outlined text is kept twice at one place: once is enough.
                bool known = false;
                for (const Item& k : items)
                    known = known || (k.name == item.name && std::fabs(k.l - item.l) < 2.0f && std::fabs(k.t - item.t) < 2.0f);
                if (!known)
                    items.push_back(item);
            }
            ASSERT_GE(items.size(), 8u) << state;
            ASSERT_GE(separators.size(), 3u) << state;
            constexpr float kGap = 4.0f;
            for (size_t i = 0; i < items.size(); ++i) {
                const Item& a = items[i];
                for (const Item& line : separators) {
                    if (std::min(a.b, line.b) - std::max(a.t, line.t) <= 0.0f)
                        continue;
                    EXPECT_TRUE(a.r + kGap <= line.l || a.l - kGap >= line.l)
                        << state << ": " << a.name << " (" << a.l << ".." << a.r << ") at the separator at " << line.l;
                }
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const Item& o = items[j];
                    const bool sameRow = std::min(a.b, o.b) - std::max(a.t, o.t) > 2.0f;
                    if (!sameRow)
                        continue;
                    EXPECT_TRUE(a.r + kGap <= o.l || o.r + kGap <= a.l)
                        << state << ": " << a.name << " (" << a.l << ".." << a.r << ") and " << o.name << " (" << o.l
                        << ".." << o.r << ") touch";
                }
            }
        }
}

TEST_F(CampaignScreenTest, TheIslandWindowLeavesAtOnceOrAfterTheConfirmation)
{
    EnterFirstIsland();
    map->turn = 5;
    // The island's reward is taken: the window offers the store and the way out.
    map->squad.reward.claimed = true;
    for (int reputation : {0, 1}) {
        map->squad.bank.reputation = reputation;
        map->squad.leaveRequested = false;
        Frames(1);
        Record();
        ASSERT_TRUE(map->squad.storePending);
        EXPECT_TRUE(Drew(GetText("Button_Store")));
        EXPECT_TRUE(Drew(GetText("Button_LeaveIsland")));
        const Rect2D leave = map->squad.leaveButton.hitRect;
        SetMousePosition(Centre(leave));
        map->squad.MouseMove(Centre(leave).x, Centre(leave).y);
        map->squad.MouseButton(1, 1);
        map->squad.MouseButton(1, 2);
        if (reputation == 0) {
            EXPECT_TRUE(map->squad.leaveRequested) << "nothing to spend: it leaves at once";
            continue;
        }
        EXPECT_FALSE(map->squad.leaveRequested);
        ASSERT_TRUE(map->squad.leaveConfirm.open) << "reputation left: it asks first";
        EXPECT_EQ(map->squad.leaveConfirm.text, "Leave_Confirm");
        Record();
        EXPECT_TRUE(Drew(GetText("Leave_Confirm")));
        // A click outside the box counts as no; the yes button leaves.
        SetMousePosition(Point(2, 2));
        map->squad.MouseMove(2, 2);
        ASSERT_EQ(map->squad.GetOpenWindow(), &map->squad.leaveConfirm);
        map->squad.MouseButton(1, 1);
        map->squad.UpdateWindows();
        EXPECT_FALSE(map->squad.leaveConfirm.open);
        EXPECT_FALSE(map->squad.leaveRequested);
        map->squad.RequestLeave();
        map->squad.leaveConfirm.Layout();
        const Point yes = Centre(map->squad.leaveConfirm.yesButton.hitRect);
        SetMousePosition(yes);
        map->squad.MouseMove(yes.x, yes.y);
        map->squad.MouseButton(1, 1);
        map->squad.MouseButton(1, 2);
        map->squad.UpdateWindows();
        EXPECT_TRUE(map->squad.leaveRequested);
    }
    // The store button raises the store's request.
    map->squad.leaveRequested = false;
    const Point store = Centre(map->squad.storeButton.hitRect);
    map->squad.MouseMove(store.x, store.y);
    map->squad.MouseButton(1, 1);
    EXPECT_FALSE(map->squad.storeRequested) << "the button acts on the release";
    map->squad.MouseMove(2, 2);
    map->squad.MouseButton(1, 2);
    EXPECT_FALSE(map->squad.storeRequested) << "dragged off before the release";
    map->squad.MouseMove(store.x, store.y);
    map->squad.MouseButton(1, 1);
    map->squad.MouseButton(1, 2);
    EXPECT_TRUE(map->squad.storeRequested);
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

// With the timer shown, the top bar counts this run's time, not the profile's over all its runs.
TEST_F(CampaignScreenTest, TheTopBarsTimerShowsTheRunsTime)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    SetSetting("timer_ui", 1);
    profile->timer = 5.0f * 3600.0f;
    profile->stat_tracker.current.time = 125.0f;
    Record();
    EXPECT_TRUE(Drew(FormatTimeString(125.0f, true)));
    EXPECT_FALSE(Drew(FormatTimeString(profile->timer, true)));

    // However long the run, its time stands inside the bar's frame, clear of its right line.
    for (const float seconds : {125.0f, 387.0f, 36000.0f, 359999.0f}) {
        SCOPED_TRACE(seconds);
        profile->stat_tracker.current.time = seconds;
        Record();
        const DrawCall* text = rec.FindText(FormatTimeString(seconds, true));
        ASSERT_TRUE(text);
        const DrawCall* frame = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && c.sx <= text->bx && c.sy <= text->by && c.ey >= text->by + text->h &&
                c.ex > text->bx && (!frame || c.ex - c.sx < frame->ex - frame->sx))
                frame = &c;
        ASSERT_TRUE(frame) << "the top bar's frame holds the time";
        EXPECT_LE(text->bx + text->w, frame->ex - 4) << "the time touches or crosses the bar's right line";
    }
}

// With the run's time shown, the top bar, its time and the gear stand clear of each other at every
// width, the narrowest too, and the gear's "Menu" tooltip covers nothing of the bar.
TEST_F(CampaignScreenTest, TheGearItsTooltipAndTheTopBarKeepClearOfEachOther)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    SetSetting("timer_ui", 1);
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->stat_tracker.current.time = 36000.0f;
    auto apart = [](const Rect2D& a, float x, float y, float w, float h) {
        return a.x + a.w <= x || x + w <= a.x || a.y + a.h <= y || y + h <= a.y;
    };
    for (const int width : {1280, 1024}) {
        SCOPED_TRACE(width);
        g_RenderWidth = width;
        g_RenderAspect = static_cast<float>(width) / 720.0f;
        Record();
        Move(Centre(map->optionsButton.hitRect));
        Record();
        ASSERT_TRUE(map->optionsButton.IsHovered());
        const Rect2D gear = map->optionsButton.hitRect;
        const Rect2D bar = map->topBarRect;
        EXPECT_GE(bar.x, 0);
        EXPECT_LE(gear.x + gear.w, ScreenSizeX());
        EXPECT_TRUE(apart(bar, gear.x, gear.y, gear.w, gear.h))
            << "bar " << bar.x << ".." << bar.x + bar.w << ", gear " << gear.x << "," << gear.y;
        const DrawCall* time = rec.FindText(FormatTimeString(36000.0f, true));
        ASSERT_TRUE(time);
        EXPECT_TRUE(apart(gear, time->bx, time->by, time->w, time->h));
        const DrawCall* title = rec.FindText(GetText("TipTitle_Menu"));
        ASSERT_TRUE(title) << "the tooltip shows";
        const DrawCall* box = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && c.sx <= title->bx && c.sy <= title->by && c.ex >= title->bx + title->w &&
                c.ey >= title->by + title->h && (!box || c.ex - c.sx < box->ex - box->sx))
                box = &c;
        ASSERT_TRUE(box);
        EXPECT_TRUE(apart(bar, box->sx, box->sy, box->ex - box->sx, box->ey - box->sy))
            << "the tooltip " << box->sx << "," << box->sy << " over the bar";
        EXPECT_TRUE(apart(Rect2D(static_cast<int>(box->sx), static_cast<int>(box->sy), static_cast<int>(box->ex - box->sx),
                                 static_cast<int>(box->ey - box->sy)),
                          time->bx, time->by, time->w, time->h));
    }
}

TEST_F(CampaignScreenTest, TheSquadsConsoleWordsFillThePurseAndRaiseTheStore)
{
    auto command = [this](const std::string& line) {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Frames(1);
    };
    const int before = map->squad.bank.reputation;
    command("money 5");
    EXPECT_EQ(map->squad.bank.reputation, before + 5);
    ASSERT_FALSE(Console::GetLines().empty());
    EXPECT_EQ(Console::GetLines().back().text, "5 reputation added!");
    const int repairs = map->squad.bank.repairs;
    command("repair 2");
    EXPECT_EQ(map->squad.bank.repairs, repairs + 2);
    command("store");
    EXPECT_TRUE(map->squad.store.IsOpen()) << "the word's request opens the store";
}

TEST_F(CampaignScreenTest, TheRewardsSlideshowOpensOnceOnTheFirstIslandAndHoldsTheInput)
{
    auto unsee = [] {
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        // This profile sees tutorials again, all but the rewards page already seen.
        profile->hide_tutorials = false;
        profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Final", "Tutorial_PowerGrid",
                              "Tutorial_Money"};
        ASSERT_FALSE(IsTutorialSeen("Tutorial_Rewards"));
    };
    unsee();
    Frames(3);
    EXPECT_FALSE(map->tutorialAnim.IsOpen()) << "the world map shows no rewards page";
    EnterFirstIsland();
    for (int i = 0; i < 30 && !map->tutorialAnim.IsOpen(); ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(map->tutorialAnim.IsOpen()) << map->tips.size() << map->squad.IsWindowOpen() << map->spreadTimer.IsRunning()
                                             << map->towerTimer.IsRunning() << map->cameraTimer.IsRunning()
                                             << IsTutorialSeen("Tutorial_Rewards") << map->worldView;
    EXPECT_EQ(map->tutorialAnim.page, 2);
    EXPECT_TRUE(IsTutorialSeen("Tutorial_Rewards"));
    Record();
    EXPECT_TRUE(Drew(GetText("Tutorial_Rewards")));
    EXPECT_TRUE(Drew(GetText("Tutorial_RewardsText")));

    // While it is open the map under it neither hovers nor opens a region.
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Click(at);
    EXPECT_EQ(map->hoveredRegion, nullptr);
    EXPECT_EQ(map->pendingRegion, nullptr);
    EXPECT_TRUE(map->tutorialAnim.IsOpen()) << "a click beside its button does not close it";

    // The controller's confirm button closes it; it does not come back.
    game->ControllerButton(1, 0);
    EXPECT_FALSE(map->tutorialAnim.IsOpen());
    Frames(3);
    EXPECT_FALSE(map->tutorialAnim.IsOpen());
    Move(at);
    EXPECT_EQ(map->hoveredRegion, region);
}

TEST_F(CampaignScreenTest, TheRewardsSlideshowWaitsForTheOfficeToClose)
{
    UnseeRewardsPage();
    // The console's word chooses the island late in the frame: the office greets the squad once the
    // camera has flown in, and the page must not have opened in between.
    Type("island 0");
    ASSERT_FALSE(map->worldView);
    EXPECT_FALSE(map->tutorialAnim.IsOpen()) << "the page opened before the office";
    for (int i = 0; i < 40 && !map->squad.office.IsOpen(); ++i) {
        Frames(1);
        Record();
        ASSERT_FALSE(map->tutorialAnim.IsOpen()) << "the page opened before the office, frame " << i;
    }
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        Record();
        ASSERT_TRUE(map->squad.office.IsOpen()) << i;
        ASSERT_FALSE(map->tutorialAnim.IsOpen()) << "the page opened over the office, frame " << i;
    }
    EXPECT_FALSE(Drew(GetText("Tutorial_Rewards")));
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Rewards")) << "the page is kept for later";

    map->squad.office.Close();
    Frames(1);
    ASSERT_TRUE(map->tutorialAnim.IsOpen()) << "the page follows the office";
    EXPECT_EQ(map->tutorialAnim.page, 2);
    Record();
    EXPECT_TRUE(Drew(GetText("Tutorial_Rewards")));

    // While it is open no window of the squad opens under it: the store's request waits.
    Type("store");
    Frames(2);
    EXPECT_FALSE(map->squad.store.IsOpen()) << "the store opened under the page";
    game->ControllerButton(1, 0);
    ASSERT_FALSE(map->tutorialAnim.IsOpen());
    Frames(1);
    EXPECT_TRUE(map->squad.store.IsOpen()) << "the request is answered once the page has closed";
}

TEST_F(CampaignScreenTest, TheRewardsSlideshowWaitsForEveryWindowOfTheMap)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    SquadControl& squad = map->squad;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"store", [&] { squad.store.Open(); }, [&] { squad.store.Close(); }},
        {"upgrade screen", [&] { squad.research.OpenTab(0); }, [&] { squad.research.Close(); }},
        {"leave confirmation", [&] { squad.leaveConfirm.Ask(false, true, "Leave_Confirm"); },
         [&] { squad.leaveConfirm.Close(); }},
        {"question box", [&] { map->confirm.Ask(false, true, "Leave_Confirm"); }, [&] { map->confirm.Close(); }},
        {"mission window", [&] { Move(at); Click(at); }, [&] { game->KeyDown(1, SDLK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        UnseeRewardsPage();
        c.open();
        ASSERT_EQ(map->GetOpenWindows().size(), 1u) << c.name;
        Frames(5);
        Record();
        EXPECT_FALSE(map->tutorialAnim.IsOpen()) << "the page opened over the " << c.name;
        EXPECT_FALSE(Drew(GetText("Tutorial_Rewards"))) << c.name;
        c.close();
        // (The upgrade screen slides away as it is drawn.)
        for (int i = 0; i < 10 && !map->tutorialAnim.IsOpen(); ++i) {
            Frames(1);
            Record();
        }
        EXPECT_TRUE(map->tutorialAnim.IsOpen()) << "the page follows the " << c.name;
        game->ControllerButton(1, 0);
        Frames(1);
    }
}

TEST_F(CampaignScreenTest, TheBattleBackgroundFadesToTheEnemyGlowAndDarkensUnderTheBoardsSlide)
{
    StartFirstBattle();
    BoardPlayer* battle = map->GetActiveBattle();
    auto background = [&] {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        map->RenderBackground();
    };
    auto glowDrawn = [&] {
        const DrawCall* warning = rec.Find("combat/background_warning.png");
        return warning ? warning->colour.a : 0.0f;
    };
    // The battle's glow level (its enemy-activity warning, which fades in and out) decides: the
    // plain background below 1, the warning over it above 0 at that very alpha.
    for (float glow : {0.0f, 0.4f, 1.0f}) {
        battle->fEnemyWarningAlpha = glow;
        background();
        EXPECT_EQ(DrewImage("strategy/bg.png"), glow < 1.0f) << glow;
        EXPECT_FLOAT_EQ(glowDrawn(), glow);
    }

    // The board sliding in (as the final battle's does) darkens the screen under it at 3 per second.
    auto darkness = [&] {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_RECT && c.w >= ScreenSizeX() && c.h >= ScreenSizeY() &&
                std::fabs(c.colour.r - 10.0f / 255.0f) < 0.01f && std::fabs(c.colour.g - 13.0f / 255.0f) < 0.01f &&
                std::fabs(c.colour.b - 14.0f / 255.0f) < 0.01f)
                return c.colour.a;
        return 0.0f;
    };
    background();
    EXPECT_EQ(darkness(), 0.0f) << "an ordinary board has no dark background";
    battle->board->Slide(1);
    background();
    EXPECT_NEAR(darkness(), 3.0f * g_fFrameDelta * 0.0625f, 1e-4f);
    for (int i = 0; i < 4; ++i)
        background();
    EXPECT_FLOAT_EQ(darkness(), 1.0f) << "opaque from level 1 on";
    battle->board->slideMode = 0;
    background();
    EXPECT_EQ(darkness(), 0.0f);
    EXPECT_EQ(map->darkBackground, 0.0f) << "the level returns to 0";
}

TEST_F(CampaignScreenTest, TheMissionEndWindowTakesThePointerAndTheLeftPressConfirmsIt)
{
    VictoryScreen screen(g_ActiveLua);
    screen.Open();
    const Rect2D island = map->GetIslandScreenRect(0);
    screen.doneButton.hitRect = Rect2D(island.x, island.y, island.w, island.h);
    screen.doneButton.SetEnabled(true);
    map->victoryInUse = &screen;
    const Point at = Centre(island);
    SetMousePosition(at);
    map->MouseMove(at.x, at.y);
    EXPECT_TRUE(screen.doneButton.IsHovered());
    EXPECT_EQ(map->hoveredIsland, -1) << "the map under the window drops the pointer";
    map->MouseButton(1, 3);
    map->MouseButton(2, 3);
    EXPECT_FALSE(screen.closed) << "only the left click confirms";
    map->MouseButton(1, 1);
    map->MouseButton(2, 1);
    EXPECT_TRUE(screen.closed);
    EXPECT_TRUE(map->worldView) << "the press went no further";
    map->victoryInUse = nullptr;
}

// The victory screen over the map takes the pointer and passes the rest on: the map under it
// drops its hover (no stale mission window shows through), and the options button and Escape still
// reach the escape menu. All of it through the program's own input entry points.
TEST_F(CampaignScreenTest, TheVictoryScreenLeavesTheMapUnhoveredAndTheMenuReachable)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    ASSERT_EQ(map->hoveredRegion, region);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    region->Deploy();
    for (int i = 0; i < 200 && !map->IsBattleRunning(); ++i)
        Frames(1);
    ASSERT_TRUE(map->IsBattleRunning());
    map->GetActiveBattle()->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map->victoryInUse; ++i)
        Frames(1);
    ASSERT_NE(map->victoryInUse, nullptr);
    EXPECT_EQ(map->hoveredRegion, nullptr) << "the played region keeps no hover from its click";
    Move(at);
    Frames(1);
    region->infoRect = Rect2D(0, 0, 0, 0);
    Record();
    EXPECT_EQ(map->hoveredRegion, nullptr) << "the map under the victory screen sees no pointer";
    EXPECT_EQ(region->infoRect.w, 0) << "no mission window shows through the victory screen";

    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    const Point options = Centre(map->optionsButton.hitRect);
    Click(options);
    Frames(1);
    EXPECT_TRUE(game->gameMenu->open) << "the options button opens the menu over the victory screen";
    EXPECT_TRUE(map->victoryInUse) << "the click did not confirm the victory screen";
    game->gameMenu->Close();
    Move(at);
    game->KeyDown(1, SDLK_ESCAPE);
    game->KeyDown(2, SDLK_ESCAPE);
    EXPECT_TRUE(game->gameMenu->open) << "Escape opens the menu over the victory screen";
    game->gameMenu->Close();
}

// A tip asked for while the mission-end window is up (a star landing on the grid) waits on the map
// and shows there once the window has closed: the finished battle draws only that window, and a tip
// handed to it would be marked seen and never shown.
TEST_F(CampaignScreenTest, ATipAskedForUnderTheMissionEndWindowShowsOnTheMapAfterIt)
{
    StartFirstBattle();
    ASSERT_TRUE(map->IsBattleRunning());
    BoardPlayer* battle = map->GetActiveBattle();
    battle->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map->victoryInUse; ++i)
        Frames(1);
    ASSERT_NE(map->victoryInUse, nullptr);
    Frames(1);
    // This profile sees tips from here on; the one asked for is new to it, the map's own are not
    // (they would take the map's one place for a tip).
    const std::string id = "Tutorial_Overpower";
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final",
                          "Tutorial_PowerGrid", "Tutorial_Money"};
    ASSERT_FALSE(IsTutorialSeen(id));
    ASSERT_FALSE(battle->HasOpenTip());
    ShowTutorial(id, Point(400, 300));
    EXPECT_TRUE(IsTutorialSeen(id));
    EXPECT_FALSE(battle->HasOpenTip()) << "the finished battle took the tip";
    ASSERT_EQ(map->tips.size(), 1u) << "the map keeps the tip";
    EXPECT_EQ(map->tips.front().GetText(), id);

    const std::string body = GetText(id + "_Text");
    auto tipDrawn = [&] {
        for (const std::string& t : rec.Texts())
            if (t.find(body.substr(0, 12)) != std::string::npos)
                return true;
        return false;
    };
    Record();
    EXPECT_FALSE(tipDrawn()) << "the tip stands over the mission-end window";

    VictoryScreen& victory = *map->victoryInUse;
    for (int i = 0; i < 600 && !(victory.AreRewardsDone() && victory.doneButton.IsEnabled()); ++i)
        Frames(1);
    for (int press = 0; press < 4 && map->victoryInUse; ++press) {
        victory.GamepadInput(1, 0);
        for (int i = 0; i < 300 && map->victoryInUse && !victory.doneButton.IsEnabled(); ++i)
            Frames(1);
        Frames(30);
    }
    for (int i = 0; i < 600 && (map->victoryInUse || map->GetActiveBattle()); ++i)
        Frames(1);
    ASSERT_FALSE(map->victoryInUse);
    ASSERT_FALSE(map->GetActiveBattle());
    Frames(30);
    ASSERT_FALSE(map->squad.IsWindowOpen());
    Record();
    ASSERT_FALSE(map->tips.empty()) << "the tip waited for the window";
    EXPECT_EQ(map->tips.front().GetText(), id);
    EXPECT_TRUE(tipDrawn()) << "the tip is drawn on the map";
}

// A keyboard player closes each of the map's notices with Return or Space through the game's own
// key entry, as the controller's A does: the office's greeting, the mission-end window, the
// rewards page and a map tip. Escape over the office opens the escape menu, as on the map.
TEST_F(CampaignScreenTest, ReturnOrSpaceCloseTheMapsNoticesAndEscapeOverTheOfficeOpensTheMenu)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    std::unique_ptr<VictoryScreen> screen;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"office", [&] { map->squad.office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2); },
         [&] { return map->squad.office.IsOpen(); }},
        {"mission-end window",
         [&] {
             screen = std::make_unique<VictoryScreen>(g_ActiveLua);
             screen->Open();
             screen->doneButton.SetEnabled(true);
             map->victoryInUse = screen.get();
         },
         [&] { return !screen->closed; }},
        {"rewards page", [&] { map->tutorialAnim.Open(2); }, [&] { return map->tutorialAnim.IsOpen(); }},
        {"map tip",
         [&] {
             // A profile that hides the tips drops a waiting one: this one is shown.
             GetProfile("")->hide_tutorials = false;
             map->tips.emplace_back(g_ActiveLua, false, Point(400, 300), "Tutorial_PowerGrid", Point(-1, -1));
         },
         [&] { return !map->tips.empty() && !map->tips.front().IsClosed(); }},
    };
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key == SDLK_RETURN ? ", Return" : ", Space"));
            c.open();
            Frames(1);
            ASSERT_TRUE(c.shown());
            game->KeyDown(1, key);
            game->KeyDown(2, key);
            EXPECT_FALSE(c.shown());
            EXPECT_FALSE(game->gameMenu->open);
            map->victoryInUse = nullptr;
            map->tips.clear();
        }
    }

    map->squad.office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
    Frames(1);
    game->KeyDown(1, SDLK_ESCAPE);
    game->KeyDown(2, SDLK_ESCAPE);
    EXPECT_TRUE(game->gameMenu->open) << "Escape opens the escape menu over the office";
    EXPECT_TRUE(map->squad.office.IsOpen());
    game->gameMenu->Close();
    map->squad.office.Close();
}

// On the island a lifted finger leaves no region hovered (its mission window does not stay up
// after the tap); a finger still down, or the mouse, keep the point.
TEST_F(CampaignScreenTest, ALiftedFingerLeavesNoRegionHoveredOnTheIsland)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    struct Case {
        const char* name;
        bool touch;
        int fingers;
        bool kept;
    };
    const Case cases[] = {
        {"touch, finger lifted", true, 0, false},
        {"touch, finger down", true, 1, true},
        {"mouse", false, 0, true},
    };
    for (const Case& c : cases) {
        if (c.touch)
            SetTouchInputMode();
        else
            SetMouseInputMode();
        g_FingersDown = c.fingers;
        Move(at);
        ASSERT_EQ(map->hoveredRegion, region) << c.name;
        map->UpdateIslands();
        EXPECT_EQ(GetMousePosition() == at, c.kept) << c.name;
    }
    g_FingersDown = 0;
    SetMouseInputMode();
}

// The store takes Escape as its Continue button (a question it asks answers "no" first), and a
// controller's Start opens the escape menu over any of the squad's windows.
TEST_F(CampaignScreenTest, EscapeLeavesTheStoreAndStartReachesTheMenuOverTheSquadsWindows)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    SquadControl& squad = map->squad;
    // The store's opening and closing step as it is drawn.
    auto shown = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Record();
        }
    };
    squad.store.Open();
    shown(30);
    ASSERT_TRUE(squad.store.IsOpen());
    game->KeyDown(1, SDLK_ESCAPE);
    game->KeyDown(2, SDLK_ESCAPE);
    shown(30);
    EXPECT_FALSE(squad.store.IsOpen()) << "Escape leaves the store";
    EXPECT_FALSE(game->gameMenu->open) << "the same press does not also open the menu";

    squad.store.Open();
    shown(30);
    game->ControllerButton(1, 6);
    game->ControllerButton(2, 6);
    EXPECT_TRUE(game->gameMenu->open) << "Start opens the menu over the store";
    EXPECT_TRUE(squad.store.IsOpen());
    game->gameMenu->Close();
    squad.store.Close();
    shown(30);
}

// By pad, only the hints of what takes the pad stand on the screen: on a secured island the escape
// menu's row stood over the island window's Y and B hints, and with the store open the closed
// upgrade screen's X "Upgrades" stood beside the store's own (X does not open it then).
TEST_F(CampaignScreenTest, ByPadOnlyTheHintsOfWhatTakesThePadAreShown)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    map->turn = 5;
    // The island's reward is taken: the window offers the store and the way out.
    map->squad.reward.claimed = true;
    map->squad.bank.reputation = 2;
    SetGamepadInputMode();
    auto shown = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Record();
        }
    };
    shown(2);
    ASSERT_TRUE(map->squad.storePending);
    EXPECT_TRUE(Drew(GetText("Gamepad_Spend_Reputation"))) << "the island window's hints";
    EXPECT_TRUE(Drew(GetText("Gamepad_Upgrades"))) << "the closed upgrade screen's hint";

    game->ControllerButton(1, 6);
    game->ControllerButton(2, 6);
    ASSERT_TRUE(game->gameMenu->open);
    shown(10);
    EXPECT_TRUE(Drew(GetText("Gamepad_Examine_Achievements"))) << "the escape menu's hints";
    EXPECT_FALSE(Drew(GetText("Gamepad_Spend_Reputation"))) << "the island window's hints under the menu's";
    EXPECT_FALSE(Drew(GetText("Gamepad_Leave_Island"))) << "the island window's hints under the menu's";
    EXPECT_FALSE(Drew(GetText("Gamepad_Upgrades"))) << "the upgrade screen's hint under the menu";
    game->ControllerButton(1, 1);
    game->ControllerButton(2, 1);
    ASSERT_FALSE(game->gameMenu->open);
    shown(2);
    EXPECT_TRUE(Drew(GetText("Gamepad_Spend_Reputation"))) << "the island window's hints once the menu is closed";

    game->ControllerButton(1, 3);
    game->ControllerButton(2, 3);
    shown(30);
    ASSERT_TRUE(map->squad.store.IsOpen()) << "Y opens the store";
    EXPECT_FALSE(Drew(GetText("Gamepad_Upgrades"))) << "the upgrade screen's hint beside the store's";
    map->squad.store.Close();
    shown(30);
    EXPECT_TRUE(Drew(GetText("Gamepad_Upgrades"))) << "the upgrade screen's hint once the store is closed";
}

// Under the escape menu the map's own hints go with the island window's: the top bar's Examine
// and the map's Select stood dimmed under the menu's row, on the world map and on an island,
// where the pad works the menu.
TEST_F(CampaignScreenTest, ByPadTheMapsOwnHintsGiveWayToTheEscapeMenu)
{
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    auto shown = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Record();
        }
    };
    for (const bool island : {false, true}) {
        SCOPED_TRACE(island ? "island map" : "world map");
        SetMouseInputMode();
        if (island) {
            EnterFirstIsland();
            for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
                Frames(1);
        }
        ASSERT_EQ(map->worldView, !island);
        SetGamepadInputMode();
        shown(2);
        const std::string examine = GetText("Gamepad_Examine");
        const std::string select = GetText("Gamepad_Select");
        ASSERT_TRUE(Drew(examine)) << "the top bar's hint";
        ASSERT_TRUE(Drew(select)) << "the map's hint";
        game->ControllerButton(1, 6);
        game->ControllerButton(2, 6);
        ASSERT_TRUE(game->gameMenu->open);
        shown(10);
        EXPECT_TRUE(Drew(GetText("Gamepad_Examine_Achievements"))) << "the escape menu's hints";
        EXPECT_FALSE(Drew(examine)) << "the top bar's hint under the menu";
        EXPECT_FALSE(Drew(select)) << "the map's hint under the menu";
        EXPECT_FALSE(DrewImage("gamepad/cursor_on.png") || DrewImage("gamepad/cursor_off.png"))
            << "the map's cursor under the menu";
        game->ControllerButton(1, 1);
        game->ControllerButton(2, 1);
        ASSERT_FALSE(game->gameMenu->open);
        shown(2);
        EXPECT_TRUE(Drew(examine)) << "the top bar's hint once the menu is closed";
        EXPECT_TRUE(Drew(select)) << "the map's hint once the menu is closed";
    }
}

// In a battle too the escape menu takes the pad: the battle's row of what the buttons would do on
// the cursor's space ("Place unit") stood under the menu's own row.
TEST_F(CampaignScreenTest, ByPadTheBattlesHintRowGivesWayToTheEscapeMenu)
{
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    StartFirstBattle();
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_TRUE(battle);
    ASSERT_FALSE(battle->deployZone.empty());
    SetGamepadInputMode();
    const Point zone = battle->deployZone.front();
    const std::string place = GetText("Gamepad_PlaceUnit");
    auto shown = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            battle->SetPadSpace(zone.x, zone.y);
            Record();
        }
    };
    shown(2);
    ASSERT_TRUE(Drew(place)) << "the battle's hint row on a space of the deployment zone";
    ASSERT_TRUE(DrewImage("gamepad/button_shadow_left.png"));
    game->ControllerButton(1, 6);
    game->ControllerButton(2, 6);
    ASSERT_TRUE(game->gameMenu->open);
    shown(10);
    EXPECT_TRUE(Drew(GetText("Gamepad_Examine_Achievements"))) << "the escape menu's hints";
    EXPECT_FALSE(Drew(place)) << "the battle's hint row under the menu";
    EXPECT_FALSE(DrewImage("gamepad/button_shadow_left.png")) << "the battle's hint row under the menu";
    game->ControllerButton(1, 1);
    game->ControllerButton(2, 1);
    ASSERT_FALSE(game->gameMenu->open);
    shown(2);
    EXPECT_TRUE(Drew(place)) << "the battle's hint row once the menu is closed";
}

// The store's question shades the whole screen under its box: the map's top bar and its gear are
// drawn before the shade, never bright over it.
TEST_F(CampaignScreenTest, TheStoresQuestionShadesTheTopBarAndTheGearToo)
{
    SquadControl& squad = map->squad;
    squad.store.Open();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(squad.store.IsOpen());
    squad.store.confirmBox.Ask(false, true, "SellWeapon_Confirm");
    Frames(1);
    Record();
    // The last full-screen shade of the question's strength, and the last of each thing drawn.
    int shade = -1, bar = -1, gear = -1, box = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind == DRAWCALL_RECT && c.sx <= 0.0f && c.sy <= 0.0f && c.ex >= ScreenSizeX() && c.ey >= ScreenSizeY() &&
            c.colour.a > 0.4f && c.colour.a < 0.5f)
            shade = i;
        if (c.image == "ui/strategy/people.png")
            bar = i;
        if (c.image == "ui/options.png")
            gear = i;
        if (c.kind == DRAWCALL_TEXT)
            box = i;
    }
    ASSERT_GE(shade, 0) << "the question shades the screen";
    ASSERT_GE(bar, 0);
    ASSERT_GE(gear, 0);
    EXPECT_GT(shade, bar) << "the top bar is drawn over the shade";
    EXPECT_GT(shade, gear) << "the gear is drawn over the shade";
    EXPECT_GT(box, shade) << "the question's texts stand over its shade";
    squad.store.confirmBox.Close();
    squad.store.Close();
}

// A squad window covered by another hears the pointer's moves as (-1, -1) when they come through
// the game's input, so none keeps a hover from before it was covered.
TEST_F(CampaignScreenTest, ACoveredSquadWindowDropsItsHoverThroughTheGamesInput)
{
    SquadControl& squad = map->squad;
    squad.bank.reputation = 5;
    squad.RequestLeave();
    ASSERT_TRUE(squad.leaveConfirm.open);
    squad.leaveConfirm.Layout();
    const Point yes = Centre(squad.leaveConfirm.yesButton.hitRect);
    Move(yes);
    ASSERT_TRUE(squad.leaveConfirm.yesButton.IsHovered());
    squad.office.open = true;
    Move(yes);
    EXPECT_FALSE(squad.leaveConfirm.yesButton.IsHovered()) << "covered by the office, the question keeps no hover";
    squad.office.open = false;
    squad.leaveConfirm.open = false;
}

// A lost region has no objectives: its window's "None" row stands inside the window's frame.
TEST_F(CampaignScreenTest, ALostRegionsNoneRowStandsInsideItsWindow)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->MarkLost();
    region->objectives.clear();
    Frames(1);
    Move(at);
    ASSERT_EQ(map->hoveredRegion, region);
    Record();
    const DrawCall* none = rec.FindText(GetText("None"));
    ASSERT_TRUE(none);
    ASSERT_GT(region->infoRect.h, 0);
    EXPECT_GE(none->by, region->infoRect.y);
    EXPECT_LE(none->by + none->h, region->infoRect.y + region->infoRect.h)
        << "the row ends below the window's frame";
}

// The squad's mech tabs stand on the map, under the dimming that an open window lays over it.
TEST_F(CampaignScreenTest, TheMechTabsAreDrawnUnderTheDimmingOfAnOpenWindow)
{
    SquadControl& squad = map->squad;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"office", [&] { squad.office.open = true; }, [&] { squad.office.open = false; }},
        {"leave question", [&] { squad.leaveConfirm.open = true; }, [&] { squad.leaveConfirm.open = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Record();
        ASSERT_FALSE(squad.research.tabs.empty());
        const Rect2D tab = squad.research.tabs[0].hitRect;
        int lastTab = -1;
        int dim = -1;
        for (size_t i = 0; i < rec.calls.size(); ++i) {
            const DrawCall& d = rec.calls[i];
            if (d.kind == DRAWCALL_RECT && d.sx == 0.0f && d.sy == 0.0f && d.colour.r == 0.0f && d.colour.g == 0.0f &&
                d.ex >= static_cast<float>(ScreenSizeX()) && d.ey >= static_cast<float>(ScreenSizeY()) && dim == -1)
                dim = static_cast<int>(i);
            if (d.sx >= tab.x && d.sy >= tab.y && d.sx < tab.x + tab.w && d.sy < tab.y + tab.h &&
                d.ex <= tab.x + tab.w + 1 && d.ey <= tab.y + tab.h + 1 && !(d.sx == 0.0f && d.sy == 0.0f))
                lastTab = static_cast<int>(i);
        }
        ASSERT_NE(dim, -1);
        ASSERT_NE(lastTab, -1) << "the tab was drawn";
        EXPECT_LT(lastTab, dim) << "the tab stands above the dimming";
        c.close();
    }
}

// The mech tabs fade in with the map (the intro's alpha covers them as it covers the island
// window), keeping their own colours.
TEST_F(CampaignScreenTest, TheMechTabsFadeInWithTheMap)
{
    SquadControl& squad = map->squad;
    Record();
    ASSERT_FALSE(squad.research.tabs.empty());
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        squad.Render(0.5f, false);
    }
    const Rect2D tab = squad.research.tabs[0].hitRect;
    int drawn = 0;
    for (const DrawCall& d : rec.calls) {
        if (d.kind != DRAWCALL_RECT && d.kind != DRAWCALL_OUTLINE)
            continue;
        if (d.sx < tab.x - 1 || d.sy < tab.y - 1 || d.ex > tab.x + tab.w + 1 || d.ey > tab.y + tab.h + 1)
            continue;
        ++drawn;
        EXPECT_NEAR(d.colour.a, 0.5f, 0.01f) << d.sx << "," << d.sy;
        EXPECT_LT(d.colour.r + d.colour.g + d.colour.b, 2.5f) << "washed white";
    }
    EXPECT_GT(drawn, 0);
}

// Over the open upgrade screen a press on another mech's tab switches to that mech; the screen
// stays open.
TEST_F(CampaignScreenTest, APressOnAnotherMechsTabOverTheOpenUpgradeScreenSwitchesToIt)
{
    SquadControl& squad = map->squad;
    squad.research.OpenTab(0);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(squad.research.IsOpen());
    ASSERT_EQ(squad.GetOpenWindow(), &squad.research);
    const Point at = Centre(squad.research.tabs[1].hitRect);
    Move(at);
    EXPECT_EQ(squad.research.hoveredTab, 1);
    game->MouseButton(1, 1);
    game->MouseButton(2, 1);
    EXPECT_EQ(squad.research.currentTab, 1);
    EXPECT_TRUE(squad.research.IsOpen());
    EXPECT_FALSE(squad.research.closing);
}

// The tower's banner fade, the map's shake and the spread's pings step with the campaign, once a
// frame: drawing a frame (twice, or under the escape menu) moves none of them.
TEST_F(CampaignScreenTest, TheBannerFadeTheShakeAndTheSpreadsPingsStepOnlyWithTheCampaign)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start

    // The tower sequence: the banner fades and the map shakes.
    map->turn = 3;
    map->AdvanceTurn();
    ASSERT_TRUE(map->towerTimer.IsRunning());
    ASSERT_FALSE(map->spreadTimer.IsRunning());
    Frames(1);
    const float fade = map->warningFade.time;
    const float shake = map->mapShaker.timeLeft;
    Record();
    Record();
    EXPECT_EQ(map->warningFade.time, fade) << "drawing moved the banner's fade";
    EXPECT_EQ(map->mapShaker.timeLeft, shake) << "drawing moved the shake";
    game->OpenGameMenu();
    ASSERT_TRUE(game->gameMenu->open);
    Frames(3);
    Record();
    EXPECT_EQ(map->warningFade.time, fade) << "the fade ran under the escape menu";
    EXPECT_EQ(map->mapShaker.timeLeft, shake) << "the shake ran under the escape menu";
    game->gameMenu->Close();
    Frames(1);
    EXPECT_GT(map->warningFade.time, fade);
    EXPECT_NE(map->mapShaker.timeLeft, shake);

    // A spread whose wave has reached its regions: they ping with the campaign's step, not when drawn.
    map->towerTimer.Stop();
    int source = -1;
    for (int r = 0; r < GameMap::kRegionCount && source == -1; ++r)
        for (int n : map->GetRegionNeighbours(r))
            if (map->regions[n]->GetState() == IncidentRegion::STATE_FREE)
                source = r;
    ASSERT_NE(source, -1);
    map->RevealRegions(source);
    ASSERT_FALSE(map->spreadList.empty());
    map->spreadTimer.time = map->spreadTimer.duration * 0.97f;
    Record();
    for (int r : map->spreadList)
        EXPECT_FALSE(map->regions[r]->pinged) << "drawing pinged region " << r;
    // A frame steps the wave a quarter of a second here: it is set back so that it still runs after.
    map->spreadTimer.time = map->spreadTimer.duration * 0.7f;
    Frames(1);
    ASSERT_TRUE(map->spreadTimer.IsRunning());
    bool pinged = false;
    for (int r : map->spreadList)
        pinged = pinged || map->regions[r]->pinged;
    EXPECT_TRUE(pinged);
}

TEST_F(CampaignScreenTest, TheIslandPanelShowsTheThreatScannerWithItsLeaderLast)
{
    const std::vector<std::string> types = map->GetScannerTypes(0);
    ASSERT_GE(types.size(), 2u);
    for (size_t k = 0; k + 1 < types.size(); ++k)
        EXPECT_EQ(types[k].back(), '1') << "a family shows its first tier: " << types[k];
    EXPECT_NE(types.back().back(), '1') << "the leader is shown as named";
    Record();
    Move(Centre(map->GetIslandScreenRect(0)));
    Record();
    EXPECT_TRUE(Drew(GetText("Island_Threat_Scanner_Text")));
    EXPECT_TRUE(Drew(GetText("Island_Boss")));
    // The scanner stands below the panel and inside the screen.
    const Rect2D panel = map->panelRect;
    EXPECT_LE(panel.y + panel.h, ScreenSizeY()) << panel.y << " " << panel.h;

    Move(Centre(map->GetIslandScreenRect(1)));
    Record();
    EXPECT_TRUE(Drew(GetText("Island_Locked_Text")));
    EXPECT_FALSE(Drew(GetText("Island_Threat_Scanner_Text"))) << "a locked island has no scanner";
}

TEST_F(CampaignScreenTest, AMissionWithAnEnvironmentWarnsOfItInTheMissionWindow)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    int W = 0;
    int before = 0;
    int T = 0;
    // Without an environment the window has no warning section.
    map->AddRegionMission(map->GetRegionIndex(region), "Mission_Purge", "");
    EXPECT_TRUE(region->GetSecondaryLine().empty());
    region->LayoutInfoPanel(W, before, T);
    map->AddRegionMission(map->GetRegionIndex(region), "Mission_Hold", "");
    EXPECT_EQ(region->GetSecondaryLine(), "Env_Rockfall_StratText");
    int after = 0;
    region->LayoutInfoPanel(W, after, T);
    EXPECT_EQ(after, before + 75);

    Move(at);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    Frames(4);
    Record();
    EXPECT_TRUE(Drew(GetText("Warning_Title")));
    EXPECT_TRUE(Drew(GetText("Env_Rockfall_StratText")));
    ASSERT_GT(region->secondaryRect.w, 0);
    EXPECT_FALSE(Drew(GetText("Env_Rockfall_Text")));
    // Hovered, the line shows the environment's description.
    region->LayoutInfoPanel(W, after, T);
    const Point line = region->windowPosition + Centre(region->secondaryRect) + Point(0, T + 10);
    Move(line);
    EXPECT_TRUE(region->SecondaryHovered()) << line.GetString();
    Record();
    EXPECT_TRUE(Drew(GetText("Env_Rockfall_Text")));
}

TEST_F(CampaignScreenTest, TheStickMovesTheMapCursorWithinTheScreen)
{
    SetGamepadInputMode();
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    map->cursorX = map->cursorY = -1.0f;
    map->UpdateMapCursor();
    EXPECT_FLOAT_EQ(map->cursorX, static_cast<float>(ScreenSizeX() / 2 - 50)) << "it starts left of the centre";
    EXPECT_FALSE(map->stickMoving);
    GamepadStick[0] = 1.0f;
    map->UpdateMapCursor();
    EXPECT_TRUE(map->stickMoving);
    EXPECT_NEAR(map->cursorX, ScreenSizeX() / 2 - 50 + 45.0f * GetJoystickFactor(), 0.01f);
    // Half way pushed it goes a quarter as fast.
    const float x = map->cursorX;
    GamepadStick[0] = 0.5f;
    map->UpdateMapCursor();
    EXPECT_NEAR(map->cursorX - x, 45.0f * GetJoystickFactor() / 4.0f, 0.01f);
    GamepadStick[0] = 1.0f;
    for (int i = 0; i < 100; ++i)
        map->UpdateMapCursor();
    EXPECT_FLOAT_EQ(map->cursorX, static_cast<float>(ScreenSizeX()));
    GamepadStick[0] = 0.0f;
    map->UpdateMapCursor();
    EXPECT_FALSE(map->stickMoving);
    g_fFrameDelta = delta;
}

// The cursor follows the stick in the campaign's frame, not in its drawing: under the escape
// menu (the campaign paused, still drawn) it stands still, and it moves again once the menu is shut.
TEST_F(CampaignScreenTest, TheStickMovesTheMapCursorOnlyWhileTheCampaignRuns)
{
    EnterFirstIsland();
    SetGamepadInputMode();
    Frames(2);
    const float startX = map->cursorX;
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
    game->OpenGameMenu();
    ASSERT_TRUE(game->gameMenu && game->gameMenu->open);
    GamepadStick[0] = 1.0f;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        Record();
    }
    EXPECT_FLOAT_EQ(map->cursorX, startX) << "the stick moved the map's cursor under the escape menu";
    game->gameMenu->Close();
    Frames(3);
    EXPECT_GT(map->cursorX, startX);
    GamepadStick[0] = 0.0f;
}

// A controller player chooses with the map's cursor, in the world view as on the island: the
// cursor is drawn over the islands (lit over one that can be entered), the island it lit stays lit
// through the frame loop's "no pointer" (CApp tells the game so every frame in gamepad input), A
// enters it; then, on the island, the cursor lights a region and A opens its mission window.
TEST_F(CampaignScreenTest, TheControllersCursorLightsAnIslandAndARegionAndAEntersThem)
{
    SetGamepadInputMode();
    auto loopFrame = [this] {
        Frames(1);
        game->MouseMove(-1, -1);
    };
    auto putCursor = [this](const Point& p) {
        map->cursorX = static_cast<float>(p.x);
        map->cursorY = static_cast<float>(p.y);
    };
    putCursor(Centre(map->GetIslandScreenRect(0)));
    loopFrame();
    EXPECT_EQ(map->hoveredIsland, 0) << "the island under the cursor was forgotten";
    Record();
    EXPECT_TRUE(DrewImage("gamepad/cursor_on.png")) << "the world view drew no lit cursor over a selectable island";
    EXPECT_TRUE(Drew(GetText("Gamepad_Select")));
    // Off every island the cursor is drawn unlit.
    putCursor(Point(5, ScreenSizeY() - 5));
    loopFrame();
    EXPECT_EQ(map->hoveredIsland, -1);
    Record();
    EXPECT_TRUE(DrewImage("gamepad/cursor_off.png"));
    EXPECT_FALSE(DrewImage("gamepad/cursor_on.png"));
    game->ControllerButton(1, 0);
    game->ControllerButton(2, 0);
    EXPECT_TRUE(map->worldView) << "A off every island entered one";

    putCursor(Centre(map->GetIslandScreenRect(0)));
    loopFrame();
    game->ControllerButton(1, 0);
    game->ControllerButton(2, 0);
    ASSERT_FALSE(map->worldView) << "A over the first island did not enter it";
    for (int i = 0; i < 40 && (map->cameraTimer.IsRunning() || map->islandEntered); ++i) {
        loopFrame();
        Record();
    }
    if (map->squad.office.IsOpen())
        map->squad.office.Close();
    loopFrame();
    Record();

    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    putCursor(at);
    loopFrame();
    EXPECT_EQ(map->hoveredRegion, region) << "the region under the cursor was forgotten";
    game->ControllerButton(1, 0);
    game->ControllerButton(2, 0);
    EXPECT_EQ(map->pendingRegion, region) << "A over a mission's region did not open it";
}

// While a window stands over the map the controller works that window: the map's cursor and its
// Select hint are not drawn under its dimming (the office greeting an entered island) nor under its
// own hint row (the upgrade screen), and come back once it has closed.
TEST_F(CampaignScreenTest, TheControllersMapCursorAndSelectHintStayAwayWhileAWindowIsOpen)
{
    SetGamepadInputMode();
    auto loopFrame = [this] {
        Frames(1);
        game->MouseMove(-1, -1);
        Record();
    };
    auto drewCursor = [this] {
        return DrewImage("gamepad/cursor_on.png") || DrewImage("gamepad/cursor_off.png") ||
               Drew(GetText("Gamepad_Select"));
    };
    map->cursorX = static_cast<float>(Centre(map->GetIslandScreenRect(0)).x);
    map->cursorY = static_cast<float>(Centre(map->GetIslandScreenRect(0)).y);
    loopFrame();
    ASSERT_TRUE(drewCursor()) << "the world view drew no cursor with nothing over it";
    game->ControllerButton(1, 0);
    game->ControllerButton(2, 0);
    ASSERT_FALSE(map->worldView) << "A over the first island did not enter it";
    for (int i = 0; i < 60 && !map->squad.office.IsOpen(); ++i)
        loopFrame();
    ASSERT_TRUE(map->squad.office.IsOpen()) << "the office did not greet the squad";
    loopFrame();
    EXPECT_FALSE(drewCursor()) << "the map's cursor or Select hint is drawn under the office";

    map->squad.office.Close();
    for (int i = 0; i < 5; ++i)
        loopFrame();
    ASSERT_FALSE(map->squad.IsWindowOpen());
    EXPECT_TRUE(drewCursor()) << "the cursor did not come back once the office closed";

    // X opens the upgrade screen over the island.
    game->ControllerButton(1, 2);
    game->ControllerButton(2, 2);
    for (int i = 0; i < 10; ++i)
        loopFrame();
    ASSERT_TRUE(map->squad.research.IsOpen()) << "X did not open the upgrade screen";
    EXPECT_FALSE(drewCursor()) << "the map's cursor or Select hint is drawn under the upgrade screen";
}

TEST_F(CampaignScreenTest, ARegionThatChangesHandsSaysSoOverItself)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->SetState(IncidentRegion::STATE_MISSION, false);
    EXPECT_TRUE(region->GetAlert().empty()) << "a new mission is not announced";
    region->SetState(IncidentRegion::STATE_SECURED, true);
    EXPECT_TRUE(region->GetAlert().empty()) << "a silent change shows nothing";
    region->SetState(IncidentRegion::STATE_LOST, false);
    EXPECT_EQ(region->GetAlert(), "Alert_Lost");
    EXPECT_FLOAT_EQ(region->alert.duration, 3.0f);
    Record();
    EXPECT_TRUE(Drew(GetText("Alert_Lost")));
    // It is gone after its 3 s (48 frames of a sixteenth of a second).
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    for (int i = 0; i < 47; ++i)
        region->UpdateAnimation();
    EXPECT_TRUE(region->alert.IsShowing());
    for (int i = 0; i < 3; ++i)
        region->UpdateAnimation();
    EXPECT_FALSE(region->alert.IsShowing());
    g_fFrameDelta = delta;
}

TEST_F(CampaignScreenTest, TheSkillWordGivesEverySquadPilotThatFirstSkill)
{
    Console::Toggle();
    Console::OnTextInput("skill Grid");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    Frames(1);
    int pilots = 0;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->GetPilot()) {
            ++pilots;
            ASSERT_FALSE(mech->GetPilot()->GetSkills().empty());
            EXPECT_EQ(mech->GetPilot()->GetSkills()[0].id, "Grid");
        }
    EXPECT_GT(pilots, 0);
}

// Skipping the training once on the first island shows the power grid tip: the whole box on the
// screen, hanging under the grid's cells in the top bar.
TEST_F(CampaignScreenTest, ThePowerGridTipHangsUnderTheGridOnScreen)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Rewards", "Tutorial_Final", "Tutorial_Money"};
    EnterFirstIsland();
    for (int i = 0; i < 30 && !map->squad.tutorialOffer.open; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(map->squad.tutorialOffer.open) << "the first island offers the training";
    map->squad.tutorialOffer.chosen = 1;  // "skip it this time"
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_EQ(map->tips.size(), 1u);
    const TipWindow& tip = map->tips.front();
    EXPECT_EQ(tip.GetText(), "Tutorial_PowerGrid");
    const Rect2D box = tip.rect;
    EXPECT_GE(box.x - 7, 0);
    EXPECT_GE(box.y - 7, 0);
    EXPECT_LE(box.x + box.w + 7, ScreenSizeX());
    EXPECT_LE(box.y + box.h + 7, ScreenSizeY());
    const Rect2D cells = map->gridView.powerRect;
    const int left = map->topBarOffset.x + cells.x;
    EXPECT_GE(tip.anchor.x, left);
    EXPECT_LE(tip.anchor.x, left + cells.w);
    EXPECT_GT(tip.anchor.y, cells.y + map->topBarOffset.y) << "the arrow points up at the grid";
    EXPECT_GT(box.y, tip.anchor.y);
}

// Playing the training queues the power grid tip for the map; tips turned off in the training's
// options mean it is not shown when the squad comes back.
TEST_F(CampaignScreenTest, ThePowerGridTipQueuedBeforeTheTrainingStaysHiddenOnceTipsAreOff)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Rewards", "Tutorial_Final", "Tutorial_Money"};
    EnterFirstIsland();
    for (int i = 0; i < 30 && !map->squad.tutorialOffer.open; ++i)
        Frames(1);
    ASSERT_TRUE(map->squad.tutorialOffer.open);
    map->squad.tutorialOffer.chosen = 0;  // play the training
    for (int i = 0; i < 10 && !map->GetActiveBattle(); ++i)
        Frames(1);
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(map->tips.size(), 1u) << "the tip waits for the map";
    profile->hide_tutorials = true;  // what the options' tips toggle does
    battle->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map->victoryInUse; ++i)
        Frames(1);
    ASSERT_NE(map->victoryInUse, nullptr);
    map->victoryInUse->Close();
    for (int i = 0; i < 600 && map->GetActiveBattle(); ++i)
        Frames(1);
    ASSERT_EQ(map->GetActiveBattle(), nullptr);
    Frames(5);
    Record();
    EXPECT_TRUE(map->tips.empty());
    EXPECT_FALSE(Drew(GetText("Tutorial_PowerGrid_Title")));
}

// The campaign's grid is drawn in the map's layout only by the map's own top bar; a battle of the
// campaign draws the same grid as its boxed bar at the battle's place.
TEST_F(CampaignScreenTest, OnlyTheMapsTopBarDrawsTheGridInTheMapsLayout)
{
    StartFirstBattle();
    Record();
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_TRUE(battle);
    EXPECT_FALSE(battle->gridBox.onMap);
    ASSERT_EQ(battle->gridBox.grid, &map->grid);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        battle->gridBox.Render(-1);
    }
    EXPECT_EQ(map->grid.anchor, LuaGetImageLoc(g_ActiveLua, "combat_morale_bar"));
    EXPECT_EQ(battle->gridBox.rects.size(), 1u) << "the battle's bar stands in its box";
}

// A campaign battle's objective box lists the objective its briefing named.
TEST_F(CampaignScreenTest, TheBattlesObjectiveBoxListsTheMissionsObjective)
{
    StartFirstBattle();
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_TRUE(battle);
    ASSERT_EQ(g_ActiveLua.RunString("function MissionObjectiveOf(id) return _G[id].Objective or '' end"), "");
    const std::string objective = CallLuaFunction<std::string>(g_ActiveLua, "MissionObjectiveOf", battle->sMission);
    ASSERT_FALSE(objective.empty()) << battle->sMission;
    bool listed = false;
    for (int i = 0; i < 60 && !listed; ++i) {
        Frames(1);
        for (const ObjectiveEntry& e : battle->objectives.entries)
            listed = listed || e.text == objective;
    }
    EXPECT_TRUE(listed) << objective;
}

// The core tip's arrow touches the core icon as the top bar draws it: the icon sits left of its
// count and moves with the count's width, and the controller's layout widens the bar and moves it
// all; the tip follows in each, with one core and with a four-digit purse.
TEST_F(CampaignScreenTest, TheCoreTipPointsAtTheCoreIconInEitherLayout)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final",
                          "Tutorial_PowerGrid", "Tutorial_Money"};
    EnterFirstIsland();
    map->squad.bank.cores = 1;
    Frames(2);
    ASSERT_EQ(map->tips.size(), 1u);
    ASSERT_EQ(map->tips.front().GetText(), "Tutorial_Cores");
    // The first drawn image of the name high on the screen, as (left, right, bottom).
    auto drawn = [this](const std::string& image, float& l, float& r, float& b) {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image == image && c.sy < 200.0f) {
                l = c.sx, r = c.ex, b = c.ey;
                return true;
            }
        return false;
    };
    std::vector<float> icons;
    for (bool pad : {false, true})
        for (int cores : {1, 1234}) {
            if (pad)
                SetGamepadInputMode();
            else
                ResetInputMode();
            map->squad.bank.cores = cores;
            for (int i = 0; i < 6; ++i)
                Frames(1);
            Record();
            SCOPED_TRACE(std::string(pad ? "pad" : "mouse") + ", cores " + std::to_string(cores));
            float il = 0, ir = 0, ib = 0, al = 0, ar = 0, ab = 0;
            ASSERT_TRUE(drawn("ui/strategy/icon_cores.png", il, ir, ib));
            ASSERT_TRUE(drawn("ui/tip_arrow_vertical.png", al, ar, ab)) << "the tip hangs under the bar";
            const float icon = (il + ir) / 2, arrow = (al + ar) / 2;
            EXPECT_NEAR(arrow, icon, 2.0f) << "the arrow at " << arrow << ", the icon from " << il << " to " << ir;
            icons.push_back(icon);
        }
    ResetInputMode();
    // The cases moved the icon: the pad's bar and the wide count each put it elsewhere.
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[0], icons[2]);
}

// The map's front tips, once each per profile: the core tip at the core counter stays (a click on
// it does not close it) until the upgrade screen opens; the weapon and pilot tips, once the
// storage holds one, close on their button and leave the tip list. None shows in the world view's
// first frames without a reason, nor twice.
TEST_F(CampaignScreenTest, TheMapTipsForCoresAndStoredWeaponsAndPilotsShowOnceEach)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final",
                          "Tutorial_PowerGrid", "Tutorial_Money"};
    EnterFirstIsland();
    map->squad.bank.cores = 0;
    Frames(3);
    ASSERT_TRUE(map->tips.empty()) << map->tips.front().GetText() << ": nothing held, no tip";

    map->squad.bank.cores = 1;
    Frames(2);
    ASSERT_EQ(map->tips.size(), 1u);
    EXPECT_EQ(map->tips.front().GetText(), "Tutorial_Cores");
    EXPECT_TRUE(map->tips.front().bStays);
    EXPECT_TRUE(IsTutorialSeen("Tutorial_Cores"));
    // The box opens over a few frames before its text shows.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(Drew(GetText("Tutorial_Cores_Title")));
    EXPECT_NE(GetText("Tutorial_Cores_Text"), "Tutorial_Cores_Text");
    const Rect2D box = map->tips.front().rect;
    ASSERT_GT(box.w, 0);
    Click(Centre(box));
    Frames(3);
    ASSERT_EQ(map->tips.size(), 1u) << "the core tip stays through a click";
    EXPECT_FALSE(map->tips.front().IsClosed());

    // The upgrade screen opened over it takes it away.
    map->squad.research.OpenTab(0);
    Frames(1);
    Record();
    EXPECT_TRUE(map->tips.empty());
    map->squad.research.Close();
    for (int i = 0; i < 20 && map->squad.IsWindowOpen(); ++i) {
        Frames(1);
        Record();
    }
    ASSERT_FALSE(map->squad.IsWindowOpen());
    Frames(2);
    EXPECT_TRUE(map->tips.empty()) << "the core tip is shown once";

    map->squad.research.AddWeapon("Prime_Ramfist");
    Frames(2);
    ASSERT_EQ(map->tips.size(), 1u);
    EXPECT_EQ(map->tips.front().GetText(), "Tutorial_Weapon");
    EXPECT_FALSE(map->tips.front().bStays);
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(Drew(GetText("Tutorial_Weapon_Title")));
    // Dismissed by a click, it closes and leaves the list; the pilot tip follows once a pilot waits.
    Click(Centre(map->tips.front().rect));
    EXPECT_TRUE(map->tips.front().IsClosed());
    map->squad.research.AddPilot("Pilot_Soldier");
    for (int i = 0; i < 10 && !(map->tips.size() == 1 && map->tips.front().GetText() == "Tutorial_Pilot"); ++i) {
        Frames(1);
        Record();
    }
    ASSERT_EQ(map->tips.size(), 1u);
    EXPECT_EQ(map->tips.front().GetText(), "Tutorial_Pilot");
    // It opens over a few frames, as the others did.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(Drew(GetText("Tutorial_Pilot_Title")));
    EXPECT_TRUE(IsTutorialSeen("Tutorial_Weapon"));
    EXPECT_TRUE(IsTutorialSeen("Tutorial_Pilot"));
}

// The map's radio speaks beside the squad's mech tabs, not over them: the tabs stay under the
// radio window, so a portrait on them would hide a tab the player wants to click.
TEST_F(CampaignScreenTest, TheMapRadiosPortraitLeavesTheMechTabsClear)
{
    Record();
    const std::vector<TamselButton>& tabs = map->squad.research.tabs;
    ASSERT_FALSE(tabs.empty());
    // The portrait's frame with its name plate below it (122 square, 145 high with the plate).
    const Point at = map->GetVoicePortrait(GetCurrentSquad().mechs.at(0)->GetId());
    const Rect2D portrait(at, 122, 145);
    for (const TamselButton& tab : tabs) {
        const Rect2D r = tab.hitRect;
        const bool apart = r.x + r.w <= portrait.x || portrait.x + portrait.w <= r.x || r.y + r.h <= portrait.y ||
                           portrait.y + portrait.h <= r.y;
        EXPECT_TRUE(apart) << "a tab at " << r.x << "," << r.y << " lies under the portrait at " << at.x << "," << at.y;
    }
    EXPECT_GE(at.y, 60) << "the portrait stands below the top bar";
    EXPECT_LE(at.y + 145, ScreenSizeY()) << "the name plate stays on the screen";
}

// The panel of a locked island under the pointer stands over the map's radio where the two meet:
// the panel of a lower island opening left of it reaches over the radio's box, which was drawn over
// the panel and hid its words.
TEST_F(CampaignScreenTest, TheHoveredIslandsPanelStandsOverTheMapsRadio)
{
    map->gameStartVoiceDone = true;
    Frames(1);
    map->radio.Reset();
    ClearVoicePopupQueue();
    Pawn* mech = GetCurrentSquad().mechs.at(0);
    ASSERT_TRUE(mech);
    VoicePopup line;
    line.pawn = mech->GetId();
    line.text = line.nativeText = "Gamestart";
    AddVoicePopup(line);
    for (int i = 0; i < 20 && !(map->radio.IsShowing() && map->radio.slideTimer.finished); ++i)
        Frames(1);
    ASSERT_TRUE(map->radio.IsShowing());
    // What the radio draws by itself this frame, and where.
    DrawRecorder alone;
    alone.texts = true;
    {
        ScopedDrawRecording recording(alone);
        map->radio.Render();
    }
    ASSERT_FALSE(alone.calls.empty());
    auto isRadios = [&](const DrawCall& c) {
        return std::any_of(alone.calls.begin(), alone.calls.end(), [&](const DrawCall& r) {
            return r.kind == c.kind && r.image == c.image && std::fabs(r.sx - c.sx) < 0.5f && std::fabs(r.sy - c.sy) < 0.5f &&
                   std::fabs(r.ex - c.ex) < 0.5f && std::fabs(r.ey - c.ey) < 0.5f;
        });
    };
    int met = 0;
    for (int i = 0; i < 4; ++i) {
        if (map->IsIslandSelectable(i))
            continue;
        Move(Centre(map->GetIslandScreenRect(i)));
        ASSERT_EQ(map->hoveredIsland, i);
        Record();
        const Rect2D panel = map->panelRect;
        const DrawCall* title = rec.FindText(GetText("Island_Locked_Text"));
        ASSERT_TRUE(title) << "island " << i;
        const size_t titleAt = static_cast<size_t>(title - rec.calls.data());
        bool meets = false;
        for (const DrawCall& r : alone.calls)
            meets = meets || (r.kind == DRAWCALL_TEXT && std::min(r.bx + r.w, static_cast<float>(panel.x + panel.w)) >
                                                             std::max(r.bx, static_cast<float>(panel.x)) &&
                              std::min(r.by + r.h, static_cast<float>(panel.y + panel.h)) > std::max(r.by, static_cast<float>(panel.y)));
        if (!meets)
            continue;
        ++met;
        for (size_t k = titleAt; k < rec.calls.size(); ++k)
            EXPECT_FALSE(isRadios(rec.calls[k])) << "island " << i << ": the radio's \"" << rec.calls[k].image
                                                 << "\" drawn over the island's panel";
    }
    EXPECT_GT(met, 0) << "no locked island's panel meets the radio's line";
}

TEST_F(CampaignScreenTest, TheMapRadioShowsEachLineForItsOwnTimeAndFallsSilentUnderTheMissionWindow)
{
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    EnterFirstIsland();
    map->gameStartVoiceDone = true;
    Frames(1);
    map->radio.Reset();
    ClearVoicePopupQueue();
    Pawn* mech = GetCurrentSquad().mechs.at(0);
    ASSERT_TRUE(mech);
    VoicePopup line;
    line.pawn = mech->GetId();
    // A short line: by its own length it would show for 1.5 x 1.3 s.
    line.text = line.nativeText = "Gamestart";
    AddVoicePopup(line);
    // The box slides in (0.23 s), shows the line for 4.5 s and slides out.
    int shown = 0;
    for (int i = 0; i < 200 && (shown == 0 || map->radio.IsBusy()); ++i) {
        Frames(1);
        if (map->radio.IsShowing()) {
            // The line starts with its own time; from the next step on the map holds it to its own.
            if (++shown > 1) {
                EXPECT_FLOAT_EQ(map->radio.displayTimer.duration, GameMap::kMapRadioLineTime);
            }
        }
    }
    const float seconds = static_cast<float>(shown) * 0.0625f;
    EXPECT_GT(seconds, GameMap::kMapRadioLineTime) << shown;
    EXPECT_LT(seconds, GameMap::kMapRadioLineTime + 0.75f) << shown;

    // A region's mission window silences the map's radio; the region's own carries the briefing.
    AddVoicePopup(line);
    Frames(3);
    ASSERT_TRUE(map->radio.IsShowing());
    // The camera settles as the screen is drawn.
    for (int i = 0; i < 12 && map->cameraTimer.IsRunning(); ++i) {
        Frames(1);
        Record();
    }
    // A region with a mission that the pointer reaches (the top bar may cover one near the top).
    IncidentRegion* region = nullptr;
    Point at;
    for (auto& r : map->regions) {
        if (r->GetState() != IncidentRegion::STATE_MISSION)
            continue;
        at = Centre(map->GetRegionScreenRect(r.get()));
        Move(at);
        if (map->hoveredRegion == r.get()) {
            region = r.get();
            break;
        }
    }
    ASSERT_TRUE(region);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        Record();
        EXPECT_FALSE(map->radio.IsBusy()) << "frame " << i;
        EXPECT_FALSE(map->radio.HasPending()) << "frame " << i;
        // A line raised meanwhile does not cut the briefing.
        if (i == 20)
            AddVoicePopup(line);
    }
    EXPECT_TRUE(region->radio.briefingShown) << "the briefing stays while the window is open";
    EXPECT_TRUE(Drew(GetText(region->briefing))) << region->briefing;

    // Closed, the map speaks again; an open office silences it too.
    game->KeyDown(1, SDLK_ESCAPE);
    Frames(8);
    ClearVoicePopupQueue();
    AddVoicePopup(line);
    Frames(3);
    EXPECT_TRUE(map->radio.IsShowing());
    map->squad.office.Open();
    Frames(1);
    EXPECT_FALSE(map->radio.IsBusy()) << "the office holds the map";
    map->squad.office.Close();
    g_fFrameDelta = delta;
}

// The island's last-stretch warning holds its text inside its frame in every size and script.
TEST_F(CampaignScreenTest, TheIslandsIncidentWarningHoldsItsTextInsideItsFrame)
{
    EnterFirstIsland();
    map->turn = 4;
    for (const int language : {1, 15, 17}) {
        for (const int large : {0, 1}) {
            SetLanguage(language);
            SetSetting("large_font", large);
            const std::string what = GetLanguageName(language) + (large ? ", large text" : "");
            Frames(1);
            Record();
            const DrawCall* title = rec.FindText(GetText("Incident_Warning_Title"));
            const DrawCall* body = rec.FindText(GetText("Incident_Warning"));
            ASSERT_TRUE(title && body) << what;
            const DrawCall* frame = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.sx <= title->bx && c.ex >= title->bx + title->w && c.sy <= title->by &&
                    c.ey >= title->by + title->h && (!frame || c.ex - c.sx < frame->ex - frame->sx))
                    frame = &c;
            ASSERT_TRUE(frame) << what;
            EXPECT_GE(body->bx, frame->sx + 4) << what << ": the text touches the left side";
            EXPECT_LE(body->bx + body->w, frame->ex - 4) << what << ": the text touches the right side";
            EXPECT_LE(body->by + body->h, frame->ey) << what << ": the text runs out at the bottom";
        }
    }
    SetSetting("large_font", 0);
    SetLanguage(1);
}

TEST_F(CampaignScreenTest, TheIslandViewHidesItsIncidentWarningWhileTheMissionEndWindowStands)
{
    EnterFirstIsland();
    map->turn = 4;
    Frames(1);
    Record();
    EXPECT_FALSE(map->victoryShown);
    EXPECT_TRUE(Drew(GetText("Incident_Warning_Title"))) << "the island's last stretch is announced";

    // A battle of the island, then a mission-end window over the island view.
    ASSERT_NO_FATAL_FAILURE(StartMissionBattle());
    VictoryScreen screen(g_ActiveLua);
    screen.Open();
    map->victoryInUse = &screen;
    Record();
    EXPECT_FALSE(map->victoryShown) << "the flag follows the window from the next step";
    Frames(1);
    Record();
    EXPECT_TRUE(map->victoryShown);
    EXPECT_FALSE(Drew(GetText("Incident_Warning_Title"))) << "the mission-end window stands over the island";

    map->victoryInUse = nullptr;
    Frames(1);
    EXPECT_FALSE(map->victoryShown);
}

TEST_F(CampaignScreenTest, TheIslandQuestEarnsTheRewardAtTheIslandsEndUnlessFailedOrGivenUp)
{
    struct Case {
        const char* name;
        int progress;      // 1: a mission ended with an objective short of its best
        bool storeVisited; // the store was opened before the island's end
        bool officeOpen;   // a window stands open when the reward is earned
        bool earned;
    };
    const Case cases[] = {
        {"every objective met", 0, false, false, true},
        {"an objective short of its best", 1, false, false, false},
        {"the store visited first", 0, true, false, false},
        {"earned under the office", 0, false, true, true},
    };
    AchievementTracker& tracker = GetProfileAchievements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map = nullptr;
        game.reset();
        QuestTracker::Reset();
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        map = game->map.get();
        map->introSlide.Stop();
        map->introSlide.finished = false;
        map->ClearTips();
        EnterFirstIsland();
        SquadControl& squad = map->squad;
        ASSERT_EQ(QuestTracker::GetId(), QuestTracker::QUEST_ISLAND);
        ASSERT_FALSE(squad.reward.rewards.empty());
        QuestTracker::SetProgress(c.progress);
        Frames(2);
        EXPECT_FALSE(squad.rewardPending) << "nothing is earned before the island's end";
        if (c.storeVisited) {
            squad.store.Open();
            Frames(1);
            squad.store.Close();
            Frames(8);
        }
        if (c.officeOpen)
            squad.office.Open();
        const int perfect = tracker.GetCounter("Global_Meta_Perfect");
        map->turn = 5;
        Frames(2);
        EXPECT_EQ(squad.rewardPending, c.earned);
        EXPECT_EQ(tracker.GetCounter("Global_Meta_Perfect"), perfect + (c.earned ? 1 : 0));
        if (c.officeOpen) {
            EXPECT_FALSE(squad.reward.IsOpen()) << "the reward window waits for the office";
            squad.office.Close();
            Frames(8);
        }
        EXPECT_EQ(squad.reward.IsOpen(), c.earned) << "the reward window opens by itself";
        // The island window: the reward first, then the store and the way out.
        Frames(1);
        EXPECT_EQ(squad.rewardButton.IsEnabled(), c.earned);
        EXPECT_EQ(squad.storeButton.IsEnabled(), !c.earned);
        EXPECT_EQ(squad.leaveButton.IsEnabled(), !c.earned);
        if (!c.earned)
            continue;
        // Claimed, the reward is gone for the island: the store and the way out open.
        squad.reward.claimed = true;
        squad.reward.Close();
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            Record();
        }
        EXPECT_FALSE(squad.rewardPending);
        EXPECT_FALSE(squad.reward.IsOpen());
        EXPECT_TRUE(squad.storeButton.IsEnabled());
        EXPECT_TRUE(squad.leaveButton.IsEnabled());
    }
}

TEST_F(CampaignScreenTest, TheRegionWordWaitsForTheOfficeAsTheClickWould)
{
    Record();
    Click(Centre(map->GetIslandScreenRect(0)));
    for (int i = 0; i < 40 && !map->squad.office.IsOpen(); ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(map->squad.office.IsOpen()) << "the office greets the squad";
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    const int r = map->GetRegionIndex(region);
    // The island, its developer words included, stands still under the office.
    Type("region " + std::to_string(r));
    Frames(2);
    EXPECT_EQ(map->pendingRegion, nullptr);
    EXPECT_FALSE(region->IsInfoOpen()) << "no mission window under the office";
    EXPECT_FALSE(map->IsBattleRunning());

    map->squad.office.Close();
    Frames(8);
    Type("region " + std::to_string(r));
    for (int i = 0; i < 40 && !map->IsBattleRunning(); ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(map->IsBattleRunning()) << "once the office has closed the word deploys";
}

// The controller walks the mission window's rows (the status line, each objective, the secondary
// line) and wraps to none; the row is forgotten once the controller is put down.
TEST_F(CampaignScreenTest, TheControllerWalksTheMissionWindowsRowsAndForgetsThemForTheMouse)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    Click(at);
    ASSERT_TRUE(region->IsInfoOpen());
    Frames(4);
    region->FetchObjectives(region->GetState());
    const int n = static_cast<int>(region->objectives.size()) + (region->GetSecondaryLine().empty() ? 0 : 1);
    ASSERT_GT(n, 0);
    SetGamepadInputMode();
    std::vector<int> down;
    for (int i = 0; i < n + 2; ++i) {
        region->ControllerButton(1, 12);
        down.push_back(region->gamepadRow);
    }
    std::vector<int> expected;
    for (int k = 0; k <= n; ++k)
        expected.push_back(k);
    expected.push_back(-1);
    EXPECT_EQ(down, expected);
    region->ControllerButton(1, 11);
    EXPECT_EQ(region->gamepadRow, n) << "up from none goes to the last row";
    region->UpdateAnimation();
    EXPECT_EQ(region->gamepadRow, n) << "kept while the controller is in use";
    SetMouseInputMode();
    region->UpdateAnimation();
    EXPECT_EQ(region->gamepadRow, -1);
}

// The mission window's rows are the objectives' own drawing: a secured region shows which rewards
// were earned (lit icons) and which objective failed (red text); an offered mission shows every
// reward still to earn, and its objectives do not look failed. The controller's row shows its
// objective's reward tooltip as the pointer's does.
TEST_F(CampaignScreenTest, TheMissionWindowsRowsShowWhatEachObjectiveEarnedAndTellTheControllerIts)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    const std::string text = "Keep the dam standing";
    auto draw = [&] {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        region->RenderInfoWindow(200, 200, 60, 60);
    };
    struct Case {
        const char* name;
        int state;
        int rep;
        int potential;
        int lit;
        int off;
        bool red;
    };
    const Case cases[] = {
        {"offered", IncidentRegion::STATE_MISSION, 2, 2, 0, 2, false},
        {"earned in part", IncidentRegion::STATE_SECURED, 1, 2, 1, 1, false},
        {"earned", IncidentRegion::STATE_SECURED, 2, 2, 2, 0, false},
        {"failed", IncidentRegion::STATE_SECURED, 0, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        region->SetState(c.state, true);
        region->objectives = {RepObj(text, c.rep, c.potential)};
        draw();
        EXPECT_EQ(rec.Count("ui/star_strat.png"), c.lit);
        EXPECT_EQ(rec.Count("ui/star_strat_off.png"), c.off);
        const DrawCall* row = rec.FindText(text);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->colour.g < 0.5f, c.red) << row->colour.r << "," << row->colour.g << "," << row->colour.b;
        EXPECT_EQ(region->objectives[0].rep, c.rep) << "the record keeps what the objective pays";
    }

    region->SetState(IncidentRegion::STATE_MISSION, true);
    region->objectives = {RepObj(text, 1, 1)};
    SetGamepadInputMode();
    region->hoveredObjective = -1;
    for (int row : {0, 1, 2}) {
        region->gamepadRow = row;
        draw();
        EXPECT_EQ(Drew(GetText("TipTitle_RepObj")), row == 1) << "gamepad row " << row;
    }
}

// A secured region's objective worth several icons lights the same ones, left to right, in its
// label on the map and in its row of the mission window.
TEST_F(CampaignScreenTest, ARegionsLabelAndWindowLightTheSameIconsOfARow)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->SetState(IncidentRegion::STATE_SECURED, true);
    // Lit pattern of the strategic star icons in drawing order (left to right).
    auto pattern = [&](const std::function<void()>& draw) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            draw();
        }
        std::string lit;
        for (const DrawCall& c : rec.calls)
            if (c.image == "ui/star_strat.png" || c.image == "ui/star_strat_off.png")
                lit += c.image == "ui/star_strat.png" ? '1' : '0';
        return lit;
    };
    for (const auto& [rep, expected] : {std::pair<int, const char*>{1, "001"}, {2, "011"}, {0, "000"}, {3, "111"}}) {
        SCOPED_TRACE(rep);
        region->objectives = {RepObj("Keep the dam standing", rep, 3)};
        EXPECT_EQ(pattern([&] { region->RenderLabel(at.x, at.y); }), expected);
        EXPECT_EQ(pattern([&] { region->RenderInfoWindow(200, 200, 60, 60); }), expected);
    }
}

// The squad's windows take the input in their order (the upgrade screen over the corporation's
// windows), and a window covered by another drops its hover when the pointer moves.
TEST_F(CampaignScreenTest, TheSquadsWindowsStandInTheirOrderAndACoveredOneDropsItsHover)
{
    SquadControl& squad = map->squad;
    struct Pair {
        const char* name;
        FocusWindow* upper;
        FocusWindow* lower;
    };
    const Pair pairs[] = {
        {"upgrade screen over the office", &squad.research, &squad.office},
        {"upgrade screen over the reward window", &squad.research, &squad.reward},
        {"upgrade screen over the store", &squad.research, &squad.store},
        {"office over the leave question", &squad.office, &squad.leaveConfirm},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        p.lower->open = true;
        p.upper->open = true;
        EXPECT_EQ(squad.GetOpenWindow(), p.upper);
        p.upper->open = false;
        EXPECT_EQ(squad.GetOpenWindow(), p.lower);
        p.lower->open = false;
    }

    squad.bank.reputation = 5;
    squad.RequestLeave();
    ASSERT_TRUE(squad.leaveConfirm.open);
    squad.leaveConfirm.Layout();
    const Point yes = Centre(squad.leaveConfirm.yesButton.hitRect);
    squad.MouseMove(yes.x, yes.y);
    ASSERT_TRUE(squad.leaveConfirm.yesButton.IsHovered());
    squad.office.open = true;
    squad.MouseMove(yes.x, yes.y);
    EXPECT_FALSE(squad.leaveConfirm.yesButton.IsHovered()) << "covered by the office, the question keeps no hover";
    squad.office.open = false;
    squad.leaveConfirm.open = false;
}

// The island stands still under every window of the squad but a pilot's card: its tower sequence
// waits there and goes on once the window has closed. Under the card it goes on (the autosave of a
// won battle waits for it).
TEST_F(CampaignScreenTest, TheIslandStandsStillUnderEveryWindowOfTheSquad)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    ASSERT_FALSE(map->spreadTimer.IsRunning());
    ASSERT_FALSE(map->squad.IsWindowOpen());
    SquadControl& squad = map->squad;
    struct Window {
        const char* name;
        std::function<void()> open;
    };
    const Window windows[] = {
        {"none", [] {}},
        {"office", [&] { squad.office.Open(); }},
        {"reward window", [&] { squad.reward.open = true; }},
        {"store", [&] { squad.store.Open(); }},
        {"upgrade screen", [&] { squad.research.Open(); }},
        {"pilot news", [&] { GetPilotNews(g_ActiveLua).AddPromotedPilot(GetCurrentSquad().mechs[0]->GetPilot()); }},
        {"leave question", [&] { squad.leaveConfirm.Ask(false, true, "Leave_Confirm"); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        Frames(1);
        const bool anyOpen = std::string(w.name) != "none";
        const bool covered = anyOpen && std::string(w.name) != "pilot news";
        ASSERT_EQ(squad.IsWindowOpen(), anyOpen);
        map->towerTimer.Start(0.0f);
        Frames(3);
        if (covered) {
            EXPECT_EQ(map->towerTimer.GetTime(), 0.0f);
        } else {
            EXPECT_GT(map->towerTimer.GetTime(), 0.0f);
        }
        map->towerTimer.Stop();
        for (FocusWindow* open : std::initializer_list<FocusWindow*>{&squad.office, &squad.reward, &squad.store, &squad.research,
                                                                      &GetPilotNews(g_ActiveLua), &squad.leaveConfirm})
            open->open = false;
    }
}

// Entering an island, the camera flies in as the campaign steps (drawn or not); the office greets
// the squad, and the run counts as settled for the autosave, only once it has arrived.
TEST_F(CampaignScreenTest, TheOfficeAndTheAutosaveWaitForTheCamerasFlightIntoTheIsland)
{
    Record();
    Click(Centre(map->GetIslandScreenRect(0)));
    ASSERT_FALSE(map->worldView);
    ASSERT_TRUE(map->cameraTimer.IsRunning());
    int frames = 0;
    for (; frames < 40 && map->cameraTimer.IsRunning(); ++frames) {
        EXPECT_FALSE(map->IsIdle()) << frames;
        EXPECT_FALSE(map->squad.office.IsOpen()) << frames;
        Frames(1);
    }
    EXPECT_FALSE(map->cameraTimer.IsRunning()) << "the flight arrives without the screen being drawn";
    EXPECT_GT(frames, 2);
    Frames(1);
    EXPECT_TRUE(map->squad.office.IsOpen());
    EXPECT_FALSE(map->islandEntered);
}

TEST_F(CampaignScreenTest, TheIslandWindowStandsBesideTheIslandHoldingItsButtons)
{
    struct Case {
        const char* name;
        bool claimed;  // the island's reward is taken: the store and the way out, else the reward
    };
    const Case cases[] = {{"store and leave", true}, {"reward to claim", false}};
    EnterFirstIsland();
    const Rect2D screen(0, 0, ScreenSizeX(), ScreenSizeY());
    auto inside = [](const Rect2D& outer, float x, float y, float w, float h) {
        return x >= outer.x - 1 && y >= outer.y - 1 && x + w <= outer.x + outer.w + 1 && y + h <= outer.y + outer.h + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquadControl& squad = map->squad;
        squad.reward.claimed = c.claimed;
        map->turn = 5;
        for (int i = 0; i < 4; ++i) {
            Frames(1);
            Record();
        }
        // The reward window opens by itself; it is put off to the island window's button.
        if (squad.reward.IsOpen())
            squad.reward.Close();
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            Record();
        }
        ASSERT_EQ(squad.GetOpenWindow(), nullptr);
        ASSERT_EQ(squad.rewardPending, !c.claimed);
        ASSERT_TRUE(squad.storePending);
        Record();
        const Rect2D box = squad.holderRect;
        EXPECT_TRUE(inside(screen, box.x, box.y, box.w, box.h)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
        // The box holds its buttons' labels, and nothing of the frame is drawn empty.
        const std::vector<std::string> labels =
            c.claimed ? std::vector<std::string>{"Button_Store", "Button_LeaveIsland"} : std::vector<std::string>{"Button_Reward"};
        for (const std::string& id : labels) {
            const DrawCall* label = rec.FindText(GetText(id));
            ASSERT_TRUE(label) << id;
            EXPECT_TRUE(inside(box, label->bx, label->by, label->w, label->h)) << id;
        }
        for (const LayoutFault& f : rec.LayoutFaults())
            EXPECT_NE(f.what, "empty frame") << f.detail;
        // Its fill is the window's dark blue as drawn (components 0..1), not washed white.
        const DrawCall* fill = nullptr;
        for (const DrawCall& d : rec.calls)
            if (d.kind == DRAWCALL_RECT && d.sx == box.x && d.sy == box.y && d.w == box.w && d.h == box.h)
                fill = &d;
        ASSERT_TRUE(fill);
        EXPECT_NEAR(fill->colour.r, 13.0f / 255.0f, 0.01f);
        EXPECT_NEAR(fill->colour.b, 23.0f / 255.0f, 0.01f);
        // The box stands beside the island's regions: over none of their middles, and over none of
        // the names and reward icons they carry (drawn before the island window).
        for (auto& r : map->regions) {
            if (r->IsFinal())
                continue;
            const Point middle = Centre(map->GetRegionScreenRect(r.get()));
            EXPECT_FALSE(middle.x > box.x && middle.x < box.x + box.w && middle.y > box.y && middle.y < box.y + box.h)
                << r->GetName();
        }
        for (const DrawCall& d : rec.calls) {
            if (d.kind == DRAWCALL_OUTLINE && d.sx == box.x && d.sy == box.y)
                break;
            const bool mark = d.kind == DRAWCALL_TEXT || (d.kind == DRAWCALL_IMAGE && d.image.find("_strat") != std::string::npos);
            if (!mark)
                continue;
            const float x = d.kind == DRAWCALL_TEXT ? d.bx + d.w / 2 : d.sx + d.w / 2;
            const float y = d.kind == DRAWCALL_TEXT ? d.by + d.h / 2 : d.sy + d.h / 2;
            EXPECT_FALSE(x > box.x && x < box.x + box.w && y > box.y && y < box.y + box.h) << "under the box: " << d.image;
        }
    }
}

// A finger that only lands on a region is no hover: its window shows once the finger is held a
// quarter second.
TEST_F(CampaignScreenTest, ATouchShowsARegionsWindowOnlyWhenHeld)
{
    EnterFirstIsland();
    IncidentRegion* mission = nullptr;
    for (auto& r : map->regions)
        if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
            mission = r.get();
    ASSERT_TRUE(mission);
    SetTouchInputMode();
    const Rect2D shape = map->GetRegionScreenRect(mission);
    for (int i = 0; i < 49 && map->hoveredRegion != mission; ++i)
        Move(Point(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8));
    ASSERT_EQ(map->hoveredRegion, mission);
    g_FingersDown = 1;
    mission->infoRect = Rect2D();
    Record();
    EXPECT_EQ(mission->infoRect.w, 0) << "a finger that just landed opened the region's window";
    for (int i = 0; i < 4; ++i)
        UpdateTooltipTimer();
    ASSERT_TRUE(IsTouchHold());
    Record();
    EXPECT_GT(mission->infoRect.w, 0) << "a finger held a quarter second shows the region's window";
    g_FingersDown = 0;
    UpdateTooltipTimer();
}

// Over a secured island every region's window, hovered, stands clear of the island window's store
// and leave buttons, and whole on the screen.
TEST_F(CampaignScreenTest, AHoveredRegionsWindowStandsClearOfTheIslandWindow)
{
    EnterFirstIsland();
    SquadControl& squad = map->squad;
    squad.reward.claimed = true;
    map->turn = 5;
    // The island's end: every region secured or lost (a free region shows no window).
    int n = 0;
    for (auto& r : map->regions)
        if (!r->IsFinal() && r->GetState() != IncidentRegion::STATE_SECURED)
            r->SetState(n++ % 2 ? IncidentRegion::STATE_SECURED : IncidentRegion::STATE_LOST, true);
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        if (squad.office.IsOpen())
            squad.office.Close();
        Record();
    }
    ASSERT_EQ(squad.GetOpenWindow(), nullptr);
    ASSERT_TRUE(squad.storePending);
    const Rect2D holder = squad.holderRect;
    ASSERT_GT(holder.w, 0);
    int hovered = 0;
    for (auto& r : map->regions) {
        if (r->IsFinal())
            continue;
        SCOPED_TRACE(r->GetName());
        // A point of the region's own shape, outside the island window.
        const Rect2D shape = map->GetRegionScreenRect(r.get());
        for (int i = 0; i < 49 && map->hoveredRegion != r.get(); ++i) {
            const Point p(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8);
            if (!holder.Contains(p.x, p.y))
                Move(p);
        }
        if (map->hoveredRegion != r.get())
            continue;
        Record();
        ++hovered;
        const Rect2D w = r->infoRect;
        ASSERT_GT(w.w, 0);
        EXPECT_FALSE(w.x < holder.x + holder.w && holder.x < w.x + w.w && w.y < holder.y + holder.h && holder.y < w.y + w.h)
            << "window " << w.x << "," << w.y << " " << w.w << "x" << w.h << " over the island window " << holder.x << ","
            << holder.y << " " << holder.w << "x" << holder.h;
        EXPECT_GE(w.x, 0);
        EXPECT_LE(w.x + w.w, ScreenSizeX());
        EXPECT_LE(w.y + w.h, ScreenSizeY());
    }
    EXPECT_EQ(hovered, 8);
}

// On the smallest window (1024 x 720) a hovered region's window, on every island of the sample,
// stands clear of the boxes the map always shows beside it: the island window with its store and
// leave buttons, and the closed upgrade screen's mech tabs down the left edge.
TEST_F(CampaignScreenTest, EveryRegionsWindowStandsClearOfTheMechTabsAndTheIslandWindowOnTheSmallestScreen)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    g_RenderWidth = 1024;
    g_RenderAspect = 1024.0f / 720.0f;
    ASSERT_EQ(ScreenSizeX(), 1024);
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->unlocked_island = GameMap::kIslandCount;
    SquadControl& squad = map->squad;
    auto overlap = [](const Rect2D& a, const Rect2D& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    auto text = [](const Rect2D& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    for (int island = 0; island < GameMap::kIslandCount; ++island) {
        SCOPED_TRACE("island " + std::to_string(island));
        for (int i = 0; i < 40 && map->cameraTimer.IsRunning(); ++i)
            Frames(1);
        Record();
        Click(Centre(map->GetIslandScreenRect(island)));
        ASSERT_FALSE(map->worldView);
        ASSERT_EQ(map->island, island);
        // The camera flies in and the squad hears of the island (its reward made ready); the
        // corporation's office greets it.
        for (int i = 0; i < 40 && (map->cameraTimer.IsRunning() || map->islandEntered || squad.GetOpenWindow()); ++i) {
            Frames(1);
            if (squad.office.IsOpen())
                squad.office.Close();
        }
        // The island's end: every region secured or lost (a free region shows no window), the
        // reward taken, the island window up.
        squad.reward.claimed = true;
        map->turn = 5;
        int n = 0;
        for (auto& r : map->regions)
            if (!r->IsFinal())
                r->SetState(n++ % 2 ? IncidentRegion::STATE_SECURED : IncidentRegion::STATE_LOST, true);
        for (int i = 0; i < 24; ++i) {
            Frames(1);
            if (squad.office.IsOpen())
                squad.office.Close();
            Record();
        }
        ASSERT_EQ(squad.GetOpenWindow(), nullptr);
        ASSERT_TRUE(squad.storePending);
        Record();
        const Rect2D holder = squad.holderRect;
        const Rect2D tabs = squad.research.GetTabStripRect();
        ASSERT_GT(holder.w, 0);
        ASSERT_GT(tabs.w, 0);
        int hovered = 0;
        for (auto& r : map->regions) {
            if (r->IsFinal())
                continue;
            SCOPED_TRACE(r->GetName());
            // A point of the region's own shape, outside the island window and the tabs.
            const Rect2D shape = map->GetRegionScreenRect(r.get());
            for (int i = 0; i < 49 && map->hoveredRegion != r.get(); ++i) {
                const Point p(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8);
                if (!holder.Contains(p.x, p.y) && !tabs.Contains(p.x, p.y))
                    Move(p);
            }
            if (map->hoveredRegion != r.get())
                continue;
            Record();
            ++hovered;
            const Rect2D w = r->infoRect;
            ASSERT_GT(w.w, 0);
            EXPECT_FALSE(overlap(w, holder)) << "window " << text(w) << " over the island window " << text(holder);
            EXPECT_FALSE(overlap(w, tabs)) << "window " << text(w) << " over the mech tabs " << text(tabs);
            EXPECT_GE(w.x, 0);
            EXPECT_LE(w.x + w.w, ScreenSizeX());
            EXPECT_LE(w.y + w.h, ScreenSizeY());
        }
        EXPECT_EQ(hovered, n);
        // Back to the world map for the next island; the word is read once, as the application's
        // next frame takes the console's next line.
        Type("leave");
        Console::Reset();
        ASSERT_TRUE(map->worldView);
        for (int i = 0; i < 40 && squad.GetOpenWindow(); ++i) {
            Frames(1);
            if (FocusWindow* open = squad.GetOpenWindow())
                open->Close();
        }
    }
}

// The nearest clear place: left of the box when the window reaches into it from the left, above it
// when the left has no room, unmoved when nothing is covered or nothing would be clear.
TEST(RegionWindowPlacement, StepsTheShortestWayOutOfTheBox)
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    const Rect2D box(W - 320, H - 220, 300, 120);
    struct Case {
        const char* name;
        Rect2D window;
        Rect2D keep;
        Point expected;
    };
    const Case cases[] = {
        {"clear already", Rect2D(20, 110, 200, 100), box, Point(20, 110)},
        {"reaches in from the left", Rect2D(box.x - 400, box.y - 50, 418, 200), box, Point(box.x - 418 - 10, box.y - 50)},
        {"no room on the left: above", Rect2D(20, box.y - 10, W - 40, 150), box, Point(20, box.y - 160)},
        {"no box", Rect2D(box.x - 400, box.y - 50, 418, 200), Rect2D(0, 0, 0, 0), Point(box.x - 400, box.y - 50)},
        {"nowhere clear", Rect2D(0, 100, W, H - 100), box, Point(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point p = PlaceClearOf(c.window, c.keep);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    // Two boxes (the mech tabs on the left, the island window on the right): a place beside one
    // that covers the other is no place.
    const Rect2D tabs(20, H - 380, 110, 350);
    const Case both[] = {
        {"clear of both already", Rect2D(200, 110, 300, 100), tabs, Point(200, 110)},
        {"right of the tabs, clear of the island window", Rect2D(15, H - 420, 400, 200), tabs, Point(140, H - 420)},
        {"right of the tabs and above the island window", Rect2D(15, H - 320, W - 400, 200), tabs,
         Point(140, H - 430)},
    };
    for (const Case& c : both) {
        SCOPED_TRACE(c.name);
        const Point p = PlaceClearOf(c.window, std::vector<Rect2D>{c.keep, box});
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(CampaignScreenTest, ARegionsAlertReadsAsALabelInsideItsShape)
{
    EnterFirstIsland();
    const Rect2D screen(0, 0, ScreenSizeX(), ScreenSizeY());
    const std::pair<int, const char*> changes[] = {{IncidentRegion::STATE_SECURED, "Alert_Secured"},
                                                   {IncidentRegion::STATE_LOST, "Alert_Lost"}};
    for (auto& r : map->regions) {
        if (r->IsFinal())
            continue;
        for (const auto& change : changes) {
            SCOPED_TRACE(r->GetName() + " " + change.second);
            r->SetState(IncidentRegion::STATE_MISSION, true);
            r->SetState(change.first, false);
            ASSERT_EQ(r->GetAlert(), change.second);
            // Past its fade-in.
            for (int i = 0; i < 4; ++i)
                r->UpdateAnimation();
            Record();
            const DrawCall* word = rec.FindText(GetText(change.second));
            ASSERT_TRUE(word);
            // Drawn at its own size, not through the island picture's zoom.
            EXPECT_LT(word->h, 30.0f);
            const Rect2D shape = map->GetRegionScreenRect(r.get());
            const Rect2D box = r->GetAlertRect(shape.x + shape.w / 2, shape.y + shape.h / 2);
            for (const Rect2D& outer : {shape, screen}) {
                EXPECT_GE(word->bx, outer.x);
                EXPECT_GE(word->by, outer.y);
                EXPECT_LE(word->bx + word->w, outer.x + outer.w);
                EXPECT_LE(word->by + word->h, outer.y + outer.h);
                for (const DrawCall* piece : rec.FindAll("combat/icons/warn_line2.png")) {
                    EXPECT_GE(piece->sx, outer.x);
                    EXPECT_GE(piece->sy, outer.y);
                    EXPECT_LE(piece->ex, outer.x + outer.w);
                    EXPECT_LE(piece->ey, outer.y + outer.h);
                }
            }
            // Over the region's name, not on it.
            const DrawCall* name = rec.FindText(r->GetName());
            ASSERT_TRUE(name);
            EXPECT_LE(box.y + box.h, name->by);
            r->alert.Stop();
            r->alert.Update();
        }
    }
}

TEST_F(CampaignScreenTest, TheIslandWindowsButtonsTakeTheirSizeLabelAndFontFromTheContent)
{
    // The content gives the store button another size and font; the island window lays out what
    // the content says and keeps the font it gave as the one it refits from.
    ASSERT_EQ(GetGlobalLuaEnv().RunString("KeptGetButton = GetButton\n"
                                          "function GetButton(id)\n"
                                          "  if id == 'select_mission_store' then\n"
                                          "    return Button(Rect2D(0, 0, 280, 60), 'Button_Store', 18)\n"
                                          "  end\n"
                                          "  return KeptGetButton(id)\n"
                                          "end"),
        "");
    auto squad = std::make_unique<SquadControl>(g_ActiveLua);
    ASSERT_EQ(GetGlobalLuaEnv().RunString("GetButton = KeptGetButton KeptGetButton = nil"), "");
    EXPECT_EQ(squad->storeButton.hitRect.w, 280);
    EXPECT_EQ(squad->storeButton.hitRect.h, 60);
    EXPECT_EQ(squad->storeFont, 18);
    EXPECT_EQ(squad->storeButton.textKey, "Button_Store");
    EXPECT_EQ(squad->leaveButton.textKey, "Button_LeaveIsland");
    EXPECT_EQ(squad->rewardButton.textKey, "Button_Reward");
    // Nothing is on offer before the island is secured.
    EXPECT_FALSE(squad->storeButton.IsEnabled());
    EXPECT_FALSE(squad->rewardButton.IsEnabled());

    // Laid out on the map, the leave button stands 10 below the taller store button.
    EnterFirstIsland();
    map->turn = 5;
    map->squad.reward.claimed = true;
    map->squad.storeButton.hitRect.h = 60;
    Frames(1);
    Record();
    ASSERT_TRUE(map->squad.storePending);
    EXPECT_EQ(map->squad.leaveButton.hitRect.y, map->squad.storeButton.hitRect.y + 60 + 10);
}

TEST_F(CampaignScreenTest, TheMissionBriefingStandsUnderTheWindowAndFollowsItsWidth)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    Click(at);
    ASSERT_TRUE(region->IsInfoOpen());
    Frames(8);
    Record();
    Record();
    ASSERT_TRUE(region->radio.briefingShown);
    const DrawCall* line = rec.FindText(GetText(region->briefing));
    ASSERT_NE(line, nullptr) << region->briefing;
    // The CEO's box: its line, and the portrait left of it (122 wide, 10 apart).
    const Rect2D box(static_cast<int>(line->bx) - 132, static_cast<int>(line->by), static_cast<int>(line->w) + 132,
                     static_cast<int>(line->h));
    auto overlaps = [](const Rect2D& a, const Rect2D& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    EXPECT_FALSE(overlaps(box, region->infoRect)) << "over the mission window";
    EXPECT_FALSE(overlaps(box, region->hologramRect)) << "over the board preview";
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.w, ScreenSizeX());
    EXPECT_LE(box.y + box.h, ScreenSizeY());

    // A window wider than "map_info" grows to both sides (its left edge moves by half the extra
    // width, rounded down): the point follows its right end, by the rest of the extra width.
    const Point base = LuaGetImageLoc(g_ActiveLua, "mission_ceo_portrait");
    const int infoWidth = GetLayoutBox("map_info").w;
    for (const int extra : {0, 60, 181}) {
        region->infoRect.w = infoWidth + extra;
        EXPECT_EQ(region->GetVoicePortrait(-1), base + Point(extra - extra / 2, 0)) << extra;
    }
}

// The open mission window's board preview keeps the layout's gap beside the window, also when a
// long name widens the window to the room the screen leaves, and stays on the narrowest screen.
TEST_F(CampaignScreenTest, TheMissionPreviewStandsAtItsGapBesideAWidenedWindowOnEveryWidth)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    const std::string name = region->GetName();
    const int gap = GetLayoutBox("map_hologram").x - GetLayoutBox("map_info").w;
    for (const int width : {1280, 1024}) {
        for (const bool wide : {false, true}) {
            const std::string what = std::to_string(width) + (wide ? ", widened" : "");
            g_RenderWidth = width;
            g_RenderAspect = static_cast<float>(width) / 720.0f;
            region->SetName(wide ? name + " " + std::string(60, 'W') : name);
            Move(at);
            Click(at);
            ASSERT_EQ(map->pendingRegion, region) << what;
            Frames(30);
            Record();
            const Rect2D window = region->infoRect;
            const Rect2D preview = region->hologramRect;
            if (wide) {
                EXPECT_GT(window.w, GetLayoutBox("map_info").w) << what;
            }
            EXPECT_EQ(preview.x, window.x + window.w + gap) << what;
            EXPECT_GE(window.x, 0) << what;
            EXPECT_LE(preview.x + preview.w, ScreenSizeX()) << what << ": the preview runs past the right edge";
            game->KeyDown(1, SDLK_ESCAPE);
            Frames(10);
        }
    }
    region->SetName(name);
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

// The console word "victory" ends the run as the final battle's win does: the ending opens over the
// title screen, the run save goes with its fallbacks, so the title offers no Continue, and the
// profile counts a won run.
TEST_F(CampaignScreenTest, TheVictoryWordEndsTheRunAndLeavesNoRunToContinue)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    const std::string folder = GetProfileFolder();
    ASSERT_TRUE(FileExists(folder + "saveData.lua")) << "a new run is saved at once";
    ASSERT_TRUE(game->mainMenu.HasSaveGame());
    int won = 0;
    for (int v : profile->stat_tracker.victories)
        won += v;
    Type("victory");
    EXPECT_EQ(game->mode, Game::MODE_MENU);
    EXPECT_EQ(game->mainMenu.gameOverResult, 1) << "the ending of a won run";
    // The word is read once (the application's next frame takes the console's next line); the
    // frames after it save nothing again.
    Console::Reset();
    Frames(3);
    WaitForSaveThread();
    EXPECT_FALSE(game->mainMenu.HasSaveGame()) << "Continue is offered after the ending";
    for (const char* name : {"saveData.lua", "saveData.lua.backup", "saveData.lua.old"})
        EXPECT_FALSE(FileExists(folder + name)) << name;
    int wonAfter = 0;
    for (int v : profile->stat_tracker.victories)
        wonAfter += v;
    EXPECT_EQ(wonAfter, won) << "a typed word counts as a won run";
}

TEST_F(CampaignScreenTest, TheConsoleWordTutorialStartsTheTutorialBattle)
{
    // A longer word that begins with it starts nothing.
    Type("tutorials");
    EXPECT_EQ(map->GetActiveBattle(), nullptr);
    Type("tutorial");
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->bTutorialMission);
    EXPECT_FALSE(map->squad.startCombatTutorial);
}

// The training's objective is to play it through: its box shows it open on the early turns and
// done only from the last one on, and the result counts it only then.
TEST_F(CampaignScreenTest, TheTrainingsObjectiveIsDoneOnlyOnItsLastTurn)
{
    map->squad.startCombatTutorial = true;
    Frames(1);
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->bTutorialMission);
    for (int i = 0; i < 400 && battle->iState != PHASE_PLAYER; ++i)
        Frames(1);
    ASSERT_EQ(battle->iState, PHASE_PLAYER);
    for (int turn : {1, 3, 4}) {
        SCOPED_TRACE(turn);
        const bool done = turn >= 4;
        battle->board->turn = turn;
        // The box is rebuilt once its pulse has ended and the board is at rest.
        for (int i = 0; i < 30; ++i) {
            battle->objectivePulse.Stop();
            Frames(1);
        }
        const ObjectiveEntry* entry = nullptr;
        for (const ObjectiveEntry& e : battle->objectives.entries)
            if (e.text == "Mission_Training_Obj")
                entry = &e;
        ASSERT_NE(entry, nullptr) << "the box lists the training's objective";
        EXPECT_EQ(entry->state, done ? OBJ_COMPLETE : OBJ_STANDARD);
        const std::vector<RepObj> result = battle->GetCompletedObjectives();
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result[0].failed, !done);
    }
}

// The top bar holds the largest purse a run save can hold: each count stands right of its icon and
// clear of the separators on either side.
TEST_F(CampaignScreenTest, TheTopBarHoldsTheLargestPurseASaveCanHold)
{
    map->squad.bank.reputation = savebounds::kMaxBank;
    map->squad.bank.cores = savebounds::kMaxBank;
    Frames(2);
    Record();
    const std::string number = std::to_string(savebounds::kMaxBank);
    std::vector<float> separators;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_LINE && std::abs(c.ex - c.sx) < 3.0f && c.ey - c.sy > 20.0f && c.ey - c.sy < 30.0f &&
            c.sy < 60.0f)
            separators.push_back((c.sx + c.ex) / 2.0f);
    ASSERT_GE(separators.size(), 2u) << "the purse's separators were not drawn";
    for (const char* icon : {"ui/strategy/icon_stars.png", "ui/strategy/icon_cores.png"}) {
        SCOPED_TRACE(icon);
        const DrawCall* drawnIcon = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image == icon && c.sy < 60.0f)
                drawnIcon = &c;
        ASSERT_NE(drawnIcon, nullptr);
        // The count drawn right after its icon.
        const DrawCall* count = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == number && c.bx >= drawnIcon->ex && (!count || c.bx < count->bx))
                count = &c;
        ASSERT_NE(count, nullptr) << "no count right of the icon";
        for (float line : separators) {
            const bool crosses = count->bx < line + 1.0f && count->bx + count->w > line - 1.0f;
            EXPECT_FALSE(crosses) << "the count " << count->bx << ".." << count->bx + count->w << " runs under the separator at " << line;
            EXPECT_FALSE(drawnIcon->sx < line && drawnIcon->ex > line) << "the icon stands over a separator";
        }
    }
}

// The training's End Turn tip tells the player to end the turn once the mechs are used: it comes in
// the player's own turn, before End Turn, and never after it (the end of the turn reads as the
// player's side with every mech spent, and a tip open there would hold the enemies' turn).
TEST_F(CampaignScreenTest, TheTrainingsEndTurnTipComesInThePlayersTurnOnceTheMechsAreUsed)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    ASSERT_FALSE(IsTutorialSeen("Tutorial_CombatEnd"));
    map->squad.startCombatTutorial = true;
    Frames(1);
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->bTutorialMission);
    auto playersOwnTurn = [&] {
        return battle->iState == PHASE_PLAYER && !battle->IsBannerShowing() && !battle->IsBoardBusy();
    };
    // Each frame the player closes the other tips as they come; where the End Turn tip first opened
    // is kept.
    std::string endTipOpened;
    auto frame = [&] {
        Frames(1);
        for (const TipWindow& tip : battle->tips)
            if (tip.GetText() == "Tutorial_CombatEnd" && endTipOpened.empty())
                endTipOpened = "phase " + std::to_string(battle->iState) + " of turn " +
                               std::to_string(battle->iCurrentTurn) +
                               (battle->IsBannerShowing() ? " under its banner" : "");
        battle->tips.clear();
    };
    for (int i = 0; i < 600 && !playersOwnTurn(); ++i)
        frame();
    ASSERT_TRUE(playersOwnTurn());
    EXPECT_EQ(endTipOpened, "") << "the tip came before the player could use the mechs";

    // End Turn with the mechs still able to act: no tip on the way to the next turn.
    battle->EndTurnPressed();
    frame();
    ASSERT_NE(battle->iState, PHASE_PLAYER);
    for (int i = 0; i < 2000 && !playersOwnTurn(); ++i)
        frame();
    ASSERT_TRUE(playersOwnTurn()) << "the enemies' turn did not end";
    EXPECT_EQ(battle->iCurrentTurn, 2);
    EXPECT_EQ(endTipOpened, "") << "the tip came after End Turn";
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(endTipOpened, "") << "the tip came while the mechs could still act";

    // The mechs used: the tip comes before End Turn.
    for (Pawn* mech : battle->board->GetTeamPawns(TEAM_MECH))
        mech->SetActive(false);
    for (int i = 0; i < 10 && endTipOpened.empty(); ++i)
        frame();
    EXPECT_EQ(endTipOpened, "phase 0 of turn 2");
}

// The training battle is fought by the squad's own mechs, stood on the field by its mission (the
// battle has no deployment), on a grid of its own: the buildings it loses cost the run nothing, and
// the run comes back with its grid, reputation and squad as they were.
TEST_F(CampaignScreenTest, TheTrainingBattleFightsWithTheSquadOnAGridOfItsOwn)
{
    const int power = map->grid.GetValue();
    const int reputation = map->squad.bank.reputation;
    const std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    // The second mech's pilot has no skill that saves it from its mech's loss, whichever pilots
    // the run drew.
    mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
    std::vector<std::shared_ptr<Pilot>> pilots;
    for (Pawn* mech : mechs)
        pilots.push_back(mech->GetPilot());

    map->squad.startCombatTutorial = true;
    Frames(1);
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->bTutorialMission);
    Board& board = *battle->board;
    for (Pawn* mech : mechs) {
        ASSERT_TRUE(board.IsValid(mech->GetSpace())) << mech->GetType() << " is not on the training field";
        EXPECT_EQ(board.GetPawn(mech->GetSpace()), mech);
    }
    EXPECT_EQ(battle->grid, &battle->ownGrid);
    for (int i = 0; i < 400 && battle->iState != PHASE_PLAYER; ++i)
        Frames(1);
    ASSERT_EQ(battle->iState, PHASE_PLAYER);
    EXPECT_EQ(board.GetGrid(), &battle->ownGrid);

    // Every building of the field takes a hit; in training none resists.
    int buildings = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (board.IsBuilding(Point(x, y)) && board.IsPowered(Point(x, y))) {
                board.DamageSpace(SpaceDamage(Point(x, y), 1));
                ++buildings;
            }
    ASSERT_GT(buildings, 0);
    // A mech lost in training costs its pilot nothing (the second pilot has no skill that saves it).
    ASSERT_TRUE(mechs[1]->HasPilot());
    ASSERT_FALSE(pilots[1]->HasSkill("Survive_Death"));
    board.DamageSpace(SpaceDamage(mechs[1]->GetSpace(), 20));
    Frames(8);
    ASSERT_TRUE(mechs[1]->IsDead());
    // Nor is anything earned there kept: the pilots leave as they came.
    std::vector<int> xp;
    for (Pawn* mech : mechs)
        xp.push_back(mech->GetPilot()->GetXp());
    mechs[2]->AddExperience(5);
    AddNamedEvent(4, "env_xp");
    battle->DistributeEnvXp();
    EXPECT_EQ(battle->ownGrid.GetValue(), battle->ownGrid.GetMax() - buildings);
    EXPECT_EQ(map->grid.GetValue(), power);
    EXPECT_EQ(map->GetGameOverState(), 0);

    // Left through its result window, the battle gives the run back as it found it.
    battle->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map->victoryInUse; ++i)
        Frames(1);
    ASSERT_NE(map->victoryInUse, nullptr);
    Record();
    EXPECT_FALSE(Drew(GetText("Victory_Killed_In_Action"))) << "a pilot kept is not shown lost";
    map->victoryInUse->Close();
    for (int i = 0; i < 600 && map->GetActiveBattle(); ++i)
        Frames(1);
    ASSERT_EQ(map->GetActiveBattle(), nullptr);
    EXPECT_EQ(map->grid.GetValue(), power);
    EXPECT_EQ(map->squad.bank.reputation, reputation);
    ASSERT_EQ(GetCurrentSquad().mechs, mechs);
    for (size_t i = 0; i < mechs.size(); ++i) {
        EXPECT_EQ(mechs[i]->GetPilot(), pilots[i]) << i;
        EXPECT_EQ(mechs[i]->GetBoard(), nullptr) << i;
        EXPECT_FALSE(mechs[i]->IsDead()) << i;
    }
    EXPECT_TRUE(mechs[1]->HasPilot());
    EXPECT_FALSE(pilots[1]->mechLost);
    for (size_t i = 0; i < mechs.size(); ++i)
        EXPECT_EQ(pilots[i]->GetXp(), xp[i]) << i;
    EXPECT_TRUE(IsTutorialSeen("Tutorial_Combat"));
}

// The mech test, too, runs on its own grid from its first frame, on a board of the sample's with
// the mech standing on it.
TEST_F(CampaignScreenTest, TheMechTestRunsOnAGridOfItsOwn)
{
    Pawn* mech = GetCurrentSquad().mechs[0];
    map->squad.research.testMech = mech;
    test_support::LogCapture logged;
    Frames(2);
    const std::string log = logged.Take();
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->bTutorial);
    EXPECT_EQ(battle->grid, &battle->ownGrid);
    EXPECT_EQ(log.find("is not a valid map name"), std::string::npos) << log;
    ASSERT_TRUE(battle->board);
    EXPECT_EQ(battle->board->GetGrid(), &battle->ownGrid);
    const std::vector<Pawn*> mechs = battle->board->GetTeamPawns(TEAM_MECH);
    EXPECT_NE(std::find(mechs.begin(), mechs.end(), mech), mechs.end()) << "the tested mech is not on the board";
}

// Trying a mech out is no battle of the run: no pilot of the squad counts it among its battles,
// and the run's mission counters are not reset by it.
TEST_F(CampaignScreenTest, TheMechTestIsNoBattleOfThePilots)
{
    Profile* profile = GetProfile("");
    ASSERT_NE(profile, nullptr);
    std::vector<std::string> pilots;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech->HasPilot())
            pilots.push_back(mech->GetPilot()->GetId());
    ASSERT_FALSE(pilots.empty());
    std::vector<int> before;
    for (const std::string& id : pilots)
        before.push_back(profile->stat_tracker.GetEntry(0, id).battles);
    profile->achievement_tracker.counters["Rust_A_2"] = 5;
    map->squad.research.testMech = GetCurrentSquad().mechs[0];
    Frames(2);
    ASSERT_NE(map->GetActiveBattle(), nullptr);
    ASSERT_TRUE(map->GetActiveBattle()->bTutorial);
    for (size_t i = 0; i < pilots.size(); ++i)
        EXPECT_EQ(profile->stat_tracker.GetEntry(0, pilots[i]).battles, before[i]) << pilots[i];
    EXPECT_EQ(profile->achievement_tracker.GetCounter("Rust_A_2"), 5);
    // Something besides the buildings to hit: the test mission's dummy stands on the board.
    BoardPlayer* battle = map->GetActiveBattle();
    auto dummy = [&]() -> Pawn* {
        for (Pawn* pawn : battle->board->pawns)
            if (pawn->GetType() == "TargetDummy" && battle->board->IsValid(pawn->GetSpace()))
                return pawn;
        return nullptr;
    };
    for (int i = 0; i < 300 && !dummy(); ++i)
        Frames(1);
    ASSERT_NE(dummy(), nullptr);
    EXPECT_EQ(dummy()->GetTeam(), TEAM_ENEMY);
    EXPECT_EQ(map->GetActiveBattle(), battle) << "the test goes on with the dummy on the board";
}

// On the world map the battle playlist is one empty name: no battle music plays there. A mech test
// started from it starts no track and logs none as failed.
TEST_F(CampaignScreenTest, TheMechTestOnTheWorldMapStartsNoTrackAndLogsNoFailedOne)
{
    StartSound();
    EnterFirstIsland();
    Type("leave");
    ASSERT_TRUE(map->worldView);
    for (int i = 0; i < 40 && map->squad.GetOpenWindow(); ++i) {
        Frames(1);
        if (FocusWindow* open = map->squad.GetOpenWindow())
            open->Close();
    }
    map->squad.research.testMech = GetCurrentSquad().mechs[0];
    test_support::LogCapture logged;
    Frames(2);
    const std::string log = logged.Take();
    ASSERT_NE(map->GetActiveBattle(), nullptr);
    EXPECT_TRUE(map->GetActiveBattle()->bTutorial);
    EXPECT_EQ(log.find("Failed to start track"), std::string::npos) << log;
    EXPECT_FALSE(GetBattleMusicInstance());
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

namespace {
// A text that is a text id: an id of the tables whose text differs from it, or anything written
// like an id ("Pilot_Original_Name", "Pilot_Origina." cut to fit).
bool IsRawTextId(const std::string& text)
{
    static const std::regex idLike("[A-Z][A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9.]");
    if (std::regex_match(text, idLike))
        return true;
    return IsLanguageText("English", text) && GetLanguageText("English", text) != text;
}
}  // namespace

// Every language the sample ships, chosen on the island: the map, a region's window with its
// objectives and the CEO's briefing, and the battle show texts, never text ids (a language whose
// table lacks a line shows the English one); and the regions keep the names they were given.
TEST_F(CampaignScreenTest, EveryShippedLanguageDrawsTextsNotIdsAndTheRegionsKeepTheirNames)
{
    EnterFirstIsland();
    std::vector<std::string> names;
    for (auto& r : map->regions)
        names.push_back(r->GetName());
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    auto expectNoIds = [this](const std::string& where) {
        for (const std::string& text : rec.Texts())
            EXPECT_FALSE(IsRawTextId(text)) << where << ": the text id " << text << " drawn";
    };
    const int languages[] = {1, 2, 12, 10, 11, 15, 17};
    for (int language : languages) {
        SetLanguage(language);
        Frames(2);
        Record();
        const std::string where = GetLanguageName(language);
        expectNoIds(where + " island map");
        // Each region keeps its entry of the list, read in the language shown; the tower region's
        // default name is the language's own line.
        for (size_t r = 0; r < names.size(); ++r)
            EXPECT_EQ(map->regions[r]->GetName(), names[r] == GetLanguageText("English", "Default_Region_Name")
                                                      ? GetText("Default_Region_Name")
                                                      : test_support::RegionNameIn("English", GetLanguageName(language), names[r]))
                << where << ": region " << r << " renamed";
        Move(at);
        Click(at);
        Frames(4);
        Record();
        Record();
        ASSERT_TRUE(region->IsInfoOpen()) << where;
        expectNoIds(where + " region window");
        game->KeyDown(1, SDLK_ESCAPE);
        Frames(6);
    }
    StartMissionBattle();
    for (int language : languages) {
        SetLanguage(language);
        Frames(2);
        Record();
        expectNoIds(GetLanguageName(language) + " battle");
    }
    SetLanguage(1);
}
