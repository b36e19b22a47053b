/*
 * Turns the colour maps and colour modes that the scripts define into palettes, and recolours
 * image pixels from the base palette to a given mode and palette. The script data is read through
 * a replaceable source on first need and kept until a reset. Loading first packs each palette,
 * then derives one lookup table per channel from the same data. Recolouring goes through those
 * tables, or through a whole-pixel lookup when the base colours cannot be told apart channel by
 * channel. A colour sheet is the source picture recoloured once for each pair of mode and palette,
 * stacked vertically.
 */
#include "Utilities/ResourcePalettes.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/script/GlobalLuaCall.h"

namespace {
int Channel(float v)
{
    // Written as a negated comparison so that NaN also ends up as 0 instead of reaching the
    // integer cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    // The fraction is cut off, not rounded: 127.9 becomes 127.
    return static_cast<int>(v);
}

int SlotOf(const std::string& name)
{
    const auto& slots = PaletteSet::GetColorSlotNames();
    auto it = slots.find(name);
    // An unknown name gives -1, which ReadOverrides relies on to tell a slot name from anything
    // else.
    return it == slots.end() ? -1 : it->second;
}

// Modes, elements and palettes are numbered from 1 on the script side; callers here pass p + 1 for
// palette p, and mode 0 never reaches the per-mode queries.
class ScriptPaletteSource : public PaletteSource {
public:
    bool IsColorMapTest() override { return CallLuaFunction<bool>("IsColorMapTest"); }
    int GetColorCount() override { return CallLuaFunction<int>("GetColorCount"); }
    int GetColorModeCount() override { return CallLuaFunction<int>("GetColorModeCount"); }
    std::string GetColorModeName(int mode) override { return CallLuaFunction<std::string>("GetColorModeName", mode); }
    int GetColorModeElements(int mode) override { return CallLuaFunction<int>("GetColorModeElements", mode); }
    std::string GetColorModeSrcColorId(int mode, int element) override
    {
        return CallLuaFunction<std::string>("GetColorModeSrcColorId", mode, element);
    }
    std::string GetColorModeDstColorId(int mode, int element) override
    {
        return CallLuaFunction<std::string>("GetColorModeDstColorId", mode, element);
    }
    GL_Color GetColorModeColor(int mode, int element) override
    {
        return CallLuaFunction<GL_Color>("GetColorModeColor", mode, element);
    }
    std::vector<GL_Color> GetColorMap(int palette) override
    {
        return CallLuaFunction<std::vector<GL_Color>>("GetColorMap", palette);
    }
};
}  // namespace

std::unique_ptr<PaletteSource> MakeScriptPaletteSource() { return std::make_unique<ScriptPaletteSource>(); }

uint32_t PackPaletteColor(const GL_Color& c, uint8_t alpha)
{
    // Red sits in the lowest byte, and alpha comes from the argument while c.a is ignored: (255,
    // 128, 0) with alpha 255 packs to 0xFF0080FF.
    return static_cast<uint32_t>(Channel(c.r)) | (static_cast<uint32_t>(Channel(c.g)) << 8) |
           (static_cast<uint32_t>(Channel(c.b)) << 16) | (static_cast<uint32_t>(alpha) << 24);
}

PaletteSet::PaletteSet() : mSource(MakeScriptPaletteSource()) {}

void PaletteSet::SetSource(std::unique_ptr<PaletteSource> source)
{
    mSource = source ? std::move(source) : MakeScriptPaletteSource();
    // Everything derived from the previous source is dropped, so the next query rebuilds from the
    // new one.
    Reset();
}

void PaletteSet::Reset()
{
    mPalettesBuilt = mTablesBuilt = mTablesValid = false;
    mPaletteCount = 0;
    // The default mode always counts, so the mode count is 1 even with nothing loaded.
    mPaletteModeCount = 1;
    mColorIndex.clear();
    mPalettes.clear();
    mModeNames.clear();
    mRed.reset();
    mGreen.reset();
    mBlue.reset();
}

const std::map<std::string, int>& PaletteSet::GetColorSlotNames()
{
    static const std::map<std::string, int> slots = {{"background", 0}, {"light", 1}, {"dark", 2}, {"white", 3},
                                                     {"text", 3},       {"black", 4}, {"red", 5},  {"highlight", 6}};
    return slots;
}

// The order matters: the tables need the palette counts, and their overrides read the finished
// default mode. The two flags make repeated calls cheap.
void PaletteSet::LoadPalettes()
{
    if (!mPalettesBuilt)
        BuildPalettes();
    if (!mTablesBuilt)
        BuildTables();
}

