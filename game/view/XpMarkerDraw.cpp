// How an experience marker looks: the "+N XP" text at the timer's progress, rising and fading.
// The marker's timer and place (what the killed unit holds until it finishes) are the rules' own,
// in game/units/XpMarker.cpp.
#include <algorithm>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/ui/TextLayout.h"
#include "game/units/XpMarker.h"

std::string XpMarker::GetText() const { return std::string(amount > 0 ? "+" : "-") + std::to_string(std::abs(amount)); }

float XpMarker::GetAlpha(float p) const { return p < 0.5f ? 1.0f : 1.0f - 2.0f * (p - 0.5f); }

int XpMarker::GetRise(float p) const { return static_cast<int>(LuaGetValue(*lua, "xp_dist") * p); }

XpMarker::Fonts XpMarker::GetFonts(int language)
{
    Fonts f;
    const int ids[] = {2, 10, 11, 12, 15, 17};
    for (int i = 0; i < 6; ++i) {
        if (language == ids[i]) {
            f.amount = f.xp = 110 + 100 * i;
            f.xpDrop = 0;
            f.scale = 0.5f;
        }
    }
    return f;
}

void XpMarker::Draw()
{
    if (!timer.running)
        return;
    float p = std::clamp(timer.GetProgress(), 0.0f, 1.0f);
    float a = GetAlpha(p);
    Fonts f = GetFonts(currentLanguage);
    int x = position.x;
    int y = position.y - GetRise(p);
    GL_Color text(255.0f, 255.0f, 255.0f, a);
    GL_Color outline(13.0f, 15.0f, 23.0f, a);
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    Scale(f.scale, f.scale, 1.0f);
    TextSize size = DrawTextOutlined(f.amount, 0, 0, GetText(), text, outline);
    PopMatrix();
    int xpX = x + static_cast<int>(size.x * f.scale) + 2;
    PushMatrix();
    Translate(static_cast<float>(xpX), static_cast<float>(y + f.xpDrop), 0.0f);
    Scale(f.scale, f.scale, 1.0f);
    DrawTextOutlined(f.xp, 0, 0, "XP", text, outline);
    PopMatrix();
}
