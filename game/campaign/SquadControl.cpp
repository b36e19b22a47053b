/*
 * Carries the player's squad through a run: it installs the line-up, writes and reads its save
 * table, and settles the pilots after a mission. The mech list lives in the shared current squad,
 * while the purse, storage, store and reward are members here. SetSquad, and Load when the file
 * holds the mechs, end in SetPawns, which ties each mech's id to its place in the list. After a
 * mission OnMissionEnd marks the lost pilots first and ResolvePilotFates then acts on those marks.
 */
#include "game/campaign/SquadControl.h"

#include <algorithm>
#include <set>

#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/hud/TipWindow.h"
#include "game/hangar/PilotNews.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"

SquadControl::SquadControl(ActiveLua& env)
    : PawnHolder(env), lua(&env), research(env), bank(env), store(env), reward(env), office(env)
{
    // The upgrade screen and the store work on this object's own bank through pointers, so a
    // purchase in either shows in the same purse.
    research.SetBank(&bank);
    store.research = &research;
    store.bank = &bank;
    research.SetSquad(this);
    storeButton.SetEnabled(false);
    rewardButton.SetEnabled(false);
}

SquadControl::~SquadControl()
{
    // The mechs stay with the unit registry; only the record that points at them goes.
    if (GetCurrentSquad().mechs == installed)
        ResetCurrentSquad();
}

namespace {
// Without a profile nothing is counted, and the profile is written only when the tracker returns
// true.
void CountCustom(Profile* profile, const char* name)
{
    if (profile && profile->achievement_tracker.UpdateTracker(1, 0, name))
        profile->Save();
}
}  // namespace

// The squad is passed by value but its mechs are pointers, so what is changed on them here is what
// the current squad gets at the end.
void SquadControl::SetSquad(Squad squad)
{
    // Assigned in place, because the upgrade screen and the store keep pointers to this very bank.
    bank = BankMeter(*lua);
    research.RefreshMechs();
    Profile* profile = GetProfile("");
    // The line-up's counters start again from nothing. A plain reset, not a count: these
    // achievements are reached at 0, so a count of 0 here would award them at the launch of the
    // run instead of at its victory.
    if (profile)
        for (const char* name : {"Custom_1", "Custom_2", "Custom_3"})
            profile->achievement_tracker.ResetCounter(name);
    // Later mechs are compared with the first one's class name. With an empty first slot the
    // reference is empty, so any mech that has a class name counts as different.
    const std::string reference = squad.mechs.empty() || !squad.mechs[0] ? "" : squad.mechs[0]->GetClassName();
    std::set<std::string> types;
    std::set<std::string> passives;
    for (Pawn* mech : squad.mechs) {
        if (!mech)
            continue;
        if (!mech->IsFlying())
            CountCustom(profile, "Custom_3");
        if (mech->GetClassName() != reference)
            CountCustom(profile, "Custom_2");
        // Counted apart from the class check above, so one mech can add two to this counter. The
        // type must be looked up before it is inserted below, or every mech would find itself.
        if (types.count(mech->GetType()))
            CountCustom(profile, "Custom_2");
        types.insert(mech->GetType());
        // Runs for every mech from the second distinct type on: types A, B, C count twice (at B
        // and at C), A, A, B once, and A, A, A not at all.
        if (types.size() > 1)
            CountCustom(profile, "Custom_1");
        std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(true);
        // Starts at 1: the first entry of the list is neither removed nor marked as starting. The
        // list is a local one, so taking a weapon off the mech does not disturb the loop.
        for (size_t i = 1; i < weapons.size(); ++i) {
            const std::shared_ptr<Skill>& weapon = weapons[i];
            if (!weapon)
                continue;
            // Two copies of one passive do not add up: the second is taken off its mech.
            if (weapon->IsPassive() && passives.count(weapon->GetId())) {
                mech->RemoveWeapon(weapon);
                mech->UpdatePower();
                mech->GetReactor().iNormalPower = 0;
                continue;
            }
            if (weapon->IsPassive())
                passives.insert(weapon->GetId());
            // Reached only by weapons the squad keeps; a discarded second passive has already left
            // through the continue.
            CallLuaFunction<void>(*lua, "removeWeapon", weapon->GetId());
            weapon->bStarting = true;
        }
        // Only a pilot of its own: a pilotless mech's stand-in is not taken off the recruit list.
        if (std::shared_ptr<Pilot> pilot = mech->HasPilot() ? mech->GetPilot() : nullptr) {
            CallLuaFunction<void>(*lua, "removePilot", pilot->GetId());
            pilot->starting = true;
            pilot->leveledUp = false;
            // Only a pilot with no experience and no level gets fresh skills; one that comes with
            // progress keeps its own.
            if (pilot->GetXp() == 0 && pilot->GetLevel() == 0)
                pilot->RollSkills();
        }
    }
    // Must come before SetPawns, whose empty list means "keep the current mechs and just number
    // them".
    GetCurrentSquad() = squad;
    SetPawns({});
}

