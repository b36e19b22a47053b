// A process that is killed while it saves must leave every kept file whole: the previous
// version or the new one, never an empty or cut-off file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "support/SaveKill.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using test_support::ReadWholeFile;
using test_support::WriteWholeFile;

namespace {

struct KeptFile {
    const char* rel;
    const char* head;   // the text before the version number
};
const KeptFile kFiles[] = {
    {"settings.lua", "Settings = { [\"version\"] = "},
    {"p/profile.lua", "Profile = { version = "},
};

// Each version has its own length, so a file cut anywhere matches no version.
std::string Version(const KeptFile& file, long k)
{
    size_t pad = 4096 + static_cast<size_t>(k % 9973) * 17;
    return std::string(file.head) + std::to_string(k) + ", pad = \"" + std::string(pad, 'x') + "\" }\n";
}

// The version number when the text is exactly one of the versions, else -1.
long ParseVersion(const KeptFile& file, const std::string& text)
{
    std::string head = file.head;
    if (text.compare(0, head.size(), head) != 0)
        return -1;
    long k = std::strtol(text.c_str() + head.size(), nullptr, 10);
    return k >= 0 && text == Version(file, k) ? k : -1;
}

// The child: the game's own way of saving, one whole save after another, until the write point
// of its round kills it.
std::string g_folder;

void SaveInALoop(long first)
{
    InitSaveGameCache();
    for (long k = first; k < first + 50; ++k) {
        for (const KeptFile& file : kFiles) {
            if (!WriteUserFile(g_folder + file.rel, Version(file, k)))
                _exit(3);
        }
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
    }
}

TEST(SaveCrashTest, KilledWhileSavingLeavesEveryKeptFileWhole)
{
    ResetSaveThread();
    GetSaveGameCache().Reset();
    ResetSettings();
    const std::string folder = GetUserFolder(false);
    fs::remove_all(folder);
    fs::create_directories(folder + "p");
    for (const KeptFile& file : kFiles)
        ASSERT_TRUE(WriteWholeFile(folder + file.rel, Version(file, 0)));

    g_folder = folder;
    long seen[2] = {0, 0};
    for (int round = 0; round < 20; ++round) {
        // Each round stops its child at another point of a write: half-way through the temporary
        // file, with it complete, after the old file became the backup, after the new one replaced it.
        const test_support::KillPoint where = test_support::KillPointOfRound(round);
        std::string why;
        ASSERT_TRUE(test_support::RunUntilKilled(SaveInALoop, (round + 1) * 100000L, where, why)) << why;

        for (size_t i = 0; i < 2; ++i) {
            const KeptFile& file = kFiles[i];
            std::string path = folder + file.rel;
            SCOPED_TRACE(std::string(file.rel) + " after round " + std::to_string(round));
            long onDisk = ParseVersion(file, ReadWholeFile(path));
            if (fs::exists(path)) {
                EXPECT_GE(onDisk, seen[i]) << "the file is not a whole version, or went back in time";
            } else {
                ADD_FAILURE() << "the file itself is gone";
            }
            if (fs::exists(path + ".backup")) {
                EXPECT_GE(ParseVersion(file, ReadWholeFile(path + ".backup")), 0) << "cut-off backup";
            }
            if (onDisk > seen[i])
                seen[i] = onDisk;
        }
        // What the next start reads is one whole version too.
        test_support::LogCapture logged;
        InitSaveGameCache();
        for (size_t i = 0; i < 2; ++i) {
            std::shared_ptr<CSaveGameFile> entry = GetSaveGameCache().OpenFile(kFiles[i].rel, SAVE_FILE_READ);
            ASSERT_NE(entry, nullptr) << kFiles[i].rel;
            std::string cached(entry->GetSize(), '\0');
            cached.resize(entry->Read(&cached[0], cached.size()));
            entry->Close();
            EXPECT_EQ(ParseVersion(kFiles[i], cached), seen[i]) << kFiles[i].rel;
        }
        logged.Take();
    }
    // The kills did land on a process that was writing.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
