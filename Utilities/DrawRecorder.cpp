#include "Utilities/DrawRecorder.h"

#include "Utilities/DrawRecorderRows.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorderLines.h"

#include "Utilities/CSurface.h"
#include "Utilities/CSurfaceTarget.h"
#include "Utilities/HiddenDrawing.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <utility>

namespace {
// The recorder drawing goes to, the layer and overlay depth stamped on each call, and the picture
// named for the next image call.
struct RecordingState {
    DrawRecorder* recorder = nullptr;
    int layer = 0;
    int overlay = 0;
    int scenery = 0;
    // The number of the attached piece being drawn (0: none) and the last number given.
    int attached = 0;
    int lastAttached = 0;
    // The scenery depth under each open overlay: a tooltip drawn by the scenery (a unit's) is
    // interface again.
    std::vector<int> sceneryUnder;
    std::string pendingImage;
    int pendingFrame = -1;
    int pendingRow = -1;
    // The rows of the calls of one recorder, index for index (started again when its calls were
    // cleared or another recorder took over).
    const DrawRecorder* rowsOf = nullptr;
    std::vector<int> rows;
    // The attached piece of each call of the same recorder, index for index (0: none).
    const DrawRecorder* piecesOf = nullptr;
    std::vector<int> pieces;
    // The lines of each text call of the same recorder, index for index (empty: none kept).
    const DrawRecorder* linesOf = nullptr;
    std::vector<std::vector<RecordedTextLine>> lines;
};

RecordingState s_recording;

// Hidden drawing: its depth, the recording set aside while it lasts, and the recorder that takes
// the hidden calls meanwhile (so that the drawing layer keeps GL out of it, as it does for any
// recording) and forgets them at the end.
struct HiddenState {
    int depth = 0;
    RecordingState under;
    DrawRecorder sink;
};
HiddenState s_hidden;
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
    s_recording.recorder = recorder;
    s_recording.pendingImage.clear();
    s_recording.pendingFrame = -1;
}

void StopDrawRecording() { StartDrawRecording(nullptr); }

void ResetDrawRecording()
{
    s_recording = RecordingState();
    s_hidden.depth = 0;
    s_hidden.under = RecordingState();
    s_hidden.sink.Clear();
}

// The depths a drawing goes on with across the hidden drawing's start and end.
static void CarryDepths(const RecordingState& from, RecordingState& to)
{
    to.layer = from.layer;
    to.overlay = from.overlay;
    to.scenery = from.scenery;
    to.attached = from.attached;
    to.lastAttached = from.lastAttached;
    to.sceneryUnder = from.sceneryUnder;
}

void BeginHiddenDrawing()
{
    if (s_hidden.depth++ > 0)
        return;
    // Pictures waiting for a draw belong to what was drawn before: they go first.
    if (!s_recording.recorder)
        FlushImageBatch();
    // The layer, overlay and scenery depths go on through the hidden drawing (its own begins and
    // ends balance them); the recorder and what it keeps beside its calls are set aside.
    s_hidden.under = std::move(s_recording);
    s_recording = RecordingState();
    CarryDepths(s_hidden.under, s_recording);
    s_recording.recorder = &s_hidden.sink;
}

void EndHiddenDrawing()
{
    if (s_hidden.depth == 0 || --s_hidden.depth > 0)
        return;
    CarryDepths(s_recording, s_hidden.under);
    s_recording = std::move(s_hidden.under);
    s_hidden.under = RecordingState();
    s_hidden.sink.Clear();
    // The stacks moved on while GL was left alone (balanced drawing leaves them as they were);
    // GL takes their state again before the next draw.
    if (!s_recording.recorder)
        ReapplyDrawingState();
}

bool IsDrawingHidden() { return s_hidden.depth > 0; }

DrawRecorder* GetDrawRecorder() { return s_recording.recorder; }

void SetDrawLayer(int layer) { s_recording.layer = layer; }

void BeginDrawOverlay()
{
    ++s_recording.overlay;
    s_recording.sceneryUnder.push_back(s_recording.scenery);
    s_recording.scenery = 0;
}
void EndDrawOverlay()
{
    if (s_recording.overlay > 0)
        --s_recording.overlay;
    if (!s_recording.sceneryUnder.empty()) {
        s_recording.scenery = s_recording.sceneryUnder.back();
        s_recording.sceneryUnder.pop_back();
    }
}
void BeginDrawScenery() { ++s_recording.scenery; }
void EndDrawScenery()
{
    if (s_recording.scenery > 0)
        --s_recording.scenery;
}
int RecordedDrawPiece(const DrawRecorder& recorder, size_t call)
{
    if (s_recording.piecesOf != &recorder || call >= s_recording.pieces.size() || call >= recorder.calls.size())
        return 0;
    return s_recording.pieces[call];
}

