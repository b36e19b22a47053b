// The battle's table in the run save.
#include <cstdio>
#include <string>

#include <luabind/luabind.hpp>

#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "game/profile/AchievementRules.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "platform/os/Log.h"

namespace {
// A mission the scripts do not know would fail on every call of every frame: the battle goes on
// under the plain mission's rules instead, with one message. Checked as soon as the id is read,
// before anything asks the mission's table.
std::string KnownMission(LuaEnv& lua, const std::string& saved)
{
    if (saved.empty())
        return saved;
    luabind::object mission = lua.GetGlobal(saved);
    if (mission.is_valid() && luabind::type(mission) == LUA_TTABLE)
        return saved;
    Log("Error: the saved battle's mission %s is unknown; it goes on as a plain mission\n", saved.c_str());
    return "Mission";
}
}  // namespace

template <class V>
void BoardPlayer::VisitFields(V& v)
{
    v("battle_type", battle_type, -1);
    v.When(V::kLoading || bSecondPart, "second_part", bSecondPart, false);
    v("iCurrentTurn", iCurrentTurn);
    v("iTeamTurn", iTeamTurn, 1);
    // A decided battle is rebuilt from "victory" on loading.
    v.Computed(
        "iState", iState == PHASE_OVER || iState == PHASE_LEFT ? 0 : iState, [&](int saved) { iState = saved; }, 0);
    v.Computed("sMission", sMission, [&](const std::string& saved) { sMission = KnownMission(*lua, saved); },
               std::string("Mission"));
    v("iMissionType", iMissionType);
    // The mission's briefing is asked for on every load (after the mission is read), whether the
    // key is there or not.
    v.Custom(
        "sBriefingMessage", [&](LuaWriter& w, const std::string& key) { w.AddString(key, sBriefingMessage); },
        [&](const LuaTable& t, const std::string& key) { sBriefingMessage = t.GetString(key, GetBriefingMessage()); });
    // The reward carries data only: the script text a scripted reward may hold is neither written
    // nor read, so that no script source travels through a save. Its function and method run
    // (ApplyEffect) only when they name a function of the current mission's table.
    v.Custom(
        "podReward",
        [&](LuaWriter& w, const std::string& key) {
            Effect pod = podReward;
            pod.lua.clear();
            w.AddField(key, pod.Serialize());
        },
        [&](const LuaTable& t, const std::string& key) {
            podReward = t.Get<Effect>(key, Effect());
            podReward.lua.clear();
        });
    v("secret", secret);
    v("spawn_needed", spawn_needed);
    v.Computed("env_time", 1000, [&](int saved) { fEnemyWait = static_cast<float>(saved); }, 0);
    v("actions", actions);
    v("iUndoTurn", iUndoTurn);
    // The enemy phase reads its keys once the board's units are back.
    v.WriteOnly([&](LuaWriter& w) { ai.Save(w); });
    v("victory", victory, VICTORY_RUNNING);
    v("undo_pawns", undo_pawns);
    // Asked only when saving: the loader reads whatever the file holds.
    v.When(V::kLoading || IsNextPhase(), "next_phase", next_phase, -1);
}

void BoardPlayer::SaveBattle(LuaWriter& w)
{
    savefields::SaveFields(*this, w);
    w.NewLine();
    w.NewLine();
    w.BeginTable("map_data");
    board->SaveMapTable(w, true);
    w.EndTable();
    w.NewLine();
    w.NewLine();
    w.NewLine();
}

void BoardPlayer::LoadBattle(const LuaTable& t)
{
    savefields::LoadFields(*this, t);
    iCurrentTurn = savebounds::Clamp(iCurrentTurn, 0, savebounds::kMaxTurn, "iCurrentTurn", "saved battle");
    iUndoTurn = savebounds::Clamp(iUndoTurn, -1, savebounds::kMaxTurn, "iUndoTurn", "saved battle");
    if (iState < PHASE_PLAYER || iState > PHASE_SETUP)
        iState = PHASE_PLAYER;
    if (victory != VICTORY_WON && victory != VICTORY_LOST)
        victory = VICTORY_RUNNING;
    if (iState == PHASE_ENEMY)
        ai.aiActive = true;
    AchievementRules achievements;
    podReward.ResolveDrops(*lua, 0, achievements);

    // What the board held before belongs to no saved state: its enemies leave it (the registry
    // frees them later) and its queued effects are dropped, so that none of them acts on the
    // loaded battle.
    board->RemoveEnemiesForLoad();
    LuaTable mapData = t.GetTable("map_data");
    if (mapData.Exists())
        board->LoadMapTable(mapData);
    board->turn = iCurrentTurn;
    if (battle_type == -1)
        battle_type = IsFinalBattleBoard() ? BATTLE_SECOND_PART : IsNextPhase() ? BATTLE_FIRST_PART : BATTLE_ORDINARY;
    // A table written before the second board was marked of its own: the final battle's second
    // part is one.
    if (battle_type == BATTLE_SECOND_PART)
        bSecondPart = true;
    ai.aiBoard = board.get();
    ai.Load(t);
    victoryScreen.mechs = board->GetTeamPawns(TEAM_MECH);
    CallLuaFunction<void>(*lua, "SetBoard", board.get());
    envWarning.SetEnvironment(CallLuaMethod<std::string>(*lua, sMission, "GetEnvironment"));
    look.fDeployZoneAlpha = 0.5f;
    look.fInterfaceAlpha = 0.0f;
    look.fUndoSlide = 1.0f;
    // A loaded battle shows no phase banner: the banner a new battle object starts with would end
    // as if the saved phase had just begun, handing every unit its actions back, running the
    // mission's turn hook again and moving the turn-reset point into the middle of the turn.
    bannerAnim.Stop();
    bannerAnim.finished = false;
    if (iState != PHASE_SETUP && victory == VICTORY_RUNNING)
        board->StartDropIn(true);
    if (victory != VICTORY_RUNNING) {
        CallLuaMethod<void>(*lua, sMission, "MissionEnd");
        Event("MissionEnd");
        if (IsNextPhase()) {
            SetPhase(PHASE_OVER);
            look.sBannerText.clear();
            StartBanner();
        } else {
            PrepareVictoryScreen();
            iState = PHASE_LEFT;
            victoryScreen.Open();
            board->FinishPending();
        }
    }
    for (Pawn* pawn : board->pawns)
        if (pawn->IsMech())
            pawn->turnStarted = iTeamTurn == TEAM_PLAYER;
}
