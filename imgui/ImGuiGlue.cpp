#include "imgui/ImGuiGlue.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include <imgui.h>

#include "Utilities/CSurface.h"
#include "Utilities/Matrix4.h"
#include "Utilities/PictureBatch.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"

namespace {
const int kTextBytesPerFrame = 16;

float s_wheel = 0.0f;
GLuint s_fontTexture = 0;
int s_textBytesThisFrame = 0;
bool s_frameOpen = false;
std::string s_clipboard;

bool HasContext() { return ImGui::GetCurrentContext() != nullptr; }

// The scancode of the key that gives the key code in the current layout. Without a keyboard
// layout (no video subsystem yet) SDL knows none, and the usual US position stands in.
int ScancodeFor(SDL_Keycode key, SDL_Scancode usual)
{
    SDL_Scancode code = SDL_GetScancodeFromKey(key);
    return code == SDL_SCANCODE_UNKNOWN ? static_cast<int>(usual) : static_cast<int>(code);
}

const char* GetClipboard(void*)
{
    s_clipboard.clear();
    if (char* text = SDL_GetClipboardText()) {
        s_clipboard = text;
        SDL_free(text);
    }
    return s_clipboard.c_str();
}

void SetClipboard(void*, const char* text) { SDL_SetClipboardText(text ? text : ""); }

// Length of the UTF-8 sequence that begins with the byte; 1 for a stray byte.
int SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
}  // namespace

namespace ImGuiGlue {

float TimeStepFromFrameDelta(float frameDelta)
{
    float seconds = frameDelta * 0.0625f;
    return seconds > 0.0f ? seconds : 0.1f;
}

bool CreateContext()
{
    if (!HasContext())
        ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the developer windows keep no file in the installation folder
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()));

    io.KeyMap[ImGuiKey_Tab] = ScancodeFor(SDLK_TAB, SDL_SCANCODE_TAB);
    io.KeyMap[ImGuiKey_LeftArrow] = ScancodeFor(SDLK_LEFT, SDL_SCANCODE_LEFT);
    io.KeyMap[ImGuiKey_RightArrow] = ScancodeFor(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    io.KeyMap[ImGuiKey_UpArrow] = ScancodeFor(SDLK_UP, SDL_SCANCODE_UP);
    io.KeyMap[ImGuiKey_DownArrow] = ScancodeFor(SDLK_DOWN, SDL_SCANCODE_DOWN);
    io.KeyMap[ImGuiKey_Home] = ScancodeFor(SDLK_HOME, SDL_SCANCODE_HOME);
    io.KeyMap[ImGuiKey_End] = ScancodeFor(SDLK_END, SDL_SCANCODE_END);
    io.KeyMap[ImGuiKey_Delete] = ScancodeFor(SDLK_DELETE, SDL_SCANCODE_DELETE);
    io.KeyMap[ImGuiKey_Backspace] = ScancodeFor(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    io.KeyMap[ImGuiKey_Enter] = ScancodeFor(SDLK_RETURN, SDL_SCANCODE_RETURN);
    io.KeyMap[ImGuiKey_Escape] = ScancodeFor(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // The editing shortcuts follow the letters of the layout, mapped to their physical keys.
    io.KeyMap[ImGuiKey_A] = ScancodeFor(SDLK_a, SDL_SCANCODE_A);
    io.KeyMap[ImGuiKey_C] = ScancodeFor(SDLK_c, SDL_SCANCODE_C);
    io.KeyMap[ImGuiKey_V] = ScancodeFor(SDLK_v, SDL_SCANCODE_V);
    io.KeyMap[ImGuiKey_X] = ScancodeFor(SDLK_x, SDL_SCANCODE_X);
    io.KeyMap[ImGuiKey_Y] = ScancodeFor(SDLK_y, SDL_SCANCODE_Y);
    io.KeyMap[ImGuiKey_Z] = ScancodeFor(SDLK_z, SDL_SCANCODE_Z);

    io.GetClipboardTextFn = &GetClipboard;
    io.SetClipboardTextFn = &SetClipboard;
    io.ClipboardUserData = nullptr;

    // The atlas must exist before the first frame; the texture is made from it separately.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return true;
}

void CreateDeviceObjects()
{
    CreateContext();
    ImGuiIO& io = ImGui::GetIO();

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (s_fontTexture)
        glDeleteTextures(1, &s_fontTexture);
    glGenTextures(1, &s_fontTexture);
    glBindTexture(GL_TEXTURE_2D, s_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(s_fontTexture)));
    // The pixels stay with the atlas; the UI needs its glyph tables, not the image, from now on.
    io.Fonts->ClearTexData();
}

void ApplyFrameInput(const FrameInput& input)
{
    if (!HasContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = TimeStepFromFrameDelta(input.frameDelta);
    if (input.mouseX < 0.0f && input.mouseY < 0.0f)
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // no pointer
    else
        io.MousePos = ImVec2(input.mouseX, input.mouseY);
    io.MouseDown[0] = input.leftButton;
    io.MouseDown[1] = input.rightButton;
    io.MouseWheel = s_wheel;
    io.DisplaySize = ImVec2(input.displayWidth > 0.0f ? input.displayWidth : 0.0f,
                            input.displayHeight > 0.0f ? input.displayHeight : 0.0f);
}

void NewFrame()
{
    if (!HasContext())
        return;
    // A frame whose render was skipped (the loop stopping) is closed before the next begins.
    if (s_frameOpen)
        ImGui::EndFrame();
    FrameInput input;
    input.frameDelta = g_fFrameDelta;
    Point mouse = GetMousePosition();
    input.mouseX = static_cast<float>(mouse.x);
    input.mouseY = static_cast<float>(mouse.y);
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    input.leftButton = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    input.rightButton = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    // The windows are drawn into the game's canvas and the pointer is measured in its units: in
    // stretched mode the canvas is smaller than the window, and a display the window's size
    // would put every window's hit area away from where it is drawn.
    input.displayWidth = static_cast<float>(ScreenSizeX());
    input.displayHeight = static_cast<float>(ScreenSizeY());
    ApplyFrameInput(input);
    ImGui::NewFrame();
    s_frameOpen = true;
    // The text typed for this frame has been handed over; the next frame's budget starts.
    s_textBytesThisFrame = 0;
}

void Render()
{
    if (!HasContext() || !s_frameOpen)
        return;
    ImGui::Render();
    s_frameOpen = false;
    RenderDrawLists(ImGui::GetDrawData());
}

namespace {
void PointArrays(bool gl2, const ImDrawVert* vertices)
{
    const GLsizei stride = sizeof(ImDrawVert);
    const char* base = reinterpret_cast<const char*>(vertices);
    if (gl2) {
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImDrawVert, pos));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImDrawVert, uv));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ImDrawVert, col));
    } else {
        glVertexPointer(2, GL_FLOAT, stride, base + offsetof(ImDrawVert, pos));
        glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ImDrawVert, uv));
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(ImDrawVert, col));
    }
}
}  // namespace

