#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

namespace {
class EffectQueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        g_fFrameDelta = 1.0f;
        SoundInitialised = true;
    }
    void TearDown() override { SoundInitialised = false; }

    // An entry that marks its space by taking one point from the unit standing there.
    static SpaceDamage Mark(int x, float delay = 0.0f)
    {
        SpaceDamage d(Point(x, 0), 1);
        d.fDelay = delay;
        return d;
    }

    BoardFixture f;
    std::vector<Pawn*> targets;

    void PlaceTargets(int n)
    {
        for (int x = 0; x < n; ++x)
            targets.push_back(f.Unit(6, Point(x, 0)));
    }
    // Which targets have been hit, as a string of 0 and 1.
    std::string Hits() const
    {
        std::string s;
        for (const Pawn* p : targets)
            s += p->GetHealth() < 3 ? '1' : '0';
        return s;
    }
};

int CountSoundLines(const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : GetSoundDebugLines())
        if (line.rfind(prefix, 0) == 0)
            ++n;
    return n;
}
}

TEST_F(EffectQueueTest, EffectWithoutDelaysRunsAtOnce)
{
    PlaceTargets(3);
    SkillEffect e;
    for (int x = 0; x < 3; ++x)
        e.effect.push_back(Mark(x));
    f.board.ExecuteSkillEffect(e, true);
    EXPECT_EQ(Hits(), "111");
    EXPECT_TRUE(f.board.effectQueue.empty());
    EXPECT_EQ(f.board.GetBusyState(), 0);
}

TEST_F(EffectQueueTest, ADelaySendsTheRestToTheFront)
{
    PlaceTargets(4);
    f.board.AddEffectDelayed(SkillEffect(), 100.0f);  // an older entry that waits long
    SkillEffect e;
    e.effect = {Mark(0, 0.5f), Mark(1), Mark(2)};
    e.sSkill = "Test_Weapon";
    f.board.ExecuteSkillEffect(e, true);
    EXPECT_EQ(Hits(), "1000");
    ASSERT_EQ(f.board.effectQueue.size(), 2u);
    EXPECT_EQ(f.board.effectQueue.delays.front(), 0.5f);
    EXPECT_EQ(f.board.effectQueue.effects.front().effect.size(), 2u);
    EXPECT_EQ(f.board.effectQueue.effects.front().sSkill, "Test_Weapon");
    EXPECT_EQ(f.board.GetBusyState(), 6);
    // 0.5 s at one sixteenth of a second per frame: ready in the 8th frame.
    for (int frame = 1; frame <= 7; ++frame) {
        f.board.ProcessEffects();
        EXPECT_EQ(Hits(), "1000") << frame;
    }
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "1110");
}

// The queued rest of a split use keeps what names the use, but neither its enemy's queued part nor
// its two flags: a use that made no action context of its own gets one when its rest runs.
TEST_F(EffectQueueTest, TheRestOfASplitUseDropsItsQueuedPartAndFlags)
{
    PlaceTargets(3);
    Pawn* shooter = f.Unit(1, Point(5, 5));
    SkillEffect e;
    e.effect = {Mark(0, 0.5f), Mark(1), Mark(2)};
    e.q_effect = {Mark(0)};
    e.launch_sound = "/weapons/launch_test";
    e.impact_sound = "/impact/test";
    e.piOrigin = Point(5, 5);
    e.piTarget = Point(1, 0);
    e.iTeam = 1;
    e.iOwner = shooter->GetId();
    e.sSkill = "Test_Weapon";
    e.bNoContext = true;
    e.bAltColour = true;
    ResetActionContext();
    f.board.ExecuteSkillEffect(e, true);
    EXPECT_EQ(GetActionContext().action, "") << "the use itself makes no context";
    ASSERT_EQ(f.board.effectQueue.size(), 1u);
    const SkillEffect& rest = f.board.effectQueue.effects.front();
    EXPECT_EQ(rest.effect, (DamageList{Mark(1), Mark(2)}));
    EXPECT_TRUE(rest.q_effect.empty());
    EXPECT_EQ(rest.launch_sound, e.launch_sound);
    EXPECT_EQ(rest.impact_sound, e.impact_sound);
    EXPECT_EQ(rest.piOrigin, e.piOrigin);
    EXPECT_EQ(rest.piTarget, e.piTarget);
    EXPECT_EQ(rest.iTeam, e.iTeam);
    EXPECT_EQ(rest.iOwner, e.iOwner);
    EXPECT_EQ(rest.sSkill, e.sSkill);
    EXPECT_FALSE(rest.bNoContext);
    EXPECT_FALSE(rest.bAltColour);
    for (int frame = 1; frame <= 8; ++frame)
        f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "111");
    EXPECT_EQ(GetActionContext().action, "Test_Weapon") << "the rest runs as a use of its own";
    EXPECT_EQ(GetActionContext().pawnId, shooter->GetId());
}

