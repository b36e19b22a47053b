#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Utilities/BattleMusic.h"
#include "Utilities/FileHelper.h"
#include "Utilities/SoundControl.h"
#include "game/board/BoardSpace.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/SaveGameCache.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/core/InputCodes.h"
#include "engine/ui/Cursor.h"
#include "game/battle/BattleTestSupport.h"
#include "game/units/Corporation.h"
#include "game/board/VoiceEvents.h"
#include "game/hud/TipWindow.h"
#include "game/units/ActiveLua.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "tests/support/SaveRoundTrip.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

using battle_test::BattleFixture;

namespace {

struct Outcome {
    int victory = 0;
    int turn = 0;
    int state = 0;
};

}  // namespace

// The battles run on the test content: their outcomes (who wins, on which turn) are the engine's
// rules applied to the test content's units, weapons, missions and maps.
class BattleTest : public BattleFixture {
protected:
    BattleTest() : BattleFixture(unit_test::Content::Test) {}

    // The save text without the aim and the previous space of the units: the acting enemy aims
    // again when it is selected on loading, and placing a loaded unit on its space again makes
    // that space its previous one.
    static std::string WithoutAim(std::string text)
    {
        for (const char* key : {"[\"piTarget\"]", "[\"last_location\"]"})
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
                text.erase(at, text.find("),", at) + 2 - at);
        return text;
    }

    // A fresh sound runtime, its start-up lines kept out of the test's output.
    static SoundRuntime::System* StartSoundQuietly()
    {
        SoundControl::Reset();
        test_support::LogCapture logged;
        SoundControl::Init();
        logged.Take();
        return SoundControl::GetRuntime();
    }

    // A line typed into the developer console and offered to the battle; the console's lines.
    static std::vector<ConsoleLine> ConsoleCommand(BoardPlayer& b, const std::string& line)
    {
        Console::Reset();
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        b.RunConsoleCommand();
        std::vector<ConsoleLine> lines = Console::GetLines();
        Console::Reset();
        return lines;
    }

    // Plays the battle to its end with the fighting or the passive player.
    Outcome Play(BoardPlayer*& b, bool fight, int maxTurns = 12)
    {
        for (int guard = 0; guard < maxTurns + 2; ++guard) {
            if (!ReachPlayerTurn(*b))
                break;
            if (b->iState != PHASE_PLAYER)
                break;
            if (fight)
                FightTurn(*b);
            else
                b->EndTurnPressed();
        }
        RunUntil(*b, [&] { return b->iState == PHASE_LEFT; });
        return Outcome{b->victory, b->iCurrentTurn, b->iState};
    }
};

// ---------------------------------------------------------------- whole battles

// A whole battle's last turn is a characterisation: it is what the planner, the generator and the
// test content give today, not a rule. When a change to any of them moves it on purpose, watch
// the battle still play as its comment says and write the new turn.
const char* const kCharacterisation = "characterisation: the turn this battle ends on today";

TEST_F(BattleTest, FightingSquadClearsTheOrchard)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    EXPECT_EQ(b->board->mapName, "orchard_1");
    EXPECT_EQ(b->iState, PHASE_SETUP);
    Deploy(*b);
    Outcome end = Play(b, true);
    EXPECT_EQ(end.victory, VICTORY_WON);
    EXPECT_EQ(end.state, PHASE_LEFT);
    // The scuttlers close in on the squad, which finishes them in its third turn.
    EXPECT_EQ(end.turn, 3) << kCharacterisation;
    EXPECT_TRUE(b->NoEnemiesLeft());
    EXPECT_EQ(Count(*b, "BaseStart"), 1);
    EXPECT_EQ(Count(*b, "BaseDeployment"), 1);
    EXPECT_EQ(Count(*b, "MissionEnd"), 1);
    EXPECT_EQ(Count(*b, "/ui/battle/victory"), 1);
    EXPECT_EQ(Count(*b, "/music/general/victory"), 1);
    // Twice a turn: when the enemy phase begins and when the player's banner ends.
    EXPECT_GE(Count(*b, "BaseNextTurn"), 2 * (end.turn - 1));
    EXPECT_EQ(b->victoryScreen.victory, VICTORY_WON);
    ASSERT_FALSE(b->victoryScreen.objectives.empty());
    EXPECT_EQ(b->victoryScreen.objectives[0].text, "Mission_Purge_Obj");
    EXPECT_EQ(b->victoryScreen.objectives[0].rep, 1);
    EXPECT_GT(saveRequests, 3);
}

TEST_F(BattleTest, PassiveSquadIsOverrunInTheAmbush)
{
    BoardPlayer* b = &NewBattle("Mission_Ambush");
    StatTracker& stats = GetProfile("")->stat_tracker;
    const int scuttlerKills = stats.GetEntry(1, "Scuttler").kills;
    Deploy(*b, {Point(3, 2), Point(3, 3), Point(3, 5)});
    Outcome end = Play(b, false);
    EXPECT_EQ(end.victory, VICTORY_LOST);
    EXPECT_EQ(end.state, PHASE_LEFT);
    // The scuttlers go for the mechs first and the buildings once the mechs are down.
    EXPECT_EQ(end.turn, 4) << kCharacterisation;
    for (Pawn* mech : b->board->GetTeamPawns(4))
        EXPECT_TRUE(mech->IsDead());
    // Each claw's blow ends its action as the board settles, before the death runs on the next
    // update: the loss still counts against the scuttlers.
    EXPECT_EQ(stats.GetEntry(1, "Scuttler").kills, scuttlerKills + 3);
    // Every queued claw was shown and fired one shooter at a time.
    EXPECT_GE(CountPrefix(*b, "shot "), 6);
    EXPECT_EQ(Count(*b, "MissionEnd"), 0);
    EXPECT_EQ(b->victoryScreen.title, "Victory_RegionLost");
    ASSERT_EQ(b->victoryScreen.objectives.size(), 1u);
    EXPECT_EQ(b->victoryScreen.objectives[0].text, "Victory_FailedRewards");
}

TEST_F(BattleTest, HoldingTheQuarryWinsWhenTheLastEnemyPhaseBegins)
{
    BoardPlayer* b = &NewBattle("Mission_Hold");
    EXPECT_EQ(b->envWarning.sEnvironment, "Env_Rockfall");
    Deploy(*b);
    for (int turn = 1; turn <= 3; ++turn) {
        ASSERT_TRUE(ReachPlayerTurn(*b));
        ASSERT_EQ(b->iState, PHASE_PLAYER);
        EXPECT_EQ(b->GetTurnsLeft(), 4 - turn);
        b->EndTurnPressed();
    }
    RunUntil(*b, [&] { return b->iState == PHASE_LEFT; });
    EXPECT_EQ(b->victory, VICTORY_WON);
    EXPECT_EQ(b->iCurrentTurn, 3);
    // One rockfall at the end of every player turn: after deployment and after turns 1 to 3.
    EXPECT_EQ(Count(*b, "ApplyEnvironmentEffect"), 4);
    EXPECT_EQ(Count(*b, "MissionEnd"), 1);
}

// The pause after the rockfall at every speed the options slider gives (0 to 1000), on a machine
// too slow for 32 frames a second: each frame is then exactly 1/32 s, and the pauses of 0.5 s and
// 1.0 s run out on exactly 0. With no enemy shot queued after the rockfall the enemies' turn must
// still begin, and not before the pause has run.
TEST_F(BattleTest, TheEnemiesTurnFollowsTheRockfallsPauseAtEverySpeed)
{
    BoardPlayer& b = NewBattle("Mission_Hold");
    Deploy(b);
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_ENEMY; }));
    for (int speed = 0; speed <= 1000; ++speed) {
        test_support::ScopedSetting speedSetting("speed", speed);
        // The banner at the quick pace of the other tests, the pause at the capped frame step.
        g_fFrameDelta = 4.0f;
        b.SetPhase(PHASE_END_TURN);
        ASSERT_EQ(b.iState, PHASE_END_TURN);
        ASSERT_TRUE(RunUntil(b, [&] { return !b.IsBannerShowing(); }));
        g_fFrameDelta = 0.5f;
        ASSERT_TRUE(RunUntil(b, [&] { return !b.bEnvPending; }));
        ASSERT_EQ(b.board->FindQueuedShooter(), nullptr) << "nobody has planned an attack yet";
        int frames = 0;
        while (b.iState == PHASE_END_TURN && frames < 200) {
            Frame(b);
            ++frames;
        }
        ASSERT_EQ(b.iState, PHASE_ENEMY) << "speed " << speed << ": the battle waits for ever after the rockfall";
        EXPECT_GE(frames, static_cast<int>(GetSpeedFactor() * 32.0f) - 1) << "speed " << speed;
    }
}

