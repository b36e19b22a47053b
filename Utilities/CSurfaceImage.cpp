// The textured half of the drawing layer: image blits, vertex batches, the stretched-mode
// canvas and the pixel buffers textures are made from.
#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/CSurfaceTarget.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/Screen.h"
#include "platform/os/Log.h"

namespace {
void SetFilters(bool minLinear, bool magLinear, unsigned int target = g_TextureTarget)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minLinear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
}

// Draws textured coloured triangles with the current texture bound on the target.
void DrawTexturedColored(const TexturedColoredVertex* v, int count, unsigned int target = g_TextureTarget)
{
    const GLsizei stride = sizeof(TexturedColoredVertex);
    CountGlDraw();
    if (IsOpenGL2Path()) {
        UseShader(SHADER_VCOLOR_TEXTURE);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, &v[0].x);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, &v[0].u);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, &v[0].r);
        ApplyPendingViewProjMatrix();
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(0);
    } else {
        glEnable(target);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, &v[0].x);
        glTexCoordPointer(2, GL_FLOAT, stride, &v[0].u);
        glColorPointer(4, GL_FLOAT, stride, &v[0].r);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(target);
    }
}

// Pictures drawn one after another with the same texture and filter wait here and go to GL as one
// draw. Their corners are kept already through the model-view matrix, so that moving the matrix
// between two pictures (every board space and unit is drawn at its own translation) does not end
// the run; the draw then uses the projection alone. Everything else a draw depends on (program,
// its flags and constants, projection, blending, scissor, stencil, render target) flushes the run
// before it changes, and so does every draw that does not come through here.
// Text joins the run as pictures do, in its own colour per vertex; a font page keeps the filtering
// it was made with, so its run sets none. When the run's texture holds a white block, boxes drawn
// while it is open join it too, sampling that block with their own colour.
struct PictureRun {
    std::vector<TexturedColoredVertex> vertices;
    unsigned int texture = 0;
    unsigned int target = 0;
    bool smooth = false;
    bool keepFilters = false;
    bool hasWhiteTexel = false;
    float whiteU = 0.0f;
    float whiteV = 0.0f;
};
PictureRun s_run;
// The white block of each texture that has one (SetTextureWhiteTexel).
std::unordered_map<unsigned int, std::pair<float, float>> s_whiteTexels;

// Pictures of the resource registry and font pages, each on a texture of its own, are copied at
// their first draw into a shared sheet and drawn from there (OfferToSharedSheet): the interface's
// pictures, texts and boxes then go to GL as one run instead of a draw at every change of texture,
// and a draw costs the software driver far more than its pixels. Where a texture went: its
// rectangle in a sheet, or no sheet (too large, not plain RGBA, not offered, no room).
struct SheetRegion {
    unsigned int sheet = 0;
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    float uScale = 1.0f;
    float vScale = 1.0f;
    bool smooth = false;  // the texture's own filter (font pages keep theirs)
};
std::unordered_map<unsigned int, SheetRegion> s_regions;
// Textures offered and not yet copied.
std::unordered_set<unsigned int> s_offered;
struct SharedSheet {
    unsigned int id = 0;
    int x = 0, y = 0, shelf = 0;
};
std::vector<SharedSheet> s_sheets;
bool s_sheetsFull = false;
constexpr int kSheetSide = 1024;
constexpr int kSheetLargestPiece = 512;
constexpr size_t kMostSheets = 4;
// Untextured triangles drawn one after another, waiting the same way (their corners through the
// model-view matrix), unless a run with a white block is open. Only one of the two runs waits at
// a time, so the order of draws is kept; waiting boxes join a run that opens next on a texture
// with a white block.
std::vector<ColoredVertex> s_colored;
// The area the waiting boxes cover. A box sampling the white block costs the rasteriser a texture
// read for each of its pixels, which the untextured program does not: only boxes as small as the
// interface's bars, frames and rows join a run; a panel's fill or a screen's shade stays apart.
float s_coloredArea = 0.0f;
constexpr float kMostJoiningArea = 64.0f * 64.0f;
bool s_flushing = false;
bool s_gathering = true;
// A long run is drawn in parts of 256 pictures, so that the client arrays the driver copies for one
// draw stay small and the buffer here stays bounded.
constexpr size_t kMaxRunVertices = 6 * 256;

// The matrices the drawing layer makes keep z at 0 and w at 1 for a point of the screen plane;
// only then is a corner moved through the matrix on the CPU the same point GL would make.
bool KeepsScreenPlane(const Matrix4& m)
{
    return m[2] == 0.0f && m[6] == 0.0f && m[14] == 0.0f && m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
}

void CheckTexture(unsigned int id)
{
    if (!glIsTexture(id))
        Log("tex is not a texture within GL_LowBlitImage");
}

// The area the triangles cover once through the matrix's plane part (the run holds them so).
float CoveredArea(const ColoredVertex* v, int count, const Matrix4& m)
{
    const float scale = std::fabs(m[0] * m[5] - m[1] * m[4]);
    float area = 0.0f;
    for (int i = 0; i + 2 < count; i += 3)
        area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y));
    return area * 0.5f * scale;
}

