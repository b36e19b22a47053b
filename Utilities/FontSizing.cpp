#include "Utilities/FontSizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/ui/TextLayout.h"

namespace {
// The built-in fonts that hold letters. The digits font (5) is left out: it is made for counters
// and may hold nothing else.
// In id order.
const int kClassicText[] = {FONT_TINY,  FONT_SMALL,     FONT_NORMAL, FONT_BOLD,    FONT_BOLD_13,
                            FONT_LARGE, FONT_NORMAL_12, FONT_TITLE,  FONT_HEADLINE};

bool IsClassicText(int id)
{
    for (int font : kClassicText)
        if (font == id)
            return true;
    return false;
}

bool IsLoadedClassicText(int id)
{
    return IsClassicText(id) && FontControl::HasFont(id) && !FontControl::GetFont(id, 1).IsEmpty();
}

// The loaded built-in text fonts, smallest drawn first (stable for equal heights: id order).
std::vector<int> LoadedByHeight()
{
    std::vector<std::pair<DrawnHeight, int>> measured;
    for (int id : kClassicText)
        if (IsLoadedClassicText(id))
            measured.emplace_back(GetDrawnHeight(id), id);
    std::stable_sort(measured.begin(), measured.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> fonts;
    for (const auto& m : measured)
        fonts.push_back(m.second);
    return fonts;
}
}  // namespace

DrawnHeight GetDrawnHeight(int id)
{
    DrawnHeight height;
    if (!FontControl::HasFont(id))
        return height;
    // Language 1: the built-in face itself, not the bitmap font a script's language draws instead.
    const Font& font = FontControl::GetFont(id, 1);
    float top = 0.0f, bottom = 0.0f;
    bool any = false;
    for (char c : {'H', 'd', 'g', 'y'}) {
        auto it = font.glyphMap.find(static_cast<uint32_t>(c));
        if (it == font.glyphMap.end() || it->second >= font.glyphs.size())
            continue;
        const GlyphQuad& glyph = font.glyphs[it->second];
        const float glyphTop = -glyph.bearingY;
        const float glyphBottom = glyphTop + glyph.Height();
        top = any ? std::min(top, glyphTop) : glyphTop;
        bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
        any = true;
    }
    if (any)
        height.letters = bottom - top;
    height.line = GetBaseHeight(font, id);
    return height;
}

namespace {
int MeasureFontSizedBy(int id, int points)
{
    if (points == 0 || id >= 100)
        return id;
    if (id >= 30)
        return StepFontSize(id, points);
    const int from = IsLoadedClassicText(id) ? id : ClassicFontForSize(id);
    if (!IsLoadedClassicText(from))
        return id;
    const std::vector<int> fonts = LoadedByHeight();
    const auto at = std::find(fonts.begin(), fonts.end(), from);
    const int rank = static_cast<int>(at - fonts.begin());
    const DrawnHeight own = GetDrawnHeight(from);
    const float pointSize = FontControl::GetFont(from, 1).size;
    // The letters a font of the size asked would have, scaled from this font's own: point sizes
    // compare within one font, not across the fonts (a 14 point bold draws taller letters than
    // 12 points would suggest, and four 12 point fonts differ only in their lines).
    const float wanted = pointSize > 0.0f ? own.letters * (pointSize + static_cast<float>(points)) / pointSize
                                          : own.letters;
    int best = from;
    float bestMiss = 0.0f;
    int bestSteps = 0;
    for (int i = 0; i < static_cast<int>(fonts.size()); ++i) {
        const DrawnHeight other = GetDrawnHeight(fonts[i]);
        // Only fonts drawn on the side asked: a size asked larger never comes out smaller (and
        // the other way), and a font asked to change does change when there is one to change to.
        if (points < 0 ? !(other < own) : !(own < other))
            continue;
        const float miss = std::fabs(other.letters - wanted);
        // Fonts whose letters miss equally (the 12 point fonts that differ only in their line):
        // the one as many places away in the order as points were asked.
        const int steps = std::abs(std::abs(i - rank) - std::abs(points));
        if (best == from || miss < bestMiss || (miss == bestMiss && steps < bestSteps)) {
            best = fonts[i];
            bestMiss = miss;
            bestSteps = steps;
        }
    }
    return best;
}

// Drawing paths ask every frame; the answer changes only when the built-in fonts do.
std::map<std::pair<int, int>, int>& SizedFonts()
{
    static std::map<std::pair<int, int>, int> sized;
    return sized;
}
}  // namespace

int FontSizedBy(int id, int points)
{
    const auto key = std::make_pair(id, points);
    auto known = SizedFonts().find(key);
    if (known != SizedFonts().end())
        return known->second;
    const int font = MeasureFontSizedBy(id, points);
    SizedFonts()[key] = font;
    return font;
}

void ForgetFontSizes() { SizedFonts().clear(); }

int ClassicFontForSize(int size)
{
    if (size >= 30 || IsLoadedClassicText(size))
        return size;
    int below = -1, above = -1;
    for (int id : kClassicText) {
        if (!IsLoadedClassicText(id))
            continue;
        if (id < size)
            below = id;
        else if (above == -1)
            above = id;
    }
    const int nearest = below != -1 ? below : above;
    return nearest == -1 ? size : FontSizedBy(nearest, size - nearest);
}
