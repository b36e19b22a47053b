#include "Utilities/BitmapFont.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Utilities/DecodedPicture.h"
#include "Utilities/FontControl.h"
#include "platform/os/Log.h"

namespace {
uint32_t BE32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
int16_t BE16s(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

int TranslateV1Format(int code)
{
    switch (code) {
    case 1: return 128;
    case 2: return 64;
    case 128: return 134;
    case 129: return 135;
    case 130: return 132;
    case 131: return 133;
    default: return code;
    }
}

// Checks a block [offset, offset + length) against the file; messages name the block.
bool CheckBlock(int64_t offset, int64_t length, int64_t fileSize, const char* negative, const char* beyond,
                const char* past)
{
    if (offset < 0) {
        Log(negative, static_cast<int>(offset));
        return false;
    }
    if (offset > fileSize) {
        Log(beyond, static_cast<int>(offset), static_cast<int>(fileSize));
        return false;
    }
    if (length < 0 || length > fileSize - offset) {
        Log(past, static_cast<int>(offset), static_cast<int>(length), static_cast<int>(fileSize));
        return false;
    }
    return true;
}
}  // namespace

bool GetPixelFormatInfo(int code, int& bitsPerPixel, int& minWidth, int& minHeight, int& extraBytes)
{
    extraBytes = 0;
    minWidth = minHeight = 1;
    switch (code) {
    case 0: case 8: bitsPerPixel = 32; return true;
    case 1: case 2: case 3: case 9: case 10: case 11: bitsPerPixel = 16; return true;
    case 64: case 65: bitsPerPixel = 8; return true;
    case 128: bitsPerPixel = 8; extraBytes = 1024; return true;
    case 129: bitsPerPixel = 4; minWidth = minHeight = 4; return true;
    case 130: case 131: bitsPerPixel = 8; minWidth = minHeight = 4; return true;
    case 132: case 134: bitsPerPixel = 2; minWidth = 16; minHeight = 8; return true;
    case 133: case 135: bitsPerPixel = 4; minWidth = minHeight = 8; return true;
    default: return false;
    }
}

bool ReadTexFileHeader(const uint8_t* data, int64_t size, TexFileHeader& header)
{
    if (!data || size < kTexHeaderSize || std::memcmp(data, "TEX\n", 4) != 0)
        return false;
    header = TexFileHeader();
    header.version = data[4];
    header.width = BE16s(data + 8);
    header.height = BE16s(data + 10);
    if (header.version == 1) {
        header.scale = static_cast<int32_t>(data[12]) << 12;  // sixteenths to 16.16
        header.format = TranslateV1Format(data[13]);
        header.levels = data[14] + 1;
        header.opaqueBitmap = data[15] != 0;
        header.compressed = false;
    } else {
        header.format = data[5];
        header.levels = data[6] + 1;
        header.opaqueBitmap = (data[7] & 1) != 0;
        header.compressed = (data[7] & 2) != 0;
        header.scale = static_cast<int32_t>(BE32(data + 12));
    }
    header.pixelOffset = static_cast<int32_t>(BE32(data + 16));
    header.pixelSize = BE32(data + 20);
    header.bitmapOffset = static_cast<int32_t>(BE32(data + 24));
    header.bitmapSize = BE32(data + 28);
    return true;
}

int64_t ReadLZSize(const uint8_t* source, int64_t length)
{
    if (!source || length < 4)
        return -1;
    uint32_t head = LE32(source);
    if ((head & 0xF0) != 0x10 || (head & 0x0F) > 1)
        return -1;
    int64_t size = head >> 8;
    if (size == 0) {
        if (length < 8)
            return -1;
        size = LE32(source + 4);
    }
    return size;
}

bool ComputeTexLevels(const TexFileHeader& header, int64_t available, int64_t& needed)
{
    int bpp = 0, minW = 1, minH = 1, extra = 0;
    if (!GetPixelFormatInfo(header.format, bpp, minW, minH, extra)) {
        Log("Pixel format %d unknown/unsupported\n", header.format);
        return false;
    }
    needed = 0;
    for (int level = 0; level < header.levels; ++level) {
        // The level count is a byte of the file: up to 256 levels. Sides are 16-bit, so from
        // level 16 on every level has its minimum size; the shift never reaches the width of an int.
        const int shift = std::min(level, 16);
        int64_t w = std::max<int64_t>(header.width >> shift, minW);
        int64_t h = std::max<int64_t>(header.height >> shift, minH);
        int64_t bytes = w * h * bpp / 8 + (level == 0 ? extra : 0);
        if (needed + bytes > available) {
            Log("Not enough data for level %d (%dx%dx%d): need %d, have %d\n", level, static_cast<int>(w),
                static_cast<int>(h), bpp, static_cast<int>(needed + bytes), static_cast<int>(available));
            return false;
        }
        needed += bytes;
    }
    return true;
}

bool ParseTexFile(const uint8_t* data, int64_t size, TexFileHeader& header)
{
    if (!data || size < 0) {
        Log("Invalid parameters: %p %d %p\n", static_cast<const void*>(data), static_cast<int>(size),
            static_cast<void*>(&header));
        return false;
    }
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0) {
        Log("Input pointer %p is not 4-byte aligned\n", static_cast<const void*>(data));
        return false;
    }
    if (size < kTexHeaderSize) {
        Log("File too small for TexFileHeader (%d < %d)\n", static_cast<int>(size), kTexHeaderSize);
        return false;
    }
    if (std::memcmp(data, "TEX\n", 4) != 0) {
        Log("TEX signature not found\n");
        return false;
    }
    if (data[4] != 1 && data[4] != 2) {
        Log("Invalid version %u\n", static_cast<unsigned>(data[4]));
        return false;
    }
    ReadTexFileHeader(data, size, header);
    int64_t stride = (static_cast<int64_t>(header.width) + 7) / 8;
    int64_t expectedBitmap = static_cast<int64_t>(header.height) * stride;
    if (header.opaqueBitmap && static_cast<int64_t>(header.bitmapSize) != expectedBitmap) {
        Log("Opaque bitmap data is wrong size (%d, should be %d for %dx%d texture)\n",
            static_cast<int>(header.bitmapSize), static_cast<int>(expectedBitmap), header.width, header.height);
        return false;
    }
    if (!CheckBlock(header.pixelOffset, header.pixelSize, size, "Pixel data offset is negative (%d)\n",
                    "Pixel data starts beyond end of file (%d > %d)\n",
                    "Pixel data extends past end of file (%d + %d > %d)\n"))
        return false;
    if (!CheckBlock(header.bitmapOffset, header.bitmapSize, size, "Bitmap data offset is negative (%d)\n",
                    "Opaque bitmap data starts beyond end of file (%d > %d)\n",
                    "Opaque bitmap data extends past end of file (%d + %d > %d)\n"))
        return false;
    if (header.width < 1 || header.height < 1) {
        Log("TEX file has zero-size texture\n");
        return false;
    }
    if (header.scale <= 0) {
        Log("TEX file has scale <= 0\n");
        return false;
    }
    // A few header bytes must not claim gigabytes: the pixels are expanded to two bytes each and
    // a compressed stream is unpacked to the declared size. Font pages are far below these bounds.
    if (header.width > kMaxFontTextureSide || header.height > kMaxFontTextureSide ||
        static_cast<int64_t>(header.width) * header.height > kMaxFontTexturePixels) {
        Log("TEX file texture is too large (%dx%d; at most %d a side and %d pixels)\n", header.width, header.height,
            kMaxFontTextureSide, static_cast<int>(kMaxFontTexturePixels));
        return false;
    }
    if (header.opaqueBitmap)
        return false;
    int bpp = 0, minW = 1, minH = 1, extra = 0;
    if (!GetPixelFormatInfo(header.format, bpp, minW, minH, extra)) {
        Log("Pixel format %d unknown/unsupported\n", header.format);
        return false;
    }
    int64_t available = header.pixelSize;
    if (header.compressed) {
        available = ReadLZSize(data + header.pixelOffset, header.pixelSize);
        if (available < 0) {
            Log("Compressed pixel data has a bad header\n");
            return false;
        }
    }
    int64_t needed = 0;
    if (!ComputeTexLevels(header, available, needed))
        return false;
    // A stream may not make us allocate more than the texture can use.
    if (header.compressed && available > needed) {
        Log("Compressed pixel data claims %d bytes, the texture needs %d\n", static_cast<int>(available),
            static_cast<int>(needed));
        return false;
    }
    return true;
}

