#pragma once
// The title screen.
#include <vector>

#include "engine/ui/TamselButton.h"
#include "game/profile/AchScreen.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProfileSelector.h"

class FocusWindow;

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

    ProfileSelector selector;
    AchScreen achievements;
    ProfileManager profileManager;
    std::vector<FocusWindow*> children;
    TamselButton profileButton{std::string()};
    TamselButton achievementsButton{std::string()};

private:
    int heldKey = 0;
    int passedKey = 0;
};
