#pragma once
// Settings: every preference is an int stored by name. A read gives the default for a missing
// key and inserts it, so "settings.lua" in the user folder holds every preference the program
// has read. The store also keeps the key bindings, the active mutations and the last profile.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/KeyBindings.h"

struct SettingsStore {
    std::unordered_map<std::string, int> settings;
    std::vector<HotkeyEntry> hotkeys;
    std::vector<int> mutations;
    std::string lastProfile;
    // The store runtime's credentials ("store_client_id", "store_client_secret"): only ever put
    // there by whoever ships the game, passed to the store at start-up, written back unchanged and
    // never printed.
    std::string storeClientId;
    std::string storeClientSecret;
};

SettingsStore& GetSettingsStore();

int GetSetting(const std::string& key, int defaultValue);
void SetSetting(const std::string& key, int value);
bool HasSetting(const std::string& key);
// 1 when the current value (read with default 0) is not 1, else 0.
void ToggleSetting(const std::string& key);
// Back to the program's defaults: default keys, the store's language (else English), an empty
// map and no last profile. The active mutations stay.
void ResetSettings();
// Reads "settings.lua" from the user folder (through the save-file cache).
void LoadSettings();
// The text of "settings.lua" for the current store.
std::string BuildSettingsText();
// Records "settings.lua" in the cache and requests a save.
void SaveSettings();
std::string GetVersionString();
