// The program-owned objects the scripts are handed by pointer: the campaign here; the board and a
// unit have their own files (ScriptBoard.cpp, ScriptUnits.cpp). Scripts never create, copy or
// free them; a null pointer arrives as nil.
//
// The campaign's operations serve the mission scripts during a battle and fall back to the
// campaign's own objects between battles.
// AddEvent is accepted and ignored: no operation of the run opens a scripted choice event.
#include <luabind/luabind.hpp>

#include <algorithm>

#include "Utilities/SoundControl.h"
#include "engine/core/GameEventBus.h"
#include "engine/script/Random.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/units/Corporation.h"
#include "game/campaign/GameMap.h"
#include "game/board/VoiceEvents.h"
#include "game/events/Choice.h"
#include "game/hud/RepObj.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/Squad.h"

namespace {

// Answers the battle only while it is being played. GetActiveBattle alone can still return one
// under the victory screen, so helpers that must stop acting at the battle's end ask this one, and
// helpers that only need the battle object ask GetActiveBattle directly.
BoardPlayer* Running(GameMap& g) { return g.IsBattleRunning() ? g.GetActiveBattle() : nullptr; }

// Scripts count sectors from 1 and the campaign from 0. The clamp keeps the answer within 1 to 4:
// a stored 0 gives 1, 3 gives 4, and a stored 5 also gives 4.
int GetSector(GameMap& g) { return std::clamp(g.sector + 1, 1, 4); }
// The campaign parameter goes unused, but the binding passes the object a method is called on as
// the first argument, so it has to stay in the signature.
bool IsIslandUnlocked(GameMap&, int n)
{
    // With no profile the answer is false for any island, so the pointer is never followed when
    // null.
    Profile* profile = GetProfile("");
    return profile && n <= profile->unlocked_island;
}
// Without a battle the answer is a fixed 2, so scripts get a number in either case. A battle that
// has ended but is still held goes on answering with its own value.
int GetTeamTurn(GameMap& g) { return g.GetActiveBattle() ? g.GetActiveBattle()->iTeamTurn : 2; }
// The player's own phase of a running battle: its banner is over and End Turn not yet pressed. The
// side whose turn it is stays the player's through the end-of-turn phase, with every mech spent,
// so a script that waits for the player to have used the mechs needs this to tell the two apart.
bool IsPlayerPhase(GameMap& g)
{
    // Going through Running makes this false as soon as the battle stops running, even if its last
    // state was the player's phase.
    BoardPlayer* battle = Running(g);
    return battle && battle->iState == PHASE_PLAYER && !battle->IsBannerShowing();
}
int GetTurnCount(GameMap& g) { return g.GetActiveBattle() ? g.GetActiveBattle()->iCurrentTurn : 0; }
std::string GetSquadName(GameMap&)
{
    Profile* profile = GetProfile("");
    return profile ? profile->GetCurrentSquadName() : "";
}
std::string GetSavedCorp(GameMap& g) { return g.PickSavedCorp(); }
Corporation GetCorp(GameMap&) { return GetCurrentCorporation(); }
bool IsMechClass(GameMap& g, const std::string& name) { return g.squad.IsMechClass(name); }
// Returned by value: a script that changes the bar it gets changes its own copy. The grid itself
// is changed through ModifyPowerGrid.
ValueBar GetPowerBar(GameMap& g) { return g.GetPower(); }
// A board the scripts run on that plays no battle: a tip image's, or the real one while the
// enemy planner probes it. What the scripts do there must not reach the game.
bool ScriptsOnPreview()
{
    // The board comes from the scripts' own global GetBoard, because that is the one the calling
    // script works on; the campaign's battle may hold a different board. No board at all counts as
    // no preview.
    Board* board = g_ActiveLua.ScriptCallGlobalBoard("GetBoard");
    return board && board->IsPreview();
}

// A script's request to change the grid takes effect only in a running, non-tutorial battle, with
// game events not blocked and the scripts on a real board. In any other case it is dropped without
// an error, so a script can't conclude from the call that the power changed.
void ModifyPowerGrid(GameMap& g, int amount)
{
    BoardPlayer* b = Running(g);
    if (b && !b->bTutorial && !b->bTutorialMission && !g_bBlockGameEvents && !ScriptsOnPreview())
        g.grid.ChangePower(amount, false);
}
bool IsEvent(GameMap&, int id) { return GetGameEventCount(id) > 0; }
int GetEventCount(GameMap&, int id) { return GetGameEventCount(id); }
// The two ignoring functions share the script name AddEvent, one for a text and one for a
// ChoiceEvent, so a call with either argument finds a match and does nothing instead of raising a
// script error.
void AddEventIgnored(GameMap&, const std::string&) {}
void AddChoiceEventIgnored(GameMap&, const ChoiceEvent&) {}
Pawn* GetPawnById(GameMap& g, int id)
{
    // In a running battle the board is asked, so the id can name units outside the squad too.
    // Otherwise the lookup covers the squad, and the same id may find nothing there.
    if (BoardPlayer* b = Running(g))
        return b->board->GetPawn(id);
    return g.squad.GetPawn(id);
}
int GetAnotherVoice(GameMap& g, int a, int b)
{
    if (BoardPlayer* battle = Running(g))
        return battle->board->GetAnotherPlayerPawn(a, b);
    return g.squad.GetOtherMechId(a, b);
}
Pawn* GetRandomVoice(GameMap& g)
{
    if (BoardPlayer* b = Running(g))
        return b->board->GetRandomVoiceMech();
    const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
    // This return also protects the modulo below from a division by zero.
    if (mechs.empty())
        return nullptr;
    // A single mech is returned without drawing, so this case does not advance the engine's random
    // sequence.
    if (mechs.size() == 1)
        return mechs.front();
    // The remainder maps the draw to an index within the list: with 3 mechs a draw of 7 gives 7 %
    // 3 = 1, the second mech.
    return mechs[static_cast<size_t>(EngineRand()) % mechs.size()];
}
void AddVoicePopupFromScript(GameMap&, const VoicePopup& popup) { AddVoicePopup(popup); }
// With a battle (also under its victory screen) its radio window answers; between battles the queue.
bool IsVoicePopup(GameMap& g)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        return b->radio.IsBusy();
    return !GetVoicePopupQueue().empty();
}
void TriggerSound(GameMap&, const std::string& path) { PlaySound(path); }
void AddPilot(GameMap& g, const std::string& id) { g.squad.AddPilotById(id); }
void RemoveItem(GameMap& g, const std::string& id) { g.squad.RemoveFromStorage(id); }
void AddWeapon(GameMap& g, const std::string& id) { g.squad.AddWeapon(id); }
// Joins the ids of the stored items, each followed by a comma, the last one included: ids A and B
// give "A,B,", and an empty store gives an empty text. A script that splits the text must expect
// the trailing comma.
std::string GetItems(GameMap& g)
{
    std::string text;
    const auto& items = g.squad.research.items;
    // The slots before kFirstStored are passed over, so what they hold never appears in the text.
    for (size_t i = ResearchControl::kFirstStored; i < items.size(); ++i) {
        // Entries with an empty id are left out; otherwise they would show up as two commas in a
        // row.
        std::string id = items[i]->GetId();
        if (!id.empty())
            text += id + ",";
    }
    return text;
}
// The shortest of the plain forms. They all end in the battle's AddObjective with text, type,
// category, count and lost, and fill what the script left out with 0, 0, 1 and 0. A call with a
// text and type 3 therefore arrives as (text, 3, 0, 1, 0). With no battle held the request is
// dropped.
void AddObjective1(GameMap& g, const std::string& t)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjective(t, 0, 0, 1, 0);
}
void AddObjective2(GameMap& g, const std::string& t, int type)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjective(t, type, 0, 1, 0);
}
void AddObjective4(GameMap& g, const std::string& t, int type, int category, int count)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjective(t, type, category, count, 0);
}
void AddObjective5(GameMap& g, const std::string& t, int type, int category, int count, int lost)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjective(t, type, category, count, lost);
}
// The forms with P pass two text parameters besides the text and use the same fill-in values as
// the plain forms. Keep the defaults of both families alike when changing one.
void AddObjectiveP(GameMap& g, const std::string& t, const std::string& p1, const std::string& p2)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjectiveWithParams(t, p1, p2, 0, 0, 1, 0);
}
void AddObjectiveP4(GameMap& g, const std::string& t, const std::string& p1, const std::string& p2, int type)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjectiveWithParams(t, p1, p2, type, 0, 1, 0);
}
void AddObjectiveP6(GameMap& g, const std::string& t, const std::string& p1, const std::string& p2, int type, int c,
                    int n)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjectiveWithParams(t, p1, p2, type, c, n, 0);
}
void AddObjectiveP7(GameMap& g, const std::string& t, const std::string& p1, const std::string& p2, int type, int c,
                    int n, int lost)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddObjectiveWithParams(t, p1, p2, type, c, n, lost);
}
void AddNote(GameMap& g, const std::string& t)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddNote(t);
}
void AddTip(GameMap& g, const std::string& id, const Point& p)
{
    // A battle takes the tip into its own list. Without one it joins the campaign's list, where
    // the id decides the first flag: only "Tutorial_Cores" sets it.
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddTip(id, p);
    else
        g.tips.emplace_back(*g.lua, id == "Tutorial_Cores", p, id, Point(-1, -1));
}
void AddTutorial(GameMap&, const std::string& id, const Point& p)
{
    // Scripts also run for tip images and enemy planning, and without this test a tutorial could
    // open from such a trial run.
    if (!ScriptsOnPreview())
        ShowTutorial(id, p);
}
void AddPermaTip(GameMap& g, const std::string& id, const Point& p)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->AddPermaTip(id, p);
}
// Arrow 2 points sideways, 1 up or down. Between battles the flag has no use.
void AddInterfaceTipWithArrow(GameMap& g, const std::string& id, const Point& p, bool stays, int arrow)
{
    if (BoardPlayer* b = g.GetActiveBattle()) {
        // The battle takes the arrow before the flag, the reverse of this function's own parameter
        // order.
        b->AddInterfaceTip(id, p, arrow, stays);
        return;
    }
    g.tips.emplace_back(*g.lua, false, p, id, Point(-1, -1));
    // Only the vertical arrow is written; for 2 the new tip keeps the kind its constructor gave
    // it. The tip was appended just above, so back() is that tip.
    if (arrow == 1)
        g.tips.back().arrowKind = 1;
}
void AddInterfaceTip(GameMap& g, const std::string& id, const Point& p, bool stays)
{
    AddInterfaceTipWithArrow(g, id, p, stays, 2);
}
void AddVerticalInterfaceTip(GameMap& g, const std::string& id, const Point& p, bool stays)
{
    AddInterfaceTipWithArrow(g, id, p, stays, 1);
}
// Only raises the flag on the battle; nothing here lowers it again, and without a battle the call
// has no effect.
void BlockNextTurn(GameMap& g)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->bBlockNextTurn = true;
}
bool IsTip(GameMap& g)
{
    if (BoardPlayer* b = Running(g))
        return !b->tips.empty();
    return !g.tips.empty();
}
// Clears one list, the battle's if a battle is held and otherwise the campaign's, never both.
void ClearTips(GameMap& g)
{
    if (BoardPlayer* b = g.GetActiveBattle())
        b->ClearTips();
    else
        g.ClearTips();
}

}  // namespace

