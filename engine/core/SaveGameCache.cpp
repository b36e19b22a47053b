#include "engine/core/SaveGameCache.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "Utilities/FileHelper.h"
#include "engine/core/Settings.h"
#include "engine/script/DataFile.h"
#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

namespace {

const char* const kActionNames[4] = {"No action", "Error", "Store", "Delete"};

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Regular files only: a link in the user folder must not lead the cache anywhere else.
bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads a regular file whole. tooBig is set (and nothing read) above the limit.
bool ReadDiskFile(const std::string& path, size_t limit, std::string& out, bool* tooBig)
{
    if (tooBig)
        *tooBig = false;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        if (tooBig)
            *tooBig = true;
        close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = read(fd, &out[got], out.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    out.resize(got);
    return got == static_cast<size_t>(st.st_size);
}

SaveWriteObserver s_writeObserver = nullptr;

void ReachWritePoint(SaveWritePoint point, const std::string& path)
{
    if (s_writeObserver)
        s_writeObserver(point, path);
}

bool WriteAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t w = write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Keeps the file on disk as its ".backup". A hard link leaves the file itself in place, so
// there is no moment at which the scan of a crashed run would find neither the file nor a
// complete new one; where links are not possible the file is moved as before. False when the
// file could not become the backup.
bool MakeBackup(const std::string& path, const std::string& backupPath)
{
    std::string staging = backupPath + ".tmp";
    unlink(staging.c_str());
    if (link(path.c_str(), staging.c_str()) == 0) {
        if (rename(staging.c_str(), backupPath.c_str()) == 0)
            return true;
        unlink(staging.c_str());
    }
    return rename(path.c_str(), backupPath.c_str()) == 0;
}

// The new content goes to a temporary file next to the target and replaces it by a rename
// only once every byte is on the disk: a failed or interrupted write leaves the previous good
// file in place.
bool WriteFileSafely(const std::string& path, const std::string& backupPath, bool backup, const char* data,
                     size_t size)
{
    std::string temp = path + ".tmp";
    int fd = platform::CreateTemporaryFile(temp);
    if (fd < 0)
        return false;
    const size_t half = size / 2;
    bool ok = WriteAll(fd, data, half);
    if (ok)
        ReachWritePoint(SaveWritePoint::TempHalfWritten, path);
    ok = ok && WriteAll(fd, data + half, size - half) && fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    ReachWritePoint(SaveWritePoint::TempWritten, path);
    // Without a backup the new file is still written: losing the save would be worse than
    // losing the copy of the one before it.
    if (backup && !MakeBackup(path, backupPath))
        SaveCacheLog("could not keep the backup of %s", path.c_str());
    ReachWritePoint(SaveWritePoint::BackupKept, path);
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    ReachWritePoint(SaveWritePoint::Replaced, path);
    return true;
}

std::string StripTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ChildDiskPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Said apart from the operation's own "Error" line, so that a path from outside input that
// tried to leave the user folder can be told from a file that is simply not there.
void LogRefusedPath(const std::string& path)
{
    SaveCacheLog("Refused path %s: \".\", \"..\" and names holding a separator are not allowed", path.c_str());
}

bool HasOnlyPlainParts(const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        if (!platform::IsPlainName(part))
            return false;
    }
    return true;
}

// The operations of the cache; each runs on the folder that holds the last part of its path.
// A kept ".backup" entry must hold what the disk's ".backup" will hold: the write of a checked
// file moves the disk file (the content the cache holds while nothing was stored since) to its
// ".backup". So when such a file is about to be changed, its content is what the backup becomes.
void FollowBackup(CSaveGameDir& folder, const std::string& name, const SaveGameCacheConfig& config)
{
    const std::string backupName = name + ".backup";
    if (config.namesKept.count(backupName) == 0 || !FindValidationRule(name, config, nullptr))
        return;
    std::shared_ptr<CSaveGameFile> file = folder.FindLiveFile(name);
    if (!file || !file->WillBecomeBackup() || GetSetting("disable_backups", 0) != 0)
        return;
    std::shared_ptr<CSaveGameDirEntry> backup = file->Clone();
    backup->SetName(backupName);
    backup->SetCopyFlag(1);
    // Already as good as on the disk: the write of the file itself puts it there.
    backup->SetAction(SAVE_ACTION_NONE);
    folder.SetChild(backupName, backup);
}

class COpenFileOp : public ITypedDirectoryOperationWithValue<std::shared_ptr<CSaveGameFile>> {
public:
    COpenFileOp(ESaveFileMode mode, const SaveGameCacheConfig& config) : mMode(mode), mConfig(config) {}
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        if (mMode == SAVE_FILE_CLOSED)
            return;
        if (mMode != SAVE_FILE_READ && !folder.FindLive(name))
            folder.AddFile(name, 0);
        std::shared_ptr<CSaveGameFile> file = folder.FindLiveFile(name);
        if (file && file->GetMode() == SAVE_FILE_CLOSED && mMode != SAVE_FILE_READ)
            FollowBackup(folder, name, mConfig);
        if (file && file->Open(mMode))
            result = file;
    }

private:
    ESaveFileMode mMode;
    const SaveGameCacheConfig& mConfig;
};

