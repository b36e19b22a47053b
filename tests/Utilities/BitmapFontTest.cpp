#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stb_image_write.h>

#include "Utilities/BitmapFont.h"
#include "Utilities/FontControl.h"
#include "support/TestHome.h"
#include "tools/fontgen/lib/FontFileWriter.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

using fontgen::Bytes;
using fontgen::FontFileSpec;
using fontgen::GlyphRecord;
using fontgen::TexCompression;

namespace {
Bytes Alpha(int w, int h)
{
    Bytes alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<uint8_t>((i * 7) % 251);
    return alpha;
}

GlyphRecord Glyph(uint32_t code, int x, int width, int texture = 0)
{
    GlyphRecord g;
    g.code = code;
    g.texture = texture;
    g.x = x;
    g.y = 2;
    g.width = width;
    g.height = 12;
    g.yOffset = 10;
    return g;
}

FontFileSpec BasicSpec(int version = 2)
{
    FontFileSpec fontFile;
    fontFile.version = version;
    fontFile.size = 12;
    fontFile.yOffset = 3;
    fontFile.glyphs = {Glyph('A', 0, 8), Glyph(' ', 10, 4), Glyph('@', 20, 10)};
    fontFile.textures = {fontgen::WriteTex(Alpha(64, 32), 64, 32, TexCompression::None, version)};
    return fontFile;
}

CharSet Set(std::initializer_list<uint32_t> codes) { return CharSet(codes); }

// A valid 16 x 8 PNG picture, as a font page would hold one.
Bytes PngPage()
{
    std::vector<uint8_t> rgba(16 * 8 * 4, 0x80);
    Bytes out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(), bytes, bytes + size);
        },
        &out, 16, 8, 4, rgba.data(), 16 * 4);
    return out;
}

class BitmapFontTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        font.Release();
        s_FontTextureMemoryUsage = 0;
    }
    // Loads the bytes into the font; returns the log.
    std::string Load(const Bytes& bytes, const CharSet& characters)
    {
        // A copy in a fresh buffer: the loader must not read past its end.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        test_support::LogCapture logged;
        font.LoadBitmapFont("fonts/test.font", copy.empty() ? nullptr : copy.data(),
                            static_cast<int64_t>(copy.size()), characters, true);
        return logged.Take();
    }
    const GlyphQuad& QuadOf(uint32_t c) { return font.glyphs.at(font.glyphMap.at(c)); }
    // The start's check of a file as the archive hands it over: its first 24 bytes, and the other
    // parts on request. It logs nothing; `readBytes` receives how many bytes it asked for.
    bool LayoutSound(const Bytes& bytes, int64_t* readBytes = nullptr)
    {
        int64_t total = std::min<int64_t>(static_cast<int64_t>(bytes.size()), kFontHeaderSize);
        auto read = [&](int64_t offset, int64_t length, std::vector<uint8_t>& out) {
            out.clear();
            if (offset < 0 || length < 0 || offset + length > static_cast<int64_t>(bytes.size()))
                return false;
            out.assign(bytes.begin() + offset, bytes.begin() + offset + length);
            total += length;
            return true;
        };
        test_support::LogCapture logged;
        const bool sound = BitmapFontLayoutIsSound(bytes.data(), std::min<int64_t>(bytes.size(), kFontHeaderSize),
                                                   static_cast<int64_t>(bytes.size()), read);
        EXPECT_EQ(logged.Take(), "");
        if (readBytes)
            *readBytes = total;
        return sound;
    }
    Font font;
};

