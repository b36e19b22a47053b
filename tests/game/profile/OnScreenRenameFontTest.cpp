// Font sizes asked as some points more or less than a text style, on the sample content's fonts:
// the on-screen keyboard's small labels, the styles the font script gives with large text and in
// the languages that need more room, and the game-over summary's larger text.
#include <string>
#include <vector>

#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/profile/OnScreenRename.h"
#include "game/scriptapi/ActiveLua.h"
#include "support/LogCapture.h"
#include "tests/game/board/DrawTestSupport.h"

namespace {
class FontSizeTest : public RecordedDrawTest {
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
    // How tall a font draws a line of letters.
    static float Height(int font) { return GetTextSizeForStyle(font, kNoWrap, "Hdgy").y; }
};
}  // namespace

// The keyboard's special keys (Shift, Del, Alt, Space, Accept) and the accent hints stand in a
// smaller font than the letters, with or without large text.
TEST_F(FontSizeTest, TheKeyboardsSpecialKeysAndAccentHintsAreSmallerThanItsLetters)
{
    rec.texts = true;
    for (int large : {0, 1}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        Use(1, large);
        OnScreenRename keyboard{g_ActiveLua};
        keyboard.OpenWithName("Ada", nullptr);
        rec.Clear();
        keyboard.Render();
        auto drawn = [&](const std::string& text) -> const DrawCall* { return rec.FindText(text); };
        const DrawCall* letter = drawn("q");
        ASSERT_NE(letter, nullptr);
        ASSERT_GT(letter->h, 0.0f);
        const std::vector<std::string> special = {"     " + GetText("Gamepad_Shift"), GetText("Gamepad_Del"),
                                                  "     " + GetText("Gamepad_Alt"), "     " + GetText("Gamepad_Space"),
                                                  "     " + GetText("Gamepad_Accept")};
        for (const std::string& label : special) {
            const DrawCall* c = drawn(label);
            ASSERT_NE(c, nullptr) << label;
            EXPECT_LT(c->h, letter->h) << label << " is not smaller than the letters";
        }
        const DrawCall* accent = drawn("\xC3\xA9");  // the hint on "e": its first variant
        ASSERT_NE(accent, nullptr);
        EXPECT_LT(accent->h, letter->h) << "the accent hint is not smaller than the letters";
    }
}

// Every style the font script gives resolves to a loaded font, with large text and in the
// languages that take a size less (the script asks 17 and 19, which are no fonts, and 14); and a
// font made some points larger or smaller draws larger or smaller, never the other way.
TEST_F(FontSizeTest, StylesAndSizedFontsResolveToLoadedFontsOfTheRightSize)
{
    const char* styles[] = {"TooltipText", "TooltipTitle", "StatsText", "StatsTitle", "CorpText",
                            "Keyboard",    "Title",        "Objectives", "EndTurn",   "ReactorFont"};
    for (int language : {1, 6}) {
        for (int large : {0, 1}) {
            Use(language, large);
            for (const char* style : styles) {
                const std::string when = std::string(style) + ", language " + std::to_string(language) +
                                         (large ? ", large" : "");
                const int font = FontControl::GetFontStyle(language, style);
                EXPECT_TRUE(FontControl::HasFont(font)) << when << " resolved to " << font;
            }
            // Large text makes the titles larger, not the fallback font.
            if (large) {
                Use(language, 0);
                const float normal = Height(FontControl::GetFontStyle(language, "TooltipTitle"));
                Use(language, 1);
                EXPECT_GE(Height(FontControl::GetFontStyle(language, "TooltipTitle")), normal) << language;
            }
        }
    }
    Use(1, 0);
    for (int font : {FONT_SMALL, FONT_NORMAL, FONT_BOLD, FONT_NORMAL_12, FONT_BOLD_13, FONT_LARGE}) {
        for (int points : {-4, -3, -2, 2, 3}) {
            const int sized = FontSizedBy(font, points);
            const std::string when = std::to_string(font) + (points > 0 ? " + " : " - ") + std::to_string(std::abs(points));
            EXPECT_TRUE(FontControl::HasFont(sized)) << when << " gave " << sized;
            if (points < 0) {
                EXPECT_LE(Height(sized), Height(font)) << when << " gave " << sized;
            } else {
                EXPECT_GE(Height(sized), Height(font)) << when << " gave " << sized;
            }
        }
    }
    // The game-over summary's text two points up is a larger font than the tooltip text.
    const int text = FontControl::GetFontStyle(1, "TooltipText");
    EXPECT_GT(Height(FontSizedBy(text, 2)), Height(text));
    // The keyboard's small labels are a smaller font than its letters.
    const int keys = FontControl::GetFontStyle(1, "Keyboard");
    EXPECT_LT(Height(FontSizedBy(keys, -3)), Height(keys));
}
