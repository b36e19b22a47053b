#pragma once
// The debug UI's own backend: Dear ImGui fed from SDL input and drawn with OpenGL. The input
// mapping is free of GL (CreateContext, ApplyFrameInput, UpdateModifiers, AddInputText), so it
// runs in unit tests with an ImGui context and no window.
struct ImDrawData;

namespace ImGuiGlue {

// The per-frame input the frame loop hands over.
struct FrameInput {
    float frameDelta = 0.0f;   // frame delta in ticks of 1/16 second
    float mouseX = -1.0f;      // virtual coordinates; (-1, -1) for no pointer
    float mouseY = -1.0f;
    bool leftButton = false;
    bool rightButton = false;
    float displayWidth = 0.0f;
    float displayHeight = 0.0f;
};

// Start-up: the context with its key map and font atlas, then the font texture.
void CreateDeviceObjects();
// The GL-free part of start-up: makes the context when there is none, sets the display size,
// key map and clipboard hooks and builds the font atlas. True when a context exists afterwards.
bool CreateContext();
// Once per frame after event polling: gathers the frame's input and starts the UI's frame.
void NewFrame();
// Maps one frame's input into the UI's input state (NewFrame's first half).
void ApplyFrameInput(const FrameInput& input);
// Seconds for the UI from a frame delta in ticks; 0.1 when the delta is not above 0.
float TimeStepFromFrameDelta(float frameDelta);
// Ends the UI's frame and draws it.
void Render();
// Draws the command lists of a finished frame; nothing for empty draw data.
void RenderDrawLists(ImDrawData* drawData);
// Frees the font texture and the context.
void Shutdown();

// A key went down or up: the key-down table by scancode and the modifier states (from SDL's
// modifier state, or the given one).
void UpdateModifiers(int scancode, bool down);
void UpdateModifiers(int scancode, bool down, int modifiers);
// Typed text: at most 16 bytes reach the UI per frame, whole characters only.
void AddInputText(const char* utf8);

// The wheel value for this frame: +1 up, -1 down, 0 none.
void SetMouseWheel(float value);
float GetMouseWheel();

// The font texture (0 before start-up).
unsigned int GetFontTexture();

}  // namespace ImGuiGlue
