#pragma once
// What several benchmarks set up the same way: the sample's three starting mechs as a squad, the
// built installation's images with the GL hooks stubbed out (real sizes, counted texture ids), and
// a hidden GL window of the program's size under a display.
#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>

#include <string>

#include "Utilities/CSurface.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"

namespace bench_support {

inline Squad SampleSquad()
{
    Squad squad;
    const char* types[] = {"PunchMech", "BoltMech", "MortarMech"};
    for (int i = 0; i < 3; ++i) {
        Pawn* mech = GetPawnFactory().CreatePawn(types[i], TEAM_PLAYER);
        mech->SetMech();
        mech->SetId(i);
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

// A hidden 1280 x 720 window with a GL context (no swap interval), the drawing sized to it; false
// without a display (run under Xvfb) or without a context.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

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
    void Close()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }
};

}  // namespace bench_support
