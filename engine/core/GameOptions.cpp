/*
 * Answers questions about the player's options by reading the settings store on each call, so a
 * changed setting takes effect at the next query. The input mode is the exception: it lives in a
 * variable of this file and is not written to the store. The active mutations are a list of ids in
 * the store, which the functions at the end search, print and extend.
 */
#include "engine/core/GameOptions.h"

#include <algorithm>
#include <climits>

#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/core/GameEventBus.h"

namespace {
int s_inputMode = INPUT_MOUSE;

void SetInputMode(int mode)
{
    // The mode changes even while events are blocked. That change is then never announced, because
    // a later call with the same mode finds no difference.
    if (s_inputMode != mode && !g_bBlockGameEvents)
        AddGameEvent(ENGINE_EVENT_GAMEPAD_MODE, GAME_EVENT_NO_VALUE);
    s_inputMode = mode;
}
}  // namespace

int GetDifficulty()
{
    // Reading has a side effect: a missing difficulty is stored as 1, so HasSetting finds it from
    // then on.
    if (!HasSetting("difficulty"))
        SetDifficulty(1);
    return GetSetting("difficulty", 1);
}

void SetDifficulty(int value) { SetSetting("difficulty", value); }

// Returns what GetText gives for the key rather than the key itself; a value outside 0 to 3 gives
// "ERROR".
std::string GetDifficultyTextKey(int value)
{
    switch (value) {
    case 0: return GetText("Toggle_Easy");
    case 1: return GetText("Toggle_Normal");
    case 2: return GetText("Toggle_Hard");
    case 3: return GetText("Toggle_Unfair");
    default: return "ERROR";
    }
}

std::string GetCurrentDifficultyTextKey() { return GetDifficultyTextKey(GetDifficulty()); }

bool IsNewEnemies() { return GetSetting("new_enemies", 0) == 1; }
bool IsNewMissions() { return GetSetting("new_missions", 0) == 1; }
bool IsNewEquipment() { return GetSetting("new_equip", 0) == 1; }

// A higher setting gives a smaller factor: 0 gives 1.3, the default 500 gives 0.8 and 1000 gives
// 0.3. The setting is not clamped here.
float GetSpeedFactor() { return 1.0f - static_cast<float>(GetSetting("speed", 500)) / 1000.0f + 0.3f; }

// Rises with the setting: 0 gives 0.5, the default 500 gives 1.0 and 1000 gives 1.5.
float GetJoystickFactor() { return static_cast<float>(GetSetting("joystick", 500)) / 1000.0f + 0.5f; }

// The stored switch is the inverse, so a missing setting means vsync is on.
bool IsVsyncOn() { return GetSetting("no_limit", 0) == 0; }
bool IsColorblind() { return GetSetting("colorblind", 0) == 1; }
bool IsLargeFont() { return GetSetting("large_font", 0) == 1; }
bool UseTextureType() { return GetSetting("texture_type", 0) == 1; }
bool IsStretched() { return GetSetting("stretched", 0) == 1; }

bool IsNarrowLayout() { return ScreenSizeX() < 1100 && GetSetting("stretched", 0) != 1; }

int GetDefaultScale()
{
    // A window lower than 720 is measured as if enlarged to that height: 900 by 540 gives scale
    // 0.75 and a virtual width of 1200. A height of 0 gives scale 0, which the next line must keep
    // out of the division.
    float scale = g_WindowHeight < 720 ? static_cast<float>(g_WindowHeight) / 720.0f : 1.0f;
    int virtualWidth = scale > 0.0f ? static_cast<int>(static_cast<float>(g_WindowWidth) / scale) : 0;
    int screenX = ScreenSizeX();
    // Both widths must reach a step's limit to pass it. A virtual width of 1200 with a screen
    // width of 1500 passes this test but not the next, and gives 3.
    if (virtualWidth < 1070 || screenX < 1420)
        return 2;
    if (virtualWidth < 1440 || screenX < 2560)
        return 3;
    return 4;
}

// The setting can only lower the scale. Its default of 5 lies above the largest default scale, 4,
// and so limits nothing.
int GetBoardScale() { return std::min(GetSetting("max_scale", 5), GetDefaultScale()); }

