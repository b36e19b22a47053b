// The weapons' tooltip pictures: each plays on its own board, and drawing it changes nothing real.
#include <algorithm>

#include "Utilities/SoundControl.h"
#include "engine/core/EngineCommands.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaWriter.h"
#include "game/board/VoiceEvents.h"
#include "engine/ui/Gamepad.h"
#include "game/units/ActiveLua.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/Profile.h"
#include "game/profile/StatTracker.h"
#include "platform/store/RecordingStore.h"
#include "game/units/PawnFactory.h"
#include "game/units/Skill.h"
#include "game/units/SquadPassives.h"
#include "game/view/TipImage.h"
#include "game/view/WeaponTooltip.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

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
        test_support::LogCapture logged;
        fn();
        return logged.Take();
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
        TipImage* image = GetTipImage(g_ActiveLua, id);
        ASSERT_NE(image, nullptr) << id;
        // Whole loops, so that every weapon aims, fires and starts again.
        for (int frame = 0; frame < 40; ++frame) {
            image->Draw(100, 100);
            StepShownTipImages();
        }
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

// Hovering the tooltips changes no progress and says nothing: with every achievement one step from
// unlocking, no picture unlocks one, queues its popup or reports it, and no picture raises a voice
// line, plays a sound or counts a statistic of the real game. A modder's weapon whose picture
// brings a Vek up out of the ground is hovered with the sample's own.
TEST_F(SampleTipImageTest, HoveringEveryTooltipLeavesNoTraceInTheRealGame)
{
    ASSERT_EQ(g_ActiveLua.RunString(R"(
        ModTest_Burrowfist = Prime_Ramfist:new{}
        ModTest_Burrowfist.TipImage = {
            { "Unit", Point(2, 3) }, { "Enemy", Point(2, 2) }, { "Spawn", Point(3, 1) },
            { "Target", Point(2, 2) }, CustomEnemy = "Scuttler",
        })"),
              "");
    auto statistics = [] {
        LuaWriter all;
        GetProfile("")->stat_tracker.Save(all);
        GetProfile("")->stat_tracker.SaveCurrent(all);
        return all.text;
    };
    ClearTriggeredVoiceEvents();
    ClearVoicePopupQueue();
    const std::string statsBefore = statistics();
    const size_t soundsBefore = GetSoundDebugLines().size();

    // The counter value one step short of each rule, and the step that reaches it (adding 1 to an
    // "at least" rule, testing with 0 a rule met at 0 or below a bound).
    struct Goal {
        const char* name;
        int value;
        int step;
    };
    static const Goal kGoals[] = {
        {"Archive_A_1", 2, 1},  {"Archive_A_2", 1, 1},  {"Archive_A_3", 0, 1},  {"Archive_B_1", 4, 1},
        {"Archive_B_2", 3, 1},  {"Archive_B_3", 2, 1},  {"Rust_A_1", 1, 1},     {"Rust_A_2", 11, 1},
        {"Rust_A_3", 0, 0},     {"Rust_B_1", 0, 1},     {"Rust_B_2", 11, 1},    {"Rust_B_3", 4, 1},
        {"Pinnacle_A_1", 0, 1}, {"Pinnacle_A_2", 3, 1}, {"Pinnacle_A_3", 3, 1}, {"Pinnacle_B_1", 3, 1},
        {"Pinnacle_B_2", 2, 1}, {"Pinnacle_B_3", 2, 0}, {"Detritus_A_1", 9, 1}, {"Detritus_A_2", 0, 0},
        {"Detritus_A_3", 3, 1}, {"Detritus_B_1", 9, 1}, {"Detritus_B_2", 0, 0}, {"Detritus_B_3", 0, 1},
        {"Random_1", 4, 1},     {"Random_2", 0, 0},     {"Random_3", 0, 1},     {"Custom_1", 0, 0},
        {"Custom_2", 0, 0},     {"Custom_3", 0, 0},     {"Global_Victory_Complete", 9, 1},
        {"Global_Victory_Four", 3, 1},   {"Global_Victory_Islands", 2, 1}, {"Global_Meta_Reputation", 49, 1},
        {"Global_Meta_Block", 99, 1},    {"Global_Meta_Rescue", 99999, 1}, {"Global_Meta_Perfect", 9, 1},
        {"Global_Pilot_Three", 2, 1},    {"Global_Pilot_Unlocked", 5, 1},  {"Global_Pilot_Final", 2, 1},
        {"Global_Pilot_Face", 0, 1},     {"Global_Pilot_Max", 0, 1},       {"Global_Meta_Unlock", 0, 1},
        {"Global_Island_Building", 0, 0}, {"Global_Island_Mechs", 0, 0},   {"Global_Island_Power", 9, 1},
        {"Global_Island_Rep", 8, 1},     {"Global_Island_Perfect", 0, 0},  {"Global_Challenge_Power", 0, 0},
        {"Global_Challenge_Mods", 0, 0}, {"Global_Challenge_Pods", 0, 0},  {"Global_Challenge_Perfect", 0, 0},
        {"Global_Challenge_New", 0, 0},  {"Squad_Bomber_1", 29, 1},        {"Squad_Bomber_2", 6, 1},
        {"Squad_Bomber_3", 1, 1},        {"Squad_Spiders_1", 14, 1},       {"Squad_Spiders_2", 0, 1},
        {"Squad_Spiders_3", 2, 1},       {"Squad_Mist_1", 11, 1},          {"Squad_Mist_2", 119, 1},
        {"Squad_Mist_3", 3, 1},          {"Squad_Heat_1", 7, 1},           {"Squad_Heat_2", 2, 1},
        {"Squad_Heat_3", 7, 1},          {"Squad_Cataclysm_1", 9, 1},      {"Squad_Cataclysm_2", 9, 1},
        {"Squad_Cataclysm_3", 19, 1},
    };
    store::RecordingStore storeRuntime;
    OverlayHelper::signedIn = true;
    AchievementTracker& tracker = GetProfile("")->achievement_tracker;
    tracker.unlocked.clear();
    tracker.achievementPopups.clear();
    for (const Goal& g : kGoals) {
        tracker.counters[g.name] = g.value;
        // Really one step away: a copy unlocks it with that step.
        TrackingDisabled = false;
        AchievementTracker copy = tracker;
        EXPECT_TRUE(copy.UpdateTracker(g.step, 0, g.name)) << g.name;
    }
    storeRuntime.calls.clear();
    std::map<std::string, int> before = tracker.counters;

    std::vector<std::string> weapons = SampleWeapons();
    ASSERT_GE(weapons.size(), 8u);
    g_fFrameDelta = 4.0f;
    int played = 0;
    for (const std::string& id : weapons) {
        // Whole loops of the tooltip's picture: aim, fire, start again.
        for (int frame = 0; frame < 40; ++frame) {
            DrawWeaponTooltip(g_ActiveLua, false, nullptr, {}, 300, 100, id, "Prime", -1, -1);
            StepShownTipImages();
        }
        played += GetTipImage(g_ActiveLua, id)->IsDisabled() ? 0 : 1;
        EXPECT_TRUE(tracker.unlocked.empty()) << id << " unlocked " << tracker.unlocked.front().name;
        EXPECT_TRUE(tracker.achievementPopups.empty()) << id;
        EXPECT_TRUE(storeRuntime.calls.empty()) << id << " " << storeRuntime.calls.front();
        EXPECT_EQ(tracker.counters, before) << id;
        EXPECT_FALSE(TrackingDisabled) << id;
        EXPECT_FALSE(StatsDisabled) << id;
        for (const TriggeredVoiceEvent& v : GetTriggeredVoiceEvents())
            ADD_FAILURE() << id << " raised the voice line " << v.id;
        EXPECT_TRUE(GetVoicePopupQueue().empty()) << id;
        EXPECT_EQ(GetSoundDebugLines().size(), soundsBefore) << id;
        EXPECT_EQ(statistics(), statsBefore) << id;
        EXPECT_FALSE(s_bPopupsDisabled) << id;
        ClearTriggeredVoiceEvents();
        ClearVoicePopupQueue();
        tracker.unlocked.clear();
        tracker.achievementPopups.clear();
        storeRuntime.calls.clear();
    }
    EXPECT_GE(played, 6);
    EXPECT_NE(std::find(weapons.begin(), weapons.end(), "ModTest_Burrowfist"), weapons.end());
    OverlayHelper::signedIn = false;
}

