/*
 * Runs a panel that grows out of one of three tabs and shrinks back when closed. Clicks, keys and
 * controller buttons end in OpenTab or Close, which start the trackers; the owner calls
 * AdvanceSlide and StepTabs once a frame and Draw afterwards. The closing flag marks a window that
 * is still open but on its way out, and AdvanceSlide ends it. MouseMoveTabs records the tab that
 * HandleClick acts on, so it has to come before the click.
 */
#include "engine/ui/SlidingWindow.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "platform/os/Log.h"

using namespace UiColors;

namespace {
Point TabLocation(int tab)
{
    // The script counts tabs from 1. The name has no window prefix, so every sliding window asks
    // for the same places.
    return CallLuaFunction<Point>("GetImageLoc", "upgrade_tab" + std::to_string(tab + 1));
}
}  // namespace

SlidingWindow::SlidingWindow(const std::string& prefix) : panelBox(prefix + "_box")
{
    for (int i = 1; i <= 3; ++i) {
        tabs.emplace_back(prefix + "_tab" + std::to_string(i));
        tabs.back().hoverSoundWhenDisabled = true;
        tabTrackers.emplace_back(0.25f, false, false);
    }
    silent = true;
}

void SlidingWindow::OpenTab(int tab)
{
    if (IsTouch())
        SetMousePosition(Point(-1, -1));
    // The subclass hears of the change while currentTab still holds the old tab.
    OnTabChanged(tab);
    // Switching tabs in an open window leaves the slide alone; only a closed or closing one starts
    // from 0.
    if (!open || closing) {
        closing = false;
        slideTracker.Start(0.0f);
    }
    PlayUiSound("/ui/map/mech_window_open");
    FocusWindow::Open();
    currentTab = tab;
    Log("Sliding window: tab %d opened\n", tab);
    for (AnimTracker& t : tabTrackers) {
        t.duration = 0.05f;
        // The times are cut to the new duration: a tab fully grown under the constructor's 0.25
        // seconds shrinks from 0.05.
        t.StartReverse(std::min(t.time, t.duration));
    }
    // The chosen tab turns round and grows from where it stands; a number outside the list grows
    // none.
    if (tab >= 0 && tab < static_cast<int>(tabTrackers.size()))
        tabTrackers[static_cast<size_t>(tab)].Start(tabTrackers[static_cast<size_t>(tab)].time);
}

void SlidingWindow::Close()
{
    if (!open)
        return;
    if (!closing)
        Log("Sliding window: closing\n");
    // A slide already under way is left to run, so a repeated Close does not restart it.
    // FocusWindow::Close waits until AdvanceSlide sees the end.
    if (!slideTracker.running || slideTracker.finished)
        slideTracker.StartReverse();
    closing = true;
    PlayUiSound("/ui/map/mech_window_close");
    for (AnimTracker& t : tabTrackers)
        t.StartReverse(std::min(t.time, t.duration));
    if (IsTouch())
        SetMousePosition(Point(-1, -1));
}

float SlidingWindow::GetOpenProgress()
{
    if (slideTracker.running)
        return std::clamp(slideTracker.time / slideTracker.duration, 0.0f, 1.0f);
    return 1.0f;
}

float SlidingWindow::GetContentsAlpha()
{
    if (!slideTracker.running)
        return 1.0f;
    const float progress = GetOpenProgress();
    // Draw has the panel at full size from progress 0.65, and only then do the contents appear:
    // 0.825 gives 0.175 / 0.35 = 0.5.
    return progress > 0.65f ? (progress - 0.65f) / 0.35f : 0.0f;
}

bool SlidingWindow::MouseMoveTabs(int x, int y)
{
    hoveredTab = -1;
    for (size_t i = 0; i < tabs.size(); ++i) {
        tabs[i].MouseMove(x, y, false);
        if (tabs[i].hovered)
            hoveredTab = static_cast<int>(i);
    }
    return hoveredTab != -1;
}

