// A program killed while it saves a profile leaves the profile whole: the next start finds it,
// reads it without the corruption path, and sees one of the versions that were saved.
#include <string>

#include <unistd.h>

#include "game/profile/ProfileTestSupport.h"
#include "support/SaveKill.h"
#include "support/LogCapture.h"

namespace {

// The visible name carries the version, and its length changes with it, so a file cut anywhere
// is never a version. (Short enough to be kept whole: names read back are capped.)
std::string NameOf(long k) { return "v" + std::to_string(k) + std::string(static_cast<size_t>(k % 41), 'x'); }

void SaveInALoop(long first)
{
    InitSaveGameCache();
    ResetProfiles();
    ScanProfiles();
    Profile* profile = GetProfile("Kit");
    for (long k = first; k < first + 50; ++k) {
        profile->visible_name = NameOf(k);
        profile->unlocked_island = static_cast<int>(k);
        profile->achievement_tracker.counters["Global_Meta_Block"] = static_cast<int>(k % 90);
        if (!profile->Save())
            _exit(3);
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
    }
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
        // Stopped at another point of the profile's write each round.
        std::string why;
        ASSERT_TRUE(test_support::RunUntilKilled(SaveInALoop, (round + 1) * 100000L,
                                                 test_support::KillPointOfRound(round), why))
            << why;

        SCOPED_TRACE("round " + std::to_string(round));
        test_support::LogCapture logged;
        ResetProfiles();
        InitSaveGameCache();
        ScanProfiles();
        std::string out = logged.Take();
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
