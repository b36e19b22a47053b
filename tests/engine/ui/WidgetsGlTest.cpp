// Every widget drawn into a real frame from the sample content (archive, fonts, texts, scripts):
// one pixel check each that its frame or label is where the widget's state puts it, and a
// screenshot per widget left in the build folder ("widgets/<name>.png") for a look by eye.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/stat.h>

#include "Utilities/FontControl.h"
#include "Utilities/GlTestWindow.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "engine/ui/ChoiceBox.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/SlideBar.h"
#include "engine/ui/SlidingWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/ToggleBox.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/WidgetTestSupport.h"
#include "engine/ui/TextTestSupport.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

using namespace gltest;

namespace {

class WidgetsGlTest : public GlWindowTest {
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        widget_test::ResetAll();
        ASSERT_TRUE(UsePath(true));
        ASSERT_TRUE(text_test::InitScripts());
        currentLanguage = 1;
        test_support::LogCapture logged;
        ApplyLanguage();
        ResourceControl::Init();
        ResourceControl::Hooks().checkGLError = [] {};
        LoadTextTables();
        FontControl::LoadFontScript();
        bool ok = ResourceControl::Preload(nullptr);
        std::string log = logged.Take();
        ASSERT_TRUE(ok) << log;
    }
    void TearDown() override
    {
        widget_test::ResetAll();
        ResourceControl::Reset();
        ResetTextTables();
        text_test::CloseScripts();
        GlWindowTest::TearDown();
    }

    void Begin() { BeginFrame(nullptr, false); }

    // Ends the frame and keeps it as a screenshot.
    void Shoot(const std::string& name)
    {
        EndFrameScissor();
        std::vector<uint8_t> frame = ReadFrame();
        std::string dir = std::string(test_paths::kGameDir) + "/../widgets";
        mkdir(dir.c_str(), 0755);
        stbi_write_png((dir + "/" + name + ".png").c_str(), kWidth, kHeight, 4, frame.data(), kWidth * 4);
    }

    // True when some pixel of the rectangle is near the colour.
    bool AnyNear(const Rect2D& r, int red, int green, int blue, int tolerance = 6)
    {
        std::vector<uint8_t> frame = ReadFrame();
        for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x) {
                const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
                if (std::abs(p[0] - red) <= tolerance && std::abs(p[1] - green) <= tolerance &&
                    std::abs(p[2] - blue) <= tolerance)
                    return true;
            }
        return false;
    }

    // Pixels brighter than mid grey inside the rectangle (text).
    int BrightPixels(const Rect2D& r)
    {
        std::vector<uint8_t> frame = ReadFrame();
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x) {
                const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + x) * 4];
                if (p[0] > 180 && p[1] > 180 && p[2] > 180)
                    ++n;
            }
        return n;
    }
};

}  // namespace

TEST_F(WidgetsGlTest, ButtonFrameAndLabel)
{
    Begin();
    Button b("Button_Options", Rect2D(100, 100, 160, 40));
    b.hovered = true;
    b.Render();
    Shoot("button");
    // The lit frame's fill and the white label inside it.
    EXPECT_TRUE(Near(Pixel(110, 106), 77, 80, 83)) << Describe(Pixel(110, 106));
    EXPECT_GT(BrightPixels(Rect2D(120, 105, 120, 30)), 20);
}

TEST_F(WidgetsGlTest, TamselButtonBorderFollowsHover)
{
    Begin();
    TamselButton t("Button_NewGame", Rect2D(100, 100, 200, 50));
    t.textSize = 12;
    t.hovered = true;
    t.Render();
    TamselButton off("Button_Quit", Rect2D(100, 200, 200, 50));
    off.Render();
    Shoot("tamsel_button");
    EXPECT_TRUE(Near(Pixel(100, 125), 217, 235, 200)) << Describe(Pixel(100, 125));  // lit border
    EXPECT_TRUE(Near(Pixel(100, 225), 73, 92, 121)) << Describe(Pixel(100, 225));    // unlit border
    EXPECT_GT(BrightPixels(Rect2D(110, 110, 180, 30)), 20);
}

TEST_F(WidgetsGlTest, SliderHandleFollowsTheValue)
{
    Begin();
    SlideBar bar(100, 300);
    bar.value = 1.0f;
    bar.label = "Sample_Line";
    bar.Render();
    Shoot("slider");
    // value 1: the handle stands at maxX (280..295), white; the bar's left end is the black fill.
    EXPECT_TRUE(Near(Pixel(287, 300), 255, 255, 255)) << Describe(Pixel(287, 300));
    EXPECT_TRUE(Near(Pixel(150, 310), 0, 0, 0, 10)) << Describe(Pixel(150, 310));
}

