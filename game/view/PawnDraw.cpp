// How a unit looks: its sprite on the board with its status tints, overlays, ice and shields, its
// overlay (health bar, turn marks, space marks, experience markers), its sprite on other screens,
// and the colours by which it is highlighted. Drawing changes no rule state: the timers it shows
// run in the per-frame update (an arrival that has ended is marked as over here).
#include <algorithm>
#include <climits>
#include <cmath>

#include "Utilities/ImageRef.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameNumber.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/board/SpaceDamage.h"
#include "game/units/UnitTypeImage.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/view/PawnDraw.h"

namespace {
constexpr int kBody = 0, kBroken = 1, kWaterBroken = 2, kEmerge = 3, kWater = 4, kActive = 5, kDeath = 6, kOff = 7,
              kNoShadow = 8, kNotDrawn = 9;
const GL_Color kSalmon(255.0f, 155.0f, 141.0f, 1.0f);
const GL_Color kMagenta(255.0f, 0.0f, 255.0f, 1.0f);
const GL_Color kOrange(255.0f, 127.0f, 0.0f, 1.0f);
const GL_Color kPurple(114.0f, 30.0f, 183.0f, 1.0f);
// Icons a unit draws every frame by its status, buff or the mark on its space.
const ImageRefsByKey kIcons("combat/icons/icon_", ".png");
const ImageRefsByKey kGlowIcons("combat/icons/icon_", "_glow.png");
const ImageRef kBossGlow("combat/icons/icon_boss_glow.png");
const ImageRef kPsionGlow("combat/icons/icon_purple_glow.png");
const ImageRef kIceBlock("combat/iceblock.png");
const ImageRef kArmorIcon("combat/icons/icon_armor.png");
// The shield's two halves, by the unit's shield picture.
const ImageRefsByKey kShieldBacks("", "_back.png");
const ImageRefsByKey kShieldFronts("", "_front.png");

bool IsPlainWhite(const GL_Color& c) { return c.r == 255.0f && c.g == 255.0f && c.b == 255.0f; }
bool Has(const std::vector<Animation>& anims, int i)
{
    return i >= 0 && i < static_cast<int>(anims.size()) && !anims[static_cast<size_t>(i)].empty;
}
GL_Color Alpha(const GL_Color& c, float a) { return c.Normalize().WithAlpha(a); }

// The overlays of one status: two animations at random places around the sprite's centre.
void MakeOverlays(std::vector<Animation>& list, const std::string& base, bool cb, int cx, int cy, int xLo, int xHi,
                  int yLo, int yHi)
{
    Point previous(-1000, -1000);
    for (int i = static_cast<int>(list.size()); i < 2; ++i) {
        Point offset;
        for (int tries = 0; tries < 10; ++tries) {
            offset = Point(xLo + EngineRand() % (xHi - xLo + 1), yLo + EngineRand() % (yHi - yLo + 1));
            if (std::abs(offset.x - previous.x) > 10 || std::abs(offset.y - previous.y) > 10)
                break;
        }
        previous = offset;
        Animation overlay(base + std::to_string(i) + (cb ? "_cb" : ""));
        overlay.posX = cx + offset.x - static_cast<int>(static_cast<float>(overlay.definition.frameWidth) *
                                                         overlay.scale / 2.0f);
        overlay.posY = cy + offset.y - static_cast<int>(static_cast<float>(overlay.definition.frameHeight) *
                                                         overlay.scale / 2.0f);
        list.push_back(std::move(overlay));
    }
}

// The health bar: its cells in the colour (grey for an armoured unit, which also gets a frame of
// its own), its edge in the frame colour.
void DrawBar(Pawn& unit, int x, int y, const GL_Color& colour, const GL_Color& frame)
{
    const bool armored = unit.IsArmored();
    GL_Color cell = armored ? GL_Color(75.0f, 75.0f, 75.0f, 1.0f) : colour;
    Rect2D r = unit.state.health.Draw(x, y, cell, frame);
    if (!armored)
        return;
    DrawRect(static_cast<float>(r.x - 2), static_cast<float>(r.y - 2), static_cast<float>(r.w + 4),
             static_cast<float>(r.h + 4), COLOR_BLACK);
    DrawRect(static_cast<float>(r.x + 1), static_cast<float>(r.y + 1), static_cast<float>(r.w - 2),
             static_cast<float>(r.h - 2), COLOR_LIGHT_GRAY);
    unit.state.health.Draw(x, y, cell, frame);
}

// A mech of the squad waiting for the board to fly it in is not on the board yet: it carries the
// leaving flag and stands in the board's list of mechs still to come down.
bool IsAwaitingDrop(const Pawn& unit)
{
    if (!unit.bLeaving || !unit.board || unit.board->travelMode != 0)
        return false;
    const std::vector<Pawn*>& waiting = unit.board->leavingMechs;
    return std::find(waiting.begin(), waiting.end(), &unit) != waiting.end();
}
}  // namespace

GL_Color Pawn::GetEnemyColor() const
{
    return GetSetting("colorblind", 0) == 1 ? GL_Color(242.0f, 110.0f, 225.0f, 1.0f)
                                            : GL_Color(156.0f, 76.0f, 76.0f, 1.0f);
}

