#pragma once
// What the application asks of the game object it runs: the frame (update, draw) and the input it
// routes. The game's top-level object implements it; the application holds it through this
// interface, so that the engine knows no game class.

// A thing that takes the frame's update and the input.
class Gui {
public:
    virtual ~Gui() = default;
    virtual void Update() = 0;
    virtual void Shutdown() {}
    virtual void MouseButton(int state, int button) = 0;
    virtual void KeyDown(int state, int key) = 0;
    virtual void MouseMove(int x, int y) = 0;
};

class GameObject : public Gui {
public:
    // Once, after construction, on the first frame.
    virtual void Initialize() {}
    virtual void Render() {}
    virtual void ControllerButton(int /*state*/, int /*button*/) {}
    virtual void MouseEvent(int /*state*/, int /*x*/, int /*y*/) {}
    virtual void MouseDrag(int /*x*/, int /*y*/) {}
    // The game asked the program to close.
    virtual bool IsQuitRequested() const { return false; }
    // The program ends (its window closed, a terminate request): what the game holds only in
    // memory is written now, before the last save of the program.
    virtual void SaveBeforeQuit() {}
    // The user folder changes under the game: open questions close and the title menu comes back.
    virtual void ReturnToTitleMenu() {}
};
