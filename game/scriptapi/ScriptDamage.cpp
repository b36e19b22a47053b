// The script faces of the effect records: SpaceDamage and SkillEffect. Both are values; what a
// script passes to a builder is copied, and what it reads from a list (GetDamage) is the entry
// itself, so that weapons may adjust an entry in place.
#include <luabind/luabind.hpp>

#include "game/board/Board.h"
#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/units/Pawn.h"

namespace {

int EffectCount(const SkillEffect& se) { return se.GetDamageCount(); }
SpaceDamage& EffectDamage(SkillEffect& se, int i) { return se.GetDamage(i); }
SpaceDamage& QueuedDamage(SkillEffect& se, int i) { return se.GetQueuedDamage(i); }

// The shorter script forms with their default delays.
void AddProjectileDelay(SkillEffect& se, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddProjectile(d, image, delay);
}
void AddProjectileDefault(SkillEffect& se, const SpaceDamage& d, const std::string& image)
{
    se.AddProjectile(d, image, PROJ_DELAY);
}
void AddProjectileFrom(SkillEffect& se, const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddProjectile(origin, d, image, delay);
}
void AddQueuedProjectileDelay(SkillEffect& se, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddQueuedProjectile(d, image, delay);
}
void AddQueuedProjectileDefault(SkillEffect& se, const SpaceDamage& d, const std::string& image)
{
    se.AddQueuedProjectile(d, image, PROJ_DELAY);
}
void AddQueuedArtilleryDelay(SkillEffect& se, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddQueuedArtillery(d, image, delay);
}
void AddQueuedArtilleryDefault(SkillEffect& se, const SpaceDamage& d, const std::string& image)
{
    se.AddQueuedArtillery(d, image, PROJ_DELAY);
}
void AddArtilleryFrom(SkillEffect& se, const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddArtillery(origin, d, image, delay);
}
void AddArtilleryDelay(SkillEffect& se, const SpaceDamage& d, const std::string& image, float delay)
{
    se.AddArtillery(d, image, delay);
}
void AddArtilleryDefault(SkillEffect& se, const SpaceDamage& d, const std::string& image)
{
    se.AddArtillery(d, image, PROJ_DELAY);
}
void AddMeleeDelay(SkillEffect& se, const Point& origin, const SpaceDamage& d, float delay)
{
    se.AddMelee(origin, d, delay);
}
void AddMeleeDefault(SkillEffect& se, const Point& origin, const SpaceDamage& d) { se.AddMelee(origin, d, FULL_DELAY); }
void AddQueuedMeleeDelay(SkillEffect& se, const Point& origin, const SpaceDamage& d, float delay)
{
    se.AddQueuedMelee(origin, d, delay);
}
void AddQueuedMeleeDefault(SkillEffect& se, const Point& origin, const SpaceDamage& d)
{
    se.AddQueuedMelee(origin, d, FULL_DELAY);
}

// Whether the unit standing on `loc` counts as one of `team`: the player's side and any enemy kind
// are judged by the unit's own team, every other side as the board's IsPawnTeam judges it.
bool DamagedUnitIsTeam(const Board& board, const Pawn& unit, const Point& loc, int team)
{
    if (team == TEAM_ENEMY)
        return unit.GetTeam() >= TEAM_ENEMY;
    if (team == TEAM_PLAYER)
        return unit.GetTeam() == TEAM_PLAYER;
    return board.IsPawnTeam(loc, team);
}

// What a shot's damage is worth on the board to a unit of `team`: every entry of the effect and
// of its queued part that does damage counts once, by what stands on its space. A living unit of
// the player's side earns `playerHit`, one of `team` earns `teamHit` (both, should it be both); a
// wreck earns nothing; an empty building space earns `buildingHit`. Weapon scripts score every
// target of every space an enemy could reach: walking the entries here spares the script a new
// script object for each list, entry, space and unit it would read. No board: 0.
// The weights are script numbers: a modder's fractional weight counts as the script's own sum did.
double EffectDamageScore(const SkillEffect& se, const Board* board, int team, double playerHit, double teamHit,
                         double buildingHit)
{
    if (!board)
        return 0;
    double score = 0;
    for (const DamageList* list : {&se.effect, &se.q_effect}) {
        for (const SpaceDamage& d : *list) {
            if (d.iDamage <= 0)
                continue;
            if (const Pawn* unit = board->GetPawn(d.loc)) {
                if (unit->IsDead())
                    continue;
                if (DamagedUnitIsTeam(*board, *unit, d.loc, TEAM_PLAYER))
                    score += playerHit;
                if (DamagedUnitIsTeam(*board, *unit, d.loc, team))
                    score += teamHit;
            } else if (board->IsBuilding(d.loc)) {
                score += buildingHit;
            }
        }
    }
    return score;
}

void AddAnimationPlain(SkillEffect& se, const Point& p, const std::string& anim) { se.AddAnimation(p, anim); }
void AddAnimationOption(SkillEffect& se, const Point& p, const std::string& anim, int option)
{
    se.AddAnimation(p, anim, option);
}

}  // namespace

