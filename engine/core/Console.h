#pragma once
// The developer console: a pending command line per update, claimed by its owners.
#include <string>

class Console {
public:
    static void Toggle();
    static bool IsOpen();
    static void KeyDown(int key);
    static void Execute();
    static void Render();
};
