// The console's entry line, history, command dispatch and overlay layout, without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/ConsoleUnitPreview.h"
#include "engine/core/ConsoleEntry.h"
#include "Utilities/FontControl.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/TextTestSupport.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

// Fixture for the console, whose state is static and so outlives a test. Input goes in through
// OnTextInput and OnKey, Execute stands for one update of the game, and the getters show the
// result. What a line does is spread over several updates, so the number of Execute calls in a
// test is part of what it checks.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Console::Reset();
        // Settings and input mode change how the console behaves: "debug" allows script mode, and
        // touch mode makes Enter close the console.
        ResetSettings();
        ResetInputMode();
    }
    void TearDown() override
    {
        Console::Reset();
        // The script state is closed here, before the program-wide tables it is listed in go.
        g_ActiveLua.Close();
    }

    static void Open()
    {
        if (!Console::IsOpen())
            Console::Toggle();
    }
    // Types a line and presses Enter, as the event dispatch delivers them.
    static void Enter(const std::string& line, int modifiers = 0)
    {
        // Both calls only deliver the input; the line is taken and becomes the pending command in
        // the next Execute.
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, modifiers);
    }
    static std::vector<std::string> LineTexts()
    {
        std::vector<std::string> out;
        for (const ConsoleLine& l : Console::GetLines())
            out.push_back(l.text);
        return out;
    }
    static int CountLines(const std::string& text)
    {
        int n = 0;
        for (const ConsoleLine& l : Console::GetLines())
            n += l.text == text ? 1 : 0;
        return n;
    }
};

bool SameColour(const GL_Color& a, const GL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// ---- the entry line ----

struct EditCase {
    const char* name;
    std::vector<int> keys;  // 0 stands for "type the next text"
    // Used up in order, one for each 0 in keys.
    std::vector<std::string> texts;
    std::string expected;
    // Counted in characters, not bytes: after the backspace in the multibyte case three bytes are
    // left, and the cursor is 2.
    std::size_t cursor;
};

TEST(ConsoleEntryTest, EditingKeysChangeTextAndCursor)
{
    // Keys and texts go through one queue in the order given. "insert in the middle" types "ad",
    // steps left to cursor 1 and types "bc" there, which gives "abcd" with the cursor at 3.
    const std::vector<EditCase> cases = {
        {"typing appends", {0, 0}, {"ab", "c"}, "abc", 3},
        {"backspace removes before cursor", {0, SDLK_LEFT, SDLK_BACKSPACE}, {"abc"}, "ac", 1},
        {"delete removes at cursor", {0, SDLK_HOME, SDLK_DELETE}, {"abc"}, "bc", 0},
        {"insert in the middle", {0, SDLK_LEFT, 0}, {"ad", "bc"}, "abcd", 3},
        {"home then end", {0, SDLK_HOME, SDLK_END, 0}, {"ab", "!"}, "ab!", 3},
        {"backspace at start does nothing", {0, SDLK_HOME, SDLK_BACKSPACE}, {"ab"}, "ab", 0},
        {"delete at end does nothing", {0, SDLK_DELETE}, {"ab"}, "ab", 2},
        {"right stops at end", {0, SDLK_RIGHT, SDLK_RIGHT}, {"a"}, "a", 1},
        {"multibyte is one character", {0, SDLK_BACKSPACE}, {"a\xc3\xa9\xe4\xb8\xad"}, "a\xc3\xa9", 2},
        {"invalid UTF-8 is dropped whole", {0, 0}, {"ok", "\xff\xfe"}, "ok", 2},
        {"control characters are left out", {0}, {"a\tb\nc\x7f"}, "abc", 3},
        {"other keys are ignored", {0, SDLK_F1, SDLK_a}, {"x"}, "x", 1},
    };
    for (const EditCase& c : cases) {
        ConsoleEntry entry;
        entry.StartInput();
        std::size_t t = 0;
        for (int key : c.keys) {
            if (key == 0)
                entry.QueueText(c.texts[t++]);
            else
                entry.QueueKey(key);
        }
        entry.ProcessQueue();
        EXPECT_EQ(entry.GetText(), c.expected) << c.name;
        EXPECT_EQ(entry.GetCursor(), c.cursor) << c.name;
        EXPECT_TRUE(entry.IsActive()) << c.name;
    }
}

TEST(ConsoleEntryTest, HoldsAtMostFiveHundredCharacters)
{
    ConsoleEntry entry;
    entry.StartInput();
    entry.QueueText(std::string(499, 'a'));
    entry.QueueText("bc");  // only the b fits
    entry.ProcessQueue();
    EXPECT_EQ(entry.GetLength(), 500u);
    EXPECT_EQ(entry.GetText().back(), 'b');
    // Setting a text obeys the same limit as typing: 600 characters are cut to 500, with the
    // cursor behind the last.
    entry.SetText(std::string(600, 'z'));
    EXPECT_EQ(entry.GetLength(), 500u);
    EXPECT_EQ(entry.GetCursor(), 500u);
}

TEST(ConsoleEntryTest, EnterEndsInputAndKeepsLaterTypingForNextRound)
{
    ConsoleEntry entry;
    entry.StartInput();
    entry.QueueText("one");
    entry.QueueKey(SDLK_KP_ENTER);
    entry.QueueText("two");
    // Stops at the Enter, for which the keypad's key counts too, and leaves "two" in the queue.
    entry.ProcessQueue();
    EXPECT_FALSE(entry.IsActive());
    EXPECT_EQ(entry.GetText(), "one");
    EXPECT_TRUE(entry.HasQueued());
    // Clear empties the text but not the queue, or "two" would be lost here.
    entry.Clear();
    entry.StartInput();
    entry.ProcessQueue();
    EXPECT_EQ(entry.GetText(), "two");
}

TEST(ConsoleEntryTest, NothingIsAppliedWhileInactive)
{
    ConsoleEntry entry;
    entry.QueueText("abc");
    entry.ProcessQueue();
    EXPECT_EQ(entry.GetText(), "");
}

// ---- opening, typing, entering ----

TEST_F(ConsoleTest, ToggleOpensWithAnEmptyActiveEntryAndCloses)
{
    Open();
    Console::OnTextInput("half");
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "half");
    // Toggle acts at once, without an update. Closing ends the input, and opening again throws
    // away the line that was half typed.
    Console::Toggle();
    EXPECT_FALSE(Console::IsOpen());
    EXPECT_FALSE(Console::IsEntryActive());
    Console::Toggle();
    EXPECT_TRUE(Console::IsOpen());
    EXPECT_TRUE(Console::IsEntryActive());
    EXPECT_EQ(Console::GetEntryText(), "");
}

