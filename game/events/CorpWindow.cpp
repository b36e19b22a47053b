/*
 * Shows a corporation's office as a window that animates open and then speaks a welcome line.
 * SetCorporation loads the picture, resets the timers and the radio box, and opens the window;
 * after that Render drives everything, one stage per timer: the picture grows, then the title bar
 * slides in, then the line is handed to the radio box. Render also stores the picture's final
 * place, which the portrait position and the mouse handling read, so both depend on a frame having
 * been drawn.
 */
#include "game/events/CorpWindow.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "platform/os/Log.h"

namespace {

// A timer that is merely stopped short of its duration does not count, so a title bar that has yet
// to slide is not taken for one that is done.
bool Finished(const AnimTracker& t) { return !t.IsRunning() && t.GetTime() >= t.duration; }

}  // namespace

CorpWindow::CorpWindow(LuaEnv& lua) : PawnHolder(lua) { silent = true; }

// The point is where the picture's top left corner starts, not its centre: Render moves that
// corner from here to its final place.
void CorpWindow::SetCorporation(int x, int y)
{
    corporation = GetCurrentCorporation();
    if (!corporation.office.empty())
        office = ResourceControl::GetImage("ui/corps/" + corporation.office + ".png");
    growTimer.eased = true;
    growTimer.easeIn = 0.25f;
    growTimer.easeOut = 0.15f;
    growTimer.Start(0.0f);
    // The bar must wait for the picture; Render starts it in the frame the growth ends.
    barTimer.Stop();
    anchorX = static_cast<float>(x);
    anchorY = static_cast<float>(y);
    // The radio box falls silent for the new opening; lines still waiting stay.
    radio.displayTimer.Stop();
    radio.displayTimer.time = 0.0f;
    radio.slideTimer.Stop();
    radio.slideTimer.time = 0.0f;
    radio.nativeTimer.Stop();
    radio.nativeTimer.time = 0.0f;
    radio.briefingShown = false;
    radio.briefingTitleShown = false;
    radio.owner = this;
    welcome = corporation.welcome;
    welcomeShown = false;
    PlaySound("/ui/map/hq_dialog_open");
    silent = true;
    FocusWindow::Open();
    Log("Office: opened\n");
}

void CorpWindow::Close()
{
    Log("Office: closed\n");
    PlaySound("/ui/map/window_close");
    FocusWindow::Close();
}

float CorpWindow::GetAlpha() const { return growTimer.GetProgress(); }

// Measured from the final place, not the growing one, so the portrait does not travel with the
// picture. With targetY 100 and a picture 400 high, it stands at y 350.
Point CorpWindow::GetVoicePortrait() const
{
    const int h = office ? office->GetHeight() : 0;
    return Point(static_cast<int>(targetX) + 25, static_cast<int>(targetY) + h - 150);
}

void CorpWindow::Render()
{
    // Read before the update, so that the one frame in which the growth ends can be told apart and
    // the bar is started once.
    const bool growing = growTimer.IsRunning();
    growTimer.Update();
    if (growing && !growTimer.IsRunning())
        barTimer.Start(0.0f);
    const float t = growTimer.GetProgress();
    // Without an office picture of its own the window lays itself out as a plain panel.
    const int w = office ? office->GetWidth() : 600;
    const int h = office ? office->GetHeight() : 360;
    targetX = static_cast<float>(ScreenSizeX() / 2 - w / 2);
    targetY = static_cast<float>(ScreenSizeY() / 2 - h / 2);
    // At t 0.5, an anchor of 100 and a target of 300 put the left edge at 200.
    const int px = static_cast<int>(anchorX + (targetX - anchorX) * t);
    const int py = static_cast<int>(anchorY + (targetY - anchorY) * t);
    if (office)
        office->RenderScaled(px, py, t, GL_Color(255, 255, 255, 1.0f), false);
    else
        DrawRectOutline(px, py, static_cast<int>(w * t), static_cast<int>(h * t), 2, COLOR_BLUE_LIGHT,
                        COLOR_BLUE_DARK);
    pictureRect = Rect2D(static_cast<int>(targetX), static_cast<int>(targetY), w, h);
    // Stays 0 while the picture grows, which keeps the bar at no width and the title transparent.
    float b = 0.0f;
    if (!growTimer.IsRunning()) {
        barTimer.Update();
        b = barTimer.GetProgress();
        Rect2D r = doneButton.GetRect();
        doneButton.SetPosition(px + w - r.w, py + h - 1);
        doneButton.showGlyph = IsGamepad();
        doneButton.Render();
    }
    if (ImageData* bar = ResourceControl::GetImage("ui/combat/turn_box.png"))
        bar->RenderSmooth(px + 2, py + 35, static_cast<int>((w - 2) * b), 55, GL_Color(255, 255, 255, 1.0f));
    // A long corporation name would run past the picture's frame: the title shrinks to fit it,
    // about its centre.
    const std::string title = GetText("Island_Office", GetText(corporation.name));
    const TextSize titleSize = GetTextSizeForStyle(FONT_TITLE, 10000, title);
    const float room = static_cast<float>(w - 30);
    // Only ever shrinks: in a picture 600 wide the room is 570, so a title 760 wide is drawn at
    // 0.75 and one 400 wide at 1.
    const float fit = titleSize.x > room && titleSize.x > 0.0f ? room / titleSize.x : 1.0f;
    PushMatrix();
    // The origin moves to the title's centre before scaling, so the text shrinks evenly towards
    // it.
    Translate(static_cast<float>(px + w / 2), py + 35 + titleSize.y / 2.0f, 0.0f);
    ScaleUniform(fit);
    DrawTextCentered(FONT_TITLE, 0, static_cast<int>(-titleSize.y / 2.0f), title, GL_Color(255, 255, 255, b));
    PopMatrix();
    radio.widthOverride = w - 200;
    // The welcome line, once per opening: a briefing stays in the box until the next opening.
    // A language change empties the radio box for good; without this the CEO and the welcome line
    // were gone until the next opening.
    if (welcomeShown && welcomeLanguage != currentLanguage)
        welcomeShown = false;
    const bool boxIdle = (!radio.displayTimer.IsRunning() || radio.displayTimer.finished) &&
                         (!radio.slideTimer.IsRunning() || radio.slideTimer.finished) && !radio.briefingShown;
    // Checked every frame, so a line that finds the box busy is held back until the box is idle.
    if (!growTimer.IsRunning() && Finished(barTimer) && boxIdle && !welcome.empty() && !welcomeShown) {
        welcomeShown = true;
        welcomeLanguage = currentLanguage;
        radio.ShowOfficeLine(welcome);
    }
    radio.owner = this;
    radio.Update();
    radio.Render();
}

void CorpWindow::MouseMove(int x, int y) { doneButton.MouseMove(x, y, false); }

void CorpWindow::MouseButton(int action, int button)
{
    // Done acts on the release over it that was pressed there.
    if (FeedMouseButton(doneButton, action, button)) {
        Close();
        return;
    }
    // A press on Done is left for its release to handle.
    if (button != MOUSE_LEFT || action != INPUT_PRESSED || doneButton.IsHovered())
        return;
    Point p = GetMousePosition();
    const Rect2D& r = pictureRect;
    if (p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h)
        return;
    // A press beside the picture is ignored until the picture has fully grown.
    if (!growTimer.IsRunning())
        Close();
}

void CorpWindow::GamepadInput(int action, int button)
{
    if (action == 1 && button == 0)
        Close();
}
