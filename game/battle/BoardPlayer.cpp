// The battle's object, its per-frame update and its phase machine.
#include "game/battle/BoardPlayer.h"
#include "game/board/MapSet.h"
#include "game/view/SpaceDraw.h"
#include "engine/ui/NetworkedBox.h"

#include <cstdio>

#include "Utilities/BattleMusic.h"
#include "Utilities/SoundControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "platform/os/Log.h"

namespace {
constexpr int kPawnIdMech = 1000;
constexpr int kPawnIdCeo = 2000;
}  // namespace

BoardPlayer::BoardPlayer(ActiveLua& env) : BoardPlayer(env, GetMapSet()) {}

BoardPlayer::BoardPlayer(ActiveLua& env, MapSet& maps)
    : ai(env), gridBox(env), objectives(env), victoryScreen(env), voiceHolder(env, this), envWarning(env),
      pawnBox(env), pawnList(env), spaceInfoBox(env), tutorialAnim(env), feedback(env), lua(&env)
{
    board = std::make_unique<Board>(env, maps);
    board->SetFeedback(&feedback);
    board->SetGrid(grid);
    board->LoadMap("null");
    SetTipHost(this);
}

BoardPlayer::~BoardPlayer()
{
    if (GetTipHost() == this)
        SetTipHost(nullptr);
    SetMarkEmphasis(false);
    // Before the listener and the rest of the battle it reports to.
    board.reset();
}

void BoardPlayer::SetGrid(PowerBar* powerGrid)
{
    grid = powerGrid;
    if (board)
        board->SetGrid(grid);
    gridBox.grid = grid;
}

void BoardPlayer::DrawGrid()
{
    // A battle that has been left shows only its result window over the screen.
    if (IsFinished() && victoryScreen.IsShown()) {
        DrawBackdropLive();
        victoryScreen.Render();
        return;
    }
    SetPopTextsHeld(IsBannerShowing());
    BoardManager::DrawGrid();
    SetPopTextsHeld(false);
    ai.DrawDebug(ai.aiUnit);
}

void BoardPlayer::Event(const std::string& what)
{
    FeedbackEvent step(FeedbackKind::ScreenEvent);
    step.cue = what;
    feedback.Report(step);
}

void BoardPlayer::Sound(const std::string& path)
{
    PlaySound(path);
    Event(path);
}

bool BoardPlayer::IsBoardBusy()
{
    if (!board || !board->IsBusy())
        return false;
    // A unit's looping death or exit animation would keep the board busy for ever, and phase work
    // waits for an idle board: past the bound the battle goes on without it.
    return !bBusyWatchdog;
}

bool BoardPlayer::WantsGamepadCursor()
{
    return GetInputMode() == INPUT_GAMEPAD && (iState == PHASE_PLAYER || iState == PHASE_DEPLOYMENT);
}

std::vector<Pawn*> BoardPlayer::PlayerControllable() const
{
    return board ? board->GetTeamPawns(TEAM_CONTROLLED) : std::vector<Pawn*>();
}

void BoardPlayer::StartBanner()
{
    bannerAnim.running = true;
    bannerAnim.reverse = false;
    bannerAnim.finished = false;
    bannerAnim.time = 0.0f;
}

