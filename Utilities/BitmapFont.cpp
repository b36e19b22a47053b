/*
 * Turns the bytes of a bitmap font file into a Font's glyph quads and textures, refusing a file
 * whose counts, offsets or sizes do not fit. LoadBitmapFont drives it: the header, the texture
 * table and the character records are checked in that order, then quads are built, then the
 * texture pages are uploaded or put off. A page put off is made by ReadyPage, from bytes kept in
 * memory or read again. BitmapFontLayoutIsSound runs the same header, table, record and texture
 * checks through a reader, without pixels and without logging. Both ways share the helpers below,
 * so a check changed there changes for both.
 */
#include "Utilities/BitmapFont.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "Utilities/DecodedPicture.h"
#include "Utilities/FontControl.h"
#include "platform/os/Log.h"

namespace {
// While a font file's layout is only being checked (BitmapFontLayoutIsSound), the checks report
// nothing: a file that fails is read whole at once, and the loader itself logs why.
thread_local bool t_quietChecks = false;
// The initializer of saved runs before the constructor body, so it holds the value from before
// this guard. Restoring that value rather than false lets guards nest.
struct QuietChecks {
    bool saved = t_quietChecks;
    QuietChecks() { t_quietChecks = true; }
    ~QuietChecks() { t_quietChecks = saved; }
    QuietChecks(const QuietChecks&) = delete;
    QuietChecks& operator=(const QuietChecks&) = delete;
};
}  // namespace
// The do/while makes the macro one statement, so it can stand under an if without braces. While
// checks are quiet its arguments are not evaluated, so they must have no side effects that
// anything relies on.
#define REPORT(...)               \
    do {                          \
        if (!t_quietChecks)       \
            Log(__VA_ARGS__);     \
    } while (0)

namespace {
// The bytes are widened to uint32_t before the shift: a first byte of 128 or more moved up 24 bits
// as an int would reach the sign bit.
uint32_t BE32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
// The cast brings the sign back: bytes FF FE give -2. Glyph offsets need this, and a count or side
// with its top bit set shows up as negative for the later checks.
int16_t BE16s(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
// Only the headers of compressed streams are read this way; the font and texture headers around
// them are big-endian.
uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// Brings version 1 codes onto the version 2 numbering, so that the rest of the code knows one set.
// Code 2 becomes 64, the one format the font path uploads; a code not listed passes unchanged and
// is judged by GetPixelFormatInfo.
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
    // The order matters: once the offset is known to lie in 0..fileSize, fileSize - offset cannot
    // be negative or overflow. In a file of 100 bytes, offset 90 with length 10 passes and length
    // 11 fails; offset 100 with length 0 passes too. The three messages take one, two and three
    // integers, in that order.
    if (offset < 0) {
        REPORT(negative, static_cast<int>(offset));
        return false;
    }
    if (offset > fileSize) {
        REPORT(beyond, static_cast<int>(offset), static_cast<int>(fileSize));
        return false;
    }
    if (length < 0 || length > fileSize - offset) {
        REPORT(past, static_cast<int>(offset), static_cast<int>(length), static_cast<int>(fileSize));
        return false;
    }
    return true;
}
}  // namespace

