// The board's two drawing passes: the map (shadow, stencil, cave border, the tile layers, arcs,
// projectiles, weather) and the overlay (previews and turn order), plus the smaller drawing
// services the board offers its callers.
#include <algorithm>
#include <cmath>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/board/Tileset.h"
#include "game/view/SpaceDraw.h"
#include "game/view/PawnDraw.h"
#include "game/units/Pawn.h"

namespace {
const ImageRef kMapShadow("combat/map_shadow.png");
const ImageRef kMapShadowFinal("combat/map_shadow_final.png");
const ImageRef kFadeaway("combat/square_fadeaway.png");

void ShakeOffset(const Board& board)
{
    if (board.timeLeft > 0.0f) {
        std::pair<float, float> o = board.GetOffset();
        Translate(o.first, o.second, 0.0f);
    }
}
}  // namespace

void Board::Render(int mode)
{
    // The board's tiles, buildings and units overlap each other by design (in a battle and in a
    // mission window's preview); the interface around them is drawn apart.
    ScopedDrawScenery scenery;
    StepRender(mode);
    if (mode != 3) {
        RenderGround(mode);
        RenderStanding(mode);
        return;
    }
    PushMatrix();
    PlaceDrawing();
    kMapShadowFinal.Get()->Render(COLOR_WHITE);
    ShakeOffset(*this);
    // Everything until the end of the pass lands only where the stencil image wrote nothing.
    PushStencilMode();
    SetStencilMode(STENCIL_WRITE, 2, 2, STENCIL_GREATER);
    DrawImage("main_menus/map_stencil.png", GL_Color(255.0f, 0.0f, 0.0f, 1.0f), 0, 0);
    SetStencilMode(STENCIL_TEST, 2, 2, STENCIL_NOT_EQUAL);
    RenderCaveWalls();
    RenderSpacesWhole();
    RenderAboveSpaces(mode);
    PopStencilMode();
    PopMatrix();
}

void Board::StepRender(int mode)
{
    slideTracker.Update();
    if (mode == 1)
        UpdateSpaceAnimations();
}

void Board::PlaceDrawing() const
{
    if (slideMode == 1) {
        float h = static_cast<float>(ScreenSizeY());
        if (!slideTracker.reverse)
            h = -h;
        int o = static_cast<int>(h * 1.1f);
        float p = slideTracker.duration > 0.0f ? std::clamp(slideTracker.time / slideTracker.duration, 0.0f, 1.0f)
                                               : 0.0f;
        Translate(0.0f, static_cast<float>(o) * p, 0.0f);
    }
    const float s = GetCurrentScale();
    Scale(s, s, 1.0f);
}

void Board::RenderGround(int mode)
{
    ScopedDrawScenery scenery;
    PushMatrix();
    PlaceDrawing();
    if (mode == 0 && width == 8)
        kMapShadow.Get()->Render(COLOR_WHITE);
    ShakeOffset(*this);
    RenderCaveWalls();
    RenderLayer(0);
    PopMatrix();
}

void Board::RenderStanding(int mode)
{
    ScopedDrawScenery scenery;
    PushMatrix();
    PlaceDrawing();
    ShakeOffset(*this);
    RenderLayer(1);
    RenderLayer(2);
    RenderAboveSpaces(mode);
    PopMatrix();
}

void Board::RenderCaveWalls()
{
    if (!isCave)
        return;
    float v = GetVisibility();
    if (v != 1.0f)
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, v));
    for (int i = 0; i < 8 && i + 8 < static_cast<int>(caveTiles.size()); ++i) {
        PushMatrix();
        Point p = ToScreen(i, 0);
        Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
        caveTiles[static_cast<size_t>(i)].Draw(false, 0, -86);
        PopMatrix();
        PushMatrix();
        p = ToScreen(0, i);
        Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
        LavaTile& tile = caveTiles[static_cast<size_t>(8 + i)];
        tile.Draw(true, -tile.GetWidth(), -86);
        PopMatrix();
    }
    if (v != 1.0f)
        PopColor();
}

void Board::RenderAboveSpaces(int mode)
{
    for (const ProjectileAnimation& arc : arcPreviews)
        arc.DrawArcPreview();
    for (auto& flying : flyingAnimations)
        if (flying)
            flying->Draw();
    if (mode == 1) {
        for (const Point& p : spawnMarkers) {
            BoardSpace& space = GetSpace(p);
            // The marker stands still in the preview; stopped as a finished one-shot, so that the
            // battle this board becomes is not held busy by it.
            if (!space.bEmerging) {
                space.animEmergeStart.Restart();
                StopAnimation(space.animEmergeStart);
            }
            space.bEmerging = true;
        }
        spawnMarkers.clear();
    }
    weather.Render();
    RenderFinalBomb();
}

