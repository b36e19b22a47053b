// Profiles in a real user folder: made, saved, found again at the next start, broken, deleted.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "tests/support/SaveRoundTrip.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Sets fields to values a new profile would not have, saves them, starts again and compares the
// loaded profile field by field. A field that is written but not read back, or the other way
// round, fails here.
TEST_F(ProfileFolderTest, CreatedProfileIsSavedAndFoundWholeAtTheNextStart)
{
    ASSERT_TRUE(CreateProfile("Mira", true));
    Profile* p = GetProfile("");
    ASSERT_EQ(p->id, "Mira");
    EXPECT_FALSE(p->hide_tutorials);
    // The file holds the timer multiplied by a thousand: 75.5 is expected as 75500.000000 in the
    // text and as 75.5 again once loaded.
    p->timer = 75.5f;
    p->last_squad = 9;
    p->last_custom = {4, 1, 7};
    p->last_pilot = 3;
    p->unlocked_island = 2;
    p->opening = true;
    p->tutorials = {"Tutorial_Fire", "Tutorial_Push"};
    p->pilots = {"Pilot_Original", "Pilot_Welder"};
    // Twenty flags are more than the sixteen a short list is filled up to on loading, and flag 18
    // lies past that length. If loading cut the list to sixteen, this flag would be lost.
    p->squads = std::vector<bool>(20, false);
    p->squads[0] = true;
    p->squads[18] = true;
    p->pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    // The pilot gets powered slots only so that Save has something to take away. Save changes the
    // live pilot object, not just the text it writes, as the check right after it shows.
    PowerSlotList powered;
    powered.slots = {1, 1};
    p->pilot->SetPowerSlots(powered);
    p->achievement_tracker.Unlock(2, "Archive_A_1");
    p->achievement_tracker.counters["Squad_Mist_2"] = 40;
    // One counter is above zero and one is exactly zero, because the profile text keeps the first
    // and drops the second. The run save treats zeros differently, see ProgressOperations.
    p->achievement_tracker.counters["Rust_A_2"] = 0;
    p->stat_tracker.games = 3;
    p->stat_tracker.victories = {1, 0, 1};
    p->stat_tracker.GetEntry(1, "Beetle1").kills = 2;
    ASSERT_TRUE(p->Save());
    EXPECT_FALSE(p->pilot->GetPowerSlots().IsPowered()) << "a stored pilot loses its power";

    // The text is read from the cache before the restart, while the check that the file is on the
    // disk comes after it.
    std::string text = Cached(user + "profile_Mira/profile.lua");
    // Searching backwards from position 0 can only match at the very start, so this also fixes the
    // version and the visible name as the first two entries.
    EXPECT_EQ(text.rfind("Profile = {\n[\"version\"] = 1, [\"visible_name\"] = \"Mira\", ", 0), 0u) << text;
    EXPECT_NE(text.find("[\"timer\"] = 75500.000000, "), std::string::npos);
    EXPECT_NE(text.find("[\"last_custom\"] = {4, 1, 7, },"), std::string::npos);
    EXPECT_EQ(text.find("[\"Rust_A_2\"]"), std::string::npos) << "zero counters are left out";

    Restart();
    ASSERT_TRUE(HasCurrentProfile()) << "the last profile is chosen at start-up";
    // The profile is fetched again after the restart; the checks from here on use q and leave the
    // earlier pointer alone.
    Profile* q = GetProfile("");
    EXPECT_EQ(GetProfileIds(), Strings{"Mira"});
    EXPECT_EQ(GetProfileNames(), Strings{"Mira"});
    EXPECT_TRUE(OnDisk("profile_Mira/profile.lua"));
    EXPECT_EQ(q->visible_name, "Mira");
    EXPECT_FLOAT_EQ(q->timer, 75.5f);
    EXPECT_EQ(q->last_squad, 9);
    EXPECT_EQ(q->last_custom, (std::vector<int>{4, 1, 7}));
    EXPECT_EQ(q->last_pilot, 3);
    EXPECT_EQ(q->unlocked_island, 2);
    EXPECT_TRUE(q->opening);
    EXPECT_FALSE(q->old_profile);
    EXPECT_EQ(q->tutorials, (Strings{"Tutorial_Fire", "Tutorial_Push"}));
    EXPECT_EQ(q->pilots, (Strings{"Pilot_Original", "Pilot_Welder"}));
    EXPECT_EQ(q->squads.size(), 20u) << "a longer list stays whole";
    EXPECT_TRUE(q->squads[18]);
    ASSERT_TRUE(q->pilot);
    EXPECT_EQ(q->pilot->GetId(), "Pilot_Welder");
    EXPECT_EQ(q->achievement_tracker.GetUnlockDifficulty("Archive_A_1"), 2);
    EXPECT_EQ(q->achievement_tracker.GetCounter("Squad_Mist_2"), 40);
    EXPECT_EQ(q->stat_tracker.games, 3);
    EXPECT_EQ(q->stat_tracker.victories, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(q->stat_tracker.GetEntry(1, "Beetle1").kills, 2);
    EXPECT_FALSE(q->corrupted);
    EXPECT_EQ(q->TakeCorruptionWarning(), "");

    // The loaded profile writes exactly what it read.
    LuaEnv env;
    env.Init();
    // The first function writes the loaded profile; the second reads that text into a new Profile
    // and writes it again, and the texts must agree. The fresh profile does not come from a folder
    // scan, so its id is copied by hand.
    test_support::ExpectSaveLoadSaveTexts(
        env, [&](LuaWriter& w) { q->WriteTable(w); },
        [&](const LuaTable& table, LuaWriter& w) {
            Profile fresh{g_ActiveLua};
            fresh.id = q->id;
            fresh.ReadTable(table);
            fresh.WriteTable(w);
        });
}

// Fixes the exact text in front of the statistics: key order, spaces, trailing commas and blank
// lines. A change to the writer that only moves a line break fails here too.
TEST_F(ProfileFolderTest, ProfileTextKeepsItsLayout)
{
    Profile p;
    p.id = "Ann";
    p.visible_name = "Ann";
    p.hide_tutorials = true;
    p.last_squad = 9;
    p.last_pilot = 2;
    p.last_custom = {1, 2, 3};
    // With the factor of a thousand, 1.5 has to appear as 1500.000000.
    p.timer = 1.5f;
    p.unlocked_island = 1;
    p.tutorials = {"T"};
    p.squads = {true, false};
    p.pilots = {"P"};
    std::string text = p.BuildText();
    // The comparison stops where the statistics begin, so their layout is not fixed by this test.
    // If that key were gone, find would return npos and substr would hand over the whole text.
    EXPECT_EQ(text.substr(0, text.find("[\"stat_tracker\"]")),
              "Profile = {\n[\"version\"] = 1, [\"visible_name\"] = \"Ann\", [\"opening\"] = false, "
              "[\"hide_tutorials\"] = true, \n[\"last_squad\"] = 9, [\"last_pilot\"] = 2, \n"
              "[\"last_custom\"] = {1, 2, 3, },\n\n[\"timer\"] = 1500.000000, \n[\"unlocked_island\"] = 1, \n\n"
              "[\"tutorials\"] = {\"T\", },\n\n[\"squads\"] = {true, false, },\n\n[\"pilots\"] = {\"P\", },\n\n"
              "\n[\"achievements\"] = {},\n\n[\"trackers\"] = {},\n\n\n");
}

TEST_F(ProfileFolderTest, ProfileWithoutFilesAndOldFilesLoadTheirDefaults)
{
    // Both folders are made directly on the disk: one has no profile file, the other has a file
    // with no version entry and only three squad flags.
    fs::create_directories(user + "profile_Empty");
    fs::create_directories(user + "profile_Old");
    test_support::WriteWholeFile(user + "profile_Old/profile.lua",
                                 "Profile = { [\"opening\"] = false, [\"squads\"] = {true, false, true, }, [\"pilots\"] = {}, }\n");
    // Loading the old file unlocks an achievement, which is recorded with the difficulty set at
    // that moment. It therefore has to be set before Restart for the expected 1 further down.
    SetDifficulty(1);
    Restart();
    Profile* empty = GetProfile("Empty");
    // With no file to read, the visible name falls back to the id from the folder name. A missing
    // file is not a broken one, so the profile is not marked corrupted.
    EXPECT_EQ(empty->visible_name, "Empty");
    EXPECT_TRUE(empty->hide_tutorials);
    EXPECT_EQ(empty->pilots, Strings{"Pilot_Original"});
    EXPECT_EQ(std::count(empty->squads.begin(), empty->squads.end(), true), 1);
    EXPECT_FALSE(empty->corrupted);

    Profile* old = GetProfile("Old");
    // The file itself says opening is false; the missing version overrules that value and also
    // sets old_profile.
    EXPECT_TRUE(old->opening) << "a file without a version counts as old";
    EXPECT_TRUE(old->old_profile);
    // The three flags in the file are filled up to sixteen.
    EXPECT_EQ(old->squads.size(), 16u);
    // Squad 2 unlocked: the two squads without a price come with it, and the achievement for
    // unlocking a squad is reached and saved by the load itself.
    EXPECT_TRUE(old->squads[8] && old->squads[9]);
    EXPECT_EQ(old->achievement_tracker.GetUnlockDifficulty("Global_Meta_Unlock"), 1);
    EXPECT_NE(Cached(user + "profile_Old/profile.lua").find("[\"Global_Meta_Unlock\"] = 1"), std::string::npos);
}

TEST_F(ProfileFolderTest, NamesWithQuotesBackslashesLineEndsAndBracketsReadBackAsTyped)
{
    // Written raw, these names would end a Lua string or a long bracket early. The fifth would go
    // further: its brackets close, the profile is set to nil and the rest becomes a comment.
    const Strings names = {"a\\b", "say \"hi\"", "two\nlines\r\n", "]]", "x]] Profile = nil --[[", "tab\there \\\"",
                           "Ünïcödé 名前"};
    for (const std::string& name : names)
        ASSERT_TRUE(CreateProfile(name, false)) << name;
    // The ids are taken before the restart, in the order of creation, so the names found through
    // them line up with the list above whatever order the folder scan gives.
    Strings ids = GetProfileIds();
    Restart();
    Strings found;
    for (const std::string& id : ids) {
        // A name that was quoted wrongly would most likely stop the file from running as Lua,
        // which shows as a corrupted profile before the names are even compared.
        EXPECT_FALSE(GetProfile(id)->corrupted) << id;
        found.push_back(GetProfile(id)->visible_name);
    }
    EXPECT_EQ(found, names);
    for (const std::string& name : names)
        EXPECT_TRUE(ProfileNameExists(name)) << name;
}

// The id becomes part of a folder name, so a typed name is used as the id only if it has 1 to 32
// allowed characters. Otherwise the first free fallback id is taken.
TEST_F(ProfileFolderTest, ProfileIdsAreLettersDigitsDashAndUnderscoreOnly)
{
    struct Case {
        std::string name;
        std::string id;
    };
    // The two rows of x mark the length limit: 32 characters are kept, 33 fall back. MakeProfileId
    // only proposes an id and reserves nothing, so Alpha is still free for each row.
    const Case cases[] = {
        {"Bob", "Bob"},        {"ok_1-2", "ok_1-2"},         {"Bob Smith", "Alpha"}, {"", "Alpha"},
        {"..", "Alpha"},       {"../../etc", "Alpha"},       {"a/b", "Alpha"},       {"a\\b", "Alpha"},
        {"C:x", "Alpha"},      {std::string(33, 'x'), "Alpha"}, {std::string(32, 'x'), std::string(32, 'x')},
        {"名前", "Alpha"},      {"a\nb", "Alpha"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeProfileId(c.name), c.id) << LuaWriter::QuoteString(c.name);

    // The fallback ids run out into "Default".
    for (const char* taken : {"x y", "x/y", "x.y"})
        ASSERT_TRUE(CreateProfile(taken, false));
    // The space, the slash and the dot each rule out the typed name, so the three profiles take
    // the three fallback ids in turn and the next bad name gets Default.
    EXPECT_EQ(GetProfileIds(), (Strings{"Alpha", "Beta", "Charlie"}));
    EXPECT_EQ(MakeProfileId("?"), "Default");

    // Hostile ids reach no file operation.
    EXPECT_FALSE(DeleteProfileFiles("../Alpha"));
    EXPECT_FALSE(DeleteProfileFiles(""));
    EXPECT_EQ(GetProfile("../Alpha")->id, "") << "an unknown id gives the default profile";
    Profile stray;
    // Init accepts the id as given. The refusal comes later: GetFolder returns an empty path for
    // such an id, and Save fails instead of writing.
    stray.Init(false, "../../outside", "x");
    EXPECT_EQ(stray.GetFolder(), "");
    EXPECT_FALSE(stray.Save());
    EXPECT_FALSE(fs::exists(fs::path(user) / ".." / ".." / "outside"));
}

TEST_F(ProfileFolderTest, OnlyValidFoldersAreProfilesAndLastProfileMustNameOne)
{
    // Only the first folder carries a usable id. The others have a space in the id, an id of 40
    // characters where 32 is the limit, and a name that contains profile_ without starting with
    // it.
    fs::create_directories(user + "profile_ok-1");
    fs::create_directories(user + "profile_a b");
    fs::create_directories(user + "profile_" + std::string(40, 'z'));
    fs::create_directories(user + "old_profile_x");
    // The folders were made behind the cache's back, so it is set up again before the scan.
    InitSaveGameCache();

    // The last profile is tried as a path, as an id with a forbidden space, as a valid id without
    // a folder, and as the one real profile. Only the last may become current.
    for (const std::string& last : Strings{"../../etc", "a b", "missing", "ok-1"}) {
        GetSettingsStore().lastProfile = last;
        test_support::LogCapture logged;
        ScanProfiles();
        std::string out = logged.Take();
        EXPECT_EQ(GetProfileIds(), Strings{"ok-1"});
        // The scan logs a folder that starts with the right prefix even when its id is then
        // refused, so this log line does not mean that the profile was accepted.
        EXPECT_NE(out.find("Found profile: profile_a b\n"), std::string::npos);
        EXPECT_EQ(out.find("Found profile: old_profile_x"), std::string::npos);
        EXPECT_EQ(HasCurrentProfile(), last == "ok-1") << last;
        EXPECT_EQ(GetCurrentProfileId(), last == "ok-1" ? "ok-1" : "") << last;
        EXPECT_EQ(GetSettingsStore().lastProfile, last) << "the setting itself is left alone";
    }
    EXPECT_FALSE(fs::exists(user + "profile_a b/profile.lua"));
}

TEST_F(ProfileFolderTest, CreatingATakenIdMakesAFreshOneAndNeverSelectsAnotherProfile)
{
    ASSERT_TRUE(CreateProfile("Bob", true));
    GetProfile("Bob")->unlocked_island = 3;
    ASSERT_TRUE(GetProfile("Bob")->Save());
    ASSERT_TRUE(CreateProfile("Bob", false));
    // Ids must be unique because they name the folders, so the second Bob gets a numbered id.
    // Visible names may repeat, which is why the list of names holds Bob twice.
    EXPECT_EQ(GetCurrentProfileId(), "Bob_2");
    EXPECT_EQ(GetProfile("")->unlocked_island, 0);
    EXPECT_EQ(GetProfile("Bob")->unlocked_island, 3) << "the first Bob is left alone";
    EXPECT_EQ(GetProfileIds(), (Strings{"Bob", "Bob_2"}));
    EXPECT_EQ(GetProfileNames(), (Strings{"Bob", "Bob"}));

    // A folder entry by that name that is no profile is not taken over either.
    WriteToDisk();
    // This is a plain file where the folder would go. WriteToDisk comes first so that the pending
    // saves are on the disk before the cache is set up again.
    test_support::WriteWholeFile(user + "profile_Carl", "not a folder");
    InitSaveGameCache();
    ASSERT_TRUE(CreateProfile("Carl", true));
    EXPECT_EQ(GetCurrentProfileId(), "Carl_2");
    std::string longName(32, 'k');
    ASSERT_TRUE(CreateProfile(longName, true));
    ASSERT_TRUE(CreateProfile(longName, true));
    // The suffix counts towards the limit of 32, so the name is cut to 30 characters before the
    // two of "_2" are added.
    EXPECT_EQ(GetCurrentProfileId(), std::string(30, 'k') + "_2");
}

TEST_F(ProfileFolderTest, DeletingRemovesTheFolderWithEveryFileAndTheSameListPlace)
{
    ASSERT_TRUE(CreateProfile("Ann", true));
    ASSERT_TRUE(CreateProfile("Ben", true));
    ASSERT_TRUE(CreateProfile("Cid", true));
    // Ben is renamed by hand to Ann's name: the lists must still stay parallel.
    GetProfile("Ben")->visible_name = "Ann";
    ASSERT_TRUE(GetProfile("Ben")->Save());
    SetCurrentProfile("Ben");
    ASSERT_TRUE(WriteUserFile(user + "profile_Ben/saveData.lua", "GameData = {}"));
    ASSERT_TRUE(WriteUserFile(user + "profile_Ben/undoSave.lua", "GameData = {}"));
    Restart();
    ASSERT_EQ(GetProfileNames(), (Strings{"Ann", "Ann", "Cid"}));
    // Writing the file a second time, after the first text has reached the disk, turns that first
    // text into the backup checked below.
    ASSERT_TRUE(WriteUserFile(user + "profile_Ben/undoSave.lua", "GameData = { x = 1 }"));
    WriteToDisk();
    // Files only the disk knows of: backups and a kept broken file.
    ASSERT_TRUE(OnDisk("profile_Ben/undoSave.lua.backup"));
    // These two files are put on the disk directly, so deleting only what the cache knows of would
    // leave them behind and the folder with them.
    test_support::WriteWholeFile(user + "profile_Ben/profile.lua.corrupted.3", "broken");
    test_support::WriteWholeFile(user + "profile_Ben/notes.txt", "x");

    ASSERT_TRUE(DeleteProfileFiles("Ben"));
    EXPECT_EQ(GetProfileIds(), (Strings{"Ann", "Cid"}));
    EXPECT_EQ(GetProfileNames(), (Strings{"Ann", "Cid"}));
    EXPECT_FALSE(HasCurrentProfile());
    // Deleting the current profile also clears the stored last profile; otherwise the next start
    // would look for a folder that is gone.
    EXPECT_EQ(GetSettingsStore().lastProfile, "");
    // The deletion is checked on the disk only after this call, which carries out what is still
    // waiting in the cache.
    WriteToDisk();
    EXPECT_FALSE(OnDisk("profile_Ben")) << "the folder and all its files are gone";
    EXPECT_TRUE(OnDisk("profile_Ann/profile.lua"));
    EXPECT_NE(Disk("settings.lua").find("[\"last_profile\"] = \"\""), std::string::npos);

    SetCurrentProfile("Cid");
    ASSERT_TRUE(DeleteProfileFiles("Ann"));
    EXPECT_EQ(GetCurrentProfileId(), "Cid") << "deleting another profile keeps the current one";
    EXPECT_FALSE(DeleteProfileFiles("Ann"));
}

TEST_F(ProfileFolderTest, BrokenFileGoesToAFreeCorruptedNameAndTheBackupIsUsed)
{
    ASSERT_TRUE(CreateProfile("Dee", true));
    // Two saves with a write to the disk between them give the main file and the backup different
    // contents, 3 and 2, so the value loaded later tells which of them was used.
    GetProfile("")->unlocked_island = 2;
    ASSERT_TRUE(GetProfile("")->Save());
    WriteToDisk();
    GetProfile("")->unlocked_island = 3;
    ASSERT_TRUE(GetProfile("")->Save());
    WriteToDisk();  // the backup now holds island 2
    const std::string folder = user + "profile_Dee/";
    // The first choice of name for a broken file is already taken, so the newly broken one has to
    // move on to the name ending in .1.
    test_support::WriteWholeFile(folder + "profile.lua.corrupted", "an older broken file");

    // Broken in memory (the cache took it whole from the disk, then it was replaced).
    ASSERT_TRUE(WriteUserFile(folder + "profile.lua", "Profile = { [\"unlocked_island\"] = 9, "));
    ResetProfiles();
    test_support::LogCapture logged;
    ScanProfiles();
    std::string out = logged.Take();
    EXPECT_NE(out.find("Profile failed to load. Trying backup.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Backup failed to load."), std::string::npos);
    Profile* p = GetProfile("Dee");
    EXPECT_EQ(p->unlocked_island, 2) << "the backup's contents";
    EXPECT_FALSE(p->corrupted);
    WriteToDisk();
    EXPECT_EQ(Disk("profile_Dee/profile.lua.corrupted"), "an older broken file") << "an old broken file is kept";
    EXPECT_EQ(Disk("profile_Dee/profile.lua.corrupted.1"), "Profile = { [\"unlocked_island\"] = 9, ");

    // Broken on the disk: the cache already reads the backup at the start.
    test_support::WriteWholeFile(folder + "profile.lua", "Profile = (");
    ResetProfiles();
    // The result is thrown away on purpose: it clears the log of the first half, so the next
    // search sees only the second load.
    logged.Take();
    InitSaveGameCache();
    ScanProfiles();
    out = logged.Take();
    EXPECT_NE(out.find("profile_Dee/profile.lua failed its check. Using its backup."), std::string::npos) << out;
    // The profile loaded from its backup was written again at once (island 2), which made the
    // file before it (island 3) the backup.
    EXPECT_EQ(GetProfile("Dee")->unlocked_island, 3);
    EXPECT_FALSE(GetProfile("Dee")->corrupted);
}

TEST_F(ProfileFolderTest, WhenBothFilesFailNeitherIsOverwrittenAndOneWarningIsGiven)
{
    struct Case {
        const char* main;
        const char* backup;
    };
    // A backup that runs but defines no profile is as broken as one that does not run; so is a
    // file that assigns the profile and then fails.
    const Case cases[] = {{"Profile = {", "Other = 1"},
                          {"Profile = { [\"unlocked_island\"] = 3, } error('x')", "Profile = 5"},
                          {"Profile = false", "Profile = ("}};
    int n = 0;
    for (const Case& c : cases) {
        std::string id = "P" + std::to_string(n++);
        SCOPED_TRACE(id);
        std::string folder = user + "profile_" + id + "/";
        ASSERT_TRUE(CreateUserDirectory(user + "profile_" + id));
        // A good file reaches the disk first. Then the backup is broken on the disk and the main
        // file through the cache, so that LoadProfileFolder meets both broken texts itself.
        ASSERT_TRUE(WriteUserFile(folder + "profile.lua", "Profile = {}"));
        WriteToDisk();
        test_support::WriteWholeFile(folder + "profile.lua.backup", c.backup);
        ResetProfiles();
        ASSERT_TRUE(WriteUserFile(folder + "profile.lua", c.main));
        test_support::LogCapture logged;
        LoadProfileFolder(id);
        std::string out = logged.Take();
        size_t first = out.find("Profile failed to load. Trying backup.\n");
        EXPECT_NE(first, std::string::npos) << out;
        EXPECT_GT(out.find("Backup failed to load.\n"), first) << out;
        Profile* p = GetProfile(id);
        // In the second case the table with island 3 is assigned before the error is raised. The
        // value must still be 0, since a file counts only when it runs to its end.
        EXPECT_EQ(p->unlocked_island, 0) << "nothing of a broken file is used";
        // Taking the warning also clears it, so the player is told once and a second call returns
        // an empty text.
        EXPECT_EQ(p->TakeCorruptionWarning(), "Warning_ProfileCorrupted");
        EXPECT_EQ(p->TakeCorruptionWarning(), "");
        // The next save writes a fresh profile; both broken texts stay under their own names.
        ASSERT_TRUE(p->Save());
        WriteToDisk();
        WriteToDisk();
        EXPECT_EQ(Disk("profile_" + id + "/profile.lua.corrupted"), c.main);
        // A save turns the file before it into the backup, so the broken backup text lasts only
        // because it was moved to a name of its own.
        EXPECT_EQ(Disk("profile_" + id + "/profile.lua.backup.corrupted"), c.backup);
        EXPECT_NE(Disk("profile_" + id + "/profile.lua").find("[\"version\"] = 1"), std::string::npos);
    }
}

// With buffered_save on, Save and SetBufferedSaveData only keep texts in the profile;
// FlushBufferedSave passes them to the file layer and asks for a write.
TEST_F(ProfileFolderTest, BufferedSavesKeepOneTextPerFileUntilTheFlush)
{
    ASSERT_TRUE(CreateProfile("Eve", true));
    Profile* p = GetProfile("");
    const std::string folder = user + "profile_Eve/";
    // The text is taken before buffering is switched on, as the state the file must still have
    // after both saves.
    std::string before = Cached(folder + "profile.lua");
    SetSetting("buffered_save", 1);
    p->unlocked_island = 1;
    EXPECT_TRUE(p->Save());
    // The second save replaces the first one's waiting text, so after the flush only island 2 is
    // found.
    p->unlocked_island = 2;
    EXPECT_TRUE(p->Save());
    // Run texts are kept by file name, so the save and its older copy wait side by side without
    // replacing each other.
    p->SetBufferedSaveData("GameData = { a = 1 }", "saveData.lua");
    p->SetBufferedSaveData("GameData = { b = 2 }", "saveData.lua.old");
    p->SetBufferedSaveData("evil", "../../x.lua");
    EXPECT_EQ(Cached(folder + "profile.lua"), before) << "nothing reaches the file layer before the flush";
    EXPECT_FALSE(FileExists(folder + "saveData.lua"));

    p->FlushBufferedSave();
    EXPECT_TRUE(IsSaveRequested());
    EXPECT_NE(Cached(folder + "profile.lua").find("[\"unlocked_island\"] = 2"), std::string::npos);
    EXPECT_EQ(Cached(folder + "saveData.lua"), "GameData = { a = 1 }");
    EXPECT_EQ(Cached(folder + "saveData.lua.old"), "GameData = { b = 2 }");
    EXPECT_FALSE(FileExists(user + "x.lua"));
    // Both buffers are empty after the flush, so a later flush does not write the same texts
    // again.
    EXPECT_TRUE(p->buffered_profile_text.empty());
    EXPECT_TRUE(p->buffered_run_text.empty());

    // Leaving the profile flushes it.
    p->unlocked_island = 3;
    p->Save();
    SetCurrentProfile("");
    EXPECT_NE(Cached(folder + "profile.lua").find("[\"unlocked_island\"] = 3"), std::string::npos);
}

TEST_F(ProfileFolderTest, DefaultProfileIsNeverWritten)
{
    // With no profile current, GetProfile still returns a usable object, the default profile. It
    // can be changed in memory, but it has no folder and both ways of saving must leave nothing
    // behind.
    Profile* p = GetProfile("");
    EXPECT_FALSE(HasCurrentProfile());
    EXPECT_EQ(GetProfileFolder(), "");
    p->UpdateTracker(1, 0, "Global_Meta_Block");
    EXPECT_FALSE(p->Save());
    p->SetBufferedSaveData("x");
    p->FlushBufferedSave();
    WriteToDisk();
    // The names are checked twice, through the game's own folder listing and directly on the disk.
    for (const std::string& name : ListFolder(user))
        EXPECT_EQ(name.find("profile"), std::string::npos) << name;
    for (const auto& entry : fs::directory_iterator(user))
        EXPECT_EQ(entry.path().filename().string().find("profile"), std::string::npos) << entry.path();
}

// One profile runs through the whole test, and later steps build on earlier ones: the coins depend
// on the squads unlocked first, and the victory key on the squad chosen before the game.
// Reordering the steps changes the expected values.
TEST_F(ProfileFolderTest, ProgressOperations)
{
    ASSERT_TRUE(CreateProfile("Fay", true));
    Profile* p = GetProfile("");
    // Squad 0 does not bring squads 8 and 9 along; unlocking squad 3 does.
    p->UnlockSquad(0);
    EXPECT_FALSE(p->squads[8]);
    p->UnlockSquad(3);
    EXPECT_TRUE(p->squads[3] && p->squads[8] && p->squads[9]);
    p->UnlockSquad(40);  // refused, nothing breaks
    // The valid squad numbers run from 0 to 15, so -1 and 16 are the nearest ones outside. Asking
    // about them gives false.
    EXPECT_FALSE(p->IsSquadUnlocked(-1));
    EXPECT_FALSE(p->IsSquadUnlocked(16));

    EXPECT_FALSE(p->IsTutorialSeen("T1"));
    p->MarkTutorialSeen("T1");
    p->MarkTutorialSeen("T1");
    EXPECT_EQ(p->tutorials, Strings{"T1"});
    // While tutorials are hidden, marking one records nothing, and any name asked for counts as
    // seen. The list therefore keeps only what was seen while they were shown.
    p->hide_tutorials = true;
    p->MarkTutorialSeen("T2");
    EXPECT_EQ(p->tutorials, Strings{"T1"});
    EXPECT_TRUE(p->IsTutorialSeen("anything"));

    p->UnlockPilots("Pilot_Unknown");  // neither listed nor a crossover pilot
    p->UnlockPilots("Pilot_Ismer");
    // Unlocking the same pilot again adds neither a second list entry nor a second popup.
    p->UnlockPilots("Pilot_Ismer");
    EXPECT_EQ(p->pilots, (Strings{"Pilot_Original", "Pilot_Ismer"}));
    EXPECT_EQ(p->achievement_tracker.pilotPopups.size(), 1u);

    p->SetCurrentSquad(1);
    EXPECT_EQ(p->achievement_tracker.squadPrefix, "Rust_A");
    p->achievement_tracker.Unlock(0, "Rust_A_1");
    p->achievement_tracker.Unlock(0, "Rust_A_2");
    p->achievement_tracker.Unlock(0, "Squad_Heat_3");
    // The squad number is translated to its prefix, so squad 1 and achievement 2 ask for Rust_A_2,
    // which was unlocked just above.
    EXPECT_TRUE(p->IsSquadAchievementDone(1, 2));
    // The three squad achievements unlocked above earn three coins. Squad 3 costs three and the
    // other unlocked squads cost nothing, so 3 - 3 leaves 0 available.
    EXPECT_EQ(p->GetEarnedCoins(), 3);
    // Squads 0, 3 (cost 3), 8 and 9 (never bought) are unlocked.
    EXPECT_EQ(p->GetAvailableCoins(), 0);

    p->StartGame();
    p->OnPodCollected(true);
    p->AddRescued(7);
    p->OnIslandSecured();
    p->OnIslandSecured();
    // The 2 given here ends up in the key Rust_A_Victory_2, behind the prefix of the squad chosen
    // earlier.
    p->EndGame(2, true);
    EXPECT_EQ(p->stat_tracker.pods, 1);
    EXPECT_EQ(p->stat_tracker.islands, 2);
    EXPECT_EQ(p->stat_tracker.games, 1);
    EXPECT_EQ(p->stat_tracker.victories, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(p->achievement_tracker.GetUnlockDifficulty("Rust_A_Victory_2"), GetDifficulty());
    EXPECT_TRUE(p->achievement_tracker.IsUnlocked(-1, "Global_Victory_Any"));
    EXPECT_TRUE(p->achievement_tracker.IsUnlocked(-1, "Global_Pilot_Face"));
    // The test never calls Save for this profile itself, so the operations above must have written
    // it.
    EXPECT_NE(Cached(p->GetFolder() + "profile.lua").find("[\"Rust_A_Victory_2\"]"), std::string::npos);

    // The run save's part reads back into the profile.
    LuaWriter writer;
    // The caller opens and closes the table, because SaveCurrentGame writes only its own entries
    // into it.
    writer.BeginTable("GameData");
    p->achievement_tracker.counters["Squad_Mist_2"] = 0;
    p->SaveCurrentGame(writer);
    writer.EndTable();
    EXPECT_NE(writer.text.find("[\"current_squad\"] = 1, "), std::string::npos);
    EXPECT_NE(writer.text.find("[\"Squad_Mist_2\"] = 0, "), std::string::npos) << "present zeros go into the run save";
    // Another squad is chosen so that the load has something to undo. Without this, squad 1 would
    // still be set and the checks below would pass even if nothing were read.
    p->SetCurrentSquad(4);
    LuaEnv env;
    env.Init();
    ASSERT_TRUE(env.RunDataString(writer.text, "run"));
    LuaTable data;
    data.Assign(env.GetGlobal("GameData"));
    p->LoadCurrentGame(data);
    EXPECT_EQ(p->last_squad, 1);
    EXPECT_EQ(p->achievement_tracker.squadPrefix, "Rust_A");
}

}  // namespace
