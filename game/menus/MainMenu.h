#pragma once
// The title screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TamselButton.h"
#include "game/menus/Ending.h"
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
    // The end of a run: 1 won, 2 lost.
    // STAND-IN: the game-over screen is not built; the result is shown as a message.
    void ShowGameOver(int state, int score, const std::vector<std::shared_ptr<Pilot>>& pilots);
    // A run save of the current profile exists ("Continue" is offered).
    static bool HasRunSave();

    // The choice for the game (0 continue, 1 new run ...), -1 none.
    int pendingAction = -1;
    std::string message;
    ProfileSelector selector;
    // The ending and credits of a won run; drawn in place of the title while active.
    Ending ending;
    AchScreen achievements;
    ProfileManager profileManager;
    std::vector<FocusWindow*> children;
    TamselButton profileButton{std::string()};
    TamselButton achievementsButton{std::string()};
    // STAND-IN: the title screen's menu column is not built; these two start and continue a run.
    TamselButton newGameButton{std::string()};
    TamselButton continueButton{std::string()};

private:
    int heldKey = 0;
    int passedKey = 0;
};