GL_Color Pawn::GetSelectColor() const
{
    if (!IsSelected())
        return look.tint;
    if (iTeamId == TEAM_PLAYER && !bNeutral)
        return deployState == 3 ? kSalmon : COLOR_GREEN;
    if (iTeamId == TEAM_ENEMY)
        return IsColorblind() ? GetEnemyColor() : COLOR_RED;
    return COLOR_YELLOW;
}

GL_Color Pawn::GetDeployColor() const
{
    if (deployState == 0)
        return iTeamId == TEAM_PLAYER ? GL_Color(178.0f, 186.0f, 154.0f, 1.0f) : GL_Color(144.0f, 150.0f, 179.0f, 1.0f);
    if (deployState == 3)
        return kSalmon;
    return IsSelected() ? COLOR_GREEN : COLOR_YELLOW;
}

void Pawn::SetTint(const GL_Color& colour)
{
    if (board)
        look.tint = colour;
}

std::string Pawn::GetImage(LuaEnv& env, const std::string& typeName)
{
    std::string image = CallLuaMethod<std::string>(env, typeName, "GetImage");
    if (!image.empty() && !Animation(image + "_ns").empty)
        return image + "_ns";
    return image;
}

namespace {
// The picture a unit type is drawn as: the random and custom squads' placeholders are
// animations of their own name, any other type its sprite.
std::string TypeImageName(LuaEnv& lua, const std::string& typeName)
{
    bool own = typeName.find("MechRandom") != std::string::npos || typeName.find("MechCustom") != std::string::npos;
    return own ? typeName : Pawn::GetImage(lua, typeName);
}
}  // namespace

Point UnitTypeImageSize(LuaEnv& lua, const std::string& typeName)
{
    Animation sprite(TypeImageName(lua, typeName));
    if (sprite.empty)
        return Point(0, 0);
    return Point(sprite.drawWidth, sprite.drawHeight);
}

void Pawn::DrawTypeImage(LuaEnv& env, float scale, int offset, int x, int y, const std::string& typeName,
                         const GL_Color& outline)
{
    Animation sprite(TypeImageName(env, typeName));
    if (sprite.empty)
        return;
    int row = offset == -1 ? CallLuaMethod<int>(env, typeName, "GetImageOffset") : offset;
    if (row >= 0 && row < sprite.definition.rowCount)
        sprite.SetRow(row);
    sprite.scale = scale;
    sprite.posX = x;
    sprite.posY = y;
    if (!outline.IsNone())
        sprite.DrawOutline(outline.Normalize());
    sprite.Draw(COLOR_WHITE);
}

void Pawn::UpdateStatusOverlays()
{
    if (anims.empty())
        return;
    const Animation& body = anims[kBody];
    int cx = body.posX + static_cast<int>(static_cast<float>(body.drawWidth) * body.scale / 2.0f);
    int cy = body.posY + static_cast<int>(static_cast<float>(body.drawHeight) * body.scale / 2.0f);
    const bool cb = GetSetting("colorblind", 0) == 1;
    if (!look.fireOverlays.empty()) {
        bool listCb = look.fireOverlays[0].GetName().size() > 3 &&
                      look.fireOverlays[0].GetName().compare(look.fireOverlays[0].GetName().size() - 3, 3, "_cb") == 0;
        if (listCb != cb)
            look.fireOverlays.clear();
    }
    if (IsFire())
        MakeOverlays(look.fireOverlays, "UnitFire", cb, cx, cy, -7, 7, -7, 2);
    else
        look.fireOverlays.clear();
    if (IsInfected())
        MakeOverlays(look.infectOverlays, "UnitInfected", false, cx, cy, -7, 2, -2, 4);
    else
        look.infectOverlays.clear();
    if (IsAcid())
        MakeOverlays(look.acidOverlays, "UnitAcid", false, cx, cy, -7, 7, -2, 12);
    else
        look.acidOverlays.clear();
}

// Screen offset of a board step (dx, dy) in the board's projection.
static std::pair<float, float> ScreenStep(float dx, float dy) { return {(dx - dy) * 28.0f, (dx + dy) * 21.0f}; }

std::pair<float, float> Pawn::GetFlightOffset() const
{
    if (!flightAnim.IsActive())
        return {0.0f, 0.0f};
    // The flight's point against the centre of the unit's space, in the board's projection.
    std::pair<float, float> d = ScreenStep(flightAnim.x - (static_cast<float>(location.x) + 0.5f),
                                           flightAnim.y - (static_cast<float>(location.y) + 0.5f));
    return {std::round(d.first), std::round(d.second + flightAnim.height)};
}

