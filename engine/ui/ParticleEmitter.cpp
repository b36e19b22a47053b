/*
 * Runs a particle effect set up from a script table: particles are born, moved, faded and drawn as
 * textured quads. Load reads the settings, builds the quads and sizes a fixed pool of particles
 * whose slots are reused through their alive flag. Update then ages the pool and, while the
 * emitter is on, hands births to Spawn, which Burst also calls directly. Draw reads the same pool
 * without changing it and takes each opacity from GetAlpha. Load has to come first, since an empty
 * pool gives Spawn no slot to fill.
 */
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/MissingParticleTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/LuaTable.h"
#include "engine/script/Random.h"
#include "platform/os/Log.h"

namespace {

// A random number below k (k taken as an integer); 0 when k is not positive.
int RandomBelow(float k)
{
    // The fraction is cut off before the draw, so 2.7 gives 0 or 1 and anything below 1 gives 0.
    int n = static_cast<int>(k);
    return n > 0 ? random_int(n) : 0;
}

// No texture (not even the null image's) gives no quad: those particles are not drawn.
std::unique_ptr<MultiImage> MakeQuad(const TextureRecord* texture)
{
    if (!texture)
        return nullptr;
    float w = static_cast<float>(texture->width);
    float h = static_cast<float>(texture->height);
    float u = 1.0f, v = 1.0f;
    GetImageTexCoordExtent(w, h, u, v);
    return CreateQuadImage(texture, 0.0f, 0.0f, w, h, 0.0f, 0.0f, u, v, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
}

// The particle tables found missing: each is logged once, not at every emitter made for it.
std::set<std::string>& ReportedMissingTables()
{
    // Built at the first call, so the set exists however early an emitter is loaded.
    static std::set<std::string> reported;
    return reported;
}

}  // namespace

void ForgetMissingParticleTables() { ReportedMissingTables().clear(); }

ParticleEmitter::ParticleEmitter() = default;
ParticleEmitter::~ParticleEmitter() = default;

// May be called again on a loaded emitter: quads and particles are replaced. A successful load
// leaves the emitting flag and the birth timer as they were.
void ParticleEmitter::Load(const std::string& tableName)
{
    LuaTable table(tableName);
    if (!table.Exists()) {
        // Without its table an emitter would pour default particles of no image (the null image)
        // for ever: it stays empty and off, so that its owner drops it at its next update.
        if (ReportedMissingTables().insert(tableName).second)
            Log("Error: particle table %s not found\n", tableName.c_str());
        for (auto& image : images)
            image.reset();
        pool.clear();
        liveCount = 0;
        emitting = false;
        seed = 0;
        burstCount = 0;
        timer = -1.0f;
        return;
    }
    originX = table.GetInt("x", 0);
    originY = table.GetInt("y", 0);
    gravity = table.GetBool("gravity", false);
    birthRate = table.GetNumber("birth_rate", 0.1f);
    lifespan = table.GetNumber("lifespan", 0.5f);
    speed = table.GetNumber("speed", 0.25f);
    maxAlpha = table.GetNumber("max_alpha", 1.0f);
    minAlpha = table.GetNumber("min_alpha", 0.0f);
    // The common variance widens both sides of the birth area: variance 10 with variance_x 5 gives
    // a width of 15.
    int variance = table.GetInt("variance", 0);
    areaWidth = table.GetNumber("variance_x", 0.0f) + static_cast<float>(variance);
    areaHeight = table.GetNumber("variance_y", 0.0f) + static_cast<float>(variance);
    angle = table.GetNumber("angle", 0.0f);
    randomRotation = table.GetBool("random_rot", true);
    angleSpread = table.GetNumber("angle_variance", 25.0f);
    seed = table.GetInt("seed", 0);
    spinLimit = table.GetInt("rot_speed", 20);
    layer = table.GetInt("layer", 2);
    poolSize = table.GetInt("max_particles", 32);
    fadeIn = table.GetBool("fade_in", false);
    timer = table.GetNumber("timer", -1.0f);
    std::string imageName = table.GetString("image", "");
    burstCount = table.GetInt("burst_count", 0);
    imageCount = table.GetInt("image_count", 1);

    // The emitter has five image slots; a count outside 1..5 would draw from slots that hold no
    // image.
    if (imageCount < 1 || imageCount > MAX_IMAGES) {
        Log("Error: particle table %s asks for %d images; an emitter holds 1 to %d\n", tableName.c_str(),
                    imageCount, MAX_IMAGES);
        imageCount = std::clamp(imageCount, 1, MAX_IMAGES);
    }
    if (poolSize < 0 || poolSize > MAX_POOL) {
        Log("Error: particle table %s asks for %d particles; an emitter holds 0 to %d\n", tableName.c_str(),
                    poolSize, MAX_POOL);
        poolSize = std::clamp(poolSize, 0, MAX_POOL);
    }

    // Emptied first, so that a reload with fewer images keeps no quad from the earlier table.
    for (auto& image : images)
        image.reset();
    // A single image is looked up by its name as given; several are numbered from 0, so "spark"
    // with a count of 3 reads spark0.png to spark2.png.
    if (imageCount == 1) {
        images[0] = MakeQuad(ResourceControl::GetTexture(imageName));
    } else {
        for (int i = 0; i < imageCount; ++i) {
            const ImageData* image = ResourceControl::GetImage(imageName + std::to_string(i) + ".png");
            images[i] = MakeQuad(image->Normal());
            imageWidth = image->GetWidth();
            imageHeight = image->GetHeight();
        }
    }
    pool.assign(static_cast<size_t>(poolSize), Particle());
}

void ParticleEmitter::Update()
{
    const float delta = g_fFrameDelta;
    const float seconds = delta * 0.0625f;
    // A timer that starts at zero or below never runs out, so the default of -1 emits without a
    // time limit. It is stepped before the births, so the update that ends it spawns nothing.
    if (timer > 0.0f) {
        timer -= seconds;
        if (timer <= 0.0f)
            emitting = false;
    }
    liveCount = 0;
    for (Particle& p : pool) {
        if (!p.alive)
            continue;
        p.x += p.vx * delta;
        p.y += p.vy * delta;
        p.vx += p.ax * delta;
        p.vy += p.ay * delta;
        p.rotation += seconds * p.spin;
        // Spin can be negative, so the angle wraps at both ends; 0 and 360 are the same
        // orientation.
        if (p.rotation >= 360.0f)
            p.rotation = 0.0f;
        else if (p.rotation <= 0.0f)
            p.rotation = 360.0f;
        p.life -= seconds;
        if (p.life < 0.0f) {
            p.alive = false;
            p.life = -1.0f;
        }
        // A particle that expired in this step is still counted, and one born below is not counted
        // until the next update.
        ++liveCount;
    }
    if (emitting) {
        birthTimer -= delta;
        // At most one birth per update, however long the frame was. The next wait is half, one or
        // one and a half times birthRate (0.05, 0.1 or 0.15 for 0.1), and a rate of 0 stops these
        // births.
        if (birthTimer <= 0.0f && birthRate != 0.0f) {
            birthTimer = birthRate + static_cast<float>(random_int(3) - 1) * birthRate * 0.5f;
            Spawn(1.0f);
        }
    }
}

// Takes the first dead slot; with the whole pool alive the birth is silently dropped.
void ParticleEmitter::Spawn(float lifeFactor)
{
    auto slot = std::find_if(pool.begin(), pool.end(), [](const Particle& p) { return !p.alive; });
    if (slot == pool.end())
        return;
    Particle& p = *slot;
    // The area is centred on the origin: width 10 at origin 100 gives 95 to 104 in whole steps.
    p.x = static_cast<float>(RandomBelow(areaWidth)) + static_cast<float>(originX) - areaWidth * 0.5f;
    p.y = static_cast<float>(RandomBelow(areaHeight)) + static_cast<float>(originY) - areaHeight * 0.5f;
    float a = angle;
    if (angleSpread > 0.0f)
        a = static_cast<float>(RandomBelow(angleSpread)) - angleSpread + angle;
    // Angle 0 with a spread of 25 draws -25 to -1, which becomes 335 to 359.
    if (a < 0.0f)
        a += 360.0f;
    if (randomDirection)
        a = static_cast<float>(random_int(360));
    p.image = RandomBelow(static_cast<float>(imageCount));
    const float pi = 3.14159265f;
    p.vx = std::cos(a * pi / 180.0f) * speed;
    p.vy = std::sin(a * pi / 180.0f) * speed;
    p.rotation = randomRotation ? static_cast<float>(random_int(4) * 90) : 0.0f;
    if (spinLimit != 0) {
        float magnitude = static_cast<float>(RandomBelow(static_cast<float>(spinLimit)));
        p.spin = magnitude * ((EngineRand() % 2 == 1) ? 1.0f : -1.0f);
    } else {
        p.spin = 0.0f;
    }
    p.ax = 0.0f;
    p.ay = gravity ? 0.15f : 0.0f;
    // Varies the life by 30 percent of lifespan either way: 0.5 at factor 1 gives 0.35, 0.5 or
    // 0.65. A small factor from Burst can make it negative, and the next update then ends the
    // particle.
    p.life = static_cast<float>(random_int(3) - 1) * lifespan * 0.3f + lifespan * lifeFactor;
    p.alive = true;
}

void ParticleEmitter::Burst(int n)
{
    for (int i = 0; i < n; ++i)
        Spawn(static_cast<float>(EngineRand() % 1000) / 1000.0f);
}

float ParticleEmitter::GetAlpha(const Particle& particle) const
{
    // Age as a fraction, 0 at birth and 1 at the end; the clamp covers lives drawn longer than
    // lifespan.
    float t = lifespan > 0.0f ? std::clamp((lifespan - particle.life) / lifespan, 0.0f, 1.0f) : 1.0f;
    float f = fadeIn ? 0.25f : 0.0f;
    // With fade-in the alpha climbs over the first quarter and then falls: 0.5 at t = 0.125 and
    // again at t = 0.625. Without it f is 0 and the division by f is never reached.
    float alpha = t < f ? t / f : 1.0f - (t - f) / (1.0f - f);
    alpha = std::min(alpha, maxAlpha);
    return std::max(alpha, minAlpha);
}

void ParticleEmitter::Draw()
{
    const float halfW = static_cast<float>(imageWidth / 2);
    const float halfH = static_cast<float>(imageHeight / 2);
    for (const Particle& p : pool) {
        if (!p.alive)
            continue;
        const MultiImage* quad = p.image >= 0 && p.image < MAX_IMAGES ? images[p.image].get() : nullptr;
        if (!quad)
            continue;
        PushMatrix();
        // The two shifts before the rotation add up to the particle's position, so the quad turns
        // about that point and not about its corner.
        Translate(p.x - halfW, p.y - halfH, 0.0f);
        Translate(halfW, halfH, 0.0f);
        Rotate(p.rotation, 0.0f, 0.0f, 1.0f);
        Translate(-halfW, -halfH, 0.0f);
        DrawMultiImage(quad, 1.0f, 1.0f, 1.0f, GetAlpha(p));
        PopMatrix();
    }
}
