// STAND-IN: the store runtime is never present yet, so the signed-in flag stays clear.
#include "game/profile/OverlayHelper.h"

bool OverlayHelper::signedIn = false;

void OverlayHelper::Init() {}
void OverlayHelper::ProcessData() {}
void OverlayHelper::StoreStatistics() {}
void OverlayHelper::ClearAchievement(const std::string&) {}
void OverlayHelper::DeleteListeners() {}
void OverlayHelper::Shutdown() {}
