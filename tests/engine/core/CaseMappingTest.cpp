/*
 * Checks how small letters become capitals, for single code points and for whole UTF-8 texts. The
 * texts are tried under several values of the global currentLanguage. Neither may depend on or
 * change the C library's locale, which is read before and after and compared.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/core/CaseMapping.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"

namespace {
// The distance to the capital varies: U+0105 goes down by one to U+0104, while U+00FF goes up to
// U+0178.
TEST(CaseMappingTest, LettersOfTheGamesScriptsHaveTheirCapitals)
{
    struct {
        char32_t small, capital;
    } pairs[] = {
        {U'a', U'A'},         {U'z', U'Z'},         {U'\u00E9', U'\u00C9'}, {U'\u00FE', U'\u00DE'},
        {U'\u00FF', U'\u0178'}, {U'\u0105', U'\u0104'}, {U'\u0142', U'\u0141'}, {U'\u0144', U'\u0143'},
        {U'\u015B', U'\u015A'}, {U'\u017C', U'\u017B'}, {U'\u017A', U'\u0179'}, {U'\u0151', U'\u0150'},
        {U'\u011F', U'\u011E'}, {U'\u015F', U'\u015E'}, {U'\u0131', U'I'},      {U'\u03B1', U'\u0391'},
        {U'\u03C2', U'\u03A3'}, {U'\u03C9', U'\u03A9'}, {U'\u03AC', U'\u0386'}, {U'\u0430', U'\u0410'},
        {U'\u044F', U'\u042F'}, {U'\u0451', U'\u0401'}, {U'\u045F', U'\u040F'},
    };
    // A capital has to map to itself, so text that is already upper case stays as it is.
    for (auto p : pairs) {
        EXPECT_EQ(ToUpperCodePoint(p.small), p.capital) << std::hex << static_cast<unsigned>(p.small);
        EXPECT_EQ(ToUpperCodePoint(p.capital), p.capital) << std::hex << static_cast<unsigned>(p.capital);
    }
    // No single capital, or not a letter: unchanged.
    for (char32_t c : {U'\u00DF', U'\u00F7', U'1', U'\u0130', U'\u4E00', U'\u0E01', U'\u0628', U'\u00D7'})
        EXPECT_EQ(ToUpperCodePoint(c), c) << std::hex << static_cast<unsigned>(c);
}

TEST(CaseMappingTest, NeedsNoLocaleOfTheMachine)
{
    // The result is the same whatever the C library's locale is, and the locale is left alone.
    std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(ToUpperCodePoint(U'\u0436'), U'\u0416');
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
    EXPECT_TRUE(HasCaseMapping(16));
    EXPECT_FALSE(HasCaseMapping(0));
}
TEST(CaseMappingTest, UpperCasedTextsNeedNoInstalledLocale)
{
    struct {
        int language;
        const char* in;
        const char* out;
    } cases[] = {
        {6, "łódź", "ŁÓDŹ"},
        {8, "ёж", "ЁЖ"},
        {16, "ışık", "IŞIK"},
        {4, "straße", "STRAßE"},  // ß has no single capital
    };
    // Kept as a copy, because a later setlocale call may overwrite the returned buffer.
    std::string before = std::setlocale(LC_ALL, nullptr);
    for (const auto& c : cases) {
        currentLanguage = c.language;
        EXPECT_EQ(ToUpperText(c.in), c.out) << c.in;
    }
    // The global outlives the test, so it is not left at the last case's 4.
    currentLanguage = 1;
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}
}  // namespace
