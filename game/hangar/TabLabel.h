#pragma once
// A tab label: a caption on a filled tab that slants off at its right end. The hangar's panels
// and the battle's compact unit strip caption themselves with it.
#include <string>

// Draws the text (already translated) in the font of the given id on its tab, the tab's top-left
// corner at (x, y); gold when highlighted in gamepad input mode, else edge blue. Returns the
// tab's width, slant included.
int DrawTabLabel(const std::string& text, int size, int x, int y, bool highlighted);
