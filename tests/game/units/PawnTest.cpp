/*
 * Makes units from Lua unit types and checks what they read, and how pilots, cores, turns and
 * missions change it. SetUp defines the weapons, the armed mech and the pilots that several tests
 * name, and Make gets units from the factory. The power tests share one path: slots on weapons,
 * unit and pilot claim cores, UpdatePower settles the claims against the reactor's pools, and
 * CommitUpgrades makes pending ones final. Boards are locals of a test while factory units are
 * not, so a unit is taken off its board before the test body ends.
 */
#include "game/battle/BattleEvents.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "game/units/Skill.h"
#include "support/RecordingFeedback.h"
#include "tests/game/units/UnitTestSupport.h"

using unit_test::UnitFixture;

namespace {

class PawnTest : public UnitFixture {
protected:
    PawnTest() : UnitFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        UnitFixture::SetUp();
        // Weapons of the tests: a Prime weapon costing one core with two upgrades (1 and 2 cores),
        // a free one, a two-core Ranged one.
        Run("TestPunch = { GetPowerCost = function() return 1 end, GetClass = function() return 'Prime' end, "
            "  GetUpgrades = function() return 2 end, GetUpgradeCost = function(self, i) return i + 1 end } "
            "TestFree = { GetPowerCost = function() return 0 end, GetClass = function() return '' end, "
            "  GetUpgrades = function() return 1 end, GetUpgradeCost = function(self, i) return 1 end } "
            "TestRail = { GetPowerCost = function() return 2 end, GetClass = function() return 'Ranged' end } "
            "ArmedMech = UnitType:new{ Class = 'Prime', Health = 3, DefaultTeam = 1, SkillList = { 'TestPunch', 'TestRail' } } "
            "Pilot_Ace = PilotType:new{ Name = 'Ace', Skill = 'Ismer_Skill' } "
            "Pilot_Showoff = PilotType:new{ Name = 'Showoff', Skill = 'Arrogant_Boost' } "
            "Pilot_Kid = PilotType:new{ Name = 'Kid', Skill = 'Youth_Move' } "
            "Pilot_Fixer = PilotType:new{ Name = 'Fixer', Skill = 'Power_Repair' } "
            "Pilot_Big = PilotType:new{ Name = 'Big', Skill = 'Tarrow_Skill' }");
    }

    // The team passed is not the last word, since a type can bring its own: Scuttler comes out on
    // team 6 although 2 is passed by default.
    Pawn* Make(const std::string& type, int team = 2) { return GetPawnFactory().CreatePawn(type, team); }
    // Builds a power list with one entry per core. In the tests below 1 stands for a core of
    // normal power, 2 for bonus power and 3 for pending power that a commit turns into 1.
    static PowerSlotList Slots(std::vector<int> slots)
    {
        PowerSlotList list;
        list.slots = std::move(slots);
        return list;
    }
};

}  // namespace

