#pragma once
// The reward of a secured island: the corporation's CEO congratulates, then offers a random
// weapon, a random pilot or two points of grid power; the player takes one or leaves the choice
// for later. The offers are fixed (random drops resolved) when they are set up, so reopening and
// reloading show the same ones. The squad control owns the window and saves it with its table.
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/units/Corporation.h"
#include "game/units/Effect.h"

class ActiveLua;
class LuaTable;
class LuaWriter;
struct ImageData;

class CorpReward : public FocusWindow {
public:
    ActiveLua* lua;

    // The reward window runs in the script environment it is handed (not owned).
    explicit CorpReward(ActiveLua& lua);
    ~CorpReward() override = default;

    void Open() override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override { GamepadInput(action, button); }
    float GetOpenProgress() override { return GetAlpha(); }

    void GamepadInput(int action, int button);
    float GetAlpha() const;
    // The three offers of the next island: a weapon, a pilot and two grid power.
    void SetupRewards();
    void SetupDialog();
    // Takes the hovered offer through the current applier, unless it is sold out or its power
    // would be wasted.
    void ClaimReward();
    // Where the panel's top stands on this screen (kept clear of the campaign's top bar).
    int GetPanelTop() const;
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);

    Corporation corporation;
    ImageData* corpImage = nullptr;
    std::vector<Effect> rewards;
    std::vector<Rect2D> rewardRects;
    int hoveredReward = -1;
    int touchReward = -1;
    TamselButton claimButton{"Buy", Rect2D(0, 0, 128, 50)};
    AnimTracker openTimer{0.25f, false, false};
    bool claimed = false;
    Rect2D panelRect{-1, -1, 0, 0};
    LayoutBox holderBox{"select_mission_holder"};
    TamselContinue continueButton{"victory_done"};
    int state = 0;
    // The step whose places were last logged (-1 none since the window opened).
    int loggedState = -1;
    std::string ceoLine;
    bool gamepadInfoHeld = false;
    Rect2D tooltipRect{-1, -1, 0, 0};
};
