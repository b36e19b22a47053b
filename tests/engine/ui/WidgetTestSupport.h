#pragma once
// Shared set-up of the widget tests: clean settings, input mode, pointer, controller, sound log and
// frame clock, and optionally the sample scripts (buttons, layout boxes, tab places, rumbles).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CEvent.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/UiSound.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"

namespace widget_test {

inline void ResetAll()
{
    ResetSettings();
    ResetInputMode();
    ResetUiSoundLog();
    ResetCursorState();
    ResetGamepadState();
    ResetGameEvents();
    g_FingersDown = 0;
    g_fFrameDelta = 1.0f;
}

// How often a sound was asked for since the last reset.
inline int Played(const std::string& path)
{
    const std::vector<std::string>& log = GetUiSoundLog();
    return static_cast<int>(std::count(log.begin(), log.end(), path));
}

inline void SetMode(int mode)
{
    if (mode == INPUT_TOUCH)
        SetTouchInputMode();
    else if (mode == INPUT_GAMEPAD)
        SetGamepadInputMode();
    else
        SetMouseInputMode();
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override
    {
        ResetAll();
        if (scriptsLoaded)
            g_ActiveLua.Close();
    }
    // The sample scripts in the global environment (from the installation folder).
    void LoadScripts()
    {
        ASSERT_FALSE(g_ActiveLua.Init()) << "a sample script failed";
        scriptsLoaded = true;
    }
    bool scriptsLoaded = false;
};

}  // namespace widget_test
