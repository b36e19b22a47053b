// A program killed while it saves a profile leaves the profile whole: the next start finds it,
// reads it without the corruption path, and sees one of the versions that were saved.
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/profile/ProfileTestSupport.h"

namespace {

// The visible name carries the version, and its length changes with it, so a file cut anywhere
// is never a version.
std::string NameOf(long k) { return "v" + std::to_string(k) + std::string(static_cast<size_t>(k % 997), 'x'); }

[[noreturn]] void SaveInALoop(long first)
{
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, 1);
        dup2(devNull, 2);
    }
    InitSaveGameCache();
    ResetProfiles();
    ScanProfiles();
    Profile* profile = GetProfile("Kit");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (long k = first; std::chrono::steady_clock::now() < end; ++k) {
        profile->visible_name = NameOf(k);
        profile->unlocked_island = static_cast<int>(k);
        profile->achievement_tracker.counters["Global_Meta_Block"] = static_cast<int>(k % 90);
        if (!profile->Save())
            _exit(3);
        RequestSave();
        UpdateSaveThread();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    _exit(0);
}

TEST_F(ProfileFolderTest, KilledWhileSavingAProfileLeavesItWhole)
{
    ASSERT_TRUE(CreateProfile("Kit", true));
    Profile* profile = GetProfile("");
    profile->visible_name = NameOf(0);
    ASSERT_TRUE(profile->Save());
    WriteToDisk();

    long seen = 0;
    for (int round = 0; round < 15; ++round) {
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveInALoop((round + 1) * 100000L);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + (round * 37) % 150));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        SCOPED_TRACE("round " + std::to_string(round));
        testing::internal::CaptureStdout();
        ResetProfiles();
        InitSaveGameCache();
        ScanProfiles();
        std::string out = testing::internal::GetCapturedStdout();
        Profile* back = GetProfile("Kit");
        ASSERT_EQ(back->id, "Kit") << out;
        EXPECT_FALSE(back->corrupted) << out;
        EXPECT_EQ(out.find("Profile failed to load"), std::string::npos) << out;
        long k = back->unlocked_island;
        EXPECT_EQ(back->visible_name, NameOf(k)) << "fields of one version only";
        EXPECT_EQ(back->achievement_tracker.GetCounter("Global_Meta_Block"), k == 0 ? 0 : static_cast<int>(k % 90));
        EXPECT_GE(k, seen) << "went back in time";
        seen = k;
    }
    EXPECT_GT(seen, 0) << "the kills landed on a process that saved";
}

}  // namespace
