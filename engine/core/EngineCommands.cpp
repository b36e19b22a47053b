// The engine's developer commands. Each test claims the pending console line by prefix, so a
// command whose text begins with another's ("debug unlock" and "debug") comes first.
#include "engine/core/EngineCommands.h"

#include <algorithm>

#include <lua.hpp>

#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/GameServices.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "platform/os/PlatformOS.h"

bool s_bPopupsDisabled = false;

namespace {
void Print(const std::string& text) { Console::AddLine(text, CONSOLE_YELLOW); }

// Flips a 0/1 setting and returns the new value.
int FlipSetting(const std::string& key)
{
    int value = GetSetting(key, 0) == 0 ? 1 : 0;
    SetSetting(key, value);
    return value;
}
}  // namespace

void PrintConsoleHelp()
{
    Print("kill  - kill all enemies in the city");
    Print("rich  - make yourself rich");
    Print("event <name> - add event");
    Print("incident <name> - add incident");
    Print("invasion - add invasion event");
    Print("anim <name> = test animation");
    Print("sanim <name> = test animation (on board square)");
    Print("day <number> - set the current day");
}

int GetGlobalInt(const std::string& name)
{
    lua_State* L = GetGlobalLuaEnv().GetState();
    if (!L)
        return 0;
    lua_getglobal(L, name.c_str());
    int value = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
    lua_pop(L, 1);
    return value;
}

void CApp::RunConsoleCommands()
{
    // The first four stand alone; each is tested on its own.
    if (Console::IsCommand("steam_clear"))
        Print("Clearing all Steam Achievements");
    if (Console::IsCommand("tut_reset"))
        GetGameServices().ResetTutorials();
    if (Console::IsCommand("gog_clear")) {
        std::string name = Console::GetArgument("gog_clear");
        GetGameServices().ClearAchievement(name);
        Print("Clearing GOG achievement " + name);
    }
    if (Console::IsCommand("hidebarks"))
        Print(FlipSetting("hidebarks") == 1 ? "Barks hidden!" : "Barks enabled!");

    // From here on one chain: at most one command runs per line.
    if (Console::IsCommand("music_version")) {
        int value = FlipSetting("music_version");
        SaveSettings();
        Print(value != 0 ? "Music Version 2" : "Music Version 1");
    } else if (Console::IsCommand("debug unlock")) {
        GetGameServices().UnlockAllSquads();
    } else if (Console::IsCommand("debug")) {
        int value = FlipSetting("debug");
        SaveSettings();
        Print(value != 0 ? "Debug Mode ON" : "Debug Mode OFF");
    } else if (Console::IsCommand("backups")) {
        ToggleSetting("disable_backups");
        Print(GetSetting("disable_backups", 0) == 1 ? "Save Backups Disabled" : "Save Backups Enabled");
    } else if (Console::IsCommand("resolution")) {
        std::vector<std::string> words = Console::GetArguments("resolution");
        if (words.size() < 2) {
            Console::AddError("Provide both width and height");
        } else {
            int width = StringToInt(words[0]);
            int height = StringToInt(words[1]);
            if (window)
                SDL_SetWindowSize(window, width, height);
            OnWindowResize(width, height);
        }
    } else if (Console::IsCommand("layout")) {
        // Answered in the next frame's drawing; its findings go to the log.
        layoutCheckRequested = true;
        Print("Checking the layout of the next frame");
    } else if (Console::IsCommand("help")) {
        PrintConsoleHelp();
    } else if (Console::IsCommand("unlock all") || Console::IsCommand("makeitso")) {
        GetGameServices().UnlockEverything();
    } else if (Console::IsCommand("unlock ach")) {
        GetGameServices().UnlockAllAchievements();
    } else if (Console::IsCommand("ach")) {
        GetGameServices().UnlockAchievement(Console::GetArgument("ach"));
    } else if (Console::IsCommand("setting")) {
        std::vector<std::string> words = Console::GetArguments("setting");
        if (words.size() < 2) {
            Print("not enough arguments");
        } else {
            SetSetting(words[0], StringToInt(words[1]));
            Print("Setting " + words[0] + " set to " + words[1]);
        }
    } else if (Console::IsCommand("popups")) {
        s_bPopupsDisabled = !s_bPopupsDisabled;
        Print(s_bPopupsDisabled ? "Disabled popups" : "Enabled popups");
    } else if (Console::IsCommand("set language")) {
        std::vector<std::string> words = Console::GetArguments("set language");
        if (words.empty()) {
            Print("not enough arguments");
        } else {
            int id = LanguageIdFromName(words[0]);
            if (id == 0)
                Print("unknown language");
            else
                SetLanguage(id);
        }
    } else if (Console::IsCommand("set external profile")) {
        std::vector<std::string> words = Console::GetArguments("set external profile");
        std::string name = words.empty() ? std::string() : words[0];
        // The name becomes part of the user folder path: only one plain folder name is taken,
        // and a refused name leaves the current folder and the open menus alone.
        if (!name.empty() && !platform::IsPlainName(name))
            Console::AddError("Error: \"" + name + "\" is not a valid user folder name");
        else
            SwitchUserSubfolder(name);
    } else if (Console::IsCommand("add mutate")) {
        std::vector<std::string> words = Console::GetArguments("add mutate");
        int id;
        if (words.size() >= 3) {
            // The third word names the script constant of the leader type.
            if (!GetGlobalLuaEnv().GlobalExists(words[2])) {
                Console::AddError("No mutation found");
                return;
            }
            id = GetGlobalInt(words[2]);
            std::vector<int>& active = GetSettingsStore().mutations;
            if (std::find(active.begin(), active.end(), id) == active.end())
                active.push_back(id);
        } else {
            // Two words have no meaning of their own; they count as one.
            id = AddRandomMutation();
        }
        if (id != -1) {
            Print("Added mutation: " + GetLeaderName(id));
            Print("Current mutations: " + PrintMutations());
        }
    } else if (Console::IsCommand("print mutate")) {
        Print(PrintMutations());
    } else if (Console::IsCommand("clear mutate")) {
        GetSettingsStore().mutations.clear();
        Print("Mutations Cleared!");
    }
}
