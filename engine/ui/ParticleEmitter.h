#pragma once
// A small particle system configured by a script table: a fixed pool of particles born at a rate
// (or in bursts) inside a rectangle around the origin, flying in a direction with some spread,
// optionally falling, spinning and fading in and out, dying after their lifespan. Motion is in
// frame-delta ticks (speeds in pixels per tick, gravity in pixels per tick per tick, the birth
// rate in ticks); lifespans, the emitter timer and spin are in seconds. Owners update it every
// frame and draw it in their own coordinate space.
#include <memory>
#include <string>
#include <vector>

struct MultiImage;

struct Particle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float ax = 0.0f;
    float ay = 0.0f;
    float life = 0.0f;
    bool alive = false;
    float rotation = 0.0f;
    float spin = 0.0f;
    int image = 0;
};

class ParticleEmitter {
public:
    static constexpr int MAX_IMAGES = 5;
    // A pool larger than this is taken as a script mistake.
    static constexpr int MAX_POOL = 4096;

    ParticleEmitter();
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Reads the script table of that name (missing keys keep their defaults) and allocates the
    // pool of dead particles. A missing table is logged once by name and leaves the emitter empty
    // and off.
    void Load(const std::string& tableName);
    // One frame: the timer, the particles' motion and life, at most one birth.
    void Update();
    // One particle in the first dead slot (nothing when the pool is full).
    void Spawn(float lifeFactor);
    // n particles with shorter, varied lives.
    void Burst(int n);
    void Draw();

    // The drawing alpha of a particle (Draw's rule, without GL).
    float GetAlpha(const Particle& particle) const;
    const std::vector<Particle>& GetParticles() const { return pool; }
    int GetLiveCount() const { return liveCount; }

    std::vector<Particle> pool;
    bool gravity = false;
    float birthRate = 0.1f;
    float birthTimer = 0.0f;
    float lifespan = 0.5f;
    float speed = 0.25f;
    int originX = 0;
    int originY = 0;
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    int seed = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::unique_ptr<MultiImage> images[MAX_IMAGES];
    float angle = 0.0f;
    float angleSpread = 25.0f;
    bool randomDirection = false;
    bool emitting = true;
    float maxAlpha = 1.0f;
    int liveCount = 0;
    int imageCount = 1;
    int spinLimit = 20;
    float minAlpha = 0.0f;
    int layer = 2;
    int poolSize = 32;
    int burstCount = 0;
    bool fadeIn = false;
    bool randomRotation = true;
    float timer = -1.0f;
};