TEST_F(PawnTest, EveryUnitTypeReadsItsProperties)
{
    struct Case {
        const char* type;
        int team;
        int health;
        int move;
        const char* cls;
        bool flying;
        bool massive;
        bool minor;
        const char* sound;
        const char* name;
    } cases[] = {
        {"PunchMech", 1, 3, 3, "Prime", false, true, false, "/mech/prime/ramfist/", "Ramfist Mech"},
        {"BoltMech", 1, 2, 3, "Ranged", false, true, false, "/mech/ranged/railbolt/", "Railbolt Mech"},
        {"MortarMech", 1, 2, 4, "Science", true, false, false, "/mech/science/lobber_", "Lobber Mech"},
        {"Scuttler", 6, 3, 3, "Enemy", false, false, false, "/enemy/scuttler/", "Scuttler"},
        {"Spitter", 6, 2, 2, "Enemy", false, false, false, "/enemy/spitter/", "Spitter"},
        {"Gnatwing", 6, 1, 5, "Enemy", true, false, true, "/enemy/gnatwing/", "Gnatwing"},
    };
    std::string log = Logged([] {});
    for (const Case& c : cases) {
        Pawn* pawn = nullptr;
        log = Logged([&] { pawn = Make(c.type); });
        EXPECT_EQ(log, "") << c.type;
        ASSERT_NE(pawn, nullptr);
        EXPECT_EQ(pawn->GetType(), c.type);
        EXPECT_EQ(pawn->GetTeam(), c.team) << c.type;
        EXPECT_EQ(pawn->GetHealth(), c.health) << c.type;
        EXPECT_EQ(pawn->GetMaxHealth(), c.health) << c.type;
        EXPECT_EQ(pawn->GetBaseMove(), c.move) << c.type;
        EXPECT_EQ(pawn->GetClass(), c.cls) << c.type;
        EXPECT_EQ(pawn->IsFlying(), c.flying) << c.type;
        EXPECT_EQ(pawn->bMassive, c.massive) << c.type;
        EXPECT_EQ(pawn->IsMinor(), c.minor) << c.type;
        EXPECT_EQ(pawn->GetSoundLocation(), c.sound) << c.type;
        EXPECT_EQ(pawn->GetTypeName(), c.name) << c.type;
        EXPECT_EQ(pawn->GetMechName(), c.name) << c.type;
        EXPECT_TRUE(pawn->IsPushable()) << c.type;
        EXPECT_TRUE(pawn->CanFlip()) << c.type;
        EXPECT_FALSE(pawn->IsDead()) << c.type;
        EXPECT_EQ(pawn->GetAnimCount(), 9) << c.type;
        // Asserted, not expected, because weapon 0 is dereferenced next. Move takes that place, so
        // a type's own weapons start at index 1.
        ASSERT_GE(pawn->GetWeaponCount(), 1);
        EXPECT_EQ(pawn->GetWeapon(0)->GetId(), "Move");
        EXPECT_EQ(pawn->GetSpace(), Point(-1, -1));
        // HasPilot is false, yet GetPilot still returns a pilot object, marked artificial, so its
        // result does not tell whether the unit has a real pilot.
        EXPECT_FALSE(pawn->HasPilot());
        EXPECT_TRUE(pawn->GetPilot()->artificial);
    }
    // The mechs carry their weapons, powered from their reactors.
    struct Armed {
        const char* type;
        std::vector<std::string> weapons;
        int cores;
    } armed[] = {
        {"PunchMech", {"Prime_Ramfist"}, 0},
        {"BoltMech", {"Ranged_Railbolt"}, 1},
        {"MortarMech", {"Science_Lobber", "Passive_Skirmish"}, 2},
        {"Scuttler", {"ScuttlerAtk1"}, 0},
        {"Spitter", {"SpitterAtk1"}, 0},
        {"Gnatwing", {"ScuttlerAtk1"}, 0},
    };
    for (const Armed& a : armed) {
        Pawn* pawn = Make(a.type);
        // GetWeaponIds leaves out the Move action at index 0. PunchMech shows that a weapon can
        // count as powered with 0 cores used.
        EXPECT_EQ(pawn->GetWeaponIds(), a.weapons) << a.type;
        EXPECT_EQ(pawn->GetReactor().iUsedPower, a.cores) << a.type;
        EXPECT_TRUE(pawn->HasPoweredWeapon()) << a.type;
    }
    Pawn* enemy = Make("Scuttler");
    EXPECT_TRUE(enemy->IsEnemy());
    EXPECT_EQ(enemy->GetPortrait(), "enemy/Scuttler") << "an enemy without a portrait shows its type";
    EXPECT_EQ(enemy->GetPilot()->GetPortraitPath(), "enemy/Scuttler");
    EXPECT_TRUE(enemy->GetPilot()->IsEnemyPortrait());
    Pawn* mech = Make("PunchMech");
    EXPECT_TRUE(mech->IsPlayer());
    EXPECT_EQ(mech->GetPortrait(), "");
    EXPECT_EQ(mech->GetPilotName(0), "Ramfist Mech") << "a unit without a pilot names its type";
    mech->SetMech();
    EXPECT_EQ(mech->GetPilotName(0), "Autopilot");
    mech->SetMechName("Old Ironsides");
    EXPECT_EQ(mech->GetMechName(), "Old Ironsides");
}

