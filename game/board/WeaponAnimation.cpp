/*
 * Moves attacks from launch to impact, measuring time in the global frame delta and taking speeds
 * from script tuning numbers. CreateWeaponAnimation picks a kind of flight from the entry's
 * projectile type and starts it. Each later Update moves the object on, and the step that reaches
 * the target hands the carried record and the impact sound to the WeaponTarget. A laser differs:
 * its record is applied when it is created, and only the beam is timed. Positions x and y are in
 * board spaces, while height is in screen pixels, negative above the ground. An Init method must
 * run before a projectile or laser is updated.
 */
#include "game/board/WeaponAnimation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "game/board/BattleFeedback.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "game/board/WeaponTarget.h"
#include "engine/script/LuaEnv.h"

// Zero counts as missing too, so a script cannot switch off gravity or a speed by setting it to 0;
// numbers that may be zero or negative have to be read with LuaGetValue directly.
float GetTuning(LuaEnv* lua, const std::string& name, float fallback)
{
    if (!lua)
        return fallback;
    float value = LuaGetValue(*lua, name);
    // A missing or broken tuning value would leave shots standing still and the board busy.
    return (std::isfinite(value) && value > 0.0f) ? value : fallback;
}

// Nothing is played here: the sound goes to the board as a feedback event with path as its cue. An
// empty path is the way for an animation to land silently.
void ImpactSound::Play(const WeaponTarget* board) const
{
    if (path.empty() || !board)
        return;
    FeedbackEvent heard(FeedbackKind::ImpactSound, Point(-1, -1), value);
    heard.cue = path;
    heard.param = param;
    board->Report(heard);
}

// ---------------------------------------------------------------- projectile

ProjectileAnimation::ProjectileAnimation(const ProjectileAnimation& other) : WeaponAnimation(other)
{
    *this = other;
}

// The copy takes over position, speeds and step count, so it continues from the middle of the
// flight. It also shares the board and the damage record, so calling Step on it could land the
// damage a second time; FlyStep moves it without landing.
ProjectileAnimation& ProjectileAnimation::operator=(const ProjectileAnimation& other)
{
    // Without this check, assigning an object to itself would destroy its own trail at the reset
    // below.
    if (this == &other)
        return *this;
    // The trail's particles belong to the animation that made them; a copy (an arc preview)
    // flies without one.
    lua = other.lua;
    target = other.target;
    trail.reset();
    bArc = other.bArc;
    bFlip = other.bFlip;
    x = other.x;
    y = other.y;
    targetX = other.targetX;
    targetY = other.targetY;
    velX = other.velX;
    velY = other.velY;
    verticalSpeed = other.verticalSpeed;
    height = other.height;
    bFlying = other.bFlying;
    lastScreenX = other.lastScreenX;
    lastScreenY = other.lastScreenY;
    direction = other.direction;
    image = other.image;
    imageData = other.imageData;
    impactSound = other.impactSound;
    startX = other.startX;
    startY = other.startY;
    colour = other.colour;
    damage = other.damage;
    trailPoints = other.trailPoints;
    angle = other.angle;
    steps = other.steps;
    return *this;
}

static float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

void ProjectileAnimation::LoadImage(const std::string& name)
{
    // No name is no image (a leaping unit flies its arc unseen); a name the archive lacks draws
    // the null image, which the registry reports by name.
    imageData = name.empty() ? nullptr : ResourceControl::GetImage(name);
}

