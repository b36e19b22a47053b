#pragma once
// The console's one-line text entry. Keys and typed text are queued as they arrive and applied
// in order once per update, so an entered line is always taken by the same update that saw its
// Enter key. Text is kept as code points; the limit counts code points, not bytes.
#include <cstddef>
#include <string>
#include <vector>

class ConsoleEntry {
public:
    explicit ConsoleEntry(std::size_t maxLen = 500) : maxLength(maxLen) {}

    // Input starts: the entry takes keys and text until Enter ends it.
    void StartInput()
    {
        active = true;
        caretElapsed = 0.0f;
    }
    void StopInput() { active = false; }
    bool IsActive() const { return active; }

    // Replaces the text (clipped to the limit); the cursor goes to the end.
    void SetText(const std::string& utf8);
    std::string GetText() const;
    // The text before the cursor: what the caret stands after.
    std::string GetTextBeforeCursor() const;
    void Clear();
    // Cursor position in code points from the start.
    std::size_t GetCursor() const { return cursor; }
    std::size_t GetLength() const { return text.size(); }
    std::size_t GetMaxLength() const { return maxLength; }

    // Queues an editing key (SDL key code): Backspace, Delete, Left, Right, Home, End, Return and
    // keypad Enter. Other keys are ignored.
    void QueueKey(int key);
    // Queues typed UTF-8 text. Text that is not valid UTF-8 is dropped whole, and control
    // characters are left out.
    void QueueText(const std::string& utf8);
    bool HasQueued() const { return !queue.empty(); }
    // Applies the queue in order while input is active. Enter ends input; whatever was queued
    // after it stays for the next round, so nothing typed quickly is lost.
    void ProcessQueue();

    // The caret blinks once a second, shown for the first half; moving the cursor shows it at once
    // so the developer sees where the next character goes. Advanced once per frame.
    void AdvanceCaret(float seconds);
    bool IsCaretVisible() const { return active && caretElapsed / kCaretInterval < 0.5f; }

private:
    static constexpr float kCaretInterval = 1.0f;
    struct Item {
        int key;            // 0 for text
        std::u32string text;
    };
    void Insert(const std::u32string& chars);

    std::size_t maxLength;
    std::u32string text;
    std::size_t cursor = 0;
    bool active = false;
    std::vector<Item> queue;
    std::size_t lastCursor = static_cast<std::size_t>(-1);
    float caretElapsed = 0.0f;
};
