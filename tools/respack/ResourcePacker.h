#pragma once
// Builds the resource archive "resource.dat": a little-endian entry count, the table of absolute
// entry offsets, then each entry as its data size, name length, name and data.
#include <cstdint>
#include <string>
#include <vector>

namespace respack {

struct PackEntry {
    std::string name;  // archive path with forward slashes, e.g. "img/ui/frame.png"
    std::string data;  // the file's bytes
};

// The archive bytes for the entries, in the order given.
std::string BuildArchive(const std::vector<PackEntry>& entries);

// Collects every regular file under each root (later roots replace earlier files of the same name),
// named by its path relative to its root, sorted by name so that a base image comes before its
// "_OL.png" outline ("a.png" < "a_OL.png"). Fails on an unreadable file or a missing root.
bool CollectTree(const std::vector<std::string>& roots, std::vector<PackEntry>& entries, std::string& error);

// Writes the bytes to path through a temporary file, so that a failed run never leaves half an
// archive behind.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// The whole packer: roots in, archive out.
bool PackTree(const std::vector<std::string>& roots, const std::string& output, std::string& error);

}  // namespace respack
