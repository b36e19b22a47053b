#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/ui/Localization.h"
#include "engine/ui/TextTestSupport.h"
#include "engine/ui/TranslatedText.h"
#include "TestPaths.h"
#include "support/LogCapture.h"


namespace {
using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

TEST(CsvParserTest, SplitsRowsAndCellsByTheFileRules)
{
    const CsvCase cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"row ends CR, LF and CRLF", "a\rb\r\nc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"quoted separators and line ends", "\"a,b\",\"x\r\ny\"\n", {{"a,b", "x\r\ny"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",z\n", {{"say \"hi\"", "z"}}},
        {"text after the closing quote is kept", "\"ab\"cd,e\n", {{"abcd", "e"}}},
        {"quotes inside an unquoted cell stay", "a\"b\",c\n", {{"a\"b\"", "c"}}},
        {"a trailing separator adds no cell", "a,b,\n", {{"a", "b"}}},
        {"empty cells in the middle count", "a,,b\n", {{"a", "", "b"}}},
        {"an empty line is a row without cells", "a\n\nb\n", {{"a"}, {}, {"b"}}},
        {"last row without a line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"empty field at the very end", "a,", {{"a"}}},
        {"quoted empty cell counts", "a,\"\"\n", {{"a", ""}}},
    };
    for (const CsvCase& c : cases)
        EXPECT_EQ(ParseCsv(c.bytes), c.rows) << c.name;

    bool unterminated = false;
    EXPECT_EQ(ParseCsv("a,\"open\nrest", &unterminated), (Rows{{"a", "open\nrest"}}));
    EXPECT_TRUE(unterminated);
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTextTables();
        currentLanguage = 1;
    }
    void TearDown() override
    {
        ResetTextTables();
        currentLanguage = 1;
        text_test::CloseScripts();
    }
    const std::set<std::string> main = {"English", "French", "German"};
};

TEST_F(LocalizationTest, CellsAreCleanedAndStoredPerLanguageColumn)
{
    std::string csv =
        "\xEF\xBB\xBFId,English,French,,Japanese\r\n"
        "  Hello  ,Hello there,Bonjour,ignored,konnichiwa\r\n"
        "Lines,one\\ntwo,\"un\r\ndeux\"\r\n"
        "Quoted,\"\"\"Quoted\"\" start\",  keeps blanks  \r\n"
        "Short,only English\r\n"
        ",no id,skipped\r\n";
    ASSERT_TRUE(LoadTextCsvBytes("Global.csv", csv, main));
    EXPECT_EQ(GetLanguageText("English", "Hello"), "Hello there");
    EXPECT_EQ(GetLanguageText("French", "Hello"), "Bonjour");
    EXPECT_EQ(GetLanguageText("English", "Lines"), "one\ntwo");
    EXPECT_EQ(GetLanguageText("French", "Lines"), "un\ndeux");
    // Leading and trailing double quotes always go, even the text's own.
    EXPECT_EQ(GetLanguageText("English", "Quoted"), "Quoted\" start");
    EXPECT_EQ(GetLanguageText("French", "Quoted"), "  keeps blanks  ");
    // A missing cell stores nothing; the text shown is the English line, never the raw id, and
    // the probe agrees with what is shown.
    EXPECT_TRUE(IsLanguageText("English", "Short"));
    EXPECT_TRUE(IsLanguageText("French", "Short"));
    EXPECT_EQ(GetLanguageText("French", "Short"), "only English");
    // Japanese is named by the header but not accepted by this folder: an empty table, read
    // through to English.
    EXPECT_TRUE(IsLanguageText("Japanese", "Hello"));
    EXPECT_EQ(GetLanguageText("Japanese", "Hello"), "Hello there");
    // An id no table holds comes back as itself.
    EXPECT_EQ(GetLanguageText("French", "Nowhere"), "Nowhere");
    EXPECT_FALSE(IsLanguageText("French", "Nowhere"));
    // A language no header names falls back to English.
    EXPECT_EQ(GetLanguageText("Swedish", "Hello"), "Hello there");
    EXPECT_FALSE(IsLanguageText("English", ""));
}

TEST_F(LocalizationTest, HostileFilesLoadWhatIsValidAndLogTheRest)
{
    std::string csv =
        "Id,English,French\n"
        "Good,fine,bien\n"
        "Bad,broken \xC3\x28 text,mal\n"
        "\xFF\xFE,id not UTF-8,x\n"
        "Wide,a,b,c,d,e\n"
        "Open,\"never closed,\n"
        "more";
    test_support::LogCapture logged;
    ASSERT_TRUE(LoadTextCsvBytes("scripts/localization/Hostile.csv", csv, main));
    std::string log = logged.Take();
    EXPECT_EQ(GetLanguageText("English", "Good"), "fine");
    EXPECT_FALSE(IsLanguageText("English", "Bad"));
    EXPECT_EQ(GetLanguageText("French", "Bad"), "mal");
    // Cells beyond the header's columns are ignored.
    EXPECT_EQ(GetLanguageText("French", "Wide"), "b");
    EXPECT_EQ(GetLanguageText("English", "Open"), "never closed,\nmore");
    EXPECT_NE(log.find("invalid UTF-8 in Bad"), std::string::npos) << log;
    EXPECT_NE(log.find("invalid UTF-8 in the text id"), std::string::npos) << log;
    EXPECT_NE(log.find("unterminated quote"), std::string::npos) << log;
}

TEST_F(LocalizationTest, LaterFilesWinAndAMissingFileIsReported)
{
    LoadTextCsvBytes("a.csv", "Id,English\nX,first\nY,kept\n", main);
    LoadTextCsvBytes("b.csv", "Id,English\nX,second\n", main);
    EXPECT_EQ(GetLanguageText("English", "X"), "second");
    EXPECT_EQ(GetLanguageText("English", "Y"), "kept");

    test_support::LogCapture logged;
    EXPECT_FALSE(LoadTextCsv("scripts/localization/NoSuchGroup.csv", main));
    EXPECT_EQ(logged.Take(), "Error parsing csv scripts/localization/NoSuchGroup.csv\n");
    EXPECT_EQ(GetLanguageText("English", "Y"), "kept");
}

TEST_F(LocalizationTest, AnIdNoTableHoldsIsLoggedOnceAndShownAsItself)
{
    LoadTextCsvBytes("a.csv", "Id,English\nX,found\n", main);
    test_support::LogCapture logged;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(GetLanguageText("English", "X"), "found");
        EXPECT_EQ(GetLanguageText("English", "Alert_Nowhere"), "Alert_Nowhere");
        EXPECT_EQ(GetLanguageText("English", ""), "");
        // A text with a space (a translated title padded for a button's arrow) is no id.
        EXPECT_EQ(GetLanguageText("English", "Objective     "), "Objective     ");
    }
    EXPECT_FALSE(IsLanguageText("English", "Probe_Only"));
    EXPECT_EQ(logged.Take(), "Text not found: Alert_Nowhere\n");
}

