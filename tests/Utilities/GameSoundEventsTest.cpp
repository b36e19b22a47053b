// Every sound event the program can play is in the sample banks of the installation folder: the
// event paths written in the program's code, the ones it builds from a prefix and a name, and the
// sound names the sample scripts hand to the engine (weapons, units, pilots, animations, music).
// A sound added to the code or the scripts without its event in a bank fails here, instead of
// being silent in the game.
#include "Utilities/SoundControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "game/units/Corporation.h"
#include "game/units/PawnBuffSound.h"
#include "tools/soundgen/SoundSynth.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

const std::string kFamilies = "(?:ui|mech|impact|enemy|music|ambience|weapons|props|voice)";

// What a unit plays under its sound folder: its move and leap landing, its hurt and death, and
// the attack of a weapon whose launch sound is "default".
const char* const kUnitSounds[] = {"move", "land", "hurt", "death", "attack"};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::set<std::string>& extensions)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            files.push_back(entry.path());
    return files;
}

void AddMatches(const std::string& text, const std::regex& pattern, std::set<std::string>& into,
                const std::string& lead = "")
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        into.insert(lead + (*it)[1].str());
}

struct Collected {
    std::set<std::string> events;
    std::set<std::string> unknownPrefixes;  // built names whose name source this test does not know
    std::set<std::string> loops;            // events the code starts as loops by name
};

// The sound paths of the program and the sample scripts.
Collected CollectSoundEvents()
{
    const fs::path content = test_paths::kContentDir;
    const fs::path source = content.parent_path();
    std::set<std::string> paths;
    std::set<std::string> tilesets;
    std::set<std::string> unitFolders;

    // The code: every literal that starts like an event path, and the ones written without the
    // leading "/" where a sound call or the feedback sound table takes them.
    const std::regex leading("\"(/" + kFamilies + "/[A-Za-z0-9_/]*)\"");
    const std::regex called("\\b(?:PlaySound|PlayUiSound|Sound|Event|PlayExclusiveSound|StartLoopedSound|"
                            "StopLoopedSound|SetAmbience|SoundCue)\\(\\s*\"(" +
                            kFamilies + "/[A-Za-z0-9_/]*)\"");
    const std::regex cueTable("FeedbackKind::\\w+,\\s*\"(" + kFamilies + "/[A-Za-z0-9_/]*)\"");
    const std::regex setTileset("SetTileset\\(\"(\\w+)\"\\)");
    const std::regex startsLoop("\\bStartLoopedSound\\(\\s*\"(/" + kFamilies + "/[A-Za-z0-9_/]*)\"");
    std::set<std::string> loops;
    for (const char* folder : {"game", "engine", "Utilities"}) {
        for (const fs::path& file : FilesUnder(source / folder, {".cpp", ".h"})) {
            const std::string text = ReadText(file);
            AddMatches(text, leading, paths);
            AddMatches(text, called, paths, "/");
            AddMatches(text, cueTable, paths, "/");
            AddMatches(text, setTileset, tilesets);
            AddMatches(text, startsLoop, loops);
        }
    }

    // The sample scripts: every unit's sound folder (stored with a "/" unless it ends in "/" or
    // "_"), every island's tile set, and every other string that names an event.
    const std::regex soundLocation("SoundLocation\\s*=\\s*\"([^\"]*)\"");
    const std::regex tileset("Tileset\\s*=\\s*\"(\\w+)\"");
    for (const fs::path& file : FilesUnder(content / "scripts", {".lua"})) {
        std::string text = ReadText(file);
        std::set<std::string> locations;
        AddMatches(text, soundLocation, locations);
        for (std::string location : locations) {
            if (location.empty())
                continue;
            if (location.back() != '/' && location.back() != '_')
                location += "/";
            unitFolders.insert(location);
        }
        AddMatches(text, tileset, tilesets);
        text = std::regex_replace(text, soundLocation, "");
        AddMatches(text, leading, paths);
    }

    Collected out;
    out.loops = loops;
    for (const std::string& path : paths) {
        const char last = path.back();
        if (last != '/' && last != '_') {
            out.events.insert(path);
        } else if (path == "/ambience/amb_") {
            for (const std::string& name : tilesets)
                out.events.insert(path + name);
        } else if (path == "/ui/battle/buff_") {
            for (int mutation = 0; mutation < 64; ++mutation)
                out.events.insert(path + LeaderBuffSound(mutation));
        } else {
            out.unknownPrefixes.insert(path);
        }
    }
    for (const std::string& folder : unitFolders)
        for (const char* sound : kUnitSounds)
            out.events.insert(folder + sound);
    // An island's boss stage plays its map music with "map" turned into "bossmap".
    std::set<std::string> bossMusic;
    for (const std::string& path : out.events) {
        size_t at = path.find("map");
        if (path.compare(0, 7, "/music/") == 0 && at != std::string::npos)
            bossMusic.insert(std::string(path).replace(at, 3, "bossmap"));
    }
    out.events.insert(bossMusic.begin(), bossMusic.end());
    return out;
}