TEST_F(ConsoleTest, TypedTextIsIgnoredWhileClosedAndOnlyTheOpeningBackQuoteIsDropped)
{
    Console::SetClipboardReader([]() { return std::string("x`"); });
    Console::OnTextInput("lost");
    Open();
    // The key that opened the console also sends its character as text: that one is dropped.
    Console::OnTextInput("`");
    Console::OnTextInput("a`b");
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "a`b");
    // Later back-quotes are typed like any character, alone or pasted.
    Console::OnTextInput("`");
    Console::OnKey(SDLK_v, KMOD_CTRL);
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "a`b`x`");
}

TEST_F(ConsoleTest, EnteredLineIsEchoedPendingForOneUpdateAndAddedToHistory)
{
    Open();
    Enter("hello there");
    // This update does four things: it echoes the line, makes it the pending command, adds it to
    // the history, and empties the entry ready for more typing. The pending command lasts until
    // the next Execute.
    Console::Execute();
    EXPECT_EQ(Console::GetPendingCommand(), "hello there");
    EXPECT_EQ(Console::GetEntryText(), "");
    EXPECT_TRUE(Console::IsEntryActive());
    ASSERT_EQ(Console::GetLines().size(), 1u);
    EXPECT_EQ(Console::GetLines()[0].text, "hello there");
    EXPECT_TRUE(SameColour(Console::GetLines()[0].colour, CONSOLE_WHITE));
    EXPECT_EQ(Console::GetHistory(), std::vector<std::string>{"hello there"});
    Console::Execute();
    EXPECT_EQ(Console::GetPendingCommand(), "");
}

// ---- dispatch ----

TEST_F(ConsoleTest, UnclaimedLineIsAnsweredInTheNextUpdateOnly)
{
    // Owners may claim the line before or after the console's own update, so the console waits one
    // full update before it reports. The first Execute makes the line pending, the second answers
    // it because IsCommand never matched, and the third must not answer again.
    Open();
    Enter("frobnicate");
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 1);
    EXPECT_TRUE(SameColour(Console::GetLines().back().colour, CONSOLE_RED));
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 1);
}

