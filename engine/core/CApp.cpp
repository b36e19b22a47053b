/*
 * Starts the program, runs its frame loop and shuts it down. OnExecute calls OnInit for SDL, the
 * window and GL, loads scripts, texts, sound and resources, then repeats RunFrame until Quit
 * clears `running`. A frame takes the waiting events, runs OnLoop for the logic and OnRender for
 * the drawing, then waits out the frame cap. A pending script error holds OnLoop back and makes
 * OnRender show the error text in place of the game. The order of set-up matters: GL attributes
 * come before the window, the context before GLEW and the shaders, and OnCleanup frees what lives
 * in GL while the context still exists.
 */
#include "engine/core/CApp.h"

#include "Utilities/LayoutCheck.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/LayoutCheck.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/GameServices.h"
#include "engine/core/Language.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TestInput.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/GameEventBus.h"
#include "imgui/ImGuiGlue.h"
#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

CApp* g_pApp = nullptr;
// Of a type that a signal handler may write. RunFrame polls it, so the saving that goes with
// quitting runs in the normal flow of a frame and not inside a handler.
volatile std::sig_atomic_t g_bTerminateRequested = 0;

namespace {
// The window icon: a 64 x 64 RGBA picture of a small mech head on a dark tile.
const unsigned char* WindowIconPixels()
{
    // Static because the SDL surface made over these pixels in OnExecute does not copy them: the
    // array must outlive that surface.
    static unsigned char pixels[64 * 64 * 4];
    static bool made = false;
    if (!made) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = pixels + (y * 64 + x) * 4;
                // Three pixels wide on each side: 0 to 2 and 61 to 63.
                bool border = x < 3 || y < 3 || x > 60 || y > 60;
                bool head = x > 16 && x < 48 && y > 18 && y < 46;
                bool visor = x > 22 && x < 42 && y > 26 && y < 32;
                unsigned char r = 30, g = 42, b = 56;
                // Later tests overwrite earlier ones, so the visor shows on top of the head, which
                // it lies wholly inside.
                if (head) { r = 168; g = 176; b = 186; }
                if (visor) { r = 255; g = 170; b = 40; }
                if (border) { r = 255; g = 170; b = 40; }
                p[0] = r; p[1] = g; p[2] = b; p[3] = 255;
            }
        }
        made = true;
    }
    return pixels;
}

const char* GlewErrorText(GLenum code)
{
    // Codes above 4 are looked up as 4, which keeps the index into GLEW's message table within 0
    // to 4.
    if (code > 4)
        code = 4;
    return reinterpret_cast<const char*>(glewGetErrorString(code));
}
}  // namespace

void CheckSDLError()
{
    // SDL keeps its last error until it is cleared. Without the clearing below, one old error
    // would be logged again on every pass of OnLoop.
    const char* err = SDL_GetError();
    if (err && err[0]) {
        Log("SDL Error: %s\n", err);
        SDL_ClearError();
    }
}

int FrameCapForRefreshRate(int hz)
{
    // An unknown rate (0 or less) counts as 60. Rates from 120 up are halved before the limits of
    // 30 and 144 apply: 144 gives 72, 120 gives 60, 119 stays 119, 300 becomes 150 and then 144,
    // and 24 is raised to 30.
    int cap = hz > 0 ? hz : 60;
    if (cap >= 120)
        cap /= 2;
    if (cap > 144)
        cap = 144;
    if (cap < 30)
        cap = 30;
    return cap;
}

int TestFrameCap(int cap, const char* setting)
{
    // A missing or empty setting leaves the cap as it is, without a log line.
    if (!setting || !*setting)
        return cap;
    char* end = nullptr;
    const long asked = std::strtol(setting, &end, 10);
    // The whole text must be a number: "30fps" stops at the f and is refused, and "abc" gives 0
    // with `end` at its start.
    if (*end != '\0' || asked < 20) {
        Log("Error: VORNHOLT_TEST_FRAME_CAP must be a whole number of 20 or more, not \"%s\"; it is left unused\n", setting);
        return cap;
    }
    // The setting can lower the cap but not raise it: with a cap of 60, "25" gives 25 and "200"
    // gives 60.
    return asked < cap ? static_cast<int>(asked) : cap;
}

CApp::CApp() = default;

