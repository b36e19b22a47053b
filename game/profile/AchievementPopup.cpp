// The unlock popup: queued achievement and pilot unlocks show one after another for four seconds
// each in the top right corner, fading in and out; pilots go first.
#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/AchButton.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/OverlayHelper.h"

namespace {
constexpr float kPopupSeconds = 4.0f;
constexpr float kFade = 0.075f;

int PopupTitleFont()
{
    return FontSizedBy(FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle"), IsLargeFont() ? 2 : 5);
}
}  // namespace

Rect2D AchievementTracker::PopupRectFor(int titleWidth)
{
    const int w = std::max(titleWidth + 130, 310);
    return Rect2D(ScreenSizeX() - w - 15, 60, w, 95);
}

void AchievementTracker::DrawPopup()
{
    if (Console::IsCommand("ach"))
        achievementPopups.push_back(Console::GetArgument("ach"));
    else if (Console::IsCommand("human"))
        pilotPopups.push_back(Console::GetArgument("human"));

    // One store request for a burst of unlocks.
    if (!achievementPopups.empty() && !queueWasFilled && OverlayHelper::signedIn)
        OverlayHelper::StoreStatistics();

    if (!achievementPopups.empty() || !pilotPopups.empty()) {
        // The notice stands over whatever screen shows, for four seconds: it is laid out on its
        // own, not against the screen under it.
        ScopedDrawOverlay over;
        if (!popupTimer.running) {
            popupTimer.duration = kPopupSeconds;
            popupTimer.loop = false;
            popupTimer.reverse = false;
            popupIsPilot = !pilotPopups.empty();
            popupTimer.time = 0.0f;
            popupTimer.finished = false;
            popupTimer.running = true;
            PlayUiSound("/ui/general/achievement");
        }
        // A pilot popup that started with a pilot queued keeps its subject even if the list was
        // emptied meanwhile; then the achievement list shows instead.
        bool pilot = popupIsPilot && !pilotPopups.empty();
        if (!pilot && achievementPopups.empty())
            pilot = true;

        float t = std::clamp(popupTimer.time / popupTimer.duration, 0.0f, 1.0f);
        float alpha = 1.0f;
        if (t < kFade)
            alpha = t / kFade;
        else if (t > 1.0f - kFade)
            alpha = (1.0f - t) / kFade;
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, alpha));

        std::string subject = pilot ? pilotPopups.front() : achievementPopups.front();
        std::string title = pilot ? GetText("Achievement_Text_Pilot", "", "", "") : GetText("Ach_" + subject + "_Title");
        std::string description = pilot ? std::string() : GetText("Ach_" + subject + "_Text");

        int font = PopupTitleFont();
        int titleWidth = static_cast<int>(GetTextSizeForStyle(font, 1000, title).x);
        popupRect = PopupRectFor(titleWidth);
        int iconX = popupRect.x + popupRect.w / 2 - (titleWidth + 80) / 2;
        int iconY = popupRect.y + 15;

        DrawUiBorder(popupRect);
        DrawTooltipBox(popupRect);
        DrawUiWindow(0, 0, 0, popupRect, GetText(pilot ? "Achievement_Header_Pilot" : "Achievement_Header"), "");
        if (pilot) {
            ResourceControl::GetImage("portraits/pilots/" + subject + ".png")
                ->Render(iconX, iconY, false, GL_Color(255, 255, 255, 1.0f));
            DrawRectOutline(iconX, iconY, 63, 63, 2, COLOR_BLUE_LIGHT);
        } else {
            AchButton button(subject);
            button.SetPosition(iconX, iconY);
            button.Draw(ACH_MODE_PLAIN, 1);
        }
        DrawText(font, iconX + 80, popupRect.y + 35, title, GL_Color(255, 255, 255, 1.0f));

        popupTimer.Update();
        if (popupTimer.finished) {
            popupTimer.running = false;
            popupTimer.time = 0.0f;
            popupTimer.finished = false;
            std::deque<std::string>& from = pilot ? pilotPopups : achievementPopups;
            if (!from.empty())
                from.pop_front();
        }
        PopColor();
        if (popupHovered && !description.empty())
            DrawTooltip(0, popupRect.x, popupRect.y + popupRect.h + 10, description, "", GL_Color(255, 255, 255, 1.0f));
    }
    queueWasFilled = !achievementPopups.empty();
}