TEST_F(TipImageTest, ThePictureIsCachedAndDrawnInsideItsWindow)
{
    TipImage* image = GetTipImage(g_ActiveLua, "Prime_Ramfist");
    EXPECT_EQ(GetTipImage(g_ActiveLua, "Prime_Ramfist"), image);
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
    TipImage* image = GetTipImage(g_ActiveLua, "Science_Lobber");
    ASSERT_FALSE(image->IsDisabled());
    g_fFrameDelta = 1.6f;  // a tenth of a second
    std::vector<int> phases;
    for (int frame = 0; frame < 60; ++frame) {
        image->Draw(0, 0);
        StepShownTipImages();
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

// Every loop starts from the tip data: an enemy killed in one loop stands again, whole, in the
// next, and is hit again.
TEST_F(TipImageTest, EveryLoopStartsFromTheTipData)
{
    ASSERT_EQ(g_ActiveLua.RunString(R"(
        Test_Crusher = Skill:new{ Class = "Prime", Damage = 10 }
        Test_Crusher.TipImage = { { "Unit", Point(2, 3) }, { "Enemy", Point(2, 2) }, { "Target", Point(2, 2) } }
        function Test_Crusher:GetSkillEffect(origin, target)
            local se = SkillEffect()
            se:AddDamage(SpaceDamage(target, self.Damage))
            return se
        end)"),
              "");
    TipImage* image = GetTipImage(g_ActiveLua, "Test_Crusher");
    ASSERT_FALSE(image->IsDisabled());
    ASSERT_EQ(image->units.size(), 2u);
    Pawn* enemy = image->units[1].pawn;
    ASSERT_NE(enemy, nullptr);
    g_fFrameDelta = 1.6f;  // a tenth of a second
    int loops = 0;
    int kills = 0;
    bool deadThisLoop = false;
    int last = -1;
    for (int frame = 0; frame < 200 && loops < 3; ++frame) {
        image->Draw(0, 0);
        StepShownTipImages();
        int phase = image->GetPhase();
        if (phase == 0 && last != 0) {
            ++loops;
            SCOPED_TRACE(loops);
            EXPECT_FALSE(enemy->IsDead());
            EXPECT_EQ(enemy->GetHealth(), enemy->GetMaxHealth());
            EXPECT_EQ(image->GetBoard()->GetPawn(Point(2, 2)), enemy);
            deadThisLoop = false;
        }
        if (enemy->IsDead() && !deadThisLoop) {
            deadThisLoop = true;
            ++kills;
        }
        last = phase;
    }
    EXPECT_EQ(loops, 3);
    EXPECT_GE(kills, 2);
}

TEST_F(TipImageTest, EnemyPicturesPlaceTheSquadAndMarkQueuedShots)
{
    SetTipImageUnit("Prime", "BoltMech");
    TipImage* enemy = GetTipImage(g_ActiveLua, "ScuttlerAtk1");
    ASSERT_FALSE(enemy->IsDisabled());
    EXPECT_TRUE(enemy->bEnemyUnit);
    ASSERT_EQ(enemy->units.size(), 2u);
    EXPECT_EQ(enemy->units[1].pawn->GetType(), "BoltMech");
    EXPECT_TRUE(enemy->units[1].pawn->IsMech());

    // A player weapon: "Enemy1" with "Queued1" plans its shot at that space at every loop start.
    TipImage* rail = GetTipImage(g_ActiveLua, "Ranged_Railbolt");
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
        bad = GetTipImage(g_ActiveLua, "Test_BadTip");
        for (int frame = 0; frame < 20; ++frame) {
            bad->Draw(0, 0);
            StepShownTipImages();
        }
    });
    EXPECT_NE(log.find("Error: tip image of Test_BadTip has the queued key Queued0"), std::string::npos) << log;
    EXPECT_NE(log.find("queued key QueuedX"), std::string::npos) << log;
    EXPECT_NE(log.find("places Enemy outside its board"), std::string::npos) << log;
    EXPECT_TRUE(bad->queuedTargets.empty());
    // "Enemy9" names a queued shot nobody listed: it is placed and simply never plans one.
    ASSERT_EQ(bad->units.size(), 2u);
    EXPECT_EQ(bad->units[1].queued, 8);
    EXPECT_FALSE(bad->IsDisabled());

    TipImage* none = GetTipImage(g_ActiveLua, "Test_NoUnit");
    EXPECT_TRUE(none->IsDisabled());
    none->Draw(0, 0);
    EXPECT_EQ(none->GetPhase(), -1);

    log = Captured([&] { GetTipImage(g_ActiveLua, "Test_Mismatch")->Draw(0, 0); });
    EXPECT_NE(log.find("has 4 keys but 1 spaces"), std::string::npos) << log;
}

