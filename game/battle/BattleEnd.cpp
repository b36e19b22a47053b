// The turn limit, the end of a battle, the game over, two-part missions and the results.
#include <algorithm>
#include <cstdio>

#include <luabind/luabind.hpp>

#include "Utilities/SoundControl.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/Random.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/SkillEffect.h"
#include "game/units/Corporation.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"

namespace {
// The CEO who speaks a mission's briefing and closing line is the one of the island the battle is
// fought for.
std::string CeoPersonality() { return Corporation::Current().ceo_personality; }
}  // namespace

int BoardPlayer::GetTurnsLeft()
{
    int limit = CallLuaMethod<int>(*lua, sMission, "GetTurnLimit");
    if (limit == -1)
        return -1;
    return limit - iCurrentTurn + 1;
}

// The player turn banner's second line. A mission without a turn limit has no turns to count: its
// banner said "-1 turns left".
std::string BoardPlayer::TurnsLeftLine()
{
    const int left = GetTurnsLeft();
    if (left < 0)
        return "";
    return left == 1 ? GetText("State_LastTurn") : GetText("State_Turns", std::to_string(left), "", "");
}

bool BoardPlayer::NoEnemiesLeft()
{
    // An enemy's corpse keeps the mission running too: it stays on the board and can be raised again.
    return board->GetTeamPawns(TEAM_ENEMY).empty() && board->spawnQueue.empty() && !board->FindQueuedShooter();
}

bool BoardPlayer::IsTurnLimitWon()
{
    if (bTutorialMission && iCurrentTurn < 4)
        return false;
    int limit = CallLuaMethod<int>(*lua, sMission, "GetTurnLimit");
    if (!sMission.empty() && iCurrentTurn == limit && iState == PHASE_ENEMY)
        return true;
    if (iCurrentTurn < limit && !bTutorialMission)
        return false;
    if (CallLuaMethod<bool>(*lua, sMission, "IsEndBlocked") || !NoEnemiesLeft())
        return false;
    if (iState == PHASE_ENEMY)
        return true;
    return !CallLuaMethod<bool>(*lua, sMission, "IsEnvironmentEffect");
}

bool BoardPlayer::IsCampaignGridDown() const
{
    return grid && grid != &ownGrid && grid->GetValue() == 0;
}

void BoardPlayer::CheckBattleEnd(bool checkMechs)
{
    if (victory != VICTORY_RUNNING)
        return;
    if ((IsCampaignGridDown() && !bTutorialMission) || bEditorTest)
        return;
    if (iState == PHASE_DEPLOYMENT && iForcedResult == VICTORY_RUNNING) {
        // no win test while the mechs are being placed
    } else if (bTutorial || iForcedResult != VICTORY_RUNNING) {
        victory = iForcedResult;
    } else if (!sMission.empty() && IsTurnLimitWon()) {
        victory = VICTORY_WON;
    }
    if (victory == VICTORY_RUNNING && checkMechs && !bTutorialMission) {
        // A dead mech stays on the board; only the living ones keep the battle going.
        int alive = 0;
        for (Pawn* mech : board->GetTeamPawns(TEAM_MECH))
            if (!mech->IsDead())
                ++alive;
        if (alive == 0)
            victory = VICTORY_LOST;
    }
    if (victory == VICTORY_RUNNING)
        return;
    AddGameEvent(EVENT_SAVE);
    if (victory == VICTORY_LOST) {
        look.sBannerText = "State_Disabled";
        look.sBannerSubText.clear();
    } else {
        if (battle_type != BATTLE_FIRST_PART && battle_type != BATTLE_SECOND_PART) {
            look.sBannerText = "State_Complete";
            bBannerSoundPlayed = false;
        }
        look.sBannerSubText.clear();
        if (!IsCampaignGridDown()) {
            if (!IsNextPhase()) {
                PlayEndMusic(battle_type == BATTLE_SECOND_PART ? 3 : 1);
                Event(battle_type == BATTLE_SECOND_PART ? "end_music 3" : "end_music 1");
            }
            if (battle_type != BATTLE_FIRST_PART) {
                const char* jingle = battle_type == BATTLE_SECOND_PART ? "/ui/battle/final_victory" : "/ui/battle/victory";
                PlayJingle(jingle);
                Event(jingle);
            }
            CallLuaMethod<void>(*lua, sMission, "MissionEnd");
            Event("MissionEnd");
        }
    }
    PrepareVictoryScreen();
    SetPhase(PHASE_OVER);
    StartBanner();
    if (battle_type == BATTLE_SECOND_PART)
        bannerAnim.Stop();
    UpdateObjectives(false);
}

