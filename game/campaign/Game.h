#pragma once
// The top-level game object: modes, overlays and all input.
#include "game/menus/MainMenu.h"

class Gui {
public:
    virtual ~Gui() = default;
    virtual void Update() = 0;
    virtual void Shutdown() {}
    virtual void MouseButton(int state, int button) = 0;
    virtual void KeyDown(int state, int key) = 0;
    virtual void MouseMove(int x, int y) = 0;
};

class Game : public Gui {
public:
    enum { MODE_EDITOR = 0, MODE_CAMPAIGN = 1, MODE_MENU = 3 };

    Game();
    void Initialize();
    void Update() override;
    virtual void Render();
    void Shutdown() override;
    void MouseButton(int state, int button) override;
    void KeyDown(int state, int key) override;
    void MouseMove(int x, int y) override;
    virtual void ControllerButton(int state, int button);
    virtual void MouseEvent(int state, int x, int y);
    virtual void MouseDrag(int x, int y);
    // The confirmation box is open (it takes input first).
    bool IsConfirmOpen() const { return false; }
    void CloseConfirm() {}

    bool quitRequested = false;
    int mode = MODE_MENU;
    MainMenu mainMenu;
};
