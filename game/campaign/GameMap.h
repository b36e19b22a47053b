#pragma once
// The campaign: the object that holds one run and is its screen between battles. It owns the
// islands and their regions, the squad with its purse, the run's power grid, the battle in progress
// and the victory screen that ends it; it applies the run's rewards (the current EffectApplier)
// and builds and reads the run save's text.
// The screen between battles (the world map, the island view with its regions and windows, the top
// bar, the background and the radio window) is drawn by GameMapDraw.cpp and IslandMap.cpp.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayerCache.h"
#include "Utilities/LayoutBox.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/Shaker.h"
#include "engine/ui/TamselButton.h"
#include "game/units/Effect.h"
#include "game/units/EffectApplier.h"
#include "game/campaign/Island.h"
#include "game/campaign/SquadControl.h"
#include "game/board/PowerBar.h"
#include "game/hud/GridFeedback.h"
#include "game/hud/PowerBarView.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/RepObj.h"
#include "game/hud/TipWindow.h"
#include "game/hud/TutorialAnim.h"

class ActiveLua;
class BoardPlayer;
class FocusWindow;
class IncidentRegion;
class LuaEnv;
class LuaTable;
class MapSet;
class Squad;
class VictoryScreen;

class GameMap : public EffectApplier, public TipHost, public PawnHolder {
public:
    static constexpr int kIslandCount = 4;
    static constexpr int kFinalIsland = 4;
    static constexpr int kRegionCount = 8;
    static constexpr int kFinalRegion = 20;
    // How long the map's radio shows each line between battles (seconds).
    static constexpr float kMapRadioLineTime = 4.5f;
    // A new run's map rises from the hangar over this many seconds, then fades in over as many.
    static constexpr float kIntroSeconds = 0.75f;
    // The script table a run save may carry for the scripts' own state (the text "SaveGame" returns).
    static constexpr const char* kScriptSaveTable = "ScriptSaveData";
    // The region table's mark of an island saved on its entry, its office still to greet the squad.
    static constexpr const char* kIslandEnteredKey = "bIslandEntered";

    // The run plays in the script environment it is handed (not owned; it outlives the run).
    // Its battles' boards read the map set it is handed (the game's); without one, that of the
    // run bound as it is made.
    GameMap(ActiveLua& lua, MapSet& maps);
    explicit GameMap(ActiveLua& lua);
    virtual ~GameMap();
    GameMap(const GameMap&) = delete;
    GameMap& operator=(const GameMap&) = delete;

    // --- the run
    void StartNewGame(const Squad& squad);
    void Update();
    void Render();
    // Render paints the whole window opaquely: the sea's copied picture or the battle's tiled
    // backdrop comes first. Not while the map slides in under the hangar's strip.
    bool CoversWindow() const { return !introSlide.IsRunning(); }
    int GetGameOverState();
    bool IsIdle();
    // A window of the squad that holds the run (the island's steps and the autosave) is open: any
    // but a pilot's card, which only tells what a battle did.
    bool SquadHoldsTheRun() const;
    // The store or the upgrade screen is open over the settled map with nothing half done in it (no
    // item held, no name being typed, no other window over it). The visit holds the run, but each
    // purchase, sale or install is complete when it is made: the run may be written then.
    bool IsVisitSettled() const;
    // Whether the store or the upgrade screen changed the run since the last call.
    bool TakeVisitChange();
    bool IsMenuBlocked();
    std::vector<bool> GetSecuredIslands() const;
    int CountSecuredIslands() const;
    std::vector<std::shared_ptr<Pilot>> GetSquadPilots() const;
    void StartTutorialMission();
    void OfferPictureTutorials();
    void EndBattle(VictoryScreen* screen);
    // The battle that runs now (also under its victory screen); null between battles.
    BoardPlayer* GetActiveBattle() { return activeBattle.get(); }
    bool IsBattleRunning() const { return activeBattle && !victoryInUse; }
    // Frees the units no battle, region or squad holds any more.
    void FreeUnusedPawns();

    // --- the run save
    std::string SaveGameData(bool undo);
    // turnReset: the load is the player's turn reset, which spends one of the battle's resets when
    // the file is a turn-start save. False when a turn-start save only stands in for a damaged
    // run save: the player reset nothing.
    void LoadGameData(bool turnReset = true);
    std::string SaveRegions();
    void LoadRegions();

