#pragma once
// STAND-IN: the ending sequence and credits roll after a won run are not built. This keeps the
// entry the game-over summary starts (Init), the drawing and stepping it forwards, and the
// finished flag it waits for; the sequence finishes at once, so the summary follows directly.
#include <string>
#include <vector>

class Ending {
public:
    // Starts the sequence with the names of the pilots who flew the run and its score.
    void Init(const std::vector<std::string>& pilotNames, int score);
    void Render() {}
    // Any press steps the sequence.
    void Step() {}

    bool active = false;
    bool finished = true;
    std::vector<std::string> names;
    int score = 0;
};
