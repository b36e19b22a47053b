#pragma once
// A pilot as the scripts describe one: type, name, experience and the two level-up skills.
#include <string>

struct PilotInfo {
    std::string type;
    std::string name;
    int xp = 0;
    int skill1 = 0;
    int skill2 = 0;

    PilotInfo(const std::string& t, const std::string& n, int x, int s1, int s2)
        : type(t), name(n), xp(x), skill1(s1), skill2(s2)
    {
    }
};
