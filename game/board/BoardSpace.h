#pragma once
// One tile of a mission's board: its terrain and the states laid on it (fire, smoke, acid, ice,
// cracks, spikes, vines, lava, shields, an item, a pod, a secret device), the building with its
// health and people, the units standing on it (not owned), and the rules that decide what happens
// to the square. A space owns its animations and particle emitters, so it is moved, never copied.
// What the space keeps only to be drawn is its look (SpaceLook), advanced by StepLook; the space
// draws itself from its state and its look (game/view/: SpaceDraw.cpp, SpaceLayers.cpp,
// SpacePreview.cpp).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ValueBar.h"
#include "game/board/BattleFeedback.h"
#include "game/board/BoardTypes.h"
#include "game/board/SpaceLook.h"
#include "engine/ui/AlertText.h"
#include "game/units/Pawn.h"
#include "game/board/SpaceDamage.h"
#include "game/units/SkillManager.h"

class Board;
struct ImageData;
class LuaTable;
class LuaWriter;
class Pawn;

// Terrain values only the space's own terrain operations take (queries and changes).
enum {
    TERRAIN_SPIKES = 15,
    TERRAIN_CRACK = 16,
    TERRAIN_LOOPER = 17,
    TERRAIN_ICE_WEAK = 18,  // a query only: ice with one health point left
};

enum { ANIM_NO_DELAY = 1, ANIM_DELAY = 2, ANIM_REVERSE = 4 };
struct SpaceState {
    int terrain = TERRAIN_ROAD;
    int pod = 0;     // 0 none, 1 lying, 2 destroyed, 3 secured
    int secret = 0;  // 0 none, 1 buried, 2 uncovered, 3 destroyed, 4 used
    int fire = 0;    // 0 none, 1 burning, 2 burning forest turned to ground
    bool spikes = false;
    bool acid = false;
    std::string item;
    std::string usedItem;
    bool active = false;
    bool smoke = false;
    bool cracked = false;
    // The units on the four neighbours (a health maximum of 0 where there was none).
    std::vector<PawnState> neighborStates;

    // The saved fields of a battle save's undo state (defined where the board is saved); the
    // neighbours' states follow them.
    template <class V>
    void VisitFields(V& v);
};

// A piece of a previewed movement path passing the space.
struct PathMark {
    Point point;
    bool flag = false;
    int value = 0;
};

// The tile's bounce: a delay before it starts, the bounce itself, its easing, mode and height.
struct SpaceBounce {
    AnimTracker delay{0.0f, false, false};
    AnimTracker tracker{0.0f, false, false};
    float easeIn = 0.0f;
    float easeOut = 0.0f;
    int mode = 0;  // 0 plain, 1 falls into a hole at the end, 2 fade in, 3 fade out
    int amount = 0;
    bool IsRunning() const { return delay.running || tracker.running; }
};

// The third of the tile drawing's flags: the board's marked flag.
enum { DRAWFLAG_MARKED = 2 };
// The preview flags of a space, by index.
enum { PREVIEW_SHIELD_HIT = 0, PREVIEW_ICE_HIT = 1, PREVIEW_LARGE_SHIELD_USED = 2, PREVIEW_COLUMN_LIGHT = 3 };

class BoardSpace : public SkillManager {
public:
    // A space runs in its board's script environment (a test's own space in the one it is given).
    explicit BoardSpace(ActiveLua& lua);
    // A space with a set tile variant; takes nothing from the random generator, so the spare space
    // off the board can be renewed without shifting the random sequence of a seeded battle.
    BoardSpace(ActiveLua& lua, int variant);
    ~BoardSpace() override;
    BoardSpace(BoardSpace&&) noexcept;
    BoardSpace& operator=(BoardSpace&&) noexcept;
    BoardSpace(const BoardSpace&) = delete;

    // Makes this space a copy of a blank one (keeping its tile variant), reusing its own buffers:
    // the board renews its spare space off the board this way on every writable access, without
    // allocating. The emitters are dropped, not copied (see EmitterList).
    void RenewAsSpare(const BoardSpace& blank);

    void ShowAlert(const std::string& id) override;
    bool IsSelected() const override { return bSelected; }
    void SetSelected(bool selected) override { bSelected = selected; }
    Point GetSpace() const override { return location; }

