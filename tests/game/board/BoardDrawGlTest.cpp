// The board drawn into a real frame from the sample content: pixel probes that the board diamond
// is there, that a unit stands at its space, that previews and fire show, and that nothing lands
// outside the ending's stencil. Each frame is kept as a PNG under build/screens/ for a look by eye.
#include <gtest/gtest.h>

#include <set>
#include <stb_image_write.h>

#include <sys/stat.h>

#include "Utilities/GlTestWindow.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Animation.h"
#include "game/battle/BoardManager.h"
#include "game/board/BoardTestSupport.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

using namespace gltest;

namespace {

class BoardDrawGlTest : public GlWindowTest {
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        ASSERT_TRUE(UsePath(true));
        ResetGameEvents();
        g_fFrameDelta = 1.0f;
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        ResourceControl::Reset();
        ResourceControl::Hooks().checkGLError = [] {};
        ResourceControl::Init();
        bool ok = ResourceControl::Preload(nullptr);
        std::string log = logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        ASSERT_TRUE(ok) << log;
        ClearAnimationDefinitions();
        ResetTileImages();
        BoardSpace::LoadTileset("tiles_grass");
        f = std::make_unique<BoardFixture>();
        f->Lay({"....W...", ".M..W...", "..F.....", "...B..S.", "........", ".B...F..", "..S.....", "......M."});
    }
    void TearDown() override
    {
        f.reset();
        ResetTileImages();
        ResourceControl::Reset();
        g_ActiveLua.Close();
        GlWindowTest::TearDown();
    }

    Pawn* Sample(int team, const Point& p, const std::string& type)
    {
        f->units.push_back(std::make_unique<Pawn>(g_ActiveLua, team, type));
        Pawn* unit = f->units.back().get();
        unit->SetId(static_cast<int>(f->units.size()) + 500);
        f->board.AddPawn(unit, p);
        return unit;
    }

    // One frame of the board at scale s: the map pass and the overlay pass.
    void Frame(float s, int mode = 0)
    {
        f->board.scale = s;
        BeginFrame(nullptr, false);
        Point o = f->board.GetOrigin(s);
        PushMatrix();
        Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
        f->board.Render(mode);
        f->board.RenderOverlay();
        PopMatrix();
        EndFrameScissor();
    }

    // The screen pixel of a board pixel (bx, by) at scale s.
    Rgba At(float bx, float by)
    {
        float s = f->board.GetCurrentScale();
        Point o = f->board.GetOrigin(s);
        return Pixel(o.x + static_cast<int>(bx * s), o.y + static_cast<int>(by * s));
    }

    void Shoot(const std::string& name)
    {
        std::vector<uint8_t> frame = ReadFrame();
        std::string dir = std::string(test_paths::kGameDir) + "/../screens";
        mkdir(dir.c_str(), 0755);
        stbi_write_png((dir + "/" + name + ".png").c_str(), kWidth, kHeight, 4, frame.data(), kWidth * 4);
    }

    std::unique_ptr<BoardFixture> f;
};

TEST_F(BoardDrawGlTest, SampleBoardWithUnits)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 5), "PunchMech");
    mech->SetMech();
    Sample(TEAM_PLAYER, Point(3, 6), "BoltMech")->SetMech();
    Sample(TEAM_PLAYER, Point(1, 6), "MortarMech")->SetMech();
    Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    Sample(TEAM_ENEMY, Point(5, 2), "Spitter");
    Sample(TEAM_ENEMY, Point(6, 5), "Gnatwing");
    Frame(2.0f);
    Shoot("board_units");
    // The board diamond is drawn: the middle of a plain road tile shows the grass.
    Point road = f->board.ToScreen(0, 0);
    EXPECT_TRUE(Near(At(road.x, road.y + 21), 110, 150, 80, 8)) << Describe(At(road.x, road.y + 21));
    // Outside the diamond nothing but the cleared frame.
    Rgba corner = Pixel(3, 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 30) << Describe(corner);
    // The scuttler stands at its space: its shell covers the middle of its sprite.
    Point unit = f->board.ToScreen(4, 4);
    EXPECT_TRUE(Near(At(unit.x, unit.y - 18 + 26), 120, 60, 140, 10)) << Describe(At(unit.x, unit.y + 8));
}

TEST_F(BoardDrawGlTest, WeaponPreview)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(3, 3), "PunchMech");
    mech->SetMech();
    Sample(TEAM_ENEMY, Point(3, 2), "Scuttler");
    mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &f->board, TEAM_PLAYER, "Move"));
    mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &f->board, TEAM_PLAYER, "Prime_Ramfist"));
    g_ActiveLua.CallFunction<void>("SetBoard", &f->board);
    ASSERT_TRUE(mech->ArmWeapon(1));
    mech->SetTarget(Point(3, 2));
    mech->MarkArmedWeapon();
    Frame(2.0f);
    Shoot("board_weapon_preview");
    g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    const SpaceDamage mark = f->board.GetSpace(3, 2).GetMarkedDamage();
    ASSERT_GT(mark.GetDamage(), 0);
    // The damage number is drawn in yellow near the target's corner.
    Point target = f->board.ToScreen(3, 2);
    int yellow = 0;
    for (int dy = 8; dy < 30; ++dy)
        for (int dx = -12; dx < 12; ++dx) {
            Rgba p = At(target.x + dx, target.y + dy);
            if (p.r > 200 && p.g > 200 && p.b < 120)
                ++yellow;
        }
    EXPECT_GT(yellow, 4);
}

