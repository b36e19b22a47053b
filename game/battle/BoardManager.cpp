#include "game/battle/BoardManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/core/FrameTimer.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/board/Board.h"
#include "game/view/SpaceDraw.h"

const int kBoardTerrains[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

void BoardManager::DrawGridOver(const std::function<void()>& under)
{
    backdrop = &under;
    DrawGrid();
    backdrop = nullptr;
}

void BoardManager::DrawBackdropLive()
{
    if (!backdrop)
        return;
    const std::function<void()>& under = *backdrop;
    backdrop = nullptr;
    under();
}

void BoardManager::DrawGrid()
{
    Board* board = GetBoard();
    LoadCustomTiles();
    if (!board)
        DrawBackdropLive();
    if (board) {
        const Point origin = GetOrigin();
        // The grid option labels the board's last row and column with their coordinates.
        const bool grid = GetSetting("grid", 0) == 1;
        SetBoardCoordinatesShown(grid);
        // STAND-IN: the board's ground goes to GL as about 80 picture runs (the texture changes at
        // nearly every space), each text as its own draw and the tooltip's small board behind a
        // mask; a tile atlas or a ground layer drawn texture by texture, and texts gathered by font
        // page, would bring the battle's 140-265 draws a frame down to a few dozen.
        board->StepRender(0);
        const auto ground = [&] {
            PushMatrix();
            TranslateInt(origin.x, origin.y);
            board->RenderGround(0);
            PopMatrix();
        };
        // A cave's walls play their animation as they are drawn: drawn once a frame, never kept.
        if (backdrop && !board->isCave) {
            const std::function<void()>& under = *backdrop;
            backdrop = nullptr;
            groundLayer.DrawAsRecorded([&] {
                under();
                ground();
            });
        } else {
            DrawBackdropLive();
            ground();
        }
        PushMatrix();
        TranslateInt(origin.x, origin.y);
        board->RenderStanding(0);
        PopMatrix();
        SetBoardCoordinatesShown(false);
    }
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    Draw();
    PopColor();
    // The dot stands on the board only while the stick moves it there: under a question or the
    // escape menu the pad works the window.
    if (joyMode == 0 && WantsGamepadCursor() && !IsConfirmOpen() && !padHintsCovered)
        DrawPadDot();
    RebuildOutline();
    bHoverChanged = false;
}

void BoardManager::StepPadDot()
{
    // The pointer leaves the controller's cursor where the stick left it.
    if (GetInputMode() != INPUT_GAMEPAD)
        return;
    // A released stick leaves the cursor between spaces: it glides to its snap point, fast at
    // first and slower as it comes near. Once a frame, after the cursor's update set the snap
    // point: a glide stepped by the drawing ran twice as fast on a frame drawn twice and stood
    // still on one not drawn.
    float dx = padSnap.x - padCursor.x;
    float dy = padSnap.y - padCursor.y;
    if (std::sqrt(dx * dx + dy * dy) > 0.1f) {
        float k = g_fFrameDelta * 0.0625f * 7.0f;
        padCursor.x += dx * k;
        padCursor.y += dy * k;
    }
    // The dot shows while the stick moves the cursor and fades when it rests.
    dotAlpha += g_fFrameDelta * 0.0625f * (bStickMoving ? 10.0f : -3.0f);
    dotAlpha = std::clamp(dotAlpha, 0.0f, 1.0f);
    dotAlpha = std::min(dotAlpha, GetOpenProgress());
}

void BoardManager::DrawPadDot()
{
    float scale = GetScale();
    int s = static_cast<int>(std::lround(8.0f * scale));
    int x = static_cast<int>(padCursor.x) - s;
    int y = static_cast<int>(padCursor.y) - (s - 5);
    static const ImageRef kDot("combat/artillery_dot.png");
    kDot.Get()->RenderScaled(x, y, scale, GL_Color(255, 255, 50, dotAlpha), false);
}

void BoardManager::RebuildOutline()
{
    Board* board = GetBoard();
    outline.clear();
    if (!board)
        return;
    float scale = GetScale();
    int v = static_cast<int>(16.0f * scale), h = static_cast<int>(23.0f * scale);
    outline.push_back(board->SpaceCenter(0, 0) + Point(0, -v));
    outline.push_back(board->SpaceCenter(7, 0) + Point(h, 0));
    outline.push_back(board->SpaceCenter(7, 7) + Point(0, v));
    outline.push_back(board->SpaceCenter(0, 7) + Point(-h, 0));
}

void BoardManager::KeepCursorOnPlayArea()
{
    if (outline.size() != 4)
        return;
    // Inside a convex quadrilateral the point lies on the same side of every edge.
    bool inside = true;
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % 4];
        float cross = static_cast<float>(b.x - a.x) * (padCursor.y - static_cast<float>(a.y)) -
                      static_cast<float>(b.y - a.y) * (padCursor.x - static_cast<float>(a.x));
        int side = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
        if (side != 0 && sign != 0 && side != sign)
            inside = false;
        if (side != 0)
            sign = side;
    }
    if (inside)
        return;
    float best = std::numeric_limits<float>::max();
    FloatPoint nearest = padCursor;
    for (size_t i = 0; i < 4; ++i) {
        float ax = static_cast<float>(outline[i].x), ay = static_cast<float>(outline[i].y);
        float bx = static_cast<float>(outline[(i + 1) % 4].x), by = static_cast<float>(outline[(i + 1) % 4].y);
        float ex = bx - ax, ey = by - ay;
        float len = ex * ex + ey * ey;
        float t = len > 0.0f ? std::clamp(((padCursor.x - ax) * ex + (padCursor.y - ay) * ey) / len, 0.0f, 1.0f) : 0.0f;
        float px = ax + ex * t, py = ay + ey * t;
        float d = (px - padCursor.x) * (px - padCursor.x) + (py - padCursor.y) * (py - padCursor.y);
        if (d < best) {
            best = d;
            nearest = FloatPoint{px, py};
        }
    }
    padCursor = nearest;
}

