// How a mission region draws itself on the island map and answers the pointer: its shape in the
// state colours (colour-blind variants too), its ping ring, its label with the reward icons, and
// the mission window with its status, objectives, the CEO briefing in the radio window and the
// board preview whose deploy button zooms into the battle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/LayerCache.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/SquadControl.h"
#include "game/events/StencilClip.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Squad.h"

Point PlaceClearOf(const Rect2D& window, const std::vector<Rect2D>& keepClear)
{
    std::vector<Rect2D> boxes;
    for (const Rect2D& b : keepClear)
        if (b.w > 0 && b.h > 0)
            boxes.push_back(b);
    const Point here(window.x, window.y);
    auto covers = [&boxes, &window](int x, int y) {
        for (const Rect2D& b : boxes)
            if (x < b.x + b.w && b.x < x + window.w && y < b.y + b.h && b.y < y + window.h)
                return true;
        return false;
    };
    if (!covers(here.x, here.y))
        return here;
    // Beside a box on each side, 10 units apart, first straight across from where the window
    // stood, then beside one box across and another along (a window between the mech tabs and
    // the island window may have to clear both). A place is taken only when the whole window
    // stays on the screen and under the top bar (the window's own lowest place is 100).
    const int gap = 10;
    std::vector<Point> places;
    std::vector<int> xs{here.x};
    std::vector<int> ys{here.y};
    for (const Rect2D& b : boxes) {
        places.push_back(Point(b.x - window.w - gap, here.y));
        places.push_back(Point(here.x, b.y - window.h - gap));
        places.push_back(Point(b.x + b.w + gap, here.y));
        places.push_back(Point(here.x, b.y + b.h + gap));
        xs.push_back(b.x - window.w - gap);
        xs.push_back(b.x + b.w + gap);
        ys.push_back(b.y - window.h - gap);
        ys.push_back(b.y + b.h + gap);
    }
    for (int x : xs)
        for (int y : ys)
            places.push_back(Point(x, y));
    Point best = here;
    long bestMove = std::numeric_limits<long>::max();
    for (const Point& p : places) {
        if (p.x < 0 || p.x + window.w > ScreenSizeX() || p.y < 100 || p.y + window.h > ScreenSizeY() || covers(p.x, p.y))
            continue;
        const long move = std::labs(static_cast<long>(p.x - here.x)) + std::labs(static_cast<long>(p.y - here.y));
        if (move < bestMove) {
            bestMove = move;
            best = p;
        }
    }
    return best;
}

Point PlaceClearOf(const Rect2D& window, const Rect2D& keepClear)
{
    return PlaceClearOf(window, std::vector<Rect2D>{keepClear});
}

namespace {
// The mission window's closing fold: a bit no other clip of the island map uses (the ping writes 8;
// the event windows' clips are never drawn with a mission window).
constexpr int kMissionFoldBit = 64;

// The traced outline of a region picture, as a closed line.
void DrawShapeOutline(const std::vector<Point>& shape, const Point& at, const GL_Color& colour)
{
    for (size_t i = 0; i < shape.size(); ++i) {
        const Point& a = shape[i];
        const Point& b = shape[(i + 1) % shape.size()];
        DrawLine(static_cast<float>(at.x + a.x), static_cast<float>(at.y + a.y), static_cast<float>(at.x + b.x),
                 static_cast<float>(at.y + b.y), 1.0f, colour);
    }
}
}  // namespace

Point IncidentRegion::GetImageSize() const
{
    ImageData* picture = ResourceControl::GetImage(GetImageName());
    return Point(picture->GetWidth(), picture->GetHeight());
}

Point IncidentRegion::GetPictureCentre() const
{
    const Point size = GetImageSize();
    return Point(position.x + size.x / 2, position.y + size.y / 2);
}

Pawn* IncidentRegion::GetPawn(int id)
{
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->GetId() == id)
            return mech;
    return nullptr;
}

