#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/FrameTimer.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/UiSound.h"
#include "engine/ui/TextTestSupport.h"

namespace {
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLanguage = 1;
        ASSERT_TRUE(text_test::InitScripts());
        TextBox::ResetInput();
        SDL_SetModState(KMOD_NONE);
        g_fFrameDelta = 1.0f;
    }
    void TearDown() override
    {
        TextBox::ResetInput();
        SDL_SetModState(KMOD_NONE);
        currentLanguage = 1;
        text_test::CloseScripts();
    }
    void Type(const char* utf8) { TextBox::OnTextInput(utf8); }
    void Press(int key)
    {
        TextBox::OnKeyDown(key);
        TextBox::OnKeyUp(key);
    }
};

TEST_F(TextBoxTest, TypingAndEditingKeysMoveTheCursor)
{
    TextBox box(14);
    box.SetText("mech");
    box.StartInput(Rect2D(0, 0, 200, 30));
    EXPECT_EQ(box.GetCursor(), 4);
    EXPECT_EQ(TextBox::GetActiveCount(), 1);
    struct Step {
        int key;           // 0: type text instead
        const char* text;
        const char* expected;
        int cursor;
    } steps[] = {
        {0, " one", "mech one", 8},
        {SDLK_HOME, nullptr, "mech one", 0},
        {SDLK_DELETE, nullptr, "ech one", 0},
        {SDLK_RIGHT, nullptr, "ech one", 1},
        {SDLK_BACKSPACE, nullptr, "ch one", 0},
        {SDLK_BACKSPACE, nullptr, "ch one", 0},
        {SDLK_LEFT, nullptr, "ch one", 0},
        {0, "M", "Mch one", 1},
        {SDLK_END, nullptr, "Mch one", 7},
        {SDLK_DELETE, nullptr, "Mch one", 7},
        {SDLK_RIGHT, nullptr, "Mch one", 7},
    };
    for (const Step& s : steps) {
        if (s.key)
            Press(s.key);
        else
            Type(s.text);
        box.Update();
        EXPECT_EQ(box.GetText(), s.expected) << s.expected;
        EXPECT_EQ(box.GetCursor(), s.cursor) << s.expected;
    }
    Press(SDLK_RETURN);
    box.Update();
    EXPECT_FALSE(box.IsActive());
    EXPECT_EQ(TextBox::GetActiveCount(), 0);
}

TEST_F(TextBoxTest, CharactersAreCheckedAgainstTheLanguageAndTheLimits)
{
    TextBox box(5);
    box.StartInput(Rect2D(0, 0, 100, 20));
    // A character outside the language's set is dropped; the length limit holds.
    Type("ab\xE7\x94\xB5" "cdefg");
    box.Update();
    EXPECT_EQ(box.GetText(), "abcde");
    // At the limit Backspace and Delete still work.
    Press(SDLK_BACKSPACE);
    Type("z");
    box.Update();
    EXPECT_EQ(box.GetText(), "abcdz");

    TextBox name(14);
    name.noSpaces = true;
    name.latinOnly = true;
    currentLanguage = 8;
    name.StartInput(Rect2D(0, 0, 100, 20));
    // Cyrillic belongs to the Russian set but not to the Latin-only base set; no spaces.
    Type("\xD0\x96" "a b");
    name.Update();
    EXPECT_EQ(name.GetText(), "ab");

    currentLanguage = 2;
    TextBox chinese(14);
    chinese.StartInput(Rect2D(0, 0, 100, 20));
    Type("\xE7\x94\xB5\xE7\xBD\x91 7");
    chinese.Update();
    EXPECT_EQ(chinese.GetText(), "\xE7\x94\xB5\xE7\xBD\x91 7");
    // The console key is never typed.
    Type("`");
    chinese.Update();
    EXPECT_EQ(chinese.GetText(), "\xE7\x94\xB5\xE7\xBD\x91 7");
}

// A letter refused because the name is full is told by the refusal sound, once for a run of
// refused letters (the caret also shows red for half a second). A letter the language lacks is no
// sign of a full field.
TEST_F(TextBoxTest, ALetterRefusedForTheLengthIsTold)
{
    ResetUiSoundLog();
    TextBox box(14);
    box.StartInput(Rect2D(0, 0, 200, 30));
    Type("abcdefghijklm\xE7\x94\xB5");
    box.Update();
    EXPECT_TRUE(GetUiSoundLog().empty());
    Type("nopq");
    box.Update();
    EXPECT_EQ(box.GetText(), "abcdefghijklmn");
    EXPECT_EQ(GetUiSoundLog(), std::vector<std::string>{"/ui/general/button_invalid"});
    // Once the half second is over, the next refused letter is told again.
    for (int i = 0; i < 8; ++i)
        box.Update();
    Type("r");
    box.Update();
    EXPECT_EQ(GetUiSoundLog().size(), 2u);
    ResetUiSoundLog();
}

