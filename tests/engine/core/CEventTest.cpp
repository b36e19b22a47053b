/*
 * Feeds hand-built SDL events to CEvent::OnEvent and checks which virtual operation it picks and
 * with what arguments. RecordingEvent overrides the operations and turns a call into text such as
 * "MouseMove(10,20)", so an expectation compares a list of strings. The fixture's Dispatch clears
 * that list, passes one event and returns what was recorded. The input mode, finger count and
 * touch start are globals that carry over from event to event, so the order of dispatches within a
 * test matters and the fixture resets them around it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "game/board/GameEvents.h"
#include "support/LogCapture.h"

namespace {

// Records which virtual operation the dispatcher chose and with what.
class RecordingEvent : public CEvent {
public:
    std::vector<std::string> calls;
    void Add(const std::string& name, std::initializer_list<int> args = {})
    {
        std::string s = name + "(";
        bool first = true;
        for (int a : args) {
            s += (first ? "" : ",") + std::to_string(a);
            first = false;
        }
        calls.push_back(s + ")");
    }
    // None of the overrides calls the base class, so a test sees the routing alone and not what
    // CEvent would do with the event.
    void OnKeyDown(int key) override { Add("KeyDown", {key}); }
    void OnKeyUp(int key) override { Add("KeyUp", {key}); }
    void OnFingerButton(int state, int x, int y) override { Add("FingerButton", {state, x, y}); }
    void OnFingerMotion(int x, int y) override { Add("FingerMotion", {x, y}); }
    void OnMouseMove(int x, int y) override { Add("MouseMove", {x, y}); }
    void OnMouseWheel(int direction) override { Add("MouseWheel", {direction}); }
    void OnControllerDevice(int index) override { Add("ControllerDevice", {index}); }
    void OnMouseButton(int state, int button) override { Add("MouseButton", {state, button}); }
    void OnControllerAxis(int c, int axis, int value) override { Add("ControllerAxis", {c, axis, value}); }
    // The type is SDL's own event number, so press and release differ here by that number and not
    // by 1 and 2 as mouse buttons and fingers do.
    void OnControllerButton(int c, int button, int type) override { Add("ControllerButton", {c, button, type}); }
    void RequestQuit() override { Add("RequestQuit"); }
    void OnWindowResize(int w, int h) override { Add("WindowResize", {w, h}); }
    void OnWindowMoved() override { Add("WindowMoved"); }
    void OnWindowMaximized() override { Add("WindowMaximized"); }
    void OnWindowRestored() override { Add("WindowRestored"); }
};

SDL_Event MakeEvent(Uint32 type)
{
    SDL_Event ev;
    // SDL_Event is a union: zeroing all of it gives the fields a test leaves out a fixed value,
    // such as mouse id 0, and has to come before the type is set.
    std::memset(&ev, 0, sizeof(ev));
    ev.type = type;
    return ev;
}

SDL_Event Window(Uint8 what, int d1 = 0, int d2 = 0)
{
    SDL_Event ev = MakeEvent(SDL_WINDOWEVENT);
    ev.window.event = what;
    ev.window.data1 = d1;
    ev.window.data2 = d2;
    return ev;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event FingerEvent(Uint32 type, float x, float y)
{
    SDL_Event ev = MakeEvent(type);
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

class CEventTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // A touch start of (-1, -1) means no finger is down; the finger test expects the same value
    // after the last release.
    static void Reset()
    {
        ResetInputMode();
        ResetGameEvents();
        g_FingersDown = 0;
        g_TouchStart = Point(-1, -1);
    }
    // Takes a copy, so a test can change a field of its event and send it again.
    std::vector<std::string> Dispatch(SDL_Event ev)
    {
        rec.calls.clear();
        rec.OnEvent(&ev);
        return rec.calls;
    }
    RecordingEvent rec;
};

using Calls = std::vector<std::string>;

TEST_F(CEventTest, WindowAndQuitEventsReachTheirOperations)
{
    EXPECT_EQ(Dispatch(MakeEvent(SDL_QUIT)), Calls{"RequestQuit()"});
    EXPECT_EQ(Dispatch(Window(SDL_WINDOWEVENT_MOVED, 5, 6)), Calls{"WindowMoved()"});
    EXPECT_EQ(Dispatch(Window(SDL_WINDOWEVENT_RESIZED, 800, 600)), Calls{"WindowResize(800,600)"});
    EXPECT_EQ(Dispatch(Window(SDL_WINDOWEVENT_MAXIMIZED)), Calls{"WindowMaximized()"});
    EXPECT_EQ(Dispatch(Window(SDL_WINDOWEVENT_RESTORED)), Calls{"WindowRestored()"});
    // Ignored kinds.
    const Uint8 ignoredWindowEvents[] = {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MINIMIZED,
                                         SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_LOST,
                                         SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_ENTER};
    // The 1, 2 would show up as a size if one of these were taken for a resize. SDL sends
    // SIZE_CHANGED along with RESIZED, so answering both would report one resize twice.
    for (Uint8 w : ignoredWindowEvents)
        EXPECT_TRUE(Dispatch(Window(w, 1, 2)).empty()) << int(w);
    const Uint32 ignoredTypes[] = {SDL_JOYAXISMOTION, SDL_DROPFILE, SDL_AUDIODEVICEADDED, SDL_MULTIGESTURE,
                                   SDL_TEXTEDITING, SDL_CONTROLLERDEVICEREMAPPED};
    for (Uint32 t : ignoredTypes)
        EXPECT_TRUE(Dispatch(MakeEvent(t)).empty()) << t;
}

TEST_F(CEventTest, KeysPassTheirKeyCode)
{
    SDL_Event down = MakeEvent(SDL_KEYDOWN);
    down.key.keysym.sym = SDLK_a;
    // Set beside the key code to tell the two apart: the expected 97 is SDLK_a, the scan code
    // would give 4.
    down.key.keysym.scancode = SDL_SCANCODE_A;
    EXPECT_EQ(Dispatch(down), Calls{"KeyDown(97)"});
    SDL_Event up = MakeEvent(SDL_KEYUP);
    up.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EQ(Dispatch(up), Calls{"KeyUp(27)"});
}

// State 1 is a press and 2 a release; the second number is SDL's button, 1 for left and 3 for
// right. In another input mode the first press is used up by the switch to the mouse, and only the
// next one is delivered.
TEST_F(CEventTest, MouseButtonsAreDeliveredOnlyInMouseMode)
{
    SDL_Event down = MakeEvent(SDL_MOUSEBUTTONDOWN);
    down.button.button = SDL_BUTTON_LEFT;
    SDL_Event up = MakeEvent(SDL_MOUSEBUTTONUP);
    up.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(Dispatch(down), Calls{"MouseButton(1,1)"});
    EXPECT_EQ(Dispatch(up), Calls{"MouseButton(2,3)"});

    for (int mode : {INPUT_TOUCH, INPUT_GAMEPAD}) {
        SCOPED_TRACE(mode);
        if (mode == INPUT_TOUCH)
            SetTouchInputMode();
        else
            SetGamepadInputMode();
        EXPECT_TRUE(Dispatch(down).empty());  // only switches
        EXPECT_EQ(GetInputMode(), INPUT_MOUSE);
        EXPECT_EQ(Dispatch(down), Calls{"MouseButton(1,1)"});
    }
}

// SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. Handling them
// would count a touch twice and pull the game out of its current mode.
TEST_F(CEventTest, MouseEventsFromATouchDeviceAreIgnored)
{
    SetGamepadInputMode();
    SDL_Event down = MakeEvent(SDL_MOUSEBUTTONDOWN);
    down.button.which = SDL_TOUCH_MOUSEID;
    down.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(Dispatch(down).empty());
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);  // not even a mode switch

    SDL_Event motion = MakeEvent(SDL_MOUSEMOTION);
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = 10;
    EXPECT_TRUE(Dispatch(motion).empty());
    motion.motion.which = 0;
    motion.motion.y = 20;
    EXPECT_EQ(Dispatch(motion), Calls{"MouseMove(10,20)"});
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);  // moving the mouse alone does not switch
}

TEST_F(CEventTest, WheelAndControllerEvents)
{
    SDL_Event wheel = MakeEvent(SDL_MOUSEWHEEL);
    wheel.wheel.y = 3;
    // Only the sign of y counts: 3 up gives one step in direction 0, -1 gives direction 1.
    EXPECT_EQ(Dispatch(wheel), Calls{"MouseWheel(0)"});
    wheel.wheel.y = -1;
    EXPECT_EQ(Dispatch(wheel), Calls{"MouseWheel(1)"});
    // A sideways scroll or a fraction of a notch is no step at all.
    wheel.wheel.y = 0;
    wheel.wheel.x = 2;
    EXPECT_EQ(Dispatch(wheel), Calls{});

    SDL_Event axis = MakeEvent(SDL_CONTROLLERAXISMOTION);
    axis.caxis.which = 2;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = -32768;
    EXPECT_EQ(Dispatch(axis), Calls{"ControllerAxis(2,5,-32768)"});

    SDL_Event button = MakeEvent(SDL_CONTROLLERBUTTONDOWN);
    button.cbutton.which = 1;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_EQ(Dispatch(button), Calls{"ControllerButton(1,0," + std::to_string(SDL_CONTROLLERBUTTONDOWN) + ")"});
    button.type = SDL_CONTROLLERBUTTONUP;
    EXPECT_EQ(Dispatch(button), Calls{"ControllerButton(1,0," + std::to_string(SDL_CONTROLLERBUTTONUP) + ")"});
    // Buttons past the d-pad would collide with the game's trigger and direction codes.
    button.type = SDL_CONTROLLERBUTTONDOWN;
    // The last button let through, number 14; 15 to 20 are dropped below.
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    EXPECT_EQ(Dispatch(button).size(), 1u);
    for (int extra = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1; extra <= 20; ++extra) {
        button.cbutton.button = static_cast<Uint8>(extra);
        EXPECT_EQ(Dispatch(button), Calls{}) << extra;
    }

    SDL_Event added = MakeEvent(SDL_CONTROLLERDEVICEADDED);
    added.cdevice.which = 3;
    EXPECT_EQ(Dispatch(added), Calls{"ControllerDevice(3)"});
    // Adding and removing end in the same operation with the same argument, so the operation is
    // not told which of the two happened.
    added.type = SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_EQ(Dispatch(added), Calls{"ControllerDevice(3)"});
}

TEST_F(CEventTest, FingersCountAndMapToTheWindowsVirtualSize)
{
    test_support::LogCapture logged;
    // Fractions times a virtual size of 1280 by 720: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_EQ(Dispatch(FingerEvent(SDL_FINGERDOWN, 0.5f, 0.25f)), Calls{"FingerButton(1,640,180)"});
    EXPECT_EQ(GetInputMode(), INPUT_TOUCH);
    EXPECT_EQ(g_FingersDown, 1);
    EXPECT_EQ(g_TouchStart, Point(640, 180));

    EXPECT_EQ(Dispatch(FingerEvent(SDL_FINGERDOWN, 0.1f, 0.1f)), Calls{"FingerButton(1,128,72)"});
    EXPECT_EQ(g_FingersDown, 2);
    EXPECT_EQ(g_TouchStart, Point(640, 180));  // where the first finger touched

    EXPECT_EQ(Dispatch(FingerEvent(SDL_FINGERMOTION, 1.0f, 1.0f)), Calls{"FingerMotion(1280,720)"});

    // One finger is still down, so the touch start stays; it is cleared when the count gets back
    // to 0.
    EXPECT_EQ(Dispatch(FingerEvent(SDL_FINGERUP, 0.1f, 0.1f)), Calls{"FingerButton(2,128,72)"});
    EXPECT_EQ(g_FingersDown, 1);
    EXPECT_EQ(g_TouchStart, Point(640, 180));
    Dispatch(FingerEvent(SDL_FINGERUP, 0.5f, 0.25f));
    EXPECT_EQ(g_FingersDown, 0);
    EXPECT_EQ(g_TouchStart, Point(-1, -1));
    // A stray release never makes the count negative.
    Dispatch(FingerEvent(SDL_FINGERUP, 0.5f, 0.25f));
    EXPECT_EQ(g_FingersDown, 0);
    std::string out = logged.Take();
    EXPECT_NE(out.find("Finger down!  640, 180\n"), std::string::npos);
    EXPECT_NE(out.find("Finger down!  128, 72\n"), std::string::npos);
    EXPECT_NE(out.find("Finger up!  128, 72\n"), std::string::npos);
}

// The virtual height stays 720 and the width follows the window's shape: 720 * 1280 / 600 = 1536,
// so the middle is 768, 360 and not 640, 300.
TEST_F(CEventTest, FingerPositionsUseTheVirtualSizeOfALowWindow)
{
    g_WindowWidth = 1280;
    g_WindowHeight = 600;
    g_WindowAspect = 1280.0f / 600.0f;
    test_support::LogCapture logged;
    Calls calls = Dispatch(FingerEvent(SDL_FINGERDOWN, 0.5f, 0.5f));
    logged.Take();
    // Put back by hand, since the fixture's Reset does not cover the window size.
    g_WindowWidth = 1280;
    g_WindowHeight = 720;
    g_WindowAspect = 1280.0f / 720.0f;
    EXPECT_EQ(calls, Calls{"FingerButton(1,768,360)"});
}

}  // namespace
