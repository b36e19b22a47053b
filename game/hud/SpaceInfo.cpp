#include "game/hud/SpaceInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextInk.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/board/Board.h"
#include "game/hud/TipWindow.h"
#include "game/scriptapi/ActiveLua.h"

namespace {
const GL_Color kFrame = COLOR_BLUE_LIGHT;
const GL_Color kFrameHover = COLOR_LIT_FRAME;
const GL_Color kFill = COLOR_BLUE_DARK;
const GL_Color kEmerge(255, 50, 50, 1.0f);
const GL_Color kGridOn(255, 255, 0, 1.0f);
const GL_Color kGridOff(100, 100, 100, 1.0f);
const GL_Color kMarkTint(255, 255, 0, 1.0f);
const GL_Color kWhite(255, 255, 255, 1.0f);
// The panel's emerge and grid icons, drawn each frame the panel shows.
const ImageRef kEmergeIcon("combat/icons/icon_emerge.png");
// The supervolcano's space, drawn every frame while it is the space shown.
const ImageRef kVolcanoGround("combat/tiles_volcano/ground_0.png");
const ImageRef kFadeaway("combat/square_fadeaway.png");
const ImageRef kSupervolcano("combat/tiles_grass/supervolcano.png");
const ImageRef kEmergeIconColourblind("combat/icons/icon_emerge_cb.png");
const ImageRef kGridIconOn("combat/icons/icon_gridpower_yellow.png");
const ImageRef kGridIconOff("combat/icons/icon_gridpower_gray.png");

int Style(const std::string& name) { return FontControl::GetFontStyle(GetTextLanguage(), name); }
int Width(int font, int wrap, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, wrap, text).x); }
int Height(int font, int wrap, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, wrap, text).y); }

// How much further down a body must stand than its place, so that its first line's marks keep
// two units from the title's lowest glyphs; `apart` is how far below the title's point the body's
// point is. The gap between them is the same for every script, and Thai with large text (tall
// marks above the body's first line, marks hanging below the title) filled it.
int BodyClearance(int titleFont, const std::string& title, int textFont, const std::string& body, int wrap, int apart)
{
    const TextInk above = MeasureTextInk(titleFont, title);
    const TextInk below = MeasureTextInk(textFont, body, wrap);
    const float gap = static_cast<float>(apart) + below.top - above.bottom;
    return gap >= 2.0f ? 0 : static_cast<int>(std::ceil(2.0f - gap));
}

// Titles in white at a point, or right-aligned at it in Arabic; the drawn size.
TextSize DrawInfoTitle(const std::string& text, int x, int y, bool arabic)
{
    int font = Style("TooltipTitle");
    return arabic ? DrawTextRight(font, x, y, text, kWhite) : DrawText(font, x, y, text, kWhite);
}

TextSize DrawInfoText(const std::string& text, int x, int y, int width, bool arabic)
{
    int font = Style("TooltipText");
    if (!arabic)
        return DrawTextWrapped(font, static_cast<float>(x), static_cast<float>(y), width, text, kWhite);
    // The per-line right-to-left adjustment is off for this call: the box aligns the lines itself.
    TextStyle unmirrored;
    unmirrored.arabicMirroring = false;
    return DrawTextWrappedRight(font, static_cast<float>(x), static_cast<float>(y), width, text, kWhite, unmirrored);
}
}  // namespace

SpaceInfo::SpaceInfo() { pulse.Start(0.0f); }

void SpaceInfo::TogglePinned()
{
    pinned = !pinned;
    resizeStart = rect;
    resizeTimer = 0.15f;
}

void SpaceInfo::Update()
{
    pulse.Update();
    if (resizeTimer > 0.0f)
        resizeTimer -= g_fFrameDelta * 0.0625f;
}

