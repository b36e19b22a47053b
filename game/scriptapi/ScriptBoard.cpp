// The script class "Board": mission, weapon and unit scripts see the board of the battle through
// it. A script value is a plain pointer to the program's board; scripts never create one.
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <algorithm>
#include <climits>

#include "game/board/Board.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/units/Pawn.h"

namespace {
// Gives Lua scripts their calls on the battle board. RegisterScriptBoard pairs script method names
// with either a Board member or one of the small functions here, which take the board first
// because luabind passes the script's object as the first argument. The small functions tell C++
// overloads apart, fix an argument's value or order, or reach through GetSpace to a single space.
// They keep no state of their own, so whatever a script changes lives in the board. Two of them,
// GetDistanceToLiving and IsHazard, combine several board queries into one answer.
bool IsBlocked(Board& b, const Point& p, int pathType) { return b.IsBlocked(p.x, p.y, pathType); }
// Unpacks the point for a board check that takes separate coordinates. It shares the script name
// IsValid with the form below, and the number of arguments picks between them: one Point here, two
// numbers there.
bool IsValidPoint(Board& b, const Point& p) { return b.IsValid(p.x, p.y); }
bool IsValidXY(Board& b, int x, int y) { return b.IsValid(x, y); }
bool IsPawnSpace(Board& b, const Point& p) { return b.IsPawnSpace(p); }
// The flag goes on to the board as given. When a script leaves it out, the form above runs instead
// and the board settles the matter, so no default for it is set here.
bool IsPawnSpaceLiving(Board& b, const Point& p, bool living) { return b.IsPawnSpace(p, living); }
// Scripts give start, range, bounce, while the board wants range, bounce, start. A script's (p, 3,
// true) therefore becomes (3, true, p).
PointList GetSimpleReachable(Board& b, const Point& start, int range, bool bounce)
{
    // Keep range before bounce: int and bool convert to each other silently in C++, so swapping
    // them would still compile and turn a range of 3 into true and a bounce of true into 1.
    return b.GetSimpleReachable(range, bounce, start);
}
// Here the script's order is already the board's own, unlike GetSimpleReachable, and the last
// argument is a path type number instead of a bool.
PointList GetReachable(Board& b, const Point& start, int range, int pathType)
{
    return b.GetReachable(start, range, pathType);
}
int GetDistance(Board& b, const Point& from, const Point& to, int pathType) { return b.GetDistance(from, to, pathType); }
int GetTerrainPoint(Board& b, const Point& p) { return b.GetTerrain(p); }
int GetTerrainXY(Board& b, int x, int y) { return b.GetTerrain(x, y); }
bool IsBuildingPoint(Board& b, const Point& p) { return b.IsBuilding(p); }
bool IsBuildingXY(Board& b, int x, int y) { return b.IsBuilding(x, y); }
int GetPawnTeamPoint(Board& b, const Point& p) { return b.GetPawnTeam(p); }
int GetPawnTeamXY(Board& b, int x, int y) { return b.GetPawnTeam(x, y); }
bool IsPawnTeamPoint(Board& b, const Point& p, int team) { return b.IsPawnTeam(p, team); }
bool IsPawnTeamXY(Board& b, int x, int y, int team) { return b.IsPawnTeam(x, y, team); }
// The unit goes to the script as a plain pointer with no ownership policy, so Lua never deletes
// it. A null pointer arrives in the script as nil, which a script must test for before it calls a
// method on the result.
Pawn* GetPawnPoint(Board& b, const Point& p) { return b.GetPawn(p); }
Pawn* GetPawnLiving(Board& b, const Point& p, bool living) { return b.GetPawn(p, living); }
// Shares the name GetPawn with the point forms. Luabind tells them apart by type: a number is
// taken as a unit id, such as those GetPawns lists, and a Point as a space.
Pawn* GetPawnId(Board& b, int id) { return b.GetPawn(id); }
// First of six forms that scripts all call AddPawn. The first argument is a unit or a type name,
// and the second is a point, a zone name or absent; luabind matches both to find the form. Each
// form hands back the Point that the board returns.
Point AddPawnAt(Board& b, Pawn* pawn, const Point& p) { return b.AddPawn(pawn, p); }
Point AddPawnAnywhere(Board& b, Pawn* pawn) { return b.AddPawn(pawn); }
Point AddPawnZone(Board& b, Pawn* pawn, const std::string& zone) { return b.AddPawn(pawn, zone); }
Point AddTypeAnywhere(Board& b, const std::string& type) { return b.AddPawn(type); }
Point AddTypeAt(Board& b, const std::string& type, const Point& p) { return b.AddPawn(type, p); }
// Both arguments are text, so overload matching cannot notice them swapped. The type comes first
// and the zone second, as in the unit forms, where the thing to add also precedes the place.
Point AddTypeZone(Board& b, const std::string& type, const std::string& zone) { return b.AddPawn(type, zone); }
// The SpawnPawn forms mirror those of AddPawn but differ in their result. Given a unit they return
// nothing to the script; given a type name they return the board's int.
void SpawnUnitAt(Board& b, Pawn* pawn, const Point& p) { b.SpawnPawn(pawn, p); }
void SpawnUnitZone(Board& b, Pawn* pawn, const std::string& zone) { b.SpawnPawn(pawn, zone); }
void SpawnUnit(Board& b, Pawn* pawn) { b.SpawnPawn(pawn); }
// The number comes straight from the board. A script that needs it has to spawn by type name,
// since the forms taking a unit give none.
int SpawnTypeAt(Board& b, const std::string& type, const Point& p) { return b.SpawnPawn(type, p); }
int SpawnTypeZone(Board& b, const std::string& type, const std::string& zone) { return b.SpawnPawn(type, zone); }
int SpawnType(Board& b, const std::string& type) { return b.SpawnPawn(type); }
// Text counts by type name and a number counts by team, both under the name GetPawnCount. A team
// number written as a string would therefore be looked up as a type name.
int GetPawnCountType(Board& b, const std::string& type) { return b.GetPawnCount(type); }
int GetPawnCountTeam(Board& b, int team) { return b.GetPawnCount(team); }
void RemovePawnPoint(Board& b, const Point& p) { b.RemovePawn(p); }
void RemovePawnUnit(Board& b, Pawn* pawn) { b.RemovePawn(pawn); }
// AddEffect accepts a whole SkillEffect or a single SpaceDamage. The record's class alone picks
// the form, so a script need not wrap one damage entry in an effect.
void AddEffectSkill(Board& b, const SkillEffect& e) { b.AddEffect(e); }
void AddEffectDamage(Board& b, const SpaceDamage& d) { b.AddEffect(d); }
void DamageSpaceRecord(Board& b, const SpaceDamage& d) { b.DamageSpace(d); }
// A short form for plain damage: the script gives a space and an amount and need not build a
// SpaceDamage record first.
void DamageSpaceAmount(Board& b, const Point& p, int amount) { b.DamageSpace(p, amount); }
void MarkSpaceDamage(Board& b, const SpaceDamage& d) { b.MarkSpaceDamage(d); }
// Colors the space itself, reached through GetSpace, whereas MarkSpaceSimpleColor below goes
// through a call of the board. The two are separate paths, so a change to one does not carry over
// to the other.
void MarkSpaceColor(Board& b, const Point& p, const GL_Color& c) { b.GetSpace(p).MarkSpaceColor(c); }
// The board's own shake (its weapon-target side): it trembles and reports, and the battle's
// listener rumbles the pad. The engine shaker's StartShake would rumble past the listener, so a
// preview's script would shake the player's pad.
void StartShake(Board& b, float strength) { b.Shake(strength, -1.0f); }
// The list holds unit ids, not units. A script turns an id into a unit with GetPawn(id), or hands
// it directly to IsPawnAlive or GetPawnSpace, as GetDistanceToLiving does.
IntList GetPawns(Board& b, int team) { return b.GetPawns(team); }
// Steps (across and down, whatever stands between) from a space to the nearest living unit of a
// team, the largest int when there is none. The enemy planner asks it for every space an enemy could
// reach; walking the team's units from a script cost a new script object for the list and for each
// unit's space.
int GetDistanceToLiving(Board& b, const Point& p, int team)
{
    // Starting at the largest int makes the first living unit always win the comparison, or tie
    // with it, and leaves a recognizable answer when the team has no living unit.
    int best = INT_MAX;
    // Each id is checked for life before its distance counts. From (2,3), a dead unit at (2,4) is
    // passed over although it is 1 step away, and a living one at (4,4) gives 2 + 1 = 3. A living
    // unit on the space itself gives 0.
    for (int id : b.GetPawns(team))
        if (b.IsPawnAlive(id))
            best = std::min(best, p.Manhattan(b.GetPawnSpace(id)));
    // Scripts can compare this with their global INT_MAX, which holds the same value. C++ code
    // must test for it before adding anything, because the sum would overflow an int.
    return best;
}
// The direction comes before the path type. Both are plain ints, so neither the compiler nor
// luabind would notice them exchanged.
bool IsWall(Board& b, const Point& p, int dir, int pathType) { return b.IsWall(p.x, p.y, dir, pathType); }
void AddAlert(Board& b, const Point& p, const std::string& text) { b.AddAlert(p, text); }
// Unlike IsHazard, which looks only at a space, this question depends on both the damage record
// and the unit it would strike.
bool IsDeadly(Board& b, const SpaceDamage& d, Pawn* pawn) { return b.IsDeadly(d, pawn); }
// Writes the space's flag directly, so the same call also switches flashing off when a script
// passes false.
void MarkFlashing(Board& b, const Point& p, bool on) { b.GetSpace(p).bFlashing = on; }
void MarkSpaceImage(Board& b, const Point& p, const std::string& image, const GL_Color& c)
{
    b.MarkSpaceImage(p, image, c);
}
void MarkSpaceSimpleColor(Board& b, const Point& p, const GL_Color& c) { b.MarkSpaceSimpleColor(p, c); }
// The two-argument form, equal to calling the one below with false. The false is written out here,
// so a script that omits the flag always gets the plain description.
void MarkSpaceDesc(Board& b, const Point& p, const std::string& desc) { b.GetSpace(p).MarkSpaceDesc(desc, false); }
void MarkSpaceDescWarning(Board& b, const Point& p, const std::string& desc, bool warning)
{
    b.GetSpace(p).MarkSpaceDesc(desc, warning);
}
// Whether a unit standing on the space would stand in harm's way: fire, acid, a space marked
// dangerous or by the environment, or one where something is about to emerge. The enemy planner
// weighs every space an enemy could reach by it: one call in place of five.
bool IsHazard(Board& b, const Point& p)
{
    // One true answer is enough, and the remaining queries are then skipped. The unit's own nature
    // plays no part, since only the space is passed in. Dangerous items are not asked about here;
    // scripts have the separate IsDangerousItem for those. A new kind of hazard has to be added to
    // this line before callers of IsHazard will notice it.
    return b.IsFire(p) || b.IsAcid(p) || b.IsDangerous(p) || b.IsEnvironmentDanger(p) || b.IsSpawning(p);
}
void SetPopulated(Board& b, bool populated, const Point& p) { b.SetPopulated(populated, p); }
void SpawnQueued(Board& b) { b.SpawnQueued(); }
void Crack(Board& b, int kind) { b.Crack(kind); }
}  // namespace