TEST_F(BoardDrawGlTest, FireAndSmoke)
{
    f->board.GetSpace(4, 4).state.fire = 1;
    f->board.GetSpace(2, 4).SetSmoke(true, true);
    Frame(2.0f);
    Shoot("board_fire_smoke");
    Point fire = f->board.ToScreen(4, 4);
    int orange = 0;
    for (int dy = -20; dy < 20; ++dy)
        for (int dx = -14; dx < 14; ++dx) {
            Rgba p = At(fire.x + dx, fire.y + dy);
            if (p.r > 200 && p.g > 60 && p.g < 230 && p.b < 100)
                ++orange;
        }
    EXPECT_GT(orange, 20);
    Point smoke = f->board.ToScreen(2, 4);
    Rgba s = At(smoke.x, smoke.y + 6);
    EXPECT_TRUE(std::abs(s.r - s.g) < 25 && std::abs(s.g - s.b) < 25 && s.r > 120) << Describe(s);
}

// A hit building's lost floor falls in over the standing one, and a building put on water stands
// in the water with no pad under it.
TEST_F(BoardDrawGlTest, CollapsingFloorsAndABuildingStandingInWater)
{
    BoardSpace& wet = f->board.GetSpace(4, 1);
    wet.SetTerrain(TERRAIN_BUILDING);
    wet.health = ValueBar(1, 1);
    ASSERT_EQ(wet.iRubbleType, 2);
    // Empty, so that no grid alert or casualty count stands over it.
    BoardSpace& hit = f->board.GetSpace(3, 3);
    hit.bPopulated = false;
    hit.health = ValueBar(2, 2);
    hit.ApplyDamage(SpaceDamage(hit.location, 1), 0);
    ASSERT_EQ(hit.look.collapseAnims.size(), 1u);
    for (int i = 0; i < 4; ++i)
        f->board.UpdateSpaces();
    ASSERT_TRUE(IsAnimationRunning(hit.look.collapseAnims[0]));
    Frame(2.0f);
    Shoot("board_collapse_wet_building");
    const std::vector<uint8_t> falling = ReadFrame();
    std::vector<Animation> kept;
    kept.swap(hit.look.collapseAnims);
    Frame(2.0f);
    const std::vector<uint8_t> standing = ReadFrame();
    hit.look.collapseAnims.swap(kept);
    // The pixels of the hit space's building that the falling floor changes.
    const float s = f->board.GetCurrentScale();
    const Point o = f->board.GetOrigin(s);
    const Point at = f->board.ToScreen(3, 3);
    int changed = 0;
    for (int by = at.y - 40; by < at.y + 44; ++by)
        for (int bx = at.x - 28; bx < at.x + 28; ++bx) {
            int x = o.x + static_cast<int>(static_cast<float>(bx) * s), y = o.y + static_cast<int>(static_cast<float>(by) * s);
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                continue;
            size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            if (std::abs(falling[i] - standing[i]) + std::abs(falling[i + 1] - standing[i + 1]) +
                    std::abs(falling[i + 2] - standing[i + 2]) > 30)
                ++changed;
        }
    EXPECT_GT(changed, 40) << "the collapsing floor is drawn over the building";
    // Water beside the building's tower, where a pad would otherwise lie.
    const Point w = f->board.ToScreen(4, 1);
    const Rgba c = At(static_cast<float>(w.x - 18), static_cast<float>(w.y + 26));
    EXPECT_GT(c.b, c.r + 40) << Describe(c);
}

// A stencil picture of the ending's size whose right half is masked, for a fault the sample's
// (masking only its corners) would not show.
void UseHalfMaskedStencil()
{
    const int w = 512, h = 400;
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                pixels[static_cast<size_t>((y * w + x) * 4 + k)] = 255;
    std::vector<unsigned char> png;
    stbi_write_png_to_func(
        [](void* into, void* data, int size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(into);
            bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, w, h, 4, pixels.data(), w * 4);
    CreateTextureFromImage(png.data(), static_cast<uint32_t>(png.size()), "img/main_menus/map_stencil.png");
}

TEST_F(BoardDrawGlTest, NothingOutsideTheStencil)
{
    UseHalfMaskedStencil();
    Frame(1.0f, 3);
    Shoot("board_ending_stencil_half");
    // Only the left half of the board is drawn.
    Point left = f->board.ToScreen(0, 6);
    Point right = f->board.ToScreen(6, 0);
    Rgba l = At(left.x, left.y + 21);
    Rgba r = At(right.x, right.y + 21);
    EXPECT_GT(l.r + l.g + l.b, 150) << Describe(l);
    EXPECT_LT(r.r + r.g + r.b, 30) << Describe(r);
}

TEST_F(BoardDrawGlTest, TheSampleEndingShowsItsWholeIsland)
{
    Frame(1.0f, 3);
    Shoot("board_ending_stencil");
    // Every corner space of the diamond is drawn: the sample's stencil masks only what lies
    // outside it.
    for (const Point& space : {Point(0, 0), Point(7, 0), Point(0, 7), Point(7, 7), Point(0, 6), Point(6, 0)}) {
        Point p = f->board.ToScreen(space.x, space.y);
        Rgba c = At(p.x, p.y + 21);
        EXPECT_GT(c.r + c.g + c.b, 150) << space.x << "," << space.y << " " << Describe(c);
    }
}

}  // namespace