void RenderDrawLists(ImDrawData* drawData)
{
    if (!drawData || drawData->CmdListsCount == 0 || !HasContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    const float displayWidth = io.DisplaySize.x;
    const float displayHeight = io.DisplaySize.y;
    const bool gl2 = IsOpenGL2Path();

    // The game's pictures still waiting are drawn under the debug windows, before the state below.
    FlushImageBatch();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    if (gl2) {
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(1);
        UseShader(SHADER_VCOLOR_TEXTURE);
    } else {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnable(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, s_fontTexture);
    SetOrtho(0.0f, displayWidth, displayHeight, 0.0f, -1.0f, 1.0f);
    SetModelViewMatrix(Matrix4::Identity());
    if (gl2)
        ApplyPendingViewProjMatrix();

    // Clip rectangles are in display units; a window lower than 720 lines has fewer pixels than
    // that, so they are scaled to the pixels of the viewport.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float sx = displayWidth > 0.0f ? static_cast<float>(viewport[2]) / displayWidth : 1.0f;
    const float sy = displayHeight > 0.0f ? static_cast<float>(viewport[3]) / displayHeight : 1.0f;

    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        const ImDrawList* list = drawData->CmdLists[n];
        PointArrays(gl2, list->VtxBuffer.Data);
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x1 = cmd.ClipRect.x, y1 = cmd.ClipRect.y, x2 = cmd.ClipRect.z, y2 = cmd.ClipRect.w;
            if (x2 <= x1 || y2 <= y1 || cmd.ElemCount == 0)
                continue;
            GLuint texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            glBindTexture(GL_TEXTURE_2D, texture ? texture : s_fontTexture);
            glScissor(viewport[0] + static_cast<GLint>(x1 * sx),
                      viewport[1] + static_cast<GLint>((displayHeight - y2) * sy),
                      static_cast<GLsizei>((x2 - x1) * sx), static_cast<GLsizei>((y2 - y1) * sy));
            // Without the vertex-offset flag the lists keep 16-bit indices from their own start.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices + cmd.IdxOffset);
        }
    }

    glDisable(GL_SCISSOR_TEST);
    if (gl2) {
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(0);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Shutdown()
{
    if (s_fontTexture) {
        glDeleteTextures(1, &s_fontTexture);
        s_fontTexture = 0;
    }
    if (HasContext())
        ImGui::DestroyContext();
    s_frameOpen = false;
    s_textBytesThisFrame = 0;
    s_wheel = 0.0f;
}

void UpdateModifiers(int scancode, bool down) { UpdateModifiers(scancode, down, static_cast<int>(SDL_GetModState())); }

void UpdateModifiers(int scancode, bool down, int modifiers)
{
    if (!HasContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    if (scancode >= 0 && scancode < static_cast<int>(sizeof(io.KeysDown) / sizeof(io.KeysDown[0])))
        io.KeysDown[scancode] = down;
    io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io.KeyAlt = (modifiers & KMOD_ALT) != 0;
    io.KeySuper = (modifiers & KMOD_GUI) != 0;
}

void AddInputText(const char* utf8)
{
    if (!HasContext() || !utf8)
        return;
    std::string accepted;
    for (const char* p = utf8; *p;) {
        int length = SequenceLength(static_cast<unsigned char>(*p));
        int available = static_cast<int>(std::strlen(p));
        if (length > available)
            break;
        // A character that does not fit whole waits for nobody: the rest of the text is dropped.
        if (s_textBytesThisFrame + length > kTextBytesPerFrame)
            break;
        accepted.append(p, static_cast<std::size_t>(length));
        s_textBytesThisFrame += length;
        p += length;
    }
    if (!accepted.empty())
        ImGui::GetIO().AddInputCharactersUTF8(accepted.c_str());
}

void SetMouseWheel(float value) { s_wheel = value; }
float GetMouseWheel() { return s_wheel; }
unsigned int GetFontTexture() { return s_fontTexture; }

}  // namespace ImGuiGlue
