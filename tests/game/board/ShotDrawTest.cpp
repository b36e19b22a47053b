// Attacks in flight as the board draws them, recorded without a window on the sample content: the
// sample weapons' shot and shell along their paths frame by frame, the arc preview, the falling
// pod, the turn-order numbers riding with their units and the final blast.
#include "DrawTestSupport.h"

#include <cmath>

#include "game/board/WeaponAnimation.h"
#include "game/units/Skill.h"

namespace {

class ShotDrawTest : public RecordedDrawTest {
protected:
    std::vector<const DrawCall*> Drawn(const std::string& image) const { return rec.FindAll(image); }
    std::vector<const DrawCall*> Shapes() const
    {
        std::vector<const DrawCall*> out;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_SHAPE)
                out.push_back(&c);
        return out;
    }
    int NullImages() const { return rec.Count("nullResource.png"); }
};

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// Each frame the board steps its flying animations and draws them: the projectile appears once per
// frame, closes on its target every frame, and is gone once it has landed, leaving its damage.
TEST_F(ShotDrawTest, ShotAndShellAreDrawnAlongTheirPathEachFrame)
{
    struct Case {
        const char* name;
        int type;
        std::string image;  // as the sample weapon names it
        std::string drawn;  // the picture that flies
        Point from, to;
    } cases[] = {
        {"bolt to the right", PROJECTILE_SHOT, "effects/shot_railbolt", "effects/shot_railbolt_R.png", {1, 3}, {6, 3}},
        {"bolt upward", PROJECTILE_SHOT, "effects/shot_railbolt", "effects/shot_railbolt_U.png", {4, 6}, {4, 1}},
        {"lobbed shell", PROJECTILE_ARTILLERY, "effects/shell_lobber.png", "effects/shell_lobber.png", {1, 1}, {5, 6}},
        {"spitter glob", PROJECTILE_ARTILLERY, "effects/glob_spitter.png", "effects/glob_spitter.png", {6, 6}, {2, 2}},
    };
    g_fFrameDelta = 0.27f;  // about sixty frames a second
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board& b = f->board;
        Pawn* victim = Sample(TEAM_ENEMY, c.to, "Scuttler");
        const int health = victim->GetHealth();
        SpaceDamage d(c.to, 1);
        d.iProjectileType = c.type;
        d.sProjectileImage = c.image;
        d.piProjectileOrigin = c.from;
        b.flyingAnimations.push_back(CreateWeaponAnimation(g_ActiveLua, d, &b));
        const bool arc = c.type == PROJECTILE_ARTILLERY;
        float tx = 0.0f, ty = 0.0f, fx = 0.0f, fy = 0.0f;
        b.ToScreenF(static_cast<float>(c.to.x) + 0.5f, static_cast<float>(c.to.y) + 0.5f, tx, ty);
        b.ToScreenF(static_cast<float>(c.from.x) + 0.5f, static_cast<float>(c.from.y) + 0.5f, fx, fy);

        std::vector<std::pair<float, float>> path;
        std::vector<std::pair<float, float>> shadows;
        float highest = 0.0f;
        int frames = 0;
        for (; frames < 300 && !b.flyingAnimations.empty(); ++frames) {
            b.UpdateFlyingAnimations();
            rec.Clear();
            b.Render(0);
            EXPECT_EQ(NullImages(), 0);
            std::vector<const DrawCall*> drawn = Drawn(c.drawn);
            if (b.flyingAnimations.empty()) {
                EXPECT_TRUE(drawn.empty()) << "drawn after landing";
                break;
            }
            ASSERT_EQ(drawn.size(), 1u) << "frame " << frames;
            const DrawCall& shot = *drawn[0];
            const float cx = shot.x + shot.w / 2.0f, cy = shot.y + shot.h / 2.0f;
            path.emplace_back(cx, cy);
            if (arc) {
                // The shadow: one dark circle on the ground, below the shell.
                std::vector<const DrawCall*> shapes = Shapes();
                ASSERT_EQ(shapes.size(), 1u);
                EXPECT_LT(shapes[0]->colour.r, 0.01f);
                EXPECT_NEAR(shapes[0]->colour.a, 0.45f, 0.01f);
                EXPECT_GE(shapes[0]->y, cy);
                shadows.emplace_back(shapes[0]->x, shapes[0]->y);
                highest = std::max(highest, shapes[0]->y - cy);
            }
        }
        ASSERT_GE(path.size(), 4u) << "too few frames to be seen";
        // Every frame closer to the target, and the last drawn point next to it.
        for (size_t i = 1; i < path.size(); ++i)
            EXPECT_LT(Distance(path[i].first, path[i].second, tx, ty) - (arc ? 60.0f : 0.0f),
                      Distance(path[i - 1].first, path[i - 1].second, tx, ty))
                << "frame " << i;
        if (!arc) {
            EXPECT_LT(Distance(path.back().first, path.back().second, tx, ty), 30.0f);
            EXPECT_LT(Distance(path.front().first, path.front().second, fx, fy), 30.0f);
        } else {
            // The shadow runs along the ground line from the launching space to the target,
            // ending at the target, and the shell flies well above it.
            for (const auto& s : shadows) {
                float cross = (tx - fx) * (s.second - fy) - (ty - fy) * (s.first - fx);
                EXPECT_LT(std::fabs(cross) / Distance(fx, fy, tx, ty), 2.0f);
            }
            for (size_t i = 1; i < shadows.size(); ++i)
                EXPECT_LT(Distance(shadows[i].first, shadows[i].second, tx, ty),
                          Distance(shadows[i - 1].first, shadows[i - 1].second, tx, ty));
            EXPECT_LT(Distance(shadows.back().first, shadows.back().second, tx, ty), 30.0f);
            EXPECT_GT(highest, 40.0f);
        }
        EXPECT_EQ(victim->GetHealth(), health - 1) << "the damage lands with the projectile";
    }
}

