// What a unit tells the panels: its status list for a table of unit states, its health and move
// stat tooltips, its stat icons, and the pilot's face following the unit's health.
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

namespace {

using Statuses = std::vector<std::string>;

// The fixture records what is drawn in rec and brings its own unit types and pilots. Passive
// skills, settings and text tables live outside it, so SetUp puts them in a known state before a
// test reads them.
class PawnStatsTest : public RecordedDrawTest {
protected:
    void SetUp() override
    {
        RecordedDrawTest::SetUp();
        FlushWeaponPropertyCache();
        ClearPassiveSkills();
        SetSetting("colorblind", 0);
        rec.texts = true;
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
        // Unit types and pilots that carry one trait each.
        ASSERT_EQ(g_ActiveLua.RunString(R"(
            Test_Bug = UnitType:new{ Health = 3, Tier = 1, DefaultTeam = 6 }
            Test_Heavy = UnitType:new{ Class = "Prime", Health = 3, MoveSpeed = 3, Massive = true, Corpse = true, DefaultTeam = 1 }
            Test_Flyer = UnitType:new{ Health = 2, MoveSpeed = 4, Flying = true, Corpse = true, DefaultTeam = 1 }
            Test_Plated = UnitType:new{ Health = 3, Armor = true, DefaultTeam = 6 }
            Test_Bomb = UnitType:new{ Health = 2, Explodes = true, Pushable = false, Tier = 2, DefaultTeam = 6 }
            Test_Grub = UnitType:new{ Health = 2, Burrows = true, TempUnit = true, SelfHeal = true, IgnoreSmoke = true }
            Train_Pawn = UnitType:new{ Health = 4, MoveSpeed = 5, DefaultTeam = 1 }
            Pilot_Proud = PilotType:new{ Skill = "Arrogant_Boost" }
            Pilot_Ismer = PilotType:new{ Skill = "Ismer_Skill" }
            Pilot_Thick = PilotType:new{ Skill = "Thick" }
        )"),
                  "");
    }
    void TearDown() override
    {
        ClearPassiveSkills();
        ResetTextTables();
        ResetCursorState();
        RecordedDrawTest::TearDown();
    }
    static bool Has(const Statuses& list, const std::string& id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static int Count(const Statuses& list, const std::string& id)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), id));
    }
    // Seats a new pilot of the given Lua type, which has nothing to do with flying. The test keeps
    // no pointer to it, so call SetPilot directly where the pilot itself is checked later.
    static void Fly(Pawn* unit, const std::string& pilotId) { unit->SetPilot(std::make_shared<Pilot>(g_ActiveLua, pilotId)); }
};

