#pragma once
// The escape menu: the pause overlay of a run. A column of buttons and a panel about the run (the
// squad's achievements, the islands secured, the play time, the difficulty and its new-content
// options). The chosen button goes back to the game object as an action number; in the map
// editor the menu offers the two editor buttons instead.
#include <memory>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/script/ScriptLine.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/profile/AchButton.h"
#include "game/profile/AchScreen.h"

class ActiveLua;

class GameMenu : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    enum {
        ACTION_CONTINUE = 0, ACTION_OPTIONS = 1, ACTION_ACHIEVEMENTS = 2, ACTION_MAIN_MENU = 3, ACTION_QUIT = 4,
        ACTION_ABANDON = 5, ACTION_EXIT_EDITMODE = 6, ACTION_EXIT_EDITOR = 7
    };

    explicit GameMenu(ActiveLua& lua);
    ~GameMenu() override;

    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void Show(bool editor, std::vector<bool> islands);
    void OnButton();
    void LayoutButtons();
    void MeasureInfoPanel();
    void DrawSectionTitle(const std::string& text, int x, int y);
    // The boxes and button places of the next draw (Render calls it; tests find the buttons by it).
    void Layout();
    // The action number of a button of the list.
    int ActionOf(int index) const;

    LayoutBox escapeBox{"escape_box"};
    LayoutBox infoBoxHandle{"escape_info_box"};
    ScriptLine escapeLine{"escape_line"};
    ScriptLine abandonLine{"escape_abandon_line"};
    // In action-number order.
    std::vector<std::unique_ptr<TamselButton>> allButtons;
    int action = -1;
    int selected = -1;
    std::vector<TamselButton*> buttonList;
    float fade = 0.0f;
    ConfirmBox confirm;
    SquadAchievementPanel achievementPanel{0};
    float playTime = 0.0f;
    std::vector<bool> islandsSecured;
    AchScreen achScreen;
    int achSelection = -1;
    Point lastPointer = Point(-1, -1);
    int buttonWidth = 175;
    int buttonHeight = 50;
    int infoWidth = 275;
    int titleSize = 12;
    Rect2D menuBox;
    Rect2D infoBox;
    bool gamepadFlag = false;
    bool editorMode = false;
    // The difficulty box of the information panel, as the last layout placed the panel.
    Rect2D DifficultyBox() const;

private:
    // Where the highlighted coin's tooltip stands (its top-left corner) when the stretched layout
    // or the large font leaves no room beside the coins.
    Point CoinTooltipPlace(int top);
    // Where the difficulty tooltip's top-left corner stands: clear of the menu box's buttons.
    Point DifficultyTooltipPlace() const;
    std::string DifficultyTooltip() const;
};