void BoardPlayer::SetPhase(int phase)
{
    if (victory != VICTORY_RUNNING && phase != PHASE_OVER && phase != PHASE_LEFT)
        return;
    DeselectPawn();
    EndUnitTurns();
    LeavePhase(iState);
    if (bTutorial && (phase == PHASE_END_TURN || phase == PHASE_ENEMY)) {
        SetPhase(PHASE_PLAYER);
        return;
    }
    // Automatic turns leave the over and left phases alone, so that an automated test battle can
    // end and be left; every other phase becomes the end of the player's turn.
    if (!bTutorial && bAutoTurns && phase != PHASE_END_TURN && phase != PHASE_ENEMY && phase != PHASE_OVER &&
        phase != PHASE_LEFT) {
        SetPhase(PHASE_END_TURN);
        return;
    }
    iState = phase;
    // One line a phase, so that a whole-program run can follow the battle from its log.
    static const char* const kPhaseNames[] = {"player", "end of turn", "enemy", "deployment", "setup", "over", "left"};
    if (phase >= PHASE_PLAYER && phase <= PHASE_LEFT)
        Log("Battle: %s phase after turn %d\n", kPhaseNames[phase], iCurrentTurn);
    switch (phase) {
    case PHASE_PLAYER:
        // A finger lifted before the turn changed must not leave a hovered space behind it.
        ResetMousePosition();
        CheckBattleEnd(true);
        if (victory != VICTORY_RUNNING)
            break;
        ++iCurrentTurn;
        actions = 0;
        board->turn = iCurrentTurn;
        ClearUndo();
        board->OnTurnPhase(TEAM_PLAYER);
        for (Pawn* pawn : std::vector<Pawn*>(board->pawns))
            if (pawn->GetTeam() == TEAM_PLAYER)
                pawn->OnTurnStart(GetTurnsLeft());
        bannerAnim.duration = 2.0f;
        StartBanner();
        look.sBannerText = "State_Player";
        Sound("/ui/battle/player_turn");
        look.sBannerSubText = TurnsLeftLine();
        UpdateObjectives(false);
        iTeamTurn = TEAM_PLAYER;
        if (!sMission.empty() && CallLuaMethod<int>(*lua, sMission, "GetTurnLimit") == iCurrentTurn && battle_type != BATTLE_SECOND_PART)
            board->ClearSpawns();
        GetProfile("")->UpdateTracker("Squad_Bomber_2", 0, 1);
        break;
    case PHASE_END_TURN:
        ResetMousePosition();
        board->OnTurnPhase(TEAM_ENEMY);
        bEnvPending = CallLuaMethod<bool>(*lua, sMission, "IsEnvironmentEffect");
        if (!IsBannerShowing()) {
            StartBanner();
            look.sBannerText = "State_Enemy";
            bBannerSoundPlayed = false;
        }
        Sound("/ui/battle/end_turn");
        ApplyEnvironmentEffect();
        break;
    case PHASE_ENEMY:
        ResetMousePosition();
        CheckBattleEnd(false);
        if (victory != VICTORY_RUNNING)
            break;
        spawn_needed = true;
        board->StartSpawning();
        fEnemyWait = -1.0f;
        iTeamTurn = TEAM_ENEMY;
        for (Pawn* pawn : std::vector<Pawn*>(board->pawns))
            if (pawn->GetTeam() != TEAM_PLAYER)
                pawn->OnTurnStart(GetTurnsLeft());
        CallLuaMethod<void>(*lua, sMission, "BaseNextTurn");
        Event("BaseNextTurn");
        ai.BeginTurn(iCurrentTurn);
        break;
    case PHASE_DEPLOYMENT:
        board->ChoosePodSpace();
        AddGameEvent(EVENT_SAVE);
        look.fDeployZoneAlpha = 0.0f;
        if (bTutorial) {
            SetPhase(PHASE_PLAYER);
        } else if (bTutorialMission || bAutoTurns) {
            SetPhase(PHASE_ENEMY);
        } else {
            CallLuaMethod<void>(*lua, sMission, "BaseDeployment");
            Event("BaseDeployment");
        }
        break;
    case PHASE_SETUP:
        if (IsTouch() && !bTutorial && !bTutorialMission)
            for (Pawn* pawn : board->GetTeamPawns(TEAM_MECH))
                pawn->deployState = 1;
        break;
    case PHASE_OVER:
        look.bFinished = true;
        // The interface fades out with the battle's end, and the tips with it: a tip left open
        // could no longer be read or closed, and the result banner (and with a fallen grid the
        // run's end) would wait on it for ever.
        ClearTips();
        ResetMissionTrackers();
        break;
    default: break;
    }
}

void BoardPlayer::LeavePhase(int phase)
{
    if (victory != VICTORY_RUNNING)
        return;
    auto endTurns = [this](bool player) {
        for (Pawn* pawn : board->pawns) {
            if ((pawn->GetTeam() == TEAM_PLAYER) != player)
                continue;
            pawn->bActive = false;
            pawn->turnStarted = false;
            pawn->iBonusShift = 0;
            pawn->bBonusShot = false;
            pawn->temp_move = 0;
        }
    };
    if (phase == PHASE_PLAYER) {
        endTurns(true);
        // A pod whose arrival failed is launched again.
        board->RelaunchPod();
        ClearUndo();
    } else if (phase == PHASE_ENEMY) {
        endTurns(false);
    } else if (phase == PHASE_DEPLOYMENT) {
        if (!bTutorial && !bTutorialMission) {
            // The mechs drop onto the spaces they were placed on, hidden until each lands.
            board->StartMechLeave();
            for (Pawn* pawn : board->pawns)
                if (pawn->GetId() >= 0 && pawn->GetId() <= 2)
                    pawn->deployState = 0;
        }
        StartBanner();
        look.sBannerText = bTutorialMission ? "State_Tutorial" : "State_Start";
    }
}

