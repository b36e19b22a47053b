/*
 * Serves file requests by path: names that begin with the user folder go to the save-game cache,
 * the rest to POSIX calls on disk. OpenFile makes that choice once and notes it in a handle
 * record; the read, seek, size and close functions then follow the record, while the functions
 * that take a path choose again on each call. The choice rests on GetUserFolder, whose answer is
 * kept until the environment or the subfolder changes, so SetUserSubfolder also starts the
 * save-game cache again on the new folder. Handles are small numbers of this layer's own, not
 * descriptors, and are given out again after CloseFile.
 */
#include "Utilities/FileHelper.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "engine/core/ErrorLog.h"
#include "engine/core/SaveGameCache.h"
#include "platform/os/PlatformOS.h"
#include "platform/os/Log.h"

// One counter for all handles: ReadRaw adds to it for cached files too, only opening a file on
// disk sets it back to 0, and SeekFile leaves it as it is.
int FileReadPosition = 0;

namespace {
// The flag decides which of the other two members counts: file when cached is true, fd when it is
// false. Code that uses a record must test it first.
struct FileHandleRecord {
    bool cached = false;
    // Shared with the cache's tree, so that a rescan or a commit while the handle is open
    // cannot leave it pointing at a freed entry.
    std::shared_ptr<CSaveGameFile> file;
    int fd = -1;
};

// The open handles and the ids to give out: what ResetFileHandles clears.
struct FileHandleTable {
    std::unordered_map<int, FileHandleRecord> handles;
    // Closed ids wait here in the order they were closed. An id must stand in it at most once, or
    // two open files would share a number.
    std::deque<int> freeIds;
    int nextId = 0;
};

// The folder is looked up once and reused: every user-path check asks for it, and looking it up
// again would repeat the fallback lines in the log each time. It is looked up afresh when the
// subfolder or the home folder changes, and on every logged call.
struct UserFolderCache {
    bool valid = false;
    std::string key;
    std::string folder;
};

// The subfolder chosen for this run and the cached folder: what ResetUserFolder clears.
struct UserFolderState {
    std::string subfolder;
    UserFolderCache cache;
};

struct FileHelperState {
    FileHandleTable files;
    UserFolderState user;
};

FileHelperState s_fileHelper;

// Null for an id that is not open, which callers turn into a no-op or an empty result. The pointer
// leads into the map and is dead once that entry is erased.
FileHandleRecord* FindHandle(int handle)
{
    auto it = s_fileHelper.files.handles.find(handle);
    return it == s_fileHelper.files.handles.end() ? nullptr : &it->second;
}

// Takes the id that was closed longest ago, and a new number only when none is free. With 0, 1 and
// 2 open, closing 1 and then 0 makes the next three opens return 1, 0 and 3.
int TakeId()
{
    if (!s_fileHelper.files.freeIds.empty()) {
        int id = s_fileHelper.files.freeIds.front();
        s_fileHelper.files.freeIds.pop_front();
        return id;
    }
    int fd = s_fileHelper.files.nextId++;
    assert(fd >= 0 && "fd >= 0");
    return fd;
}

// Returns the bytes really delivered, which may be fewer than n at the end of the file or after an
// error; the two are not told apart.
size_t ReadRaw(FileHandleRecord& rec, void* dst, size_t n)
{
    size_t got = 0;
    if (rec.cached) {
        got = rec.file->Read(dst, n);
    } else {
        // read may hand over less than was asked without being at the end, so it is repeated until
        // n bytes are there or it returns 0 or an error.
        while (got < n) {
            ssize_t r = read(rec.fd, static_cast<char*>(dst) + got, n - got);
            if (r <= 0)
                break;
            got += static_cast<size_t>(r);
        }
    }
    FileReadPosition += static_cast<int>(got);
    return got;
}

void PrintOpenError(int err)
{
    switch (err) {
    case ENOENT: Log("File or path name not found\n"); break;
    case EEXIST: Log("File exists!\n"); break;
    case EINVAL: Log("Invalid oflag or pmode argument\n"); break;
    case EMFILE: Log("No more file handles available\n"); break;
    default: break;
    }
}

std::string StripTrailingSlash(std::string p)
{
    // The size test keeps the root "/" from becoming an empty path; "a/b//" becomes "a/b".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}
}  // namespace

namespace {
// Joins what the folder lookup is taken to depend on, so a change of any part misses the cache.
// The line breaks keep neighbouring values from running together; an unset variable counts like an
// empty one.
std::string UserFolderCacheKey()
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return std::string(home ? home : "") + "\n" + (config ? config : "") + "\n" + s_fileHelper.user.subfolder;
}

std::string FindUserFolder(bool log);
}  // namespace

