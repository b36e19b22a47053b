// Window tests of the image registry: images loaded from an archive into real textures and drawn
// by name, and the loading bar drawn while an archive loads.
#include <chrono>
#include <stb_image_write.h>
#include <thread>

#include "Utilities/GlTestWindow.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "support/TestHome.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/SampleArt.h"
#include "tools/respack/ResourcePacker.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace {
using artgen::Canvas;
using gltest::Describe;
using gltest::Near;

// Encodes the canvas in memory as a four-channel PNG. The writer hands its output to the callback,
// which appends it to out through the context pointer; rows are Width * 4 bytes apart, without
// padding.
std::string EncodePng(const Canvas& c)
{
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, c.Width(), c.Height(), 4, c.Pixels().data(), c.Width() * 4);
    return out;
}

// 8 x 8: red, green / blue, white quarters.
Canvas Quarters()
{
    Canvas c(8, 8);
    c.FillRect(0, 0, 4, 4, artgen::Rgba(255, 0, 0));
    c.FillRect(4, 0, 4, 4, artgen::Rgba(0, 255, 0));
    c.FillRect(0, 4, 4, 4, artgen::Rgba(0, 0, 255));
    c.FillRect(4, 4, 4, 4, artgen::Rgba(255, 255, 255));
    return c;
}

// Gives each test a window, an empty image registry and its own archives. The registry and the
// archive path outlive a test, so both are reset at its end.
class ResourceControlGlTest : public gltest::GlWindowTest {
protected:
    void SetUp() override
    {
        gltest::GlWindowTest::SetUp();
        ResourceControl::Reset();
        // Reset also drops the hooks, so this must come after it, here and wherever a test resets
        // again.
        ResourceControl::Hooks().checkGLError = [] {};
    }
    void TearDown() override
    {
        // The registry is emptied while the window and its GL context still exist, the reverse of
        // the order in SetUp.
        ResourceControl::Reset();
        ResetResourceArchivePath();
        gltest::GlWindowTest::TearDown();
    }

    // Writes the entries to a new archive, makes it the current one and preloads it. A failed
    // ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void Load(const std::vector<respack::PackEntry>& entries)
    {
        std::string path = test_support::Home() + "/gl_" + std::to_string(count++) + ".dat";
        ASSERT_TRUE(test_support::WriteWholeFile(path, respack::BuildArchive(entries)));
        SetResourceArchivePath(path);
        test_support::LogCapture logged;
        bool ok = ResourceControl::Preload(nullptr);
        std::string log = logged.Take();
        ASSERT_TRUE(ok) << log;
    }

    // Allows each channel to be off by 4, which absorbs rounding in blending and scaling.
    void ExpectPixel(int x, int y, int r, int g, int b, const char* what)
    {
        gltest::Rgba p = Pixel(x, y);
        EXPECT_TRUE(Near(p, r, g, b, 4)) << what << " at (" << x << ", " << y << "): " << Describe(p);
    }

    int count = 0;
};

