// The strategic map screen: the world view with the four islands (and the final island once it is
// open) and the island view with one island's regions. Its camera, geometry, drawing and the
// selection of islands and regions by pointer, controller and keys.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utilities/DrawRecorder.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawState.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "engine/ui/TextLayout.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/hangar/UnlockWindow.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "platform/os/Log.h"

namespace {
// What the threat scanner under an island's panel shows and where: its box follows its sprites.
struct ScannerLayout {
    std::vector<std::string> types;
    std::vector<int> widths;
    int textFont = 0;
    std::string vek;
    std::string boss;
    int gap = 0;
    int spriteH = 0;
    int vekW = 0;
    int bossW = 0;
    int rowW = 0;
    Rect2D box{0, 0, 0, 0};
};

ScannerLayout LayOutScanner(GameMap& map, int i, const Rect2D& panel)
{
    ScannerLayout l;
    l.types = map.GetScannerTypes(i);
    if (l.types.empty())
        return l;
    const int textLanguage = GetTextLanguage();
    l.textFont = FontControl::GetFontStyle(textLanguage, "CorpText");
    l.vek = textLanguage == 17 ? std::string() : GetText("Island_Vek");
    l.boss = GetText("Island_Boss");
    l.gap = l.types.size() == 6 ? 20 : l.types.size() == 7 ? 0 : 40;
    // The sprites' sizes decide the row's width and the box's height.
    int spritesW = 0;
    for (const std::string& type : l.types) {
        Animation sprite(Pawn::GetImage(*map.lua, type));
        const int w = sprite.empty ? 0 : sprite.drawWidth;
        l.widths.push_back(w);
        spritesW += w;
        l.spriteH = std::max(l.spriteH, sprite.empty ? 0 : sprite.drawHeight);
    }
    spritesW += l.gap * static_cast<int>(l.types.size() - 1);
    l.vekW = l.vek.empty() ? 0 : static_cast<int>(GetTextSizeForStyle(l.textFont, 10000, l.vek).x) + 15;
    l.bossW = static_cast<int>(GetTextSizeForStyle(l.textFont, 10000, l.boss).x) + 15;
    l.rowW = l.vekW + spritesW + l.bossW;
    // Its title tab stands below the shadow the panel above casts (24 high), not in it.
    l.box = Rect2D(panel.x, panel.y + panel.h + 50, std::max(panel.w, l.rowW + 40), std::max(l.spriteH, 40) + 30);
    return l;
}
const GL_Color kYellow(255, 255, 100, 1.0f);
const GL_Color kGreen(100, 221, 78, 1.0f);
const Point kWorldCentre(255, 146);

// The world view's islands (the final island is the fifth) and their outlines, drawn every frame.
const ImageRefSet kWorldPictures("strategy/island1x_", ".png", 0, 5);
const ImageRefSet kWorldOutlines("strategy/island1x_", "_out.png", 0, 5);
// The island view's pictures, one per island.
const ImageRefSet kIslandPictures("strategy/island", ".png", 0, GameMap::kIslandCount);
ImageData* WorldPicture(int i) { return kWorldPictures.Get(std::min(i, 4)); }
ImageData* WorldOutline(int i) { return kWorldOutlines.Get(std::min(i, 4)); }
}  // namespace

// ---------------------------------------------------------------- geometry

int GameMap::GetMapScale() const
{
    if (forcedMapScale > 0.0f)
        return static_cast<int>(forcedMapScale);
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    if (H < 980 || W < 1320)
        return 2;
    if (H < 1440 || W < 2560)
        return 3;
    return 4;
}

Point GameMap::GetMapOrigin() const { return Point(ScreenSizeX() / 2 + 35, ScreenSizeY() / 2 + 25); }

Point GameMap::GetIslandLayoutShift(int i) const
{
    if (!(IsStretched() || (GetMapScale() == 3 && ScreenSizeX() <= 1799)))
        return Point(0, 0);
    if (i == 0 || i == kFinalIsland)
        return Point(50, 0);
    if (i == 3)
        return Point(-80, 15);
    return Point(0, 0);
}

Rect2D GameMap::GetIslandRect(int i) const
{
    ImageData* image = WorldPicture(i);
    const Point at = image->location + GetIslandLayoutShift(i);
    return Rect2D(at.x, at.y, image->GetWidth(), image->GetHeight());
}

Rect2D GameMap::GetIslandScreenRect(int i) const
{
    const Rect2D r = GetIslandRect(i);
    const Point p = IslandToScreen(r.x, r.y);
    const int s = GetMapScale();
    return Rect2D(p.x, p.y, r.w * s, r.h * s);
}

Point GameMap::GetIslandCentre(int i) const
{
    if (i == -1)
        return kWorldCentre;
    const Rect2D r = GetIslandRect(i);
    return r.GetCenter();
}

Point GameMap::GetIslandMagicOffset(int i) const
{
    if (i == -1)
        return Point(0, 0);
    const PointList list = GetLuaPointList(*lua, "Island_Magic");
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : Point(0, 0);
}

Point GameMap::IslandToScreen(int x, int y) const
{
    const int s = GetMapScale();
    const Point o = GetMapOrigin();
    const int current = worldView ? -1 : island;
    const Point c = GetIslandCentre(current);
    const Point m = GetIslandMagicOffset(current);
    return Point(static_cast<int>(std::lround((x - c.x) * s)) + o.x - m.x * s,
                 static_cast<int>(std::lround((y - c.y) * s)) + o.y - m.y * s);
}

Point GameMap::ScreenToIsland(int x, int y) const
{
    const float s = static_cast<float>(GetMapScale());
    const Point o = GetMapOrigin();
    const int current = worldView ? -1 : island;
    const Point c = GetIslandCentre(current);
    const Point m = GetIslandMagicOffset(current);
    const Point h = GetIslandLayoutShift(current);
    return Point(static_cast<int>(std::lround((x + c.x * s - o.x - std::lround(h.x * s)) / s)) + m.x,
                 static_cast<int>(std::lround((y + c.y * s - o.y - std::lround(h.y * s)) / s)) + m.y);
}

