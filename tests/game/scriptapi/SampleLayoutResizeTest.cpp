// The sample content's layout across window size changes: a resize runs the image script again,
// and the places that the later content files add (battle interface, campaign map, rewards,
// hangar, menus, windows) must come back computed for the new screen, not as the empty answers
// of a lookup that no longer knows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/CApp.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/ScriptNamedValues.h"
#include "engine/ui/TextData.h"
#include "game/campaign/GameEvents.h"
#include "game/scriptapi/ActiveLua.h"

namespace {

enum class Kind { Place, Box, Text };

struct LayoutCase {
    const char* file;  // the content file that adds the place
    Kind kind;
    const char* name;
    const char* at1280;  // the answer on a 1280 x 720 screen: "x,y", "x,y,w,h" or "text id@x,y"
    const char* at1024;  // and on 1024 x 720
};

std::string Ask(const LayoutCase& c)
{
    char buf[128];
    switch (c.kind) {
    case Kind::Place: {
        const Point p = LuaGetImageLoc(c.name);
        std::snprintf(buf, sizeof buf, "%d,%d", p.x, p.y);
        break;
    }
    case Kind::Box: {
        const Rect2D r = CallLuaFunction<Rect2D>("GetBox", std::string(c.name));
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.x, r.y, r.w, r.h);
        break;
    }
    case Kind::Text: {
        TextData t;
        t.Load(c.name);
        std::snprintf(buf, sizeof buf, "%s@%d,%d", t.text.c_str(), t.pos.x, t.pos.y);
        break;
    }
    }
    return buf;
}

class SampleLayoutResizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        ResetGameEvents();
        testing::internal::CaptureStdout();
        failed = g_ActiveLua.Init();
        std::fflush(stdout);
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        g_ActiveLua.Close();
        ForgetScriptNamedValues();
        g_WindowWidth = 1280;
        g_WindowHeight = 720;
        g_WindowAspect = 1280.0f / 720.0f;
        ComputeRenderSize(false);
        ResetGameEvents();
        ResetSettings();
    }

    bool failed = true;
};

}  // namespace

TEST_F(SampleLayoutResizeTest, LaterContentKeepsItsPlacesAcrossResizes)
{
    ASSERT_FALSE(failed) << GetLastLuaError();
    // Each value as the content computes it on a 1280 x 720 screen and on 1024 x 720, the smallest
    // ordinary window (a 1000 x 600 request is raised to it).
    const std::vector<LayoutCase> cases = {
        {"hud", Kind::Place, "mech_box", "20,484", "20,484"},
        {"hud", Kind::Place, "environment_info", "940,70", "812,70"},
        {"hud", Kind::Box, "deploy_box", "380,20,520,90", "252,20,520,90"},
        {"map", Kind::Place, "mission_info_location", "200,110", "72,110"},
        {"map", Kind::Box, "select_mission_holder", "960,505,300,150", "704,505,300,150"},
        {"map", Kind::Text, "map_offensive_title", "Incident_Warning_Title@0,14", "Incident_Warning_Title@0,14"},
        {"rewards", Kind::Place, "pod_reward", "421,245", "293,245"},
        {"rewards", Kind::Text, "victory_title", "Victory_Title@400,99", "Victory_Title@272,99"},
        {"upgrade", Kind::Box, "upgrade_armory", "1128,80,146,420", "872,80,146,420"},
        {"hangar", Kind::Box, "hangar_select", "130,110,1020,560", "2,110,1020,560"},
        {"hangar", Kind::Place, "pilot_news_port", "410,260", "282,260"},
        {"menus", Kind::Box, "escape_options_box", "330,95,620,540", "202,95,620,540"},
        {"menus", Kind::Place, "escape_musicbar", "940,500", "812,500"},
        {"widgets", Kind::Box, "profile_window", "390,110,500,440", "262,110,500,440"},
        {"widgets", Kind::Box, "hangar_ach_display", "130,70,1020,590", "2,70,1020,590"},
        {"widgets", Kind::Place, "upgrade_tab1", "20,340", "20,340"},
    };
    auto expectAll = [&](bool narrow, const char* when) {
        for (const LayoutCase& c : cases)
            EXPECT_EQ(Ask(c), narrow ? c.at1024 : c.at1280) << c.file << " " << c.name << " " << when;
    };
    expectAll(false, "at start");
    ASSERT_EQ(GetLastLuaError(), "");

    CApp app;
    testing::internal::CaptureStdout();
    app.OnWindowResize(1000, 600);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ScreenSizeX(), 1024);
    ASSERT_EQ(ScreenSizeY(), 720);
    expectAll(true, "after the resize to 1000 x 600");

    testing::internal::CaptureStdout();
    app.OnWindowResize(1280, 720);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    expectAll(false, "back at 1280 x 720");
    EXPECT_EQ(GetLastLuaError(), "");
}
