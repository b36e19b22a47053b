#pragma once
// The small battle-screen box that shows the mission's environment (a scripted hazard that acts in
// the environment step of every turn): its icon and short name, its description as a tooltip, and
// its texts for the attack-order overlay and the campaign's region panel.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/NetworkedBox.h"

class ActiveLua;
struct ImageData;

class EnvWarning : public NetworkedBox {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit EnvWarning(ActiveLua& env) : lua(&env) {}

    // Fills the panel from the environment's script table (the mission's GetEnvironment answer).
    void SetEnvironment(const std::string& name);
    void DrawContents() override;
    void DrawTooltip();
    void MouseMove(int x, int y);

    const ImageData* iconImage = nullptr;
    std::string sNameId;
    std::string sTextId;
    std::string sStratTextId;
    std::string sCombatNameId;
    std::string sEnvironment;
    bool bHovered = false;
    Rect2D iconRect{-1, -1, 0, 0};
    bool bInQueue = true;
    // Boxes standing right of the panel (the attack order, the turn box): the panel's icon and
    // texts keep left of those that share its height.
    std::vector<Rect2D> keepClearOf;
    // The panel as last drawn (its header, icon and name), empty while it is not drawn, and how far
    // it stood from its layout place to clear the boxes above: the environment's tip points at the
    // panel where it is.
    Rect2D shownRect{-1, -1, 0, 0};
    Point shownShift{0, 0};
};
