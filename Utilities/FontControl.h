#pragma once
// Fonts and the Thai line breaker.
#include <string>

class FontControl {
public:
    static void LoadFontScript();
    static void ReleaseAll();
    static void ClearStyleCache();
    // After a language change: the bitmap fonts of the new language's script.
    static void SwitchLanguageFonts();
};

std::string GetThaiDictionaryPath();
// Frees a previous breaker and makes one from the dictionary; false when it cannot be made.
bool InitThaiBreaker();
void ShutdownThaiBreaker();
struct _ThBrk;
_ThBrk* GetThaiBreaker();
