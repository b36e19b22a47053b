#pragma once
// The engine's only way to files. Paths that begin with the user folder are served by the
// save-file cache; every other path (the installation folder) goes to disk. "/" is the only
// separator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Bytes read so far from the file last opened on disk (the resource archive seeks with it).
extern int FileReadPosition;

// The user folder, ending with "/": documents + "/My Games/Vornholt/" + subfolder, or
// "user/" + subfolder under the installation folder as fallback. The log flag prints the steps.
std::string GetUserFolder(bool log);
// Finds the user folder, logs it and leaves the empty probe file "io_test.txt" in it.
void CheckUserFolder();
// Selects another set of user files; the name must be one plain folder name (or empty for none).
bool SetUserSubfolder(const std::string& name);
const std::string& GetUserSubfolder();
// Forgets the subfolder and the folder found (it is looked up afresh on the next call; tests).
void ResetUserFolder();

bool IsUserPath(const std::string& path);
std::string ToUserRelativePath(const std::string& path);

std::string GetWorkingDir();
std::string GetResourcePath(const std::string& name);

int OpenFile(const std::string& path);
void CloseFile(int handle);
uint32_t GetFileSize(int handle);
void SeekFile(int handle, uint32_t position);
uint32_t ReadUInt32(int handle);
std::string ReadString(int handle);
// A new buffer of count bytes (one more, zero, when terminate is set), filled from the file.
std::unique_ptr<char[]> ReadBytes(int handle, uint32_t count, bool terminate);

bool WriteUserFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path, bool raw = false);
bool DirectoryExists(const std::string& path, bool raw = false);
bool CreateUserDirectory(const std::string& path);
std::vector<std::string> ListFolder(const std::string& path, bool raw = false);
void DeleteUserFile(const std::string& path);
bool DeleteFolderContents(const std::string& path);
void MoveUserFile(const std::string& from, const std::string& to);
void RenameUserFile(const std::string& from, const std::string& to, bool replace);
uint32_t ByteSwap32(uint32_t value);

// Closes every handle and restarts the id counter (tests).
void ResetFileHandles();
