#pragma once
// Small routines the screens share: script lists, picture scales, text boxes and header tags.
#include <string>
#include <vector>

class LuaEnv;
struct ImageData;

// The values of a global script table as texts, in traversal order; a missing (nil or false)
// global logs an error and gives an empty list.
std::vector<std::string> GetScriptGlobalList(LuaEnv& lua, const std::string& name);

// The largest whole scale (at most 3) at which a picture of that size fits the virtual screen.
// A missing or zero-sized picture has scale 1, so no caller divides by zero.
int GetImageFitScale(int width, int height);
int GetImageFitScale(const ImageData* image);
int GetImageFitScale(const std::string& imageName);

class AnimTracker;

// The animated frame of a text box: a line that grows from the middle, then a box that unfolds
// from it. Style 2 white on black, 0 blue on dark, others a dark fill with an inset outline.
void DrawTextBox(AnimTracker& tracker, int style, int x, int y, int w, int h);
// A header tag: the text on a plate with a slanted end; gold when highlighted in gamepad mode.
// Returns the tag's width. Mirrored in Arabic, where it ends at x + anchor width.
int DrawHeaderTag(const std::string& text, int x, int y, int font, int anchorWidth, bool highlighted);
// The width DrawHeaderTag gives the text in the font (its plate and slanted end).
int HeaderTagWidth(const std::string& text, int font);
// The left-to-right form with font 12.
int DrawSectionHeader(const std::string& text, int x, int y, bool highlighted);


