// The drawing layer in a real window: what each render path puts on screen, read back pixel
// by pixel. Both paths must draw the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/GlTestWindow.h"
#include "Utilities/LayerCache.h"
#include "Utilities/ScreenFill.h"
#include "Utilities/ShaderProgram.h"
#include "engine/ui/ScreenStack.h"
#include "support/LogCapture.h"

using gltest::Describe;
using gltest::Near;
using gltest::Rgba;

namespace {
const GL_Color kRed(255, 0, 0, 1);
const GL_Color kGreen(0, 255, 0, 1);
const GL_Color kBlue(0, 0, 255, 1);

struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
};

class CSurfaceGlTest : public gltest::GlWindowTest {
protected:
    void ExpectProbes(const std::vector<Probe>& probes, const char* path)
    {
        for (const Probe& p : probes) {
            Rgba px = Pixel(p.x, p.y);
            EXPECT_TRUE(Near(px, p.r, p.g, p.b, 4))
                << path << ": " << p.what << " at (" << p.x << ", " << p.y << ") is " << Describe(px);
        }
    }
};

void DrawPrimitiveScene()
{
    BeginFrame(nullptr, false);
    DrawRect(10, 10, 50, 30, kRed);
    DrawRect(100, 10, 100, 20, kRed, kBlue);
    PushColor(GL_Color(1, 1, 1, 0.5f));
    DrawRect(250, 10, 40, 40, COLOR_WHITE);
    PopColor();
    DrawLine(10, 100, 200, 100, 4, kGreen);
    DrawTriangle(300, 100, 400, 100, 300, 200, GL_Color(1, 1, 0, 1));
    DrawCircle(500, 150, 40, GL_Color(0, 255, 255, 1));
    DrawArc(650, 150, 40, 90, GL_Color(255, 0, 255, 1));
    DrawRectOutline(700, 300, 100, 80, 4, COLOR_WHITE);
    DrawEllipse(900, 150, 60, 30, GL_Color(255, 128, 0, 1));
    DrawArrow(1000, 300, 60, 60, DIR_UP, kGreen);
    PushMatrix();
    Translate(100, 400, 0);
    Scale(2, 2, 1);
    DrawRect(0, 0, 20, 20, kBlue);
    PopMatrix();
    EndFrameScissor();
}

const std::vector<Probe> kPrimitiveProbes = {
    {"flat rect", 30, 20, 255, 0, 0},
    {"background", 5, 5, 0, 0, 0},
    {"gradient left", 101, 20, 252, 0, 3},
    {"gradient right", 198, 20, 3, 0, 252},
    {"half-faded white", 270, 30, 128, 128, 128},
    {"line", 100, 100, 0, 255, 0},
    {"beside the line", 100, 105, 0, 0, 0},
    {"triangle", 320, 120, 255, 255, 0},
    {"past the hypotenuse", 390, 190, 0, 0, 0},
    {"circle centre", 500, 150, 0, 255, 255},
    {"circle rim", 535, 150, 0, 255, 255},
    {"outside the circle", 545, 150, 0, 0, 0},
    {"arc quarter below right", 670, 170, 255, 0, 255},
    {"arc: no upper left", 630, 130, 0, 0, 0},
    {"outline left band", 702, 340, 255, 255, 255},
    {"outline top band", 750, 302, 255, 255, 255},
    {"outline inside", 750, 340, 0, 0, 0},
    {"outside the outline", 697, 340, 0, 0, 0},
    {"ellipse", 950, 150, 255, 128, 0},
    {"above the ellipse", 900, 185, 0, 0, 0},
    {"arrow tip (up)", 1030, 305, 0, 255, 0},
    {"arrow head base, upper half", 1010, 325, 0, 255, 0},
    {"arrow shaft, lower half", 1030, 350, 0, 255, 0},
    {"beside the shaft", 1010, 340, 0, 0, 0},
    {"scaled rect", 138, 438, 0, 0, 255},
    {"past the scaled rect", 142, 420, 0, 0, 0},
};
}  // namespace

