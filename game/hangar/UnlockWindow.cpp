/*
 * Draws a notice over the dimmed screen and closes it on a click outside its frame or a controller
 * press. Render lays everything out anew from the screen size and stores the frame in windowRect,
 * which the click handler tests against the pointer kept by MouseMove.
 */
#include "game/hangar/UnlockWindow.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"

namespace {
const char* const kIslandNames[4] = {"", "Island_1", "Island_2", "Island_3"};
const char* const kCorporations[4] = {"Corp_Grass_Name", "Corp_Desert_Name", "Corp_Snow_Name", "Corp_Factory_Name"};
}  // namespace

UnlockWindow::UnlockWindow() = default;

UnlockWindow::~UnlockWindow() = default;

void UnlockWindow::Render()
{
    // Keeps the index inside both four-entry tables: the initial -1 becomes 0, which leaves the
    // island name empty, and 7 would become 3.
    const int n = std::clamp(islandIndex, 0, 3);
    const GL_Color white(255, 255, 255, 1.0f);
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
    const bool large = GetSetting("large_font", 0) == 1;
    const int width = large ? 550 : 500, height = 245;
    const int x = ScreenSizeX() / 2 - width / 2, y = ScreenSizeY() / 2 - height / 2;
    windowRect = Rect2D(x, y, width, height);
    DrawUiWindowTitled(windowRect, GetText("Island_UnlockedTitle"));
    std::string island = n == 0 ? std::string() : GetText(kIslandNames[n]);
    std::string message = GetText("Island_Text", island);
    size_t cut = message.find('\n');
    std::string first = message.substr(0, cut);
    // A message without a line feed has no second line.
    std::string second = cut == std::string::npos ? std::string() : message.substr(cut + 1);
    const int font = FontControl::GetFontStyle(currentLanguage, "CorpText");
    const float scale = currentLanguage == 15 ? 1.2f : 1.0f;
    TextSize firstSize = DrawTextColumnCentered(font, static_cast<float>(x + width / 2), static_cast<float>(y + 25),
                                                width - 30, scale, first, white);
    const int gap = large ? 35 : 40;
    // Follows the first text's wrapped height: with y = 200, a text 40 high and a gap of 40, this
    // is 305 and the second text starts at 375.
    const int corpY = y + 25 + static_cast<int>(firstSize.y) + gap;
    DrawTextCentered(FONT_TITLE, x + width / 2, corpY, GetText(kCorporations[n]), white);
    if (!second.empty())
        DrawTextColumnCentered(font, static_cast<float>(x + width / 2), static_cast<float>(corpY + gap + 30),
                               width - 30, scale, second, white);
    Rect2D r = doneButton.GetRect();
    // Right-aligned and hung from the frame's bottom edge, overlapping it by one pixel row.
    doneButton.hitRect = Rect2D(x + width - r.w, y + height - 1, r.w, r.h);
    doneButton.showGlyph = IsGamepad();
    doneButton.Render();
}

void UnlockWindow::MouseMove(int x, int y)
{
    pointer = Point(x, y);
    doneButton.MouseMove(x, y, false);
}

void UnlockWindow::MouseButton(int, int)
{
    // The event carries no position, hence the stored pointer. Action and button are ignored, and
    // the done button needs no case of its own because it hangs below the frame.
    if (!windowRect.Contains(pointer.x, pointer.y))
        Close();
}

void UnlockWindow::ControllerButton(int action, int button)
{
    if (action == INPUT_PRESSED && button == 0)
        Close();
}
