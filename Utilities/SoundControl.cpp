/*
 * Plays effects, loops, ambience and music through the FMOD event runtime. Init creates the
 * runtime and sorts the banks' events by path into one-shots, kept as descriptions, and loops,
 * kept as one ready instance each. PlaySound only queues a request; Update, meant to run once per
 * frame, starts the queued sounds, advances the runtime and then reacts to a battle track that
 * ended. Menu and battle music exclude each other through menuMusicActive, and a countdown delays
 * the return of the map's music after a battle. The state lives in one SoundState behind S(),
 * apart from a few globals and the atomic flag set by the runtime's callback.
 */
#include "Utilities/SoundControl.h"

#include <atomic>
#include <cstdio>
#include <unordered_map>

#include "Utilities/BattleMusic.h"
#include "Utilities/FileHelper.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameServices.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "platform/os/Log.h"


using namespace SoundRuntime;

bool SoundInitialised = false;
bool SoundMuted = false;
// While set, PlaySound and StartLoopedSound refuse new requests; sounds already queued or running
// go on.
bool SoundSuppressed = false;
// A value of 1 makes ApplyMapMusicChange pick the boss variant of the map's track.
int MapMusicStage = 0;
int MenuMusicStage = 0;
// Lives outside SoundState, so Reset has to clear it separately.
EventInstance ExclusiveSoundInstance;

namespace {

const char* const kBankNames[] = {"Master Bank.bank", "Master Bank.strings.bank", "ambience.bank", "music.bank",
                                  "sfx.bank"};
const char* const kImpactMaterialNames[] = {"null", "metal", "rock", "flesh", "blob", "insect", "shield", "water"};
constexpr int kImpactMaterialCount = 8;
constexpr size_t kMaxDebugLines = 15;
const char* const kDefaultBattleTrack = "/music/grass/combat_delta";
const char* const kDefaultMenuMusic = "/music/general/main_menu";

struct SoundState {
    System* system = nullptr;
    // Keyed by full path ("event:/..."); each play makes a fresh instance from the description.
    std::unordered_map<std::string, EventDescription> oneShotEvents;
    // One instance per path, made in LoadBanks and reused for each start, so a looped event cannot
    // overlap itself.
    std::unordered_map<std::string, EventInstance> loopedEvents;
    // Tracks only StartLoopedSound and StopLoopedSound. The music functions start and stop
    // instances from loopedEvents without changing this flag.
    std::unordered_map<std::string, bool> loopedPlaying;
    // Requests since the last Update, grouped by full path.
    std::unordered_map<std::string, std::vector<SoundCue>> soundQueue;
    std::vector<std::string> debugLines;

    bool menuMusicActive = false;
    // The track PlayMenuMusic will use. ApplyMapMusicChange keeps it in step with mapMusicName, so
    // a value set elsewhere lasts only until the next Update.
    std::string menuMusicName;
    std::string mapMusicName;
    EventInstance menuMusicInstance;
    std::vector<std::string> battlePlaylist;
    // The playlist entry that StartNextBattleTrack takes next; -1 until battle music is first
    // asked for.
    int battleTrackIndex = -1;
    EventInstance battleMusicInstance;
    // Set by StopBattleMusic: the stopped track starts no next one until battle music starts again.
    bool battleMusicStopped = false;
    // Countdown until the map's music resumes; -1 means that none is running. While it is above 0,
    // PlayMenuMusic does nothing and an ended battle track gets no successor.
    float musicFadeTimer = -1.0f;
    std::string ambienceName;
};

SoundState& S()
{
    static SoundState state;
    return state;
}

// The runtime may call the battle track's "stopped" callback from its own thread. The callback
// touches nothing but this flag; `SoundControl::Update` acts on it on the main thread, so the
// music state never needs a lock.
std::atomic<bool> s_battleTrackStopped{false};

// Logs a runtime result other than success and "invalid handle" (a call on an ended instance
// or an absent event, bus or description, which the module treats like success).
Result Check(Result result, const char* file, int line)
{
    if (result != RESULT_OK && result != RESULT_ERR_INVALID_HANDLE)
        Log("%s(%d): FMOD error %d - %s \n", file, line, result, ErrorString(result));
    return result;
}
#define SOUND_CHECK(call) Check((call), __FILE__, __LINE__)

void AddDebugLine(const std::string& line) { S().debugLines.push_back(line); }

void TrimDebugLines()
{
    std::vector<std::string>& lines = S().debugLines;
    // Drops the oldest lines: of 18, the first 3 go and the newest 15 stay.
    if (lines.size() > kMaxDebugLines)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kMaxDebugLines));
}

