#pragma once
// Scripted controller and touch input for the whole-program tests. A test names a step file in the
// environment setting VORNHOLT_TEST_INPUT; the program then attaches a virtual game controller and
// follows the file as it grows (a test appends a step after it has seen a log line), turning each
// step into the same SDL joystick state or touch events a real device gives. Everything after
// SDL's event queue takes them for a real pad or finger. Without the setting nothing is attached
// and nothing is read.
#include <SDL.h>

#include <string>
#include <vector>

namespace TestInput {

// One step of the file, as written: `press a`, `tap dpup`, `axis leftx -32768`, `finger down 640
// 360`, `touch 100 200`, `hold 100 200 1.5`, `wait 0.5`.
struct Step {
    enum Kind { None, Press, Release, Tap, Axis, FingerDown, FingerMove, FingerUp, Touch, Hold, Wait };
    Kind kind = None;
    int code = 0;          // the controller button or axis (SDL's game-controller numbering)
    int value = 0;         // the axis value
    int x = 0, y = 0;      // window pixels
    double seconds = 0.0;  // hold and wait
    std::string text;      // the line as it is logged
};

// Reads a line into `step`. Blank and comment lines give kind None and true; a line that is no
// step gives false and the reason in `error`.
bool ParseStep(const std::string& line, Step& step, std::string& error);

// Follows a file like `tail -f`: each call returns the complete lines added since the last one
// (a line still being written waits for its end). A file that does not exist yet is no error.
class StepFile {
public:
    explicit StepFile(std::string file) : path(std::move(file)) {}
    std::vector<std::string> ReadNewLines();

private:
    std::string path;
    long offset = 0;
};

// One primitive of a step: set a button or an axis, move a finger, or wait.
struct Action {
    enum Kind { Button, Axis, Finger, Delay };
    Kind kind = Delay;
    int code = 0;         // button or axis; for a finger the SDL event type
    int value = 0;        // button state or axis value
    int x = 0, y = 0;     // finger position in window pixels
    double seconds = 0.0; // delay
    std::string logText;  // logged when the action starts its step
};

// The primitives of a step in their order (a tap is a press, a pause and a release).
std::vector<Action> ExpandStep(const Step& step);

// The raw joystick value that makes the game controller report `value` on `axis`: SDL maps a
// trigger's whole joystick range onto 0..32767, so a released trigger is the joystick's lowest value.
int JoystickAxisValue(int axis, int value);

// Starts the test input when the environment names a step file: attaches and opens the virtual
// pad. Called once after SDL_Init.
void Start();
// Runs the steps that are due; called once a frame before the events are polled, so that what
// it set arrives in this frame's events.
void Update(SDL_Window* window);
// Detaches the pad; called before SDL_Quit.
void Stop();

} // namespace TestInput