// The preview of an arc: dots along the path the shell would fly, spaced, in the preview's
// colour, none on the target, and drawing it neither lands anything nor changes the arc.
TEST_F(ShotDrawTest, ArcPreviewDotsTheShellsPathWithoutLanding)
{
    Board& b = f->board;
    Pawn* victim = Sample(TEAM_ENEMY, Point(6, 2), "Scuttler");
    const int health = victim->GetHealth();
    ProjectileAnimation arc;
    arc.InitArtillery(g_ActiveLua, &b, 1, 2, 6, 2, "effects/shell_lobber.png");
    arc.damage = SpaceDamage(Point(6, 2), 1);
    arc.colour = GL_Color(0.2f, 0.9f, 0.3f, 1.0f);
    const ProjectileAnimation before(arc);
    float tx = 0.0f, ty = 0.0f, fx = 0.0f, fy = 0.0f;
    b.ToScreenF(6.5f, 2.5f, tx, ty);
    b.ToScreenF(1.5f, 2.5f, fx, fy);
    for (int pass = 0; pass < 2; ++pass) {
        rec.Clear();
        arc.DrawArcPreview();
        std::vector<const DrawCall*> dots = Drawn("combat/artillery_dot.png");
        ASSERT_GE(dots.size(), 5u);
        EXPECT_EQ(dots.size(), rec.calls.size()) << "nothing but dots";
        float peak = 0.0f;
        for (size_t i = 0; i < dots.size(); ++i) {
            const float cx = dots[i]->x + dots[i]->w / 2.0f, cy = dots[i]->y + dots[i]->h / 2.0f;
            EXPECT_GT(Distance(cx, cy, tx, ty), 9.0f);
            EXPECT_NEAR(dots[i]->colour.g, 0.9f, 1e-4);
            if (i > 0) {
                EXPECT_GT(Distance(cx, cy, dots[i - 1]->x + dots[i - 1]->w / 2.0f,
                                   dots[i - 1]->y + dots[i - 1]->h / 2.0f),
                          14.0f);
            }
            float ground = fy + (ty - fy) * (cx - fx) / (tx - fx);
            peak = std::max(peak, ground - cy);
        }
        EXPECT_GT(peak, 40.0f) << "an arc, not a line";
        const float lastX = dots.back()->x + dots.back()->w / 2.0f;
        EXPECT_GT(lastX, fx + (tx - fx) * 0.8f) << "the dots reach toward the target";
    }
    EXPECT_EQ(victim->GetHealth(), health);
    EXPECT_TRUE(arc.bFlying);
    EXPECT_EQ(arc.x, before.x);
    EXPECT_EQ(arc.height, before.height);

    // The board draws the previews it was given this frame.
    b.MarkArc(Point(1, 2), Point(6, 2), GL_Color(1.0f, 1.0f, 1.0f, 1.0f), 0);
    rec.Clear();
    b.Render(0);
    EXPECT_GE(rec.Count("combat/artillery_dot.png"), 5);
}