void Board::RenderLayer(int layer)
{
    const int previous = GetDrawLayer();
    SetDrawLayer(layer);
    for (size_t x = 0; x < spaces.size(); ++x) {
        for (size_t y = 0; y < spaces[x].size(); ++y) {
            PushMatrix();
            Point p = ToScreen(static_cast<int>(x), static_cast<int>(y));
            Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
            spaces[x][y].Draw(layer, false);
            if (layer == 2 && Point(static_cast<int>(x), static_cast<int>(y)) == bombSpace) {
                float a = 1.0f;
                if (beepTracker.running && beepTracker.duration > 0.0f) {
                    float half = beepTracker.duration / 2.0f;
                    a = std::fabs(beepTracker.time - half) / half;
                }
                DrawImage("units/mission/bomb_lights.png", GL_Color(1.0f, 1.0f, 1.0f, a));
            }
            PopMatrix();
        }
    }
    SetDrawLayer(previous);
}

void Board::RenderSpacesWhole()
{
    const int previous = GetDrawLayer();
    for (size_t x = 0; x < spaces.size(); ++x) {
        for (size_t y = 0; y < spaces[x].size(); ++y) {
            PushMatrix();
            Point p = ToScreen(static_cast<int>(x), static_cast<int>(y));
            Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
            for (int layer = 0; layer < 3; ++layer) {
                SetDrawLayer(layer);
                spaces[x][y].Draw(layer, false);
            }
            PopMatrix();
        }
    }
    SetDrawLayer(previous);
}

void Board::RenderOverlay()
{
    // The marks over the spaces (aiming arrows, attack-order numbers, a forest's glow, the units'
    // turn icons and alerts) belong to the board, drawn under the interface: a panel over them is
    // no fault of the panel, and they overlap each other by design.
    ScopedDrawScenery scenery;
    PushMatrix();
    const float s = GetCurrentScale();
    Scale(s, s, 1.0f);
    ShakeOffset(*this);
    // The board's wish for the health bars reaches every unit before the overlays are drawn.
    for (Pawn* unit : pawns)
        if (unit)
            unit->look.iShowBar = iBarMark;
    RenderLayer(3);
    const int previous = GetDrawLayer();
    SetDrawLayer(4);
    SetFlyingUnitsDrawn(false);
    RenderIcons();
    SetFlyingUnitsDrawn(true);
    if (turnOrderStart >= 0)
        RenderTurnOrder();
    SetDrawLayer(previous);
    PopMatrix();
}

void Board::RenderIcons()
{
    for (size_t x = 0; x < spaces.size(); ++x) {
        for (size_t y = 0; y < spaces[x].size(); ++y) {
            BoardSpace& space = spaces[x][y];
            if (space.markedDamage.bSimpleMark)
                continue;
            PushMatrix();
            Point p = ToScreen(static_cast<int>(x), static_cast<int>(y));
            Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
            float dy = space.GetBounceOffset();
            float a = std::min(space.GetBounceAlpha(), 1.0f);
            if (dy != 0.0f)
                Translate(0.0f, dy, 0.0f);
            if (a != 1.0f)
                PushColor(GL_Color(1.0f, 1.0f, 1.0f, a));
            if (space.bounce.mode != 3)
                space.DrawPreview();
            if (a != 1.0f)
                PopColor();
            PopMatrix();
        }
    }
}

void Board::RenderTurnOrder()
{
    int c = turnOrderStart;
    for (Pawn* unit : pawns) {
        if (!unit)
            continue;
        if (unit->GetTeam() == TEAM_PLAYER &&
            (unit->IsTeam(TEAM_BOTS) || unit->GetType() == "Filler_Pawn" || !unit->IsNeutral()))
            continue;
        if (!unit->IsPowered())
            continue;
        if (unit->GetWeaponCount() <= 1 && unit->GetLeader() == 0)
            continue;
        // The number rides with the unit as it is drawn (a sliding or shaking unit takes it along).
        float px = 0.0f;
        float py = 0.0f;
        unit->GetDrawPosition(px, py);
        DrawImageScaled("combat/icons/damage_" + std::to_string(std::abs(c)) + ".png", static_cast<int>(px) - 9,
                        static_cast<int>(py) + 9, COLOR_RED);
        ++c;
    }
}

void Board::SetTurnOrderStart(int n)
{
    if (n >= 0 && turnOrderStart < 0)
        PlaySound("/ui/battle/turnorder_mouseover");
    turnOrderStart = n;
}

void Board::DrawSpaceTile(int x, int y)
{
    // The unit on the space counts as leaving for this call: the panel shows the space and its
    // unit, never the unit's colour on the space.
    BoardSpace& space = GetSpace(x, y);
    space.Draw(0, true);
    Pawn* standing = space.HasPawn(true) ? space.GetFirstPawn() : nullptr;
    const bool marked = standing && !standing->bLeaving;
    if (marked)
        standing->bLeaving = true;
    float dy = space.GetBounceOffset();
    float a = std::min(space.GetBounceAlpha(), 1.0f);
    PushMatrix();
    if (dy != 0.0f)
        Translate(0.0f, dy, 0.0f);
    if (a != 1.0f)
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, a));
    if (dy <= 3.0f && !IsAnimationRunning(space.look.animTentacleGrabFront))
        space.DrawBuildingsAndUnits(true);
    if (a != 1.0f)
        PopColor();
    PopMatrix();
    kFadeaway.Get()->Render(-28, 1, false, COLOR_WHITE);
    if (marked)
        standing->bLeaving = false;
}

