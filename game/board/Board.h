#pragma once
// The board of one mission: a grid of spaces with one spare space that answers for every point off
// the board, the units standing on it, the path search over it and the projection of its spaces
// onto the screen. The rules report what happened through the board's listener (BattleFeedback.h)
// and play no sound themselves; the board also draws itself (the declarations under "drawing"
// below, defined with the battle's look in game/view/BoardRender.cpp, and BoardObjects.cpp).
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Shaker.h"
#include "game/board/BattleFeedback.h"
#include "game/board/BoardSpace.h"
#include "game/board/BoardTypes.h"
#include "game/board/BoardWeather.h"
#include "game/board/GridSearchable.h"
#include "game/board/SkillEffect.h"
#include "game/board/WeaponAnimation.h"
#include "game/board/WeaponTarget.h"
#include "game/board/LavaTile.h"
#include "game/board/PawnHolder.h"
#include "game/units/ActiveLua.h"

class LuaEnv;
class LuaTable;
class MapSet;
class LuaWriter;
class Pawn;
class PowerBar;
class Squad;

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

class Board : public GridSearchable, public WeaponTarget, public PawnHolder, public Shaker {
public:
    // The largest number of columns or rows a board is given.
    static constexpr int kMaxBoardSide = 256;

    // The board runs in the script environment it is given: its rules ask the scripts there, and
    // a board of a test's own environment never reaches the game's.
    // Its maps are those of the set it is handed (its maker's, which outlives it); without one,
    // those of the run bound as it is made.
    Board(ActiveLua& lua, MapSet& maps);
    explicit Board(ActiveLua& lua);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Not owned: the environment belongs to whoever made the board (its battle, a test).
    ActiveLua* lua;
    // The maps the board loads and saves; not owned.
    MapSet& Maps() const { return *maps; }

    // The functions of the map set itself below fill and read the set of the run bound now: the
    // program loads the maps into its run's context before the game takes it.
    // Loads every map file once at start-up into the map environment.
    static void LoadAllMaps();
    // The same from another folder (ending with "/"): "maphelper.lua" first, then every regular
    // file named <map name>.map, read as data and announced to the scripts with "AddMap".
    static void LoadMapsFrom(const std::string& folder);
    // Reads the map files of one more folder into the map environment as LoadMapsFrom does; a map
    // already known is replaced and not announced again.
    static void AddMapsFrom(const std::string& folder);
    // The user's own maps folder (user folder + "maps/"), where the editor saves.
    static std::string GetUserMapFolder();
    // The file of a map: the user's maps folder first, then the installation's; "" when neither
    // has it or the name is no map name.
    static std::string FindMapFile(const std::string& name);
    // The plain script environment that holds the maps for the whole run. Its script errors stay
    // there: no error screen is shown for a broken map.
    static LuaEnv& GetMapEnv();
    // Closes the maps' environment and forgets which maps it held, as at start-up (tests).
    static void ResetMaps();
    // A map name is a plain identifier that is not a Lua word and not a global of the map
    // environment other than a map: it names a file in the maps folder and a global, so nothing
    // else may reach either.
    static bool IsMapName(const std::string& name);
    static bool IsMapName(const std::string& name, bool logRefusal);
    // The same against a given set.
    static bool IsMapNameIn(MapSet& set, const std::string& name, bool logRefusal);