// The scripts show a text as "IsText(id) and GetText(id) or id" (spoken lines, region alerts) and
// collect numbered texts while IsText holds (the buildings' call-outs): in a language whose table
// lacks the lines, both ways show the English texts, and each miss is logged once per language.
TEST_F(LocalizationTest, ALineTheLanguageLacksIsShownInEnglishByEveryScriptPath)
{
    ASSERT_TRUE(text_test::InitScripts());
    const std::string savedLanguage = currentLanguageName;
    LoadTextCsvBytes("Global.csv",
                     "Id,English,French\nSpoken,Hold the line,\"\"\nPop_Test_1,Help!,Au secours !\nPop_Test_2,Over here!,\n",
                     main);
    LoadTextCsvBytes("Thai.csv", "Id,Thai\nOther,x\n", {"Thai"});
    lua_State* L = g_ActiveLua.GetState();
    auto run = [L](const std::string& line) {
        EXPECT_EQ(luaL_dostring(L, ("answer = " + line).c_str()), 0) << lua_tostring(L, -1);
        lua_getglobal(L, "answer");
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    };
    struct Case {
        const char* language;
        const char* call;
        const char* shown;
    } cases[] = {
        {"Thai", "GetDialogText('Spoken')", "Hold the line"},
        {"Thai", "#GetPopulationTexts('Test', 5)", "2"},
        {"Thai", "tostring(GetPopulationTexts('Test', 1) ~= '')", "true"},
        {"Thai", "tostring(IsText('Spoken'))", "true"},
        {"French", "GetDialogText('Spoken')", ""},
        {"French", "GetText('Pop_Test_1')", "Au secours !"},
        {"French", "GetDialogText('Said in the script\\'s own words')", "Said in the script's own words"},
        {"Thai", "tostring(IsText('No_Such_Line'))", "false"},
    };
    test_support::LogCapture logged;
    for (const Case& c : cases) {
        currentLanguageName = c.language;
        EXPECT_EQ(run(c.call), c.shown) << c.language << ": " << c.call;
    }
    currentLanguageName = "Thai";
    run("GetText('Spoken')");
    const std::string log = logged.Take();
    currentLanguageName = savedLanguage;
    EXPECT_NE(log.find("Text not found: Spoken (Thai)\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Text not found: Spoken (Thai)"), log.rfind("Text not found: Spoken (Thai)")) << log;
    EXPECT_NE(log.find("Text not found: Pop_Test_1 (Thai)\n"), std::string::npos) << log;
    // A line the language has, even an empty one, is its own text: nothing missing.
    EXPECT_EQ(log.find("(French)"), std::string::npos) << log;
}

