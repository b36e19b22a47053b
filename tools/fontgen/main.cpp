// fontgen: builds the sample game's bitmap fonts. For each script block (simplified and
// traditional Chinese, Japanese, Korean, Thai, Arabic) and each size slot it renders the
// characters that "scripts/charsets.lua" gives that language, from a free TrueType face, into
// "<out>/fonts/<block>/<prefix><slot>.font".
//
//   fontgen <out folder> <charsets.lua> <CJK face> <Thai face> <Arabic face>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/fontgen/lib/FontBuilder.h"

namespace {
bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

struct Block {
    const char* folder;
    const char* prefix;
    int face;  // 0 CJK, 1 Thai, 2 Arabic
    const char* charSet;
    int version;
};
const Block kBlocks[] = {
    {"zh-Hans", "black_", 0, "GetChineseCharSet", 2},   {"zh-Hant", "black_", 0, "GetChineseCharSet", 2},
    {"jp", "NotoSans_", 0, "GetJapaneseCharSet", 2},    {"ko", "NotoSans_", 0, "GetKoreanCharSet", 2},
    {"th", "NotoSerif_", 1, "GetThaiCharSet", 1},       {"ar", "NotoSans_", 2, "GetArabicCharSet", 1},
};
struct Slot {
    const char* name;
    int size;
};
// Slot "8" is what the upgrade screen's small labels draw with in these scripts where Latin text
// uses font 9, and this content's font 9 ("fonts/PellFont8.ttf") is a 12 point face: the slot is
// made at that size, so those labels read as large as their Latin counterparts.
const Slot kSlots[] = {{"8", 12}, {"10", 10}, {"12", 12}, {"13", 13}, {"14", 14},       {"16", 16},
                       {"17", 17}, {"18", 18}, {"19", 19}, {"24", 24}, {"Warning", 20}, {"Small", 10}};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: fontgen <out folder> <charsets.lua> <CJK face> <Thai face> <Arabic face>\n");
        return 2;
    }
    const std::string outDir = argv[1];
    std::string lua;
    if (!ReadFile(argv[2], lua)) {
        std::fprintf(stderr, "fontgen: cannot read %s\n", argv[2]);
        return 1;
    }
    fontgen::Bytes faces[3];
    for (int f = 0; f < 3; ++f) {
        std::string bytes;
        if (!ReadFile(argv[3 + f], bytes)) {
            std::fprintf(stderr, "fontgen: cannot read %s\n", argv[3 + f]);
            return 1;
        }
        faces[f].assign(bytes.begin(), bytes.end());
    }
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;

    int written = 0;
    for (const Block& block : kBlocks) {
        std::string set;
        if (!fontgen::ReadCharSetString(lua, block.charSet, set)) {
            std::fprintf(stderr, "fontgen: %s not found in %s\n", block.charSet, argv[2]);
            return 1;
        }
        std::vector<uint32_t> codes = fontgen::CollectCodePoints(ascii + set);
        std::filesystem::create_directories(outDir + "/fonts/" + block.folder);
        for (size_t s = 0; s < sizeof(kSlots) / sizeof(kSlots[0]); ++s) {
            const Slot& slot = kSlots[s];
            fontgen::BuildOptions options;
            options.headerSize = slot.size;
            options.pixelSize = static_cast<int>(std::lround(slot.size * 4.0 / 3.0));
            options.version = block.version;
            options.outlineLayers = block.version == 2 ? 1 : 0;
            options.pageWidth = block.version == 1 ? 512 : 256;
            options.pageHeight = block.version == 1 ? 64 : 256;
            // Every form the loader reads is used: LZ10, LZ11, plain, and single-texture files.
            options.compression = std::string(slot.name) == "Warning" ? fontgen::TexCompression::None
                                  : (s % 2 == 0)                     ? fontgen::TexCompression::LZ10
                                                                     : fontgen::TexCompression::LZ11;
            fontgen::Bytes font;
            std::string error;
            if (!fontgen::BuildBitmapFont(faces[block.face], codes, options, font, error)) {
                std::fprintf(stderr, "fontgen: %s%s: %s\n", block.prefix, slot.name, error.c_str());
                return 1;
            }
            std::string path = outDir + "/fonts/" + block.folder + "/" + block.prefix + slot.name + ".font";
            std::ofstream file(path, std::ios::binary);
            file.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
            if (!file) {
                std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("fontgen: %d bitmap fonts written\n", written);
    return 0;
}
