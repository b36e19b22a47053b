#include "game/battle/EnemyAI.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Utilities/FontIds.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/WeaponScript.h"
#include "platform/os/PlatformOS.h"
#include "platform/os/Log.h"

namespace {

const GL_Color kMoveMark(100, 220, 100, 0.25f);

// The seed of the next plan: a fresh draw that is never the seed just used.
int NewRandomSeed(int old) { return RandomSeedExcept(old); }

// Puts a unit on a space for the planner's questions and takes it back exactly as it stood. A plain
// move there and back is not enough: a move forgets a web (it would free a webbed enemy), makes the
// space left the unit's previous space (a burrower under ground would come up on the last space
// probed) and reorders the units listed on the spaces. The probe keeps all of it.
class UnitProbe {
public:
    UnitProbe(Board& probedBoard, Pawn& probed, const Point& p)
        : board(probedBoard), unit(probed), location(probed.location), lastLocation(probed.last_location),
          grappled(probed.bGrappled)
    {
        Remember(location);
        Remember(p);
        unit.SetSpace(p.x, p.y, true);
    }
    ~UnitProbe() { Restore(); }
    UnitProbe(const UnitProbe&) = delete;
    UnitProbe& operator=(const UnitProbe&) = delete;

    const Point& GetRemembered() const { return location; }

    void Restore()
    {
        if (restored)
            return;
        restored = true;
        unit.SetSpace(location.x, location.y, true);
        unit.location = location;
        unit.last_location = lastLocation;
        unit.bGrappled = grappled;
        // Only the order the probe itself changed is put back: a script that added or removed a
        // unit there meanwhile keeps what it did (an old list would bring a removed unit back).
        for (SavedSpace& saved : spaces) {
            BoardSpace& space = board.GetSpace(saved.p);
            if (space.pawns.size() != saved.pawns.size() ||
                !std::is_permutation(space.pawns.begin(), space.pawns.end(), saved.pawns.begin()))
                continue;
            space.pawns = std::move(saved.pawns);
            space.bChanged = saved.changed;
        }
    }

private:
    struct SavedSpace {
        Point p;
        std::vector<Pawn*> pawns;
        bool changed = false;
    };

    void Remember(const Point& at)
    {
        RememberSpace(at);
        for (const Point& extra : unit.extraSpaces)
            RememberSpace(at + extra);
    }
    void RememberSpace(const Point& p)
    {
        if (!board.IsValid(p))
            return;
        for (const SavedSpace& saved : spaces)
            if (saved.p == p)
                return;
        const BoardSpace& space = board.GetSpace(p);
        spaces.push_back(SavedSpace{p, space.pawns, space.bChanged});
    }

    Board& board;
    Pawn& unit;
    Point location;
    Point lastLocation;
    bool grappled;
    bool restored = false;
    std::vector<SavedSpace> spaces;
};

// 1 when a is the better plan, -1 when b is, 0 when they tie. A position score below zero loses to
// one above zero whatever the actions; zero counts as neither sign.
int ComparePlans(const EnemyPlan& a, const EnemyPlan& b)
{
    if (a.positionScore < 0 && b.positionScore > 0)
        return -1;
    if (b.positionScore < 0 && a.positionScore > 0)
        return 1;
    if (a.actionScore != b.actionScore)
        return a.actionScore > b.actionScore ? 1 : -1;
    if (a.positionScore != b.positionScore)
        return a.positionScore > b.positionScore ? 1 : -1;
    return 0;
}

int RandomIndex(size_t count) { return static_cast<int>(static_cast<size_t>(EngineRand()) % count); }

}  // namespace

EnemyAI::EnemyAI(ActiveLua& env) : aiSeed(EngineRand()), lua(&env) {}

uint32_t EnemyAI::ClockMilliseconds()
{
    return static_cast<uint32_t>(static_cast<long long>(platform::CounterMilliseconds()));
}

void EnemyAI::Log(const std::string& line)
{
    aiHistory.push_back(line);
    ++linesLogged;
}

