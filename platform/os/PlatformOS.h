#pragma once
// Small operating-system layer: the documents folder, folders and files, the high-resolution
// counter and error texts. Everything above it uses "/" as the only path separator.
#include <string>
#include <vector>

namespace platform {

// The user's documents folder, without a trailing separator: the XDG documents folder
// (user-dirs.dirs), else $HOME/Documents. The folder is created when it is missing.
// Returns false (and sets the last error) when there is no home folder or it cannot be made.
bool GetDocumentsFolder(std::string& out);

// Result codes of MakeFolder, in the spirit of the system's "already exists" code.
enum class FolderResult { Created, AlreadyExists, Failed };
FolderResult MakeFolder(const std::string& path);

// The error number of the last failed call of this layer (errno), and its text.
int LastError();
std::string ErrorText(int code);

// Milliseconds of a monotonic counter with sub-millisecond resolution.
double CounterMilliseconds();

// The names in a folder (files and folders), without "." and "..", sorted byte-wise so that
// every listing comes in the same order. Empty when the folder cannot be read.
std::vector<std::string> ListFolder(const std::string& path);

bool IsFolder(const std::string& path);
bool IsAccessible(const std::string& path);

// A path component that came from outside the program may only be one plain name: not empty,
// not "." or "..", and without a separator or a zero byte.
bool IsPlainName(const std::string& name);

}  // namespace platform
