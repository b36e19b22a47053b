// The way back out of every window of the title screen, the hangar and the escape menu: the
// controller's B closes each, and Escape (and, where the window takes it, the back key) does the
// same for the keyboard, so that no player is left in a window without a way out.
#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameOptions.h"
#include "game/hangar/AdvancedOptions.h"
#include "game/hangar/PilotScreen.h"
#include "game/hangar/SquadList.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LanguageMenu.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/StatScreen.h"
#include "game/profile/AchScreen.h"
#include "game/profile/OnScreenRename.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProfileScreenTestSupport.h"
#include "game/profile/ProfileSelector.h"
#include "game/units/ActiveLua.h"

namespace {

using profile_screens::ProfileScreenTest;

class BackKeyTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(CreateProfile("Mira", true));
    }
    void TearDown() override
    {
        SetMouseInputMode();
        ProfileScreenTest::TearDown();
    }
};

TEST_F(BackKeyTest, BAndEscapeLeaveEveryWindow)
{
    struct Window {
        const char* name;
        std::unique_ptr<FocusWindow> window;
        std::function<void(FocusWindow&)> open;
        bool escape;   // Escape closes it
        bool backKey;  // the back key closes it
    };
    auto plain = [](FocusWindow& w) { w.Open(); };
    StatScreen profileStatistics{g_ActiveLua};
    std::vector<Window> windows;
    windows.push_back({"options", std::make_unique<OptionsMenu>(g_ActiveLua), plain, true, true});
    windows.push_back({"language menu", std::make_unique<LanguageMenu>(true), plain, true, true});
    windows.push_back({"statistics", std::make_unique<StatScreen>(g_ActiveLua), plain, true, true});
    windows.push_back(
        {"achievements", std::make_unique<AchScreen>(g_ActiveLua), [](FocusWindow& w) { static_cast<AchScreen&>(w).Show(1); },
         true, true});
    windows.push_back({"profile window", std::make_unique<ProfileManager>(g_ActiveLua, profileStatistics), plain, true, true});
    windows.push_back({"profiles", std::make_unique<ProfileSelector>(g_ActiveLua), plain, true, true});
    windows.push_back({"escape menu", std::make_unique<GameMenu>(g_ActiveLua),
                       [](FocusWindow& w) { static_cast<GameMenu&>(w).Show(false, std::vector<bool>(4, false)); },
                       true, true});
    windows.push_back({"pilot list", std::make_unique<PilotScreen>(g_ActiveLua),
                       [](FocusWindow& w) { static_cast<PilotScreen&>(w).OpenList(0); }, true, true});
    windows.push_back({"squad list", std::make_unique<SquadList>(g_ActiveLua), plain, true, true});
    // The last dialog before a run takes Escape only; the on-screen keyboard is the controller's
    // own and takes no keys.
    windows.push_back({"advanced options", std::make_unique<AdvancedOptions>(), plain, true, false});
    windows.push_back({"on-screen keyboard", std::make_unique<OnScreenRename>(g_ActiveLua),
                       [](FocusWindow& w) { static_cast<OnScreenRename&>(w).OpenWithName("Mira", nullptr); },
                       false, false});

    struct Way {
        const char* name;
        std::function<void(FocusWindow&)> press;
        bool Window::*closes;
    };
    const Way ways[] = {
        {"B",
         [](FocusWindow& w) {
             SetGamepadInputMode();
             w.ControllerButton(1, 1);
             w.ControllerButton(2, 1);
         },
         nullptr},
        {"Escape",
         [](FocusWindow& w) {
             SetMouseInputMode();
             w.Key(1, SDLK_ESCAPE);
             w.Key(2, SDLK_ESCAPE);
         },
         &Window::escape},
        {"back key",
         [](FocusWindow& w) {
             SetTouchInputMode();
             w.Key(1, SDLK_AC_BACK);
             w.Key(2, SDLK_AC_BACK);
         },
         &Window::backKey},
    };
    for (Window& w : windows) {
        for (const Way& way : ways) {
            w.open(*w.window);
            Draw(*w.window);
            ASSERT_TRUE(w.window->IsOpen()) << w.name;
            way.press(*w.window);
            const bool closes = way.closes ? w.*way.closes : true;
            EXPECT_EQ(w.window->IsOpen(), !closes) << w.name << ", " << way.name;
            if (w.window->IsOpen())
                w.window->Close();
        }
    }
}

}  // namespace
