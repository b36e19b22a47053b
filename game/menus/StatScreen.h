#pragma once
// The statistics window of the current profile: four panes in one frame. Left, the five best
// runs (or the details of one); middle, one squad's statistics above one pilot's; right, the
// career totals with the record enemies. A toggle narrows the best runs to the squad shown. The
// squad list and the pilot screen pick the squad and the pilot. The window only reads.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/Animation.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/ToggleBox.h"
#include "game/hangar/PilotScreen.h"
#include "game/hangar/SquadList.h"
#include "game/profile/AchButton.h"

class ActiveLua;
class LuaEnv;
class StatTracker;

// A statistic's number: above 99999 it shows as "99999+".
std::string FormatStatNumber(int n);
// A statistic's label in white, its right end at x (in Arabic it starts at x).
void DrawStatLabel(int font, const std::string& text, int x, int y);
// A statistic's value in white from (x + dx, y + dy) (in Arabic its right end at x - dx).
void DrawStatValue(int font, int x, int y, int dx, int dy, const std::string& text);
// A run's mechs side by side around x.
void DrawScoreMechs(LuaEnv& lua, int x, int y, const std::vector<std::string>& mechs, const std::vector<int>& colors);
// A unit type's picture (palette -1: the type's own).
void DrawUnitTypeImage(LuaEnv& lua, const std::string& type, int x, int y, float scale, int palette, const GL_Color& outline);
// A mech of a run's details, centred on the point: at double size, or smaller when that would
// reach into the next row or the weapons beside it.
void DrawRunDetailMech(LuaEnv& lua, const std::string& type, int x, int y, int palette);

class StatScreen : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit StatScreen(ActiveLua& lua);
    ~StatScreen() override;

    void Open() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void DrawTopScores(const Rect2D& pane);
    void DrawScoreEntry(const Rect2D& pane);
    void DrawSquadPage(const Rect2D& pane);
    void DrawPilotPage(const Rect2D& pane);
    void DrawTotals(const Rect2D& pane);
    void DrawVictories(int x, int y, const std::vector<int>& counts);
    // The filter of the best-runs list: the squad shown while the toggle is on, else -1.
    int Filter() const;
    // The four pane rectangles of the window as the next draw lays them out.
    std::vector<Rect2D> Panes() const;

    LayoutBox windowBox{"stat_screen"};
    StatTracker* tracker = nullptr;
    TamselContinue doneButton{"victory_done"};
    TamselButton squadButton{std::string("stats_squad_button")};
    TamselButton pilotButton{std::string("stats_pilot_button")};
    TamselButton listButton{std::string("stats_list_button")};
    std::vector<std::unique_ptr<Animation>> victoryAnims;
    std::vector<std::unique_ptr<TamselButton>> scoreButtons;
    int openedEntry = -1;
    int shownSquad = 0;
    int shownPilot = 1;
    SquadList squadList;
    std::vector<FocusWindow*> childWindows;
    SquadAchievementPanel coinPanel{1};
    PilotScreen pilotScreen;
    ToggleBox squadFilter{"Stats_ToggleGlobal", 0, 0};
    int highlight = -1;
    int listedCount = 0;
    Point squadButtonSize;
    Point pilotButtonSize;

private:
    FocusWindow* OpenChild();
    void OpenPilotScreen();
};