class CCreateDirOp : public ITypedDirectoryOperationWithValue<std::shared_ptr<CSaveGameDir>> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override { result = folder.AddDirectory(name); }
};

class CDeleteFileOp : public ITypedDirectoryOperationWithValue<bool> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        if (std::shared_ptr<CSaveGameFile> file = folder.FindLiveFile(name)) {
            file->SetAction(SAVE_ACTION_DELETE);
            result = true;
        }
    }
};

class CDeleteDirOp : public ITypedDirectoryOperationWithValue<bool> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        if (std::shared_ptr<CSaveGameDir> dir = folder.FindLiveDir(name)) {
            dir->SetAction(SAVE_ACTION_DELETE);
            result = true;
        }
    }
};

class CRenameFileOp : public ITypedDirectoryOperationWithValue<bool> {
public:
    CRenameFileOp(const std::string& newName, bool replace) : mNewName(newName), mReplace(replace) {}
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        result = folder.RenameChild(name, mNewName, mReplace);
    }

private:
    std::string mNewName;
    bool mReplace;
};

class CFileExistsOp : public ITypedDirectoryOperationWithValue<bool> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        result = folder.FindLiveFile(name) != nullptr;
    }
};

class CDirExistsOp : public ITypedDirectoryOperationWithValue<bool> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        result = folder.FindLiveDir(name) != nullptr;
    }
};

void ListNames(const CSaveGameDir& folder, std::vector<std::string>& out)
{
    for (const auto& child : folder.GetChildren())
        out.push_back(child.first);
}

class CFileListOp : public ITypedDirectoryOperation<std::vector<std::string>> {
public:
    void Execute(CSaveGameDir& folder, const std::string& name) override
    {
        if (std::shared_ptr<CSaveGameDir> dir = folder.FindLiveDir(name))
            ListNames(*dir, result);
    }
};

void PrintIndented(int depth, const std::string& line)
{
    size_t indent = std::min<size_t>(static_cast<size_t>(std::max(depth, 0)) * 2u, 4095u);
    Log("%s%s\n", std::string(indent, ' ').c_str(), line.c_str());
}

}  // namespace

const char* SaveActionName(int action)
{
    return action >= 0 && action < 4 ? kActionNames[action] : "Unknown";
}

void SetSaveWriteObserver(SaveWriteObserver observer) { s_writeObserver = observer; }

