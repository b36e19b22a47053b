#include "Utilities/FontControl.h"

#include <thai/thbrk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <iterator>
#include <unordered_set>

#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "Utilities/BitmapFont.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontSizing.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "platform/os/Log.h"

int s_FontTextureMemoryUsage = 0;
int textLanguageOverride = 0;
bool FontControl::nativeFontSwitch = false;
bool FontControl::preloadDone = false;

namespace {
ThBrk* s_thaiBreaker = nullptr;

// A bitmap font file of the archive that the registry has not read yet: the archive it came from,
// its entry (checked again before it is read) and the block and slot it fills.
struct ArchivedFont {
    std::string archive;
    ResourceEntryHeader entry;
    int blockIndex = 0;
    int slot = 0;
};

// A built-in TrueType font handed over and not rasterised yet: the file (shared by the ids that one
// file fills), its point size and its outline stroke.
struct NotedFace {
    std::shared_ptr<const std::string> file;
    int pointSize = 12;
    int stroke = 2;
};

struct CharSets {
    bool loaded = false;
    CharSet base, latin, chinese, chineseStart, chineseEnd, traditional, traditionalStart, traditionalEnd, japanese,
        japaneseStart, japaneseEnd, korean, koreanStart, koreanEnd, thai, arabic, open, close, arabicPunctuation;
    std::u32string openString, closeString;
};

// The loaded fonts by id, the faces and their id ranges, the scripts' styles as looked up so far
// and the character sets: one state, put back whole by Reset.
struct FontState {
    std::unordered_map<int, Font> fonts;
    std::unordered_map<std::string, int> faces = {{"classic", 0}};
    int nextFaceBase = 30;
    // Faces that could not be opened or found no free id block: each is reported once, not at
    // every lookup of a style that names it (the font script runs again before they are retried).
    std::unordered_set<std::string> failedFaces;
    std::unordered_map<std::string, StyleInfo> styles;
    // The size each style answers without large text and room for longer words: the size the
    // script's own step up or down is taken from.
    std::unordered_map<std::string, int> plainSizes;
    // The font each style's classic size came to, while the loaded fonts stay as they are.
    std::unordered_map<std::string, int> resolved;
    // Bitmap fonts handed over from the archive and not read yet, by id: where each file lies.
    std::unordered_map<int, ArchivedFont> waiting;
    // While the preload runs (a batch is open), the built-in TrueType fonts are only noted, by id:
    // each is rasterised when a text first asks for it.
    bool batchOpen = false;
    std::unordered_map<int, NotedFace> unrasterised;
    // Built-in fonts whose file FreeType could not open: they draw with font 12 instead.
    std::unordered_set<int> damaged;
    CharSets sets;
};

FontState& Fonts()
{
    static FontState state;
    return state;
}
// Bitmap fonts take the ids from here up; faces loaded on demand must stay below.
constexpr int kFirstBitmapFontId = 100;
const CharSet s_emptySet;
std::vector<std::string> s_preloadFontOrder;

struct TrueTypeSlot {
    const char* file;
    int id;
    int pointSize;
    int stroke;
};
// The built-in sizes of the face "classic". One file may fill several ids; id 13 is filled by two
// files, and the one that comes later in the archive wins.
const TrueTypeSlot kTrueTypeFonts[] = {
    {"fonts/c&c.ttf", 5, 10, 2},
    {"fonts/PellFont8.ttf", 9, 12, 1},
    {"fonts/PellFont10.ttf", 10, 12, 2},
    {"fonts/PellFont11.ttf", 11, 12, 2},
    {"fonts/PellFont11Bold.ttf", 12, 12, 2},
    {"fonts/PellFont11Bold.ttf", 18, 24, 2},
    {"fonts/PellFont11Bold.ttf", 20, 36, 2},
    {"fonts/PellFont12Bold.ttf", 13, 12, 2},
    {"fonts/Pell13.ttf", 13, 13, 2},
    {"fonts/Pell15.ttf", 15, 14, 2},
    {"fonts/PellFont12.ttf", 16, 12, 2},
};

// True when a file after `name` in the preload's font order fills the built-in id again: what
// would be rasterised now is thrown away when that file arrives.
bool FilledAgainLater(const std::string& name, int id)
{
    auto at = std::find(s_preloadFontOrder.begin(), s_preloadFontOrder.end(), name);
    if (at == s_preloadFontOrder.end())
        return false;
    for (auto later = at + 1; later != s_preloadFontOrder.end(); ++later)
        for (const TrueTypeSlot& other : kTrueTypeFonts)
            if (other.id == id && *later == other.file && *later != name)
                return true;
    return false;
}

const char* const kSlotNames[12] = {"8", "10", "12", "13", "14", "16", "17", "18", "19", "24", "Warning", "Small"};
const int kYOffsetChinese[12] = {3, 0, 0, 0, 1, 1, 1, 1, 1, 2, 5, 3};
const int kYOffsetOther[12] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 2, 5, 3};
const int kYOffsetArabic[12] = {3, 1, 1, 1, 1, 1, 1, 1, 1, -3, 5, 3};