bool EnemyAI::IsBorder(const Point& p) const
{
    const Board* board = planner.board ? planner.board : aiBoard;
    if (!board)
        return false;
    return p.x == 0 || p.y == 0 || p.x == board->width - 1 || p.y == board->height - 1;
}

// ==================================================================== the phase

void EnemyAI::BeginTurn(int turn)
{
    aiTurn = turn;
    SetPlannedShotCounter(1);
    aiActive = true;
    planner.board = aiBoard;
    if (aiBoard)
        for (Pawn* pawn : aiBoard->pawns)
            if (pawn->GetTeam() == TEAM_ENEMY || pawn->IsNeutral())
                pawn->SetActive(true);
    aiUnit = nullptr;
}

void EnemyAI::Update()
{
    if (!aiUnit || aiUnit->IsDead())
        NextUnit();
    if (!aiUnit)
        return;
    aiDelay += g_fFrameDelta * 0.0625f;
    if (!aiActive)
        return;
    float pause = aiAutoTurns ? 0.3f : GetSpeedFactor();
    if (aiDelay > pause && aiBoard && (bIgnoreBusy || !aiBoard->IsBusy()))
        RunStep(aiState + 1);
}

bool EnemyAI::IsDone() const
{
    return !aiActive || (!aiUnit && (!aiBoard || !aiBoard->GetFirstActivePawn()));
}

void EnemyAI::NextUnit()
{
    if (!aiActive || !aiBoard)
        return;
    if (aiUnit) {
        aiUnit->SetActive(false);
        aiUnit->SetSelected(false);
    }
    aiUnit = aiBoard->GetFirstActivePawn();
    if (!aiUnit)
        return;
    if (aiUnit->IsFrozen()) {
        aiUnit->SetActive(false);
        aiUnit = nullptr;
        return;
    }
    aiStart = aiUnit->GetEffectiveSpace();
    aiUnit->SetSelected(true);
    FeedbackEvent selected(FeedbackKind::EnemySelected);
    selected.unit = aiUnit;
    aiBoard->Report(selected);
    if (aiAutoTurns)
        aiUnit->SetSelected(false);
    aiUnit->ReadWeaponType();
    RunStep(0);
}

void EnemyAI::RunStep(int step)
{
    aiState = step;
    aiDelay = 0.0f;
    if (aiHistory.size() > 20)
        aiHistory.erase(aiHistory.begin());
    if (step < 0 || step > 2 || !aiUnit || !aiBoard) {
        NextUnit();
        return;
    }
    if (step == 0) {
        SeedRandom(static_cast<uint32_t>(aiSeed));
        CollectMoves(aiUnit);
        EvaluateAll(false);
        EnemyPlan plan = ChoosePlan();
        aiDest = plan.move;
        aiTarget = plan.target;
        aiActionScore = plan.actionScore;
        aiPositionScore = plan.positionScore;
        Log(aiUnit->GetMechName() + " " + PlanToString(plan) + " from " + aiUnit->GetSpace().GetString() + " \n");
        // Under ground there is nothing to watch: the burrower comes up without the pause.
        if (aiUnit->IsBurrower() && !aiBoard->IsValid(aiUnit->GetSpace()))
            aiDelay = 5.0f;
        if (IsStationarySnowmine())
            RunStep(2);
        else
            aiBoard->Report(GameEventReport(EVENT_SAVE, GAME_EVENT_NO_VALUE));
        aiSeed = NewRandomSeed(aiSeed);
        SeedRandom(clockSeed ? clockSeed() : ClockMilliseconds());
    } else if (step == 1) {
        Log("Attempted to move " + aiUnit->GetMechName() + " from " + aiUnit->GetSpace().GetString() + " to " +
            aiDest.GetString() + " \n");
        if (aiUnit->GetSpace() == aiDest)
            return;
        // No plan survived the choice: the destination is no space at all, and the unit stays
        // where it is as after a failed move.
        if (!aiBoard->IsValid(aiDest)) {
            ::Log("AI unit %s has no destination; it stays at %s\n", aiUnit->GetMechName().c_str(),
                        aiUnit->GetSpace().GetString().c_str());
            return;
        }
        Point from = aiUnit->GetSpace();
        ActionContext context(aiUnit->GetId(), "Move", from.x, from.y, aiUnit->GetType(), aiUnit->GetTeam());
        context.turn = aiTurn;
        SetActionContext(context);
        if (!aiUnit->Move(aiDest))
            ::Log("AI movement failed for inexplicable reason?\n");
    } else {
        if (aiBoard->IsValid(aiTarget)) {
            if (aiUnit->FireWeapon(aiTarget, aiUnit->GetSelectedWeapon()) == USE_NOTHING)
                aiUnit->ArmWeapon(-1);
            if (aiAutoTurns && aiUnit->HasQueuedShot())
                aiUnit->FireQueuedShot();
        }
        aiUnit->bActive = false;
        aiDelay = 0.5f;
        if (!aiUnit->HasQueuedShot())
            aiUnit->not_attacking = true;
    }
}

