#include <gtest/gtest.h>

#include "engine/ui/ArabicShaping.h"
#include "engine/ui/TextTestSupport.h"

namespace {
class ArabicShapingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(text_test::InitScripts()); }
    void TearDown() override { text_test::CloseScripts(); }
};

struct ShapeCase {
    const char* name;
    std::u32string in;
    std::u32string out;
};

TEST_F(ArabicShapingTest, LettersTakeTheirContextualForms)
{
    const ShapeCase cases[] = {
        {"lone beh", U"\u0628", U"\uFE8F"},
        {"beh between behs is medial", U"\u0628\u0628\u0628", U"\uFE91\uFE92\uFE90"},
        {"beh before alef", U"\u0628\u0627", U"\uFE91\uFE8E"},
        // Alef does not join the following letter, so the beh after it starts afresh.
        {"alef breaks the join", U"\u0628\u0627\u0628", U"\uFE91\uFE8E\uFE8F"},
        {"a harakah between letters is skipped", U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},
        {"lam alef alone", U"\u0644\u0627", U"\uFEFB"},
        {"lam alef after a joining letter", U"\u0628\u0644\u0627", U"\uFE91\uFEFC"},
        {"lam with hamza alefs", U"\u0644\u0623 \u0644\u0625 \u0644\u0622", U"\uFEF7 \uFEF9 \uFEF5"},
        {"a mark between lam and alef stays after the ligature", U"\u0644\u064E\u0627", U"\uFEFB\u064E"},
        {"tatweel joins and stays", U"\u0628\u0640\u0628", U"\uFE91\u0640\uFE8F"},
        {"hamza is isolated only", U"\u0621\u0628", U"\uFE80\uFE8F"},
        {"latin passes through", U"ab 12", U"ab 12"},
        {"space ends a word", U"\u0628 \u0628", U"\uFE8F \uFE8F"},
    };
    for (const ShapeCase& c : cases)
        EXPECT_EQ(ShapeArabic(c.in), c.out) << c.name;
}

struct OrderCase {
    const char* name;
    std::u32string in;
    std::u32string out;
};

TEST_F(ArabicShapingTest, LinesRunRightToLeftWithLatinAndDigitsLeftToRight)
{
    const std::u32string a1 = U"\uFE91\uFE8E";  // two letters of the first word
    const std::u32string a2 = U"\uFEDF\uFEE4";
    const OrderCase cases[] = {
        {"one word reversed", a1, U"\uFE8E\uFE91"},
        // Arabic paragraph: second Arabic word, the Latin words in their own order, first word
        // (the Latin group takes its trailing space along when it is turned).
        {"latin inside arabic", a1 + U" ab cd " + a2, U"\uFEE4\uFEDFab cd  \uFE8E\uFE91"},
        {"ascii digits keep their order", a1 + U" 123", U"123 \uFE8E\uFE91"},
        {"arabic-indic digits reverse like letters", U"\u0661\u0662", U"\u0662\u0661"},
        // Latin paragraph: the Arabic words and the spaces after them move as one group.
        {"arabic inside latin", U"ab " + a1 + U" " + a2 + U" cd", U"ab  \uFEE4\uFEDF \uFE8E\uFE91cd"},
        {"brackets mirror in an arabic run", U"(" + a1 + U")", U"(\uFE8E\uFE91)"},
        {"empty", U"", U""},
        // Numbers keep their separators and their order, alone or inside either paragraph.
        {"a clock alone", U"0:10:29", U"0:10:29"},
        {"a clock after an arabic label", a1 + U" 0:10:29", U"0:10:29 \uFE8E\uFE91"},
        {"a clock before an arabic label", U"0:00:22 " + a1, U"\uFE8E\uFE91 0:00:22"},
        {"thousands and decimals", a1 + U" 1,250 2.5", U"2.5 1,250 \uFE8E\uFE91"},
        {"a number between arabic words", a1 + U" 3 " + a2, U"\uFEE4\uFEDF 3 \uFE8E\uFE91"},
        {"a date in a latin line", U"on 12/05 " + a1, U"on 12/05 \uFE8E\uFE91"},
        // A separator that ends a number is punctuation again.
        {"a full stop after a number", a1 + U" 3.", U".3 \uFE8E\uFE91"},
        // A line with no Arabic letter at all is left as it is written.
        {"an english line", U"Enemies retreat in 3 turns", U"Enemies retreat in 3 turns"},
        {"a score with a colon", U"Score: 12", U"Score: 12"},
        // Brackets and punctuation between Latin words and numbers are not turned or mirrored.
        {"a version with its date", U"v. 1.2.93 (3-12-2024)", U"v. 1.2.93 (3-12-2024)"},
        {"an english fallback line", U"Kills (12): 5", U"Kills (12): 5"},
        {"an arabic word in brackets in a latin line", U"ab (" + a1 + U")", U"ab (\uFE8E\uFE91)"},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(ReorderRightToLeft(c.in), c.out) << c.name;
}

TEST_F(ArabicShapingTest, MirrorBracketPairsByPosition)
{
    EXPECT_EQ(MirrorBracket(U'('), U')');
    EXPECT_EQ(MirrorBracket(U')'), U'(');
    EXPECT_EQ(MirrorBracket(U'\u300C'), U'\u300D');
    EXPECT_EQ(MirrorBracket(U'a'), U'a');
}
}  // namespace