void SpaceInfo::Draw(Board& board, int x, int y)
{
    bool arabic = GetTextLanguage() == 17;
    Point p(x, y);
    std::vector<std::pair<std::string, std::string>> entries = board.GetTileImage(p);
    bool volcano = false;
    for (const auto& e : entries)
        volcano = volcano || e.first == "Tile_supervolcano_Title";
    Rect2D box = layout.GetRect();
    int bx = box.x, by = box.y, bw = box.w, bh = box.h;
    bool large = GetSetting("large_font", 0) == 1;
    if (large)
        bw += 20;
    int textFont = Style("TooltipText");
    int titleFont = Style("TooltipTitle");
    int spawnFont = Style("VekSpawning");

    if (entries.empty()) {
        // No space under the pointer: the box stands as a shaded, narrower frame where it opens,
        // so that the corner of the screen keeps its place while the pointer is off the board.
        Rect2D r(bx + 100, by, bw - 100, bh);
        if (IsNarrowScreen()) {
            r.x += 75;
            r.w -= 75;
        }
        if (large)
            r.x -= 20;
        DrawUiFrame(true, r.x, r.y, r.w, r.h);
        rect = r;
        return;
    }
    bool emerging = board.IsSpawning(p);
    bool powered = board.IsPowered(p);
    bool grid = powered || board.IsUniqueBuilding(p);
    ImageData* emergeImage = (GetSetting("colorblind", 0) == 1 ? kEmergeIconColourblind : kEmergeIcon).Get();
    int emergeText = Width(spawnFont, kNoWrap, GetText("Space_Info_Vek_Spawning"));
    int emergeBlock = emergeText + 2 * (emergeImage->GetWidth() + 10);
    ImageData* gridImage = (powered ? kGridIconOn : kGridIconOff).Get();
    int gridText = Width(spawnFont, kNoWrap, GetText("Space_Info_Grid"));
    int gridBlock = gridText + 2 * (gridImage->GetWidth() + 10);

    int H = bh * (entries.size() > 1 ? 2 : 1) + (large ? 10 : 0);
    bool chasm = board.GetTerrain(p) == TERRAIN_HOLE;
    int widest = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        int title = Width(titleFont, 1000, GetText(entries[i].first));
        if (grid)
            title += 20 + gridBlock;
        if (emerging)
            title += emergeBlock;
        widest = std::max(widest, title);
        if (i == 0 && chasm)
            widest -= 65;
        widest = std::max(widest, Width(textFont, bw - 85, GetText(entries[i].second)));
        if (i == 0 && chasm)
            widest -= 65;
    }
    if (emerging)
        widest = std::max(widest, emergeText + 30);
    if (grid)
        widest = std::max(widest, gridBlock);
    int W = widest + 100;
    int volcanoPad = volcano ? 30 : 0;
    int tilePad = chasm ? 0 : 65;
    int d = Height(textFont, W - tilePad - volcanoPad - 20, GetText(entries[0].second));
    if (d > 46)
        H = H - 42 + d + (entries.size() > 1 ? 10 : 0);
    if (volcano)
        W += IsLargeFont() ? 60 : 30;
    // Each body's move down from its title (see BodyClearance); the box grows by all of them.
    const std::string mark = board.GetMarkImage(x, y);
    std::vector<int> clearance(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string title = GetText(entries[i].first);
        const std::string body = GetText(entries[i].second);
        const int titleH = Height(titleFont, kNoWrap, title);
        const int indent = mark.empty() ? 0 : 65;
        const int wrap = i == 0 ? W - tilePad - volcanoPad - 20 : bw - indent - 20;
        const int apart = i == 0 ? titleH + (d < 25 ? 10 : 0) + 2
                                 : titleH + 10 + (Height(textFont, wrap, body) < 35 ? 10 : 0);
        clearance[i] = BodyClearance(titleFont, title, textFont, body, wrap, apart);
        H += clearance[i];
    }
    // The large font's 20 units widen the texts' room, not the box's reach: the box keeps the
    // layout's right edge, as its empty frame does, where bx + bw put its right frame off screen.
    const int right = bx + box.w;
    Rect2D target(right - W, by + bh - H, W, H);

    if (resizeTimer > 0.0f) {
        float f = 1.0f - resizeTimer / 0.15f;
        Rect2D r;
        r.w = resizeStart.w + static_cast<int>((W - resizeStart.w) * f);
        r.h = resizeStart.h + static_cast<int>((H - resizeStart.h) * f);
        r.y = resizeStart.y - static_cast<int>((H - resizeStart.h) * f);
        // The growing frame keeps its right edge where the box stands, as the box itself does; a
        // frame placed from the interface box's width stood in the middle of the screen when the
        // layout centres that box.
        r.x = right - r.w;
        DrawRectOutlineEx(r, 2, kFrame, kFill);
        rect = r;
        return;
    }
    rect = target;
    hitRect = rect;
    DrawRectOutlineEx(rect, 2, IsHovered() ? kFrameHover : kFrame, kFill);

    if (!chasm) {
        PushMatrix();
        Point at = LuaGetImageLoc(g_ActiveLua, "space_info_tile");
        TranslateInt(rect.x + at.x, rect.y + at.y);
        if (volcano) {
            kVolcanoGround.Get()->Render(0, 0, false, kWhite);
            kFadeaway.Get()->Render(-56, -21, false, kWhite);
            kFadeaway.Get()->Render(0, -21, false, kWhite);
        }
        board.DrawSpaceTile(x, y);
        if (volcano)
            kSupervolcano.Get()->Render(kWhite);
        PopMatrix();
    }

    int x0 = rect.x + volcanoPad;
    int ty = rect.y;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string title = GetText(entries[i].first);
        std::string body = GetText(entries[i].second);
        if (i == 0) {
            int tx = arabic ? x0 + W - 20 : x0 + tilePad + 15;
            TextSize ts = DrawInfoTitle(title, tx, ty + 15, arabic);
            // In Arabic the title stands right-aligned at the right edge, so the highlighted
            // lines mirror the left-to-right layout: they end a little left of the title instead
            // of starting at its right end, which would run them out of the box. The box's width
            // already holds the title and the line side by side; the tile picture's column is
            // the furthest left they go.
            const int titleLeft = tx - static_cast<int>(ts.x);
            const int leftmost = x0 + tilePad;
            if (emerging) {
                int ex = arabic ? std::max(leftmost, titleLeft - 10 - emergeBlock) : rect.x + rect.w - emergeBlock;
                emergeImage->Render(ex + 10, ty + 10, false, kWhite);
                GL_Color c = kEmerge;
                c.a = 0.5f + 0.5f * pulse.GetPulse();
                DrawText(spawnFont, ex + emergeImage->GetWidth() + 10, ty + 15, GetText("Space_Info_Vek_Spawning"), c);
                // The second icon follows the text's end (the text starts after the first
                // icon, so an icon wider than 20 would otherwise cover the text's end).
                emergeImage->Render(std::max(ex + emergeText + 30, ex + emergeImage->GetWidth() + 15 + emergeText),
                                    ty + 10, false, kWhite);
            }
            if (grid) {
                int gx = arabic ? std::max(leftmost, titleLeft - 20 - gridBlock) : rect.x + rect.w - gridBlock;
                gridImage->Render(gx, ty + 10, false, kWhite);
                DrawText(spawnFont, gx + gridImage->GetWidth() + 5, ty + 15, GetText("Space_Info_Grid"),
                         powered ? kGridOn : kGridOff);
                gridImage->Render(std::max(gx + gridText + 25, gx + gridImage->GetWidth() + 10 + gridText), ty + 10,
                                  false, kWhite);
            }
            ty += static_cast<int>(ts.y) + (d < 25 ? 10 : 0) + clearance[i];
            TextSize bs = DrawInfoText(body, arabic ? tx - 5 : tx, ty + 17, W - tilePad - volcanoPad - 20, arabic);
            ty += static_cast<int>(bs.y) + 25;
            if (entries.size() > 1) {
                ty += d < 25 ? 10 : 0;
                DrawLine(static_cast<float>(x0 + 35), static_cast<float>(ty + 8), static_cast<float>(x0 + W - 35),
                         static_cast<float>(ty + 8), 2.0f, kFrame);
                ty += 15;
            }
            continue;
        }
        int indent = 0;
        if (!mark.empty()) {
            DrawImageAt(mark, x0 + 15, ty + 25, kMarkTint);
            indent = 65;
        }
        int tx = arabic ? x0 + W - 20 : x0 + indent + 15;
        TextSize ts = DrawInfoTitle(title, tx, ty + 10, arabic);
        ty += 10 + static_cast<int>(ts.y);
        if (Height(textFont, bw - indent - 20, body) < 35)
            ty += 10;
        ty += clearance[i];
        TextSize bs = DrawInfoText(body, arabic ? tx - 5 : tx, ty + 10, bw - indent - 20, arabic);
        ty += static_cast<int>(bs.y) + 20;
    }
}

void SpaceInfo::Click(Board& board, int x, int y)
{
    if (!pinned && !board.GetTileImage(Point(x, y)).empty())
        ShowTutorial("Tutorial_ExpandBoardInfo", Point(-1, -1), false);
    if (pinned)
        pinned = false;
    else if (IsHovered())
        pinned = true;
}
