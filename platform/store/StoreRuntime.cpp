/*
 * Forwards the free functions to the runtime installed at the moment of the call, held like the
 * apps interface in a plain global pointer that its installer must clear before the object dies.
 */
#include "platform/store/StoreRuntime.h"

namespace store {
namespace {
IStoreApps* s_apps = nullptr;
IStoreRuntime* s_runtime = nullptr;

IStoreRuntime& Require()
{
    if (!s_runtime)
        throw StoreError("the store runtime is not present");
    return *s_runtime;
}
}  // namespace

IStoreApps* Apps() { return s_apps; }

void SetApps(IStoreApps* apps) { s_apps = apps; }

IStoreRuntime* Runtime() { return s_runtime; }

void SetRuntime(IStoreRuntime* runtime) { s_runtime = runtime; }

void Init(const InitOptions& options) { Require().Init(options); }

IListenerRegistrar* ListenerRegistrar() { return s_runtime ? s_runtime->ListenerRegistrar() : nullptr; }

IStoreUser* User()
{
    IStoreUser* user = Require().User();
    // An installed runtime may still answer null here; throwing instead means callers never get a
    // null pointer to check.
    if (!user)
        throw StoreError("the store runtime has no user interface");
    return user;
}

IStoreStats* Stats()
{
    IStoreStats* stats = Require().Stats();
    if (!stats)
        throw StoreError("the store runtime has no statistics interface");
    return stats;
}

void ProcessData()
{
    if (s_runtime)
        s_runtime->ProcessData();
}

void Shutdown()
{
    if (s_runtime)
        s_runtime->Shutdown();
}

}  // namespace store
