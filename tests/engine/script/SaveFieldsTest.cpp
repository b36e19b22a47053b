// The field visitor: one field list gives the writer's exact text and reads back with the
// defaults, the conditions, the nested records and the number formats the save files use.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "tests/support/SaveRoundTrip.h"

namespace {

// count is visited without a default and tag with one, which covers both plain forms inside a
// nested record.
struct Inner {
    int count = 0;
    std::string tag = "none";
    template <class V>
    void VisitFields(V& v)
    {
        v("count", count);
        v("tag", tag, "none");
    }
};

// Holds a member for each form of visitor call. Several initial values differ from the defaults
// given in VisitFields, such as number with 0 against 3, so a field that was read as its default
// can be told from one that was not touched.
struct Sample {
    int number = 0;
    bool flag = false;
    std::string name;
    Point where{-1, -1};
    std::vector<int> ints;
    std::vector<std::string> words;
    std::vector<bool> bools;
    int sparse = 0;
    bool hasExtra = false;
    int extra = 9;
    int kept = 5;
    float delay = 0.0f;
    float seconds = 0.0f;
    int twice = 0;
    Inner inner;
    std::string custom;

    template <class V>
    void VisitFields(V& v)
    {
        // The calls run in this order for saving and loading alike, so moving one changes the
        // saved text.
        v("number", number, 3);
        v("flag", flag, true);
        v("name", name, "nobody");
        v("where", where, Point(-1, -1));
        v.NewLine();
        v("ints", ints);
        v("words", words);
        v("bools", bools);
        // Written only while the value differs from the default, so a 0 leaves no trace in the
        // text.
        v.Optional("sparse", sparse, 0);
        // Depends on hasExtra, which is not saved itself, so the record being loaded must have it
        // set beforehand.
        v.When(hasExtra, "extra", extra, 9);
        // With keep there is no default: a missing or wrong field leaves the member as it was.
        v("kept", kept, savefields::keep);
        v("delay", savefields::Fixed{delay}, 0.0f);
        // The member holds seconds and the text milliseconds, so 1.5 is saved as 1500.000000.
        v("time", savefields::Milliseconds{seconds}, 0);
        // Saves a derived value and hands the number read to the callback: 4 is written as 8 and
        // halved on the way back.
        v.Computed("twice", twice * 2, [&](int saved) { twice = saved / 2; }, 0);
        v.Record("inner", inner);
        // Both directions are left to the callbacks, so the reading one has to supply its own
        // fallback, "?".
        v.Custom(
            "custom", [&](LuaWriter& w, const std::string& key) { w.AddField(key, "\"" + custom + "\""); },
            [&](const LuaTable& t, const std::string& key) { custom = t.GetString(key, "?"); });
    }
    void Save(LuaWriter& w) const { savefields::SaveFields(*this, w); }
    void Load(const LuaTable& t) { savefields::LoadFields(*this, t); }
};

class SaveFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(env.Init()); }
    // The loader runs statements, so the bare table text is first turned into an assignment to the
    // global T.
    LuaTable Read(const std::string& text)
    {
        EXPECT_TRUE(env.RunDataString("T = " + text, "t")) << text;
        LuaTable table;
        table.Assign(env.GetGlobal("T"));
        return table;
    }
    LuaEnv env;
};

}  // namespace

