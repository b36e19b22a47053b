// Screens stacked over each other: what a screen that covers the window hides is run but not
// drawn, and the recorder sees only what shows.
#include "engine/ui/ScreenStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/HiddenDrawing.h"

namespace {
// Each screen draws one rectangle whose width tells it apart, and counts its runs.
struct Probe {
    int runs = 0;
    void Draw(float width)
    {
        ++runs;
        DrawRect(0.0f, 0.0f, width, 10.0f, GL_Color(255, 255, 255, 1.0f));
    }
};

std::vector<float> Widths(const DrawRecorder& recorder)
{
    std::vector<float> widths;
    for (const DrawCall& c : recorder.calls)
        widths.push_back(c.w);
    return widths;
}

class ScreenStackTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCoveredScreensDrawn(false);
        ResetDrawRecording();
        ResetDrawingState();
    }
};
}  // namespace

TEST_F(ScreenStackTest, WhatTheTopmostCoveringScreenHidesRunsButIsNotDrawn)
{
    struct Case {
        const char* what;
        bool shown[3];
        bool covers[3];
        std::vector<float> drawn;
        size_t lowest;
    };
    const Case cases[] = {
        {"nothing covers", {true, true, true}, {false, false, false}, {1, 2, 3}, 0},
        {"the bottom covers", {true, true, true}, {true, false, false}, {1, 2, 3}, 0},
        {"the middle covers", {true, true, true}, {true, true, false}, {2, 3}, 1},
        {"the top covers", {true, true, true}, {true, true, true}, {3}, 2},
        {"the middle covers, the top is not shown", {true, true, false}, {false, true, false}, {2}, 1},
        {"a hidden screen's cover counts for nothing", {true, true, false}, {false, false, true}, {1, 2}, 0},
        {"the bottom is not shown", {false, true, true}, {false, false, false}, {2, 3}, 1},
    };
    for (const Case& c : cases) {
        Probe probes[3];
        DrawRecorder recorder;
        size_t lowest = 0;
        {
            ScopedDrawRecording recording(recorder);
            lowest = DrawScreenStack({{c.shown[0], c.covers[0], [&] { probes[0].Draw(1); }},
                                      {c.shown[1], c.covers[1], [&] { probes[1].Draw(2); }},
                                      {c.shown[2], c.covers[2], [&] { probes[2].Draw(3); }}});
        }
        EXPECT_EQ(Widths(recorder), c.drawn) << c.what;
        EXPECT_EQ(lowest, c.lowest) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(probes[i].runs, c.shown[i] ? 1 : 0) << c.what << ": screen " << i << " runs once when shown";
        EXPECT_FALSE(IsDrawingHidden()) << c.what;
        EXPECT_EQ(GetDrawRecorder(), nullptr) << c.what;
    }
}

TEST_F(ScreenStackTest, TheReferenceDrawsTheCoveredScreensToo)
{
    DrawRecorder recorder;
    SetCoveredScreensDrawn(true);
    {
        ScopedDrawRecording recording(recorder);
        DrawScreenStack({{true, true, [] { Probe().Draw(1); }}, {true, true, [] { Probe().Draw(2); }}});
    }
    EXPECT_EQ(Widths(recorder), (std::vector<float>{1, 2}));
}

TEST_F(ScreenStackTest, HiddenDrawingLeavesTheRecorderAndItsLastCallAlone)
{
    DrawRecorder recorder;
    ScopedDrawRecording recording(recorder);
    DrawRectOutline(0, 0, 50, 50, 1, GL_Color(255, 255, 255, 1.0f));
    ASSERT_EQ(recorder.Size(), 1u);
    BeginHiddenDrawing();
    EXPECT_TRUE(IsDrawRecording()) << "nothing hidden may reach GL";
    EXPECT_NE(GetDrawRecorder(), &recorder);
    // An outline writes its line width into the call it just recorded: hidden, it records none,
    // and the outline drawn before keeps its own width.
    DrawRectOutline(0, 0, 60, 60, 5, GL_Color(255, 255, 255, 1.0f));
    SetPendingDrawImage("hidden.png");
    // Levels nest: the inner end does not show what the outer one hides.
    BeginHiddenDrawing();
    EndHiddenDrawing();
    DrawRect(0, 0, 5, 5, GL_Color(255, 255, 255, 1.0f));
    EndHiddenDrawing();
    EXPECT_FALSE(IsDrawingHidden());
    EXPECT_EQ(GetDrawRecorder(), &recorder);
    ASSERT_EQ(recorder.Size(), 1u) << "hidden calls are not kept";
    EXPECT_EQ(recorder.calls[0].line, 1.0f);
    // The name given while hidden does not label the next picture shown.
    DrawRect(0, 0, 7, 7, GL_Color(255, 255, 255, 1.0f));
    ASSERT_EQ(recorder.Size(), 2u);
    EXPECT_EQ(recorder.calls[1].image, "");
    // An end without a begin changes nothing.
    EndHiddenDrawing();
    EXPECT_FALSE(IsDrawingHidden());
    EXPECT_EQ(GetDrawRecorder(), &recorder);
}
