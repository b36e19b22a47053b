#pragma once
// Puts back the GL state the program keeps between frames, as it was before the first window
// (the tests' reset between tests; no GL context is needed once the programs were released before
// their context went).

// No render path, programs, render target or framebuffer; the shader constants and texture target
// as at the start; every drawing stack empty.
void ResetRenderer();
// No font page size override, and the context's largest texture asked anew.
void ResetFontMaxTextureSize();