struct BankEvent {
    bool oneshot = true;
    std::set<std::string> parameters;
};

const char* const kBanks[] = {"Master Bank.bank", "Master Bank.strings.bank", "sfx.bank", "music.bank",
                              "ambience.bank"};

// The events and sample files the banks of the installation folder name, read as text.
std::map<std::string, BankEvent> ReadBankEvents(std::set<std::string>* samples)
{
    std::map<std::string, BankEvent> events;
    for (const char* bank : kBanks) {
        std::ifstream in(std::string("FMOD/Build/Desktop/") + bank);
        EXPECT_TRUE(in.good()) << bank;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, path, mode, word;
            words >> kind >> path >> mode;
            if (kind != "event")
                continue;
            BankEvent& event = events["/" + path.substr(std::string("event:/").size())];
            event.oneshot = mode == "oneshot";
            while (words >> word) {
                size_t eq = word.find('=');
                std::string key = word.substr(0, eq), value = word.substr(eq + 1);
                std::string item;
                if (key == "layer")
                    value = value.substr(value.find(':') + 1);
                std::istringstream list(value);
                while (std::getline(list, item, ',')) {
                    if ((key == "file" || key == "layer") && samples)
                        samples->insert(item);
                    if (key == "params" || key == "select")
                        event.parameters.insert(item);
                    if (key == "pitch")
                        event.parameters.insert("pitch");
                }
            }
        }
    }
    return events;
}

bool StartsWith(const std::string& text, const char* lead) { return text.compare(0, strlen(lead), lead) == 0; }

// Sounds of the board reach the runtime with the struck space's material (a weapon's launch and
// impact, a landing, a space's damage sound), so each must take "impact_index".
bool TakesMaterial(const std::string& path)
{
    for (const char* family : {"/impact/", "/weapons/", "/mech/", "/enemy/", "/props/"})
        if (StartsWith(path, family))
            return true;
    return false;
}

class GameSoundEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Corporation::ResetCurrent();
        SoundControl::Reset();
        g_fFrameDelta = 1.0f;
    }
    void TearDown() override { SoundControl::Reset(); }
};

TEST_F(GameSoundEventsTest, TheCollectionFindsTheLiteralTheBuiltAndTheScriptedNames)
{
    Collected collected = CollectSoundEvents();
    EXPECT_TRUE(collected.unknownPrefixes.empty())
        << "a sound path is built from " << *collected.unknownPrefixes.begin()
        << " plus a name: teach CollectSoundEvents where its names come from";
    for (const char* name : {
             "/ui/map/mech_window_open",         // a literal of the engine
             "/props/ice_break",                 // written without its "/" in the feedback table
             "/ui/general/pause",                // the same, in a sound call
             "/ui/battle/buff_armor",            // a psion's buff
             "/ambience/amb_sand",               // an island's tile set
             "/ambience/amb_volcano",            // the final island's tile set, set by the code
             "/mech/science/lobber_move",        // a unit folder ending in "_"
             "/enemy/scuttler/hurt",             // a unit folder given without its "/"
             "/weapons/railbolt",                // a weapon's launch sound
             "/impact/generic/claw",             // a weapon's impact sound
             "/voice/welder",                    // a pilot's voice
             "/weapons/punch_fist",              // an animation's sound
             "/music/dust/combat_ridge",         // an island's battle music
             "/music/grass/bossmap",             // its map music at the boss stage
         })
        EXPECT_EQ(collected.events.count(name), 1u) << name;
    EXPECT_GT(collected.events.size(), 200u);
}