TEST_F(EffectQueueTest, FullDelayWaitsForBusyUnitsWhileLaterEntriesRun)
{
    PlaceTargets(4);
    SkillEffect e;
    e.effect = {Mark(0, FULL_DELAY), Mark(1)};
    targets[3]->busyFrames = 1;
    f.board.ExecuteSkillEffect(e, true);
    EXPECT_EQ(Hits(), "1000");
    SkillEffect later;
    later.effect = {Mark(2)};
    f.board.AddEffectDelayed(later, NO_DELAY);
    EXPECT_EQ(f.board.GetBusyState(), 1);
    f.board.ProcessEffects();
    // The waiting entry stays; the later one with no delay goes first.
    EXPECT_EQ(Hits(), "1010");
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "1010");
    targets[3]->busyFrames = 0;
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "1110");
}

TEST_F(EffectQueueTest, EmptyEntriesAreDroppedInTheSamePass)
{
    PlaceTargets(1);
    f.board.AddDelay(NO_DELAY);
    f.board.AddDelay(FULL_DELAY);
    SkillEffect e;
    e.effect = {Mark(0)};
    f.board.AddEffectDelayed(e, NO_DELAY);
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "1");
    EXPECT_TRUE(f.board.effectQueue.empty());
}

TEST_F(EffectQueueTest, AddedEffectsWaitUntilNothingIsBusy)
{
    PlaceTargets(2);
    targets[1]->busyFrames = 1;
    f.board.AddEffect(Mark(0));
    EXPECT_EQ(f.board.effectQueue.delays.front(), FULL_DELAY);
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "00");
    targets[1]->busyFrames = 0;
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "10");
    // Changing the caller's effect after queueing it changes nothing queued.
    SkillEffect e;
    e.effect = {Mark(1)};
    f.board.AddEffect(e);
    e.effect.clear();
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "11");
}

TEST_F(EffectQueueTest, LaunchSounds)
{
    PlaceTargets(2);
    struct Case {
        std::string sound;
        bool fresh;
        int played;
    };
    const Case cases[] = {{"default", true, 0}, {"defaultish", true, 1}, {"", true, 0}, {"/weapons/bang", false, 0},
                          {"/weapons/bang", true, 1}};
    for (const Case& c : cases) {
        SkillEffect e;
        e.launch_sound = c.sound;
        e.effect = {SpaceDamage(Point(5, 5))};
        int before = c.sound.empty() ? 0 : CountSoundLines(c.sound);
        f.board.ExecuteSkillEffect(e, c.fresh);
        int after = c.sound.empty() ? 0 : CountSoundLines(c.sound);
        EXPECT_EQ(after - before, c.played) << c.sound << " fresh " << c.fresh;
    }
    // A melee strike gives the launch sound the impact material of the struck space.
    SkillEffect melee;
    melee.launch_sound = "/weapons/punch";
    SpaceDamage strike(Point(1, 0), 1);
    strike.iMoveType = MOVE_MELEE;
    strike.movePath = {Point(0, 0), Point(1, 0)};
    melee.effect = {strike};
    f.board.ExecuteSkillEffect(melee, true);
    EXPECT_EQ(GetSoundDebugLines().back(), "/weapons/punch, Impact Index: metal (1)");
    // The blow lands when the attacker's lunge ends.
    f.Settle();
    EXPECT_EQ(Hits(), "01");
}