bool BoardManager::IsAllowed(const Point& p) const
{
    if (allowed.empty())
        return true;
    for (const Point& a : allowed)
        if (a == p)
            return true;
    return false;
}

void BoardManager::UpdateCursor(bool blocked)
{
    Board* board = GetBoard();
    prevHover = hover;
    if (Console::IsCommand("joymode"))
        joyMode = std::atoi(Console::GetArgument("joymode").c_str());
    if (!board)
        return;
    int mode = GetInputMode();
    if (mode == INPUT_TOUCH) {
        pointer = GetMousePosition();
        return;
    }
    if (mode == INPUT_MOUSE) {
        pointer = GetMousePosition();
        hover = board->ScreenToSpace(pointer.x, pointer.y);
        if (blocked || !board->IsValid(hover))
            hover = Point(-1, -1);
    } else {
        if (!board->IsValid(hover)) {
            if (!board->IsValid(padSpace))
                padSpace = Point(4, 4);
            hover = padSpace;
            Point c = board->SpaceCenter(hover.x, hover.y);
            padCursor = FloatPoint{static_cast<float>(c.x), static_cast<float>(c.y)};
            padSnap = padCursor;
        }
        bool snapNone = GetSetting("snap_none", 0) == 1;
        Point onBoard = board->ScreenToSpace(static_cast<int>(padCursor.x), static_cast<int>(padCursor.y));
        if (snapNone && !board->IsValid(onBoard)) {
            Point c = board->SpaceCenter(hover.x, hover.y);
            padCursor = FloatPoint{static_cast<float>(c.x), static_cast<float>(c.y)};
        }
        if (blocked) {
            hover = Point(-1, -1);
        } else if (GamepadStick[0] == 0.0f && GamepadStick[1] == 0.0f) {
            // The stick rests: the cursor glides back to the hovered space's centre.
            if (snapNone) {
                padSnap = padCursor;
            } else {
                Point c = board->SpaceCenter(hover.x, hover.y);
                padSnap = FloatPoint{static_cast<float>(c.x), static_cast<float>(c.y)};
            }
            padSpeed = 7.0f;
            bStickMoving = false;
            padTimer.Stop();
            // The allowed list is also rewritten each frame by the board marking, which does not
            // snap: without this a list that changed while the stick rested would leave the cursor
            // resting on a space the armed weapon cannot reach until the stick moved again.
            if (!IsAllowed(hover)) {
                SnapHoverToAllowed();
                if (board->IsValid(hover))
                    padSpace = hover;
            }
        } else {
            MoveStickCursor(snapNone);
        }
    }
    board->cursorSpace = hover;
    bHoverChanged = true;
}