TEST_F(WidgetsGlTest, ToggleShowsItsTickAndLabel)
{
    Begin();
    ToggleBox t("Toggle_NeverAgain", 100, 400);
    t.centred = false;
    t.SetPosition(100, 400);
    t.checked = true;
    t.Render();
    Shoot("toggle");
    EXPECT_TRUE(Near(Pixel(112, 412), 255, 255, 255)) << Describe(Pixel(112, 412));
    EXPECT_GT(t.labelWidth, 40);
    EXPECT_GT(BrightPixels(Rect2D(t.labelX, t.labelY, t.labelWidth, t.labelHeight)), 20);
}

TEST_F(WidgetsGlTest, ChoiceBoxPanelAndHoveredChoice)
{
    ChoiceBox box;
    box.SetChoices("Paragraph_Intro", {ChoiceOption("Button_Continue", 0), ChoiceOption("Button_Quit", 1)});
    Begin();
    box.Render();
    box.MouseMove(box.choiceRects[0].x + 5, box.choiceRects[0].y + 5);
    Begin();
    box.Render();
    Shoot("choice_box");
    ASSERT_EQ(box.hovered, 0);
    // The hovered choice is drawn in its violet.
    EXPECT_TRUE(AnyNear(Rect2D(box.choiceRects[0].x, box.choiceRects[0].y, 200, 40), 210, 183, 255, 30));
    int x = 1280 / 2 - 650 / 2;  // every draw after the first centres 650 wide
    EXPECT_TRUE(Near(Pixel(x + 5, 360), 73, 92, 121)) << Describe(Pixel(x + 5, 360));  // panel border
}

TEST_F(WidgetsGlTest, ConfirmBoxWindowAndButtons)
{
    ConfirmBox box;
    box.Ask(false, true, "Sample_Question");
    Begin();
    box.Render();
    Shoot("confirm_box");
    Rect2D yes = box.yesButton.hitRect;
    ASSERT_GT(yes.w, 0);
    EXPECT_TRUE(Near(Pixel(yes.x, yes.y + yes.h / 2), 73, 92, 121)) << Describe(Pixel(yes.x, yes.y + yes.h / 2));
    EXPECT_GT(BrightPixels(yes), 10);  // the "Yes" label
    // Beside the window the screen is dimmed to black.
    EXPECT_TRUE(Near(Pixel(10, 10), 0, 0, 0, 4));
}

TEST_F(WidgetsGlTest, ConfirmBoxShowsGamepadHintsWithAController)
{
    widget_test::SetMode(INPUT_GAMEPAD);
    ConfirmBox box;
    box.Ask(true, true, "Sample_Question");
    Begin();
    box.Render();
    Shoot("confirm_box_gamepad");
    EXPECT_FALSE(box.neverAgainShown);
    // The hint row's box and the A glyph (green face) in it.
    int rowY = box.okButton.hitRect.y + 11;
    EXPECT_TRUE(AnyNear(Rect2D(box.boxRect.x, rowY - 7, box.boxRect.w, 37), 90, 180, 70, 10));
}

TEST_F(WidgetsGlTest, SlidingWindowPanelAndTabs)
{
    SlidingWindow w("upgrade");
    w.OpenTab(0);
    for (int i = 0; i < 8; ++i) {
        w.AdvanceSlide();
        w.StepTabs();
        Begin();
        w.Draw();
    }
    Shoot("sliding_window");
    Rect2D panel = w.GetTabRect();
    EXPECT_TRUE(Near(Pixel(panel.x, panel.y + 50), 73, 92, 121)) << Describe(Pixel(panel.x, panel.y + 50));
    Rect2D tab1 = w.tabs[1].hitRect;
    EXPECT_GT(BrightPixels(tab1), 10);  // the tab's label
}

