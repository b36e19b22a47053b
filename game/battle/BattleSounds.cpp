/*
 * Turns each reported battle event into sound, pad rumble and spoken-line game events, then hands
 * it on to the battle's record and achievement rules. Events that need no data of their own are
 * looked up in a constant table; the others go through a switch that reads the event's value, cue
 * text, parameter, unit or space. Helpers in the unnamed namespace cover a unit's own sounds and
 * the lines tied to space animations. Whatever was heard or felt, the record, the achievements and
 * the optional observer get the event last, in that order.
 */
#include "game/battle/BattleSounds.h"

#include <string>

#include "Utilities/SoundControl.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Tremble.h"
#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/units/Pawn.h"

namespace {

// The sound and the rumble of the events that always sound the same.
struct Cue {
    // The lookup key. Report stops at the first row with this kind, so a second row for the same
    // kind would have no effect.
    FeedbackKind kind;
    // Null when the event is felt but not heard, as for TimeTravel, which has only a rumble.
    const char* sound;
    // Null when the pad stays still for this event.
    const char* rumble;
};

// A kind listed here never reaches the switch in Report, so one that needs the event's value, cue
// or unit must stay out of the table and get a case there instead.
const Cue kCues[] = {
    {FeedbackKind::IceBroke, "props/ice_break", nullptr},
    {FeedbackKind::MountainBroke, "props/mountain_break", nullptr},
    {FeedbackKind::ForestCaughtFire, "/props/forest_fire", nullptr},
    {FeedbackKind::SmokeAppeared, "/props/smoke_cloud", nullptr},
    {FeedbackKind::SpaceFroze, "/props/freezing", nullptr},
    {FeedbackKind::SpaceThawed, "/props/ice_break", "shield_down"},
    {FeedbackKind::TileCracked, "/props/tile_cracking", nullptr},
    {FeedbackKind::IceCracked, "/props/ice_break", nullptr},
    {FeedbackKind::MountainCracked, "/props/mountain_crack", nullptr},
    {FeedbackKind::SpaceShielded, "/props/shield_activated", nullptr},
    {FeedbackKind::SpaceShieldBroke, "/props/shield_destroyed", "shield_down"},
    {FeedbackKind::TileDestroyed, "/props/ground_break_tile", nullptr},
    {FeedbackKind::BuildingResisted, "/ui/battle/activity_resisted", nullptr},
    {FeedbackKind::Unwebbed, "/enemy/shared/unweb", nullptr},
    {FeedbackKind::EmergeWarning, "/ui/battle/emerge_warning", nullptr},
    {FeedbackKind::HealingSmoke, "/weapons/healing_smoke", nullptr},
    {FeedbackKind::AcidSplashed, "/props/acid_splash", nullptr},
    {FeedbackKind::PodDestroyed, "/props/pod_destroyed", nullptr},
    {FeedbackKind::PodSecured, "/ui/battle/pod_secured", nullptr},
    {FeedbackKind::PopulationFlash, "/ui/battle/population_points", nullptr},
    {FeedbackKind::Teleported, "/props/teleport", nullptr},
    {FeedbackKind::VoidShock, "/weapons/electric_whip", nullptr},
    {FeedbackKind::EmergeBlocked, "/ui/battle/emerge_resisted", nullptr},
    {FeedbackKind::EnemySelected, "/ui/battle/highlight_terrain_unit", nullptr},
    {FeedbackKind::BombBeep, "/props/final_bomb_beep", nullptr},
    {FeedbackKind::BombLocked, "/props/final_bomb_beep_end", nullptr},
    {FeedbackKind::UnitShieldBroke, "/props/shield_destroyed", "shield_down"},
    {FeedbackKind::MechRepaired, "/ui/map/repair_mech", nullptr},
    {FeedbackKind::UnitFrozen, "/props/freezing", nullptr},
    {FeedbackKind::UnitThawed, "/props/ice_break", "shield_down"},
    {FeedbackKind::MiteKnockedOff, "/props/mite_knockoff", nullptr},
    {FeedbackKind::UnitBoosted, "/ui/battle/boost_obtained", nullptr},
    {FeedbackKind::BoostConsumed, "/ui/battle/boost_consumed", nullptr},
    {FeedbackKind::TimeTravel, nullptr, "mech_timetravel"},
    {FeedbackKind::PushMoved, "/enemy/shared/moved", nullptr},
    {FeedbackKind::WaterStep, "/props/water_splash_small", nullptr},
    {FeedbackKind::UnitFell, "/enemy/shared/fall", nullptr},
    {FeedbackKind::MechDropped, "/mech/land", nullptr},
    {FeedbackKind::BuffRemoved, "/ui/battle/buff_removed", nullptr},
    {FeedbackKind::FinalWarp, "/props/final_mech_warp", nullptr},
    {FeedbackKind::LevelUp, "/ui/general/level_up", nullptr},
};

// Builds the sound's path from the unit's own sound location followed by the action name, such as
// "hurt", "death" or "move". An event without a unit makes no sound here.
void PlayUnitSound(const Pawn* unit, const char* what)
{
    if (unit)
        PlaySound(unit->GetSoundLocation() + what);
}

// The spoken lines about a belt, a bolt or a gust: their game events follow the animation a step
// plays on a space.
void RaiseAnimationEvents(const FeedbackEvent& e)
{
    // The cue is matched by substring, so a marker may stand anywhere in the animation's name, and
    // the first of the three markers found decides the branch.
    const Pawn* unit = e.unit;
    if (e.cue.find("Conveyor_") != std::string::npos) {
        // A mech that cannot be pushed the way e.value says would not be carried by the belt, so
        // it gets no line.
        if (unit && unit->IsMech() && !unit->IsPushBlocked(e.value))
            AddGameEvent(EVENT_BELT_MECH, unit->GetId());
    } else if (e.cue.find("LightningBolt") != std::string::npos) {
        // Unlike the belt and wind lines, this one carries no unit id: the event is raised with
        // the no-value marker.
        if (unit && unit->IsTeam(TEAM_ENEMY_NOT_BOT))
            AddGameEvent(EVENT_LIGHTNING, GAME_EVENT_NO_VALUE);
    } else if (e.cue.find("windpush_") != std::string::npos) {
        // If the space holds no mech that the wind can push, a building on it may answer with its
        // population text instead. At most one of the two happens for an event.
        if (unit && unit->IsMech() && !unit->IsPushBlocked(e.value))
            AddGameEvent(EVENT_WIND_MECH, unit->GetId());
        else if (e.space && e.space->IsBuilding())
            e.space->ShowPopulationText("Wind_Triggered");
    }
}

// A building's people speak up, unless the sound is muted: a battle being set up or a save being
// loaded is heard by nobody yet.
}  // namespace