// IsCommand is more than a question: a match also marks the pending line as claimed, and that
// keeps the next Execute silent. Code that asks only out of curiosity would hide the report.
TEST_F(ConsoleTest, LineClaimedByAnOwnerIsNotReported)
{
    Open();
    Enter("debug unlock");
    Console::Execute();
    // An owner that runs after the console in the same update (the sound update, the game).
    EXPECT_TRUE(Console::IsCommand("debug"));
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
}

TEST_F(ConsoleTest, OwnersOfTheNextUpdateStillSeeTheLine)
{
    Open();
    Enter("mine");
    Console::Execute();
    // The engine's commands run before the console in the next update.
    EXPECT_TRUE(Console::IsCommand("mine"));
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
    // Execute has cleared the line, so it cannot be claimed a second time.
    EXPECT_FALSE(Console::IsCommand("mine"));
}

TEST_F(ConsoleTest, IsCommandIsAPrefixMatchAndFalseWithoutALine)
{
    EXPECT_FALSE(Console::IsCommand(""));
    Open();
    Enter("debug unlock");
    Console::Execute();
    // The word has to stand at the start of the line and be there in full: "debugx" is longer than
    // what was typed and "unlock" comes second.
    EXPECT_FALSE(Console::IsCommand("debugx"));
    EXPECT_FALSE(Console::IsCommand("unlock"));
    EXPECT_TRUE(Console::IsCommand("debug"));
    EXPECT_TRUE(Console::IsCommand("debug unlock"));
}

// GetArgument trims the outer blanks and keeps the inner ones. GetArguments splits at each single
// blank, so two in a row give an empty word: "setting a  b" becomes "a", "" and "b". A bare
// "resolution" has no words, while "resolution " with a blank has one empty word. The character
// behind the command is skipped without a look at it, which is why "achfoo" read as "ach" gives
// "oo".
TEST_F(ConsoleTest, ArgumentsAreTrimmedAndSplitAtEveryBlank)
{
    struct Case {
        std::string line;
        std::string command;
        std::string argument;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"anim   walker  ", "anim", "walker", {"walker"}},
        {"resolution 800 600", "resolution", "800 600", {"800", "600"}},
        {"setting a  b", "setting", "a  b", {"a", "", "b"}},
        {"resolution", "resolution", "", {}},
        {"resolution ", "resolution", "", {""}},
        {"achfoo", "ach", "oo", {"oo"}},
    };
    Open();
    for (const Case& c : cases) {
        Enter(c.line);
        Console::Execute();
        // Each Execute replaces the pending line, so the cases can share one open console.
        ASSERT_EQ(Console::GetPendingCommand(), c.line);
        EXPECT_EQ(Console::GetArgument(c.command), c.argument) << c.line;
        EXPECT_EQ(Console::GetArguments(c.command), c.words) << c.line;
        Console::IsCommand(c.command);
    }
}

// The pending line is there for its owner, but the console does not show it. Nobody asks for it
// with IsCommand here, so it is reported like any unclaimed line.
TEST_F(ConsoleTest, ReloadIsNeitherEchoedNorClaimed)
{
    Open();
    Enter("reload");
    Console::Execute();
    EXPECT_EQ(Console::GetPendingCommand(), "reload");
    EXPECT_EQ(CountLines("reload"), 0);
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 1);
}

TEST_F(ConsoleTest, EmptyLineIsNotReportedOrKept)
{
    Open();
    Enter("");
    Console::Execute();
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
    EXPECT_TRUE(Console::GetHistory().empty());
}

TEST_F(ConsoleTest, JoyFlipsTheReadOutClaimsAndIsStillOffered)
{
    Open();
    Enter("joy");
    Console::Execute();
    EXPECT_TRUE(Console::IsJoystickView());
    // The console claims "joy" itself, yet leaves it pending so that others can still see it.
    EXPECT_EQ(Console::GetPendingCommand(), "joy");
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
    // The battle's "joymode" is another word: it leaves the read-out alone and waits for its owner.
    Enter("joymode");
    Console::Execute();
    EXPECT_TRUE(Console::IsJoystickView());
    EXPECT_TRUE(Console::IsCommand("joymode"));
    // The argument is not read as on or off: "joy 1" flips the view like "joy" does, here back to
    // off.
    Enter("joy 1");
    Console::Execute();
    EXPECT_FALSE(Console::IsJoystickView());
}

