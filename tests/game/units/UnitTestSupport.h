#pragma once
// Shared set-up of the unit tests: the content's scripts and text tables in the global script
// environment, the unit script classes, a seeded generator, and a clean registry, squad, id counter
// and name lists before and after each test. The content is the sample game's unless the test asks
// for the test content (tests/fixtures/content/), which rule tests do so that the sample game's
// balance can change under them.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/units/Corporation.h"
#include "game/campaign/SquadControl.h"
#include "game/units/SquadPassives.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/PilotNames.h"
#include "game/units/Squad.h"
#include "support/HeadlessCampaign.h"
#include "support/ProgramState.h"
#include "support/TestContent.h"
#include "support/LogCapture.h"

namespace unit_test {

enum class Content { Sample, Test };

class UnitFixture : public ::testing::Test {
protected:
    explicit UnitFixture(Content which = Content::Sample) : contentSet(which) {}

    void SetUp() override
    {
        if (contentSet == Content::Test) {
            testContent = std::make_unique<test_support::UseTestContent>();
            ASSERT_TRUE(testContent->Ok()) << test_support::TestGameDir();
        }
        currentLanguage = 1;
        currentLanguageName = "English";
        test_support::ResetUnitRecords();
        GetProfile("")->achievement_tracker.counters.clear();
        SeedRandom(12345);
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        if (!failed) {
            test_support::EnsureTextFunctions();
            // The text styles, as the program runs them right after the scripts; without them
            // every style asked of the script fails and falls back to size 12.
            FontControl::LoadFontScript();
        }
        LoadTextTables();
        startLog = logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError() << startLog;
    }
    void TearDown() override
    {
        // The units go while the scripts they hold still run.
        test_support::ResetUnitRecords();
        g_ActiveLua.Close();
        currentLanguage = 1;
        testContent.reset();
    }

    // Runs script text after the content; fails the test on a script error.
    void Run(const std::string& code)
    {
        std::string error = g_ActiveLua.RunString(code);
        ASSERT_EQ(error, "") << code;
    }

    // Runs f with the log captured and returns the log.
    template <typename F>
    std::string Logged(F f)
    {
        test_support::LogCapture logged;
        f();
        return logged.Take();
    }

    std::string startLog;
    Content contentSet;
    std::unique_ptr<test_support::UseTestContent> testContent;
};

}  // namespace unit_test
