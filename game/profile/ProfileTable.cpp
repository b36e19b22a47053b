#include "game/profile/ProfileTable.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Localization.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTableState.h"
#include "platform/os/Log.h"

namespace {

constexpr size_t kLongestId = 32;

struct SquadEntry {
    const char* prefix;
    int cost;
};

const SquadEntry kSquads[] = {
    {"Archive_A", 0},     {"Rust_A", 2},        {"Pinnacle_A", 2},    {"Detritus_A", 3},      {"Archive_B", 3},
    {"Rust_B", 3},        {"Pinnacle_B", 3},    {"Detritus_B", 4},    {"Random", INT_MAX},    {"Custom", INT_MAX},
    {"Secret", 25},       {"Squad_Bomber", 4},  {"Squad_Spiders", 4}, {"Squad_Mist", 4},      {"Squad_Heat", 4},
    {"Squad_Cataclysm", 4}, {"Squad_Advanced6", 4},
};

std::unordered_map<std::string, Profile>& Table() { return GetProfileTable().table; }
Profile& DefaultProfile() { return GetProfileTable().standby; }

// A log-safe form of a name that came from outside (a folder, a setting, a typed text).
std::string Quoted(const std::string& text) { return LuaWriter::QuoteString(text); }

std::string FolderOf(const std::string& id) { return GetUserFolder(false) + "profile_" + id; }

// Taken: a profile of the table, or anything at all by that folder name in the user folder.
bool IdTaken(const std::string& id)
{
    if (Table().count(id) != 0)
        return true;
    std::string folder = FolderOf(id);
    return DirectoryExists(folder) || FileExists(folder) || DirectoryExists(folder, true) || FileExists(folder, true);
}

// A new id from the base: the base itself when free, else base + "_2", "_3" ... (shortened so
// that the id stays within the limit).
std::string FreshId(const std::string& base)
{
    if (!IdTaken(base))
        return base;
    for (int n = 2; n < 100000; ++n) {
        std::string suffix = "_" + std::to_string(n);
        std::string candidate = base.substr(0, kLongestId - suffix.size()) + suffix;
        if (!IdTaken(candidate))
            return candidate;
    }
    return "";
}

}  // namespace

