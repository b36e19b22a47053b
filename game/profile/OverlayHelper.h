#pragma once
// Glue to the store runtime (achievements, statistics).
class OverlayHelper {
public:
    static void Init();
    static void ProcessData();
    static void StoreStatistics();
    static void DeleteListeners();
    static void Shutdown();
    static bool signedIn;
};
