#pragma once
// The run's context: what the game keeps for the whole program run and the modules above the
// battle's rules reach without a handle of its own (the profiles, the hangar's windows, the battle
// set-up, ...), held in one record instead of one hidden static per module. The modules keep their
// own free functions (GetProfileTable, GetPilotNews, ...) as the way in, declared in their own
// headers; those that reach the context are defined in RunContext.cpp, so that no module below the
// campaign includes this header and callers never name the context. The rules' and units' own run
// state (the unit registry, the squad, the maps, ...) stands below them all, in
// game/units/RulesContext.h, with their ways in; the context owns that record too.
//
// The ways in read the context bound now (RunContextOwner.h): the game owns the program's and
// binds it for its life; the program makes it before the game (the profiles and the maps are read
// first) and hands it over as it makes the game. A test, a tool or a benchmark binds one of its
// own: a fresh context puts all of the run back at once, which is how the tests start clean.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleSetup.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/UnlockWindow.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/RulesContext.h"
#include "game/view/TipImage.h"

class RunContext {
public:
    RunContext() = default;
    // The tooltip pictures go first, while the units they own are still registered.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The context the ways in read: the one bound now. With none bound the error is logged and a
    // spare context, made then and kept to the program's end, stands in, so that play goes on.
    static RunContext& Bound();
    // Binds `context` (null: none) and answers the one bound before; the rules' record bound
    // goes with it (RunContextBinding does both and puts both back).
    static RunContext* Bind(RunContext* context);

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

    // --- the battle's look (the drawing of the board and the units)
    // The weapons' tooltip pictures and the preview unit table. Their units are the registry's
    // (below): the destructor tears the pictures down first.
    TipImageState tipImages;
    // Set by the unit panel while it draws: its weapon tooltips centre on their y.
    bool centerWeaponTooltip = false;

    // --- the rules' and units' run state. Last, so that it goes first: the units go while
    // everything above them is still there.
    RulesContext rules;
};