Point Pawn::GetPushOffset() const
{
    if (!pushTracker.running || pushDir < 0 || pushDir > 3)
        return Point(0, 0);
    float reach = 1.0f;
    if (pendingMelee && pendingMelee->iMoveType == MOVE_MELEE)
        reach = 0.65f;
    else if (IsPushBlocked(pushDir))
        reach = 0.75f;
    static const int kSigns[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    float p = pushTracker.duration > 0.0f ? std::clamp(pushTracker.time / pushTracker.duration, 0.0f, 1.0f) : 1.0f;
    return Point(static_cast<int>(28.0f * reach * static_cast<float>(kSigns[pushDir][0]) * p),
                 static_cast<int>(21.0f * reach * static_cast<float>(kSigns[pushDir][1]) * p));
}

void Pawn::ApplyPushOffset()
{
    Point o = GetPushOffset();
    if (o.x != 0 || o.y != 0)
        Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
}

// The vertical move of an arrival or exit at progress t (Render's step 4).
static float ExitLift(int state, float t)
{
    switch (state) {
    case EXIT_LANDING: return -85.0f + 85.0f * t;
    case EXIT_EMERGING: return 55.0f - 55.0f * t;
    case EXIT_FALLING: return 85.0f * t;
    case EXIT_FLYING_AWAY: return -85.0f * t;
    case EXIT_FALLING_LATE: return 85.0f * std::max(t - 0.7f, 0.0f) / 0.3f;
    default: return 0.0f;
    }
}

void Pawn::GetDrawPosition(float& px, float& py) const
{
    if (board) {
        Point p = board->ToScreen(location.x, location.y);
        px = static_cast<float>(p.x);
        py = static_cast<float>(p.y);
    } else {
        px = look.screenPos.first;
        py = look.screenPos.second;
    }
    std::pair<float, float> shake = GetOffset();
    px += shake.first;
    py += shake.second;
    if (IsFlying() && !bFlying && !IsDead() && !IsEmerging() && !IsFrozen())
        py += look.pulseTracker.GetProgress() * 4.0f - 7.0f;
    std::pair<float, float> flight = GetFlightOffset();
    px += flight.first;
    py += flight.second;
    if (exitTracker.running)
        py += ExitLift(exitState, exitTracker.GetProgress());
    Point slide = GetPushOffset();
    px += static_cast<float>(slide.x);
    py += static_cast<float>(slide.y);
}

bool Pawn::DrawIceBlock()
{
    if (look.animIce.empty)
        return false;
    if (look.animIce.IsDone()) {
        look.animIce.tracker.Stop();
        look.animIce = Animation();
        return false;
    }
    GL_Color c = IsAcid() ? COLOR_GREEN : COLOR_WHITE;
    GL_Color colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a);
    look.animIce.Draw(colour);
    for (const Point& extra : extraSpaces) {
        std::pair<float, float> d = ScreenStep(static_cast<float>(extra.x), static_cast<float>(extra.y));
        PushMatrix();
        Translate(d.first, d.second, 0.0f);
        look.animIce.Draw(colour);
        PopMatrix();
    }
    return true;
}

namespace {
// The layers of Pawn::Render, in the order it draws them.

// 2. Position, hover and shake: moves the drawing matrix from the unit's space to where it is
// drawn at (x, y) (its own space when both are -1).
void PlaceForDrawing(Pawn& unit, int x, int y)
{
    if (x != -1 || y != -1) {
        int dx = x - unit.location.x, dy = y - unit.location.y;
        if (dx != 0 || dy != 0)
            Translate(static_cast<float>((dx - dy) * 28), static_cast<float>((dx + dy) * 21), 0.0f);
    }
    // A unit that flies through its pilot bobs; a type that flies by itself does not.
    if (unit.IsFlying() && !unit.bFlying && !unit.IsDead() && !unit.IsEmerging() && !unit.IsFrozen())
        Translate(0.0f, unit.look.pulseTracker.GetProgress() * 4.0f - 7.0f, 0.0f);
    std::pair<float, float> shake = unit.GetOffset();
    if (shake.first != 0.0f || shake.second != 0.0f)
        Translate(shake.first, shake.second, 0.0f);
    unit.UpdateStatusOverlays();
}

// 3. Flight: the unit already stands on its destination; it is drawn where the flight is.
// A charge leaves afterimages of its last eight points; a leap's arc leaves none. True while a
// flight runs.
bool MoveAlongFlight(Pawn& unit)
{
    if (!unit.flightAnim.IsActive()) {
        unit.look.flightTrail.clear();
        return false;
    }
    std::pair<float, float> at = unit.GetFlightOffset();
    std::vector<std::pair<float, float>>& trail = unit.look.flightTrail;
    if (!unit.flightAnim.bArc) {
        if (unit.look.flightTrailFrame != GetFrameNumber()) {
            unit.look.flightTrailFrame = GetFrameNumber();
            trail.push_back(at);
            if (trail.size() > 8)
                trail.erase(trail.begin());
        }
        const float count = static_cast<float>(trail.size());
        for (size_t i = 0; i < trail.size(); ++i) {
            PushMatrix();
            Translate(trail[i].first, trail[i].second, 0.0f);
            unit.anims[kBody].Draw(GL_Color(1.0f, 1.0f, 1.0f, static_cast<float>(i) / count * 0.75f));
            PopMatrix();
        }
    }
    Translate(at.first, at.second, 0.0f);
    return true;
}

// 4. Arrival and exit: landing from above, rising out of the ground, sinking, flying off. True
// when it pushed the fade colour, which the caller pops.
bool MoveAlongArrivalOrExit(Pawn& unit)
{
    if (!unit.exitTracker.running) {
        if (unit.exitState != EXIT_FALLING && unit.exitState != EXIT_FLYING_AWAY && unit.exitState != EXIT_FALLING_LATE)
            unit.exitState = EXIT_NONE;
        return false;
    }
    float t = unit.exitTracker.GetProgress();
    float late = std::max(t - 0.7f, 0.0f) / 0.3f;
    float alpha = 1.0f;
    switch (unit.exitState) {
    case EXIT_LANDING: case EXIT_EMERGING: alpha = 2.0f * t; break;
    case EXIT_FALLING: case EXIT_FLYING_AWAY: alpha = 2.0f * (1.0f - t); break;
    case EXIT_FALLING_LATE: alpha = 2.0f * (1.0f - late); break;
    default: break;
    }
    Translate(0.0f, ExitLift(unit.exitState, t), 0.0f);
    if (unit.IsDead())
        return false;
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)));
    return true;
}

