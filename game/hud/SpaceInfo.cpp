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
#include "game/units/ActiveLua.h"

namespace {
const GL_Color kFrameHover = COLOR_LIT_FRAME;
const GL_Color kEmerge(255, 50, 50, 1.0f);
const GL_Color kGridOn(255, 255, 0, 1.0f);
const GL_Color kGridOff(100, 100, 100, 1.0f);
const GL_Color kMarkTint(255, 255, 0, 1.0f);
// The panel's emerge and grid icons, drawn each frame the panel shows.
const ImageRef kEmergeIcon("combat/icons/icon_emerge.png");
// The supervolcano's space, drawn every frame while it is the space shown.
const ImageRef kVolcanoGround("combat/tiles_volcano/ground_0.png");
const ImageRef kFadeaway("combat/square_fadeaway.png");
const ImageRef kSupervolcano("combat/tiles_grass/supervolcano.png");
const ImageRef kEmergeIconColourblind("combat/icons/icon_emerge_cb.png");
const ImageRef kGridIconOn("combat/icons/icon_gridpower_yellow.png");
const ImageRef kGridIconOff("combat/icons/icon_gridpower_gray.png");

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
    int font = GetStyleFont("TooltipTitle");
    return arabic ? DrawTextRight(font, x, y, text, COLOR_WHITE) : DrawText(font, x, y, text, COLOR_WHITE);
}

TextSize DrawInfoText(const std::string& text, int x, int y, int width, bool arabic)
{
    int font = GetStyleFont("TooltipText");
    if (!arabic)
        return DrawTextWrapped(font, static_cast<float>(x), static_cast<float>(y), width, text, COLOR_WHITE);
    // The per-line right-to-left adjustment is off for this call: the box aligns the lines itself.
    TextStyle unmirrored;
    unmirrored.arabicMirroring = false;
    return DrawTextWrappedRight(font, static_cast<float>(x), static_cast<float>(y), width, text, COLOR_WHITE, unmirrored);
}
}  // namespace

SpaceInfo::SpaceInfo(ActiveLua& env) : lua(&env) { pulse.Start(0.0f); }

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

// What the box shows for a space and the size it takes, measured before anything is drawn.
struct SpaceInfo::Contents {
    std::vector<std::pair<std::string, std::string>> entries;
    bool arabic = false;
    bool large = false;
    bool volcano = false;
    bool chasm = false;
    bool emerging = false;
    bool powered = false;
    bool grid = false;
    int bw = 0;  // the layout's width, widened for the large font
    int textFont = 0, titleFont = 0, spawnFont = 0;
    ImageData* emergeImage = nullptr;
    int emergeText = 0, emergeBlock = 0;
    ImageData* gridImage = nullptr;
    int gridText = 0, gridBlock = 0;
    int W = 0, H = 0;
    int volcanoPad = 0, tilePad = 0;
    int d = 0;  // the first body's height in its room
    std::string mark;
    std::vector<int> clearance;
};

void SpaceInfo::Draw(Board& board, int x, int y)
{
    Contents c;
    c.arabic = GetTextLanguage() == 17;
    Point p(x, y);
    c.entries = board.GetTileImage(p);
    for (const auto& e : c.entries)
        c.volcano = c.volcano || e.first == "Tile_supervolcano_Title";
    Rect2D box = layout.GetRect();
    int bx = box.x, by = box.y, bh = box.h;
    c.bw = box.w;
    c.large = GetSetting("large_font", 0) == 1;
    if (c.large)
        c.bw += 20;
    c.textFont = GetStyleFont("TooltipText");
    c.titleFont = GetStyleFont("TooltipTitle");
    c.spawnFont = GetStyleFont("VekSpawning");

    if (c.entries.empty()) {
        DrawEmptyFrame(Rect2D(bx, by, c.bw, bh), c.large);
        return;
    }
    MeasureHighlights(board, p, c);
    MeasureBox(board, p, bh, c);
    // The large font's 20 units widen the texts' room, not the box's reach: the box keeps the
    // layout's right edge, as its empty frame does, where bx + bw put its right frame off screen.
    const int right = bx + box.w;
    Rect2D target(right - c.W, by + bh - c.H, c.W, c.H);

    if (resizeTimer > 0.0f) {
        DrawResizing(right, c.W, c.H);
        return;
    }
    rect = target;
    hitRect = rect;
    DrawRectOutlineEx(rect, 2, IsHovered() ? kFrameHover : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);

    if (!c.chasm)
        DrawTilePicture(board, x, y, c.volcano);

    int ty = DrawFirstEntry(c);
    for (size_t i = 1; i < c.entries.size(); ++i)
        ty = DrawFurtherEntry(c, i, ty);
}

