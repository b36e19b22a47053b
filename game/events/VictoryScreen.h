#pragma once
// The window that ends every mission: the objectives one after another with their reward icons
// (the earned units fly as stars to the campaign's counters and are paid on arrival), each mech's
// pilot with the mission's experience, a thumbnail of the final board, the people saved and the
// corporation's closing line. When the board held a time pod, a second panel offers it: the door
// is clicked open and the contents are paid when the window closes.
// The battle owns it, fills it at the end of a battle and opens it; the campaign steps it every
// frame (Update: the rows and their payments), draws it, routes presses to it and reads its
// objectives once it has closed.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/TamselButton.h"
#include "game/units/Effect.h"
#include "engine/script/ScriptLine.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/RepObj.h"
#include "game/hud/RewardRow.h"

class ActiveLua;
class Board;
class Pawn;

class VictoryScreen : public FocusWindow, public PawnHolder {
public:
    ActiveLua* lua;

    // The screen runs in the script environment it is handed (not owned).
    explicit VictoryScreen(ActiveLua& lua);
    ~VictoryScreen() override = default;

    void Open() override;
    void Close() override;
    // Steps the rows (launches and payments) and the timers; drawing pays nothing.
    void Update() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void ControllerButton(int action, int button) override { GamepadInput(action, button); }
    void GamepadInput(int action, int button);

    // The objectives are kept; a core objective sets the reward's cores, failures count onto the
    // run's trackers and score, reputation onto the island's tracker.
    void ComputeReward(const std::vector<RepObj>& list);
    void SetMission(int podKind, const Effect& pod, bool isSecret);
    // The CEO's closing line, spoken in the window's radio box beside the thumbnail.
    void SetCeoLine(const std::string& line);
    std::vector<RepObj> GetObjectives() const { return objectives; }
    // The campaign's left press while the window is shown.
    void Confirm();
    void RenderOverlay();
    bool AreRewardsDone() const;
    void OpenPod();
    // Drawn while open and while the closing runs.
    bool IsShown() const { return open || (closed && !closing.finished); }
    // Closed and the closing has run out: the campaign may end the battle.
    bool IsFinished() const { return closed && closing.finished; }

    // The radio box's owner: the CEO speaks from the layout point "victory_ceo_portrait".
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;

    std::vector<Pawn*> mechs;
    TamselContinue doneButton{"victory_done"};
    // Where the done button was last laid out (its place is logged each time it moves).
    Rect2D loggedDone{0, 0, 0, 0};
    std::vector<int> missionXp;
    // The training battle's result: a mech downed there loses no pilot, so none is shown lost.
    bool training = false;
    std::vector<bool> promoted;
    int podKind = 0;
    Effect podEffect;
    bool podShown = false;
    AnimTracker doorPulse{1.0f, true, true};
    AnimTracker doorFlight{0.66f, false, false};
    AnimTracker contentsTimer{1.0f, false, false};
    bool podOpened = false;
    Board* board = nullptr;
    AnimTracker opening{0.3f, false, false};
    bool endSequenceStarted = false;
    std::vector<RepObj> objectives;
    std::vector<RewardRow> rows;
    AnimTracker closing{0.2f, false, false};
    std::string ceoLine;
    RadioWindow radio;
    Effect reward;
    int contentOffset = 0;
    std::vector<Rect2D> contentBoxes;
    int hoveredContent = -1;
    std::string title;
    // The battle's result: 2 running, 1 won, 3 lost.
    int victory = 2;
    bool secret = false;
    bool closed = false;
    bool showAllTooltips = false;
    Effect podContents[2];
    bool doorHovered = false;
    // The separator under the pod panel's title.
    ScriptLine podLine{"pod_line"};
    // The smoke of the crashed pod, drawn under it; empty until a pod is offered.
    ParticleEmitter crashSmoke;

private:
    Rect2D StatsBox() const;
    void StepRows();
    void DrawStats();
    void DrawMap();
    void DrawPod();
    void DrawPilots(int top);
    bool DoorIdle() const { return !doorFlight.IsRunning() && !doorFlight.finished; }
    bool PodContentsShown() const { return podOpened && !doorFlight.IsRunning() && !contentsTimer.IsRunning(); }
};
