/*
 * Keeps one shared corporation record that is replaced whole; edits to a fetched copy reach it
 * only through SetCurrent.
 */
#include "game/campaign/Corporation.h"

namespace {
Corporation& CurrentRecord()
{
    // Constructed empty on the first call, so reading before any set is valid.
    static Corporation current;
    return current;
}
}

Corporation Corporation::Current() { return CurrentRecord(); }

void Corporation::SetCurrent(const Corporation& corporation) { CurrentRecord() = corporation; }

void Corporation::ResetCurrent() { CurrentRecord() = Corporation(); }

std::string LastStringOrEmpty(const Corporation& corporation)
{
    return corporation.Map.empty() ? std::string() : corporation.Map.back();
}
