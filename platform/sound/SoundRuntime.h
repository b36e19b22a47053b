#pragma once
// Our own small sound runtime: a system that loads banks (a plain text format listing events),
// hands out event descriptions and instances, keeps buses with volume and mute, and advances a
// clock in `System::Update`. It makes no noise, but it keeps time: a one-shot ends after the
// length its bank gives, a stop with fade-out ends after the event's fade time, and the
// "stopped" callback fires from `Update` when an instance stops. Everything the game asks of it
// is recorded (what started, with which parameters, on which bus at which volume), so tests can
// check the sound module without hearing it. When an audio device opens at `Initialize`, the
// same events are also heard: the banks name a sample file per event, and the output mixes what
// the clock says is playing (AudioOutput, Mixer).
//
// Handles are small values (a system and an id). A handle whose object is gone, or that never
// named one, answers RESULT_ERR_INVALID_HANDLE; ids are never reused, so a stale handle stays
// stale.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Mixer.h"

namespace SoundRuntime {

using Result = int;
constexpr Result RESULT_OK = 0;
constexpr Result RESULT_ERR_FILE_BAD = 13;
constexpr Result RESULT_ERR_FILE_NOTFOUND = 18;
constexpr Result RESULT_ERR_INVALID_HANDLE = 30;
constexpr Result RESULT_ERR_INVALID_PARAM = 31;
constexpr Result RESULT_ERR_TRUNCATED = 43;
constexpr Result RESULT_ERR_ALREADY_LOADED = 46;
constexpr Result RESULT_ERR_UNINITIALIZED = 67;
constexpr Result RESULT_ERR_NOT_FOUND = 74;
constexpr Result RESULT_ERR_HEADER_MISMATCH = 20;

// The interface version this header describes; `System::Create` refuses another.
constexpr unsigned HEADER_VERSION = 0x00011012;

// A readable description of a result.
const char* ErrorString(Result result);

enum StopMode { STOP_ALLOWFADEOUT = 0, STOP_IMMEDIATE = 1 };

enum PlaybackState { PLAYBACK_PLAYING = 0, PLAYBACK_STOPPING = 1, PLAYBACK_STOPPED = 2, PLAYBACK_STARTING = 3 };

// Callback type bits for `EventInstance::SetCallback`.
constexpr unsigned CALLBACK_STOPPED = 0x20;

class System;
class EventInstance;
class AudioOutput;

using EventCallback = Result (*)(unsigned type, EventInstance instance, void* parameters);

class EventInstance {
public:
    EventInstance() = default;
    EventInstance(System* system, uint32_t id) : mSystem(system), mId(id) {}
    Result Start() const;
    Result Stop(StopMode mode) const;
    // Frees the instance once it has stopped (at once when it is not playing).
    Result Release() const;
    Result SetParameterValue(const std::string& name, float value) const;
    Result GetParameterValue(const std::string& name, float* value) const;
    Result SetCallback(EventCallback callback, unsigned mask) const;
    Result GetPlaybackState(PlaybackState* state) const;
    bool IsValid() const;
    uint32_t GetId() const { return mId; }
    explicit operator bool() const { return mId != 0; }
    bool operator==(const EventInstance& o) const { return mSystem == o.mSystem && mId == o.mId; }
    bool operator!=(const EventInstance& o) const { return !(*this == o); }

private:
    System* mSystem = nullptr;
    uint32_t mId = 0;
};

class EventDescription {
public:
    EventDescription() = default;
    EventDescription(System* system, uint32_t id) : mSystem(system), mId(id) {}
    // Copies the full path ("event:/...") with its terminating zero; RESULT_ERR_TRUNCATED when
    // the buffer is too small (the buffer then holds as much as fits).
    Result GetPath(char* buffer, int size, int* retrieved) const;
    Result IsOneshot(bool* oneshot) const;
    Result CreateInstance(EventInstance* instance) const;
    bool IsValid() const;
    explicit operator bool() const { return mId != 0; }

private:
    System* mSystem = nullptr;
    uint32_t mId = 0;
};

class Bank {
public:
    Bank() = default;
    Bank(System* system, uint32_t id) : mSystem(system), mId(id) {}
    Result LoadSampleData() const;
    Result GetEventCount(int* count) const;
    // Fills at most capacity descriptions; retrieved gets the number written.
    Result GetEventList(EventDescription* list, int capacity, int* retrieved) const;
    explicit operator bool() const { return mId != 0; }

private:
    System* mSystem = nullptr;
    uint32_t mId = 0;
};

class Bus {
public:
    Bus() = default;
    Bus(System* system, uint32_t id) : mSystem(system), mId(id) {}
    Result SetVolume(float volume) const;
    Result GetVolume(float* volume) const;
    Result SetMute(bool mute) const;
    Result GetMute(bool* mute) const;
    explicit operator bool() const { return mId != 0; }

private:
    System* mSystem = nullptr;
    uint32_t mId = 0;
};

// One start of an event instance, as the runtime saw it.
struct PlayRecord {
    uint32_t instance = 0;
    std::string path;
    std::string bus;
    float busVolume = 1.0f;
    bool busMuted = false;
    bool oneshot = true;
    double time = 0.0;  // runtime clock at the start
    std::map<std::string, float> parameters;  // values at the start
};

// Everything the game asked for, in order.
struct RuntimeCall {
    enum Kind { START, STOP_FADE, STOP_IMMEDIATE, PARAMETER, RELEASE, STOPPED, BUS_VOLUME, BUS_MUTE };
    Kind kind = START;
    uint32_t instance = 0;
    std::string path;   // event path, or bus path for the bus kinds
    std::string name;   // parameter name
    float value = 0.0f; // parameter value, volume, or mute 1/0
    double time = 0.0;
};

class System {
public:
    // Creates a system; RESULT_ERR_HEADER_MISMATCH for another interface version.
    static Result Create(System** system, unsigned headerVersion);
    // The version of this runtime.
    Result GetVersion(unsigned* version) const;
    Result Initialize(int maxChannels, unsigned studioFlags, unsigned coreFlags);
    Result LoadBankFile(const std::string& path, unsigned flags, Bank* bank);
    Result GetBus(const std::string& path, Bus* bus);
    // Advances the clock by the given seconds: ends one-shots whose length has passed and stops
    // whose fade has passed, then calls the "stopped" callbacks and frees released instances
    // that have stopped.
    Result Update(float seconds);
    // Frees every bank, description, instance and bus, and the system itself.
    Result Release();

