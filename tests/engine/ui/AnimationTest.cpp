/*
 * Checks how animations are described by scripts, cut out of a sprite sheet and played over time.
 * Script text fills the Lua table ANIMS, GetAnimationDefinition turns an entry into a cached
 * definition, and Animation copies its timing and position from there and moves on with each
 * Update. The sheet arithmetic is tested apart from the scripts, by handing values and a made-up
 * image straight to BuildAnimationDefinition and ComputeFrameSource. The definition cache, the Lua
 * state, the sound log and the frame delta are shared by the whole process, so the fixture sets
 * them up and puts them back around each test.
 */
#include "engine/ui/Animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

using ::testing::HasSubstr;

namespace {

// Gives each test an empty definition cache, a fresh Lua state and a fixed time step. Expected
// frame lists below depend on that step: 0.25 s is two updates, 0.5 s is four.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Definitions outlive the Lua state they were read from, so without this a key cached by
        // an earlier test would hide the entry a later one defines.
        ClearAnimationDefinitions();
        ASSERT_FALSE(g_ActiveLua.Init());  // true would mean a script failed
        g_fFrameDelta = 2.0f;  // 0.125 s per update
    }
    void TearDown() override
    {
        // Sound goes first, while the scripts are still open, and the frame delta returns to 1 so
        // that later tests in the same process do not run at double speed.
        SoundControl::Reset();
        g_ActiveLua.Close();
        g_fFrameDelta = 1.0f;
    }

    // RunString answers the error text, empty on success. A failed ASSERT leaves just this helper,
    // so the calling test goes on and its later checks fail too.
    void Run(const char* lua) { ASSERT_EQ(g_ActiveLua.RunString(lua), ""); }

    // The frame number after each of count updates.
    std::vector<int> Frames(Animation& animation, int count)
    {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            animation.Update();
            frames.push_back(animation.currentFrame);
        }
        return frames;
    }

    // Counts the debug lines equal to the whole path. The comparison yields 0 or 1, which is added
    // to n.
    size_t SoundLines(const std::string& path)
    {
        size_t n = 0;
        for (const std::string& line : GetSoundDebugLines())
            n += line == path;
        return n;
    }
};

// Makes an image that has a size but no file or pixels behind it, with the same size for the
// normal and the outline texture. The caller owns it and keeps it alive while passing the raw
// pointer on.
std::unique_ptr<ImageData> Sheet(int w, int h)
{
    auto image = std::make_unique<ImageData>();
    TextureRecord texture;
    texture.width = w;
    texture.height = h;
    image->normal = texture;
    image->outline = texture;
    return image;
}

}  // namespace

TEST_F(AnimationTest, DefinitionsAreReadFromAnimsAndCached)
{
    // NumFrames and Frames disagree on purpose: the two entries of Frames win over the 4, so
    // frameCount is 2.
    Run("ANIMS.Test = { Image = 'fx/test.png', NumFrames = 4, Height = 2, Time = 0.2, Loop = true,"
        " PosX = -3, PosY = 7, Layer = 3, Sound = '/ui/battle/end_turn', Lengths = { 0.5, 0.1 }, Frames = { 3, 1 } }");
    AnimationDefinition def = GetAnimationDefinition("Test");
    EXPECT_EQ(def.imageName, "fx/test.png");
    EXPECT_EQ(def.frameCount, 2);
    EXPECT_EQ(def.rowCount, 2);
    EXPECT_FLOAT_EQ(def.frameTime, 0.2f);
    EXPECT_TRUE(def.loop);
    EXPECT_EQ(def.posX, -3);
    EXPECT_EQ(def.posY, 7);
    EXPECT_EQ(def.layer, 3);
    EXPECT_EQ(def.sound, "/ui/battle/end_turn");
    EXPECT_EQ(def.lengths, (std::vector<float>{0.5f, 0.1f}));
    EXPECT_EQ(def.frames, (std::vector<int>{3, 1}));

    // Cached until a reload asks the scripts again.
    Run("ANIMS.Test.NumFrames = 8; ANIMS.Test.Frames = nil");
    EXPECT_EQ(GetAnimationDefinition("Test").frameCount, 2);
    // Passing true reads the script again and replaces the cached entry. Frames had to become nil
    // first, or its two entries would still outweigh the 8. The plain call after it shows that the
    // new value was stored.
    EXPECT_EQ(GetAnimationDefinition("Test", true).frameCount, 8);
    EXPECT_EQ(GetAnimationDefinition("Test").frameCount, 8);

    // A missing key is not cached: once the scripts define it, it is found.
    EXPECT_TRUE(GetAnimationDefinition("Later").imageName.empty());
    Run("ANIMS.Later = { Image = 'fx/later.png' }");
    AnimationDefinition later = GetAnimationDefinition("Later");
    EXPECT_EQ(later.imageName, "fx/later.png");
    // An entry that names just an image takes the defaults: one frame of one second, no loop,
    // layer 1.
    EXPECT_EQ(later.frameCount, 1);
    EXPECT_FLOAT_EQ(later.frameTime, 1.0f);
    EXPECT_FALSE(later.loop);
    EXPECT_EQ(later.layer, 1);

    // The sample content's own entries load.
    EXPECT_EQ(GetAnimationDefinition("FireBurn").imageName, "effects/fire_burn.png");
}

