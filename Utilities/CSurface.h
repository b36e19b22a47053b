#pragma once
// The OpenGL drawing layer: free functions over module state. Two render paths, chosen once by
// InitRenderer: GLSL programs (OpenGL 2.0) or the fixed-function pipeline with client arrays.
// Both draw the same pictures. All coordinates are virtual-screen units; the frame scales them.
#include <cstdint>
#include <memory>
#include <vector>

#include "Utilities/DrawState.h"
#include "Utilities/ImageData.h"
#include "Utilities/Matrix4.h"
#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"

struct Rect2D;
class CShaderProgram;

extern unsigned int g_DefaultFramebuffer;
extern unsigned int g_TextureTarget;
// Set by image drawing around a draw: MultiImage draws then minify linearly.
extern bool g_bSmoothImages;

// The offscreen canvas of stretched mode.
struct RenderTarget {
    int width = 0;
    int height = 0;
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
    unsigned int stencilTexture = 0;
};
extern RenderTarget* g_pCurrentRenderTarget;

// --- render path and shaders ---
enum { SHADER_MATERIAL_COLOR = 0, SHADER_VCOLOR = 1, SHADER_TEXTURE = 2, SHADER_TEXTURE_ALPHA = 3,
       SHADER_VCOLOR_TEXTURE = 4, SHADER_COUNT = 5 };

bool InitRenderer();
bool IsOpenGL2Path();
void ReleaseShaders();
void EnableAlphaBlend();
int GetMaxTextureSize();

void UseShader(int shader);
void BindShaderProgram(CShaderProgram* program);
CShaderProgram* GetBoundShaderProgram();
CShaderProgram* GetShaderProgram(int shader);
void EnableShaderFlags(int bits);
void DisableShaderFlags(int bits);
int GetShaderFlags();
void SetViewProjMatrix(const Matrix4& matrix);
void SetShaderConstant(int eShaderConst, float x, float y, float z, float w);
void SetShaderColor(const GL_Color& colour);

// --- matrices ---
void SetOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
void SetProjectionMatrix(const Matrix4& m);
void SetModelViewMatrix(const Matrix4& m);
const Matrix4& GetModelViewMatrix();
void PushMatrix();
void PopMatrix();
int GetMatrixDepth();
void Translate(float x, float y, float z);
void TranslateInt(int x, int y);
void Scale(float x, float y, float z);
void ScaleUniform(float f);
void Rotate(float degrees, float x, float y, float z);

// --- colours ---
void PushColor(const GL_Color& colour);
void SetColor(const GL_Color& colour);
void PopColor();
GL_Color GetDrawColor();
void PushTextColor(const GL_Color& colour);
void PopTextColor();
GL_Color GetTextColor();

// --- primitives ---
void DrawColoredVertices(unsigned int mode, const ColoredVertex* vertices, int count);
void DrawRect(float x, float y, float w, float h, const GL_Color& c1, const GL_Color& c2 = COLOR_NONE);
void DrawRectInt(int x, int y, int w, int h, const GL_Color& c1, const GL_Color& c2 = COLOR_NONE);
void DrawRectOutline(int x, int y, int w, int h, int width, const GL_Color& colour, const GL_Color& fill = COLOR_NONE);
void DrawRectOutlineEx(const Rect2D& rect, int width, const GL_Color& colour, const GL_Color& fill = COLOR_NONE);
void DrawLine(float x1, float y1, float x2, float y2, float width, const GL_Color& c1, const GL_Color& c2 = COLOR_NONE);
void DrawLineInt(const Vec2& start, const Vec2& end, int width, const GL_Color& c1, const GL_Color& c2 = COLOR_NONE);
// The colour's components are all 0..1 here.
void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const GL_Color& colour);
void DrawArc(int cx, int cy, float radius, float endDegrees, const GL_Color& colour);
void DrawCircle(int x, int y, float radius, const GL_Color& colour);
void DrawCircle(const Point& centre, float radius, const GL_Color& colour);
void DrawEllipse(int cx, int cy, int rx, int ry, const GL_Color& colour);
void DrawArrow(int x, int y, int w, int h, int direction, const GL_Color& colour);

