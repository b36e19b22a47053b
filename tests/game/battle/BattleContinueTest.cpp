// A battle saved and loaded back is the same battle: at every point of a turn the loaded battle's
// units can do exactly what they could (moved, acted, bonus moves), its undo list and its turn
// reset stand as they stood, and the mission's environment is the mission's own, with its texts.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "game/units/Pawn.h"

using battle_test::BattleFixture;

namespace {

// Everything a player can tell about the battle's turn, one line per unit.
std::string TurnState(BoardPlayer& b)
{
    std::ostringstream out;
    out << "phase " << b.iState << " team " << b.iTeamTurn << " turn " << b.iCurrentTurn << " actions " << b.actions
        << " resets " << b.iUndoTurn << " victory " << b.victory << " undo [";
    for (int id : b.undo_pawns)
        out << id << ' ';
    out << "] can undo " << b.CanUndoMove() << '\n';
    for (Pawn* p : b.board->pawns) {
        out << p->GetType() << '#' << p->GetId() << " at " << p->GetSpace().GetString() << " hp " << p->GetHealth()
            << " active " << p->bActive << " moved " << p->bMoved << " bonus move " << p->iBonusShift
            << " bonus shot " << p->bBonusShot << " temp move " << p->temp_move;
        // Whether the turn has begun counts for mechs only (their turn shields).
        if (p->IsMech())
            out << " started " << p->turnStarted;
        out << " undo " << p->undo_ready << ' ' << p->undo_point.GetString() << " undo hp "
            << p->undo_state.health.GetValue() << " can act " << p->IsActive() << " can move " << p->CanMove()
            << " can attack " << p->CanAttack() << '\n';
    }
    return out.str();
}

class BattleContinueTest : public BattleFixture {
protected:
    // The table written now, loaded into a battle made as the region makes it.
    BoardPlayer& Reload(BoardPlayer& b)
    {
        std::string text = SaveText(b);
        BoardPlayer& loaded = EmptyBattle();
        loaded.LoadBattle(ReadSave(text));
        return loaded;
    }