int DecompressLZ(const uint8_t* source, int64_t length, std::vector<uint8_t>& destination, int64_t maxOutput)
{
    destination.clear();
    if (!source || length < 1)
        return -2;
    uint8_t type = source[0];
    if ((type & 0xF0) != 0x10 || (type & 0x0F) > 1)
        return -1;
    bool lz11 = (type & 0x0F) == 1;
    if (length <= 4)
        return -2;
    int64_t n = LE32(source) >> 8;
    int64_t pos = 4;
    if (n == 0) {
        if (length < 8)
            return -2;
        n = LE32(source + 4);
        pos = 8;
    }
    if (n > maxOutput)
        return -5;
    destination.resize(static_cast<size_t>(n));
    int64_t out = 0;
    while (out < n) {
        if (pos >= length)
            return -2;
        uint8_t flags = source[pos++];
        for (int bit = 7; bit >= 0 && out < n; --bit) {
            if ((flags & (1 << bit)) == 0) {
                if (pos >= length)
                    return -2;
                destination[out++] = source[pos++];
                continue;
            }
            int64_t count = 0, distance = 0;
            if (pos + 2 > length)
                return -2;
            uint8_t b0 = source[pos], b1 = source[pos + 1];
            if (!lz11) {
                count = (b0 >> 4) + 3;
                distance = (((b0 & 15) << 8) | b1) + 1;
                pos += 2;
            } else {
                switch (b0 >> 4) {
                case 0: {
                    if (pos + 3 > length)
                        return -2;
                    uint8_t b2 = source[pos + 2];
                    count = (((b0 & 15) << 4) | (b1 >> 4)) + 17;
                    distance = (((b1 & 15) << 8) | b2) + 1;
                    pos += 3;
                    break;
                }
                case 1: {
                    if (pos + 4 > length)
                        return -2;
                    uint8_t b2 = source[pos + 2], b3 = source[pos + 3];
                    count = (((b0 & 15) << 12) | (b1 << 4) | (b2 >> 4)) + 273;
                    distance = (((b2 & 15) << 8) | b3) + 1;
                    pos += 4;
                    break;
                }
                default:
                    count = (b0 >> 4) + 1;
                    distance = (((b0 & 15) << 8) | b1) + 1;
                    pos += 2;
                    break;
                }
            }
            if (count > n - out || distance > out)
                return -4;
            for (int64_t k = 0; k < count; ++k, ++out)
                destination[out] = destination[out - distance];
        }
    }
    if (length - pos > 32)
        return -3;
    return 0;
}

