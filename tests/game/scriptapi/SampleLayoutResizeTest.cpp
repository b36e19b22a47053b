// The sample content's layout across window size changes: a resize runs the image script again,
// and the places that the later content files add (battle interface, campaign map, rewards,
// hangar, menus, windows) must come back computed for the new screen, not as the empty answers
// of a lookup that no longer knows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CApp.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptNamedValues.h"
#include "engine/ui/TextData.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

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
        test_support::LogCapture logged;
        failed = g_ActiveLua.Init();
        logged.Take();
    }
    void TearDown() override
    {
        ResetInputMode();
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
        {"hud", Kind::Place, "mech_box", "20,484", "20,500"},
        {"hud", Kind::Place, "environment_info", "940,70", "812,70"},
        {"hud", Kind::Box, "deploy_box", "380,20,520,90", "164,20,520,90"},
        {"map", Kind::Place, "mission_info_location", "155,110", "27,110"},
        {"map", Kind::Box, "select_mission_holder", "960,505,300,150", "704,505,300,150"},
        {"map", Kind::Text, "map_offensive_title", "Incident_Warning_Title@0,14", "Incident_Warning_Title@0,14"},
        {"rewards", Kind::Place, "pod_reward", "421,245", "320,245"},
        {"rewards", Kind::Text, "victory_title", "Victory_Title@400,99", "Victory_Title@271,99"},
        {"upgrade", Kind::Box, "upgrade_armory", "1128,80,146,420", "140,556,478,160"},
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
    test_support::LogCapture logged;
    app.OnWindowResize(1000, 600);
    logged.Take();
    ASSERT_EQ(ScreenSizeX(), 1024);
    ASSERT_EQ(ScreenSizeY(), 720);
    expectAll(true, "after the resize to 1000 x 600");

    logged.Take();
    app.OnWindowResize(1280, 720);
    logged.Take();
    expectAll(false, "back at 1280 x 720");
    EXPECT_EQ(GetLastLuaError(), "");
}

namespace {
Rect2D Box(const char* name) { return CallLuaFunction<Rect2D>("GetBox", std::string(name)); }
Point Place(const std::string& name) { return LuaGetImageLoc(name); }
bool Inside(const Rect2D& inner, const Rect2D& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
bool Overlap(const Rect2D& a, const Rect2D& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string Show(const Rect2D& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
}
}  // namespace

// The upgrade screen on every window size the player can pick: each slot, toggle and button of
// its panel stands inside the window box and apart from the others, and the storage panel, the
// test box and the mech tabs stand clear of the box and of each other; by touch and with the
// controller the frame, the test box and the storage (the controller's picker) keep on the screen
// and apart too.
TEST_F(SampleLayoutResizeTest, TheUpgradeScreenFitsEveryWindowSize)
{
    ASSERT_FALSE(failed) << GetLastLuaError();
    CApp app;
    const Point sizes[] = {{1024, 720}, {1152, 720}, {1269, 720}, {1280, 720}, {1366, 768}, {1920, 1080}};
    for (const Point& size : sizes) {
        test_support::LogCapture logged;
        app.OnWindowResize(size.x, size.y);
        logged.Take();
        ASSERT_EQ(ScreenSizeX(), size.x);
        const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);

        const Rect2D box = Box("upgrade_box");
        const Rect2D screen(0, 0, ScreenSizeX(), ScreenSizeY());
        ASSERT_GT(box.w, 0) << at;
        EXPECT_TRUE(Inside(box, screen)) << at << " box " << Show(box);

        // The panel's parts, sized as the screen sizes them: a weapon slot is the big card with its
        // two upgrade toggles under it; a pilot skill button is as wide as the widest language
        // makes it; the reactor's buttons as wide as their longest label allows.
        const Rect2D card = Box("upgrade_skill_big");
        const Rect2D toggle = Box("upgrade_upgrade_0");
        const Point firstUpgrade = Place("upgrade_upgrade_0");
        const Point secondUpgrade = Place("upgrade_upgrade_1");
        std::vector<std::pair<std::string, Rect2D>> parts;
        for (int i = 0; i < 2; ++i) {
            const Point p = Place("upgrade_skillbutton" + std::to_string(i));
            const std::string n = "weapon " + std::to_string(i);
            parts.push_back({n, Rect2D(p.x, p.y, card.w, card.h)});
            parts.push_back({n + " upgrade 1", Rect2D(p.x + firstUpgrade.x, p.y + firstUpgrade.y, toggle.w, toggle.h)});
            parts.push_back({n + " upgrade 2", Rect2D(p.x + secondUpgrade.x, p.y + secondUpgrade.y, toggle.w, toggle.h)});
        }
        const Point pilot = Place("upgrade_skillbutton2");
        parts.push_back({"pilot", Rect2D(pilot.x, pilot.y, 125, 125)});
        // The pilot's rename icon (28 square) stands 15 over the name's line, 5 to 78 right of the
        // name's centre: under the portrait, not on its frame.
        {
            TextData name;
            name.Load("upgrade_pilotName");
            parts.push_back({"pilot rename icon", Rect2D(name.pos.x + 5, name.pos.y - 15, 28, 28)});
        }
        for (const char* name : {"upgrade_health_loc", "upgrade_movement_loc"}) {
            const Point p = Place(name);
            parts.push_back({name, Rect2D(p.x, p.y, toggle.w, toggle.h)});
        }
        for (const char* name : {"upgrade_pilotskill1_3", "upgrade_pilotskill2_3", "upgrade_pilotskill3_3"}) {
            const Point p = Place(name);
            parts.push_back({name, Rect2D(p.x - 18, p.y, 122 + 36, 56)});
        }
        parts.push_back({"reactor", Box("reactor_box")});
        const Point reactorButton = Place("upgrade_button");
        const int widest = 108;
        parts.push_back({"install", Rect2D(reactorButton.x - (widest - 85) / 2, reactorButton.y, widest, 55)});
        parts.push_back({"take out", Rect2D(reactorButton.x - (widest - 85) / 2, reactorButton.y + 65, widest, 40)});
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(parts[i].second, box))
                << at << " " << parts[i].first << " " << Show(parts[i].second) << " runs out of the box " << Show(box);
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                    << at << " " << parts[i].first << " covers " << parts[j].first;
        }
        for (const char* name : {"upgrade_divider_1", "upgrade_divider_2", "upgrade_divider_3", "upgrade_divider_4",
                                 "upgrade_divider_weapons"})
            for (const Point& p : ScriptLine(name).GetPoints())
                EXPECT_TRUE(Inside(Rect2D(p.x, p.y, 0, 0), box)) << at << " " << name;

