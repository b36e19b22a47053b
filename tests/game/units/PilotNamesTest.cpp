/*
 * Tests how pilots get, keep and show their names: lists are read from Lua texts, entries are
 * drawn and joined with the language's separator, and a pilot's name is renamed, saved, loaded,
 * reset and shortened to a width. The tests work on shared state, namely the game's Lua
 * environment g_ActiveLua, the loaded name lists and the global currentLanguage. Most expected
 * values are names in the test content. A test that replaces a Lua function or the language
 * therefore affects what follows in it, and the order of its steps matters.
 */
#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"

#include "tests/game/units/UnitTestSupport.h"

using unit_test::UnitFixture;

namespace {
// On the test content: its name lists and pilots.
class PilotNamesTest : public UnitFixture {
protected:
    PilotNamesTest() : UnitFixture(unit_test::Content::Test) {}
};

// Width in pixels of a text: 10 per byte (the names here are ASCII).
int Measure(const std::string& text) { return static_cast<int>(text.size()) * 10; }
}  // namespace

TEST_F(PilotNamesTest, NameListsSplitTrimAndUnquote)
{
    // The replaced GetText answers the four test ids and hands every other id to the old function,
    // so the content's own texts stay readable. T1 has a comma at its end, which must yield a
    // third, empty entry. T2 has blanks around its quotes, so each part is trimmed before its
    // quotes come off.
    Run("local texts = { T1 = 'A,B,', T2 = '  \"Ann\" ,  Bo ', T3 = '', T4 = 'Solo' } "
        "local old = GetText "
        "function GetText(id, a, b, c) if texts[id] ~= nil then return texts[id] end return old(id, a, b, c) end");
    struct Case {
        const char* id;
        std::vector<std::string> entries;
    } cases[] = {
        {"T1", {"A", "B", ""}},
        {"T2", {"Ann", "Bo"}},
        {"T3", {"Default"}},
        {"T4", {"Solo"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        LoadNameList(g_ActiveLua, list, c.id);
        EXPECT_EQ(list, c.entries) << c.id;
    }
    // Without separators every text is one entry.
    Run("function GetRegionNamesSeparators() error('broken') end");
    std::vector<std::string> list;
    // The separator function now raises an error, so the call runs inside Logged, and the log it
    // captures is dropped because only the resulting list matters. T1 comes back whole as "A,B,",
    // its last comma included.
    Logged([&] { LoadNameList(g_ActiveLua, list, "T1"); });
    EXPECT_EQ(list, (std::vector<std::string>{"A,B,"}));
}

TEST_F(PilotNamesTest, GeneratedNamesRepeatOnlyAfterTheWholeListWasUsed)
{
    // The content's lists hold 15 first names and 15 surnames of each kind.
    std::multiset<std::string> firsts;
    // A set drops duplicates, so it reaches 15 entries only if all 15 surnames differ. The first
    // names go into a multiset instead, which also tells how often each one was drawn.
    std::set<std::string> surnames;
    for (int i = 0; i < 15; ++i) {
        std::string name = GeneratePilotName(g_ActiveLua, SEX_FEMALE, 1);
        // The name is cut at its first space: what stands before it is the first name, all the
        // rest the surname. The assertion that follows keeps substr from working with npos.
        size_t space = name.find(' ');
        ASSERT_NE(space, std::string::npos) << name;
        firsts.insert(name.substr(0, space));
        surnames.insert(name.substr(space + 1));
    }
    EXPECT_EQ(std::set<std::string>(firsts.begin(), firsts.end()).size(), 15u);
    EXPECT_EQ(surnames.size(), 15u);
    EXPECT_EQ(firsts.count("Aino"), 1u);
    // The sixteenth draws from a refilled list.
    std::string again = GeneratePilotName(g_ActiveLua, SEX_FEMALE, 1);
    // After 15 different draws each first name was counted once, so a count of 1 shows that the
    // sixteenth comes from the same list again and is not some substitute text.
    EXPECT_EQ(firsts.count(again.substr(0, again.find(' '))), 1u);

    std::string male = GeneratePilotName(g_ActiveLua, SEX_MALE, 1);
    // The first name is searched with a space before and a comma after it, so only a whole entry
    // matches. "Ivo" is looked up as " Ivo," and is found, while a mere part such as "Iv" would
    // become " Iv," and fail. That is why the string starts with a space and ends with a comma.
    EXPECT_NE(std::string(" Anders, Bram, Cyrus, Dario, Emil, Falk, Gideon, Henrik, Ivo, Jarno, Kasimir, Lorenz, Matteo, "
                          "Nils, Oskar,")
                  .find(" " + male.substr(0, male.find(' ')) + ","),
              std::string::npos)
        << male;
    std::string vek = GeneratePilotName(g_ActiveLua, SEX_VEK, 1);
    EXPECT_EQ(vek.find(' '), std::string::npos) << "no surname for a Vek: " << vek;
    EXPECT_EQ(GetNameListLanguage(), 1);
}

TEST_F(PilotNamesTest, JapaneseJoinsNamesWithItsSeparator)
{
    // The language is set in the global as well as passed to the call, so both agree while the
    // names are drawn. It goes back to 1 at the end because the global outlives this test's body.
    currentLanguage = 10;
    std::string name = GeneratePilotName(g_ActiveLua, SEX_FEMALE, 10);
    EXPECT_NE(name.find("・"), std::string::npos) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    Run("function GetPilotNamesSeparatorsJP() return '' end");
    EXPECT_NE(GeneratePilotName(g_ActiveLua, SEX_MALE, 10).find(' '), std::string::npos);
    currentLanguage = 1;
}

TEST_F(PilotNamesTest, DisplayedNameFollowsTextIdRenameAndLanguage)
{
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    EXPECT_EQ(welder.GetName(), "Brisa Kallend");
    welder.Rename("Sparks \"Two\"");
    EXPECT_EQ(welder.GetName(), "Sparks \"Two\"");
    EXPECT_TRUE(welder.IsRenamed());

    Pilot soldier(g_ActiveLua, "Pilot_Soldier");
    // This type gives no name, so the pilot got a drawn one. Asking again must not draw again, or
    // the name would change between two frames.
    std::string first = soldier.GetName();
    EXPECT_EQ(soldier.GetName(), first) << "stable while the language stays";
    currentLanguage = 3;  // the lists were filled for English
    // This call has to come before the check of the list language: asking for the name is what
    // makes the lists follow currentLanguage from 1 to 3. The name itself is only required not to
    // be empty.
    std::string translated = soldier.GetName();
    EXPECT_EQ(GetNameListLanguage(), 3);
    EXPECT_FALSE(translated.empty());
    currentLanguage = 1;

    Pilot renamed(g_ActiveLua, "Pilot_Soldier");
    renamed.Rename("");
    EXPECT_TRUE(renamed.IsRenamed());
    EXPECT_FALSE(renamed.GetStoredName().empty());
    // The stored name is taken while the language is still 1. Comparing it after the switch to 3
    // shows that the renamed mark, not the language, decides whether the name stays.
    std::string kept = renamed.GetStoredName();
    currentLanguage = 3;
    EXPECT_EQ(renamed.GetName(), kept) << "a player's name is never regenerated";
    currentLanguage = 1;

    Pilot robot(g_ActiveLua, "Pilot_Soldier");
    // For an artificial pilot Rename does nothing and leaves the renamed mark off, and GetName
    // answers with the fixed autopilot text instead of a drawn name.
    robot.artificial = true;
    robot.Rename("Nope");
    EXPECT_FALSE(robot.IsRenamed());
    EXPECT_EQ(robot.GetName(), "Autopilot");
}

TEST_F(PilotNamesTest, ADrawnNameIsTheSameNameInEveryLanguageAndInOldSaves)
{
    // Another language's lists: the same entries, written in capitals.
    const std::string toOther =
        "local english = GetText "
        "local lists = { Female_First = true, Male_First = true, Pilot_Surnames = true, Vek_First = true, AI_First = true } "
        "function GetText(id, a, b, c) local t = english(id, a, b, c) if lists[id] then return string.upper(t) end return t end";
    // Does to the expected name what string.upper does to the texts in Lua, byte by byte. The cast
    // to unsigned char is needed because toupper is undefined for negative char values.
    auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    auto save = [](const Pilot& pilot) {
        LuaWriter writer;
        writer.BeginTable("Saved");
        pilot.Save(writer);
        writer.EndTable();
        return writer.text;
    };
    // The pilot is first made from the saved id, which draws a new name, and Load then puts the
    // saved one over it. The check is an EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    auto load = [](const std::string& text) {
        EXPECT_TRUE(g_ActiveLua.RunDataString(text, "save")) << text;
        LuaTable table("Saved");
        auto loaded = std::make_shared<Pilot>(g_ActiveLua, table.GetString("id", "Pilot_Soldier"));
        loaded->Load(table);
        return loaded;
    };

    auto soldier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    const std::string english = soldier->GetName();
    ASSERT_EQ(soldier->GetNamePieces().size(), 2u);
    const std::string saved = save(*soldier);
    // A save from before the entries were kept holds only the name.
    std::string old = saved;
    const size_t key = old.find("name_pieces");
    ASSERT_NE(key, std::string::npos) << saved;
    // The writer puts a key as ["name_pieces"], so the cut starts two characters earlier to take
    // the opening bracket and quote along. Starting at the bare key would leave them behind and
    // the text would no longer be valid Lua.
    const size_t from = key >= 2 && old.compare(key - 2, 2, "[\"") == 0 ? key - 2 : key;
    // The cut ends after the first closing brace, which ends the list of pieces, and then runs
    // over the comma and blanks. What follows is the next key, so the table stays well formed.
    size_t to = old.find('}', key) + 1;
    while (to < old.size() && (old[to] == ',' || old[to] == ' '))
        ++to;
    old.erase(from, to - from);
    ASSERT_EQ(old.find("name_pieces"), std::string::npos) << old;

    // The English function is kept in a global so that it can be put back later. toOther wraps
    // whatever GetText is at that moment, so the original must be saved before it runs.
    Run("EnglishGetText = GetText");
    Run(toOther);
    currentLanguage = 3;
    struct Case {
        const char* what;
        std::shared_ptr<Pilot> pilot;
    } cases[] = {
        {"the pilot itself", soldier},
        {"a new save", nullptr},
        {"an old save", nullptr},
    };
    for (Case& c : cases) {
        if (!c.pilot) {
            // Loaded while English is shown, then the language changes.
            currentLanguage = 1;
            // English texts must be back before loading, since the saved name is made of English
            // entries. Only after the name was checked do the capital lists and language 3 return,
            // which makes the change happen to a loaded pilot.
            Run("GetText = EnglishGetText");
            c.pilot = load(std::string(c.what) == "a new save" ? saved : old);
            EXPECT_EQ(c.pilot->GetName(), english) << c.what;
            Run(toOther);
            currentLanguage = 3;
        }
        EXPECT_EQ(c.pilot->GetName(), upper(english)) << c.what << ": read in the new language";
        c.pilot->ResetName(1, 3);
        EXPECT_EQ(c.pilot->GetName(), upper(english)) << c.what << ": the language change keeps it";
        // Making another pilot draws from the lists in the new language. The first pilot's name
        // must not move with that draw.
        Pilot other(g_ActiveLua, "Pilot_Soldier");  // a new draw in the new language
        EXPECT_EQ(c.pilot->GetName(), upper(english)) << c.what;
    }
    Run("GetText = EnglishGetText");
    currentLanguage = 1;
    for (Case& c : cases) {
        c.pilot->ResetName(3, 1);
        EXPECT_EQ(c.pilot->GetName(), english) << c.what << ": and back";
    }
    Run("GetText = EnglishGetText");
}

// A pilot whose type gives no name draws its sex when it is made; saved and loaded (made again from
// its id, which draws anew) it keeps that sex, also when the player renamed it and its name is no
// longer one of the lists'.
TEST_F(PilotNamesTest, ADrawnSexSurvivesSaveAndLoad)
{
    auto save = [](const Pilot& pilot) {
        LuaWriter writer;
        writer.BeginTable("Saved");
        pilot.Save(writer);
        writer.EndTable();
        return writer.text;
    };
    for (const bool renamed : {false, true}) {
        std::set<int> drawn;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(renamed ? "renamed" : "drawn name") + ", seed " + std::to_string(seed));
            SeedRandom(seed);
            Pilot pilot(g_ActiveLua, "Pilot_Soldier");
            drawn.insert(pilot.GetSex());
            if (renamed)
                pilot.Rename("Sparks");
            const std::string text = save(pilot);
            // Each saved pilot is loaded under four other seeds. The constructor draws a sex of
            // its own each time, so a Load that failed to restore the saved one would show up as
            // soon as a draw differs.
            for (uint32_t again = 11; again <= 14; ++again) {
                SeedRandom(again);
                ASSERT_TRUE(g_ActiveLua.RunDataString(text, "save")) << text;
                LuaTable table("Saved");
                Pilot loaded(g_ActiveLua, table.GetString("id", "Pilot_Soldier"));
                loaded.Load(table);
                EXPECT_EQ(loaded.GetSex(), pilot.GetSex()) << text;
                EXPECT_EQ(loaded.GetName(), pilot.GetName());
            }
        }
        // If the eight seeds gave one sex only, the comparisons above would say nothing about the
        // other.
        EXPECT_EQ(drawn.size(), 2u) << "both kinds were drawn";
    }
    // A type's own sex is the type's, whatever a file says.
    Pilot robot(g_ActiveLua, "Pilot_Drone");
    const int own = robot.GetSex();
    std::string text = save(robot);
    // The assignment is appended after the saved table, so it overwrites whatever sex the pilot
    // wrote. The value is chosen to differ from the type's own, otherwise the test could pass by
    // chance.
    ASSERT_TRUE(g_ActiveLua.RunDataString(text + "Saved.sex = " + std::to_string(own == SEX_MALE ? SEX_FEMALE : SEX_MALE),
                                          "save"));
    LuaTable table("Saved");
    Pilot loaded(g_ActiveLua, "Pilot_Drone");
    loaded.Load(table);
    EXPECT_EQ(loaded.GetSex(), own);
}