    void SetLocation(int x, int y);
    void SetOwner(Board* board) { ownerBoard = board; }
    Board* GetOwner() const { return ownerBoard; }
    // Hands an event of this space to the board's listener (nothing off a board).
    void Report(FeedbackKind kind, int value = 0) const;
    void Report(const FeedbackEvent& event) const;

    // Units on the space.
    bool HasPawn(bool living) const;
    Pawn* GetPawn(bool living) const;
    Pawn* GetFirstPawn() const;
    size_t FindPawn(const Pawn* pawn) const;
    int GetPawnTeam() const;
    void KillPawns();

    // State queries.
    int GetTerrain() const { return state.terrain; }
    bool IsWater() const;
    bool IsTerrain(int t) const;
    bool IsFrozen() const;
    bool IsShielded() const;
    bool IsPopulated() const;
    bool IsCrackable() const;
    bool IsAcidFor(const Pawn* pawn) const;
    bool IsFire() const { return state.fire != 0; }
    bool IsSmoke() const { return state.smoke; }
    bool IsAcid() const { return state.acid; }
    bool IsCracked() const { return state.cracked; }
    bool IsBuilding() const { return state.terrain == TERRAIN_BUILDING; }
    bool IsMountain() const { return state.terrain == TERRAIN_MOUNTAIN; }
    const ValueBar& GetHealth() const { return health; }
    void SetHealth(const ValueBar& bar);
    int GetImpactMaterial() const;
    bool IsBusy() const;
    // The tile panel's description key number index (0 or 1); empty when there is none.
    std::string GetMarkDescription(int index) const;

    // Path rules (the board's grid search asks these).
    bool BlocksPath(int pathType) const;
    bool CanEnter(int pathType) const;
    int GetEnterCost(int pathType) const;
    bool BlocksPush(int side) const;
    bool HasWall(int dir) const;

    // Move-undo snapshot.
    void SaveUndoState();
    void RestoreUndoState();

    // Marks kept for the drawing of the current frame.
    void MarkSpaceColor(const GL_Color& colour);
    void MarkSpaceDesc(const std::string& id, bool warning);
    void Flash(const GL_Color& colour);

    // Terrain and status changes; each applies the interlocking rules in its fixed order.
    void SetTerrain(int t);
    void SetFire(bool on);
    void PutOutFire();
    void SetSmoke(bool on, bool quiet);
    Animation& GetSmokeAnimation(int layer);
    void SetAcid(bool on);
    void SetFrozen(bool on);
    void SetCracked(bool on);
    void DamageTerrain(int damage);
    void AddShield();
    void RemoveShield();
    void SetVines(bool on);
    void SetLava(bool on);
    void SetPod(int pod, int secret);
    void SetSecret(int secret);
    void SetItem(const std::string& item);
    void AddBuilding();
    void SetCustomTile(const std::string& name) { sCustom = name; }
    // What the map writer and reader ask of a space.
    std::string GetFirstPawnType() const;
    std::string GetItem() const { return state.item; }
    std::string GetUsedItem() const { return state.usedItem; }
    std::string GetCustomTile() const { return sCustom; }
    std::string GetUnique() const { return sUnique; }
    // The battle's own part of the space in a battle save's map table (holds, looping animations,
    // rubble, acid pool, walls, a shield without a unit, the undo state), written into the space's
    // entry after its map keys; reading it from a map file's entry finds none of its keys.
    void SaveBattleState(LuaWriter& w) const;
    void LoadBattleState(const LuaTable& t);
    // Marks the space a teleporter pad of that pair (1 or 2; 0 none); a hole or water takes none.
    void SetTeleportPad(int pad);
    bool EvacuatePeople();
    void StartPopulationFlash();
    void Reset(int terrain, Board* board);
    void ClearSpace();
    void Bounce(int amount, int mode, float duration, float delay);
    void Splash(int kind);
    void SetEmerging(bool on, bool quiet);
    void AddEmitter(const std::string& name);
    // A one-off puff of particles laid along the space towards a direction (DIR_NONE: in place).
    void AddBurst(int dir, const std::string& name);
    void AddAnimation(const std::string& name, int flags);
    std::string GetTilesetName() const;
    bool IsOrdinaryTileset() const;

