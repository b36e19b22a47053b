// The run's context: the modules' ways in read the one bound now, an owner frees its context's
// units in an order that touches nothing freed, and the program's game owns the context it runs on.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/script/LuaEnv.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/MapSet.h"
#include "game/campaign/Game.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/RunContext.h"
#include "game/campaign/RunContextOwner.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/SkillManager.h"
#include "game/units/SquadPassives.h"
#include "game/view/TipImage.h"
#include "support/LogCapture.h"
#include "support/TestContent.h"
#include "support/TestHome.h"
#include "tests/game/units/UnitTestSupport.h"

namespace {
class RunContextTest : public unit_test::UnitFixture {
protected:
    RunContextTest() : UnitFixture(unit_test::Content::Test) {}
};
}  // namespace

TEST_F(RunContextTest, AnOwnerFreesItsContextsUnitsAndPicturesAndAFreshOneHoldsNothing)
{
    RunContext& testContext = RunContext::Bound();
    auto owner = std::make_unique<RunContextOwner>();
    ASSERT_EQ(&RunContext::Bound(), owner->Get());
    PawnFactory& factory = GetPawnFactory();
    factory.SetLua(g_ActiveLua);
    Pawn* mech = factory.CreatePawn("PunchMech", TEAM_PLAYER);
    SetKeptSaveFields(*mech, {{"sModded", "\"kept\""}});
    GetCurrentSquad().AddPawn(mech);
    // A tooltip picture holds units of its own in the registry; they go with it, before the
    // registry, so the picture never reads a freed unit on its way out.
    TipImage* picture = GetTipImage(g_ActiveLua, "Prime_Ramfist");
    ASSERT_NE(picture, nullptr);
    ASSERT_GT(factory.GetPawns().size(), 1u);
    SetPassiveSkill("ModTest_Passive", true);
    SetPlannedShotCounter(7);
    SetTutorialMute(true);
    SetGridDown(true);
    RequestConfirm("Confirm_Test");
    {
        test_support::LogCapture quiet;
        Board::LoadMapsFrom(test_support::TestGameDir() + "maps/");
    }
    lua_State* maps = Board::GetMapEnv().GetState();
    ASSERT_NE(maps, nullptr);
    const unsigned mapsGeneration = LuaEnv::GetStateGeneration(maps);

    owner.reset();
    // The maps' environment was the context's: closed with it.
    EXPECT_FALSE(LuaEnv::IsStateAlive(maps, mapsGeneration));
    // The context bound before is back, untouched by all of that.
    ASSERT_EQ(&RunContext::Bound(), &testContext);
    EXPECT_TRUE(GetCurrentSquad().IsEmpty());

    RunContextOwner fresh;
    EXPECT_TRUE(GetPawnFactory().GetPawns().empty());
    EXPECT_TRUE(GetCurrentSquad().IsEmpty());
    EXPECT_FALSE(IsPassiveSkill("ModTest_Passive"));
    EXPECT_EQ(GetPlannedShotCounter(), 1);
    EXPECT_FALSE(IsTutorialMuted());
    EXPECT_FALSE(IsGridDown());
    EXPECT_EQ(TakeRequestedConfirm(), "");
    EXPECT_EQ(Board::GetMapEnv().GetState(), nullptr);
    // A unit made now, even at the freed one's address, has no kept fields of the old one.
    GetPawnFactory().SetLua(g_ActiveLua);
    Pawn* made = GetPawnFactory().CreatePawn("PunchMech", TEAM_PLAYER);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(GetKeptSaveFields(*made).empty());
}

