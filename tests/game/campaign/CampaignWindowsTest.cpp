// The windows over the campaign's map: the rewards slideshow, the mission-end window and the tips
// that wait for it, the office, the store and the squad's windows (their order, their hover, the
// keys that close them), the mech tabs under them, the map's tips and its radio.
#include "CampaignScreenFixture.h"
#include "support/WindowSize.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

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
// radio window, so a portrait on them would hide a tab the player wants to click. By controller the
// tabs give way to the mechs on their stand, which reach further right.
TEST_F(CampaignScreenTest, TheMapRadiosPortraitLeavesTheMechTabsClear)
{
    struct Case {
        bool pad;
        int width;
    };
    const int savedWidth = g_RenderWidth;
    const float savedAspect = g_RenderAspect;
    for (const Case c : {Case{false, 1280}, Case{false, 1024}, Case{true, 1280}, Case{true, 1024}}) {
        SCOPED_TRACE(std::string(c.pad ? "controller" : "mouse") + " at " + std::to_string(c.width));
        g_RenderWidth = c.width;
        g_RenderAspect = static_cast<float>(c.width) / 720.0f;
        if (c.pad)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        // What stands in the left column this frame: the tabs, or by controller the closed view.
        Record();
        const Point at = map->GetVoicePortrait(GetCurrentSquad().mechs.at(0)->GetId());
        // The portrait's frame with its name plate below it (122 square, 145 high with the plate).
        const Rect2D portrait(at, 122, 145);
        int column = 0;
        for (const DrawCall& call : rec.calls) {
            if (call.scenery || call.sx > 300 || call.ey < ScreenSizeY() / 3)
                continue;
            const bool tab = call.kind != DRAWCALL_TEXT && !call.image.empty() &&
                             (call.image.find("mechstand") != std::string::npos ||
                              call.image.find("units/") != std::string::npos || call.image.find("tab") != std::string::npos);
            if (!tab)
                continue;
            ++column;
            const float left = std::min(call.sx, call.ex), right = std::max(call.sx, call.ex);
            const float top = std::min(call.sy, call.ey), bottom = std::max(call.sy, call.ey);
            const bool apart = right <= portrait.x || portrait.x + portrait.w <= left || bottom <= portrait.y ||
                               portrait.y + portrait.h <= top;
            EXPECT_TRUE(apart) << call.image << " at " << left << ".." << right << ", " << top << ".." << bottom
                               << " lies under the portrait at " << at.x << "," << at.y;
        }
        EXPECT_GE(column, 3) << "the left column was not seen";
        EXPECT_GE(at.y, 60) << "the portrait stands below the top bar";
        EXPECT_LE(at.y + 145, ScreenSizeY()) << "the name plate stays on the screen";
        EXPECT_LE(at.x + 120 + 450, ScreenSizeX()) << "the line's box opens to the portrait's right";
    }
    SetMouseInputMode();
    g_RenderWidth = savedWidth;
    g_RenderAspect = savedAspect;
}

// The panel of a locked island under the pointer leaves the map's radio line in view: the panel of
// a lower island, opening left of it at the radio's height, stood over the radio's portrait and box
// and hid the line. Each locked island's panel stands clear of them, on the screen.
TEST_F(CampaignScreenTest, AHoveredLockedIslandsPanelLeavesTheRadiosLineInView)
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
    int locked = 0;
    for (int i = 0; i < 4; ++i) {
        if (map->IsIslandSelectable(i))
            continue;
        ++locked;
        Move(Centre(map->GetIslandScreenRect(i)));
        ASSERT_EQ(map->hoveredIsland, i);
        Record();
        ASSERT_TRUE(rec.FindText(GetText("Island_Locked_Text"))) << "island " << i;
        const Rect2D panel = map->panelRect;
        const Rect2D radio = map->radio.shownRect;
        ASSERT_GT(radio.w, 0) << "island " << i << ": the radio drew no line";
        EXPECT_TRUE(panel.x + panel.w <= radio.x || radio.x + radio.w <= panel.x || panel.y + panel.h <= radio.y ||
                    radio.y + radio.h <= panel.y)
            << "island " << i << ": the panel at " << panel.x << "," << panel.y << " " << panel.w << "x" << panel.h
            << " over the radio at " << radio.x << "," << radio.y << " " << radio.w << "x" << radio.h;
        EXPECT_GE(panel.y, 0) << "island " << i;
        EXPECT_LE(panel.y + panel.h, ScreenSizeY()) << "island " << i;
    }
    EXPECT_GT(locked, 0);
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

// The island's reward window and an achievement unlocked with the island show together: the unlock
// notice in the screen's top right corner covered the window's top right end and the subheading
// of its title strip on the narrower screens. On each size the notice and the window, its title
// tab included, keep apart, and the window ends on the screen with its continue button.
TEST_F(CampaignScreenTest, AnUnlockNoticeAndTheIslandsRewardWindowKeepApart)
{
    struct Restore {
        ~Restore() { test_support::SetWindowSize(1280, 720); }
    } restore;
    EnterFirstIsland();
    ASSERT_FALSE(map->squad.reward.rewards.empty());
    QuestTracker::SetProgress(0);
    map->turn = 5;
    Frames(30);
    CorpReward& reward = map->squad.reward;
    ASSERT_TRUE(reward.IsOpen());
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    AchievementTracker& tracker = profile->achievement_tracker;
    for (const Point size : {Point(1280, 720), Point(1024, 720), Point(1024, 768), Point(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        test_support::SetWindowSize(size.x, size.y);
        for (int state : {0, 1}) {
            reward.state = state;
            tracker.achievementPopups.assign(1, "Global_Challenge_New");
            Frames(10);
            Record();
            ASSERT_TRUE(tracker.popupTimer.running) << "the notice shows";
            const DrawCall* header = rec.FindText(GetText("Achievement_Header"));
            ASSERT_NE(header, nullptr);
            const Rect2D n = tracker.popupRect;
            // The notice from its header's tab down; the window from its title tab down.
            const float nl = static_cast<float>(n.x), nt = std::min(static_cast<float>(n.y), header->by);
            const float nr = static_cast<float>(n.x + n.w), nb = static_cast<float>(n.y + n.h);
            const Rect2D p = reward.panelRect;
            const Rect2D cont = reward.continueButton.GetRect();
            const float wl = static_cast<float>(p.x), wt = static_cast<float>(p.y - 48);
            const float wr = static_cast<float>(p.x + p.w), wb = static_cast<float>(p.y + p.h);
            const bool covers = nl < wr && wl < nr && nt < wb && wt < nb;
            EXPECT_FALSE(covers) << "state " << state << ": the notice " << nl << "," << nt << ".." << nr << "," << nb
                                 << " over the window " << wl << "," << wt << ".." << wr << "," << wb;
            EXPECT_LE(cont.y + cont.h, ScreenSizeY()) << "state " << state << ": the continue button leaves the screen";
            tracker.achievementPopups.clear();
            tracker.popupTimer.running = false;
        }
    }
}
