// The debug UI's input mapping: SDL keys, modifiers, mouse, wheel and typed text into the UI's
// input state, with a real UI context and no window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "engine/core/Screen.h"
#include "imgui/ImGuiGlue.h"

namespace {

// Each test gets a fresh UI context and destroys it afterwards, so keys, text and mouse state
// don't carry over. No GL device objects are made, which is why the tests check the input state
// and never draw.
class ImGuiGlueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ImGuiGlue::CreateContext()); }
    void TearDown() override { ImGuiGlue::Shutdown(); }

    // A plain frame at 1280 x 720. The mouse fields keep their defaults, which stand for "no
    // pointer"; a test that needs the mouse sets them itself.
    static ImGuiGlue::FrameInput Input()
    {
        ImGuiGlue::FrameInput in;
        in.frameDelta = 1.0f;
        in.displayWidth = 1280.0f;
        in.displayHeight = 720.0f;
        return in;
    }
    // Widens the UI's queued characters so they can be compared with U"" literals. The queue is
    // only read here, so calling this twice gives the same text.
    static std::u32string Queued()
    {
        std::u32string out;
        for (ImWchar c : ImGui::GetIO().InputQueueCharacters)
            out.push_back(static_cast<char32_t>(c));
        return out;
    }
};

TEST_F(ImGuiGlueTest, KeyMapPointsNamedKeysAndShortcutLettersAtScancodes)
{
    const ImGuiIO& io = ImGui::GetIO();
    const struct {
        ImGuiKey key;
        int scancode;
    } cases[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},  {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},         {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE}, {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},   {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},             {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},             {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    // KeyMap turns a UI key into an index into KeysDown, and the glue fills KeysDown by scancode.
    // A wrong entry would make the UI look at another key's state.
    for (const auto& c : cases)
        EXPECT_EQ(io.KeyMap[c.key], c.scancode) << "key " << c.key;
    // Clipboard goes through SDL.
    EXPECT_NE(io.GetClipboardTextFn, nullptr);
    EXPECT_NE(io.SetClipboardTextFn, nullptr);
    // A null file name stops the UI from saving its window layout to disk.
    EXPECT_EQ(io.IniFilename, nullptr);
}

TEST_F(ImGuiGlueTest, KeysAndModifiersFollowDownAndUp)
{
    ImGuiIO& io = ImGui::GetIO();
    // The scancode and the modifier mask travel separately: the first marks the key in KeysDown,
    // the second sets the Ctrl, Shift and Alt flags.
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_C, true, KMOD_LCTRL);
    EXPECT_TRUE(io.KeysDown[SDL_SCANCODE_C]);
    EXPECT_TRUE(io.KeysDown[SDL_SCANCODE_LCTRL]);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_FALSE(io.KeyShift);

    // Ctrl+C through a real frame: the UI sees its copy shortcut.
    ImGuiGlue::ApplyFrameInput(Input());
    // NewFrame works out how long each key has been down; IsKeyPressed is true in the first frame
    // of a press, so it can only be asked after this call.
    ImGui::NewFrame();
    EXPECT_TRUE(ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_C]));
    EXPECT_TRUE(io.KeyCtrl);
    ImGui::EndFrame();

    // C is released while the mask still holds Ctrl. The flag falls only with the second call,
    // whose mask is empty.
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_C, false, KMOD_LCTRL);
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_LCTRL, false, KMOD_NONE);
    EXPECT_FALSE(io.KeysDown[SDL_SCANCODE_C]);
    EXPECT_FALSE(io.KeyCtrl);

    // No Alt key is reported here, yet KeyAlt must be set, because the flags come from the mask
    // and not from the scancode.
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT | KMOD_RALT);
    EXPECT_TRUE(io.KeyShift);
    EXPECT_TRUE(io.KeyAlt);
    EXPECT_FALSE(io.KeyCtrl);
}

TEST_F(ImGuiGlueTest, ScancodesOutsideTheTableAreIgnored)
{
    ImGuiIO& io = ImGui::GetIO();
    // One index below the table, the first one past its end and one far beyond: none may write to
    // KeysDown.
    ImGuiGlue::UpdateModifiers(-1, true, KMOD_LSHIFT);
    ImGuiGlue::UpdateModifiers(512, true, KMOD_LSHIFT);
    ImGuiGlue::UpdateModifiers(100000, true, KMOD_LSHIFT);
    for (bool down : io.KeysDown)
        EXPECT_FALSE(down);
    EXPECT_TRUE(io.KeyShift);  // the modifier state is still taken
}

TEST_F(ImGuiGlueTest, TypedTextIsLimitedToSixteenBytesPerFrame)
{
    // The budget is shared by the calls of a frame. The first call uses 10 bytes, which leaves 6
    // for the second, so "klmnop" is taken and "qrst" is lost.
    ImGuiGlue::AddInputText("abcdefghij");
    ImGuiGlue::AddInputText("klmnopqrst");  // 20 in all: only the first 16 arrive
    EXPECT_EQ(Queued(), U"abcdefghijklmnop");

    // The next frame has its own budget.
    ImGuiGlue::ApplyFrameInput(Input());
    // A whole frame is run because it both empties the queue and gives the budget back; "xyz"
    // would otherwise find all 16 bytes used.
    ImGuiGlue::NewFrame();
    ImGuiGlue::Render();
    EXPECT_TRUE(Queued().empty());
    ImGuiGlue::AddInputText("xyz");
    EXPECT_EQ(Queued(), U"xyz");
}

