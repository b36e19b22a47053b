#pragma once
// STAND-IN: the pilot grid (portraits, locks, detail view, touch popup, random pick) is not built.
// This keeps what the statistics window needs: the pilot list (the carried-over pilot first, then
// the scripts' "PilotList"), its opening in a mode, and a click on a pilot's row that sets
// chosenPilot and closes it.
#include <memory>
#include <vector>

#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class Pilot;

class PilotScreen : public FocusWindow {
public:
    PilotScreen();
    ~PilotScreen() override;

    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void OpenList(int listMode);
    void BuildList();
    std::shared_ptr<Pilot> GetPilot(int index) const;

    int mode = 0;
    std::vector<std::shared_ptr<Pilot>> pilots;
    std::vector<std::unique_ptr<TamselButton>> pilotButtons;
    int chosenPilot = -1;
    int cursor = 0;
};