std::string BankPath(const std::string& name)
{
    // The FMOD build folder wins over the resources folder. The second path is not checked here; a
    // bank absent from both shows up as an error of LoadBankFile.
    std::string path = GetWorkingDir() + "FMOD/Build/Desktop/" + name;
    if (!FileExists(path))
        path = GetWorkingDir() + "resources/" + name;
    return path;
}

void LoadBanks()
{
    SoundState& s = S();
    std::vector<Bank> banks;
    for (const char* name : kBankNames) {
        Bank bank;
        // Without a runtime the result is "invalid handle", which Check passes over, so the game
        // goes on without sound and without a flood of log lines.
        if (s.system)
            SOUND_CHECK(s.system->LoadBankFile(BankPath(name), 0, &bank));
        else
            SOUND_CHECK(RESULT_ERR_INVALID_HANDLE);
        banks.push_back(bank);
    }
    // Events are read only after all banks are loaded, because FMOD resolves event paths through
    // the strings bank.
    for (const Bank& bank : banks) {
        SOUND_CHECK(bank.LoadSampleData());
        int count = 0;
        SOUND_CHECK(bank.GetEventCount(&count));
        if (count <= 0)
            continue;
        std::vector<EventDescription> list(static_cast<size_t>(count));
        int retrieved = 0;
        SOUND_CHECK(bank.GetEventList(list.data(), count, &retrieved));
        for (int i = 0; i < retrieved && i < count; ++i) {
            const EventDescription& description = list[static_cast<size_t>(i)];
            char path[100] = {0};
            int length = 0;
            if (SOUND_CHECK(description.GetPath(path, sizeof(path), &length)) != RESULT_OK)
                continue;  // a cut path would name another event
            bool oneshot = false;
            SOUND_CHECK(description.IsOneshot(&oneshot));
            if (oneshot) {
                s.oneShotEvents[path] = description;
            } else {
                // The instance is created here but not started; StartLoopedSound or the music
                // functions do that.
                EventInstance instance;
                SOUND_CHECK(description.CreateInstance(&instance));
                s.loopedEvents[path] = instance;
                s.loopedPlaying[path] = false;
            }
        }
    }
}

Bus FindBus(const std::string& path)
{
    Bus bus;
    if (S().system)
        SOUND_CHECK(S().system->GetBus(path, &bus));
    // May be an empty Bus. Callers use it unchecked, since the "invalid handle" it yields is not
    // logged.
    return bus;
}

void ApplyMapMusicChange()
{
    SoundState& s = S();
    std::string name = s.mapMusicName;
    // Works on a copy, so mapMusicName keeps the plain name and the normal track returns when the
    // stage changes back. Only the first "map" is replaced: "/music/grass/map" becomes
    // "/music/grass/bossmap".
    if (MapMusicStage == 1) {
        size_t at = name.find("map");
        if (at != std::string::npos)
            name.replace(at, 3, "bossmap");
    }
    // This runs on each Update; without the comparison the music would restart every frame.
    if (name == s.menuMusicName)
        return;
    s.menuMusicName = name;
    // PlayMenuMusic returns at once while menuMusicActive is set, so the flag is cleared first to
    // force the switch. An empty name leaves the current track playing, and the next PlayMenuMusic
    // falls back to the default.
    if (s.menuMusicActive && !name.empty()) {
        s.menuMusicActive = false;
        PlayMenuMusic();
    }
}

void PlayQueuedSounds()
{
    for (const auto& entry : S().soundQueue) {
        if (entry.second.empty())
            continue;
        // Equal events requested in one frame sound once, with the first request's parameter:
        // three impacts with values 1, 3 and 3 give a single sound with value 1.
        // PlaySoundWithParam never adds to the queue, so the loop's iterators stay valid.
        const SoundCue& first = entry.second.front();
        PlaySoundWithParam(entry.first, first.param, first.value);
    }
}