// The sprite variant the living unit shows: in water, sunk out of sight, powered off, active or
// its body.
int ChooseDrawRow(Pawn& unit, int waterMode, bool onWater, bool exiting)
{
    const std::vector<Animation>& anims = unit.anims;
    const bool wading = waterMode != 0 && onWater && !exiting && !unit.IsFlying() && !unit.IsAbility("Freeze_Walk");
    if (waterMode == 1 && Has(anims, kWater))
        return kWater;
    if (wading && !unit.IsMassive())
        return kNotDrawn;
    if (wading && Has(anims, kWater))
        return kWater;
    if (!unit.IsPowered() && Has(anims, kOff))
        return kOff;
    if (Has(anims, kActive) && unit.IsPowered() && !unit.IsFrozen())
        return kActive;
    return kBody;
}

// How the living unit's body is drawn this frame: its tint and alpha, its shield, and the pulse
// of its status tints.
struct BodyLook {
    GL_Color colour;
    float alpha = 1.0f;
    bool shielded = false;
    GL_Color shieldColour;
    std::string shieldName;
    float pulse = 0.0f;
};

BodyLook GetBodyLook(Pawn& unit, bool ghost)
{
    BodyLook look;
    look.colour = unit.look.tint;
    if (unit.IsQueuedShotHovered() && !GameEventFired(EVENT_WEAPON_ARMED))
        look.colour = COLOR_RED;
    look.alpha = ghost ? 0.35f : 1.0f;
    if (unit.animRift.running)
        look.alpha = unit.riftPoint != Point(-1, -1) ? 1.0f - unit.animRift.GetProgress() : unit.animRift.GetProgress();
    look.shielded = unit.IsShield() || unit.HasTurnShield();
    look.shieldColour = unit.HasTurnShield() ? COLOR_YELLOW : unit.IsAbility("Ismer_Skill") ? COLOR_GREEN : COLOR_WHITE;
    // The shield's shape: large, or for a unit over several spaces the train or dam shape.
    look.shieldName = unit.HasLargeShield() ? "combat/shield2" : "combat/shield";
    if (!unit.extraSpaces.empty()) {
        const Point at = unit.location, extra = unit.extraSpaces[0];
        Point delta = unit.board ? unit.board->ToScreenDelta(at.x, at.y, extra.x, extra.y) : Point(0, 0);
        look.shieldName = GetDirection(at.x - delta.x, at.y - delta.y) == DIR_RIGHT ? "combat/shieldtrain"
                                                                                    : "combat/shielddam";
    }
    look.pulse = unit.look.idleTracker.GetPulse();
    return look;
}

// The body: rising out of the ground, or its variant with the selection outline, the status
// tints and the flash of a hit.
void DrawBody(Pawn& unit, const BodyLook& look, bool exiting)
{
    const float tri = look.pulse;
    Animation& emerge = unit.anims[kEmerge];
    const bool emerging = !emerge.empty && emerge.tracker.running && emerge.IsPlaying();
    if (emerging && !unit.IsInvisible()) {
        // Rising out of the ground (the per-frame update advances it).
        emerge.Draw(GL_Color(1.0f, 1.0f, 1.0f, look.alpha));
        if (unit.IsAcid())
            emerge.Draw(Alpha(COLOR_GREEN, tri));
        if (unit.IsFire())
            emerge.Draw(Alpha(kOrange, 1.0f - tri));
        return;
    }
    if (unit.IsInvisible() || unit.look.drawRow == kNotDrawn)
        return;
    Animation& variant = unit.anims[static_cast<size_t>(unit.look.drawRow)];
    // Every variant advances in the view's step (AdvanceLooks), not here: a unit drawn twice in a
    // frame must not play at twice the pace.
    GL_Color select = unit.GetSelectColor();
    if (!IsPlainWhite(select) && !select.IsNone() && !exiting)
        variant.DrawOutline(select.Normalize());
    const int row = unit.GetImageOffset();
    if (row >= 0 && row < variant.definition.rowCount)
        variant.SetRow(row);
    variant.Draw(look.colour.Normalize().WithAlpha(look.alpha));
    if (unit.IsBoosted()) {
        variant.Draw(Alpha(kMagenta, tri * 0.75f));
    } else {
        if (unit.IsAcid())
            variant.Draw(Alpha(COLOR_GREEN, tri));
        if (unit.IsFire())
            variant.Draw(Alpha(kOrange, 1.0f - tri));
        if (unit.IsInfected())
            variant.Draw(Alpha(kPurple, 1.0f - tri));
    }
    if (unit.look.hitFlashTracker.running) {
        float p = unit.look.hitFlashTracker.GetProgress();
        GL_Color flash = unit.look.hitFlashAmount != 0 ? GL_Color(230.0f, 190.0f, 250.0f, 1.0f)
                                                  : GL_Color(175.0f, 175.0f, 175.0f, 1.0f);
        variant.Draw(Alpha(flash, 0.5f * (1.0f - std::fabs(2.0f * p - 1.0f))));
    }
}

