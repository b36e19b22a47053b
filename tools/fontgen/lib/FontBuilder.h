#pragma once
// Renders bitmap fonts with FreeType from a TrueType face for a list of characters: glyphs (and
// optionally stroked outline glyphs) are shelf-packed into 8-bit alpha textures and written as a
// font file of the engine's format.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/lib/FontFileWriter.h"

namespace fontgen {

struct BuildOptions {
    int pixelSize = 16;  // FreeType pixel size of the em
    int headerSize = 12; // the size the font file states (the engine derives line heights from it)
    int yOffset = 0;
    int version = 2;
    int outlineLayers = 0;  // 0 or 1; version 2 only
    TexCompression compression = TexCompression::LZ11;
    int pageWidth = 256;
    int pageHeight = 256;  // version 1 grows its one page instead
};

// Unique code points of a UTF-8 text (invalid bytes are skipped), in ascending order.
std::vector<uint32_t> CollectCodePoints(const std::string& utf8);
// The text a script function of "scripts/charsets.lua" returns: function NAME() return "..." end.
bool ReadCharSetString(const std::string& lua, const std::string& function, std::string& out);

// Builds the font file; false with a message when the face cannot be used. Characters the face
// lacks are left out of the file (the engine draws them with the at sign).
bool BuildBitmapFont(const Bytes& face, const std::vector<uint32_t>& codes, const BuildOptions& options, Bytes& out,
                     std::string& error);

}  // namespace fontgen
