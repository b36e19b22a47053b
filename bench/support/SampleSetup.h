#pragma once
// What several benchmarks set up the same way: the sample's three starting mechs as a squad, and
// the built installation's images with the GL hooks stubbed out (real sizes, counted texture ids).
#include <SDL.h>

#include <string>

#include "Utilities/CSurface.h"
#include "Utilities/ResourceControl.h"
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

}  // namespace bench_support
