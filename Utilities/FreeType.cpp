/*
 * Turns the characters of a TrueType face into glyph quads and luminance-alpha atlas pages, then
 * into GL textures. A request captures the flags and the texture limit, RasteriseTrueTypeFont
 * draws filled glyphs and then outlines from it without touching GL, and PlaceRasterisedFace
 * uploads the pages. LoadTrueTypeFont runs the three in a row. A glyph's page number is its page's
 * position in the list, so pages must be uploaded in the order they were flushed. Uploads also add
 * to the shared texture memory counter.
 */
#include "Utilities/FreeType.h"

#include <GL/glew.h>
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Utilities/FontControl.h"
#include "Utilities/FontRaster.h"
#include "Utilities/GlStateReset.h"
#include "Utilities/PictureBatch.h"
#include "platform/os/Log.h"

// MakeTrueTypeRequest copies both flags, so a change reaches later requests but not one already
// made.
bool g_bFontScaledFace = false;
bool g_bFontOutlineAtlas = true;

namespace {
// Above 0 it wins over the limit asked from GL; 0 means no override.
int s_maxTextureSizeOverride = 0;
// The GL context's largest texture, asked once a context exists.
int s_queriedMaxTextureSize = 0;

// FreeType returns null here when it is built without its error strings, and a null must not reach
// the "%s" of the log calls.
const char* FtErrorText(FT_Error error)
{
    const char* text = FT_Error_String(error);
    return text ? text : "unknown FreeType error";
}

// Declare it before the face and stroker that use it: locals are destroyed in reverse order, and
// FT_Done_FreeType also destroys the library's remaining faces, so a face released after it would
// be released twice.
struct FtLibrary {
    FT_Library lib = nullptr;
    ~FtLibrary()
    {
        if (lib)
            FT_Done_FreeType(lib);
    }
};
struct FtFace {
    FT_Face face = nullptr;
    ~FtFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};
struct FtStroker {
    FT_Stroker stroker = nullptr;
    ~FtStroker()
    {
        if (stroker)
            FT_Stroker_Done(stroker);
    }
};

// Opens the face from memory; a damaged file is logged and leaves the font empty (its ids then
// draw with the registry's fallback font) instead of ending the program.
bool OpenFaceOrReport(FT_Library library, const std::string& name, const uint8_t* bytes, size_t count, FtFace& face)
{
    // FreeType reads the face from these bytes in place and makes no copy, so they must stay alive
    // until the face is done.
    if (bytes && count != 0 && FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(count), 0, &face.face) == 0)
        return true;
    face.face = nullptr;
    Log("Error: FT_New_Face failed (there is probably a problem with your font file) %s\n", name.c_str());
    return false;
}

// The atlas page's pixels as they are uploaded: its used rows, the height rounded up to a power
// of two (those rows upload as empty).
FontPagePixels PagePixels(const GlyphAtlas& atlas, bool linear)
{
    FontPagePixels page;
    page.width = atlas.Width();
    page.height = atlas.TextureHeight();
    page.linear = linear;
    page.pixels.assign(static_cast<size_t>(page.width) * page.height * 2, 0);
    // The smaller height bounds the copy both ways: a page with 300 used rows becomes 512 high and
    // copies 512 rows, while an atlas of 1000 rows rounded to 1024 has only 1000 to copy.
    size_t used = static_cast<size_t>(std::min(page.height, atlas.Height())) * atlas.Width() * 2;
    std::memcpy(page.pixels.data(), atlas.Pixels().data(), used);
    // A 3 x 3 white block below the last shelf (its padding apart from the glyphs), when the
    // rounded height leaves room: its centre texel samples white under either filter.
    const int y = atlas.UsedHeight();
    // With 300 used rows in a height of 512, the block takes rows 300 to 302 and its centre is (1,
    // 301). With 512 used rows there is no room, whiteX stays -1 and PlaceRasterisedFace sets no
    // white texel.
    if (page.width >= 3 && y + 3 <= page.height) {
        // Six bytes are three texels, luminance and alpha both 255.
        for (int row = y; row < y + 3; ++row)
            std::fill_n(page.pixels.begin() + static_cast<ptrdiff_t>(row) * page.width * 2, 6, uint8_t{255});
        page.whiteX = 1;
        page.whiteY = y + 1;
    }
    return page;
}