// A mission with a second board is an ordinary battle on both boards; only the campaign's mark
// makes it the final battle, with its own opening line, no banner between the boards, the final
// jingle and music at its end and no escape menu after it.
TEST_F(BattleTest, TwoPartMissionGoesOnToTheFloesAndEndsThere)
{
    struct Case {
        int marked;  // the battle type the campaign gives before the battle begins
        int second;  // its type on the second board
        const char* startLine;
        int firstVictories;  // victory jingles after the first board
        bool finalEnd;
    };
    for (const Case& c : {Case{BATTLE_ORDINARY, BATTLE_ORDINARY, "MissionStart", 1, false},
                          Case{BATTLE_FIRST_PART, BATTLE_SECOND_PART, "MissionFinal_Start", 0, true}}) {
        SCOPED_TRACE(c.startLine);
        ClearTriggeredVoiceEvents();
        BoardPlayer* b = &NewBattle("Mission_Crossing");
        EXPECT_EQ(b->board->mapName, "quarry_2");
        EXPECT_EQ(b->battle_type, BATTLE_ORDINARY);
        b->battle_type = c.marked;
        int seed = b->next_phase;
        Deploy(*b);
        std::string overBanner;
        ASSERT_TRUE(RunUntil(*b, [&] {
            if (b->iState == PHASE_PLAYER && !b->IsBannerShowing())
                b->EndTurnPressed();
            if (b->iState == PHASE_OVER && overBanner.empty())
                overBanner = b->look.sBannerText.empty() ? "(none)" : b->look.sBannerText;
            return Count(*b, "CreateNextPhase") == 1;
        }));
        ASSERT_FALSE(GetTriggeredVoiceEvents().empty());
        EXPECT_EQ(GetTriggeredVoiceEvents().front().id, c.startLine);
        EXPECT_EQ(overBanner == "State_Complete", !c.finalEnd) << overBanner;
        EXPECT_EQ(Count(*b, "/ui/battle/victory"), c.firstVictories);
        EXPECT_EQ(b->board->mapName, "floes_3");
        EXPECT_EQ(b->battle_type, c.second);
        EXPECT_EQ(b->victory, VICTORY_RUNNING);
        EXPECT_EQ(b->iState, PHASE_END_TURN);
        EXPECT_EQ(b->next_phase, seed);
        EXPECT_EQ(b->board->GetTeamPawns(4).size(), 3u);
        EXPECT_TRUE(b->board->AllMechsPlaced());
        Outcome end = Play(b, false);
        EXPECT_EQ(end.victory, VICTORY_WON);
        EXPECT_EQ(end.state, PHASE_LEFT);
        EXPECT_EQ(b->board->mapName, "floes_3");
        EXPECT_EQ(Count(*b, "CreateNextPhase"), 1);
        EXPECT_EQ(Count(*b, "/ui/battle/final_victory"), c.finalEnd ? 1 : 0);
        EXPECT_EQ(Count(*b, "/ui/battle/victory"), c.finalEnd ? 0 : 2);
        EXPECT_EQ(Count(*b, "end_music 3"), c.finalEnd ? 1 : 0);
        EXPECT_EQ(b->IsFinalBattleOver(), c.finalEnd);
        // Played again, the mission starts on its first board.
        BoardPlayer* again = &NewBattle("Mission_Crossing");
        EXPECT_EQ(again->board->mapName, "quarry_2");
        EXPECT_TRUE(again->IsNextPhase());
    }
}

// A tutorial tip that stays open while the mission moves to its second board is anchored on the
// new board, never on the freed one (the sanitizer build catches the read of the freed board).
TEST_F(BattleTest, AStayingTipFollowsTheMissionOntoItsSecondBoard)
{
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    Deploy(*b);
    b->AddPermaTip("Tutorial_CombatAiming", Point(3, 3));
    b->CreateNextPhase();
    ASSERT_EQ(b->tips.size(), 1u);
    EXPECT_EQ(b->tips.front().board, b->board.get());
    b->tips.front().Update();
    b->tips.front().Render();
}

// The second board rises from below the screen in half a second and slows down as it comes to
// rest: its last steps are shorter than its first.
TEST_F(BattleTest, TheSecondBoardSlowsDownAsItArrives)
{
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    Deploy(*b);
    b->CreateNextPhase();
    AnimTracker& slide = b->board->slideTracker;
    EXPECT_EQ(b->board->slideMode, 1);
    ASSERT_TRUE(slide.running);
    EXPECT_TRUE(slide.reverse) << "sliding in";
    EXPECT_FLOAT_EQ(slide.time, 0.5f);
    std::vector<float> steps;
    for (int frame = 0; frame < 200 && slide.running; ++frame) {
        const float before = slide.time;
        slide.Advance(0.5f);
        steps.push_back(before - slide.time);
    }
    EXPECT_FALSE(slide.running) << "the board arrives";
    ASSERT_GE(steps.size(), 3u);
    EXPECT_LT(steps[steps.size() - 2], steps.front() * 0.5f) << "it eases into place";
}

// A first board decided while an enemy is in the middle of its step (the console's win commands)
// leaves the second board no planner state: it names no acting enemy of the freed board.
TEST_F(BattleTest, TheSecondBoardKeepsNoActingEnemyOfTheFirst)
{
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    Deploy(*b);
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_ENEMY && b->ai.aiUnit != nullptr; }));
    b->CreateNextPhase();
    EXPECT_FALSE(b->ai.aiActive);
    EXPECT_EQ(b->ai.aiUnit, nullptr);
    EXPECT_EQ(SaveText(*b).find("aiPawn"), std::string::npos);
}

// The second board of an ordinary two-part mission, saved and loaded into a fresh script state
// (which no longer knows which board it was on), is still the mission's last board.
TEST_F(BattleTest, AReloadedSecondBoardIsTheMissionsLast)
{
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    Deploy(*b);
    ASSERT_TRUE(RunUntil(*b, [&] {
        if (b->iState == PHASE_PLAYER && !b->IsBannerShowing())
            b->EndTurnPressed();
        return Count(*b, "CreateNextPhase") == 1;
    }));
    ASSERT_TRUE(ReachPlayerTurn(*b));
    std::string text = SaveText(*b);
    EXPECT_NE(text.find("second_part"), std::string::npos);
    Run("Mission_Crossing.nextPart = nil\nMission_Crossing.enteringNextPart = nil");

    BoardPlayer* loaded = &EmptyBattle();
    loaded->LoadBattle(ReadSave(text));
    EXPECT_EQ(loaded->battle_type, BATTLE_ORDINARY);
    EXPECT_FALSE(loaded->IsNextPhase());
    Outcome end = Play(loaded, false);
    EXPECT_EQ(end.victory, VICTORY_WON);
    EXPECT_EQ(end.state, PHASE_LEFT);
    EXPECT_EQ(Count(*loaded, "CreateNextPhase"), 0);
    EXPECT_EQ(Count(*loaded, "/ui/battle/victory"), 1);

    // A first board's table carries no mark: it goes on to its second board after a reload.
    BoardPlayer* first = &NewBattle("Mission_Crossing");
    EXPECT_EQ(SaveText(*first).find("second_part"), std::string::npos);
}

// The crossing's objective is met on the floes, its second board, once that board's last turn has
// come: not from the first turn on, not on the quarry, and also on a second board continued from a
// save into a script state that no longer knows which board it was on.
TEST_F(BattleTest, TheCrossingsObjectiveIsMetOnlyOnTheFloesLastTurn)
{
    struct Case {
        const char* name;
        bool second;    // the battle has gone on to its second board
        bool reloaded;  // that board was saved and loaded into a fresh script state
        int turn;
        bool done;
    };
    for (const Case& c : {Case{"quarry, first turn", false, false, 0, false},
                          Case{"quarry, last turn", false, false, 2, false},
                          Case{"floes, first turn", true, false, 0, false},
                          Case{"floes, last turn", true, false, 2, true},
                          Case{"reloaded floes, first turn", true, true, 1, false},
                          Case{"reloaded floes, last turn", true, true, 2, true}}) {
        SCOPED_TRACE(c.name);
        BoardPlayer* b = &NewBattle("Mission_Crossing");
        Deploy(*b);
        if (c.second) {
            b->CreateNextPhase();
            ASSERT_EQ(b->board->mapName, "floes_3");
        }
        if (c.reloaded) {
            ASSERT_TRUE(ReachPlayerTurn(*b));
            const std::string text = SaveText(*b);
            Run("Mission_Crossing.nextPart = nil\nMission_Crossing.enteringNextPart = nil");
            b = &EmptyBattle();
            b->LoadBattle(ReadSave(text));
        }
        b->board->turn = c.turn;
        const std::vector<RepObj> result = b->GetCompletedObjectives();
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].text, "Mission_Crossing_Obj");
        EXPECT_EQ(result[0].failed, !c.done);
    }
}

// ---------------------------------------------------------------- the save table

TEST_F(BattleTest, BattleSavedInEveryPhaseFinishesAsTheUninterruptedOne)
{
    SeedRandom(777);
    BoardPlayer* straight = &NewBattle("Mission_Purge");
    Deploy(*straight);
    Outcome expected = Play(straight, true);
    ASSERT_EQ(expected.victory, VICTORY_WON);

    const int phases[] = {PHASE_DEPLOYMENT, PHASE_END_TURN, PHASE_ENEMY, PHASE_PLAYER};
    for (int phase : phases) {
        SCOPED_TRACE(phase);
        SeedRandom(777);
        BoardPlayer* b = &NewBattle("Mission_Purge");
        if (phase != PHASE_DEPLOYMENT)
            Deploy(*b);
        // Save in the middle of the phase, a few frames after it began.
        bool reached = RunUntil(*b, [&] {
            if (b->iState == PHASE_PLAYER && phase != PHASE_PLAYER && !b->IsBannerShowing())
                FightTurn(*b);
            return b->iState == phase && b->iCurrentTurn >= (phase == PHASE_DEPLOYMENT ? 0 : 1);
        });
        ASSERT_TRUE(reached);
        for (int i = 0; i < 3; ++i)
            Frame(*b);
        std::string text = SaveText(*b);
        int stateSaved = b->iState;
        uint32_t rng = GetRandomState();

        BoardPlayer* loaded = &EmptyBattle();
        loaded->LoadBattle(ReadSave(text));
        EXPECT_EQ(loaded->iState, stateSaved);
        EXPECT_EQ(loaded->iCurrentTurn, b->iCurrentTurn);
        EXPECT_EQ(loaded->board->pawns.size(), b->board->pawns.size());
        // Saved again at once, the loaded battle writes the same table (but for the aim of the
        // enemy that is acting, which aims again when it is selected on loading).
        // A mech not yet deployed is put on a free space by the board's loader.
        if (phase != PHASE_DEPLOYMENT) {
            EXPECT_EQ(WithoutAim(SaveText(*loaded)), WithoutAim(text));
        }
        SeedRandom(rng);
        if (loaded->iState == PHASE_DEPLOYMENT) {
            ASSERT_TRUE(RunUntil(*loaded, [&] { return !loaded->IsBannerShowing() && !loaded->IsBoardBusy(); }));
            Frame(*loaded);
            size_t next = 0;
            for (int id = 0; id < 3; ++id) {
                loaded->iDeployStep = id;
                ASSERT_TRUE(loaded->PlaceMech(loaded->deployZone[next++]));
            }
            loaded->ConfirmDeployment();
        }
        Outcome end = Play(loaded, true);
        EXPECT_EQ(end.victory, expected.victory);
        EXPECT_EQ(end.state, PHASE_LEFT);
        EXPECT_NEAR(end.turn, expected.turn, 1);
    }
}

