#pragma once
// What applies an Effect to the run. The campaign screen is the current applier during a run;
// pilots and battles apply effects of their own kind through the same interface. The slot order
// is fixed and there is deliberately no virtual destructor: appliers are never deleted through it.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/ValueBar.h"
#include "game/units/Effect.h"
struct Choice;

class EffectApplier {
public:
    virtual void Notify() {}
    virtual void ApplyEffect(Effect) {}
    // Adjusts the effect before it is offered; false when it cannot be taken.
    virtual bool PrepareEffect(Effect&) { return true; }
    // A copy of the grid bar.
    virtual ValueBar GetPower() { return ValueBar(0, 0); }
    // Overpower points that adding that much grid power would give.
    virtual int GetPowerOverflow(int) { return 0; }
    // Writes into the choice the text of a cost that cannot be paid.
    virtual void CheckEffect(Choice&) {}
    // A named value of the applier, -1 when it has none.
    virtual int GetValue(const std::string&) { return -1; }
    // The screen point a reward of kind 0 (reputation), 1 (grid power) or 2 (cores) flies to.
    virtual Point GetRewardTarget(int) { return Point(-1, -1); }
    virtual int GetReputation() { return 0; }

    // Evaluates every choice for this applier: the cost check, then the skill test (a hard
    // requirement, or a chance that is rolled again only when this applier offers a better one).
    void EvaluateChoices(std::vector<Choice>& choices);

protected:
    ~EffectApplier() = default;
};

// The one current applier (null until a run starts or is loaded; nothing clears it).
EffectApplier* GetCurrentApplier();
void SetCurrentApplier(EffectApplier* applier);
