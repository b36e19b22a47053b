#pragma once
// STAND-IN: the statistics window. It opens over the screen with its title, the current profile's
// name as plain text, and closes on Escape, the back key, controller B or
// a click; the squad and pilot lists, the run records and their buttons are missing.
#include "Utilities/LayoutBox.h"
#include "engine/ui/FocusWindow.h"

class StatScreen : public FocusWindow {
public:
    StatScreen();
    ~StatScreen() override;

    void Render() override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    LayoutBox box{"stat_screen"};
};
