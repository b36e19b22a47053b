#pragma once
// Bitmap font files ("FONT", big-endian) with their embedded textures ("TEX" and a line feed;
// 8-bit alpha, optionally LZ10 or LZ11 compressed). These files come from outside the program:
// every count, offset and size is checked against the file (in 64-bit arithmetic) before use.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Utilities/FreeType.h"

struct Font;

// Bounds of one font texture: its sides and its pixel count (two bytes each once uploaded).
constexpr int kMaxFontTextureSide = 8192;
constexpr int64_t kMaxFontTexturePixels = 4096LL * 4096LL;

struct TexFileHeader {
    uint8_t version = 0;
    int format = 0;  // version 2 pixel format code (version 1 codes are translated)
    int levels = 1;  // number of levels
    bool opaqueBitmap = false;
    bool compressed = false;
    int width = 0;
    int height = 0;
    int32_t scale = 0;  // 16.16 fixed point (version 1 sixteenths are converted)
    int32_t pixelOffset = 0;
    uint32_t pixelSize = 0;
    int32_t bitmapOffset = 0;
    uint32_t bitmapSize = 0;
};

// One character record of a font file.
struct CharInfo {
    uint32_t code = 0;
    int texture = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int yOffset = 0;
    int xOffset = 0;        // 1/256 pixel
    int advanceFix = 0;     // 1/256 pixel
};
using CharInfoMap = std::unordered_map<uint32_t, CharInfo>;

constexpr int kFontHeaderSize = 24;
constexpr int kTexHeaderSize = 32;

// Bits per pixel, smallest level size and extra bytes of level 0; false for an unknown code.
bool GetPixelFormatInfo(int code, int& bitsPerPixel, int& minWidth, int& minHeight, int& extraBytes);
// Reads the 32-byte header (no checks beyond its presence and magic).
bool ReadTexFileHeader(const uint8_t* data, int64_t size, TexFileHeader& header);
// Every check of a texture file, in order; logs the first failure.
bool ParseTexFile(const uint8_t* data, int64_t size, TexFileHeader& header);
// Checks that every level fits the available bytes; needed receives the total of all levels.
bool ComputeTexLevels(const TexFileHeader& header, int64_t available, int64_t& needed);
// The decompressed size a compressed stream's header claims; -1 when the header is short or bad.
int64_t ReadLZSize(const uint8_t* source, int64_t length);
// Decompresses LZ10/LZ11 data into destination (resized to the claimed size, which must not pass
// maxOutput). 0 on success; -1 bad header, -2 input ends early, -3 too much input left,
// -4 a reference past the output, -5 a claimed size above maxOutput.
int DecompressLZ(const uint8_t* source, int64_t length, std::vector<uint8_t>& destination, int64_t maxOutput);
// (255, a) for every alpha byte.
std::vector<uint8_t> ExpandAlphaToLuminanceAlpha(const uint8_t* pixels, size_t count);
// Checks and decodes texture bytes into luminance-alpha pixels of level 0 (no GL).
bool DecodeFontTexture(const uint8_t* data, int64_t size, std::vector<uint8_t>& luminanceAlpha, int& width,
                       int& height);
// Decodes and uploads one texture; fills the record. False (logged) on any failure.
bool LoadFontTexture(FontTexture& texture, const uint8_t* data, int64_t size, bool smooth);
// Reads count records of the given version into the map; false (logged) at the first bad record.
bool ParseCharInfo(const uint8_t* records, int count, int textureCount, int version, CharInfoMap& map);
// Fills one glyph per requested character from the records (see the font file layout).
void BuildGlyphQuads(const CharInfoMap& map, const CharSet& characters, int outlineLayers, float scale,
                     std::vector<GlyphQuad>& glyphs, std::vector<float>* advances,
                     std::unordered_map<uint32_t, uint32_t>* glyphMap, CharSet* missing);

// Reads `length` bytes at `offset` of a font file into `out`; false when they cannot be read.
using FontFilePartReader = std::function<bool(int64_t offset, int64_t length, std::vector<uint8_t>& out)>;

// The pages of a bitmap font not made yet, until a text first draws from them: each page's place
// in the file and, unless the file can be read again (`reread`), its bytes as the file holds them.
struct FontPagesToMake {
    struct Page {
        bool waiting = false;
        int64_t offset = 0;
        int64_t size = 0;
        std::vector<uint8_t> bytes;
    };
    bool smooth = true;
    std::vector<Page> pages;
    FontFilePartReader reread;
    int count = 0;
    bool lost = false;
};
// Whether a font file of `fileSize` bytes, whose first `headSize` bytes are at `head`, passes every
// check of the loader that needs no decoding: its header, the texture table, the character records
// and each texture's header with the size its compressed pixels claim. Reads those parts alone
// through `read`, never the pixels, and logs nothing. A damaged stream of pixels still passes.
bool BitmapFontLayoutIsSound(const uint8_t* head, int64_t headSize, int64_t fileSize, const FontFilePartReader& read);
