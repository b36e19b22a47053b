#pragma once
// The title screen.
class MainMenu {
public:
    // Reopens the title screen.
    void Reset(int flag);
};
