// Fonts asked some points larger or smaller than a text style, on the sample content's fonts:
// they resolve to loaded fonts drawn larger or smaller, never to an id that names no font (which
// draws in the fallback bold 12, whatever size was meant).
#include <cstdlib>
#include <string>
#include <vector>

#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/FontSizing.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/profile/OnScreenRename.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"
#include "tests/game/board/DrawTestSupport.h"

namespace {
class FontSizingTest : public RecordedDrawTest {
protected:
    void TearDown() override
    {
        SetSetting("large_font", 0);
        SetLanguage(1);
        FontControl::LoadFontScript();
        ResetTextTables();
        RecordedDrawTest::TearDown();
    }
    void Use(int language, int large)
    {
        SetLanguage(language);
        SetSetting("large_font", large);
        FontControl::LoadFontScript();
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
    }
    static std::string Name(int id) { return "font " + std::to_string(id); }
};

const int kBuiltIn[] = {FONT_TINY,  FONT_SMALL,     FONT_NORMAL, FONT_BOLD,    FONT_BOLD_13,
                        FONT_LARGE, FONT_NORMAL_12, FONT_TITLE,  FONT_HEADLINE};
const char* const kStyles[] = {"TooltipText", "TooltipTitle", "StatsText", "StatsTitle", "CorpText",
                               "Keyboard",    "Title",        "Objectives", "EndTurn",   "ReactorFont"};
}  // namespace

// The keyboard's words (Shift, Del, Alt, Space, Accept) and its accent hints are drawn in fonts
// smaller than its letters' font, with and without large text: each stands no wider and no taller
// than it would in the letters' font.
TEST_F(FontSizingTest, TheKeyboardsWordsAndAccentHintsStandSmallerThanItsLetters)
{
    rec.texts = true;
    for (int large : {0, 1}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        Use(1, large);
        const int letters = FontControl::GetFontStyle(1, "Keyboard");
        ASSERT_TRUE(FontControl::HasFont(letters)) << letters;
        for (int points : {-3, -4}) {
            const int small = FontSizedBy(letters, points);
            EXPECT_TRUE(FontControl::HasFont(small)) << points << " gave " << small;
            EXPECT_LT(GetDrawnHeight(small), GetDrawnHeight(letters)) << points << " gave " << small;
        }
        OnScreenRename keyboard{g_ActiveLua};
        keyboard.OpenWithName("Ada", nullptr);
        rec.Clear();
        keyboard.Render();
        const DrawRecorder shown = rec;
        struct {
            std::string text;
            const char* what;
        } smaller[] = {{"     " + GetText("Gamepad_Shift"), "Shift"},
                       {GetText("Gamepad_Del"), "Del"},
                       {"     " + GetText("Gamepad_Alt"), "Alt"},
                       {"     " + GetText("Gamepad_Space"), "Space"},
                       {"     " + GetText("Gamepad_Accept"), "Accept"},
                       {"\xC3\xA9", "the accent hint on e"}};
        for (const auto& s : smaller) {
            const DrawCall* drawn = shown.FindText(s.text);
            ASSERT_NE(drawn, nullptr) << s.what;
            rec.Clear();
            DrawTextCentered(letters, 0, 0, s.text, GL_Color(255, 255, 255, 1.0f));
            const DrawCall* asLetters = rec.FindText(s.text);
            ASSERT_NE(asLetters, nullptr) << s.what;
            EXPECT_LE(drawn->w, asLetters->w) << s.what << " is drawn wider than in the letters' font";
            EXPECT_LE(drawn->h, asLetters->h) << s.what << " is drawn taller than in the letters' font";
        }
    }
}

// Every style of the font script names a loaded font, with large text and in a language that takes
// a size less for its longer words (the script's own steps give 17 and 19, which are no fonts);
// large text never makes a style smaller, the longer words' step never larger.
TEST_F(FontSizingTest, EveryStyleResolvesToALoadedFontThatLargeTextGrowsAndLongWordsShrink)
{
    struct Case {
        int language, large;
    };
    const Case cases[] = {{1, 0}, {1, 1}, {6, 0}, {6, 1}};
    std::vector<std::vector<int>> fonts;
    for (const Case& c : cases) {
        Use(c.language, c.large);
        fonts.emplace_back();
        for (const char* style : kStyles) {
            const int font = FontControl::GetFontStyle(c.language, style);
            EXPECT_TRUE(FontControl::HasFont(font))
                << style << ", language " << c.language << (c.large ? ", large" : "") << ": " << font;
            fonts.back().push_back(font);
        }
    }
    for (size_t s = 0; s < std::size(kStyles); ++s) {
        SCOPED_TRACE(kStyles[s]);
        for (size_t english : {0u, 1u}) {
            // Large text against normal, in both languages.
            EXPECT_LE(GetDrawnHeight(fonts[english * 2][s]), GetDrawnHeight(fonts[english * 2 + 1][s]))
                << (english ? "language 6" : "English") << ": large " << fonts[english * 2 + 1][s] << ", normal "
                << fonts[english * 2][s];
            // The longer words' language against English, with the same setting.
            EXPECT_LE(GetDrawnHeight(fonts[2 + english][s]), GetDrawnHeight(fonts[english][s]))
                << (english ? "large" : "normal") << ": language 6 " << fonts[2 + english][s] << ", English "
                << fonts[english][s];
        }
    }
}

// A built-in font made some points larger or smaller is a loaded font drawn larger or smaller,
// and stays as it is only where no loaded font lies on that side.
TEST_F(FontSizingTest, AFontMadeLargerOrSmallerIsALoadedFontOnThatSide)
{
    Use(1, 0);
    DrawnHeight lowest = GetDrawnHeight(FONT_HEADLINE), highest = GetDrawnHeight(FONT_TINY);
    for (int font : kBuiltIn) {
        ASSERT_TRUE(FontControl::HasFont(font)) << Name(font);
        lowest = std::min(lowest, GetDrawnHeight(font));
        highest = std::max(highest, GetDrawnHeight(font));
    }
    for (int font : kBuiltIn) {
        const DrawnHeight own = GetDrawnHeight(font);
        for (int points : {-4, -3, -2, -1, 1, 2, 3, 5}) {
            const int sized = FontSizedBy(font, points);
            const std::string when = Name(font) + (points > 0 ? " + " : " - ") + std::to_string(std::abs(points)) +
                                     " gave " + std::to_string(sized);
            EXPECT_TRUE(FontControl::HasFont(sized)) << when;
            const DrawnHeight got = GetDrawnHeight(sized);
            if (points < 0 && own == lowest)
                EXPECT_EQ(sized, font) << when;
            else if (points < 0)
                EXPECT_LT(got, own) << when;
            else if (own == highest)
                EXPECT_EQ(sized, font) << when;
            else
                EXPECT_LT(own, got) << when;
        }
    }
    // Two points on a 12 point text font reach the 14 point one, whose letters stand taller: the
    // four 12 point fonts that differ only in their line are not "two points larger".
    EXPECT_LT(GetDrawnHeight(FONT_BOLD).letters, GetDrawnHeight(FontSizedBy(FONT_BOLD, 2)).letters);
    // A face of its own moves within its sizes, a language's bitmap font stays.
    EXPECT_EQ(FontSizedBy(35, -3), 32);
    EXPECT_EQ(FontSizedBy(104, -3), 104);
}