// A GetText call that fails answers "" with the pending error each time it is asked: a failure is
// not kept as the label's text, so the label comes back once the script answers again.
TEST_F(LocalizationTest, AFailedScriptCallIsAskedAgainNotRememberedAsEmpty)
{
    ASSERT_TRUE(text_test::InitScripts("failing = true\n"
                                       "local old = GetText\n"
                                       "function GetText(id, a, b, c)\n"
                                       "  if failing then error('tables not ready') end\n"
                                       "  return old(id, a, b, c)\n"
                                       "end"));
    const std::string savedLanguage = currentLanguageName;
    currentLanguageName = "English";
    LoadTextCsvBytes("a.csv", "Id,English\nLabel,Shown\n", main);
    test_support::LogCapture logged;
    EXPECT_EQ(GetText("Label"), "");
    EXPECT_EQ(GetText("Label"), "");
    const std::string log = logged.Take();
    size_t first = log.find("Something went wrong");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Something went wrong", first + 1), std::string::npos) << "the second failure is raised too: " << log;
    ASSERT_EQ(luaL_dostring(g_ActiveLua.GetState(), "failing = false"), 0);
    EXPECT_EQ(GetText("Label"), "Shown");
    currentLanguageName = savedLanguage;
}

// Screens ask for the same labels every frame: the script answers a text without values once, and
// again only after the tables, the language or the script's GetText changed. Texts with values are
// asked each time.
TEST_F(LocalizationTest, ATextWithoutValuesIsAskedOfTheScriptOnceUntilItsSourcesChange)
{
    ASSERT_TRUE(text_test::InitScripts("asked = 0\n"
                                       "local old = GetText\n"
                                       "function GetText(id, a, b, c) asked = asked + 1 return old(id, a, b, c) end"));
    lua_State* L = g_ActiveLua.GetState();
    auto asked = [L] {
        lua_getglobal(L, "asked");
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    };
    const std::string savedLanguage = currentLanguageName;
    currentLanguageName = "English";
    LoadTextCsvBytes("a.csv", "Id,English,French\nX,first $1,premier $1\n", main);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(GetText("X"), "first ");
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(GetText("X", "7"), "first 7");
    EXPECT_EQ(GetText("X", "8"), "first 8");
    EXPECT_EQ(asked(), 3) << "texts with values are asked each time";

    LoadTextCsvBytes("b.csv", "Id,English\nX,second\n", main);
    EXPECT_EQ(GetText("X"), "second") << "new tables";
    currentLanguageName = "French";
    EXPECT_EQ(GetText("X"), "premier ") << "another language";
    ASSERT_EQ(luaL_dostring(L, "function GetText(id) return 'scripted ' .. id end"), 0);
    EXPECT_EQ(GetText("X"), "scripted X") << "the script's GetText defined anew";
    ASSERT_TRUE(text_test::InitScripts());
    EXPECT_EQ(GetText("X"), "premier ") << "a new script state";
    currentLanguageName = savedLanguage;
}

