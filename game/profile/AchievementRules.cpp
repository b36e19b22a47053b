/*
 * Turns events of the battle and the run into achievement counters on the current profile. Report
 * receives each event and either updates counters directly or hands shots, deaths and hits to the
 * helpers above it. A shot is handled twice: CountShotBefore clears the per-shot counters and
 * reads the board while units still stand in their old places, and CountShotAfter adds what the
 * shot's steps achieved. Deaths, hits and pushes reported in between add to the cleared counters,
 * so the order of these events matters. Undo events take back what the undone action had added.
 */
#include "game/profile/AchievementRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Screen.h"
#include "game/board/BoardTypes.h"
#include "game/board/SkillEffect.h"
#include "game/board/WeaponTarget.h"
#include "game/board/GameEvents.h"
#include "game/profile/Profile.h"
#include "game/profile/QuestTracker.h"
#include "game/units/Pawn.h"

namespace {

// The last argument picks the kind of update: 0 adds the value to the counter, and 1, as in Set,
// replaces it. Without a profile the event is dropped.
void Add(const char* name, int value = 1)
{
    if (Profile* profile = GetProfile(""))
        profile->UpdateTracker(name, value, 0);
}
void Set(const char* name, int value)
{
    if (Profile* profile = GetProfile(""))
        profile->UpdateTracker(name, value, 1);
}
// A counter whose unlock is saved at once (it can unlock in the middle of a turn).
void AddAndSave(const char* name)
{
    Profile* profile = GetProfile("");
    // The profile is saved only when the update reports an unlock, so ordinary counting does not
    // write a file each time.
    if (profile && profile->UpdateTracker(name, 1, 0))
        profile->Save();
}

// Matches a part of the name, so variants count as well: "Prime_Punchmech_A" contains
// "Prime_Punchmech".
bool Contains(const std::string& text, const char* fragment) { return text.find(fragment) != std::string::npos; }

// Straight-line distance in tiles: 3 across and 4 down give 5. Along a row or column it equals the
// number of tiles moved.
float Distance(const Point& a, const Point& b)
{
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// A null unit is accepted and counts as no enemy, so callers may pass an event's unit unchecked.
bool IsEnemy(const Pawn* unit) { return unit && unit->GetTeam() == TEAM_ENEMY; }
bool IsMech(const Pawn* unit) { return unit && unit->IsMech(); }

// The counters of one shot: reset before it resolves (the units and the board add to some of them
// while it does), and those read from the shot's own steps.
void CountShotBefore(const SkillEffect& shot, const WeaponTarget* board)
{
    // These counters measure a single shot. Without the reset, results of separate shots would add
    // up to an unlock.
    for (const char* name : {"Archive_B_3", "Squad_Heat_2", "Archive_A_2", "Squad_Bomber_3", "Pinnacle_B_2",
                             "Squad_Spiders_3", "Squad_Heat_3", "Squad_Mist_3"})
        Set(name, 0);
    const std::string& family = shot.sSkill;
    const DamageList& steps = shot.effect;
    if (Contains(family, "Laser")) {
        Set("Pinnacle_A_2", 0);
        int hits = 0;
        // Counts damaging steps on tiles that hold an enemy. It has to happen before the shot
        // resolves, since a killed or pushed enemy would no longer be found there.
        for (const SpaceDamage& step : steps)
            if (step.iDamage > 0 && board && board->IsPawnTeam(step.loc, TEAM_ENEMY))
                ++hits;
        Add("Pinnacle_A_2", hits);
    }
    if (Contains(family, "Science_TC_Control") && !steps.empty()) {
        const PointList& path = steps.back().movePath;
        // Adds the tiles between the path's ends, across plus down: from (2,3) to (5,1) is 3 + 2 =
        // 5. The enemy is looked up at the start of the path, where it stands until the shot
        // resolves, and a path of one point is no move.
        if (path.size() > 1 && board && board->IsPawnTeam(path.front(), TEAM_ENEMY))
            Add("Squad_Mist_2", std::abs(path.front().x - path.back().x) + std::abs(path.front().y - path.back().y));
    }
}

void CountShotAfter(const SkillEffect& shot, const WeaponTarget* board)
{
    const std::string& family = shot.sSkill;
    const DamageList& steps = shot.effect;
    if (Contains(family, "Ranged_Ice"))
        Add("Pinnacle_B_1");
    if (Contains(family, "Prime_Lightning")) {
        // Restarts the count for each shot, then adds one for every step that deals damage,
        // whoever stands there.
        Set("Detritus_A_1", 0);
        int hits = 0;
        for (const SpaceDamage& step : steps)
            if (step.iDamage > 0)
                ++hits;
        Add("Detritus_A_1", hits);
    }
    if (Contains(family, "Science_MassShift")) {
        int pushes = 0;
        for (const SpaceDamage& step : steps)
            if (step.iPush != DIR_NONE && board && board->IsPawnSpace(step.loc))
                ++pushes;
        // At least five occupied tiles must be pushed by the one shot, and the counter then rises
        // by one, not by the number of pushes.
        if (pushes > 4)
            Add("Squad_Spiders_2");
    }
    // The last step marks where the dash ended: from (1,2) to (6,2) is exactly 5 and counts. This
    // first point is what later lets CountDeath add the kill.
    if (Contains(family, "Prime_Punchmech") && !steps.empty() && Distance(steps.back().loc, shot.piOrigin) >= 5.0f)
        Add("Archive_A_2");
    // The size test protects the read of the third step, which must fall on the bomb unit.
    if (Contains(family, "Brute_PierceShot") && steps.size() >= 3 && board &&
        board->GetPawnType(steps[2].loc) == "DeployUnit_Bomby")
        Add("Squad_Bomber_3");
    if (Contains(family, "Science_Swap") && Distance(shot.piOrigin, shot.piTarget) >= 4.0f)
        Add("Rust_B_1");
}

// A minor enemy is left out of Pinnacle_B_3 but still counts for the other trackers here.
void CountDeath(const Pawn& unit, bool minor)
{
    if (unit.GetTeam() == TEAM_ENEMY) {
        if (!minor)
            Add("Pinnacle_B_3");
        ActionContext context = GetActionContext();
        // The acting team is the enemy's own, so this counts enemies that die during an enemy
        // action.
        if (context.team == TEAM_ENEMY)
            Add("Archive_B_2");
        // A kill by the punch or the piercing shot counts only on top of the shot's own feat (the
        // long dash, the shot through the bomb), which the shot counted as it fired: a mod weapon
        // sharing the family name kills twice without it and must not earn the achievement.
        struct WeaponTracker {
            const char* weapon;
            const char* tracker;
            // When set, the kill counts only if the tracker is already above zero, that is, if
            // CountShotAfter has recorded the feat for this shot.
            bool afterFeat;
        };
        static const WeaponTracker kWeaponTrackers[] = {{"Prime_Punchmech", "Archive_A_2", true},
                                                        {"Brute_PierceShot", "Squad_Bomber_3", true},
                                                        {"Brute_Mirrorshot", "Pinnacle_B_2", false},
                                                        {"Brute_TC_Ricochet", "Squad_Spiders_3", false}};
        for (const WeaponTracker& w : kWeaponTrackers)
            if (Contains(context.action, w.weapon) && (!w.afterFeat || GetProfile("")->GetTrackerValue(w.tracker) > 0))
                Add(w.tracker);
    }
    const std::string& type = unit.GetType();
    // Applies to both teams, since it stands outside the enemy test; the three listed object types
    // are not counted.
    if (type != "Wall" && type != "RockThrown" && type != "AcidVat")
        Add("Squad_Bomber_2");
}

void CountHit(const FeedbackEvent& e)
{
    ActionContext context = GetActionContext();
    bool enemy = e.unit && e.unit->IsTeam(TEAM_ENEMY);
    // Needs a single hit of 8 or more on an enemy while some pawn is acting; smaller hits are not
    // summed.
    if (e.value >= 8 && enemy && context.pawnId != -1 && e.param == "dealt")
        Add("Detritus_B_3");
    // Sums the damage instead of the hits: 2 and then 3 give 5. CountShotBefore returns it to zero
    // at the next shot.
    if (enemy && Contains(context.action, "Brute_TC_DoubleShot"))
        Add("Squad_Heat_3", e.value);
    // Unlike the line above, this takes damage to units of either team.
    if (Contains(context.action, "Brute_KickBack"))
        Add("Squad_Mist_3", e.value);
}

}  // namespace

// The meaning of the event's value depends on its kind: an amount to add, a new total, or a flag
// where zero means the event does not count.
void AchievementRules::Report(const FeedbackEvent& e)
{
    switch (e.kind) {
    case FeedbackKind::MountainFell: Add("Squad_Cataclysm_3"); break;
    case FeedbackKind::TileCracked:
        if (e.value)
            Add("Squad_Cataclysm_1");
        break;
    case FeedbackKind::SpaceShieldBroke:
        if (e.value)
            Add("Pinnacle_A_3");
        break;
    case FeedbackKind::MechRegenerated: Add("Squad_Mist_1", e.value); break;
    case FeedbackKind::BuildingHit:
        // Rust_A_3 gathers several kinds of loss: it also rises when a mech is damaged or
        // vanishes.
        Add("Rust_A_3");
        Add("Global_Island_Building");
        break;
    case FeedbackKind::UnitDrowned: Add("Archive_A_1"); break;
    case FeedbackKind::UnitDeployed:
        if (Contains(e.cue, "DeployUnit_Aracnoid"))
            Add("Squad_Spiders_1");
        break;
    // A new set of spawns starts the count again, so Detritus_A_3 holds the blocks since spawns
    // were last queued. The other two counters raised by a block are not reset here.
    case FeedbackKind::SpawnsQueued: Set("Detritus_A_3", 0); break;
    case FeedbackKind::EmergeBlocked:
        Add("Detritus_A_3");
        Add("Squad_Bomber_1");
        Add("Global_Meta_Block");
        break;
    // The event carries the present total, so it replaces the counter; adding would count the same
    // fires again.
    case FeedbackKind::BurningCount: Set("Rust_B_2", e.value); break;
    case FeedbackKind::EnemyBurningReset: Set("Rust_B_3", 0); break;
    // Counts up from the reset event just above, one for each burning enemy reported.
    case FeedbackKind::EnemyBurning: AddAndSave("Rust_B_3"); break;
    case FeedbackKind::ActionEnded:
        // Cleared at the end of an action as well as before a shot, so that pushes and kills
        // happening between actions do not build on the last one.
        Set("Archive_B_3", 0);
        Set("Pinnacle_A_2", 0);
        Set("Pinnacle_B_2", 0);
        break;
    case FeedbackKind::UnitShieldBroke:
        if (e.value)
            Add("Pinnacle_A_3");
        break;
    case FeedbackKind::ArmourTook: Add("Archive_B_1"); break;
    case FeedbackKind::UnitHit: CountHit(e); break;
    case FeedbackKind::MechRepaired:
        // Only a positive amount is added, so a repair that restored nothing leaves the counter
        // alone.
        if (e.value > 0)
            Add("Detritus_B_1", e.value);
        break;
    case FeedbackKind::MechDamaged:
        Add("Rust_A_3");
        Add("Global_Island_Mechs");
        break;
    case FeedbackKind::UnitDied:
        // The event's value serves as the minor flag here, and an event without a unit is skipped
        // because CountDeath takes a reference.
        if (e.unit)
            CountDeath(*e.unit, e.value != 0);
        break;
    case FeedbackKind::UnitCaughtFire:
        // Credits the fire to the player only while one of the player's own actions is under way.
        if (IsEnemy(e.unit) && GetActionContext().team == TEAM_PLAYER)
            Add("Squad_Heat_2");
        break;
    case FeedbackKind::UnitBoosted: Add("Squad_Heat_1"); break;
    case FeedbackKind::Pushed:
        if (IsEnemy(e.unit))
            Add("Archive_B_3");
        break;
    case FeedbackKind::PushKill: Add("Pinnacle_A_1"); break;
    case FeedbackKind::UnitVanished:
        if (IsMech(e.unit))
            Add("Rust_A_3");
        break;
    case FeedbackKind::UnitFell:
        if (IsEnemy(e.unit))
            Add("Squad_Cataclysm_2");
        break;
    case FeedbackKind::SmokeDamage: Add("Rust_A_2", e.value); break;
    case FeedbackKind::MechLost: Add("Detritus_B_2"); break;
    case FeedbackKind::UndoneDamage:
        // The event gives the amount as a positive number, so it is negated: undoing 3 lowers both
        // counters by 3.
        Add("Squad_Mist_1", -e.value);
        Add("Detritus_B_1", -e.value);
        break;
    case FeedbackKind::UndoneFullHealth: Add("Global_Island_Mechs", -1); break;
    case FeedbackKind::UndoneBoost: Add("Squad_Heat_1", -1); break;
    // Lowers only Squad_Bomber_2; the other counters raised by CountDeath keep their values.
    case FeedbackKind::UndoneDeath: Add("Squad_Bomber_2", -1); break;
    case FeedbackKind::PowerGained: Add("Global_Island_Power", e.value); break;
    case FeedbackKind::PowerOverflowed: Add("Rust_A_1", e.value); break;
    case FeedbackKind::PowerLow: Add("Global_Challenge_Power"); break;
    case FeedbackKind::PilotTopLevel: Add("Global_Pilot_Max"); break;
    case FeedbackKind::UpgradeCommitted: AddAndSave("Global_Challenge_Mods"); break;
    // The run's quest with id 1 counts what the units' own mission damage counters count.
    case FeedbackKind::MissionDamageUndone: QuestTracker::AddProgress(1, e.value); break;
    case FeedbackKind::WeaponFiring:
        // A shot event without an effect has no steps to read, so it neither resets nor counts
        // anything.
        if (e.effect)
            CountShotBefore(*e.effect, e.target);
        break;
    case FeedbackKind::WeaponFired:
        if (e.effect)
            CountShotAfter(*e.effect, e.target);
        break;
    default: break;
    }
}
