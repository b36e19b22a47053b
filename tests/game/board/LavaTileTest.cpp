// A tile of the cave border saves its picture id and its crack or tentacle, and a loaded one
// shows them again (a loaded tentacle stands instead of rising).
#include <gtest/gtest.h>

#include <memory>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "game/board/LavaTile.h"
#include "tests/support/SaveRoundTrip.h"

TEST(LavaTileTest, SavedTilesReadBackWithTheirCrackOrTentacle)
{
    LuaEnv env;
    ASSERT_FALSE(env.Init());
    struct Case {
        const char* name;
        bool cracked, tentacle;
        const char* text;
    } cases[] = {
        {"plain", false, false,
         "RoundTripRecord = {[\"id\"] = \"end\", [\"cracked\"] = false, [\"tentacle\"] = false, }\n"},
        {"cracked", true, false,
         "RoundTripRecord = {[\"id\"] = \"end\", [\"cracked\"] = true, [\"tentacle\"] = false, }\n"},
        {"tentacle", false, true,
         "RoundTripRecord = {[\"id\"] = \"end\", [\"cracked\"] = false, [\"tentacle\"] = true, }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LavaTile tile;
        tile.SetTile("end");
        if (c.cracked)
            tile.SetCracked();
        if (c.tentacle)
            tile.ShowTentacle();
        EXPECT_EQ(test_support::ExpectSaveLoadSaveRoundTrip(env, tile), c.text);
    }

    ASSERT_TRUE(env.RunDataString("T = {tentacle = true}", "t"));
    LuaTable table;
    table.Assign(env.GetGlobal("T"));
    LavaTile loaded;
    loaded.Load(table);
    EXPECT_EQ(loaded.id, "1");
    EXPECT_TRUE(loaded.tentacle);
    EXPECT_FALSE(loaded.cracked);
    EXPECT_FALSE(loaded.rise.tracker.IsRunning());
}