TEST_F(GameSoundEventsTest, EveryEventTheProgramCanPlayStartsFromTheSampleBanks)
{
    Collected collected = CollectSoundEvents();
    std::map<std::string, BankEvent> bank = ReadBankEvents(nullptr);
    test_support::LogCapture logged;
    SoundControl::Init();
    ASSERT_NE(SoundControl::GetRuntime(), nullptr);

    std::vector<std::string> missing, wrongKind, played;
    for (const std::string& path : collected.events) {
        auto found = bank.find(path);
        if (found == bank.end()) {
            missing.push_back(path);
            continue;
        }
        if (StartsWith(path, "/music/"))
            continue;  // music may loop (map music) or run out (a battle track): either is played
        if (collected.loops.count(path)) {
            if (found->second.oneshot || !StartLoopedSound(path).IsValid())
                wrongKind.push_back(path + " (started as a loop)");
            StopLoopedSound(path);
            continue;
        }
        if (StartsWith(path, "/ambience/")) {
            if (found->second.oneshot || !StartLoopedSound(path).IsValid())
                wrongKind.push_back(path + " (ambience must loop)");
            StopLoopedSound(path);
            continue;
        }
        if (!found->second.oneshot) {
            wrongKind.push_back(path + " (played as a one-shot)");
            continue;
        }
        PlaySound(path, TakesMaterial(path) ? "impact_index" : "", TakesMaterial(path) ? 2 : -1);
        played.push_back(path);
    }
    SoundControl::Update();
    const std::string log = logged.Take();

    auto join = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& item : list)
            text += "\n  " + item;
        return text;
    };
    EXPECT_TRUE(missing.empty()) << missing.size() << " events are in no bank:" << join(missing);
    EXPECT_TRUE(wrongKind.empty()) << join(wrongKind);
    std::vector<std::string> silent;
    for (const std::string& path : played) {
        std::string full = GetFullEventPath(path);
        bool started = false;
        for (const SoundRuntime::PlayRecord& play : SoundControl::GetRuntime()->GetPlays())
            started = started || play.path == full;
        if (!started)
            silent.push_back(path);
    }
    EXPECT_TRUE(silent.empty()) << "not started:" << join(silent);
    for (const std::string& line : GetSoundDebugLines())
        EXPECT_EQ(line.find("Unknown Event"), std::string::npos) << line;
    EXPECT_EQ(log.find("FMOD error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot find looped event"), std::string::npos) << log;
}

TEST_F(GameSoundEventsTest, EverySampleTheBanksNameIsSynthesisedAndBuilt)
{
    std::set<std::string> samples;
    ReadBankEvents(&samples);
    ASSERT_GT(samples.size(), 100u);
    std::vector<std::string> made = soundgen::SampleSoundNames();
    for (const std::string& sample : samples) {
        ASSERT_TRUE(StartsWith(sample, "sounds/")) << sample;
        const std::string name = sample.substr(7);
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << name << " has no recipe";
        EXPECT_TRUE(fs::is_regular_file("FMOD/Build/Desktop/" + sample)) << sample << " was not built";
    }
}

TEST_F(GameSoundEventsTest, EachFamilyKeepsItsShape)
{
    // Interface cues and impacts are short, impacts hit at once, ambience beds are soft, music
    // runs long.
    struct Case {
        const char* file;
        float maxSeconds;
        float minSeconds;
        float maxPeak;
        bool percussive;  // loudest within the first 60 ms
    };
    std::vector<Case> cases = {
        {"ui_battle_select.wav", 0.3f, 0.02f, 1.0f, false},
        {"ui_slide_in.wav", 0.5f, 0.1f, 1.0f, false},
        {"prop_pod_impact.wav", 1.0f, 0.1f, 1.0f, true},
        {"prop_ice_break.wav", 1.0f, 0.1f, 1.0f, true},
        {"enemy_hurt.wav", 0.6f, 0.1f, 1.0f, false},
        {"amb_sand.wav", 20.0f, 2.0f, 0.55f, false},
        {"amb_lava.wav", 20.0f, 2.0f, 0.55f, false},
        {"music_final_boss.wav", 200.0f, 30.0f, 0.8f, false},
        {"music_ending.wav", 200.0f, 10.0f, 0.8f, false},
    };
    // Every impact, whatever its material.
    std::vector<std::string> impacts;
    for (const std::string& name : soundgen::SampleSoundNames())
        if (StartsWith(name, "impact_"))
            impacts.push_back(name);
    ASSERT_GE(impacts.size(), 15u);
    for (const std::string& name : impacts)
        cases.push_back({name.c_str(), 2.0f, 0.05f, 1.0f, true});
    for (const Case& c : cases) {
        soundgen::SoundFile sound;
        ASSERT_TRUE(soundgen::RenderSampleSound(c.file, &sound)) << c.file;
        const float seconds = static_cast<float>(sound.samples.size()) / soundgen::kRate;
        float peak = 0.0f;
        size_t loudest = 0;
        for (size_t i = 0; i < sound.samples.size(); ++i) {
            if (std::fabs(sound.samples[i]) > peak) {
                peak = std::fabs(sound.samples[i]);
                loudest = i;
            }
        }
        if (c.percussive) {
            EXPECT_LT(static_cast<float>(loudest) / soundgen::kRate, 0.06f) << c.file << " does not hit at once";
        }
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_GT(peak, 0.1f) << c.file << " is silent";
        EXPECT_LE(peak, c.maxPeak) << c.file;
    }
}

}  // namespace