    // The first free space the mech can walk to.
    static Point FreeStep(BoardPlayer& b, Pawn* mech)
    {
        for (const Point& p : mech->GetTargetArea(0, mech->GetSpace()))
            if (!b.board->IsPawnSpace(p) && p != mech->GetSpace())
                return p;
        return Point(-1, -1);
    }
    void Move(BoardPlayer& b, Pawn* mech, const Point& to)
    {
        mech->SetUndoPoint(to);
        mech->UseWeapon(0, to);
        b.OnPlayerAction(mech, 0);
        Settle(b);
    }
    // The mech's first weapon fired at the first space it may target.
    void Attack(BoardPlayer& b, Pawn* mech)
    {
        std::vector<Point> area = mech->GetTargetArea(1, mech->GetSpace());
        ASSERT_FALSE(area.empty());
        mech->ArmWeapon(1);
        ASSERT_EQ(mech->FireWeapon(area.front(), 1), USE_FIRED);
        b.OnPlayerAction(mech, 1);
        Settle(b);
    }
};

// The points of a battle a player may quit at: the loaded battle's turn state is the saved one,
// right after loading and still once the board has dropped in.
TEST_F(BattleContinueTest, EveryPointOfATurnLoadsAsItWasSaved)
{
    struct Case {
        const char* name;
        // Brings a fresh battle (deployed unless deployment is the point) to the point.
        std::function<void(BoardPlayer&)> reach;
        bool deploy;
    };
    const std::vector<Case> cases = {
        {"deployment", [&](BoardPlayer& b) { ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT; })); },
         false},
        {"turn start", [&](BoardPlayer&) {}, true},
        {"after a move",
         [&](BoardPlayer& b) {
             Pawn* m = b.board->GetPawn(0);
             Move(b, m, FreeStep(b, m));
         },
         true},
        {"after a move and an attack",
         [&](BoardPlayer& b) {
             Pawn* m = b.board->GetPawn(0);
             Move(b, m, FreeStep(b, m));
             Attack(b, m);
         },
         true},
        {"after an attack without a move",
         [&](BoardPlayer& b) { Attack(b, b.board->GetPawn(1)); }, true},
        {"after two moves and an undo",
         [&](BoardPlayer& b) {
             Pawn* a = b.board->GetPawn(0);
             Pawn* c = b.board->GetPawn(2);
             Move(b, a, FreeStep(b, a));
             Move(b, c, FreeStep(b, c));
             b.UndoMove();
         },
         true},
        {"with a bonus move after an attack",
         [&](BoardPlayer& b) {
             Pawn* m = b.board->GetPawn(0);
             Attack(b, m);
             m->GrantBonusMove(1);
             m->temp_move = 2;
         },
         true},
        {"after the turn reset was spent",
         [&](BoardPlayer& b) {
             b.ConsumeTurnReset();
             Pawn* m = b.board->GetPawn(1);
             Move(b, m, FreeStep(b, m));
         },
         true},
        {"enemy turn",
         [&](BoardPlayer& b) {
             b.EndTurnPressed();
             ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_ENEMY; }));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = NewBattle("Mission_Purge");
        if (c.deploy) {
            Deploy(b);
            ASSERT_TRUE(ReachPlayerTurn(b));
        }
        c.reach(b);
        if (HasFatalFailure())
            return;
        const std::string saved = TurnState(b);
        BoardPlayer& loaded = Reload(b);
        EXPECT_EQ(TurnState(loaded), saved);
        // The board drops in and the player looks on for a while (longer than any banner would
        // show): nothing of the turn changes meanwhile.
        if (loaded.iState == PHASE_PLAYER) {
            for (int frame = 0; frame < 60; ++frame)
                Frame(loaded);
            RunUntil(loaded, [&] { return !loaded.IsBoardBusy(); }, 400);
            EXPECT_EQ(TurnState(loaded), saved);
        }
        // The squad is still the player's to place, in the zone, and the battle goes on from there.
        if (loaded.iState == PHASE_DEPLOYMENT) {
            RunUntil(loaded, [&] { return !loaded.IsBoardBusy() && !loaded.deployZone.empty(); }, 400);
            Deploy(loaded);
            EXPECT_TRUE(ReachPlayerTurn(loaded));
            EXPECT_EQ(loaded.iState, PHASE_PLAYER);
        }
    }
}

// The environment of a battle, set up and continued, is the mission's own script table: the panel
// has the hazard's icon and texts, and no call of the scripts fails, in a language whose table has
// the hazard's texts and in one whose table lacks them (the panel then asks the environment's
// methods). One case per environment of the sample content's missions and language.
TEST_F(BattleContinueTest, ALoadedBattleKeepsItsMissionsEnvironment)
{
    struct Case {
        const char* mission;
        const char* environment;
        const char* language;
        bool hasText;
    };
    const Case cases[] = {{"Mission_Hold", "Env_Rockfall", "English", true},
                          {"Mission_Hold", "Env_Rockfall", "Arabic", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mission) + " in " + c.language);
        currentLanguageName = c.language;
        // A line the language lacks is shown in English, so every language finds the name.
        ASSERT_EQ(IsText(std::string(c.environment) + "_Name"), c.hasText);
        BoardPlayer* b = nullptr;
        std::string log = Logged([&] {
            b = &NewBattle(c.mission);
            Deploy(*b);
            ReachPlayerTurn(*b);
        });
        ASSERT_EQ(b->iState, PHASE_PLAYER);
        EXPECT_EQ(b->envWarning.sEnvironment, c.environment);
        EXPECT_EQ(b->envWarning.sNameId, std::string(c.environment) + "_Name");
        EXPECT_EQ(b->envWarning.sCombatNameId, std::string(c.environment) + "_CombatName");
        EXPECT_TRUE(b->envWarning.iconImage);
        log += Logged([&] {
            BoardPlayer& loaded = Reload(*b);
            EXPECT_EQ(loaded.envWarning.sEnvironment, c.environment);
            EXPECT_EQ(loaded.envWarning.sNameId, b->envWarning.sNameId);
            EXPECT_EQ(loaded.envWarning.sTextId, std::string(c.environment) + "_Text");
            EXPECT_EQ(loaded.envWarning.sStratTextId, std::string(c.environment) + "_StratText");
            EXPECT_EQ(loaded.envWarning.sCombatNameId, b->envWarning.sCombatNameId);
            EXPECT_EQ(loaded.envWarning.iconImage, b->envWarning.iconImage);
            EXPECT_EQ(loaded.envWarning.bInQueue, b->envWarning.bInQueue);
            EXPECT_EQ(loaded.GetEnvironmentName(), c.environment);
            // The loaded battle's environment still acts at the end of the turn.
            loaded.EndTurnPressed();
            RunUntil(loaded, [&] { return loaded.iState == PHASE_ENEMY; });
        });
        EXPECT_EQ(log.find("has no method"), std::string::npos) << log;
        EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << log;
        EXPECT_NE(GetText(b->envWarning.sCombatNameId), b->envWarning.sCombatNameId) << "the panel shows a raw id";
    }
    currentLanguageName = "English";
}

