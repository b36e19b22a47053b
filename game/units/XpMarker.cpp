#include "game/units/XpMarker.h"

#include <climits>

#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/script/LuaEnv.h"

XpMarker::XpMarker(LuaEnv& env, int n) : amount(n), lua(&env)
{
    timer.Start(0.0f);
    position = LuaGetImageLoc(env, "xp_start");
    int dx = EngineRand() % 15 - 5;
    int dy = EngineRand() % 15 - 5;
    // A missing layout point is the no-point marker at the edge of the int range: it stays as it
    // is rather than overflowing.
    if (position.x > INT_MIN + 16 && position.x < INT_MAX - 16)
        position.x += dx;
    if (position.y > INT_MIN + 16 && position.y < INT_MAX - 16)
        position.y += dy;
}
