#include "game/profile/Profile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <lua.hpp>

#include "Utilities/FileHelper.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/units/Pilot.h"
#include "platform/os/PlatformOS.h"
#include "platform/os/Log.h"

namespace {

const char* const kCrossoverPilots[] = {"Pilot_Quillan", "Pilot_Ismer", "Pilot_Tarrow"};

// The whole text of a user file: through the save-file cache when it holds the file, else from
// the disk (backups live on the disk only).
bool ReadUserText(const std::string& path, std::string& text)
{
    if (FileExists(path)) {
        int handle = OpenFile(path);
        if (handle < 0)
            return false;
        uint32_t size = GetFileSize(handle);
        std::unique_ptr<char[]> buffer = ReadBytes(handle, size, false);
        CloseFile(handle);
        text.assign(buffer ? buffer.get() : "", buffer ? size : 0);
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The most characters of a name read from a profile.
constexpr size_t kLongestNameRead = savebounds::kLongestName;
// The most pilots of a waiting game-over choice read from a profile: more than a run can hold.
constexpr int kMostPendingPilots = 32;

// False when the content's scripts are loaded and define no table of that name (a pilot type, for
// one): the script calls that build such a thing would fail. Without scripts nothing is called.
bool IsContentTable(LuaEnv* env, const std::string& name)
{
    if (!env || !env->GetState())
        return true;
    luabind::object value = env->GetGlobal(name);
    return value.is_valid() && luabind::type(value) == LUA_TTABLE;
}

// A list of strings the scripts define; none without an environment.
std::vector<std::string> ScriptStringList(LuaEnv* env, const std::string& name)
{
    return env ? GetLuaStringList(*env, name) : std::vector<std::string>();
}

bool AnyFileExists(const std::string& path) { return FileExists(path) || FileExists(path, true); }

// Runs a data file in the environment; true when it ran and left a table in the global
// `Profile` (a file that runs but defines no profile, or defines something else, is no profile).
bool RunProfileFile(LuaEnv& env, const std::string& path, bool fromDisk)
{
    if (!env.LoadDataFile(fromDisk, path))
        return false;
    return luabind::type(env.GetGlobal("Profile")) == LUA_TTABLE;
}

}  // namespace

// ---- record and file ----

Profile::Profile(LuaEnv& env) : lua(&env), stat_tracker(env) {}

void Profile::Init(bool tips, const std::string& newId, const std::string& name)
{
    id = newId;
    visible_name = name;
    valid = true;
    hide_tutorials = !tips;
    unlocked_island = 0;
    pilots = {"Pilot_Original"};
    ResetSquads();
}

std::string Profile::GetFolder() const
{
    // The id becomes part of a path: only a checked id ever names a folder.
    if (!IsValidProfileId(id))
        return "";
    std::string folder = GetUserFolder(false) + "profile_" + id;
    if (!IsInsideUserFolder(folder))
        return "";
    CreateUserDirectory(folder);
    return folder + "/";
}

template <class V>
void Profile::VisitFields(V& v)
{
    v.NewLine();
    // A file without a version is from before the opening was saved; ReadTable shows it again.
    v.Computed("version", 1, [&](int version) { old_profile = old_profile || version == 0; }, 0);
    v("visible_name", visible_name, id);
    v("opening", opening);
    v("hide_tutorials", hide_tutorials);
    v.NewLine();
    v("last_squad", last_squad);
    v("last_pilot", last_pilot, savefields::keep);
    v.NewLine();
    // The custom squad's mechs only with that squad chosen (read after last_squad).
    if (last_squad == 9) {
        v("last_custom", last_custom);
        v.NewLine();
    }
    v("timer", savefields::Milliseconds{timer}, 0);
    v.NewLine();
    v("unlocked_island", unlocked_island);
    v.NewLine();
    v.NewLine();
    v("tutorials", tutorials);
    v.NewLine();
    v("squads", squads);
    v.NewLine();
    v("pilots", pilots);
    v.Custom(
        "pilot",
        [&](LuaWriter& writer, const std::string& key) {
            if (!pilot)
                return;
            writer.BeginTable(key);
            pilot->Save(writer);
            writer.EndTable();
        },
        [&](const LuaTable& table, const std::string& key) {
            if (!table.IsTrue(key))
                return;
            pilot = ReadSavedPilot(table.GetTable(key));
        });
    v.NewLine();
    v.Custom(
        "pending_choice",
        [&](LuaWriter& writer, const std::string& key) {
            if (pending_end == 0 || pending_pilots.empty())
                return;
            writer.BeginTable(key);
            writer.AddInt("result", pending_end);
            writer.BeginTable("record");
            PendingRunRecord().Save(writer);
            writer.EndTable();
            for (size_t i = 0; i < pending_pilots.size(); ++i) {
                writer.BeginTable("pilot" + std::to_string(i));
                pending_pilots[i]->Save(writer);
                writer.EndTable();
            }
            writer.EndTable();
        },
        [&](const LuaTable& table, const std::string& key) {
            pending_end = 0;
            pending_pilots.clear();
            pending_record = ScoreRecord();
            pending_record_read = false;
            if (!table.IsTrue(key))
                return;
            LuaTable sub = table.GetTable(key);
            if (sub.IsTrue("record")) {
                pending_record.Load(lua, sub.GetTable("record"));
                pending_record_read = true;
            }
            const int result = sub.GetInt("result", 0);
            if (result != 1 && result != 2) {
                Log("Error: profile %s holds a pilot choice of an unknown result %d; it is dropped\n",
                    LuaWriter::QuoteString(id).c_str(), result);
                return;
            }
            // As many pilots as a run can hold, whatever the file says.
            for (int i = 0; i < kMostPendingPilots; ++i) {
                const std::string name = "pilot" + std::to_string(i);
                if (!sub.IsTrue(name))
                    break;
                if (std::shared_ptr<Pilot> read = ReadSavedPilot(sub.GetTable(name)))
                    pending_pilots.push_back(read);
            }
            if (!pending_pilots.empty())
                pending_end = result;
        });
}

std::shared_ptr<Pilot> Profile::ReadSavedPilot(const LuaTable& table) const
{
    const std::string pilotId = table.GetString("id", "Pilot_Soldier");
    // A pilot type the content lacks (a profile from other content, or a damaged file) is dropped:
    // building it would stop in its script calls.
    if (!IsContentTable(lua, pilotId)) {
        Log("Error: profile %s names the pilot %s, which the content lacks; the pilot is dropped\n",
            LuaWriter::QuoteString(id).c_str(), LuaWriter::QuoteString(TruncateUtf8(pilotId, kLongestNameRead)).c_str());
        return nullptr;
    }
    // Building a pilot reads its type's script: a profile made without the scripts keeps none.
    if (!lua) {
        Log("Error: profile %s was made without the scripts; its pilot %s is not read\n",
            LuaWriter::QuoteString(id).c_str(), LuaWriter::QuoteString(TruncateUtf8(pilotId, kLongestNameRead)).c_str());
        return nullptr;
    }
    std::shared_ptr<Pilot> read = MakeSharedPilot(*lua, pilotId);
    read->Load(table);
    return read;
}

void Profile::SetPendingPilotChoice(int result, const std::vector<std::shared_ptr<Pilot>>& offered)
{
    pending_end = offered.empty() ? 0 : result;
    pending_pilots = pending_end == 0 ? std::vector<std::shared_ptr<Pilot>>() : offered;
    // The figures read with a choice stay while that choice is asked again.
    if (pending_end == 0)
        pending_record_read = false;
    Save();
}

void Profile::ClearPendingPilotChoice()
{
    pending_end = 0;
    pending_pilots.clear();
    pending_record_read = false;
}

void Profile::WriteTable(LuaWriter& writer)
{
    // A stored pilot never carries power into the next run.
    if (pilot)
        pilot->TakePower();
    savefields::SaveFields(*this, writer);
    // The trackers write tables of their own into the profile's.
    achievement_tracker.Save(writer);
    writer.NewLine();
    stat_tracker.Save(writer);
}

void Profile::ReadTable(const LuaTable& table)
{
    const bool wasOld = old_profile;
    old_profile = false;
    savefields::LoadFields(*this, table);
    // A name from the file is shown on every screen: no longer than any name the game lets a
    // player type (a huge one would be laid out again every frame).
    savebounds::CutName(visible_name, "profile " + LuaWriter::QuoteString(id));
    if (old_profile)
        opening = true;
    old_profile = old_profile || wasOld;
    if (squads.empty())
        ResetSquads();
    if (squads.size() < 16)
        squads.resize(16, false);
    achievement_tracker.Load(table);
    stat_tracker.Load(table);

    for (size_t i = 1; i < squads.size() && i <= 7; ++i)
        if (squads[i]) {
            achievement_tracker.UpdateTracker(1, 0, "Global_Meta_Unlock");
            squads[8] = true;
            squads[9] = true;
        }
    achievement_tracker.UpdateTracker(static_cast<int>(pilots.size()), 1, "Global_Pilot_Unlocked");
}

std::string Profile::BuildText()
{
    LuaWriter writer;
    writer.BeginTable("Profile");
    WriteTable(writer);
    writer.EndTable();
    return writer.text;
}

bool Profile::Save()
{
    if (!valid)
        return false;
    std::string text = BuildText();
    if (GetSetting("buffered_save", 0) == 1) {
        buffered_profile_text = text;
        return true;
    }
    std::string folder = GetFolder();
    if (folder.empty()) {
        Log("Error: the profile id %s cannot name a folder; the profile is not saved\n",
                    LuaWriter::QuoteString(id).c_str());
        return false;
    }
    return WriteUserFile(folder + "profile.lua", text);
}

std::string Profile::KeepBrokenFile(const std::string& path, const std::string& text)
{
    // The first free name: an earlier broken file keeps its place.
    std::string target = path + ".corrupted";
    for (int n = 1; AnyFileExists(target) && n < 10000; ++n)
        target = path + ".corrupted." + std::to_string(n);
    if (AnyFileExists(target))
        return "";
    if (FileExists(path)) {
        RenameUserFile(path, target, false);
        if (FileExists(target))
            return target;
    }
    // A file the cache does not hold (a backup on the disk): its text is kept under the new name.
    if (WriteUserFile(target, text))
        return target;
    return "";
}

void Profile::Load()
{
    std::string folder = GetFolder();
    if (folder.empty()) {
        Log("Error: the profile id %s cannot name a folder; nothing is loaded\n",
                    LuaWriter::QuoteString(id).c_str());
        return;
    }
    std::string path = folder + "profile.lua";
    std::string backup = path + ".backup";
    bool haveMain = FileExists(path);
    bool backupCached = FileExists(backup);
    bool backupOnDisk = !backupCached && FileExists(backup, true);
    if (!haveMain && !backupCached && !backupOnDisk)
        return;

    // Each file runs in an environment of its own, so that what a broken file assigned before it
    // failed cannot pass for the backup's profile.
    LuaEnv mainEnv;
    LuaEnv backupEnv;
    LuaEnv* loadedFrom = nullptr;
    mainEnv.Init();
    if (haveMain && RunProfileFile(mainEnv, path, false)) {
        loadedFrom = &mainEnv;
    } else {
        std::string mainText;
        if (haveMain)
            ReadUserText(path, mainText);
        if (haveMain)
            KeepBrokenFile(path, mainText);
        Log("Profile failed to load. Trying backup.\n");
        backupEnv.Init();
        if ((backupCached || backupOnDisk) && RunProfileFile(backupEnv, backup, backupOnDisk)) {
            loadedFrom = &backupEnv;
        } else {
            // Nothing loadable: the record keeps its first values and the title screen warns.
            // The broken backup is kept too, since the next save will make a new backup.
            corrupted = true;
            Log("Backup failed to load.\n");
            std::string backupText;
            if ((backupCached || backupOnDisk) && ReadUserText(backup, backupText))
                KeepBrokenFile(backup, backupText);
            return;
        }
    }

    LuaTable table;
    table.Assign(loadedFrom->GetGlobal("Profile"));
    ReadTable(table);
    // A profile read from its backup is written again at once: the broken file was moved away,
    // and the backup alone must not be the only copy of the profile.
    if (!achievement_tracker.achievementPopups.empty() || loadedFrom == &backupEnv)
        Save();
}

void Profile::SetBufferedSaveData(const std::string& text, const std::string& fileName)
{
    // The name becomes part of a path inside the profile's folder.
    if (!platform::IsPlainName(fileName)) {
        Log("Error: %s is not a run-save file name; the text is not kept\n",
                    LuaWriter::QuoteString(fileName).c_str());
        return;
    }
    buffered_run_text[fileName] = text;
}

void Profile::FlushBufferedSave()
{
    bool anything = !buffered_profile_text.empty();
    for (const auto& entry : buffered_run_text)
        anything = anything || !entry.second.empty();
    if (anything) {
        std::string folder = GetFolder();
        if (!folder.empty()) {
            if (!buffered_profile_text.empty())
                WriteUserFile(folder + "profile.lua", buffered_profile_text);
            for (const auto& entry : buffered_run_text)
                if (!entry.second.empty())
                    WriteUserFile(folder + entry.first, entry.second);
        }
    }
    buffered_profile_text.clear();
    buffered_run_text.clear();
    RequestSave();
}

void Profile::SaveCurrentGame(LuaWriter& writer)
{
    achievement_tracker.SaveGameState(writer);
    stat_tracker.SaveCurrent(writer);
    writer.AddInt("current_squad", last_squad);
}

void Profile::LoadCurrentGame(const LuaTable& gameData)
{
    SetCurrentSquad(gameData.GetInt("current_squad", last_squad));
    achievement_tracker.LoadGameState(gameData);
    stat_tracker.LoadCurrent(gameData);
    stat_tracker.current.squad = CurrentSquadSummary();
}

std::string Profile::TakeCorruptionWarning()
{
    if (!corrupted)
        return "";
    corrupted = false;
    return "Warning_ProfileCorrupted";
}

// ---- progress ----

bool Profile::UpdateTracker(int value, int mode, const std::string& name)
{
    if (!achievement_tracker.UpdateTracker(value, mode, name))
        return false;
    Save();
    return true;
}

AchievementTracker& GetProfileAchievements() { return GetProfile("")->achievement_tracker; }

bool Profile::IsSquadUnlocked(int squad) const
{
    if (squad < 0 || static_cast<size_t>(squad) >= squads.size())
        return false;
    return all_squads_unlocked || squads[static_cast<size_t>(squad)];
}

void Profile::UnlockSquad(int squad)
{
    if (squad < 0 || static_cast<size_t>(squad) >= squads.size()) {
        Log("Error: there is no squad %d to unlock\n", squad);
        return;
    }
    squads[static_cast<size_t>(squad)] = true;
    if (squad != 0 && squads.size() > 9) {
        squads[8] = true;
        squads[9] = true;
    }
    achievement_tracker.UpdateTracker(1, 0, "Global_Meta_Unlock");
    Save();
    PlaySound("/ui/general/unlock_squad");
}

void Profile::ResetSquads()
{
    squads.assign(16, false);
    squads[0] = true;
}

void Profile::SetCurrentSquad(int squad)
{
    last_squad = squad;
    achievement_tracker.squadPrefix = GetSquadPrefix(squad);
    Save();
}

std::string Profile::GetCurrentSquadName() const
{
    if (last_squad == 8 || last_squad == 9)
        return GetText("SquadName_Filler");
    return GetSquadDisplayName(last_squad);
}

bool Profile::IsSquadAchievementDone(int squad, int n) const
{
    return achievement_tracker.IsUnlocked(-1, GetSquadPrefix(squad) + "_" + std::to_string(n));
}

int Profile::GetEarnedCoins() const
{
    int coins = 0;
    for (int squad = 0; squad < 16; ++squad)
        for (int n = 1; n <= 3; ++n)
            if (IsSquadAchievementDone(squad, n))
                ++coins;
    for (const std::string& name : ScriptStringList(lua, "Achievement_Generals"))
        if (achievement_tracker.IsUnlocked(-1, name))
            ++coins;
    return coins;
}

int Profile::GetAvailableCoins() const
{
    int coins = GetEarnedCoins();
    for (int squad = 0; squad < 16; ++squad) {
        int cost = GetSquadUnlockCost(squad);
        if (IsSquadUnlocked(squad) && cost != INT_MAX)
            coins -= cost;
    }
    return coins;
}

bool Profile::IsPilotUnlocked(const std::string& pilotId) const
{
    return pilotId == "Pilot_Original" || std::find(pilots.begin(), pilots.end(), pilotId) != pilots.end();
}

void Profile::UnlockPilots(const std::string& pilotId)
{
    if (IsPilotUnlocked(pilotId))
        return;
    std::vector<std::string> known = ScriptStringList(lua, "PilotList");
    bool listed = std::find(known.begin(), known.end(), pilotId) != known.end() ||
                  std::find(std::begin(kCrossoverPilots), std::end(kCrossoverPilots), pilotId) != std::end(kCrossoverPilots);
    if (!listed)
        return;
    pilots.push_back(pilotId);
    UpdateTracker(static_cast<int>(pilots.size()), 1, "Global_Pilot_Unlocked");
    achievement_tracker.pilotPopups.push_back(pilotId);
    Save();
}

std::string Profile::GetCrossoverPilots() const
{
    if (!lua)
        return "";
    std::vector<std::string> all = CallLuaFunction<std::vector<std::string>>(*lua, "GetWYRPilots");
    if (all.empty())
        return "";
    std::vector<std::string> candidates;
    for (const std::string& pilotId : all)
        if (!IsPilotUnlocked(pilotId))
            candidates.push_back(pilotId);
    if (candidates.empty())
        candidates = all;
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const std::string& pilotId) { return CallLuaFunction<bool>(*lua, "isPilotSeen", pilotId); }),
                     candidates.end());
    if (candidates.empty())
        candidates = all;
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