void BeginDrawAttached() { s_recording.attached = ++s_recording.lastAttached; }
void EndDrawAttached() { s_recording.attached = 0; }
int GetDrawLayer() { return s_recording.layer; }

void SetPendingDrawImage(const std::string& name, int frame)
{
    if (!s_recording.recorder)
        return;
    s_recording.pendingImage = name;
    s_recording.pendingFrame = frame;
    s_recording.pendingRow = -1;
}

void SetPendingDrawRow(int row)
{
    if (s_recording.recorder)
        s_recording.pendingRow = row;
}

int RecordedDrawRow(const DrawRecorder& recorder, size_t call)
{
    if (s_recording.rowsOf != &recorder || call >= s_recording.rows.size() || call >= recorder.calls.size())
        return -1;
    return s_recording.rows[call];
}

namespace {
// A call of the kind at (x, y, w, h), with its place on the screen under the current transform and
// the recording's layer.
DrawCall PlacedCall(int kind, float x, float y, float w, float h)
{
    DrawCall call;
    call.kind = kind;
    call.x = x;
    call.y = y;
    call.w = w;
    call.h = h;
    const Matrix4& m = GetModelViewMatrix();
    // Column-major, as GL keeps it.
    call.sx = m.m[0] * x + m.m[4] * y + m.m[12];
    call.sy = m.m[1] * x + m.m[5] * y + m.m[13];
    call.ex = m.m[0] * (x + w) + m.m[4] * (y + h) + m.m[12];
    call.ey = m.m[1] * (x + w) + m.m[5] * (y + h) + m.m[13];
    call.layer = s_recording.layer;
    call.overlay = s_recording.overlay;
    call.scenery = s_recording.scenery > 0;
    return call;
}
}  // namespace

void RecordDrawCall(int kind, float x, float y, float w, float h, const GL_Color& colour)
{
    if (!s_recording.recorder)
        return;
    DrawCall call = PlacedCall(kind, x, y, w, h);
    int row = -1;
    if (kind == DRAWCALL_IMAGE) {
        call.image = s_recording.pendingImage;
        call.frame = s_recording.pendingFrame;
        row = s_recording.pendingRow;
        s_recording.pendingImage.clear();
        s_recording.pendingFrame = -1;
        s_recording.pendingRow = -1;
    }
    std::vector<int>& rows = s_recording.rows;
    const size_t index = s_recording.recorder->calls.size();
    if (s_recording.rowsOf != s_recording.recorder || rows.size() > index) {
        rows.clear();
        s_recording.rowsOf = s_recording.recorder;
    }
    rows.resize(index, -1);
    rows.push_back(row);
    std::vector<int>& pieces = s_recording.pieces;
    if (s_recording.piecesOf != s_recording.recorder || pieces.size() > index) {
        pieces.clear();
        s_recording.piecesOf = s_recording.recorder;
    }
    pieces.resize(index, 0);
    pieces.push_back(s_recording.attached);
    std::vector<std::vector<RecordedTextLine>>& lines = s_recording.lines;
    if (s_recording.linesOf != s_recording.recorder || lines.size() > index) {
        lines.clear();
        s_recording.linesOf = s_recording.recorder;
    }
    lines.resize(index + 1);
    call.colour = colour;
    s_recording.recorder->calls.push_back(call);
}

void MarkRestingFrame(float x, float y, float w, float h)
{
    if (!s_recording.recorder)
        return;
    s_recording.recorder->restingFrames.push_back(PlacedCall(DRAWCALL_OUTLINE, x, y, w, h));
}

void RecordDrawText(const std::string& text, float x, float y, const GL_Color& colour)
{
    RecordDrawText(text, x, y, colour, x, y, 0.0f, 0.0f);
}

