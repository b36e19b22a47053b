#include "Utilities/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Utilities/DrawAttached.h"
#include "Utilities/DrawState.h"
#include "engine/core/Screen.h"
#include "platform/os/Log.h"

namespace {

// A dim over the whole screen at least this dark hides the screen under it: a window's backdrop.
constexpr float kCoveringDim = 0.75f;

struct Area {
    float l = 0, t = 0, r = 0, b = 0;
    float W() const { return r - l; }
    float H() const { return b - t; }
    float Size() const { return W() * H(); }
    float Cx() const { return (l + r) / 2.0f; }
    float Cy() const { return (t + b) / 2.0f; }
    // Inside, allowing the other to cross each edge by the tolerance.
    bool Holds(const Area& o, float tol) const
    {
        return o.l >= l - tol && o.t >= t - tol && o.r <= r + tol && o.b <= b + tol;
    }
    bool HoldsPoint(float x, float y) const { return x > l && x < r && y > t && y < b; }
    bool Same(const Area& o, float tol) const
    {
        return std::fabs(l - o.l) <= tol && std::fabs(t - o.t) <= tol && std::fabs(r - o.r) <= tol &&
               std::fabs(b - o.b) <= tol;
    }
    bool Overlaps(const Area& o, float tol) const
    {
        return std::min(r, o.r) - std::max(l, o.l) > tol && std::min(b, o.b) - std::max(t, o.t) > tol;
    }
    std::string Text() const
    {
        auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return i(l) + "," + i(t) + " " + i(W()) + "x" + i(H());
    }
};

// Seen and part of the interface: scenery (the board, the islands, a landscape) is not judged.
bool Shown(const DrawCall& c) { return c.colour.a >= 0.05f && !c.scenery; }

// What a call covers on screen; false for calls that cover no box (lines, shapes, state changes).
bool Extent(const DrawCall& c, Area& a)
{
    if (c.kind == DRAWCALL_TEXT) {
        if (c.w <= 0.0f || c.h <= 0.0f)
            return false;
        a = Area{c.bx, c.by, c.bx + c.w, c.by + c.h};
        return true;
    }
    // A triangle (a tab's slanted end, an arrow) is recorded as the box its points span.
    if (c.kind != DRAWCALL_IMAGE && c.kind != DRAWCALL_RECT && c.kind != DRAWCALL_OUTLINE &&
        c.kind != DRAWCALL_TRIANGLE)
        return false;
    a = Area{std::min(c.sx, c.ex), std::min(c.sy, c.ey), std::max(c.sx, c.ex), std::max(c.sy, c.ey)};
    return a.W() > 0.0f && a.H() > 0.0f;
}

std::string Name(const DrawCall& c, const Area& a)
{
    switch (c.kind) {
    case DRAWCALL_TEXT: return "text \"" + c.image + "\" " + a.Text();
    case DRAWCALL_IMAGE: return "image " + c.image + " " + a.Text();
    case DRAWCALL_OUTLINE: return "frame " + a.Text();
    case DRAWCALL_TRIANGLE: return "triangle " + a.Text();
    default: return "box " + a.Text();
    }
}

struct Box {
    Area area;
    int layer = 0;
    int parent = -1;
    std::string name;
    // An attached piece (a title tab, a slider's handle): the box it stands on, which it may cross.
    int anchor = -1;
    // The call that drew it first.
    size_t call = 0;
};

}  // namespace

