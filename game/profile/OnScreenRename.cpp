/*
 * Runs a controller-driven keyboard for editing a name and, when a mech is given, its colour. An
 * Open method sets the state, ControllerButton turns button events into typed characters, moves
 * and colour steps, and Render draws the window. Render also does work that input relies on: it
 * rebuilds keyRects and advances the hold timer, so the row of accented letters opens only while
 * frames are being drawn. The name is held as UTF-32, one element per code point, and becomes
 * UTF-8 only when handed out. Accepting sets a flag and writes the mech's name, but does not close
 * the window here.
 */
#include "game/profile/OnScreenRename.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ArabicShaping.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pawn.h"

namespace {
// With textId set, label and alternate are text ids that Render looks up; otherwise they are the
// UTF-8 characters to type. The glyph flag asks for room beside the word for a controller glyph.
struct KeyDesc {
    const char* label;
    const char* alternate;
    std::vector<const char*> variants;
    bool textId;
    bool glyph;
};

// Rows 0-9, 10-19, 20-28, 29-37 and 38-40.
const std::vector<KeyDesc>& Layout()
{
    // The position in this list is the key's number. The row tables, the KEY_ constants, the moves
    // in ControllerButton and the row breaks in Render all depend on it, so inserting a key means
    // changing them together.
    static const std::vector<KeyDesc> layout = {
        {"1", "'", {}, false, false}, {"2", "!", {}, false, false}, {"3", "\xC2\xA1", {}, false, false},
        {"4", "\xC2\xBF", {}, false, false}, {"5", "?", {}, false, false}, {"6", "&", {}, false, false},
        {"7", "/", {}, false, false}, {"8", "(", {}, false, false}, {"9", ")", {}, false, false},
        {"0", "=", {}, false, false}, {"q", "|", {}, false, false}, {"w", "@", {}, false, false},
        {"e", "#", {"\xC3\xA9", "\xC3\xA8", "\xC3\xAA", "\xC3\xAB"}, false, false}, {"r", "~", {}, false, false},
        {"t", "$", {}, false, false}, {"y", "\xE2\x82\xAC", {"\xC3\xBF"}, false, false},
        {"u", "\xC2\xBA", {"\xC3\xBA", "\xC3\xB9", "\xC3\xBB", "\xC3\xBC"}, false, false},
        {"i", "\xC2\xAA", {"\xC3\xAD", "\xC3\xAC", "\xC3\xAE", "\xC3\xAF"}, false, false},
        {"o", "%", {"\xC3\xB3", "\xC3\xB2", "\xC3\xB4", "\xC3\xB6"}, false, false}, {"p", "^", {}, false, false},
        {"a", "\"", {"\xC3\xA1", "\xC3\xA0", "\xC3\xA2", "\xC3\xA4"}, false, false},
        {"s", "[", {"\xC3\x9F"}, false, false}, {"d", "]", {}, false, false}, {"f", "+", {}, false, false},
        {"g", "*", {}, false, false}, {"h", "-", {}, false, false}, {"j", "_", {}, false, false},
        {"k", "<", {}, false, false}, {"l", ">", {}, false, false},
        {"Gamepad_Shift", "Gamepad_Shift", {}, true, true}, {"z", "`", {}, false, false},
        {"x", "\xC2\xB4", {}, false, false}, {"c", "\xC3\xA7", {"\xC3\xA7"}, false, false},
        {"v", ",", {}, false, false}, {"b", ";", {}, false, false}, {"n", ".", {"\xC3\xB1"}, false, false},
        {"m", ":", {}, false, false}, {"Gamepad_Del", "Gamepad_Del", {}, true, false},
        {"Gamepad_Alt", "Gamepad_Alt", {}, true, true}, {"Gamepad_Space", "Gamepad_Space", {}, true, true},
        {"Gamepad_Accept", "Gamepad_Accept", {}, true, true},
    };
    return layout;
}

const int kRowStarts[] = {0, 10, 20, 29, 38};
// Inclusive: the last key of each row.
const int kRowEnds[] = {9, 19, 28, 37, 40};
enum { KEY_SHIFT = 29, KEY_DEL = 37, KEY_ALT = 38, KEY_SPACE = 39, KEY_ACCEPT = 40 };
const GL_Color kRefused(242, 82, 78, 1.0f);

// Takes the first row whose end is not below the key: key 25 is past 9 and 19 but not past 28, so
// it is in row 2.
int RowOf(int key)
{
    for (int r = 0; r < 5; ++r)
        if (key <= kRowEnds[r])
            return r;
    return 4;
}

// Keys that trigger an action instead of typing their label: shift, and everything from delete to
// the end of the layout.
bool IsSpecial(int key) { return key == KEY_SHIFT || key >= KEY_DEL; }

int ColourCount(LuaEnv& lua) { return CallLuaFunction<int>(lua, "GetColorCount"); }

// A key's word with five spaces of room for the controller glyph that stands left of it. A line
// that reads from the right shows its first characters at its right end, and the room in front of
// such a word stood right of it while the glyph stood on its first letters: there the room goes
// after the word, which puts it on the left, under the glyph, as in a left-to-right line.
std::string KeyWordWithGlyphRoom(const std::string& word)
{
    const std::string room = "     ";
    if (IsRightToLeftLanguage(GetTextLanguage())) {
        // Lays the padded word out as it will be drawn and looks at its leftmost character.
        // Anything but a space there means that the room has ended up on the wrong side.
        const std::u32string shown = ReorderRightToLeft(Utf8ToUtf32(room + word));
        if (!shown.empty() && shown.front() != U' ')
            return word + room;
    }
    return room + word;
}
}  // namespace

