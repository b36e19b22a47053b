#pragma once
// The board of one mission: a grid of spaces with one spare space that answers for every point off
// the board, the units standing on it, the path search over it and the projection of its spaces
// onto the screen. Nothing here draws; the drawing reads the board.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Shaker.h"
#include "game/board/BoardSpace.h"
#include "game/board/GridSearchable.h"
#include "game/board/SkillEffect.h"
#include "game/board/WeaponAnimation.h"
#include "game/board/WeaponTarget.h"

class LuaEnv;
class Pawn;

enum { BLOCKED_NONE = 0, BLOCKED_TEMP = 1, BLOCKED_PERM = 2 };
enum { FADE_IN = 0, FADE_OUT = 1, FADE_EXPLODE = 2 };

// Effects waiting for their turn, each with its delay: above 0 seconds still to wait, -1 until
// nothing is busy, -2 until no projectile flies, anything else at the next chance.
struct EffectQueue {
    std::vector<SkillEffect> effects;
    std::vector<float> delays;
    bool empty() const { return effects.empty(); }
    size_t size() const { return effects.size(); }
    void clear()
    {
        effects.clear();
        delays.clear();
    }
};

// A unit displacement that the previews of one frame take into account.
struct PreviewMove {
    Pawn* pawn = nullptr;
    Point from;
    Point to;
};

class Board : public GridSearchable, public WeaponTarget, public Shaker {
public:
    // The largest number of columns or rows a board is given.
    static constexpr int kMaxBoardSide = 256;

    Board();
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Loads every map file once at start-up into the map environment.
    static void LoadAllMaps();
    // The same from another folder (ending with "/"): "maphelper.lua" first, then every other file
    // of the folder, each announced to the scripts with "AddMap" and its name less the extension.
    static void LoadMapsFrom(const std::string& folder);
    // The plain script environment that holds the maps for the whole run. Its script errors stay
    // there: no error screen is shown for a broken map.
    static LuaEnv& GetMapEnv();

    // ------------------------------------------------------------ grid
    Point GetSize() const override { return Point(width, height); }
    // On the board: inside the size and inside the grid actually built (a cleared board has none).
    bool IsValid(int x, int y) const override;
    bool IsValid(const Point& p) const { return IsValid(p.x, p.y); }
    // Off the board, the writable form hands out the spare space renewed (so nothing written there
    // by an earlier caller survives), and the read-only form answers from an empty space that is
    // never handed out for writing: a query off the board always sees a plain empty space.
    BoardSpace& GetSpace(int x, int y);
    const BoardSpace& GetSpace(int x, int y) const;
    BoardSpace& GetSpace(const Point& p) { return GetSpace(p.x, p.y); }
    const BoardSpace& GetSpace(const Point& p) const { return GetSpace(p.x, p.y); }
    BoardSpace& GetOffBoardSpace() { return GetSpace(-1, -1); }
    void SetSize(int w, int h);
    void LinkNeighbours();
    void AttachSpaces();
    void ResetBoard();
    void ClearBoard();
    void DetachPawns();
    void KillTeam(int team);
    void RecountBuildings();

    // ------------------------------------------------------------ path search
    bool IsBlocked(int x, int y, int pathType) const override;
    bool IsBlocked(const Point& p, int pathType) const { return IsBlocked(p.x, p.y, pathType); }
    bool IsWall(int x, int y, int dir, int pathType) const override;
    bool CanEnter(int x, int y, int pathType) const override;
    int GetEnterCost(int x, int y, int pathType) const override;
    int GetLeaveCost(int, int, int) const override { return 0; }
    void SetWall(bool on, const Point& p, int dir);
    using GridSearchable::GetReachable;
    PointList GetReachable(const Point& start, int range, int pathType);
    PointList GetPath(const Point& from, const Point& to, int pathType);
    PointList GetSimplePath(const Point& from, const Point& to) override { return StraightWalk(from, to); }
    bool IsSpacePushBlocked(const Point& p, int side) const;