// A tip still open when the result is decided closes with the fading interface: the banner runs
// and the battle is left, whether it was won or lost.
TEST_F(BattleTest, ATipOpenAtTheResultDoesNotHoldTheBattle)
{
    for (int result : {VICTORY_WON, VICTORY_LOST}) {
        SCOPED_TRACE(result);
        BoardPlayer* b = &NewBattle("Mission_Purge");
        Deploy(*b);
        ASSERT_TRUE(ReachPlayerTurn(*b));
        b->AddTip("Tutorial_Fire", Point(3, 3));
        b->iForcedResult = result;
        EXPECT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_LEFT; }));
        EXPECT_EQ(b->victory, result);
        EXPECT_TRUE(b->tips.empty());
    }
}

// A line long enough to stay on the radio (its read time is capped) well past the result's banner.
const char* const kLongRadioLine =
    "Hold on, the last of them is still twitching under the rubble; give me a moment before we lift off.";

// The battle's last radio line is heard out: the board is left only once the radio is idle.
TEST_F(BattleTest, TheBattleIsLeftOnceItsLastRadioLineIsHeardOut)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    b->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER; }));
    b->radio.AddLine(kLongRadioLine, "", 100, 100, 100, 100, "");
    int waited = 0;
    bool leftSpeaking = false;
    EXPECT_TRUE(RunUntil(*b, [&] {
        if (b->iState == PHASE_OVER && !b->IsBannerShowing() && b->radio.IsBusy())
            ++waited;
        leftSpeaking = leftSpeaking || (b->iState == PHASE_LEFT && b->radio.IsBusy());
        return b->iState == PHASE_LEFT;
    }));
    EXPECT_GT(waited, 0) << "the banner ended while the line was still on the radio";
    EXPECT_FALSE(leftSpeaking) << "the board was left in mid-line";
}

// The log tells which banner ended, and only of a banner that was shown: the timer's first cycle,
// run out during deployment with no banner text, was logged as a blank banner's end.
TEST_F(BattleTest, EachEndedBannerIsLoggedByItsName)
{
    test_support::LogCapture logged;
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    const std::string lines = logged.Take();
    EXPECT_EQ(lines.find("Battle: the  banner"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Battle: the State_Start banner is done"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Battle: the State_Player banner is done"), std::string::npos) << lines;
}

// When the campaign's grid falls, its result banner holds while the radio speaks, then runs and
// the battle is left as usual.
TEST_F(BattleTest, AFallenGridsBannerWaitsForTheRadio)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    PowerBar fallen(0, 7);
    b->SetGrid(&fallen);
    b->radio.AddLine(kLongRadioLine, "", 100, 100, 100, 100, "");
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER && b->radio.IsBusy(); }));
    ASSERT_TRUE(b->IsBannerShowing());
    int held = 0;
    float before = b->bannerAnim.GetTime();
    while (b->radio.IsBusy() && held < 2000) {
        Frame(*b);
        if (b->radio.IsBusy()) {
            EXPECT_FLOAT_EQ(b->bannerAnim.GetTime(), before) << "frame " << held;
            EXPECT_EQ(b->iState, PHASE_OVER);
        }
        before = b->bannerAnim.GetTime();
        ++held;
    }
    EXPECT_GT(held, 10);
    EXPECT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_LEFT; }));
    EXPECT_TRUE(b->board->gameOver);
    b->SetGrid(nullptr);
}

// A battle begun again after a decided result runs again from turn 0, but the set-up phase is
// asked for while the old result still stands, so the phase stays for its caller to choose (the
// second part of a two-part mission enters the end of the player's turn next).
TEST_F(BattleTest, ABattleBegunAgainAfterAResultLeavesItsPhaseToItsCaller)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    b->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER || b->iState == PHASE_LEFT; }));
    ASSERT_EQ(b->victory, VICTORY_WON);
    int decided = b->iState;
    b->iForcedResult = VICTORY_RUNNING;
    b->BeginBattle();
    EXPECT_EQ(b->victory, VICTORY_RUNNING);
    EXPECT_EQ(b->iState, decided);
    EXPECT_EQ(b->iCurrentTurn, 0);
    b->SetPhase(PHASE_END_TURN);
    EXPECT_EQ(b->iState, PHASE_END_TURN);

    // The editor's test battle, begun again after its result, is played again from the player's turn.
    BoardPlayer* test = &NewBattle("Mission_Purge");
    test->bEditorTest = true;
    test->victory = VICTORY_WON;
    test->iState = PHASE_LEFT;
    test->BeginBattle();
    EXPECT_EQ(test->victory, VICTORY_RUNNING);
    EXPECT_EQ(test->iState, PHASE_PLAYER);
}

// In touch mode the second part of a two-part mission shows its squad: the set-up phase, whose
// touch-mode entry hides the mechs until they are placed, is never entered there.
TEST_F(BattleTest, TheSecondPartInTouchModeShowsItsMechs)
{
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    Deploy(*b);
    SetTouchInputMode();
    ASSERT_TRUE(RunUntil(*b, [&] {
        if (b->iState == PHASE_PLAYER && !b->IsBannerShowing())
            b->EndTurnPressed();
        return Count(*b, "CreateNextPhase") == 1;
    }));
    EXPECT_EQ(b->board->mapName, "floes_3");
    EXPECT_EQ(b->iState, PHASE_END_TURN);
    std::vector<Pawn*> mechs = b->board->GetTeamPawns(TEAM_MECH);
    ASSERT_EQ(mechs.size(), 3u);
    for (Pawn* mech : mechs)
        EXPECT_EQ(mech->deployState, 0) << mech->GetId();
    ResetInputMode();
}

// The career totals add each run's record when the run ends, however it ends: the kills of a
// battle lost with the grid or left by abandoning the run, and the people a reward gave, count
// once, and the totals agree with the runs listed beside them.
TEST_F(BattleTest, TheCareerTotalsAddEachRunsRecordHoweverTheRunEnds)
{
    enum End { kWon, kGridLost, kAbandoned };
    for (End end : {kWon, kGridLost, kAbandoned}) {
        Profile* profile = GetProfile("");
        StatTracker& stats = profile->stat_tracker;
        profile->StartGame();
        const int kills = stats.kills;
        const int total = stats.total;
        BoardPlayer* b = &NewBattle("Mission_Purge");
        Deploy(*b);
        for (int i = 0; i < 4; ++i)
            profile->OnKill(6, 7, "Scorpion1", "PunchMech");
        b->board->enemyKills = 4;
        profile->AddRescued(150);  // a reward's people
        if (end == kGridLost)
            b->GameOver();
        EXPECT_EQ(stats.kills, kills) << end << ": nothing is added before the run ends";
        profile->EndGame(end == kWon ? 4 : 1, end == kWon);
        EXPECT_TRUE(stats.recorded) << end;
        EXPECT_EQ(stats.current.kills, 4) << end << ": each kill once";
        EXPECT_EQ(stats.current.score, 150) << end;
        EXPECT_EQ(stats.kills - kills, stats.current.kills) << end;
        EXPECT_EQ(stats.total - total, stats.current.score) << end;
        EXPECT_EQ(profile->achievement_tracker.counters.count("run_kills"), 0u) << end;
        // The totals are the sum of the listed runs (all of them are listed here).
        int listedKills = 0, listedPeople = 0;
        for (const ScoreRecord& run : stats.topScores) {
            listedKills += run.kills;
            listedPeople += run.score;
        }
        EXPECT_EQ(stats.kills, listedKills) << end;
        EXPECT_EQ(stats.total, listedPeople) << end;
    }
}

// Damaged or hostile battle saves load with one message each and the enemy phase still ends: a
// pause that is not a number, below zero or absurdly long, and a mission the scripts do not know.
// Each case breaks one field of one good save kept as a file.
TEST_F(BattleTest, HostileBattleSavesLoadWithAMessageAndPlayOn)
{
    const std::string good =
        test_support::ReadWholeFile(std::string(test_paths::kFixturesDir) + "/hostile/battle_enemy_phase.lua");
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* field;
        const char* broken;
        const char* message;
    };
    const Case cases[] = {
        {"[\"aiDelay\"] = 0.500000", "[\"aiDelay\"] = 0/0", "Error: the saved enemy pause"},
        {"[\"aiDelay\"] = 0.500000", "[\"aiDelay\"] = -1e30", "Error: the saved enemy pause"},
        {"[\"aiDelay\"] = 0.500000", "[\"aiDelay\"] = 1e999", "Error: the saved enemy pause"},
        {"[\"sMission\"] = \"Mission_Purge\"", "[\"sMission\"] = \"Mission_Nowhere\"",
         "Error: the saved battle's mission Mission_Nowhere is unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        std::string text = good;
        size_t at = text.find(c.field);
        ASSERT_NE(at, std::string::npos) << c.field;
        text.replace(at, std::string(c.field).size(), c.broken);
        BoardPlayer* loaded = &EmptyBattle();
        std::string log = Logged([&] { loaded->LoadBattle(ReadSave(text)); });
        size_t first = log.find(c.message);
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(c.message, first + 1), std::string::npos) << log;
        ASSERT_EQ(loaded->iState, PHASE_ENEMY);
        EXPECT_TRUE(std::isfinite(loaded->ai.aiDelay));
        EXPECT_GE(loaded->ai.aiDelay, 0.0f);
        // The enemy phase ends and the player's turn comes, with no error on every frame.
        log = Logged([&] { EXPECT_TRUE(ReachPlayerTurn(*loaded)); });
        EXPECT_TRUE(loaded->iState == PHASE_PLAYER || loaded->iState == PHASE_OVER || loaded->iState == PHASE_LEFT);
        EXPECT_EQ(log.find("Mission_Nowhere"), std::string::npos) << log.substr(0, 2000);
        EXPECT_EQ(log.find("board stayed busy"), std::string::npos) << log.substr(0, 2000);
    }
}

