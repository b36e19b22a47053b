// STAND-IN: no fonts or styles yet; only the Thai line breaker is real.
#include "Utilities/FontControl.h"

#include <thai/thbrk.h>

#include "Utilities/FileHelper.h"

namespace {
ThBrk* s_thaiBreaker = nullptr;
}

void FontControl::LoadFontScript() {}
void FontControl::ReleaseAll() {}
void FontControl::ClearStyleCache() {}
void FontControl::SwitchLanguageFonts() {}

std::string GetThaiDictionaryPath() { return GetWorkingDir() + "resources/thbrk.tri"; }

bool InitThaiBreaker()
{
    ShutdownThaiBreaker();
    std::string path = GetThaiDictionaryPath();
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);
    s_thaiBreaker = th_brk_new(path.c_str());
    return s_thaiBreaker != nullptr;
}

void ShutdownThaiBreaker()
{
    if (s_thaiBreaker)
        th_brk_delete(s_thaiBreaker);
    s_thaiBreaker = nullptr;
}

_ThBrk* GetThaiBreaker() { return s_thaiBreaker; }
