// The board's step of one frame: weapon animations, spaces, units, the effect queue, previews
// and spawn markers, and the steps that run only once nothing on the board is busy.
#include <algorithm>
#include <cstdio>

#include "engine/core/Language.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"

namespace {

bool IsSettledState(int busy) { return busy != 8 && busy != 2 && busy != 1 && busy != 6; }

// Every weapon whose effect is showing computes it again (previews follow what changed).
void RecomputeEffects(Pawn* pawn)
{
    for (const std::shared_ptr<Skill>& weapon : pawn->weapons)
        if (weapon && weapon->HasEffect())
            weapon->GetSkillEffect();
}

// Whether a unit takes the board's psion effect; with no psion (0) every unit's effect is cleared.
bool HasMutation(const Pawn* pawn, int leader) { return pawn->HasMutation(leader); }

// The steps of the board's frame, in the order Board::Update runs them.

// The grid fell to its last power: with the squad's defence every building takes a shield.
void ShieldBuildingsAtLastPower(Board& board)
{
    if (GetGameEventCount(EVENT_GRID_LAST_POWER) > 0 && IsPassiveSkill("Passive_CritDefense"))
        for (const Point& p : board.buildings)
            if (board.GetSpace(p).GetTerrain() == TERRAIN_BUILDING)
                board.GetSpace(p).AddShield();
}

void ReportQueuedVoiceLines(Board& board)
{
    std::vector<std::string> events;
    events.swap(board.voiceEvents);
    // Reported either way: while voice lines are muted (a load, a lost game) the voice-line
    // dispatch drops them, not delays them, and a preview's board has nobody who would say them.
    for (const std::string& id : events)
        board.Report(VoiceReport(id));
}

// Every space steps; a burning pod is lost; the burning spaces are counted for the listener. When a
// space changed, the ground's edges follow and the shown previews are computed again.
void StepSpaces(Board& board)
{
    // While the attack order is shown every unit shows its health bar, so that the numbered
    // attacks can be read against the health they will take.
    board.iBarMark = board.turnOrderStart;
    board.spacesChanged = false;
    int burning = 0;
    for (auto& column : board.spaces) {
        for (BoardSpace& space : column) {
            space.iActiveLeader = board.activeLeader;
            space.Update();
            if (!board.spacesChanged) {
                board.spacesChanged = space.bChanged;
                space.bChanged = false;
            }
            if (space.state.pod == 1 && space.IsFire())
                space.SetPod(2, 0);
            if (space.IsFire())
                ++burning;
        }
    }
    board.Report(FeedbackEvent(FeedbackKind::BurningCount, Point(-1, -1), burning));

    if (board.spacesChanged) {
        board.UpdateNeighbourTerrain();
        if (board.previewMoves.empty())
            for (Pawn* pawn : board.pawns)
                RecomputeEffects(pawn);
    }
}

// A unit whose death has played out leaves the board; the others take the psion's effect and step.
void StepUnits(Board& board)
{
    board.Report(FeedbackEvent(FeedbackKind::EnemyBurningReset));
    for (Pawn* pawn : std::vector<Pawn*>(board.pawns)) {
        if (std::find(board.pawns.begin(), board.pawns.end(), pawn) == board.pawns.end())
            continue;
        if (pawn->IsDead() && pawn->IsDeathDone() && !pawn->IsCorpse() && !pawn->IsMech()) {
            board.RemovePawn(pawn);
            continue;
        }
        if (HasMutation(pawn, board.activeLeader) && !board.gameOver)
            pawn->SetMutation(board.activeLeader);
        if (!pawn->IsDead() && pawn->GetTeam() == TEAM_ENEMY && pawn->IsFire())
            board.Report(FeedbackEvent(FeedbackKind::EnemyBurning, pawn->GetSpace()));
        // The unit's own step: slides, walks, landings, a pending death.
        pawn->OnLanded();
    }
}

// The moves previewed this frame: each unit stands on its target for a moment, so that the other
// units' shown effects (when the moves changed) are computed as if it had moved.
void TryPreviewMoves(Board& board)
{
    std::vector<PreviewMove>& moves = board.previewMoves;
    std::vector<PreviewMove>& last = board.previewMovesLast;
    bool changed = moves.size() != last.size();
    for (size_t i = 0; !changed && i < moves.size(); ++i)
        changed = moves[i].from != last[i].from || moves[i].to != last[i].to;
    last = moves;
    for (const PreviewMove& move : std::vector<PreviewMove>(moves)) {
        Pawn* unit = move.pawn;
        if (!unit || unit->GetSpace() != move.from || unit->IsBusy())
            continue;
        board.GetSpace(move.to).previewPawn = unit;
        board.GetSpace(move.from).bPreviewFlag = true;
        // The move clears the unit's hold (a web or a grapple); the trial move must not free it.
        const bool webbed = unit->bWebbed;
        const bool grappled = unit->bGrappled;
        unit->SetSpace(move.to.x, move.to.y, true);
        if (changed) {
            for (Pawn* other : board.pawns) {
                Point at = other->GetSpace();
                if (other != unit && !board.IsCursorSpace(at.x, at.y))
                    RecomputeEffects(other);
            }
        }
        unit->SetSpace(move.from.x, move.from.y, true);
        unit->bWebbed = webbed;
        unit->bGrappled = grappled;
    }
    moves.clear();
}

// The spawn points show as emerging ground until their markers stand; a point that became water or
// a hole is given up with its queued unit.
void KeepSpawnPoints(Board& board)
{
    if (board.spawnMarkers.empty())
        for (const Point& p : board.spawnPoints)
            if (board.IsValid(p))
                board.GetSpace(p).bEmerging = true;
    for (size_t i = board.spawnPoints.size(); i-- > 0;) {
        int terrain = board.GetSpace(board.spawnPoints[i]).GetTerrain();
        if (terrain != TERRAIN_WATER && terrain != TERRAIN_HOLE)
            continue;
        if (board.IsValid(board.spawnPoints[i]))
            board.GetSpace(board.spawnPoints[i]).bEmerging = false;
        board.spawnPoints.erase(board.spawnPoints.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < board.spawnQueue.size())
            board.spawnQueue.erase(board.spawnQueue.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Once the board has settled: the caches, the psion, the kills' rewards and death effects, and a
// teleporter pad whose occupant changed.
void RunSettledSteps(Board& board, bool busyAtStart)
{
    if (busyAtStart)
        board.ClearCache();
    board.UpdateActiveMutation();
    // Each unit takes the rewards of the kills it has made before its own death effects run: a
    // kill is rewarded in the frame the board settles, even while another death's effects go on,
    // and a leeching mech healed by its kill no longer runs the death effect it had queued.
    for (Pawn* pawn : std::vector<Pawn*>(board.pawns)) {
        pawn->CollectKillRewards();
        pawn->RunDeathEffects();
    }

    for (size_t i = 0; i < board.teleports.size() && i < board.teleHistory.size(); ++i) {
        Pawn* unit = board.GetPawn(board.teleports[i]);
        if (unit && !unit->IsDead()) {
            if (unit->GetId() != board.teleHistory[i]) {
                board.Teleport(static_cast<int>(i));
                break;
            }
        } else {
            board.teleHistory[i] = -1;
        }
    }
}

// The squad's void shock: a unit that moved (or, enraged, the unit it focused) without a queued
// shot and without hitting a building takes one point and a bolt.
void ApplyVoidShock(Board& board, const ActionContext& context, Pawn* actor)
{
    bool enrage = context.action.find("TC_Enrage") != std::string::npos;
    if (context.damagedBuilding || !IsPassiveSkill("Passive_VoidShock") ||
        !(actor->GetTeam() == TEAM_ENEMY || enrage) || actor->HasQueuedShot() || actor->IsVoidShockImmune())
        return;
    Pawn* victim = enrage ? board.GetPawn(context.focus) : actor;
    if (!victim)
        return;
    bool wasDead = victim->IsDead();
    // Through the unit's health rules: a burrower burrows, a retaliating unit strikes back.
    victim->ModifyHealth(-1, true, 0);
    BoardSpace& space = board.GetSpace(victim->GetSpace());
    space.AddAnimation("LightningBolt_Animated", 2);
    board.Report(FeedbackEvent(FeedbackKind::VoidShock, victim->GetSpace()));
    space.ShowAlert("Passive_VoidShock_Name");
    if (!wasDead && victim->IsDead())
        victim->MarkDeathPending();
}

// A loop pad under a unit that moved: a mech gets a bonus action, an enemy without a queued shot
// repeats its action; either way the pad is used up.
void ApplyLooper(Board& board, const ActionContext& context, Pawn* actor)
{
    BoardSpace& loop = board.GetSpace(actor->GetSpace());
    if (loop.iLooper != 1)
        return;
    if (actor->GetTeam() == TEAM_PLAYER) {
        actor->GrantBonusAction();
        loop.iLooper = 0;
    } else if (!actor->HasQueuedShot()) {
        loop.iLooper = 0;
        actor->RepeatSkill(context.action);
    }
}

// The action in progress ends once the board has settled; a move then meets the void shock and the
// loop pads.
void FinishSettledAction(Board& board)
{
    ActionContext context = GetActionContext();
    if (context.pawnId == -1 || !IsSettledState(board.GetBusyState()))
        return;
    Pawn* actor = board.GetPawn(context.pawnId);
    {
        FeedbackEvent finished(FeedbackKind::ActionFinished);
        finished.unit = actor;
        board.Report(finished);
    }
    ResetActionContext();
    board.Report(FeedbackEvent(FeedbackKind::ActionEnded));
    if (!actor || context.action != "Move")
        return;
    ApplyVoidShock(board, context, actor);
    ApplyLooper(board, context, actor);
}

}  // namespace

void Board::Update()
{
    if (currentLanguage != language) {
        ClearSpaceTexts();
        language = currentLanguage;
    }
    int busy = GetBusyState();
    bool busyAtStart = !IsSettledState(busy) || emergingIndex != -1;
    electricSmoke = IsPassiveSkill("Electric_Smoke");
    Shaker::Update();
    UpdateFlyingAnimations();
    ShieldBuildingsAtLastPower(*this);
    arcPreviews.clear();
    RunDebugCommands();
    ReportQueuedVoiceLines(*this);
    StepSpaces(*this);
    StepUnits(*this);
    ProcessEffects();
    TryPreviewMoves(*this);
    KeepSpawnPoints(*this);

    if (!IsSettledState(GetBusyState()) || emergingIndex != -1)
        return;
    RunSettledSteps(*this, busyAtStart);
    FinishSettledAction(*this);
}

void Board::AddPawnPreviewMove(Pawn* pawn, const Point& to)
{
    if (pawn)
        previewMoves.push_back(PreviewMove{pawn, pawn->GetSpace(), to});
}

void Board::UpdateNeighbourTerrain()
{
    const BoardSpace& off = GetSpace(-1, -1);
    for (auto& column : spaces) {
        for (BoardSpace& space : column) {
            for (int d = 0; d < 4; ++d) {
                BoardSpace* n = space.neighbours[d];
                space.edgeTerrain[d] = n ? n->GetTerrain() : off.GetTerrain();
            }
        }
    }
}

void Board::UpdateActiveMutation()
{
    if (gameOver)
        return;
    int leader = LEADER_NONE;
    for (Pawn* pawn : pawns)
        if (!pawn->IsDead() && pawn->GetLeader() != LEADER_NONE)
            leader = pawn->GetLeader();
    activeLeader = leader;
    for (Pawn* pawn : pawns)
        if (HasMutation(pawn, leader))
            pawn->SetMutation(leader);
}

void Board::ClearSpaceTexts()
{
    for (auto& column : spaces) {
        for (BoardSpace& space : column) {
            space.look.popText.clear();
            space.look.popTextDelay = 0.0f;
            space.look.popTextTracker.Stop();
        }
    }
}