TEST_F(AnimationTest, FrameSizesFollowTheSheetAndBadCountsAreGuarded)
{
    std::unique_ptr<ImageData> sheet = Sheet(64, 32);
    AnimationScriptValues values;
    values.image = "fx/sheet.png";
    values.numFrames = 4;
    values.height = 2;
    values.frames = {3, 1};
    // The 64 x 32 sheet holds 4 columns and 2 rows, so a cell is 64 / 4 = 16 wide and 32 / 2 = 16
    // high.
    AnimationDefinition def = BuildAnimationDefinition("Sheet", values, sheet.get());
    EXPECT_EQ(def.frameCount, 2);
    EXPECT_EQ(def.frameWidth, 16);  // a quarter of the sheet, taken before Frames sets the count
    EXPECT_EQ(def.frameHeight, 16);

    struct Case {
        int numFrames;
        int height;
        std::vector<int> frames;
        const char* logged;
        int frameWidth;
        int frameHeight;
        std::vector<int> keptFrames;
    };
    // A NumFrames or Height below 1 counts as 1, so the cell spans the full width or height of the
    // sheet. Columns in Frames are clamped to the sheet: with 4 columns, 7 becomes 3 and -1
    // becomes 0, while 2 stays.
    const Case cases[] = {
        {0, 1, {}, "NumFrames 0", 64, 32, {}},
        {-2, 1, {}, "NumFrames -2", 64, 32, {}},
        {4, 0, {}, "Height 0", 16, 32, {}},
        {4, 1, {7, -1, 2}, "column 7 of a sheet of 4", 16, 32, {3, 0, 2}},
    };
    for (const Case& c : cases) {
        values.numFrames = c.numFrames;
        values.height = c.height;
        values.frames = c.frames;
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // check.
        test_support::LogCapture logged;
        AnimationDefinition guarded = BuildAnimationDefinition("Bad", values, sheet.get());
        EXPECT_THAT(logged.Take(), HasSubstr(c.logged));
        EXPECT_EQ(guarded.frameWidth, c.frameWidth) << c.logged;
        EXPECT_EQ(guarded.frameHeight, c.frameHeight) << c.logged;
        EXPECT_EQ(guarded.frames, c.keptFrames) << c.logged;
        EXPECT_GE(guarded.frameCount, 1);
    }
}

