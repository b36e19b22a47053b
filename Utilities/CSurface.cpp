// STAND-IN: fixed-function only, no shaders, no stacks: a frame is cleared and scaled to the
// virtual screen, rectangles are drawn in immediate mode, and the canvas is not used.
#include "Utilities/CSurface.h"

#include <GL/glew.h>

#include "engine/core/Screen.h"

unsigned int g_DefaultFramebuffer = 0;
unsigned int g_TextureTarget = GL_TEXTURE_2D;
RenderTarget* g_pCurrentRenderTarget = nullptr;

bool InitRenderer() { return true; }

void ReleaseShaders() {}

void EnableAlphaBlend()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void DrawRect(float x, float y, float w, float h, const GL_Color& colour, const GL_Color&)
{
    GL_Color c = colour.r > 1.0f || colour.g > 1.0f || colour.b > 1.0f ? colour.Normalize() : colour;
    glDisable(GL_TEXTURE_2D);
    glColor4f(c.r, c.g, c.b, c.a);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void BeginFrame(RenderTarget*, bool)
{
    glViewport(0, 0, g_RenderWidth, g_RenderHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, g_RenderWidth, g_RenderHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    float s = GetScreenScale();
    glScalef(s, s, 1.0f);
}

void EndFrameScissor() { glDisable(GL_SCISSOR_TEST); }

void PresentRenderTarget(RenderTarget*, bool) {}

void ReleaseShaderProgram() {}

void DeleteRenderTarget(RenderTarget* target) { delete target; }
