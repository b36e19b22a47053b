#pragma once
// The sample game's sounds, synthesised by code: short effects for the interface, weapons,
// impacts, explosions and movement, ambience beds and a few music pieces. Everything is made from
// oscillators, noise and envelopes with fixed seeds, so every build writes the same files.
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

struct SoundFile {
    std::string name;            // file name inside the sounds folder, e.g. "ui_confirm.wav"
    std::vector<float> samples;  // mono, -1..1, at kRate
};

// Every sound the sample banks name.
std::vector<std::string> SampleSoundNames();
// Renders one of them; false for a name it does not know.
bool RenderSampleSound(const std::string& name, SoundFile* out);
// Writes 16-bit mono PCM WAV.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error);
// Renders every sample sound into `folder` (created when missing).
bool GenerateSampleSounds(const std::string& folder, std::string& error);

}  // namespace soundgen