TEST_F(BitmapFontTest, AVersion2FileWithOutlineAndScaleTwo)
{
    FontFileSpec fontFile = BasicSpec();
    fontFile.outlineLayers = 1;
    fontFile.scale = 2;
    fontFile.glyphs[0].xOffset = 128;
    fontFile.glyphs[0].advanceFix = 128;
    fontFile.outlineGlyphs = fontFile.glyphs;
    fontFile.outlineGlyphs[0].x = 40;
    fontFile.outlineGlyphs[0].width = 10;
    EXPECT_EQ(Load(fontgen::WriteFont(fontFile), Set({'A', ' '})), "");
    EXPECT_FLOAT_EQ(font.size, 12.0f);
    EXPECT_FLOAT_EQ(font.yOffset, 3.0f);
    EXPECT_FLOAT_EQ(font.scale, 2.0f);
    ASSERT_EQ(font.textures.size(), 1u);
    EXPECT_EQ(font.textures[0].width, 64);
    EXPECT_EQ(font.textures[0].bytes, 64 * 32 * 2);
    EXPECT_EQ(s_FontTextureMemoryUsage, 64 * 32 * 2);
    const GlyphQuad& a = QuadOf('A');
    // Pixels are divided by the scale, texels are not.
    EXPECT_FLOAT_EQ(a.advance, (8 + 1.0f) / 2);
    EXPECT_FLOAT_EQ(a.bearingX, 0.25f);
    EXPECT_FLOAT_EQ(a.bearingY, 5.0f);
    EXPECT_FLOAT_EQ(a.Width(), 4.0f);
    EXPECT_FLOAT_EQ(a.vertices[2], 0.0f);
    EXPECT_FLOAT_EQ(a.vertices[23], 14.0f);
    EXPECT_FLOAT_EQ(font.Advance(font.glyphMap['A']), 4.5f);
    // The outline glyph takes off two pixels per layer from its advance.
    ASSERT_EQ(font.outlineGlyphs.size(), 2u);
    const GlyphQuad& outlineA = font.outlineGlyphs[font.glyphMap['A']];
    EXPECT_FLOAT_EQ(outlineA.advance, (10 - 2 + 1.0f) / 2);
    EXPECT_FLOAT_EQ(outlineA.vertices[2], 40.0f);
}

TEST_F(BitmapFontTest, GlyphAdvancesFallbacksAndSpaces)
{
    FontFileSpec fontFile = BasicSpec();
    fontFile.glyphs[0].width = 10;
    fontFile.glyphs[0].xOffset = 128;
    fontFile.glyphs[0].advanceFix = 128;
    EXPECT_EQ(Load(fontgen::WriteFont(fontFile), Set({'A', 'Z', 0xA0, 0xFEFF})), "");
    EXPECT_FLOAT_EQ(QuadOf('A').advance, 11.0f);
    EXPECT_FLOAT_EQ(QuadOf('A').bearingX, 0.5f);
    // A character the file lacks takes the at sign and is listed as missing.
    EXPECT_FLOAT_EQ(QuadOf('Z').advance, 10.0f);
    EXPECT_EQ(font.missing.count('Z'), 1u);
    // U+00A0 and U+FEFF use the space; U+FEFF has no advance.
    EXPECT_FLOAT_EQ(QuadOf(0xA0).advance, 4.0f);
    EXPECT_FLOAT_EQ(QuadOf(0xFEFF).advance, 0.0f);
    EXPECT_EQ(font.missing.count(0xA0), 0u);

    // Without an at sign a missing character has no glyph at all.
    fontFile.glyphs.pop_back();
    Load(fontgen::WriteFont(fontFile), Set({'A', 'Z'}));
    EXPECT_EQ(font.glyphMap.count('Z'), 0u);
    EXPECT_EQ(font.missing.count('Z'), 1u);
}

TEST_F(BitmapFontTest, AVersion1FileAndEveryTextureForm)
{
    EXPECT_EQ(Load(fontgen::WriteFont(BasicSpec(1)), Set({'A'})), "");
    EXPECT_EQ(font.textures.size(), 1u);
    EXPECT_FLOAT_EQ(QuadOf('A').advance, 8.0f);

    const Bytes alpha = Alpha(37, 19);
    for (TexCompression c : {TexCompression::None, TexCompression::LZ10, TexCompression::LZ11}) {
        for (int version : {1, 2}) {
            Bytes tex = fontgen::WriteTex(alpha, 37, 19, c, version);
            std::vector<uint8_t> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(DecodeFontTexture(tex.data(), static_cast<int64_t>(tex.size()), pixels, w, h));
            ASSERT_EQ(pixels.size(), alpha.size() * 2);
            EXPECT_EQ(w, 37);
            EXPECT_EQ(h, 19);
            for (size_t i = 0; i < alpha.size(); ++i) {
                ASSERT_EQ(pixels[i * 2], 255);
                ASSERT_EQ(pixels[i * 2 + 1], alpha[i]) << i;
            }
        }
    }
}