// Appends the atlas page to the face's pages and starts it afresh.
void FlushPage(GlyphAtlas& atlas, std::vector<FontPagePixels>& pages, bool linear)
{
    pages.push_back(PagePixels(atlas, linear));
    atlas.Clear();
}

// Renders one glyph into the atlas and fills its quad; returns the table advance in whole pixels.
float RasteriseGlyph(GlyphAtlas& atlas, FT_Face face, FT_Stroker stroker, uint32_t c, size_t index,
                     std::vector<GlyphQuad>& quads, std::vector<FontPagePixels>& pages, bool linear, float scale,
                     CharSet* missing)
{
    // The byte order mark and the no-break space are drawn with the space glyph, but the missing
    // set and the caller's glyph map keep the original code.
    uint32_t code = (c == 0xFEFF || c == 0xA0) ? 0x20 : c;
    FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    // Index 0 is FreeType's answer for a character the face lacks. The '@' glyph stands in for it;
    // if that is lacking too, index 0 draws the face's own missing-glyph shape.
    if (glyphIndex == 0) {
        glyphIndex = FT_Get_Char_Index(face, '@');
        if (missing)
            missing->insert(c);
    }
    // Reset first, so each early return below leaves an empty quad. The caller must have sized
    // quads beyond index.
    GlyphQuad& quad = quads[index];
    quad = GlyphQuad();

    FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_FORCE_AUTOHINT);
    if (error) {
        Log("Error in FT_Load_Glyph for %c: %s\n", static_cast<int>(c), FtErrorText(error));
        return 0.0f;
    }
    // This is a copy apart from the face's glyph slot and has to be freed here. Stroking and
    // rendering change only the copy, so the advance can still be read from the slot afterwards.
    FT_Glyph glyph = nullptr;
    error = FT_Get_Glyph(face->glyph, &glyph);
    if (error) {
        Log("Error in FT_Get_Glyph for %c: %s\n", static_cast<int>(c), FtErrorText(error));
        return 0.0f;
    }
    // Inside is 0, which takes the outer border: the rendered shape is the letter grown by the
    // stroke radius. The last argument frees the unstroked glyph when it is replaced.
    if (stroker)
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
    // On success the outline glyph is destroyed and replaced by the bitmap glyph; on failure it is
    // still ours, hence the FT_Done_Glyph in the error branch.
    error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
    if (error) {
        Log("Error in FT_Glyph_To_Bitmap for %c: %s\n", static_cast<int>(c), FtErrorText(error));
        FT_Done_Glyph(glyph);
        return 0.0f;
    }
    FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    int w = static_cast<int>(bitmap.width);
    int r = static_cast<int>(bitmap.rows);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * r * 2);
    for (int y = 0; y < r; ++y) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < w; ++x) {
            // Luminance stays white and the coverage goes to alpha, so soft edges do not darken.
            pixels[(static_cast<size_t>(y) * w + x) * 2] = 255;
            pixels[(static_cast<size_t>(y) * w + x) * 2 + 1] = row[x];
        }
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A first refusal normally means the page is full, so it is flushed and the glyph tried once
    // more on an empty one.
    bool added = atlas.AddGlyph(w, r, pixels.data(), x0, y0, x1, y1);
    if (!added) {
        FlushPage(atlas, pages, linear);
        added = atlas.AddGlyph(w, r, pixels.data(), x0, y0, x1, y1);
    }
    float advance26 = static_cast<float>(face->glyph->advance.x);
    // Advances are in 26.6 fixed point. At scale 1, an advance of 672 gives 10 for the table, the
    // fraction dropped, and 10.5 for the quad.
    long tableAdvance = face->glyph->advance.x >> 6;
    if (added) {
        // The open page is not in the list yet; this is the index it gets when flushed.
        quad.page = static_cast<int>(pages.size());
        // Bearings and size are divided by the scale so that layout works in unscaled units, while
        // the texture rectangle stays in texels: at scale 2 a bitmap 24 texels wide draws 12 wide.
        quad.bearingX = bitmapGlyph->left / scale;
        quad.bearingY = bitmapGlyph->top / scale;
        quad.SetRect(w / scale, r / scale, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                     static_cast<float>(y1));
    } else {
        // Larger than an empty page: the glyph stays empty but keeps its advance.
        Log("Error: glyph %u does not fit a font page\n", static_cast<unsigned>(c));
    }
    FT_Done_Glyph(glyph);
    // The byte order mark takes no width: it returns before the quad's advance is set.
    if (c == 0xFEFF)
        return 0.0f;
    quad.advance = advance26 / 64.0f / scale;
    return static_cast<float>(tableAdvance) / scale;
}
}  // namespace

