#pragma once
// The game-controller layer above the event dispatch: button and stick state, direction presses
// with repeat (the codes every window moves its selection with), rumble, and the button glyphs and
// hint rows drawn in the style of the chosen controller family.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/JoyRumble.h"

struct ImageData;

// Button code to state (1 pressed, 2 released), written by the event dispatch.
extern std::map<int, int> g_ControllerButtonStates;
// The last pressed button, -1 for none.
extern int g_LastControllerButton;
// Trigger states, left then right: 1 pressed, 2 released.
extern int g_TriggerStates[2];
// The left stick as last received (0, 0 inside the dead zone) and as fractions of full travel.
extern int GamepadStickRaw[2];
extern float GamepadStick[2];
// Cleared while a weapon preview board is stepped, so previews do not rumble.
extern bool RumbleEnabled;


// One entry of a hint row: a glyph (and optionally a second one after a slash) and its text.
struct GamepadHint {
    int button = -1;
    int altButton = -1;
    std::string text;
    bool active = true;
    int widthLimit = 0;
    GamepadHint() = default;
    GamepadHint(int b, const std::string& t, bool a = true, int limit = 0, int alt = -1)
        : button(b), altButton(alt), text(t), active(a), widthLimit(limit) {}
};
// A hint row, built hint by hint.
struct GamepadHintList : std::vector<GamepadHint> {
    using std::vector<GamepadHint>::vector;
    // Appends an enabled hint of that button and text with the automatic width and no second
    // glyph; a full list first grows by half (GrowGamepadHints).
    void Add(int button, const std::string& text);
    // The last hint of a non-empty list (a window gives it a second glyph).
    GamepadHint& Back() { return back(); }
};
// Grows the list's capacity by half (by one for an empty list).
void GrowGamepadHints(GamepadHintList& hints);

void InitGamepadState();
// Back to the start-up state, also forgetting the rumble device (tests).
void ResetGamepadState();

// Every frame with the left stick's axes: the stick state and the direction presses.
void UpdateGamepadStick(int axisX, int axisY);
// The pending direction press, cleared by the call; 0 for none.
int TakeStickDirection();
// The direction press waiting for the frame loop, -1 for none (tests).
int PeekStickDirection();

bool IsDpadButton(int button);
bool IsLeftShoulderHeld();
bool IsRightStickHeld();
int GetGamepadButtonState(int button);

void GamepadRumble(float strength, float lengthMs);
void GamepadRumbleByName(const std::string& name);
// The device behind the rumble: answers whether the rumble played. Tests replace it; an empty
// function puts the controller's haptic device back.
void SetRumbleDevice(std::function<bool(float, unsigned)> device);

// "gamepad/<style>/<file>" for a button, or the folder alone for a button without a glyph.
std::string GetGamepadGlyphName(int button);
ImageData* GetGamepadGlyph(int button);
std::string GetGamepadButtonLetter(int button);
// The translated name of a controller button.
std::string GetGamepadButtonName(int button);

Point DrawGamepadHint(int button, int font, bool active, int widthLimit, int x, int y, const std::string& text);
void DrawGamepadHints(bool centred, int font, GamepadHintList hints, int x, int y);
void DrawGamepadHintsBelow(int font, const GamepadHintList& hints, int x, int y, int w, int h);
int GetGamepadHintWidth(const GamepadHint& hint, int font);
int GetGamepadHintsWidth(const GamepadHintList& hints, int font);
int FitGamepadHintFont(const GamepadHint& hint, int width, int font);
// Where DrawGamepadHints puts each hint of the row after splitting the first double glyph: the x
// of each entry, its button and its text (tests and layout).
struct PlacedHint {
    int x = 0;
    GamepadHint hint;
};
std::vector<PlacedHint> LayoutGamepadHints(bool centred, int font, GamepadHintList hints, int x);
