#pragma once
// The registry of images and layout data from the resource archive.
#include <string>

#include "engine/core/Rect2D.h"

struct SDL_Window;

class ResourceControl {
public:
    static void Init();
    static void SetLoader(bool useRenderTarget, SDL_Window* window);
    // Loads the whole archive; false on a quit during the load or a failure.
    static bool Preload();
    static void ReleaseAll();
};

void DrawLoadingScreen(int step, int steps);
// A named layout rectangle from the scripts.
Rect2D GetBox(const std::string& name);
// Re-reads every cached image location, text placement and layout box.
void ReloadLayoutData();