TEST_F(EffectQueueTest, MovesAndSpawnedUnits)
{
    PlaceTargets(1);
    SkillEffect e;
    e.piOrigin = Point(0, 0);
    SpaceDamage move(Point(0, 3));
    move.movePath = {Point(0, 0), Point(0, 1), Point(0, 2), Point(0, 3)};
    e.effect = {move};
    f.board.ExecuteSkillEffect(e, true);
    f.Settle();
    EXPECT_EQ(targets[0]->GetSpace(), Point(0, 3));

    // Without a unit at the start of the path nothing moves and the walk goes on.
    SpaceDamage stray(Point(4, 4), 1);
    stray.movePath = {Point(6, 6), Point(4, 4)};
    SkillEffect e2;
    e2.effect = {stray, Mark(1)};
    test_support::LogCapture logged;
    f.board.ExecuteSkillEffect(e2, true);
    EXPECT_NE(logged.Take().find("Attempted move skill without a target pawn"),
              std::string::npos);

    // A created unit on open ground arrives with its animation; on water it is placed without.
    f.Lay({"", "", "", "", "", "", "", "W"});
    SpaceDamage spawn(Point(5, 5));
    spawn.sPawn = "TestSpawn";
    spawn.iPawnTeam = 6;
    SpaceDamage wet(Point(0, 7));
    wet.sPawn = "TestSpawn";
    wet.iPawnTeam = 6;
    logged.Take();
    f.board.DamageSpace(spawn);
    f.board.DamageSpace(wet);
    logged.Take();
    // Without a script table the registry makes a unit of no health; it is still placed.
    Pawn* dry = f.board.GetPawn(Point(5, 5), false);
    ASSERT_NE(dry, nullptr);
    EXPECT_EQ(dry->spawnAnimations, 1);
    EXPECT_EQ(dry->GetTeam(), 6);
    Pawn* swimmer = f.board.GetPawn(Point(0, 7), false);
    ASSERT_NE(swimmer, nullptr);
    EXPECT_EQ(swimmer->spawnAnimations, 0);

    // A unit landing on another crushes it, a mech as well; the mech's wreck still blocks the
    // ground, so nothing lands on it.
    Pawn* mech = f.Mech(Point(2, 2));
    SpaceDamage onMech(Point(2, 2));
    onMech.sPawn = "TestSpawn";
    onMech.iPawnTeam = 6;
    SpaceDamage onSpawn(Point(5, 5));
    onSpawn.sPawn = "TestSpawn";
    onSpawn.iPawnTeam = 6;
    logged.Take();
    f.board.DamageSpace(onMech);
    f.board.DamageSpace(onSpawn);
    logged.Take();
    EXPECT_TRUE(mech->IsDead());
    EXPECT_EQ(f.board.GetSpace(2, 2).pawns, std::vector<Pawn*>{mech});
    EXPECT_TRUE(dry->IsDead());
    const std::vector<Pawn*>& landed = f.board.GetSpace(5, 5).pawns;
    EXPECT_TRUE(std::any_of(landed.begin(), landed.end(), [dry](Pawn* unit) { return unit != dry; }));
}

