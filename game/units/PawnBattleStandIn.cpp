// STAND-IN: the unit's undo point, save record and experience as far as the battle controller
// needs them (see Pawn.h). Trackers, pilots, weapons' power and upgrade slots, the death and
// leaving states and the teleporter-pad bookkeeping are missing.
#include <algorithm>

#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

// Takes a unit back to a remembered point, and writes and reads its save record. SetUndoPoint
// copies the state, IsUndoPossible tests whether that copy may be used, and UndoMove puts it back
// and uses it up. Save and Load pass both the live state and the undo copy through the same pair
// of helpers. Most flags are written only when they differ from Load's default, so the two sides
// have to be changed together.
void Pawn::SetUndoPoint(const Point&)
{
    undo_point = location;
    undo_ready = true;
    undo_state = state;
    // The live bonus move is kept outside the state, in iBonusShift, so it is stored in the copy
    // here and UndoMove takes it out again.
    undo_state.iStateBonus = iBonusShift;
}

bool Pawn::IsUndoPossible() const
{
    return undo_ready && board && board->IsValid(undo_point) && iTeamId == 1 && !bNeutral;
}

void Pawn::UndoMove()
{
    if (IsDead())
        bActive = true;
    if (!bActive)
        bActive = true;
    // This has to run before the state is replaced, or the difference would be 0. With health 3 at
    // the undo point and 2 now it adds -1, taking the lost point back out of the total.
    iMissionDamage += GetHealth() - undo_state.health.GetValue();
    state = undo_state;
    SetSpace(undo_point);
    iBonusShift = undo_state.iStateBonus;
    bMoved = false;
    // The copy works once; IsUndoPossible refuses until SetUndoPoint is called again.
    undo_ready = false;
}

void Pawn::AddExperience(int xp)
{
    if (pilot && xp > 0)
        pilot->AddXp(xp);
}

namespace {
void SaveState(LuaWriter& w, const PawnState& s, bool full)
{
    // Without the full record just the two health values are written. False flags are left out, as
    // LoadState reads a missing one as false.
    if (full) {
        if (s.bGuard) w.AddBool("bGuard", true);
        if (s.bForceField) w.AddBool("bForceField", true);
        if (s.bFrozen) w.AddBool("bFrozen", true);
        if (s.bOnFire) w.AddBool("bOnFire", true);
        if (s.bAcid) w.AddBool("bAcid", true);
        if (s.bInfected) w.AddBool("bInfected", true);
        if (s.bInjured) w.AddBool("bInjured", true);
        if (s.bBoosted) w.AddBool("bBoosted", true);
        if (s.iStateBonus > 0) w.AddInt("iStateBonus", s.iStateBonus);
    }
    w.AddInt("health", s.health.GetValue());
    w.AddInt("max_health", s.health.GetMax());
}

void LoadState(const LuaTable& t, PawnState& s)
{
    s.bFrozen = t.GetBool("bFrozen", false);
    s.bAcid = t.GetBool("bAcid", false);
    s.bGuard = t.GetBool("bGuard", false);
    s.bForceField = t.GetBool("bForceField", false);
    s.bOnFire = t.GetBool("bOnFire", false);
    s.iStateBonus = t.GetInt("iStateBonus", 0);
    // A missing maximum keeps the current one, and a negative one becomes 0.
    int max = std::max(0, t.GetInt("max_health", s.health.GetMax()));
    s.health.SetMax(max);
    // Health is capped by the maximum just read: a saved 5 with a maximum of 3 loads as 3. Without
    // a saved value the current health is clamped to the range instead.
    int health = std::min(t.GetInt("health", std::clamp(s.health.GetValue(), 0, max)), max);
    s.health.value = health;
    s.bInjured = t.GetBool("bInjured", false);
    s.bBoosted = t.GetBool("bBoosted", false);
    s.bInfected = t.GetBool("bInfected", false);
}
}  // namespace