TEST_F(CSurfaceGlTest, PrimitivesDrawTheSamePictureOnBothPaths)
{
    std::vector<uint8_t> frames[2];
    for (int i = 0; i < 2; ++i) {
        const bool gl2 = i == 0;
        ASSERT_TRUE(UsePath(gl2));
        DrawPrimitiveScene();
        ExpectProbes(kPrimitiveProbes, gl2 ? "OpenGL 2.0" : "OpenGL 1");
        EXPECT_EQ(GetMatrixDepth(), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        frames[i] = ReadFrame();
        ReleaseShaderProgram();
    }
    int differing = 0;
    for (size_t p = 0; p < frames[0].size(); p += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(frames[0][p + c] - frames[1][p + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LT(differing, 50) << "pixels that differ between the two paths";
}

TEST_F(CSurfaceGlTest, ScissorAndStencilClipOnBothPaths)
{
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        BeginFrame(nullptr, false);

        // A scissor in virtual units from the top clips a full-screen fill.
        PushScissor(100, 100, 200, 100, true);
        DrawRect(0, 0, 1280, 720, kGreen);
        PopScissor();
        EXPECT_EQ(GetScissorDepth(), 1u);

        // A pushed rectangle replaces the one below; one of no size turns clipping off.
        PushScissor(0, 0, 1, 1, false);
        PushScissor(0, 0, 0, 0, false);
        DrawRect(700, 10, 20, 20, kBlue);
        PopScissor();
        DrawRect(750, 10, 20, 20, kBlue);
        PopScissor();

        // Stencil: a circle marks the mask (an invisible rectangle does not), the content shows
        // only through it, and popping the mode ends the masking.
        PushStencilMode();
        SetStencilMode(STENCIL_WRITE, 2, 2, GL_GREATER);
        DrawCircle(500, 400, 50, COLOR_WHITE);
        DrawRect(700, 350, 100, 100, GL_Color(255, 255, 255, 0));
        SetStencilMode(STENCIL_TEST, 2, 2, GL_EQUAL);
        DrawRect(400, 300, 500, 200, kRed);
        PopStencilMode();
        EXPECT_EQ(GetStencilMode().mode, STENCIL_OFF);
        DrawRect(1000, 600, 20, 20, kBlue);
        PopStencilMode();  // empty: stays off
        EXPECT_EQ(GetStencilMode().mode, STENCIL_OFF);
        EndFrameScissor();

        ExpectProbes({{"inside the scissor", 150, 150, 0, 255, 0},
                      {"left of the scissor", 50, 150, 0, 0, 0},
                      {"right of the scissor", 350, 150, 0, 0, 0},
                      {"below the scissor", 150, 250, 0, 0, 0},
                      {"above the scissor", 150, 50, 0, 0, 0},
                      {"unclipped after a zero scissor", 710, 20, 0, 0, 255},
                      {"clipped by the restored 1-pixel scissor", 760, 20, 0, 0, 0},
                      {"through the mask", 500, 400, 255, 0, 0},
                      {"through the mask near its rim", 455, 400, 255, 0, 0},
                      {"outside the mask", 420, 320, 0, 0, 0},
                      {"invisible mask shape left no mark", 750, 400, 0, 0, 0},
                      {"unmasked after the pop", 1010, 610, 0, 0, 255}},
                     path);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, ShaderConstantsReachWhicheverVariantIsBound)
{
    ASSERT_TRUE(UsePath(true));
    SetShaderColor(GL_Color(0.25f, 0.5f, 0.75f, 1.0f));  // nothing bound yet

    UseShader(SHADER_MATERIAL_COLOR);
    CShaderProgram* program = GetShaderProgram(SHADER_MATERIAL_COLOR);
    auto current = [] {
        GLint id = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &id);
        return static_cast<unsigned>(id);
    };
    auto materialColor = [&](int flags) {
        float v[4] = {0, 0, 0, 0};
        int location = program->GetConstLocation(flags, SHADER_CONST_MATERIAL_COLOR);
        EXPECT_GE(location, 0);
        glGetUniformfv(program->GetProgramId(flags), location, v);
        return std::vector<float>(v, v + 4);
    };
    EXPECT_EQ(current(), program->GetProgramId(0));
    EXPECT_EQ(materialColor(0), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    EnableShaderFlags(SHADER_FLAG_ALPHA_TEST);
    EnableShaderFlags(SHADER_FLAG_ALPHA_TEST);
    EXPECT_EQ(GetShaderFlags(), SHADER_FLAG_ALPHA_TEST);
    EXPECT_EQ(current(), program->GetProgramId(1));
    EXPECT_NE(program->GetProgramId(1), program->GetProgramId(0));
    EXPECT_EQ(materialColor(1), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    DisableShaderFlags(SHADER_FLAG_PALETTE);  // not set: nothing changes
    EXPECT_EQ(current(), program->GetProgramId(1));
    DisableShaderFlags(SHADER_FLAG_ALPHA_TEST);
    EXPECT_EQ(current(), program->GetProgramId(0));

    // The plain variant has no palette constants; binding it uploads the rest without error.
    EXPECT_EQ(program->GetConstLocation(0, SHADER_CONST_PALETTE_R), -1);
    EXPECT_GE(program->GetConstLocation(2, SHADER_CONST_PALETTE_R), 0);
    UseShader(SHADER_TEXTURE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ReleaseShaderProgram();
    EXPECT_EQ(current(), 0u);
    EXPECT_EQ(GetBoundShaderProgram(), nullptr);
}

TEST_F(CSurfaceGlTest, BrokenShaderFailsStartUpWithTheCompilerLog)
{
    namespace fs = std::filesystem;
    const fs::path original = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("vornholt_shaders_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy(original / "shadersOGL", dir / "shadersOGL", fs::copy_options::recursive);
    std::ofstream(dir / "shadersOGL" / "vcolor.ps") << "void main()\n{\n    gl_FragColor = undefinedThing;\n}\n";
    std::ofstream(dir / "shadersOGL" / "texture.vs") << "void main() { gl_Position = ; }\n";
    fs::remove(dir / "shadersOGL" / "vcolor_texture.ps");
    fs::current_path(dir);

    test_support::LogCapture logged;
    const bool ok = UsePath(true);
    const std::string log = logged.Take();
    fs::current_path(original);
    fs::remove_all(dir);

    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("Using Opengl 2.0 rendering path\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error compiling shader:\n"), std::string::npos) << log;
    EXPECT_NE(log.find("undefinedThing"), std::string::npos) << "the compiler's own log is passed on:\n" << log;
    EXPECT_NE(log.find("Error loading shader shadersOGL/vcolor.ps\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading shader shadersOGL/vcolor.ps (#define _ALPHA_TEST\n)\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Error loading shader shadersOGL/vcolor.ps (#define _ALPHA_TEST\n#define _PALETTE\n)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error loading shader shadersOGL/texture.vs\n"), std::string::npos) << log;
    // A failed vertex stage leaves its fragment stage untried.
    EXPECT_EQ(log.find("shadersOGL/texture.ps"), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading shader shadersOGL/vcolor_texture.ps\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error creating shader program.\n"), std::string::npos) << log;
    // Every program is still attempted: the shared vertex file of program 4 compiled.
    EXPECT_NE(log.find("Loading shader shadersOGL/vcolor_texture.vs\n"), std::string::npos) << log;
}

TEST_F(CSurfaceGlTest, ImagesAndBatchesOnBothPaths)
{
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        // 2 x 2 image, bytes R, G, B, A: red, green / blue, white.
        const uint8_t bytes[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        uint32_t pixels[4];
        std::memcpy(pixels, bytes, sizeof(pixels));
        PixelBuffer buffer(pixels, 2, 2);
        TextureRecord tex;
        tex.id = buffer.CreateTexture();
        tex.width = tex.height = 2;
        TextureRecord region = tex;
        region.hasRegion = true;
        region.uOffset = 0.5f;
        region.uScale = 0.5f;
        region.vScale = 0.5f;

        BeginFrame(nullptr, false);
        GL_BlitImageCommon(&tex, false, 0, 0, 100, 100, 0, 1, 1, 1, 1, false);
        GL_BlitImageCommon(&tex, false, 200, 0, 100, 100, 0, 1, 1, 1, 1, true);
        GL_BlitImageCommon(&tex, false, 400, 0, 100, 100, 0, 255, 255, 255, 0.5f, false);
        GL_BlitImageCommon(&tex, false, 600, 0, 100, 100, 90, 1, 1, 1, 1, false);
        GL_BlitImageCommon(&region, false, 800, 0, 50, 50, 0, 1, 1, 1, 1, false);

        std::vector<TexturedVertex> quad = {{0, 200, 0, 0}, {100, 200, 1, 0}, {100, 300, 1, 1}, {0, 300, 0, 1}};
        std::unique_ptr<MultiImage> batch = CreateMultiImage(&tex, quad, 1, 1, 1, 1);
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->vertexCount, 6);
        DrawMultiImageWhite(batch.get());
        PushTextColor(GL_Color(0.5f, 0.5f, 0.5f, 1));
        PushMatrix();
        Translate(200, 0, 0);
        DrawMultiImage(batch.get(), 1, 0, 0, 1);
        PopMatrix();
        PopTextColor();

        std::vector<TexturedColoredVertex> colored = {{400, 200, 0, 0, 0, 0, 1, 1},
                                                      {500, 200, 0, 0, 0, 0, 1, 1},
                                                      {500, 300, 0, 0, 0, 0, 1, 1},
                                                      {400, 300, 0, 0, 0, 0, 1, 1}};
        std::unique_ptr<MultiImage> plain = CreateMultiImageColor(nullptr, colored);
        ASSERT_NE(plain, nullptr);
        DrawMultiImageAlpha(plain.get(), 0.5f);

        test_support::LogCapture logged;
        std::unique_ptr<MultiImage> bad = CreateMultiImage(&tex, std::vector<TexturedVertex>(6), 1, 1, 1, 1);
        DrawMultiImageWhite(bad.get());
        GL_LowBlitImage(nullptr, false, 1200, 600, 10, 10, 0, 0, 1, 1, 1, 1, 1, 1);
        const std::string log = logged.Take();
        EXPECT_EQ(bad, nullptr);
        EXPECT_NE(log.find("Bad vertex count 6 for MultiImage\n"), std::string::npos) << log;
        EXPECT_NE(log.find("tex failed in GL_LowBlitImage"), std::string::npos) << log;
        EndFrameScissor();

        ExpectProbes({{"image top left", 25, 25, 255, 0, 0},
                      {"image top right", 75, 25, 0, 255, 0},
                      {"image bottom left", 25, 75, 0, 0, 255},
                      {"image bottom right", 75, 75, 255, 255, 255},
                      {"flipped top left", 225, 25, 0, 255, 0},
                      {"flipped top right", 275, 25, 255, 0, 0},
                      {"0..255 colour at half alpha", 425, 25, 128, 0, 0},
                      {"rotated 90: red goes top right", 675, 25, 255, 0, 0},
                      {"rotated 90: blue goes top left", 625, 25, 0, 0, 255},
                      {"region: the green quarter only", 815, 15, 0, 255, 0},
                      {"region: the green quarter only", 835, 35, 0, 255, 0},
                      {"batch", 25, 225, 255, 0, 0},
                      {"batch", 75, 275, 255, 255, 255},
                      {"recoloured batch: white becomes red", 275, 275, 255, 0, 0},
                      {"recoloured batch: green becomes black", 275, 225, 0, 0, 0},
                      {"per-vertex colours at half alpha", 450, 250, 0, 0, 128}},
                     path);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        GLuint id = tex.id;
        glDeleteTextures(1, &id);
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, LowWindowScalesTheVirtualScreenDown)
{
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        // 1280 x 600: s = 600 / 720, the virtual screen is 1536 x 720 units.
        SetScreen(1280, 600, 1280, 600);
        ASSERT_EQ(ScreenSizeX(), 1536);
        ASSERT_EQ(ScreenSizeY(), 720);
        BeginFrame(nullptr, false);
        DrawRect(0, 0, 768, 360, kRed);  // the top-left quarter of the virtual screen
        PushScissor(768, 360, 768, 360, true);
        DrawRect(0, 0, 1536, 720, kBlue);  // clipped to the bottom-right quarter
        PopScissor();
        DrawRectOutline(1200, 60, 120, 120, 6, COLOR_WHITE);
        EndFrameScissor();
        auto at = [&](const char* what, int x, int y, int r, int g, int b) {
            Rgba px = Pixel(x, y, 600);
            EXPECT_TRUE(Near(px, r, g, b, 4)) << path << ": " << what << " at (" << x << ", " << y << ") is "
                                              << Describe(px);
        };
        at("top-left quarter", 630, 290, 255, 0, 0);
        at("past the quarter", 650, 310, 0, 0, 255);
        at("top-right quarter", 900, 200, 0, 0, 0);
        at("bottom-left quarter", 300, 400, 0, 0, 0);
        at("bottom-right quarter", 1270, 590, 0, 0, 255);
        // The outline lies in window pixels 1000..1100 x 50..150, 5 pixels thick.
        at("outline left band", 1002, 100, 255, 255, 255);
        at("outline inside", 1050, 100, 0, 0, 0);
        at("outside the outline", 997, 100, 0, 0, 0);
        ReleaseShaderProgram();
        SetScreen(kWidth, kHeight, kWidth, kHeight);
    }
}

TEST_F(CSurfaceGlTest, RectangleTexturesOnTheFixedFunctionPath)
{
    if (!GLEW_ARB_texture_rectangle)
        GTEST_SKIP() << "no rectangle textures";
    ASSERT_TRUE(UsePath(false));
    g_TextureTarget = GL_TEXTURE_RECTANGLE_ARB;
    const uint8_t bytes[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    uint32_t pixels[4];
    std::memcpy(pixels, bytes, sizeof(pixels));
    TextureRecord tex;
    tex.id = PixelBuffer(pixels, 2, 2).CreateTexture();
    tex.width = tex.height = 2;
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_NE(wrap, GL_MIRRORED_REPEAT) << "no wrap mode on the rectangle target";
    float u = 0, v = 0;
    GetImageTexCoordExtent(2, 2, u, v);
    EXPECT_EQ(u, 2.0f);
    EXPECT_EQ(v, 2.0f);

    BeginFrame(nullptr, false);
    // Drawn at its own size scaled up by the matrix, the texel coordinates cover the image.
    PushMatrix();
    Scale(50, 50, 1);
    GL_BlitImageCommon(&tex, false, 0, 0, 2, 2, 0, 1, 1, 1, 1, false);
    GL_BlitImageCommon(&tex, false, 4, 0, 2, 2, 0, 1, 1, 1, 1, true);
    PopMatrix();
    EndFrameScissor();
    ExpectProbes({{"top left", 25, 25, 255, 0, 0},
                  {"top right", 75, 25, 0, 255, 0},
                  {"bottom left", 25, 75, 0, 0, 255},
                  {"flipped top left", 225, 25, 0, 255, 0},
                  {"flipped top right", 275, 25, 255, 0, 0}},
                 "OpenGL 1, rectangle target");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLuint id = tex.id;
    glDeleteTextures(1, &id);
    g_TextureTarget = GL_TEXTURE_2D;
}

TEST_F(CSurfaceGlTest, StretchedFrameIsDrawnOffscreenAndCopiedToTheWindow)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    SetSetting("fbo_support", 1);
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        // A 640 x 360 canvas shown in a 1280 x 720 window: every canvas pixel becomes 2 x 2.
        SetScreen(1280, 720, 640, 360);
        RenderTarget* target = CreateRenderTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->width, 640);
        EXPECT_EQ(target->height, 360);
        g_pCurrentRenderTarget = target;

        BeginFrame(target, true);
        DrawRect(0, 0, 100, 50, kRed);
        DrawRect(540, 310, 100, 50, kBlue);
        // Masking works on the canvas too.
        SetStencilMode(STENCIL_WRITE, 2, 2, GL_GREATER);
        DrawRect(300, 100, 20, 20, COLOR_WHITE);
        SetStencilMode(STENCIL_TEST, 2, 2, GL_EQUAL);
        DrawRect(250, 50, 200, 200, kGreen);
        SetStencilMode(STENCIL_OFF, 0, 0, 0);
        EndFrameScissor();
        PushTextColor(GL_Color(1, 0, 0, 1));
        PresentRenderTarget(target, true);
        EXPECT_EQ(GetTextColor().g, 1.0f) << "the copy empties the text colour stack";
        EXPECT_TRUE(glIsEnabled(GL_BLEND));

        ExpectProbes({{"canvas top left, scaled", 190, 90, 255, 0, 0},
                      {"past it", 210, 90, 0, 0, 0},
                      {"canvas bottom right, scaled", 1100, 700, 0, 0, 255},
                      {"masked square on the canvas", 620, 220, 0, 255, 0},
                      {"outside the mask", 560, 220, 0, 0, 0},
                      {"middle", 800, 400, 0, 0, 0}},
                     path);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        DestroyRenderTarget(target);
        EXPECT_EQ(g_pCurrentRenderTarget, nullptr);
        ReleaseShaderProgram();
        SetScreen(kWidth, kHeight, kWidth, kHeight);
    }
}

namespace {
// A 4 x 4 texture of four colour quarters, so that a wrong texture, flip or texel shows.
TextureRecord MakeQuarters(const uint8_t (&colours)[4][3])
{
    uint32_t pixels[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* c = colours[(y / 2) * 2 + x / 2];
            const uint8_t bytes[4] = {c[0], c[1], c[2], 255};
            std::memcpy(&pixels[y * 4 + x], bytes, 4);
        }
    TextureRecord tex;
    tex.id = PixelBuffer(pixels, 4, 4).CreateTexture();
    tex.width = tex.height = 4;
    return tex;
}

// A frame of many pictures of two textures: a long run of one texture with the matrix moving
// between its pictures, the two interleaved, overlapping at part alpha (their order shows), a
// tinted, a flipped, a rotated and smooth ones, and in between state changes and other draws (a
// rectangle, a scissor, a stencil mask, a program change).
void DrawManyPictures(const TextureRecord& a, const TextureRecord& b)
{
    // A run of one texture, each picture at its own translation as the board draws its spaces.
    for (int i = 0; i < 12; ++i) {
        PushMatrix();
        Translate(static_cast<float>(20 + (i % 6) * 70), static_cast<float>(20 + (i / 6) * 70), 0.0f);
        GL_BlitImageCommon(&a, false, 0, 0, 60, 60, 0, 1, 1, 1, i % 2 ? 0.5f : 1.0f, i % 3 == 0);
        PopMatrix();
    }
    // The two textures interleaved, overlapping, at part alpha.
    for (int i = 0; i < 8; ++i)
        GL_BlitImageCommon(i % 2 ? &b : &a, false, static_cast<float>(500 + i * 25), 20, 60, 60, 0, 255, 255, 255,
                           0.6f, false);
    // Another draw between pictures of one texture.
    GL_BlitImageCommon(&b, false, 20, 200, 40, 40, 0, 1, 1, 1, 1, false);
    DrawRect(30, 210, 60, 20, COLOR_WHITE);
    GL_BlitImageCommon(&b, false, 70, 200, 40, 40, 0, 1, 1, 1, 1, false);
    // A scissor: the picture before it stays whole, the ones inside are clipped.
    GL_BlitImageCommon(&a, false, 200, 200, 80, 80, 0, 1, 1, 1, 1, false);
    PushScissor(220, 220, 40, 40, true);
    GL_BlitImageCommon(&a, false, 300, 200, 80, 80, 0, 1, 1, 1, 1, false);
    GL_BlitImageCommon(&a, false, 200, 200, 80, 80, 0, 0.2f, 0.2f, 1, 1, false);
    PopScissor();
    // A stencil mask written by one picture and tested by the next.
    SetStencilMode(STENCIL_WRITE, 1, 1, GL_ALWAYS);
    GL_BlitImageCommon(&b, false, 420, 200, 40, 40, 0, 1, 1, 1, 1, false);
    SetStencilMode(STENCIL_TEST, 1, 1, GL_EQUAL);
    GL_BlitImageCommon(&a, false, 400, 180, 80, 80, 0, 1, 1, 1, 1, false);
    SetStencilMode(STENCIL_OFF, 0, 0, 0);
    // Rotated, tinted and smooth pictures under a scaled matrix.
    PushMatrix();
    Translate(600, 200, 0);
    Scale(2, 2, 1);
    GL_BlitImageCommon(&a, false, 0, 0, 40, 40, 90, 1, 1, 1, 1, false);
    GL_BlitImageCommon(&a, false, 50, 0, 40, 40, 0, 1, 0.5f, 0.25f, 1, false);
    GL_BlitImageCommon(&a, true, 100, 0, 40, 40, 0, 1, 1, 1, 1, false);
    GL_BlitImageCommon(&a, true, 150, 0, 40, 40, 0, 1, 1, 1, 1, true);
    PopMatrix();
    // A program change (the plain texture program of the stretched copy) before the last picture.
    if (IsOpenGL2Path())
        UseShader(SHADER_TEXTURE);
    GL_BlitImageCommon(&b, false, 20, 400, 50, 50, 0, 1, 1, 1, 1, false);
}
}  // namespace

TEST_F(CSurfaceGlTest, PicturesGoToGlOneDrawPerRunAndLookAsWhenDrawnOneByOne)
{
    const uint8_t quartersA[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t quartersB[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}};
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord a = MakeQuarters(quartersA);
        const TextureRecord b = MakeQuarters(quartersB);

        // Each picture its own draw through GL's matrix.
        SetPictureGathering(false);
        BeginFrame(nullptr, false);
        unsigned long long before = GetGlDrawCount();
        DrawManyPictures(a, b);
        EndFrameScissor();
        const unsigned long long single = GetGlDrawCount() - before;
        const std::vector<uint8_t> singleFrame = ReadFrame();

        // Gathered into runs, as the program draws.
        SetPictureGathering(true);
        BeginFrame(nullptr, false);
        before = GetGlDrawCount();
        DrawManyPictures(a, b);
        EndFrameScissor();
        const unsigned long long gathered = GetGlDrawCount() - before;
        const std::vector<uint8_t> gatheredFrame = ReadFrame();

        // 32 pictures and a rectangle.
        EXPECT_EQ(single, 33u) << path;
        // The 12 of the run and the first interleaved one (a); the other 7 interleaved, the third
        // joined by the b after them; the rectangle; b; a up to the scissor; the two inside it; the
        // mask; the masked one; rotated and tinted; the smooth pair; the last b.
        EXPECT_EQ(gathered, 1u + 7u + 1u + 1u + 1u + 1u + 1u + 1u + 1u + 1u + 1u) << path;

        size_t differing = 0;
        for (size_t p = 0; p < gatheredFrame.size(); ++p)
            differing += gatheredFrame[p] != singleFrame[p];
        EXPECT_EQ(differing, 0u) << path << ": bytes that differ between the gathered and the single draws";

        // The frame is the scene (not an empty frame the same both times).
        ExpectProbes({{"run: first picture (flipped), green quarter left", 30, 30, 0, 255, 0},
                      {"run: first picture (flipped), red quarter right", 70, 30, 255, 0, 0},
                      {"run: second picture at half alpha, white quarter", 140, 70, 128, 128, 128},
                      {"run: seventh picture (second row, flipped), blue quarter right", 70, 130, 0, 0, 255},
                      {"interleaved: the last (b) at 0.6 over the a before it", 700, 70, 214, 61, 214},
                      {"b beside the rectangle", 25, 205, 255, 255, 0},
                      {"rectangle over b", 50, 220, 255, 255, 255},
                      {"b after the rectangle", 105, 235, 128, 64, 32},
                      {"unclipped picture before the scissor", 205, 205, 255, 0, 0},
                      {"clipped: outside the scissor", 310, 210, 0, 0, 0},
                      {"inside the scissor: the tinted picture", 230, 230, 51, 0, 0},
                      {"stencil: a through the mask", 430, 210, 255, 0, 0},
                      {"stencil: a outside the mask", 410, 190, 0, 0, 0},
                      {"rotated 90: blue quarter top left", 620, 220, 0, 0, 255},
                      {"tinted: red quarter", 710, 210, 255, 0, 0},
                      {"after the program change", 25, 405, 255, 255, 0}},
                     path);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        for (GLuint id : {a.id, b.id})
            glDeleteTextures(1, &id);
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, PicturesPackedIntoOneTextureLookAsFromTheirOwnAndGoToGlInFewerDraws)
{
    const uint8_t quartersA[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t quartersB[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}};
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord a = MakeQuarters(quartersA);
        const TextureRecord b = MakeQuarters(quartersB);
        // The same scene (flips, tints, rotation, smoothing under a scaled matrix, scissor,
        // stencil) from the pictures' own textures, then from the shared one.
        auto drawScene = [this](const TextureRecord& x, const TextureRecord& y, unsigned long long& draws) {
            BeginFrame(nullptr, false);
            const unsigned long long before = GetGlDrawCount();
            DrawManyPictures(x, y);
            EndFrameScissor();
            draws = GetGlDrawCount() - before;
            return ReadFrame();
        };
        unsigned long long ownDraws = 0, packedDraws = 0;
        const std::vector<uint8_t> own = drawScene(a, b, ownDraws);
        TextureRecord packedA = a, packedB = b, alone = a;
        EXPECT_EQ(PackPictures({&packedA, &packedB, nullptr}), g_TextureTarget == GL_TEXTURE_2D ? 2 : 0) << path;
        if (g_TextureTarget != GL_TEXTURE_2D) {
            ReleaseShaderProgram();
            continue;
        }
        EXPECT_EQ(packedA.id, packedB.id) << path;
        EXPECT_NE(packedA.id, a.id) << path;
        EXPECT_TRUE(packedA.hasRegion && packedB.hasRegion) << path;
        // Packed records stay as they are; one texture alone is not worth a shared one.
        EXPECT_EQ(PackPictures({&packedA, &packedB}), 0) << path;
        EXPECT_EQ(PackPictures({&alone}), 0) << path;
        EXPECT_EQ(alone.id, a.id) << path;
        const std::vector<uint8_t> packed = drawScene(packedA, packedB, packedDraws);
        // Smoothed pictures are sampled at other fractions of a texel in the larger texture: the
        // filter's weights round a unit apart at most.
        size_t differing = 0;
        int worst = 0;
        for (size_t p = 0; p < packed.size(); ++p) {
            const int d = std::abs(static_cast<int>(packed[p]) - static_cast<int>(own[p]));
            differing += d > 2;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differing, 0u) << path << ": bytes that differ between the shared and the own textures (worst "
                                 << worst << ")";
        // The interleaved pictures of the two textures are one run now.
        EXPECT_LT(packedDraws + 6, ownDraws) << path << ": " << packedDraws << " draws packed, " << ownDraws << " own";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        GLuint ids[3] = {a.id, b.id, packedA.id};
        glDeleteTextures(3, ids);
        ReleaseShaderProgram();
    }
}

namespace {
// Boxes as the interface draws them: plain, filled and outlined, under a moved and scaled matrix,
// then a picture with a box over it (their order shows), a box clipped by a scissor and one after.
void DrawBoxes(const TextureRecord& picture)
{
    DrawRect(10, 10, 50, 30, kRed);
    DrawRectOutline(100, 10, 60, 40, 4, COLOR_WHITE, kBlue);
    PushMatrix();
    Translate(200, 10, 0);
    Scale(2, 2, 1);
    DrawRect(0, 0, 20, 20, kGreen);
    PopMatrix();
    GL_BlitImageCommon(&picture, false, 300, 10, 40, 40, 0, 1, 1, 1, 1, false);
    DrawRect(310, 20, 10, 10, kBlue);
    PushScissor(400, 0, 50, 50, true);
    DrawRect(380, 10, 100, 30, kGreen);
    PopScissor();
    DrawRect(500, 10, 20, 20, COLOR_WHITE);
}
}  // namespace

TEST_F(CSurfaceGlTest, BoxesDrawnOneAfterAnotherGoToGlAsOneDrawAndLookAsWhenDrawnOneByOne)
{
    const uint8_t quarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t other[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}};
    for (bool gl2 : {true, false})
    for (bool packed : {false, true}) {
        const std::string path = std::string(gl2 ? "OpenGL 2.0" : "OpenGL 1") + (packed ? ", packed" : "");
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord own = MakeQuarters(quarters), beside = MakeQuarters(other);
        TextureRecord picture = own, besidePacked = beside;
        // A shared sheet holds a white block: the boxes take it and join the picture's run.
        if (packed && PackPictures({&picture, &besidePacked}) != 2) {
            GLuint ids[2] = {own.id, beside.id};
            glDeleteTextures(2, ids);
            ReleaseShaderProgram();
            continue;
        }
        unsigned long long draws[2] = {};
        std::vector<uint8_t> frames[2];
        for (int gathered = 0; gathered < 2; ++gathered) {
            SetPictureGathering(gathered == 1);
            BeginFrame(nullptr, false);
            const unsigned long long before = GetGlDrawCount();
            DrawBoxes(picture);
            EndFrameScissor();
            draws[gathered] = GetGlDrawCount() - before;
            frames[gathered] = ReadFrame();
        }
        // Seven box draws (the outlined box is two) and a picture; gathered: the four before the
        // picture, the picture, the box over it, the clipped one, the last. From a sheet the box
        // over the picture is the picture's draw (the four before it cover more than a run takes).
        EXPECT_EQ(draws[0], 8u) << path;
        EXPECT_EQ(draws[1], packed ? 4u : 5u) << path;
        size_t differing = 0;
        for (size_t p = 0; p < frames[1].size(); ++p)
            differing += frames[1][p] != frames[0][p];
        EXPECT_EQ(differing, 0u) << path << ": bytes that differ between the gathered and the single draws";
        ExpectProbes({{"plain box", 30, 20, 255, 0, 0},
                      {"outline band", 102, 30, 255, 255, 255},
                      {"outlined box's fill", 130, 30, 0, 0, 255},
                      {"box under the scaled matrix", 235, 45, 0, 255, 0},
                      {"past the scaled box", 245, 45, 0, 0, 0},
                      {"box over the picture", 315, 25, 0, 0, 255},
                      {"the picture beside that box", 305, 45, 0, 0, 255},
                      {"clipped box inside the scissor", 420, 20, 0, 255, 0},
                      {"clipped box outside the scissor", 390, 20, 0, 0, 0},
                      {"last box", 510, 20, 255, 255, 255}},
                     path.c_str());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        GLuint ids[3] = {own.id, beside.id, picture.id};
        glDeleteTextures(packed ? 3 : 2, ids);
        ReleaseShaderProgram();
    }
}

namespace {
// Batches of textured triangles as the board draws its buildings (one sheet, a space after
// another, at their own translations), tinted and with colours of their own, beside pictures of
// the same texture; between them one of another texture and a font page's (which keeps its
// filters and is drawn alone).
void DrawSheetBatches(const TextureRecord& a, const TextureRecord& b)
{
    float U = 1.0f, V = 1.0f;
    GetImageTexCoordExtent(4.0f, 4.0f, U, V);
    auto quad = [U, V](const TextureRecord& t, float x, float r, float g, float bl, float al) {
        return CreateQuadImage(&t, x, 10, 40, 40, 0, 0, U, V, r, g, bl, al, 0.0f);
    };
    PushMatrix();
    Translate(10, 10, 0);
    DrawMultiImageWhite(quad(a, 0, 1, 1, 1, 1).get());
    PopMatrix();
    DrawMultiImageWhite(quad(a, 60, 1, 0.5f, 0.5f, 1).get());
    const GL_Color red = kRed.Normalize(), green = kGreen.Normalize();
    const std::vector<TexturedColoredVertex> corners = {{110, 10, 0, 0, red.r, red.g, red.b, 1},
                                                        {150, 10, U, 0, green.r, green.g, green.b, 1},
                                                        {150, 50, U, V, 1, 1, 1, 0.5f},
                                                        {110, 50, 0, V, 1, 1, 1, 1}};
    DrawMultiImage(CreateMultiImageColor(&a, corners).get(), 1, 1, 0.5f, 1);
    GL_BlitImageCommon(&a, false, 160, 10, 40, 40, 0, 1, 1, 1, 1, false);
    DrawMultiImageWhite(quad(b, 210, 1, 1, 1, 1).get());
    std::unique_ptr<MultiImage> page = quad(b, 260, 1, 1, 1, 1);
    page->keepFilters = true;
    DrawMultiImageWhite(page.get());
    DrawMultiImage(quad(a, 310, 1, 1, 1, 1).get(), 1, 1, 1, 0.5f);
}
}  // namespace

TEST_F(CSurfaceGlTest, SheetBatchesDrawnInTurnJoinThePicturesRunAndLookAsWhenDrawnOneByOne)
{
    const uint8_t quartersA[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t quartersB[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}};
    for (bool gl2 : {true, false})
    for (bool offered : {false, true}) {
        const std::string path = std::string(gl2 ? "OpenGL 2.0" : "OpenGL 1") + (offered ? ", offered" : "");
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord a = MakeQuarters(quartersA), b = MakeQuarters(quartersB);
        if (offered) {
            OfferToSharedSheet(a.id);
            OfferToSharedSheet(b.id);
        }
        unsigned long long draws[2] = {};
        std::vector<uint8_t> frames[2];
        for (int gathered = 0; gathered < 2; ++gathered) {
            SetPictureGathering(gathered == 1);
            BeginFrame(nullptr, false);
            const unsigned long long before = GetGlDrawCount();
            DrawSheetBatches(a, b);
            EndFrameScissor();
            draws[gathered] = GetGlDrawCount() - before;
            frames[gathered] = ReadFrame();
        }
        // Gathered: the four of a, the one of b, the font page's, the last of a; copied into a
        // shared sheet at their first draw, all of them are one.
        EXPECT_EQ(draws[0], 7u) << path;
        EXPECT_EQ(draws[1], offered && g_TextureTarget == GL_TEXTURE_2D ? 1u : 4u) << path;
        size_t differing = 0;
        for (size_t p = 0; p < frames[1].size(); ++p)
            differing += frames[1][p] != frames[0][p];
        EXPECT_EQ(differing, 0u) << path << ": bytes that differ between the gathered and the single draws";
        ExpectProbes({{"moved batch: red quarter", 15, 25, 255, 0, 0},
                      {"tinted batch: green quarter, halved", 95, 25, 0, 128, 0},
                      {"batch of b", 215, 15, 255, 255, 0},
                      {"font page's batch", 295, 45, 128, 64, 32}},
                     path.c_str());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        GLuint ids[2] = {a.id, b.id};
        glDeleteTextures(2, ids);
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, WaitingPicturesAreDrawnBeforeAnyStateTheyDependOnChanges)
{
    ASSERT_TRUE(UsePath(true));
    const uint8_t quarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const TextureRecord tex = MakeQuarters(quarters);
    TextureRecord other = MakeQuarters(quarters);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool flushes;
    };
    const std::vector<Step> steps = {
        {"a picture of the same texture", [&] { GL_BlitImageCommon(&tex, false, 0, 0, 4, 4, 0, 1, 1, 1, 1, false); }, false},
        {"a matrix push, move and pop", [] { PushMatrix(); Translate(5, 5, 0); Rotate(30, 0, 0, 1); PopMatrix(); }, false},
        {"a colour push", [] { PushColor(GL_Color(1, 0, 0, 1)); PopColor(); }, false},
        {"the text colour set to what it is", [] { SetShaderColor(GetTextColor()); }, false},
        {"a picture of another texture", [&] { GL_BlitImageCommon(&other, false, 0, 0, 4, 4, 0, 1, 1, 1, 1, false); }, true},
        {"the same texture smooth", [&] { GL_BlitImageCommon(&tex, true, 0, 0, 4, 4, 0, 1, 1, 1, 1, false); }, true},
        {"a rectangle", [] { DrawRect(0, 0, 2, 2, kRed); }, true},
        {"a vertex batch of the same texture", [&] {
             std::unique_ptr<MultiImage> m = CreateQuadImage(&tex, 0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1, 1, 0);
             DrawMultiImageWhite(m.get());
         }, false},
        {"a vertex batch of another texture", [&] {
             std::unique_ptr<MultiImage> m = CreateQuadImage(&other, 0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1, 1, 0);
             DrawMultiImageWhite(m.get());
         }, true},
        {"a vertex batch keeping its filters", [&] {
             std::unique_ptr<MultiImage> m = CreateQuadImage(&tex, 0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1, 1, 0);
             m->keepFilters = true;
             DrawMultiImageWhite(m.get());
         }, true},
        {"a scissor", [] { PushScissor(0, 0, 10, 10, true); PopScissor(); }, true},
        {"a stencil mode", [] { SetStencilMode(STENCIL_OFF, 0, 0, 0); }, true},
        {"another program", [] { UseShader(SHADER_VCOLOR); }, true},
        {"a program flag", [] { EnableShaderFlags(SHADER_FLAG_ALPHA_TEST); DisableShaderFlags(SHADER_FLAG_ALPHA_TEST); }, true},
        {"a shader constant", [] { SetShaderConstant(SHADER_CONST_ALPHA_TEST, 0, 0, 0, 0); }, true},
        {"another text colour (the run's colours are its vertices')", [] { PushTextColor(GL_Color(0.5f, 0.5f, 0.5f, 1)); PopTextColor(); }, false},
        {"the projection", [] { SetOrtho(0, 1280, 720, 0, -50, 50); }, true},
        {"blending", [] { EnableAlphaBlend(); }, true},
        {"the frame's end", [] { EndFrameScissor(); }, true},
        {"the frame's release before the swap", [] { ReleaseShaderProgram(); }, true},
        {"a new frame", [] { BeginFrame(nullptr, false); }, true},
    };
    for (const Step& step : steps) {
        BeginFrame(nullptr, false);
        GL_BlitImageCommon(&tex, false, 10, 10, 4, 4, 0, 1, 1, 1, 1, false);
        ASSERT_EQ(GetPendingImageVertices(), 6u) << step.what;
        const unsigned long long before = GetGlDrawCount();
        step.act();
        if (step.flushes) {
            EXPECT_GE(GetGlDrawCount(), before + 1) << step.what << " drew the waiting picture first";
        } else {
            EXPECT_EQ(GetGlDrawCount(), before) << step.what << " left the picture waiting";
            EXPECT_GE(GetPendingImageVertices(), 6u) << step.what;
        }
        EndFrameScissor();
        EXPECT_EQ(GetPendingImageVertices(), 0u) << step.what;
    }

    // Recording keeps one call per picture and nothing waits for GL.
    DrawRecorder recorder;
    StartDrawRecording(&recorder);
    for (int i = 0; i < 5; ++i)
        GL_BlitImageCommon(&tex, false, static_cast<float>(i * 10), 0, 4, 4, 0, 1, 1, 1, 1, false);
    StopDrawRecording();
    EXPECT_EQ(recorder.Size(), 5u);
    EXPECT_EQ(GetPendingImageVertices(), 0u);
    for (GLuint id : {tex.id, other.id})
        glDeleteTextures(1, &id);
    ReleaseShaderProgram();
}

namespace {
// A backdrop drawn as the sea is: an opaque ground over the whole screen and a part-transparent
// picture tiled over it.
void DrawBackdrop(const TextureRecord& ground, const TextureRecord& crest)
{
    const int w = ScreenSizeX();
    const int h = ScreenSizeY();
    GL_BlitImageCommon(&ground, false, 0, 0, static_cast<float>(w), static_cast<float>(h), 0, 1, 1, 1, 1, false);
    for (int y = 0; y < h; y += 96)
        for (int x = 0; x < w; x += 96)
            GL_BlitImageCommon(&crest, false, static_cast<float>(x + 10), static_cast<float>(y + 10), 40, 40, 0, 1, 1, 1,
                               0.4f, false);
}

// A frame with the backdrop under a slide (as the map's intro moves the sea in) and a
// part-transparent box over it, which shows whether blending came back after the backdrop.
std::vector<uint8_t> DrawSlidFrame(const std::function<void()>& backdrop, float slide,
                                   const std::function<std::vector<uint8_t>()>& read)
{
    BeginFrame(nullptr, false);
    PushMatrix();
    Translate(0, slide, 0);
    backdrop();
    DrawRect(100, 100, 200, 100, GL_Color(255, 255, 255, 0.5f));
    PopMatrix();
    EndFrameScissor();
    return read();
}
}  // namespace

TEST_F(CSurfaceGlTest, CachedBackdropLooksAsWhenDrawnAfreshAndIsPaintedAgainOnlyWhenItsLookChanges)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    const uint8_t sea[4][3] = {{22, 52, 78}, {12, 30, 48}, {30, 60, 90}, {10, 20, 40}};
    const uint8_t crests[4][3] = {{120, 170, 200}, {255, 255, 255}, {200, 120, 170}, {0, 255, 0}};
    const uint8_t dusk[4][3] = {{90, 40, 30}, {60, 20, 10}, {120, 60, 40}, {30, 10, 5}};
    for (bool gl2 : {true, false}) {
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord ground = MakeQuarters(sea);
        const TextureRecord crest = MakeQuarters(crests);
        const TextureRecord evening = MakeQuarters(dusk);
        // The full-size window, and a low one whose virtual screen is scaled down.
        for (int renderH : {kHeight, 600}) {
            const std::string what = std::string(gl2 ? "OpenGL 2.0" : "OpenGL 1") + ", " + std::to_string(renderH) + " high";
            SetScreen(kWidth, renderH, kWidth, renderH);
            auto read = [&] { return ReadFrame(kWidth, renderH); };
            auto differing = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
                size_t n = 0;
                for (size_t p = 0; p < x.size(); ++p)
                    n += x[p] != y[p];
                return n;
            };
            LayerCache cache;
            for (float slide : {0.0f, 150.0f}) {
                const auto fresh = DrawSlidFrame([&] { DrawBackdrop(ground, crest); }, slide, read);
                const auto cached =
                    DrawSlidFrame([&] { cache.Draw("sea", [&] { DrawBackdrop(ground, crest); }); }, slide, read);
                EXPECT_EQ(differing(fresh, cached), 0u) << what << ", slid " << slide;
                EXPECT_TRUE(Near(Pixel(200, 150 + static_cast<int>(slide * renderH / kHeight), renderH), 139, 154, 167, 40))
                    << what << ": the box over the backdrop is blended";
            }
            EXPECT_EQ(cache.GetPaintCount(), 1) << what << ": two frames of one look paint it once";

            // A new look is painted again and shows (a stale picture would keep the old ground).
            const auto fresh = DrawSlidFrame([&] { DrawBackdrop(evening, crest); }, 0.0f, read);
            const auto cached =
                DrawSlidFrame([&] { cache.Draw("dusk", [&] { DrawBackdrop(evening, crest); }); }, 0.0f, read);
            EXPECT_EQ(differing(fresh, cached), 0u) << what << ", new look";
            EXPECT_EQ(cache.GetPaintCount(), 2) << what;

            // Recorded drawing keeps every call of the backdrop, as a screen test reads them.
            DrawRecorder recorder;
            {
                ScopedDrawRecording recording(recorder);
                cache.Draw("dusk", [&] { DrawBackdrop(evening, crest); });
            }
            EXPECT_GT(recorder.Size(), 1u) << what;
            EXPECT_EQ(cache.GetPaintCount(), 2) << what;
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
        }
        for (GLuint id : {ground.id, crest.id, evening.id})
            glDeleteTextures(1, &id);
        ReleaseShaderProgram();
        SetScreen(kWidth, kHeight, kWidth, kHeight);
    }
}