Rect2D SlidingWindow::GetTabRect()
{
    Rect2D r = panelBox.GetRect();
    if (IsGamepad()) {
        // The right edge moves 160 - 130 = 30 pixels outwards.
        r.x += 160;
        r.w -= 130;
    } else if (IsTouch()) {
        r.y -= 32;
        r.h += 96;
    }
    return r;
}

Rect2D SlidingWindow::GetTabStripRect()
{
    if (IsGamepad())
        return GetClosedViewRect();
    // Every tab is 110 wide and reaches from its place down its whole grown height, 110 (LayoutTabs).
    int left = 0, top = 0, right = 0, bottom = 0;
    for (size_t e = 0; e < tabs.size(); ++e) {
        const Point base = TabLocation(static_cast<int>(e));
        // The first tab sets the box; starting from the zeros would stretch it to the screen's
        // corner.
        left = e == 0 ? base.x : std::min(left, base.x);
        top = e == 0 ? base.y : std::min(top, base.y);
        right = e == 0 ? base.x + 110 : std::max(right, base.x + 110);
        bottom = e == 0 ? base.y + 110 : std::max(bottom, base.y + 110);
    }
    return Rect2D(left, top, right - left, bottom - top);
}

void SlidingWindow::HandleClick()
{
    if (hoveredTab != -1) {
        // While the window is closing, a click on the current tab opens it again instead.
        if (open && !closing && hoveredTab == currentTab)
            Close();
        else
            OpenTab(hoveredTab);
        return;
    }
    if (IsGamepad() || !open)
        return;
    Point p = GetMousePosition();
    if (!IsPointerOverContents() && !GetTabRect().Contains(p.x, p.y) && p.y != 0)
        Close();
}

void SlidingWindow::MouseButton(int action, int button)
{
    if (action == INPUT_PRESSED && button == MOUSE_LEFT)
        HandleClick();
}

void SlidingWindow::ControllerButton(int action, int button)
{
    if (action != INPUT_PRESSED)
        return;
    if (!open) {
        if (button == 2)
            OpenTab(GetInitialTab());
        return;
    }
    if (button == 16) {
        OnTabStep(4);
        OpenTab((currentTab + 1) % 3);
    } else if (button == 17) {
        OnTabStep(5);
        // Adding 2 steps back by one without going negative: 0 becomes 2.
        OpenTab((currentTab + 2) % 3);
    } else if (button == 1) {
        Close();
    }
}

void SlidingWindow::Key(int action, int key)
{
    if (action != INPUT_PRESSED)
        return;
    for (int slot = HOTKEY_SELECT_MECH1; slot < HOTKEY_SELECT_MECH1 + 3; ++slot)
        if (IsHotkey(slot, key)) {
            OpenTab(slot - HOTKEY_SELECT_MECH1);
            return;
        }
    if (IsHotkey(HOTKEY_CYCLE, key)) {
        // A closed window may still hold its last tab until DrawTabs clears it, so the cycle
        // starts from -1 and opens tab 0.
        int from = open ? currentTab : -1;
        OpenTab((from + 1) % 3);
        return;
    }
    if (key == 27 || key == 0x4000010E || IsHotkey(HOTKEY_DESELECT, key))
        Close();
}

// False is answered only in the frame that ends a close; a window already closed answers true.
bool SlidingWindow::AdvanceSlide()
{
    slideTracker.Update();
    // The second test also ends a close whose tracker stands still at 0.
    if (slideTracker.TakeFinished() || (!slideTracker.running && slideTracker.time == 0.0f && closing)) {
        slideTracker.Stop();
        if (closing) {
            closing = false;
            FocusWindow::Close();
            return false;
        }
    }
    return true;
}

