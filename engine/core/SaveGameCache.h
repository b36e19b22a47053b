#pragma once
// The in-memory mirror of the user folder. Paths are relative to the user folder.
#include <memory>
#include <string>
#include <vector>

enum ESaveFileMode { SAVE_FILE_CLOSED = 0, SAVE_FILE_READ = 1, SAVE_FILE_WRITE = 2, SAVE_FILE_APPEND = 3 };

class CSaveGameFile {
public:
    bool Open(ESaveFileMode mode);
    size_t Read(void* destination, size_t n);
    size_t Write(const void* source, size_t n);
    // Back to closed mode with both positions at 0.
    void Close();
    size_t GetSize() const { return mData.size(); }
    size_t GetReadPosition() const { return mReadPos; }
    ESaveFileMode GetMode() const { return mMode; }
    bool Seek(size_t position);

    std::string diskPath;

private:
    std::vector<char> mData;
    ESaveFileMode mMode = SAVE_FILE_CLOSED;
    size_t mReadPos = 0;
};

class CSaveGameCache {
public:
    bool Init(const std::string& diskFolder);
    CSaveGameFile* OpenFile(const std::string& path, ESaveFileMode mode);
    bool CreateDirectory(const std::string& path);
    bool DeleteFile(const std::string& path);
    bool DeleteDirectory(const std::string& path);
    bool RenameFile(const std::string& from, const std::string& to, bool replace);
    bool FileExists(const std::string& path);
    bool DirectoryExists(const std::string& path);
    std::vector<std::string> GetFileList(const std::string& path);

private:
    std::string mFolder;
    std::vector<std::unique_ptr<CSaveGameFile>> mOpenFiles;
};

CSaveGameCache& GetSaveGameCache();
void InitSaveGameCache();
