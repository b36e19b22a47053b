#pragma once
// Attacks in flight between launch and impact: straight shots, artillery arcs, air strikes,
// lasers, falling pods and dropped objects. Most carry their effect record and apply it to the
// board when they arrive. Motion is plain arithmetic in board coordinates (a space's centre is
// its coordinates + 0.5); the drawing of these belongs to the board's drawing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/board/SpaceDamage.h"

class WeaponTarget;

// A sound played on arrival, with its one parameter.
struct ImpactSound {
    std::string path;
    std::string param;
    int value = -1;
    void Play() const;
};

class WeaponAnimation {
public:
    virtual ~WeaponAnimation() = default;
    virtual bool IsActive() const { return false; }
    virtual void Draw() {}
    virtual bool IsBusy() const { return IsActive(); }
    virtual void SetImpactSound(const ImpactSound&) {}
    virtual void Update() {}
};

class ProjectileAnimation : public WeaponAnimation {
public:
    ProjectileAnimation() = default;
    ProjectileAnimation(const ProjectileAnimation& other);
    ProjectileAnimation& operator=(const ProjectileAnimation& other);

    void InitShot(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    void InitArtillery(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    void InitArc(WeaponTarget* board, int fromX, int fromY, int toX, int toY);
    // One step of motion; -1 means the current frame delta.
    void Step(float dt);

    bool IsActive() const override;
    bool IsBusy() const override { return bFlying; }
    void SetImpactSound(const ImpactSound& sound) override { impactSound = sound; }
    void Update() override;

    WeaponTarget* target = nullptr;
    std::unique_ptr<ParticleEmitter> trail;
    bool bArc = false;
    bool bFlip = false;
    float x = -1.0f;
    float y = -1.0f;
    float targetX = -1.0f;
    float targetY = -1.0f;
    float velX = 0.0f;
    float velY = 0.0f;
    float verticalSpeed = 0.0f;
    float height = 0.0f;
    bool bFlying = false;
    float lastScreenX;
    float lastScreenY;
    int direction = 4;
    std::string image;
    ImpactSound impactSound;
    float startX = -1.0f;
    float startY = -1.0f;
    GL_Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    SpaceDamage damage;
    std::vector<std::pair<float, float>> trailPoints;
    // The direction of motion on screen, in degrees (the drawing rotates arcs by it).
    float angle = 0.0f;
    // Steps flown; a projectile that never closes on its target (a broken tuning value) lands
    // after kMaxSteps instead of holding the board forever.
    int steps = 0;
    static constexpr int kMaxSteps = 2000;

private:
    void Arrive();
    void ScreenPoint(float& sx, float& sy) const;
};

// An air strike crossing the board: no damage of its own, never holds the board.
class AirAnimation : public ProjectileAnimation {
public:
    AirAnimation(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    bool IsBusy() const override { return false; }
    // 1 over the 8 columns, fading out over 3 columns beyond them.
    float GetAlpha() const;
};

class LaserAnimation : public WeaponAnimation {
public:
    LaserAnimation() = default;
    void Init(WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    bool IsActive() const override { return timer.running && !timer.finished; }
    void Update() override { timer.Update(); }

    WeaponTarget* target = nullptr;
    AnimTracker timer{1.75f, false, false};
    std::string images[5];  // body, end piece 1, end piece 2, hit, start
    Point start{Point::kNone, Point::kNone};
    Point end{Point::kNone, Point::kNone};
    int direction = 4;
};

class PodAnimation : public WeaponAnimation {
public:
    PodAnimation(WeaponTarget* board, int px, int py, const std::string& fallSound);

    bool IsActive() const override;
    bool IsBusy() const override { return height < 0.0f || (landed && landingTimer.running); }
    void Update() override;
    virtual bool HasFallSound() const { return true; }
    virtual void Land();
    virtual std::string GetImpactSound() const { return "/props/pod_impact"; }

    WeaponTarget* target = nullptr;
    std::string fallSound;
    std::unique_ptr<ParticleEmitter> emitter;
    float startX = 0.0f;
    float startY = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float velX = 0.0f;
    float velY = 0.0f;
    float height = 0.0f;
    float verticalSpeed = 0.0f;
    float wait = 2.0f;
    float x = 0.0f;
    float y = 0.0f;
    bool landed = false;
    // The landing dust ("rock1d"); its length stands for the animation's.
    AnimTracker landingTimer{0.5f, false, false};
    Point landingSpace;
};

// A dropped object: falls straight down onto its space and applies its record there.
class PylonAnimation : public PodAnimation {
public:
    PylonAnimation(const SpaceDamage& entry, WeaponTarget* board, const std::string& imageName);
    bool HasFallSound() const override { return false; }
    void Land() override;
    std::string GetImpactSound() const override;

    SpaceDamage damage;
    std::string objectImage;
};

// The animation that carries a projectile entry, by its projectile type; the caller owns it.
std::unique_ptr<WeaponAnimation> CreateWeaponAnimation(const SpaceDamage& entry, WeaponTarget* board);

// A named tuning number of the scripts, or the fallback when the scripts give none above 0.
float GetTuning(const std::string& name, float fallback);
