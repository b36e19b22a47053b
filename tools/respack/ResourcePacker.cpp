/*
 * Turns folders of files into one archive in memory and stores it by renaming a finished temporary
 * file. PackTree runs the steps in order: CollectTree picks and reads the files, a size check
 * follows, BuildArchive lays out the bytes and WriteFileAtomically puts them on disk. File
 * contents are held twice for a while, in the entries and in the archive string. A failure comes
 * back as false with a message in error.
 */
#include "tools/respack/ResourcePacker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace respack {
namespace {
void PutU32(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
}

bool ReadFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    // An empty file sets the fail bit of buffer, not of in, so it still counts as read, with empty
    // bytes.
    return !in.bad();
}
}  // namespace

std::string BuildArchive(const std::vector<PackEntry>& entries)
{
    std::string out;
    uint64_t total = 4 + 4 * static_cast<uint64_t>(entries.size());
    for (const PackEntry& e : entries)
        total += 8 + e.name.size() + e.data.size();
    out.reserve(static_cast<size_t>(total));
    PutU32(out, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the archive, so the first entry follows the count and the
    // table. With two entries it starts at 4 + 8 = 12; if its name has 5 bytes and its data 10,
    // the second starts at 12 + 8 + 15 = 35.
    uint64_t offset = 4 + 4 * static_cast<uint64_t>(entries.size());
    for (const PackEntry& e : entries) {
        PutU32(out, static_cast<uint32_t>(offset));
        offset += 8 + e.name.size() + e.data.size();
    }
    for (const PackEntry& e : entries) {
        PutU32(out, static_cast<uint32_t>(e.data.size()));
        PutU32(out, static_cast<uint32_t>(e.name.size()));
        out += e.name;
        out += e.data;
    }
    return out;
}

bool CollectTree(const std::vector<std::string>& roots, std::vector<PackEntry>& entries, std::string& error)
{
    // The map does both jobs at once: its keys keep the names sorted, and a later root's
    // assignment replaces the path under the same name before any file is read.
    std::map<std::string, fs::path> files;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            error = "not a folder: " + root;
            return false;
        }
        for (fs::recursive_directory_iterator it(root, ec), end; it != end && !ec; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            std::string name = fs::relative(it->path(), root, ec).generic_string();
            if (ec) {
                error = "cannot name " + it->path().string();
                return false;
            }
            files[name] = it->path();
        }
        if (ec) {
            error = "cannot list " + root + ": " + ec.message();
            return false;
        }
    }
    entries.clear();
    entries.reserve(files.size());
    for (const auto& [name, path] : files) {
        PackEntry e;
        e.name = name;
        if (!ReadFile(path, e.data)) {
            error = "cannot read " + path.string();
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error)
{
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed before it is renamed. The temporary file
    // lies beside the target, which keeps the rename within one folder.
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool PackTree(const std::vector<std::string>& roots, const std::string& output, std::string& error)
{
    std::vector<PackEntry> entries;
    if (!CollectTree(roots, entries, error))
        return false;
    // The same sum as in BuildArchive: 4 bytes of count, then 4 of table and 8 of lengths per
    // entry. It must be checked first, because BuildArchive narrows offsets and sizes to 32 bits.
    uint64_t total = 4;
    for (const PackEntry& e : entries)
        total += 12 + e.name.size() + e.data.size();
    if (total > 0xFFFFFFFFull) {
        error = "the archive would exceed 4 GiB, which its 32-bit offsets cannot address";
        return false;
    }
    return WriteFileAtomically(output, BuildArchive(entries), error);
}

}  // namespace respack