// Free functions are bound as methods: their GameMap& parameter receives the object before the
// colon, and the script's own arguments follow. GetSquad hands out the squad's name as text, not a
// Squad record.
void RegisterScriptGameMap(lua_State* L)
{
    using namespace luabind;
    // AddObjective is chosen by the number and types of the arguments. Only the four-argument
    // forms share a count: (text, number, number, number) reaches AddObjective4 and (text, text,
    // text, number) reaches AddObjectiveP4. A new overload must stay distinguishable in the same
    // way.
    module(L)[class_<GameMap>("GameMap")
                  .def("GetSector", &GetSector)
                  .def("GetTeamTurn", &GetTeamTurn)
                  .def("IsPlayerPhase", &IsPlayerPhase)
                  .def("IsIslandUnlocked", &IsIslandUnlocked)
                  .def("GetTurnCount", &GetTurnCount)
                  .def("GetPower", &GetPowerBar)
                  .def("AddObjective", &AddObjective1)
                  .def("AddObjective", &AddObjectiveP)
                  .def("AddObjective", &AddObjective2)
                  .def("AddObjective", &AddObjectiveP4)
                  .def("AddObjective", &AddObjective4)
                  .def("AddObjective", &AddObjectiveP6)
                  .def("AddObjective", &AddObjective5)
                  .def("AddObjective", &AddObjectiveP7)
                  .def("AddNote", &AddNote)
                  .def("AddEvent", &AddChoiceEventIgnored)
                  .def("AddEvent", &AddEventIgnored)
                  .def("AddVoicePopup", &AddVoicePopupFromScript)
                  .def("IsVoicePopup", &IsVoicePopup)
                  .def("AddTip", &AddTip)
                  .def("AddTutorial", &AddTutorial)
                  .def("GetSquad", &GetSquadName)
                  .def("GetSavedCorp", &GetSavedCorp)
                  .def("AddPermaTip", &AddPermaTip)
                  .def("AddVerticalInterfaceTip", &AddVerticalInterfaceTip)
                  .def("AddInterfaceTip", &AddInterfaceTip)
                  .def("IsTip", &IsTip)
                  .def("ClearTips", &ClearTips)
                  .def("BlockNextTurn", &BlockNextTurn)
                  .def("GetRandomVoice", &GetRandomVoice)
                  .def("GetAnotherVoice", &GetAnotherVoice)
                  .def("ModifyPowerGrid", &ModifyPowerGrid)
                  .def("GetPawn", &GetPawnById)
                  .def("IsEvent", &IsEvent)
                  .def("GetEventCount", &GetEventCount)
                  .def("IsMechClass", &IsMechClass)
                  .def("GetCorp", &GetCorp)
                  .def("TriggerSound", &TriggerSound)
                  .def("RemoveItem", &RemoveItem)
                  .def("AddPilot", &AddPilot)
                  .def("AddWeapon", &AddWeapon)
                  .def("GetItems", &GetItems)];
}

