// How the attacks in flight look: each animation draws itself in board pixels when the board draws
// its map. Their motion, timing and arrival (what the board waits on) are the rules' own, in
// game/board/WeaponAnimation.cpp.
#include <cfloat>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "game/board/WeaponAnimation.h"
#include "game/board/WeaponTarget.h"

// ---------------------------------------------------------------- projectile and air strike

namespace {
// A shell or an air strike with the colour given (the air strike fades its own).
void DrawProjectileTinted(const ProjectileAnimation& p, const GL_Color& tint)
{
    const ImageData* picture = p.imageData;
    if (!p.IsActive() || !picture || !picture->Normal())
        return;
    if (p.trail)
        p.trail->Draw();
    if (!p.bFlying || !p.target)
        return;
    float sx = 0.0f;
    float sy = 0.0f;
    p.ScreenPoint(sx, sy);
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    if (!p.bArc) {
        if (p.image.find("grapple") != std::string::npos) {
            Point from = p.target->ToScreenF(p.startX, p.startY);
            const float fx = static_cast<float>(from.x);
            const float fy = static_cast<float>(from.y) - 3.0f;
            DrawLine(fx, fy, sx, sy - 3.0f, 1.0f, COLOR_BLACK);
            const float down = (p.direction == 1 || p.direction == 2) ? 5.0f : 8.0f;
            DrawLine(fx, fy + down, sx, sy - 3.0f + down, 1.0f, COLOR_BLACK.WithAlpha(0.3f));
        }
        picture->Render(static_cast<int>(sx) - w / 2, static_cast<int>(sy) - h / 2, p.bFlip, tint);
        return;
    }
    if (p.lastScreenX != FLT_MAX)
        picture->RenderEx(static_cast<int>(p.angle), static_cast<int>(p.lastScreenX) - w / 2,
                          static_cast<int>(p.lastScreenY) - h / 2, tint);
    // The shadow stays on the ground under the shell.
    Point ground = p.target->ToScreenF(p.x, p.y);
    DrawCircle(ground.x, ground.y, 3.0f, GL_Color(0.0f, 0.0f, 0.0f, 0.45f));
}
}  // namespace

void ProjectileAnimation::Draw() { DrawProjectileTinted(*this, colour); }

void ProjectileAnimation::DrawArcPreview() const
{
    if (!target)
        return;
    static const ImageRef kDot("combat/artillery_dot.png");
    const ImageData* dot = kDot.Get();
    ProjectileAnimation path(*this);
    path.bFlying = true;
    Point aim = target->ToScreenF(targetX, targetY);
    bool anyDot = false;
    float lastX = 0.0f;
    float lastY = 0.0f;
    // The whole path is flown each frame: the tuning's pull is asked once for it, not every step.
    const float gravity = GetTuning(lua, "gravity", 0.5f);
    // A broken tuning value could keep the copy aloft; the step cap ends it like the real shell.
    while (path.bFlying) {
        if (path.FlyStep(0.26f, gravity))
            path.bFlying = false;
        float px = 0.0f;
        float py = 0.0f;
        path.ScreenPoint(px, py);
        if (anyDot && std::hypot(px - lastX, py - lastY) <= 15.0f)
            continue;
        anyDot = true;
        lastX = px;
        lastY = py;
        if (std::hypot(px - static_cast<float>(aim.x), py - static_cast<float>(aim.y)) > 10.0f)
            dot->Render(static_cast<int>(px) - dot->GetWidth() / 2, static_cast<int>(py) - dot->GetHeight() / 2,
                        false, colour);
    }
}

void AirAnimation::Draw() { DrawProjectileTinted(*this, GL_Color(1.0f, 1.0f, 1.0f, GetAlpha())); }

void LaserAnimation::Draw()
{
    if (!IsActive() || !target)
        return;
    const GL_Color c(1.0f, 1.0f, 1.0f, GetAlpha());
    const Point step = (direction >= 0 && direction < 4) ? DIR_VECTORS[direction] : Point(0, 0);
    const bool forward = direction == 0 || direction == 1;
    Point p = start;
    // The beam runs along one row or column; the walk ends at the end space or after a board's
    // length when the two do not share one.
    for (int i = 0; i < 16; ++i) {
        const bool first = p == start;
        const bool last = p == end;
        const Point s = target->ToScreen(p.x, p.y);
        PushMatrix();
        Translate(static_cast<float>(s.x), static_cast<float>(s.y), 0.0f);
        int piece = 0;
        if (first && !last)
            piece = forward ? 2 : 1;
        else if (last && !first)
            piece = forward ? 1 : 2;
        DrawImage(images[piece], c);
        if (first)
            DrawImage(images[4], c);
        if (last || (!first && (target->IsBlocked(p.x, p.y, 2) || target->IsPawnSpace(p, false))))
            DrawImage(images[3], c);
        PopMatrix();
        if (last || step == Point(0, 0))
            break;
        p = p + step;
    }
}

static void RenderObjectCentred(const ImageData* image, int sx, int sy, const GL_Color& colour)
{
    if (image)
        image->Render(sx - image->GetWidth() / 2, sy - image->GetHeight() / 2, false, colour);
}

void PodAnimation::DrawObject(int sx, int sy)
{
    RenderObjectCentred(podImage, sx, sy, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    RenderObjectCentred(linesImage, sx, sy, GL_Color(1.0f, 1.0f, 1.0f, 0.75f));
    RenderObjectCentred(glowImage, sx, sy, GL_Color(1.0f, 1.0f, 1.0f, 0.75f));
}

void PodAnimation::Draw()
{
    if (wait > 0.0f || !target)
        return;
    if (!landed) {
        const int cx = static_cast<int>(std::floor(x));
        const int cy = static_cast<int>(std::floor(y));
        if (target->IsValid(cx, cy)) {
            // The shadow grows as the object comes down.
            const int frame = 5 - std::min(static_cast<int>(std::fabs(height)), 200) / 40;
            const Point s = target->ToScreen(cx, cy);
            PushMatrix();
            Translate(static_cast<float>(s.x), static_cast<float>(s.y), 0.0f);
            shadow.DrawFrame(frame);
            PopMatrix();
        }
        const Point s = target->ToScreenF(x, y);
        const float dx = static_cast<float>(s.x);
        const float dy = static_cast<float>(s.y) + height;
        DrawObject(static_cast<int>(dx), static_cast<int>(dy));
        const bool inside = dx > 0.0f && dy > 0.0f;
        const bool wasInside = lastDrawX > 0.0f && lastDrawY > 0.0f;
        if (inside && drawnYet && !wasInside && HasFallSound() && !fallSound.empty()) {
            ImpactSound sound;
            sound.path = fallSound;
            sound.Play(target);
        }
        lastDrawX = dx;
        lastDrawY = dy;
        drawnYet = true;
    } else if (!landing.IsDone()) {
        const Point s = target->ToScreen(landingSpace.x, landingSpace.y);
        const float count = static_cast<float>(std::max(landing.definition.frameCount, 1));
        const float done = (static_cast<float>(landing.currentFrame) + landing.tracker.GetProgress()) / count;
        PushMatrix();
        Translate(static_cast<float>(s.x), static_cast<float>(s.y), 0.0f);
        landing.Draw(GL_Color(1.0f, 1.0f, 1.0f, 0.2f + 0.7f * (1.0f - done)));
        PopMatrix();
    }
    if (emitter)
        emitter->Draw();
}

void PylonAnimation::DrawObject(int sx, int sy) { RenderObjectCentred(objectImageData, sx, sy, GL_Color(1.0f, 1.0f, 1.0f, 1.0f)); }
