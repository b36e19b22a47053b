// The unit table of the run save: written with the Lua-text writer, read with defaults for every
// missing key. The owner (the board's map table or the squad table) makes and places the unit
// from "type" and "location" before the rest is read here.
#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include <luabind/luabind.hpp>

#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "engine/ui/Localization.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"
#include "platform/os/Log.h"

namespace {

// A saved value in script form, copied as it stands: a weapon or pilot the content lacks is
// written back by the next save exactly as it was read.
struct SavedScriptText {
    std::string text;
};

// Appends the value at idx in script form; false for what a save never holds (functions,
// userdata, tables nested beyond any save's depth).
bool AppendScriptText(lua_State* L, int idx, std::string& out, int depth)
{
    switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN: out += lua_toboolean(L, idx) ? "true" : "false"; return true;
    case LUA_TNUMBER: out += LuaWriter::FormatNumber(lua_tonumber(L, idx)); return true;
    case LUA_TSTRING: {
        size_t size = 0;
        const char* chars = lua_tolstring(L, idx, &size);
        out += LuaWriter::QuoteString(std::string(chars, size));
        return true;
    }
    case LUA_TTABLE: {
        if (depth >= 8)
            return false;
        const int table = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
        out += "{";
        // A list's elements in order are written bare, as the writer writes lists.
        lua_Number nextIndex = 1;
        bool inList = true;
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            // Only string and number keys; read without converting them, as the walk needs them.
            const int keyType = lua_type(L, -2);
            bool ok = keyType == LUA_TSTRING || keyType == LUA_TNUMBER;
            if (inList && keyType == LUA_TNUMBER && lua_tonumber(L, -2) == nextIndex) {
                ++nextIndex;
            } else if (ok) {
                out += "[";
                ok = AppendScriptText(L, -2, out, depth + 1);
                out += "] = ";
                inList = false;
            }
            ok = ok && AppendScriptText(L, -1, out, depth + 1);
            if (!ok) {
                lua_pop(L, 2);
                return false;
            }
            out += ", ";
            lua_pop(L, 1);
        }
        out += "}";
        return true;
    }
    default: return false;
    }
}
}  // namespace

namespace luastack {
template <>
struct Reader<SavedScriptText> {
    static bool Read(lua_State* L, int idx, SavedScriptText& out)
    {
        out.text.clear();
        return AppendScriptText(L, idx, out.text, 0);
    }
};
}  // namespace luastack