namespace {
// What a map under a window shows: a ground over the whole screen, a bar as long as a value, a
// label (its words and its colour, lit while hovered), a picture masked by the stencil to a small
// window that stands further right as the value grows, and the window's dimming.
struct ShownUnder {
    int value = 3;
    std::string words = "Island";
    bool hovered = false;
    // The ground's sheet row, as a unit's colours are: the same picture name, other pixels.
    int row = 0;
    const TextureRecord* otherRow = nullptr;
};

void DrawUnderWindow(const TextureRecord& ground, const ShownUnder& shown)
{
    SetPendingDrawImage("ground", 0);
    SetPendingDrawRow(shown.row);
    GL_BlitImageCommon(shown.row == 0 || !shown.otherRow ? &ground : shown.otherRow, false, 0, 0,
                       static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), 0, 1, 1, 1, 1, false);
    DrawRect(40, 300, static_cast<float>(40 * shown.value), 30, GL_Color(230, 200, 60, 1));
    // A text is kept by the recorder as its words and the box of its glyphs; here a box stands
    // for the glyphs, as wide as the words.
    const GL_Color label = shown.hovered ? GL_Color(255, 220, 0, 1) : GL_Color(255, 255, 255, 1);
    const float width = 12.0f * static_cast<float>(shown.words.size());
    RecordDrawText(shown.words, 600, 500, label, 600, 500, width, 20);
    DrawRect(600, 500, width, 20, label);
    PushStencilMode();
    SetStencilMode(STENCIL_WRITE, 1, 1, STENCIL_ALWAYS);
    DrawRect(static_cast<float>(60 * shown.value), 100, 80, 60, COLOR_WHITE);
    SetStencilMode(STENCIL_TEST, 1, 1, STENCIL_EQUAL);
    DrawRect(0, 0, static_cast<float>(ScreenSizeX()), 250, kRed);
    PopStencilMode();
    DrawRect(0, 0, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
}
}  // namespace

