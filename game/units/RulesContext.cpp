#include "game/units/RulesContext.h"

#include "game/board/BoardSpace.h"
#include "game/units/Pawn.h"
#include "game/units/SkillManager.h"
#include "game/units/SquadPassives.h"
#include "platform/os/Log.h"

RulesContext::~RulesContext()
{
    // Every unit forgets its kept save fields on the way out.
    pawnFactory.Reset();
}

// STAND-IN: the makers do not yet hand the record down: the rules, the screens' one-argument
// constructors (the bound map set by default), the weapon tip's small board and the editor's map
// names all read the record bound now, and with none bound a spare record stands in. Each maker
// taking the record from the one that made it would let the binding go.
namespace {
RulesContext* g_boundRulesContext = nullptr;

RulesContext& SpareRulesContext()
{
    // Never destroyed: units held elsewhere that die at the program's exit, after the game and
    // its context, still reach a registry here.
    static RulesContext* const spare = [] {
        Log("Error: the rules' run state is reached with no run context bound; a spare one stands in\n");
        return new RulesContext();
    }();
    return *spare;
}
}  // namespace

RulesContext& RulesContext::Bound() { return g_boundRulesContext ? *g_boundRulesContext : SpareRulesContext(); }

RulesContext* RulesContext::Bind(RulesContext* context)
{
    RulesContext* previous = g_boundRulesContext;
    g_boundRulesContext = context;
    return previous;
}

// The modules' ways in.

// --- units
PawnFactory& GetPawnFactory() { return RulesContext::Bound().pawnFactory; }
Squad& GetCurrentSquad() { return RulesContext::Bound().squad; }
std::set<std::string>& ScriptPassiveSkills() { return RulesContext::Bound().passiveSkills; }
const std::string& GetPreviewedPassive() { return RulesContext::Bound().previewedPassive; }
void SetPreviewedPassive(const std::string& passive) { RulesContext::Bound().previewedPassive = passive; }
std::unordered_map<const Pawn*, KeptSaveFields>& KeptSaveFieldTable() { return RulesContext::Bound().keptSaveFields; }
int GetPlannedShotCounter() { return RulesContext::Bound().plannedShotCounter; }
void SetPlannedShotCounter(int value) { RulesContext::Bound().plannedShotCounter = value; }

// --- board
ActionContext& CurrentActionContext() { return RulesContext::Bound().actionContext; }
std::vector<TriggeredVoiceEvent>& TriggeredVoiceEvents() { return RulesContext::Bound().triggeredVoiceEvents; }
std::vector<VoicePopup>& GetVoicePopupQueue() { return RulesContext::Bound().voicePopups; }
void SetCurrentTileset(const std::string& name) { RulesContext::Bound().tilesetName = name; }
const std::string& GetCurrentTileset() { return RulesContext::Bound().tilesetName; }
MapBudget& GetMapBudget() { return RulesContext::Bound().mapBudget; }
MapSet& GetMapSet() { return RulesContext::Bound().maps; }
