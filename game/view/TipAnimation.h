#pragma once
// The combat tutorial's living pictures: a miniature board of one or two real spaces with a real
// unit on it, drawn at double size, looping a two-step demonstration every 3 seconds. The spaces
// and the unit run their ordinary drawing, update and preview code.
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "game/board/BoardSpace.h"

class ActiveLua;
class Pawn;

class TipAnimation {
public:
    // The miniature's spaces and unit run in the environment they are given.
    explicit TipAnimation(ActiveLua& lua);
    virtual ~TipAnimation();
    TipAnimation(const TipAnimation&) = delete;
    TipAnimation& operator=(const TipAnimation&) = delete;

    // Advances the demonstration.
    virtual void Update();
    // Draws the miniature at a screen point, then advances it.
    virtual void Draw(int x, int y);
    virtual void Step(int step) = 0;
    virtual void Apply(int step) = 0;

    void AddSpace(const Point& p);
    BoardSpace& GetSpace(int x, int y);
    int GetCurrentStep() const { return currentStep; }

protected:
    // Takes the unit off every space of the miniature and stands it on p.
    void PlaceUnit(Pawn* unit, const Point& p);

    std::vector<BoardSpace> spaces;
    std::vector<Point> points;
    AnimTracker timer{3.0f, true, false};
    int stepCount = 2;
    int currentStep = -1;
    // Not owned: the environment of the screen that shows the miniature.
    ActiveLua* lua;
    BoardSpace spare{*lua, 0};
};

// A push: the unit is shoved from (0, 1) to (0, 0), with push damage when set.
class PushAnim : public TipAnimation {
public:
    explicit PushAnim(ActiveLua& lua);
    void Step(int step) override;
    void Apply(int step) override;

    Pawn* unit = nullptr;
    int pushDamage = 0;
};

// A hit of one damage on the unit standing on (0, 0).
class DamageAnim : public TipAnimation {
public:
    explicit DamageAnim(ActiveLua& lua);
    void Step(int step) override;
    void Apply(int step) override;

    Pawn* unit = nullptr;
};
