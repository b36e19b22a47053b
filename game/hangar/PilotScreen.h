#pragma once
// The grid of every pilot, from which the hangar (mode 0) picks the run's pilot and the statistics
// screen (mode 1) picks whose records to show. The list also serves the hangar without the window:
// availability, the carried-over time traveller and random picks.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class ActiveLua;
class Pilot;

class PilotScreen : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PilotScreen(ActiveLua& lua);
    ~PilotScreen() override;

    void Render() override;
    // Its backdrop blacks out the whole screen it opens over.
    bool CoversWindow() const { return open; }
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void OpenList(int listMode);
    void BuildList();
    void ClearList();
    std::shared_ptr<Pilot> GetPilot(int index) const;
    std::shared_ptr<Pilot> GetFirstPilot() const;
    bool IsPilotAvailable(int index) const;
    int CountAvailablePilots() const;
    int PickRandomPilot(const std::shared_ptr<Pilot>& current) const;
    // Where entry i stands in the grid (window coordinates computed by the last Render).
    Point GetGridPosition(int index) const;

    std::vector<std::unique_ptr<TamselButton>> pilotButtons;
    Rect2D windowRect = Rect2D(-1, -1, 0, 0);
    LayoutBox windowBox{"hangar_select"};
    int mode = 0;
    std::vector<std::shared_ptr<Pilot>> pilots;
    TamselContinue doneButton{"victory_done"};
    TamselButton selectButton{"pilot_select"};
    int chosenPilot = -1;
    int touchSlot = -1;
    int cursor = 0;
    bool infoHeld = false;
    int listLanguage = 0;

private:
    void DrawPilotButton(int index, int bx, int by);
    // The touch detail view of the tapped entry: the entry, its pick button and its panel.
    void DrawTouchDetail();
};
