#pragma once
// Texture and image records shared by the resource registry (which makes them) and the drawing
// layer (which draws them).
// STAND-IN: only the records; the registry that loads images into them, with their outline and
// gray variants, script locations and fallbacks, is not built yet.
#include <string>

#include "engine/core/Point.h"

struct TextureRecord {
    unsigned int id = 0;
    int width = 0;
    int height = 0;
    // When set, image coordinates 0..1 are mapped into a rectangle of a shared texture.
    bool hasRegion = false;
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    float uScale = 1.0f;
    float vScale = 1.0f;

    void MapTexCoord(float& u, float& v) const
    {
        if (!hasRegion)
            return;
        u = u * uScale + uOffset;
        v = v * vScale + vOffset;
    }
};

struct ImageData {
    TextureRecord normal;
    TextureRecord outline;
    TextureRecord gray;
    Point location;
    float angle = 0.0f;
    std::string name;
    bool fallback = false;
    Point outlineCentre;
};