std::vector<uint8_t> ExpandAlphaToLuminanceAlpha(const uint8_t* pixels, size_t count)
{
    std::vector<uint8_t> out(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out[i * 2] = 255;
        out[i * 2 + 1] = pixels[i];
    }
    return out;
}

bool DecodeFontTexture(const uint8_t* data, int64_t size, std::vector<uint8_t>& luminanceAlpha, int& width,
                       int& height)
{
    if (!data || size <= 0) {
        Log("Invalid parameters: %p %d\n", static_cast<const void*>(data), static_cast<int>(size));
        return false;
    }
    if (IsPngData(data, static_cast<size_t>(size))) {
        // Decoded first, so that a damaged page is told apart in the log; a decoded page still
        // has no pixel format the font path can upload.
        auto fits = [](int w, int h) {
            if (static_cast<int64_t>(w) * h <= kMaxFontTexturePixels)
                return true;
            Log("Error: image font page claims %d x %d pixels (at most %d); skipped\n", w, h,
                static_cast<int>(kMaxFontTexturePixels));
            return false;
        };
        DecodedPicture page(data, static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX)), "font page", fits);
        if (!page) {
            Log("Failed to parse PNG file\n");
            return false;
        }
        Log("Pixel format %u unsupported\n", 0u);
        return false;
    }
    if (size < 4 || std::memcmp(data, "TEX\n", 4) != 0) {
        Log("Unknown data format\n");
        return false;
    }
    TexFileHeader header;
    if (!ParseTexFile(data, size, header)) {
        Log("Failed to parse TEX file\n");
        return false;
    }
    const uint8_t* pixels = data + header.pixelOffset;
    std::vector<uint8_t> expanded;
    if (header.compressed) {
        int bpp = 0, minW = 1, minH = 1, extra = 0;
        GetPixelFormatInfo(header.format, bpp, minW, minH, extra);
        int64_t needed = 0;
        ComputeTexLevels(header, INT64_MAX, needed);
        if (DecompressLZ(pixels, header.pixelSize, expanded, needed) != 0) {
            Log("Error uncompressing texture\n");
            return false;
        }
        pixels = expanded.data();
    }
    if (header.format != 64) {
        Log("Pixel format %u unsupported\n", static_cast<unsigned>(header.format));
        return false;
    }
    width = header.width;
    height = header.height;
    luminanceAlpha = ExpandAlphaToLuminanceAlpha(pixels, static_cast<size_t>(width) * height);
    return true;
}

