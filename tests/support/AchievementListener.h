#pragma once
// The listener the game hands a record's rules (a recruited pilot's experience, ...) where what
// they report counts for the achievements, for tests that call those rules as the game does.
#include "game/profile/AchievementRules.h"

namespace test_support {

inline AchievementRules& Achievements()
{
    static AchievementRules rules;
    return rules;
}

}  // namespace test_support
