#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Shaker.h"
#include "game/battle/BattleEvents.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/hud/TipWindow.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "ScriptApiBoardFixture.h"
#include "support/BoardSettle.h"
#include "support/RecordingFeedback.h"
#include "support/TestContent.h"
#include "support/LogCapture.h"

namespace {

// On the test content: its units and weapons, whose numbers the checks below count on.
class ScriptBoardTest : public ScriptApiBoardFixture {
protected:
    bool Check(const std::string& expression)
    {
        Run("TestResult = (" + expression + ") and true or false");
        return g_ActiveLua.GetGlobal("TestResult") == luabind::object(g_ActiveLua.GetState(), true);
    }
    int Int(const std::string& expression)
    {
        Run("TestNumber = " + expression);
        return luabind::object_cast<int>(g_ActiveLua.GetGlobal("TestNumber"));
    }

    // Runs frames of the units, the flying shots, the effect queue and the spaces until the board is
    // idle (bounded): pushes and walks finish in the units' own updates.
    void Settle() { test_support::SettleBoard(board, 2000); }
};

// The marks scripts lay for the preview, with a profile that remembers tutorials and a screen that
// keeps their tips.
class ScriptBoardMarksTest : public ProfileFolderTest {
protected:
    struct Host : TipHost {
        void AddTutorialTip(const std::string& id, const Point& anchor) override { shown.push_back(id + " " + anchor.GetString()); }
        bool HasOpenTip() const override { return false; }
        std::vector<std::string> shown;
    };

    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ASSERT_TRUE(testContent.Ok()) << test_support::TestGameDir();
        ASSERT_TRUE(CreateProfile("Marker", true));
        SetCurrentProfile(GetProfileIds().front());
        SetTipHost(&host);
        SetTutorialMute(false);
        SetGridDown(false);
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        board.SetFeedback(&record);
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", &board);
    }
    void TearDown() override
    {
        SetTipHost(nullptr);
        board.ClearBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        g_ActiveLua.keptBoard = nullptr;
        g_ActiveLua.Close();
        ProfileFolderTest::TearDown();
    }

    test_support::UseTestContent testContent;
    Host host;
    BattleEvents record{g_ActiveLua};  // the battle's board keeps its tips
    Board board{g_ActiveLua};
};

}  // namespace

// The simple colour is a third colour of its own: the main highlight and its history stay; the
// image mark first offers the environment tutorial at its space (once).
TEST_F(ScriptBoardMarksTest, SimpleColourAndImageMarksAreTheBoardsOwn)
{
    ASSERT_EQ(g_ActiveLua.RunString("Board:MarkSpaceColor(Point(2, 2), GL_Color(10, 20, 30))\n"
                                    "Board:MarkSpaceSimpleColor(Point(2, 2), GL_Color(200, 100, 50))\n"
                                    "Board:MarkSpaceColor(Point(2, 2), GL_Color(40, 50, 60))"),
              "");
    const BoardSpace& space = board.GetSpace(2, 2);
    EXPECT_EQ(space.markColors[0].r, 40.0f);
    EXPECT_EQ(space.markColors[1].r, 10.0f);
    EXPECT_EQ(space.markColors[2].r, 200.0f);
    EXPECT_EQ(space.markColors[2].b, 50.0f);

    ASSERT_EQ(g_ActiveLua.RunString("Board:MarkSpaceImage(Point(3, 4), \"combat/icons/icon_fire.png\", GL_Color(1, 2, 3))\n"
                                    "Board:MarkSpaceImage(Point(5, 5), \"combat/icons/icon_fire.png\", GL_Color(1, 2, 3))"),
              "");
    EXPECT_EQ(board.GetSpace(3, 4).sMarkImage, "combat/icons/icon_fire.png");
    EXPECT_EQ(board.GetSpace(3, 4).markImageColor.b, 3.0f);
    EXPECT_EQ(host.shown, std::vector<std::string>{"Tutorial_Environment " + Point(3, 4).GetString()});
}