int GetInputMode() { return s_inputMode; }
void SetMouseInputMode() { SetInputMode(INPUT_MOUSE); }
void SetTouchInputMode() { SetInputMode(INPUT_TOUCH); }
void SetGamepadInputMode() { SetInputMode(INPUT_GAMEPAD); }
bool IsTouch() { return s_inputMode == INPUT_TOUCH; }
bool IsGamepad() { return s_inputMode == INPUT_GAMEPAD; }
void ResetInputMode() { s_inputMode = INPUT_MOUSE; }

// With label set the result is the text shown to the player, otherwise the name of the image set.
// Several settings share one set: 4 and unlisted values use "xbox", 5 uses the same images as 3.
std::string GetGamepadImageSet(bool label)
{
    switch (GetSetting("gamepad_image", 0)) {
    case 0: return label ? GetText("Gamepad_Xbox_One") : "xbox";
    case 1: return label ? GetText("Gamepad_PS4") : "ps4";
    case 2: return label ? GetText("Gamepad_Switch") : "switch";
    case 3: return label ? GetText("Gamepad_Xbox_360") : "xbox_360";
    case 4: return label ? GetText("Gamepad_Auto", GetText("Gamepad_AutoUnknown")) : "xbox";
    case 5: return label ? GetText("Gamepad_Steam") : "xbox_360";
    default: return label ? GetText("Gamepad_Xbox") : "xbox";
    }
}

void CycleGamepadImageSetting()
{
    // C's remainder keeps the dividend's sign, so a negative value from a file stays negative.
    int value = GetSetting("gamepad_image", 0);
    // Widened before adding, so that the largest int does not overflow. The cycle covers 0 to 3: 3
    // goes to 0, while 4 and 5 are left for 1 and 2 and are not reached again by cycling.
    long long next = static_cast<long long>(value) + 1;
    SetSetting("gamepad_image", static_cast<int>(next % 4));
}

bool IsSwitchGamepad() { return GetSetting("gamepad_image", 0) == 2; }

std::string GetDpadSelectModeText()
{
    switch (GetSetting("dpad_select", 0)) {
    case 1: return GetText("Gamepad_Mode_Tile_Select");
    case 2: return GetText("Gamepad_Mode_Tile_invertes");
    default: return GetText("Gamepad_Mode_Quick_Select");
    }
}

bool IsMutation(int id)
{
    const std::vector<int>& active = GetSettingsStore().mutations;
    return std::find(active.begin(), active.end(), id) != active.end();
}

std::vector<int> GetMutations() { return GetSettingsStore().mutations; }

// Id 3 has no name here and gives "unknown", like any other unlisted id.
std::string GetLeaderName(int id)
{
    switch (id) {
    case 0: return "LEADER_NONE";
    case 1: return "LEADER_HEALTH";
    case 2: return "LEADER_VINES";
    case 4: return "LEADER_REGEN";
    case 5: return "LEADER_ARMOR";
    case 6: return "LEADER_EXPLODE";
    case 7: return "LEADER_BOSS";
    case 8: return "LEADER_TENTACLE";
    case 9: return "LEADER_SPIDER";
    case 10: return "LEADER_FIRE";
    case 11: return "LEADER_BOOSTED";
    default: return "unknown";
    }
}

std::string PrintMutations()
{
    const std::vector<int>& active = GetSettingsStore().mutations;
    if (active.empty())
        return "No Mutations!";
    std::string text;
    // The separator also follows the last name: ids 1 and 4 give "LEADER_HEALTH, LEADER_REGEN, ".
    for (int id : active)
        text += GetLeaderName(id) + ", ";
    return text;
}

int AddRandomMutation()
{
    // Ids 0, 2 and 7 have names but are not drawn at random. Each draw removes its candidate, so
    // the loop ends after at most eight rounds even if all of them are active.
    std::vector<int> candidates = {1, 4, 5, 6, 9, 10, 11, 8};
    while (!candidates.empty()) {
        size_t index = static_cast<size_t>(EngineRand()) % candidates.size();
        int id = candidates[index];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        if (!IsMutation(id)) {
            GetSettingsStore().mutations.push_back(id);
            return id;
        }
    }
    return -1;
}

int TakeRandomInt(std::vector<int>& list)
{
    if (list.empty()) {
        ReportEmptyRandomPick("TakeRandomInt");
        return -1;
    }
    return TakeRandomElement(list);
}

std::string GetLastProfileName() { return GetSettingsStore().lastProfile; }
