// STAND-IN: the title screen has no buttons, music or actions yet; reopening it clears
// "launch_failed" and hands the scripts a nil unit, board and campaign.
#include "game/menus/MainMenu.h"

#include "engine/core/Settings.h"
#include "game/scriptapi/ActiveLua.h"

void MainMenu::Reset(int)
{
    SetSetting("launch_failed", 0);
    if (g_ActiveLua.GetState())
        g_ActiveLua.OnScriptsLoaded();
}
