// The builder operations with which weapon scripts describe a use of a weapon. Every builder
// appends prepared copies to one of the two lists of a SkillEffect and never changes what the
// script handed in.
#include <cstdio>
#include <string>

#include "engine/core/Screen.h"
#include "game/board/SkillEffect.h"

namespace {

// The point as it is written inside generated script lines.
std::string PointText(const Point& p) { return "Point( " + std::to_string(p.x) + ", " + std::to_string(p.y) + " )"; }

// An entry that carries nothing but a script line; its location and all other members keep the
// SpaceDamage defaults.
SpaceDamage ScriptEntry(const std::string& line)
{
    SpaceDamage d;
    d.sScript = line;
    return d;
}

// Event "Hit" with id 3 gives the line PrepareVoiceEvent("Hit",3).
std::string VoiceLine(const std::string& event, int id)
{
    return "PrepareVoiceEvent(\"" + event + "\"," + std::to_string(id) + ")";
}

// The image name picks the type: "laser" anywhere in it, in lower case, makes a beam, and the
// delay argument is then ignored. Damage and location stay as they are in d.
SpaceDamage Projectile(const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    SpaceDamage entry = d;
    entry.sProjectileImage = image;
    entry.piProjectileOrigin = origin;
    // A beam arrives at once; there is nothing to wait for.
    if (image.find("laser") != std::string::npos) {
        entry.iProjectileType = PROJECTILE_LASER;
        entry.fDelay = 0.0f;
    } else {
        entry.iProjectileType = PROJECTILE_SHOT;
        entry.fDelay = delay;
    }
    return entry;
}

// Unlike Projectile, this never looks at the image name, so the delay holds for every image.
SpaceDamage Artillery(const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    SpaceDamage entry = d;
    entry.sProjectileImage = image;
    entry.piProjectileOrigin = origin;
    entry.iProjectileType = PROJECTILE_ARTILLERY;
    entry.fDelay = delay;
    return entry;
}

// The origin is appended to the copy's movePath, so points that d already holds there stay in
// front of it.
SpaceDamage Melee(const Point& origin, const SpaceDamage& d, float delay)
{
    SpaceDamage entry = d;
    entry.iMoveType = MOVE_MELEE;
    entry.movePath.push_back(origin);
    entry.fDelay = delay;
    return entry;
}

// A movement entry for a path of at least two points; false (nothing appended) otherwise.
bool AppendMove(DamageList& list, const PointList& path, float delay, int moveType)
{
    if (path.size() < 2)
        return false;
    // The entry's own location stays at its default; start and end are known only from the path.
    SpaceDamage entry;
    entry.movePath = path;
    entry.fDelay = delay;
    entry.iMoveType = moveType;
    list.push_back(entry);
    return true;
}

}  // namespace

// Only builds the entry: the caller still has to put it in a list, for example with AddDamage or
// AddQueuedDamage. AddSound differs in setting no location.
SpaceDamage SoundEffect(const Point& p, const std::string& event)
{
    SpaceDamage d(p);
    d.sSound = event;
    return d;
}

void SkillEffect::AddDamage(const SpaceDamage& d) { effect.push_back(d); }

// Without an option the animation gets ANIM_DELAY_FLAG; AddEmitter comes through here too.
void SkillEffect::AddAnimation(const Point& p, const std::string& anim) { AddAnimation(p, anim, ANIM_DELAY_FLAG); }

void SkillEffect::AddAnimation(const Point& p, const std::string& anim, int option)
{
    SpaceDamage d(p, 0);
    d.sAnimation = anim;
    d.iAnimFlags = option;
    effect.push_back(d);
}

// An emitter travels as an animation whose name has a prefix: "smoke" becomes "add_emitter_smoke".
void SkillEffect::AddEmitter(const Point& p, const std::string& emitter) { AddAnimation(p, "add_emitter_" + emitter); }

void SkillEffect::AddVoice(const std::string& event, int id) { effect.push_back(ScriptEntry(VoiceLine(event, id))); }

void SkillEffect::AddQueuedVoice(const std::string& event, int id)
{
    q_effect.push_back(ScriptEntry(VoiceLine(event, id)));
}

void SkillEffect::AddQueuedDamage(const SpaceDamage& d) { q_effect.push_back(d); }

bool SkillEffect::AddMove(const PointList& path, float delay) { return AppendMove(effect, path, delay, MOVE_NORMAL); }

// The result of AppendMove is dropped, so a path of fewer than two points adds nothing and the
// script is not told.
void SkillEffect::AddCharge(const PointList& path, float delay) { AppendMove(effect, path, delay, MOVE_CHARGE); }

// Appends two entries, the plane and then a delay. The plane's entry lies at x = 0 of the target's
// row, so the target's x survives only in the delay: for (4, 2) the entry is at (0, 2) and the
// delay is 4 * 0.125 + 0.375 = 0.875.
void SkillEffect::AddAirstrike(const Point& p, const std::string& image)
{
    effect.push_back(SpaceDamage(Point(0, p.y), image, PROJECTILE_AIRSTRIKE));
    // The plane needs this long to reach the target from the edge.
    AddDelay(static_cast<float>(p.x) * 0.125f + 0.375f);
}

// The same along the other axis: for (4, 2) the entry is at (4, 0) and the delay, now taken from
// y, is 0.625.
void SkillEffect::AddReverseAirstrike(const Point& p, const std::string& image)
{
    effect.push_back(SpaceDamage(Point(p.x, 0), image, PROJECTILE_REVERSE_AIRSTRIKE));
    AddDelay(static_cast<float>(p.y) * 0.125f + 0.375f);
}

