/*
 * Keeps the state of one board square: its terrain and health, its fire, smoke, acid, ice, shield
 * and webs, the units listed on it and the animations played over it. Changes of terrain go
 * through SetTerrain, and the status setters call one another to keep states that exclude each
 * other apart, as when fire drives out smoke and acid. Ice and shields are stored on the square
 * for buildings and mountains and on the front unit elsewhere, so queries look at both. Sounds,
 * voices and game events leave through Report to the feedback of ownerBoard. Webs and undo also
 * reach into the four neighbours, and RestoreUndoState does nothing until SaveUndoState has run.
 */
#include "game/board/BoardSpace.h"

#include <algorithm>
#include <climits>

#include "Utilities/SoundControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

// Swaps the animation's picture for the current tileset's version. Without such a picture, or with
// it already in place, the animation is left untouched.
void UseTilesetSheet(Animation& animation, const std::string& picture)
{
    const ImageData* sheet = GetTilesetImage(picture, GetCurrentTileset());
    if (sheet && animation.definition.image != sheet)
        animation.SetSheet(sheet->name, sheet);
}

void UseTilesetShatter(Animation& animation) { UseTilesetSheet(animation, "shatter_0.png"); }

void StopAnimation(Animation& animation)
{
    // Past the last frame with no hold left is how a finished one-shot looks.
    animation.currentFrame = animation.definition.frameCount;
    animation.holdTimer = 0.0f;
    animation.tracker.running = false;
}

bool IsAnimationRunning(const Animation& animation) { return !animation.empty && !animation.IsDone(); }

// Builds a one-shot that already looks finished, so that a fresh space does not count as busy or
// as being dragged under.
static Animation MakeStopped(const std::string& name)
{
    Animation animation(name);
    StopAnimation(animation);
    return animation;
}

// Draws a variant from 0 to 3, which advances the random sequence by one; the other constructor
// takes the variant and draws nothing.
BoardSpace::BoardSpace(ActiveLua& env) : BoardSpace(env, EngineRand() % 4) {}

BoardSpace::BoardSpace(ActiveLua& env, int variant)
    : SkillManager(env, TEAM_ENEMY),
      animTileDestroyed(MakeStopped("TileDestroyed")),
      animEmergeStart(MakeStopped("EmergeStart")),
      animTentacleGrab(MakeStopped("Tentacle_Grab"))
{
    look.animSplash = MakeStopped("Splash");
    look.animMountainCollapse = MakeStopped("Mountain_Collapse");
    look.animSmokeAppear = MakeStopped("SmokeAppear");
    look.animSmokeBack = Animation("SmokeBack");
    look.animSmokeFront = Animation("SmokeFront");
    look.animSelectedBack = Animation("Selected_Back");
    look.animSelectedFront = Animation("Selected_Front");
    look.animSmokeOutline = Animation("SmokeOutline");
    for (GL_Color& c : markColors)
        c = COLOR_WHITE;
    markImageColor = GL_Color(1.0f, 1.0f, 1.0f, 1.0f);
    iVariant = variant;
}

BoardSpace::~BoardSpace() = default;
BoardSpace::BoardSpace(BoardSpace&&) noexcept = default;
BoardSpace& BoardSpace::operator=(BoardSpace&&) noexcept = default;

// Everything is overwritten from blank except the variant, which is saved first and put back.
void BoardSpace::RenewAsSpare(const BoardSpace& blank)
{
    int variant = iVariant;
    *this = blank;
    iVariant = variant;
}

void BoardSpace::ShowAlert(const std::string& id)
{
    alert.Show(false, id, Point(0, 0));
}

// Moves the space together with its units. The offset must be taken before the unit's location is
// overwritten: a unit at (2, 2) on a space that becomes (4, 3) has its queued shot shifted by (2,
// 1).
void BoardSpace::SetLocation(int x, int y)
{
    location = Point(x, y);
    bChanged = true;
    for (Pawn* pawn : pawns) {
        // Shifted after the move: the queued weapon recomputes from the unit's own space.
        const Point delta = Point(x, y) - pawn->GetSpace();
        pawn->location = Point(x, y);
        pawn->ShiftQueuedShot(delta.x, delta.y);
    }
}

// ---------------------------------------------------------------- units

bool BoardSpace::HasPawn(bool living) const
{
    // With living set, a corpse still counts as a unit, and just dead units without a corpse are
    // ignored.
    if (!living)
        return !pawns.empty();
    for (const Pawn* pawn : pawns)
        if (!pawn->IsDead() || pawn->IsCorpse())
            return true;
    return false;
}

// Prefers the first unit that is not dead. If all are dead the last one listed is returned, which
// exists because HasPawn has already ruled out an empty list.
Pawn* BoardSpace::GetPawn(bool living) const
{
    if (!HasPawn(living))
        return nullptr;
    for (Pawn* pawn : pawns)
        if (!pawn->IsDead())
            return pawn;
    return pawns.back();
}

// Answers with the front of the list as soon as some listed unit is living or a corpse. It does
// not search for the living one as GetPawn does.
Pawn* BoardSpace::GetFirstPawn() const { return HasPawn(true) ? pawns.front() : nullptr; }

std::string BoardSpace::GetFirstPawnType() const
{
    const Pawn* first = GetFirstPawn();
    return first ? first->GetType() : std::string();
}

// Holes and water refuse a pad, which matches SetTerrain removing the pad when a space turns into
// either.
void BoardSpace::SetTeleportPad(int pad)
{
    if (GetTerrain() != TERRAIN_HOLE && !IsWater())
        iTeleport = pad;
}

// A missing unit gives INT_MAX, not -1, so compare the result with pawns.size() before using it as
// an index.
size_t BoardSpace::FindPawn(const Pawn* pawn) const
{
    for (size_t i = 0; i < pawns.size(); ++i)
        if (pawns[i] == pawn)
            return i;
    return static_cast<size_t>(INT_MAX);
}

// A space without a living unit or corpse answers 2, and Board::GetPawnTeam passes that value on.
int BoardSpace::GetPawnTeam() const { return HasPawn(true) ? pawns.front()->GetTeam() : 2; }

void BoardSpace::KillPawns()
{
    // Killing may take a unit off the list; walk a copy.
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy)
        pawn->Kill(false);
}

