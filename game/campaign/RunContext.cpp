#include "game/campaign/RunContext.h"

#include <new>

#include "game/units/Pawn.h"

RunContext::~RunContext()
{
    // The pictures go first, while their units are still registered; then every unit, which
    // forgets its kept save fields on the way out.
    ClearTipImages();
    pawnFactory.Reset();
}

RunContext& GetRunContext()
{
    // Never destroyed: units and pictures held elsewhere that die at the program's exit still
    // reach the registry and the tables here.
    static RunContext* const context = new RunContext();
    return *context;
}

void ResetRunContext()
{
    // Made anew in the same place, so that a reference taken before stays good.
    RunContext& context = GetRunContext();
    context.~RunContext();
    new (&context) RunContext();
}