// The battle keeps its backdrop and the board's ground in one picture of the screen, painted
// again only once a change to either stands still: every frame looks as the board drawn afresh
// over the backdrop, whether the picture was just painted or copied, and while a unit walks (its
// colour on the ground goes with it) or a space is marked.
// A queued shot's mark plays at its pace however often the ground is drawn in a frame: kept, the
// ground is drawn once to see whether it stands and again to show or paint it.
TEST_F(BoardDrawGlTest, AQueuedShotsMarkStepsOnceAFrameWhenTheGroundIsKept)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    struct View : BoardManager {
        Board* shown = nullptr;
        Board* GetBoard() const override { return shown; }
    } view;
    view.shown = &f->board;
    f->board.scale = 1.0f;
    BoardSpace& space = f->board.GetSpace(Point(3, 4));
    space.markedDamage = SpaceDamage(1);
    space.markedDamage.bSimpleMark = true;
    const auto play = [&](bool kept) {
        space.look.animQueuedShot = Animation();
        space.look.queuedShotFrame = ~0u;
        std::vector<int> shown;
        for (int i = 1; i <= 24; ++i) {
            UpdateFrameTimerAt(16.0 * i, 16.0 * i);
            g_fFrameDelta = 1.0f;
            BeginFrame(nullptr, false);
            if (kept) {
                view.DrawGridOver([] {});
            } else {
                PushMatrix();
                const Point o = view.GetOrigin();
                TranslateInt(o.x, o.y);
                f->board.Render(0);
                PopMatrix();
            }
            EndFrameScissor();
            shown.push_back(space.look.animQueuedShot.currentFrame);
        }
        return shown;
    };
    const std::vector<int> once = play(false);
    ASSERT_GT(std::set<int>(once.begin(), once.end()).size(), 1u) << "the mark did not play at all";
    EXPECT_EQ(play(true), once);
    ResetFrameTimer();
}

TEST_F(BoardDrawGlTest, TheKeptGroundLooksAsTheBoardDrawnAfreshAndIsPaintedOnlyWhenItChanges)
{
    if (!GLEW_ARB_framebuffer_object)
        GTEST_SKIP() << "no framebuffer objects";
    struct View : BoardManager {
        Board* shown = nullptr;
        Board* GetBoard() const override { return shown; }
    } view;
    view.shown = &f->board;
    f->board.scale = 1.0f;
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 5), "PunchMech");
    mech->SetMech();
    Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    const std::function<void()> backdrop = [] {
        DrawRect(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight), GL_Color(30, 50, 70, 1.0f));
        DrawImage("combat/push_box.png", COLOR_WHITE, 40, 40);
    };
    const auto frame = [&](bool kept) {
        BeginFrame(nullptr, false);
        if (kept) {
            view.DrawGridOver(backdrop);
        } else {
            backdrop();
            PushMatrix();
            const Point o = view.GetOrigin();
            TranslateInt(o.x, o.y);
            f->board.Render(0);
            PopMatrix();
        }
        EndFrameScissor();
        return ReadFrame();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int paints;  // times the ground was painted into its picture by the end of the step
    };
    const std::vector<Step> steps = {
        {"the first frame, drawn as it stands", [] {}, 0},
        {"the second, the same: painted and copied", [] {}, 1},
        {"the third: copied", [] {}, 1},
        {"a unit walks, its colour on the ground with it: drawn as it stands", [&] { mech->SetSpace(Point(3, 5)); }, 1},
        {"the unit stands: painted again", [] {}, 2},
        {"a space is marked: drawn as it stands", [&] { f->board.MarkSpaceImage(Point(3, 3), "combat/push_box.png", COLOR_WHITE); }, 2},
        {"the mark stands still: painted again", [] {}, 3},
    };
    for (const Step& step : steps) {
        step.change();
        const std::vector<uint8_t> kept = frame(true);
        const std::vector<uint8_t> afresh = frame(false);
        EXPECT_TRUE(kept == afresh) << step.what;
        EXPECT_EQ(view.GetGroundPaintCount(), step.paints) << step.what;
    }
}