void RegisterScriptSpaceDamage(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<SpaceDamage>("SpaceDamage")
                  .def(constructor<>())
                  .def(constructor<int>())
                  .def(constructor<const Point&>())
                  .def(constructor<const Point&, int, int>())
                  .def(constructor<const Point&, int>())
                  .def_readwrite("loc", &SpaceDamage::loc)
                  .def_readwrite("iDamage", &SpaceDamage::iDamage)
                  .def_readwrite("iPush", &SpaceDamage::iPush)
                  .def_readwrite("iShield", &SpaceDamage::iShield)
                  .def_readwrite("iInjure", &SpaceDamage::iInjure)
                  .def_readwrite("iCrack", &SpaceDamage::iCrack)
                  .def_readwrite("iFire", &SpaceDamage::iFire)
                  .def_readwrite("bKO_Effect", &SpaceDamage::bKO_Effect)
                  .def_readwrite("iFrozen", &SpaceDamage::iFrozen)
                  .def_readwrite("iSmoke", &SpaceDamage::iSmoke)
                  .def_readwrite("sAnimation", &SpaceDamage::sAnimation)
                  .def_readwrite("sSound", &SpaceDamage::sSound)
                  .def_readwrite("sPawn", &SpaceDamage::sPawn)
                  .def_readwrite("iPawnTeam", &SpaceDamage::iPawnTeam)
                  .def_readwrite("bHide", &SpaceDamage::bHide)
                  .def_readwrite("bHideIcon", &SpaceDamage::bHideIcon)
                  .def_readwrite("bHidePath", &SpaceDamage::bHidePath)
                  .def_readwrite("iAcid", &SpaceDamage::iAcid)
                  .def_readwrite("fDelay", &SpaceDamage::fDelay)
                  .def_readwrite("iTerrain", &SpaceDamage::iTerrain)
                  .def_readwrite("bEvacuate", &SpaceDamage::bEvacuate)
                  .def_readwrite("sImageMark", &SpaceDamage::sImageMark)
                  .def_readwrite("sScript", &SpaceDamage::sScript)
                  .def_readwrite("bSimpleMark", &SpaceDamage::bSimpleMark)
                  .def_readwrite("sItem", &SpaceDamage::sItem)
                  .def("IsMovement", &SpaceDamage::IsMovement)
                  .def("MoveStart", &SpaceDamage::MoveStart)
                  .def("MoveEnd", &SpaceDamage::MoveEnd)];
}

void RegisterScriptSkillEffect(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<SkillEffect>("SkillEffect")
                  .def(constructor<>())
                  .def_readwrite("effect", &SkillEffect::effect)
                  .def_readwrite("q_effect", &SkillEffect::q_effect)
                  .def_readwrite("piOrigin", &SkillEffect::piOrigin)
                  .def_readwrite("impact_sound", &SkillEffect::impact_sound)
                  .def_readwrite("iOwner", &SkillEffect::iOwner)
                  .def("AddDamage", &SkillEffect::AddDamage)
                  .def("AddAnimation", &AddAnimationPlain)
                  .def("AddAnimation", &AddAnimationOption)
                  .def("AddEmitter", &SkillEffect::AddEmitter)
                  .def("AddVoice", &SkillEffect::AddVoice)
                  .def("AddQueuedVoice", &SkillEffect::AddQueuedVoice)
                  .def("AddQueuedDamage", &SkillEffect::AddQueuedDamage)
                  .def("AddMove", &SkillEffect::AddMove)
                  .def("AddCharge", &SkillEffect::AddCharge)
                  .def("AddAirstrike", &SkillEffect::AddAirstrike)
                  .def("AddReverseAirstrike", &SkillEffect::AddReverseAirstrike)
                  .def("AddDropper", &SkillEffect::AddDropper)
                  .def("AddQueuedScript", &SkillEffect::AddQueuedScript)
                  .def("AddScript", &SkillEffect::AddScript)
                  .def("AddSound", &SkillEffect::AddSound)
                  .def("AddBurst", &SkillEffect::AddBurst)
                  .def("AddQueuedCharge", &SkillEffect::AddQueuedCharge)
                  .def("AddLeap", &SkillEffect::AddLeap)
                  .def("AddBurrow", &SkillEffect::AddBurrow)
                  .def("AddGrapple", &SkillEffect::AddGrapple)
                  .def("AddQueuedMove", &SkillEffect::AddQueuedMove)
                  .def("GetDamageCount", &EffectCount)
                  .def("GetQueuedCount", &SkillEffect::GetQueuedCount)
                  .def("AddDelay", &SkillEffect::AddDelay)
                  .def("GetDamage", &EffectDamage)
                  .def("GetQueuedDamage", &QueuedDamage)
                  .def("GetDamageScore", &EffectDamageScore)
                  .def("AddProjectile", &AddProjectileDelay)
                  .def("AddProjectile", &AddProjectileDefault)
                  .def("AddProjectile", &AddProjectileFrom)
                  .def("AddQueuedProjectile", &AddQueuedProjectileDelay)
                  .def("AddQueuedArtillery", &AddQueuedArtilleryDelay)
                  .def("AddQueuedProjectile", &AddQueuedProjectileDefault)
                  .def("AddArtillery", &AddArtilleryFrom)
                  .def("AddArtillery", &AddArtilleryDelay)
                  .def("AddArtillery", &AddArtilleryDefault)
                  .def("AddQueuedArtillery", &AddQueuedArtilleryDefault)
                  .def("AddMelee", &AddMeleeDelay)
                  .def("AddMelee", &AddMeleeDefault)
                  .def("AddQueuedMelee", &AddQueuedMeleeDelay)
                  .def("AddQueuedMelee", &AddQueuedMeleeDefault)
                  .def("AddBounce", &SkillEffect::AddBounce)
                  .def("AddTeleport", &SkillEffect::AddTeleport)
                  .def("AddBoardShake", &SkillEffect::AddBoardShake)];
}
