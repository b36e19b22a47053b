#pragma once
// The debug UI's SDL + OpenGL backend.
namespace ImGuiGlue {
void CreateDeviceObjects();
void NewFrame();
void Render();
void Shutdown();
void UpdateModifiers(int scancode, bool down);
void AddInputText(const char* utf8);
// The wheel value for this frame: +1 up, -1 down, 0 none.
void SetMouseWheel(float value);
float GetMouseWheel();
}
