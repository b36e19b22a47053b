/*
 * Turns the lines of a growing step file into button and axis changes on a virtual SDL pad and
 * into touch events. Update drives it: new lines go through ParseStep, parsed steps through
 * ExpandStep, and the resulting actions wait in a queue until Perform hands them to SDL, at most
 * one input change a call. The queue, the pad and the time before which nothing may run live in
 * one runner, which Start makes and Stop deletes; without it Update does nothing. A line that is
 * no step is logged and skipped, and the lines after it still run.
 */
#include "engine/core/TestInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>

#include "platform/os/Log.h"

namespace TestInput {

namespace {
// The buttons the pad has, in SDL's game-controller order: SDL then builds the controller mapping
// of the virtual device itself. The ones past the d-pad have no use in the game.
const int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
const int kAxes = SDL_CONTROLLER_AXIS_MAX;
// How long a tap's button stays down: short, as a quick thumb's. The game repeats a d-pad button
// held for 0.2 s of its own time, and on a slow machine a frame of it can take a tenth of a second,
// so a longer tap would sometimes step twice.
const double kTapSeconds = 0.08;
// How long a touch's finger stays down.
const double kTouchSeconds = 0.15;
// The touch device of the steps: no real device hands out this number.
const SDL_TouchID kTouchId = 0x7e57;
const SDL_FingerID kFingerId = 1;

// Takes the whole number at the front and leaves what follows it: of "360.5" it reads 360, and
// ".5" stays for AtEnd to refuse. The bounds, -131072 to 131068, serve window pixels as well, so
// the axis step narrows them itself.
bool ReadInt(std::istringstream& in, int& value)
{
    long long v;
    if (!(in >> v) || v < -32768 * 4 || v > 32767 * 4)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The cap keeps the later conversion to milliseconds, at most 600000, within a Uint32; Perform
// casts without a check of its own.
bool ReadSeconds(std::istringstream& in, double& value)
{
    return (in >> value) && std::isfinite(value) && value >= 0.0 && value <= 600.0;
}

bool AtEnd(std::istringstream& in)
{
    std::string rest;
    return !(in >> rest);
}

// pad stays null and padIndex stays -1 when the matching call in Start fails, so Perform and Stop
// test them before use.
struct Runner {
    StepFile file;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
    std::deque<Action> actions;
    // In SDL ticks (milliseconds): no action leaves the queue before this time.
    Uint32 readyAt = 0;
    explicit Runner(std::string stepFile) : file(std::move(stepFile)) {}
};
// Null means the test input is off; set from Start until Stop.
Runner* g_runner = nullptr;

void Perform(Runner& runner, const Action& action, SDL_Window* window)
{
    switch (action.kind) {
    case Action::Button:
        // Without a pad the action is used up with no effect, so the touches queued behind it
        // still run.
        if (runner.pad)
            SDL_JoystickSetVirtualButton(runner.pad, action.code, static_cast<Uint8>(action.value));
        break;
    case Action::Axis:
        if (runner.pad)
            SDL_JoystickSetVirtualAxis(runner.pad, action.code, static_cast<Sint16>(JoystickAxisValue(action.code, action.value)));
        break;
    case Action::Finger: {
        int w = 0, h = 0;
        if (window)
            SDL_GetWindowSize(window, &w, &h);
        // The size divides the position below, so a missing or zero-sized window drops the event.
        if (w <= 0 || h <= 0) {
            Log("Test input: no window for the finger\n");
            break;
        }
        SDL_Event event;
        SDL_zero(event);
        event.type = static_cast<Uint32>(action.code);
        event.tfinger.touchId = kTouchId;
        event.tfinger.fingerId = kFingerId;
        // SDL gives touch positions as fractions of the window: pixel 640 in a window 1280 wide is
        // 0.5.
        event.tfinger.x = static_cast<float>(action.x) / static_cast<float>(w);
        event.tfinger.y = static_cast<float>(action.y) / static_cast<float>(h);
        event.tfinger.pressure = action.code == SDL_FINGERUP ? 0.0f : 1.0f;
        event.tfinger.windowID = SDL_GetWindowID(window);
        if (SDL_PushEvent(&event) < 0)
            Log("Test input: the finger event was not queued: %s\n", SDL_GetError());
        break;
    }
    case Action::Delay:
        // Counted from the moment the delay is taken from the queue, not from when its line was
        // read: 0.08 s at tick 1000 holds the queue until 1080.
        runner.readyAt = SDL_GetTicks() + static_cast<Uint32>(action.seconds * 1000.0);
        break;
    }
}
} // namespace

// The first word picks the branch, the branches read their own arguments, and the finger, touch
// and hold steps share the reading of the place further down. Whenever the result is false, kind
// is None.
bool ParseStep(const std::string& line, Step& step, std::string& error)
{
    step = Step();
    // With no '#' find gives npos, and substr then keeps the whole line.
    std::string body = line.substr(0, line.find('#'));
    std::istringstream in(body);
    std::string word;
    if (!(in >> word))
        return true;
    // The logged text: the words of the line, one space apart.
    std::istringstream words(body);
    for (std::string w; words >> w;)
        step.text += (step.text.empty() ? "" : " ") + w;

    if (word == "press" || word == "release" || word == "tap") {
        std::string name;
        if (!(in >> name)) {
            error = "no button named";
            return false;
        }
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        // SDL also knows names of buttons past the d-pad; the virtual pad is made with kButtons
        // buttons, so a later one is refused.
        if (button == SDL_CONTROLLER_BUTTON_INVALID || button >= kButtons) {
            error = "no button " + name;
            return false;
        }
        step.kind = word == "press" ? Step::Press : word == "release" ? Step::Release : Step::Tap;
        step.code = button;
    } else if (word == "axis") {
        std::string name;
        if (!(in >> name)) {
            error = "no axis named";
            return false;
        }
        SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            error = "no axis " + name;
            return false;
        }
        // ReadInt lets larger numbers through, and Perform casts the value to Sint16, where they
        // would wrap.
        if (!ReadInt(in, step.value) || step.value < -32768 || step.value > 32767) {
            error = "the axis value is no number from -32768 to 32767";
            return false;
        }
        step.kind = Step::Axis;
        step.code = axis;
    } else if (word == "finger") {
        std::string what;
        in >> what;
        if (what == "down")
            step.kind = Step::FingerDown;
        else if (what == "move")
            step.kind = Step::FingerMove;
        else if (what == "up")
            step.kind = Step::FingerUp;
        else {
            error = "a finger goes down, moves or goes up";
            return false;
        }
    } else if (word == "touch") {
        step.kind = Step::Touch;
    } else if (word == "hold") {
        step.kind = Step::Hold;
    } else if (word == "wait") {
        if (!ReadSeconds(in, step.seconds)) {
            error = "the wait is no number of seconds from 0 to 600";
            return false;
        }
        step.kind = Step::Wait;
    } else {
        error = "no step " + word;
        return false;
    }

