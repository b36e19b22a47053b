/*
 * Keeps one shared pointer state, reached through C(), and turns it into a mouse cursor and a
 * hover tooltip. ClearTooltip empties the text and cursor kind, SetHoverTooltip and g_CursorKind
 * then take what is hovered, and UpdateCursor acts on them, so values set after it miss that
 * picture. UpdateTooltipTimer separately measures how long the pointer rested and a finger was
 * held. The tooltip functions rely on MeasureTooltip for a box's size before placing it, and the
 * speech box reuses their shadow.
 */
#include "engine/ui/Cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"

bool s_bDisableHardwareCursor = false;
bool g_MouseMoved = false;
int g_CursorKind = 0;

namespace {

struct CursorState {
    Point mouse = Point(-1, -1);
    std::string hoverText;
    // Seconds the pointer has rested; ClearTooltip leaves it alone, so it runs on across frames.
    float hoverTimer = 0.0f;
    bool forced = false;
    std::string lastShown;
    bool hardwareSet = false;
    std::map<std::string, SDL_Cursor*> cursors;
    double fingerHold = 0.0;
};

CursorState& C()
{
    static CursorState s;
    return s;
}

const GL_Color kTooltipFill = COLOR_BLUE_DARK.WithAlpha(0.95f);

int StyleFont(const std::string& style) { return FontControl::GetFontStyle(GetTextLanguage(), style); }

int TooltipK() { return FontControl::GetFontStyleSizeOffset(GetTextLanguage(), "TooltipText"); }

// Grows with the font's size offset: 280 at offset 0, 340 at offset 2. Measuring and drawing must
// both use it, or the text would break into other lines than the box was sized for.
int WrapWidth() { return 30 * TooltipK() + 280; }

}  // namespace

Point GetMousePosition() { return C().mouse; }
void SetMousePosition(const Point& p) { C().mouse = p; }

void ResetMousePosition()
{
    if (GetInputMode() == INPUT_TOUCH)
        C().mouse = Point(-1, -1);
}

// UpdateTooltipTimer zeroes fingerHold once no finger is down, so after a lift this holds only
// until the timer next runs.
bool IsTouchHold()
{
    if (GetInputMode() == INPUT_MOUSE)
        return true;
    // The lift of a held finger still counts: a window that shows a tooltip for the hold must not
    // take the press the lift makes as a tap.
    return (g_FingersDown > 0 || g_FingerLifting) && C().fingerHold >= 0.25;
}

int GetTooltipTextFont() { return StyleFont("TooltipText"); }

Point GetTooltipPadding()
{
    int p = 2 * TooltipK() + 12;
    return Point(p, p);
}

void ClearTooltip()
{
    CursorState& s = C();
    s.hoverText.clear();
    s.forced = false;
    s.hardwareSet = false;
    g_CursorKind = 0;
}

void UpdateTooltipTimer()
{
    CursorState& s = C();
    // Sixteen units of frame delta make one second, so the factor 1/16 turns them into seconds.
    float dt = g_fFrameDelta * 0.0625f;
    if (g_MouseMoved) {
        // A tooltip that has been up for 0.2 s survives small movements.
        if (s.hoverTimer < 0.2f || s.hoverText.empty())
            s.hoverTimer = 0.0f;
    } else {
        s.hoverTimer += dt;
    }
    g_MouseMoved = false;
    if (g_FingersDown > 0)
        s.fingerHold += dt;
    else
        s.fingerHold = 0.0;
}

// An empty text is ignored, so a caller with nothing to say cannot wipe what another has set;
// among the others the last call wins. A match with lastShown means the tooltip was already up, so
// it skips the delay even if the timer has restarted.
void SetHoverTooltip(const std::string& text)
{
    if (text.empty())
        return;
    CursorState& s = C();
    s.hoverText = text;
    if (text == s.lastShown)
        s.forced = true;
}

const std::string& GetHoverTooltip() { return C().hoverText; }
float GetHoverTimer() { return C().hoverTimer; }
const std::string& GetLastShownTooltip() { return C().lastShown; }

void CreateCursor(const std::string& name, SDL_Surface* surface)
{
    // "img/mouse/pointer.png" becomes "mouse/pointer.png", the form GetCursorImageName returns;
    // under another key UpdateCursor would not find it.
    std::string key = name.compare(0, 4, "img/") == 0 ? name.substr(4) : name;
    // The slot refers into the map, so the old cursor is freed and its pointer overwritten in the
    // same entry.
    SDL_Cursor*& slot = C().cursors[key];
    if (slot)
        SDL_FreeCursor(slot);
    slot = surface ? SDL_CreateColorCursor(surface, 0, 0) : nullptr;
}