void Profile::SetPilot(std::shared_ptr<Pilot> newPilot)
{
    pilot = std::move(newPilot);
    Save();
}

bool Profile::IsTutorialSeen(const std::string& tutorialId) const
{
    return hide_tutorials || std::find(tutorials.begin(), tutorials.end(), tutorialId) != tutorials.end();
}

void Profile::MarkTutorialSeen(const std::string& tutorialId)
{
    if (hide_tutorials || std::find(tutorials.begin(), tutorials.end(), tutorialId) != tutorials.end())
        return;
    tutorials.push_back(tutorialId);
    Save();
}

// ---- run hooks ----

SquadSummary Profile::CurrentSquadSummary() const
{
    SquadSummary summary;
    MakeSquadSummary(summary);
    summary.squad = last_squad;
    return summary;
}

void Profile::StartGame()
{
    stat_tracker.BeginGame(CurrentSquadSummary());
    achievement_tracker.ResetGameCounters();
}

void Profile::StartMission()
{
    stat_tracker.current.squad = CurrentSquadSummary();
    stat_tracker.CountBattle();
    achievement_tracker.ResetMissionCounters();
}

void Profile::EndGame(int islands, bool victory)
{
    if (victory)
        RecordVictoryAchievements(islands);
    stat_tracker.current.islands = islands;
    stat_tracker.current.difficulty = GetDifficulty();
    stat_tracker.current.victory = victory;
    if (victory) {
        if (stat_tracker.victories.size() < 3)
            stat_tracker.victories.resize(3, 0);
        ++stat_tracker.victories[static_cast<size_t>(VictoryIndex(islands))];
    }
    stat_tracker.RecordGame();
    Save();
}