TEST_F(ScriptBoardTest, ScriptsQueryAndChangeSpaces)
{
    Run("Board:SetTerrain(Point(1, 1), TERRAIN_MOUNTAIN)\n"
        "Board:SetTerrain(Point(2, 2), TERRAIN_FOREST)\n"
        "Board:SetSmoke(Point(3, 3), true, true)\n"
        "Board:SetWall(true, Point(4, 4), DIR_RIGHT)");
    EXPECT_EQ(board.GetTerrain(Point(1, 1)), TERRAIN_MOUNTAIN);
    EXPECT_TRUE(Check("Board:IsTerrain(Point(2, 2), TERRAIN_FOREST)"));
    EXPECT_TRUE(Check("Board:IsSmoke(Point(3, 3))"));
    EXPECT_TRUE(Check("Board:IsWall(Point(5, 4), DIR_LEFT, PATH_GROUND)"));
    EXPECT_FALSE(Check("Board:IsWall(Point(5, 4), DIR_LEFT, PATH_FLYER)"));
    EXPECT_EQ(Int("Board:GetSize().x * 10 + Board:GetSize().y"), 88);
    // Both forms of IsValid agree everywhere, negative points included.
    for (int x = -2; x <= 9; ++x)
        for (int y = -2; y <= 9; ++y)
            EXPECT_TRUE(Check("Board:IsValid(" + std::to_string(x) + ", " + std::to_string(y) + ") == Board:IsValid(Point(" +
                              std::to_string(x) + ", " + std::to_string(y) + "))"));
    EXPECT_FALSE(Check("Board:IsValid(Point(-1, 3))"));
    EXPECT_EQ(Int("Board:GetPath(Point(0, 1), Point(2, 1), PATH_GROUND):size()"), 5);
    EXPECT_EQ(Int("Board:GetDistance(Point(0, 0), Point(0, 3), PATH_GROUND)"), 3);
    EXPECT_EQ(Int("Board:GetReachable(Point(0, 0), 1, PATH_GROUND):size()"), 3);
}

TEST_F(ScriptBoardTest, ScriptsPlaceFindAndRemoveUnits)
{
    Run("TestId = Board:AddPawn('Scuttler', Point(3, 3))");
    Pawn* unit = board.GetPawn(Point(3, 3));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetType(), "Scuttler");
    EXPECT_EQ(unit->GetTeam(), TEAM_ENEMY);
    EXPECT_TRUE(Check("Board:GetPawn(Point(3, 3)) ~= nil"));
    EXPECT_TRUE(Check("Board:GetPawn(Point(4, 4)) == nil"));
    EXPECT_TRUE(Check("Board:GetPawn(" + std::to_string(unit->GetId()) + ") ~= nil"));
    EXPECT_TRUE(Check("Board:GetPawn(99999) == nil"));
    EXPECT_EQ(Int("Board:GetPawnTeam(Point(3, 3))"), TEAM_ENEMY);
    EXPECT_EQ(Int("Board:GetPawnTeam(5, 5)"), TEAM_NONE);
    EXPECT_EQ(Int("Board:GetEnemyCount()"), 1);
    EXPECT_EQ(Int("Board:GetPawns(TEAM_ENEMY):size()"), 1);
    EXPECT_EQ(Int("Board:AddPawn('', Point(1, 1)).x"), -1);
    // A spawned enemy waits in the queue and is not on the board yet.
    EXPECT_GE(Int("Board:SpawnPawn('Scuttler', Point(6, 6))"), 0);
    EXPECT_EQ(board.spawnQueue.size(), 1u);
    EXPECT_EQ(Int("Board:GetEnemyCount()"), 1);
    // A misspelt type in a mission's spawn is logged and its stand-in fights the player: it must
    // not join the squad as a mech without a pilot.
    {
        test_support::LogCapture logged;
        int typo = Int("Board:SpawnPawn('Scutler', Point(6, 5))");
        EXPECT_EQ(logged.Take(), "ERROR: Unit Type Scutler does not exist\n");
        Pawn* standIn = GetPawnFactory().GetPawn(typo);
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(standIn->GetTeam(), TEAM_ENEMY);
        EXPECT_EQ(board.spawnQueue.size(), 2u) << "queued with the enemies, not placed as the player's";
    }
    Run("Board:RemovePawn(Point(3, 3))");
    EXPECT_EQ(board.GetPawn(Point(3, 3)), nullptr);
    EXPECT_TRUE(board.pawns.empty());
}

