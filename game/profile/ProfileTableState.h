#pragma once
// The profile table itself: every profile found in the user folder and the current one, which the
// functions of ProfileTable.h keep. The run context holds it.
#include <string>
#include <unordered_map>
#include <vector>

#include "game/profile/Profile.h"

class LuaEnv;

struct ProfileTable {
    // The script environment every profile of the table is made in, the standby one too; handed
    // by the game's set-up (not owned).
    void SetLua(LuaEnv& env);
    // A new profile in the table's environment (one of no environment before the set-up).
    Profile MakeProfile() const;
    LuaEnv* lua = nullptr;

    std::unordered_map<std::string, Profile> table;
    std::string currentId;
    // The windows' slots: ids and visible names in the same order.
    std::vector<std::string> ids;
    std::vector<std::string> names;
    // What GetProfile gives when there is no such profile; never saved.
    Profile standby;
};

ProfileTable& GetProfileTable();
