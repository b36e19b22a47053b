// The weapons' tooltip pictures: each plays on its own board, and drawing it changes nothing real.
#include <algorithm>

#include "Utilities/SoundControl.h"
#include "engine/ui/Gamepad.h"
#include "game/scriptapi/ActiveLua.h"
#include "game/profile/Profile.h"
#include "game/units/TipImage.h"
#include "tests/game/board/DrawTestSupport.h"

namespace {

// On the test content: the pictures' boards, units and timelines are its weapons' tip data.
class TipImageTest : public RecordedDrawTest {
protected:
    explicit TipImageTest(Content which = Content::Test) : RecordedDrawTest(which) {}

    void SetUp() override
    {
        RecordedDrawTest::SetUp();
        ClearTipImages();
        // The squad, as the squad loader hands it over.
        SetTipImageUnit("Prime", "PunchMech");
        SetTipImageUnit("Ranged", "BoltMech");
        SetTipImageUnit("Science", "MortarMech");
    }
    void TearDown() override
    {
        ClearTipImages();
        RecordedDrawTest::TearDown();
    }

    template <typename F>
    static std::string Captured(F&& fn)
    {
        testing::internal::CaptureStdout();
        fn();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Every table of the sample content that is a weapon (derived from Skill), sorted.
    std::vector<std::string> SampleWeapons()
    {
        std::string error = g_ActiveLua.RunString(R"(
            TestWeaponIds = {}
            for name, value in pairs(_G) do
                if type(value) == "table" and value ~= Skill then
                    local mt = getmetatable(value)
                    while mt ~= nil and mt ~= Skill do mt = getmetatable(mt) end
                    if mt == Skill then TestWeaponIds[#TestWeaponIds + 1] = name end
                end
            end
            table.sort(TestWeaponIds))");
        EXPECT_EQ(error, "");
        return GetLuaStringList("TestWeaponIds");
    }

    // What the real game can see of itself: the scripts' globals (names and plain values), their
    // current unit and board, events, named counters, the action context, trackers and sounds.
    struct Snapshot {
        std::string globals;
        Pawn* pawn;
        Board* board;
        std::vector<int> counts;
        std::vector<int> contextCounts;
        int named;
        std::map<std::string, int> trackers;
        size_t soundLines;
        bool blocked, muted, suppressed, rumble;
        std::string passive;
        bool operator==(const Snapshot& o) const
        {
            return globals == o.globals && pawn == o.pawn && board == o.board && counts == o.counts &&
                   contextCounts == o.contextCounts && named == o.named && trackers == o.trackers &&
                   soundLines == o.soundLines && blocked == o.blocked && muted == o.muted &&
                   suppressed == o.suppressed && rumble == o.rumble && passive == o.passive;
        }
    };
    Snapshot Take()
    {
        Snapshot s;
        EXPECT_EQ(g_ActiveLua.RunString(R"(
            local names = {}
            for k, v in pairs(_G) do
                if k ~= "TestGlobals" then
                    local t = type(v)
                    if t == "number" or t == "string" or t == "boolean" then t = t .. "=" .. tostring(v) end
                    names[#names + 1] = tostring(k) .. ":" .. t
                end
            end
            table.sort(names)
            TestGlobals = table.concat(names, ","))"),
                  "");
        s.globals = GetLuaTableString("_G", "TestGlobals");
        s.pawn = g_ActiveLua.ScriptCallGlobalPawn("GetPawn");
        s.board = g_ActiveLua.ScriptCallGlobalBoard("GetBoard");
        UpdateGameEvents();
        for (int i = 0; i < GAME_EVENT_COUNT; ++i) {
            s.counts.push_back(GetGameEventCount(i));
            s.contextCounts.push_back(GetActionContext().GetCount(i));
        }
        s.named = GetNamedEventCount("power_damage") + GetNamedEventCount("kill_Scuttler") +
                  GetNamedEventCount("kill_PunchMech");
        s.trackers = GetProfile("")->achievement_tracker.counters;
        s.soundLines = GetSoundDebugLines().size();
        s.blocked = g_bBlockGameEvents;
        s.muted = SoundMuted;
        s.suppressed = SoundSuppressed;
        s.rumble = RumbleEnabled;
        s.passive = GetPreviewedPassive();
        return s;
    }
};

// Every weapon of the sample game itself draws its picture without touching the real game.
class SampleTipImageTest : public TipImageTest {
protected:
    SampleTipImageTest() : TipImageTest(Content::Sample) {}
};

TEST_F(SampleTipImageTest, DrawingEverySampleWeaponLeavesTheRealGameAlone)
{
    std::vector<std::string> weapons = SampleWeapons();
    ASSERT_GE(weapons.size(), 8u);
    // A real game in progress: a real board and unit current in the scripts, counters running.
    Pawn* real = Sample(TEAM_PLAYER, Point(1, 1), "PunchMech");
    g_ActiveLua.CallFunction<void>("SetBoard", &f->board);
    g_ActiveLua.CallFunction<void>("SetPawn", real);
    SetActionContext(ActionContext(real->GetId(), "Prime_Ramfist", 2, 2, "PunchMech", TEAM_PLAYER));
    AddGameEvent(EVENT_UNIT_STEP);
    AddNamedEvent(3, "power_damage");
    GetProfile("")->achievement_tracker.counters["kills"] = 4;
    // Per-frame counts: the frame of the step above is over before the pictures draw, so any event
    // the pictures raised would show in the next frame's counts.
    Take();
    Snapshot before = Take();

    g_fFrameDelta = 4.0f;  // a quarter second
    int played = 0;
    for (const std::string& id : weapons) {
        TipImage* image = GetTipImage(id);
        ASSERT_NE(image, nullptr) << id;
        // Whole loops, so that every weapon aims, fires and starts again.
        for (int frame = 0; frame < 40; ++frame)
            image->Draw(100, 100);
        if (!image->IsDisabled())
            ++played;
        Snapshot after = Take();
        EXPECT_TRUE(after == before) << id;
        EXPECT_EQ(after.globals, before.globals) << id;
        EXPECT_EQ(after.pawn, before.pawn) << id;
        EXPECT_EQ(after.board, before.board) << id;
        EXPECT_EQ(after.counts, before.counts) << id;
        EXPECT_EQ(after.contextCounts, before.contextCounts) << id;
        EXPECT_EQ(after.named, before.named) << id;
        EXPECT_EQ(after.soundLines, before.soundLines) << id;
    }
    EXPECT_GE(played, 6);
    g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    g_ActiveLua.CallFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));
}

TEST_F(TipImageTest, ThePictureIsCachedAndDrawnInsideItsWindow)
{
    TipImage* image = GetTipImage("Prime_Ramfist");
    EXPECT_EQ(GetTipImage("Prime_Ramfist"), image);
    ASSERT_FALSE(image->IsDisabled());
    EXPECT_EQ(image->GetBoard()->width, 6);
    EXPECT_EQ(image->GetBoard()->height, 6);
    rec.Clear();
    image->Draw(40, 60);
    // The window is masked by the stencil and outlined in the frame colour.
    bool outlined = false;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_OUTLINE && c.x == 40 && c.y == 60 && c.w == 160 && c.h == 135)
            outlined = true;
    EXPECT_TRUE(outlined);
    EXPECT_GT(std::count_if(rec.calls.begin(), rec.calls.end(),
                            [](const DrawCall& c) { return c.kind == DRAWCALL_STENCIL; }),
              1);
    // The carrier, the enemy and the mountain stand where the data put them.
    ASSERT_NE(image->pUnit, nullptr);
    EXPECT_EQ(image->GetBoard()->GetPawn(Point(2, 3)), image->pUnit);
    EXPECT_NE(image->GetBoard()->GetPawn(Point(2, 2)), nullptr);
    EXPECT_TRUE(image->GetBoard()->GetSpace(Point(2, 0)).IsTerrain(TERRAIN_MOUNTAIN));
    ClearTipImages();
}

TEST_F(TipImageTest, TheLoopAimsThenFiresOnItsTimeline)
{
    // Length 2: the preview marks from 0.4 s, the shot at 1.0 s, the next loop once the timer ran out.
    TipImage* image = GetTipImage("Science_Lobber");
    ASSERT_FALSE(image->IsDisabled());
    g_fFrameDelta = 1.6f;  // a tenth of a second
    std::vector<int> phases;
    for (int frame = 0; frame < 60; ++frame) {
        image->Draw(0, 0);
        phases.push_back(image->GetPhase());
    }
    // Frame n has advanced the timer to (n + 1) * 0.1 s; the next loop waits for the shot to settle.
    EXPECT_EQ(phases[2], 0);
    EXPECT_EQ(phases[4], 1);
    EXPECT_EQ(phases[8], 1);
    EXPECT_EQ(phases[10], 2);
    EXPECT_EQ(phases[18], 2);
    EXPECT_NE(std::find(phases.begin() + 19, phases.end(), 0), phases.end());
}

TEST_F(TipImageTest, EnemyPicturesPlaceTheSquadAndMarkQueuedShots)
{
    SetTipImageUnit("Prime", "BoltMech");
    TipImage* enemy = GetTipImage("ScuttlerAtk1");
    ASSERT_FALSE(enemy->IsDisabled());
    EXPECT_TRUE(enemy->bEnemyUnit);
    ASSERT_EQ(enemy->units.size(), 2u);
    EXPECT_EQ(enemy->units[1].pawn->GetType(), "BoltMech");
    EXPECT_TRUE(enemy->units[1].pawn->IsMech());

    // A player weapon: "Enemy1" with "Queued1" plans its shot at that space at every loop start.
    TipImage* rail = GetTipImage("Ranged_Railbolt");
    ASSERT_FALSE(rail->bEnemyUnit);
    ASSERT_EQ(rail->queuedTargets.size(), 1u);
    EXPECT_EQ(rail->queuedTargets[0], Point(2, 2));
    auto it = std::find_if(rail->units.begin(), rail->units.end(), [](const TipImage::PlacedUnit& u) { return u.queued == 0; });
    ASSERT_NE(it, rail->units.end());
    EXPECT_TRUE(rail->pUnit->IsMech());
}

TEST_F(TipImageTest, BadIndexesFromContentAreLoggedAndSkipped)
{
    ASSERT_EQ(g_ActiveLua.RunString(R"(
        Test_BadTip = Skill:new{ Class = "Prime" }
        Test_BadTip.TipImage = {
            { "Unit", Point(2, 3) }, { "Queued0", Point(1, 1) }, { "Queued", Point(1, 1) },
            { "QueuedX", Point(1, 1) }, { "Enemy9", Point(2, 2) }, { "Enemy", Point(40, -3) },
            { "Target", Point(2, 2) },
        }
        Test_NoUnit = Skill:new{ Class = "Prime" }
        Test_NoUnit.TipImage = { { "Enemy", Point(2, 2) }, { "Target", Point(2, 2) } }
        Test_Mismatch = Skill:new{ Class = "Prime" }
        function Test_Mismatch:GetTipData(keys)
            if keys then return { "Unit", "Enemy1", "Queued1", "Target" } end
            return { Point(2, 3) }
        end)"),
              "");
    TipImage* bad = nullptr;
    std::string log = Captured([&] {
        bad = GetTipImage("Test_BadTip");
        for (int frame = 0; frame < 20; ++frame)
            bad->Draw(0, 0);
    });
    EXPECT_NE(log.find("Error: tip image of Test_BadTip has the queued key Queued0"), std::string::npos) << log;
    EXPECT_NE(log.find("queued key QueuedX"), std::string::npos) << log;
    EXPECT_NE(log.find("places Enemy outside its board"), std::string::npos) << log;
    EXPECT_TRUE(bad->queuedTargets.empty());
    // "Enemy9" names a queued shot nobody listed: it is placed and simply never plans one.
    ASSERT_EQ(bad->units.size(), 2u);
    EXPECT_EQ(bad->units[1].queued, 8);
    EXPECT_FALSE(bad->IsDisabled());

    TipImage* none = GetTipImage("Test_NoUnit");
    EXPECT_TRUE(none->IsDisabled());
    none->Draw(0, 0);
    EXPECT_EQ(none->GetPhase(), -1);

    log = Captured([&] { GetTipImage("Test_Mismatch")->Draw(0, 0); });
    EXPECT_NE(log.find("has 4 keys but 1 spaces"), std::string::npos) << log;
}

TEST_F(TipImageTest, PreviewUnitTable)
{
    EXPECT_EQ(GetTipImageUnit("Enemy3"), "BoltMech");
    ClearTipImageUnits();
    EXPECT_EQ(GetTipImageUnit("Prime"), "PunchMech");
    EXPECT_EQ(GetTipImageUnit("Enemy3"), "ArtiMech");
    EXPECT_EQ(GetTipImageUnit("Whatever"), "TankMech");
    EXPECT_FALSE(IsTechnoVekSquad());
    EXPECT_TRUE(SquadHasClass("Any"));
    SetTipImageUnit("Brute", "BoltMech");
    SetTipImageUnit("Brute", "MortarMech");
    EXPECT_EQ(GetTipImageUnit("Enemy2"), "MortarMech");
    EXPECT_TRUE(SquadHasClass("Brute"));
    EXPECT_FALSE(SquadHasClass("Science"));
    ClearTipImageUnits();
    SetTipImageUnit("TechnoVek", "PunchMech");
    EXPECT_TRUE(IsTechnoVekSquad());
    EXPECT_FALSE(SquadHasClass("Any"));
    ClearTipImages();
    EXPECT_FALSE(IsTechnoVekSquad());
}

}  // namespace
