// STAND-IN: one built-in default profile, no folders, files or trackers yet.
#include "game/profile/Profile.h"

void Profile::FlushBufferedSave() {}

void ScanProfiles() {}

Profile* GetProfile(const std::string&)
{
    static Profile defaultProfile;
    return &defaultProfile;
}