void BoardPlayer::ConfirmDeployment()
{
    if (!board->AllMechsPlaced())
        return;
    SetPhase(PHASE_END_TURN);
    // The landing begins the fight with a track of its own; a battle that ended before it landed
    // stays silent.
    StopBattleMusic();
    if (iState != PHASE_DEPLOYMENT && iState != PHASE_SETUP)
        StartBattleMusic();
    Sound("/mech/land_swell");
}

void BoardPlayer::EndUnitTurns()
{
    if (!board)
        return;
    for (Pawn* pawn : board->pawns)
        if (pawn->IsPowered() && pawn->bActive)
            pawn->bActive = false;
}

void BoardPlayer::Update()
{
    if (!board)
        return;
    UpdateFlow();
    // After the flow, whatever phase it left the battle in: a battle that has been left still
    // fades its interface out.
    StepLook();
}

void BoardPlayer::UpdateFlow()
{
    board->bTwoFingers = IsTouch() && g_FingersDown == 2;
    // A drag needs a finger on the screen; a touched target's marks mean nothing to a mouse or a
    // controller.
    if (g_FingersDown == 0)
        touchStart = Point(-1, -1);
    if (!IsTouch()) {
        board->ClearTargetZone();
        highlightSpaces.clear();
    }
    if (GetInputMode() == INPUT_GAMEPAD) {
        bInfoHeld = IsLeftShoulderHeld();
        bOverlayHeld = IsRightStickHeld();
    }
    if (bResetPending && !IsBoardBusy()) {
        AddGameEvent(EVENT_RESET_TURN);
        Event("reset_turn");
        bResetPending = false;
    }
    DistributeEnvXp();

    // The watchdog: a board busy past the bound stops holding up the phases until it is idle again.
    if (board->IsBusy()) {
        fBusyTime += g_fFrameDelta * 0.0625f;
        if (!bBusyWatchdog && fBusyTime > kBusyWatchdogSeconds) {
            Log("Error: the board stayed busy (state %d) for %.0f seconds; the battle goes on\n",
                        board->GetBusyState(), kBusyWatchdogSeconds);
            bBusyWatchdog = true;
        }
    } else {
        fBusyTime = 0.0f;
        bBusyWatchdog = false;
    }

    ai.bIgnoreBusy = bBusyWatchdog;
    bool busy = IsBoardBusy();
    UpdateTips();
    spaceInfoBox.Update();
    RunConsoleCommand();
    UpdateAmbience();

    if (!grid)
        SetGrid(&ownGrid);
    grid->pending = 0;
    grid->noResist = bTutorialMission;
    // Stepped here, once: a fallen grid is drawn twice a frame and must not flash at twice the pace.
    gridBox.Step();
    UpdateHudShake();
    // Pointing at the environment's icon shows, at full strength, the spaces it will strike.
    SetMarkEmphasis(envWarning.bHovered);
    // The tutorial battle's units never run out of actions.
    if (bTutorial)
        TutorialRefresh(PlayerControllable());
    if (GetInputMode() == INPUT_GAMEPAD)
        UpdateHover(false);
    if (!IsBoardBusy())
        ArmDefaultMove();

    if (iForcedResult != VICTORY_RUNNING)
        CheckBattleEnd(false);
    if (IsCampaignGridDown() && iState != PHASE_OVER && iState != PHASE_LEFT)
        GameOver();

    board->Update();
    // The spaces' and units' looks step with the battle's view, once a frame, after the rules' step.
    board->StepLook();
    RaiseFrameEvents();

    if (!IsBoardBusy()) {
        if (iState == PHASE_SETUP) {
            SetPhase(PHASE_DEPLOYMENT);
        } else if (iState == PHASE_OVER && !IsBannerShowing() && !radio.IsBusy()) {
            // The battle's last lines are heard out before the board is left.
            if (IsNextPhase()) {
                CreateNextPhase();
            } else {
                board->ClearSpawns();
                SetPhase(PHASE_LEFT);
            }
        }
    }
    if (iState == PHASE_LEFT)
        return;
    // The battle's window takes the queued lines first; the objective box's window only shows
    // the briefing.
    radio.owner = &voiceHolder;
    objectives.briefing = sBriefingMessage;
    // The training battle and the editor's test say nothing of their own.
    radio.ignoreBarks = bTutorialMission || bEditorTest;
    if (!bEditorTest)
        radio.Update();
    objectives.radio.Update();
    UpdateTurn();
    bInputBlocked = false;
    if (!sMission.empty() && (grid == &ownGrid || grid->GetValue() > 0) && iState != PHASE_OVER &&
        iState != PHASE_LEFT)
        CallLuaMethod<void>(*lua, sMission, "BaseUpdate");
    OnConfirmClosed();
    UpdateDamageShake();
    UpdateScreen();
    UpdateObjectives(busy);
}

