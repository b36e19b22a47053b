/*
 * Wraps POSIX file, folder, lock and clock calls, SDL's message box and glibc's allocator settings
 * in small functions that report failure through their return value. Failing system calls in
 * several of them leave errno in one shared variable, which LastError reads; success does not
 * clear it, so read it directly after a reported failure. The documents path comes from the XDG
 * file or falls back to a folder under HOME, and is then created when missing. Saving writes a
 * temporary file beside the target, syncs it and renames it over the target.
 */
#include "platform/os/PlatformOS.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "platform/os/Log.h"

namespace platform {
namespace {
// MakeFolder stores EEXIST here even when it answers AlreadyExists, so a value other than 0 does
// not by itself mean failure.
int g_lastError = 0;

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Reads XDG_DOCUMENTS_DIR from the user-dirs file; "$HOME" is the only variable it may use.
std::string XdgDocumentsFromFile(const std::string& home)
{
    std::string configHome;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts; a relative XDG_CONFIG_HOME is ignored as if unset.
    if (xdg && xdg[0] == '/')
        configHome = xdg;
    else
        configHome = home + "/.config";
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        // rfind with position 0 matches only at the start of the line, so lines commented out with
        // '#' are skipped.
        if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0)
            continue;
        std::string value = line.substr(strlen("XDG_DOCUMENTS_DIR="));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs"; 5 is the length of "$HOME".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A documents folder equal to the home folder means "not set up" for XDG.
        if (!value.empty() && value[0] == '/' && Trim(value) != home && Trim(value) != home + "/")
            return value;
    }
    return std::string();
}

// Tries every prefix that ends before a slash, then the whole path: "/a/b" gives "" (skipped),
// "/a" and "/a/b". Folders made before a failure stay in place.
bool MakeFoldersAlong(const std::string& path)
{
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        partial = path.substr(0, next);
        if (!partial.empty() && !IsFolder(partial)) {
            // "Already exists" counts only when what exists is a folder: a plain file in the way
            // must fail here rather than pass the path on as a usable folder.
            if (mkdir(partial.c_str(), 0755) != 0 && !(errno == EEXIST && IsFolder(partial))) {
                g_lastError = errno;
                return false;
            }
        }
        pos = next + 1;
    }
    return true;
}
}  // namespace

bool GetDocumentsFolder(std::string& out)
{
    out.clear();
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        g_lastError = ENOENT;
        return false;
    }
    std::string homeStr = home;
    // XdgDocumentsFromFile compares against the home path, so its trailing slashes go first; a
    // lone "/" is kept.
    while (homeStr.size() > 1 && homeStr.back() == '/')
        homeStr.pop_back();
    std::string docs = XdgDocumentsFromFile(homeStr);
    if (docs.empty())
        docs = homeStr + "/Documents";
    while (docs.size() > 1 && docs.back() == '/')
        docs.pop_back();
    if (!IsFolder(docs) && !MakeFoldersAlong(docs))
        return false;
    out = docs;
    return true;
}

FolderResult MakeFolder(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (mkdir(p.c_str(), 0755) == 0)
        return FolderResult::Created;
    // errno is saved and tested before IsFolder runs, because the stat inside it may overwrite the
    // value.
    g_lastError = errno;
    if (errno == EEXIST && IsFolder(p))
        return FolderResult::AlreadyExists;
    return FolderResult::Failed;
}

int LastError() { return g_lastError; }

std::string ErrorText(int code) { return std::strerror(code); }

double CounterMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1000000.0;
}

