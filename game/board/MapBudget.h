#pragma once
// What reading map files may cost. A map file is a small table: one that runs or grows past its
// file budget, or comes after its folder spent the folder budget, is refused by name and what it
// built is freed, so that no maps folder can hold up the start or keep the memory.
#include <cstddef>

struct MapBudget {
    double fileMs = 500.0;
    size_t fileMemory = 8u << 20;
    double folderMs = 5000.0;
    size_t folderMemory = 64u << 20;
};

// The budget in force (tests make it small).
MapBudget& GetMapBudget();
