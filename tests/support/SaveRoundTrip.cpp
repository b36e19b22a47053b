/*
 * Writes a record as a global Lua table, runs that text in the given environment, and compares it
 * with what the reloaded record writes.
 */
#include "tests/support/SaveRoundTrip.h"

#include <gtest/gtest.h>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"

namespace test_support {

namespace {

std::string Write(const std::function<void(LuaWriter&)>& fields)
{
    LuaWriter writer;
    writer.BeginTable(kRoundTripGlobal);
    fields(writer);
    writer.EndTable();
    return writer.text;
}

}  // namespace

std::string ExpectSaveLoadSaveTexts(LuaEnv& env, const std::function<void(LuaWriter&)>& save,
                                    const std::function<void(const LuaTable&, LuaWriter&)>& reload)
{
    std::string first = Write(save);
    // Nothing of an earlier round may stand in for a table that failed to load.
    env.RunString(std::string(kRoundTripGlobal) + " = nil");
    EXPECT_TRUE(env.RunDataString(first, "roundtrip")) << first;
    LuaTable table;
    table.Assign(env.GetGlobal(kRoundTripGlobal));
    EXPECT_TRUE(table.Exists()) << first;
    // Both texts go through Write under the same global name, so only the fields can make them
    // differ.
    std::string second = Write([&](LuaWriter& w) { reload(table, w); });
    EXPECT_EQ(first, second) << "the record does not read back as it was written";
    // EXPECT checks do not stop the function, so the first text is returned even after one failed.
    return first;
}

}  // namespace test_support
