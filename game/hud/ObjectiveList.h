#pragma once
// The objective box of a battle: a framed list of the mission's objectives with their reward icons,
// under a small box that counts the turns until the enemies retreat (and optionally a box with the
// run's play time). It collapses to one button and expands again; hovering the turn box shows the
// victory tooltip.
#include <algorithm>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/TextData.h"
#include "engine/ui/NetworkedBox.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/RepObj.h"


// One line of the box: the text (and its parameters), its state (0 standard, 1 failed, 2
// complete), the reward kind, how many icons, and how many of them (from the left) show as lost.
struct ObjectiveEntry {
    std::string text;
    std::string param1;
    std::string param2;
    int state = 0;
    int category = 0;
    int count = 1;
    int lost = 0;
};

class ActiveLua;

class ObjectiveList : public NetworkedBox, public PawnHolder {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit ObjectiveList(ActiveLua& lua);
    // The radio window points back at its box, so a box is never copied.
    ObjectiveList(const ObjectiveList&) = delete;
    ObjectiveList& operator=(const ObjectiveList&) = delete;

    void Clear()
    {
        objectives.clear();
        further.clear();
        entries.clear();
    }
    // (text, state, category, count, lost), as the mission scripts give them.
    void AddObjective(const std::string& text, int state, int category, int count, int lost)
    {
        AddObjective(text, "", "", state, category, count, lost);
    }
    void AddObjective(const std::string& text, const std::string& p1, const std::string& p2, int state, int category,
                      int count, int lost)
    {
        // The record reads the numbers as the box does: the category is the reward kind, the count
        // the icons; a failed entry pays none and the lost icons are not paid.
        RepObj o(text, p1, p2, state == OBJ_FAILED ? 0 : std::max(0, count - lost), count);
        o.category = category;
        o.failed = state == OBJ_FAILED;
        objectives.push_back(o);
        further.push_back(lost);
        entries.push_back(ObjectiveEntry{text, p1, p2, state, category, count, lost});
    }

    void DrawContents() override { Render(); }
    std::vector<Rect2D> GetRects() override { return rectangles; }
    // All the box showed when last drawn: the rectangles, the title tab on the box's top edge and
    // the collapse button under it (what a box drawn beside it must keep clear of).
    std::vector<Rect2D> ShownRects() const;
    void Render();
    // The parts of Render, in the order it draws them.
    int DrawTimerBox(int language);
    void DrawTurnsLeft(bool gamepad, int language);
    void DrawExpandButton(int timerOffset);
    void DrawTitleTab(const std::string& title, int language);
    void DrawCollapseButton(const std::string& title, const char* titleId, int language);
    void MouseMove(int x, int y);
    bool MouseButton(int button, int action);
    void DrawTooltips();
    // The display text of an entry: its text (looked up with its parameters when it is a text id),
    // line feeds turned into spaces.
    static std::string EntryText(const ObjectiveEntry& e);
    // The turn counter's number: "99+" from 100 on.
    static std::string TurnsText(int turns);

    // The objectives as records, with the further number of each (the battle's results read them).
    std::vector<RepObj> objectives;
    std::vector<int> further;
    std::vector<ObjectiveEntry> entries;
    std::string note;
    int turnsLeft = -1;
    bool finalLook = false;
    bool finalLookSecond = false;
    bool timerHidden = false;

    TextLabel titleLabel{"objective_title"};
    LayoutBox infoBox{"objective_info"};
    LayoutBox turnLayout{"objective_turncount"};
    Rect2D turnBox{-1, -1, 0, 0};
    Rect2D timerBox{-1, -1, 0, 0};
    TamselContinue collapseButton{"button_collapse"};
    bool collapsed = false;
    Rect2D box{-1, -1, 0, 0};
    bool boxHovered = false;
    // The left button was pressed on the open box: its release there folds it.
    bool boxPressed = false;
    bool turnBoxHovered = false;
    bool timerBoxHovered = false;
    TamselButton expandButton{Rect2D(-1, -1, 0, 0)};
    std::vector<Rect2D> rectangles;
    // The title tab and the collapse button as last drawn; empty while the box is folded.
    Rect2D titleTab{-1, -1, 0, 0};
    Rect2D collapseRect{-1, -1, 0, 0};
    int lastHover = -1;

public:
    // Expanding the box replays the mission's CEO briefing (its text id) in this window, beside
    // the box; collapsing it ends the briefing. The battle updates and draws the window.
    RadioWindow radio;
    std::string briefing;
};