TEST_F(ResourceControlGlTest, ImagesDrawnByNameAreScaledRotatedTintedAndGray)
{
    // Both drawing paths must give the same pixels, so the whole scene is drawn and checked once
    // for each.
    for (bool gl2 : {true, false}) {
        SCOPED_TRACE(gl2 ? "OpenGL 2.0" : "OpenGL 1");
        ASSERT_TRUE(UsePath(gl2));
        // The second pass must not reuse pictures or textures of the first, so the registry is
        // emptied and loaded again.
        ResourceControl::Reset();
        ResourceControl::Hooks().checkGLError = [] {};
        // The first pattern picks pictures that get an outline, the second those that get a gray
        // copy. They are set before the load because the preload sorts pictures by them.
        ResourceControl::SetPatterns("img/outlined/.*", "img/gray/.*");
        Canvas null(4, 4, artgen::Rgba(255, 0, 255));
        ASSERT_NO_FATAL_FAILURE(Load({{"img/nullResource.png", EncodePng(null)},
                                      {"img/test/quarters.png", EncodePng(Quarters())},
                                      {"img/gray/quarters.png", EncodePng(Quarters())},
                                      {"img/outlined/quarters.png", EncodePng(Quarters())}}));
        ImageData* image = ResourceControl::GetImage("test/quarters.png");
        ASSERT_NE(image->Normal(), nullptr);
        // DrawImageAlpha and RenderOutline take no position and draw here; the other calls are
        // given their own.
        image->location = Point(900, 100);

        BeginFrame(nullptr, false);
        // Colour parts of 255 and of 1 both leave the picture unchanged, as the checks of this
        // draw and of the next one show. The draws lie about 100 pixels apart so that none covers
        // another.
        DrawImageAt("test/quarters.png", 100, 100, GL_Color(255, 255, 255, 1));
        image->RenderScaled(200, 100, 4.0f, GL_Color(1, 1, 1, 1), false);
        image->RenderEx(90, 300, 100, GL_Color(1, 1, 1, 1));
        image->Render(400, 100, true, GL_Color(1, 1, 1, 1));
        DrawImageAt("test/quarters.png", 500, 100, GL_Color(255, 0, 0, 1));
        DrawImageAlpha("test/quarters.png", 0.5f);  // at its own place (900, 100)
        ResourceControl::GetImage("gray/quarters.png")->RenderGrayScaled(2, 600, 100);
        image->RenderGrayScaled(2, 700, 100);  // no gray variant: nothing
        DrawImageAt("not/there.png", 800, 100, GL_Color(1, 1, 1, 1));
        ImageData* outlined = ResourceControl::GetImage("outlined/quarters.png");
        // Must be set before RenderOutline, which draws at the picture's own place.
        outlined->location = Point(1000, 100);
        outlined->RenderOutline(GL_Color(255, 0, 0, 1));
        image->RenderOutline(GL_Color(1, 1, 1, 1));  // no outline: nothing
        image->RenderRows(4, 8, 1100, 100);
        image->RenderSmooth(1200, 100, 16, 16, GL_Color(0, 0, 0, 1));

        ExpectPixel(101, 101, 255, 0, 0, "own size, top left");
        ExpectPixel(106, 101, 0, 255, 0, "own size, top right");
        ExpectPixel(101, 106, 0, 0, 255, "own size, bottom left");
        ExpectPixel(106, 106, 255, 255, 255, "own size, bottom right");
        // Eight pixels from 100 end at 107, so 109 shows the cleared background.
        ExpectPixel(109, 101, 0, 0, 0, "own size ends at 8");

        // At four times the size a quarter is 16 pixels wide: red covers 200 to 215 and green
        // starts at 216, so 214 and 218 lie on either side of the edge.
        ExpectPixel(214, 114, 255, 0, 0, "scaled 4x, top left");
        ExpectPixel(218, 114, 0, 255, 0, "scaled 4x, top right");
        ExpectPixel(230, 130, 255, 255, 255, "scaled 4x, bottom right");
        ExpectPixel(233, 101, 0, 0, 0, "scaled 4x ends at 32");

        // a quarter turn clockwise: the top left (red) goes to the top right
        ExpectPixel(306, 101, 255, 0, 0, "rotated, top right");
        // The bottom left (blue) moves up to the top left, and the top right (green) down to the
        // bottom right.
        ExpectPixel(301, 101, 0, 0, 255, "rotated, top left");
        ExpectPixel(306, 106, 0, 255, 0, "rotated, bottom right");

        ExpectPixel(401, 101, 0, 255, 0, "mirrored, top left");
        ExpectPixel(406, 101, 255, 0, 0, "mirrored, top right");

        // The tint multiplies channel by channel: white keeps only its red, and green, which has
        // no red, turns black.
        ExpectPixel(506, 106, 255, 0, 0, "tinted red: white becomes red");
        ExpectPixel(506, 101, 0, 0, 0, "tinted red: green becomes black");

        // White at half opacity over black is 127.5 in each channel.
        ExpectPixel(906, 106, 128, 128, 128, "half opacity at its own place");

        // The gray copy takes the green channel for all three, so red and blue turn black while
        // green and white turn white. At twice the size a quarter is 8 pixels, hence the steps
        // from 602 to 612.
        ExpectPixel(602, 102, 0, 0, 0, "gray of red");
        ExpectPixel(612, 102, 255, 255, 255, "gray of green");
        ExpectPixel(602, 112, 0, 0, 0, "gray of blue");
        ExpectPixel(615, 115, 255, 255, 255, "gray 2x ends at 16");
        ExpectPixel(617, 101, 0, 0, 0, "gray 2x ends at 16");
        ExpectPixel(702, 102, 0, 0, 0, "no gray variant draws nothing");

        ExpectPixel(801, 101, 255, 0, 255, "a missing name draws the null image");

        // The quarters fill their whole picture, so the outline shape covers all 8 x 8 pixels and
        // both corners are red.
        ExpectPixel(1001, 101, 255, 0, 0, "outline in red");
        ExpectPixel(1007, 107, 255, 0, 0, "outline in red");
        // Green at half opacity is left from DrawImageAlpha; an outline drawn here in white would
        // have covered it.
        ExpectPixel(906, 101, 0, 128, 0, "no outline over the image at its own place");
        // Source row 4 lands on y 100, so the lower quarters appear at the top, and the four rows
        // end at 103.
        ExpectPixel(1101, 101, 0, 0, 255, "rows 4 to 8: blue");
        ExpectPixel(1106, 101, 255, 255, 255, "rows 4 to 8: white");
        ExpectPixel(1101, 105, 0, 0, 0, "rows 4 to 8 are 4 high");
        ExpectPixel(1202, 102, 255, 0, 0, "stretched, top left, white whatever the colour");
        ExpectPixel(1214, 114, 255, 255, 255, "stretched to 16, bottom right");
        ExpectPixel(1217, 101, 0, 0, 0, "stretched to 16 ends there");
        // The flag is set when the null image is handed out for a missing name, here by
        // "not/there.png".
        EXPECT_TRUE(ResourceControl::GetNullImage()->fallback);
        ReleaseShaders();
    }
}

