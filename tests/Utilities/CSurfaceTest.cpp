// The parts of the textured drawing layer that need no window: batch building, pixel and
// palette buffers, and the glued shader sources.
#include <gtest/gtest.h>

#include <cstring>

#include "Utilities/CSurface.h"
#include "Utilities/Shader.h"
#include "Utilities/ShaderProgram.h"
#include "support/LogCapture.h"

namespace {
// Copies the four channels in memory order, so byte 0 is red whatever the machine's byte order. On
// a little-endian machine Pack(12, 34, 56, 255) is 0xFF38220C.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

// Corners run A top left, B top right, C bottom right, D bottom left, with y growing downwards and
// texture coordinates from 0 to 1. The vertex numbers expected in the tests below depend on this
// order.
std::vector<TexturedVertex> Quad(float x, float y, float w, float h)
{
    return {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
}
}  // namespace

TEST(MultiImageTest, QuadsSplitIntoTwoTrianglesAndKeepTheirOwnCopy)
{
    std::vector<TexturedVertex> quads = Quad(0, 0, 10, 10);
    const std::vector<TexturedVertex> second = Quad(20, 0, 10, 10);
    quads.insert(quads.end(), second.begin(), second.end());
    TextureRecord tex;
    tex.id = 7;

    std::unique_ptr<MultiImage> batch = CreateMultiImage(&tex, quads, 1, 1, 1, 1);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->vertexCount, 12);
    EXPECT_EQ(batch->floatsPerVertex, 4);
    EXPECT_TRUE(batch->textured);
    EXPECT_EQ(batch->texture.id, 7u);
    // A tint of four ones changes nothing, so the batch is not marked as tinted. The alpha of 0.5
    // further down is enough to mark it.
    EXPECT_FALSE(batch->tinted);
    EXPECT_FALSE(batch->vertexColors);
    EXPECT_TRUE(batch->indices.empty());
    // A, B, C then A, C, D for each quad.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 12; ++i) {
        // Maps an output vertex back to its source corner. For i = 10 the quad is 10 / 6 = 1 and
        // order[4] is 2, giving quads[6], corner C of the second quad at (30, 10).
        const TexturedVertex& expect = quads[(i / 6) * 4 + order[i % 6]];
        EXPECT_EQ(batch->vertices[i * 4], expect.x) << i;
        EXPECT_EQ(batch->vertices[i * 4 + 1], expect.y) << i;
        EXPECT_EQ(batch->vertices[i * 4 + 2], expect.u) << i;
    }
    quads[0].x = 999;  // the batch does not see later changes
    EXPECT_EQ(batch->vertices[0], 0.0f);

    batch = CreateMultiImage(nullptr, Quad(0, 0, 1, 1), 1, 1, 1, 0.5f);
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->textured);
    EXPECT_TRUE(batch->tinted);
    EXPECT_EQ(batch->tint[3], 0.5f);
}

TEST(MultiImageTest, BadCountsAreRefusedWithALogLine)
{
    // A count has to be a non-zero multiple of four. Zero is refused silently, while 6 is refused
    // with a message although it would make two whole triangles, because the input is quads.
    struct Case {
        size_t count;
        const char* log;
    } cases[] = {{0, ""}, {6, "Bad vertex count 6 for MultiImage\n"}, {3, "Bad vertex count 3 for MultiImage\n"}};
    for (const Case& t : cases) {
        // Each case gets its own capture, opened before the call, so Take() returns only what that
        // case logged.
        test_support::LogCapture logged;
        std::unique_ptr<MultiImage> batch = CreateMultiImage(nullptr, std::vector<TexturedVertex>(t.count), 1, 1, 1, 1);
        EXPECT_EQ(logged.Take(), t.log);
        EXPECT_EQ(batch, nullptr);
    }
    test_support::LogCapture logged;
    EXPECT_EQ(CreateMultiImageColor(nullptr, std::vector<TexturedColoredVertex>(5)), nullptr);
    EXPECT_EQ(logged.Take(), "Bad vertex count 5 for MultiImageColor\n");
    // Drawing nothing is harmless.
    DrawMultiImageWhite(nullptr);
}

