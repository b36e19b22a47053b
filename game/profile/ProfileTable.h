#pragma once
// Every profile found in the user folder, the current one, and the two parallel lists the profile
// windows draw their slots from; the squad-index vocabulary (achievement prefix, display name,
// unlock cost) that profiles, achievements and the squad list share.
//
// A profile id names a folder ("profile_" + id) inside the user folder, so it is held to
// [A-Za-z0-9_-]{1,32} wherever it comes from: a typed name, a folder name or "last_profile".
#include <string>
#include <vector>

class Profile;

// The profile of that id, the current one for ""; the default profile (never saved) when there is
// no such profile. Never null.
Profile* GetProfile(const std::string& id);
bool HasCurrentProfile();
// The current profile's folder, or "" without a current profile.
std::string GetProfileFolder();
std::vector<std::string> GetProfileIds();
std::vector<std::string> GetProfileNames();
bool ProfileNameExists(const std::string& name);
// Rebuilds the table from the user folder and selects "last_profile".
void ScanProfiles();
void LoadProfileFolder(const std::string& id);
// Makes a profile from a typed name and selects it; false when its file could not be written.
bool CreateProfile(const std::string& name, bool tips);
std::string MakeProfileId(const std::string& name);
void SetCurrentProfile(const std::string& id);
bool DeleteProfileFiles(const std::string& id);
const std::string& GetCurrentProfileId();
// Empties the table and forgets the current profile and the default profile's state (tests); the
// script environment the table was handed stays.
void ResetProfiles();

// [A-Za-z0-9_-], 1 to 32 characters.
bool IsValidProfileId(const std::string& id);
// True when the path, resolved, lies strictly inside the user folder.
bool IsInsideUserFolder(const std::string& path);

// Squad indices 0 to 16.
std::string GetSquadPrefix(int squad);
std::string GetSquadDisplayName(int squad);
int GetSquadUnlockCost(int squad);
