// STAND-IN: no debug UI yet; only the per-frame wheel value is kept.
#include "imgui/ImGuiGlue.h"

namespace {
float s_wheel = 0.0f;
}

namespace ImGuiGlue {
void CreateDeviceObjects() {}
void NewFrame() {}
void Render() {}
void Shutdown() {}
void UpdateModifiers(int, bool) {}
void AddInputText(const char*) {}
void SetMouseWheel(float value) { s_wheel = value; }
float GetMouseWheel() { return s_wheel; }
}
