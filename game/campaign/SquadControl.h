#pragma once
// The player's side of a run on the campaign map: the squad of mechs with their pilots and weapons,
// the purse (reputation, reactor cores, repair kits) in the bank meter, the storage of spare
// weapons and pilots, and the hand-offs after a mission and at the end of an island. Its table in
// the run save is `SquadData`.
// The island window (store, reward and leave buttons), the leave confirmation and the
// combat-tutorial offer are drawn and routed by SquadWindows.cpp; the store, the reward window and
// the office are their own windows (game/events).
// As the owner of radio lines it answers for its mechs: a mech's line stands by its tab of the
// upgrade screen, any other (the CEO's) by the campaign's CEO portrait.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/ui/ChoiceBox.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/TamselButton.h"
#include "game/events/CorpReward.h"
#include "game/events/CorpWindow.h"
#include "game/events/Store.h"
#include "game/hangar/ResearchControl.h"
#include "game/hud/BankMeter.h"
#include "game/hud/RadioWindow.h"

class ActiveLua;
class Pawn;
class Pilot;
class Skill;
class Squad;

class SquadControl : public PawnHolder {
public:
    ActiveLua* lua;

    // The squad's windows run in the script environment they are handed (not owned).
    explicit SquadControl(ActiveLua& lua);
    ~SquadControl();
    SquadControl(const SquadControl&) = delete;
    SquadControl& operator=(const SquadControl&) = delete;

    // Installs a new run's squad.
    void SetSquad(Squad squad);
    // Replaces the current squad's mech list (when the list is not empty) and numbers the mechs.
    void SetPawns(const std::vector<Pawn*>& pawns);
    // The table `SquadData`; during a battle the mechs are saved with the battle instead.
    std::string Save(bool battle);
    void Load();
    void OnIslandSecured(int securedIslands);
    void OnMissionEnd(bool tutorial);
    void ResolvePilotFates();
    void AddPilotXp(int xp);
    void CommitUpgrades();
    void AddWeapon(const std::string& id);
    void AddItem(const std::shared_ptr<Skill>& weapon);
    void AddPilot(const std::shared_ptr<Pilot>& pilot);
    std::vector<std::shared_ptr<Pilot>> GetStoredPilots(bool withSquad) const;
    void RefreshNames(int oldLanguage, int newLanguage);
    void AddCores(int n);
    bool IsMechClass(const std::string& className) const;
    Squad GetSquad() const;
    int GetPilotGridBonus() const;
    // A new pilot of that id into the storage.
    void AddPilotById(const std::string& id);
    // Takes the pilot and the weapons of that id out of the mechs and every item of that id out of
    // the storage.
    void RemoveFromStorage(const std::string& id);
    int GetOtherMechId(int a, int b) const;
    // A window of the squad's list is open (the pilot news among them).
    bool IsWindowOpen() const;
    // The mech the player asked to test, taken (the campaign starts the test battle).
    Pawn* TakeTestMech() { return research.TakeTestMech(); }
    Pawn* GetPawn(int id) const;
    Pawn* GetPawn(int id) override { return static_cast<const SquadControl*>(this)->GetPawn(id); }
    // A squad mech's line stands by its upgrade tab; any other by the CEO's portrait on the map,
    // moved left by half its box.
    Point GetVoicePortrait(int id) override;
    int GetVoiceBoxWidth(int id) override { return id < 2000 ? 450 : 660; }

    // --- the island window and the squad's windows (SquadWindows.cpp)
    void UpdateWindows();
    void Render(float alpha, bool flag);
    void RenderIslandWindow(bool flag);
    // The first open window, over the dimming that Render laid.
    void RenderWindows(bool flag);
    // The same in two parts, one after the other: what of it stands still (the store's body, the
    // upgrade screen's panel), which the map may keep in its picture, and what moves over that.
    void RenderStillWindow(bool flag);
    void RenderLiveWindow(bool flag);
    // The store's touch buy and sell buttons (and its tooltips) while it is the open window.
    void RenderTouchControls(bool flag);
    // What the open window draws over everything the map draws (the top bar and gear included):
    // the store's question, the upgrade screen's on-screen keyboard.
    void RenderOverMap(bool flag);
    bool MouseMove(int x, int y);
    void MouseButton(int button, int action);
    void ControllerButton(int action, int button);
    bool KeyDown(int action, int key);
    int MouseEvent(int action, int x, int y);
    int MouseDrag(int x, int y);
    void RequestLeave();
    void ShowCombatTutorialOffer();
    // The island's reward: earned by the island quest (the reward window then opens by itself,
    // once no other window stands open), given up by claiming it or by a visit to the store.
    void UpdateReward();
    // The squad's windows in the order they take the input and the drawing: the tutorial offer, the
    // pilot news, the upgrade screen, the office, the reward window, the store, the leave question.
    std::vector<FocusWindow*> GetWindowList();
    // The first open window of that list, null when none is: it takes the input and is drawn.
    FocusWindow* GetOpenWindow();

    // The island window's buttons: size, label and font come from the content's script buttons.
    TamselButton storeButton{std::string("select_mission_store")};
    TamselButton rewardButton{std::string("select_mission_reward")};
    TamselButton leaveButton{std::string("select_mission_leave")};
    // The store and reward buttons' own font sizes, kept before the island window refits them.
    int storeFont = storeButton.textSize;
    int rewardFont = rewardButton.textSize;
    Rect2D holderRect{0, 0, 0, 0};
    // The island window's box as drawn this frame, in either form; empty while none is drawn.
    Rect2D islandWindowRect{0, 0, 0, 0};
    AnimTracker highlightPulse{1.5f, true, true};
    ConfirmBox leaveConfirm;
    ChoiceBox tutorialOffer;
    bool tutorialOfferOpen = false;
    // Raised by the island window's buttons for the store and reward windows.
    bool storeRequested = false;
    bool rewardRequested = false;

    ResearchControl research;
    BankMeter bank;
    CorpStore store;
    CorpReward reward;
    CorpWindow office;
    bool startCombatTutorial = false;
    bool rewardPending = false;
    // The reward was earned and its window waits for the screen to be free.
    bool rewardWindowDue = false;
    bool offerCombatTutorial = false;
    bool storePending = false;
    // Set by the game while its escape menu (or the options it opens), its question or an event's
    // choice stands over the map: the pad answers that window then, and the island window's hints
    // would stand under its own row (the closed upgrade screen's hint and the map's own Examine
    // and Select hints go with them).
    bool padHintsCovered = false;
    bool leaveRequested = false;
    // Set by the campaign while a window of its own (the picture slideshow, its question box)
    // stands over the map: no window of the squad opens then, and the requests for the store and
    // the reward window wait.
    bool windowsHeld = false;

private:
    // The mech list this object made current; the current squad is cleared with it only while it
    // still is that list (a run loaded in its place has installed its own).
    std::vector<Pawn*> installed;
};

