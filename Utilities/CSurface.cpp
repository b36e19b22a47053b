#include "Utilities/CSurface.h"

#include <GL/glew.h>
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "Utilities/CSurfaceTarget.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/GlStateReset.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ScreenFill.h"
#include "Utilities/ShaderProgram.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"

static_assert(STENCIL_EQUAL == GL_EQUAL && STENCIL_GREATER == GL_GREATER && STENCIL_NOT_EQUAL == GL_NOTEQUAL &&
                  STENCIL_ALWAYS == GL_ALWAYS,
              "the named stencil functions are GL's");
#include "engine/core/Settings.h"
#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

unsigned int g_DefaultFramebuffer = 0;
unsigned int g_TextureTarget = GL_TEXTURE_2D;
bool g_bSmoothImages = false;
RenderTarget* g_pCurrentRenderTarget = nullptr;

namespace {
// The drawing stacks and the program bound for the frame: everything ResetDrawingState clears.
struct DrawingState {
    Matrix4 projection;
    MatrixStack modelView;
    ColorStack drawColors;
    ColorStack textColors;
    ScissorStack scissors;
    StencilStack stencil;
    std::vector<ColoredVertex> arcVertices;
    CShaderProgram* boundProgram = nullptr;
    int shaderFlags = 0;
    // The view-projection constant changed since the bound program last had it: it goes to GL
    // before that program's next draw (see SetViewProjMatrixForNextDraw).
    bool viewProjPending = false;
    unsigned long long glDraws = 0;
    // Whether the stencil may hold anything but the zeros of a clear: set by a stencil write, and
    // for a framebuffer the frame has not cleared before (a new window size, the stretched target).
    bool stencilWritten = true;
    unsigned int stencilClearedFramebuffer = 0;
    int stencilClearedWidth = 0, stencilClearedHeight = 0;
    int stencilClearedWindowWidth = 0, stencilClearedWindowHeight = 0;
};

// The constant cache: each constant uses the slot its type selects.
struct ShaderConstants {
    Matrix4 matrix[SHADER_CONST_COUNT];
    float color[SHADER_CONST_COUNT][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                          {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    float vector[SHADER_CONST_COUNT][4] = {};
};

// The path, the loaded programs and the constant cache outlive a drawing reset: only
// ResetRenderer, when the context goes, forgets them.
struct RendererState {
    bool openGL2 = false;
    int maxTextureSize = 0;
    std::unique_ptr<CShaderProgram> programs[SHADER_COUNT];
    ShaderConstants constants;
    DrawingState draw;
};

RendererState s_gl;

const char* const kProgramFiles[SHADER_COUNT][2] = {
    {"material_color", "vcolor"}, {"vcolor", "vcolor"},         {"texture", "texture"},
    {"texture", "texture_alpha"}, {"vcolor_texture", "vcolor_texture"}};

void UploadConstant(const CShaderProgram* program, int c)
{
    int location = program->GetConstLocation(s_gl.draw.shaderFlags, c);
    if (location < 0)
        return;
    switch (CShader::GetShaderConstType(c)) {
    case SHADER_CONST_TYPE_MATRIX:
        glUniformMatrix4fv(location, 1, GL_FALSE, s_gl.constants.matrix[c].m);
        break;
    case SHADER_CONST_TYPE_COLOR:
        glUniform4fv(location, 1, s_gl.constants.color[c]);
        break;
    case SHADER_CONST_TYPE_VEC4:
        glUniform4fv(location, 1, s_gl.constants.vector[c]);
        break;
    default:
        assert(0 && "Unknown shader constant type!!!");
    }
}

void UseBoundVariant()
{
    glUseProgram(s_gl.draw.boundProgram->GetProgramId(s_gl.draw.shaderFlags));
    for (int c = 0; c < SHADER_CONST_COUNT; ++c)
        UploadConstant(s_gl.draw.boundProgram, c);
    s_gl.draw.viewProjPending = false;
}

void ChangeShaderFlags(int flags)
{
    assert(s_gl.openGL2);
    assert(flags < SHADER_PROGRAM_COUNT);
    // Release builds drop the assertions; a call on the wrong path must still not reach GL 2.0
    // entry points that a 1.x driver does not have.
    if (!s_gl.openGL2 || flags < 0 || flags >= SHADER_PROGRAM_COUNT || flags == s_gl.draw.shaderFlags)
        return;
    FlushImageBatch();
    s_gl.draw.shaderFlags = flags;
    if (s_gl.draw.boundProgram)
        UseBoundVariant();
}

// Pictures waiting to be drawn hold their corners through the model-view matrix already, so a
// matrix change does not flush them.
void UploadViewProjection()
{
    if (s_gl.openGL2 && !IsDrawRecording())
        SetViewProjMatrixForNextDraw(s_gl.draw.projection * s_gl.draw.modelView.Current());
}

void ApplyScissorTop()
{
    if (IsDrawRecording())
        return;
    FlushImageBatch();
    if (s_gl.draw.scissors.Empty() || !s_gl.draw.scissors.Top().Clips()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ScissorRect& r = s_gl.draw.scissors.Top();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
}

void ApplyTextColor(const GL_Color& c)
{
    if (IsDrawRecording())
        return;
    if (s_gl.openGL2) {
        SetShaderColor(c);
    } else {
        FlushImageBatch();
        glColor4f(c.r, c.g, c.b, c.a);
    }
}
}  // namespace

// --- render path and shaders ---

bool InitRenderer()
{
    // The driver's per-draw buffers come and go every frame: keep the heap's top for them.
    platform::KeepFreedHeapTop(8u << 20);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    s_gl.maxTextureSize = maxSize;

    s_gl.openGL2 = GetSetting("force_opengl_1", 0) == 0 && GLEW_VERSION_2_0;
    ReleaseShaders();
    Log(s_gl.openGL2 ? "Using Opengl 2.0 rendering path\n" : "Using Opengl 1.0 rendering path\n");
    if (!s_gl.openGL2)
        return true;

    bool ok = true;
    for (int i = 0; i < SHADER_COUNT; ++i) {
        const std::string vs = std::string("shadersOGL/") + kProgramFiles[i][0] + ".vs";
        const std::string ps = std::string("shadersOGL/") + kProgramFiles[i][1] + ".ps";
        s_gl.programs[i] = std::make_unique<CShaderProgram>();
        if (!s_gl.programs[i]->Load(vs, ps))
            ok = false;
    }
    return ok;
}

bool IsOpenGL2Path() { return s_gl.openGL2; }

int GetMaxTextureSize() { return s_gl.maxTextureSize; }

void ReleaseShaders()
{
    FlushImageBatch();
    if (s_gl.draw.boundProgram) {
        glUseProgram(0);
        s_gl.draw.boundProgram = nullptr;
    }
    for (auto& program : s_gl.programs)
        program.reset();
}

void EnableAlphaBlend()
{
    FlushImageBatch();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UseShader(int shader)
{
    assert(shader < SHADER_COUNT);
    if (shader < 0 || shader >= SHADER_COUNT)
        return;
    BindShaderProgram(s_gl.programs[shader].get());
}

void BindShaderProgram(CShaderProgram* program)
{
    assert(s_gl.openGL2);
    if (!s_gl.openGL2 || program == s_gl.draw.boundProgram)
        return;
    FlushImageBatch();
    s_gl.draw.boundProgram = program;
    if (!program) {
        s_gl.draw.viewProjPending = false;
        glUseProgram(0);
        return;
    }
    UseBoundVariant();
}

CShaderProgram* GetBoundShaderProgram() { return s_gl.draw.boundProgram; }

CShaderProgram* GetShaderProgram(int shader)
{
    assert(shader < SHADER_COUNT);
    if (shader < 0 || shader >= SHADER_COUNT)
        return nullptr;
    return s_gl.programs[shader].get();
}

void EnableShaderFlags(int bits) { ChangeShaderFlags(s_gl.draw.shaderFlags | bits); }

void DisableShaderFlags(int bits) { ChangeShaderFlags(s_gl.draw.shaderFlags & ~bits); }

int GetShaderFlags() { return s_gl.draw.shaderFlags; }

void SetViewProjMatrix(const Matrix4& matrix)
{
    FlushImageBatch();
    UploadViewProjMatrix(matrix);
}

void SetViewProjMatrixForNextDraw(const Matrix4& matrix)
{
    assert(s_gl.openGL2);
    s_gl.constants.matrix[SHADER_CONST_VIEWPROJ] = matrix;
    s_gl.draw.viewProjPending = s_gl.openGL2 && s_gl.draw.boundProgram;
}

void ApplyPendingViewProjMatrix()
{
    if (!s_gl.draw.viewProjPending)
        return;
    s_gl.draw.viewProjPending = false;
    if (s_gl.openGL2 && s_gl.draw.boundProgram) {
        int location = s_gl.draw.boundProgram->GetConstLocation(s_gl.draw.shaderFlags, SHADER_CONST_VIEWPROJ);
        if (location >= 0)
            glUniformMatrix4fv(location, 1, GL_FALSE, s_gl.constants.matrix[SHADER_CONST_VIEWPROJ].m);
    }
}

void UploadViewProjMatrix(const Matrix4& matrix)
{
    assert(s_gl.openGL2);
    s_gl.constants.matrix[SHADER_CONST_VIEWPROJ] = matrix;
    s_gl.draw.viewProjPending = false;
    if (s_gl.openGL2 && s_gl.draw.boundProgram) {
        int location = s_gl.draw.boundProgram->GetConstLocation(s_gl.draw.shaderFlags, SHADER_CONST_VIEWPROJ);
        if (location >= 0)
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
    }
}

void SetShaderConstant(int eShaderConst, float x, float y, float z, float w)
{
    assert(s_gl.openGL2);
    assert(eShaderConst < SHADER_CONST_COUNT);
    assert(CShader::GetShaderConstType(eShaderConst) == SHADER_CONST_TYPE_VEC4);
    if (eShaderConst < 0 || eShaderConst >= SHADER_CONST_COUNT ||
        CShader::GetShaderConstType(eShaderConst) != SHADER_CONST_TYPE_VEC4)
        return;
    FlushImageBatch();
    float* v = s_gl.constants.vector[eShaderConst];
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
    if (s_gl.openGL2 && s_gl.draw.boundProgram) {
        int location = s_gl.draw.boundProgram->GetConstLocation(s_gl.draw.shaderFlags, eShaderConst);
        if (location >= 0)
            glUniform4f(location, x, y, z, w);
    }
}

void SetShaderColor(const GL_Color& colour)
{
    assert(s_gl.openGL2);
    float* c = s_gl.constants.color[SHADER_CONST_MATERIAL_COLOR];
    // Text colours change around every text. Waiting boxes are drawn with the colour under
    // their own; the run of pictures and text carries its colours per vertex and stays open.
    if (c[0] != colour.r || c[1] != colour.g || c[2] != colour.b || c[3] != colour.a)
        FlushColoredBatch();
    c[0] = colour.r;
    c[1] = colour.g;
    c[2] = colour.b;
    c[3] = colour.a;
    if (s_gl.openGL2 && s_gl.draw.boundProgram) {
        int location = s_gl.draw.boundProgram->GetConstLocation(s_gl.draw.shaderFlags, SHADER_CONST_MATERIAL_COLOR);
        if (location >= 0)
            glUniform4f(location, colour.r, colour.g, colour.b, colour.a);
    }
}

// --- matrices ---

void SetOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    FlushImageBatch();
    if (s_gl.openGL2) {
        SetProjectionMatrix(Matrix4::Ortho(left, right, bottom, top, nearZ, farZ));
        return;
    }
    s_gl.draw.projection = Matrix4::Ortho(left, right, bottom, top, nearZ, farZ);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearZ, farZ);
    glMatrixMode(GL_MODELVIEW);
}

void SetProjectionMatrix(const Matrix4& m)
{
    FlushImageBatch();
    s_gl.draw.projection = m;
    UploadViewProjection();
}

void SetModelViewMatrix(const Matrix4& m)
{
    s_gl.draw.modelView.SetCurrent(m);
    if (s_gl.openGL2)
        UploadViewProjection();
    else if (!IsDrawRecording())
        glLoadMatrixf(m.m);
}

const Matrix4& GetModelViewMatrix() { return s_gl.draw.modelView.Current(); }

const Matrix4& GetProjectionMatrix() { return s_gl.draw.projection; }

// Both paths keep the same 16-level bookkeeping, so a runaway push is refused alike on each
// instead of running into GL's own stack limit on one of them.
void PushMatrix()
{
    if (s_gl.draw.modelView.Push() && !s_gl.openGL2 && !IsDrawRecording())
        glPushMatrix();
}

void PopMatrix()
{
    if (!s_gl.draw.modelView.Pop())
        return;
    if (s_gl.openGL2)
        UploadViewProjection();
    else if (!IsDrawRecording())
        glPopMatrix();
}

int GetMatrixDepth() { return s_gl.draw.modelView.Depth(); }

void Translate(float x, float y, float z)
{
    if (!s_gl.draw.modelView.Translate(x, y, z))
        return;
    if (s_gl.openGL2)
        UploadViewProjection();
    else if (!IsDrawRecording())
        glTranslatef(x, y, z);
}

void TranslateInt(int x, int y) { Translate(static_cast<float>(x), static_cast<float>(y), 0.0f); }

void Scale(float x, float y, float z)
{
    if (!s_gl.draw.modelView.Scale(x, y, z))
        return;
    if (s_gl.openGL2)
        UploadViewProjection();
    else if (!IsDrawRecording())
        glScalef(x, y, z);
}

void ScaleUniform(float f) { Scale(f, f, 0.0f); }

void Rotate(float degrees, float x, float y, float z)
{
    if (!s_gl.draw.modelView.Rotate(degrees, x, y, z))
        return;
    if (s_gl.openGL2)
        UploadViewProjection();
    else if (!IsDrawRecording())
        glRotatef(degrees, x, y, z);
}

// --- colours ---

namespace {
// The colour stack holds multipliers in 0..1. Screens push their white as (255, 255, 255): a colour
// with any of r, g, b above 1 is taken as 0..255 and divided, so that the primitives drawn under it
// keep their own colours (undivided, a dark fill came out 255 times too bright: a white box).
GL_Color AsMultiplier(const GL_Color& c) { return c.r > 1.0f || c.g > 1.0f || c.b > 1.0f ? c.Normalize() : c; }
}  // namespace

void PushColor(const GL_Color& colour) { s_gl.draw.drawColors.Push(AsMultiplier(colour)); }
void SetColor(const GL_Color& colour) { s_gl.draw.drawColors.Set(AsMultiplier(colour)); }
void PopColor() { s_gl.draw.drawColors.Pop(); }
GL_Color GetDrawColor() { return s_gl.draw.drawColors.Top(); }

void PushTextColor(const GL_Color& colour)
{
    ApplyTextColor(colour);
    s_gl.draw.textColors.Push(colour);
}

void PopTextColor()
{
    s_gl.draw.textColors.Pop();
    ApplyTextColor(s_gl.draw.textColors.Top());
}

GL_Color GetTextColor() { return s_gl.draw.textColors.Top(); }

// --- primitives ---

void DrawColoredVertices(unsigned int mode, const ColoredVertex* vertices, int count)
{
    if (count <= 0 || !vertices || IsDrawRecording())
        return;
    // A box is a fill and an outline, a panel a row of them: drawn one after another they wait and
    // go to GL as one draw (each draw costs the driver more than its few triangles do).
    if (mode == GL_TRIANGLES && GatherColoredTriangles(vertices, count))
        return;
    FlushImageBatch();
    DrawColoredVerticesNow(mode, vertices, count);
}

void DrawColoredVerticesNow(unsigned int mode, const ColoredVertex* vertices, int count)
{
    CountGlDraw();
    const GLsizei stride = sizeof(ColoredVertex);
    if (s_gl.openGL2) {
        SetShaderColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        UseShader(SHADER_VCOLOR);
        glBindTexture(g_TextureTarget, 0);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].x);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, &vertices[0].r);
        ApplyPendingViewProjMatrix();
        glDrawArrays(mode, 0, count);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(0);
    } else {
        glBindTexture(g_TextureTarget, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
        glColorPointer(4, GL_FLOAT, stride, &vertices[0].r);
        glDrawArrays(mode, 0, count);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}

void DrawRect(float x, float y, float w, float h, const GL_Color& c1, const GL_Color& c2)
{
    const GL_Color k = s_gl.draw.drawColors.Top();
    const GL_Color a = MultiplyColor255(c1, k);
    const GL_Color b = c2.IsNone() ? a : MultiplyColor255(c2, k);
    RecordDrawCall(DRAWCALL_RECT, x, y, w, h, a);
    ColoredVertex v[6];
    BuildRectVertices(v, x, y, w, h, a, b);
    DrawColoredVertices(GL_TRIANGLES, v, 6);
}

void FillScreen(float w, float h, const GL_Color& colour)
{
    const GL_Color c = MultiplyColor255(colour, s_gl.draw.drawColors.Top());
    // A clear lands wherever the scissor lets it and ignores the matrix, blending and the stencil:
    // only an opaque fill over the whole render area, with nothing masked, is one.
    const Matrix4& m = s_gl.draw.modelView.Current();
    const Vec3 from = m.Transform(0.0f, 0.0f, 0.0f);
    const Vec3 to = m.Transform(w, h, 0.0f);
    const bool whole = m.m[1] == 0.0f && m.m[4] == 0.0f && from.x <= 0.0f && from.y <= 0.0f &&
                       to.x >= static_cast<float>(g_RenderWidth) && to.y >= static_cast<float>(g_RenderHeight);
    if (IsDrawRecording() || c.a < 1.0f || !whole || s_gl.draw.scissors.Size() > 1 ||
        s_gl.draw.stencil.Current().mode != STENCIL_OFF) {
        DrawRect(0.0f, 0.0f, w, h, colour);
        return;
    }
    FlushImageBatch();
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Every other clear of the program (the window's bars around a stretched frame) is black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void DrawRectInt(int x, int y, int w, int h, const GL_Color& c1, const GL_Color& c2)
{
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), c1, c2);
}

void DrawRectOutline(int x, int y, int w, int h, int width, const GL_Color& colour, const GL_Color& fill)
{
    if (!fill.IsNone())
        DrawRectInt(x, y, w, h, fill, COLOR_NONE);
    RecordDrawCall(DRAWCALL_OUTLINE, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(h), MultiplyColor255(colour, s_gl.draw.drawColors.Top()));
    if (DrawRecorder* recorder = GetDrawRecorder())
        if (!recorder->calls.empty() && recorder->calls.back().kind == DRAWCALL_OUTLINE)
            recorder->calls.back().line = static_cast<float>(width);
    ColoredVertex v[24];
    const int count = BuildRectOutlineVertices(v, x, y, w, h, width,
                                               MultiplyColor255(colour, s_gl.draw.drawColors.Top()), GetScreenScale());
    DrawColoredVertices(GL_TRIANGLES, v, count);
}

void DrawRectOutlineEx(const Rect2D& rect, int width, const GL_Color& colour, const GL_Color& fill)
{
    DrawRectOutline(rect.x, rect.y, rect.w, rect.h, width, colour, fill);
}

void DrawLine(float x1, float y1, float x2, float y2, float width, const GL_Color& c1, const GL_Color& c2)
{
    const GL_Color k = s_gl.draw.drawColors.Top();
    const GL_Color a = MultiplyColor255(c1, k);
    const GL_Color b = c2.IsNone() ? a : MultiplyColor255(c2, k);
    RecordDrawCall(DRAWCALL_LINE, x1, y1, x2 - x1, y2 - y1, a);
    ColoredVertex v[6];
    DrawColoredVertices(GL_TRIANGLES, v, BuildThinLineVertices(v, x1, y1, x2, y2, width, a, b));
}

void DrawLineInt(const Vec2& start, const Vec2& end, int width, const GL_Color& c1, const GL_Color& c2)
{
    DrawLine(start.x, start.y, end.x, end.y, static_cast<float>(width), c1, c2);
}

void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const GL_Color& colour)
{
    const GL_Color c = MultiplyColor(colour, s_gl.draw.drawColors.Top());
    // Recorded as the box it covers, so that a check sees where its points land.
    const float left = std::min({x1, x2, x3}), top = std::min({y1, y2, y3});
    RecordDrawCall(DRAWCALL_TRIANGLE, left, top, std::max({x1, x2, x3}) - left, std::max({y1, y2, y3}) - top, c);
    ColoredVertex v[3] = {{x1, y1, c.r, c.g, c.b, c.a}, {x2, y2, c.r, c.g, c.b, c.a}, {x3, y3, c.r, c.g, c.b, c.a}};
    DrawColoredVertices(GL_TRIANGLES, v, 3);
}

