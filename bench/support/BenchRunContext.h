#pragma once
// The run's context a benchmark program's modules read (the unit registry, the squad, the
// profiles, the maps): one of its own, made and bound on the first call and kept to the program's
// end. Each set-up calls it before it makes anything of the run.
#include "game/campaign/RunContext.h"
#include "game/campaign/RunContextOwner.h"

inline RunContext& BenchRunContext()
{
    static RunContextOwner owner;
    return *owner.Get();
}
