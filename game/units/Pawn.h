#pragma once
// One unit of the game: a player mech, an enemy, an object that stands on a space. Its unit type
// is a script table whose name is the unit's type; every property of the type is read through
// the type's "Get" + property method. Units are made and owned only by the unit registry
// (PawnFactory); everything else holds plain pointers. Scripts see a unit as "BoardPawn".
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Shaker.h"
#include "engine/ui/ValueBar.h"
#include "game/board/BattleFeedback.h"
#include "game/board/BoardTypes.h"
#include "game/board/GameEvents.h"
#include "game/board/WeaponAnimation.h"
#include "game/units/Reactor.h"
#include "engine/ui/AlertText.h"
#include "game/units/PawnLook.h"
#include "game/units/PawnRef.h"
#include "game/units/SkillManager.h"
#include "game/units/XpMarker.h"

class ActiveLua;
class LuaEnv;
class Board;
class LuaTable;
class LuaWriter;
class ParticleEmitter;
class Pilot;
class Skill;
struct SpaceDamage;

// How a unit arrives on or leaves the board (the member exitState): dropped from above, emerging
// (a spawned unit), falling (into a hole or water; late: after the space's own destruction plays),
// flying away, or none of these.
enum {
    EXIT_LANDING = 0,
    EXIT_EMERGING = 1,
    EXIT_FALLING = 2,
    EXIT_FLYING_AWAY = 3,
    EXIT_FALLING_LATE = 4,
    EXIT_NONE = 5,
};

// Damage kinds of the unit's damage steps.
enum { DAMAGE_KIND_WEAPON = 0, DAMAGE_KIND_BUMP = 1, DAMAGE_KIND_EXPLOSION = 2 };

enum {
    IMPACT_NULL = 0,
    IMPACT_METAL = 1,
    IMPACT_ROCK = 2,
    IMPACT_FLESH = 3,
    IMPACT_INSECT = 4,
    IMPACT_BLOB = 5,
    IMPACT_SHIELD = 6,
    IMPACT_WATER = 7,
};

// Psion effect ids a unit can carry.
enum {
    LEADER_NONE = 0,
    LEADER_HEALTH = 1,
    LEADER_VINES = 2,
    LEADER_REGEN = 4,
    LEADER_ARMOR = 5,
    LEADER_EXPLODE = 6,
    LEADER_BOSS = 7,
    LEADER_TENTACLE = 8,
    LEADER_SPIDER = 9,
    LEADER_FIRE = 10,
    LEADER_BOOSTED = 11,
    LEADER_NECRO = 12,
};

// Health and statuses, held by every unit (its current state and its undo copy).
struct PawnState {
    ValueBar health{5, 5};
    bool bOnFire = false;
    bool bFrozen = false;
    bool bGuard = false;
    bool bAcid = false;
    bool bForceField = false;
    bool bBoosted = false;
    bool bInjured = false;
    int iStateBonus = 0;
    bool bInfected = false;

    // The state keys of a save table; the flags only when full.
    void Save(LuaWriter& writer, bool full) const;
    void Load(const LuaTable& table);
    // How the saved flags are written: a unit on the board writes those that are set, one off the
    // board none, the remembered neighbours of a space every one. Health follows them in Save.
    enum class Flags { Set, None, All };
    template <class V>
    void VisitFields(V& v, Flags flags);
    // Health back to the maximum, changes dropped, every flag off; the state bonus stays.
    void Reset();
};

class Pawn : public SkillManager, public Shaker {
public:
    // A unit reads its type from, and runs its hooks in, the script environment it is made in (the
    // unit factory's).
    Pawn(ActiveLua& lua, int team, const std::string& type);
    ~Pawn() override;

    // --- virtual operations of the weapon list, answered for a unit
    bool IsAbility(const std::string& name) const override;
    bool IsDead() const override;
    PointList GetExtraSpaces() const override { return extraSpaces; }
    std::string GetClass() const override { return sClass; }
    std::string GetSoundLocation() const override { return sSoundLocation; }
    Point GetSpace() const override { return location; }

