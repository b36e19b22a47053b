/*
 * Checks how controller input becomes presses, rumble and on-screen hints. The stick tests run in
 * frames: UpdateGamepadStick takes the raw position and advances the repeat timing, then
 * TakeStickDirection hands over at most one press code. The rumble tests install a recording
 * device and check what reaches it under each mode and setting. The rest covers glyph names, held
 * buttons and the layout of hint rows, all without a real controller.
 */
#include "engine/ui/Gamepad.h"

#include "WidgetTestSupport.h"
#include "engine/ui/Shaker.h"
#include "game/units/ActiveLua.h"

using namespace widget_test;

namespace {
class GamepadTest : public WidgetTest {};

// Runs the stick for n frames of one tick each and collects the presses the frame loop would take.
std::vector<int> RunStick(int x, int y, int frames)
{
    std::vector<int> presses;
    for (int i = 0; i < frames; ++i) {
        UpdateGamepadStick(x, y);
        // Zero means no press in this frame, so it is not recorded.
        if (int code = TakeStickDirection())
            presses.push_back(code);
    }
    return presses;
}
}  // namespace

TEST_F(GamepadTest, StickDeadZoneDirectionsAndRepeat)
{
    struct Case {
        int x, y;
        int frames;  // one tick (1/16 s) each
        std::vector<int> presses;
    };
    // 0.2 s of repeat is 3.2 ticks: a held push presses again on the 5th, 9th, 13th frame after.
    const Case cases[] = {
        {9999, 9999, 8, {}},                 // joint dead zone
        {12000, 0, 1, {22}},                 // right presses at once
        {12000, 0, 5, {22, 22}},             // and again after 0.2 s
        {-30000, 0, 9, {21, 21, 21}},        // left, repeating
        {0, -20000, 1, {19}},                // up
        {0, 32767, 1, {20}},                 // down
        {20000, 20000, 8, {}},               // 45 degrees: nothing
        {12000, 5000, 1, {22}},              // mostly right, outside the diagonal band
    };
    for (const Case& c : cases) {
        // Two rows in sequence push right; without a reset the second would continue the first
        // one's hold and not press on its first frame.
        ResetGamepadState();
        EXPECT_EQ(RunStick(c.x, c.y, c.frames), c.presses) << c.x << "," << c.y << " x" << c.frames;
    }
}

TEST_F(GamepadTest, ChangingDirectionPressesAtOnceAndRestingStops)
{
    // The second frame is too early for a repeat, so two frames give one press.
    EXPECT_EQ(RunStick(12000, 0, 2), std::vector<int>({22}));
    // A new direction does not wait for the repeat time of the old one.
    EXPECT_EQ(RunStick(0, -20000, 1), std::vector<int>({19}));
    // Ten frames are 0.625 s, long enough for several repeats if the old direction were still
    // held.
    EXPECT_EQ(RunStick(0, 0, 10), std::vector<int>());
    EXPECT_EQ(GamepadStickRaw[0], 0);
    EXPECT_EQ(RunStick(0, -20000, 1), std::vector<int>({19}));
    // The raw value is divided by 32767, giving about -0.61; index 1 is the vertical axis and up
    // is negative.
    EXPECT_FLOAT_EQ(GamepadStick[1], -20000.0f / 32767.0f);
}

TEST_F(GamepadTest, HeldDpadButtonRepeatsEveryFifthOfASecond)
{
    // State 1 means held and 2 released. The stick rests throughout, so the presses below come
    // from the button alone.
    g_ControllerButtonStates[12] = 1;
    g_LastControllerButton = 12;
    // Unlike a stick push, the first press is not reported here, only repeats. Three ticks are
    // 0.1875 s, still under 0.2 s; the fourth reaches 0.25 s.
    EXPECT_EQ(RunStick(0, 0, 3), std::vector<int>());
    EXPECT_EQ(RunStick(0, 0, 1), std::vector<int>({12}));
    EXPECT_EQ(RunStick(0, 0, 4), std::vector<int>({12}));
    g_ControllerButtonStates[12] = 2;
    // Eight frames would bring two more repeats if the button were still held.
    EXPECT_EQ(RunStick(0, 0, 8), std::vector<int>());
}