OnScreenRename::OnScreenRename(LuaEnv& env) : lua(&env)
{
    for (const KeyDesc& d : Layout()) {
        OnScreenKey k;
        k.label = Utf8ToUtf32(d.label);
        k.alternate = Utf8ToUtf32(d.alternate);
        for (const char* v : d.variants)
            k.variants.push_back(Utf8ToUtf32(v));
        // Only the id is stored, not the translated word, so Render shows the key in whatever
        // language is current.
        k.textId = d.textId;
        k.glyphRoom = d.glyph;
        keys.push_back(k);
    }
    caretTimer.Start(0.0f);
}

OnScreenRename::~OnScreenRename() = default;

int OnScreenRename::KeyCount() { return static_cast<int>(Layout().size()); }

// Languages in this list get neither the accented row nor its hint on the key, and their letters
// are typed on the press without waiting for the release.
bool OnScreenRename::CanShowVariants()
{
    static const int nonLatin[] = {2, 10, 11, 12, 15, 17};
    return std::find(std::begin(nonLatin), std::end(nonLatin), currentLanguage) == std::end(nonLatin);
}

bool OnScreenRename::IsColourUnlocked(int index)
{
    Profile* profile = GetProfile("");
    // Colours 0 to 7 use the squad of the same number; from 8 on the squad number is two higher,
    // so colour 8 asks for squad 10. Without a profile every colour counts as locked.
    return profile && profile->IsSquadUnlocked(index > 7 ? index + 2 : index);
}

// Clears what the last use left behind in shift, alt, hold and accepted state, while selectedKey
// stays where it was. The text is not cut to maxLength: a longer name is kept and merely cannot
// grow. The mech pointer is used by later input and drawing, so the pawn must stay alive while the
// window is in use.
void OnScreenRename::OpenWithName(const std::string& text, Pawn* forMech)
{
    FocusWindow::Open();
    variantRow.clear();
    name = Utf8ToUtf32(text);
    mech = forMech;
    shift = 0;
    alt = 0;
    holding = false;
    holdTime = 0.0f;
    flashTimer.Stop();
    accepted = false;
}

void OnScreenRename::OpenForMech(Pawn* forMech)
{
    OpenWithName(forMech ? forMech->GetMechName() : std::string(), forMech);
    // Starts the colour choice at the mech's present one. Without a mech the window opens with an
    // empty name and no colour row.
    if (forMech)
        colour = forMech->GetImageOffset();
}

void OnScreenRename::Close() { FocusWindow::Close(); }

std::string OnScreenRename::GetName() const { return Utf32ToUtf8(name); }

// The point is the middle of the held key, from which Render places the row. The list must not be
// empty, since ControllerButton takes the selection modulo its size.
void OnScreenRename::ShowVariants(const std::vector<std::u32string>& list, float x, float y)
{
    variantRow = list;
    anchorX = x;
    anchorY = y;
    selectedVariant = 0;
}