// Starts a level shot that moves along one axis only. The suffix and bFlip together tell the four
// directions apart with two pictures: 0 is _U, 1 is _R, 2 is _R flipped and 3 is _U flipped.
void ProjectileAnimation::InitShot(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY,
                                   const std::string& imageName)
{
    lua = &env;
    target = board;
    bArc = false;
    bFlying = true;
    direction = GetDirection(toX - fromX, toY - fromY);
    bFlip = direction == 2 || direction == 3;
    // A charging unit flies a shot without an image of its own.
    image = imageName.empty() ? std::string() : imageName + ((direction == 0 || direction == 3) ? "_U.png" : "_R.png");
    LoadImage(image);
    x = static_cast<float>(fromX) + 0.5f;
    y = static_cast<float>(fromY) + 0.5f;
    targetX = static_cast<float>(toX) + 0.5f;
    targetY = static_cast<float>(toY) + 0.5f;
    velX = velY = 0.0f;
    float speed = GetTuning(lua, "x_velocity", 0.5f);
    // Speed depends on parts of the picture's name: from a tuning value of 0.5, a "shot_bigone"
    // flies at about 0.17 and a "shot_pierce" at 0.75. Renaming a picture can therefore change how
    // its shot moves.
    if (imageName.find("shot_bigone") != std::string::npos)
        speed /= 3.0f;
    if (imageName.find("shot_pierce") != std::string::npos)
        speed *= 1.5f;
    // If start and target are the same, Sign gives 0 and the shot stands still; FlyStep then finds
    // no distance left and lands it on the first step.
    if (direction == 1 || direction == 3)
        velX = Sign(targetX - x) * speed;
    else
        velY = Sign(targetY - y) * speed;
    lastScreenX = lastScreenY = FLT_MAX;
    startX = x;
    startY = y;
    height = 0.0f;
    steps = 0;
}

// Starts a lobbed flight whose duration is the same for every distance: the time in the air is
// worked out first, and the horizontal speed is then chosen to cover the distance in that time.
void ProjectileAnimation::InitArtillery(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY,
                                        const std::string& imageName)
{
    lua = &env;
    std::string emitterName;
    float offset = 0.5f;
    if (imageName.find("missile") != std::string::npos)
        emitterName = "Emitter_Missile";
    else if (imageName.find("fireball") != std::string::npos) {
        emitterName = "Emitter_Fireball";
        // The shift applies to start and target alike, so it moves the whole path sideways without
        // changing its length.
        offset = 0.25f;
    } else if (imageName.find("shotup_acid") != std::string::npos)
        emitterName = "Emitter_Acid";
    if (!emitterName.empty()) {
        trail = std::make_unique<ParticleEmitter>();
        trail->Load(emitterName);
    }
    target = board;
    bArc = true;
    bFlying = true;
    x = static_cast<float>(fromX) + offset;
    y = static_cast<float>(fromY) + 0.5f;
    targetX = static_cast<float>(toX) + offset;
    targetY = static_cast<float>(toY) + 0.5f;
    float v = GetTuning(lua, "y_velocity", 5.0f);
    float h = 18.0f;
    float dx = targetX - x;
    float dy = targetY - y;
    float d = std::sqrt(dx * dx + dy * dy);
    float g = GetTuning(lua, "gravity", 0.5f);
    // Solves for the time at which a shell launched 18 pixels up with upward speed v is back at
    // height 0. With the fallbacks v = 5 and g = 0.5 the root is sqrt(25 + 18) = 6.56, so t =
    // (6.56 + 5) / 0.5 = 23.1; a target 4 spaces away then needs a horizontal speed of about 0.17.
    float t = (std::sqrt(v * v - 4.0f * (-g / 2.0f) * h) * -1.0f - v) / (2.0f * (-g / 2.0f));
    float horizontal = t > 0.0f ? d / t : 0.0f;
    // A target on the launching space has no direction to divide out; the speed stays 0 and the
    // shell lands on its first step.
    if (d > 0.0f) {
        velX = dx / d * horizontal;
        velY = dy / d * horizontal;
    } else {
        velX = velY = 0.0f;
    }
    // Negative is upwards, because ScreenPoint adds height to a screen y that grows downwards.
    verticalSpeed = -v;
    height = -18.0f;
    image = imageName;
    LoadImage(image);
    lastScreenX = lastScreenY = FLT_MAX;
    startX = x;
    startY = y;
    steps = 0;
}

void ProjectileAnimation::InitArc(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY)
{
    InitArtillery(env, board, fromX, fromY, toX, toY, std::string());
}

