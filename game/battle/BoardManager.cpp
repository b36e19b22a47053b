#include "game/battle/BoardManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Utilities/CSurface.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/core/FrameTimer.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/board/Board.h"

const int kBoardTerrains[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

void BoardManager::DrawGrid()
{
    LoadCustomTiles();
    if (board) {
        PushMatrix();
        Point origin = GetOrigin();
        TranslateInt(origin.x, origin.y);
        board->Render(0);
        PopMatrix();
    }
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    Draw();
    PopColor();
    bHoverChanged = false;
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
    // The cursor stays over the board: outside it, it goes back to the nearest space's centre.
    Point under = board->ScreenToSpace(static_cast<int>(padCursor.x), static_cast<int>(padCursor.y));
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
    bTouchDown = state == 1;
    if (state != 1 || !board)
        return;
    hover = blocked ? Point(-1, -1) : board->ScreenToSpace(x, y);
}

void BoardManager::SnapHoverToAllowed()
{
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

Point BoardManager::GetOrigin() { return board ? board->GetOrigin(-1.0f) : Point(0, 0); }

float BoardManager::GetScale()
{
    if (!board)
        return 1.0f;
    if (board->scale > 0.0f)
        return board->scale;
    return board->autoScale ? board->GetScale() : 1.0f;
}

bool BoardManager::WantsGamepadCursor() { return GetInputMode() == INPUT_GAMEPAD; }

void BoardManager::SetPadSpace(int x, int y)
{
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
