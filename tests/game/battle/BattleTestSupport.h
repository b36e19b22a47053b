#pragma once
// Whole battles run headless on the sample content or the test content (as the test chooses): the
// content's scripts, missions and maps, a squad of three mechs with the ids 0, 1 and 2, a seeded
// generator, and a scripted player that either fights (fires at enemies, walks toward them) or
// passes every turn.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "support/RecordingFeedback.h"
#include "support/ScopedState.h"
#include "support/TestContent.h"
#include "support/TestHome.h"
#include "game/units/UnitTestSupport.h"
#include "support/LogCapture.h"

namespace battle_test {

class BattleFixture : public unit_test::UnitFixture {
protected:
    explicit BattleFixture(unit_test::Content which = unit_test::Content::Sample) : UnitFixture(which) {}

    void SetUp() override
    {
        UnitFixture::SetUp();
        test_support::LogCapture logged;
        Board::LoadMapsFrom(contentSet == unit_test::Content::Test ? test_support::TestGameDir() + "maps/"
                                                                   : test_support::SampleContentDir() + "maps/");
        logged.Take();
        ResetGameEvents();
        ClearUsedMaps();
        LuaEnv::AllowInDataFiles("CreateEffect");
        SetTileset("grass");
        // A quarter of a second per frame keeps the battles short in frames.
        battleFrameDelta.emplace(g_fFrameDelta, 4.0f);
        // The scripted players end their turns without the question about units that could still act.
        noConfirm.emplace("no_confirm", 1);
    }
    void TearDown() override
    {
        battles.clear();
        recorders.clear();
        battleFrameDelta.reset();
        noConfirm.reset();
        UnitFixture::TearDown();
    }

    // The squad's mechs in the order the squad lists them, with the ids 0, 1 and 2.
    Squad MakeSquad()
    {
        Squad squad;
        const char* types[] = {"PunchMech", "BoltMech", "MortarMech"};
        for (int i = 0; i < 3; ++i) {
            Pawn* mech = GetPawnFactory().CreatePawn(types[i], TEAM_PLAYER);
            mech->SetTeam(TEAM_PLAYER);
            mech->SetMech();
            mech->SetId(i);
            squad.AddPawn(mech);
        }
        return squad;
    }

    // A fresh battle of the mission, begun with the squad off the board.
    BoardPlayer& NewBattle(const std::string& mission, const std::string& map = "")
    {
        battles.push_back(std::make_unique<BoardPlayer>(g_ActiveLua));
        BoardPlayer& b = *battles.back();
        Record(b);
        b.StartMission(0, 1, mission, map);
        b.AddSquad(MakeSquad());
        b.BeginBattle();
        return b;
    }

    // A battle object as the region makes it before loading a saved battle into it.
    BoardPlayer& EmptyBattle()
    {
        battles.push_back(std::make_unique<BoardPlayer>(g_ActiveLua));
        Record(*battles.back());
        return *battles.back();
    }

    void Frame(BoardPlayer& b)
    {
        UpdateGameEvents();
        saveRequests += GetGameEventCount(EVENT_SAVE) > 0 ? 1 : 0;
        b.Update();
    }

    // Runs frames until the test holds; false when it did not within the limit.
    bool RunUntil(BoardPlayer& b, const std::function<bool()>& done, int maxFrames = 4000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frame(b);
        }
        return done();
    }

    // Deployment: the mechs on the first free spaces of the given list (the zone when empty).
    void Deploy(BoardPlayer& b, std::vector<Point> spaces = {})
    {
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        Frame(b);
        PlaceMechs(b, spaces);
        if (HasFatalFailure())
            return;
        b.ConfirmDeployment();
    }
    // The mechs placed as Deploy places them, the deployment not yet confirmed.
    void PlaceMechs(BoardPlayer& b, std::vector<Point> spaces = {})
    {
        if (spaces.empty())
            spaces = b.deployZone;
        size_t next = 0;
        for (int id = 0; id < 3; ++id) {
            while (next < spaces.size() && b.board->IsPawnSpace(spaces[next]))
                ++next;
            ASSERT_LT(next, spaces.size());
            b.iDeployStep = id;
            ASSERT_TRUE(b.PlaceMech(spaces[next])) << spaces[next].GetString();
        }
    }

    // The player's turn has begun and its banner is over.
    bool ReachPlayerTurn(BoardPlayer& b)
    {
        return RunUntil(b, [&] {
            return (b.iState == PHASE_PLAYER && !b.IsBannerShowing() && !b.IsBoardBusy()) ||
                   b.iState == PHASE_OVER || b.iState == PHASE_LEFT;
        });
    }

    // Waits until the board has carried out what was fired.
    void Settle(BoardPlayer& b)
    {
        RunUntil(b, [&] { return !b.board->IsBusy(); }, 400);
    }