std::string Board::GetMarkImage(int x, int y) const { return GetSpace(x, y).GetMarkImage(); }

void Board::BuildCave()
{
    isCave = true;
    if (!caveTiles.empty())
        return;
    caveTiles.resize(16);
    caveTiles[0].SetTile("top_L");
    for (size_t i = 1; i <= 14; ++i)
        caveTiles[i].SetTile(std::to_string(EngineRand() % 3 + 1));
    caveTiles[7].SetTile("end");
    caveTiles[8].SetTile("top_R");
    caveTiles[15].SetTile("end");
}

void Board::UpdateSpaceAnimations()
{
    for (auto& column : spaces) {
        for (BoardSpace& space : column) {
            space.UpdateAnimations();
            space.StepLookAnimations();
        }
    }
    // A board drawn without its update (a mission window's preview) plays its units' status
    // layers as it draws, as it plays its spaces' animations: a unit in water or on fire moves.
    for (Pawn* unit : pawns)
        if (unit)
            unit->AdvanceStatusLayers();
}

void Board::StepLook()
{
    // Once a tileset is shown its ground goes to one texture, here between frames rather than at
    // its load (the game loads one as it starts, long before a board is seen).
    PackGroundPictures(GetTileImages());
    PackUnitPictures(pawns);
    anyZoneFlag = false;
    for (auto& column : spaces) {
        for (BoardSpace& space : column) {
            space.StepLook();
            if (space.look.bWaterfallShown)
                anyZoneFlag = true;
        }
    }
    AdvancePawnLooks(pawns);
}

namespace {
bool s_popTextsHeld = false;
}

void SetPopTextsHeld(bool held) { s_popTextsHeld = held; }

void DrawPopText(BoardSpace& space)
{
    if (s_popTextsHeld || space.look.popTextDelay > 0.0f || space.look.popText.empty() || !space.look.popTextTracker.running)
        return;
    // The tracker is advanced by the space's per-frame step; drawing it twice must not speed it up.
    float p = space.look.popTextTracker.GetProgress();
    float alpha = p < 0.1f ? p / 0.1f : (p > 0.9f ? (1.0f - p) / 0.1f : 1.0f);
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, alpha));
    TextSize size = GetTextSize(FontControl::GetFont(FONT_BOLD), 150, FONT_BOLD, space.look.popText);
    int w = static_cast<int>(size.x) + 15;
    int h = static_cast<int>(size.y) + 10;
    int x = -(w / 2);
    int y = static_cast<int>(-(p * 10.0f));
    PushMatrix();
    // The box keeps its screen size at any zoom: the scale undone is the one its board is drawn at.
    // The largest zoom the window allows is that scale only on a board that zooms itself; undoing
    // it on a battle board drawn at 1 drew the box at half size, where a pixel font loses every
    // other row of its letters.
    const Board* board = space.GetOwner();
    const float zoom = board ? board->GetCurrentScale() : static_cast<float>(GetBoardScale());
    const float k = zoom > 0.0f ? 1.0f / zoom : 1.0f;
    Scale(k, k, 1.0f);
    DrawRectOutline(x, y, w, h, 1, COLOR_WHITE, COLOR_BLACK.WithAlpha(0.75f));
    DrawTooltipBox(x, y, w, h);
    DrawTextCenteredAtScaled(FONT_BOLD, x + static_cast<int>(std::lround(w * 0.5)) + 3,
                             y + static_cast<int>(std::lround(h * 0.5)) + 3, 150, space.look.popText, COLOR_WHITE);
    PopMatrix();
    PopColor();
}

// The final bomb's beeps quicken each drawn frame, and the blast it leaves grows from its space.
void Board::RenderFinalBomb()
{
    bombExplosionScale = 0.0f;
    if (!IsValid(bombSpace))
        return;
    if (beepTracker.running) {
        beepTracker.Update();
        if (!beepTracker.running) {
            beepTracker.duration = std::max(beepTracker.duration * 0.945f, 0.15f);
            beepTracker.Start(0.0f);
            Report(FeedbackEvent(FeedbackKind::BombBeep, bombSpace));
        }
    }
    if (bombTracker.running) {
        bombTracker.Update();
        float t = std::clamp(bombTracker.GetProgress(), 0.0f, 1.0f);
        bombExplosionScale = t * 20.0f;
    }
    if (bombExplosionScale > 0.0f) {
        // The blast grows from the bomb's space until it fills the screen.
        const ImageData* blast = ResourceControl::GetImage("main_menus/final_bomb_explosion.png");
        const Point p = ToScreen(bombSpace.x, bombSpace.y);
        const float w = static_cast<float>(blast->GetWidth()) * bombExplosionScale;
        const float h = static_cast<float>(blast->GetHeight()) * bombExplosionScale;
        blast->RenderScaled(static_cast<int>(static_cast<float>(p.x) - w / 2.0f),
                            static_cast<int>(static_cast<float>(p.y) - h / 2.0f), bombExplosionScale, COLOR_WHITE,
                            false);
    }
}