    // These branches set kind before their numbers were read, so each failure from here on has to
    // put it back to None.
    if (step.kind == Step::FingerDown || step.kind == Step::FingerMove || step.kind == Step::FingerUp ||
        step.kind == Step::Touch || step.kind == Step::Hold) {
        if (!ReadInt(in, step.x) || !ReadInt(in, step.y)) {
            error = "the place is no two whole numbers of window pixels";
            step.kind = Step::None;
            return false;
        }
        if (step.kind == Step::Hold && !ReadSeconds(in, step.seconds)) {
            error = "the hold is no number of seconds from 0 to 600";
            step.kind = Step::None;
            return false;
        }
    }
    // Catches "tap a b" as well as the rest of a fraction, such as the ".5" in "touch 100 200.5".
    if (!AtEnd(in)) {
        error = "more words than the step takes";
        step.kind = Step::None;
        return false;
    }
    return true;
}

// Copies the step's numbers into separate actions, so that Update can spread them over several
// frames: "hold 100 200 1.5" becomes finger down at 100,200, a delay of 1.5 s and finger up at the
// same place.
std::vector<Action> ExpandStep(const Step& step)
{
    auto button = [](int code, int state) {
        Action a;
        a.kind = Action::Button;
        a.code = code;
        a.value = state;
        return a;
    };
    auto finger = [&step](int type) {
        Action a;
        a.kind = Action::Finger;
        a.code = type;
        a.x = step.x;
        a.y = step.y;
        return a;
    };
    auto delay = [](double seconds) {
        Action a;
        a.kind = Action::Delay;
        a.seconds = seconds;
        return a;
    };
    std::vector<Action> out;
    switch (step.kind) {
    // Returns before the front() below, which needs at least one action.
    case Step::None: return out;
    case Step::Press: out.push_back(button(step.code, 1)); break;
    case Step::Release: out.push_back(button(step.code, 0)); break;
    case Step::Tap: out = {button(step.code, 1), delay(kTapSeconds), button(step.code, 0)}; break;
    case Step::Axis: {
        Action a;
        a.kind = Action::Axis;
        a.code = step.code;
        a.value = step.value;
        out.push_back(a);
        break;
    }
    case Step::FingerDown: out.push_back(finger(SDL_FINGERDOWN)); break;
    case Step::FingerMove: out.push_back(finger(SDL_FINGERMOTION)); break;
    case Step::FingerUp: out.push_back(finger(SDL_FINGERUP)); break;
    case Step::Touch: out = {finger(SDL_FINGERDOWN), delay(kTouchSeconds), finger(SDL_FINGERUP)}; break;
    case Step::Hold: out = {finger(SDL_FINGERDOWN), delay(step.seconds), finger(SDL_FINGERUP)}; break;
    case Step::Wait: out.push_back(delay(step.seconds)); break;
    }
    // Only the first action carries the text, so a tap of three actions is logged once, as it
    // begins.
    out.front().logText = step.text;
    return out;
}

// Sticks pass unchanged; a trigger is stretched from 0..32767 to the joystick's range.
int JoystickAxisValue(int axis, int value)
{
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return value;
    // 0 gives -32768, 16384 gives 0 and 32767 gives 32766. A negative value counts as 0, and
    // anything above 32767 is held at the top.
    long raw = static_cast<long>(value < 0 ? 0 : value) * 2 - 32768;
    return static_cast<int>(raw > 32767 ? 32767 : raw);
}

// Opens the file anew on each call and reads from offset, which moves only past a finished line.
// With "tap a\nwai" in the file the first call returns "tap a" and leaves offset at 6; the next
// one reads "wai" again, with whatever has been added. Binary mode keeps the count of bytes equal
// to the file position.
std::vector<std::string> StepFile::ReadNewLines()
{
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return lines;
    if (std::fseek(f, offset, SEEK_SET) == 0) {
        std::string pending;
        long taken = offset;
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            ++taken;
            if (c == '\n') {
                if (!pending.empty() && pending.back() == '\r')
                    pending.pop_back();
                lines.push_back(pending);
                pending.clear();
                // Moved only here, at a line end: the bytes of an unfinished line are counted in
                // taken but not kept.
                offset = taken;
            } else {
                pending += static_cast<char>(c);
            }
        }
    }
    std::fclose(f);
    return lines;
}

