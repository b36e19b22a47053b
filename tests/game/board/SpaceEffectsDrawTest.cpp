// What plays on the spaces of a battle on the sample content, drawn frame by frame without a
// window: no missing picture and no particle emitter without its table (the magenta and black
// checks a player saw after a push), bursts that end, animations advanced once per frame (in the
// space's update, however often the board is drawn), items drawn as they were laid, unique
// buildings with their own pictures and health, the outlines of marked buildings and mountains,
// and the alert and enemy state boxes.
#include "DrawTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "Utilities/ImageData.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Localization.h"
#include "game/view/SpaceDraw.h"
#include "game/units/PawnFactory.h"
#include "support/BoardSettle.h"
#include "support/LogCapture.h"

namespace {

class SpaceEffectsDrawTest : public RecordedDrawTest {
protected:
    void SetUp() override
    {
        RecordedDrawTest::SetUp();
        if (HasFatalFailure())
            return;
        currentLanguage = 1;
        currentLanguageName = "English";
        ResetTextTables();
        LoadTextTables();
        ResetGameEvents();
        g_ActiveLua.CallFunction<void>("SetBoard", &f->board);
        rec.texts = true;
    }
    void TearDown() override
    {
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        g_ActiveLua.keptBoard = nullptr;
        f->board.DetachPawns();
        GetPawnFactory().DeleteAllPawns({});
        ResetTextTables();
        RecordedDrawTest::TearDown();
    }

    Pawn* Place(const std::string& type, const Point& p, int team)
    {
        Pawn* pawn = GetPawnFactory().CreatePawn(type, team);
        f->board.AddPawn(pawn, p);
        return pawn;
    }

    // One frame as the battle runs it: the units, the effect queue and the spaces step, then the
    // whole board is drawn into a fresh recording.
    void Frame()
    {
        Board& b = f->board;
        test_support::StepBoardFrame(b);
        b.StepLook();
        rec.Clear();
        b.Render(0);
        CheckFrame();
    }
    // Frames until the board and its units are idle (bounded).
    void Play(int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (test_support::IsBoardSettled(f->board))
                return;
        }
    }

    // Every picture drawn this frame resolves in the archive (none falls back to the null image),
    // and every emitter on the board has its own particle picture.
    void CheckFrame()
    {
        const std::string null = ResourceControl::GetNullImage()->name;
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_TEXT || c.image.empty())
                continue;
            std::string name = c.image.substr(0, c.image.find('#'));
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
                continue;
            bool found = name != null && (ResourceControl::FindImage("img/" + name) ||
                                          ResourceControl::FindImage("img/advanced/" + name));
            if (!found)
                missing.insert(name);
        }
        const unsigned nullTexture = ResourceControl::GetNullImage()->normal.id;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                for (const auto& emitter : f->board.GetSpace(x, y).look.emitters)
                    for (const auto& quad : emitter->images)
                        if (quad && quad->texture.id == nullTexture)
                            missing.insert("an emitter without its particle picture");
    }

    int EmitterCount()
    {
        int n = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                n += static_cast<int>(f->board.GetSpace(x, y).look.emitters.size());
        return n;
    }

    std::set<std::string> missing;
};

std::string Joined(const std::set<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += n + " ";
    return s;
}

// The battle a player reached: the punching mech walks up, punches the enemy one space on, and the
// enemy's own step follows; each frame is drawn whole.
TEST_F(SpaceEffectsDrawTest, WalkPunchAndPushDrawNoMissingPicture)
{
    f->Lay({"........", "..M.....", "........", "......W.", "..B.....", "........", "........", "........"});
    Pawn* mech = Place("PunchMech", Point(1, 2), TEAM_PLAYER);
    mech->SetMech();
    mech->SetActive(true);
    mech->OnTurnStart(3);
    Pawn* enemy = Place("Scuttler", Point(3, 3), TEAM_ENEMY);
    test_support::LogCapture logged;
    ASSERT_EQ(mech->FireWeapon(Point(2, 3), 0), USE_FIRED);
    Play();
    ASSERT_EQ(mech->GetSpace(), Point(2, 3));
    ASSERT_EQ(mech->FireWeapon(Point(3, 3), 1), USE_FIRED);
    Play();
    EXPECT_EQ(enemy->GetSpace(), Point(4, 3)) << "the punch pushed the enemy one space on";
    enemy->MoveAlong({Point(4, 4), Point(4, 5)}, true);
    Play();
    std::string log = logged.Take();
    EXPECT_TRUE(missing.empty()) << Joined(missing);
    EXPECT_EQ(log.find("particle table"), std::string::npos) << log;
}

