// The mission window over a region: its briefing, its board preview (size, gap, emerging enemies,
// deploying on a release), the environment warning, and its objective rows by pointer and by
// controller.
#include "CampaignScreenFixture.h"
#include "Utilities/FontControl.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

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
    ASSERT_TRUE(splashing.look.animSplash.tracker.running);
    ASSERT_EQ(splashing.look.animSplash.currentFrame, 0);
    // Short frames, so that two of them see the splash under way and not yet over.
    g_fFrameDelta = 0.5f;
    Record();
    Record();
    EXPECT_TRUE(DrewImage("strategy/minimap_outline.png")) << "the preview is drawn";
    EXPECT_TRUE(board.spawnMarkers.empty()) << "the preview shows its markers at once";
    EXPECT_TRUE(board.GetSpace(spawn).bEmerging) << "the enemy's space is marked as emerging";
    EXPECT_FALSE(board.GetSpace(spawn).IsBusy()) << "the still marker holds back no battle on this board";
    EXPECT_TRUE(splashing.look.animSplash.currentFrame > 0 || splashing.look.animSplash.tracker.time > 0.0f)
        << "the preview's spaces animate as it is drawn";
    EXPECT_FALSE(DrewImage("combat/map_shadow.png")) << "no battle shadow under the preview";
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

    Move(at);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    Frames(4);
    Record();
    const DrawCall* title = rec.FindText(GetText("Warning_Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Drew(GetText("Env_Rockfall_StratText")));
    ASSERT_GT(region->secondaryRect.w, 0);
    // The section adds 75, and as much again as its line stands more than 17 under its title.
    const int drop = region->secondaryRect.y - static_cast<int>(title->y);
    EXPECT_GE(drop, 17);
    EXPECT_EQ(after, before + 75 + (drop - 17));
    EXPECT_FALSE(Drew(GetText("Env_Rockfall_Text")));
    // Hovered, the line shows the environment's description.
    region->LayoutInfoPanel(W, after, T);
    const Point line = region->windowPosition + Centre(region->secondaryRect) + Point(0, T + 10);
    Move(line);
    EXPECT_TRUE(region->SecondaryHovered()) << line.GetString();
    Record();
    EXPECT_TRUE(Drew(GetText("Env_Rockfall_Text")));
}

// The environment line stands under its "Warning" title with a gap, in a script of tall glyphs and
// with the large text too (it stood against the title's foot in Japanese at the large size), and
// inside the window, which grows by as much as the line moves down.
TEST_F(CampaignScreenTest, TheMissionWindowsEnvironmentLineKeepsClearOfItsTitle)
{
    struct Restore {
        ~Restore()
        {
            SetLanguage(1);
            SetSetting("large_font", 0);
            FontControl::ClearStyleCache();
        }
    } restore;
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    map->AddRegionMission(map->GetRegionIndex(region), "Mission_Hold", "");
    Move(at);
    Click(at);
    ASSERT_EQ(map->pendingRegion, region);
    for (int language : {1, LANGUAGE_JAPANESE, LANGUAGE_ARABIC})
        for (int large : {0, 1}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", large text " + std::to_string(large));
            SetLanguage(language);
            SetSetting("large_font", large);
            FontControl::ClearStyleCache();
            Frames(30);
            Record();
            const DrawCall* title = rec.FindText(GetText("Warning_Title"));
            const DrawCall* line = rec.FindText(GetText(region->GetSecondaryLine()));
            ASSERT_NE(title, nullptr);
            ASSERT_NE(line, nullptr);
            EXPECT_GE(line->by - (title->by + title->h), 4.0f)
                << "the title " << title->by << ".." << title->by + title->h << ", the line from " << line->by;
            const Rect2D window = region->infoRect;
            EXPECT_LE(line->by + line->h, static_cast<float>(window.y + window.h - 2))
                << "the line ends below the window's frame at " << window.y + window.h;
        }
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
