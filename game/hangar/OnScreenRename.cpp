/*
 * Runs a keyboard on the screen that is worked with a controller. ControllerButton turns a press
 * into PressKey, which edits the name and the shift and alternate states, or into MoveCursor,
 * which moves the selected key; Render then draws the name and keys from that same state. Open has
 * to come first, since it loads the text and resets the state. Accepting only raises a flag: the
 * window stays open until its owner reacts to it.
 */
#include "game/hangar/OnScreenRename.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"

namespace {
struct KeyDesc {
    const char* label;
    const char* alternate;
    // When set, label is a text id to look up; otherwise it is the UTF-8 character the key types.
    bool textId;
};

// Rows 0-9, 10-19, 20-28, 29-37 and 38-40.
const KeyDesc kKeys[] = {
    {"1", "'", false},  {"2", "!", false},  {"3", "\xC2\xA1", false}, {"4", "\xC2\xBF", false}, {"5", "?", false},
    {"6", "&", false},  {"7", "/", false},  {"8", "(", false},        {"9", ")", false},        {"0", "=", false},
    {"q", "|", false},  {"w", "@", false},  {"e", "#", false},        {"r", "~", false},        {"t", "$", false},
    {"y", "\xE2\x82\xAC", false},           {"u", "\xC2\xBA", false}, {"i", "\xC2\xAA", false}, {"o", "%", false},
    {"p", "^", false},  {"a", "\"", false}, {"s", "[", false},        {"d", "]", false},        {"f", "+", false},
    {"g", "*", false},  {"h", "-", false},  {"j", "_", false},        {"k", "<", false},        {"l", ">", false},
    {"Gamepad_Shift", "Gamepad_Shift", true}, {"z", "`", false},      {"x", "\xC2\xB4", false},
    {"c", "\xC3\xA7", false},               {"v", ",", false},        {"b", ";", false},        {"n", ".", false},
    {"m", ":", false},  {"Gamepad_Del", "Gamepad_Del", true},         {"Gamepad_Alt", "Gamepad_Alt", true},
    {"Gamepad_Space", "Gamepad_Space", true},                         {"Gamepad_Accept", "Gamepad_Accept", true},
};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));
// First and last kKeys index of each row, both inclusive. They must cover the table without gaps,
// because RowOf and the cursor arithmetic rely on it.
const int kRowStarts[] = {0, 10, 20, 29, 38};
const int kRowEnds[] = {9, 19, 28, 37, 40};
// Positions in kKeys, so moving an entry in the table means changing these and the row bounds too.
enum { KEY_SHIFT = 29, KEY_DEL = 37, KEY_ALT = 38, KEY_SPACE = 39, KEY_ACCEPT = 40 };

int RowOf(int key)
{
    // The first row whose last key is not below the given key holds it: key 25 is past 9 and 19
    // but not past 28, so it is in row 2.
    for (int r = 0; r < 5; ++r)
        if (key <= kRowEnds[r])
            return r;
    return 4;
}

std::string KeyLabel(int key, int alt, int shift)
{
    const KeyDesc& k = kKeys[key];
    if (k.textId)
        return GetText(k.label);
    // The alternate character takes precedence, and shift has no effect on it.
    std::string text = alt ? k.alternate : k.label;
    if (!alt && shift)
        text = ToUpperText(text);
    return text;
}
}  // namespace

OnScreenRename::OnScreenRename() = default;
OnScreenRename::~OnScreenRename() = default;

int OnScreenRename::KeyCount() { return kKeyCount; }

void OnScreenRename::Open(const std::string& text, int)
{
    // Kept as UTF-32 so that the length limit and delete work on whole code points; a character
    // such as the euro sign takes three bytes in UTF-8.
    name = Utf8ToUtf32(text);
    if (name.size() > maxLength)
        name.resize(maxLength);
    shift = 0;
    alt = 0;
    selectedKey = 0;
    accepted = false;
    FocusWindow::Open();
}

void OnScreenRename::Close() { FocusWindow::Close(); }

std::string OnScreenRename::GetName() const { return Utf32ToUtf8(name); }