namespace {

// Slot states a save may hold; anything else in a damaged file is switched off.
PowerSlotList ReadSlots(const LuaTable& table, const std::string& key, int unitId)
{
    PowerSlotList list;
    list.slots = table.GetIntList(key);
    for (int& slot : list.slots)
        if (slot < POWER_OFF || slot > POWER_UNDO) {
            Log("Error: unit %d: saved power slot %d in \"%s\" is not a slot state; it is off\n", unitId, slot,
                        key.c_str());
            slot = POWER_OFF;
        }
    return list;
}

// A weapon's keys under its prefix ("primary", "secondary"). The owner reads the weapon's id
// itself to make the weapon before the rest is read. W is const Skill when saving.
template <class W, class V>
void VisitWeapon(V& v, const std::string& prefix, W& weapon, bool mech, int unitId)
{
    v.SaveOnly(prefix, weapon.GetId());
    if (mech) {
        // The power slots and their class are set together, each upgrade's slots one at a time.
        PowerSlotList power = weapon.GetPowerSlots();
        v.Custom(
            prefix + "_power", [&](LuaWriter& w, const std::string& key) { w.AddIntArray(key, power.slots); },
            [&](const LuaTable& t, const std::string& key) { power.slots = ReadSlots(t, key, unitId).slots; });
        v.Computed(prefix + "_power_class", power.flag, [&](bool flag) {
            power.flag = flag;
            if constexpr (V::kLoading)
                weapon.SetPowerSlots(power);
        });
        for (int i = 0; i < 2; ++i)
            v.Custom(
                prefix + (i == 0 ? "_mod1" : "_mod2"),
                [&](LuaWriter& w, const std::string& key) { w.AddIntArray(key, weapon.GetUpgradeSlots(i).slots); },
                [&](const LuaTable& t, const std::string& key) {
                    if constexpr (V::kLoading) {
                        weapon.SetUpgradeSlots(i, ReadSlots(t, key, unitId));
                        weapon.RefreshUpgrades();
                    }
                });
        // Written for the upgrade screen's reader; the upgrades themselves say it on loading.
        v.SaveOnly(prefix + "_damaged", weapon.iAvailableUpgrades < weapon.GetUpgradeCount());
    }
    v.When(mech, prefix + "_starting", weapon.bStarting, false);
    v.Computed(prefix + "_uses", weapon.GetUses(), [&](int uses) {
        if constexpr (V::kLoading)
            weapon.SetUses(uses);
    });
}

void SaveWeapon(LuaWriter& writer, const std::string& prefix, const Skill& weapon, bool mech)
{
    savefields::FieldSaver saver(writer);
    VisitWeapon(saver, prefix, weapon, mech, -1);
}

void LoadWeapon(const LuaTable& table, const std::string& prefix, Skill& weapon, bool mech, int unitId)
{
    savefields::FieldLoader loader(table);
    VisitWeapon(loader, prefix, weapon, mech, unitId);
}

// The unit's own keys before its parts (the reactor and power of a mech, its weapons and pilot).
// The owner makes the unit from "type" before the rest is read. P is const Pawn when saving.
template <class P, class V>
void VisitUnitHead(V& v, P& pawn)
{
    v.SaveOnly("type", pawn.type);
    v("name", pawn.name, std::string("Combat Mech"));
    v.Computed("id", pawn.id, [&](int value) {
        if constexpr (V::kLoading)
            pawn.SetId(value);
    }, -1);
    v("mech", pawn.mech, false);
    v.Computed("offset", pawn.offset, [&](int row) {
        if constexpr (V::kLoading)
            pawn.SetImageOffset(row);
    }, pawn.offset);
    v.Optional("not_attacking", pawn.not_attacking, false);
    v.Optional("owner", pawn.owner, -1);
    // Only a unit type whose death leaves an effect draws its death from the seed.
    v.When(V::kLoading || CallLuaGetter<bool>(*pawn.lua, pawn.type, "IsDeathEffect"), "death_seed", pawn.death_seed,
           savefields::keep);
    if (!pawn.mech)
        return;
    // A mech's reactor and the power of its move and health; a damaged slot list is switched off.
    v.Custom(
        "reactor",
        [&](LuaWriter& w, const std::string& key) {
            w.BeginTable(key);
            pawn.reactor.Save(w);
            w.EndTable();
        },
        [&](const LuaTable& t, const std::string& key) {
            if constexpr (V::kLoading)
                if (t.IsTrue(key))
                    pawn.reactor.Load(t.GetTable(key));
        });
    for (auto* power : {&pawn.movePower, &pawn.healthPower})
        v.Custom(
            power == &pawn.movePower ? "movePower" : "healthPower",
            [&](LuaWriter& w, const std::string& key) { w.AddIntArray(key, power->slots); },
            [&](const LuaTable& t, const std::string& key) {
                if constexpr (V::kLoading)
                    if (t.IsTrue(key))
                        power->slots = ReadSlots(t, key, pawn.id).slots;
            });
}

// The unit's own keys after its parts. A unit saved as a corpse stays one once its state is
// loaded (savedCorpse); a file without the key keeps what the unit was before loading.
template <class P, class V>
void VisitUnitTail(V& v, P& pawn, bool& savedCorpse)
{
    v.Computed("iTeamId", pawn.iTeamId, [&](int team) {
        if constexpr (V::kLoading)
            pawn.SetTeam(team);
    }, 2);
    v("timebonus", pawn.timebonus, false);
    v("iFaction", pawn.iFaction, 0);
    v("iKills", pawn.iKills, 0);
    v.Computed("is_corpse", pawn.IsCorpse(), [&](bool corpse) { savedCorpse = corpse; }, savedCorpse);
}
}  // namespace

// ==================================================================== state record

template <class V>
void PawnState::VisitFields(V& v, Flags flags)
{
    const auto flag = [&](const char* key, bool& value) {
        v.When(flags == Flags::All || (flags == Flags::Set && value), key, value, false);
    };
    flag("bGuard", bGuard);
    flag("bForceField", bForceField);
    flag("bFrozen", bFrozen);
    flag("bOnFire", bOnFire);
    flag("bAcid", bAcid);
    flag("bInfected", bInfected);
    flag("bInjured", bInjured);
    flag("bBoosted", bBoosted);
    v.When(flags == Flags::All || (flags == Flags::Set && iStateBonus > 0), "iStateBonus", iStateBonus, 0);
}

// The board's space records write the same state.
template void PawnState::VisitFields(savefields::FieldSaver&, Flags);
template void PawnState::VisitFields(savefields::FieldLoader&, Flags);

void PawnState::Save(LuaWriter& writer, bool full) const
{
    savefields::SaveFields(*this, writer, full ? Flags::Set : Flags::None);
    writer.AddInt("health", health.GetValue());
    writer.AddInt("max_health", health.GetMax());
}

