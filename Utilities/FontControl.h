#pragma once
// The font registry: every font the program draws with, addressed by an int font id. Below 30 the
// built-in TrueType sizes of the face "classic", 30 to 99 faces loaded on demand (blocks of 15),
// 100 and above the bitmap fonts of the Chinese, Japanese, Korean, traditional Chinese, Thai and
// Arabic blocks, 700 to 705 fixed aliases. Also the per-language character sets and the Thai
// line breaker. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Utilities/FreeType.h"

// The pages of a bitmap font not made into textures yet, as the file holds them.
struct FontPagesToMake;

struct Font {
    std::string name;
    float size = 0.0f;
    float yOffset = 0.0f;
    // Drawing holds a font const; a bitmap font read for drawing makes each page there, on the
    // first glyph drawn from it (ReadyPage).
    mutable std::vector<FontTexture> textures;
    std::vector<GlyphQuad> glyphs;
    std::vector<GlyphQuad> outlineGlyphs;
    std::vector<float> advances;
    float scale = 1.0f;
    std::unordered_map<uint32_t, uint32_t> glyphMap;
    CharSet missing;
    int language = 0;

    // Deletes the textures (and their share of the memory counter) and empties everything.
    void Release();
    bool IsEmpty() const { return glyphs.empty(); }
    // Glyph index of ' ', else of '#', else 0.
    uint32_t GetSpaceGlyph() const;
    // One glyph index per code point: its glyph, else the glyph of '#', else 0.
    std::u32string MapGlyphs(const std::u32string& text) const;
    float Advance(uint32_t glyph) const { return glyph < advances.size() ? advances[glyph] : 0.0f; }

    // Loads a bitmap font file held in memory for the given characters; failures are logged and
    // leave the font empty. With pagesAtFirstDraw, each page whose header passes every check is
    // kept as the file holds it (compressed) and decoded when a text first draws from it: a few
    // of a large script's pages are drawn on one screen, each several times its packed size.
    // With `reread` as well, a waiting page keeps only its place and is read again from the file
    // through it when it is made.
    void LoadBitmapFont(const std::string& fontName, const uint8_t* data, int64_t dataSize, const CharSet& characters,
                        bool smooth, bool pagesAtFirstDraw = false,
                        std::function<bool(int64_t, int64_t, std::vector<uint8_t>&)> reread = nullptr);
    // True when the page can be drawn: made now when it is still as the file holds it. A page
    // whose pixels fail to decode is logged and draws nothing, and the font is then lost
    // (LostAPage).
    bool ReadyPage(int page) const;
    // A page failed as it was made: the registry empties the font, as a load at once would have.
    bool LostAPage() const;
    // Pages still as the file holds them.
    int PagesToMake() const;

private:
    bool ReadBitmapFont(const uint8_t* data, int64_t dataSize, const CharSet& characters, bool smooth,
                        bool pagesAtFirstDraw, std::function<bool(int64_t, int64_t, std::vector<uint8_t>&)> reread);
    std::shared_ptr<FontPagesToMake> pagesToMake;
};

// What the script function GetFontStyle answers for a style name.
struct StyleInfo {
    std::string face = "classic";
    int size = 12;
    StyleInfo() = default;
    StyleInfo(const std::string& f, int s) : face(f), size(s) {}
};

class FontControl {
public:
    // Loads one font file of the archive (or disk): the built-in TrueType sizes, a bitmap font or
    // a face on demand. Returns the next free face id as it was before the call.
    static int LoadFonts(const std::string& name, const char* bytes, uint32_t size, float scale);
    // After a language change: the bitmap fonts of the new language's script.
    static void SwitchLanguageFonts();
    static Font& GetFont(int id, int language = 0);
    static int GetFontStyle(int language, const std::string& style);
    static int GetFontStyleSizeOffset(int language, const std::string& style);
    // Runs "scripts/fonts.lua" and forgets the cached styles.
    static void LoadFontScript();
    static void ClearStyleCache();
    static void ReleaseAll();

    // Set by the language menu while it draws the language names: no size mapping then.
    static bool nativeFontSwitch;
    // Language switches reload bitmap fonts only after the resource preload; tests that load
    // fonts without a preload set this.
    static bool preloadDone;
    // Forgets every font, face, style and character set (tests).
    static void Reset();
    // True when the id has an entry (no entry is made).
    static bool HasFont(int id);
};

// Bytes of all font atlas textures.
extern int s_FontTextureMemoryUsage;
// The text-language override of the language menu (0 = none).
extern int textLanguageOverride;
// The override when set, else the current language.
int GetTextLanguage();
// The font of a named style: in the language texts are shown in now, or in the interface's language.
int GetStyleFont(const std::string& style);
int GetInterfaceStyleFont(const std::string& style);

// The block of bitmap fonts of a language (100, 200 ... 600), 0 for the Latin languages.
int GetLanguageFontBlock(int language);
int FitFontSize(int id, const std::string& text, int width);
int StepFontSize(int id, int steps);

// Character sets, filled once from the script functions that name them.
void LoadCharSets();
bool CharSetsLoaded();
const CharSet& BaseCharSet();
const CharSet& LatinCharSet();
const CharSet& ChineseCharSet();
const CharSet& ChineseTraditionalCharSet();
const CharSet& JapaneseCharSet();
const CharSet& KoreanCharSet();
const CharSet& ThaiCharSet();
const CharSet& ArabicCharSet();
const CharSet& ArabicPunctuationSet();
const CharSet& OpenBracketSet();
const CharSet& CloseBracketSet();
const std::u32string& OpenBracketString();
const std::u32string& CloseBracketString();
// Forbidden line-start and line-end sets of a CJK language (empty sets for the others).
const CharSet& ForbiddenStartSet(int language);
const CharSet& ForbiddenEndSet(int language);
// The character set of a language id (2, 10, 11, 12, 15, 17; any other the Latin set).
const CharSet& GetCharSetForLanguage(int language);
const CharSet& GetLanguageCharSet();
bool IsTextInCharSet(const std::string& text, const CharSet& set);

std::string GetThaiDictionaryPath();
// Frees a previous breaker and makes one from the dictionary; false when it cannot be made.
bool InitThaiBreaker();
void ShutdownThaiBreaker();
struct _ThBrk;
_ThBrk* GetThaiBreaker();
