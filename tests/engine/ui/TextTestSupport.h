#pragma once
// Shared set-up of the text tests: the sample scripts (character sets, forbidden line starts and
// ends, brackets) in the global script environment, and fonts whose every glyph has a known
// advance, so that widths and break points can be checked exactly.
#include <lua.hpp>

#include <string>

#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/TextLayout.h"
#include "game/units/ActiveLua.h"

namespace text_test {

// Fresh script environment with the sample scripts, plus extra Lua run after them.
inline bool InitScripts(const std::string& extraLua = "")
{
    FontControl::Reset();
    ClearTextLayoutCache();
    bool ok = !g_ActiveLua.Init();  // Init reports a failed script with true
    if (!extraLua.empty() && luaL_dostring(g_ActiveLua.GetState(), extraLua.c_str()) != 0)
        ok = false;
    return ok;
}

// Closes the script environment before the program's statics go away.
inline void CloseScripts()
{
    FontControl::Reset();
    ClearTextLayoutCache();
    g_ActiveLua.Close();
}

// A font that maps every code point of the text(s) to a glyph of the given advance, on one
// 256 x 256 page; each glyph is advance - 1 wide and size high, with its top at the size line.
inline void MakeFixedFont(Font& font, const std::u32string& characters, float advance, float size = 12.0f,
                          int language = 0)
{
    font.Release();
    font.name = "fixed";
    font.size = size;
    font.language = language;
    font.textures.push_back(FontTexture{0, 256, 256, 0});
    std::u32string all = characters + U" #@";
    for (char32_t c : all) {
        if (font.glyphMap.count(static_cast<uint32_t>(c)))
            continue;
        uint32_t index = static_cast<uint32_t>(font.glyphs.size());
        GlyphQuad quad;
        quad.page = 0;
        quad.bearingX = 0.0f;
        quad.bearingY = size;
        quad.advance = advance;
        quad.SetRect(advance - 1.0f, size, 0.0f, 0.0f, advance - 1.0f, size);
        font.glyphs.push_back(quad);
        font.advances.push_back(advance);
        font.glyphMap[static_cast<uint32_t>(c)] = index;
    }
}

inline void AddGlyphs(Font& font, const std::string& utf8, float advance)
{
    MakeFixedFont(font, Utf8ToUtf32(utf8), advance, font.size > 0 ? font.size : 12.0f, font.language);
}

// The lines of a layout as UTF-8 texts.
inline std::vector<std::string> Lines(const TextLayout& layout)
{
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines)
        out.push_back(Utf32ToUtf8(line.chars));
    return out;
}

}  // namespace text_test
