// STAND-IN: no text tables are read yet, and GetText answers the id itself.
#include "engine/ui/Localization.h"

void LoadTextTables() {}

std::string GetText(const std::string& id, const std::string&, const std::string&, const std::string&) { return id; }