// Fire, acid, smoke, water, ice, shields, holds, tentacles, emerging units, the preview's ground
// hints: each space effect of the sample game draws pictures it has, from start to end.
TEST_F(SpaceEffectsDrawTest, EverySpaceEffectDrawsPicturesTheGameHas)
{
    struct Case {
        const char* name;
        std::function<void(Board&, BoardSpace&)> start;
    };
    const Case cases[] = {
        {"fire and its put-out", [](Board&, BoardSpace& s) { s.SetFire(true); }},
        {"acid", [](Board& b, BoardSpace& s) { b.SetAcid(s.location, true); }},
        {"smoke appearing", [](Board&, BoardSpace& s) { s.SetSmoke(true, false); }},
        {"a splash", [](Board&, BoardSpace& s) {
             s.SetTerrain(TERRAIN_WATER);
             s.Splash(2);
         }},
        {"tentacles drag a tile under", [](Board&, BoardSpace& s) { s.AddAnimation("tentacles", 0); }},
        {"a building freezes and thaws", [](Board&, BoardSpace& s) {
             s.SetTerrain(TERRAIN_BUILDING);
             s.SetFrozen(true);
         }},
        {"a shield rises", [](Board&, BoardSpace& s) {
             s.SetTerrain(TERRAIN_BUILDING);
             s.AddShield();
         }},
        {"an emerging unit's warning", [](Board&, BoardSpace& s) { s.SetEmerging(true, false); }},
        {"a hold and its release", [](Board& b, BoardSpace& s) {
             b.GetSpace(s.location.x, s.location.y - 1).SetTerrain(TERRAIN_BUILDING);
             s.Hold(DIR_UP, false);
             s.ReleaseHolds(1, false);
         }},
        {"a shattering tile", [](Board&, BoardSpace& s) { s.AddAnimation("TileDestroyed", 2); }},
        {"a ground step's dust", [](Board& b, BoardSpace& s) { b.AddBurst(s.location, "Emitter_$tile", DIR_RIGHT); }},
        {"repair sparks", [](Board&, BoardSpace& s) { s.AddEmitter("Emitter_Repair"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = std::make_unique<BoardFixture>();
        g_ActiveLua.CallFunction<void>("SetBoard", &f->board);
        missing.clear();
        BoardSpace& s = f->board.GetSpace(3, 3);
        c.start(f->board, s);
        for (int i = 0; i < 120; ++i)
            Frame();
        s.SetFire(false);
        s.SetFrozen(false);
        s.RemoveShield();
        for (int i = 0; i < 60; ++i)
            Frame();
        EXPECT_TRUE(missing.empty()) << Joined(missing);
    }
    // The preview's hints on a forest, sand and ice under a hit, and a crack.
    f = std::make_unique<BoardFixture>();
    g_ActiveLua.CallFunction<void>("SetBoard", &f->board);
    missing.clear();
    f->Lay({"........", "........", ".FSI....", "........", "........", "........", "........", "........"});
    for (int i = 0; i < 10; ++i) {
        for (int x = 1; x <= 4; ++x) {
            SpaceDamage hit(Point(x, 2), 1);
            hit.iCrack = x == 4 ? 1 : 0;
            f->board.MarkSpaceDamage(hit);
        }
        rec.Clear();
        f->board.Render(0);
        f->board.RenderOverlay();
        CheckFrame();
    }
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// With the controller (or touch) the selected space is marked at its corners, under its unit and
// again over it at half strength: a picture the game has (the deployment showed the null image
// beside the cursor).
TEST_F(SpaceEffectsDrawTest, TheControllersMarkOnTheSelectedSpaceIsAPictureTheGameHas)
{
    struct Restore {
        ~Restore() { SetMouseInputMode(); }
    } restore;
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "controller");
        if (touch)
            SetTouchInputMode();
        else
            SetGamepadInputMode();
        missing.clear();
        // The battle marks the selected space anew every frame, after the spaces' own update.
        f->board.UpdateSpaces();
        f->board.StepLook();
        f->board.SelectSpace(3, 3);
        rec.Clear();
        f->board.Render(0);
        CheckFrame();
        EXPECT_TRUE(missing.empty()) << Joined(missing);
        const auto marks = std::count_if(rec.calls.begin(), rec.calls.end(),
                                         [](const DrawCall& c) { return c.image == "combat/joy_box.png"; });
        EXPECT_EQ(marks, 2) << "under the unit and over it";
    }
}

// Every ground step lays a puff of dust; a puff ends when its particles have died, so a long walk
// leaves the board with no more emitters than it started with.
TEST_F(SpaceEffectsDrawTest, HundredStepsKeepTheEmitterCountFlat)
{
    Pawn* walker = Place("PunchMech", Point(1, 1), TEAM_PLAYER);
    const int before = EmitterCount();
    int most = 0;
    int steps = 0;
    for (int walk = 0; walk < 20; ++walk) {
        PointList path;
        for (int i = 1; i <= 5; ++i)
            path.push_back(Point(walk % 2 == 0 ? 1 + i : 6 - i, 1));
        walker->MoveAlong(path, true);
        for (int frame = 0; frame < 200 && (walker->IsBusy() || f->board.IsBusy()); ++frame) {
            Frame();
            most = std::max(most, EmitterCount());
        }
        steps += 5;
        ASSERT_EQ(walker->GetSpace(), path.back()) << "walk " << walk;
    }
    ASSERT_EQ(steps, 100);
    EXPECT_LE(most, 8) << "the puffs of the last steps at most";
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    EXPECT_EQ(EmitterCount(), before);
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// A burst lays its particles on a line across the space towards the step, once, and never on ice
// or water.
TEST_F(SpaceEffectsDrawTest, BurstLaysOneLineOfDustOnGroundOnly)
{
    struct Case {
        int terrain;
        int dir;
        size_t emitters;
        float firstX;
    };
    const Case cases[] = {
        {TERRAIN_ROAD, DIR_RIGHT, 1, -20.0f},
        {TERRAIN_ROAD, DIR_UP, 1, 20.0f},
        {TERRAIN_ROAD, DIR_NONE, 1, 0.0f},
        {TERRAIN_ICE, DIR_RIGHT, 0, 0.0f},
        {TERRAIN_WATER, DIR_RIGHT, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << " dir " << c.dir);
        f = std::make_unique<BoardFixture>();
        BoardSpace& s = f->board.GetSpace(2, 2);
        s.SetTerrain(c.terrain);
        f->board.AddBurst(Point(2, 2), "Emitter_$tile", c.dir);
        ASSERT_EQ(s.look.emitters.size(), c.emitters);
        if (c.emitters == 0)
            continue;
        const ParticleEmitter& e = *s.look.emitters[0];
        EXPECT_FALSE(e.emitting) << "a burst emits no more after its puff";
        EXPECT_EQ(e.GetParticles().size(), 8u);
        int alive = 0;
        float minX = 1e9f, maxX = -1e9f;
        for (const Particle& p : e.GetParticles()) {
            if (!p.alive)
                continue;
            ++alive;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_EQ(alive, 8);
        if (c.dir == DIR_NONE) {
            EXPECT_LE(maxX - minX, 4.0f) << "in place";
        } else {
            EXPECT_GE(maxX - minX, 30.0f) << "spread across the tile";
            EXPECT_NEAR(c.firstX < 0 ? minX : maxX, c.firstX, 2.5f);
        }
    }
}

// Before any tile set is loaded (a battle played headless) a step's dust is the grass set's, as
// the set's pictures are: a puff of particles with their picture, not an emitter of no table.
TEST_F(SpaceEffectsDrawTest, DustBeforeAnyTileSetIsTheGrassSets)
{
    ResetTileImages();
    ASSERT_EQ(GetCurrentTileset(), "");
    test_support::LogCapture logged;
    f->board.AddBurst(Point(2, 2), "Emitter_$tile", DIR_RIGHT);
    std::string log = logged.Take();
    EXPECT_EQ(log.find("particle table"), std::string::npos) << log;
    const auto& emitters = f->board.GetSpace(2, 2).look.emitters;
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(emitters[0]->GetParticles().size(), 8u) << "the grass set's puff";
    CheckFrame();
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// The nine animations of a space step once per frame, whether or not the board is drawn in that
// frame: a copy stepped once per frame stays on the same frame and time.
TEST_F(SpaceEffectsDrawTest, SpaceAnimationsAdvanceOncePerFrame)
{
    struct Case {
        const char* name;
        std::function<Animation&(BoardSpace&)> start;
    };
    const Case cases[] = {
        {"smoke", [](BoardSpace& s) -> Animation& {
             s.SetSmoke(true, true);
             return s.GetSmokeAnimation(1);
         }},
        {"smoke appearing", [](BoardSpace& s) -> Animation& {
             s.SetSmoke(true, false);
             return s.look.animSmokeAppear;
         }},
        {"splash", [](BoardSpace& s) -> Animation& {
             s.SetTerrain(TERRAIN_WATER);
             s.Splash(2);
             return s.look.animSplash;
         }},
        {"shield", [](BoardSpace& s) -> Animation& {
             s.SetTerrain(TERRAIN_BUILDING);
             s.AddShield();
             return s.look.animShield;
         }},
        {"ice block", [](BoardSpace& s) -> Animation& {
             s.SetTerrain(TERRAIN_BUILDING);
             s.SetFrozen(true);
             return s.look.animIceBlock;
         }},
        {"tentacle grab", [](BoardSpace& s) -> Animation& {
             s.SetTerrain(TERRAIN_WATER);
             s.AddAnimation("tentacles", 0);
             return s.animTentacleGrab;
         }},
        {"emerging", [](BoardSpace& s) -> Animation& {
             s.SetEmerging(true, false);
             return s.animEmergeStart;
         }},
        {"mountain collapse", [](BoardSpace& s) -> Animation& {
             s.SetTerrain(TERRAIN_MOUNTAIN);
             s.ApplyDamage(SpaceDamage(s.location, 1), 0);
             s.ApplyDamage(SpaceDamage(s.location, 1), 0);
             return s.look.animMountainCollapse;
         }},
        {"tile destroyed", [](BoardSpace& s) -> Animation& {
             s.SetCracked(true);
             s.ApplyDamage(SpaceDamage(s.location, 1), 0);
             return s.animTileDestroyed;
         }},
        // The selection highlight plays from the space's making; a cursor edge once it is made.
        {"selection highlight, back half", [](BoardSpace& s) -> Animation& { return s.look.animSelectedBack; }},
        {"selection highlight, front half", [](BoardSpace& s) -> Animation& { return s.look.animSelectedFront; }},
        {"cursor edge", [](BoardSpace& s) -> Animation& {
             s.look.animSelectedEdge[DIR_UP] = Animation("Selected_Up");
             return s.look.animSelectedEdge[DIR_UP];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = std::make_unique<BoardFixture>();
        BoardSpace& s = f->board.GetSpace(4, 4);
        Animation& live = c.start(s);
        ASSERT_TRUE(IsAnimationRunning(live));
        Animation reference = live;
        for (int frame = 0; frame < 12; ++frame) {
            reference.Update();
            f->board.UpdateSpaces();
            f->board.StepLook();
            rec.Clear();
            f->board.Render(0);
            ASSERT_EQ(live.currentFrame, reference.currentFrame) << "frame " << frame;
            ASSERT_FLOAT_EQ(live.tracker.time, reference.tracker.time) << "frame " << frame;
        }
    }
    // The tentacles' front half steps with the grab.
    f = std::make_unique<BoardFixture>();
    BoardSpace& s = f->board.GetSpace(4, 4);
    s.SetTerrain(TERRAIN_WATER);
    s.AddAnimation("tentacles", 0);
    for (int frame = 0; frame < 12; ++frame) {
        f->board.UpdateSpaces();
        f->board.StepLook();
        f->board.Render(0);
    }
    EXPECT_EQ(s.look.animTentacleGrabFront.currentFrame, s.animTentacleGrab.currentFrame);
}

// The tile panel redraws the hovered space by itself every frame: what plays on that space (fire,
// water, an acid pool, a waterfall into a hole, the emerge marker) still takes its own time, one
// step a frame, as on every other space.
TEST_F(SpaceEffectsDrawTest, TheTilePanelLeavesTheHoveredSpacesAnimationsAtTheirPace)
{
    struct Case {
        const char* name;
        std::function<void(Board&)> lay;
        std::function<Animation&(BoardSpace&)> pick;
    };
    const Point at(4, 4);
    const Case cases[] = {
        {"fire", [&](Board& b) { b.GetSpace(at).state.fire = 1; },
         [](BoardSpace& s) -> Animation& { return s.look.animFire; }},
        {"water", [&](Board& b) { b.GetSpace(at).SetTerrain(TERRAIN_WATER); },
         [](BoardSpace& s) -> Animation& { return s.look.animWater; }},
        {"acid water", [&](Board& b) {
             b.GetSpace(at).SetTerrain(TERRAIN_WATER);
             b.GetSpace(at).state.acid = true;
         },
         [](BoardSpace& s) -> Animation& { return s.look.animAcidTile; }},
        {"acid pool", [&](Board& b) { b.GetSpace(at).state.acid = true; },
         [](BoardSpace& s) -> Animation& { return s.look.animAcidTile; }},
        {"waterfall", [&](Board& b) {
             b.GetSpace(at).SetTerrain(TERRAIN_HOLE);
             b.GetSpace(at.x - 1, at.y).SetTerrain(TERRAIN_WATER);
         },
         [](BoardSpace& s) -> Animation& { return s.look.animWaterfall[DIR_LEFT]; }},
        {"emerge marker", [&](Board& b) { b.GetSpace(at).SetEmerging(true, true); },
         [](BoardSpace& s) -> Animation& { return s.look.animEmerge; }},
    };
    g_fFrameDelta = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = std::make_unique<BoardFixture>();
        Board& b = f->board;
        c.lay(b);
        b.UpdateSpaces();
        b.StepLook();
        b.Render(0);
        Animation& live = c.pick(b.GetSpace(at));
        ASSERT_FALSE(live.empty) << "the space draws it";
        ASSERT_GT(live.definition.frameCount, 1);
        Animation alone = live;
        float elapsed = 0.0f;
        for (int frame = 0; frame < 40; ++frame) {
            alone.Update();
            b.UpdateSpaces();
            b.StepLook();
            rec.Clear();
            b.Render(0);
            b.DrawSpaceTile(at.x, at.y);
            elapsed += g_fFrameDelta / 16.0f;
            ASSERT_EQ(live.currentFrame, alone.currentFrame) << "frame " << frame;
            ASSERT_FLOAT_EQ(live.tracker.time, alone.tracker.time) << "after " << elapsed << " s";
        }
    }
}

// The sample content gives a space its selection highlight halves and its smoke outline, each
// with a picture the archive holds.
TEST_F(SpaceEffectsDrawTest, ASpaceKeepsItsHighlightHalvesAndSmokeOutline)
{
    BoardSpace& s = f->board.GetSpace(3, 3);
    struct Case {
        const char* name;
        const Animation& animation;
        const char* key;
        const char* sheet;
    };
    const Case cases[] = {
        {"back half", s.look.animSelectedBack, "Selected_Back", "combat/selected_back.png"},
        {"front half", s.look.animSelectedFront, "Selected_Front", "combat/selected_front.png"},
        {"smoke outline", s.look.animSmokeOutline, "SmokeOutline", "effects/smoke_outline.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.animation.GetName(), c.key) << c.name;
        EXPECT_EQ(c.animation.definition.imageName, c.sheet) << c.name;
        EXPECT_NE(ResourceControl::FindImage(std::string("img/") + c.sheet), nullptr) << c.name;
        EXPECT_GT(c.animation.definition.frameCount, 1) << c.name;
    }
    EXPECT_TRUE(s.look.animSelectedBack.IsPlaying());
    EXPECT_TRUE(s.look.animSelectedFront.IsPlaying());
}

// The marks' pulses run with the space's update: a flashing building under a damage mark blinks
// gold every half second, without the mark its gold outline fades in and out, and a hidden pod
// brightens and dims over three seconds.
TEST_F(SpaceEffectsDrawTest, FlashingBuildingsBlinkAndHiddenPodsPulseAsTheSpacesUpdate)
{
    Board& b = f->board;
    b.SetBuilding(2, 2, 2);
    BoardSpace& building = b.GetSpace(2, 2);
    BoardSpace& pod = b.GetSpace(5, 5);
    pod.state.secret = 2;
    // The building's outline in gold (a damage mark alone outlines it in red).
    auto outline = [&]() -> const DrawCall* {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_BATCH && c.layer == 1 && std::fabs(c.colour.g - 199.0f / 255.0f) < 0.02f &&
                std::fabs(c.colour.b - 136.0f / 255.0f) < 0.02f)
                return &c;
        return nullptr;
    };
    // Frames of a sixteenth of a second; the marks are laid again after each update, as the battle does.
    int gold = 0;
    float fadeLow = 1.0f, fadeHigh = 0.0f, podLow = 1.0f, podHigh = 0.0f;
    for (int frame = 0; frame < 48; ++frame) {
        b.UpdateSpaces();
        b.StepLook();
        building.bFlashing = true;
        building.markedDamage.iDamage = frame < 32 ? 1 : 0;
        rec.Clear();
        b.Render(0);
        const DrawCall* o = outline();
        if (frame < 32) {
            gold += o && o->colour.a > 0.99f ? 1 : 0;
        } else {
            ASSERT_NE(o, nullptr) << frame;
            fadeLow = std::min(fadeLow, o->colour.a);
            fadeHigh = std::max(fadeHigh, o->colour.a);
        }
        const DrawCall* hidden = rec.Find("combat/pod/secret_rubble.png");
        ASSERT_NE(hidden, nullptr) << frame;
        podLow = std::min(podLow, hidden->colour.a);
        podHigh = std::max(podHigh, hidden->colour.a);
    }
    EXPECT_GE(gold, 12) << "gold for about half of two seconds";
    EXPECT_LE(gold, 18);
    EXPECT_LT(fadeLow, 0.2f);
    EXPECT_GT(fadeHigh, 0.8f);
    EXPECT_LT(podLow, 0.6f);
    EXPECT_GT(podHigh, 0.9f);
}

// A unique building, however it comes to the board, stands with its own pictures and one bar of
// health: lit while whole, broken once hit.
TEST_F(SpaceEffectsDrawTest, UniqueBuildingsDrawTheirPicturesWithTheirHealth)
{
    struct Case {
        const char* name;
        std::function<Point(Board&)> place;
    };
    const Case cases[] = {
        {"the editor", [](Board& b) {
             b.SetBuilding(2, 2, 2);
             b.SetUniqueBuilding(Point(2, 2), "str_power1");
             return Point(2, 2);
         }},
        {"a script", [](Board& b) {
             b.SetBuilding(3, 5, 4);
             return b.AddUniqueBuilding("str_solar1");
         }},
        {"a map file", [](Board& b) {
             Board source{g_ActiveLua};
             source.width = source.height = 8;
             source.ResetBoard();
             source.SetBuilding(2, 6, 1);
             source.SetUniqueBuilding(Point(6, 1), "str_tower1");
             LuaWriter w;
             w.BeginTable("unique_map");
             source.SaveMapTable(w, false);
             w.EndTable();
             LuaEnv& env = Board::GetMapEnv();
             if (!env.GetState())
                 env.Init();
             EXPECT_TRUE(env.RunDataString(w.text, "unique map"));
             LuaTable table;
             table.Assign(env.GetGlobal("unique_map"));
             b.LoadMapTable(table);
             return Point(6, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = std::make_unique<BoardFixture>();
        Point p = c.place(f->board);
        ASSERT_TRUE(f->board.IsValid(p));
        BoardSpace& s = f->board.GetSpace(p);
        const std::string name = s.sUnique;
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(s.health.GetMax(), 1);
        EXPECT_EQ(s.health.GetValue(), 1);
        EXPECT_TRUE(f->board.IsPowered(p));
        s.SetSelected(true);
        rec.Clear();
        f->board.Render(0);
        f->board.RenderLayer(3);
        EXPECT_EQ(rec.Count("combat/structures/" + name + "_on.png"), 1);
        EXPECT_EQ(rec.Count("combat/icons/icon_gridpower_glow.png"), 1) << "one bar of grid power";
        s.ApplyDamage(SpaceDamage(p, 1), 0);
        rec.Clear();
        f->board.Render(0);
        EXPECT_EQ(rec.Count("combat/structures/" + name + "_broken.png"), 1);
        EXPECT_EQ(rec.Count("combat/structures/" + name + "_on.png"), 0);
        CheckFrame();
        EXPECT_TRUE(missing.empty()) << Joined(missing);
    }
}

// A space marked in a colour outlines what stands on it in that colour: a building's bars through
// the sheet's outline (under the bars, which stay white), a mountain and a structure through their
// outline pictures. A sheet without an outline draws none: its batch would cover the bars' whole
// quads in the colour, a dark box behind the building.
TEST_F(SpaceEffectsDrawTest, MarkedBuildingsAndMountainsAreOutlinedInTheMarksColour)
{
    Board& b = f->board;
    b.SetBuilding(2, 2, 2);
    b.SetSpaceTerrain(4, 4, TERRAIN_MOUNTAIN);
    b.SetBuilding(1, 6, 1);
    b.SetUniqueBuilding(Point(6, 1), "str_power1");
    const GL_Color orange(255.0f, 150.0f, 50.0f, 1.0f);
    for (const Point& p : {Point(2, 2), Point(4, 4), Point(6, 1)})
        b.GetSpace(p).markColors[0] = orange;
    auto batches = [&] {
        std::vector<const DrawCall*> out;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_BATCH && c.layer == 1)
                out.push_back(&c);
        return out;
    };
    rec.Clear();
    b.Render(0);
    std::vector<const DrawCall*> drawn = batches();
    ASSERT_EQ(drawn.size(), 2u) << "the building's outline, then its bars";
    EXPECT_NEAR(drawn[0]->colour.g, 150.0f / 255.0f, 0.01f);
    EXPECT_NEAR(drawn[0]->colour.b, 50.0f / 255.0f, 0.01f);
    EXPECT_FLOAT_EQ(drawn[1]->colour.g, 1.0f);
    EXPECT_FLOAT_EQ(drawn[1]->colour.b, 1.0f);
    EXPECT_EQ(rec.Count(Tile("mountain_0.png") + "#outline"), 1);
    EXPECT_EQ(rec.Count("combat/structures/str_power1_on.png#outline"), 1);
    CheckFrame();
    EXPECT_TRUE(missing.empty()) << Joined(missing);

    ResourceControl::GetImage(Tile("building_sheet.png"))->outline = TextureRecord();
    ++b.GetSpace(2, 2).tileRefreshCount;
    rec.Clear();
    b.Render(0);
    drawn = batches();
    ASSERT_EQ(drawn.size(), 1u) << "no outline without the sheet's outline picture";
    EXPECT_FLOAT_EQ(drawn[0]->colour.b, 1.0f);
}

// The space's alert shows its text in a box (never the raw id); a warning lays its tile mark; a
// selected enemy tells whether it will attack, until the enemies' turn starts.
TEST_F(SpaceEffectsDrawTest, AlertAndEnemyStateBoxesShowTheirTexts)
{
    Board& b = f->board;
    b.GetSpace(2, 2).ShowAlert("Alert_Threat");
    b.GetSpace(5, 5).ShowAlert("Alert_Warning");
    b.UpdateSpaces();
    b.StepLook();
    rec.Clear();
    b.Render(0);
    b.RenderOverlay();
    EXPECT_NE(rec.FindText(GetText("Alert_Threat")), nullptr);
    EXPECT_NE(GetText("Alert_Threat"), "Alert_Threat");
    {
        // The frame fits its text: the text lies inside it, above its bottom edge, and the frame
        // ends just below the text (not a tall box with the text at its top).
        const DrawCall* text = rec.FindText(GetText("Alert_Threat"));
        const DrawCall* left = rec.Find("combat/icons/warn_line1.png");
        const DrawCall* right = rec.Find("combat/icons/warn_line3.png");
        ASSERT_TRUE(text && left && right);
        EXPECT_GE(text->by, left->sy);
        EXPECT_LE(text->by + text->h + 2.0f, left->ey);
        EXPECT_LE(left->ey - (text->by + text->h), 4.0f);
        EXPECT_GE(text->bx, left->sx + 2.0f);
        EXPECT_LE(text->bx + text->w, right->sx + 1.0f);
    }
    EXPECT_GE(rec.Count("combat/icons/warn_line1.png"), 1) << "the box around it";
    const DrawCall* warn = rec.Find("combat/icons/warn_spawn_tilewhite.png");
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->layer, 0) << "on the ground";
    EXPECT_EQ(rec.Count("combat/icons/warn_spawn_tilewhite.png"), 1) << "only under the warning";
    EXPECT_GT(warn->colour.r, warn->colour.g) << "in the warning's red";

    struct Case {
        const char* name;
        bool notAttacking;
        bool leader;
        bool enemyPhase;
        const char* text;
    };
    const Case cases[] = {
        {"an attacker", true, false, false, "Alert_Attacking"},
        {"a leader holds back", true, true, false, "Alert_Passive"},
        {"one with a queued attack", false, false, false, nullptr},
        {"during the enemies' turn", true, false, true, nullptr},
    };
    Pawn* enemy = Place("Scuttler", Point(4, 2), TEAM_ENEMY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameEvents();
        if (c.enemyPhase) {
            AddGameEvent(EVENT_ENEMY_PHASE, GAME_EVENT_NO_VALUE);
            UpdateGameEvents();
        }
        for (int i = 0; i < 200; ++i)
            b.UpdateSpaces();  // the earlier alerts run out
        enemy->not_attacking = c.notAttacking;
        enemy->iLeader = c.leader ? LEADER_REGEN : LEADER_NONE;
        b.GetSpace(4, 2).SetSelected(true);
        rec.Clear();
        b.Render(0);
        b.RenderOverlay();
        for (const char* id : {"Alert_Attacking", "Alert_Passive"}) {
            bool drawn = rec.FindText(GetText(id)) != nullptr;
            EXPECT_EQ(drawn, c.text && std::string(c.text) == id) << id;
            EXPECT_EQ(rec.FindText(id), nullptr) << "no raw id";
        }
    }
    enemy->iLeader = LEADER_NONE;
}

// What plays on a space steps once a frame with the space's look step, however often the board is
// drawn: the preview layer is drawn twice a frame (its own pass and the icons), a board may be
// drawn twice, and under the escape menu it is drawn while nothing updates (the picture stands
// still); a board that updates without being drawn keeps the pace.
TEST_F(SpaceEffectsDrawTest, ASpacesAnimationsStepWithItsUpdateNotItsDrawing)
{
    struct Case {
        const char* name;
        std::function<void(BoardSpace&)> lay;   // once
        std::function<void(BoardSpace&)> mark;  // every frame, after the spaces' update
        std::function<Animation&(BoardSpace&)> pick;
    };
    const Point at(4, 4);
    auto none = [](BoardSpace&) {};
    auto hit = [](BoardSpace& s) { s.markedDamage.iDamage = 1; };
    const Case cases[] = {
        {"fire", [](BoardSpace& s) { s.state.fire = 1; }, none,
         [](BoardSpace& s) -> Animation& { return s.look.animFire; }},
        {"water", [](BoardSpace& s) { s.SetTerrain(TERRAIN_WATER); }, none,
         [](BoardSpace& s) -> Animation& { return s.look.animWater; }},
        {"acid water", [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_WATER);
             s.state.acid = true;
         }, none, [](BoardSpace& s) -> Animation& { return s.look.animAcidTile; }},
        {"acid pool", [](BoardSpace& s) { s.state.acid = true; }, none,
         [](BoardSpace& s) -> Animation& { return s.look.animAcidTile; }},
        {"waterfall", [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_HOLE);
             s.neighbours[DIR_LEFT]->SetTerrain(TERRAIN_WATER);
         }, none, [](BoardSpace& s) -> Animation& { return s.look.animWaterfall[DIR_LEFT]; }},
        {"emerge marker", [](BoardSpace& s) { s.SetEmerging(true, true); }, none,
         [](BoardSpace& s) -> Animation& { return s.look.animEmerge; }},
        {"cracking hint", none, [](BoardSpace& s) { s.markedDamage.iCrack = 1; },
         [](BoardSpace& s) -> Animation& { return s.look.animCrackingTile; }},
        {"shattering hint", none, [](BoardSpace& s) { s.markedDamage.iTerrain = TERRAIN_HOLE; },
         [](BoardSpace& s) -> Animation& { return s.look.animShatteringTile; }},
        {"forest fire hint", [](BoardSpace& s) { s.SetTerrain(TERRAIN_FOREST); }, hit,
         [](BoardSpace& s) -> Animation& { return s.look.animForestFire; }},
        {"desert smoke hint", [](BoardSpace& s) { s.SetTerrain(TERRAIN_SAND); }, hit,
         [](BoardSpace& s) -> Animation& { return s.look.animDesertSmoke; }},
        {"ice water hint", [](BoardSpace& s) { s.SetTerrain(TERRAIN_ICE); },
         [](BoardSpace& s) { s.markedDamage.iFire = 1; },
         [](BoardSpace& s) -> Animation& { return s.look.animIceWater; }},
    };
    g_fFrameDelta = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = std::make_unique<BoardFixture>();
        Board& b = f->board;
        BoardSpace& s = b.GetSpace(at);
        c.lay(s);
        auto step = [&] {
            b.UpdateSpaces();
            b.StepLook();
            c.mark(s);
        };
        auto draw = [&] {
            rec.Clear();
            b.Render(0);
            b.RenderOverlay();
        };
        step();
        draw();
        Animation& live = c.pick(s);
        ASSERT_FALSE(live.empty) << "the space draws it";
        ASSERT_GT(live.definition.frameCount, 1);
        Animation reference = live;
        auto same = [&](const char* when, int frame) {
            EXPECT_EQ(live.currentFrame, reference.currentFrame) << when << ", frame " << frame;
            EXPECT_FLOAT_EQ(live.tracker.time, reference.tracker.time) << when << ", frame " << frame;
            return live.currentFrame == reference.currentFrame && live.tracker.time == reference.tracker.time;
        };
        for (int frame = 0; frame < 40; ++frame) {
            reference.Update();
            step();
            draw();
            draw();
            ASSERT_TRUE(same("drawn twice a frame", frame));
        }
        for (int frame = 0; frame < 20; ++frame) {
            draw();
            ASSERT_TRUE(same("drawn without an update", frame));
        }
        for (int frame = 0; frame < 20; ++frame) {
            reference.Update();
            step();
            ASSERT_TRUE(same("updated without a draw", frame));
        }
    }
}

// An item's picture is looked up once, when the item is laid: the drawing shows it from the
// space, not from the item's table every frame. A triggered item leaves its used picture, and a
// move undo lays the item, and its picture, again.
TEST_F(SpaceEffectsDrawTest, AnItemShowsThePictureItWasLaidWith)
{
    ASSERT_EQ(g_ActiveLua.RunString("Item_Drawn = { Image = \"combat/groundcrack.png\","
                                    " UsedImage = \"combat/push_box.png\", Damage = SpaceDamage(0) }"),
              "");
    Board& b = f->board;
    BoardSpace& s = b.GetSpace(3, 3);
    auto drawn = [&](const std::string& name) {
        b.UpdateSpaces();
        b.StepLook();
        rec.Clear();
        b.Render(0);
        const std::vector<std::string> images = Images();
        return std::count_if(images.begin(), images.end(),
                             [&](const std::string& i) { return i.substr(0, i.find('#')) == name; });
    };
    ASSERT_EQ(drawn("combat/groundcrack.png"), 0);
    s.SetItem("Item_Drawn");
    s.SaveUndoState();
    ASSERT_NE(s.look.itemImage, nullptr);
    EXPECT_EQ(s.look.itemImage->name, "combat/groundcrack.png");
    EXPECT_EQ(drawn("combat/groundcrack.png"), 1);
    // A script changing the table afterwards does not change the item already lying there.
    ASSERT_EQ(g_ActiveLua.RunString("Item_Drawn.Image = \"combat/spike_back.png\""), "");
    EXPECT_EQ(drawn("combat/groundcrack.png"), 1);
    EXPECT_EQ(drawn("combat/spike_back.png"), 0);

    s.TriggerItem();
    EXPECT_EQ(s.look.itemImage, nullptr);
    EXPECT_EQ(drawn("combat/groundcrack.png"), 0);
    EXPECT_EQ(drawn("combat/push_box.png"), 1) << "the used item's picture";

    s.RestoreUndoState();
    EXPECT_EQ(s.GetItem(), "Item_Drawn");
    EXPECT_EQ(drawn("combat/spike_back.png"), 1) << "laid again from the table as it now is";
}

}  // namespace