// ==================================================================== the save table

namespace {
// The longest pause the phase sets itself (a burrower coming up).
constexpr float kMaxSavedDelay = 5.0f;
}  // namespace

template <class V>
void EnemyAI::VisitFields(V& v)
{
    v("aiState", aiState);
    v("aiDelay", savefields::Fixed{aiDelay}, 0.0f);
    // Without a saved seed the fresh one that Load drew stays.
    v("aiSeed", aiSeed, savefields::keep);
}

void EnemyAI::Save(LuaWriter& w) const
{
    savefields::SaveFields(*this, w);
    if (aiActive && aiUnit) {
        w.AddInt("aiPawn", aiUnit->GetId());
        w.AddPoint("aiDest", aiDest);
        w.AddPoint("aiTarget", aiTarget);
    }
}

void EnemyAI::Load(const LuaTable& t)
{
    // The default is drawn on every load, whether the key is there or not.
    aiSeed = EngineRand();
    savefields::LoadFields(*this, t);
    // The pause only ever counts up from 0 to a few seconds: a damaged value (not a number, below
    // 0 or beyond any pause) would hold the enemy phase for good.
    if (!std::isfinite(aiDelay) || aiDelay < 0.0f || aiDelay > kMaxSavedDelay) {
        ::Log("Error: the saved enemy pause %g is out of range; it starts from 0\n", static_cast<double>(aiDelay));
        aiDelay = 0.0f;
    }
    int id = t.GetInt("aiPawn", -1);
    planner.board = aiBoard;
    aiUnit = nullptr;
    aiDest = Point(-1, -1);
    aiTarget = Point(-1, -1);
    if (id == -1 || !aiBoard)
        return;
    aiUnit = aiBoard->GetPawn(id);
    if (!aiUnit) {
        // The unit left the board between the save and now (or the file was edited): there is
        // no plan to finish, and the phase goes on with the next unit that may act.
        ::Log("Error: the saved acting enemy %d is not on the board; its plan is dropped\n", id);
        aiState = 0;
        aiDelay = 0.0f;
        return;
    }
    aiStart = aiUnit->GetEffectiveSpace();
    aiUnit->SetSelected(true);
    aiDest = t.Get<Point>("aiDest", Point(-1, -1));
    aiTarget = t.Get<Point>("aiTarget", Point(-1, -1));
}

// ==================================================================== planning

void EnemyAI::CollectMoves(Pawn* unit)
{
    planner.unit = unit;
    planner.board = aiBoard;
    planner.candidates.clear();
    if (!unit || !aiBoard)
        return;
    int baseMove = unit->GetBaseMove();
    bool canMove = !unit->IsDead() && !unit->IsGrappled() && unit->IsPowered() &&
                   (unit->iBonusShift > 0 || baseMove != 0);
    int range = canMove ? (unit->iBonusShift > 0 ? unit->iBonusShift : baseMove) : 0;
    int profile = unit->GetPathProf();
    for (const Point& p : aiBoard->GetReachable(unit->GetEffectiveSpace(), range, profile))
        if (!aiBoard->IsBlocked(p, profile))
            planner.candidates.push_back(p);
    planner.candidates.push_back(unit->GetSpace());
}