TEST(MultiImageTest, TextureRegionsMapCoordinatesIntoTheSharedTexture)
{
    TextureRecord region;
    // With a region set, a coordinate becomes offset + coordinate * scale. Here u covers 0.5 to
    // 1.0 and v covers 0.25 to 0.5 of the shared texture.
    region.hasRegion = true;
    region.uOffset = 0.5f;
    region.vOffset = 0.25f;
    region.uScale = 0.5f;
    region.vScale = 0.25f;

    std::unique_ptr<MultiImage> batch = CreateMultiImage(&region, Quad(0, 0, 4, 4), 1, 1, 1, 1);
    ASSERT_NE(batch, nullptr);
    // Vertex 2 is corner C with (1, 1).
    EXPECT_FLOAT_EQ(batch->vertices[2 * 4 + 2], 1.0f);
    // v of C is 0.25 + 1 * 0.25 = 0.5. Corner A has (0, 0), so it lands on the offsets themselves.
    EXPECT_FLOAT_EQ(batch->vertices[2 * 4 + 3], 0.5f);
    EXPECT_FLOAT_EQ(batch->vertices[0 * 4 + 2], 0.5f);
    EXPECT_FLOAT_EQ(batch->vertices[0 * 4 + 3], 0.25f);

    std::vector<TexturedColoredVertex> colored = {
        {0, 0, 0, 0, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 1, 0, 1}, {1, 1, 1, 1, 0, 0, 1, 1}, {0, 1, 0, 1, 1, 1, 1, 1}};
    batch = CreateMultiImageColor(&region, colored);
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->vertexColors);
    EXPECT_EQ(batch->floatsPerVertex, 8);
    // Two position floats and two texture floats come first, so the four colour floats start at 4
    // and a vertex takes 8.
    EXPECT_EQ(batch->colorOffset, 4);
    EXPECT_EQ(batch->vertexCount, 6);
    EXPECT_FLOAT_EQ(batch->vertices[2 * 8 + 2], 1.0f);   // u of C mapped
    EXPECT_FLOAT_EQ(batch->vertices[2 * 8 + 6], 1.0f);   // C is blue
    // Output vertex 5 is the fourth source corner, as the last entry of the A, C, D triangle. Its
    // red is at 5 * 8 + 4 = 44.
    EXPECT_FLOAT_EQ(batch->vertices[5 * 8 + 4], 1.0f);   // D is white
}

TEST(MultiImageTest, QuadImageRotatesItsCornersAboutTheCentre)
{
    std::unique_ptr<MultiImage> plain = CreateQuadImage(nullptr, 10, 20, 40, 20, 0, 0, 1, 1, 1, 1, 1, 1, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->vertexCount, 6);
    // The box spans x 10 to 50 and y 20 to 40, listed in the same A, B, C, A, C, D order as the
    // other batches.
    const float expect[6][2] = {{10, 20}, {50, 20}, {50, 40}, {10, 20}, {50, 40}, {10, 40}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(plain->vertices[i * 4], expect[i][0]);
        EXPECT_FLOAT_EQ(plain->vertices[i * 4 + 1], expect[i][1]);
    }
    // 90 degrees clockwise on screen about (30, 30): the top-left corner goes to the top right.
    std::unique_ptr<MultiImage> turned = CreateQuadImage(nullptr, 10, 20, 40, 20, 0, 0, 1, 1, 1, 1, 1, 1, 90);
    // Corner A is (-20, -10) from the centre. With y pointing down, a clockwise quarter turn takes
    // (x, y) to (-y, x), here (10, -20), which is (40, 10) on screen. The tolerance allows for
    // rounding in the sine and cosine.
    EXPECT_NEAR(turned->vertices[0], 40.0f, 1e-4);
    EXPECT_NEAR(turned->vertices[1], 10.0f, 1e-4);
    EXPECT_FLOAT_EQ(turned->vertices[2], 0.0f);  // texture coordinates stay with their corner
}

