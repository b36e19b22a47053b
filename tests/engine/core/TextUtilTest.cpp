#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

const char* kError = "Error converting string.";

class TextUtilTest : public ::testing::Test {
protected:
    void SetUp() override { savedLanguage = currentLanguage; }
    void TearDown() override { currentLanguage = savedLanguage; }
    int savedLanguage = 0;
};

TEST_F(TextUtilTest, Utf8AndUtf32RoundTrip)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9D\x84\x9E";  // "Grüße € 𝄞"
    const std::u32string expected = U"Gr\u00FC\u00DFe \u20AC \U0001D11E";
    EXPECT_EQ(Utf8ToUtf32(text), expected);
    EXPECT_EQ(Utf32ToUtf8(expected), text);
    EXPECT_EQ(Utf8ToUtf32(""), U"");
    EXPECT_EQ(Utf32ToUtf8(U""), "");
}

TEST_F(TextUtilTest, TruncateCountsCharactersAndCutsOnTheirBoundaries)
{
    const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E" "b";  // "aü€𝄞b"
    const struct {
        size_t chars;
        std::string expected;
    } cases[] = {
        {0, ""}, {1, "a"}, {2, "a\xC3\xBC"}, {3, "a\xC3\xBC\xE2\x82\xAC"}, {4, "a\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        {5, text}, {50, text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateUtf8(text, c.chars), c.expected) << c.chars;
    // Stray continuation bytes at the start belong to no character and are kept with the first.
    EXPECT_EQ(TruncateUtf8("\x80\x80xy", 1), "\x80\x80x");
}

TEST_F(TextUtilTest, WideTextUsesSurrogatePairsOutsideTheBasicPlane)
{
    const std::string text = "a\xC3\xA9\xF0\x9D\x84\x9E";  // "aé𝄞"
    const std::u16string wide = Utf8ToWide(text);
    EXPECT_EQ(wide, (std::u16string{u'a', u'\u00E9', char16_t(0xD834), char16_t(0xDD1E)}));
    EXPECT_EQ(WideToUtf8(wide), text);
}

TEST_F(TextUtilTest, InvalidInputGivesTheErrorTextInsteadOfThrowing)
{
    const std::string badUtf8[] = {
        "\xC3\x28",          // broken two-byte sequence
        "abc\xFF",           // byte that never occurs in UTF-8
        "\xE2\x82",          // truncated three-byte sequence
        "\xED\xA0\x80",      // encoded surrogate
    };
    const std::string err = kError;
    const std::u32string err32(err.begin(), err.end());
    const std::u16string err16(err.begin(), err.end());
    for (const std::string& bad : badUtf8) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Utf8ToUtf32(bad), err32);
        EXPECT_EQ(Utf8ToWide(bad), err16);
    }
    EXPECT_EQ(Utf32ToUtf8(std::u32string(1, char32_t(0x110000))), err);
    EXPECT_EQ(Utf32ToUtf8(std::u32string(1, char32_t(0xD800))), err);
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xDC00))), err);
}

TEST_F(TextUtilTest, UpperCaseKeepsTheDotOfTheTurkishI)
{
    currentLanguage = 1;  // English
    EXPECT_EQ(ToUpperText("istanbul"), "ISTANBUL");
    EXPECT_EQ(ToUpperText("hello, world 42"), "HELLO, WORLD 42");

    currentLanguage = 16;  // Turkish
    EXPECT_EQ(ToUpperText("izmir"), "\xC4\xB0ZM\xC4\xB0R");                 // İZMİR
    EXPECT_EQ(ToUpperText("\xC3\xA7i\xC4\x9F"), "\xC3\x87\xC4\xB0\xC4\x9E");  // çiğ -> ÇİĞ
    EXPECT_EQ(Utf32ToLocale(U"kivi"), U"K\u0130V\u0130");
}