void BoardManager::MoveStickCursor(bool snapNone)
{
    Board* board = GetBoard();
    float sx = GamepadStick[0];
    float sy = GamepadStick[1];
    float length = std::sqrt(sx * sx + sy * sy);
    float strength = std::min(length, 1.0f);
    strength *= strength;
    float dx = sx / length;
    float dy = sy / length;
    if (joyMode != 0) {
        padSnap = padCursor;
        return;
    }
    if (!bStickMoving || !snapNone)
        strength = 3.0f;
    if (std::fabs(dx) > 0.95f) {
        dx = dx > 0.0f ? 1.0f : -1.0f;
        dy = 0.0f;
    } else if (std::fabs(dy) > 0.95f) {
        dx = 0.0f;
        dy = dy > 0.0f ? 1.0f : -1.0f;
    }
    bStickMoving = true;
    float delta = g_fFrameDelta;
    padSpeed = std::min(padSpeed + delta * 3.0f, 15.0f);
    float step = delta * padSpeed * GetScale() * strength * GetJoystickFactor();
    padCursor.x += dx * step;
    padCursor.y += dy * step;
    // The cursor stays on the play area: outside it, it moves to the nearest point of its edge.
    KeepCursorOnPlayArea();
    Point under = board->ScreenToSpace(static_cast<int>(padCursor.x), static_cast<int>(padCursor.y));
    // A step onto a spot with no space under it (the outline is the last drawn frame's, and there
    // is none before the first draw) is taken back: letting the hover go off the board there would
    // make the next frame put the hover back on the last space and jump the cursor to its centre
    // in the middle of a push.
    if (!board->IsValid(under)) {
        padCursor.x -= dx * step;
        padCursor.y -= dy * step;
        under = board->ScreenToSpace(static_cast<int>(padCursor.x), static_cast<int>(padCursor.y));
    }
    if (board->IsValid(under))
        hover = under;
    if (!IsAllowed(hover))
        SnapHoverToAllowed();
    if (board->IsValid(hover) && IsAllowed(hover))
        padSpace = hover;
    padSnap = padCursor;
}

void BoardManager::OnTouchMove(bool blocked, int x, int y)
{
    if (bTouchDown)
        OnTouch(blocked, 1, x, y);
}

void BoardManager::OnTouch(bool blocked, int state, int x, int y)
{
    Board* board = GetBoard();
    bTouchDown = state == 1;
    if (state != 1 || !board)
        return;
    hover = blocked ? Point(-1, -1) : board->ScreenToSpace(x, y);
}

void BoardManager::SnapHoverToAllowed()
{
    Board* board = GetBoard();
    if (IsAllowed(hover) || !board)
        return;
    float best = std::numeric_limits<float>::max();
    for (const Point& a : allowed) {
        Point c = board->SpaceCenter(a.x, a.y);
        float dx = static_cast<float>(c.x) - padCursor.x;
        float dy = static_cast<float>(c.y) - padCursor.y;
        float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            hover = a;
        }
    }
}

Point BoardManager::GetOrigin()
{
    Board* board = GetBoard();
    return board ? board->GetOrigin(-1.0f) : Point(0, 0);
}

float BoardManager::GetScale()
{
    Board* board = GetBoard();
    if (!board)
        return 1.0f;
    if (board->scale > 0.0f)
        return board->scale;
    return board->autoScale ? board->GetScale() : 1.0f;
}

bool BoardManager::WantsGamepadCursor() { return GetInputMode() == INPUT_GAMEPAD; }

void BoardManager::SetPadSpace(int x, int y)
{
    Board* board = GetBoard();
    if (GetInputMode() != INPUT_GAMEPAD || !board || !board->IsValid(x, y))
        return;
    padSpace = Point(x, y);
    hover = padSpace;
    Point c = board->SpaceCenter(x, y);
    padCursor = FloatPoint{static_cast<float>(c.x), static_cast<float>(c.y)};
    padSnap = padCursor;
}

void BoardManager::MoveByDpad(int button)
{
    Board* board = GetBoard();
    if (bStickMoving || !board)
        return;
    bool select = GetSetting("dpad_select", 0) == 1;
    Point step;
    switch (button) {
    case 11: step = select ? Point(0, -1) : Point(-1, 0); break;
    case 12: step = select ? Point(0, 1) : Point(1, 0); break;
    case 13: step = select ? Point(-1, 0) : Point(0, 1); break;
    case 14: step = select ? Point(1, 0) : Point(0, -1); break;
    default: return;
    }
    Point next = hover + step;
    if (!board->IsValid(next))
        return;
    hover = next;
    padSpace = next;
    Point c = board->SpaceCenter(next.x, next.y);
    padCursor = FloatPoint{static_cast<float>(c.x), static_cast<float>(c.y)};
}