    // ------------------------------------------------------------ projection
    Point ToScreen(int x, int y) const override;
    Point ToScreenF(float x, float y) const override;
    void ToScreenF(float x, float y, float& sx, float& sy) const;
    Point ToScreenDelta(int x, int y, int dx, int dy) const;
    float GetCurrentScale() const;
    float GetScale() const;
    Point GetOrigin(float s) const;
    Point SpaceCenter(int x, int y) const;
    Point ScreenToSpace(int mx, int my) const;

    // ------------------------------------------------------------ whole-board motion
    void Shake(float a, float b) override { Shaker::Shake(a, b); }
    void Slide(int in);
    void Fade(int mode);
    void StartDropIn(bool dropIn);
    float GetVisibility() const;
    void Ping(const Point& p, const GL_Color& colour);
    void AddAnimation(const Point& p, const std::string& name, int mode);
    void AddBurst(const Point& p, const std::string& name, int dir);
    Point FindSecretCandidate();
    bool HasSecretCandidate();
    void PlaceSecret();

    // ------------------------------------------------------------ units
    Point AddPawn(Pawn* pawn, Point p);
    Point AddPawn(Pawn* pawn) { return AddPawn(pawn, Point(-1, -1)); }
    Point AddPawn(const std::string& type, const Point& p);
    Point AddPawn(const std::string& type) { return AddPawn(type, Point(-1, -1)); }
    Point AddPawn(Pawn* pawn, const std::string& zone);
    Point AddPawn(const std::string& type, const std::string& zone);
    // Spawning: holes and water have their own rules; enemies wait in the spawn queue.
    void SpawnPawn(Pawn* pawn, Point p);
    void SpawnPawn(Pawn* pawn) { SpawnPawn(pawn, Point(-1, -1)); }
    int SpawnPawn(const std::string& type, const Point& p);
    int SpawnPawn(const std::string& type) { return SpawnPawn(type, Point(-1, -1)); }
    void SpawnPawn(Pawn* pawn, const std::string& zone);
    int SpawnPawn(const std::string& type, const std::string& zone);
    void QueueSpawn(Pawn* pawn, Point p);
    // STAND-IN: the placement test of spawning without its deployment-zone, danger-mark, targeted
    // and spawning-space rules (items, pods, spawn blocks, blocking, liquids, acid, fire, spikes and
    // queued spawn points are tested).
    bool IsSpawnSpace(int team, int pathType, int x, int y) const;
    void RemoveEnemiesForLoad();
    void RemovePawn(Pawn* pawn);
    void RemovePawn(const Point& p);
    void MovePawnSpace(Pawn* pawn, const Point& from, const Point& to);
    void EnterSpace(int x, int y);
    void ReleaseHoldsAt(int x, int y);
    // STAND-IN: where a unit goes when it is placed without a valid space. The spawn-space search
    // (zones, spawn blocks, scores) is missing: this takes the first space of the play area that is
    // not blocked for the unit's path profile.
    Point FindSpawnSpace(Pawn* pawn);

    Pawn* GetPawn(int id) const;
    Pawn* GetPawn(const Point& p) const;
    Pawn* GetPawn(const Point& p, bool living) const;
    bool IsPawnAlive(int id) const;
    Point GetPawnSpace(int id) const;
    bool IsPawnIdTeam(int id, int team) const override;
    bool IsPawnIdBoosted(int id) const override;
    bool IsPawnSpace(const Point& p) const override { return IsPawnSpace(p, true); }
    bool IsPawnSpace(const Point& p, bool living) const override;
    std::string GetPawnType(const Point& p) const override;
    int GetPawnTeam(const Point& p) const;
    int GetPawnTeam(int x, int y) const { return GetPawnTeam(Point(x, y)); }
    bool IsPawnTeam(const Point& p, int team) const override;
    bool IsPawnTeam(int x, int y, int team) const { return IsPawnTeam(Point(x, y), team); }
    bool IsFriendlyOccupied(int x, int y) const override;
    std::vector<Pawn*> GetTeamPawns(int team) const;
    std::vector<int> GetPawns(int team) const;
    int GetPawnCount(int team) const;
    int GetEnemyCount() const { return GetPawnCount(6); }
    int GetPawnCount(const std::string& type) const;
    Pawn* GetFirstActivePawn() const;
    Pawn* FindQueuedShooter() const;
    int GetAnotherPlayerPawn(int id1, int id2) const;
    Pawn* GetRandomVoiceMech() const;
    int GetMechDamage() const;
    int GetInfectedCount() const;
    int GetDistanceToPawn(const Point& p, int team);
    int GetDistanceToBuilding(const Point& p) const;

