#include "Utilities/LayerCache.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/HiddenDrawing.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"

LayerCache::~LayerCache() { Release(); }

void LayerCache::Release()
{
    if (target)
        DestroyRenderTarget(target);
    if (panelTexture) {
        const GLuint id = panelTexture;
        glDeleteTextures(1, &id);
    }
    panelTexture = 0;
    target = nullptr;
    transparent = false;
    paintedLook.clear();
}

void LayerCache::Draw(const std::string& look, const std::function<void()>& paint)
{
    // The recorder keeps each call a screen makes; a copied picture would hide them.
    if (IsDrawRecording() || !GLEW_ARB_framebuffer_object) {
        paint();
        return;
    }
    if (target && (target->width != g_RenderWidth || target->height != g_RenderHeight || transparent))
        Release();
    if (!target) {
        target = CreateRenderTarget();
        if (!target) {
            paint();
            return;
        }
    }
    if (paintedLook != look) {
        FlushImageBatch();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glDisable(GL_SCISSOR_TEST);
        // The frame starts from black; so does the picture, so that it holds the same pixels. Its
        // stencil starts empty too, as the frame's does: a mask the layer draws (a tooltip's
        // preview window) then clips what it draws as on the screen, never by an old mask left
        // from an earlier paint.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearStencil(0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Painted with the frame's own starting matrix: the picture lines up with the screen.
        PushMatrix();
        SetModelViewMatrix(Matrix4());
        const float s = GetScreenScale();
        Scale(s, s, 1.0f);
        paint();
        FlushImageBatch();
        PopMatrix();
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        paintedLook = look;
        ++paintCount;
    }
    // One pixel of the picture to one pixel of the render size, moved as the current matrix moves
    // the screen (the intro slides the sea in). The picture is opaque: nothing under it is read.
    PushMatrix();
    const float s = GetScreenScale();
    Scale(1.0f / s, 1.0f / s, 1.0f);
    FlushImageBatch();
    glDisable(GL_BLEND);
    DrawRenderTarget(target, false, g_RenderWidth, g_RenderHeight);
    EnableAlphaBlend();
    PopMatrix();
}

