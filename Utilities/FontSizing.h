#pragma once
// Font sizes by the sizes the fonts draw at, not by their ids: the classic ids are numbered like
// point sizes, but only some are loaded and an id does not grow with its size (16 is a 12 point
// face, drawn smaller than 13 and 15; 18 and 20 are the 24 and 36 point sizes; 7, 14, 17 and 19
// are no font at all, and an id that is no font draws in the fallback font, a bold 12).

// The classic font for a style size: the size itself when it names a loaded text font, else the
// loaded text font drawn largest whose point size is not above it (the smallest when none is).
int ClassicFontForSize(int size);
// A font some points larger (points > 0) or smaller than the given one: a classic font grows or
// shrinks to a loaded font that draws larger or smaller (or stays when there is none), a face
// loaded on demand moves within its sizes, and a language's bitmap font stays as it is.
int FontSizedBy(int id, int points);
