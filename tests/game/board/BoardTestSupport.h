#pragma once
// Small boards built in code for the board's rule tests, and units the test owns.
#include <memory>
#include <string>
#include <vector>

#include "game/board/Board.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "game/units/Pawn.h"
#include "support/BoardSettle.h"
#include "support/RecordingFeedback.h"

struct BoardFixture {
    // The units outlive the board, which lets go of them when it is destroyed.
    std::vector<std::unique_ptr<Pawn>> units;
    // What the rules reported on the board (declared first: it outlives the board).
    RecordingFeedback feedback;
    Board board{g_ActiveLua};

    explicit BoardFixture(int w = 8, int h = 8)
    {
        board.SetFeedback(&feedback);
        board.width = w;
        board.height = h;
        board.ResetBoard();
    }
    // The units die before the board (members go in reverse order): the board must let go of them
    // first, or its clean-up reaches into freed units.
    ~BoardFixture() { board.DetachPawns(); }

    // Lays terrain from rows of letters: . road, B building, R rubble, W water, M mountain,
    // I ice, F forest, S sand, H hole.
    void Lay(const std::vector<std::string>& rows)
    {
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                int t = TERRAIN_ROAD;
                switch (rows[y][x]) {
                case 'B': t = TERRAIN_BUILDING; break;
                case 'R': t = TERRAIN_RUBBLE; break;
                case 'W': t = TERRAIN_WATER; break;
                case 'M': t = TERRAIN_MOUNTAIN; break;
                case 'I': t = TERRAIN_ICE; break;
                case 'F': t = TERRAIN_FOREST; break;
                case 'S': t = TERRAIN_SAND; break;
                case 'H': t = TERRAIN_HOLE; break;
                default: break;
                }
                BoardSpace& space = board.GetSpace(static_cast<int>(x), static_cast<int>(y));
                space.SetTerrain(t);
                if (t == TERRAIN_BUILDING) {
                    space.health.SetMax(2);
                    space.health.value = 2;
                }
            }
        }
        board.RecountBuildings();
        board.ClearCache();
    }

    Pawn* Unit(int team, const Point& p, const std::string& type = "TestUnit")
    {
        units.push_back(std::make_unique<Pawn>(g_ActiveLua, team, type));
        Pawn* pawn = units.back().get();
        // The test types have no script table: a sturdy pushable ground unit of 3 health.
        pawn->iBaseHealth = 3;
        pawn->state.health = ValueBar(3, 3);
        pawn->iMoveSpeed = 3;
        pawn->bPushable = true;
        pawn->iImpactMaterial = IMPACT_METAL;
        pawn->SetId(static_cast<int>(units.size()) + 100);
        board.AddPawn(pawn, p);
        return pawn;
    }

    Pawn* Mech(const Point& p)
    {
        Pawn* pawn = Unit(1, p, "TestMech");
        pawn->SetMech();
        return pawn;
    }

    // Runs the board until nothing is busy (bounded).
    void Settle(int maxFrames = 600) { test_support::SettleBoard(board, maxFrames); }
};