TEST_F(TextBoxTest, EscapeRestoresTheLastSetTextAndEnterDependsOnTheLanguage)
{
    TextBox box(14);
    box.SetText("Ada");
    box.StartInput(Rect2D(0, 0, 100, 20));
    Type("mant");
    Press(SDLK_ESCAPE);
    box.Update();
    EXPECT_EQ(box.GetText(), "Ada");
    EXPECT_FALSE(box.IsActive());

    currentLanguage = 10;
    box.StartInput(Rect2D(0, 0, 100, 20));
    // The input method takes a plain Enter in Japanese.
    Press(SDLK_RETURN);
    box.Update();
    EXPECT_TRUE(box.IsActive());
    SDL_SetModState(KMOD_LCTRL);
    Press(SDLK_KP_ENTER);
    box.Update();
    EXPECT_FALSE(box.IsActive());
}

TEST_F(TextBoxTest, StartInputForgetsEarlierKeysAndOnlyKeypadEnterIsTaken)
{
    TextBox box(-1);
    Type("early");
    Press(SDLK_BACKSPACE);
    EXPECT_GT(TextBox::GetQueueSize(), 0u);
    box.SetText("x");
    box.StartInput(Rect2D(10, 10, 100, 20));
    EXPECT_EQ(TextBox::GetQueueSize(), 0u);
    EXPECT_EQ(box.GetCursor(), 1);
    EXPECT_TRUE(TextBox::OnKeyDown(SDLK_KP_ENTER));
    EXPECT_TRUE(TextBox::OnKeyUp(SDLK_KP_ENTER));
    EXPECT_FALSE(TextBox::OnKeyDown(SDLK_RETURN));
    EXPECT_FALSE(TextBox::OnKeyDown(SDLK_BACKQUOTE));
    EXPECT_FALSE(TextBox::OnKeyDown(SDLK_a));
    EXPECT_TRUE(TextBox::HasKeyboardFocus());
    box.Update();
    EXPECT_FALSE(TextBox::HasKeyboardFocus());
    EXPECT_FALSE(TextBox::OnKeyDown(SDLK_KP_ENTER));

    // The queue holds at most 1000 entries; more keys and characters are dropped.
    TextBox::ResetInput();
    std::string many(1200, 'k');
    Type(many.c_str());
    EXPECT_EQ(TextBox::GetQueueSize(), 1000u);
    TextBox::OnKeyDown(SDLK_LEFT);
    EXPECT_EQ(TextBox::GetQueueSize(), 1000u);
}

TEST_F(TextBoxTest, HeldKeysRepeatAfterHalfASecondThenEveryFiftyMilliseconds)
{
    TextBox box(-1);
    box.SetText(std::string(200, 'a'));
    box.StartInput(Rect2D(0, 0, 100, 20));
    g_fFrameDelta = 0.16f;  // 10 ms per frame
    TextBox::OnKeyDown(SDLK_LEFT);
    std::vector<int> moves;  // frames at which the cursor moved
    int last = box.GetCursor();
    for (int frame = 1; frame <= 70; ++frame) {
        box.Update();
        if (box.GetCursor() != last)
            moves.push_back(frame);
        last = box.GetCursor();
    }
    // Once at once, again after 500 ms, then every 50 ms (the timer steps in 10 ms frames).
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0], 1);
    EXPECT_NEAR(moves[1], 52, 1);
    EXPECT_NEAR(moves[2] - moves[1], 6, 1);
    EXPECT_EQ(200 - box.GetCursor(), static_cast<int>(moves.size()));
    // Releasing the key stops it.
    TextBox::OnKeyUp(SDLK_LEFT);
    int stopped = box.GetCursor();
    for (int frame = 0; frame < 100; ++frame)
        box.Update();
    EXPECT_EQ(box.GetCursor(), stopped);
    // A key that is not an editing key is never held.
    TextBox::OnKeyDown(SDLK_a);
    for (int frame = 0; frame < 100; ++frame)
        box.Update();
    EXPECT_EQ(box.GetCursor(), stopped);
}

TEST_F(TextBoxTest, TheCaretBlinksAndRestartsWhenTheCursorMoves)
{
    TextBox box(-1);
    EXPECT_FALSE(box.IsCaretVisible());
    box.StartInput(Rect2D(0, 0, 100, 20));
    g_fFrameDelta = 2.0f;  // 125 ms per frame
    std::string pattern;
    for (int frame = 0; frame < 12; ++frame) {
        box.Update();
        pattern += box.IsCaretVisible() ? '#' : '.';
    }
    EXPECT_EQ(pattern, "###.....####");
    Type("a");
    box.Update();
    EXPECT_TRUE(box.IsCaretVisible());
}

TEST_F(TextBoxTest, PastingTypesTheClipboardText)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("Grid 7"), 0) << SDL_GetError();
    TextBox box(500);
    box.StartInput(Rect2D(0, 0, 100, 20));
    TextBox::PasteClipboard();
    box.Update();
    EXPECT_EQ(box.GetText(), "Grid 7");
    // Characters the language lacks (a line break here) are dropped like typed ones.
    SDL_SetClipboardText("one\ntwo");
    TextBox::PasteClipboard();
    box.Update();
    EXPECT_EQ(box.GetText(), "Grid 7onetwo");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace
