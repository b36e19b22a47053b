// How a unit looks: its sprite on the board with its status tints, overlays, ice and shields, its
// overlay (health bar, turn marks, space marks, experience markers), its sprite on other screens,
// and the colours by which it is highlighted. Drawing changes no rule state.
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/campaign/GameEvents.h"
#include "game/units/Pawn.h"

namespace {
// These index anims, and drawRow holds the one chosen for the frame. kNotDrawn is the exception:
// it lies past kNoShadow and only marks a frame without a body, so it must be tested for before
// indexing.
constexpr int kBody = 0, kBroken = 1, kWaterBroken = 2, kEmerge = 3, kWater = 4, kActive = 5, kDeath = 6, kOff = 7,
              kNoShadow = 8, kNotDrawn = 9;
// Channels here are on a scale of 0 to 255 while alpha runs from 0 to 1, so the channels are
// scaled down before these are drawn.
const GL_Color kSalmon(255.0f, 155.0f, 141.0f, 1.0f);
const GL_Color kMagenta(255.0f, 0.0f, 255.0f, 1.0f);
const GL_Color kOrange(255.0f, 127.0f, 0.0f, 1.0f);
const GL_Color kPurple(114.0f, 30.0f, 183.0f, 1.0f);

// White is the resting value of tint, so Render takes it to mean no highlight. Alpha is not
// compared.
bool IsWhite(const GL_Color& c) { return c.r == 255.0f && c.g == 255.0f && c.b == 255.0f; }
// The range test has to come first, because the list may be shorter than the index asked for; an
// empty animation counts as absent too.
bool Has(const std::vector<Animation>& anims, int i)
{
    return i >= 0 && i < static_cast<int>(anims.size()) && !anims[static_cast<size_t>(i)].empty;
}
GL_Color Alpha(const GL_Color& c, float a) { return c.Normalize().WithAlpha(a); }

// The overlays of one status: two animations at random places around the sprite's centre.
void MakeOverlays(std::vector<Animation>& list, const std::string& base, bool cb, int cx, int cy, int xLo, int xHi,
                  int yLo, int yHi)
{
    // Starting this far away lets the first offset pass on its first try.
    Point previous(-1000, -1000);
    // Counting from the current size makes the call cheap to repeat: a list that already holds two
    // is left alone, so overlays keep the places they were first given.
    for (int i = static_cast<int>(list.size()); i < 2; ++i) {
        Point offset;
        for (int tries = 0; tries < 10; ++tries) {
            // The + 1 makes both ends reachable: for -7 to 7 the remainder is taken by 15, giving
            // 0 to 14, which is then shifted down by 7.
            offset = Point(xLo + EngineRand() % (xHi - xLo + 1), yLo + EngineRand() % (yHi - yLo + 1));
            // A gap of more than 10 on one axis is enough. After ten tries the last offset is
            // taken however close it is, so a narrow range cannot hang the loop.
            if (std::abs(offset.x - previous.x) > 10 || std::abs(offset.y - previous.y) > 10)
                break;
        }
        previous = offset;
        Animation overlay(base + std::to_string(i) + (cb ? "_cb" : ""));
        // Half the scaled frame is taken off to centre the overlay on its point: a frame 30 wide
        // at scale 2 starts 30 to the left.
        overlay.posX = cx + offset.x - static_cast<int>(static_cast<float>(overlay.definition.frameWidth) *
                                                         overlay.scale / 2.0f);
        overlay.posY = cy + offset.y - static_cast<int>(static_cast<float>(overlay.definition.frameHeight) *
                                                         overlay.scale / 2.0f);
        list.push_back(std::move(overlay));
    }
}
}  // namespace

GL_Color Pawn::GetEnemyColor() const
{
    return GetSetting("colorblind", 0) == 1 ? GL_Color(242.0f, 110.0f, 225.0f, 1.0f)
                                            : GL_Color(156.0f, 76.0f, 76.0f, 1.0f);
}

// An unselected unit answers its tint, which is how colours set through SetTint reach the outline
// in Render and the icons in RenderOverlay.
GL_Color Pawn::GetSelectColor() const
{
    if (!IsSelected())
        return tint;
    // A neutral unit of the player's team fails this test and ends up yellow, like units of other
    // teams.
    if (iTeamId == TEAM_PLAYER && !bNeutral)
        return deployState == 3 ? kSalmon : COLOR_GREEN;
    if (iTeamId == TEAM_ENEMY)
        return IsColorblind() ? GetEnemyColor() : COLOR_RED;
    return COLOR_YELLOW;
}

