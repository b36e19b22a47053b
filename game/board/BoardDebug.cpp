// The developer console's commands for the board of the running battle, polled once per frame.
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"

namespace {
const GL_Color REPLY_YELLOW(255.0f, 255.0f, 50.0f, 1.0f);

// The line is the word itself or the word and its argument. The console matches by the start of
// the line, so a short word would also take other owners' longer commands ("pop" took "popups",
// which then started a population event with the key "ps").
bool IsWholeCommand(const std::string& word)
{
    const std::string& line = Console::GetPendingCommand();
    if (line.size() > word.size() && line[word.size()] != ' ')
        return false;
    return Console::IsCommand(word);
}
}  // namespace

void Board::RunDebugCommands()
{
    if (Console::IsCommand("dropin")) {
        AddDelay(3.0f);
        StartMechLeave();
    }
    if (IsWholeCommand("pop")) {
        std::string key = Console::GetArgument("pop");
        StartPopEvent(key.empty() ? "Opening" : key);
    }
    if (Console::IsCommand("crack")) {
        Crack(0);
    } else if (Console::IsCommand("tentacle")) {
        Crack(1);
    } else if (Console::IsCommand("podspace")) {
        ChoosePodSpace();
        Console::AddLine("Selected pod space " + std::to_string(podSpace.x) + "," + std::to_string(podSpace.y) + "\n",
                         REPLY_YELLOW);
    } else if (Console::IsCommand("ping")) {
        Ping(Point(5, 5), GL_Color(255.0f, 255.0f, 255.0f, 1.0f));
    } else if (Console::IsCommand("alert")) {
        GetSpace(5, 5).ShowAlert(Console::GetArgument("alert"));
    } else if (Console::IsCommand("pawn")) {
        std::string type = Console::GetArgument("pawn");
        if (type.empty()) {
            Console::AddError("Add pawn name");
        } else if (!lua->GlobalExists(type)) {
            Console::AddError("That pawn was not found");
        } else {
            Console::AddLine("Adding " + type, REPLY_YELLOW);
            AddPawn(type);
        }
    } else if (Console::IsCommand("scale")) {
        std::string amount = Console::GetArgument("scale");
        if (amount.empty())
            Console::AddLine("Please specify scale amount", REPLY_YELLOW);
        else
            scale = ParseFloat(amount);
    } else if (Console::IsCommand("mapinfo")) {
        Console::AddLine("Map name = " + mapName, REPLY_YELLOW);
    } else if (Console::IsCommand("clearbusy")) {
        CancelEffects();
    } else if (Console::IsCommand("vertical_UI")) {
        SetSetting("vertical_UI", StringToInt(Console::GetArgument("vertical_UI")));
    } else if (Console::IsCommand("vertical_art")) {
        SetSetting("vertical_art", StringToInt(Console::GetArgument("vertical_art")));
    } else if (Console::IsCommand("time_travel")) {
        StartMechTravel();
    }
}