TEST_F(BitmapFontTest, LZStreamsDecodeAndTheirLimitsHold)
{
    Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i % 300 < 150 ? 'a' : (i * 13) & 0xFF);
    for (bool longHeader : {false, true}) {
        for (int kind = 0; kind < 2; ++kind) {
            Bytes packed = kind == 0 ? fontgen::CompressLZ10(data.data(), data.size(), longHeader)
                                     : fontgen::CompressLZ11(data.data(), data.size(), longHeader);
            std::vector<uint8_t> out;
            ASSERT_EQ(DecompressLZ(packed.data(), static_cast<int64_t>(packed.size()), out, 5000), 0);
            EXPECT_EQ(out, data);
            // Cut short: the input runs out.
            EXPECT_EQ(DecompressLZ(packed.data(), static_cast<int64_t>(packed.size()) - 3, out, 5000), -2);
            // A claimed size above what the caller can use is refused before any work.
            EXPECT_EQ(DecompressLZ(packed.data(), static_cast<int64_t>(packed.size()), out, 4999), -5);
            // Up to 32 unread bytes after the end are accepted; 33 are not.
            Bytes padded = packed;
            padded.resize(packed.size() + 32, 0);
            EXPECT_EQ(DecompressLZ(padded.data(), static_cast<int64_t>(padded.size()), out, 5000), 0);
            padded.push_back(0);
            EXPECT_EQ(DecompressLZ(padded.data(), static_cast<int64_t>(padded.size()), out, 5000), -3);
        }
    }
    // A back-reference before the start of the output.
    const uint8_t before[] = {0x10, 4, 0, 0, 0x80, 0x00, 0x05};
    std::vector<uint8_t> out;
    EXPECT_EQ(DecompressLZ(before, sizeof before, out, 100), -4);
    // A reference longer than the bytes still expected.
    const uint8_t tooLong[] = {0x10, 4, 0, 0, 0x40, 'a', 0xF0, 0x00};
    EXPECT_EQ(DecompressLZ(tooLong, sizeof tooLong, out, 100), -4);
    const uint8_t badType[] = {0x20, 4, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(DecompressLZ(badType, sizeof badType, out, 100), -1);
    const uint8_t empty[] = {0x11, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DecompressLZ(empty, sizeof empty, out, 100), 0);
    EXPECT_TRUE(out.empty());
}

