/*
 * Checks how a particle emitter is set up from a Lua table and how its particles are born, move,
 * fade and die, all without drawing. Most tests run a string that defines a global table, load an
 * emitter by that table's name, then step it with Update or call Spawn and Burst directly and look
 * at the pool. The table has to exist before Load is called. The Lua state, the random seed and
 * the frame delta are globals, so the fixture sets them up before each test.
 */
#include "engine/ui/ParticleEmitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameTimer.h"
#include "engine/script/Random.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

using ::testing::HasSubstr;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init returns false on success. A failed assertion here makes GoogleTest skip the test
        // body, which could not run without a Lua state.
        ASSERT_FALSE(g_ActiveLua.Init());
        // A fixed seed repeats the same random draws on every run, so a range check that fails can
        // be reproduced.
        SeedRandom(12345);
        g_fFrameDelta = 1.0f;  // one tick per update
    }
    void TearDown() override
    {
        g_ActiveLua.Close();
        g_fFrameDelta = 1.0f;
    }

    // RunString returns the error text, empty on success. The assertion leaves only this helper,
    // so after a script error the test is marked failed but carries on.
    void Run(const std::string& lua) { ASSERT_EQ(g_ActiveLua.RunString(lua), ""); }

    // Counts the alive flags in the pool itself, since dead particles keep their slots and the
    // pool's size says nothing about them.
    int Alive(const ParticleEmitter& emitter)
    {
        int n = 0;
        for (const Particle& p : emitter.GetParticles())
            n += p.alive ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(ParticleEmitterTest, LoadReadsTheTableAndKeepsDefaultsForMissingKeys)
{
    Run("Sparks = { x = 10, y = -4, gravity = true, birth_rate = 2, lifespan = 1.5, speed = 0.5, max_alpha = 0.8,"
        " min_alpha = 0.1, variance = 4, variance_x = 6, angle = 90, random_rot = false, angle_variance = 0,"
        " seed = 7, rot_speed = 0, layer = 3, max_particles = 8, fade_in = true, timer = 2, burst_count = 5 }");
    ParticleEmitter sparks;
    sparks.Load("Sparks");
    EXPECT_EQ(sparks.originX, 10);
    EXPECT_EQ(sparks.originY, -4);
    EXPECT_TRUE(sparks.gravity);
    EXPECT_FLOAT_EQ(sparks.birthRate, 2.0f);
    EXPECT_FLOAT_EQ(sparks.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(sparks.areaWidth, 10.0f);  // variance_x + variance
    EXPECT_FLOAT_EQ(sparks.areaHeight, 4.0f);
    EXPECT_FLOAT_EQ(sparks.angle, 90.0f);
    EXPECT_FALSE(sparks.randomRotation);
    EXPECT_EQ(sparks.seed, 7);
    EXPECT_EQ(sparks.spinLimit, 0);
    EXPECT_EQ(sparks.layer, 3);
    EXPECT_EQ(sparks.GetParticles().size(), 8u);
    EXPECT_TRUE(sparks.fadeIn);
    EXPECT_FLOAT_EQ(sparks.timer, 2.0f);
    EXPECT_EQ(sparks.burstCount, 5);
    EXPECT_EQ(Alive(sparks), 0);

    // An empty table is valid: each setting takes its default, unlike a missing table, which
    // leaves the emitter off.
    Run("Plain = {}");
    ParticleEmitter plain;
    plain.Load("Plain");
    EXPECT_EQ(plain.GetParticles().size(), 32u);
    EXPECT_FLOAT_EQ(plain.birthRate, 0.1f);
    EXPECT_FLOAT_EQ(plain.angleSpread, 25.0f);
    EXPECT_EQ(plain.spinLimit, 20);
    EXPECT_TRUE(plain.randomRotation);
    EXPECT_EQ(plain.imageCount, 1);
    // Without the resource archive there is no texture: no quad, and such particles are not drawn.
    EXPECT_EQ(plain.images[0], nullptr);

    // Without its table an emitter is empty and off (its owner drops it); the name is logged once.
    for (int i = 0; i < 2; ++i) {
        // Each pass has its own capture and a fresh emitter, so the empty second log shows that
        // the reported name is remembered outside the emitter.
        test_support::LogCapture logged;
        ParticleEmitter missing;
        missing.Load("NoSuchEmitterTable");
        std::string log = logged.Take();
        EXPECT_EQ(log, i == 0 ? "Error: particle table NoSuchEmitterTable not found\n" : "");
        EXPECT_TRUE(missing.GetParticles().empty());
        EXPECT_FALSE(missing.emitting);
        missing.Update();
        missing.Burst(5);
        EXPECT_EQ(Alive(missing), 0);
    }
}

TEST_F(ParticleEmitterTest, ImageCountsAndPoolSizesOutsideTheSlotsAreGuarded)
{
    struct Case {
        const char* table;
        const char* logged;
        int images;
        size_t pool;
    };
    // Out-of-range requests are logged and clamped: 7 images become 5 and 0 becomes 1, while -3
    // particles give an empty pool and 100000000 give MAX_POOL.
    const Case cases[] = {
        {"A = { image = 'fx/spark', image_count = 7 }", "asks for 7 images", 5, 32},
        {"A = { image_count = 0 }", "asks for 0 images", 1, 32},
        {"A = { max_particles = -3 }", "asks for -3 particles", 1, 0},
        {"A = { max_particles = 100000000 }", "asks for 100000000 particles", 1, ParticleEmitter::MAX_POOL},
    };
    for (const Case& c : cases) {
        Run(c.table);
        ParticleEmitter emitter;
        test_support::LogCapture logged;
        emitter.Load("A");
        EXPECT_THAT(logged.Take(), HasSubstr(c.logged)) << c.table;
        EXPECT_EQ(emitter.imageCount, c.images) << c.table;
        EXPECT_EQ(emitter.GetParticles().size(), c.pool) << c.table;
        for (int i = c.images; i < ParticleEmitter::MAX_IMAGES; ++i)
            EXPECT_EQ(emitter.images[i], nullptr) << c.table;
        // Spawning and drawing stay within the slots.
        emitter.Burst(40);
        // Each particle's image index must point below the clamped count, as the slots past it are
        // null. For the empty pool the loop has nothing to check, but Burst must still cope with
        // it.
        for (const Particle& p : emitter.GetParticles())
            if (p.alive) {
                EXPECT_GE(p.image, 0);
                EXPECT_LT(p.image, c.images);
            }
    }
}

TEST_F(ParticleEmitterTest, ParticlesFlyByTheirSpeedPerTickAndFall)
{
    // Angle 0 points along +x, so at speed 1 three ticks take x from 5 to 8 and leave y at 3; the
    // later half tick adds 0.5. Birth rate 0 keeps Update from adding particles beside the spawned
    // one.
    Run("Beam = { x = 5, y = 3, birth_rate = 0, speed = 1, angle = 0, angle_variance = 0, rot_speed = 0,"
        " random_rot = false, lifespan = 10 }");
    ParticleEmitter beam;
    beam.Load("Beam");
    beam.Spawn(1.0f);
    for (int i = 0; i < 3; ++i)
        beam.Update();
    const Particle& p = beam.GetParticles()[0];
    EXPECT_NEAR(p.x, 8.0f, 1e-4f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_EQ(p.rotation, 360.0f);  // no spin: a rotation of 0 or less reads 360
    g_fFrameDelta = 0.5f;
    beam.Update();
    EXPECT_NEAR(beam.GetParticles()[0].x, 8.5f, 1e-4f);

    Run("Rain = { birth_rate = 0, speed = 0, gravity = true, lifespan = 10, angle_variance = 0 }");
    ParticleEmitter rain;
    rain.Load("Rain");
    rain.Spawn(1.0f);
    g_fFrameDelta = 1.0f;
    rain.Update();  // position moves with the velocity before this step's change
    EXPECT_NEAR(rain.GetParticles()[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(rain.GetParticles()[0].vy, 0.15f, 1e-5f);
    // Gravity adds 0.15 to vy each tick, after the move. The three moves are therefore 0, 0.15 and
    // 0.30, which makes 0.45.
    rain.Update();
    rain.Update();
    EXPECT_NEAR(rain.GetParticles()[0].y, 0.45f, 1e-5f);
}

TEST_F(ParticleEmitterTest, BirthsFollowTheRateTheTimerAndThePool)
{
    // Birth rate 0: only bursts make particles.
    Run("Pop = { birth_rate = 0, burst_count = 6, max_particles = 4, lifespan = 1 }");
    ParticleEmitter pop;
    pop.Load("Pop");
    for (int i = 0; i < 50; ++i)
        pop.Update();
    EXPECT_EQ(Alive(pop), 0);
    pop.Burst(pop.burstCount);
    EXPECT_EQ(Alive(pop), 4);  // a full pool drops the rest
    // A particle's life is drawn at random around the lifespan, up to 1.3 times it.
    for (const Particle& p : pop.GetParticles())
        EXPECT_LE(p.life, 1.0f * 1.3f);

    // A birth every 0.5 to 1.5 ticks (at most one per update), until the 2 s timer stops them.
    Run("Steam = { birth_rate = 1, lifespan = 10, max_particles = 64, timer = 2 }");
    ParticleEmitter steam;
    steam.Load("Steam");
    // A tick is a sixteenth of a second, so 32 updates use up the 2 s timer. The lives outlast the
    // test and the pool of 64 cannot fill, so the change in the live count is exactly the number
    // of births.
    for (int i = 0; i < 32; ++i) {
        int before = Alive(steam);
        steam.Update();
        EXPECT_LE(Alive(steam) - before, 1);
        EXPECT_GE(Alive(steam) - before, 0);
    }
    EXPECT_FALSE(steam.emitting);
    EXPECT_GE(Alive(steam), 16);
    EXPECT_LE(Alive(steam), 32);
    int born = Alive(steam);
    for (int i = 0; i < 16; ++i)
        steam.Update();
    EXPECT_EQ(Alive(steam), born);

    // Short lives: after the timer the living finish their lives (at most 0.65 s) and none follow.
    Run("Smoke = { birth_rate = 1, lifespan = 0.5, max_particles = 64, timer = 2 }");
    ParticleEmitter smoke;
    smoke.Load("Smoke");
    for (int i = 0; i < 32; ++i)
        smoke.Update();
    EXPECT_GT(Alive(smoke), 0);
    // The longest life is 0.5 * 1.3 = 0.65 s, or 10.4 ticks, so 11 updates outlast every particle.
    for (int i = 0; i < 11; ++i) {
        int before = Alive(smoke);
        smoke.Update();
        EXPECT_LE(Alive(smoke), before);
    }
    EXPECT_EQ(Alive(smoke), 0);
    smoke.Update();
    EXPECT_EQ(smoke.GetLiveCount(), 0);
}

TEST_F(ParticleEmitterTest, AlphaFadesInOverAQuarterAndOutToTheEndWithinItsBounds)
{
    ParticleEmitter emitter;
    emitter.lifespan = 1.0f;
    emitter.fadeIn = true;
    Particle p;
    struct Case {
        float life;
        float alpha;
    };
    // Life counts down from the lifespan. At 0.875 the fade-in is (1 - 0.875) / 0.25 = 0.5, and at
    // 0.375 the fade-out is 0.375 / 0.75 = 0.5. Lives above the lifespan do occur, and like
    // negative ones they must give 0, not a negative alpha.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.875f, 0.5f}, Case{0.75f, 1.0f}, Case{0.375f, 0.5f},
                          Case{0.0f, 0.0f}, Case{1.2f, 0.0f}, Case{-1.0f, 0.0f}}) {
        p.life = c.life;
        EXPECT_NEAR(emitter.GetAlpha(p), c.alpha, 1e-5f) << c.life;
    }
    emitter.fadeIn = false;
    p.life = 1.0f;
    EXPECT_NEAR(emitter.GetAlpha(p), 1.0f, 1e-5f);
    emitter.maxAlpha = 0.6f;
    emitter.minAlpha = 0.2f;
    // The sweep runs past both ends of the lifespan, where the bounds must hold too.
    for (float life = -0.5f; life <= 1.5f; life += 0.125f) {
        p.life = life;
        EXPECT_GE(emitter.GetAlpha(p), 0.2f);
        EXPECT_LE(emitter.GetAlpha(p), 0.6f);
    }
    emitter.lifespan = 0.0f;  // no division by zero
    EXPECT_FLOAT_EQ(emitter.GetAlpha(p), 0.2f);
}

TEST_F(ParticleEmitterTest, SpawnStaysInsideTheAreaAndTheSpreadBelowTheAngle)
{
    // The area is centred on the origin: 100 plus or minus 10 across and 50 plus or minus 5 down.
    // The spread goes only below the angle, so directions run from 30 - 20 = 10 up to 30 degrees.
    Run("Fan = { x = 100, y = 50, variance_x = 20, variance_y = 10, angle = 30, angle_variance = 20, speed = 1,"
        " birth_rate = 0, max_particles = 200, rot_speed = 40 }");
    ParticleEmitter fan;
    fan.Load("Fan");
    for (int i = 0; i < 200; ++i)
        fan.Spawn(1.0f);
    for (const Particle& p : fan.GetParticles()) {
        // There were as many spawns as slots, so a dead particle here would mean a spawn was lost
        // or reused a living one's slot.
        ASSERT_TRUE(p.alive);
        EXPECT_GE(p.x, 90.0f);
        EXPECT_LT(p.x, 110.0f);
        EXPECT_GE(p.y, 45.0f);
        EXPECT_LT(p.y, 55.0f);
        // The direction is recovered from the velocity, and the small tolerance on the lower bound
        // absorbs the rounding of that trip.
        float degrees = std::atan2(p.vy, p.vx) * 180.0f / 3.14159265f;
        EXPECT_GE(degrees, 10.0f - 1e-3f);
        EXPECT_LE(degrees, 30.0f);
        // Spin may go either way, so its size is what must stay under rot_speed.
        EXPECT_LT(std::fabs(p.spin), 40.0f);
        EXPECT_EQ(static_cast<int>(p.rotation) % 90, 0);
    }
}
