#pragma once
// Player profiles.
#include <string>

class Profile {
public:
    void FlushBufferedSave();
};

void ScanProfiles();
// The profile with the id; the current one for ""; never null.
Profile* GetProfile(const std::string& id);