TEST_F(TextUtilTest, UpperCaseHandlesLettersBeyondAscii)
{
    currentLanguage = 1;
    EXPECT_EQ(ToUpperText("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");          // été -> ÉTÉ
    EXPECT_EQ(ToUpperText("\xD0\xBC\xD0\xB8\xD1\x80"), "\xD0\x9C\xD0\x98\xD0\xA0");  // мир -> МИР
    EXPECT_EQ(Utf32ToLocale(U"\u03B1\u03B2"), U"\u0391\u0392");                 // αβ -> ΑΒ
    EXPECT_EQ(ToUpperText(""), "");
}

TEST_F(TextUtilTest, AMissingLocaleIsReportedAndTheTextStillUpperCased)
{
    currentLanguage = 0;  // no language chosen yet: no locale name at all
    test_support::LogCapture logged;
    std::string first = ToUpperText("no locale here");
    std::string second = ToUpperText("no locale here");  // a cache hit builds no locale
    std::string out = logged.Take();
    EXPECT_EQ(first, "NO LOCALE HERE");
    EXPECT_EQ(second, first);
    EXPECT_EQ(out, "Locale not supported by system!\n");
}

// The cache key is the source text alone, so a cached text keeps its first result after a change
// of language; that makes the cache's eviction order visible from outside.
TEST_F(TextUtilTest, UpperCaseCacheEvictsTheLeastRecentlyUsedText)
{
    currentLanguage = 1;
    EXPECT_EQ(ToUpperText("kilim"), "KILIM");
    EXPECT_EQ(ToUpperText("pilaki"), "PILAKI");
    for (int i = 0; i < 1022; ++i)
        ToUpperText("filler " + std::to_string(i));
    // 1024 texts cached; touching "kilim" makes "pilaki" the least recently used.
    currentLanguage = 16;
    EXPECT_EQ(ToUpperText("kilim"), "KILIM");  // still the English result: a hit
    ToUpperText("one more text");              // evicts "pilaki"
    EXPECT_EQ(ToUpperText("kilim"), "KILIM");
    EXPECT_EQ(ToUpperText("pilaki"), "P\xC4\xB0LAK\xC4\xB0");  // recomputed in Turkish
    EXPECT_EQ(ToUpperText("filler 1021"), "FILLER 1021");          // still cached from before
    EXPECT_EQ(ToUpperText("yeni kitap"), "YEN\xC4\xB0 K\xC4\xB0TAP");
}

TEST_F(TextUtilTest, ReplaceAllDoesNotSearchTheReplacementAgain)
{
    struct Case { std::string text, search, replacement, expected; };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "b", "xbx", "axbxcaxbxc"},
        {"hello", "l", "", "heo"},
        {"$1 and $1", "$1", "$1$1", "$1$1 and $1$1"},
        {"nothing", "x", "y", "nothing"},
        {"", "a", "b", ""},
        {"abab", "abab", "", ""},
        {"keep", "", "x", "keep"},  // an empty search changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.search + " / " + c.replacement);
        std::string text = c.text;
        ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(TextUtilTest, StringToIntReadsTheLeadingNumber)
{
    struct Case { std::string text; int value; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"-7", -7}, {"42abc", 42}, {"  12", 12}, {"+5", 5}, {"x12", 0}, {"3.9", 3},
        {"2147483647", 2147483647}, {"-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(StringToInt(c.text), c.value);
    }
}

TEST_F(TextUtilTest, ParseFloatReadsTheLeadingNumber)
{
    struct Case { std::string text; float value; };
    const Case cases[] = {
        {"2", 2.0f}, {"1.5", 1.5f}, {"2x", 2.0f}, {"  0.75 big", 0.75f}, {"-3.25", -3.25f}, {"1e2", 100.0f},
        {".5", 0.5f}, {"", 0.0f}, {"big", 0.0f}, {"x2", 0.0f}, {"-", 0.0f}, {"1e99", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_FLOAT_EQ(ParseFloat(c.text), c.value);
    }
}

TEST_F(TextUtilTest, FormatTimeStringClockForm)
{
    struct Case { float seconds; std::string text; };
    const Case cases[] = {
        {3725.5f, "1:02:05"}, {3909.0f, "1:05:09"}, {0.0f, "0:00:00"}, {59.9f, "0:00:59"},
        {60.0f, "0:01:00"}, {36000.0f, "10:00:00"}, {3599.0f, "0:59:59"}, {90061.0f, "25:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds));
        EXPECT_EQ(FormatTimeString(c.seconds, true), c.text);
    }
}

// Outside the clock form the scripts word the time: they get the language's name, the hours and
// minutes without leading zeros and the seconds text with one.
TEST_F(TextUtilTest, FormatTimeStringLetsTheScriptsWordIt)
{
    currentLanguage = 1;
    // Closed again before the process ends, as the program's shutdown does.
    struct CloseScripts {
        ~CloseScripts() { g_ActiveLua.Close(); }
    } closeScripts;
    test_support::LogCapture logged;
    g_ActiveLua.Init();
    logged.Take();
    lua_State* L = g_ActiveLua.GetState();
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(luaL_dostring(L, "function GetTimeString(l, h, m, s) return l .. '|' .. h .. '|' .. m .. '|' .. s end"), 0);

    const std::string name = GetCurrentLanguageName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(FormatTimeString(3725.5f, false), name + "|1|2|05");
    EXPECT_EQ(FormatTimeString(59.0f, false), name + "|0|0|59");
    EXPECT_EQ(FormatTimeString(36610.0f, false), name + "|10|10|10");

    // A failing script gives an empty text and no exception.
    ASSERT_EQ(luaL_dostring(L, "function GetTimeString() error('no wording') end"), 0);
    logged.Take();
    EXPECT_EQ(FormatTimeString(5.0f, false), "");
    logged.Take();
    ClearLastLuaError();
}

}  // namespace
