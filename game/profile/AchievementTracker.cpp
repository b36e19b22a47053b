/*
 * Turns counted events into unlocked achievements. UpdateTracker asks CanCount for permission,
 * writes the counter, tests it against the rule table and, when the goal is met, records the
 * unlock with the current difficulty. Squad victories are kept in the same unlocked list under
 * names built from the squad prefix and the island count, and CheckVictoryAchievements derives the
 * victory counters from those entries, so it has to run after entries are added or loaded. The
 * profile and the run save share one map of counters; loading either writes into that map and does
 * not empty it first.
 */
#include "game/profile/AchievementTracker.h"
#include "game/profile/AchievementNames.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "engine/script/LuaWriter.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/ProfileTable.h"
#include "platform/os/Log.h"

namespace {

// IS_ZERO and BELOW already hold for an untouched counter of 0, so UpdateTracker must be called
// for such names only at the moment the result is to be judged; an early call unlocks at once.
enum RuleKind { AT_LEAST, IS_ZERO, BELOW };

struct Rule {
    const char* name;
    RuleKind kind;
    // An inclusive goal for AT_LEAST and an exclusive limit for BELOW: with BELOW and 3 a counter
    // of 2 passes and 3 does not. IS_ZERO does not read it.
    int n;
};

// Every achievement whose goal is not "a counter of 1 or more".
const Rule kRules[] = {
    {"Archive_A_1", AT_LEAST, 3},
    {"Archive_A_2", AT_LEAST, 2},
    {"Archive_A_3", AT_LEAST, 1},
    {"Archive_B_1", AT_LEAST, 5},
    {"Archive_B_2", AT_LEAST, 4},
    {"Archive_B_3", AT_LEAST, 3},
    {"Rust_A_1", AT_LEAST, 2},
    {"Rust_A_2", AT_LEAST, 12},
    {"Rust_A_3", IS_ZERO, 0},
    {"Rust_B_1", AT_LEAST, 1},
    {"Rust_B_2", AT_LEAST, 12},
    {"Rust_B_3", AT_LEAST, 5},
    {"Pinnacle_A_1", AT_LEAST, 1},
    {"Pinnacle_A_2", AT_LEAST, 4},
    {"Pinnacle_A_3", AT_LEAST, 4},
    {"Pinnacle_B_1", AT_LEAST, 4},
    {"Pinnacle_B_2", AT_LEAST, 3},
    {"Pinnacle_B_3", BELOW, 3},
    {"Detritus_A_1", AT_LEAST, 10},
    {"Detritus_A_2", IS_ZERO, 0},
    {"Detritus_A_3", AT_LEAST, 4},
    {"Detritus_B_1", AT_LEAST, 10},
    {"Detritus_B_2", IS_ZERO, 0},
    {"Detritus_B_3", AT_LEAST, 1},
    {"Random_1", AT_LEAST, 5},
    {"Random_2", IS_ZERO, 0},
    {"Random_3", AT_LEAST, 1},
    {"Custom_1", IS_ZERO, 0},
    {"Custom_2", IS_ZERO, 0},
    {"Custom_3", IS_ZERO, 0},
    {"Global_Victory_Complete", AT_LEAST, 10},
    {"Global_Victory_Four", AT_LEAST, 4},
    {"Global_Victory_Islands", AT_LEAST, 3},
    {"Global_Meta_Reputation", AT_LEAST, 50},
    {"Global_Meta_Block", AT_LEAST, 100},
    {"Global_Meta_Rescue", AT_LEAST, 100000},
    {"Global_Meta_Perfect", AT_LEAST, 10},
    {"Global_Pilot_Three", AT_LEAST, 3},
    {"Global_Pilot_Unlocked", AT_LEAST, 6},
    {"Global_Pilot_Final", AT_LEAST, 3},
    {"Global_Island_Building", IS_ZERO, 0},
    {"Global_Island_Mechs", IS_ZERO, 0},
    {"Global_Island_Power", AT_LEAST, 10},
    {"Global_Island_Rep", AT_LEAST, 9},
    {"Global_Island_Perfect", IS_ZERO, 0},
    {"Global_Challenge_Power", IS_ZERO, 0},
    {"Global_Challenge_Mods", IS_ZERO, 0},
    {"Global_Challenge_Pods", IS_ZERO, 0},
    {"Global_Challenge_Perfect", IS_ZERO, 0},
    {"Global_Challenge_New", IS_ZERO, 0},
    {"Squad_Bomber_1", AT_LEAST, 30},
    {"Squad_Bomber_2", AT_LEAST, 7},
    {"Squad_Bomber_3", AT_LEAST, 2},
    {"Squad_Spiders_1", AT_LEAST, 15},
    {"Squad_Spiders_3", AT_LEAST, 3},
    {"Squad_Mist_1", AT_LEAST, 12},
    {"Squad_Mist_2", AT_LEAST, 120},
    {"Squad_Mist_3", AT_LEAST, 4},
    {"Squad_Heat_1", AT_LEAST, 8},
    {"Squad_Heat_2", AT_LEAST, 3},
    {"Squad_Heat_3", AT_LEAST, 8},
    {"Squad_Cataclysm_1", AT_LEAST, 10},
    {"Squad_Cataclysm_2", AT_LEAST, 10},
    {"Squad_Cataclysm_3", AT_LEAST, 20},
};

// The three lists differ in when they are zeroed. ResetGameCounters clears all of them, while the
// mission and island resets touch only their own list.
const char* const kMissionCounters[] = {"Archive_A_1",  "Archive_B_2",  "Rust_A_2",     "Rust_A_3",
                                        "Pinnacle_A_3", "Archive_B_1",  "Pinnacle_B_3", "Detritus_B_1",
                                        "Pinnacle_B_1", "Squad_Heat_1", "Squad_Cataclysm_1"};
const char* const kIslandCounters[] = {"Global_Island_Building", "Global_Island_Mechs", "Global_Island_Power",
                                       "Global_Island_Rep",      "Global_Island_Perfect", "Squad_Spiders_1",
                                       "Squad_Mist_1",           "Squad_Cataclysm_2"};
const char* const kGameCounters[] = {"Rust_A_1",         "Archive_A_3",            "Detritus_B_2",
                                     "Random_1",         "Random_2",               "Detritus_A_2",
                                     "Global_Challenge_New", "Global_Challenge_Power", "Global_Challenge_Mods",
                                     "Global_Challenge_Pods", "Global_Challenge_Perfect", "Squad_Mist_2",
                                     "Squad_Cataclysm_3", "Squad_Bomber_1"};

// Null is a normal answer: it means the default goal of 1 or more, which IsReached applies.
const Rule* FindRule(const std::string& name)
{
    for (const Rule& rule : kRules)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

// Counters are plain 32-bit ints; a sum beyond their range stays at the end of it.
int AddClamped(int a, int b)
{
    // Widened before adding, because overflow of a signed int is undefined: 2147483647 + 1 is
    // 2147483648 here and is cut back to 2147483647.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// Only -2 is replaced. A -1 passes through and lies below each difficulty of 0 or more, which is
// how IsUnlocked(-1, name) matches an entry of any difficulty.
int CurrentDifficulty(int difficulty) { return difficulty == -2 ? GetDifficulty() : difficulty; }

// The names of one profile table that the game does not define: the first ones are kept as they
// were (a newer game's or a removed mod's achievements come back with it), the rest are left out
// with one line for them all.
class UndefinedNames {
public:
    explicit UndefinedNames(const char* what) : kind(what) {}
    // The line is logged when the object goes out of scope, so one object has to live exactly as
    // long as the reading of one table.
    ~UndefinedNames()
    {
        if (dropped > 0)
            Log("Error: the saved achievements hold %d %s names that the game does not define; %d are kept, %d left out\n",
                kept + dropped, kind, kept, dropped);
    }
    // A copy would log the same totals a second time.
    UndefinedNames(const UndefinedNames&) = delete;
    UndefinedNames& operator=(const UndefinedNames&) = delete;
    // Not a pure test: it counts each undefined name it is asked about, so call it once per entry.
    bool Keep(const std::string& name)
    {
        if (IsDefinedAchievementName(name))
            return true;
        // The allowance belongs to this object, so each table that is read has its own. Defined
        // names returned above and do not use it up.
        if (kept < kMostUndefinedAchievementNames) {
            ++kept;
            return true;
        }
        ++dropped;
        return false;
    }

private:
    const char* kind;
    int kept = 0;
    int dropped = 0;
};

}  // namespace

// Picks which counters VisitFields writes for the run and in which order. The list is built on the
// first call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& AchievementTracker::RunSaveCounters()
{
    static const std::vector<std::string> names = {
        "Detritus_B_2",    "Global_Challenge_Power", "Archive_A_1",   "Archive_B_2",     "Rust_A_2",
        "Rust_A_3",        "Pinnacle_A_3",           "Archive_B_1",   "Pinnacle_B_3",    "Detritus_B_1",
        "Pinnacle_B_1",    "Global_Island_Mechs",    "Global_Island_Building", "Squad_Mist_1", "Squad_Bomber_2",
        "Squad_Spiders_1", "Squad_Mist_2",           "Squad_Heat_1",  "Squad_Cataclysm_1", "Squad_Cataclysm_2",
        "Squad_Cataclysm_3"};
    return names;
}

bool IsDefinedAchievementName(const std::string& name)
{
    // Built once, on the first call, and then only looked up. A new rule in kRules is defined
    // automatically, but a new achievement with the default goal must be added to the names below,
    // or it counts as undefined when a save is read.
    static const std::unordered_set<std::string> defined = [] {
        std::unordered_set<std::string> names;
        for (const Rule& rule : kRules)
            names.insert(rule.name);
        // Counted by the default rule (a counter of 1 or more).
        for (const char* general : {"Global_Victory_Any", "Global_Victory_Hard", "Global_Meta_Unlock",
                                    "Global_Pilot_Face", "Global_Pilot_Max"})
            names.insert(general);
        // 16 squads with 6 suffixes give 96 names. The _Victory_ ones are the entries
        // RecordVictory makes for wins with 2, 3 or 4 islands.
        for (int squad = 0; squad < 16; ++squad) {
            const std::string prefix = ::GetSquadPrefix(squad);
            for (const char* suffix : {"_1", "_2", "_3", "_Victory_2", "_Victory_3", "_Victory_4"})
                names.insert(prefix + suffix);
        }
        return names;
    }();
    return defined.count(name) != 0;
}

bool AchievementTracker::CanCount(const std::string& name)
{
    if (TrackingDisabled)
        return false;
    // A failed counter takes no more changes through here until a reset zeroes it. The lookup also
    // creates a missing counter at 0, which is why this method is not const.
    if (counters[name] >= ACH_FAILED)
        return false;
    // The prefix may stand anywhere in the name, and names with "Global" in them count for any
    // squad.
    if (name.find(squadPrefix) == std::string::npos && name.find("Global") == std::string::npos)
        return false;
    // An unlock at a higher difficulty also stops the counting. One reached at difficulty 1 can be
    // counted again at 2, which lets UpdateTracker raise it.
    return !IsUnlocked(GetDifficulty(), name);
}

bool AchievementTracker::UpdateTracker(int value, int mode, const std::string& name)
{
    if (!CanCount(name))
        return false;
    SetCounter(value, mode, name);
    if (!IsReached(name))
        return false;
    // Has to be read before Unlock, after which it would be true in any case. A mere rise in
    // difficulty still returns true but queues no popup.
    bool before = IsUnlocked(-1, name);
    Unlock(GetDifficulty(), name);
    if (!before)
        achievementPopups.push_back(name);
    return true;
}

// Never unlocks, even when the sum meets the goal; that waits for a later UpdateTracker on the
// same name, which may add 0.
void AchievementTracker::AddToCounter(int value, const std::string& name)
{
    if (CanCount(name))
        SetCounter(value, 0, name);
}

// Skips CanCount on purpose of effect: this is how a counter at ACH_FAILED becomes countable
// again.
void AchievementTracker::ResetCounter(const std::string& name) { counters[name] = 0; }

// Writes without asking CanCount, so callers that must respect the refusals go through
// UpdateTracker or AddToCounter.
void AchievementTracker::SetCounter(int value, int mode, const std::string& name)
{
    int& counter = counters[name];
    counter = mode == 0 ? AddClamped(counter, value) : value;
}

int AchievementTracker::GetCounter(const std::string& name) const
{
    // Looks the name up with find, so that asking for an unknown counter does not add an entry to
    // the map.
    auto it = counters.find(name);
    return it == counters.end() ? 0 : it->second;
}

bool AchievementTracker::IsReached(const std::string& name)
{
    int counter = counters[name];
    // Must come before the rule: a failed counter of 2000000 would otherwise satisfy every
    // AT_LEAST goal.
    if (counter >= ACH_FAILED)
        return false;
    const Rule* rule = FindRule(name);
    if (!rule)
        return counter >= 1;
    switch (rule->kind) {
    case AT_LEAST: return counter >= rule->n;
    case IS_ZERO: return counter == 0;
    case BELOW: return counter < rule->n;
    }
    return false;
}

// For all names but one, failed simply means that the goal is not met at this moment.
// Squad_Bomber_1 needs 30, so a count of 12 would read as failed that way; it is failed only once
// its counter carries the ACH_FAILED mark.
bool AchievementTracker::IsFailed(const std::string& name)
{
    if (name == "Squad_Bomber_1")
        return GetCounter(name) >= ACH_FAILED;
    return !IsReached(name);
}

bool AchievementTracker::IsUnlocked(int difficulty, const std::string& name) const
{
    int wanted = CurrentDifficulty(difficulty);
    // An entry held at difficulty 2 answers true for 1 and 2 and false for 3.
    for (const UnlockedAchievement& entry : unlocked)
        if (entry.name == name && entry.difficulty >= wanted)
            return true;
    return false;
}

int AchievementTracker::GetUnlockDifficulty(const std::string& name) const
{
    for (const UnlockedAchievement& entry : unlocked)
        if (entry.name == name)
            return entry.difficulty;
    // Do not hand this result on to IsUnlocked, where -2 stands for the current difficulty.
    return -2;
}

void AchievementTracker::Unlock(int difficulty, const std::string& name)
{
    bool found = false;
    for (UnlockedAchievement& entry : unlocked)
        if (entry.name == name) {
            // A later unlock at a lower difficulty leaves the higher one in place.
            entry.difficulty = std::max(entry.difficulty, difficulty);
            found = true;
        }
    if (found)
        return;
    unlocked.push_back({name, difficulty});
    // Reached for a new name only, so raising the difficulty is not reported again. The popup is
    // not queued here but by UpdateTracker.
    OverlayHelper::SetAchievement(name);
}

void AchievementTracker::RecordVictory(int islands, int difficulty)
{
    // A win with 3 islands becomes the prefix followed by "_Victory_3". It goes straight to Unlock
    // and so does not depend on CanCount.
    Unlock(difficulty, squadPrefix + "_Victory_" + std::to_string(islands));
    // Adding 0 changes nothing and only has the IS_ZERO rule judged. CanCount lets it through only
    // if squadPrefix is part of this name.
    UpdateTracker(0, 0, "Random_2");
    CheckVictoryAchievements();
}

// Recomputes everything from the unlocked list and sets the counters instead of adding to them, so
// running it repeatedly does not inflate them.
void AchievementTracker::CheckVictoryAchievements()
{
    int squadWins[16] = {};
    int islandWins[3] = {};
    for (int squad = 0; squad < 16; ++squad)
        for (int count = 2; count <= 4; ++count) {
            // The leading :: is needed, because the member GetSquadPrefix, which takes no
            // argument, hides the free function.
            int difficulty = GetUnlockDifficulty(::GetSquadPrefix(squad) + "_Victory_" + std::to_string(count));
            if (difficulty == -2)
                continue;
            ++squadWins[squad];
            // Island counts 2, 3 and 4 use the slots 0, 1 and 2.
            ++islandWins[count - 2];
            UpdateTracker(1, 1, "Global_Victory_Any");
            if (difficulty == 2 || difficulty == 3)
                UpdateTracker(1, 1, "Global_Victory_Hard");
        }
    // Counts squads with at least one win, not wins. If squad 0 has won with 2 and 4 islands and
    // squad 3 with 2, squadWins has two filled slots and islandWins is {2, 0, 1}, so both results
    // are 2.
    int squads = static_cast<int>(std::count_if(std::begin(squadWins), std::end(squadWins), [](int n) { return n > 0; }));
    int islands = static_cast<int>(std::count_if(std::begin(islandWins), std::end(islandWins), [](int n) { return n > 0; }));
    UpdateTracker(squads, 1, "Global_Victory_Complete");
    UpdateTracker(squads, 1, "Global_Victory_Four");
    UpdateTracker(islands, 1, "Global_Victory_Islands");
}

// Clears an ACH_FAILED mark as well, and creates counters that did not exist yet, which then
// appear in the run save as zeros.
void AchievementTracker::ResetList(const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        counters[names[i]] = 0;
}

void AchievementTracker::ResetMissionCounters() { ResetList(kMissionCounters, std::size(kMissionCounters)); }

void AchievementTracker::ResetIslandCounters() { ResetList(kIslandCounters, std::size(kIslandCounters)); }

void AchievementTracker::ResetGameCounters()
{
    ResetList(kGameCounters, std::size(kGameCounters));
    ResetIslandCounters();
    ResetMissionCounters();
}

// One field list serves both directions: for a computed field the visitor gets the list to write
// and a callback that takes in what was read.
template <class V>
void AchievementTracker::VisitFields(V& v, SavedPart part)
{
    using savefields::NamedInts;
    switch (part) {
    case SavedPart::Profile: {
        NamedInts reached;
        for (const UnlockedAchievement& entry : unlocked)
            if (!entry.name.empty())
                reached.emplace_back(entry.name, entry.difficulty);
        NamedInts counted;
        // Zeros are left out of the profile, since GetCounter reports a missing counter as 0
        // anyway.
        for (const auto& counter : counters)
            if (counter.second != 0 && !counter.first.empty())
                counted.push_back(counter);
        v.NewLine();
        v.Computed("achievements", reached, [&](const NamedInts& read) {
            UndefinedNames undefined("achievement");
            // Where each name already stands in the list: a profile of many entries is not
            // searched name by name for each of them.
            std::unordered_map<std::string, size_t> at;
            // emplace keeps the first position of a repeated name.
            for (size_t i = 0; i < unlocked.size(); ++i)
                at.emplace(unlocked[i].name, i);
            for (const auto& entry : read) {
                // Empty names are dropped before Keep sees them, so they take nothing from its
                // allowance.
                if (entry.first.empty() || !undefined.Keep(entry.first))
                    continue;
                // A difficulty outside the known ones can only come from a damaged file.
                const int difficulty = std::clamp(entry.second, 0, 3);
                auto found = at.find(entry.first);
                if (found != at.end()) {
                    // Loading merges: a name held at 1 and read as 3 ends at 3, and the other way
                    // round too. The same path joins repeated names within the file.
                    int& held = unlocked[found->second].difficulty;
                    held = std::max(held, difficulty);
                    continue;
                }
                // The size is taken before the push below, so it is the index the new entry is
                // about to get.
                at.emplace(entry.first, unlocked.size());
                // As Unlock does for a first unlock: recorded and reported to the store.
                unlocked.push_back({entry.first, difficulty});
                OverlayHelper::SetAchievement(entry.first);
            }
        });
        v.NewLine();
        v.Computed("trackers", counted, [&](const NamedInts& read) {
            UndefinedNames undefined("counter");
            // A value read replaces the held one; counters that the table does not name keep what
            // they had.
            for (const auto& entry : read)
                if (!entry.first.empty() && undefined.Keep(entry.first))
                    counters[entry.first] = entry.second;
        });
        break;
    }
    case SavedPart::RunSave:
        v.Custom(
            "ach_info",
            [&](LuaWriter& w, const std::string& key) {
                w.BeginTable(key);
                savefields::SaveFields(*this, w, SavedPart::RunSaveInfo);
                w.EndTable();
            },
            [&](const LuaTable& t, const std::string& key) {
                savefields::LoadFields(*this, t.GetTable(key), SavedPart::RunSaveInfo);
            });
        break;
    case SavedPart::RunSaveInfo: {
        // Only the run's own counters, zero ones included.
        NamedInts counted;
        // Walking the fixed list gives the file its order and keeps the profile's other counters
        // out. Zeros are written because a missing name would leave the counter at its earlier
        // value on loading.
        for (const std::string& name : RunSaveCounters()) {
            auto it = counters.find(name);
            if (it != counters.end())
                counted.push_back(*it);
        }
        v("squad", squadPrefix, "");
        v.Computed("trackers", counted, [&](const NamedInts& read) {
            UndefinedNames undefined("run counter");
            for (const auto& entry : read)
                if (undefined.Keep(entry.first))
                    counters[entry.first] = entry.second;
        });
        break;
    }
    }
}

void AchievementTracker::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer, SavedPart::Profile); }

void AchievementTracker::Load(const LuaTable& profile)
{
    savefields::LoadFields(*this, profile, SavedPart::Profile);
    // Derives the victory counters from the entries just read, so victory goals already met by
    // saved wins can unlock here.
    CheckVictoryAchievements();
}

void AchievementTracker::SaveGameState(LuaWriter& writer) const
{
    savefields::SaveFields(*this, writer, SavedPart::RunSave);
}

void AchievementTracker::LoadGameState(const LuaTable& gameData)
{
    savefields::LoadFields(*this, gameData, SavedPart::RunSave);
}
