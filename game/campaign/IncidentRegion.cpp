/*
 * Carries one region from an offered mission to its result, and into and out of the save.
 * SetMission prepares a battle and copies its briefing. OpenInfo and Deploy then set flags and
 * start timers, which UpdateAnimation moves on. TakeBattle moves the battle out, so a later
 * SaveMission must be handed it by the caller. FetchObjectives, GetStatusText and the save share
 * one objectives list, and loading is split between LoadObjectives and LoadMission.
 */
#include "game/campaign/IncidentRegion.h"
#include "game/board/MapSet.h"

#include <luabind/luabind.hpp>

#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/hud/TipWindow.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

IncidentRegion::IncidentRegion(ActiveLua& env) : IncidentRegion(env, GetMapSet()) {}

IncidentRegion::IncidentRegion(ActiveLua& env, MapSet& set) : PawnHolder(env), lua(&env), maps(&set) {}

// Only this region's own board is withdrawn from the scripts; a board of another battle stays set.
// After TakeBattle there is no battle left here and nothing is called.
IncidentRegion::~IncidentRegion()
{
    // The scripts must not keep the board of a prepared battle that goes with its region.
    if (battle && battle->board && lua->ScriptCallGlobalBoard("GetBoard") == battle->board.get())
        CallLuaFunction<void>(*lua, "SetBoard", static_cast<Board*>(nullptr));
}

// Makes the battle on first use and returns the same one afterwards, until TakeBattle empties the
// pointer and the next call makes a new one.
BoardPlayer& IncidentRegion::Battle()
{
    if (!battle) {
        // A new battle makes itself the keeper of tips; a prepared one runs only later.
        TipHost* host = GetTipHost();
        battle = std::make_unique<BoardPlayer>(*lua, *maps);
        SetTipHost(host);
    }
    return *battle;
}

std::unique_ptr<BoardPlayer> IncidentRegion::TakeBattle() { return std::move(battle); }

void IncidentRegion::Setup(int x, int y, int labelX, int labelY, int width, const std::string& imageName,
                           const std::string& regionName)
{
    position = Point(x, y);
    labelOffset = Point(labelX, labelY);
    labelWidth = width;
    image = imageName;
    name = regionName;
}

// Must come before SetMission, which passes the final flag on to StartMission as 1 instead of 0.
// The flag also makes GetStatusText answer "Mission_Final" in every state.
void IncidentRegion::SetupFinal(int x, int y)
{
    Setup(x, y, 0, 0, 1000, "island_4_0", GetText("Region_Volcanic_Hive"));
    final = true;
}

void IncidentRegion::SetMission(int sector, const std::string& id, const std::string& map)
{
    if (!id.empty())
        missionId = id;
    // Preparing a battle plays its set-up sounds; nobody is looking at it yet.
    const bool mute = SoundInitialised && !SoundMuted;
    // Sound that was already muted gives false here, so the end of this method does not switch it
    // back on.
    if (mute)
        SoundMuted = true;
    BoardPlayer& b = Battle();
    b.StartMission(final ? 1 : 0, sector, missionId, map);
    briefing = b.sBriefingMessage;
    if (mute)
        SoundMuted = false;
    SetState(STATE_MISSION, false);
}

void IncidentRegion::SetState(int newState, bool silent)
{
    if (!silent && newState != state && (newState == STATE_SECURED || newState == STATE_LOST)) {
        // The word stands over the middle of the region's picture for 3 s.
        const Point size = GetImageSize();
        // For a picture of 100 by 60 at (200, 300) the point is (200 + 50 + 15, 300 + 30 + 5) =
        // (265, 335).
        alert.Show(false, newState == STATE_SECURED ? "Alert_Secured" : "Alert_Lost",
                   position + Point(size.x / 2 + 15, size.y / 2 + 5));
        alert.duration = 3.0f;
    }
    state = newState;
}

// The objectives stay, since SaveMission writes them for a secured region.
void IncidentRegion::MarkSecured()
{
    SetState(STATE_SECURED, false);
    missionId.clear();
    briefing.clear();
    PlaySound("/ui/map/region_secured");
}

void IncidentRegion::MarkLost()
{
    missionId.clear();
    SetState(STATE_LOST, false);
    PlaySound("/ui/map/region_lost");
}

void IncidentRegion::OpenInfo()
{
    if (state != STATE_MISSION)
        return;
    infoOpen = true;
    // IsDeployDone is true for an open window with this flag set and the deploy timer at rest. A
    // flag left from an earlier deploy would therefore count as a finished one as soon as the
    // window opens.
    deploying = false;
    deployPressed = false;
    gamepadRow = -1;
    radio.owner = this;
    radio.Reset();
    openTimer.Start(0.0f);
    deployTimer.Stop();
    PlaySound("/ui/map/window_open");
    // A finger lifted over the map must not leave a hover behind under the window.
    if (IsTouch())
        ResetMousePosition();
}

void IncidentRegion::CloseInfo()
{
    infoOpen = false;
    deployPressed = false;
    radio.Reset();
    // While this timer runs IsClosing is true, so GameMap still counts the mission window as open
    // although infoOpen is already false.
    closeTimer.Start(0.0f);
    PlaySound("/ui/map/window_close");
    if (IsTouch())
        ResetMousePosition();
}

// Launches nothing itself: IsDeployDone turns true once the timer has run out with the window
// still open.
void IncidentRegion::Deploy()
{
    deploying = true;
    deployTimer.Start(0.0f);
    PlayMissionStartSound();
}

