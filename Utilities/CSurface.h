#pragma once
// The OpenGL drawing layer.
#include "engine/core/GL_Color.h"

extern unsigned int g_DefaultFramebuffer;
extern unsigned int g_TextureTarget;

// The offscreen canvas of stretched mode.
struct RenderTarget {
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
    unsigned int stencilTexture = 0;
    int width = 0;
    int height = 0;
};
extern RenderTarget* g_pCurrentRenderTarget;

bool InitRenderer();
void ReleaseShaders();
void EnableAlphaBlend();
void DrawRect(float x, float y, float w, float h, const GL_Color& colour, const GL_Color& second = COLOR_NONE);

// The frame around the game's drawing: set-up before, and after it the scissor reset, the
// copy of the canvas in stretched mode and the release of the shader program.
void BeginFrame(RenderTarget* target, bool stretched);
void EndFrameScissor();
void PresentRenderTarget(RenderTarget* target, bool stretched);
void ReleaseShaderProgram();
void DeleteRenderTarget(RenderTarget* target);
