/*
 * Plays short looping demonstrations on a few real spaces with one unit. Draw starts the first
 * step, paints the spaces layer by layer and then calls Update, so a picture advances once per
 * draw. Update turns the timer's progress into calls of Step, which makes the one-time changes
 * such as moving the unit or taking health, and then calls Apply each frame to step the unit's
 * look and renew the marks. The two demos at the end supply their own Step and Apply.
 */
#include "game/view/TipAnimation.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "engine/core/Screen.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"

TipAnimation::TipAnimation(ActiveLua& env) : lua(&env) { timer.Start(0.0f); }

TipAnimation::~TipAnimation() = default;

void TipAnimation::AddSpace(const Point& p)
{
    // spaces and points share their index. Growing the list may move the spaces, so references
    // from GetSpace do not survive another AddSpace.
    spaces.emplace_back(*lua);
    spaces.back().SetLocation(p.x, p.y);
    points.push_back(p);
}

BoardSpace& TipAnimation::GetSpace(int x, int y)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == Point(x, y))
            return spaces[i];
    // An unknown position gets the spare space, which is neither drawn nor updated.
    return spare;
}

void TipAnimation::PlaceUnit(Pawn* unit, const Point& p)
{
    if (!unit)
        return;
    for (BoardSpace& space : spaces) {
        space.pawns.erase(std::remove(space.pawns.begin(), space.pawns.end(), unit), space.pawns.end());
        space.bChanged = true;
    }
    GetSpace(p.x, p.y).pawns.push_back(unit);
    unit->SetSpace(p.x, p.y);
}

void TipAnimation::Draw(int x, int y)
{
    // The first step waits for the first draw, because the base constructor could not reach a
    // derived Step.
    if (currentStep < 0)
        Step(0);
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    Scale(2.0f, 2.0f, 1.0f);
    // Layers form the outer loop so that no space's ground covers a neighbour's upper layers.
    for (int layer = 0; layer <= 3; ++layer) {
        for (size_t i = 0; i < spaces.size(); ++i) {
            const Point& p = points[i];
            PushMatrix();
            // Isometric placement before doubling: (0, 1) lands at (-28, 21).
            Translate(static_cast<float>((p.x - p.y) * 28), static_cast<float>((p.x + p.y) * 21), 0.0f);
            spaces[i].Draw(layer, false);
            PopMatrix();
        }
    }
    PopMatrix();
    Update();
}

void TipAnimation::Update()
{
    float before = timer.GetProgress();
    timer.Update();
    float after = timer.GetProgress();
    // With two steps, step 0 ends when progress passes 0.5.
    float b = static_cast<float>(currentStep + 1) / static_cast<float>(stepCount);
    if (after > b && b >= before) {
        int next = currentStep + 1;
        if (next >= stepCount)
            next = 0;
        Step(next);
    } else if (!timer.running) {
        Step(0);
        timer.Start(0.0f);
    }
    // The demo's spaces play as a shown board's do: their rules, then their look.
    for (BoardSpace& space : spaces) {
        space.Update();
        space.StepLook();
    }
    Apply(currentStep);
}

PushAnim::PushAnim(ActiveLua& env) : TipAnimation(env)
{
    AddSpace(Point(0, 0));
    AddSpace(Point(0, 1));
    unit = GetPawnFactory().CreatePawn("Scorpion1", TEAM_ENEMY);
    PlaceUnit(unit, Point(0, 1));
}

void PushAnim::Step(int step)
{
    currentStep = step;
    if (!unit)
        return;
    if (step != 0) {
        PlaceUnit(unit, Point(0, 0));
        GetSpace(0, 1).AddAnimation(pushDamage < 1 ? "airpush_0" : "explopush1_0", ANIM_DELAY);
        // Through the health bar's recorded change, so that the lost point fades out as on the board.
        unit->ModifyHealth(-pushDamage, true, DAMAGE_KIND_WEAPON);
    } else {
        // Undoes step 1, place and health alike, so that each loop starts the same.
        PlaceUnit(unit, Point(0, 1));
        unit->ModifyHealth(pushDamage, true, DAMAGE_KIND_WEAPON);
    }
}

void PushAnim::Apply(int step)
{
    if (unit) {
        unit->OnLanded();
        AdvancePawnLooks({unit});
    }
    if (step == 0) {
        // Up from (0, 1) leads to (0, 0), where Step puts the unit.
        SpaceDamage push(Point(0, 1), pushDamage, DIR_UP);
        GetSpace(0, 1).MarkSpaceDamage(push);
    }
}

DamageAnim::DamageAnim(ActiveLua& env) : TipAnimation(env)
{
    AddSpace(Point(0, 0));
    unit = GetPawnFactory().CreatePawn("Firefly1", TEAM_ENEMY);
    PlaceUnit(unit, Point(0, 0));
}

void DamageAnim::Step(int step)
{
    currentStep = step;
    if (!unit)
        return;
    unit->OnLanded();
    if (step != 0) {
        unit->ModifyHealth(-1, true, DAMAGE_KIND_WEAPON);
        GetSpace(0, 0).AddAnimation("ExploAir2", ANIM_DELAY);
    } else {
        // Gives back the point taken in the other step.
        unit->ModifyHealth(1, true, DAMAGE_KIND_WEAPON);
    }
}

void DamageAnim::Apply(int step)
{
    if (unit) {
        unit->OnLanded();
        AdvancePawnLooks({unit});
    }
    if (step == 0)
        GetSpace(0, 0).MarkSpaceDamage(SpaceDamage(Point(0, 0), 1));
}