// A picture first used while another texture is bound (a picture batch in the middle of a frame)
// makes its own texture and leaves the bound one as it was; then it draws as any picture does.
TEST_F(ResourceControlGlTest, AFirstUseLeavesTheBoundTextureBound)
{
    ASSERT_TRUE(UsePath(true));
    Canvas null(4, 4, artgen::Rgba(255, 0, 255));
    ASSERT_NO_FATAL_FAILURE(Load({{"img/nullResource.png", EncodePng(null)}, {"img/test/quarters.png", EncodePng(Quarters())}}));
    ImageData* image = ResourceControl::GetImage("test/quarters.png");
    // The test means something only if the preload left the texture unmade; otherwise Normal()
    // below would have nothing to upload.
    ASSERT_TRUE(image->awaitsPixels);
    // The query must name the same kind of texture as g_TextureTarget, or it would report the
    // binding of another target.
    const GLenum binding = g_TextureTarget == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE_ARB;
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(g_TextureTarget, other);
    // This call decodes the picture and makes its texture, which needs a binding of its own; the
    // one made above must be back afterwards.
    const TextureRecord* texture = image->Normal();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->id, other);
    GLint bound = 0;
    glGetIntegerv(binding, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    glBindTexture(g_TextureTarget, 0);
    glDeleteTextures(1, &other);

    BeginFrame(nullptr, false);
    DrawImageAt("test/quarters.png", 100, 100, GL_Color(1, 1, 1, 1));
    ExpectPixel(101, 101, 255, 0, 0, "top left");
    ExpectPixel(106, 106, 255, 255, 255, "bottom right");
    ReleaseShaders();
}

