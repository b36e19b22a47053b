/*
 * Turns a UTF-8 text into wrapped lines of glyphs, and those lines into quads ready to draw.
 * LayoutText does the wrapping and keeps its results in one shared cache; the size functions and
 * BuildTextGeometry all go through it, so a text measured and drawn with the same font, width, id,
 * spacing and bracket setting breaks at the same places. BuildTextGeometry then aligns the lines,
 * moves Arabic and Thai marks clear of their letters and groups the quads by texture page.
 * LayoutText hands out a reference to the cached layout, and the callers here finish reading it
 * before they ask for another.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include "Utilities/Cache.h"
#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/ArabicShaping.h"

namespace {
// U+FFFF is a Unicode noncharacter, so ordinary text does not hold it. It travels inside the text
// from SegmentThai to LayoutText, which breaks there and keeps it out of the lines.
constexpr char32_t kBreakMarker = 0xFFFF;

// Everything that changes where lines break, apart from the text language, which LayoutText also
// reads: that is why the cache must be emptied when the language changes. Alignment, outline and
// the marks are left out because they act only after layout, so texts differing in those share an
// entry. The font counts by address alone: a new font at an old address would match the old
// entries.
struct LayoutKey {
    std::string text;
    const Font* font = nullptr;
    int id = 0;
    int width = 0;
    float spacing = 1.0f;
    bool bracket = false;

    bool operator==(const LayoutKey& o) const
    {
        // The cheap fields are compared first, so the strings are compared only when all the rest
        // agrees.
        return font == o.font && id == o.id && width == o.width && spacing == o.spacing && bracket == o.bracket &&
               text == o.text;
    }
};

inline void Combine(size_t& h, size_t v) { h ^= v + 0x9e3779b9 + (h << 6) + (h >> 2); }

struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const
    {
        size_t h = 0;
        for (char c : k.text)
            Combine(h, static_cast<unsigned char>(c));
        // Alignment leaves the low bits of an address at zero; adding the shifted address brings
        // higher bits down into them.
        size_t address = reinterpret_cast<size_t>(k.font);
        Combine(h, address + (address >> 3));
        Combine(h, static_cast<size_t>(k.id));
        Combine(h, static_cast<size_t>(k.width));
        // operator== treats -0 and 0 as equal, so both must hash alike, yet their bit patterns
        // differ.
        float spacing = k.spacing == 0.0f ? 0.0f : k.spacing;  // -0 hashes as 0
        uint32_t bits = 0;
        std::memcpy(&bits, &spacing, sizeof(bits));
        Combine(h, bits);
        Combine(h, k.bracket ? 1 : 0);
        return h;
    }
};

Cache<LayoutKey, TextLayout, LayoutKeyHash>& LayoutCache()
{
    // Built on first use, so code that runs during static initialisation can already lay out text.
    static Cache<LayoutKey, TextLayout, LayoutKeyHash> cache(1024);
    return cache;
}

void FillKey(LayoutKey& key, const Font& font, int width, int id, const std::string& text, float spacing, bool bracket)
{
    key.text.assign(text);
    key.font = &font;
    key.id = id;
    key.width = width;
    key.spacing = spacing;
    key.bracket = bracket;
}

void ForgetKey(LayoutKey& key)
{
    key.text.clear();
    key.font = nullptr;
    key.id = 0;
    key.width = 0;
    key.spacing = 1.0f;
    key.bracket = false;
}

LayoutKey MakeKey(const Font& font, int width, int id, const std::string& text, float spacing, bool bracket)
{
    LayoutKey key;
    FillKey(key, font, width, id, text, spacing, bracket);
    return key;
}

bool IsCJK(int language) { return IsCJKLanguageId(language); }

// Code points of the marks that BuildTextGeometry moves: Arabic vowel signs and their like, then
// Thai signs that sit over the consonant, then those that hang under it. U+0E33 is not among the
// Thai signs above; it is handled as the neighbour of one.
bool IsArabicMark(char32_t c) { return c >= 0x064B && c <= 0x0653; }
bool IsThaiAbove(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || (c >= 0x0E47 && c <= 0x0E4E); }
bool IsThaiBelow(char32_t c) { return c >= 0x0E38 && c <= 0x0E3A; }
}  // namespace

// Listed ids have their own offset; other ids below 30 lose 4 and those from 30 up keep the
// height. Id 10 looks at currentLanguage, not at the override used to pick the font.
int AdjustBaseHeight(int h, int id)
{
    switch (id) {
    case 10: return (currentLanguage == 2 || currentLanguage == 12) ? h + 2 : h - 2;
    case 11: return h;
    case 12: return h + 1;
    case 13: return h + 3;
    case 14:
    case 15: return h + 7;
    case 16: return h + 4;
    default: return id >= 30 ? h : h - 4;
    }
}

// The cast drops the fraction before the id's offset is added: size 30 gives 47.6, so 47, which
// becomes 48 for id 12 and 43 for id 0.
int GetBaseHeight(const Font& font, int id) { return AdjustBaseHeight(static_cast<int>(font.size / 0.63f), id); }

float GetTextSpacing() { return GetTextLanguage() == 15 ? 1.2f : 1.0f; }

int GetLineHeight(int id)
{
    const Font& font = FontControl::GetFont(id, textLanguageOverride);
    // Rounded the same way as the line step in LayoutText and BuildTextGeometry; keep the three
    // alike, or rows placed by this height drift from the drawn lines. A base of 24 at spacing 1.2
    // is 28.8, so 29.
    return static_cast<int>(std::roundf(GetBaseHeight(font, id) * GetTextSpacing()));
}

// Answers false for a line feed under both rules; LayoutText relies on that to treat it as a
// forced break.
bool CanBreakAfter(char32_t a, char32_t b, size_t n, int language)
{
    if (a == kBreakMarker)
        return true;
    if (IsCJK(language)) {
        const CharSet& base = BaseCharSet();
        // Inside a run of ASCII letters, digits and spaces the Latin rule holds: words and numbers
        // stay whole, but a space between words may end the line. (Kept whole, an English
        // fallback text would be one over-wide line drawn across whatever stands beside it.)
        if (base.count(static_cast<uint32_t>(a)) && base.count(static_cast<uint32_t>(b)))
            return a == ' ' && !(b >= '0' && b <= '9');
        if (ForbiddenStartSet(language).count(static_cast<uint32_t>(b)))
            return false;
        if (ForbiddenEndSet(language).count(static_cast<uint32_t>(a)))
            return false;
        // At least three code points must follow, so this rule leaves no tail of one or two
        // characters on a line of its own: in a run of ten, the last break can come after the
        // seventh.
        return n > 2 && a != '\n';
    }
    // A space before a digit does not break, so a number stays with the word before it: "Level 5"
    // moves to the next line as a whole.
    return a == ' ' && !(b >= '0' && b <= '9');
}

// Pieces shorter than three code points get no marker and so stick to the piece after them; a tail
// of one or two sticks to the piece before. With breaks at 4, 6 and 10 in 12 code points, markers
// go in after 4 and 10, then the last is taken back, leaving pieces of 4 and 8. Without a breaker,
// or with no breaks found, the text comes back unmarked.
std::string SegmentThai(const std::string& text)
{
    ThBrk* breaker = GetThaiBreaker();
    if (!breaker || text.empty())
        return text;
    // Break positions are code-point indexes (wchar_t holds whole code points here).
    std::u32string wide = Utf8ToUtf32(text);
    std::vector<thwchar_t> chars(wide.begin(), wide.end());
    // The breaker reads a zero-terminated string.
    chars.push_back(0);
    std::vector<int> positions(wide.size() + 1);
    int count = th_brk_wc_find_breaks(breaker, chars.data(), positions.data(), positions.size());
    std::u32string out;
    size_t previous = 0;
    bool lastWasMarker = false;
    for (int k = 0; k < count; ++k) {
        size_t d = static_cast<size_t>(positions[k]);
        // Skips a position that repeats or goes back, which would give an empty or negative piece,
        // and one past the end.
        if (d <= previous || d > wide.size())
            continue;
        out.append(wide, previous, d - previous);
        lastWasMarker = false;
        if (d - previous >= 3) {
            out += kBreakMarker;
            lastWasMarker = true;
        }
        previous = d;
    }
    if (previous < wide.size()) {
        if (wide.size() - previous <= 2 && lastWasMarker)
            out.pop_back();
        out.append(wide, previous, std::u32string::npos);
    }
    return Utf32ToUtf8(out);
}

// Greedy wrapping: each stretch between break points is measured as one word and goes on the
// current line if it fits. An empty text still yields one empty line, so layouts have at least one
// line and a height. The static probe key is shared by all calls, so they must not overlap.
const TextLayout& LayoutText(const Font& font, int width, int id, const std::string& fullText, float spacing,
                             const TextStyle& style)
{
    LoadCharSets();
    // No screen shows more characters than this: a longer text (a name read from a damaged or
    // hostile file) is laid out, keyed and copied only as far as it could be seen.
    const std::string cut = fullText.size() > kMostCharactersLaidOut ? TruncateUtf8(fullText, kMostCharactersLaidOut)
                                                                       : std::string();
    const std::string& text = fullText.size() > kMostCharactersLaidOut ? cut : fullText;
    auto& cache = LayoutCache();
    // Every text drawn each frame is looked up here: the key's text goes into a kept buffer, so a
    // hit copies no string.
    static LayoutKey probe;
    FillKey(probe, font, width, id, text, spacing, style.bracket);
    TextLayout* hit = cache.Find(probe);
    // The full key is needed again for the insert at the end, so on a miss it is copied before
    // ForgetKey empties the probe. A hit skips the copy.
    LayoutKey key;
    if (!hit)
        key = probe;
    // The buffer keeps its room between calls, not the last key (nor a font that may be gone).
    ForgetKey(probe);
    if (hit)
        return *hit;

    const int language = font.language != 0 ? font.language : GetTextLanguage();
    // Thai is segmented first and Arabic is shaped before glyphs are mapped, since shaping changes
    // the code points and thus the widths. From here on t and glyphs share one index.
    std::u32string t = Utf8ToUtf32(language == 15 ? SegmentThai(text) : text);
    if (IsRightToLeftLanguage(language))
        t = ShapeArabic(t);
    const std::u32string glyphs = font.MapGlyphs(t);

    TextLayout layout;
    layout.font = &font;
    layout.text = t;
    const int base = GetBaseHeight(font, id);
    const float step = std::roundf(spacing * static_cast<float>(base));
    const float wrap = static_cast<float>(width);
    const float spaceAdvance = font.Advance(font.GetSpaceGlyph());
    // Starts at one step to count the last line, which is added after the loop without raising the
    // height.
    float height = step;
    std::u32string line;
    float lineWidth = 0.0f;
    float widest = 0.0f;
    // Index of the first code point not yet put on a line; the pending word runs from here to the
    // break.
    size_t p = 0;
    int depth = 0;

    auto addLine = [&](const std::u32string& chars, float half, float trimmed) {
        TextLine out;
        out.halfWidth = half;
        out.width = trimmed;
        // Words are measured in logical order but stored in display order, so the glyphs are
        // mapped anew from the reordered characters.
        out.chars = IsRightToLeftLanguage(language) ? ReorderRightToLeft(chars) : chars;
        out.glyphs = font.MapGlyphs(out.chars);
        layout.lines.push_back(std::move(out));
    };
    auto trimmedWidth = [&](float w) { return (!line.empty() && line.back() == U' ') ? w - spaceAdvance : w; };
    // Called when lineWidth already includes the word that does not fit, while line does not hold
    // it yet; hence the subtraction. The caller then starts the next line with that word.
    auto emitWithoutWord = [&](float wordWidth) {
        float w = lineWidth - wordWidth;
        float trimmed = trimmedWidth(w);
        widest = std::max(widest, trimmed);
        addLine(line, w / 2.0f, trimmed);
        height += step;
        line.clear();
    };
    auto takeWord = [&](size_t from, size_t to, std::u32string& word) {
        float w = 0.0f;
        for (size_t k = from; k < to; ++k) {
            if (t[k] == kBreakMarker)
                continue;
            word += t[k];
            w += font.Advance(glyphs[k]);
        }
        return w;
    };

    const size_t count = t.size();
    std::u32string word;
    for (size_t i = 0; i < count; ++i) {
        const char32_t a = t[i];
        const char32_t b = i + 1 < count ? t[i + 1] : 0;
        // A closing bracket lowers the depth before the break test, so a line may end right after
        // it. A stray closing bracket stops at 0, and an unclosed opening one bars ordinary breaks
        // for the rest of the text, though line feeds still work.
        if (style.bracket) {
            if (OpenBracketSet().count(static_cast<uint32_t>(a)))
                ++depth;
            else if (CloseBracketSet().count(static_cast<uint32_t>(a)))
                depth = std::max(0, depth - 1);
        }
        word.clear();
        bool canBreak = CanBreakAfter(a, b, count - i - 1, font.language);
        if (!canBreak || (style.bracket && depth > 0)) {
            if (a != U'\n')
                continue;
            // A forced break; the line feed itself is dropped.
            float wordWidth = takeWord(p, i, word);
            lineWidth += wordWidth;
            if (lineWidth > wrap && lineWidth > wordWidth) {
                emitWithoutWord(wordWidth);
                lineWidth = wordWidth;
            }
            line += word;
            float trimmed = trimmedWidth(lineWidth);
            widest = std::max(widest, trimmed);
            addLine(line, lineWidth / 2.0f, trimmed);
            height += step;
            line.clear();
            lineWidth = 0.0f;
            p = i + 1;
            continue;
        }
        float wordWidth = takeWord(p, i, word);
        // A space just before a line feed is dropped, so it neither widens the line nor pushes it
        // over the wrap width.
        if (!(a == kBreakMarker || (a == U' ' && b == U'\n'))) {
            word += a;
            wordWidth += font.Advance(glyphs[i]);
        }
        lineWidth += wordWidth;
        // The second test asks whether the line already held something. With a wrap of 100, a line
        // of 60 and a word of 50, 110 is too wide, so the 60 is emitted and the word starts a new
        // line at 50. A word of 130 on an empty line equals lineWidth and stays, overflowing,
        // instead of leaving an empty line above it.
        if (lineWidth > wrap && lineWidth > wordWidth) {
            emitWithoutWord(wordWidth);
            lineWidth = wordWidth;
        }
        line += word;
        p = i + 1;
    }
    // What is left after the last break becomes the last line. After a closing line feed nothing
    // is left, which adds an empty line and its height.
    word.clear();
    float wordWidth = takeWord(p, count, word);
    lineWidth += wordWidth;
    if (lineWidth > wrap && lineWidth > wordWidth) {
        emitWithoutWord(wordWidth);
        lineWidth = wordWidth;
    }
    line += word;
    addLine(line, lineWidth / 2.0f, lineWidth);
    widest = std::max(widest, lineWidth);

    layout.width = std::ceil(widest);
    // Takes the extra spacing under the last line off again: one line with base 24 and spacing 1.2
    // has a step of 29 and a height of 29 - 4.8 = 24.2.
    layout.height = height - (spacing - 1.0f) * static_cast<float>(base);
    return cache.Insert(key, layout);
}

TextSize GetTextSizeWithSpacing(const Font& font, int width, int id, float spacing, const std::string& text,
                                const TextStyle& style)
{
    const TextLayout& layout = LayoutText(font, width, id, text, spacing, style);
    return TextSize{layout.width, layout.height};
}

TextSize GetTextSize(const Font& font, int width, int id, const std::string& text, const TextStyle& style)
{
    return GetTextSizeWithSpacing(font, width, id, GetTextSpacing(), text, style);
}

TextSize GetTextSizeForStyle(int id, int width, const std::string& text, const TextStyle& style)
{
    return GetTextSize(FontControl::GetFont(id, textLanguageOverride), width, id, text, style);
}

void TextCache::Clear() { LayoutCache().Clear(); }
void TextCache::ResetRing() { LayoutCache().Clear(); }
size_t TextCache::Size() { return LayoutCache().Size(); }
bool TextCache::Contains(const Font& font, int width, int id, const std::string& text, float spacing,
                         const TextStyle& style)
{
    return LayoutCache().Contains(MakeKey(font, width, id, text, spacing, style.bracket));
}

void ClearTextLayoutCache()
{
    TextCache::Clear();
    TextCache::ResetRing();
}

// Works in virtual pixels with y growing downward. The size it returns adds up advances cut to
// whole numbers, so it can be narrower than the layout: two advances of 7.6 count 14 here but 16
// in LayoutText.
TextGeometry BuildTextGeometry(const Font& font, float x, float y, int width, int id, float spacing,
                               const std::string& text, const TextStyle& style)
{
    TextGeometry geometry;
    const TextLayout& layout = LayoutText(font, width, id, text, spacing, style);
    const int language = font.language;
    const int base = GetBaseHeight(font, id);
    const float step = std::roundf(spacing * static_cast<float>(base));
    const float stepInt = std::trunc(step);
    const float size = font.size;

    bool centred = style.centred;
    bool right = style.right;
    // Swaps the aligned edge but keeps the box: left-aligned at x 100 with a layout width of 80
    // becomes right-aligned at 180. Only lines shorter than the widest one visibly move.
    if (IsRightToLeftLanguage(language) && !centred && style.arabicMirroring) {
        if (!right) {
            x += layout.width;
            right = true;
        } else {
            x -= layout.width;
            right = false;
        }
    }

    const bool outline = style.outline && !font.outlineGlyphs.empty();
    const std::vector<GlyphQuad>& quads = outline ? font.outlineGlyphs : font.glyphs;
    static const GlyphQuad kEmpty;
    auto normalQuad = [&](uint32_t g) -> const GlyphQuad& { return g < font.glyphs.size() ? font.glyphs[g] : kEmpty; };
    auto drawQuad = [&](uint32_t g) -> const GlyphQuad& { return g < quads.size() ? quads[g] : kEmpty; };

    float widest = 0.0f;
    float lastCell[4] = {};
    bool drewLast = false;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const TextLine& line = layout.lines[k];
        // Centring wins when both switches are on. It uses the untrimmed half width, so a trailing
        // space shifts the line left by half a space; right alignment uses the trimmed width.
        float lineX = centred ? x - line.halfWidth : (right ? x - line.width : x);
        lineX = std::roundf(lineX);
        const float lineY = stepInt * static_cast<float>(k) + y + font.yOffset;

        TextBatch* batch = nullptr;
        float pen = 0.0f;
        float sum = 0.0f;
        float top = 0.0f, bottom = 0.0f;
        bool haveTop = false, haveBottom = false;
        const size_t n = line.glyphs.size();
        for (size_t j = 0; j < n; ++j) {
            const char32_t c = line.chars[j];
            const uint32_t g = static_cast<uint32_t>(line.glyphs[j]);
            // Marks are placed by the plain glyph's measures even when the outline is drawn, so
            // both passes shift a mark by the same amount.
            const GlyphQuad& nq = normalQuad(g);
            const GlyphQuad& q = drawQuad(g);
            const float glyphTop = size - nq.bearingY;
            float shift = 0.0f;
            // The line is in display order, so a mark's letter is the next entry, not the previous
            // one. The bearing tells a mark above from one below. At size 30 the gap is 3: a
            // letter top at 12 and a mark bottom at 11 give a shift of -2, putting the mark's
            // bottom at 9.
            if (IsArabicMark(c)) {
                const GlyphQuad& baseQuad = normalQuad(static_cast<uint32_t>(line.glyphs[std::min(j + 1, n - 1)]));
                float baseTop = size - baseQuad.bearingY + baseQuad.Top();
                float baseBottom = size - baseQuad.bearingY + baseQuad.Bottom();
                float markTop = glyphTop + nq.Top();
                float markBottom = glyphTop + nq.Bottom();
                float gap = std::max(1.0f, std::roundf(size * 0.1f));
                shift = nq.bearingY > 0.001f ? baseTop - markBottom - gap : baseBottom - markTop + gap;
            } else if (IsThaiAbove(c) && haveTop) {
                float limit = top;
                if (j + 1 < n && line.chars[j + 1] == 0x0E33) {
                    const GlyphQuad& next = normalQuad(static_cast<uint32_t>(line.glyphs[j + 1]));
                    limit = std::min(limit, size - next.bearingY + next.Top());
                }
                float gap = std::max(1.0f, std::roundf(size * 0.05f));
                shift = limit - (glyphTop + nq.Bottom()) - gap;
            } else if (IsThaiBelow(c) && haveBottom) {
                shift = bottom - (glyphTop + nq.Top());
            }
            // Signs below leave the top alone and signs above leave the bottom alone, so a tone
            // mark after a lower vowel is still measured from the consonant.
            if (!IsThaiBelow(c)) {
                top = glyphTop + nq.Top() + shift;
                haveTop = true;
            }
            if (!IsThaiAbove(c)) {
                bottom = glyphTop + nq.Bottom() + shift;
                haveBottom = true;
            }

            // A glyph that fails these tests, such as a space with no width, adds no quad, but the
            // pen still advances, so the rest of the line keeps its place.
            if (q.page >= 0 && static_cast<size_t>(q.page) < font.textures.size() && q.Width() > 0.0f &&
                font.ReadyPage(q.page)) {
                // Seventy glyphs from one page make batches of 32, 32 and 6. Growing the vector
                // can move its elements, so the pointer is taken again right after each
                // emplace_back.
                if (!batch || batch->page != q.page || batch->QuadCount() >= 32) {
                    geometry.batches.emplace_back();
                    batch = &geometry.batches.back();
                    batch->page = q.page;
                    batch->texture = font.textures[q.page].id;
                    batch->vertices.reserve(24 * 32);
                }
                const FontTexture& page = font.textures[q.page];
                const float invW = page.width > 0 ? 1.0f / page.width : 0.0f;
                const float invH = page.height > 0 ? 1.0f / page.height : 0.0f;
                const float qTop = size - q.bearingY;
                for (int v = 0; v < 6; ++v) {
                    const float* src = q.vertices + v * 4;
                    batch->vertices.push_back(lineX + pen + q.bearingX + src[0]);
                    batch->vertices.push_back(lineY + qTop + src[1] + shift);
                    batch->vertices.push_back(src[2] * invW);
                    batch->vertices.push_back(src[3] * invH);
                }
            }
            // Recorded even if the glyph itself was not drawn. When the last line is empty, as
            // after a closing line feed, there is no cell and so no end marker.
            if (k + 1 == layout.lines.size() && j + 1 == n) {
                lastCell[0] = lineX + pen + q.bearingX;
                lastCell[1] = lineY + size - q.bearingY + shift;
                lastCell[2] = q.Width();
                lastCell[3] = q.Height();
                drewLast = true;
            }
            pen += q.advance;
            sum += std::trunc(font.Advance(g));
        }
        // A line's batches end with the line.
        batch = nullptr;
        // The strike runs at half the step, cut to a whole number (14 for a step of 29), and spans
        // the truncated advances.
        if (style.strike) {
            float sy = lineY + std::trunc(stepInt / 2.0f);
            geometry.strikes.insert(geometry.strikes.end(), {lineX, sy, lineX + sum, sy});
        }
        widest = std::max(widest, sum);
    }
    if (style.endMarker && drewLast) {
        geometry.endMarker = true;
        std::copy(lastCell, lastCell + 4, geometry.marker);
    }
    geometry.size.x = widest;
    geometry.size.y = std::trunc(static_cast<float>(layout.lines.size()) * stepInt - (spacing - 1.0f) * base);
    return geometry;
}