// A time pod: after its wait, the falling object with a shadow that grows on the landing space,
// then the landing dust fading out; never a missing picture.
TEST_F(ShotDrawTest, FallingPodShadowGrowsThenDustFades)
{
    Board& b = f->board;
    g_fFrameDelta = 0.5f;
    b.flyingAnimations.push_back(std::make_unique<PodAnimation>(g_ActiveLua, &b, 4, 4, "/props/pod_incoming"));
    int lastShadowFrame = -1;
    float lastDust = 2.0f;
    int podFrames = 0, dustFrames = 0;
    for (int i = 0; i < 600 && !b.flyingAnimations.empty(); ++i) {
        b.UpdateFlyingAnimations();
        rec.Clear();
        b.Render(0);
        ASSERT_EQ(NullImages(), 0) << "frame " << i;
        const DrawCall* shadow = rec.Find("combat/pod/shadow_falling.png");
        const DrawCall* pod = rec.Find("combat/pod/pod_air.png");
        const DrawCall* dust = rec.Find("effects/rock_dust.png");
        if (pod) {
            ++podFrames;
            EXPECT_EQ(dust, nullptr);
            if (shadow) {
                EXPECT_GE(shadow->frame, lastShadowFrame);
                lastShadowFrame = shadow->frame;
            }
        }
        if (dust) {
            ++dustFrames;
            EXPECT_EQ(pod, nullptr);
            EXPECT_LE(dust->colour.a, lastDust);
            lastDust = dust->colour.a;
        }
    }
    EXPECT_GT(podFrames, 3);
    EXPECT_GT(dustFrames, 1);
    EXPECT_EQ(lastShadowFrame, 5) << "the shadow at its largest just before landing";
    EXPECT_EQ(b.GetSpace(4, 4).state.pod, 1);
}

// The attack-order number rides with its unit: a shaken unit takes its number along.
TEST_F(ShotDrawTest, TurnOrderNumbersFollowTheDrawnUnit)
{
    Board& b = f->board;
    Pawn* enemy = Sample(TEAM_ENEMY, Point(3, 4), "Scuttler");
    enemy->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_ENEMY, "Move"));
    enemy->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_ENEMY, "ScuttlerAtk1"));
    b.turnOrderStart = 1;
    auto frame = [&](float& unitX, float& unitY, float& numberX, float& numberY) {
        rec.Clear();
        b.Render(0);
        b.RenderOverlay();
        const DrawCall* number = rec.Find("combat/icons/damage_1.png");
        ASSERT_NE(number, nullptr);
        numberX = number->sx;
        numberY = number->sy;
        // The unit's sprite: the last picture of the unit layer at its space.
        const DrawCall* sprite = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.layer == 1 && c.image.find("units/") != std::string::npos)
                sprite = &c;
        ASSERT_NE(sprite, nullptr);
        unitX = sprite->sx;
        unitY = sprite->sy;
    };
    float ux0, uy0, nx0, ny0, ux1, uy1, nx1, ny1;
    frame(ux0, uy0, nx0, ny0);
    enemy->timeLeft = 1.0f;
    enemy->offsetX = 6.0f;
    enemy->offsetY = -4.0f;
    frame(ux1, uy1, nx1, ny1);
    ASSERT_NE(ux1, ux0) << "the shake moves the sprite";
    EXPECT_FLOAT_EQ(nx1 - nx0, ux1 - ux0);
    EXPECT_FLOAT_EQ(ny1 - ny0, uy1 - uy0);
}

