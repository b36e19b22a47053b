#pragma once
// The board of one mission.
class Board {
public:
    // Loads every map file once at start-up.
    static void LoadAllMaps();
};
