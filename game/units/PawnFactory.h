#pragma once
// The one registry that creates, owns and destroys every unit. Units stay registered across
// battles; other objects hold plain pointers that stay valid until the registry deletes the unit,
// and what outlives a call (the scripts' handles) holds a PawnRef, which reads null afterwards.
// Scripts reach it as the global PAWN_FACTORY.
#include <memory>
#include <string>
#include <vector>

#include "game/board/BoardTypes.h"

class ActiveLua;
class Pawn;

class PawnFactory {
public:
    PawnFactory() = default;
    ~PawnFactory();
    PawnFactory(const PawnFactory&) = delete;
    PawnFactory& operator=(const PawnFactory&) = delete;

    // The script environment the units are made in, handed over once when the game is set up
    // (the registry is the program's one, made before anything that could hand it over at
    // construction). Until then no unit is made: the attempt is logged and answers null.
    void SetLua(ActiveLua& env) { lua = &env; }

    // A unit of the type with its move action and the type's weapons, powered. Team 2 means the
    // type's default team.
    Pawn* CreatePawn(const std::string& type, int team);
    Pawn* CreatePawn(const std::string& type) { return CreatePawn(type, TEAM_NONE); }
    // A registered unit with only its move action (the loaders read the rest from a save).
    Pawn* NewPawn(int team, const std::string& type);
    // Destroys a registered unit; a pointer that is not registered changes nothing.
    void DeletePawn(Pawn* pawn);
    // Destroys every unit that is not kept; the registry then holds exactly the kept registered
    // ones, in the order of the list (a pointer the registry does not own is not taken over).
    void DeleteAllPawns(const std::vector<Pawn*>& keep);
    bool IsRegistered(const Pawn* pawn) const;
    // The factory's scripts define a unit type of that name (false before it has an environment).
    bool IsUnitType(const std::string& type) const;
    // The registered unit of that id, or null.
    Pawn* GetPawn(int id) const;
    // Destroys every unit (tests start clean).
    void Reset() { DeleteAllPawns({}); }
    // The registered units, in order of registration.
    std::vector<Pawn*> GetPawns() const;

private:
    std::vector<std::unique_ptr<Pawn>> pawns;
    // Not owned: the game's environment.
    ActiveLua* lua = nullptr;
};

// The program's registry.
PawnFactory& GetPawnFactory();
