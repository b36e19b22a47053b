// Text in a real window: a line in each script family, drawn with the sample archive's fonts,
// must put glyph pixels inside the box the layout measured. A screenshot per language is left in
// the build folder ("text_<language>.png") for a look by eye.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "Utilities/GlTestWindow.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ResourceArchive.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/TextTestSupport.h"
#include "TestPaths.h"
#include "support/LogCapture.h"


namespace {
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int lit = 0;
};

Box LitPixels(const std::vector<uint8_t>& frame, int width, int height)
{
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
            if (p[0] + p[1] + p[2] < 96)
                continue;
            ++box.lit;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

struct LanguageCase {
    int id;
    const char* name;
    const char* file;
    int expectedLanguage;  // the font's own language (0 for TrueType)
};

class TextDrawGlTest : public gltest::GlWindowTest {
protected:
    void SetUp() override
    {
        gltest::GlWindowTest::SetUp();
        ASSERT_TRUE(text_test::InitScripts());
        ASSERT_TRUE(InitThaiBreaker());
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
    }
    void TearDown() override
    {
        ShutdownThaiBreaker();
        ResetTextTables();
        currentLanguage = 1;
        text_test::CloseScripts();
        gltest::GlWindowTest::TearDown();
    }
};

TEST_F(TextDrawGlTest, EachScriptFamilyDrawsGlyphsInsideItsMeasuredBox)
{
    const LanguageCase cases[] = {
        {1, "English", "english", 0},  {2, "Chinese_Simplified", "chinese", 2}, {10, "Japanese", "japanese", 10},
        {11, "Korean", "korean", 11}, {15, "Thai", "thai", 15},                {17, "Arabic", "arabic", 17},
    };
    for (bool gl2 : {true, false}) {
        ASSERT_TRUE(UsePath(gl2));
        for (const LanguageCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (gl2 ? " (OpenGL 2.0)" : " (OpenGL 1)"));
            FontControl::Reset();
            ClearTextLayoutCache();
            currentLanguage = c.id;
            test_support::LogCapture logged;
            ASSERT_TRUE(LoadFontResource("fonts/"));
            logged.Take();
            const int fontId = 16;
            Font& font = FontControl::GetFont(fontId);
            ASSERT_FALSE(font.IsEmpty());
            EXPECT_EQ(font.language, c.expectedLanguage);
            EXPECT_FALSE(font.textures.empty());
            // A bitmap font makes its pages as texts first draw from them: all are made here, so
            // that each page's filtering is compared around the drawing below.
            for (size_t page = 0; page < font.textures.size(); ++page)
                EXPECT_TRUE(font.ReadyPage(static_cast<int>(page)));
            for (const FontTexture& t : font.textures)
                EXPECT_NE(t.id, 0u);

            const std::string text = GetLanguageText(c.name, "Button_NewGame") + " " +
                                     GetLanguageText(c.name, "Sample_Line");
            ASSERT_TRUE(CanDisplayText(text, c.id)) << text;
            // Drawing leaves each page with the filtering its font was made with.
            auto filters = [&font] {
                std::vector<GLint> f;
                for (const FontTexture& t : font.textures) {
                    GLint min = 0, mag = 0;
                    glBindTexture(GL_TEXTURE_2D, t.id);
                    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
                    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
                    f.push_back(min);
                    f.push_back(mag);
                }
                return f;
            };
            const std::vector<GLint> made = filters();
            BeginFrame(nullptr, false);
            const int x = 200, y = 300;
            TextSize drawn = DrawText(fontId, x, y, text, GL_Color(255, 255, 255, 1.0f));
            EndFrameScissor();
            EXPECT_EQ(filters(), made);
            TextSize measured = GetTextSize(font, kNoWrap, fontId, text);
            std::vector<uint8_t> frame = ReadFrame();
            Box box = LitPixels(frame, kWidth, kHeight);

            EXPECT_GT(box.lit, 150) << text;
            EXPECT_GT(measured.x, 40.0f);
            EXPECT_NEAR(drawn.x, measured.x, 2.0f);
            // Glyphs stay within the measured line (a few pixels of bearing and outline aside).
            EXPECT_GE(box.left, x - 3);
            EXPECT_LE(box.right, x + static_cast<int>(measured.x) + 3);
            EXPECT_GE(box.top, y - 4);
            EXPECT_LE(box.bottom, y + static_cast<int>(measured.y) + 6);
            // And they fill it: the ink spans most of the measured width.
            EXPECT_GT(box.right - box.left, static_cast<int>(measured.x * 0.8f));

            if (gl2) {
                std::string path = std::string(test_paths::kGameDir) + "/../text_" + c.file + ".png";
                stbi_write_png(path.c_str(), kWidth, kHeight, 4, frame.data(), kWidth * 4);
            }
        }
    }
}

