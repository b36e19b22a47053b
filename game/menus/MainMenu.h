#pragma once
// The title screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AnimTracker.h"
#include "engine/ui/TamselButton.h"
#include "game/events/Ending.h"
#include "game/menus/StatScreen.h"
#include "game/profile/AchScreen.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProfileSelector.h"

class FocusWindow;
class Pilot;
class Squad;

class MainMenu {
public:
    MainMenu();
    // Reopens the title screen.
    void Reset(int flag);
    // Every frame on the title screen: opens the profile selector while no profile is current.
    void Update();
    void Render();
    // Input for the title screen; true when it was taken (an open window takes all of it).
    bool MouseMove(int x, int y);
    bool MouseButton(int action, int button);
    bool ControllerButton(int action, int button);
    bool Key(int action, int key);
    // The first open window, in input order; null when none is open.
    FocusWindow* GetOpenChild();

    // The squad chosen for a new run.
    // STAND-IN: the hangar is not built; a new run takes the first squad of the scripts' SquadList.
    Squad GetSelectedSquad();
    // A message under the title screen (a failed continue).
    void ShowMessage(const std::string& textId);
    // The end of a run (1 won, 2 lost): the summary over the finished campaign, with the run's
    // pilots to carry one into the next run; a won run plays the ending first.
    void ShowGameOver(int result, int score, std::vector<std::shared_ptr<Pilot>> pilots);
    void ClearGameOver();
    void RenderGameOver();
    void DrawPilotSlot(int index);
    // The summary's share of the title's input; true when it took the event.
    bool OnGameOverButton();
    bool GameOverMouseMove(int x, int y);
    bool GameOverControllerButton(int action, int button);
    // The summary (or the ending before it) is up.
    bool IsGameOverShown() const { return gameOverResult != 0 || pilotChoice; }
    // Entry points for the title's column: the statistics window.
    void OpenStatistics() { statistics.Open(); }
    // A run save of the current profile exists ("Continue" is offered).
    static bool HasRunSave();

    // The choice for the game (0 continue, 1 new run ...), -1 none.
    int pendingAction = -1;
    std::string message;
    ProfileSelector selector;
    AchScreen achievements;
    ProfileManager profileManager;
    std::vector<FocusWindow*> children;
    TamselButton profileButton{std::string()};
    TamselButton achievementsButton{std::string()};
    // STAND-IN: the title screen's menu column is not built; these two start and continue a run.
    TamselButton newGameButton{std::string()};
    TamselButton continueButton{std::string()};

    // The game-over summary.
    int gameOverResult = 0;
    bool summaryShown = false;
    bool pilotChoice = false;
    int pickedPilot = -1;
    int hoveredPilot = -1;
    TamselButton touchConfirm{std::string()};
    std::vector<Rect2D> slotRects;
    std::vector<std::shared_ptr<Pilot>> pilotList;
    AnimTracker gameOverTimer{0.25f, false, false};
    Ending ending;
    StatScreen statistics;

private:
    int heldKey = 0;
    int passedKey = 0;
};