void SaveCacheLog(const char* format, ...)
{
    char message[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    Log("Save game cache: %s\n", message);
}

std::vector<std::string> SplitSavePath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string JoinSavePath(const std::vector<std::string>& parts, size_t first)
{
    std::string joined;
    for (size_t i = first; i < parts.size(); ++i) {
        if (!joined.empty())
            joined += "/";
        joined += parts[i];
    }
    return joined;
}

bool FindValidationRule(const std::string& path, const SaveGameCacheConfig& config, std::string* check)
{
    for (const auto& rule : config.checkRules) {
        if (EndsWith(path, rule.first)) {
            if (check)
                *check = rule.second;
            return true;
        }
    }
    return false;
}

bool ValidateLuaFile(const std::string& path, const std::string& check, size_t largestFile, std::string* why)
{
    std::string text;
    bool tooBig = false;
    std::string reason;
    bool ok = false;
    if (!ReadDiskFile(path, largestFile, text, &tooBig)) {
        reason = tooBig ? "larger than " + std::to_string(largestFile) + " bytes" : "cannot be read";
    } else {
        // The same data state that later loads the file: what passes here, loads there.
        DataFileState lua;
        std::string chunk = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (check.empty())
            ok = lua.Compile(text, chunk);
        else if (!lua.Run(text, chunk))
            ok = false;
        else if (!lua.GlobalIsTrue(check.c_str()))
            reason = text.find_first_not_of(" \t\r\n") == std::string::npos ? "it is empty" : "it sets no " + check;
        else
            ok = lua.TryCopy();
        if (!ok && reason.empty())
            reason = lua.GetError();
    }
    if (why)
        *why = reason;
    return ok;
}

void DeletePhysicalFile(const std::string& path)
{
    // A file that is not there is already deleted (a run save that never had a backup): logging
    // that as an error reported a failure for a success. Only a real failure is an error, with its
    // reason.
    if (unlink(path.c_str()) == 0) {
        SaveCacheLog("Deleting physical file %s... Ok", path.c_str());
    } else if (errno == ENOENT) {
        SaveCacheLog("Deleting physical file %s... Ok (no file)", path.c_str());
    } else {
        const int error = errno;
        SaveCacheLog("Deleting physical file %s... Error (%s)", path.c_str(), std::strerror(error));
    }
}

// ---- files ----

bool CSaveGameFile::Open(ESaveFileMode mode)
{
    if (mMode != SAVE_FILE_CLOSED || mode == SAVE_FILE_CLOSED)
        return false;
    mMode = mode;
    mReadPos = 0;
    switch (mode) {
    case SAVE_FILE_READ: mWritePos = 0; break;
    case SAVE_FILE_WRITE:
        mAction = SAVE_ACTION_STORE;
        mSize = 0;
        mWritePos = 0;
        break;
    case SAVE_FILE_APPEND:
        mAction = SAVE_ACTION_STORE;
        mWritePos = mSize;
        break;
    default: break;
    }
    return true;
}

size_t CSaveGameFile::Read(void* destination, size_t n)
{
    if (mMode != SAVE_FILE_READ || mReadPos >= mSize)
        return 0;
    size_t count = std::min(n, mSize - mReadPos);
    std::copy(mBuffer.get() + mReadPos, mBuffer.get() + mReadPos + count, static_cast<char*>(destination));
    mReadPos += count;
    return count;
}

bool CSaveGameFile::Reserve(size_t n)
{
    if (!mBuffer) {
        if (n > (static_cast<size_t>(-1) - 1) / 2)
            return false;
        size_t capacity = 2 * n + 1;
        mBuffer.reset(new (std::nothrow) char[capacity]);
        if (!mBuffer)
            return false;
        mCapacity = capacity;
        return true;
    }
    if (mCapacity - mWritePos >= n)
        return true;
    if (n > static_cast<size_t>(-1) / 2 - mWritePos)
        return false;
    size_t capacity = 2 * (mWritePos + n);
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
    if (!grown)
        return false;
    std::copy(mBuffer.get(), mBuffer.get() + mSize, grown.get());
    mBuffer = std::move(grown);
    mCapacity = capacity;
    return true;
}

size_t CSaveGameFile::Write(const void* source, size_t n)
{
    if (mMode != SAVE_FILE_WRITE && mMode != SAVE_FILE_APPEND)
        return 0;
    if (n == 0)
        return 0;
    if (!Reserve(n))
        return 0;
    const char* bytes = static_cast<const char*>(source);
    std::copy(bytes, bytes + n, mBuffer.get() + mWritePos);
    mWritePos += n;
    mSize += n;
    return n;
}

void CSaveGameFile::Close()
{
    mMode = SAVE_FILE_CLOSED;
    mReadPos = 0;
    mWritePos = 0;
}

bool CSaveGameFile::Seek(size_t position)
{
    if (mMode != SAVE_FILE_READ || position >= mSize)
        return false;
    mReadPos = position;
    return true;
}

bool CSaveGameFile::LoadFromDisk(const std::string& path, const SaveGameCacheConfig& config)
{
    std::string chosen = path;
    std::string check;
    std::string why;
    if (FindValidationRule(path, config, &check) && !ValidateLuaFile(path, check, config.largestFile, &why)) {
        // A file over the size limit fails its check unread; it is refused with the size line
        // whether or not its backup can stand in for it.
        struct stat st;
        const bool present = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const bool tooBig = present && static_cast<unsigned long long>(st.st_size) > config.largestFile;
        if (tooBig)
            SaveCacheLog("File %s is too big. Ignoring it.", path.c_str());
        else if (present)
            SaveCacheLog("File %s failed its check: %s", path.c_str(), why.c_str());
        // A file that failed is never made the backup: the next write leaves the backup alone,
        // whether the backup stands in now or not.
        if (present)
            mDiskDamaged = true;
        std::string backupWhy;
        if (ValidateLuaFile(path + ".backup", check, config.largestFile, &backupWhy)) {
            chosen = path + ".backup";
            if (present)
                SaveCacheLog("File %s failed its check. Using its backup.", path.c_str());
            else
                SaveCacheLog("File %s is missing. Using its backup.", path.c_str());
            mDiskDamaged = true;
        } else if (tooBig) {
            return false;
        } else if (present) {
            // Nothing better exists: the file is kept as it is, and whoever reads it reports
            // what is wrong with it.
            if (IsRegularFile(path + ".backup"))
                SaveCacheLog("File %s.backup failed its check too: %s", path.c_str(), backupWhy.c_str());
            SaveCacheLog("File %s failed its check and has no good backup. Keeping it as it is.", path.c_str());
        }
    }
    std::string content;
    bool tooBig = false;
    bool ok = ReadDiskFile(chosen, config.largestFile, content, &tooBig);
    if (tooBig) {
        SaveCacheLog("File %s is too big. Ignoring it.", chosen.c_str());
        return false;
    }
    if (!ok)
        return false;
    mSize = 0;
    mWritePos = 0;
    if (!content.empty()) {
        if (!Reserve(content.size()))
            return false;
        std::copy(content.begin(), content.end(), mBuffer.get());
        mSize = content.size();
    }
    return true;
}

void CSaveGameFile::TakeOverFrom(const CSaveGameFile& old)
{
    if (old.mDiskDamaged) {
        mDiskDamaged = true;
        return;
    }
    mDiskReplaced = true;
    if (old.mDiskReplaced) {
        mReplacedSize = old.mReplacedSize;
        mReplacedHash = old.mReplacedHash;
    } else {
        const std::string content = old.GetContent();
        mReplacedSize = content.size();
        mReplacedHash = std::hash<std::string>()(content);
    }
}

std::shared_ptr<CSaveGameDirEntry> CSaveGameFile::Clone() const
{
    auto copy = std::make_shared<CSaveGameFile>(mName, SAVE_ACTION_NONE, mCopyFlag);
    if (mSize > 0) {
        copy->mBuffer.reset(new char[mSize]);
        std::copy(mBuffer.get(), mBuffer.get() + mSize, copy->mBuffer.get());
    }
    copy->mSize = mSize;
    copy->mCapacity = mSize;
    copy->mDiskDamaged = mDiskDamaged;
    copy->mDiskReplaced = mDiskReplaced;
    copy->mReplacedSize = mReplacedSize;
    copy->mReplacedHash = mReplacedHash;
    copy->mMovedAway = mMovedAway;
    return copy;
}

void CSaveGameFile::Dump(int depth) const
{
    char line[4096];
    std::snprintf(line, sizeof(line), "%s (%zu bytes) (Action: %s)", mName.c_str(), mSize, SaveActionName(mAction));
    PrintIndented(depth, line);
}

void CSaveGameFile::Commit()
{
    if (mAction == SAVE_ACTION_ERROR)
        return;
    if (mAction == SAVE_ACTION_STORE)
        mDiskDamaged = mDiskReplaced = false;
    mAction = SAVE_ACTION_NONE;
}

void CSaveGameFile::Merge(const CSaveGameDirEntry& other)
{
    if (!IsLive() || other.IsDirectory() || other.GetAction() != SAVE_ACTION_STORE)
        return;
    mAction = SAVE_ACTION_STORE;
    if (static_cast<const CSaveGameFile&>(other).mDiskDamaged)
        mDiskDamaged = true;
    const CSaveGameFile& otherFile = static_cast<const CSaveGameFile&>(other);
    if (otherFile.mDiskReplaced && !mDiskReplaced) {
        mDiskReplaced = true;
        mReplacedSize = otherFile.mReplacedSize;
        mReplacedHash = otherFile.mReplacedHash;
    }
}

bool CSaveGameFile::HasPendingChanges() const
{
    return mAction == SAVE_ACTION_STORE || mAction == SAVE_ACTION_DELETE;
}

bool CSaveGameFile::Flush(const std::string& folderPath, const SaveFlushContext& context) const
{
    std::string path = folderPath + mName;
    std::string backupPath = path + ".backup";
    if (mAction == SAVE_ACTION_STORE) {
        bool backup = !context.disableBackups && !mDiskDamaged && FindValidationRule(path, context.config, nullptr) &&
                      IsRegularFile(path);
        if (backup && mDiskReplaced) {
            std::string onDisk;
            if (ReadDiskFile(path, context.config.largestFile, onDisk, nullptr) && onDisk.size() == mReplacedSize &&
                std::hash<std::string>()(onDisk) == mReplacedHash)
                backup = false;
        }
        // The damaged file a good backup stood in for is not thrown away by the write: it is
        // kept beside it as ".corrupted" (never read back), unless an earlier one is there.
        if (mDiskDamaged && IsRegularFile(path)) {
            const std::string kept = path + ".corrupted";
            struct stat st;
            if (lstat(kept.c_str(), &st) != 0 && link(path.c_str(), kept.c_str()) == 0)
                SaveCacheLog("Keeping the damaged file %s as %s", path.c_str(), kept.c_str());
        }
        bool ok = WriteFileSafely(path, backupPath, backup, mBuffer.get(), mSize);
        SaveCacheLog("Saving physical file %s... %s", path.c_str(), ok ? "Ok" : "Error");
        return ok;
    }
    if (mAction == SAVE_ACTION_DELETE) {
        DeletePhysicalFile(path);
        // A file moved aside (a damaged run kept as ".corrupted") leaves its backup alone: that
        // is the good state the player goes on from.
        if (!mMovedAway)
            // A file's ".backup" is there only once the file has been written twice: a missing
            // one is nothing to delete, not a failure.
            if (IsRegularFile(backupPath))
                DeletePhysicalFile(backupPath);
    }
    return true;
}

// ---- folders ----

std::shared_ptr<CSaveGameDirEntry> CSaveGameDir::FindLive(const std::string& name) const
{
    auto it = mChildren.find(name);
    if (it == mChildren.end() || !it->second->IsLive())
        return nullptr;
    return it->second;
}

std::shared_ptr<CSaveGameDir> CSaveGameDir::FindLiveDir(const std::string& name) const
{
    std::shared_ptr<CSaveGameDirEntry> entry = FindLive(name);
    if (!entry || !entry->IsDirectory())
        return nullptr;
    return std::static_pointer_cast<CSaveGameDir>(entry);
}

std::shared_ptr<CSaveGameFile> CSaveGameDir::FindLiveFile(const std::string& name) const
{
    std::shared_ptr<CSaveGameDirEntry> entry = FindLive(name);
    if (!entry || entry->IsDirectory())
        return nullptr;
    return std::static_pointer_cast<CSaveGameFile>(entry);
}

void CSaveGameDir::SetChild(const std::string& name, std::shared_ptr<CSaveGameDirEntry> entry)
{
    mChildren[name] = std::move(entry);
}

std::shared_ptr<CSaveGameDir> CSaveGameDir::AddDirectory(const std::string& name)
{
    auto dir = std::make_shared<CSaveGameDir>(name, SAVE_ACTION_STORE, 0);
    mChildren[name] = dir;
    return dir;
}

std::shared_ptr<CSaveGameFile> CSaveGameDir::AddFile(const std::string& name, int copyFlag)
{
    auto file = std::make_shared<CSaveGameFile>(name, SAVE_ACTION_STORE, copyFlag);
    // A file written where one is being deleted or was moved aside (a broken profile kept as
    // ".corrupted") replaces a disk file that must not become the backup.
    auto old = mChildren.find(name);
    if (old != mChildren.end() && !old->second->IsDirectory() && old->second->GetAction() == SAVE_ACTION_DELETE)
        file->TakeOverFrom(static_cast<const CSaveGameFile&>(*old->second));
    mChildren[name] = file;
    return file;
}

bool CSaveGameDir::RenameChild(const std::string& oldName, const std::string& newName, bool replace)
{
    std::shared_ptr<CSaveGameFile> old = FindLiveFile(oldName);
    if (!old || oldName == newName)
        return false;
    if (replace && FindLive(newName))
        mChildren.erase(newName);
    if (FindLive(newName))
        return false;
    std::shared_ptr<CSaveGameDirEntry> copy = old->Clone();
    copy->SetName(newName);
    copy->SetCopyFlag(1);
    copy->SetAction(SAVE_ACTION_STORE);
    mChildren[newName] = copy;
    old->SetAction(SAVE_ACTION_DELETE);
    old->SetMovedAway(true);
    return true;
}

void CSaveGameDir::Visit(const std::string& path, IDirectoryOperation& operation)
{
    std::vector<std::string> parts = SplitSavePath(path);
    // "." and ".." would lead a write out of the user folder: such paths do not walk.
    if (parts.empty())
        return;
    if (!HasOnlyPlainParts(parts)) {
        LogRefusedPath(path);
        return;
    }
    CSaveGameDir* folder = this;
    std::shared_ptr<CSaveGameDir> keep;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        keep = folder->FindLiveDir(parts[i]);
        if (!keep)
            return;
        folder = keep.get();
    }
    operation.Execute(*folder, parts.back());
}

