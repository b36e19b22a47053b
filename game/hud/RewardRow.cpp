/*
 * Pays out one objective's reward and draws it. Step launches a star for each earned unit and
 * applies that unit's effect once the star has finished, while Draw paints the row and the stars
 * without moving their timers. The two meet in the icon positions: Draw leaves them in the
 * objective, and the next launched star starts from there.
 */
#include "game/hud/RewardRow.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/SoundControl.h"
#include "engine/ui/Gamepad.h"
#include "game/units/EffectApplier.h"
#include "game/profile/QuestTracker.h"
#include "platform/os/Log.h"

StarAnim::StarAnim(const Point& from) : AnimTracker(0.5f, false, false), start(from)
{
    eased = true;
    easeIn = 0.25f;
    easeOut = 0.0f;
}

RewardRow::RewardRow(const RepObj& o) : objective(o)
{
    fade.Start(0.0f);
    if (EffectApplier* applier = GetCurrentApplier())
        target = applier->GetRewardTarget(objective.category);
    else
        target = Point(-1, -1);
}

Point RewardRow::IconPoint(int index) const
{
    if (index >= 0 && index < static_cast<int>(objective.iconPoints.size()))
        return objective.iconPoints[static_cast<size_t>(index)];
    return target;
}

void RewardRow::Step()
{
    fade.Update();
    interval.Update();
    done.Update();
    if (interval.finished && launched < objective.potential) {
        // Uses up this expiry, so that one interval passes one icon.
        interval.finished = false;
        if (launched < objective.rep) {
            PlaySound("/ui/map/flyin_rewards");
            Log("Reward row: star launched (category %d)\n", objective.category);
            // Units leave from the right: with potential 3 and rep 2, the stars start at icons 2
            // and 1, and the third pass only advances the count.
            stars.emplace_back(IconPoint(objective.potential - 1 - launched));
            stars.back().Start(0.0f);
            GamepadRumbleByName("reward");
        }
        ++launched;
        if (launched == objective.potential)
            done.Start(0.0f);
    }
    if (fade.finished && !interval.IsRunning() && launched < objective.potential)
        interval.Start(0.0f);
    for (size_t i = 0; i < stars.size();) {
        StarAnim& star = stars[i];
        // Arrival is tested before the update, so a star that finishes in this Step is paid in the
        // next one.
        if (star.finished) {
            Effect gift;
            switch (objective.category) {
            case 0: gift.money = 1; break;
            case 1:
                gift.power = 1;
                QuestTracker::AddProgress(QuestTracker::QUEST_REWARDS, 1);
                break;
            // The owner must have filled in the reward before this star lands.
            case 2: gift = reward; break;
            default: break;
            }
            if (EffectApplier* applier = GetCurrentApplier())
                applier->ApplyEffect(gift);
            ++paid;
            Log("Reward row: star paid (category %d)\n", objective.category);
            stars.erase(stars.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        star.Update();
        ++i;
    }
}

void RewardRow::Draw(int x, int y)
{
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, fade.GetProgress()));
    // The count falls with each launch and icons at or beyond it may light, so an earned icon
    // lights up as its star leaves.
    objective.Draw(440, objective.potential - launched, 0.8f, x, y);
    PopColor();
    if (objective.category == 3)
        return;
    ImageData* icon = GetRewardIcon(objective.category, true, false);
    for (const StarAnim& star : stars) {
        const float p = star.GetProgress();
        const int sx = static_cast<int>(std::lround(star.start.x + p * (target.x - star.start.x)));
        const int sy = static_cast<int>(std::lround(star.start.y + p * (target.y - star.start.y)));
        float alpha = 1.0f;
        if (p < 0.15f)
            alpha = std::max(p / 0.15f, 0.1f);
        else if (p > 0.85f)
            alpha = std::max((1.0f - p) / 0.15f, 0.1f);
        icon->Render(sx, sy, false, GL_Color(255, 255, 255, alpha));
        if (p < 0.05f) {
            const float q = p / 0.05f;
            // A copy of the icon swells about its centre while it fades: at q = 0.8 the scale is
            // 2, and a 20 wide icon shifts left by 10.
            const float s = 1.0f + 1.25f * q;
            const int w = icon->GetWidth();
            const int h = icon->GetHeight();
            icon->RenderScaled(star.start.x + static_cast<int>(w * (1.0f - s) / 2),
                               star.start.y + static_cast<int>(h * (1.0f - s) / 2), s,
                               GL_Color(191.25f, 191.25f, 191.25f, 1.0f - q), false);
        }
    }
}