TEST_F(PilotNamesTest, ResetNameKeepsWhatTheLanguageCanShow)
{
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    courier.Rename("Ace");
    courier.ResetName(1, 1);
    EXPECT_EQ(courier.GetStoredName(), "Ace");
    courier.ResetName(1, 10);
    EXPECT_EQ(courier.GetStoredName(), "Ace") << "renamed and still displayable";
    // These characters cannot be shown in language 1, so the reset from 10 to 1 drops even a
    // player's name and takes the one the type gives. "Ace" above survived because both languages
    // can show it.
    courier.Rename("名前");
    courier.ResetName(10, 1);
    EXPECT_EQ(courier.GetStoredName(), "Tomas \"Skip\" Harrow") << "the table's name in the new language";
}

TEST_F(PilotNamesTest, WrappingANameIntoAWidth)
{
    // Measure counts 10 pixels a byte, so "Ana Berg" is 80 wide and fits 200 but not 50. The
    // twelve letters of the long word are cut to eight for a width of 80, and the "." is added
    // after that without being measured, so the result is 90 wide.
    struct Case {
        int mode;
        int width;
        std::string name;
        std::string expected;
    } cases[] = {
        {1, 200, "Ana Berg", "Ana Berg"},               // fits
        {1, 50, "Ana Berg", "Berg"},                   // two words: the last in mode 1
        {2, 50, "Ana Berg", "Ana"},                    // the first in mode 2
        {2, 500, "Ana Berg", "Ana"},                   // mode 2 whether it fits or not
        {0, 50, "Ana Berg", "Berg"},                   // the last in any other mode
        {1, 80, "Abcdefghijkl", "Abcdefgh."},          // cut until it fits, then "."
        {1, 10, "Abcdefghijkl", "Abcde."},             // never below five code points
        {0, 500, "\"Solo\"", "Solo"},                  // one word that fits, unquoted
        {1, 100, "Ryo・Tanaka", "Tanaka"},              // split at the Japanese separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapPilotName(g_ActiveLua, c.mode, c.width, c.name, Measure), c.expected)
            << c.mode << " " << c.name;
}

// A name is split at the separators of the environment handed, not the game's.
TEST_F(PilotNamesTest, WrappingSplitsAtTheHandedEnvironmentsSeparators)
{
    // Init returns true on failure, hence the ASSERT_FALSE. Only this second environment gets "+"
    // as a separator, so the same name splits here and stays one word in the game's environment.
    ActiveLua own;
    ASSERT_FALSE(own.Init()) << "the scripts failed in a second environment";
    ASSERT_EQ(own.RunString("function GetPilotNamesSeparatorsJP() return '+' end"), "");
    EXPECT_EQ(WrapPilotName(own, 2, 500, "Ryo+Tanaka", Measure), "Ryo");
    EXPECT_EQ(WrapPilotName(g_ActiveLua, 2, 500, "Ryo+Tanaka", Measure), "Ryo+Tanaka");
}