void EnemyAI::EvaluateAll(bool force)
{
    planner.plans.clear();
    planner.goodInnerPlan = false;
    Pawn* unit = planner.unit;
    if (!unit || !aiBoard)
        return;
    int profile = unit->GetPathProf();
    Point current = unit->GetSpace();
    // Every space and every target weighed asks the same few properties of the same weapons (the
    // second click, the explosion, the squad's passives): within one unit's plan each is asked once.
    PlanningReads reads(*lua);
    // The loop probes the unit on each space; the list is a copy so that a script that asks the
    // planner again cannot pull it away underneath.
    PointList candidates = planner.candidates;
    for (const Point& p : candidates)
        if (p == current || aiBoard->CanEnter(p.x, p.y, profile))
            EvaluatePosition(force, p);
}

void EnemyAI::EvaluatePosition(bool force, const Point& p)
{
    Pawn* unit = planner.unit;
    if (!unit || !aiBoard)
        return;
    bool border = IsBorder(p);
    if (border && planner.goodInnerPlan)
        return;

    // The probe runs real rules and scripts on the real board: nobody hears the board while it
    // runs, so nothing of it counts, unlocks, raises an event or sounds, and its action context is
    // its own.
    KeptActionContext context;
    SilencedBoard silenced(aiBoard);
    UnitProbe probe(*aiBoard, *unit, p);
    PointList targets;
    if (force || (unit->IsActive() && !unit->IsSmoked() && !unit->IsInWater() && unit->iBonusShift <= 0 &&
                  (unit->HasUsableWeapon() || unit->IsMech())))
        targets = unit->GetTargetArea(unit->GetSelectedWeapon(), p);

    int position = ScorePositioning(p);
    if (unit->IsInjured() && unit->GetHealth() == 1 && p != probe.GetRemembered())
        position = std::min(position, 0);

    int best = 0;
    std::vector<Point> ties;
    for (const Point& t : targets) {
        unit->SetTargetFrom(p, t);
        int score = unit->GetTargetScore(unit->GetSelectedWeapon(), t);
        if (score > best)
            ties.clear();
        if (score >= best) {
            best = score;
            ties.push_back(t);
        }
    }
    probe.Restore();

    EnemyPlan plan;
    plan.move = p;
    if (!ties.empty() && best > 0) {
        plan.target = ties[static_cast<size_t>(RandomIndex(ties.size()))];
        plan.actionScore = best;
    }
    plan.positionScore = position;
    if (!border && plan.actionScore > 0 && plan.positionScore >= 0)
        planner.goodInnerPlan = true;
    planner.plans.push_back(plan);
}

int EnemyAI::ScorePositioning(const Point& p)
{
    Pawn* unit = planner.unit;
    if (!unit || unit->IsDead() || unit->IsGrappled() || !unit->IsPowered() ||
        (unit->iBonusShift <= 0 && unit->GetBaseMove() == 0))
        return 0;
    return CallLuaFunction<int>(*lua, "ScorePositioning", p, unit);
}