void BoardPlayer::GameOver()
{
    ResetActionContext();
    SetPhase(PHASE_OVER);
    board->ClearSpawns();
    board->gameOver = true;
    PlayGameOverMusic();
    Event("/music/general/gameover");
    // The enemies killed before the grid fell are in the run's record already: each one was counted
    // as it died, and the career totals add the run's record when the run ends. Adding the board's
    // count here as well counted every one of them twice.
    ClearVoicePopupQueue();
    board->StartMechTravel();
    TriggerVoiceEvent(*lua, "Gameover", -1, -1, -1);
    // The run is over: nothing more is said until the next run starts.
    s_bPopupsDisabled = true;
    GamepadRumbleByName("gameover");
    std::vector<Point> candidates;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (board->IsValid(x, y) && board->GetTerrain(Point(x, y)) == TERRAIN_ROAD &&
                !board->IsPawnSpace(Point(x, y)))
                candidates.push_back(Point(x, y));
    static const char* const kSwarm[] = {"Scorpion1", "Hornet1", "Beetle1"};
    SkillEffect swarm;
    for (int i = 0; i < 15 && i < static_cast<int>(candidates.size()); ++i) {
        size_t index = static_cast<size_t>(EngineRand()) % candidates.size();
        Point p = candidates[index];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        SpaceDamage entry(p, 0);
        entry.sPawn = kSwarm[EngineRand() % 3];
        entry.fDelay = 0.3f;
        swarm.effect.push_back(entry);
    }
    board->AddEffectDelayed(swarm, -1.0f);
    look.sBannerText = "State_Gameover";
    StartBanner();
}

bool BoardPlayer::IsNextPhase()
{
    // The second board of a mission is its last: the mission's own answer (its state is not part of
    // the battle save) cannot send a reloaded second part on to a third board.
    if (IsCampaignGridDown() || victory == VICTORY_LOST || bSecondPart)
        return false;
    return CallLuaMethod<bool>(*lua, sMission, "IsNextPhase");
}

bool BoardPlayer::IsBattleType(int type) const
{
    if (type == BATTLE_EITHER_PART)
        return battle_type == BATTLE_FIRST_PART || battle_type == BATTLE_SECOND_PART;
    return battle_type == type;
}

bool BoardPlayer::IsFinalBattleOver() const { return (battle_type == BATTLE_FIRST_PART || battle_type == BATTLE_SECOND_PART) && iState >= PHASE_OVER; }

bool BoardPlayer::IsFinalBattleBoard() const
{
    return (board && board->slideMode == 1) || GetCurrentTileset() == "tiles_lava";
}