// Without a board there is no projection, so the raw board coordinates are returned and height is
// left out.
void ProjectileAnimation::ScreenPoint(float& sx, float& sy) const
{
    if (!target) {
        sx = x;
        sy = y;
        return;
    }
    Point p = target->ToScreenF(x, y);
    sx = static_cast<float>(p.x);
    sy = static_cast<float>(p.y) + height;
}

// Runs once per flight, since FlyStep reports no arrival after bFlying is cleared. The flag falls
// before the damage is applied, so IsBusy already answers false while DamageSpace runs.
void ProjectileAnimation::Arrive()
{
    bFlying = false;
    if (trail && target) {
        Point p = target->ToScreenF(targetX, targetY);
        trail->originX = p.x;
        trail->originY = static_cast<int>(static_cast<float>(p.y) + height);
    }
    impactSound.Play(target);
    // A unit's own leap or charge carries no entry (its record has no space).
    if (target && damage.loc != Point(-1, -1))
        target->DamageSpace(damage);
}

// Moves first, then asks whether one more step would reach or pass the target, so a shot lands up
// to a step early instead of overshooting. At speed 0.5 and dt 1, a flight from 2.5 to 4.5 reports
// arrival on its third step, at 4.0, where 0.5 is left and 0.5 would be travelled.
bool ProjectileAnimation::FlyStep(float dt, float gravity)
{
    x += velX * dt;
    y += velY * dt;
    height += verticalSpeed * dt;
    verticalSpeed += gravity * dt;
    // Height 0 is the ground. This limit also keeps straight shots level: gravity adds to their
    // vertical speed as well, but they cannot sink below 0.
    height = std::min(height, 0.0f);
    if (!bFlying)
        return false;
    ++steps;
    float left = std::sqrt((targetX - x) * (targetX - x) + (targetY - y) * (targetY - y));
    float travel = std::sqrt(velX * velX + velY * velY) * dt;
    return travel >= left || steps >= kMaxSteps;
}

// Gravity is looked up again at every step, while InitArtillery fixed the horizontal speed with
// the value at launch. The two must agree for the shell to come down as it reaches its target.
bool ProjectileAnimation::Move(float dt) { return FlyStep(dt, GetTuning(lua, "gravity", 0.5f)); }

void ProjectileAnimation::Step(float dt)
{
    if (dt == -1.0f)
        dt = g_fFrameDelta;
    if (Move(dt))
        Arrive();
}

// Outlasts IsBusy: after the impact the animation stays alive until the last trail particle is
// gone, but no longer counts as busy.
bool ProjectileAnimation::IsActive() const { return bFlying || (trail && trail->GetLiveCount() > 0); }

// Takes the screen point before and after the step, because the picture's angle follows the
// movement on screen, height included, and not the movement on the board.
void ProjectileAnimation::Update()
{
    float oldX = 0.0f;
    float oldY = 0.0f;
    ScreenPoint(oldX, oldY);
    lastScreenX = oldX;
    lastScreenY = oldY;
    Step(-1.0f);
    float nx = 0.0f;
    float ny = 0.0f;
    ScreenPoint(nx, ny);
    float dx = nx - lastScreenX;
    float dy = ny - lastScreenY;
    if (dx == 0.0f)
        angle = dy > 0.0f ? 180.0f : 360.0f;
    else {
        // The result is 90 for right, 180 for down, 270 for left and 360 for up. The arctangent
        // alone cannot tell opposite directions apart, hence the half turn for dx below 0; a move
        // of (3, 3) gives 45 + 90 = 135, down and to the right.
        angle = std::atan(dy / dx) * 180.0f / 3.14159265f;
        if (dx < 0.0f)
            angle += 180.0f;
        else if (dy < 0.0f)
            angle += 360.0f;
        angle += 90.0f;
    }
    // The trail waits until two points are queued and then uses up the oldest one per update, so
    // the particles start two updates behind the projectile.
    if (trail && (trailPoints.size() >= 2 || trail->GetLiveCount() > 0)) {
        if (!trailPoints.empty()) {
            trail->originX = static_cast<int>(trailPoints.front().first);
            trail->originY = static_cast<int>(trailPoints.front().second);
            trailPoints.erase(trailPoints.begin());
        }
        trail->Update();
        // New points are queued only while flying, so the queue runs dry after landing; emission
        // must stop then, or the live count that IsActive watches would not run out.
        if (trailPoints.empty())
            trail->emitting = false;
    }
    if (bFlying) {
        // The trail leaves from the back of the image, half its width behind the centre.
        float half = imageData ? static_cast<float>(imageData->GetWidth()) * 0.5f : 0.0f;
        // Takes off the quarter turn added above, which leaves the plain heading with 0 pointing
        // right.
        float motion = (angle - 90.0f) * 3.14159265f / 180.0f;
        trailPoints.emplace_back(nx - std::cos(motion) * half, ny - std::sin(motion) * half);
    }
}