namespace {

std::vector<LayoutFault> Judge(const DrawRecorder& recorder, const HudLayoutOptions& o, bool textsApart)
{
    std::vector<LayoutFault> faults;
    const Area screen{0.0f, 0.0f, o.screenW, o.screenH};
    const float tol = o.tolerance;
    // A rectangle and its inset, or a frame and its second line, are one box.
    const float same = 2.0f * tol + 0.5f;

    std::vector<Box> boxes;
    std::vector<int> callLayer(recorder.calls.size(), 0);
    int layer = 0;
    // What is drawn while the stencil is being written marks a clip and shows nothing; what is
    // drawn while it is tested shows only inside the last rectangle written (the clips here are
    // rectangles).
    std::vector<bool> mask(recorder.calls.size(), false);
    std::vector<int> clip(recorder.calls.size(), -1);
    bool writing = false;
    bool testing = false;
    int clipRect = -1;
    for (size_t i = 0; i < recorder.calls.size(); ++i) {
        const DrawCall& c = recorder.calls[i];
        if (c.kind == DRAWCALL_STENCIL) {
            const int mode = static_cast<int>(c.x);
            if (mode == STENCIL_WRITE && !writing)
                clipRect = -1;
            writing = mode == STENCIL_WRITE;
            testing = mode == STENCIL_TEST;
        } else if (writing && c.kind == DRAWCALL_RECT) {
            clipRect = static_cast<int>(i);
        }
        mask[i] = writing;
        clip[i] = testing ? clipRect : -1;
    }
    // A call's extent as it shows: cut to its clip.
    auto Visible = [&recorder, &clip](size_t i, Area& a) {
        if (!Extent(recorder.calls[i], a))
            return false;
        if (clip[i] < 0)
            return true;
        Area m;
        if (!Extent(recorder.calls[static_cast<size_t>(clip[i])], m))
            return true;
        a = Area{std::max(a.l, m.l), std::max(a.t, m.t), std::min(a.r, m.r), std::min(a.b, m.b)};
        return a.W() > 0.0f && a.H() > 0.0f;
    };
    // A tooltip is a layer of its own while it is drawn; after it the layer under it goes on.
    int lastLayer = 0;
    // The calls before the last dim that hides most of the screen (a window's backdrop): the
    // screen the window covers, judged when it shows by itself, not under the window.
    size_t coveredUntil = 0;
    std::vector<int> under;
    // An attached piece's shapes make one box, which belongs to the last box drawn before it that
    // it overlaps.
    std::map<int, size_t> pieces;
    for (size_t i = 0; i < recorder.calls.size(); ++i) {
        const DrawCall& c = recorder.calls[i];
        while (static_cast<int>(under.size()) < c.overlay) {
            under.push_back(layer);
            layer = ++lastLayer;
        }
        while (static_cast<int>(under.size()) > c.overlay) {
            layer = under.back();
            under.pop_back();
        }
        Area a;
        if (mask[i] || !Shown(c) || !Visible(i, a)) {
            callLayer[i] = layer;
            continue;
        }
        if (c.kind == DRAWCALL_RECT && a.Holds(screen, 0.0f) && screen.Holds(a, 1.0f)) {
            layer = ++lastLayer;
            callLayer[i] = -1;
            if (c.colour.a >= kCoveringDim)
                coveredUntil = i;
            continue;
        }
        callLayer[i] = layer;
        const int attached = RecordedDrawPiece(recorder, i);
        if (attached != 0 && (c.kind == DRAWCALL_OUTLINE || c.kind == DRAWCALL_TRIANGLE ||
                                (c.kind == DRAWCALL_RECT && c.colour.a >= 0.5f))) {
            auto piece = pieces.find(attached);
            if (piece != pieces.end() && boxes[piece->second].layer == layer) {
                Area& u = boxes[piece->second].area;
                u = Area{std::min(u.l, a.l), std::min(u.t, a.t), std::max(u.r, a.r), std::max(u.b, a.b)};
                boxes[piece->second].name = "piece " + u.Text();
                continue;
            }
            Box box{a, layer, -1, "piece " + a.Text(), -1, i};
            for (size_t b = boxes.size(); b-- > 0;)
                if (boxes[b].layer == layer && boxes[b].anchor < 0 && boxes[b].area.Overlaps(a, 0.0f)) {
                    box.anchor = static_cast<int>(b);
                    break;
                }
            pieces[attached] = boxes.size();
            boxes.push_back(box);
            continue;
        }
        bool isBox = (c.kind == DRAWCALL_OUTLINE || (c.kind == DRAWCALL_RECT && c.colour.a >= 0.5f)) &&
                     a.W() >= 6.0f && a.H() >= 6.0f;
        if (!isBox)
            continue;
        bool known = false;
        for (const Box& b : boxes)
            if (b.layer == layer && b.area.Same(a, same))
                known = true;
        if (!known)
            boxes.push_back(Box{a, layer, -1, Name(c, a), -1, i});
    }

    auto Covered = [coveredUntil](size_t i) { return i < coveredUntil; };

    // Nothing of the interface past the screen's edges: texts, boxes, the shapes that end them
    // (triangles), and the pictures that sit in a box. A picture in no box, or larger than the box
    // it is centred on, is scenery (a scrolling landscape, the board, the islands): the screen's
    // edge cuts it by design. A filled box and its outline drawn together are reported once.
    std::vector<Area> offScreen;
    for (size_t i = 0; i < recorder.calls.size(); ++i) {
        const DrawCall& c = recorder.calls[i];
        Area a;
        if (mask[i] || !Shown(c) || callLayer[i] < 0 || Covered(i) || !Visible(i, a) || screen.Holds(a, tol))
            continue;
        if (c.kind == DRAWCALL_IMAGE) {
            const Box* home = nullptr;
            for (const Box& b : boxes)
                if (b.layer == callLayer[i] && b.area.HoldsPoint(a.Cx(), a.Cy()) &&
                    (!home || b.area.Size() < home->area.Size()))
                    home = &b;
            if (!home || (a.W() > home->area.W() && a.H() > home->area.H()))
                continue;
        }
        bool reported = false;
        for (const Area& before : offScreen)
            reported = reported || before.Same(a, same);
        if (reported)
            continue;
        offScreen.push_back(a);
        faults.push_back({"off screen", Name(c, a)});
    }

    // Each box's parent: the smallest larger box of its layer that holds it.
    for (size_t i = 0; i < boxes.size(); ++i) {
        float best = 0.0f;
        for (size_t j = 0; j < boxes.size(); ++j) {
            if (i == j || boxes[j].layer != boxes[i].layer || !boxes[j].area.Holds(boxes[i].area, tol) ||
                boxes[j].area.Size() <= boxes[i].area.Size())
                continue;
            if (boxes[i].parent == -1 || boxes[j].area.Size() < best) {
                boxes[i].parent = static_cast<int>(j);
                best = boxes[j].area.Size();
            }
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.layer != b.layer || a.parent != b.parent || Covered(a.call) || !a.area.Overlaps(b.area, tol))
                continue;
            if (a.area.Holds(b.area, tol) || b.area.Holds(a.area, tol))
                continue;
            if (a.anchor == static_cast<int>(j) || b.anchor == static_cast<int>(i))
                continue;
            faults.push_back({"boxes overlap", a.name + " and " + b.name});
        }

    // Texts and images inside the box they are drawn in.
    for (size_t i = 0; i < recorder.calls.size(); ++i) {
        const DrawCall& c = recorder.calls[i];
        Area a;
        if ((c.kind != DRAWCALL_TEXT && c.kind != DRAWCALL_IMAGE) || mask[i] || !Shown(c) || !Visible(i, a) ||
            callLayer[i] < 0 || Covered(i))
            continue;
        if (c.kind == DRAWCALL_IMAGE && o.mayStandOut && o.mayStandOut(c))
            continue;
        // A picture set on a box's edge (a box's drop shadow) hangs past that box by design.
        if (c.kind == DRAWCALL_IMAGE && RecordedDrawPiece(recorder, i) != 0)
            continue;
        const Box* home = nullptr;
        for (const Box& b : boxes)
            if (b.layer == callLayer[i] && b.area.HoldsPoint(a.Cx(), a.Cy()) &&
                (!home || b.area.Size() < home->area.Size()))
                home = &b;
        // A picture larger than the box it is centred on is the backdrop the box stands on.
        if (!home || (c.kind == DRAWCALL_IMAGE && a.W() > home->area.W() && a.H() > home->area.H()))
            continue;
        if (!home->area.Holds(a, tol))
            faults.push_back({"out of its box", Name(c, a) + " in " + home->name});
    }

    // Texts over texts, judged within each layer by the recorder's own rule, on the part of each
    // text that shows.
    if (textsApart) {
        std::vector<DrawRecorder> layers(static_cast<size_t>(lastLayer) + 1);
        for (size_t i = 0; i < recorder.calls.size(); ++i) {
            const DrawCall& c = recorder.calls[i];
            Area a;
            if (c.kind != DRAWCALL_TEXT || mask[i] || !Shown(c) || callLayer[i] < 0 || Covered(i) || !Visible(i, a))
                continue;
            DrawCall shown = c;
            shown.bx = a.l;
            shown.by = a.t;
            shown.w = a.W();
            shown.h = a.H();
            layers[static_cast<size_t>(callLayer[i])].calls.push_back(shown);
        }
        for (const DrawRecorder& l : layers)
            for (const LayoutFault& f : l.LayoutFaults())
                if (f.what == "texts overlap")
                    faults.push_back(f);
    }
    return faults;
}

}  // namespace