TEST_F(ImGuiGlueTest, MultibyteCharactersAreNeverCut)
{
    // Five three-byte characters: 15 bytes fit, the sixth would end at byte 18 and is dropped.
    ImGuiGlue::AddInputText("\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad");
    EXPECT_EQ(Queued(), std::u32string(5, U'\u4e2d'));
    // Dropping a character that doesn't fit doesn't close the budget: one byte is still left after
    // 15, and "a" takes it.
    ImGuiGlue::AddInputText("a");
    EXPECT_EQ(Queued().size(), 6u);
    ImGuiGlue::AddInputText("\xc3\xa9");  // 2 bytes would make 18
    EXPECT_EQ(Queued().size(), 6u);
}

TEST_F(ImGuiGlueTest, FrameInputMapsTimeMouseWheelAndDisplay)
{
    ImGuiIO& io = ImGui::GetIO();
    struct Case {
        float delta;
        float seconds;
    };
    // The frame delta is divided by 16 to get seconds, so 2 gives 0.125 and 8 gives 0.5. Zero and
    // negative deltas become 0.1, since the UI needs a time step above zero.
    for (const Case& c : {Case{2.0f, 0.125f}, Case{8.0f, 0.5f}, Case{0.0f, 0.1f}, Case{-3.0f, 0.1f}}) {
        ImGuiGlue::FrameInput in = Input();
        in.frameDelta = c.delta;
        ImGuiGlue::ApplyFrameInput(in);
        EXPECT_FLOAT_EQ(io.DeltaTime, c.seconds) << c.delta;
    }

    ImGuiGlue::FrameInput in = Input();
    in.mouseX = 300.0f;
    in.mouseY = 200.0f;
    in.leftButton = true;
    in.displayWidth = 1600.0f;
    in.displayHeight = 900.0f;
    // The wheel isn't part of FrameInput. It is set beforehand and ApplyFrameInput hands it to the
    // UI; a later call replaces the value instead of adding to it, so 1 followed by 0 gives 0.
    ImGuiGlue::SetMouseWheel(1.0f);
    ImGuiGlue::ApplyFrameInput(in);
    EXPECT_EQ(io.MousePos.x, 300.0f);
    EXPECT_EQ(io.MousePos.y, 200.0f);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_FALSE(io.MouseDown[1]);
    EXPECT_EQ(io.MouseWheel, 1.0f);
    EXPECT_EQ(io.DisplaySize.x, 1600.0f);
    EXPECT_EQ(io.DisplaySize.y, 900.0f);

    // The loop clears the wheel before each poll; no pointer becomes the UI's "no mouse".
    ImGuiGlue::SetMouseWheel(0.0f);
    in = Input();
    in.rightButton = true;
    ImGuiGlue::ApplyFrameInput(in);
    EXPECT_EQ(io.MouseWheel, 0.0f);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_TRUE(io.MouseDown[1]);
    EXPECT_EQ(io.MousePos.x, -FLT_MAX);
    ImGuiGlue::SetMouseWheel(-1.0f);
    ImGuiGlue::ApplyFrameInput(in);
    EXPECT_EQ(io.MouseWheel, -1.0f);
}

// In stretched mode the game draws into a canvas smaller than the window (1280 x 960 in a
// 1600 x 1200 window); the windows are drawn there too and the pointer is in its units.
TEST_F(ImGuiGlueTest, TheDisplayIsTheCanvasInStretchedMode)
{
    // The window is 4:3, so a canvas 1280 wide is 1280 * 3 / 4 = 960 high.
    g_WindowWidth = 1600;
    g_WindowHeight = 1200;
    g_WindowAspect = 1600.0f / 1200.0f;
    ComputeRenderSize(true);
    ASSERT_EQ(ScreenSizeX(), 1280);
    ASSERT_EQ(ScreenSizeY(), 960);
    // This NewFrame takes no FrameInput: it has to find the display size from the screen state set
    // above.
    ImGuiGlue::NewFrame();
    ImGuiGlue::Render();
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 1280.0f);
    EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 960.0f);
    // The screen globals outlive the fixture, so they are put back for the tests that follow.
    ResetScreen();
}

TEST_F(ImGuiGlueTest, ClickReachesAButtonThroughRealFrames)
{
    // Two frames: the press over a button, then the release over it.
    bool clicked = false;
    // Frame 0 hovers with the button up, which lets the UI learn the window's place; frame 1
    // presses and frame 2 releases. Button returns true on the release, and the loop stops there
    // so that a later frame can't overwrite it with false.
    for (int frame = 0; frame < 4 && !clicked; ++frame) {
        ImGuiGlue::FrameInput in = Input();
        in.mouseX = 30.0f;
        in.mouseY = 40.0f;
        in.leftButton = frame == 1;
        ImGuiGlue::ApplyFrameInput(in);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 200));
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoTitleBar);
        // The button covers (10, 10) to (110, 70) in a window at the origin, so the pointer at
        // (30, 40) is over it.
        ImGui::SetCursorPos(ImVec2(10, 10));
        clicked = ImGui::Button("press", ImVec2(100, 60));
        ImGui::End();
        ImGui::EndFrame();
    }
    EXPECT_TRUE(clicked);
}

TEST(ImGuiGlueNoContextTest, InputBeforeStartUpIsIgnored)
{
    // This test stands outside the fixture so that no context is created for it. The check also
    // fails if an earlier test left its context behind. The calls below must neither crash nor
    // create one.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    ImGuiGlue::UpdateModifiers(SDL_SCANCODE_A, true, KMOD_NONE);
    ImGuiGlue::AddInputText("abc");
    ImGuiGlue::ApplyFrameInput(ImGuiGlue::FrameInput());
    ImGuiGlue::NewFrame();
    ImGuiGlue::Render();
    ImGuiGlue::RenderDrawLists(nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

}  // namespace