TEST_F(SaveFieldsTest, OneFieldListWritesTheWritersTextAndReadsItBack)
{
    Sample s;
    s.number = -4;
    s.name = "a \"b\"";
    s.where = Point(2, 7);
    s.ints = {1, 2};
    s.words = {"x"};
    s.bools = {true, false};
    // Equal to its default, so the expected text has no "sparse" entry.
    s.sparse = 0;
    s.hasExtra = true;
    s.extra = 11;
    s.delay = 0.25f;
    s.seconds = 1.5f;
    s.twice = 4;
    s.inner.count = 2;
    s.custom = "c";
    // The condition of a conditional field is the record's own: the fresh record shares it.
    std::string text = test_support::ExpectSaveLoadSaveRoundTrip(env, s, [] {
        Sample fresh;
        fresh.hasExtra = true;
        return fresh;
    });
    EXPECT_EQ(text,
              "RoundTripRecord = {[\"number\"] = -4, [\"flag\"] = false, [\"name\"] = \"a \\\"b\\\"\", "
              "[\"where\"] = Point(2,7), \n"
              "[\"ints\"] = {1, 2, },\n[\"words\"] = {\"x\", },\n[\"bools\"] = {true, false, },\n"
              "[\"extra\"] = 11, [\"kept\"] = 5, [\"delay\"] = 0.250000, [\"time\"] = 1500.000000, "
              "[\"twice\"] = 8, [\"inner\"] = {[\"count\"] = 2, [\"tag\"] = \"none\", },\n"
              "[\"custom\"] = \"c\", }\n");

    // The optional field appears once it differs from its default; the conditional one goes.
    s.sparse = 6;
    s.hasExtra = false;
    // A plain Sample will do here because hasExtra is false in both records.
    text = test_support::ExpectSaveLoadSaveRoundTrip(env, s, [] { return Sample(); });
    // "kept" directly after "sparse" shows that the conditional field between them was left out.
    EXPECT_NE(text.find("[\"sparse\"] = 6, [\"kept\"]"), std::string::npos) << text;
    EXPECT_EQ(text.find("extra"), std::string::npos) << text;
}

TEST_F(SaveFieldsTest, MissingAndDamagedFieldsReadTheirDefaults)
{
    struct Case {
        const char* name;
        const char* table;
        // The count expected in the nested record, which starts at 8 in both cases.
        int innerCount;
    } cases[] = {
        // A record without its table keeps its values; a damaged table reads as its defaults.
        {"empty table", "{}", 8},
        {"every field of the wrong kind",
         "{number = \"1\", flag = 1, name = 4, where = 3, ints = 5, words = {1}, bools = \"t\", sparse = {}, "
         "extra = true, kept = \"k\", delay = \"d\", time = {}, twice = false, inner = 7, custom = 1}",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        // These members start away from their defaults so that both a reset and a kept value
        // become visible.
        s.kept = 42;
        s.inner.count = 8;
        s.ints = {9};
        s.Load(Read(c.table));
        EXPECT_EQ(s.number, 3);
        EXPECT_TRUE(s.flag);
        EXPECT_EQ(s.name, "nobody");
        EXPECT_EQ(s.where, Point(-1, -1));
        EXPECT_TRUE(s.ints.empty());
        EXPECT_TRUE(s.words.empty());
        EXPECT_TRUE(s.bools.empty());
        EXPECT_EQ(s.sparse, 0);
        EXPECT_EQ(s.extra, 9);
        EXPECT_EQ(s.kept, 42) << "the member keeps its value";
        EXPECT_EQ(s.delay, 0.0f);
        EXPECT_EQ(s.seconds, 0.0f);
        EXPECT_EQ(s.twice, 0);
        // An absent "inner" leaves the 8 alone, while inner = 7 is present but no table, so its
        // fields are read as missing and count becomes 0.
        EXPECT_EQ(s.inner.count, c.innerCount);
        EXPECT_EQ(s.custom, "?");
    }

    // A nested table that is there is read with its own defaults; milliseconds read whole.
    Sample s;
    s.inner.tag = "old";
    s.Load(Read("{inner = {count = 3}, time = 2500.9, delay = 0.5}"));
    EXPECT_EQ(s.inner.count, 3);
    // The nested table is there but has no tag, so "old" gives way to the default.
    EXPECT_EQ(s.inner.tag, "none");
    // 2500.9 is cut to 2500 before the division, giving 2.5 and not 2.5009.
    EXPECT_FLOAT_EQ(s.seconds, 2.5f);
    EXPECT_FLOAT_EQ(s.delay, 0.5f);
}

TEST_F(SaveFieldsTest, NumbersThatAreNotFiniteAreWrittenAsZero)
{
    // Printed as C does it, infinity would come out as a word, which Lua would read as a variable
    // name and not as a number.
    EXPECT_EQ(savefields::FormatFixed(std::numeric_limits<double>::infinity()), "0.000000");
    EXPECT_EQ(savefields::FormatFixed(-std::numeric_limits<double>::quiet_NaN()), "0.000000");
    EXPECT_EQ(savefields::FormatFixed(-2.5), "-2.500000");
}