    // --- unit type
    void LoadType(const std::string& typeName);
    void SetImage(int paletteRow, const std::string& image);
    void SetImageOffset(int paletteRow);
    void SetCustomAnim(const std::string& image);
    // The sprite variants a unit type may give (suffixes of its image), by index.
    static constexpr int kVariantBroken = 1;
    static constexpr int kVariantEmerge = 3;
    static constexpr int kVariantDeath = 6;
    static constexpr int kVariantNoShadow = 8;
    // The look's drawRow when the unit was not drawn (sunk in water).
    static constexpr int kNotDrawnRow = 9;
    // Sprite variant i; the broken variant falls back to the death image when there is none.
    Animation* GetAnim(int i);
    int GetAnimCount() const { return static_cast<int>(anims.size()); }
    std::string GetTypeName() const;
    int GetTier() const;
    // Type properties read when they are asked for.
    bool IsBurrower() const;
    bool IsTempUnit() const;
    bool IsAvoidingMines() const;
    bool IsRanged() const;
    int GetDangerScore() const;
    bool IsNonGridStructure() const;

    // --- plain queries and setters
    int GetId() const { return id; }
    // A reference that reads null once this unit is destroyed (what outlives a call holds).
    PawnRef GetRef() const { return lifeline.Ref(); }
    // The loaders of the squad's mechs give them their saved ids; the counter moves past them.
    void SetId(int newId);
    const std::string& GetType() const { return type; }
    int GetTeam() const { return iTeamId; }
    void SetTeam(int team);
    bool IsPlayer() const { return iTeamId == TEAM_PLAYER; }
    bool IsPlayerControlled() const { return iTeamId == TEAM_PLAYER && !bNeutral; }
    bool IsEnemy() const { return iTeamId == TEAM_ENEMY; }
    bool IsTechnoVek() const { return GetClass() == "TechnoVek"; }
    bool IsMassive() const { return bMassive && (!IsDead() || bCorpse); }
    bool IsCritical() const { return GetHealth() <= 1 && state.health.GetMax() > 1; }
    int GetHealth() const { return state.health.GetValue(); }
    void SetHealth(int n);
    int GetTurnCount() const { return iTurnCount; }
    void GuardPawn(bool guard) { state.bGuard = guard; }
    // A unit that cannot be pushed guards its space.
    bool IsGuarding() const { return !bPushable; }
    void SetInvisible(bool invisible) { bInvisible = invisible; }
    bool IsInvisible() const { return bInvisible; }
    void SetNeutral(bool neutral) { bNeutral = neutral; }
    bool IsNeutral() const { return bNeutral; }
    void SetMech() { mech = true; }
    bool IsMech() const { return mech; }
    void SetMissionCritical(bool critical) { bMissionCritical = critical; }
    bool IsMissionCritical() const { return bMissionCritical; }
    bool CanFlip() const { return bCanFlip; }
    bool IsMinor() const { return bMinor; }
    int GetImageOffset() const { return offset; }
    int GetFaction() const { return iFaction; }
    int GetLeader() const { return iLeader; }
    int GetImpactMaterial() const { return iImpactMaterial; }
    bool IsTeleporter() const { return bTeleporter && !IsDead(); }
    bool IsJumper() const { return bJumper && !IsDead(); }
    bool LeavesCorpse() const { return bCorpse; }
    // A mech the board is flying in or out does not colour the space under it.
    bool HasSpaceColor() const { return bSpaceColor && !bLeaving; }
    const std::string& GetPortrait() const { return portrait; }
    const std::shared_ptr<Skill>& GetPrimaryOverride() const { return primaryOverride; }
    // The name shown: the player's, or the type's while there is none or it cannot be shown.
    std::string GetMechName() const;
    void SetMechName(const std::string& newName)
    {
        name = newName;
        nameHidden = false;
    }
    // The name the player typed (kept while a language cannot show it).
    const std::string& GetCustomName() const { return name; }
    // The player's name is shown only while the language can show it.
    void HideMechName(bool hidden) { nameHidden = hidden; }
    std::string GetPilotName(int form) const;
    int GetPilotLanguage() const;
    void GetPawnState(PawnState& out) const { out = state; }
    void ApplyResetBonus();
    // The end sequence's jump out of the timeline (a voice line when given).
    void PlayTimeTravel(const std::string& voiceEvent);
    // Some weapon after the move action is powered or costs no power.
    bool HasPoweredWeapon() const;
    bool IsTimeBonus() const { return timebonus; }
    void ClearMissionState();
    void SetBoard(Board* newBoard);
    Board* GetBoard() const { return board; }
    // Hands an event of this unit to its board's listener (nothing off a board).
    void Report(FeedbackKind kind, int value = 0) const;

