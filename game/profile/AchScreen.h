#pragma once
// The window that lists every achievement: a squads page with the three achievements of each of
// fifteen squads, and a general page with the general achievements in five categories. Mode 2
// (title screen, profile manager, squad list) shows both pages with tabs; mode 0 (escape menu
// during a run) starts on the general page without tabs.
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/profile/AchButton.h"

class ActiveLua;

class AchScreen : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    // Squad indexes in display order (index 10 is not shown).
    static const int kSquadOrder[15];
    static constexpr int kSquadButtons = 45;

    explicit AchScreen(ActiveLua& lua);
    ~AchScreen() override;

    void Show(int mode);
    std::string GetTitle(int page);
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;
    void DrawTabs();

    LayoutBox windowBox{"hangar_ach_display"};
    std::vector<AchButton> buttons;
    TamselButton squadsTab{"Button_MainSquads"};
    TamselButton generalTab{"Ach_Global"};
    TamselContinue closeButton{"victory_done"};
    Point buttonSize = Point(1, 1);
    int mode = 2;
    int page = 0;
    int cursor = -1;
    bool infoHeld = false;
    Rect2D windowRect = Rect2D(-1, -1, 0, 0);

private:
    bool IsEnabledButton(int index);
    void MoveCursor(int button);
};
