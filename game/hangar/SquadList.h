#pragma once
// STAND-IN: the squad list window (cards, pages, locks, coins, purchase popup, achievements) is not
// built. This keeps what the statistics window needs: it opens, lists the sixteen squads by name,
// and a click on an unlocked one sets chosenSquad and closes it.
#include <memory>
#include <vector>

#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class SquadList : public FocusWindow {
public:
    SquadList();
    ~SquadList() override;

    void Open() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    int chosenSquad = -1;
    int cursor = 0;
    std::vector<std::unique_ptr<TamselButton>> cards;
};