void PawnState::Load(const LuaTable& table)
{
    savefields::LoadFields(*this, table, Flags::Set);
    // Health the rules never give (a bar of billions of cells) is held to their range.
    const std::string where = "saved unit state";
    int maximum = savebounds::ReadInt(table, "max_health", std::clamp(health.GetMax(), 0, savebounds::kMaxHealth), 0,
                                      savebounds::kMaxHealth, where);
    health.max = maximum;
    health.value = std::max(0, std::min(health.value, maximum));
    int value = savebounds::ReadInt(table, "health", health.value, 0, savebounds::kMaxHealth, where);
    health.value = std::min(value, health.max);
}

void PawnState::Reset()
{
    int maximum = health.GetMax();
    int marked = health.marked;
    health = ValueBar(maximum, maximum);
    health.marked = marked;
    bOnFire = bFrozen = bGuard = bAcid = bForceField = bBoosted = bInjured = bInfected = false;
}

// ==================================================================== unit table

template <class V>
void Pawn::VisitFields(V& v)
{
    v.Custom(
        "undo_state",
        [&](LuaWriter& w, const std::string& key) {
            w.BeginTable(key);
            undo_state.Save(w, true);
            w.EndTable();
        },
        [&](const LuaTable& t, const std::string& key) {
            if (t.IsTrue(key))
                undo_state.Load(t.GetTable(key));
        });
    // The older names of the undo keys are still written; "undoReady" and "undoPosition" are read.
    v.SaveOnly("undo_ready", undo_ready);
    v.SaveOnly("undo_point", undo_point);
    v("iMissionDamage", iMissionDamage);
    // The owner places the unit from it before the rest is read.
    v.SaveOnly("location", location);
    v("last_location", last_location, Point(-1, -1));
    v.Optional("temp_move", temp_move, 0);
    v.Optional("bActive", bActive, false);
    v.Optional("bStopped", bStopped, false);
    v.Optional("bMinor", bMinor, false);
    // Checked against the weapon list in Load.
    v("iCurrentWeapon", iCurrentWeapon, savefields::keep);
    v("iTurnCount", iTurnCount);
    v("iTurnsRemaining", iTurnsRemaining);
    v.Optional("bPowered", bPowered, true);
    v.Optional("bMoved", bMoved, false);
    v.Optional("bMissionCritical", bMissionCritical, false);
    v("undoPosition", undo_point, Point(-1, -1));
    v("undoReady", undo_ready);
    v("iKillCount", iKillCount);
    v.When(iBonusShift > 0, "iBonusShift", iBonusShift, 0);
    v.Optional("bBonusShot", bBonusShot, false);
    v.Optional("sCustomAnim", sCustomAnim, "");
    // Written only where it differs from the unit type's.
    const bool typeNeutral = CallLuaGetter<bool>(*lua, type, "Neutral");
    v.Optional("bNeutral", bNeutral, typeNeutral);
    v.Optional("iMutation", iMutation, 0);
}

void Pawn::Save(LuaWriter& writer) const
{
    savefields::FieldSaver saver(writer);
    VisitUnitHead(saver, *this);
    // An empty slot writes back the weapon the content lacked when the save was loaded, if any.
    auto writeUnknown = [&](const std::string& prefix) {
        for (const auto& [key, text] : GetKeptSaveFields(*this))
            if (key == prefix || key.compare(0, prefix.size() + 1, prefix + "_") == 0)
                writer.AddField(key, text);
    };
    if (weapons.size() > 1 && weapons[1])
        SaveWeapon(writer, "primary", *weapons[1], mech);
    else
        writeUnknown("primary");
    if (weapons.size() > 2 && weapons[2])
        SaveWeapon(writer, "secondary", *weapons[2], mech);
    else
        writeUnknown("secondary");
    if (pilot) {
        writer.BeginTable("pilot");
        pilot->Save(writer);
        writer.EndTable();
    } else {
        writeUnknown("pilot");
    }
    bool corpse = IsCorpse();
    VisitUnitTail(saver, *this, corpse);
    bool onBoard = board != nullptr;
    state.Save(writer, onBoard);
    if (onBoard)
        savefields::SaveFields(*this, writer);
    SaveQueuedShot(writer);
}

namespace {
// True when the scripts define the type (a weapon, a pilot) of that id.
bool IsContentType(LuaEnv& lua, const std::string& id)
{
    luabind::object type = lua.GetGlobal(id);
    return type.is_valid() && luabind::type(type) == LUA_TTABLE;
}
}  // namespace

