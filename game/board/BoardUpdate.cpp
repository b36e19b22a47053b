// The board's step of one frame: weapon animations, spaces, units, the effect queue, previews
// and spawn markers, and the steps that run only once nothing on the board is busy.
#include <algorithm>
#include <cstdio>

#include "engine/core/EngineCommands.h"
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

    if (GetGameEventCount(EVENT_GRID_LAST_POWER) > 0 && IsPassiveSkill("Passive_CritDefense"))
        for (const Point& p : buildings)
            if (GetSpace(p).GetTerrain() == TERRAIN_BUILDING)
                GetSpace(p).AddShield();
    arcPreviews.clear();
    RunDebugCommands();

    std::vector<std::string> events;
    events.swap(voiceEvents);
    // Dropped, not delayed, while voice lines are muted (a load, a lost game, a tooltip preview).
    if (!s_bPopupsDisabled)
        for (const std::string& id : events)
            Report(VoiceReport(id));

    // While the attack order is shown every unit shows its health bar, so that the numbered
    // attacks can be read against the health they will take.
    iBarMark = turnOrderStart;
    spacesChanged = false;
    anyZoneFlag = false;
    int burning = 0;
    for (auto& column : spaces) {
        for (BoardSpace& space : column) {
            space.iActiveLeader = activeLeader;
            space.Update();
            if (!spacesChanged) {
                spacesChanged = space.bChanged;
                space.bChanged = false;
            }
            if (space.state.pod == 1 && space.IsFire())
                space.SetPod(2, 0);
            if (space.IsFire())
                ++burning;
            if (space.bWaterfallShown)
                anyZoneFlag = true;
        }
    }
    Report(FeedbackEvent(FeedbackKind::BurningCount, Point(-1, -1), burning));

    if (spacesChanged) {
        UpdateNeighbourTerrain();
        if (previewMoves.empty())
            for (Pawn* pawn : pawns)
                RecomputeEffects(pawn);
    }

    Report(FeedbackEvent(FeedbackKind::EnemyBurningReset));
    for (Pawn* pawn : std::vector<Pawn*>(pawns)) {
        if (std::find(pawns.begin(), pawns.end(), pawn) == pawns.end())
            continue;
        if (pawn->IsDead() && pawn->IsDeathDone() && !pawn->IsCorpse() && !pawn->IsMech()) {
            RemovePawn(pawn);
            continue;
        }
        if (HasMutation(pawn, activeLeader) && !gameOver)
            pawn->SetMutation(activeLeader);
        if (!pawn->IsDead() && pawn->GetTeam() == TEAM_ENEMY && pawn->IsFire())
            Report(FeedbackEvent(FeedbackKind::EnemyBurning, pawn->GetSpace()));
        // The unit's own step: slides, walks, landings, a pending death.
        pawn->OnLanded();
    }

    ProcessEffects();

    bool changed = previewMoves.size() != previewMovesLast.size();
    for (size_t i = 0; !changed && i < previewMoves.size(); ++i)
        changed = previewMoves[i].from != previewMovesLast[i].from || previewMoves[i].to != previewMovesLast[i].to;
    previewMovesLast = previewMoves;
    for (const PreviewMove& move : std::vector<PreviewMove>(previewMoves)) {
        Pawn* unit = move.pawn;
        if (!unit || unit->GetSpace() != move.from || unit->IsBusy())
            continue;
        GetSpace(move.to).previewPawn = unit;
        GetSpace(move.from).bPreviewFlag = true;
        // The move clears the unit's hold (a web or a grapple); the trial move must not free it.
        const bool webbed = unit->bWebbed;
        const bool grappled = unit->bGrappled;
        unit->SetSpace(move.to.x, move.to.y, true);
        if (changed) {
            for (Pawn* other : pawns) {
                Point at = other->GetSpace();
                if (other != unit && !IsCursorSpace(at.x, at.y))
                    RecomputeEffects(other);
            }
        }
        unit->SetSpace(move.from.x, move.from.y, true);
        unit->bWebbed = webbed;
        unit->bGrappled = grappled;
    }
    previewMoves.clear();

    if (spawnMarkers.empty())
        for (const Point& p : spawnPoints)
            if (IsValid(p))
                GetSpace(p).bEmerging = true;
    for (size_t i = spawnPoints.size(); i-- > 0;) {
        int terrain = GetSpace(spawnPoints[i]).GetTerrain();
        if (terrain != TERRAIN_WATER && terrain != TERRAIN_HOLE)
            continue;
        if (IsValid(spawnPoints[i]))
            GetSpace(spawnPoints[i]).bEmerging = false;
        spawnPoints.erase(spawnPoints.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < spawnQueue.size())
            spawnQueue.erase(spawnQueue.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (!IsSettledState(GetBusyState()) || emergingIndex != -1)
        return;
    if (busyAtStart)
        ClearCache();
    UpdateActiveMutation();
    // Each unit takes the rewards of the kills it has made before its own death effects run: a
    // kill is rewarded in the frame the board settles, even while another death's effects go on,
    // and a leeching mech healed by its kill no longer runs the death effect it had queued.
    for (Pawn* pawn : std::vector<Pawn*>(pawns)) {
        pawn->CollectKillRewards();
        pawn->RunDeathEffects();
    }

    for (size_t i = 0; i < teleports.size() && i < teleHistory.size(); ++i) {
        Pawn* unit = GetPawn(teleports[i]);
        if (unit && !unit->IsDead()) {
            if (unit->GetId() != teleHistory[i]) {
                Teleport(static_cast<int>(i));
                break;
            }
        } else {
            teleHistory[i] = -1;
        }
    }

    ActionContext context = GetActionContext();
    if (context.pawnId == -1 || !IsSettledState(GetBusyState()))
        return;
    Pawn* actor = GetPawn(context.pawnId);
    {
        FeedbackEvent finished(FeedbackKind::ActionFinished);
        finished.unit = actor;
        Report(finished);
    }
    ResetActionContext();
    Report(FeedbackEvent(FeedbackKind::ActionEnded));
    if (!actor || context.action != "Move")
        return;
    bool enrage = context.action.find("TC_Enrage") != std::string::npos;
    if (!context.damagedBuilding && IsPassiveSkill("Passive_VoidShock") &&
        (actor->GetTeam() == TEAM_ENEMY || enrage) && !actor->HasQueuedShot() && !actor->IsVoidShockImmune()) {
        Pawn* victim = enrage ? GetPawn(context.focus) : actor;
        if (victim) {
            bool wasDead = victim->IsDead();
            // Through the unit's health rules: a burrower burrows, a retaliating unit strikes back.
            victim->ModifyHealth(-1, true, 0);
            BoardSpace& space = GetSpace(victim->GetSpace());
            space.AddAnimation("LightningBolt_Animated", 2);
            Report(FeedbackEvent(FeedbackKind::VoidShock, victim->GetSpace()));
            space.ShowAlert("Passive_VoidShock_Name");
            if (!wasDead && victim->IsDead())
                victim->deathPending = true;
        }
    }
    BoardSpace& loop = GetSpace(actor->GetSpace());
    if (loop.iLooper == 1) {
        if (actor->GetTeam() == TEAM_PLAYER) {
            actor->GrantBonusAction();
            loop.iLooper = 0;
        } else if (!actor->HasQueuedShot()) {
            loop.iLooper = 0;
            actor->RepeatSkill(context.action);
        }
    }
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
            space.popText.clear();
            space.popTextDelay = 0.0f;
            space.popTextTracker.Stop();
        }
    }
}