void HandleBattleTrackStopped()
{
    // Reads and clears the flag in one step, so a stop reported by the other thread in between is
    // not lost.
    if (!s_battleTrackStopped.exchange(false))
        return;
    SoundState& s = S();
    s.battleMusicInstance = EventInstance();
    // A successor starts only when the track ended by itself or was swapped out, not when menu
    // music took over, a countdown is running or StopBattleMusic was called.
    if (!s.menuMusicActive && s.musicFadeTimer < 0.0f && !s.battleMusicStopped)
        StartNextBattleTrack();
}

// The developer command "sounds" lists the recent requests; unknown events in red.
void RunSoundsCommand()
{
    if (!Console::IsCommand("sounds"))
        return;
    for (const std::string& line : S().debugLines) {
        if (line.find("Unknown Event") != std::string::npos)
            Console::AddError(line);
        else
            Console::AddLine(line, GL_Color(255.0f, 255.0f, 50.0f, 1.0f));
    }
}

void UpdateResumeTimer()
{
    SoundState& s = S();
    if (s.musicFadeTimer <= 0.0f)
        return;
    // Uses the same scaling as the runtime's Update. With a frame delta of 16 the timer loses 1
    // per call, so a start value of 6.5 runs out on the seventh.
    s.musicFadeTimer -= g_fFrameDelta * 0.0625f;
    if (s.musicFadeTimer <= 0.0f) {
        // A countdown can end at exactly 0, but other functions test for less than 0 to see that
        // none is running, hence the fixed -1.
        s.musicFadeTimer = -1.0f;
        if (!s.mapMusicName.empty())
            PlayMenuMusic();
    }
}

}  // namespace

std::string GetFullEventPath(const std::string& path)
{
    // Accepts paths with or without the leading slash: "/ui/map" and "ui/map" both give
    // "event:/ui/map".
    if (!path.empty() && path[0] == '/')
        return "event:/" + path.substr(1);
    return "event:/" + path;
}

// --- lifecycle ---

void SoundControl::Init()
{
    SoundState& s = S();
    SoundMuted = false;
    SoundSuppressed = false;
    SoundInitialised = false;
    s.battlePlaylist = {kDefaultBattleTrack};

    unsigned version = HEADER_VERSION;
    Log("Compiled FMOD version %d.%d.%d.\n", (version >> 16), (version >> 8) & 0xFF, version & 0xFF);

    if (s.system)
        s.system->Release();  // a second start-up replaces the runtime rather than leaking it
    s.system = nullptr;
    // The old descriptions and instances belong to the runtime just released, so they must not
    // outlive it.
    s.oneShotEvents.clear();
    s.loopedEvents.clear();
    s.loopedPlaying.clear();
    SOUND_CHECK(System::Create(&s.system, HEADER_VERSION));
    if (s.system) {
        unsigned linked = 0;
        if (SOUND_CHECK(s.system->GetVersion(&linked)) == RESULT_OK) {
            Log("Linked FMOD version %d.%d.%d.\n", (linked >> 16), (linked >> 8) & 0xFF, linked & 0xFF);
        }
        SOUND_CHECK(s.system->Initialize(512, 0, 0));
    } else {
        SOUND_CHECK(RESULT_ERR_INVALID_HANDLE);
    }
    LoadBanks();

    // Must come before the next two calls, which do nothing while the flag is false.
    SoundInitialised = true;
    ApplyVolumeSettings();
    PlayMenuMusic();
}

void SoundControl::Update()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    // The order matters. Music changes and queued sounds come before the runtime's update so that
    // they take part in it, and a track end reported during that update is handled right after it.
    ApplyMapMusicChange();
    PlayQueuedSounds();
    if (s.system)
        SOUND_CHECK(s.system->Update(g_fFrameDelta * 0.0625f));
    else
        SOUND_CHECK(RESULT_ERR_INVALID_HANDLE);
    HandleBattleTrackStopped();
    // Emptied only after playing; otherwise each request would sound again every frame.
    s.soundQueue.clear();
    // Trimmed before the command runs, so "sounds" lists at most 15 lines.
    TrimDebugLines();
    RunSoundsCommand();
    UpdateResumeTimer();
}

