#pragma once
// The objective box of a battle: the objectives it lists (the record is RepObj.h).
// STAND-IN: the list's contents only (objectives, note line, turn counter, final-mission look);
// its drawing, mouse handling and tooltip are missing.
#include <string>
#include <vector>

#include "game/hud/RepObj.h"

class ObjectiveList {
public:
    void Clear()
    {
        objectives.clear();
        further.clear();
    }
    void AddObjective(const std::string& text, int type, int value, int potential, int further)
    {
        AddObjective(text, "", "", type, value, potential, further);
    }
    void AddObjective(const std::string& text, const std::string& p1, const std::string& p2, int type, int value,
                      int potential, int furtherValue)
    {
        RepObj o(text, p1, p2, value, potential);
        o.category = type;
        objectives.push_back(o);
        further.push_back(furtherValue);
    }

    std::vector<RepObj> objectives;
    std::vector<int> further;
    std::string note;
    int turnsLeft = -1;
    bool finalLook = false;
};