void SetBE32(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}
void SetBE16(Bytes& b, size_t at, int v)
{
    b[at] = static_cast<uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

struct HostileFont {
    const char* expected;  // the first line of the log
    void (*damage)(Bytes&);
};

TEST_F(BitmapFontTest, DamagedFontFilesAreLoggedAndLoadNothingUnsafe)
{
    const Bytes good = fontgen::WriteFont(BasicSpec());
    // Record 0 starts at 24; the texture table follows the three records (24 + 60 = 84).
    const HostileFont cases[] = {
        {"File too small for FontFileHeader (20 < 24)\n", [](Bytes& b) { b.resize(20); }},
        {"FNT signature not found\n", [](Bytes& b) { b[0] = 'X'; }},
        {"Invalid version 3\n", [](Bytes& b) { b[4] = 3; }},
        {"Invalid texture count (0)\n", [](Bytes& b) { SetBE32(b, 20, 0); }},
        {"Character info size is wrong (16, should be 20)\n", [](Bytes& b) { SetBE16(b, 14, 16); }},
        {"Invalid character count (-2)\n", [](Bytes& b) { SetBE16(b, 12, -2); }},
        {"Character info offset is negative (-4)\n", [](Bytes& b) { SetBE32(b, 8, 0xFFFFFFFCu); }},
        {"Character info starts beyond end of file", [](Bytes& b) { SetBE32(b, 8, 0x7FFFFFF0u); }},
        {"Character info extends past end of file (24 + 655340 >", [](Bytes& b) { SetBE16(b, 12, 32767); }},
        // Outline layers double the record block.
        {"Character info extends past end of file (24 + 120 > 104)\n", [](Bytes& b) {
             b[7] = 0x11;
             b.resize(104);
         }},
        {"Font texture info data starts beyond end of file", [](Bytes& b) { SetBE32(b, 16, 0x7FFFFFF0u); }},
        {"Font texture info data extends past end of file", [](Bytes& b) { SetBE32(b, 20, 0x7FFFFFFFu); }},
        {"Texture offset is negative (-1)\n", [](Bytes& b) { SetBE32(b, 84, 0xFFFFFFFFu); }},
        {"Font texture data extends past end of file", [](Bytes& b) { SetBE32(b, 88, 0xFFFFFFF0u); }},
        {"charinfo[1]: Invalid texture id 1\n", [](Bytes& b) { SetBE32(b, 24 + 20 + 4, 1); }},
        {"charinfo[0]: Invalid character -2147483583\n", [](Bytes& b) { b[24] = 0x80; }},
        {"charinfo[2] (U+0040): Invalid coordinates -3,2\n", [](Bytes& b) { SetBE16(b, 24 + 40 + 8, -3); }},
    };
    for (const HostileFont& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        std::string log = Load(bytes, Set({'A', '@'}));
        EXPECT_EQ(log.rfind(c.expected, 0), 0u) << "expected " << c.expected << "got " << log;
        EXPECT_TRUE(font.textures.empty()) << c.expected;
        EXPECT_TRUE(font.IsEmpty()) << c.expected;
        // The start's check, which reads no pixels, finds the same fault.
        EXPECT_FALSE(LayoutSound(bytes)) << c.expected;
    }
    EXPECT_TRUE(LayoutSound(good));
    // Every truncation of a good file is refused without reading past its end.
    for (size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        Load(cut, Set({'A', '@'}));
        EXPECT_TRUE(font.textures.empty()) << size;
        EXPECT_FALSE(LayoutSound(cut)) << size;
    }
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
}

struct HostileTex {
    const char* expected;
    void (*damage)(Bytes&);
};

TEST_F(BitmapFontTest, DamagedTexturesFailTheirFontWithTheReason)
{
    const Bytes alpha = Alpha(16, 8);
    const HostileTex cases[] = {
        // A PNG page is decoded, and then refused for its format; one that does not decode is told apart.
        {"Pixel format 0 unsupported\n", [](Bytes& b) { b = PngPage(); }},
        {"Failed to parse PNG file\n", [](Bytes& b) { b.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}); }},
        {"Failed to parse PNG file\n", [](Bytes& b) {
             b = PngPage();
             b.resize(b.size() / 2);
         }},
        {"Failed to parse PNG file\n", [](Bytes& b) {
             b = PngPage();
             const uint8_t idat[] = {'I', 'D', 'A', 'T'};
             auto at = std::search(b.begin(), b.end(), std::begin(idat), std::end(idat));
             ASSERT_NE(at, b.end());
             at[4] = 0xFF;  // the compressed stream's header
             at[5] = 0xFF;
         }},
        {"Failed to parse PNG file\n", [](Bytes& b) {
             b = PngPage();
             SetBE32(b, 16, 5000);  // the header claims 5000 x 5000 pixels
             SetBE32(b, 20, 5000);
         }},
        {"Unknown data format\n", [](Bytes& b) { b[0] = 'J'; }},
        {"File too small for TexFileHeader (20 < 32)\n", [](Bytes& b) { b.resize(20); }},
        {"Invalid version 9\n", [](Bytes& b) { b[4] = 9; }},
        {"Opaque bitmap data is wrong size (0, should be 16 for 16x8 texture)\n", [](Bytes& b) { b[7] |= 1; }},
        {"Pixel data offset is negative (-8)\n", [](Bytes& b) { SetBE32(b, 16, 0xFFFFFFF8u); }},
        {"Pixel data starts beyond end of file (4096 > 160)\n", [](Bytes& b) { SetBE32(b, 16, 4096); }},
        {"Pixel data extends past end of file (32 + 129 > 160)\n", [](Bytes& b) { SetBE32(b, 20, 129); }},
        {"Bitmap data offset is negative (-1)\n", [](Bytes& b) { SetBE32(b, 24, 0xFFFFFFFFu); }},
        {"TEX file has zero-size texture\n", [](Bytes& b) { SetBE16(b, 8, 0); }},
        {"TEX file has scale <= 0\n", [](Bytes& b) { SetBE32(b, 12, 0); }},
        {"Pixel format 77 unknown/unsupported\n", [](Bytes& b) { b[5] = 77; }},
        {"Not enough data for level 1 (8x4x8): need 160, have 128\n", [](Bytes& b) { b[6] = 1; }},
        {"TEX file texture is too large (8193x8; at most 8192 a side and 16777216 pixels)\n",
         [](Bytes& b) { SetBE16(b, 8, 8193); }},
        {"TEX file texture is too large (5000x5000; at most 8192 a side and 16777216 pixels)\n", [](Bytes& b) {
             SetBE16(b, 8, 5000);
             SetBE16(b, 10, 5000);
         }},
        {"Pixel format 8 unsupported\n", [](Bytes& b) {
             b[5] = 8;
             SetBE16(b, 8, 4);
         }},
    };
    for (const HostileTex& c : cases) {
        Bytes tex = fontgen::WriteTex(alpha, 16, 8, TexCompression::None);
        c.damage(tex);
        FontFileSpec fontFile = BasicSpec();
        fontFile.textures = {fontgen::WriteTex(alpha, 16, 8, TexCompression::None), tex,
                         fontgen::WriteTex(alpha, 16, 8, TexCompression::None)};
        const Bytes file = fontgen::WriteFont(fontFile);
        std::string log = Load(file, Set({'A'}));
        EXPECT_NE(log.find(c.expected), std::string::npos) << "expected " << c.expected << "got " << log;
        EXPECT_NE(log.find("Error loading texture for font fonts/test.font\n"), std::string::npos) << log;
        EXPECT_FALSE(LayoutSound(file)) << c.expected;
        // No half-built font is left: neither the textures before the bad one nor the glyphs.
        EXPECT_TRUE(font.textures.empty()) << c.expected;
        EXPECT_TRUE(font.IsEmpty()) << c.expected;
        EXPECT_EQ(font.name, "fonts/test.font");
        EXPECT_EQ(s_FontTextureMemoryUsage, 0) << c.expected;
    }

    // A compressed stream may not claim more than the texture needs, nor less.
    for (uint32_t claim : {16u * 8 + 1, 16u * 8 - 1, 0xFFFFFFu}) {
        Bytes tex = fontgen::WriteTex(alpha, 16, 8, TexCompression::LZ10);
        uint32_t head = 0x10 | (claim << 8);
        std::memcpy(&tex[32], &head, 4);  // little-endian machine, little-endian header
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        test_support::LogCapture logged;
        EXPECT_FALSE(DecodeFontTexture(tex.data(), static_cast<int64_t>(tex.size()), pixels, w, h)) << claim;
        logged.Take();
    }

    // Textures must start 4-byte aligned.
    Bytes tex = fontgen::WriteTex(alpha, 16, 8, TexCompression::None);
    std::vector<uint8_t> shifted(tex.size() + 1);
    std::memcpy(shifted.data() + 1, tex.data(), tex.size());
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    test_support::LogCapture logged;
    EXPECT_FALSE(DecodeFontTexture(shifted.data() + 1, static_cast<int64_t>(tex.size()), pixels, w, h));
    EXPECT_NE(logged.Take().find("is not 4-byte aligned"), std::string::npos);
}