TEST_F(BattleTest, DecidedBattleReloadsWithItsVictoryScreenOpen)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    b->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER; }));
    std::string text = SaveText(*b);
    EXPECT_NE(text.find("[\"iState\"] = 0"), std::string::npos);
    EXPECT_NE(text.find("[\"victory\"] = 1"), std::string::npos);
    EXPECT_NE(text.find("[\"env_time\"] = 1000"), std::string::npos);
    EXPECT_EQ(text.find("next_phase"), std::string::npos);

    BoardPlayer* loaded = &EmptyBattle();
    loaded->LoadBattle(ReadSave(text));
    EXPECT_EQ(loaded->iState, PHASE_LEFT);
    EXPECT_TRUE(loaded->victoryScreen.IsOpen());
    EXPECT_EQ(Count(*loaded, "MissionEnd"), 1);

    // The reloaded battle writes its table again exactly as it read it.
    test_support::ExpectSaveLoadSaveTexts(
        g_ActiveLua, [&](LuaWriter& w) { loaded->SaveBattle(w); },
        [&](const LuaTable& table, LuaWriter& w) {
            BoardPlayer& again = EmptyBattle();
            again.LoadBattle(table);
            again.SaveBattle(w);
        });
}

TEST_F(BattleTest, MissingKeysTakeTheirDefaults)
{
    BoardPlayer* b = &EmptyBattle();
    b->LoadBattle(ReadSave("player = { iMissionType = 1 }"));
    EXPECT_EQ(b->sMission, "Mission");
    EXPECT_EQ(b->sBriefingMessage, "Final_Mission_Briefing");
    EXPECT_EQ(b->next_phase, -1);
    EXPECT_EQ(b->victory, VICTORY_RUNNING);
    EXPECT_EQ(b->iState, PHASE_PLAYER);
    EXPECT_EQ(b->battle_type, 0);
    EXPECT_TRUE(b->podReward.IsEmpty());
}

TEST_F(BattleTest, SavedRewardKeepsDataOnly)
{
    Run("SaveProbe = 0\n"
        "function StolenGlobal() SaveProbe = SaveProbe + 1 end\n"
        "function Mission_Purge:RewardHook() SaveProbe = SaveProbe + 10 end");
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Effect pod;
    pod.cores = 1;
    pod.lua = "SaveProbe = 1000";
    pod.function = "StolenGlobal";
    pod.method = "RewardHook";
    b->podReward = pod;
    // A queued step whose script the effect queue would run.
    SpaceDamage scripted(Point(1, 1), 0);
    scripted.sScript = "SaveProbe = 2000";
    b->board->AddEffect(scripted);
    std::string text = SaveText(*b);
    EXPECT_EQ(text.find("SaveProbe"), std::string::npos);

    // A hand-made save that smuggles script text in still loads as data.
    std::string hostile = "player = { sMission = \"Mission_Purge\", podReward = CreateEffect({cores = 1, lua = "
                          "\"SaveProbe = 1000\", [\"function\"] = \"StolenGlobal\", method = \"RewardHook\"}) }";
    BoardPlayer* loaded = &EmptyBattle();
    loaded->LoadBattle(ReadSave(hostile));
    EXPECT_EQ(loaded->podReward.cores, 1);
    EXPECT_EQ(loaded->podReward.lua, "");
    std::string log = Logged([&] { loaded->ApplyEffect(loaded->podReward); });
    // The mission's own method ran; the global function that is not the mission's did not.
    EXPECT_EQ(g_ActiveLua.RunString("assert(SaveProbe == 10, SaveProbe)"), "");
    EXPECT_NE(log.find("StolenGlobal"), std::string::npos);
}

// ---------------------------------------------------------------- undo and reset

TEST_F(BattleTest, UndoTakesBackMovesLastFirstAndFiringEndsIt)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    Pawn* punch = b->board->GetPawn(0);
    Pawn* bolt = b->board->GetPawn(1);
    Point punchStart = punch->GetSpace();
    Point boltStart = bolt->GetSpace();
    auto move = [&](Pawn* mech) {
        for (const Point& p : mech->GetTargetArea(0, mech->GetSpace()))
            if (!b->board->IsPawnSpace(p) && p != mech->GetSpace()) {
                mech->SetUndoPoint(p);
                mech->UseWeapon(0, p);
                b->OnPlayerAction(mech, 0);
                Settle(*b);
                return p;
            }
        return Point(-1, -1);
    };
    Point punchEnd = move(punch);
    Point boltEnd = move(bolt);
    ASSERT_NE(punchEnd, punchStart);
    ASSERT_NE(boltEnd, boltStart);
    EXPECT_TRUE(b->CanUndoMove());
    EXPECT_FALSE(b->CanResetTurn());  // only moves were made

    b->UndoMove();
    EXPECT_EQ(bolt->GetSpace(), boltStart);
    EXPECT_EQ(punch->GetSpace(), punchEnd);
    EXPECT_TRUE(b->CanUndoMove());
    b->UndoMove();
    EXPECT_EQ(punch->GetSpace(), punchStart);
    EXPECT_FALSE(b->CanUndoMove());

    move(punch);
    b->OnPlayerAction(bolt, 1);
    EXPECT_FALSE(b->CanUndoMove());
    EXPECT_EQ(b->actions, 1);
    EXPECT_FALSE(punch->undo_ready);
}

// Undoing the selected unit's move puts the cursor back on the unit with a controller and with a
// finger alike (a finger has no gliding cursor of its own); the mouse's cursor stays with the pointer.
TEST_F(BattleTest, UndoPutsTheCursorOnTheSelectedUnitWithoutAMouse)
{
    struct Case {
        const char* name;
        void (*mode)();
        bool follows;
    };
    for (const Case& c : {Case{"mouse", &SetMouseInputMode, false}, Case{"controller", &SetGamepadInputMode, true},
                          Case{"touch", &SetTouchInputMode, true}}) {
        BoardPlayer* b = &NewBattle("Mission_Purge");
        Deploy(*b);
        ASSERT_TRUE(ReachPlayerTurn(*b));
        c.mode();
        Pawn* punch = b->board->GetPawn(0);
        const Point start = punch->GetSpace();
        b->hoverPawn = punch;
        b->SelectHoveredUnit();
        ASSERT_EQ(b->selectedPawn, punch) << c.name;
        Point end(-1, -1);
        for (const Point& p : punch->GetTargetArea(0, start))
            if (!b->board->IsValid(end) && !b->board->IsPawnSpace(p) && p != start)
                end = p;
        ASSERT_TRUE(b->board->IsValid(end)) << c.name;
        punch->SetUndoPoint(end);
        punch->UseWeapon(0, end);
        b->OnPlayerAction(punch, 0);
        Settle(*b);
        b->hover = end;
        b->board->cursorSpace = end;
        b->UndoMove();
        EXPECT_EQ(punch->GetSpace(), start) << c.name;
        EXPECT_EQ(b->hover == start, c.follows) << c.name;
        ResetInputMode();
    }
}

TEST_F(BattleTest, ConfirmedResetWaitsForTheBoardAndConsumingItAsksForASave)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    b->actions = 1;
    EXPECT_FALSE(b->CanResetTurn());  // no turn-start file yet
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    // The campaign writes it into the current profile's folder.
    Logged([] { CreateProfile("Resetter", false); });
    ASSERT_TRUE(HasCurrentProfile());
    ASSERT_TRUE(WriteUserFile(GetProfileFolder() + "undoSave.lua", "-- turn start\n"));
    EXPECT_TRUE(b->CanResetTurn());

    b->AskResetTurn();
    ASSERT_TRUE(b->confirmBox.IsOpen());
    EXPECT_EQ(b->confirmBox.text, "Reset_Turn");
    b->confirmBox.answer = ConfirmBox::ANSWER_NO;
    Frame(*b);
    EXPECT_FALSE(b->bResetPending);
    EXPECT_EQ(b->actions, 1);

    b->AskResetTurn();
    b->confirmBox.answer = ConfirmBox::ANSWER_YES;
    Frame(*b);
    EXPECT_TRUE(b->bResetPending);
    EXPECT_EQ(b->actions, 0);
    ASSERT_TRUE(RunUntil(*b, [&] { return Count(*b, "reset_turn") == 1; }));
    Frame(*b);
    EXPECT_EQ(GetGameEventCount(EVENT_RESET_TURN), 1);

    UpdateGameEvents();
    b->ConsumeTurnReset();
    EXPECT_EQ(b->iUndoTurn, 0);
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 1);
    b->ConsumeTurnReset();
    EXPECT_EQ(b->iUndoTurn, 0);
}