    // How many enemies a weapon's effect at the target would hit, or -1 when it would hit the
    // player's own units.
    static int Hits(Board& board, Pawn* mech, int weapon, const Point& target)
    {
        mech->ArmWeapon(weapon);
        mech->SetTarget(target);
        std::shared_ptr<Skill> skill = mech->GetSkill(weapon);
        if (!skill)
            return 0;
        int hits = 0;
        for (const SpaceDamage& d : skill->GetEffect().effect) {
            if (d.iDamage <= 0)
                continue;
            if (board.IsPawnTeam(d.loc, TEAM_PLAYER))
                return -1;
            if (board.IsPawnTeam(d.loc, TEAM_ENEMY))
                ++hits;
        }
        return hits;
    }

    bool FireAtEnemy(BoardPlayer& b, Pawn* mech)
    {
        for (int weapon = 1; weapon < mech->GetWeaponCount(); ++weapon) {
            for (const Point& t : mech->GetTargetArea(weapon, mech->GetSpace())) {
                if (Hits(*b.board, mech, weapon, t) > 0) {
                    mech->UseWeapon(weapon, t);
                    b.OnPlayerAction(mech, weapon);
                    Settle(b);
                    return true;
                }
            }
        }
        mech->ArmWeapon(-1);
        return false;
    }

    // A fighting player: each mech fires when an enemy is in reach, else walks toward the nearest
    // enemy and tries again; then the turn ends.
    void FightTurn(BoardPlayer& b)
    {
        for (Pawn* mech : b.board->GetTeamPawns(4)) {
            if (mech->IsDead() || b.iState != PHASE_PLAYER)
                continue;
            if (FireAtEnemy(b, mech))
                continue;
            std::vector<Pawn*> enemies;
            for (Pawn* pawn : b.board->pawns)
                if (pawn->GetTeam() == TEAM_ENEMY && !pawn->IsDead())
                    enemies.push_back(pawn);
            if (enemies.empty())
                continue;
            Point best = mech->GetSpace();
            int bestDistance = INT_MAX;
            for (const Point& p : mech->GetTargetArea(0, mech->GetSpace())) {
                if (b.board->IsPawnSpace(p))
                    continue;
                for (Pawn* e : enemies) {
                    int d = std::abs(e->GetSpace().x - p.x) + std::abs(e->GetSpace().y - p.y);
                    if (d >= 2 && d < bestDistance) {
                        bestDistance = d;
                        best = p;
                    }
                }
            }
            if (best != mech->GetSpace()) {
                mech->SetUndoPoint(best);
                mech->UseWeapon(0, best);
                b.OnPlayerAction(mech, 0);
                Settle(b);
            }
            FireAtEnemy(b, mech);
        }
        if (b.iState == PHASE_PLAYER)
            b.EndTurnPressed();
    }

    // The battle table as the run save holds it, read back as the region reads it.
    std::string SaveText(BoardPlayer& b)
    {
        LuaWriter w;
        w.BeginTable("player");
        b.SaveBattle(w);
        w.EndTable();
        return w.text;
    }
    LuaTable ReadSave(const std::string& text)
    {
        EXPECT_TRUE(g_ActiveLua.RunDataString(text, "battle save")) << text;
        return LuaTable("player");
    }

    // From here on the battle's listener hands everything it hears to a recording listener of the
    // test (which only keeps them: the battle's own listener acts on them).
    void Record(BoardPlayer& b)
    {
        auto& recorder = recorders[&b];
        recorder = std::make_unique<RecordingFeedback>();
        recorder->forwarding = false;
        b.feedback.observer = recorder.get();
    }

    // The battle screen's steps, sounds and music of the battle, in order.
    std::vector<std::string> ScreenEvents(const BoardPlayer& b) const
    {
        std::vector<std::string> steps;
        auto it = recorders.find(&b);
        if (it == recorders.end()) {
            ADD_FAILURE() << "the battle is not recorded (Record)";
            return steps;
        }
        for (const FeedbackEvent& e : it->second->events)
            if (e.kind == FeedbackKind::ScreenEvent)
                steps.push_back(e.cue);
        return steps;
    }

    int Count(const BoardPlayer& b, const std::string& what) const
    {
        std::vector<std::string> steps = ScreenEvents(b);
        return static_cast<int>(std::count(steps.begin(), steps.end(), what));
    }

    int CountPrefix(const BoardPlayer& b, const std::string& prefix) const
    {
        std::vector<std::string> steps = ScreenEvents(b);
        return static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    // Declared before the battles: they outlive them.
    std::map<const BoardPlayer*, std::unique_ptr<RecordingFeedback>> recorders;
    std::vector<std::unique_ptr<BoardPlayer>> battles;
    // The frame length and the setting the battles run with, put back when the test ends.
    std::optional<test_support::ScopedValue<float>> battleFrameDelta;
    std::optional<test_support::ScopedSetting> noConfirm;
    int saveRequests = 0;
};

}  // namespace battle_test
