// The battle's table in the run save.
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"

void BoardPlayer::SaveBattle(LuaWriter& w)
{
    w.AddInt("battle_type", battle_type);
    w.AddInt("iCurrentTurn", iCurrentTurn);
    w.AddInt("iTeamTurn", iTeamTurn);
    // A decided battle is rebuilt from "victory" on loading.
    w.AddInt("iState", iState == PHASE_OVER || iState == PHASE_LEFT ? 0 : iState);
    w.AddString("sMission", sMission);
    w.AddInt("iMissionType", iMissionType);
    w.AddString("sBriefingMessage", sBriefingMessage);
    // The reward carries data only: the script text a scripted reward may hold is not written, so
    // that no script source travels through a save.
    Effect pod = podReward;
    pod.lua.clear();
    w.AddField("podReward", pod.Serialize());
    w.AddBool("secret", secret);
    w.AddBool("spawn_needed", spawn_needed);
    w.AddInt("env_time", 1000);
    w.AddInt("actions", actions);
    w.AddInt("iUndoTurn", iUndoTurn);
    ai.Save(w);
    w.AddInt("victory", victory);
    w.AddIntArray("undo_pawns", undo_pawns);
    if (IsNextPhase())
        w.AddInt("next_phase", next_phase);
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
    battle_type = t.GetInt("battle_type", -1);
    iCurrentTurn = t.GetInt("iCurrentTurn", 0);
    iTeamTurn = t.GetInt("iTeamTurn", 1);
    iState = t.GetInt("iState", 0);
    if (iState < PHASE_PLAYER || iState > PHASE_SETUP)
        iState = PHASE_PLAYER;
    iUndoTurn = t.GetInt("iUndoTurn", 0);
    actions = t.GetInt("actions", 0);
    victory = t.GetInt("victory", VICTORY_RUNNING);
    if (victory != VICTORY_WON && victory != VICTORY_LOST)
        victory = VICTORY_RUNNING;
    next_phase = t.GetInt("next_phase", -1);
    spawn_needed = t.GetBool("spawn_needed", false);
    fEnemyWait = static_cast<float>(t.GetInt("env_time", 0));
    if (iState == PHASE_ENEMY)
        ai.aiActive = true;
    sMission = t.GetString("sMission", "Mission");
    iMissionType = t.GetInt("iMissionType", 0);
    sBriefingMessage = t.GetString("sBriefingMessage", GetBriefingMessage());
    // A reward read from a save keeps data only: its script text is dropped, and its function and
    // method run (ApplyEffect) only when they name a function of the current mission's table.
    podReward = t.Get<Effect>("podReward", Effect());
    podReward.lua.clear();
    secret = t.GetBool("secret", false);
    podReward.ResolveDrops(0);

    LuaTable mapData = t.GetTable("map_data");
    if (mapData.Exists())
        board->LoadMapTable(mapData);
    board->turn = iCurrentTurn;
    if (battle_type == -1)
        battle_type = IsFinalBattleBoard() ? 3 : IsNextPhase() ? 2 : 0;
    ai.aiBoard = board;
    ai.Load(t);
    victoryScreen.mechs = board->GetTeamPawns(TEAM_MECH);
    undo_pawns = t.GetIntList("undo_pawns");
    CallLuaFunction<void>("SetBoard", board);
    envWarning.SetEnvironment(CallLuaMethod<std::string>(sMission, "GetEnvironment"));
    fDeployZoneAlpha = 0.5f;
    fInterfaceAlpha = 0.0f;
    fUndoSlide = 1.0f;
    if (iState != PHASE_SETUP && victory == VICTORY_RUNNING)
        board->StartDropIn(true);
    if (victory != VICTORY_RUNNING) {
        CallLuaMethod<void>(sMission, "MissionEnd");
        Event("MissionEnd");
        if (IsNextPhase()) {
            SetPhase(PHASE_OVER);
            sBannerText.clear();
            StartBanner();
        } else {
            PrepareVictoryScreen();
            iState = PHASE_LEFT;
            victoryScreen.Open();
        }
    }
    for (Pawn* pawn : board->pawns)
        if (pawn->IsMech())
            pawn->turnStarted = iTeamTurn == 1;
}
