/*
 * Decodes sound files into float samples and plays them through one SDL device, whose callback
 * pulls mixed frames from the mixer. Load decodes a path once, keeps the result and hands out
 * shared pointers, which callers pass to Play. The callback runs on SDL's audio thread, so the
 * public calls that reach the mixer take the device lock; the sample cache is not used by the
 * callback and goes without it. Open returns an object only when a driver other than the dummy one
 * and a device are available, and nullptr means silence.
 */
#include "platform/sound/AudioOutput.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/os/Log.h"

namespace SoundRuntime {

namespace {

constexpr int kRate = 44100;
// A sample file of the banks is at most ten minutes long; anything claiming more is refused
// before it is converted.
constexpr size_t kMaxSeconds = 600;

void LogLine(const std::string& line)
{
    Log("%s\n", line.c_str());
}

// Only the text is lowered, so the suffix must be given in lower case: "A.OGG" matches ".ogg".
bool EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

// Converts raw samples of any SDL format to float, one or two channels, at the file's own rate
// (the mixer steps through it at the ratio of the rates).
bool Convert(SDL_AudioFormat format, int channels, int sourceRate, const uint8_t* data, size_t bytes, Sample* out,
             std::string* error)
{
    if (channels < 1 || channels > 8 || sourceRate < 1000 || sourceRate > 384000) {
        *error = "unsupported channel count or rate";
        return false;
    }
    // Bytes for one sample on every channel: 16-bit stereo gives 2 * 2 = 4. The zero check below
    // guards the division.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    if (frameBytes == 0 || bytes / frameBytes > static_cast<size_t>(sourceRate) * kMaxSeconds) {
        *error = "sample too long";
        return false;
    }
    SDL_AudioCVT cvt;
    // Mono stays mono; files with more than two channels are mixed down to stereo.
    const int outChannels = channels == 1 ? 1 : 2;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), sourceRate) < 0) {
        *error = SDL_GetError();
        return false;
    }
    // Drops a partial frame at the end: 10 bytes at 4 per frame leave 8.
    const size_t len = bytes - bytes % frameBytes;
    // SDL converts in place, so the buffer must hold the largest intermediate size, len *
    // len_mult; 16-bit input doubles when it becomes float. The extra 16 bytes keep the buffer
    // non-empty for empty input.
    std::vector<uint8_t> buffer(len * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1) + 16);
    if (len)
        std::memcpy(buffer.data(), data, len);
    cvt.len = static_cast<int>(len);
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        *error = SDL_GetError();
        return false;
    }
    // len_cvt holds the result size only after a conversion has run; data that was already in the
    // right format keeps its length.
    const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    out->frames.resize(outBytes / sizeof(float));
    if (!out->frames.empty())
        std::memcpy(out->frames.data(), buffer.data(), out->frames.size() * sizeof(float));
    out->channels = outChannels;
    out->rate = sourceRate;
    // frames counts single floats, not stereo pairs, so an odd count such as 5 is cut to 4 for two
    // channels.
    out->frames.resize(out->frames.size() - out->frames.size() % static_cast<size_t>(outChannels));
    return true;
}

}  // namespace

// Picks the decoder by file name: ".ogg" goes to stb_vorbis, everything else is read as WAV. On
// failure out->frames is left empty; error may be null.
bool DecodeSampleFile(const std::string& path, Sample* out, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    out->frames.clear();
    if (EndsWith(path, ".ogg")) {
        int channels = 0;
        int sourceRate = 0;
        short* decoded = nullptr;
        int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &sourceRate, &decoded);
        if (frames < 0 || !decoded) {
            *error = "not a readable Ogg Vorbis file";
            return false;
        }
        bool ok = Convert(AUDIO_S16SYS, channels, sourceRate, reinterpret_cast<const uint8_t*>(decoded),
                          static_cast<size_t>(frames) * static_cast<size_t>(channels) * sizeof(short), out, error);
        // stb_vorbis allocates this buffer with malloc and leaves freeing it to the caller.
        std::free(decoded);
        return ok;
    }
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) {
        *error = SDL_GetError();
        return false;
    }
    bool ok = Convert(format.format, format.channels, format.freq, data, bytes, out, error);
    SDL_FreeWAV(data);
    return ok;
}

