#pragma once
// Sound over the sound runtime: one-shot events by path, music, buses and volumes.
#include <string>

class SoundControl {
public:
    static void Init();
    static void Update();
    static void Release();
};

void PlaySound(const std::string& path);
void SetAllMuted(bool muted);
void ApplyVolumeSettings();
