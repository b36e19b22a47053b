#pragma once
// The application object: window and context, start-up of every subsystem, the frame loop,
// input routing to the game, display handling and shutdown.
#include <csignal>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/core/CEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Point.h"

class Game;
struct RenderTarget;

class CApp : public CEvent {
public:
    CApp();
    ~CApp() override;

    int OnExecute();
    bool OnInit();
    bool CreateMainWindow();
    void OnLoop();
    void OnRender();
    void OnCleanup();
    // One iteration of the frame loop.
    void RunFrame();

    void OnEvent(SDL_Event* event) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnFingerButton(int state, int x, int y) override;
    void OnFingerMotion(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseWheel(int direction) override;
    void OnControllerDevice(int index) override;
    void OnMouseButton(int state, int button) override;
    void OnControllerAxis(int controller, int axis, int value) override;
    void OnControllerButton(int controller, int button, int type) override;
    void RequestQuit() override;
    void Quit() override;
    void OnWindowResize(int width, int height) override;
    void OnWindowMoved() override;
    void OnWindowMaximized() override;
    void SwitchUserSubfolder(const std::string& name) override;

    // Display handling.
    void ApplyDisplaySettings();
    void OnScreenSizeChanged();
    void UpdateRenderTarget();
    void EnterFullscreen(int displayId);
    void CenterWindow();
    void CheckDisplayMode();
    void ResetWindow();

    // The engine's developer commands, tested once per update.
    void RunConsoleCommands();

    Point ToDesignCoords(int x, int y) const;
    void OpenGameController();

    bool IsRunning() const { return running; }
    // The game object as the game's own class (defined by the game: the engine knows only
    // GameObject).
    Game* GetGame() const;
    GameObject* GetGameObject() const { return game.get(); }
    // Hands the application a game object (the first frame makes one when there is none).
    void SetGame(std::unique_ptr<Game> g);
    void SetGameObject(std::unique_ptr<GameObject> g);
    int GetFrameCap() const { return frameCap; }
    bool IsStretchedMode() const { return stretched; }
    // The console's "layout" asked for the next frame's layout check (the frame is then drawn
    // twice: once recorded and checked, once to the screen).
    bool IsLayoutCheckRequested() const { return layoutCheckRequested; }
    // Records the game's frame as OnRender draws it and logs its layout findings; the request is
    // answered.
    void CheckRequestedLayout();

private:
    // The window's place into windowed x and y, and into the settings while the whole window lies
    // on a display: a place with the window's sides off the screen is never opened again.
    void RememberWindowPlace();

    bool running = true;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_GameController* controller = nullptr;
    bool gameCreated = false;
    // The first whole frame is logged once: the start-up's length is measured up to it.
    bool firstFrameLogged = false;
    std::unique_ptr<GameObject> game;
    int windowedX = -1;
    int windowedY = -1;
    int windowedWidth = 0;
    int windowedHeight = 0;
    bool vsync = true;
    int frameCap = 60;
    RenderTarget* renderTarget = nullptr;
    bool framebufferSupport = false;
    bool stretched = false;
    bool layoutCheckRequested = false;
    // Where the game was last told the pointer stands ((-1, -1) for none).
    Point pointerHanded = Point(-1, -1);
    void HandPointerToGame(Point p);
};

// The one application, from its creation in main until main deletes it.
extern CApp* g_pApp;

// Set from a signal handler on a terminate request; the frame loop turns it into a quit, so a
// terminated program saves like a closed one and exits with 0.
extern volatile std::sig_atomic_t g_bTerminateRequested;

// Prints and clears a pending SDL error.
void CheckSDLError();
bool IsFullscreenOn();
// The frame cap for a display refresh rate: 60 for an unknown rate, halved at 120 Hz and above,
// kept within 30 to 144.
int FrameCapForRefreshRate(int hz);
// The cap a tester sets below the display's (VORNHOLT_TEST_FRAME_CAP, 20 or more, so that a quarter
// second's touch hold still spans five frames): the whole-program
// tests play by the clock, and a game drawn by a software renderer takes all the processor it is
// given, which on a small machine leaves nothing to the builds and tests beside it. An unset
// setting leaves the cap; a bad one is logged and left unused.
int TestFrameCap(int cap, const char* setting);
