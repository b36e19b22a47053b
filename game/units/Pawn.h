#pragma once
// One unit of the game: a player mech, an enemy, an object that stands on a space. Its unit type
// is a script table whose name is the unit's type; every property of the type is read through
// the type's "Get" + property method. Units are made and owned only by the unit registry
// (PawnFactory); everything else holds plain pointers. Scripts see a unit as "BoardPawn".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Shaker.h"
#include "engine/ui/ValueBar.h"
#include "game/board/BoardTypes.h"
#include "game/hangar/Reactor.h"
#include "game/units/SkillManager.h"

class Board;
class Pilot;
class Skill;
struct SpaceDamage;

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
};

class Pawn : public SkillManager, public Shaker {
public:
    Pawn(int team, const std::string& type);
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
    bool IsGuarding() const { return state.bGuard; }
    void SetInvisible(bool invisible) { bInvisible = invisible; }
    bool IsInvisible() const { return bInvisible; }
    void SetNeutral(bool neutral) { bNeutral = neutral; }
    bool IsNeutral() const { return bNeutral; }
    void SetMech() { mech = true; }
    bool IsMech() const { return mech; }
    void SetPowered(bool powered) { bPowered = powered; }
    bool IsPowered() const { return bPowered; }
    void SetMissionCritical(bool critical) { bMissionCritical = critical; }
    bool IsMissionCritical() const { return bMissionCritical; }
    bool IsPushable() const { return bPushable; }
    bool CanFlip() const { return bCanFlip; }
    bool IsMinor() const { return bMinor; }
    int GetImageOffset() const { return offset; }
    int GetFaction() const { return iFaction; }
    int GetLeader() const { return iLeader; }
    int GetImpactMaterial() const { return iImpactMaterial; }
    bool IsTeleporter() const { return bTeleporter; }
    bool IsJumper() const { return bJumper; }
    bool LeavesCorpse() const { return bCorpse; }
    bool HasSpaceColor() const { return bSpaceColor; }
    const std::string& GetPortrait() const { return portrait; }
    const std::shared_ptr<Skill>& GetPrimaryOverride() const { return primaryOverride; }
    std::string GetMechName() const;
    void SetMechName(const std::string& newName) { name = newName; }
    const std::string& GetCustomName() const { return name; }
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
    void SetMutation(int mutation) { iMutation = mutation; }
    int GetMutation() const { return iMutation; }
    // A psion effect applies to the unit. Only its own effect is known here; the board's psions
    // are asked once the board can answer.
    bool IsAffectedBy(int leader) const { return leader != LEADER_NONE && iMutation == leader; }
    void SetBoard(Board* newBoard);
    Board* GetBoard() const { return board; }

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
    void AddMoveBonus(int bonus) { temp_move += bonus; }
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
    void CommitUpgrades();
    void PowerAllWeapons();
    Reactor& GetReactor() { return reactor; }
    const Reactor& GetReactor() const { return reactor; }

    // --- STAND-IN: statuses, movement, pushes, death and turns with the least the board's rules
    // need. Status changes skip their blocking rules, sounds and animations; moves and pushes
    // complete at once; death takes no time; psions, turn shields and grid structures are
    // missing.
    bool IsTeam(int category) const;
    bool IsArmored() const;
    bool IsBoosted() const { return state.bBoosted; }
    bool IsFrozen() const { return state.bFrozen; }
    bool IsShield() const { return state.bForceField; }
    bool IsFire() const { return state.bOnFire; }
    bool IsAcid() const { return state.bAcid; }
    bool IsInfected() const { return state.bInfected; }
    bool IsInjured() const { return state.bInjured; }
    bool IsCorpse() const { return bCorpse || mech; }
    bool IsDeathDone() const { return IsDead(); }
    bool IsBusy() const { return busyFrames > 0; }
    bool IsActive() const { return bActive && !IsDead(); }
    void SetActive(bool active) { bActive = active; }
    int GetPathProf() const { return iTeamId * 16 + (IsFlying() ? 1 : (bMassive ? 2 : 0)); }
    int GetMoveSpeed() const { return IsDead() ? 0 : GetBaseMove(); }
    bool HasTurnShield() const { return false; }
    bool IsCoveredByTurnShield() const { return false; }
    bool IsPushBlocked(int dir) const;
    bool BlocksPush() const { return !IsDead() || IsCorpse(); }
    // Moves the unit (and its extra spaces) and lists it on the spaces it enters.
    void SetSpace(int px, int py, bool temporary = false);
    void SetSpace(const Point& p) { SetSpace(p.x, p.y, false); }
    void SpawnAnimation() { spawnAnimations++; }
    void SetFallState(int fall) { fallState = fall; }
    void OnTurnStart(bool) {}
    void Kill(bool skipAnimation);
    void Vanish() { Kill(true); }
    void Fall(int) { Kill(true); }
    void Retreat();
    void SetFire(bool on) { state.bOnFire = on && !state.bForceField && !state.bFrozen; }
    void SetAcid(bool on) { state.bAcid = on; }
    void SetFrozen(bool on)
    {
        state.bFrozen = on;
        if (on)
            state.bOnFire = false;
    }
    void SetShield(bool on) { state.bForceField = on; }
    void SetBoosted(bool on) { state.bBoosted = on; }
    void SetInfected(bool on) { state.bInfected = on; }
    void SetInjured(bool on) { state.bInjured = on; }
    void OnWebbed(bool on) { bWebbed = on; }
    // The record applied to the unit: shield, ice, armour and acid, then the health change.
    void ApplyDamage(const SpaceDamage& damage, int bump);
    // Pushed one space at once; a push into an obstacle costs both sides a point.
    void Push(int dir);
    void AddPredictedDamage(int damage, bool bump, bool acid);
    void ResetPrediction();
    void StartMelee(const SpaceDamage& entry);
    void MoveAlong(const PointList& path, bool fromOrigin);
    void LeapAlong(const std::string& impactSound, const PointList& path, bool fromOrigin);
    void ChargeAlong(const std::string& impactSound, const PointList& path, bool fromOrigin);
    void BurrowTo(int px, int py, int);
    void TeleportTo(const Point& p);
    void LeapTo(const Point& from, const Point& to);
    int predictedDamage = 0;
    bool shieldAbsorbsPreview = false;
    bool iceAbsorbsPreview = false;
    int pushCount = 0;
    int teleportCount = 0;
    // Two move flags: the first set and the second clear while a move only passes a space.
    bool moveFlags[2] = {false, false};
    int vines = 0;
    GL_Color flashColor = COLOR_NONE;
    // The buff icon's flash (1 s). While it runs the unit shows flashColor itself; its space takes
    // the colour over afterwards.
    AnimTracker buffTracker{1.0f, false, false};
    bool bWebbed = false;
    bool bKillPending = false;
    bool bRetreated = false;
    int fallState = 0;
    int spawnAnimations = 0;
    // Frames the unit still counts as busy (tests set it to hold the board).
    int busyFrames = 0;
    // --- end of the STAND-IN part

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
    GL_Color tint{255, 255, 255, 1.0f};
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
};

// Identity: two handles on one unit compare equal, two units never do (the scripts compare
// units with ==, and every handle the binding makes is a new value).
inline bool operator==(const Pawn& a, const Pawn& b) { return &a == &b; }