void Pawn::Load(const LuaTable& table)
{
    savefields::FieldLoader loader(table);
    VisitUnitHead(loader, *this);
    bool savedCorpse = IsCorpse();
    // An id the content does not have (a save from a mod since removed, or edited) is left out
    // with an error: the unit keeps the rest and the run loads. Its saved keys are kept as they
    // were, so that putting the mod back finds the weapon or pilot where it was.
    KeptSaveFields unknownSaved;
    auto keepUnknown = [&](const std::string& key) {
        SavedScriptText kept = table.Get<SavedScriptText>(key, SavedScriptText{});
        if (!kept.text.empty())
            unknownSaved.emplace_back(key, kept.text);
        return !kept.text.empty();
    };
    if (table.IsTrue("pilot")) {
        LuaTable pilotTable = table.GetTable("pilot");
        const std::string pilotId = pilotTable.GetString("id", "Pilot_Soldier");
        // A unit's own built-in pilot ("Pilot_" + its type) is made without a script table of its
        // own, so it is never an unknown id.
        if (IsContentType(*lua, pilotId) || pilotId == "Pilot_" + type) {
            auto loaded = std::make_shared<Pilot>(*lua, pilotId);
            loaded->Load(pilotTable);
            SetPilot(loaded);
        } else {
            const bool kept = keepUnknown("pilot");
            Log("Error: unit %d: the saved pilot %s is not in the game; the unit is flown without it%s\n", id,
                LuaWriter::QuoteString(pilotId).c_str(), kept ? " and the save keeps it" : "");
        }
    }
    // Each weapon reads its own keys, also when the one before it was left out.
    std::shared_ptr<Skill> loadedWeapons[2];
    const char* const kWeaponKeys[2] = {"primary", "secondary"};
    for (int i = 0; i < 2; ++i) {
        std::string weaponId = table.GetString(kWeaponKeys[i], "");
        if (weaponId.empty())
            continue;
        if (IsContentType(*lua, weaponId)) {
            loadedWeapons[i] = MakeSkill(*lua, pBoard, weaponId, iTeam);
            // The secondary keeps its slot after a left-out primary: the save writes the weapons by
            // slot, and the secondary must not come back as the primary. The empty slot holds none.
            if (i == 1 && weapons.size() == 1)
                weapons.push_back(nullptr);
            AddSkill(loadedWeapons[i]);
        } else {
            const std::string prefix = kWeaponKeys[i];
            bool kept = keepUnknown(prefix);
            for (const char* suffix : {"_power", "_power_class", "_mod1", "_mod2", "_damaged", "_starting", "_uses"})
                keepUnknown(prefix + suffix);
            Log("Error: unit %d: the saved weapon %s is not in the game; it is left out%s\n", id,
                LuaWriter::QuoteString(weaponId).c_str(), kept ? " and the save keeps it" : "");
        }
    }
    SetKeptSaveFields(*this, std::move(unknownSaved));
    for (int i = 1; i >= 0; --i)
        if (loadedWeapons[i])
            LoadWeapon(table, kWeaponKeys[i], *loadedWeapons[i], mech, id);
    VisitUnitTail(loader, *this, savedCorpse);
    state.Load(table);
    // Read whether the unit was saved on the board or not: a missing key gives its default.
    savefields::LoadFields(*this, table);
    // Numbers and places the rules never give are held to their range (a move bonus of billions
    // would walk the move search across the board without end).
    const std::string where = "saved unit " + std::to_string(id);
    temp_move = savebounds::Clamp(temp_move, 0, savebounds::kMaxMoves, "temp_move", where);
    iTurnCount = savebounds::Clamp(iTurnCount, 0, savebounds::kMaxTurn, "iTurnCount", where);
    last_location = savebounds::BoardPoint(last_location, "last_location", where);
    undo_point = savebounds::BoardPoint(undo_point, "undoPosition", where);
    savebounds::CutName(name, where + " (key \"name\")");
    if (iCurrentWeapon != -1 && !IsValidWeapon(iCurrentWeapon)) {
        Log("Error: unit %d: saved weapon %d is not one of its %d weapons; none is selected\n", id,
                    iCurrentWeapon, GetWeaponCount());
        iCurrentWeapon = -1;
    }
    LoadQueuedShot(table);
    if (IsDead() && anims.size() > kVariantDeath) {
        anims[kVariantDeath].Restart();
        anims[kVariantDeath].tracker.Stop();
    }
    UpdatePower();
    if (!CheckNameFont())
        name.clear();
    if (IsDead() && !savedCorpse)
        exitState = EXIT_FLYING_AWAY;
}

bool Pawn::CheckNameFont() const { return name.empty() || CanDisplayText(name, currentLanguage); }

const KeptSaveFields& GetKeptSaveFields(const Pawn& unit)
{
    static const KeptSaveFields none;
    auto it = KeptSaveFieldTable().find(&unit);
    return it == KeptSaveFieldTable().end() ? none : it->second;
}

void SetKeptSaveFields(const Pawn& unit, KeptSaveFields fields)
{
    if (fields.empty())
        KeptSaveFieldTable().erase(&unit);
    else
        KeptSaveFieldTable()[&unit] = std::move(fields);
}

void ForgetKeptSaveFields(const Pawn& unit) { KeptSaveFieldTable().erase(&unit); }
