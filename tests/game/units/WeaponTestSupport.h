#pragma once
// A small board for weapon tests: it answers the weapon's questions about units and spaces from a
// few fields and records every mark, threat, alert and executed effect, so that a test sees exactly
// what a weapon asked the board to do. Plus a fixture that loads the test content's scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/board/BoardTypes.h"
#include "game/board/SkillEffect.h"
#include "game/board/WeaponTarget.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/WeaponScript.h"
#include "game/battle/BattleEvents.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "support/TestContent.h"
#include "support/LogCapture.h"

struct TestUnit {
    int id = -1;
    int team = TEAM_ENEMY;
    bool boosted = false;
    std::string type = "Scuttler";
};

struct SpaceMark {
    Point p;
    int code;
    int style;
    bool operator==(const SpaceMark& o) const { return p == o.p && code == o.code && style == o.style; }
};

struct ArcMark {
    Point from;
    Point to;
    GL_Color colour;
    int style;
};

class TestBoard : public WeaponTarget {
public:
    explicit TestBoard(int w = 8, int h = 8) : width(w), height(h) {}

    // What the weapons report is counted and kept as a battle's board counts and keeps it.
    void Report(const FeedbackEvent& event) const override
    {
        static BattleEvents record{g_ActiveLua};
        static AchievementRules achievements;
        record.Report(event);
        achievements.Report(event);
    }

    bool IsValid(int x, int y) const override { return x >= 0 && y >= 0 && x < width && y < height; }
    Point GetSize() const override { return Point(width, height); }
    bool IsPawnSpace(const Point& p) const override { return units.count(p) != 0; }
    bool IsPawnSpace(const Point& p, bool) const override { return IsPawnSpace(p); }
    std::string GetPawnType(const Point& p) const override
    {
        auto it = units.find(p);
        return it == units.end() ? "" : it->second.type;
    }
    bool IsPawnTeam(const Point& p, int team) const override
    {
        auto it = units.find(p);
        if (it == units.end())
            return team == TEAM_ANY;
        return team == TEAM_ANY || it->second.team == team;
    }
    bool IsPawnIdTeam(int id, int team) const override
    {
        for (const auto& entry : units)
            if (entry.second.id == id)
                return entry.second.team == team;
        return false;
    }
    bool IsPawnIdBoosted(int id) const override
    {
        for (const auto& entry : units)
            if (entry.second.id == id)
                return entry.second.boosted;
        return false;
    }
    bool IsFriendlyOccupied(int x, int y) const override
    {
        auto it = units.find(Point(x, y));
        return (it != units.end() && it->second.team != TEAM_ENEMY) || buildings.count(Point(x, y)) != 0;
    }
    bool IsTerrain(const Point& p, int terrain) const override
    {
        return terrain == TERRAIN_WATER && water.count(p) != 0;
    }
    bool IsCursorSpace(int x, int y) const override { return cursor == Point(x, y); }
    bool IsBusy() const override { return busy; }

    void MarkSpaceColor(const Point& p, const GL_Color& c) override { colours.emplace_back(p, c); }
    void MarkSpaceDamage(const SpaceDamage& d) override { damageMarks.push_back(d); }
    void AddSpaceMark(int x, int y, int code, int style) override { spaceMarks.push_back({Point(x, y), code, style}); }
    void MarkArc(const Point& from, const Point& to, const GL_Color& c, int style) override
    {
        arcs.push_back({from, to, c, style});
    }
    void MarkPath(const PointList& path, bool queued, int team) override { paths.emplace_back(path, queued, team); }
    void AddPreviewMove(int x1, int y1, int x2, int y2) override { moves.emplace_back(Point(x1, y1), Point(x2, y2)); }
    void MarkThreatened(int x, int y) override { threatened.push_back(Point(x, y)); }
    void AddAlert(const Point& p, const std::string& text) override { alerts.emplace_back(p, text); }
    void ExecuteSkillEffect(const SkillEffect& effect, bool fresh) override
    {
        executed.push_back(effect);
        executedFresh.push_back(fresh);
    }

    void ClearMarks()
    {
        colours.clear();
        damageMarks.clear();
        spaceMarks.clear();
        arcs.clear();
        paths.clear();
        moves.clear();
        threatened.clear();
    }

    struct PointLess {
        bool operator()(const Point& a, const Point& b) const { return std::tie(a.x, a.y) < std::tie(b.x, b.y); }
    };

    int width;
    int height;
    std::map<Point, TestUnit, PointLess> units;
    std::map<Point, bool, PointLess> buildings;
    std::map<Point, bool, PointLess> water;
    Point cursor{-1, -1};
    bool busy = false;

    std::vector<std::pair<Point, GL_Color>> colours;
    std::vector<SpaceDamage> damageMarks;
    std::vector<SpaceMark> spaceMarks;
    std::vector<ArcMark> arcs;
    std::vector<std::tuple<PointList, bool, int>> paths;
    std::vector<std::pair<Point, Point>> moves;
    std::vector<Point> threatened;
    std::vector<std::pair<Point, std::string>> alerts;
    std::vector<SkillEffect> executed;
    std::vector<bool> executedFresh;
};

// Loads the test content's scripts (tests/fixtures/content/) into the global environment, so that
// the weapon rules are checked on weapons whose numbers stay put while the sample game changes;
// every test starts with clean game events, passives, counters and an empty property cache.
class WeaponScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testContent = std::make_unique<test_support::UseTestContent>();
        ASSERT_TRUE(testContent->Ok()) << test_support::TestGameDir();
        ResetGameEvents();
        ClearPassiveSkills();
        GetProfile("")->achievement_tracker.counters.clear();
        FlushWeaponPropertyCache();
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        ResetWeaponScriptCalls();
    }
    void TearDown() override
    {
        g_ActiveLua.Close();
        FlushWeaponPropertyCache();
        ClearPassiveSkills();
        ResetGameEvents();
        testContent.reset();
    }

    // Runs a chunk in the script environment and fails the test on an error.
    void Run(const std::string& code)
    {
        std::string error = g_ActiveLua.RunString(code);
        ASSERT_EQ(error, "") << code;
    }

    // What a call printed.
    template <typename F>
    static std::string Captured(F&& f)
    {
        test_support::LogCapture logged;
        f();
        return logged.Take();
    }

    std::unique_ptr<test_support::UseTestContent> testContent;
};