CApp::~CApp() = default;

void CApp::SetGameObject(std::unique_ptr<GameObject> g)
{
    game = std::move(g);
    // A game handed in here counts as created, so OnLoop neither makes its own nor calls
    // Initialize on this one. Handing in null makes OnLoop create a game on its next pass.
    gameCreated = game != nullptr;
}

int CApp::OnExecute()
{
    if (!OnInit())
        return -1;
    std::fflush(stdout);
    GetGameServices().StartOverlay();

    Log("Initializing Lua Environment\n");
    Log("Flushed stdout before initializing\n");
    if (!GetGlobalLuaEnv().Init())
        Log("Lua Initialized\n");

    Log("Setting language\n");
    ApplyLanguage();

    Log("Initializing resource control\n");
    ResourceControl::Init();

    Log("Setting SDL icon\n");
    // The pitch of 256 is 64 pixels of 4 bytes. SDL_SetWindowIcon keeps a copy of its own, so the
    // surface can be freed at once.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(WindowIconPixels()), 64, 64,
                                                              32, 256, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    Log("Preparing resource loader\n");
    ResourceControl::SetLoader(stretched, window);

    Log("Rendering loading bar frame\n");
    DrawLoadingScreen(0, 1);

    Log("Initializing texts\n");
    LoadTextTables();

    Log("Starting audio library...\n");
    SoundControl::Init();
    FontControl::LoadFontScript();

    Log("Retrieving resources...\n");
    // False also stands for the player quitting while things load, so the program ends with code 0
    // here, unlike the -1 of a failed OnInit.
    if (!ResourceControl::Preload()) {
        Log("Resource Loading Failure (or voluntary quit)!\n");
        return 0;
    }

    GetGameServices().ScanProfiles();
    GetGameServices().StoreOverlayStatistics();

    Log("Mouse initialization...\n");

    Log("Loading map data...\n");
    GetGameServices().LoadMaps();

    Log("Initializing ImGui...\n");
    ImGuiGlue::CreateDeviceObjects();

    SetSetting("music_version", 0);

    Log("Running Game!\n");
    // Quit clears `running` in the middle of a frame; that RunFrame still finishes its wait and
    // its save thread update before the loop ends.
    while (running)
        RunFrame();

    OnCleanup();
    SoundControl::Release();
    GetGameServices().ShutdownOverlay();
    return 0;
}