bool GetPixelFormatInfo(int code, int& bitsPerPixel, int& minWidth, int& minHeight, int& extraBytes)
{
    // These defaults are set before the switch, so a case names only what differs. For an unknown
    // code bitsPerPixel keeps whatever the caller had in it.
    extraBytes = 0;
    minWidth = minHeight = 1;
    switch (code) {
    case 0: case 8: bitsPerPixel = 32; return true;
    case 1: case 2: case 3: case 9: case 10: case 11: bitsPerPixel = 16; return true;
    case 64: case 65: bitsPerPixel = 8; return true;
    case 128: bitsPerPixel = 8; extraBytes = 1024; return true;
    case 129: bitsPerPixel = 4; minWidth = minHeight = 4; return true;
    case 130: case 131: bitsPerPixel = 8; minWidth = minHeight = 4; return true;
    // The minimum sides keep small levels from being counted too low: a 1x1 level here still takes
    // 16 * 8 * 2 / 8 = 32 bytes.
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
    // The version is not judged here: anything but 1 is read with the version 2 layout.
    // CheckTexFile refuses other versions before it calls this.
    header.version = data[4];
    header.width = BE16s(data + 8);
    header.height = BE16s(data + 10);
    if (header.version == 1) {
        // A byte of 16 means 1.0: 16 << 12 is 65536, which is 1.0 in 16.16.
        header.scale = static_cast<int32_t>(data[12]) << 12;  // sixteenths to 16.16
        header.format = TranslateV1Format(data[13]);
        // The file stores the number of levels after the first, so 0 means one level and 255 means
        // 256.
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
    // Offsets are read as signed, so one with its top bit set turns negative and CheckBlock
    // refuses it. Sizes stay unsigned and are compared in 64 bits.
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
    // The low byte holds the type, with 1 in its upper half and 0 (LZ10) or 1 (LZ11) in its lower
    // half; the upper 24 bits hold the size. Bytes 10 00 20 00 read as 0x00200010, which claims
    // 0x2000 = 8192 bytes.
    uint32_t head = LE32(source);
    if ((head & 0xF0) != 0x10 || (head & 0x0F) > 1)
        return -1;
    int64_t size = head >> 8;
    // A 24-bit size of zero means that the real size follows as a 32-bit number, which takes four
    // more header bytes. DecompressLZ reads the header the same way, and the two must agree.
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
        REPORT("Pixel format %d unknown/unsupported\n", header.format);
        return false;
    }
    // The levels lie one after another, so their sizes add up. A 64x32 texture of format 64 with
    // three levels needs 2048 + 512 + 128 = 2688 bytes. On failure needed holds the total of the
    // levels that did fit.
    needed = 0;
    for (int level = 0; level < header.levels; ++level) {
        // The level count is a byte of the file: up to 256 levels. Sides are 16-bit, so from
        // level 16 on every level has its minimum size; the shift never reaches the width of an int.
        const int shift = std::min(level, 16);
        int64_t w = std::max<int64_t>(header.width >> shift, minW);
        int64_t h = std::max<int64_t>(header.height >> shift, minH);
        int64_t bytes = w * h * bpp / 8 + (level == 0 ? extra : 0);
        if (needed + bytes > available) {
            REPORT("Not enough data for level %d (%dx%dx%d): need %d, have %d\n", level, static_cast<int>(w),
                static_cast<int>(h), bpp, static_cast<int>(needed + bytes), static_cast<int>(available));
            return false;
        }
        needed += bytes;
    }
    return true;
}

namespace {
// Every check of a texture file of `size` bytes whose first bytes (at least its header) are at
// `data`; the decompressed size that compressed pixel data claims comes from `lzSize`(offset,
// length of the pixel data), so that a caller without the pixels can still ask for it.
bool CheckTexFile(const uint8_t* data, int64_t size, TexFileHeader& header,
                  const std::function<int64_t(int64_t, int64_t)>& lzSize)
{
    if (!data || size < 0) {
        REPORT("Invalid parameters: %p %d %p\n", static_cast<const void*>(data), static_cast<int>(size),
            static_cast<void*>(&header));
        return false;
    }
    // This tests the address in memory, not the offset in the file. A caller that copies the
    // header into its own buffer has to test the file offset separately, as
    // BitmapFontLayoutIsSound does.
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0) {
        REPORT("Input pointer %p is not 4-byte aligned\n", static_cast<const void*>(data));
        return false;
    }
    if (size < kTexHeaderSize) {
        REPORT("File too small for TexFileHeader (%d < %d)\n", static_cast<int>(size), kTexHeaderSize);
        return false;
    }
    if (std::memcmp(data, "TEX\n", 4) != 0) {
        REPORT("TEX signature not found\n");
        return false;
    }
    if (data[4] != 1 && data[4] != 2) {
        REPORT("Invalid version %u\n", static_cast<unsigned>(data[4]));
        return false;
    }
    // The result can be ignored because the pointer, the size and the signature, which are all it
    // can fail on, have been checked above.
    ReadTexFileHeader(data, size, header);
    // The bitmap has one bit per pixel with rows rounded up to whole bytes: a width of 10 takes 2
    // bytes a row, so 10x4 must have exactly 8 bytes.
    int64_t stride = (static_cast<int64_t>(header.width) + 7) / 8;
    int64_t expectedBitmap = static_cast<int64_t>(header.height) * stride;
    if (header.opaqueBitmap && static_cast<int64_t>(header.bitmapSize) != expectedBitmap) {
        REPORT("Opaque bitmap data is wrong size (%d, should be %d for %dx%d texture)\n",
            static_cast<int>(header.bitmapSize), static_cast<int>(expectedBitmap), header.width, header.height);
        return false;
    }
    if (!CheckBlock(header.pixelOffset, header.pixelSize, size, "Pixel data offset is negative (%d)\n",
                    "Pixel data starts beyond end of file (%d > %d)\n",
                    "Pixel data extends past end of file (%d + %d > %d)\n"))
        return false;
    // The bitmap's block is checked even when the header says there is no bitmap, so its offset
    // and size must lie inside the file in either case.
    if (!CheckBlock(header.bitmapOffset, header.bitmapSize, size, "Bitmap data offset is negative (%d)\n",
                    "Opaque bitmap data starts beyond end of file (%d > %d)\n",
                    "Opaque bitmap data extends past end of file (%d + %d > %d)\n"))
        return false;
    if (header.width < 1 || header.height < 1) {
        REPORT("TEX file has zero-size texture\n");
        return false;
    }
    if (header.scale <= 0) {
        REPORT("TEX file has scale <= 0\n");
        return false;
    }
    // A few header bytes must not claim gigabytes: the pixels are expanded to two bytes each and
    // a compressed stream is unpacked to the declared size. Font pages are far below these bounds.
    if (header.width > kMaxFontTextureSide || header.height > kMaxFontTextureSide ||
        static_cast<int64_t>(header.width) * header.height > kMaxFontTexturePixels) {
        // Both limits apply: 8192x2048 is exactly the pixel limit and passes, while 8192x4096 is
        // refused although neither side is too long.
        REPORT("TEX file texture is too large (%dx%d; at most %d a side and %d pixels)\n", header.width, header.height,
            kMaxFontTextureSide, static_cast<int>(kMaxFontTexturePixels));
        return false;
    }
    // A texture with an opaque bitmap is refused even when the bitmap has the right size, so the
    // decoding code never has to handle one.
    if (header.opaqueBitmap)
        return false;
    int bpp = 0, minW = 1, minH = 1, extra = 0;
    if (!GetPixelFormatInfo(header.format, bpp, minW, minH, extra)) {
        REPORT("Pixel format %d unknown/unsupported\n", header.format);
        return false;
    }
    // For plain pixels this is the stored size; for compressed ones it becomes the size the stream
    // claims to unpack to, because the levels are laid out in the unpacked bytes.
    int64_t available = header.pixelSize;
    if (header.compressed) {
        available = lzSize(header.pixelOffset, header.pixelSize);
        if (available < 0) {
            REPORT("Compressed pixel data has a bad header\n");
            return false;
        }
    }
    int64_t needed = 0;
    if (!ComputeTexLevels(header, available, needed))
        return false;
    // A stream may not make us allocate more than the texture can use.
    if (header.compressed && available > needed) {
        // With the check in ComputeTexLevels that nothing is missing, this leaves one accepted
        // claim for a compressed texture: exactly the size needed. Plain pixels may have bytes
        // left over.
        REPORT("Compressed pixel data claims %d bytes, the texture needs %d\n", static_cast<int>(available),
            static_cast<int>(needed));
        return false;
    }
    return true;
}
}  // namespace

