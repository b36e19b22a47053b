#pragma once
// The objective box of a battle and the objective record it lists.
// STAND-IN: the list's contents only (objectives, note line, turn counter, final-mission look);
// its drawing, mouse handling and tooltip and the script class "Objective" are missing.
#include <string>
#include <vector>

// What a completed objective pays: 0 reputation, 1 grid power, 2 cores, 3 the pod, 4 unfair power.
enum RewardCategory { REWARD_REP = 0, REWARD_POWER = 1, REWARD_CORE = 2, REWARD_POD = 3, REWARD_POWER_UNFAIR = 4 };

struct RepObj {
    std::string text;
    std::string param1;
    std::string param2;
    int category = REWARD_REP;
    int rep = 0;
    int potential = 0;
    int further = 0;
};

class ObjectiveList {
public:
    void Clear() { objectives.clear(); }
    void AddObjective(const std::string& text, int type, int value, int potential, int further)
    {
        objectives.push_back(RepObj{text, "", "", type, value, potential, further});
    }
    void AddObjective(const std::string& text, const std::string& p1, const std::string& p2, int type, int value,
                      int potential, int further)
    {
        objectives.push_back(RepObj{text, p1, p2, type, value, potential, further});
    }

    std::vector<RepObj> objectives;
    std::string note;
    int turnsLeft = -1;
    bool finalLook = false;
};