void DrawArc(int cx, int cy, float radius, float endDegrees, const GL_Color& colour)
{
    RecordDrawCall(DRAWCALL_SHAPE, static_cast<float>(cx), static_cast<float>(cy), radius, radius,
                   MultiplyColor255(colour, s_gl.draw.drawColors.Top()));
    std::vector<ColoredVertex>& arc = s_gl.draw.arcVertices;
    BuildArcVertices(arc, cx, cy, radius, endDegrees, MultiplyColor255(colour, s_gl.draw.drawColors.Top()));
    DrawColoredVertices(GL_TRIANGLE_STRIP, arc.data(), static_cast<int>(arc.size()));
    arc.clear();
}

void DrawCircle(int x, int y, float radius, const GL_Color& colour) { DrawArc(x, y, radius, 370.0f, colour); }

void DrawCircle(const Point& centre, float radius, const GL_Color& colour)
{
    DrawArc(centre.x, centre.y, radius, 370.0f, colour);
}

void DrawEllipse(int cx, int cy, int rx, int ry, const GL_Color& colour)
{
    RecordDrawCall(DRAWCALL_SHAPE, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(rx),
                   static_cast<float>(ry), MultiplyColor255(colour, s_gl.draw.drawColors.Top()));
    std::vector<ColoredVertex>& fan = s_gl.draw.arcVertices;
    BuildEllipseVertices(fan, cx, cy, rx, ry, MultiplyColor255(colour, s_gl.draw.drawColors.Top()));
    DrawColoredVertices(GL_TRIANGLE_FAN, fan.data(), static_cast<int>(fan.size()));
    fan.clear();
}

