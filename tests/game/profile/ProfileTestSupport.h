#pragma once
// A clean user folder with the save-file cache over it and an empty profile table, as the program
// has them after its start-up; helpers that put the cache on the disk and read it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Utilities/FileHelper.h"
#include "engine/core/GameOptions.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/Profile.h"
#include "game/profile/StatTracker.h"
#include "support/TestHome.h"

class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSaveThread();
        GetSaveGameCache().Reset();
        ResetSettings();
        OverlayHelper::Reset();
        TrackingDisabled = false;
        StatsDisabled = false;
        user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
    }
    void TearDown() override
    {
        WaitForSaveThread();
        ResetProfiles();
        OverlayHelper::Reset();
        ResetSaveThread();
    }

    // Everything changed so far goes to the disk, as the frame loop's writer would do it.
    static void WriteToDisk()
    {
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
        WaitForSaveThread();
    }

    // A new start of the program: the cache reads the disk again and the table is scanned anew.
    static void Restart()
    {
        WriteToDisk();
        ResetProfiles();
        InitSaveGameCache();
        ScanProfiles();
    }

    std::string Disk(const std::string& rel) const { return test_support::ReadWholeFile(user + rel); }
    bool OnDisk(const std::string& rel) const { return std::filesystem::exists(user + rel); }
    static std::string Cached(const std::string& path) { return test_support::ReadCachedUserFile(path); }

    std::string user;
};
