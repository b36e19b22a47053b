// The unit table of the run save: written with the Lua-text writer, read with defaults for every
// missing key. The owner (the board's map table or the squad table) makes and places the unit
// from "type" and "location" before the rest is read here.
#include <cstdio>

#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Localization.h"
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

void PawnState::Save(LuaWriter& writer, bool full) const
{
    if (full) {
        const std::pair<const char*, bool> flags[] = {{"bGuard", bGuard},     {"bForceField", bForceField},
                                                      {"bFrozen", bFrozen},   {"bOnFire", bOnFire},
                                                      {"bAcid", bAcid},       {"bInfected", bInfected},
                                                      {"bInjured", bInjured}, {"bBoosted", bBoosted}};
        for (const auto& flag : flags)
            if (flag.second)
                writer.AddBool(flag.first, true);
        if (iStateBonus > 0)
            writer.AddInt("iStateBonus", iStateBonus);
    }
    writer.AddInt("health", health.GetValue());
    writer.AddInt("max_health", health.GetMax());
}

void PawnState::Load(const LuaTable& table)
{
    bFrozen = table.GetBool("bFrozen", false);
    bAcid = table.GetBool("bAcid", false);
    bGuard = table.GetBool("bGuard", false);
    bForceField = table.GetBool("bForceField", false);
    bOnFire = table.GetBool("bOnFire", false);
    iStateBonus = table.GetInt("iStateBonus", 0);
    int maximum = table.GetInt("max_health", health.GetMax());
    health.max = maximum;
    health.value = std::max(0, std::min(health.value, maximum));
    int value = table.GetInt("health", health.value);
    health.value = std::min(value, health.max);
    bInjured = table.GetBool("bInjured", false);
    bBoosted = table.GetBool("bBoosted", false);
    bInfected = table.GetBool("bInfected", false);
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
    if (onBoard) {
        writer.BeginTable("undo_state");
        undo_state.Save(writer, true);
        writer.EndTable();
        writer.AddBool("undo_ready", undo_ready);
        writer.AddPoint("undo_point", undo_point);
        writer.AddInt("iMissionDamage", iMissionDamage);
        writer.AddPoint("location", location);
        writer.AddPoint("last_location", last_location);
        if (temp_move != 0)
            writer.AddInt("temp_move", temp_move);
        if (bActive)
            writer.AddBool("bActive", true);
        if (bStopped)
            writer.AddBool("bStopped", true);
        if (bMinor)
            writer.AddBool("bMinor", true);
        writer.AddInt("iCurrentWeapon", iCurrentWeapon);
        writer.AddInt("iTurnCount", iTurnCount);
        writer.AddInt("iTurnsRemaining", iTurnsRemaining);
        if (!bPowered)
            writer.AddBool("bPowered", false);
        if (bMoved)
            writer.AddBool("bMoved", true);
        if (bMissionCritical)
            writer.AddBool("bMissionCritical", true);
        writer.AddPoint("undoPosition", undo_point);
        writer.AddBool("undoReady", undo_ready);
        writer.AddInt("iKillCount", iKillCount);
        if (iBonusShift > 0)
            writer.AddInt("iBonusShift", iBonusShift);
        if (bBonusShot)
            writer.AddBool("bBonusShot", true);
        if (!sCustomAnim.empty())
            writer.AddString("sCustomAnim", sCustomAnim);
        if (bNeutral != CallLuaGetter<bool>(type, "Neutral"))
            writer.AddBool("bNeutral", bNeutral);
        if (iMutation != 0)
            writer.AddInt("iMutation", iMutation);
    }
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
            AddSkill(std::make_shared<Skill>(pBoard, iTeam, weaponId));
    }
    if (weapons.size() > 2 && weapons[2])
        LoadWeapon(table, "secondary", *weapons[2], mech, id);
    if (weapons.size() > 1 && weapons[1])
        LoadWeapon(table, "primary", *weapons[1], mech, id);
    SetTeam(table.GetInt("iTeamId", 2));
    iFaction = table.GetInt("iFaction", 0);
    iKills = table.GetInt("iKills", 0);
    state.Load(table);
    if (table.IsTrue("undo_state")) {
        undo_state.Load(table.GetTable("undo_state"));
        undo_ready = table.GetBool("undo_ready", false);
        undo_point = table.Get<Point>("undo_point", Point(-1, -1));
    }
    int current = table.GetInt("iCurrentWeapon", iCurrentWeapon);
    if (current != -1 && !IsValidWeapon(current)) {
        std::printf("Error: unit %d: saved weapon %d is not one of its %d weapons; none is selected\n", id, current,
                    GetWeaponCount());
        current = -1;
    }
    iCurrentWeapon = current;
    iTurnCount = table.GetInt("iTurnCount", 0);
    iTurnsRemaining = table.GetInt("iTurnsRemaining", 0);
    iKillCount = table.GetInt("iKillCount", 0);
    bActive = table.GetBool("bActive", false);
    bStopped = table.GetBool("bStopped", false);
    bMinor = table.GetBool("bMinor", false);
    bPowered = table.GetBool("bPowered", true);
    bMoved = table.GetBool("bMoved", false);
    bMissionCritical = table.GetBool("bMissionCritical", false);
    iBonusShift = table.GetInt("iBonusShift", 0);
    bBonusShot = table.GetBool("bBonusShot", false);
    sCustomAnim = table.GetString("sCustomAnim", "");
    temp_move = table.GetInt("temp_move", 0);
    timebonus = table.GetBool("timebonus", false);
    iMissionDamage = table.GetInt("iMissionDamage", 0);
    last_location = table.Get<Point>("last_location", Point(-1, -1));
    bNeutral = table.GetBool("bNeutral", CallLuaGetter<bool>(type, "Neutral"));
    iMutation = table.GetInt("iMutation", 0);
    undo_ready = table.GetBool("undoReady", false);
    undo_point = table.Get<Point>("undoPosition", Point(-1, -1));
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