    // Damage rules and their preview.
    void ApplyDamage(SpaceDamage damage, int bump);
    void PushPawn(int dir);
    bool MarkSpaceDamage(const SpaceDamage& damage);
    SpaceDamage GetMarkedDamage() const { return markedDamage; }
    void PredictBuildingDamage(int damage);
    void MarkBumped();
    // Follows a chain of previewed pushes; depth bounds a chain that content bends into a loop.
    bool IsMarkedPushMoving(int fromX, int fromY, int depth = 0) const;
    void MarkPath(const Point& p, bool flag, int value);
    bool IsDangerousItem() const;

    // The per-frame step of the rules and what the space does to its units; then the look's step,
    // once a frame where the board is shown (Board::StepLook), which the rules never wait on.
    void Update();
    void StepLook();
    // The animations of each: a board drawn without its step (a mission window's picture)
    // advances these two as it draws.
    void UpdateAnimations();
    void StepLookAnimations();
    void UpdateEmitters();
    void OnPawnEnter();
    void ApplyStandingEffects(Pawn* unit);
    void MarkThreatened();

    void StartPopEvent(const std::string& text, float delay);
    // Reports that the building's people speak up (a listened board's listener starts the text).
    void ShowPopulationText(const std::string& key);
    void StartPopulationText(const std::string& key);

    // Sets off the item lying here.
    void TriggerItem();

    // Holds between a holding unit and its neighbours.
    void Hold(int code, bool quiet);
    void ReleaseHolds(int mode, bool quiet);

    BoardSpace* GetNeighbour(int dir) const { return dir >= 0 && dir < 4 ? neighbours[dir] : nullptr; }

    // Drawing (game/view/SpaceDraw.cpp, SpaceLayers.cpp, SpacePreview.cpp): layer 0 ground, 1 buildings and
    // units, 2 front marks, 3 preview. An isolated space is drawn without marks or previews.
    void Draw(int pass, bool isolated);
    void DrawGround(bool isolated);
    void DrawOverlay();
    void DrawLiquid();
    void DrawBuildingsAndUnits(bool isolated);
    void DrawFront(bool isolated);
    void DrawUnits();
    void DrawPopulationPopup();
    void DrawPreview();
    void DrawDamageIcons();
    void DrawGridPower();
    void DrawProjectileMarks();
    void DrawMeleeMark(int code, const GL_Color& colour);
    void DrawPathMarks(float strength);
    void DrawMoveArrow(const PathMark& piece, float alpha);
    void DrawPushArrow(int dir, float alpha);
    void DrawEmitters(int layer);
    float GetBounceOffset() const;
    float GetBounceAlpha() const;
    Point GetTileSink() const;
    Point GetUnitSink(const Pawn* unit) const;
    GL_Color GetThreatColor() const;
    GL_Color GetDamageColor() const;
    bool IsCursorHighlighted() const;
    GL_Color GetCursorColor() const;
    int GetShieldImageIndex() const;
    std::string GetMarkImage() const { return sMarkImage; }
    bool IsHoleEdge(int dir) const;
    bool IsLiquidEdge(int dir) const;
    // Tilesets (Tileset.cpp): the shared tile image table, filled once per tileset name.
    static void LoadTileset(const std::string& name);
    void SetUnique(const std::string& name);
    bool HasAnimation(const std::string& name) const;
    // At most two (title, text) pairs describing the space for the tile info box.
    std::vector<std::pair<std::string, std::string>> GetTileTooltips() const;