void FlushColoredTriangles()
{
    s_flushing = true;
    const bool gl2 = IsOpenGL2Path();
    if (gl2) {
        UseShader(SHADER_VCOLOR);
        UploadViewProjMatrix(GetProjectionMatrix());
    } else {
        glPushMatrix();
        glLoadIdentity();
    }
    DrawColoredVerticesNow(GL_TRIANGLES, s_colored.data(), static_cast<int>(s_colored.size()));
    if (gl2)
        SetViewProjMatrixForNextDraw(GetProjectionMatrix() * GetModelViewMatrix());
    else
        glPopMatrix();
    s_colored.clear();
    s_coloredArea = 0.0f;
    s_flushing = false;
}
}  // namespace

void FlushImageBatch()
{
    if (s_flushing)
        return;
    if (!s_colored.empty())
        FlushColoredTriangles();
    if (s_run.vertices.empty())
        return;
    s_flushing = true;
    const bool gl2 = IsOpenGL2Path();
    if (gl2) {
        UseShader(SHADER_VCOLOR_TEXTURE);
        UploadViewProjMatrix(GetProjectionMatrix());
    } else {
        glPushMatrix();
        glLoadIdentity();
    }
    glBindTexture(s_run.target, s_run.texture);
    if (!s_run.keepFilters)
        SetFilters(s_run.smooth, s_run.smooth, s_run.target);
    DrawTexturedColored(s_run.vertices.data(), static_cast<int>(s_run.vertices.size()), s_run.target);
    if (gl2)
        SetViewProjMatrixForNextDraw(GetProjectionMatrix() * GetModelViewMatrix());
    else
        glPopMatrix();
    s_run.vertices.clear();
    s_flushing = false;
}

void DiscardImageBatch()
{
    // The whole run goes, its texture and filter too: a reset leaves nothing of the last frame.
    s_run = PictureRun();
    s_colored.clear();
    s_coloredArea = 0.0f;
    s_gathering = true;
}

void SetPictureGathering(bool on)
{
    FlushImageBatch();
    s_gathering = on;
}

void SetTextureWhiteTexel(unsigned int texture, float u, float v) { s_whiteTexels[texture] = {u, v}; }

void ForgetTexture(unsigned int texture)
{
    s_whiteTexels.erase(texture);
    s_regions.erase(texture);
    s_offered.erase(texture);
}

void OfferToSharedSheet(unsigned int texture)
{
    if (texture != 0)
        s_offered.insert(texture);
}

void ForgetSharedTextures()
{
    s_whiteTexels.clear();
    s_regions.clear();
    s_offered.clear();
    s_sheets.clear();
    s_sheetsFull = false;
}

namespace {
// A new sheet: empty but for a white block in its corner (with a white rim) that boxes sample.
bool AddSharedSheet()
{
    if (s_sheets.size() >= kMostSheets) {
        if (!s_sheetsFull)
            Log("Shared picture sheets full: pictures first drawn from now on keep their own textures\n");
        s_sheetsFull = true;
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    ForgetTexture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SetFilters(false, false, GL_TEXTURE_2D);
    // Made without pixels: only what is copied in is ever sampled (each piece brings its rim), and
    // a sheet given its 16 MB of zeros up front would hold them in memory from the first text on.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheetSide, kSheetSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<uint8_t> white(5 * 5 * 4, uint8_t{255});
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SetTextureWhiteTexel(id, 2.5f / kSheetSide, 2.5f / kSheetSide);
    Log("Shared picture sheet %d made\n", static_cast<int>(s_sheets.size()) + 1);
    SharedSheet sheet;
    sheet.id = id;
    sheet.x = 5;
    sheet.shelf = 5;
    s_sheets.push_back(sheet);
    return true;
}

// Finds room for a w x h piece (its rim included) on the sheets' shelves, the earliest sheet that
// has it first (a tall piece that opens a new sheet leaves room on the earlier ones for the small
// pieces after it), or on a new sheet.
SharedSheet* RoomFor(int w, int h)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (SharedSheet& s : s_sheets) {
            if (s.x + w <= kSheetSide && s.y + h <= kSheetSide)
                return &s;
            if (w <= kSheetSide && s.y + s.shelf + h <= kSheetSide) {
                s.x = 0;
                s.y += s.shelf;
                s.shelf = 0;
                return &s;
            }
        }
        if (!AddSharedSheet())
            return nullptr;
    }
    return nullptr;
}

