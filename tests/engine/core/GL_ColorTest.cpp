/*
 * Checks how GL_Color is built, copied with changes and recognised as the no-colour value.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/core/GL_Color.h"

namespace {

void ExpectColor(const GL_Color& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(GL_ColorTest, ConstructionAndAssignment)
{
    ExpectColor(GL_Color(), 1, 1, 1, 1);
    ExpectColor(GL_Color(255, 128, 0), 255, 128, 0, 1);
    ExpectColor(GL_Color(1, 2, 3, 0.25f), 1, 2, 3, 0.25f);
    GL_Color c;
    c = GL_Color(10, 20, 30, 0.5f);
    ExpectColor(c, 10, 20, 30, 0.5f);
}

TEST(GL_ColorTest, DerivedCopiesLeaveTheOriginalAlone)
{
    const GL_Color c(255, 128, 0);
    // Only the colour channels are divided by 255; alpha is on a 0 to 1 scale already and stays 1.
    ExpectColor(c.Normalize(), 1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
    EXPECT_NEAR(c.Normalize().g, 0.50196f, 1e-5);
    ExpectColor(c.WithAlpha(0.3f), 255, 128, 0, 0.3f);
    ExpectColor(GL_Color(100, 50, 10, 0.5f).ScaleRGB(0.5f), 50, 25, 5, 0.5f);
    ExpectColor(c, 255, 128, 0, 1);
}

TEST(GL_ColorTest, NoneIsRecognisedByItsComponents)
{
    EXPECT_TRUE(COLOR_NONE.IsNone());
    EXPECT_EQ(COLOR_NONE.r, FLT_MAX);
    EXPECT_EQ(COLOR_NONE.a, 1.0f);
    // Alpha plays no part in the match, so 0.2 still counts as none, while a blue of 0 two lines
    // down is enough to fail it.
    EXPECT_TRUE(GL_Color(FLT_MAX, FLT_MAX, FLT_MAX, 0.2f).IsNone());
    EXPECT_FALSE(GL_Color().IsNone());
    EXPECT_FALSE(GL_Color(FLT_MAX, FLT_MAX, 0).IsNone());
}

}  // namespace