    // --- pilot
    std::shared_ptr<Pilot> GetPilot() const;
    bool HasPilot() const { return pilot != nullptr; }
    void SetPilot(const std::shared_ptr<Pilot>& newPilot);
    void SetDefaultPilot();
    std::string GetPersonality() const;
    int CalcMaxHealth() const;
    int GetMaxHealth();
    int GetBaseMove() const;
    void SetMoveSpeed(int moves) { iMoveSpeed = moves; }
    int GetMoveSpeedProperty() const { return iMoveSpeed; }
    bool IsFlying() const;
    PowerSlotList GetMovePower() const { return movePower; }
    PowerSlotList GetHealthPower() const { return healthPower; }
    void SetMovePower(const PowerSlotList& list) { movePower = list; }
    void SetHealthPower(const PowerSlotList& list) { healthPower = list; }
    void ResetMovePower() { movePower.Clear(); }
    void ResetHealthPower() { healthPower.Clear(); }
    std::vector<std::string> GetEquipmentIds() const;
    void RemoveEquipment(const std::string& equipmentId);
    void AddWeapon(const std::string& weaponId);

    // --- power and upgrades
    void UpdatePower();
    // Commits the upgrade screen's power; the listener hears of each weapon committed with a
    // powered upgrade.
    void CommitUpgrades(BattleFeedback& feedback);
    void PowerAllWeapons();
    Reactor& GetReactor() { return reactor; }
    const Reactor& GetReactor() const { return reactor; }

    // --- selection, firing and bonus actions (PawnAction.cpp)
    void SetSelected(bool selected) override;
    void ShowAlert(const std::string& textId) override;
    virtual int FireWeapon(const Point& target, int weapon);
    void GrantBonusMove(int n);
    void GrantDoubleShot();
    // A second action this turn (a loop space): the same grant as the double shot.
    void GrantBonusAction() { GrantDoubleShot(); }
    int GetMoveSpeed() const;
    void SetActive(bool active);
    bool IsActive() const;
    int GetSelectedWeapon();
    void ReadWeaponType();
    std::shared_ptr<Skill> GetPrimaryWeapon() const;
    bool CanMove() const;
    bool CanAttack() const;
    bool IsUnderCursor() const;
    int GetArmedWeaponId() const { return iArmed; }
    bool IsWeaponArmed() const { return iArmed != -1; }

    // --- damage and death (PawnDamage.cpp)
    void ApplyDamage(const SpaceDamage& damage, int kind);
    void ModifyHealth(int delta, bool animate, int kind);
    bool HasTurnShield() const;
    bool IsTurnShieldReady() const;
    // The board's name for the turn-shield test of its damage step.
    bool IsCoveredByTurnShield() const { return IsTurnShieldReady(); }
    void SetInjured(bool on);
    bool IsInjured() const { return state.bInjured; }
    void OnDeath();
    void PlayDeathEffect();
    void RunDeathEffects();
    bool IsDamaged() const { return GetHealth() != state.health.GetMax(); }