TEST_F(AnimationTest, FrameSourceRectanglesPickColumnAndRowFromTheTop)
{
    std::unique_ptr<ImageData> sheet = Sheet(64, 32);
    AnimationScriptValues values;
    values.image = "fx/sheet.png";
    values.numFrames = 4;
    values.height = 2;
    AnimationDefinition def = BuildAnimationDefinition("Sheet", values, sheet.get());
    // Column 1 of 16-pixel cells covers pixels 16 to 32 of 64, hence 0.25 to 0.5; row 0 covers the
    // upper half of the 32-pixel height.
    FrameSource top = ComputeFrameSource(def, 1, 0, 16, 16, false, 32, false);
    EXPECT_FLOAT_EQ(top.uLeft, 0.25f);
    EXPECT_FLOAT_EQ(top.uRight, 0.5f);
    EXPECT_FLOAT_EQ(top.vTop, 0.0f);
    EXPECT_FLOAT_EQ(top.vBottom, 0.5f);
    def.currentRow = 1;
    // Column 3 starts at pixel 48, the offset of 2 makes it 50, and the width of 14 ends it at 64.
    // Row 1 takes the lower half.
    FrameSource second = ComputeFrameSource(def, 3, 2, 14, 16, true, 32, false);
    EXPECT_FLOAT_EQ(second.uLeft, 64.0f / 64.0f);  // flipped: left and right swap
    EXPECT_FLOAT_EQ(second.uRight, 50.0f / 64.0f);
    EXPECT_FLOAT_EQ(second.vTop, 0.5f);
    EXPECT_FLOAT_EQ(second.vBottom, 1.0f);
    // A texture of another height (the one-row outline) uses the strip at its bottom.
    FrameSource outline = ComputeFrameSource(def, 0, 0, 16, 16, false, 16, false);
    // Row 1 is still selected here, yet the 16-pixel texture is covered from 0 to 1; applying the
    // row to it would point outside the texture.
    EXPECT_FLOAT_EQ(outline.vTop, 0.0f);
    EXPECT_FLOAT_EQ(outline.vBottom, 1.0f);
    // The rectangle target takes the same quantities in pixels.
    def.currentRow = 0;
    FrameSource pixels = ComputeFrameSource(def, 1, 0, 16, 16, false, 32, true);
    EXPECT_FLOAT_EQ(pixels.uLeft, 16.0f);
    EXPECT_FLOAT_EQ(pixels.uRight, 32.0f);
    EXPECT_FLOAT_EQ(pixels.vTop, 0.0f);
    EXPECT_FLOAT_EQ(pixels.vBottom, 16.0f);
    // A sheet without size gives an empty rectangle rather than a division by zero.
    FrameSource none = ComputeFrameSource(BuildAnimationDefinition("None", values, nullptr), 1, 0, 0, 0, false, 0,
                                          false);
    EXPECT_EQ(none.uRight, 0.0f);
}