std::unique_ptr<AudioOutput> AudioOutput::Open()
{
    bool ownsSubsystem = false;
    // Remembers whether the audio subsystem was started here, so that one started elsewhere is not
    // shut down with this object.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            LogLine(std::string("Sound output: silent (no audio: ") + SDL_GetError() + ")");
            return nullptr;
        }
        ownsSubsystem = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string name = driver ? driver : "";
    // SDL's dummy driver accepts sound and discards it, so it is treated as having no device.
    if (name.empty() || name == "dummy") {
        LogLine("Sound output: silent (no audio device)");
        if (ownsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    SDL_AudioSpec have;
    // The callback needs the object, which needs the device: the device starts paused and gets
    // its user data before it is unpaused.
    std::unique_ptr<AudioOutput> output(new AudioOutput(0, kRate, ownsSubsystem, name));
    want.userdata = output.get();
    // The last 0 allows no changes to the format: SDL converts for the hardware itself, and the
    // callback can rely on stereo floats at kRate.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        LogLine(std::string("Sound output: silent (") + SDL_GetError() + ")");
        return nullptr;  // the destructor quits the subsystem it started
    }
    // mDevice was 0 until now, which is how the destructor knows there is no device to close after
    // a failed open.
    output->mDevice = device;
    SDL_PauseAudioDevice(device, 0);
    LogLine("Sound output: " + name);
    return output;
}

AudioOutput::AudioOutput(uint32_t device, int rate, bool ownsSubsystem, std::string driver)
    : mDevice(device), mOwnsSubsystem(ownsSubsystem), mDriver(std::move(driver)), mMixer(rate)
{
}

// Closing the device comes first: it ends the callbacks, which use mMixer, before the members are
// destroyed.
AudioOutput::~AudioOutput()
{
    if (mDevice)
        SDL_CloseAudioDevice(mDevice);
    if (mOwnsSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes)
{
    // SDL holds the device lock while it calls us.
    auto* output = static_cast<AudioOutput*>(self);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    output->mMixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Returns null for an unreadable file and remembers that too, so the file is not tried again
// during this object's life. Decoding runs without the device lock and does not hold up the
// callback.
std::shared_ptr<const Sample> AudioOutput::Load(const std::string& path)
{
    auto it = mSamples.find(path);
    if (it != mSamples.end())
        return it->second;
    auto sample = std::make_shared<Sample>();
    std::string error;
    std::shared_ptr<const Sample> result;
    if (DecodeSampleFile(path, sample.get(), &error))
        result = sample;
    else
        LogLine("Sound sample " + path + " cannot be read: " + error);
    mSamples[path] = result;  // a broken file is reported once
    return result;
}

void AudioOutput::Play(uint32_t voice, std::shared_ptr<const Sample> sample, bool loop, const std::string& bus,
                       float pitch, const std::vector<std::pair<std::shared_ptr<const Sample>, float>>& layers)
{
    // While the lock is held the callback cannot run, so the mixer is not changed in the middle of
    // a Mix; the methods below rely on the same rule.
    SDL_LockAudioDevice(mDevice);
    mMixer.Play(voice, std::move(sample), loop, bus, pitch, layers);
    SDL_UnlockAudioDevice(mDevice);
}

void AudioOutput::Stop(uint32_t voice, float fadeSeconds)
{
    SDL_LockAudioDevice(mDevice);
    mMixer.Stop(voice, fadeSeconds);
    SDL_UnlockAudioDevice(mDevice);
}

void AudioOutput::SetPitch(uint32_t voice, float pitch)
{
    SDL_LockAudioDevice(mDevice);
    mMixer.SetPitch(voice, pitch);
    SDL_UnlockAudioDevice(mDevice);
}

void AudioOutput::SetLayerGain(uint32_t voice, size_t layer, float gain)
{
    SDL_LockAudioDevice(mDevice);
    mMixer.SetLayerGain(voice, layer, gain);
    SDL_UnlockAudioDevice(mDevice);
}

void AudioOutput::SetBus(const std::string& bus, float volume, bool muted)
{
    SDL_LockAudioDevice(mDevice);
    mMixer.SetBus(bus, volume, muted);
    SDL_UnlockAudioDevice(mDevice);
}

bool AudioOutput::IsPlaying(uint32_t voice)
{
    SDL_LockAudioDevice(mDevice);
    bool playing = mMixer.IsPlaying(voice);
    SDL_UnlockAudioDevice(mDevice);
    // The answer is a snapshot: the voice may end as soon as the lock is released.
    return playing;
}

}  // namespace SoundRuntime
