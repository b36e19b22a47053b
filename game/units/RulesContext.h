#pragma once
// The run's state of the battle's rules and units (board/ and units/): the unit registry, the
// current squad, the maps, the action of the moment, the current corporation, ... held in one record instead of one hidden static per module. The modules keep
// their own free functions (GetPawnFactory, GetCurrentSquad, GetMapSet, ...) as the way in,
// declared in their own headers and defined in RulesContext.cpp, beside the record they reach:
// the rules never call up into the campaign for their own state. The state of the folders above
// stands in the campaign's run context (game/campaign/RunContext.h), which owns this one; so does
// the battle's look (the weapons' tooltip pictures and the tooltips' placing), which the rules
// never read.
//
// The ways in read the record bound now: the game binds the one of its run context for its life,
// and a test, a tool or a benchmark binds one of its own, so two records may stand side by side
// and the binding chooses which one the modules see.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/board/GameEvents.h"
#include "game/board/MapBudget.h"
#include "game/board/MapSet.h"
#include "game/board/VoiceEvents.h"
#include "game/units/Corporation.h"
#include "game/units/PawnFactory.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/Squad.h"

class Pawn;

class RulesContext {
public:
    RulesContext() = default;
    // Tears the units down while the tables they leave are still there (the run context has torn
    // its tooltip pictures, which own units of the registry, down before).
    ~RulesContext();
    RulesContext(const RulesContext&) = delete;
    RulesContext& operator=(const RulesContext&) = delete;

    // The record the ways in read: the one bound now. With none bound the error is logged and a
    // spare record, made then and kept to the program's end, stands in, so that play goes on.
    static RulesContext& Bound();
    // Binds `context` (null: none) and answers the one bound before; for the scope objects
    // (RulesContextBinding, the run context's binding).
    static RulesContext* Bind(RulesContext* context);

    // --- units (game/units)
    // Save fields a unit read but does not use, written back unchanged; a unit forgets its own
    // when it is destroyed, so this outlives the registry below.
    std::unordered_map<const Pawn*, KeptSaveFields> keptSaveFields;
    // Every unit of the run.
    PawnFactory pawnFactory;
    Squad squad;
    // The passives switched on by scripts, beside the squad's powered ones.
    std::set<std::string> passiveSkills;
    // The passive of the weapon a tooltip picture is stepping ("" none): the squad counts it as one
    // of its own while the picture's rules run.
    std::string previewedPassive;
    // The number the next planned enemy shot shows (1 to 10).
    int plannedShotCounter = 1;
    // The current island's corporation.
    Corporation corporation;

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
};

// Binds a record for its own life and then puts back the one bound before (bindings nest).
class RulesContextBinding {
public:
    explicit RulesContextBinding(RulesContext& context) : previous(RulesContext::Bind(&context)) {}
    ~RulesContextBinding() { RulesContext::Bind(previous); }
    RulesContextBinding(const RulesContextBinding&) = delete;
    RulesContextBinding& operator=(const RulesContextBinding&) = delete;

private:
    RulesContext* previous;
};