std::vector<LayoutFault> HudLayoutFaults(const DrawRecorder& recorder, const HudLayoutOptions& options)
{
    return Judge(recorder, options, false);
}

std::vector<LayoutFault> ScreenLayoutFaults(const DrawRecorder& recorder, const HudLayoutOptions& options)
{
    return Judge(recorder, options, true);
}

HudLayoutOptions ScreenLayoutOptions()
{
    HudLayoutOptions options;
    options.screenW = static_cast<float>(ScreenSizeX());
    options.screenH = static_cast<float>(ScreenSizeY());
    options.mayStandOut = [](const DrawCall& c) { return c.image.rfind("units/", 0) == 0; };
    return options;
}

std::vector<LayoutFault> CheckFrameLayout(const std::function<void()>& draw)
{
    // Called between frames by the program, or by a test with its own recording running: the
    // frame is recorded apart and the recording before it goes on afterwards.
    DrawRecorder* outer = GetDrawRecorder();
    DrawRecorder recorder;
    recorder.texts = true;
    StartDrawRecording(&recorder);
    draw();
    StartDrawRecording(outer);
    const std::vector<LayoutFault> faults = ScreenLayoutFaults(recorder, ScreenLayoutOptions());
    for (const LayoutFault& f : faults)
        Log("Layout: %s: %s\n", f.what.c_str(), f.detail.c_str());
    Log("Layout check: %d findings\n", static_cast<int>(faults.size()));
    return faults;
}