// ---------------------------------------------------------------- air strike

AirAnimation::AirAnimation(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName)
{
    // The plane's picture is the name itself: a shot's picture would be looked up with a
    // direction suffix the plane does not have, and reported missing at every strike.
    InitShot(env, board, fromX, fromY, toX, toY, std::string());
    // At a tuned speed of 0.5 the plane flies at 0.33, so a crossing of 13 spaces takes about 39
    // units of frame delta.
    velX *= 0.66f;
    velY *= 0.66f;
    // Must follow InitShot, which has just cleared the picture because it was given an empty name.
    image = imageName;
    LoadImage(image);
}

// Fades by x alone: x = 8.5 gives 1 - 1.5 / 3 = 0.5, and so does x = -1.5. A strike flying along y
// keeps its x, and so keeps one value for the whole crossing.
float AirAnimation::GetAlpha() const
{
    if (x < 0.0f)
        return 1.0f - std::fabs(x) / 3.0f;
    if (x > 7.0f)
        return 1.0f - std::fabs(x - 7.0f) / 3.0f;
    return 1.0f;
}

// ---------------------------------------------------------------- laser

void LaserAnimation::Init(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName)
{
    lua = &env;
    direction = GetDirection(toX - fromX, toY - fromY);
    std::string letter = (direction == 1 || direction == 3) ? "R" : "U";
    images[0] = imageName + "_" + letter + ".png";
    images[1] = imageName + "_" + letter + "1.png";
    images[2] = imageName + "_" + letter + "2.png";
    images[3] = imageName + "_hit.png";
    images[4] = imageName + "_start.png";
    // IsBusy is not overridden for lasers and follows IsActive, so this length is also how long
    // the beam holds the board.
    timer.duration = GetTuning(lua, "laser_length", 0.5f);
    timer.loop = false;
    timer.Start(0.0f);
    start = Point(fromX, fromY);
    end = Point(toX, toY);
    target = board;
}

// At progress 0.8 the result is 1 - 0.2 / 0.4 = 0.5; the lower limit keeps it from going negative
// if progress passes 1.
float LaserAnimation::GetAlpha() const
{
    float p = timer.GetProgress();
    return p > 0.6f ? std::max(1.0f - (p - 0.6f) / 0.4f, 0.0f) : 1.0f;
}

// ---------------------------------------------------------------- pods and dropped objects

PodAnimation::PodAnimation(LuaEnv& env, WeaponTarget* board, int px, int py, const std::string& sound)
    : target(board), shadow("Shadow_Falling"), fallSound(sound), landing("rock1d"), landingSpace(px, py)
{
    lua = &env;
    emitter = std::make_unique<ParticleEmitter>();
    emitter->Load("Emitter_Pod");
    LoadImages();
    targetX = static_cast<float>(px) + 0.5f;
    targetY = static_cast<float>(py) + 0.5f;
    // Read without GetTuning, because these are offsets from the landing space and may rightly be
    // zero or negative.
    startX = static_cast<float>(px) + LuaGetValue(env, "pod_x");
    startY = static_cast<float>(py) + LuaGetValue(env, "pod_y");
    float speed = GetTuning(lua, "pod_velocity", 0.25f);
    float dx = targetX - startX;
    float dy = targetY - startY;
    float d = std::sqrt(dx * dx + dy * dy);
    velX = d > 0.0f ? dx / d * speed : 0.0f;
    velY = d > 0.0f ? dy / d * speed : 0.0f;
    x = startX;
    y = startY;
    // Higher for spaces further back so that every pod falls from above the screen.
    height = GetTuning(lua, "pod_z", 400.0f) + 20.0f * static_cast<float>(px);
    // The time of the sideways flight, used to make the fall end together with it. With pod_z 400,
    // column 3, a distance of 5 and speed 0.25, the pod drops 460 pixels in 20 units, or 23 per
    // unit. Without any sideways distance the fall takes 40 units.
    float ticks = (d > 0.0f && speed > 0.0f) ? d / speed : 40.0f;
    verticalSpeed = std::fabs(height / ticks);
    // Turned negative only now, since the object starts above the ground and falls towards 0.
    height = -height;
    wait = 2.0f;
}

