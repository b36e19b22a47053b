#pragma once
// The localised text tables.
void LoadTextTables();
