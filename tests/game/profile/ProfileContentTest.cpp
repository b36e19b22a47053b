// What a profile file names is checked against what the game can show and build: a name is cut to
// the longest one a player could type, and a pilot type the content lacks is dropped (logged)
// instead of stopping the start-up in the pilot's script calls.
#include <string>
#include <vector>

#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaTable.h"
#include "game/profile/StatTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/UnitTestSupport.h"

namespace {

class ProfileContentTest : public unit_test::UnitFixture {
protected:
    ProfileContentTest() : UnitFixture(unit_test::Content::Test) {}

    // Reads the table that the script text assigned to T into a fresh record; returns the log.
    std::string ReadProfile(Profile& profile, const std::string& code)
    {
        Run(code);
        LuaTable table;
        table.Assign(GetGlobalLuaEnv().GetGlobal("T"));
        profile.id = "Kit";
        return Logged([&] { profile.ReadTable(table); });
    }
};

TEST_F(ProfileContentTest, LongNamesAreCutAndUnknownPilotsDropped)
{
    struct Case {
        const char* what;
        const char* code;
        std::string name;
        const char* pilot;  // the pilot type kept, or nullptr
        const char* logged;
    };
    const std::string accented = "\xC3\xA9";  // one character, two bytes
    const Case cases[] = {
        {"a name at the limit", "T = { visible_name = string.rep('n', 64) }", std::string(64, 'n'), nullptr, ""},
        {"a huge name", "T = { visible_name = string.rep('n', 63) .. string.rep('\\195\\169', 1000000) }",
         std::string(63, 'n') + accented, nullptr,
         "Error: profile \"Kit\" has a name of 2000063 bytes; it is cut to 64 characters\n"},
        {"a known pilot", "T = { visible_name = 'a', pilot = { id = 'Pilot_Welder' } }", "a", "Pilot_Welder", ""},
        {"a pilot the content lacks", "T = { visible_name = 'b', pilot = { id = 'Pilot_Nobody' } }", "b", nullptr,
         "Error: profile \"Kit\" names the pilot \"Pilot_Nobody\", which the content lacks; the pilot is dropped\n"},
    };
    for (const Case& c : cases) {
        ClearLastLuaError();
        Profile profile{g_ActiveLua};
        std::string log = ReadProfile(profile, c.code);
        EXPECT_EQ(profile.visible_name, c.name) << c.what;
        if (c.pilot) {
            ASSERT_TRUE(profile.pilot) << c.what;
            EXPECT_EQ(profile.pilot->GetId(), c.pilot) << c.what;
        } else {
            EXPECT_FALSE(profile.pilot) << c.what;
        }
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << "\n" << log;
        }
        // A dropped pilot makes no script call: no error is left for the screen. (Building a known
        // one may meet the test content's missing interface functions, which is not the point.)
        if (!c.pilot) {
            EXPECT_EQ(GetLastLuaError(), "") << c.what << ": no script error is left for the screen";
        }
    }
}

// The pilot choice an ended run left open, as the file holds it: damaged entries are dropped (a
// result other than won or lost, a pilot the content lacks, no pilot at all), the rest kept in order,
// and a list longer than any run is cut.
TEST_F(ProfileContentTest, AWaitingPilotChoiceKeepsOnlyWhatCanBeAsked)
{
    struct Case {
        const char* what;
        const char* code;
        int result;
        std::vector<std::string> pilots;
        const char* logged;
    };
    const Case cases[] = {
        {"two pilots of a lost run",
         "T = { pending_choice = { result = 2, pilot0 = { id = 'Pilot_Welder' }, pilot1 = { id = 'Pilot_Soldier' } } }", 2,
         {"Pilot_Welder", "Pilot_Soldier"}, ""},
        {"an unknown result", "T = { pending_choice = { result = 7, pilot0 = { id = 'Pilot_Welder' } } }", 0, {},
         "Error: profile \"Kit\" holds a pilot choice of an unknown result 7; it is dropped\n"},
        {"a pilot the content lacks",
         "T = { pending_choice = { result = 1, pilot0 = { id = 'Pilot_Nobody' }, pilot1 = { id = 'Pilot_Welder' } } }", 1,
         {"Pilot_Welder"}, "names the pilot \"Pilot_Nobody\", which the content lacks"},
        {"only pilots the content lacks", "T = { pending_choice = { result = 2, pilot0 = { id = 'Pilot_Nobody' } } }", 0,
         {}, "which the content lacks"},
        {"no pilots", "T = { pending_choice = { result = 2 } }", 0, {}, ""},
        {"not a table", "T = { pending_choice = 'soon' }", 0, {}, ""},
        {"a huge list",
         "T = { pending_choice = { result = 2 } }\n"
         "for i = 0, 9999 do T.pending_choice['pilot' .. i] = { id = 'Pilot_Welder' } end",
         2, std::vector<std::string>(32, "Pilot_Welder"), ""},
    };
    for (const Case& c : cases) {
        ClearLastLuaError();
        Profile profile{g_ActiveLua};
        const std::string log = ReadProfile(profile, c.code);
        EXPECT_EQ(profile.pending_end, c.result) << c.what;
        std::vector<std::string> ids;
        for (const auto& pilot : profile.pending_pilots)
            ids.push_back(pilot->GetId());
        EXPECT_EQ(ids, c.pilots) << c.what;
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << "\n" << log;
        }
    }
}

TEST_F(ProfileContentTest, ARunRecordsPilotTheContentLacksGivesWayToTheArtificialPilot)
{
    // The statistics read a run's pilots in the environment their tracker was made with.
    struct Case {
        const char* what;
        const char* id;
        const char* kept;
        bool logged;
    };
    const Case cases[] = {
        {"a known pilot", "Pilot_Welder", "Pilot_Welder", false},
        {"a pilot the content lacks", "Pilot_Nobody", "Pilot_Artificial", true},
    };
    for (const Case& c : cases) {
        Run(std::string("T = { stat_tracker = { current = { pilot0 = { id = '") + c.id + "' } } } }");
        LuaTable table;
        table.Assign(GetGlobalLuaEnv().GetGlobal("T"));
        StatTracker stats{g_ActiveLua};
        const std::string log = Logged([&] { stats.Load(table); });
        ASSERT_FALSE(stats.current.squad.pilots.empty()) << c.what;
        EXPECT_EQ(stats.current.squad.pilots[0]->GetId(), c.kept) << c.what;
        const bool logged = log.find("the run's record names the pilot \"Pilot_Nobody\", which the content lacks") !=
                            std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.what << "\n" << log;
    }
}

}  // namespace
