#pragma once
// The controller of one battle: owns the mission's board and the enemy planner, moves the battle
// through its turn phases, calls the mission script's hooks at fixed points, and decides when the
// battle is over. It also draws the battle: the board (DrawGrid) and the screen over it
// (BattleScreen.cpp, BattleButtons.cpp). A whole battle runs headless too, frame by frame through
// Update, with the drawing recorded or left out.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Utilities/DrawRecorder.h"
#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/TamselButton.h"
#include "game/battle/BoardManager.h"
#include "game/battle/EnemyAI.h"
#include "game/board/BoardTypes.h"
#include "game/units/Effect.h"
#include "game/units/EffectApplier.h"
#include "game/events/VictoryScreen.h"
#include "game/hud/EnvWarning.h"
#include "game/hud/ObjectiveList.h"
#include "game/hud/OrderOverlay.h"
#include "game/hud/PawnBox.h"
#include "game/hud/PawnList.h"
#include "game/board/PowerBar.h"
#include "game/hud/GridFeedback.h"
#include "game/hud/PowerBarView.h"
#include "game/battle/BattleSounds.h"
#include "game/battle/BattleVoiceHolder.h"
#include "game/battle/BoardPlayerLook.h"
#include "game/battle/WeaponPreview.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/SpaceInfo.h"
#include "game/hud/TipWindow.h"
#include "game/hud/TutorialAnim.h"
#include "game/units/ActiveLua.h"

class LuaTable;
class LuaWriter;
class Pawn;
class Squad;

// The phases of a battle (the member iState).
enum TurnPhase {
    PHASE_PLAYER = 0,
    PHASE_END_TURN = 1,
    PHASE_ENEMY = 2,
    PHASE_DEPLOYMENT = 3,
    PHASE_SETUP = 4,
    PHASE_OVER = 5,
    PHASE_LEFT = 6,
};

// The kind of battle (the member battle_type, saved as "battle_type"): an ordinary one, the tower's,
// or the first or second part of a two-part mission (the final battle). IsBattleType takes
// BATTLE_EITHER_PART for either part.
enum {
    BATTLE_ORDINARY = 0,
    BATTLE_TOWER = 1,
    BATTLE_FIRST_PART = 2,
    BATTLE_SECOND_PART = 3,
    BATTLE_EITHER_PART = 4,
};

// The result of a battle (the member victory).
enum { VICTORY_WON = 1, VICTORY_RUNNING = 2, VICTORY_LOST = 3 };

// The tile-set name the campaign and the map editor choose; "grass" until set.
const std::string& GetTilesetName();
// Stores the name and loads the tile set "tiles_" + name (only when it is not loaded already; the
// spaces' GetCurrentTileset names the loaded one).
void SetTileset(const std::string& name);
// Stores the name only, leaving the loaded tile images as they are (the battle loads its tiles
// when it next draws).
void SetTilesetName(const std::string& name);
// How often tile images were loaded.
int GetTilesetLoadCount();

// The set of maps used in this run (emptied when a campaign starts or a run save is loaded).
void ClearUsedMaps();
bool IsMapUsed(const std::string& name);
// Forgets the tile set, its load count and the used maps, as at start-up (tests).
void ResetBattleSetup();

class MapSet;

class BoardPlayer : public BoardManager, public EffectApplier, public TipHost {
public:
    // The battle runs in the script environment it is given and hands it to its board and its
    // planner: the mission's hooks and every layout value are asked there. Its boards read the
    // map set it is handed (its maker's); without one, that of the run bound as it is made.
    BoardPlayer(ActiveLua& lua, MapSet& maps);
    explicit BoardPlayer(ActiveLua& lua);
    ~BoardPlayer() override;

    // --- overrides of the board view manager
    Board* GetBoard() const override { return board.get(); }
    void DrawGrid() override;
    bool IsConfirmOpen() override { return confirmBox.IsOpen(); }
    // The battle's frame: the turn flow, then the screen's look step.
    void Update() override;
    void BeginBattle() override;
    bool IsTutorial() override { return bTutorial; }
    bool IsBoardBusy() override;
    bool IsLeaving() override { return IsFinished(); }
    int GetVictory() override { return victory; }
    bool IsFinished() override { return iState == PHASE_LEFT; }
    bool WantsGamepadCursor() override;
    void LoadCustomTiles() override;

