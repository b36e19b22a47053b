// The campaign's map by controller: the hints of what takes the pad, the stick's map cursor, and the
// cursor that lights and enters islands and regions.
#include "CampaignScreenFixture.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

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