    // --- the record (for tests and the debug overlay) ---
    double GetTime() const { return mTime; }
    const std::vector<PlayRecord>& GetPlays() const { return mPlays; }
    const std::vector<RuntimeCall>& GetCalls() const { return mCalls; }
    void ClearRecord();
    // The paths of the instances that are playing or fading out now.
    std::vector<std::string> GetSoundingPaths() const;
    int GetLiveInstanceCount() const { return static_cast<int>(mInstances.size()); }
    int GetMaxChannels() const { return mMaxChannels; }
    bool IsInitialized() const { return mInitialized; }

    // Used by the handle classes.
    struct EventData {
        std::string path;
        std::string bus;
        bool oneshot = true;
        float length = 0.0f;
        float fade = 0.0f;
        std::vector<std::string> parameters;
        // What the audible output plays: the sample files (relative to the bank's folder), the
        // parameter that picks one of them (the first when none), the parameter that bends the
        // pitch by `pitchStep` semitones per unit, and layers heard at the gain of a parameter.
        std::vector<std::string> files;
        std::string select;
        float pitchStep = 0.0f;
        std::vector<std::pair<std::string, std::string>> layers;  // parameter, file
        std::vector<std::shared_ptr<const Sample>> samples;
        std::vector<std::shared_ptr<const Sample>> layerSamples;
    };
    struct InstanceData {
        uint32_t description = 0;
        PlaybackState state = PLAYBACK_STOPPED;
        double startTime = 0.0;
        double stopTime = 0.0;
        bool released = false;
        bool stopPending = false;  // a stop reached; callback still to deliver
        EventCallback callback = nullptr;
        unsigned callbackMask = 0;
        std::map<std::string, float> parameters;
    };
    struct BankData {
        std::string path;
        std::string folder;  // where its sample files are
        bool sampleDataLoaded = false;
        std::vector<uint32_t> events;
    };
    struct BusData {
        std::string path;
        float volume = 1.0f;
        bool muted = false;
    };
    static bool IsLive(const System* system);
    EventData* FindEvent(uint32_t id);
    InstanceData* FindInstance(uint32_t id);
    BankData* FindBank(uint32_t id);
    BusData* FindBus(uint32_t id);
    uint32_t NewId() { return ++mNextId; }
    Result StartInstance(uint32_t id);
    Result StopInstance(uint32_t id, StopMode mode);
    Result ReleaseInstance(uint32_t id);
    Result SetInstanceParameter(uint32_t id, const std::string& name, float value);
    uint32_t CreateInstanceOf(uint32_t description);
    Result LoadSamples(uint32_t bank);
    void OnBusChanged(uint32_t bus);
    // True when an audio device plays what the runtime starts.
    bool IsAudible() const { return mOutput != nullptr; }

private:
    System();
    ~System();
    void MarkStopped(uint32_t id, InstanceData& data);
    void PlayVoice(uint32_t id, const InstanceData& data, const EventData& event);
    void Record(RuntimeCall::Kind kind, uint32_t instance, const std::string& path, const std::string& name,
                float value);

    bool mInitialized = false;
    int mMaxChannels = 0;
    double mTime = 0.0;
    uint32_t mNextId = 0;
    std::map<uint32_t, EventData> mEvents;
    std::map<std::string, uint32_t> mEventsByPath;
    std::map<uint32_t, InstanceData> mInstances;
    std::map<uint32_t, BankData> mBanks;
    std::map<uint32_t, BusData> mBuses;
    std::vector<PlayRecord> mPlays;
    std::vector<RuntimeCall> mCalls;
    std::unique_ptr<AudioOutput> mOutput;  // null: silent
};

}  // namespace SoundRuntime