TEST_F(CSurfaceGlTest, RecordedLayerIsPaintedWhenWhatItDrawsStandsStillAndAgainOnlyWhenThatChanges)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    const uint8_t sea[4][3] = {{22, 52, 78}, {12, 30, 48}, {30, 60, 90}, {10, 20, 40}};
    for (bool gl2 : {true, false}) {
        ASSERT_TRUE(UsePath(gl2));
        const std::string path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        const TextureRecord ground = MakeQuarters(sea);
        const uint8_t dusk[4][3] = {{90, 40, 30}, {60, 20, 20}, {120, 60, 40}, {40, 10, 10}};
        const TextureRecord groundOtherRow = MakeQuarters(dusk);
        SetScreen(kWidth, kHeight, kWidth, kHeight);
        int renderH = kHeight;
        LayerCache cache;
        ShownUnder shown;
        shown.otherRow = &groundOtherRow;
        // What the caller adds to the recorded look (its pictures' textures).
        std::string given = "textures 1";
        // Each frame is drawn through the cache and afresh: the two must be the same picture (a
        // stale one keeps an old value, an old hover or an old size).
        auto frame = [&](const std::string& what) {
            auto read = [&] { return ReadFrame(kWidth, renderH); };
            const auto fresh = DrawSlidFrame([&] { DrawUnderWindow(ground, shown); }, 0.0f, read);
            const auto cached =
                DrawSlidFrame([&] { cache.DrawAsRecorded(given, [&] { DrawUnderWindow(ground, shown); }); }, 0.0f, read);
            size_t differing = 0;
            for (size_t p = 0; p < fresh.size(); ++p)
                differing += fresh[p] != cached[p];
            EXPECT_EQ(differing, 0u) << path << ", " << what;
        };
        struct Step {
            const char* what;
            std::function<void()> change;
            int paintedAfterOne, paintedAfterTwo;
        };
        const std::vector<Step> steps = {
            {"first frames", [] {}, 0, 1},
            {"nothing changed", [] {}, 1, 1},
            {"a value shown changed", [&] { shown.value = 7; }, 1, 2},
            {"the words changed (another language)", [&] { shown.words = "Insel"; }, 2, 3},
            {"the label is hovered", [&] { shown.hovered = true; }, 3, 4},
            {"the ground's sheet row changed", [&] { shown.row = 1; }, 4, 5},
            {"the caller's part of the look changed", [&] { given = "textures 2"; }, 5, 6},
            {"the window was resized",
             [&] {
                 renderH = 600;
                 SetScreen(kWidth, renderH, kWidth, renderH);
             },
             6, 7},
            {"nothing changed again", [] {}, 7, 7},
        };
        for (const Step& step : steps) {
            step.change();
            frame(step.what);
            EXPECT_EQ(cache.GetPaintCount(), step.paintedAfterOne) << path << ", " << step.what << ", one frame";
            frame(step.what);
            EXPECT_EQ(cache.GetPaintCount(), step.paintedAfterTwo) << path << ", " << step.what << ", two frames";
        }
        // What changes every frame (a moving layer) is drawn straight and never painted.
        for (int v = 1; v <= 4; ++v) {
            shown.value = v;
            frame("moving value " + std::to_string(v));
        }
        EXPECT_EQ(cache.GetPaintCount(), 7) << path << ": a moving layer is painted";
        // Recorded drawing keeps every call of the layer.
        DrawRecorder recorder;
        recorder.texts = true;
        {
            ScopedDrawRecording recording(recorder);
            cache.DrawAsRecorded([&] { DrawUnderWindow(ground, shown); });
        }
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Insel"}) << path;
        // The ground, the bar, the label's words and box, the mask's three modes and two boxes, the dimming.
        EXPECT_EQ(recorder.Size(), 10u) << path;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        glDeleteTextures(1, &ground.id);
        glDeleteTextures(1, &groundOtherRow.id);
        ReleaseShaderProgram();
        SetScreen(kWidth, kHeight, kWidth, kHeight);
    }
}