bool IsValidProfileId(const std::string& id)
{
    if (id.empty() || id.size() > kLongestId)
        return false;
    for (unsigned char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool IsInsideUserFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path root = fs::weakly_canonical(fs::path(GetUserFolder(false)), error);
    if (error)
        return false;
    fs::path target = fs::weakly_canonical(fs::path(path), error);
    if (error)
        return false;
    fs::path relative = target.lexically_relative(root);
    if (relative.empty() || relative == ".")
        return false;
    return *relative.begin() != "..";
}

void ProfileTable::SetLua(LuaEnv& env)
{
    lua = &env;
    standby = Profile(env);
}

Profile ProfileTable::MakeProfile() const { return lua ? Profile(*lua) : Profile(); }

Profile* GetProfile(const std::string& id)
{
    const std::string& key = id.empty() ? GetProfileTable().currentId : id;
    auto it = Table().find(key);
    return it == Table().end() ? &DefaultProfile() : &it->second;
}

bool HasCurrentProfile() { return Table().count(GetProfileTable().currentId) != 0; }

const std::string& GetCurrentProfileId() { return GetProfileTable().currentId; }

std::string GetProfileFolder() { return HasCurrentProfile() ? GetProfile("")->GetFolder() : ""; }

std::vector<std::string> GetProfileIds() { return GetProfileTable().ids; }

std::vector<std::string> GetProfileNames() { return GetProfileTable().names; }

bool ProfileNameExists(const std::string& name)
{
    for (const auto& entry : Table())
        if (entry.second.visible_name == name)
            return true;
    return false;
}

void ScanProfiles()
{
    Table().clear();
    GetProfileTable().ids.clear();
    GetProfileTable().names.clear();
    std::string user = GetUserFolder(false);
    for (const std::string& name : ListFolder(user)) {
        if (name.compare(0, 8, "profile_") != 0)
            continue;
        Log("Found profile: %s\n", name.c_str());
        if (!DirectoryExists(user + name)) {
            Log("Error, %s is not a directory\n", name.c_str());
            continue;
        }
        std::string id = name.substr(8);
        if (!IsValidProfileId(id)) {
            Log("Error, %s is not a valid profile folder name\n", Quoted(name).c_str());
            continue;
        }
        LoadProfileFolder(id);
    }
    // The remembered id is used only when it names one of the profiles just found. Otherwise no
    // profile is chosen, and the setting is left as it is (its folder may come back).
    std::string last = GetSettingsStore().lastProfile;
    if (last.empty() || (IsValidProfileId(last) && Table().count(last) != 0)) {
        SetCurrentProfile(last);
    } else {
        Log("Error: the last profile %s was not found\n", Quoted(last).c_str());
        GetProfile("")->FlushBufferedSave();
        GetProfileTable().currentId.clear();
    }
    std::fflush(stdout);
}

void LoadProfileFolder(const std::string& id)
{
    if (!IsValidProfileId(id) || !IsInsideUserFolder(FolderOf(id))) {
        Log("Error: %s is not a valid profile id\n", Quoted(id).c_str());
        return;
    }
    Profile& profile = Table()[id];
    profile = GetProfileTable().MakeProfile();
    profile.Init(false, id, id);
    profile.Load();
    auto at = std::find(GetProfileTable().ids.begin(), GetProfileTable().ids.end(), id);
    if (at == GetProfileTable().ids.end()) {
        GetProfileTable().ids.push_back(id);
        GetProfileTable().names.push_back(profile.visible_name);
    } else if (static_cast<size_t>(at - GetProfileTable().ids.begin()) < GetProfileTable().names.size()) {
        GetProfileTable().names[static_cast<size_t>(at - GetProfileTable().ids.begin())] = profile.visible_name;
    }
}

std::string MakeProfileId(const std::string& name)
{
    if (IsValidProfileId(name))
        return name;
    for (const char* fallback : {"Alpha", "Beta", "Charlie"})
        if (Table().count(fallback) == 0)
            return fallback;
    return "Default";
}

bool CreateProfile(const std::string& name, bool tips)
{
    // A new profile never takes over an existing one: a taken id is replaced by a fresh one.
    std::string id = FreshId(MakeProfileId(name));
    if (id.empty() || !IsInsideUserFolder(FolderOf(id))) {
        Log("Error: no profile folder could be found for %s\n", Quoted(name).c_str());
        return false;
    }
    Profile& profile = Table()[id];
    profile = GetProfileTable().MakeProfile();
    profile.Init(tips, id, name);
    profile.Save();
    GetProfileTable().ids.push_back(id);
    GetProfileTable().names.push_back(name);
    bool saved = profile.Save();
    SetCurrentProfile(id);
    return saved;
}

void SetCurrentProfile(const std::string& id)
{
    GetProfile("")->FlushBufferedSave();
    GetProfileTable().currentId = Table().count(id) != 0 ? id : std::string();
    GetSettingsStore().lastProfile = GetProfileTable().currentId;
    SaveSettings();
}

bool DeleteProfileFiles(const std::string& id)
{
    if (!IsValidProfileId(id) || Table().count(id) == 0)
        return false;
    std::string folder = FolderOf(id);
    if (!IsInsideUserFolder(folder)) {
        Log("Error: the folder of profile %s is not inside the user folder\n", Quoted(id).c_str());
        return false;
    }
    folder += "/";
    static const char* const kFiles[] = {"profile.lua",        "saveData.lua",        "undoSave.lua",
                                         "undoLastSave.lua",   "saveData.lua.old",    "profile.lua.backup",
                                         "saveData.lua.backup", "profile.lua.corrupted", "saveData.lua.corrupted"};
    for (const char* file : kFiles)
        if (FileExists(folder + file))
            DeleteUserFile(folder + file);
    // Whatever else the folder holds goes with it: the cache's own files, and the files only the
    // disk knows of (backups of the run saves, kept broken files), which are handed to the cache
    // as deletions so that the writer removes them before the folder.
    for (const std::string& file : ListFolder(folder))
        if (FileExists(folder + file))
            DeleteUserFile(folder + file);
    for (const std::string& file : ListFolder(folder, true))
        if (!FileExists(folder + file) && FileExists(folder + file, true) && WriteUserFile(folder + file, ""))
            DeleteUserFile(folder + file);
    bool removed = DeleteFolderContents(folder);
    RequestSave();
    if (!removed)
        return false;
    // Both lists by the id's position, so that they stay parallel even when two profiles show
    // the same name.
    auto at = std::find(GetProfileTable().ids.begin(), GetProfileTable().ids.end(), id);
    if (at != GetProfileTable().ids.end()) {
        size_t index = static_cast<size_t>(at - GetProfileTable().ids.begin());
        GetProfileTable().ids.erase(at);
        if (index < GetProfileTable().names.size())
            GetProfileTable().names.erase(GetProfileTable().names.begin() + static_cast<long>(index));
    }
    Table().erase(id);
    if (GetProfileTable().currentId == id)
        SetCurrentProfile("");
    RequestSave();
    return true;
}

void ResetProfiles()
{
    // The profiles go; the environment the table was handed at set-up stays.
    LuaEnv* lua = GetProfileTable().lua;
    GetProfileTable() = ProfileTable();
    if (lua)
        GetProfileTable().SetLua(*lua);
}

std::string GetSquadPrefix(int squad)
{
    if (squad < 0 || squad >= static_cast<int>(std::size(kSquads)))
        return "";
    return kSquads[squad].prefix;
}

std::string GetSquadDisplayName(int squad) { return GetText("TipTitle_" + GetSquadPrefix(squad)); }

int GetSquadUnlockCost(int squad)
{
    if (squad < 0 || squad >= static_cast<int>(std::size(kSquads)))
        return 0;
    return kSquads[squad].cost;
}