bool ParseTexFile(const uint8_t* data, int64_t size, TexFileHeader& header)
{
    // The reader can add the offset to data without a check of its own, because CheckTexFile calls
    // it only after the pixel block has been found to lie inside the file.
    return CheckTexFile(data, size, header,
                        [data](int64_t offset, int64_t length) { return ReadLZSize(data + offset, length); });
}

int DecompressLZ(const uint8_t* source, int64_t length, std::vector<uint8_t>& destination, int64_t maxOutput)
{
    // A failure before the resize leaves the destination empty. A failure in the stream leaves it
    // at full size but only partly filled, so the contents count only when the result is 0.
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
    // The claim is compared with the limit before the resize, so a header of a few bytes cannot
    // force a huge allocation.
    if (n > maxOutput)
        return -5;
    destination.resize(static_cast<size_t>(n));
    int64_t out = 0;
    while (out < n) {
        if (pos >= length)
            return -2;
        // Each flag byte governs up to eight items, from the highest bit down: a 0 bit is one byte
        // to copy as it is, a 1 bit is a reference to earlier output. Flag bits left over once the
        // output is full are ignored.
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
                // LZ10 packs a count of 3 to 18 and a distance of 1 to 4096 into two bytes: 20 05
                // means copy 5 bytes from 6 back.
                count = (b0 >> 4) + 3;
                distance = (((b0 & 15) << 8) | b1) + 1;
                pos += 2;
            } else {
                switch (b0 >> 4) {
                // Upper half 0 is the three-byte form, with counts of 17 to 272. Bytes 01 23 45
                // give a count of 0x12 + 17 = 35 and a distance of 0x345 + 1 = 838.
                case 0: {
                    if (pos + 3 > length)
                        return -2;
                    uint8_t b2 = source[pos + 2];
                    count = (((b0 & 15) << 4) | (b1 >> 4)) + 17;
                    distance = (((b1 & 15) << 8) | b2) + 1;
                    pos += 3;
                    break;
                }
                // Upper half 1 is the four-byte form for long runs, with counts of 273 to 65808.
                // The bases of the forms follow on from one another, so no count is written twice.
                case 1: {
                    if (pos + 4 > length)
                        return -2;
                    uint8_t b2 = source[pos + 2], b3 = source[pos + 3];
                    count = (((b0 & 15) << 12) | (b1 << 4) | (b2 >> 4)) + 273;
                    distance = (((b2 & 15) << 8) | b3) + 1;
                    pos += 4;
                    break;
                }
                // The upper halves 2 to 15 are the count less one, so this two-byte form covers
                // counts of 3 to 16.
                default:
                    count = (b0 >> 4) + 1;
                    distance = (((b0 & 15) << 8) | b1) + 1;
                    pos += 2;
                    break;
                }
            }
            // Both bounds are tested before the copy, which does no checks itself. A count that
            // runs past the end is an error and is not cut short; a distance greater than out
            // would read before the start of the output.
            if (count > n - out || distance > out)
                return -4;
            // The copy must go forward one byte at a time, because source and target may overlap:
            // a distance of 1 with a count of 5 repeats the last byte five times, which a block
            // copy would not do.
            for (int64_t k = 0; k < count; ++k, ++out)
                destination[out] = destination[out - distance];
        }
    }
    // Up to 32 bytes after the stream are accepted; more than that makes the call fail although
    // the output is already complete.
    if (length - pos > 32)
        return -3;
    return 0;
}

