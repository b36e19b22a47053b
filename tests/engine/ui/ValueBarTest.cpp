/*
 * Checks ValueBar's state and geometry: how the value is clamped, how changes turn into fading
 * cells, which colour and alpha a cell gets, and how many rectangles a draw issues. The tests
 * change the value, move time on with Advance, then read the outcome from GetCell, GetFadeAlpha,
 * changes and pending. Frame time and pulse time are globals, so the tests set them directly
 * instead of waiting. The last test draws into a recorder that counts rectangles.
 */
#include "engine/ui/ValueBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Utilities/DrawRecorder.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/SaveBounds.h"
#include "support/LogCapture.h"

using ::testing::HasSubstr;

namespace {
// Leaves alpha out, because fading and pulsing change it while the base colour stays; the tests
// check alpha on its own.
bool Same(const GL_Color& a, const GL_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
const GL_Color kCell(100.0f, 200.0f, 255.0f, 1.0f);

// Advances every fade by the given seconds, as drawing does each frame.
void Advance(ValueBar& bar, float seconds)
{
    float kept = g_fFrameDelta;
    // A frame delta of 16 stands for one second, so 0.5 s becomes 8. The old delta is put back
    // below so that the change does not reach later tests.
    g_fFrameDelta = seconds * 16.0f;
    bar.UpdateFades();
    g_fFrameDelta = kept;
}
}  // namespace

TEST(ValueBarTest, ValueStaysWithinZeroAndMax)
{
    ValueBar bar(3, 4);
    // The result is the change that took effect, not the one asked for: from 3, only 3 can be
    // taken. Unlike ChangeValue, AddValue starts no fade.
    EXPECT_EQ(bar.AddValue(-10), -3);
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_FALSE(bar.HasFades());
    EXPECT_EQ(bar.AddValue(9), 4);
    EXPECT_EQ(bar.GetValue(), 4);
    bar.SetMax(2);
    EXPECT_EQ(bar.GetValue(), 2);
    bar.SetMax(0);
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.AddValue(3), 0);

    ValueBar full(5);
    EXPECT_EQ(full.GetValue(), 5);
    EXPECT_EQ(full.GetMax(), 5);
    EXPECT_EQ(full.marked, 0);
}

TEST(ValueBarTest, ALossShowsFadingCellsAndLeavesTheListAfterOneAndAHalfSeconds)
{
    ValueBar bar(3, 4);
    EXPECT_EQ(bar.ChangeValue(-2), -2);
    EXPECT_EQ(bar.GetValue(), 1);
    // Pending has the opposite sign of the change: losing 2 gives 2, gaining 1 gives -1.
    EXPECT_EQ(bar.pending, 2);
    EXPECT_EQ(bar.changes, std::vector<int>{2});
    ASSERT_TRUE(bar.HasFades());
    for (int i : {1, 2}) {
        EXPECT_TRUE(bar.IsChangingCell(i));
        ValueBarCell cell = bar.GetCell(i, kCell);
        EXPECT_TRUE(cell.drawn);
        EXPECT_TRUE(Same(cell.colour, VALUEBAR_LOSS));
        EXPECT_FLOAT_EQ(cell.colour.a, 1.0f);
    }
    EXPECT_TRUE(Same(bar.GetCell(0, kCell).colour, kCell));
    EXPECT_FALSE(bar.GetCell(3, kCell).drawn);

    Advance(bar, 0.5f);  // solid for the first third
    // 0.5 s of 1.5 s is 1/3, just past the 0.33 where fading begins, so alpha is about 0.99.
    EXPECT_FLOAT_EQ(bar.GetFadeAlpha(1), 1.0f - (1.0f / 3.0f - 0.33f) / 0.33f);
    Advance(bar, 0.25f);  // half-way through the fade
    EXPECT_NEAR(bar.GetFadeAlpha(2), 1.0f - (0.5f - 0.33f) / 0.33f, 1e-4f);
    Advance(bar, 0.25f);  // faded out by 1 s
    // At 1 s the same formula gives about -0.02, so an exact zero also proves the clamp.
    EXPECT_EQ(bar.GetCell(2, kCell).colour.a, 0.0f);
    EXPECT_TRUE(bar.HasFades());
    Advance(bar, 0.5f);
    Advance(bar, 0.0625f);
    EXPECT_FALSE(bar.HasFades());
    EXPECT_EQ(bar.pending, 0);
    EXPECT_FALSE(bar.GetCell(1, kCell).drawn);
    EXPECT_FALSE(bar.GetCell(3, kCell).drawn);
}

TEST(ValueBarTest, GainsAndEmptyChanges)
{
    ValueBar bar(3, 4);
    EXPECT_EQ(bar.ChangeValue(5), 1);
    EXPECT_EQ(bar.pending, -1);
    // A gained cell lies just below the new value (3 became 4, so cell 3), while lost cells start
    // at the value itself.
    ValueBarCell cell = bar.GetCell(3, kCell);
    EXPECT_TRUE(Same(cell.colour, VALUEBAR_GAIN));
    EXPECT_TRUE(bar.IsChangingCell(3));
    EXPECT_FALSE(bar.IsChangingCell(2));

    ValueBar quiet(4, 4);
    EXPECT_EQ(quiet.ChangeValue(0), 0);
    EXPECT_EQ(quiet.ChangeValue(3), 0);  // clamps to nothing
    EXPECT_FALSE(quiet.HasFades());
    quiet.ResetPending();
    // After a reset the list holds a single zero rather than no entries.
    EXPECT_EQ(quiet.changes, std::vector<int>{0});
    EXPECT_EQ(quiet.pending, 0);
}

