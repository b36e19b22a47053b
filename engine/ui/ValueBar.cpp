/*
 * Keeps a bounded value and draws it as cells, with recent changes shown in their own colours.
 * ChangeValue moves the value at once and records the negated change in pending, changes and
 * fades, so a positive pending means a loss. DrawCells first advances the fades, then asks GetCell
 * about each cell. Entries of changes and fades belong together by index and must be added and
 * erased in pairs.
 */
#include "engine/ui/ValueBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "engine/script/SaveBounds.h"
#include "platform/os/Log.h"

const GL_Color VALUEBAR_LOSS(255.0f, 50.0f, 50.0f, 1.0f);
const GL_Color VALUEBAR_GAIN(255.0f, 255.0f, 50.0f, 1.0f);
const GL_Color VALUEBAR_PULSE(50.0f, 255.0f, 50.0f, 1.0f);
const GL_Color VALUEBAR_BACKGROUND = COLOR_BLUE_DARK;

namespace {
constexpr float kFadeSeconds = 1.5f;

AnimTracker NewFade()
{
    AnimTracker fade(kFadeSeconds, true, false);
    fade.Start(0.0f);
    return fade;
}
}  // namespace

ValueBar::ValueBar(int maxValue) : ValueBar(maxValue, maxValue) {}

ValueBar::ValueBar(int startValue, int maxValue) : value(startValue), max(maxValue)
{
    CheckMax();
    // The pulse clock is global, so marked cells of different bars pulse in step.
    g_PulseTracker.Start(0.0f);
}

// A maximum below 0 would give the bar a negative cell count and Draw a division by zero.
void ValueBar::CheckMax()
{
    if (max < 0) {
        Log("Error: a value bar cannot have the maximum %d; it gets 0\n", max);
        max = 0;
        value = 0;
    }
}

int ValueBar::AddValue(int delta)
{
    // Only the part that fits is applied: value 3, maximum 5 and delta 4 give 2. The inner max
    // keeps clamp's bounds in order, as it requires, should the public field be negative.
    int applied = std::clamp(value + delta, 0, std::max(max, 0)) - value;
    value += applied;
    value = max < 1 ? 0 : std::clamp(value, 0, max);
    return applied;
}

int ValueBar::ChangeValue(int delta)
{
    int applied = AddValue(delta);
    if (applied != 0) {
        // Going from 5 to 3 applies -2, so pending becomes 2 and cells 3 and 4 count as changing.
        pending -= applied;
        changes.push_back(-applied);
        fades.push_back(NewFade());
    }
    return applied;
}

void ValueBar::ResetPending()
{
    pending = 0;
    changes.push_back(0);
    fades.push_back(NewFade());
}

void ValueBar::SetMax(int newMax)
{
    max = newMax;
    CheckMax();
    // A cut made here is not recorded, so it shows no fade.
    value = std::min(value, max);
    if (value < 1)
        value = 0;
}

void ValueBar::UpdateFades()
{
    // The index advances only when nothing is erased, because erasing moves the next entry into
    // slot i.
    for (size_t i = 0; i < fades.size();) {
        if (fades[i].running)
            fades[i].Update();
        if (fades[i].finished) {
            pending -= changes[i];
            changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(i));
            fades.erase(fades.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool ValueBar::IsChangingCell(int i) const
{
    if (fades.empty())
        return false;
    if (pending > 0)
        return value <= i && i < value + pending;
    if (pending < 0)
        return value + pending <= i && i < value;
    return false;
}

float ValueBar::GetFadeAlpha(int i) const
{
    float p = 0.0f;
    int b = pending;
    // For losses the oldest change owns the topmost cells. Falling 5 to 3 to 2 leaves changes 2
    // and 1: cells 3 and 4 use the first fade, cell 2 the second.
    for (size_t k = 0; k < changes.size() && k < fades.size(); ++k) {
        b -= changes[k];
        if (i >= value + b) {
            const AnimTracker& fade = fades[k];
            p = fade.duration > 0.0f ? std::clamp(fade.time / fade.duration, 0.0f, 1.0f) : 1.0f;
            break;
        }
    }
    // Opaque for the first 0.33 of the fade, then falling linearly (0.5 at 0.495), and invisible
    // from 0.66 until the entry is removed.
    if (p <= 0.33f)
        return 1.0f;
    if (p < 0.66f)
        return 1.0f - (p - 0.33f) / 0.33f;
    return 0.0f;
}

ValueBarCell ValueBar::GetCell(int i, const GL_Color& cellColour) const
{
    ValueBarCell cell;
    // Must come before the empty-cell test, since lost cells lie at or above value and would be
    // skipped.
    if (IsChangingCell(i)) {
        cell.drawn = true;
        cell.colour = (pending > 0 ? VALUEBAR_LOSS : VALUEBAR_GAIN).WithAlpha(GetFadeAlpha(i));
        return cell;
    }
    if (i >= value)
        return cell;
    cell.drawn = true;
    // marked counts down from the top: value 5 and marked -2 pulse cells 3 and 4. A positive count
    // marks nothing.
    if (marked != 0 && i >= value + marked) {
        float e = g_PulseTracker.duration / 2.0f;
        float t = g_PulseTracker.time;
        float wave = e > 0.0f ? (e - std::fabs(t - e)) / e : 0.0f;
        cell.colour = VALUEBAR_PULSE.WithAlpha(wave * 0.6f + 0.2f);
    } else {
        cell.colour = cellColour;
    }
    return cell;
}

Rect2D ValueBar::GetFrameRect(int x, int y, int n, int c, int h)
{
    // Centres the cells on a width of 29. The extra 3 hold the border and gaps, as each cell is
    // drawn one narrower than c.
    return Rect2D(x + (29 - n * c) / 2 + 2, y + 6 - h, n * c + 3, h);
}

int ValueBar::GetCellWidth(int maxCells)
{
    int n = std::clamp(maxCells, 0, savebounds::kMostBarCells);
    // The added 1 avoids dividing by zero for an empty bar. Three cells get a width of 6, twelve
    // get 2, and thirteen switch to the wide bar and get 11.
    return (n < 13 ? 26 : 160) / (n + 1);
}

Rect2D ValueBar::DrawCells(int x, int y, int c, int h, const GL_Color& cellColour, const GL_Color& frameColour)
{
    UpdateFades();
    // No bar has more cells than kMostBarCells: a maximum of billions (a damaged file) would take
    // every frame to draw and overflow the frame's width.
    int n = std::clamp(GetMax(), 0, savebounds::kMostBarCells);
    Rect2D frame = GetFrameRect(x, y, n, c, h);
    DrawRect(static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.w),
             static_cast<float>(frame.h), frameColour);
    DrawRect(static_cast<float>(frame.x + 1), static_cast<float>(frame.y + 1), static_cast<float>(n * c + 1),
             static_cast<float>(h - 2), VALUEBAR_BACKGROUND);
    for (int i = 0; i < n; ++i) {
        ValueBarCell cell = GetCell(i, cellColour);
        if (cell.drawn)
            DrawRect(static_cast<float>(frame.x + 2 + i * c), static_cast<float>(frame.y + 2),
                     static_cast<float>(c - 1), static_cast<float>(h - 4), cell.colour);
    }
    return frame;
}

Rect2D ValueBar::Draw(int x, int y, const GL_Color& cellColour, const GL_Color& frameColour)
{
    return DrawCells(x, y, GetCellWidth(GetMax()), 9, cellColour, frameColour);
}
