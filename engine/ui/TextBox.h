#pragma once
// The active text box takes keys and typed text before anything else.
class TextBox {
public:
    // True when the active text box consumed the key.
    static bool OnKeyDown(int key);
    static bool OnKeyUp(int key);
    static void OnTextInput(const char* utf8);
    static bool HasKeyboardFocus();
};