// A command is a whole word: the line is the word, or the word, a blank and its arguments. A
// longer word that begins with it belongs to another owner, who would otherwise run both.
TEST_F(ConsoleTest, CommandsMatchWholeWordsOnly)
{
    struct Case {
        const char* line;
        const char* command;
        bool claims;
    };
    // The word has to start the line and end at a blank or at the line's end. "undrop" and
    // "instantwin" only end in the command, and "debug unlock" shows that a command may itself
    // hold a blank.
    const Case cases[] = {
        {"podspace", "pod", false},     {"podspace", "podspace", true}, {"podspace 3 4", "podspace", true},
        {"dropin", "drop", false},      {"drop Prime_Punchmech", "drop", true}, {"popups", "pop", false},
        {"pop", "pop", true},           {"undrop", "drop", false},      {"instantwin", "win", false},
        {"debug unlock", "debug", true}, {"debug unlock", "debug unlock", true}, {"debugai", "debug", false},
    };
    Open();
    for (const Case& c : cases) {
        Enter(c.line);
        Console::Execute();
        ASSERT_EQ(Console::GetPendingCommand(), c.line);
        EXPECT_EQ(Console::IsCommand(c.command), c.claims) << c.line << " as " << c.command;
    }
    // "animal" is not the preview command "anim" with the name "l".
    Enter("animal");
    Console::Execute();
    EXPECT_TRUE(Console::GetPreviewLines().empty());
    // Taken as a prefix, "anim" would leave "al", and with the character behind the command
    // skipped the name would be "l".
    EXPECT_EQ(CountLines("Invalid animation: l"), 0);
}

TEST_F(ConsoleTest, ClosedConsoleDropsThePendingLine)
{
    Open();
    Enter("abc");
    Console::Execute();
    Console::Toggle();
    // With the console closed the update leaves no pending line, so no owner can claim it
    // afterwards.
    Console::Execute();
    EXPECT_EQ(Console::GetPendingCommand(), "");
    EXPECT_FALSE(Console::IsCommand("abc"));
}

TEST_F(ConsoleTest, AtMostTwentyLinesAreKept)
{
    Open();
    for (int i = 0; i < 25; ++i)
        Console::AddLine("line " + std::to_string(i), CONSOLE_YELLOW);
    Console::Execute();
    ASSERT_EQ(Console::GetLines().size(), 20u);
    EXPECT_EQ(Console::GetLines().front().text, "line 5");
    EXPECT_EQ(Console::GetLines().back().text, "line 24");
}

TEST_F(ConsoleTest, AnswerColours)
{
    // The console is not open here: lines are kept all the same.
    Console::AddError("bad");
    ConsolePrint("from script");
    ASSERT_EQ(Console::GetLines().size(), 2u);
    EXPECT_TRUE(SameColour(Console::GetLines()[0].colour, GL_Color(255, 50, 50, 1.0f)));
    EXPECT_TRUE(SameColour(Console::GetLines()[1].colour, GL_Color(50, 255, 50, 1.0f)));
}

// ---- keys ----

TEST_F(ConsoleTest, UpWalksBackThroughHistoryAndWrapsToNewest)
{
    Open();
    Console::OnKey(SDLK_UP, 0);  // empty history: nothing
    EXPECT_EQ(Console::GetEntryText(), "");
    for (const char* line : {"first", "second", "third"}) {
        Enter(line);
        Console::Execute();
    }
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Up works at once, without an update. Three steps reach the oldest line and the fourth
        // wraps round to the newest.
        Console::OnKey(SDLK_UP, 0);
        seen.push_back(Console::GetEntryText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"third", "second", "first", "third"}));
}

TEST_F(ConsoleTest, DownWalksForwardAndPastTheNewestToTheOldest)
{
    Open();
    for (const char* line : {"first", "second", "third"}) {
        Enter(line);
        Console::Execute();
    }
    Console::OnKey(SDLK_UP, 0);  // third
    Console::OnKey(SDLK_UP, 0);  // second
    std::vector<std::string> seen;
    // From "second" the first Down reaches the newest line, the next wraps to the oldest, and the
    // third goes on from there.
    for (int i = 0; i < 3; ++i) {
        Console::OnKey(SDLK_DOWN, 0);
        seen.push_back(Console::GetEntryText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"third", "first", "second"}));
}

TEST_F(ConsoleTest, HistoryLineCanBeEditedAndEnteredAgain)
{
    Open();
    Enter("setting speed 7");
    Console::Execute();
    Console::OnKey(SDLK_UP, 0);
    // The recalled line has its cursor at the end, so this removes the 7.
    Console::OnKey(SDLK_BACKSPACE, 0);
    Console::OnTextInput("9");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    EXPECT_EQ(Console::GetPendingCommand(), "setting speed 9");
    EXPECT_EQ(Console::GetHistory().size(), 2u);
}