EnemyPlan EnemyAI::ChoosePlan()
{
    std::vector<EnemyPlan> best;
    std::vector<EnemyPlan> previous;
    for (const EnemyPlan& plan : planner.plans) {
        if (planner.goodInnerPlan && IsBorder(plan.move))
            continue;
        if (plan.positionScore < -10)
            continue;
        if (best.empty()) {
            best.push_back(plan);
            continue;
        }
        int order = ComparePlans(plan, best.front());
        if (order > 0) {
            previous = best;
            best.assign(1, plan);
        } else if (order == 0) {
            best.push_back(plan);
        }
    }
    if (best.empty())
        return EnemyPlan{};
    EnemyPlan choice = best[static_cast<size_t>(RandomIndex(best.size()))];
    // Now and then a unit settles for a plan of the group beaten last, so that enemies are not
    // entirely predictable; only one that still shoots from a space off the play area's edge.
    if (!previous.empty() && EngineRand() % 4 == 0) {
        while (!previous.empty()) {
            EnemyPlan other = TakeRandomPlan(previous);
            bool edge = other.move.x == 0 || other.move.x == 7 || other.move.y == 0 || other.move.y == 7;
            if (other.actionScore > 0 && other.positionScore >= 0 && !edge) {
                choice = other;
                break;
            }
        }
    }
    return choice;
}

bool EnemyAI::IsStationarySnowmine() const
{
    const Pawn* unit = planner.unit;
    if (!unit || planner.plans.size() != 1)
        return false;
    bool noPriority = unit->priorityTarget.x == -1 || unit->priorityTarget.y == -1;
    return noPriority && planner.plans.front().move == unit->GetSpace() && unit->GetType() == "Snowmine1";
}

EnemyPlan EnemyAI::TakeRandomPlan(std::vector<EnemyPlan>& list)
{
    if (list.empty())
        return EnemyPlan{};
    size_t index = static_cast<size_t>(RandomIndex(list.size()));
    EnemyPlan plan = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return plan;
}

std::string EnemyAI::PlanToString(const EnemyPlan& plan)
{
    return "plan: move = " + plan.move.GetString() + "/" + std::to_string(plan.positionScore) +
           ", action = " + plan.target.GetString() + "/" + std::to_string(plan.actionScore);
}

// ==================================================================== developer views

void EnemyAI::PrintHistory() const
{
    for (const std::string& line : aiHistory) {
        ::Log("%s", line.c_str());
        Console::AddLine(line, GL_Color(255, 255, 50, 1.0f));
    }
}

void EnemyAI::MarkPlannedMove()
{
    if (!aiActive || !aiUnit || !aiBoard || (aiState != 0 && aiState != 1))
        return;
    aiUnit->MarkMoveRange(aiStart.x, aiStart.y);
    if (aiUnit->GetSpace() != aiStart && aiBoard->IsValid(aiStart))
        aiBoard->MarkSpaceColor(aiStart, kMoveMark);
    bool leaving = aiUnit->exitState >= EXIT_EMERGING && aiUnit->exitState <= EXIT_FALLING_LATE && aiUnit->exitTracker.IsRunning();
    if ((leaving || aiUnit->flightAnim.IsActive()) && aiBoard->IsValid(aiDest))
        aiBoard->MarkSpaceColor(aiDest, kMoveMark);
}

void EnemyAI::DrawDebug(Pawn* unit)
{
    if (Console::IsCommand("debugai"))
        planner.debugDraw = !planner.debugDraw;
    if (!planner.debugDraw || !unit || !aiBoard)
        return;
    if (unit != planner.unit) {
        // The overlay plans a unit the planner is not busy with. It must not change what the
        // game draws next, so the generator is put back as it was.
        uint32_t state = GetRandomState();
        CallLuaFunction<void>(*lua, "SetPawn", unit);
        CollectMoves(unit);
        unit->ReadWeaponType();
        EvaluateAll(true);
        SeedRandom(state);
    }
    for (const EnemyPlan& plan : planner.plans) {
        if (!aiBoard->IsValid(plan.move))
            continue;
        Point centre = aiBoard->SpaceCenter(plan.move.x, plan.move.y);
        DrawTextCenteredBoth(FONT_BOLD, centre.x - 15, centre.y, std::to_string(plan.actionScore),
                             GL_Color(255, 50, 50, 1.0f));
        DrawTextCenteredBoth(FONT_BOLD, centre.x + 15, centre.y, std::to_string(plan.positionScore),
                             GL_Color(50, 255, 50, 1.0f));
    }
}
