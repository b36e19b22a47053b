#pragma once
// The audio device behind the audible runtime: an SDL audio device whose callback runs the mixer,
// and the decoding of the banks' sample files (WAV through SDL, OGG Vorbis through stb_vorbis).
// Every call comes from the main thread and takes the device lock around the mixer, which the
// callback uses on SDL's audio thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Mixer.h"

namespace SoundRuntime {

class AudioOutput {
public:
    // Opens the default audio device. Returns null (and the runtime stays silent) when no device
    // opens, or when the driver is SDL's "dummy" driver, which is what tests run with.
    static std::unique_ptr<AudioOutput> Open();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Decodes a sample file once and keeps it; null (logged) when it cannot be read.
    std::shared_ptr<const Sample> Load(const std::string& path);

    void Play(uint32_t voice, std::shared_ptr<const Sample> sample, bool loop, const std::string& bus, float pitch,
              const std::vector<std::pair<std::shared_ptr<const Sample>, float>>& layers);
    void Stop(uint32_t voice, float fadeSeconds);
    void SetPitch(uint32_t voice, float pitch);
    void SetLayerGain(uint32_t voice, size_t layer, float gain);
    void SetBus(const std::string& bus, float volume, bool muted);
    bool IsPlaying(uint32_t voice);
    const std::string& GetDriver() const { return mDriver; }

private:
    AudioOutput(uint32_t device, int rate, bool ownsSubsystem, std::string driver);
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t mDevice;
    bool mOwnsSubsystem;
    std::string mDriver;
    Mixer mMixer;
    std::map<std::string, std::shared_ptr<const Sample>> mSamples;
};

// Decodes a WAV or Ogg Vorbis file into float frames at its own rate; false when it cannot.
bool DecodeSampleFile(const std::string& path, Sample* out, std::string* error);

}  // namespace SoundRuntime
