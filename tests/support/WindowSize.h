#pragma once
// The window's size as a test sets it: the size, its aspect, the render size worked out from them
// and the screens' layout data read again for it, as a resize does in the program.
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"

namespace test_support {

inline void SetWindowSize(int width, int height)
{
    g_WindowWidth = width;
    g_WindowHeight = height;
    g_WindowAspect = static_cast<float>(width) / static_cast<float>(height);
    ComputeRenderSize(false);
    ResourceControl::ReloadLayoutData();
}

}  // namespace test_support