std::string GetUserFolder(bool log)
{
    std::string key = UserFolderCacheKey();
    // A logged call goes past the cache because its purpose is to run the steps and print them;
    // its result still refreshes the cache below.
    if (!log && s_fileHelper.user.cache.valid && s_fileHelper.user.cache.key == key)
        return s_fileHelper.user.cache.folder;
    std::string folder = FindUserFolder(log);
    s_fileHelper.user.cache.valid = true;
    s_fileHelper.user.cache.key = key;
    s_fileHelper.user.cache.folder = folder;
    return folder;
}

namespace {
// Tries the documents folder first and "user/" second. With documents at "/d" and the subfolder
// "mod/" the result is "/d/My Games/Vornholt/mod/". An empty result is the sign that the first way
// failed. The fallback path is returned even when its folder cannot be made, so callers get a
// non-empty path that ends with "/" either way.
std::string FindUserFolder(bool log)
{
    std::string result;
    std::string docs;
    if (log)
        Log("Checking user folder\n");
    if (platform::GetDocumentsFolder(docs)) {
        result = docs + "/My Games";
        platform::FolderResult r = platform::MakeFolder(result);
        if (log)
            Log("Checking for %s\n", result.c_str());
        if (r != platform::FolderResult::Failed) {
            result += "/Vornholt/" + s_fileHelper.user.subfolder;
            if (log)
                Log("Checking for Vornholt data folder\n");
            if (platform::MakeFolder(result) == platform::FolderResult::Failed) {
                result.clear();
                if (log)
                    LogWindowsError();
            }
        } else {
            result.clear();
            if (log)
                LogWindowsError();
        }
    } else if (log) {
        Log("SHGetFolderPath failed -- no user folder found\n");
        int err = platform::LastError();
        Log("WINDOWS ERROR %d: %s", err, (platform::ErrorText(err) + "\n").c_str());
    }
    if (result.empty()) {
        Log("Falling back on installation directory\n");
        result = "user/" + s_fileHelper.user.subfolder;
        if (platform::MakeFolder(result) != platform::FolderResult::Failed)
            Log("Successfully reverted to installation directory\n");
        else if (log)
            LogWindowsError();
    }
    return result;
}
}  // namespace

void CheckUserFolder()
{
    std::string folder = GetUserFolder(true);
    std::string docs;
    platform::GetDocumentsFolder(docs);
    std::string expected = docs + "/My Games" + "/Vornholt/";
    if (folder.find("Vornholt") == std::string::npos)
        Log("Failed to create user folder at this location: %s\n", expected.c_str());
    Log("Final location for profile file: %s\n", folder.c_str());
    Log("Attempting file write check to %s\n", folder.c_str());
    std::string probe = folder + "io_test.txt";
    // Never through a link: the start-up replaces a planted one later, and logs that.
    int fd = platform::OpenForWriting(probe);
    if (fd < 0 && platform::IsLink(probe)) {
        Log("File write check skipped: %s is a link\n", probe.c_str());
    } else if (fd < 0) {
        int err = errno;
        Log("WINDOWS ERROR %d: %s", err, (platform::ErrorText(err) + "\n").c_str());
    } else {
        Log("File write successful\n");
        close(fd);
    }
}