namespace {
// A frame of three screens as the title, the hangar and a window over it stand: the first moves the
// matrix, clips, masks with the stencil, draws pictures and boxes and a cached backdrop; the second
// fills the whole window opaquely first, then draws over it with the same kinds of state; the
// third is a part-transparent box. A picture waits from before the screens.
std::vector<uint8_t> DrawCoveredFrame(const TextureRecord& a, const TextureRecord& b, LayerCache& cache,
                                      const std::function<std::vector<uint8_t>()>& read)
{
    BeginFrame(nullptr, false);
    GL_BlitImageCommon(&a, false, 1200, 650, 40, 40, 0, 1, 1, 1, 1, false);
    // Each screen masks with a stencil bit of its own, as the program's screens do.
    auto busy = [&](float shift, int bit) {
        PushMatrix();
        Translate(shift, 30, 0);
        PushScissor(0, 0, 900, 600, true);
        PushStencilMode();
        SetStencilMode(STENCIL_WRITE, bit, bit, STENCIL_ALWAYS);
        GL_BlitImageCommon(&b, false, 100, 100, 300, 200, 0, 1, 1, 1, 1, false);
        SetStencilMode(STENCIL_TEST, bit, bit, STENCIL_EQUAL);
        GL_BlitImageCommon(&a, false, 50, 50, 500, 400, 0, 1, 1, 1, 0.7f, false);
        PopStencilMode();
        DrawRect(20, 400, 300, 100, GL_Color(200, 40, 40, 0.6f));
        PushColor(GL_Color(1, 1, 1, 0.5f));
        GL_BlitImageCommon(&b, false, 600, 200, 200, 200, 30, 1, 1, 1, 1, false);
        PopColor();
        PopScissor();
        PopMatrix();
    };
    DrawScreenStack({
        {true, true,
         [&] {
             cache.Draw("under", [&] { GL_BlitImageCommon(&b, false, 0, 0, 1280, 720, 0, 1, 1, 1, 1, false); });
             busy(0, 2);
         }},
        {true, true,
         [&] {
             DrawRect(0, 0, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(9, 7, 8, 1));
             busy(120, 4);
         }},
        {true, false, [] { DrawRect(300, 300, 400, 200, GL_Color(255, 255, 255, 0.4f)); }},
    });
    EndFrameScissor();
    return read();
}
}  // namespace