namespace {
// The tip a unit's own rules call for, null when it needs none.
const char* UnitTutorial(const Pawn& pawn)
{
    if (pawn.GetLeader() != LEADER_NONE && !pawn.IsBusy())
        return "Tutorial_Jelly";
    // Boosted covers the psion's boost and the full-health boost of "Arrogant_Boost" too.
    if (pawn.IsBoosted())
        return "Tutorial_Boosted";
    if (pawn.GetType() == "BombRock")
        return "Tutorial_ExplosiveRock";
    if (pawn.IsInfected())
        return "Tutorial_Infected";
    return nullptr;
}
}  // namespace

void BoardPlayer::UpdateTurn()
{
    if (IsBoardBusy())
        return;
    if (bTutorial)
        bannerAnim.Stop();
    if (!bBannerSoundPlayed && IsBannerShowing()) {
        bBannerSoundPlayed = true;
        if (look.sBannerText == "State_Enemy") {
            Sound("ui/battle/enemy_turn");
        } else if (iState == PHASE_OVER) {
            Sound("/ui/battle/mission_complete");
            if (victory == VICTORY_WON && battle_type != BATTLE_FIRST_PART)
                Sound("/music/general/victory");
        } else {
            Sound("/ui/battle/mission_start");
        }
    }
    // The banner waits while the radio speaks over a fallen campaign grid, so that the line is read
    // before the result shows.
    if ((tips.empty() || bTutorialMission) && !(radio.IsBusy() && IsCampaignGridDown()))
        bannerAnim.Update();
    if (bannerAnim.running && bannerAnim.finished && !bHoldBanner) {
        bannerAnim.finished = false;
        OnBannerDone();
    }
    // A unit that plays by rules of its own is explained once, at its space, while nothing else is
    // being said.
    if (iState == PHASE_PLAYER && !bAutoTurns && tips.empty())
        for (Pawn* pawn : board->pawns)
            if (const char* tip = UnitTutorial(*pawn)) {
                ShowTutorial(tip, pawn->GetSpace(), false);
                break;
            }
    if (iState == PHASE_PLAYER && !bAutoTurns)
        for (Pawn* pawn : board->pawns)
            if (pawn->IsPowered() && pawn->GetTeam() == TEAM_ENEMY)
                pawn->bActive = false;
    if (IsBannerShowing())
        return;
    switch (iState) {
    case PHASE_DEPLOYMENT: UpdateDeployment(); break;
    case PHASE_END_TURN:
        ApplyEnvironmentEffect();
        DeselectPawn();
        // The enemies wait for a pilot's line to end: their turn's own voice lines would cut it off.
        // The pause has run out at 0 as well: the next-shooter step stops counting there, and frames
        // of exactly 1/32 s (a slow machine's capped step) land a 0.5 s or 1.0 s pause on 0.
        if (!queuedShooter && !bEnvPending && fEnvTimer <= 0.0f && !IsBoardBusy() && tips.empty() && !radio.IsBusy())
            SetPhase(PHASE_ENEMY);
        break;
    case PHASE_ENEMY: {
        if (!tips.empty())
            break;
        bool skip = false;
        if (fEnemyWait < 0.0f) {
            bool planned = CallLuaMethod<bool>(*lua, sMission, "PlanEnvironment");
            fEnemyWait = planned ? GetSpeedFactor() : 100.0f;
            AddGameEvent(EVENT_SAVE);
            skip = planned;
        }
        if (!skip && fEnemyWait > 50.0f) {
            ai.Update();
            DeselectPawn();
            if (ai.IsDone() && spawn_needed) {
                CallLuaMethod<void>(*lua, sMission, "UpdateSpawning");
                spawn_needed = false;
                ai.aiActive = false;
            }
            if (ai.IsDone() && !IsBoardBusy() && !spawn_needed && !IsInputBlocked()) {
                SetPhase(PHASE_PLAYER);
                break;
            }
        }
        if (fEnemyWait < 50.0f)
            fEnemyWait -= g_fFrameDelta * 0.0625f;
        break;
    }
    default: break;
    }
}

