#pragma once
// Settings: one map from key to int, kept in "settings.lua" in the user folder. A read gives the
// default for a missing key and inserts it, so the file holds every preference the program read.
#include <string>

int GetSetting(const std::string& key, int defaultValue);
void SetSetting(const std::string& key, int value);
bool HasSetting(const std::string& key);
void LoadSettings();
void SaveSettings();
std::string GetVersionString();
// Empties the map (tests).
void ResetSettings();