TEST_F(CSurfaceGlTest, AScreenUnderOneThatCoversTheWindowSendsNothingToGlAndThePictureStaysTheSame)
{
    const uint8_t quartersA[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t quartersB[4][3] = {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 64, 32}};
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        const TextureRecord a = MakeQuarters(quartersA);
        const TextureRecord b = MakeQuarters(quartersB);
        auto read = [this] { return ReadFrame(); };
        // Twice each, so that a state left behind by the first frame shows in the second.
        for (int round = 0; round < 2; ++round) {
            LayerCache cache;
            SetCoveredScreensDrawn(true);
            unsigned long long before = GetGlDrawCount();
            const std::vector<uint8_t> reference = DrawCoveredFrame(a, b, cache, read);
            const unsigned long long all = GetGlDrawCount() - before;
            const int painted = cache.GetPaintCount();
            SetCoveredScreensDrawn(false);
            before = GetGlDrawCount();
            const std::vector<uint8_t> covered = DrawCoveredFrame(a, b, cache, read);
            const unsigned long long shown = GetGlDrawCount() - before;
            size_t differing = 0;
            for (size_t p = 0; p < reference.size(); ++p)
                differing += reference[p] != covered[p];
            EXPECT_EQ(differing, 0u) << path << ", round " << round;
            // The covered screen's draws (its pictures, box and backdrop copy) are gone.
            EXPECT_LT(shown, all) << path;
            EXPECT_LE(shown + 4, all) << path;
            EXPECT_EQ(cache.GetPaintCount(), painted) << path << ": a covered backdrop is not painted";
            EXPECT_TRUE(Near(Pixel(500, 400), 9 + (255 - 9) * 4 / 10, 7 + (255 - 7) * 4 / 10, 8 + (255 - 8) * 4 / 10, 6))
                << path << ": the box over the cover is blended at " << Describe(Pixel(500, 400));
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        }
        for (GLuint id : {a.id, b.id})
            glDeleteTextures(1, &id);
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, TheFrameClearsTheStencilOnlyOnceTheDrawingHasWrittenIt)
{
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        // Red shows wherever the stencil holds 2 when the frame draws.
        auto frame = [](bool writeMask) {
            BeginFrame(nullptr, false);
            PushStencilMode();
            if (writeMask) {
                SetStencilMode(STENCIL_WRITE, 2, 2, GL_ALWAYS);
                DrawRect(100, 100, 100, 100, COLOR_WHITE);
            }
            SetStencilMode(STENCIL_TEST, 2, 2, GL_EQUAL);
            DrawRect(0, 0, 1280, 720, kRed);
            PopStencilMode();
            EndFrameScissor();
        };
        frame(true);
        ExpectProbes({{"through this frame's mask", 150, 150, 255, 0, 0}, {"beside it", 300, 300, 0, 0, 0}}, path);
        frame(false);
        ExpectProbes({{"the last frame's mask is cleared", 150, 150, 0, 0, 0}}, path);
        // Marked behind the drawing's back: a frame whose drawing wrote no stencil does not clear
        // it again (the clear rewrites every pixel's depth-and-stencil word).
        glDisable(GL_SCISSOR_TEST);
        glClearStencil(2);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        frame(false);
        ExpectProbes({{"an unwritten stencil is left as it was", 300, 300, 255, 0, 0}}, path);
        frame(true);
        frame(false);
        ExpectProbes({{"cleared after a write", 150, 150, 0, 0, 0}, {"all of it", 300, 300, 0, 0, 0}}, path);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, MasksWrittenInsideTheirAreaAreEmptiedThereAndSpareTheNextFramesClear)
{
    // A mask inside the area, and maybe one outside it drawn before or after: the next frame must
    // find the stencil empty wherever it was written.
    struct Case {
        const char* what;
        bool before, after;
        bool wholeClear;  // the next frame clears all of the stencil
    };
    const Case cases[] = {
        {"masks inside the area only", false, false, false},
        {"a mask outside it drawn before", true, false, true},
        {"a mask outside it drawn after", false, true, true},
    };
    auto mask = [](float x, float y) {
        PushStencilMode();
        SetStencilMode(STENCIL_WRITE, 2, 2, GL_ALWAYS);
        DrawRect(x, y, 50, 50, COLOR_WHITE);
        PopStencilMode();
    };
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        for (const Case& c : cases) {
            BeginFrame(nullptr, false);
            if (c.before)
                mask(400, 400);
            {
                ScopedStencilArea area(100, 100, 100, 100);
                mask(120, 120);
            }
            if (c.after)
                mask(400, 400);
            EndFrameScissor();
            // Marked behind the drawing's back, away from every mask: only a whole clear empties it.
            glEnable(GL_SCISSOR_TEST);
            glScissor(600, 100, 50, 50);
            glClearStencil(2);
            glClear(GL_STENCIL_BUFFER_BIT);
            glClearStencil(0);
            glDisable(GL_SCISSOR_TEST);
            // Red shows wherever the stencil holds 2.
            BeginFrame(nullptr, false);
            PushStencilMode();
            SetStencilMode(STENCIL_TEST, 2, 2, GL_EQUAL);
            DrawRect(0, 0, 1280, 720, kRed);
            PopStencilMode();
            EndFrameScissor();
            const std::string where = std::string(path) + ", " + c.what;
            ExpectProbes({{"the area's mask is emptied", 140, 140, 0, 0, 0}, {"the outer mask too", 420, 420, 0, 0, 0}},
                         where.c_str());
            const int red = c.wholeClear ? 0 : 255;
            ExpectProbes({{"the mark away from the masks", 620, 590, red, 0, 0}}, where.c_str());
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << where;
        }
        ReleaseShaderProgram();
    }
}