TEST_F(ResourceControlGlTest, TheLoadingBarAdvancesDuringThePreload)
{
    ASSERT_TRUE(UsePath(true));
    // Load the loading images the way start-up does, then slow each upload down so that the
    // preload draws several throttled frames.
    std::vector<respack::PackEntry> entries;
    std::string path = test_support::Home() + "/loading.dat";
    {
        std::string root = test_support::Home() + "/art";
        std::string error;
        ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;
        std::vector<respack::PackEntry> art;
        ASSERT_TRUE(respack::CollectTree({root}, art, error)) << error;
        // Only the loading pictures are kept from the generated art, so the twelve fillers make up
        // most of the load.
        for (const respack::PackEntry& e : art)
            if (e.name.find("Loading_") != std::string::npos)
                entries.push_back(e);
        for (int i = 0; i < 12; ++i)
            entries.push_back({"img/filler/islands/island" + std::to_string(i) + ".png", EncodePng(Quarters())});
    }
    ASSERT_TRUE(test_support::WriteWholeFile(path, respack::BuildArchive(entries)));
    SetResourceArchivePath(path);
    test_support::LogCapture logged;
    // Loads the box and bar pictures ahead of the preload, since the preload's own frames draw
    // them.
    ResourceControl::Init();
    logged.Take();
    ASSERT_NE(ResourceControl::GetLoadingImage(), nullptr);
    ASSERT_NE(ResourceControl::GetLoadingBarImage(), nullptr);
    // The fillers are island pictures, traced at the preload, so the preload makes their textures
    // (other pictures wait for their first use) and the slowed uploads below spread the load over
    // several frames.
    ResourceControl::SetLoader(false, nullptr);  // no window to swap: the frame stays readable

    // The bar's right end on its middle row, found from the box's left edge.
    auto barEnd = [this]() {
        // The box's left edge is at 640 - 170 = 470 and the row read is 360 - 55 + 62 = 367.
        const int y = 360 - 55 + 62, left = 640 - 170;
        int end = -1;
        for (int x = left + 70; x < left + 330; ++x) {  // inside the box, past its emblem
            gltest::Rgba p = Pixel(x, y);
            // Matches the bar's yellow to orange. The last match wins, so the result is the bar's
            // rightmost pixel counted from the box's edge, or -1 if no pixel matches.
            if (p.r > 200 && p.g > 100 && p.b < 120)
                end = x - left;
        }
        return end;
    };
    // the frame before the preload: nothing loaded yet
    ResourceControl::SetEntryProgress(0, 200);
    DrawLoadingScreen(0, 1);
    // With nothing loaded the bar is 83 wide, so its last pixel is 82.
    EXPECT_EQ(barEnd(), 82);
    // half way, left in the build folder for a look by eye
    ResourceControl::SetEntryProgress(100, 200);
    DrawLoadingScreen(0, 1);
    // Half of the 180 pixels of growth gives 83 + 90 = 173, so the last pixel is 172.
    EXPECT_EQ(barEnd(), 172);
    std::vector<uint8_t> frame = ReadFrame();
    std::string shot = std::string(test_paths::kGameDir) + "/../loading_screen.png";
    stbi_write_png(shot.c_str(), kWidth, kHeight, 4, frame.data(), kWidth * 4);

    std::vector<int> ends;
    std::vector<int> loaded;
    // Kept so that the slowed hook can still make the real texture after it takes this one's
    // place.
    auto upload = ResourceControl::Hooks().uploadTexture;
    ResourceControl::Hooks().uploadTexture = [upload](const PixelBuffer& b) {
        // Twelve fillers at 40 ms each stretch the preload to at least 480 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return upload(b);
    };
    // Draws the real frame, then notes the bar's end and the number of entries loaded at that
    // moment, so that ends[i] and loaded[i] belong to the same frame.
    ResourceControl::Hooks().drawLoadingScreen = [&](int from, int to) {
        DrawLoadingScreen(from, to);
        ends.push_back(barEnd());
        loaded.push_back(ResourceControl::GetEntriesLoaded());
    };
    // Empties the log of the two frames drawn by hand above, so the checks below see only the
    // preload's lines.
    logged.Take();
    ASSERT_TRUE(ResourceControl::Preload(nullptr));
    std::string log = logged.Take();
    // only the first loading frame of the preload is logged
    EXPECT_NE(log.find("First render attempt...\nStarting frame...\nNo Frame Buffer found\n"), std::string::npos)
        << log;
    // First and last position being equal means the line occurs exactly once.
    EXPECT_EQ(log.find("Starting frame..."), log.rfind("Starting frame..."));

    ASSERT_GE(ends.size(), 3u) << "frames drawn: " << ends.size();
    const int total = ResourceControl::GetEntriesTotal();
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        // The same sum as above: with half of the entries loaded, 90 + 83 is 173, less 1 for the
        // last pixel. The cast to float keeps the division from giving 0 until the very end.
        int expected = static_cast<int>(static_cast<float>(loaded[i]) / total * 180.0f + 83.0f) - 1;
        EXPECT_NEAR(ends[i], expected, 1);
        if (i > 0) {
            // Strictly greater: at least one more entry must have loaded between two frames, and
            // it must move the bar by a visible pixel.
            EXPECT_GT(ends[i], ends[i - 1]);
        }
    }
}
}  // namespace