// No space under the pointer: the box stands as a shaded, narrower frame where it opens, so that
// the corner of the screen keeps its place while the pointer is off the board.
void SpaceInfo::DrawEmptyFrame(const Rect2D& box, bool large)
{
    Rect2D r(box.x + 100, box.y, box.w - 100, box.h);
    if (IsNarrowScreen()) {
        r.x += 75;
        r.w -= 75;
    }
    if (large)
        r.x -= 20;
    DrawUiFrame(true, r.x, r.y, r.w, r.h);
    rect = r;
}

// Whether the space shows the emerging and grid lines, with their icons and widths.
void SpaceInfo::MeasureHighlights(Board& board, Point p, Contents& c)
{
    c.emerging = board.IsSpawning(p);
    c.powered = board.IsPowered(p);
    c.grid = c.powered || board.IsUniqueBuilding(p);
    c.emergeImage = (GetSetting("colorblind", 0) == 1 ? kEmergeIconColourblind : kEmergeIcon).Get();
    c.emergeText = Width(c.spawnFont, kNoWrap, GetText("Space_Info_Vek_Spawning"));
    c.emergeBlock = c.emergeText + 2 * (c.emergeImage->GetWidth() + 10);
    c.gridImage = (c.powered ? kGridIconOn : kGridIconOff).Get();
    c.gridText = Width(c.spawnFont, kNoWrap, GetText("Space_Info_Grid"));
    c.gridBlock = c.gridText + 2 * (c.gridImage->GetWidth() + 10);
}

// The box's width and height: the widest title (with its highlighted lines) or body, the first
// body's wrapped height, and every body's move down from its title.
void SpaceInfo::MeasureBox(Board& board, Point p, int bh, Contents& c)
{
    const auto& entries = c.entries;
    c.H = bh * (entries.size() > 1 ? 2 : 1) + (c.large ? 10 : 0);
    c.chasm = board.GetTerrain(p) == TERRAIN_HOLE;
    int widest = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        int title = Width(c.titleFont, 1000, GetText(entries[i].first));
        if (c.grid)
            title += 20 + c.gridBlock;
        if (c.emerging)
            title += c.emergeBlock;
        widest = std::max(widest, title);
        if (i == 0 && c.chasm)
            widest -= 65;
        widest = std::max(widest, Width(c.textFont, c.bw - 85, GetText(entries[i].second)));
        if (i == 0 && c.chasm)
            widest -= 65;
    }
    if (c.emerging)
        widest = std::max(widest, c.emergeText + 30);
    if (c.grid)
        widest = std::max(widest, c.gridBlock);
    c.W = widest + 100;
    c.volcanoPad = c.volcano ? 30 : 0;
    c.tilePad = c.chasm ? 0 : 65;
    c.d = Height(c.textFont, c.W - c.tilePad - c.volcanoPad - 20, GetText(entries[0].second));
    if (c.d > 46)
        c.H = c.H - 42 + c.d + (entries.size() > 1 ? 10 : 0);
    if (c.volcano)
        c.W += IsLargeFont() ? 60 : 30;
    // Each body's move down from its title (see BodyClearance); the box grows by all of them.
    c.mark = board.GetMarkImage(p.x, p.y);
    c.clearance.assign(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string title = GetText(entries[i].first);
        const std::string body = GetText(entries[i].second);
        const int titleH = Height(c.titleFont, kNoWrap, title);
        const int indent = c.mark.empty() ? 0 : 65;
        const int wrap = i == 0 ? c.W - c.tilePad - c.volcanoPad - 20 : c.bw - indent - 20;
        const int apart = i == 0 ? titleH + (c.d < 25 ? 10 : 0) + 2
                                 : titleH + 10 + (Height(c.textFont, wrap, body) < 35 ? 10 : 0);
        c.clearance[i] = BodyClearance(c.titleFont, title, c.textFont, body, wrap, apart);
        c.H += c.clearance[i];
    }
}