// An alert asks whether its id is a text each frame it shows: the script answers once per id, and
// again only after the tables, the language or the script's IsText changed. A failed call is asked
// again, not remembered.
TEST_F(LocalizationTest, WhetherAnIdIsATextIsAskedOfTheScriptOnceUntilItsSourcesChange)
{
    ASSERT_TRUE(text_test::InitScripts("asked = 0\n"
                                       "failing = false\n"
                                       "local old = IsText\n"
                                       "function IsText(id)\n"
                                       "  asked = asked + 1\n"
                                       "  if failing then error('tables not ready') end\n"
                                       "  return old(id)\n"
                                       "end"));
    lua_State* L = g_ActiveLua.GetState();
    auto asked = [L] {
        lua_getglobal(L, "asked");
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    };
    const std::string savedLanguage = currentLanguageName;
    currentLanguageName = "English";
    LoadTextCsvBytes("a.csv", "Id,English,French\nX,first,\n", main);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(IsText("X"));
        EXPECT_FALSE(IsText("Y"));
    }
    EXPECT_EQ(asked(), 2) << "one question per id";

    LoadTextCsvBytes("b.csv", "Id,English\nY,second\n", main);
    EXPECT_TRUE(IsText("Y")) << "new tables";
    currentLanguageName = "French";
    const int beforeLanguage = asked();
    EXPECT_TRUE(IsText("Y")) << "another language: the English line stands in";
    EXPECT_EQ(asked(), beforeLanguage + 1) << "another language is asked anew";
    {
        test_support::LogCapture logged;
        ASSERT_EQ(luaL_dostring(L, "failing = true"), 0);
        EXPECT_FALSE(IsText("X"));
        EXPECT_FALSE(IsText("X"));
        logged.Take();
    }
    ASSERT_EQ(luaL_dostring(L, "failing = false"), 0);
    EXPECT_TRUE(IsText("X")) << "a failed answer is not kept";
    ASSERT_EQ(luaL_dostring(L, "function IsText(id) return id == 'Z' end"), 0);
    EXPECT_FALSE(IsText("X")) << "the script's IsText defined anew";
    EXPECT_TRUE(IsText("Z"));
    ASSERT_TRUE(text_test::InitScripts());
    EXPECT_TRUE(IsText("X")) << "a new script state";
    currentLanguageName = savedLanguage;
}

TEST_F(LocalizationTest, SampleTablesLoadForEveryScriptAndFitTheirCharacterSets)
{
    ASSERT_TRUE(text_test::InitScripts());
    test_support::LogCapture logged;
    LoadTextTables();
    logged.Take();
    struct {
        const char* language;
        int id;
        const char* quit;
    } cases[] = {{"English", 1, "Quit"},     {"Chinese_Simplified", 2, "退出"}, {"Japanese", 10, "終了"},
                 {"Korean", 11, "종료"},     {"Thai", 15, "ออก"},              {"Arabic", 17, "خروج"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetLanguageText(c.language, "Button_Quit"), c.quit) << c.language;
        EXPECT_EQ(GetNativeText(c.id, "Button_Quit"), c.quit) << c.language;
        for (const char* id : {"Title_Game", "Button_Continue", "Paragraph_Intro", "Sample_Line"}) {
            ASSERT_TRUE(IsLanguageText(c.language, id)) << c.language << " " << id;
            // Every text of a table can be shown with its language's fonts.
            EXPECT_TRUE(CanDisplayText(GetLanguageText(c.language, id), c.id)) << c.language << " " << id;
        }
    }
    // Lines a player meets early (the region window's warning, the options' display tab, the
    // enemies' pilot names, the starting mechs) are translated, not English fallbacks.
    const std::pair<const char*, int> translated[] = {{"Chinese_Simplified", 2}, {"Thai", 15}, {"Arabic", 17}};
    for (const auto& [language, id] : translated)
        for (const char* line : {"Warning_Title", "Video_Title", "Vek_First", "None"}) {
            EXPECT_NE(GetLanguageText(language, line), GetLanguageText("English", line)) << language << " " << line;
            EXPECT_TRUE(CanDisplayText(GetLanguageText(language, line), id)) << language << " " << line;
        }
    for (const char* line : {"Unit_PunchMech", "Unit_MortarMech", "Unit_BoltMech"}) {
        EXPECT_NE(GetLanguageText("Chinese_Simplified", line), GetLanguageText("English", line)) << line;
        EXPECT_TRUE(CanDisplayText(GetLanguageText("Chinese_Simplified", line), 2)) << line;
    }
    // A name typed with accented Latin letters shows in the CJK fonts as typed.
    for (int id : {2, 10, 11})
        EXPECT_TRUE(CanDisplayText("Hana \xC3\xB6 \xC3\x89mile", id)) << id;
    // No sample header names French, so French reads the English table.
    EXPECT_EQ(GetLanguageText("French", "Button_Quit"), "Quit");
    // The scripts' GetText reads the store in the language made effective, with its values.
    currentLanguageName = "Japanese";
    EXPECT_EQ(GetText("Button_Quit"), "終了");
    EXPECT_TRUE(IsText("Button_Quit"));
    EXPECT_FALSE(IsText("No_Such_Text"));
    currentLanguageName = "English";
    LoadTextCsvBytes("New.csv", "Id,English\nGreet,\"Hello $1, $2$3\"\n", {"English"});
    EXPECT_EQ(GetText("Greet", "Ada", "and", "!"), "Hello Ada, and!");
    EXPECT_EQ(GetText("No_Such_Text"), "No_Such_Text");
}

