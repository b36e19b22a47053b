#include "game/campaign/RunContext.h"

#include <new>

#include "game/hangar/InventoryItem.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/units/RulesContext.h"

RunContext& GetRunContext()
{
    // Never destroyed: what is held elsewhere and dies at the program's exit may still reach it.
    static RunContext* const context = new RunContext();
    return *context;
}

void ResetRunContext()
{
    // The units first: they go while everything above them is still there, as they always have.
    ResetRulesContext();
    // Made anew in the same place, so that a reference taken before stays good.
    RunContext& context = GetRunContext();
    context.~RunContext();
    new (&context) RunContext();
}

// The ways in of the modules above the rules (the rules' own stand with their record in
// game/units/RulesContext.cpp).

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
