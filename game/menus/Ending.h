#pragma once
// The ending of a won run: the final island on its water, a flash, the explosion seen from space,
// the text that names the pilots and the people they saved, then the credits roll. The title menu
// draws it in place of itself while it is active and hands it the player's presses; the credits
// button starts the credits roll alone.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AnimTracker.h"
#include "game/battle/BattleSounds.h"

class ActiveLua;
class Board;
class MapSet;

class Ending {
public:
    // Its board reads the map set it is handed (its maker's); without one, that of the run bound
    // as it is made.
    Ending(ActiveLua& lua, MapSet& maps);
    explicit Ending(ActiveLua& lua);
    ~Ending();
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

    // Starts the ending for the pilots' display names and the run's count of people saved.
    void Init(const std::vector<std::string>& pilotNames, int peopleSaved);
    // The credits roll alone.
    void StartCreditsOnly();
    void Render();
    // A press of the player: starts the credits once the victory text stands, ends them after.
    void Step();
    void MarkLightColumns();
    // The names line of the victory text: the human pilots' names, the artificial ones counted.
    static std::string NamesLine(const std::vector<std::string>& names);

    bool active = false;
    // The script environment the ending's board runs in (not owned).
    ActiveLua* lua;
    // The maps its board reads (not owned).
    MapSet* maps;
    // Declared before the board, so that it outlives it.
    BattleSounds feedback;
    std::unique_ptr<Board> board;
    AnimTracker pulse{2.0f, false, true};
    AnimTracker shake{1.0f, false, true};
    AnimTracker stateTimer{3.0f, false, false};
    int state = 0;
    std::vector<std::string> pilotNames;
    int peopleSaved = 0;
    bool finished = false;
    float scroll = -1.0f;
    bool creditsOnly = false;

private:
    void DrawSpace(float p);
    void DrawText(float p);
    void DrawCredits(int cx, int font);
    void DrawPrompt(int font);
};

// The space or water background of the title screens; the mirrored tiles keep their pattern from
// frame to frame.
void DrawSpaceBackground(bool water);
// Forgets which background tiles are drawn mirrored, as a fresh start of the program has it.
void ResetSpaceBackground();
// Which background tiles are drawn mirrored, one flag a tile (the run context holds it).
std::vector<bool>& SpaceTileMirrors();
