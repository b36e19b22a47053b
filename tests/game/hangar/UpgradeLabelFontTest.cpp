// The upgrade screen's small labels (the toggles' "Hull", "Stride", the upgrade names, the pilot's
// "Locked" skills) in the scripts that draw from bitmap fonts: read from the built sample fonts,
// their letters stand as tall as the same labels in Latin text.
#include <gtest/gtest.h>

#include "Utilities/FontControl.h"
#include "Utilities/ResourceArchive.h"
#include "engine/core/Language.h"
#include "engine/ui/TextTestSupport.h"
#include "game/hangar/ResearchControl.h"
#include "support/LogCapture.h"

namespace {
// The drawn height of a letter: the height of its glyph's quad.
float LetterHeight(const Font& font, char32_t letter)
{
    auto it = font.glyphMap.find(static_cast<uint32_t>(letter));
    if (it == font.glyphMap.end() || it->second >= font.glyphs.size())
        return 0.0f;
    return font.glyphs[it->second].Height();
}
}  // namespace

TEST(UpgradeLabelFontTest, EveryScriptDrawsTheSmallLabelsAsTallAsLatinText)
{
    ASSERT_TRUE(text_test::InitScripts());
    currentLanguage = 1;
    test_support::LogCapture logged;
    const bool latinLoaded = LoadFontResource("fonts/PellFont8.ttf");
    logged.Take();
    ASSERT_TRUE(latinLoaded);
    ASSERT_EQ(GetUpgradeFontId(), 9);
    const float latin = LetterHeight(FontControl::GetFont(9, 1), U'H');
    ASSERT_GT(latin, 0.0f);

    struct Case {
        int language;
        const char* folder;
    };
    const Case cases[] = {{2, "fonts/zh-Hans/"}, {10, "fonts/jp/"}, {11, "fonts/ko/"},
                          {12, "fonts/zh-Hant/"}, {15, "fonts/th/"}, {17, "fonts/ar/"}};
    for (const Case& c : cases) {
        currentLanguage = c.language;
        logged.Take();
        LoadFontResource(c.folder);
        logged.Take();
        const int id = GetUpgradeFontId();
        const Font& font = FontControl::GetFont(id, c.language);
        ASSERT_FALSE(font.IsEmpty()) << c.language << ": font " << id << " is not in the archive";
        // Every bitmap font holds the ASCII letters drawn from its own face, so the same letter
        // compares the sizes across faces.
        const float height = LetterHeight(font, U'H');
        EXPECT_GE(height, latin * 0.85f) << c.language << ": font " << id << " draws " << height << " against "
                                         << latin;
        EXPECT_LE(height, latin * 1.25f) << c.language << ": font " << id << " draws " << height << " against "
                                         << latin;
    }
    currentLanguage = 1;
    text_test::CloseScripts();
}