TEST_F(GamepadTest, RumbleOnlyInGamepadModeWithTheSettingOnAndOutsidePreviews)
{
    std::vector<std::pair<float, unsigned>> played;
    struct Case {
        int mode;
        int rumbleSetting;
        bool enabled;
        bool plays;
    };
    for (const Case& c : {Case{INPUT_GAMEPAD, 1, true, true}, Case{INPUT_MOUSE, 1, true, false},
                          Case{INPUT_TOUCH, 1, true, false}, Case{INPUT_GAMEPAD, 0, true, false},
                          Case{INPUT_GAMEPAD, 1, false, false}}) {
        // The reset has to come first, since the device, mode and settings of the row are put in
        // place after it.
        ResetAll();
        played.clear();
        // The device writes into the local list by reference, so the list has to outlive the
        // rumble calls made in this test.
        SetRumbleDevice([&played](float s, unsigned ms) {
            played.emplace_back(s, ms);
            return true;
        });
        SetMode(c.mode);
        SetSetting("rumble", c.rumbleSetting);
        RumbleEnabled = c.enabled;
        GamepadRumble(0.5f, 120.7f);
        // Stops the test on a wrong count, so played[0] is not read from an empty list.
        ASSERT_EQ(played.size(), c.plays ? 1u : 0u) << c.mode << " " << c.rumbleSetting << " " << c.enabled;
        if (c.plays) {
            EXPECT_FLOAT_EQ(played[0].first, 0.5f);
            // The duration is cut to whole milliseconds, not rounded: 120.7 becomes 120.
            EXPECT_EQ(played[0].second, 120u);
        }
    }
}

TEST_F(GamepadTest, ShakesRumbleThroughTheController)
{
    std::vector<std::pair<float, unsigned>> played;
    SetRumbleDevice([&played](float s, unsigned ms) {
        played.emplace_back(s, ms);
        return true;
    });
    SetGamepadInputMode();
    Shaker shaker;
    shaker.StartShake(0.5f);
    ASSERT_EQ(played.size(), 1u);
    // The device does not get the shake's own 0.5: it receives full strength for 750 ms.
    EXPECT_FLOAT_EQ(played[0].first, 1.0f);
    EXPECT_EQ(played[0].second, 750u);
    SetMouseInputMode();
    shaker.StartShake(0.5f);
    // The count stays at 1 because the second shake came in mouse mode.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(GamepadTest, RumbleByNameAsksTheScripts)
{
    LoadScripts();
    std::vector<std::pair<float, unsigned>> played;
    SetRumbleDevice([&played](float s, unsigned ms) {
        played.emplace_back(s, ms);
        return true;
    });
    SetGamepadInputMode();
    GamepadRumbleByName("unit_death");
    GamepadRumbleByName("nothing_known");  // length 0: no rumble
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].first, 0.6f);
    EXPECT_EQ(played[0].second, 250u);
    // Defining the function succeeds, hence the empty result; the error is raised only when the
    // function is called.
    ASSERT_EQ(g_ActiveLua.RunString("function GetRumble(n) error('broken') end"), "");
    GamepadRumbleByName("unit_death");
    // A failing script means no rumble, even for a name that rumbled before.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(GamepadTest, GlyphNamesAndLettersFollowTheControllerFamily)
{
    struct Case {
        int style;
        int button;
        std::string glyph;
        std::string letter;
    };
    // The style chooses the folder and the lettering, so button 9 reads LB, L1 or L. Image and
    // letter are independent: button 2 has an image but no letter, and button 5 has neither, which
    // leaves the bare folder as its name.
    const Case cases[] = {
        {0, 0, "gamepad/xbox/button_a.png", "A"},
        {1, 0, "gamepad/ps4/button_a.png", "X"},
        {1, 3, "gamepad/ps4/button_y.png", "\xCE\x94"},
        {2, 9, "gamepad/switch/button_lb.png", "L"},
        {1, 9, "gamepad/ps4/button_lb.png", "L1"},
        {0, 9, "gamepad/xbox/button_lb.png", "LB"},
        {2, 16, "gamepad/switch/button_rt.png", "ZR"},
        {1, 16, "gamepad/ps4/button_rt.png", "R2"},
        {3, 16, "gamepad/xbox_360/button_rt.png", "RT"},
        {0, 18, "gamepad/xbox/button_dpad.png", ""},
        {0, 5, "gamepad/xbox/", ""},
        {0, 2, "gamepad/xbox/button_x.png", ""},
    };
    for (const Case& c : cases) {
        SetSetting("gamepad_image", c.style);
        EXPECT_EQ(GetGamepadGlyphName(c.button), c.glyph) << c.style << "/" << c.button;
        EXPECT_EQ(GetGamepadButtonLetter(c.button), c.letter) << c.style << "/" << c.button;
    }
}

