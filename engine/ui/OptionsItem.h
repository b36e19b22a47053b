#pragma once
// The root of every clickable item of a menu or screen (buttons, sliders, check boxes): the table
// of operations through which screens and the gamepad navigation treat items alike.
#include <climits>

#include "engine/core/Point.h"

class OptionsItem {
public:
    virtual void MouseMove(int, int, bool) {}
    virtual void SetSelected(bool b) { selected = b; }
    virtual bool IsHighlighted() { return selected; }
    virtual void SetTextWidth(int w) { textWidth = w; }
    virtual bool Activate() { return false; }
    virtual void Render() {}
    virtual void SetFont(int) {}
    virtual void SetTextOffset(int, int) {}
    virtual void SetWidth(int) {}
    virtual void SetHeight(int) {}
    virtual bool IsEnabled() { return false; }
    virtual Point GetPosition() { return Point(INT_MAX, INT_MAX); }
    virtual bool IsSelectable() { return true; }
    virtual void ControllerButton(int, int) {}
    virtual bool ReservedQuery() { return true; }
    virtual void SetPosition(int, int) {}
    virtual bool IsSlider() { return false; }
    virtual int GetHeight() { return 25; }

    bool selected = false;
    int textWidth = -1;

protected:
    // Items are destroyed through their own classes; buttons add a virtual destructor.
    ~OptionsItem() = default;
};
