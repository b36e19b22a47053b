#pragma once
// What the battle rules report as it happens: a shield broke at a point, a building was hit, a
// weapon fired, a unit died, a pilot has something to say. The rules only report; listeners decide
// what follows (the battle screen's listener plays the sound and rumbles the pad, the achievement
// rules count, the game keeps its events, counters, tips, voice lines, statistics and experience).
// A board holds one listener, a null one unless a screen installs its own, so a board nobody
// watches (a tip image, a probe, a test board) makes no sound, counts nothing and changes nothing
// the game keeps. Dispatch is synchronous: a listener runs inside the rule that reported, and may
// read the board and the action context as they stand. What a rule itself decides never depends on
// who listens: a board knows on its own whether it is a preview (Board::IsPreview).
#include <string>

#include "engine/core/GameEventBus.h"
#include "engine/core/Point.h"

class Board;
class BoardSpace;
class Pawn;
class WeaponTarget;
struct SkillEffect;

enum class FeedbackKind {
    // A space's terrain and states.
    IceBroke,           // ice turned to water
    MountainBroke,      // a mountain turned to rubble
    MountainFell,       // a mountain went during an action
    ForestCaughtFire,
    SmokeAppeared,
    SpaceFroze,         // a building or mountain was frozen in
    SpaceThawed,        // a building or mountain lost its ice block
    TileCracked,        // value: 1 when during an action
    IceCracked,         // an ice space lost a point of health
    MountainCracked,    // a mountain lost a point of health and stands
    SpaceShielded,
    SpaceShieldBroke,   // value: 1 when the hit counts (not a kill-outright)
    TileDestroyed,      // the ground gave way to a hole
    BuildingResisted,
    BuildingHit,        // a building lost people
    BuildingDamaged,    // value: 1 when it was destroyed
    SpaceWebbed,        // value: the impact material
    Unwebbed,
    Splashed,           // value: 1 in lava
    EmergeWarning,
    HealingSmoke,
    AcidSplashed,
    UnitDrowned,
    PodDestroyed,
    PodSecured,
    PodIncoming,        // value: 1 for the secret pod
    PopulationFlash,
    PopulationSpoke,    // cue: the population texts' key, space: the building
    ItemPicked,         // cue: the item's own sound
    Teleported,
    VoidShock,
    Shook,              // a unit (unit) or the board (no unit) shakes; strength: how hard
    SpaceAnimated,      // cue: the animation a step plays on the space, value: the step's push,
                        // unit: the first unit there, space: the space
    // Effects and spawns.
    DamageSound,        // cue: the step's sound, value: the impact material
    UnitDeployed,       // cue: the unit type an effect placed
    WeaponLaunched,     // cue, param, value: the launch sound
    SpawnsQueued,
    UnitEmerged,        // value: 1 when the pad should feel it
    EnemySelected,      // unit: the enemy whose turn the planner begins
    EmergeBlocked,
    // A turn's and an action's steps.
    BurningCount,       // value: the spaces on fire
    EnemyBurningReset,
    EnemyBurning,
    ActionEnded,
    // The final mission's bomb and the board's own moves.
    BombBeep,
    BombLocked,
    BombExploded,
    BoardSlid,          // value: 1 dropping in
    // Units.
    UnitShieldBroke,    // unit; value: 1 for an enemy
    ArmourTook,         // a mech's armour took a point
    UnitHit,            // unit; value: the damage
    UnitHurt,           // unit (its own hurt sound)
    MechRepaired,       // value: the health restored
    MechDamaged,        // value: 1 at its last point of health
    MechRegenerated,
    UnitKilled,         // unit; value: 1 for a minor unit
    UnitDied,           // unit (its own death sound)
    UnitFrozen,
    UnitThawed,
    UnitCaughtFire,     // value: 1 when the fire is heard
    MiteKnockedOff,
    UnitBoosted,
    BoostConsumed,
    UnitLanded,         // value: 1 a massive unit in water
    TimeTravel,
    Pushed,             // unit: a push reached it
    PushMoved,          // unit: the push moves it
    Bumped,             // value: the impact material
    PushKill,
    WaterStep,
    ShotPlanned,        // value: the planned-shot pitch
    UnitVanished,
    UnitFell,           // unit
    MechDropped,
    BuffRemoved,
    BuffGained,         // cue: the buff's sound name
    Psion,              // value: 0 regeneration, 1 attack
    FireDamage,         // unit
    SmokeDamage,        // unit; value: the health the smoke took
    FinalWarp,
    MechLost,           // a mech dead at the end of the mission
    UnitMoved,          // unit (its own move sound)
    LevelUp,            // unit: its pilot reached a new level
    // An undone move takes back what it counted.
    UndoneDamage,       // value: the damage taken back
    UndoneFullHealth,   // the unit is whole again
    UndoneBoost,
    UndoneDeath,
    MissionDamageUndone, // value: what the undo took off the unit's mission damage (either sign)
    // Weapons and what flies.
    ImpactSound,        // cue, param, value: a flying object's own sound (launch, arrival, fall)
    PylonDropped,       // cue: the dropped object's image
    PylonLanded,
    WeaponFiring,       // effect, target: before the effect runs
    WeaponFired,        // effect, target: after
    // The battle screen's own steps, sounds and music (cue: the step's name or the sound's path).
    ScreenEvent,
    // What the game keeps of a battle: the scripts read these, the profile remembers them, pilots
    // grow by them. A listened board's listener raises them; a preview's board drops them.
    GameEvent,          // id: the game event, value: its value
    NamedCounter,       // cue: the counter, value: what is added to it
    Tutorial,           // cue: the tip's text id, at: where it points
    TutorialSeen,       // cue: the tip's text id, taken as read without being shown
    TipsCleared,        // the tips anchored at the point close
    ActionFinished,     // unit: the actor; the voice line for what the action did is picked
    VoiceLine,          // cue: the voice event, value and id: the units it names (-1: none)
    KillCounted,        // unit: the victim; value: TEAM_MECH or TEAM_ENEMY (the career statistics)
    ExperienceEarned,   // receiver: the unit whose pilot earns it, value: the experience
    // The power grid's changes (reported to the grid's own listener, PowerBar::SetFeedback, and to
    // the view that shows it, PowerBar::SetShownBy).
    PowerGained,        // value: the power gained (after the difficulty's doubling)
    PowerOverflowed,    // value: the gain's surplus over the maximum, id: the overpower now
    PowerLost,          // value: the power a visible loss takes
    PowerLow,           // a change left the grid below 4
    GridResisted,       // value: the hit the defence roll resisted
    // A pilot's and a mech's records, also off the board (reported to the listener the caller hands).
    PilotTopLevel,      // a pilot reached its last level
    UpgradeCommitted,   // a weapon with a powered upgrade was committed to its mech
};

