/*
 * Checks the counters that game code raises during a frame and the choice of voice line built on
 * them. A raised event goes two ways: into a pending count, which readers see after
 * UpdateGameEvents publishes it, and straight into the current action context, which keeps a count
 * and the last value per event. Named counters are a third store that frame updates leave alone.
 * TriggerActionVoice reads the context, so a test sets the context first, raises events next and
 * asks for the line last. All of this is global state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/units/Pawn.h"
#include "support/LogCapture.h"

namespace {

// Resets on both sides of a test, so neither leftovers from an earlier test nor a failed assertion
// here can change the counts or voice lines seen by the next one.
class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        ClearTriggeredVoiceEvents();
        // The tileset takes part in choosing the voice line, and the table test below switches it,
        // so it needs a known value here and again in TearDown.
        SetCurrentTileset("tiles_grass");
    }
    void TearDown() override
    {
        ResetGameEvents();
        ClearTriggeredVoiceEvents();
        SetCurrentTileset("tiles_grass");
    }
};

// Builds a unit that stands on no board; the caller owns it and must keep it alive while raw
// pointers to it are in use. The id is set by hand because the tests compare it with the speaker
// of a voice line.
std::unique_ptr<Pawn> MakePawn(int id, int team, bool mech, bool bot = false)
{
    auto p = std::make_unique<Pawn>(g_ActiveLua, team, mech ? "PunchMech" : "Hornet1");
    p->id = id;
    if (mech)
        p->SetMech();
    p->iFaction = bot ? 1 : 0;
    return p;
}

}  // namespace

TEST_F(GameEventsTest, ReadersSeeThePreviousFrameOnly)
{
    AddGameEvent(EVENT_SAVE);
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 0) << "seen in the frame it was raised";
    AddGameEvent(EVENT_SAVE);
    AddGameEvent(EVENT_SAVE);
    UpdateGameEvents();
    // One event from before the early read and two after it make 3: reading a count neither
    // publishes nor consumes what is pending.
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 3);
    EXPECT_TRUE(GameEventFired(EVENT_SAVE));
    EXPECT_FALSE(GameEventFired(EVENT_UNDO_POINT));
    AddGameEvent(EVENT_UNDO_POINT);
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 3) << "the published counts stay for the whole frame";
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 0);
    EXPECT_EQ(GetGameEventCount(EVENT_UNDO_POINT), 1);
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_UNDO_POINT), 0);
}

TEST_F(GameEventsTest, IdsOutsideTheTableAreLoggedAndIgnored)
{
    // The valid ids run from 0 to 79, so -1 and 80 are the nearest misses on either side.
    for (int id : {-1, 80, 1000}) {
        EXPECT_EQ(test_support::Captured([&] { AddGameEvent(id, 5); }), "Error: Tried to add invalid event id\n") << id;
        // Starts at -1 so that the 0 checked below must have come from the call.
        int count = -1;
        EXPECT_EQ(test_support::Captured([&] { count = GetGameEventCount(id); }), "Error: Tried to retrieve invalid event id\n")
            << id;
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(GetActionContext().Occurred(id));
    }
    // Publishes whatever is pending, to show that the rejected ids did not spill into a valid
    // counter.
    UpdateGameEvents();
    for (int id = 0; id < GAME_EVENT_COUNT; ++id)
        EXPECT_EQ(GetGameEventCount(id), 0) << id;
    // Both ends of the valid range are accepted without a log line.
    EXPECT_EQ(test_support::Captured([] { AddGameEvent(79); AddGameEvent(0); }), "");
}

TEST_F(GameEventsTest, BlockingSilencesCountersContextAndNamedCounters)
{
    AddNamedEvent(2, "bldg_damage");
    // The flag is a global, so it is put back before anything is checked. The 2 counted before the
    // block must survive it, while the 5 added during it is dropped, not held back for later.
    g_bBlockGameEvents = true;
    AddGameEvent(EVENT_BUILDING_DAMAGED);
    AddNamedEvent(5, "bldg_damage");
    g_bBlockGameEvents = false;
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_BUILDING_DAMAGED), 0);
    EXPECT_FALSE(GetActionContext().Occurred(EVENT_BUILDING_DAMAGED));
    EXPECT_EQ(GetNamedEventCount("bldg_damage"), 2);
}

TEST_F(GameEventsTest, NamedCountersLastUntilCleared)
{
    EXPECT_EQ(GetNamedEventCount("kill_Hornet1"), 0);
    AddNamedEvent(1, "kill_Hornet1");
    AddNamedEvent(2, "kill_Hornet1");
    // Two updates would empty an ordinary event counter; the named one still holds 1 + 2 = 3.
    UpdateGameEvents();
    UpdateGameEvents();
    EXPECT_EQ(GetNamedEventCount("kill_Hornet1"), 3);
    ClearNamedEvents();
    EXPECT_EQ(GetNamedEventCount("kill_Hornet1"), 0);
}

TEST_F(GameEventsTest, ContextCollectsCountsAndLastValues)
{
    ActionContext fresh(3, "Prime_Punch", 4, 5, "PunchMech", 1);
    EXPECT_EQ(fresh.target, Point(4, 5));
    EXPECT_TRUE(fresh.focus.IsNone());
    EXPECT_EQ(fresh.turn, 0);
    EXPECT_FALSE(fresh.damagedBuilding);
    SetActionContext(fresh);
    AddGameEvent(EVENT_MECH_DAMAGED, 1);
    // The second argument is a value carried by the event, not an amount. Two calls with 1 and 2
    // therefore give a count of 2 and a last value of 2, where a sum would give 3.
    AddGameEvent(EVENT_MECH_DAMAGED, 2);
    ActionContext c = GetActionContext();
    EXPECT_EQ(c.GetCount(EVENT_MECH_DAMAGED), 2);
    EXPECT_EQ(c.GetValue(EVENT_MECH_DAMAGED), 2);
    EXPECT_EQ(c.GetValue(EVENT_PILOT_DIED), GAME_EVENT_NO_VALUE);

    // The same unit using the same action for the same side keeps collecting.
    SetActionContext(ActionContext(3, "Prime_Punch", 1, 1, "PunchMech", 1));
    AddGameEvent(EVENT_MECH_DAMAGED, 1);
    EXPECT_EQ(GetActionContext().GetCount(EVENT_MECH_DAMAGED), 3);
    // The matching context is discarded whole, its target (1, 1) included; the first target stays.
    EXPECT_EQ(GetActionContext().target, Point(4, 5));

    // A context without a unit does not replace a unit's action.
    SetActionContext(ActionContext(-1, "Env", 0, 0, "", 6));
    EXPECT_EQ(GetActionContext().pawnId, 3);

    // Another action, team or unit starts afresh.
    const ActionContext others[] = {
        ActionContext(3, "Prime_Shift", 1, 1, "PunchMech", 1),
        ActionContext(3, "Prime_Shift", 1, 1, "PunchMech", 6),
        ActionContext(4, "Prime_Shift", 1, 1, "PunchMech", 6),
    };
    // Each entry changes one more of the compared fields: the action, then the team, then the
    // unit. Raising an event before each switch makes the old count nonzero, so a 0 afterwards
    // proves a fresh start.
    for (const ActionContext& other : others) {
        AddGameEvent(EVENT_MECH_DAMAGED, 1);
        SetActionContext(other);
        EXPECT_EQ(GetActionContext().GetCount(EVENT_MECH_DAMAGED), 0) << other.action << other.team << other.pawnId;
        EXPECT_EQ(GetActionContext().team, other.team);
    }

    ResetActionContext();
    AddGameEvent(EVENT_MECH_DAMAGED, 1);
    c = GetActionContext();
    EXPECT_EQ(c.pawnId, -1);
    EXPECT_EQ(c.team, -1);
    EXPECT_EQ(c.action, "");
    EXPECT_EQ(c.target, Point(-1, -1));
    // The last switch left this count at 0, so the 1 comes from the event raised after the reset:
    // a context with no unit still collects.
    EXPECT_EQ(c.GetCount(EVENT_MECH_DAMAGED), 1) << "the counts stay until the next context";
    // Now a context without a unit may take over.
    SetActionContext(ActionContext(-1, "Env", 0, 0, "", 6));
    EXPECT_EQ(GetActionContext().action, "Env");
}

TEST_F(GameEventsTest, VoiceLineForWhatTheActionCollected)
{
    const auto mech = MakePawn(1, 1, true);
    const auto enemy = MakePawn(7, 6, false);
    const auto bot = MakePawn(8, 6, false, true);
    struct Raise {
        int id;
        int value;
    };
    struct Case {
        const char* name;
        const Pawn* actor;
        // An initializer_list only refers to its elements. They live as long as the table because
        // it is brace-initialised in place; assigning a new list to this member later would leave
        // it dangling.
        std::initializer_list<Raise> raised;
        const char* action;
        const char* tileset;
        int turn;
        const char* voice;  // "" for none
        int speaker;
    };
    // The speaker is the actor's id (1 for the mech, 7 for the truck), the value an event carried
    // (3 for the pilot lines), a fixed id (2000 for the bomb) or -1 for nobody. Kill counts match
    // exactly: one and two have lines of their own, three has none. Rows raising several events
    // pin down which one wins, so reordering the checks in the voice choice shows up here.
    const Case cases[] = {
        {"two kills by a mech", mech.get(), {{21, 0}, {21, 0}}, "Prime_Punch", "tiles_grass", 1, "DoubleVekKill", 1},
        {"two kills by an enemy", enemy.get(), {{21, 0}, {21, 0}}, "Hornet_Atk", "tiles_grass", 1, "DoubleVekKill_Enemy", -1},
        {"one kill", mech.get(), {{21, 0}}, "Prime_Punch", "tiles_grass", 1, "VekKilled", 1},
        {"three kills say nothing", mech.get(), {{21, 0}, {21, 0}, {21, 0}}, "Prime_Punch", "tiles_grass", 1, "", 0},
        {"a drowning beats the kill count", mech.get(), {{21, 0}, {40, 0}}, "Prime_Punch", "tiles_grass", 1, "Vek_Drown", -1},
        {"lightning with a kill", mech.get(), {{21, 0}, {53, 0}}, "Prime_Punch", "tiles_grass", 1, "VekKilled", -1},
        {"a bot's action is never commented", bot.get(), {{21, 0}, {7, 0}}, "Bot_Atk", "tiles_grass", 1, "", 0},
        {"an enemy is never the speaker", enemy.get(), {{37, 0}}, "Hornet_Atk", "tiles_grass", 1, "PodDestroyed", -1},
        {"building hit by a mech", mech.get(), {{7, 0}}, "Prime_Punch", "tiles_grass", 1, "BldgDamaged", 1},
        {"building hit by an enemy", enemy.get(), {{7, 0}}, "Hornet_Atk", "tiles_grass", 1, "BldgDamaged_Enemy", -1},
        {"power critical first", mech.get(), {{7, 0}, {34, 0}, {54, 0}}, "Prime_Punch", "tiles_grass", 1, "PowerCritical", -1},
        {"no building lines on the final island", mech.get(), {{7, 0}, {37, 0}}, "Prime_Punch", "tiles_volcano", 1,
         "PodDestroyed", 1},
        {"pilot death", enemy.get(), {{25, 3}, {30, 3}}, "Hornet_Atk", "tiles_grass", 1, "PilotDeath", 3},
        {"AI pilot death", enemy.get(), {{25, 3}}, "Hornet_Atk", "tiles_grass", 1, "PilotDeath_AI", 3},
        {"revived the same unit", mech.get(), {{25, 3}, {31, 3}}, "Prime_Punch", "tiles_grass", 1, "Death_Revived", 3},
        {"repair blocked by a kill heal", mech.get(), {{32, 2}, {33, 2}}, "Prime_Punch", "tiles_grass", 1, "", 0},
        {"bomb", mech.get(), {{68, 0}, {21, 0}}, "Prime_Punch", "tiles_volcano", 1, "MissionFinal_BombDestroyed", 2000},
        {"truck without shots", enemy.get(), {}, "VIP_Truck_Move", "tiles_grass", 1, "Mission_Civilians_OutOfGas", 7},
        {"snow storm freezing a mech", mech.get(), {{60, 0}, {57, 4}}, "Env", "tiles_grass", 1,
         "Mission_SnowStorm_FrozenMech", 4},
        {"snow storm late freezing an enemy", mech.get(), {{60, 0}, {59, 0}}, "Env", "tiles_grass", 4, "", 0},
        {"bot killed by an enemy", enemy.get(), {{20, 0}}, "Hornet_Atk", "tiles_grass", 1, "", 0},
        {"mountain by an enemy", enemy.get(), {{3, 0}}, "Hornet_Atk", "tiles_grass", 1, "MntDestroyed_Enemy", -1},
        {"conveyor", nullptr, {{52, 2}}, "Env", "tiles_grass", 1, "Mission_Belt_Mech", 2},
    };
    for (const Case& c : cases) {
        ResetGameEvents();
        ClearTriggeredVoiceEvents();
        SetCurrentTileset(c.tileset);
        // Without an actor the context still names a unit, 9 on team 6, while TriggerActionVoice
        // gets a null pointer. The conveyor row then takes its speaker, 2, from the event's value.
        int id = c.actor ? c.actor->GetId() : 9;
        ActionContext context(id, c.action, 2, 2, "Unit", c.actor ? c.actor->GetTeam() : 6);
        context.turn = c.turn;
        // Has to come before the events are raised, since a new context starts with zero counts
        // and would lose them. No UpdateGameEvents is needed, as the context collects at once.
        SetActionContext(context);
        for (const Raise& r : c.raised)
            AddGameEvent(r.id, r.value);
        TriggerActionVoice(g_ActiveLua, c.actor);
        const auto& voices = GetTriggeredVoiceEvents();
        if (std::string(c.voice).empty()) {
            EXPECT_TRUE(voices.empty()) << c.name << ": " << (voices.empty() ? "" : voices[0].id);
            continue;
        }
        // Stops the test here if there is no line, because the checks below index the first entry.
        ASSERT_EQ(voices.size(), 1u) << c.name;
        EXPECT_EQ(voices[0].id, c.voice) << c.name;
        EXPECT_EQ(voices[0].pawn1, c.speaker) << c.name;
        EXPECT_EQ(voices[0].pawn2, -1) << c.name;
        EXPECT_EQ(voices[0].extra, -1) << c.name;
    }
}

TEST_F(GameEventsTest, AVoiceLineIsChosenOncePerContext)
{
    auto mech = MakePawn(1, 1, true);
    SetActionContext(ActionContext(1, "Prime_Punch", 2, 2, "PunchMech", 1));
    AddGameEvent(EVENT_VEK_KILLED);
    TriggerActionVoice(g_ActiveLua, mech.get());
    // The first call used the context up and left its unit at -1, so this one finds no action to
    // comment on and the kill is not announced twice.
    TriggerActionVoice(g_ActiveLua, mech.get());
    ASSERT_EQ(GetTriggeredVoiceEvents().size(), 1u);
    EXPECT_EQ(GetActionContext().pawnId, -1);
}