bool CApp::OnInit()
{
    Log("Initializing Thai line breaker...\n");
    if (!InitThaiBreaker()) {
        Log("Error initializing Thai line breaker\n");
        return false;
    }

    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));

    Log("Initializing SDL...\n");
    if (SDL_Init(SDL_INIT_EVERYTHING) < 0) {
        Log("SDL Error: %s\n", SDL_GetError());
        return false;
    }
    SDL_version linked;
    SDL_GetVersion(&linked);
    Log("Compiled SDL version %d.%d.%d ...\n", 2, 0, 8);
    Log("Linked SDL version %d.%d.%d.\n", linked.major, linked.minor, linked.patch);
    SDL_StartTextInput();
    TestInput::Start();

    // Set before CreateMainWindow, which asks for a window of the render size and compares the
    // size it gets with these values.
    g_WindowWidth = g_RenderWidth = 1280;
    g_WindowHeight = g_RenderHeight = 720;
    g_WindowAspect = g_RenderAspect = 1280.0f / 720.0f;

    Log("Vornholt: %s\n", GetVersionString().c_str());
    Log("Initializing Video\n");

    // SDL applies these attributes when a window and its context are created, so setting them
    // after CreateMainWindow would have no effect on this window.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);

    if (!CreateMainWindow())
        return false;

    vsync = IsVsyncOn();
    // The swap interval belongs to the current context, which CreateMainWindow has just made
    // current.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    Log("Video Initialized\n");

    // Must be set before glewInit: it makes GLEW load entry points that the driver does not
    // announce through its extension list.
    glewExperimental = GL_TRUE;
    GLenum glewResult = glewInit();
    // GLEW 2.2 on a GLX context reports "no GLX display" when it is built for EGL-less setups;
    // the GL entry points are loaded all the same, so only real failures are reported.
    if (glewResult != GLEW_OK) {
        Log("Error: %s\n", GlewErrorText(glewResult));
    }

    framebufferSupport = glewIsSupported("GL_ARB_framebuffer_object") != 0;
    if (!framebufferSupport) {
        // Stretching needs a framebuffer to draw into, so the saved choice is overwritten too, not
        // just ignored for this run.
        SetSetting("stretched", 0);
        Log("Framebuffers not supported.\n");
    }
    if (!HasSetting("large_font"))
        SetSetting("large_font", 0);
    SetSetting("fbo_support", framebufferSupport ? 1 : 0);

    if (glewIsSupported("GL_ARB_texture_non_power_of_two")) {
        g_TextureTarget = GL_TEXTURE_2D;
    } else if (glewIsSupported("GL_ARB_texture_rectangle")) {
        Log("GL_ARB_texture_non_power_of_two not supported, using GL_ARB_texture_rectangle\n");
        // Rectangle textures take coordinates in texels instead of 0 to 1, so the target has to be
        // settled before textures are loaded.
        g_TextureTarget = GL_TEXTURE_RECTANGLE_ARB;
    } else {
        Log("GL_ARB_texture_rectangle and GL_ARB_texture_non_power_of_two not supported. Computer under minimum specs.\n");
        g_TextureTarget = GL_TEXTURE_2D;
    }
    // A value of 1 swaps whichever target was detected for the other one, without asking whether
    // the driver supports it.
    if (GetSetting("texture_type", 0) == 1) {
        if (g_TextureTarget == GL_TEXTURE_2D) {
            g_TextureTarget = GL_TEXTURE_RECTANGLE_ARB;
            Log("Forcing GL_TEXTURE_RECTANGLE_ARB\n");
        } else {
            g_TextureTarget = GL_TEXTURE_2D;
            Log("Forcing GL_TEXTURE_2D\n");
        }
    }

    const GLubyte* version = glGetString(GL_VERSION);
    Log("Opengl version = %s\n", version ? reinterpret_cast<const char*>(version) : "");

    GetSetting("paper_white", 500);

    if (!InitRenderer()) {
        Log("Error loading shaders\n");
        return false;
    }

    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
    EnableAlphaBlend();

    if (framebufferSupport) {
        // The window's own framebuffer is not number 0 on every platform, so the bound one is read
        // here, before UpdateRenderTarget runs.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        g_DefaultFramebuffer = static_cast<unsigned int>(bound);
        UpdateRenderTarget();
    }

    // Read after the framebuffer test above, which may have reset the setting.
    stretched = GetSetting("stretched", 0) == 1 && framebufferSupport;

    if (IsFullscreenOn())
        EnterFullscreen(GetSetting("fullscreen_id", -1));
    else
        CenterWindow();
    CheckDisplayMode();
    return true;
}

bool CApp::CreateMainWindow()
{
    Log("Creating Window...\n");
    // A saved x of 0 means centred. The window opens on the screen whole: on a display smaller
    // than the wanted size it takes the display's size, and a saved place that would leave part
    // of it off every display is not used.
    std::vector<DisplayBounds> displays;
    // A display whose bounds cannot be read is left out of the list; the error it leaves is logged
    // and cleared after the loop.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) == 0)
            displays.push_back(DisplayBounds{d.x, d.y, d.w, d.h});
    }
    CheckSDLError();
    const NewWindowPlace place = PlaceNewWindow(displays, GetSetting("windowpos_x", 0) != 0, GetSetting("windowpos_x", 0),
                                                GetSetting("windowpos_y", 0), g_RenderWidth, g_RenderHeight);
    int x = place.x, y = place.y;
    // SDL packs the display's index into one special value that serves for both x and y. A
    // negative index, for no display found, becomes display 0.
    if (place.centred)
        x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.display < 0 ? 0 : place.display));
    window = SDL_CreateWindow("Vornholt", x, y, place.w, place.h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log("SDL Error: %s\n", SDL_GetError());
        return false;
    }
    // The black frame must go through the window system's own framebuffer: an accelerated
    // window surface would bring a GL context of its own, which SDL makes current again on the
    // next resize, leaving the game drawing with none of its shader programs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Shows black in the new window while loading goes on. The software renderer is destroyed
    // before the GL context is made, so the two never share the window.
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    Log("Creating OpenGL Context...\n");
    glContext = SDL_GL_CreateContext(window);
    CheckSDLError();
    SDL_GL_MakeCurrent(window, glContext);

    // The window system may give a size other than the one asked for, so the real size is read
    // back and passed on when it differs.
    SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    RememberWindowPlace();
    // Fitted to a smaller display, the window's size is the screen's size.
    if (windowedWidth != g_WindowWidth || windowedHeight != g_WindowHeight)
        OnWindowResize(windowedWidth, windowedHeight);
    return true;
}