void Pawn::Save(LuaWriter& w) const
{
    w.AddString("type", type);
    w.AddString("name", name);
    w.AddInt("id", id);
    w.AddBool("mech", mech);
    w.AddInt("offset", offset);
    std::vector<std::string> ids = GetWeaponIds();
    // The move action is not listed: the first id is weapon 1.
    if (ids.size() > 0) {
        w.AddString("primary", ids[0]);
        w.AddInt("primary_uses", GetSkill(1)->GetUses());
    }
    if (ids.size() > 1) {
        w.AddString("secondary", ids[1]);
        w.AddInt("secondary_uses", GetSkill(2)->GetUses());
    }
    w.AddInt("iTeamId", iTeamId);
    w.AddInt("iKills", iKills);
    SaveState(w, state, board != nullptr);
    if (board) {
        w.BeginTable("undo_state");
        SaveState(w, undo_state, true);
        w.EndTable();
        w.AddBool("undo_ready", undo_ready);
        w.AddPoint("undo_point", undo_point);
        w.AddInt("iMissionDamage", iMissionDamage);
        w.AddPoint("location", location);
        w.AddPoint("last_location", last_location);
        if (temp_move != 0) w.AddInt("temp_move", temp_move);
        if (bActive) w.AddBool("bActive", true);
        if (bMinor) w.AddBool("bMinor", true);
        w.AddInt("iCurrentWeapon", iCurrentWeapon);
        w.AddInt("iTurnCount", iTurnCount);
        w.AddInt("iTurnsRemaining", iTurnsRemaining);
        // Written only when false, the reverse of the flags around it, because Load takes a
        // missing bPowered as true.
        if (!bPowered) w.AddBool("bPowered", false);
        if (bMoved) w.AddBool("bMoved", true);
        if (iBonusShift > 0) w.AddInt("iBonusShift", iBonusShift);
        if (bBonusShot) w.AddBool("bBonusShot", true);
    }
    SaveQueuedShot(w);
}

void Pawn::Load(const LuaTable& t)
{
    SetId(t.GetInt("id", -1));
    name = t.GetString("name", "Combat Mech");
    mech = t.GetBool("mech", false);
    // The order gives the slots: the primary has to be added first to come before the secondary.
    for (const char* key : {"primary", "secondary"}) {
        std::string weapon = t.GetString(key, "");
        if (!weapon.empty())
            AddSkill(std::make_shared<Skill>(pBoard, iTeam, weapon));
    }
    PowerAllWeapons();
    // The count includes slot 0, so slot 2 exists from a count of 3 and slot 1 from a count of 2.
    if (GetWeaponCount() > 2)
        GetSkill(2)->SetUses(t.GetInt("secondary_uses", 0));
    if (GetWeaponCount() > 1)
        GetSkill(1)->SetUses(t.GetInt("primary_uses", 0));
    iTeamId = t.GetInt("iTeamId", 2);
    iKills = t.GetInt("iKills", 0);
    LoadState(t, state);
    // A unit saved off the board has no undo table; its undo copy is then left untouched.
    if (t.IsTrue("undo_state"))
        LoadState(t.GetTable("undo_state"), undo_state);
    undo_ready = t.GetBool("undo_ready", false);
    undo_point = t.Get<Point>("undo_point", Point(-1, -1));
    iCurrentWeapon = t.GetInt("iCurrentWeapon", iCurrentWeapon);
    iTurnCount = t.GetInt("iTurnCount", 0);
    iTurnsRemaining = t.GetInt("iTurnsRemaining", 0);
    bActive = t.GetBool("bActive", false);
    bMinor = t.GetBool("bMinor", false);
    bPowered = t.GetBool("bPowered", true);
    bMoved = t.GetBool("bMoved", false);
    iBonusShift = t.GetInt("iBonusShift", 0);
    bBonusShot = t.GetBool("bBonusShot", false);
    temp_move = t.GetInt("temp_move", 0);
    iMissionDamage = t.GetInt("iMissionDamage", 0);
    last_location = t.Get<Point>("last_location", Point(-1, -1));
    LoadQueuedShot(t);
}