    // --- islands and regions
    void SetupIslands();
    bool IsIslandSelectable(int i);
    bool IsFinalIslandAvailable() const;
    void EnterIsland(int i);
    // The player confirms an island on the world map (the screen's choice, and the console).
    void ChooseIsland(int i);
    void SetCurrentCorporation(int i);
    void ResetRegions();
    // The regions of the current island, each given a name. A load passes false: the names it
    // gives are replaced by the saved ones at once, and the log should tell the names the island
    // really has (LogRegionNames, once they are restored).
    void BuildRegions(bool logNames = true);
    void NameRegions(bool logNames = true);
    // "Campaign: region names": the regions' names in region order, for the run's log.
    void LogRegionNames() const;
    // A change of language: the regions' names in the new language, each region keeping its own.
    void TranslateRegionNames();
    // After a load: which entry of the island's list each saved name is, so that a later change
    // of language still finds it.
    void MatchRegionNames();
    void CreateIncidents(int i);
    void RevealRegions(int a);
    void AddRegionMission(int r, const std::string& missionId, const std::string& map);
    std::vector<int> GetRegionNeighbours(int r) const;
    // Opens the region's window (20 the final region); false when it offers no mission.
    bool OpenRegion(int r);
    void CancelPendingRegion();
    std::unique_ptr<BoardPlayer> TakeStartingBattle();
    void OnMissionResult(bool won, const std::vector<RepObj>& result);
    void AdvanceTurn();
    void StartTowerMission();
    void SecureIsland();
    void CreateFinalMission();
    void PlayFinalMusic();
    void UpdateIslands();
    int GetRegionIndex(const IncidentRegion* region) const;
    int CountActiveRegions() const;
    std::string PickSavedCorp();
    // The region of that index (20 the final region), null when there is none.
    IncidentRegion* GetRegion(int r);
    // The developer words of the island state ("mission", "final", "secure" ...; "island" and
    // "region" choose as the player would), and the two that run late in the frame ("leave", "boss").
    void RunMapConsoleCommand();
    // The island-timing achievement: reported at the second island's end within 30 minutes of
    // the run, and lost for the run past them.
    void UpdateTimingAchievement();
    // The developer words between battles: "lengthtest", "test", "map", "morale", "text",
    // "weapon", "people" (GameMapDebug.cpp).
    void RunDebugCommands();
    void RunMapLateConsoleCommand();

    // --- the effect applier
    void ApplyEffect(Effect effect) override;
    bool PrepareEffect(Effect& effect) override;
    ValueBar GetPower() override;
    int GetPowerOverflow(int amount) override;
    void CheckEffect(Choice& choice) override;
    int GetValue(const std::string& name) override;
    Point GetRewardTarget(int kind) override;
    // The point the core tip's arrow touches: under the top bar's core icon, where it is drawn now.
    Point CoresTipAnchor();
    int GetReputation() override;

    // --- the windows between battles and the mission-end window (GameMapWindows.cpp)
    // The window that takes the input now: the mission-end window while it shows, else the first
    // open window of the squad (office, reward, store); null when none is.
    FocusWindow* GetOpenWindow();
    // The map's windows that stand open now, by name: the squad's first open window (it alone is
    // drawn), the picture slideshow, the question box, the mission-end window, a region's mission
    // window, the touch preview of an island and the unlock notice. More than one is a fault: one
    // would be drawn over the other.
    std::vector<const char*> GetOpenWindows();
    // Logs, once for each new combination, windows of the map that stand open together.
    void CheckWindowOverlap();
    // Presses and moves on the campaign screen while no window is open.

    // --- the keeper of tips between battles
    void AddTutorialTip(const std::string& textId, const Point& anchor) override;
    bool HasOpenTip() const override;
    void RemoveTipsAt(const Point& boardPoint);
    void ClearTips();

    // --- state (read by the save, the screens and the tests)
    // The script environment the run plays in; declared first of the state, as the squad and the
    // screens below are handed it.
    ActiveLua* lua;
    // The maps its battles' boards read (not owned).
    MapSet* maps;
    Island islands[kIslandCount];
    bool worldView = false;
    int sector = 0;
    int island = -1;
    int previousIsland = -1;
    int turn = 0;
    std::vector<std::unique_ptr<IncidentRegion>> regions;
    std::unique_ptr<IncidentRegion> finalRegion;
    int towerRegion = 0;
    // For each region the entry of the island's name list it was named from; the default name's
    // and an unknown origin's marks below.
    static constexpr int kRegionNameDefault = -1;
    static constexpr int kRegionNameUnknown = -2;
    std::vector<int> regionNamePieces;
    int battleRegion = -1;
    IncidentRegion* pendingRegion = nullptr;
    std::unique_ptr<BoardPlayer> waitingBattle;
    std::vector<Effect> podRewards;
    bool secret = false;
    bool forcedFinal = false;
    int spreadSource = -1;
    std::vector<int> spreadList;
    AnimTracker spreadTimer{1.0f, false, false};
    bool spreadRanLastFrame = false;
    AnimTracker towerTimer{2.0f, false, false};
    int towerMission = -1;

