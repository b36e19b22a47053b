#pragma once
// The last dialog before a run starts: the difficulty, the four advanced content switches, and the
// start and cancel buttons. The switches and the difficulty change the settings at once; only
// startRequested tells start from cancel.
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/ToggleBox.h"

class AdvancedOptions : public FocusWindow {
public:
    AdvancedOptions();
    ~AdvancedOptions() override;

    void Open() override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    static void NextDifficulty();
    static void PreviousDifficulty();

    std::vector<ToggleBox*> toggles;
    ToggleBox newMissionsToggle{"Toggle_NewMissions", -1000, -1000};
    ToggleBox newEnemiesToggle{"Toggle_NewEnemies", -1000, -1000};
    ToggleBox newEquipToggle{"Toggle_NewEquipment", -1000, -1000};
    ToggleBox newAbilitiesToggle{"Toggle_NewPilotAbilities", -1000, -1000};
    TamselContinue startButton{"victory_done"};
    TamselContinue cancelButton{"hangar_cancel"};
    int cursor = -1;
    bool infoHeld = false;
    std::vector<TamselButton> difficultyButtons;
    TamselButton gamepadStartButton{"victory_done"};
    Rect2D windowRect = Rect2D(-1, -1, 0, 0);
    bool startRequested = false;

private:
    // The start button's place is logged once per opening (the whole-program tests click it).
    bool layoutLogged = false;
};
