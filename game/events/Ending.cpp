#include "game/events/Ending.h"

#include "platform/os/Log.h"

void Ending::Init(const std::vector<std::string>& pilotNames, int runScore)
{
    names = pilotNames;
    score = runScore;
    // STAND-IN: nothing to play yet; the sequence counts as finished at once.
    active = false;
    finished = true;
    Log("Ending: started with %d pilots, score %d\n", static_cast<int>(names.size()), score);
}
