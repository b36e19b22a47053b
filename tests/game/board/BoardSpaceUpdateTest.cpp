#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Animation.h"
#include "game/board/Board.h"
#include "game/board/SkillEffect.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {
const GL_Color RED(255.0f, 50.0f, 50.0f, 1.0f);
const GL_Color BLUE(50.0f, 50.0f, 255.0f, 0.5f);

bool SameColour(const GL_Color& a, const GL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class BoardSpaceUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        ClearAnimationDefinitions();
        g_fFrameDelta = 1.0f;
        SoundInitialised = true;
    }
    void TearDown() override
    {
        SoundInitialised = false;
        g_ActiveLua.Close();
        ClearAnimationDefinitions();
    }
    void StartScripts(const std::string& lua)
    {
        ASSERT_FALSE(g_ActiveLua.Init()) << GetLastLuaError();
        ASSERT_EQ(g_ActiveLua.RunString(lua), "");
    }
};

// Tentacles have just dragged the tile under: the terrain is water, the grab is in its first frames.
void StartGrab(BoardSpace& space, int frame)
{
    space.animTentacleGrab.empty = false;
    space.animTentacleGrab.definition.frameCount = 30;
    space.animTentacleGrab.currentFrame = frame;
    space.animTentacleGrab.tracker.running = true;
}
}  // namespace

TEST_F(BoardSpaceUpdateTest, AColourMarkTintsAUnitThatTakesItsSpacesColour)
{
    BoardFixture f;
    Pawn* follower = f.Unit(1, Point(1, 1));
    follower->bSpaceColor = true;
    Pawn* own = f.Unit(1, Point(2, 2));
    own->bSpaceColor = false;

    f.board.GetSpace(1, 1).MarkSpaceColor(BLUE);
    f.board.GetSpace(2, 2).MarkSpaceColor(BLUE);
    EXPECT_TRUE(SameColour(follower->look.tint, BLUE));
    EXPECT_TRUE(SameColour(own->look.tint, GL_Color(255.0f, 255.0f, 255.0f, 1.0f))) << "a unit with its own colour";
    EXPECT_TRUE(SameColour(f.board.GetSpace(1, 1).markColors[0], BLUE));

    // The per-frame reset marks the space white again, and the unit with it.
    f.board.GetSpace(1, 1).Update();
    EXPECT_TRUE(SameColour(follower->look.tint, GL_Color(255.0f, 255.0f, 255.0f, 1.0f)));
    EXPECT_TRUE(SameColour(f.board.GetSpace(1, 1).markColors[0], GL_Color(255.0f, 255.0f, 255.0f, 1.0f)));
}

TEST_F(BoardSpaceUpdateTest, TheSpaceTakesAFlashOverOnlyOnceTheUnitsOwnFlashHasRun)
{
    BoardFixture f;
    Pawn* unit = f.Unit(1, Point(3, 3));
    BoardSpace& space = f.board.GetSpace(3, 3);
    unit->look.flashColor = RED;
    unit->look.buffTracker.Start(0.0f);

    space.Update();
    EXPECT_TRUE(SameColour(unit->look.flashColor, RED)) << "the unit still shows its own flash";
    EXPECT_FALSE(space.look.flashTimer.running);

    // The buff flash lasts a second.
    for (int i = 0; i < 40 && unit->look.buffTracker.running; ++i)
        unit->look.buffTracker.Update();
    ASSERT_FALSE(unit->look.buffTracker.running);
    space.Update();
    EXPECT_TRUE(unit->look.flashColor.IsNone());
    EXPECT_TRUE(space.look.flashTimer.running);
    EXPECT_TRUE(SameColour(space.look.flashColor, RED));
}

