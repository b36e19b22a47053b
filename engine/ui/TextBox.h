#pragma once
// The one-line text entry field (console line, profile name, renaming fields). Key presses, key
// releases and typed text reach one global key queue through the three input hooks that the
// event dispatch calls for every event; the box being edited drains the queue in its Update.
// Only one box is expected to be active at a time. Main thread only.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"

class TextBox {
public:
    // Queued editing codes.
    enum { kFinish = -1, kCancel = -2, kBackspace = -4, kDelete = -5, kLeft = -6, kRight = -7, kHome = -8, kEnd = -9 };
    static constexpr size_t kQueueLimit = 1000;

    explicit TextBox(int maxLength = -1, const std::string& prefix = "");
    ~TextBox();

    void SetText(const std::string& text);
    std::string GetText() const;
    void StartInput(const Rect2D& field);
    // Ends typing into the box (its text stays as typed).
    void StopInput();
    // Once per frame while the owner shows the box.
    void Update();
    void Render(int font, int x, int y, const GL_Color& colour);
    void RenderCentered(int font, int x, int y, int width);
    void RenderRight(int x, int y, const GL_Color& colour);

    bool IsActive() const { return mActive; }
    int GetCursor() const { return mCursor; }
    // The caret shows while active, for the first half of every second.
    bool IsCaretVisible() const { return mActive && mCaretElapsed / mCaretInterval < 0.5f; }

    bool latinOnly = false;
    bool noSpaces = false;
    int maxLength;

    // Input hooks of the event dispatch. True when the dispatcher should drop the key event.
    static bool OnKeyDown(int key, bool repeat = false);
    static bool OnKeyUp(int key);
    static void OnTextInput(const char* utf8);
    // The clipboard's text typed as text input (Ctrl+V in the console).
    static void PasteClipboard();
    // True while some box takes input.
    static bool HasKeyboardFocus();
    static int GetActiveCount();
    static size_t GetQueueSize();
    // Empties the queue and forgets the held key and the active count (tests).
    static void ResetInput();

private:
    void Deactivate();
    std::u32string mPrefix;
    std::u32string mText;
    std::u32string mSaved;
    int mCursor = 0;
    int mLastCursor = -1;
    bool mActive = false;
    float mCaretElapsed = 0.0f;
    float mCaretInterval = 1.0f;
};
