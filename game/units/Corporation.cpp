#include "game/units/Corporation.h"

#include "game/units/RulesContext.h"

namespace {
Corporation& CurrentRecord() { return RulesContext::Bound().corporation; }
}  // namespace

// Corporation::Load fills an island, so it stands with the islands (game/campaign/Island.cpp).

Corporation Corporation::Current() { return CurrentRecord(); }

void Corporation::SetCurrent(const Corporation& corporation) { CurrentRecord() = corporation; }

void Corporation::ResetCurrent() { CurrentRecord() = Corporation(); }

std::string LastStringOrEmpty(const Corporation& corporation)
{
    return corporation.map_music.empty() ? std::string() : corporation.map_music.back();
}
