// Every language the sample ships, switched to as a player switches it, and the screens of the
// title and of a run drawn headless as the program draws its frame: no text may be missing from
// the language's table ("Text not found" in the log) and no drawn text may be a raw text id (an
// id of the English table, or a word shaped like one). The title's screens include a new game's
// hangar with its squad list, pilot list and advanced options.
#include <SDL.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessResources.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/SquadControl.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/Hangar.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/view/TipImage.h"
#include "support/LogCapture.h"
#include "tests/game/campaign/GameScreensFixture.h"

namespace {

struct ScreenLanguage {
    int id;
    const char* name;
};
// English and the languages whose text tables the sample ships (content/scripts/localization).
const ScreenLanguage kScreenLanguages[] = {
    {1, "English"},   {LANGUAGE_CHINESE_SIMPLIFIED, "Chinese"}, {LANGUAGE_CHINESE_TRADITIONAL, "Chinese (traditional)"},
    {LANGUAGE_JAPANESE, "Japanese"}, {LANGUAGE_KOREAN, "Korean"}, {LANGUAGE_THAI, "Thai"},
    {LANGUAGE_ARABIC, "Arabic"},
};

// A word shaped like a text id: no spaces, a capital first, an underscore between letters or
// digits ("Pilot_Origina." too: an id cut to fit). A player never reads one.
bool LooksLikeAnId(const std::string& text)
{
    if (text.size() < 3 || !std::isupper(static_cast<unsigned char>(text[0])))
        return false;
    bool underscore = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '_')
            underscore = underscore || (i > 0 && i + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[i + 1])));
        else if (!std::isalnum(c) && !(c == '.' && i + 1 == text.size()))
            return false;
    }
    return underscore;
}

class ScreenTextsTest : public screen_test::GameScreensFixture {
protected:
    ScreenTextsTest() : GameScreensFixture("Texts") {}