bool LoadFontTexture(FontTexture& texture, const uint8_t* data, int64_t size, bool smooth)
{
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!DecodeFontTexture(data, size, pixels, width, height))
        return false;
    texture.id = UploadFontTexture(pixels.data(), width, height, smooth, false);
    texture.width = width;
    texture.height = height;
    texture.bytes = width * height * 2;
    s_FontTextureMemoryUsage += texture.bytes;
    return true;
}

bool ParseCharInfo(const uint8_t* records, int count, int textureCount, int version, CharInfoMap& map)
{
    const int recordSize = version == 1 ? 16 : 20;
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = records + static_cast<size_t>(i) * recordSize;
        CharInfo info;
        info.code = BE32(r);
        int base = 4;
        if (version != 1) {
            info.texture = static_cast<int32_t>(BE32(r + 4));
            base = 8;
        }
        info.x = BE16s(r + base);
        info.y = BE16s(r + base + 2);
        info.width = r[base + 4];
        info.height = r[base + 5];
        info.yOffset = static_cast<int8_t>(r[base + 6]);
        info.xOffset = BE16s(r + base + 8);
        info.advanceFix = BE16s(r + base + 10);
        if (info.code & 0x80000000u) {
            Log("charinfo[%d]: Invalid character %d\n", i, static_cast<int>(info.code));
            return false;
        }
        if (version != 1 && (info.texture < 0 || info.texture >= textureCount)) {
            Log("charinfo[%d]: Invalid texture id %d\n", i, info.texture);
            return false;
        }
        if (info.x < 0 || info.y < 0) {
            Log("charinfo[%d] (U+%04X): Invalid coordinates %d,%d\n", i, info.code, info.x, info.y);
            return false;
        }
        map[info.code] = info;
    }
    return true;
}

void BuildGlyphQuads(const CharInfoMap& map, const CharSet& characters, int outlineLayers, float scale,
                     std::vector<GlyphQuad>& glyphs, std::vector<float>* advances,
                     std::unordered_map<uint32_t, uint32_t>* glyphMap, CharSet* missing)
{
    if (scale <= 0.0f)
        scale = 1.0f;
    size_t i = 0;
    for (uint32_t c : characters) {
        size_t index = i++;
        uint32_t lookup = (c == 0xFEFF || c == 0xA0) ? 0x20 : c;
        auto it = map.find(lookup);
        if (it == map.end()) {
            if (missing)
                missing->insert(lookup);
            it = map.find(0x40);
            if (it == map.end())
                continue;
        }
        const CharInfo& info = it->second;
        GlyphQuad& quad = glyphs[index];
        quad.page = info.texture;
        quad.bearingX = info.xOffset / 256.0f / scale;
        quad.bearingY = info.yOffset / scale;
        quad.advance = c == 0xFEFF ? 0.0f
                                   : (info.width - 2 * outlineLayers + (info.xOffset + info.advanceFix) / 256.0f) / scale;
        quad.SetRect(info.width / scale, info.height / scale, static_cast<float>(info.x), static_cast<float>(info.y),
                     static_cast<float>(info.x + info.width), static_cast<float>(info.y + info.height));
        if (advances)
            (*advances)[index] = quad.advance;
        if (glyphMap)
            (*glyphMap)[c] = static_cast<uint32_t>(index);
    }
}