// Runs the cases on one board. Each builds a unit, lets setUp change it and compares the complete
// list, so an extra entry, a missing one or a different order fails the case.
TEST_F(PawnStatsTest, StatusListPerUnitState)
{
    struct Case {
        const char* name;
        const char* type;
        int team;
        std::function<void(Pawn*, Board&)> setUp;
        Statuses expected;  // the whole list, in order
    };
    const Case cases[] = {
        {"a plain enemy", "Test_Bug", TEAM_ENEMY, [](Pawn*, Board&) {}, {}},
        {"a heavy mech", "Test_Heavy", TEAM_PLAYER, [](Pawn*, Board&) {}, {"massive"}},
        {"a flying mech", "Test_Flyer", TEAM_PLAYER, [](Pawn*, Board&) {}, {"flying"}},
        {"frozen, burning, corroded and shielded", "Test_Bug", TEAM_ENEMY,
         [](Pawn* u, Board&) {
             u->state.bFrozen = true;
             u->state.bOnFire = true;
             u->state.bAcid = true;
             u->state.bForceField = true;
         },
         {"frozen", "fire", "acid", "shield"}},
        {"proud pilot at full health, boost flag set", "Test_Heavy", TEAM_PLAYER,
         [](Pawn* u, Board&) {
             Fly(u, "Pilot_Proud");
             u->state.bBoosted = true;
         },
         {"boosted_ari", "massive"}},
        {"proud pilot damaged, boost flag set", "Test_Heavy", TEAM_PLAYER,
         [](Pawn* u, Board&) {
             Fly(u, "Pilot_Proud");
             u->state.bBoosted = true;
             // At 1 of 3 health the pilot and flag of the case before give plain boosted in place
             // of boosted_ari, and movedown joins the list ahead of the unit's own massive.
             u->SetHealth(1);
         },
         {"boosted", "movedown", "massive"}},
        {"plating beside an armour psion", "Test_Plated", TEAM_ENEMY,
         [](Pawn* u, Board&) { u->iMutation = LEADER_ARMOR; }, {"armor"}},
        {"corroded plating of its own", "Test_Plated", TEAM_ENEMY, [](Pawn* u, Board&) { u->state.bAcid = true; },
         {"armor_degraded", "acid"}},
        {"psion plating eaten by acid", "Test_Bug", TEAM_ENEMY,
         [](Pawn* u, Board&) {
             // Test_Bug has no plating of its own, so the armour here comes from the psion's
             // effect alone. Acid turns it into armor_degraded just as it does for Test_Plated,
             // and the acid entry still follows.
             u->iMutation = LEADER_ARMOR;
             u->state.bAcid = true;
         },
         {"armor_degraded", "acid"}},
        {"infected without another buff", "Test_Bug", TEAM_ENEMY, [](Pawn* u, Board&) { u->state.bInfected = true; },
         {"infected"}},
        {"in water with acid", "Test_Bug", TEAM_ENEMY,
         [](Pawn* u, Board& b) {
             // The tile is looked up from the unit, so the case keeps working if the table is
             // reordered. Acid on the unit turns water into acid_water, and acid is listed too.
             b.GetSpace(u->GetSpace().x, u->GetSpace().y).SetTerrain(TERRAIN_WATER);
             u->state.bAcid = true;
         },
         {"acid_water", "acid"}},
        {"in water", "Test_Bug", TEAM_ENEMY,
         [](Pawn* u, Board& b) { b.GetSpace(u->GetSpace().x, u->GetSpace().y).SetTerrain(TERRAIN_WATER); },
         {"water"}},
        {"an unpushable volatile leader", "Test_Bomb", TEAM_ENEMY, [](Pawn*, Board&) {}, {"explode", "guard", "boss"}},
        {"a temporary self-healing burrower that sees through smoke", "Test_Grub", TEAM_ENEMY,
         [](Pawn* u, Board&) {
             // Four entries come from the type's own properties. The two set here are listed
             // between tempunit and burrow, with injured before poweroff although they are set the
             // other way round.
             u->SetPowered(false);
             u->state.bInjured = true;
         },
         {"tempunit", "injured", "poweroff", "burrow", "shield_heal", "smoke_immune"}},
        {"a tough pilot is not listed as fire immune", "Test_Heavy", TEAM_PLAYER,
         [](Pawn* u, Board&) { Fly(u, "Pilot_Thick"); }, {"Pilot_Thick", "massive"}},
        {"a held unit", "Test_Bug", TEAM_ENEMY, [](Pawn* u, Board&) { u->bGrappled = true; }, {"grapple"}},
        {"a pilot's shield", "Test_Heavy", TEAM_PLAYER,
         [](Pawn* u, Board&) {
             Fly(u, "Pilot_Ismer");
             // The flag that gives shield in the frozen case gives ismer_shield under this pilot,
             // and the entry stands after massive.
             u->state.bForceField = true;
         },
         {"massive", "ismer_shield"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here removes the units of earlier cases, so each case gets its own tile, filled
        // eight to a row: n = 10, the acid water case, lands on (2, 1).
        Pawn* unit = Sample(c.team, Point(n % 8, n / 8), c.type);
        ++n;
        c.setUp(unit, f->board);
        EXPECT_EQ(unit->GetStatusList(), c.expected);
    }
}

TEST_F(PawnStatsTest, StatusListSettingsAndSquadPassives)
{
    Pawn* leader = Sample(TEAM_ENEMY, Point(2, 2), "Test_Bomb");
    SetSetting("colorblind", 1);
    Pawn* plain = Sample(TEAM_ENEMY, Point(3, 3), "Test_Bug");
    EXPECT_EQ(plain->GetStatusList(), Statuses({"purple"})) << "tier 1 shows in colour-blind mode";
    EXPECT_FALSE(Has(leader->GetStatusList(), "purple"));
    SetSetting("colorblind", 0);

    // Smoke: "smoke", or "electric_smoke" with the squad's passive; a unit that ignores smoke
    // shows neither.
    f->board.GetSpace(3, 3).SetSmoke(true, false);
    EXPECT_TRUE(Has(plain->GetStatusList(), "smoke"));
    // The smoke is already on the tile when the passive is switched on. The same unit's next list
    // must change, so the list has to follow the current passives and not the moment the smoke was
    // placed.
    SetPassiveSkill("Electric_Smoke", true);
    Statuses charged = plain->GetStatusList();
    EXPECT_TRUE(Has(charged, "electric_smoke"));
    EXPECT_FALSE(Has(charged, "smoke"));

    // A mech's turn shield from the squad, once its turn started.
    Pawn* mech = Sample(TEAM_PLAYER, Point(5, 5), "Test_Heavy");
    mech->SetMech();
    SetPassiveSkill("Passive_PlayerTurnShield", true);
    // The passive alone shows nothing; turnshield appears once turnStarted is set. The enemy is
    // asked last, with the passive still on, and must not pick it up.
    EXPECT_FALSE(Has(mech->GetStatusList(), "turnshield"));
    mech->turnStarted = true;
    EXPECT_TRUE(Has(mech->GetStatusList(), "turnshield"));
    EXPECT_EQ(Count(plain->GetStatusList(), "turnshield"), 0);
}

TEST_F(PawnStatsTest, HealthAndMoveTooltipsListTheirSources)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 2), "Test_Heavy");
    mech->SetMech();
    EXPECT_EQ(mech->BuildHealthTooltip(), "Base health: 3");
    EXPECT_EQ(mech->BuildMoveTooltip(), "Base move: 3");
    EXPECT_EQ(mech->GetClassName(), "Prime class");

    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    pilot->SetSkill(0, "Health");
    pilot->SetSkill(1, "Move");
    // GetXpMax is read anew for the second call, since the pilot has moved on by then. Both skills
    // must be earned for the tooltips below to show +2 health and +1 move.
    pilot->AddXp(pilot->GetXpMax());
    pilot->AddXp(pilot->GetXpMax());
    ASSERT_EQ(pilot->GetLevel(), 2);
    mech->SetPilot(pilot);
    // The power is set after the pilot is seated, because a new pilot refits the unit's power and
    // would drop slots no core has paid for. The list is a copy, so it has to be handed back
    // through the setters.
    PowerSlotList on = mech->GetHealthPower();
    on.slots[0] = POWER_NORMAL;
    mech->SetHealthPower(on);
    mech->SetMovePower(on);
    SetPassiveSkill("Allies_Health", true);
    SetPassiveSkill("Bonus_Health", true);
    // Together with Bonus_Health this gives one line of +2, not +1 and +2. The listed health adds
    // up to 3 + 2 + 1 + 2 + 2 = 10 and the move to 3 + 1 + 1 = 5.
    SetPassiveSkill("Bonus_Health_A", true);
    EXPECT_EQ(mech->BuildHealthTooltip(),
              "Base health: 3 \nPilots: +2 \nSquad bonus: +1 \nFrame upgrade: +2 \nLinked armour: +2");
    EXPECT_EQ(mech->BuildMoveTooltip(), "Base move: 3 \nPilots: +1 \nDrive upgrade: +1");

    // The pilot's shield ends the health tooltip after a plain line feed.
    ClearPassiveSkills();
    Pawn* shielded = Sample(TEAM_PLAYER, Point(4, 4), "Test_Flyer");
    Fly(shielded, "Pilot_Ismer");
    EXPECT_EQ(shielded->BuildHealthTooltip(),
              "Base health: 2\nShielded by its pilot at the start of each turn.");
}