    // --- damage preview and unit queries (PawnDamage.cpp, PawnQueries.cpp)
    void AddPredictedDamage(int damage, int kind, bool acidApplied);
    void ResetPrediction();
    bool IsDeadlyList(const std::vector<SpaceDamage>& damages) const;
    bool IsDeadly(const SpaceDamage& damage) const;
    bool IsTeam(int category) const;
    bool IsMajorEnemy() const;
    bool IsVoidShockImmune() const;
    bool IsInSmoke() const;
    bool IsInWater() const;
    bool IsInLava() const;
    bool IsPortrait() const;
    int GetCustomPositionScore(const Point& p) const;
    Point GetEffectiveSpace() const;
    // A web holds only the living: a dead unit is no longer held, whatever the flag still says.
    bool IsGrappled() const { return bGrappled && !IsDead(); }

    // --- statuses (PawnStatus.cpp)
    void SetShield(bool on);
    bool IsShield() const { return HasTurnShield() || state.bForceField; }
    bool HasLargeShield() const;
    void SetFrozen(bool on);
    bool IsFrozen() const { return state.bFrozen; }
    // Down to its last point of health (of at least two).
    bool IsAtLastHealth() const { return state.health.GetValue() <= 1 && state.health.GetMax() >= 2; }
    void SetFire(bool on);
    bool IsFire() const { return state.bOnFire; }
    bool IsFireImmune() const;
    void SetAcid(bool on);
    bool IsAcid() const { return state.bAcid; }
    void SetInfected(bool on);
    bool IsInfected() const { return state.bInfected; }
    void SetBoosted(bool on);
    bool IsBoosted() const;
    void SetPowered(bool powered);
    bool IsPowered() const { return bPowered; }
    void SetMutation(int mutation);
    int GetMutation() const { return iMutation; }
    bool HasMutation(int n) const;
    bool IsAffectedBy(int n) const;
    bool IsArmored() const;
    bool IsSmoked() const;
    bool HasDeathEffect() const;
    void SetGrappled(bool on);
    // The board's web hook.
    void OnWebbed(bool on)
    {
        bWebbed = on;
        SetGrappled(on);
    }

    // --- movement and pushes (PawnMove.cpp)
    void SetSpace(int px, int py, bool noCost = false);
    void SetSpace(const Point& p) { SetSpace(p.x, p.y, false); }
    int GetPathProf() const;
    void MarkMoveRange(int x, int y);
    bool IsPushBlocked(int dir) const;
    bool IsSolid() const;
    // The board's name for the solid test of a unit standing in the way of a push.
    bool BlocksPush() const { return IsSolid(); }
    bool IsPushable() const { return bPushable; }
    void Push(int dir);
    void FinishPush();
    void CompletePush(int dir);
    // SetSpace, then the queued shot follows by the distance moved.
    void MoveWithQueuedShot(const Point& to);
    bool Move(const Point& p);
    bool WalkPath(const PointList& path, bool self);
    void WalkStep();
    void StepTo(int x, int y);
    void Leap(const PointList& path, bool self, const std::string& landSound);
    void Charge(const PointList& path, bool self, const std::string& sound);
    void StartMelee(const SpaceDamage& entry);
    void SetRift(int x, int y);
    void LeapTo(const Point& from, const Point& to);
    bool IsBusy() const;
    // The board's effect runner names the move steps by their kind.
    void MoveAlong(const PointList& path, bool self) { WalkPath(path, self); }
    void LeapAlong(const std::string& sound, const PointList& path, bool self) { Leap(path, self, sound); }
    void ChargeAlong(const std::string& sound, const PointList& path, bool self) { Charge(path, self, sound); }
    void BurrowTo(int px, int py, int) { Burrow(Point(px, py), false); }
    void TeleportTo(const Point& p);

    // --- turn start, turn effects and mission reset (PawnTurn.cpp)
    void OnTurnStart(int turnsRemaining);
    bool ApplyTurnEffect(int kind);
    void AddMoveBonus(int bonus);
    void Reset() override;
    // The unit's reset when its mission is over (the campaign's mission end): the mission reset.
    void OnMissionEnd() { Reset(); }