// The sparks may outlive the landing dust, so the pod is kept alive for them after it stops being
// busy.
bool PodAnimation::IsActive() const { return IsBusy() || (emitter && emitter->GetLiveCount() > 0); }

void PodAnimation::LoadImages()
{
    podImage = ResourceControl::GetImage("combat/pod/pod_air.png");
    linesImage = ResourceControl::GetImage("combat/pod/pod_lines.png");
    glowImage = ResourceControl::GetImage("combat/pod/pod_glow.png");
}

void PodAnimation::Update()
{
    // Starting from 2, the wait runs out after 2 / 0.0625 = 32 units of frame delta; the fall
    // begins only then.
    wait -= g_fFrameDelta * 0.0625f;
    if (emitter) {
        // The sparks stream from the falling object (they stay where it landed afterwards).
        if (!landed && target) {
            Point s = target->ToScreenF(x, y);
            emitter->originX = s.x;
            emitter->originY = static_cast<int>(static_cast<float>(s.y) + height);
        }
        emitter->Update();
    }
    if (landed) {
        landing.Update();
        return;
    }
    if (wait > 0.0f || height >= 0.0f)
        return;
    x += velX * g_fFrameDelta;
    y += velY * g_fFrameDelta;
    height = std::min(height + verticalSpeed * g_fFrameDelta, 0.0f);
    // Height alone decides the landing. A small error in x and y does no harm, because the effects
    // go to landingSpace and not to the current position.
    if (height >= 0.0f) {
        velX = velY = 0.0f;
        landed = true;
        // The dust starts part-way through its sheet: the first frames are the rise of the cloud.
        landing.Restart();
        if (!landing.empty) {
            const AnimationDefinition& d = landing.definition;
            // Limited to the sheet: with 3 frames it starts at frame 2, and with none at 0.
            landing.currentFrame = std::max(std::min(d.frameCount - 1, 4), 0);
            const size_t f = static_cast<size_t>(landing.currentFrame);
            // The frame was set by hand, so its duration has to be set as well: its own length if
            // the definition lists one, else the common frame time.
            landing.tracker.duration = f < d.lengths.size() ? d.lengths[f] : d.frameTime;
        }
        if (emitter) {
            // Loading the burst table replaces the emitter's origin, so the landing point is saved
            // first and added back. A point of (300, 200) and a table origin of (-5, 10) would
            // give (295, 210).
            const int keptX = emitter->originX;
            const int keptY = emitter->originY;
            emitter->Load("Emitter_Pod_Burst");
            // The burst table places its area; the sparks fly from where the object came down.
            emitter->originX = keptX + emitter->originX;
            emitter->originY = keptY + emitter->originY;
            emitter->Burst(emitter->poolSize);
            // The whole pool has been released at once; with no new sparks the live count can fall
            // to 0 and let IsActive end.
            emitter->emitting = false;
        }
        Land();
        ImpactSound sound;
        sound.path = GetImpactSound();
        sound.Play(target);
    }
}

void PodAnimation::Land()
{
    if (!target)
        return;
    // The space is struck before the pod is added, so that this damage does not fall on the new
    // pod. A player's unit on the space is spared.
    if (!target->IsPawnTeam(landingSpace, TEAM_PLAYER))
        target->DamageSpace(landingSpace, DAMAGE_DEATH);
    target->AddPod(landingSpace.x, landingSpace.y);
}