void OnScreenRename::PressKey(int index)
{
    switch (index) {
    // Shift cycles through off (0), next character only (1) and locked (2).
    case KEY_SHIFT: shift = (shift + 1) % 3; return;
    case KEY_ALT: alt = 1 - alt; return;
    case KEY_DEL:
        if (!name.empty())
            name.pop_back();
        return;
    case KEY_ACCEPT: accepted = true; return;
    default: break;
    }
    // Checked after the keys above, so shift, delete and accept still work when the name is full.
    if (name.size() >= maxLength)
        return;
    // Returns before the one-shot shift is cleared, so a shift pressed before a space still
    // applies to the next character.
    if (index == KEY_SPACE) {
        name.push_back(U' ');
        return;
    }
    name += Utf8ToUtf32(KeyLabel(index, alt, shift));
    // An alternate character uses up the one-shot shift as well, although it was not changed by
    // it.
    if (shift == 1)
        shift = 0;
}

void OnScreenRename::MoveCursor(int button)
{
    int row = RowOf(selectedKey);
    int column = selectedKey - kRowStarts[row];
    switch (button) {
    case 21: selectedKey = selectedKey == kRowStarts[row] ? kRowEnds[row] : selectedKey - 1; break;
    case 22: selectedKey = selectedKey == kRowEnds[row] ? kRowStarts[row] : selectedKey + 1; break;
    case 19:
    case 20: {
        // Adding 4 modulo 5 steps one row up and wraps from the top row to the bottom one.
        int target = button == 19 ? (row + 4) % 5 : (row + 1) % 5;
        // The column is cut to the target row's length: going down from key 37 (column 8) lands on
        // key 40, and going back up from there gives column 2, key 31.
        selectedKey = std::min(kRowStarts[target] + column, kRowEnds[target]);
        break;
    }
    default: return;
    }
    PlayUiSound("/ui/general/highlight_button");
}

void OnScreenRename::ControllerButton(int action, int button)
{
    // Only action 1 counts, so the other actions of the same button cannot type a second time.
    if (action != 1)
        return;
    switch (button) {
    case 0: PressKey(selectedKey); break;
    case 1: Close(); break;
    case 2: PressKey(KEY_DEL); break;
    case 3: PressKey(KEY_SPACE); break;
    case 6: accepted = true; break;
    case 19:
    case 20:
    case 21:
    case 22: MoveCursor(button); break;
    default: break;
    }
}

void OnScreenRename::Render()
{
    const GL_Color white(255, 255, 255, 1.0f);
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.6f));
    const int keyW = 56, keyH = 48, gap = 6;
    const int width = 10 * (keyW + gap) + 40;
    Rect2D window(ScreenSizeX() / 2 - width / 2, ScreenSizeY() / 2 - 200, width, 400);
    DrawUiPanel(window.x, window.y, window.w, window.h);
    DrawRectOutline(window.x + 20, window.y + 20, window.w - 40, 50, 2, UiColors::BorderBlue, UiColors::PanelDark);
    DrawTextCentered(FONT_TITLE, window.x + window.w / 2, window.y + 32, GetName(), white);
    keyRects.assign(kKeyCount, Rect2D());
    for (int row = 0; row < 5; ++row) {
        int count = kRowEnds[row] - kRowStarts[row] + 1;
        // The last row's three keys share the full width: (620 - 18) / 3 = 200 each.
        int w = row == 4 ? (10 * (keyW + gap) - gap * 3) / 3 : keyW;
        // Centres the row in the 620 wide key area; a row of nine keys is 558 wide and so starts
        // 31 further right.
        int x = window.x + 20 + (10 * (keyW + gap) - count * (w + gap)) / 2;
        int y = window.y + 90 + row * (keyH + gap);
        for (int k = kRowStarts[row]; k <= kRowEnds[row]; ++k) {
            Rect2D r(x, y, w, keyH);
            keyRects[k] = r;
            bool lit = k == selectedKey || (k == KEY_SHIFT && shift != 0) || (k == KEY_ALT && alt != 0);
            DrawRectOutline(r.x, r.y, r.w, r.h, lit ? 3 : 1, lit ? UiColors::Gold : UiColors::BorderBlue,
                            UiColors::ButtonFill);
            DrawTextCentered(FONT_BOLD, r.x + r.w / 2, r.y + 14, KeyLabel(k, alt, shift), white);
            x += w + gap;
        }
    }
}