    SquadControl squad;
    PowerBar grid{20};
    // What the run's grid's changes set off (sounds, tips, counters); installed on it.
    GridFeedback gridFeedback{grid};
    // The grid in the top bar.
    PowerBarView gridView{*lua, &grid, true};
    std::unique_ptr<BoardPlayer> activeBattle;
    VictoryScreen* victoryInUse = nullptr;
    std::vector<std::unique_ptr<BoardPlayer>> deferredBattles;
    int language = 0;
    bool menuRequest = false;
    bool gameStartVoiceDone = false;
    void SpeakGameStart();
    void UpdatePilotTrackers();
    bool abandoned = false;
    int saveVersion = 1;
    std::vector<TipWindow> tips;
    // Set when an island was confirmed; the next idle frame takes its entry costs.
    bool islandEntered = false;
    // Mirrors, each frame, whether a battle's mission-end window stands over the map: the island
    // view then hides its incident warning and its gamepad hints.
    bool victoryShown = false;

    // --- the screen: drawing and input (GameMapDraw.cpp)
    // The sea (or the battle's backdrop). With `islandOver`, a still island view is painted into
    // the sea's cached picture with it (see islandWithSea).
    void RenderBackground(bool islandOver = false);
    // RenderBackground in its two halves: the step of its timers (once a frame) and the drawing,
    // which may run more than once a frame (the battle keeps it in a picture with its board).
    void StepBackground();
    void DrawBackground(bool islandOver);
    void RenderTopBar();
    void DrawDimOverlay(float fade);
    void MouseMove(int x, int y);
    void MouseButton(int state, int button);
    void MouseEvent(int kind, int x, int y);
    void MouseDrag(int x, int y);
    void ControllerButton(int state, int button);
    void KeyDown(int state, int key);
    // The slide that brings the map up from the hangar, and its fade.
    void StartIntro();
    bool IsIntroSliding() const { return introSlide.IsRunning(); }
    // The island screen's camera is still flying to its target.
    bool IsCameraMoving() const { return cameraTimer.IsRunning() && cameraTimer.time < cameraTimer.duration; }
    // The radio window's speakers between battles: the squad's mechs.
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;
    int GetVoiceBoxWidth(int id) override { return squad.GetVoiceBoxWidth(id); }

    // --- the island map screen (IslandMap.cpp)
    int GetMapScale() const;
    Point GetMapOrigin() const;
    Point GetIslandLayoutShift(int i) const;
    Rect2D GetIslandRect(int i) const;
    Rect2D GetIslandScreenRect(int i) const;
    // Anchors a tip on island i's screen rectangle, on the side its box fits.
    void PointTipAtIsland(TipWindow& tip, int i) const;
    Point GetIslandCentre(int i) const;
    Point GetIslandMagicOffset(int i) const;
    Point IslandToScreen(int x, int y) const;
    Point ScreenToIsland(int x, int y) const;
    Rect2D GetRegionScreenRect(IncidentRegion* region) const;
    int GetIslandAt(int x, int y) const;
    void ComputeCameraTarget(int mode, float& zoom, Point& centre) const;
    void SetCameraMode(int mode);
    // Once a campaign frame between battles: the camera takes the view the run is in (island or
    // world) and its flight steps.
    void UpdateCamera();
    // The camera in the given mode at once, without its transition.
    void SnapCamera(int mode);
    void RenderIslands(bool busy, int filter, bool highlight);
    // The camera where its flight has got to, or at its target when it is not flying.
    void PlaceCamera();
    // The island view's camera on the current matrix, moved by the map's shake.
    void ApplyIslandCamera(const std::pair<float, float>& shake);
    // The islands' pictures and outlines and the island view's picture with its regions' shapes,
    // under the island camera: all of the map's scenery but the spread's wave and the pings.
    void DrawIslandScenery(int filter, bool highlight);
    // The island view stands still: no camera flight, no shake of the map or of a region. Its
    // scenery then changes only with the look below.
    bool IsIslandViewStill() const;
    // Everything the still island view's scenery depends on, as one text.
    std::string GetIslandViewLook() const;
    // The spread's per-frame step: lost regions leave it, and the wave pings the regions it reached.
    void UpdateRegionSpread();
    void DrawRegionSpread();
    void RenderIslandScreen();
    // The boxes the map always shows that a hovered region's window keeps clear of: the island
    // window, the mech tabs (their closed view for the controller) and what the island map drew
    // this frame (the incident warning, the controller's hint).
    std::vector<Rect2D> GetRegionWindowKeepClear();
    Rect2D RenderIslandInfo(int i);
    // The island's enemy preview under its panel; the box drawn, empty when the scripts list none.
    Rect2D RenderThreatScanner(int i, const Rect2D& panel);
    // The unit types the scanner shows for the island (kept while the scripts' list keeps its length).
    std::vector<std::string> GetScannerTypes(int i);
    void RenderEndWarning();
    void DrawMapGamepadHints();
    void UpdateMapCursor();
    void IslandMouseMove(int x, int y);
    void IslandMouseClick();
    // The left release: the open mission window's board preview and the island preview's Select
    // button act on it.
    void IslandMouseRelease();
    // The previewed island on the screen as the preview's camera shows it: where the Select button
    // lies (the island itself is the button: tapped again, it lands).
    Rect2D GetPreviewIslandRect() const;
    void ConfirmIsland();
    // Opens the hovered region's window.
    void OpenRegion();
    void IslandControllerButton(bool pressed, int button);
    void IslandKeyDown(int key);
    void BackToWorldView();
    bool IsIslandInputBusy() const { return pendingRegion != nullptr || islandPreview; }
    void LayoutRegionButtons();

