#pragma once
// The run's context: what the game keeps for the whole program run and the modules above the
// battle's rules reach without a handle of its own (the profiles, the hangar's windows, the battle
// set-up, ...), held in one record instead of one hidden static per module. The modules keep their
// own free functions (GetProfileTable, GetPilotNews, ...) as the way in, declared in their own
// headers; those that reach the context are defined in RunContext.cpp, so that no module below the
// campaign includes this header and callers never name the context. The rules' and units' own run
// state (the unit registry, the squad, the maps, ...) stands below them all, in
// game/units/RulesContext.h, with their ways in.
//
// It is made on first use and lives to the program's end: the profiles are read before the game
// object exists, and tools, benchmarks and tests run the modules without one. A fresh context
// puts all of it back at once, the rules' state included (ResetRunContext), which is how the tests
// start clean.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleSetup.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/UnlockWindow.h"
#include "game/profile/ProfileTableState.h"

class RunContext {
public:
    RunContext() = default;
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // --- profiles (game/profile)
    // Every profile found in the user folder and the current one.
    ProfileTable profiles;

    // --- campaign (game/campaign)
    // A question waiting for the game's confirmation box ("" none).
    std::string requestedConfirm;

    // --- battle (game/battle)
    BattleSetupState battleSetup;

    // --- hangar (game/hangar): the windows a run fills between battles. Made when first asked
    // for: their layout boxes read the scripts' layout, which the context (made as the scripts'
    // binding starts) comes before.
    std::unique_ptr<PilotNews> pilotNews;
    std::unique_ptr<UnlockWindow> unlockWindow;

    // The upgrade screen's layout names found missing, each logged once.
    std::set<std::string> missingUpgradeLocations;

    // --- menus (game/menus)
    // Which tiles of the space and water backgrounds are drawn mirrored, chosen once per tile.
    std::vector<bool> spaceTileMirrors;

    // --- HUD (game/hud)
    // The tutorial-mute flag (the map editor's board updates) and the grid-down flag (the
    // campaign's grid power is 0): either stops every tutorial.
    bool tutorialMute = false;
    bool gridDown = false;
};

// The program's one context.
RunContext& GetRunContext();
// Replaces the context with a fresh one: all run state as at the program's start (the rules' run
// state first, so the units go before anything above them).
void ResetRunContext();