void BoardPlayer::OnBannerDone()
{
    // The battle takes the player's input again from here (a press or a finger's lift during the
    // banner is dropped): a tester waits for this line. The timer runs from the battle's start with
    // no banner to show (nothing is drawn for it): that cycle ending is no banner of the player's.
    if (!look.sBannerText.empty())
        Log("Battle: the %s banner is done\n", look.sBannerText.c_str());
    bannerAnim.Stop();
    bannerAnim.duration = 1.3f;
    look.sBannerText.clear();
    look.sBannerSubText.clear();
    switch (iState) {
    case PHASE_PLAYER: {
        CallLuaMethod<void>(*lua, sMission, "BaseNextTurn");
        Event("BaseNextTurn");
        std::string id = CallLuaMethod<std::string>(*lua, sMission, "GetID");
        if (iCurrentTurn == 1 && id == "Mission_Repair" && board->GetPodState() != 0) {
            TriggerVoiceEvent(*lua, "Mission_Repair_Start", kPawnIdMech, -1, -1);
            TriggerVoiceEvent(*lua, "Mission_Repair_Response", kPawnIdCeo, -1, -1);
        }
        for (Pawn* pawn : board->pawns) {
            if (!pawn->IsPowered())
                continue;
            bool able = pawn->GetTeam() == TEAM_PLAYER && !pawn->IsNeutral();
            if (able && !pawn->IsMech() && pawn->GetWeaponCount() <= 1 && pawn->GetMoveSpeedProperty() == 0)
                able = false;
            pawn->bActive = able;
        }
        // The campaign's tutorial mission explains the attack preview art on its third turn.
        if (iCurrentTurn == 3 && bTutorialMission) {
            tutorialAnim.FocusWindow::Open();
            tutorialAnim.page = 1;
            Log("Picture tutorial: page 1 opened\n");
        }
        AddGameEvent(EVENT_UNDO_POINT);
        Event("undo_point");
        break;
    }
    case PHASE_END_TURN:
        if (iCurrentTurn == 0) {
            if (!podReward.IsEmpty() && !secret) {
                board->StartPodIncoming();
            } else if (battle_type == BATTLE_FIRST_PART) {
                TriggerVoiceEvent(*lua, "MissionFinal_Start", kPawnIdMech, -1, -1);
                TriggerVoiceEvent(*lua, "MissionFinal_StartResponse", kPawnIdCeo, -1, -1);
            } else if (battle_type == BATTLE_SECOND_PART) {
                TriggerVoiceEvent(*lua, "MissionFinal_CaveStart", kPawnIdMech, -1, -1);
            } else if (CallLuaMethod<std::string>(*lua, sMission, "GetID") == "Mission_Repair") {
                TriggerVoiceEvent(*lua, "Mission_Repair_Start", kPawnIdMech, -1, -1);
                TriggerVoiceEvent(*lua, "Mission_Repair_Response", kPawnIdCeo, -1, -1);
            } else {
                TriggerVoiceEvent(*lua, "MissionStart", -1, -1, -1);
            }
        }
        board->StartPawnSteps();
        break;
    case PHASE_ENEMY: Log("Board enemy starting\n"); break;
    default: break;
    }
}

void BoardPlayer::ApplyEnvironmentEffect()
{
    if (IsBannerShowing())
        return;
    float step = g_fFrameDelta * 0.0625f;
    if (bEnvPending) {
        if (IsBoardBusy())
            return;
        bEnvPending = CallLuaMethod<bool>(*lua, sMission, "ApplyEnvironmentEffect");
        Event("ApplyEnvironmentEffect");
        fEnvTimer = GetSpeedFactor();
        return;
    }
    if (queuedShooter && tips.empty()) {
        fEnvTimer -= step;
        if (queuedShooter->HasQueuedShot())
            queuedShooter->MarkQueuedShot(true);
        if (fEnvTimer < 0.0f && !IsBoardBusy()) {
            if (queuedShooter->HasQueuedShot() && !queuedShooter->IsDead()) {
                queuedShooter->FireQueuedShot();
                Event("shot " + std::to_string(queuedShooter->GetId()));
                fEnvTimer = GetSpeedFactor();
            } else {
                queuedShooter->SetSelected(false);
                queuedShooter = nullptr;
            }
        }
    }
    if (!queuedShooter && !IsBoardBusy()) {
        if (fEnvTimer > 0.0f)
            fEnvTimer -= step;
        if (fEnvTimer <= 0.0f) {
            queuedShooter = board->FindQueuedShooter();
            if (queuedShooter) {
                AddGameEvent(EVENT_SAVE);
                Sound("/ui/battle/highlight_terrain_unit");
                queuedShooter->SetSelected(true);
                fEnvTimer = GetSpeedFactor();
            }
        }
    }
}
