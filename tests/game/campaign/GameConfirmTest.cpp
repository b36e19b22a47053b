// The game object's confirmation box: it takes input before anything else, its answer is acted on
// and logged, and the scripts can ask a question through it.
#include "game/campaign/Game.h"

#include <SDL.h>

#include <filesystem>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"

#include "../../engine/ui/WidgetTestSupport.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

using namespace widget_test;

namespace {
class GameConfirmTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        LoadScripts();
        TakeRequestedConfirm();
    }
};
}  // namespace

TEST_F(GameConfirmTest, TheOpenBoxTakesEveryKindOfInputFirst)
{
    struct Case {
        const char* name;
        void (*send)(Game&);
        int answer;
    };
    const Case cases[] = {
        {"Enter", [](Game& g) { g.KeyDown(1, SDLK_RETURN); }, 0},
        {"controller B", [](Game& g) { g.ControllerButton(1, 1); }, 1},
        {"controller A", [](Game& g) { g.ControllerButton(1, 0); }, 0},
        {"click beside the window",
         [](Game& g) {
             SetMousePosition(Point(3, 3));
             g.MouseMove(3, 3);
             g.MouseButton(1, 1);
         },
         1},
        {"click on yes",
         [](Game& g) {
             g.confirmBox.Layout();
             Rect2D r = g.confirmBox.yesButton.hitRect;
             SetMousePosition(Point(r.x + r.w / 2, r.y + r.h / 2));
             g.MouseMove(r.x + r.w / 2, r.y + r.h / 2);
             g.MouseButton(1, 1);
             g.MouseButton(2, 1);
         },
         0},
    };
    for (const Case& c : cases) {
        Game game;
        game.AskConfirm("Sample_Question");
        ASSERT_TRUE(game.IsConfirmOpen());
        c.send(game);
        EXPECT_EQ(game.confirmBox.answer, c.answer) << c.name;
        game.Update();
        EXPECT_FALSE(game.IsConfirmOpen()) << c.name;
        EXPECT_EQ(game.confirmBox.answer, ConfirmBox::ANSWER_PENDING) << c.name;
    }
}

TEST_F(GameConfirmTest, EscapeGoesToTheBoxWhileItIsOpen)
{
    Game game;
    game.optionsMenu = std::make_unique<OptionsMenu>(g_ActiveLua);
    game.AskConfirm("Sample_Question");
    game.KeyDown(1, SDLK_ESCAPE);
    game.KeyDown(2, SDLK_ESCAPE);
    EXPECT_FALSE(game.optionsMenu->open);
    EXPECT_FALSE(game.quitRequested);
    game.CloseConfirm();
    EXPECT_FALSE(game.IsConfirmOpen());
    // With the box closed the title gets Escape, which opens the options.
    game.KeyDown(1, SDLK_ESCAPE);
    EXPECT_TRUE(game.optionsMenu->open);
    EXPECT_FALSE(game.quitRequested);
}

TEST_F(GameConfirmTest, ScriptsAskThroughAskConfirmAndTheAnswerIsLogged)
{
    Game game;
    ASSERT_EQ(g_ActiveLua.RunString("AskSampleQuestion()"), "");
    test_support::LogCapture logged;
    game.Update();
    ASSERT_TRUE(game.IsConfirmOpen());
    EXPECT_EQ(game.confirmBox.text, "Sample_Question");
    game.Update();  // pending: stays open
    EXPECT_TRUE(game.IsConfirmOpen());
    game.KeyDown(1, SDLK_q);  // Deselect answers no and closes at once
    game.Update();
    std::string out = logged.Take();
    EXPECT_NE(out.find("Confirmation box: asking Sample_Question\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Confirmation box: Sample_Question answered no\n"), std::string::npos) << out;
    EXPECT_FALSE(game.IsConfirmOpen());
}

// A save that fails while playing (a full disk, a folder made read-only) is told over the screen
// that is open, once per run of failures; a question on screen is answered first, and a good
// write lets the next failure be told again.
TEST_F(GameConfirmTest, ASaveThatFailsDuringPlayIsToldOncePerRunOfFailures)
{
    namespace fs = std::filesystem;
    ResetSaveThread();
    GetSaveGameCache().Reset();
    const std::string folder = GetUserFolder(false);
    fs::remove_all(folder);
    fs::create_directories(folder);
    InitSaveGameCache();
    // The writer's temporary file cannot be made while a folder holds its name: the write fails
    // as on a full disk (the tests may run as a user whom a read-only folder does not stop).
    const std::string blocker = folder + "settings.lua.tmp";
    int n = 0;
    auto save = [&](bool fails) {
        if (fails)
            fs::create_directories(blocker);
        else
            fs::remove(blocker);
        ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { n = " + std::to_string(++n) + " }"));
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
    };
    auto answer = [](Game& game) {
        game.KeyDown(1, SDLK_RETURN);
        game.Update();
        ASSERT_FALSE(game.IsConfirmOpen());
    };
    test_support::LogCapture logged;
    Game game;
    save(true);
    game.Update();
    ASSERT_TRUE(game.IsConfirmOpen());
    EXPECT_EQ(game.confirmBox.text, "Warning_FileWriteIssue");
    answer(game);
    // The autosaves that fail after it are the same trouble.
    save(true);
    game.Update();
    save(true);
    game.Update();
    EXPECT_FALSE(game.IsConfirmOpen());
    // Good again; the next failure comes while a question is up and waits until it is answered.
    save(false);
    game.Update();
    EXPECT_FALSE(game.IsConfirmOpen());
    game.AskConfirm("Sample_Question");
    save(true);
    game.Update();
    EXPECT_EQ(game.confirmBox.text, "Sample_Question");
    answer(game);
    game.Update();
    ASSERT_TRUE(game.IsConfirmOpen());
    EXPECT_EQ(game.confirmBox.text, "Warning_FileWriteIssue");
    answer(game);
    // Nothing was lost: the next good write puts the latest settings on the disk.
    save(false);
    EXPECT_EQ(test_support::ReadWholeFile(folder + "settings.lua"), "Settings = { n = 6 }");
    logged.Take();
    fs::remove_all(folder);
    ResetSaveThread();
    GetSaveGameCache().Reset();
}
