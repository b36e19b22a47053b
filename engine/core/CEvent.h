#pragma once
// The receiver of SDL events: one virtual operation per kind of event the program cares about,
// and the dispatcher that maps an SDL event to it.
#include <string>

#include <SDL.h>

#include "engine/core/Point.h"

class CEvent {
public:
    virtual ~CEvent() = default;
    virtual void OnEvent(SDL_Event* event);
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}
    virtual void OnFingerButton(int /*state*/, int /*x*/, int /*y*/) {}
    virtual void OnTouchGesture(int, int, int) {}
    virtual void OnFingerMotion(int /*x*/, int /*y*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseWheel(int /*direction*/) {}
    virtual void OnControllerDevice(int /*index*/) {}
    virtual void OnMouseButton(int /*state*/, int /*button*/) {}
    virtual void OnTouchPress(int, int, int) {}
    virtual void OnTouchDrag(int, int, int, int, int) {}
    virtual void OnTouchDrag2(int, int, int, int, int) {}
    virtual void OnTouchDrag3(int, int, int, int, int) {}
    virtual void OnControllerAxis(int /*controller*/, int /*axis*/, int /*value*/) {}
    virtual void OnControllerButton(int /*controller*/, int /*button*/, int /*type*/) {}
    virtual void RequestQuit() {}
    virtual void Quit() {}
    virtual void OnWindowResize(int /*width*/, int /*height*/) {}
    virtual void OnWindowMoved() {}
    virtual void OnWindowMaximized() {}
    virtual void OnWindowRestored() {}
    virtual void SaveAndFlush() {}
    virtual void SwitchUserSubfolder(const std::string& /*name*/) {}
};

// The extra key codes for the mouse buttons that are handled as keys.
constexpr int KEY_MOUSE_MIDDLE = 2147483644;
constexpr int KEY_MOUSE_X1 = 2147483645;
constexpr int KEY_MOUSE_X2 = 2147483646;

// Fingers on the touch surface, and where the first of them touched ((-1, -1) for none).
extern int g_FingersDown;
extern Point g_TouchStart;
// Set while a finger's lift is handed to the game (the press and release it makes): the finger is
// off the surface by then, but a hold that ended with it is still the finger's (IsTouchHold).
extern bool g_FingerLifting;
