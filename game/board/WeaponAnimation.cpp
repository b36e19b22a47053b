#include "game/board/WeaponAnimation.h"

#include <cfloat>
#include <cmath>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Gamepad.h"
#include "game/board/WeaponTarget.h"

float GetTuning(const std::string& name, float fallback)
{
    float value = LuaGetValue(name);
    // A missing or broken tuning value would leave shots standing still and the board busy.
    return (std::isfinite(value) && value > 0.0f) ? value : fallback;
}

void ImpactSound::Play() const
{
    if (!path.empty())
        PlaySound(path, param, value);
}

// ---------------------------------------------------------------- projectile

ProjectileAnimation::ProjectileAnimation(const ProjectileAnimation& other) : WeaponAnimation(other)
{
    *this = other;
}

ProjectileAnimation& ProjectileAnimation::operator=(const ProjectileAnimation& other)
{
    if (this == &other)
        return *this;
    // The trail's particles belong to the animation that made them; a copy (an arc preview)
    // flies without one.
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

void ProjectileAnimation::InitShot(WeaponTarget* board, int fromX, int fromY, int toX, int toY,
                                   const std::string& imageName)
{
    target = board;
    bArc = false;
    bFlying = true;
    direction = GetDirection(toX - fromX, toY - fromY);
    bFlip = direction == 2 || direction == 3;
    image = imageName + ((direction == 0 || direction == 3) ? "_U.png" : "_R.png");
    x = static_cast<float>(fromX) + 0.5f;
    y = static_cast<float>(fromY) + 0.5f;
    targetX = static_cast<float>(toX) + 0.5f;
    targetY = static_cast<float>(toY) + 0.5f;
    velX = velY = 0.0f;
    float speed = GetTuning("x_velocity", 0.5f);
    if (imageName.find("shot_bigone") != std::string::npos)
        speed /= 3.0f;
    if (imageName.find("shot_pierce") != std::string::npos)
        speed *= 1.5f;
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

void ProjectileAnimation::InitArtillery(WeaponTarget* board, int fromX, int fromY, int toX, int toY,
                                        const std::string& imageName)
{
    std::string emitterName;
    float offset = 0.5f;
    if (imageName.find("missile") != std::string::npos)
        emitterName = "Emitter_Missile";
    else if (imageName.find("fireball") != std::string::npos) {
        emitterName = "Emitter_Fireball";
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
    float v = GetTuning("y_velocity", 5.0f);
    float h = 18.0f;
    float dx = targetX - x;
    float dy = targetY - y;
    float d = std::sqrt(dx * dx + dy * dy);
    float g = GetTuning("gravity", 0.5f);
    float t = (std::sqrt(v * v - 4.0f * (-g / 2.0f) * h) * -1.0f - v) / (2.0f * (-g / 2.0f));
    float horizontal = t > 0.0f ? d / t : 0.0f;
    if (d > 0.0f) {
        velX = dx / d * horizontal;
        velY = dy / d * horizontal;
    } else {
        velX = velY = 0.0f;
    }
    verticalSpeed = -v;
    height = -18.0f;
    image = imageName;
    lastScreenX = lastScreenY = FLT_MAX;
    startX = x;
    startY = y;
    steps = 0;
}

void ProjectileAnimation::InitArc(WeaponTarget* board, int fromX, int fromY, int toX, int toY)
{
    InitArtillery(board, fromX, fromY, toX, toY, std::string());
}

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

void ProjectileAnimation::Arrive()
{
    bFlying = false;
    if (trail && target) {
        Point p = target->ToScreenF(targetX, targetY);
        trail->originX = p.x;
        trail->originY = static_cast<int>(static_cast<float>(p.y) + height);
    }
    impactSound.Play();
    if (target)
        target->DamageSpace(damage);
}

void ProjectileAnimation::Step(float dt)
{
    if (dt == -1.0f)
        dt = g_fFrameDelta;
    x += velX * dt;
    y += velY * dt;
    height += verticalSpeed * dt;
    verticalSpeed += GetTuning("gravity", 0.5f) * dt;
    height = std::min(height, 0.0f);
    if (!bFlying)
        return;
    ++steps;
    float left = std::sqrt((targetX - x) * (targetX - x) + (targetY - y) * (targetY - y));
    float travel = std::sqrt(velX * velX + velY * velY) * dt;
    if (travel >= left || steps >= kMaxSteps)
        Arrive();
}

bool ProjectileAnimation::IsActive() const { return bFlying || (trail && trail->GetLiveCount() > 0); }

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
        angle = std::atan(dy / dx) * 180.0f / 3.14159265f;
        if (dx < 0.0f)
            angle += 180.0f;
        else if (dy < 0.0f)
            angle += 360.0f;
        angle += 90.0f;
    }
    if (trail && (trailPoints.size() >= 2 || trail->GetLiveCount() > 0)) {
        if (!trailPoints.empty()) {
            trail->originX = static_cast<int>(trailPoints.front().first);
            trail->originY = static_cast<int>(trailPoints.front().second);
            trailPoints.erase(trailPoints.begin());
        }
        trail->Update();
        if (trailPoints.empty())
            trail->emitting = false;
    }
    if (bFlying)
        trailPoints.emplace_back(nx, ny);
}

// ---------------------------------------------------------------- air strike

AirAnimation::AirAnimation(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName)
{
    InitShot(board, fromX, fromY, toX, toY, imageName);
    velX *= 0.66f;
    velY *= 0.66f;
    image = imageName;
}

float AirAnimation::GetAlpha() const
{
    if (x < 0.0f)
        return 1.0f - std::fabs(x) / 3.0f;
    if (x > 7.0f)
        return 1.0f - std::fabs(x - 7.0f) / 3.0f;
    return 1.0f;
}

// ---------------------------------------------------------------- laser

void LaserAnimation::Init(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName)
{
    direction = GetDirection(toX - fromX, toY - fromY);
    std::string letter = (direction == 1 || direction == 3) ? "R" : "U";
    images[0] = imageName + "_" + letter + ".png";
    images[1] = imageName + "_" + letter + "1.png";
    images[2] = imageName + "_" + letter + "2.png";
    images[3] = imageName + "_hit.png";
    images[4] = imageName + "_start.png";
    timer.duration = GetTuning("laser_length", 0.5f);
    timer.loop = false;
    timer.Start(0.0f);
    start = Point(fromX, fromY);
    end = Point(toX, toY);
    target = board;
}

// ---------------------------------------------------------------- pods and dropped objects

PodAnimation::PodAnimation(WeaponTarget* board, int px, int py, const std::string& sound)
    : target(board), fallSound(sound), landingSpace(px, py)
{
    emitter = std::make_unique<ParticleEmitter>();
    emitter->Load("Emitter_Pod");
    targetX = static_cast<float>(px) + 0.5f;
    targetY = static_cast<float>(py) + 0.5f;
    startX = static_cast<float>(px) + LuaGetValue("pod_x");
    startY = static_cast<float>(py) + LuaGetValue("pod_y");
    float speed = GetTuning("pod_velocity", 0.25f);
    float dx = targetX - startX;
    float dy = targetY - startY;
    float d = std::sqrt(dx * dx + dy * dy);
    velX = d > 0.0f ? dx / d * speed : 0.0f;
    velY = d > 0.0f ? dy / d * speed : 0.0f;
    x = startX;
    y = startY;
    // Higher for spaces further back so that every pod falls from above the screen.
    height = GetTuning("pod_z", 400.0f) + 20.0f * static_cast<float>(px);
    float ticks = (d > 0.0f && speed > 0.0f) ? d / speed : 40.0f;
    verticalSpeed = std::fabs(height / ticks);
    height = -height;
    wait = 2.0f;
}

bool PodAnimation::IsActive() const { return IsBusy() || (emitter && emitter->GetLiveCount() > 0); }

void PodAnimation::Update()
{
    wait -= g_fFrameDelta * 0.0625f;
    if (emitter)
        emitter->Update();
    if (landed) {
        landingTimer.Update();
        return;
    }
    if (wait > 0.0f || height >= 0.0f)
        return;
    x += velX * g_fFrameDelta;
    y += velY * g_fFrameDelta;
    height = std::min(height + verticalSpeed * g_fFrameDelta, 0.0f);
    if (height >= 0.0f) {
        velX = velY = 0.0f;
        landed = true;
        landingTimer.loop = false;
        landingTimer.Start(0.0f);
        if (emitter) {
            emitter->Load("Emitter_Pod_Burst");
            emitter->Burst(emitter->poolSize);
            emitter->emitting = false;
        }
        Land();
        std::string sound = GetImpactSound();
        if (!sound.empty())
            PlaySound(sound);
    }
}

void PodAnimation::Land()
{
    if (!target)
        return;
    if (!target->IsPawnTeam(landingSpace, TEAM_PLAYER))
        target->DamageSpace(landingSpace, DAMAGE_DEATH);
    target->AddPod(landingSpace.x, landingSpace.y);
}

PylonAnimation::PylonAnimation(const SpaceDamage& entry, WeaponTarget* board, const std::string& imageName)
    : PodAnimation(board, entry.loc.x, entry.loc.y, std::string()), damage(entry), objectImage(imageName)
{
    startX = targetX;
    startY = targetY;
    x = startX;
    y = startY;
    velX = velY = 0.0f;
    wait = 0.0f;
    verticalSpeed *= 1.5f;
    if (imageName.find("building") != std::string::npos || imageName.find("bomb") != std::string::npos)
        PlaySound("props/pylon_fall");
    else if (imageName.find("shotdown_rock") != std::string::npos)
        PlaySound("props/boulder_fall");
}

void PylonAnimation::Land()
{
    if (target)
        target->DamageSpace(damage);
    GamepadRumbleByName("dropper");
}

std::string PylonAnimation::GetImpactSound() const
{
    if (objectImage.find("building") != std::string::npos)
        return "/props/pylon_impact";
    if (objectImage.find("shotdown_rock") != std::string::npos)
        return "/props/boulder_impact";
    return std::string();
}

std::unique_ptr<WeaponAnimation> CreateWeaponAnimation(const SpaceDamage& entry, WeaponTarget* board)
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
        shell->InitArtillery(board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        shell->damage = carried;
        return shell;
    }
    case PROJECTILE_AIRSTRIKE:
        return std::make_unique<AirAnimation>(board, to.x - 3, to.y, to.x + 10, to.y, entry.sProjectileImage);
    case PROJECTILE_REVERSE_AIRSTRIKE:
        return std::make_unique<AirAnimation>(board, to.x, to.y - 3, to.x, to.y + 10, entry.sProjectileImage);
    case PROJECTILE_DROPPER:
        return std::make_unique<PylonAnimation>(carried, board, entry.sProjectileImage);
    case PROJECTILE_LASER: {
        auto laser = std::make_unique<LaserAnimation>();
        laser->Init(board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        if (board)
            board->DamageSpace(carried);
        return laser;
    }
    default: {
        auto shot = std::make_unique<ProjectileAnimation>();
        shot->InitShot(board, from.x, from.y, to.x, to.y, entry.sProjectileImage);
        shot->damage = carried;
        return shot;
    }
    }
}