    // ------------------------------------------------------------ map files and map table
    bool LoadMap(const std::string& name);
    // Writes the map file into the user's maps folder under the name ("" the current one) and
    // reads it back; false when the name is refused or the file could not be written.
    bool SaveMapFile(const std::string& name);
    static bool MapFileExists(const std::string& name);
    void SaveMapTable(LuaWriter& w, bool battle);
    void LoadMapTable(const LuaTable& t);
    void AddZone(const std::string& name);
    void AddZonePoint(const std::string& name, const Point& p);
    void RemoveZonePoint(const std::string& name, const Point& p);
    void RemoveZone(const std::string& name);
    void RenameZone(const std::string& oldName, const std::string& newName);
    void ClearZones();
    std::vector<std::string> GetZoneNames() const { return zoneNames; }
    void MarkZone(const std::string& name, const GL_Color& colour);
    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    std::vector<std::string> GetTags() const { return tags; }
    std::string GetMapName() const { return mapName; }
    void RandomizeTerrain(int terrain, int percent);
    void ApplyBuildingHealth(const std::vector<int>& percents);
    void SetBuilding(int maxHealth, int x, int y);
    void SetVinesAt(int x, int y);
    void SetUniqueBuilding(const Point& p, const std::string& name);
    void SetWeather(int amount, int type, const Point& corner, const Point& size, float duration);
    void StopWeather();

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
    // The space refuses a unit pushed into it from that side (off the board nothing refuses).
    bool IsSpacePushBlocked(const Point& p, int side) const;

    // ------------------------------------------------------------ projection
    Point ToScreen(int x, int y) const override;
    Point ToScreenF(float x, float y) const override;
    void ToScreenF(float x, float y, float& sx, float& sy) const override;
    Point ToScreenDelta(int x, int y, int dx, int dy) const;
    float GetCurrentScale() const;
    float GetScale() const;
    Point GetOrigin(float s) const;
    Point SpaceCenter(int x, int y) const;
    Point ScreenToSpace(int mx, int my) const;

    // ------------------------------------------------------------ whole-board motion
    // Who hears what the rules report on this board (never null; the null listener by default).
    void SetFeedback(BattleFeedback* listener) { feedback = listener ? listener : &NullFeedback(); }
    BattleFeedback& Feedback() const { return *feedback; }
    void Report(const FeedbackEvent& event) const override { feedback->Report(event); }
    // The power grid that building hits on this board act on, handed over by the screen that plays
    // a battle on it (the run's grid, or a battle's own); none by default, and then a hit on a
    // building simply goes through. Not owned.
    void SetGrid(PowerBar* powerGrid) { grid = powerGrid; }
    PowerBar* GetGrid() const { return grid; }
    // A preview's board (a tooltip's picture, or the real board while the enemy planner probes it)
    // runs the real rules, but what only a battle may do stays undone: no grid roll, no kill reward.
    bool IsPreview() const { return preview; }
    void SetPreview(bool on) { preview = on; }

    // Whatever acts on the board through its weapon-target side shakes it as the rules do: the
    // picture trembles and the shake is reported (the screen's listener asks for the rumble).
    void Shake(float strength, float rumbleStrength) override;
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
    // Besides a team, the placement test takes these codes.
    enum SpawnSpaceTest {
        SPAWN_TEST_POD = -3,          // a landing pod: road, sand or forest, clear of everything
        SPAWN_TEST_ROAD = 3,          // a landing on a road, clear of everything
        SPAWN_TEST_ENEMY_FOREST = 9,  // an enemy with forest allowed (the relaxed first-turn test)
    };
    bool IsSpawnSpace(int team, int pathType, int x, int y);
    void RemoveEnemiesForLoad();
    void RemovePawn(Pawn* pawn);
    void RemovePawn(const Point& p);
    void MovePawnSpace(Pawn* pawn, const Point& from, const Point& to);
    void EnterSpace(int x, int y);
    // A unit leaves the space by teleport (its leaving half ended): what tied it to the space ends.
    void LeaveSpace(int x, int y);
    void ReleaseHoldsAt(int x, int y);
    Point FindSpawnSpace(Pawn* pawn);