Rect2D GameMap::GetRegionScreenRect(IncidentRegion* region) const
{
    if (!region)
        return Rect2D(0, 0, 0, 0);
    if (region->IsFinal())
        return GetIslandScreenRect(kFinalIsland);
    const Point at = region->GetPosition() + GetIslandLayoutShift(island);
    // The island view's camera: zoom 3 x map scale about the island's centre.
    const float zoom = cameraZoom;
    const Point o = GetMapOrigin();
    const Point size = region->GetImageSize();
    return Rect2D(o.x + static_cast<int>((at.x - cameraCentre.x) * zoom), o.y + static_cast<int>((at.y - cameraCentre.y) * zoom),
                  static_cast<int>(size.x * zoom), static_cast<int>(size.y * zoom));
}

int GameMap::GetIslandAt(int x, int y) const
{
    if (x < 0 || y < 0)
        return -1;
    for (int i = 0; i < kIslandCount; ++i) {
        const Rect2D r = GetIslandScreenRect(i);
        if (x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h && !islands[i].secured)
            return i;
    }
    if (IsFinalIslandAvailable()) {
        const Rect2D r = GetIslandScreenRect(kFinalIsland);
        if (x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h)
            return kFinalIsland;
    }
    return -1;
}

// ---------------------------------------------------------------- camera

void GameMap::ComputeCameraTarget(int mode, float& zoom, Point& centre) const
{
    const float s = static_cast<float>(GetMapScale());
    if (mode == 0) {
        zoom = 1.5f * s;
        centre = GetIslandCentre(hoveredIsland) + Point(s <= 2.0f ? 105 : 75, 0);
    } else if (mode == 2) {
        zoom = 3.0f * s;
        centre = GetIslandCentre(island);
    } else {
        zoom = s;
        centre = kWorldCentre;
    }
}

void GameMap::SetCameraMode(int mode)
{
    cameraStartZoom = cameraZoom;
    cameraStartCentre = cameraCentre;
    ComputeCameraTarget(mode, cameraTargetZoom, cameraTargetCentre);
    cameraTimer.duration = GetInputMode() == INPUT_TOUCH && mode != 3 ? 0.35f : 0.5f;
    cameraTimer.Start(0.0f);
    cameraMode = mode;
}

void GameMap::UpdateCamera()
{
    // The camera follows the run: entering an island (by the map or the console) flies in, leaving
    // it flies out. The flight steps once a campaign frame, whatever stands over the map, so that
    // it always arrives (the office and the autosave wait for it).
    if (!worldView && cameraMode != 2)
        SetCameraMode(2);
    else if (worldView && cameraMode == 2)
        SetCameraMode(3);
    cameraTimer.Update();
}

// ---------------------------------------------------------------- drawing