// The frame alone while the box grows or shrinks towards its new size.
void SpaceInfo::DrawResizing(int right, int W, int H)
{
    float f = 1.0f - resizeTimer / 0.15f;
    Rect2D r;
    r.w = resizeStart.w + static_cast<int>((W - resizeStart.w) * f);
    r.h = resizeStart.h + static_cast<int>((H - resizeStart.h) * f);
    r.y = resizeStart.y - static_cast<int>((H - resizeStart.h) * f);
    // The growing frame keeps its right edge where the box stands, as the box itself does; a frame
    // placed from the interface box's width stood in the middle of the screen when the layout
    // centres that box.
    r.x = right - r.w;
    DrawRectOutlineEx(r, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    rect = r;
}

// The small picture of the space (the supervolcano on its own ground) at the box's corner.
void SpaceInfo::DrawTilePicture(Board& board, int x, int y, bool volcano)
{
    PushMatrix();
    Point at = LuaGetImageLoc(*lua, "space_info_tile");
    TranslateInt(rect.x + at.x, rect.y + at.y);
    if (volcano) {
        kVolcanoGround.Get()->Render(0, 0, false, COLOR_WHITE);
        kFadeaway.Get()->Render(-56, -21, false, COLOR_WHITE);
        kFadeaway.Get()->Render(0, -21, false, COLOR_WHITE);
    }
    board.DrawSpaceTile(x, y);
    if (volcano)
        kSupervolcano.Get()->Render(COLOR_WHITE);
    PopMatrix();
}

// The space's own title beside the picture, its highlighted lines, its body and, when more
// entries follow, the line under it. Returns the height where the next entry starts.
int SpaceInfo::DrawFirstEntry(const Contents& c)
{
    const int x0 = rect.x + c.volcanoPad;
    int ty = rect.y;
    const std::string title = GetText(c.entries[0].first);
    const std::string body = GetText(c.entries[0].second);
    int tx = c.arabic ? x0 + c.W - 20 : x0 + c.tilePad + 15;
    TextSize ts = DrawInfoTitle(title, tx, ty + 15, c.arabic);
    DrawHighlights(c, tx - static_cast<int>(ts.x), ty);
    ty += static_cast<int>(ts.y) + (c.d < 25 ? 10 : 0) + c.clearance[0];
    TextSize bs = DrawInfoText(body, c.arabic ? tx - 5 : tx, ty + 17, c.W - c.tilePad - c.volcanoPad - 20, c.arabic);
    ty += static_cast<int>(bs.y) + 25;
    if (c.entries.size() > 1) {
        ty += c.d < 25 ? 10 : 0;
        DrawLine(static_cast<float>(x0 + 35), static_cast<float>(ty + 8), static_cast<float>(x0 + c.W - 35),
                 static_cast<float>(ty + 8), 2.0f, COLOR_BLUE_LIGHT);
        ty += 15;
    }
    return ty;
}

// The emerging enemy's and the grid building's lines on the first title's row.
void SpaceInfo::DrawHighlights(const Contents& c, int titleLeft, int ty)
{
    // In Arabic the title stands right-aligned at the right edge, so the highlighted lines mirror
    // the left-to-right layout: they end a little left of the title instead of starting at its
    // right end, which would run them out of the box. The box's width already holds the title and
    // the line side by side; the tile picture's column is the furthest left they go.
    const int leftmost = rect.x + c.volcanoPad + c.tilePad;
    if (c.emerging) {
        int ex = c.arabic ? std::max(leftmost, titleLeft - 10 - c.emergeBlock) : rect.x + rect.w - c.emergeBlock;
        c.emergeImage->Render(ex + 10, ty + 10, false, COLOR_WHITE);
        GL_Color colour = kEmerge;
        colour.a = 0.5f + 0.5f * pulse.GetPulse();
        DrawText(c.spawnFont, ex + c.emergeImage->GetWidth() + 10, ty + 15, GetText("Space_Info_Vek_Spawning"), colour);
        // The second icon follows the text's end (the text starts after the first icon, so an
        // icon wider than 20 would otherwise cover the text's end).
        c.emergeImage->Render(std::max(ex + c.emergeText + 30, ex + c.emergeImage->GetWidth() + 15 + c.emergeText),
                              ty + 10, false, COLOR_WHITE);
    }
    if (c.grid) {
        int gx = c.arabic ? std::max(leftmost, titleLeft - 20 - c.gridBlock) : rect.x + rect.w - c.gridBlock;
        c.gridImage->Render(gx, ty + 10, false, COLOR_WHITE);
        DrawText(c.spawnFont, gx + c.gridImage->GetWidth() + 5, ty + 15, GetText("Space_Info_Grid"),
                 c.powered ? kGridOn : kGridOff);
        c.gridImage->Render(std::max(gx + c.gridText + 25, gx + c.gridImage->GetWidth() + 10 + c.gridText), ty + 10,
                            false, COLOR_WHITE);
    }
}

// A further entry (a unit, a building, an effect on the space): its mark, title and body.
int SpaceInfo::DrawFurtherEntry(const Contents& c, size_t i, int ty)
{
    const int x0 = rect.x + c.volcanoPad;
    const std::string title = GetText(c.entries[i].first);
    const std::string body = GetText(c.entries[i].second);
    int indent = 0;
    if (!c.mark.empty()) {
        DrawImageAt(c.mark, x0 + 15, ty + 25, kMarkTint);
        indent = 65;
    }
    int tx = c.arabic ? x0 + c.W - 20 : x0 + indent + 15;
    TextSize ts = DrawInfoTitle(title, tx, ty + 10, c.arabic);
    ty += 10 + static_cast<int>(ts.y);
    if (Height(c.textFont, c.bw - indent - 20, body) < 35)
        ty += 10;
    ty += c.clearance[i];
    TextSize bs = DrawInfoText(body, c.arabic ? tx - 5 : tx, ty + 10, c.bw - indent - 20, c.arabic);
    ty += static_cast<int>(bs.y) + 20;
    return ty;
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