    // --- the effect applier
    void ApplyEffect(Effect effect) override;

    // --- the battle screen over the board (BattleScreen.cpp, BattleButtons.cpp)
    void Draw() override;
    void DrawInterface();
    // The layers of DrawInterface, in the order it draws them.
    void DrawEnvironmentNotice(bool deployment, bool gamepad);
    void DrawExitButton(bool gamepad);
    void DrawBoardPanels(bool deployment, bool tutorialBattle);
    void DrawBanner();
    void DrawRadios(bool deployment, bool gridDown);
    void DrawInfoMode(bool deployment);
    void DrawInterfaceTooltips();
    // With the debug setting on, every 30th frame the interface is also drawn into a recording and
    // what a screen must never show (a text over another, a frame with nothing in it) is logged,
    // each fault once: "Layout fault: <what> <detail>". A frame is judged only when its interface
    // stands as in the frame before (nothing flying, sliding or fading); true when it was judged.
    bool CheckLayout();
    // Whether a layout fault is the tile box standing as its empty frame while no space is
    // described: the one frame that is empty on purpose.
    bool IsTileBoxRestingFrame(const LayoutFault& fault) const;
    int iLayoutCheckFrames = 0;
    // The interface as the last check recorded it, to tell a frame in motion from a settled one.
    DrawRecorder lastLayoutFrame;
    std::vector<std::string> loggedLayoutFaults;
    void MarkBoard();
    void UpdateOrderOverlay();
    void UpdateUnitPanel();
    void ActionsAvailableAlert(const std::vector<Pawn*>& units);
    void DrawSwipeMenu();
    void DrawDeployment();
    // The panels' per-frame feeds, once per update after the turn flow.
    void UpdateScreen();
    // The screen's look step, once a frame after the flow: the fades, the slide, the pulses, the
    // warning's and the invitation's sounds, the space the tile box describes.
    void StepLook();
    // The end-turn button's enabled state by this frame's phase: the look step sets it before the
    // pulse reads it, the drawing again for what it shows.
    void UpdateEndTurnEnabled();
    bool ShouldPulseEndTurn();
    void DrawUndoButtons();
    void LayoutUndoButtons();
    void ShowEndTurnHints();
    void DrawGamepadHints();
    void DrawGamepadHintBox(const std::string& text, int button, int x, int y);
    std::vector<std::pair<std::string, int>> GamepadHintList();
    void DrawActiveUnitsTooltip();
    // The panels' share of the input; each answers whether a panel used the event.
    bool ScreenMouseMove(int x, int y);
    bool ScreenMouseButton(int state, int button);
    bool ScreenKey(int state, int key);
    bool ScreenControllerButton(int state, int button);
    // Tips asked for through ShowTutorial while this battle runs.
    void AddTutorialTip(const std::string& textId, const Point& anchor) override;
    bool HasOpenTip() const override;
    void RemoveTips(const Point& p) override { RemoveTipsAt(p.x, p.y); }

    // --- phases
    void SetPhase(int phase);
    void LeavePhase(int phase);
    void UpdateTurn();
    void OnBannerDone();
    void StartBanner();
    bool IsBannerShowing() const { return bannerAnim.IsRunning() || bHoldBanner; }
    bool TipWaitsForBanner() const;
    void ConfirmDeployment();
    // The player ends the turn (the end-turn button and its hotkey).
    void EndTurnPressed();
    // Every able unit of the player is marked done.
    void EndUnitTurns();
    void DeselectPawn();
    // The player's unit carried out its armed action: the undo list or the action count.
    void OnPlayerAction(Pawn* pawn, int weapon);
    // Blocked for the frame, or the tutorial slideshow stands over the battle.
    bool IsInputBlocked() const;

