#pragma once
// The audible half of our sound runtime, without any device: voices that play decoded samples
// through named buses, mixed into a stereo float buffer. The runtime's clock still decides when an
// event starts and stops; the mixer only makes it heard. Kept free of SDL so that mixing is tested
// without an audio device.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SoundRuntime {

// A decoded sample: interleaved float frames of one or two channels at its own rate (0 = the
// mixer's rate). Kept at the file's rate; the mixer steps through it at the ratio of the rates.
struct Sample {
    std::vector<float> frames;
    int channels = 2;
    int rate = 0;
    size_t FrameCount() const { return channels > 0 ? frames.size() / static_cast<size_t>(channels) : 0; }
};

class Mixer {
public:
    // The master bus: every other bus is heard through it.
    static constexpr const char* MASTER_BUS = "bus:/";

    explicit Mixer(int rate) : mRate(rate > 0 ? rate : 44100) {}

    // Starts (or restarts) the voice of one event instance. `layers` are extra samples heard
    // along with the main one at their own gain (0 = silent until a parameter raises it).
    void Play(uint32_t voice, std::shared_ptr<const Sample> sample, bool loop, const std::string& bus,
              float pitch, const std::vector<std::pair<std::shared_ptr<const Sample>, float>>& layers = {});
    // Ends a voice: at once when fadeSeconds is 0 or less, else with a linear fade.
    void Stop(uint32_t voice, float fadeSeconds);
    void SetPitch(uint32_t voice, float pitch);
    void SetLayerGain(uint32_t voice, size_t layer, float gain);
    void SetBus(const std::string& bus, float volume, bool muted);

    // Adds nothing but what plays: writes `frameCount` stereo frames into `out` (overwriting it).
    void Mix(float* out, int frameCount);

    bool IsPlaying(uint32_t voice) const { return mVoices.count(voice) != 0; }
    size_t VoiceCount() const { return mVoices.size(); }
    int GetRate() const { return mRate; }

private:
    struct Layer {
        std::shared_ptr<const Sample> sample;
        float gain = 1.0f;
    };
    struct Voice {
        std::vector<Layer> layers;  // the main sample first
        bool loop = false;
        std::string bus;
        float pitch = 1.0f;
        double position = 0.0;  // in frames of the mixer's rate, advanced by the pitch
        bool fading = false;
        float fadeGain = 1.0f;
        float fadeStep = 0.0f;  // gain lost per frame while fading
    };
    struct BusState {
        float volume = 1.0f;
        bool muted = false;
    };
    float BusGain(const std::string& bus) const;
    double RateRatio(const Sample& sample) const;

    int mRate;
    std::map<uint32_t, Voice> mVoices;
    std::map<std::string, BusState> mBuses;
};

}  // namespace SoundRuntime