// In front of the body: the status particles, the fire, acid and infection overlays, and the ice
// block (forming or breaking while that plays, else standing while frozen).
void DrawStatusOverlays(Pawn& unit, float alpha, float tri)
{
    const PawnLook& look = unit.look;
    for (ParticleEmitter* particles : {look.emitterBoost.get(), look.emitterBoost2.get(), look.emitterInfected.get()})
        if (particles && particles->GetLiveCount() > 0)
            particles->Draw();
    const GL_Color white(1.0f, 1.0f, 1.0f, alpha);
    for (Animation& o : unit.look.fireOverlays)
        o.Draw(white);
    if (!unit.IsFrozen())
        for (Animation& o : unit.look.acidOverlays)
            o.Draw(white);
    for (Animation& o : unit.look.infectOverlays)
        o.Draw(white);
    if (!unit.IsInvisible() && !unit.DrawIceBlock() && unit.IsFrozen()) {
        kIceBlock.Get()->Render(COLOR_WHITE);
        if (unit.IsAcid())
            kIceBlock.Get()->Render(Alpha(COLOR_GREEN, tri));
        for (const Point& extra : unit.extraSpaces) {
            std::pair<float, float> d = ScreenStep(static_cast<float>(extra.x), static_cast<float>(extra.y));
            PushMatrix();
            Translate(d.first, d.second, 0.0f);
            kIceBlock.Get()->Render(COLOR_WHITE);
            PopMatrix();
        }
    }
}

// The icons that rise from the sprite: a buff's (from its centre, fading over its last fifth)
// and, when armour took a point off, the armour's, flashing up and fading.
void DrawRisingIcons(Pawn& unit, bool flying)
{
    const Animation& body = unit.anims[kBody];
    const int cx = body.posX + static_cast<int>(static_cast<float>(body.drawWidth) * body.scale / 2.0f);
    const int cy = body.posY + static_cast<int>(static_cast<float>(body.drawHeight) * body.scale / 2.0f);
    const AnimTracker& buff = unit.look.buffTracker;
    if (buff.running && unit.look.drawRow != kNotDrawn && !flying && !unit.look.buffIcon.empty()) {
        float p = buff.GetProgress();
        float a = p < 0.8f ? 1.0f : std::max(0.0f, 1.0f - (p - 0.8f) / 0.2f);
        ImageData* icon = kIcons.Get(unit.look.buffIcon);
        GL_Color c = buff.reverse ? GL_Color(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, a)
                                  : GL_Color(1.0f, 1.0f, 1.0f, a);
        icon->Render(cx - icon->GetWidth() / 2, cy - icon->GetHeight() / 2 - static_cast<int>(p * 10.0f), false, c);
    }
    if (unit.look.hitFlashTracker.running && unit.look.hitFlashAmount == 0) {
        float p = unit.look.hitFlashTracker.GetProgress();
        kArmorIcon.Get()->Render(body.posX - 11, body.posY + 5, false,
                                 GL_Color(1.0f, 1.0f, 1.0f, 1.0f - std::fabs(2.0f * p - 1.0f)));
    }
}

// 6. The living unit: the shield's back, the body (a faint copy for a ghost), and in front of it
// its status overlays, ice, the shield's front and the icons that rise from it.
void DrawLivingUnit(Pawn& unit, bool ghost, int waterMode, bool onWater, bool exiting, bool flying)
{
    unit.look.drawRow = ChooseDrawRow(unit, waterMode, onWater, exiting);
    const BodyLook look = GetBodyLook(unit, ghost);
    if (look.shielded && !unit.IsInvisible())
        kShieldBacks.Get(look.shieldName)->Render(Alpha(look.shieldColour, look.alpha));
    if (ghost) {
        if (unit.look.drawRow != kNotDrawn)
            unit.anims[static_cast<size_t>(unit.look.drawRow)].Draw(GL_Color(1.0f, 1.0f, 1.0f, 0.35f));
        return;
    }
    DrawBody(unit, look, exiting);
    DrawStatusOverlays(unit, look.alpha, look.pulse);
    if (!unit.look.animShield.empty && !unit.look.animShield.IsDone()) {
        unit.look.animShield.Draw(Alpha(look.shieldColour, look.alpha));
    } else if (look.shielded) {
        kShieldFronts.Get(look.shieldName)->Render(Alpha(look.shieldColour, look.alpha));
    }
    DrawRisingIcons(unit, flying);
}

// The jump out of the timeline, over the living unit or its wreck.
void DrawTimeTravel(Pawn& unit)
{
    Animation& jump = unit.animTimeTravel;
    if (!jump.empty && jump.tracker.running && jump.IsPlaying())
        jump.Draw(COLOR_WHITE);
}

