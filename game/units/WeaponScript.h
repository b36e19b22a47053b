#pragma once
// How weapons talk to their script tables. Every property and hook of a weapon is asked of the
// script table named by its id through the script function "CallMethod"; this file is the one road
// for those calls, so that they can be counted (the preview and the planner ask a lot of them) and
// so that the properties that never change between two loads of the scripts are read only once.
// Unit types read their per-frame properties through the same cache.
//
// Cached properties live until the scripts are reloaded: a reload builds a fresh script state and
// raises game event 0, and either of the two flushes the cache. Tests that change a weapon table in
// place flush it themselves.
#include <string>

#include "engine/core/Point.h"
#include "engine/script/LuaCall.h"
#include "game/board/SkillEffect.h"

// Number of script calls made for weapons since the last reset (getters not answered by the cache,
// and every hook).
int GetWeaponScriptCalls();
void ResetWeaponScriptCalls();

// Forgets every cached property (a script reload, or a test that redefines a weapon table).
void FlushWeaponPropertyCache();

// A property of a script table, "Get" + property, read once per load of the scripts. A failed read
// is logged by the call helper and caches the default, so a broken weapon does not log every frame.
std::string GetCachedString(LuaEnv& lua, const std::string& table, const std::string& property);
// A property of a script table, "Get" + property, asked of the scripts now: for the properties the
// program must follow as the scripts change them during a run (a weapon's passive, its two-click
// flag, explosion and sounds; a unit type's weapon and death effects). Counted with the hooks.
// Inside a planning pass (PlanningReads below) each answer is asked once per pass.
std::string ReadString(LuaEnv& lua, const std::string& table, const std::string& property);
int ReadInt(LuaEnv& lua, const std::string& table, const std::string& property);
bool ReadBool(LuaEnv& lua, const std::string& table, const std::string& property);

// While one lives, the properties read with ReadString/ReadInt/ReadBool are asked once and then
// answered from memory, until the outermost one ends. The enemy planner opens one for a unit's
// plan: it weighs every target of every space it could reach and reads the same few properties of
// the same weapons (and the squad's passives) for each, while nothing a script does between two of
// those questions is meant to change them. Scopes nest; a read from another script state than the
// one the pass began with is asked anew.
class PlanningReads {
public:
    explicit PlanningReads(LuaEnv& lua);
    ~PlanningReads();
    PlanningReads(const PlanningReads&) = delete;
    PlanningReads& operator=(const PlanningReads&) = delete;
};

// The weapon's script table answers "Get<property>" (its own or one it inherits); false without scripts.
bool HasWeaponGetter(LuaEnv& lua, const std::string& table, const std::string& property);
// True the first time a missing weapon text is noted since the scripts were (re)loaded.
bool FirstMissingWeaponText(LuaEnv& lua, const std::string& id);
int GetCachedInt(LuaEnv& lua, const std::string& table, const std::string& property);
bool GetCachedBool(LuaEnv& lua, const std::string& table, const std::string& property);
// The int hook of a script table without an argument (the power cost), cached the same way.
int GetCachedIntHook(LuaEnv& lua, const std::string& table, const std::string& hook);
// The int hook of a script table with one int argument (the upgrade costs), asked anew on every
// call: content may make its answer depend on the run (a discount, say), and the screen that
// charges it must charge what it shows. A failure logs as any call does and answers 0.
int CallIntHook(LuaEnv& lua, const std::string& table, const std::string& hook, int arg);

// Every function here asks the script environment it is handed (the weapon's or the unit's).
//
// The hooks, never cached: their answers depend on the board. A failure of any kind (a missing
// table or method, a script error, a result of the wrong kind) logs "Something went wrong in " +
// table + "::" + hook, keeps that text as the last script error and answers the default: an empty
// list, an empty effect, the no-point marker, 0 or false. A list hook that answers nil or false
// prints "Error: <table> is not a valid Lua Object. Bailing now" and gives an empty list.
PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a);
PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b);
PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const PointList& points);
SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b);
SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const PointList& points);
Point CallPointHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b);
bool CallBoolHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b);
int CallIntHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b);
// The same with one point argument (a unit type's death effect at its space).
SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a);
