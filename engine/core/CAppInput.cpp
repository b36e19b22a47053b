// The application's input handlers: keyboard, mouse, touch and controller input become calls on
// the game object, and the program-wide input state follows along.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Utilities/FontControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/TextBox.h"
#include "imgui/ImGuiGlue.h"
#include "platform/os/Log.h"

void CApp::OnEvent(SDL_Event* event)
{
    // While the console is open it takes the keyboard alone: typed text goes to its entry line and
    // nowhere else, and keys reach it without passing the text fields' key queue. A name field open
    // under the console (the profile chooser's) would otherwise take the command as its text, and
    // the console's Enter would end that field's input.
    if (Console::IsOpen()) {
        switch (event->type) {
        case SDL_TEXTINPUT:
            Console::OnTextInput(event->text.text);
            return;
        case SDL_KEYDOWN:
            OnKeyDown(event->key.keysym.sym);
            ImGuiGlue::UpdateModifiers(event->key.keysym.scancode, true);
            return;
        case SDL_KEYUP:
            // A field's held key stops repeating when it is released under the console.
            TextBox::OnKeyUp(event->key.keysym.sym);
            OnKeyUp(event->key.keysym.sym);
            ImGuiGlue::UpdateModifiers(event->key.keysym.scancode, false);
            return;
        default: break;
        }
    }
    CEvent::OnEvent(event);
}

void CApp::OnKeyDown(int key)
{
    if (key == 0)
        return;
    if (key == SDLK_BACKQUOTE) {
        Console::Toggle();
        return;
    }
    if (key == SDLK_F8) {
        int large = IsLargeFont() ? 0 : 1;
        SetSetting("large_font", large);
        SetSetting("large_font_handheld", large);
        SetSetting("large_font_tv", large);
        FontControl::ClearStyleCache();
    }
    if (Console::IsOpen()) {
        Console::OnKey(key);
        return;
    }
    // One-byte key names outside the printable range that the game binds are dropped
    // (with SDL's names that is only the braces, the bar and the tilde).
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
    bool ctrlHeld = (SDL_GetModState() & KMOD_CTRL) != 0;
    if (name && std::strlen(name) == 1 && !ctrlHeld && (key < 32 || key > 122))
        return;
    if (!GetLastLuaError().empty() || !game)
        return;
    if (key == SDLK_KP_ENTER)
        key = SDLK_RETURN;
    if (IsHotkey(HOTKEY_MUTE, key) && !TextBox::HasKeyboardFocus()) {
        int mute = GetSetting("mute", 0) == 0 ? 1 : 0;
        SetSetting("mute", mute);
        SetAllMuted(mute == 1);
        SaveSettings();
    }
    if (IsHotkey(HOTKEY_FULLSCREEN, key))
        SetSetting("fullscreen", GetSetting("fullscreen", 0) == 0 ? 1 : 0);
    game->KeyDown(1, key);
}

void CApp::OnKeyUp(int key)
{
    if (key == 0 || Console::IsOpen())
        return;
    // A key release dismisses the script error screen; the release still reaches the game.
    if (!GetLastLuaError().empty())
        ClearLastLuaError();
    if (game)
        game->KeyDown(2, key);
}

void CApp::OnMouseMove(int x, int y)
{
    if (!GetLastLuaError().empty() || !game)
        return;
    SetMousePosition(ToDesignCoords(x, y));
    g_MouseMoved = true;
}

void CApp::HandPointerToGame(Point p)
{
    pointerHanded = p;
    game->MouseMove(p.x, p.y);
}

void CApp::OnMouseButton(int state, int button)
{
    if (!GetLastLuaError().empty() || !game)
        return;
    // The game is told where the pointer stands once a frame, and a quick hand reaches a button and
    // presses it between two frames (a slow frame makes that likelier): the press would go by where
    // the pointer stood a frame ago and miss. Where the pointer moved since, the game hears of it
    // first.
    const Point now = GetMousePosition();
    if (!IsGamepad() && !IsTouch() && now != pointerHanded)
        HandPointerToGame(now);
    switch (button) {
    case SDL_BUTTON_MIDDLE: game->KeyDown(state, KEY_MOUSE_MIDDLE); break;
    case SDL_BUTTON_X1: game->KeyDown(state, KEY_MOUSE_X1); break;
    case SDL_BUTTON_X2: game->KeyDown(state, KEY_MOUSE_X2); break;
    default: game->MouseButton(state, button); break;
    }
}

void CApp::OnMouseWheel(int direction)
{
    if (game)
        game->MouseButton(direction == 1 ? INPUT_RELEASED : INPUT_PRESSED, MOUSE_WHEEL);
    ImGuiGlue::SetMouseWheel(direction == 1 ? -1.0f : 1.0f);
}

void CApp::OnFingerButton(int state, int x, int y)
{
    if (g_FingersDown > 1)
        return;
    OnFingerMotion(x, y);
    if (state == 2) {
        OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
        OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
    }
    if (game) {
        Point p = ToDesignCoords(x, y);
        game->MouseEvent(state, p.x, p.y);
    }
}

void CApp::OnFingerMotion(int x, int y)
{
    if (!IsTouch() || g_FingersDown > 1)
        return;
    OnMouseMove(x, y);
    if (game) {
        Point p = ToDesignCoords(x, y);
        game->MouseDrag(p.x, p.y);
        HandPointerToGame(p);
    }
}

void CApp::OnControllerAxis(int, int axis, int value)
{
    if (std::abs(value) > 10000) {
        if (!IsGamepad()) {
            if (game)
                HandPointerToGame(Point(-1, -1));
            SetGamepadInputMode();
            return;
        }
        SetGamepadInputMode();
    }
    if (!game)
        return;
    int code;
    int* stored;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        code = 17;
        stored = &g_TriggerStates[0];
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        code = 16;
        stored = &g_TriggerStates[1];
    } else {
        return;
    }
    int state = value > 0 ? 1 : 2;
    if (state != *stored) {
        *stored = state;
        game->ControllerButton(state, code);
    }
}

void CApp::OnControllerButton(int controllerId, int button, int type)
{
    if (!game)
        return;
    // A press after mouse or touch play only switches to the controller. A d-pad press is checked
    // here, before it reports its direction: the direction's own switch would otherwise let the d-pad
    // code through, and a screen that reads it (the board cursor, the map's) would move on the
    // press that was only to switch.
    if (type == SDL_CONTROLLERBUTTONDOWN && !IsGamepad()) {
        HandPointerToGame(Point(-1, -1));
        SetGamepadInputMode();
        return;
    }
    // The d-pad also reports a direction, before its own button code.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: OnControllerButton(controllerId, 19, type); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: OnControllerButton(controllerId, 20, type); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: OnControllerButton(controllerId, 21, type); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: OnControllerButton(controllerId, 22, type); break;
    default: break;
    }
    if (type == SDL_CONTROLLERBUTTONDOWN) {
        game->ControllerButton(1, button);
        g_ControllerButtonStates[button] = 1;
        g_LastControllerButton = button;
    } else {
        game->ControllerButton(2, button);
        g_ControllerButtonStates[button] = 2;
    }
}

void CApp::OnControllerDevice(int) { OpenGameController(); }

void CApp::OpenGameController()
{
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) {
            Log("Found a valid controller, named: %s\n", SDL_GameControllerName(controller));
            return;
        }
        Log("Could not open game controller %i: %s\n", i, SDL_GetError());
    }
    SetMouseInputMode();
}