TEST_F(PawnTest, MissingGettersGiveTheDefaults)
{
    // These are plain tables, not derived from UnitType, so no getter is inherited and one that is
    // left out is really missing.
    Run("Bare = {} "
        "Noisy = { GetSoundLocation = function() return 'a/b' end, GetHealth = function() return 4 end } "
        "Slash = { GetSoundLocation = function() return 'a/b/' end } "
        "Under = { GetSoundLocation = function() return 'a/b_' end } "
        "Blank = { GetSoundLocation = function() return '' end }");
    struct Case {
        const char* type;
        const char* sound;
    } cases[] = {{"Noisy", "a/b/"}, {"Slash", "a/b/"}, {"Under", "a/b_"}, {"Blank", ""}};
    // A slash is added when the path ends in neither a slash nor an underscore: a/b becomes a/b/,
    // while a/b_ stays as it is. An empty path stays empty.
    for (const Case& c : cases) {
        std::unique_ptr<Pawn> pawn;
        Logged([&] { pawn = std::make_unique<Pawn>(g_ActiveLua, 1, c.type); });
        EXPECT_EQ(pawn->GetSoundLocation(), c.sound) << c.type;
    }
    std::unique_ptr<Pawn> bare;
    std::string log = Logged([&] { bare = std::make_unique<Pawn>(g_ActiveLua, 1, "Bare"); });
    EXPECT_NE(log.find("Something went wrong in Bare::GetHealth"), std::string::npos) << log;
    // A missing flag reads as false, and the two getters point opposite ways: no IgnoreFlip means
    // the unit can flip, no Pushable means it cannot be pushed.
    EXPECT_TRUE(bare->CanFlip()) << "no IgnoreFlip getter";
    EXPECT_FALSE(bare->IsPushable()) << "no Pushable getter";
    EXPECT_EQ(bare->GetHealth(), 0);
    EXPECT_TRUE(bare->IsDead());

    std::unique_ptr<Pawn> nothing;
    Logged([&] { nothing = std::make_unique<Pawn>(g_ActiveLua, 6, ""); });
    EXPECT_TRUE(nothing->IsDead()) << "an empty type has every default";
    EXPECT_EQ(nothing->GetClass(), "");
}

TEST_F(PawnTest, IdsCountFromFiveAndLoadersMoveTheCounterPast)
{
    Pawn* first = Make("Scuttler");
    Pawn* second = Make("Scuttler");
    EXPECT_EQ(first->GetId(), 5);
    EXPECT_EQ(second->GetId(), 6);
    // The loaded 40 pushes the counter on, and the next unit gets 42, so 41 is skipped. The
    // PunchMech then takes 43 before it is given id 1, which is why the last unit gets 44.
    second->SetId(40);
    EXPECT_EQ(Make("Spitter")->GetId(), 42) << "the counter moves past a loaded id";
    Pawn* mech = Make("PunchMech");
    mech->SetId(1);
    EXPECT_EQ(mech->GetId(), 1);
    EXPECT_EQ(Make("Spitter")->GetId(), 44) << "a lower id never moves the counter back";
}

TEST_F(PawnTest, HealthIsCappedAboveButNotBelow)
{
    Pawn* pawn = Make("BoltMech");
    // BoltMech has a maximum of 2, so 99 is cut to 2. A negative value is stored as it is, so code
    // that reads health must reckon with values below 0.
    pawn->SetHealth(99);
    EXPECT_EQ(pawn->GetHealth(), 2);
    pawn->SetHealth(-2);
    EXPECT_EQ(pawn->GetHealth(), -2);
    EXPECT_TRUE(pawn->IsDead());
    pawn->SetHealth(1);
    EXPECT_TRUE(pawn->IsCritical());
}

