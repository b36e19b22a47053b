// Which of the campaign's windows takes the input: the mission-end window while it is shown, else
// the squad's windows between battles (the office, the reward window, the store, the island's boxes).
#include "Utilities/CSurface.h"
#include "engine/core/Console.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Screen.h"
#include "engine/ui/TamselButton.h"
#include "game/battle/BoardPlayer.h"
#include "game/campaign/GameMap.h"
#include "game/events/VictoryScreen.h"

namespace {

// The mission-end window takes the campaign's left press as its confirmation and the controller
// through its own operation; this routes the input overlay's calls there.
class VictoryInput : public FocusWindow {
public:
    void MouseMove(int x, int y) override { screen->MouseMove(x, y); }
    void MouseButton(int action, int button) override
    {
        if (action == 1 && button == 1)
            screen->Confirm();
    }
    void ControllerButton(int action, int button) override { screen->GamepadInput(action, button); }
    VictoryScreen* screen = nullptr;
};

VictoryInput s_victoryInput;

}  // namespace

FocusWindow* GameMap::GetOpenWindow()
{
    if (victoryInUse && victoryInUse->IsShown()) {
        s_victoryInput.screen = victoryInUse;
        return &s_victoryInput;
    }
    if (activeBattle)
        return nullptr;
    return squad.GetOpenWindow();
}