    // ------------------------------------------------------------ spawning and deployment
    void StartSpawning(int unused = 0);
    void SpawnQueued() { StartSpawning(0); }
    Pawn* EmergeEnemies(bool addDelay, bool rumble);
    void ClearSpawns();
    bool IsSpawning(const Point& p) const;
    void BlockSpawn(const Point& p, int type);
    void ClearBlockSpawns();
    void OnTurnPhase(int team);
    bool IsHole(const Point& p) const { return GetSpace(p).GetTerrain() == TERRAIN_HOLE; }
    PointList GetZoneOrDefault(const std::string& name) const;
    PointList GetZone(const std::string& name) const { return GetZoneOrDefault(name); }
    PointList GetDeploymentZone(bool anywhere);
    int GetDeployLocScore(const Point& p);
    bool AllMechsPlaced() const;
    void PlaceMissingMechs(PointList candidates);
    void AddSquadUnplaced(Squad squad);
    void ClearTargetZone();
    void BeginBattle();
    void StartPawnSteps();

    // ------------------------------------------------------------ per-frame update
    void Update();
    void AddPawnPreviewMove(Pawn* pawn, const Point& to);
    void UpdateNeighbourTerrain();
    void UpdateActiveMutation();
    void ClearSpaceTexts();

    // ------------------------------------------------------------ pods, items, teleports, bomb
    void ChoosePodSpace();
    void StartPodIncoming();
    int GetPodState() const;
    void RelaunchPod();
    void SetDangerous(const Point& p) { dangerousSpaces.push_back(p); }
    bool IsDangerous(const Point& p) const;
    void AddTeleport(const Point& a, const Point& b);
    void Teleport(int pad);
    void SaveSpaceUndo(const Point& p);
    void UndoSpaces(const Point& from, const Point& to);
    void DistributePopulation();
    void StartPopEvent(const std::string& key);
    void ShowKilledNearBuilding(Pawn* pawn, const Point& p);
    // A unit died at (x, y): a building next to a killed enemy tells of it.
    void NoticePawnDeath(Pawn* pawn, int x, int y) { ShowKilledNearBuilding(pawn, Point(x, y)); }
    void SetPopulated(bool populated, Point p);
    bool IsPowered(const Point& p) const;
    int GetPopulation() const;
    int GetBuildingCount(int kind) const;
    Point GetRandomBuilding(bool powered);
    void StartPopulationCount();
    // The board's end of battle, started by the mission-end window once it stands: the saved
    // people are counted building by building; the board reports busy (5) while it runs.
    void StartEndSequence() { StartPopulationCount(); }
    Point AddUniqueBuilding(const std::string& name);
    bool IsUniqueBuilding(const Point& p) const { return !GetSpace(p).sUnique.empty(); }
    void SetSpaceTerrain(int x, int y, int terrain);
    void Crack(int kind);
    void StartMechLeave();
    // The end-of-battle step of a battle loaded already decided: landings finished (every unit
    // shown), the effect queue and the spawn lists emptied.
    void FinishPending();
    // A queued effect step has not run yet, whatever busy code GetBusyState answers first (a unit
    // waiting for its own death effect answers before the queue).
    bool HasPendingStep() const { return !effectQueue.empty(); }
    void StartMechTravel();
    void LockBomb();
    // The final bomb's beeps and explosion for one drawn frame; the explosion image is handed to
    // the drawing through bombExplosionScale (0 none).
    void RenderFinalBomb();
    // The slide and zoom every part of the board's drawing is placed by.
    void PlaceDrawing() const;
    void RenderCaveWalls();
    void RenderAboveSpaces(int mode);
    // Clears a space for something landing on it: whatever stood there is crushed, except a
    // player mech, which stays where it is.
    void ClearSpaceForLanding(const Point& p);

    // ------------------------------------------------------------ script queries
    bool IsEnvironmentDanger(const Point& p) const { return !GetSpace(p).sMarkImage.empty(); }
    bool IsTargeted(const Point& p);
    bool IsSafe(const Point& p);
    bool IsDeadly(SpaceDamage damage, Pawn* attacker);
    std::vector<std::pair<std::string, std::string>> GetTileImage(const Point& p) const;
    void AddSpaceEmitter(const std::string& name, const Point& p) { GetSpace(p).AddEmitter(name); }
    void MarkQueuedShots();
    void SetCaveTileState(bool first);
    void SetTerrainIcon(const Point& p, const std::string& icon) { GetSpace(p).sTerrainIcon = icon; }

