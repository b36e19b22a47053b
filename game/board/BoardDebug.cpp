// The developer console's commands for the board of the running battle, polled once per frame.
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/scriptapi/ActiveLua.h"

namespace {
const GL_Color REPLY_YELLOW(255.0f, 255.0f, 50.0f, 1.0f);

// The whole text as a number; 0 when it is not one.
float ParseNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    if (end == begin)
        return 0.0f;
    while (*end == ' ')
        ++end;
    return *end == '\0' ? value : 0.0f;
}

int ParseWhole(const std::string& text) { return static_cast<int>(ParseNumber(text)); }
}  // namespace

void Board::RunDebugCommands()
{
    if (Console::IsCommand("dropin")) {
        AddDelay(3.0f);
        StartMechLeave();
    }
    if (Console::IsCommand("pop")) {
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
        } else if (!g_ActiveLua.GlobalExists(type)) {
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
            scale = ParseNumber(amount);
    } else if (Console::IsCommand("mapinfo")) {
        Console::AddLine("Map name = " + mapName, REPLY_YELLOW);
    } else if (Console::IsCommand("clearbusy")) {
        CancelEffects();
    } else if (Console::IsCommand("vertical_UI")) {
        SetSetting("vertical_UI", ParseWhole(Console::GetArgument("vertical_UI")));
    } else if (Console::IsCommand("vertical_art")) {
        SetSetting("vertical_art", ParseWhole(Console::GetArgument("vertical_art")));
    } else if (Console::IsCommand("time_travel")) {
        StartMechTravel();
    }
}