// With images on the rectangle texture target (the setting texture_type 1, or a driver without
// textures of any size) text still draws on both paths, exactly as on the plain 2D target: font
// pages are bound on the target they were made on.
TEST_F(TextDrawGlTest, TextDrawsTheSameOnTheRectangleTextureTarget)
{
    ASSERT_TRUE(glewIsSupported("GL_ARB_texture_rectangle"));
    for (int language : {1, 2}) {
        for (bool gl2 : {true, false}) {
            SCOPED_TRACE(std::string(gl2 ? "OpenGL 2.0" : "OpenGL 1") + ", language " + std::to_string(language));
            g_TextureTarget = GL_TEXTURE_2D;
            ASSERT_TRUE(UsePath(gl2));
            FontControl::Reset();
            ClearTextLayoutCache();
            currentLanguage = language;
            test_support::LogCapture logged;
            ASSERT_TRUE(LoadFontResource("fonts/"));
            logged.Take();
            const std::string text = "Grid power: 7/7 (ok)";
            auto frame = [&](unsigned int target) {
                g_TextureTarget = target;
                BeginFrame(nullptr, false);
                DrawText(16, 200, 300, text, GL_Color(255, 255, 255, 1.0f));
                DrawTextOutlined(12, 200, 400, text, GL_Color(255, 255, 0, 1.0f), GL_Color(0, 0, 255, 1.0f));
                EndFrameScissor();
                std::vector<uint8_t> pixels = ReadFrame();
                g_TextureTarget = GL_TEXTURE_2D;
                return pixels;
            };
            std::vector<uint8_t> plain = frame(GL_TEXTURE_2D);
            std::vector<uint8_t> rectangle = frame(GL_TEXTURE_RECTANGLE_ARB);
            Box box = LitPixels(rectangle, kWidth, kHeight);
            EXPECT_GT(box.lit, 150);
            EXPECT_TRUE(plain == rectangle) << "text differs on the rectangle target";
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            if (gl2 && language == 1) {
                std::string path = std::string(test_paths::kGameDir) + "/../text_rectangle_target.png";
                stbi_write_png(path.c_str(), kWidth, kHeight, 4, rectangle.data(), kWidth * 4);
            }
        }
    }
    currentLanguage = 1;
}