// A script shakes the board (a mission's hook, a weapon's "AddBoardShake") as the rules do: the
// board trembles and reports the shake, and only its listener rumbles the pad, so a board nobody
// listens to (a preview's) trembles and leaves the pad still.
TEST_F(ScriptBoardTest, AScriptsBoardShakeIsReportedAndOnlyTheListenerRumbles)
{
    for (bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "listened" : "nobody listens");
        RecordingFeedback feedback;
        board.SetFeedback(listened ? &feedback : nullptr);
        board.timeLeft = 0.0f;
        ResetLastShakeRumble();
        Run("Board:StartShake(0.5)");
        EXPECT_FLOAT_EQ(board.timeLeft, 0.5f);
        EXPECT_EQ(board.amplitude, 3);
        ASSERT_EQ(feedback.Count(FeedbackKind::Shook), listened ? 1 : 0);
        if (listened) {
            EXPECT_FLOAT_EQ(feedback.events.back().strength, 0.5f);
            EXPECT_EQ(feedback.events.back().unit, nullptr) << "the board's shake names no unit";
        }
        // 0.5 s x 1000 x 1.5 at full strength.
        EXPECT_EQ(GetLastShakeRumble().lengthMs, listened ? 750 : 0);
        board.SetFeedback(nullptr);
    }
    ResetLastShakeRumble();
}