namespace {

bool Overlap(const Rect2D& a, const Rect2D& b)
{
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

// Where the panel of island i stands when it is shown (RenderIslandInfo draws it there).
Rect2D IslandInfoRect(GameMap& map, int i)
{
    if (i < 0 || i >= GameMap::kIslandCount)
        return Rect2D(0, 0, 0, 0);
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    const Rect2D r = map.GetIslandScreenRect(i);
    const bool selectable = map.IsIslandSelectable(i);
    int x = r.x + r.w + 25;
    int y = r.y + 50;
    if (selectable)
        y = std::min(y, H - 570);
    if (x > W - 500)
        x = r.x - 450;
    if (map.islandPreview || (map.cameraTimer.IsRunning() && map.cameraMode == 1)) {
        x = W / 2 + 25 - (map.GetMapScale() <= 2 ? 30 : 0);
        y = H / 2 - r.h / 2 - 75;
    }
    if (!selectable) {
        // A line on the radio stays readable: the locked notice, beside the island at the radio's
        // height (the lower islands), goes above the radio's portrait and box, or under them.
        const Rect2D radio = map.radio.shownRect;
        const auto clearOfRadio = [&](int top) {
            return radio.w <= 0 || x + 511 <= radio.x || radio.x + radio.w <= x || top + 88 <= radio.y ||
                   radio.y + radio.h <= top;
        };
        if (!clearOfRadio(y)) {
            const int above = radio.y - 10 - 88;
            const int below = radio.y + radio.h + 10;
            if (above >= 70)
                y = above;
            else if (below + 88 <= H - 10)
                y = below;
        }
        return Rect2D(x, y, 511, 88);
    }
    const int textFont = FontControl::GetFontStyle(GetTextLanguage(), "CorpText");
    const TextSize wrapped = GetTextSizeForStyle(textFont, 416, GetText(map.islands[i].corporation.description));
    return Rect2D(x, y, 491, static_cast<int>(wrapped.y) + 278);
}
}  // namespace

void GameMap::PlaceCamera()
{
    // The flight steps in UpdateCamera; the drawing places the camera where it has got to.
    if (cameraTimer.IsRunning()) {
        const float p = cameraTimer.GetDoneShare();
        cameraZoom = cameraStartZoom + (cameraTargetZoom - cameraStartZoom) * p;
        cameraCentre = Point(cameraStartCentre.x + static_cast<int>((cameraTargetCentre.x - cameraStartCentre.x) * p),
                             cameraStartCentre.y + static_cast<int>((cameraTargetCentre.y - cameraStartCentre.y) * p));
    } else {
        ComputeCameraTarget(cameraMode, cameraTargetZoom, cameraTargetCentre);
        cameraZoom = cameraTargetZoom;
        cameraCentre = cameraTargetCentre;
    }
}

void GameMap::ApplyIslandCamera(const std::pair<float, float>& shake)
{
    const Point o = GetMapOrigin();
    Translate(shake.first, shake.second, 0.0f);
    TranslateInt(o.x, o.y);
    ScaleUniform(cameraZoom);
    TranslateInt(-cameraCentre.x, -cameraCentre.y);
}

void GameMap::DrawIslandScenery(int filter, bool highlight)
{
    const bool moving = cameraTimer.IsRunning();
    const float progress = cameraTimer.GetDoneShare();
    float fade;
    if (cameraMode == 0 || cameraMode == 1)
        fade = 1.0f;
    else if (moving)
        fade = worldView ? progress : 1.0f - progress;
    else
        fade = worldView ? 1.0f : 0.0f;
    for (int i = 0; i < kIslandCount; ++i) {
        if (filter != -1 && i != filter)
            continue;
        const Rect2D r = GetIslandRect(i);
        const GL_Color colour = IsIslandSelectable(i) ? COLOR_WHITE.WithAlpha(fade) : GL_Color(125, 125, 125, fade);
        WorldPicture(i)->Render(r.x, r.y, false, colour);
        GL_Color outline(0, 0, 0, 0);
        bool drawn = false;
        if (islandPreview) {
            drawn = highlight;
            outline = kYellow;
        } else if (worldView && (i == hoveredIsland || islands[i].secured) && !(moving && i == previousIsland)) {
            drawn = true;
            outline = islands[i].secured ? kGreen : IsIslandSelectable(i) ? kYellow : COLOR_LIGHT_GRAY;
        }
        if (drawn)
            WorldOutline(i)->Render(r.x, r.y, false, outline.WithAlpha(fade));
    }
    if (filter == -1 && worldView && IsFinalIslandAvailable()) {
        const Rect2D r = GetIslandRect(kFinalIsland);
        WorldPicture(kFinalIsland)->Render(r.x, r.y, false, COLOR_WHITE);
        if (hoveredIsland == kFinalIsland)
            WorldOutline(kFinalIsland)->Render(r.x, r.y, false, kYellow);
    }
    // The island-view picture with its regions.
    int shown = -1;
    if (!worldView)
        shown = island;
    else if (moving && (cameraMode == 2 || cameraMode == 3))
        shown = previousIsland;
    if (filter == -1 && shown >= 0 && shown < kIslandCount) {
        float alpha = moving ? progress : 1.0f;
        if (worldView)
            alpha = moving ? 1.0f - progress : 0.0f;
        ImageData* picture = kIslandPictures.Get(shown);
        const Point at = picture->location + GetIslandLayoutShift(shown);
        // The fade is the pushed colour alone, which the regions share: given the picture as its
        // own colour too, it would fade twice (as the square of the camera's progress).
        PushColor(COLOR_WHITE.WithAlpha(alpha));
        picture->RenderScaled(at.x, at.y, 1.0f / 3.0f, COLOR_WHITE, false);
        if (!worldView) {
            const Point shift = GetIslandLayoutShift(shown);
            PushMatrix();
            TranslateInt(shift.x, shift.y);
            for (auto& r : regions)
                r->Render("", "");
            PopMatrix();
        }
        PopColor();
    }
}

bool GameMap::IsIslandViewStill() const
{
    if (worldView || island < 0 || island >= kIslandCount || cameraMode != 2 || cameraTimer.IsRunning())
        return false;
    const std::pair<float, float> still(0.0f, 0.0f);
    if (mapShaker.GetOffset() != still)
        return false;
    for (const auto& r : regions)
        if (r->shaker.GetOffset() != still)
            return false;
    return true;
}

std::string GameMap::GetIslandViewLook() const
{
    // The world's pictures stand fully faded out under a still island view: only the island's
    // own picture and its regions show.
    char camera[64];
    std::snprintf(camera, sizeof camera, "%.9g %d,%d", static_cast<double>(cameraZoom), cameraCentre.x, cameraCentre.y);
    const ImageData* picture = kIslandPictures.Get(island);
    const Point at = picture->location + GetIslandLayoutShift(island);
    std::string look = "island " + std::to_string(island) + " " + camera + " " + LayerCache::PictureLook(picture) +
                       " " + at.GetString();
    for (const auto& r : regions)
        look += " | " + r->GetShapeLook();
    return look;
}

void GameMap::RenderIslands(bool busy, int filter, bool highlight)
{
    // The touch reset that goes with the busy flag is per-frame state: UpdateIslands does it, so
    // that nothing changes while the map is only drawn (under the escape menu).
    (void)busy;
    if (filter == -1)
        islandBoxes.clear();
    PlaceCamera();
    // The banner's fade and the shake step in UpdateIslands; the drawing only reads them.
    const bool moving = cameraTimer.IsRunning();
    const float progress = cameraTimer.GetDoneShare();

    // The islands and their regions' pictures are the map's scenery; their labels, drawn after,
    // are interface.
    BeginDrawScenery();
    PushMatrix();
    ApplyIslandCamera(mapShaker.GetOffset());
    if (filter != -1 || !islandWithSea)
        DrawIslandScenery(filter, highlight);
    // What moves over the regions' shapes: the spread's wave and the pings.
    if (filter == -1 && !worldView && island >= 0 && island < kIslandCount) {
        const Point shift = GetIslandLayoutShift(island);
        PushColor(COLOR_WHITE.WithAlpha(moving ? progress : 1.0f));
        PushMatrix();
        TranslateInt(shift.x, shift.y);
        DrawRegionSpread();
        for (auto& r : regions)
            r->RenderPing();
        PopMatrix();
        PopColor();
    }
    PopMatrix();
    EndDrawScenery();

    if (filter != -1)
        return;
    if (worldView && !moving && !islandPreview) {
        // The panel of a hovered island hides the labels it stands over: none shows half beside it.
        const bool mouse = (GetInputMode() != INPUT_GAMEPAD || !stickMoving) && !squad.IsWindowOpen();
        const Rect2D panel = mouse && hoveredIsland >= 0 ? IslandInfoRect(*this, hoveredIsland) : Rect2D(0, 0, 0, 0);
        // The threat scanner under the panel, with its title tab, hides the labels it stands over too.
        Rect2D scanner(0, 0, 0, 0);
        if (panel.w > 0) {
            const ScannerLayout layout = LayOutScanner(*this, hoveredIsland, panel);
            if (!layout.types.empty())
                scanner = Rect2D(layout.box.x, layout.box.y - 24, layout.box.w, layout.box.h + 24);
        }
        for (int i = 0; i < kIslandCount; ++i) {
            const Rect2D r = GetIslandScreenRect(i);
            const int lift = i == 3 ? 20 : i == 2 ? 10 : 0;
            const std::string label = GetText(islands[i].secured ? "Island_Secured_Text" : "Island_Unavailable_Text");
            const TextSize size = GetTextSizeForStyle(FONT_BOLD_13, 10000, label);
            const int lx = r.x + r.w / 2 - static_cast<int>(size.x) / 2;
            const int ly = r.y + r.h / 2 - lift;
            // The label may reach a line above its point (a taller script's outline).
            const Rect2D labelRect(lx, ly - static_cast<int>(size.y), static_cast<int>(size.x), 2 * static_cast<int>(size.y));
            if (Overlap(labelRect, panel) || Overlap(labelRect, scanner))
                continue;
            if (islands[i].secured)
                DrawTextOutlinedCentered(FONT_BOLD_13, r.x + r.w / 2, r.y + r.h / 2 - lift, GetText("Island_Secured_Text"), kGreen,
                                         GL_Color(0, 0, 0, 1.0f));
            else if (!IsIslandSelectable(i))
                DrawTextOutlinedCentered(FONT_BOLD_13, r.x + r.w / 2, r.y + r.h / 2 - lift, GetText("Island_Unavailable_Text"),
                                         COLOR_LIGHT_GRAY, GL_Color(0, 0, 0, 1.0f));
        }
    }
    if (!worldView && !moving) {
        for (auto& r : regions) {
            const Rect2D rect = GetRegionScreenRect(r.get());
            r->RenderLabel(rect.x + rect.w / 2, rect.y + rect.h / 2);
        }
        // A region that changed hands says so over its name, over every label.
        for (auto& r : regions) {
            const Rect2D rect = GetRegionScreenRect(r.get());
            r->RenderAlert(rect.x + rect.w / 2, rect.y + rect.h / 2);
        }
    }
    if (!worldView && turn == 4 && !victoryShown && (!towerTimer.IsRunning() || towerTimer.GetDoneShare() > 0.7f)) {
        const Point corner = LuaGetImageLoc(*lua, "island_warning_" + std::to_string(island));
        Rect2D box = GetLayoutBox("map_offensive");
        box.x = corner.x;
        box.y = corner.y - (island == 1 ? 5 : 0);
        if (GetSetting("large_font", 0) == 1) {
            const int need = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, 1000, GetText("Incident_Warning_Title")).x) + 40;
            if (need > box.w) {
                box.x -= need - box.w;
                box.w = need;
            }
        }
        TextData& title = ResourceControl::GetTextData("map_offensive_title");
        TextData& text = ResourceControl::GetTextData("map_offensive_text");
        // The body keeps the text's inset from both sides, and the box grows down to hold it: large
        // or tall scripts (Thai) wrap to more lines than the box was drawn for.
        const int inset = std::max(text.pos.x, 15);
        int wrap = text.width > 0 && text.width < box.w ? text.width : box.w - 30;
        wrap = std::min(wrap, box.w - 2 * inset);
        const std::string body = GetText("Incident_Warning");
        const int bodyHeight = static_cast<int>(GetTextSizeForStyle(FONT_BOLD, wrap, body).y);
        box.h = std::max(box.h, text.pos.y + bodyHeight + 12);
        islandBoxes.push_back(box);
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        DrawTextCentered(FONT_TITLE, box.x + box.w / 2, box.y + title.pos.y, GetText("Incident_Warning_Title"),
                         GL_Color(242, 82, 78, 1.0f));
        DrawTextWrapped(FONT_BOLD, static_cast<float>(box.x + inset), static_cast<float>(box.y + text.pos.y), wrap, body,
                        COLOR_WHITE);
    }
    // The cursor and its hint show in the world view too: a controller player chooses the island
    // with it.
    DrawMapGamepadHints();
    if (mapTutorialId == "Tutorial_IslandNewGame")
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.5f));
}