TEST_F(PawnTest, PilotsChangeHealthMoveAndRepair)
{
    Pawn* mech = Make("PunchMech");
    mech->SetMech();
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    pilot->SetSkill(0, "Health");
    pilot->SetSkill(1, "Move");
    pilot->SetFirstSkill("Health");
    pilot->AddXp(pilot->GetXpMax());  // level 2: Health and Move earned
    // Lowered first so that the heal shows: seating the pilot raises the maximum from 3 to 5 and
    // fills health from 1 to 5. The move gains 1, from 3 to 4.
    mech->SetHealth(1);
    mech->SetPilot(pilot);
    EXPECT_EQ(pilot->unitId, mech->GetId());
    EXPECT_EQ(mech->GetMaxHealth(), 5);
    EXPECT_EQ(mech->GetHealth(), 5) << "a new maximum heals";
    EXPECT_EQ(mech->GetBaseMove(), 4);
    EXPECT_EQ(mech->GetSpecialSkill()->GetId(), "Skill_Repair");

    // The same pilot again changes nothing.
    mech->SetHealth(2);
    // If this counted as a new pilot, health would go back up to the maximum of 5.
    mech->SetPilot(pilot);
    EXPECT_EQ(mech->GetHealth(), 2);

    // Null unseats the pilot: the old one loses its unit id, an artificial one takes the seat, and
    // the maximum falls back to 3. The shared pointer held by the test keeps the old pilot alive
    // for the check.
    mech->SetPilot(nullptr);
    EXPECT_EQ(pilot->unitId, -1);
    EXPECT_TRUE(mech->GetPilot()->artificial);
    EXPECT_EQ(mech->GetMaxHealth(), 3);
    EXPECT_EQ(mech->GetSpecialSkill()->GetId(), "Skill_Repair");

    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Fixer"));
    EXPECT_EQ(mech->GetSpecialSkill()->GetId(), "Skill_Repair_Power");

    // A dead unit stays dead when a pilot changes its maximum.
    Pawn* dead = Make("PunchMech");
    // The pilot adds 3, so the maximum becomes 6, but the heal that goes with a new maximum must
    // not revive a unit at 0.
    dead->SetHealth(0);
    dead->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Big"));
    EXPECT_EQ(dead->state.health.GetMax(), 6);
    EXPECT_EQ(dead->GetHealth(), 0);
    EXPECT_TRUE(dead->IsDead());
}

TEST_F(PawnTest, OneHealthAbilityOverridesEveryBonus)
{
    Pawn* mech = Make("PunchMech");
    mech->SetMech();
    // Written straight to the unit without taking a core from the reactor. It adds 2 for now, but
    // the refit that comes with a later pilot drops it.
    mech->SetHealthPower(Slots({1}));
    SetPassiveSkill("Bonus_Health", true);
    EXPECT_EQ(mech->CalcMaxHealth(), 3 + 2 + 1);
    // Bonus_Health_A raises the squad's bonus from 1 to 2 and does not add to it: 3 + 2 + 2 = 7,
    // not 8.
    SetPassiveSkill("Bonus_Health_A", true);
    EXPECT_EQ(mech->CalcMaxHealth(), 3 + 2 + 2);
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Ace"));
    // The ability of Pilot_Ace sets the maximum to 1, and the base, the upgrade and the passives
    // no longer count. CalcMaxHealth works the value out, and GetMaxHealth shows that it has also
    // been applied to the unit.
    EXPECT_EQ(mech->CalcMaxHealth(), 1);
    EXPECT_EQ(mech->GetMaxHealth(), 1);
    ClearPassiveSkills();

    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Big"));
    // A psion's effect reaches a mech only through the squad's leech passive.
    SetPassiveSkill("Psion_Leech", true);
    mech->SetMutation(LEADER_HEALTH);
    EXPECT_FALSE(mech->GetHealthPower().IsPowered()) << "a new pilot refits the power: no core paid for it";
    EXPECT_EQ(mech->CalcMaxHealth(), 3 + 3 + 1);
}

