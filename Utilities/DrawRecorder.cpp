#include "Utilities/DrawRecorder.h"

#include "Utilities/CSurface.h"

namespace {
DrawRecorder* s_recorder = nullptr;
int s_layer = 0;
std::string s_pendingImage;
int s_pendingFrame = -1;
}  // namespace

std::vector<std::string> DrawRecorder::Images(bool imagesOnly) const
{
    std::vector<std::string> names;
    for (const DrawCall& c : calls)
        if (!imagesOnly || c.kind == DRAWCALL_IMAGE)
            names.push_back(c.image);
    return names;
}

const DrawCall* DrawRecorder::Find(const std::string& image) const
{
    for (const DrawCall& c : calls)
        if (c.image == image)
            return &c;
    return nullptr;
}

std::vector<const DrawCall*> DrawRecorder::FindAll(const std::string& image) const
{
    std::vector<const DrawCall*> found;
    for (const DrawCall& c : calls)
        if (c.image == image)
            found.push_back(&c);
    return found;
}

int DrawRecorder::Count(const std::string& image) const { return static_cast<int>(FindAll(image).size()); }

int DrawRecorder::IndexOf(const std::string& image) const
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].image == image)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> DrawRecorder::Texts() const
{
    std::vector<std::string> drawn;
    for (const DrawCall& c : calls)
        if (c.kind == DRAWCALL_TEXT)
            drawn.push_back(c.image);
    return drawn;
}

const DrawCall* DrawRecorder::FindText(const std::string& text) const
{
    for (const DrawCall& c : calls)
        if (c.kind == DRAWCALL_TEXT && c.image == text)
            return &c;
    return nullptr;
}

std::vector<DrawCall> DrawRecorder::OnLayer(int layer) const
{
    std::vector<DrawCall> found;
    for (const DrawCall& c : calls)
        if (c.layer == layer)
            found.push_back(c);
    return found;
}

void StartDrawRecording(DrawRecorder* recorder)
{
    s_recorder = recorder;
    s_pendingImage.clear();
    s_pendingFrame = -1;
}

void StopDrawRecording() { StartDrawRecording(nullptr); }

DrawRecorder* GetDrawRecorder() { return s_recorder; }

void SetDrawLayer(int layer) { s_layer = layer; }
int GetDrawLayer() { return s_layer; }

void SetPendingDrawImage(const std::string& name, int frame)
{
    if (!s_recorder)
        return;
    s_pendingImage = name;
    s_pendingFrame = frame;
}

void RecordDrawCall(int kind, float x, float y, float w, float h, const GL_Color& colour)
{
    if (!s_recorder)
        return;
    DrawCall call;
    call.kind = kind;
    if (kind == DRAWCALL_IMAGE) {
        call.image = s_pendingImage;
        call.frame = s_pendingFrame;
        s_pendingImage.clear();
        s_pendingFrame = -1;
    }
    call.x = x;
    call.y = y;
    call.w = w;
    call.h = h;
    const Matrix4& m = GetModelViewMatrix();
    // Column-major, as GL keeps it.
    call.sx = m.m[0] * x + m.m[4] * y + m.m[12];
    call.sy = m.m[1] * x + m.m[5] * y + m.m[13];
    call.colour = colour;
    call.layer = s_layer;
    s_recorder->calls.push_back(call);
}

void RecordDrawText(const std::string& text, float x, float y, const GL_Color& colour)
{
    if (!s_recorder || !s_recorder->texts)
        return;
    std::string keptImage = s_pendingImage;
    int keptFrame = s_pendingFrame;
    RecordDrawCall(DRAWCALL_TEXT, x, y, 0.0f, 0.0f, colour);
    s_recorder->calls.back().image = text;
    s_pendingImage = keptImage;
    s_pendingFrame = keptFrame;
}