// Copies an offered texture into a sheet with a one-pixel rim repeating its edge (as its own
// clamped or mirrored edge samples); the texture bound before is bound again.
SheetRegion CopyIntoSheet(unsigned int id)
{
    SheetRegion region;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint w = 0, h = 0, format = 0, filter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    SharedSheet* sheet = nullptr;
    if (w > 0 && h > 0 && w <= kSheetLargestPiece && h <= kSheetLargestPiece && (format == GL_RGBA || format == GL_RGBA8))
        sheet = RoomFor(w + 2, h + 2);
    if (sheet) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::vector<uint8_t> piece(static_cast<size_t>(w + 2) * (h + 2) * 4);
        for (int row = 0; row < h + 2; ++row) {
            const int sy = std::clamp(row - 1, 0, h - 1);
            for (int col = 0; col < w + 2; ++col) {
                const int sx = std::clamp(col - 1, 0, w - 1);
                std::memcpy(&piece[(static_cast<size_t>(row) * (w + 2) + col) * 4],
                            &pixels[(static_cast<size_t>(sy) * w + sx) * 4], 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, sheet->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, sheet->x, sheet->y, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, piece.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        region.sheet = sheet->id;
        region.uOffset = static_cast<float>(sheet->x + 1) / kSheetSide;
        region.vOffset = static_cast<float>(sheet->y + 1) / kSheetSide;
        region.uScale = static_cast<float>(w) / kSheetSide;
        region.vScale = static_cast<float>(h) / kSheetSide;
        region.smooth = filter == GL_LINEAR;
        sheet->x += w + 2;
        sheet->shelf = std::max(sheet->shelf, h + 2);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return region;
}

// The sheet rectangle a texture is drawn from, copying an offered one at its first draw; null
// when it is drawn from its own (images on the rectangle target keep theirs).
const SheetRegion* SheetRegionOf(unsigned int id)
{
    if (id == 0 || g_TextureTarget != GL_TEXTURE_2D)
        return nullptr;
    auto at = s_regions.find(id);
    if (at == s_regions.end()) {
        if (s_offered.erase(id) == 0)
            return nullptr;
        at = s_regions.emplace(id, CopyIntoSheet(id)).first;
    }
    return at->second.sheet != 0 ? &at->second : nullptr;
}

bool InUnitSquare(float u, float v) { return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f; }
}  // namespace

void FlushColoredBatch()
{
    if (!s_colored.empty())
        FlushImageBatch();
}

size_t GetPendingImageVertices() { return s_run.vertices.size() + s_colored.size(); }

namespace {
// Makes the run ready to take `count` more vertices of the texture: a run of another texture,
// filter or target, or a full one, is drawn first; boxes waiting are drawn first too, unless the
// texture has a white block, when they begin its run. Answers whether the run begins here.
bool OpenRunFor(unsigned int id, unsigned int target, bool smooth, bool keepFilters, size_t count)
{
    if (!s_run.vertices.empty() &&
        (s_run.texture != id || s_run.target != target || s_run.smooth != smooth ||
         s_run.keepFilters != keepFilters || s_run.vertices.size() + count > kMaxRunVertices))
        FlushImageBatch();
    const auto found = id != 0 ? s_whiteTexels.find(id) : s_whiteTexels.end();
    const bool white = found != s_whiteTexels.end();
    std::vector<ColoredVertex> boxes;
    if (!s_colored.empty()) {
        if (white && s_coloredArea <= kMostJoiningArea && s_colored.size() + count <= kMaxRunVertices) {
            boxes.swap(s_colored);
            s_coloredArea = 0.0f;
        }
        else
            FlushImageBatch();
    }
    if (!s_run.vertices.empty())
        return false;
    // The program is bound now, as a picture drawn at once would leave it.
    if (IsOpenGL2Path())
        UseShader(SHADER_VCOLOR_TEXTURE);
    s_run.texture = id;
    s_run.target = target;
    s_run.smooth = smooth;
    s_run.keepFilters = keepFilters;
    s_run.hasWhiteTexel = white;
    s_run.whiteU = white ? found->second.first : 0.0f;
    s_run.whiteV = white ? found->second.second : 0.0f;
    for (const ColoredVertex& p : boxes)
        s_run.vertices.push_back({p.x, p.y, s_run.whiteU, s_run.whiteV, p.r, p.g, p.b, p.a});
    // The swapped-out buffer keeps its room for the next boxes.
    boxes.clear();
    s_colored.swap(boxes);
    return true;
}
}  // namespace

bool GatherColoredTriangles(const ColoredVertex* vertices, int count)
{
    const Matrix4& m = GetModelViewMatrix();
    if (!s_gathering || s_flushing || !KeepsScreenPlane(m) || static_cast<size_t>(count) > kMaxRunVertices)
        return false;
    const float area = CoveredArea(vertices, count, m);
    if (!s_run.vertices.empty() && s_run.hasWhiteTexel && area <= kMostJoiningArea &&
        s_run.vertices.size() + static_cast<size_t>(count) <= kMaxRunVertices) {
        for (int i = 0; i < count; ++i) {
            const ColoredVertex& p = vertices[i];
            s_run.vertices.push_back({m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13], s_run.whiteU,
                                      s_run.whiteV, p.r, p.g, p.b, p.a});
        }
        return true;
    }
    if (!s_run.vertices.empty() || s_colored.size() + static_cast<size_t>(count) > kMaxRunVertices)
        FlushImageBatch();
    if (s_colored.empty()) {
        // The program, its colour and the texture are set now, as triangles drawn at once would
        // leave them.
        if (IsOpenGL2Path()) {
            SetShaderColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
            UseShader(SHADER_VCOLOR);
        }
        glBindTexture(g_TextureTarget, 0);
    }
    for (int i = 0; i < count; ++i) {
        ColoredVertex p = vertices[i];
        const float px = p.x, py = p.y;
        p.x = m[0] * px + m[4] * py + m[12];
        p.y = m[1] * px + m[5] * py + m[13];
        s_colored.push_back(p);
    }
    s_coloredArea += area;
    return true;
}

namespace {
// The four quad corners A, B, C, D become the triangles A, B, C and A, C, D.
template <typename V>
std::vector<V> SplitQuads(const std::vector<V>& quads)
{
    std::vector<V> out;
    out.reserve(quads.size() / 4 * 6);
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
        out.push_back(quads[q]);
        out.push_back(quads[q + 1]);
        out.push_back(quads[q + 2]);
        out.push_back(quads[q]);
        out.push_back(quads[q + 2]);
        out.push_back(quads[q + 3]);
    }
    return out;
}
}  // namespace

