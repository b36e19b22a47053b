// The unit rules against the real board and the test content: damage, pushes, statuses across
// turns, the undo point, the save record, the preview's isolation and the mended faults.
#include <functional>
#include <new>

#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleSounds.h"
#include "game/board/Board.h"
#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/profile/QuestTracker.h"
#include "game/units/ActiveLua.h"
#include "game/profile/StatTracker.h"
#include "game/units/PawnLimits.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"
#include "tests/game/units/ScriptedBoardFixture.h"
#include "tests/support/SaveRoundTrip.h"

namespace {

class PawnRulesTest : public unit_test::ScriptedBoardFixture {
public:
    void SetTerrain(const Point& p, int terrain) { board.GetSpace(p).SetTerrain(terrain); }
    std::string SaveText(const Pawn& pawn)
    {
        LuaWriter writer;
        writer.BeginTable("unit");
        pawn.Save(writer);
        writer.EndTable();
        return writer.text;
    }
};

}  // namespace

// Damage kinds against shield, ice, armour and acid, as one table.
TEST_F(PawnRulesTest, DamageGoesThroughShieldIceArmourAndAcidInOrder)
{
    struct Case {
        const char* name;
        int damage;
        int kind;
        bool shield, ice, armour, acid;
        int health;  // of 3 afterwards
        bool shieldAfter, iceAfter;
    } cases[] = {
        {"plain hit", 2, 0, false, false, false, false, 1, false, false},
        {"shield takes a hit", 3, 0, true, false, false, false, 3, false, false},
        {"shield passes death on", DAMAGE_DEATH, 0, true, false, false, false, 0, false, false},
        {"zero keeps the shield", DAMAGE_ZERO, 0, true, false, false, false, 3, true, false},
        {"ice breaks and takes the hit", 2, 0, false, true, true, false, 3, false, false},
        {"shield before ice", 2, 0, true, true, false, false, 3, false, true},
        {"armour takes one", 2, 0, false, false, true, false, 2, false, false},
        {"acid doubles", 1, 0, false, false, false, true, 1, false, false},
        {"armour is off under acid", 2, 0, false, false, true, true, 0, false, false},
        {"bump ignores armour", 1, 1, false, false, true, false, 2, false, false},
        {"bump ignores acid", 1, 1, false, false, false, true, 2, false, false},
        {"healing", -1, 0, false, false, false, false, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pawn* unit = Place("Scuttler", Point(2, 2));
        unit->state.bForceField = c.shield;
        unit->state.bFrozen = c.ice;
        unit->state.bAcid = c.acid;
        if (c.armour)
            unit->SetMutation(LEADER_ARMOR);
        if (c.damage < 0)
            unit->state.health.value = 2;
        unit->ApplyDamage(SpaceDamage(Point(2, 2), c.damage), c.kind);
        EXPECT_EQ(std::max(0, unit->GetHealth()), c.health);
        EXPECT_EQ(unit->IsShield(), c.shieldAfter);
        EXPECT_EQ(unit->IsFrozen(), c.iceAfter);
        EXPECT_EQ(unit->deathPending, c.health == 0) << "death waits for the next update";
        board.RemovePawn(unit);
    }
}

TEST_F(PawnRulesTest, HealingWashesStatusesAndADeathRunsOnTheNextUpdate)
{
    Pawn* unit = Place("Scuttler", Point(1, 1));
    unit->state.health.value = 2;
    unit->state.bOnFire = true;
    unit->state.bAcid = true;
    unit->ApplyDamage(SpaceDamage(Point(1, 1), -1), 0);
    EXPECT_FALSE(unit->IsFire());
    EXPECT_FALSE(unit->IsAcid());
    EXPECT_EQ(unit->GetHealth(), 3);

    SpaceDamage burn(Point(1, 1), 5);
    AddNamedEvent(0, "any_kill_-1");
    unit->ApplyDamage(burn, 0);
    EXPECT_TRUE(unit->IsDead());
    EXPECT_EQ(GetNamedEventCount("env_xp"), 0) << "nothing is credited before the update";
    Settle();
    EXPECT_FALSE(unit->deathPending);
    EXPECT_EQ(GetNamedEventCount("env_xp"), 3) << "the kill of a non-minor enemy is worth its maximum health";
    EXPECT_EQ(board.enemyKills, 1);
}

// A push slides for a moment, then moves the unit or costs both sides a point.
TEST_F(PawnRulesTest, PushesIntoEachObstacle)
{
    struct Case {
        const char* name;
        std::function<void(PawnRulesTest&)> lay;  // what stands at (3, 2)
        Point endsAt;
        int health;
        int blockerHealth;  // -1: not checked
    } cases[] = {
        {"open ground", [](PawnRulesTest&) {}, Point(3, 2), 3, -1},
        {"a unit", [](PawnRulesTest& t) { t.Place("Scuttler", Point(3, 2)); }, Point(2, 2), 2, 2},
        {"a mountain", [](PawnRulesTest& t) { t.SetTerrain(Point(3, 2), TERRAIN_MOUNTAIN); }, Point(2, 2), 2, -1},
        {"a building",
         [](PawnRulesTest& t) {
             t.SetTerrain(Point(3, 2), TERRAIN_BUILDING);
             t.board.GetSpace(3, 2).health = ValueBar(2, 2);
         },
         Point(2, 2), 2, 1},
        {"water", [](PawnRulesTest& t) { t.SetTerrain(Point(3, 2), TERRAIN_WATER); }, Point(3, 2), -97, -1},
        {"a hole", [](PawnRulesTest& t) { t.SetTerrain(Point(3, 2), TERRAIN_HOLE); }, Point(3, 2), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.DetachPawns();
        board.ResetBoard();
        c.lay(*this);
        Pawn* pushed = Place("Scuttler", Point(2, 2));
        pushed->Push(DIR_RIGHT);
        EXPECT_EQ(pushed->GetSpace(), Point(2, 2)) << "the unit keeps its space while it slides";
        EXPECT_TRUE(pushed->IsBusy());
        Settle();
        EXPECT_EQ(pushed->GetSpace(), c.endsAt);
        if (c.health > 0) {
            EXPECT_EQ(pushed->GetHealth(), c.health);
        } else {
            EXPECT_TRUE(pushed->IsDead() || pushed->exitState == 2);
        }
        if (c.blockerHealth >= 0) {
            Pawn* other = board.GetPawn(Point(3, 2));
            int health = other ? other->GetHealth() : board.GetSpace(3, 2).health.GetValue();
            EXPECT_EQ(health, c.blockerHealth);
        }
    }
    // Off the board nothing happens; a guarding unit stays; a flip turns the queued shot.
    board.DetachPawns();
    board.ResetBoard();
    Pawn* edge = Place("Scuttler", Point(7, 0));
    edge->Push(DIR_RIGHT);
    EXPECT_FALSE(edge->IsBusy());
    edge->bPushable = false;
    edge->state.bGuard = true;
    edge->Push(DIR_LEFT);
    EXPECT_FALSE(edge->IsBusy());
    EXPECT_FALSE(edge->state.bGuard);
}

TEST_F(PawnRulesTest, AnInjuredUnitPaysForEveryChangeOfSpace)
{
    Pawn* unit = Place("Scuttler", Point(1, 1));
    unit->SetInjured(true);
    unit->Push(DIR_DOWN);
    Settle();
    EXPECT_EQ(unit->GetSpace(), Point(1, 2));
    EXPECT_EQ(unit->GetHealth(), 2);
    unit->SetSpace(5, 5, true);
    EXPECT_EQ(unit->GetHealth(), 2) << "a move without cost";
}

TEST_F(PawnRulesTest, StatusesFollowTheirBlockingRules)
{
    Pawn* unit = Place("Scuttler", Point(1, 1));
    unit->SetInfected(true);
    unit->SetFire(true);
    unit->SetFrozen(true);
    EXPECT_TRUE(unit->IsFrozen());
    EXPECT_FALSE(unit->IsFire()) << "ice puts fire out";
    EXPECT_FALSE(unit->IsInfected());
    unit->SetFire(true);
    EXPECT_TRUE(unit->IsFire());
    EXPECT_FALSE(unit->IsFrozen()) << "fire melts ice";
    unit->SetShield(true);
    unit->SetFire(false);
    unit->SetAcid(true);
    EXPECT_FALSE(unit->IsAcid()) << "a shield keeps acid off";
    unit->SetFire(true);
    EXPECT_FALSE(unit->IsFire()) << "and fire";

    // A psion effect raises the maximum and gives it back.
    Pawn* enemy = Place("Spitter", Point(4, 4));
    enemy->state.health.value = 1;
    enemy->SetMutation(LEADER_HEALTH);
    EXPECT_EQ(enemy->GetHealth(), 2);
    EXPECT_EQ(enemy->state.health.GetMax(), 3);
    enemy->SetMutation(LEADER_NONE);
    EXPECT_EQ(enemy->GetHealth(), 1);
    EXPECT_EQ(enemy->state.health.GetMax(), 2);
    Pawn* minor = Place("Gnatwing", Point(5, 5));
    EXPECT_FALSE(minor->HasMutation(LEADER_HEALTH)) << "a minor enemy never receives a psion effect";
}

// A Vek still coming up out of the ground neither catches fire nor shows a psion's buff until its
// emerge animation (named after the unit, as the sample names them) has played out.
TEST_F(PawnRulesTest, AnEmergingUnitTakesNoFireOrBuffUntilItHasEmerged)
{
    for (const char* type : {"Scuttler", "Spitter"}) {
        SCOPED_TRACE(type);
        Pawn* unit = Place(type, Point(2, 2));
        unit->SpawnAnimation();
        ASSERT_FALSE(unit->anims[3].empty) << "the type has an emerge animation";
        unit->SetFire(true);
        EXPECT_FALSE(unit->IsFire()) << "fire while emerging";
        unit->SetMutation(LEADER_HEALTH);
        EXPECT_FALSE(unit->look.buffTracker.running) << "buff icon while emerging";
        EXPECT_EQ(unit->state.health.GetMax(), unit->CalcMaxHealth()) << "the effect itself still applies";
        unit->SetMutation(LEADER_NONE);
        g_fFrameDelta = 1.0f;
        for (int frame = 0; frame < 200 && unit->anims[3].tracker.running; ++frame)
            unit->anims[3].Update();
        unit->SetFire(true);
        EXPECT_TRUE(unit->IsFire()) << "once it has emerged";
        unit->look.buffTracker.Stop();
        unit->SetMutation(LEADER_HEALTH);
        EXPECT_TRUE(unit->look.buffTracker.running) << "once it has emerged";
    }
}

// The sample's Vek count as emerging while they rise (their variants are named after the unit, the
// sheets after the emerge), so neither the drawing nor the rules treat them as standing yet; a
// retreating Vek goes back under the ground instead of dying where it stands. A mech, which has no
// emerge variant, never counts as emerging.
TEST_F(PawnRulesTest, ASampleVekIsEmergingWhileItRisesAndRetreatsBackUnderground)
{
    g_fFrameDelta = 1.0f;
    for (const char* type : {"Scuttler", "Spitter"}) {
        SCOPED_TRACE(type);
        Pawn* unit = Place(type, Point(2, 2));
        EXPECT_FALSE(unit->IsEmerging()) << "placed, not spawned";
        unit->SpawnAnimation();
        EXPECT_TRUE(unit->IsEmerging());
        for (int frame = 0; frame < 200 && unit->anims[3].tracker.running; ++frame)
            unit->anims[3].Update();
        EXPECT_FALSE(unit->IsEmerging()) << "once it has emerged";
        unit->Retreat();
        EXPECT_FALSE(unit->IsDead()) << "a retreat is no death for a Vek that can burrow";
        EXPECT_TRUE(unit->anims[3].backwards && unit->IsEmerging()) << "it sinks back into the ground";
    }
    Pawn* mech = Place("MechRamfist", Point(4, 4), TEAM_PLAYER);
    mech->SetMech();
    mech->SpawnAnimation();
    EXPECT_FALSE(mech->IsEmerging());
}

TEST_F(PawnRulesTest, StatusesAcrossTurnStarts)
{
    Pawn* unit = Place("Scuttler", Point(2, 2));
    unit->SetFire(true);
    unit->bMoved = true;
    unit->iBonusShift = 2;
    unit->state.bGuard = true;
    for (int turn = 1; turn <= 2; ++turn) {
        unit->OnTurnStart(3 - turn);
        EXPECT_EQ(unit->GetTurnCount(), turn);
        EXPECT_FALSE(unit->bMoved);
        EXPECT_EQ(unit->iBonusShift, 0);
        EXPECT_FALSE(unit->state.bGuard);
        EXPECT_TRUE(unit->ApplyTurnEffect(1)) << "burning at turn " << turn;
        EXPECT_EQ(unit->GetHealth(), 3 - turn);
    }
    EXPECT_FALSE(unit->ApplyTurnEffect(4)) << "no regeneration without the psion";
    unit->SetMutation(LEADER_REGEN);
    EXPECT_TRUE(unit->ApplyTurnEffect(4));
    EXPECT_EQ(unit->GetHealth(), 2);
    unit->ApplyDamage(SpaceDamage(Point(2, 2), 5), 0);
    EXPECT_FALSE(unit->ApplyTurnEffect(1)) << "a dead unit is not burnt";

    unit->AddMoveBonus(2);
    unit->AddMoveBonus(1);
    EXPECT_EQ(unit->temp_move, 1) << "the bonus replaces, it does not add";
}

TEST_F(PawnRulesTest, AHitUnitShakesForItsTimeThenComesToRest)
{
    Pawn* unit = Place("Scuttler", Point(2, 2));
    ASSERT_GT(unit->GetHealth(), 1);
    unit->ApplyDamage(SpaceDamage(Point(2, 2), 1), 0);
    ASSERT_GT(unit->timeLeft, 0.0f);
    const float shakeTime = unit->timeLeft;
    // The shake is the unit's look: the view's step moves it on, the rules' step leaves it.
    unit->Update();
    EXPECT_FLOAT_EQ(unit->timeLeft, shakeTime);
    unit->AdvanceLooks(0.0625f);
    EXPECT_FLOAT_EQ(unit->timeLeft, shakeTime - 0.0625f) << "one step per frame";
    // A strong shake swings by 1 or 3 units on each axis, never 0: the unit is drawn off its place.
    unit->Shake(0.5f, -1.0f);
    unit->AdvanceLooks(0.0625f);
    std::pair<float, float> offset = unit->GetOffset();
    EXPECT_NE(offset.first, 0.0f);
    EXPECT_NE(offset.second, 0.0f);
    for (int frame = 0; frame < 40; ++frame)
        unit->AdvanceLooks(0.0625f);
    EXPECT_LE(unit->timeLeft, 0.0f);
    EXPECT_EQ(unit->GetOffset(), std::make_pair(0.0f, 0.0f));
}

// A unit's turn, hit and statuses run on the rules' step alone: each leaves its outcome at once,
// and the flash it starts stands still until the view steps the unit's look. The view's step, in
// turn, moves no unit: a push lands on the rules' step only.
TEST_F(PawnRulesTest, TheRulesStepLeavesTheLooksToTheView)
{
    struct Case {
        const char* name;
        std::function<void(Pawn&)> act;
        std::function<bool(const Pawn&)> done;  // the rule's outcome
        AnimTracker PawnLook::*flash;           // the flash the rule starts
    } cases[] = {
        {"an armoured hit",
         [](Pawn& u) {
             u.SetMutation(LEADER_ARMOR);
             u.ApplyDamage(SpaceDamage(u.GetSpace(), 2), DAMAGE_KIND_WEAPON);
         },
         [](const Pawn& u) { return u.GetHealth() == 2; }, &PawnLook::hitFlashTracker},
        {"a bonus move",
         [](Pawn& u) { u.GrantBonusMove(1); },
         [](const Pawn& u) { return u.iBonusShift == 1 && u.bActive; }, &PawnLook::buffTracker},
        {"a boost",
         [](Pawn& u) { u.SetBoosted(true); },
         [](const Pawn& u) { return u.IsBoosted(); }, &PawnLook::boostTracker},
        {"acid",
         [](Pawn& u) { u.SetAcid(true); },
         [](const Pawn& u) { return u.IsAcid() && !u.IsArmored(); }, &PawnLook::buffTracker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pawn* unit = Place("Scuttler", Point(2, 2));
        c.act(*unit);
        const AnimTracker& flash = unit->look.*c.flash;
        ASSERT_TRUE(flash.running) << "the rule starts its flash";
        for (int frame = 0; frame < 40; ++frame)
            unit->Update();
        EXPECT_TRUE(c.done(*unit));
        EXPECT_TRUE(flash.running);
        EXPECT_EQ(flash.GetTime(), 0.0f) << "the rules' step moved the flash";
        for (int frame = 0; frame < 200 && flash.running; ++frame)
            unit->AdvanceLooks(1.0f);
        EXPECT_FALSE(flash.running) << "the view's step plays it out";
        EXPECT_TRUE(c.done(*unit)) << "and changes nothing of the rule";
        board.RemovePawn(unit);
    }

    Pawn* pushed = Place("Scuttler", Point(2, 2));
    pushed->Push(DIR_RIGHT);
    for (int frame = 0; frame < 200; ++frame)
        pushed->AdvanceLooks(1.0f);
    EXPECT_TRUE(pushed->IsBusy()) << "the push still slides";
    EXPECT_EQ(pushed->GetSpace(), Point(2, 2));
    Settle();
    EXPECT_EQ(pushed->GetSpace(), Point(3, 2)) << "the rules' step lands it";
}

TEST_F(PawnRulesTest, FiringEndsTheTurnAndAFrozenUnitOnlyRepairs)
{
    Pawn* mech = Place("PunchMech", Point(2, 2));
    mech->SetMech();
    mech->SetActive(true);
    mech->OnTurnStart(3);
    // A frozen mech: the request is judged by the weapon asked for, not the one still armed.
    mech->SetFrozen(true);
    mech->ArmWeapon(SPECIAL_WEAPON);
    EXPECT_EQ(mech->FireWeapon(Point(2, 3), 1), USE_NOTHING) << "the punch is asked for while repair is armed";
    EXPECT_EQ(mech->GetArmedWeapon(), SPECIAL_WEAPON) << "nothing was armed";
    mech->SetFrozen(false);

    EXPECT_EQ(mech->FireWeapon(Point(2, 4), 0), USE_FIRED) << "the move";
    Settle();
    EXPECT_EQ(mech->GetSpace(), Point(2, 4));
    EXPECT_TRUE(mech->bMoved);
    EXPECT_TRUE(mech->IsActive()) << "a player unit keeps acting after its move";
    EXPECT_FALSE(mech->CanMove());
    mech->SetBoosted(true);
    Pawn* target = Place("Scuttler", Point(2, 5));
    EXPECT_EQ(mech->FireWeapon(Point(2, 5), 1), USE_FIRED);
    EXPECT_FALSE(mech->IsActive());
    EXPECT_FALSE(mech->IsBoosted()) << "any weapon use spends the boost";
    EXPECT_EQ(mech->GetArmedWeapon(), -1);
    Settle();
    EXPECT_LT(target->GetHealth(), 3);
}

TEST_F(PawnRulesTest, UndoPointRestoresPositionAndState)
{
    // The battle's own listener, which also counts the run's quest.
    BattleSounds battle{g_ActiveLua};
    board.SetFeedback(&battle);
    Pawn* mech = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    mech->SetMech();
    mech->SetActive(true);
    mech->OnTurnStart(3);
    QuestTracker::Set(1, 5);  // the run's damage quest follows the unit's own counter
    mech->SetUndoPoint(Point(1, 3));
    EXPECT_EQ(mech->FireWeapon(Point(1, 3), 0), USE_FIRED);
    Settle();
    mech->SetFire(true);
    mech->ApplyDamage(SpaceDamage(mech->GetSpace(), 1), 0);
    ASSERT_EQ(mech->GetSpace(), Point(1, 3));
    EXPECT_TRUE(mech->IsUndoPossible());
    mech->UndoMove();
    EXPECT_EQ(mech->GetSpace(), Point(1, 1));
    EXPECT_EQ(mech->GetHealth(), 3);
    EXPECT_FALSE(mech->IsFire());
    EXPECT_FALSE(mech->bMoved);
    EXPECT_EQ(mech->iMissionDamage, -1) << "the health the undo took back";
    EXPECT_EQ(QuestTracker::GetProgress(), 4);
    QuestTracker::Reset();
    EXPECT_FALSE(mech->IsUndoPossible());

    Pawn* enemy = Place("Scuttler", Point(5, 5));
    enemy->SetUndoPoint(Point(5, 6));
    EXPECT_FALSE(enemy->IsUndoPossible()) << "only the player's units undo";
    board.SetFeedback(&record);
}

// A unit saved, loaded and saved again gives the same text, whatever its names hold.
TEST_F(PawnRulesTest, SaveRecordRoundTripsWithHostileNames)
{
    const char* names[] = {"Plain", "quote \" and \\ back\\slash", "]] end of a long string [[",
                           "\"}, id = 99, x = {\"", "'); os.exit(1) --"};
    for (const char* hostile : names) {
        SCOPED_TRACE(hostile);
        Pawn* mech = Place("BoltMech", Point(3, 3), TEAM_PLAYER);
        mech->SetMech();
        mech->SetDefaultPilot();
        mech->SetMechName(hostile);
        mech->GetPilot()->Rename(hostile);
        mech->OnTurnStart(2);
        mech->SetShield(true);
        mech->SetUndoPoint(Point(3, 4));
        mech->iBonusShift = 1;
        Pawn* copy = nullptr;
        test_support::ExpectSaveLoadSaveTexts(
            g_ActiveLua, [&](LuaWriter& w) { mech->Save(w); },
            [&](const LuaTable& table, LuaWriter& w) {
                copy = GetPawnFactory().NewPawn(table.GetInt("iTeamId", 2), table.GetString("type", ""));
                board.AddPawn(copy, table.Get<Point>("location", Point(-1, -1)));
                board.RemovePawn(mech);
                copy->Load(table);
                copy->Save(w);
            });
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetCustomName(), hostile);
        EXPECT_EQ(copy->GetPilot()->GetName(), hostile);
        EXPECT_TRUE(copy->IsShield());
        board.RemovePawn(copy);
    }
    // A custom name the current language's font cannot show loads empty.
    Pawn* starred = Place("BoltMech", Point(2, 2), TEAM_PLAYER);
    starred->SetMech();
    starred->SetMechName("\xE2\x98\x85");
    ASSERT_EQ(g_ActiveLua.RunString(SaveText(*starred)), "");
    LuaTable table("unit");
    Pawn* copy = GetPawnFactory().NewPawn(TEAM_PLAYER, "BoltMech");
    copy->Load(table);
    EXPECT_EQ(copy->GetCustomName(), "");
}

TEST_F(PawnRulesTest, SavedIndexesOutsideTheirListsLoadAsNone)
{
    Pawn* unit = Place("Scuttler", Point(2, 2));
    std::string text = SaveText(*unit);
    text.insert(text.rfind('}'), "iCurrentWeapon = 9, iQueuedSkill = 7, ");
    ASSERT_EQ(g_ActiveLua.RunString(text), "");
    LuaTable table("unit");
    Pawn* copy = Place("Scuttler", Point(4, 4));
    std::string log = Logged([&] { copy->Load(table); });
    EXPECT_EQ(copy->iCurrentWeapon, -1);
    EXPECT_EQ(copy->iQueuedSkill, -1);
    EXPECT_NE(log.find("saved weapon 9"), std::string::npos) << log;
    EXPECT_NE(log.find("queued weapon 7"), std::string::npos) << log;

    Pawn* mech = Place("PunchMech", Point(5, 5), TEAM_PLAYER);
    mech->SetMech();
    ASSERT_EQ(g_ActiveLua.RunString("bad = { mech = true, id = 0, movePower = { 9, 1 }, primary = 'Prime_Ramfist', "
                                    "primary_power = { -4 } }"),
              "");
    LuaTable bad("bad");
    log = Logged([&] { mech->Load(bad); });
    for (int slot : mech->GetMovePower().slots)
        EXPECT_TRUE(slot >= POWER_OFF && slot <= POWER_UNDO) << slot;
    EXPECT_NE(log.find("power slot 9"), std::string::npos) << log;
}

// A previewed kill (on a board nobody listens to) changes nothing real: no counters, no trackers,
// no experience, no context.
TEST_F(PawnRulesTest, APreviewedKillCreditsNobody)
{
    Pawn* mech = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    mech->SetMech();
    mech->SetId(0);
    mech->SetDefaultPilot();
    Pawn* enemy = Place("Scuttler", Point(1, 2));
    SetActionContext(ActionContext(0, "Prime_Ramfist", 1, 2, "PunchMech", TEAM_PLAYER));
    GetProfile("")->achievement_tracker.counters["Squad_Bomber_2"] = 4;
    int xpBefore = mech->GetPilot()->GetXp();
    {
        SilencedBoard preview(&board);
        enemy->ApplyDamage(SpaceDamage(Point(1, 2), 9), 0);
        enemy->OnDeath();
        mech->Report(NamedCounterReport("xp_0", 5));
        mech->AddExperience(5);
    }
    EXPECT_EQ(GetNamedEventCount("xp_0"), 0);
    EXPECT_EQ(GetNamedEventCount("kill_0"), 0);
    EXPECT_EQ(GetProfile("")->achievement_tracker.counters["Squad_Bomber_2"], 4);
    EXPECT_EQ(mech->GetPilot()->GetXp(), xpBefore);
    EXPECT_EQ(GetActionContext().pawnId, 0);
    EXPECT_EQ(GetActionContext().action, "Prime_Ramfist");
}

// Deaths feed the career statistics: an enemy killed by a squad mech counts for the run, the squad
// and the enemy's type; a mech killed by an enemy counts for the killer's type.
TEST_F(PawnRulesTest, DeathsFeedTheCareerStatistics)
{
    StatTracker& stats = GetProfile("")->stat_tracker;
    stats.current.squad.squad = 2;
    int runKills = stats.current.kills;
    int squadKills = stats.squads[2].kills;
    int scuttlerDeaths = stats.GetEntry(1, "Scuttler").deaths;
    int scuttlerKills = stats.GetEntry(1, "Scuttler").kills;

    Pawn* mech = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    mech->SetMech();
    mech->SetId(0);
    mech->SetDefaultPilot();
    Pawn* enemy = Place("Scuttler", Point(1, 2));
    SetActionContext(ActionContext(0, "Prime_Ramfist", 1, 2, "PunchMech", TEAM_PLAYER));
    enemy->ApplyDamage(SpaceDamage(Point(1, 2), 9), 0);
    enemy->OnDeath();
    EXPECT_EQ(stats.current.kills, runKills + 1);
    EXPECT_EQ(stats.squads[2].kills, squadKills + 1);
    EXPECT_EQ(stats.GetEntry(1, "Scuttler").deaths, scuttlerDeaths + 1);

    SetActionContext(ActionContext(enemy->GetId() + 10, "ScuttlerAtk1", 1, 1, "Scuttler", TEAM_ENEMY));
    mech->ApplyDamage(SpaceDamage(Point(1, 1), 9), 0);
    mech->OnDeath();
    EXPECT_EQ(stats.GetEntry(1, "Scuttler").kills, scuttlerKills + 1);
    EXPECT_EQ(stats.current.kills, runKills + 1) << "a lost mech is no kill";
    ResetActionContext();
}

// A death runs on the update after its blow: by then the blow's action may have ended (the board
// settled) or another unit's begun. The death counts for the unit that struck, and the context found
// is there again afterwards.
TEST_F(PawnRulesTest, ADeathCountsForTheBlowThatDealtIt)
{
    StatTracker& stats = GetProfile("")->stat_tracker;
    Pawn* enemy = Place("Scuttler", Point(1, 2));
    struct Case {
        const char* name;
        Point at;
        int id;
        bool anotherActs;
    };
    for (const Case& c : {Case{"the blow's action ended", Point(1, 1), 0, false},
                          Case{"another unit acts meanwhile", Point(3, 1), 1, true}}) {
        Pawn* mech = Place("PunchMech", c.at, TEAM_PLAYER);
        mech->SetMech();
        mech->SetId(c.id);
        mech->SetDefaultPilot();
        const int kills = stats.GetEntry(1, "Scuttler").kills;
        SetActionContext(ActionContext(enemy->GetId() + 10, "ScuttlerAtk1", c.at.x, c.at.y, "Scuttler", TEAM_ENEMY));
        mech->ApplyDamage(SpaceDamage(c.at, 9), 0);
        ResetActionContext();
        if (c.anotherActs)
            SetActionContext(ActionContext(2, "Move", 4, 4, "MortarMech", TEAM_PLAYER));
        mech->OnDeath();
        EXPECT_EQ(stats.GetEntry(1, "Scuttler").kills, kills + 1) << c.name;
        EXPECT_EQ(GetActionContext().pawnId, c.anotherActs ? 2 : -1) << c.name;
        ResetActionContext();
    }
}

TEST_F(PawnRulesTest, KillRewardsAndExperienceThresholds)
{
    Pawn* mech = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    mech->SetMech();
    mech->SetId(1);
    mech->SetDefaultPilot();
    AddNamedEvent(3, "xp_1");
    AddNamedEvent(2, "kill_1");
    AddNamedEvent(2, "any_kill_1");
    mech->CollectKillRewards();
    EXPECT_EQ(mech->iKills, 2);
    EXPECT_EQ(mech->iKillCount, 3);
    EXPECT_EQ(GetNamedEventCount("xp_1"), 0) << "each kill is rewarded once";
    mech->CollectKillRewards();
    EXPECT_EQ(mech->iKills, 2);

    // Nothing earned changes nothing; a negative amount is taken from the count and the pilot.
    int level = mech->GetPilot()->GetLevel();
    int xp = mech->GetPilot()->GetXp();
    mech->AddExperience(0);
    EXPECT_EQ(mech->iKillCount, 3);
    mech->AddExperience(-2);
    EXPECT_EQ(mech->iKillCount, 1);
    EXPECT_EQ(mech->GetPilot()->GetXp(), xp - 2);
    // Content without level thresholds: a pilot must not level up on every call.
    std::string table = "TuningValues";
    Run("for k in pairs(" + table + ") do if k:find('xp_level') then " + table + "[k] = nil end end");
    auto broken = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    ASSERT_EQ(broken->GetLevelThreshold(), 0);
    Pawn* rookie = Place("BoltMech", Point(6, 6), TEAM_PLAYER);
    rookie->SetMech();
    rookie->SetPilot(broken);
    for (int frame = 0; frame < 5; ++frame) {
        AddNamedEvent(2, "xp_" + std::to_string(rookie->GetId()));
        rookie->CollectKillRewards();
        EXPECT_FALSE(broken->AddXp(0));
    }
    EXPECT_EQ(broken->GetLevel(), 0);
    EXPECT_EQ(rookie->iKillCount, 0);
    EXPECT_EQ(mech->GetPilot()->GetLevel(), level);
}

// The skill a level-up earns acts at once where it concerns the battle under way.
TEST_F(PawnRulesTest, ALevelUpGivesItsNewSkillAtOnce)
{
    Run("Test_Limited = Prime_Ramfist:new{ Limited = 1 }");
    SetSetting("new_abilities", 1);  // the skills past the first four
    struct Case {
        const char* skill;
        int turn;
        int turnsLeft;
        bool boosted;
        int usesLeft;  // of the limited weapon, spent before the level-up
    };
    const Case cases[] = {
        {"Opener", 1, 3, true, 0},
        {"Opener", 2, 2, false, 0},
        {"Closer", 3, 1, true, 0},
        {"Closer", 2, 2, false, 0},
        {"Conservative", 2, 2, false, 1},
        {"Health", 2, 2, false, 0},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill + std::string(" on turn ") + std::to_string(c.turn));
        Pawn* mech = Place("PunchMech", Point(x++, 0), TEAM_PLAYER);
        mech->SetMech();
        mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
        mech->AddWeapon("Test_Limited");
        mech->Reset();
        std::shared_ptr<Skill> punch = mech->GetSkill(1), limited = mech->GetSkill(2);
        ASSERT_TRUE(limited && limited->IsLimited());
        limited->SetUses(0);
        mech->iTurnCount = c.turn;
        mech->iTurnsRemaining = c.turnsLeft;
        std::shared_ptr<Pilot> pilot = mech->GetPilot();
        pilot->SetSkill(0, c.skill);
        mech->AddExperience(pilot->GetXpMax() - pilot->GetXp());
        ASSERT_EQ(pilot->GetLastSkillId(), c.skill);

        EXPECT_EQ(mech->IsBoosted(), c.boosted);
        EXPECT_EQ(limited->GetUses(), c.usesLeft);
        EXPECT_EQ(punch->GetUses(), 1) << "an unlimited weapon counts no uses";
        // The next battle's reset keeps the extra use.
        mech->Reset();
        EXPECT_EQ(limited->GetUses(), 1 + c.usesLeft);
    }
    SetSetting("new_abilities", 0);
}

TEST_F(PawnRulesTest, EndlessChainsStopAtABound)
{
    // A death effect that puts a new unit of the same dying kind on the board, forever.
    Run("Undying = UnitType:new{ Name = 'Unit_Scuttler', Health = 1, DefaultTeam = 6 } "
        "function Undying:GetDeathEffect(p) "
        "  local se = SkillEffect() "
        "  local d = SpaceDamage(p, 0) d.sPawn = 'Undying' se:AddDamage(d) "
        "  local k = SpaceDamage(p, 5) se:AddDamage(k) return se end");
    Pawn* first = Place("Undying", Point(3, 3));
    first->ApplyDamage(SpaceDamage(Point(3, 3), 5), 0);
    std::string log = Logged([&] { Settle(CHAIN_BUDGET * 40); });
    EXPECT_NE(log.find("death effects in one turn"), std::string::npos);
    EXPECT_FALSE(board.IsBusy());
}

// The bound is per board turn. The next battle's board may stand where the last one stood in
// memory and reach the same turn number, and a board may be laid anew with a map: neither finds the
// old board's budget spent (a long series of battles came to drop their last turn's death effects).
TEST_F(PawnRulesTest, ChainBudgetsStartOverOnANewBoard)
{
    static_assert(alignof(Board) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the storage below holds a board");
    void* storage = ::operator new(sizeof(Board));
    auto spend = [](const Board* b) {
        for (int kind = 0; kind < CHAIN_KIND_COUNT; ++kind)
            for (int i = 0; i < CHAIN_BUDGET; ++i)
                ASSERT_TRUE(TakeChainBudget(b, static_cast<ChainKind>(kind)));
    };
    struct Case {
        const char* what;
        std::function<Board*(Board*)> next;  // the board of the next battle
        bool startsOver;
    };
    const Case cases[] = {
        {"the same board, no new battle", [](Board* old) { return old; }, false},
        {"a new board where the old one stood", [storage](Board* old) {
             old->~Board();
             Board* fresh = new (storage) Board(g_ActiveLua);
             fresh->turn = 3;
             return fresh;
         }, true},
        {"the same board laid anew", [](Board* old) {
             old->ResetBoard();
             return old;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetChainBudgets();
        Board* old = new (storage) Board(g_ActiveLua);
        old->turn = 3;
        spend(old);
        ASSERT_FALSE(HasFatalFailure());
        std::string log = Logged([&] { EXPECT_FALSE(TakeChainBudget(old, CHAIN_DEATH_EFFECT)); });
        EXPECT_NE(log.find("more than 256 death effects in one turn"), std::string::npos) << log;
        Board* next = c.next(old);
        for (int kind = 0; kind < CHAIN_KIND_COUNT; ++kind)
            EXPECT_EQ(TakeChainBudget(next, static_cast<ChainKind>(kind)), c.startsOver) << "kind " << kind;
        next->~Board();
    }
    ResetChainBudgets();
    ::operator delete(storage);
}

TEST_F(PawnRulesTest, AWalkWithAGapSearchesOnceAndNeverRecurses)
{
    Pawn* unit = Place("Scuttler", Point(0, 0));
    // A gap the board's search fills in: the walk goes on.
    unit->WalkPath(PointList{Point(0, 0), Point(0, 3)}, true);
    Settle();
    EXPECT_EQ(unit->GetSpace(), Point(0, 3));
    // A point no path reaches: one search, a log line, and the unit stays.
    for (int x = 0; x < 8; ++x)
        SetTerrain(Point(x, 5), TERRAIN_MOUNTAIN);
    std::string log = Logged([&] {
        unit->WalkPath(PointList{Point(0, 7)}, true);
        Settle();
    });
    EXPECT_EQ(unit->GetSpace(), Point(0, 3));
    EXPECT_NE(log.find("no walkable path"), std::string::npos) << log;
}

TEST_F(PawnRulesTest, PreviewAndDeadlyQueries)
{
    Pawn* unit = Place("Scuttler", Point(2, 2));
    unit->SetShield(true);
    for (int i = 0; i < 3; ++i)
        unit->AddPredictedDamage(2, 0, false);
    EXPECT_EQ(unit->predictedDamage, 4) << "the shield takes the first hit";
    EXPECT_FALSE(unit->IsDeadlyList({SpaceDamage(Point(2, 2), 9)}));
    EXPECT_TRUE(unit->IsDeadlyList({SpaceDamage(Point(2, 2), 1), SpaceDamage(Point(2, 2), 3)}));
    unit->Update();
    EXPECT_EQ(unit->predictedDamage, 0) << "the update drops last frame's preview";
    unit->SetShield(false);
    unit->SetFrozen(true);
    EXPECT_TRUE(unit->IsDeadly(SpaceDamage(Point(2, 2), DAMAGE_DEATH)));
}

// Moving, firing and killing through the script class with the test content's units and weapons.
TEST_F(PawnRulesTest, ScriptsMoveFireAndKillThroughBoardPawn)
{
    Pawn* mech = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    mech->SetMech();
    Pawn* delver = Place("Delver", Point(5, 5));
    Pawn* skipper = Place("Skipper", Point(6, 1));
    Pawn* gnat = Place("Gnatwing", Point(3, 6));
    g_ActiveLua.CallFunction<void>("SetPawn", mech);
    Run("Pawn:SetActive(true) "
        "assert(Pawn:GetMoveSpeed() == 3 and not Pawn:IsGrappled() and not Pawn:IsDamaged()) "
        "assert(Pawn:Move(Point(1, 3))) "
        "assert(Pawn:GetArmedWeaponId() == -1 and not Pawn:IsWeaponArmed())");
    Settle();
    EXPECT_EQ(mech->GetSpace(), Point(1, 3));
    Run("Pawn:AddMoveBonus(2) assert(Pawn:GetSelectedWeapon() == 0)");
    EXPECT_EQ(mech->temp_move, 2);
    EXPECT_TRUE(gnat->IsFlying());
    EXPECT_EQ(gnat->GetPathProf() % 16, 1);
    EXPECT_EQ(skipper->GetPathProf() % 16, 6);
    EXPECT_EQ(delver->GetPathProf() % 16, 7);

    // The delver's breath sets fire; the skipper's sting freezes.
    Pawn* burnt = Place("Scuttler", Point(5, 6));
    SkillEffect breath;
    breath = CallEffectHook(g_ActiveLua, "DelverAtk1", "GetSkillEffect", Point(5, 5), Point(5, 6));
    ASSERT_FALSE(breath.q_effect.empty());
    board.DamageSpace(breath.q_effect.back());
    Settle();
    EXPECT_TRUE(burnt->IsFire() || burnt->IsDead());
    SkillEffect sting = CallEffectHook(g_ActiveLua, "SkipperAtk1", "GetSkillEffect", Point(6, 1), Point(6, 2));
    Pawn* iced = Place("Spitter", Point(6, 2));
    ASSERT_FALSE(sting.q_effect.empty());
    board.DamageSpace(sting.q_effect.back());
    Settle();
    EXPECT_TRUE(iced->IsFrozen());

    // The skipper leaps over what stands in its way; a hurt delver goes under.
    g_ActiveLua.CallFunction<void>("SetPawn", skipper);
    Run("Pawn:SetActive(true) assert(Pawn:Move(Point(6, 4)))");
    Settle();
    EXPECT_EQ(skipper->GetSpace(), Point(6, 4));
    delver->ApplyDamage(SpaceDamage(Point(5, 5), 1), 0);
    Settle();
    EXPECT_EQ(delver->GetSpace(), Point(-1, -1)) << "the hurt burrower went under ground";

    // The mech punches the gnatwing to death through the script class.
    g_ActiveLua.CallFunction<void>("SetPawn", mech);
    gnat->SetSpace(1, 4);
    Run("assert(Pawn:FireWeapon(Point(1, 4), 1) == 1)");
    Settle();
    EXPECT_TRUE(gnat->IsDead());
    Run("Pawn:ModifyHealth(-1, true, 0) assert(Pawn:IsDamaged()) assert(Pawn:IsDeadly(SpaceDamage(Pawn:GetSpace(), 5)))");
}

// A queued attack the unit can no longer make is dropped; a unit still above the water says so.
TEST_F(PawnRulesTest, AQueuedShotInWaterIsClearedWithAnAlertOverTheUnit)
{
    Pawn* wader = Place("Scuttler", Point(2, 2));
    wader->bMassive = true;
    wader->SetQueuedShot(1, Point(2, 3));
    ASSERT_TRUE(wader->HasQueuedShot());
    SetTerrain(Point(2, 2), TERRAIN_WATER);
    wader->Update();
    EXPECT_FALSE(wader->HasQueuedShot());
    EXPECT_EQ(wader->look.alert.GetId(), "Alert_Cleared");
    EXPECT_TRUE(wader->look.alert.IsShowing());

    Pawn* shooter = Place("Spitter", Point(5, 5));
    shooter->SetQueuedShot(1, Point(5, 2));
    shooter->SetFrozen(true);
    shooter->Update();
    EXPECT_FALSE(shooter->HasQueuedShot()) << "ice stops the attack";
    EXPECT_TRUE(shooter->IsUnderCursor() == (board.cursorSpace == Point(5, 5)));
    board.cursorSpace = Point(5, 5);
    EXPECT_TRUE(shooter->IsUnderCursor());
    EXPECT_FALSE(shooter->CanMove()) << "frozen";
}

// A web holds only the living: the scripts, the input and the planner all ask a unit whether it is
// held, and a webbed unit that died is not.
TEST_F(PawnRulesTest, AWebHoldsOnlyTheLiving)
{
    struct Case {
        const char* name;
        bool webbed;
        int damage;
        int heal;
        bool held;
    };
    const Case cases[] = {
        {"webbed", true, 0, 0, true},
        {"webbed, then killed", true, 10, 0, false},
        {"webbed, killed and repaired back to life", true, 10, 2, true},
        {"never webbed", false, 0, 0, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pawn* unit = Place("PunchMech", Point(x++, 3), TEAM_PLAYER);
        unit->SetMech();
        unit->SetGrappled(c.webbed);
        if (c.damage)
            unit->ApplyDamage(SpaceDamage(unit->GetSpace(), c.damage), 0);
        if (c.heal)
            unit->ModifyHealth(c.heal, false, 0);
        EXPECT_EQ(unit->IsGrappled(), c.held);
        g_ActiveLua.CallFunction<void>("SetPawn", unit);
        Run(std::string("assert(Pawn:IsGrappled() == ") + (c.held ? "true" : "false") + ")");
    }
}

// The team categories that every weapon script asks through the board: one row per kind of unit,
// one column per category.
TEST_F(PawnRulesTest, TeamCategoriesAnswerTheScriptsQuestions)
{
    Run("Test_Boss = UnitType:new{ Health = 3, DefaultTeam = 6, SpawnLimit = true }");
    const int categories[] = {TEAM_ANY, TEAM_BOTS, TEAM_ENEMY_NOT_BOT, TEAM_ENEMY, TEAM_ENEMY_MAJOR,
                              TEAM_MECH, TEAM_CONTROLLED, TEAM_PLAYER};
    struct Case {
        const char* name;
        const char* type;
        int team;
        std::function<void(Pawn*)> make;
        std::vector<bool> in;  // in the order of the categories above
    };
    const Case cases[] = {
        {"a mech", "PunchMech", TEAM_PLAYER, [](Pawn* u) { u->SetMech(); },
         {true, false, false, false, false, true, true, true}},
        {"a neutral player unit", "Scuttler", TEAM_PLAYER, [](Pawn* u) { u->SetNeutral(true); },
         {true, false, false, false, false, false, false, true}},
        {"a Vek", "Scuttler", TEAM_ENEMY, [](Pawn*) {}, {true, false, true, true, false, false, false, false}},
        {"a bot", "Scuttler", TEAM_ENEMY, [](Pawn* u) { u->iFaction = 1; },
         {true, true, false, true, false, false, false, false}},
        {"a major Vek", "Test_Boss", TEAM_ENEMY, [](Pawn*) {}, {true, false, true, true, true, false, false, false}},
        {"a minor one of a major type", "Test_Boss", TEAM_ENEMY, [](Pawn* u) { u->bMinor = true; },
         {true, false, true, true, false, false, false, false}},
        {"a unit of team 7", "Scuttler", 7, [](Pawn*) {}, {true, false, false, true, false, false, false, false}},
        {"a unit of the major team", "Scuttler", TEAM_ENEMY_MAJOR, [](Pawn*) {},
         {true, false, false, false, true, false, false, false}},
        {"a unit of the mech team", "Scuttler", TEAM_MECH, [](Pawn*) {},
         {true, false, false, false, false, true, false, false}},
        {"a unit of the controlled team", "Scuttler", TEAM_CONTROLLED, [](Pawn*) {},
         {true, false, false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.ResetBoard();
        Pawn* unit = Place(c.type, Point(3, 3), c.team);
        c.make(unit);
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(board.IsPawnTeam(Point(3, 3), categories[i]), c.in[i]) << "category " << categories[i];
    }
}

// A unit type's weapon choice and its death effects are asked of the scripts when they are used:
// content that changes them during a run (a unit that starts to burn once its mission turns) is
// followed at once.
TEST_F(PawnRulesTest, TypePropertiesTheScriptsChangeDuringARunAreSeenAtOnce)
{
    Run("Test_Changing = UnitType:new{ Health = 3, DefaultTeam = 6, Weapon = 0 }");
    Pawn* unit = Place("Test_Changing", Point(3, 3), TEAM_ENEMY);
    unit->ReadWeaponType();
    EXPECT_EQ(unit->iCurrentWeapon, 0);
    EXPECT_FALSE(unit->HasDeathEffect());

    struct Case {
        const char* change;
        int weapon;
        bool deathEffect;
        const char* icon;
    };
    const Case cases[] = {
        {"Test_Changing.Weapon = 1", 1, false, ""},
        {"Test_Changing.Burns = true", 1, true, "burning"},
        {"Test_Changing.Burns = false Test_Changing.Explodes = true", 1, true, "explode"},
        {"Test_Changing.Explodes = false Test_Changing.Weapon = -1", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Run(c.change);
        unit->ReadWeaponType();
        EXPECT_EQ(unit->iCurrentWeapon, c.weapon);
        EXPECT_EQ(unit->HasDeathEffect(), c.deathEffect);
        EXPECT_EQ(unit->GetStatusIcon(), c.icon);
    }
}

// A unit type marked to explode or to burn does so when it dies, whatever its own script adds.
TEST_F(PawnRulesTest, TypesThatExplodeOrBurnDoSoWhenTheyDie)
{
    Run("Test_Exploder = UnitType:new{ Health = 1, DefaultTeam = 6, Explodes = true } "
        "Test_Burner = UnitType:new{ Health = 1, DefaultTeam = 6, Burns = true } "
        "Test_Plain = UnitType:new{ Health = 1, DefaultTeam = 6 }");
    struct Case {
        const char* type;
        int neighbourLoss;  // each of the four neighbours
        bool fireLeft;      // on the dead unit's space
    };
    const Case cases[] = {{"Test_Exploder", 1, false}, {"Test_Burner", 0, true}, {"Test_Plain", 0, false}};
    const Point centre(3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        board.ResetBoard();
        std::vector<Pawn*> neighbours;
        for (const Point& d : {Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0)})
            neighbours.push_back(Place("PunchMech", centre + d, TEAM_PLAYER));
        Pawn* far = Place("PunchMech", Point(6, 6), TEAM_PLAYER);
        Pawn* dying = Place(c.type, centre, TEAM_ENEMY);
        dying->ApplyDamage(SpaceDamage(centre, 5), 0);
        // The board's own frame runs the extra death effects once it has settled.
        for (int frame = 0; frame < 3; ++frame) {
            Settle();
            board.Update();
        }
        Settle();
        ASSERT_TRUE(dying->IsDead());
        for (Pawn* n : neighbours)
            EXPECT_EQ(n->GetMaxHealth() - n->GetHealth(), c.neighbourLoss) << "at " << n->GetSpace().x << "," << n->GetSpace().y;
        EXPECT_EQ(far->GetHealth(), far->GetMaxHealth()) << "nothing reaches past the neighbours";
        EXPECT_EQ(board.IsFire(centre), c.fireLeft);
    }
}