TEST_F(CSurfaceGlTest, AWholeScreenFillIsAClearWhereItCanBeAndLooksAsTheRectangle)
{
    const GL_Color backdrop(28, 40, 52, 1.0f);
    struct Case {
        const char* what;
        std::function<void()> begin, end;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"opaque over the whole screen", [] {}, [] {}, true},
        {"faded", [] { PushColor(GL_Color(1, 1, 1, 0.5f)); }, [] { PopColor(); }, false},
        {"moved", [] { PushMatrix(); Translate(100, 50, 0); }, [] { PopMatrix(); }, false},
        {"clipped", [] { PushScissor(100, 100, 200, 100, true); }, [] { PopScissor(); }, false},
        {"masked", [] { PushStencilMode(); SetStencilMode(STENCIL_TEST, 2, 2, GL_EQUAL); },
         [] { PopStencilMode(); }, false},
    };
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        for (const Case& c : cases) {
            std::vector<uint8_t> pictures[2];
            unsigned long long draws[2] = {0, 0};
            for (int fill = 0; fill < 2; ++fill) {
                BeginFrame(nullptr, false);
                DrawRect(0, 0, 1280, 720, kBlue);
                // The blue stands for a frame's start (a clear or a screen under the backdrop).
                FlushImageBatch();
                const unsigned long long before = GetGlDrawCount();
                c.begin();
                if (fill)
                    FillScreen(1280, 720, backdrop);
                else
                    DrawRect(0, 0, 1280, 720, backdrop);
                c.end();
                FlushImageBatch();
                draws[fill] = GetGlDrawCount() - before;
                DrawRect(600, 300, 40, 40, kGreen);
                EndFrameScissor();
                pictures[fill] = ReadFrame();
            }
            size_t differing = 0;
            for (size_t p = 0; p < pictures[0].size(); ++p)
                differing += std::abs(pictures[0][p] - pictures[1][p]) > 1;
            EXPECT_EQ(differing, 0u) << path << ", " << c.what;
            EXPECT_EQ(draws[1] < draws[0], c.clear) << path << ", " << c.what << ": " << draws[1] << " draws";
            EXPECT_TRUE(Near(Pixel(620, 320), 0, 255, 0)) << path << ", " << c.what << ": what follows is drawn";
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
        ReleaseShaderProgram();
    }
}