TEST_F(GamepadTest, ShoulderAndStickHeldOnlyInGamepadMode)
{
    g_ControllerButtonStates[9] = 1;
    g_ControllerButtonStates[8] = 1;
    // Both buttons are down, yet outside gamepad mode they do not count as held.
    EXPECT_FALSE(IsLeftShoulderHeld());
    EXPECT_FALSE(IsRightStickHeld());
    SetGamepadInputMode();
    EXPECT_TRUE(IsLeftShoulderHeld());
    EXPECT_TRUE(IsRightStickHeld());
    // A button that was not touched reads 2, the same as a released one.
    EXPECT_EQ(GetGamepadButtonState(4), 2);
    EXPECT_TRUE(IsDpadButton(11));
    EXPECT_TRUE(IsDpadButton(14));
    // The d-pad codes end at 14.
    EXPECT_FALSE(IsDpadButton(15));
}

TEST_F(GamepadTest, HintRowSplitsTheFirstDoubleGlyphAroundASlash)
{
    // Without images every glyph is the empty null image and without fonts every text measures 0:
    // each hint is then 25 wide and the slash pulls the next one 6 closer.
    GamepadHintList hints = {GamepadHint(9, "Swap", true, 0, 10), GamepadHint(0, "Go", true, 0, 2)};
    std::vector<PlacedHint> placed = LayoutGamepadHints(false, 12, hints, 100);
    // Two hints become three placed ones: the first is split into button 9 with the slash and
    // button 10 with the text.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].hint.button, 9);
    EXPECT_EQ(placed[0].hint.text, "/");
    EXPECT_EQ(placed[1].hint.button, 10);
    EXPECT_EQ(placed[1].hint.text, "Swap");
    EXPECT_EQ(placed[2].hint.altButton, 2);  // only the first double glyph is split
    EXPECT_EQ(placed[0].x, 100);
    EXPECT_EQ(placed[1].x, 100 + 25 - 6);
    // The positions run 100, then 100 + 25 - 6 = 119, then 119 + 25 = 144.
    EXPECT_EQ(placed[2].x, 100 + 25 - 6 + 25);
    EXPECT_EQ(GetGamepadHintWidth(hints[0], 12), 25 + 50);
    // Both hints carry a second glyph, so each measures 75 and the row 150.
    EXPECT_EQ(GetGamepadHintsWidth(hints, 12), 150);
    std::vector<PlacedHint> centred = LayoutGamepadHints(true, 12, {GamepadHint(0, "A"), GamepadHint(1, "B")}, 100);
    // Two hints of 25 make a row of 50; centred on 100 it starts at 75 and the second hint follows
    // at 100.
    EXPECT_EQ(centred[0].x, 75);
    EXPECT_EQ(centred[1].x, 100);

    // A row built hint by hint: each added hint is enabled with the automatic width and no second
    // glyph; the last one can be given a second glyph; a full list grows by half.
    GamepadHintList row;
    row.Add(0, "Go");
    row.Add(9, "Swap");
    row.Back().altButton = 10;
    ASSERT_EQ(row.size(), 2u);
    EXPECT_TRUE(row[0].active);
    EXPECT_EQ(row[0].widthLimit, 0);
    EXPECT_EQ(row[0].altButton, -1);
    EXPECT_EQ(row[1].altButton, 10);
    GamepadHintList grown;
    // The fifth Add finds the list full; growing by half gives 4 + 2 = 6, the least capacity
    // accepted below.
    grown.reserve(4);
    for (int i = 0; i < 5; ++i)
        grown.Add(i, "h");
    EXPECT_EQ(grown.size(), 5u);
    EXPECT_GE(grown.capacity(), 6u);
}