    // --- hover, selection and board actions (BattleInput.cpp)
    void UpdateCursor(bool blocked) override { UpdateHover(blocked); }
    void UpdateHover(bool blocked);
    void SnapHoverToAllowed() override { ShowArmedTargetArea(); }
    void ShowArmedTargetArea();
    void SelectHoveredUnit();
    // The primary action on the hovered space: select, move, fire.
    void ActOnHoveredSpace();
    void SetTouchTargetZone(const Point& p);
    void ClearTouchTargetZone();
    // The deployment's click: true when it used the click.
    bool PlaceMechAtHovered();
    void UpdateSpaceInfo();
    bool IsOverlayForced();

    // --- battle input (BattleInput.cpp)
    void OnMouseButton(int state, int button) override;
    void OnKey(int state, int key) override;
    void OnControllerButton(int action, int button) override;
    void OnMouseMove(int x, int y) override;
    // Touch down (kind 1) and up (kind 2); the battle decides itself what blocks the board.
    void OnTouch(bool blocked, int kind, int x, int y) override;
    bool ClickBattleButtons(int state, int button);
    void CycleUnits(int team, int step);
    // Eleven entries: the mechs by id, the units they deployed, then any other player unit.
    std::vector<Pawn*> BuildHotkeyUnitList();
    void TutorialRefresh(std::vector<Pawn*> units);
    bool CanAnyUnitAct();
    bool HasArmedWeapon();
    void DisarmSelected();
    int GetSwipeDirection(int x, int y) const;
    // Arms the selected unit's weapon by the unit panel's choice (0 first weapon, 1 second,
    // 50 repair); the same choice again disarms it.
    bool ArmPanelChoice(int choice);
    void AnnounceArmed(int weapon);
    // A selected unit of the player with nothing armed has its move armed.
    void ArmDefaultMove();
    // Places the battle's buttons at their layout positions.
    void LayoutBattleButtons();
    // The deployment's confirm button: at "deployment_done", shifted like the panels in touch play.
    Rect2D DeployDoneRect() const;
    // The right edge of the unit list as last drawn (its open button while it is folded).
    int PawnListRight() const;
    // How far the panels stand to the right in touch play: the options button's width plus 20.
    int TouchPanelShift() const;
    static constexpr int kOptionsButtonWidth = 60;
    // The options button is drawn (and answers the pointer) outside gamepad play, and in
    // deployment only in touch play.
    bool IsOptionsButtonShown() const;

    // --- mission set-up
    void StartMission(int missionType, int buildingLevel, const std::string& mission, const std::string& map);
    std::string ChooseMap(const std::string& map);
    void SetupEnvironment();
    void SetupMission();
    void StartTutorial();
    void AddSquad(const Squad& squad);
    void AutoPlaceMechs();
    void ResetMissionStats();
    void UpdateExitButton();
    void ResetUnits();

    // --- environment step and queued enemy shots
    void ApplyEnvironmentEffect();

    // --- turn limit and battle end
    int GetTurnsLeft();
    std::string TurnsLeftLine();
    bool IsTurnLimitWon();
    bool NoEnemiesLeft();
    // Plays the battle on this grid: building hits on its board act on it and its box shows it.
    void SetGrid(PowerBar* powerGrid);
    bool IsCampaignGridDown() const;
    void CheckBattleEnd(bool checkMechs);
    void GameOver();
    bool IsNextPhase();
    void CreateNextPhase();
    bool IsBattleType(int type) const;
    bool IsFinalBattleOver() const;
    bool IsFinalBattleBoard() const;

    // --- deployment
    void RefreshDeployZone();
    void UpdateDeployment();
    void RefreshUnitActivity();
    // Places the mech being deployed on a space of the zone (the deployment's click).
    bool PlaceMech(const Point& p);

    // --- undo move and turn reset
    bool CanUndoMove();
    void UndoMove();
    void ClearUndo();
    bool CanResetTurn();
    void AskResetTurn();
    bool HasTimeTravel() const;
    void OnConfirmClosed();
    void ConsumeTurnReset();

    // --- battle save table
    void SaveBattle(LuaWriter& w);
    void LoadBattle(const LuaTable& t);
    // The battle's saved fields, in the order of the table (defined where the battle is saved).
    template <class V>
    void VisitFields(V& v);
    std::string GetBriefingMessage();

