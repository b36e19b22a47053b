#pragma once
// Attacks in flight between launch and impact: straight shots, artillery arcs, air strikes,
// lasers, falling pods and dropped objects. Most carry their effect record and apply it to the
// board when they arrive. Motion is plain arithmetic in board coordinates (a space's centre is
// its coordinates + 0.5). This is what the board holds and waits on: the motion, the timing and
// the arrival. Each draws itself in board pixels when the board draws its map; the drawing is the
// battle's look (game/view/WeaponAnimationDraw.cpp) and changes nothing of the motion.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/board/SpaceDamage.h"

class LuaEnv;
class WeaponTarget;
struct ImageData;

// A sound played on arrival, with its one parameter.
struct ImpactSound {
    std::string path;
    std::string param;
    int value = -1;
    // Reported to the board the object flies over (nothing without one).
    void Play(const WeaponTarget* board) const;
};

class WeaponAnimation {
public:
    virtual ~WeaponAnimation() = default;
    virtual bool IsActive() const { return false; }
    virtual void Draw() {}
    virtual bool IsBusy() const { return IsActive(); }
    virtual void SetImpactSound(const ImpactSound&) {}
    virtual void Update() {}

    // Not owned: the environment whose tuning numbers the motion follows, set when the animation
    // is started (null before: the motion then follows the fallbacks).
    LuaEnv* lua = nullptr;
};

class ProjectileAnimation : public WeaponAnimation {
public:
    ProjectileAnimation() = default;
    ProjectileAnimation(const ProjectileAnimation& other);
    ProjectileAnimation& operator=(const ProjectileAnimation& other);

    void InitShot(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    void InitArtillery(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    void InitArc(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY);
    // A leaping unit's own arc: the artillery arc without image, trail or carried entry.
    void InitLeap(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY)
    {
        InitArc(env, board, fromX, fromY, toX, toY);
    }
    // One step of motion; -1 means the current frame delta.
    void Step(float dt);
    // The motion of one step under the given pull, nothing landing; true once it reaches its
    // target (the arc preview flies a copy of the shell with it).
    bool FlyStep(float dt, float gravity);
    // The dotted path the arc would fly, simulated on a copy (nothing lands, nothing is heard).
    void DrawArcPreview() const;

    bool IsActive() const override;
    void Draw() override;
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
    // The image drawn (null when the animation has none, as a leaping unit's arc).
    const ImageData* imageData = nullptr;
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

    // The current point in board pixels, the height included.
    void ScreenPoint(float& sx, float& sy) const;

protected:
    void LoadImage(const std::string& name);

private:
    // The motion of one step; true when this step reaches the target.
    bool Move(float dt);
    void Arrive();
};

// An air strike crossing the board: no damage of its own, never holds the board.
class AirAnimation : public ProjectileAnimation {
public:
    AirAnimation(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    bool IsBusy() const override { return false; }
    void Draw() override;
    // 1 over the 8 columns, fading out over 3 columns beyond them.
    float GetAlpha() const;
};

class LaserAnimation : public WeaponAnimation {
public:
    LaserAnimation() = default;
    void Init(LuaEnv& env, WeaponTarget* board, int fromX, int fromY, int toX, int toY, const std::string& imageName);
    bool IsActive() const override { return timer.running && !timer.finished; }
    void Draw() override;
    void Update() override { timer.Update(); }
    // 1, fading to 0 over the last 40 % of the beam's time.
    float GetAlpha() const;

    WeaponTarget* target = nullptr;
    AnimTracker timer{1.75f, false, false};
    std::string images[5];  // body, end piece 1, end piece 2, hit, start
    Point start{Point::kNone, Point::kNone};
    Point end{Point::kNone, Point::kNone};
    int direction = 4;
};

class PodAnimation : public WeaponAnimation {
public:
    PodAnimation(LuaEnv& env, WeaponTarget* board, int px, int py, const std::string& fallSound);

    bool IsActive() const override;
    bool IsBusy() const override { return !landed || !landing.IsDone(); }
    void Draw() override;
    void Update() override;
    // The falling object centred on the point (board pixels).
    virtual void DrawObject(int sx, int sy);
    virtual bool HasFallSound() const { return true; }
    virtual void Land();
    virtual void LoadImages();
    virtual std::string GetImpactSound() const { return "/props/pod_impact"; }

    WeaponTarget* target = nullptr;
    const ImageData* podImage = nullptr;
    const ImageData* linesImage = nullptr;
    const ImageData* glowImage = nullptr;
    Animation shadow;
    std::string fallSound;
    std::unique_ptr<ParticleEmitter> emitter;
    // The landing dust.
    Animation landing;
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
    // Where the object was last drawn (board pixels; unset until the first draw).
    float lastDrawX = -1.0f;
    float lastDrawY = -1.0f;
    bool drawnYet = false;
    Point landingSpace;
};

// A dropped object: falls straight down onto its space and applies its record there.
class PylonAnimation : public PodAnimation {
public:
    PylonAnimation(LuaEnv& env, const SpaceDamage& entry, WeaponTarget* board, const std::string& imageName);
    void DrawObject(int sx, int sy) override;
    bool HasFallSound() const override { return false; }
    void Land() override;
    void LoadImages() override {}
    std::string GetImpactSound() const override;

    SpaceDamage damage;
    std::string objectImage;
    const ImageData* objectImageData = nullptr;
};

// The animation that carries a projectile entry, by its projectile type; the caller owns it.
std::unique_ptr<WeaponAnimation> CreateWeaponAnimation(LuaEnv& lua, const SpaceDamage& entry, WeaponTarget* board);

// A named tuning number of the scripts, or the fallback when the scripts give none above 0 (or
// there is no environment).
float GetTuning(LuaEnv* lua, const std::string& name, float fallback);