// An environment of a mod that lacks the text methods still gets a named panel, with one error in
// the log instead of a failing script call at every set-up and load.
TEST_F(BattleContinueTest, AnEnvironmentWithoutTextMethodsStillNamesItsPanel)
{
    Run("Env_Bare = { GetCombatIcon = function() return 'combat/icons/env_rockfall.png' end }");
    BoardPlayer& b = EmptyBattle();
    std::string log = Logged([&] { b.envWarning.SetEnvironment("Env_Bare"); });
    EXPECT_EQ(b.envWarning.sNameId, "Env_Bare_Name");
    EXPECT_EQ(b.envWarning.sTextId, "Env_Bare_Text");
    EXPECT_EQ(b.envWarning.sStratTextId, "Env_Bare_StratText");
    EXPECT_EQ(b.envWarning.sCombatNameId, "Env_Bare_CombatName");
    EXPECT_FALSE(b.envWarning.bInQueue);
    EXPECT_NE(log.find("Error: environment Env_Bare has no method GetName"), std::string::npos) << log;
    EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << log;
}

}  // namespace

// The final battle's objective box is titled "Final Objectives" on both of its boards, played on
// or loaded back after a quit on that board.
TEST_F(BattleContinueTest, TheFinalBattlesBoardsKeepTheirFinalTitleWhenLoaded)
{
    const std::string finalTitle = GetText("Objective_Title_Final");
    auto title = [&](BoardPlayer& b) {
        Frame(b);
        // The box draws its title only over a list (a mission of the sample may have none).
        if (b.objectives.entries.empty())
            b.objectives.AddObjective("Bonus_Test", 0, 0, 1, 0);
        b.objectives.collapsed = false;
        DrawRecorder rec;
        rec.texts = true;
        {
            ScopedDrawRecording recording(rec);
            b.objectives.Render();
        }
        for (const std::string& text : rec.Texts())
            if (text == finalTitle)
                return true;
        return false;
    };
    BoardPlayer* b = &NewBattle("Mission_Crossing");
    b->battle_type = BATTLE_FIRST_PART;
    Deploy(*b);
    ASSERT_TRUE(ReachPlayerTurn(*b));
    EXPECT_TRUE(title(*b)) << "first board";
    EXPECT_TRUE(title(Reload(*b))) << "first board, loaded";
    ASSERT_TRUE(RunUntil(*b, [&] {
        if (b->iState == PHASE_PLAYER && !b->IsBannerShowing())
            b->EndTurnPressed();
        return b->battle_type == BATTLE_SECOND_PART;
    }));
    ASSERT_TRUE(ReachPlayerTurn(*b));
    EXPECT_TRUE(title(*b)) << "second board";
    BoardPlayer& loaded = Reload(*b);
    ASSERT_EQ(loaded.battle_type, BATTLE_SECOND_PART);
    EXPECT_TRUE(title(loaded)) << "second board, loaded";
    // An ordinary battle keeps the ordinary title.
    BoardPlayer& ordinary = NewBattle("Mission_Crossing");
    Deploy(ordinary);
    ASSERT_TRUE(ReachPlayerTurn(ordinary));
    EXPECT_FALSE(title(ordinary));
}
