/*
 * Keeps a table of voices and sums them into one stereo buffer, resampling each sample from its
 * own rate to the mixer's. The setters change the voice and bus tables; Mix reads those tables,
 * moves the voices forward and erases the ones that have ended. There is no lock here, so the
 * owner must keep calls from overlapping with Mix.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace SoundRuntime {

void Mixer::Play(uint32_t voice, std::shared_ptr<const Sample> sample, bool loop, const std::string& bus,
                 float pitch, const std::vector<std::pair<std::shared_ptr<const Sample>, float>>& layers)
{
    // Built as a fresh Voice, so a restart under the same id also resets position and fade. A null
    // main sample still takes slot 0, which keeps the extra layers at index 1 and up for
    // SetLayerGain.
    Voice v;
    v.layers.push_back(Layer{std::move(sample), 1.0f});
    for (const auto& layer : layers)
        v.layers.push_back(Layer{layer.first, layer.second});
    v.loop = loop;
    v.bus = bus;
    v.pitch = (pitch > 0.0f && std::isfinite(pitch)) ? pitch : 1.0f;
    mVoices[voice] = std::move(v);
}

void Mixer::Stop(uint32_t voice, float fadeSeconds)
{
    auto it = mVoices.find(voice);
    if (it == mVoices.end())
        return;
    // Written as a negated test so that NaN also ends the voice at once instead of reaching the
    // division below.
    if (!(fadeSeconds > 0.0f)) {
        mVoices.erase(it);
        return;
    }
    Voice& v = it->second;
    if (v.fading)
        return;  // a second fade does not restart the first
    v.fading = true;
    // Half a second at 48000 Hz gives 1/24000 per frame, so fadeGain falls from 1 to 0 in about
    // 24000 frames.
    v.fadeStep = 1.0f / (fadeSeconds * static_cast<float>(mRate));
}

void Mixer::SetPitch(uint32_t voice, float pitch)
{
    auto it = mVoices.find(voice);
    if (it != mVoices.end() && pitch > 0.0f && std::isfinite(pitch))
        it->second.pitch = pitch;
}

void Mixer::SetLayerGain(uint32_t voice, size_t layer, float gain)
{
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || layer >= it->second.layers.size() || !std::isfinite(gain))
        return;
    it->second.layers[layer].gain = std::max(0.0f, gain);
}

void Mixer::SetBus(const std::string& bus, float volume, bool muted)
{
    BusState& state = mBuses[bus];
    state.volume = std::isfinite(volume) ? std::max(0.0f, volume) : 1.0f;
    state.muted = muted;
}

float Mixer::BusGain(const std::string& bus) const
{
    float gain = 1.0f;
    // The voice's own bus is multiplied by the master bus: 0.5 and 0.5 give 0.25. A bus that was
    // never set counts as 1. The break below keeps a voice placed directly on the master bus from
    // being scaled by it twice.
    for (const std::string& name : {bus, std::string(MASTER_BUS)}) {
        auto it = mBuses.find(name);
        if (it == mBuses.end())
            continue;
        if (it->second.muted)
            return 0.0f;
        gain *= it->second.volume;
        if (name == MASTER_BUS)
            break;
    }
    return gain;
}

void Mixer::Mix(float* out, int frameCount)
{
    if (frameCount <= 0)
        return;
    std::fill(out, out + static_cast<size_t>(frameCount) * 2, 0.0f);
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        Voice& v = it->second;
        const float busGain = BusGain(v.bus);
        // Each layer's step through its own frames per frame of ours, and the voice's length in
        // our frames (the longest layer; shorter layers loop under it).
        double length = 0.0;
        for (const Layer& layer : v.layers) {
            if (!layer.sample || layer.sample->FrameCount() == 0)
                continue;
            double ratio = RateRatio(*layer.sample);
            length = std::max(length, static_cast<double>(layer.sample->FrameCount()) / ratio);
        }
        bool ended = length <= 0.0;
        for (int f = 0; f < frameCount && !ended; ++f) {
            if (v.position >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                // Keeping the remainder instead of going to 0 holds the loop in time: position
                // 100.5 in a length of 100 goes on at 0.5.
                v.position = std::fmod(v.position, length);
            }
            float gain = busGain;
            if (v.fading) {
                v.fadeGain -= v.fadeStep;
                if (v.fadeGain <= 0.0f) {
                    ended = true;
                    break;
                }
                gain *= v.fadeGain;
            }
            if (gain > 0.0f) {
                for (const Layer& layer : v.layers) {
                    if (!layer.sample || layer.gain <= 0.0f)
                        continue;
                    const Sample& sample = *layer.sample;
                    const size_t n = sample.FrameCount();
                    if (n == 0)
                        continue;
                    const double at = std::fmod(v.position * RateRatio(sample), static_cast<double>(n));
                    const size_t i0 = static_cast<size_t>(at);
                    // The last frame blends towards the first one when looping, and holds its own
                    // value otherwise.
                    const size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
                    const float frac = static_cast<float>(at - static_cast<double>(i0));
                    const float g = gain * layer.gain;
                    const size_t ch = static_cast<size_t>(sample.channels);
                    const float* d = sample.frames.data();
                    for (size_t c = 0; c < 2; ++c) {
                        const size_t k = ch == 1 ? 0 : c;
                        const float a = d[i0 * ch + k];
                        const float b = d[i1 * ch + k];
                        out[static_cast<size_t>(f) * 2 + c] += g * (a + (b - a) * frac);
                    }
                }
            }
            // Advances for muted voices too, so they come back in time and still end.
            v.position += v.pitch;
        }
        if (ended)
            it = mVoices.erase(it);
        else
            ++it;
    }
    // Clamped after the voices are summed: two at 0.8 make 1.6, written as 1.
    for (int i = 0; i < frameCount * 2; ++i)
        out[i] = std::max(-1.0f, std::min(1.0f, out[i]));
}

double Mixer::RateRatio(const Sample& sample) const
{
    return sample.rate > 0 ? static_cast<double>(sample.rate) / static_cast<double>(mRate) : 1.0;
}

}  // namespace SoundRuntime
