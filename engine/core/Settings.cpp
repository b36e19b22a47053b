// STAND-IN: the settings map lives in memory only; "settings.lua" is neither read nor written
// yet, and there are no key bindings, mutations or last profile in it.
#include "engine/core/Settings.h"

#include <map>

namespace {
std::map<std::string, int>& Map()
{
    static std::map<std::string, int> settings;
    return settings;
}
}

int GetSetting(const std::string& key, int defaultValue)
{
    auto it = Map().find(key);
    if (it != Map().end())
        return it->second;
    Map()[key] = defaultValue;
    return defaultValue;
}

void SetSetting(const std::string& key, int value) { Map()[key] = value; }

bool HasSetting(const std::string& key) { return Map().count(key) != 0; }

void LoadSettings() {}

void SaveSettings() {}

std::string GetVersionString() { return "0.1.0"; }

void ResetSettings() { Map().clear(); }
