/*
 * Returns the installed services, or one shared do-nothing object while none are installed.
 */
#include "engine/core/GameServices.h"

#include "engine/core/GameObject.h"

namespace {
GameServices* s_services = nullptr;
}

void SetGameServices(GameServices* services) { s_services = services; }

GameServices& GetGameServices()
{
    if (s_services)
        return *s_services;
    static GameServices none;
    return none;
}
