#include "Utilities/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorderLines.h"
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
    // How far in from its edges its frame lines reach (0 for a plain filled box): a frame and the
    // second line inside it count as one thick frame.
    float line = 0;
};

}  // namespace

namespace {

// What the judging steps share: the recording, the screen, and what the first passes found in it.
struct Scene {
    const DrawRecorder& recorder;
    const HudLayoutOptions& o;
    Area screen;
    float tol = 0.0f;
    // A rectangle and its inset, or a frame and its second line, are one box.
    float same = 0.0f;
    // What is drawn while the stencil is being written marks a clip and shows nothing; what is
    // drawn while it is tested shows only inside the last rectangle written (the clips here are
    // rectangles).
    std::vector<bool> mask;
    std::vector<int> clip;
    std::vector<Box> boxes;
    std::vector<int> callLayer;
    // A tooltip is a layer of its own while it is drawn; after it the layer under it goes on.
    int lastLayer = 0;
    // The calls before the last dim that hides most of the screen (a window's backdrop): the
    // screen the window covers, judged when it shows by itself, not under the window.
    size_t coveredUntil = 0;

    Scene(const DrawRecorder& r, const HudLayoutOptions& options)
        : recorder(r), o(options), screen{0.0f, 0.0f, options.screenW, options.screenH}, tol(options.tolerance),
          same(2.0f * options.tolerance + 0.5f), mask(r.calls.size(), false), clip(r.calls.size(), -1),
          callLayer(r.calls.size(), 0)
    {
    }
    // A call's extent as it shows: cut to its clip.
    bool Visible(size_t i, Area& a) const
    {
        if (!Extent(recorder.calls[i], a))
            return false;
        if (clip[i] < 0)
            return true;
        Area m;
        if (!Extent(recorder.calls[static_cast<size_t>(clip[i])], m))
            return true;
        a = Area{std::max(a.l, m.l), std::max(a.t, m.t), std::min(a.r, m.r), std::min(a.b, m.b)};
        return a.W() > 0.0f && a.H() > 0.0f;
    }
    bool Covered(size_t i) const { return i < coveredUntil; }
};

void MarkClips(Scene& s)
{
    bool writing = false;
    bool testing = false;
    int clipRect = -1;
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        if (c.kind == DRAWCALL_STENCIL) {
            const int mode = static_cast<int>(c.x);
            if (mode == STENCIL_WRITE && !writing)
                clipRect = -1;
            writing = mode == STENCIL_WRITE;
            testing = mode == STENCIL_TEST;
        } else if (writing && c.kind == DRAWCALL_RECT) {
            clipRect = static_cast<int>(i);
        }
        s.mask[i] = writing;
        s.clip[i] = testing ? clipRect : -1;
    }
}

// The boxes of each layer, and each call's layer (-1 for a dim over the whole screen).
void CollectBoxes(Scene& s)
{
    int layer = 0;
    std::vector<int> under;
    // An attached piece's shapes make one box, which belongs to the last box drawn before it that
    // it overlaps.
    std::map<int, size_t> pieces;
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        while (static_cast<int>(under.size()) < c.overlay) {
            under.push_back(layer);
            layer = ++s.lastLayer;
        }
        while (static_cast<int>(under.size()) > c.overlay) {
            layer = under.back();
            under.pop_back();
        }
        Area a;
        if (s.mask[i] || !Shown(c) || !s.Visible(i, a)) {
            s.callLayer[i] = layer;
            continue;
        }
        if (c.kind == DRAWCALL_RECT && a.Holds(s.screen, 0.0f) && s.screen.Holds(a, 1.0f)) {
            layer = ++s.lastLayer;
            s.callLayer[i] = -1;
            if (c.colour.a >= kCoveringDim)
                s.coveredUntil = i;
            continue;
        }
        s.callLayer[i] = layer;
        const int attached = RecordedDrawPiece(s.recorder, i);
        if (attached != 0 && (c.kind == DRAWCALL_OUTLINE || c.kind == DRAWCALL_TRIANGLE ||
                                (c.kind == DRAWCALL_RECT && c.colour.a >= 0.5f))) {
            auto piece = pieces.find(attached);
            if (piece != pieces.end() && s.boxes[piece->second].layer == layer) {
                Area& u = s.boxes[piece->second].area;
                u = Area{std::min(u.l, a.l), std::min(u.t, a.t), std::max(u.r, a.r), std::max(u.b, a.b)};
                s.boxes[piece->second].name = "piece " + u.Text();
                continue;
            }
            Box box{a, layer, -1, "piece " + a.Text(), -1, i};
            for (size_t b = s.boxes.size(); b-- > 0;)
                if (s.boxes[b].layer == layer && s.boxes[b].anchor < 0 && s.boxes[b].area.Overlaps(a, 0.0f)) {
                    box.anchor = static_cast<int>(b);
                    break;
                }
            pieces[attached] = s.boxes.size();
            s.boxes.push_back(box);
            continue;
        }
        bool isBox = (c.kind == DRAWCALL_OUTLINE || (c.kind == DRAWCALL_RECT && c.colour.a >= 0.5f)) &&
                     a.W() >= 6.0f && a.H() >= 6.0f;
        if (!isBox)
            continue;
        const float line = c.kind == DRAWCALL_OUTLINE ? c.line : 0.0f;
        bool known = false;
        for (Box& b : s.boxes)
            if (b.layer == layer && b.area.Same(a, s.same)) {
                known = true;
                const float inset = std::max({0.0f, a.l - b.area.l, a.t - b.area.t, b.area.r - a.r, b.area.b - a.b});
                if (line > 0.0f)
                    b.line = std::max(b.line, inset + line);
            }
        if (!known)
            s.boxes.push_back(Box{a, layer, -1, Name(c, a), -1, i, line});
    }
}