bool SetUserSubfolder(const std::string& name)
{
    // Checked before the name is joined to any path. On each failure below, the subfolder chosen
    // earlier stays in force.
    if (!name.empty() && !platform::IsPlainName(name)) {
        Log("Error: \"%s\" is not a valid user folder name\n", name.c_str());
        return false;
    }
    // The subfolder must be a real folder inside the user folder: a link planted under its name
    // would take the settings, profiles and run saves anywhere.
    std::string current = GetUserFolder(false);
    // Cuts the present subfolder off the end to get the common root: "user/abc/" with the
    // subfolder "abc/" is 9 - 4 = 5 characters, "user/". Without this a second choice would be
    // nested inside the first.
    std::string root = current.substr(0, current.size() - std::min(current.size(), s_fileHelper.user.subfolder.size()));
    if (!name.empty() && !root.empty()) {
        std::string candidate = root + name;
        platform::MakeFolder(candidate);
        if (platform::IsLink(candidate) || !platform::IsFolderInside(candidate, root)) {
            Log("Error: \"%s\" is a link or no folder inside the user folder %s; it is not used\n",
                        name.c_str(), root.c_str());
            return false;
        }
    }
    // The added "/" keeps the user folder ending with a slash, which IsUserPath relies on. It must
    // be stored before the next line, because GetUserFolder builds the new path from it.
    s_fileHelper.user.subfolder = name.empty() ? std::string() : name + "/";
    GetSaveGameCache().Init(GetUserFolder(false));
    return true;
}

const std::string& GetUserSubfolder() { return s_fileHelper.user.subfolder; }

void ResetUserFolder()
{
    s_fileHelper.user = UserFolderState();
}

