// STAND-IN: the title screen has no menu column, landscape, music or run actions yet; reopening
// it clears "launch_failed" and hands the scripts a nil unit, board and campaign. What is real:
// its profile selector (opened by itself while no profile is current, and from its profile button
// or the P key), its achievements window (button or A key), the profile manager (M key) and the
// statistics window (S key).
#include "game/menus/MainMenu.h"

#include <SDL.h>
#include <luabind/luabind.hpp>

#include <cstdio>

#include "Utilities/FileHelper.h"
#include "Utilities/FontIds.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/scriptapi/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {
bool IsLeaveKey(int key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
}  // namespace

MainMenu::MainMenu()
{
    children = {&selector, &achievements, &statistics, &profileManager};
    profileButton.SetText("Button_MainProfile");
    achievementsButton.SetText("Button_MainAchievs");
    newGameButton.SetText("Button_MainNewGame");
    continueButton.SetText("Button_MainContinue");
    for (TamselButton* b : {&profileButton, &achievementsButton, &newGameButton, &continueButton})
        b->SetFont(FONT_LARGE);
}

bool MainMenu::HasRunSave()
{
    const std::string folder = GetProfileFolder();
    if (folder.empty())
        return false;
    for (const char* name : {"saveData.lua", "saveData.lua.backup", "undoSave.lua"})
        if (FileExists(folder + name))
            return true;
    return false;
}

Squad MainMenu::GetSelectedSquad()
{
    std::vector<std::string> entries;
    luabind::object list = g_ActiveLua.GetGlobal("SquadList");
    if (list.is_valid() && luabind::type(list) == LUA_TTABLE && luabind::type(list[1]) == LUA_TTABLE)
        for (int i = 1; i <= 4; ++i)
            if (boost::optional<std::string> entry = luabind::object_cast_nothrow<std::string>(list[1][i]))
                entries.push_back(*entry);
    if (entries.size() != 4)
        entries = {"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"};
    std::vector<std::shared_ptr<Pilot>> pilots;
    for (int i = 0; i < 3; ++i)
        pilots.push_back(std::make_shared<Pilot>("Pilot_Soldier"));
    return Squad(entries, pilots);
}

void MainMenu::ShowMessage(const std::string& textId)
{
    Log("Title screen: %s\n", textId.c_str());
    message = textId;
}

void MainMenu::Reset(int)
{
    SetSetting("launch_failed", 0);
    if (g_ActiveLua.GetState())
        g_ActiveLua.OnScriptsLoaded();
}

FocusWindow* MainMenu::GetOpenChild()
{
    for (FocusWindow* child : children)
        if (child->open)
            return child;
    return nullptr;
}

void MainMenu::Update()
{
    // Only a finger picks a pilot of the summary before confirming it.
    if (!IsTouch())
        pickedPilot = -1;
    if (!HasCurrentProfile() && !selector.open && !profileManager.open) {
        Log("Profile selector: opened, no profile is chosen\n");
        selector.Open();
    }
}

void MainMenu::Render()
{
    if (IsGameOverShown()) {
        RenderGameOver();
        return;
    }
    const GL_Color white(255, 255, 255, 1.0f);
    std::string name = HasCurrentProfile() ? GetProfile("")->GetVisibleName() : GetText("Profile_None");
    DrawText(FONT_LARGE, 40, 70, GetText("Profile_Button_Text", name), white);
    if (!message.empty())
        DrawText(FONT_LARGE, 40, 120, GetText(message), GL_Color(255, 255, 50, 1.0f));
    if (HasCurrentProfile()) {
        int top = ScreenSizeY() / 2 - 80;
        newGameButton.hitRect = Rect2D(40, top, 300, 50);
        newGameButton.Render();
        continueButton.hitRect = Rect2D(40, top + 70, 300, 50);
        if (HasRunSave())
            continueButton.Render();
    }
    int y = ScreenSizeY() - 160;
    for (TamselButton* b : {&profileButton, &achievementsButton}) {
        b->hitRect = Rect2D(40, y, 300, 50);
        b->Render();
        y += 70;
    }
    for (FocusWindow* child : children)
        if (child->open)
            child->Render();
    // A profile that could not be saved is remembered under the title screen.
    if (!selector.open)
        selector.RenderSaveWarning();
}

bool MainMenu::MouseMove(int x, int y)
{
    if (GameOverMouseMove(x, y))
        return true;
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseMove(x, y);
        for (TamselButton* b : {&profileButton, &achievementsButton, &newGameButton, &continueButton})
            b->MouseMove(-1, -1, true);
        return true;
    }
    profileButton.MouseMove(x, y, false);
    achievementsButton.MouseMove(x, y, false);
    newGameButton.MouseMove(x, y, false);
    continueButton.MouseMove(x, y, false);
    return false;
}

bool MainMenu::MouseButton(int action, int button)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseButton(action, button);
        return true;
    }
    if (action != 1 || button != 1)
        return false;
    if (IsGameOverShown())
        return OnGameOverButton();
    if (profileButton.IsHovered()) {
        selector.Open();
        return true;
    }
    if (achievementsButton.IsHovered()) {
        achievements.Show(2);
        return true;
    }
    if (HasCurrentProfile() && newGameButton.IsHovered()) {
        pendingAction = 1;
        return true;
    }
    if (HasCurrentProfile() && continueButton.IsHovered() && HasRunSave()) {
        pendingAction = 0;
        return true;
    }
    return false;
}

bool MainMenu::ControllerButton(int action, int button)
{
    if (GameOverControllerButton(action, button))
        return true;
    if (FocusWindow* child = GetOpenChild()) {
        child->ControllerButton(action, button);
        return true;
    }
    if (action != 1)
        return false;
    if (button == 2) {
        selector.Open();
        return true;
    }
    if (button == 3) {
        achievements.Show(2);
        return true;
    }
    return false;
}

bool MainMenu::Key(int action, int key)
{
    if (action != 1) {
        // The release of a key whose press a window took stays with the window; Escape's release
        // that no window wanted still leaves the program.
        if (key == passedKey) {
            passedKey = 0;
            return false;
        }
        if (key == heldKey) {
            heldKey = 0;
            if (FocusWindow* child = GetOpenChild())
                child->Key(action, key);
            return true;
        }
        if (FocusWindow* child = GetOpenChild()) {
            child->Key(action, key);
            return true;
        }
        return false;
    }
    FocusWindow* child = GetOpenChild();
    if (!child) {
        if (key == SDLK_p)
            selector.Open();
        else if (key == SDLK_a)
            achievements.Show(2);
        else if (key == SDLK_m)
            profileManager.Open();
        else if (key == SDLK_s)
            OpenStatistics();
        else
            return false;
        heldKey = key;
        return true;
    }
    // The selector that must stay until a profile is chosen does not keep the player in the
    // program: Escape in its list still quits.
    if (child == &selector && IsLeaveKey(key) && !HasCurrentProfile() && !selector.creating && !selector.confirm.open) {
        passedKey = key;
        return false;
    }
    child->Key(action, key);
    heldKey = key;
    return true;
}
