#include "engine/core/Settings.h"

#include <GL/glew.h>
#include <cmath>
#include <cstdio>
#include <lua.hpp>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "engine/core/Language.h"
#include "engine/core/SaveThread.h"
#include "engine/core/TextUtil.h"
#include "engine/script/ScriptNamedValues.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaWriter.h"
#include "platform/os/Log.h"

namespace {

// A key is written as ["key"] and read back by running the file, so a key holding a quote, a
// backslash or a control character could end the string early and put its own code into the
// file. Such keys can only come from a damaged or hand-edited file; they are neither taken
// from the file nor written to it.
bool IsSafeSettingKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (unsigned char c : key) {
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// A Lua number as an int: finite, within range, truncated toward zero.
bool NumberToInt(lua_State* L, int index, int& out)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        return false;
    double value = lua_tonumber(L, index);
    if (!std::isfinite(value) || value < -2147483648.0 || value >= 2147483648.0)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The array part of the table at index, element 1 upward, until the first nil. Elements that
// are not ints are given as nothing (the flag says which).
std::vector<std::pair<bool, int>> ReadIntList(lua_State* L, int index)
{
    std::vector<std::pair<bool, int>> list;
    if (!lua_istable(L, index))
        return list;
    size_t count = lua_objlen(L, index);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, index, static_cast<int>(i));
        int value = 0;
        bool ok = NumberToInt(L, -1, value);
        lua_pop(L, 1);
        list.emplace_back(ok, value);
    }
    return list;
}

void ApplySettingsTable(lua_State* L, SettingsStore& store)
{
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Only string keys name settings; lua_tostring on a number key would upset lua_next.
        if (lua_type(L, -2) != LUA_TSTRING) {
            lua_pop(L, 1);
            continue;
        }
        size_t length = 0;
        const char* raw = lua_tolstring(L, -2, &length);
        std::string key(raw, length);
        int value = -1;
        if (key == "hotkeys" || key == "hotkeys2") {
            std::vector<std::pair<bool, int>> keys = ReadIntList(L, -1);
            if (keys.size() > store.hotkeys.size())
                Log("Error: settings: \"%s\" holds %zu keys and the game binds %zu; the rest are left out\n",
                    key.c_str(), keys.size(), store.hotkeys.size());
            for (size_t i = 0; i < keys.size() && i < store.hotkeys.size(); ++i) {
                if (!keys[i].first)
                    continue;
                if (key == "hotkeys")
                    store.hotkeys[i].firstKey = keys[i].second;
                else
                    store.hotkeys[i].secondKey = keys[i].second;
            }
        } else if (key == "mutations") {
            if (lua_istable(L, -1)) {
                store.mutations.clear();
                for (const auto& id : ReadIntList(L, -1)) {
                    if (id.first)
                        store.mutations.push_back(id.second);
                }
            }
        } else if (key == "last_profile") {
            store.lastProfile = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        } else if (key == "store_client_id" || key == "store_client_secret") {
            std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
            (key == "store_client_id" ? store.storeClientId : store.storeClientSecret) = text;
        } else if (key == "uuid") {
            // Written by older versions; not used.
        } else if (IsSafeSettingKey(key) && NumberToInt(L, -1, value)) {
            store.settings[key] = value;
        } else {
            // The line itself is the fixed one log readers look for; the key follows on its own
            // line (shortened and quoted: it comes from the file) so that the user can find it.
            Log("Invalid unused settings value\n");
            Log("Settings key of that value: %s\n", LuaWriter::QuoteString(TruncateUtf8(key, 64)).c_str());
        }
        lua_pop(L, 1);
    }
}

}  // namespace

SettingsStore& GetSettingsStore()
{
    // The default keys are there from the start, so key tests work before the first load.
    static SettingsStore store = [] {
        SettingsStore made;
        for (int i = 0; i < HOTKEY_COUNT; ++i)
            made.hotkeys.push_back(GetDefaultHotkey(i));
        return made;
    }();
    return store;
}

int GetSetting(const std::string& key, int defaultValue)
{
    auto& map = GetSettingsStore().settings;
    auto it = map.find(key);
    if (it != map.end())
        return it->second;
    map[key] = defaultValue;
    return defaultValue;
}

void SetSetting(const std::string& key, int value)
{
    auto& settings = GetSettingsStore().settings;
    auto it = settings.find(key);
    if (it != settings.end() && it->second == value)
        return;
    settings[key] = value;
    // The scripts' named values (layout places, colours, numbers) may follow a setting.
    ForgetScriptNamedValues();
}

bool HasSetting(const std::string& key) { return GetSettingsStore().settings.count(key) != 0; }

void ToggleSetting(const std::string& key) { SetSetting(key, GetSetting(key, 0) != 1 ? 1 : 0); }

void ResetSettings()
{
    g_TextureTarget = GL_TEXTURE_2D;
    ResetHotkeys();
    currentLanguage = LanguageIdFromName(GetLanguageName(0));
    SettingsStore& store = GetSettingsStore();
    store.settings.clear();
    ForgetScriptNamedValues();
    store.lastProfile.clear();
    store.storeClientId.clear();
    store.storeClientSecret.clear();
}

void LoadSettings()
{
    ResetSettings();
    std::string path = GetUserFolder(false) + "settings.lua";
    if (!FileExists(path)) {
        Log("No settings file found\n");
        return;
    }
    // A temporary environment; the file is data, so the host runs it where it can build
    // tables and values but reach nothing else. Errors are reported by the host.
    LuaEnv env;
    env.Init();
    if (!env.LoadAndRunFile(false, path) || !env.GlobalExists("Settings"))
        return;
    SettingsStore& store = GetSettingsStore();
    lua_State* L = env.GetState();
    luabind::object settings = env.GetGlobal("Settings");
    settings.push(L);
    if (lua_istable(L, -1))
        ApplySettingsTable(L, store);
    lua_pop(L, 1);
    if (env.GlobalExists("last_profile"))
        store.lastProfile = env.GetGlobalString("last_profile", "");
    currentLanguage = LanguageIdFromName(GetLanguageName(GetSetting("language", 0)));
    ForgetScriptNamedValues();
}

std::string BuildSettingsText()
{
    const SettingsStore& store = GetSettingsStore();
    LuaWriter writer;
    writer.BeginTable("Settings");
    writer.NewLine();
    writer.NewLine();
    for (const auto& entry : store.settings) {
        if (!IsSafeSettingKey(entry.first))
            continue;
        writer.AddInt(entry.first, entry.second);
        writer.NewLine();
    }
    writer.AddIntArray("mutations", store.mutations);
    writer.NewLine();
    writer.NewLine();
    writer.BeginTable("hotkeys");
    for (const HotkeyEntry& entry : store.hotkeys)
        writer.AddInt("", entry.firstKey);
    writer.EndTable();
    writer.BeginTable("hotkeys2");
    for (const HotkeyEntry& entry : store.hotkeys)
        writer.AddInt("", entry.secondKey);
    writer.EndTable();
    writer.NewLine();
    writer.AddString("last_profile", store.lastProfile);
    if (!store.storeClientId.empty())
        writer.AddString("store_client_id", store.storeClientId);
    if (!store.storeClientSecret.empty())
        writer.AddString("store_client_secret", store.storeClientSecret);
    writer.EndTable();
    return writer.text;
}

void SaveSettings()
{
    WriteUserFile(GetUserFolder(false) + "settings.lua", BuildSettingsText());
    RequestSave();
}

std::string GetVersionString() { return "1.2.93 (3-12-2024)"; }