// The recording is cleared before each drawing, so a search finds the calls of that drawing alone.
// Pointers found in it are not used past the next Clear.
TEST_F(PawnStatsTest, StatIconsShowTheirNumbers)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 2), "Test_Flyer");
    rec.Clear();
    mech->DrawStatIcon(1, true, 100, 200);
    std::vector<const DrawCall*> icons = rec.FindAll("combat/icons/icon_move.png");
    ASSERT_EQ(icons.size(), 2u) << "the highlight, then the white icon";
    EXPECT_GT(icons[0]->colour.g, 0.9f);
    EXPECT_LT(icons[0]->colour.b, 0.3f) << "highlighted: yellow";
    const DrawCall* number = rec.FindText(std::to_string(mech->GetBaseMove()));
    ASSERT_NE(number, nullptr);
    EXPECT_GT(number->x, icons[1]->ex) << "the number stands right of the arrow";
    EXPECT_EQ(number->y, 198.0f);

    rec.Clear();
    mech->DrawStatIcon(0, false, 100, 200);
    const DrawCall* health = rec.FindText(std::to_string(mech->GetMaxHealth()));
    ASSERT_NE(health, nullptr);
    // Offsets from the given position: 100 + 18 across and 200 - 2 up, the same height as the move
    // number.
    EXPECT_EQ(health->x, 118.0f);
    EXPECT_EQ(health->y, 198.0f);

    // The health bar's frame takes the highlight colour: yellow while hovered, blue otherwise.
    for (bool hovered : {true, false}) {
        rec.Clear();
        mech->DrawStatIcon(0, hovered, 100, 200);
        // The frame is found by its colour: a call counts as yellow with red and green above 0.9
        // and blue below 0.3. At least one must be there when hovered, and none when not.
        bool yellow = false;
        for (const DrawCall& call : rec.calls)
            yellow = yellow || (call.colour.g > 0.9f && call.colour.r > 0.9f && call.colour.b < 0.3f);
        EXPECT_EQ(yellow, hovered) << (hovered ? "hovered" : "not hovered");
    }

    rec.Clear();
    mech->DrawStatIcon(2, false, 100, 200);
    EXPECT_EQ(rec.Size(), 0u) << "no such stat";

    Pawn* train = Sample(TEAM_PLAYER, Point(4, 4), "Train_Pawn");
    rec.Clear();
    // Train_Pawn has a MoveSpeed of 5. Looking for both numbers shows that the fixed 2 replaces it
    // and is not drawn beside it.
    train->DrawStatIcon(1, false, 0, 0);
    EXPECT_NE(rec.FindText("2"), nullptr) << "a train always shows a move of 2";
    EXPECT_EQ(rec.FindText("5"), nullptr);
}

