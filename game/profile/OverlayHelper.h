#pragma once
// Glue to the store runtime (achievements, statistics).
#include <string>

class OverlayHelper {
public:
    static void Init();
    static void ProcessData();
    static void StoreStatistics();
    // Clears the store achievement "Ach_" + name when signed in.
    static void ClearAchievement(const std::string& name);
    static void DeleteListeners();
    static void Shutdown();
    static bool signedIn;
};
