#include "game/menus/StatScreen.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/core/Screen.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/profile/Profile.h"

StatScreen::StatScreen() = default;
StatScreen::~StatScreen() = default;

void StatScreen::Render()
{
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
    Rect2D r = box.GetRect();
    DrawUiWindowTitled(r, GetText("Button_MainStats"));
    Profile* profile = GetProfile("");
    GL_Color white(255, 255, 255, 1.0f);
    DrawText(FONT_LARGE, r.x + 30, r.y + 30, profile->GetVisibleName(), white);
}

void StatScreen::MouseButton(int action, int button)
{
    if (action == 1 && button == 1)
        Close();
}

void StatScreen::ControllerButton(int action, int button)
{
    if (action == 1 && button == 1)
        Close();
}

void StatScreen::Key(int action, int key)
{
    if (action == 1 && (key == 27 || key == 1073742094))
        Close();
}
