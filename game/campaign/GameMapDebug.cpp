// The campaign's developer words between battles (with the console open): weapon name widths, the
// cores alert, a random map, grid power, voice lines, weapons into the storage and saved people.
#include <cstdlib>
#include <string>
#include <vector>

#include "Utilities/FontIds.h"
#include "engine/core/Console.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/campaign/GameMap.h"
#include "game/board/VoiceEvents.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {

// The voice-line id that stands for the corporation's CEO ("PAWN_ID_CEO" to the scripts).
constexpr int kCeoVoiceId = 2000;

// The pending line is this word, alone or with arguments (not a longer word that begins with it,
// such as "mapedit" or "testing").
bool IsWord(const std::string& word)
{
    const std::string& line = Console::GetPendingCommand();
    if (line.size() > word.size() && line[word.size()] != ' ')
        return false;
    return Console::IsCommand(word);
}

std::string Argument(const std::vector<std::string>& args, size_t i, const std::string& fallback)
{
    return i < args.size() && !args[i].empty() ? args[i] : fallback;
}

}  // namespace

void GameMap::RunDebugCommands()
{
    const GL_Color white(255, 255, 255, 1.0f);
    if (IsWord("lengthtest")) {
        for (const std::string& id : CallLuaFunction<std::vector<std::string>>(*lua, "getWeaponList")) {
            const int width = static_cast<int>(GetTextSizeForStyle(FONT_NORMAL, 10000, GetText(id + "_Name")).x);
            Log("Weapon => %s    Length => %d\n", id.c_str(), width);
        }
    } else if (IsWord("test")) {
        squad.bank.ShowCoresAlert();
    } else if (IsWord("map")) {
        const std::vector<std::string> args = Console::GetArguments("map");
        const std::string map =
            CallLuaFunction<std::string>(*lua, "RandomMap", Argument(args, 0, "generic"), Argument(args, 1, "grass"));
        Log("%s\n", map.c_str());
        Console::AddLine(map, white);
    } else if (IsWord("morale")) {
        grid.ChangePower(std::atoi(Console::GetArgument("morale").c_str()), false);
    } else if (IsWord("text")) {
        const std::vector<std::string> args = Console::GetArguments("text");
        auto unit = [&args](size_t i) {
            if (i >= args.size())
                return -1;
            return args[i] == "PAWN_ID_CEO" ? kCeoVoiceId : std::atoi(args[i].c_str());
        };
        if (args.empty())
            TriggerVoiceEvent(*lua, "MissionStart", -1, -1, -1);
        else
            TriggerVoiceEvent(*lua, args[0], unit(1), unit(2), -1);
    } else if (IsWord("weapon")) {
        const std::string id = Console::GetArgument("weapon");
        if (id == "random") {
            squad.AddWeapon(CallLuaFunction<std::string>(*lua, "getWeaponDrop"));
            Console::AddLine("Random weapon added!", white);
        } else if (!id.empty() && lua->GlobalExists(id)) {
            squad.AddWeapon(id);
            Console::AddLine("Weapon added!", white);
        } else {
            Console::AddError("Nothing with that name found. Try again?");
        }
    } else if (IsWord("people")) {
        if (Profile* profile = GetProfile(""))
            profile->AddRescued(std::atoi(Console::GetArgument("people").c_str()));
        Console::AddLine("Modify saved people!", white);
    }
}