// Does not trigger loading, because ReadOverrides calls it while the palettes are still being
// built; loading from here would start the tables on half-filled data.
GL_Color PaletteSet::DefaultPaletteColor(int slot, int palette) const
{
    if (mPalettes.empty() || palette < 0 || palette >= static_cast<int>(mPalettes[0].size()))
        return GL_Color(255, 255, 255, 1);
    const std::vector<uint32_t>& list = mPalettes[0][palette];
    if (slot < 0 || slot >= static_cast<int>(list.size()))
        return GL_Color(255, 255, 255, 1);
    return ColorFromRGBA(list[slot]);
}

GL_Color PaletteSet::GetPaletteColor(int slot, int palette)
{
    LoadPalettes();
    return DefaultPaletteColor(slot, palette);
}

std::map<int, GL_Color> PaletteSet::ReadOverrides(int mode, int palette)
{
    std::map<int, GL_Color> overrides;
    // The default mode has no overrides; it shows the colour maps as they are.
    if (mode < 1)
        return overrides;
    int elements = mSource->GetColorModeElements(mode);
    for (int e = 1; e <= elements; ++e) {
        int src = SlotOf(mSource->GetColorModeSrcColorId(mode, e));
        int dst = SlotOf(mSource->GetColorModeDstColorId(mode, e));
        GL_Color colour = mSource->GetColorModeColor(mode, e);
        if (src < 0)
            continue;
        // A destination that names a slot takes that slot's colour from the same palette of the
        // default mode, which is complete by the time any other mode is built.
        if (dst >= 0)
            colour = DefaultPaletteColor(dst, palette);
        // When two elements name the same source slot, the later one wins.
        overrides[src] = colour;
    }
    return overrides;
}

void PaletteSet::BuildPalettes()
{
    mPalettesBuilt = true;
    const bool test = mSource->IsColorMapTest();
    mPaletteCount = std::max(0, mSource->GetColorCount());
    // One more than the scripts report, for the default mode at index 0: two script modes give
    // three here.
    mPaletteModeCount = std::max(0, mSource->GetColorModeCount()) + 1;
    mPalettes.clear();
    mColorIndex.clear();
    for (int m = 0; m < mPaletteModeCount; ++m) {
        mPalettes.emplace_back();
        mModeNames[m == 0 ? std::string("Default") : mSource->GetColorModeName(m)] = m;
        for (int p = 0; p < mPaletteCount; ++p) {
            std::map<int, GL_Color> overrides = ReadOverrides(m, p);
            std::vector<GL_Color> map = mSource->GetColorMap(p + 1);
            std::vector<uint32_t> list;
            list.reserve(map.size());
            for (size_t j = 0; j < map.size(); ++j) {
                auto over = overrides.find(static_cast<int>(j));
                uint32_t value = PackPaletteColor(over != overrides.end() ? over->second : map[j]);
                // Only the first palette of the default mode is indexed, since source art is drawn
                // in its colours. The true colour is the key even in test mode, where the stored
                // entries turn white.
                if (m == 0 && p == 0)
                    mColorIndex[value] = static_cast<int>(j);
                list.push_back(test ? 0xFFFFFFFFu : value);
            }
            mPalettes[m].push_back(std::move(list));
        }
    }
}