std::vector<uint8_t> ExpandAlphaToLuminanceAlpha(const uint8_t* pixels, size_t count)
{
    std::vector<uint8_t> out(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // Luminance is full for every pixel and the font's alpha becomes the second byte, so the
        // shape of a glyph is carried by alpha alone.
        out[i * 2] = 255;
        out[i * 2 + 1] = pixels[i];
    }
    return out;
}

bool DecodeFontTexture(const uint8_t* data, int64_t size, std::vector<uint8_t>& luminanceAlpha, int& width,
                       int& height)
{
    if (!data || size <= 0) {
        REPORT("Invalid parameters: %p %d\n", static_cast<const void*>(data), static_cast<int>(size));
        return false;
    }
    if (IsPngData(data, static_cast<size_t>(size))) {
        // Decoded first, so that a damaged page is told apart in the log; a decoded page still
        // has no pixel format the font path can upload.
        auto fits = [](int w, int h) {
            // The product is taken in 64 bits, because two large sides multiplied as int could
            // overflow and slip under the limit.
            if (static_cast<int64_t>(w) * h <= kMaxFontTexturePixels)
                return true;
            REPORT("Error: image font page claims %d x %d pixels (at most %d); skipped\n", w, h,
                static_cast<int>(kMaxFontTexturePixels));
            return false;
        };
        // The size is capped before it is narrowed to 32 bits; a plain cast would wrap a larger
        // size round to a small one.
        DecodedPicture page(data, static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX)), "font page", fits);
        if (!page) {
            REPORT("Failed to parse PNG file\n");
            return false;
        }
        REPORT("Pixel format %u unsupported\n", 0u);
        return false;
    }
    if (size < 4 || std::memcmp(data, "TEX\n", 4) != 0) {
        REPORT("Unknown data format\n");
        return false;
    }
    TexFileHeader header;
    if (!ParseTexFile(data, size, header)) {
        REPORT("Failed to parse TEX file\n");
        return false;
    }
    const uint8_t* pixels = data + header.pixelOffset;
    // Declared outside the block below because pixels points into it until the expansion at the
    // end.
    std::vector<uint8_t> expanded;
    if (header.compressed) {
        int bpp = 0, minW = 1, minH = 1, extra = 0;
        GetPixelFormatInfo(header.format, bpp, minW, minH, extra);
        int64_t needed = 0;
        // There is no limit to compare with here: ParseTexFile has already matched the claimed
        // size against the levels. The call is made for the total, which becomes the output limit
        // of DecompressLZ.
        ComputeTexLevels(header, INT64_MAX, needed);
        if (DecompressLZ(pixels, header.pixelSize, expanded, needed) != 0) {
            REPORT("Error uncompressing texture\n");
            return false;
        }
        pixels = expanded.data();
    }
    if (header.format != 64) {
        REPORT("Pixel format %u unsupported\n", static_cast<unsigned>(header.format));
        return false;
    }
    // The outputs are written only from here on, so a failed call leaves the caller's size and
    // pixels as they were.
    width = header.width;
    height = header.height;
    // Level 0 comes first in the data, so its width * height bytes are read from the start and any
    // further levels are left unused.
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
    // Two bytes per pixel, as ExpandAlphaToLuminanceAlpha lays them out: 256x128 counts as 65536.
    // The limit on pixels keeps this at 33554432 or less, well inside an int.
    texture.bytes = width * height * 2;
    // The running total grows only when a texture is really uploaded, so a page still waiting for
    // its first draw adds nothing to it.
    s_FontTextureMemoryUsage += texture.bytes;
    return true;
}