// State 0 gives a muted team colour; the other states use the same salmon, green and yellow as the
// deployment overlay.
GL_Color Pawn::GetDeployColor() const
{
    if (deployState == 0)
        return iTeamId == TEAM_PLAYER ? GL_Color(178.0f, 186.0f, 154.0f, 1.0f) : GL_Color(144.0f, 150.0f, 179.0f, 1.0f);
    if (deployState == 3)
        return kSalmon;
    return IsSelected() ? COLOR_GREEN : COLOR_YELLOW;
}

// Without a board the call is ignored and the old tint stays.
void Pawn::SetTint(const GL_Color& colour)
{
    if (board)
        tint = colour;
}

// Asks the type's script for its image and prefers the variant with the _ns suffix. Building an
// animation of that name is the test for whether it exists; an empty answer from the script is
// passed on.
std::string Pawn::GetImage(const std::string& typeName)
{
    std::string image = CallLuaMethod<std::string>(typeName, "GetImage");
    if (!image.empty() && !Animation(image + "_ns").empty)
        return image + "_ns";
    return image;
}

// Draws a type without needing a unit of it. The animation is a local one, so nothing has to be
// put back afterwards as in DrawSprite.
void Pawn::DrawTypeImage(float scale, int offset, int x, int y, const std::string& typeName, const GL_Color& outline)
{
    // Names containing either word are animation names themselves, so the script is not asked for
    // an image.
    bool own = typeName.find("MechRandom") != std::string::npos || typeName.find("MechCustom") != std::string::npos;
    Animation sprite(own ? typeName : GetImage(typeName));
    if (sprite.empty)
        return;
    // An offset of -1 means the type's own row. A row outside the sheet is ignored and the
    // animation keeps the row it was created with.
    int row = offset == -1 ? CallLuaMethod<int>(typeName, "GetImageOffset") : offset;
    if (row >= 0 && row < sprite.definition.rowCount)
        sprite.SetRow(row);
    sprite.scale = scale;
    sprite.posX = x;
    sprite.posY = y;
    if (!outline.IsNone())
        sprite.DrawOutline(outline.Normalize());
    sprite.Draw(COLOR_WHITE);
}

// Brings the three overlay lists in line with the unit's statuses. Render calls it before drawing,
// so a status that has just begun shows in the same frame; one that ends loses its overlays and
// gets new random places next time.
void Pawn::UpdateStatusOverlays()
{
    if (anims.empty())
        return;
    const Animation& body = anims[kBody];
    // The centre only matters when overlays are made; existing ones are not moved if the body's
    // position changes later.
    int cx = body.posX + static_cast<int>(static_cast<float>(body.drawWidth) * body.scale / 2.0f);
    int cy = body.posY + static_cast<int>(static_cast<float>(body.drawHeight) * body.scale / 2.0f);
    const bool cb = GetSetting("colorblind", 0) == 1;
    if (!fireOverlays.empty()) {
        // The _cb suffix tells which setting the flames were made under. If the setting has
        // changed since, they are dropped here and made again just below. The length test keeps
        // the subtraction from wrapping on short names.
        bool listCb = fireOverlays[0].GetName().size() > 3 &&
                      fireOverlays[0].GetName().compare(fireOverlays[0].GetName().size() - 3, 3, "_cb") == 0;
        if (listCb != cb)
            fireOverlays.clear();
    }
    if (IsFire())
        MakeOverlays(fireOverlays, "UnitFire", cb, cx, cy, -7, 7, -7, 2);
    else
        fireOverlays.clear();
    if (IsInfected())
        MakeOverlays(infectOverlays, "UnitInfected", false, cx, cy, -7, 2, -2, 4);
    else
        infectOverlays.clear();
    if (IsAcid())
        MakeOverlays(acidOverlays, "UnitAcid", false, cx, cy, -7, 7, -2, 12);
    else
        acidOverlays.clear();
}