void SquadControl::SetPawns(const std::vector<Pawn*>& pawns)
{
    Squad& squad = GetCurrentSquad();
    if (!pawns.empty())
        squad.mechs = pawns;
    research.SetMechs(squad.mechs);
    // Remembered for the destructor, which clears the current squad only while it still holds this
    // same list.
    installed = squad.mechs;
    ClearTipImageUnits();
    for (size_t i = 0; i < squad.mechs.size(); ++i) {
        Pawn* mech = squad.mechs[i];
        if (!mech)
            continue;
        mech->SetMech();
        // The id is the place in the list, and an empty slot leaves its number unused: {A, none,
        // B} get 0 and 2.
        mech->SetId(static_cast<int>(i));
        mech->SetOwnerId(static_cast<int>(i));
        if (std::shared_ptr<Pilot> pilot = mech->HasPilot() ? mech->GetPilot() : nullptr)
            pilot->unitId = static_cast<int>(i);
        SetTipImageUnit(mech->GetClass(), mech->GetType());
    }
}

std::string SquadControl::Save(bool battle)
{
    LuaWriter w;
    w.BeginTable("SquadData");
    w.NewLine();
    w.AddInt("money", bank.reputation);
    w.AddInt("cores", bank.cores);
    w.AddBool("bIsFavor", rewardPending);
    w.AddInt("repairs", bank.repairs);
    reward.Save(w);
    w.NewLine();
    if (battle) {
        // Tells Load to leave the mechs alone, since this table does not hold them.
        w.AddBool("skip_pawns", true);
    } else {
        const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
        for (size_t i = 0; i < mechs.size(); ++i) {
            if (!mechs[i])
                continue;
            w.NewLine();
            w.NewLine();
            // Named by slot, not by a running count, so a mech returns to the same place and id on
            // loading.
            w.BeginTable("pawn" + std::to_string(i));
            mechs[i]->Save(w);
            w.EndTable();
        }
    }
    w.NewLine();
    research.SaveStorage(w);
    w.NewLine();
    store.Save(w);
    w.EndTable();
    return w.text;
}