void SoundControl::Release()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    if (s.system)
        SOUND_CHECK(s.system->Release());
    else
        SOUND_CHECK(RESULT_ERR_INVALID_HANDLE);
    // Update and FindBus test this pointer and skip the runtime once it is null.
    s.system = nullptr;
}

void SoundControl::Reset()
{
    SoundState& s = S();
    if (s.system)
        s.system->Release();
    // Goes further than Release: tables, playlist, music names and timer return to their defaults,
    // and Init is needed before anything plays again.
    s = SoundState();
    s_battleTrackStopped = false;
    SoundInitialised = false;
    SoundMuted = false;
    SoundSuppressed = false;
    MapMusicStage = 0;
    MenuMusicStage = 0;
    ExclusiveSoundInstance = EventInstance();
}

System* SoundControl::GetRuntime() { return S().system; }

// --- one-shots ---

void PlaySound(const std::string& path, const std::string& param, int value)
{
    if (!SoundInitialised || path.empty() || SoundSuppressed)
        return;
    // Paths containing "highlight" are played but kept out of the debug list.
    if (path.find("highlight") == std::string::npos) {
        std::string line = path;
        if (param == "pitch") {
            line += " Pitch Index: " + std::to_string(value);
        } else if (value != -1) {
            // For any parameter other than "pitch" the value is logged as an impact material, with
            // -1 for none: value 2 adds ", Impact Index: rock (2)". A value outside the table is
            // logged as an error, but the sound is still queued.
            const char* name = "unknown";
            if (value >= 0 && value < kImpactMaterialCount)
                name = kImpactMaterialNames[value];
            else
                Log("Error: impact material %d of %s is outside the table of %d\n", value, path.c_str(),
                            kImpactMaterialCount);
            line += ", Impact Index: " + std::string(name) + " (" + std::to_string(value) + ")";
        }
        AddDebugLine(line);
    }
    std::string fullPath = GetFullEventPath(path);
    S().soundQueue[fullPath].push_back(SoundCue(fullPath, param, value));
}

void PlaySound(const SoundCue& cue) { PlaySound(cue.event, cue.param, cue.value); }

EventInstance PlaySoundWithParam(const std::string& fullPath, const std::string& param, int value)
{
    if (!SoundInitialised)
        return EventInstance();
    SoundState& s = S();
    EventDescription description;
    auto it = s.oneShotEvents.find(fullPath);
    if (it != s.oneShotEvents.end())
        description = it->second;
    EventInstance instance;
    // For an unknown path the description is empty and creation fails. The "Unknown Event" text is
    // what RunSoundsCommand looks for to show the line in red. The calls below then act on an
    // empty instance, whose "invalid handle" Check ignores.
    if (description.CreateInstance(&instance) != RESULT_OK)
        AddDebugLine("Unknown Event: " + fullPath);
    // Set before Start so that the sound begins with the right value.
    if (!param.empty())
        SOUND_CHECK(instance.SetParameterValue(param, static_cast<float>(value)));
    SOUND_CHECK(instance.Start());
    // FMOD frees a released instance only once it has stopped, so the sound plays to its end and
    // nobody has to keep the handle.
    SOUND_CHECK(instance.Release());
    return instance;
}

void PlayExclusiveSound(const std::string& path)
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    // At most one exclusive sound is held at a time, and it starts at once without the queue. The
    // previous one is faded out even when the new path is unknown.
    if (ExclusiveSoundInstance) {
        ExclusiveSoundInstance.Stop(STOP_ALLOWFADEOUT);
        ExclusiveSoundInstance.Release();
        ExclusiveSoundInstance = EventInstance();
    }
    auto it = s.oneShotEvents.find(GetFullEventPath(path));
    EventInstance instance;
    if (it != s.oneShotEvents.end() && it->second.CreateInstance(&instance) == RESULT_OK) {
        ExclusiveSoundInstance = instance;
        ExclusiveSoundInstance.Start();
    }
}

// --- looped events ---

