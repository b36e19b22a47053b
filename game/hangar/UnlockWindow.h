#pragma once
// The notice on the campaign map that a further island has been unlocked for the profile.
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class UnlockWindow : public FocusWindow {
public:
    UnlockWindow();
    ~UnlockWindow() override;

    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;

    int islandIndex = -1;
    Point pointer = Point(-1, -1);
    Rect2D windowRect = Rect2D(-1, -1, 0, 0);
    TamselContinue doneButton{"victory_done"};
};

// The campaign map's unlock notice: one window for the program (the map opens it when an island
// is secured, draws it and gives it the input while it is open).
UnlockWindow& GetUnlockWindow();
