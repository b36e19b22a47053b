#pragma once
// A panel with three tabs along its side: choosing a tab grows the panel out of the tab with its
// contents fading in at the end; the open tab, a click beside the panel, Escape or B slide it
// back. Subclasses show what is inside through the added operations.
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class SlidingWindow : public FocusWindow {
public:
    explicit SlidingWindow(const std::string& prefix);
    ~SlidingWindow() override = default;

    void Close() override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;
    float GetOpenProgress() override;
    // The contents' alpha: they fade in over the end of the slide.
    float GetContentsAlpha();

    virtual void OnTabStep(int) {}
    virtual void DrawGamepadTabs() {}
    virtual void OnTabChanged(int) {}
    virtual void DrawContents() {}
    virtual void DrawPanel() {}
    virtual void DrawTabFace(int, int, int, GL_Color) {}
    virtual void DrawTabPreview(int, int, int) {}
    virtual std::string GetTabImage(int) { return std::string(); }
    virtual std::string GetTextA() { return std::string(); }
    virtual int GetInitialTab() { return 0; }
    virtual std::string GetTextB() { return std::string(); }
    virtual bool IsPointerOverContents() { return false; }
    // Where a tab's label stands from the middle of the tab's rectangle (laid out as r): a window
    // that draws a picture in a tall tab moves the label under it.
    virtual Point GetTabLabelOffset(int, const Rect2D&) { return Point(0, 0); }
    // The closed window's own view for the controller (DrawGamepadTabs): none unless it draws one.
    virtual Rect2D GetClosedViewRect() { return Rect2D(0, 0, 0, 0); }

    void OpenTab(int tab);
    bool MouseMoveTabs(int x, int y);
    void HandleClick();
    Rect2D GetTabRect();
    // What the closed window shows on the screen: the strip of tabs at its fullest (a hovered or
    // opening tab grows to its whole height), or for the controller its closed view. Windows drawn
    // beside it keep clear of this box.
    Rect2D GetTabStripRect();
    // The whole window, as it stands: owners step it (AdvanceSlide, StepTabs) once a frame first.
    void Draw();
    // Draws the strip of tabs; `step` advances their growing and shrinking by a frame first. An
    // owner that may draw the tabs more than once a frame passes false and calls StepTabs once.
    void DrawTabs(bool step = true);
    void StepTabs();
    // Places the tabs where the next draw puts them (DrawTabs does this; tests call it alone).
    void LayoutTabs();
    // Advances the slide by one frame and closes the window for good when a close has finished
    // (the owner's step does this, before the drawing).
    bool AdvanceSlide();

    AnimTracker slideTracker{0.25f, false, false};
    bool closing = false;
    std::vector<TamselButton> tabs;
    LayoutBox panelBox;
    int currentTab = -1;
    int hoveredTab = -1;
    std::vector<AnimTracker> tabTrackers;
};