std::string DescribeLayoutFaults(const std::vector<LayoutFault>& faults, const std::string& state)
{
    std::string text;
    for (const LayoutFault& f : faults)
        text += state + ": " + f.what + ": " + f.detail + "\n";
    return text;
}

bool SameLayout(const DrawRecorder& first, const DrawRecorder& second)
{
    // What the layout check judges: the interface's calls, scenery left out.
    auto judged = [](const std::vector<DrawCall>& all) {
        std::vector<const DrawCall*> kept;
        for (const DrawCall& c : all)
            if (!c.scenery)
                kept.push_back(&c);
        return kept;
    };
    const std::vector<const DrawCall*> a = judged(first.calls);
    const std::vector<const DrawCall*> b = judged(second.calls);
    if (a.size() != b.size() || first.restingFrames.size() != second.restingFrames.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const DrawCall& p = *a[i];
        const DrawCall& q = *b[i];
        if (p.kind != q.kind || p.image != q.image || p.overlay != q.overlay || p.sx != q.sx || p.sy != q.sy ||
            p.ex != q.ex || p.ey != q.ey || p.w != q.w || p.h != q.h || p.bx != q.bx || p.by != q.by)
            return false;
        // An image is judged only by whether it is seen (the check's own threshold); a glow that
        // pulses on a standing window keeps it standing.
        const bool same = p.kind == DRAWCALL_IMAGE ? (p.colour.a < 0.05f) == (q.colour.a < 0.05f)
                                                   : p.colour.a == q.colour.a;
        if (!same)
            return false;
    }
    for (size_t i = 0; i < first.restingFrames.size(); ++i) {
        const DrawCall& p = first.restingFrames[i];
        const DrawCall& q = second.restingFrames[i];
        if (p.sx != q.sx || p.sy != q.sy || p.ex != q.ex || p.ey != q.ey)
            return false;
    }
    return true;
}
