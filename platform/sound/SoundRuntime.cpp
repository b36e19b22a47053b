/*
 * Reads text sound banks into events and buses, and runs a clock that decides when event instances
 * play, fade and stop. The handle types carry a system pointer and an id; their methods check that
 * the system is live, find the entry by id and then work on it or pass the call on to System. The
 * usual order is Create, Initialize, LoadBankFile, LoadSampleData, CreateInstance, Start, and then
 * Update again and again. Update moves time forward, reports stops through callbacks and drops
 * released instances. Sound is optional: without an AudioOutput the same states and records are
 * kept, and nothing is heard.
 */
#include "platform/sound/SoundRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/sound/AudioOutput.h"

namespace SoundRuntime {

namespace {

// Holds the systems that Create has made and Release has not yet deleted. The set lives inside the
// function so that it is constructed on first use, whatever the order of static initialisation.
std::set<const System*>& LiveSystems()
{
    static std::set<const System*> live;
    return live;
}

// Splits on whitespace, so no path or value in a bank can contain a space. The words it returns
// are never empty.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Accepts 0 to 1000000 and needs the whole text to be the number, so "2.5s" fails. NaN fails the
// negated comparison and infinity the upper limit. On failure *out keeps its old value, which
// leaves an event's default in place.
bool ParseFloat(const std::string& text, float* out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (!end || *end != '\0' || !(value >= 0.0f) || value > 1.0e6f)
        return false;
    *out = value;
    return true;
}

// A sample file named by a bank stays inside the bank's folder: a plain relative path of safe
// characters without "..".
bool IsSafeSampleName(const std::string& name)
{
    // The search for ".." matches anywhere in the name, so even "a..b.wav" is refused.
    if (name.empty() || name.size() > 200 || name[0] == '/' || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok)
            return false;
    }
    return true;
}

// Like ParseFloat, but for values of either sign up to 48. The finite test is needed because NaN
// would pass the magnitude comparison.
bool ParseSignedFloat(const std::string& text, float* out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 48.0f)
        return false;
    *out = value;
    return true;
}

}  // namespace

// Returns string literals, so the caller must not free them and may keep the pointer.
const char* ErrorString(Result result)
{
    switch (result) {
    case RESULT_OK: return "No errors.";
    case RESULT_ERR_FILE_BAD: return "The bank file is damaged or not a sound bank.";
    case RESULT_ERR_FILE_NOTFOUND: return "The bank file could not be found.";
    case RESULT_ERR_HEADER_MISMATCH: return "The program was built against another version of the sound runtime.";
    case RESULT_ERR_INVALID_HANDLE: return "The handle names nothing (it was never valid or has been freed).";
    case RESULT_ERR_INVALID_PARAM: return "An argument is out of range.";
    case RESULT_ERR_TRUNCATED: return "The buffer was too small; the text was cut.";
    case RESULT_ERR_ALREADY_LOADED: return "The bank is loaded already.";
    case RESULT_ERR_UNINITIALIZED: return "The sound system has not been initialised.";
    case RESULT_ERR_NOT_FOUND: return "No event, bus or parameter has that name.";
    default: return "Unknown error.";
    }
}

// --- handles ---

Result EventInstance::Start() const
{
    // This check must come before mSystem is used. It looks the pointer up in the live set without
    // following it, so a handle that outlives its system gets an error instead of reaching deleted
    // memory. The other handle methods rely on the same step.
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    return mSystem->StartInstance(mId);
}

Result EventInstance::Stop(StopMode mode) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    return mSystem->StopInstance(mId, mode);
}

Result EventInstance::Release() const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    return mSystem->ReleaseInstance(mId);
}

Result EventInstance::SetParameterValue(const std::string& name, float value) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    return mSystem->SetInstanceParameter(mId, name, value);
}

Result EventInstance::GetParameterValue(const std::string& name, float* value) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::InstanceData* data = mSystem->FindInstance(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // Values enter this map when SetInstanceParameter stores them, so a parameter that the event
    // declares but that was never set is reported as not found.
    auto it = data->parameters.find(name);
    if (it == data->parameters.end())
        return RESULT_ERR_NOT_FOUND;
    if (value)
        *value = it->second;
    return RESULT_OK;
}