// A script builds a weapon's effect; its preview on the board shows exactly what it then does.
TEST_F(ScriptBoardTest, AnEffectBuiltInScriptsDoesWhatItsPreviewShowed)
{
    Run("Board:AddPawn('Scuttler', Point(3, 3))\n"
        "Board:AddPawn('Scuttler', Point(5, 3))\n"
        "Board:SetTerrain(Point(5, 4), TERRAIN_MOUNTAIN)\n"
        "TestEffect = SkillEffect()\n"
        "local hit = SpaceDamage(Point(3, 3), 1, DIR_RIGHT)\n"
        "TestEffect:AddDamage(hit)\n"
        "local second = SpaceDamage(Point(5, 3), 1, DIR_DOWN)\n"
        "TestEffect:AddDamage(second)\n"
        "for i = 1, TestEffect.effect:size() do Board:MarkSpaceDamage(TestEffect.effect:index(i)) end");
    Pawn* first = board.GetPawn(Point(3, 3));
    Pawn* second = board.GetPawn(Point(5, 3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int firstHealth = first->GetHealth();
    int secondHealth = second->GetHealth();
    // The first is pushed into open ground; the second into a mountain (one more point).
    EXPECT_EQ(first->predictedDamage, 1);
    EXPECT_EQ(second->predictedDamage, 2);
    EXPECT_EQ(board.GetSpace(5, 3).GetMarkedDamage().iPush, DIR_DOWN);
    // The units drop their preview in their next update; what it showed is kept here.
    int firstShown = first->predictedDamage;
    int secondShown = second->predictedDamage;

    Run("Board:AddEffect(TestEffect)\nTestEffect.effect:index(1).iDamage = 5");
    Settle();
    EXPECT_EQ(firstHealth - first->GetHealth(), firstShown);
    EXPECT_EQ(secondHealth - second->GetHealth(), secondShown);
    EXPECT_EQ(first->GetSpace(), Point(4, 3));
    EXPECT_EQ(second->GetSpace(), Point(5, 3));
    EXPECT_EQ(board.GetSpace(5, 4).health.GetValue(), 1);
}

TEST_F(ScriptBoardTest, EffectsWhoseScriptsDamageTheBoardAgainEnd)
{
    // Every run of the record's script damages the board with the same record again.
    Run("Loop = SpaceDamage(Point(2, 2), 0)\n"
        "Loop.sScript = 'Board:DamageSpace(Loop)'\n"
        "LoopCount = 0\n"
        "Loop.sScript = 'LoopCount = LoopCount + 1; Board:DamageSpace(Loop)'");
    test_support::LogCapture logged;
    Run("Board:DamageSpace(Loop)");
    std::string out = logged.Take();
    EXPECT_NE(out.find("Error: effects nested too deeply"), std::string::npos);
    EXPECT_EQ(Int("LoopCount"), 32);
}

// A weapon of the test content, aimed and fired by a script through the board: every unit ends
// with the health and on the space that the preview promised, and no terrain changes unannounced.
TEST_F(ScriptBoardTest, ASampleWeaponFiredByAScriptDoesWhatItsPreviewShowed)
{
    struct Case {
        const char* weapon;
        Point origin;
        Point target;
        const char* setup;
    };
    const Case cases[] = {
        // The shell lands on (3, 3); its blast shoves the four neighbours: right into open ground,
        // up into a mountain, left into another unit, down into open ground.
        {"Science_Lobber", Point(3, 6), Point(3, 3),
         "Board:AddPawn('Scuttler', Point(3, 3))\n"
         "Board:AddPawn('Scuttler', Point(4, 3))\n"
         "Board:AddPawn('Scuttler', Point(3, 2))\n"
         "Board:SetTerrain(Point(3, 1), TERRAIN_MOUNTAIN)\n"
         "Board:AddPawn('Scuttler', Point(2, 3))\n"
         "Board:AddPawn('Scuttler', Point(1, 3))\n"
         "Board:AddPawn('Scuttler', Point(3, 4))\n"},
        // The fist strikes up and drives its target on into open ground; a unit beside is untouched.
        {"Prime_Ramfist", Point(5, 5), Point(5, 4),
         "Board:AddPawn('PunchMech', Point(5, 5))\n"
         "Board:AddPawn('Scuttler', Point(5, 4))\n"
         "Board:AddPawn('Scuttler', Point(6, 4))\n"},
    };
    bool anyMove = false, anyBump = false;
    for (const Case& c : cases) {
        board.ResetBoard();
        Run(c.setup);
        const std::string origin = "Point(" + std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y) + ")";
        const std::string target = "Point(" + std::to_string(c.target.x) + ", " + std::to_string(c.target.y) + ")";
        Run(std::string("TestEffect = ") + c.weapon + ":GetSkillEffect(" + origin + ", " + target + ")\n" +
            "for i = 1, TestEffect.effect:size() do Board:MarkSpaceDamage(TestEffect.effect:index(i)) end");

        // What the preview promised: the damage it counted (a bump included) and, for a unit the
        // push did not bump, the space the push leads to.
        std::vector<Pawn*> units(board.pawns.begin(), board.pawns.end());
        ASSERT_GE(units.size(), 2u) << c.weapon;
        std::vector<int> health;
        std::vector<Point> place;
        std::vector<int> terrain;
        for (Pawn* unit : units) {
            const SpaceDamage mark = board.GetSpace(unit->GetSpace()).GetMarkedDamage();
            health.push_back(unit->GetHealth() - unit->predictedDamage);
            Point to = unit->GetSpace();
            int markedHit = mark.iDamage > 0 ? mark.iDamage : 0;
            bool bumped = unit->predictedDamage > markedHit;
            if (mark.iPush >= DIR_UP && mark.iPush <= DIR_LEFT && !bumped) {
                to += DIR_VECTORS[mark.iPush];
                anyMove = true;
            }
            anyBump = anyBump || bumped;
            place.push_back(to);
        }
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                terrain.push_back(board.GetTerrain(Point(x, y)));

        Run("Board:AddEffect(TestEffect)");
        Settle();
        EXPECT_EQ(board.GetBusyState(), 0) << c.weapon;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i]->GetHealth(), health[i]) << c.weapon << " unit " << i;
            EXPECT_EQ(units[i]->GetSpace(), place[i]) << c.weapon << " unit " << i;
        }
        size_t k = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y, ++k)
                EXPECT_EQ(board.GetTerrain(Point(x, y)), terrain[k]) << c.weapon << " at " << x << ", " << y;
    }
    // The cases hold both kinds of push: one that moves a unit and one that is bumped.
    EXPECT_TRUE(anyMove);
    EXPECT_TRUE(anyBump);
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(ScriptBoardTest, ScriptsSpawnPlaceAPodAndReadTheZones)
{
    SeedRandom(42);
    Run("Board:SetTerrain(Point(6, 3), TERRAIN_MOUNTAIN)\n"
        "Board:BlockSpawn(Point(5, 2), BLOCKED_PERM)\n"
        "SpawnedId = Board:SpawnPawn(\"Scuttler\")\n"
        "SpawnedAt = Board:GetZone(\"enemy\")");
    EXPECT_EQ(board.GetTerrain(Point(6, 3)), TERRAIN_MOUNTAIN);
    ASSERT_EQ(board.spawnPoints.size(), 1u);
    Point spawn = board.spawnPoints[0];
    EXPECT_NE(spawn, Point(5, 2));
    EXPECT_NE(spawn, Point(6, 3));
    EXPECT_TRUE(Check("Board:IsSpawning(" + spawn.GetString() + ")"));
    // The default enemy zone as the scripts see it, and a zone the map named.
    EXPECT_EQ(Int("SpawnedAt:size()"), 12);
    board.AddZonePoint("deployment", Point(1, 2));
    EXPECT_EQ(Int("Board:GetZone(\"deployment\"):size()"), 1);
    EXPECT_FALSE(Check("Board:IsSafe(" + spawn.GetString() + ")"));

    // Everything queued emerges when the battle begins (turn 0).
    board.BeginBattle();
    EXPECT_TRUE(Check("Board:GetPawn(" + spawn.GetString() + "):GetId() == SpawnedId"));
    EXPECT_TRUE(Check("not Board:IsSpawning(" + spawn.GetString() + ")"));

    // A pod launched at a chosen space lands there; the scripts see it.
    board.turn = 1;
    board.ChoosePodSpace();
    Point pod = board.podSpace;
    ASSERT_TRUE(board.IsValid(pod));
    board.StartPodIncoming();
    g_fFrameDelta = 4.0f;
    for (int frame = 0; frame < 200 && !board.IsPod(pod); ++frame)
        board.Update();
    g_fFrameDelta = 1.0f;
    EXPECT_TRUE(Check("Board:IsPod(" + pod.GetString() + ")"));
    EXPECT_FALSE(Check("Board:IsSafe(" + pod.GetString() + ")"));

    // Teleporter pads, danger marks and spawn blocks from the scripts.
    Run("Board:AddTeleport(Point(1, 1), Point(1, 6))\n"
        "Board:SetDangerous(Point(2, 2))\n"
        "Board:BlockSpawn(Point(3, 3), BLOCKED_TEMP)");
    EXPECT_TRUE(Check("Board:IsDangerous(Point(1, 6)) and Board:IsDangerous(Point(2, 2))"));
    Run("Board:ClearBlockSpawns()");
    EXPECT_FALSE(Check("Board:IsDangerous(Point(2, 2))"));
    EXPECT_EQ(board.blockedSpawns[Point(3, 3)], BLOCKED_NONE);
    EXPECT_EQ(board.blockedSpawns[Point(5, 2)], BLOCKED_PERM);

    // Buildings, population and the board's other setters.
    Run("Board:SetTerrain(Point(2, 5), TERRAIN_BUILDING)\n"
        "Board:SetHealth(Point(2, 5), 2, 2)\n"
        "Board:SetTerrain(Point(3, 5), TERRAIN_BUILDING)\n"
        "Board:SetPopulated(false, Point(3, 5))\n"
        "Unique = Board:AddUniqueBuilding(\"str_timelab1\")\n"
        "Board:SetLava(Point(0, 7), true)\n"
        "Board:MarkSpaceDesc(Point(4, 4), \"desc_test\")\n"
        "Board:SetWeather(2, RAIN_SNOW, Point(0, 0), Point(8, 8), -1)");
    EXPECT_EQ(Int("Board:GetBuildingCount(2)"), 2);
    EXPECT_TRUE(Check("Board:IsUniqueBuilding(Unique)"));
    EXPECT_TRUE(Check("Board:IsTerrain(Point(0, 7), TERRAIN_WATER)"));
    EXPECT_EQ(board.weather.type, RAIN_SNOW);
    Run("Board:StopWeather()");
    EXPECT_EQ(board.weather.amount, 0);
    EXPECT_TRUE(Check("Board:GetDeployLocScore(" + spawn.GetString() + ") == -10"));
}