// The rift of a teleport, and the jump out of the timeline.
void DrawRiftAndTimeTravel(Pawn& unit)
{
    if (unit.animRift.running) {
        Animation rift("UnitRift");
        if (!rift.empty) {
            const float p = unit.animRift.GetProgress();
            const int frames = std::max(rift.definition.frameCount, 1);
            rift.currentFrame = std::min(frames - 1, static_cast<int>(p * static_cast<float>(frames)));
            rift.Draw(GL_Color(1.0f, 1.0f, 1.0f, 1.0f - p));
        }
    }
    DrawTimeTravel(unit);
}

// 7. The dead (or hidden) unit: its death while that plays, then its wreck (in ice when frozen),
// and the jump out of the timeline.
void DrawDeadUnit(Pawn& unit, bool onWater)
{
    const std::vector<Animation>& anims = unit.anims;
    Animation& death = unit.anims[kDeath];
    const bool hidden = unit.look.bHidden;
    if (!death.empty && unit.IsDeathAnimPlaying()) {
        death.Draw(unit.IsAcid() && !unit.IsCorpse() ? COLOR_GREEN.Normalize() : GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    } else if (unit.IsCorpse() && !hidden) {
        Animation* broken = unit.GetAnim(onWater && Has(anims, kWaterBroken) ? kWaterBroken : kBroken);
        if (broken && !broken->empty) {
            const int row = unit.GetImageOffset();
            if (row >= 0 && row < broken->definition.rowCount)
                broken->SetRow(row);
            broken->Draw(unit.IsAffectedBy(LEADER_NECRO) ? COLOR_WHITE.Normalize() : COLOR_GRAY.Normalize());
        }
    }
    if (!unit.DrawIceBlock() && unit.IsFrozen() && unit.IsCorpse() && !hidden)
        kIceBlock.Get()->Render(COLOR_WHITE);
    DrawTimeTravel(unit);
}
}  // namespace

void Pawn::Render(bool ghost, int waterMode, int x, int y)
{
    // 1. A unit being placed is drawn by the deployment screen; a mech waiting to be flown in is
    // not on the board yet.
    if (deployState != 0 || anims.empty() || IsAwaitingDrop(*this))
        return;
    PushMatrix();
    PlaceForDrawing(*this, x, y);
    const bool flying = MoveAlongFlight(*this);
    const bool exiting = exitTracker.running;
    const bool exitAlpha = MoveAlongArrivalOrExit(*this);
    // 5. The slide of a push or a lunge.
    ApplyPushOffset();
    const bool onWater = board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_WATER);
    if (!IsDead() && !look.bHidden) {
        // The fade of an arrival or exit covers the living unit but not its rift.
        DrawLivingUnit(*this, ghost, waterMode, onWater, exiting, flying);
        if (exitAlpha)
            PopColor();
        DrawRiftAndTimeTravel(*this);
    } else {
        DrawDeadUnit(*this, onWater);
        if (exitAlpha)
            PopColor();
    }
    PopMatrix();
}

void Pawn::DrawSprite(int x, int y, float scale, const GL_Color& outline, int palette)
{
    if (static_cast<int>(anims.size()) <= kNoShadow)
        return;
    Animation& sprite = anims[kNoShadow];
    if (sprite.empty)
        return;
    int row = palette == -2 ? offset : palette == -1 ? CallLuaGetter<int>(*lua, type, "ImageOffset") : palette;
    int kept = offset;
    if (row >= 0 && row < sprite.definition.rowCount)
        sprite.SetRow(row);
    int keptX = sprite.posX, keptY = sprite.posY;
    float keptScale = sprite.scale;
    bool keptCentred = sprite.centred;
    sprite.posX = x;
    sprite.posY = y;
    sprite.scale = scale;
    // On screen (lists, panels) the sprite stands centred on the point it is given.
    sprite.centred = true;
    if (!outline.IsNone())
        sprite.DrawOutline(GL_Color(outline.r / 255.0f, outline.g / 255.0f, outline.b / 255.0f, outline.a));
    sprite.Draw(GL_Color(1.0f, 1.0f, 1.0f, outline.IsNone() ? 1.0f : outline.a));
    sprite.posX = keptX;
    sprite.posY = keptY;
    sprite.scale = keptScale;
    sprite.centred = keptCentred;
    if (kept >= 0 && kept < sprite.definition.rowCount)
        sprite.SetRow(kept);
}

void Pawn::DrawHealthBar(int x, int y, int, const GL_Color& colour, const GL_Color& frame)
{
    DrawBar(*this, x, y, colour, frame);
}

namespace {
// The font of the stat numbers.
constexpr int kStatFont = 12;
}  // namespace

