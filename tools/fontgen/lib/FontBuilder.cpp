/*
 * Turns a scalable face held in memory into a bitmap font file. BuildBitmapFont renders each
 * requested code point through FreeType, packs the bitmap into the newest page and keeps its place
 * and metrics in a record; with outlines on, a stroked bitmap goes into the same pages. Pages and
 * records gather in one spec that is serialised last, so the output buffer stays untouched when
 * the build fails. The two text helpers produce the character list that drives it.
 */
#include "tools/fontgen/lib/FontBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace fontgen {
namespace {
struct Bitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> alpha;
};

// One alpha texture filled in rows: x and y mark the next free corner, shelf the tallest bitmap of
// the current row with its padding.
struct Page {
    int width, height;
    int x = 0, y = 0, shelf = 0;
    std::vector<uint8_t> alpha;
    Page(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0) {}
    // Leaves one spare pixel right of and below each bitmap, so a 256 pixel page takes bitmaps up
    // to 255 wide. With grow set, only a bitmap too wide for the page fails.
    bool Place(const Bitmap& b, int& px, int& py, bool grow)
    {
        const int pad = 1;
        if (b.width + pad > width)
            return false;
        if (x + b.width + pad > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + b.rows + pad > height) {
            if (!grow)
                return false;
            int newHeight = std::max(height * 2, y + b.rows + pad);
            // The width stays the same and rows are only appended, so copied pixels and
            // coordinates already handed out remain valid.
            alpha.resize(static_cast<size_t>(width) * newHeight, 0);
            height = newHeight;
        }
        for (int r = 0; r < b.rows; ++r)
            std::memcpy(&alpha[static_cast<size_t>(y + r) * width + x], &b.alpha[static_cast<size_t>(r) * b.width],
                        static_cast<size_t>(b.width));
        px = x;
        py = y;
        x += b.width + pad;
        shelf = std::max(shelf, b.rows + pad);
        return true;
    }
    // Only the rows in use, rounded up to four.
    Bytes Used(int& usedHeight) const
    {
        // 37 rows in use become 40, and an empty page still asks for four; the page height caps
        // both.
        usedHeight = std::max(4, ((y + shelf + 3) / 4) * 4);
        usedHeight = std::min(usedHeight, height);
        return Bytes(alpha.begin(), alpha.begin() + static_cast<std::ptrdiff_t>(width) * usedHeight);
    }
};

bool Render(FT_Face face, FT_Stroker stroker, uint32_t code, Bitmap& out, long& advance)
{
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the face's missing-glyph shape, so the character counts as absent; a space passes
    // anyway.
    if (index == 0 && code != ' ')
        return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_FORCE_AUTOHINT))
        return false;
    // FreeType states advances in 1/64 pixel; the shift leaves whole pixels.
    advance = face->glyph->advance.x >> 6;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph))
        return false;
    // Takes the outer border and frees the unstroked glyph, so there is still just one glyph to
    // release.
    if (stroker)
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out.width = static_cast<int>(bg->bitmap.width);
    out.rows = static_cast<int>(bg->bitmap.rows);
    out.left = bg->left;
    out.top = bg->top;
    out.alpha.assign(static_cast<size_t>(out.width) * out.rows, 0);
    // FreeType's pitch can be wider than the bitmap, so rows are copied one by one into tightly
    // packed storage.
    for (int r = 0; r < out.rows; ++r)
        std::memcpy(&out.alpha[static_cast<size_t>(r) * out.width], bg->bitmap.buffer + r * bg->bitmap.pitch,
                    static_cast<size_t>(out.width));
    FT_Done_Glyph(glyph);
    // The font record stores width and height in one byte each.
    return out.width <= 255 && out.rows <= 255;
}
}  // namespace

std::vector<uint32_t> CollectCodePoints(const std::string& utf8)
{
    std::set<uint32_t> codes;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the number of continuation bytes, or -1 if it cannot start a
        // sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The negative case must be tested first, before extra enters unsigned arithmetic. The
        // rest catches a sequence cut off by the end of the text.
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload. For C3 A9, extra is 1, C3 & 1F gives 3, and (3
        // << 6) | 29 gives E9.
        uint32_t code = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            // Skips only the lead byte, so a valid character starting inside the broken sequence
            // is still found.
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x20)
            codes.insert(code);
    }
    return std::vector<uint32_t>(codes.begin(), codes.end());
}

