#pragma once
// Our layer in place of the optional store runtime's apps interface: the one query the engine
// makes of it is the game's current language. On Linux there is no runtime, so the interface is
// absent unless something (a test double) installs one.
#include <string>

namespace store {

class IStoreApps {
public:
    virtual ~IStoreApps() = default;
    // The store's name of the game language, lower case ("english", "latam", ...).
    virtual std::string GetCurrentGameLanguage() = 0;
};

// The installed apps interface, or null when the runtime is absent.
IStoreApps* Apps();
// Installs an interface (not owned); null removes it again.
void SetApps(IStoreApps* apps);

}  // namespace store
