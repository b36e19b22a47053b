#pragma once
// Fonts and the Thai line breaker.
#include <cstdint>
#include <string>

class FontControl {
public:
    static void LoadFontScript();
    static void ReleaseAll();
    static void ClearStyleCache();
    // Takes one font file from the archive (or disk); copies what it keeps. Returns the next free
    // face id as it was before the call.
    static int LoadFonts(const std::string& name, const char* bytes, uint32_t size, float scale);
};

// Bytes of all font atlas textures.
extern int s_FontTextureMemoryUsage;

std::string GetThaiDictionaryPath();
// Frees a previous breaker and makes one from the dictionary; false when it cannot be made.
bool InitThaiBreaker();
void ShutdownThaiBreaker();
struct _ThBrk;
_ThBrk* GetThaiBreaker();