TEST_F(EffectQueueTest, ProjectilesHoldTheBoardUntilTheyLand)
{
    PlaceTargets(8);
    SkillEffect e;
    SpaceDamage shot(Point(6, 0), 1);
    shot.iProjectileType = PROJECTILE_SHOT;
    shot.piProjectileOrigin = Point(0, 0);
    shot.fDelay = PROJ_DELAY;
    e.effect = {shot, Mark(7)};
    f.board.ExecuteSkillEffect(e, true);
    ASSERT_EQ(f.board.flyingAnimations.size(), 1u);
    // Busy with a flying shot even though the queue holds the rest.
    EXPECT_EQ(f.board.GetBusyState(), 8);
    EXPECT_EQ(Hits(), "00000000");
    int frames = 0;
    while (!f.board.flyingAnimations.empty() && frames < 500) {
        f.board.UpdateFlyingAnimations();
        f.board.ProcessEffects();
        ++frames;
    }
    EXPECT_LT(frames, 500);
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "00000011");

    // An air strike never holds the board; a laser hits at once and stays busy a while.
    SkillEffect air;
    SpaceDamage strike(Point(3, 0), "strike", PROJECTILE_AIRSTRIKE);
    air.effect = {strike, Mark(2)};
    f.board.ExecuteSkillEffect(air, true);
    EXPECT_NE(f.board.GetBusyState(), 8);
    f.board.ProcessEffects();
    EXPECT_EQ(Hits(), "00100011");
    SpaceDamage beam(Point(4, 0), 1);
    beam.iProjectileType = PROJECTILE_LASER;
    beam.piProjectileOrigin = Point(0, 0);
    SkillEffect laser;
    laser.effect = {beam};
    f.board.ExecuteSkillEffect(laser, true);
    EXPECT_EQ(Hits(), "00101011");
    EXPECT_EQ(f.board.GetBusyState(), 8);
}

TEST_F(EffectQueueTest, OverfillingTheQueueDropsEffectsPastTheCap)
{
    // A caller that keeps queueing far past the cap: the rest is dropped with an error line, the
    // queue stays at its cap and empties as usual.
    SkillEffect e;
    e.effect = {SpaceDamage(Point(1, 1))};
    test_support::LogCapture logged;
    for (int i = 0; i < 1100; ++i)
        f.board.AddEffectDelayed(e, NO_DELAY);
    EXPECT_NE(logged.Take().find("too many queued effects"), std::string::npos);
    EXPECT_EQ(f.board.effectQueue.size(), 1000u);
    f.board.CancelEffects();
    EXPECT_TRUE(f.board.effectQueue.empty());
}

TEST_F(EffectQueueTest, TheActionContextAimsAtTheEffectsTarget)
{
    PlaceTargets(3);
    Pawn* shooter = f.Unit(1, Point(5, 5));
    SkillEffect shot;
    shot.iOwner = shooter->GetId();
    shot.iTeam = 1;
    shot.sSkill = "Prime_Punch";
    shot.piOrigin = Point(5, 5);
    shot.piTarget = Point(2, 0);
    shot.effect.push_back(Mark(2));
    f.board.ExecuteSkillEffect(shot, true);
    ActionContext context = GetActionContext();
    EXPECT_EQ(context.pawnId, shooter->GetId());
    EXPECT_EQ(context.action, "Prime_Punch");
    EXPECT_EQ(context.target, Point(2, 0));
    EXPECT_EQ(context.focus, Point()) << "only an enraging action gives a second point";

    // Enraging aims at the first space of the effect that holds a unit, whatever its target.
    ResetActionContext();
    SkillEffect enrage = shot;
    enrage.sSkill = "Science_TC_Enrage";
    enrage.piTarget = Point(4, 4);
    enrage.effect.clear();
    enrage.effect.push_back(SpaceDamage(Point(6, 6), 0));
    enrage.effect.push_back(SpaceDamage(Point(1, 0), 0));
    enrage.effect.push_back(SpaceDamage(Point(0, 0), 0));
    f.board.ExecuteSkillEffect(enrage, true);
    context = GetActionContext();
    EXPECT_EQ(context.action, "Science_TC_Enrage");
    EXPECT_EQ(context.target, Point(1, 0));
    EXPECT_EQ(context.focus, Point(1, 0));
}
