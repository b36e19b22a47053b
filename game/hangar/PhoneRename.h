#pragma once
// The mech customisation window for pointer and touch play: a grid of colour patches that
// recolours the mech with a tap, and a continue button. Gamepad input is ignored here.
#include <string>
#include <vector>

#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class ActiveLua;
class Pawn;

class PhoneRename : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PhoneRename(ActiveLua& lua);
    ~PhoneRename() override;

    void OpenWithName(Pawn* forMech, bool onlyColour, const std::string& text);
    void OpenForMech(Pawn* forMech, bool onlyColour);
    std::string GetName() const;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;

    // A colour patch is unlocked with the squad of the same index (past 7, two further on).
    static bool IsColourUnlocked(int colourIndex);

    std::u32string name;
    std::vector<TamselButton> colourButtons;
    TamselContinue continueButton{"victory_done"};
    int hoveredColour = -1;
    int colour = -1;
    int patchW = 0;
    int patchH = 0;
    bool accepted = false;
    // Only the colour-only form exists: no caller opens the window with a name field.
    bool colourOnly = true;
    Pawn* mech = nullptr;
};