void PaletteSet::BuildTables()
{
    mTablesBuilt = true;
    const bool test = mSource->IsColorMapTest();
    const int P = mPaletteCount, M = mPaletteModeCount;
    if (P == 0)
        return;
    mRed = std::make_unique<PaletteBuffer>(M * P);
    mGreen = std::make_unique<PaletteBuffer>(M * P);
    mBlue = std::make_unique<PaletteBuffer>(M * P);
    mTablesValid = true;

    // Which base slot each channel value belongs to; the tables are exact only when no two base
    // colours share a value in any channel.
    std::array<int, 256> slotOf[3];
    // -1 marks a channel value that no base colour uses.
    for (auto& a : slotOf)
        a.fill(-1);
    std::vector<GL_Color> base = mSource->GetColorMap(1);
    for (size_t i = 0; i < base.size(); ++i) {
        int v[3] = {Channel(base[i].r), Channel(base[i].g), Channel(base[i].b)};
        // Base colours (10, 20, 30) and (10, 40, 50) share red 10, so red alone cannot name the
        // slot; RecolorPixel then uses the whole-pixel lookup.
        for (int c = 0; c < 3; ++c)
            if (slotOf[c][v[c]] >= 0)
                mTablesValid = false;
        for (int c = 0; c < 3; ++c)
            slotOf[c][v[c]] = static_cast<int>(i);
    }

    PaletteBuffer* tables[3] = {mRed.get(), mGreen.get(), mBlue.get()};
    for (int m = 0; m < M; ++m) {
        for (int p = 0; p < P; ++p) {
            std::map<int, GL_Color> overrides = ReadOverrides(m, p);
            std::vector<GL_Color> map = mSource->GetColorMap(p + 1);
            // Rows run palette by palette within each mode: with 8 palettes, mode 2 and palette 3
            // use row 19. RecolorPixel must compute the same row.
            const int row = m * P + p;
            for (int v = 0; v < 256; ++v) {
                for (int c = 0; c < 3; ++c) {
                    int s = slotOf[c][v];
                    if (s < 0 || (overrides.find(s) == overrides.end() && s >= static_cast<int>(map.size()))) {
                        // Not a base colour's value, or a slot this palette lacks: left as it is.
                        tables[c]->At(v, row) = PackPaletteEntry(v, 0);
                        continue;
                    }
                    int replacement = 255;
                    if (!test) {
                        auto over = overrides.find(s);
                        // Indexing the map is in range here: without an override, the check above
                        // has already turned away slots beyond its end.
                        const GL_Color& colour = over != overrides.end() ? over->second : map[s];
                        replacement = Channel(c == 0 ? colour.r : c == 1 ? colour.g : colour.b);
                    }
                    // The 255 marks the value as replaceable; RecolorPixel tests that mark in the
                    // high byte and takes the new channel value from the low byte.
                    tables[c]->At(v, row) = PackPaletteEntry(replacement, 255);
                }
            }
        }
    }
}

uint32_t PaletteSet::RecolorPixel(uint32_t pixel, int mode, int palette)
{
    LoadPalettes();
    assert(static_cast<uint32_t>(mode) < static_cast<uint32_t>(mPaletteModeCount) &&
           "static_cast<uint32_t>(mode) < paletteModeCount");
    assert(static_cast<uint32_t>(palette) < static_cast<uint32_t>(mPaletteCount) &&
           "static_cast<uint32_t>(map) < paletteCount");
    // Checked in release builds too: a bad index must never read outside the tables.
    if (mode < 0 || mode >= mPaletteModeCount || palette < 0 || palette >= mPaletteCount)
        return pixel;
    if (mTablesValid) {
        const int row = mode * mPaletteCount + palette;
        uint16_t r = mRed->At(pixel & 0xFF, row);
        uint16_t g = mGreen->At((pixel >> 8) & 0xFF, row);
        uint16_t b = mBlue->At((pixel >> 16) & 0xFF, row);
        // All three channels must carry the mark, otherwise the pixel stays unchanged. The pixel's
        // own alpha is kept.
        if ((r >> 8) & (g >> 8) & (b >> 8) & 1)
            return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                   (static_cast<uint32_t>(b & 0xFF) << 16) | (pixel & 0xFF000000u);
        return pixel;
    }
    // Here the match is on all 32 bits, alpha included, and the result takes the alpha of the
    // palette entry.
    auto it = mColorIndex.find(pixel);
    if (it == mColorIndex.end())
        return pixel;
    const std::vector<uint32_t>& list = mPalettes[mode][palette];
    // A palette may hold fewer colours than the base one; pixels of a slot it lacks stay as they
    // are.
    if (it->second >= static_cast<int>(list.size()))
        return pixel;
    return list[it->second];
}

PixelBuffer PaletteSet::BuildColorSheet(const PixelBuffer& source)
{
    LoadPalettes();
    const int P = mPaletteCount, M = mPaletteModeCount, w = source.width, h = source.height;
    // A source without pixels gives a sheet of height 0.
    PixelBuffer sheet(w, source.pixels ? M * P * h : 0);
    if (!source.pixels || P == 0)
        return sheet;
    const std::vector<uint32_t>& src = *source.pixels;
    std::vector<uint32_t>& dst = *sheet.pixels;
    for (int m = 0; m < M; ++m)
        for (int k = 0; k < P; ++k) {
            // Offset of the copy's first pixel: with 8 palettes and a 10 by 4 picture, mode 1 and
            // palette 2 is copy 10, starting at row 40 and pixel 400. The source must hold exactly
            // width times height pixels, or copies would overlap or leave gaps.
            const size_t top = static_cast<size_t>(m * P + k) * h * w;
            for (size_t i = 0; i < src.size(); ++i)
                dst[top + i] = RecolorPixel(src[i], m, k);
        }
    return sheet;
}

int PaletteSet::GetPaletteCount()
{
    // The count is 0 until the palettes are built, so they are loaded first.
    LoadPalettes();
    return mPaletteCount;
}

int PaletteSet::GetPaletteModeCount()
{
    LoadPalettes();
    return mPaletteModeCount;
}