namespace {
// Checks the records in file order and, given a map, reads them into it.
bool ReadCharInfo(const uint8_t* records, int count, int textureCount, int version, CharInfoMap* map)
{
    // The stride comes from the version, not from the header's field; ReadFontHeader has already
    // required the two to be equal. The caller must also have checked that count records fit in
    // the data.
    const int recordSize = version == 1 ? 16 : 20;
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = records + static_cast<size_t>(i) * recordSize;
        CharInfo info;
        info.code = BE32(r);
        // Version 2 puts a four-byte texture number after the code, which moves the other fields:
        // x lies at byte 4 in version 1 and at byte 8 in version 2. Version 1 has a single
        // texture, so its number stays 0.
        int base = 4;
        if (version != 1) {
            info.texture = static_cast<int32_t>(BE32(r + 4));
            base = 8;
        }
        info.x = BE16s(r + base);
        info.y = BE16s(r + base + 2);
        info.width = r[base + 4];
        info.height = r[base + 5];
        // This byte is signed, unlike the width and height before it, so a glyph can be moved
        // either way: FE means -2.
        info.yOffset = static_cast<int8_t>(r[base + 6]);
        info.xOffset = BE16s(r + base + 8);
        info.advanceFix = BE16s(r + base + 10);
        if (info.code & 0x80000000u) {
            REPORT("charinfo[%d]: Invalid character %d\n", i, static_cast<int>(info.code));
            return false;
        }
        if (version != 1 && (info.texture < 0 || info.texture >= textureCount)) {
            REPORT("charinfo[%d]: Invalid texture id %d\n", i, info.texture);
            return false;
        }
        if (info.x < 0 || info.y < 0) {
            REPORT("charinfo[%d] (U+%04X): Invalid coordinates %d,%d\n", i, info.code, info.x, info.y);
            return false;
        }
        // When a code appears twice, the later record replaces the earlier one. After a failure
        // the map still holds the records before the bad one.
        if (map)
            (*map)[info.code] = info;
    }
    return true;
}
}  // namespace

bool ParseCharInfo(const uint8_t* records, int count, int textureCount, int version, CharInfoMap& map)
{
    return ReadCharInfo(records, count, textureCount, version, &map);
}

void BuildGlyphQuads(const CharInfoMap& map, const CharSet& characters, int outlineLayers, float scale,
                     std::vector<GlyphQuad>& glyphs, std::vector<float>* advances,
                     std::unordered_map<uint32_t, uint32_t>* glyphMap, CharSet* missing)
{
    // A scale of zero or less counts as 1, since everything below divides by it.
    if (scale <= 0.0f)
        scale = 1.0f;
    size_t i = 0;
    for (uint32_t c : characters) {
        // The index advances even for a character that is skipped further down, so positions
        // always follow the order of the set. The normal and outline passes run over the same set,
        // which makes a glyph and its outline share an index. The caller must have sized the
        // arrays to that set.
        size_t index = i++;
        // U+FEFF and the no-break space borrow the record of the ordinary space. The glyph map
        // still files them under their own codes.
        uint32_t lookup = (c == 0xFEFF || c == 0xA0) ? 0x20 : c;
        auto it = map.find(lookup);
        if (it == map.end()) {
            if (missing)
                missing->insert(lookup);
            // A missing character is drawn as '@'. If the font lacks that as well, the quad stays
            // as the caller set it and the character gets no entry in the glyph map.
            it = map.find(0x40);
            if (it == map.end())
                continue;
        }
        const CharInfo& info = it->second;
        GlyphQuad& quad = glyphs[index];
        quad.page = info.texture;
        quad.bearingX = info.xOffset / 256.0f / scale;
        quad.bearingY = info.yOffset / scale;
        // The outline adds its layers on both sides of the glyph, so they are taken off the width
        // twice. With width 10, one layer, xOffset 128, advanceFix 128 and scale 2, this gives (10
        // - 2 + 1) / 2 = 4.5. U+FEFF takes no room at all.
        quad.advance = c == 0xFEFF ? 0.0f
                                   : (info.width - 2 * outlineLayers + (info.xOffset + info.advanceFix) / 256.0f) / scale;
        // The size is divided by the scale, but the texture rectangle stays in the page's own
        // pixels, because the page itself is not scaled.
        quad.SetRect(info.width / scale, info.height / scale, static_cast<float>(info.x), static_cast<float>(info.y),
                     static_cast<float>(info.x + info.width), static_cast<float>(info.y + info.height));
        if (advances)
            (*advances)[index] = quad.advance;
        if (glyphMap)
            (*glyphMap)[c] = static_cast<uint32_t>(index);
    }
}