    // Frames whose log is judged too: a text looked up while updating is as missing as a drawn one.
    void Judged(int n)
    {
        test_support::LogCapture logged;
        Frames(n);
        Judge("updating " + screen, logged.Take(), {});
    }
    void Judge(const std::string& what, const std::string& log, const std::vector<std::string>& texts)
    {
        for (size_t at = log.find("Text not found"); at != std::string::npos; at = log.find("Text not found", at + 1))
            faults += where + what + ": " + log.substr(at, log.find('\n', at) - at) + "\n";
        for (const std::string& text : texts) {
            const bool englishId = IsLanguageText("English", text) && GetLanguageText("English", text) != text;
            if (englishId || LooksLikeAnId(text))
                faults += where + what + ": the raw id \"" + text + "\" is drawn\n";
        }
    }
    // The whole frame drawn into a recording (nothing reaches GL), its texts and its log judged.
    void Check(const std::string& name)
    {
        screen = name;
        DrawRecorder rec;
        rec.texts = true;
        test_support::LogCapture logged;
        {
            ScopedDrawRecording recording(rec);
            game->Render();
        }
        Judge(name, logged.Take(), rec.Texts());
        ++checked;
    }
    // Frames updated and drawn (into a recording: nothing reaches GL), for what moves as it is drawn.
    void Drawn(int n)
    {
        for (int i = 0; i < n; ++i) {
            Judged(1);
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            game->Render();
        }
    }
    void Press(int button)
    {
        game->mainMenu.introTimer.time = game->mainMenu.introTimer.duration;
        game->mainMenu.highlighted = button;
        game->mainMenu.OnButton();
        Judged(12);
    }
    void Click(const Point& p, int frames)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
        game->MouseButton(1, 1);
        game->MouseButton(2, 1);
        Judged(frames);
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }

    void VisitTitleScreens()
    {
        game = std::make_unique<Game>();
        screen = "title";
        {
            test_support::LogCapture logged;
            game->Initialize();
            Frames(40);
            Judge("starting", logged.Take(), {});
        }
        Check("title");
        MainMenu& menu = game->mainMenu;
        Press(MainMenu::BUTTON_PROFILE);
        ASSERT_TRUE(menu.selector.open);
        Check("profile selector");
        menu.selector.Close();
        menu.profileManager.Open();
        Judged(12);
        Check("profile manager");
        menu.profileManager.Close();
        Press(MainMenu::BUTTON_OPTIONS);
        ASSERT_TRUE(game->optionsMenu && game->optionsMenu->open);
        Check("options");
        game->optionsMenu->Close();
        Press(MainMenu::BUTTON_STATS);
        ASSERT_TRUE(menu.stats.open);
        Check("statistics");
        menu.stats.Close();
        Press(MainMenu::BUTTON_ACHIEVEMENTS);
        ASSERT_TRUE(menu.achievements.open);
        Check("achievements");
        menu.achievements.Close();
        Judged(12);
        // A new game's hangar, as the player opens it: New, the first run's opening skipped with
        // Escape. Then its windows, each opened with the pointer and closed with Escape.
        Press(MainMenu::BUTTON_NEW);
        // The run the last language left behind: New asks first whether to give it up.
        if (menu.confirm.open) {
            Drawn(12);
            Check("new game question");
            Click(Centre(menu.confirm.yesButton.GetRect()), 1);
            ASSERT_FALSE(menu.confirm.open) << where;
        }
        for (int i = 0; i < 400 && !menu.hangar.IsOpen(); ++i) {
            Judged(1);
            if (i % 20 == 19)
                game->KeyDown(1, SDLK_ESCAPE);
        }
        // The hangar's opening plays out as it is drawn.
        Drawn(30);
        ASSERT_TRUE(menu.hangar.IsOpen()) << where;
        Check("hangar");
        Hangar& hangar = menu.hangar;
        const struct {
            const char* name;
            Button& button;
            FocusWindow& window;
        } windows[] = {
            {"squad list", hangar.squadButton, hangar.squadList},
            {"pilot list", hangar.pilotsButton, hangar.pilotList},
            {"advanced options", hangar.startButton, hangar.advancedOptions},
        };
        for (const auto& w : windows) {
            Click(Centre(w.button.GetRect()), 1);
            Drawn(20);
            ASSERT_TRUE(w.window.IsOpen()) << where << w.name;
            Check(w.name);
            game->KeyDown(1, SDLK_ESCAPE);
            Drawn(20);
            ASSERT_FALSE(w.window.IsOpen()) << where << w.name;
        }
    }

    void VisitRunScreens()
    {
        game = std::make_unique<Game>();
        screen = "new run";
        {
            test_support::LogCapture logged;
            StartNewRun();
            Judge("starting a run", logged.Take(), {});
        }
        GameMap* map = game->map.get();
        ASSERT_TRUE(map);
        Check("world map");
        const Point first = Centre(map->GetIslandScreenRect(0));
        SetMousePosition(first);
        game->MouseMove(first.x, first.y);
        Judged(2);
        Check("world map, island hovered");
        Click(first, 1);
        for (int i = 0; i < 400 && (map->cameraTimer.IsRunning() || map->islandEntered); ++i)
            Judged(1);
        if (map->squad.office.IsOpen()) {
            Check("office");
            map->squad.office.Close();
        }
        for (int i = 0; i < 400 && map->spreadTimer.IsRunning(); ++i)
            Judged(1);
        Judged(30);
        ASSERT_FALSE(map->worldView);
        Check("island, with its tips");
        map->ClearTips();
        IncidentRegion* mission = nullptr;
        for (auto& r : map->regions)
            if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
                mission = r.get();
        ASSERT_TRUE(mission);
        Click(Centre(map->GetRegionScreenRect(mission)), 30);
        ASSERT_TRUE(mission->IsInfoOpen());
        Check("region window");
        game->KeyDown(1, SDLK_ESCAPE);
        Judged(20);
        game->OpenGameMenu();
        Judged(20);
        ASSERT_TRUE(game->gameMenu && game->gameMenu->open);
        Check("escape menu");
        game->gameMenu->Close();
        Judged(20);
        // The battle of that region, as the console's "region" word deploys it.
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(("region " + std::to_string(map->GetRegionIndex(mission))).c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Judged(1);
        Console::Toggle();
        Console::Execute();
        for (int i = 0; i < 900 && !map->GetActiveBattle(); ++i)
            Judged(1);
        ASSERT_TRUE(map->GetActiveBattle()) << where << "no battle after the console's region word";
        for (int i = 0; i < 120; ++i) {
            Judged(1);
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            game->Render();
        }
        Check("battle");
    }

    // A console word as a developer types it, then a frame; the next frame takes the word back.
    void Type(const std::string& word)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(word.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Judged(1);
        Console::Toggle();
        Console::Execute();
    }
    // Frames drawn as the application draws them, for what moves as it is drawn.
    void DrawnFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Judged(1);
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            game->Render();
        }
    }

    // The hangar's squad list and pilot list, opened by their buttons in a new game's hangar.
    void VisitHangarLists()
    {
        // The last language's walk ended a run at its summary without choosing a pilot, which the
        // next start would ask for again before the title: this start is a player's who chose.
        if (Profile* profile = GetProfile(""))
            profile->ClearPendingPilotChoice();
        game = std::make_unique<Game>();
        screen = "title";
        {
            test_support::LogCapture logged;
            game->Initialize();
            Frames(40);
            Judge("starting", logged.Take(), {});
        }
        MainMenu& menu = game->mainMenu;
        Press(MainMenu::BUTTON_NEW);
        // While the title offers to continue a run it asks before a new one: the player answers yes.
        if (menu.confirm.open) {
            menu.confirm.answer = ConfirmBox::ANSWER_YES;
            Judged(12);
        }
        for (int i = 0; i < 400 && !menu.hangar.IsOpen(); ++i) {
            Judged(1);
            if (i % 20 == 19)
                game->KeyDown(1, SDLK_ESCAPE);
        }
        Judged(30);
        ASSERT_TRUE(menu.hangar.IsOpen()) << where;
        menu.hangar.squadList.Open();
        DrawnFrames(30);
        Check("squad list");
        menu.hangar.squadList.Close();
        DrawnFrames(30);
        menu.hangar.pilotList.OpenList(0);
        DrawnFrames(30);
        Check("pilot list");
        menu.hangar.pilotList.Close();
    }

    // A run's later windows: the upgrade screen, the mission-end window of a battle won with a time
    // pod on its board, the pod's panel shut and opened, and the ending with its credits.
    void VisitLaterRunScreens()
    {
        game = std::make_unique<Game>();
        screen = "new run";
        {
            test_support::LogCapture logged;
            StartNewRun();
            Judge("starting a run", logged.Take(), {});
        }
        GameMap* map = game->map.get();
        ASSERT_TRUE(map);
        Click(Centre(map->GetIslandScreenRect(0)), 1);
        for (int i = 0; i < 400 && !map->squad.office.IsOpen(); ++i)
            Judged(1);
        map->squad.office.Close();
        for (int i = 0; i < 400 && (map->spreadTimer.IsRunning() || map->squad.office.IsOpen()); ++i)
            DrawnFrames(1);
        map->ClearTips();
        map->squad.research.OpenTab(0);
        DrawnFrames(30);
        ASSERT_TRUE(map->squad.research.IsOpen()) << where;
        Check("upgrade screen");
        map->squad.research.Close();
        for (int i = 0; i < 200 && map->squad.research.IsOpen(); ++i)
            DrawnFrames(1);
        IncidentRegion* mission = nullptr;
        for (auto& r : map->regions)
            if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
                mission = r.get();
        ASSERT_TRUE(mission);
        Type("region " + std::to_string(map->GetRegionIndex(mission)));
        for (int i = 0; i < 900 && !map->GetActiveBattle(); ++i)
            Judged(1);
        BoardPlayer* battle = map->GetActiveBattle();
        ASSERT_TRUE(battle) << where;
        DrawnFrames(120);
        Type("pod");
        for (int i = 0; i < 600 && battle->board->GetPodState() != 1; ++i)
            DrawnFrames(1);
        ASSERT_EQ(battle->board->GetPodState(), 1) << where << "the pod has landed";
        battle->iForcedResult = VICTORY_WON;
        for (int i = 0; i < 600 && !map->victoryInUse; ++i)
            DrawnFrames(1);
        ASSERT_TRUE(map->victoryInUse) << where;
        VictoryScreen& victory = *map->victoryInUse;
        for (int i = 0; i < 600 && !(victory.AreRewardsDone() && victory.doneButton.IsEnabled()); ++i)
            DrawnFrames(1);
        Check("victory screen");
        victory.GamepadInput(1, 0);
        DrawnFrames(30);
        ASSERT_TRUE(victory.podShown) << where;
        Check("pod panel");
        victory.GamepadInput(1, 0);
        for (int i = 0; i < 300 && !victory.doneButton.IsEnabled(); ++i)
            DrawnFrames(1);
        Check("pod panel, opened");
        victory.GamepadInput(1, 0);
        for (int i = 0; i < 600 && (map->victoryInUse || map->GetActiveBattle()); ++i)
            DrawnFrames(1);
        ASSERT_FALSE(map->GetActiveBattle()) << where;
        Type("victory");
        Ending& ending = game->mainMenu.ending;
        for (int i = 0; i < 60 && !ending.active; ++i)
            Judged(1);
        // Each of the ending's pictures skipped to its end.
        for (int i = 0; i < 20 && ending.state < 3; ++i) {
            ending.stateTimer.time = ending.stateTimer.duration;
            DrawnFrames(1);
        }
        ending.stateTimer.time = ending.stateTimer.duration;
        DrawnFrames(1);
        ASSERT_EQ(ending.state, 3) << where;
        Check("ending");
        ending.Step();
        DrawnFrames(60);
        Check("ending, credits");
    }

    std::string where;
    std::string screen;
    std::string faults;
    int checked = 0;
};

}  // namespace