// --- images ---

void GetImageTexCoordExtent(float w, float h, float& u, float& v)
{
    if (g_TextureTarget == GL_TEXTURE_2D) {
        u = 1.0f;
        v = 1.0f;
    } else {
        u = static_cast<float>(static_cast<int>(w));
        v = static_cast<float>(static_cast<int>(h));
    }
}

void GL_LowBlitImage(const TextureRecord* texture, bool smooth, float x, float y, float w, float h, float ua, float va,
                     float ub, float vb, float r, float g, float b, float a)
{
    const GL_Color c = BlitColor(GL_Color(r, g, b, a), GetDrawColor());
    if (IsDrawRecording()) {
        RecordDrawCall(DRAWCALL_IMAGE, x, y, w, h, c);
        return;
    }
    unsigned int id = 0;
    if (!texture) {
        Log("tex failed in GL_LowBlitImage");
    } else {
        id = texture->id;
        texture->MapTexCoord(ua, va);
        texture->MapTexCoord(ub, vb);
    }
    TexturedColoredVertex v[6];
    BuildBlitVertices(v, x, y, w, h, ua, va, ub, vb, c);
    const Matrix4& m = GetModelViewMatrix();
    if (!s_gathering || !KeepsScreenPlane(m)) {
        // A matrix that leaves the screen plane is GL's to apply: the picture is drawn alone.
        FlushImageBatch();
        if (texture)
            CheckTexture(id);
        glBindTexture(g_TextureTarget, id);
        SetFilters(smooth, smooth);
        DrawTexturedColored(v, 6);
        return;
    }
    if (texture && !texture->hasRegion && InUnitSquare(ua, va) && InUnitSquare(ub, vb)) {
        if (const SheetRegion* region = SheetRegionOf(id)) {
            id = region->sheet;
            for (TexturedColoredVertex& p : v) {
                p.u = p.u * region->uScale + region->uOffset;
                p.v = p.v * region->vScale + region->vOffset;
            }
        }
    }
    if (OpenRunFor(id, g_TextureTarget, smooth, false, 6) && texture)
        CheckTexture(id);
    for (TexturedColoredVertex p : v) {
        const float px = p.x, py = p.y;
        p.x = m[0] * px + m[4] * py + m[12];
        p.y = m[1] * px + m[5] * py + m[13];
        s_run.vertices.push_back(p);
    }
}

void GL_BlitImageCommon(const TextureRecord* texture, bool smooth, float x, float y, float w, float h, float angle,
                        float r, float g, float b, float a, bool flip)
{
    if (r > 1.0f || g > 1.0f || b > 1.0f) {
        r /= 255.0f;
        g /= 255.0f;
        b /= 255.0f;
    }
    if (!texture)
        Log("Null Texture at GL_BlitImageCommon");
    float U = 1.0f, V = 1.0f;
    GetImageTexCoordExtent(w, h, U, V);
    const float ua = flip ? U : 0.0f;
    const float ub = flip ? 0.0f : U;
    if (angle == 0.0f) {
        GL_LowBlitImage(texture, smooth, x, y, w, h, ua, 0.0f, ub, V, r, g, b, a);
        return;
    }
    PushMatrix();
    Translate(x + w / 2.0f, y + h / 2.0f, 0.0f);
    Rotate(angle, 0.0f, 0.0f, 1.0f);
    GL_LowBlitImage(texture, smooth, -w / 2.0f, -h / 2.0f, w, h, ua, 0.0f, ub, V, r, g, b, a);
    PopMatrix();
}

// --- vertex batches ---

std::unique_ptr<MultiImage> BuildMultiImage(const TextureRecord* texture, const std::vector<TexturedVertex>& vertices,
                                            float r, float g, float b, float a)
{
    auto batch = std::make_unique<MultiImage>();
    batch->mode = GL_TRIANGLES;
    batch->textured = texture != nullptr;
    if (texture)
        batch->texture = *texture;
    batch->smooth = false;
    batch->tinted = r != 1.0f || g != 1.0f || b != 1.0f || a != 1.0f;
    batch->tint[0] = r;
    batch->tint[1] = g;
    batch->tint[2] = b;
    batch->tint[3] = a;
    batch->vertexColors = false;
    batch->floatsPerVertex = 4;
    batch->texCoordOffset = 2;
    batch->colorOffset = 0;
    batch->vertexCount = static_cast<int>(vertices.size());
    batch->vertices.reserve(vertices.size() * 4);
    for (TexturedVertex v : vertices) {
        if (texture)
            texture->MapTexCoord(v.u, v.v);
        batch->vertices.insert(batch->vertices.end(), {v.x, v.y, v.u, v.v});
    }
    return batch;
}