void BoardPlayer::CreateNextPhase()
{
    iUndoTurn = 1;
    Squad squad;
    for (Pawn* mech : board->GetTeamPawns(TEAM_MECH)) {
        squad.AddPawn(mech);
        if (mech->HasPilot() && mech->IsDead()) {
            std::shared_ptr<Pilot> pilot = mech->GetPilot();
            if (!pilot->SurvivesMechLoss(IsPassiveSkill("Passive_Medical")))
                mech->SetPilot(nullptr);
        }
        if (mech->GetTeam() == TEAM_PLAYER)
            mech->Reset();
        // The second board has no deployment: a first board decided while the squad was still
        // being placed (the console's "win") leaves its mechs waiting to be placed, and they would
        // hover over the second board with the deployment arrows.
        mech->deployState = 0;
        if (mech->IsAbility("TimeTravel"))
            iUndoTurn = 2;
    }
    board->DetachPawns();
    // The old board goes before the new one is made, as it always has; the new one reads the
    // same maps.
    MapSet& maps = board->Maps();
    board.reset();
    board = std::make_unique<Board>(*lua, maps);
    board->SetGrid(grid);
    board->SetFeedback(&feedback);
    // A tip still open (a staying tutorial tip) is anchored on the board it was added to: it
    // follows the new board rather than read the freed one.
    for (TipWindow& tip : tips)
        if (tip.board)
            tip.board = board.get();
    queuedShooter = nullptr;
    selectedPawn = nullptr;
    hoverPawn = nullptr;
    // A first board decided in the middle of an enemy step (the console's win commands) leaves the
    // planner running with its acting unit on the freed board: the second board's saves would
    // write that unit as the acting enemy, and the debug overlay would read it.
    ai.aiActive = false;
    ai.aiUnit = nullptr;
    ai.planner.unit = nullptr;
    ai.planner.board = nullptr;
    SeedRandom(static_cast<uint32_t>(next_phase));
    CallLuaMethod<void>(*lua, sMission, "CreateNextPhase", std::string("GAME"));
    Event("CreateNextPhase");
    board->LoadMap(ChooseMap(""));
    SetBuildingHealth(2);
    SetupEnvironment();
    AddSquad(squad);
    SetupMission();
    if (battle_type == BATTLE_FIRST_PART)
        battle_type = BATTLE_SECOND_PART;
    bSecondPart = true;
    BeginBattle();
    // The new board rises from below and slows down as it comes to rest.
    board->Slide(1);
    RefreshDeployZone();
    // The second part starts without deployment: the squad lands where the zone has room.
    board->PlaceMissingMechs(deployZone);
    SetPhase(PHASE_END_TURN);
    victory = VICTORY_RUNNING;
    iForcedResult = VICTORY_RUNNING;
    look.fInterfaceAlpha = 0.0f;
    look.bFinished = false;
}

// ---------------------------------------------------------------- results and rewards

std::vector<RepObj> BoardPlayer::GetCompletedObjectives()
{
    // The mission lists its completed objectives as records with the objective's fields.
    std::vector<RepObj> list;
    lua_State* L = lua->GetState();
    if (L && !sMission.empty()) {
        int base = GetCallMethodFunction(L, sMission, "BaseCompletedObjectives");
        if (base >= 0) {
            if (lua_pcall(L, 2, 1, 0) != 0) {
                lua->RecordError("Something went wrong in " + sMission + "::BaseCompletedObjectives: " +
                                        std::string(lua_tostring(L, -1) ? lua_tostring(L, -1) : ""));
            } else if (lua_istable(L, -1)) {
                luabind::object result(luabind::from_stack(L, -1));
                for (luabind::iterator it(result), end; it != end; ++it) {
                    // An "Objective" record as the scripts build it, or a plain table of its fields.
                    if (boost::optional<RepObj> record = luabind::object_cast_nothrow<RepObj>(*it)) {
                        list.push_back(*record);
                        continue;
                    }
                    LuaTable entry;
                    entry.Assign(*it);
                    RepObj o;
                    o.text = entry.GetString("text", "");
                    o.category = entry.GetInt("category", REWARD_REP);
                    o.rep = entry.GetInt("rep", 0);
                    o.potential = entry.GetInt("potential", 0);
                    o.param1 = entry.GetString("param1", "");
                    o.param2 = entry.GetString("param2", "");
                    list.push_back(o);
                }
            }
            lua_settop(L, base);
        }
    }
    int pod = board->GetPodState();
    if (pod != 0)
        list.push_back(MakePodObjective(pod));
    return list;
}