TEST_F(ConsoleTest, ShiftEnterRunsTheLineAndClosesOnceOwnersHadIt)
{
    Open();
    Enter("later", KMOD_LSHIFT);
    // Closing waits for the second update. Had the console closed here, the pending line would be
    // gone before an owner that runs later could claim it.
    Console::Execute();
    EXPECT_TRUE(Console::IsOpen());
    EXPECT_TRUE(Console::IsCommand("later"));
    Console::Execute();
    EXPECT_FALSE(Console::IsOpen());
}

TEST_F(ConsoleTest, EnterInTouchModeAlsoCloses)
{
    SetTouchInputMode();
    Open();
    // No Shift is held and nobody claims the line: touch mode alone makes Enter close the console.
    Enter("tap");
    Console::Execute();
    Console::Execute();
    EXPECT_FALSE(Console::IsOpen());
}

TEST_F(ConsoleTest, CtrlVTypesTheClipboard)
{
    // The line break is left out like other control characters, so a paste cannot enter a line by
    // itself.
    Console::SetClipboardReader([]() { return std::string("pasted\ntext"); });
    Open();
    Console::OnTextInput("x ");
    Console::OnKey(SDLK_v, KMOD_LCTRL);
    Console::OnKey(SDLK_v, 0);  // without Ctrl the letter comes as text, not as a key
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "x pastedtext");
}

TEST_F(ConsoleTest, TabSwitchesScriptModeOnlyWithDebugSetting)
{
    Open();
    Console::OnKey(SDLK_TAB, 0);
    EXPECT_FALSE(Console::IsScriptMode());
    SetSetting("debug", 1);
    Console::OnKey(SDLK_TAB, 0);
    EXPECT_TRUE(Console::IsScriptMode());
    Console::OnKey(SDLK_TAB, 0);
    EXPECT_FALSE(Console::IsScriptMode());
}

// ---- script mode ----

TEST_F(ConsoleTest, ScriptModeRunsLinesAndShowsErrorsWithoutCrashing)
{
    // The fixture closes the script state but does not start it, so a test that runs script does
    // this itself.
    g_ActiveLua.Init();
    ASSERT_NE(g_ActiveLua.GetState(), nullptr);
    SetSetting("debug", 1);
    Open();
    Console::OnKey(SDLK_TAB, 0);
    Enter("consoleValue = 40 + 2");
    Console::Execute();
    EXPECT_EQ(GetGlobalInt("consoleValue"), 42);

    Enter("error('boom')");
    Console::Execute();
    ASSERT_FALSE(Console::GetLines().empty());
    // A reference into the console's list, good only until a later call changes that list.
    const ConsoleLine& last = Console::GetLines().back();
    EXPECT_EQ(last.text.rfind("ERROR: ", 0), 0u) << last.text;
    EXPECT_NE(last.text.find("boom"), std::string::npos);
    EXPECT_TRUE(SameColour(last.colour, CONSOLE_RED));

    // The line before failed while running, this one does not even parse; both end as an "ERROR: "
    // line and the console goes on.
    Enter("this is not lua");
    Console::Execute();
    EXPECT_EQ(Console::GetLines().back().text.rfind("ERROR: ", 0), 0u);
    // In script mode unclaimed lines are not reported.
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
}

// On a slow frame the Enter and the Tab after it arrive before the update that takes the line:
// the line still runs in the mode it was typed in, and the Tab applies to the next line.
TEST_F(ConsoleTest, TabRightAfterEnterSwitchesOnlyAfterTheLineRan)
{
    g_ActiveLua.Init();
    SetSetting("debug", 1);
    Open();
    // Nothing is queued, so this Tab works at once. The one after the Enter below waits in line
    // behind it.
    Console::OnKey(SDLK_TAB, 0);
    Enter("consoleValue3 = 7");
    Console::OnKey(SDLK_TAB, 0);
    Console::Execute();
    EXPECT_EQ(GetGlobalInt("consoleValue3"), 7);
    EXPECT_FALSE(Console::IsScriptMode());
    // The script line was run in script mode, so it is not reported now that the console is back
    // to commands.
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);

    // And back: a command typed before a Tab is still a command.
    Enter("frobnicate");
    Console::OnKey(SDLK_TAB, 0);
    Console::Execute();
    EXPECT_TRUE(Console::IsScriptMode());
    // The reverse: the line was entered as a command, so it is still reported although script mode
    // is on by now.
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 1);
}

