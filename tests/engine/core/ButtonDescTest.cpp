/*
 * Compares each ButtonDesc constructor tried here, field by field, with a complete expected
 * record, so a default that differs between constructors shows up under the trace naming its
 * arguments.
 */
#include <gtest/gtest.h>

#include "engine/core/ButtonDesc.h"

namespace {

struct Expected {
    std::string image;
    Point pos;
    std::string label;
    Rect2D hitstats;
    int textSize;
    bool localizedArt;
};

void ExpectDesc(const ButtonDesc& d, const Expected& e)
{
    EXPECT_EQ(d.image, e.image);
    EXPECT_EQ(d.pos, e.pos);
    EXPECT_EQ(d.label, e.label);
    EXPECT_EQ(d.hitstats, e.hitstats);
    EXPECT_EQ(d.textSize, e.textSize);
    EXPECT_EQ(d.localizedArt, e.localizedArt);
}

TEST(ButtonDescTest, EveryConstructorFillsTheFieldsItLeavesOut)
{
    const Rect2D r(10, 20, 100, 40);
    // What hitstats holds when no rectangle is given: the corner (-1, -1) with zero size. The
    // constructors that do take a rectangle also derive pos from its corner, so (10, 20, 100, 40)
    // gives Point(10, 20).
    const Rect2D none(-1, -1, 0, 0);
    {
        SCOPED_TRACE("no arguments");
        ExpectDesc(ButtonDesc(), {"", Point(0, 0), "", none, 9, false});
    }
    {
        SCOPED_TRACE("rect, label, size");
        ExpectDesc(ButtonDesc(r, "Button_Ok", 14), {"", Point(10, 20), "Button_Ok", r, 14, false});
    }
    {
        SCOPED_TRACE("rect, label");
        ExpectDesc(ButtonDesc(r, "Button_Ok"), {"", Point(10, 20), "Button_Ok", r, 9, false});
    }
    {
        SCOPED_TRACE("image, point, bool");
        ExpectDesc(ButtonDesc("ui/btn", Point(3, 4), true), {"ui/btn", Point(3, 4), "", none, 9, true});
    }
    {
        SCOPED_TRACE("image, point");
        ExpectDesc(ButtonDesc("ui/btn", Point(3, 4)), {"ui/btn", Point(3, 4), "", none, 9, false});
    }
}

}  // namespace
