/*
 * Works out whole-number picture scales and draws the animated text box and the slanted header
 * tags that screens share. The scale overloads narrow down from a name to a picture to a plain
 * size, each answering 1 when it has nothing usable to measure. The box takes its shape from a
 * tracker the caller owns, and the tags from the measured size of their text.
 */
#include "game/hud/SharedDrawing.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextLayout.h"
#include "game/units/ActiveLua.h"

std::vector<std::string> GetScriptGlobalList(LuaEnv& lua, const std::string& name) { return GetLuaStringList(lua, name); }

int GetImageFitScale(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    // Integer division rounds down, so the result is a whole scale: on a 1280 by 720 screen a 500
    // by 300 picture gives min(2, 2, 3) = 2.
    return std::min({ScreenSizeY() / height, ScreenSizeX() / width, 3});
}

int GetImageFitScale(const ImageData* image)
{
    if (!image || image->fallback)
        return 1;
    return GetImageFitScale(image->GetWidth(), image->GetHeight());
}

int GetImageFitScale(const std::string& imageName)
{
    if (!ResourceControl::ImageExists(imageName))
        return 1;
    return GetImageFitScale(ResourceControl::GetImage(imageName));
}

void DrawTextBox(AnimTracker& tracker, int style, int x, int y, int w, int h)
{
    // Drawing also advances the tracker, so a second call in the same frame would speed the
    // animation up.
    tracker.Update();
    float p = std::clamp(tracker.GetProgress(), 0.0f, 1.0f);
    // Once the tracker has stopped, the end state is set outright: fully open, or closed when it
    // ran in reverse.
    if (tracker.finished && !tracker.running)
        p = tracker.reverse ? 0.0f : 1.0f;
    const GL_Color blue = COLOR_BLUE_LIGHT;
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    if (p < 0.5f) {
        // The first half grows the line to full width: with w = 200 and p = 0.25 it is 100 long,
        // from 50 to 150.
        float len = w * 2.0f * p;
        DrawLine(w / 2.0f - len / 2.0f, h / 2.0f, w / 2.0f + len / 2.0f, h / 2.0f, 2.0f,
                 style == 2 ? GL_Color(255, 255, 255, 1.0f) : blue);
    } else {
        float s = (p - 0.5f) * 2.0f;
        // Moving the origin to the middle before scaling makes the box unfold up and down from the
        // line; at p = 0.75 it has half its height.
        Translate(0.0f, h / 2.0f, 0.0f);
        Scale(1.0f, s, 1.0f);
        Translate(0.0f, -h / 2.0f, 0.0f);
        if (style == 2) {
            DrawRectOutline(0, 0, w, h, 3, GL_Color(255, 255, 255, 1.0f), GL_Color(0, 0, 0, 1.0f));
            DrawTooltipBox(0, 0, w, h);
        } else if (style == 0) {
            DrawRectOutline(0, 0, w, h, 1, blue, COLOR_BLUE_DARK);
        } else {
            DrawRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), COLOR_BLUE_DARK.WithAlpha(0.95f));
            DrawRectOutline(4, 4, w - 8, h - 8, 1, blue);
        }
    }
    PopMatrix();
}

int HeaderTagWidth(const std::string& text, int font)
{
    const TextSize size = GetTextSizeForStyle(font, kNoWrap, text);
    // Must stay the same sum as in DrawHeaderTag, or layouts measured here won't match the drawn
    // tag. Text of 100 by 16 gives 100 + 20 + 16 = 136.
    return static_cast<int>(size.x) + 20 + static_cast<int>(size.y);
}

int DrawHeaderTag(const std::string& text, int x, int y, int font, int anchorWidth, bool highlighted)
{
    const GL_Color fill = highlighted && IsGamepad() ? GL_Color(217, 199, 136, 1.0f) : COLOR_BLUE_LIGHT;
    TextSize size = GetTextSizeForStyle(font, kNoWrap, text);
    const int tw = static_cast<int>(size.x), th = static_cast<int>(size.y);
    const int plate = tw + 20;
    // The slanted end is as wide as the text is high, which makes it a 45 degree slope.
    const int width = plate + th;
    const bool arabic = currentLanguage == 17;
    // In Arabic the right edge is the fixed one: x = 50, anchor width 300 and a tag 136 wide put
    // its left edge at 214.
    const int left = arabic ? x + anchorWidth - width : x;
    if (arabic) {
        DrawTriangle(static_cast<float>(left + th), static_cast<float>(y), static_cast<float>(left),
                     static_cast<float>(y + th), static_cast<float>(left + th), static_cast<float>(y + th),
                     fill.Normalize());
        DrawRect(static_cast<float>(left + th), static_cast<float>(y), static_cast<float>(plate), static_cast<float>(th), fill);
        DrawTextOutlined(font, left + th + 8, y, text, GL_Color(255, 255, 255, 1.0f), GL_Color(35, 42, 59, 1.0f));
    } else {
        DrawRect(static_cast<float>(left), static_cast<float>(y), static_cast<float>(plate), static_cast<float>(th), fill);
        DrawTriangle(static_cast<float>(left + plate), static_cast<float>(y), static_cast<float>(left + plate + th),
                     static_cast<float>(y + th), static_cast<float>(left + plate), static_cast<float>(y + th),
                     fill.Normalize());
        DrawTextOutlined(font, left + 10, y + 2, text, GL_Color(255, 255, 255, 1.0f), GL_Color(35, 42, 59, 1.0f));
    }
    return width;
}

int DrawSectionHeader(const std::string& text, int x, int y, bool highlighted)
{
    return DrawHeaderTag(text, x, y, 12, 0, highlighted);
}