    // --- screen state
    RadioWindow radio;
    LayoutBox topBar{"top_bar"};
    TamselButton topPeople{Rect2D(-1, -1, 0, 0)};
    TamselButton topTimer{Rect2D(-1, -1, 0, 0)};
    Point topBarOffset{0, 0};
    int topBarShift = 0;
    // The top bar's frame on the screen as last drawn.
    Rect2D topBarRect{0, 0, 0, 0};
    int topFocus = -1;
    Point backgroundBuiltFor{0, 0};
    // The sea under the world and island maps; over it, while the island view stands still, the
    // island with its regions' shapes (the software renderer paid for the island picture and each
    // region's fill and outline every frame, though they change only with a hover or a region's
    // state).
    LayerCache seaLayer;
    // Set by RenderBackground for the frame when the island's scenery went into the sea's picture:
    // RenderIslands then draws only what moves over it.
    bool islandWithSea = false;
    // Everything under an open window (the sea, the island, its labels, the mech tabs, the radio
    // and the window's dimming) as one picture while it stands still: with the upgrade screen or
    // the store open the map only changes when something on it moves.
    LayerCache underWindowLayer;
    AnimTracker resistFlash{1.5f, false, false};
    float darkBackground = 0.0f;
    float mapDim = 1.0f;
    AnimTracker introSlide{0.5f, false, false};
    AnimTracker introFade{0.5f, false, false};
    TamselButton optionsButton{Rect2D(-1, -1, 40, 40)};
    // Where the content puts the gear (the options button) before it keeps clear of the top bar.
    Point GetOptionsButtonPlace() const;
    bool optionsEnabled = true;
    bool mapTipShown = false;
    TamselButton selectButton{"Select", Rect2D(-1, -1, 160, 40)};
    int cameraMode = 3;
    float cameraZoom = 1.0f;
    Point cameraCentre{255, 146};
    float cameraStartZoom = 1.0f;
    Point cameraStartCentre{255, 146};
    float cameraTargetZoom = 1.0f;
    Point cameraTargetCentre{255, 146};
    AnimTracker cameraTimer{0.5f, false, false};
    float forcedMapScale = 0.0f;
    int hoveredIsland = -1;
    int previewedIsland = -1;
    bool islandPreview = false;
    IncidentRegion* hoveredRegion = nullptr;
    Point islandPointer{-2147483647, -2147483647};
    float cursorX = -1.0f;
    float cursorY = -1.0f;
    bool stickMoving = false;
    bool button9 = false;
    std::string mapTutorialId;
    AnimTracker warningFade{1.0f, false, false};
    Rect2D panelRect{0, 0, 0, 0};
    // The boxes the island map drew over the islands this frame (RenderIslands).
    std::vector<Rect2D> islandBoxes;
    Shaker mapShaker;
    // The picture tutorial between battles (pages 2 rewards and 3 final stage), each shown once per
    // profile; it takes the input alone while open.
    TutorialAnim tutorialAnim;
    // The windows last logged as standing open together (empty when none were).
    std::string overlapLogged;
    // The campaign's own question box, drawn over everything and taking the input alone while open.
    ConfirmBox confirm;
    // The threat scanner's sprites of each island, rebuilt when the scripts' list changes length.
    std::vector<std::string> scannerTypes[kIslandCount];

private:
    bool IsFinalBattle() const;
    // The battle of the battle region that the campaign holds (running or waiting), null for none.
    BoardPlayer* TakenBattle();
    // Makes the battle the running one. An island battle (runGrid) fights on the run's grid; the
    // training battle and the mech test count for nothing, so they keep a grid of their own.
    void ActivateBattle(std::unique_ptr<BoardPlayer> battle, bool runGrid);
};

// The current campaign (the last one made that is still alive), null outside a run.
GameMap* GetCurrentGameMap();

// The scripts' own part of the run save: the text their "SaveGame" returns, kept only when it is
// data that assigns their one table (GameMap::kScriptSaveTable); otherwise logged and left out.
std::string CallSaveGameHook(LuaEnv& lua);
