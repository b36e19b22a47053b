#pragma once
// Texture and image records shared by the resource registry (which makes and owns them) and the
// drawing layer (which draws them).
#include <string>

#include "engine/core/GL_Color.h"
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
    // Offered once to be packed into a shared texture (packed or refused, it is not offered again;
    // a record made anew, as after a reload of the pictures, is offered afresh).
    bool packOffered = false;

    TextureRecord() = default;
    TextureRecord(unsigned int textureId, int w, int h) : id(textureId), width(w), height(h) {}

    void MapTexCoord(float& u, float& v) const
    {
        if (!hasRegion)
            return;
        u = u * uScale + uOffset;
        v = v * vScale + vOffset;
    }
};

struct ImageData;
// Decodes and uploads a picture the registry noted at the start without its pixels (the registry's
// own, ResourceControl.cpp); afterwards the record holds its texture, or the null image's when the
// picture cannot be read or decoded.
void LoadPictureOnFirstUse(const ImageData& image);
// Makes the outline a picture noted at the start waits for: a generated one (with its centre) from
// the picture's pixels, or the texture of its "_OL.png" picture.
void LoadOutlineOnFirstUse(const ImageData& image);

// One image of the registry: its texture with the optional outline and gray variants, where the
// scripts place it, and how it is drawn. A texture record with id 0 is no texture (GL never hands
// out 0); the accessors answer null for it. Records copy by value: the GL textures stay the
// registry's.
//
// A plain picture is registered at the start from its header only (its size is known at once) and
// gets its textures (the gray copy too) when something first asks for one through Normal() or
// Gray(): every draw does, so a picture no screen shows costs neither its decoding nor its
// texture memory. Outlines wait the same way for Outline() or OutlineCentre(): a generated outline
// (and a player unit's colour sheet with it) is made from one decoding at the first use of either
// texture, and an "_OL.png" outline when the outline is first drawn.
struct ImageData {
    TextureRecord normal;
    TextureRecord outline;                // a matching "_OL.png" image or a generated outline
    TextureRecord gray;                   // generated for names that match the gray pattern
    Point location = Point(0, 0);         // from the script function GetImageLoc
    int angle = 0;                        // whole degrees, clockwise about the image centre
    std::string name;                     // the name without the leading "img/"
    bool fallback = false;                // set on the null image each time it stands in for a missing one
    Point outlineCentre = Point(-1, -1);  // centre of the generated outline's bounds
    // Set while the normal texture is still to be made from the archive (the size is already right).
    mutable bool awaitsPixels = false;
    // Set while the outline (and its centre) is still to be made.
    mutable bool awaitsOutline = false;

    ImageData() = default;
    ImageData(unsigned int textureId, int width, int height);

    const TextureRecord* Normal() const
    {
        if (awaitsPixels)
            LoadPictureOnFirstUse(*this);
        return normal.id ? &normal : nullptr;
    }
    const TextureRecord* Outline() const
    {
        if (awaitsOutline)
            LoadOutlineOnFirstUse(*this);
        return outline.id ? &outline : nullptr;
    }
    Point OutlineCentre() const
    {
        if (awaitsOutline)
            LoadOutlineOnFirstUse(*this);
        return outlineCentre;
    }
    const TextureRecord* Gray() const
    {
        if (awaitsPixels)
            LoadPictureOnFirstUse(*this);
        return gray.id ? &gray : nullptr;
    }
    int GetWidth() const { return normal.width; }
    int GetHeight() const { return normal.height; }

    // Frees the three texture records (the GL textures go with the context) and clears the name.
    void Release();

    // Drawing; colours may be 0..1 or 0..255 as the blits take them.
    void Render(int x, int y, bool flip, const GL_Color& colour) const;
    void Render(const GL_Color& colour) const;
    void RenderEx(int angleOverride, int x, int y, const GL_Color& colour) const;
    void RenderScaled(int x, int y, float scale, const GL_Color& colour, bool flip) const;
    void RenderSmooth(int x, int y, int w, int h, const GL_Color& colour) const;
    void RenderGrayScaled(int factor, int x, int y) const;
    void RenderOutline(const GL_Color& colour) const;
    void RenderRows(int top, int bottom, int x, int y) const;
};

// A registry image by name (forwarding to DrawImage of the registry).
void DrawImageAt(const std::string& name, int x, int y, const GL_Color& colour);
void DrawImageAtPoint(const std::string& name, const Point& p, const GL_Color& colour);
void DrawImageColored(const std::string& name, const GL_Color& colour);
void DrawImageAlpha(const std::string& name, float alpha);
// A registry image by name at a point, scaled about that point (1 draws it at its own size).
void DrawImageScaled(const std::string& name, int x, int y, const GL_Color& colour, float scale = 1.0f);