TEST_F(PawnTest, BaseMoveAddsPilotAndTurnBonusesButNeverGoesNegative)
{
    Board board{g_ActiveLua};
    Pawn* pawn = Make("PunchMech");
    pawn->SetMoveSpeed(1);
    pawn->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Showoff"));
    pawn->SetHealth(1);
    EXPECT_EQ(pawn->GetBaseMove(), 1) << "the penalty counts only on a board";
    // At 1 of 3 health the pilot's penalty now applies and takes the move from 1 to 0. With a
    // speed of 0 the same penalty would go below zero, so the result is held at 0.
    pawn->board = &board;
    EXPECT_EQ(pawn->GetBaseMove(), 0);
    pawn->SetMoveSpeed(0);
    EXPECT_EQ(pawn->GetBaseMove(), 0) << "never below 0";

    Pawn* kid = Make("PunchMech");
    kid->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Kid"));
    // The pilot's bonus of 3 belongs to turn 1 on a board: 3 + 3 = 6, and back to 3 on turn 2.
    kid->iTurnCount = 1;
    EXPECT_EQ(kid->GetBaseMove(), 3) << "a hangar preview shows the plain move";
    kid->board = &board;
    EXPECT_EQ(kid->GetBaseMove(), 6);
    kid->iTurnCount = 2;
    EXPECT_EQ(kid->GetBaseMove(), 3);
    // Three bonuses join the base of 3: 2 for timebonus, 1 from AddMoveBonus and 1 from the
    // powered move slot, 7 in all. It is still turn 2, so the pilot adds nothing.
    kid->timebonus = true;
    kid->AddMoveBonus(1);
    kid->SetMovePower(Slots({1}));
    EXPECT_EQ(kid->GetBaseMove(), 3 + 2 + 1 + 1);
    // The board is a local of this test and the units are not, so their pointers to it are cleared
    // before it goes out of scope.
    pawn->board = nullptr;
    kid->board = nullptr;

    Pawn* flier = Make("PunchMech");
    auto courier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier");
    // Flying follows the seated pilot's current state: powering the pilot's own slot afterwards is
    // enough, and at 0 health the unit stops flying again.
    flier->SetPilot(courier);
    EXPECT_FALSE(flier->IsFlying()) << "the ability needs its core";
    courier->SetPowerSlots(Slots({1}));
    EXPECT_TRUE(flier->IsFlying());
    flier->SetHealth(0);
    EXPECT_FALSE(flier->IsFlying());
}