namespace {
// The margin an open mission window and its preview keep from the screen's sides.
const int kMissionEdge = 10;

// The widest mission window that still leaves its board preview on screen beside it.
int MaxMissionWidth()
{
    const Rect2D box = GetLayoutBox("map_info");
    const Rect2D preview = GetLayoutBox("map_hologram");
    return std::max(box.w, ScreenSizeX() - 2 * kMissionEdge - (preview.x - box.w) - preview.w);
}

// The wrap widths of a window's objective rows and environment line: the room its width leaves
// beside their icons and margins.
int ObjectiveWrap(int width) { return width - 110; }
int SecondaryWrap(int width) { return width - 90; }

// How far under its section title the environment line starts: 17, or more where the title is
// taller (a script of tall glyphs, the large text), so that the line keeps this gap under it.
const int kWarningUnderTitle = 17;
const int kWarningTitleGap = 4;
int WarningLineDrop()
{
    const int title = static_cast<int>(std::ceil(GetTextSizeForStyle(FONT_BOLD, 10000, GetText("Warning_Title")).y));
    return std::max(kWarningUnderTitle, title + kWarningTitleGap);
}

// The left edge of an open mission window of `width`: centred on its layout place, kept with its
// preview on screen.
int MissionWindowLeft(LuaEnv& lua, int width)
{
    const Rect2D box = GetLayoutBox("map_info");
    const Rect2D preview = GetLayoutBox("map_hologram");
    const int centred = LuaGetImageLoc(lua, "mission_info_location").x - (width - box.w) / 2;
    const int last = ScreenSizeX() - kMissionEdge - (width + preview.x - box.w + preview.w);
    return std::max(std::min(centred, last), kMissionEdge);
}
}  // namespace

// The briefing opens to the left of its point. The layout point stands for a window of the
// "map_info" width at its layout place; it follows the right end of the window as placed (a wider
// window grows to both sides, and is kept on screen with its preview).
Point IncidentRegion::GetVoicePortrait(int)
{
    const int infoWidth = GetLayoutBox("map_info").w;
    const int windowWidth = infoRect.w > 0 ? infoRect.w : infoWidth;
    const int shift = MissionWindowLeft(*lua, windowWidth) + windowWidth -
                      (LuaGetImageLoc(*lua, "mission_info_location").x + infoWidth);
    return LuaGetImageLoc(*lua, "mission_ceo_portrait") + Point(shift, 0);
}

// ---------------------------------------------------------------- the shape