// Texts of one font page in colours of their own, a faded one, a bar before them and one between
// them: with programs they go to GL as one draw (the bars sample the page's white block); without,
// each text colour is handed to GL apart. Either way they look byte for byte as each drawn alone.
TEST_F(TextDrawGlTest, TextsOfOnePageInTheirOwnColoursGoToGlTogetherAndLookAsDrawnOneByOne)
{
    for (bool gl2 : {true, false}) {
        SCOPED_TRACE(gl2 ? "OpenGL 2.0" : "OpenGL 1");
        ASSERT_TRUE(UsePath(gl2));
        FontControl::Reset();
        ClearTextLayoutCache();
        test_support::LogCapture logged;
        ASSERT_TRUE(LoadFontResource("fonts/"));
        logged.Take();
        unsigned long long draws[2] = {};
        std::vector<uint8_t> frames[2];
        for (int gathered = 0; gathered < 2; ++gathered) {
            SetPictureGathering(gathered == 1);
            BeginFrame(nullptr, false);
            // Drawn once before counting, so that no glyph is still being made.
            DrawText(16, 0, 0, "Grid power 7/7 Move 3 Armor 2", GL_Color(255, 255, 255, 1.0f));
            EndFrameScissor();
            BeginFrame(nullptr, false);
            const unsigned long long before = GetGlDrawCount();
            DrawRect(90, 90, 200, 2, GL_Color(0, 255, 0, 1.0f));
            DrawText(16, 100, 100, "Grid power 7/7", GL_Color(255, 255, 255, 1.0f));
            DrawText(16, 100, 140, "Move 3", GL_Color(255, 255, 0, 1.0f));
            DrawRect(90, 170, 200, 4, GL_Color(255, 0, 0, 1.0f));
            DrawText(16, 100, 180, "Armor 2", GL_Color(0, 160, 255, 1.0f));
            PushColor(GL_Color(1.0f, 1.0f, 1.0f, 0.5f));
            DrawText(16, 100, 220, "Move 3", GL_Color(255, 255, 0, 1.0f));
            PopColor();
            EndFrameScissor();
            draws[gathered] = GetGlDrawCount() - before;
            frames[gathered] = ReadFrame();
        }
        EXPECT_EQ(draws[0], 6u);
        EXPECT_EQ(draws[1], gl2 ? 1u : 6u);
        EXPECT_GT(LitPixels(frames[1], kWidth, kHeight).lit, 300);
        size_t differing = 0;
        for (size_t p = 0; p < frames[1].size(); ++p)
            differing += frames[1][p] != frames[0][p];
        EXPECT_EQ(differing, 0u) << "bytes that differ between the gathered and the single draws";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ReleaseShaderProgram();
    }
}

