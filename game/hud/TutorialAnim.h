#pragma once
// A modal window that explains one topic on one page: weapons (with three animated mini-board
// demonstrations), the attack preview art, mission rewards, and the final stage of a run.
#include <memory>
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class PushAnim;
class DamageAnim;
class Pawn;
class ActiveLua;

class TutorialAnim : public FocusWindow {
public:
    explicit TutorialAnim(ActiveLua& lua);
    ~TutorialAnim() override;

    // Page 0 makes the demonstrations on its first opening.
    void Open(int page);
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void ControllerButton(int action, int button) override;
    // A click on the continue button closes the window (the owner forwards clicks).
    void MouseButton(int action, int button) override;
    // Stops the push demonstration; page 0 makes it again the next time it opens.
    void StopPushAnimation();
    // The demonstrations' units, which the unit registry must keep while the window may draw them.
    void AppendDemoUnits(std::vector<Pawn*>& out) const;

    std::unique_ptr<PushAnim> pushDemo;
    std::unique_ptr<DamageAnim> damageDemo;
    std::unique_ptr<PushAnim> pushDamageDemo;
    int page = 0;
    TamselContinue continueButton{"victory_done"};
    Rect2D box{-1, -1, 0, 0};

private:
    // The script environment the demonstrations run in (not owned).
    ActiveLua* lua;
};