// A leaping unit already stands on its destination while it flies there. In flight it is drawn
// once a frame, over the spaces in front of it (the mountain beside its destination, drawn after
// that space, does not cover it); once landed it stands in the unit layer again, behind that
// mountain. Its destination takes the unit's colour only once it has landed.
TEST_F(ShotDrawTest, LeapingUnitIsDrawnOnceAFrameOverTheSpacesItPasses)
{
    Board& b = f->board;
    b.GetSpace(6, 3).SetTerrain(TERRAIN_MOUNTAIN);
    Pawn* leaper = Sample(TEAM_ENEMY, Point(1, 3), "Scuttler");
    leaper->Leap(PointList{Point(1, 3), Point(5, 3)}, true, "");
    const std::string body = "units/aliens/scuttler.png";
    const std::string mountain = Tile("mountain_0.png");
    auto first = [&](const std::string& image) {
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].image == image)
                return static_cast<int>(i);
        return -1;
    };
    auto frame = [&] {
        rec.Clear();
        b.Render(0);
        b.RenderOverlay();
    };
    // The pale square a unit lays on its space, on the destination.
    const Point dest = b.ToScreen(5, 3);
    auto destinationSquares = [&] {
        int n = 0;
        for (const DrawCall& c : rec.calls)
            if (c.image == "combat/square.png" && c.sx == static_cast<float>(dest.x - 27) &&
                c.sy == static_cast<float>(dest.y + 2))
                ++n;
        return n;
    };
    int frames = 0;
    for (; frames < 200 && leaper->flightAnim.IsActive(); ++frames) {
        frame();
        std::vector<const DrawCall*> drawn = Drawn(body);
        ASSERT_EQ(drawn.size(), 1u) << "frame " << frames;
        EXPECT_EQ(drawn[0]->layer, 3) << "frame " << frames;
        ASSERT_GE(first(mountain), 0);
        EXPECT_GT(first(body), first(mountain)) << "frame " << frames;
        EXPECT_EQ(destinationSquares(), 0) << "the space is not coloured before the unit lands";
        b.Update();
    }
    EXPECT_GE(frames, 4) << "the leap is seen on its way";
    ASSERT_FALSE(leaper->flightAnim.IsActive()) << "it lands";
    frame();
    std::vector<const DrawCall*> landed = Drawn(body);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0]->layer, 1);
    EXPECT_LT(first(body), first(mountain));
    EXPECT_EQ(destinationSquares(), 1);
    EXPECT_EQ(NullImages(), 0);
}

// The final blast grows from the bomb's space over its time.
TEST_F(ShotDrawTest, FinalBombBlastGrowsFromTheBomb)
{
    Board& b = f->board;
    b.bombSpace = Point(3, 3);
    b.bombTracker.duration = 1.5f;
    b.bombTracker.loop = false;
    b.bombTracker.Start(0.0f);
    g_fFrameDelta = 4.0f;  // a quarter second a frame
    float lastW = 0.0f;
    const Point p = b.ToScreen(3, 3);
    for (int i = 0; i < 4; ++i) {
        rec.Clear();
        b.RenderFinalBomb();
        const DrawCall* blast = rec.Find("main_menus/final_bomb_explosion.png");
        ASSERT_NE(blast, nullptr);
        EXPECT_GT(blast->w, lastW);
        lastW = blast->w;
        EXPECT_NEAR(blast->x + blast->w / 2.0f, static_cast<float>(p.x), 1.0f);
        EXPECT_NEAR(blast->y + blast->h / 2.0f, static_cast<float>(p.y), 1.0f);
    }
}

}  // namespace