// The name is both the key into the cursor map and the image of the drawn cursor. Values outside 1
// to 6 give the plain pointer.
std::string GetCursorImageName()
{
    const char* file = "pointer.png";
    switch (g_CursorKind) {
    case 1: file = "pointer_combat.png"; break;
    case 2: file = GetSetting("colorblind", 0) == 1 ? "pointer_move_cb.png" : "pointer_move.png"; break;
    case 3: file = "pointer_select.png"; break;
    case 4: file = "pointer_combat_off.png"; break;
    case 5: file = "pointer_move_off.png"; break;
    case 6: file = "pointer_info.png"; break;
    default: break;
    }
    return std::string("mouse/") + file;
}

void UpdateCursor()
{
    CursorState& s = C();
    if (GetInputMode() == INPUT_GAMEPAD) {
        SDL_ShowCursor(0);
        return;
    }
    if (!s_bDisableHardwareCursor) {
        SDL_ShowCursor(1);
        SDL_Cursor* cursor = s.cursors[GetCursorImageName()];
        if (cursor)
            SDL_SetCursor(cursor);
        s.hardwareSet = true;
        return;
    }
    if (s.hardwareSet)
        return;
    // Shown at once when forced, else after more than 0.15 s of rest. Recording lastShown lets
    // SetHoverTooltip force the same text next time; the else branch forgets it, so after a gap
    // the delay applies again.
    if ((s.forced || s.hoverTimer > 0.15f) && !s.hoverText.empty()) {
        s.lastShown = s.hoverText;
        DrawTooltip(0, s.mouse.x, s.mouse.y + 22, s.hoverText, "", COLOR_WHITE);
    } else {
        s.lastShown.clear();
    }
    SDL_ShowCursor(0);
    ResourceControl::GetImage(GetCursorImageName())->Render(s.mouse.x, s.mouse.y, false, COLOR_WHITE);
}

void ReleaseCursors()
{
    CursorState& s = C();
    for (auto& entry : s.cursors)
        if (entry.second)
            SDL_FreeCursor(entry.second);
    s.cursors.clear();
    s.hoverText.clear();
    s.lastShown.clear();
}

void ResetCursorState()
{
    CursorState& s = C();
    // Freed first, because assigning a new state drops the raw pointers without releasing them.
    for (auto& entry : s.cursors)
        if (entry.second)
            SDL_FreeCursor(entry.second);
    s = CursorState();
    g_MouseMoved = false;
    g_CursorKind = 0;
}

// Placement 1 centres the text on x, 2 centres it on y; the offset is returned as the x and y that
// DrawTooltip adds to its point. With padding 12, a 100 by 20 title over a 200 by 40 text gives a
// box of 231 by 97, with dx -100 for placement 1 or dy -35 for placement 2.
Rect2D MeasureTooltip(int placement, const std::string& text, const std::string& title)
{
    int n = WrapWidth();
    float tw = 0.0f, th = 0.0f;
    if (!title.empty()) {
        TextSize t = GetTextSizeForStyle(StyleFont("TooltipTitle"), n, title);
        tw = t.x;
        th = t.y + 10.0f;
    }
    TextSize x = GetTextSizeForStyle(StyleFont("TooltipText"), n, text);
    float w = std::max(tw, x.x);
    float h = x.y + th;
    int dx = placement == 1 ? static_cast<int>(-w / 2.0f) : 0;
    int dy = placement == 2 ? static_cast<int>(-h / 2.0f) : 0;
    int p = GetTooltipPadding().x;
    return Rect2D(dx, dy, static_cast<int>(w + 7.0f + 2.0f * p), static_cast<int>(h + 3.0f + 2.0f * p));
}

