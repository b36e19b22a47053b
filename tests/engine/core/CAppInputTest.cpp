/*
 * Feeds hand-made SDL events to CApp::OnEvent and checks which calls reach the game, in which
 * order, and what they do to the global input state. The small builders make the events, the
 * fixture's Send dispatches them, and a recording game writes each call it gets as text into a
 * list the fixture owns. In the recorded calls state 1 is a press and 2 a release. Input mode,
 * pointer, settings, console and finger count are globals shared by the tests, so the fixture
 * resets them before and after each one. A test starts in mouse mode unless it sets another.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/InputMethod.h"
#include "engine/ui/TextBox.h"
#include "game/campaign/Game.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "imgui/ImGuiGlue.h"
#include "support/LogCapture.h"

namespace {

using Calls = std::vector<std::string>;

// A game object that only writes down what the application tells it, in order.
class RecordingGame : public Game {
public:
    // Keeps only the pointer, so the list must outlive this object.
    explicit RecordingGame(Calls* out) : log(out) {}
    void KeyDown(int state, int key) override { Add("KeyDown", state, key); }
    void MouseButton(int state, int button) override
    {
        Add("MouseButton", state, button);
        // Sampled inside the call, because the hold is over by the time OnEvent returns and a test
        // could no longer see what the game saw.
        heldAtButtons.push_back(IsTouchHold());
    }
    void MouseMove(int x, int y) override { Add("MouseMove", x, y); }
    void ControllerButton(int state, int button) override { Add("ControllerButton", state, button); }
    void MouseEvent(int state, int x, int y) override { Add("MouseEvent", state, x, y); }
    void MouseDrag(int x, int y) override { Add("MouseDrag", x, y); }

    // What IsTouchHold answered at each MouseButton.
    std::vector<bool> heldAtButtons;

private:
    // Writes a call as name and numbers, so Add("MouseMove", 100, 50) appends "MouseMove(100,50)".
    // The braced list in the loop needs at least one argument and the same type for all of them.
    template <typename... Args>
    void Add(const char* name, Args... args)
    {
        std::string s = std::string(name) + "(";
        bool first = true;
        for (int a : {args...}) {
            s += (first ? "" : ",") + std::to_string(a);
            first = false;
        }
        log->push_back(s + ")");
    }
    Calls* log;
};

// Zeroes the whole union first, so a field that a builder does not set reads as 0 and not as stack
// garbage.
SDL_Event Make(Uint32 type)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = type;
    return ev;
}

// The scancode is looked up from the keycode in SDL's current layout. The event's own modifier
// field stays zero; a test that needs Ctrl sets SDL's global modifier state instead.
SDL_Event Key(Uint32 type, SDL_Keycode key)
{
    SDL_Event ev = Make(type);
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return ev;
}

// The event's x and y stay 0, so a position the game hears of at a press comes from an earlier
// Motion and not from this event. The state field stays 0 as well, which leaves the type alone to
// tell a press from a release.
SDL_Event MouseButton(Uint32 type, Uint8 button)
{
    SDL_Event ev = Make(type);
    ev.button.button = button;
    return ev;
}

// In SDL a positive y is a turn away from the user and a negative one a turn towards them.
SDL_Event Wheel(int y)
{
    SDL_Event ev = Make(SDL_MOUSEWHEEL);
    ev.wheel.y = y;
    return ev;
}

// SDL reports sticks from -32768 to 32767 and triggers from 0, at rest, to 32767.
SDL_Event Axis(Uint8 axis, Sint16 value)
{
    SDL_Event ev = Make(SDL_CONTROLLERAXISMOTION);
    ev.caxis.axis = axis;
    ev.caxis.value = value;
    return ev;
}

SDL_Event Button(Uint32 type, Uint8 button)
{
    SDL_Event ev = Make(type);
    ev.cbutton.button = button;
    return ev;
}

// SDL gives touch positions as fractions of the window, so 0.5 across one 1280 wide is 640. The
// finger id is 0 for every event made here: two fingers differ only by the number of downs and
// lifts, not by identity.
SDL_Event Finger(Uint32 type, float x, float y)
{
    SDL_Event ev = Make(type);
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

// The position is in window pixels; OnEvent turns it into the game's own units before storing it.
SDL_Event Motion(int x, int y)
{
    SDL_Event ev = Make(SDL_MOUSEMOTION);
    ev.motion.x = x;
    ev.motion.y = y;
    return ev;
}

class CAppInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        auto recording = std::make_unique<RecordingGame>(&calls);
        // Taken before the move, which leaves the unique_ptr empty. The application owns the game
        // from then on, so this pointer is good only until SetGame is called again.
        game = recording.get();
        app.SetGame(std::move(recording));
    }
    void TearDown() override
    {
        app.SetGame(nullptr);
        ResetProgramState();
    }

    // Runs on both sides of a test, so neither a test elsewhere in the program nor one here that
    // stops halfway can pass its state on. The window size, the frame delta and SDL's modifier
    // state are not put back here; a test that changes one of them restores it itself.
    static void ResetProgramState()
    {
        ResetInputMode();
        ResetGamepadState();
        ResetSettings();
        ResetGameEvents();
        // ASecondFingerSuppressesTouchHandling ends with one finger still down. Left at 1, the
        // count would turn the next test's first touch into a second finger, and its events would
        // be swallowed.
        g_FingersDown = 0;
        g_TouchStart = Point(-1, -1);
        SetMousePosition(Point(-1, -1));
        g_MouseMoved = false;
        ClearLastLuaError();
        // Toggle flips the state, so calling it without this check would open a closed console.
        if (Console::IsOpen())
            Console::Toggle();
        // The wheel value adds up over events, so a rest from an earlier test would shift the sums
        // checked later.
        ImGuiGlue::SetMouseWheel(0.0f);
    }

    // Dispatches one event and returns what reached the game because of it.
    Calls Send(SDL_Event ev)
    {
        // Cleared before each dispatch, so the returned copy holds this event's calls alone and an
        // empty result means that nothing reached the game.
        calls.clear();
        app.OnEvent(&ev);
        return calls;
    }
    Calls Send(std::initializer_list<SDL_Event> events)
    {
        // Cleared once for the whole list: the result is the calls of all its events in order, not
        // just those of the last.
        calls.clear();
        // Copied by value because the elements of an initializer_list are const and OnEvent takes
        // a pointer to a changeable event.
        for (SDL_Event ev : events)
            app.OnEvent(&ev);
        return calls;
    }

    // Declared before app, so it is destroyed after it: the recording game writes here through a
    // pointer for as long as the application may hold it.
    Calls calls;
    RecordingGame* game = nullptr;
    CApp app;
};

// The first press is used up by the mode change and its call never arrives. From the next one on,
// presses and releases go through with SDL's button numbers, left as 1 and right as 3.
TEST_F(CAppInputTest, AClickInAnotherModeOnlySwitchesToTheMouse)
{
    SetGamepadInputMode();
    EXPECT_TRUE(Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)).empty());
    EXPECT_EQ(GetInputMode(), INPUT_MOUSE);
    EXPECT_EQ(Send({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)}),
              (Calls{"MouseButton(1,1)", "MouseButton(2,1)"}));
    EXPECT_EQ(Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)), Calls{"MouseButton(1,3)"});
}

TEST_F(CAppInputTest, TheModeSwitchRaisesGameEvent71Once)
{
    SetGamepadInputMode();
    // Flushes what the switch to the gamepad raised itself, so the count read at the end belongs
    // to the clicks.
    UpdateGameEvents();
    UpdateGameEvents();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    // The mode is already the mouse here, so this click switches nothing and must not raise the
    // event again.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(71), 1);
}

TEST_F(CAppInputTest, MouseButtonsBeyondLeftAndRightTravelAsKeys)
{
    // The codes lie just under the largest int, 2147483647, and well above SDL's own keycodes, so
    // they cannot be mistaken for a key of the keyboard.
    struct Case { Uint8 button; int key; };
    const Case cases[] = {{SDL_BUTTON_MIDDLE, 2147483644}, {SDL_BUTTON_X1, 2147483645}, {SDL_BUTTON_X2, 2147483646}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.button));
        EXPECT_EQ(Send({MouseButton(SDL_MOUSEBUTTONDOWN, c.button), MouseButton(SDL_MOUSEBUTTONUP, c.button)}),
                  (Calls{"KeyDown(1," + std::to_string(c.key) + ")", "KeyDown(2," + std::to_string(c.key) + ")"}));
    }
}

TEST_F(CAppInputTest, WheelIsMouseButtonTwoAndReachesTheDebugUi)
{
    // The direction travels in the state, 1 for up and 2 for down, and the amount is lost: a turn
    // of -2 still gives a single call. The debug UI does get the amounts, added up: 1 and then -2
    // leave -1.
    EXPECT_EQ(Send(Wheel(1)), Calls{"MouseButton(1,2)"});
    EXPECT_EQ(ImGuiGlue::GetMouseWheel(), 1.0f);
    EXPECT_EQ(Send(Wheel(-2)), Calls{"MouseButton(2,2)"});
    EXPECT_EQ(ImGuiGlue::GetMouseWheel(), -1.0f);
    // Passed on even while a script error is pending, and in any input mode.
    g_ActiveLua.SetLastError("Lua Error: boom");
    // Unlike a click, the wheel does not switch the mode back to the mouse.
    SetGamepadInputMode();
    EXPECT_EQ(Send(Wheel(1)), Calls{"MouseButton(1,2)"});
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);
}

TEST_F(CAppInputTest, MouseMotionStoresTheVirtualPosition)
{
    EXPECT_TRUE(Send(Motion(100, 50)).empty());  // the loop tells the game once per frame
    EXPECT_EQ(GetMousePosition(), Point(100, 50));
    EXPECT_TRUE(g_MouseMoved);

    // A window 600 high is drawn on a canvas 720 high, so positions are scaled by 720 / 600 = 1.2:
    // (640, 300) is stored as (768, 360).
    g_WindowWidth = 1280;
    g_WindowHeight = 600;
    g_WindowAspect = 1280.0f / 600.0f;
    ComputeRenderSize(false);
    Send(Motion(640, 300));
    // The window size is a global the fixture does not reset, so it is put back here. The stored
    // position was converted when the event came and does not follow the new size.
    g_WindowHeight = 720;
    g_WindowAspect = 1280.0f / 720.0f;
    ComputeRenderSize(false);
    EXPECT_EQ(GetMousePosition(), Point(768, 360));
}

TEST_F(CAppInputTest, APressAfterAMoveWithinTheFrameLandsWhereThePointerStandsNow)
{
    // The game is told where the pointer stands once a frame; a hand that moves and presses between
    // two frames must not press where the pointer stood before.
    EXPECT_EQ(Send({Motion(100, 50), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)}),
              (Calls{"MouseMove(100,50)", "MouseButton(1,1)"}));
    // Told once: a release or another press where it stands changes nothing.
    EXPECT_EQ(Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)), Calls{"MouseButton(2,1)"});
    EXPECT_EQ(Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)), Calls{"MouseButton(1,3)"});
    // A release after a move is preceded by the new position too, so a drag ends where the pointer
    // stands.
    EXPECT_EQ(Send({Motion(300, 200), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)}),
              (Calls{"MouseMove(300,200)", "MouseButton(2,3)"}));
}

// Each press arrives twice, first as a direction code from 19 to 22 and then as SDL's own button
// code. Up, which SDL numbers 11, gives ControllerButton(1,19) and then ControllerButton(1,11).
TEST_F(CAppInputTest, DpadPressesReportADirectionFirst)
{
    SetGamepadInputMode();
    struct Case { Uint8 button; int direction; };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, 19}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 20},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.button));
        const std::string b = std::to_string(c.button);
        const std::string d = std::to_string(c.direction);
        EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, c.button)),
                  (Calls{"ControllerButton(1," + d + ")", "ControllerButton(1," + b + ")"}));
        EXPECT_EQ(g_ControllerButtonStates[c.button], 1);
        EXPECT_EQ(g_ControllerButtonStates[c.direction], 1);
        // The last button is the d-pad's own code, not the direction, and a release leaves it as
        // it was.
        EXPECT_EQ(g_LastControllerButton, c.button);
        EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONUP, c.button)),
                  (Calls{"ControllerButton(2," + d + ")", "ControllerButton(2," + b + ")"}));
        // A released button keeps its entry with the value 2, so a missing entry means that no
        // press or release was recorded since the reset.
        EXPECT_EQ(g_ControllerButtonStates[c.button], 2);
        EXPECT_EQ(g_LastControllerButton, c.button);
    }
    EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)), Calls{"ControllerButton(1,0)"});
}

TEST_F(CAppInputTest, AControllerPressInMouseModeOnlySwitches)
{
    SetMousePosition(Point(5, 5));
    // The switch to the controller sends the game the pointer position (-1, -1), which lies off
    // the screen, in place of the press.
    EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)), Calls{"MouseMove(-1,-1)"});
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);
    // Asked with count, because indexing the map would add the very entry that must be missing.
    EXPECT_EQ(g_ControllerButtonStates.count(SDL_CONTROLLER_BUTTON_A), 0u);
    EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)), Calls{"ControllerButton(1,0)"});

    // A release never switches the mode and always reaches the game.
    SetMouseInputMode();
    EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)), Calls{"ControllerButton(2,1)"});
    EXPECT_EQ(GetInputMode(), INPUT_MOUSE);
}

// The first d-pad press after mouse or touch play only switches to the controller: neither its
// direction nor its d-pad code reaches the game (the board and map cursors read both).
TEST_F(CAppInputTest, AFirstDpadPressOnlySwitchesToTheController)
{
    struct Case { Uint8 button; int direction; };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, 19}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 20},
                          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 22}};
    for (bool touch : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.button) + (touch ? " after touch" : " after the mouse"));
            // The second press of the previous round recorded its button and direction; without
            // this reset the count checks below could find entries left from the mouse round.
            ResetGamepadState();
            if (touch)
                SetTouchInputMode();
            else
                SetMouseInputMode();
            EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, c.button)), Calls{"MouseMove(-1,-1)"});
            EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);
            EXPECT_EQ(g_ControllerButtonStates.count(c.button), 0u);
            EXPECT_EQ(g_ControllerButtonStates.count(c.direction), 0u);
            const std::string b = std::to_string(c.button);
            const std::string d = std::to_string(c.direction);
            EXPECT_EQ(Send(Button(SDL_CONTROLLERBUTTONDOWN, c.button)),
                      (Calls{"ControllerButton(1," + d + ")", "ControllerButton(1," + b + ")"}));
        }
}

// The right trigger is state index 1 and reports as button 16, the left is index 0 and reports as
// 17, so the two orders run opposite. While a trigger is held, changes of its value send nothing:
// 16000 presses, 20000 and 300 are silent, and 0 releases.
TEST_F(CAppInputTest, TriggersActAsButtonsAndReportOnlyChanges)
{
    SetGamepadInputMode();
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16000)), Calls{"ControllerButton(1,16)"});
    EXPECT_TRUE(Send({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 300)})
                    .empty());
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)), Calls{"ControllerButton(2,16)"});
    EXPECT_EQ(g_TriggerStates[1], 2);

    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)), Calls{"ControllerButton(1,17)"});
    EXPECT_EQ(g_TriggerStates[0], 1);
    // Pulling the left trigger leaves the right one's state alone.
    EXPECT_EQ(g_TriggerStates[1], 2);
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)), Calls{"ControllerButton(2,17)"});

    // The sticks are not buttons here.
    EXPECT_TRUE(Send({Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), Axis(SDL_CONTROLLER_AXIS_RIGHTY, -30000)}).empty());
}

TEST_F(CAppInputTest, ATriggerPulledInMouseModeFirstOnlySwitches)
{
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16000)), Calls{"MouseMove(-1,-1)"});
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);
    // The pull that switched the mode is not recorded as a press, so the state is still 2,
    // released. That is why the next axis event, 16001, counts as a new press although the trigger
    // never went back to 0.
    EXPECT_EQ(g_TriggerStates[1], 2);
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16001)), Calls{"ControllerButton(1,16)"});

    // A small stick motion does not switch the mode.
    SetMouseInputMode();
    // A stick has to go beyond 10000 in either direction to switch the mode: exactly 10000 does
    // nothing, -10001 does.
    EXPECT_TRUE(Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 10000)).empty());
    EXPECT_EQ(GetInputMode(), INPUT_MOUSE);
    EXPECT_EQ(Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, -10001)), Calls{"MouseMove(-1,-1)"});
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);
}

// The finger going down only moves the pointer, to 0.5 * 1280 = 640 and 0.25 * 720 = 180. The
// click is sent at the lift, as a press and a release together, after the pointer has been moved
// again so that it lands where the finger left.
TEST_F(CAppInputTest, AFingerTapMovesThePointerThenClicks)
{
    test_support::LogCapture logged;
    Calls down = Send(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    EXPECT_EQ(GetMousePosition(), Point(640, 180));
    Calls up = Send(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    logged.Take();

    EXPECT_EQ(down, (Calls{"MouseDrag(640,180)", "MouseMove(640,180)", "MouseEvent(1,640,180)"}));
    EXPECT_EQ(up, (Calls{"MouseDrag(640,180)", "MouseMove(640,180)", "MouseButton(1,1)", "MouseButton(2,1)",
                         "MouseEvent(2,640,180)"}));
    EXPECT_EQ(GetInputMode(), INPUT_TOUCH);
    EXPECT_EQ(g_FingersDown, 0);
}

TEST_F(CAppInputTest, ASecondFingerSuppressesTouchHandling)
{
    test_support::LogCapture logged;
    // One finger at (640, 360). The next one raises the count to two, and from then on neither its
    // touch nor its motion moves the pointer.
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    EXPECT_TRUE(Send(Finger(SDL_FINGERDOWN, 0.25f, 0.25f)).empty());
    EXPECT_TRUE(Send(Finger(SDL_FINGERMOTION, 0.3f, 0.3f)).empty());
    EXPECT_EQ(GetMousePosition(), Point(640, 360));
    // One finger lifts: one remains, so handling resumes.
    Calls up = Send(Finger(SDL_FINGERUP, 0.25f, 0.25f));
    // With one finger left, motion is followed again: 0.75 * 1280 = 960 and 0.5 * 720 = 360. The
    // lift before it was handled as a tap at its own place, (320, 180), since the count had
    // already dropped to one.
    Calls motion = Send(Finger(SDL_FINGERMOTION, 0.75f, 0.5f));
    logged.Take();
    EXPECT_EQ(up, (Calls{"MouseDrag(320,180)", "MouseMove(320,180)", "MouseButton(1,1)", "MouseButton(2,1)",
                         "MouseEvent(2,320,180)"}));
    EXPECT_EQ(motion, (Calls{"MouseDrag(960,360)", "MouseMove(960,360)"}));
}

// A finger held a quarter second is still held when its lift reaches the game as a press and a
// release (a window shows a tooltip for the hold and must not take the lift for a tap); a quick tap
// is not, and the hold ends with the lift.
TEST_F(CAppInputTest, AHeldFingersLiftIsStillAHold)
{
    test_support::LogCapture logged;
    // The frame delta is a global that the fixture does not reset, so it is saved here. A fixed
    // delta makes the hold depend on the number of timer updates alone: one is a tap, five are a
    // hold.
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    for (const auto& [frames, held] : {std::pair<int, bool>{1, false}, {5, true}}) {
        Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
        for (int i = 0; i < frames; ++i)
            UpdateTooltipTimer();
        // Leaves just the two answers from the lift's press and release, which are compared with
        // {held, held} below.
        game->heldAtButtons.clear();
        Send(Finger(SDL_FINGERUP, 0.5f, 0.5f));
        EXPECT_EQ(game->heldAtButtons, (std::vector<bool>{held, held})) << frames << " frames down";
        EXPECT_FALSE(IsTouchHold()) << "after the lift";
        // One more update with no finger down, so that this round's hold is over before the next
        // touch begins.
        UpdateTooltipTimer();
    }
    g_fFrameDelta = delta;
    logged.Take();
}

// Motion alone does not switch to touch mode; a finger going down does. In mouse mode the pointer
// therefore keeps the (-1, -1) the fixture gave it.
TEST_F(CAppInputTest, FingerMotionOutsideTouchModeIsIgnored)
{
    EXPECT_TRUE(Send(Finger(SDL_FINGERMOTION, 0.5f, 0.5f)).empty());
    EXPECT_EQ(GetMousePosition(), Point(-1, -1));
}

TEST_F(CAppInputTest, BackquoteTogglesTheConsoleAndIsNotPassedOn)
{
    EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDLK_BACKQUOTE)).empty());
    EXPECT_TRUE(Console::IsOpen());
    // While the console is open, keys go to it and not to the game.
    EXPECT_TRUE(Send({Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYUP, SDLK_BACKQUOTE)}).empty());
    EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDLK_BACKQUOTE)).empty());
    EXPECT_FALSE(Console::IsOpen());
    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_a)), Calls{"KeyDown(1,97)"});
}

// The opening key press sends its back-quote as text too; only that one is dropped, so a
// back-quote typed afterwards (another keyboard layout's key) lands in the line.
TEST_F(CAppInputTest, OnlyTheBackQuoteOfTheOpeningKeyPressIsDropped)
{
    // Makes a text event as SDL sends it for typed characters. The text field is an array of fixed
    // size, so snprintf cuts a longer string short and still ends it with a zero.
    auto text = [](const char* t) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::snprintf(ev.text.text, sizeof(ev.text.text), "%s", t);
        return ev;
    };
    // The order matters: SDL sends the key press first and its text after it, so the console is
    // already open when the back-quote arrives as text.
    Send({Key(SDL_KEYDOWN, SDLK_BACKQUOTE), text("`")});
    ASSERT_TRUE(Console::IsOpen());
    // Typed text is taken into the entry line here, so Execute has to run before GetEntryText can
    // show it.
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "");
    Send({text("a"), text("`"), text("b")});
    Console::Execute();
    EXPECT_EQ(Console::GetEntryText(), "a`b");
    Send(Key(SDL_KEYDOWN, SDLK_BACKQUOTE));
    EXPECT_FALSE(Console::IsOpen());
}

// A name field takes input under the console (the profile chooser's on the first start): while
// the console is open it takes the typing alone, its Enter runs the command and leaves the field
// typing, and the input method's window stands at the console's line.
TEST_F(CAppInputTest, TheOpenConsoleTakesTheTypingAloneAndPlacesTheInputMethodAtItsLine)
{
    auto text = [](const char* t) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::snprintf(ev.text.text, sizeof(ev.text.text), "%s", t);
        return ev;
    };
    // The typing queue is shared by all text boxes, so it is emptied before the field starts and
    // again at the end of the test.
    TextBox::ResetInput();
    TextBox field(20);
    field.latinOnly = true;
    field.SetText("Ada");
    field.StartInput(Rect2D(400, 300, 240, 40));
    // Kept to compare with after the console closes, when the input method has to return to the
    // field.
    const SDL_Rect fieldPlace = GetInputMethodRect();
    ASSERT_EQ(fieldPlace.y, 300);

    Send({Key(SDL_KEYDOWN, SDLK_BACKQUOTE), text("`")});
    ASSERT_TRUE(Console::IsOpen());
    const SDL_Rect consolePlace = GetInputMethodRect();
    EXPECT_EQ(consolePlace.x, 0);
    EXPECT_EQ(consolePlace.y, 0);
    EXPECT_EQ(consolePlace.w, ScreenSizeX());
    EXPECT_EQ(consolePlace.h, Console::GetHeight());

    // The two pieces of text are joined as they come, with nothing between them, which gives the
    // command "podspace".
    EXPECT_TRUE(Send({text("pod"), text("space"), Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)}).empty());
    Console::Execute();
    // Updated after the console has run: had any text or the Enter leaked into the shared queue,
    // the field would take it here and the checks below would fail.
    field.Update();
    EXPECT_EQ(Console::GetPendingCommand(), "podspace");
    EXPECT_EQ(field.GetText(), "Ada") << "the command did not land in the name";
    EXPECT_TRUE(field.IsActive()) << "the console's Enter did not end the name's input";
    // An empty queue also means that nothing waits to land in the name once the console closes.
    EXPECT_EQ(TextBox::GetQueueSize(), 0u);

    // Closed again, the field takes the typing as before, its input method back at its place.
    Send(Key(SDL_KEYDOWN, SDLK_BACKQUOTE));
    ASSERT_FALSE(Console::IsOpen());
    EXPECT_EQ(GetInputMethodRect().y, fieldPlace.y);
    EXPECT_EQ(GetInputMethodRect().x, fieldPlace.x);
    // With the console closed the same kinds of events go to the field: the x is added, the
    // back-quote is not, and the Enter now ends the input.
    Send({text("`"), text("x"), Key(SDL_KEYDOWN, SDLK_RETURN)});
    field.Update();
    EXPECT_EQ(field.GetText(), "Adax");
    EXPECT_FALSE(field.IsActive());
    TextBox::ResetInput();
}

// While an error is pending, key presses, motion and clicks are swallowed before they change
// anything, so even the stored pointer position stays at (-1, -1). The first key release clears
// the error and still reaches the game; the next press is handled as usual.
TEST_F(CAppInputTest, AKeyReleaseDismissesAPendingScriptError)
{
    g_ActiveLua.SetLastError("Lua Error: scripts/missions.lua:12: attempt to call a nil value");
    EXPECT_TRUE(Send({Key(SDL_KEYDOWN, SDLK_a), Motion(10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)})
                    .empty());
    EXPECT_EQ(GetMousePosition(), Point(-1, -1));
    EXPECT_FALSE(GetLastLuaError().empty());
    EXPECT_EQ(Send(Key(SDL_KEYUP, SDLK_a)), Calls{"KeyDown(2,97)"});
    EXPECT_TRUE(GetLastLuaError().empty());
    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_a)), Calls{"KeyDown(1,97)"});
}

TEST_F(CAppInputTest, F8TogglesTheThreeLargeFontSettingsAndReachesTheGame)
{
    for (int expected : {1, 0, 1}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_F8)), Calls{"KeyDown(1," + std::to_string(SDLK_F8) + ")"});
        EXPECT_EQ(GetSetting("large_font", -1), expected);
        EXPECT_EQ(GetSetting("large_font_handheld", -1), expected);
        EXPECT_EQ(GetSetting("large_font_tv", -1), expected);
    }
    // The three follow large_font, whatever the others held.
    SetSetting("large_font", 0);
    // Starts the settings apart: flipped each on its own, this one would go from 1 to 0, but it
    // must take the new value of large_font, 1.
    SetSetting("large_font_tv", 1);
    Send(Key(SDL_KEYDOWN, SDLK_F8));
    EXPECT_EQ(GetSetting("large_font", -1), 1);
    EXPECT_EQ(GetSetting("large_font_handheld", -1), 1);
    EXPECT_EQ(GetSetting("large_font_tv", -1), 1);
}

TEST_F(CAppInputTest, MuteAndFullscreenHotkeysToggleTheirSettingsAndReachTheGame)
{
    const int muteKey = GetDefaultHotkey(0).firstKey;
    const int fullscreenKey = GetDefaultHotkey(22).firstKey;
    // A default without a key would make the presses below meaningless, so the test stops here in
    // that case.
    ASSERT_GT(muteKey, 0);
    ASSERT_GT(fullscreenKey, 0);
    test_support::LogCapture logged;
    // The first press turns each setting on and the second turns it off, so both are 0 again when
    // the releases are tried. The key is passed on to the game each time as well.
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(Send(Key(SDL_KEYDOWN, muteKey)), Calls{"KeyDown(1," + std::to_string(muteKey) + ")"});
        EXPECT_EQ(GetSetting("mute", -1), expected);
        EXPECT_EQ(Send(Key(SDL_KEYDOWN, fullscreenKey)), Calls{"KeyDown(1," + std::to_string(fullscreenKey) + ")"});
        EXPECT_EQ(GetSetting("fullscreen", -1), expected);
    }
    // Releases are no hotkeys.
    Send(Key(SDL_KEYUP, muteKey));
    Send(Key(SDL_KEYUP, fullscreenKey));
    EXPECT_EQ(GetSetting("mute", -1), 0);
    EXPECT_EQ(GetSetting("fullscreen", -1), 0);

    // The binding decides, not the key itself.
    BindHotkey(0, SDLK_k, 0);
    // Action 0 now sits on K, so its former key no longer changes the setting, while K takes it
    // from 0 to 1.
    Send(Key(SDL_KEYDOWN, muteKey));
    EXPECT_EQ(GetSetting("mute", -1), 0);
    Send(Key(SDL_KEYDOWN, SDLK_k));
    EXPECT_EQ(GetSetting("mute", -1), 1);
    logged.Take();
}

// Presses of the codes 123 to 126, the characters from { to ~, are held back. The neighbours on
// both sides, z at 122 and Delete at 127, pass, which pins down the edges of the range. Enter on
// the keypad is delivered as the ordinary Return.
TEST_F(CAppInputTest, KeyPressFilterAndKeypadEnter)
{
    struct Case { SDL_Keycode key; bool passes; int delivered; };
    const Case cases[] = {
        {SDLK_a, true, 'a'}, {SDLK_z, true, 'z'}, {SDLK_SPACE, true, ' '}, {SDLK_1, true, '1'},
        {'{', false, 0}, {'|', false, 0}, {'}', false, 0}, {'~', false, 0},
        {SDLK_ESCAPE, true, SDLK_ESCAPE}, {SDLK_TAB, true, SDLK_TAB}, {SDLK_DELETE, true, SDLK_DELETE},
        {SDLK_UP, true, SDLK_UP}, {SDLK_RETURN, true, SDLK_RETURN}, {SDLK_KP_ENTER, true, SDLK_RETURN},
        {0x00E9, true, 0x00E9},  // a letter whose name takes two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Calls got = Send(Key(SDL_KEYDOWN, c.key));
        if (c.passes) {
            EXPECT_EQ(got, Calls{"KeyDown(1," + std::to_string(c.delivered) + ")"});
        } else {
            EXPECT_TRUE(got.empty());
        }
    }
    // With Ctrl held the filter lets everything through.
    SDL_SetModState(KMOD_LCTRL);
    Calls withCtrl = Send(Key(SDL_KEYDOWN, '{'));
    // The modifier state is global to SDL, so it is cleared at once; otherwise Ctrl would count as
    // held for the releases below and for later tests.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(withCtrl, Calls{"KeyDown(1,123)"});
    // Releases are not filtered and not mapped.
    EXPECT_EQ(Send(Key(SDL_KEYUP, '~')), Calls{"KeyDown(2,126)"});
    // A keypad Enter goes down as Return but comes up under its own code, so code that pairs
    // presses with releases sees two different keys.
    EXPECT_EQ(Send(Key(SDL_KEYUP, SDLK_KP_ENTER)), Calls{"KeyDown(2," + std::to_string(SDLK_KP_ENTER) + ")"});
}

TEST_F(CAppInputTest, AControllerChangeWithoutAControllerGoesBackToTheMouse)
{
    // Starts in gamepad mode so that falling back to the mouse can be seen. The test expects a
    // machine with no controller attached: the event announces one, but none is found to open.
    SetGamepadInputMode();
    SDL_Event added = Make(SDL_CONTROLLERDEVICEADDED);
    test_support::LogCapture logged;
    Calls got = Send(added);
    std::string out = logged.Take();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(GetInputMode(), INPUT_MOUSE);
    EXPECT_EQ(out.find("Found a valid controller"), std::string::npos);
}

TEST_F(CAppInputTest, BeforeTheGameExistsOnlyTheInputStateChanges)
{
    // Takes the recording game away, so the events below run with no game to receive them.
    app.SetGame(nullptr);
    test_support::LogCapture logged;
    SDL_Event events[] = {Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a), Motion(5, 5), Wheel(1),
                          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Finger(SDL_FINGERDOWN, 0.5f, 0.5f),
                          Finger(SDL_FINGERUP, 0.5f, 0.5f), Button(SDL_CONTROLLERBUTTONDOWN, 0),
                          Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000)};
    for (SDL_Event& ev : events)
        app.OnEvent(&ev);
    logged.Take();
    EXPECT_EQ(GetInputMode(), INPUT_GAMEPAD);  // the trigger switched it
    // The touch and its lift were still counted without a game, up to one and back to zero.
    EXPECT_EQ(g_FingersDown, 0);
    // As in ATriggerPulledInMouseModeFirstOnlySwitches, the pull that changes the mode is not
    // recorded as a press, so the state stays 2.
    EXPECT_EQ(g_TriggerStates[0], 2);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