PylonAnimation::PylonAnimation(LuaEnv& env, const SpaceDamage& entry, WeaponTarget* board, const std::string& imageName)
    : PodAnimation(env, board, entry.loc.x, entry.loc.y, std::string()), damage(entry), objectImage(imageName)
{
    objectImageData = imageName.empty() ? nullptr : ResourceControl::GetImage(imageName);
    // The base constructor has set up a slanting fall; starting at the target makes it vertical.
    // The height and the fall speed derived from that slant are kept, so this must come after the
    // base part.
    startX = targetX;
    startY = targetY;
    x = startX;
    y = startY;
    velX = velY = 0.0f;
    wait = 0.0f;
    // Half as fast again as a pod: a fall of 460 pixels at 23 per unit becomes 34.5 per unit and
    // ends after about 13 units instead of 20.
    verticalSpeed *= 1.5f;
    if (target) {
        FeedbackEvent dropped(FeedbackKind::PylonDropped, entry.loc);
        dropped.cue = imageName;
        target->Report(dropped);
    }
}

// Replaces the pod's landing completely: the space takes only the carried record, and no pod is
// added. The report follows the damage, so whoever receives it finds the record already applied.
void PylonAnimation::Land()
{
    if (target)
        target->DamageSpace(damage);
    if (target)
        target->Report(FeedbackEvent(FeedbackKind::PylonLanded, damage.loc));
}

// Chosen by parts of the picture's name; any other picture gives an empty path, which
// ImpactSound::Play ignores.
std::string PylonAnimation::GetImpactSound() const
{
    if (objectImage.find("building") != std::string::npos)
        return "/props/pylon_impact";
    if (objectImage.find("shotdown_rock") != std::string::npos)
        return "/props/boulder_impact";
    return std::string();
}

std::unique_ptr<WeaponAnimation> CreateWeaponAnimation(LuaEnv& lua, const SpaceDamage& entry, WeaponTarget* board)
{
    const Point& from = entry.piProjectileOrigin;
    const Point& to = entry.loc;
    // What lands is the entry itself, not another projectile, and it delays nothing.
    SpaceDamage carried = entry;
    carried.sProjectileImage.clear();
    carried.iProjectileType = PROJECTILE_NONE;
    carried.fDelay = 0.0f;
    switch (entry.iProjectileType) {
    case PROJECTILE_ARTILLERY: {
        auto shell = std::make_unique<ProjectileAnimation>();
        shell->InitArtillery(lua, board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        shell->damage = carried;
        return shell;
    }
    case PROJECTILE_AIRSTRIKE:
        // The plane enters 3 spaces before the target and leaves 10 beyond it: for target (4, 2)
        // it flies from (1, 2) to (14, 2). The carried record is not handed to it, so the strike's
        // effect does not come from this animation.
        return std::make_unique<AirAnimation>(lua, board, to.x - 3, to.y, to.x + 10, to.y, entry.sProjectileImage);
    case PROJECTILE_REVERSE_AIRSTRIKE:
        return std::make_unique<AirAnimation>(lua, board, to.x, to.y - 3, to.x, to.y + 10, entry.sProjectileImage);
    case PROJECTILE_DROPPER:
        // The picture is passed separately because it has been cleared in the carried record.
        return std::make_unique<PylonAnimation>(lua, carried, board, entry.sProjectileImage);
    case PROJECTILE_LASER: {
        auto laser = std::make_unique<LaserAnimation>();
        laser->Init(lua, board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        // A beam has no arrival step, so its record is applied here, before the first frame of it
        // is shown.
        if (board)
            board->DamageSpace(carried);
        return laser;
    }
    // Also takes types without a case of their own, which therefore fly as straight shots.
    default: {
        auto shot = std::make_unique<ProjectileAnimation>();
        shot->InitShot(lua, board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        shot->damage = carried;
        return shot;
    }
    }
}