namespace {
// The colours of a region's own shape: the state's fill and outline, or the highlight alone
// while the pointer is over a region that is not free.
struct ShapeStyle {
    GL_Color fill;
    bool outlined = false;
    GL_Color outline;
    // The highlight is no state fill: the region's remembered colour stays as it was.
    bool stateFill = true;
};

ShapeStyle GetShapeStyle(LuaEnv& lua, int state, bool clicked)
{
    static const char* const kFillNames[] = {"region_dark", "region_red", "region_green", "region_lost"};
    static const char* const kOutlineNames[] = {"", "region_red_OL", "region_green_OL", "region_lost_OL"};
    static const char* const kHighlightNames[] = {"", "region_red_highlight", "region_green_highlight", "region_lost_OL"};
    const std::string suffix = GetSetting("colorblind", 0) == 1 ? "_cb" : "";
    const int s = std::clamp(state, 0, 3);
    ShapeStyle style;
    if (clicked && s != IncidentRegion::STATE_FREE) {
        style.fill = LuaGetColor(lua, kHighlightNames[s] + suffix);
        style.stateFill = false;
        return style;
    }
    style.fill = LuaGetColor(lua, kFillNames[s] + suffix);
    if (s != IncidentRegion::STATE_FREE) {
        style.outlined = true;
        style.outline = LuaGetColor(lua, kOutlineNames[s] + suffix);
    }
    return style;
}

void AppendColour(std::string& text, const GL_Color& c)
{
    char part[96];
    std::snprintf(part, sizeof part, " %.9g,%.9g,%.9g,%.9g", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    text += part;
}
}  // namespace

void IncidentRegion::Render(const std::string& fillName, const std::string& outlineName)
{
    PushMatrix();
    const std::pair<float, float> shake = shaker.GetOffset();
    Translate(shake.first, shake.second, 0.0f);
    const std::string picture = GetImageName();
    const std::vector<Point> shape = ResourceControl::GetIslandOutline(picture);
    if (!fillName.empty()) {
        const std::string suffix = GetSetting("colorblind", 0) == 1 ? "_cb" : "";
        colour = LuaGetColor(*lua, fillName + suffix);
        DrawImage(picture, colour, position.x, position.y);
        if (!outlineName.empty())
            DrawShapeOutline(shape, position, LuaGetColor(*lua, outlineName + suffix));
        PopMatrix();
        return;
    }
    const ShapeStyle style = GetShapeStyle(*lua, state, IsClicked());
    if (style.stateFill)
        colour = style.fill;
    DrawImage(picture, style.fill, position.x, position.y);
    if (style.outlined)
        DrawShapeOutline(shape, position, style.outline);
    PopMatrix();
}

std::string IncidentRegion::GetShapeLook() const
{
    const std::string picture = GetImageName();
    std::string look = picture + " " + LayerCache::PictureLook(ResourceControl::GetImage(picture)) + " " +
                       position.GetString();
    const ShapeStyle style = GetShapeStyle(*lua, state, IsClicked());
    AppendColour(look, style.fill);
    if (style.outlined)
        AppendColour(look, style.outline);
    return look;
}

void IncidentRegion::Ping()
{
    if (pinged)
        return;
    pinged = true;
    pingTimer.Start(0.0f);
    PlaySound("/ui/map/map_ping_small");
}

void IncidentRegion::RenderPing()
{
    if (pingTimer.IsRunning()) {
        const float p = std::min(pingTimer.GetDoneShare(), 1.0f);
        const Point c = GetPictureCentre();
        PushStencilMode();
        // The mask only marks the stencil (colour writes are off), but the alpha test still drops
        // fragments that are fully transparent: it must be opaque to mark anything.
        SetStencilMode(STENCIL_WRITE, 8, 8, STENCIL_ALWAYS);
        DrawCircle(c.x, c.y, 40.0f * p, GL_Color(0, 0, 0, 1.0f));
        SetStencilMode(STENCIL_TEST, 8, 8, STENCIL_NOT_EQUAL);
        DrawCircle(c.x, c.y, 46.0f * p, GL_Color(255, 255, 255, 1.0f - p));
        PopStencilMode();
    }
}

// The alert is drawn in screen units, not in the island picture's frame: the island view's camera
// zooms that frame three times the map scale, which blew the word up six times, blurred it and ran
// it off its region. Its box is centred over the region's name (the label's point) and ends a few
// units above it, so it reads as a second label of the region. A box wider than the region's
// picture is still centred on it, and the whole box is kept on the screen.
Rect2D IncidentRegion::GetAlertRect(int x, int y) const
{
    if (!alert.IsShowing())
        return Rect2D(0, 0, 0, 0);
    const AlertFont font = GetAlertFont(GetTextLanguage(), alert.largeFont, 1);
    const std::string text = IsText(alert.id) ? GetText(alert.id) : alert.id;
    // The standard box: its 13-unit striped start, a column per unit of text, its 6-unit end; 26
    // high, drawn from 32 above its point to 6 above it.
    const int w = static_cast<int>(GetTextSizeForStyle(font.font, 1000, text).x * font.scale) + 19;
    const Point at = Point(x, y) + labelOffset;
    Rect2D box(at.x - w / 2, at.y - 34, w, 26);
    box.x = std::clamp(box.x, 0, std::max(0, ScreenSizeX() - box.w));
    box.y = std::clamp(box.y, 0, std::max(0, ScreenSizeY() - box.h));
    return box;
}

void IncidentRegion::RenderAlert(int x, int y)
{
    if (!alert.IsShowing())
        return;
    const Rect2D box = GetAlertRect(x, y);
    DrawAlertBoxAt(alert.kind, 1, alert.largeFont, alert.mirrored, alert.id, Point(box.x, box.y + 32),
                   alert.colour.WithAlpha(alert.alpha));
}

// ---------------------------------------------------------------- the label

void IncidentRegion::RenderLabel(int x, int y)
{
    if (objectives.empty())
        FetchObjectives(state);
    Point at = Point(x, y) + labelOffset;
    int iconTop = at.y + 30;
    if (state != STATE_FREE) {
        int font = FONT_BOLD;
        if (GetTextSizeForStyle(FONT_BOLD, 10000, name).x > labelWidth + 30)
            font = FONT_NORMAL;
        const int nameY = at.y + (state == STATE_LOST ? 15 : 0);
        // Language 15's glyphs read small at these sizes: its names are drawn a tenth larger.
        const float scale = GetTextLanguage() == 15 ? 1.1f : 1.0f;
        PushMatrix();
        TranslateInt(at.x, nameY);
        ScaleUniform(scale);
        const TextSize size = DrawTextOutlinedCentered(font, 0, 0, name, COLOR_WHITE, GL_Color(0, 0, 0, 1.0f));
        PopMatrix();
        iconTop = nameY + static_cast<int>(size.y * scale) + 15;
    }
    if (state == STATE_LOST)
        return;
    std::vector<std::pair<ImageData*, bool>> icons;
    // An objective's earned icons are its last ones, as its row in the mission window, the battle's
    // objective box (unearned ones from the left) and the mission-end stars (from the right) show.
    for (const RepObj& o : objectives)
        for (int j = 0; j < o.potential; ++j) {
            const bool lit = state == STATE_SECURED && j >= o.potential - o.rep;
            icons.emplace_back(GetRewardIcon(o.category, lit, true), lit);
        }
    if (icons.empty())
        return;
    int total = 0;
    for (auto& icon : icons)
        total += icon.first->GetWidth() + 3;
    int ix = at.x - total / 2;
    const GL_Color tint = COLOR_WHITE.WithAlpha(state == STATE_FREE ? 0.55f : 1.0f);
    for (auto& icon : icons) {
        icon.first->Render(ix, iconTop, false, tint);
        ix += icon.first->GetWidth() + 3;
    }
}

// ---------------------------------------------------------------- the mission window

GL_Color IncidentRegion::GetDifficultyColour()
{
    if (state != STATE_MISSION || !battle)
        return COLOR_NONE;
    const int diff = battle->GetDiffMod();
    if (diff == 1)
        return GL_Color(75, 75, 255, 1.0f);
    if (diff == 2)
        return GL_Color(242, 82, 78, 1.0f);
    return COLOR_NONE;
}

std::string IncidentRegion::GetSecondaryLine() const
{
    if (state != STATE_MISSION || final || !battle)
        return std::string();
    return battle->GetSecondaryText();
}

void IncidentRegion::LayoutInfoPanel(int& width, int& height, int& contentTop)
{
    const Rect2D box = GetLayoutBox("map_info");
    height = LuaGetImageLoc(*lua, "map_mission_secondary").y + 25;
    int candidate = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, 10000, name).x) + 40;
    // A region without objectives (a lost one) shows its "None" row in their place: the frame
    // holds it as it holds an objective's row.
    const std::vector<RepObj> rows = objectives.empty() ? std::vector<RepObj>{RepObj("None", 0, 0)} : objectives;
    for (const RepObj& o : rows)
        candidate = std::max(candidate, o.Measure().x + 80);
    if (GetInputMode() == INPUT_GAMEPAD)
        candidate = std::max(candidate, 360);
    const std::string secondary = GetSecondaryLine();
    if (!secondary.empty())
        candidate = std::max(candidate, static_cast<int>(GetTextSizeForStyle(FONT_LARGE, 10000, GetText(secondary)).x) + 90);
    // A window grows for its longest line up to the room the screen leaves beside the preview (a
    // long translation on a narrow screen); past that its lines wrap and it grows taller.
    width = std::max(box.w, std::min(candidate, MaxMissionWidth()));
    for (const RepObj& o : rows)
        height += o.Measure(ObjectiveWrap(width)).y + 16;
    if (!secondary.empty()) {
        const std::string text = GetText(secondary);
        height += 75 + WarningLineDrop() - kWarningUnderTitle + static_cast<int>(GetTextSizeForStyle(FONT_LARGE, SecondaryWrap(width), text).y -
                                        GetTextSizeForStyle(FONT_LARGE, 10000, text).y);
    }
    contentTop = height / 2 < 180 ? 180 - height / 2 : 0;
}