void GameMap::UpdateRegionSpread()
{
    spreadList.erase(std::remove_if(spreadList.begin(), spreadList.end(),
                                    [this](int r) { return !GetRegion(r) || GetRegion(r)->GetState() == IncidentRegion::STATE_LOST; }),
                     spreadList.end());
    IncidentRegion* source = GetRegion(spreadSource);
    if (!spreadTimer.IsRunning() || !source)
        return;
    // A region pings (with its sound) once the wave drawn over the map has reached its centre.
    const float q = std::max(spreadTimer.GetDoneShare() - 0.05f, 0.0f) / 0.95f;
    const Point c = source->GetPictureCentre();
    for (int r : spreadList) {
        IncidentRegion* region = GetRegion(r);
        const Point rc = region->GetPictureCentre();
        const float dx = static_cast<float>(rc.x - c.x);
        const float dy = static_cast<float>(rc.y - c.y);
        if (std::sqrt(dx * dx + dy * dy) < q * 200.0f)
            region->Ping();
    }
}

void GameMap::DrawRegionSpread()
{
    if (!spreadTimer.IsRunning())
        return;
    IncidentRegion* source = GetRegion(spreadSource);
    if (!source)
        return;
    source->Render("region_red", "region_red_OL");
    for (int r : spreadList)
        GetRegion(r)->Render("region_dark", "");
    const float p = spreadTimer.GetDoneShare();
    const float q = std::max(p - 0.05f, 0.0f) / 0.95f;
    const Point c = source->GetPictureCentre();
    PushStencilMode();
    // An opaque mask (the alpha test drops transparent fragments even though colour writes are
    // off), and a whole disc: a pie ending at 360 degrees stops one step short and would leave a
    // wedge of the wave where the regions never brighten.
    SetStencilMode(STENCIL_WRITE, 4, 4, STENCIL_ALWAYS);
    DrawCircle(c.x, c.y, q * 200.0f, GL_Color(0, 0, 0, 1.0f));
    SetStencilMode(STENCIL_TEST, 4, 4, STENCIL_EQUAL);
    DrawCircle(c.x, c.y, q * 210.0f, GL_Color(255, 255, 255, (1.0f - q) * 0.5f));
    for (int r : spreadList)
        GetRegion(r)->Render("", "");
    PopStencilMode();
}