EventInstance StartLoopedSound(const std::string& path)
{
    if (!SoundInitialised || SoundSuppressed || path.empty())
        return EventInstance();
    SoundState& s = S();
    std::string fullPath = GetFullEventPath(path);
    auto it = s.loopedEvents.find(fullPath);
    if (it == s.loopedEvents.end()) {
        Log("Cannot find looped event: %s\n", fullPath.c_str());
        return EventInstance();
    }
    // A reference into the map, so the assignment below updates the stored flag. Starts are not
    // counted: a second start returns the running instance, and a single StopLoopedSound ends it.
    bool& playing = s.loopedPlaying[fullPath];
    if (!playing) {
        playing = true;
        it->second.Start();
    }
    return it->second;
}

void StopLoopedSound(const std::string& path)
{
    if (!SoundInitialised || path.empty())
        return;
    SoundState& s = S();
    std::string fullPath = GetFullEventPath(path);
    auto playing = s.loopedPlaying.find(fullPath);
    if (playing == s.loopedPlaying.end() || !playing->second)
        return;
    playing->second = false;
    s.loopedEvents[fullPath].Stop(STOP_ALLOWFADEOUT);
}

void SetAmbience(const std::string& path)
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    if (path == s.ambienceName)
        return;
    // Both calls ignore an empty path, so SetAmbience with an empty path just stops the current
    // ambience, and the first call has nothing to stop.
    StartLoopedSound(path);
    StopLoopedSound(s.ambienceName);
    s.ambienceName = path;
}

// --- buses and volumes ---

void SetBusVolume(const std::string& bus, float volume)
{
    if (!SoundInitialised)
        return;
    SOUND_CHECK(FindBus(bus).SetVolume(volume));
}

void SetBusMute(const std::string& bus, bool mute)
{
    if (!SoundInitialised)
        return;
    SOUND_CHECK(FindBus(bus).SetMute(mute));
}

void SetAllMuted(bool muted)
{
    if (!SoundInitialised)
        return;
    SoundMuted = muted;
    // Muting leaves the bus volumes alone, so unmuting brings back the old levels.
    for (const char* bus : {"bus:/ambience", "bus:/music", "bus:/sfx", "bus:/ui"})
        SetBusMute(bus, muted);
    SetSetting("mute", muted ? 1 : 0);
}

void SetMusicVolume(float volume)
{
    if (!SoundInitialised)
        return;
    // The setting holds thousandths: 0.5 is stored as 500, and 1000, full volume, is the default.
    if (volume == GetSetting("music_volume", 1000) / 1000.0f)
        return;
    SetBusVolume("bus:/music", volume);
    SetSetting("music_volume", static_cast<int>(volume * 1000.0f));
}

void SetSoundVolume(float volume)
{
    if (!SoundInitialised)
        return;
    if (volume == GetSetting("sound_volume", 1000) / 1000.0f)
        return;
    SetSetting("sound_volume", static_cast<int>(volume * 1000.0f));
    for (const char* bus : {"bus:/sfx", "bus:/ui", "bus:/ambience"})
        SetBusVolume(bus, volume);
}

void ApplyVolumeSettings()
{
    if (!SoundInitialised)
        return;
    // Writes the buses directly, because SetMusicVolume and SetSoundVolume skip a volume equal to
    // the stored setting and so would not set up a new runtime.
    SetBusVolume("bus:/ambience", GetSetting("sound_volume", 1000) / 1000.0f);
    SetBusVolume("bus:/music", GetSetting("music_volume", 1000) / 1000.0f);
    SetBusVolume("bus:/sfx", GetSetting("sound_volume", 1000) / 1000.0f);
    SetBusVolume("bus:/ui", GetSetting("sound_volume", 1000) / 1000.0f);
    SetAllMuted(GetSetting("mute", 0) == 1);
}

// --- music ---