// A mech shows infection and the time bonus as its buff, while the plain enemy shows neither. A
// psion whose iLeader equals its iMutation is under its own effect and gets no icon.
TEST_F(PawnStatsTest, BuffIconOfNonMechsComesOnlyFromAnotherPsion)
{
    struct Case {
        const char* name;
        bool mech;
        int leader;
        int mutation;
        std::function<void(Pawn*)> setUp;
        const char* expected;
    };
    const Case cases[] = {
        {"plain enemy, infected", false, LEADER_NONE, LEADER_NONE, [](Pawn* u) { u->state.bInfected = true; }, ""},
        {"plain enemy, time bonus", false, LEADER_NONE, LEADER_NONE, [](Pawn* u) { u->timebonus = true; }, ""},
        {"psion of its own effect", false, LEADER_REGEN, LEADER_REGEN, [](Pawn*) {}, ""},
        {"mech, infected", true, LEADER_NONE, LEADER_NONE, [](Pawn* u) { u->state.bInfected = true; }, "infected"},
        {"mech, time bonus", true, LEADER_NONE, LEADER_NONE, [](Pawn* u) { u->timebonus = true; }, "timebonus"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pawn* unit = Sample(c.mech ? TEAM_PLAYER : TEAM_ENEMY, Point(n, 0), c.mech ? "Test_Heavy" : "Test_Bug");
        ++n;
        if (c.mech)
            unit->SetMech();
        unit->iLeader = c.leader;
        unit->iMutation = c.mutation;
        c.setUp(unit);
        EXPECT_EQ(unit->GetBuffIcon(), c.expected);
    }
}

TEST_F(PawnStatsTest, ThePilotsFaceFollowsTheUnitsHealth)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 2), "Test_Heavy");
    mech->SetMech();
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    mech->SetPilot(pilot);
    // Brings the unit down to exactly 1, whatever its health is: from 3 this is a change of -2.
    mech->ModifyHealth(-(mech->GetHealth() - 1), false, 0);
    EXPECT_EQ(pilot->GetPortraitMode(), PORTRAIT_CRITICAL);
    // The worse faces are checked straight after the hit, without an Update; the way back to
    // normal is checked after one.
    mech->ModifyHealth(-1, false, 0);
    EXPECT_EQ(pilot->GetPortraitMode(), PORTRAIT_DESTROYED);
    mech->ModifyHealth(3, false, 0);
    mech->Update();
    EXPECT_EQ(pilot->GetPortraitMode(), PORTRAIT_NORMAL) << "the frame update brings it back";
    mech->ModifyHealth(-(mech->GetHealth() - 1), false, 0);
    // The unit is at 1 health again, so Reset has to clear the critical face without the help of a
    // frame update.
    mech->Reset();
    EXPECT_EQ(pilot->GetPortraitMode(), PORTRAIT_NORMAL) << "a mech's mission reset";
}

}  // namespace