TEST_F(RunContextTest, TwoContextsSideBySideKeepTheirOwnStateAndTheBindingChooses)
{
    // Each case writes one piece of the run through its way in and reads it back.
    struct Case {
        const char* what;
        std::function<void()> write;
        std::function<bool()> written;
    };
    const Case cases[] = {
        {"profile table", [] { GetProfileTable().currentId = "Other"; },
         [] { return GetProfileTable().currentId == "Other"; }},
        {"squad",
         [] {
             GetPawnFactory().SetLua(g_ActiveLua);
             GetCurrentSquad().AddPawn(GetPawnFactory().CreatePawn("PunchMech", TEAM_PLAYER));
         },
         [] { return !GetCurrentSquad().IsEmpty(); }},
        {"planned shot", [] { SetPlannedShotCounter(4); }, [] { return GetPlannedShotCounter() == 4; }},
        {"grid down", [] { SetGridDown(true); }, [] { return IsGridDown(); }},
        {"tileset", [] { SetCurrentTileset("tiles_sand"); }, [] { return GetCurrentTileset() == "tiles_sand"; }},
        {"confirm", [] { RequestConfirm("Confirm_Test"); },
         [] {
             const std::string asked = TakeRequestedConfirm();
             RequestConfirm(asked);
             return asked == "Confirm_Test";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunContextOwner first;
        c.write();
        ASSERT_TRUE(c.written());
        {
            RunContextOwner second;
            EXPECT_FALSE(c.written()) << "the second context sees the first one's";
            EXPECT_EQ(&RulesContext::Bound(), &second.Get()->rules);
            {
                RunContextBinding back(*first.Get());
                EXPECT_TRUE(c.written()) << "the first context, bound again, lost its own";
                EXPECT_EQ(&RulesContext::Bound(), &first.Get()->rules);
            }
            EXPECT_FALSE(c.written()) << "the binding undone did not put the second context back";
        }
        EXPECT_TRUE(c.written()) << "the first context lost its own when the second was bound";
    }
}

TEST_F(RunContextTest, AGameOwnsTheContextItIsHandedAndItGoesWithTheGame)
{
    RunContext& testContext = RunContext::Bound();
    auto context = std::make_unique<RunContext>();
    RunContext* handed = context.get();
    lua_State* maps = nullptr;
    unsigned mapsGeneration = 0;
    {
        Game game(std::move(context));
        ASSERT_EQ(&RunContext::Bound(), handed);
        ASSERT_EQ(&GetMapSet(), &handed->rules.maps);
        ASSERT_FALSE(GetMapSet().env.Init());
        maps = GetMapSet().env.GetState();
        mapsGeneration = LuaEnv::GetStateGeneration(maps);
        SetTutorialMute(true);
    }
    EXPECT_FALSE(LuaEnv::IsStateAlive(maps, mapsGeneration));
    EXPECT_EQ(&RunContext::Bound(), &testContext);
    EXPECT_FALSE(IsTutorialMuted());

    // A game made without one runs on the context bound as it is made, which stays its maker's.
    {
        Game lent;
        EXPECT_EQ(&RunContext::Bound(), &testContext);
        SetTutorialMute(true);
    }
    EXPECT_EQ(&RunContext::Bound(), &testContext);
    EXPECT_TRUE(IsTutorialMuted());
}

TEST_F(RunContextTest, TheMapSetHandedToABoardIsTheOneItReadsAndItsMakersHandItOn)
{
    RunContext& testContext = RunContext::Bound();
    // A second run's context whose maps alone know one map, read from a folder of its own.
    const std::string dir = test_support::MakeFreshHome() + "/other_maps/";
    mkdir(dir.c_str(), 0755);
    test_support::WriteWholeFile(dir + "maphelper.lua", "function AddMap(name) end\n");
    test_support::WriteWholeFile(dir + "only_here.map", "only_here = {[\"dimensions\"] = Point(6,6)}\n");
    auto otherContext = std::make_unique<RunContext>();
    MapSet& otherMaps = otherContext->rules.maps;
    {
        RunContextBinding fill(*otherContext);
        test_support::Captured([&] { Board::LoadMapsFrom(dir); });
    }
    ASSERT_EQ(&RunContext::Bound(), &testContext);
    // The bound set is open but holds no map.
    ASSERT_FALSE(GetMapSet().env.Init());

    // A board handed a set nobody loaded reads no map, not even the empty one, and says so.
    {
        MapSet unloaded;
        Board board(g_ActiveLua, unloaded);
        const std::string log = test_support::Captured([&] { EXPECT_FALSE(board.LoadMap("null")); });
        EXPECT_NE(log.find("the maps are not loaded"), std::string::npos) << log;
    }

    // The board reads the set it is handed, not the one bound.
    Board handed(g_ActiveLua, otherMaps);
    EXPECT_EQ(&handed.Maps(), &otherMaps);
    EXPECT_TRUE(handed.LoadMap("only_here"));
    EXPECT_EQ(handed.GetSize(), Point(6, 6));
    Board unhanded(g_ActiveLua);
    test_support::Captured([&] { EXPECT_FALSE(unhanded.LoadMap("only_here")); });
    // What it saves goes into its own set too.
    EXPECT_TRUE(handed.SaveMapFile("saved_here"));
    EXPECT_EQ(otherMaps.loaded.count("saved_here"), 1u);
    EXPECT_EQ(GetMapSet().loaded.count("saved_here"), 0u);
    std::remove((Board::GetUserMapFolder() + "saved_here.map").c_str());

    // Each maker hands its set to the boards it makes (the game last: it takes the context along).
    struct Maker {
        const char* what;
        std::function<const MapSet*()> boardMaps;
    };
    const Maker makers[] = {
        {"battle", [&] { return &BoardPlayer(g_ActiveLua, otherMaps).board->Maps(); }},
        {"region's battle",
         [&] {
             IncidentRegion region(g_ActiveLua, otherMaps);
             test_support::Captured([&] { region.SetMission(1, "Mission_Test", "only_here"); });
             return region.GetBattle() ? &region.GetBattle()->board->Maps() : nullptr;
         }},
        {"ending",
         [&] {
             Ending ending(g_ActiveLua, otherMaps);
             test_support::Captured([&] { ending.Init({"A"}, 1); });
             return &ending.board->Maps();
         }},
        {"game's ending",
         [&] {
             Game game(std::move(otherContext));
             EXPECT_EQ(&GetMapSet(), &otherMaps);
             test_support::Captured([&] { game.mainMenu.ending.Init({"A"}, 1); });
             return &game.mainMenu.ending.board->Maps();
         }},
    };
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.what);
        EXPECT_EQ(maker.boardMaps(), &otherMaps);
    }
}
