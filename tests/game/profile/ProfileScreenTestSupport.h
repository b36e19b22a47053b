#pragma once
// The profile and achievement windows without a window: a clean user folder and profile table,
// the sample scripts and text tables, the sample archive with numbered textures, the drawing layer
// recording (texts included), and synthetic SDL events delivered through the event dispatch to
// the title screen as the application delivers them.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HeadlessResources.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/WidgetTestSupport.h"
#include "game/menus/MainMenu.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace profile_screens {

// The application's share of the dispatch: the pointer follows the mouse, and every event
// reaches the title screen in the form the game object passes it on.
class MenuEvents : public CEvent {
public:
    explicit MenuEvents(MainMenu& m) : menu(m) {}
    void OnKeyDown(int key) override { menu.Key(1, key); }
    void OnKeyUp(int key) override { menu.Key(2, key); }
    void OnMouseMove(int x, int y) override
    {
        SetMousePosition(Point(x, y));
        menu.MouseMove(x, y);
    }
    void OnMouseButton(int state, int button) override { menu.MouseButton(state, button); }
    // The wheel reaches the windows as the wheel button: pressed for up, released for down.
    void OnMouseWheel(int direction) override { menu.MouseButton(direction == 1 ? 2 : 1, 2); }
    void OnControllerButton(int, int button, int type) override
    {
        // The d-pad reaches the windows as the direction codes, as the application sends them.
        switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: button = 19; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = 20; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = 21; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = 22; break;
        default: break;
        }
        menu.ControllerButton(type == SDL_CONTROLLERBUTTONDOWN ? 1 : 2, button);
    }
    // The triggers are axes; the application sends them on as the codes 16 (right) and 17 (left).
    void OnControllerAxis(int, int axis, int value) override
    {
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT || axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
            menu.ControllerButton(value > 0 ? 1 : 2, axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 16 : 17);
    }
    MainMenu& menu;
};

inline SDL_Event MakeEvent(Uint32 type)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = type;
    return ev;
}

class ProfileScreenTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        widget_test::ResetAll();
        TextBox::ResetInput();
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        bool loaded = PreloadHeadlessResources(nextTexture);
        FontControl::LoadFontScript();
        LoadTextTables();
        std::string log = logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        ASSERT_TRUE(loaded) << log;
        ClearAnimationDefinitions();
        ResetDrawingState();
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        ResetDrawingState();
        ResourceControl::Reset();
        ResetTextTables();
        TextBox::ResetInput();
        widget_test::ResetAll();
        g_ActiveLua.Close();
        ProfileFolderTest::TearDown();
    }

    // One frame of a window: what moves steps (the hangar, also inside the title), then the
    // drawing, recorded.
    template <class W>
    void Draw(W& window)
    {
        rec.Clear();
        StepFrame(window);
        StartDrawRecording(&rec);
        window.Render();
        StopDrawRecording();
    }
    static void StepFrame(Hangar& hangar) { hangar.Update(); }
    static void StepFrame(MainMenu& menu) { menu.hangar.Update(); }
    template <class W>
    static void StepFrame(W&)
    {
    }
    // The texts drawn in the last recorded frame, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT)
                texts.push_back(c.image);
        return texts;
    }
    bool Drew(const std::string& text) const
    {
        for (const std::string& t : Texts())
            if (t == text)
                return true;
        return false;
    }
    const DrawCall* FindText(const std::string& text) const
    {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == text)
                return &c;
        return nullptr;
    }

    // Synthetic SDL events through the dispatch.
    void Send(MainMenu& menu, SDL_Event ev)
    {
        MenuEvents events(menu);
        events.OnEvent(&ev);
    }
    void PressKey(MainMenu& menu, SDL_Keycode key)
    {
        SDL_Event down = MakeEvent(SDL_KEYDOWN);
        down.key.keysym.sym = key;
        Send(menu, down);
        SDL_Event up = MakeEvent(SDL_KEYUP);
        up.key.keysym.sym = key;
        Send(menu, up);
    }
    void TypeText(MainMenu& menu, const std::string& text)
    {
        SDL_Event ev = MakeEvent(SDL_TEXTINPUT);
        std::strncpy(ev.text.text, text.c_str(), sizeof(ev.text.text) - 1);
        Send(menu, ev);
    }
    void Click(MainMenu& menu, int x, int y)
    {
        SetMouseInputMode();
        SDL_Event move = MakeEvent(SDL_MOUSEMOTION);
        move.motion.x = x;
        move.motion.y = y;
        Send(menu, move);
        SDL_Event down = MakeEvent(SDL_MOUSEBUTTONDOWN);
        down.button.button = SDL_BUTTON_LEFT;
        Send(menu, down);
        SDL_Event up = MakeEvent(SDL_MOUSEBUTTONUP);
        up.button.button = SDL_BUTTON_LEFT;
        Send(menu, up);
    }
    // One notch of the wheel, down or up.
    void Wheel(MainMenu& menu, bool down)
    {
        SDL_Event ev = MakeEvent(SDL_MOUSEWHEEL);
        ev.wheel.y = down ? -1 : 1;
        Send(menu, ev);
    }
    void Pad(MainMenu& menu, int button)
    {
        SetGamepadInputMode();
        SDL_Event down = MakeEvent(SDL_CONTROLLERBUTTONDOWN);
        down.cbutton.button = static_cast<Uint8>(button);
        Send(menu, down);
        SDL_Event up = MakeEvent(SDL_CONTROLLERBUTTONUP);
        up.cbutton.button = static_cast<Uint8>(button);
        Send(menu, up);
    }
    // A trigger is an axis of the pad, pulled and let go.
    void Trigger(MainMenu& menu, int axis)
    {
        SetGamepadInputMode();
        SDL_Event pull = MakeEvent(SDL_CONTROLLERAXISMOTION);
        pull.caxis.axis = static_cast<Uint8>(axis);
        pull.caxis.value = 32767;
        Send(menu, pull);
        SDL_Event release = pull;
        release.caxis.value = 0;
        Send(menu, release);
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }

    unsigned int nextTexture = 0;
    DrawRecorder rec;
};

}  // namespace profile_screens
