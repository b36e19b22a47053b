// STAND-IN: silent; no sound runtime, banks, events or buses yet.
#include "Utilities/SoundControl.h"

void SoundControl::Init() {}
void SoundControl::Update() {}
void SoundControl::Release() {}
void PlaySound(const std::string&) {}
void SetAllMuted(bool) {}
void ApplyVolumeSettings() {}
