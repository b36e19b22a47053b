#include "engine/ui/ArabicShaping.h"

#include <algorithm>
#include <vector>

#include "Utilities/FontControl.h"

namespace {
struct Forms {
    char32_t letter, isolated, initial, medial, final;
};

// Letters U+0621..U+063A and U+0641..U+064A with their presentation forms; 0 = no such form.
// Letters that do not join the following letter have only isolated and final forms.
const Forms kForms[] = {
    {0x0621, 0xFE80, 0, 0, 0},           {0x0622, 0xFE81, 0, 0, 0xFE82},      {0x0623, 0xFE83, 0, 0, 0xFE84},
    {0x0624, 0xFE85, 0, 0, 0xFE86},      {0x0625, 0xFE87, 0, 0, 0xFE88},      {0x0626, 0xFE89, 0xFE8B, 0xFE8C, 0xFE8A},
    {0x0627, 0xFE8D, 0, 0, 0xFE8E},      {0x0628, 0xFE8F, 0xFE91, 0xFE92, 0xFE90}, {0x0629, 0xFE93, 0, 0, 0xFE94},
    {0x062A, 0xFE95, 0xFE97, 0xFE98, 0xFE96}, {0x062B, 0xFE99, 0xFE9B, 0xFE9C, 0xFE9A},
    {0x062C, 0xFE9D, 0xFE9F, 0xFEA0, 0xFE9E}, {0x062D, 0xFEA1, 0xFEA3, 0xFEA4, 0xFEA2},
    {0x062E, 0xFEA5, 0xFEA7, 0xFEA8, 0xFEA6}, {0x062F, 0xFEA9, 0, 0, 0xFEAA},  {0x0630, 0xFEAB, 0, 0, 0xFEAC},
    {0x0631, 0xFEAD, 0, 0, 0xFEAE},      {0x0632, 0xFEAF, 0, 0, 0xFEB0},      {0x0633, 0xFEB1, 0xFEB3, 0xFEB4, 0xFEB2},
    {0x0634, 0xFEB5, 0xFEB7, 0xFEB8, 0xFEB6}, {0x0635, 0xFEB9, 0xFEBB, 0xFEBC, 0xFEBA},
    {0x0636, 0xFEBD, 0xFEBF, 0xFEC0, 0xFEBE}, {0x0637, 0xFEC1, 0xFEC3, 0xFEC4, 0xFEC2},
    {0x0638, 0xFEC5, 0xFEC7, 0xFEC8, 0xFEC6}, {0x0639, 0xFEC9, 0xFECB, 0xFECC, 0xFECA},
    {0x063A, 0xFECD, 0xFECF, 0xFED0, 0xFECE}, {0x0640, 0x0640, 0, 0, 0},
    {0x0641, 0xFED1, 0xFED3, 0xFED4, 0xFED2}, {0x0642, 0xFED5, 0xFED7, 0xFED8, 0xFED6},
    {0x0643, 0xFED9, 0xFEDB, 0xFEDC, 0xFEDA}, {0x0644, 0xFEDD, 0xFEDF, 0xFEE0, 0xFEDE},
    {0x0645, 0xFEE1, 0xFEE3, 0xFEE4, 0xFEE2}, {0x0646, 0xFEE5, 0xFEE7, 0xFEE8, 0xFEE6},
    {0x0647, 0xFEE9, 0xFEEB, 0xFEEC, 0xFEEA}, {0x0648, 0xFEED, 0, 0, 0xFEEE},  {0x0649, 0xFEEF, 0, 0, 0xFEF0},
    {0x064A, 0xFEF1, 0xFEF3, 0xFEF4, 0xFEF2},
};

struct LamAlef {
    char32_t alef, isolated, final;
};
const LamAlef kLamAlef[] = {
    {0x0622, 0xFEF5, 0xFEF6}, {0x0623, 0xFEF7, 0xFEF8}, {0x0625, 0xFEF9, 0xFEFA}, {0x0627, 0xFEFB, 0xFEFC}};

const Forms* FindForms(char32_t c)
{
    for (const Forms& f : kForms)
        if (f.letter == c)
            return &f;
    return nullptr;
}

bool IsTransparent(char32_t c)
{
    return c == 0x0610 || (c >= 0x0612 && c <= 0x0615) || (c >= 0x064B && c <= 0x0658) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

enum RunClass { kWhite = 0, kPunct = 1, kDigit = 2, kOther = 3, kArabic = 4 };

struct Run {
    int cls;
    std::u32string text;
};

bool IsWhite(char32_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }
bool IsArabic(char32_t c) { return (c >= 0x0610 && c <= 0x06ED) || (c >= 0xFE70 && c <= 0xFEFF); }
bool IsRtlClass(int cls) { return cls == kArabic || cls == kPunct; }
// The marks that join the digits on either side into one number: times, thousands, decimals, dates.
bool IsNumberSeparator(char32_t c) { return c == ':' || c == ',' || c == '.' || c == '/'; }
}  // namespace

std::u32string ShapeArabic(const std::u32string& text)
{
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t cur = text[i];
        const Forms* forms = FindForms(cur);
        if (!forms) {
            out += cur;
            continue;
        }
        bool prevJoins = false;
        for (size_t k = i; k > 0; --k) {
            char32_t c = text[k - 1];
            if (IsTransparent(c))
                continue;
            const Forms* f = FindForms(c);
            prevJoins = f && (f->initial != 0 || f->medial != 0);
            break;
        }
        char32_t next = 0;
        size_t nextIndex = n;
        bool nextJoins = false;
        for (size_t k = i + 1; k < n; ++k) {
            if (IsTransparent(text[k]))
                continue;
            next = text[k];
            nextIndex = k;
            const Forms* f = FindForms(next);
            nextJoins = next == 0x0640 || (f && (f->medial != 0 || f->final != 0));
            break;
        }
        if (cur == 0x0644) {
            const LamAlef* ligature = nullptr;
            for (const LamAlef& l : kLamAlef)
                if (l.alef == next)
                    ligature = &l;
            if (ligature) {
                out += prevJoins ? ligature->final : ligature->isolated;
                // Marks between the lam and the alef stay, after the ligature; the alef is part
                // of the ligature and is not shaped again.
                out.append(text, i + 1, nextIndex - i - 1);
                i = nextIndex;
                continue;
            }
        }
        char32_t form;
        if (prevJoins && nextJoins && forms->medial)
            form = forms->medial;
        else if (prevJoins && forms->final)
            form = forms->final;
        else if (nextJoins)
            form = forms->initial ? forms->initial : forms->isolated;
        else
            form = forms->isolated;
        out += form;
    }
    return out;
}