// ---------------------------------------------------------------- queries

bool BoardSpace::IsWater() const
{
    // Tentacles drag a tile under at once, but for the first frames of the grab it still behaves
    // as the ground it was.
    if (state.terrain != TERRAIN_WATER)
        return false;
    // Frames 0 to 14 of a running grab still count as ground; from frame 15 on, or once the
    // animation is over, the tile is water.
    return !(IsAnimationRunning(animTentacleGrab) && animTentacleGrab.currentFrame < 15);
}

// Some terrains are not stored as such but derived: lava is water plus bLava, a crack is a flag,
// and weak ice is ice with 1 health left. Weak ice therefore also answers true for TERRAIN_ICE.
bool BoardSpace::IsTerrain(int t) const
{
    switch (t) {
    case TERRAIN_WATER: return IsWater();
    case TERRAIN_LAVA: return IsWater() && bLava;
    case TERRAIN_CRACK: return state.cracked;
    case TERRAIN_ICE_WEAK: return state.terrain == TERRAIN_ICE && health.GetValue() == 1;
    default: return state.terrain == t;
    }
}

// SetFrozen keeps the ice on the space for buildings and mountains and on the unit elsewhere, so
// both places are asked.
bool BoardSpace::IsFrozen() const
{
    Pawn* first = GetFirstPawn();
    return bFrozen || (first && first->IsFrozen());
}

bool BoardSpace::IsShielded() const
{
    Pawn* first = GetFirstPawn();
    return iShield > 0 || (first && (first->HasTurnShield() || first->IsShield()));
}

// A named building counts as populated just at full health; an ordinary one relies on its flag.
bool BoardSpace::IsPopulated() const
{
    if (!sUnique.empty())
        return health.GetValue() == health.GetMax();
    return bPopulated && state.terrain == TERRAIN_BUILDING;
}

// Besides water, holes and buildings, a crack is refused under a "SatelliteRocket", on a teleport
// pad, on a "supervolcano" and on a custom tile whose name contains "conveyor".
bool BoardSpace::IsCrackable() const
{
    Pawn* first = GetFirstPawn();
    if (first && first->GetType() == "SatelliteRocket")
        return false;
    if (sDescription == "supervolcano" || iTeleport != 0 || sCustom.find("conveyor") != std::string::npos)
        return false;
    return !IsWater() && state.terrain != TERRAIN_HOLE && state.terrain != TERRAIN_BUILDING;
}

bool BoardSpace::IsAcidFor(const Pawn* pawn) const
{
    if (!state.acid)
        return false;
    // Acid in water does not reach a flier, but acid on land does. A null unit is treated as one
    // that is reached.
    return !(state.terrain == TERRAIN_WATER && pawn && pawn->IsFlying());
}

// Takes over the bar and then forces it into the limits of the terrain, so terrain and sUnique
// must be set beforehand. A bar of 3 of 4 becomes 2 of 2 on a mountain, 1 of 1 on a named building
// and 0 of 4 on rubble.
void BoardSpace::SetHealth(const ValueBar& bar)
{
    health.max = bar.max;
    health.value = bar.value;
    health.changes = bar.changes;
    health.fades = bar.fades;
    if (state.terrain == TERRAIN_RUBBLE)
        health.value = 0;
    else if (state.terrain == TERRAIN_MOUNTAIN) {
        health.max = 2;
        health.value = std::clamp(health.value, 0, 2);
    } else if (!sUnique.empty()) {
        health.max = 1;
        health.value = std::clamp(health.value, 0, 1);
    }
    RefreshTile();
}

void BoardSpace::Report(const FeedbackEvent& event) const { FeedbackOf(ownerBoard).Report(event); }

void BoardSpace::Report(FeedbackKind kind, int value) const
{
    FeedbackOf(ownerBoard).Report(FeedbackEvent(kind, location, value));
}

// The order is a ranking: a unit answers before the terrain, and the terrain before a shield, so a
// shielded mountain without a unit still gives 2.
int BoardSpace::GetImpactMaterial() const
{
    if (Pawn* first = GetFirstPawn())
        return first->GetImpactMaterial();
    if (state.terrain == TERRAIN_MOUNTAIN)
        return 2;
    if (state.terrain == TERRAIN_WATER)
        return 7;
    if (IsShielded())
        return 6;
    return 0;
}

// The alert decides whether it holds the board (its blocks-board flag): a literal text is waited
// for, while a text id such as a resisted hit or an incoming-attack warning is read as play goes on.
bool BoardSpace::IsBusy() const
{
    // addedAnims and addedAnimBusy are matched by index; an animation added without ANIM_DELAY
    // does not hold the board.
    for (size_t i = 0; i < addedAnims.size(); ++i)
        if (addedAnimBusy[i] && IsAnimationRunning(addedAnims[i]))
            return true;
    return IsAnimationRunning(animEmergeStart) || (alert.IsShowing() && alert.blocksBoard) || bounce.IsRunning();
}

