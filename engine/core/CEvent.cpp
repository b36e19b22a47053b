#include "engine/core/CEvent.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/ui/TextBox.h"
#include "imgui/ImGuiGlue.h"
#include "platform/os/Log.h"

int g_FingersDown = 0;
bool g_FingerLifting = false;
Point g_TouchStart(-1, -1);

namespace {
// A finger's normalised position on the window's virtual size.
void FingerPosition(const SDL_TouchFingerEvent& f, int& x, int& y)
{
    x = static_cast<int>(static_cast<float>(GetWindowVirtualWidth()) * f.x);
    y = static_cast<int>(static_cast<float>(GetWindowVirtualHeight()) * f.y);
}
}

void CEvent::OnEvent(SDL_Event* event)
{
    switch (event->type) {
    case SDL_QUIT:
        RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (event->window.event) {
        case SDL_WINDOWEVENT_MOVED: OnWindowMoved(); break;
        case SDL_WINDOWEVENT_RESIZED: OnWindowResize(event->window.data1, event->window.data2); break;
        case SDL_WINDOWEVENT_MAXIMIZED: OnWindowMaximized(); break;
        case SDL_WINDOWEVENT_RESTORED: OnWindowRestored(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (TextBox::OnKeyDown(event->key.keysym.sym))
            break;
        OnKeyDown(event->key.keysym.sym);
        ImGuiGlue::UpdateModifiers(event->key.keysym.scancode, true);
        break;
    case SDL_KEYUP:
        if (TextBox::OnKeyUp(event->key.keysym.sym))
            break;
        OnKeyUp(event->key.keysym.sym);
        ImGuiGlue::UpdateModifiers(event->key.keysym.scancode, false);
        break;
    case SDL_TEXTINPUT:
        TextBox::OnTextInput(event->text.text);
        ImGuiGlue::AddInputText(event->text.text);
        break;
    case SDL_MOUSEMOTION:
        if (event->motion.which == SDL_TOUCH_MOUSEID)
            break;
        OnMouseMove(event->motion.x, event->motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event->button.which == SDL_TOUCH_MOUSEID)
            break;
        // A click after touch or gamepad play only switches back to the mouse.
        bool wasMouse = GetInputMode() == INPUT_MOUSE;
        SetMouseInputMode();
        if (wasMouse)
            OnMouseButton(event->type == SDL_MOUSEBUTTONDOWN ? INPUT_PRESSED : INPUT_RELEASED, event->button.button);
        break;
    }
    case SDL_MOUSEWHEEL:
        // A sideways scroll, or a fine step of a smooth wheel or touchpad that does not yet make a
        // whole notch, comes with y = 0: it is no step down.
        if (event->wheel.y != 0)
            OnMouseWheel(event->wheel.y > 0 ? 0 : 1);
        break;
    case SDL_CONTROLLERAXISMOTION:
        OnControllerAxis(event->caxis.which, event->caxis.axis, event->caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Buttons past the d-pad (share, paddles, touchpad click) have no use in the game, and their
        // numbers are the game's own codes for the triggers and the directions: a touchpad click
        // must not arrive as "down".
        if (event->cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            OnControllerButton(event->cbutton.which, event->cbutton.button, static_cast<int>(event->type));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        OnControllerDevice(event->cdevice.which);
        break;
    case SDL_FINGERDOWN: {
        SetTouchInputMode();
        int x, y;
        FingerPosition(event->tfinger, x, y);
        if (g_FingersDown == 0)
            g_TouchStart = Point(x, y);
        g_FingersDown += 1;
        OnFingerButton(1, x, y);
        Log("Finger down!  %d, %d\n", x, y);
        break;
    }
    case SDL_FINGERUP: {
        g_FingersDown = std::max(g_FingersDown - 1, 0);
        if (g_FingersDown == 0)
            g_TouchStart = Point(-1, -1);
        SetTouchInputMode();
        int x, y;
        FingerPosition(event->tfinger, x, y);
        g_FingerLifting = true;
        OnFingerButton(2, x, y);
        g_FingerLifting = false;
        Log("Finger up!  %d, %d\n", x, y);
        break;
    }
    case SDL_FINGERMOTION: {
        int x, y;
        FingerPosition(event->tfinger, x, y);
        OnFingerMotion(x, y);
        break;
    }
    default:
        break;
    }
}