void FindOffScreen(const Scene& s, std::vector<LayoutFault>& faults)
{
    // Nothing of the interface past the screen's edges: texts, boxes, the shapes that end them
    // (triangles), and the pictures that sit in a box. A picture in no box, or larger than the box
    // it is centred on, is scenery (a scrolling landscape, the board, the islands): the screen's
    // edge cuts it by design. A filled box and its outline drawn together are reported once.
    std::vector<Area> offScreen;
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        Area a;
        if (s.mask[i] || !Shown(c) || s.callLayer[i] < 0 || s.Covered(i) || !s.Visible(i, a) ||
            s.screen.Holds(a, s.tol))
            continue;
        if (c.kind == DRAWCALL_IMAGE) {
            const Box* home = nullptr;
            for (const Box& b : s.boxes)
                if (b.layer == s.callLayer[i] && b.area.HoldsPoint(a.Cx(), a.Cy()) &&
                    (!home || b.area.Size() < home->area.Size()))
                    home = &b;
            if (!home || (a.W() > home->area.W() && a.H() > home->area.H()))
                continue;
        }
        bool reported = false;
        for (const Area& before : offScreen)
            reported = reported || before.Same(a, s.same);
        if (reported)
            continue;
        offScreen.push_back(a);
        faults.push_back({"off screen", Name(c, a)});
    }
}

// STAND-IN: an overlap the layout means (the compact unit panel's portrait over its name bar, a
// pod's contents tooltip over both panels) is reported like any other: nothing marks a box as
// drawn over another on purpose, so a walk that meets one has to allow it by name.
void FindOverlaps(Scene& s, std::vector<LayoutFault>& faults)
{
    // Each box's parent: the smallest larger box of its layer that holds it.
    for (size_t i = 0; i < s.boxes.size(); ++i) {
        float best = 0.0f;
        for (size_t j = 0; j < s.boxes.size(); ++j) {
            const Box& inner = s.boxes[i];
            const Box& outer = s.boxes[j];
            if (i == j || outer.layer != inner.layer || !outer.area.Holds(inner.area, s.tol) ||
                outer.area.Size() <= inner.area.Size())
                continue;
            if (s.boxes[i].parent == -1 || s.boxes[j].area.Size() < best) {
                s.boxes[i].parent = static_cast<int>(j);
                best = s.boxes[j].area.Size();
            }
        }
    }
    for (size_t i = 0; i < s.boxes.size(); ++i)
        for (size_t j = i + 1; j < s.boxes.size(); ++j) {
            const Box& a = s.boxes[i];
            const Box& b = s.boxes[j];
            if (a.layer != b.layer || a.parent != b.parent || s.Covered(a.call) || !a.area.Overlaps(b.area, s.tol))
                continue;
            if (a.area.Holds(b.area, s.tol) || b.area.Holds(a.area, s.tol))
                continue;
            if (a.anchor == static_cast<int>(j) || b.anchor == static_cast<int>(i))
                continue;
            faults.push_back({"boxes overlap", a.name + " and " + b.name});
        }
}

