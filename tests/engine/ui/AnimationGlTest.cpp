// A sprite sheet drawn through Animation: the frame's column and row of the sheet land on screen.
#include "engine/ui/Animation.h"

#include <cstring>
#include <memory>

#include "../../Utilities/GlTestWindow.h"

using namespace gltest;

namespace {

// A sheet of 4 columns x 2 rows, each cell 2 x 2 pixels of one colour.
Rgba SheetColour(int column, int row) { return Rgba{column * 60, row == 0 ? 200 : 40, row == 0 ? 0 : 220, 255}; }

// Fills 8 x 4 pixels by halving the coordinates, so pixel (5, 1) belongs to column 2, row 0.
unsigned int MakeSheet()
{
    uint8_t bytes[8 * 4 * 4];
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            Rgba c = SheetColour(x / 2, y / 2);
            uint8_t* p = bytes + (y * 8 + x) * 4;
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    }
    uint32_t pixels[32];
    // Copying the bytes keeps red, green, blue and alpha in memory order whatever the machine's
    // byte order.
    std::memcpy(pixels, bytes, sizeof(pixels));
    return PixelBuffer(pixels, 8, 4).CreateTexture();
}

}  // namespace

class AnimationGlTest : public GlWindowTest {};

TEST_F(AnimationGlTest, TheCurrentFramesColumnAndRowAreDrawn)
{
    // Both rendering paths must give the same picture, so the whole scene is rebuilt for each one.
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        auto image = std::make_unique<ImageData>();
        TextureRecord texture;
        texture.id = MakeSheet();
        texture.width = 8;
        texture.height = 4;
        image->normal = texture;
        AnimationScriptValues values;
        values.image = "test/sheet.png";
        // 8 pixels over 4 frames make cells 2 wide, and a height of 2 splits the sheet into two
        // rows.
        values.numFrames = 4;
        values.height = 2;
        // Maps the play position to a sheet column: position 0 shows column 2, position 1 column
        // 0, position 2 column 3.
        values.frames = {2, 0, 3};

        Animation anim;
        anim.empty = false;
        anim.definition = BuildAnimationDefinition("Sheet", values, image.get());
        anim.drawWidth = anim.definition.frameWidth;
        anim.drawHeight = anim.definition.frameHeight;
        anim.scale = 10.0f;
        anim.Restart();

        BeginFrame(nullptr, false);
        anim.SetPosition(100, 100);
        anim.Draw(GL_Color(255, 255, 255, 1));  // frame 0 shows column 2, top row
        anim.currentFrame = 2;                  // column 3
        anim.SetPosition(200, 100);
        anim.Draw(GL_Color(255, 255, 255, 1));
        ASSERT_TRUE(anim.SetRow(1));
        // Draws play position 1 at a place of its own, and currentFrame has to remain 2
        // afterwards.
        anim.DrawFrameAt(1, 300, 100);  // column 0, bottom row
        EXPECT_EQ(anim.currentFrame, 2);

        // Each probe lies 10 pixels inside a 20-pixel sprite, at its centre and well away from
        // blended edges.
        Rgba a = Pixel(110, 110), b = Pixel(210, 110), c = Pixel(310, 110), outside = Pixel(125, 110);
        Rgba ea = SheetColour(2, 0), eb = SheetColour(3, 0), ec = SheetColour(0, 1);
        EXPECT_TRUE(Near(a, ea.r, ea.g, ea.b)) << path << Describe(a);
        EXPECT_TRUE(Near(b, eb.r, eb.g, eb.b)) << path << Describe(b);
        EXPECT_TRUE(Near(c, ec.r, ec.g, ec.b)) << path << Describe(c);
        EXPECT_TRUE(Near(outside, 0, 0, 0)) << path << Describe(outside);  // 2 x 10 pixels wide: ends at 120
        // Drawing must leave no matrix pushed, or later drawing would be shifted.
        EXPECT_EQ(GetMatrixDepth(), 0);
        ReleaseShaderProgram();
    }
}