void IncidentRegion::RenderInfoWindow(int x, int y, int w, int h, const std::vector<Rect2D>& keepClear)
{
    int W = 0;
    int H = 0;
    int T = 0;
    if (state == STATE_MISSION && objectives.empty())
        FetchObjectives(state);
    LayoutInfoPanel(W, H, T);
    const Rect2D box = GetLayoutBox("map_info");
    int wx = x + w + 20;
    if (wx + W > ScreenSizeX())
        wx = x - W - 20;
    if (wx < 0)
        wx = 15;
    int wy = y + h / 2 - box.h / 2;
    wy = std::max(std::min(wy, ScreenSizeY() - H - T - 25), 100);
    // A region beside a box the map always shows (the island window with the store and leave
    // buttons of a secured island, the mech tabs, the incident warning) would cover part of it:
    // its window steps the shortest way out of those boxes.
    const Point clear = PlaceClearOf(Rect2D(wx, wy, W, H + T + 10), keepClear);
    wx = clear.x;
    wy = clear.y;
    if (infoOpen || closeTimer.IsRunning()) {
        if (briefing.empty() && battle)
            briefing = battle->sBriefingMessage;
        if (infoOpen && !radio.IsBusy() && !radio.HasPending() && !briefing.empty())
            radio.ShowBriefing(briefing);
    }
    float p = infoOpen || closeTimer.IsRunning() ? std::min(openTimer.GetDoneShare(), 1.0f) : 0.0f;
    if (infoOpen || closeTimer.IsRunning()) {
        const Point target(MissionWindowLeft(*lua, W), LuaGetImageLoc(*lua, "mission_info_location").y);
        const float k = std::sqrt(p);
        wx += static_cast<int>(std::lround((target.x - wx) * k));
        wy += static_cast<int>(std::lround((target.y - wy) * k));
        const float dim = closeTimer.IsRunning() ? 0.75f * (1.0f - closeTimer.GetDoneShare()) : 0.75f * p;
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, dim));
    }
    windowPosition = Point(wx, wy);
    infoRect = Rect2D(wx, wy, W, H + T + 10);
    PushMatrix();
    TranslateInt(wx, wy);
    if (state == STATE_MISSION)
        RenderMissionView();
    else
        RenderInfoPanel();
    PopMatrix();
}