// A weapon of no class (the repair, a passive) asks the preview table's default for its carrier,
// a type the sample content does not define: the picture stands a unit of the squad in for it, and
// building any sample picture looks up no missing unit type (which the registry would log).
// The sample's beam gun, bomber and boulder drop: each weapon's picture aims and fires with its
// own shot in view and no picture missing from the archive; on a real board the same shot is
// drawn, lands its damage and leaves the board at rest.
TEST_F(SampleTipImageTest, TheBeamTheBomberAndTheBoulderDrawTheirShots)
{
    struct Case {
        const char* weapon;
        const char* shot;  // the start of the shot's picture names
        int column;
    } cases[] = {
        {"Ranged_Lancebeam", "effects/laser1_", 1},
        {"Science_Flyover", "effects/airstrike.png", 3},
        {"Prime_Rockfall", "effects/shotdown_rock.png", 5},
    };
    auto shotSeen = [this](const char* shot) {
        for (const DrawCall& call : rec.calls)
            if (call.image.rfind(shot, 0) == 0)
                return true;
        return false;
    };
    g_fFrameDelta = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        test_support::LogCapture logged;
        TipImage* image = GetTipImage(g_ActiveLua, c.weapon);
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->IsDisabled());
        int seen = 0;
        for (int frame = 0; frame < 160; ++frame) {
            rec.Clear();
            image->Draw(100, 100);
            StepShownTipImages();
            EXPECT_EQ(rec.Count("nullResource.png"), 0) << "picture frame " << frame;
            seen += shotSeen(c.shot) ? 1 : 0;
        }
        EXPECT_GT(seen, 0) << "the shot shows in the picture";

        Board& b = f->board;
        const Point origin(c.column, 6), target(c.column, 4);
        Sample(TEAM_PLAYER, origin, "PunchMech");
        Pawn* victim = Sample(TEAM_ENEMY, target, "Scuttler");
        const int health = victim->GetHealth();
        Skill weapon(g_ActiveLua, &b, TEAM_PLAYER, c.weapon);
        const PointList area = weapon.GetTargetArea(origin);
        ASSERT_NE(std::find(area.begin(), area.end(), target), area.end());
        ASSERT_TRUE(weapon.CalculateEffect(origin, target));
        b.ExecuteSkillEffect(weapon.GetEffect(), true);
        seen = 0;
        int frame = 0;
        for (; frame < 400 && (b.IsBusy() || !b.flyingAnimations.empty() || !b.effectQueue.empty()); ++frame) {
            b.Update();
            rec.Clear();
            b.Render(0);
            EXPECT_EQ(rec.Count("nullResource.png"), 0) << "board frame " << frame;
            seen += shotSeen(c.shot) ? 1 : 0;
        }
        EXPECT_LT(frame, 400) << "the board comes to rest: busy " << b.GetBusyState() << ", in flight "
                              << b.flyingAnimations.size() << ", queued " << b.effectQueue.effects.size();
        EXPECT_GT(seen, 0) << "the shot shows on the board";
        EXPECT_LT(victim->GetHealth(), health) << "the shot lands its damage";
        const std::string log = logged.Take();
        EXPECT_EQ(log.find("Image not found"), std::string::npos) << log;
        EXPECT_EQ(log.find("Script error"), std::string::npos) << log;
    }
    ClearTipImages();
}