namespace {
// Where the parts of a font file lie, as its header and texture table state them.
struct FontFileLayout {
    // Zero means that no valid version has been read yet; ReadBitmapFont tests for it to learn
    // whether the first header bytes can be used.
    int version = 0;
    int layers = 0;
    float glyphScale = 1.0f;
    int64_t recordsOffset = 0;
    int count = 0;
    int recordSize = 0;
    int textureCount = 1;
    int64_t textureField = 0;   // version 1: the texture's offset; version 2: the table's
    int64_t textureField2 = 0;  // version 1: the texture's size; version 2: the texture count
    std::vector<std::pair<int64_t, int64_t>> textureBlocks;  // offset and size of each texture
};

// The bytes of both record blocks (the outline glyphs' block follows the normal one).
int64_t RecordsLength(const FontFileLayout& layout)
{
    // There is one outline block however many layers there are: 100 records of 20 bytes with 2
    // layers take 4000 bytes. Widening first keeps the product in 64 bits.
    return static_cast<int64_t>(layout.count) * layout.recordSize * (layout.layers > 0 ? 2 : 1);
}

// The header's checks, from its 24 bytes and the file's size alone: the version, the record
// size, and the character records' block inside the file.
bool ReadFontHeader(const uint8_t* data, int64_t dataSize, FontFileLayout& layout)
{
    if (!data || dataSize < kFontHeaderSize) {
        REPORT("File too small for FontFileHeader (%d < %d)\n", static_cast<int>(dataSize), kFontHeaderSize);
        return false;
    }
    if (std::memcmp(data, "FONT", 4) != 0) {
        REPORT("FNT signature not found\n");
        return false;
    }
    const int version = data[4];
    if (version != 1 && version != 2) {
        REPORT("Invalid version %u\n", static_cast<unsigned>(version));
        return false;
    }
    // Set before the remaining checks, so the caller can tell a header that was recognized but
    // failed later from one that was not recognized.
    layout.version = version;
    if (version == 2) {
        // One byte holds both values: 0x21 means one outline layer at a glyph scale of 2. A scale
        // of 0 is taken as 1.
        layout.layers = data[7] & 0x0F;
        layout.glyphScale = static_cast<float>(data[7] >> 4);
        if (layout.glyphScale <= 0.0f)
            layout.glyphScale = 1.0f;
    }
    layout.recordsOffset = static_cast<int32_t>(BE32(data + 8));
    layout.count = BE16s(data + 12);
    layout.recordSize = BE16s(data + 14);
    layout.textureField = static_cast<int32_t>(BE32(data + 16));
    layout.textureField2 = static_cast<int32_t>(BE32(data + 20));
    if (version == 2) {
        // The count was read as signed, so one with its top bit set is negative and is refused
        // here along with 0.
        if (layout.textureField2 < 1) {
            REPORT("Invalid texture count (%d)\n", static_cast<int>(layout.textureField2));
            return false;
        }
        layout.textureCount = static_cast<int>(layout.textureField2);
    }
    const int requiredSize = version == 1 ? 16 : 20;
    if (layout.recordSize != requiredSize) {
        REPORT("Character info size is wrong (%d, should be %zu)\n", layout.recordSize,
               static_cast<size_t>(requiredSize));
        return false;
    }
    if (layout.count < 0) {
        REPORT("Invalid character count (%d)\n", layout.count);
        return false;
    }
    return CheckBlock(layout.recordsOffset, RecordsLength(layout), dataSize,
                      "Character info offset is negative (%d)\n",
                      "Character info starts beyond end of file (%d > %d)\n",
                      "Character info extends past end of file (%d + %d > %d)\n");
}

// Version 2: the texture table's block inside the file.
bool CheckTextureTable(const FontFileLayout& layout, int64_t dataSize)
{
    // An entry takes 12 bytes. This check also bounds the loop in ReadTextureBlocks: the texture
    // count cannot exceed what the file has room for.
    return CheckBlock(layout.textureField, static_cast<int64_t>(layout.textureCount) * 12, dataSize,
                      "Texture info offset is negative (%d)\n",
                      "Font texture info data starts beyond end of file (%d > %d)\n",
                      "Font texture info data extends past end of file (%d + %d > %d)\n");
}

// Each texture's offset and size (from the table's bytes in version 2), each inside the file.
bool ReadTextureBlocks(const uint8_t* table, int64_t dataSize, FontFileLayout& layout)
{
    layout.textureBlocks.clear();
    // The table is read only in version 2, and CheckTextureTable must have passed before. In
    // version 1 the pointer is not touched, so it may be null.
    if (layout.version == 2) {
        for (int t = 0; t < layout.textureCount; ++t) {
            const uint8_t* entry = table + static_cast<int64_t>(t) * 12;
            layout.textureBlocks.emplace_back(static_cast<int32_t>(BE32(entry)), static_cast<int64_t>(BE32(entry + 4)));
        }
    } else {
        // The size was stored as signed and is turned back to unsigned here: -1 becomes 4294967295
        // and is then measured against the file like any other size.
        layout.textureBlocks.emplace_back(layout.textureField, static_cast<uint32_t>(layout.textureField2));
    }
    if (static_cast<int>(layout.textureBlocks.size()) != layout.textureCount) {
        REPORT("Texture count error\n");
        return false;
    }
    for (const auto& block : layout.textureBlocks) {
        if (!CheckBlock(block.first, block.second, dataSize, "Texture offset is negative (%d)\n",
                        "Font texture data starts beyond end of file (%d > %d)\n",
                        "Font texture data extends past end of file (%d + %d > %d)\n"))
            return false;
    }
    return true;
}
}  // namespace