    // --- per-frame update (PawnUpdate.cpp)
    // Once per frame for every unit on a board: timers by the frame delta, slides, landings,
    // rifts and burrows finished, the statuses' rules, a pending death started.
    void Update();
    // The board's and the tip demonstrations' name for the same step: the unit finishes its own
    // pending landings, slides and flights (and the rest of its frame) there.
    void OnLanded() { Update(); }
    // The view's step of the unit's look, once per frame of a view that shows it (a battle, the
    // editor, a tip's miniature): flashes, pulses, status marks, particles, overlays, alert and
    // shake. The rules' Update never calls it.
    void AdvanceLooks(float delta);
    // The look step's layers drawn over and under the body (ice, status overlays, shield, a sprite
    // variant): a board drawn without its update steps these alone as it draws.
    void AdvanceStatusLayers();

    // --- undo point (PawnUndo.cpp)
    void SetUndoPoint(const Point& target);
    bool IsUndoPossible() const;
    void UndoMove();

    // --- save record (PawnSave.cpp)
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The fields of a unit on the board, after its state (a unit off the board writes none of
    // them). What comes before them is read in an order of its own: the unit's id, type, team,
    // weapons and pilot must stand before the rest can be read.
    template <class V>
    void VisitFields(V& v);
    bool IsLeavingDrawn() const { return exitState == EXIT_EMERGING || exitState == EXIT_FALLING || exitState == EXIT_FALLING_LATE; }
    bool CheckNameFont() const;

    // --- kill rewards, leaving the board, buffs and experience (PawnRewards.cpp)
    void CollectKillRewards();
    void Kill(bool skipDeathAnimation);
    void Vanish();
    void KillQuiet();
    void SetExitState(int newState);
    void FlyAway() { SetExitState(EXIT_FLYING_AWAY); }
    void Fall(int fall);
    void Retreat();
    void Burrow(const Point& target, bool dropQueuedShot);
    void SpawnAnimation();
    bool IsEmerging() const;
    bool IsDeathAnimPlaying() const;
    void PlayMoveSound() const;
    static std::string MutationName(int id);
    std::string GetBuffIcon() const;
    std::string GetStatusIcon() const;
    void ShowBuff(bool gained, const std::string& icon, const GL_Color& colour);
    // The rules' experience is reported through the board (a preview's unit earns none); the
    // board's listener, or the end of a battle, gives it with GainExperience.
    void AddExperience(int xp);
    void GainExperience(int xp);
    // Reports what the game keeps (an event, a counter, a tip) through the unit's board.
    void Report(const FeedbackEvent& event) const;
    // Leaves a wreck: a mech or a corpse type that did not sink, fall or fly off the board, or any
    // unit while the necro psion effect reaches it.
    bool IsCorpse() const;
    // A dead unit whose death has played out: nothing of its death is pending, it does not move,
    // its death animation has ended and its experience markers are gone. Only then may the board
    // drop it.
    bool IsDeathDone() const;

    // --- the unit's rule state (members the board, the battle and the tests read)
    bool bGrappled = false;
    bool webVoiceDone = true;
    bool selectedThisTurn = false;
    bool not_attacking = false;
    int iKillCount = 0;
    int iMissionDamage = 0;
    Point undo_point{-1, -1};
    bool undo_ready = false;
    PawnState undo_state;
    bool deathPending = false;
    // The action whose blow made the death pending: the death runs on a later update, when that
    // action may have ended (a melee blow that lands as the board settles), and is still its.
    ActionContext deathBlow;
    void MarkDeathPending();
    bool deathEffectPending = false;
    // The unit waits for the board to settle before its death effect plays; the board counts
    // as busy meanwhile.
    bool IsWaiting() const { return deathEffectPending; }
    // Set for every mech while the board flies the squad in (or away); cleared as each one lands.
    bool bLeaving = false;
    bool deathEffectsQueued = false;
    bool givesXp = true;
    int exitState = EXIT_NONE;
    AnimTracker exitTracker{1.0f, false, false};
    Point burrowTarget{INT_MAX, INT_MAX};
    Point riftPoint{-1, -1};
    AnimTracker animRift{0.5f, false, false};
    AnimTracker pushTracker{0.4f, false, false};
    int pushDir = 4;
    std::unique_ptr<SpaceDamage> pendingMelee;
    PointList movePath;
    // The walk timer: an interval in seconds and the seconds elapsed of it.
    struct WalkTimer {
        float elapsed = 0.0f;
        float interval = 0.0f;
        bool repeat = false;
        bool running = false;
        void Start(float ms)
        {
            interval = ms / 1000.0f;
            elapsed = 0.0f;
            running = true;
        }
    } walkTimer;
    // A leap or a charge in flight: the unit already stands on its destination; the flight is
    // only drawn, and its end lands the unit. A charge flies straight and leaves afterimages (the
    // last points drawn, as screen offsets from the destination); a leap flies an arc.
    ProjectileAnimation flightAnim;
    // The flight's offset on screen from the unit's own space, its height included.
    std::pair<float, float> GetFlightOffset() const;
    int predictedDamage = 0;
    int predictedDirectDamage = 0;
    int predictedKind = 3;
    bool previewActive = false;
    bool shieldAbsorbsPreview = false;
    bool iceAbsorbsPreview = false;
    // Counters of pushes and teleports the unit took.
    int pushCount = 0;
    int teleportCount = 0;
    // While a move only passes a space, the first is set and the second clear.
    bool bMoving = false;
    bool bMoveEnding = false;
    int vines = 0;
    bool bWebbed = false;
    bool bRetreated = false;
    int fallState = 0;
    int spawnAnimations = 0;
    // Frames the unit still counts as busy (tests set it to hold the board).
    int busyFrames = 0;
    void SetFallState(int fall) { fallState = fall; }

    // --- stat tooltips, stat icons and status list (PawnStats.cpp)
    std::string BuildHealthTooltip() const;
    std::string BuildMoveTooltip() const;
    // The ids of the unit's statuses in the order the panels show them.
    std::vector<std::string> GetStatusList() const;
    // kind 1 the move icon, 0 the health icon, with their numbers; other kinds draw nothing.
    void DrawStatIcon(int kind, bool highlighted, int x, int y);
    // The translated class name ("Skill_Class" + class).
    std::string GetClassName() const;

    // --- drawing (game/view/PawnDraw.cpp)
    // On the board, at the unit's own space when (x, y) is (-1, -1). waterMode 1 forces the in-water
    // variant, 0 forbids it, anything else uses it when the unit stands in water.
    void Render(bool ghost, int waterMode, int x = -1, int y = -1);
    // Health bar, status icon, deployment and turn marks, space marks and experience markers.
    void RenderOverlay(bool preview, int x, int y);
    // The no-shadow sprite on a screen; palette -2 the unit's own row, -1 the type's.
    void DrawSprite(int x, int y, float scale, const GL_Color& outline, int palette);
    // The bar's cells in a colour, framed in a second colour (black by default).
    void DrawHealthBar(int x, int y, int size, const GL_Color& colour, const GL_Color& frame = COLOR_BLACK);
    void UpdateStatusOverlays();
    // The slide of a push or a melee lunge, applied to the current drawing matrix.
    void ApplyPushOffset();
    // The slide offset of a push or lunge (whole units; (0, 0) when none runs).
    Point GetPushOffset() const;
    // Where the unit is drawn now, in board pixels: its space's top corner moved by its flight,
    // arrival or exit, slide, hover and shake.
    void GetDrawPosition(float& px, float& py) const;
    // The ice block forming or breaking; false once that animation has ended.
    bool DrawIceBlock();
    // The pilot's name as the unit's alert, for a second.
    void ShowPilotName();
    // The sprite variant last drawn, in a colour, as its outline (the board marks psion targets).
    void DrawMutationIcon(const GL_Color& colour);
    GL_Color GetSelectColor() const;
    GL_Color GetEnemyColor() const;
    GL_Color GetDeployColor() const;
    // The colour a standing unit gives its space.
    GL_Color GetSpaceColor() const { return GetDeployColor(); }
    void SetTint(const GL_Color& colour);
    // The sprite name of a unit type ("_ns" form when it exists), and a type drawn as a picture.
    static std::string GetImage(LuaEnv& lua, const std::string& typeName);
    static void DrawTypeImage(LuaEnv& lua, float scale, int offset, int x, int y, const std::string& typeName,
                              const GL_Color& outline);
    // 0 not being placed, 1 being placed, 3 not placeable here, 4 to be swapped.
    int deployState = 0;
    // Experience markers of kills, drawn and advanced by the overlay.
    std::vector<XpMarker> rewardAnims;

    // The process-wide id counter (tests reset it to its start-up value).
    static int GetIdCounter();
    static void ResetIdCounter();

    // Members as the rest of the unit code reads them.
    std::string type;
    int iTeamId;
    std::vector<Animation> anims;
    PawnState state;
    bool timebonus = false;
    Point location{-1, -1};
    Point last_location{-1, -1};
    bool bActive = false;
    bool turnStarted = false;
    bool bPushable = false;
    bool bCanFlip = true;
    bool bStopped = false;
    int death_seed = 0;
    Board* board = nullptr;
    int iCurrentWeapon = 0;
    bool bNeutral = false;
    std::shared_ptr<Pilot> pilot;
    int iBaseHealth = 0;
    int iKills = 0;
    int iMoveSpeed = 0;
    int iTurnCount = 0;
    int iTurnsRemaining = 0;
    bool bMassive = false;
    bool bMoved = false;
    int id = 0;
    int offset = 0;
    std::string sClass;
    bool mech = false;
    std::string name;
    bool nameHidden = false;
    bool bInvisible = false;
    int temp_move = 0;
    int iBonusShift = 0;
    bool bBonusShot = false;
    std::shared_ptr<Pilot> fallbackPilot;
    PowerSlotList movePower;
    PowerSlotList healthPower;
    PointList extraSpaces;
    Reactor reactor;
    bool bCorpse = false;
    std::string sSoundLocation;
    int iImpactMaterial = 0;
    std::string sCustomAnim;
    bool bSpaceColor = true;
    int iFaction = 0;
    bool bPowered = true;
    bool bMissionCritical = false;
    bool bMinor = false;
    int iMutation = LEADER_NONE;
    std::shared_ptr<Skill> primaryOverride;
    bool bFlying = false;
    bool bTeleporter = false;
    int iLeader = LEADER_NONE;
    bool bJumper = false;
    int owner = -1;
    std::string portrait;
    Animation animTimeTravel{"Mech_TimeTravel"};
    // What the unit looks like this frame (the view steps it with AdvanceLooks).
    PawnLook look;
    // Cleared first thing in the destructor; the references to this unit share it.
    PawnLifeline lifeline{this};

private:
    // The steps of Update, in the order it runs them (PawnUpdate.cpp).
    void ClearFrameMarks();
    void ApplyFireRules();
    void FinishSlide(float delta);
    void FinishArrivalOrExit(float delta);
    void LandFromAbove();
    void ReportStateTutorials();
    void ProcessPendingDeath(bool onBoard);
    void AdvanceWalk(float delta);
    void AdvanceFlight();
    void AdvanceTimeTravel();
    void AdvanceTeleport(float delta);
    void AdvanceDeath(float delta);
    // The steps of AdvanceLooks.
    void KeepScreenPosition();
    void UpdateStatusParticles();
    void AdvanceEmergeOrBurrow();
    void CancelUnfireableQueuedShot();
};

// Identity: two handles on one unit compare equal, two units never do (the scripts compare
// units with ==, and every handle the binding makes is a new value).
inline bool operator==(const Pawn& a, const Pawn& b) { return &a == &b; }

// The view's step of every unit it shows, by the frame delta.
void AdvancePawnLooks(const std::vector<Pawn*>& units);
