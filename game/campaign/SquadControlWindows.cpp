// The squad's windows on the campaign map. The upgrade screen is the one built so far: while it is
// closed its mech tabs stand on the map and open it; while it is open it takes the input and draws
// over a dimmed map.
#include "Utilities/CSurface.h"
#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "game/campaign/SquadControl.h"
#include "game/units/Squad.h"

void SquadControl::UpdateWindows()
{
    // The developer word that fills the purse with cores, for trying the upgrade screen.
    // STAND-IN: the squad's other console words ("store", "reward", "money", "repair", "pilot",
    // "rich", "xp", "skill") belong to the squad's update with the windows that are not built.
    if (Console::IsCommand("cores")) {
        const int n = StringToInt(Console::GetArgument("cores"));
        AddCores(n);
        Console::AddLine(std::to_string(n) + " cores added!", GL_Color(255, 255, 255, 1.0f));
    }
    research.SetMechs(GetCurrentSquad().mechs);
    research.Update();
}

void SquadControl::RenderWindows()
{
    if (!research.IsOpen()) {
        research.DrawTabs();
        return;
    }
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()),
             GL_Color(0.0f, 0.0f, 0.0f, 0.75f * research.GetOpenProgress()));
    research.Render();
}

bool SquadControl::MouseMove(int x, int y)
{
    if (research.IsOpen()) {
        research.MouseMove(x, y);
        return true;
    }
    return research.MouseMoveTabs(x, y);
}

void SquadControl::MouseButton(int button, int action)
{
    if (research.IsOpen()) {
        research.MouseButton(action, button);
        return;
    }
    if (button == 1 && action == 1)
        research.SlidingWindow::HandleClick();
}

void SquadControl::ControllerButton(int action, int button)
{
    research.ControllerButton(action, button);
}

bool SquadControl::KeyDown(int action, int key)
{
    if (action == 2 && !research.IsOpen())
        return false;
    const bool wasOpen = research.IsOpen();
    research.Key(action, key);
    return wasOpen || research.IsOpen();
}
