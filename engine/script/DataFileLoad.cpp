/*
 * Brings a data file's globals into a script environment by running the text in a separate
 * DataFileState and copying the result over only once it has run. The environment's own state
 * serves twice, first as the source of constants the file may read, then as the target of the
 * copy. One loader filters by name and lets the caller's check refuse the data; the other applies
 * the caller's budgets and a size limit.
 */
#include "engine/script/DataFileLoad.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <memory>

#include "Utilities/FileHelper.h"
#include "engine/script/DataFile.h"
#include "engine/script/LuaEnv.h"
#include "platform/os/Log.h"

bool LoadDataFileOnly(LuaEnv& env, const std::string& path, const std::set<std::string>& names,
                      const std::function<std::string(DataFileState&)>& check)
{
    if (!env.GetState())
        return false;
    if (!FileExists(path)) {
        Log("%s doesn't exist!\n", path.c_str());
        return false;
    }
    int handle = OpenFile(path);
    if (handle < 0) {
        Log("Error opening %s!\n", path.c_str());
        return false;
    }
    const uint32_t size = GetFileSize(handle);
    std::unique_ptr<char[]> buffer = ReadBytes(handle, size, true);
    CloseFile(handle);
    // Built from a C string, so the text ends at the first zero byte.
    const std::string text(buffer.get());

    DataFileState data;
    data.SetConstantSource(env.GetState());
    data.TakeOnly(names);
    std::string error;
    if (!data.Run(text, path))
        error = data.GetError();
    else if (check)
        error = check(data);
    // The copy is tried only while error is empty, so a failed run or a refusal by the check
    // leaves the environment's globals untouched.
    if (error.empty() && !data.CopyGlobalsInto(env.GetState()))
        error = data.GetError();
    if (error.empty())
        return true;
    Log("LoadFile Error: %s\n", error.c_str());
    env.SetLastError("Lua Error: " + error);
    return false;
}

namespace {
// The file from the disk, refused before it is read when it is larger than any data file.
bool ReadLimitedFile(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > static_cast<std::streamoff>(DataFileState::kLargestFile)) {
        error = "it has " + std::to_string(static_cast<long long>(size)) + " bytes; a data file has at most " +
                std::to_string(DataFileState::kLargestFile);
        return false;
    }
    in.seekg(0, std::ios::beg);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "it cannot be read";
        return false;
    }
    // Cuts the text at its first zero byte: with one at index 3 of 6 bytes, 3 remain. Without one,
    // find gives npos, the largest size, and min keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    return true;
}
}  // namespace

bool LoadDataFileWithin(LuaEnv& env, const std::string& path, const DataFileState::Limits& limits, std::string& error)
{
    error.clear();
    lua_State* L = env.GetState();
    if (!L) {
        error = "no script state";
        return false;
    }
    std::string text;
    // A read failure is told only through error; the environment's last error keeps its old value,
    // unlike after a refusal below.
    if (!ReadLimitedFile(path, text, error))
        return false;
    {
        DataFileState data;
        data.SetLimits(limits);
        data.SetConstantSource(L);
        if (data.Run(text, path) && data.CopyGlobalsInto(L))
            return true;
        error = data.GetError();
    }
    // The file's own state is closed above; what a refused copy left in this one goes now, not
    // whenever the collector would have come round to it.
    lua_gc(L, LUA_GCCOLLECT, 0);
    env.SetLastError("Lua Error: " + error);
    return false;
}