std::unique_ptr<MultiImage> CreateMultiImage(const TextureRecord* texture, const std::vector<TexturedVertex>& quads,
                                             float r, float g, float b, float a)
{
    if (quads.empty())
        return nullptr;
    if (quads.size() % 4 != 0) {
        Log("Bad vertex count %d for MultiImage\n", static_cast<int>(quads.size()));
        return nullptr;
    }
    return BuildMultiImage(texture, SplitQuads(quads), r, g, b, a);
}

std::unique_ptr<MultiImage> CreateMultiImageColor(const TextureRecord* texture,
                                                  const std::vector<TexturedColoredVertex>& quads)
{
    if (quads.empty())
        return nullptr;
    if (quads.size() % 4 != 0) {
        Log("Bad vertex count %d for MultiImageColor\n", static_cast<int>(quads.size()));
        return nullptr;
    }
    const std::vector<TexturedColoredVertex> triangles = SplitQuads(quads);
    auto batch = std::make_unique<MultiImage>();
    batch->mode = GL_TRIANGLES;
    batch->textured = texture != nullptr;
    if (texture)
        batch->texture = *texture;
    batch->vertexColors = true;
    batch->floatsPerVertex = 8;
    batch->texCoordOffset = 2;
    batch->colorOffset = 4;
    batch->vertexCount = static_cast<int>(triangles.size());
    batch->vertices.reserve(triangles.size() * 8);
    for (TexturedColoredVertex v : triangles) {
        if (texture)
            texture->MapTexCoord(v.u, v.v);
        batch->vertices.insert(batch->vertices.end(), {v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a});
    }
    return batch;
}

std::unique_ptr<MultiImage> CreateQuadImage(const TextureRecord* texture, float x, float y, float w, float h, float ua,
                                            float va, float ub, float vb, float r, float g, float b, float a,
                                            float angle)
{
    TexturedVertex corners[4] = {{x, y, ua, va}, {x + w, y, ub, va}, {x + w, y + h, ub, vb}, {x, y + h, ua, vb}};
    if (angle != 0.0f) {
        const float cx = x + w / 2.0f, cy = y + h / 2.0f;
        const float rad = angle * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        for (TexturedVertex& c : corners) {
            const float dx = c.x - cx, dy = c.y - cy;
            c.x = cx + dx * cs - dy * sn;
            c.y = cy + dx * sn + dy * cs;
        }
    }
    const std::vector<TexturedVertex> vertices = {corners[0], corners[1], corners[2],
                                                  corners[0], corners[2], corners[3]};
    return BuildMultiImage(texture, vertices, r, g, b, a);
}

void DrawMultiImage(const MultiImage* batch, float r, float g, float b, float a)
{
    DrawMultiImageOnTarget(batch, g_TextureTarget, r, g, b, a);
}

namespace {
// A batch of textured triangles drawn as a picture is (one filter at both ends, no filters of its
// own to keep, a matrix in the screen plane, no index list) joins the run of pictures: a board's
// buildings, drawn space after space from one sheet, are then one draw, and so are they with the
// pictures beside them in a shared texture. Answers whether it joined.
bool GatherTexturedBatch(const MultiImage* batch, unsigned int target, const GL_Color& c)
{
    const Matrix4& m = GetModelViewMatrix();
    // A batch keeping its filters (a font page) may live on the plain 2D target while pictures use
    // another; its smoothing is the texture's own.
    const bool keep = batch->keepFilters;
    if (!s_gathering || s_flushing || batch->mode != GL_TRIANGLES || !batch->textured ||
        !batch->indices.empty() || batch->texture.id == 0 || (target != g_TextureTarget && !keep) ||
        (g_bSmoothImages && !batch->smooth && !keep) || static_cast<size_t>(batch->vertexCount) > kMaxRunVertices ||
        !KeepsScreenPlane(m))
        return false;
    // A batch drawn at once leaves the program's colour at the text colour; the run's program
    // does not read it, so setting it leaves the run open.
    if (IsOpenGL2Path())
        SetShaderColor(GetTextColor());
    // From a shared sheet when the batch stays inside its texture.
    const SheetRegion* region = nullptr;
    if (target == GL_TEXTURE_2D && !batch->texture.hasRegion) {
        bool inside = true;
        for (int i = 0; i < batch->vertexCount && inside; ++i) {
            const float* uv = batch->vertices.data() + static_cast<size_t>(i) * static_cast<size_t>(batch->floatsPerVertex) +
                              batch->texCoordOffset;
            inside = InUnitSquare(uv[0], uv[1]);
        }
        if (inside)
            region = SheetRegionOf(batch->texture.id);
    }
    if (region)
        OpenRunFor(region->sheet, target, keep ? region->smooth : batch->smooth, false,
                   static_cast<size_t>(batch->vertexCount));
    else
        OpenRunFor(batch->texture.id, target, keep ? false : batch->smooth, keep,
                   static_cast<size_t>(batch->vertexCount));
    for (int i = 0; i < batch->vertexCount; ++i) {
        const float* f = batch->vertices.data() + static_cast<size_t>(i) * static_cast<size_t>(batch->floatsPerVertex);
        TexturedColoredVertex p;
        p.x = m[0] * f[0] + m[4] * f[1] + m[12];
        p.y = m[1] * f[0] + m[5] * f[1] + m[13];
        p.u = f[batch->texCoordOffset];
        p.v = f[batch->texCoordOffset + 1];
        if (region) {
            p.u = p.u * region->uScale + region->uOffset;
            p.v = p.v * region->vScale + region->vOffset;
        }
        const float* col = batch->vertexColors ? f + batch->colorOffset : nullptr;
        p.r = col ? col[0] * c.r : c.r;
        p.g = col ? col[1] * c.g : c.g;
        p.b = col ? col[2] * c.b : c.b;
        p.a = col ? col[3] * c.a : c.a;
        s_run.vertices.push_back(p);
    }
    return true;
}
}  // namespace

