#pragma once
// The "+N XP" text that rises and fades near the experience display when a unit that counts for
// experience is killed. The killed unit keeps its markers and draws them until they finish.
#include <string>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"

class LuaEnv;

class XpMarker {
public:
    // Placed and raised by the layout values of the environment it is given (its unit's).
    XpMarker(LuaEnv& lua, int amount);

    // Draws at the timer's progress (its owner advances the timer once a frame); nothing once it
    // has finished. The drawing and what a frame shows are the battle's look
    // (game/view/XpMarkerDraw.cpp).
    void Draw();
    bool IsDone() const { return !timer.running; }

    // What a frame at progress p shows (the drawing uses these; tests read them).
    std::string GetText() const;
    float GetAlpha(float p) const;
    int GetRise(float p) const;
    // The fonts of the amount and of "XP", the downward move of "XP" and the scale, by language.
    struct Fonts {
        int amount = 10;
        int xp = 5;
        int xpDrop = 2;
        float scale = 1.0f;
    };
    static Fonts GetFonts(int language);

    AnimTracker timer{1.0f, true, false};
    int amount = 0;
    Point position;
    // Not owned: the unit's environment.
    LuaEnv* lua;
};
