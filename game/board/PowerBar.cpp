#include "game/board/PowerBar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/Random.h"
#include "engine/script/SaveFields.h"
#include "game/board/BattleFeedback.h"
#include "game/board/GameEvents.h"
#include "platform/os/PlatformOS.h"

namespace {

int ClockMilliseconds() { return static_cast<int>(static_cast<long long>(platform::CounterMilliseconds()) & INT_MAX); }

}  // namespace

PowerBar::PowerBar(int power, int maxPower) : ValueBar(power, maxPower)
{
    baseDefense = GetDifficulty() == 3 ? 0 : 15;
    seed = EngineRand();
}

void PowerBar::Report(const FeedbackEvent& event) const
{
    if (feedback.heard)
        feedback.heard->Report(event);
    if (shown.heard)
        shown.heard->Report(event);
}

int PowerBar::OverflowStep(int current)
{
    if (current < 10)
        return 2;
    return current < MAX_OVERFLOW ? 1 : 0;
}

int PowerBar::GetOverflowGain(int amount) const
{
    int surplus = std::max(0, value + amount - max);
    int gained = 0;
    for (int i = 0; i < surplus && overflow + gained < MAX_OVERFLOW; ++i)
        gained += OverflowStep(overflow + gained);
    return std::min(gained, std::max(0, MAX_OVERFLOW - overflow));
}

bool PowerBar::ChangePower(int amount, bool direct)
{
    if (amount == SERIOUSLY_JUST_ONE)
        amount = 1;
    else if (GetDifficulty() == 3 && amount > 0)
        amount *= 2;

    if (amount > 0) {
        Report(FeedbackEvent(FeedbackKind::PowerGained, Point(-1, -1), amount));
        int surplus = std::max(0, value + amount - GetMax());
        if (surplus > 0) {
            for (int i = 0; i < surplus && overflow < MAX_OVERFLOW; ++i)
                overflow = std::min(MAX_OVERFLOW, overflow + OverflowStep(overflow));
            FeedbackEvent overflowed(FeedbackKind::PowerOverflowed, Point(-1, -1), surplus);
            overflowed.id = overflow;
            Report(overflowed);
        }
    } else if (amount < 0 && !direct) {
        if (value > 2 && value + amount <= 2)
            Report(GameEventReport(EVENT_POWER_CRITICAL));
        Report(FeedbackEvent(FeedbackKind::PowerLost, Point(-1, -1), -amount));
    }

    int applied;
    if (direct) {
        applied = std::clamp(amount, -value, std::max(0, GetMax() - value));
        value += applied;
        value = std::max(0, std::min(value, GetMax()));
    } else {
        applied = ChangeValue(amount);
    }
    if (value < 4)
        Report(FeedbackEvent(FeedbackKind::PowerLow));
    return applied > 0;
}

bool PowerBar::RollResist(int amount)
{
    // The roll follows only the stored seed, so a reloaded save or undo point rolls the same. The
    // program's own sequence is put back afterwards so that nothing else follows the grid's.
    uint32_t outside = GetRandomState();
    SeedRandom(static_cast<uint32_t>(seed));
    int roll = EngineRand() % 100;
    // The next roll's seed comes from the same sequence and never repeats the old one.
    int next = RandomSeedExcept(seed);
    SeedRandom(outside);

    bool resisted = roll < GetDefense() && !noResist;
    if (resisted) {
        Report(GameEventReport(EVENT_BUILDING_RESISTED));
        Report(FeedbackEvent(FeedbackKind::GridResisted, Point(-1, -1), amount));
    } else {
        ChangePower(-amount, false);
        if (amount > 0 && value == 1)
            Report(GameEventReport(EVENT_GRID_LAST_POWER));
        Report(GameEventReport(EVENT_BUILDING_DAMAGED));
    }
    seed = next;
    return !resisted;
}

template <class V>
void PowerBar::VisitFields(V& v)
{
    // A power below none is saved as none; Load holds the power to the loaded maximum.
    v.Computed("network", std::max(0, value), [&](int saved) { value = saved; }, 0);
    v("networkMax", max);
    v("overflow", overflow);
    // Read as any number (a fraction is cut); a grid without a seed rolls from the clock.
    v.Custom(
        "seed", [&](LuaWriter& w, const std::string& key) { w.AddInt(key, seed); },
        [&](const LuaTable& t, const std::string& key) {
            double stored = t.GetDouble(key, std::nan(""));
            seed = std::isnan(stored) ? ClockMilliseconds() : static_cast<int>(stored);
        });
}

void PowerBar::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void PowerBar::Load(const LuaTable& table)
{
    savefields::LoadFields(*this, table);
    // A grid of billions of cells would take every frame to draw.
    max = savebounds::Clamp(max, 0, savebounds::kMaxPower, "networkMax", "run save's grid");
    value = std::min(value, max);
}
