#pragma once
// The in-memory mirror of the user folder. Every read of a user file is served from here and
// every change is only recorded on the entry ("Store" or "Delete"); the background writer later
// carries the recorded changes out on a copy of the tree, so saving never blocks a frame.
// Paths are relative to the user folder and "/" is the only separator.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

enum ESaveFileMode { SAVE_FILE_CLOSED = 0, SAVE_FILE_READ = 1, SAVE_FILE_WRITE = 2, SAVE_FILE_APPEND = 3 };

enum ESaveAction { SAVE_ACTION_NONE = 0, SAVE_ACTION_ERROR = 1, SAVE_ACTION_STORE = 2, SAVE_ACTION_DELETE = 3 };

// "No action", "Error", "Store", "Delete".
const char* SaveActionName(int action);

struct SaveGameCacheConfig {
    // File names the scan keeps (exact, case-sensitive); empty keeps every file.
    std::set<std::string> namesKept;
    // File name -> check: empty means "must compile", else the global that must be true.
    std::unordered_map<std::string, std::string> checkRules;
    size_t largestFile = 8u * 1024u * 1024u;
    // -1 = no limit.
    int deepestFolder = -1;
};

// What one flush needs besides the tree; the writer hands a copy to its thread so that the
// thread never reads the settings store or the live configuration.
struct SaveFlushContext {
    SaveGameCacheConfig config;
    bool disableBackups = false;
};

class CSaveGameDir;

class CSaveGameDirEntry {
public:
    CSaveGameDirEntry(const std::string& name, int action, int copyFlag)
        : mName(name), mAction(action), mCopyFlag(copyFlag)
    {
    }
    virtual ~CSaveGameDirEntry() = default;
    virtual bool IsDirectory() const = 0;
    virtual std::shared_ptr<CSaveGameDirEntry> Clone() const = 0;
    virtual void Dump(int depth) const = 0;
    virtual void Commit() = 0;
    virtual void Merge(const CSaveGameDirEntry& other) = 0;
    virtual bool HasPendingChanges() const = 0;
    virtual bool Flush(const std::string& folderPath, const SaveFlushContext& context) const = 0;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    int GetAction() const { return mAction; }
    void SetAction(int action) { mAction = action; }
    int GetCopyFlag() const { return mCopyFlag; }
    void SetCopyFlag(int flag) { mCopyFlag = flag; }
    // In its folder's map and neither marked "Delete" nor "Error".
    bool IsLive() const { return mAction != SAVE_ACTION_DELETE && mAction != SAVE_ACTION_ERROR; }

protected:
    std::string mName;
    int mAction;
    int mCopyFlag;
};

class CSaveGameFile : public CSaveGameDirEntry {
public:
    CSaveGameFile(const std::string& name, int action, int copyFlag) : CSaveGameDirEntry(name, action, copyFlag) {}

    bool IsDirectory() const override { return false; }
    std::shared_ptr<CSaveGameDirEntry> Clone() const override;
    void Dump(int depth) const override;
    void Commit() override;
    void Merge(const CSaveGameDirEntry& other) override;
    bool HasPendingChanges() const override;
    bool Flush(const std::string& folderPath, const SaveFlushContext& context) const override;

    bool Open(ESaveFileMode mode);
    size_t Read(void* destination, size_t n);
    // n, or 0 when the file is not open for writing or no room could be made.
    size_t Write(const void* source, size_t n);
    bool Reserve(size_t n);
    // Back to closed mode with both positions at 0; the action is kept.
    void Close();
    // Read mode only, and only to a position before the end.
    bool Seek(size_t position);
    bool LoadFromDisk(const std::string& path, const SaveGameCacheConfig& config);

    size_t GetSize() const { return mSize; }
    size_t GetCapacity() const { return mCapacity; }
    size_t GetReadPosition() const { return mReadPos; }
    ESaveFileMode GetMode() const { return mMode; }
    const char* GetData() const { return mBuffer.get(); }
    // This entry replaces one that was deleted or moved aside (a profile that failed to load,
    // kept as ".corrupted"). When the disk file still holds what was moved aside, the next write
    // leaves the backup as it is: a file that failed is never made the backup.
    void TakeOverFrom(const CSaveGameFile& old);
    bool IsDiskUnfit() const { return mDiskDamaged || mDiskReplaced; }
    // Marks a deletion that is one half of a rename: the content lives on under the new name, and
    // the file's ".backup" (an earlier good state) is not deleted with it.
    void SetMovedAway(bool moved) { mMovedAway = moved; }
    bool IsMovedAway() const { return mMovedAway; }
    // True while the content is what the disk holds and the next write of this file will move
    // that disk file to its ".backup" (nothing stored since the last write started, the disk file
    // neither damaged nor replaced).
    bool WillBecomeBackup() const { return mAction == SAVE_ACTION_NONE && !mDiskDamaged && !mDiskReplaced; }
    std::string GetContent() const { return mSize ? std::string(mBuffer.get(), mSize) : std::string(); }

private:
    std::unique_ptr<char[]> mBuffer;
    ESaveFileMode mMode = SAVE_FILE_CLOSED;
    size_t mReadPos = 0;
    size_t mWritePos = 0;
    size_t mSize = 0;
    size_t mCapacity = 0;
    // Set when the scan found the disk file broken and took its backup instead; the next write
    // then leaves the good backup in place rather than moving the broken file over it.
    bool mDiskDamaged = false;
    bool mDiskReplaced = false;
    bool mMovedAway = false;
    // Size and hash of the content moved aside (while mDiskReplaced).
    size_t mReplacedSize = 0;
    size_t mReplacedHash = 0;
};

