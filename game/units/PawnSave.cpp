// The unit table of the run save: written with the Lua-text writer, read with defaults for every
// missing key. The owner (the board's map table or the squad table) makes and places the unit
// from "type" and "location" before the rest is read here.
#include <cstdio>

#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "engine/ui/Localization.h"
#include "game/hangar/HangarShared.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"

namespace {
constexpr int kVariantDeath = 6;

// Slot states a save may hold; anything else in a damaged file is switched off.
PowerSlotList ReadSlots(const LuaTable& table, const std::string& key, int unitId)
{
    PowerSlotList list;
    list.slots = table.GetIntList(key);
    for (int& slot : list.slots)
        if (slot < POWER_OFF || slot > POWER_UNDO) {
            std::printf("Error: unit %d: saved power slot %d in \"%s\" is not a slot state; it is off\n", unitId, slot,
                        key.c_str());
            slot = POWER_OFF;
        }
    return list;
}

void SaveWeapon(LuaWriter& writer, const std::string& prefix, const Skill& weapon, bool mech)
{
    writer.AddString(prefix, weapon.GetId());
    if (mech) {
        PowerSlotList power = weapon.GetPowerSlots();
        writer.AddIntArray(prefix + "_power", power.slots);
        writer.AddBool(prefix + "_power_class", power.flag);
        writer.AddIntArray(prefix + "_mod1", weapon.GetUpgradeSlots(0).slots);
        writer.AddIntArray(prefix + "_mod2", weapon.GetUpgradeSlots(1).slots);
        writer.AddBool(prefix + "_damaged", weapon.iAvailableUpgrades < weapon.GetUpgradeCount());
        writer.AddBool(prefix + "_starting", weapon.bStarting);
    }
    writer.AddInt(prefix + "_uses", weapon.GetUses());
}

void LoadWeapon(const LuaTable& table, const std::string& prefix, Skill& weapon, bool mech, int unitId)
{
    if (mech) {
        PowerSlotList power = ReadSlots(table, prefix + "_power", unitId);
        power.flag = table.GetBool(prefix + "_power_class", false);
        weapon.SetPowerSlots(power);
        for (int i = 0; i < 2; ++i) {
            PowerSlotList upgrade = ReadSlots(table, prefix + (i == 0 ? "_mod1" : "_mod2"), unitId);
            weapon.SetUpgradeSlots(i, upgrade);
            weapon.RefreshUpgrades();
        }
        table.GetBool(prefix + "_damaged", false);
    }
    weapon.SetUses(table.GetInt(prefix + "_uses", 0));
    weapon.bStarting = table.GetBool(prefix + "_starting", false);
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
    int maximum = table.GetInt("max_health", health.GetMax());
    health.max = maximum;
    health.value = std::max(0, std::min(health.value, maximum));
    int value = table.GetInt("health", health.value);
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
    const bool typeNeutral = CallLuaGetter<bool>(type, "Neutral");
    v.Optional("bNeutral", bNeutral, typeNeutral);
    v.Optional("iMutation", iMutation, 0);
}

// STAND-IN: the fields named both here and in Load should be saved and loaded through VisitFields
// alone (the saved texts unchanged), as Board::SaveMapTable/LoadMapTable, SkillManager's queued
// shot and the achievement tracker should be.
void Pawn::Save(LuaWriter& writer) const
{
    writer.AddString("type", type);
    writer.AddString("name", name);
    writer.AddInt("id", id);
    writer.AddBool("mech", mech);
    writer.AddInt("offset", offset);
    if (not_attacking)
        writer.AddBool("not_attacking", true);
    if (owner != -1)
        writer.AddInt("owner", owner);
    if (CallLuaGetter<bool>(type, "IsDeathEffect"))
        writer.AddInt("death_seed", death_seed);
    if (mech) {
        writer.BeginTable("reactor");
        reactor.Save(writer);
        writer.EndTable();
        writer.AddIntArray("movePower", movePower.slots);
        writer.AddIntArray("healthPower", healthPower.slots);
    }
    if (weapons.size() > 1 && weapons[1])
        SaveWeapon(writer, "primary", *weapons[1], mech);
    if (weapons.size() > 2 && weapons[2])
        SaveWeapon(writer, "secondary", *weapons[2], mech);
    if (pilot) {
        writer.BeginTable("pilot");
        pilot->Save(writer);
        writer.EndTable();
    }
    writer.AddInt("iTeamId", iTeamId);
    writer.AddBool("timebonus", timebonus);
    writer.AddInt("iFaction", iFaction);
    writer.AddInt("iKills", iKills);
    writer.AddBool("is_corpse", IsCorpse());
    bool onBoard = board != nullptr;
    state.Save(writer, onBoard);
    if (onBoard)
        savefields::SaveFields(*this, writer);
    SaveQueuedShot(writer);
}

void Pawn::Load(const LuaTable& table)
{
    int savedId = table.GetInt("id", -1);
    SetId(savedId);
    name = table.GetString("name", "Combat Mech");
    mech = table.GetBool("mech", false);
    not_attacking = table.GetBool("not_attacking", false);
    owner = table.GetInt("owner", -1);
    bool savedCorpse = table.GetBool("is_corpse", IsCorpse());
    death_seed = table.GetInt("death_seed", death_seed);
    SetImageOffset(table.GetInt("offset", offset));
    if (mech) {
        if (table.IsTrue("reactor"))
            reactor.Load(table.GetTable("reactor"));
        if (table.IsTrue("movePower"))
            movePower.slots = ReadSlots(table, "movePower", id).slots;
        if (table.IsTrue("healthPower"))
            healthPower.slots = ReadSlots(table, "healthPower", id).slots;
    }
    if (table.IsTrue("pilot")) {
        LuaTable pilotTable = table.GetTable("pilot");
        auto loaded = std::make_shared<Pilot>(pilotTable.GetString("id", "Pilot_Soldier"));
        loaded->Load(pilotTable);
        SetPilot(loaded);
    }
    for (const char* key : {"primary", "secondary"}) {
        std::string weaponId = table.GetString(key, "");
        if (!weaponId.empty())
            AddSkill(MakeSkill(pBoard, weaponId, iTeam));
    }
    if (weapons.size() > 2 && weapons[2])
        LoadWeapon(table, "secondary", *weapons[2], mech, id);
    if (weapons.size() > 1 && weapons[1])
        LoadWeapon(table, "primary", *weapons[1], mech, id);
    SetTeam(table.GetInt("iTeamId", 2));
    iFaction = table.GetInt("iFaction", 0);
    iKills = table.GetInt("iKills", 0);
    state.Load(table);
    // Read whether the unit was saved on the board or not: a missing key gives its default.
    savefields::LoadFields(*this, table);
    if (iCurrentWeapon != -1 && !IsValidWeapon(iCurrentWeapon)) {
        std::printf("Error: unit %d: saved weapon %d is not one of its %d weapons; none is selected\n", id,
                    iCurrentWeapon, GetWeaponCount());
        iCurrentWeapon = -1;
    }
    timebonus = table.GetBool("timebonus", false);
    LoadQueuedShot(table);
    if (IsDead() && anims.size() > kVariantDeath) {
        anims[kVariantDeath].Restart();
        anims[kVariantDeath].tracker.Stop();
    }
    UpdatePower();
    if (!CheckNameFont())
        name.clear();
    if (IsDead() && !savedCorpse)
        exitState = 3;
}

bool Pawn::CheckNameFont() const { return name.empty() || CanDisplayText(name, currentLanguage); }
