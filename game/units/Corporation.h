#pragma once
// A corporation: the owner of an island, read from the script table named after its id
// ("Corp_Grass" ...): names, CEO, pictures, tile set, music and colour. A plain record copied by
// value; the current one is a program-wide record that the campaign replaces when it enters an
// island, opens the final region or loads a run.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"

class LuaEnv;
struct Island;

struct Corporation {
    std::string name;
    std::string ceo_personality;
    std::string ceo_image;
    std::string office;
    std::string welcome;
    std::string ceo_name;
    std::string pilot;
    std::string tileset;
    std::string bark_name;
    // Battle tracks (event paths), from the script key "Music".
    std::vector<std::string> music;
    // Map music (event paths), from the script key "Map"; only the last entry is played.
    std::vector<std::string> map_music;
    GL_Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string description;
    std::string environment;
    // The campaign's sector when this record became the current corporation.
    int sector = 0;

    // Fills the island's corporation id and record from the script table named `id`; a missing
    // table gives a record of defaults.
    static void Load(LuaEnv& lua, Island& island, const std::string& id);

    // A copy of the current corporation record.
    static Corporation Current();
    static void SetCurrent(const Corporation& corporation);
    // An empty record becomes current (tests, a new run).
    static void ResetCurrent();
};

// The last entry of the corporation's map music list, or "" when the list is empty.
std::string LastStringOrEmpty(const Corporation& corporation);

// The copy of the current corporation (the script method GetCorp returns the same).
inline Corporation GetCurrentCorporation() { return Corporation::Current(); }