void GameMap::RenderIslandScreen()
{
    const bool moving = cameraTimer.IsRunning();
    if (moving && (cameraMode == 2 || cameraMode == 3))
        return;
    // A finger that only lands is no hover: a touch shows a region's window once held, and never
    // the island panel (a tap previews the island instead).
    const int input = GetInputMode();
    const bool mouse = input == INPUT_GAMEPAD ? !stickMoving : input != INPUT_TOUCH;
    if (!worldView || IsFinalIslandAvailable()) {
        if (hoveredRegion && hoveredRegion != pendingRegion && !moving && !pendingRegion && (mouse || IsTouchHold())) {
            const Rect2D r = GetRegionScreenRect(hoveredRegion);
            hoveredRegion->RenderInfoWindow(r.x, r.y, r.w, r.h, GetRegionWindowKeepClear());
            if (hoveredRegion->IsFinal())
                DrawTooltipByKey(r.x - (IsStretched() ? 100 : 300), r.y, "FinalMission");
        }
        if (pendingRegion) {
            const Rect2D r = GetRegionScreenRect(pendingRegion);
            pendingRegion->RenderInfoWindow(r.x, r.y, r.w, r.h);
        }
    }
    if (mouse && worldView && !moving && hoveredIsland >= 0 && !islandPreview)
        panelRect = RenderIslandInfo(hoveredIsland);
    if (islandPreview || (moving && cameraMode == 1)) {
        const float fade = moving ? (cameraMode == 1 ? 1.0f - cameraTimer.GetDoneShare() : cameraTimer.GetDoneShare()) : 1.0f;
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f * fade));
        if (previewedIsland >= 0) {
            RenderIslands(false, previewedIsland, selectButton.IsHovered() && IsIslandSelectable(previewedIsland));
            if (islandPreview && !moving) {
                const Rect2D r = GetPreviewIslandRect();
                const bool selectable = IsIslandSelectable(previewedIsland);
                DrawTextCentered(FONT_TITLE, r.x + r.w / 2, r.y + r.h + 10,
                                 GetText(selectable ? "Island_Confirm_Text" : "Island_Unavailable_Text"),
                                 selectable ? kYellow : COLOR_LIGHT_GRAY);
            }
            panelRect = RenderIslandInfo(previewedIsland);
        }
    }
    // The unlock notice of a newly opened island (UnlockWindow) is drawn over the map by the game.
}

std::vector<Rect2D> GameMap::GetRegionWindowKeepClear()
{
    std::vector<Rect2D> boxes = islandBoxes;
    boxes.push_back(squad.islandWindowRect);
    if (!squad.research.IsOpen())
        boxes.push_back(squad.research.GetTabStripRect());
    return boxes;
}

