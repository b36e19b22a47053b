#pragma once
// The read-only resource archive "resources/resource.dat": a little-endian entry count, a table of
// absolute entry offsets, and at each offset a data size, a name length, the name and the data.
// Every reader opens the archive through the file layer, walks it and closes it before it returns.
//
// The archive comes from outside the program, so nothing read from it is trusted: every count,
// offset, size and name length is checked against the file's size before it is used. An entry that
// does not fit is logged and skipped; a table that claims more entries than the file can hold is
// cut to what fits. No read goes past the end of the file and no buffer is sized from a wild value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TextureRecord;

// The header of one archive entry as read from the file, already checked to lie inside it.
struct ResourceEntryHeader {
    uint32_t index = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t dataOffset = 0;
    std::string name;  // cut at its first zero byte
};

// One open archive. Closes its handle when destroyed.
class ResourceArchive {
public:
    ResourceArchive() = default;
    ~ResourceArchive();
    ResourceArchive(const ResourceArchive&) = delete;
    ResourceArchive& operator=(const ResourceArchive&) = delete;

    // Opens the file and reads its offset table. On failure prints "Error opening resource file\n".
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return mHandle >= 0; }

    // The number of entries the table holds (after cutting a count that does not fit the file).
    uint32_t GetCount() const { return static_cast<uint32_t>(mOffsets.size()); }
    // The count as the file states it.
    uint32_t GetStatedCount() const { return mStatedCount; }
    uint32_t GetFileSize() const { return mFileSize; }

    // Reads entry i's header; false (logged) when the entry does not fit in the file.
    bool ReadHeader(uint32_t index, ResourceEntryHeader& header, bool quiet = false);
    // Reads the entry's data: exactly header.size bytes, plus a zero byte when terminate is set.
    // Nothing when the bytes cannot all be read.
    std::unique_ptr<char[]> ReadData(const ResourceEntryHeader& header, bool terminate);

private:
    int mHandle = -1;
    uint32_t mFileSize = 0;
    uint32_t mStatedCount = 0;
    std::vector<uint32_t> mOffsets;
};

// The archive that the readers and the preload open: GetResourcePath("resource.dat") unless a test
// points them elsewhere.
std::string GetResourceArchivePath();
void SetResourceArchivePath(const std::string& path);
void ResetResourceArchivePath();
// The path of an archive file name in "resources/" (the default archive when it is "resource.dat"
// and a test has redirected it).
std::string ResolveResourceArchive(const std::string& archiveName);

// Looks an entry up by its whole name; the data offset is 0 when it is not found (0 never is a
// valid data offset, the count occupies it).
uint32_t FindResourceEntry(const std::string& name, const std::string& archiveName, uint32_t& size);
// The entry's bytes with a zero byte after them, or nothing when it is missing or damaged.
std::unique_ptr<char[]> ReadResourceEntry(const std::string& name, const std::string& archiveName, uint32_t& size);
// Reads every undamaged entry whose name begins with the prefix, in table order (not stopping at
// the first), and hands its header and bytes to visit; false when the archive cannot be opened.
bool VisitResourceEntries(const std::string& path, const std::string& prefix,
                          const std::function<void(const ResourceEntryHeader&, const char*)>& visit);
// Passes one font file of the archive (its entry in the archive at `archive`) on to the font
// registry. A bitmap font is only noted there and read from the archive again when a text first
// asks for it; the others are read now.
void HandFontToRegistry(const std::string& name, const char* bytes, uint32_t size, float scale,
                        const std::string& archive, const ResourceEntryHeader& entry);
// While a batch is open (the preload), the built-in TrueType fonts handed over are only noted (a
// file FreeType cannot open is reported at once): each is rasterised on the thread that holds the
// GL context when a text first asks for it, so a font no screen draws makes no glyph atlas.
void BeginFontBatch();
void FinishFontBatch();
// True while a font handed over has not been asked for yet: a bitmap font not read, a TrueType
// font not rasterised.
bool IsFontWaitingForUse(int id);
// The bytes of a font entry that the font registry needs when it is handed over: of a bitmap font
// (".font") its header only, of the others every byte. A bitmap font whose layout fails the
// loader's checks (its parts are read for them, not its pixels) is read whole, and the registry
// then loads it at once. `size` receives how many were read.
std::unique_ptr<char[]> ReadFontEntryHead(ResourceArchive& archive, const ResourceEntryHeader& header, uint32_t& size);
// The font files the preload is about to hand over, in archive order (empty after it): a built-in
// font that a later file fills again is not rasterised, since the later one wins.
void SetPreloadFontOrder(std::vector<std::string> names);
// Bytes of all font atlas textures, as the font registry counts them.
int GetFontTextureMemoryUsage();
// Hands every entry whose name begins with the prefix to the font registry (bitmap fonts wait
// there for their first use); false when the archive cannot be opened.
bool LoadFontResource(const std::string& prefix);
// Reads "img/" + name, makes its texture and returns the registry's normal texture for it.
const TextureRecord* LoadImageResource(const std::string& name);