std::shared_ptr<CSaveGameDirEntry> CSaveGameDir::Clone() const
{
    auto copy = std::make_shared<CSaveGameDir>(mName, SAVE_ACTION_NONE, mCopyFlag);
    for (const auto& child : mChildren) {
        std::shared_ptr<CSaveGameDirEntry> childCopy = child.second->Clone();
        childCopy->SetAction(child.second->GetAction());
        copy->mChildren[child.first] = childCopy;
    }
    return copy;
}

void CSaveGameDir::Dump(int depth) const
{
    char line[4096];
    std::snprintf(line, sizeof(line), "%s (Action: %s)", mName.c_str(), SaveActionName(mAction));
    PrintIndented(depth, line);
    for (const auto& child : mChildren)
        child.second->Dump(depth + 1);
}

void CSaveGameDir::Commit()
{
    for (auto it = mChildren.begin(); it != mChildren.end();) {
        int action = it->second->GetAction();
        if (action == SAVE_ACTION_DELETE) {
            it = mChildren.erase(it);
            continue;
        }
        if (action != SAVE_ACTION_ERROR)
            it->second->Commit();
        ++it;
    }
    if (mAction != SAVE_ACTION_ERROR)
        mAction = SAVE_ACTION_NONE;
}

void CSaveGameDir::Merge(const CSaveGameDirEntry& other)
{
    if (!IsLive() || !other.IsDirectory())
        return;
    const CSaveGameDir& otherDir = static_cast<const CSaveGameDir&>(other);
    for (const auto& child : otherDir.mChildren) {
        std::shared_ptr<CSaveGameDirEntry> mine = FindLive(child.first);
        if (mine && mine->IsDirectory() == child.second->IsDirectory())
            mine->Merge(*child.second);
    }
}