void CApp::RunFrame()
{
    // Reset before the events are polled, so a wheel movement counts for one frame and does not
    // carry on.
    ImGuiGlue::SetMouseWheel(0.0f);
    ClearTooltip();

    TestInput::Update(window);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        OnEvent(&event);
    if (g_bTerminateRequested && running) {
        g_bTerminateRequested = 0;
        RequestQuit();
    }

    // Taken after the events are handled, so their time comes on top of the frame cap.
    double frameStart = GetCounterMilliseconds();
    ImGuiGlue::NewFrame();

    // With a script error pending the game stands still, while events, drawing and the save thread
    // go on.
    if (running && GetLastLuaError().empty()) {
        OnLoop();
        if (game && game->IsQuitRequested())
            RequestQuit();
    }
    // Tested again because OnLoop or the quit request above may have cleared it.
    if (running) {
        OnRender();
        if (gameCreated && !firstFrameLogged) {
            firstFrameLogged = true;
            Log("First frame drawn\n");
        }
    }

    if (GetSetting("no_limit", 0) == 0) {
        // The frame's length in milliseconds: a cap of 60 gives about 16.7. A frame that has
        // already taken longer has nothing left to wait for.
        float target = (1.0f / static_cast<float>(frameCap)) * 1000.0f;
        WaitUntilCounter(frameStart + target);
    }

    UpdateSaveThread();
}

void CApp::OnLoop()
{
    CheckSDLError();
    if (!gameCreated) {
        Log("Generating world...\n");
        game = GetGameServices().CreateGame();
        // Set even when CreateGame returns null, so creation is tried once and later passes run
        // without a game.
        gameCreated = true;
        if (game)
            game->Initialize();
    }
    UpdateFrameTimer();
    g_PulseTracker.Update();
    GetGameServices().UpdateStore();
    if (GameEventFired(ENGINE_EVENT_DISPLAY_CHANGED))
        ResetWindow();
    RunConsoleCommands();
    ApplyDisplaySettings();
    Console::Execute();
    // A layout may stand elsewhere for the controller (its hints take room of their own), so a
    // change of input mode asks for the layout again too.
    if (GameEventFired(ENGINE_EVENT_SCRIPTS_RELOADED) || GameEventFired(ENGINE_EVENT_SCREEN_CHANGED) ||
        GameEventFired(ENGINE_EVENT_GAMEPAD_MODE))
        ReloadLayoutData();
    UpdateTooltipTimer();
    // The event checks above run before this call, the game's update and OnRender after it. Moving
    // it can change the pass in which an event is noticed.
    UpdateGameEvents();
    SoundControl::Update();
    if (game)
        game->Update();

    Point pointer = GetMousePosition();
    if (IsGamepad()) {
        if (controller)
            UpdateGamepadStick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        // A stick direction is passed on as a button press, so the stick steers through the same
        // path as the buttons; 0 means no step is due.
        if (int direction = TakeStickDirection())
            OnControllerButton(0, direction, SDL_CONTROLLERBUTTONDOWN);
        // A point off the screen, so a resting mouse does not hover over anything while the
        // controller is in use.
        pointer = Point(-1, -1);
    }
    GetGameServices().UpdateOverlay();
    if (game)
        HandPointerToGame(pointer);
}