TEST_F(SampleTipImageTest, PicturesAskForNoUnitTypeTheContentLacks)
{
    // A squad without a Ranged mech, as a custom one of two Ramfists and a Lobber.
    ClearTipImageUnits();
    SetTipImageUnit("Prime", "PunchMech");
    SetTipImageUnit("Science", "MortarMech");
    std::vector<std::string> weapons = SampleWeapons();
    ASSERT_GE(weapons.size(), 8u);
    g_fFrameDelta = 4.0f;
    std::string log = Captured([&] {
        for (const std::string& id : weapons)
            for (int frame = 0; frame < 8; ++frame) {
                GetTipImage(g_ActiveLua, id)->Draw(0, 0);
                StepShownTipImages();
            }
    });
    EXPECT_EQ(log.find("does not exist"), std::string::npos) << log;
    for (const char* id : {"Skill_Repair", "Passive_Skirmish"}) {
        TipImage* image = GetTipImage(g_ActiveLua, id);
        ASSERT_NE(image->pUnit, nullptr) << id;
        // The preview table's own choice stands when the content defines it; else one of the squad's.
        EXPECT_TRUE(image->pUnit->GetType() == "TankMech" || image->pUnit->GetType() == "PunchMech" ||
                    image->pUnit->GetType() == "MortarMech")
            << id << " carried by " << image->pUnit->GetType();
    }
    // The Skirmish Jammer's friend is the squad's other mech, not a missing stand-in either.
    TipImage* passive = GetTipImage(g_ActiveLua, "Passive_Skirmish");
    ASSERT_EQ(passive->units.size(), 2u);
    EXPECT_NE(passive->units[1].pawn->GetType(), passive->pUnit->GetType());
}

