#pragma once
// The window in which the player browses the sixteen squads on two pages, buys locked ones with
// achievement coins and picks one. The hangar and the statistics screen each own one and read
// chosenSquad after forwarding input.
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/profile/AchButton.h"
#include "game/profile/AchScreen.h"

extern const int SquadDisplayOrder[16];

class ActiveLua;

class SquadList : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit SquadList(ActiveLua& lua);
    ~SquadList() override;

    void Open() override;
    void Render() override;
    // Its backdrop blacks out the whole screen it opens over.
    bool CoversWindow() const { return open; }
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void SelectSquad();
    void SetCursor(int slot);
    void StepPage(int step);
    int GetSquadAtSlot(int slot) const;
    static int GetPageCount() { return 2; }

    std::vector<TamselButton> cards;
    TamselButton achievementsButton{"hangar_ach"};
    int chosenSquad = -1;
    LayoutBox windowBox{"hangar_select_big"};
    Rect2D windowRect = Rect2D(-1, -1, 0, 0);
    std::vector<std::vector<std::string>> startingSquads;
    SquadAchievementPanel coinPanel{1};
    AchScreen achievementsWindow;
    Rect2D totalsRect = Rect2D(-1, -1, 0, 0);
    int availableCoins = 0;
    std::vector<FocusWindow*> childWindows;
    int cursor = -1;
    bool infoHeld = false;
    int page = 0;
    int touchSlot = -1;
    TamselButton confirmButton{Rect2D(0, 0, 0, 0)};
    AnimTracker popupAnim{0.15f, false, false};
    Button pageLeftButton{"upgrade_armory_left_big"};
    Button pageRightButton{"upgrade_armory_right_big"};
    // Where the page buttons were last drawn (their hit areas are wider squares around these).
    Rect2D pageLeftDrawn, pageRightDrawn;

private:
    FocusWindow* OpenChild();
    // The touch purchase popup of the card at touchSlot (whose place in the grid is cardAt).
    void DrawPurchasePopup(const Point& cardAt, const Rect2D& cardBox);
    void DrawCoinTab();
    void DrawSquadCard(TamselButton& card, int s, int bx, int by, const Rect2D& hit, const GL_Color& highlight);
    void DrawPageBar();
    void DrawTotalsPanel();
    void DrawSquadTooltips();
    bool IsUnlocked(int squad) const;
    // The page buttons' clicks land in a square around each, wider than what they draw.
    static void RestorePageButton(Button& button, const Rect2D& drawn);
    static void WidenPageButton(Button& button, const Rect2D& drawn, int outward);
};