    int iRubbleType = 0;
    ValueBar health{4};
    std::vector<Pawn*> pawns;
    GL_Color markColors[3];
    SpaceDamage markedDamage;
    std::vector<PathMark> markedPath;
    int edgeTerrain[4] = {0, 0, 0, 0};
    // The animations the rules wait on: a unit falls behind the tile's destruction, an emerging
    // unit and a busy added animation hold the board, and water under the tentacles' grab is
    // still ground.
    Animation animTileDestroyed;
    Animation animEmergeStart;
    Animation animTentacleGrab;
    std::vector<Animation> addedAnims;
    std::vector<bool> addedAnimBusy;
    bool bChanged = false;
    Point location{-1, -1};
    Pawn* previewPawn = nullptr;
    bool bPreviewFlag = false;
    std::vector<int> markValues;
    std::vector<int> markKinds;
    std::string sMarkImage;
    GL_Color markImageColor;
    std::string sTerrainIcon;
    std::string sDescription;
    bool bHasDescription = false;
    bool bPopulated = true;
    // The tile drawing's flags: the first two are the drawing's own and change nothing drawn; the
    // third is the board's marked flag (a bump or a script mark).
    bool drawFlags[3] = {false, false, false};
    bool bDamageMarked = false;
    bool bFlashing = false;
    bool bBumped = false;
    int arrowMarks[4] = {0, 0, 0, 0};
    bool arrowMarkLight[4] = {false, false, false, false};
    bool selectEdges[4] = {false, false, false, false};
    BoardSpace* neighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string sUnique;
    std::string sCustom;
    int iPeople = 0;
    int iPeopleSaved = 0;
    bool bEmerging = false;
    // The alert box over the space (its id, style and how long it still shows).
    AlertText alert;
    SpaceDamage itemDamage;
    int iGrappled = 0;
    std::vector<int> holdDirs;
    SpaceBounce bounce;
    int iPeopleLost = 0;
    int iActiveLeader = 0;
    bool bVines = false;
    bool bFrozen = false;
    int iShield = 0;
    bool walls[4] = {false, false, false, false};
    bool bLava = false;
    SpaceState state;
    SpaceState undoState;
    int iTeleport = 0;
    int iLooper = -1;
    int iBuildingDamagePreview = 0;
    // The preview's flags (PREVIEW_ order): the shield, or the ice, takes the first predicted
    // building hit; a large unit's shield is used up by a hit previewed on another of its spaces,
    // so this space shows the damage instead of the shield (these three false again each frame);
    // the ending's light column over a hole (set by the ending sequence).
    bool previewFlags[4] = {false, false, false, false};
    float fFallOffset = 0.0f;
    int iVariant = 0;
    bool bTargetZone = false;
    // What the last tile refresh chose; the drawing reads it.
    int tileRefreshCount = 0;
    // Hovered until the first hover of the board.
    bool bHovered = true;
    // Everything the space keeps only to be drawn.
    SpaceLook look;

private:
    // Member by member, for RenewAsSpare only. A member that owns a heap object must drop it on
    // copy, as EmitterList does, so that two spaces never own one thing.
    BoardSpace& operator=(const BoardSpace&) = default;

    void RefreshTile() { ++tileRefreshCount; }
    void DestroyPod();
    void ResetMarkedDamage() { markedDamage = SpaceDamage(); }
    void ApplyHeal();

    // The steps of ApplyDamage, in the order it runs them (BoardSpaceDamage.cpp).
    void ReportDamageAnimation(const SpaceDamage& d, Pawn* unit);
    void AbsorbDamage(SpaceDamage& d, Pawn* unit);
    bool DamageUnits(const SpaceDamage& d, int bump);
    void StartRepairGlow(Pawn* unit, int damage);
    void DamageGroundOrBuilding(const SpaceDamage& d, int bump);
    void BreakCrackedGround();
    void DamageBuilding(int damage);
    void ReportBuildingResisted(int hit);
    void LosePeople(int hit);
    void CollapseBuilding(int hit);
    void ChangeTerrainByDamage(const SpaceDamage& d);
    void ApplyDamageStatuses(const SpaceDamage& d, bool unitHere);
    void ApplyEvacuationWebAndItem(const SpaceDamage& d);

    // The steps of Update, in the order it runs them (BoardSpaceUpdate.cpp).
    void AdvanceBounce();
    void ReportSpaceTutorials();
    void UpdateHoleLavaAndFall();
    void ClearPreviewMarks();
    void ConsumeGroundAndPod();
    void ClearMarkedDamageAndPath();
    void AdvanceAddedAnimations();
    void UpdateStandingUnits();
    void ApplyIdleUnitRules(Pawn* unit);
    void KeepOrReleaseHolds();
    // The steps of StepLook that are more than a line.
    void UpdateFireAndAcidParticles();
    void AdvancePopulationText();

    Board* ownerBoard = nullptr;
};

// The tileset the spaces are drawn from (the tile images choose it; the rules compare its name).
void SetCurrentTileset(const std::string& name);
const std::string& GetCurrentTileset();

// Animations not yet started (or a finished one-shot): drawn by nobody, done for every test.
void StopAnimation(Animation& animation);
// The shattering tile shows the current tileset's own "shatter_0.png".
void UseTilesetShatter(Animation& animation);
bool IsAnimationRunning(const Animation& animation);
