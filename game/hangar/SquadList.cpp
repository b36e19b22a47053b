#include "game/hangar/SquadList.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"

namespace {
constexpr int kSquads = 16;
bool Unlocked(int squad)
{
    Profile* profile = GetProfile("");
    return profile && profile->IsSquadUnlocked(squad);
}
}  // namespace

SquadList::SquadList()
{
    for (int i = 0; i < kSquads; ++i)
        cards.push_back(std::make_unique<TamselButton>(Rect2D(0, 0, 0, 0)));
}

SquadList::~SquadList() = default;

void SquadList::Open()
{
    FocusWindow::Open();
    chosenSquad = -1;
}

void SquadList::Render()
{
    const int w = 560;
    const int x = ScreenSizeX() / 2 - w / 2;
    const int y = 90;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.6f));
    DrawUiWindowTitled(Rect2D(x, y, w, 8 * 60 + 20), GetText("Button_MainSquads"));
    for (int i = 0; i < kSquads; ++i) {
        TamselButton& b = *cards[i];
        b.hitRect = Rect2D(x + 10 + (i / 8) * 275, y + 10 + (i % 8) * 60, 265, 50);
        b.SetFont(12);
        b.SetText("");
        b.SetEnabled(Unlocked(i));
        b.SetSelected(IsGamepad() && i == cursor);
        b.Render();
        DrawTextCenteredBoth(12, b.hitRect.x + b.hitRect.w / 2, b.hitRect.y + b.hitRect.h / 2, GetSquadDisplayName(i), GL_Color(255, 255, 255, 1.0f));
    }
}

void SquadList::MouseMove(int x, int y)
{
    for (auto& b : cards)
        b->MouseMove(x, y, false);
}

void SquadList::MouseButton(int action, int button)
{
    if (action != 1 || button != 1)
        return;
    for (int i = 0; i < kSquads; ++i)
        if (cards[i]->IsHovered()) {
            chosenSquad = i;
            Close();
            return;
        }
    Close();
}

void SquadList::ControllerButton(int action, int button)
{
    if (action != 1)
        return;
    if (button == 20 || button == 19) {
        cursor = std::clamp(cursor + (button == 20 ? 1 : -1), 0, kSquads - 1);
        PlayUiSound("/ui/general/highlight_button");
    } else if (button == 0 && Unlocked(cursor)) {
        chosenSquad = cursor;
        Close();
    } else if (button == 1) {
        Close();
    }
}

void SquadList::Key(int action, int key)
{
    if (action == 1 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        Close();
}
