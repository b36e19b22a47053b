// The program-state check against globals that hold their value behind a pointer: a string, a
// map, a list, a record holding one. Each case changes a real global of the program the way a
// careless test would and expects the check to name it; put back as it was, the check is quiet,
// however differently the value is laid out in memory then.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/Gamepad.h"
#include "support/ProgramStateCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHECK_BUILT_WITH_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CHECK_BUILT_WITH_SANITIZER 1
#endif

namespace {

bool Names(const std::vector<std::string>& differences, const std::string& global)
{
    return std::any_of(differences.begin(), differences.end(),
        [&](const std::string& line) { return line.find(global) != std::string::npos; });
}

// The snapshot that reads the globals' types; the sanitizer build has line tables only.
bool TakeTyped(test_support::ProgramStateSnapshot& snapshot)
{
    snapshot.Take();
#ifdef CHECK_BUILT_WITH_SANITIZER
    if (!snapshot.Typed())
        return false;
#endif
    EXPECT_TRUE(snapshot.Typed()) << snapshot.UntypedReason();
    return snapshot.Typed();
}

struct Change {
    const char* what;
    const char* global;            // as the check names it
    std::function<void()> before;  // sets the state the snapshot sees
    std::function<void()> change;  // what a test leaves behind
    std::function<void()> undo;    // puts back the value the snapshot saw
};

std::vector<Change> Changes()
{
    return {
        {"a string set", "currentLanguageName", [] { currentLanguageName = "en"; },
            [] { currentLanguageName = "a name far longer than fits inside the string itself"; },
            [] { currentLanguageName = "en"; }},
        {"a map's entry added", "g_ControllerButtonStates", [] { g_ControllerButtonStates = {{3, 1}}; },
            [] { g_ControllerButtonStates[9] = 1; }, [] { g_ControllerButtonStates.erase(9); }},
        {"a map's value changed", "g_ControllerButtonStates", [] { g_ControllerButtonStates = {{3, 1}, {4, 0}}; },
            [] { g_ControllerButtonStates[4] = 2; }, [] { g_ControllerButtonStates[4] = 0; }},
        {"a list grown (a cache's recency list and its index)", "UpperCache()::cache",
            [] { ClearUpperTextCache(); }, [] { ToUpperText("kept after the test"); }, [] { ClearUpperTextCache(); }},
        {"a record's string member set", "GetSettingsStore()::store",
            [] { GetSettingsStore().lastProfile = "Alpha"; }, [] { GetSettingsStore().lastProfile = "Beta"; },
            [] { GetSettingsStore().lastProfile = "Alpha"; }},
        {"a record's vector grown", "GetSettingsStore()::store", [] { GetSettingsStore().mutations.clear(); },
            [] { GetSettingsStore().mutations.push_back(4); }, [] { GetSettingsStore().mutations.clear(); }},
    };
}

TEST(ProgramStateCheckTest, NamesAGlobalWhoseValueBehindAPointerATestLeftChanged)
{
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        c.before();
        test_support::ProgramStateSnapshot snapshot;
        if (!TakeTyped(snapshot))
            GTEST_SKIP() << "no types in this build: " << snapshot.UntypedReason();
        c.change();
        std::vector<std::string> changed = snapshot.Differences();
        EXPECT_TRUE(Names(changed, c.global)) << testing::PrintToString(changed);
        EXPECT_TRUE(snapshot.Uncompared().empty()) << testing::PrintToString(snapshot.Uncompared());
        c.undo();
        EXPECT_FALSE(Names(snapshot.Differences(), c.global));
    }
    currentLanguageName.clear();
    g_ControllerButtonStates.clear();
    GetSettingsStore().lastProfile.clear();
}

// Put back by value but laid out anew (new nodes, a new block, a longer-lived capacity): the
// check compares what the global holds, so none of these is a change.
TEST(ProgramStateCheckTest, AValuePutBackInNewMemoryIsNoChange)
{
    g_ControllerButtonStates = {{1, 1}, {2, 0}, {5, 1}};
    currentLanguageName = "en";
    GetSettingsStore().mutations = {1, 2};
    ClearUpperTextCache();
    test_support::ProgramStateSnapshot snapshot;
    if (!TakeTyped(snapshot))
        GTEST_SKIP() << "no types in this build: " << snapshot.UntypedReason();

    g_ControllerButtonStates.clear();
    g_ControllerButtonStates[5] = 1;
    g_ControllerButtonStates[1] = 1;
    g_ControllerButtonStates[2] = 0;
    currentLanguageName = std::string(100, 'x');
    currentLanguageName = "en";
    GetSettingsStore().mutations.reserve(64);
    ToUpperText("filled");
    ClearUpperTextCache();

    std::vector<std::string> changed = snapshot.Differences();
    EXPECT_FALSE(Names(changed, "g_ControllerButtonStates")) << testing::PrintToString(changed);
    EXPECT_FALSE(Names(changed, "currentLanguageName"));
    EXPECT_FALSE(Names(changed, "GetSettingsStore()::store"));
    EXPECT_FALSE(Names(changed, "UpperCache()::cache"));
    g_ControllerButtonStates.clear();
    currentLanguageName.clear();
    GetSettingsStore().mutations.clear();
}

}  // namespace

namespace {
// A function's static as the check sees it: its value and the guard the compiler sets once it is
// made. The check's list is handed these stand-ins for the program's own, so that "not made yet"
// is under the test's control whatever other tests made before it.
struct LazyStatic {
    unsigned char guard = 0;
    int value = 0;
    test_support::KeptGlobal Kept(const char* name)
    {
        test_support::KeptGlobal kept;
        kept.name = name;
        kept.address = reinterpret_cast<const unsigned char*>(&value);
        kept.guard = &guard;
        kept.size = sizeof value;
        return kept;
    }
    void Make(int made)
    {
        guard = 1;
        value = made;
    }
};
}  // namespace

// A static made by one test is held, from the reset after that test on, to what the reset left of
// it: a later test that changes it is named, even when a test after it puts the value back.
TEST(ProgramStateCheckTest, AStaticMadeByOneTestIsComparedForEveryLaterTest)
{
    LazyStatic kept, changed, restored, last;
    test_support::ProgramStateSnapshot snapshot;
    snapshot.Take({kept.Kept("Kept()::s"), changed.Kept("Changed()::s"), restored.Kept("Restored()::s"),
        last.Kept("Last()::s")});

    kept.Make(1);  // Suite.First makes three of them
    changed.Make(2);
    restored.Make(3);
    snapshot.Observe("Suite.First");
    EXPECT_TRUE(snapshot.Differences().empty()) << "what a fresh one holds is the first copy";

    changed.value = 20;  // Suite.Second changes two, and leaves the kept one as it found it
    restored.value = 30;
    snapshot.Observe("Suite.Second");
    restored.value = 3;  // Suite.Third puts one back
    snapshot.Observe("Suite.Third");
    last.Make(4);  // the last test makes one: no test after it to hold it to

    std::vector<std::string> changes = snapshot.Differences();
    EXPECT_EQ(changes, (std::vector<std::string>{"Changed()::s, first seen changed after Suite.Second",
                           "Restored()::s, first seen changed after Suite.Second"}));
    EXPECT_EQ(snapshot.MadeLater(), (std::vector<std::string>{"Kept()::s", "Changed()::s", "Restored()::s"}));
    EXPECT_EQ(snapshot.MadeLast(), (std::vector<std::string>{"Last()::s"}));
}
