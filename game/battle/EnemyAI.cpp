// STAND-IN: see EnemyAI.h.
#include "game/battle/EnemyAI.h"

#include <cstdio>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/campaign/GameEvents.h"
#include "game/units/Pawn.h"

EnemyAI::EnemyAI() : aiSeed(EngineRand()) {}

void EnemyAI::BeginTurn(int turn)
{
    aiTurn = turn;
    SetPlannedShotCounter(1);
    aiActive = true;
    if (aiBoard)
        for (Pawn* pawn : aiBoard->pawns)
            if (pawn->GetTeam() == TEAM_ENEMY || pawn->IsNeutral())
                pawn->SetActive(pawn->IsPowered() && !(!pawn->IsMech() && pawn->GetWeaponCount() <= 1 &&
                                                         pawn->GetMoveSpeedProperty() == 0));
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
    aiUnit->SetSelected(true);
    PlaySound("/ui/battle/highlight_terrain_unit");
    if (aiAutoTurns)
        aiUnit->SetSelected(false);
    RunStep(0);
}

void EnemyAI::RunStep(int step)
{
    aiState = step;
    aiDelay = 0.0f;
    if (aiHistory.size() > 20)
        aiHistory.erase(aiHistory.begin());
    if (!aiUnit || !aiBoard) {
        NextUnit();
        return;
    }
    if (step == 0) {
        // The plan: the best-scoring target of the unit's weapon from where it stands.
        SeedRandom(static_cast<uint32_t>(aiSeed));
        int weapon = CallLuaGetter<int>(aiUnit->GetType(), "Weapon");
        if (weapon <= 0 || weapon >= aiUnit->GetWeaponCount())
            weapon = aiUnit->GetWeaponCount() > 1 ? 1 : -1;
        aiUnit->iCurrentWeapon = weapon;
        aiDest = aiUnit->GetSpace();
        aiTarget = Point(-1, -1);
        int best = 0;
        if (weapon > 0) {
            for (const Point& t : aiUnit->GetTargetArea(weapon, aiDest)) {
                aiUnit->SetTargetFrom(aiDest, t);
                int score = aiUnit->GetTargetScore(weapon, t);
                if (score > best) {
                    best = score;
                    aiTarget = t;
                }
            }
        }
        aiHistory.push_back(aiUnit->GetMechName() + " target " + aiTarget.GetString() + " from " +
                            aiDest.GetString() + " \n");
        AddGameEvent(EVENT_SAVE);
        aiSeed = RandomSeedExcept(aiSeed);
    } else if (step == 1) {
        // No plan, no move.
    } else if (step == 2) {
        if (aiBoard->IsValid(aiTarget) && aiUnit->iCurrentWeapon > 0) {
            if (aiUnit->UseWeapon(aiUnit->iCurrentWeapon, aiTarget) == USE_NOTHING)
                aiUnit->ArmWeapon(-1);
            if (aiAutoTurns && aiUnit->HasQueuedShot())
                aiUnit->FireQueuedShot();
        }
        aiUnit->bActive = false;
        aiDelay = 0.5f;
    } else {
        NextUnit();
    }
}

void EnemyAI::Save(LuaWriter& w) const
{
    w.AddInt("aiState", aiState);
    char delay[32];
    std::snprintf(delay, sizeof delay, "%f", aiDelay);
    w.AddField("aiDelay", delay);
    w.AddInt("aiSeed", aiSeed);
    if (aiActive && aiUnit) {
        w.AddInt("aiPawn", aiUnit->GetId());
        w.AddPoint("aiDest", aiDest);
        w.AddPoint("aiTarget", aiTarget);
    }
}

void EnemyAI::Load(const LuaTable& t)
{
    aiState = t.GetInt("aiState", 0);
    aiDelay = t.GetNumber("aiDelay", 0.0f);
    int id = t.GetInt("aiPawn", -1);
    aiSeed = t.GetInt("aiSeed", EngineRand());
    aiUnit = nullptr;
    if (id != -1 && aiBoard) {
        aiUnit = aiBoard->GetPawn(id);
        if (aiUnit) {
            aiUnit->SetSelected(true);
            aiDest = t.Get<Point>("aiDest", Point(-1, -1));
            aiTarget = t.Get<Point>("aiTarget", Point(-1, -1));
        }
    }
}

void EnemyAI::PrintHistory() const
{
    for (const std::string& line : aiHistory)
        std::printf("%s", line.c_str());
}
