#include "platform/store/StoreRuntime.h"

namespace store {
namespace {
IStoreApps* s_apps = nullptr;
}

IStoreApps* Apps() { return s_apps; }

void SetApps(IStoreApps* apps) { s_apps = apps; }

}  // namespace store