TEST_F(ScriptBoardTest, DeveloperCommandsActOnTheBoard)
{
    auto enter = [](const std::string& line) {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
    };
    auto lastLine = [] { return Console::GetLines().empty() ? std::string() : Console::GetLines().back().text; };
    board.mapName = "orchard_1";
    enter("mapinfo");
    board.Update();
    EXPECT_EQ(lastLine(), "Map name = orchard_1");

    enter("pawn NoSuchType");
    board.Update();
    EXPECT_EQ(lastLine(), "That pawn was not found");
    EXPECT_TRUE(board.pawns.empty());
    enter("pawn Scuttler");
    board.Update();
    EXPECT_EQ(lastLine(), "Adding Scuttler");
    ASSERT_EQ(board.pawns.size(), 1u);
    EXPECT_EQ(board.pawns[0]->GetType(), "Scuttler");

    enter("scale 2");
    board.Update();
    EXPECT_FLOAT_EQ(board.scale, 2.0f);
    enter("scale 1.5x");
    board.Update();
    EXPECT_FLOAT_EQ(board.scale, 1.5f) << "the number at the start counts";
    enter("scale big");
    board.Update();
    EXPECT_FLOAT_EQ(board.scale, 0.0f);
    enter("scale");
    board.Update();
    EXPECT_EQ(lastLine(), "Please specify scale amount");

    enter("alert Alert_Test");
    board.Update();
    EXPECT_EQ(board.GetSpace(5, 5).alert.GetId(), "Alert_Test");
    enter("podspace");
    board.Update();
    EXPECT_EQ(lastLine(), "Selected pod space " + std::to_string(board.podSpace.x) + "," +
                              std::to_string(board.podSpace.y) + "\n");
    enter("time_travel");
    board.Update();
    EXPECT_EQ(board.travelMode, 1);

    // "pop" starts a population event with its key, "Opening" without one; the engine's "popups"
    // is not taken for it.
    Run("PopKeys = ''\n"
        "function GetPopulationTexts(key, count) PopKeys = PopKeys .. key .. ';' return {} end");
    for (const char* line : {"popups", "pop", "pop Cheering"}) {
        enter(line);
        board.Update();
    }
    EXPECT_TRUE(Check("PopKeys == 'Opening;Cheering;'")) << "keys asked for in order";
    Console::Reset();
}