TEST_F(BitmapFontTest, Version1FormatCodesAreTranslated)
{
    Bytes tex = fontgen::WriteTex(Alpha(8, 8), 8, 8, TexCompression::None, 1);
    TexFileHeader header;
    ASSERT_TRUE(ReadTexFileHeader(tex.data(), static_cast<int64_t>(tex.size()), header));
    EXPECT_EQ(header.format, 64);
    EXPECT_EQ(header.scale, 0x10000);
    tex[15] = 1;  // opaque bitmap present: not a font texture
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    test_support::LogCapture logged;
    EXPECT_FALSE(DecodeFontTexture(tex.data(), static_cast<int64_t>(tex.size()), pixels, w, h));
    logged.Take();
    int bpp = 0, minW = 0, minH = 0, extra = 0;
    ASSERT_TRUE(GetPixelFormatInfo(132, bpp, minW, minH, extra));
    EXPECT_EQ(bpp, 2);
    EXPECT_EQ(minW, 16);
    EXPECT_EQ(minH, 8);
    ASSERT_TRUE(GetPixelFormatInfo(128, bpp, minW, minH, extra));
    EXPECT_EQ(extra, 1024);
    EXPECT_FALSE(GetPixelFormatInfo(7, bpp, minW, minH, extra));
}
}  // namespace

