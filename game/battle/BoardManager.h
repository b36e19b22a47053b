#pragma once
// The base of the two screens that show a board: the battle and the map editor. It asks the screen
// for its board (the battle owns one; the editor asks the battle for it), holds the hovered space,
// turns the input devices into a hovered space (with a controller cursor that can be limited to a
// list of allowed spaces), and offers the virtual operations through which the owning game mode
// drives either screen.
#include <functional>
#include <vector>

#include "Utilities/LayerCache.h"
#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"

class Board;

// Every terrain id but 10 (the value that means no change).
extern const int kBoardTerrains[15];

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class BoardManager {
public:
    BoardManager() = default;
    virtual ~BoardManager() = default;
    BoardManager(const BoardManager&) = delete;
    BoardManager& operator=(const BoardManager&) = delete;

    virtual void Notify() {}
    virtual void DrawGrid();
    // DrawGrid over a backdrop that covers the whole screen with opaque pixels (the battle's
    // background): the backdrop and the board's ground are kept in one picture of the screen while
    // neither changes, so a frame copies them once instead of filling the screen and every ground
    // tile afresh (the software rasteriser's cost is the pixels it fills).
    void DrawGridOver(const std::function<void()>& backdrop);
    // How many times the kept backdrop and ground were painted into their picture (tests read it).
    int GetGroundPaintCount() const { return groundLayer.GetPaintCount(); }
    virtual bool IsConfirmOpen() { return false; }
    virtual void Update() {}
    virtual void OnMouseButton(int, int) {}
    virtual void OnKey(int, int) {}
    virtual void OnControllerButton(int, int) {}
    // The pointer in screen units, every frame and on every move; (-1, -1) in gamepad mode.
    virtual void OnMouseMove(int, int) {}
    virtual void UpdateCursor(bool blocked);
    virtual void OnTouchMove(bool blocked, int x, int y);
    virtual void OnTouch(bool blocked, int state, int x, int y);
    virtual void SnapHoverToAllowed();
    virtual void BeginBattle() {}
    virtual Point GetOrigin();
    virtual float GetScale();
    virtual bool IsTutorial() { return false; }
    virtual bool IsBoardBusy() { return false; }
    virtual void Idle() {}
    virtual bool IsLeaving() { return false; }
    virtual int GetVictory() { return -1; }
    virtual float GetOpenProgress() { return 1.0f; }
    virtual bool IsFinished() { return false; }
    virtual bool WantsGamepadCursor();
    virtual void Draw() {}
    virtual void LoadCustomTiles() {}
    // The board shown; none while the screen has no board.
    virtual Board* GetBoard() const = 0;

    void SetAllowedSpaces(const std::vector<Point>& spaces) { allowed = spaces; }
    void SetPadSpace(int x, int y);
    void MoveByDpad(int button);
    // One frame of the held stick: the controller cursor glides over the board and the hovered
    // space follows it.
    void MoveStickCursor(bool snapNone);
    bool IsAllowed(const Point& p) const;
    // One frame of the controller cursor's glide to its snap point and of its dot's fade (from
    // the screen's update, after the cursor's).
    void StepPadDot();
    // The controller cursor's dot where the glide left it (from the board drawing).
    void DrawPadDot();
    // The four screen corners of the 8 x 8 play area, from the spaces' centres.
    void RebuildOutline();
    // Moves a controller cursor that left the play area to the nearest point of its edge.
    void KeepCursorOnPlayArea();

    bool bMouseDown = false;
    Point prevHover;
    Point padSpace;
    Point hover;
    Point pointer{-1, -1};
    AnimTracker hoverTimer{0.1f, false, false};
    bool bHoverChanged = true;
    AnimTracker padTimer{0.2f, false, false};
    bool bStickMoving = false;
    float padSpeed = 7.0f;
    FloatPoint padCursor;
    FloatPoint padSnap{-1.0f, -1.0f};
    float dotAlpha = 0.0f;
    int joyMode = 0;
    std::vector<Point> outline;
    std::vector<Point> allowed;
    bool bTouchDown = false;
    // Set by the game each frame while a window of its own (the escape menu, the options, a
    // question) stands over the screen: the pad works that window then, so the screen's own hint
    // rows would name buttons that do something else.
    bool padHintsCovered = false;

protected:
    // Draws the backdrop of DrawGridOver live, first thing, where DrawGrid shows no board (every
    // override that does not reach BoardManager::DrawGrid calls it); once a frame.
    void DrawBackdropLive();

private:
    const std::function<void()>* backdrop = nullptr;
    LayerCache groundLayer;
};
