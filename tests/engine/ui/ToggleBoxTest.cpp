/*
 * Drives a toggle box through pointer moves, selection and activation, then compares its checked
 * flag with the stored setting and the count of sounds played. Input mode, settings and sound
 * counts live outside the box, so tests that loop over cases call ResetAll before each one. The
 * last test checks the rectangles and positions the box reports.
 */
#include "engine/ui/ToggleBox.h"

#include "WidgetTestSupport.h"
#include "Utilities/FontControl.h"

using namespace widget_test;

namespace {
class ToggleBoxTest : public WidgetTest {};
}  // namespace

TEST_F(ToggleBoxTest, BoundSettingsFlipAndShow)
{
    struct Case {
        const char* key;
        int stored;
        bool shownBefore;
        int storedAfter;
        bool shownAfter;
    };
    // The two no_ keys show inverted: a stored 1 is unchecked, and activating stores 0 and shows
    // checked. For fullscreen only 1 shows as checked, so 2 starts unchecked and goes to 1, not 0.
    for (const Case& c : {Case{"no_confirm", 1, false, 0, true}, Case{"no_limit", 0, true, 1, false},
                          Case{"fullscreen", 2, false, 1, true}, Case{"fullscreen", 1, true, 0, false}}) {
        ResetAll();
        SetSetting(c.key, c.stored);
        ToggleBox t("Label", 100, 100);
        t.SetSetting(c.key);
        t.RefreshFromSetting();
        EXPECT_EQ(t.checked, c.shownBefore) << c.key << c.stored;
        t.MouseMove(110, 110, false);
        EXPECT_TRUE(t.Activate());
        EXPECT_EQ(Played("/ui/general/button_confirm"), 1);
        EXPECT_EQ(GetSetting(c.key, -1), c.storedAfter) << c.key << c.stored;
        // Reads the store again, so the check covers what Activate wrote and not just a flag
        // flipped in memory.
        t.RefreshFromSetting();
        EXPECT_EQ(t.checked, c.shownAfter) << c.key << c.stored;
    }
}

TEST_F(ToggleBoxTest, HoverByBoxLabelTouchAreaAndExtraRectangle)
{
    struct Case {
        int mode;
        Point p;
        bool over;
    };
    const Case cases[] = {
        {INPUT_MOUSE, Point(110, 110), true},   // the box
        {INPUT_MOUSE, Point(100, 110), false},  // its border
        {INPUT_MOUSE, Point(97, 110), false},
        {INPUT_TOUCH, Point(97, 110), true},    // touch reaches 5 further
        {INPUT_MOUSE, Point(200, 108), true},   // the label area
        {INPUT_MOUSE, Point(400, 400), true},   // the owner's extra rectangle
        {INPUT_MOUSE, Point(600, 600), false},
    };
    for (const Case& c : cases) {
        ResetAll();
        SetMode(c.mode);
        ToggleBox t("Label", 100, 100);
        t.labelX = 130;
        t.labelY = 100;
        t.labelWidth = 100;
        t.labelHeight = 20;
        t.extraRect = Rect2D(390, 390, 20, 20);
        t.MouseMove(c.p.x, c.p.y, false);
        EXPECT_EQ(t.IsMouseOver(), c.over) << c.p.x << "," << c.p.y;
        EXPECT_EQ(t.IsHighlighted(), c.over);
        EXPECT_EQ(Played("/ui/general/highlight_button"), c.over ? 1 : 0);
        // The bound is at most 1, not equality with the earlier count, because the border case
        // steps from x 100 to 101 and may enter the box for the first time here.
        t.MouseMove(c.p.x + 1, c.p.y, false);  // moving within: no second sound
        EXPECT_LE(Played("/ui/general/highlight_button"), 1);
    }
}

TEST_F(ToggleBoxTest, DisabledIgnoresActivationAndGamepadSelectionActivates)
{
    ToggleBox t("Label", 100, 100);
    t.enabled = false;
    t.SetSelected(true);
    // The box is now both selected and under the pointer, so only the disabled flag can account
    // for the silence and the refused activation.
    t.MouseMove(110, 110, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 0);
    EXPECT_FALSE(t.Activate());
    EXPECT_FALSE(t.checked);
    ToggleBox pad("Label", 100, 100);
    pad.SetSelected(true);  // the pointer is nowhere near
    EXPECT_TRUE(pad.Activate());
    EXPECT_TRUE(pad.checked);
    EXPECT_TRUE(pad.Activate());
    EXPECT_FALSE(pad.checked);
}

TEST_F(ToggleBoxTest, RowRectangleAndArabicMirroring)
{
    ToggleBox t("Label", 100, 100);
    t.labelWidth = 80;
    t.labelHeight = 20;
    EXPECT_EQ(t.GetRect(), Rect2D(100, 99, 115, 20));
    SetTouchInputMode();
    // Touch widens the row by 40 on the left and 25 on the right: 100 to 215 becomes 60 to 240.
    EXPECT_EQ(t.GetRect(), Rect2D(60, 99, 180, 20));
    SetMouseInputMode();
    textLanguageOverride = 17;
    ToggleBox m("Label", 0, 0);
    m.mirrorWidth = 400;
    m.centred = false;
    m.SetPosition(100, 50);
    // Mirrored x is 100 + 400 - 25 = 475, while GetPosition still returns the unmirrored point.
    EXPECT_EQ(m.x, 475);
    EXPECT_EQ(m.GetPosition(), Point(100, 50));
    // With the override cleared, the same mirrorWidth of 400 leaves x at 100.
    textLanguageOverride = 0;
    ToggleBox plain("Label", 0, 0);
    plain.mirrorWidth = 400;
    plain.centred = false;
    plain.SetPosition(100, 50);
    EXPECT_EQ(plain.x, 100);
    plain.SetTextOffset(4, 6);
    // 100 + 25 + the offset 4 gives 129; y takes just its offset, 50 + 6.
    EXPECT_EQ(plain.labelX, 129);
    EXPECT_EQ(plain.labelY, 56);
}
