/*
 * Follows scripted test input from a line of text to the SDL events it causes. A line is parsed
 * into a Step, the step is expanded into Actions with delays between them, and axis positions are
 * converted to the raw joystick range; these parts are tested without starting SDL. StepFile is
 * tested on a file that grows between reads. The last test joins the parts: it names the step file
 * in the environment, calls Start, then Update once a frame, and reads the results from SDL's
 * queue.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TestInput.h"
#include "support/LogCapture.h"

using TestInput::Action;
using TestInput::Step;

namespace {

// A line and what parsing it must give. For a refused line the loop compares just ok and kind, so
// the other columns are fillers there. For an accepted one they all count: "press a" must leave
// value, x, y and seconds at zero.
struct ParseCase {
    const char* line;
    bool ok;
    Step::Kind kind;
    int code;
    int value;
    int x, y;
    double seconds;
};

TEST(TestInputTest, ParsesEachStepAndRefusesWhatIsNoStep)
{
    const ParseCase cases[] = {
        {"", true, Step::None, 0, 0, 0, 0, 0},
        {"   # only a comment", true, Step::None, 0, 0, 0, 0, 0},
        {"press a", true, Step::Press, SDL_CONTROLLER_BUTTON_A, 0, 0, 0, 0},
        {"release leftshoulder", true, Step::Release, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, 0, 0},
        {"tap dpright  # to the next squad", true, Step::Tap, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, 0, 0},
        {"axis lefty -32768", true, Step::Axis, SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, 0, 0},
        {"axis righttrigger 32767", true, Step::Axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0, 0, 0},
        {"finger down 640 360", true, Step::FingerDown, 0, 0, 640, 360, 0},
        {"finger move 10 20", true, Step::FingerMove, 0, 0, 10, 20, 0},
        {"finger up 10 20", true, Step::FingerUp, 0, 0, 10, 20, 0},
        {"touch 100 200", true, Step::Touch, 0, 0, 100, 200, 0},
        {"hold 100 200 1.5", true, Step::Hold, 0, 0, 100, 200, 1.5},
        {"wait 0.25", true, Step::Wait, 0, 0, 0, 0, 0.25},
        // Not steps: each is logged and skipped.
        {"jump", false, Step::None, 0, 0, 0, 0, 0},
        {"press", false, Step::None, 0, 0, 0, 0, 0},
        {"press nosuchbutton", false, Step::None, 0, 0, 0, 0, 0},
        // The touchpad click is a button SDL knows that the pad does not have.
        {"press touchpad", false, Step::None, 0, 0, 0, 0, 0},
        {"axis leftx", false, Step::None, 0, 0, 0, 0, 0},
        {"axis leftx 40000", false, Step::None, 0, 0, 0, 0, 0},
        {"axis sideways 5", false, Step::None, 0, 0, 0, 0, 0},
        {"finger sideways 1 2", false, Step::None, 0, 0, 0, 0, 0},
        {"touch 100", false, Step::None, 0, 0, 0, 0, 0},
        {"touch x y", false, Step::None, 0, 0, 0, 0, 0},
        {"hold 1 2", false, Step::None, 0, 0, 0, 0, 0},
        {"wait -1", false, Step::None, 0, 0, 0, 0, 0},
        {"wait nan", false, Step::None, 0, 0, 0, 0, 0},
        {"tap a b", false, Step::None, 0, 0, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        Step step;
        std::string error;
        bool ok = TestInput::ParseStep(c.line, step, error);
        EXPECT_EQ(ok, c.ok) << c.line << " : " << error;
        EXPECT_EQ(step.kind, c.kind) << c.line;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(step.code, c.code) << c.line;
        EXPECT_EQ(step.value, c.value) << c.line;
        EXPECT_EQ(step.x, c.x) << c.line;
        EXPECT_EQ(step.y, c.y) << c.line;
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds) << c.line;
    }
    Step step;
    std::string error;
    // The step keeps a tidied copy of its line: runs of spaces shrink to one and the comment goes.
    ASSERT_TRUE(TestInput::ParseStep("  tap   a   # first", step, error));
    EXPECT_EQ(step.text, "tap a");
}

// Both expand to down, delay, up. The delay has to lie above 0, so that the two ends stay apart,
// and below 0.2 seconds for a tap. A hold takes its delay from the line instead, here 2 seconds.
TEST(TestInputTest, ATapAndATouchHoldForAMomentBetweenDownAndUp)
{
    Step step;
    std::string error;
    ASSERT_TRUE(TestInput::ParseStep("tap b", step, error));
    std::vector<Action> tap = TestInput::ExpandStep(step);
    ASSERT_EQ(tap.size(), 3u);
    EXPECT_EQ(tap[0].kind, Action::Button);
    EXPECT_EQ(tap[0].value, 1);
    EXPECT_EQ(tap[0].logText, "tap b");
    EXPECT_EQ(tap[1].kind, Action::Delay);
    EXPECT_GT(tap[1].seconds, 0.0);
    EXPECT_LT(tap[1].seconds, 0.2) << "a tap as long as the d-pad's repeat delay steps twice";
    EXPECT_EQ(tap[2].kind, Action::Button);
    EXPECT_EQ(tap[2].value, 0);

    ASSERT_TRUE(TestInput::ParseStep("hold 5 6 2", step, error));
    std::vector<Action> hold = TestInput::ExpandStep(step);
    ASSERT_EQ(hold.size(), 3u);
    EXPECT_EQ(hold[0].code, static_cast<int>(SDL_FINGERDOWN));
    EXPECT_DOUBLE_EQ(hold[1].seconds, 2.0);
    EXPECT_EQ(hold[2].code, static_cast<int>(SDL_FINGERUP));
    EXPECT_EQ(hold[2].x, 5);
}

// Triggers run from 0 to 32767 as controller axes, while the raw axis spans -32768 to 32767.
// Doubling and shifting fits the numbers: 0 gives -32768, and 32767 gives 2 * 32767 - 32768 =
// 32766. The -5 must be treated as 0, as it would otherwise land at -32778, outside 16 bits.
// Sticks pass through unchanged.
TEST(TestInputTest, ATriggerAtRestIsTheBottomOfItsJoystickRange)
{
    EXPECT_EQ(TestInput::JoystickAxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), -32768);
    EXPECT_EQ(TestInput::JoystickAxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 32766);
    EXPECT_EQ(TestInput::JoystickAxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -5), -32768);
    EXPECT_EQ(TestInput::JoystickAxisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -32768);
    EXPECT_EQ(TestInput::JoystickAxisValue(SDL_CONTROLLER_AXIS_RIGHTY, 1234), 1234);
}

TEST(TestInputTest, TheStepFileIsFollowedAsItGrowsAndAHalfWrittenLineWaits)
{
    std::string path = ::testing::TempDir() + "vornholt_steps_follow.txt";
    std::remove(path.c_str());
    // One reader serves the whole test, as it must remember its place and the unfinished line
    // between calls.
    TestInput::StepFile file(path);
    EXPECT_TRUE(file.ReadNewLines().empty()) << "a file not yet written is no error";
    {
        // Binary mode writes the bytes as given, so the reader really meets one line ending in
        // \r\n and one in \n.
        std::ofstream out(path, std::ios::binary);
        out << "tap a\r\npress b\nrel";
    }
    // The carriage return is gone, and "rel" is held back as no newline has followed it yet. Once
    // "ease b\n" is appended, the two halves come out as "release b".
    EXPECT_EQ(file.ReadNewLines(), (std::vector<std::string>{"tap a", "press b"}));
    EXPECT_TRUE(file.ReadNewLines().empty());
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << "ease b\nwait 1\n";
    }
    EXPECT_EQ(file.ReadNewLines(), (std::vector<std::string>{"release b", "wait 1"}));
    std::remove(path.c_str());
}

// The whole way from the step file to SDL's event queue: the virtual pad is a game controller
// SDL maps itself, a tap arrives as a press and, in a later frame, a release, a touch as a finger
// of the window, and a bad line is logged and skipped.
TEST(TestInputTest, StepsBecomeTheEventsOfARealPadAndFinger)
{
    std::string path = ::testing::TempDir() + "vornholt_steps_events.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "# a comment\nfly away\ntap a\ntouch 320 180\n";
    }
    setenv("VORNHOLT_TEST_INPUT", path.c_str(), 1);
    // The last argument 0 keeps a driver already chosen in the environment; otherwise the dummy
    // one runs without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("steps", 0, 0, 640, 360, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    test_support::LogCapture log;
    TestInput::Start();

    SDL_GameController* controller = nullptr;
    std::vector<std::string> seen;
    // Stops at four events or after 200 rounds of at least 10 ms each, so a missing event ends in
    // the size check below and not in an endless loop.
    for (int frame = 0; frame < 200 && seen.size() < 4; ++frame) {
        TestInput::Update(window);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // In an added event, which is a device index, the form both calls take. The pad
                // must be opened before SDL sends its button events.
                if (!controller && SDL_IsGameController(event.cdevice.which))
                    controller = SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                seen.push_back(std::string(event.type == SDL_CONTROLLERBUTTONDOWN ? "down " : "up ") +
                               SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)) +
                               " frame " + std::to_string(frame));
                break;
            // Finger positions arrive as fractions of the window: 320 / 640 and 180 / 360 both
            // give 0.5, which to_string writes as 0.500000. A wrong window adds a suffix and so
            // fails the comparison.
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
                seen.push_back(std::string(event.type == SDL_FINGERDOWN ? "finger down " : "finger up ") +
                               std::to_string(event.tfinger.x) + " " + std::to_string(event.tfinger.y) +
                               (event.tfinger.windowID == SDL_GetWindowID(window) ? "" : " (another window)"));
                break;
            default: break;
            }
        }
        SDL_Delay(10);
    }
    std::string logged = log.Take();
    ASSERT_NE(controller, nullptr) << "the virtual pad was not taken for a game controller";
    // Depends on the trigger resting at raw -32768; a raw 0 would sit mid-range and read as half
    // pressed.
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0) << "a trigger at rest reads as pressed";
    std::string all;
    for (const std::string& s : seen)
        all += s + "; ";
    ASSERT_EQ(seen.size(), 4u) << all;
    EXPECT_EQ(seen[0].rfind("down a frame ", 0), 0u) << seen[0];
    EXPECT_EQ(seen[1].rfind("up a frame ", 0), 0u) << seen[1];
    // The prefixes "down a frame " and "up a frame " are 13 and 11 characters long, so what
    // remains on each side is the frame number.
    EXPECT_NE(seen[0].substr(13), seen[1].substr(11)) << "the press and the release came in the same frame";
    EXPECT_EQ(seen[2], "finger down 0.500000 0.500000");
    EXPECT_EQ(seen[3], "finger up 0.500000 0.500000");
    EXPECT_NE(logged.find("Test input: skipped \"fly away\": no step fly"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Test input: tap a\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Test input: touch 320 180\n"), std::string::npos) << logged;

    SDL_GameControllerClose(controller);
    TestInput::Stop();
    SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("VORNHOLT_TEST_INPUT");
    std::remove(path.c_str());
}

} // namespace