void SlidingWindow::Draw()
{
    // The slide and the tabs are stepped by the owner (AdvanceSlide, StepTabs), once a frame: the
    // drawing only draws, so the window may be drawn twice in a frame (once recorded, to see
    // whether a kept picture still holds) without speeding anything up.
    if (!open)
        return;
    bool sliding = slideTracker.running;
    float progress = GetOpenProgress();
    if (sliding) {
        Point origin = IsGamepad() ? Point(75, ScreenSizeY() - 200) : TabLocation(currentTab);
        // The growth is done by progress 0.65. At 0.325 p is 0.5, and a panel 510 wide at the end
        // is 110 + 400 x 0.5 = 310 wide.
        float p = std::min(1.0f, progress / 0.65f);
        Rect2D to = GetTabRect();
        Rect2D r(static_cast<int>(origin.x + (to.x - origin.x) * p), static_cast<int>(origin.y + (to.y - origin.y) * p),
                 static_cast<int>(110 + (to.w - 110) * p), static_cast<int>(110 + (to.h - 110) * p));
        DrawRectOutline(r.x, r.y, r.w, r.h, 2, BorderBlue, PanelDark.WithAlpha(0.95f));
        DrawTooltipBox(r);
    } else {
        // Open, the panel is filled opaque: through a fill of 0.95 the white labels of the map
        // under it showed as ghost words among the panel's own texts.
        Rect2D r = GetTabRect();
        DrawRectOutline(r.x, r.y, r.w, r.h, 2, BorderBlue, PanelDark);
        DrawTooltipBox(r);
        DrawPanel();
    }
    DrawTabs(false);
    // DrawContents runs during the slide too, at alpha 0 while the panel is not yet full size,
    // whereas DrawPanel waits for the end.
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, GetContentsAlpha()));
    DrawContents();
    PopColor();
}

void SlidingWindow::LayoutTabs()
{
    for (size_t e = 0; e < tabs.size(); ++e) {
        TamselButton& tab = tabs[e];
        tab.SetEnabled(static_cast<int>(e) != currentTab);
        tab.SetColors(BorderBlue, PanelDark);
        Point base = TabLocation(static_cast<int>(e));
        float q = tabTrackers[e].GetProgress();
        // A tab at rest covers 27 to 72 below its base and a grown one 0 to 110, so it grows both
        // ways; for touch it has its full height at all times.
        if (IsTouch())
            tab.hitRect = Rect2D(base.x, base.y, 110, 110);
        else
            tab.hitRect = Rect2D(base.x, base.y + static_cast<int>(std::round(27 - 27 * q)), 110,
                                 static_cast<int>(std::round(45 + 65 * q)));
        const Point offset = GetTabLabelOffset(static_cast<int>(e), tab.hitRect);
        tab.SetTextOffset(offset.x, offset.y);
    }
}

void SlidingWindow::StepTabs()
{
    for (AnimTracker& t : tabTrackers)
        t.Update();
}

void SlidingWindow::DrawTabs(bool step)
{
    // This has to come before LayoutTabs, or a closed strip would keep its last tab lit and
    // disabled.
    if (!open && !slideTracker.running)
        currentTab = -1;
    if (IsGamepad()) {
        if (!open)
            DrawGamepadTabs();
        return;
    }
    if (step)
        StepTabs();
    LayoutTabs();
    for (size_t e = 0; e < tabs.size(); ++e) {
        TamselButton& tab = tabs[e];
        Rect2D r = tab.hitRect;
        tab.Render();
        DrawTooltipBox(r);
        bool hovered = tab.IsHovered();
        if (tab.enabled && hovered)
            DrawRectOutline(r.x + 2, r.y + 2, r.w - 4, r.h - 4, 2, Gold);
        bool lit = static_cast<int>(e) == currentTab || hovered;
        DrawTabFace(static_cast<int>(e), r.x + static_cast<int>(std::round(r.w / 2.0f)),
                    r.y + static_cast<int>(std::round(r.h / 2.0f)) + 5, lit ? Gold : BorderBlue);
        std::string image = GetTabImage(static_cast<int>(e));
        if (!image.empty()) {
            ImageData* img = ResourceControl::GetImage(image);
            img->Render(r.x + r.w - img->GetWidth(), r.y + r.h - img->GetHeight(), false, White);
        }
    }
    // A second pass puts the preview over all the tabs, including those drawn after the hovered
    // one.
    if (!IsTouch() && !open && !slideTracker.running)
        for (size_t e = 0; e < tabs.size(); ++e)
            if (tabs[e].hovered)
                DrawTabPreview(static_cast<int>(e), tabs[e].hitRect.x + 145, tabs[e].hitRect.y - 10);
}
