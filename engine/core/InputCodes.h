#pragma once
// The numbers the input calls of every window carry: what happened to a mouse button, controller
// button or key, and which mouse button it was. Scripts and the event dispatch use the same numbers.

// The action of MouseButton, ControllerButton and Key.
enum InputAction {
    INPUT_PRESSED = 1,
    INPUT_RELEASED = 2,
};

// The mouse buttons that reach the windows as buttons (SDL's numbers); the middle and extra buttons
// arrive as keys instead (KEY_MOUSE_MIDDLE ...). The wheel arrives as button MOUSE_WHEEL, pressed
// for up and released for down.
enum MouseButtonCode {
    MOUSE_LEFT = 1,
    MOUSE_WHEEL = 2,
    MOUSE_RIGHT = 3,
};
