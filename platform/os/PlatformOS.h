#pragma once
// Small operating-system layer: the documents folder, folders and files, the high-resolution
// counter and error texts. Everything above it uses "/" as the only path separator.
#include <cstddef>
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

// ---- writing where a planted link could lead elsewhere ----
// Files the program writes in the user folder are opened without following a link in their last
// part, and folders it writes into must be real folders that resolve inside the user folder: a
// link planted there must not make the program write (or truncate) a file anywhere else.

// True when the path itself is a symbolic link (the link is not followed).
bool IsLink(const std::string& path);
// True when the folder exists, is no link itself, and its real path lies inside (or is) the real
// path of root.
bool IsFolderInside(const std::string& folder, const std::string& root);
// Opens (creating or truncating) a file for writing without following a link in its last part.
// -1, with the last error set, when the path is a link or cannot be opened.
int OpenForWriting(const std::string& path);
// Creates the temporary file of a safe write. A stale one (left by a crash, or a planted link)
// is removed first and logged, so that it cannot stop every later save; the new one is made
// exclusively and never through a link. -1 with the last error set when it cannot be made.
int CreateTemporaryFile(const std::string& temp);
// Writes the whole text to path + ".tmp", flushes it to the disk and moves it over path: a failed
// or interrupted write leaves the previous file in place. Links are refused as above.
bool ReplaceFile(const std::string& path, const std::string& text);

// ---- one copy of the program per user folder ----
enum class LockResult { Taken, HeldElsewhere, Failed };
// Takes an exclusive lock on the file (created when missing, never through a link) and holds it
// until the process ends: the system lets it go with the process, also when the process is killed,
// so no stale lock is ever left behind. HeldElsewhere when another process holds it; Failed (with
// the last error set) when the file cannot be opened or locked at all.
LockResult LockForProcess(const std::string& path);

// A message box with one OK button, shown without a window of the program (before it has one).
// False when no box could be shown (no display).
bool ShowMessageBox(const std::string& title, const std::string& text);

// Lets the C allocator keep up to `bytes` of freed memory at the top of its heap instead of giving
// it back to the system after every free. A software GL driver allocates and frees buffers for
// each draw; with the default the heap shrank and grew again draw after draw, and every regrowth
// touched fresh pages (hundreds of thousands of page faults, frames of 10-30 ms). Does nothing
// where the allocator has no such setting.
void KeepFreedHeapTop(size_t bytes);

// Lets the C allocator keep at most `arenas` arenas. By default every thread that allocates gets
// an arena of its own (up to eight per core), and each keeps the pages its freed blocks leave; the
// start's decoding and font threads left some 11 MB resident that way. False where the allocator
// did not take it (or has no such setting). Call before any thread starts.
bool LimitAllocatorArenas(int arenas);

}  // namespace platform
