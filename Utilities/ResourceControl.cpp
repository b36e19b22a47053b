// STAND-IN: no archive, no images, no loading bar; layout boxes are empty rectangles.
#include "Utilities/ResourceControl.h"

void ResourceControl::Init() {}
void ResourceControl::SetLoader(bool, SDL_Window*) {}
bool ResourceControl::Preload() { return true; }
void ResourceControl::ReleaseAll() {}
void DrawLoadingScreen(int, int) {}
Rect2D GetBox(const std::string&) { return Rect2D(); }
void ReloadLayoutData() {}
