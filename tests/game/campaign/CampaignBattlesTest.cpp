// The battles the campaign starts and the console's words: a mission's battle (its background and
// objective box), the training, the mech test, and the words that fill the purse, give skills,
// start the tutorial or end the run.
#include "CampaignScreenFixture.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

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
        battle->look.fEnemyWarningAlpha = glow;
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
