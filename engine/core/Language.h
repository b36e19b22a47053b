#pragma once
// The language table (ids 1 English to 17 Arabic) and the current language.
#include <string>

extern int currentLanguage;

std::string GetLanguageName(int id);
std::string GetCurrentLanguageName();
std::string GetLanguageLocale(int id);
std::string GetCurrentLanguageLocale();
void ApplyLanguage();