void LayerCache::DrawPanel(const std::string& look, const Rect2D& rect, const std::function<void()>& paint)
{
    // A mask set around the panel would have to be carried into the picture; such a panel is
    // simply drawn as it always was.
    if (IsDrawRecording() || !GLEW_ARB_framebuffer_object || glIsEnabled(GL_STENCIL_TEST) == GL_TRUE) {
        paint();
        return;
    }
    // The clip around the panel (the frame always has one) clips the painting as it clips the
    // screen, and the copy: a picture painted under another clip is painted again.
    const bool clipped = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint clip[4] = {0, 0, g_RenderWidth, g_RenderHeight};
    if (clipped)
        glGetIntegerv(GL_SCISSOR_BOX, clip);
    char clipLook[64];
    std::snprintf(clipLook, sizeof clipLook, " clip %d,%d %dx%d", clip[0], clip[1], clip[2], clip[3]);
    const std::string fullLook = look + clipLook;
    if (target && (target->width != g_RenderWidth || target->height != g_RenderHeight || !transparent))
        Release();
    if (!target) {
        target = CreateRenderTarget();
        if (!target) {
            paint();
            return;
        }
        // The frame's canvas is opaque; the panel's picture keeps how much of each pixel the
        // panel covers, so that what lies under it shows through as it would.
        glBindTexture(g_TextureTarget, target->colorTexture);
        glTexImage2D(g_TextureTarget, 0, GL_RGBA8, target->width, target->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Drawing from the very texture a framebuffer renders into makes the rasteriser finish
        // the whole frame so far before the draw, every frame: the picture is drawn from a copy.
        GLuint id = 0;
        glGenTextures(1, &id);
        panelTexture = id;
        glBindTexture(g_TextureTarget, id);
        glTexImage2D(g_TextureTarget, 0, GL_RGBA8, target->width, target->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(g_TextureTarget, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(g_TextureTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(g_TextureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(g_TextureTarget, 0);
        transparent = true;
    }
    if (paintedLook != fullLook) {
        FlushImageBatch();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        // The whole picture starts empty, then the clip is taken again for the painting.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearStencil(0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (clipped)
            glEnable(GL_SCISSOR_TEST);
        // Colours blend as on the screen; coverage adds up as layers over one another let less
        // of the ground through. The picture's colours come out already weighed by their
        // coverage, and blended as such below they give the pixels the panel drawn afresh gives.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        paint();
        FlushImageBatch();
        EnableAlphaBlend();
        glBindTexture(g_TextureTarget, panelTexture);
        glCopyTexSubImage2D(g_TextureTarget, 0, 0, 0, 0, 0, target->width, target->height);
        glBindTexture(g_TextureTarget, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        paintedLook = fullLook;
        ++paintCount;
    }
    // Only the panel's rectangle is copied: the rest of the picture is empty, and every pixel the
    // software rasteriser blends costs.
    const Matrix4& m = GetModelViewMatrix();
    const Vec3 a = m.Transform(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f);
    const Vec3 b = m.Transform(static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h), 0.0f);
    // GL counts the clip's rows from the bottom.
    const int left = std::max(clip[0], static_cast<int>(std::floor(std::min(a.x, b.x))));
    const int right = std::min(clip[0] + clip[2], static_cast<int>(std::ceil(std::max(a.x, b.x))));
    const int low = std::max(clip[1], g_RenderHeight - static_cast<int>(std::ceil(std::max(a.y, b.y))));
    const int high = std::min(clip[1] + clip[3], g_RenderHeight - static_cast<int>(std::floor(std::min(a.y, b.y))));
    if (right <= left || high <= low)
        return;
    FlushImageBatch();
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, low, right - left, high - low);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    RenderTarget copy = *target;
    copy.colorTexture = panelTexture;
    PushMatrix();
    SetModelViewMatrix(Matrix4());
    DrawRenderTarget(&copy, false, g_RenderWidth, g_RenderHeight);
    PopMatrix();
    EnableAlphaBlend();
    glScissor(clip[0], clip[1], clip[2], clip[3]);
    if (!clipped)
        glDisable(GL_SCISSOR_TEST);
}

namespace {
// One recorded call as text: what it draws, where it lands, in what colour.
void AppendRecordedCall(std::string& look, const DrawCall& c)
{
    // The look is only ever compared, never read: the values go in as their bytes. Formatting them
    // as text cost more than drawing a layer of a few hundred calls, and the exact bytes tell any
    // change apart that the pixels could show.
    const float values[] = {static_cast<float>(c.kind), static_cast<float>(c.frame), c.sx, c.sy, c.ex, c.ey, c.bx,
                            c.by, c.w, c.h, c.colour.r, c.colour.g, c.colour.b, c.colour.a,
                            static_cast<float>(c.layer), c.line, static_cast<float>(c.image.size())};
    look.append(reinterpret_cast<const char*>(values), sizeof values);
    look += c.image;
}
}  // namespace

void LayerCache::DrawAsRecorded(const std::string& given, const std::function<void()>& paint)
{
    if (IsDrawRecording() || !GLEW_ARB_framebuffer_object) {
        paint();
        return;
    }
    DrawRecorder recorder;
    recorder.texts = true;
    // As a covered screen is drawn: the GL state set aside and taken again after (the matrix and
    // colour stacks move without GL while recording), the calls kept by this recorder.
    BeginHiddenDrawing();
    StartDrawRecording(&recorder);
    paint();
    std::string look = given;
    look.reserve(given.size() + recorder.calls.size() * 96);
    // A sprite's sheet row (a unit's colours) is kept beside its call, not in it, and only while
    // the recording lasts: a recolouring that changes only the row must change the look too.
    for (size_t i = 0; i < recorder.calls.size(); ++i) {
        AppendRecordedCall(look, recorder.calls[i]);
        if (const int row = RecordedDrawRow(recorder, i); row >= 0) {
            const float rowValue[] = {-1.0f, static_cast<float>(row)};
            look.append(reinterpret_cast<const char*>(rowValue), sizeof rowValue);
        }
    }
    EndHiddenDrawing();
    const bool sized = target && target->width == g_RenderWidth && target->height == g_RenderHeight;
    if (!(sized && look == paintedLook) && look != movingLook) {
        // New this frame: it may be moving. Drawn as it is, and painted once it stands still.
        movingLook = std::move(look);
        paint();
        return;
    }
    movingLook.clear();
    Draw(look, paint);
}

std::string LayerCache::PictureLook(const ImageData* image)
{
    const TextureRecord* texture = image ? image->Normal() : nullptr;
    if (!texture)
        return "none";
    char text[96];
    std::snprintf(text, sizeof text, "%u %dx%d %.9g,%.9g,%.9g,%.9g", texture->id, texture->width, texture->height,
                  static_cast<double>(texture->uOffset), static_cast<double>(texture->vOffset),
                  static_cast<double>(texture->uScale), static_cast<double>(texture->vScale));
    return text;
}