// Two triangles of three vertices, each x, y and then the texture position: (0,h), (0,0), (w,0)
// and (0,h), (w,0), (w,h). The array order is what the drawing code receives, so vertices must
// hold exactly these 24 floats.
void GlyphQuad::SetRect(float w, float h, float x0, float y0, float x1, float y1)
{
    const float v[24] = {0, h, x0, y1, 0, 0, x0, y0, w, 0, x1, y0, 0, h, x0, y1, w, 0, x1, y0, w, h, x1, y1};
    std::memcpy(vertices, v, sizeof(v));
}

GlyphAtlas::GlyphAtlas(int width, int height, bool linear)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)), mLinear(linear),
      mPixels(static_cast<size_t>(mWidth) * mHeight * 2, 0)
{
}

// Packs glyphs left to right on shelves as high as their tallest glyph plus padding. On false the
// output coordinates are untouched, but a new shelf may have been started; RasteriseGlyph clears
// the atlas before trying again.
bool GlyphAtlas::AddGlyph(int w, int r, const uint8_t* pixels, int& x0, int& y0, int& x1, int& y1)
{
    if (w < 0 || r < 0 || w + kPadding > mWidth)
        return false;
    // On a page 512 wide with mX at 500, a glyph 20 wide moves to the next shelf. The height is
    // tested only after this move, since it depends on the new mY.
    if (mX + w + kPadding > mWidth) {
        mY += mShelf;
        mShelf = 0;
        mX = 0;
    }
    if (mY + r + kPadding > mHeight)
        return false;
    for (int y = 0; y < r; ++y)
        std::memcpy(&mPixels[(static_cast<size_t>(mY + y) * mWidth + mX) * 2], pixels + static_cast<size_t>(y) * w * 2,
                    static_cast<size_t>(w) * 2);
    x0 = mX;
    y0 = mY;
    // The right and bottom edges are exclusive and leave out the padding.
    x1 = mX + w;
    y1 = mY + r;
    mX += w + kPadding;
    mShelf = std::max(mShelf, r + kPadding);
    return true;
}

// Smallest power of two, at least 2, that holds the used rows: 0 gives 2, 300 gives 512, 512 stays
// 512. It can exceed the atlas's own height when that is not a power of two.
int GlyphAtlas::TextureHeight() const
{
    int height = 2;
    while (height < UsedHeight())
        height *= 2;
    return height;
}

FontTexture GlyphAtlas::CreateTexture() const
{
    FontTexture texture;
    texture.width = mWidth;
    texture.height = TextureHeight();
    // The rounded height can pass the page's own rows; those rows upload as empty.
    std::vector<uint8_t> rows(static_cast<size_t>(texture.width) * texture.height * 2, 0);
    size_t used = static_cast<size_t>(std::min(texture.height, mHeight)) * mWidth * 2;
    std::memcpy(rows.data(), mPixels.data(), used);
    texture.id = UploadFontTexture(rows.data(), texture.width, texture.height, mLinear, true);
    // Four bytes a texel, because the texture is stored as RGBA although two bytes a texel are
    // uploaded.
    texture.bytes = texture.width * texture.height * 4;
    s_FontTextureMemoryUsage += texture.bytes;
    return texture;
}

// The pixels are wiped as well as the cursor, or remains of the last page would show between the
// next page's glyphs.
void GlyphAtlas::Clear()
{
    std::fill(mPixels.begin(), mPixels.end(), 0);
    mX = mY = mShelf = 0;
}