void IncidentRegion::UpdateAnimation()
{
    pingTimer.Update();
    // The controller's row is kept only while the controller is in use.
    if (GetInputMode() != INPUT_GAMEPAD)
        gamepadRow = -1;
    alert.Update();
    shaker.Update();
    openTimer.Update();
    deployTimer.Update();
    closeTimer.Update();
}

// Ends the window at once: unlike CloseInfo it plays no sound and starts no closing timer.
void IncidentRegion::ClearWindowFlags()
{
    infoOpen = false;
    deploying = false;
    deployPressed = false;
    deployTimer.Stop();
}

// Secured and lost return before the list is cleared, so the objectives of a finished mission
// survive the call. For the other two states, an answer that is no table leaves the list empty.
void IncidentRegion::FetchObjectives(int forState)
{
    if (forState != STATE_FREE && forState != STATE_MISSION)
        return;
    objectives.clear();
    luabind::object list = CallLuaMethod<luabind::object>(*lua, missionId, "GetObjectiveList");
    if (!list.is_valid() || luabind::type(list) != LUA_TTABLE)
        return;
    for (luabind::iterator it(list), end; it != end; ++it) {
        try {
            objectives.push_back(luabind::object_cast<RepObj>(*it));
        } catch (const std::exception&) {
            // Not an objective: left out.
        }
    }
}

std::string IncidentRegion::GetDifficultyTextId()
{
    if (state != STATE_MISSION)
        return "";
    // With no battle here, as after TakeBattle, the value is 0 and the text is "Mission_Normal".
    const int diff = battle ? battle->GetDiffMod() : 0;
    return diff == 1 ? "Mission_Easy" : diff == 2 ? "Mission_Hard" : "Mission_Normal";
}

std::string IncidentRegion::GetStatusText()
{
    if (final)
        return GetText("Mission_Final");
    if (state == STATE_MISSION)
        return GetText(GetDifficultyTextId());
    if (state == STATE_LOST) {
        // Asking for the text changes the region: a save made after this writes an empty
        // objectives table.
        objectives.clear();
        return GetText("Mission_Failed");
    }
    return GetText("Mission_None");
}

void IncidentRegion::SaveMission(LuaWriter& w, BoardPlayer* taken)
{
    w.AddString("mission", missionId);
    // A battle handed in takes precedence over the region's own.
    BoardPlayer* saved = taken ? taken : battle.get();
    if (state == STATE_MISSION && saved) {
        w.BeginTable("player");
        saved->SaveBattle(w);
        w.EndTable();
    }
    w.AddInt("state", state);
    w.AddString("name", name);
    if (state == STATE_SECURED || state == STATE_LOST) {
        w.BeginTable("objectives");
        // The index is the key, so two objectives go under "0" and "1", the keys LoadObjectives
        // looks up.
        for (size_t i = 0; i < objectives.size(); ++i) {
            const RepObj& o = objectives[i];
            w.BeginTable(std::to_string(i));
            w.AddString("text", o.text);
            w.AddString("param1", o.param1);
            w.AddString("param2", o.param2);
            w.AddInt("value", o.rep);
            w.AddInt("potential", o.potential);
            w.AddInt("category", o.category);
            w.EndTable();
        }
        w.EndTable();
    }
}

void IncidentRegion::LoadObjectives(const LuaTable& t)
{
    name = t.GetString("name", "Generic Name");
    savebounds::CutName(name, "saved region (key \"name\")");
    objectives.clear();
    LuaTable list = t.GetTable("objectives");
    // A missing key is skipped and the rest close up: saved keys "0" and "2" become entries 0 and
    // 1.
    for (int i = 0; i < kMaxObjectives; ++i) {
        const std::string key = std::to_string(i);
        if (!list.IsTrue(key))
            continue;
        LuaTable o = list.GetTable(key);
        RepObj obj(o.GetString("text", "Missing Text"), o.GetString("param1", ""), o.GetString("param2", ""),
                   o.GetInt("value", 1), o.GetInt("potential", 1));
        obj.category = o.GetInt("category", 0);
        objectives.push_back(obj);
    }
    savebounds::LogEntriesBeyond(list, "", kMaxObjectives,
                                 "objectives beyond the " + std::to_string(kMaxObjectives) + " a region keeps",
                                 "saved region " + LuaWriter::QuoteString(name));
}

void IncidentRegion::LoadMission(const LuaTable& t)
{
    missionId = t.GetString("mission", "");
    // Set directly and not through SetState, so loading shows no alert. Without the key the
    // present state stays.
    state = t.GetInt("state", state);
    // A mission the scripts do not know would fail at every drawing of the region: it is offered
    // under the plain mission's rules instead, as its saved battle is.
    if (!missionId.empty()) {
        luabind::object mission = lua->GetGlobal(missionId);
        if (!mission.is_valid() || luabind::type(mission) != LUA_TTABLE) {
            Log("Error: the saved region's mission %s is unknown; it goes on as a plain mission\n",
                LuaWriter::QuoteString(missionId).c_str());
            missionId = "Mission";
        }
    }
    if (state == STATE_MISSION) {
        BoardPlayer& b = Battle();
        b.LoadBattle(t.GetTable("player"));
        // The region's record holds no briefing of its own; it comes back from the loaded battle.
        briefing = b.sBriefingMessage;
    }
}