struct FeedbackEvent {
    FeedbackKind kind;
    Point at{-1, -1};
    int value = 0;
    const Pawn* unit = nullptr;
    std::string cue;
    std::string param;
    const SkillEffect* effect = nullptr;
    const WeaponTarget* target = nullptr;
    BoardSpace* space = nullptr;
    int id = -1;
    Pawn* receiver = nullptr;
    float strength = 0.0f;

    FeedbackEvent(FeedbackKind k, Point p = Point(-1, -1), int v = 0) : kind(k), at(p), value(v) {}
};

// The reports of what the game keeps.
FeedbackEvent GameEventReport(int id, int value = GAME_EVENT_NO_VALUE);
FeedbackEvent NamedCounterReport(const std::string& name, int amount);
FeedbackEvent TutorialReport(const std::string& textId, const Point& at);
// A voice event for the scripts' lines, naming up to two units by id.
FeedbackEvent VoiceReport(const std::string& voiceEvent, int pawn1 = -1, int pawn2 = -1);
// A shake of the given strength: of the unit, or of the board for none.
FeedbackEvent ShakeReport(float strength, const Pawn* unit = nullptr);

class BattleFeedback {
public:
    BattleFeedback() = default;
    virtual ~BattleFeedback() = default;
    BattleFeedback(const BattleFeedback&) = delete;
    BattleFeedback& operator=(const BattleFeedback&) = delete;

    virtual void Report(const FeedbackEvent&) {}
};

// The listener that drops everything.
BattleFeedback& NullFeedback();

// While it lives, a board's reports go to the null listener and the board is a preview: a probe
// that runs real rules on a real board is heard by nobody, counts nothing, and does what a
// preview does (rolls no grid, shows no reward).
class SilencedBoard {
public:
    explicit SilencedBoard(Board* board);
    ~SilencedBoard();
    SilencedBoard(const SilencedBoard&) = delete;
    SilencedBoard& operator=(const SilencedBoard&) = delete;

private:
    Board* board;
    BattleFeedback* listener;
    bool wasPreview;
};
// The listener of a board, the null one for no board.
BattleFeedback& FeedbackOf(const Board* board);
// Whether rules run on no battle: a preview's or a probe's board (Board::IsPreview), or no board at
// all. What only a real battle may do (roll the grid's resistance, show the rewards of a kill)
// stays undone there.
bool IsPreviewBoard(const Board* board);