// A plain prefix comparison. As the folder ends with "/", the folder "user/" matches "user/a.txt"
// but neither "username/a.txt" nor "user" without its slash.
bool IsUserPath(const std::string& path)
{
    std::string folder = GetUserFolder(false);
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

// "user/a/b.txt" becomes "a/b.txt" for the folder "user/", and the folder itself becomes an empty
// string. A path outside the user folder comes back unchanged.
std::string ToUserRelativePath(const std::string& path)
{
    std::string folder = GetUserFolder(false);
    if (!folder.empty() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}

std::string GetWorkingDir() { return std::string(); }

std::string GetResourcePath(const std::string& name) { return GetWorkingDir() + "resources/" + name; }

// Returns -1 on failure. The id is taken only after the file is open, so a failed open uses none
// up.
int OpenFile(const std::string& path)
{
    FileHandleRecord rec;
    if (IsUserPath(path)) {
        rec.cached = true;
        rec.file = GetSaveGameCache().OpenFile(ToUserRelativePath(path), SAVE_FILE_READ);
        if (!rec.file)
            return -1;
    } else {
        rec.fd = open(path.c_str(), O_RDONLY);
        if (rec.fd < 0) {
            PrintOpenError(errno);
            return -1;
        }
        // A folder opens here but not on the system the layer stands in for; callers expect a
        // file, so a folder fails like there (access denied, which has no message).
        struct stat st;
        if (fstat(rec.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(rec.fd);
            return -1;
        }
        FileReadPosition = 0;
    }
    int id = TakeId();
    s_fileHelper.files.handles[id] = rec;
    return id;
}

// An unknown or already closed id returns early, which keeps it from entering the free list twice.
void CloseFile(int handle)
{
    FileHandleRecord* rec = FindHandle(handle);
    if (!rec)
        return;
    if (rec->cached)
        rec->file->Close();
    else
        close(rec->fd);
    // Erased only after the file is closed, since rec points into this entry.
    s_fileHelper.files.handles.erase(handle);
    s_fileHelper.files.freeIds.push_back(handle);
}

// 0 can mean an empty file, an unknown handle or a failed query.
uint32_t GetFileSize(int handle)
{
    FileHandleRecord* rec = FindHandle(handle);
    if (!rec)
        return 0;
    if (rec->cached)
        return static_cast<uint32_t>(rec->file->GetSize());
    struct stat st;
    if (fstat(rec->fd, &st) != 0)
        return 0;
    return static_cast<uint32_t>(st.st_size);
}

void SeekFile(int handle, uint32_t position)
{
    FileHandleRecord* rec = FindHandle(handle);
    if (!rec)
        return;
    if (rec->cached)
        rec->file->Seek(position);
    else
        lseek(rec->fd, static_cast<off_t>(position), SEEK_SET);
}

// Puts the number together from the lowest byte up, so the result is the same on any machine: the
// bytes 10 27 00 00 (hex) give 0x2710, or 10000. Bytes past the end of the file count as 0, and an
// unknown handle gives 0 as well.
uint32_t ReadUInt32(int handle)
{
    FileHandleRecord* rec = FindHandle(handle);
    if (!rec)
        return 0;
    unsigned char b[4] = {0, 0, 0, 0};
    ReadRaw(*rec, b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

// Reads a 4-byte length and then that many bytes, and cuts the text at its first zero byte. The
// file position still moves past the whole block: for length 5 and "ab", zero, "cd" the result is
// "ab" and the next read starts after "d".
std::string ReadString(int handle)
{
    FileHandleRecord* rec = FindHandle(handle);
    if (!rec)
        return std::string();
    uint32_t length = ReadUInt32(handle);
    // Never allocate more than the file can still hold: a damaged length must not cost memory.
    uint32_t size = GetFileSize(handle);
    // The limit is the size of the whole file. If a 20-byte file starts with the length 1000, 20
    // bytes are asked for, 16 arrive, and the resize below drops the rest.
    if (length > size)
        length = size;
    std::string bytes(length, '\0');
    size_t got = ReadRaw(*rec, bytes.data(), length);
    bytes.resize(got);
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

// The buffer is zeroed when it is made, so a short read or an unknown handle leaves zeros in the
// unread part. The caller is not told how many bytes arrived.
std::unique_ptr<char[]> ReadBytes(int handle, uint32_t count, bool terminate)
{
    // Sized in size_t: a count of 0xFFFFFFFF plus the terminator must not wrap round to 0.
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(count) + (terminate ? 1u : 0u)]());
    FileHandleRecord* rec = FindHandle(handle);
    if (rec)
        ReadRaw(*rec, buffer.get(), count);
    return buffer;
}

// True only when the whole text was accepted. On disk an existing file is emptied as soon as it is
// opened, and an empty text leaves an empty file and counts as success.
bool WriteUserFile(const std::string& path, const std::string& text)
{
    if (IsUserPath(path)) {
        std::shared_ptr<CSaveGameFile> file = GetSaveGameCache().OpenFile(ToUserRelativePath(path), SAVE_FILE_WRITE);
        if (!file)
            return false;
        bool complete = file->Write(text.data(), text.size()) == text.size();
        file->Close();
        return complete;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        // Saved first because the Log call that follows may change errno.
        int err = errno;
        Log("%s couldn't save!\n", path.c_str());
        LogWindowsError(err);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        ssize_t w = write(fd, text.data() + written, text.size() - written);
        // A result of 0 ends the loop as well; otherwise a write that makes no progress would
        // repeat forever.
        if (w <= 0) {
            LogWindowsError(errno);
            close(fd);
            return false;
        }
        written += static_cast<size_t>(w);
    }
    close(fd);
    return true;
}

// With raw set, even a path in the user folder is looked up on disk and not in the cache.
bool FileExists(const std::string& path, bool raw)
{
    if (!raw && IsUserPath(path))
        return GetSaveGameCache().FileExists(ToUserRelativePath(path));
    return platform::IsAccessible(path);
}

bool DirectoryExists(const std::string& path, bool raw)
{
    if (!raw && IsUserPath(path))
        return GetSaveGameCache().DirectoryExists(ToUserRelativePath(path));
    return platform::IsFolder(path);
}

// The result differs by route: in the user folder a directory that already exists gives false,
// while on disk anything but a failed creation gives true.
bool CreateUserDirectory(const std::string& path)
{
    if (IsUserPath(path)) {
        std::string rel = ToUserRelativePath(path);
        if (GetSaveGameCache().DirectoryExists(rel))
            return false;
        return GetSaveGameCache().CreateDirectory(rel) != nullptr;
    }
    return platform::MakeFolder(path) != platform::FolderResult::Failed;
}

std::vector<std::string> ListFolder(const std::string& path, bool raw)
{
    if (!raw && IsUserPath(path))
        return GetSaveGameCache().GetFileList(ToUserRelativePath(path));
    return platform::ListFolder(path);
}

void DeleteUserFile(const std::string& path)
{
    if (IsUserPath(path)) {
        GetSaveGameCache().DeleteFile(ToUserRelativePath(path));
        return;
    }
    // A file that is not there is passed over silently; only a failed removal is logged.
    if (platform::IsAccessible(path) && unlink(path.c_str()) != 0)
        LogWindowsError(errno);
}

// Removes the folder as well as its files. On disk the names are appended directly, so the path
// must end with "/".
bool DeleteFolderContents(const std::string& path)
{
    if (IsUserPath(path))
        return GetSaveGameCache().DeleteDirectory(ToUserRelativePath(path));
    std::vector<std::string> names = platform::ListFolder(path);
    Log("Found %d files to remove from %s!\n", static_cast<int>(names.size()), path.c_str());
    // Ten names are still deleted, eleven are not. In that case the folder stays full, so rmdir
    // below fails and the function returns false.
    bool tooMany = names.size() > 10;
    if (tooMany)
        Log("That's a lot of files. Something went wrong. Not actually going to delete them.\n");
    for (const std::string& name : names) {
        Log("Found file %s\n", name.c_str());
        if (!tooMany)
            DeleteUserFile(path + name);
    }
    if (rmdir(StripTrailingSlash(path).c_str()) != 0) {
        LogWindowsError(errno);
        return false;
    }
    return true;
}

// An existing target is replaced: the cache is told so by the last argument, and rename does it by
// itself on disk. The source path alone decides which route is taken.
void MoveUserFile(const std::string& from, const std::string& to)
{
    if (IsUserPath(from)) {
        GetSaveGameCache().RenameFile(ToUserRelativePath(from), ToUserRelativePath(to), true);
        return;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0)
        LogWindowsError(errno);
}

void RenameUserFile(const std::string& from, const std::string& to, bool replace)
{
    if (IsUserPath(from)) {
        GetSaveGameCache().RenameFile(ToUserRelativePath(from), ToUserRelativePath(to), replace);
        return;
    }
    // If this removal fails, the target is still there and the check below stops the rename.
    if (replace && platform::IsAccessible(to))
        DeleteUserFile(to);
    // A rename onto an existing file fails, as it does on the system this layer stands in for.
    if (platform::IsAccessible(to)) {
        LogWindowsError(EEXIST);
        return;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0)
        LogWindowsError(errno);
}

// Reverses the byte order: 0x11223344 becomes 0x44332211, and a second call restores the value.
uint32_t ByteSwap32(uint32_t v)
{
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v & 0xFF0000u) >> 8) | ((v & 0xFF000000u) >> 24);
}

void ResetFileHandles()
{
    for (auto& entry : s_fileHelper.files.handles) {
        if (entry.second.cached)
            entry.second.file->Close();
        else
            close(entry.second.fd);
    }
    // Replaced only after the loop, because the table holds the only record of the open
    // descriptors. Ids start at 0 again, so a number kept from before may later name another file.
    s_fileHelper.files = FileHandleTable();
}