TEST_F(ConsoleTest, TurningDebugOffEndsScriptMode)
{
    g_ActiveLua.Init();
    SetSetting("debug", 1);
    Open();
    Console::OnKey(SDLK_TAB, 0);
    SetSetting("debug", 0);
    Enter("consoleValue2 = 5");
    // The mode is checked against the setting before the line runs, so nothing is assigned and the
    // unset global reads as 0.
    Console::Execute();
    EXPECT_FALSE(Console::IsScriptMode());
    EXPECT_EQ(GetGlobalInt("consoleValue2"), 0);
}

// ---- overlay layout ----

TEST_F(ConsoleTest, OverlayShowsStatusLinesPromptAndGrowsWithLines)
{
    SetSetting("debug", 1);
    SetSetting("disable_backups", 1);
    Open();
    Console::AddLine("a", CONSOLE_YELLOW);
    Console::AddLine("b", CONSOLE_YELLOW);
    std::vector<ConsoleDrawItem> items = Console::LayoutOverlay();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, ConsoleDrawItem::RECT);
    std::vector<std::string> texts;
    for (const ConsoleDrawItem& item : items)
        if (item.kind == ConsoleDrawItem::TEXT)
            texts.push_back(item.text);
    // Three status lines fill texts 0 to 2, the added lines are 3 and 4, and the prompt follows as
    // 5.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_NE(texts[0].find("DEBUG MODE ENABLED and BACKUPS DISABLED"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1].rfind("Music Track : ", 0), 0u);
    EXPECT_EQ(texts[3], "a \n");
    EXPECT_EQ(texts[5], "> ");
    // A fixed 105 and 20 for each of the two added lines, 145 in all.
    EXPECT_EQ(Console::GetHeight(), 45 + 20 + 20 + 20 + 2 * 20);

    Console::OnKey(SDLK_TAB, 0);
    items = Console::LayoutOverlay();
    bool luaPrompt = false;
    for (const ConsoleDrawItem& item : items)
        luaPrompt = luaPrompt || (item.kind == ConsoleDrawItem::TEXT && item.text == "lua > ");
    EXPECT_TRUE(luaPrompt);
}

// The entry's caret: where the next character goes, blinking, shown again at once when the cursor
// moves.
TEST_F(ConsoleTest, TheEntryShowsABlinkingCaretAfterTheTextBeforeTheCursor)
{
    // The caret's place depends on the width of the text before it, so the test loads a real font.
    // It reads the file whole, and fails right below if that is not installed.
    const std::string face = [] {
        std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }();
    ASSERT_FALSE(face.empty());
    ASSERT_TRUE(text_test::InitScripts());
    test_support::LogCapture logged;
    FontControl::LoadFonts("fonts/PellFont10.ttf", face.data(), static_cast<uint32_t>(face.size()), 1.0f);
    logged.Take();
    const float savedDelta = g_fFrameDelta;
    // Finds the caret as the yellow rectangle that is 2 wide. The list is static so that the
    // returned pointer outlives the call, but the next call overwrites it.
    auto caret = []() -> const ConsoleDrawItem* {
        static std::vector<ConsoleDrawItem> items;
        items = Console::LayoutOverlay();
        for (const ConsoleDrawItem& item : items)
            if (item.kind == ConsoleDrawItem::RECT && item.w == 2.0f && SameColour(item.colour, GL_Color(255, 255, 50, 1.0f)))
                return &item;
        return nullptr;
    };

    Open();
    Console::OnTextInput("wide text");
    g_fFrameDelta = 1.0f;  // a sixteenth of a second
    Console::Execute();
    const ConsoleDrawItem* atEnd = caret();
    ASSERT_NE(atEnd, nullptr);
    // Copied now, because the next caret() call replaces the item behind atEnd.
    const float endX = atEnd->x;
    EXPECT_GT(endX, 15.0f + 30.0f) << "after the typed text";
    EXPECT_GT(atEnd->h, 0.0f);

    g_fFrameDelta = 8.0f;  // half a second later it is dark
    Console::Execute();
    EXPECT_EQ(caret(), nullptr);

    for (int i = 0; i < 4; ++i)
        Console::OnKey(SDLK_LEFT, 0);
    // Moving the cursor restarts the blink; only a sixteenth of a second has passed since the dark
    // moment above.
    g_fFrameDelta = 1.0f;
    Console::Execute();
    const ConsoleDrawItem* moved = caret();
    ASSERT_NE(moved, nullptr) << "moving the cursor shows the caret at once";
    EXPECT_LT(moved->x, endX);
    EXPECT_GT(moved->x, 15.0f);

    Console::Toggle();
    EXPECT_EQ(caret(), nullptr) << "no caret once the entry takes no input";
    g_fFrameDelta = savedDelta;
    text_test::CloseScripts();
}