    // ------------------------------------------------------------ space queries and setters
    bool IsTerrain(const Point& p, int terrain) const override { return GetSpace(p).IsTerrain(terrain); }
    int GetTerrain(const Point& p) const { return GetSpace(p).GetTerrain(); }
    int GetImpactMaterial(int x, int y) const override { return GetSpace(x, y).GetImpactMaterial(); }
    bool IsBuilding(const Point& p) const { return GetSpace(p).IsBuilding(); }
    void SetTerrain(const Point& p, int terrain);
    void SetFrozen(const Point& p, bool on) { GetSpace(p).SetFrozen(on); }
    void SetAcid(const Point& p, bool on) { GetSpace(p).SetAcid(on); }
    void SetSmoke(const Point& p, bool on, bool quiet) { GetSpace(p).SetSmoke(on, quiet); }
    void SetCracked(const Point& p, bool on) { GetSpace(p).SetCracked(on); }
    void SetLava(const Point& p, bool on) { GetSpace(p).SetLava(on); }
    void AddShield(const Point& p) { GetSpace(p).AddShield(); }
    void RemoveShield(const Point& p) { GetSpace(p).RemoveShield(); }
    void SetItem(const Point& p, const std::string& item) { GetSpace(p).SetItem(item); }
    void ClearSpace(const Point& p) { GetSpace(p).ClearSpace(); }
    void AddAlert(const Point& p, const std::string& text) override { GetSpace(p).ShowAlert(text); }
    bool IsBuilding(int x, int y) const { return IsBuilding(Point(x, y)); }
    int GetTerrain(int x, int y) const { return GetTerrain(Point(x, y)); }
    int GetHealth(const Point& p) const { return GetSpace(p).health.GetValue(); }
    void SetHealth(const Point& p, int value, int max)
    {
        ValueBar bar(value, max);
        GetSpace(p).SetHealth(bar);
    }
    bool IsDamaged(const Point& p) const { return GetSpace(p).health.GetValue() != GetSpace(p).health.GetMax(); }
    void SetCustomTile(const Point& p, const std::string& name) { GetSpace(p).SetCustomTile(name); }
    std::string GetCustomTile(const Point& p) const { return GetSpace(p).sCustom; }
    bool IsSmoke(const Point& p) const { return GetSpace(p).IsSmoke(); }
    bool IsFire(const Point& p) const { return GetSpace(p).IsFire(); }
    bool IsAcid(const Point& p) const { return GetSpace(p).IsAcid(); }
    bool IsVines(const Point& p) const { return GetSpace(p).bVines; }
    bool IsCrackable(const Point& p) const { return GetSpace(p).IsCrackable(); }
    bool IsCracked(const Point& p) const { return GetSpace(p).IsCracked(); }
    bool IsFrozen(const Point& p) const { return GetSpace(p).IsFrozen(); }
    bool IsPod(const Point& p) const { return GetSpace(p).state.pod == 1; }
    bool IsItem(const Point& p) const { return !GetSpace(p).state.item.empty(); }
    std::string GetItem(const Point& p) const { return GetSpace(p).state.item; }
    bool IsDangerousItem(const Point& p) const { return GetSpace(p).IsDangerousItem(); }
    int GetTurn() const { return turn; }
    bool IsEdge(const Point& p) const { return p.x == 0 || p.x == width - 1 || p.y == 0 || p.y == height - 1; }
    PointList GetBuildings() const { return buildings; }

