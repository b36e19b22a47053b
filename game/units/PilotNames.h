#pragma once
// Random pilot names drawn from name lists in the text tables, and the fitting of a name into a
// pixel width. The lists live for the whole run; every draw removes its entry, so a name comes
// back only once its whole list has been used (or the language changed).
#include <functional>
#include <string>
#include <vector>

class LuaEnv;

// Pilot kinds (the script constants of a pilot's sex).
constexpr int SEX_MALE = 0;
constexpr int SEX_FEMALE = 1;
constexpr int SEX_NEUTRAL = 2;
constexpr int SEX_VEK = 3;
constexpr int SEX_AI = 4;

// The functions that read the scripts (the name separators) take the script environment first.
// Fills a list from the text of an id, split at the script's name separators.
void LoadNameList(LuaEnv& lua, std::vector<std::string>& list, const std::string& textId);
// A new name of the kind in the language (a language id). The places of the entries it was made
// of in their lists go to pieces when given: the same name read in another language.
std::string GeneratePilotName(LuaEnv& lua, int kind, int language, std::vector<int>* pieces = nullptr);
// The name made of those entries in the language; empty when the language's lists lack one.
std::string PilotNameFromPieces(LuaEnv& lua, int kind, const std::vector<int>& pieces, int language);
// The entries a name of the kind was made of in the language's lists; empty when it is no drawn name.
std::vector<int> MatchPilotNamePieces(LuaEnv& lua, int kind, const std::string& name, int language);
// The language the name lists were last filled for; -1 before the first generation.
int GetNameListLanguage();
// Forgets the lists and the language (tests, and the scripts' reload of the text tables).
void ResetPilotNameLists();
// Removes quotes from both ends of a text (names in the text tables may be quoted).
std::string StripQuotes(const std::string& text);

// Fits a name into a width: mode 1 the full name when it fits, else the last word; mode 2 the
// first word; any other mode the last word. A single word that does not fit is cut (to no fewer
// than five code points) and ends with ".".
std::string WrapPilotName(LuaEnv& lua, int mode, int font, int maxWidth, const std::string& name);
// The same with the width measure given (the text layout's by default).
std::string WrapPilotName(LuaEnv& lua, int mode, int maxWidth, const std::string& name,
                          const std::function<int(const std::string&)>& measure);