Result EventInstance::SetCallback(EventCallback callback, unsigned mask) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::InstanceData* data = mSystem->FindInstance(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // Replaces the earlier callback and mask together. A null callback is accepted and turns
    // notification off, since Update tests for it.
    data->callback = callback;
    data->callbackMask = mask;
    return RESULT_OK;
}

Result EventInstance::GetPlaybackState(PlaybackState* state) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::InstanceData* data = mSystem->FindInstance(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    if (state)
        *state = data->state;
    return RESULT_OK;
}

bool EventInstance::IsValid() const { return System::IsLive(mSystem) && mSystem->FindInstance(mId) != nullptr; }

Result EventDescription::GetPath(char* buffer, int size, int* retrieved) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::EventData* data = mSystem->FindEvent(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // The needed size counts the terminating zero and is reported before the buffer is checked, so
    // a caller can learn it by passing a null buffer, although the result is then
    // RESULT_ERR_INVALID_PARAM.
    int needed = static_cast<int>(data->path.size()) + 1;
    if (retrieved)
        *retrieved = needed;
    if (!buffer || size <= 0)
        return RESULT_ERR_INVALID_PARAM;
    // For the 8 characters of "event:/a" and a size of 5, needed is 9 and 4 characters are copied.
    // The zero goes to index 4 and the result is RESULT_ERR_TRUNCATED.
    int copy = std::min(needed - 1, size - 1);
    std::memcpy(buffer, data->path.data(), static_cast<size_t>(copy));
    buffer[copy] = '\0';
    return needed > size ? RESULT_ERR_TRUNCATED : RESULT_OK;
}

Result EventDescription::IsOneshot(bool* oneshot) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::EventData* data = mSystem->FindEvent(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    if (oneshot)
        *oneshot = data->oneshot;
    return RESULT_OK;
}

Result EventDescription::CreateInstance(EventInstance* instance) const
{
    // Cleared first, so that after a failure the caller holds an empty handle and not an old one.
    if (instance)
        *instance = EventInstance();
    if (!System::IsLive(mSystem) || !mSystem->FindEvent(mId))
        return RESULT_ERR_INVALID_HANDLE;
    uint32_t id = mSystem->CreateInstanceOf(mId);
    if (instance)
        *instance = EventInstance(mSystem, id);
    return RESULT_OK;
}

bool EventDescription::IsValid() const { return System::IsLive(mSystem) && mSystem->FindEvent(mId) != nullptr; }

Result Bank::LoadSampleData() const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BankData* data = mSystem->FindBank(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    data->sampleDataLoaded = true;
    // Until this has run, the events' sample lists are empty and a started event keeps time
    // without sound.
    return mSystem->LoadSamples(mId);
}

Result Bank::GetEventCount(int* count) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BankData* data = mSystem->FindBank(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    if (count)
        *count = static_cast<int>(data->events.size());
    return RESULT_OK;
}

