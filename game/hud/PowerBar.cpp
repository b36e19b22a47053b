/*
 * Keeps a shared power value, turns gains above its maximum into overpower, and rolls whether a
 * hit costs power. A hit enters through RollResist, which compares a seeded roll with the defence
 * and, when the hit gets through, passes the loss to ChangePower. Overpower raises that defence,
 * so surplus gains make later hits likelier to be resisted. The roll's seed is saved with the
 * values, and Load checks the power against its maximum only once both are read.
 */
#include "game/hud/PowerBar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/Random.h"
#include "engine/script/SaveFields.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/GameEvents.h"
#include "game/hud/TipWindow.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/scriptapi/ActiveLua.h"
#include "platform/os/PlatformOS.h"

namespace {

// The mask keeps the low 31 bits, so the result is never negative however long the counter has
// run.
int ClockMilliseconds() { return static_cast<int>(static_cast<long long>(platform::CounterMilliseconds()) & INT_MAX); }

void Track(int value, const std::string& name)
{
    if (Profile* profile = GetProfile(""))
        profile->UpdateTracker(value, 0, name);
}

// Without a profile this is false, so ChangePower then picks the tutorial over the short alert.
bool TutorialSeen(const std::string& id)
{
    Profile* profile = GetProfile("");
    return profile && profile->IsTutorialSeen(id);
}

}  // namespace

PowerBar::PowerBar(int power, int maxPower) : ValueBar(power, maxPower)
{
    baseDefense = GetDifficulty() == 3 ? 0 : 15;
    seed = EngineRand();
}

int PowerBar::OverflowStep(int current)
{
    if (current < 10)
        return 2;
    return current < MAX_OVERFLOW ? 1 : 0;
}

// Walks the surplus point by point because the step shrinks on the way. With power 6 of 7,
// overpower 9 and amount 3, the surplus is 2: the first point adds 2 (to 11), the second 1, so the
// result is 3.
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
    // Tested before the difficulty rule, so this gain stays 1 where others double.
    if (amount == SERIOUSLY_JUST_ONE)
        amount = 1;
    else if (GetDifficulty() == 3 && amount > 0)
        amount *= 2;

    if (amount > 0) {
        Track(amount, "Global_Island_Power");
        gainFlash.Start(0.0f);
        gainedShown += amount;
        // Must be taken before the power changes below, as it needs the old value. At 6 of 7, a
        // gain of 4 leaves a surplus of 3.
        int surplus = std::max(0, value + amount - GetMax());
        if (surplus > 0) {
            for (int i = 0; i < surplus && overflow < MAX_OVERFLOW; ++i)
                overflow = std::min(MAX_OVERFLOW, overflow + OverflowStep(overflow));
            if (overflow >= MAX_OVERFLOW) {
                ShowTutorial("Tutorial_FullOverpower", Point(anchor.x + 320, 105), false);
                alert.Show(false, "Alert_FullOverflow", Point(anchor.x + 320, 85));
            }
            Track(surplus, "Rust_A_1");
            if (overflow < MAX_OVERFLOW) {
                if (TutorialSeen("Tutorial_Overpower"))
                    alert.Show(false, "Alert_Overflow", Point(anchor.x + 350, 85));
                else
                    ShowTutorial("Tutorial_Overpower", Point(anchor.x + 320, 105), false);
            }
        }
        PlaySound("/ui/map/gain_power");
    } else if (amount < 0 && !direct) {
        QuestTracker::AddProgress(QuestTracker::QUEST_GRID_LOSS, -amount);
        // Value is still the old power here, so the event fires only on the loss that crosses from
        // above 2 to 2 or less.
        if (value > 2 && value + amount <= 2)
            AddGameEvent(EVENT_POWER_CRITICAL, GAME_EVENT_NO_VALUE);
        if (Profile* profile = GetProfile(""))
            profile->OnDamage(-amount, GetActionContext().pawnType);
        PlaySound("/ui/battle/power_down");
    }

    int applied;
    if (direct) {
        // Limits the change to what the bar can take: at 6 of 7, a gain of 3 applies 1. On a full
        // bar it applies 0, so a direct gain that only feeds the overpower returns false.
        applied = std::clamp(amount, -value, std::max(0, GetMax() - value));
        value += applied;
        value = std::max(0, std::min(value, GetMax()));
    } else {
        applied = ChangeValue(amount);
    }
    // Reads the power after the change, and runs for gains and direct changes too.
    if (value < 4)
        Track(1, "Global_Challenge_Power");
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

    // The roll is 0 to 99, so a defence of 15 resists on 0 to 14. With noResist set the roll is
    // still made and the seed still advances.
    bool resisted = roll < GetDefense() && !noResist;
    if (resisted) {
        resistFlashBar.Start(0.0f);
        resistedShown += amount;
        AddGameEvent(EVENT_BUILDING_RESISTED, GAME_EVENT_NO_VALUE);
        PlaySound("/ui/battle/resisted");
    } else {
        ChangePower(-amount, false);
        if (amount > 0 && value == 1)
            AddGameEvent(EVENT_GRID_LAST_POWER, GAME_EVENT_NO_VALUE);
        AddGameEvent(EVENT_BUILDING_DAMAGED, GAME_EVENT_NO_VALUE);
    }
    seed = next;
    return !resisted;
}

// Save and Load both go through this one list, so a key added here is written and read alike.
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
            // NaN as the default tells a missing seed from a stored 0, which is kept.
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
    // Has to follow the clamp of max, or a power above the reduced maximum would remain.
    value = std::min(value, max);
}