TEST_F(BattleTest, TurnResetReloadsExactlyTheTurnStartTable)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    // The campaign writes the turn-start file when the player's banner ends (event 14).
    ASSERT_TRUE(RunUntil(*b, [&] { return Count(*b, "undo_point") == 1; }));
    std::string turnStart = SaveText(*b);
    FightTurn(*b);
    ASSERT_NE(SaveText(*b), turnStart);
    BoardPlayer* reset = &EmptyBattle();
    reset->LoadBattle(ReadSave(turnStart));
    reset->ConsumeTurnReset();
    std::string again = WithoutAim(SaveText(*reset));
    // Everything but the spent reset is as it was.
    std::string expected = WithoutAim(turnStart);
    size_t at = expected.find("[\"iUndoTurn\"] = 1");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 17, "[\"iUndoTurn\"] = 0");
    EXPECT_EQ(again, expected);
}

// A saved battle loaded into a battle object whose board still holds an enemy and a queued effect:
// the enemy leaves the board alive, and the old effect never runs on the loaded battle.
TEST_F(BattleTest, LoadingOverABoardDropsItsEnemiesAndQueuedEffects)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    std::string text = SaveText(*b);

    BoardPlayer* loaded = &EmptyBattle();
    Pawn* stale = GetPawnFactory().CreatePawn("Scuttler", TEAM_ENEMY);
    loaded->board->AddPawn(stale, Point(6, 6));
    SkillEffect old;
    old.effect.push_back(SpaceDamage(Point(1, 1), 1));
    loaded->board->AddEffectDelayed(old, 100.0f);
    loaded->LoadBattle(ReadSave(text));
    const std::vector<Pawn*>& units = loaded->board->pawns;
    EXPECT_EQ(std::find(units.begin(), units.end(), stale), units.end());
    EXPECT_FALSE(stale->IsDead()) << "it left without dying";
    for (float delay : loaded->board->effectQueue.delays)
        EXPECT_NE(delay, 100.0f) << "the old effect is gone";
}

// ---------------------------------------------------------------- hooks and phases

TEST_F(BattleTest, FailingHooksAreLoggedAndTheBattleGoesOn)
{
    Run("Mission_Broken = Mission_Purge:new{ Name = 'Mission_Broken' }\n"
        "function Mission_Broken:BaseNextTurn() error('broken turn') end\n"
        "function Mission_Broken:BaseUpdate() error('broken update') end\n");
    BoardPlayer* b = &NewBattle("Mission_Broken", "orchard_1");
    std::string log = Logged([&] {
        Deploy(*b);
        Play(b, true);
    });
    EXPECT_NE(log.find("Mission_Broken::BaseNextTurn"), std::string::npos);
    EXPECT_NE(log.find("Mission_Broken::BaseUpdate"), std::string::npos);
    EXPECT_EQ(b->victory, VICTORY_WON);
    EXPECT_EQ(b->iState, PHASE_LEFT);
}

TEST_F(BattleTest, PhaseRequestsAfterTheResultAndAutomaticTurns)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    b->victory = VICTORY_WON;
    b->SetPhase(PHASE_PLAYER);
    EXPECT_EQ(b->iState, PHASE_PLAYER);
    b->SetPhase(PHASE_ENEMY);
    EXPECT_EQ(b->iState, PHASE_PLAYER);
    b->SetPhase(PHASE_OVER);
    EXPECT_EQ(b->iState, PHASE_OVER);

    // Automatic turns turn every request into the end of the player's turn but leave the over and
    // left phases alone, so that an automated battle can end and be left.
    BoardPlayer* autoBattle = &NewBattle("Mission_Purge");
    autoBattle->bAutoTurns = true;
    autoBattle->ai.aiAutoTurns = true;
    autoBattle->SetPhase(PHASE_PLAYER);
    EXPECT_EQ(autoBattle->iState, PHASE_END_TURN);
    autoBattle->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*autoBattle, [&] { return autoBattle->iState == PHASE_LEFT; }));
    EXPECT_EQ(autoBattle->victory, VICTORY_WON);
}

// An enemy's corpse stays on the board and can be raised again (a necromancer psion does it), so
// a mission without a turn limit is not won while one lies there; a dead enemy that leaves
// nothing behind is gone. Dead mechs are no squad left to fight with.
TEST_F(BattleTest, AnEnemyCorpseHoldsOffTheWinAndDeadMechsDoNotCount)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    ASSERT_EQ(b->GetTurnsLeft(), -1) << "a mission without a turn limit";
    std::vector<Pawn*> enemies;
    for (Pawn* pawn : b->board->pawns)
        if (pawn->GetTeam() == TEAM_ENEMY)
            enemies.push_back(pawn);
    ASSERT_FALSE(enemies.empty());
    for (Pawn* pawn : enemies) {
        pawn->bCorpse = true;
        pawn->Kill(true);
        pawn->ClearQueued();
    }
    EXPECT_FALSE(b->NoEnemiesLeft()) << "the corpses are still on the board";
    b->iCurrentTurn = 1;
    b->CheckBattleEnd(true);
    EXPECT_EQ(b->victory, VICTORY_RUNNING);
    for (Pawn* pawn : enemies)
        pawn->bCorpse = false;
    EXPECT_TRUE(b->NoEnemiesLeft());
    for (Pawn* mech : b->board->GetTeamPawns(4))
        mech->Kill(true);
    b->iCurrentTurn = 1;
    b->CheckBattleEnd(true);
    // The win test runs first: with no living enemy the mission is won before the mechs count.
    EXPECT_EQ(b->victory, VICTORY_WON);

    BoardPlayer* other = &NewBattle("Mission_Ambush");
    Deploy(*other);
    ASSERT_TRUE(ReachPlayerTurn(*other));
    for (Pawn* mech : other->board->GetTeamPawns(4))
        mech->Kill(true);
    other->CheckBattleEnd(true);
    EXPECT_EQ(other->victory, VICTORY_LOST);
    EXPECT_EQ(other->look.sBannerText, "State_Disabled");
}

TEST_F(BattleTest, LoopingAnimationCannotStallTheBattle)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    b->board->GetPawn(0)->busyFrames = INT_MAX;
    b->EndTurnPressed();
    std::string log = Logged([&] { RunUntil(*b, [&] { return b->iState == PHASE_PLAYER && b->iCurrentTurn == 2; }); });
    EXPECT_EQ(b->iState, PHASE_PLAYER);
    EXPECT_EQ(b->iCurrentTurn, 2);
    EXPECT_NE(log.find("stayed busy (state 1)"), std::string::npos);
}

// ---------------------------------------------------------------- rewards and set-up

TEST_F(BattleTest, EnvironmentExperienceIsSharedAmongLivingPilots)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    std::vector<Pawn*> mechs = b->board->GetTeamPawns(4);
    for (Pawn* mech : mechs)
        mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Original"));
    AddNamedEvent(7, "env_xp");
    b->DistributeEnvXp();
    int total = 0;
    for (Pawn* mech : mechs) {
        int xp = mech->GetPilot()->GetXp();
        EXPECT_TRUE(xp == 2 || xp == 3) << xp;
        total += xp;
    }
    EXPECT_EQ(total, 7);
    EXPECT_EQ(GetNamedEventCount("env_xp"), 0);

    // Nobody alive to share it with: no division, and the counter is still cleared.
    for (Pawn* mech : mechs)
        mech->Kill(true);
    AddNamedEvent(5, "env_xp");
    b->DistributeEnvXp();
    EXPECT_EQ(GetNamedEventCount("env_xp"), 0);
}

TEST_F(BattleTest, TouchPlacementTakesPreferredSpacesAndSurvivesAFullZone)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    b->board->zones["deployment"] = {Point(2, 2), Point(2, 3), Point(3, 5)};
    b->AutoPlaceMechs();
    // orchard_1 has a building on (2, 2): the zone keeps only free spaces.
    std::vector<Point> placed;
    for (Pawn* mech : b->board->GetTeamPawns(4))
        placed.push_back(mech->GetSpace());
    EXPECT_EQ(placed[0], Point(2, 3));
    EXPECT_EQ(placed[1], Point(3, 5));
    // No preferred space is left: the last mech takes a random space of the (widened) zone.
    EXPECT_TRUE(b->board->IsValid(placed[2]));
    EXPECT_NE(placed[2], placed[0]);
    EXPECT_NE(placed[2], placed[1]);

    BoardPlayer* full = &NewBattle("Mission_Purge");
    full->board->zones["deployment"] = {Point(2, 2)};
    full->board->zoneNames.push_back("deployment");
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            full->board->GetSpace(x, y).SetTerrain(TERRAIN_MOUNTAIN);
    full->AutoPlaceMechs();
    for (Pawn* mech : full->board->GetTeamPawns(4))
        EXPECT_FALSE(full->board->IsValid(mech->GetSpace()));
}

TEST_F(BattleTest, MapChoiceAvoidsUsedMapsUntilTheTenthTry)
{
    Run("Mission_Maps = Mission:new{ Name = 'Mission_Maps', MapList = { 'orchard_1' } }");
    BoardPlayer* b = &EmptyBattle();
    b->sMission = "Mission_Maps";
    EXPECT_EQ(b->ChooseMap("quarry_2"), "quarry_2");
    EXPECT_EQ(b->ChooseMap(""), "orchard_1");
    EXPECT_TRUE(IsMapUsed("orchard_1"));
    // Used already: ten tries all give it, and the tenth is taken anyway.
    EXPECT_EQ(b->ChooseMap(""), "orchard_1");
    Run("function Mission_Maps:GetMapTag() return 'generic' end");
    std::string tagged = b->ChooseMap("");
    EXPECT_TRUE(tagged == "quarry_2" || tagged == "floes_3") << tagged;
}