void DrawMultiImageOnTarget(const MultiImage* batch, unsigned int target, float r, float g, float b, float a)
{
    if (!batch || batch->vertexCount <= 0)
        return;
    GL_Color c = MultiplyColor(GL_Color(r, g, b, a), GetDrawColor());
    if (batch->tinted)
        c = MultiplyColor(c, GL_Color(batch->tint[0], batch->tint[1], batch->tint[2], batch->tint[3]));
    if (IsDrawRecording()) {
        RecordDrawCall(DRAWCALL_BATCH, 0.0f, 0.0f, static_cast<float>(batch->vertexCount), 0.0f, c);
        return;
    }
    if (GatherTexturedBatch(batch, target, c))
        return;
    FlushImageBatch();
    const bool white = c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;

    const float s = GetScreenScale();
    if (batch->mode == GL_LINES)
        glLineWidth(s * batch->lineWidth);

    const float* data = batch->vertices.data();
    std::vector<float> recoloured;
    if (batch->vertexColors && !white) {
        recoloured = batch->vertices;
        for (int i = 0; i < batch->vertexCount; ++i) {
            float* col = recoloured.data() + i * batch->floatsPerVertex + batch->colorOffset;
            col[0] *= c.r;
            col[1] *= c.g;
            col[2] *= c.b;
            col[3] *= c.a;
        }
        data = recoloured.data();
    }
    const GLsizei stride = static_cast<GLsizei>(batch->floatsPerVertex * sizeof(float));
    const float* uv = data + batch->texCoordOffset;
    const float* col = data + batch->colorOffset;

    if (batch->textured) {
        glBindTexture(target, batch->texture.id);
        if (!batch->keepFilters)
            SetFilters(batch->smooth || g_bSmoothImages, batch->smooth, target);
    } else {
        glBindTexture(target, 0);
    }

    const bool gl2 = IsOpenGL2Path();
    if (gl2) {
        if (batch->textured)
            UseShader(batch->vertexColors ? SHADER_VCOLOR_TEXTURE : SHADER_TEXTURE);
        else
            UseShader(batch->vertexColors ? SHADER_VCOLOR : SHADER_MATERIAL_COLOR);
        SetShaderColor(batch->vertexColors ? GL_Color(1.0f, 1.0f, 1.0f, 1.0f) : c);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, data);
        if (batch->textured) {
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, uv);
        }
        if (batch->vertexColors) {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, col);
        }
    } else {
        if (batch->textured)
            glEnable(target);
        else
            glDisable(target);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, data);
        if (batch->textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, uv);
        }
        if (batch->vertexColors) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, stride, col);
        } else {
            glColor4f(c.r, c.g, c.b, c.a);
        }
    }

    CountGlDraw();
    if (gl2)
        ApplyPendingViewProjMatrix();
    if (!batch->indices.empty())
        glDrawElements(batch->mode, static_cast<GLsizei>(batch->indices.size()), GL_UNSIGNED_SHORT,
                       batch->indices.data());
    else
        glDrawArrays(batch->mode, 0, batch->vertexCount);

    if (gl2) {
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(0);
        // Text drawn next keeps its colour.
        SetShaderColor(GetTextColor());
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        if (batch->textured)
            glDisable(target);
        const GL_Color t = GetTextColor();
        glColor4f(t.r, t.g, t.b, t.a);
    }
    if (batch->mode == GL_LINES)
        glLineWidth(s);
}

void DrawMultiImageWhite(const MultiImage* batch) { DrawMultiImage(batch, 1.0f, 1.0f, 1.0f, 1.0f); }

void DrawMultiImageAlpha(const MultiImage* batch, float alpha) { DrawMultiImage(batch, 1.0f, 1.0f, 1.0f, alpha); }

