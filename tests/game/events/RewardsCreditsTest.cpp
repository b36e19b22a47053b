// The credits roll after a won run: its lines and its prompt.
#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsScreenTest;

}  // namespace

// The credits roll, from its first line to the closing thanks, names this project's own people and
// tools: every line is a text of our tables (no raw id), and nothing but the space background is
// drawn under it (no third party's logo).
TEST_F(RewardsScreenTest, TheCreditsAreOurOwnAndDrawNoLogo)
{
    Ending ending{g_ActiveLua};
    ending.StartCreditsOnly();
    DrawRecorder rec;
    rec.texts = true;
    std::set<std::string> images;
    std::set<std::string> texts;
    g_fFrameDelta = 0.0f;
    for (float scroll = 0.0f; scroll < 2000.0f; scroll += 20.0f) {
        ending.scroll = scroll;
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            ending.Render();
        }
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_IMAGE)
                images.insert(c.image);
            if (c.kind == DRAWCALL_TEXT && c.w > 0.0f && c.by > -50.0f && c.by < static_cast<float>(ScreenSizeY()))
                texts.insert(c.image);
        }
    }
    EXPECT_TRUE(texts.count(GetText("Credits_StudioName"))) << "the roll starts with the studio";
    EXPECT_TRUE(texts.count(GetText("Credits_FinalThanks"))) << "and ends on the thanks";
    for (const std::string& t : texts)
        EXPECT_EQ(t.rfind("Credits_", 0), std::string::npos) << "a raw text id: " << t;
    for (const std::string& image : images)
        EXPECT_EQ(image, "main_menus/space_stars.png") << "drawn under the credits: " << image;
}

// With a controller the credits' prompt is the confirm button's glyph and "Continue" starting 150
// left of the screen's right edge, so the whole hint stands inside the screen.
TEST_F(RewardsScreenTest, TheCreditsPromptWithAControllerStartsAtItsPlace)
{
    Ending ending{g_ActiveLua};
    ending.StartCreditsOnly();
    SetGamepadInputMode();
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        ending.Render();
    }
    ResetInputMode();
    const DrawCall* text = rec.FindText(GetText("Gamepad_Continue"));
    ASSERT_TRUE(text);
    const float start = static_cast<float>(ScreenSizeX() - 150);
    EXPECT_GT(text->bx, start) << "the text follows the glyph";
    EXPECT_LE(text->bx + text->w, static_cast<float>(ScreenSizeX()));
    bool glyphAtStart = false;
    for (const DrawCall& c : rec.calls)
        glyphAtStart = glyphAtStart || (c.kind == DRAWCALL_IMAGE && c.sx == start && c.sy < text->by + text->h && c.ey > text->by);
    EXPECT_TRUE(glyphAtStart) << "the button's glyph starts the hint at W - 150";
}