namespace {
// The level count is a byte of the file (up to 256 levels): every level past the sixteenth has the
// format's smallest size, and no level is computed by shifting 32 or more bits.
TEST_F(BitmapFontTest, EveryLevelCountOfTheFileIsMeasuredWithoutOversizedShifts)
{
    // 4 x 4 alpha, 40 levels: 16 + 4 + 1 bytes, then 37 levels of one byte each.
    Bytes tex = fontgen::WriteTex(Alpha(4, 4), 4, 4, TexCompression::None);
    tex.resize(32);
    tex.resize(32 + 16 + 4 + 1 + 37, 0x7F);
    SetBE32(tex, 20, 16 + 4 + 1 + 37);
    for (int levels : {40, 256}) {
        tex[6] = static_cast<uint8_t>(levels - 1);
        TexFileHeader header;
        ASSERT_TRUE(ReadTexFileHeader(tex.data(), static_cast<int64_t>(tex.size()), header));
        ASSERT_EQ(header.levels, levels);
        int64_t needed = 0;
        test_support::LogCapture logged;
        const bool fits = ComputeTexLevels(header, 16 + 4 + 1 + 37, needed);
        std::string log = logged.Take();
        if (levels == 40) {
            EXPECT_TRUE(fits) << log;
            EXPECT_EQ(needed, 16 + 4 + 1 + 37);
        } else {
            EXPECT_FALSE(fits);
            EXPECT_EQ(log, "Not enough data for level 40 (1x1x8): need 59, have 58\n");
        }
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    tex[6] = 39;
    // The log is taken whatever the outcome: a capture left open would swallow the output of the
    // tests that run after this one in the same process.
    test_support::LogCapture logged;
    const bool decoded = DecodeFontTexture(tex.data(), static_cast<int64_t>(tex.size()), pixels, w, h);
    const std::string decodeLog = logged.Take();
    EXPECT_TRUE(decoded) << decodeLog;
    EXPECT_EQ(w, 4);
    EXPECT_EQ(pixels.size(), 4u * 4u * 2u);
}

// A 105-byte font file whose one texture claims 32767 x 32767 pixels (the loader used to unpack and
// expand it into about 4 GB) is refused before anything is allocated.
TEST_F(BitmapFontTest, AFontTextureThatClaimsGigabytesIsRefused)
{
    std::string bytes = test_support::ReadWholeFile(std::string(test_paths::kFixturesDir) + "/hostile/huge_texture.font");
    ASSERT_EQ(bytes.size(), 105u);
    std::string log = Load(Bytes(bytes.begin(), bytes.end()), Set({'A'}));
    EXPECT_NE(log.find("TEX file texture is too large (32767x32767; at most 8192 a side and 16777216 pixels)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error loading texture for font fonts/test.font\n"), std::string::npos) << log;
    EXPECT_TRUE(font.textures.empty());
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
    EXPECT_FALSE(LayoutSound(Bytes(bytes.begin(), bytes.end())));
}

// The start's check reads a file's header, texture table, records and page headers, never its
// pixels: sound files of every version and compression pass it after reading a small part of
// them, and a file whose page starts off a four-byte boundary (which the loader refuses) fails.
// A damaged compressed stream is found only when the page is decoded.
TEST_F(BitmapFontTest, TheStartsCheckReadsNoPixelsAndPassesSoundFiles)
{
    const Bytes alpha = Alpha(256, 128);
    for (int version : {1, 2}) {
        for (TexCompression compression : {TexCompression::None, TexCompression::LZ10, TexCompression::LZ11}) {
            if (version == 1 && compression != TexCompression::None)
                continue;
            FontFileSpec plan = BasicSpec(version);
            plan.textures = {fontgen::WriteTex(alpha, 256, 128, compression, version)};
            if (version == 2)
                plan.textures.push_back(fontgen::WriteTex(alpha, 256, 128, compression, version));
            const Bytes file = fontgen::WriteFont(plan);
            int64_t read = 0;
            EXPECT_TRUE(LayoutSound(file, &read)) << version << " " << static_cast<int>(compression);
            EXPECT_LT(read, 300) << "of " << file.size();
            Load(file, Set({'A'}));
            EXPECT_EQ(font.textures.size(), plan.textures.size());
        }
    }

    FontFileSpec plan = BasicSpec();
    plan.textures = {fontgen::WriteTex(alpha, 256, 128, TexCompression::LZ10)};
    Bytes file = fontgen::WriteFont(plan);
    // The page's offset in the texture table (after three records: 24 + 60), moved by two bytes.
    Bytes shifted = file;
    const uint32_t page = (uint32_t(file[84]) << 24) | (uint32_t(file[85]) << 16) | (uint32_t(file[86]) << 8) | file[87];
    shifted.insert(shifted.begin() + page, {0, 0});
    SetBE32(shifted, 84, page + 2);
    std::string log = Load(shifted, Set({'A'}));
    EXPECT_NE(log.find("is not 4-byte aligned"), std::string::npos) << log;
    EXPECT_FALSE(LayoutSound(shifted));

    // A stream cut inside its pixels: the header's claims hold, so only the load finds it.
    Bytes cut = file;
    SetBE32(cut, page + 20, 8);  // the pixel data is only the stream's header and four bytes
    log = Load(cut, Set({'A'}));
    EXPECT_NE(log.find("Error uncompressing texture\n"), std::string::npos) << log;
    EXPECT_TRUE(LayoutSound(cut));
}
}  // namespace