void Profile::RecordVictoryAchievements(int islands)
{
    UpdateTracker(0, 0, "Custom_1");
    UpdateTracker(0, 0, "Custom_2");
    UpdateTracker(0, 0, "Custom_3");
    // The "win a campaign without ..." challenges are judged at the win itself, for a run that
    // secured three islands or more, and not when its third island is secured: a run judged there
    // earned them before any win, and whatever it did afterwards could no longer count against them.
    if (islands >= 3)
        for (const char* name : {"Global_Challenge_New", "Global_Challenge_Perfect", "Global_Challenge_Power",
                                 "Global_Challenge_Mods", "Global_Challenge_Pods"})
            UpdateTracker(0, 0, name);
    achievement_tracker.RecordVictory(islands, GetDifficulty());
}

void Profile::OnIslandSecured()
{
    ++stat_tracker.islands;
    ++stat_tracker.current.islands;
    UpdateTracker(0, 0, "Global_Island_Building");
    UpdateTracker(0, 0, "Global_Island_Mechs");
    UpdateTracker(1, 0, "Archive_A_3");
}

void Profile::OnPodCollected(bool flag)
{
    ++stat_tracker.pods;
    UpdateTracker(1, 0, "Random_1");
    UpdateTracker(1, 0, "Global_Challenge_Pods");
    if (flag)
        UpdateTracker(1, 0, "Global_Pilot_Face");
}

