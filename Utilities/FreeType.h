#pragma once
// TrueType fonts rasterised once into shelf-packed glyph atlas pages. Nothing is rasterised while
// drawing: the text drawing only reads the quads and advances recorded here. The bitmap font
// loader fills the same records from pre-rendered files.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct Font;

// A set of code points (a language's characters, the forbidden line starts ...).
using CharSet = std::unordered_set<uint32_t>;

// One atlas page texture.
struct FontTexture {
    unsigned int id = 0;
    int width = 0;
    int height = 0;
    int bytes = 0;
};

// One glyph: its atlas page, bearings, advance and two textured triangles. Vertices are
// (x, y, u, v) with x, y in pixels from the glyph's top-left corner and u, v in atlas texels.
struct GlyphQuad {
    int page = 0;
    float bearingX = 0.0f;
    float bearingY = 0.0f;
    float advance = 0.0f;
    float vertices[24] = {};

    // Fills the six vertices of a w x h glyph (pixels) whose texels are (x0, y0)-(x1, y1).
    void SetRect(float w, float h, float x0, float y0, float x1, float y1);
    // The top and bottom of the glyph's vertices (pixels from the glyph's top-left corner).
    float Top() const { return vertices[5]; }
    float Bottom() const { return vertices[21]; }
    float Width() const { return vertices[16]; }
    float Height() const { return vertices[21]; }
};

// One atlas page being filled: 2 bytes per pixel (luminance, alpha), shelves left to right with
// 2 pixels of padding between glyphs.
class GlyphAtlas {
public:
    GlyphAtlas(int width, int height, bool linear);

    // Copies a w x r glyph of luminance-alpha pixels into the page and reports its rectangle;
    // false when the page has no room (or the glyph could never fit a page).
    bool AddGlyph(int w, int r, const uint8_t* pixels, int& x0, int& y0, int& x1, int& y1);
    // Uploads the used rows (height rounded up to a power of two) as a texture.
    FontTexture CreateTexture() const;
    void Clear();

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Rows in use: the texture's height before rounding.
    int UsedHeight() const { return mY + mShelf; }
    int TextureHeight() const;
    const std::vector<uint8_t>& Pixels() const { return mPixels; }
    bool IsEmpty() const { return mX == 0 && mY == 0 && mShelf == 0; }

private:
    static constexpr int kPadding = 2;
    int mWidth;
    int mHeight;
    bool mLinear;
    std::vector<uint8_t> mPixels;
    int mX = 0;
    int mY = 0;
    int mShelf = 0;
};

// Module flags set around the load of a face loaded on demand: the load scale applies and pages
// are linear; no outline atlas for such faces.
extern bool g_bFontScaledFace;
extern bool g_bFontOutlineAtlas;

// The largest texture side the font pages may use. 0 (the default) asks GL when a context exists.
void SetFontMaxTextureSize(int size);
int GetFontMaxTextureSize();

// Makes a GL texture from luminance-alpha pixels (internal format RGBA for atlas pages,
// luminance-alpha for bitmap font textures) and returns its id. Without a GL context (tools and
// unit tests) nothing is uploaded and the id is 0; the page's size is recorded all the same.
unsigned int UploadFontTexture(const uint8_t* luminanceAlpha, int width, int height, bool linear, bool rgbaInternal);
void DeleteFontTexture(unsigned int id);

// True when FreeType opens the file held in memory as a face; a file it cannot open is logged as
// a load of it would log it. Nothing is rasterised.
bool IsTrueTypeFaceReadable(const std::string& name, const uint8_t* bytes, size_t count);

// Fills the font from a TrueType file held in memory: every code point of the set is rasterised
// once, then once more stroked for the outline quads when the outline atlas is on. A file that
// FreeType cannot open is logged and leaves the font empty; false then.
bool LoadTrueTypeFont(Font& font, const std::string& name, const uint8_t* bytes, size_t count, int pointSize,
                      int stroke, const CharSet& characters, float scale);