void PlayMenuMusic()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    // Comes before the early return, so the rain loop stops even when the music is already
    // playing.
    StopLoopedSound("/ambience/amb_rain");
    // A running countdown postpones the music; UpdateResumeTimer calls again when it runs out.
    if (s.menuMusicActive || s.musicFadeTimer > 0.0f)
        return;
    s.menuMusicActive = true;
    if (s.menuMusicName.empty())
        s.menuMusicName = kDefaultMenuMusic;
    if (s.menuMusicInstance)
        s.menuMusicInstance.Stop(STOP_ALLOWFADEOUT);
    if (s.battleMusicInstance) {
        Log("Stopping battle music for Menu Music\n");
        // With menuMusicActive already set, the stop callback of this track leads to no next
        // battle track.
        s.battleMusicInstance.Stop(STOP_ALLOWFADEOUT);
    }
    std::string fullPath = GetFullEventPath(s.menuMusicName);
    auto it = s.loopedEvents.find(fullPath);
    // A looped event shares its instance with the loopedEvents table; a path not found there is
    // tried as a one-shot below.
    s.menuMusicInstance = it == s.loopedEvents.end() ? EventInstance() : it->second;
    if (s.menuMusicInstance) {
        if (MenuMusicStage == 2)
            s.menuMusicInstance.Start();
        s.menuMusicInstance.SetParameterValue("main_menu", 0.0f);
        s.menuMusicInstance.SetParameterValue("start_game", 0.0f);
        s.menuMusicInstance.Start();
        MenuMusicStage = 0;
    } else {
        s.menuMusicInstance = PlaySoundWithParam(fullPath, "", -1);
    }
}

void StopMenuMusic()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    // Goes on while a countdown runs, even with no music playing, so the call also cancels a
    // pending resume.
    if (!s.menuMusicActive && s.musicFadeTimer < 0.0f)
        return;
    s.menuMusicActive = false;
    s.musicFadeTimer = -1.0f;
    if (s.menuMusicInstance) {
        s.menuMusicInstance.Stop(STOP_ALLOWFADEOUT);
        s.menuMusicInstance = EventInstance();
    }
    // The next ApplyMapMusicChange sees the difference and fills in the map's name again, without
    // starting it because the music is inactive.
    s.menuMusicName.clear();
}

void SetBattlePlaylist(const std::string& mapMusic, const std::vector<std::string>& playlist)
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    s.battlePlaylist = playlist;
    s.mapMusicName = mapMusic;
    // Needed because ApplyMapMusicChange does not stop a running track when the map's name is
    // empty. A battle track in progress is not touched; the new playlist counts from the next one.
    if (mapMusic.empty() && s.menuMusicInstance) {
        s.menuMusicInstance.Stop(STOP_ALLOWFADEOUT);
        s.menuMusicInstance = EventInstance();
    }
}

void StartBattleMusic()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    if (s.menuMusicActive || s.musicFadeTimer > 0.0f)
        StopMenuMusic();
    Log("Starting Battle Music!\n");
    s.battleMusicStopped = false;
    int size = static_cast<int>(s.battlePlaylist.size());
    s.battleTrackIndex = size == 0 ? 0 : random_int(size);
    // A running one-shot track is only stopped here; its callback raises the flag, and the next
    // Update starts the entry just drawn.
    if (s.battleMusicInstance) {
        Log("Swapping out Battle Track\n");
        s.battleMusicInstance.Stop(STOP_IMMEDIATE);
    } else {
        StartNextBattleTrack();
    }
}

void StopBattleMusic()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    // Tells HandleBattleTrackStopped that this end is wanted, so that it does not start the next
    // track.
    s.battleMusicStopped = true;
    if (s.battleMusicInstance)
        s.battleMusicInstance.Stop(STOP_ALLOWFADEOUT);
}

void StartNextBattleTrack()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    if (s.battlePlaylist.empty()) {
        Log("Battle playlist empty, failed to start.\n");
        return;
    }
    int size = static_cast<int>(s.battlePlaylist.size());
    if (s.battleTrackIndex < 0 || s.battleTrackIndex >= size) {
        // The playlist was replaced by a shorter one after the index was drawn.
        Log("Error: battle track %d is outside the playlist of %d tracks; starting the first\n",
                    s.battleTrackIndex, size);
        s.battleTrackIndex = 0;
    }
    const std::string& entry = s.battlePlaylist[static_cast<size_t>(s.battleTrackIndex)];
    // An empty name is no missing track: it is how the campaign's world view says that no battle
    // music plays there (a mech test started from it). Nothing starts, and nothing is logged as
    // failed, which read as a sound fault every time.
    if (entry.empty()) {
        s.battleMusicInstance = EventInstance();
        s.battleTrackIndex = RandomIndexExcept(size, s.battleTrackIndex);
        return;
    }
    // Entries need their leading slash, as GetFullEventPath is not used here:
    // "/music/grass/combat_delta" becomes "event:/music/grass/combat_delta".
    std::string path = "event:" + entry;
    Log("Starting track = %s\n", path.c_str());
    s.battleMusicInstance = EventInstance();
    if (s.oneShotEvents.count(path)) {
        s.battleMusicInstance = PlaySoundWithParam(path, "", -1);
        // The callback is what moves the playlist on when a one-shot track ends; a looped track,
        // started below, plays until it is stopped.
        SOUND_CHECK(s.battleMusicInstance.SetCallback(OnBattleTrackStopped, CALLBACK_STOPPED));
    } else if (s.loopedEvents.count(path)) {
        s.battleMusicInstance = s.loopedEvents[path];
        s.battleMusicInstance.Start();
    } else {
        Log("Failed to start track %s\n", entry.c_str());
    }
    // Drawn as soon as this track has been handled, so the index already points to the entry for
    // the next call.
    s.battleTrackIndex = RandomIndexExcept(size, s.battleTrackIndex);
}