namespace {
// Whether a page may wait for its first draw: it passes every check that needs no decoding, so
// that only a damaged stream of pixels is left to be found then. Fills its record but for the
// texture and its bytes, which come when it is made.
bool PageCanWait(const uint8_t* page, int64_t size, FontTexture& texture)
{
    // A page refused here is not lost yet: the caller then loads it at once, and the same checks
    // run again with their messages.
    QuietChecks quiet;
    TexFileHeader header;
    if (!ParseTexFile(page, size, header) || header.format != 64)
        return false;
    // The sides are already known from the header; id and bytes stay 0 until ReadyPage puts the
    // finished texture in this place.
    texture = FontTexture{0, header.width, header.height, 0};
    return true;
}
}  // namespace

bool Font::ReadBitmapFont(const uint8_t* data, int64_t dataSize, const CharSet& characters, bool smooth,
                          bool pagesAtFirstDraw, FontFilePartReader reread)
{
    FontFileLayout layout;
    const bool headerSound = ReadFontHeader(data, dataSize, layout);
    // These values are taken over even if a later header check failed; LoadBitmapFont releases the
    // font in that case.
    if (layout.version != 0) {
        size = data[5];
        yOffset = data[6];
        scale = layout.glyphScale;
    }
    if (!headerSound)
        return false;

    // Quads and advances are sized before BuildGlyphQuads writes to them by index. Characters it
    // skips keep these empty values.
    glyphs.assign(characters.size(), GlyphQuad());
    advances.assign(characters.size(), 0.0f);
    if (layout.layers > 0)
        outlineGlyphs.assign(characters.size(), GlyphQuad());

    if (layout.version == 2 && !CheckTextureTable(layout, dataSize))
        return false;
    if (!ReadTextureBlocks(data + (layout.version == 2 ? layout.textureField : 0), dataSize, layout))
        return false;

    const int count = layout.count;
    CharInfoMap normal;
    if (!ReadCharInfo(data + layout.recordsOffset, count, layout.textureCount, layout.version, &normal))
        return false;
    CharInfoMap outline;
    if (layout.layers > 0 &&
        !ReadCharInfo(data + layout.recordsOffset + static_cast<int64_t>(count) * layout.recordSize, count,
                      layout.textureCount, layout.version, &outline))
        return false;

    // Only the normal pass fills the advances, the glyph map and the missing set. The outline pass
    // uses the same indices, so it needs just its own quads.
    BuildGlyphQuads(normal, characters, 0, layout.glyphScale, glyphs, &advances, &glyphMap, &missing);
    if (layout.layers > 0)
        BuildGlyphQuads(outline, characters, layout.layers, layout.glyphScale, outlineGlyphs, nullptr, nullptr,
                        nullptr);

    std::shared_ptr<FontPagesToMake> later;
    if (pagesAtFirstDraw) {
        later = std::make_shared<FontPagesToMake>();
        later->smooth = smooth;
        later->pages.resize(layout.textureBlocks.size());
        later->reread = std::move(reread);
    }
    for (const auto& block : layout.textureBlocks) {
        FontTexture texture;
        const uint8_t* page = data + block.first;
        if (later && PageCanWait(page, block.second, texture)) {
            // Each turn of the loop adds exactly one texture, so the number of textures so far is
            // the index of this page. It has to be used before the push_back below.
            FontPagesToMake::Page& waiting = later->pages[textures.size()];
            waiting.waiting = true;
            waiting.offset = block.first;
            waiting.size = block.second;
            // The data belongs to the caller, so without a way to read the file again the page's
            // bytes must be copied now.
            if (!later->reread)
                waiting.bytes.assign(page, page + block.second);
            ++later->count;
            textures.push_back(texture);
            continue;
        }
        if (!LoadFontTexture(texture, page, block.second, smooth)) {
            REPORT("Error loading texture for font %s\n", name.c_str());
            return false;
        }
        textures.push_back(texture);
    }
    // When nothing is left waiting, pagesToMake stays unset and ReadyPage answers at once.
    if (later && later->count > 0)
        pagesToMake = std::move(later);
    return true;
}