void Pawn::DrawStatIcon(int kind, bool highlighted, int x, int y)
{
    GL_Color highlight = highlighted ? COLOR_YELLOW : COLOR_BLUE_LIGHT;
    if (kind == 1) {
        int move = type == "Train_Pawn" ? 2 : GetBaseMove();
        static const ImageRef kMoveIcon("combat/icons/icon_move.png");
        ImageData* icon = kMoveIcon.Get();
        // The highlight: the image's shape in one colour under the white image.
        icon->Render(x, y, false, highlight);
        icon->Render(x, y, false, COLOR_WHITE);
        // The number stands just right of the arrow: centred 13 along, our font's digits would
        // cover the arrow's right half. 2 keeps the number's outline off the arrow.
        const std::string number = std::to_string(move);
        const int half = static_cast<int>(GetTextSizeForStyle(kStatFont, INT_MAX, number).x) / 2;
        DrawTextOutlinedCentered(kStatFont, x + icon->GetWidth() + 2 + half, y - 2, number, COLOR_WHITE, COLOR_BLACK);
    } else if (kind == 0) {
        y += 2;
        // The bar hangs 3 lower than the number's corner would put it: our font's outlined digits
        // reach 10 below y, and the bar's frame starts 3 above the point it is given.
        DrawHealthBar(x, y + 13, 0, COLOR_GREEN, highlight);
        DrawTextOutlinedCentered(kStatFont, x + 18, y - 4, std::to_string(GetMaxHealth()), COLOR_WHITE, COLOR_BLACK);
    }
}


void Pawn::DrawMutationIcon(const GL_Color& colour)
{
    if (look.drawRow < 0)
        return;
    Animation* variant = GetAnim(look.drawRow);
    if (variant && !variant->empty)
        variant->Draw(colour, true);
}

void Pawn::RenderOverlay(bool preview, int, int)
{
    // 1-2. Nothing for an invisible unit; a unit arriving or leaving shows only its turn marks.
    if (bInvisible)
        return;
    const bool leaving = exitTracker.running || exitState == EXIT_FALLING || exitState == EXIT_FLYING_AWAY || exitState == EXIT_FALLING_LATE;
    bool shown = false;
    if (!leaving) {
        // 3. Deployment marks, or the lift of a standing unit.
        PushMatrix();
        if (deployState != 0) {
            Translate(0.0f, -25.0f, 0.0f);
            Point icon = LuaGetImageLoc(*lua, "deployment_icon");
            // A mech not yet on the board is only ever drawn as the preview that follows the
            // cursor: outside the zone that preview must carry the X too, or the player sees the
            // arrow of a placeable space where the mech cannot go.
            const bool unplaced = location.x < 0;
            if (deployState == 3 && (!preview || unplaced)) {
                SetTint(kSalmon);
                GL_Color c = GetSelectColor().Normalize().WithAlpha(preview ? 0.55f : 1.0f);
                DrawImage("combat/deployment_x.png", c);
                DrawSprite(icon.x, icon.y, 1.0f, GetSelectColor().WithAlpha(c.a), -2);
            } else {
                SetTint(IsSelected() ? COLOR_GREEN : COLOR_YELLOW);
                GL_Color c = GetSelectColor().Normalize().WithAlpha(preview ? 0.55f : 1.0f);
                DrawImage(deployState == 4 ? "combat/deployment_swap.png" : "combat/deployment_arrow.png", c);
                DrawSprite(icon.x, icon.y, 1.0f, GetSelectColor().WithAlpha(c.a), -2);
            }
        } else if (!IsDead() && !IsEmerging() && !bFlying && !IsFrozen()) {
            Translate(0.0f, -5.0f, 0.0f);
        }
        // 4. The bar follows the slide.
        ApplyPushOffset();
        // 5. The health bar: under the cursor, selected, changing, or in the preview of an armed
        // weapon; never in a preview, during a teleport, or for a small unit in water.
        shown = IsSelected() || IsUnderCursor() || state.health.HasFades() || (board && board->bShowAllBars) ||
                look.iShowBar >= 0 ||
                (previewActive && GameEventFired(EVENT_DEPLOYMENT_CHANGED));
        if (preview || animRift.running)
            shown = false;
        if (board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_WATER) && !IsMassive() &&
            !IsFlying())
            shown = false;
        // 6. The bar fades with a dying unit's death; its status icon sits beside it.
        bool drawAlert = false;
        bool statusDrawn = false;
        if (shown) {
            float a = 1.0f;
            if (IsDead())
                a = anims.size() > kDeath && !anims[kDeath].empty
                        ? (IsDeathAnimPlaying() ? anims[kDeath].GetProgress() : 0.0f)
                        : 1.0f;
            PushColor(GL_Color(1.0f, 1.0f, 1.0f, a));
            // Over the board the bar has a white edge.
            DrawBar(*this, -19, -4, COLOR_GREEN, COLOR_WHITE);
            std::string status = GetStatusIcon();
            if (!status.empty()) {
                kGlowIcons.Get(status)->Render(COLOR_WHITE);
                statusDrawn = true;
            }
            drawAlert = true;
            PopColor();
        } else if (look.alert.IsShowing() && look.alert.GetId() != "Alert_Level" &&
                   look.alert.GetId() != "Alert_Cleared") {
            if (!preview)
                look.alert.Stop();
        } else if (look.alert.IsShowing()) {
            drawAlert = true;
        }
        // 7. The glow of bosses, and of psions for colour-blind players.
        int tier = GetTier();
        if (!IsDead() && (tier == 2 || (tier == 1 && IsColorblind()))) {
            ImageData* glow = (tier == 2 ? kBossGlow : kPsionGlow).Get();
            int shift = statusDrawn ? 7 : 0;
            glow->Render(-glow->GetWidth() / 2 + shift, -glow->GetHeight() / 2 + shift, false, COLOR_WHITE);
        }
        // 8. The alert (advanced by the per-frame update), as text over the unit.
        if (!IsDead() && !animRift.running && drawAlert)
            look.alert.Draw();
        PopMatrix();
    }
    // 9. The turn icons of a mech that may still act.
    if (IsActive() && IsPlayerControlled() && !preview && GameEventFired(EVENT_PLAYER_PHASE) &&
        !GameEventFired(EVENT_WEAPON_ARMED)) {
        PushMatrix();
        if (shown)
            Translate(0.0f, -10.0f, 0.0f);
        static const ImageRef kTurnIcon("combat/turn_icon_1.png");
        static const ImageRef kMoveIcon("combat/turn_icon_2.png");
        kTurnIcon.Get()->Render(COLOR_YELLOW);
        if (CanMove() && iBonusShift <= 0)
            kMoveIcon.Get()->Render(COLOR_WHITE);
        PopMatrix();
    }
    // 10. What is marked on the unit's space.
    if (!IsDead() && board) {
        float alpha = preview ? 0.6f : 1.0f;
        PushMatrix();
        std::string description = board->GetMarkDescription(location.x, location.y, 0);
        if (!description.empty() && (description.find("arrow_") == std::string::npos || !pushTracker.running)) {
            ImageData* icon = kGlowIcons.Get(description);
            Point at = icon->location == Point(0, 0) ? Point(-13, 17) : icon->location;
            if (deployState != 0)
                at.y += 25;
            icon->Render(at.x, at.y, false, GL_Color(1.0f, 1.0f, 1.0f, alpha));
            Translate(0.0f, 8.0f, 0.0f);
        }
        // A dangerous item under the unit, else the mark that the unit blocks an enemy emerging
        // there (the status animation advances in the per-frame update).
        if (board->IsDangerousItem(location)) {
            ImageData* item = ResourceControl::GetImage(GetLuaTableString(*lua, board->GetItem(location), "Icon"));
            item->Render(-item->GetWidth() / 2, -item->GetHeight() / 2, false, COLOR_WHITE);
        } else if (board->IsSpawning(location)) {
            look.animBlocking.Draw(GL_Color(1.0f, 1.0f, 1.0f, alpha));
        }
        PopMatrix();
        // The radio mark of a unit that speaks in the radio window.
        if (look.bRadio && !preview)
            look.animRadio.Draw(COLOR_WHITE.Normalize());
    }
    // 12. The experience markers of kills (their time runs in the per-frame update).
    if (!preview)
        for (XpMarker& marker : rewardAnims)
            marker.Draw();
}

