// Objectives, damage shake, per-frame events, tips, the battle as effect applier and the battle's
// console commands.
#include <cstdlib>

#include <luabind/luabind.hpp>

#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "platform/os/Log.h"

// ---------------------------------------------------------------- objectives, shake, events

void BoardPlayer::UpdateObjectives(bool busy)
{
    if (bEditorTest || bTutorial)
        return;
    objectivePulse.Update();
    if (objectivePulse.IsRunning() || busy)
        return;
    objectives.Clear();
    CallLuaMethod<void>(*lua, sMission, "BaseObjectives");
    if (!sMission.empty())
        objectives.turnsLeft = GetTurnsLeft();
    int pod = board->GetPodState();
    if (pod != 0)
        AddObjective(secret ? "Secret_Objective" : "Pod_Objective", pod == 3 ? 2 : pod == 2 ? 1 : 0, 3, 1, 0);
    objectivePulse.Start(0.0f);
}

void BoardPlayer::UpdateDamageShake()
{
    int power = GetNamedEventCount("power_damage");
    int building = GetNamedEventCount("bldg_damage");
    int space = GetNamedEventCount("space_damage");
    if (power != 0)
        board->Shaker::Shake(0.4f, -1.0f);
    else if (building != 0)
        board->Shaker::Shake(0.2f, -1.0f);
    else if (space != 0)
        board->Shaker::Shake(0.1f, -1.0f);
    AddNamedEvent(power, "total_damage");
    AddNamedEvent(-power, "power_damage");
    AddNamedEvent(-space, "space_damage");
    AddNamedEvent(-building, "bldg_damage");
}

void BoardPlayer::RaiseFrameEvents()
{
    if (selectedPawn) {
        int armed = selectedPawn->GetArmedWeapon();
        if ((armed != -1 && armed != 0) || (armed == 0 && selectedPawn->HasArmedEffect()))
            AddGameEvent(EVENT_WEAPON_ARMED);
    }
    if (iState == PHASE_PLAYER)
        AddGameEvent(EVENT_PLAYER_PHASE);
    if (iState == PHASE_END_TURN || iState == PHASE_ENEMY)
        AddGameEvent(EVENT_ENEMY_PHASE);
}

// ---------------------------------------------------------------- tips and objectives API

void BoardPlayer::AddObjective(const std::string& text, int type, int value, int potential, int further)
{
    objectives.AddObjective(text, type, value, potential, further);
}

void BoardPlayer::AddObjectiveWithParams(const std::string& text, const std::string& p1, const std::string& p2,
                                         int type, int value, int potential, int further)
{
    objectives.AddObjective(text, p1, p2, type, value, potential, further);
}

void BoardPlayer::AddNote(const std::string& text) { objectives.note = text; }

void BoardPlayer::AddTip(const std::string& text, const Point& point)
{
    tips.emplace_back(*lua, false, Point(-1, -1), text, point);
    tips.back().board = board.get();
}

void BoardPlayer::AddPermaTip(const std::string& text, const Point& point)
{
    tips.emplace_back(*lua, true, Point(-1, -1), text, point);
    tips.back().board = board.get();
    if (text == "Tutorial_CombatAiming" && IsTouch())
        tips.back().arrowKind = 3;
}

void BoardPlayer::AddInterfaceTip(const std::string& text, const Point& point, int arrowKind, bool stays)
{
    Point offset = text == "Tutorial_CombatEnd" && IsGamepad() ? Point(-120, 0) : Point(0, 0);
    tips.emplace_back(*lua, stays, Point(-1, -1), text, point);
    tips.back().arrowKind = arrowKind;
    tips.back().offset = offset;
    pawnBox.hideTooltips = true;
}