// Plays the event's table row or its switch case, never both, then passes the event on. The
// forwarding at the end is outside both, so even a kind without feedback is still recorded and
// counted.
void BattleSounds::Report(const FeedbackEvent& e)
{
    // Stays false when no table row matches, which is what lets the switch run.
    bool found = false;
    for (const Cue& cue : kCues) {
        if (cue.kind != e.kind)
            continue;
        if (cue.sound)
            PlaySound(cue.sound);
        if (cue.rumble)
            GamepadRumbleByName(cue.rumble);
        found = true;
        break;
    }
    if (!found) {
        switch (e.kind) {
        case FeedbackKind::BuildingDamaged:
            // A nonzero value selects the sound of a building destroyed outright, zero that of
            // partial destruction.
            PlaySound(e.value ? "/props/building_destroyed" : "/props/building_destroyed_partial");
            break;
        case FeedbackKind::SpaceWebbed:
            // The value is passed to the sound as its "impact_index" parameter, so one sound can
            // vary with the event.
            PlaySound("/impact/generic/web", "impact_index", e.value);
            GamepadRumbleByName("webbed");
            break;
        case FeedbackKind::Splashed: PlaySound(e.value ? "/props/lava_splash" : "/props/water_splash"); break;
        case FeedbackKind::PodIncoming:
            // A nonzero value adds a sound before the usual warning rather than replacing it: both
            // are started.
            if (e.value)
                PlaySound("/ui/battle/wyr_pod_incoming");
            PlaySound("/ui/battle/pod_incoming_warning");
            break;
        case FeedbackKind::ItemPicked: PlaySound(e.cue); break;
        case FeedbackKind::DamageSound: PlaySound(e.cue, "impact_index", e.value); break;
        case FeedbackKind::WeaponLaunched: PlaySound(e.cue, e.param, e.value); break;
        case FeedbackKind::UnitEmerged:
            if (e.value)
                GamepadRumbleByName("crawlout");
            break;
        case FeedbackKind::BombExploded:
            PlaySound("/props/final_bomb_explode");
            // This instance is shared through SoundControl. It is stopped with a fade-out,
            // released, and then replaced by an empty instance, so later code does not go on using
            // the released handle.
            if (ExclusiveSoundInstance.IsValid()) {
                ExclusiveSoundInstance.Stop(SoundRuntime::STOP_ALLOWFADEOUT);
                ExclusiveSoundInstance.Release();
                ExclusiveSoundInstance = SoundRuntime::EventInstance();
            }
            GamepadRumbleByName("final_explosion");
            break;
        case FeedbackKind::Shook: RumbleForShake(e.strength, -1.0f); break;
        case FeedbackKind::BoardSlid: GamepadRumbleByName(e.value ? "board_dropin" : "board_floatout"); break;
        case FeedbackKind::UnitHurt: PlayUnitSound(e.unit, "hurt"); break;
        case FeedbackKind::MechDamaged:
            // With a zero value the damage makes no sound from this case, yet the event is still
            // recorded below.
            if (e.value)
                PlaySound("/ui/battle/critical_damage");
            break;
        case FeedbackKind::UnitDied: PlayUnitSound(e.unit, "death"); break;
        case FeedbackKind::UnitMoved: PlayUnitSound(e.unit, "move"); break;
        case FeedbackKind::UnitCaughtFire:
            if (e.value)
                PlaySound("/props/fire_damage");
            break;
        case FeedbackKind::UnitLanded:
            // The splash depends on the value, but the landing rumble comes with every landing.
            if (e.value)
                PlaySound("/props/water_splash_small");
            GamepadRumbleByName("pawn_lands");
            break;
        case FeedbackKind::Bumped: PlaySound("/impact/general", "impact_index", e.value); break;
        case FeedbackKind::ShotPlanned: PlaySound("/ui/battle/enemy_move_planned", "pitch", e.value); break;
        case FeedbackKind::BuffGained: PlaySound(std::string("/ui/battle/buff_") + e.cue); break;
        case FeedbackKind::Psion: PlaySound(e.value ? "/ui/battle/psion_attack" : "/ui/battle/psion_regeneration"); break;
        case FeedbackKind::FireDamage:
            PlaySound("/props/fire_damage");
            // Only a living unit of the enemy team adds its hurt sound to the fire. Player units
            // and units already dead leave just the fire sound.
            if (e.unit && e.unit->GetTeam() == TEAM_ENEMY && !e.unit->IsDead())
                PlayUnitSound(e.unit, "hurt");
            break;
        case FeedbackKind::SpaceAnimated: RaiseAnimationEvents(e); break;
        case FeedbackKind::ImpactSound: PlaySound(e.cue, e.param, e.value); break;
        case FeedbackKind::PylonDropped:
            // The falling object is heard by what it looks like.
            if (e.cue.find("building") != std::string::npos || e.cue.find("bomb") != std::string::npos)
                PlaySound("props/pylon_fall");
            else if (e.cue.find("shotdown_rock") != std::string::npos)
                PlaySound("props/boulder_fall");
            // A cue matching neither group falls silently; the rumble belongs to PylonLanded.
            break;
        case FeedbackKind::PylonLanded: GamepadRumbleByName("dropper"); break;
        case FeedbackKind::SmokeDamage:
            PlaySound("/props/electric_smoke_damage");
            // The same rule as for fire damage: the hurt sound is added for living enemies only.
            if (e.unit && e.unit->GetTeam() == TEAM_ENEMY && !e.unit->IsDead())
                PlayUnitSound(e.unit, "hurt");
            break;
        // Kinds with neither a row nor a case are silent, but still go on to the listeners below.
        default: break;
        }
    }
    // These calls must stay outside the lookup and the switch, or events found in the table would
    // be lost to the record and the achievements.
    record.Report(e);
    achievements.Report(e);
    // Called last, so an observer sees the event after the record and the achievements have
    // handled it.
    if (observer)
        observer->Report(e);
}