    // --- objectives, shake and per-frame events
    void UpdateObjectives(bool busy);
    void UpdateDamageShake();
    void RaiseFrameEvents();

    // --- results and rewards
    void PrepareVictoryScreen();
    std::vector<RepObj> GetCompletedObjectives();
    RepObj MakePodObjective(int podState) const;
    void ResetMissionTrackers();
    void SetPodReward(const Effect& effect);
    void AddSecretPod();
    bool CanPlaceSecretPod();
    void DistributeEnvXp();
    int GetDiffMod();
    // The mission's secondary line for the campaign's mission window: the environment's strategic
    // text, its icon, and its name and description for the line's tooltip.
    std::string GetSecondaryText() const { return envWarning.sStratTextId; }
    std::string GetEnvironmentName() const { return envWarning.sEnvironment; }
    const ImageData* GetSecondaryImage() const { return envWarning.iconImage; }
    std::string GetSecondaryTooltipTitle() const { return envWarning.sNameId; }
    std::string GetSecondaryTooltip() const { return envWarning.sTextId; }
    void SetBuildingHealth(int level);

    // --- tips and objectives API
    void AddObjective(const std::string& text, int type, int value, int potential, int further);
    void AddObjectiveWithParams(const std::string& text, const std::string& p1, const std::string& p2, int type,
                                int value, int potential, int further);
    void AddNote(const std::string& text);
    void AddTip(const std::string& text, const Point& point);
    void AddPermaTip(const std::string& text, const Point& point);
    void AddInterfaceTip(const std::string& text, const Point& point, int arrowKind, bool stays);
    void RemoveTipsAt(int x, int y);
    void ClearTips();
    void UpdateTips();

    // --- tile set, ambience, console
    void UpdateAmbience();
    void RunConsoleCommand();