TEST_F(BattleTest, ResultObjectivesAndPod)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    EXPECT_EQ(b->MakePodObjective(3).text, "Pod_Objective");
    RepObj lost = b->MakePodObjective(2);
    EXPECT_EQ(lost.text, "Pod_Failed");
    EXPECT_EQ(lost.rep, 0);
    b->secret = true;
    EXPECT_EQ(b->MakePodObjective(2).text, "Secret_Objective_Failed");
    EXPECT_EQ(b->MakePodObjective(1).category, REWARD_POD);
    std::vector<RepObj> done = b->GetCompletedObjectives();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].text, "Mission_Purge_Obj");  // its enemies still stand
    EXPECT_TRUE(done[0].failed);
    EXPECT_EQ(done[0].rep, 0);
}

// The mission's briefing, its closing line and the line of a lost mission are the words of the CEO
// of the island the battle is fought for: the scripts are asked with that CEO's personality.
TEST_F(BattleTest, TheMissionsLinesAreAskedOfTheCurrentCorporationsCeo)
{
    ASSERT_EQ(g_ActiveLua.RunString("function GetPilotDialog(personality, event) return personality .. '/' .. event end\n"
                                    "function Mission:GetCeoClosing(personality) return 'Closing/' .. personality end\n"
                                    "function Mission:GetCeoBriefing(personality) return 'Briefing/' .. personality end"),
              "");
    Corporation corporation;
    corporation.ceo_personality = "CEO_Saltmere";
    Corporation::SetCurrent(corporation);
    struct Case {
        int victory;
        const char* line;
    };
    for (const Case& c : {Case{VICTORY_WON, "Closing/CEO_Saltmere"}, Case{VICTORY_LOST, "CEO_Saltmere/Mission_Mechs_Dead"}}) {
        BoardPlayer* b = &NewBattle("Mission_Purge");
        EXPECT_EQ(b->sBriefingMessage, "Briefing/CEO_Saltmere");
        b->victory = c.victory;
        b->PrepareVictoryScreen();
        EXPECT_EQ(b->victoryScreen.ceoLine, c.line) << c.victory;
    }
}

// ---------------------------------------------------------------- tips, effects and console

TEST_F(BattleTest, TipsCloseOneAfterAnother)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    b->AddTip("Tip_A", Point(1, 1));
    b->AddPermaTip("Tip_B", Point(1, 1));
    b->AddInterfaceTip("Tip_C", Point(-1, -1), 2, false);
    EXPECT_EQ(b->tips.size(), 3u);
    EXPECT_EQ(b->tips[2].arrowKind, 2);
    EXPECT_EQ(b->tips[0].board, b->board.get());
    EXPECT_EQ(b->tips[2].board, nullptr);
    b->RemoveTipsAt(5, 5);
    EXPECT_EQ(b->tips.size(), 3u);
    b->RemoveTipsAt(1, 1);
    ASSERT_EQ(b->tips.size(), 1u);
    b->AddTip("Tip_D", Point(2, 2));
    b->ClearTips();
    // Closed at once, they leave one per frame, first to last.
    b->UpdateTips();
    ASSERT_EQ(b->tips.size(), 1u);
    EXPECT_EQ(b->tips[0].GetText(), "Tip_D");
    for (int i = 0; i < 20; ++i)
        b->UpdateTips();
    EXPECT_TRUE(b->tips.empty());
}

TEST_F(BattleTest, BattleAppliesScriptedRewardsInOrder)
{
    Run("RewardLog = ''\n"
        "function Mission_Purge:RewardFirst() RewardLog = RewardLog .. 'f' end\n"
        "function Mission_Purge:RewardSecond() RewardLog = RewardLog .. 'm' end");
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Effect empty;
    b->ApplyEffect(empty);
    Effect effect;
    effect.function = "RewardFirst";
    effect.method = "RewardSecond";
    effect.lua = "RewardLog = RewardLog .. 'l'";
    b->ApplyEffect(effect);
    EXPECT_EQ(g_ActiveLua.GetGlobalString("RewardLog", "?"), "fml");
}

TEST_F(BattleTest, ConsoleCommands)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    auto command = [&](const std::string& line) { return ConsoleCommand(*b, line); };
    std::vector<ConsoleLine> lines = command("turn");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "Need a turn number!");
    EXPECT_EQ(b->iCurrentTurn, 0);
    command("turn 4");
    EXPECT_EQ(b->iCurrentTurn, 4);
    command("turn four");
    EXPECT_EQ(b->iCurrentTurn, 0);
    lines = command("rain");
    EXPECT_EQ(b->board->weather.amount, 3);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "set rain to 3");
    // The command names the tile set only; the battle loads its tiles when it next draws.
    const int loads = GetTilesetLoadCount();
    command("tileset snow");
    EXPECT_EQ(GetTilesetName(), "snow");
    EXPECT_EQ(GetTilesetLoadCount(), loads);
    command("display");
    EXPECT_TRUE(b->bAutoTurns);
    command("display");

    // "win" during deployment places the mechs first.
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_DEPLOYMENT; }));
    command("win");
    EXPECT_TRUE(b->board->AllMechsPlaced());
    EXPECT_EQ(b->iForcedResult, VICTORY_WON);
}

// "instantwin" while the squad is still landing: every mech shows at once and nothing queued is
// left to run on the won board.
TEST_F(BattleTest, InstantWinLandsTheSquadAndEmptiesTheQueue)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    b->board->AddDelay(30.0f);
    ASSERT_EQ(b->board->leavingMechs.size(), 3u) << "the mechs are still to land";
    for (Pawn* mech : b->board->GetTeamPawns(TEAM_MECH))
        ASSERT_TRUE(mech->bLeaving);
    ASSERT_FALSE(b->board->effectQueue.empty());

    ConsoleCommand(*b, "instantwin");
    EXPECT_EQ(b->iForcedResult, VICTORY_WON);
    EXPECT_TRUE(b->board->leavingMechs.empty());
    for (Pawn* mech : b->board->GetTeamPawns(TEAM_MECH))
        EXPECT_FALSE(mech->bLeaving) << mech->GetId();
    EXPECT_TRUE(b->board->effectQueue.empty());
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_LEFT; }));
    EXPECT_EQ(b->victory, VICTORY_WON);
}

// The landing and the tutorial's start each start a battle track of their own: one still playing
// fades out first. A battle already decided when the squad is confirmed only stops it.
TEST_F(BattleTest, TheLandingAndTheTutorialStopTheTrackBeforeStartingOne)
{
    SoundRuntime::System* runtime = StartSoundQuietly();
    ASSERT_NE(runtime, nullptr);
    const std::string track = "event:/music/grass/combat_delta";
    auto count = [&](SoundRuntime::RuntimeCall::Kind kind) {
        int n = 0;
        for (const SoundRuntime::RuntimeCall& c : runtime->GetCalls())
            n += c.kind == kind && c.path == track;
        return n;
    };
    struct Case {
        const char* what;
        bool decided;
        bool playsAfter;
        bool tutorial;
    };
    for (const Case& c : {Case{"running", false, true, false}, Case{"decided", true, false, false},
                          Case{"tutorial", false, true, true}}) {
        BoardPlayer* b = &NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_DEPLOYMENT && !b->IsBannerShowing(); })) << c.what;
        b->board->PlaceMissingMechs(b->deployZone);
        SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_delta"});
        test_support::LogCapture logged;
        StartBattleMusic();
        SoundControl::Update();
        SoundRuntime::EventInstance before = GetBattleMusicInstance();
        ASSERT_TRUE(before) << c.what;
        const int fades = count(SoundRuntime::RuntimeCall::STOP_FADE);
        const int starts = count(SoundRuntime::RuntimeCall::START);
        if (c.decided)
            b->victory = VICTORY_LOST;
        if (c.tutorial)
            b->StartTutorial();
        else
            b->ConfirmDeployment();
        SoundControl::Update();
        logged.Take();
        EXPECT_EQ(count(SoundRuntime::RuntimeCall::STOP_FADE), fades + 1) << c.what;
        EXPECT_EQ(count(SoundRuntime::RuntimeCall::START), starts + (c.playsAfter ? 1 : 0)) << c.what;
        // A stopped track is held until its fade ends; only a new one replaces it.
        EXPECT_EQ(GetBattleMusicInstance() != before, c.playsAfter) << c.what;
        StopBattleMusic();
        SoundControl::Update();
    }
    SoundControl::Reset();
}

// The exit button of the training battle hands the music back to the island: the battle track
// fades and the island's playlist takes over half a second later. The editor's test battle leaves
// by the same button with its music untouched.
TEST_F(BattleTest, TheTrainingBattlesExitButtonHandsTheMusicBackToTheIsland)
{
    const std::string track = "event:/music/grass/combat_delta";
    struct Case {
        const char* what;
        bool tutorial;
    };
    for (const Case& c : {Case{"training", true}, Case{"editor test", false}}) {
        SoundRuntime::System* runtime = StartSoundQuietly();
        ASSERT_NE(runtime, nullptr);
        auto count = [&](SoundRuntime::RuntimeCall::Kind kind, const std::string& path) {
            int n = 0;
            for (const SoundRuntime::RuntimeCall& call : runtime->GetCalls())
                n += call.kind == kind && call.path == path;
            return n;
        };
        BoardPlayer& b = EmptyBattle();
        b.StartMission(0, 1, "Mission_Purge", "");
        b.AddSquad(MakeSquad());
        if (c.tutorial) {
            b.StartTutorial();
        } else {
            b.BeginBattle();
            b.bEditorTest = true;
        }
        b.UpdateExitButton();
        SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_delta"});
        test_support::LogCapture logged;
        StartBattleMusic();
        SoundControl::Update();
        ASSERT_TRUE(GetBattleMusicInstance()) << c.what;
        const float fadeBefore = GetMusicFadeTimer();
        b.LayoutBattleButtons();
        const Rect2D r = b.exitBattleButton.hitRect;
        ASSERT_GT(r.w, 0) << c.what;
        SetMousePosition(Point(r.x + r.w / 2, r.y + r.h / 2));
        b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
        b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
        logged.Take();
        EXPECT_EQ(b.iState, PHASE_LEFT) << c.what;
        EXPECT_EQ(count(SoundRuntime::RuntimeCall::STOP_FADE, track), c.tutorial ? 1 : 0) << c.what;
        EXPECT_FLOAT_EQ(GetMusicFadeTimer(), c.tutorial ? 0.5f : fadeBefore) << c.what;
        EXPECT_EQ(count(SoundRuntime::RuntimeCall::START, "event:/music/end/4"), 0) << c.what;
        EXPECT_EQ(Count(b, "end_music 4"), c.tutorial ? 1 : 0) << c.what;
        SetMousePosition(Point(-1, -1));
        StopBattleMusic();
    }
    SoundControl::Reset();
}