void Profile::AddRescued(int people)
{
    stat_tracker.current.score += people;
    UpdateTracker(people, 0, "Global_Meta_Rescue");
}

void Profile::OnKill(int kind, int actingId, const std::string& victimType, const std::string& killerType)
{
    stat_tracker.OnKill(kind, actingId, victimType, killerType);
}

void Profile::OnDamage(int amount, const std::string& typeName) { stat_tracker.OnDamage(amount, typeName); }

void Profile::OnPilotDeath(const std::string& pilotId) { stat_tracker.OnDeath(pilotId); }

// ---- developer operations ----

void Profile::UnlockEverything()
{
    unlocked_island = std::max(unlocked_island, 4);
    Save();
    pilots = ScriptStringList(lua, "PilotList");
    pilots.insert(pilots.end(), std::begin(kCrossoverPilots), std::end(kCrossoverPilots));
    UpdateTracker(static_cast<int>(pilots.size()), 1, "Global_Pilot_Unlocked");
    if (squads.size() < 16)
        squads.resize(16, false);
    for (size_t i = 0; i < 16; ++i)
        squads[i] = true;
    Save();
}

void Profile::UnlockAllAchievements()
{
    for (int squad = 0; squad < 15; ++squad)
        for (int n = 1; n <= 3; ++n) {
            achievement_tracker.Unlock(1, GetSquadPrefix(squad) + "_" + std::to_string(n));
            Save();
        }
    for (const std::string& name : ScriptStringList(lua, "Achievement_Generals")) {
        achievement_tracker.Unlock(1, name);
        Save();
    }
}
