#pragma once
// What several benchmarks set up the same way: the sample's three starting mechs as a squad, the
// built installation's images with the GL hooks stubbed out (real sizes, counted texture ids), and
// a hidden GL window of the program's size under a display, with the program's renderer on it.
#include <GL/glew.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include <string>

#include "bench/support/BenchRunContext.h"
#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Localization.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"

namespace bench_support {

// The weapons' tip pictures show the squad's own mechs for their class names, as the game's squad
// control sets them up; without that a tip asks for the default types, which the sample lacks.
inline Squad SampleSquad()
{
    Squad squad;
    ClearTipImageUnits();
    const char* types[] = {"PunchMech", "BoltMech", "MortarMech"};
    for (int i = 0; i < 3; ++i) {
        Pawn* mech = GetPawnFactory().CreatePawn(types[i], TEAM_PLAYER);
        mech->SetMech();
        mech->SetId(i);
        SetTipImageUnit(mech->GetClass(), mech->GetType());
        squad.AddPawn(mech);
    }
    return squad;
}

// Preloads the installation's resources; with `fakeTextures` nothing reaches GL.
inline bool PreloadResources(bool fakeTextures)
{
    ResourceControl::Reset();
    if (fakeTextures) {
        static unsigned int next = 0;
        ResourceControl::Hooks().uploadTexture = [](const PixelBuffer&) { return ++next; };
        ResourceControl::Hooks().drawLoadingScreen = [](int, int) {};
        ResourceControl::Hooks().createCursor = [](const std::string&, SDL_Surface*) {};
    }
    ResourceControl::Hooks().checkGLError = [] {};
    ResourceControl::Init();
    return ResourceControl::Preload(nullptr);
}

// The installation folder as the working folder; the scripts, texts, fonts, maps and game events
// once; the resources each time (faked or uploaded to GL, as `PreloadResources`), and the grass
// tiles with fresh animation definitions.
inline bool LoadSampleContent(bool fakeTextures)
{
    static bool scripts = false;
    if (chdir(VORNHOLT_GAME_DIR) != 0)
        return false;
    if (!scripts) {
        BenchRunContext();
        if (g_ActiveLua.Init())
            return false;
        GetPawnFactory().SetLua(g_ActiveLua);
        GetProfileTable().SetLua(g_ActiveLua);
        LoadTextTables();
        FontControl::LoadFontScript();
        Board::LoadAllMaps();
        InitGameEvents();
        scripts = true;
    }
    if (!PreloadResources(fakeTextures))
        return false;
    ClearAnimationDefinitions();
    ResetTileImages();
    BoardSpace::LoadTileset("tiles_grass");
    return true;
}

// A hidden 1280 x 720 window with a GL context (no swap interval), the drawing sized to it; false
// without a display (run under Xvfb) or without a context. `OpenWithRenderer` adds the program's
// renderer as it starts (the shader path, its programs read from the installation folder, which
// becomes the working folder, and alpha blending); `Close` then also drops the registry's textures
// and the shaders while the context still stands.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool renderer = false;

    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() { Close(); }

    bool Open()
    {
        if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            return false;
        SDL_GL_SetSwapInterval(0);
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
        g_TextureTarget = GL_TEXTURE_2D;
        g_WindowWidth = g_RenderWidth = 1280;
        g_WindowHeight = g_RenderHeight = 720;
        g_WindowAspect = g_RenderAspect = 1280.0f / 720.0f;
        return true;
    }
    bool OpenWithRenderer()
    {
        if (!Open())
            return false;
        SetSetting("force_opengl_1", 0);
        ResetDrawingState();
        renderer = true;
        if (chdir(VORNHOLT_GAME_DIR) != 0 || !InitRenderer())
            return false;
        EnableAlphaBlend();
        return true;
    }
    void Close()
    {
        if (renderer && context) {
            ResourceControl::Reset();
            ReleaseShaders();
        }
        renderer = false;
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }
};

}  // namespace bench_support