void SkillEffect::AddDropper(const SpaceDamage& d, const std::string& image)
{
    SpaceDamage entry = d;
    entry.sProjectileImage = image;
    entry.iProjectileType = PROJECTILE_DROPPER;
    // Replaces any delay the script had set in d.
    entry.fDelay = 0.0f;
    effect.push_back(entry);
}

void SkillEffect::AddQueuedScript(const std::string& line) { q_effect.push_back(ScriptEntry(line)); }

void SkillEffect::AddScript(const std::string& line) { effect.push_back(ScriptEntry(line)); }

void SkillEffect::AddSound(const std::string& event)
{
    SpaceDamage d;
    d.sSound = event;
    effect.push_back(d);
}

// Point (2, 3), emitter "Dust" and direction 1 give Board:AddBurst(Point( 2, 3 ),"Dust",1).
void SkillEffect::AddBurst(const Point& p, const std::string& emitter, int dir)
{
    AddScript("Board:AddBurst(" + PointText(p) + ",\"" + emitter + "\"," + std::to_string(dir) + ")");
}

void SkillEffect::AddQueuedCharge(const PointList& path, float delay) { AppendMove(q_effect, path, delay, MOVE_CHARGE); }

void SkillEffect::AddLeap(const PointList& path, float delay)
{
    // front() and back() below need at least one point.
    if (path.empty())
        return;
    SpaceDamage mark(path.front(), 0);
    // Only the first and last points choose the picture; those between do not matter. The mark
    // goes into the list ahead of the move.
    mark.sImageMark = "advanced/combat/throw_" + std::to_string(GetDirection(path.back() - path.front())) + ".png";
    effect.push_back(mark);
    AppendMove(effect, path, delay, MOVE_LEAP);
}

void SkillEffect::AddBurrow(const PointList& path, float delay) { AppendMove(effect, path, delay, MOVE_BURROW); }

// The entry lies at `from`, while `to` is kept as its piGrappleSource.
void SkillEffect::AddGrapple(const Point& from, const Point& to, const std::string& image)
{
    SpaceDamage d(from);
    d.sAnimation = "dummy";
    d.piGrappleSource = to;
    d.sGrappleName = image;
    effect.push_back(d);
}

bool SkillEffect::AddQueuedMove(const PointList& path, float delay)
{
    return AppendMove(q_effect, path, delay, MOVE_NORMAL);
}

// A hidden entry with nothing but a delay. It goes to the immediate list only; queued entries
// carry their delay themselves.
void SkillEffect::AddDelay(float seconds)
{
    SpaceDamage d;
    d.fDelay = seconds;
    d.bHide = true;
    effect.push_back(d);
}

void SkillEffect::AddProjectile(const SpaceDamage& d, const std::string& image, float delay)
{
    // With no origin given, (-1, -1) is written over whatever origin d holds.
    effect.push_back(Projectile(Point(-1, -1), d, image, delay));
}

void SkillEffect::AddProjectile(const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    effect.push_back(Projectile(origin, d, image, delay));
}

void SkillEffect::AddQueuedProjectile(const SpaceDamage& d, const std::string& image, float delay)
{
    // The queued form keeps the script's delay even for a beam, and the origin it was given.
    SpaceDamage entry = d;
    entry.sProjectileImage = image;
    entry.iProjectileType = image.find("laser") != std::string::npos ? PROJECTILE_LASER : PROJECTILE_SHOT;
    entry.fDelay = delay;
    q_effect.push_back(entry);
}

void SkillEffect::AddArtillery(const Point& origin, const SpaceDamage& d, const std::string& image, float delay)
{
    effect.push_back(Artillery(origin, d, image, delay));
}

void SkillEffect::AddArtillery(const SpaceDamage& d, const std::string& image, float delay)
{
    effect.push_back(Artillery(Point(-1, -1), d, image, delay));
}

// Does not go through Artillery(), which would overwrite the origin: here piProjectileOrigin stays
// as the script set it in d.
void SkillEffect::AddQueuedArtillery(const SpaceDamage& d, const std::string& image, float delay)
{
    SpaceDamage entry = d;
    entry.sProjectileImage = image;
    entry.iProjectileType = PROJECTILE_ARTILLERY;
    entry.fDelay = delay;
    q_effect.push_back(entry);
}

void SkillEffect::AddMelee(const Point& origin, const SpaceDamage& d, float delay)
{
    effect.push_back(Melee(origin, d, delay));
}

void SkillEffect::AddQueuedMelee(const Point& origin, const SpaceDamage& d, float delay)
{
    q_effect.push_back(Melee(origin, d, delay));
}

void SkillEffect::AddBounce(const Point& p, int amount)
{
    AddScript("Board:Bounce(" + PointText(p) + "," + std::to_string(amount) + ")");
}

// Adds three entries: the move, then a glow mark at each end. The path always has two points, so
// AppendMove never refuses it, even when both are equal.
void SkillEffect::AddTeleport(const Point& from, const Point& to, float delay)
{
    AppendMove(effect, PointList{from, to}, delay, MOVE_TELEPORT);
    for (const Point& p : {from, to}) {
        SpaceDamage glow(p, 0);
        glow.sImageMark = "advanced/combat/icons/icon_teleport_glow.png";
        effect.push_back(glow);
    }
}

void SkillEffect::AddBoardShake(float strength)
{
    // Ample for "%f": the largest float has 39 digits before the point, and sign, point, six
    // decimals and the end mark bring it to 48.
    char number[64];
    // Six decimals are always written: 0.5 becomes "0.500000".
    std::snprintf(number, sizeof number, "%f", static_cast<double>(strength));
    AddScript(std::string("Board:StartShake(") + number + ")");
}