    // ------------------------------------------------------------ effects
    void DamageSpace(const SpaceDamage& damage) override;
    void DamageSpace(const Point& p, int damage) override;
    void ExecuteSkillEffect(const SkillEffect& effect, bool fresh) override;
    void AddEffect(const SkillEffect& effect);
    void AddEffect(const SpaceDamage& damage);
    void AddEffectDelayed(const SkillEffect& effect, float delay);
    void AddDelay(float delay);
    void CancelEffects();
    void ProcessEffects();
    int GetBusyState() const;
    bool IsBusy() const override { return GetBusyState() != 0; }
    void BumpSpace(int x, int y, int dir);
    void Bounce(const Point& p, int amount);
    void MarkArc(const Point& from, const Point& to, const GL_Color& colour, int mode) override;
    void AddPreviewMove(int x, int y, int toX, int toY) override;
    void MarkSpaceDamage(const SpaceDamage& damage) override;
    void AddPod(int x, int y) override;
    bool HasTempUnits() const;
    void RemoveTempUnits();
    // The flying animations' step of the board's frame: each advances; finished ones are deleted.
    void UpdateFlyingAnimations();
    // The spaces' step of the board's frame.
    void UpdateSpaces();

    // ------------------------------------------------------------ members
    std::vector<Pawn*> pawns;
    int width = 20;
    int height = 20;
    std::vector<std::vector<BoardSpace>> spaces;
    BoardSpace offBoardSpace;
    // What every read off the board answers from; const, so nothing can ever be written to it.
    const BoardSpace offBoardEmpty{0};
    std::string mapName;
    Point cursorSpace;
    std::vector<Point> buildings;
    EffectQueue effectQueue;
    std::vector<PreviewMove> previewMoves;
    std::vector<PreviewMove> previewMovesLast;
    bool autoScale = false;
    std::vector<std::string> zoneNames;
    std::unordered_map<std::string, PointList> zones;
    int turn = 0;
    int turnOrderStart = -1;
    bool spacesChanged = false;
    std::vector<std::string> tags;
    std::vector<Pawn*> leavingMechs;
    AnimTracker leaveTracker{0.75f, false, false};
    AnimTracker populationTracker{0.2f, false, false};
    std::vector<Point> populationSpaces;
    float scale = 0.0f;
    std::vector<std::unique_ptr<WeaponAnimation>> flyingAnimations;
    std::vector<ProjectileAnimation> arcPreviews;
    std::vector<Pawn*> spawnQueue;
    std::vector<Point> spawnPoints;
    std::vector<Point> spawnMarkers;
    int emergingIndex = -1;
    Point podSpace{-1, -1};
    Point secretSpace{-1, -1};
    std::vector<Pawn*> pawnSteps;
    int pawnStepStage = 6;
    std::vector<std::string> voiceEvents;
    bool automatedMode = false;
    std::map<Point, int, PointLess> blockedSpawns;
    std::vector<Point> dangerousSpaces;
    int activeLeader = 0;
    std::vector<Point> teleports;
    std::vector<int> teleHistory{-1, -1, -1, -1};
    AnimTracker slideTracker{1.0f, false, false};
    int slideMode = 0;
    AnimTracker bombTracker{1.0f, false, false};
    Point bombSpace{-1, -1};
    bool gameOver = false;
    bool anyZoneFlag = false;
    int travelMode = 0;
    AnimTracker beepTracker{1.0f, false, false};
    int enemyKills = 0;
    bool spawnsStarted = false;
    // The squad's electric smoke is in force (the board's update sets it each frame).
    bool electricSmoke = false;
};