// --- clipping and masking ---
void PushScissor(int x, int y, int w, int h, bool fromTop);
void PopScissor();
size_t GetScissorDepth();
void SetStencilMode(int mode, int reference, int mask, int function);
void PushStencilMode();
void PopStencilMode();
StencilMode GetStencilMode();
// Masks a screen writes only inside one rectangle (virtual units from the top) while this lives:
// at its end the stencil there is emptied again, so the next frame need not clear all of it. On
// the software rasteriser the stencil shares each pixel's word with the depth bits and a clear of
// it rewrites the whole screen under a mask, a sixth of a small screen's frame. Every mask drawn
// meanwhile must lie inside the rectangle.
class ScopedStencilArea {
public:
    ScopedStencilArea(int areaX, int areaY, int areaW, int areaH);
    ~ScopedStencilArea();
    ScopedStencilArea(const ScopedStencilArea&) = delete;
    ScopedStencilArea& operator=(const ScopedStencilArea&) = delete;

private:
    int x, y, w, h;
    bool writtenBefore;
};

// --- images ---
void GL_LowBlitImage(const TextureRecord* texture, bool smooth, float x, float y, float w, float h, float ua, float va,
                     float ub, float vb, float r, float g, float b, float a);
void GL_BlitImageCommon(const TextureRecord* texture, bool smooth, float x, float y, float w, float h, float angle,
                        float r, float g, float b, float a, bool flip);
// Texture coordinates that cover a whole image drawn at w x h on the current texture target.
void GetImageTexCoordExtent(float w, float h, float& u, float& v);

// --- vertex batches ---
struct MultiImage {
    unsigned int mode = 4;  // GL_TRIANGLES
    float lineWidth = 1.0f;
    bool textured = false;
    TextureRecord texture;
    bool smooth = false;
    // The texture keeps the filtering it was made with (font pages: the pixel fonts stay sharp).
    bool keepFilters = false;
    bool tinted = false;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool vertexColors = false;
    int vertexCount = 0;
    std::vector<float> vertices;
    int floatsPerVertex = 4;
    int texCoordOffset = 2;
    int colorOffset = 0;
    std::vector<uint16_t> indices;
};

// Quads of four vertices each; none for an empty list or a count that is not a multiple of 4.
std::unique_ptr<MultiImage> CreateMultiImage(const TextureRecord* texture, const std::vector<TexturedVertex>& quads,
                                             float r, float g, float b, float a);
std::unique_ptr<MultiImage> CreateMultiImageColor(const TextureRecord* texture,
                                                  const std::vector<TexturedColoredVertex>& quads);
std::unique_ptr<MultiImage> CreateQuadImage(const TextureRecord* texture, float x, float y, float w, float h, float ua,
                                            float va, float ub, float vb, float r, float g, float b, float a,
                                            float angle);
// Triangles as given.
std::unique_ptr<MultiImage> BuildMultiImage(const TextureRecord* texture, const std::vector<TexturedVertex>& vertices,
                                            float r, float g, float b, float a);
void DrawMultiImage(const MultiImage* batch, float r, float g, float b, float a);
void DrawMultiImageWhite(const MultiImage* batch);
void DrawMultiImageAlpha(const MultiImage* batch, float alpha);

// --- render target ---
RenderTarget* CreateRenderTarget();
void DestroyRenderTarget(RenderTarget* target);
void DrawRenderTarget(const RenderTarget* target, bool smooth, int w, int h);

// --- pixel and palette buffers ---
struct PixelBuffer {
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0;
    int height = 0;

    PixelBuffer() = default;
    PixelBuffer(const uint32_t* source, int w, int h);
    PixelBuffer(int w, int h);
    void Release() { pixels.reset(); }
    // Bytes in memory order R, G, B, A.
    const uint8_t* PixelBytes(int x, int y) const;
    uint8_t* PixelBytes(int x, int y);
    bool IsShadedPixel(int x, int y) const;
    void GrayFromGreen();
    unsigned int CreateTexture() const;
};

struct PaletteBuffer {
    std::shared_ptr<std::vector<uint16_t>> entries;
    int rows = 0;

    explicit PaletteBuffer(int rowCount);
    uint16_t& At(int column, int row) { return (*entries)[static_cast<size_t>(row) * 256 + column]; }
};

GL_Color ColorFromRGBA(uint32_t packed);
uint16_t PackPaletteEntry(int lo, int hi);

// --- the frame ---
// Binds the canvas or the window, sets viewport and projection at the render size, clears colour
// and stencil, scales to the virtual screen and scissors to the render size.
void BeginFrame(RenderTarget* target, bool stretched);
// After the game's drawing: no scissor for the debug UI, cursor and console.
void EndFrameScissor();
// In stretched mode copies the canvas to the window.
void PresentRenderTarget(RenderTarget* target, bool stretched);
// Forgets the bound program so that the next frame uploads every constant afresh.
void ReleaseShaderProgram();

// Empties every stack and forgets the bound program (tests and renderer restarts).
void ResetDrawingState();