Rect2D GameMap::RenderIslandInfo(int i)
{
    if (i < 0 || i >= kIslandCount)
        return Rect2D(0, 0, 0, 0);
    const int textLanguage = GetTextLanguage();
    const int textFont = FontControl::GetFontStyle(textLanguage, "CorpText");
    const int headFont = FontControl::GetFontStyle(textLanguage, "CorpHeadings");
    const bool selectable = IsIslandSelectable(i);
    Rect2D panel = IslandInfoRect(*this, i);
    const int x = panel.x;
    const int y = panel.y;
    const Corporation& corp = islands[i].corporation;
    if (!selectable) {
        DrawRectOutline(panel.x, panel.y, panel.w, panel.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        DrawTooltipBox(panel);
        DrawTextCentered(headFont, x + panel.w / 2, y + 12, GetText("Island_Locked_Text"), COLOR_WHITE);
        const std::string body = GetText(islands[i].id == 1 ? "Island_Unlock_Single" : "Island_Unlock_Mult") + " " +
                                 GetText("Island_Unlock", std::to_string(islands[i].id));
        DrawTextWrapped(textFont, static_cast<float>(x + 20), static_cast<float>(y + 42), panel.w - 40, body, COLOR_WHITE);
        return panel;
    }
    const std::string description = GetText(corp.description);
    const TextSize wrapped = GetTextSizeForStyle(textFont, 416, description);
    DrawRectOutline(panel.x, panel.y, panel.w, panel.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(panel);
    DrawTextCentered(FONT_TITLE, x + panel.w / 2, y + 14, GetText(corp.name), COLOR_WHITE);
    DrawTextWrapped(textFont, static_cast<float>(x + (panel.w - 416) / 2), static_cast<float>(y + 50), 416, description, COLOR_WHITE);
    int top = y + 50 + static_cast<int>(wrapped.y) + 14;
    DrawLine(static_cast<float>(x + 20), static_cast<float>(top), static_cast<float>(x + panel.w - 20), static_cast<float>(top), 2.0f, COLOR_BLUE_LIGHT);
    DrawTextCentered(headFont, x + panel.w / 4, top + 8, GetText("Island_CEO"), COLOR_WHITE);
    DrawTextCentered(headFont, x + 3 * panel.w / 4, top + 8, GetText("Island_Environment"), COLOR_WHITE);
    top += 34;
    const int px = x + panel.w / 4 - 62;
    DrawRectOutline(px, top, 123, 123, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    // CEO pictures are made at a pilot portrait's size and shown at twice it, as everywhere.
    if (!corp.ceo_image.empty())
        DrawImageScaled("portraits/" + corp.ceo_image + ".png", px, top, COLOR_WHITE, 2.0f);
    const int ex = x + 3 * panel.w / 4 - 62;
    DrawRectOutline(ex, top, 123, 123, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawImage("strategy/corp/" + corp.tileset + "_env.png", COLOR_WHITE, ex, top);
    DrawTextCentered(textFont, x + panel.w / 4, top + 130, GetText(corp.ceo_name), COLOR_WHITE);
    DrawTextCentered(textFont, x + 3 * panel.w / 4, top + 130, GetText(corp.environment), COLOR_WHITE);
    DrawLine(static_cast<float>(x + panel.w / 2), static_cast<float>(top - 30), static_cast<float>(x + panel.w / 2),
             static_cast<float>(top + 150), 2.0f, COLOR_BLUE_LIGHT);
    const Rect2D scanner = RenderThreatScanner(i, panel);
    if (scanner.h > 0)
        panel.h = scanner.y + scanner.h - panel.y;
    return panel;
}

std::vector<std::string> GameMap::GetScannerTypes(int i)
{
    const std::vector<std::string> list = CallLuaMethod<std::vector<std::string>>(*lua, "GAME", "GetIslandList", islands[i].id + 1);
    std::vector<std::string>& types = scannerTypes[i];
    if (types.size() != list.size()) {
        // Each entry names an enemy family: its first tier ("1") is shown; the last entry is the
        // island's leader and is shown as named.
        types.clear();
        for (size_t k = 0; k < list.size(); ++k)
            types.push_back(k + 1 < list.size() ? list[k] + "1" : list[k]);
    }
    return types;
}

Rect2D GameMap::RenderThreatScanner(int i, const Rect2D& panel)
{
    const ScannerLayout layout = LayOutScanner(*this, i, panel);
    const std::vector<std::string>& types = layout.types;
    if (types.empty())
        return Rect2D(0, 0, 0, 0);
    const std::vector<int>& widths = layout.widths;
    const int textFont = layout.textFont;
    const std::string& vek = layout.vek;
    const std::string& boss = layout.boss;
    const int gap = layout.gap, spriteH = layout.spriteH, vekW = layout.vekW, bossW = layout.bossW, rowW = layout.rowW;
    const Rect2D box = layout.box;
    DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(box);
    // The title sits on a tab on the box's top edge, with a slanted end on each side.
    const std::string title = GetText("Island_Threat_Scanner_Text");
    const int titleW = static_cast<int>(GetTextSizeForStyle(FONT_BOLD, 10000, title).x) + 20;
    const int tabX = box.x + box.w / 2 - titleW / 2;
    const int tabTop = box.y - 24;
    DrawRect(static_cast<float>(tabX), static_cast<float>(tabTop), static_cast<float>(titleW), 24.0f, COLOR_BLUE_LIGHT);
    // The triangles take their colour in the 0..1 range, where the rectangle takes the palette's.
    DrawTriangle(static_cast<float>(tabX), static_cast<float>(tabTop), static_cast<float>(tabX), static_cast<float>(box.y),
                 static_cast<float>(tabX - 20), static_cast<float>(box.y), COLOR_BLUE_LIGHT.Normalize());
    DrawTriangle(static_cast<float>(tabX + titleW), static_cast<float>(tabTop), static_cast<float>(tabX + titleW),
                 static_cast<float>(box.y), static_cast<float>(tabX + titleW + 20), static_cast<float>(box.y),
                 COLOR_BLUE_LIGHT.Normalize());
    DrawTextCentered(FONT_BOLD, tabX + titleW / 2, tabTop + 4, title, COLOR_WHITE);
    int x = box.x + box.w / 2 - rowW / 2;
    const int mid = box.y + box.h / 2;
    if (!vek.empty()) {
        DrawTextWrapped(textFont, static_cast<float>(x), static_cast<float>(mid - 8), 10000, vek, COLOR_WHITE);
        x += vekW;
    }
    static const char* const kJellies[] = {"Jelly_Health", "Jelly_Boost", "Jelly_Armor", "Jelly_Regen",
                                          "Jelly_Explode", "Jelly_Fire", "Jelly_Spider"};
    static const int kJellyStatus[] = {1, 11, 5, 4, 6, 10, 9};
    for (size_t k = 0; k < types.size(); ++k) {
        if (k + 1 == types.size()) {
            DrawTextWrapped(textFont, static_cast<float>(x), static_cast<float>(mid - 8), 10000, boss, COLOR_WHITE);
            x += bossW;
        }
        Pawn::DrawTypeImage(*lua, 1.0f, -1, x, mid - spriteH / 2, types[k], GL_Color(0, 0, 0, 1.0f));
        for (int j = 0; j < 7; ++j)
            if (types[k].rfind(kJellies[j], 0) == 0) {
                const std::string icon = "combat/icons/icon_" + Pawn::MutationName(kJellyStatus[j]) + "_glow.png";
                DrawImage(icon, COLOR_WHITE, x + widths[k] - 20, mid - spriteH / 2);
            }
        x += widths[k] + gap;
    }
    return box;
}

void GameMap::RenderEndWarning()
{
    if (!towerTimer.IsRunning() || spreadTimer.IsRunning())
        return;
    const std::string text = GetText("Island_End_Warning");
    const int textLanguage = GetTextLanguage();
    int font = FONT_BOLD;
    float fontScale = 1.0f;
    static const int kLanguages[] = {2, 10, 11, 12, 15, 17};
    static const int kFonts[] = {110, 210, 310, 410, 510, 610};
    for (int k = 0; k < 6; ++k)
        if (textLanguage == kLanguages[k]) {
            font = kFonts[k];
            fontScale = 0.5f;
        }
    const float width = GetTextSizeForStyle(font, 10000, text).x * fontScale;
    const float banner = width + 25.0f <= 275.0f ? 4.0f : 3.0f;
    const float m = warningFade.duration / 2.0f;
    const float a = m > 0.0f ? std::clamp((m - std::fabs(warningFade.time - m)) / m, 0.0f, 1.0f) : 1.0f;
    const GL_Color colour = COLOR_WHITE.WithAlpha(a);
    PushMatrix();
    TranslateInt(ScreenSizeX() / 2, ScreenSizeY() - 150);
    ScaleUniform(banner);
    const int half = static_cast<int>(width / 2.0f);
    DrawImage("ui/strategy/text_shadow_left.png", colour, -half - 12, -6);
    ImageData* middle = ResourceControl::GetImage("ui/strategy/text_shadow_middle.png");
    for (int x = -half; x < half; x += std::max(1, middle->GetWidth()))
        DrawImage("ui/strategy/text_shadow_middle.png", colour, x, -6);
    DrawImage("ui/strategy/text_shadow_right.png", colour, half, -6);
    PushMatrix();
    ScaleUniform(fontScale);
    DrawTextCentered(font, 0, 0, text, GL_Color(242, 82, 78, colour.a));
    PopMatrix();
    PopMatrix();
}

void GameMap::DrawMapGamepadHints()
{
    if (GetInputMode() != INPUT_GAMEPAD || pendingRegion || islandPreview)
        return;
    if (!worldView && (turn == 5 || victoryShown))
        return;
    // While a window stands over the map (the squad's, the picture tutorial, the unlock notice, the
    // question box, and the game's own escape menu, options and questions over the whole map) the
    // controller works that window: the map's cursor and its Select hint would show through its
    // dimming, the hint under the window's own hint row.
    if (squad.IsWindowOpen() || tutorialAnim.IsOpen() || GetUnlockWindow().open || confirm.open ||
        squad.padHintsCovered)
        return;
    bool active;
    if (worldView)
        active = hoveredIsland >= 0 && IsIslandSelectable(hoveredIsland);
    else
        active = hoveredRegion && hoveredRegion->GetState() == IncidentRegion::STATE_MISSION && !pendingRegion;
    GamepadHintList hints(1);
    hints[0].button = 0;
    hints[0].text = GetText("Gamepad_Select");
    hints[0].active = active;
    DrawGamepadHints(true, 12, hints, ScreenSizeX() / 2, ScreenSizeY() - 75);
    const int hintWidth = GetGamepadHintsWidth(hints, 12);
    islandBoxes.push_back(Rect2D(ScreenSizeX() / 2 - hintWidth / 2, ScreenSizeY() - 75, hintWidth, 30));
    const int cx = static_cast<int>(cursorX);
    const int cy = static_cast<int>(cursorY);
    if (active)
        DrawImage("gamepad/cursor_on.png", COLOR_WHITE, cx - 25, cy - 25);
    else
        DrawImage("gamepad/cursor_off.png", COLOR_WHITE, cx - 21, cy - 21);
}

void GameMap::UpdateMapCursor()
{
    if (pendingRegion)
        return;
    if (!mapTutorialId.empty() || (!worldView && turn == 5)) {
        cursorX = cursorY = -1.0f;
        return;
    }
    if (cursorX == -1.0f && cursorY == -1.0f) {
        cursorX = static_cast<float>(ScreenSizeX() / 2 - 50);
        cursorY = static_cast<float>(ScreenSizeY() / 2);
    }
    // The stick moves the cursor, faster the further it is pushed (squared), clamped to the screen.
    const float sx = GamepadStick[0];
    const float sy = GamepadStick[1];
    const bool wasMoving = stickMoving;
    stickMoving = sx != 0.0f || sy != 0.0f;
    if (stickMoving) {
        const float length = std::sqrt(sx * sx + sy * sy);
        const float strength = std::min(length, 1.0f);
        const float step = g_fFrameDelta * 45.0f * GetJoystickFactor() * strength * strength;
        cursorX = std::clamp(cursorX + sx / length * step, 0.0f, static_cast<float>(ScreenSizeX()));
        cursorY = std::clamp(cursorY + sy / length * step, 0.0f, static_cast<float>(ScreenSizeY()));
    }
    IslandMouseMove(static_cast<int>(cursorX), static_cast<int>(cursorY));
    // Where a push of the stick left the cursor, and what it lights there: the log tells a tester
    // (and the whole-program tests) what a controller player points at.
    if (wasMoving && !stickMoving) {
        std::string over;
        if (worldView)
            over = hoveredIsland >= 0 ? "island " + std::to_string(hoveredIsland) : "no island";
        else
            over = hoveredRegion ? "region " + std::to_string(GetRegionIndex(hoveredRegion)) : "no region";
        Log("Map: the cursor stops at %d, %d over %s\n", static_cast<int>(cursorX), static_cast<int>(cursorY), over.c_str());
    }
}

void GameMap::LayoutRegionButtons()
{
    const Point base = LuaGetImageLoc(*lua, "event_queue");
    for (size_t r = 0; r < regions.size(); ++r)
        regions[r]->SetButtonPosition(Point(base.x, base.y + 55 * static_cast<int>(r)));
}

// ---------------------------------------------------------------- input

void GameMap::IslandMouseMove(int x, int y)
{
    if (spreadTimer.IsRunning() || towerTimer.IsRunning() || !mapTutorialId.empty() || cameraTimer.IsRunning())
        x = y = -1;
    if (pendingRegion) {
        pendingRegion->MouseMove(x, y);
        return;
    }
    IncidentRegion* previous = hoveredRegion;
    hoveredRegion = nullptr;
    if (worldView) {
        selectButton.hitRect = islandPreview ? GetPreviewIslandRect() : Rect2D(-1, -1, 0, 0);
        selectButton.MouseMove(x, y, false);
        if (islandPreview)
            return;
        const int g = GetIslandAt(x, y);
        if (g != -1 && g != hoveredIsland)
            PlaySound("/ui/map/highlight_region");
        hoveredIsland = g;
        if (g == kFinalIsland)
            hoveredRegion = finalRegion.get();
        return;
    }
    hoveredIsland = -1;
    // Region shapes live in map coordinates: the pointer goes through the island view's camera.
    const Point o = GetMapOrigin();
    const Point shift = GetIslandLayoutShift(island);
    Point p(-1, -1);
    if (x >= 0 && y >= 0 && cameraZoom > 0.0f)
        p = Point(static_cast<int>(std::floor((x - o.x) / cameraZoom)) + cameraCentre.x - shift.x,
                  static_cast<int>(std::floor((y - o.y) / cameraZoom)) + cameraCentre.y - shift.y);
    islandPointer = p;
    IncidentRegion* found = nullptr;
    for (auto& r : regions) {
        r->MouseMove(p.x, p.y);
        if (r->IsClicked())
            found = r.get();
    }
    if (found && found != previous)
        PlaySound("/ui/map/highlight_region");
    hoveredRegion = found;
}

void GameMap::IslandMouseClick()
{
    if (pendingRegion) {
        pendingRegion->Click();
        return;
    }
    if (worldView) {
        if (islandPreview && selectButton.IsHovered()) {
            // The Select button (the previewed island) lands on the release over it of this press
            // (IslandMouseRelease), as every button of the game acts: a finger that slides off the
            // island before it lifts lands nowhere. A press left over from before is forgotten.
            selectButton.pressingButton = 0;
            FeedMouseButton(selectButton, INPUT_PRESSED, MOUSE_LEFT);
            return;
        }
        if (islandPreview) {
            const Point m = GetMousePosition();
            if (m.x > panelRect.x && m.x < panelRect.x + panelRect.w && m.y > panelRect.y && m.y < panelRect.y + panelRect.h)
                return;
            BackToWorldView();
        }
        ConfirmIsland();
        if (worldView && hoveredIsland >= 0 && hoveredIsland < kIslandCount) {
            islandPreview = GetInputMode() == INPUT_TOUCH;
            if (islandPreview) {
                ResetMousePosition();
                SetCameraMode(0);
                previewedIsland = hoveredIsland;
            }
        }
    }
    if (hoveredRegion && hoveredRegion->GetState() == IncidentRegion::STATE_MISSION) {
        const SDL_Keymod mods = SDL_GetModState();
        if ((mods & KMOD_CTRL) && GetSetting("debug", 0) == 1 && !hoveredRegion->IsFinal()) {
            hoveredRegion->MarkSecured();
            RevealRegions(GetRegionIndex(hoveredRegion));
            AdvanceTurn();
        } else {
            OpenRegion();
        }
    }
}

void GameMap::IslandMouseRelease()
{
    if (pendingRegion) {
        pendingRegion->Release();
        return;
    }
    // The release ends the Select button's press wherever it comes; only over the island, with its
    // preview still up, does it land there.
    const bool selected = FeedMouseButton(selectButton, INPUT_RELEASED, MOUSE_LEFT);
    if (selected && worldView && islandPreview && previewedIsland >= 0) {
        hoveredIsland = previewedIsland;
        ConfirmIsland();
    }
}

Rect2D GameMap::GetPreviewIslandRect() const
{
    if (previewedIsland < 0 || previewedIsland >= kIslandCount)
        return Rect2D(-1, -1, 0, 0);
    // The preview's camera (mode 0): the island's centre moved right, at one and a half times the
    // map's scale, about the map's origin.
    const float s = static_cast<float>(GetMapScale());
    const float zoom = 1.5f * s;
    const Point centre = GetIslandCentre(previewedIsland) + Point(s <= 2.0f ? 105 : 75, 0);
    const Point o = GetMapOrigin();
    const Rect2D r = GetIslandRect(previewedIsland);
    return Rect2D(o.x + static_cast<int>(std::lround((r.x - centre.x) * zoom)),
                  o.y + static_cast<int>(std::lround((r.y - centre.y) * zoom)),
                  static_cast<int>(std::lround(r.w * zoom)), static_cast<int>(std::lround(r.h * zoom)));
}

void GameMap::ConfirmIsland()
{
    if (!worldView || hoveredIsland < 0 || hoveredIsland >= kIslandCount)
        return;
    if (!IsIslandSelectable(hoveredIsland) || islands[hoveredIsland].secured)
        return;
    if (GetInputMode() == INPUT_TOUCH && !islandPreview)
        return;
    const int chosen = hoveredIsland;
    ChooseIsland(chosen);
    if (worldView)
        return;
    SetCameraMode(2);
    islandPreview = false;
    hoveredIsland = -1;
    ClearTips();
    PlaySound("/ui/map/map_flyin");
}

void GameMap::OpenRegion()
{
    if (!hoveredRegion || hoveredRegion->GetState() != IncidentRegion::STATE_MISSION || hoveredRegion == pendingRegion)
        return;
    OpenRegion(GetRegionIndex(hoveredRegion));
}

void GameMap::IslandControllerButton(bool pressed, int button)
{
    if (button == 9)
        button9 = pressed;
    if (!pressed)
        return;
    if (pendingRegion) {
        pendingRegion->ControllerButton(1, button);
        return;
    }
    if (button == 0) {
        ConfirmIsland();
        OpenRegion();
    }
}

void GameMap::IslandKeyDown(int key)
{
    if ((key == 27 || key == 0x4000010E) && pendingRegion) {
        if (pendingRegion->IsInfoOpen())
            pendingRegion->CloseInfo();
        CancelPendingRegion();
    }
}

void GameMap::BackToWorldView()
{
    hoveredIsland = -1;
    islandPreview = false;
    if (GetInputMode() == INPUT_TOUCH)
        ResetMousePosition();
    SetCameraMode(1);
}
