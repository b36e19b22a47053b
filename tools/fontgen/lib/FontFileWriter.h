#pragma once
// Writers of the bitmap font files ("FONT", big-endian) and their textures ("TEX" and a line
// feed; 8-bit alpha, plain or LZ10/LZ11 compressed) that the engine's bitmap font loader reads.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fontgen {

using Bytes = std::vector<uint8_t>;

// LZ10 and LZ11 streams with their 4-byte header (or 8 bytes with the long size form).
Bytes CompressLZ10(const uint8_t* data, size_t size, bool longHeader = false);
Bytes CompressLZ11(const uint8_t* data, size_t size, bool longHeader = false);

enum class TexCompression { None, LZ10, LZ11 };

// An 8-bit alpha texture (pixel format 64) of one level. Version 1 files are never compressed.
Bytes WriteTex(const Bytes& alpha, int width, int height, TexCompression compression, int version = 2);

struct GlyphRecord {
    uint32_t code = 0;
    int texture = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int yOffset = 0;     // signed byte
    int xOffset = 0;     // 1/256 pixel
    int advanceFix = 0;  // 1/256 pixel
};

struct FontFileSpec {
    int version = 2;
    int size = 12;
    int yOffset = 0;
    int outlineLayers = 0;  // version 2 only
    int scale = 1;          // version 2 only
    std::vector<GlyphRecord> glyphs;
    std::vector<GlyphRecord> outlineGlyphs;  // as many as glyphs when outlineLayers > 0
    std::vector<Bytes> textures;             // TEX files; version 1 takes exactly one
};

// Header, records (normal, then outline), texture table (version 2) and the textures, each
// texture at a 4-byte aligned offset.
Bytes WriteFont(const FontFileSpec& fontFile);

}  // namespace fontgen