// --- render target ---

RenderTarget* CreateRenderTarget()
{
    if (!GLEW_ARB_framebuffer_object)
        return nullptr;
    FlushImageBatch();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    auto* target = new RenderTarget;
    target->width = g_RenderWidth;
    target->height = g_RenderHeight;
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);

    glGenTextures(1, &target->colorTexture);
    ForgetTexture(target->colorTexture);
    glBindTexture(g_TextureTarget, target->colorTexture);
    glTexImage2D(g_TextureTarget, 0, GL_RGB, target->width, target->height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, g_TextureTarget, target->colorTexture, 0);

    // Both attachments get the render size, so the whole canvas can be masked.
    glGenTextures(1, &target->stencilTexture);
    ForgetTexture(target->stencilTexture);
    glBindTexture(g_TextureTarget, target->stencilTexture);
    glTexImage2D(g_TextureTarget, 0, GL_DEPTH24_STENCIL8, target->width, target->height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, g_TextureTarget, target->stencilTexture, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, g_TextureTarget, target->stencilTexture, 0);
    glBindTexture(g_TextureTarget, 0);

    // Leave the binding as it was: the frame set-up decides where drawing goes.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return target;
}

void DestroyRenderTarget(RenderTarget* target)
{
    if (!target)
        return;
    FlushImageBatch();
    if (target->framebuffer)
        glDeleteFramebuffers(1, &target->framebuffer);
    if (target->colorTexture)
        glDeleteTextures(1, &target->colorTexture);
    if (target->stencilTexture)
        glDeleteTextures(1, &target->stencilTexture);
    if (g_pCurrentRenderTarget == target)
        g_pCurrentRenderTarget = nullptr;
    delete target;
}

void DrawRenderTarget(const RenderTarget* target, bool smooth, int w, int h)
{
    if (!target)
        return;
    FlushImageBatch();
    glBindTexture(g_TextureTarget, target->colorTexture);
    if (smooth)
        SetFilters(true, true);
    PushMatrix();
    Translate(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 0.0f);

    float U = 1.0f, V = 1.0f;
    if (g_TextureTarget != GL_TEXTURE_2D) {
        U = static_cast<float>(w);
        V = static_cast<float>(h);
    }
    const float hw = static_cast<float>(w) / 2.0f, hh = static_cast<float>(h) / 2.0f;
    // GL keeps the canvas bottom row first, so v runs from V at the top edge to 0 at the bottom.
    const TexturedVertex quad[6] = {{-hw, -hh, 0.0f, V}, {hw, -hh, U, V}, {hw, hh, U, 0.0f},
                                    {-hw, -hh, 0.0f, V}, {hw, hh, U, 0.0f}, {-hw, hh, 0.0f, 0.0f}};
    const GLsizei stride = sizeof(TexturedVertex);
    CountGlDraw();
    if (IsOpenGL2Path()) {
        UseShader(SHADER_TEXTURE);
        SetShaderColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, &quad[0].x);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, &quad[0].u);
        ApplyPendingViewProjMatrix();
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(0);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(g_TextureTarget);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, &quad[0].x);
        glTexCoordPointer(2, GL_FLOAT, stride, &quad[0].u);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(g_TextureTarget);
    }
    if (smooth)
        SetFilters(false, false);
    PopMatrix();
}

// --- pixel and palette buffers ---

PixelBuffer::PixelBuffer(const uint32_t* source, int w, int h)
    : pixels(std::make_shared<std::vector<uint32_t>>(source, source + static_cast<size_t>(w > 0 ? w : 0) *
                                                                          static_cast<size_t>(h > 0 ? h : 0))),
      width(w),
      height(h)
{
}

PixelBuffer::PixelBuffer(int w, int h)
    : pixels(std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(w > 0 ? w : 0) *
                                                     static_cast<size_t>(h > 0 ? h : 0), 0u)),
      width(w),
      height(h)
{
}

const uint8_t* PixelBuffer::PixelBytes(int x, int y) const
{
    return reinterpret_cast<const uint8_t*>(pixels->data() + static_cast<size_t>(y) * width + x);
}

uint8_t* PixelBuffer::PixelBytes(int x, int y)
{
    return reinterpret_cast<uint8_t*>(pixels->data() + static_cast<size_t>(y) * width + x);
}

bool PixelBuffer::IsShadedPixel(int x, int y) const
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const uint8_t* p = PixelBytes(x, y);
    if (p[3] <= 125)
        return false;
    if (p[3] == 255)
        return true;
    for (int i = 0; i < 3; ++i)
        if (p[i] >= 3 && p[i] <= 254)
            return true;
    return false;
}

void PixelBuffer::GrayFromGreen()
{
    if (!pixels)
        return;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!IsShadedPixel(x, y))
                continue;
            uint8_t* p = PixelBytes(x, y);
            p[0] = p[1];
            p[2] = p[1];
            p[3] = 255;
        }
    }
}