std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    // An empty path lists the current folder.
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir) {
        g_lastError = errno;
        return names;
    }
    while (dirent* e = readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder here; IsLink and IsFolderInside
    // use lstat to tell the two apart.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsAccessible(const std::string& path)
{
    // F_OK asks only whether the path exists, not whether it may be read or written. A link whose
    // target is gone counts as absent.
    return access(path.c_str(), F_OK) == 0;
}

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // A std::string can hold a zero byte, but the system calls take C strings and would cut the
    // name off there.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFolderInside(const std::string& folder, const std::string& root)
{
    // lstat follows a link when the path ends in '/', so the slashes are stripped to let the link
    // itself be seen.
    std::string plain = folder;
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    struct stat st;
    if (lstat(plain.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    char* realFolder = realpath(plain.c_str(), nullptr);
    char* realRoot = realpath(root.c_str(), nullptr);
    bool inside = false;
    if (realFolder && realRoot) {
        std::string f = realFolder;
        std::string r = realRoot;
        if (r.size() > 1 && r.back() == '/')
            r.pop_back();
        // The character after the matching prefix must be a slash: with root "/u/data",
        // "/u/data/x" is inside but "/u/data2" is not. Root "/" needs its own case because its
        // slash is already part of the prefix.
        inside = f == r || (f.size() > r.size() && f.compare(0, r.size(), r) == 0 && (r == "/" || f[r.size()] == '/'));
    }
    std::free(realFolder);
    std::free(realRoot);
    return inside;
}

int OpenForWriting(const std::string& path)
{
    // O_NOFOLLOW covers only the last path component; links in earlier components are still
    // followed, which is what IsFolderInside checks for.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        g_lastError = errno;
    return fd;
}

LockResult LockForProcess(const std::string& path)
{
    // The lock belongs to this open descriptor, not to the process, so a second call for the same
    // file in one process gets HeldElsewhere.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        g_lastError = errno;
        return LockResult::Failed;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Copied before close, which may change errno.
        const int error = errno;
        close(fd);
        g_lastError = error;
        return error == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Failed;
    }
    // The descriptor stays open for the life of the process: closing it would let the lock go.
    return LockResult::Taken;
}

bool ShowMessageBox(const std::string& title, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

int CreateTemporaryFile(const std::string& temp)
{
    struct stat st;
    // lstat also finds a link whose target is missing, and unlink removes the link rather than its
    // target.
    if (lstat(temp.c_str(), &st) == 0) {
        const bool link = S_ISLNK(st.st_mode);
        if (unlink(temp.c_str()) != 0) {
            g_lastError = errno;
            Log("Error: cannot remove the stale temporary file %s (%s)\n", temp.c_str(), std::strerror(errno));
            return -1;
        }
        Log("Removed the stale temporary %s %s\n", link ? "link" : "file", temp.c_str());
    }
    // O_EXCL makes the open fail if something has appeared at the path since the removal above.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        g_lastError = errno;
    return fd;
}

bool ReplaceFile(const std::string& path, const std::string& text)
{
    // Being in the same folder keeps both names on one file system, which rename needs to swap the
    // file in a single step.
    const std::string temp = path + ".tmp";
    int fd = CreateTemporaryFile(temp);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may take only part of the data: of 10 bytes it may accept 4, and the next round
        // sends the other 6. Empty text skips the loop and produces an empty file.
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    ok = ok && fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    // rename replaces a link at path itself rather than writing through it.
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        g_lastError = errno;
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool LimitAllocatorArenas(int arenas)
{
#if defined(__GLIBC__)
    // mallopt answers 1 on success and 0 on refusal.
    return mallopt(M_ARENA_MAX, arenas) == 1;
#else
    (void)arenas;
    return false;
#endif
}

void KeepFreedHeapTop(size_t bytes)
{
#if defined(__GLIBC__)
    // Fixing the trim threshold also stops the allocator from raising its threshold for blocks
    // of their own mapping as large frees come; the preload's image buffers would then each be
    // mapped and faulted in anew (the start grew by half). Set it to where the allocator would
    // raise it itself at most.
    constexpr int kLargestHeapBlock = 32 << 20;
    if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 1 || mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes)) != 1)
        Log("The allocator did not take the heap's thresholds\n");
#else
    (void)bytes;
#endif
}

}  // namespace platform