Rect2D DrawTooltip(int placement, int x, int y, const std::string& text, const std::string& title,
                   const GL_Color& frame)
{
    ScopedDrawOverlay overlay;
    Rect2D box = MeasureTooltip(placement, text, title);
    box.x += x;
    box.y += y;
    // Only the horizontal position is corrected here. On a 1280 wide screen a 231 wide box at 1100
    // moves to 1039; one too wide to fit would get a negative x and is set to 10, so its left side
    // stays visible.
    int v = ScreenSizeX();
    if (box.x + box.w > v - 10)
        box.x = v - box.w - 10;
    if (box.x < 0)
        box.x = 10;
    DrawRectOutline(box.x, box.y, box.w, box.h, title.empty() ? 2 : 3, frame, kTooltipFill);
    DrawTooltipBox(box);
    PushTextColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    int p = GetTooltipPadding().x;
    int n = WrapWidth();
    float advance = 2.0f;
    if (!title.empty()) {
        int font = StyleFont("TooltipTitle");
        TextSize size;
        if (IsRightToLeftLanguage(GetTextLanguage())) {
            float w = GetTextSizeForStyle(font, n, title).x;
            size = DrawTextWrapped(font, static_cast<float>(box.x + box.w) - w - p, static_cast<float>(box.y + p + 3), n,
                                   title, COLOR_WHITE);
        } else {
            size = DrawTextWrapped(font, static_cast<float>(box.x + p + 5), static_cast<float>(box.y + p + 3), n, title,
                                   COLOR_WHITE);
        }
        advance = size.y + 10.0f;
    }
    DrawTextWrapped(StyleFont("TooltipText"), static_cast<float>(box.x + p + 5), box.y + p + 1 + advance, n, text,
                    COLOR_WHITE);
    PopTextColor();
    return box;
}

void DrawTooltipAtPoint(int x, int y, const std::string& text, const std::string& title)
{
    Rect2D m = MeasureTooltip(0, text, title);
    DrawTooltip(0, x - m.w, y, text, title, COLOR_WHITE);
}

Rect2D PlaceTooltipBesideRect(const Rect2D& rect, bool left, int w, int h)
{
    // Goes right with a gap of 10 unless that reaches the last 20 pixels. On a 1280 by 720 screen
    // a 200 by 97 box beside a 100 wide rectangle at (1000, 650) would end at 1310, so it goes
    // left to 790, and its y drops to 603. The bottom limit comes last and wins over the top one.
    int x = rect.x + rect.w + 10;
    if (x + w >= ScreenSizeX() - 20 || left)
        x = rect.x - w - 10;
    int y = std::max(rect.y, 20);
    if (y + h >= ScreenSizeY() - 20)
        y = ScreenSizeY() - h - 20;
    return Rect2D(x, y, w, h);
}

void DrawTooltipBesideRect(const Rect2D& rect, bool left, const std::string& text, const std::string& title)
{
    Rect2D m = MeasureTooltip(0, text, title);
    Rect2D at = PlaceTooltipBesideRect(rect, left, m.w, m.h);
    DrawTooltip(0, at.x, at.y, text, title, COLOR_WHITE);
}

void DrawTooltipByKey(int x, int y, const std::string& key)
{
    DrawTooltip(0, x, y, GetText("TipText_" + key), GetText("TipTitle_" + key), COLOR_WHITE);
}

void DrawTooltipByKeyAtPoint(int x, int y, const std::string& key)
{
    DrawTooltipAtPoint(x, y, GetText("TipText_" + key), GetText("TipTitle_" + key));
}

void DrawTooltipByKeyBesideRect(const Rect2D& rect, bool left, const std::string& key)
{
    DrawTooltipBesideRect(rect, left, GetText("TipText_" + key), GetText("TipTitle_" + key));
}

void DrawTooltipTextAtPoint(int x, int y, const std::string& textId, const std::string& titleId)
{
    DrawTooltipAtPoint(x, y, GetText(textId), GetText(titleId));
}

void DrawTooltipBox(int x, int y, int w, int h)
{
    // Each looked up again only after the registry changed (a kept pointer would outlive its
    // images when the resources are released and loaded again).
    static const ImageRefSet kShadows("ui/tooltipshadow_", ".png", 0, 5);
    ImageData* shadows[5];
    for (int i = 0; i < 5; ++i)
        shadows[i] = kShadows.Get(i);
    // The shadow hangs past the box's bottom and right edges by design: one piece with its box,
    // not a picture spilling out of whatever it falls on.
    ScopedDrawAttached shadow;
    // Pieces 0, 2 and 4 are drawn unscaled at the bottom left, bottom right and top right; 1 and 3
    // are stretched along the edges. The strips get w - 23 and h - 23, so the box has to be larger
    // than that both ways.
    shadows[0]->Render(x, y + h, false, COLOR_WHITE);
    shadows[1]->RenderSmooth(x + 23, y + h, w - 23, 24, COLOR_WHITE);
    shadows[2]->Render(x + w, y + h, false, COLOR_WHITE);
    shadows[3]->RenderSmooth(x + w, y + 23, 18, h - 23, COLOR_WHITE);
    shadows[4]->Render(x + w, y + 4, false, COLOR_WHITE);
}