TEST_F(WidgetsGlTest, TooltipAndSoftwareCursor)
{
    s_bDisableHardwareCursor = true;
    SetMousePosition(Point(300, 300));
    SetHoverTooltip("A tooltip below the pointer");
    for (int i = 0; i < 4; ++i)  // 0.25 s of rest
        UpdateTooltipTimer();
    Begin();
    UpdateCursor();
    Shoot("tooltip_cursor");
    s_bDisableHardwareCursor = false;
    EXPECT_EQ(GetLastShownTooltip(), "A tooltip below the pointer");
    // The tooltip box starts 22 below the pointer with its white frame; the pointer image is drawn
    // at the pointer.
    EXPECT_TRUE(Near(Pixel(301, 323), 255, 255, 255)) << Describe(Pixel(301, 323));
    EXPECT_TRUE(AnyNear(Rect2D(300, 300, 12, 12), 240, 240, 240, 10));
}

TEST_F(WidgetsGlTest, GamepadHintRow)
{
    Begin();
    DrawGamepadHints(false, -1, {GamepadHint(0, "Confirm"), GamepadHint(1, "Back")}, 100, 500);
    Shoot("gamepad_hints");
    EXPECT_TRUE(Near(Pixel(109, 509), 20, 18, 24, 10) || AnyNear(Rect2D(100, 500, 20, 20), 90, 180, 70, 10));
    EXPECT_GT(BrightPixels(Rect2D(125, 495, 90, 30)), 10);
}

TEST_F(WidgetsGlTest, WindowHeaderAndFrames)
{
    Begin();
    DrawUiWindowTitled(Rect2D(200, 200, 500, 200), "Title_Game");
    Shoot("window_header");
    EXPECT_TRUE(Near(Pixel(205, 162), 73, 92, 121)) << Describe(Pixel(205, 162));  // the tab
    EXPECT_TRUE(Near(Pixel(200, 300), 73, 92, 121)) << Describe(Pixel(200, 300));   // the frame
}

TEST_F(WidgetsGlTest, WindowCursorFollowsTheStickInGamepadMode)
{
    struct Probe : FocusWindow {
        void MouseMove(int x, int y) override { last = Point(x, y); }
        Point last;
    } w;
    widget_test::SetMode(INPUT_GAMEPAD);
    GamepadStick[0] = 1.0f;
    GamepadStick[1] = 0.0f;
    g_fFrameDelta = 1.0f;
    Begin();
    w.UpdateGamepadCursor();  // from (-1, -1) to the centre, then 45 to the right
    Shoot("window_gamepad_cursor");
    EXPECT_EQ(w.last, Point(685, 360));
    EXPECT_TRUE(AnyNear(Rect2D(685, 360, 12, 12), 120, 120, 120, 10));  // "pointerInvalid.png"
    GamepadStick[0] = 0.0f;
    Begin();
    w.UpdateGamepadCursor();  // at rest: stays, still reports
    EXPECT_EQ(w.last, Point(685, 360));
}

TEST_F(WidgetsGlTest, ContinueAndTitleMenuButtons)
{
    Begin();
    TamselContinue c("missing");
    c.SetText("Button_Continue");
    c.hitRect = Rect2D(400, 300, 220, 60);
    c.textSize = 18;
    c.hovered = true;
    c.Render();
    MenuButton m("Button_NewGame", false);
    m.SetRow(500);
    m.ResetState();
    g_fFrameDelta = 16.0f;  // one second: slid in
    m.Draw();
    g_fFrameDelta = 1.0f;
    Shoot("continue_and_menu_buttons");
    // The lit slanted end is filled like the box, left of the box.
    EXPECT_TRUE(Near(Pixel(385, 315), 35, 42, 59)) << Describe(Pixel(385, 315));
    EXPECT_TRUE(c.Contains(385, 315));
    EXPECT_FALSE(c.Contains(360, 350));  // below the slope
    EXPECT_GT(BrightPixels(Rect2D(420, 305, 180, 50)), 20);
    // The menu button's dark bar and its label.
    EXPECT_TRUE(Near(Pixel(20, 502), 10, 11, 17, 6)) << Describe(Pixel(20, 502));
    EXPECT_GT(BrightPixels(Rect2D(60, 500, 250, 45)), 20);
}

TEST_F(WidgetsGlTest, SpeechBoxWithTitleTab)
{
    Begin();
    SpeechBoxDesc d;
    d.x = 200;
    d.y = 300;
    d.textA = "Hold the line, the grid is failing.";
    d.title = "Title_Game";
    DrawSpeechBox(12, 300, d);
    Shoot("speech_box");
    EXPECT_TRUE(Near(Pixel(205, 290), 73, 92, 121)) << Describe(Pixel(205, 290));  // the title tab
    EXPECT_GT(BrightPixels(Rect2D(210, 310, 300, 30)), 20);
}