RepObj BoardPlayer::MakePodObjective(int podState) const
{
    RepObj o;
    o.rep = 1;
    o.potential = 1;
    o.category = REWARD_POD;
    o.text = secret ? "Secret_Objective" : "Pod_Objective";
    if (podState == 2) {
        o.text = secret ? "Secret_Objective_Failed" : "Pod_Failed";
        o.rep = 0;
    }
    return o;
}

void BoardPlayer::PrepareVictoryScreen()
{
    if (bTutorialMission)
        victoryScreen.mechs = board->GetTeamPawns(TEAM_MECH);
    victoryScreen.training = bTutorialMission;
    victoryScreen.board = board.get();
    victoryScreen.ComputeReward(GetCompletedObjectives());
    victoryScreen.victory = victory;
    std::string personality = CeoPersonality();
    std::string closing;
    if (victory == VICTORY_LOST) {
        victoryScreen.title = "Victory_RegionLost";
        RepObj failed;
        failed.text = "Victory_FailedRewards";
        victoryScreen.ComputeReward({failed});
        closing = CallLuaFunction<std::string>(*lua, "GetPilotDialog", personality, std::string("Mission_Mechs_Dead"));
    } else if (!bTutorialMission) {
        victoryScreen.SetMission(board->GetPodState(), podReward, secret);
        closing = CallLuaMethod<std::string>(*lua, sMission, "GetCeoClosing", personality);
    } else {
        victoryScreen.title = "Victory_Simulation";
        closing = GetText("Victory_SimulationText");
    }
    victoryScreen.SetCeoLine(closing);
}

void BoardPlayer::ResetMissionTrackers()
{
    Profile* profile = GetProfile("");
    for (const char* name : {"Rust_A_3", "Pinnacle_B_3", "Rust_B_2"})
        profile->UpdateTracker(name, 0, 0);
    profile->achievement_tracker.ResetMissionCounters();
}

void BoardPlayer::SetPodReward(const Effect& effect)
{
    podReward = effect;
    AchievementRules achievements;
    podReward.ResolveDrops(*lua, 0, achievements);
}

void BoardPlayer::AddSecretPod()
{
    board->PlaceSecret();
    podReward = Effect();
    if (Profile* profile = GetProfile(""))
        podReward.pilot = profile->GetCrossoverPilots();
    podReward.cores = 1;
    AchievementRules achievements;
    podReward.ResolveDrops(*lua, 0, achievements);
    secret = true;
}

bool BoardPlayer::CanPlaceSecretPod()
{
    return board->HasSecretCandidate() && !CallLuaMethod<bool>(*lua, sMission, "GetBlockSecret");
}

void BoardPlayer::DistributeEnvXp()
{
    int n = GetNamedEventCount("env_xp");
    if (n == 0)
        return;
    AddNamedEvent(-n, "env_xp");
    // Training keeps no experience (see BattleEvents).
    if (bTutorial || bTutorialMission)
        return;
    std::vector<Pawn*> receivers;
    for (Pawn* mech : board->GetTeamPawns(TEAM_MECH))
        if (!mech->IsDead() && mech->HasPilot())
            receivers.push_back(mech);
    int k = static_cast<int>(receivers.size());
    // Nobody to share it with: the experience is dropped (the counter is already cleared).
    if (k == 0)
        return;
    int share = n / k;
    int rest = n % k;
    for (int i = 0; i < k; ++i) {
        int extra = 0;
        if (rest > 0 && EngineRand() % (k - i) < rest) {
            extra = 1;
            --rest;
        }
        receivers[static_cast<size_t>(i)]->GainExperience(share + extra);
    }
}

int BoardPlayer::GetDiffMod() { return CallLuaMethod<int>(*lua, sMission, "GetDiffMod"); }

std::string BoardPlayer::GetBriefingMessage()
{
    if (iMissionType == 0)
        return CallLuaMethod<std::string>(*lua, sMission, "GetCeoBriefing", CeoPersonality());
    if (iMissionType == 1)
        return "Final_Mission_Briefing";
    return "";
}