// The pictures' units belong to the unit registry. Deleted behind a picture's back (a sweep of
// unused units, a test's reset), they are never touched again: the picture is built anew on its
// next use, and clearing the cache afterwards reads no freed unit.
TEST_F(TipImageTest, APictureWhoseUnitsWereDeletedIsBuiltAgainAndTornDownSafely)
{
    TipImage* first = GetTipImage(g_ActiveLua, "Prime_Ramfist");
    first->Draw(0, 0);
    GetTipImage(g_ActiveLua, "Science_Lobber")->Draw(0, 0);
    ASSERT_TRUE(first->IsIntact());
    std::vector<PawnRef> old;
    for (const TipImage::PlacedUnit& u : first->units)
        old.push_back(u.pawn->GetRef());
    ASSERT_FALSE(old.empty());

    GetPawnFactory().Reset();
    EXPECT_FALSE(first->IsIntact());
    std::string log = Captured([&] {
        TipImage* again = GetTipImage(g_ActiveLua, "Prime_Ramfist");
        ASSERT_TRUE(again->IsIntact());
        ASSERT_NE(again->pUnit, nullptr);
        EXPECT_TRUE(GetPawnFactory().IsRegistered(again->pUnit));
        again->Draw(0, 0);
        EXPECT_EQ(again->GetBoard()->GetPawn(Point(2, 3)), again->pUnit);
    });
    EXPECT_NE(log.find("Tip image of Prime_Ramfist lost its units; built again"), std::string::npos) << log;
    for (const PawnRef& r : old)
        EXPECT_EQ(r.Get(), nullptr);
    // The Lobber's picture still holds freed units: clearing it reads none of them.
    ClearTipImages();
    EXPECT_TRUE(GetPawnFactory().GetPawns().empty());
}

