#pragma once
#include <string>
// The localised text tables.
void LoadTextTables();
// The localised text of an id, with up to three arguments.
std::string GetText(const std::string& id, const std::string& a1 = "", const std::string& a2 = "",
                    const std::string& a3 = "");