bool CSaveGameDir::HasPendingChanges() const
{
    if (mAction == SAVE_ACTION_STORE || mAction == SAVE_ACTION_DELETE)
        return true;
    for (const auto& child : mChildren) {
        if (child.second->HasPendingChanges())
            return true;
    }
    return false;
}

bool CSaveGameDir::Flush(const std::string& folderPath, const SaveFlushContext& context) const
{
    std::string path = mName.empty() ? folderPath : folderPath + mName + "/";
    bool ok = true;
    // A folder of the tree that became a link on the disk would lead every write below it out of
    // the user folder.
    if (!mName.empty() && platform::IsLink(StripTrailingSlash(path))) {
        SaveCacheLog("Refused folder %s: it is a link; nothing is written into it", path.c_str());
        return false;
    }
    if (mAction == SAVE_ACTION_STORE) {
        platform::FolderResult made = platform::MakeFolder(StripTrailingSlash(path));
        bool created = made != platform::FolderResult::Failed;
        SaveCacheLog("Creating physical directory %s... %s", path.c_str(), created ? "Ok" : "Error");
        ok = created;
    }
    // Copies first: a rename is carried out as "write the new name, then delete the old one",
    // and the new name must be on the disk before the old file goes.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& child : mChildren) {
            bool isCopy = child.second->GetCopyFlag() != 0;
            if ((pass == 0) != isCopy)
                continue;
            if (!child.second->Flush(path, context))
                ok = false;
        }
    }
    if (mAction == SAVE_ACTION_DELETE) {
        bool removed = rmdir(StripTrailingSlash(path).c_str()) == 0;
        SaveCacheLog("Deleting physical directory %s... %s", path.c_str(), removed ? "Ok" : "Error");
        if (!removed)
            ok = false;
    }
    return ok;
}