bool ReadCharSetString(const std::string& lua, const std::string& function, std::string& out)
{
    // The match is exact, spacing included; without it out keeps its old content.
    std::string marker = "function " + function + "() return \"";
    size_t at = lua.find(marker);
    if (at == std::string::npos)
        return false;
    out.clear();
    for (size_t i = at + marker.size(); i < lua.size(); ++i) {
        char c = lua[i];
        // An escaped quote does not end the string; the backslash is dropped and the next
        // character taken as it stands.
        if (c == '\\' && i + 1 < lua.size()) {
            out += lua[++i];
            continue;
        }
        if (c == '"')
            return true;
        out += c;
    }
    return false;
}

bool BuildBitmapFont(const Bytes& faceBytes, const std::vector<uint32_t>& codes, const BuildOptions& options,
                     Bytes& out, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, faceBytes.data(), static_cast<FT_Long>(faceBytes.size()), 0, &face)) {
        error = "the face cannot be opened";
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize));
    FT_Stroker stroker = nullptr;
    const bool outline = options.version == 2 && options.outlineLayers > 0;
    if (outline) {
        FT_Stroker_New(library, &stroker);
        // The radius is in 1/64 pixel, so 64 adds a border one pixel wide.
        FT_Stroker_Set(stroker, 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    FontFileSpec fontFile;
    fontFile.version = options.version;
    fontFile.size = options.headerSize;
    fontFile.yOffset = options.yOffset;
    fontFile.outlineLayers = outline ? 1 : 0;
    const bool single = options.version == 1;
    std::vector<Page> pages;
    pages.emplace_back(options.pageWidth, options.pageHeight);

    // Tries only the newest page and opens another when it is full; earlier pages are not
    // revisited.
    auto place = [&](const Bitmap& b, GlyphRecord& record) {
        int x = 0, y = 0;
        if (!pages.back().Place(b, x, y, single)) {
            pages.emplace_back(options.pageWidth, options.pageHeight);
            if (!pages.back().Place(b, x, y, false))
                return false;
        }
        record.texture = static_cast<int>(pages.size()) - 1;
        record.x = x;
        record.y = y;
        record.width = b.width;
        record.height = b.rows;
        record.yOffset = b.top;
        // Kept in 1/256 pixel, the unit advanceFix shares. With advance 9, width 7 and left 1,
        // xOffset is 256 and advanceFix 2 * 256 - 256 = 256.
        record.xOffset = b.left * 256;
        return true;
    };

    for (uint32_t code : codes) {
        Bitmap normal;
        long advance = 0;
        if (!Render(face, nullptr, code, normal, advance))
            continue;
        GlyphRecord record;
        record.code = code;
        if (!place(normal, record))
            continue;
        // advance = width + (xOffset + advanceFix) / 256
        record.advanceFix = static_cast<int>((advance - normal.width) * 256 - record.xOffset);
        if (outline) {
            Bitmap stroked;
            long ignored = 0;
            GlyphRecord outlineRecord;
            outlineRecord.code = code;
            // A failed outline falls back to the normal glyph's record, so both lists keep the
            // same length and order.
            if (!Render(face, stroker, code, stroked, ignored) || !place(stroked, outlineRecord)) {
                outlineRecord = record;
            } else {
                // The extra 2 makes the outline's advance two pixels longer than the normal one,
                // room for the border on both sides.
                outlineRecord.advanceFix =
                    static_cast<int>((advance - stroked.width + 2) * 256 - outlineRecord.xOffset);
            }
            fontFile.outlineGlyphs.push_back(outlineRecord);
        }
        fontFile.glyphs.push_back(record);
    }
    if (stroker)
        FT_Stroker_Done(stroker);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (fontFile.glyphs.empty()) {
        error = "the face has none of the characters";
        return false;
    }
    // The single page grows in height, so a second one appears only when a bitmap is wider than
    // the page.
    if (single && pages.size() > 1) {
        error = "a version 1 font holds one texture";
        return false;
    }
    for (const Page& page : pages) {
        int height = 0;
        Bytes alpha = page.Used(height);
        fontFile.textures.push_back(WriteTex(alpha, page.width, height, options.compression, options.version));
    }
    out = WriteFont(fontFile);
    return true;
}

}  // namespace fontgen