// The console, script errors and file names are ASCII whatever the language: every language's set
// (and so its fonts) holds the ASCII punctuation.
TEST_F(LocalizationTest, EveryLanguageCanShowTheAsciiPunctuationOfConsoleAndScriptErrors)
{
    ASSERT_TRUE(text_test::InitScripts());
    const std::string error = "Lua Error: scripts/missions.lua:12: '=' expected near 'end' [x] {y} <z> #1 @a ~b ^c |d `e $f &g _h \\i";
    for (int id : {1, 2, 10, 11, 15, 17}) {
        EXPECT_TRUE(CanDisplayText(error, id)) << "language " << id;
        EXPECT_TRUE(CanDisplayText("> lua > Command unrecognized; ERROR: (50%) * 2 + 1 = \"ok\"?!", id)) << id;
    }
    text_test::CloseScripts();
}

// Every upgrade the sample's weapons name ("<weapon>_Upgrade1", "_Upgrade2") has the description its
// tooltip shows ("<weapon>_A_UpgradeDescription", "_B_"): without it the tooltip's text is empty.
TEST_F(LocalizationTest, EverySampleUpgradeHasADescription)
{
    ASSERT_TRUE(text_test::InitScripts());
    test_support::LogCapture logged;
    LoadTextTables();
    logged.Take();
    std::ifstream file(std::string(test_paths::kContentDir) + "/scripts/localization/Weapons.csv", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const Rows rows = ParseCsv(bytes.str());
    int upgrades = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].empty())
            continue;
        const std::string& id = rows[r][0];
        for (const auto& [suffix, table] : {std::pair<const char*, const char*>{"_Upgrade1", "_A"}, {"_Upgrade2", "_B"}}) {
            const std::string tail(suffix);
            if (id.size() <= tail.size() || id.compare(id.size() - tail.size(), tail.size(), tail) != 0)
                continue;
            ++upgrades;
            const std::string description = id.substr(0, id.size() - tail.size()) + table + "_UpgradeDescription";
            EXPECT_FALSE(GetLanguageText("English", description).empty()) << description;
            EXPECT_TRUE(IsLanguageText("English", description)) << description;
        }
    }
    EXPECT_GE(upgrades, 8);
    text_test::CloseScripts();
}

// The options' d-pad button reads "D-pad: <mode>" and its tooltip's title names the same mode, in
// every language: the title once called the unit mode "quick" under a button that said "units".
TEST_F(LocalizationTest, TheDpadTooltipsTitleNamesTheModeItsButtonShows)
{
    ASSERT_TRUE(text_test::InitScripts());
    test_support::LogCapture logged;
    LoadTextTables();
    logged.Take();
    const std::pair<const char*, const char*> modes[] = {{"TipTitle_DPAD_Quick", "Gamepad_Mode_Quick_Select"},
                                                         {"TipTitle_DPAD_Tile", "Gamepad_Mode_Tile_Select"},
                                                         {"TipTitle_DPAD_TileInvert", "Gamepad_Mode_Tile_invertes"}};
    for (const char* language : {"English", "Chinese_Simplified", "Chinese_Traditional", "Japanese", "Korean", "Thai",
                                 "Arabic"}) {
        std::string button = GetLanguageText(language, "Gamepad_Mode");
        const size_t value = button.find("$1");
        ASSERT_NE(value, std::string::npos) << language;
        for (const auto& [title, mode] : modes) {
            std::string expected = button;
            expected.replace(value, 2, GetLanguageText(language, mode));
            EXPECT_EQ(GetLanguageText(language, title), expected) << language << " " << title;
        }
    }
    text_test::CloseScripts();
}