// The archive's bitmap fonts are read, and the preload's TrueType fonts rasterised, when a text
// first asks for them, in the middle of a frame: the text then draws pixel for pixel as with the
// font loaded at once, and what was drawn before it in the frame stays as it was.
TEST_F(TextDrawGlTest, AFontReadWhenATextFirstAsksForItDrawsAsAFontReadAtOnce)
{
    struct Case {
        int language;
        const char* name;
        const char* file;
        int font;
    } cases[] = {{2, "Chinese_Simplified", "fonts/zh-Hans/black_16.font", 105},
                 {10, "Japanese", "fonts/jp/NotoSans_12.font", 202},
                 {17, "Arabic", "fonts/ar/NotoSans_24.font", 609},
                 {1, "English", "fonts/PellFont11Bold.ttf", 18}};
    ASSERT_TRUE(UsePath(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentLanguage = c.language;
        const std::string text = GetLanguageText(c.name, "Button_NewGame") + " " +
                                 GetLanguageText(c.name, "Sample_Line");
        auto frame = [&] {
            BeginFrame(nullptr, false);
            DrawRect(100.0f, 280.0f, 60.0f, 20.0f, GL_Color(0, 0, 255, 1.0f));
            DrawText(c.font, 200, 300, text, GL_Color(255, 255, 255, 1.0f));
            DrawTextOutlined(c.font, 200, 400, text, GL_Color(255, 255, 0, 1.0f), GL_Color(255, 0, 0, 1.0f));
            EndFrameScissor();
            return ReadFrame();
        };
        test_support::LogCapture logged;
        FontControl::Reset();
        ClearTextLayoutCache();
        uint32_t size = 0;
        std::unique_ptr<char[]> bytes = ReadResourceEntry(c.file, "resource.dat", size);
        ASSERT_NE(bytes, nullptr);
        FontControl::LoadFonts(c.file, bytes.get(), size, 1.0f);
        const std::vector<uint8_t> atOnce = frame();

        FontControl::Reset();
        ClearTextLayoutCache();
        if (c.language == 1) {
            // As the preload hands it over.
            BeginFontBatch();
            FontControl::LoadFonts(c.file, bytes.get(), size, 1.0f);
            FinishFontBatch();
            EXPECT_EQ(s_FontTextureMemoryUsage, 0);
        } else {
            ASSERT_TRUE(LoadFontResource("fonts/"));
        }
        ASSERT_TRUE(IsFontWaitingForUse(c.font));
        const std::vector<uint8_t> onFirstUse = frame();
        EXPECT_FALSE(IsFontWaitingForUse(c.font));
        logged.Take();

        EXPECT_GT(LitPixels(onFirstUse, kWidth, kHeight).lit, 150);
        EXPECT_TRUE(atOnce == onFirstUse) << "the text drawn with the font read on its first use differs";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    currentLanguage = 1;
}

TEST_F(TextDrawGlTest, WrappedAndCentredTextKeepsToItsColumn)
{
    ASSERT_TRUE(UsePath(true));
    currentLanguage = 1;
    test_support::LogCapture logged;
    ASSERT_TRUE(LoadFontResource("fonts/"));
    logged.Take();
    const std::string paragraph = GetLanguageText("English", "Paragraph_Intro");
    BeginFrame(nullptr, false);
    TextSize size = DrawTextColumnCentered(12, 640.0f, 100.0f, 300, 1.0f, paragraph, GL_Color(255, 255, 255, 1.0f));
    EndFrameScissor();
    Box box = LitPixels(ReadFrame(), kWidth, kHeight);
    EXPECT_GT(size.y, 60.0f);
    EXPECT_GE(box.left, 640 - 150 - 3);
    EXPECT_LE(box.right, 640 + 150 + 3);
    EXPECT_GT(box.bottom - box.top, 50);

    // Outlined text draws the stroked glyphs under the text: more ink than the plain text.
    BeginFrame(nullptr, false);
    DrawText(12, 100, 500, "Outline", GL_Color(255, 255, 255, 1.0f));
    EndFrameScissor();
    int plain = LitPixels(ReadFrame(), kWidth, kHeight).lit;
    BeginFrame(nullptr, false);
    DrawTextOutlined(12, 100, 500, "Outline", GL_Color(255, 255, 255, 1.0f), GL_Color(255, 0, 0, 1.0f));
    EndFrameScissor();
    int outlined = LitPixels(ReadFrame(), kWidth, kHeight).lit;
    EXPECT_GT(outlined, plain + 20);
}
TEST_F(TextDrawGlTest, TheTextBoxDrawsItsTextAndAYellowCaretAtTheCursor)
{
    ASSERT_TRUE(UsePath(true));
    currentLanguage = 1;
    test_support::LogCapture logged;
    ASSERT_TRUE(LoadFontResource("fonts/"));
    logged.Take();
    TextBox::ResetInput();
    TextBox box(14, "> ");
    box.SetText("Ada");
    box.StartInput(Rect2D(100, 600, 300, 30));
    box.Update();
    ASSERT_TRUE(box.IsCaretVisible());
    BeginFrame(nullptr, false);
    box.Render(12, 100, 600, GL_Color(255, 255, 255, 1.0f));
    EndFrameScissor();
    std::vector<uint8_t> frame = ReadFrame();
    const Font& font = FontControl::GetFont(12);
    float caretX = 100 + GetTextSize(font, ScreenSizeX(), 12, "> Ada").x - 2;
    int yellow = 0, yellowLeft = kWidth;
    for (int y = 590; y < 640; ++y)
        for (int x = 90; x < 400; ++x) {
            const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] < 100) {
                ++yellow;
                yellowLeft = std::min(yellowLeft, x);
            }
        }
    EXPECT_GT(yellow, 10);
    EXPECT_NEAR(yellowLeft, caretX, 1.5);
    // Moving the cursor moves the caret: Home puts it before the prefix's end.
    TextBox::OnKeyDown(SDLK_HOME);
    TextBox::OnKeyUp(SDLK_HOME);
    box.Update();
    BeginFrame(nullptr, false);
    box.Render(12, 100, 600, GL_Color(255, 255, 255, 1.0f));
    EndFrameScissor();
    frame = ReadFrame();
    float homeX = 100 + GetTextSize(font, ScreenSizeX(), 12, "> ").x - 2;
    const uint8_t* p = &frame[(static_cast<size_t>(612) * kWidth + static_cast<int>(homeX) + 1) * 4];
    EXPECT_TRUE(p[0] > 200 && p[1] > 200 && p[2] < 100) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    box.Update();
    TextBox::ResetInput();
}
}  // namespace
