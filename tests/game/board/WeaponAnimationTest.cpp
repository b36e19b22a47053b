/*
 * Steps shots, artillery arcs, falling pods and dropped bombs by hand on a small board and checks
 * what they do to the unit on the space they reach. An animation is built directly or by
 * CreateWeaponAnimation, which chooses from the damage's iProjectileType. It is then advanced
 * until it is no longer busy, and only then are health, pod state and the sound log read. The
 * fixture sets the global frame delta and sound flag before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/board/WeaponAnimation.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {
class WeaponAnimationTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_fFrameDelta = 1.0f;
        SoundInitialised = true;
    }
    void TearDown() override { SoundInitialised = false; }
};

// Matches a whole log line anywhere in the log, so it tells that a sound was logged but not when
// or how often; counting needs the log's size before and after.
bool SoundPlayed(const std::string& path)
{
    for (const std::string& line : GetSoundDebugLines())
        if (line == path)
            return true;
    return false;
}
}

TEST_F(WeaponAnimationTest, ShotsFlyAtTheirSpeedAndLandOnce)
{
    BoardFixture f;
    Pawn* target = f.Unit(6, Point(0, 0));
    ProjectileAnimation self;
    self.InitShot(g_ActiveLua, &f.board, 0, 0, 0, 0, "shot_test");
    self.damage = SpaceDamage(Point(0, 0), 1);
    // Fired at its own space it has nowhere to go: it lands in its first step.
    EXPECT_EQ(self.velX, 0.0f);
    EXPECT_EQ(self.velY, 0.0f);
    self.Step(1.0f);
    EXPECT_FALSE(self.bFlying);
    EXPECT_EQ(target->GetHealth(), 2);
    // A step after landing must not deal the damage again: the unit went from 3 health to 2 and
    // stays there.
    self.Step(1.0f);
    EXPECT_EQ(target->GetHealth(), 2);

    ProjectileAnimation plain;
    plain.InitShot(g_ActiveLua, &f.board, 0, 0, 5, 0, "shot_test");
    ProjectileAnimation heavy;
    heavy.InitShot(g_ActiveLua, &f.board, 0, 0, 5, 0, "shot_bigone_shot_pierce");
    // Same path, so only the image name differs: dividing by 3 and multiplying by 1.5 makes the
    // piercing shot half as fast.
    EXPECT_NEAR(heavy.velX, plain.velX / 3.0f * 1.5f, 1e-5);
    EXPECT_EQ(plain.image, "shot_test_R.png");
    ProjectileAnimation up;
    up.InitShot(g_ActiveLua, &f.board, 3, 5, 3, 0, "shot_test");
    EXPECT_EQ(up.image, "shot_test_U.png");
    EXPECT_LT(up.velY, 0.0f);
}

TEST_F(WeaponAnimationTest, ArtilleryArcsReachTheirTarget)
{
    BoardFixture f;
    Pawn* target = f.Unit(6, Point(6, 2));
    SpaceDamage shell(Point(6, 2), 2);
    shell.iProjectileType = PROJECTILE_ARTILLERY;
    shell.piProjectileOrigin = Point(1, 2);
    shell.fDelay = PROJ_DELAY;
    std::unique_ptr<WeaponAnimation> arc = CreateWeaponAnimation(g_ActiveLua, shell, &f.board);
    auto* projectile = dynamic_cast<ProjectileAnimation*>(arc.get());
    ASSERT_NE(projectile, nullptr);
    EXPECT_TRUE(projectile->bArc);
    // The shell went in with an artillery type and a delay; the damage the projectile carries has
    // neither, leaving a plain hit for the landing.
    EXPECT_EQ(projectile->damage.iProjectileType, PROJECTILE_NONE);
    EXPECT_EQ(projectile->damage.fDelay, 0.0f);
    int frames = 0;
    // The frame cap turns a flight that never ends into a failed check instead of a hang.
    while (arc->IsBusy() && frames < 1000) {
        arc->Update();
        // Height is negative while the shell is up.
        EXPECT_LE(projectile->height, 0.0f);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(target->GetHealth(), 1);
    // Positions count in spaces, with the middle of space 6 at 6.5.
    EXPECT_NEAR(projectile->x, 6.5f, 0.6f);
}

TEST_F(WeaponAnimationTest, PodsSpareThePlayersMechsAndDroppedObjectsLandTheirEntry)
{
    BoardFixture f;
    Pawn* mech = f.Mech(Point(2, 2));
    Pawn* enemy = f.Unit(6, Point(4, 4));
    PodAnimation onMech(g_ActiveLua, &f.board, 2, 2, "");
    PodAnimation onEnemy(g_ActiveLua, &f.board, 4, 4, "");
    int frames = 0;
    // Runs until both pods are down, so the first to finish is still updated and must stay landed.
    while ((onMech.IsBusy() || onEnemy.IsBusy()) && frames < 2000) {
        onMech.Update();
        onEnemy.Update();
        ++frames;
    }
    EXPECT_LT(frames, 2000);
    EXPECT_FALSE(mech->IsDead());
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(f.board.GetSpace(2, 2).state.pod, 1);
    // The mech standing there secures it in the space's next step.
    f.board.UpdateSpaces();
    EXPECT_EQ(f.board.GetSpace(2, 2).state.pod, 3);

    SpaceDamage drop(Point(5, 5), 1);
    drop.iProjectileType = PROJECTILE_DROPPER;
    drop.sProjectileImage = "effects/test_bomb";
    Pawn* below = f.Unit(6, Point(5, 5));
    // Taken before the bomb is created, because creation already logs the fall sound.
    size_t before = GetSoundDebugLines().size();
    std::unique_ptr<WeaponAnimation> bomb = CreateWeaponAnimation(g_ActiveLua, drop, &f.board);
    EXPECT_TRUE(SoundPlayed("props/pylon_fall"));
    frames = 0;
    while (bomb->IsBusy() && frames < 2000) {
        bomb->Update();
        ++frames;
    }
    EXPECT_EQ(below->GetHealth(), 2);
    // A bomb has no impact sound of its own: only the fall was heard, and the unit it hurt.
    EXPECT_EQ(GetSoundDebugLines().size(), before + 2);
}
