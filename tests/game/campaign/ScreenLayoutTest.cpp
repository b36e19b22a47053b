// Every screen a run shows, in every language the sample ships and at three window sizes, drawn as
// the program draws its frame (the game object's whole drawing) and judged with the layout rules
// the developer console's "layout" applies: nothing past the screen's edges, every text and icon
// inside the box it is drawn in, no box over its neighbour, no text over another of its layer.
// The screens are reached through the game's own routes: the title's windows, the hangar, a new
// run's world map and island, a region's window, its battle, the windows between battles, the
// escape menu and the game-over summary. The hangar and the summary are judged again with the
// options' "Large text" on, the hangar with the random and the custom squad and in the
// controller's layout, and the summary once more with a pilot's panel under the pointer.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/campaign/GameScreensFixture.h"
#include "support/HeadlessResources.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/LayoutCheck.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/events/CorpReward.h"
#include "game/events/Store.h"
#include "game/campaign/SquadControl.h"
#include "game/hud/TipWindow.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/Hangar.h"
#include "game/menus/Ending.h"
#include "game/menus/GameMenu.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/view/TipImage.h"
#include "platform/os/Log.h"
#include "support/LogCapture.h"

namespace {

struct Language {
    int id;
    const char* name;
};
// English and the languages whose text tables the sample ships (content/scripts/localization).
const Language kLanguages[] = {
    {1, "English"},   {LANGUAGE_CHINESE_SIMPLIFIED, "Chinese"}, {LANGUAGE_CHINESE_TRADITIONAL, "Chinese (traditional)"},
    {LANGUAGE_JAPANESE, "Japanese"}, {LANGUAGE_KOREAN, "Korean"}, {LANGUAGE_THAI, "Thai"},
    {LANGUAGE_ARABIC, "Arabic"},
};

struct WindowSize {
    int w, h;
};
// The first window, the smallest ordinary window (narrower: the interface keeps its height), and a
// full screen of 1920 x 1080 (wider and taller: the interface keeps its scale, with room around).
const WindowSize kSizes[] = {{1280, 720}, {1024, 720}, {1920, 1080}};

// Findings the screens still show, each a fault named and left for later: a finding on that screen
// of that kind whose detail contains the given part is not reported. An entry no screen shows any
// more fails the test, so the list only shrinks.
struct AllowedFinding {
    const char* screen;
    const char* what;
    const char* detail;
};
const std::vector<AllowedFinding> kAllowed = {};

class ScreenLayoutTest : public screen_test::GameScreensFixture {
protected:
    ScreenLayoutTest() : GameScreensFixture("Layout") {}

