/*
 * Drives SkillManager through a small holder class on a test board that records what is executed,
 * threatened, marked and alerted. A shot is either executed on the board at once or kept as a
 * queued shot, which can then be shifted, mirrored, saved, loaded, drawn and finally fired. The
 * tests follow both paths, along with arming, two-click aiming, target scoring and limited uses.
 * They share one Lua state, so scripts define or replace weapon tables before the holders that
 * need them act.
 */
#include "game/units/SkillManager.h"

#include <memory>

#include "WeaponTestSupport.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"

namespace {

// A weapon holder standing on a space of the test board, as a unit would.
class TestHolder : public SkillManager {
public:
    explicit TestHolder(int team) : SkillManager(g_ActiveLua, team) {}
    // SkillManager learns the unit's position only through this call, so a test moves the unit by
    // assigning to space. The board's units map is not updated by that.
    Point GetSpace() const override { return space; }
    // Alerts are collected so that a test can check both their ids and their number.
    void ShowAlert(const std::string& id) override { alerts.push_back(id); }
    Point space{3, 3};
    std::vector<std::string> alerts;
};

// Each test gets a fresh board, while the Lua state and the planned shot counter are reached
// through globals.
class SkillManagerTest : public WeaponScriptTest {
protected:
    void SetUp() override
    {
        WeaponScriptTest::SetUp();
        // The counter belongs to no holder, so it is set to a known start here; the check for its
        // upper limit counts on starting from 1.
        SetPlannedShotCounter(1);
    }

    // A unit with the move action and the given weapons, on the board.
    std::unique_ptr<TestHolder> Make(int team, std::initializer_list<const char*> ids, int owner = 9)
    {
        auto holder = std::make_unique<TestHolder>(team);
        holder->SetOwnerId(owner);
        // Move goes in first and so takes index 0; the given weapons follow from index 1. The
        // indices passed to UseWeapon, ArmWeapon and GetSkill in the tests depend on this order.
        holder->AddSkill(std::make_shared<Skill>(g_ActiveLua, nullptr, team, "Move"));
        for (const char* id : ids)
            holder->AddSkill(std::make_shared<Skill>(g_ActiveLua, nullptr, team, id));
        holder->SetBoard(&board);
        // Registers the unit under its starting space, (3, 3). A second holder made on the same
        // board replaces this entry, though the first holder still works.
        board.units[holder->space] = TestUnit{owner, team, false, "Holder"};
        return holder;
    }