// ---- the cache ----

void CSaveGameCache::Reset()
{
    mRoot.reset();
    mConfig = SaveGameCacheConfig();
}

bool CSaveGameCache::Init(const std::string& diskFolder)
{
    mRoot = std::make_unique<CSaveGameDir>("", SAVE_ACTION_STORE, 0);
    if (!ScanFolder(0, *mRoot, diskFolder))
        return false;
    mRoot->Commit();
    SaveCacheLog("Cache file system:");
    mRoot->Dump(0);
    return true;
}

bool CSaveGameCache::ScanFolder(int depth, CSaveGameDir& folder, const std::string& diskPath)
{
    if (mConfig.deepestFolder >= 0 && depth > mConfig.deepestFolder) {
        SaveCacheLog("Max folder depth reached. Ignoring folder %s", diskPath.c_str());
        return false;
    }
    DIR* dir = opendir(diskPath.empty() ? "." : diskPath.c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        // Names the cache could not address again ("." and "..", or with a separator) are left
        // alone on the disk.
        if (platform::IsPlainName(name))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string childPath = ChildDiskPath(diskPath, name);
        struct stat st;
        if (lstat(childPath.c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            RestoreMissingFromBackup(folder, diskPath, name, names);
        if (S_ISDIR(st.st_mode)) {
            std::shared_ptr<CSaveGameDir> child = folder.AddDirectory(name);
            ScanFolder(depth + 1, *child, childPath);
        } else if (S_ISREG(st.st_mode)) {
            if (!mConfig.namesKept.empty() && mConfig.namesKept.count(name) == 0)
                continue;
            int copyFlag = EndsWith(name, ".old") || EndsWith(name, ".backup") ? 1 : 0;
            std::shared_ptr<CSaveGameFile> file = folder.AddFile(name, copyFlag);
            file->LoadFromDisk(childPath, mConfig);
            // What the scan read is on the disk already. (Settled here rather than by the
            // commit, which would also forget that the disk file was found damaged.)
            file->SetAction(SAVE_ACTION_NONE);
        }
    }
    return true;
}

// A kept file can be missing while its ".backup" is there: a crash between moving the file to
// its backup and moving the new content in leaves exactly that. The good backup then stands in
// for the file, as it does for a damaged one; nothing on the disk changes until the file is
// stored again.
bool CSaveGameCache::RestoreMissingFromBackup(CSaveGameDir& folder, const std::string& diskPath,
                                              const std::string& name, const std::vector<std::string>& names)
{
    static const std::string kBackup = ".backup";
    if (!EndsWith(name, kBackup) || name.size() == kBackup.size())
        return false;
    std::string base = name.substr(0, name.size() - kBackup.size());
    if (std::binary_search(names.begin(), names.end(), base))
        return false;
    if (!mConfig.namesKept.empty() && mConfig.namesKept.count(base) == 0)
        return false;
    std::string basePath = ChildDiskPath(diskPath, base);
    if (!FindValidationRule(basePath, mConfig, nullptr))
        return false;
    auto file = std::make_shared<CSaveGameFile>(base, SAVE_ACTION_NONE, 0);
    // Loads the backup only when it passes the file's check; a backup that fails it is left alone.
    if (!file->LoadFromDisk(basePath, mConfig))
        return false;
    folder.SetChild(base, file);
    return true;
}

std::shared_ptr<CSaveGameFile> CSaveGameCache::OpenFile(const std::string& path, ESaveFileMode mode)
{
    COpenFileOp op(mode, mConfig);
    if (mRoot)
        mRoot->Visit(path, op);
    SaveCacheLog("Opening file %s... %s", path.c_str(), op.result ? "Ok" : "Error opening");
    return op.result;
}

std::shared_ptr<CSaveGameDir> CSaveGameCache::CreateDirectory(const std::string& path)
{
    CCreateDirOp op;
    if (mRoot)
        mRoot->Visit(path, op);
    SaveCacheLog("Creating directory %s... %s", path.c_str(), op.result ? "Ok" : "Error creating");
    return op.result;
}

bool CSaveGameCache::DeleteFile(const std::string& path)
{
    CDeleteFileOp op;
    if (mRoot)
        mRoot->Visit(path, op);
    SaveCacheLog("Deleting file %s... %s", path.c_str(), op.result ? "Ok" : "Error deleting");
    return op.result;
}

bool CSaveGameCache::DeleteDirectory(const std::string& path)
{
    CDeleteDirOp op;
    if (mRoot)
        mRoot->Visit(path, op);
    SaveCacheLog("Deleting directory %s... %s", path.c_str(), op.result ? "Ok" : "Error deleting");
    return op.result;
}

bool CSaveGameCache::RenameFile(const std::string& from, const std::string& to, bool replace)
{
    std::vector<std::string> fromParts = SplitSavePath(from);
    std::vector<std::string> toParts = SplitSavePath(to);
    if (fromParts.empty() || fromParts.size() != toParts.size() ||
        !std::equal(fromParts.begin(), fromParts.end() - 1, toParts.begin()))
        return false;
    CRenameFileOp op(toParts.back(), replace);
    if (!platform::IsPlainName(toParts.back()))
        LogRefusedPath(to);
    else if (mRoot)
        mRoot->Visit(from, op);
    SaveCacheLog("Renaming file %s -> %s... %s", from.c_str(), to.c_str(), op.result ? "Ok" : "Error renaming");
    return op.result;
}

bool CSaveGameCache::FileExists(const std::string& path)
{
    CFileExistsOp op;
    if (mRoot)
        mRoot->Visit(path, op);
    return op.result;
}

bool CSaveGameCache::DirectoryExists(const std::string& path)
{
    CDirExistsOp op;
    if (mRoot)
        mRoot->Visit(path, op);
    return op.result;
}

std::vector<std::string> CSaveGameCache::GetFileList(const std::string& path)
{
    std::vector<std::string> parts = SplitSavePath(path);
    if (parts.empty())
        SaveCacheLog("Getting file list for root directory...");
    else
        SaveCacheLog("Getting file list for %s...", path.c_str());
    std::vector<std::string> names;
    if (mRoot) {
        if (parts.empty()) {
            ListNames(*mRoot, names);
        } else {
            CFileListOp op;
            mRoot->Visit(path, op);
            names = std::move(op.result);
        }
    }
    for (const std::string& name : names)
        SaveCacheLog("  %s", name.c_str());
    return names;
}

CSaveGameCache& GetSaveGameCache()
{
    static CSaveGameCache cache;
    return cache;
}

void InitSaveGameCache()
{
    SaveGameCacheConfig& config = GetSaveGameCache().GetConfig();
    config.deepestFolder = 2;
    config.largestFile = 8u * 1024u * 1024u;
    // The run save's backup is kept too: it is the run's first fallback when the save itself is
    // damaged, and a fallback the game cannot see is one it cannot use.
    // The backup's own stale copy (set aside by an earlier load) is kept in view so that a later
    // load can see it, and delete it.
    config.namesKept = {"settings.lua",     "profile.lua",         "saveData.lua",
                        "undoSave.lua",     "undoLastSave.lua",    "saveData.lua.old",
                        "saveData.lua.backup", "saveData.lua.backup.old", "tuning.lua"};
    // "settings.lua" must run and set `Settings`, not only compile: a file that compiles but fails
    // when run (or sets nothing) would pass, load as the defaults, and at the next write become
    // the ".backup" in place of the good copy, so the player's settings would be lost for good.
    // The run saves likewise must run and set `GameData`: an empty run save compiles, and taken
    // as the run it would hide the good backup beside it.
    config.checkRules = {{"settings.lua", "Settings"},     {"profile.lua", "Profile"}, {"saveData.lua", "GameData"},
                         {"undoSave.lua", "GameData"},     {"undoLastSave.lua", "GameData"}, {"tuning.lua", ""}};
    RescanSaveGameCache();
}

void RescanSaveGameCache() { GetSaveGameCache().Init(GetUserFolder(false)); }