void DrawArrow(int x, int y, int w, int h, int direction, const GL_Color& colour)
{
    const ArrowShape a = BuildArrowShape(x, y, w, h, direction);
    PushMatrix();
    Translate(static_cast<float>(a.cx), static_cast<float>(a.cy), 0.0f);
    Rotate(a.rotation, 0.0f, 0.0f, 1.0f);
    Translate(static_cast<float>(-a.cx), static_cast<float>(-a.cy), 0.0f);
    DrawRect(a.shaftX, a.shaftY, a.shaftW, a.shaftH, colour);
    DrawTriangle(a.head[0], a.head[1], a.head[2], a.head[3], a.head[4], a.head[5],
                 GL_Color(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a));
    PopMatrix();
}

// --- clipping and masking ---

void PushScissor(int x, int y, int w, int h, bool fromTop)
{
    s_gl.draw.scissors.Push(MakeScissorRect(x, y, w, h, fromTop, GetScreenScale(), g_RenderHeight));
    ApplyScissorTop();
}

void PopScissor()
{
    s_gl.draw.scissors.Pop();
    ApplyScissorTop();
}

size_t GetScissorDepth() { return s_gl.draw.scissors.Size(); }

void SetStencilMode(int mode, int reference, int mask, int function)
{
    s_gl.draw.stencil.SetCurrent(StencilMode{mode, reference, mask, function});
    if (IsDrawRecording()) {
        RecordDrawCall(DRAWCALL_STENCIL, static_cast<float>(mode), static_cast<float>(reference),
                       static_cast<float>(mask), static_cast<float>(function), GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        return;
    }
    FlushImageBatch();
    switch (mode) {
    case STENCIL_OFF:
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (s_gl.openGL2)
            DisableShaderFlags(SHADER_FLAG_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        break;
    case STENCIL_WRITE:
        s_gl.draw.stencilWritten = true;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(static_cast<GLenum>(function), reference, static_cast<GLuint>(mask));
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        if (s_gl.openGL2) {
            EnableShaderFlags(SHADER_FLAG_ALPHA_TEST);
            SetShaderConstant(SHADER_CONST_ALPHA_TEST, 0.0f, 0.0f, 0.0f, 0.0f);
        } else {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
        }
        break;
    case STENCIL_TEST:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(static_cast<GLenum>(function), reference, static_cast<GLuint>(mask));
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (s_gl.openGL2)
            EnableShaderFlags(SHADER_FLAG_ALPHA_TEST);
        else
            glEnable(GL_ALPHA_TEST);
        break;
    default:
        break;
    }
}

void PushStencilMode() { s_gl.draw.stencil.Push(); }

void PopStencilMode()
{
    if (!s_gl.draw.stencil.Pop())
        return;
    const StencilMode m = s_gl.draw.stencil.Current();
    SetStencilMode(m.mode, m.reference, m.mask, m.function);
}

StencilMode GetStencilMode() { return s_gl.draw.stencil.Current(); }

ScopedStencilArea::ScopedStencilArea(int areaX, int areaY, int areaW, int areaH)
    : x(areaX), y(areaY), w(areaW), h(areaH), writtenBefore(s_gl.draw.stencilWritten)
{
}

ScopedStencilArea::~ScopedStencilArea()
{
    // Nothing reaches GL while recording; an empty rectangle would turn the scissor off and clear
    // all of it: the frame's start clears it then, as for any other mask.
    DrawingState& d = s_gl.draw;
    if (!d.stencilWritten || writtenBefore || IsDrawRecording() || w <= 0 || h <= 0)
        return;
    FlushImageBatch();
    PushScissor(x, y, w, h, true);
    glStencilMask(0xFF);
    // The depth bits are never used: cleared with the stencil, the whole word is written at once
    // instead of read and masked.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    PopScissor();
    d.stencilWritten = false;
}

// --- the frame ---

void BeginFrame(RenderTarget* target, bool stretched)
{
    FlushImageBatch();
    if (s_gl.openGL2)
        SetShaderColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    else
        glMatrixMode(GL_MODELVIEW);

    if (stretched)
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : g_DefaultFramebuffer);
    else if (GetSetting("fbo_support", 0) == 1)
        glBindFramebuffer(GL_FRAMEBUFFER, g_DefaultFramebuffer);

    glViewport(0, 0, g_RenderWidth, g_RenderHeight);
    SetOrtho(0.0f, static_cast<float>(g_RenderWidth), static_cast<float>(g_RenderHeight), 0.0f, -50.0f, 50.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The stencil sits beside the depth bits in one buffer on the software rasteriser, so clearing
    // it alone rewrites every pixel's word under a mask: a tenth of a frame's whole cost on a
    // screen that never writes it. It is cleared only when something may have been written.
    DrawingState& d = s_gl.draw;
    const unsigned int framebuffer = stretched && target ? target->framebuffer : g_DefaultFramebuffer;
    if (framebuffer != d.stencilClearedFramebuffer || g_RenderWidth != d.stencilClearedWidth ||
        g_RenderHeight != d.stencilClearedHeight || g_WindowWidth != d.stencilClearedWindowWidth ||
        g_WindowHeight != d.stencilClearedWindowHeight)
        d.stencilWritten = true;
    glClear(d.stencilWritten ? GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    d.stencilWritten = false;
    d.stencilClearedFramebuffer = framebuffer;
    d.stencilClearedWidth = g_RenderWidth;
    d.stencilClearedHeight = g_RenderHeight;
    d.stencilClearedWindowWidth = g_WindowWidth;
    d.stencilClearedWindowHeight = g_WindowHeight;

    SetModelViewMatrix(Matrix4());
    const float s = GetScreenScale();
    Scale(s, s, 1.0f);

    s_gl.draw.scissors.Clear();
    PushScissor(0, 0, g_RenderWidth, g_RenderHeight, false);
}

void EndFrameScissor()
{
    FlushImageBatch();
    s_gl.draw.scissors.Clear();
    PushScissor(0, 0, 0, 0, false);
}

void PresentRenderTarget(RenderTarget* target, bool stretched)
{
    FlushImageBatch();
    if (!stretched)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, g_DefaultFramebuffer);
    glViewport(0, 0, g_WindowWidth, g_WindowHeight);
    s_gl.draw.textColors.Clear();
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    SetModelViewMatrix(Matrix4());
    const bool smooth = IsStretchedCopySmooth(g_WindowHeight, g_WindowAspect, GetScreenScale());
    DrawRenderTarget(target, smooth, g_RenderWidth, g_RenderHeight);
    EnableAlphaBlend();
}

void ReleaseShaderProgram()
{
    // The end of every frame, just before the buffers swap.
    FlushImageBatch();
    if (s_gl.openGL2 && s_gl.draw.boundProgram) {
        glUseProgram(0);
        s_gl.draw.boundProgram = nullptr;
    }
}

void ResetRenderer()
{
    // The programs were deleted with their context already (ReleaseShaders before the context
    // goes); what is left is only forgotten, so that no GL call reaches a context that is gone.
    DiscardImageBatch();
    ForgetSharedTextures();
    if (s_gl.draw.boundProgram || s_gl.programs[0])
        ReleaseShaders();
    s_gl.openGL2 = false;
    s_gl.maxTextureSize = 0;
    s_gl.constants = ShaderConstants();
    g_pCurrentRenderTarget = nullptr;
    g_DefaultFramebuffer = 0;
    g_TextureTarget = GL_TEXTURE_2D;
    g_bSmoothImages = false;
    ResetDrawingState();
}

void ReapplyDrawingState()
{
    if (IsDrawRecording())
        return;
    SetModelViewMatrix(s_gl.draw.modelView.Current());
    ApplyScissorTop();
    const StencilMode m = s_gl.draw.stencil.Current();
    SetStencilMode(m.mode, m.reference, m.mask, m.function);
    ApplyTextColor(s_gl.draw.textColors.Top());
}

void ResetDrawingState()
{
    DiscardImageBatch();
    if (s_gl.draw.boundProgram)
        glUseProgram(0);
    s_gl.draw = DrawingState();
}

void CountGlDraw() { ++s_gl.draw.glDraws; }

unsigned long long GetGlDrawCount() { return s_gl.draw.glDraws; }
