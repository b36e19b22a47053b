// Builds the fuzz targets' seed corpora from the sample files: small entries of the sample game's
// resource archive (pictures, a small archive of a few entries), bitmap fonts and textures made by
// the font tools, the sample text tables, settings as the program writes them, data files in the
// program's written form, and the sample and fixture map files.
// Usage: fuzz_seeds OUT_DIR GAME_DIR CONTENT_DIR FIXTURES_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Utilities/ResourceArchive.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaWriter.h"
#include "tools/fontgen/lib/FontFileWriter.h"
#include "tools/respack/ResourcePacker.h"

namespace fs = std::filesystem;

namespace {

// Makes the target's folder on demand and writes in binary, so that zero bytes and line ends stay
// as they are. A second file of the same name replaces the first, so callers have to keep names
// distinct.
void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsString(const fontgen::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Cuts a text after maxLines to keep the seed small. Each line gets a newline back, so a last line
// without one gains it, and a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path, size_t maxLines)
{
    std::ifstream file(path, std::ios::binary);
    std::string text, line;
    for (size_t n = 0; n < maxLines && std::getline(file, line); ++n)
        text += line + "\n";
    return text;
}

// Flattens a path into one file name, so "img/a.png" becomes "img_a.png" and makes no subfolder in
// the corpus.
std::string SafeName(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// A fixed pattern, so each run builds the same seeds: 0, 7, 14 up to 245, then 252 wraps to 1.
// Values repeat only after 251 bytes, so the 128 bytes of a 16 x 8 picture all differ.
fontgen::Bytes Alpha(int w, int h)
{
    fontgen::Bytes alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<uint8_t>((i * 7) % 251);
    return alpha;
}

void FontsAndTextures(const fs::path& out)
{
    using fontgen::TexCompression;
    // The two arrays are read with the same index k, so their order has to match.
    const TexCompression kinds[] = {TexCompression::None, TexCompression::LZ10, TexCompression::LZ11};
    const char* names[] = {"plain", "lz10", "lz11"};
    for (int version = 1; version <= 2; ++version) {
        for (int k = 0; k < 3; ++k) {
            // Version 1 is written uncompressed only, which leaves four combinations: v1_plain,
            // v2_plain, v2_lz10 and v2_lz11.
            if (version == 1 && k > 0)
                continue;
            fontgen::Bytes tex = fontgen::WriteTex(Alpha(16, 8), 16, 8, kinds[k], version);
            std::string tag = std::string("v") + std::to_string(version) + "_" + names[k];
            Write(out / "texture" / (tag + ".tex"), AsString(tex));
            fontgen::FontFileSpec fontFile;
            fontFile.version = version;
            fontFile.size = 12;
            fontFile.yOffset = 3;
            for (uint32_t c : {uint32_t('A'), uint32_t(' '), uint32_t('@')}) {
                fontgen::GlyphRecord g;
                g.code = c;
                // Keeps each glyph inside the 16 x 8 texture: 'A' is 65, so x is 1, and even x = 7
                // plus the width of 5 ends at 12; y = 1 plus 6 ends at 7.
                g.x = static_cast<int>(c % 8);
                g.y = 1;
                g.width = 5;
                g.height = 6;
                g.yOffset = 4;
                fontFile.glyphs.push_back(g);
            }
            // Only v2_lz11 carries an outline layer, so one seed leads mutations into that part of
            // the format while the others stay plain.
            if (version == 2 && k == 2) {
                fontFile.outlineLayers = 1;
                fontFile.scale = 2;
                fontFile.outlineGlyphs = fontFile.glyphs;
            }
            fontFile.textures = {tex};
            Write(out / "font" / (tag + ".font"), AsString(fontgen::WriteFont(fontFile)));
        }
    }
    // Bare compressed streams without a texture header, because the texture target also hands its
    // whole input straight to the decompressor.
    fontgen::Bytes raw = Alpha(40, 1);
    Write(out / "texture" / "stream.lz10", AsString(fontgen::CompressLZ10(raw.data(), raw.size())));
    Write(out / "texture" / "stream.lz11", AsString(fontgen::CompressLZ11(raw.data(), raw.size(), true)));
}

// Small entries of the sample archive: pictures for the image loaders, bitmap fonts, and a small
// archive of a few entries for the archive reader.
void ArchiveEntries(const fs::path& out, const std::string& archive)
{
    std::vector<respack::PackEntry> small;
    int pictures = 0, fonts = 0;
    VisitResourceEntries(archive, "", [&](const ResourceEntryHeader& header, const char* data) {
        // Copies by the header's size, since the data is binary and may contain zero bytes. One
        // entry can serve several corpora: a 300-byte picture may become both an image seed and
        // part of the small archive.
        std::string bytes(data, header.size);
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // make compare throw.
        bool png = header.name.size() > 4 && header.name.compare(header.name.size() - 4, 4, ".png") == 0;
        if (png && header.size <= 2048 && pictures < 6) {
            Write(out / "image" / SafeName(header.name), bytes);
            ++pictures;
        }
        // The folder alone does not decide: the bytes must also start with "FONT", so other kinds
        // of file under fonts/ are left out.
        if (header.name.compare(0, 6, "fonts/") == 0 && bytes.compare(0, 4, "FONT") == 0 && header.size <= 65536 &&
            fonts < 3) {
            Write(out / "font" / SafeName(header.name), bytes);
            ++fonts;
        }
        if (header.size <= 512 && small.size() < 4)
            small.push_back({header.name, bytes});
    });
    Write(out / "archive" / "small.dat", respack::BuildArchive(small));
    // Uses the name that the archive target looks up, so that its search by name can succeed. The
    // empty archive after it covers a table without entries.
    Write(out / "archive" / "one.dat", respack::BuildArchive({{"img/null.png", "x"}}));
    Write(out / "archive" / "empty.dat", respack::BuildArchive({}));
}

void TextTables(const fs::path& out, const fs::path& content)
{
    // Without this folder the text table corpus is simply left out; the run goes on.
    fs::path folder = content / "scripts" / "localization";
    if (!fs::exists(folder))
        return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv")
            Write(out / "texttable" / SafeName(fs::relative(entry.path(), folder).string()),
                  ReadFile(entry.path(), 30));
    }
}

void DataFiles(const fs::path& out, const fs::path& content, const fs::path& fixtures)
{
    // Starts from the defaults, so that the text depends only on them and the two settings below.
    ResetSettings();
    SetSetting("language", 1);
    SetSetting("fullscreen", 0);
    Write(out / "settings" / "settings.lua", BuildSettingsText());

    LuaWriter profile;
    profile.BeginTable("Profile");
    profile.AddInt("version", 3);
    // Holds a quote, a backslash and a three-byte UTF-8 character, so the seed contains escapes
    // and non-ASCII text.
    profile.AddString("last_squad", "Iron \"Squad\"\\ \xE4\xB8\xAD");
    profile.AddBool("tutorial_done", true);
    profile.AddIntArray("squads", {0, 1, 1, 0});
    profile.AddPoint("last_region", Point(3, 4));
    profile.BeginTable("stats");
    profile.AddInt("kills", 12);
    // Closes "stats"; the next call closes "Profile". Each BeginTable needs its own EndTable
    // before the text is taken.
    profile.EndTable();
    profile.EndTable();
    Write(out / "profile" / "profile.lua", profile.text);

    LuaWriter save;
    save.BeginTable("GameData");
    save.AddInt("seed", 1234);
    save.AddStringList("pilots", {"Pilot_Ava", "Pilot_Bo"});
    save.BeginTable("region0");
    save.AddPoint("loc", Point(1, 2));
    save.AddInt("state", 2);
    save.EndTable();
    save.EndTable();
    // Written before the fixtures are copied, so a fixture of the same name would replace it.
    Write(out / "runsave" / "saveData.lua", save.text);
    // Whole runs (an island entered, its regions and battles, the squad), so that the mutations
    // start past the reader and reach the campaign's own loaders.
    if (fs::exists(fixtures / "runsave"))
        for (const auto& entry : fs::directory_iterator(fixtures / "runsave"))
            if (entry.is_regular_file())
                Write(out / "runsave" / entry.path().filename(), ReadFile(entry.path(), 100000));

    // Both folders may hold maps of the same name, so the name of the folder above "maps" goes in
    // front: content/maps/a.map becomes content_a.map.
    for (const fs::path& folder : {content / "maps", fixtures / "maps"}) {
        if (!fs::exists(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                Write(out / "map" / (folder.parent_path().filename().string() + "_" +
                                     entry.path().filename().string()),
                      ReadFile(entry.path(), 400));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT_DIR GAME_DIR CONTENT_DIR FIXTURES_DIR\n");
        return 2;
    }
    fs::path out = argv[1];
    // Deletes the whole output folder, so that seeds from an earlier run do not linger. OUT_DIR
    // must therefore hold nothing worth keeping; the argument count is checked before this.
    fs::remove_all(out);
    FontsAndTextures(out);
    ArchiveEntries(out, std::string(argv[2]) + "/resources/resource.dat");
    TextTables(out, argv[3]);
    DataFiles(out, argv[3], argv[4]);
    return 0;
}