TEST(PixelBufferTest, ShadedPixelsAndGrayFromGreen)
{
    // Three pixels per row, so entry i sits at (i % 3, i / 3). Alpha 125 and 126 straddle the
    // threshold, and a shaded pixel also needs at least one colour channel within 3..254.
    const uint32_t source[6] = {
        Pack(10, 200, 30, 255),  // opaque: shaded
        Pack(10, 200, 30, 125),  // too transparent
        Pack(255, 255, 255, 200), // half-transparent pure white: not shaded
        Pack(0, 2, 255, 200),    // no channel in 3..254
        Pack(0, 100, 0, 126),    // a mid channel: shaded
        Pack(1, 2, 3, 0),
    };
    PixelBuffer buffer(source, 3, 2);
    const bool expect[6] = {true, false, false, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buffer.IsShadedPixel(i % 3, i / 3), expect[i]) << i;
    // Coordinates outside the buffer answer false instead of being turned into an index: (0, 2)
    // would be entry 6 of 6.
    EXPECT_FALSE(buffer.IsShadedPixel(-1, 0));
    EXPECT_FALSE(buffer.IsShadedPixel(3, 0));
    EXPECT_FALSE(buffer.IsShadedPixel(0, 2));

    PixelBuffer shared = buffer;  // shares the pixels
    // Only shaded pixels change: green is copied into red and blue, and alpha becomes 255. The
    // result is read through the other buffer to show that both hold the same pixels.
    buffer.GrayFromGreen();
    const uint8_t* p = shared.PixelBytes(0, 0);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 255);
    // Entry 1 * 3 + 1 = 4, whose green is 100 and whose alpha rises from 126 to 255.
    p = shared.PixelBytes(1, 1);
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[3], 255);
    p = shared.PixelBytes(2, 0);  // untouched
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 200);
    EXPECT_EQ(source[0], Pack(10, 200, 30, 255)) << "the source is copied, not shared";

    // A buffer made from a size alone starts with every pixel zero.
    PixelBuffer empty(4, 3);
    EXPECT_EQ(empty.pixels->size(), 12u);
    EXPECT_EQ((*empty.pixels)[11], 0u);
    // Release() drops the pixel pointer, and IsShadedPixel still has to answer false afterwards
    // without reading through it.
    empty.Release();
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_FALSE(empty.IsShadedPixel(0, 0));
}

TEST(PixelBufferTest, PackedColoursAndPaletteEntries)
{
    GL_Color c = ColorFromRGBA(Pack(12, 34, 56, 255));
    EXPECT_EQ(c.r, 12.0f);
    EXPECT_EQ(c.g, 34.0f);
    EXPECT_EQ(c.b, 56.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Only alpha is scaled to 0..1, here 51 / 255 = 0.2. Red, green and blue stay in 0..255.
    EXPECT_FLOAT_EQ(ColorFromRGBA(Pack(0, 0, 0, 51)).a, 0.2f);

    EXPECT_EQ(PackPaletteEntry(3, 2), 3 + 2 * 256);
    // Both arguments wrap at 256: 263 becomes 7 and 513 becomes 1, so neither can spill into the
    // other's byte.
    EXPECT_EQ(PackPaletteEntry(256 + 7, 512 + 1), 7 + 256);
    PaletteBuffer palette(3);
    EXPECT_EQ(palette.entries->size(), 3u * 256);
    // Column 255 of row 2 is entry 2 * 256 + 255 = 767, the last of 768, and it receives 1 + 1 *
    // 256 = 257.
    palette.At(255, 2) = PackPaletteEntry(1, 1);
    EXPECT_EQ((*palette.entries)[2 * 256 + 255], 257);
    EXPECT_EQ((*palette.entries)[0], 0);
}

TEST(ShaderSourceTest, VariantHeadersAndGluedSources)
{
    // The variant number is a set of bits: 1 adds the alpha test and 2 the palette. With both set,
    // the alpha test line comes first.
    EXPECT_EQ(ShaderVariantDefines(0), "");
    EXPECT_EQ(ShaderVariantDefines(1), "#define _ALPHA_TEST\n");
    EXPECT_EQ(ShaderVariantDefines(2), "#define _PALETTE\n");
    EXPECT_EQ(ShaderVariantDefines(3), "#define _ALPHA_TEST\n#define _PALETTE\n");
    // The header, an empty line, the shared text, a line feed and the file's own text.
    EXPECT_EQ(ComposeShaderSource(ShaderVariantDefines(3), "shared", "own"),
              "#define _ALPHA_TEST\n#define _PALETTE\n\nshared\nown");
    // The line feed after the header stays even when the header is empty.
    EXPECT_EQ(ComposeShaderSource("", "shared", "own"), "\nshared\nown");

    // Both tables are indexed by constant number, so their order is part of the check. Raising
    // SHADER_CONST_COUNT would leave null names and zero types at their ends until they are
    // extended.
    const char* names[SHADER_CONST_COUNT] = {"viewProjMatrix", "materialColor",  "alphaTestParams",
                                             "paletteRParams", "paletteGParams", "paletteBParams"};
    const int types[SHADER_CONST_COUNT] = {SHADER_CONST_TYPE_MATRIX, SHADER_CONST_TYPE_COLOR, SHADER_CONST_TYPE_VEC4,
                                           SHADER_CONST_TYPE_VEC4,   SHADER_CONST_TYPE_VEC4,  SHADER_CONST_TYPE_VEC4};
    for (int i = 0; i < SHADER_CONST_COUNT; ++i) {
        EXPECT_STREQ(GetShaderConstName(i), names[i]);
        EXPECT_EQ(CShader::GetShaderConstType(i), types[i]);
    }
}
