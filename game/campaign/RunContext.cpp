#include "game/campaign/RunContext.h"

#include <new>

#include "game/board/BoardSpace.h"
#include "game/hangar/InventoryItem.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/units/Pawn.h"
#include "game/units/SkillManager.h"
#include "game/units/SquadPassives.h"
#include "game/units/WeaponTooltip.h"

RunContext::~RunContext()
{
    // The pictures go first, while their units are still registered; then every unit, which
    // forgets its kept save fields on the way out.
    ClearTipImages();
    pawnFactory.Reset();
}

RunContext& GetRunContext()
{
    // Never destroyed: units and pictures held elsewhere that die at the program's exit still
    // reach the registry and the tables here.
    static RunContext* const context = new RunContext();
    return *context;
}

void ResetRunContext()
{
    // Made anew in the same place, so that a reference taken before stays good.
    RunContext& context = GetRunContext();
    context.~RunContext();
    new (&context) RunContext();
}

// The modules' ways in. They are defined here, at the top of the game's folders, because the
// context holds state of modules from every folder: a module below the campaign that defined its
// own would have to include this header, which its layer may not.

// --- units
PawnFactory& GetPawnFactory() { return GetRunContext().pawnFactory; }
Squad& GetCurrentSquad() { return GetRunContext().squad; }
std::set<std::string>& ScriptPassiveSkills() { return GetRunContext().passiveSkills; }
TipImageState& GetTipImageState() { return GetRunContext().tipImages; }
std::unordered_map<const Pawn*, KeptSaveFields>& KeptSaveFieldTable() { return GetRunContext().keptSaveFields; }
int GetPlannedShotCounter() { return GetRunContext().plannedShotCounter; }
void SetPlannedShotCounter(int value) { GetRunContext().plannedShotCounter = value; }
void SetCenterWeaponTooltip(bool centre) { GetRunContext().centerWeaponTooltip = centre; }
bool IsWeaponTooltipCentered() { return GetRunContext().centerWeaponTooltip; }

// --- board
ActionContext& CurrentActionContext() { return GetRunContext().actionContext; }
std::vector<TriggeredVoiceEvent>& TriggeredVoiceEvents() { return GetRunContext().triggeredVoiceEvents; }
std::vector<VoicePopup>& GetVoicePopupQueue() { return GetRunContext().voicePopups; }
void SetCurrentTileset(const std::string& name) { GetRunContext().tilesetName = name; }
const std::string& GetCurrentTileset() { return GetRunContext().tilesetName; }
MapBudget& GetMapBudget() { return GetRunContext().mapBudget; }
MapSet& GetMapSet() { return GetRunContext().maps; }

// --- profiles
ProfileTable& GetProfileTable() { return GetRunContext().profiles; }

// --- HUD
bool IsTutorialMuted() { return GetRunContext().tutorialMute; }
void SetTutorialMute(bool mute) { GetRunContext().tutorialMute = mute; }
bool IsGridDown() { return GetRunContext().gridDown; }
void SetGridDown(bool down) { GetRunContext().gridDown = down; }

// --- hangar
PilotNews& GetPilotNews(ActiveLua& lua)
{
    std::unique_ptr<PilotNews>& news = GetRunContext().pilotNews;
    if (!news)
        news = std::make_unique<PilotNews>(lua);
    return *news;
}

UnlockWindow& GetUnlockWindow()
{
    std::unique_ptr<UnlockWindow>& window = GetRunContext().unlockWindow;
    if (!window)
        window = std::make_unique<UnlockWindow>();
    return *window;
}
std::set<std::string>& MissingUpgradeLocations() { return GetRunContext().missingUpgradeLocations; }

// --- battle
BattleSetupState& GetBattleSetupState() { return GetRunContext().battleSetup; }

// --- menus
std::vector<bool>& SpaceTileMirrors() { return GetRunContext().spaceTileMirrors; }
