// Every battle the sample islands offer, drawn headless over the built sample archive from its
// start through deployment into the first player turn, over several seeds (each picks other
// terrain, weather and maps): no picture the board, its units or its panels ask for may be missing,
// or the player sees the null image. The registry logs each missing name once.
#include <functional>
#include <string>
#include <vector>

#include "support/HeadlessResources.h"
#include "BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/script/Random.h"
#include "support/LogCapture.h"

namespace {

using battle_test::BattleFixture;

class SampleBattleArtTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    }
    void TearDown() override
    {
        StopDrawRecording();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }

    // Updates and draws one frame of the battle.
    void DrawnFrame(BoardPlayer& b)
    {
        Frame(b);
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.Draw();
    }

    unsigned int nextTexture = 0;
    DrawRecorder rec;
};

// The lines the registry logged for pictures it does not have.
std::vector<std::string> MissingImages(const std::string& log)
{
    std::vector<std::string> missing;
    const std::string key = "Image not found: ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        missing.push_back(log.substr(at + key.size(), log.find('\n', at) - at - key.size()));
    return missing;
}

TEST_F(SampleBattleArtTest, EveryIslandBattleIsDrawnWithoutAMissingPicture)
{
    const char* missions[] = {"Mission_Purge", "Mission_Ambush", "Mission_Hold",  "Mission_Ridge",
                              "Mission_Harbor", "Mission_Crossing", "Mission_Tower", "Mission_Final"};
    for (const char* mission : missions) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SeedRandom(seed * 7919u);
            ClearUsedMaps();
            test_support::LogCapture logged;
            BoardPlayer& b = NewBattle(mission);
            bool deploying = false;
            for (int i = 0; i < 400 && !deploying; ++i) {
                DrawnFrame(b);
                deploying = b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing();
            }
            // The deployment screen, as the player first sees the board.
            for (int i = 0; i < 12; ++i)
                DrawnFrame(b);
            if (deploying) {
                Deploy(b);
                for (int i = 0; i < 400 && !(b.iState == PHASE_PLAYER && !b.IsBannerShowing()); ++i)
                    DrawnFrame(b);
                DrawnFrame(b);
            }
            std::string log = logged.Take();
            EXPECT_TRUE(deploying) << mission << " seed " << seed << " never reached deployment";
            for (const std::string& name : MissingImages(log))
                ADD_FAILURE() << mission << " seed " << seed << ": missing picture " << name;
            battles.clear();
        }
    }
}

// The spaces under a unit are marked by what they are (forest, sand, cracked ice or ground, a
// teleporter pad); a buried device glints under ice, a mountain or rubble. Each mark is a picture
// the sample must have: the battles above only meet some of them, by chance.
TEST_F(SampleBattleArtTest, EveryMarkUnderAUnitAndEveryBuriedDeviceHasItsPicture)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* enemy = nullptr;
    for (Pawn* p : b.board->pawns)
        if (p->GetTeam() == TEAM_ENEMY && !p->IsDead())
            enemy = p;
    ASSERT_NE(enemy, nullptr);
    const Point at = enemy->GetSpace();
    BoardSpace& under = b.board->GetSpace(at);
    struct Mark {
        const char* what;
        std::function<void(BoardSpace&)> set;
    };
    const Mark marks[] = {
        {"forest", [](BoardSpace& s) { s.SetTerrain(TERRAIN_FOREST); }},
        {"sand", [](BoardSpace& s) { s.SetTerrain(TERRAIN_SAND); }},
        // The selected space's yellow outline has a sand form of its own.
        {"selected sand",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_SAND);
             s.SetSelected(true);
         }},
        {"cracked ice",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_ICE);
             s.health.value = 1;
         }},
        {"cracked ground",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_ROAD);
             s.state.cracked = true;
         }},
        {"teleporter A", [](BoardSpace& s) { s.iTeleport = 1; }},
        {"teleporter B", [](BoardSpace& s) { s.iTeleport = 2; }},
    };
    // A space away from the unit for the buried device.
    Point free(-1, -1);
    for (int x = 0; x < 8 && free.x < 0; ++x)
        for (int y = 0; y < 8 && free.x < 0; ++y)
            if (!b.board->IsPawnSpace(Point(x, y)) && !b.board->IsTerrain(Point(x, y), TERRAIN_BUILDING))
                free = Point(x, y);
    ASSERT_TRUE(b.board->IsValid(free));
    BoardSpace& device = b.board->GetSpace(free);
    const Mark buried[] = {
        {"device under ice",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_ICE);
             s.state.secret = 1;
         }},
        {"device under a mountain",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_MOUNTAIN);
             s.state.secret = 1;
         }},
        {"device in water",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_WATER);
             s.state.secret = 2;
         }},
        {"device in rubble",
         [](BoardSpace& s) {
             s.SetTerrain(TERRAIN_RUBBLE);
             s.state.secret = 2;
         }},
    };
    auto check = [&](const Mark& mark, BoardSpace& space) {
        test_support::LogCapture logged;
        mark.set(space);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.Draw();
        }
        for (const std::string& name : MissingImages(logged.Take()))
            ADD_FAILURE() << mark.what << ": missing picture " << name;
        space.SetTerrain(TERRAIN_ROAD);
        space.state.cracked = false;
        space.state.secret = 0;
        space.iTeleport = 0;
        space.SetSelected(false);
    };
    for (const Mark& mark : marks)
        check(mark, under);
    for (const Mark& mark : buried)
        check(mark, device);
}

}  // namespace
