// The value bar drawn into a real frame: frame, background and cell colours where the layout
// puts them.
#include "engine/ui/ValueBar.h"

#include "../../Utilities/GlTestWindow.h"

using namespace gltest;

class ValueBarGlTest : public GlWindowTest {};

TEST_F(ValueBarGlTest, CellsFrameAndLossColourOnBothPaths)
{
    for (bool gl2 : {true, false}) {
        ASSERT_TRUE(UsePath(gl2));
        BeginFrame(nullptr, false);
        ValueBar bar(3, 4);
        bar.ChangeValue(-1);  // value 2; cell 2 shows the loss
        Rect2D frame = bar.Draw(100, 100, GL_Color(0.0f, 0.0f, 255.0f, 1.0f), GL_Color(255.0f, 255.0f, 255.0f, 1.0f));
        EXPECT_EQ(frame, Rect2D(106, 97, 23, 9));
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        // Cells are 5 wide (4 drawn and a gap) from x = 108, rows 99 to 103.
        Rgba cell0 = Pixel(109, 101), cell1 = Pixel(114, 101), cell2 = Pixel(119, 101), cell3 = Pixel(124, 101);
        EXPECT_TRUE(Near(cell0, 0, 0, 255)) << path << Describe(cell0);
        EXPECT_TRUE(Near(cell1, 0, 0, 255)) << path << Describe(cell1);
        EXPECT_TRUE(Near(cell2, 255, 50, 50)) << path << Describe(cell2);
        EXPECT_TRUE(Near(cell3, 13, 15, 23)) << path << Describe(cell3);
        Rgba edge = Pixel(106, 97);
        EXPECT_TRUE(Near(edge, 255, 255, 255)) << path << Describe(edge);
        Rgba gap = Pixel(112, 101);  // the column between cells 0 and 1 shows the background
        EXPECT_TRUE(Near(gap, 13, 15, 23)) << path << Describe(gap);
        ReleaseShaderProgram();
    }
}