TEST_F(AnimationTest, FramesAdvanceByTheirTimesAndANonLoopingAnimationRunsOffTheEnd)
{
    // Frame 0 lasts 0.5 s (Lengths), the others 0.25 s (Time); an update is 0.125 s.
    Run("ANIMS.Walk = { Image = 'fx/walk.png', NumFrames = 3, Time = 0.25, Lengths = { 0.5 }, PosX = 5, PosY = 6 }");
    Animation walk("Walk");
    EXPECT_FALSE(walk.empty);
    EXPECT_EQ(walk.posX, 5);
    EXPECT_EQ(walk.posY, 6);
    // The update that switches frames does not yet count towards the new frame's time. Frame 0
    // therefore shows for 4 updates, while frames 1 and 2 show for 3 each: the switch and two that
    // use up 0.25 s. The final 3 is one past the last index and marks the end.
    EXPECT_EQ(Frames(walk, 11), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_TRUE(walk.IsDone());
    EXPECT_EQ(walk.GetProgress(), 1.0f);
    walk.Update();
    EXPECT_EQ(walk.currentFrame, 3);  // done: nothing moves

    walk.Restart();
    EXPECT_EQ(walk.currentFrame, 0);
    EXPECT_FALSE(walk.IsDone());
    // The tracker must be set up again with frame 0's own length; the last frame had left it at
    // 0.25 s.
    EXPECT_FLOAT_EQ(walk.tracker.duration, 0.5f);

    // Backwards from the last frame down to the first, then off the start.
    walk.SetToLastFrame();
    EXPECT_TRUE(walk.backwards);
    // Frame 2 and 1 last 0.25 s, frame 0 its own 0.5 s.
    EXPECT_EQ(Frames(walk, 10), (std::vector<int>{2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    walk.Update();
    // Played backwards, the end is one before the first index, so currentFrame is no valid column
    // once IsDone holds.
    EXPECT_EQ(walk.currentFrame, -1);
    EXPECT_TRUE(walk.IsDone());
}

TEST_F(AnimationTest, LoopingAnimationWrapsNeverEndsAndPlaysItsSoundEachLoop)
{
    SoundControl::Init();
    Run("ANIMS.Spin = { Image = 'fx/spin.png', NumFrames = 2, Time = 0.25, Loop = true,"
        " Sound = '/ui/battle/end_turn' }");
    Animation spin("Spin");
    std::vector<int> frames = Frames(spin, 12);
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
    // Update 12 has just wrapped to frame 0, but the sound comes with the next update, when the
    // frame starts to run. That is why the count is 2 here and 3 after one more.
    EXPECT_FALSE(spin.IsDone());
    // The sound plays when frame 0 starts: at the first update and after each wrap.
    EXPECT_EQ(SoundLines("/ui/battle/end_turn"), 2u);
    spin.Update();
    EXPECT_EQ(SoundLines("/ui/battle/end_turn"), 3u);

    // Playing backwards, the sound belongs to the last frame.
    spin.SetToLastFrame();
    spin.Update();
    EXPECT_EQ(SoundLines("/ui/battle/end_turn"), 4u);
    // Below 0 it wraps to the last frame.
    EXPECT_EQ(Frames(spin, 5), (std::vector<int>{1, 0, 0, 0, 1}));
}

TEST_F(AnimationTest, HoldOnTheLastFrameFadesOutThenEnds)
{
    Run("ANIMS.Pop = { Image = 'fx/pop.png', NumFrames = 2, Time = 0.25 }");
    Animation pop("Pop");
    // With a hold time the last frame stays up for that many seconds before the animation ends,
    // and progress falls from 1 to 0 meanwhile.
    pop.holdTime = 1.0f;
    Frames(pop, 5);  // frame 0 (3 updates), then frame 1 ends on the 6th
    EXPECT_EQ(pop.currentFrame, 1);
    EXPECT_EQ(pop.GetProgress(), 1.0f);
    pop.Update();  // the last frame has finished: the hold starts and runs this update
    EXPECT_EQ(pop.currentFrame, 1);
    EXPECT_FLOAT_EQ(pop.holdTimer, 0.875f);
    float last = pop.GetProgress();
    EXPECT_FLOAT_EQ(last, 0.875f);
    // Six updates take the timer from 0.875 down to 0.125, and the one after the loop uses up the
    // rest.
    for (int i = 0; i < 6; ++i) {
        pop.Update();
        EXPECT_LT(pop.GetProgress(), last);
        last = pop.GetProgress();
        EXPECT_EQ(pop.currentFrame, 1);
        EXPECT_FALSE(pop.IsDone());
    }
    EXPECT_FLOAT_EQ(pop.GetHoldAlpha(), 0.125f);
    pop.Update();
    EXPECT_EQ(pop.currentFrame, 2);
    EXPECT_TRUE(pop.IsDone());
    // After a hold, progress stays at 0, whereas an animation that ended without one reports 1.
    EXPECT_EQ(pop.GetProgress(), 0.0f);
    pop.Update();
    EXPECT_EQ(pop.GetProgress(), 0.0f);
}

TEST_F(AnimationTest, UnknownKeysAndRowsAreRefused)
{
    Animation none("NoSuchAnim");
    EXPECT_TRUE(none.empty);
    // An animation without a usable definition counts as done from the start, so code waiting for
    // its end does not wait forever, and Update leaves its frame alone.
    EXPECT_TRUE(none.IsDone());
    none.Update();
    EXPECT_EQ(none.currentFrame, 0);
    Animation blank("");
    EXPECT_TRUE(blank.IsDone());
    Animation defaultMade;
    EXPECT_TRUE(defaultMade.IsDone());
    EXPECT_EQ(defaultMade.posX, -1);

    Run("ANIMS.NoImage = { NumFrames = 2 }");
    EXPECT_TRUE(Animation("NoImage").empty);

    Run("ANIMS.Rows = { Image = 'fx/rows.png', NumFrames = 2, Height = 3 }");
    Animation rows("Rows");
    // SetRow answers whether the row changed. Height 3 allows rows 0 to 2; a refused row leaves
    // the current one in place.
    EXPECT_FALSE(rows.SetRow(0));  // already
    EXPECT_TRUE(rows.SetRow(2));
    EXPECT_FALSE(rows.SetRow(3));
    EXPECT_FALSE(rows.SetRow(-1));
    EXPECT_EQ(rows.definition.currentRow, 2);
    // Setting the animation again goes back to row 0.
    rows.SetAnimation(false);
    EXPECT_EQ(rows.definition.currentRow, 0);
    // Positions lose their fraction towards zero: -2.2 becomes -2, where rounding down would give
    // -3.
    rows.SetPosition(3.7f, -2.2f);
    float x = 0, y = 0;
    rows.GetPosition(x, y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, -2.0f);
}
