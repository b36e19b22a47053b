/*
 * Checks that settings, hotkeys, mutations and the last profile survive being written as Lua text
 * and read back, and that loading copes with missing, damaged or odd files. The store is one
 * shared object, so the fixture resets it, empties the user folder and scans it before each test.
 * Text reaches LoadSettings through the save game cache: a test puts it there with LoadText or
 * SaveSettings, or writes files to the disk and then calls Scan. Log output, stripped of the
 * cache's own lines, is compared along with the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "support/LuaChunkName.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSaveThread();
        GetSaveGameCache().Reset();
        GetSettingsStore().mutations.clear();
        ResetSettings();
        folder = GetUserFolder(false);
        // This deletes the whole user folder, so the run needs GetUserFolder to yield a throw-away
        // one. The scan has to come afterwards, or it would pick up files left by the previous
        // test.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Scan();
    }

    void TearDown() override
    {
        ResetSaveThread();
        GetSettingsStore().mutations.clear();
        ResetSettings();
    }

    void Scan()
    {
        test_support::LogCapture logged;
        InitSaveGameCache();
        logged.Take();
    }

    // Puts the text into the cache as "settings.lua" and loads it; returns what was printed
    // apart from the cache's own lines.
    std::string LoadText(const std::string& text)
    {
        test_support::LogCapture logged;
        WriteUserFile(folder + "settings.lua", text);
        LoadSettings();
        return WithoutCacheLines(logged.Take());
    }

    static std::string WithoutCacheLines(const std::string& log)
    {
        std::istringstream in(log);
        std::string line, kept;
        while (std::getline(in, line)) {
            // rfind with position 0 only matches at the start of the line. Kept lines get their
            // line break back, and an empty log stays empty, so tests can compare with "".
            if (line.rfind("Save game cache: ", 0) != 0)
                kept += line + "\n";
        }
        return kept;
    }

    std::string folder;
};

std::string DefaultKeyList(bool first)
{
    // Follows the saved layout, where a comma and a space come after the last key too. It only
    // matches a store whose hotkeys were not rebound.
    std::string list;
    for (int i = 0; i < HOTKEY_COUNT; ++i)
        list += std::to_string(first ? GetDefaultHotkey(i).firstKey : GetDefaultHotkey(i).secondKey) + ", ";
    return list;
}

TEST_F(SettingsTest, ReadsInsertTheirDefaultAndToggleFlips)
{
    EXPECT_FALSE(HasSetting("speed"));
    EXPECT_EQ(GetSetting("speed", 500), 500);
    EXPECT_TRUE(HasSetting("speed"));
    EXPECT_EQ(GetSetting("speed", 100), 500) << "the first read decides";

    struct Case {
        bool present;
        int before;
        int after;
    };
    // A stored 2 goes to 1, not 0; a missing entry behaves like a stored 0 and becomes 1.
    for (const Case& c : {Case{true, 2, 1}, Case{true, 1, 0}, Case{true, 0, 1}, Case{false, 0, 1}}) {
        ResetSettings();
        if (c.present)
            SetSetting("grid", c.before);
        ToggleSetting("grid");
        EXPECT_EQ(GetSetting("grid", -7), c.after) << c.present << " " << c.before;
    }
}

TEST_F(SettingsTest, SavedTextHasTheFixedLayout)
{
    // This read alone puts "speed" into the map and so into the saved text.
    GetSetting("speed", 500);
    SaveSettings();
    EXPECT_TRUE(IsSaveRequested());
    std::string expected = "Settings = {\n"
                           "\n"
                           "[\"speed\"] = 500, \n"
                           "[\"mutations\"] = {},\n"
                           "\n"
                           "\n"
                           "[\"hotkeys\"] = {" + DefaultKeyList(true) + "},\n"
                           "[\"hotkeys2\"] = {" + DefaultKeyList(false) + "},\n"
                           "\n"
                           "[\"last_profile\"] = \"\", }\n";
    EXPECT_EQ(BuildSettingsText(), expected);
    std::shared_ptr<CSaveGameFile> file = GetSaveGameCache().OpenFile("settings.lua", SAVE_FILE_READ);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetContent(), expected) << "recorded in the cache";
    file->Close();
    EXPECT_FALSE(fs::exists(folder + "settings.lua")) << "only the writer touches the disk";

    ResetSettings();
    EXPECT_NE(BuildSettingsText().find("[\"hotkeys\"] = {" + DefaultKeyList(true) + "}"), std::string::npos)
        << "an empty map still saves both key tables";
}

TEST_F(SettingsTest, RoundTripKeepsHostileValuesExactly)
{
    // These parts can break simple ways of quoting: a quote ends a quoted string, ]] and ]=] end
    // long bracket strings, and Lua turns a bare \r inside long brackets into a line feed.
    const std::string profile = "Ann \"the\" \\ ]] ]=] \n second line\r\t\x01 \xc3\xa9";
    SetSetting("speed", 250);
    SetSetting("paper_white", -2147483647 - 1);
    SetSetting("music_volume", 2147483647);
    SetSetting("a\"] = 1 } os.exit() --", 5);   // a key that would write code into the file
    SetSetting("line\nbreak", 6);
    GetSettingsStore().mutations = {1, 10, 8};
    GetSettingsStore().lastProfile = profile;
    BindHotkey(16, KEY_MOUSE_MIDDLE, 0);
    // Key 32 belongs to hotkey 21 by default, so this binding has to take it away there; the last
    // check looks for that after the load.
    BindHotkey(0, 32, 1);
    SaveSettings();

    // A load whose file has no mutations keeps the active ones, so they are cleared to show that
    // the values come from the file.
    GetSettingsStore().mutations.clear();
    std::string log;
    test_support::LogCapture logged;
    LoadSettings();
    log = WithoutCacheLines(logged.Take());
    EXPECT_EQ(log, "");
    EXPECT_EQ(GetSetting("speed", 0), 250);
    EXPECT_EQ(GetSetting("paper_white", 0), -2147483647 - 1);
    EXPECT_EQ(GetSetting("music_volume", 0), 2147483647);
    // Both keys were in the store before the load and the test did not reset it. Their absence
    // shows that the save left them out and that the load replaced the old map.
    EXPECT_FALSE(HasSetting("a\"] = 1 } os.exit() --"));
    EXPECT_FALSE(HasSetting("line\nbreak"));
    EXPECT_EQ(GetSettingsStore().mutations, (std::vector<int>{1, 10, 8}));
    EXPECT_EQ(GetSettingsStore().lastProfile, profile);
    EXPECT_TRUE(IsHotkey(16, KEY_MOUSE_MIDDLE));
    EXPECT_TRUE(IsHotkey(0, 32));
    EXPECT_FALSE(IsHotkey(21, 32));
}

TEST_F(SettingsTest, LoadTakesWhatItCanFromDamagedOrOddFiles)
{
    std::string keys25, keys10;
    for (int i = 0; i < 25; ++i)
        keys25 += std::to_string(1000 + i) + ", ";
    for (int i = 0; i < 10; ++i)
        keys10 += std::to_string(2000 + i) + ", ";

    // printed is the expected log, where an @ marks the place of the file name; check runs after
    // the load and looks at the store.
    struct Case {
        const char* what;
        std::string text;
        std::string printed;
        std::function<void()> check;
    };
    std::vector<Case> cases = {
        {"25 hotkeys: the first 23 count, the rest logged", "Settings = { [\"hotkeys\"] = {" + keys25 + "}, }",
         "Error: settings: \"hotkeys\" holds 25 keys and the game binds 23; the rest are left out\n",
         [] {
             EXPECT_TRUE(IsHotkey(0, 1000));
             EXPECT_TRUE(IsHotkey(22, 1022));
             EXPECT_FALSE(IsHotkey(22, 1023));
         }},
        {"10 hotkeys2: the rest keep their defaults", "Settings = { [\"hotkeys2\"] = {" + keys10 + "}, }", "",
         [] {
             EXPECT_EQ(GetSettingsStore().hotkeys[9].secondKey, 2009);
             EXPECT_EQ(GetSettingsStore().hotkeys[10].secondKey, -1);
             EXPECT_TRUE(IsHotkey(21, 32));
         }},
        {"no mutations: the active ones stay", "Settings = { [\"speed\"] = 3, }", "",
         [] { EXPECT_EQ(GetSettingsStore().mutations, (std::vector<int>{4})); }},
        {"a string under a key", "Settings = { [\"speed\"] = \"fast\", [\"grid\"] = 1, }",
         "Invalid unused settings value\nSettings key of that value: \"speed\"\n",
         [] {
             EXPECT_FALSE(HasSetting("speed"));
             EXPECT_EQ(GetSetting("grid", 0), 1);
         }},
        {"numbers out of range", "Settings = { [\"speed\"] = 1e300, [\"grid\"] = 0/0, [\"mute\"] = 1.75, }",
         "Invalid unused settings value\nSettings key of that value: \"speed\"\n"
         "Invalid unused settings value\nSettings key of that value: \"grid\"\n",
         [] {
             // 1e300 does not fit an int and 0/0 is NaN; converting either to int is undefined in
             // C++, so they are refused with a message. 1.75 fits and is cut to 1 without one.
             EXPECT_FALSE(HasSetting("speed"));
             EXPECT_FALSE(HasSetting("grid"));
             EXPECT_EQ(GetSetting("mute", 0), 1);
         }},
        {"a quoted key", "Settings = { [\"x\\\"] = 1 --\"] = 4, [\"ok\"] = 2, }",
         "Invalid unused settings value\nSettings key of that value: \"x\\\"] = 1 --\"\n",
         [] {
             // Only "ok" and the language the load reads at its end.
             EXPECT_EQ(GetSettingsStore().settings.size(), 2u);
             EXPECT_EQ(GetSetting("ok", 0), 2);
         }},
        {"last_profile global without Settings", "last_profile = \"p1\"", "",
         [] { EXPECT_EQ(GetSettingsStore().lastProfile, ""); }},
        {"last_profile global with Settings", "Settings = { [\"last_profile\"] = \"a\", }\nlast_profile = \"p2\"", "",
         [] { EXPECT_EQ(GetSettingsStore().lastProfile, "p2"); }},
        {"an unknown language", "Settings = { [\"language\"] = 40, }", "",
         [] {
             // The language in use is 1, but the stored number stays 40 as the file gave it.
             EXPECT_EQ(currentLanguage, 1);
             EXPECT_EQ(GetSetting("language", 0), 40);
         }},
        {"a chosen language", "Settings = { [\"language\"] = 13, uuid = \"abc\", }", "",
         [] {
             EXPECT_EQ(currentLanguage, 13);
             EXPECT_FALSE(HasSetting("uuid"));
         }},
        {"a syntax error", "Settings = { [\"speed\"] = ", "LoadFile Error: @:1: unexpected symbol near '<eof>'\n",
         [] {
             // The load stops at the error, so even the language entry it reads at its end is
             // absent. The hotkeys are back at their defaults although earlier cases rebound
             // number 0.
             EXPECT_TRUE(GetSettingsStore().settings.empty());
             EXPECT_EQ(GetSettingsStore().mutations, (std::vector<int>{4}));
             EXPECT_TRUE(IsHotkey(0, 109));
         }},
        {"library calls", "os.execute(\"touch pwned\") Settings = { [\"speed\"] = 1, }",
         "LoadFile Error: @:1: attempt to index global 'os' (a nil value)\n",
         [] {
             // The data file sees no os library, so the script fails on that call and never gets
             // to assign Settings.
             EXPECT_FALSE(HasSetting("speed"));
             EXPECT_FALSE(fs::exists("pwned"));
         }},
        {"a loop without end", "Settings = {} while true do end", "LoadFile Error: data file runs too long; stopped\n",
         [] { EXPECT_TRUE(GetSettingsStore().settings.empty()); }},
        {"Settings not a table", "Settings = 5", "",
         [] {
             EXPECT_EQ(GetSettingsStore().settings.size(), 1u);
             EXPECT_TRUE(HasSetting("language"));
         }},
        {"lists with odd elements",
         "Settings = { [\"mutations\"] = {1, \"x\", 9, {}, 10}, [\"hotkeys\"] = {\"m\", 77}, }", "",
         [] {
             // Bad elements are dropped from mutations and the rest move up, but hotkeys go by
             // position: 77 stays at index 1 even though index 0 was bad.
             EXPECT_EQ(GetSettingsStore().mutations, (std::vector<int>{1, 9, 10}));
             EXPECT_TRUE(IsHotkey(0, 109)) << "a bad element keeps the default";
             EXPECT_TRUE(IsHotkey(1, 77));
         }},
    };
    for (const Case& c : cases) {
        // A marker value: cases without a mutations list expect to find it still there. Nothing
        // else is reset between cases, so the load itself must clear the settings and hotkeys the
        // one before left.
        GetSettingsStore().mutations = {4};
        std::string printed = LoadText(c.text);
        // "@" stands for the file's name, which the script host may shorten in its message.
        size_t at = c.printed.find('@');
        if (at == std::string::npos) {
            EXPECT_EQ(printed, c.printed) << c.what;
        } else {
            // For "LoadFile Error: @:1: ..." the head is "LoadFile Error: " and the tail begins at
            // ":1:". What stands between them is not checked, but the count of one line break
            // rules out extra lines.
            std::string head = c.printed.substr(0, at), tail = c.printed.substr(at + 1);
            EXPECT_EQ(printed.rfind(head, 0), 0u) << c.what << ": " << printed;
            // The size test comes first because the subtraction is unsigned: on a shorter log it
            // would wrap and make compare throw.
            EXPECT_TRUE(printed.size() >= tail.size() &&
                        printed.compare(printed.size() - tail.size(), tail.size(), tail) == 0)
                << c.what << ": " << printed;
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what;
        }
        c.check();
        // A failed case may leave a state that upsets the following ones, so the loop ends at the
        // first failure and names it.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "in case: " << c.what;
            break;
        }
    }
}

TEST_F(SettingsTest, MissingOrDamagedFileLeavesDefaults)
{
    test_support::LogCapture logged;
    LoadSettings();
    EXPECT_EQ(WithoutCacheLines(logged.Take()), "No settings file found\n");

    // A damaged file with a good backup: the cache already took the backup.
    test_support::WriteWholeFile(folder + "settings.lua", "Settings = { [\"speed\"] = 9");
    test_support::WriteWholeFile(folder + "settings.lua.backup", "Settings = { [\"speed\"] = 7, }");
    // Files written straight to the disk reach the cache only through a scan. The 9 sits in a
    // table that is never closed, so reading 7 shows that the backup was used.
    Scan();
    logged.Take();
    LoadSettings();
    logged.Take();
    EXPECT_EQ(GetSetting("speed", 0), 7);

    // Without a usable backup the error is logged and the defaults stay.
    fs::remove(folder + "settings.lua.backup");
    Scan();
    // Takes the scan's lines out, so that log holds only what the load printed.
    logged.Take();
    LoadSettings();
    std::string log = WithoutCacheLines(logged.Take());
    EXPECT_NE(log.find("LoadFile Error: " + test_support::LuaChunkName(folder + "settings.lua") + ":1:"),
              std::string::npos)
        << log;
    // "speed" was 7 after the previous load, so a failed load must clear it too.
    EXPECT_FALSE(HasSetting("speed"));
    EXPECT_EQ(currentLanguage, 1);
}

// The text is fixed here, so a new version or date has to be entered in this check as well.
TEST_F(SettingsTest, VersionText) { EXPECT_EQ(GetVersionString(), "1.2.93 (3-12-2024)"); }

}  // namespace