    // ------------------------------------------------------------ developer commands
    void RunDebugCommands();

    Pawn* GetPawn(int id) const;
    // Any holder of speakers (a radio window of the battle, the ending, the editor) can be handed
    // the board itself.
    Pawn* GetPawn(int id) override { return static_cast<const Board&>(*this).GetPawn(id); }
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
    int GetEnemyCount() const { return GetPawnCount(TEAM_ENEMY); }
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
    void SetAcid(const Point& p, bool on);
    void SetSmoke(const Point& p, bool on, bool quiet) { GetSpace(p).SetSmoke(on, quiet); }
    void SetCracked(const Point& p, bool on) { GetSpace(p).SetCracked(on); }
    void SetLava(const Point& p, bool on);
    void AddShield(const Point& p) { GetSpace(p).AddShield(); }
    void RemoveShield(const Point& p) { GetSpace(p).RemoveShield(); }
    void SetItem(const Point& p, const std::string& item) { GetSpace(p).SetItem(item); }
    void ClearSpace(const Point& p);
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
    bool IsPod(const Point& p) const { return p == podSpace && GetSpace(p).state.pod == 1; }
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
    // One step of the mechs leaving or travelling away at the end of a mission.
    void StepLeavingMechs();
    int GetBusyState() const;
    bool IsBusy() const override { return GetBusyState() != 0; }
    void BumpSpace(int x, int y, int dir);
    void Bounce(const Point& p, int amount);
    void MarkArc(const Point& from, const Point& to, const GL_Color& colour, int mode) override;
    void AddPreviewMove(int x, int y, int toX, int toY) override { AddMovePreview(Point(x, y), Point(toX, toY)); }
    // The unit standing at from is previewed at to (nothing when no unit stands there).
    void AddMovePreview(const Point& from, const Point& to);
    void MarkSpaceDamage(const SpaceDamage& damage) override;
    void AddPod(int x, int y) override;
    bool HasTempUnits() const;
    void RemoveTempUnits();
    // The flying animations' step of the board's frame: each advances; finished ones are deleted.
    void UpdateFlyingAnimations();
    // The spaces' step of the board's frame.
    void UpdateSpaces();

    // ------------------------------------------------------------ marks and hover
    // Previews and scripts mark spaces for the frame being drawn; the spaces forget most marks in
    // their next per-frame step. A point off the board marks the spare space, which is never drawn.
    void MarkSpaceColor(const Point& p, const GL_Color& colour) override;
    void AddSpaceMark(int x, int y, int value, int kind) override;
    void AddSpaceMarkHigh(int x, int y, int value, int kind) override;
    void SetSpaceMarked(int x, int y) override;
    void MarkPath(const PointList& path, bool threat, int kind) override;
    bool IsCursorSpace(int x, int y) const override;
    void MarkThreatened(int x, int y) override;
    void MarkSpaceSimpleColor(const Point& p, const GL_Color& colour);
    void MarkFlashing(const Point& p, bool on);
    void MarkSpaceDesc(const Point& p, const std::string& key);
    void MarkSpaceDesc(const Point& p, const std::string& key, bool warning);
    void MarkSpaceImage(const Point& p, const std::string& image, const GL_Color& colour);
    std::string GetMarkDescription(int x, int y, int index) const;
    // Hovers exactly (x, y) (nothing when it is off the board); the standing unit there, or null.
    Pawn* SetHoveredSpace(int x, int y);
    void SelectSpace(int x, int y);

