/*
 * Reads entries out of the resource archive and passes them to callers by name, by prefix or as
 * fonts. Open loads the offset table, ReadHeader turns a table index into a checked header, and
 * ReadData fetches the bytes that header describes; the free functions below each open an archive
 * of their own and run these steps in a loop. Short reads are found by comparing the file layer's
 * global read position before and after a read, so no other read may come between the two. Damage
 * to one entry costs that entry, not the walk.
 */
#include "Utilities/ResourceArchive.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Utilities/BitmapFont.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "platform/os/Log.h"

namespace {
const char kDefaultArchive[] = "resource.dat";
std::string s_archiveOverride;
}  // namespace

int GetFontTextureMemoryUsage() { return s_FontTextureMemoryUsage; }

namespace {

// Bytes that the file layer's last read delivered, so that a file that shrinks under us is noticed.
int ReadMark() { return FileReadPosition; }
}  // namespace

ResourceArchive::~ResourceArchive() { Close(); }

// False only when the file cannot be opened. A file too short for a count, or with a damaged
// table, still opens, with as many entries as could be read, so callers' loops simply run fewer
// times or not at all.
bool ResourceArchive::Open(const std::string& path)
{
    // Lets one object be opened again without leaking the earlier handle or keeping its offsets.
    Close();
    mHandle = OpenFile(path);
    if (mHandle < 0) {
        Log("Error opening resource file\n");
        return false;
    }
    mFileSize = ::GetFileSize(mHandle);
    if (mFileSize < 4) {
        Log("Error: resource file %s is too short (%u bytes)\n", path.c_str(), mFileSize);
        return true;  // opened, but holds no entry
    }
    SeekFile(mHandle, 0);
    // Taken after the seek, so that the difference counts only what the read delivers.
    int mark = ReadMark();
    mStatedCount = ReadUInt32(mHandle);
    if (ReadMark() - mark != 4) {
        mStatedCount = 0;
        return true;
    }
    // A lying count must not size the table: only as many offsets as the file can hold are read.
    uint64_t fits = (static_cast<uint64_t>(mFileSize) - 4) / 4;
    // A file of 20 bytes has room for (20 - 4) / 4 = 4 offsets, so a stated count of 1000 is cut
    // to 4. mStatedCount keeps the 1000.
    uint32_t count = mStatedCount;
    if (count > fits) {
        Log("Error: resource file states %u entries but has room for %u; the rest are skipped\n",
            mStatedCount, static_cast<uint32_t>(fits));
        count = static_cast<uint32_t>(fits);
    }
    mOffsets.resize(count);
    if (count > 0) {
        mark = ReadMark();
        std::unique_ptr<char[]> table = ReadBytes(mHandle, count * 4u, false);
        uint32_t got = static_cast<uint32_t>(ReadMark() - mark);
        if (got < count * 4u) {
            Log("Error: resource file offset table is cut short\n");
            // Only whole offsets are kept: 10 bytes delivered make 2 entries, and the last 2 bytes
            // are dropped.
            count = got / 4;
            mOffsets.resize(count);
        }
        // Unsigned bytes put together by shifts give the same value on any host byte order, and a
        // byte above 127 does not spread its sign: 01 02 00 00 becomes 513.
        const unsigned char* b = reinterpret_cast<const unsigned char*>(table.get());
        for (uint32_t i = 0; i < count; ++i, b += 4)
            mOffsets[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                          (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

void ResourceArchive::Close()
{
    // The handle is negative after the first call, so closing twice, as an explicit Close and then
    // the destructor do, is harmless.
    if (mHandle >= 0)
        CloseFile(mHandle);
    mHandle = -1;
    mFileSize = 0;
    mStatedCount = 0;
    mOffsets.clear();
    mOffsets.shrink_to_fit();
}

// header is written only at the very end, so after a false return it still holds what the caller
// had in it, in a loop the previous entry. Callers have to skip the entry rather than use the
// header.
bool ResourceArchive::ReadHeader(uint32_t index, ResourceEntryHeader& header, bool quiet)
{
    if (mHandle < 0 || index >= mOffsets.size())
        return false;
    const uint64_t fileSize = mFileSize;
    const uint64_t offset = mOffsets[index];
    // The data offset is stored in 32 bits, so an entry is only usable when it ends inside the file;
    // all sums are done in 64 bits so that no damaged value can wrap around.
    if (offset < 4 || offset + 8 > fileSize) {
        if (!quiet)
            Log("Error: resource entry %u has a bad offset %u (file size %u); skipped\n", index,
                static_cast<uint32_t>(offset), mFileSize);
        return false;
    }
    SeekFile(mHandle, static_cast<uint32_t>(offset));
    int mark = ReadMark();
    uint32_t size = ReadUInt32(mHandle);
    uint32_t nameLength = ReadUInt32(mHandle);
    if (ReadMark() - mark != 8) {
        if (!quiet)
            Log("Error: resource entry %u header is cut short; skipped\n", index);
        return false;
    }
    // The two length fields take 8 bytes and the name follows them: an entry at 100 with a name of
    // 5 bytes has its data at 113. Data ending exactly at the end of the file is accepted.
    const uint64_t dataOffset = offset + 8 + nameLength;
    if (dataOffset > fileSize || dataOffset + size > fileSize) {
        if (!quiet)
            Log("Error: resource entry %u does not fit in the file (name %u bytes, data %u bytes); skipped\n",
                index, nameLength, size);
        return false;
    }
    std::string name;
    // A name length of 0 is valid and leaves the name empty.
    if (nameLength > 0) {
        mark = ReadMark();
        std::unique_ptr<char[]> bytes = ReadBytes(mHandle, nameLength, false);
        if (static_cast<uint32_t>(ReadMark() - mark) != nameLength) {
            if (!quiet)
                Log("Error: resource entry %u name is cut short; skipped\n", index);
            return false;
        }
        // The stored name need not end in a zero byte, so the search for one is bounded by its
        // length.
        name.assign(bytes.get(), strnlen(bytes.get(), nameLength));
    }
    header.index = index;
    header.offset = static_cast<uint32_t>(offset);
    header.size = size;
    header.dataOffset = static_cast<uint32_t>(dataOffset);
    header.name = std::move(name);
    return true;
}

// Only dataOffset and size decide what is read, and the name serves the log. Callers use this to
// read part of an entry by passing a changed copy of its header.
std::unique_ptr<char[]> ResourceArchive::ReadData(const ResourceEntryHeader& header, bool terminate)
{
    if (mHandle < 0)
        return nullptr;
    // Checked again here: a header may come from another open of a file that changed since.
    if (static_cast<uint64_t>(header.dataOffset) + header.size > mFileSize || header.dataOffset < 4)
        return nullptr;
    SeekFile(mHandle, header.dataOffset);
    int mark = ReadMark();
    std::unique_ptr<char[]> data = ReadBytes(mHandle, header.size, terminate);
    // A partly filled buffer is not handed out: the caller gets the whole range or nothing.
    if (static_cast<uint32_t>(ReadMark() - mark) != header.size) {
        Log("Error: resource entry %s is cut short; skipped\n", header.name.c_str());
        return nullptr;
    }
    return data;
}

std::string GetResourceArchivePath()
{
    // An empty override means none is set, so setting an empty path has the same effect as a
    // reset.
    return s_archiveOverride.empty() ? GetResourcePath(kDefaultArchive) : s_archiveOverride;
}

void SetResourceArchivePath(const std::string& path) { s_archiveOverride = path; }
void ResetResourceArchivePath() { s_archiveOverride.clear(); }

std::string ResolveResourceArchive(const std::string& archiveName)
{
    // Only the default name follows the override; other archive names resolve as usual even while
    // it is set.
    if (archiveName == kDefaultArchive)
        return GetResourceArchivePath();
    return GetResourcePath(archiveName);
}

// Walks the table from the start, reading each header, so the cost grows with the entry's place
// and the first of several equal names wins. An entry without data is still found: its size is 0
// but its offset is not.
uint32_t FindResourceEntry(const std::string& name, const std::string& archiveName, uint32_t& size)
{
    size = 0;
    ResourceArchive archive;
    if (!archive.Open(ResolveResourceArchive(archiveName)))
        return 0;
    ResourceEntryHeader header;
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        if (!archive.ReadHeader(i, header))
            continue;
        if (header.name == name) {
            size = header.size;
            return header.dataOffset;
        }
    }
    return 0;
}

// The archive is opened twice, once for the search and once for the data, and ReadData checks the
// range against the second open. size stays 0 unless the bytes are returned.
std::unique_ptr<char[]> ReadResourceEntry(const std::string& name, const std::string& archiveName, uint32_t& size)
{
    uint32_t found = 0;
    uint32_t dataOffset = FindResourceEntry(name, archiveName, found);
    size = 0;
    if (dataOffset == 0)
        return nullptr;
    ResourceArchive archive;
    if (!archive.Open(ResolveResourceArchive(archiveName)))
        return nullptr;
    ResourceEntryHeader header;
    // Only the fields ReadData uses are filled in; index and offset keep their defaults.
    header.name = name;
    header.dataOffset = dataOffset;
    header.size = found;
    std::unique_ptr<char[]> data = archive.ReadData(header, true);
    if (data)
        size = found;
    return data;
}

// The bytes are freed after each visit, so a visitor that needs them longer has to copy them. They
// carry no zero byte at the end; their length is in the header's size.
bool VisitResourceEntries(const std::string& path, const std::string& prefix,
                          const std::function<void(const ResourceEntryHeader&, const char*)>& visit)
{
    ResourceArchive archive;
    if (!archive.Open(path))
        return false;
    ResourceEntryHeader header;
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        if (!archive.ReadHeader(i, header))
            continue;
        // A name shorter than the prefix does not match, and an empty prefix matches every entry.
        if (header.name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::unique_ptr<char[]> data = archive.ReadData(header, false);
        if (data)
            visit(header, data.get());
    }
    return true;
}

std::unique_ptr<char[]> ReadFontEntryHead(ResourceArchive& archive, const ResourceEntryHeader& header, uint32_t& size)
{
    // The header of a bitmap font file: what the registry notes until the font is first drawn.
    constexpr uint32_t kBitmapFontHead = 24;
    const std::string& name = header.name;
    const bool bitmap = name.size() >= 5 && name.compare(name.size() - 5, 5, ".font") == 0;
    // Other kinds of font, and a bitmap font no longer than its head, are read whole, since there
    // is nothing to put off.
    if (!bitmap || header.size <= kBitmapFontHead) {
        size = header.size;
        return archive.ReadData(header, false);
    }
    // A copy with a smaller size makes ReadData stop after the head; the caller's header keeps the
    // full size, which the layout check and the fallback below need.
    ResourceEntryHeader head = header;
    head.size = kBitmapFontHead;
    size = kBitmapFontHead;
    std::unique_ptr<char[]> bytes = archive.ReadData(head, false);
    if (!bytes)
        return nullptr;
    // The rest of the file's layout is checked now, from its parts (records, texture table, each
    // page's header), so that a damaged font is found with the start whichever language it
    // serves. Such a file is read whole: the registry then loads it at once and logs its fault.
    auto read = [&](int64_t offset, int64_t length, std::vector<uint8_t>& out) {
        out.clear();
        // Offsets count from the start of the entry's data. The bound is the entry's own size, not
        // the file's, so a damaged font cannot reach into the next entry: in an entry of 1000
        // bytes, 990 + 20 is refused. The sum is done in 64 bits, and the casts below follow only
        // once it has passed.
        if (offset < 0 || length < 0 || offset + length > static_cast<int64_t>(header.size))
            return false;
        // An empty part is valid and leaves out empty, without touching the file.
        if (length == 0)
            return true;
        ResourceEntryHeader part = header;
        part.dataOffset = header.dataOffset + static_cast<uint32_t>(offset);
        part.size = static_cast<uint32_t>(length);
        std::unique_ptr<char[]> piece = archive.ReadData(part, false);
        if (!piece)
            return false;
        out.assign(piece.get(), piece.get() + length);
        return true;
    };
    if (BitmapFontLayoutIsSound(reinterpret_cast<const uint8_t*>(bytes.get()), kBitmapFontHead, header.size, read))
        return bytes;
    // size has to change together with the buffer, since the caller reads that many bytes from it.
    size = header.size;
    return archive.ReadData(header, false);
}

// Fonts are handed over in table order, and damaged entries are passed by. True means only that
// the archive could be opened, even if no name matched.
bool LoadFontResource(const std::string& prefix)
{
    const std::string path = GetResourceArchivePath();
    ResourceArchive archive;
    if (!archive.Open(path))
        return false;
    ResourceEntryHeader header;
    for (uint32_t i = 0; i < archive.GetCount(); ++i) {
        if (!archive.ReadHeader(i, header) || header.name.compare(0, prefix.size(), prefix) != 0)
            continue;
        uint32_t size = 0;
        std::unique_ptr<char[]> data = ReadFontEntryHead(archive, header, size);
        // size is the number of bytes in data, which for a bitmap font may be just the 24 of its
        // head, while header.size is the whole entry. The path and header go along so that the
        // rest can be found in the archive later.
        if (data)
            HandFontToRegistry(header.name, data.get(), size, 1.0f, path, header);
    }
    return true;
}
