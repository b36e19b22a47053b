#include "game/hangar/PilotScreen.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"

PilotScreen::PilotScreen() = default;
PilotScreen::~PilotScreen() = default;

void PilotScreen::BuildList()
{
    pilots.clear();
    pilotButtons.clear();
    Profile* profile = GetProfile("");
    pilots.push_back(profile ? profile->GetPilot() : nullptr);
    for (const std::string& id : GetLuaStringList("PilotList"))
        pilots.push_back(std::make_shared<Pilot>(id));
    for (size_t i = 0; i < pilots.size(); ++i)
        pilotButtons.push_back(std::make_unique<TamselButton>(Rect2D(0, 0, 0, 0)));
}

void PilotScreen::OpenList(int listMode)
{
    FocusWindow::Open();
    mode = listMode;
    BuildList();
    chosenPilot = -1;
}

std::shared_ptr<Pilot> PilotScreen::GetPilot(int index) const
{
    if (index < 0 || index >= static_cast<int>(pilots.size()))
        return nullptr;
    return pilots[index];
}

void PilotScreen::Render()
{
    const int w = 320;
    const int x = ScreenSizeX() / 2 - w / 2;
    const int y = 90;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.6f));
    const int rows = static_cast<int>(pilots.size());
    DrawUiWindowTitled(Rect2D(x, y, w, rows * 55 + 20), GetText("StatScreen_Change_Pilot"));
    int row = 0;
    for (int i = 0; i < rows; ++i) {
        TamselButton& b = *pilotButtons[i];
        // In the statistics the first entry, the carried-over pilot, is hidden.
        if (!pilots[i] || (mode == 1 && i == 0)) {
            b.hitRect = Rect2D(0, 0, 0, 0);
            continue;
        }
        b.hitRect = Rect2D(x + 10, y + 10 + row * 55, w - 20, 45);
        b.SetFont(12);
        b.SetText("");
        b.SetSelected(IsGamepad() && i == cursor);
        b.Render();
        DrawTextCenteredBoth(12, b.hitRect.x + b.hitRect.w / 2, b.hitRect.y + b.hitRect.h / 2, pilots[i]->GetName(), GL_Color(255, 255, 255, 1.0f));
        ++row;
    }
}

void PilotScreen::MouseMove(int x, int y)
{
    for (auto& b : pilotButtons)
        b->MouseMove(x, y, false);
}

void PilotScreen::MouseButton(int action, int button)
{
    if (action != 1 || button != 1)
        return;
    for (int i = 0; i < static_cast<int>(pilotButtons.size()); ++i)
        if (pilotButtons[i]->IsHovered() && pilots[i]) {
            chosenPilot = i;
            break;
        }
    Close();
}

void PilotScreen::ControllerButton(int action, int button)
{
    if (action != 1)
        return;
    const int last = static_cast<int>(pilots.size()) - 1;
    if (button == 20 || button == 19) {
        cursor = std::clamp(cursor + (button == 20 ? 1 : -1), mode == 1 ? 1 : 0, std::max(last, 0));
        PlayUiSound("/ui/general/highlight_button");
    } else if (button == 0 && GetPilot(cursor)) {
        chosenPilot = cursor;
        Close();
    } else if (button == 1) {
        Close();
    }
}

void PilotScreen::Key(int action, int key)
{
    if (action == 1 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        Close();
}
