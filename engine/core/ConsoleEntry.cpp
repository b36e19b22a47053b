/*
 * Holds a line of code points and an insertion index, and edits them by replaying queued input.
 * QueueKey and QueueText only record items; ProcessQueue applies them through Insert and the key
 * cases, each of which keeps the cursor between 0 and the text's length. SetText and Clear act at
 * once and leave the queue alone. UTF-8 is converted only on the way in and out.
 */
#include "engine/core/ConsoleEntry.h"

#include <iterator>

#include <SDL.h>
#include <utf8.h>

void ConsoleEntry::SetText(const std::string& utf8)
{
    text.clear();
    // The conversion throws on malformed input, so invalid text leaves the entry empty instead.
    if (utf8::is_valid(utf8.begin(), utf8.end()))
        utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(text));
    if (text.size() > maxLength)
        text.resize(maxLength);
    cursor = text.size();
}

std::string ConsoleEntry::GetText() const
{
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

std::string ConsoleEntry::GetTextBeforeCursor() const
{
    std::string out;
    utf8::utf32to8(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cursor), std::back_inserter(out));
    return out;
}

void ConsoleEntry::AdvanceCaret(float seconds)
{
    // lastCursor starts at the largest size_t, so the first call restarts the blink too.
    if (cursor != lastCursor)
        caretElapsed = 0.0f;
    lastCursor = cursor;
    caretElapsed += seconds;
    if (caretElapsed > kCaretInterval)
        caretElapsed = 0.0f;
}

void ConsoleEntry::Clear()
{
    text.clear();
    cursor = 0;
}

void ConsoleEntry::QueueKey(int key)
{
    switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_DELETE:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        queue.push_back({key, {}});
        break;
    default:
        break;
    }
}

void ConsoleEntry::QueueText(const std::string& utf8)
{
    if (!utf8::is_valid(utf8.begin(), utf8.end()))
        return;
    std::u32string chars;
    utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(chars));
    std::u32string kept;
    for (char32_t c : chars) {
        // Line breaks and other control characters would split or garble a command line.
        if (c < 32 || c == 127)
            continue;
        kept.push_back(c);
    }
    // Key 0 marks text; QueueKey never queues it, so the two kinds cannot be confused.
    if (!kept.empty())
        queue.push_back({0, kept});
}

void ConsoleEntry::Insert(const std::u32string& chars)
{
    // With a limit of 500 and 498 code points held, five typed ones are cut to the first two.
    std::size_t room = maxLength > text.size() ? maxLength - text.size() : 0;
    std::u32string part = chars.substr(0, room);
    text.insert(cursor, part);
    cursor += part.size();
}

void ConsoleEntry::ProcessQueue()
{
    std::size_t i = 0;
    for (; i < queue.size() && active; ++i) {
        const Item& item = queue[i];
        switch (item.key) {
        case 0: Insert(item.text); break;
        case SDLK_BACKSPACE:
            if (cursor > 0) {
                text.erase(cursor - 1, 1);
                --cursor;
            }
            break;
        case SDLK_DELETE:
            if (cursor < text.size())
                text.erase(cursor, 1);
            break;
        case SDLK_LEFT:
            if (cursor > 0)
                --cursor;
            break;
        case SDLK_RIGHT:
            if (cursor < text.size())
                ++cursor;
            break;
        case SDLK_HOME: cursor = 0; break;
        case SDLK_END: cursor = text.size(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: active = false; break;
        default: break;
        }
    }
    // Enter clears active, but i still steps past it: of "ab", Return, "c", two items go and "c"
    // stays. While inactive, i is 0 and nothing is removed.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i));
}
