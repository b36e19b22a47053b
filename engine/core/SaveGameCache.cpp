// STAND-IN: no memory mirror yet. Every operation goes straight to the disk folder, a file
// opened for writing reaches the disk when it is closed, and nothing is checked or backed up.
#include "engine/core/SaveGameCache.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Utilities/FileHelper.h"
#include "platform/os/PlatformOS.h"

bool CSaveGameFile::Open(ESaveFileMode mode)
{
    if (mMode != SAVE_FILE_CLOSED || mode == SAVE_FILE_CLOSED)
        return false;
    mMode = mode;
    mReadPos = 0;
    if (mode == SAVE_FILE_READ || mode == SAVE_FILE_APPEND) {
        std::ifstream in(diskPath, std::ios::binary);
        mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        mData.clear();
    }
    return true;
}

size_t CSaveGameFile::Read(void* destination, size_t n)
{
    if (mMode != SAVE_FILE_READ)
        return 0;
    size_t count = std::min(n, mData.size() - mReadPos);
    std::copy(mData.begin() + static_cast<long>(mReadPos), mData.begin() + static_cast<long>(mReadPos + count),
              static_cast<char*>(destination));
    mReadPos += count;
    return count;
}

size_t CSaveGameFile::Write(const void* source, size_t n)
{
    if (mMode != SAVE_FILE_WRITE && mMode != SAVE_FILE_APPEND)
        return 0;
    const char* bytes = static_cast<const char*>(source);
    mData.insert(mData.end(), bytes, bytes + n);
    return n;
}

bool CSaveGameFile::Seek(size_t position)
{
    if (mMode != SAVE_FILE_READ || position >= mData.size())
        return false;
    mReadPos = position;
    return true;
}

void CSaveGameFile::Close()
{
    if (mMode == SAVE_FILE_WRITE || mMode == SAVE_FILE_APPEND) {
        std::ofstream out(diskPath, std::ios::binary | std::ios::trunc);
        out.write(mData.data(), static_cast<std::streamsize>(mData.size()));
    }
    mMode = SAVE_FILE_CLOSED;
    mReadPos = 0;
}

bool CSaveGameCache::Init(const std::string& diskFolder)
{
    mFolder = diskFolder;
    return true;
}

CSaveGameFile* CSaveGameCache::OpenFile(const std::string& path, ESaveFileMode mode)
{
    auto file = std::make_unique<CSaveGameFile>();
    file->diskPath = mFolder + path;
    bool ok = true;
    if (mode == SAVE_FILE_READ && (!platform::IsAccessible(file->diskPath) || platform::IsFolder(file->diskPath)))
        ok = false;
    if (ok)
        ok = file->Open(mode);
    std::printf("Save game cache: Opening file %s... %s\n", path.c_str(), ok ? "Ok" : "Error opening");
    if (!ok)
        return nullptr;
    mOpenFiles.push_back(std::move(file));
    return mOpenFiles.back().get();
}

bool CSaveGameCache::CreateDirectory(const std::string& path)
{
    return platform::MakeFolder(mFolder + path) == platform::FolderResult::Created;
}

bool CSaveGameCache::DeleteFile(const std::string& path) { return std::remove((mFolder + path).c_str()) == 0; }

bool CSaveGameCache::DeleteDirectory(const std::string& path) { return std::remove((mFolder + path).c_str()) == 0; }

bool CSaveGameCache::RenameFile(const std::string& from, const std::string& to, bool replace)
{
    if (!replace && platform::IsAccessible(mFolder + to))
        return false;
    return std::rename((mFolder + from).c_str(), (mFolder + to).c_str()) == 0;
}

bool CSaveGameCache::FileExists(const std::string& path)
{
    return platform::IsAccessible(mFolder + path) && !platform::IsFolder(mFolder + path);
}

bool CSaveGameCache::DirectoryExists(const std::string& path) { return platform::IsFolder(mFolder + path); }

std::vector<std::string> CSaveGameCache::GetFileList(const std::string& path) { return platform::ListFolder(mFolder + path); }

CSaveGameCache& GetSaveGameCache()
{
    static CSaveGameCache cache;
    return cache;
}

void InitSaveGameCache() { GetSaveGameCache().Init(GetUserFolder(false)); }