TEST(ValueBarTest, TheOldestChangeOwnsTheCellsFarthestFromTheValue)
{
    ValueBar bar(6, 6);
    bar.ChangeValue(-2);  // cells 4, 5
    Advance(bar, 0.75f);
    bar.ChangeValue(-2);  // cells 2, 3, new
    EXPECT_EQ(bar.pending, 4);
    EXPECT_FLOAT_EQ(bar.GetFadeAlpha(2), 1.0f);
    EXPECT_FLOAT_EQ(bar.GetFadeAlpha(3), 1.0f);
    EXPECT_LT(bar.GetFadeAlpha(4), 1.0f);
    EXPECT_LT(bar.GetFadeAlpha(5), 1.0f);
    // The first change is now 1.55 s old and drops out; the second, at 0.8 s, keeps cells 2 and 3.
    Advance(bar, 0.8f);  // the first has finished
    EXPECT_EQ(bar.changes, std::vector<int>{2});
    EXPECT_EQ(bar.pending, 2);
    EXPECT_FALSE(bar.IsChangingCell(4));
}

TEST(ValueBarTest, MarkedTopCellsPulseBetweenLowAndHighAlpha)
{
    ValueBar bar(3, 4);
    bar.marked = -1;
    g_PulseTracker.time = 0.0f;
    EXPECT_FLOAT_EQ(bar.GetCell(2, kCell).colour.a, 0.2f);
    EXPECT_TRUE(Same(bar.GetCell(2, kCell).colour, VALUEBAR_PULSE));
    g_PulseTracker.time = 0.5f;
    EXPECT_FLOAT_EQ(bar.GetCell(2, kCell).colour.a, 0.8f);
    EXPECT_TRUE(Same(bar.GetCell(1, kCell).colour, kCell));
    EXPECT_FALSE(bar.GetCell(3, kCell).drawn);
}

TEST(ValueBarTest, CellWidthsAndFrame)
{
    struct Case {
        int max;
        int width;
    };
    for (const Case& c : {Case{4, 5}, Case{12, 2}, Case{15, 10}, Case{0, 26}})
        EXPECT_EQ(ValueBar::GetCellWidth(c.max), c.width) << c.max;
    // Four cells of 5 take 20 pixels; half of the 9 left from 29 truncates to 4. In the wide case
    // below, 29 - 150 = -121 halves to -60, where rounding down would give -61.
    EXPECT_EQ(ValueBar::GetFrameRect(100, 50, 4, 5, 9), Rect2D(100 + 4 + 2, 47, 23, 9));
    // Wider than 29: the offset truncates towards zero.
    EXPECT_EQ(ValueBar::GetFrameRect(0, 0, 15, 10, 9), Rect2D(-60 + 2, -3, 153, 9));
}

TEST(ValueBarTest, AMaximumBelowZeroIsRefused)
{
    test_support::LogCapture logged;
    ValueBar bar(3, -2);
    EXPECT_THAT(logged.Take(), HasSubstr("cannot have the maximum -2"));
    EXPECT_EQ(bar.GetMax(), 0);
    EXPECT_EQ(bar.GetValue(), 0);
    logged.Take();
    bar.SetMax(-1);
    EXPECT_THAT(logged.Take(), HasSubstr("cannot have the maximum -1"));
    EXPECT_EQ(bar.GetMax(), 0);
    EXPECT_EQ(ValueBar::GetCellWidth(-1), 26);  // never a division by zero
}

TEST(ValueBarTest, AHugeMaximumDrawsNoMoreThanTheMostCells)
{
    // A maximum from a damaged file: every cell drawn would take the frame (two billion of them).
    struct Case {
        int max;
        int value;
        size_t rects;  // frame, background and the filled cells
    };
    const Case cases[] = {
        {4, 3, 2 + 3},
        {savebounds::kMostBarCells, savebounds::kMostBarCells, 2 + savebounds::kMostBarCells},
        {5000, 5000, 2 + savebounds::kMostBarCells},
        {2147483647, 2147483647, 2 + savebounds::kMostBarCells},
    };
    for (const Case& c : cases) {
        ValueBar bar(c.value, c.max);
        DrawRecorder recorder;
        StartDrawRecording(&recorder);
        Rect2D frame = bar.Draw(0, 0, kCell, kCell);
        StopDrawRecording();
        EXPECT_EQ(recorder.Size(), c.rects) << c.max;
        // The width must not come from the raw maximum: 2147483647 times a cell width of 2 or more
        // overflows an int and could turn it negative.
        EXPECT_GT(frame.w, 0) << c.max;
    }
}