Result OnBattleTrackStopped(unsigned, EventInstance, void*)
{
    s_battleTrackStopped = true;
    return RESULT_OK;
}

void PlayEndMusic(int kind)
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    if (s.menuMusicActive || s.musicFadeTimer > 0.0f)
        return;
    // The default delay before the map's music returns. Being above 0, it also keeps the battle
    // track stopped below from getting a successor.
    s.musicFadeTimer = 6.5f;
    // Kinds 3 and 2 run no countdown; their emptied playlist is what prevents a next track. Kind 2
    // also names the boss victory music as map music for a later PlayMenuMusic, while kind 4 loads
    // the island's music and resumes after 0.5.
    if (kind == 3) {
        s.musicFadeTimer = -1.0f;
        s.battlePlaylist.clear();
    } else if (kind == 2) {
        SetBattlePlaylist("/music/general/victory_boss", {});
        s.musicFadeTimer = -1.0f;
    } else if (kind == 4) {
        std::string mapMusic;
        std::vector<std::string> battleTracks;
        GetGameServices().GetIslandMusic(mapMusic, battleTracks);
        SetBattlePlaylist(mapMusic, battleTracks);
        s.musicFadeTimer = 0.5f;
    }
    if (s.battleMusicInstance)
        s.battleMusicInstance.Stop(STOP_ALLOWFADEOUT);
}

void PlayGameOverMusic()
{
    if (!SoundInitialised)
        return;
    SoundState& s = S();
    PlaySound("/music/general/gameover", "", -1);
    // A countdown already running is left as it is. Otherwise the map's music, if one is set,
    // returns after 12.
    if (!s.menuMusicActive && s.musicFadeTimer <= 0.0f) {
        s.musicFadeTimer = 12.0f;
        if (s.battleMusicInstance)
            s.battleMusicInstance.Stop(STOP_ALLOWFADEOUT);
    }
}

void PlayMissionStartSound() { PlaySound("/ui/map/mission_start", "", -1); }

std::string GetMusicTrackName()
{
    SoundState& s = S();
    if (s.menuMusicActive)
        return s.menuMusicName;
    if (s.battleTrackIndex < 0 || s.battleTrackIndex >= static_cast<int>(s.battlePlaylist.size()))
        return "";
    return s.battlePlaylist[static_cast<size_t>(s.battleTrackIndex)];
}

// These accessors skip the SoundInitialised check, so before Init they give the defaults, such as
// -1 for the timer and the track index. The returned references point into the live state and
// follow its changes; copy them to keep a snapshot.
bool IsMenuMusicActive() { return S().menuMusicActive; }
float GetMusicFadeTimer() { return S().musicFadeTimer; }
const std::string& GetMenuMusicName() { return S().menuMusicName; }
const std::string& GetMapMusicName() { return S().mapMusicName; }
const std::string& GetAmbienceName() { return S().ambienceName; }
int GetBattleTrackIndex() { return S().battleTrackIndex; }
const std::vector<std::string>& GetBattlePlaylist() { return S().battlePlaylist; }
const std::vector<std::string>& GetSoundDebugLines() { return S().debugLines; }
EventInstance GetBattleMusicInstance() { return S().battleMusicInstance; }
EventInstance GetMenuMusicInstance() { return S().menuMusicInstance; }