TEST_F(BattleTest, TileSetAndAmbienceFollowTheIsland)
{
    SetTileset("snow");
    int loads = GetTilesetLoadCount();
    SetTileset("snow");
    EXPECT_EQ(GetTilesetLoadCount(), loads);
    BoardPlayer* b = &NewBattle("Mission_Purge");
    b->LoadCustomTiles();
    EXPECT_EQ(b->sCustomTile, "tiles_snow");
    EXPECT_EQ(GetCurrentTileset(), "tiles_snow");
}

// Only the campaign's tutorial mission keeps a hit building from resisting; the training battle and
// an ordinary battle roll the grid's defence.
TEST_F(BattleTest, OnlyTheTutorialMissionKeepsItsBuildingsFromResisting)
{
    struct Case {
        bool tutorial, tutorialMission, resists;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, true}};
    PowerBar grids[3] = {PowerBar(7, 7), PowerBar(7, 7), PowerBar(7, 7)};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        BoardPlayer& b = NewBattle("Mission_Purge");
        grids[i].baseDefense = 100;
        b.SetGrid(&grids[i]);
        b.bTutorial = c.tutorial;
        b.bTutorialMission = c.tutorialMission;
        b.Update();
        EXPECT_EQ(grids[i].RollResist(1), !c.resists) << c.tutorial << c.tutorialMission;
        EXPECT_EQ(grids[i].GetValue(), c.resists ? 7 : 6) << c.tutorial << c.tutorialMission;
        b.SetGrid(nullptr);
    }
}

// A mission on the lava tile set gives its board the cave border once, with its two top corner
// pieces. The tentacles risen from the border writhe at their quick pace while the enemies act
// (the end of the player's turn and the enemy turn) and at their slow pace otherwise: the board
// is drawn each frame at the pace the battle's phase sets.
TEST_F(BattleTest, ALavaBoardGetsItsCaveBorderAndItsEnemyTurnLook)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    b.LoadCustomTiles();
    EXPECT_FALSE(b.board->isCave);
    EXPECT_TRUE(b.board->caveTiles.empty());
    ASSERT_EQ(g_ActiveLua.RunString("function Mission_Purge:GetCustomTile() return 'tiles_lava' end\n"
                                    "for _, id in ipairs({'1', '2', '3', 'end'}) do\n"
                                    "  ANIMS['Cave_Tentacle_' .. id] = { Image = 'effects/fire_burn.png', NumFrames = 4,"
                                    " Time = 0.5, Loop = true }\n"
                                    "end"),
              "");
    b.LoadCustomTiles();
    EXPECT_EQ(b.sCustomTile, "tiles_lava");
    EXPECT_TRUE(b.board->isCave);
    ASSERT_EQ(b.board->caveTiles.size(), 16u);
    EXPECT_EQ(b.board->caveTiles[0].id, "top_L");
    EXPECT_EQ(b.board->caveTiles[8].id, "top_R");
    EXPECT_EQ(b.board->caveTiles[7].id, "end");
    for (int i = 0; i < 3; ++i)
        b.board->Crack(1);
    std::vector<std::string> ids;
    std::vector<LavaTile*> tentacles;
    for (LavaTile& tile : b.board->caveTiles) {
        ids.push_back(tile.id);
        if (tile.tentacle)
            tentacles.push_back(&tile);
    }
    ASSERT_EQ(tentacles.size(), 3u);
    struct Case {
        int phase;
        bool enemyLook;
    };
    test_support::ScopedValue<float> frameStep(g_fFrameDelta, 0.5f);
    for (const Case& c : {Case{PHASE_END_TURN, true}, Case{PHASE_PLAYER, false}, Case{PHASE_ENEMY, true},
                          Case{PHASE_DEPLOYMENT, false}}) {
        SCOPED_TRACE(c.phase);
        b.iState = c.phase;
        // Two seconds of frames as the battle screen draws them: the tile set, then the border.
        std::vector<int> steps(tentacles.size(), 0);
        for (int frame = 0; frame < 64; ++frame) {
            b.LoadCustomTiles();
            for (size_t i = 0; i < tentacles.size(); ++i) {
                LavaTile& tile = *tentacles[i];
                EXPECT_FLOAT_EQ(tile.loop.tracker.duration, c.enemyLook ? tile.fastFrameTime : tile.slowFrameTime);
                const int before = tile.loop.currentFrame;
                tile.Draw(false, 0, 0);
                steps[i] += tile.loop.currentFrame != before ? 1 : 0;
            }
        }
        // A loop frame of 0.05 to 0.07 s lasts 2 or 3 of these frames, one of 0.1 to 0.12 s lasts
        // 4: in 2 s the quick pace steps 21 to 32 times, the slow one 16 times (the definition's own
        // 0.5 s would step 4 times).
        for (size_t i = 0; i < tentacles.size(); ++i) {
            if (c.enemyLook)
                EXPECT_GE(steps[i], 20) << tentacles[i]->id;
            else
                EXPECT_TRUE(steps[i] >= 14 && steps[i] <= 18) << tentacles[i]->id << " " << steps[i];
        }
    }
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(b.board->caveTiles[i].id, ids[i]) << "the border is built once";
    EXPECT_EQ(g_ActiveLua.RunString("Mission_Purge.GetCustomTile = nil\n"
                                    "for _, id in ipairs({'1', '2', '3', 'end'}) do ANIMS['Cave_Tentacle_' .. id] = nil end"),
              "");
}

// The waterfall loop follows the board's report of a waterfall in view, started once and stopped
// when the waterfall leaves the view.
TEST_F(BattleTest, TheWaterfallLoopRunsWhileAWaterfallIsInView)
{
    SoundRuntime::System* runtime = StartSoundQuietly();
    ASSERT_NE(runtime, nullptr);
    const std::string loop = "event:/props/waterfall";
    auto sounding = [&] {
        std::vector<std::string> paths = runtime->GetSoundingPaths();
        return std::find(paths.begin(), paths.end(), loop) != paths.end();
    };
    auto stops = [&] {
        int n = 0;
        for (const SoundRuntime::RuntimeCall& c : runtime->GetCalls())
            n += c.path == loop && (c.kind == SoundRuntime::RuntimeCall::STOP_FADE ||
                                    c.kind == SoundRuntime::RuntimeCall::STOP_IMMEDIATE);
        return n;
    };
    BoardPlayer& b = NewBattle("Mission_Purge");
    b.board->anyZoneFlag = false;
    b.UpdateAmbience();
    EXPECT_FALSE(sounding());
    b.board->anyZoneFlag = true;
    b.UpdateAmbience();
    b.UpdateAmbience();
    EXPECT_TRUE(sounding());
    int starts = 0;
    for (const SoundRuntime::PlayRecord& p : runtime->GetPlays())
        starts += p.path == loop;
    EXPECT_EQ(starts, 1) << "one loop, not one a frame";
    b.board->anyZoneFlag = false;
    b.UpdateAmbience();
    EXPECT_EQ(stops(), 1);
    SoundControl::Reset();
}

// A unit with rules of its own is explained at its space in the player's turn, the first matching
// unit only, and never while another tip is open, in the enemies' phase or under automatic turns.
TEST_F(BattleTest, AUnitWithItsOwnRulesGetsItsTipInThePlayersTurn)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    // A profile that has seen no tip yet: without one no tutorial is ever shown.
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    Logged([] { CreateProfile("Learner", true); });
    ASSERT_TRUE(HasCurrentProfile());
    SetTipHost(b);
    Pawn* enemy = nullptr;
    for (Pawn* p : b->board->pawns)
        if (p->GetTeam() == TEAM_ENEMY && !p->IsDead() && !enemy)
            enemy = p;
    ASSERT_NE(enemy, nullptr);
    b->tips.clear();
    b->UpdateTurn();
    ASSERT_TRUE(b->tips.empty()) << "the test content's units need no tip of their own";

    const std::string ownType = enemy->type;
    auto reset = [&] {
        enemy->iLeader = LEADER_NONE;
        enemy->state.bBoosted = false;
        enemy->state.bInfected = false;
        enemy->type = ownType;
    };
    // A held banner keeps the phases' own work out of the way; the tips do not wait on it.
    b->bHoldBanner = true;
    struct Case {
        const char* what;
        std::function<void()> make;
        int phase;
        bool autoTurns, tipOpen;
        const char* tip;  // null: none opens
    };
    const Case cases[] = {
        {"infected in the enemy phase", [&] { enemy->state.bInfected = true; }, PHASE_ENEMY, false, false, nullptr},
        {"infected under automatic turns", [&] { enemy->state.bInfected = true; }, PHASE_PLAYER, true, false, nullptr},
        {"infected while a tip is open", [&] { enemy->state.bInfected = true; }, PHASE_PLAYER, false, true, nullptr},
        {"psion and infected", [&] { enemy->iLeader = LEADER_BOOSTED; enemy->state.bInfected = true; }, PHASE_PLAYER,
         false, false, "Tutorial_Jelly"},
        {"boosted and infected", [&] { enemy->state.bBoosted = true; enemy->state.bInfected = true; }, PHASE_PLAYER,
         false, false, "Tutorial_Boosted"},
        {"explosive rock", [&] { enemy->type = "BombRock"; }, PHASE_PLAYER, false, false, "Tutorial_ExplosiveRock"},
        {"infected", [&] { enemy->state.bInfected = true; }, PHASE_PLAYER, false, false, "Tutorial_Infected"},
    };
    for (const Case& c : cases) {
        reset();
        c.make();
        b->iState = c.phase;
        b->bAutoTurns = c.autoTurns;
        b->tips.clear();
        if (c.tipOpen)
            b->AddTip("Tutorial_Pod", Point(0, 0));
        b->UpdateTurn();
        size_t expected = (c.tip ? 1u : 0u) + (c.tipOpen ? 1u : 0u);
        ASSERT_EQ(b->tips.size(), expected) << c.what;
        if (c.tip) {
            EXPECT_EQ(b->tips.back().GetText(), c.tip) << c.what;
            EXPECT_EQ(b->tips.back().GetPoint(), enemy->GetSpace()) << c.what;
        }
    }
    reset();
    b->tips.clear();
    b->bHoldBanner = false;
    b->bAutoTurns = false;
    b->iState = PHASE_PLAYER;
    SetTipHost(nullptr);
}

