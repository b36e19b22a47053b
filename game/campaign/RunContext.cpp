#include "game/campaign/RunContext.h"

#include "game/campaign/RunContextOwner.h"
#include "game/hangar/InventoryItem.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/units/Pawn.h"
#include "game/view/WeaponTooltip.h"
#include "platform/os/Log.h"

namespace {
RunContext* g_boundRunContext = nullptr;

RunContext& SpareRunContext()
{
    // Never destroyed: what is held elsewhere and dies at the program's exit, after the game and
    // its context, may still reach it.
    static RunContext* const spare = [] {
        Log("Error: the run's state is reached with no run context bound; a spare one stands in\n");
        return new RunContext();
    }();
    return *spare;
}
}  // namespace

RunContext::~RunContext()
{
    // The old pictures die after the state is fresh (as ClearTipImages does), deleting their
    // units from the registry, which goes after them.
    TipImageState old;
    std::swap(old, tipImages);
}

RunContext& RunContext::Bound() { return g_boundRunContext ? *g_boundRunContext : SpareRunContext(); }

RunContext* RunContext::Bind(RunContext* context)
{
    RunContext* previous = g_boundRunContext;
    g_boundRunContext = context;
    return previous;
}

RunContextBinding::RunContextBinding(RunContext& context)
    : previous(RunContext::Bind(&context)), previousRules(RulesContext::Bind(&context.rules))
{
}

RunContextBinding::~RunContextBinding()
{
    RulesContext::Bind(previousRules);
    RunContext::Bind(previous);
}

RunContextOwner::RunContextOwner() : RunContextOwner(std::make_unique<RunContext>()) {}

RunContextOwner::RunContextOwner(std::unique_ptr<RunContext> owned) : context(std::move(owned))
{
    if (context)
        binding = std::make_unique<RunContextBinding>(*context);
}

RunContextOwner::~RunContextOwner()
{
    // Freed while still bound (the binding goes after it).
    context.reset();
    binding.reset();
}

std::unique_ptr<RunContext> RunContextOwner::Release()
{
    binding.reset();
    return std::move(context);
}

// The ways in of the modules above the rules (the rules' own stand with their record in
// game/units/RulesContext.cpp).

// --- profiles
ProfileTable& GetProfileTable() { return RunContext::Bound().profiles; }

// --- the battle's look
TipImageState& GetTipImageState() { return RunContext::Bound().tipImages; }
void SetCenterWeaponTooltip(bool centre) { RunContext::Bound().centerWeaponTooltip = centre; }
bool IsWeaponTooltipCentered() { return RunContext::Bound().centerWeaponTooltip; }

// --- HUD
bool IsTutorialMuted() { return RunContext::Bound().tutorialMute; }
void SetTutorialMute(bool mute) { RunContext::Bound().tutorialMute = mute; }
bool IsGridDown() { return RunContext::Bound().gridDown; }
void SetGridDown(bool down) { RunContext::Bound().gridDown = down; }

// --- hangar
PilotNews& GetPilotNews(ActiveLua& lua)
{
    std::unique_ptr<PilotNews>& news = RunContext::Bound().pilotNews;
    if (!news)
        news = std::make_unique<PilotNews>(lua);
    return *news;
}

UnlockWindow& GetUnlockWindow()
{
    std::unique_ptr<UnlockWindow>& window = RunContext::Bound().unlockWindow;
    if (!window)
        window = std::make_unique<UnlockWindow>();
    return *window;
}
std::set<std::string>& MissingUpgradeLocations() { return RunContext::Bound().missingUpgradeLocations; }

// --- battle
BattleSetupState& GetBattleSetupState() { return RunContext::Bound().battleSetup; }

// --- menus
std::vector<bool>& SpaceTileMirrors() { return RunContext::Bound().spaceTileMirrors; }