void OnScreenRename::Refuse()
{
    PlayUiSound("/ui/general/button_invalid");
    // Makes Render draw the key's flash in the refusal colour; ControllerButton sets it back to
    // true at the next keyboard input.
    lastInputValid = false;
}

void OnScreenRename::Type(int key)
{
    // Set before any check, so that a refused key flashes too.
    flashedKey = key;
    holding = false;
    holdTime = 0.0f;
    // Leaves before the shift is touched, so a press on a full name does not use up a single
    // shift.
    if (name.size() >= maxLength) {
        Refuse();
        return;
    }
    const OnScreenKey& k = keys[static_cast<size_t>(key)];
    std::u32string text = alt == 1 ? k.alternate : k.label;
    if (shift > 0)
        text = Utf32ToLocale(text);
    // Shift 1 lasts for one character and 2 stays on. It is spent before the character check
    // below, so a character refused there uses it up as well.
    if (shift == 1)
        shift = 0;
    const CharSet& set = GetLanguageCharSet();
    // The whole text is checked before any of it is added, so a refusal leaves the name as it was.
    for (char32_t c : text)
        if (!set.count(static_cast<uint32_t>(c))) {
            Refuse();
            return;
        }
    name += text;
    PlayUiSound("/ui/general/button_confirm");
}