TEST_F(PawnTest, NewUnitsPowerTheirWeaponsFromAGrowingReactor)
{
    Pawn* mech = Make("ArmedMech");
    ASSERT_EQ(mech->GetWeaponCount(), 3);
    EXPECT_EQ(mech->GetWeapon(1)->GetId(), "TestPunch");
    EXPECT_EQ(mech->GetWeapon(2)->GetId(), "TestRail");
    // TestRail is Ranged on a Prime mech: its cost grows by one.
    EXPECT_EQ(mech->GetWeapon(2)->GetPowerCost(), 3);
    EXPECT_EQ(mech->GetWeapon(1)->GetPowerSlots().slots, (std::vector<int>{1}));
    EXPECT_EQ(mech->GetWeapon(2)->GetPowerSlots().slots, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(mech->GetWeapon(2)->GetPowerSlots().flag);
    // The reactor grew to just what the weapons need: 1 core for the punch and 3 for the rail are
    // used, and no normal or undo power is left over.
    const Reactor& r = mech->GetReactor();
    EXPECT_EQ(r.iNormalPower, 0);
    EXPECT_EQ(r.iUsedPower, 4);
    EXPECT_EQ(r.iUndoPower, 0);
    EXPECT_EQ(mech->GetEquipmentIds(), (std::vector<std::string>{"TestPunch", "TestRail"}));
}

TEST_F(PawnTest, UpdatePowerSwitchesOffTheLastItemsFirst)
{
    Pawn* mech = Make("ArmedMech");
    auto courier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier");
    mech->SetPilot(courier);
    Reactor& r = mech->GetReactor();
    // The weapons already use four cores. The claims set below add up to 8 with the pilot's, one
    // more than there are, so something has to give way in the first step.
    r.iNormalPower += 3;  // 7 cores in all
    mech->SetMovePower(Slots({1}));
    mech->SetHealthPower(Slots({1}));
    courier->SetPowerSlots(Slots({1}));
    mech->GetWeapon(1)->SetUpgradeSlots(0, Slots({1}));

    // Expected state after each UpdatePower. Claims are met in the order punch, its upgrade, rail,
    // move, health, pilot. With 4 cores the rail's 3 do not fit beside the punch's 2, so the whole
    // rail goes. Two cores are then free, but items switched off earlier stay off.
    struct Step {
        const char* what;
        bool rail, move, health, pilot;
        int used;
    } steps[] = {
        // Punch 1 + its first upgrade 1 + rail 3 + move 1 + health 1 = 7: the pilot is last.
        {"seven cores", true, true, true, false, 7},
        {"six cores", true, true, false, false, 6},
        {"five cores", true, false, false, false, 5},
        {"four cores", false, false, false, false, 2},
    };
    for (const Step& step : steps) {
        // From the second step on, the lost core has come off iUsedPower while the slots still
        // hold theirs, 6 against 7 at first, and this call has to settle the difference.
        mech->UpdatePower();
        EXPECT_EQ(mech->GetWeapon(2)->GetPowerSlots().IsPowered(), step.rail) << step.what;
        EXPECT_EQ(mech->GetMovePower().IsPowered(), step.move) << step.what;
        EXPECT_EQ(mech->GetHealthPower().IsPowered(), step.health) << step.what;
        EXPECT_EQ(courier->GetPowerSlots().IsPowered(), step.pilot) << step.what;
        EXPECT_EQ(r.iUsedPower, step.used) << step.what;
        EXPECT_TRUE(mech->GetWeapon(1)->GetPowerSlots().IsPowered()) << step.what;
        EXPECT_TRUE(mech->GetWeapon(1)->IsUpgraded(0)) << step.what;
        EXPECT_EQ(mech->GetWeapon(1)->GetTable(), "TestPunch_A") << step.what;
        // One core lost before the next step.
        if (r.iNormalPower > 0)
            --r.iNormalPower;
        else
            --r.iUsedPower;
    }
}

TEST_F(PawnTest, BonusPowerComesFromThePilotAndFreeWeaponsKeepTheirUpgrades)
{
    Run("FreeMech = UnitType:new{ Class = 'Prime', Health = 3, DefaultTeam = 1, SkillList = { 'TestFree' } }");
    Pawn* mech = Make("FreeMech");
    auto ace = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Ace");
    // No experience is added in this test: naming the skill as the first one is enough for it to
    // count.
    ace->SetSkill(0, "Reactor");
    ace->SetFirstSkill("Reactor");
    mech->SetPilot(ace);
    EXPECT_EQ(mech->GetReactor().iBonusPower, 2) << "one from the skill, one from the ability";

    std::shared_ptr<Skill> free = mech->GetWeapon(1);
    EXPECT_TRUE(free->GetPowerSlots().slots.empty());
    // The entry 2 asks for bonus power. UpdatePower has to look at the upgrades even though the
    // weapon's own list is empty, and it uses one of the two bonus cores.
    free->SetUpgradeSlots(0, Slots({2}));
    mech->UpdatePower();
    EXPECT_TRUE(free->IsUpgraded(0)) << "paid from bonus power although the weapon has no power list";
    EXPECT_EQ(mech->GetReactor().iUsedBonus, 1);
}

TEST_F(PawnTest, ClassFitGrowsAndShrinksThePowerList)
{
    Pawn* mech = Make("ArmedMech");
    std::shared_ptr<Skill> rail = mech->GetWeapon(2);
    ASSERT_EQ(rail->GetPowerSlots().slots.size(), 3u);
    // Moved to a Ranged mech the weapon fits: the extra slot goes.
    mech->sClass = "Ranged";
    // The weapon holds its own copy of the mech's class, so it is changed along with the unit's.
    // TestRail costs 2 when it fits, and the list shrinks from 3 entries to 2.
    rail->sMechClass = "Ranged";
    mech->UpdatePower();
    EXPECT_EQ(rail->GetPowerSlots().slots.size(), 2u);
    EXPECT_FALSE(rail->GetPowerSlots().flag);
    // And back: one normal slot is added.
    rail->sMechClass = "Prime";
    // Changing the weapon's copy alone brings the slot back although the mech's sClass is still
    // Ranged, so the fit is judged by sMechClass.
    mech->UpdatePower();
    EXPECT_EQ(rail->GetPowerSlots().slots, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(rail->GetPowerSlots().flag);
}

TEST_F(PawnTest, CommittingMakesPendingPowerFinalAndCountsUpgrades)
{
    Pawn* mech = Make("ArmedMech");
    Reactor& r = mech->GetReactor();
    // Two pending cores are put in by hand to cover the two claims marked 3 below, the punch's
    // upgrade and the move. The commit adds them to the 4 in use, which makes 6.
    r.iUndoPower = 2;
    mech->GetWeapon(1)->SetUpgradeSlots(0, Slots({3}));
    mech->SetMovePower(Slots({3}));
    mech->UpdatePower();
    EXPECT_EQ(r.iUsedUndo, 2);
    AchievementRules achievements;
    mech->CommitUpgrades(achievements);
    EXPECT_EQ(r.iUndoPower + r.iUsedUndo, 0);
    EXPECT_EQ(r.iUsedPower, 6);
    EXPECT_EQ(mech->GetWeapon(1)->GetUpgradeSlots(0).slots, (std::vector<int>{1}));
    EXPECT_EQ(mech->GetMovePower().slots, (std::vector<int>{1}));
    // The count is 1 although an upgrade and the move were committed, so the move does not count.
    // The second commit has nothing pending and still counts the installed upgrade, while the
    // cores in use stay at 6.
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Challenge_Mods"), 1);
    mech->CommitUpgrades(achievements);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Challenge_Mods"), 2) << "counted again on every commit";
    EXPECT_EQ(r.iUsedPower, 6);
}

TEST_F(PawnTest, EquipmentRemovalTakesPilotAndWeapon)
{
    Pawn* mech = Make("ArmedMech");
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
    EXPECT_EQ(mech->GetEquipmentIds(), (std::vector<std::string>{"TestPunch", "TestRail", "Pilot_Welder"}));
    mech->RemoveEquipment("Pilot_Welder");
    EXPECT_FALSE(mech->HasPilot());
    mech->RemoveEquipment("TestPunch");
    EXPECT_EQ(mech->GetEquipmentIds(), (std::vector<std::string>{"TestRail"}));
    EXPECT_EQ(mech->GetReactor().iUsedPower, 3) << "the freed core went back to the pool";
    EXPECT_EQ(mech->GetReactor().iNormalPower, 1);
}

TEST_F(PawnTest, MissionStateIsClearedAfterAMission)
{
    // Declared before the board, which is given a pointer to it, so that it is destroyed after the
    // board.
    RecordingFeedback feedback;
    Board board{g_ActiveLua};
    board.SetFeedback(&feedback);
    Pawn* mech = Make("PunchMech");
    mech->SetMech();
    mech->SetBoard(&board);
    mech->SetHealth(0);
    mech->iKills = 3;
    mech->timebonus = true;
    // The mech goes in at 0 health and comes out at its full 3. The call also takes it off the
    // local board, so no SetBoard(nullptr) is needed here. Both turn fields go to 10, not to 0.
    mech->ClearMissionState();
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Detritus_B_2"), 1);
    EXPECT_EQ(mech->GetHealth(), 3);
    EXPECT_EQ(mech->GetBoard(), nullptr);
    EXPECT_EQ(mech->GetWeaponTarget(), nullptr);
    EXPECT_EQ(mech->iTurnsRemaining, 10);
    EXPECT_EQ(mech->iTurnCount, 10);
    EXPECT_EQ(mech->iKills, 0);
    EXPECT_FALSE(mech->timebonus);
}

TEST_F(PawnTest, SpriteVariantsFallBackAsTheImagesAllow)
{
    Run("ANIMS.TestBody = { Image = 'units/test_body.png', NumFrames = 2, Height = 3 } "
        "ANIMS.TestBodyd = { Image = 'units/test_body_d.png', NumFrames = 10 } "
        "ANIMS.ShortBody = { Image = 'units/short.png', NumFrames = 1 } "
        "ANIMS.ShortBodyd = { Image = 'units/short_d.png', NumFrames = 3 } "
        "Sprite = UnitType:new{ Image = 'TestBody', ImageOffset = 2, Health = 2 } "
        "Short = UnitType:new{ Image = 'ShortBody', Health = 2, Corpse = true }");
    Pawn* pawn = nullptr;
    Logged([&] { pawn = GetPawnFactory().CreatePawn("Sprite"); });
    ASSERT_EQ(pawn->GetAnimCount(), 9);
    EXPECT_FALSE(pawn->GetAnim(0)->empty);
    EXPECT_EQ(pawn->GetAnim(0)->definition.currentRow, 2) << "the palette row of the type";
    // A variant without an image is an empty animation, not a null pointer; null is what index 9,
    // one past the end, gives.
    EXPECT_TRUE(pawn->GetAnim(5)->empty) << "no active variant";
    Animation* broken = pawn->GetAnim(1);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetName(), "TestBodyd") << "no broken image: the death image stands in";
    // The frame is 6 or the last one of the death image, whichever is lower: 10 frames allow 6,
    // and the 3 frames of ShortBodyd stop at 2.
    EXPECT_EQ(broken->currentFrame, 6);
    EXPECT_FLOAT_EQ(pawn->GetAnim(6)->holdTime, 0.5f) << "a unit without a corpse holds its last death frame";
    EXPECT_EQ(pawn->GetAnim(8)->GetName(), "TestBody") << "without a shadowless image, the body";
    EXPECT_EQ(pawn->GetAnim(9), nullptr);

    Pawn* small = nullptr;
    Logged([&] { small = GetPawnFactory().CreatePawn("Short"); });
    EXPECT_EQ(small->GetAnim(1)->currentFrame, 2) << "at most the death image's last frame";
    EXPECT_FLOAT_EQ(small->GetAnim(6)->holdTime, 0.0f);

    ResetGameEvents();
    // The launch is raised for the unit's battle: its board's listener raises it.
    BattleEvents record{g_ActiveLua};
    Board board{g_ActiveLua};
    board.SetFeedback(&record);
    small->SetBoard(&board);
    small->SetCustomAnim("missile_flying");
    // The event is raised inside SetCustomAnim while the board is set, so the unit can leave
    // before UpdateGameEvents runs and the launch still counts.
    small->SetBoard(nullptr);
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(51), 1);
    EXPECT_EQ(small->sCustomAnim, "missile_flying");
}