// Must run on a Lua state before any script there uses the board. No constructor is registered, so
// a script calling Board() gets an error and can work only with a board handed to it. The quoted
// names are what scripts call: changing one still compiles and fails only when a script runs.
void RegisterScriptBoard(lua_State* L)
{
    using namespace luabind;
    // A module without a name puts the class among the globals. Repeating a name adds an overload,
    // so GetPawn(p), GetPawn(p, true) and GetPawn(3) reach three different functions. Where a
    // Board member is bound directly, its C++ signature is the script's signature, and a default
    // argument in C++ does not help the script, which must pass every argument.
    module(L)[class_<Board>("Board")
                  .def("IsBlocked", &IsBlocked)
                  .def("GetDeployLocScore", &Board::GetDeployLocScore)
                  .def("GetInfectedCount", &Board::GetInfectedCount)
                  .def("IsBusy", &Board::IsBusy)
                  .def("IsCracked", &Board::IsCracked)
                  .def("IsCrackable", &Board::IsCrackable)
                  .def("SetCracked", &Board::SetCracked)
                  .def("GetItem", &Board::GetItem)
                  .def("IsDeadly", &IsDeadly)
                  .def("GetBusyState", &Board::GetBusyState)
                  .def("GetSize", &Board::GetSize)
                  .def("IsValid", &IsValidPoint)
                  .def("IsValid", &IsValidXY)
                  .def("IsPawnSpace", &IsPawnSpace)
                  .def("IsPawnSpace", &IsPawnSpaceLiving)
                  .def("IsPod", &Board::IsPod)
                  .def("IsItem", &Board::IsItem)
                  .def("IsEnvironmentDanger", &Board::IsEnvironmentDanger)
                  .def("IsDangerousItem", &Board::IsDangerousItem)
                  .def("IsDangerous", &Board::IsDangerous)
                  .def("SetDangerous", &Board::SetDangerous)
                  .def("SetItem", &Board::SetItem)
                  .def("GetSimpleReachable", &GetSimpleReachable)
                  .def("GetSimplePath", &Board::GetSimplePath)
                  .def("GetReachable", &GetReachable)
                  .def("GetDistance", &GetDistance)
                  .def("Bounce", &Board::Bounce)
                  .def("RemoveShield", &Board::RemoveShield)
                  .def("GetPath", &Board::GetPath)
                  .def("StartMechTravel", &Board::StartMechTravel)
                  .def("AddTeleport", &Board::AddTeleport)
                  .def("Ping", &Board::Ping)
                  .def("AddBurst", &Board::AddBurst)
                  .def("SetLava", &Board::SetLava)
                  .def("IsTerrain", &Board::IsTerrain)
                  .def("GetTerrain", &GetTerrainPoint)
                  .def("GetTerrain", &GetTerrainXY)
                  .def("IsPowered", &Board::IsPowered)
                  .def("IsBuilding", &IsBuildingPoint)
                  .def("IsBuilding", &IsBuildingXY)
                  .def("GetPawnTeam", &GetPawnTeamPoint)
                  .def("GetPawnTeam", &GetPawnTeamXY)
                  .def("IsPawnTeam", &IsPawnTeamPoint)
                  .def("IsPawnTeam", &IsPawnTeamXY)
                  .def("GetPawn", &GetPawnPoint)
                  .def("GetPawn", &GetPawnLiving)
                  .def("GetPawn", &GetPawnId)
                  .def("AddPawn", &AddPawnAt)
                  .def("AddPawn", &AddPawnAnywhere)
                  .def("AddPawn", &AddPawnZone)
                  .def("AddPawn", &AddTypeAnywhere)
                  .def("AddPawn", &AddTypeAt)
                  .def("AddPawn", &AddTypeZone)
                  .def("SpawnPawn", &SpawnUnitAt)
                  .def("SpawnPawn", &SpawnUnitZone)
                  .def("SpawnPawn", &SpawnUnit)
                  .def("SpawnPawn", &SpawnTypeAt)
                  .def("SpawnPawn", &SpawnTypeZone)
                  .def("SpawnPawn", &SpawnType)
                  .def("SpawnQueued", &SpawnQueued)
                  .def("IsPawnAlive", &Board::IsPawnAlive)
                  .def("GetPawnSpace", &Board::GetPawnSpace)
                  .def("MarkFlashing", &MarkFlashing)
                  .def("MarkSpaceDamage", &MarkSpaceDamage)
                  .def("MarkSpaceImage", &MarkSpaceImage)
                  .def("MarkSpaceColor", &MarkSpaceColor)
                  .def("MarkSpaceSimpleColor", &MarkSpaceSimpleColor)
                  .def("MarkSpaceDesc", &MarkSpaceDesc)
                  .def("MarkSpaceDesc", &MarkSpaceDescWarning)
                  .def("GetPawnCount", &GetPawnCountType)
                  .def("GetPawnCount", &GetPawnCountTeam)
                  .def("SetPopulated", &SetPopulated)
                  .def("GetRandomBuilding", &Board::GetRandomBuilding)
                  .def("GetBuildingCount", &Board::GetBuildingCount)
                  .def("SetSmoke", &Board::SetSmoke)
                  .def("SetTerrain", &Board::SetTerrain)
                  .def("GetZone", &Board::GetZone)
                  .def("IsTargeted", &Board::IsTargeted)
                  .def("GetTurn", &Board::GetTurn)
                  .def("GetEnemyCount", &Board::GetEnemyCount)
                  .def("AddUniqueBuilding", &Board::AddUniqueBuilding)
                  .def("IsUniqueBuilding", &Board::IsUniqueBuilding)
                  .def("IsDamaged", &Board::IsDamaged)
                  .def("RemovePawn", &RemovePawnPoint)
                  .def("RemovePawn", &RemovePawnUnit)
                  .def("RandomizeTerrain", &Board::RandomizeTerrain)
                  .def("LockBomb", &Board::LockBomb)
                  .def("GetAnotherPlayerPawn", &Board::GetAnotherPlayerPawn)
                  .def("GetMechDamage", &Board::GetMechDamage)
                  .def("AddEffect", &AddEffectSkill)
                  .def("AddEffect", &AddEffectDamage)
                  .def("DamageSpace", &DamageSpaceRecord)
                  .def("DamageSpace", &DamageSpaceAmount)
                  .def("SetCustomTile", &Board::SetCustomTile)
                  .def("SetTerrainIcon", &Board::SetTerrainIcon)
                  .def("GetCustomTile", &Board::GetCustomTile)
                  .def("AddAnimation", &Board::AddAnimation)
                  .def("AddAlert", &AddAlert)
                  .def("IsFire", &Board::IsFire)
                  .def("IsSmoke", &Board::IsSmoke)
                  .def("IsVines", &Board::IsVines)
                  .def("IsSafe", &Board::IsSafe)
                  .def("StartShake", &StartShake)
                  .def("StartPopEvent", &Board::StartPopEvent)
                  .def("GetDistanceToPawn", &Board::GetDistanceToPawn)
                  .def("GetDistanceToBuilding", &Board::GetDistanceToBuilding)
                  .def("GetDistanceToLiving", &GetDistanceToLiving)
                  .def("BlockSpawn", &Board::BlockSpawn)
                  .def("ClearBlockSpawns", &Board::ClearBlockSpawns)
                  .def("ClearSpace", &Board::ClearSpace)
                  .def("IsSpawning", &Board::IsSpawning)
                  .def("IsHazard", &IsHazard)
                  .def("IsFrozen", &Board::IsFrozen)
                  .def("SetFrozen", &Board::SetFrozen)
                  .def("SetAcid", &Board::SetAcid)
                  .def("AddShield", &Board::AddShield)
                  .def("GetBuildings", &Board::GetBuildings)
                  .def("GetPawns", &GetPawns)
                  .def("IsAcid", &Board::IsAcid)
                  .def("IsEdge", &Board::IsEdge)
                  .def("SetWall", &Board::SetWall)
                  .def("IsWall", &IsWall)
                  .def("SetWeather", &Board::SetWeather)
                  .def("StopWeather", &Board::StopWeather)
                  .def("Fade", &Board::Fade)
                  .def("Slide", &Board::Slide)
                  .def("Crack", &Crack)
                  .def("GetHealth", &Board::GetHealth)
                  .def("SetHealth", &Board::SetHealth)];
}
