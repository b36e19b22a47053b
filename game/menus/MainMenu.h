#pragma once
// The title screen: the game's title over a sliding landscape, the column of menu buttons, the
// profile button, the version line and the legal notice. It hosts the hangar of a new run, the
// profile selector, the achievements and statistics windows and the messages of the title.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayerCache.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/TamselButton.h"
#include "game/menus/Ending.h"
#include "game/hangar/Hangar.h"
#include "game/hud/RadioWindow.h"
#include "game/menus/StatScreen.h"
#include "game/profile/AchScreen.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProfileSelector.h"

class ActiveLua;
class FocusWindow;
class MapSet;
class Pilot;
class Squad;

// The profile button's label for a profile name; a name too long for maxWidth (in the button's
// font) loses whole characters from its end and ends with "...".
std::string ProfileButtonLabel(const std::string& name, int maxWidth);

class MainMenu {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    // Button indexes.
    enum { BUTTON_CONTINUE, BUTTON_NEW, BUTTON_OPTIONS, BUTTON_CREDITS, BUTTON_QUIT, BUTTON_PROFILE,
           BUTTON_ACHIEVEMENTS, BUTTON_STATS, BUTTON_COUNT };

    // The ending's board reads the map set handed (the game's); without one, that of the run bound
    // as it is made.
    MainMenu(ActiveLua& lua, MapSet& maps);
    explicit MainMenu(ActiveLua& lua);
    ~MainMenu();
    // (Re)opens the title screen; victory only stops the battle music (the ending plays).
    void Reset(bool victory);
    void Update();
    void Render();
    // The title paints the whole window opaquely this frame (its sky comes first), so that nothing
    // drawn under it shows; not while the summary or the ending stands in its place.
    bool CoversWindow() const;
    // Input for the title screen; true when it was taken.
    bool MouseMove(int x, int y);
    bool MouseButton(int action, int button);
    bool ControllerButton(int action, int button);
    bool Key(int action, int key);
    // The first open window, in input order; null when none is open.
    FocusWindow* GetOpenChild();

    // The squad chosen in the hangar; before the hangar opened, the profile's last squad.
    Squad GetSelectedSquad();
    // A message in the title screen's box (a failed continue).
    void ShowMessage(const std::string& textId);
    // The end of a run (1 won, 2 lost): the summary over the finished campaign, with the run's
    // pilots to carry one into the next run; a won run plays the ending first.
    void ShowGameOver(int result, int score, std::vector<std::shared_ptr<Pilot>> pilots);
    // The summary again, for a choice of pilots that an ended run left open in the current profile.
    void AskPendingPilotChoice();
    void ClearGameOver();
    void RenderGameOver();
    void DrawPilotSlot(int index);
    // The summary's share of the title's input; true when it took the event.
    bool OnGameOverButton();
    bool GameOverMouseButton(int action, int button);
    bool GameOverMouseMove(int x, int y);
    bool GameOverControllerButton(int action, int button);
    // The summary (or the ending before it) is up.
    bool IsGameOverShown() const { return gameOverResult != 0 || pilotChoice; }
    // Entry points for the title's column: the statistics window.
    void OpenStatistics() { stats.Open(); }
    // A run save of the current profile exists ("Continue" is offered).
    static bool HasSaveGame();
    static bool HasRunSave() { return HasSaveGame(); }

    void OnButton();
    void BeginNewGame();
    void OpenHangar();
    void RenderSlideIn();
    // The title itself under the hangar and the windows: landscape, title, buttons, radio, footer.
    void RenderTitle();
    // The version line and the legal notice at the foot of the screen.
    void DrawFooter();

    // The choice for the game (0 continue, 1 start the new run, 2 options, 4 quit), -1 none.
    int pendingAction = -1;
    int gameOverResult = 0;
    std::string message;
    std::vector<std::unique_ptr<MenuButton>> buttons;
    int slideIndex = 0;
    AnimTracker stepTimer{0.1f, false, false};
    bool slideOut = false;
    AnimTracker fadeOutTimer{0.5f, false, false};
    AnimTracker columnTimer{0.25f, false, false};
    AnimTracker introTimer{3.0f, false, false};
    // Speaks the opening cinematic during the first new run's slide-out.
    RadioWindow radio;
    bool imagesLoaded = false;
    Point anchor = Point(-1, -1);
    int backgroundScale = 1;
    // The sky and the landscape once slid in, kept as one picture of the screen.
    LayerCache landscape;
    int highlighted = -1;
    Hangar hangar;
    ProfileSelector selector;
    // The ending and credits of a won run; drawn in place of the title while active.
    Ending ending;
    ConfirmBox confirm;
    bool rightLayerSounded = false;
    bool windowOpen = false;
    AchScreen achievements;
    StatScreen stats;
    // The profile window's statistics window, apart from the title's.
    StatScreen profileStats;
    ProfileManager profileManager;
    std::vector<FocusWindow*> children;

    // The game-over summary (its result is gameOverResult).
    bool summaryShown = false;
    bool pilotChoice = false;
    int pickedPilot = -1;
    int hoveredPilot = -1;
    // The slot under the pointer at the left press; a pilot is taken on the release over it.
    int pressedPilot = -1;
    // The touch confirm button was clicked by the release being handled.
    bool confirmClicked = false;
    TamselButton touchConfirm{std::string()};
    std::vector<Rect2D> slotRects;
    std::vector<std::shared_ptr<Pilot>> pilotList;
    AnimTracker gameOverTimer{0.25f, false, false};

private:
    bool HangarShown() const { return hangar.IsOpen(); }
    void AfterHangarInput(bool wasShown);
    // Queues the five opening lines once per profile (during the new-run slide-out).
    void PlayOpeningIfDue();
    int heldKey = 0;
    int passedKey = 0;
    bool askedNewGame = false;
};