void SquadControl::Load()
{
    LuaTable t("SquadData");
    bank = BankMeter(*lua);
    // The bank never holds less than nothing, nor more than the counters show.
    bank.reputation = savebounds::ReadInt(t, "money", 0, 0, savebounds::kMaxBank, "run save's squad");
    bank.cores = savebounds::ReadInt(t, "cores", 0, 0, savebounds::kMaxBank, "run save's squad");
    bank.repairs = savebounds::ReadInt(t, "repairs", 0, 0, savebounds::kMaxBank, "run save's squad");
    rewardPending = t.GetBool("bIsFavor", false);
    research.RefreshMechs();
    // After a save made in battle the current mech list stays as it is, and only the purse,
    // storage, reward and store are read.
    if (!t.GetBool("skip_pawns", false)) {
        ClearTipImageUnits();
        std::vector<Pawn*> mechs;
        // Three mechs, whatever the file holds.
        for (int i = 0; i < 3; ++i) {
            LuaTable pawnTable = t.GetTable("pawn" + std::to_string(i));
            // An entry without a type becomes a PunchMech, so the squad has three mechs even when
            // the file names fewer.
            Pawn* mech = GetPawnFactory().NewPawn(TEAM_PLAYER, pawnTable.GetString("type", "PunchMech"));
            mech->Load(pawnTable);
            SetTipImageUnit(mech->GetClass(), mech->GetType());
            mechs.push_back(mech);
        }
        savebounds::LogEntriesBeyond(t, "pawn", 3, "units beyond the squad's three", "the run save's squad");
        SetPawns(mechs);
    }
    research.Close();
    research.LoadStorage(t);
    reward.Load(t);
    // After the storage: the store's undo records find the very items they bought in it.
    store.Load(t);
    MarkTutorialSeen("Tutorial_Opening");
    // Taken from the tutorials seen so far, not from the run save.
    offerCombatTutorial = !IsTutorialSeen("Tutorial_Combat");
}

void SquadControl::OnIslandSecured(int securedIslands)
{
    CommitUpgrades();
    // UpdateReward asks for the island quest only while no reward is pending, so the last island's
    // flags must go before the new rewards are set up.
    rewardPending = false;
    rewardWindowDue = false;
    offerCombatTutorial = !IsTutorialSeen("Tutorial_Combat");
    leaveRequested = false;
    office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
    store.RollStock(securedIslands);
    reward.SetupRewards();
}

void SquadControl::OnMissionEnd(bool tutorial)
{
    for (Pawn* mech : GetCurrentSquad().mechs) {
        if (!mech)
            continue;
        // A mech whose pilot died flies on a stand-in that is not the squad's: it is never marked
        // downed, or its "pilot dead" card and death would come back after every mission.
        if (!mech->HasPilot())
            continue;
        std::shared_ptr<Pilot> pilot = mech->GetPilot();
        // In the tutorial every piloted mech takes this path, dead or not, and no pilot is marked
        // lost here. Otherwise death must be read now, because the reset below restores health.
        if (tutorial)
            pilot->OnMechLost(true);
        else if (mech->IsDead())
            pilot->mechLost = true;
    }
    // Each mech leaves the mission's board: a mech lost there is counted while the battle's
    // listener still hears it (its board goes with the battle), then its per-mission reset (weapon
    // uses, health, status, the mission's counters).
    for (Pawn* mech : GetCurrentSquad().mechs) {
        if (!mech)
            continue;
        mech->ClearMissionState();
        mech->OnMissionEnd();
    }
    ResolvePilotFates();
}

// Works from the mechLost and leveledUp marks alone, so it must run after they are set. The news
// is gathered for the whole squad first and updated once at the end.
void SquadControl::ResolvePilotFates()
{
    for (Pawn* mech : GetCurrentSquad().mechs) {
        if (!mech)
            continue;
        if (!mech->HasPilot())
            continue;
        std::shared_ptr<Pilot> pilot = mech->GetPilot();
        if (pilot->mechLost)
            GetPilotNews(*lua).AddLostPilot(pilot);
        if (pilot->leveledUp)
            GetPilotNews(*lua).AddPromotedPilot(pilot);
        // Cleared for lost pilots too, so a promotion is reported only once.
        pilot->leveledUp = false;
        if (!pilot->mechLost)
            continue;
        if (pilot->SurvivesMechLoss(IsPassiveSkill("Passive_Medical"))) {
            pilot->OnMechLost(false);
        } else {
            // The local pointer keeps the pilot alive once the mech lets go of it, so its id can
            // still be given to the profile.
            mech->SetPilot(nullptr);
            if (Profile* profile = GetProfile(""))
                profile->OnPilotDeath(pilot->GetId());
        }
        mech->UpdatePower();
    }
    GetPilotNews(*lua).Update();
}

// Each pilot aboard a squad mech gets the full amount; it is not shared out, and pilots in storage
// get none.
void SquadControl::AddPilotXp(int xp)
{
    AchievementRules achievements;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->HasPilot())
            mech->GetPilot()->AddXp(xp, achievements);
}

