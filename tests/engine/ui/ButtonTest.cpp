/*
 * Checks how buttons turn pointer input into hovering, latching and clicks, and how their look,
 * size and label follow from that state. Raw presses go in through MouseButton with a position of
 * their own, while screens call MouseMove first and then feed window events that use the last
 * pointer position. Further tests cover descriptions read from the script function GetButton, the
 * colours and shapes of the derived buttons, and labels captured by a draw recorder. Input mode,
 * sounds, the tooltip and the Lua state are global, so the order of steps within a test matters.
 */
#include "engine/ui/Button.h"

#include "TextTestSupport.h"
#include "WidgetTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TamselButton.h"
#include "support/HeadlessResources.h"
#include "support/LogCapture.h"

using namespace widget_test;

namespace {
class ButtonTest : public WidgetTest {};

// One raw call to MouseButton. Its action numbers differ from those of the window events further
// down: a release is 3 here and 2 there.
struct Step {
    int action;  // 1 press, 2 move, 3 release, 4 cancel
    int button;
    int x, y;
};
}  // namespace

// Mouse and touch reach buttons the same way (a lifted finger is a press and release at its point).
TEST_F(ButtonTest, PressMoveReleaseSequences)
{
    // With anyMouseButton false a button is strict: the press must have landed on it, and the same
    // mouse button must be released.
    struct Case {
        const char* name;
        bool enabled;
        bool anyMouseButton;
        bool twoStep;
        std::vector<Step> steps;
        bool clicked;  // after the last step
        bool latched;
    };
    const Rect2D r(100, 100, 80, 30);
    // In the loose mode a release inside is enough, even without a press, which is what a lifted
    // finger relies on. The border does not count as inside: x = 100 is the left edge of the
    // rectangle, and a release there gives no click. With twoStepClick the first click just sets
    // the latch, the second one clicks and keeps the latch, and moving out clears it.
    const Case cases[] = {
        {"press and release inside", true, true, false, {{1, 1, 120, 110}, {3, 1, 120, 110}}, true, false},
        {"release inside only", true, true, false, {{3, 1, 120, 110}}, true, false},
        {"release on the border", true, true, false, {{1, 1, 120, 110}, {3, 1, 100, 110}}, false, false},
        {"dragged out", true, true, false, {{1, 1, 120, 110}, {2, 1, 300, 300}, {3, 1, 300, 300}}, false, false},
        {"disabled", false, true, false, {{1, 1, 120, 110}, {3, 1, 120, 110}}, false, false},
        {"cancelled then released outside", true, true, false, {{1, 1, 120, 110}, {4, 1, 0, 0}, {3, 1, 0, 0}}, false, false},
        {"strict: press outside", true, false, false, {{1, 1, 10, 10}, {3, 1, 120, 110}}, false, false},
        {"strict: right release ends no left press", true, false, false, {{1, 1, 120, 110}, {3, 3, 120, 110}}, false, false},
        {"strict: same button", true, false, false, {{1, 1, 120, 110}, {3, 1, 120, 110}}, true, false},
        {"two step: first click latches", true, true, true, {{1, 1, 120, 110}, {3, 1, 120, 110}}, false, true},
        {"two step: second click clicks", true, true, true,
         {{1, 1, 120, 110}, {3, 1, 120, 110}, {1, 1, 120, 110}, {3, 1, 120, 110}}, true, true},
        {"two step: leaving drops the latch", true, true, true,
         {{1, 1, 120, 110}, {3, 1, 120, 110}, {2, 1, 300, 300}}, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts with a new button, because a latch or a remembered press would carry
        // over into the next sequence.
        Button b("Label", r);
        b.SetEnabled(c.enabled);
        b.anyMouseButton = c.anyMouseButton;
        b.twoStepClick = c.twoStep;
        for (const Step& s : c.steps)
            b.MouseButton(s.action, s.button, s.x, s.y);
        EXPECT_EQ(b.clicked, c.clicked) << c.name;
        EXPECT_EQ(b.latched, c.latched) << c.name;
    }
}

// How a screen hands its window events to a button: the pointer comes from the owner's MouseMove,
// the event is the window's (1 pressed, 2 released; 1 left, 2 the wheel, 3 right).
TEST_F(ButtonTest, ScreensClickOnTheReleaseOverTheButtonThatWasPressed)
{
    // The pointer has to be moved before an event, since the event itself has no position.
    struct Event {
        char kind;  // 'm' MouseMove to (a, b); 'e' window event action a, button b
        int a, b;
    };
    // Counts the clicks over the whole sequence, unlike the table above, which looks at the state
    // after the last step.
    struct Case {
        const char* name;
        bool anyMouseButton;
        bool twoStep;
        std::vector<Event> events;
        int clicks;
    };
    // Feeding window events is stricter than calling MouseButton: a release without a press on the
    // same button gives nothing, even with anyMouseButton set, and a right click is not counted.
    // With anyMouseButton set, a right click in between uses up the pending left press; a strict
    // button remembers which mouse button began it and still clicks. In the last case the press
    // outside comes after the latch was dropped, so the click that follows is a first click again
    // and the count stays 0.
    const Case cases[] = {
        {"press and release on it", true, false, {{'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}}, 1},
        {"dragged off", true, false, {{'m', 120, 110}, {'e', 1, 1}, {'m', 300, 300}, {'e', 2, 1}}, 0},
        {"dragged off and back", true, false,
         {{'m', 120, 110}, {'e', 1, 1}, {'m', 300, 300}, {'m', 121, 111}, {'e', 2, 1}}, 1},
        {"pressed elsewhere, released on it", true, false, {{'m', 10, 10}, {'e', 1, 1}, {'m', 120, 110}, {'e', 2, 1}}, 0},
        {"release without a press", true, false, {{'m', 120, 110}, {'e', 2, 1}}, 0},
        {"a stale press is forgotten by the next press", true, false,
         {{'m', 120, 110}, {'e', 1, 1}, {'m', 10, 10}, {'e', 1, 1}, {'m', 120, 110}, {'e', 2, 1}}, 0},
        {"right click", true, false, {{'m', 120, 110}, {'e', 1, 3}, {'e', 2, 3}}, 0},
        {"wheel down is no release", true, false, {{'m', 120, 110}, {'e', 1, 1}, {'e', 2, 2}, {'e', 2, 1}}, 1},
        {"any button: a right click in between ends the left press", true, false,
         {{'m', 120, 110}, {'e', 1, 1}, {'e', 1, 3}, {'e', 2, 3}, {'e', 2, 1}}, 0},
        {"strict: a right click in between leaves the left press", false, false,
         {{'m', 120, 110}, {'e', 1, 1}, {'e', 1, 3}, {'e', 2, 3}, {'e', 2, 1}}, 1},
        {"two step: one click only latches", true, true, {{'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}}, 0},
        {"two step: the second click acts", true, true,
         {{'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}, {'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}}, 1},
        {"two step: leaving between the clicks starts over", true, true,
         {{'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}, {'m', 300, 300}, {'e', 1, 1}, {'m', 120, 110}, {'e', 1, 1}, {'e', 2, 1}},
         0},
    };
    for (const Case& c : cases) {
        Button b("Label", Rect2D(100, 100, 80, 30));
        b.anyMouseButton = c.anyMouseButton;
        b.twoStepClick = c.twoStep;
        int clicks = 0;
        // FeedMouseButton answers true for the event that completes a click, so the sum shows both
        // missing and doubled clicks.
        for (const Event& e : c.events) {
            if (e.kind == 'm')
                b.MouseMove(e.a, e.b, true);
            else if (FeedMouseButton(b, e.a, e.b))
                ++clicks;
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(ButtonTest, FeedingAScreensButtonsAnswersTheOneClicked)
{
    // The x ranges 0 to 50, 100 to 150 and 200 to 250 do not overlap, so the pointer at x = 120 is
    // over b alone, and the answer is its index in the list, 1. An answer of -1 means that nothing
    // was clicked.
    Button a("A", Rect2D(0, 0, 50, 50)), b("B", Rect2D(100, 0, 50, 50)), off("C", Rect2D(200, 0, 50, 50));
    off.SetEnabled(false);
    for (Button* x : {&a, &b, &off})
        x->MouseMove(120, 20, true);
    EXPECT_EQ(FeedMouseButtons({&a, &b, &off}, 1, 1), -1);  // the press acts on nothing
    EXPECT_EQ(FeedMouseButtons({&a, &b, &off}, 2, 1), 1);
    EXPECT_EQ(FeedMouseButtons({&a, &b, &off}, 2, 1), -1);  // one release, one click
    for (Button* x : {&a, &b, &off})
        x->MouseMove(220, 20, true);
    FeedMouseButtons({&a, &b, &off}, 1, 1);
    EXPECT_EQ(FeedMouseButtons({&a, &b, &off}, 2, 1), -1);  // a disabled button never clicks
    // The same answer is wanted for a list that owns its buttons. The pointer at y = 70 lies in
    // the second one, which covers 60 to 110.
    std::vector<std::unique_ptr<Button>> list;
    list.push_back(std::make_unique<Button>("A", Rect2D(0, 0, 50, 50)));
    list.push_back(std::make_unique<Button>("B", Rect2D(0, 60, 50, 50)));
    for (auto& x : list)
        x->MouseMove(10, 70, true);
    FeedMouseButtonList(list, 1, 1);
    EXPECT_EQ(FeedMouseButtonList(list, 2, 1), 1);
}

TEST_F(ButtonTest, PressOnADisabledButtonStillMarksItHovered)
{
    Button b("Label", Rect2D(0, 0, 50, 50));
    b.SetEnabled(false);
    // The call answers true and records the pointer and the pressed button although the button is
    // disabled. The plain field hovered tells where the pointer is; IsHovered also asks whether
    // the button is enabled.
    EXPECT_TRUE(b.MouseButton(1, 1, 10, 10));
    EXPECT_TRUE(b.hovered);
    EXPECT_FALSE(b.IsHovered());
    EXPECT_EQ(b.pressingButton, 1);
}

TEST_F(ButtonTest, HoverSoundTooltipAndLitStates)
{
    LoadScripts();
    Button b("Label", Rect2D(10, 10, 40, 20));
    b.tooltipKey = "Button_Options";
    // The sound belongs to entering the button, so the second move, still inside, adds none.
    b.MouseMove(20, 20, false);
    b.MouseMove(25, 20, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 1);
    EXPECT_EQ(GetHoverTooltip(), GetText("Button_Options"));
    // Without this check the comparison above would also pass if both the tooltip and the text
    // lookup came back empty.
    EXPECT_FALSE(GetHoverTooltip().empty());
    EXPECT_TRUE(b.IsLit());
    // The pointer has to leave first, as only a new entry could play the sound again; the quiet
    // flag then keeps it silent.
    b.MouseMove(0, 0, false);
    b.MouseMove(20, 20, true);  // quiet
    EXPECT_EQ(Played("/ui/general/highlight_button"), 1);
    b.MouseMove(0, 0, false);
    b.SetEnabled(false);
    b.MouseMove(20, 20, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 1);
    b.hoverSoundWhenDisabled = true;
    // Turning the option on does nothing for a pointer already inside. It takes a new entry to
    // play the sound, and the disabled button stays unlit even so.
    b.MouseMove(0, 0, false);
    b.MouseMove(20, 20, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 2);
    EXPECT_FALSE(b.IsLit());
}

TEST_F(ButtonTest, GamepadSelectionLightsAndChoosesTheSelectImage)
{
    // Inputs and expected results for one combination of flags. Being lit and the chosen image are
    // separate answers and may disagree.
    struct Case {
        bool gamepadSelected, clickBlocked, enabled, hovered, latched, forceOff, forceOn;
        bool lit;
        int image;  // 0 off, 1 on, 2 select
    };
    // The forced flags change the image but not the light: a hovered button forced off is still
    // lit and shows image 0, and a disabled one forced on shows image 1 unlit. A gamepad selection
    // shows image 2 even when disabled, and a blocked click takes away its light but not that
    // image.
    const Case cases[] = {
        {false, false, true, false, false, false, false, false, 1},
        {false, false, true, true, false, false, false, true, 2},
        {false, false, true, false, true, false, false, true, 2},
        {true, false, true, false, false, false, false, true, 2},
        {true, true, true, false, false, false, false, false, 2},  // selected but blocked
        {false, false, false, true, false, false, false, false, 0},
        {true, false, false, false, false, false, false, true, 2},
        {false, false, true, true, false, true, false, true, 0},  // forced off
        {false, false, false, false, false, false, true, false, 1},  // forced on beats disabled
    };
    for (const Case& c : cases) {
        Button b("Label", Rect2D(0, 0, 10, 10));
        b.gamepadSelected = c.gamepadSelected;
        b.clickBlocked = c.clickBlocked;
        // The field is written directly because SetEnabled(false) would also drop a latch, as a
        // later test shows.
        b.enabled = c.enabled;
        b.hovered = c.hovered;
        b.latched = c.latched;
        b.forceOff = c.forceOff;
        b.forceOn = c.forceOn;
        EXPECT_EQ(b.IsLit(), c.lit) << &c - cases;
        EXPECT_EQ(b.GetImageState(), c.image) << &c - cases;
    }
    Button b("Label", Rect2D(0, 0, 10, 10));
    b.forceOff = b.forceOn = true;
    // Selecting a button clears both forced flags, so an image forced earlier cannot hide the
    // selection.
    b.SetSelected(true);
    EXPECT_FALSE(b.forceOff);
    EXPECT_FALSE(b.forceOn);
    EXPECT_TRUE(b.IsHighlighted());
    SetGamepadInputMode();
    // Three things come together here: the selection made above, gamepad mode and a held entry in
    // the global controller state.
    g_ControllerButtonStates[9] = 1;
    EXPECT_TRUE(b.IsShoulderHeldWhileHighlighted());
}

TEST_F(ButtonTest, DisablingDropsLatchAndClickAndResetClearsThePointer)
{
    Button b("Label", Rect2D(0, 0, 10, 10));
    b.latched = b.clicked = b.hovered = true;
    b.pressingButton = 1;
    // Disabling discards a click not yet handled and a latch, so neither can take effect later.
    // The pointer state is cleared by ResetState.
    b.SetEnabled(false);
    EXPECT_FALSE(b.latched);
    EXPECT_FALSE(b.clicked);
    b.ResetState();
    EXPECT_FALSE(b.hovered);
    EXPECT_EQ(b.pressingButton, 0);
    // The rectangle is 10 high, but the height reported has a lower limit of 25.
    EXPECT_EQ(b.GetHeight(), 25);
    Button empty;
    EXPECT_EQ(empty.GetPreferredWidth(), 0);
    EXPECT_EQ(empty.GetPreferredHeight(), 0);
}

TEST_F(ButtonTest, RectangleSettersKeepThePositionWhenNoneIsGiven)
{
    Button b("A", Rect2D(30, 40, 50, 60));
    // A position of -1, -1 means none was given: the button stays at 30, 40 and takes just the new
    // size of 70 x 80.
    b.SetTextAndRect("B", Rect2D(-1, -1, 70, 80));
    EXPECT_EQ(b.GetRect(), Rect2D(30, 40, 70, 80));
    EXPECT_EQ(b.textKey, "B");
    b.SetPosition(5, 6);
    EXPECT_EQ(b.GetPosition(), Point(5, 6));
    EXPECT_EQ(b.GetSize(), Point(70, 80));
}

TEST_F(ButtonTest, ScriptButtonsKeepAnOwnerLabelAndAPositionTheScriptLeavesAtZero)
{
    LoadScripts();
    // This constructor takes a script id, not a label, and fills in text, text size and rectangle
    // from the script's description.
    Button b("confirm_yes");
    EXPECT_EQ(b.textKey, "Button_Yes");
    EXPECT_EQ(b.textSize, 12);
    EXPECT_EQ(b.GetSize(), Point(120, 40));
    b.SetText("Owner_Label");
    b.SetPosition(300, 200);
    // Loading again must not undo what the owner set: the label given through SetText outranks the
    // script's, and a position of zero in the script leaves 300, 200 alone.
    b.LoadFromScript();
    EXPECT_EQ(b.textKey, "Owner_Label");
    EXPECT_EQ(b.GetPosition(), Point(300, 200));
    EXPECT_FALSE(b.NeedsRelayout());
    // Events are queued, so the button learns of this one when UpdateGameEvents hands it out, not
    // at the moment it is added.
    AddGameEvent(10, 0);
    UpdateGameEvents();
    EXPECT_TRUE(b.NeedsRelayout());
    Button image("sample_image");
    EXPECT_TRUE(image.HasImages() || image.imageOff == nullptr);  // images only with a registry
    EXPECT_EQ(image.imageBase, "ui/button");
}

// A `GetButton` that fails (a modder's typo) or answers no button description leaves the button
// as it was: its size, position, label and text size, not the defaults of a failed call.
TEST_F(ButtonTest, AFailedScriptDescriptionLeavesTheButtonAsItWas)
{
    LoadScripts();
    // Four ways to fail: an error raised inside the function, a number as answer, nil as answer,
    // and a global that is no function at all.
    const char* const failures[] = {
        "function GetButton(id) error('typo in ' .. id) end",
        "function GetButton(id) return 42 end",
        "function GetButton(id) return nil end",
        "GetButton = 'not a function'",
    };
    for (const char* failure : failures) {
        // Built while GetButton still works, so there are good values to lose when the load below
        // fails.
        Button b("confirm_yes");
        b.SetPosition(300, 200);
        const Rect2D before = b.GetRect();
        // The working function is kept in a Lua global before the failing text replaces it, both
        // in one chunk.
        ASSERT_EQ(g_ActiveLua.RunString("KeptGetButton = GetButton\n" + std::string(failure)), "") << failure;
        g_ActiveLua.ClearLastError();
        test_support::LogCapture logged;
        b.LoadFromScript();
        const std::string log = logged.Take();
        // Put back before the checks, because the next round builds its button from the same
        // script id. Lua needs no separator between the two assignments.
        ASSERT_EQ(g_ActiveLua.RunString("GetButton = KeptGetButton KeptGetButton = nil"), "");
        EXPECT_EQ(b.GetRect(), before) << failure;
        EXPECT_EQ(b.textSize, 12) << failure;
        EXPECT_EQ(b.textKey, "Button_Yes") << failure;
        EXPECT_NE(log.find("GetButton"), std::string::npos) << failure << ": the failure is reported\n" << log;
    }
    // A working description is applied again afterwards.
    Button b("confirm_yes");
    // Moves the text size away from the script's 12, so that finding 12 again proves the
    // description was applied.
    b.SetFont(9);
    b.LoadFromScript();
    EXPECT_EQ(b.textSize, 12);
}

TEST_F(ButtonTest, CopiesOwnTheirQuads)
{
    Button a("A", Rect2D(0, 0, 10, 10));
    a.tooltipKey = "Tip";
    // Copy construction and assignment are separate code paths, so each gets a button of its own.
    Button b(a);
    EXPECT_EQ(b.tooltipKey, "Tip");
    EXPECT_EQ(b.GetRect(), a.GetRect());
    Button c;
    c = a;
    EXPECT_EQ(c.textKey, "A");
}

TEST_F(ButtonTest, TamselColoursFollowLightGamepadAndDisabledState)
{
    TamselButton t("Label", Rect2D(0, 0, 100, 30));
    // Exact comparison of floats works here because the expected values, halves such as 108.5
    // included, have exact binary forms.
    auto same = [](const GL_Color& a, const GL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    EXPECT_TRUE(same(t.GetBorderColor(), GL_Color(73, 92, 121, 1.0f)));
    EXPECT_TRUE(same(t.GetFillColor(), GL_Color(24, 28, 41, 1.0f)));
    t.hovered = true;
    EXPECT_TRUE(same(t.GetBorderColor(), GL_Color(217, 235, 200, 1.0f)));
    EXPECT_TRUE(same(t.GetFillColor(), GL_Color(35, 42, 59, 1.0f)));
    // The button is still hovered at this point, so gamepad mode changes the colours of a lit
    // button. The fill expected here is half the border: 217, 199, 136 gives 108.5, 99.5, 68.
    SetGamepadInputMode();
    EXPECT_TRUE(same(t.GetBorderColor(), GL_Color(217, 199, 136, 1.0f)));
    EXPECT_TRUE(same(t.GetFillColor(), GL_Color(108.5f, 99.5f, 68.0f, 1.0f)));
    // Disabled outranks both hovering and gamepad mode, which are still on.
    t.SetEnabled(false);
    t.disabledLineWidth = 3;
    EXPECT_TRUE(same(t.GetBorderColor(), GL_Color(43, 53, 72, 1.0f)));
    EXPECT_TRUE(same(t.GetFillColor(), GL_Color(13, 15, 23, 1.0f)));
    EXPECT_EQ(t.GetBorderWidth(), 3);
    t.hitRect.w = 20;
    EXPECT_EQ(t.GetBorderWidth(), 2);  // narrow buttons always 2
    EXPECT_FALSE(t.IsSelectable());
    // The button is still disabled, so with this style being disabled does not keep it from being
    // selected.
    t.style = 1;
    EXPECT_TRUE(t.IsSelectable());
    ASSERT_EQ(t.GetRects().size(), 1u);
    EXPECT_EQ(t.GetRects()[0], t.hitRect);
    TamselButton copy(t);
    EXPECT_EQ(copy.style, 1);
    EXPECT_FLOAT_EQ(copy.resistFlash.duration, 1.5f);
}

TEST_F(ButtonTest, ContinueButtonAcceptsItsSlantedEnd)
{
    TamselContinue c("missing_id");
    c.hitRect = Rect2D(200, 100, 150, 40);
    // The polygon is derived from hitRect and the slant direction, so it has to be built again
    // after either changes.
    c.BuildHitPolygon();
    // Left slant: the triangle (200, 101), (200, 141), (160, 101).
    EXPECT_TRUE(c.Contains(190, 105));
    // The sloping edge follows y = x - 59. At x = 190 that is 131, so the point at 105 above lies
    // inside; at x = 165 it is 106, so 135 lies outside.
    EXPECT_FALSE(c.Contains(165, 135));  // below the slope
    EXPECT_TRUE(c.Contains(250, 120));
    // With the slant on the other side the extra area moves past x = 350, the right end of
    // hitRect, and the left one is given up.
    c.slantRight = true;
    c.BuildHitPolygon();
    EXPECT_TRUE(c.Contains(360, 105));
    EXPECT_FALSE(c.Contains(190, 105));
    c.autoSize = true;
    // With autoSize set, GetRect no longer reports the 150 x 40 of hitRect.
    EXPECT_EQ(c.GetRect().h, 79);
    EXPECT_EQ(c.GetRect().w, 200);
}

TEST_F(ButtonTest, MenuButtonsHoverOnlyOnceHalfSlidIn)
{
    MenuButton m("Button_Options", false);
    m.SetRow(100);
    EXPECT_EQ(m.GetRect(), Rect2D(0, 100, 345, 45));
    m.MouseMove(10, 110, false);  // not slid in at all: ignored
    EXPECT_FALSE(m.hovered);
    m.ResetState();
    g_fFrameDelta = 2.0f;  // 0.125 s of 0.55
    // One step gives 0.125 / 0.55, about 0.23 of the way. The pointer is now recorded, but
    // IsHovered waits for the half.
    m.slideTracker.Update();
    m.MouseMove(10, 110, false);
    EXPECT_TRUE(m.hovered);
    EXPECT_FALSE(m.IsHovered());  // below half way
    // Five more steps make 0.75 s in total, more than the 0.55 s of the slide, so it has finished.
    for (int i = 0; i < 5; ++i)
        m.slideTracker.Update();
    EXPECT_TRUE(m.IsHovered());
    SetTouchInputMode();
    EXPECT_EQ(MenuButton::GetButtonHeight(true), 40);
    EXPECT_EQ(MenuButton::GetButtonHeight(false), 55);
}

namespace {
// Buttons drawn through the recording mode with the sample's fonts.
class ButtonLabelTest : public WidgetTest {
protected:
    // The base fixture comes first, then scripts, then resources. The recorder keeps texts only
    // when asked to, and FindText below depends on that.
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_TRUE(text_test::InitScripts());
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
    }
    void TearDown() override
    {
        // Recording stops before the resources go, and the base fixture is taken down last, the
        // reverse of the set-up.
        StopDrawRecording();
        ResourceControl::Reset();
        text_test::CloseScripts();
        WidgetTest::TearDown();
    }
    unsigned int nextTexture = 0;
    DrawRecorder rec;
};
}  // namespace

// A label the owner put together (a profile's name) with no text id is the button's label: drawn,
// measured for the room it asks, and kept by a copy, plain and as a game button.
TEST_F(ButtonLabelTest, AnOwnersLabelWithoutATextIdIsDrawnMeasuredAndCopied)
{
    const std::string name = "Mira Vantongeren Holt";
    // The text key is empty, so labelText is the only source for a label.
    Button own("", Rect2D(100, 100, 200, 40));
    own.labelText = name;
    // The copies are made after the label is set, since what they must show is that it travels
    // with them.
    Button constructed(own);
    Button assigned;
    assigned = own;
    TamselButton tamsel(Rect2D(100, 100, 200, 40));
    tamsel.labelText = name;
    TamselButton tamselCopy(tamsel);
    const std::pair<const char*, Button*> cases[] = {
        {"the button", &own}, {"a copy", &constructed}, {"an assigned copy", &assigned}, {"a copied game button", &tamselCopy}};
    for (const auto& [what, b] : cases) {
        EXPECT_EQ(b->GetLabel(), name) << what;
        // The cases share one name, so text left over from the case before would make this one
        // pass.
        rec.Clear();
        {
            // The recording ends with this block, before the recorder is searched.
            ScopedDrawRecording recording(rec);
            b->Render();
        }
        EXPECT_NE(rec.FindText(name), nullptr) << what << ": the label is not drawn";
    }
    // Must exceed 25, so the label itself has to be measured and not just the least size reported.
    EXPECT_GT(own.GetPreferredWidth(), 25);
    EXPECT_GT(own.GetPreferredHeight(), 25);
    own.SetTextWidth(40);  // wrapped onto several lines: taller than the least height
    EXPECT_GT(own.GetHeight(), 25);
}