// Gives the text key for the first or second line about the space, or an empty string when there
// is none. A mark that has an effect and is not flagged simple gets no key here.
std::string BoardSpace::GetMarkDescription(int index) const
{
    const SpaceDamage& d = markedDamage;
    if (!d.bSimpleMark && (d.iDamage != 0 || d.iPush != 4 || d.iShield != 0 || d.iFire != 0 || d.iSmoke != 0 ||
                           !d.sPawn.empty() || d.iAcid != 0 || d.iFrozen != 0))
        return std::string();
    // The order of the tests decides what is shown, since just the first two keys can be fetched.
    // With a mark image and no warning flag, a pad of 1 and sand, the list is "danger", "tele_A",
    // "sand", and the sand is never shown.
    std::vector<std::string> keys;
    if (d.iDamage == DAMAGE_DEATH && !(d.bSimpleMark && d.bHideIcon))
        keys.push_back("kill");
    else if (!sMarkImage.empty())
        keys.push_back(bHasDescription ? "kill" : "danger");
    if (state.cracked)
        keys.push_back("crack");
    if (!sTerrainIcon.empty())
        keys.push_back(sTerrainIcon);
    if (iTeleport == 1)
        keys.push_back("tele_A");
    else if (iTeleport != 0)
        keys.push_back("tele_B");
    if (state.terrain == TERRAIN_ICE && health.GetValue() < health.GetMax())
        keys.push_back("icecrack");
    else if (state.terrain == TERRAIN_FOREST)
        keys.push_back("forest");
    else if (state.terrain == TERRAIN_SAND)
        keys.push_back("sand");
    if (index < 0 || index >= static_cast<int>(keys.size()) || index > 1)
        return std::string();
    return keys[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- path rules

bool BoardSpace::BlocksPath(int pathType) const
{
    // The path type holds the movement profile in its low four bits and the team above them: 18 is
    // profile 2 (18 & 15) for team 1 (18 >> 4).
    int t = pathType & 15;
    if (t == 7 && sCustom.find("conveyor") != std::string::npos)
        return true;
    // Looks at terrain alone; units on the space are the business of CanEnter and BlocksPush.
    switch (state.terrain) {
    case TERRAIN_BUILDING: return t != 9;
    case TERRAIN_WATER: return t == 0 || t == 7;
    case TERRAIN_MOUNTAIN: return true;
    case TERRAIN_ICE: return t == 7;
    case TERRAIN_HOLE: return !(t == 1 || t == 3 || t == 5 || t == 8 || t == 9);
    default: return false;
    }
}

bool BoardSpace::CanEnter(int pathType) const
{
    int t = pathType & 15;
    int terrain = state.terrain;
    // These four profiles may enter whatever the terrain or the unit there is, so they are
    // answered before both are examined.
    if (t == 7 || t == 1 || t == 6 || t == 5)
        return true;
    if (t == 4)
        return terrain != TERRAIN_BUILDING && terrain != TERRAIN_MOUNTAIN && terrain != TERRAIN_HOLE;
    if (t == 3)
        return terrain != TERRAIN_BUILDING && terrain != TERRAIN_MOUNTAIN && !HasPawn(true);
    // For the remaining profiles a unit of the mover's own team can be passed through, while one
    // of another team closes the space. Profiles 3 and 4 were answered above and do not compare
    // teams.
    Pawn* first = GetFirstPawn();
    if (first && first->GetTeam() != (pathType >> 4))
        return false;
    if (terrain == TERRAIN_BUILDING || (first && first->IsNonGridStructure()))
        return false;
    // Profile 2 is the one that may enter water at this point.
    if (IsWater() && t != 2)
        return false;
    return terrain != TERRAIN_MOUNTAIN && terrain != TERRAIN_HOLE;
}

int BoardSpace::GetEnterCost(int pathType) const
{
    return (pathType == 3 && state.terrain == TERRAIN_BUILDING) ? 1000 : 1;
}

// Direction 4 asks whether there is a wall on some side; other values outside 0 to 3 answer false.
bool BoardSpace::HasWall(int dir) const
{
    if (dir == 4)
        return walls[0] || walls[1] || walls[2] || walls[3];
    return dir >= 0 && dir < 4 && walls[dir];
}

bool BoardSpace::BlocksPush(int side) const
{
    if (state.terrain == TERRAIN_BUILDING || state.terrain == TERRAIN_MOUNTAIN)
        return true;
    // bPreviewFlag lifts the obstacle formed by the unit, but not the one formed by terrain or
    // walls.
    if (!pawns.empty() && pawns.front()->BlocksPush() && !bPreviewFlag)
        return true;
    return HasWall(side);
}

// ---------------------------------------------------------------- undo snapshot

void BoardSpace::SaveUndoState()
{
    // Saves this space's state and that of the front unit on each neighbour, because an action
    // here may change them too.
    undoState = state;
    undoState.active = true;
    // The copy above brought along the list held by state. It has to be emptied so that entry d
    // belongs to direction d.
    undoState.neighborStates.clear();
    for (int d = 0; d < 4; ++d) {
        PawnState saved;
        // A health bar with a maximum of 0 marks a direction without a unit. An entry is pushed
        // even then, which keeps index and direction in step.
        saved.health = ValueBar(0, 0);
        BoardSpace* n = neighbours[d];
        if (n && n->HasPawn(true))
            saved = n->pawns.front()->state;
        undoState.neighborStates.push_back(saved);
    }
}

void BoardSpace::RestoreUndoState()
{
    if (!undoState.active)
        return;
    state = undoState;
    if (state.item == "Item_Repair_Mine")
        Report(GameEventReport(EVENT_REPAIR_UNDO, GAME_EVENT_NO_VALUE));
    // The saved state carries just the item's id; SetItem loads its picture and damage again, both
    // of which TriggerItem may have used up.
    std::string item = state.item;
    SetItem(item);
    // A neighbour is restored if it had a unit when saved and has one now; otherwise there is
    // nothing to write to or nothing to write.
    for (size_t d = 0; d < undoState.neighborStates.size() && d < 4; ++d) {
        const PawnState& saved = undoState.neighborStates[d];
        BoardSpace* n = neighbours[d];
        if (!n || !n->HasPawn(true) || saved.health.GetMax() == 0)
            continue;
        n->pawns.front()->state = saved;
    }
}

// ---------------------------------------------------------------- marks

void BoardSpace::MarkSpaceColor(const GL_Color& colour)
{
    // A unit that takes its space's colour is tinted with the mark (and back to white with the
    // per-frame reset).
    Pawn* unit = GetFirstPawn();
    // Compared with the newest mark before the two slots are shifted, so a repeated mark of the
    // same colour does not touch the unit's tint.
    const GL_Color& old = markColors[0];
    bool differs = colour.r != old.r || colour.g != old.g || colour.b != old.b || colour.a != old.a;
    if (differs && unit && unit->HasSpaceColor())
        unit->look.tint = colour;
    // The older slot must take the previous colour before the newer slot is overwritten.
    markColors[1] = markColors[0];
    markColors[0] = colour;
}

// The id is more than text: IsCrackable refuses a space described as "supervolcano". The warning
// flag makes GetMarkDescription choose "kill" over "danger" for a mark image.
void BoardSpace::MarkSpaceDesc(const std::string& id, bool warning)
{
    sDescription = id;
    bHasDescription = warning;
}

void BoardSpace::Flash(const GL_Color& colour)
{
    look.flashTimer.duration = 0.75f;
    look.flashTimer.Start(0.0f);
    look.flashColor = colour;
}

// ---------------------------------------------------------------- terrain and status

void BoardSpace::PutOutFire()
{
    // The puff appears just if something was burning, so callers can put out a fire without
    // testing for one.
    if (state.fire != 0)
        AddEmitter("Emitter_FireOut");
    state.fire = 0;
}

// Changes the terrain and settles what follows from it. Lava, fire, acid, spikes and cracks are
// kept as flags, so those cases return without being stored as a terrain.
void BoardSpace::SetTerrain(int t)
{
    switch (t) {
    case TERRAIN_LAVA:
        // Lava is stored as water with bLava set. The flag stays set when the terrain changes
        // later, which is how cooled lava is recognised below.
        bLava = true;
        SetTerrain(TERRAIN_WATER);
        state.fire = 0;
        return;
    case TERRAIN_FIRE: SetFire(true); return;
    case TERRAIN_ACID: SetAcid(true); return;
    case TERRAIN_SPIKES: state.spikes = true; return;
    case TERRAIN_CRACK: SetCracked(true); return;
    case TERRAIN_LOOPER: iLooper = 1; break;
    default: break;
    }
    // Several results depend on the pair of old and new terrain, so the old one is kept before it
    // is overwritten.
    int old = state.terrain;
    if (t == TERRAIN_BUILDING && old == TERRAIN_WATER)
        iRubbleType = 2;
    else if (t == TERRAIN_WATER && old == TERRAIN_ICE)
        Report(FeedbackKind::IceBroke);
    else if (t == TERRAIN_RUBBLE && old == TERRAIN_MOUNTAIN) {
        Report(FeedbackKind::MountainBroke);
        iRubbleType = 1;
    } else if (t == TERRAIN_RUBBLE && old == TERRAIN_BUILDING) {
        // A building put up on water falls back into water: the water to building step sets
        // iRubbleType to 2, and a later change to rubble turns into TERRAIN_WATER here.
        if (iRubbleType == 2)
            t = TERRAIN_WATER;
        else
            iRubbleType = 0;
    } else if (t == TERRAIN_RUBBLE) {
        health.max = 4;
        health.value = 0;
    }
    if (bLava && t == TERRAIN_ROAD)
        sCustom = "lava_1.png";
    // Must come before the new terrain is stored. SetFrozen clears the space's own ice just while
    // the terrain is still a mountain or building; afterwards it would turn to the unit and leave
    // bFrozen set.
    if (old == TERRAIN_MOUNTAIN && IsFrozen() && (t == TERRAIN_WATER || t == TERRAIN_HOLE))
        SetFrozen(false);
    state.terrain = t;
    // Bringing a mountain down during an action counts for the squad's achievement.
    if (old == TERRAIN_MOUNTAIN && t != TERRAIN_MOUNTAIN && !GetActionContext().action.empty())
        Report(FeedbackKind::MountainFell);
    // Ice and mountains start at 2 of 2, so an ordinary mountain stands one hit and falls at the
    // second.
    if (t == TERRAIN_ICE || t == TERRAIN_MOUNTAIN) {
        health.max = 2;
        health.value = 2;
    }
    // Nothing on the surface outlasts water or a hole: a waiting pod is lost, the fire goes out,
    // and crack and teleport pad disappear.
    if (t == TERRAIN_WATER || t == TERRAIN_HOLE) {
        if (state.pod == 1)
            SetPod(2, 0);
        PutOutFire();
        state.cracked = false;
        iTeleport = 0;
        if (t == TERRAIN_HOLE && (state.secret == 1 || state.secret == 2))
            SetSecret(3);
    }
    // A secret in state 1 comes to light when its cover gives way to one of these terrains. Moving
    // it to 2 keeps a later change from reporting it again.
    if (state.secret == 1 && (t == TERRAIN_ROAD || t == TERRAIN_WATER || t == TERRAIN_SAND ||
                              t == TERRAIN_RUBBLE || t == TERRAIN_FOREST)) {
        Report(GameEventReport(t == TERRAIN_WATER ? EVENT_DEVICE_ICE : EVENT_DEVICE_MOUNTAIN, GAME_EVENT_NO_VALUE));
        SetSecret(2);
    }
    RefreshTile();
}

// Setting a space alight is refused on holes, on water and where it burns already; putting it out
// works on all terrain. A new fire removes snow, smoke, vines, ice and acid.
void BoardSpace::SetFire(bool on)
{
    if (state.terrain == TERRAIN_HOLE || !on) {
        if (!on)
            PutOutFire();
        return;
    }
    if (IsWater())
        return;
    if (sCustom == "snow.png")
        sCustom.clear();
    if (state.fire != 0)
        return;
    state.smoke = false;
    bVines = false;
    // SetFrozen(true) in turn calls SetFire(false). The two call each other just to switch the
    // other off, so they cannot loop.
    SetFrozen(false);
    SetAcid(false);
    if (state.terrain == TERRAIN_FOREST) {
        // Fire from a burning forest is kept as 2, because the terrain itself turns into road;
        // other ground gets 1.
        state.fire = 2;
        Report(TutorialReport("Tutorial_Forest", location));
        SetTerrain(TERRAIN_ROAD);
        Report(FeedbackKind::ForestCaughtFire);
        Report(GameEventReport(EVENT_FOREST_FIRE, GAME_EVENT_NO_VALUE));
    } else if (state.terrain == TERRAIN_ICE) {
        // Burning ice melts, and since water carries no fire the space ends up wet and not alight.
        SetTerrain(TERRAIN_WATER);
        state.fire = 0;
    } else {
        state.fire = 1;
    }
}

// Sound, animation and the residents' reaction belong to the moment smoke first appears; quiet or
// repeated smoke skips them but still has its effects on the space.
void BoardSpace::SetSmoke(bool on, bool quiet)
{
    if (!state.smoke && on && !quiet) {
        Report(FeedbackKind::SmokeAppeared);
        look.animSmokeAppear = Animation("SmokeAppear");
        look.animSmokeAppear.Restart();
        if (state.terrain == TERRAIN_BUILDING)
            ShowPopulationText("Smoked");
    }
    state.smoke = on;
    // Smoke puts out fire, clears vines and makes this space let go of whatever it holds.
    if (on) {
        PutOutFire();
        SetVines(false);
        if (!holdDirs.empty())
            ReleaseHolds(1, false);
    }
}

Animation& BoardSpace::GetSmokeAnimation(int layer)
{
    bool electric = ownerBoard && ownerBoard->electricSmoke;
    std::string front = electric ? "SmokeFront_Electric" : "SmokeFront";
    // The front layer's name tells which look is loaded. Both layers are replaced and restarted
    // together, so they stay in step and are not restarted at each call.
    if (look.animSmokeFront.GetName() != front) {
        look.animSmokeFront = Animation(front);
        look.animSmokeBack = Animation(electric ? "SmokeBack_Electric" : "SmokeBack");
        look.animSmokeFront.Restart();
        look.animSmokeBack.Restart();
    }
    return layer == 2 ? look.animSmokeBack : look.animSmokeFront;
}

void BoardSpace::SetAcid(bool on)
{
    // Lava ignores acid in both directions, whether it is being added or removed.
    if (bLava)
        return;
    state.acid = on;
    if (on)
        PutOutFire();
}

// Where the ice goes depends on the space: water turns into ice, buildings and mountains freeze
// themselves, and elsewhere the front unit is frozen. Lava cannot be frozen.
void BoardSpace::SetFrozen(bool on)
{
    if (bLava && on)
        return;
    Pawn* first = pawns.empty() ? nullptr : pawns.front();
    // Water under a "Dam_Pawn" stays water; the unit itself is frozen further down.
    if (on && IsWater() && !(first && first->GetType() == "Dam_Pawn"))
        SetTerrain(TERRAIN_ICE);
    // Freezing ice again repairs it, so weak ice goes from 1 back to 2.
    if (state.terrain == TERRAIN_ICE)
        health.value = health.max;
    if (on)
        SetFire(false);
    if (state.terrain == TERRAIN_BUILDING || state.terrain == TERRAIN_MOUNTAIN) {
        // Animation and sound are tied to a real change, so freezing a frozen building again shows
        // nothing.
        if (bFrozen != on) {
            look.animIceBlock = Animation(on ? "IceBlock_Emerge" : "IceBlock_Death");
            Report(on ? FeedbackKind::SpaceFroze : FeedbackKind::SpaceThawed);
            if (on)
                ShowPopulationText("Frozen");
            look.animIceBlock.Restart();
        }
        bFrozen = on;
    } else if (first) {
        first->SetFrozen(on);
    }
    // Snow is laid just where no other custom picture is in use; SetFire takes it away again.
    if (on && sCustom.empty() && state.terrain != TERRAIN_HOLE)
        sCustom = "snow.png";
}

void BoardSpace::SetCracked(bool on)
{
    if (!on) {
        state.cracked = false;
        return;
    }
    if (!IsCrackable())
        return;
    // The item goes off before the ground is examined, because its damage can change the terrain
    // the tests below rely on. Clearing usedItem then removes the picture of the spent item.
    TriggerItem();
    state.usedItem.clear();
    iTeleport = 0;
    if (state.pod == 1)
        SetPod(2, 0);
    if (state.terrain == TERRAIN_ICE || state.terrain == TERRAIN_MOUNTAIN) {
        // Ice and mountains show damage through their health, so they lose a point instead of
        // getting the crack flag: a mountain at 2 drops to 1.
        DamageTerrain(1);
        return;
    }
    // The ground cover is stripped first, so the crack lies in plain road.
    if (state.terrain == TERRAIN_FOREST || state.terrain == TERRAIN_RUBBLE || state.terrain == TERRAIN_SAND)
        SetTerrain(TERRAIN_ROAD);
    SetAcid(false);
    PutOutFire();
    // A tile that is cracked already is not reported again; the value 1 tells that it happened
    // during an action.
    if (!state.cracked)
        Report(FeedbackKind::TileCracked, GetActionContext().action.empty() ? 0 : 1);
    state.cracked = true;
}

// A hit takes one point of health whatever its size, and terrain other than ice and mountain is
// unaffected. A mountain at 2 survives a hit of 3 with 1 left, but a hit of 1000 brings it down at
// once.
void BoardSpace::DamageTerrain(int damage)
{
    if (state.terrain == TERRAIN_ICE) {
        health.ChangeValue(-1);
        if (health.GetValue() <= 0)
            SetTerrain(TERRAIN_WATER);
        Report(FeedbackKind::IceCracked);
    } else if (state.terrain == TERRAIN_MOUNTAIN) {
        health.ChangeValue(-1);
        if (health.GetValue() > 0 && damage != 1000) {
            Report(FeedbackKind::MountainCracked);
            return;
        }
        look.animMountainCollapse = Animation("Mountain_Collapse");
        // The island's own rock breaks (the animation's script names the grass set's sheet).
        UseTilesetSheet(look.animMountainCollapse, "mountain_explode.png");
        look.animMountainCollapse.Restart();
        // A mountain with acid on it collapses into road and leaves no rubble.
        SetTerrain(state.acid ? TERRAIN_ROAD : TERRAIN_RUBBLE);
        Report(GameEventReport(EVENT_MOUNTAIN_DESTROYED, GAME_EVENT_NO_VALUE));
    }
}

// Buildings and mountains carry the shield themselves in iShield; on other terrain it goes to the
// front unit, if there is one.
void BoardSpace::AddShield()
{
    Pawn* first = pawns.empty() ? nullptr : pawns.front();
    if (state.terrain != TERRAIN_BUILDING && state.terrain != TERRAIN_MOUNTAIN) {
        if (first)
            first->SetShield(true);
    } else {
        // The shield grows visibly just when none was there. The value is set back to 2 either
        // way, so shielding again renews it.
        if (iShield < 1 && !(first && first->IsShield())) {
            std::string name = "Shield_Emerge";
            if (state.terrain == TERRAIN_MOUNTAIN || IsFrozen() || sUnique == "str_power1")
                name = "Shield_Emerge2";
            else if (sUnique.find("str_tower") != std::string::npos)
                name = "Shield_Tall_Emerge";
            look.animShield = Animation(name);
            look.animShield.Restart();
            ShowPopulationText("Shielded");
        }
        iShield = 2;
    }
    Report(FeedbackKind::SpaceShielded);
}

void BoardSpace::RemoveShield()
{
    Pawn* first = pawns.empty() ? nullptr : pawns.front();
    // Read before both shields are cleared, as the fading animation depends on it. The space plays
    // that animation just when no living unit or corpse stands on it.
    bool shielded = iShield >= 1 || (first && first->IsShield());
    if (shielded && !HasPawn(true)) {
        std::string name = "Shield_Death";
        if (sUnique.find("str_tower") != std::string::npos)
            name = "Shield_Tall_Death";
        else if (state.terrain == TERRAIN_MOUNTAIN || IsFrozen() || sUnique == "str_power1")
            name = "Shield_Death2";
        look.animShield = Animation(name);
        look.animShield.Restart();
    }
    iShield = 0;
    if (first)
        first->SetShield(false);
}

void BoardSpace::SetVines(bool on)
{
    // Asking for the present state ends here, which also spares the refresh.
    if (on == bVines)
        return;
    int t = state.terrain;
    if (t == TERRAIN_ICE || IsWater() || t == TERRAIN_HOLE || t == TERRAIN_MOUNTAIN)
        return;
    // Vines cannot live with fire or smoke, so a request to grow them there removes them instead.
    if (state.fire != 0 || state.smoke) {
        bVines = false;
        return;
    }
    bVines = on;
    if (on && (t == TERRAIN_FOREST || t == TERRAIN_SAND))
        SetTerrain(TERRAIN_ROAD);
    RefreshTile();
}

// Changes the flag alone. SetTerrain(TERRAIN_LAVA) is what also turns the space into water.
void BoardSpace::SetLava(bool on) { bLava = on; }

// Just announces the loss; storing the new pod state is left to SetPod.
void BoardSpace::DestroyPod()
{
    Report(FeedbackKind::PodDestroyed);
    ShowAlert("Alert_PodDestroyed");
    Report(FeedbackEvent(FeedbackKind::TipsCleared, location));
    Report(TutorialReport("Tutorial_PodDestroyed", location));
    Report(GameEventReport(EVENT_POD_DESTROYED, GAME_EVENT_NO_VALUE));
}

// Messages belong to two changes from state 1: to 2 the pod was destroyed, to 3 it was secured.
// Other changes are stored silently.
void BoardSpace::SetPod(int pod, int secret)
{
    if (pod == state.pod)
        return;
    if (state.pod == 1) {
        if (pod == 2) {
            DestroyPod();
        } else if (pod == 3) {
            ShowAlert("Alert_PodSecured");
            Report(FeedbackKind::PodSecured);
            if (Pawn* unit = GetFirstPawn())
                Report(VoiceReport("PodCollected", unit->GetId()));
        }
    }
    state.pod = pod;
    // A secret of 0 means leave it as it is, which is what SetTerrain and SetCracked pass.
    if (secret != 0)
        state.secret = secret;
}

void BoardSpace::SetSecret(int secret)
{
    state.secret = secret;
    // Health drops to 1, or stays at 0 for a space whose maximum is 0.
    health.value = std::min(health.max, 1);
}

// Adds one point of building to the space. A standing building at 2 of 2 grows to 3 of 3, while a
// damaged one at 1 of 2 is repaired to 2 of 2; other terrain gets a new building with 1 of 1.
void BoardSpace::AddBuilding()
{
    if (state.terrain == TERRAIN_BUILDING) {
        if (health.GetValue() == health.GetMax())
            health.SetMax(health.GetMax() + 1);
        health.AddValue(1);
        bPopulated = true;
        RefreshTile();
        return;
    }
    health.max = 1;
    health.value = 1;
    SetTerrain(TERRAIN_BUILDING);
    bPopulated = true;
    RefreshTile();
    AddAnimation(GetTilesetName() + "_AddBuilding", ANIM_DELAY);
    RefreshTile();
}

// Moves the people to the saved count and reports whether there were some, so a second call
// returns false and leaves the saved count alone.
bool BoardSpace::EvacuatePeople()
{
    if (iPeople == 0)
        return false;
    iPeopleSaved = iPeople;
    iPeople = 0;
    return true;
}

void BoardSpace::StartPopulationFlash()
{
    look.populationFlash.duration = 1.5f;
    look.populationFlash.Start(0.0f);
    Report(FeedbackKind::PopulationFlash);
}

void BoardSpace::Reset(int terrain, Board* board)
{
    // The units go first, so that the change of terrain and the item set off below act on an empty
    // space. They are just unlisted here, not killed.
    pawns.clear();
    SetTerrain(terrain);
    iShield = 0;
    bVines = false;
    bFrozen = false;
    state.fire = 0;
    state.pod = 0;
    state.acid = false;
    state.smoke = false;
    state.cracked = false;
    state.neighborStates.clear();
    TriggerItem();
    holdDirs.clear();
    iGrappled = 0;
    // Rubble keeps the 0 health it was given; other terrain is restored to full.
    if (state.terrain != TERRAIN_RUBBLE)
        health.value = health.max;
    // A null board leaves the present owner in place, which ClearSpace relies on.
    if (board) {
        ownerBoard = board;
        SetBoard(board);
    }
}

void BoardSpace::ClearSpace()
{
    // Must come before Reset, which empties the list of units to kill.
    KillPawns();
    Reset(TERRAIN_ROAD, nullptr);
    // Cleared after Reset because turning former lava into road sets its own custom picture.
    sCustom.clear();
}

// Moves the tile up or down for a while. A small bounce, below 10 either way, is ignored under a
// unit that covers several spaces.
void BoardSpace::Bounce(int amount, int mode, float duration, float delay)
{
    Pawn* first = pawns.empty() ? nullptr : pawns.front();
    if (std::abs(amount) < 10 && first && !first->GetExtraSpaces().empty())
        return;
    bounce.amount = amount;
    bounce.mode = mode;
    bounce.tracker.duration = duration;
    bounce.tracker.loop = false;
    // Modes 2 and 3 start and end softly; the others run at an even pace.
    bounce.easeIn = bounce.easeOut = (mode == 2 || mode == 3) ? 0.15f : 0.0f;
    bounce.tracker.eased = mode == 2 || mode == 3;
    bounce.tracker.easeIn = bounce.easeIn;
    bounce.tracker.easeOut = bounce.easeOut;
    bounce.tracker.Start(0.0f);
    if (delay > 0.0f) {
        bounce.delay.duration = delay;
        bounce.delay.loop = false;
        bounce.delay.Start(0.0f);
        // The bounce itself waits for the delay.
        bounce.tracker.Stop();
    }
}

void BoardSpace::Splash(int kind)
{
    // A splash in progress is left to finish, and a second one in that time is neither shown nor
    // reported.
    if (IsAnimationRunning(look.animSplash))
        return;
    // Lava is tested before acid, so it decides the picture if both are set.
    look.animSplash = Animation(bLava ? "Splash_lava" : (state.acid ? "Splash_acid" : "Splash"));
    look.animSplash.Restart();
    if (kind == 2)
        Report(FeedbackKind::Splashed, bLava ? 1 : 0);
}

void BoardSpace::SetEmerging(bool on, bool quiet)
{
    // The warning belongs to the change from off to on. In the quiet case the animation is ended
    // at once, so IsBusy does not wait for it.
    if (on && !bEmerging) {
        animEmergeStart = Animation("EmergeStart");
        animEmergeStart.Restart();
        if (!quiet) {
            Report(FeedbackKind::EmergeWarning);
            ShowAlert("Alert_Warning");
            Report(VoiceReport("Emerge_Detected"));
        } else {
            StopAnimation(animEmergeStart);
        }
    }
    bEmerging = on;
}

void BoardSpace::AddEmitter(const std::string& name)
{
    auto emitter = std::make_unique<ParticleEmitter>();
    emitter->Load(name);
    bool wasOn = emitter->emitting;
    emitter->emitting = true;
    // The emitter is switched on by hand, so the initial burst that goes with starting it has to
    // be made here as well.
    if (!wasOn && emitter->seed > 0)
        emitter->Burst(emitter->seed);
    // Each particle gets its own random value from 0 to 0.999, so adding an emitter uses
    // burstCount draws of the shared random sequence. AddBurst passes a fixed value and draws
    // none.
    for (int i = 0; i < emitter->burstCount; ++i)
        emitter->Spawn(static_cast<float>(EngineRand() % 1000) / 1000.0f);
    look.emitters.push_back(std::move(emitter));
}

// Throws up one puff of dust, spread along a line for a direction or kept at one point for
// DIR_NONE. Water and ice give no dust.
void BoardSpace::AddBurst(int dir, const std::string& name)
{
    if (IsWater() || state.terrain == TERRAIN_ICE)
        return;
    // One table per tileset serves every island: "Emitter_$tile" is the dust of the current one.
    // Before any set is loaded (a battle played headless) a picture of the set is the grass
    // set's, which every set borrows from (GetTilesetImage): so is the dust, rather than a table
    // named after no set at all.
    const std::string tileset = GetCurrentTileset().empty() ? "tiles_grass" : GetCurrentTileset();
    std::string table = name;
    // The five characters of "$tile" are replaced wherever they occur: "Emitter_$tile" becomes
    // "Emitter_tiles_grass" on the grass set.
    for (size_t at = table.find("$tile"); at != std::string::npos; at = table.find("$tile"))
        table.replace(at, 5, tileset);
    auto emitter = std::make_unique<ParticleEmitter>();
    emitter->Load(table);
    bool wasOn = emitter->emitting;
    emitter->emitting = true;
    if (!wasOn && emitter->seed > 0)
        emitter->Burst(emitter->seed);
    const int n = emitter->burstCount;
    int dx = 0, dy = 0;
    if (dir != DIR_NONE && n > 0) {
        // The particles are laid out on a slanted line whose side depends on the direction. For
        // DIR_RIGHT and 4 particles x starts at -20 and grows by 10 while y grows by 5, giving x
        // of -20, -10, 0 and 10. The steps are whole numbers, so with more than 40 particles they
        // become 0.
        const int s = (dir == DIR_RIGHT || dir == DIR_LEFT) ? -1 : 1;
        emitter->originX = 20 * s;
        dx = -40 * s / n;
        dy = 20 / n;
    }
    for (int i = 0; i < n; ++i) {
        emitter->Spawn(1.0f);
        emitter->originX += dx;
        emitter->originY += dy;
    }
    // A burst is one puff: its particles live out their lives and the space's update then drops it.
    emitter->emitting = false;
    look.emitters.push_back(std::move(emitter));
}

// Plays a named animation over the space. "splash", "tentacles" and names with the emitter prefix
// are requests for other effects and do not enter the list; an empty name is ignored.
void BoardSpace::AddAnimation(const std::string& name, int flags)
{
    if (name.empty())
        return;
    if (name == "splash") {
        Splash(2);
        return;
    }
    if (name == "tentacles") {
        // The tentacles drag the tile under: rock on cooled lava, else the plain sheet.
        const std::string sheet = sCustom == "lava_1.png" ? "effects/tentaclegrab_rock.png" : "effects/tentaclegrab.png";
        if (animTentacleGrab.empty)
            animTentacleGrab = Animation("Tentacle_Grab");
        if (animTentacleGrab.definition.imageName != sheet)
            animTentacleGrab.SetSheet(sheet, ResourceControl::GetImage(sheet));
        Animation& front = look.animTentacleGrabFront;
        if (front.GetName() != "Tentacle_Grab_Front")
            front = Animation("Tentacle_Grab_Front");
        // Restarting this animation also starts the frames during which IsWater still treats the
        // tile as ground.
        animTentacleGrab.Restart();
        front.Restart();
        return;
    }
    // The effect builder asks for a particle emitter through the animation list.
    const std::string emitterPrefix = "add_emitter_";
    size_t prefixAt = name.find(emitterPrefix);
    if (prefixAt != std::string::npos) {
        std::string emitter = name;
        // What remains after cutting out the prefix is the emitter's name:
        // "add_emitter_Emitter_FireOut" loads "Emitter_FireOut".
        emitter.erase(prefixAt, emitterPrefix.size());
        AddEmitter(emitter);
        return;
    }
    Animation animation(name);
    if (name == "TileDestroyed")
        UseTilesetShatter(animation);
    // A reversed animation plays from its last frame back to its first.
    if (flags & ANIM_REVERSE)
        animation.SetToLastFrame();
    else
        animation.Restart();
    // Both lists must grow together, since IsBusy reads them by the same index. ANIM_DELAY is what
    // makes the board wait for the animation.
    addedAnims.push_back(std::move(animation));
    addedAnimBusy.push_back((flags & ANIM_DELAY) != 0);
}

std::string BoardSpace::GetTilesetName() const { return GetCurrentTileset(); }

// On the lava and volcano sets ShowPopulationText stays silent.
bool BoardSpace::IsOrdinaryTileset() const
{
    return GetCurrentTileset() != "tiles_lava" && GetCurrentTileset() != "tiles_volcano";
}

// ---------------------------------------------------------------- holds

void BoardSpace::Hold(int code, bool quiet)
{
    // Codes 0 to 3 make this space hold the neighbour on that side, 5 tells a space that it is
    // being held, and 4 that one holder has let go.
    if (code >= 0 && code <= 3) {
        BoardSpace* n = neighbours[code];
        // Empty ground is not held; it takes a building, a living unit or a corpse.
        if (n && (n->IsBuilding() || n->HasPawn(true))) {
            holdDirs.push_back(code);
            AddAnimation("Hold_" + std::to_string(code) + "_Emerge", ANIM_DELAY);
            n->Hold(5, false);
        }
    } else if (code == 5) {
        // The web appears with the first holder by playing its removal backwards; further holders
        // just raise the count.
        if (iGrappled == 0)
            AddAnimation("Hold_Off", ANIM_REVERSE);
        ++iGrappled;
        if (Pawn* unit = GetFirstPawn())
            unit->OnWebbed(true);
    } else if (code == 4) {
        // A space held from two sides has a count of 2. The first release leaves 1 and the unit
        // stays webbed; the second gives 0 and frees it. The lower bound keeps an extra release
        // from making the count negative.
        iGrappled = std::max(iGrappled - 1, 0);
        if (iGrappled == 0) {
            if (Pawn* unit = GetFirstPawn())
                unit->bWebbed = false;
            Report(FeedbackKind::Unwebbed);
            AddAnimation(quiet ? "Hold_Off" : "Hold_Break", ANIM_DELAY);
        }
    }
}

// Mode 1 lets go of the neighbours this space holds. Mode 0 does the same and first clears the
// webs on this space and its unit.
void BoardSpace::ReleaseHolds(int mode, bool quiet)
{
    if (mode != 0 && mode != 1)
        return;
    if (mode == 0) {
        iGrappled = 0;
        if (Pawn* unit = GetFirstPawn())
            unit->bWebbed = false;
    }
    std::vector<int> dirs;
    // The list is emptied before the neighbours are told, so no hold can be released twice.
    dirs.swap(holdDirs);
    for (int d : dirs) {
        AddAnimation("Hold_" + std::to_string(d), ANIM_DELAY);
        if (BoardSpace* n = (d >= 0 && d < 4) ? neighbours[d] : nullptr)
            n->Hold(4, quiet);
    }
}

// ---------------------------------------------------------------- population texts

void BoardSpace::StartPopEvent(const std::string& text, float delay)
{
    look.popText = text;
    look.popTextTracker.duration = 3.5f;
    look.popTextTracker.Start(0.0f);
    look.popTextDelay = delay;
}

// Passes the request on as an event that carries this space; StartPopulationText is what fetches
// the words and shows them.
void BoardSpace::ShowPopulationText(const std::string& key)
{
    if (!IsOrdinaryTileset())
        return;
    // Whether the people speak is the listener's call: a preview's board has none.
    FeedbackEvent said(FeedbackKind::PopulationSpoke, location);
    said.cue = key;
    said.space = this;
    Report(said);
}

void BoardSpace::StartPopulationText(const std::string& key)
{
    // These two buildings have no residents' text.
    if (sUnique == "str_power1" || sUnique == "str_solar1")
        return;
    StartPopEvent(CallLuaFunction<std::string>(*lua, "GetPopulationTexts", key, 1), 0.0f);
}

// ---------------------------------------------------------------- items

void BoardSpace::SetItem(const std::string& item)
{
    // An empty name leaves the present item alone; TriggerItem is what removes one.
    if (item.empty())
        return;
    state.item = item;
    LuaTable table(item);
    look.itemImage = ResourceControl::GetImage(table.GetString("Image", std::string()));
    // An item whose table has no damage gets a default one, so no damage is left over from an
    // earlier item.
    itemDamage = table.Get<SpaceDamage>("Damage", SpaceDamage());
}

// Uses up the item: reports who set it off, remembers its used picture and applies its damage to
// this space. The events depend on the team, so an enemy is reported for the mines and a squad
// unit for the repair item.
void BoardSpace::TriggerItem()
{
    if (state.item.empty())
        return;
    Pawn* unit = GetFirstPawn();
    if (state.item == "Item_Mine" && unit && unit->IsTeam(TEAM_ENEMY_NOT_BOT))
        Report(GameEventReport(EVENT_ENEMY_MINE, GAME_EVENT_NO_VALUE));
    else if (state.item == "Freeze_Mine" && unit && unit->IsTeam(TEAM_ENEMY_NOT_BOT))
        Report(GameEventReport(EVENT_ENEMY_FREEZE_MINE, GAME_EVENT_NO_VALUE));
    else if (state.item == "Item_Repair_Mine" && unit && unit->GetTeam() == TEAM_PLAYER)
        Report(GameEventReport(EVENT_REPAIR_PICKUP, GAME_EVENT_NO_VALUE));
    state.usedItem = GetLuaTableString(*lua, state.item, "UsedImage");
    // The id is cleared before the damage is applied, so a TriggerItem call caused by that damage
    // finds nothing left to set off.
    state.item.clear();
    look.itemImage = nullptr;
    // The damage is applied from a copy, which leaves itemDamage as loaded for the sound below.
    SpaceDamage copy = itemDamage;
    ApplyDamage(copy, 0);
    if (!itemDamage.sSound.empty()) {
        FeedbackEvent picked(FeedbackKind::ItemPicked, location);
        picked.cue = itemDamage.sSound;
        FeedbackOf(ownerBoard).Report(picked);
    }
}
