#include "engine/script/DataFileLoad.h"

#include <cstdint>
#include <cstdio>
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
    const std::string text(buffer.get());

    DataFileState data;
    data.SetConstantSource(env.GetState());
    data.TakeOnly(names);
    std::string error;
    if (!data.Run(text, path))
        error = data.GetError();
    else if (check)
        error = check(data);
    if (error.empty() && !data.CopyGlobalsInto(env.GetState()))
        error = data.GetError();
    if (error.empty())
        return true;
    Log("LoadFile Error: %s\n", error.c_str());
    env.SetLastError("Lua Error: " + error);
    return false;
}
