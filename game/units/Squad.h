#pragma once
// The group of three mechs the player takes into a run, described by a source list: the squad's
// name text id followed by three mech unit type ids. A plain value record: it points at units that
// the unit registry owns and never deletes them. A squad a script made can outlive its units, so
// the squad also keeps a PawnRef of each, and PopPawn gives null (nil) for a unit that is gone.
#include <memory>
#include <string>
#include <vector>

#include "game/units/PawnRef.h"

class Pawn;
class Pilot;

class Squad {
public:
    Squad() = default;
    // Creates the listed mechs through the registry and seats the pilots in order.
    Squad(const std::vector<std::string>& source, const std::vector<std::shared_ptr<Pilot>>& pilots);

    void AddPawn(Pawn* pawn);
    // The last unit, removed from the squad; null for an empty squad or a unit that is gone.
    Pawn* PopPawn();
    bool IsEmpty() const { return mechs.empty(); }
    const std::vector<Pawn*>& GetMechs() const { return mechs; }
    const std::string& GetName() const { return name; }
    const std::vector<std::string>& GetSource() const { return source; }

    // The name from the source list in the current language; player-given mech names that the
    // language cannot show are cleared.
    void RefreshNames(int language);
    void ClearUndisplayableNames(int language);

    std::vector<Pawn*> mechs;
    int id = 0;
    std::vector<std::string> source;
    std::string name;
    std::string pilot;

private:
    // One per entry of mechs while only the squad's own operations change the list.
    std::vector<PawnRef> refs;
};

// What the statistics keep of the current squad.
struct SquadSummary {
    int squad = 0;
    std::vector<std::string> mechs;
    std::vector<int> colors;
    std::vector<std::string> weapons;  // two per mech, "" for a missing one
    std::vector<std::shared_ptr<Pilot>> pilots;
};

void MakeSquadSummary(SquadSummary& summary);

// The run's current squad (one record for the whole program).
Squad& GetCurrentSquad();
// Empties the current squad (a new run, tests).
void ResetCurrentSquad();
// A mech of the current squad has a powered weapon whose passive begins with the id.
bool SquadHasPoweredPassive(const std::string& passiveId);