Result Bank::GetEventList(EventDescription* list, int capacity, int* retrieved) const
{
    if (retrieved)
        *retrieved = 0;
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BankData* data = mSystem->FindBank(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // A null list is allowed when capacity is 0.
    if (capacity < 0 || (capacity > 0 && !list))
        return RESULT_ERR_INVALID_PARAM;
    // A short list is not an error: with 5 events and a capacity of 3, three are written,
    // *retrieved is 3 and the result is RESULT_OK.
    int n = std::min(capacity, static_cast<int>(data->events.size()));
    for (int i = 0; i < n; ++i)
        list[i] = EventDescription(mSystem, data->events[static_cast<size_t>(i)]);
    if (retrieved)
        *retrieved = n;
    return RESULT_OK;
}

Result Bus::SetVolume(float volume) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BusData* data = mSystem->FindBus(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // The negated test refuses NaN as well as negative volumes. There is no upper limit.
    if (!(volume >= 0.0f))
        return RESULT_ERR_INVALID_PARAM;
    data->volume = volume;
    // Must follow the assignment, because OnBusChanged reads the volume back from the bus entry.
    mSystem->OnBusChanged(mId);
    return RESULT_OK;
}

Result Bus::GetVolume(float* volume) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BusData* data = mSystem->FindBus(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    if (volume)
        *volume = data->volume;
    return RESULT_OK;
}

Result Bus::SetMute(bool mute) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BusData* data = mSystem->FindBus(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    data->muted = mute;
    mSystem->OnBusChanged(mId);
    return RESULT_OK;
}

Result Bus::GetMute(bool* mute) const
{
    if (!System::IsLive(mSystem))
        return RESULT_ERR_INVALID_HANDLE;
    System::BusData* data = mSystem->FindBus(mId);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    if (mute)
        *mute = data->muted;
    return RESULT_OK;
}

// --- the system ---

System::System() = default;
// AudioOutput is a complete type at this point, which destroying mOutput needs.
System::~System() = default;

// Makes a system that the caller must end with Release. The version comes from the caller's
// compiled header, so a mismatch is refused before anything is allocated, and *system is then
// null.
Result System::Create(System** system, unsigned headerVersion)
{
    if (!system)
        return RESULT_ERR_INVALID_PARAM;
    *system = nullptr;
    if (headerVersion != HEADER_VERSION)
        return RESULT_ERR_HEADER_MISMATCH;
    *system = new System();
    // From here on IsLive accepts the pointer; without this entry every handle of the system would
    // be refused.
    LiveSystems().insert(*system);
    return RESULT_OK;
}

bool System::IsLive(const System* system) { return system && LiveSystems().count(system) != 0; }

Result System::GetVersion(unsigned* version) const
{
    if (!IsLive(this))
        return RESULT_ERR_INVALID_HANDLE;
    if (version)
        *version = HEADER_VERSION;
    return RESULT_OK;
}

Result System::Initialize(int maxChannels, unsigned, unsigned)
{
    if (maxChannels <= 0)
        return RESULT_ERR_INVALID_PARAM;
    mMaxChannels = maxChannels;
    mInitialized = true;
    // An open device is kept when Initialize is called again. If none opened, mOutput stays null,
    // the call still succeeds and a later Initialize tries again.
    if (!mOutput)
        mOutput = AudioOutput::Open();
    return RESULT_OK;
}

// Works in two stages: the lines are parsed into local lists, and the lists are then merged into
// the system. Any early return in the first stage therefore leaves the system as it was, with
// *bank empty.
Result System::LoadBankFile(const std::string& path, unsigned, Bank* bank)
{
    if (bank)
        *bank = Bank();
    if (!mInitialized)
        return RESULT_ERR_UNINITIALIZED;
    // Paths are compared as text, so two spellings of the same file count as two banks.
    for (const auto& entry : mBanks)
        if (entry.second.path == path)
            return RESULT_ERR_ALREADY_LOADED;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return RESULT_ERR_FILE_NOTFOUND;

    // The whole file is checked before anything of it enters the system, so a damaged bank
    // adds nothing.
    std::vector<EventData> events;
    std::vector<std::string> buses;
    std::string line;
    bool sawHeader = false;
    int lineCount = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count towards this limit too.
        if (++lineCount > 100000)
            return RESULT_ERR_FILE_BAD;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words = SplitWords(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        // The first line that is neither blank nor a comment must be exactly "soundbank 1"; other
        // lines are read only after it.
        if (!sawHeader) {
            if (words.size() != 2 || words[0] != "soundbank" || words[1] != "1")
                return RESULT_ERR_FILE_BAD;
            sawHeader = true;
            continue;
        }
        if (words[0] == "bus") {
            if (words.size() != 2 || words[1].compare(0, 5, "bus:/") != 0)
                return RESULT_ERR_FILE_BAD;
            buses.push_back(words[1]);
        } else if (words[0] == "event") {
            if (words.size() < 3 || words[1].compare(0, 7, "event:/") != 0)
                return RESULT_ERR_FILE_BAD;
            EventData event;
            event.path = words[1];
            // Used when the line has no bus key. Neither this bus nor one named by the key has to
            // be declared by a bus line.
            event.bus = "bus:/sfx";
            if (words[2] == "oneshot")
                event.oneshot = true;
            else if (words[2] == "loop")
                event.oneshot = false;
            else
                return RESULT_ERR_FILE_BAD;
            for (size_t i = 3; i < words.size(); ++i) {
                // Splits at the first equals sign: "length=2.5" gives the key "length" and the
                // value "2.5". A word without one fails the whole bank, as does an unknown key
                // below.
                size_t eq = words[i].find('=');
                if (eq == std::string::npos)
                    return RESULT_ERR_FILE_BAD;
                std::string key = words[i].substr(0, eq);
                std::string value = words[i].substr(eq + 1);
                if (key == "length") {
                    if (!ParseFloat(value, &event.length))
                        return RESULT_ERR_FILE_BAD;
                } else if (key == "fade") {
                    if (!ParseFloat(value, &event.fade))
                        return RESULT_ERR_FILE_BAD;
                } else if (key == "bus") {
                    if (value.compare(0, 5, "bus:/") != 0)
                        return RESULT_ERR_FILE_BAD;
                    event.bus = value;
                } else if (key == "file") {
                    std::string name;
                    std::istringstream list(value);
                    // "file=a.ogg,b.ogg" gives two samples, from which PlayVoice picks one at each
                    // start. An empty name between two commas is refused by the name check.
                    while (std::getline(list, name, ',')) {
                        if (!IsSafeSampleName(name))
                            return RESULT_ERR_FILE_BAD;
                        event.files.push_back(name);
                    }
                } else if (key == "select") {
                    event.select = value;
                } else if (key == "pitch") {
                    // The step is in semitones for each unit of the "pitch" parameter.
                    if (!ParseSignedFloat(value, &event.pitchStep))
                        return RESULT_ERR_FILE_BAD;
                } else if (key == "layer") {
                    // The form is parameter:file, as in "layer=rain:drops.ogg", where the value of
                    // "rain" becomes the gain of drops.ogg. The parameter name must not be empty,
                    // and it ends at the first colon.
                    size_t colon = value.find(':');
                    if (colon == std::string::npos || colon == 0 || !IsSafeSampleName(value.substr(colon + 1)))
                        return RESULT_ERR_FILE_BAD;
                    event.layers.emplace_back(value.substr(0, colon), value.substr(colon + 1));
                } else if (key == "params") {
                    std::string name;
                    std::istringstream list(value);
                    while (std::getline(list, name, ','))
                        if (!name.empty())
                            event.parameters.push_back(name);
                } else {
                    return RESULT_ERR_FILE_BAD;
                }
            }
            // SetInstanceParameter refuses names that are not in event.parameters. Names used by
            // select, pitch or a layer are therefore added here, once each, so a bank need not
            // repeat them under params.
            auto declare = [&event](const std::string& name) {
                if (!name.empty() &&
                    std::find(event.parameters.begin(), event.parameters.end(), name) == event.parameters.end())
                    event.parameters.push_back(name);
            };
            declare(event.select);
            if (event.pitchStep != 0.0f)
                declare("pitch");
            for (const auto& layer : event.layers)
                declare(layer.first);
            events.push_back(event);
        } else {
            return RESULT_ERR_FILE_BAD;
        }
    }
    // Reached without a header when the file is empty or holds nothing but comments.
    if (!sawHeader)
        return RESULT_ERR_FILE_BAD;

    uint32_t bankId = NewId();
    // The reference stays good through the merge because nothing below adds to mBanks.
    BankData& data = mBanks[bankId];
    data.path = path;
    // "sounds/main.bank" gives the folder "sounds/", slash included, so LoadSamples can simply
    // append a file name. A path without a slash gives an empty folder.
    size_t slash = path.find_last_of('/');
    data.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Banks share buses by path. A bus that is already known keeps its id, volume and mute state,
    // so loading another bank does not reset it.
    for (const std::string& busPath : buses) {
        bool known = false;
        for (const auto& entry : mBuses)
            known = known || entry.second.path == busPath;
        if (!known)
            mBuses[NewId()].path = busPath;
    }
    for (const EventData& event : events) {
        if (mEventsByPath.count(event.path))
            continue;  // the first bank that holds a path owns it
        uint32_t id = NewId();
        mEvents[id] = event;
        mEventsByPath[event.path] = id;
        // Holds the events this bank owns and not those skipped above, so GetEventCount can be
        // lower than the number of event lines in the file.
        data.events.push_back(id);
    }
    if (bank)
        *bank = Bank(this, bankId);
    return RESULT_OK;
}

Result System::GetBus(const std::string& path, Bus* bus)
{
    if (bus)
        *bus = Bus();
    if (!mInitialized)
        return RESULT_ERR_UNINITIALIZED;
    // Ids are the keys, so a path is found by going through the entries. The match is exact.
    for (const auto& entry : mBuses) {
        if (entry.second.path == path) {
            if (bus)
                *bus = Bus(this, entry.first);
            return RESULT_OK;
        }
    }
    return RESULT_ERR_NOT_FOUND;
}

System::EventData* System::FindEvent(uint32_t id)
{
    auto it = mEvents.find(id);
    return it == mEvents.end() ? nullptr : &it->second;
}

// Returns null once Update has erased the instance, which is how an old handle comes to report
// RESULT_ERR_INVALID_HANDLE.
System::InstanceData* System::FindInstance(uint32_t id)
{
    auto it = mInstances.find(id);
    return it == mInstances.end() ? nullptr : &it->second;
}

System::BankData* System::FindBank(uint32_t id)
{
    auto it = mBanks.find(id);
    return it == mBanks.end() ? nullptr : &it->second;
}

System::BusData* System::FindBus(uint32_t id)
{
    auto it = mBuses.find(id);
    return it == mBuses.end() ? nullptr : &it->second;
}

// The caller must have checked the description id, as CreateInstance does; later code looks the
// event up with it without testing again.
uint32_t System::CreateInstanceOf(uint32_t description)
{
    uint32_t id = NewId();
    InstanceData& data = mInstances[id];
    data.description = description;
    return id;
}

// Stamps the call with the system's clock, not with real time. The list grows until ClearRecord
// empties it.
void System::Record(RuntimeCall::Kind kind, uint32_t instance, const std::string& path, const std::string& name,
                    float value)
{
    RuntimeCall call;
    call.kind = kind;
    call.instance = instance;
    call.path = path;
    call.name = name;
    call.value = value;
    call.time = mTime;
    mCalls.push_back(call);
}

Result System::StartInstance(uint32_t id)
{
    InstanceData* data = FindInstance(id);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    const EventData& event = mEvents[data->description];
    // A start while playing restarts the event from its beginning.
    data->state = PLAYBACK_PLAYING;
    data->startTime = mTime;
    // Drops a stop that has not been reported yet. Otherwise a stop followed by a start before the
    // next Update would call the stopped callback for an instance that is playing again.
    data->stopPending = false;
    PlayRecord play;
    play.instance = id;
    play.path = event.path;
    play.bus = event.bus;
    play.oneshot = event.oneshot;
    play.time = mTime;
    // Copied, so later parameter changes do not alter what the record says about this start.
    play.parameters = data->parameters;
    // Stores the bus state at the moment of the start. If no bus has the event's path, the record
    // keeps its default values.
    for (const auto& entry : mBuses) {
        if (entry.second.path == event.bus) {
            play.busVolume = entry.second.volume;
            play.busMuted = entry.second.muted;
        }
    }
    mPlays.push_back(play);
    Record(RuntimeCall::START, id, event.path, "", 0.0f);
    // The play is recorded above with or without a device; this step alone depends on one.
    if (mOutput)
        PlayVoice(id, *data, event);
    return RESULT_OK;
}

// Turns the instance's parameters into what the output needs: one sample chosen from the event's
// list, a starting gain for each layer and a pitch factor.
void System::PlayVoice(uint32_t id, const InstanceData& data, const EventData& event)
{
    auto param = [&data](const std::string& name, float fallback) {
        auto it = data.parameters.find(name);
        return it == data.parameters.end() ? fallback : it->second;
    };
    std::shared_ptr<const Sample> sample;
    if (!event.samples.empty()) {
        float pick = event.select.empty() ? 0.0f : param(event.select, 0.0f);
        // Rounds to the nearest index and then clamps it. With three samples, 1.6 picks index 2, 7
        // also picks 2 and -1 picks 0. A value that is not finite is replaced by 0 first, because
        // lround has no defined result for it.
        long index = std::isfinite(pick) ? std::lround(pick) : 0;
        index = std::max(0L, std::min(index, static_cast<long>(event.samples.size()) - 1));
        sample = event.samples[static_cast<size_t>(index)];
    }
    std::vector<std::pair<std::shared_ptr<const Sample>, float>> layers;
    // Layers and layerSamples run in parallel by index; the second is empty until LoadSamples has
    // run. A layer whose parameter is not set starts at gain 0 and so is silent but already
    // running.
    for (size_t i = 0; i < event.layers.size() && i < event.layerSamples.size(); ++i)
        layers.emplace_back(event.layerSamples[i], param(event.layers[i].first, 0.0f));
    if (!sample && layers.empty())
        return;  // an event without a sample file keeps time silently
    // Twelve semitones double the speed: a step of 2 with the parameter at 6 gives 2^(12/12) = 2.
    float pitch = event.pitchStep != 0.0f ? std::pow(2.0f, event.pitchStep * param("pitch", 0.0f) / 12.0f) : 1.0f;
    mOutput->Play(id, sample, !event.oneshot, event.bus, pitch, layers);
}

Result System::LoadSamples(uint32_t bankId)
{
    BankData* bank = FindBank(bankId);
    if (!bank)
        return RESULT_ERR_INVALID_HANDLE;
    if (!mOutput)
        return RESULT_OK;  // silent: nothing to decode
    for (uint32_t eventId : bank->events) {
        EventData* event = FindEvent(eventId);
        // Skips events that were decoded by an earlier call, so calling this again does not add
        // their samples twice.
        if (!event || !event->samples.empty() || !event->layerSamples.empty())
            continue;
        // A null from Load is stored too. This keeps each sample at the index of its file, so the
        // select parameter still points at the right one when another file cannot be read.
        for (const std::string& file : event->files)
            event->samples.push_back(mOutput->Load(bank->folder + file));
        for (const auto& layer : event->layers)
            event->layerSamples.push_back(mOutput->Load(bank->folder + layer.second));
    }
    return RESULT_OK;
}

void System::OnBusChanged(uint32_t busId)
{
    BusData* bus = FindBus(busId);
    if (bus && mOutput)
        mOutput->SetBus(bus->path, bus->volume, bus->muted);
}

// Does not record or call back itself. It sets stopPending, and the next pass in Update reports
// the stop, whether it came from the clock or from StopInstance.
void System::MarkStopped(uint32_t id, InstanceData& data)
{
    data.state = PLAYBACK_STOPPED;
    data.stopPending = true;
    // The clock is the authority: what it has ended is no longer heard.
    if (mOutput)
        mOutput->Stop(id, 0.0f);
}

Result System::StopInstance(uint32_t id, StopMode mode)
{
    InstanceData* data = FindInstance(id);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    const EventData& event = mEvents[data->description];
    // Recorded before the state is looked at, so a stop request for an instance that is already
    // stopped still shows in the record.
    Record(mode == STOP_IMMEDIATE ? RuntimeCall::STOP_IMMEDIATE : RuntimeCall::STOP_FADE, id, event.path, "", 0.0f);
    if (data->state == PLAYBACK_STOPPED)
        return RESULT_OK;
    // An event without a fade ends at once in either mode. An immediate stop also cuts short a
    // fade that is under way.
    if (mode == STOP_IMMEDIATE || event.fade <= 0.0f) {
        MarkStopped(id, *data);
    } else if (data->state != PLAYBACK_STOPPING) {
        // Entered once per fade: asking again while stopping keeps the first stopTime. With a fade
        // of 2, a stop at time 10 ends in the first Update that reaches 12.
        data->state = PLAYBACK_STOPPING;
        data->stopTime = mTime;
        if (mOutput)
            mOutput->Stop(id, event.fade);
    }
    return RESULT_OK;
}

Result System::ReleaseInstance(uint32_t id)
{
    InstanceData* data = FindInstance(id);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    // Just marks the instance, which plays on and keeps its handle valid until Update finds it
    // stopped. A released loop therefore still needs a stop.
    data->released = true;
    Record(RuntimeCall::RELEASE, id, mEvents[data->description].path, "", 0.0f);
    return RESULT_OK;
}

Result System::SetInstanceParameter(uint32_t id, const std::string& name, float value)
{
    InstanceData* data = FindInstance(id);
    if (!data)
        return RESULT_ERR_INVALID_HANDLE;
    const EventData& event = mEvents[data->description];
    if (std::find(event.parameters.begin(), event.parameters.end(), name) == event.parameters.end())
        return RESULT_ERR_NOT_FOUND;
    // Stored even while stopped, so that the next start uses it. The select parameter takes effect
    // at a start, because PlayVoice is where it is read.
    data->parameters[name] = value;
    Record(RuntimeCall::PARAMETER, id, event.path, name, value);
    if (mOutput && data->state != PLAYBACK_STOPPED) {
        if (name == "pitch" && event.pitchStep != 0.0f && std::isfinite(value))
            mOutput->SetPitch(id, std::pow(2.0f, event.pitchStep * value / 12.0f));
        // The main sample is layer 0 in the mixer, so the event's layer i is i + 1 there. The loop
        // goes on after a match because one parameter may drive several layers.
        for (size_t i = 0; i < event.layers.size(); ++i)
            if (event.layers[i].first == name)
                mOutput->SetLayerGain(id, i + 1, value);
    }
    return RESULT_OK;
}

Result System::Update(float seconds)
{
    if (!IsLive(this))
        return RESULT_ERR_INVALID_HANDLE;
    if (!mInitialized)
        return RESULT_ERR_UNINITIALIZED;
    // Refuses negative steps and NaN, which would spoil the clock for good. A step of 0 is allowed
    // and still delivers pending stops.
    if (!(seconds >= 0.0f))
        return RESULT_ERR_INVALID_PARAM;
    mTime += seconds;

    // Ends what has run out: a oneshot started at 1.0 with length 0.5 stops in the first Update
    // that reaches 1.5. The length is not used for loops, which play until they are stopped.
    for (auto& entry : mInstances) {
        InstanceData& data = entry.second;
        const EventData& event = mEvents[data.description];
        if (data.state == PLAYBACK_PLAYING && event.oneshot && mTime >= data.startTime + event.length)
            MarkStopped(entry.first, data);
        else if (data.state == PLAYBACK_STOPPING && mTime >= data.stopTime + event.fade)
            MarkStopped(entry.first, data);
    }

    // Callbacks run after the sweep: a callback may start or create instances.
    std::vector<std::pair<uint32_t, EventCallback>> due;
    // Also picks up stops made by StopInstance since the last Update. The callbacks are copied
    // into a list so that they can change mInstances without disturbing this loop.
    for (auto& entry : mInstances) {
        InstanceData& data = entry.second;
        if (!data.stopPending)
            continue;
        // Cleared before the callbacks run, so a stop made inside one sets it again and is
        // reported by the next Update.
        data.stopPending = false;
        Record(RuntimeCall::STOPPED, entry.first, mEvents[data.description].path, "", 0.0f);
        if (data.callback && (data.callbackMask & CALLBACK_STOPPED))
            due.emplace_back(entry.first, data.callback);
    }
    for (const auto& call : due)
        call.second(CALLBACK_STOPPED, EventInstance(this, call.first), nullptr);

    // Comes after the callbacks, so an instance released in its own stopped callback goes in this
    // same call. One with a stop still to report is kept until the next Update.
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        if (it->second.released && it->second.state == PLAYBACK_STOPPED && !it->second.stopPending)
            it = mInstances.erase(it);
        else
            ++it;
    }
    return RESULT_OK;
}

Result System::Release()
{
    if (!IsLive(this))
        return RESULT_ERR_INVALID_HANDLE;
    // Taken out of the live set before the delete, so that handles still held by callers are
    // refused from now on. The object must have come from Create, since it deletes itself.
    LiveSystems().erase(this);
    delete this;
    return RESULT_OK;
}

// Empties the two records and leaves the clock and the instances alone.
void System::ClearRecord()
{
    mPlays.clear();
    mCalls.clear();
}

// Goes by the clock's state, not by what can be heard: fading, muted and sampleless events are
// included. Two instances of one event give its path twice.
std::vector<std::string> System::GetSoundingPaths() const
{
    std::vector<std::string> paths;
    for (const auto& entry : mInstances) {
        if (entry.second.state == PLAYBACK_PLAYING || entry.second.state == PLAYBACK_STOPPING) {
            auto it = mEvents.find(entry.second.description);
            if (it != mEvents.end())
                paths.push_back(it->second.path);
        }
    }
    return paths;
}

}  // namespace SoundRuntime
