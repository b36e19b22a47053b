// STAND-IN: no text tables are read yet.
#include "engine/ui/Localization.h"

void LoadTextTables() {}