void BoardPlayer::RemoveTipsAt(int x, int y)
{
    for (size_t i = 0; i < tips.size();) {
        if (tips[i].point == Point(x, y)) {
            tips[i].Close();
            tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void BoardPlayer::ClearTips()
{
    for (TipWindow& tip : tips)
        tip.Close();
}

bool BoardPlayer::IsInputBlocked() const { return bInputBlocked || tutorialAnim.IsOpen(); }

// Elsewhere an open tip stops the turn banner where it stands; the training's banner slides on under
// its tips (its tips come at the turn's start), so there the tip waits until the banner has passed.
bool BoardPlayer::TipWaitsForBanner() const { return bTutorialMission && bannerAnim.IsRunning() && !bHoldBanner; }

void BoardPlayer::UpdateTips()
{
    // Only the tip on show opens and counts down its controller delay; the ones queued behind it
    // wait for their turn, and closing ones play out. A tip waiting for the training's turn banner
    // is not drawn, so it does not open yet either.
    const bool frontWaits = TipWaitsForBanner() && !tips.empty() && !tips.front().IsClosed();
    for (size_t i = 0; i < tips.size(); ++i)
        if ((i == 0 && !frontWaits) || tips[i].IsClosed())
            tips[i].Update();
    if (!tips.empty() && tips.front().IsClosed() && !tips.front().IsClosingRunning()) {
        // The push demonstration that went with the push tip ends with it, and the weapons page
        // follows the tip: its three demonstrations (made afresh) play from their start.
        if (tips.front().GetText() == "Tutorial_CombatPush") {
            tutorialAnim.StopPushAnimation();
            tutorialAnim.Open(0);
        }
        tips.erase(tips.begin());
    } else if (IsGamepad() && !tips.empty() && tips.front().GetText() == "Tutorial_CombatAiming" && bInfoHeld) {
        // The aiming tip explains the info button: holding it is the answer, and the tips give way.
        ClearTips();
    }
    if (tips.empty())
        pawnBox.hideTooltips = false;
}

// ---------------------------------------------------------------- the effect applier

void BoardPlayer::ApplyEffect(Effect effect)
{
    // A reward can come from a save file: its function and method run only when they name a
    // function of the current mission's table (the function is called as that table's field,
    // without arguments), so a damaged or hostile save cannot call any other script function.
    auto missionFunction = [this](const std::string& name) {
        if (sMission.empty() || name.empty() || !lua->GetState())
            return false;
        luabind::object mission = lua->GetGlobal(sMission);
        return luabind::type(mission) == LUA_TTABLE && luabind::type(mission[name]) == LUA_TFUNCTION;
    };
    if (!effect.function.empty()) {
        if (missionFunction(effect.function)) {
            try {
                luabind::call_function<void>(lua->GetGlobal(sMission)[effect.function]);
            } catch (const std::exception& e) {
                lua->RecordError("Something went wrong in " + sMission + "." + effect.function + ": " +
                                        e.what());
            }
        } else {
            Log("Error: reward function %s is not a function of the mission %s; not run\n",
                        effect.function.c_str(), sMission.c_str());
        }
    }
    if (!effect.method.empty()) {
        if (missionFunction(effect.method))
            CallLuaMethod<void>(*lua, sMission, effect.method);
        else
            Log("Error: reward method %s is not a method of the mission %s; not run\n",
                        effect.method.c_str(), sMission.c_str());
    }
    if (!effect.lua.empty()) {
        std::string error = lua->RunString(effect.lua);
        if (!error.empty())
            lua->RecordError(error);
    }
}

// ---------------------------------------------------------------- console commands

void BoardPlayer::SetWeatherCommand(const std::string& word)
{
    std::vector<std::string> args = Console::GetArguments(word);
    int type = args.size() > 0 ? std::atoi(args[0].c_str()) : 3;
    float duration = args.size() > 1 ? static_cast<float>(std::atof(args[1].c_str())) : -1.0f;
    if (word == "snow")
        board->SetWeather(type, 2, Point(2, 4), Point(3, 3), duration);
    else
        board->SetWeather(type, 0, Point(0, 0), Point(8, 8), duration);
    Console::AddLine("set " + word + " to " + std::to_string(type), CONSOLE_YELLOW);
}

void BoardPlayer::RunConsoleCommand()
{
    if (Console::IsCommand("display"))
        bAutoTurns = !bAutoTurns;
    if (Console::IsCommand("turn")) {
        std::vector<std::string> args = Console::GetArguments("turn");
        if (args.empty()) {
            Console::AddError("Need a turn number!");
        } else {
            iCurrentTurn = std::atoi(args[0].c_str());
            Console::AddError("Changed turn!");
        }
    } else if (Console::IsCommand("secret")) {
        if (CanPlaceSecretPod())
            AddSecretPod();
    } else if (Console::IsCommand("pod")) {
        Effect pod;
        pod.pilot = "Pilot_Arrogant";
        pod.cores = 1;
        SetPodReward(pod);
        board->ChoosePodSpace();
        board->StartPodIncoming();
    } else if (Console::IsCommand("rain")) {
        SetWeatherCommand("rain");
    } else if (Console::IsCommand("snow")) {
        SetWeatherCommand("snow");
    } else if (Console::IsCommand("resist")) {
        AddGameEvent(EVENT_BUILDING_RESISTED);
    } else if (Console::IsCommand("tileset")) {
        SetTilesetName(Console::GetArgument("tileset"));
    } else if (Console::IsCommand("text")) {
        std::vector<std::string> args = Console::GetArguments("text");
        auto speaker = [&](size_t i) {
            if (args.size() <= i)
                return -1;
            return args[i] == "PAWN_ID_CEO" ? 2000 : std::atoi(args[i].c_str());
        };
        if (args.empty())
            TriggerVoiceEvent(*lua, "Gameover", -1, -1, -1);
        else
            TriggerVoiceEvent(*lua, args[0], speaker(1), speaker(2), 100);
    } else if (Console::IsCommand("instantwin")) {
        iForcedResult = VICTORY_WON;
        board->FinishPending();
    } else if (Console::IsCommand("win") || Console::IsCommand("end")) {
        // STAND-IN: mechs placed by a win in deployment keep waiting to be placed (they hover over
        // their spaces until the result window): marking them placed here let a space's tip (a
        // shield under a mech) open after the battle was decided, and an open tip holds the result
        // window. The battle should stop taking new tips once it is decided; until then they hover.
        if (iState == PHASE_DEPLOYMENT)
            board->PlaceMissingMechs(deployZone);
        iForcedResult = VICTORY_WON;
    } else if (Console::IsCommand("kill")) {
        board->KillTeam(TEAM_ENEMY);
    } else if (Console::IsCommand("hide")) {
        bHideInterface = !bHideInterface;
    } else if (Console::IsCommand("history")) {
        ai.PrintHistory();
    } else if (Console::IsCommand("state")) {
        look.sBannerText = "State_Player";
        Sound("/ui/battle/player_turn");
        look.sBannerSubText = TurnsLeftLine();
        StartBanner();
    }
}