void SquadControl::CommitUpgrades()
{
    AchievementRules achievements;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech)
            mech->CommitUpgrades(achievements);
}

void SquadControl::AddWeapon(const std::string& id) { research.AddWeapon(id); }

void SquadControl::AddItem(const std::shared_ptr<Skill>& weapon)
{
    research.AddToStorage(weapon, nullptr);
}

void SquadControl::AddPilot(const std::shared_ptr<Pilot>& pilot)
{
    if (!pilot)
        return;
    if (pilot->IsSpecialPilot())
        TriggerVoiceEvent(*lua, "WYR_Found", -1, -1, -1);
    research.AddToStorage(nullptr, pilot);
}

std::vector<std::shared_ptr<Pilot>> SquadControl::GetStoredPilots(bool withSquad) const
{
    return research.GetStoredPilots(withSquad);
}

void SquadControl::RefreshNames(int oldLanguage, int newLanguage)
{
    for (const std::shared_ptr<Pilot>& pilot : research.GetStoredPilots(false))
        pilot->ResetName(oldLanguage, newLanguage);
    GetCurrentSquad().RefreshNames(newLanguage);
}

void SquadControl::AddCores(int n)
{
    // Worked out before the bank changes. With 2 cores in the bank and n = -5, the shortfall is 3,
    // which the upgrade screen is asked to remove; a gain, or a cost the bank covers, gives 0.
    const int shortfall = n < 0 && -n > bank.cores ? -n - bank.cores : 0;
    bank.AddCores(n);
    research.RemoveCores(shortfall);
}

bool SquadControl::IsMechClass(const std::string& className) const
{
    // No class, or "Any", fits even a squad without mechs.
    if (className.empty() || className == "Any")
        return true;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->GetClass() == className)
            return true;
    return false;
}

Squad SquadControl::GetSquad() const { return GetCurrentSquad(); }

int SquadControl::GetPilotGridBonus() const
{
    int bonus = 0;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->HasPilot())
            bonus += mech->GetPilot()->GetGridBonus();
    return bonus;
}

void SquadControl::AddPilotById(const std::string& id)
{
    if (!id.empty())
        research.AddPilot(id);
}

void SquadControl::RemoveFromStorage(const std::string& id)
{
    if (id.empty())
        return;
    // The upgrade screen takes the item off the squad's current mechs as well as out of the storage.
    research.SetMechs(GetCurrentSquad().mechs);
    research.RemoveFromStorage(id);
}

// Picks at random among the mechs whose id is neither a nor b. With ids 0, 1, 2, the call (0, 1)
// gives 2, and (0, 0) gives 1 or 2. The result is a place in the list, which equals the id once
// SetPawns has numbered the mechs.
int SquadControl::GetOtherMechId(int a, int b) const
{
    std::vector<int> candidates;
    const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
    for (size_t i = 0; i < mechs.size(); ++i)
        if (mechs[i] && mechs[i]->GetId() != a && mechs[i]->GetId() != b)
            candidates.push_back(static_cast<int>(i));
    // Also keeps the remainder below from dividing by zero.
    if (candidates.empty())
        return -1;
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

Point SquadControl::GetVoicePortrait(int id)
{
    const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
    // The script's tab names count from 1, so the mech in slot 0 stands by "upgrade_tab1".
    for (size_t i = 0; i < mechs.size(); ++i)
        if (mechs[i] && mechs[i]->GetId() == id)
            return LuaGetImageLoc(*lua, "upgrade_tab_portrait") + LuaGetImageLoc(*lua, "upgrade_tab" + std::to_string(i + 1));
    return LuaGetImageLoc(*lua, "strategy_ceo_portrait") - Point(GetVoiceBoxWidth(id) / 2, 0);
}

// Searches by id and skips empty slots; an id that no squad mech has gives null.
Pawn* SquadControl::GetPawn(int id) const
{
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->GetId() == id)
            return mech;
    return nullptr;
}
