#pragma once
// The engine's sound module: every sound is an event of the sound runtime named by its path
// ("/ui/battle/end_turn"). One-shot requests are gathered during a frame and each event starts
// at most once per frame; looped events (ambience) start and stop; four buses follow the volume
// and mute settings; and the music moves between the menu or map music, the battle playlist and
// the hand-over at the end of a battle. Free functions over module state, main thread only: the
// runtime's "stopped" notification of the battle track only raises a flag that `Update` handles.
#include <string>
#include <vector>

#include "platform/sound/SoundRuntime.h"

// A sound request.
struct SoundCue {
    std::string event;
    std::string param;
    int value = -1;

    SoundCue() = default;
    SoundCue(const std::string& e, const std::string& p = "", int v = -1) : event(e), param(p), value(v) {}
};

class SoundControl {
public:
    static void Init();
    static void Update();
    static void Release();

    // Back to the state before `Init`, releasing the runtime (tests).
    static void Reset();
    // The runtime, or null before `Init` or when it could not be created.
    static SoundRuntime::System* GetRuntime();
};

// Module flags other subsystems read or write.
extern bool SoundInitialised;
extern bool SoundMuted;
// While set, PlaySound and StartLoopedSound ignore requests (loading a save, preview boards).
extern bool SoundSuppressed;
// 1 selects the boss variant of the map music.
extern int MapMusicStage;
// The front-end moment the menu music follows: 0 title, 1 hangar, 2 a run is starting.
extern int MenuMusicStage;
// The one event of PlayExclusiveSound; others may stop and release it and then clear it.
extern SoundRuntime::EventInstance ExclusiveSoundInstance;

void PlaySound(const std::string& path, const std::string& param = "", int value = -1);
void PlaySound(const SoundCue& cue);
SoundRuntime::EventInstance PlaySoundWithParam(const std::string& fullPath, const std::string& param, int value);
void PlayExclusiveSound(const std::string& path);
// A jingle (the battle's victory ones): the jingle still playing stops first.
inline void PlayJingle(const std::string& path) { PlayExclusiveSound(path); }
SoundRuntime::EventInstance StartLoopedSound(const std::string& path);
void StopLoopedSound(const std::string& path);
void SetAmbience(const std::string& path);

void SetBusVolume(const std::string& bus, float volume);
void SetBusMute(const std::string& bus, bool mute);
void SetAllMuted(bool muted);
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);
void ApplyVolumeSettings();

void PlayMenuMusic();
void StopMenuMusic();
void SetBattlePlaylist(const std::string& mapMusic, const std::vector<std::string>& playlist);
void StartBattleMusic();
void StartNextBattleTrack();
// The runtime's "stopped" callback of the battle track; may arrive on the runtime's own thread.
SoundRuntime::Result OnBattleTrackStopped(unsigned type, SoundRuntime::EventInstance instance, void* parameters);
void PlayEndMusic(int kind);
void PlayGameOverMusic();
void PlayMissionStartSound();
std::string GetMusicTrackName();

// Read access for the debug overlay and tests.
bool IsMenuMusicActive();
float GetMusicFadeTimer();
const std::string& GetMenuMusicName();
const std::string& GetMapMusicName();
const std::string& GetAmbienceName();
int GetBattleTrackIndex();
const std::vector<std::string>& GetBattlePlaylist();
const std::vector<std::string>& GetSoundDebugLines();
SoundRuntime::EventInstance GetBattleMusicInstance();
SoundRuntime::EventInstance GetMenuMusicInstance();
// The runtime's full path of an event path as callers give it ("event:/" + path less one "/").
std::string GetFullEventPath(const std::string& path);
