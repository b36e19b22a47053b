#include "game/units/RulesContext.h"

#include <new>

#include "game/board/BoardSpace.h"
#include "game/units/Pawn.h"
#include "game/units/SkillManager.h"
#include "game/units/SquadPassives.h"
#include "game/units/WeaponTooltip.h"

RulesContext::~RulesContext()
{
    // The pictures go first, while their units are still registered; then every unit, which
    // forgets its kept save fields on the way out.
    ClearTipImages();
    pawnFactory.Reset();
}

RulesContext& GetRulesContext()
{
    // Never destroyed: units and pictures held elsewhere that die at the program's exit still
    // reach the registry and the tables here.
    static RulesContext* const context = new RulesContext();
    return *context;
}

void ResetRulesContext()
{
    // Made anew in the same place, so that a reference taken before stays good.
    RulesContext& context = GetRulesContext();
    context.~RulesContext();
    new (&context) RulesContext();
}

// The modules' ways in.

// --- units
PawnFactory& GetPawnFactory() { return GetRulesContext().pawnFactory; }
Squad& GetCurrentSquad() { return GetRulesContext().squad; }
std::set<std::string>& ScriptPassiveSkills() { return GetRulesContext().passiveSkills; }
TipImageState& GetTipImageState() { return GetRulesContext().tipImages; }
std::unordered_map<const Pawn*, KeptSaveFields>& KeptSaveFieldTable() { return GetRulesContext().keptSaveFields; }
int GetPlannedShotCounter() { return GetRulesContext().plannedShotCounter; }
void SetPlannedShotCounter(int value) { GetRulesContext().plannedShotCounter = value; }
void SetCenterWeaponTooltip(bool centre) { GetRulesContext().centerWeaponTooltip = centre; }
bool IsWeaponTooltipCentered() { return GetRulesContext().centerWeaponTooltip; }

// --- board
ActionContext& CurrentActionContext() { return GetRulesContext().actionContext; }
std::vector<TriggeredVoiceEvent>& TriggeredVoiceEvents() { return GetRulesContext().triggeredVoiceEvents; }
std::vector<VoicePopup>& GetVoicePopupQueue() { return GetRulesContext().voicePopups; }
void SetCurrentTileset(const std::string& name) { GetRulesContext().tilesetName = name; }
const std::string& GetCurrentTileset() { return GetRulesContext().tilesetName; }
MapBudget& GetMapBudget() { return GetRulesContext().mapBudget; }
MapSet& GetMapSet() { return GetRulesContext().maps; }