void RegisterScriptCorporation(lua_State* L)
{
    using namespace luabind;
    // No constructor is bound, so scripts get this record from the program. GetCorp returns it by
    // value, so writing a member of that result changes the script's copy, not the current
    // corporation.
    module(L)[class_<Corporation>("Corporation")
                  .def_readwrite("ceo_personality", &Corporation::ceo_personality)
                  .def_readwrite("name", &Corporation::name)
                  .def_readwrite("bark_name", &Corporation::bark_name)
                  .def_readwrite("ceo_name", &Corporation::ceo_name)];
}

void RegisterScriptObjective(lua_State* L)
{
    using namespace luabind;
    // Scripts know RepObj as Objective. Its constructors are told apart by argument types: after a
    // text, a number picks the (text, number) form and a second text the (text, text) form; with
    // three texts, the fourth argument decides in the same way.
    module(L)[class_<RepObj>("Objective")
                  .def(constructor<const std::string&, int>())
                  .def(constructor<const std::string&, const std::string&, const std::string&, int>())
                  .def(constructor<const std::string&, int, int>())
                  .def(constructor<const std::string&, const std::string&, const std::string&, int, int>())
                  .def(constructor<const std::string&, const std::string&>())
                  .def(constructor<const std::string&, const std::string&, const std::string&, const std::string&>())
                  .def("Failed", &RepObj::Failed)
                  .def_readwrite("rep", &RepObj::rep)
                  .def_readwrite("potential", &RepObj::potential)
                  .def_readwrite("text", &RepObj::text)
                  .def_readwrite("param1", &RepObj::param1)
                  .def_readwrite("param2", &RepObj::param2)
                  .def_readwrite("category", &RepObj::category)
                  .def("GetLuaString", &RepObj::GetLuaString)];
}