// Every line of the English tables is in each translated table of the sample, with the same
// values ($1 .. $9) and line breaks as the English line, and shows with the language's own fonts:
// a line a table lacks is shown in English in the middle of the language's screens. The language
// names are left out of the font check: the language menu shows each in the language it names.
TEST_F(LocalizationTest, EveryTranslatedTableHoldsEveryEnglishLineAndCanShowIt)
{
    ASSERT_TRUE(text_test::InitScripts());
    test_support::LogCapture logged;
    LoadTextTables();
    logged.Take();
    // The English ids and texts, read from the tables the program reads them from.
    std::map<std::string, std::string> english;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(test_paths::kContentDir) + "/scripts/localization")) {
        if (entry.path().extension() != ".csv")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const Rows rows = ParseCsv(bytes.str());
        for (size_t r = 1; r < rows.size(); ++r)
            if (!rows[r].empty() && !rows[r][0].empty())
                english[rows[r][0]] = GetLanguageText("English", rows[r][0]);
    }
    ASSERT_GE(english.size(), 1000u) << "the sample's English tables were read";
    // The values and line breaks a text holds, in order of appearance.
    auto codes = [](const std::string& text) {
        std::multiset<std::string> found;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '$' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                found.insert(text.substr(i, 2));
            else if (text[i] == '\n')
                found.insert("line break");
        }
        return found;
    };
    const std::string savedLanguage = currentLanguageName;
    const std::pair<const char*, int> languages[] = {
        {"Chinese_Simplified", 2}, {"Chinese_Traditional", 12}, {"Japanese", 10},
        {"Korean", 11},            {"Thai", 15},                {"Arabic", 17}};
    for (const auto& [language, id] : languages) {
        currentLanguageName = language;
        std::string missing, broken, unshown;
        for (const auto& [key, text] : english) {
            if (!IsTranslatedText(key)) {
                missing += " " + key;
                continue;
            }
            const std::string line = GetLanguageText(language, key);
            if (codes(line) != codes(text))
                broken += "\n  " + key + ": \"" + line + "\" for \"" + text + "\"";
            std::string glyphs = line;
            glyphs.erase(std::remove(glyphs.begin(), glyphs.end(), '\n'), glyphs.end());
            if (key.rfind("Language_Name_", 0) != 0 && !CanDisplayText(glyphs, id))
                unshown += "\n  " + key + ": \"" + line + "\"";
        }
        EXPECT_EQ(missing, "") << language << " lacks these English lines:" << missing;
        EXPECT_EQ(broken, "") << language << " lines whose values or line breaks differ from English:" << broken;
        EXPECT_EQ(unshown, "") << language << " lines with characters its fonts lack (scripts/charsets.lua):" << unshown;
    }
    currentLanguageName = savedLanguage;
}

// A text id given twice in one table shows whichever row is read last, and the other text is dead:
// every table of the sample (each language's folder too) names each id once.
TEST(SampleTextTablesTest, NoTableGivesATextIdTwice)
{
    int tables = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(test_paths::kContentDir) + "/scripts/localization")) {
        if (entry.path().extension() != ".csv")
            continue;
        ++tables;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        const Rows rows = ParseCsv(bytes.str());
        std::map<std::string, size_t> first;
        for (size_t r = 1; r < rows.size(); ++r) {
            if (rows[r].empty() || rows[r][0].empty())
                continue;
            const auto [at, inserted] = first.emplace(rows[r][0], r + 1);
            EXPECT_TRUE(inserted) << entry.path().string() << ": \"" << rows[r][0] << "\" in rows " << at->second
                                  << " and " << r + 1;
        }
    }
    EXPECT_GE(tables, 10) << "the sample's text tables were found";
}
}  // namespace
