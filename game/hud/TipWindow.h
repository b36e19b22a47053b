#pragma once
// Tutorial tips: a small box with a pointer arrow that explains one thing on the screen, shown once
// per profile unless forced. Every part of the game asks for one through ShowTutorial; the owner
// of the running screen (the battle during a battle) keeps the boxes and draws the first one.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ChoiceBox.h"
#include "engine/ui/TamselButton.h"

class ActiveLua;
class Board;

// The two flags of the game object that stop every tutorial: the tutorial-mute flag (raised while
// the map editor's board updates) and the grid-down flag (the campaign's grid power is 0).
bool IsTutorialMuted();
void SetTutorialMute(bool mute);
bool IsGridDown();
void SetGridDown(bool down);

// Whoever keeps the tips of the running screen (the battle while one runs).
class TipHost {
public:
    virtual ~TipHost() = default;
    virtual void AddTutorialTip(const std::string& textId, const Point& anchor) = 0;
    virtual bool HasOpenTip() const = 0;
    // Closes and removes the tips anchored at a board point (a host without board tips keeps all).
    virtual void RemoveTips(const Point&) {}
};
// The current keeper of tips; null when nothing can show one (the campaign screen's own tip list
// comes with the campaign screen).
void SetTipHost(TipHost* host);
TipHost* GetTipHost();

// Shows the tutorial tip once per profile (always when forced), never while either flag is up and,
// unless forced, never while another tip shows.
void ShowTutorial(const std::string& textId, const Point& anchor, bool force = false);
// A dialog offering a tutorial; an empty one when the tutorial was seen or tutorials are stopped.
std::unique_ptr<ChoiceBox> OfferCombatTutorial(const std::string& textId);
void MarkTutorialSeen(const std::string& textId);
bool IsTutorialSeen(const std::string& textId);
// The tips at a board point, of whichever screen keeps the tips now.
void RemoveMapTipsAt(const Point& boardPoint);

class TipWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    TipWindow(ActiveLua& lua, bool mustStay, const Point& anchor, const std::string& textId, const Point& boardPoint);

    void SetAnchor(int x, int y);
    // Whether the box, beside an anchor at a, stands right of it (else it turns to its left).
    bool FitsRightOf(const Point& a) const;
    std::string GetText() const { return textId; }
    const Point& GetPoint() const { return point; }
    // Builds the text, places and draws the box.
    void Render();
    // Starts closing: the open animation runs backwards.
    void Close();
    // A click: consumed on the confirm button or inside the box, which then closes unless it stays.
    bool HandleClick();
    // A window's mouse button event (1 pressed, 2 released): the tip closes, unless it stays, on
    // the left release over its confirm button or its box when the press was there too. Answers
    // whether the tip took the event.
    bool MouseButton(int action, int button);
    // A controller input closes the tip unless its delay runs, it is a release, the tip stays or the
    // flag is set.
    bool Dismiss(int action, bool flag);
    bool MouseMove(int x, int y);
    bool IsHovered();
    // The owner's frame, once per frame for the tip it shows (and for one that closes): the open
    // and close animation, the pulse and the controller's delay advance here and nowhere else.
    void Update();
    bool IsClosed() const { return closing; }
    bool IsClosingRunning() const { return closing && openAnim.IsRunning(); }

    // What Render builds and where it places the box (tests and the drawing read the same).
    void BuildText();
    void UpdatePosition();
    // "Gamepad_Dismiss" centred on cx, with the controller button's picture in place of its name.
    void DrawGlyphHint(int font, int cx, int y);
    // The box's place r (its frame 7 units outside it) moved clear of keepClearOf: along the side
    // its arrow stands on, or to the anchor's other side, always keeping the arrow on its frame and
    // the box on the screen; r itself when it is clear already or nothing clears it.
    Rect2D ClearOfPanels(const Rect2D& r, const Point& a, bool vertical, int arrowW, int arrowH) const;

    std::string body;
    int arrowKind = 0;
    Point anchor{-1, -1};
    std::string unused;
    Point point{-1, -1};
    bool closing = false;
    Rect2D rect{-1, -1, 0, 0};
    LayoutBox layout{"tip_box"};
    TamselContinue confirm{"tip_confirm"};
    AnimTracker pulse{1.0f, true, true};
    std::string title;
    std::string textId;
    bool bStays = false;
    Point pointer{-1, -1};
    AnimTracker openAnim{0.22f, true, false};
    bool opened = false;
    // The last left press was on the box or its confirm button.
    bool boxPressed = false;
    AnimTracker gamepadDelay{1.0f, false, false};
    Point offset{0, 0};
    Board* board = nullptr;
    // Panels the box must not stand over while it shows (the battle's objective box): the player
    // reads them beside the tip, and the tip's own anchor never lies on them.
    std::vector<Rect2D> keepClearOf;
};
