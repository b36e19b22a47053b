#pragma once
// The run's context: what the game keeps for the whole program run and every module reaches
// without a handle of its own (the unit registry, the current squad, the tooltip pictures, ...),
// held in one record instead of one hidden static per module. The modules keep their own free
// functions (GetPawnFactory, GetCurrentSquad, ...) as the way in, declared in their own headers;
// those that reach the context are defined in RunContext.cpp, so that no module below the
// campaign includes this header and callers never name the context.
//
// It is made on first use and lives to the program's end: the profiles are read before the game
// object exists, and tools, benchmarks and tests run the modules without one. A fresh context
// puts all of it back at once (ResetRunContext), which is how the tests start clean.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/battle/BattleSetup.h"
#include "game/board/GameEvents.h"
#include "game/board/MapBudget.h"
#include "game/board/MapSet.h"
#include "game/board/VoiceEvents.h"
#include "game/campaign/Corporation.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/UnlockWindow.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/PawnFactory.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/Squad.h"
#include "game/units/TipImage.h"

class Pawn;

class RunContext {
public:
    RunContext() = default;
    // Tears the units down in the order they need: the tooltip pictures before the registry that
    // owns their units, the units while the tables they leave are still there.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // --- units (game/units)
    // Save fields a unit read but does not use, written back unchanged; a unit forgets its own
    // when it is destroyed, so this outlives the registry below.
    std::unordered_map<const Pawn*, KeptSaveFields> keptSaveFields;
    // Every unit of the run.
    PawnFactory pawnFactory;
    Squad squad;
    // The passives switched on by scripts, beside the squad's powered ones.
    std::set<std::string> passiveSkills;
    TipImageState tipImages;
    // The number the next planned enemy shot shows (1 to 10).
    int plannedShotCounter = 1;

    // --- board (game/board)
    // The action the game events of the moment belong to.
    ActionContext actionContext;
    // The voice events raised, and the lines waiting for the radio windows.
    std::vector<TriggeredVoiceEvent> triggeredVoiceEvents;
    std::vector<VoicePopup> voicePopups;
    // The tile set the spaces are drawn from; empty until an island's tiles are chosen.
    std::string tilesetName;
    // What reading map files may cost.
    MapBudget mapBudget;
    // The maps every board reads, loaded once as the application starts (before any game object)
    // and kept to the program's end.
    MapSet maps;

    // --- profiles (game/profile)
    // Every profile found in the user folder and the current one.
    ProfileTable profiles;

    // --- campaign (game/campaign)
    // The current island's corporation.
    Corporation corporation;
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
    // Set by the unit panel while it draws: its weapon tooltips centre on their y.
    bool centerWeaponTooltip = false;
};

// The program's one context.
RunContext& GetRunContext();
// Replaces the context with a fresh one: all run state as at the program's start.
void ResetRunContext();