// What a language needs of the fonts, in one row: its bitmap fonts (the folder the language
// filter knows them by, a slot's file name prefix and the first id of its block; none for the
// Latin languages) with the line offsets of their slots, its character set and, for the CJK
// languages, the characters a line may not start or end with (each filled from the script
// function named beside it), and whether its longer words take the "Extended_" styles.
struct LanguageFonts {
    int language;
    const char* folder;
    const char* prefix;
    int block;
    const int* yOffsets;
    CharSet CharSets::*chars;
    const char* charsScript;
    CharSet CharSets::*lineStart;
    const char* lineStartScript;
    CharSet CharSets::*lineEnd;
    const char* lineEndScript;
    bool longerWords;
};
const LanguageFonts kLanguageFontRows[] = {
    {2, "fonts/zh-Hans/", "fonts/zh-Hans/black_", 100, kYOffsetChinese, &CharSets::chinese, "GetChineseCharSet",
     &CharSets::chineseStart, "GetChineseForbStartChars", &CharSets::chineseEnd, "GetChineseForbEndChars", false},
    {10, "fonts/jp/", "fonts/jp/NotoSans_", 200, kYOffsetOther, &CharSets::japanese, "GetJapaneseCharSet",
     &CharSets::japaneseStart, "GetJapaneseForbStartChars", &CharSets::japaneseEnd, "GetJapaneseForbEndChars", false},
    {11, "fonts/ko/", "fonts/ko/NotoSans_", 300, kYOffsetOther, &CharSets::korean, "GetKoreanCharSet",
     &CharSets::koreanStart, "GetKoreanForbStartChars", &CharSets::koreanEnd, "GetKoreanForbEndChars", false},
    {12, "fonts/zh-Hant/", "fonts/zh-Hant/black_", 400, kYOffsetChinese, &CharSets::traditional,
     "GetChineseTraditionalCharSet", &CharSets::traditionalStart, "GetChineseTraditionalForbStartChars",
     &CharSets::traditionalEnd, "GetChineseTraditionalForbEndChars", false},
    {15, "fonts/th/", "fonts/th/NotoSerif_", 500, kYOffsetOther, &CharSets::thai, "GetThaiCharSet", nullptr, nullptr,
     nullptr, nullptr, false},
    {17, "fonts/ar/", "fonts/ar/NotoSans_", 600, kYOffsetArabic, &CharSets::arabic, "GetArabicCharSet", nullptr,
     nullptr, nullptr, nullptr, false},
    {6, nullptr, nullptr, 0, kYOffsetOther, &CharSets::latin, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {8, nullptr, nullptr, 0, kYOffsetOther, &CharSets::latin, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {14, nullptr, nullptr, 0, kYOffsetOther, &CharSets::latin, nullptr, nullptr, nullptr, nullptr, nullptr, true},
};
// Every other language: the Latin set, no bitmap fonts.
const LanguageFonts kLatinFonts = {
    0, nullptr, nullptr, 0, kYOffsetOther, &CharSets::latin, "GetCharSet", nullptr, nullptr, nullptr, nullptr, false};

const LanguageFonts& LanguageRow(int language)
{
    for (const LanguageFonts& row : kLanguageFontRows)
        if (row.language == language)
            return row;
    return kLatinFonts;
}

const int kClassicLadder[11] = {5, 9, 10, 11, 12, 16, 13, 13, 15, 18, 20};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void ReleaseEntry(int id)
{
    Fonts().waiting.erase(id);
    Fonts().unrasterised.erase(id);
    Fonts().damaged.erase(id);
    auto it = Fonts().fonts.find(id);
    if (it != Fonts().fonts.end()) {
        it->second.Release();
        Fonts().fonts.erase(it);
    }
}

void AddBase(CharSet& set)
{
    for (char c = '0'; c <= '9'; ++c)
        set.insert(static_cast<uint32_t>(c));
    for (char c = 'a'; c <= 'z'; ++c)
        set.insert(static_cast<uint32_t>(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        set.insert(static_cast<uint32_t>(c));
    set.insert(' ');
}

void FillLanguageSet(CharSet& set, const char* function)
{
    AddBase(set);
    set.insert('#');
    GetScriptCharSet(function, set);
}

// Reads a StyleInfo from the script's answer: the registered record, or a table {face, size}
// while the record class is not registered.
bool ReadStyle(const luabind::object& value, StyleInfo& style)
{
    if (!value.is_valid())
        return false;
    try {
        if (luabind::type(value) == LUA_TTABLE) {
            luabind::object face = value["face"];
            luabind::object size = value["size"];
            if (luabind::type(face) != LUA_TSTRING || luabind::type(size) != LUA_TNUMBER)
                return false;
            style.face = luabind::object_cast<std::string>(face);
            style.size = luabind::object_cast<int>(size);
            return true;
        }
        if (luabind::type(value) == LUA_TUSERDATA) {
            auto record = luabind::object_cast_nothrow<StyleInfo*>(value);
            if (record && *record) {
                style = **record;
                return true;
            }
        }
    } catch (const std::exception& e) {
        Log("Error: bad font style from script: %s\n", e.what());
    }
    return false;
}

// The archive entries of a language's bitmap fonts.
void LoadLanguageFontFiles(const char* prefix) { LoadFontResource(prefix); }

int BitmapSlotId(int block, float size)
{
    int s = static_cast<int>(size);
    if (s >= 24) return block + 9;
    if (s >= 19) return block + 8;
    if (s == 18) return block + 7;
    if (s == 17) return block + 6;
    if (s == 16) return block + 5;
    if (s >= 14) return block + 4;
    if (s == 13) return block + 3;
    if (s == 12) return block + 2;
    if (s >= 10) return block + 1;
    return block;
}

float SlotYOffset(const LanguageFonts& b, int slot) { return static_cast<float>(b.yOffsets[slot]); }

// Reads a bitmap font file into its slot: its language's characters, linear pages but for the
// "Warning" slot, and the slot's own line offset in place of the file's.
void ReadBitmapSlot(int id, const std::string& name, const uint8_t* data, uint32_t size, const LanguageFonts& b, int slot,
                    FontFilePartReader pagesFrom = nullptr)
{
    Fonts().waiting.erase(id);
    Font& font = Fonts().fonts[id];
    const bool pagesAtFirstDraw = pagesFrom != nullptr;
    font.LoadBitmapFont(name, data, size, GetCharSetForLanguage(b.language), slot != 10, pagesAtFirstDraw,
                        std::move(pagesFrom));
    font.yOffset = SlotYOffset(b, slot);
    font.language = b.language;
}

// A bitmap font file of the archive is only noted: from its header (`head`, the first bytes of
// the file) its size, offset and language are known at once; its glyphs and pages are read and
// decoded when a text first asks for the font. A start then costs what its own language's texts
// need, whatever the other languages' fonts hold. A file handed over whole (the archive found its
// layout damaged, ResourceArchive.h) or whose header is already damaged is read now, so that its
// fault is logged with the start and the font stays as empty as a damaged file leaves it.
void NoteArchivedSlot(int id, const std::string& name, const uint8_t* head, uint32_t headSize, int blockIndex,
                      int slot, const std::string& archive, const ResourceEntryHeader& entry)
{
    const LanguageFonts& b = kLanguageFontRows[blockIndex];
    const uint8_t* data = head;
    const uint32_t size = headSize;
    if (!data || size == entry.size || size < static_cast<uint32_t>(kFontHeaderSize) ||
        std::memcmp(data, "FONT", 4) != 0 || (data[4] != 1 && data[4] != 2)) {
        ReadBitmapSlot(id, name, data, size, b, slot);
        return;
    }
    Font& font = Fonts().fonts[id];
    font.Release();
    font.name = name;
    font.size = data[5];
    font.yOffset = SlotYOffset(b, slot);
    font.language = b.language;
    ArchivedFont& waiting = Fonts().waiting[id];
    waiting.archive = archive;
    waiting.entry = entry;
    waiting.blockIndex = blockIndex;
    waiting.slot = slot;
}

// Reads a noted font from its archive: the entry is checked against what was noted (the file may
// have been replaced since), else looked up by name. A font that cannot be read stays empty and
// is reported once.
void ReadArchivedFont(int id)
{
    auto it = Fonts().waiting.find(id);
    if (it == Fonts().waiting.end())
        return;
    const ArchivedFont from = std::move(it->second);
    Fonts().waiting.erase(it);
    const LanguageFonts& b = kLanguageFontRows[from.blockIndex];
    std::unique_ptr<char[]> data;
    uint32_t size = 0;
    ResourceArchive archive;
    ResourceEntryHeader header;
    if (archive.Open(from.archive)) {
        if (archive.ReadHeader(from.entry.index, header, true) && header.name == from.entry.name &&
            header.dataOffset == from.entry.dataOffset && header.size == from.entry.size) {
            data = archive.ReadData(header, false);
        } else {
            for (uint32_t i = 0; i < archive.GetCount() && !data; ++i)
                if (archive.ReadHeader(i, header, true) && header.name == from.entry.name)
                    data = archive.ReadData(header, false);
        }
        if (data)
            size = header.size;
    }
    if (!data) {
        Log("Error: font %s could not be read again from the resource file; texts in it stay blank\n",
            from.entry.name.c_str());
        Font& font = Fonts().fonts[id];
        font.Release();
        font.name = from.entry.name;
        return;
    }
    // Read for a text about to be drawn: its pages are made as glyphs of each are first drawn, each
    // read again from the archive then (the file's bytes go now), from the entry just read.
    FontFilePartReader pagesFrom = [path = from.archive, entry = header](int64_t offset, int64_t length,
                                                                          std::vector<uint8_t>& out) {
        out.clear();
        if (offset < 0 || length <= 0 || offset + length > static_cast<int64_t>(entry.size))
            return false;
        ResourceArchive file;
        ResourceEntryHeader now;
        if (!file.Open(path) || !file.ReadHeader(entry.index, now, true) || now.name != entry.name ||
            now.dataOffset != entry.dataOffset || now.size != entry.size)
            return false;
        ResourceEntryHeader part = entry;
        part.dataOffset = entry.dataOffset + static_cast<uint32_t>(offset);
        part.size = static_cast<uint32_t>(length);
        std::unique_ptr<char[]> piece = file.ReadData(part, false);
        if (!piece)
            return false;
        out.assign(piece.get(), piece.get() + length);
        return true;
    };
    ReadBitmapSlot(id, from.entry.name, reinterpret_cast<const uint8_t*>(data.get()), size, b, from.slot,
                   std::move(pagesFrom));
}

// Rasterises a built-in font now, into its entry, from what was noted of it, and forgets the note
// (a face that would not open fails here as it did when it was noted).
void RasteriseNotedFace(int id)
{
    auto it = Fonts().unrasterised.find(id);
    if (it == Fonts().unrasterised.end())
        return;
    const NotedFace noted = std::move(it->second);
    Fonts().unrasterised.erase(it);
    Font& font = Fonts().fonts[id];
    const std::string name = font.name;
    if (!LoadTrueTypeFont(font, name, reinterpret_cast<const uint8_t*>(noted.file->data()), noted.file->size(),
                          noted.pointSize, noted.stroke, LatinCharSet(), 1.0f)) {
        font.name = name;
        Fonts().damaged.insert(id);
    }
}

// Notes a built-in TrueType font for its first text: the entry stands at once with its name and
// size (what the language mapping and the size ladders read of it), without glyphs or pages. The
// glyph atlases of a start are then those of the fonts its screens draw, not of every size of
// every face. A file FreeType cannot open is reported now, with the start, and its ids draw with
// the fallback font.
void NoteFaceForFirstUse(int id, const std::shared_ptr<const std::string>& file, bool readable,
                         const std::string& name, int pointSize, int stroke)
{
    Fonts().unrasterised.erase(id);
    Fonts().damaged.erase(id);
    Font& font = Fonts().fonts[id];
    font.Release();
    font.name = name;
    font.size = static_cast<float>(pointSize);
    font.yOffset = 0.0f;
    font.language = 0;
    font.scale = 1.0f;
    if (!readable) {
        Fonts().damaged.insert(id);
        return;
    }
    NotedFace& noted = Fonts().unrasterised[id];
    noted.file = file;
    noted.pointSize = pointSize;
    noted.stroke = stroke;
}

// The font of an id as drawing finds it: a noted bitmap font is read now, a noted TrueType font
// rasterised now. A built-in font whose file is damaged gives font 12 in its place, so its texts
// still show.
Font& FontEntry(int id)
{
    if (!Fonts().waiting.empty() && Fonts().waiting.count(id) != 0)
        ReadArchivedFont(id);
    if (!Fonts().unrasterised.empty())
        RasteriseNotedFace(id);
    if (id != 12 && !Fonts().damaged.empty() && Fonts().damaged.count(id) != 0 && Fonts().damaged.count(12) == 0 &&
        Fonts().fonts.count(12) != 0)
        return FontEntry(12);
    Font& font = Fonts().fonts[id];
    if (font.LostAPage()) {
        // Nothing half-built is kept: a font a page failed in is emptied, as its load at once
        // would have left it.
        const std::string name = font.name;
        font.Release();
        font.name = name;
    }
    return font;
}

int LoadFontFile(const std::string& name, const char* bytes, uint32_t size, float scale, const std::string* archive,
                 const ResourceEntryHeader* entry);
}  // namespace

// ---- Font ----

void Font::Release()
{
    for (const FontTexture& texture : textures) {
        DeleteFontTexture(texture.id);
        s_FontTextureMemoryUsage -= std::min(texture.bytes, s_FontTextureMemoryUsage);
    }
    textures.clear();
    pagesToMake.reset();
    glyphs.clear();
    outlineGlyphs.clear();
    advances.clear();
    glyphMap.clear();
    missing.clear();
    name.clear();
}

uint32_t Font::GetSpaceGlyph() const
{
    auto it = glyphMap.find(' ');
    if (it != glyphMap.end())
        return it->second;
    it = glyphMap.find('#');
    return it != glyphMap.end() ? it->second : 0;
}

std::u32string Font::MapGlyphs(const std::u32string& text) const
{
    std::u32string out(text.size(), U'\0');
    uint32_t hash = 0;
    auto hashIt = glyphMap.find('#');
    if (hashIt != glyphMap.end())
        hash = hashIt->second;
    for (size_t i = 0; i < text.size(); ++i) {
        auto it = glyphMap.find(static_cast<uint32_t>(text[i]));
        out[i] = static_cast<char32_t>(it != glyphMap.end() ? it->second : hash);
    }
    return out;
}

// ---- registry ----

int GetTextLanguage() { return textLanguageOverride != 0 ? textLanguageOverride : currentLanguage; }
int GetStyleFont(const std::string& style) { return FontControl::GetFontStyle(GetTextLanguage(), style); }
int GetInterfaceStyleFont(const std::string& style) { return FontControl::GetFontStyle(currentLanguage, style); }

int GetLanguageFontBlock(int language) { return LanguageRow(language).block; }

void SetPreloadFontOrder(std::vector<std::string> names) { s_preloadFontOrder = std::move(names); }

int FontControl::LoadFonts(const std::string& name, const char* bytes, uint32_t size, float scale)
{
    return LoadFontFile(name, bytes, size, scale, nullptr, nullptr);
}

void HandFontToRegistry(const std::string& name, const char* bytes, uint32_t size, float scale,
                        const std::string& archive, const ResourceEntryHeader& entry)
{
    LoadFontFile(name, bytes, size, scale, &archive, &entry);
}

bool IsFontWaitingForUse(int id) { return Fonts().waiting.count(id) != 0 || Fonts().unrasterised.count(id) != 0; }

void BeginFontBatch() { Fonts().batchOpen = true; }

void FinishFontBatch() { Fonts().batchOpen = false; }

namespace {
int LoadFontFile(const std::string& name, const char* bytes, uint32_t size, float scale, const std::string* archive,
                 const ResourceEntryHeader* entry)
{
    const int firstFree = Fonts().nextFaceBase;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes);

    // Language filter: sizes 12 and 16 of every script always load, the rest only for the
    // current language.
    for (const LanguageFonts& b : kLanguageFontRows) {
        if (b.block == 0 || !StartsWith(name, b.folder))
            continue;
        std::string slot12 = std::string(b.prefix) + "12";
        std::string slot16 = std::string(b.prefix) + "16";
        if (name.find(slot12) == std::string::npos && name.find(slot16) == std::string::npos &&
            currentLanguage != b.language)
            return firstFree;
    }

    const bool oneToOne = scale == 1.0f;
    const bool twice = name.find("_2x.font") != std::string::npos;
    if (oneToOne != twice)
        Log("Loading font %s (Scale: %.1fx)\n", name.c_str(), scale);

    bool builtIn = false;
    std::shared_ptr<const std::string> file;
    bool readable = false;
    for (const TrueTypeSlot& slot : kTrueTypeFonts) {
        if (name != slot.file)
            continue;
        builtIn = true;
        // Styles resolved against the fonts as they were are worked out again.
        Fonts().resolved.clear();
        ForgetFontSizes();
        if (FilledAgainLater(name, slot.id))
            continue;
        if (Fonts().batchOpen) {
            if (!file) {
                file = std::make_shared<const std::string>(bytes ? std::string(bytes, size) : std::string());
                readable = IsTrueTypeFaceReadable(name, reinterpret_cast<const uint8_t*>(file->data()), file->size());
            }
            NoteFaceForFirstUse(slot.id, file, readable, name, slot.pointSize, slot.stroke);
            continue;
        }
        Fonts().unrasterised.erase(slot.id);
        Fonts().damaged.erase(slot.id);
        Font& font = Fonts().fonts[slot.id];
        if (!LoadTrueTypeFont(font, name, data, size, slot.pointSize, slot.stroke, LatinCharSet(), 1.0f))
            Fonts().damaged.insert(slot.id);
    }
    if (builtIn)
        return firstFree;

    if (EndsWith(name, ".font")) {
        for (const LanguageFonts& b : kLanguageFontRows) {
            if (b.block == 0 || !StartsWith(name, b.prefix))
                continue;
            for (int slot = 0; slot < 12; ++slot) {
                std::string plain = std::string(b.prefix) + kSlotNames[slot] + ".font";
                std::string doubled = std::string(b.prefix) + kSlotNames[slot] + "_2x.font";
                if (name != plain && name != doubled)
                    continue;
                bool warning = slot == 10;
                if (!warning && oneToOne == twice)
                    return firstFree;
                int id = b.block + slot;
                if (archive && entry)
                    NoteArchivedSlot(id, name, data, size, static_cast<int>(&b - kLanguageFontRows), slot, *archive,
                                     *entry);
                else
                    ReadBitmapSlot(id, name, data, size, b, slot);
                return firstFree;
            }
        }
        return firstFree;
    }

    // A face loaded on demand: fifteen sizes 10 .. 24 from its own base id, linear pages, the load
    // scale and no outline atlas. Their ids end below the bitmap fonts at 100, so four faces fit;
    // a fifth would overwrite the Chinese fonts and is refused.
    int base = Fonts().nextFaceBase;
    if (base + 15 > kFirstBitmapFontId) {
        Log("Error: no font ids left for face %s, it is not loaded\n", name.c_str());
        return firstFree;
    }
    Fonts().faces[name] = base;
    bool savedScaled = g_bFontScaledFace;
    bool savedOutline = g_bFontOutlineAtlas;
    g_bFontScaledFace = true;
    g_bFontOutlineAtlas = false;
    for (int k = 0; k < 15; ++k)
        LoadTrueTypeFont(Fonts().fonts[base + k], name, data, size, 10 + k, 2, LatinCharSet(), scale);
    g_bFontScaledFace = savedScaled;
    g_bFontOutlineAtlas = savedOutline;
    Fonts().nextFaceBase += 15;
    return firstFree;
}
}  // namespace

void FontControl::SwitchLanguageFonts()
{
    // Before the preload every font of the archive is still to come.
    if (!preloadDone && !ResourceControl::IsPreloadDone())
        return;
    static const int kDropSlots[] = {0, 1, 3, 4, 6, 7, 8, 9, 10, 11};
    for (const LanguageFonts& b : kLanguageFontRows)
        if (b.block != 0)
            for (int slot : kDropSlots)
                ReleaseEntry(b.block + slot);
    if (const char* folder = LanguageRow(currentLanguage).folder)
        LoadLanguageFontFiles(folder);
    Log("Fonts memory usage: %d MB\n", s_FontTextureMemoryUsage >> 20);
}

bool FontControl::HasFont(int id) { return Fonts().fonts.count(id) != 0; }

Font& FontControl::GetFont(int id, int language)
{
    switch (id) {
    case 700: return FontEntry(18);
    case 701: return FontEntry(12);
    case 702: return FontEntry(15);
    case 703: return FontEntry(10);
    case 704: return FontEntry(20);
    case 705: return FontEntry(5);
    default: break;
    }
    if (language == 0)
        language = currentLanguage;
    int block = GetLanguageFontBlock(language);
    if (block != 0 && id < 100 && !nativeFontSwitch) {
        if (id == 5)
            return FontEntry(block + 11);
        auto it = Fonts().fonts.find(id);
        float size = it != Fonts().fonts.end() ? it->second.size : 12.0f;
        return FontEntry(BitmapSlotId(block, size));
    }
    if (Fonts().fonts.count(id) != 0)
        return FontEntry(id);
    return FontEntry(12);
}

int FontControl::GetFontStyle(int language, const std::string& style)
{
    if (style == "HangarNames")
        return 15;
    if (language == 0)
        language = GetTextLanguage();
    const bool extended = LanguageRow(language).longerWords;
    std::string key = extended ? "Extended_" + style : style;
    auto it = Fonts().styles.find(key);
    if (it == Fonts().styles.end()) {
        StyleInfo info;
        int large = GetSetting("large_font", 0) != 0 ? 1 : 0;
        luabind::object answer = CallLuaFunction<luabind::object>("GetFontStyle", style, large, extended);
        if (!ReadStyle(answer, info)) {
            // A call that ran but answered something other than a style is a failed call too:
            // the modder gets the script error instead of a silently classic font.
            if (answer.is_valid() && GetLastLuaError().empty())
                GetGlobalLuaEnv().RecordError("Something went wrong in " + luastack::TypenameList(3) +
                                              " function GetFontStyle");
            info = StyleInfo("classic", 12);
        }
        if (info.size == 0)
            info.size = 12;
        if (info.face != "classic")
            info.size = std::clamp(info.size, 10, 19);
        int plain = info.size;
        if (info.face == "classic" && (large != 0 || extended)) {
            // Without large text the plain answer may be cached already, under the style's own key.
            auto known = Fonts().styles.find(style);
            StyleInfo plainInfo;
            if (large == 0 && known != Fonts().styles.end())
                plainInfo = known->second;
            else if (!ReadStyle(CallLuaFunction<luabind::object>("GetFontStyle", style, 0, false), plainInfo))
                plainInfo = info;
            if (plainInfo.face == "classic" && plainInfo.size != 0)
                plain = plainInfo.size;
        }
        Fonts().plainSizes[key] = plain;
        it = Fonts().styles.emplace(key, info).first;
    }
    const StyleInfo& info = it->second;
    int base = 0;
    auto face = Fonts().faces.find(info.face);
    if (face != Fonts().faces.end()) {
        base = face->second;
    } else if (Fonts().failedFaces.count(info.face) == 0) {
        std::ifstream file(info.face, std::ios::binary);
        if (!file) {
            Log("Failed to load font %s\n", info.face.c_str());
            Fonts().failedFaces.insert(info.face);
        } else {
            std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            LoadFonts(info.face, bytes.data(), static_cast<uint32_t>(bytes.size()), 1.0f);
            face = Fonts().faces.find(info.face);
            if (face != Fonts().faces.end())
                base = face->second;
            else
                Fonts().failedFaces.insert(info.face);
        }
    }
    if (info.face != "classic")
        return base + info.size - 10;
    // The script steps a style up for large text and down for languages with longer words by
    // adding to its size, but the built-in ids do not grow with their size (16 + 1 and 20 - 1
    // name no font, and 16 - 1 names the 14 point one, larger): the step is taken from the
    // style's own font by how tall the fonts draw.
    auto known = Fonts().resolved.find(key);
    if (known != Fonts().resolved.end())
        return known->second;
    const int plainSize = Fonts().plainSizes[key];
    const int plain = ClassicFontForSize(plainSize);
    if (!FontControl::HasFont(plain))
        return info.size;  // no built-in fonts loaded (tools, tests): the number stands as given
    const int font = FontSizedBy(plain, info.size - plainSize);
    Fonts().resolved[key] = font;
    return font;
}

int FontControl::GetFontStyleSizeOffset(int language, const std::string& style)
{
    if (language == 0)
        language = currentLanguage;
    const bool extended = LanguageRow(language).longerWords;
    auto it = Fonts().styles.find(extended ? "Extended_" + style : style);
    return it == Fonts().styles.end() ? 0 : it->second.size - 12;
}

void FontControl::LoadFontScript()
{
    GetGlobalLuaEnv().LoadAndRunFile(false, GetWorkingDir() + "scripts/fonts.lua");
    Fonts().styles.clear();
    Fonts().plainSizes.clear();
    Fonts().resolved.clear();
}

void FontControl::ClearStyleCache()
{
    Fonts().styles.clear();
    Fonts().plainSizes.clear();
    Fonts().resolved.clear();
    Fonts().failedFaces.clear();
}

void FontControl::ReleaseAll()
{
    FinishFontBatch();
    for (auto& entry : Fonts().fonts)
        entry.second.Release();
    Fonts().fonts.clear();
    Fonts().waiting.clear();
    Fonts().unrasterised.clear();
    Fonts().damaged.clear();
    Fonts().resolved.clear();
    ForgetFontSizes();
}

void FontControl::Reset()
{
    ReleaseAll();
    Fonts() = FontState();
    nativeFontSwitch = false;
    preloadDone = false;
    textLanguageOverride = 0;
    s_FontTextureMemoryUsage = 0;
}

int FitFontSize(int id, const std::string& text, int width)
{
    if (id >= 100)
        return id;
    if (id < 30) {
        int p = -1;
        for (int i = 0; i < 11; ++i)
            if (kClassicLadder[i] == id) {
                p = i;
                break;
            }
        if (p < 0)
            return id;
        while (p > 0) {
            Font& font = FontControl::GetFont(kClassicLadder[p], textLanguageOverride);
            if (GetTextSize(font, kNoWrap, kClassicLadder[p], text).x <= static_cast<float>(width))
                break;
            --p;
        }
        return kClassicLadder[p];
    }
    int floor = std::max(30, (id / 15) * 15);
    while (id > floor) {
        Font& font = FontControl::GetFont(id, textLanguageOverride);
        if (GetTextSize(font, kNoWrap, id, text).x <= static_cast<float>(width))
            break;
        --id;
    }
    return id;
}

int StepFontSize(int id, int steps)
{
    if (id > 99)
        return id;
    if (id < 30) {
        int p = -1;
        for (int i = 0; i < 11; ++i)
            if (kClassicLadder[i] == id) {
                p = i;
                break;
            }
        return kClassicLadder[std::clamp(p + steps, 0, 10)];
    }
    int floor = std::max(30, (id / 15) * 15);
    return std::clamp(id + steps, floor, floor + 14);
}

// ---- character sets ----

void LoadCharSets()
{
    if (Fonts().sets.base.empty())
        AddBase(Fonts().sets.base);
    // The other sets are script data: asked before the scripts run, they would stay empty for good.
    if (Fonts().sets.loaded || !GetGlobalLuaEnv().GetState())
        return;
    Fonts().sets.loaded = true;
    CharSets& sets = Fonts().sets;
    FillLanguageSet(sets.*kLatinFonts.chars, kLatinFonts.charsScript);
    for (const LanguageFonts& row : kLanguageFontRows) {
        if (row.charsScript)
            FillLanguageSet(sets.*row.chars, row.charsScript);
        if (row.lineStartScript)
            GetScriptCharSet(row.lineStartScript, sets.*row.lineStart);
        if (row.lineEndScript)
            GetScriptCharSet(row.lineEndScript, sets.*row.lineEnd);
    }
    GetScriptCharSet("GetOpenParenthesisChars", Fonts().sets.open);
    GetScriptCharSet("GetCloseParenthesisChars", Fonts().sets.close);
    GetScriptCharSet("GetArabicPunctuationChars", Fonts().sets.arabicPunctuation);
    Fonts().sets.openString = GetScriptCharString("GetOpenParenthesisChars");
    Fonts().sets.closeString = GetScriptCharString("GetCloseParenthesisChars");
}

bool CharSetsLoaded() { return Fonts().sets.loaded; }

#define CHARSET_ACCESSOR(fn, member) \
    const CharSet& fn()              \
    {                                \
        LoadCharSets();              \
        return Fonts().sets.member;        \
    }
CHARSET_ACCESSOR(BaseCharSet, base)
CHARSET_ACCESSOR(LatinCharSet, latin)
CHARSET_ACCESSOR(ChineseCharSet, chinese)
CHARSET_ACCESSOR(ChineseTraditionalCharSet, traditional)
CHARSET_ACCESSOR(JapaneseCharSet, japanese)
CHARSET_ACCESSOR(KoreanCharSet, korean)
CHARSET_ACCESSOR(ThaiCharSet, thai)
CHARSET_ACCESSOR(ArabicCharSet, arabic)
CHARSET_ACCESSOR(ArabicPunctuationSet, arabicPunctuation)
CHARSET_ACCESSOR(OpenBracketSet, open)
CHARSET_ACCESSOR(CloseBracketSet, close)
#undef CHARSET_ACCESSOR

const std::u32string& OpenBracketString()
{
    LoadCharSets();
    return Fonts().sets.openString;
}

const std::u32string& CloseBracketString()
{
    LoadCharSets();
    return Fonts().sets.closeString;
}

const CharSet& ForbiddenStartSet(int language)
{
    LoadCharSets();
    const LanguageFonts& row = LanguageRow(language);
    return row.lineStart ? Fonts().sets.*row.lineStart : s_emptySet;
}

const CharSet& ForbiddenEndSet(int language)
{
    LoadCharSets();
    const LanguageFonts& row = LanguageRow(language);
    return row.lineEnd ? Fonts().sets.*row.lineEnd : s_emptySet;
}

const CharSet& GetCharSetForLanguage(int language)
{
    LoadCharSets();
    return Fonts().sets.*LanguageRow(language).chars;
}

const CharSet& GetLanguageCharSet() { return GetCharSetForLanguage(currentLanguage); }

bool IsTextInCharSet(const std::string& text, const CharSet& set)
{
    const Font& font = FontControl::GetFont(FontControl::GetFontStyle(0, "TooltipText"), textLanguageOverride);
    for (char32_t c : Utf8ToUtf32(text)) {
        uint32_t code = static_cast<uint32_t>(c);
        if (!set.count(code) || font.missing.count(code))
            return false;
    }
    return true;
}

// ---- Thai line breaker ----

std::string GetThaiDictionaryPath() { return GetWorkingDir() + "resources/thbrk.tri"; }

bool InitThaiBreaker()
{
    ShutdownThaiBreaker();
    std::string path = GetThaiDictionaryPath();
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);
    s_thaiBreaker = th_brk_new(path.c_str());
    return s_thaiBreaker != nullptr;
}

void ShutdownThaiBreaker()
{
    if (s_thaiBreaker)
        th_brk_delete(s_thaiBreaker);
    s_thaiBreaker = nullptr;
}

_ThBrk* GetThaiBreaker() { return s_thaiBreaker; }
