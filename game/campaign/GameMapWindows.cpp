// The campaign's windows between battles (the squad's office, reward and store windows) and the
// mission-end window: which one takes the input, stepping and drawing them.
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

// STAND-IN: the island window (with its store, reward and leave buttons) belongs to the campaign
// screens; until it lands, two plain buttons at the bottom left open the store and the reward
// window once an island's store has been stocked.
TamselButton& StoreButton()
{
    static TamselButton button("Island_Store", Rect2D(20, 0, 200, 50));
    return button;
}
TamselButton& RewardButton()
{
    static TamselButton button("Island_Reward", Rect2D(230, 0, 200, 50));
    return button;
}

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

void GameMap::UpdateWindows()
{
    // The developer word that funds a test visit to the store.
    if (Console::IsCommand("money")) {
        const int n = StringToInt(Console::GetArgument("money"));
        squad.bank.AddReputation(n);
        Console::AddLine(std::to_string(n) + " reputation added!", GL_Color(255, 255, 50, 1.0f));
    }
    if (FocusWindow* w = squad.GetOpenWindow())
        w->Update();
}

void GameMap::RenderWindows()
{
    if (!squad.store.stock.empty() && !squad.GetOpenWindow()) {
        StoreButton().SetPosition(20, ScreenSizeY() - 70);
        StoreButton().Render();
        RewardButton().SetPosition(230, ScreenSizeY() - 70);
        RewardButton().SetEnabled(!squad.reward.claimed && !squad.reward.rewards.empty());
        RewardButton().Render();
    }
    if (FocusWindow* w = squad.GetOpenWindow()) {
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()),
                 GL_Color(0, 0, 0, 0.75f * w->GetOpenProgress()));
        w->Render();
    }
    squad.store.TouchAction();
}

void GameMap::WindowMouseMove(int x, int y)
{
    StoreButton().MouseMove(x, y, false);
    RewardButton().MouseMove(x, y, false);
}

void GameMap::WindowMouseButton(int state, int button)
{
    if (state != 1 || button != 1 || activeBattle || squad.store.stock.empty() || squad.GetOpenWindow())
        return;
    if (StoreButton().IsHovered()) {
        squad.store.Open();
    } else if (RewardButton().IsEnabled() && RewardButton().IsHovered()) {
        squad.reward.Open();
    }
}