        // The columns share the whole box, however large: the separators reach its right edge and
        // its bottom, the pilot, the reactor and each weapon stand in their own column between the
        // lines, and the second weapon ends in the box's last part (not in its top-left corner).
        const int right = box.x + box.w, bottom = box.y + box.h;
        for (const char* name : {"upgrade_divider_1", "upgrade_divider_4"})
            EXPECT_GE(ScriptLine(name).GetSecondPoint().x, right - 20)
                << at << " " << name << " stops short of the box's right edge " << right;
        for (const char* name : {"upgrade_divider_2", "upgrade_divider_3", "upgrade_divider_weapons"})
            EXPECT_GE(ScriptLine(name).GetSecondPoint().y, bottom - 20)
                << at << " " << name << " stops short of the box's bottom " << bottom;
        const int reactorLine = ScriptLine("upgrade_divider_2").GetFirstPoint().x;
        const int frameLine = ScriptLine("upgrade_divider_3").GetFirstPoint().x;
        const int weaponsLine = ScriptLine("upgrade_divider_weapons").GetFirstPoint().x;
        auto between = [&](const char* what, const Rect2D& r, int left, int rightEnd) {
            EXPECT_TRUE(r.x >= left && r.x + r.w <= rightEnd)
                << at << " " << what << " " << Show(r) << " is not in its column " << left << " to " << rightEnd;
        };
        between("pilot", Rect2D(pilot.x, pilot.y, 125, 125), box.x, reactorLine);
        between("reactor", Box("reactor_box"), reactorLine, frameLine);
        between("install", Rect2D(reactorButton.x - (widest - 85) / 2, reactorButton.y, widest, 55), reactorLine,
                frameLine);
        const Point first = Place("upgrade_skillbutton0");
        const Point second = Place("upgrade_skillbutton1");
        between("weapon 0", Rect2D(first.x, first.y, card.w, card.h), frameLine, weaponsLine);
        between("weapon 1", Rect2D(second.x, second.y, card.w, card.h), weaponsLine, right);
        EXPECT_GE(second.x + card.w, box.x + box.w * 85 / 100)
            << at << " the second weapon ends at " << second.x + card.w << " in a box running to " << right;

