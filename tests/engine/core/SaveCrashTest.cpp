// A process that is killed while it saves must leave every kept file whole: the previous
// version or the new one, never an empty or cut-off file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "support/TestHome.h"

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

// The child: the game's own way of saving, as fast as it can, until it is killed.
[[noreturn]] void SaveInALoop(const std::string& folder, long first)
{
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, 1);
        dup2(devNull, 2);
    }
    InitSaveGameCache();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (long k = first; std::chrono::steady_clock::now() < end; ++k) {
        for (const KeptFile& file : kFiles) {
            if (!WriteUserFile(folder + file.rel, Version(file, k)))
                _exit(3);
        }
        RequestSave();
        UpdateSaveThread();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    _exit(0);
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

    long seen[2] = {0, 0};
    for (int round = 0; round < 20; ++round) {
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveInALoop(folder, (round + 1) * 100000L);
        // A different moment in the write cycle each round: before the first write, during a
        // write, between the renames.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + (round * 37) % 120));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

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
        testing::internal::CaptureStdout();
        InitSaveGameCache();
        for (size_t i = 0; i < 2; ++i) {
            std::shared_ptr<CSaveGameFile> entry = GetSaveGameCache().OpenFile(kFiles[i].rel, SAVE_FILE_READ);
            ASSERT_NE(entry, nullptr) << kFiles[i].rel;
            std::string cached(entry->GetSize(), '\0');
            cached.resize(entry->Read(&cached[0], cached.size()));
            entry->Close();
            EXPECT_EQ(ParseVersion(kFiles[i], cached), seen[i]) << kFiles[i].rel;
        }
        testing::internal::GetCapturedStdout();
    }
    // The kills did land on a process that was writing.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
