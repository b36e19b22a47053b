/*
 * Checks the hotkey table: 23 slots in the shared settings store, each with a name and two key
 * columns. Keys are bound through BindHotkey and read back through lookups, copies and display
 * names, and some tests write a slot directly to set up a case. Input mode is reset along with the
 * settings because gamepad mode changes what GetKeyName returns.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/GameOptions.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Settings.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"

namespace {

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetInputMode();
        ResetSettings();
    }
    void TearDown() override
    {
        ResetInputMode();
        ResetSettings();
    }
    // Returns a reference into the store, so a write through it changes the live binding. The
    // index is not checked here and must be 0 to 22.
    static HotkeyEntry& Slot(int i) { return GetSettingsStore().hotkeys[i]; }
};

TEST_F(KeyBindingsTest, DefaultsFillAll23Slots)
{
    struct Row {
        int slot;
        const char* name;
        int key;
    };
    // Slots 9 and 11 lie inside the table yet look like the out-of-range slots 23 and -1: no name
    // and key 0. The large numbers are SDL codes built as 1073741824 plus a scancode, so F11,
    // scancode 68, is 1073741892.
    const Row rows[] = {{0, "Mute", 109},          {1, "Undo", 1073742049},     {2, "Reset", 8},
                        {3, "SelectMech1", 97},    {8, "SelectDeploy3", 104},   {9, "", 0},
                        {11, "", 0},               {12, "SelectMission1", 122}, {14, "Cycle", 9},
                        {16, "Info", 1073742048},  {17, "Overlay", 1073742050}, {18, "Weapon1", 49},
                        {21, "EndTurn", 32},       {22, "Fullscreen", 1073741892}, {23, "", 0},
                        {-1, "", 0}};
    for (const Row& row : rows) {
        HotkeyEntry entry = GetDefaultHotkey(row.slot);
        EXPECT_EQ(entry.name, row.name) << row.slot;
        EXPECT_EQ(entry.firstKey, row.key) << row.slot;
        EXPECT_EQ(entry.secondKey, -1) << row.slot;
    }
    ASSERT_EQ(GetSettingsStore().hotkeys.size(), 23u);
    EXPECT_TRUE(IsHotkey(0, SDLK_m));
    EXPECT_TRUE(IsHotkey(22, SDLK_F11));
    EXPECT_FALSE(IsHotkey(0, SDLK_F11));
    // 0 and -1 are the values an unused column holds, so a slot outside the table must not match
    // them either.
    for (int key : {0, -1, 32, 109})
        EXPECT_FALSE(IsHotkey(23, key)) << key;
    EXPECT_FALSE(IsHotkey(-1, 109));
}

TEST_F(KeyBindingsTest, BindingMovesAKeyToOneColumnOnly)
{
    // Space starts as the EndTurn key in slot 21, and binding it here takes it away from there.
    BindHotkey(0, SDLK_SPACE, 1);
    EXPECT_EQ(Slot(21).firstKey, -1);
    EXPECT_EQ(Slot(0).secondKey, SDLK_SPACE);
    EXPECT_EQ(Slot(0).firstKey, SDLK_m);
    // A copy of the slot as bound now; out of the table an empty entry.
    EXPECT_EQ(GetHotkey(0).secondKey, SDLK_SPACE);
    EXPECT_EQ(GetHotkey(0).name, Slot(0).name);
    EXPECT_EQ(GetHotkey(23).name, "");
    EXPECT_EQ(GetHotkey(-1).firstKey, -1);

    // Into the same slot's other column: the old column is cleared.
    BindHotkey(0, SDLK_SPACE, 0);
    EXPECT_EQ(Slot(0).firstKey, SDLK_SPACE);
    EXPECT_EQ(Slot(0).secondKey, -1);

    // Values outside the table change nothing.
    BindHotkey(23, SDLK_q, 0);
    BindHotkey(5, SDLK_q, 2);
    // Q keeps its default slot, so a refused bind must not first strip the key from its owner.
    EXPECT_EQ(Slot(15).firstKey, SDLK_q);

    ResetHotkeys();
    EXPECT_EQ(Slot(21).firstKey, SDLK_SPACE);
    EXPECT_EQ(Slot(0).secondKey, -1);
}

TEST_F(KeyBindingsTest, KeyNamesFollowColumnsMouseCodesAndGamepadMode)
{
    Slot(21).firstKey = -1;
    Slot(21).secondKey = -1;
    EXPECT_EQ(GetKeyName(21, -1), "--");
    EXPECT_EQ(GetKeyName(21, 0), "--");
    Slot(21).secondKey = SDLK_RETURN;
    // Column -1 asks for the first column and falls back to the second when the first is -1.
    EXPECT_EQ(GetKeyName(21, -1), SDL_GetKeyName(SDLK_RETURN));
    EXPECT_EQ(GetKeyName(21, 0), "--");
    EXPECT_EQ(GetKeyName(21, 1), SDL_GetKeyName(SDLK_RETURN));
    EXPECT_EQ(GetKeyName(3, -1), SDL_GetKeyName(SDLK_a));
    // Slot 9 holds key 0, not -1, so its name comes from SDL and is not the "--" of an unbound
    // column.
    EXPECT_EQ(GetKeyName(9, 0), SDL_GetKeyName(0));

    Slot(16).firstKey = KEY_MOUSE_MIDDLE;
    Slot(16).secondKey = KEY_MOUSE_X2;
    EXPECT_EQ(GetKeyName(16, 0), GetText("Mouse_Middle"));
    EXPECT_EQ(GetKeyName(16, 1), GetText("Mouse_X2"));
    Slot(16).firstKey = KEY_MOUSE_X1;
    EXPECT_EQ(GetKeyName(16, -1), GetText("Mouse_X1"));

    SetGamepadInputMode();
    // In gamepad mode the column makes no difference for these two slots.
    EXPECT_EQ(GetKeyName(2, 0), GetGamepadButtonName(2));
    EXPECT_EQ(GetKeyName(3, 1), GetGamepadButtonName(3));
    EXPECT_EQ(GetKeyName(4, 0), SDL_GetKeyName(SDLK_s)) << "only slots 2 and 3 show buttons";
}

}  // namespace