    // ------------------------------------------------------------ drawing (game/view/BoardRender.cpp)
    // mode 0 battle, map editor and tips; 1 the campaign map's preview; 2 the victory map;
    // 3 the ending (drawn through the map stencil).
    void Render(int mode);
    // Render in its parts, for a caller that keeps the ground apart (modes 0 to 2): the step of
    // what the drawing plays (once a frame, before either part), the ground (the board's shadow, a
    // cave's walls and the spaces' ground layer, under everything else of the board) and what
    // stands on it and over it. The ground changes far less often than what stands on it.
    void StepRender(int mode);
    void RenderGround(int mode);
    void RenderStanding(int mode);
    void RenderOverlay();
    void RenderLayer(int layer);
    void RenderSpacesWhole();
    void RenderIcons();
    void RenderTurnOrder();
    void SetTurnOrderStart(int n);
    void DrawSpaceTile(int x, int y);
    std::string GetMarkImage(int x, int y) const;
    void BuildCave();
    // What the spaces and their units show steps once a frame where the board is shown, after
    // its Update: the rules never wait on it, so a board run without any drawing plays the same.
    void StepLook();
    void UpdateSpaceAnimations();

    // ------------------------------------------------------------ members
    std::vector<Pawn*> pawns;
    int width = 20;
    int height = 20;
    std::vector<std::vector<BoardSpace>> spaces;
    BoardSpace offBoardSpace{*lua};
    // What every read off the board answers from; const, so nothing can ever be written to it.
    const BoardSpace offBoardEmpty{*lua, 0};
    std::string mapName;
    MapSet* maps;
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
    // Health bars: every unit shows its bar while the switch is on (the battle holds it on while
    // the info key is held); a mark of 0 or more set for this update is copied into every unit
    // before the overlays are drawn (it shows their bars; each update takes the attack order's
    // start, so the bars show while the order is displayed).
    bool bShowAllBars = false;
    int iBarMark = -1;
    bool spacesChanged = false;
    std::vector<std::string> tags;
    std::vector<Pawn*> leavingMechs;
    AnimTracker leaveTracker{0.75f, false, false};
    AnimTracker populationTracker{0.2f, false, false};
    std::vector<Point> populationSpaces;
    float scale = 0.0f;
    std::vector<std::unique_ptr<WeaponAnimation>> flyingAnimations;
    // Artillery arcs that would outlive their frame. It stays empty: every arc of MarkArc is a
    // preview of the frame it was marked in, kept in arcPreviews and cleared by the next update.
    std::vector<ProjectileAnimation> arcMarks;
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
    BoardWeather weather;
    std::map<Point, int, PointLess> blockedSpawns;
    std::vector<Point> dangerousSpaces;
    int activeLeader = 0;
    std::vector<Point> teleports;
    std::vector<int> teleHistory{-1, -1, -1, -1};
    bool isCave = false;
    std::vector<LavaTile> caveTiles;
    AnimTracker slideTracker{1.0f, false, false};
    int slideMode = 0;
    AnimTracker bombTracker{1.0f, false, false};
    Point bombSpace{-1, -1};
    bool gameOver = false;
    bool anyZoneFlag = false;
    int travelMode = 0;
    AnimTracker beepTracker{1.0f, false, false};
    int language = 0;
    int enemyKills = 0;
    bool spawnsStarted = false;
    // The squad's electric smoke is in force (the board's update sets it each frame).
    bool electricSmoke = false;
    // How large the final bomb's explosion is drawn this frame (0: not drawn).
    float bombExplosionScale = 0.0f;
    // Two fingers rest on the screen in touch play (the battle sets it each frame): a gesture,
    // not a tap on the board.
    bool bTwoFingers = false;

private:
    // How deeply entries applied on this board are nested inside each other's scripts right now.
    int damageDepth = 0;
    BattleFeedback* feedback = &NullFeedback();
    PowerBar* grid = nullptr;
    bool preview = false;
};