TEST_F(PawnTest, TimeTravelAndPoweredWeapons)
{
    Pawn* mech = Make("ArmedMech");
    EXPECT_TRUE(mech->HasPoweredWeapon());
    mech->GetWeapon(1)->ClearPower();
    mech->GetWeapon(2)->ClearPower();
    EXPECT_FALSE(mech->HasPoweredWeapon()) << "the move action does not count";
    Run("FreeMech = UnitType:new{ Health = 2, DefaultTeam = 1, SkillList = { 'TestFree' } }");
    EXPECT_TRUE(Make("FreeMech")->HasPoweredWeapon()) << "a weapon without a cost counts";

    // The line is the unit's battle's to speak: its board's listener raises it.
    ClearTriggeredVoiceEvents();
    BattleEvents record{g_ActiveLua};
    Board board{g_ActiveLua};
    board.SetFeedback(&record);
    Pawn* dead = Make("PunchMech");
    mech->SetBoard(&board);
    dead->SetBoard(&board);
    // Of the three calls one may speak: an empty id says nothing, and neither does a unit at 0
    // health. Both units report to the same listener, so the single entry with the mech's id shows
    // which call got through.
    mech->PlayTimeTravel("Mission_Final_Leave");
    mech->PlayTimeTravel("");
    dead->SetHealth(0);
    dead->PlayTimeTravel("Mission_Final_Leave");
    mech->SetBoard(nullptr);
    dead->SetBoard(nullptr);
    ASSERT_EQ(GetTriggeredVoiceEvents().size(), 1u);
    EXPECT_EQ(GetTriggeredVoiceEvents()[0].id, "Mission_Final_Leave");
    EXPECT_EQ(GetTriggeredVoiceEvents()[0].pawn1, mech->GetId());
}
