#pragma once
// The mission result window.
// STAND-IN: what the battle hands it (board, mechs, result, title, reward, pod and closing line)
// and its open flag; the window's drawing and animation are missing.
#include <string>
#include <vector>

#include "game/campaign/Effect.h"
#include "game/hud/ObjectiveList.h"

class Board;
class Pawn;

class VictoryScreen {
public:
    // The reputation the objectives pay.
    void ComputeReward(const std::vector<RepObj>& list)
    {
        objectives = list;
        reward = 0;
        for (const RepObj& o : list)
            reward += o.rep;
    }
    void SetMission(const Effect& pod, bool isSecret, int state)
    {
        podReward = pod;
        secret = isSecret;
        podState = state;
    }
    void Open() { open = true; }
    bool IsOpen() const { return open; }
    // Drawn by the battle in place of the board once the battle has been left (see above: the
    // window's own drawing is still missing).
    void Draw() { ++drawCount; }
    int drawCount = 0;

    Board* board = nullptr;
    std::vector<Pawn*> mechs;
    int victory = 2;
    std::string title;
    std::vector<RepObj> objectives;
    int reward = 0;
    Effect podReward;
    bool secret = false;
    int podState = 0;
    std::string closing;
    bool open = false;
};