bool Font::ReadBitmapFont(const uint8_t* data, int64_t dataSize, const CharSet& characters, bool smooth)
{
    if (!data || dataSize < kFontHeaderSize) {
        Log("File too small for FontFileHeader (%d < %d)\n", static_cast<int>(dataSize), kFontHeaderSize);
        return false;
    }
    if (std::memcmp(data, "FONT", 4) != 0) {
        Log("FNT signature not found\n");
        return false;
    }
    int version = data[4];
    if (version != 1 && version != 2) {
        Log("Invalid version %u\n", static_cast<unsigned>(version));
        return false;
    }
    size = data[5];
    yOffset = data[6];
    int layers = 0;
    float glyphScale = 1.0f;
    if (version == 2) {
        layers = data[7] & 0x0F;
        glyphScale = static_cast<float>(data[7] >> 4);
        if (glyphScale <= 0.0f)
            glyphScale = 1.0f;
    }
    scale = glyphScale;
    int64_t recordsOffset = static_cast<int32_t>(BE32(data + 8));
    int count = BE16s(data + 12);
    int recordSize = BE16s(data + 14);
    int64_t textureField = static_cast<int32_t>(BE32(data + 16));
    int64_t textureField2 = static_cast<int32_t>(BE32(data + 20));
    int textureCount = 1;
    if (version == 2) {
        if (textureField2 < 1) {
            Log("Invalid texture count (%d)\n", static_cast<int>(textureField2));
            return false;
        }
        textureCount = static_cast<int>(textureField2);
    }
    const int requiredSize = version == 1 ? 16 : 20;
    if (recordSize != requiredSize) {
        Log("Character info size is wrong (%d, should be %zu)\n", recordSize, static_cast<size_t>(requiredSize));
        return false;
    }
    if (count < 0) {
        Log("Invalid character count (%d)\n", count);
        return false;
    }
    int64_t blockLength = static_cast<int64_t>(count) * recordSize * (layers > 0 ? 2 : 1);
    if (!CheckBlock(recordsOffset, blockLength, dataSize, "Character info offset is negative (%d)\n",
                    "Character info starts beyond end of file (%d > %d)\n",
                    "Character info extends past end of file (%d + %d > %d)\n"))
        return false;

    glyphs.assign(characters.size(), GlyphQuad());
    advances.assign(characters.size(), 0.0f);
    if (layers > 0)
        outlineGlyphs.assign(characters.size(), GlyphQuad());

    std::vector<std::pair<int64_t, int64_t>> textureBlocks;
    if (version == 2) {
        int64_t tableLength = static_cast<int64_t>(textureCount) * 12;
        if (!CheckBlock(textureField, tableLength, dataSize, "Texture info offset is negative (%d)\n",
                        "Font texture info data starts beyond end of file (%d > %d)\n",
                        "Font texture info data extends past end of file (%d + %d > %d)\n"))
            return false;
        for (int t = 0; t < textureCount; ++t) {
            const uint8_t* entry = data + textureField + static_cast<int64_t>(t) * 12;
            textureBlocks.emplace_back(static_cast<int32_t>(BE32(entry)), static_cast<int64_t>(BE32(entry + 4)));
        }
    } else {
        textureBlocks.emplace_back(textureField, static_cast<uint32_t>(textureField2));
    }
    if (static_cast<int>(textureBlocks.size()) != textureCount) {
        Log("Texture count error\n");
        return false;
    }
    for (const auto& block : textureBlocks) {
        if (!CheckBlock(block.first, block.second, dataSize, "Texture offset is negative (%d)\n",
                        "Font texture data starts beyond end of file (%d > %d)\n",
                        "Font texture data extends past end of file (%d + %d > %d)\n"))
            return false;
    }

    CharInfoMap normal;
    if (!ParseCharInfo(data + recordsOffset, count, textureCount, version, normal))
        return false;
    CharInfoMap outline;
    if (layers > 0 &&
        !ParseCharInfo(data + recordsOffset + static_cast<int64_t>(count) * recordSize, count, textureCount, version,
                       outline))
        return false;

    BuildGlyphQuads(normal, characters, 0, glyphScale, glyphs, &advances, &glyphMap, &missing);
    if (layers > 0)
        BuildGlyphQuads(outline, characters, layers, glyphScale, outlineGlyphs, nullptr, nullptr, nullptr);

    for (const auto& block : textureBlocks) {
        FontTexture texture;
        if (!LoadFontTexture(texture, data + block.first, block.second, smooth)) {
            Log("Error loading texture for font %s\n", name.c_str());
            return false;
        }
        textures.push_back(texture);
    }
    return true;
}

void Font::LoadBitmapFont(const std::string& fontName, const uint8_t* data, int64_t dataSize,
                          const CharSet& characters, bool smooth)
{
    Release();
    name = fontName;
    // A damaged file leaves no half-built font behind: glyphs without their textures would
    // measure text that never shows.
    if (!ReadBitmapFont(data, dataSize, characters, smooth)) {
        Release();
        name = fontName;
    }
}
