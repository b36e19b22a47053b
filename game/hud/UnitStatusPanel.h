#pragma once
// The row of status icons beside the unit box's name bar and, on hover, the tooltip that explains
// every status in words (the words come from the script function GetStatusTooltip).
#include <string>
#include <vector>

#include "Utilities/LayerCache.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

class ActiveLua;
class LuaEnv;
class Pawn;

// The unit's sprite size at scale 1 (60 x 60 without one).
int UnitSpriteWidth(Pawn* unit);
int UnitSpriteHeight(Pawn* unit);
// How far below the status tooltip's top its rows start: under the header's double-size sprite.
int StatusRowsTop(Pawn* unit);

// The title and description text ids of a status, from the script function GetStatusTooltip. An
// answer with fewer than two texts leaves the missing ones empty.
struct StatusTexts {
    std::string title;
    std::string description;
};
StatusTexts GetStatusTexts(LuaEnv& lua, const std::string& status);

class UnitStatusPanel {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit UnitStatusPanel(ActiveLua& env) : lua(&env) {}

    void SetStatuses(const std::vector<std::string>& list) { statuses = list; }
    void DrawIcons();
    void MouseMove(int x, int y);
    bool IsHovered() const { return iconsHovered || portraitHovered; }
    void LayoutTooltip(bool force, int side);
    void DrawTooltip(bool force, int side);
    // Everything the tooltip's pixels depend on once laid out: the unit, its sprite's frame and
    // colours, its name and move, the statuses and their words, the layout, the language, the
    // screen, the colour and matrix it is drawn with.
    std::string TooltipLook();

    std::vector<std::string> statuses;
    Point position{-2147483647, -2147483647};
    Rect2D hoverRect{-1, -1, 0, 0};
    bool iconsHovered = false;
    bool portraitHovered = false;
    Pawn* unit = nullptr;
    Rect2D tooltipRect{-1, -1, 0, 0};
    std::vector<int> columnBreaks;
    std::vector<int> rowHeights;
    int rowsHeight = 0;
    bool compact = false;
    // The texts of each status as the last layout read them.
    std::vector<StatusTexts> texts;
    // The tooltip as last drawn: it stands still while it is read, over a board that moves.
    LayerCache tooltipPicture;

private:
    void PaintTooltip();
};
