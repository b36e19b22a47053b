// STAND-IN: see PowerBar.h.
#include "game/hud/PowerBar.h"

#include "Utilities/SoundControl.h"
#include "engine/script/Random.h"
#include "game/campaign/GameEvents.h"

PowerBar* g_CurrentGrid = nullptr;

bool PowerBar::RollResist(int n)
{
    SeedRandom(static_cast<uint32_t>(seed));
    bool resisted = EngineRand() % 100 < defense;
    seed = EngineRand();
    if (resisted) {
        PlaySound("/ui/battle/resisted");
        AddGameEvent(9);
        return false;
    }
    ChangeValue(-n);
    AddGameEvent(7);
    if (GetValue() == 1)
        AddGameEvent(17);
    return true;
}
