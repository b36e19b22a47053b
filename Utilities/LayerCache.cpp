#include "Utilities/LayerCache.h"

#include <GL/glew.h>

#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/HiddenDrawing.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/Screen.h"

LayerCache::~LayerCache() { Release(); }

void LayerCache::Release()
{
    if (target)
        DestroyRenderTarget(target);
    target = nullptr;
    paintedLook.clear();
}

void LayerCache::Draw(const std::string& look, const std::function<void()>& paint)
{
    // The recorder keeps each call a screen makes; a copied picture would hide them.
    if (IsDrawRecording() || !GLEW_ARB_framebuffer_object) {
        paint();
        return;
    }
    if (target && (target->width != g_RenderWidth || target->height != g_RenderHeight))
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

namespace {
// One recorded call as text: what it draws, where it lands, in what colour.
void AppendRecordedCall(std::string& look, const DrawCall& c)
{
    char text[256];
    std::snprintf(text, sizeof text, "|%d %d %.6g,%.6g,%.6g,%.6g %.6g,%.6g,%.6g,%.6g %.4g,%.4g,%.4g,%.4g %d %.4g ", c.kind, c.frame,
                  static_cast<double>(c.sx), static_cast<double>(c.sy), static_cast<double>(c.ex),
                  static_cast<double>(c.ey), static_cast<double>(c.bx), static_cast<double>(c.by),
                  static_cast<double>(c.w), static_cast<double>(c.h), static_cast<double>(c.colour.r),
                  static_cast<double>(c.colour.g), static_cast<double>(c.colour.b), static_cast<double>(c.colour.a),
                  c.layer, static_cast<double>(c.line));
    look += text;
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
        if (const int row = RecordedDrawRow(recorder, i); row >= 0)
            look += " row " + std::to_string(row);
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
