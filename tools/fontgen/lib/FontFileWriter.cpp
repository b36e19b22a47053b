/*
 * Serialises fonts and their alpha textures into big-endian byte buffers, with optional LZ
 * compression of the pixels. WriteTex wraps one page in a 32-byte header, and WriteFont then lays
 * out the font header, the glyph records and the finished textures, going back to fill in offsets
 * once they are known. Both compressors share one match finder and differ in the type byte, the
 * longest match and the way a reference is packed.
 */
#include "tools/fontgen/lib/FontFileWriter.h"

#include <algorithm>
#include <array>

namespace fontgen {
namespace {
void PutBE32(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
// Negative values come out as two's complement: -256 is written as FF 00.
void PutBE16(Bytes& out, int v)
{
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}
// Overwrites four bytes already in the buffer, for offsets unknown when their field was written.
void SetBE32(Bytes& out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v >> 24);
    out[at + 1] = static_cast<uint8_t>(v >> 16);
    out[at + 2] = static_cast<uint8_t>(v >> 8);
    out[at + 3] = static_cast<uint8_t>(v);
}
void PutLE32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Greedy LZ77 over a 4096-byte window; hash chains on three-byte prefixes keep it fast.
template <typename EmitRef>
Bytes Compress(uint8_t type, const uint8_t* data, size_t size, bool longHeader, size_t maxLength, EmitRef emit)
{
    Bytes out;
    // The short header packs the type into the low byte and the size into the upper 24 bits: type
    // 0x11 and size 0x1234 give 11 34 12 00. Larger sizes leave those bits zero and follow in a
    // second word.
    if (size < (1u << 24) && !longHeader) {
        PutLE32(out, type | static_cast<uint32_t>(size << 8));
    } else {
        PutLE32(out, type);
        PutLE32(out, static_cast<uint32_t>(size));
    }
    constexpr size_t kWindow = 4096;
    constexpr int kHashSize = 1 << 14;
    // head holds the newest position for each hash, and previous links a position to the one
    // before it with the same hash; -1 ends a chain.
    std::vector<int> head(kHashSize, -1);
    std::vector<int> previous(size, -1);
    auto hashAt = [&](size_t i) {
        return ((data[i] << 6) ^ (data[i + 1] << 3) ^ data[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        // The hash reads three bytes, so the last two positions are never entered.
        if (i + 2 < size) {
            int h = hashAt(i);
            previous[i] = head[h];
            head[h] = static_cast<int>(i);
        }
    };
    size_t pos = 0;
    while (pos < size) {
        // Each flag byte covers up to eight items, highest bit first. It is remembered by index
        // because out may reallocate as it grows.
        size_t flagAt = out.size();
        out.push_back(0);
        for (int bit = 7; bit >= 0 && pos < size; --bit) {
            size_t bestLength = 0, bestDistance = 0;
            if (pos + 2 < size) {
                int candidate = head[hashAt(pos)];
                // Chains run from near to far, so the first candidate beyond the window ends the
                // search. The limit of 64 steps bounds the time on repetitive data at the price of
                // some longer matches.
                for (int depth = 0; candidate >= 0 && depth < 64; ++depth, candidate = previous[candidate]) {
                    size_t distance = pos - static_cast<size_t>(candidate);
                    if (distance > kWindow)
                        break;
                    size_t length = 0;
                    size_t limit = std::min(maxLength, size - pos);
                    // Hash collisions do no harm, since the real bytes are compared. A match may
                    // run past pos into its own output: ten equal bytes become one literal and a
                    // reference of length 9 at distance 1.
                    while (length < limit && data[candidate + length] == data[pos + length])
                        ++length;
                    // On equal length the nearer candidate stays.
                    if (length > bestLength) {
                        bestLength = length;
                        bestDistance = distance;
                    }
                }
            }
            // Neither reference format can express a length below 3.
            if (bestLength >= 3) {
                out[flagAt] |= static_cast<uint8_t>(1 << bit);
                emit(out, bestLength, bestDistance);
                // Positions inside the match are entered too, so later data can refer to them.
                for (size_t k = 0; k < bestLength; ++k)
                    insert(pos + k);
                pos += bestLength;
            } else {
                out.push_back(data[pos]);
                insert(pos);
                ++pos;
            }
        }
    }
    return out;
}
}  // namespace

Bytes CompressLZ10(const uint8_t* data, size_t size, bool longHeader)
{
    // The length less 3 fills four bits, hence the maximum of 18, and the distance less 1 fills
    // twelve, matching the 4096-byte window. Length 9 at distance 1 gives 60 00.
    return Compress(0x10, data, size, longHeader, 18, [](Bytes& out, size_t length, size_t distance) {
        size_t d = distance - 1;
        out.push_back(static_cast<uint8_t>(((length - 3) << 4) | (d >> 8)));
        out.push_back(static_cast<uint8_t>(d & 0xFF));
    });
}

Bytes CompressLZ11(const uint8_t* data, size_t size, bool longHeader)
{
    return Compress(0x11, data, size, longHeader, 0xFFFF + 273, [](Bytes& out, size_t length, size_t distance) {
        size_t d = distance - 1;
        // Lengths 3 to 16 put 2 to 15 in the top nibble, leaving 0 and 1 to mark the two longer
        // forms.
        if (length <= 16) {
            out.push_back(static_cast<uint8_t>(((length - 1) << 4) | (d >> 8)));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
        } else if (length <= 272) {
            // Eight bits of length behind a zero nibble: length 20 at distance 1 gives 00 30 00.
            size_t l = length - 17;
            out.push_back(static_cast<uint8_t>(l >> 4));
            out.push_back(static_cast<uint8_t>(((l & 0xF) << 4) | (d >> 8)));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
        } else {
            // Sixteen bits of length behind a nibble of 1: length 300 at distance 1 leaves 27 and
            // gives 10 01 B0 00.
            size_t l = length - 273;
            out.push_back(static_cast<uint8_t>(0x10 | (l >> 12)));
            out.push_back(static_cast<uint8_t>((l >> 4) & 0xFF));
            out.push_back(static_cast<uint8_t>(((l & 0xF) << 4) | (d >> 8)));
            out.push_back(static_cast<uint8_t>(d & 0xFF));
        }
    });
}

Bytes WriteTex(const Bytes& alpha, int width, int height, TexCompression compression, int version)
{
    Bytes pixels = alpha;
    // Version 1 textures are stored raw, whatever the caller asks for.
    if (version == 1)
        compression = TexCompression::None;
    if (compression == TexCompression::LZ10)
        pixels = CompressLZ10(alpha.data(), alpha.size());
    else if (compression == TexCompression::LZ11)
        pixels = CompressLZ11(alpha.data(), alpha.size());
    Bytes out = {'T', 'E', 'X', '\n'};
    out.push_back(static_cast<uint8_t>(version));
    if (version == 1) {
        out.insert(out.end(), {0, 0, 0});
        PutBE16(out, width);
        PutBE16(out, height);
        out.push_back(16);  // scale in sixteenths
        out.push_back(2);   // version 1 code of 8-bit alpha
        out.push_back(0);   // one level
        out.push_back(0);   // no opaque bitmap
    } else {
        out.push_back(64);
        out.push_back(0);
        // Both LZ kinds write the same code; the first byte of the compressed data tells them
        // apart.
        out.push_back(compression == TexCompression::None ? 0 : 2);
        PutBE16(out, width);
        PutBE16(out, height);
        PutBE32(out, 0x10000);
    }
    // The pixels start right after the header, which is 32 bytes long in both versions. The size
    // that follows is the stored one, after compression.
    PutBE32(out, 32);
    PutBE32(out, static_cast<uint32_t>(pixels.size()));
    PutBE32(out, 0);
    PutBE32(out, 0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes WriteFont(const FontFileSpec& fontFile)
{
    // Must equal the bytes putRecord writes; version 1 lacks the four-byte texture index.
    const int recordSize = fontFile.version == 1 ? 16 : 20;
    Bytes out = {'F', 'O', 'N', 'T'};
    out.push_back(static_cast<uint8_t>(fontFile.version));
    out.push_back(static_cast<uint8_t>(fontFile.size));
    out.push_back(static_cast<uint8_t>(fontFile.yOffset));
    out.push_back(fontFile.version == 2 ? static_cast<uint8_t>((fontFile.scale << 4) | (fontFile.outlineLayers & 0x0F)) : 0);
    // Records begin at 24, the length of the header including the two texture fields filled in
    // later.
    PutBE32(out, 24);
    // Counts the normal glyphs only; outline records follow them directly.
    PutBE16(out, static_cast<int>(fontFile.glyphs.size()));
    PutBE16(out, recordSize);
    size_t textureFieldsAt = out.size();
    PutBE32(out, 0);
    PutBE32(out, 0);

    auto putRecord = [&](const GlyphRecord& g) {
        PutBE32(out, g.code);
        if (fontFile.version != 1)
            PutBE32(out, static_cast<uint32_t>(g.texture));
        PutBE16(out, g.x);
        PutBE16(out, g.y);
        out.push_back(static_cast<uint8_t>(g.width));
        out.push_back(static_cast<uint8_t>(g.height));
        out.push_back(static_cast<uint8_t>(static_cast<int8_t>(g.yOffset)));
        out.push_back(0);
        PutBE16(out, g.xOffset);
        PutBE16(out, g.advanceFix);
    };
    for (const GlyphRecord& g : fontFile.glyphs)
        putRecord(g);
    if (fontFile.version == 2 && fontFile.outlineLayers > 0)
        for (const GlyphRecord& g : fontFile.outlineGlyphs)
            putRecord(g);

    // Compressed textures can end at any length, so each one is padded up to a multiple of four
    // before the next starts.
    auto align = [&]() {
        while (out.size() % 4 != 0)
            out.push_back(0);
    };
    align();
    if (fontFile.version == 1) {
        // Throws when the spec holds no texture.
        const Bytes& texture = fontFile.textures.at(0);
        SetBE32(out, textureFieldsAt, static_cast<uint32_t>(out.size()));
        SetBE32(out, textureFieldsAt + 4, static_cast<uint32_t>(texture.size()));
        out.insert(out.end(), texture.begin(), texture.end());
        return out;
    }
    // From here the two header fields mean table offset and texture count, not offset and byte
    // size as in version 1. Two glyphs without outlines put the table at 24 + 2 * 20 = 64, and a
    // single texture at 76.
    size_t tableAt = out.size();
    SetBE32(out, textureFieldsAt, static_cast<uint32_t>(tableAt));
    SetBE32(out, textureFieldsAt + 4, static_cast<uint32_t>(fontFile.textures.size()));
    // Reserves the whole table first, 12 bytes an entry: offset, size and four bytes left zero.
    out.resize(out.size() + fontFile.textures.size() * 12, 0);
    for (size_t t = 0; t < fontFile.textures.size(); ++t) {
        align();
        SetBE32(out, tableAt + t * 12, static_cast<uint32_t>(out.size()));
        SetBE32(out, tableAt + t * 12 + 4, static_cast<uint32_t>(fontFile.textures[t].size()));
        out.insert(out.end(), fontFile.textures[t].begin(), fontFile.textures[t].end());
    }
    return out;
}

}  // namespace fontgen