bool Font::ReadyPage(int page) const
{
    if (!pagesToMake)
        return true;
    FontPagesToMake& pages = *pagesToMake;
    // One lost page blocks the whole font, including pages made earlier, and the failure is not
    // tried or logged again on later draws.
    if (pages.lost)
        return false;
    // A page that is already made needs no work, and neither does a number outside the list; both
    // count as ready.
    if (page < 0 || static_cast<size_t>(page) >= pages.pages.size() || !pages.pages[page].waiting)
        return true;
    FontPagesToMake::Page& waiting = pages.pages[page];
    std::vector<uint8_t> read;
    if (pages.reread && !pages.reread(waiting.offset, waiting.size, read)) {
        Log("Error: font %s could not be read again from the resource file; texts in it stay blank\n", name.c_str());
        pages.lost = true;
        return false;
    }
    // The bytes come from the fresh read or from the copy kept at load time. Both vectors outlive
    // the upload, so a reference is enough.
    const std::vector<uint8_t>& bytes = pages.reread ? read : waiting.bytes;
    FontTexture texture;
    if (!LoadFontTexture(texture, bytes.data(), static_cast<int64_t>(bytes.size()), pages.smooth)) {
        Log("Error loading texture for font %s\n", name.c_str());
        pages.lost = true;
        return false;
    }
    // The finished texture replaces the placeholder at the same index, so the page numbers stored
    // in the glyph quads stay valid.
    textures[static_cast<size_t>(page)] = texture;
    waiting.waiting = false;
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<uint8_t>().swap(waiting.bytes);
    --pages.count;
    return true;
}

bool Font::LostAPage() const { return pagesToMake && pagesToMake->lost; }

int Font::PagesToMake() const { return pagesToMake ? pagesToMake->count : 0; }

bool BitmapFontLayoutIsSound(const uint8_t* head, int64_t headSize, int64_t fileSize, const FontFilePartReader& read)
{
    QuietChecks quiet;
    FontFileLayout layout;
    // ReadFontHeader measures against the size of the whole file, so the presence of the 24 bytes
    // at head has to be checked here first.
    if (headSize < kFontHeaderSize || !ReadFontHeader(head, fileSize, layout))
        return false;
    std::vector<uint8_t> part;
    if (layout.version == 2) {
        if (!CheckTextureTable(layout, fileSize) ||
            !read(layout.textureField, static_cast<int64_t>(layout.textureCount) * 12, part))
            return false;
    }
    // In version 1 part is still empty, which is fine because the table is then not read. The
    // offsets are copied into the layout, so part can be reused for the next reads.
    if (!ReadTextureBlocks(part.data(), fileSize, layout))
        return false;
    // The records are checked as the loader checks them, without building the glyph map.
    if (!read(layout.recordsOffset, RecordsLength(layout), part))
        return false;
    // The outline records follow the normal ones directly, so block 1 starts count * recordSize
    // bytes further on.
    for (int block = 0; block < (layout.layers > 0 ? 2 : 1); ++block)
        if (!ReadCharInfo(part.data() + static_cast<int64_t>(block) * layout.count * layout.recordSize, layout.count,
                          layout.textureCount, layout.version, nullptr))
            return false;
    // Each texture's header, and the size its compressed pixels claim; not the pixels.
    for (const auto& block : layout.textureBlocks) {
        // The loader hands a texture's bytes on from where they lie in the file: an offset off a
        // four-byte boundary fails there, and so does a page that is not a TEX file.
        if (block.second <= 0 || block.first % 4 != 0)
            return false;
        if (!read(block.first, std::min<int64_t>(block.second, kTexHeaderSize), part) ||
            static_cast<int64_t>(part.size()) < kTexHeaderSize || std::memcmp(part.data(), "TEX\n", 4) != 0)
            return false;
        bool readable = true;
        auto lzSize = [&](int64_t offset, int64_t length) -> int64_t {
            std::vector<uint8_t> lz;
            // Eight bytes cover the longest header of a compressed stream: four for type and size,
            // and four more when the size is given in 32 bits. The offset counts from the start of
            // the texture, so the texture's own place in the file is added.
            if (!read(block.first + offset, std::min<int64_t>(length, 8), lz)) {
                readable = false;
                return -1;
            }
            return ReadLZSize(lz.data(), static_cast<int64_t>(lz.size()));
        };
        TexFileHeader header;
        // The full size of the texture is passed although part holds only its header: the checks
        // read no byte beyond the header from that pointer and get the rest through lzSize.
        if (!CheckTexFile(part.data(), block.second, header, lzSize) || !readable || header.format != 64)
            return false;
    }
    return true;
}

void Font::LoadBitmapFont(const std::string& fontName, const uint8_t* data, int64_t dataSize,
                          const CharSet& characters, bool smooth, bool pagesAtFirstDraw, FontFilePartReader reread)
{
    Release();
    // Set before the reading starts, because the messages logged along the way name the font.
    name = fontName;
    // A damaged file leaves no half-built font behind: glyphs without their textures would
    // measure text that never shows.
    if (!ReadBitmapFont(data, dataSize, characters, smooth, pagesAtFirstDraw, std::move(reread))) {
        // This also drops pages that were uploaded before the failure. The name is then set again,
        // so the empty font still carries it.
        Release();
        name = fontName;
    }
}