// The read-out shows the stick as the game reads it, from whichever controller drives it.
TEST_F(ConsoleTest, JoystickReadOutShowsTheGamesStickValues)
{
    Open();
    Enter("joy");
    Console::Execute();
    ASSERT_TRUE(Console::IsJoystickView());
    // The read-out takes these globals as they are, so no controller has to be connected.
    GamepadStick[0] = 0.5f;
    GamepadStick[1] = -0.25f;
    GamepadStickRaw[0] = 16000;
    GamepadStickRaw[1] = -8000;
    std::vector<std::string> texts;
    for (const ConsoleDrawItem& item : Console::LayoutOverlay())
        if (item.kind == ConsoleDrawItem::TEXT && item.alignRight)
            texts.push_back(item.text);
    GamepadStick[0] = GamepadStick[1] = 0.0f;
    GamepadStickRaw[0] = GamepadStickRaw[1] = 0;
    EXPECT_EQ(texts, (std::vector<std::string>{"Joystick Axis = (0.5, -0.25)", "Joystick Data = (16000, -8000)"}));
}

}  // namespace

namespace {

// Animation previews need the scripts' ANIMS table.
class ConsolePreviewTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        g_ActiveLua.Init();
        ASSERT_NE(g_ActiveLua.GetState(), nullptr);
        // RunString gives an empty text on success, and "ANIMS or {}" keeps a table the scripts
        // may have made already.
        ASSERT_EQ(g_ActiveLua.RunString("ANIMS = ANIMS or {}\n"
                                         "ANIMS.TestWalk = { Image = 'units/test_walk.png', NumFrames = 4, Time = 0.1 }\n"
                                         "ANIMS.TestMech = { Image = 'units/test_mech.png', NumFrames = 2, Height = 3 }\n"
                                         "ANIMS.TestMecha = { Image = 'units/test_mech_a.png', NumFrames = 4 }\n"),
                  "");
        // Definitions are cleared before and after, so none read from another test's scripts is
        // left over.
        ClearAnimationDefinitions();
        Open();
    }
    void TearDown() override
    {
        ClearAnimationDefinitions();
        ConsoleTest::TearDown();
    }
};

TEST_F(ConsolePreviewTest, AnimPreviewsATrimmedNameOnceAndClaimsTheLine)
{
    Enter("anim TestWalk  ");
    Console::Execute();
    EXPECT_EQ(Console::GetLines().back().text, "Playing animation: TestWalk");
    EXPECT_TRUE(SameColour(Console::GetLines().back().colour, CONSOLE_YELLOW));
    Enter("anim TestWalk  ");
    Console::Execute();
    EXPECT_EQ(Console::GetLines().back().text, "Playing animation: TestWalk");
    // The answer shows the trimmed name, but the preview keeps the line as typed. The same line
    // entered twice is previewed once.
    EXPECT_EQ(Console::GetPreviewLines(), std::vector<std::string>{"anim TestWalk  "});

    Enter("sanim TestWalk");
    Console::Execute();
    EXPECT_EQ(Console::GetPreviewLines().size(), 2u);
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
}

TEST_F(ConsolePreviewTest, UnknownAnimationIsReportedAndNotKept)
{
    Enter("anim NoSuchThing");
    Console::Execute();
    EXPECT_EQ(Console::GetLines().back().text, "Invalid animation: NoSuchThing");
    EXPECT_TRUE(SameColour(Console::GetLines().back().colour, CONSOLE_RED));
    EXPECT_TRUE(Console::GetPreviewLines().empty());
}