// STAND-IN: only a wrapped text must keep clear of its box's frame lines; a single line may still
// sit on one (the battle's top-left box's percentage does), which the lines' tolerance lets pass.
void FindOutOfBox(const Scene& s, std::vector<LayoutFault>& faults)
{
    // Texts and images inside the box they are drawn in.
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        Area a;
        if ((c.kind != DRAWCALL_TEXT && c.kind != DRAWCALL_IMAGE) || s.mask[i] || !Shown(c) || !s.Visible(i, a) ||
            s.callLayer[i] < 0 || s.Covered(i))
            continue;
        if (c.kind == DRAWCALL_IMAGE && s.o.mayStandOut && s.o.mayStandOut(c))
            continue;
        // A picture set on a box's edge (a box's drop shadow) hangs past that box by design.
        if (c.kind == DRAWCALL_IMAGE && RecordedDrawPiece(s.recorder, i) != 0)
            continue;
        const Box* home = nullptr;
        for (const Box& b : s.boxes)
            if (b.layer == s.callLayer[i] && b.area.HoldsPoint(a.Cx(), a.Cy()) &&
                (!home || b.area.Size() < home->area.Size()))
                home = &b;
        // A picture larger than the box it is centred on is the backdrop the box stands on.
        if (!home || (c.kind == DRAWCALL_IMAGE && a.W() > home->area.W() && a.H() > home->area.H()))
            continue;
        // A text broken over lines keeps a unit clear of its box's frame lines: its drawer chose
        // the lines by width alone, and a last line that sits on the frame's lower line reads as
        // crossing it, which the lines' own tolerance would let pass.
        const bool wrapped = c.kind == DRAWCALL_TEXT && RecordedTextLines(s.recorder, i).size() > 1;
        const bool held = wrapped && home->line > 0.0f
                              ? Area{home->area.l + home->line, home->area.t + home->line, home->area.r - home->line,
                                     home->area.b - home->line}
                                    .Holds(a, -1.0f)
                              : home->area.Holds(a, s.tol);
        if (!held)
            faults.push_back({"out of its box", Name(c, a) + " in " + home->name});
    }
}

void FindTextsOverTexts(const Scene& s, std::vector<LayoutFault>& faults)
{
    // Texts over texts, judged within each layer by the recorder's own rule, on the part of each
    // text that shows.
    auto shownText = [&s](size_t i, Area& a) {
        const DrawCall& c = s.recorder.calls[i];
        return c.kind == DRAWCALL_TEXT && !s.mask[i] && Shown(c) && s.callLayer[i] >= 0 && !s.Covered(i) &&
               s.Visible(i, a);
    };
    std::vector<DrawRecorder> layers(static_cast<size_t>(s.lastLayer) + 1);
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        Area a;
        if (!shownText(i, a))
            continue;
        DrawCall shown = c;
        shown.bx = a.l;
        shown.by = a.t;
        shown.w = a.W();
        shown.h = a.H();
        layers[static_cast<size_t>(s.callLayer[i])].calls.push_back(shown);
    }
    for (const DrawRecorder& l : layers)
        for (const LayoutFault& f : l.LayoutFaults())
            if (f.what == "texts overlap")
                faults.push_back(f);
    // The lines of one wrapped text over each other: the text's one box holds them both, so only
    // its lines' own boxes show it. As between texts, a few units are the font's spacing.
    for (size_t i = 0; i < s.recorder.calls.size(); ++i) {
        const DrawCall& c = s.recorder.calls[i];
        Area a;
        if (!shownText(i, a))
            continue;
        const std::vector<RecordedTextLine> lines = RecordedTextLines(s.recorder, i);
        for (size_t j = 0; j < lines.size(); ++j)
            for (size_t k = j + 1; k < lines.size(); ++k) {
                const Area p{lines[j].l, lines[j].t, lines[j].r, lines[j].b};
                const Area q{lines[k].l, lines[k].t, lines[k].r, lines[k].b};
                if (p.Overlaps(q, 3.0f))
                    faults.push_back({"texts overlap", "lines " + std::to_string(j + 1) + " and " +
                                                           std::to_string(k + 1) + " of \"" + c.image + "\""});
            }
    }
}

std::vector<LayoutFault> Judge(const DrawRecorder& recorder, const HudLayoutOptions& o, bool textsApart)
{
    std::vector<LayoutFault> faults;
    Scene s(recorder, o);
    MarkClips(s);
    CollectBoxes(s);
    FindOffScreen(s, faults);
    FindOverlaps(s, faults);
    FindOutOfBox(s, faults);
    if (textsApart)
        FindTextsOverTexts(s, faults);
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

namespace {
bool s_checkingFrame = false;
}  // namespace

bool IsCheckingFrameLayout() { return s_checkingFrame; }

std::vector<LayoutFault> CheckFrameLayout(const std::function<void()>& draw)
{
    // Called between frames by the program, or by a test with its own recording running: the
    // frame is recorded apart and the recording before it goes on afterwards.
    DrawRecorder* outer = GetDrawRecorder();
    DrawRecorder recorder;
    recorder.texts = true;
    StartDrawRecording(&recorder);
    s_checkingFrame = true;
    draw();
    s_checkingFrame = false;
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

// STAND-IN: texts and boxes compare their alpha exactly, so an interface that keeps pulsing (an
// emerging enemy's tile text, a frozen unit's glow) never shows two equal frames and the battle's
// own check judges none of it, without saying so.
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