    TestBoard board;
};

TEST_F(SkillManagerTest, ArmingKeepsOrClearsTheAim)
{
    auto unit = Make(TEAM_PLAYER, {"Prime_Ramfist"});
    EXPECT_TRUE(unit->ArmWeapon(1));
    unit->SetTarget(Point(3, 2));
    ASSERT_TRUE(unit->HasArmedEffect());
    EXPECT_TRUE(unit->ArmWeapon(1)) << "arming the armed weapon again";
    EXPECT_TRUE(unit->HasArmedEffect()) << "... keeps its aim";
    // The list holds Move and one weapon, so the valid list indices are 0 and 1. A refused call
    // must leave the earlier choice armed.
    EXPECT_FALSE(unit->ArmWeapon(2)) << "no weapon at index 2";
    EXPECT_EQ(unit->GetArmedWeapon(), 1);
    // SPECIAL_WEAPON is accepted although it is no position in this two-entry list, so a plain
    // bounds check in ArmWeapon would break it.
    EXPECT_TRUE(unit->ArmWeapon(SPECIAL_WEAPON)) << "the repair action on a short list";
    EXPECT_FALSE(unit->GetSkill(1)->HasEffect()) << "arming clears every weapon's aim";
    // (1000, 1000) stands for no first click. It differs from (-1, -1), which marks an unset
    // queued or remembered target.
    EXPECT_EQ(unit->GetFirstClick(), Point(1000, 1000));
    // Arming -1 is a valid request that leaves nothing armed, so it returns true, unlike the bad
    // index above.
    EXPECT_TRUE(unit->ArmWeapon(-1));
    EXPECT_FALSE(unit->IsAimComplete());

    // Another board disarms.
    unit->ArmWeapon(1);
    TestBoard other;
    unit->SetBoard(&other);
    EXPECT_EQ(unit->GetArmedWeapon(), -1);
}

TEST_F(SkillManagerTest, UsingAWeaponFiresOrPlansTheShot)
{
    // A mech fires at once.
    auto mech = Make(TEAM_PLAYER, {"Prime_Ramfist"}, 0);
    // A single call does the whole job here: it arms, aims from (3, 3) and executes, with no
    // separate ArmWeapon or SetTarget before it.
    EXPECT_EQ(mech->UseWeapon(1, Point(3, 2)), USE_FIRED);
    ASSERT_EQ(board.executed.size(), 1u);
    EXPECT_EQ(board.executed[0].effect[0].loc, Point(3, 2));
    EXPECT_FALSE(mech->HasQueuedShot());
    EXPECT_EQ(mech->UseWeapon(1, Point(6, 6)), USE_NOTHING) << "out of range";

    // An enemy plans its shot; the counter pitches each planned shot higher, up to 10.
    board.executed.clear();
    auto enemy = Make(TEAM_ENEMY, {"ScuttlerAtk1"});
    // Twelve shots from a counter of 1 are more than enough to pass 10, so the result shows the
    // cap. Each new plan also replaces the one before: a single shot is executed further down.
    for (int i = 0; i < 12; ++i)
        enemy->UseWeapon(1, Point(3, 4));
    EXPECT_EQ(GetPlannedShotCounter(), 10);
    EXPECT_TRUE(board.executed.empty()) << "nothing fires yet";
    EXPECT_TRUE(enemy->HasQueuedShot());
    // Planning already tells the board which space is threatened, before any damage is carried
    // out.
    EXPECT_EQ(board.threatened.back(), Point(3, 4));
    EXPECT_TRUE(enemy->IsQueuedTarget(Point(3, 4)));
    EXPECT_FALSE(enemy->IsQueuedTarget(Point(4, 4)));

    // Firing hands the queued steps to the board as an ordinary effect list and empties the queue,
    // which is why the second call below adds nothing.
    enemy->FireQueuedShot();
    ASSERT_EQ(board.executed.size(), 1u);
    EXPECT_EQ(board.executed[0].effect.size(), 1u) << "the queued part fires as the step list";
    EXPECT_EQ(board.executed[0].effect[0].loc, Point(3, 4));
    EXPECT_FALSE(enemy->HasQueuedShot());
    enemy->FireQueuedShot();
    EXPECT_EQ(board.executed.size(), 1u) << "a queued shot fires once";
}

// A queued target is stored as a board point, so it has to be moved whenever its owner is pushed
// or flipped. If the new target lies off the board, the shot is dropped and the unit shows one
// alert.
TEST_F(SkillManagerTest, QueuedShotsMoveWithTheirOwner)
{
    struct Case {
        const char* name;
        Point target;
        Point shift;  // (0, 0): mirror instead
        Point expected;
        bool cleared;
    };
    // The unit starts at (3, 3). A shift is added to the target: (3, 5) plus (0, 4) gives (3, 9).
    // A flip mirrors the target across the unit's row: y = 1 becomes 2 * 3 - 1 = 5, and y = 7
    // becomes 2 * 3 - 7 = -1.
    const Case cases[] = {
        {"pushed right", {3, 5}, {1, 0}, {4, 5}, false},
        {"pushed so that the target leaves the board", {3, 5}, {0, 4}, {3, 9}, true},
        {"flipped", {3, 1}, {0, 0}, {3, 5}, false},
        {"flipped off the board", {3, 7}, {0, 0}, {3, -1}, true},
    };
    for (const Case& c : cases) {
        board.units.clear();
        board.executed.clear();
        auto enemy = Make(TEAM_ENEMY, {"SpitterAtk1"});
        // USE_FIRED is also the result for an enemy that has only planned its shot, so it does not
        // mean that the board has executed something.
        ASSERT_EQ(enemy->UseWeapon(1, c.target), USE_FIRED) << c.name;
        if (c.shift == Point(0, 0)) {
            enemy->MirrorQueuedShot();
        } else {
            // ShiftQueuedShot moves only the target. The unit's own position is changed here, and
            // the shot is later expected to start from it.
            enemy->space += c.shift;
            enemy->ShiftQueuedShot(c.shift.x, c.shift.y);
        }
        // A cleared shot still keeps the point it was moved to, even off the board, so
        // HasQueuedShot is the test for a live shot, not piQueuedShot.
        EXPECT_EQ(enemy->piQueuedShot, c.expected) << c.name;
        EXPECT_EQ(enemy->HasQueuedShot(), !c.cleared) << c.name;
        EXPECT_EQ(enemy->alerts, c.cleared ? std::vector<std::string>{"Alert_Cleared"} : std::vector<std::string>{})
            << c.name;
        enemy->FireQueuedShot();
        if (c.cleared) {
            EXPECT_TRUE(board.executed.empty()) << c.name << ": a stale shot never fires";
        } else if (c.shift != Point(0, 0)) {
            ASSERT_EQ(board.executed.size(), 1u) << c.name;
            EXPECT_EQ(board.executed[0].effect[0].loc, c.expected) << c.name;
            EXPECT_EQ(board.executed[0].piOrigin, enemy->space) << c.name << ": fired from where it stands";
        }
    }
}

TEST_F(SkillManagerTest, TargetScoresAddTheMemoryOfTheLastShot)
{
    // Scores of the weapons from (3, 3), without units: the script part alone.
    struct Case {
        const char* id;
        Point target;
        int expected;
    };
    const Case scripted[] = {
        {"ScuttlerAtk1", {3, 4}, 1},     // damage 1 * 2 - distance 1
        {"SpitterAtk1", {3, 6}, -1},     // 2 - 3
        {"Ranged_Railbolt", {3, 0}, 2},  // its damage
        {"Prime_Ramfist", {4, 3}, 3},    // 4 - 1
    };
    for (const Case& c : scripted) {
        auto enemy = Make(TEAM_ENEMY, {c.id});
        // The planner aims the weapon from the candidate space first.
        enemy->ArmWeapon(1);
        enemy->SetTarget(c.target);
        EXPECT_EQ(enemy->GetTargetScore(1, c.target), c.expected) << c.id;
    }

    // The planner's memory on top of the script's score.
    Run("Test_Score = Skill:new{ Score = 0 } function Test_Score:GetTargetScore(a, b) return self.Score end");
    struct Memory {
        int script;
        bool last;
        bool priority;
        int expected;
    };
    // Repeating the last target lowers a score: 3 becomes 1 and 7 becomes 2, which fits a third
    // rounded down, while 0 and -2 lose 5. A priority target adds 10 and lifts that penalty, so 3
    // gives 13 whether or not it was also the last target.
    const Memory memory[] = {
        {3, true, false, 1},  {7, true, false, 2}, {0, true, false, -5}, {-2, true, false, -7},
        {3, true, true, 13},  {3, false, true, 13}, {4, false, false, 4},
    };
    for (const Memory& m : memory) {
        Run("Test_Score.Score = " + std::to_string(m.script));
        auto enemy = Make(TEAM_ENEMY, {"Test_Score"});
        // The history and the priority target are compared with the scored point, (2, 2); (-1, -1)
        // matches no target and switches that part off.
        enemy->targetHistory = m.last ? Point(2, 2) : Point(-1, -1);
        enemy->SetPriorityTarget(m.priority ? Point(2, 2) : Point(-1, -1));
        EXPECT_EQ(enemy->GetTargetScore(1, Point(2, 2)), m.expected) << m.script << m.last << m.priority;
    }
    EXPECT_EQ(Make(TEAM_ENEMY, {})->GetTargetScore(4, Point(2, 2)), 0) << "no weapon: the bonus alone";

    // A script error leaves the bonus.
    Run("function Test_Score:GetTargetScore(a, b) error('broken') end");
    auto enemy = Make(TEAM_ENEMY, {"Test_Score"});
    enemy->SetPriorityTarget(Point(2, 2));
    // The failed script counts as 0, leaving the 10 for the priority target. Captured takes in the
    // output of the expected error.
    Captured([&] { EXPECT_EQ(enemy->GetTargetScore(1, Point(2, 2)), 10); });
}

TEST_F(SkillManagerTest, QueuedShotSurvivesASaveRoundTrip)
{
    auto enemy = Make(TEAM_ENEMY, {"ScuttlerAtk1"}, 12);
    enemy->UseWeapon(1, Point(3, 4));
    enemy->SetPriorityTarget(Point(5, 5));
    LuaWriter writer;
    // The fields are written inside a named table, so running the text creates the global Unit,
    // from which LuaTable("Unit") reads below.
    writer.BeginTable("Unit");
    enemy->SaveQueuedShot(writer);
    writer.EndTable();
    EXPECT_EQ(writer.text.find("originHistory"), std::string::npos);
    ASSERT_TRUE(g_ActiveLua.RunDataString(writer.text, "queued shot")) << writer.text;

    // A unit loaded from it stands on the board and fires the same shot, relative to where it is.
    auto loaded = Make(TEAM_ENEMY, {"ScuttlerAtk1"}, 3);
    loaded->LoadQueuedShot(LuaTable("Unit"));
    // The holder was made with owner 3, so 12 can only have come from the save.
    EXPECT_EQ(loaded->iOwner, 12);
    EXPECT_EQ(loaded->piQueuedShot, Point(3, 4));
    EXPECT_EQ(loaded->iQueuedSkill, 1);
    EXPECT_EQ(loaded->priorityTarget, Point(5, 5));
    EXPECT_EQ(loaded->targetHistory, Point(3, 4));
    ASSERT_TRUE(loaded->HasQueuedShot());
    // The unit moves from (3, 3) to (2, 3) and the target is shifted by the same step, from (3, 4)
    // to (2, 4). This shows that the loaded shot can be moved like one planned in play.
    loaded->space = Point(2, 3);
    loaded->ShiftQueuedShot(-1, 0);
    loaded->FireQueuedShot();
    ASSERT_EQ(board.executed.size(), 1u);
    EXPECT_EQ(board.executed[0].effect[0].loc, Point(2, 4));

    // Off a board only the owner is written; missing keys leave the points unset.
    auto idle = std::make_unique<TestHolder>(TEAM_ENEMY);
    idle->SetOwnerId(4);
    LuaWriter offBoard;
    offBoard.BeginTable("Idle");
    idle->SaveQueuedShot(offBoard);
    offBoard.EndTable();
    EXPECT_EQ(offBoard.text.find("piQueuedShot"), std::string::npos) << offBoard.text;
    ASSERT_TRUE(g_ActiveLua.RunDataString(offBoard.text, "idle"));
    auto reader = std::make_unique<TestHolder>(TEAM_ENEMY);
    // A value other than the default, so that the check below can tell a kept index from a reset
    // one.
    reader->iQueuedSkill = 2;
    reader->LoadQueuedShot(LuaTable("Idle"));
    EXPECT_EQ(reader->iOwner, 4);
    EXPECT_EQ(reader->piQueuedShot, Point(-1, -1));
    EXPECT_EQ(reader->iQueuedSkill, 2) << "kept when the key is missing";
}

// A damaged or hostile save may name any index: one outside the unit's weapon list means no
// queued shot (logged), and nothing fires.
TEST_F(SkillManagerTest, SavedQueuedWeaponIndexIsRangeChecked)
{
    struct Case {
        int saved;
        // With two weapons, list indices 0 and 1 exist and 2 is the first one past the end.
        // SPECIAL_WEAPON and -1 lie outside the list but have meanings of their own, so they must
        // load without a log line.
        bool kept;
    } cases[] = {{1, true}, {SPECIAL_WEAPON, true}, {-1, true}, {2, false}, {99, false}, {-2, false}, {-100000, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g_ActiveLua.RunDataString(
            "Q = { iQueuedSkill = " + std::to_string(c.saved) + ", piQueuedShot = Point(3,4) }", "saveData.lua"));
        auto unit = Make(TEAM_ENEMY, {"ScuttlerAtk1"}, 12);  // weapons: Move and one attack
        std::string log = Captured([&] { unit->LoadQueuedShot(LuaTable("Q")); });
        if (c.kept) {
            EXPECT_EQ(unit->iQueuedSkill, c.saved);
            EXPECT_EQ(unit->piQueuedShot, Point(3, 4)) << c.saved;
            EXPECT_EQ(log, "") << c.saved;
        } else {
            EXPECT_EQ(unit->iQueuedSkill, -1) << c.saved;
            EXPECT_FALSE(unit->HasQueuedShot()) << c.saved;
            EXPECT_NE(log.find("Error: unit 12: saved queued weapon " + std::to_string(c.saved) +
                               " is not one of its 2 weapons; no queued shot"),
                      std::string::npos)
                << log;
            // Firing after a refused load must be harmless: the index has been reset to -1, so no
            // weapon is looked up with the saved number.
            unit->FireQueuedShot();
            EXPECT_TRUE(board.executed.empty()) << c.saved;
        }
    }
}

TEST_F(SkillManagerTest, UsesShotsAndPassives)
{
    Run("Test_Limited = Prime_Ramfist:new{ Limited = 1 }");
    auto unit = Make(TEAM_PLAYER, {"Prime_Ramfist", "Test_Limited", "Passive_Skirmish"});
    unit->GetSkill(2)->SetUses(2);
    // An unlimited weapon counts as one shot and a limited one as its remaining uses: 1 + 1 + 2 =
    // 4.
    EXPECT_EQ(unit->GetShotsRemaining(), 4) << "two unlimited and two uses left";

    SetPassiveSkill("Passive_Ammo", true);
    // The ammo passive and this flag together raise the refill above the weapon's own limit:
    // ResetUses gives 3 where Limited is 1.
    unit->GetSkill(2)->bConservative = true;
    unit->ResetUses();
    EXPECT_EQ(unit->GetSkill(2)->GetUses(), 3);

    unit->UseWeapon(2, Point(3, 2));
    EXPECT_EQ(unit->GetSkill(2)->GetUses(), 2);

    EXPECT_TRUE(unit->IsPassiveWeapon(3));
    EXPECT_FALSE(unit->IsPassiveWeapon(1));
    // Passives are asked for by the name of their effect, not by weapon id: Passive_Skirmish is
    // the weapon that provides Passive_FriendlyFire.
    EXPECT_FALSE(unit->HasPoweredPassive("Passive_FriendlyFire")) << "it costs power and has none";
    // One slot filled with normal power is enough to switch the passive on. The "_A" name stays
    // off, so the base passive does not answer for its upgrade.
    unit->GetSkill(3)->SetPowerSlots(PowerSlotList{{1}, false});
    EXPECT_TRUE(unit->HasPoweredPassive("Passive_FriendlyFire"));
    EXPECT_FALSE(unit->HasPoweredPassive("Passive_FriendlyFire_A"));
    EXPECT_EQ(unit->GetWeaponIds(), (std::vector<std::string>{"Prime_Ramfist", "Test_Limited", "Passive_Skirmish"}));

    // Only a unit with nothing but the move action remembers its moves.
    unit->targetHistory = Point(-1, -1);
    Run("function Move:GetTargetArea(p) local l = PointList() l:push_back(Point(3, 5)) return l end");
    // Move has just been redefined after units already used it, so cached weapon properties are
    // dropped before it is used again.
    FlushWeaponPropertyCache();
    // This unit carries weapons as well, so its move must not overwrite the target memory that
    // lowers the score of a repeated shot. The walker below has only Move and does record it.
    unit->UseWeapon(0, Point(3, 5));
    EXPECT_EQ(unit->targetHistory, Point(-1, -1));
    auto walker = Make(TEAM_PLAYER, {});
    walker->UseWeapon(0, Point(3, 5));
    EXPECT_EQ(walker->targetHistory, Point(3, 5));
}

TEST_F(SkillManagerTest, TwoClickWeaponsTakeTheirFirstClickOrShowTheirError)
{
    // The script picks its branch from the first click: x = 2 leaves no second target, y = 4 fires
    // at once, and other points offer the space one to the right. The normal effect deals 1 damage
    // and the final effect 2, so the damage shows which function ran.
    Run("Test_Two = Skill:new{ TwoClick = true, TwoClickError = 'Test_Two_Error' } "
        "function Test_Two:GetSecondTargetArea(p, first) local l = PointList() "
        "  if first.x ~= 2 then l:push_back(first + Point(1, 0)) end return l end "
        "function Test_Two:TranslateFirstClick(p, t) return t end "
        "function Test_Two:IsTwoClickException(p, t) return t.y == 4 end "
        "function Test_Two:GetSkillEffect(a, b) local se = SkillEffect() se:AddDamage(SpaceDamage(b, 1)) return se end "
        "function Test_Two:GetFinalEffect_Helper(l) local se = SkillEffect() "
        "  se:AddDamage(SpaceDamage(l:index(3), 2)) return se end");
    auto unit = Make(TEAM_PLAYER, {"Test_Two"});
    EXPECT_EQ(unit->UseWeapon(1, Point(3, 2)), USE_FIRST_CLICK);
    EXPECT_EQ(unit->GetFirstClick(), Point(3, 2));
    // After a first click on (3, 2), the only second target is (3, 2) + (1, 0) = (4, 2).
    EXPECT_EQ(unit->UseWeapon(1, Point(4, 2)), USE_FIRED);
    ASSERT_EQ(board.executed.size(), 1u);
    EXPECT_EQ(board.executed[0].effect[0].iDamage, 2) << "the second click fires the final effect";

    // A first click that leaves nothing to aim at shows the weapon's error where it was clicked.
    auto other = Make(TEAM_PLAYER, {"Test_Two"});
    EXPECT_EQ(other->UseWeapon(1, Point(2, 3)), USE_TWO_CLICK_ERROR);
    EXPECT_EQ(board.alerts, (std::vector<std::pair<Point, std::string>>{{Point(2, 3), "Test_Two_Error"}}));
    // The first click is still held after the error, so the first cancel finds something to remove
    // and the second does not.
    EXPECT_TRUE(other->CancelFirstClick());
    EXPECT_FALSE(other->CancelFirstClick());

    // An exception fires at the first click.
    board.executed.clear();
    auto quick = Make(TEAM_PLAYER, {"Test_Two"});
    EXPECT_EQ(quick->UseWeapon(1, Point(3, 4)), USE_FIRED);
    EXPECT_EQ(board.executed.size(), 1u);
}

TEST_F(SkillManagerTest, StandingShotsAreShownInTheirStyleAndRepeated)
{
    auto enemy = Make(TEAM_ENEMY, {"ScuttlerAtk1"});
    enemy->UseWeapon(1, Point(3, 4));
    struct Case {
        const char* name;
        bool live;
        bool hovered;
        bool busy;
        bool aiming;
        bool simple;  // marked in the queued style
    };
    // The full mark appears for a shot about to fire, or when the cursor is on the unit while the
    // board is idle and no weapon is armed. Otherwise the queued style is used.
    const Case cases[] = {
        {"standing", false, false, false, false, true},
        {"the player points at the idle enemy", false, true, false, false, false},
        {"pointing while the board is busy", false, true, true, false, true},
        {"pointing while a weapon is armed", false, true, false, true, true},
        {"about to fire", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        ResetGameEvents();
        if (c.aiming)
            AddGameEvent(EVENT_WEAPON_ARMED);
        // Runs after the event is added, so that the armed state is in force when the shot is
        // marked.
        UpdateGameEvents();
        // Marks add up on the board, and the check below expects exactly one per case.
        board.ClearMarks();
        board.cursor = c.hovered ? enemy->space : Point(-1, -1);
        board.busy = c.busy;
        enemy->MarkQueuedShot(c.live);
        ASSERT_EQ(board.damageMarks.size(), 1u) << c.name;
        EXPECT_EQ(board.damageMarks[0].bSimpleMark, c.simple) << c.name;
    }
    board.busy = false;

    // A space that grants another attack repeats the last one at once.
    board.executed.clear();
    enemy->FireQueuedShot();
    // The queue is already empty here, so the repeat works from the remembered target. It executes
    // at once, even for an enemy, and plans nothing new.
    enemy->RepeatLastShot("ScuttlerAtk1");
    ASSERT_EQ(board.executed.size(), 2u);
    EXPECT_EQ(board.executed[1].effect[0].loc, Point(3, 4));
    EXPECT_FALSE(enemy->HasQueuedShot());
    // An id the unit does not carry is ignored, and the count of executed shots stays at 2.
    enemy->RepeatLastShot("No_Such_Weapon");
    EXPECT_EQ(board.executed.size(), 2u);
}

}  // namespace