unsigned int PixelBuffer::CreateTexture() const
{
    GLuint id = 0;
    glGenTextures(1, &id);
    // A name GL hands out again may have been a texture with a white block.
    ForgetTexture(id);
    glBindTexture(g_TextureTarget, id);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(g_TextureTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (g_TextureTarget == GL_TEXTURE_2D) {
        glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
        glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    }
    glTexImage2D(g_TextureTarget, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels ? pixels->data() : nullptr);
    return id;
}

PaletteBuffer::PaletteBuffer(int rowCount)
    : entries(std::make_shared<std::vector<uint16_t>>(static_cast<size_t>(rowCount > 0 ? rowCount : 0) * 256, 0)),
      rows(rowCount > 0 ? rowCount : 0)
{
}

GL_Color ColorFromRGBA(uint32_t packed)
{
    return GL_Color(static_cast<float>(packed & 0xFF), static_cast<float>((packed >> 8) & 0xFF),
                    static_cast<float>((packed >> 16) & 0xFF), static_cast<float>((packed >> 24) & 0xFF) / 255.0f);
}

uint16_t PackPaletteEntry(int lo, int hi) { return static_cast<uint16_t>((lo & 0xFF) + (hi & 0xFF) * 256); }

// --- shared textures ---

int PackPictures(const std::vector<TextureRecord*>& pictures)
{
    if (IsDrawRecording() || g_TextureTarget != GL_TEXTURE_2D || !SDL_GL_GetCurrentContext())
        return 0;
    // Each texture once (pictures that stand in for one another share theirs), with its pixels.
    struct Piece {
        unsigned int id = 0;
        int w = 0, h = 0;
        int x = 0, y = 0;
        std::vector<uint8_t> pixels;
    };
    std::vector<Piece> pieces;
    constexpr int kRim = 1;
    constexpr int kSide = 1024;
    FlushImageBatch();
    for (TextureRecord* t : pictures) {
        if (!t || t->id == 0 || t->hasRegion || t->width <= 0 || t->height <= 0 || t->width + 2 * kRim > kSide)
            continue;
        bool seen = false;
        for (const Piece& p : pieces)
            seen = seen || p.id == t->id;
        if (seen)
            continue;
        glBindTexture(GL_TEXTURE_2D, t->id);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        // A texture larger than its picture (padded to a power of two) maps 0..1 onto more than
        // the picture: it is left alone.
        if (w != t->width || h != t->height)
            continue;
        Piece piece;
        piece.id = t->id;
        piece.w = w;
        piece.h = h;
        piece.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, piece.pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        pieces.push_back(std::move(piece));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (pieces.size() < 2)
        return 0;
    // A white block packed with the pictures (its rim white too): boxes drawn among them sample
    // its centre and join their run.
    {
        Piece white;
        white.w = 3;
        white.h = 3;
        white.pixels.assign(3 * 3 * 4, 255);
        pieces.push_back(std::move(white));
    }
    // Shelves, tallest first.
    std::vector<Piece*> order;
    for (Piece& p : pieces)
        order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    for (Piece* p : order) {
        const int w = p->w + 2 * kRim, h = p->h + 2 * kRim;
        if (x + w > kSide) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        p->x = x + kRim;
        p->y = y + kRim;
        x += w;
        shelf = std::max(shelf, h);
    }
    const int height = y + shelf;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (height > largest)
        return 0;
    std::vector<uint8_t> sheet(static_cast<size_t>(kSide) * static_cast<size_t>(height) * 4, 0);
    for (const Piece* p : order) {
        for (int row = -kRim; row < p->h + kRim; ++row) {
            const int sy = std::clamp(row, 0, p->h - 1);
            for (int col = -kRim; col < p->w + kRim; ++col) {
                const int sx = std::clamp(col, 0, p->w - 1);
                const uint8_t* from = &p->pixels[(static_cast<size_t>(sy) * static_cast<size_t>(p->w) + static_cast<size_t>(sx)) * 4];
                uint8_t* to = &sheet[(static_cast<size_t>(p->y + row) * kSide + static_cast<size_t>(p->x + col)) * 4];
                std::memcpy(to, from, 4);
            }
        }
    }
    GLuint sheetId = 0;
    glGenTextures(1, &sheetId);
    ForgetTexture(sheetId);
    glBindTexture(GL_TEXTURE_2D, sheetId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SetFilters(false, false);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    const Piece& white = pieces.back();
    SetTextureWhiteTexel(sheetId, (static_cast<float>(white.x) + 1.5f) / static_cast<float>(kSide),
                         (static_cast<float>(white.y) + 1.5f) / static_cast<float>(height));
    int packed = 0;
    for (TextureRecord* t : pictures) {
        if (!t || t->hasRegion || t->id == 0)
            continue;
        for (const Piece& p : pieces) {
            if (p.id != t->id)
                continue;
            t->id = sheetId;
            t->hasRegion = true;
            t->uOffset = static_cast<float>(p.x) / static_cast<float>(kSide);
            t->vOffset = static_cast<float>(p.y) / static_cast<float>(height);
            t->uScale = static_cast<float>(p.w) / static_cast<float>(kSide);
            t->vScale = static_cast<float>(p.h) / static_cast<float>(height);
            ++packed;
            break;
        }
    }
    return packed;
}
