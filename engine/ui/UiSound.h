#pragma once
// The sounds of widgets and windows go through here: the request reaches the sound module and is
// also kept in a short log, so that the widgets' tests can tell which sound an action played
// without a sound runtime.
#include <string>
#include <vector>

void PlayUiSound(const std::string& path);
// The paths asked for since the last reset, oldest first (at most 256).
const std::vector<std::string>& GetUiSoundLog();
void ResetUiSoundLog();