// A ghost is a faint still copy without highlight, tints or status overlays. With waterMode 0 the
// terrain is ignored, 1 forces the water variant where there is one, and other values let the
// terrain decide. Coordinates of -1, -1 mean the unit's own space.
void Pawn::Render(bool ghost, int waterMode, int x, int y)
{
    // A mech waiting to be flown in is not on the board yet.
    if (deployState != 0 || anims.empty() || bLeaving)
        return;
    // The early returns stand above this push so that it is always matched by the pop at the end.
    PushMatrix();
    if (x != -1 || y != -1) {
        int dx = x - location.x, dy = y - location.y;
        // One space along x moves the sprite 28 right and 21 down, one along y 28 left and 21
        // down; a step of 1, 1 therefore goes straight down by 42.
        if (dx != 0 || dy != 0)
            Translate(static_cast<float>((dx - dy) * 28), static_cast<float>((dx + dy) * 21), 0.0f);
    }
    // A unit that flies through its pilot bobs; a type that flies by itself does not.
    if (IsFlying() && !bFlying && !IsDead() && !IsFrozen())
        Translate(0.0f, idleTracker.GetProgress() * 4.0f - 7.0f, 0.0f);
    std::pair<float, float> shake = GetOffset();
    if (shake.first != 0.0f || shake.second != 0.0f)
        Translate(shake.first, shake.second, 0.0f);
    idleTracker.Update();
    UpdateStatusOverlays();

    // The acid tint follows this pulse while fire and infection follow its complement, so a unit
    // with both kinds shows them in turn: at 0.25 acid has alpha 0.25 and fire 0.75.
    const float tri = idleTracker.GetPulse();
    const bool onWater = board && board->IsTerrain(location, TERRAIN_WATER);
    const Animation* waterVariant = Has(anims, kWater) ? &anims[kWater] : nullptr;
    if (!IsDead() && !bInvisible) {
        const bool wading = waterMode != 0 && onWater && !IsFlying() && !IsAbility("Freeze_Walk");
        // The order decides. The forced water variant comes first, then a unit that is not massive
        // sinks out of sight, and a massive one without a water variant falls through to the dry
        // choices below.
        if (waterMode == 1 && waterVariant) {
            drawRow = kWater;
        } else if (wading && !IsMassive()) {
            drawRow = kNotDrawn;
        } else if (wading && waterVariant) {
            drawRow = kWater;
        } else if (!bPowered && Has(anims, kOff)) {
            drawRow = kOff;
        } else if (Has(anims, kActive) && bPowered && !IsFrozen()) {
            // A frozen unit is kept from this variant and shows its plain body under the ice.
            drawRow = kActive;
        } else {
            drawRow = kBody;
        }
        const float alpha = ghost ? 0.35f : 1.0f;
        const GL_Color white(1.0f, 1.0f, 1.0f, alpha);
        const bool shielded = IsShield() || HasTurnShield();
        // When both kinds of shield are up, the yellow of the turn shield wins.
        GL_Color shieldColour = HasTurnShield() ? COLOR_YELLOW : COLOR_WHITE;
        // The back of the shield goes down before the body and the front after it, so that the
        // unit stands inside.
        if (shielded && !bInvisible)
            DrawImage("combat/shield_back.png", Alpha(shieldColour, alpha));
        if (ghost) {
            // No Update here: a ghost must not advance the animation it shares with the normal
            // drawing.
            if (drawRow != kNotDrawn)
                anims[static_cast<size_t>(drawRow)].Draw(white);
        } else {
            if (drawRow != kNotDrawn) {
                Animation& variant = anims[static_cast<size_t>(drawRow)];
                variant.Update();
                GL_Color select = GetSelectColor();
                if (!IsWhite(select) && !select.IsNone())
                    variant.DrawOutline(select.Normalize());
                variant.Draw(white);
                // The boost glow replaces the status tints rather than mixing with them, and peaks
                // at 0.75 of the pulse.
                if (IsBoosted())
                    variant.Draw(Alpha(kMagenta, tri * 0.75f));
                else {
                    if (IsAcid())
                        variant.Draw(Alpha(COLOR_GREEN, tri));
                    if (IsFire())
                        variant.Draw(Alpha(kOrange, 1.0f - tri));
                    if (IsInfected())
                        variant.Draw(Alpha(kPurple, 1.0f - tri));
                }
                if (hitFlashTracker.running) {
                    hitFlashTracker.Update();
                    float p = hitFlashTracker.GetProgress();
                    GL_Color flash = hitFlashAmount != 0 ? GL_Color(230.0f, 190.0f, 250.0f, 1.0f)
                                                         : GL_Color(175.0f, 175.0f, 175.0f, 1.0f);
                    // The flash rises and falls in a triangle: alpha 0 at progress 0, 0.25 at a
                    // quarter, 0.5 at the middle and 0 again at the end.
                    variant.Draw(Alpha(flash, 0.5f * (1.0f - std::fabs(2.0f * p - 1.0f))));
                }
            }
            for (Animation& o : fireOverlays) {
                o.Update();
                o.Draw(white);
            }
            // Ice hides the acid drops; the pulsing green copy of the ice block below shows the
            // acid instead.
            if (!IsFrozen())
                for (Animation& o : acidOverlays) {
                    o.Update();
                    o.Draw(white);
                }
            for (Animation& o : infectOverlays) {
                o.Update();
                o.Draw(white);
            }
            if (IsFrozen()) {
                DrawImage("combat/iceblock.png", white);
                if (IsAcid())
                    DrawImage("combat/iceblock.png", Alpha(COLOR_GREEN, tri));
            }
            if (shielded)
                DrawImage("combat/shield_front.png", Alpha(shieldColour, alpha));
        }
    } else {
        Animation& death = anims[kDeath];
        // The death animation plays out first; only when it is done or missing does the wreck
        // appear.
        if (!death.empty && !death.IsDone()) {
            death.Update();
            death.Draw(IsAcid() && !bCorpse ? COLOR_GREEN.Normalize() : GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        } else if (IsCorpse()) {
            // The water wreck needs both a water space and an animation for it; otherwise the
            // ordinary wreck is used.
            Animation* broken = GetAnim(onWater && Has(anims, kWaterBroken) ? kWaterBroken : kBroken);
            if (broken && !broken->empty)
                broken->Draw(IsAffectedBy(LEADER_NECRO) ? COLOR_WHITE.Normalize() : COLOR_GRAY.Normalize());
        }
        if (IsFrozen())
            DrawImage("combat/iceblock.png", COLOR_WHITE);
    }
    PopMatrix();
}

// Draws the unit off the board by borrowing its kNoShadow animation, then puts back what it
// changed. Palette -2 means the unit's own row, -1 the row its type's script names, and other
// values are rows themselves.
void Pawn::DrawSprite(int x, int y, float scale, const GL_Color& outline, int palette)
{
    if (static_cast<int>(anims.size()) <= kNoShadow)
        return;
    Animation& sprite = anims[kNoShadow];
    if (sprite.empty)
        return;
    int row = palette == -2 ? offset : palette == -1 ? CallLuaGetter<int>(type, "ImageOffset") : palette;
    // The row to put back is taken from the unit's offset, not read from the animation, so offset
    // is what the sprite ends on.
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
    // The outline's alpha also fades the sprite, which is how deployment previews become
    // translucent.
    sprite.Draw(GL_Color(1.0f, 1.0f, 1.0f, outline.IsNone() ? 1.0f : outline.a));
    sprite.posX = keptX;
    sprite.posY = keptY;
    sprite.scale = keptScale;
    sprite.centred = keptCentred;
    if (kept >= 0 && kept < sprite.definition.rowCount)
        sprite.SetRow(kept);
}

// The unnamed parameter is ignored. Armour replaces the caller's colour with dark grey cells and
// adds a frame.
void Pawn::DrawHealthBar(int x, int y, int, const GL_Color& colour)
{
    const bool armored = IsArmored();
    GL_Color cell = armored ? GL_Color(75.0f, 75.0f, 75.0f, 1.0f) : colour;
    // The first draw also yields the bar's rectangle, from which the frame is sized: for a bar 30
    // by 6 the black rectangle is 34 by 10 and the grey one 28 by 4. The bar is then drawn again
    // on top of them.
    Rect2D r = state.health.Draw(x, y, cell, COLOR_BLACK);
    if (!armored)
        return;
    DrawRect(static_cast<float>(r.x - 2), static_cast<float>(r.y - 2), static_cast<float>(r.w + 4),
             static_cast<float>(r.h + 4), COLOR_BLACK);
    DrawRect(static_cast<float>(r.x + 1), static_cast<float>(r.y + 1), static_cast<float>(r.w - 2),
             static_cast<float>(r.h - 2), COLOR_LIGHT_GRAY);
    state.health.Draw(x, y, cell, COLOR_BLACK);
}

void Pawn::RenderOverlay(bool preview, int, int)
{
    if (bInvisible)
        return;
    PushMatrix();
    if (deployState != 0) {
        // This lift stays in force for the rest of the overlay, so whatever must stay at the level
        // of the space has to undo it.
        Translate(0.0f, -25.0f, 0.0f);
        Point icon = LuaGetImageLoc("deployment_icon");
        if (deployState == 3 && !preview) {
            // The tint has to be set before GetSelectColor is asked, since that is what an
            // unselected unit answers.
            SetTint(kSalmon);
            GL_Color c = GetSelectColor().Normalize();
            DrawImage("combat/deployment_x.png", c);
            DrawSprite(icon.x, icon.y, 1.0f, GetSelectColor(), -2);
        } else {
            SetTint(IsSelected() ? COLOR_GREEN : COLOR_YELLOW);
            GL_Color c = GetSelectColor().Normalize().WithAlpha(preview ? 0.55f : 1.0f);
            DrawImage(deployState == 4 ? "combat/deployment_swap.png" : "combat/deployment_arrow.png", c);
            // Render skips a unit that is still being deployed, so its sprite is drawn here.
            DrawSprite(icon.x, icon.y, 1.0f, GetSelectColor().WithAlpha(c.a), -2);
        }
    } else if (!IsDead() && !IsFlying() && !IsFrozen()) {
        Translate(0.0f, -5.0f, 0.0f);
    }
    // The health bar.
    bool shown = IsSelected() || (board && board->cursorSpace == location) || state.health.HasFades();
    if (preview)
        shown = false;
    // Such a unit is sunk in the water and its body may not be drawn, so no bar floats over the
    // empty space.
    if (board && board->IsTerrain(location, TERRAIN_WATER) && !IsMassive() && !IsFlying())
        shown = false;
    if (shown) {
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        DrawHealthBar(-19, -4, 0, COLOR_GREEN);
        PopColor();
    }
    // The glow of bosses, and of psions for colour-blind players.
    int tier = GetTier();
    // Tier 2 glows for everyone, tier 1 only with the colour-blind setting.
    if (!IsDead() && (tier == 2 || (tier == 1 && IsColorblind()))) {
        ImageData* glow = ResourceControl::GetImage(tier == 2 ? "combat/icons/icon_boss_glow.png"
                                                              : "combat/icons/icon_purple_glow.png");
        glow->Render(-glow->GetWidth() / 2, -glow->GetHeight() / 2, false, COLOR_WHITE);
    }
    // The turn icons of a mech that may still act.
    if (IsActive() && IsPlayerControlled() && !preview && GameEventFired(EVENT_PLAYER_PHASE) &&
        !GameEventFired(EVENT_WEAPON_ARMED)) {
        PushMatrix();
        // The turn icons move up to make room for the health bar.
        if (shown)
            Translate(0.0f, -10.0f, 0.0f);
        DrawImage("combat/turn_icon_1.png", COLOR_YELLOW);
        if (!bMoved && iBonusShift <= 0)
            DrawImage("combat/turn_icon_2.png", COLOR_WHITE);
        PopMatrix();
    }
    // What is marked on the unit's space.
    if (!IsDead() && board) {
        float alpha = preview ? 0.6f : 1.0f;
        PushMatrix();
        std::string description = board->GetMarkDescription(location.x, location.y, 0);
        // Marks with arrow_ in their description get no icon here.
        if (!description.empty() && description.find("arrow_") == std::string::npos) {
            ImageData* icon = ResourceControl::GetImage("combat/icons/icon_" + description + "_glow.png");
            // An image location of 0, 0 counts as not set and falls back to a fixed place.
            Point at = icon->location == Point(0, 0) ? Point(-13, 17) : icon->location;
            // Cancels the lift of 25 given to deploying units above.
            if (deployState != 0)
                at.y += 25;
            icon->Render(at.x, at.y, false, GL_Color(1.0f, 1.0f, 1.0f, alpha));
            // An item icon drawn after a mark icon sits 8 lower, so both can be seen.
            Translate(0.0f, 8.0f, 0.0f);
        }
        if (board->IsDangerousItem(location)) {
            ImageData* item = ResourceControl::GetImage(GetLuaTableString(board->GetItem(location), "Icon"));
            item->Render(-item->GetWidth() / 2, -item->GetHeight() / 2, false, COLOR_WHITE);
        }
        PopMatrix();
    }
    PopMatrix();
    // The markers are drawn after the pop, free of the shifts above. A preview neither draws nor
    // removes them, leaving them for the normal pass.
    if (!preview) {
        for (XpMarker& marker : rewardAnims)
            marker.Draw();
        rewardAnims.erase(std::remove_if(rewardAnims.begin(), rewardAnims.end(),
                                         [](const XpMarker& m) { return m.IsDone(); }),
                          rewardAnims.end());
    }
}