// Holding the info button on a controller answers the aiming tip and closes every tip; nothing
// else does that. A tip pointing at the interface lights the unit panel until no tip is left.
TEST_F(BattleTest, TheAimingTipGivesWayToTheInfoButtonAndInterfaceTipsLightThePanel)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    struct Case {
        const char* first;
        bool gamepad, infoHeld, closes;
    };
    for (const Case& c : {Case{"Tutorial_CombatAiming", true, true, true}, Case{"Tutorial_CombatAiming", true, false, false},
                          Case{"Tutorial_CombatAiming", false, true, false}, Case{"Tutorial_Pod", true, true, false}}) {
        b.tips.clear();
        if (c.gamepad)
            SetGamepadInputMode();
        b.AddPermaTip(c.first, Point(1, 1));
        b.AddTip("Tutorial_Pod", Point(2, 2));
        b.bInfoHeld = c.infoHeld;
        b.UpdateTips();
        for (const TipWindow& tip : b.tips)
            EXPECT_EQ(tip.IsClosed(), c.closes) << c.first << c.gamepad << c.infoHeld;
        ResetInputMode();
    }
    b.bInfoHeld = false;
    b.tips.clear();

    b.UpdateTips();
    EXPECT_FALSE(b.pawnBox.hideTooltips);
    b.AddTip("Tutorial_Pod", Point(2, 2));
    EXPECT_FALSE(b.pawnBox.hideTooltips) << "a board tip leaves the panel alone";
    b.AddInterfaceTip("Tutorial_Environment", Point(-1, -1), 1, false);
    EXPECT_TRUE(b.pawnBox.hideTooltips);
    b.ClearTips();
    b.UpdateTips();
    EXPECT_TRUE(b.pawnBox.hideTooltips) << "tips are still closing";
    for (int i = 0; i < 400 && !b.tips.empty(); ++i)
        b.UpdateTips();
    ASSERT_TRUE(b.tips.empty());
    EXPECT_FALSE(b.pawnBox.hideTooltips);
}

// A battle saved after its result is loaded settled: the enemy that was still to emerge, the
// landing of the squad and the queued effects are all finished with, so the victory screen stands
// over a quiet board.
TEST_F(BattleTest, ADecidedBattleLoadsWithItsBoardSettled)
{
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    b->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER; }));
    Pawn* enemy = nullptr;
    for (Pawn* p : b->board->pawns)
        if (p->GetTeam() == TEAM_ENEMY)
            enemy = p;
    ASSERT_NE(enemy, nullptr);
    Pawn* late = GetPawnFactory().CreatePawn(enemy->GetType(), TEAM_ENEMY);
    b->board->QueueSpawn(late, Point(-1, -1));
    const std::string decided = SaveText(*b);
    // The same table with the result still open keeps its spawn: the save does carry it.
    std::string running = decided;
    const std::string won = "[\"victory\"] = 1";
    ASSERT_NE(running.find(won), std::string::npos);
    running.replace(running.find(won), won.size(), "[\"victory\"] = 2");

    struct Case {
        const char* what;
        const std::string& text;
        int victory;
        bool settled;
    };
    for (const Case& c : {Case{"decided", decided, VICTORY_WON, true}, Case{"running", running, VICTORY_RUNNING, false}}) {
        BoardPlayer* loaded = &EmptyBattle();
        loaded->LoadBattle(ReadSave(c.text));
        ASSERT_EQ(loaded->victory, c.victory) << c.what;
        EXPECT_EQ(loaded->victoryScreen.IsOpen(), c.settled) << c.what;
        EXPECT_EQ(loaded->board->spawnQueue.empty(), c.settled) << c.what;
        EXPECT_EQ(loaded->board->spawnPoints.empty(), c.settled) << c.what;
        if (c.settled) {
            EXPECT_TRUE(loaded->board->effectQueue.empty()) << c.what;
            EXPECT_TRUE(loaded->board->leavingMechs.empty()) << c.what;
            for (Pawn* p : loaded->board->pawns)
                EXPECT_FALSE(p->bLeaving) << c.what << " " << p->GetId();
        }
    }
}

// The victory jingle stops the jingle still playing before it starts, so that two never sound
// over each other.
TEST_F(BattleTest, TheVictoryJingleStopsTheOneBefore)
{
    SoundRuntime::System* runtime = StartSoundQuietly();
    ASSERT_NE(runtime, nullptr);
    PlayJingle("/ui/battle/victory_sting");
    ASSERT_TRUE(ExclusiveSoundInstance);
    BoardPlayer* b = &NewBattle("Mission_Purge");
    Deploy(*b);
    b->iForcedResult = VICTORY_WON;
    ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_OVER; }));
    auto count = [&](SoundRuntime::RuntimeCall::Kind kind, const std::string& path) {
        int n = 0;
        for (const SoundRuntime::RuntimeCall& c : runtime->GetCalls())
            n += c.kind == kind && c.path == path;
        return n;
    };
    EXPECT_EQ(count(SoundRuntime::RuntimeCall::START, "event:/ui/battle/victory"), 1);
    EXPECT_EQ(count(SoundRuntime::RuntimeCall::STOP_FADE, "event:/ui/battle/victory_sting"), 1);
    EXPECT_TRUE(ExclusiveSoundInstance) << "the victory jingle is the one kept";
    SoundControl::Reset();
}

// The sample's second mission of the first island, as the campaign plays it with a time pod: on
// every seed the pod lands and is still there, untouched, when the player's first turn begins,
// whatever the mechs' landing, the first rockfall and the enemies' first moves did.
class SamplePodTest : public BattleFixture {};

TEST_F(SamplePodTest, ThePodSurvivesUntilThePlayersFirstTurn)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeedRandom(seed);
        BoardPlayer& b = NewBattle("Mission_Hold");
        Effect pod;
        pod.cores = 1;
        b.SetPodReward(pod);
        Deploy(b);
        if (HasFatalFailure())
            return;
        const Point chosen = b.board->podSpace;
        ASSERT_TRUE(b.board->IsValid(chosen));
        ASSERT_TRUE(ReachPlayerTurn(b));
        ASSERT_EQ(b.iState, PHASE_PLAYER);
        EXPECT_EQ(b.iCurrentTurn, 1);
        EXPECT_EQ(b.board->podSpace, chosen);
        Pawn* on = b.board->GetPawn(chosen);
        EXPECT_EQ(b.board->GetPodState(), 1) << "pod at " << chosen.GetString() << " under "
                                             << (on ? on->GetType() : std::string("nothing"));
        EXPECT_EQ(Count(b, "/props/pod_destroyed"), 0);
    }
}

// A battle runs in the script environment it is handed, not in the game's: its mission's hooks, its
// board's calls and its spaces' go to that environment and leave the game's own alone.
TEST_F(BattleTest, ABattleRunsInTheEnvironmentItIsHanded)
{
    ActiveLua own;
    ASSERT_FALSE(own.Init()) << "the scripts failed in a second environment";
    ASSERT_EQ(own.RunString("Test_OwnMission = {} function Test_OwnMission:GetDiffMod() return 7 end"), "");
    ASSERT_FALSE(g_ActiveLua.GlobalExists("Test_OwnMission"));
    const std::string gameError = g_ActiveLua.GetLastError();
    {
        BoardPlayer battle(own);
        EXPECT_EQ(battle.board->lua, &own);
        EXPECT_EQ(battle.board->GetSpace(3, 3).lua, &own);
        EXPECT_EQ(battle.ai.lua, &own);

        battle.sMission = "Test_OwnMission";
        EXPECT_EQ(battle.GetDiffMod(), 7);

        Board* before = g_ActiveLua.ScriptCallGlobalBoard("GetBoard");
        battle.board->BeginBattle();
        EXPECT_EQ(own.ScriptCallGlobalBoard("GetBoard"), battle.board.get());
        EXPECT_EQ(g_ActiveLua.ScriptCallGlobalBoard("GetBoard"), before);
        own.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    }
    // The game's environment was never asked for the mission, which it does not have.
    EXPECT_EQ(g_ActiveLua.GetLastError(), gameError);
}