TEST_F(ConsolePreviewTest, PreviewTakesTheEchoLinesPlaceAndTallOverlayDropsOldestLine)
{
    Enter("anim TestWalk");
    Console::Execute();
    std::vector<ConsoleDrawItem> items = Console::LayoutOverlay();
    int previews = 0;
    for (const ConsoleDrawItem& item : items) {
        if (item.kind == ConsoleDrawItem::PREVIEW) {
            ++previews;
            EXPECT_EQ(item.text, "anim TestWalk");
            EXPECT_EQ(item.x, 75.0f);
        }
        // The echo of the command would read like this; the preview stands in its place, not
        // beside it.
        EXPECT_FALSE(item.kind == ConsoleDrawItem::TEXT && item.text == "anim TestWalk \n");
    }
    EXPECT_EQ(previews, 1);
    // Status lines, one preview (60 plus twice the frame height) and its answer line.
    EXPECT_EQ(Console::GetHeight(), 45 + 60 + 60 + 20);

    // Ten previews with their answers are taller than the screen: the oldest line goes.
    for (int i = 0; i < 12; ++i) {
        // The growing number of blanks makes each line different, since a repeated line would not
        // get a preview of its own.
        Enter("anim TestWalk" + std::string(static_cast<std::size_t>(i + 1), ' '));
        Console::Execute();
    }
    Console::Execute();
    ASSERT_EQ(Console::GetLines().size(), 20u);
    std::string oldest = Console::GetLines().front().text;
    // The layout does more than measure: when the overlay is too tall it removes the oldest line
    // from the console itself, one in this call.
    Console::LayoutOverlay();
    EXPECT_EQ(Console::GetLines().size(), 19u);
    EXPECT_NE(Console::GetLines().front().text, oldest);
}

TEST_F(ConsolePreviewTest, UnitPreviewBuildsItsRowsAndAnyKeyButRLeavesIt)
{
    Enter("unitanim TestMech");
    Console::Execute();
    ASSERT_TRUE(Console::IsUnitPreview());
    std::vector<std::string> labels = Console::GetUnitPreviewLabels();
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[0], "Base");
    EXPECT_EQ(labels[1], "Idle");
    EXPECT_EQ(labels[8], "No Shadow");

    // "r" asks for a reload, which the game owns; the preview stays.
    Console::OnKey(SDLK_r, 0);
    // Pending at once: this comes from the key and not from a typed line, so no Execute is needed.
    EXPECT_EQ(Console::GetPendingCommand(), "reload");
    EXPECT_TRUE(Console::IsUnitPreview());
    Console::OnKey(SDLK_SPACE, 0);
    EXPECT_FALSE(Console::IsUnitPreview());

    Enter("unitanim Nobody");
    Console::Execute();
    for (const std::string& label : Console::GetUnitPreviewLabels())
        EXPECT_NE(label.find("(not found)"), std::string::npos) << label;
}

// Each cell of the unit preview stands on its tile: plain squares under the dry rows, water under
// the water rows, nothing under the shadowless row; the tile is drawn first, inside the cell.
TEST_F(ConsolePreviewTest, UnitPreviewCellsStandOnTheirTiles)
{
    Enter("unitanim TestMech");
    Console::Execute();
    ASSERT_TRUE(Console::IsUnitPreview());
    std::vector<UnitPreviewItem> items = LayoutUnitPreview();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().kind, UnitPreviewItem::BACKGROUND);
    // Points into items, which must not change while these are in use. A y of 45 picks the first
    // line of cells.
    std::vector<const UnitPreviewItem*> firstLine;
    for (const UnitPreviewItem& item : items)
        if (item.kind == UnitPreviewItem::CELL && item.y == 45.0f)
            firstLine.push_back(&item);
    ASSERT_EQ(firstLine.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        const UnitPreviewItem& cell = *firstLine[static_cast<std::size_t>(k)];
        EXPECT_EQ(cell.row, k);
        EXPECT_EQ(cell.x, 120.0f + 120.0f * k);
        const char* tile = k < 6 ? "combat/square_plain.png" : k < 8 ? "combat/tiles_grass/water_0.png" : "";
        EXPECT_EQ(cell.text, tile) << "row " << k;
    }
    // A unit without animations fills the grid with "Not Found" and draws no cell.
    Console::OnKey(SDLK_SPACE, 0);
    Enter("unitanim Nobody");
    Console::Execute();
    int notFound = 0, cells = 0;
    for (const UnitPreviewItem& item : LayoutUnitPreview()) {
        notFound += item.kind == UnitPreviewItem::LABEL && item.text == "Not Found";
        cells += item.kind == UnitPreviewItem::CELL;
    }
    // Nine rows, each in five lines, with a label where a cell would be.
    EXPECT_EQ(notFound, 45);
    EXPECT_EQ(cells, 0);
}

TEST_F(ConsolePreviewTest, BaseAnimationAndImageAreClaimed)
{
    Enter("baseanim TestWalk");
    Console::Execute();
    Enter("baseimage combat/square_plain.png");
    Console::Execute();
    // The update after a line is the one that would report it, so this third call is there for the
    // second line.
    Console::Execute();
    EXPECT_EQ(CountLines("Command unrecognized"), 0);
}

}  // namespace
