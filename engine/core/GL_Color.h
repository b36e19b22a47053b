#pragma once
#include <cfloat>

// A colour: r, g, b in 0..255 (the drawing layer also takes 0..1), a in 0..1.
struct GL_Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    GL_Color() = default;
    GL_Color(float pr, float pg, float pb, float pa = 1.0f) : r(pr), g(pg), b(pb), a(pa) {}

    GL_Color WithAlpha(float alpha) const { return GL_Color(r, g, b, alpha); }
    GL_Color Normalize() const { return GL_Color(r / 255.0f, g / 255.0f, b / 255.0f, a); }
    GL_Color ScaleRGB(float f) const { return GL_Color(r * f, g * f, b * f, a); }
    // COLOR_NONE: "no colour given" (keep the current one).
    bool IsNone() const { return r == FLT_MAX && g == FLT_MAX && b == FLT_MAX; }
};

inline const GL_Color COLOR_NONE(FLT_MAX, FLT_MAX, FLT_MAX, 1.0f);

// The named colours of the board and unit drawing (r, g, b in 0..255).
inline const GL_Color COLOR_WHITE(255.0f, 255.0f, 255.0f, 1.0f);
inline const GL_Color COLOR_YELLOW(255.0f, 255.0f, 50.0f, 1.0f);
inline const GL_Color COLOR_GREEN(50.0f, 255.0f, 50.0f, 1.0f);
inline const GL_Color COLOR_RED(255.0f, 50.0f, 50.0f, 1.0f);
inline const GL_Color COLOR_LIGHT_GRAY(190.0f, 190.0f, 190.0f, 1.0f);
inline const GL_Color COLOR_GRAY(125.0f, 125.0f, 125.0f, 1.0f);
inline const GL_Color COLOR_GOLD(217.0f, 199.0f, 136.0f, 1.0f);
inline const GL_Color COLOR_BLACK(0.0f, 0.0f, 0.0f, 1.0f);
inline const GL_Color COLOR_RED_RUST(156.0f, 76.0f, 76.0f, 1.0f);
// The interface's own colours: frames, the dark fill of boxes, and the frame of a lit (hovered) box.
inline const GL_Color COLOR_BLUE_LIGHT(73.0f, 92.0f, 121.0f, 1.0f);
inline const GL_Color COLOR_BLUE_DARK(13.0f, 15.0f, 23.0f, 1.0f);
inline const GL_Color COLOR_LIT_FRAME(217.0f, 235.0f, 200.0f, 1.0f);
// The plate behind a panel's title or a raised row, and the soft red of a refusal or a warning.
inline const GL_Color COLOR_BLUE_PLATE(35.0f, 42.0f, 59.0f, 1.0f);
inline const GL_Color COLOR_RED_SOFT(242.0f, 82.0f, 78.0f, 1.0f);