    // A frame of the whole game: its update, then its drawing checked as the console's check does.
    // A frame updated and drawn (into a recording: nothing reaches GL), for what moves as it is drawn.
    void DrawnFrame()
    {
        Frames(1);
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        game->Render();
    }
    void Check(const std::string& screen)
    {
        DrawRecorder rec;
        rec.texts = true;
        test_support::LogCapture logged;
        {
            ScopedDrawRecording recording(rec);
            game->Render();
            CallLuaFunction<void>("drawCall");
        }
        const std::string log = logged.Take();
        EXPECT_EQ(log.find("Image not found"), std::string::npos) << where << screen << ": " << log;
        for (const LayoutFault& f : ScreenLayoutFaults(rec, ScreenLayoutOptions())) {
            if (Allowed(screen, f))
                continue;
            findings += where + screen + ": " + f.what + ": " + f.detail + "\n";
        }
        if (std::find(checked.begin(), checked.end(), screen) == checked.end())
            checked.push_back(screen);
    }
    // A finding of the allow-list below: counted, so that an entry no screen needs any more fails.
    bool Allowed(const std::string& screen, const LayoutFault& f)
    {
        for (size_t i = 0; i < kAllowed.size(); ++i) {
            const AllowedFinding& a = kAllowed[i];
            if (screen == a.screen && f.what == a.what && f.detail.find(a.detail) != std::string::npos) {
                ++allowedSeen[i];
                return true;
            }
        }
        return false;
    }
    // The screen again with the options' "Large text" on (as its toggle and the key F8 set it),
    // then back to the ordinary size.
    void CheckLargeText(const std::string& screen)
    {
        auto large = [](int on) {
            SetSetting("large_font", on);
            SetSetting("large_font_handheld", on);
            SetSetting("large_font_tv", on);
            FontControl::ClearStyleCache();
        };
        large(1);
        Quiet([this] {
            DrawnFrame();
            DrawnFrame();
        });
        Check(screen + ", large text");
        large(0);
        Quiet([this] { DrawnFrame(); });
    }
    // A console word as a developer types it, then a frame. The program's next frame takes the
    // word back (the console runs once a frame): a word left standing would be answered again on
    // every frame after it (the store reopening as soon as it is closed).
    void Command(const std::string& line)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Quiet([this] { Frames(1); });
        Console::Toggle();
        Console::Execute();
    }
    template <typename F>
    void Quiet(F f)
    {
        test_support::LogCapture logged;
        f();
        logged.Take();
    }
    // The screen again with the options' "Large text" on, as the player sees it the frame after.
    template <typename F>
    void LargeText(F check)
    {
        SetSetting("large_font", 1);
        Quiet([this] { DrawnFrame(); });
        check();
        SetSetting("large_font", 0);
        Quiet([this] { DrawnFrame(); });
    }
    // A button of the title's column pressed as the pointer presses it, then frames.
    void Press(int button)
    {
        // The first press of a player skips the title's slide-in; this one comes after it.
        game->mainMenu.introTimer.time = game->mainMenu.introTimer.duration;
        game->mainMenu.highlighted = button;
        game->mainMenu.OnButton();
        Quiet([this] { Frames(12); });
    }
    // A left click at a point, as the window routes it, then frames.
    void Click(const Point& p, int frames)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
        game->MouseButton(1, 1);
        game->MouseButton(2, 1);
        Quiet([this, frames] { Frames(frames); });
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }

    // The title and its windows, then the hangar a new game opens, in the current language and window.
    void VisitTitleScreens()
    {
        Quiet([this] {
            game = std::make_unique<Game>();
            game->Initialize();
            Frames(40);
        });
        Check("title");
        MainMenu& menu = game->mainMenu;
        Press(MainMenu::BUTTON_PROFILE);
        ASSERT_TRUE(menu.selector.open);
        Check("profile selector");
        menu.selector.Close();
        menu.profileManager.Open();
        Quiet([this] { Frames(12); });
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
        Quiet([this] { Frames(12); });
        Press(MainMenu::BUTTON_NEW);
        Quiet([this, &menu] {
            for (int i = 0; i < 400 && !menu.hangar.IsOpen(); ++i) {
                Frames(1);
                // The first new run's opening cinematic is skipped as a player skips it.
                if (i % 20 == 19)
                    game->KeyDown(1, SDLK_ESCAPE);
            }
            Frames(30);
        });
        ASSERT_TRUE(menu.hangar.IsOpen());
        Check("hangar");
        LargeText([this] { Check("hangar, large text"); });
        // The hangar's other faces: the controller's (hint rows for buttons, shorter panels), and
        // the random squad (its two reroll buttons) and the custom squad before its first mechs
        // (its large centred button), each with the pointer and with the controller.
        const struct {
            int squad;
            const char* name;
        } squads[] = {{0, "hangar"}, {8, "hangar, random squad"}, {9, "hangar, empty custom squad"}};
        for (const auto& squad : squads) {
            menu.hangar.SelectSquad(squad.squad);
            Quiet([this] { DrawnFrame(); });
            if (squad.squad != 0)
                Check(squad.name);
            SetGamepadInputMode();
            Quiet([this] { DrawnFrame(); });
            Check(std::string(squad.name) + ", controller");
            SetMouseInputMode();
        }
        // The custom squad's editor, opened as its Customize button opens it: its mech pages and
        // its class tabs along the bottom, with every squad unlocked for this look only (the fifth
        // class's tab shows then), so the hangar's other screens stay as a new profile sees them.
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        const std::vector<bool> unlocked = profile->squads;
        profile->squads.assign(std::max<size_t>(unlocked.size(), 16), true);
        menu.hangar.BuildCustomOptions();
        menu.hangar.SelectSquad(9);
        menu.hangar.OpenCustomEditor(false);
        Quiet([this] { DrawnFrame(); });
        Check("custom squad editor");
        LargeText([this] { Check("custom squad editor, large text"); });
        menu.hangar.CloseCustomEditor();
        profile->squads = unlocked;
        menu.hangar.BuildCustomOptions();
        menu.hangar.SelectSquad(0);
    }

    // A new run's screens: the world map, the first island, a region's window, the store, the
    // reward window and the escape menu over the island.
    void VisitRunScreens()
    {
        Quiet([this] {
            game = std::make_unique<Game>();
            StartNewRun();
        });
        GameMap* map = game->map.get();
        ASSERT_TRUE(map);
        Check("world map");
        // The panel of each island the pointer rests on, a locked one's with its neighbours' labels.
        for (int i = 0; i < 4; ++i) {
            const Point at = Centre(map->GetIslandScreenRect(i));
            SetMousePosition(at);
            game->MouseMove(at.x, at.y);
            Quiet([this] {
                DrawnFrame();
                DrawnFrame();
            });
            ASSERT_EQ(map->hoveredIsland, i) << where;
            Check("world map, island hovered");
        }
        SetMousePosition(Point(2, 2));
        game->MouseMove(2, 2);
        Quiet([this] { Frames(2); });
        Click(Centre(map->GetIslandScreenRect(0)), 1);
        Quiet([this, map] {
            for (int i = 0; i < 400 && (map->cameraTimer.IsRunning() || map->islandEntered); ++i)
                Frames(1);
            if (map->squad.office.IsOpen())
                map->squad.office.Close();
            for (int i = 0; i < 400 && map->spreadTimer.IsRunning(); ++i)
                Frames(1);
            Frames(30);
        });
        ASSERT_FALSE(map->worldView);
        map->ClearTips();
        Check("island");
        IncidentRegion* mission = nullptr;
        for (auto& r : map->regions)
            if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
                mission = r.get();
        ASSERT_TRUE(mission);
        Click(Centre(map->GetRegionScreenRect(mission)), 30);
        ASSERT_TRUE(mission->IsInfoOpen());
        Check("region window");
        game->KeyDown(1, SDLK_ESCAPE);
        Quiet([this] { Frames(20); });
        // The island's reward window: the island's quest met to its end (every objective at its
        // best by the island's last turn, the store not yet visited) earns the reward, and its
        // window opens by itself.
        ASSERT_FALSE(map->squad.reward.rewards.empty()) << where;
        QuestTracker::SetProgress(0);
        map->turn = 5;
        Quiet([this] { Frames(30); });
        ASSERT_TRUE(map->squad.reward.IsOpen()) << where;
        // A window's opening, as its closing, plays out as it is drawn: it is judged open, not
        // half faded in (a title tab too faint to count as the box its title stands in).
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        Check("reward window");
        CheckLargeText("reward window");
        // Past the chief's words, the three offers, then one of them under the pointer with its
        // tooltip.
        {
            CorpReward& reward = map->squad.reward;
            Click(Centre(reward.continueButton.GetRect()), 1);
            Quiet([this] { DrawnFrame(); });
            ASSERT_EQ(reward.state, 1) << where;
            ASSERT_EQ(reward.rewardRects.size(), 3u) << where;
            Check("reward offers");
            CheckLargeText("reward offers");
            const Point at = Centre(reward.rewardRects[0]);
            SetMousePosition(at);
            game->MouseMove(at.x, at.y);
            Quiet([this] { DrawnFrame(); });
            ASSERT_EQ(reward.hoveredReward, 0) << where;
            Check("reward offer hovered");
        }
        map->squad.reward.Close();
        Quiet([this, map] {
            for (int i = 0; i < 200 && map->squad.reward.IsOpen(); ++i)
                DrawnFrame();
        });
        ASSERT_FALSE(map->squad.reward.IsOpen());
        Command("store");
        Quiet([this] {
            Frames(1);
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(map->squad.store.IsOpen());
        Check("store");
        CheckLargeText("store");
        // Each entry under the pointer, with its tooltip: the stock on offer, a pilot and a weapon
        // for sale.
        {
            CorpStore& store = map->squad.store;
            std::vector<StoreItem*> entries;
            // A sold-out entry shows no tooltip.
            for (StoreItem& item : store.stock)
                if (item.effect.stock != 0)
                    entries.push_back(&item);
            if (!store.pilotsForSale.empty())
                entries.push_back(&store.pilotsForSale.front());
            if (!store.weaponsForSale.empty())
                entries.push_back(&store.weaponsForSale.front());
            for (StoreItem* item : entries) {
                const Point at = Centre(item->hitBox);
                SetMousePosition(at);
                game->MouseMove(at.x, at.y);
                Quiet([this] { DrawnFrame(); });
                ASSERT_EQ(store.hoveredItem, item) << where;
                Check("store, entry hovered");
                // The tooltip floats over the store's panels, but never over the entry it explains.
                DrawRecorder rec;
                Rect2D tip;
                {
                    ScopedDrawRecording recording(rec);
                    tip = item->RenderTooltipRect(at.x, at.y);
                }
                ASSERT_GT(tip.w, 0) << where << "the hovered entry has its tooltip";
                const Rect2D& box = item->hitBox;
                const bool covers = tip.x < box.x + box.w && box.x < tip.x + tip.w && tip.y < box.y + box.h &&
                                    box.y < tip.y + tip.h;
                EXPECT_FALSE(covers) << where << "the tooltip " << tip.x << "," << tip.y << " " << tip.w << "x"
                                     << tip.h << " covers its entry " << box.x << "," << box.y << " " << box.w
                                     << "x" << box.h;
            }
            SetMousePosition(Point(2, 2));
            game->MouseMove(2, 2);
            Quiet([this] { DrawnFrame(); });
        }
        map->squad.store.Close();
        // The store's closing plays out as it is drawn.
        Quiet([this, map] {
            for (int i = 0; i < 200 && map->squad.store.IsOpen(); ++i)
                DrawnFrame();
        });
        ASSERT_FALSE(map->squad.store.IsOpen());
        Quiet([this] {
            Frames(10);
            game->OpenGameMenu();
            Frames(1);
            for (int i = 0; i < 20; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(game->gameMenu && game->gameMenu->open);
        Check("escape menu");
        CheckLargeText("escape menu");
        // The pointer on the abandon button and on the difficulty, each with its tooltip (more of
        // the frame drawn over the menu than with the pointer away: an unlock notice may stand there).
        {
            GameMenu& menu = *game->gameMenu;
            auto floating = [this]() {
                DrawRecorder rec;
                {
                    ScopedDrawRecording recording(rec);
                    game->Render();
                }
                return std::count_if(rec.calls.begin(), rec.calls.end(), [](const DrawCall& c) { return c.overlay > 0; });
            };
            const auto away = floating();
            const Point points[] = {Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()),
                                    Centre(menu.DifficultyBox())};
            for (const Point& at : points) {
                SetMousePosition(at);
                game->MouseMove(at.x, at.y);
                Quiet([this] { DrawnFrame(); });
                EXPECT_GT(floating(), away) << where << "no tooltip under the pointer at " << at.x << "," << at.y;
                Check("escape menu, tooltip");
            }
            SetMousePosition(Point(2, 2));
            game->MouseMove(2, 2);
            Quiet([this] { DrawnFrame(); });
        }
        game->gameMenu->Close();
        // The battle, as the console's "region" word opens the region's window and deploys.
        Quiet([this] { Frames(20); });
        Command("region " + std::to_string(map->GetRegionIndex(mission)));
        test_support::LogCapture logged;
        for (int i = 0; i < 900 && !map->GetActiveBattle(); ++i)
            Frames(1);
        const std::string log = logged.Take();
        ASSERT_TRUE(map->GetActiveBattle()) << where << "no battle after the console's region word:\n" << log;
        Quiet([this] {
            for (int i = 0; i < 120; ++i)
                DrawnFrame();
        });
        Check("battle");
        // The run abandoned from the escape menu over the battle, as the player abandons it: the
        // button, then yes to its question; the game-over summary follows on the title.
        Quiet([this] {
            game->OpenGameMenu();
            Frames(20);
        });
        ASSERT_TRUE(game->gameMenu && game->gameMenu->open) << where;
        GameMenu& menu = *game->gameMenu;
        Quiet([this] { DrawnFrame(); });
        Click(Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()), 1);
        ASSERT_TRUE(menu.confirm.open) << where;
        menu.confirm.answer = ConfirmBox::ANSWER_YES;
        Quiet([this] {
            DrawnFrame();
            for (int i = 0; i < 200 && !game->mainMenu.IsGameOverShown(); ++i)
                DrawnFrame();
            for (int i = 0; i < 60; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(game->mainMenu.IsGameOverShown()) << where;
        Check("game over");
        LargeText([this] { Check("game over, large text"); });
        // The pointer on the last pilot's slot: that pilot's panel beside it (moved left near the
        // screen's right edge).
        const std::vector<Rect2D>& slots = game->mainMenu.slotRects;
        ASSERT_FALSE(slots.empty()) << where;
        const Point slot = Centre(slots.back());
        SetMousePosition(slot);
        game->MouseMove(slot.x, slot.y);
        Quiet([this] { DrawnFrame(); });
        ASSERT_EQ(game->mainMenu.hoveredPilot, static_cast<int>(slots.size()) - 1) << where;
        Check("game over, pilot hovered");
    }

    // The hangar's squad list and pilot list, each opened by its hangar button as a new game's
    // hangar shows them.
    void VisitHangarLists()
    {
        Quiet([this] {
            game = std::make_unique<Game>();
            game->Initialize();
            Frames(40);
        });
        MainMenu& menu = game->mainMenu;
        Press(MainMenu::BUTTON_NEW);
        // While the title offers to continue a run it asks before a new one: the player answers yes.
        if (menu.confirm.open) {
            menu.confirm.answer = ConfirmBox::ANSWER_YES;
            Quiet([this] { Frames(12); });
        }
        Quiet([this, &menu] {
            for (int i = 0; i < 400 && !menu.hangar.IsOpen(); ++i) {
                Frames(1);
                if (i % 20 == 19)
                    game->KeyDown(1, SDLK_ESCAPE);
            }
            Frames(30);
        });
        ASSERT_TRUE(menu.hangar.IsOpen()) << where;
        Hangar& hangar = menu.hangar;
        hangar.squadList.Open();
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(hangar.squadList.open) << where;
        Check("squad list");
        hangar.squadList.Close();
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        hangar.pilotList.OpenList(0);
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(hangar.pilotList.open) << where;
        Check("pilot list");
        hangar.pilotList.Close();
    }

    // The windows of a run past its first steps: the corporation's office that greets the squad
    // on the first island, the upgrade screen, the mission-end window of a won battle with a time
    // pod on its board, the pod's panel shut and opened, and the ending of a won run with its
    // victory text and its credits.
    void VisitLaterRunScreens()
    {
        Quiet([this] {
            game = std::make_unique<Game>();
            StartNewRun();
        });
        GameMap* map = game->map.get();
        ASSERT_TRUE(map);
        Click(Centre(map->GetIslandScreenRect(0)), 1);
        Quiet([this, map] {
            for (int i = 0; i < 400 && !map->squad.office.IsOpen(); ++i)
                Frames(1);
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(map->squad.office.IsOpen()) << where << "the office greets the squad on the first island";
        Check("office");
        map->squad.office.Close();
        Quiet([this, map] {
            for (int i = 0; i < 400 && (map->spreadTimer.IsRunning() || map->squad.office.IsOpen()); ++i)
                DrawnFrame();
            Frames(30);
        });
        map->ClearTips();
        SquadControl& squad = map->squad;
        squad.research.OpenTab(0);
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(squad.research.IsOpen()) << where;
        Check("upgrade screen");
        squad.research.Close();
        Quiet([this, &squad] {
            for (int i = 0; i < 200 && squad.research.IsOpen(); ++i)
                DrawnFrame();
            Frames(10);
        });
        ASSERT_FALSE(squad.research.IsOpen()) << where;

        IncidentRegion* mission = nullptr;
        for (auto& r : map->regions)
            if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
                mission = r.get();
        ASSERT_TRUE(mission);
        Command("region " + std::to_string(map->GetRegionIndex(mission)));
        Quiet([this, map] {
            for (int i = 0; i < 900 && !map->GetActiveBattle(); ++i)
                Frames(1);
            for (int i = 0; i < 120; ++i)
                DrawnFrame();
        });
        BoardPlayer* battle = map->GetActiveBattle();
        ASSERT_TRUE(battle) << where;
        // A time pod called down with the console's word, landed before the battle is won.
        Command("pod");
        Quiet([this, battle] {
            for (int i = 0; i < 600 && battle->board->GetPodState() != 1; ++i)
                DrawnFrame();
        });
        ASSERT_EQ(battle->board->GetPodState(), 1) << where << "the pod has landed";
        battle->iForcedResult = VICTORY_WON;
        Quiet([this, map] {
            for (int i = 0; i < 600 && !map->victoryInUse; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(map->victoryInUse) << where;
        VictoryScreen& victory = *map->victoryInUse;
        Quiet([this, &victory] {
            for (int i = 0; i < 600 && !(victory.AreRewardsDone() && victory.doneButton.IsEnabled()); ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(victory.doneButton.IsEnabled()) << where;
        Check("victory screen");
        // Done shows the pod's panel, a press on its door opens it.
        victory.GamepadInput(1, 0);
        Quiet([this] {
            for (int i = 0; i < 30; ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(victory.podShown) << where;
        Check("pod panel");
        victory.GamepadInput(1, 0);
        Quiet([this, &victory] {
            for (int i = 0; i < 300 && !victory.doneButton.IsEnabled(); ++i)
                DrawnFrame();
        });
        ASSERT_TRUE(victory.podOpened && victory.doneButton.IsEnabled()) << where;
        Check("pod panel, opened");
        victory.GamepadInput(1, 0);
        Quiet([this, map] {
            for (int i = 0; i < 600 && (map->victoryInUse || map->GetActiveBattle()); ++i)
                DrawnFrame();
            Frames(30);
        });
        ASSERT_FALSE(map->GetActiveBattle()) << where;

        // The run won: the ending plays on the title, each of its pictures skipped to its end.
        Command("victory");
        Ending& ending = game->mainMenu.ending;
        Quiet([this, &ending] {
            for (int i = 0; i < 60 && !ending.active; ++i)
                Frames(1);
            for (int i = 0; i < 20 && ending.state < 3; ++i) {
                ending.stateTimer.time = ending.stateTimer.duration;
                DrawnFrame();
            }
            ending.stateTimer.time = ending.stateTimer.duration;
            DrawnFrame();
        });
        ASSERT_TRUE(ending.active) << where;
        ASSERT_EQ(ending.state, 3) << where;
        Check("ending");
        ending.Step();
        Quiet([this] {
            for (int i = 0; i < 60; ++i)
                DrawnFrame();
        });
        ASSERT_EQ(ending.state, 4) << where;
        Check("ending, credits");
    }

    void VisitEverywhere(bool run, size_t screens);

    // A visit of its own in place of the title's or the run's.
    std::function<void()> visit;

    std::map<size_t, int> allowedSeen;
    std::string where;
    std::string findings;
    std::vector<std::string> checked;
};

// Each screen in every language and window size, then the findings together.
void ScreenLayoutTest::VisitEverywhere(bool run, size_t screens)
{
    app = std::make_unique<CApp>();
    for (const WindowSize& size : kSizes) {
        ResizeWindow(size.w, size.h);
        for (const Language& language : kLanguages) {
            SetLanguage(language.id);
            where = std::string(language.name) + ", " + std::to_string(size.w) + "x" + std::to_string(size.h) + ", ";
            checked.clear();
            if (visit)
                visit();
            else if (run)
                VisitRunScreens();
            else
                VisitTitleScreens();
            if (HasFatalFailure())
                return;
            EXPECT_EQ(checked.size(), screens) << where;
            EndGame();
        }
    }
    EXPECT_TRUE(findings.empty()) << findings;
    for (size_t i = 0; i < kAllowed.size(); ++i) {
        if (std::find(checked.begin(), checked.end(), kAllowed[i].screen) != checked.end()) {
            EXPECT_GT(allowedSeen[i], 0) << "no screen shows the allowed finding " << kAllowed[i].screen << ": "
                                         << kAllowed[i].what << ": " << kAllowed[i].detail;
        }
    }
}

TEST_F(ScreenLayoutTest, TheTitleItsWindowsAndTheHangarKeepTheirLayout)
{
    VisitEverywhere(false, 15);
}

TEST_F(ScreenLayoutTest, TheRunsScreensFromTheWorldMapToTheGameOverKeepTheirLayout)
{
    VisitEverywhere(true, 19);
}

TEST_F(ScreenLayoutTest, TheHangarsSquadListAndPilotListKeepTheirLayout)
{
    visit = [this] { VisitHangarLists(); };
    VisitEverywhere(false, 2);
}

TEST_F(ScreenLayoutTest, TheOfficeUpgradesMissionEndPodAndEndingKeepTheirLayout)
{
    visit = [this] { VisitLaterRunScreens(); };
    VisitEverywhere(true, 7);
}

// The program's check is the same check: the console's "layout" records the next frame of the
// game as the frame loop draws it (the game, then the scripts' overlay) and logs exactly what the
// check finds on that frame. A mod's overlay frame that runs past the screen's corner and a box
// over its neighbour make findings of both kinds to compare.
TEST_F(ScreenLayoutTest, TheConsoleWordLayoutLogsWhatTheCheckFindsOnTheSameFrame)
{
    app = std::make_unique<CApp>();
    ResizeWindow(kSizes[0].w, kSizes[0].h);
    test_support::LogCapture logged;
    game = std::make_unique<Game>();
    game->Initialize();
    Frames(40);
    logged.Take();
    ASSERT_EQ(g_ActiveLua.RunString("function drawCall() "
                                    "local white = GL_Color(255, 255, 255, 1) local black = GL_Color(0, 0, 0, 1) "
                                    "DrawRectOutline(1200, 650, 200, 40, 2, white, black) "
                                    "DrawRectOutline(500, 300, 120, 60, 2, white, black) "
                                    "DrawRectOutline(580, 320, 120, 60, 2, white, black) end"),
              "");

    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        game->Render();
        CallLuaFunction<void>("drawCall");
    }
    const std::vector<LayoutFault> faults = ScreenLayoutFaults(rec, ScreenLayoutOptions());
    std::string expected;
    bool offScreen = false, overlap = false;
    for (const LayoutFault& f : faults) {
        expected += "Layout: " + f.what + ": " + f.detail + "\n";
        offScreen = offScreen || (f.what == "off screen" && f.detail == "box 1200,650 200x40");
        overlap = overlap || (f.what == "boxes overlap" && f.detail == "box 500,300 120x60 and box 580,320 120x60");
    }
    ASSERT_TRUE(offScreen && overlap) << DescribeLayoutFaults(faults, "title with the overlay");
    expected += "Layout check: " + std::to_string(faults.size()) + " findings\n";

    Game* shown = game.get();
    app->SetGame(std::move(game));
    Console::Reset();
    Console::Toggle();
    Console::OnTextInput("layout");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    app->RunConsoleCommands();
    EXPECT_TRUE(app->IsLayoutCheckRequested());
    EXPECT_EQ(Console::GetLines().back().text, "Checking the layout of the next frame");
    logged.Take();
    app->CheckRequestedLayout();
    const std::string log = logged.Take();
    EXPECT_FALSE(app->IsLayoutCheckRequested()) << "one frame is checked per request";
    EXPECT_EQ(log, expected);
    EXPECT_EQ(shown, app->GetGame());
    EXPECT_FALSE(IsDrawRecording()) << "the frame after the check reaches the screen";
}

}  // namespace
