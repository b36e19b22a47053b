#pragma once
// Player colour schemes. Player unit art is drawn once in the colours of a base palette; the
// scripts define one palette per scheme and colour modes that override some slots of every
// palette. At load every player image becomes a colour sheet: one recoloured copy per palette,
// stacked top to bottom.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Utilities/CSurface.h"
#include "engine/core/GL_Color.h"

// Where the palettes come from: the scripts' colour functions (tests give their own).
class PaletteSource {
public:
    virtual ~PaletteSource() = default;
    virtual bool IsColorMapTest() = 0;
    virtual int GetColorCount() = 0;
    virtual int GetColorModeCount() = 0;
    virtual std::string GetColorModeName(int mode) = 0;
    virtual int GetColorModeElements(int mode) = 0;
    virtual std::string GetColorModeSrcColorId(int mode, int element) = 0;
    virtual std::string GetColorModeDstColorId(int mode, int element) = 0;
    virtual GL_Color GetColorModeColor(int mode, int element) = 0;
    // Palette numbers start at 1, as in the scripts.
    virtual std::vector<GL_Color> GetColorMap(int palette) = 0;
};

// The scripts' global functions of the same names, through the call helpers.
std::unique_ptr<PaletteSource> MakeScriptPaletteSource();

class PaletteSet {
public:
    PaletteSet();

    // Tests hand in their own source; the scripts are the default.
    void SetSource(std::unique_ptr<PaletteSource> source);
    // Forgets everything built, so that the next use reads the source again.
    void Reset();

    // Builds the palettes and the colour index, then the lookup tables, each once.
    void LoadPalettes();

    // Slot of the default mode's palette (0-based) as a colour; white when either does not exist.
    GL_Color GetPaletteColor(int slot, int palette);
    // A base-palette pixel in the colours of (mode, palette); any other pixel unchanged.
    uint32_t RecolorPixel(uint32_t pixel, int mode, int palette);
    // The colour sheet of an image: for mode m and palette k the copy at rows (m * P + k) * h, so
    // that the first P copies are the default mode (the copies that units select by palette).
    PixelBuffer BuildColorSheet(const PixelBuffer& source);

    int GetPaletteCount();
    int GetPaletteModeCount();
    bool LookupTablesValid() const { return mTablesValid; }
    const std::map<std::string, int>& GetColorModeNames() const { return mModeNames; }
    static const std::map<std::string, int>& GetColorSlotNames();

private:
    void BuildPalettes();
    void BuildTables();
    // Overrides of a mode for palette p, as packed colours (slot -> colour).
    std::map<int, GL_Color> ReadOverrides(int mode, int palette);
    GL_Color DefaultPaletteColor(int slot, int palette) const;

    std::unique_ptr<PaletteSource> mSource;
    bool mPalettesBuilt = false;
    bool mTablesBuilt = false;
    bool mTablesValid = false;
    int mPaletteCount = 0;
    int mPaletteModeCount = 1;
    std::unordered_map<uint32_t, int> mColorIndex;
    std::vector<std::vector<std::vector<uint32_t>>> mPalettes;  // [mode][palette][slot]
    std::map<std::string, int> mModeNames;
    std::unique_ptr<PaletteBuffer> mRed, mGreen, mBlue;
};

// Packs a palette colour as an RGBA pixel (R in the lowest byte), each channel truncated to 0..255.
uint32_t PackPaletteColor(const GL_Color& colour, uint8_t alpha = 255);