void CApp::OnRender()
{
    // Compared with the last applied value, so a change in the settings takes effect at the next
    // frame and SDL is called just on a change.
    if (IsVsyncOn() != vsync) {
        vsync = IsVsyncOn();
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    }
    // Done before BeginFrame, so the check's extra run through the game's drawing stays outside
    // the frame that is presented.
    if (layoutCheckRequested)
        CheckRequestedLayout();
    BeginFrame(renderTarget, stretched);

    const std::string& scriptError = GetLastLuaError();
    if (!scriptError.empty()) {
        GL_Color white(255, 255, 255, 1.0f);
        float height = DrawTextWrapped(FONT_BOLD, static_cast<float>(g_RenderWidth / 2 - 200),
                                       static_cast<float>(g_RenderHeight / 2 - 10), 400, scriptError, white).y;
        DrawTextCentered(FONT_BOLD, g_RenderWidth / 2, static_cast<int>(50.0f + height),
                         "Press Any Key to attempt to continue. If this error persists, restart the game (your progress should be saved)",
                         white);
    } else if (game) {
        game->Render();
        CallLuaFunction<void>("drawCall");
    }

    // Blacks out the frame in which scripts or the screen changed, over the game's picture but
    // under ImGui, which is drawn later.
    if (GameEventFired(ENGINE_EVENT_SCRIPTS_RELOADED) || GameEventFired(ENGINE_EVENT_SCREEN_CHANGED))
        DrawRect(0.0f, 0.0f, static_cast<float>(g_RenderWidth), static_cast<float>(g_RenderHeight), GL_Color(0, 0, 0, 1.0f));

    EndFrameScissor();
    ImGuiGlue::Render();
    UpdateCursor();
    PresentRenderTarget(renderTarget, stretched);
    Console::Render();
    ReleaseShaderProgram();
    SDL_GL_SwapWindow(window);
}

void CApp::CheckRequestedLayout()
{
    // Cleared first, so a request made with no game screen up is used up and not repeated each
    // frame.
    layoutCheckRequested = false;
    // A script error's page is no screen of the game: there is nothing of it to judge.
    if (!GetLastLuaError().empty() || !game) {
        Log("Layout check: no game screen to check\n");
        return;
    }
    // The callback makes the same two calls as OnRender, so the check judges what the player sees;
    // a drawing step added there belongs here too.
    CheckFrameLayout([this] {
        game->Render();
        CallLuaFunction<void>("drawCall");
    });
}

void CApp::OnCleanup()
{
    // The game goes first, while the resources, fonts and renderer it may use in Shutdown still
    // stand.
    if (game) {
        game->Shutdown();
        game.reset();
    }
    ResourceControl::ReleaseAll();
    ReleaseCursors();
    FontControl::ReleaseAll();
    ImGuiGlue::Shutdown();
    if (renderTarget) {
        DestroyRenderTarget(renderTarget);
        renderTarget = nullptr;
    }
    // Shaders, like the textures and the render target above, are freed while the GL context still
    // exists.
    ReleaseShaders();
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    if (glContext)
        SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    TestInput::Stop();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    // Undone last, as it was the first thing OnInit set up.
    ShutdownThaiBreaker();
}

void CApp::RequestQuit() { Quit(); }

void CApp::Quit()
{
    SaveSettings();
    // Ends the loop in OnExecute. RunFrame also tests it, so a quit during the events skips both
    // OnLoop and OnRender.
    running = false;
    if (game)
        game->SaveBeforeQuit();
    // Comes after the game's own save, so a profile change made there is still written.
    GetGameServices().FlushProfileSave();
}

void CApp::SwitchUserSubfolder(const std::string& name)
{
    // Leaves the running game first, while the user folder is still the old one. If the switch
    // then fails, the player stays at the title menu.
    if (game)
        game->ReturnToTitleMenu();
    // The wait, flush, update and second wait empty the save thread: a write under way ends, the
    // profile save is handed over and finished. A write still pending at the switch could land in
    // the new user's folder.
    WaitForSaveThread();
    GetGameServices().FlushProfileSave();
    UpdateSaveThread();
    WaitForSaveThread();
    if (!SetUserSubfolder(name))
        return;
    SetCrashReportLocation(GetUserFolder(false), GetVersionString());
    // The new folder has its own settings, so what was derived from the old ones is applied again,
    // and the two values OnInit fills in are set once more.
    LoadSettings();
    ApplyLanguage();
    ApplyVolumeSettings();
    if (!HasSetting("large_font"))
        SetSetting("large_font", 0);
    SetSetting("fbo_support", framebufferSupport ? 1 : 0);
    GetGameServices().ScanProfiles();
}

Point CApp::ToDesignCoords(int x, int y) const { return WindowToDesignCoords(x, y, stretched); }