void OnScreenRename::ControllerButton(int action, int button)
{
    // An open row of accented letters takes all input: nothing below runs until a choice has
    // cleared it.
    if (IsShowingVariants()) {
        // The action is not tested, so letting go of the button that opened the row is what picks
        // the highlighted letter. Left and right are therefore pressed while it is still held.
        if (button == 0) {
            if (name.size() < maxLength) {
                std::u32string v = variantRow[static_cast<size_t>(selectedVariant) % variantRow.size()];
                name += shift > 0 ? Utf32ToLocale(v) : v;
                if (shift == 1)
                    shift = 0;
                PlayUiSound("/ui/general/button_confirm");
            } else {
                Refuse();
            }
            variantRow.clear();
            holding = false;
            holdTime = 0.0f;
        } else if (action == INPUT_PRESSED && (button == 21 || button == 22)) {
            int n = static_cast<int>(variantRow.size());
            // Adding n - 1 steps back by one without going negative: with 4 letters, left from 0
            // gives (0 + 3) % 4 = 3.
            selectedVariant = (selectedVariant + (button == 22 ? 1 : n - 1)) % n;
            PlayUiSound("/ui/general/highlight_button");
        }
        return;
    }
    // Leaves without setting accepted and without writing the mech's name.
    if (button == 1 && action == INPUT_PRESSED) {
        Close();
        return;
    }
    if (mech) {
        int count = ColourCount(*lua);
        if (action == INPUT_PRESSED && button == 10) {
            colour = std::min(colour + 1, count - 1);
            PlayUiSound("/ui/general/highlight_button");
        } else if (action == INPUT_PRESSED && button == 9) {
            if (colour > 0)
                --colour;
            PlayUiSound("/ui/general/highlight_button");
        }
        // An unlocked colour is put on the mech at once and does not wait for accepting. A locked
        // one stays only the window's selection, which Render marks with a tooltip.
        if (IsColourUnlocked(colour))
            mech->SetImageOffset(colour);
    }
    lastInputValid = true;
    // -1 means that no key flashes; the branches below set a key where one should.
    flashedKey = -1;
    // Confirming a special key is turned into that key's own shortcut button, so both ways run
    // through the one switch below. Releases are dropped, or each press would act twice.
    if (button == 0 && IsSpecial(selectedKey)) {
        if (action != INPUT_PRESSED)
            return;
        switch (selectedKey) {
        case KEY_DEL: button = 16; break;
        case KEY_SPACE: button = 3; break;
        case KEY_ACCEPT: button = 2; break;
        case KEY_SHIFT: button = 17; break;
        default: button = 7; break;
        }
    } else if (button == 0) {
        const OnScreenKey& k = keys[static_cast<size_t>(selectedKey)];
        // A key with accented letters cannot type on the press, because a hold may follow. The
        // press only starts the timer; a release before the row opens types the plain letter,
        // while a later one is taken by the branch for the open row.
        if (CanShowVariants() && alt == 0 && !k.variants.empty()) {
            if (action == INPUT_PRESSED) {
                holding = true;
                holdTime = 0.0f;
                flashedKey = selectedKey;
            } else {
                Type(selectedKey);
            }
        } else if (action == INPUT_PRESSED) {
            Type(selectedKey);
        }
        if (flashedKey != -1)
            flashTimer.Start(0.0f);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    switch (button) {
    case 16:
        // Removes one code point. On an empty name nothing is removed, but the key still flashes
        // and sounds.
        if (!name.empty())
            name.pop_back();
        flashedKey = KEY_DEL;
        PlayUiSound("/ui/general/button_confirm");
        break;
    case 2:
        accepted = true;
        if (mech)
            mech->SetMechName(GetName());
        break;
    case 3:
        // Checks the length itself, as the space does not pass through Type.
        if (name.size() < maxLength) {
            name += U' ';
            PlayUiSound("/ui/general/button_confirm");
        } else {
            Refuse();
        }
        flashedKey = KEY_SPACE;
        break;
    case 17:
        // Steps through 0 for off, 1 for the next character and 2 for locked, then back to 0.
        shift = shift >= 2 ? 0 : shift + 1;
        PlayUiSound("/ui/general/button_confirm");
        break;
    case 7:
        alt = 1 - alt;
        PlayUiSound("/ui/general/button_confirm");
        break;
    case 19:
    case 20:
    case 21:
    case 22: {
        // Moving away ends a running hold, which would otherwise open the row for the newly
        // selected key.
        holding = false;
        holdTime = 0.0f;
        const int k = selectedKey;
        const int r = RowOf(k);
        int next = k;
        // Delete fills the last column of the third and fourth rows, so right from 28 and left
        // from 20 both lead to 37. Elsewhere a row wraps round: right from 9 gives 0. Shift is two
        // keys wide, so vertical moves between those two rows differ by 8: down from 22 gives 30,
        // which is drawn straight below it.
        if (button == 22)
            next = k == 28 ? 37 : (k == kRowEnds[r] ? kRowStarts[r] : k + 1);
        else if (button == 21)
            next = k == 20 ? 37 : (k == kRowStarts[r] ? kRowEnds[r] : k - 1);
        else if (button == 19)
            next = k == 37 ? 19 : k == 29 ? 20 : r <= 2 ? k - 10 : r == 3 ? k - 8 : (k == 38 ? 29 : k == 39 ? 30 : 34);
        else
            next = k == 19 ? 37 : k == 20 ? 29 : r <= 1 ? k + 10 : r == 2 ? k + 8
                 : r == 3 ? (k == 29 ? 38 : k <= 33 ? 39 : 40) : k;
        // Up from the top row gives a negative number, such as 3 - 10 = -7, and the selection
        // stays put.
        if (next >= 0 && next <= 40)
            selectedKey = next;
        PlayUiSound("/ui/general/highlight_button");
        break;
    }
    default: break;
    }
    // Delete and space have named a key by now; moves, shift, alt and accept have left it at -1
    // and cause no flash.
    if (flashedKey != -1)
        flashTimer.Start(0.0f);
}

// Opens the row of accented letters once the button has been held long enough. Render drives it,
// so the time counts only while the window is drawn.
void OnScreenRename::AdvanceHold(float seconds)
{
    if (!holding)
        return;
    holdTime += seconds;
    const OnScreenKey& k = keys[static_cast<size_t>(selectedKey)];
    // The test for an already open row keeps a continuing hold from opening it anew each frame,
    // which would put the selection back to the first letter.
    if (holdTime >= 0.3f && !IsShowingVariants() && alt == 0 && !k.variants.empty() && CanShowVariants()) {
        // Until Render has filled keyRects there is no rectangle to take, so an empty one stands
        // in.
        Rect2D r = keyRects.size() > static_cast<size_t>(selectedKey) ? keyRects[static_cast<size_t>(selectedKey)] : Rect2D();
        ShowVariants(k.variants, r.x + r.w / 2.0f, r.y + r.h / 2.0f);
        flashTimer.Start(0.0f);
    }
}

void OnScreenRename::Render()
{
    caretTimer.Update();
    flashTimer.Update();
    // All positions hang on these four values. On a 1280 by 720 screen L is 245, T is 230 and the
    // header starts at H = 125.
    const int L = static_cast<int>((ScreenSizeX() - 800 + 10) * 0.5f);
    const int T = ScreenSizeY() / 2 - 130;
    const int H = T - 105;
    // With a mech the header is 110 high instead of 60, so the keyboard moves down by 35 to stay
    // clear of it.
    const int K = mech ? T + 35 : T;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.9f));
    if (!mech) {
        DrawUiWindow(0, 0, 0, Rect2D(L + 55, H, 672, 60), GetText("Rename_Title"), "");
        DrawRectOutline(L + 55, H, 672, 60, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    } else {
        DrawRectOutline(L + 55, H - 38, 100, 40, 2, COLOR_BLUE_LIGHT, GL_Color(35, 42, 59, 1.0f));
        DrawUiWindow(0, 0, 0, Rect2D(L + 140, H, 587, 110), GetText("Customize_Title"), "");
        DrawRectOutline(L + 55, H, 672, 110, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        mech->DrawSprite(L + 97, H - 20, 2.0f, COLOR_BLUE_LIGHT, -2);
        const int n = ColourCount(*lua);
        for (int i = 0; i < n; ++i) {
            // Centres the patches on L + 391, with 34 from one to the next: four of them start at
            // L + 391 - 68 = L + 323.
            int x = L + 391 - 17 * n + 34 * i;
            Animation patch("ColorPatch");
            patch.DrawFrameAt(i, x, H + 65);
            DrawRectOutline(x, H + 65, 31, 31, 2, i == colour ? COLOR_GOLD : COLOR_BLUE_LIGHT);
            // Locked colours can still be stepped onto; they are darkened and carry a lock.
            if (!IsColourUnlocked(i)) {
                DrawRect(static_cast<float>(x), static_cast<float>(H + 65), 31.0f, 31.0f, GL_Color(0, 0, 0, 0.5f));
                DrawImageAt("main_menus/lock.png", x + 7, H + 70, COLOR_WHITE);
            }
        }
        // The shoulders are the only way to recolour here: their glyphs flank the patches.
        if (n > 0) {
            if (ImageData* lb = GetGamepadGlyph(9))
                lb->Render(L + 391 - 17 * n - 35, H + 74, false, COLOR_WHITE);
            if (ImageData* rb = GetGamepadGlyph(10))
                rb->Render(L + 391 - 17 * n + 34 * (n - 1) + 39, H + 74, false, COLOR_WHITE);
        }
    }
    const std::string shown = GetName();
    const float half = GetTextSizeForStyle(FONT_TITLE, kNoWrap, shown).x / 2.0f;
    int centre = L + 391;
    // A full name of wide letters runs past the note's usual place: the note then stands after the
    // caret, and where the header's frame leaves too little room for that the name steps left, so
    // that name, caret and note stand side by side inside the frame.
    const bool full = name.size() >= maxLength;
    const int noteFont = FontControl::GetFontStyle(currentLanguage, "TooltipText");
    const std::string note = full ? GetText("Gamepad_Max_Length") : std::string();
    int noteX = L + 551;
    if (full) {
        const int noteW = static_cast<int>(std::ceil(GetTextSizeForStyle(noteFont, kNoWrap, note).x));
        const int caretX = centre + static_cast<int>(std::ceil(half));
        // With L = 245, half = 220 and a note 150 wide, the caret would stand at 856 and the note
        // at 866, but the frame allows at most 814. The name then moves left by 866 - 814 = 52,
        // which puts the caret at 804, ten short of the note.
        noteX = std::min(std::max(noteX, caretX + 10), L + 55 + 672 - 8 - noteW);
        if (caretX + 10 > noteX)
            centre -= caretX + 10 - noteX;
    }
    DrawTextCentered(FONT_TITLE, centre, H + 20, shown, COLOR_WHITE);
    // Drawn only in the second half of the timer's progress, which makes the caret blink. Its
    // position comes from centre, so it follows a name that was moved left.
    if (caretTimer.GetProgress() > 0.5f)
        DrawLine(centre + half, static_cast<float>(H + 15), centre + half, static_cast<float>(H + 50), 2.0f, COLOR_GOLD);
    if (full)
        DrawText(noteFont, noteX, H + 25, note, kRefused);
    if (mech && !IsColourUnlocked(colour))
        DrawTooltipByKey(L + 737, H, "GenericColors");
    DrawRectOutline(L - 5, K - 5, 792, 402, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    const int keyFont = FontControl::GetFontStyle(currentLanguage, "Keyboard");
    // The words on the special keys and the accent hints stand smaller than the letters: by the
    // sizes the fonts draw at (the ids 3 and 4 below the letters' are no fonts, and the fallback
    // for those is a bold 12, which drew the words larger than the letters).
    const int specialFont = FontSizedBy(keyFont, -3);
    const int variantFont = FontSizedBy(keyFont, -4);
    // Rebuilt each frame and indexed by key number; the glyphs below and AdvanceHold read it.
    keyRects.assign(keys.size(), Rect2D());
    int delLabelBottom = 0;
    int x = L, y = K;
    for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
        // Neighbouring keys overlap by 2 so that they share a border. A key over two columns is
        // therefore 80 + 78 = 158 wide and one over four is 80 + 3 * 78 = 314, which makes every
        // row 782 wide.
        int w = (k == KEY_SHIFT || k == KEY_ALT) ? 158 : (k == KEY_SPACE || k == KEY_ACCEPT) ? 314 : 80;
        Rect2D r(x, y, w, 80);
        // Starts one row higher and spans two, filling the column that the nine keys of the row
        // above leave free.
        if (k == KEY_DEL)
            r = Rect2D(x, y - 78, w, 158);
        keyRects[static_cast<size_t>(k)] = r;
        const bool selected = k == selectedKey;
        DrawRectOutline(r.x, r.y, r.w, r.h, 2, selected ? COLOR_GOLD : COLOR_BLUE_LIGHT,
                        selected ? GL_Color(35, 42, 59, 1.0f) : GL_Color(24, 28, 41, 1.0f).ScaleRGB(0.8f));
        if (flashTimer.running && k == flashedKey) {
            // Rises from 0 to full strength at 0.125 and falls back to 0 at 0.25. Past that the
            // value is negative, and the max below holds it at 0.
            float a = 1.0f - std::fabs(flashTimer.time - 0.125f) / 0.125f;
            DrawRect(static_cast<float>(r.x + 3), static_cast<float>(r.y + 3), static_cast<float>(r.w - 6),
                     static_cast<float>(r.h - 6), (lastInputValid ? COLOR_GOLD : kRefused).WithAlpha(std::max(0.0f, a)));
        }
        // The single shift gets a weaker fill than the locked one, which also has an inner frame
        // and, further down, a lock.
        if (k == KEY_SHIFT && shift > 0) {
            DrawRect(static_cast<float>(r.x + 3), static_cast<float>(r.y + 3), static_cast<float>(r.w - 6),
                     static_cast<float>(r.h - 6), COLOR_GOLD.WithAlpha(shift == 2 ? 0.75f : 0.5f));
            if (shift == 2)
                DrawRectOutline(r.x + 3, r.y + 3, r.w - 6, r.h - 6, 2, COLOR_GOLD);
        }
        if (k == KEY_ALT && alt) {
            DrawRect(static_cast<float>(r.x + 3), static_cast<float>(r.y + 3), static_cast<float>(r.w - 6),
                     static_cast<float>(r.h - 6), COLOR_GOLD.WithAlpha(0.75f));
            DrawRectOutline(r.x + 3, r.y + 3, r.w - 6, r.h - 6, 1, COLOR_GOLD);
        }
        const OnScreenKey& key = keys[static_cast<size_t>(k)];
        std::string label = Utf32ToUtf8(alt ? key.alternate : key.label);
        if (key.textId)
            label = GetText(label);
        if (key.glyphRoom)
            label = KeyWordWithGlyphRoom(label);
        // Special keys keep their words as written, whatever the shift state.
        if (shift > 0 && !IsSpecial(k))
            label = ToUpperText(label);
        DrawTextCentered(IsSpecial(k) ? specialFont : keyFont, r.x + r.w / 2 - 3, r.y + r.h / 2 - 10, label, COLOR_WHITE);
        // Remembered for the trigger glyph, which is drawn after the loop and must stand below the
        // word however tall its font is.
        if (k == KEY_DEL)
            delLabelBottom = r.y + r.h / 2 - 10 + static_cast<int>(std::ceil(GetTextSizeForStyle(specialFont, kNoWrap, label).y));
        // Shows the first accented letter as a hint under the same conditions in which AdvanceHold
        // would open the row.
        if (!alt && !key.variants.empty() && CanShowVariants()) {
            std::string v = Utf32ToUtf8(key.variants[0]);
            DrawTextCentered(variantFont, r.x + r.w / 2 + 25, r.y + r.h / 2 - 30, shift > 0 ? ToUpperText(v) : v, COLOR_BLUE_LIGHT);
        }
        x += w - 2;
        // The last key of each row but the final one; these numbers must agree with kRowEnds.
        if (k == 9 || k == 19 || k == 28 || k == 37) {
            x = L;
            y += 78;
        }
    }
    Rect2D sel = keyRects[static_cast<size_t>(selectedKey)];
    // Drawn a second time because keys that come later in the loop overlap the selected key's
    // border by 2 and would cover its gold.
    DrawRectOutline(sel.x, sel.y, sel.w, sel.h, 2, COLOR_GOLD);
    auto glyph = [](int button, int gx, int gy) {
        if (ImageData* g = GetGamepadGlyph(button))
            g->Render(gx, gy, false, COLOR_WHITE);
    };
    const int gy = GetSetting("gamepad_image", 0) == 2 ? 30 : 27;
    glyph(7, keyRects[KEY_ALT].x + 35, keyRects[KEY_ALT].y + gy);
    glyph(3, keyRects[KEY_SPACE].x + 100, keyRects[KEY_SPACE].y + 28);
    glyph(2, keyRects[KEY_ACCEPT].x + (currentLanguage == 17 ? 70 : 100), keyRects[KEY_ACCEPT].y + 28);
    glyph(17, keyRects[KEY_SHIFT].x + 35, keyRects[KEY_SHIFT].y + gy);
    // The tall delete key has no glyph room in its label: its trigger glyph stands under the word.
    if (ImageData* g = GetGamepadGlyph(16)) {
        const Rect2D& del = keyRects[KEY_DEL];
        // Stands 60 below the key's top, or 6 below the word if that reaches lower.
        g->Render(del.x + del.w / 2 - 3 - g->GetWidth() / 2, std::max(del.y + 60, delLabelBottom + 6), false, COLOR_WHITE);
    }
    if (shift == 2)
        DrawImageAt("main_menus/lock.png", keyRects[KEY_SHIFT].x + 130, keyRects[KEY_SHIFT].y + 27, COLOR_WHITE);
    GamepadHintList hints;
    hints.Add(0, GetText("Gamepad_Select"));
    hints.Add(1, GetText("Gamepad_Cancel"));
    DrawGamepadHintsBelow(FONT_LARGE, hints, L - 5, K - 5, 792, 402);
    if (IsShowingVariants()) {
        // Dims the finished keyboard, so the row has to be drawn after everything else to stand
        // out on top of it.
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.5f));
        const int n = static_cast<int>(variantRow.size());
        variantRects.assign(static_cast<size_t>(n), Rect2D());
        // Starts 40 to the left per letter, which centres the row on the held key: four letters
        // begin 160 left of its middle.
        int vx = static_cast<int>(anchorX) - 40 * n;
        const int vy = static_cast<int>(anchorY) - 140;
        for (int i = 0; i < n; ++i) {
            Rect2D r(vx, vy, 80, 80);
            variantRects[static_cast<size_t>(i)] = r;
            DrawRectOutline(r.x, r.y, 80, 80, 2, i == selectedVariant ? COLOR_GOLD : COLOR_BLUE_LIGHT,
                            i == selectedVariant ? GL_Color(35, 42, 59, 1.0f) : GL_Color(24, 28, 41, 1.0f).ScaleRGB(0.8f));
            std::string v = Utf32ToUtf8(variantRow[static_cast<size_t>(i)]);
            DrawTextCentered(keyFont, r.x + 37, r.y + 30, shift > 0 ? ToUpperText(v) : v, COLOR_WHITE);
            vx += 78;
        }
        if (selectedVariant < n) {
            Rect2D r = variantRects[static_cast<size_t>(selectedVariant)];
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_GOLD);
        }
    }
    // Comes last so that it uses this frame's keyRects. A row that opens here is first drawn in
    // the next frame.
    AdvanceHold(g_fFrameDelta * 0.0625f);
}
