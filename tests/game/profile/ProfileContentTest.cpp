// What a profile file names is checked against what the game can show and build: a name is cut to
// the longest one a player could type, and a pilot type the content lacks is dropped (logged)
// instead of stopping the start-up in the pilot's script calls.
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaTable.h"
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
        Profile profile;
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

}  // namespace