TEST_F(ScriptBoardTest, ItemsAndDeadlyDamage)
{
    Run("Item_Test = { Image = \"combat/item_test.png\", Damage = SpaceDamage(2) }\n"
        "Board:SetItem(Point(2, 2), \"Item_Test\")\n"
        "Board:SetItem(Point(3, 3), \"\")");
    EXPECT_TRUE(Check("Board:IsItem(Point(2, 2)) and Board:GetItem(Point(2, 2)) == \"Item_Test\""));
    EXPECT_TRUE(Check("Board:IsDangerousItem(Point(2, 2))"));
    EXPECT_FALSE(Check("Board:IsItem(Point(3, 3))"));
    EXPECT_FALSE(board.IsSpawnSpace(6, PATH_GROUND, 2, 2));

    Pawn* target = GetPawnFactory().CreatePawn("Scuttler", 6);
    board.AddPawn(target, Point(5, 5));
    target->state.health = ValueBar(2, 2);
    Pawn* attacker = GetPawnFactory().CreatePawn("PunchMech", 1);
    board.AddPawn(attacker, Point(1, 1));
    SpaceDamage one(Point(5, 5), 1);
    EXPECT_FALSE(board.IsDeadly(one, attacker));
    attacker->SetBoosted(true);
    EXPECT_TRUE(board.IsDeadly(one, attacker));
    EXPECT_FALSE(board.IsDeadly(SpaceDamage(Point(5, 5), DAMAGE_ZERO), attacker));
    EXPECT_FALSE(board.IsDeadly(SpaceDamage(Point(6, 6), 5), attacker));
    board.DetachPawns();
}
