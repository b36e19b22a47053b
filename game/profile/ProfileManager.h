#pragma once
// A small modal window that gathers the player's progress screens: three stacked buttons lead to
// the achievements window, the statistics window and the profile selector, and the title names
// the current profile. It owns the achievements window and the selector; the statistics window is
// a menu its owner keeps and hands it. It hands all input to whichever is open.
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/profile/AchScreen.h"
#include "game/profile/ProfileSelector.h"

class ActiveLua;

class ProfileManager : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    ProfileManager(ActiveLua& lua, FocusWindow& statisticsWindow);
    ~ProfileManager() override;

    void Open() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void ActivateSelected();
    // The item rectangles as the next draw places them (tests and drawing).
    Rect2D GetItemRect(int index);

    LayoutBox window{"profile_window"};
    std::vector<TamselButton*> items;
    ProfileSelector selector;
    AchScreen achievements;
    // Not owned.
    FocusWindow& statistics;
    TamselButton achievementsButton{std::string()};
    TamselButton statisticsButton{std::string()};
    TamselButton profileButton{std::string()};
    TamselContinue doneButton{"victory_done"};
    int selected = -1;
    bool closeWithSelector = false;

private:
    FocusWindow* OpenChild();
};
