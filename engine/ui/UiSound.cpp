/*
 * Records each requested sound path in one shared list, then passes it to PlaySound.
 */
#include "engine/ui/UiSound.h"

#include "Utilities/SoundControl.h"

namespace {
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}
}  // namespace

void PlayUiSound(const std::string& path)
{
    std::vector<std::string>& log = Log();
    // Dropping the oldest entry first keeps the list within 256.
    if (log.size() >= 256)
        log.erase(log.begin());
    log.push_back(path);
    PlaySound(path);
}

const std::vector<std::string>& GetUiSoundLog() { return Log(); }

void ResetUiSoundLog() { Log().clear(); }