    // --- members
    // How the screen around the board looks (stepped by StepLook, read by the drawing).
    BoardPlayerLook look;
    EnemyAI ai;
    Pawn* selectedPawn = nullptr;
    Pawn* hoverPawn = nullptr;
    Pawn* tutorialPawn = nullptr;
    int iCurrentTurn = 0;
    int iTeamTurn = TEAM_PLAYER;
    int iState = PHASE_SETUP;
    float fEnvTimer = -1.0f;
    Pawn* queuedShooter = nullptr;
    std::string sMission = "Mission_Test";
    int iMissionType = 0;
    std::string sBriefingMessage;
    ConfirmBox confirmBox;
    bool bTutorial = false;
    bool bTutorialMission = false;
    bool bEditorTest = false;
    bool bAutoTurns = false;
    // Set by the mission scripts (the campaign's "BlockNextTurn").
    bool bBlockNextTurn = false;
    // The exit button's name: "done_testing" in the tutorial, "editor_exit" in an editor test.
    std::string exitButton;
    std::vector<Point> deployZone;
    // The zone last logged (its spaces as "x,y" words), so that it is logged once per change.
    std::string loggedDeployZone;
    // The deployment panels: the mech being placed, and the row of mechs still waiting with its
    // text placement.
    LayoutBox deployBoxRect{"deploy_box"};
    LayoutBox deployRemainingBox{"deploy_remaining"};
    TextLabel deployRemainingText{"deploy_remaining"};
    int victory = VICTORY_RUNNING;
    int iForcedResult = VICTORY_RUNNING;
    // The turn banner's timer is the flow's, not the look's: the phases wait while it runs and its
    // end moves the battle on (OnBannerDone). Its texts are the look's.
    AnimTracker bannerAnim{1.7f, true, true};
    // The banner's text placements: the title with a line under it, the title alone, the line.
    TextLabel turnBoxText{"turn_box"};
    TextLabel turnBoxAltText{"turn_box_alt"};
    TextLabel subTurnBoxText{"sub_turn_box"};
    // The grid this battle plays on (the run's, handed over by the campaign, or ownGrid), its
    // board's as well. Set through SetGrid.
    PowerBar* grid = nullptr;
    PowerBar ownGrid{7};
    GridFeedback ownGridFeedback{ownGrid};
    // The grid's box over the board.
    PowerBarView gridBox;
    ObjectiveList objectives;
    VictoryScreen victoryScreen;
    // The battle's radio window: the pilots' and the CEO's lines during the battle. The enemy
    // phase waits while it speaks.
    RadioWindow radio;
    BattleVoiceHolder voiceHolder;
    std::vector<TipWindow> tips;
    bool bInputBlocked = false;
    bool spawn_needed = false;
    std::vector<int> undo_pawns;
    Effect podReward;
    // The console's "hide": the interface is not drawn, and a question it would ask counts as
    // answered yes (the flow decides by it).
    bool bHideInterface = false;
    float fEnemyWait = 0.75f;
    bool bEnvPending = false;
    EnvWarning envWarning;
    // The banner's cue, played by the turn flow on the first idle frame of a banner.
    bool bBannerSoundPlayed = true;
    // Paces the objective box's rebuild, which runs the mission's script: the flow's, not a look.
    AnimTracker objectivePulse{1.0f, false, false};
    int iDeployStep = 0;
    int iConfirmKind = 0;
    int iUndoTurn = 1;
    bool bResetPending = false;
    int actions = 0;
    int next_phase = -1;
    bool secret = false;
    int battle_type = 0;
    // The board is a mission's second, entered by CreateNextPhase: it is the mission's last, whatever
    // the script answers (a reloaded mission script has forgotten which board it is on). Saved as
    // "second_part" when set; a saved second part of the final battle implies it.
    bool bSecondPart = false;
    std::string sCustomTile;
    bool bHoldBanner = false;
    // A board that stays busy past this many seconds (a looping death or exit animation) no
    // longer holds the battle up.
    static constexpr float kBusyWatchdogSeconds = 30.0f;
    float fBusyTime = 0.0f;
    bool bBusyWatchdog = false;
    // Input state.
    std::vector<Point> highlightSpaces;
    bool bInfoHeld = false;
    bool bOverlayHeld = false;
    bool bSwipeMode = false;
    int iSwipeDir = -1;
    Point touchStart{-1, -1};
    bool bTouchSelected = false;
    TamselButton endTurnButton{"Button_EndTurn", Rect2D(-1, -1, 0, 0)};
    TamselButton undoButton{"Button_Undo", Rect2D(-1, -1, 0, 0)};
    TamselButton undoTurnButton{"Button_UndoTurn", Rect2D(-1, -1, 0, 0)};
    Rect2D loggedResetRect{-1, -1, 0, 0};
    // The controller's row of end-turn hints as last drawn (empty while it is not drawn).
    Rect2D endTurnHintsRect{-1, -1, 0, 0};
    TamselButton deployDoneButton{"Button_Confirm", Rect2D(-1, -1, 0, 0)};
    TamselButton optionsButton{"Button_Options", Rect2D(-1, -1, 0, 0)};
    TamselButton victoryDoneButton{"Button_Continue", Rect2D(-1, -1, 0, 0)};
    TamselButton exitBattleButton{"Button_Exit", Rect2D(-1, -1, 0, 0)};
    // The battle screen's panels.
    PawnBox pawnBox;
    PawnList pawnList;
    SpaceInfo spaceInfoBox;
    OrderOverlay orderOverlay{"combat_order"};
    TutorialAnim tutorialAnim;
    // The armed or hovered weapon's target areas, asked of its script only when they can differ.
    WeaponPreview weaponPreview;
    std::vector<Point> previewAllowed;
    // Hears what the rules report on this battle's board: sounds, rumble, achievement counters.
    BattleSounds feedback;
    // The battle's board, replaced by a new one for the second part of a mission (declared after
    // its listener, so that it goes first).
    std::unique_ptr<Board> board;
    // Not owned: the environment the battle runs in, handed over by whoever made the battle (the
    // game, a test). Every mission hook and layout value of the battle is asked there.
    ActiveLua* lua;

private:
    // The turn flow's share of the frame.
    void UpdateFlow();
    // A step, sound or music of the battle screen, reported to its listener (and so to a test's
    // observer).
    void Event(const std::string& what);
    void Sound(const std::string& path);
    void SetWeatherCommand(const std::string& word);
    std::vector<Pawn*> PlayerControllable() const;
    bool grid_ptr_down() const;
};