char32_t MirrorBracket(char32_t c)
{
    const std::u32string& open = OpenBracketString();
    const std::u32string& close = CloseBracketString();
    size_t pos = open.find(c);
    if (pos != std::u32string::npos && pos < close.size())
        return close[pos];
    pos = close.find(c);
    if (pos != std::u32string::npos && pos < open.size())
        return open[pos];
    return c;
}

std::u32string ReorderRightToLeft(const std::u32string& line)
{
    const CharSet& punctuation = ArabicPunctuationSet();
    std::vector<Run> runs;
    Run current{kPunct, {}};
    auto close = [&](int nextClass) {
        if (!current.text.empty()) {
            runs.push_back(current);
            current.text.clear();
        }
        current.cls = nextClass;
    };
    auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        // A separator between two ASCII digits belongs to the number ("0:10:29", "1,250", "2.5"):
        // taken as punctuation it would split the number into runs that a right-to-left line turns
        // around, and a lone clock would start a right-to-left paragraph of its own.
        if (current.cls == kDigit && IsNumberSeparator(c) && i + 1 < line.size() && isDigit(line[i + 1])) {
            current.text += c;
            continue;
        }
        if (IsWhite(c)) {
            if (current.cls != kWhite)
                close(kWhite);
        } else if (isDigit(c)) {
            if (current.cls != kDigit)
                close(kDigit);
        } else if (punctuation.count(static_cast<uint32_t>(c))) {
            if (current.cls == kWhite || current.cls == kDigit)
                close(kPunct);
        } else if (IsArabic(c)) {
            if (current.cls == kWhite || current.cls == kDigit || current.cls == kOther)
                close(kArabic);
            current.cls = kArabic;
        } else {
            if (current.cls == kWhite || current.cls == kDigit || current.cls == kArabic)
                close(kOther);
            current.cls = kOther;
        }
        current.text += c;
    }
    if (!current.text.empty())
        runs.push_back(current);

    bool rtl = (runs.size() > 0 && IsRtlClass(runs[0].cls)) || (runs.size() > 1 && IsRtlClass(runs[1].cls));
    // A line that opens with a number ("3 turns", a clock) takes its direction from the first
    // word after it, so an Arabic sentence that starts with a number still reads from the right.
    for (const Run& run : runs) {
        if (run.cls == kWhite || run.cls == kDigit)
            continue;
        rtl = rtl || IsRtlClass(run.cls);
        break;
    }
    // Which runs are read from the right: in a right-to-left line every Arabic and punctuation
    // run; in a left-to-right line the Arabic runs and the punctuation inside an Arabic group.
    // Punctuation between Latin words and numbers stays as written: turned and mirrored there, a
    // version "v. 1.2 (3-12)" or an English line shown in its place read ")3-12(".
    std::vector<bool> flowsRtl(runs.size(), false);
    bool inArabicGroup = false;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].cls == kArabic)
            inArabicGroup = true;
        else if (runs[r].cls == kOther)
            inArabicGroup = false;
        flowsRtl[r] = runs[r].cls == kArabic || (runs[r].cls == kPunct && (rtl || inArabicGroup));
    }
    bool reversedAny = false;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (!flowsRtl[r])
            continue;
        Run& run = runs[r];
        size_t start = 0;
        while (start < run.text.size() && IsWhite(run.text[start]))
            ++start;
        std::reverse(run.text.begin() + static_cast<std::ptrdiff_t>(start), run.text.end());
        reversedAny = true;
    }
    if (reversedAny)
        for (size_t r = 0; r < runs.size(); ++r)
            if (flowsRtl[r])
                for (char32_t& c : runs[r].text)
                    c = MirrorBracket(c);

    size_t i = 0;
    if (rtl) {
        while (i < runs.size()) {
            if (runs[i].cls != kOther) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < runs.size() && !IsRtlClass(runs[end].cls))
                ++end;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
        std::reverse(runs.begin(), runs.end());
    } else {
        while (i < runs.size()) {
            if (runs[i].cls != kArabic) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < runs.size() && runs[end].cls != kOther)
                ++end;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }

    std::u32string out;
    out.reserve(line.size());
    for (const Run& run : runs)
        out += run.text;
    return out;
}
