#pragma once
// STAND-IN: the unit registry. It creates and owns every unit of a run; the type table is read by
// the stand-in Pawn. Saving, the move action and weapon lists are missing.
#include <memory>
#include <string>
#include <vector>

class Pawn;

class PawnFactory {
public:
    PawnFactory();
    ~PawnFactory();

    // Team 2 takes the type's default team.
    Pawn* CreatePawn(const std::string& type, int team = 2);
    Pawn* GetPawn(int id) const;
    // Destroys every unit (tests start clean).
    void Reset();

private:
    std::vector<std::unique_ptr<Pawn>> pawns;
    int nextId = 0;
};

PawnFactory& GetPawnFactory();