// The scripts' current unit may be a unit deleted since (a battle's enemy after the battle, a
// unit of the run a load replaced). Drawing a picture keeps and hands back the current unit: a
// gone one is dropped quietly, never handed back, and no script error is raised.
TEST_F(TipImageTest, AGoneCurrentUnitNeverReachesTheScripts)
{
    Pawn* gone = GetPawnFactory().CreatePawn("Scuttler", TEAM_ENEMY);
    g_ActiveLua.CallFunction<void>("SetPawn", gone);
    GetPawnFactory().DeletePawn(gone);
    g_ActiveLua.ClearLastError();
    std::string log = Captured([&] {
        GetTipImage(g_ActiveLua, "Prime_Ramfist")->Draw(0, 0);
        StepShownTipImages();
        GetTipImage(g_ActiveLua, "Prime_Ramfist")->Draw(0, 0);
    });
    EXPECT_EQ(g_ActiveLua.GetLastError(), "");
    EXPECT_EQ(log.find("no longer exists"), std::string::npos) << log;
    EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << log;
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalPawn("GetPawn"), nullptr);
    EXPECT_EQ(g_ActiveLua.RunString("assert(GetPawn() == nil)"), "");
    // A live current unit is kept and handed back as before.
    Pawn* live = GetPawnFactory().CreatePawn("Scuttler", TEAM_ENEMY);
    g_ActiveLua.CallFunction<void>("SetPawn", live);
    GetTipImage(g_ActiveLua, "Science_Lobber")->Draw(0, 0);
    StepShownTipImages();
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalPawn("GetPawn"), live);
    g_ActiveLua.CallFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));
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

// The frame's step plays a picture once whether it was drawn once or twice (a screen may draw twice
// in a frame, once recorded, to see whether a kept picture still holds); drawing alone, or a step
// after a frame it was not drawn in, moves nothing.
TEST_F(TipImageTest, APicturePlaysAtItsPaceHoweverOftenItIsDrawnAFrame)
{
    g_fFrameDelta = 1.0f;
    auto play = [](int draws) {
        ClearTipImages();
        TipImage* image = GetTipImage(g_ActiveLua, "Prime_Ramfist");
        std::vector<float> seen;
        for (int frame = 0; frame < 40; ++frame) {
            StepShownTipImages();
            for (int i = 0; i < draws; ++i)
                image->Draw(40, 60);
            seen.push_back(static_cast<float>(image->GetPhase()) + image->timer.GetProgress());
        }
        return seen;
    };
    const std::vector<float> once = play(1);
    EXPECT_NE(once.front(), once.back()) << "the picture does not play";
    EXPECT_EQ(play(2), once);
    TipImage* image = GetTipImage(g_ActiveLua, "Prime_Ramfist");
    const float before = image->timer.GetProgress();
    image->Draw(40, 60);
    EXPECT_EQ(image->timer.GetProgress(), before) << "drawing moved it";
    StepShownTipImages();
    const float stepped = image->timer.GetProgress();
    EXPECT_NE(stepped, before);
    StepShownTipImages();
    EXPECT_EQ(image->timer.GetProgress(), stepped) << "not shown, yet it played on";
    ClearTipImages();
}