void IncidentRegion::DrawSectionTitle(int y, const std::string& text)
{
    const int W = infoRect.w;
    const std::string shown = GetText(text);
    const int tw = static_cast<int>(GetTextSizeForStyle(FONT_BOLD, 10000, shown).x);
    DrawTextCentered(FONT_BOLD, W / 2, y, shown, COLOR_WHITE);
    const int len = (W - tw - 70) / 2;
    if (len > 0) {
        DrawLine(25.0f, static_cast<float>(y + 8), static_cast<float>(25 + len), static_cast<float>(y + 8), 2.0f, COLOR_BLUE_LIGHT);
        DrawLine(static_cast<float>(W - 25 - len), static_cast<float>(y + 8), static_cast<float>(W - 25), static_cast<float>(y + 8),
                 2.0f, COLOR_BLUE_LIGHT);
    }
}

void IncidentRegion::RenderInfoPanel()
{
    int W = 0;
    int H = 0;
    int T = 0;
    LayoutInfoPanel(W, H, T);
    DrawRectOutline(0, 0, W, H + T + 10, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(0, 0, W, H + T + 10);
    PushMatrix();
    TranslateInt(0, T + 10);
    const GL_Color nameColour = state == STATE_MISSION
                                    ? (GetSetting("colorblind", 0) == 1 ? LuaGetColor(*lua, "region_red_OL_cb") : GL_Color(242, 82, 78, 1.0f))
                                : state == STATE_LOST ? GL_Color(126.25f, 115.0f, 203.75f, 1.0f)
                                                      : GL_Color(100, 221, 78, 1.0f);
    DrawTextCentered(FONT_TITLE, W / 2, 20, name, nameColour);
    const std::string status = GetStatusText();
    const std::string difficulty = GetDifficultyTextId();
    const bool statusHovered = statusRect.w > 0 && lastPointer.x > statusRect.x && lastPointer.x < statusRect.x + statusRect.w &&
                               lastPointer.y > statusRect.y && lastPointer.y < statusRect.y + statusRect.h;
    const int statusFont = FontControl::GetFontStyle(GetTextLanguage(), "Objectives");
    const TextSize st = DrawTextCentered(statusFont, W / 2, 70, status,
                                         statusHovered && !difficulty.empty() ? GL_Color(255, 255, 0, 1.0f) : COLOR_WHITE);
    statusRect = Rect2D(W / 2 - static_cast<int>(st.x) / 2, 70, static_cast<int>(st.x), static_cast<int>(st.y));
    const GL_Color diffColour = GetDifficultyColour();
    if (diffColour.r != COLOR_NONE.r && st.x < W - 60) {
        DrawImage("ui/warning_symbol.png", diffColour, statusRect.x - 29, 67);
        DrawImage("ui/warning_symbol.png", diffColour, statusRect.x + statusRect.w + 10, 67);
    }
    objectiveRows.clear();
    int rowsBottom = 140;
    // One row per objective, the objective's own drawing: its reward icons (the strategic map's)
    // and its text, centred. An offered mission has earned nothing yet: every icon shows off, but
    // the objective keeps the reward it pays, so its text is not the red of a failed one.
    const int count = state == STATE_MISSION ? std::numeric_limits<int>::max() : -1;
    auto drawRow = [&](RepObj& o, int y) {
        o.Draw(ObjectiveWrap(W), count, 1.0f, W / 2, y, true);
        // The whole row answers the pointer: the box the objective keeps counts one icon only.
        const int iconW = GetRewardIcon(o.category, true, false)->GetWidth();
        objectiveRows.push_back(Rect2D(o.drawnBox.x, o.drawnBox.y, o.drawnBox.w + std::max(o.potential - 1, 0) * iconW,
                                       o.drawnBox.h));
        return o.drawnBox.h;
    };
    if (!objectives.empty()) {
        DrawSectionTitle(115, "Bonus_Objetives_Title");
        int y = 140;
        for (size_t i = 0; i < objectives.size(); ++i) {
            const bool lit = static_cast<int>(i) == HighlightedObjective();
            if (lit)
                PushColor(COLOR_YELLOW);
            const int rowH = drawRow(objectives[i], y);
            if (lit)
                PopColor();
            rowsBottom = y + rowH;
            y += rowH + 16;
        }
    } else {
        RepObj none("None", 0, 0);
        rowsBottom = 140 + drawRow(none, 140);
        objectiveRows.clear();
    }
    // The mission's secondary line (its environment): a warning section with the icon and the text.
    const std::string secondary = GetSecondaryLine();
    secondaryRect = Rect2D(0, 0, 0, 0);
    if (!secondary.empty()) {
        const int titleY = rowsBottom + 20;
        DrawSectionTitle(titleY, "Warning_Title");
        const std::string text = GetText(secondary);
        const TextSize ts = GetTextSizeForStyle(FONT_LARGE, SecondaryWrap(W), text);
        const ImageData* icon = battle->GetSecondaryImage();
        const int iconW = icon ? icon->GetWidth() : 0;
        const int iconH = icon ? icon->GetHeight() : 0;
        const int pairW = iconW + (icon ? 10 : 0) + static_cast<int>(ts.x);
        const int rowH = std::max(iconH, static_cast<int>(ts.y));
        const int left = W / 2 - pairW / 2;
        const int top = titleY + WarningLineDrop();
        secondaryRect = Rect2D(left, top, pairW, rowH);
        const bool lit = SecondaryHovered();
        const GL_Color lineColour = lit ? GL_Color(255, 255, 0, 1.0f) : GL_Color(245, 245, 75, 1.0f);
        if (icon)
            icon->Render(left, top + rowH / 2 - iconH / 2, false, lineColour);
        DrawTextWrapped(FONT_LARGE, static_cast<float>(left + pairW - static_cast<int>(ts.x)),
                        static_cast<float>(top + rowH / 2 - static_cast<int>(ts.y) / 2), SecondaryWrap(W), text, lineColour);
    }
    if (GetInputMode() == INPUT_GAMEPAD && infoOpen && !openTimer.IsRunning() && !closeTimer.IsRunning() && !deploying) {
        GamepadHintList hints;
        GamepadHint start;
        start.button = 0;
        start.text = GetText("Gamepad_Start_Mission");
        hints.push_back(start);
        if (!final) {
            GamepadHint info;
            info.button = 18;
            info.text = GetText("Gamepad_Mission_Info");
            hints.push_back(info);
        }
        GamepadHint cancel;
        cancel.button = 1;
        cancel.text = GetText("Gamepad_Cancel");
        hints.push_back(cancel);
        DrawGamepadHints(true, 12, hints, W * 3 / 5, std::max(H + 15, 175));
    }
    PopMatrix();
}

void IncidentRegion::RenderMissionView()
{
    const float close = closeTimer.IsRunning() ? closeTimer.GetDoneShare() : 0.0f;
    if (close > 0.5f) {
        const float k = ((1.0f - 2.0f * (close - 0.5f)) + 0.1f) / 1.1f;
        const int w = static_cast<int>(k * static_cast<float>(infoRect.w));
        const int left = (infoRect.w - w) / 2;
        // The closing fold masks the panel through the stencil, in the window's own coordinates.
        stencil_clip::BeginClip(static_cast<float>(left), 0.0f, static_cast<float>(w), static_cast<float>(infoRect.h),
                                kMissionFoldBit);
        PushColor(COLOR_WHITE.WithAlpha(1.0f - 2.0f * (close - 0.5f)));
        RenderInfoPanel();
        PopColor();
        stencil_clip::EndClip();
        DrawRectOutline(left, 0, w, infoRect.h, 2, COLOR_BLUE_LIGHT);
    } else {
        RenderInfoPanel();
    }
    if (infoOpen || closeTimer.IsRunning()) {
        if (!closeTimer.IsRunning()) {
            radio.chainLines = true;
            radio.owner = this;
            radio.Update();
            PushMatrix();
            TranslateInt(-windowPosition.x, -windowPosition.y);
            radio.Render();
            PopMatrix();
        }
        RenderHologram();
    }
    RenderTooltips();
}

void IncidentRegion::RenderTooltips()
{
    // The row under the pointer, or the controller's row, tells what its reward is; the rows were
    // drawn in the panel's content coordinates.
    const int row = HighlightedObjective();
    if (row >= 0 && row < static_cast<int>(objectives.size()) && row < static_cast<int>(objectiveRows.size())) {
        int W = 0;
        int H = 0;
        int T = 0;
        LayoutInfoPanel(W, H, T);
        PushMatrix();
        TranslateInt(0, T + 10);
        objectives[static_cast<size_t>(row)].GetCategoryName();
        PopMatrix();
    }
    const std::string difficulty = GetDifficultyTextId();
    const bool statusHovered = statusRect.w > 0 && lastPointer.x > statusRect.x && lastPointer.x < statusRect.x + statusRect.w &&
                               lastPointer.y > statusRect.y && lastPointer.y < statusRect.y + statusRect.h;
    if (!difficulty.empty() && (statusHovered || gamepadRow == 0))
        DrawTooltipByKey(statusRect.x + statusRect.w + 55, statusRect.y, difficulty);
    if (secondaryRect.w > 0 && battle && SecondaryHovered())
        DrawTooltip(0, secondaryRect.x + secondaryRect.w + 25, secondaryRect.y, GetText(battle->GetSecondaryTooltip()),
                    GetText(battle->GetSecondaryTooltipTitle()));
}

int IncidentRegion::HighlightedObjective() const
{
    if (hoveredObjective >= 0)
        return hoveredObjective;
    return gamepadRow >= 1 && gamepadRow <= static_cast<int>(objectives.size()) ? gamepadRow - 1 : -1;
}

bool IncidentRegion::SecondaryHovered() const
{
    if (secondaryRect.w <= 0)
        return false;
    if (GetInputMode() == INPUT_GAMEPAD)
        return gamepadRow == static_cast<int>(objectives.size()) + 1;
    return lastPointer.x > secondaryRect.x && lastPointer.x < secondaryRect.x + secondaryRect.w &&
           lastPointer.y > secondaryRect.y && lastPointer.y < secondaryRect.y + secondaryRect.h;
}

void IncidentRegion::RenderHologram()
{
    const Rect2D box = GetLayoutBox("map_hologram");
    // The preview's layout place is for a window of the "map_info" width: a wider window takes it
    // along by as much. (Measured from the preview's own width it stood 20 further right than the
    // window's placement allows for, and under a window widened to its room it ran past the
    // screen's right edge.)
    const int usual = GetLayoutBox("map_info").w;
    Rect2D r(infoRect.w - usual + box.x, box.y, box.w, box.h);
    const float d = deploying ? deployTimer.GetDoneShare() : 0.0f;
    if (deploying) {
        const Rect2D full(-windowPosition.x, -windowPosition.y, ScreenSizeX(), ScreenSizeY());
        r = Rect2D(r.x + static_cast<int>((full.x - r.x) * d), r.y + static_cast<int>((full.y - r.y) * d),
                   r.w + static_cast<int>((full.w - r.w) * d), r.h + static_cast<int>((full.h - r.h) * d));
    } else if (openTimer.IsRunning()) {
        r.w = static_cast<int>(r.w * openTimer.GetDoneShare());
    } else if (closeTimer.IsRunning()) {
        r.w = static_cast<int>(r.w * std::max(1.0f - 2.0f * closeTimer.GetDoneShare(), 0.0f));
    }
    hologramRect = Rect2D(windowPosition.x + r.x, windowPosition.y + r.y, r.w, r.h);
    if (r.w <= 5)
        return;
    DrawRectOutline(r.x, r.y, r.w, r.h, deploying ? 0 : 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(r);
    const bool lit = deployHovered && infoOpen && !openTimer.IsRunning() && !deploying && !closeTimer.IsRunning();
    if (!deploying) {
        // The outline frames the board at rest, centred in the box as the board is.
        const GL_Color outline = lit ? COLOR_YELLOW : COLOR_BLUE_LIGHT;
        const ImageData* frame = ResourceControl::GetImage("strategy/minimap_outline.png");
        DrawImage("strategy/minimap_outline.png", outline, r.x + r.w / 2 - frame->GetWidth() / 2,
                  r.y + r.h / 2 - frame->GetHeight() / 2);
    }
    if (battle && battle->board) {
        // At rest the board is drawn at full size with its middle in the box (the layout's box
        // holds the whole board); the zoom carries it to the battle's scale and origin.
        const float s = static_cast<float>(battle->board->GetScale());
        const float scale = 1.0f + (s - 1.0f) * d;
        Point origin(r.x + r.w / 2 - 256, r.y + r.h / 2 - 202);
        if (deploying) {
            const Point battleOrigin = battle->board->GetOrigin(s) - windowPosition;
            origin = Point(origin.x + static_cast<int>((battleOrigin.x - origin.x) * d),
                           origin.y + static_cast<int>((battleOrigin.y - origin.y) * d));
        }
        PushScissor(windowPosition.x + r.x, windowPosition.y + r.y, r.w, r.h, true);
        const float saved = battle->board->scale;
        battle->board->scale = scale;
        PushColor(GetInputMode() == INPUT_TOUCH ? COLOR_LIGHT_GRAY : lit ? GL_Color(125, 125, 125, 1.0f) : COLOR_WHITE);
        PushMatrix();
        TranslateInt(origin.x, origin.y);
        // The preview's own mode: its spaces animate here (the preview board has no per-frame step),
        // the queued enemies show where they will emerge, and no battle shadow lies under it.
        battle->board->Render(1);
        PopMatrix();
        PopColor();
        battle->board->scale = saved;
        PopScissor();
    }
    if ((lit || GetInputMode() == INPUT_TOUCH) && !deploying && deployTimer.GetDoneShare() < 1.0f)
        DrawTextOutlinedCentered(FONT_TITLE, r.x + r.w / 2, r.y + r.h / 2 - 10, GetText("mission_map_deploy"), COLOR_YELLOW,
                                 GL_Color(0, 0, 0, 1.0f));
}

// ---------------------------------------------------------------- the pointer

void IncidentRegion::MouseMove(int x, int y)
{
    if (infoOpen || closeTimer.IsRunning()) {
        hoveredObjective = -1;
        if (openTimer.IsRunning() || closeTimer.IsRunning())
            return;
        // The deploy shape: the board preview's box (the script point list "MAP_BUTTON" when it
        // gives a shape, relative to the box).
        const PointList shape = GetLuaPointList(*lua, "MAP_BUTTON");
        if (shape.size() >= 3) {
            const Rect2D box = GetLayoutBox("map_info");
            deployHovered = PointInPolygon(shape, x + box.w - windowPosition.x - infoRect.w, y - windowPosition.y);
        } else {
            deployHovered = x > hologramRect.x && x < hologramRect.x + hologramRect.w && y > hologramRect.y &&
                            y < hologramRect.y + hologramRect.h;
        }
        int contentTop = 0;
        int W = 0;
        int H = 0;
        LayoutInfoPanel(W, H, contentTop);
        lastPointer = Point(x - windowPosition.x, y - windowPosition.y - contentTop - 10);
        for (size_t i = 0; i < objectiveRows.size(); ++i) {
            const Rect2D& r = objectiveRows[i];
            if (lastPointer.x > r.x && lastPointer.x < r.x + r.w && lastPointer.y > r.y && lastPointer.y < r.y + r.h)
                hoveredObjective = static_cast<int>(i);
        }
        return;
    }
    const Point size = GetImageSize();
    if (state != STATE_FREE && x > position.x && x < position.x + size.x && y > position.y && y < position.y + size.y) {
        const std::vector<Point> shape = ResourceControl::GetIslandOutline(GetImageName());
        hovered = shape.size() >= 3 ? PointInPolygon(shape, x - position.x, y - position.y) : true;
        lastPointer = Point(x, y);
    } else {
        hovered = false;
    }
}

bool IncidentRegion::Click()
{
    if (!infoOpen || deployTimer.IsRunning())
        return false;
    if (deployHovered) {
        // The preview deploys on the release over it (Release), as every button of the game acts:
        // launched on the press, a press that slipped onto it, or one the player meant to drag
        // away, started the battle with no way back.
        deployPressed = true;
        return false;
    }
    const Point m = GetMousePosition();
    const bool inWindow = m.x > infoRect.x && m.x < infoRect.x + infoRect.w && m.y > infoRect.y && m.y < infoRect.y + infoRect.h;
    const bool inHologram = m.x > hologramRect.x && m.x < hologramRect.x + hologramRect.w && m.y > hologramRect.y &&
                            m.y < hologramRect.y + hologramRect.h;
    if (!inWindow && !inHologram)
        CloseInfo();
    return false;
}

void IncidentRegion::Release()
{
    const bool pressed = deployPressed;
    deployPressed = false;
    if (pressed && deployHovered && infoOpen && !deployTimer.IsRunning())
        Deploy();
}

void IncidentRegion::ControllerButton(int action, int button)
{
    if (action != INPUT_PRESSED || !infoOpen || deployTimer.IsRunning())
        return;
    if (button == 1) {
        CloseInfo();
    } else if (button == 0) {
        if (!closeTimer.IsRunning())
            Deploy();
    } else if (button >= 11 && button <= 14 && !final) {
        const int n = static_cast<int>(objectives.size()) + (GetSecondaryLine().empty() ? 0 : 1);
        gamepadRow = std::min(gamepadRow, n);
        if (button == 11 || button == 13)
            gamepadRow = gamepadRow == -1 ? n : gamepadRow - 1;
        else
            gamepadRow = gamepadRow == -1 ? 0 : gamepadRow >= n ? -1 : gamepadRow + 1;
        PlaySound("/ui/general/highlight_button");
        return;
    }
    if (button < 19 || button > 22)
        gamepadRow = -1;
}
