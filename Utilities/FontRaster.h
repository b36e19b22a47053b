#pragma once
// A TrueType face rasterised apart from GL: its glyph records and its atlas pages' pixels. The
// rasterising touches nothing but its own inputs (each has its own FreeType library), so it may
// run on any thread; placing the result into a font makes the pages textures and belongs to the
// main thread, with the GL context.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Utilities/FontControl.h"

// One atlas page as it will be uploaded: luminance-alpha pixels, width x height.
struct FontPagePixels {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool linear = false;
    int whiteX = -1;  // the centre of the page's white block (FontTexture)
    int whiteY = -1;
};

struct RasterisedFace {
    Font font;  // everything but the textures
    std::vector<FontPagePixels> pages;
    bool ok = false;
};

// What a rasterisation needs, the module flags and the largest texture side included: they are
// read where the request is made, not on the thread that rasterises.
struct TrueTypeRequest {
    std::string name;
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    int pointSize = 12;
    int stroke = 2;
    const CharSet* characters = nullptr;
    float scale = 1.0f;
    bool scaledFace = false;    // g_bFontScaledFace: the load scale applies and pages are linear
    bool outlineAtlas = true;   // g_bFontOutlineAtlas: the stroked glyphs are rasterised too
    int maxTextureSide = 4096;  // GetFontMaxTextureSize()
};

// A request as the module flags stand now.
TrueTypeRequest MakeTrueTypeRequest(const std::string& name, const uint8_t* bytes, size_t count, int pointSize,
                                    int stroke, const CharSet& characters, float scale);
RasterisedFace RasteriseTrueTypeFont(const TrueTypeRequest& request);
// Releases the font and fills it from the rasterised face, uploading its pages in order.
void PlaceRasterisedFace(RasterisedFace face, Font& font);