TEST_F(BoardSpaceUpdateTest, AMassiveUnitWadesWhileTentaclesStillDragTheTileUnder)
{
    struct Case {
        const char* name;
        bool massive;
        int grabFrame;  // -1: no grab
        bool thawed;    // not frozen afterwards
        bool vanished;  // drowned (every other unit starts frozen)
    };
    const Case cases[] = {
        {"massive, first frames of a grab", true, 3, true, false},
        {"massive, late in the grab", true, 20, true, false},
        {"massive, plain water", true, -1, true, false},
        {"ground unit, first frames of a grab", false, 3, false, false},
        {"ground unit, late in the grab", false, 20, false, false},
        {"ground unit (not frozen), plain water", false, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        f.Lay({"W"});
        BoardSpace& space = f.board.GetSpace(0, 0);
        if (c.grabFrame >= 0)
            StartGrab(space, c.grabFrame);
        Pawn* unit = f.Unit(6, Point(0, 0));
        unit->bMassive = c.massive;
        unit->state.bFrozen = !c.vanished;
        unit->state.bAcid = true;
        f.board.EnterSpace(0, 0);
        EXPECT_EQ(!unit->IsFrozen(), c.thawed);
        // The acid it carried washes into the water with it.
        EXPECT_EQ(space.IsAcid(), c.massive);
        EXPECT_EQ(unit->IsDead(), c.vanished);
    }
}

TEST_F(BoardSpaceUpdateTest, ReversedAnimationsPlayBackFromTheirLastFrame)
{
    StartScripts("ANIMS.Fold = { Image = 'fx/fold.png', NumFrames = 4, Time = 0.25 }");
    BoardFixture f;
    BoardSpace& space = f.board.GetSpace(1, 1);
    space.AddAnimation("Fold", ANIM_REVERSE | ANIM_DELAY);
    ASSERT_EQ(space.addedAnims.size(), 1u);
    EXPECT_EQ(space.addedAnims[0].currentFrame, 3);
    EXPECT_TRUE(space.IsBusy());

    // It shows every frame from the last down to the first before it is removed.
    std::vector<int> shown;
    for (int i = 0; i < 40 && !space.addedAnims.empty(); ++i) {
        int frame = space.addedAnims[0].currentFrame;
        if (shown.empty() || shown.back() != frame)
            shown.push_back(frame);
        space.Update();
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_TRUE(space.addedAnims.empty());
    EXPECT_FALSE(space.IsBusy());

    // Forward ones still start at their first frame.
    space.AddAnimation("Fold", ANIM_DELAY);
    EXPECT_EQ(space.addedAnims[0].currentFrame, 0);
}

TEST_F(BoardSpaceUpdateTest, AnEffectsEmitterStartsOnItsSpace)
{
    StartScripts("Emitter_TestDust = { seed = 3, x = 4, y = 5 }");
    BoardFixture f;
    SkillEffect effect;
    effect.AddEmitter(Point(2, 3), "Emitter_TestDust");
    f.board.ExecuteSkillEffect(effect, true);

    BoardSpace& space = f.board.GetSpace(2, 3);
    EXPECT_TRUE(space.addedAnims.empty()) << "the emitter is not taken for an animation name";
    ASSERT_EQ(space.look.emitters.size(), 1u);
    EXPECT_EQ(space.look.emitters[0]->seed, 3);
    EXPECT_EQ(space.look.emitters[0]->originX, 4);
    EXPECT_TRUE(space.look.emitters[0]->emitting);
}

// The rules play a board with nothing drawn and nothing of the look stepped: a hit, fire, drowning
// and a falling tile end the same whether the look steps along or not, and the board's update
// alone leaves the look where it was (the fire lights no particles, the marks' pulse stands).
TEST_F(BoardSpaceUpdateTest, TheRulesPlayTheSameWithoutTheLook)
{
    const Point at(2, 2);
    struct Outcome {
        int terrain;
        bool fire;
        int health;    // the building's
        bool standing; // a unit still on the space
    };
    struct Case {
        const char* name;
        const char* row;  // the row the space lies in (BoardFixture::Lay)
        bool unit;        // a ground unit stands on the space
        std::function<void(Board&)> act;
        Outcome after;
    };
    const Case cases[] = {
        {"a building hit", "..B", false, [&](Board& b) { b.DamageSpace(at, 1); }, {TERRAIN_BUILDING, false, 1, false}},
        {"a burning hit on forest", "..F", false,
         [&](Board& b) {
             SpaceDamage d(at);
             d.iFire = EFFECT_CREATE;
             b.DamageSpace(d);
         },
         {TERRAIN_ROAD, true, 0, false}},  // burnt down to the ground, still burning
        {"a unit in water", "..W", true, [](Board&) {}, {TERRAIN_WATER, false, 0, false}},
        {"a falling tile", "...", false, [&](Board& b) { b.GetSpace(at).Bounce(-4, 1, 0.5f, 0.0f); },
         {TERRAIN_HOLE, false, 0, false}},
    };
    for (const Case& c : cases) {
        for (bool withLook : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withLook ? ", look stepped" : ", rules only"));
            BoardFixture f;
            f.Lay({"", "", c.row});
            if (c.unit)
                f.Unit(TEAM_PLAYER, at);
            BoardSpace& s = f.board.GetSpace(at);
            c.act(f.board);
            const float pulse = s.look.pulseShort.time;
            for (int frame = 0; frame < 120; ++frame) {
                f.board.Update();
                if (withLook)
                    f.board.StepLook();
            }
            EXPECT_EQ(s.GetTerrain(), c.after.terrain);
            EXPECT_EQ(s.IsFire(), c.after.fire);
            EXPECT_EQ(s.IsBuilding() ? s.GetHealth().value : 0, c.after.health);
            EXPECT_EQ(s.HasPawn(true), c.after.standing);
            if (!withLook) {
                EXPECT_FLOAT_EQ(s.look.pulseShort.time, pulse) << "the rules step no look";
                EXPECT_TRUE(s.look.emitters.empty()) << "nor light its particles";
            } else {
                EXPECT_NE(s.look.pulseShort.time, pulse);
                EXPECT_EQ(s.look.fireEmitter != nullptr, c.after.fire) << "the look shows the fire";
            }
        }
    }
}