void Start()
{
    const char* path = std::getenv("VORNHOLT_TEST_INPUT");
    // An empty setting counts as none, and a second call leaves the running runner alone.
    if (!path || !*path || g_runner)
        return;
    // Made before the pad, so that touch and wait steps still run when one of the returns below is
    // taken; readyAt is then 0 and there is no starting pause.
    g_runner = new Runner(path);
    Log("Test input: following %s\n", path);
    // The test display has no window manager to hand the focus about: the pad is heard whichever
    // window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.name = "Vornholt test pad";
    g_runner->padIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (g_runner->padIndex < 0) {
        Log("Test input: no virtual pad: %s\n", SDL_GetError());
        return;
    }
    g_runner->pad = SDL_JoystickOpen(g_runner->padIndex);
    if (!g_runner->pad) {
        Log("Test input: the virtual pad did not open: %s\n", SDL_GetError());
        return;
    }
    // A trigger at rest is the bottom of its joystick range.
    SDL_JoystickSetVirtualAxis(g_runner->pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(g_runner->pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // The game opens the controller when SDL announces it, in the first frames' events: a button
    // pressed before that would reach nobody.
    g_runner->readyAt = SDL_GetTicks() + 500;
}

// First queues all new lines, then performs what is due. A "tap a" therefore takes several calls:
// one presses, a later one starts the 80 ms delay, and one after that releases.
void Update(SDL_Window* window)
{
    if (!g_runner)
        return;
    Runner& runner = *g_runner;
    for (const std::string& line : runner.file.ReadNewLines()) {
        Step step;
        std::string error;
        if (!ParseStep(line, step, error)) {
            Log("Test input: skipped \"%s\": %s\n", line.c_str(), error.c_str());
            continue;
        }
        for (const Action& action : ExpandStep(step))
            runner.actions.push_back(action);
    }
    // One change of the input a frame: SDL reports the state a device is in when it is polled, so a
    // press and a release in the same frame would never be seen.
    while (!runner.actions.empty() && SDL_TICKS_PASSED(SDL_GetTicks(), runner.readyAt)) {
        // A copy, because pop_front destroys the queued action.
        Action action = runner.actions.front();
        runner.actions.pop_front();
        if (!action.logText.empty())
            Log("Test input: %s\n", action.logText.c_str());
        Perform(runner, action, window);
        // A delay changes no input, so the loop goes on; its new readyAt then stops it, unless the
        // delay is zero and the next action may run in this same call.
        if (action.kind != Action::Delay)
            break;
    }
}

// The pad is closed before its device is detached, and steps still queued are dropped with the
// runner.
void Stop()
{
    if (!g_runner)
        return;
    if (g_runner->pad)
        SDL_JoystickClose(g_runner->pad);
    if (g_runner->padIndex >= 0)
        SDL_JoystickDetachVirtual(g_runner->padIndex);
    delete g_runner;
    g_runner = nullptr;
}

} // namespace TestInput