void RecordDrawText(const std::string& text, float x, float y, const GL_Color& colour, float left, float top,
                    float width, float height)
{
    if (!s_recording.recorder || !s_recording.recorder->texts)
        return;
    std::string keptImage = s_recording.pendingImage;
    int keptFrame = s_recording.pendingFrame;
    RecordDrawCall(DRAWCALL_TEXT, x, y, width, height, colour);
    DrawCall& call = s_recording.recorder->calls.back();
    call.image = text;
    const Matrix4& m = GetModelViewMatrix();
    call.bx = m.m[0] * left + m.m[4] * top + m.m[12];
    call.by = m.m[1] * left + m.m[5] * top + m.m[13];
    // The box's size where it lands, so that a text drawn scaled is measured as it is seen.
    call.w = m.m[0] * (left + width) + m.m[4] * (top + height) + m.m[12] - call.bx;
    call.h = m.m[1] * (left + width) + m.m[5] * (top + height) + m.m[13] - call.by;
    s_recording.pendingImage = keptImage;
    s_recording.pendingFrame = keptFrame;
}

void RecordDrawTextLines(const std::vector<RecordedTextLine>& lines)
{
    DrawRecorder* recorder = s_recording.recorder;
    if (!recorder || !recorder->texts || recorder->calls.empty() || recorder->calls.back().kind != DRAWCALL_TEXT ||
        s_recording.linesOf != recorder || s_recording.lines.size() != recorder->calls.size())
        return;
    const Matrix4& m = GetModelViewMatrix();
    std::vector<RecordedTextLine>& kept = s_recording.lines.back();
    kept.clear();
    for (const RecordedTextLine& line : lines) {
        const float x0 = m.m[0] * line.l + m.m[4] * line.t + m.m[12];
        const float y0 = m.m[1] * line.l + m.m[5] * line.t + m.m[13];
        const float x1 = m.m[0] * line.r + m.m[4] * line.b + m.m[12];
        const float y1 = m.m[1] * line.r + m.m[5] * line.b + m.m[13];
        kept.push_back(RecordedTextLine{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
}

std::vector<RecordedTextLine> RecordedTextLines(const DrawRecorder& recorder, size_t call)
{
    if (s_recording.linesOf != &recorder || call >= s_recording.lines.size() || call >= recorder.calls.size())
        return {};
    return s_recording.lines[call];
}

namespace {
struct Box {
    float x, y, w, h;
    bool Overlaps(const Box& o, float margin) const
    {
        return x + margin < o.x + o.w && o.x + margin < x + w && y + margin < o.y + o.h && o.y + margin < y + h;
    }
    bool Holds(float px, float py) const { return px > x && px < x + w && py > y && py < y + h; }
};
bool Near(float a, float b) { return a - b <= 4.0f && b - a <= 4.0f; }
// A shade over the whole screen at least this dark hides what lies under it (the screen check's
// own measure of a window's backdrop).
constexpr float kCoveringShade = 0.75f;
// A fill at least this opaque hides a text under it (a tooltip's box is filled at 0.95).
constexpr float kHidingFill = 0.9f;

// Whether the first of two overlapping texts is hidden where the second covers it: a box filled
// (nearly) opaque between them (a tooltip's, a window's panel) covers their whole common part, so
// that only the later text shows there.
bool HiddenBetween(const DrawCall* first, const DrawCall* second, const Box& a, const Box& b)
{
    const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const float r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    for (const DrawCall* c = first + 1; c < second; ++c) {
        if (c->kind != DRAWCALL_RECT || c->scenery || c->colour.a < kHidingFill)
            continue;
        const float cl = std::min(c->sx, c->ex), ct = std::min(c->sy, c->ey);
        const float cr = std::max(c->sx, c->ex), cb = std::max(c->sy, c->ey);
        if (cl <= l && ct <= t && cr >= r && cb >= bottom)
            return true;
    }
    return false;
}
}  // namespace

std::vector<LayoutFault> DrawRecorder::LayoutFaults() const
{
    std::vector<LayoutFault> faults;
    // A shade over the whole screen (a question's or a window's backdrop) lays what follows over
    // what it dims: a text under it and one over it are not neighbours. A dark one hides what lies
    // under it, which is judged on the frames where it shows by itself, not dimmed under a window.
    std::vector<int> layerOf(calls.size(), 0);
    size_t coveredUntil = 0;
    {
        const float screenW = static_cast<float>(ScreenSizeX());
        const float screenH = static_cast<float>(ScreenSizeY());
        int layer = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            const DrawCall& c = calls[i];
            if (c.kind == DRAWCALL_RECT && !c.scenery && c.colour.a >= 0.05f && std::min(c.sx, c.ex) <= 0.0f &&
                std::min(c.sy, c.ey) <= 0.0f && std::max(c.sx, c.ex) >= screenW && std::max(c.sy, c.ey) >= screenH) {
                ++layer;
                if (c.colour.a >= kCoveringShade)
                    coveredUntil = i;
            }
            layerOf[i] = layer;
        }
    }
    // Texts: an outlined text is drawn twice at one place, which is one text on screen. Faded
    // texts (alpha near 0) are not seen and are skipped.
    std::vector<const DrawCall*> shown;
    for (size_t i = coveredUntil; i < calls.size(); ++i) {
        const DrawCall& c = calls[i];
        if (c.kind != DRAWCALL_TEXT || c.w <= 0.0f || c.h <= 0.0f || c.colour.a < 0.05f || c.scenery)
            continue;
        // The outline pass may cover a pixel or two more than the text itself.
        bool again = false;
        for (const DrawCall* t : shown)
            if (t->image == c.image && Near(t->bx + t->w / 2.0f, c.bx + c.w / 2.0f) &&
                Near(t->by + t->h / 2.0f, c.by + c.h / 2.0f))
                again = true;
        if (!again)
            shown.push_back(&c);
    }
    // Glyph boxes include each line's full height, so neighbouring lines touch: a few units of
    // overlap are the font's own spacing, not texts over each other.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (layerOf[static_cast<size_t>(shown[i] - calls.data())] != layerOf[static_cast<size_t>(shown[j] - calls.data())])
                continue;
            Box a{shown[i]->bx, shown[i]->by, shown[i]->w, shown[i]->h};
            Box b{shown[j]->bx, shown[j]->by, shown[j]->w, shown[j]->h};
            if (a.Overlaps(b, 3.0f) && !HiddenBetween(shown[i], shown[j], a, b))
                faults.push_back({"texts overlap", "\"" + shown[i]->image + "\" and \"" + shown[j]->image + "\""});
        }
    // Frames: an outline with nothing inside it but its own fill and shade.
    for (size_t f = coveredUntil; f < calls.size(); ++f) {
        const DrawCall& frame = calls[f];
        if (frame.kind != DRAWCALL_OUTLINE || frame.w < 24.0f || frame.h < 24.0f || frame.colour.a < 0.05f)
            continue;
        // A small square frame is a check box, rightly empty while it is not ticked.
        if (frame.w < 32.0f && frame.h < 32.0f && Near(frame.w, frame.h))
            continue;
        Box box{frame.sx, frame.sy, frame.w, frame.h};
        bool resting = false;
        for (const DrawCall& r : restingFrames)
            if (Near(r.sx, frame.sx) && Near(r.sy, frame.sy) && Near(r.ex - r.sx, frame.w) &&
                Near(r.ey - r.sy, frame.h))
                resting = true;
        if (resting)
            continue;
        bool filled = false;
        for (const DrawCall& c : calls) {
            if (&c == &frame || c.colour.a < 0.05f)
                continue;
            float cx = 0, cy = 0, cw = c.w, ch = c.h;
            if (c.kind == DRAWCALL_TEXT) {
                cx = c.bx;
                cy = c.by;
            } else if (c.kind == DRAWCALL_IMAGE || c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_OUTLINE) {
                cx = c.sx;
                cy = c.sy;
            } else {
                continue;
            }
            // The box's own fill, shade and second outline, and the panels it sits on, are not its
            // contents; a picture that fills the box (a portrait in its frame) is.
            const bool covers = cw >= box.w - 4.0f && ch >= box.h - 4.0f;
            if (covers && c.kind != DRAWCALL_IMAGE && c.kind != DRAWCALL_TEXT)
                continue;
            if (c.kind == DRAWCALL_IMAGE && (cw > box.w + 8.0f || ch > box.h + 8.0f))
                continue;
            if (box.Holds(cx + cw / 2.0f, cy + ch / 2.0f)) {
                filled = true;
                break;
            }
        }
        if (!filled)
            faults.push_back({"empty frame", std::to_string(static_cast<int>(box.x)) + "," +
                                                 std::to_string(static_cast<int>(box.y)) + " " +
                                                 std::to_string(static_cast<int>(box.w)) + "x" +
                                                 std::to_string(static_cast<int>(box.h))});
    }
    return faults;
}
