#pragma once
// The language table (ids 1 English to 17 Arabic) and the current language. 0 means the player
// never chose: then the store runtime's language, when there is one, or English is used.
#include <string>

constexpr int LANGUAGE_COUNT = 17;

// 0 to 17; 0 until the settings are read.
extern int currentLanguage;
// The name of the language last made effective by ApplyLanguage (the text tables read it).
extern std::string currentLanguageName;

// The name for 1 to 17, "English" outside 0 to 17; for 0 the store's language, else "English".
std::string GetLanguageName(int id);
std::string GetCurrentLanguageName();
// The id of a name, compared in lower case; 0 for an unknown name.
int LanguageIdFromName(const std::string& name);
std::string GetLanguageLocale(int id);
std::string GetCurrentLanguageLocale();
// The folder of localised resources ("loc-fr/"); empty for English and unknown ids.
std::string GetLanguageFolder(int id);
std::string GetCurrentLanguageFolder();
// Chooses a language, stores it as the setting "language" and makes it effective.
void SetLanguage(int id);
// Makes currentLanguage effective: the text-layout cache is emptied and the fonts switched.
void ApplyLanguage();
bool IsCJKLanguage();
bool IsNonLatinLanguage();
bool IsChineseLanguage();

// The languages the text layout treats apart.
constexpr int LANGUAGE_CHINESE_SIMPLIFIED = 2;
constexpr int LANGUAGE_JAPANESE = 10;
constexpr int LANGUAGE_KOREAN = 11;
constexpr int LANGUAGE_CHINESE_TRADITIONAL = 12;
constexpr int LANGUAGE_THAI = 15;
constexpr int LANGUAGE_TURKISH = 16;
constexpr int LANGUAGE_ARABIC = 17;

// Chinese (either), Japanese or Korean.
constexpr bool IsCJKLanguageId(int id)
{
    return id == LANGUAGE_CHINESE_SIMPLIFIED || id == LANGUAGE_JAPANESE || id == LANGUAGE_KOREAN ||
           id == LANGUAGE_CHINESE_TRADITIONAL;
}
// Written right to left (lines reordered, layouts mirrored).
constexpr bool IsRightToLeftLanguage(int id) { return id == LANGUAGE_ARABIC; }
// A script of its own fonts whose glyphs stand taller than Latin ones at one size (CJK, Thai,
// Arabic): labels take another font or size and sit lower.
constexpr bool IsTallScriptLanguage(int id)
{
    return IsCJKLanguageId(id) || id == LANGUAGE_THAI || IsRightToLeftLanguage(id);
}
