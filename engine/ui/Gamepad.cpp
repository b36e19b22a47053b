/*
 * Turns stick and held d-pad states into single menu steps, plays rumble, and measures and draws
 * rows of button hints. UpdateGamepadStick has to run once per frame, because a call advances a
 * repeat timer by one frame; it leaves at most one pending direction code, which
 * TakeStickDirection hands out and clears. Rumble goes to a substitute device if one is set, else
 * to SDL. LayoutGamepadHints places a row of hints, and DrawGamepadHint draws them one by one.
 */
#include "engine/ui/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"

std::map<int, int> g_ControllerButtonStates;
int g_LastControllerButton = -1;
int g_TriggerStates[2] = {2, 2};
int GamepadStickRaw[2] = {0, 0};
float GamepadStick[2] = {0.0f, 0.0f};
bool RumbleEnabled = true;

namespace {

struct PadState {
    int pending = -1;
    AnimTracker stickRepeat{0.2f, true, true};
    int lastStickCode = -1;
    AnimTracker dpadRepeat{0.2f, true, true};
    SDL_Haptic* haptic = nullptr;
    std::function<bool(float, unsigned)> device;
};

PadState& P()
{
    static PadState s;
    return s;
}

bool HapticRumble(float strength, unsigned lengthMs)
{
    PadState& p = P();
    if (!p.haptic) {
        // The device is sought again on the next rumble while none is open.
        p.haptic = SDL_HapticOpen(0);
        if (!p.haptic)
            return false;
    }
    if (SDL_HapticRumbleInit(p.haptic) != 0)
        return false;
    return SDL_HapticRumblePlay(p.haptic, strength, lengthMs) == 0;
}

int ResolveFont(int font) { return font == -1 ? FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle") : font; }

int LimitOf(int limit) { return limit <= 0 ? kNoWrap : limit; }

// Advances a repeat timer by one frame; true when it completed a cycle.
bool AdvanceRepeat(AnimTracker& t)
{
    t.finished = false;
    t.Update();
    return t.TakeFinished();
}

}  // namespace

// Puts back the input state but leaves the opened haptic device and the substitute one in place;
// ResetGamepadState drops the substitute as well.
void InitGamepadState()
{
    g_ControllerButtonStates.clear();
    g_LastControllerButton = -1;
    g_TriggerStates[0] = g_TriggerStates[1] = 2;
    GamepadStickRaw[0] = GamepadStickRaw[1] = 0;
    GamepadStick[0] = GamepadStick[1] = 0.0f;
    RumbleEnabled = true;
    PadState& p = P();
    p.pending = -1;
    p.stickRepeat = AnimTracker(0.2f, true, true);
    p.lastStickCode = -1;
    p.dpadRepeat = AnimTracker(0.2f, true, true);
}

void ResetGamepadState()
{
    InitGamepadState();
    P().device = nullptr;
}

void UpdateGamepadStick(int x, int y)
{
    PadState& p = P();
    // The dead zone counts only when both axes are inside it: (12000, 3000) passes whole, (9000,
    // 9000) becomes zero.
    if (std::abs(x) < 10000 && std::abs(y) < 10000)
        x = y = 0;
    GamepadStickRaw[0] = x;
    GamepadStickRaw[1] = y;
    GamepadStick[0] = std::min(1.0f, x / 32767.0f);
    GamepadStick[1] = std::min(1.0f, y / 32767.0f);
    if (x == 0 && y == 0) {
        // The d-pad repeats only while the stick rests, and only for the button in
        // g_LastControllerButton; once that is no held d-pad button the timer stops.
        auto held = g_ControllerButtonStates.find(g_LastControllerButton);
        if (IsDpadButton(g_LastControllerButton) && held != g_ControllerButtonStates.end() && held->second == 1) {
            // A held d-pad button repeats every 0.2 s after its own press.
            if (!p.dpadRepeat.running)
                p.dpadRepeat.Start(p.dpadRepeat.time);
            if (AdvanceRepeat(p.dpadRepeat)) {
                p.dpadRepeat.Start(0.0f);
                p.pending = g_LastControllerButton;
            }
        } else {
            p.dpadRepeat.Stop();
        }
        p.stickRepeat.Stop();
        p.lastStickCode = -1;
        return;
    }
    float fx = GamepadStick[0], fy = GamepadStick[1];
    float len = std::sqrt(fx * fx + fy * fy);
    float ux = fx / len, uy = fy / len;
    int code;
    // On the unit vector, 0.85 leaves about 32 degrees either side of an axis: (30000, 10000)
    // gives 0.95 and code 22, while (20000, 20000) gives 0.71 on both and returns. The timer and
    // last code stay as they are then, so swinging back to the same direction is no new press.
    if (std::fabs(ux) > 0.85f)
        code = ux > 0.0f ? 22 : 21;
    else if (std::fabs(uy) > 0.85f)
        code = uy > 0.0f ? 20 : 19;
    else
        return;  // a diagonal between the axes gives nothing
    bool cycled = p.stickRepeat.running && AdvanceRepeat(p.stickRepeat);
    // A new push or a changed direction is reported at once, a held one only when its cycle
    // completes. There is one pending slot, so a code nobody took is overwritten.
    if (cycled || !p.stickRepeat.running || code != p.lastStickCode) {
        p.stickRepeat.Start(0.0f);
        p.lastStickCode = code;
        p.pending = code;
    }
}

// Gives 0 for none, where PeekStickDirection gives -1. The 0 is unambiguous, as the stored codes
// are 11 to 14 or 19 to 22. Taking a code clears it, so one step is acted on once.
int TakeStickDirection()
{
    int code = P().pending;
    P().pending = -1;
    return code == -1 ? 0 : code;
}

int PeekStickDirection() { return P().pending; }

bool IsDpadButton(int button) { return button >= 11 && button <= 14; }

// A button without an entry counts as released (2); using find keeps the query from adding one.
int GetGamepadButtonState(int button)
{
    auto it = g_ControllerButtonStates.find(button);
    return it == g_ControllerButtonStates.end() ? 2 : it->second;
}

bool IsLeftShoulderHeld() { return IsGamepad() && GetGamepadButtonState(9) == 1; }

bool IsRightStickHeld() { return IsGamepad() && GetGamepadButtonState(8) == 1; }

void SetRumbleDevice(std::function<bool(float, unsigned)> device) { P().device = std::move(device); }

void GamepadRumble(float strength, float lengthMs)
{
    if (!IsGamepad() || !RumbleEnabled || GetSetting("rumble", 1) == 0)
        return;
    unsigned ms = lengthMs > 0.0f ? static_cast<unsigned>(lengthMs) : 0u;
    if (P().device)
        P().device(strength, ms);
    else
        HapticRumble(strength, ms);
}

void GamepadRumbleByName(const std::string& name)
{
    // Tested here although GamepadRumble tests again, so that Lua is not called outside gamepad
    // mode or with RumbleEnabled off. A length of 0 from the script means no rumble.
    if (!IsGamepad() || !RumbleEnabled)
        return;
    JoyRumble rumble = CallLuaFunction<JoyRumble>("GetRumble", name);
    if (rumble.length != 0)
        GamepadRumble(rumble.mag, static_cast<float>(rumble.length));
}

std::string GetGamepadGlyphName(int button)
{
    const char* file = "";
    switch (button) {
    case 0: file = "button_a.png"; break;
    case 1: file = "button_b.png"; break;
    case 2: file = "button_x.png"; break;
    case 3: file = "button_y.png"; break;
    case 4: file = "button_select.png"; break;
    case 6: file = "button_start.png"; break;
    case 7: file = "button_lj.png"; break;
    case 8: file = "button_rj.png"; break;
    case 9: file = "button_lb.png"; break;
    case 10: file = "button_rb.png"; break;
    case 16: file = "button_rt.png"; break;
    case 17: file = "button_lt.png"; break;
    case 18: file = "button_dpad.png"; break;
    default: break;
    }
    return "gamepad/" + GetGamepadImageSet(false) + "/" + file;
}

ImageData* GetGamepadGlyph(int button) { return ResourceControl::GetImage(GetGamepadGlyphName(button)); }

std::string GetGamepadButtonLetter(int button)
{
    int style = GetSetting("gamepad_image", 0);
    switch (button) {
    case 0: return style == 1 ? "X" : "A";
    case 3: return style == 1 ? "\xCE\x94" : "Y";
    case 9: return style == 1 ? "L1" : (style == 2 ? "L" : "LB");
    case 16: return style == 1 ? "R2" : (style == 2 ? "ZR" : "RT");
    default: return "";
    }
}

std::string GetGamepadButtonName(int button) { return GetText("Button_Gamepad_Name", GetGamepadButtonLetter(button)); }

Point DrawGamepadHint(int button, int font, bool active, int widthLimit, int x, int y, const std::string& text)
{
    font = ResolveFont(font);
    int limit = LimitOf(widthLimit);
    TextSize wrapped = GetTextSizeForStyle(font, limit, text);
    TextSize line = GetTextSizeForStyle(font, kNoWrap, text);
    // Wrapped text moves up by half its extra height, to stay centred where a single line would
    // be: a height of 60 against 20 moves it up 20, and the 3 added below for lines under 26
    // leaves 17.
    int textY = y - static_cast<int>((wrapped.y - line.y) / 2.0f);
    GL_Color colour = active ? GL_Color(255, 255, 255, 1.0f) : GL_Color(125, 125, 125, 1.0f);
    int glyphWidth = 0;
    if (button != -1) {
        ImageData* glyph = GetGamepadGlyph(button);
        int gy = y + (glyph->GetHeight() < 20 ? (20 - glyph->GetHeight()) / 2 : 0);
        glyph->Render(x, gy, false, GL_Color(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a));
        glyphWidth = glyph->GetWidth();
    }
    if (text == "/")
        x -= 3;
    if (line.y < 26.0f)
        textY += 3;
    TextSize drawn = DrawTextWrapped(font, static_cast<float>(x + glyphWidth + 10), static_cast<float>(textY),
                                     limit, text, colour);
    return Point(static_cast<int>(drawn.x), static_cast<int>(drawn.y));
}

void GrowGamepadHints(GamepadHintList& hints)
{
    // Grows by half, but by at least one: from empty it asks for 1, 2, 3, 4, 6, then 9.
    hints.reserve(hints.capacity() + std::max<size_t>(1, hints.capacity() / 2));
}

void GamepadHintList::Add(int button, const std::string& text)
{
    if (size() == capacity())
        GrowGamepadHints(*this);
    emplace_back(button, text, true, 0, -1);
}

std::vector<PlacedHint> LayoutGamepadHints(bool centred, int font, GamepadHintList hints, int x)
{
    font = ResolveFont(font);
    // A hint with a second button becomes two entries: the first button with "/", then the second
    // button with the text. Only the first such hint is split, and the loop ends right after the
    // insert has shifted the list.
    for (size_t i = 0; i < hints.size(); ++i) {
        if (hints[i].altButton == -1)
            continue;
        GamepadHint slash(hints[i].button, "/", true, 0);
        hints[i].button = hints[i].altButton;
        hints[i].altButton = -1;
        hints.insert(hints.begin() + static_cast<long>(i), slash);
        break;
    }
    std::vector<int> widths;
    int total = 0;
    for (const GamepadHint& h : hints) {
        // The 25 covers the 10 between glyph and text and leaves 15 before the next hint; a glyph
        // of 30 and a text of 60 take 115.
        int w = GetGamepadGlyph(h.button)->GetWidth() +
                static_cast<int>(GetTextSizeForStyle(font, LimitOf(h.widthLimit), h.text).x) + 25;
        widths.push_back(w);
        total += w;
    }
    // With widths 115 and 85 and x at 640, the row starts at 540 and the second hint at 655.
    if (centred)
        x -= total / 2;
    std::vector<PlacedHint> placed;
    for (size_t i = 0; i < hints.size(); ++i) {
        placed.push_back({x, hints[i]});
        x += widths[i];
        if (hints[i].text == "/")
            x -= 6;
    }
    return placed;
}

void DrawGamepadHints(bool centred, int font, GamepadHintList hints, int x, int y)
{
    font = ResolveFont(font);
    for (const PlacedHint& p : LayoutGamepadHints(centred, font, std::move(hints), x))
        DrawGamepadHint(p.hint.button, font, p.hint.active, p.hint.widthLimit, p.x, y, p.hint.text);
}

void DrawGamepadHintsBelow(int font, const GamepadHintList& hints, int x, int y, int w, int h)
{
    DrawGamepadHints(true, font, hints, x + w / 2, y + h + 25);
}

int GetGamepadHintWidth(const GamepadHint& hint, int font)
{
    font = ResolveFont(font);
    int w = GetGamepadGlyph(hint.button)->GetWidth() +
            static_cast<int>(GetTextSizeForStyle(font, LimitOf(hint.widthLimit), hint.text).x) + 25;
    // A second button is charged a flat 50 for its glyph and slash, so this is an estimate and not
    // the width LayoutGamepadHints measures.
    return hint.altButton != -1 ? w + 50 : w;
}

int GetGamepadHintsWidth(const GamepadHintList& hints, int font)
{
    int sum = 0;
    for (const GamepadHint& h : hints)
        sum += GetGamepadHintWidth(h, font);
    return sum;
}

int FitGamepadHintFont(const GamepadHint& hint, int width, int font)
{
    font = ResolveFont(font);
    // Has to reserve the same amounts as GetGamepadHintWidth: a width of 200 with a 30 wide glyph
    // and a second button leaves 95 for the text.
    int reserved = GetGamepadGlyph(hint.button)->GetWidth() + 25 + (hint.altButton != -1 ? 50 : 0);
    return FitFontSize(font, hint.text, width - reserved);
}