Rect2D MeasureSpeechBox(int font, int wrapWidth, int language, int x, int y, const std::string& text)
{
    // The language override is global and affects measuring, so it is put back before returning;
    // otherwise later text would be laid out in this box's language.
    int saved = textLanguageOverride;
    textLanguageOverride = language;
    TextSize size = GetTextSizeForStyle(font, wrapWidth, text);
    textLanguageOverride = saved;
    return Rect2D(x, y, static_cast<int>(size.x + 37.0f), static_cast<int>(size.y + 35.0f));
}

void DrawSpeechBox(int font, int wrapWidth, const SpeechBoxDesc& d)
{
    Rect2D m1 = MeasureSpeechBox(font, wrapWidth, d.languageA, d.x, d.y, d.textA);
    Rect2D m2 = MeasureSpeechBox(font, wrapWidth, d.languageB, d.x, d.y, d.textB);
    // Both texts start at the same point, so the box takes the larger of the two sizes, not their
    // sum.
    int w = std::max(m1.w + d.extraWidthA, m2.w + d.extraWidthB);
    int h = std::max(m1.h + d.extraHeightA, m2.h + d.extraHeightB);
    int tx = d.x + 15;
    int ty = d.y + ((font == 54 || font == 84) ? 19 : 17);
    if (!d.title.empty()) {
        std::string title = GetText(d.title);
        TextSize t = GetTextSizeForStyle(FONT_TITLE, 1000, title);
        int tabW = static_cast<int>(t.x) + 7, tabH = static_cast<int>(t.y) + 7;
        // The tab sits above d.y, outside the box's own height, and its slope reaches a further
        // tabH sideways at the base. A 100 by 25 title gives a 107 by 32 tab whose slope ends 139
        // from the box's left edge; right-to-left languages mirror this from the right edge.
        int top = d.y - tabH;
        GL_Color tab(73, 92, 121, 1.0f);
        GL_Color outline(13, 15, 23, 1.0f);
        if (IsRightToLeftLanguage(GetTextLanguage())) {
            int x0 = d.x + w - tabW;
            DrawRect(static_cast<float>(x0), static_cast<float>(top), static_cast<float>(tabW), static_cast<float>(tabH), tab);
            DrawTriangle(static_cast<float>(x0), static_cast<float>(top), static_cast<float>(x0), static_cast<float>(d.y),
                         static_cast<float>(x0 - tabH), static_cast<float>(d.y), tab.Normalize());
            DrawTextOutlinedRight(FONT_TITLE, d.x + w - 8, top + 8, title, COLOR_WHITE, outline);
        } else {
            DrawRect(static_cast<float>(d.x), static_cast<float>(top), static_cast<float>(tabW), static_cast<float>(tabH), tab);
            DrawTriangle(static_cast<float>(d.x + tabW), static_cast<float>(top), static_cast<float>(d.x + tabW),
                         static_cast<float>(d.y), static_cast<float>(d.x + tabW + tabH), static_cast<float>(d.y),
                         tab.Normalize());
            DrawTextOutlined(FONT_TITLE, d.x + 8, top + 8, title, COLOR_WHITE, outline);
        }
    }
    DrawRectOutline(d.x, d.y, w, h, d.outlineWidth, d.outline, COLOR_BLUE_DARK);
    DrawTooltipBox(d.x, d.y, w, h);
    PushTextColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    int saved = textLanguageOverride;
    textLanguageOverride = d.languageA;
    DrawTextWrapped(font, static_cast<float>(tx), static_cast<float>(ty), wrapWidth, d.textA, COLOR_WHITE);
    textLanguageOverride = d.languageB;
    TextStyle second;
    second.endMarker = d.endMarker != 0;
    DrawTextWrapped(font, static_cast<float>(tx), static_cast<float>(ty), wrapWidth, d.textB, COLOR_WHITE, second);
    textLanguageOverride = saved;
    PopTextColor();
}