        // Around the box: the storage with its three places and page buttons, the test box (drawn
        // 10 higher than its layout) and the tabs.
        const Rect2D armory = Box("upgrade_armory");
        EXPECT_TRUE(Inside(armory, screen)) << at << " storage " << Show(armory);
        EXPECT_FALSE(Overlap(armory, box)) << at << " storage " << Show(armory) << " box " << Show(box);
        const Rect2D small = Box("upgrade_skill_small");
        for (int k = 0; k < 3; ++k) {
            const Point p = Place("upgrade_armory" + std::to_string(k));
            EXPECT_TRUE(Inside(Rect2D(p.x + 2, p.y, small.w, small.h), armory)) << at << " stored " << k;
        }
        for (const char* name : {"upgrade_storage_up", "upgrade_storage_down"}) {
            const Point p = Place(name);
            EXPECT_TRUE(Inside(Rect2D(p.x, p.y, 56, 28), armory)) << at << " " << name;
        }
        Rect2D test = Box("upgrade_test");
        test.y -= 10;
        EXPECT_TRUE(Inside(test, screen)) << at;
        EXPECT_FALSE(Overlap(test, box)) << at << " test box";
        EXPECT_FALSE(Overlap(test, armory)) << at << " test box and storage";
        for (const char* name : {"upgrade_tab1", "upgrade_tab2", "upgrade_tab3"}) {
            const Point p = Place(name);
            const Rect2D tab(p.x, p.y, 110, 110);
            EXPECT_FALSE(Overlap(tab, box)) << at << " " << name;
            EXPECT_FALSE(Overlap(tab, armory)) << at << " " << name;
        }

        // By touch the screen draws the frame 32 above the box and 96 taller, and the test box 54
        // lower than its place and 32 taller: the frame starts where it does with the mouse (the
        // title above it clear of the campaign's top bar), and the frame, the test box and the
        // storage stand on the screen apart from each other and from the tabs.
        const Rect2D mouseFrame = box;
        SetTouchInputMode();
        {
            const Rect2D touchBox = Box("upgrade_box");
            const Rect2D frame(touchBox.x, touchBox.y - 32, touchBox.w, touchBox.h + 96);
            EXPECT_EQ(frame.y, mouseFrame.y) << at << " the touch frame's top";
            EXPECT_TRUE(Inside(frame, screen)) << at << " touch frame " << Show(frame);
            Rect2D testBox = Box("upgrade_test");
            testBox.y += 54;
            testBox.h += 32;
            const Rect2D store = Box("upgrade_armory");
            const std::pair<const char*, Rect2D> around[] = {{"frame", frame}, {"test box", testBox}, {"storage", store}};
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_TRUE(Inside(around[i].second, screen)) << at << " touch " << around[i].first << " "
                                                               << Show(around[i].second);
                for (size_t j = i + 1; j < 3; ++j)
                    EXPECT_FALSE(Overlap(around[i].second, around[j].second))
                        << at << " touch " << around[i].first << " " << Show(around[i].second) << " and "
                        << around[j].first << " " << Show(around[j].second);
                for (const char* name : {"upgrade_tab1", "upgrade_tab2", "upgrade_tab3"}) {
                    const Point p = Place(name);
                    EXPECT_FALSE(Overlap(Rect2D(p.x, p.y, 110, 110), around[i].second))
                        << at << " touch " << around[i].first << " and " << name;
                }
            }
        }
        // With the controller the frame stands 160 right of the box and reaches 30 past it; the
        // storage picker is drawn 30 right of its place: both on the screen, apart. The reactor
        // stands in the frame, or on a narrow screen (whose frame leaves room right of it for the
        // column of hints) left of it, on the screen.
        SetGamepadInputMode();
        {
            const Rect2D padBox = Box("upgrade_box");
            const Rect2D frame(padBox.x + 160, padBox.y, padBox.w - 130, padBox.h);
            EXPECT_TRUE(Inside(frame, screen)) << at << " controller frame " << Show(frame);
            Rect2D picker = Box("upgrade_armory");
            picker.x += 30;
            EXPECT_TRUE(Inside(picker, screen)) << at << " controller picker " << Show(picker);
            EXPECT_FALSE(Overlap(picker, frame)) << at << " controller picker " << Show(picker) << " frame "
                                                  << Show(frame);
            Rect2D reactor = Box("reactor_box_gamepad");
            reactor.w += 15;
            EXPECT_TRUE(Inside(reactor, screen)) << at << " controller reactor " << Show(reactor);
            EXPECT_TRUE(Inside(reactor, frame) || reactor.x + reactor.w <= frame.x)
                << at << " controller reactor " << Show(reactor) << " on the frame's edge " << Show(frame);
            for (int i = 0; i < 2; ++i) {
                const Point p = Place("upgrade_skillbutton" + std::to_string(i));
                const Rect2D weapon(p.x, p.y, card.w, card.h);
                EXPECT_TRUE(Inside(weapon, frame)) << at << " controller weapon " << i << " " << Show(weapon);
                EXPECT_FALSE(Overlap(weapon, reactor)) << at << " controller weapon " << i;
            }
        }
        ResetInputMode();
    }
    EXPECT_EQ(GetLastLuaError(), "");
}