TEST(ScreenTextsRuleTest, AWordShapedLikeATextIdIsToldFromAPlayersText)
{
    struct Case {
        const char* text;
        bool id;
    } cases[] = {
        {"Reset_Turn", true},       {"Pilot_Origina.", true}, {"Mission_Briefing_Mission_Ridge", true},
        {"Undo Move", false},       {"MODULE-12", false},     {"Turn 2/4", false},
        {"_Hidden", false},         {"x_y", false},           {"Kills: 3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeAnId(c.text), c.id) << c.text;
}

TEST_F(ScreenTextsTest, EveryLanguageShowsTheTitleAndARunWithoutARawTextId)
{
    app = std::make_unique<CApp>();
    ResizeWindow(1280, 720);
    for (const ScreenLanguage& language : kScreenLanguages) {
        SetLanguage(language.id);
        where = std::string(language.name) + ", ";
        checked = 0;
        VisitTitleScreens();
        if (HasFatalFailure())
            return;
        EXPECT_GE(checked, 10) << where;
        EndGame();
        checked = 0;
        VisitRunScreens();
        if (HasFatalFailure())
            return;
        EXPECT_GE(checked, 7) << where;
        EndGame();
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(ScreenTextsTest, EveryLanguageShowsTheHangarsListsAndTheRunsLaterWindowsWithoutARawTextId)
{
    app = std::make_unique<CApp>();
    ResizeWindow(1280, 720);
    for (const ScreenLanguage& language : kScreenLanguages) {
        SetLanguage(language.id);
        where = std::string(language.name) + ", ";
        checked = 0;
        VisitHangarLists();
        if (HasFatalFailure())
            return;
        EndGame();
        VisitLaterRunScreens();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(checked, 8) << where;
        EndGame();
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

// A squad is picked in the hangar by one name and looked up later on the achievements and
// statistics screens by the same name, in every language: the hangar reads the squad list's name
// text, those screens the squad's record title.
TEST_F(ScreenTextsTest, EveryLanguageGivesEachSquadOneNameInTheHangarAndItsRecords)
{
    app = std::make_unique<CApp>();
    for (const ScreenLanguage& language : kScreenLanguages) {
        SetLanguage(language.id);
        for (int squad = 0; squad < 16; ++squad) {
            const std::vector<std::string> list = CallLuaFunction<std::vector<std::string>>("getStartingSquad", squad);
            ASSERT_FALSE(list.empty()) << language.name << ", squad " << squad;
            EXPECT_EQ(GetText(list[0]), GetSquadDisplayName(squad)) << language.name << ", squad " << squad;
        }
    }
    SetLanguage(1);
}
