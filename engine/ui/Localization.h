#pragma once
// The localised text tables: one CSV file per text group in "scripts/localization/" and its
// language folders, one column per language, loaded once into a store of language name -> id ->
// text. Also the script-text character sets and the display check of names.
#include <set>
#include <string>
#include <vector>

#include "Utilities/FreeType.h"

// Loads every folder and group into the store.
void LoadTextTables();
// Loads one CSV file (a path under the installation folder) for the accepted languages; a file
// that cannot be read is logged and changes nothing. False then.
bool LoadTextCsv(const std::string& path, const std::set<std::string>& languages);
// The same from bytes already in memory (the name is for the log).
bool LoadTextCsvBytes(const std::string& name, const std::string& bytes, const std::set<std::string>& languages);
// Splits CSV bytes into rows of cells (see the file format); unterminated quotes are reported
// through the flag.
std::vector<std::vector<std::string>> ParseCsv(const std::string& bytes, bool* unterminatedQuote = nullptr);

std::string GetLanguageText(const std::string& language, const std::string& id);
bool IsLanguageText(const std::string& language, const std::string& id);
std::string GetLocalizedText(const std::string& id);
bool IsLocalizedText(const std::string& id);
std::string GetNativeText(int language, const std::string& id);

// The script function "GetText" with the id and up to three arguments.
std::string GetText(const std::string& id, const std::string& a1 = "", const std::string& a2 = "",
                    const std::string& a3 = "");
std::string GetDialogText(const std::string& id);
bool IsText(const std::string& id);

// Adds every code point of the text that the script function returns to the set.
void GetScriptCharSet(const std::string& function, CharSet& set);
std::u32string GetScriptCharString(const std::string& function);
bool CanDisplayText(const std::string& text, int language);

// Empties the store (tests).
void ResetTextTables();