void SetFontMaxTextureSize(int size) { s_maxTextureSizeOverride = size; }

// Drops the cached GL answer too, so the next call with a context asks again.
void ResetFontMaxTextureSize()
{
    s_maxTextureSizeOverride = 0;
    s_queriedMaxTextureSize = 0;
}

int GetFontMaxTextureSize()
{
    if (s_maxTextureSizeOverride > 0)
        return s_maxTextureSizeOverride;
    // Without a current context the 4096 below is returned but not cached, so a later call with
    // one still gets the real limit. A context is current per thread, which is why requests carry
    // the value along.
    if (s_queriedMaxTextureSize == 0 && SDL_GL_GetCurrentContext()) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        s_queriedMaxTextureSize = size > 0 ? size : 0;
    }
    return s_queriedMaxTextureSize > 0 ? s_queriedMaxTextureSize : 4096;
}

unsigned int UploadFontTexture(const uint8_t* luminanceAlpha, int width, int height, bool linear, bool rgbaInternal)
{
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    // A name GL hands out again may have been a texture with a white block.
    ForgetTexture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed at two bytes a texel. Under GL's default alignment of 4, a row 3 texels wide
    // (6 bytes) would be read as 8 and skew the image; the default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, rgbaInternal ? GL_RGBA : GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, luminanceAlpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

void DeleteFontTexture(unsigned int id)
{
    if (id != 0 && SDL_GL_GetCurrentContext()) {
        // The batch is flushed while the texture still exists, before its name is deleted.
        FlushImageBatch();
        ForgetTexture(id);
        GLuint name = id;
        glDeleteTextures(1, &name);
    }
}

// The bytes and the character set are kept as pointers, so both must outlive the request and any
// rasterising done from it. Call it where the GL context is current to get the real texture limit.
TrueTypeRequest MakeTrueTypeRequest(const std::string& name, const uint8_t* bytes, size_t count, int pointSize,
                                    int stroke, const CharSet& characters, float scale)
{
    TrueTypeRequest request;
    request.name = name;
    request.bytes = bytes;
    request.count = count;
    request.pointSize = pointSize;
    request.stroke = stroke;
    request.characters = &characters;
    request.scale = scale;
    request.scaledFace = g_bFontScaledFace;
    request.outlineAtlas = g_bFontOutlineAtlas;
    request.maxTextureSide = GetFontMaxTextureSize();
    return request;
}

// Only opens and closes the face; true does not promise that its glyphs load or render.
bool IsTrueTypeFaceReadable(const std::string& name, const uint8_t* bytes, size_t count)
{
    FtLibrary library;
    if (FT_Init_FreeType(&library.lib)) {
        library.lib = nullptr;
        Log("Error: FT_Init_FreeType failed\n");
        return false;
    }
    FtFace face;
    return OpenFaceOrReport(library.lib, name, bytes, count, face);
}

// Each early return leaves ok false with no glyphs and no pages, though name, size and scale are
// already set. Once the loops start, a glyph that fails only leaves its own quad empty and ok
// still becomes true.
RasterisedFace RasteriseTrueTypeFont(const TrueTypeRequest& request)
{
    RasterisedFace result;
    Font& font = result.font;
    const std::string& name = request.name;
    const uint8_t* bytes = request.bytes;
    const size_t count = request.count;
    const int pointSize = request.pointSize;
    static const CharSet kNone;
    const CharSet& characters = request.characters ? *request.characters : kNone;
    font.name = name;
    font.size = static_cast<float>(pointSize);
    font.yOffset = 0.0f;
    font.language = 0;
    font.scale = request.scaledFace ? request.scale : 1.0f;
    // The scale is a divisor for every metric, so zero or less falls back to 1.
    if (font.scale <= 0.0f)
        font.scale = 1.0f;
    const float fontScale = font.scale;

    FtLibrary library;
    if (FT_Init_FreeType(&library.lib)) {
        library.lib = nullptr;
        Log("Error: FT_Init_FreeType failed\n");
        return result;
    }
    FtFace face;
    if (!OpenFaceOrReport(library.lib, name, bytes, count, face))
        return result;
    FtStroker stroker;
    // Failing to make a stroker is not fatal: the outline pass is skipped and the outline quads
    // stay empty. The radius is 26.6 fixed point, so a stroke of 2 at scale 1 is 128, two pixels.
    if (FT_Stroker_New(library.lib, &stroker.stroker))
        stroker.stroker = nullptr;
    else
        FT_Stroker_Set(stroker.stroker, static_cast<FT_Fixed>(request.stroke * 64 * fontScale),
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // At 96 dpi a 12 point face is 16 pixels to the em. Scale 2 rasterises at 192 dpi, 32 pixels,
    // and dividing the metrics by the scale brings them back to 16.
    FT_UInt dpi = static_cast<FT_UInt>(96.0f * fontScale);
    if (FT_Set_Char_Size(face.face, pointSize * 64, pointSize * 64, dpi, dpi)) {
        Log("Error: FT_Set_Char_Size failed for %s\n", name.c_str());
        return result;
    }

    font.glyphs.assign(characters.size(), GlyphQuad());
    font.advances.assign(characters.size(), 0.0f);
    if (request.outlineAtlas)
        font.outlineGlyphs.assign(characters.size(), GlyphQuad());

    const int side = request.maxTextureSide;
    const bool linear = request.scaledFace;
    GlyphAtlas atlas(std::min(side, 512), std::min(side, 1024), linear);
    // Both passes walk the same set in the same order, so one index from glyphMap serves glyphs,
    // advances and outlineGlyphs alike.
    size_t index = 0;
    for (uint32_t c : characters) {
        font.advances[index] = RasteriseGlyph(atlas, face.face, nullptr, c, index, font.glyphs, result.pages, linear,
                                              fontScale, &font.missing);
        font.glyphMap[c] = static_cast<uint32_t>(index);
        ++index;
    }
    // Flushed even when partly filled, so outlines begin on a page of their own: after one page of
    // filled glyphs they start at page 1.
    FlushPage(atlas, result.pages, linear);

    if (request.outlineAtlas && stroker.stroker) {
        index = 0;
        for (uint32_t c : characters) {
            RasteriseGlyph(atlas, face.face, stroker.stroker, c, index, font.outlineGlyphs, result.pages, linear,
                           fontScale, nullptr);
            ++index;
        }
        FlushPage(atlas, result.pages, linear);
    }
    result.ok = true;
    return result;
}

void PlaceRasterisedFace(RasterisedFace face, Font& font)
{
    // The old textures must go before the move below overwrites the list that names them.
    font.Release();
    std::vector<FontPagePixels> pages = std::move(face.pages);
    font = std::move(face.font);
    font.textures.clear();
    for (const FontPagePixels& page : pages) {
        FontTexture texture;
        texture.width = page.width;
        texture.height = page.height;
        texture.id = UploadFontTexture(page.pixels.data(), page.width, page.height, page.linear, true);
        OfferToSharedSheet(texture.id);
        // The half texel aims at the centre: (1, 301) on a 512 x 512 page becomes 1.5/512 and
        // 301.5/512. The id is 0 when there is no GL context.
        if (texture.id != 0 && page.whiteX >= 0)
            SetTextureWhiteTexel(texture.id, (static_cast<float>(page.whiteX) + 0.5f) / static_cast<float>(page.width),
                                 (static_cast<float>(page.whiteY) + 0.5f) / static_cast<float>(page.height));
        texture.bytes = page.width * page.height * 4;
        s_FontTextureMemoryUsage += texture.bytes;
        font.textures.push_back(texture);
    }
}

// The font is replaced even when rasterising fails, so on false its former glyphs are gone and it
// is empty.
bool LoadTrueTypeFont(Font& font, const std::string& name, const uint8_t* bytes, size_t count, int pointSize,
                      int stroke, const CharSet& characters, float scale)
{
    RasterisedFace face = RasteriseTrueTypeFont(MakeTrueTypeRequest(name, bytes, count, pointSize, stroke, characters, scale));
    const bool ok = face.ok;
    PlaceRasterisedFace(std::move(face), font);
    return ok;
}