// One step of a path walk: runs on the folder that holds the last part of the path.
class IDirectoryOperation {
public:
    virtual ~IDirectoryOperation() = default;
    virtual void Execute(CSaveGameDir& folder, const std::string& name) = 0;
};

template <typename T>
class ITypedDirectoryOperation : public IDirectoryOperation {
public:
    T result;
};

template <typename T>
class ITypedDirectoryOperationWithValue : public ITypedDirectoryOperation<T> {
public:
    ITypedDirectoryOperationWithValue() { this->result = T(); }
};

class CSaveGameDir : public CSaveGameDirEntry {
public:
    using ChildMap = std::map<std::string, std::shared_ptr<CSaveGameDirEntry>>;

    CSaveGameDir(const std::string& name, int action, int copyFlag) : CSaveGameDirEntry(name, action, copyFlag) {}

    bool IsDirectory() const override { return true; }
    std::shared_ptr<CSaveGameDirEntry> Clone() const override;
    void Dump(int depth) const override;
    void Commit() override;
    void Merge(const CSaveGameDirEntry& other) override;
    bool HasPendingChanges() const override;
    bool Flush(const std::string& folderPath, const SaveFlushContext& context) const override;

    // Walks the path to the folder holding its last part and runs the operation there.
    void Visit(const std::string& path, IDirectoryOperation& operation);
    std::shared_ptr<CSaveGameDir> AddDirectory(const std::string& name);
    std::shared_ptr<CSaveGameFile> AddFile(const std::string& name, int copyFlag);
    bool RenameChild(const std::string& oldName, const std::string& newName, bool replace);

    // The live entry of that name, or null.
    std::shared_ptr<CSaveGameDirEntry> FindLive(const std::string& name) const;
    std::shared_ptr<CSaveGameDir> FindLiveDir(const std::string& name) const;
    std::shared_ptr<CSaveGameFile> FindLiveFile(const std::string& name) const;
    void SetChild(const std::string& name, std::shared_ptr<CSaveGameDirEntry> entry);
    void RemoveChild(const std::string& name) { mChildren.erase(name); }
    const ChildMap& GetChildren() const { return mChildren; }
    size_t GetChildCount() const { return mChildren.size(); }

private:
    ChildMap mChildren;
};

class CSaveGameCache {
public:
    // Replaces the tree with a scan of the disk folder.
    bool Init(const std::string& diskFolder);
    std::shared_ptr<CSaveGameFile> OpenFile(const std::string& path, ESaveFileMode mode);
    std::shared_ptr<CSaveGameDir> CreateDirectory(const std::string& path);
    bool DeleteFile(const std::string& path);
    bool DeleteDirectory(const std::string& path);
    bool RenameFile(const std::string& from, const std::string& to, bool replace);
    bool FileExists(const std::string& path);
    bool DirectoryExists(const std::string& path);
    std::vector<std::string> GetFileList(const std::string& path);

    bool ScanFolder(int depth, CSaveGameDir& folder, const std::string& diskPath);
    bool RestoreMissingFromBackup(CSaveGameDir& folder, const std::string& diskPath, const std::string& name,
                                  const std::vector<std::string>& names);

    // The live root (null before the first Init).
    CSaveGameDir* GetRoot() { return mRoot.get(); }
    SaveGameCacheConfig& GetConfig() { return mConfig; }
    // No tree and the configuration of a program that never called InitSaveGameCache (tests).
    void Reset();

private:
    std::unique_ptr<CSaveGameDir> mRoot;
    SaveGameCacheConfig mConfig;
};

CSaveGameCache& GetSaveGameCache();
// Sets the kept names, check rules and limits, then scans the user folder.
void InitSaveGameCache();
void RescanSaveGameCache();

// "Save game cache: <message>" on standard output, flushed.
void SaveCacheLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Runs the check of a kept script file on the disk file itself (never through the cache): it must
// compile, and with a check it must run, set that global, and copy as data the way its reader
// copies it. why (when given) receives the reason of a failure.
bool ValidateLuaFile(const std::string& path, const std::string& check, size_t largestFile,
                     std::string* why = nullptr);
bool FindValidationRule(const std::string& path, const SaveGameCacheConfig& config, std::string* check);
std::vector<std::string> SplitSavePath(const std::string& path);
std::string JoinSavePath(const std::vector<std::string>& parts, size_t first);
void DeletePhysicalFile(const std::string& path);

// Points inside the write of one kept file, in order: half of the new content is in the
// temporary file, all of it is (and on the disk), the old file became the backup, the new file
// replaced it.
enum class SaveWritePoint { TempHalfWritten, TempWritten, BackupKept, Replaced };
// Called at each point with the path of the file being written (on the writer's thread). Tests of
// a crash during a save set it in a child process to stop that process at an exact point; null
// (the default) costs nothing.
using SaveWriteObserver = void (*)(SaveWritePoint point, const std::string& path);
void SetSaveWriteObserver(SaveWriteObserver observer);
