#pragma once
// The base of every window and screen. A window is a plain member of its owner: the owner asks
// whether it is open, forwards input to it, updates it and draws it; there is no window stack.
#include "engine/core/Point.h"

class FocusWindow {
public:
    FocusWindow() = default;
    virtual ~FocusWindow() = default;
    virtual void SetOpen(bool b);
    virtual void Open();
    virtual void Close();
    // Every frame, also while closed.
    virtual void Update() {}
    virtual bool ReservedQueryA() { return false; }
    // Only while open.
    virtual void Render() {}
    virtual void MouseMove(int x, int y);
    // action 1 pressed, 2 released; button 1 left, 3 right.
    virtual void MouseButton(int action, int button);
    // action 1 pressed, 2 released.
    virtual void TouchEvent(int action, int x, int y);
    virtual void TouchMove(int x, int y);
    virtual void ControllerButton(int action, int button);
    virtual void Key(int action, int key);
    virtual bool ReservedQueryB() { return false; }
    virtual float GetOpenProgress() { return 1.0f; }
    // The window's own gamepad cursor: follows the stick in gamepad mode, else the mouse.
    virtual void UpdateGamepadCursor();

    bool IsOpen() const { return open; }

    bool open = false;
    Point pos;
    bool silent = false;
    float cursorX = -1.0f;
    float cursorY = -1.0f;
};