// The sheets of the units on a board, their outlines, and the marks drawn over them go to shared
// textures: a board of six units is otherwise a texture change (a copy of the driver's whole
// drawing state) for every unit, and two more for each mech's turn marks. Only what has already
// been drawn is packed (a sheet no screen showed keeps costing nothing), so the units' pictures
// are looked at again at every step of the board's look; what was once offered is not offered
// again, packed or not.
void PackUnitPictures(const std::vector<Pawn*>& units)
{
    if (IsDrawRecording())
        return;
    static const ImageRef kMarks[] = {ImageRef("combat/turn_icon_1.png"), ImageRef("combat/turn_icon_2.png"),
                                      ImageRef("combat/icons/icon_boss_glow.png"),
                                      ImageRef("combat/icons/icon_purple_glow.png"), ImageRef("combat/iceblock.png")};
    std::vector<const ImageData*> shown;
    for (const Pawn* unit : units)
        if (unit)
            for (const Animation& anim : unit->anims)
                if (!anim.empty && anim.definition.image)
                    shown.push_back(anim.definition.image);
    std::vector<TextureRecord*> records;
    auto offer = [&records](TextureRecord& record) {
        if (record.id != 0 && !record.hasRegion && !record.packOffered &&
            std::find(records.begin(), records.end(), &record) == records.end())
            records.push_back(&record);
    };
    auto settled = [](const TextureRecord& record) {
        return record.id == 0 || record.hasRegion || record.packOffered;
    };
    auto consider = [&offer, &settled](const ImageData* image) {
        // Not drawn yet, or a stand-in for a missing picture: left alone.
        if (!image || image->awaitsPixels || image->fallback || image->normal.id == 0 ||
            (settled(image->normal) && (image->awaitsOutline || settled(image->outline))))
            return;
        // The registry's record (a unit's sheet may be a copy of it): the registry owns it.
        ImageData* owned = ResourceControl::LookUpImage(image->name);
        if (!owned || owned->fallback || owned->awaitsPixels)
            return;
        offer(owned->normal);
        if (!owned->awaitsOutline)
            offer(owned->outline);
    };
    for (const ImageData* image : shown)
        consider(image);
    for (const ImageRef& mark : kMarks)
        consider(mark.Get());
    // One texture alone gains nothing: it waits for a second.
    if (records.size() < 2)
        return;
    for (TextureRecord* record : records)
        record->packOffered = true;
    PackPictures(records);
}
