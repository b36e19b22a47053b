// STAND-IN: no thread yet; user files go straight to disk through the cache stand-in, so a
// request only clears the flag.
#include "engine/core/SaveThread.h"

namespace {
bool s_saveRequested = false;
}

void RequestSave() { s_saveRequested = true; }
bool IsSaveRequested() { return s_saveRequested; }
void UpdateSaveThread() { s_saveRequested = false; }
void WaitForSaveThread() {}
