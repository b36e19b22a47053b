#pragma once
// The corporation's office that greets the player on a secured island: the office picture grows
// out of the screen's middle, a title bar naming the corporation slides across it and the CEO
// speaks the welcome line.
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/units/Corporation.h"
#include "game/hud/RadioWindow.h"

struct ImageData;

class CorpWindow : public FocusWindow, public PawnHolder {
public:
    // The holder's environment is kept for the radio window's defaults (not owned).
    explicit CorpWindow(LuaEnv& lua);
    ~CorpWindow() override = default;

    // Opens the office of the current corporation, the picture growing from (x, y).
    void SetCorporation(int x, int y);
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override { GamepadInput(action, button); }
    float GetOpenProgress() override { return GetAlpha(); }
    void GamepadInput(int action, int button);
    float GetAlpha() const;
    // Where the CEO's portrait of the radio line stands: inside the picture's lower left.
    Point GetVoicePortrait() const;
    // The radio box's owner: no unit speaks here, the CEO stands at the picture's lower left.
    Pawn* GetPawn(int) override { return nullptr; }
    Point GetVoicePortrait(int) override { return GetVoicePortrait(); }
    int GetVoiceBoxWidth(int) override { return 450; }

    AnimTracker growTimer{0.5f, false, false};
    AnimTracker barTimer{0.25f, false, false};
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    Corporation corporation;
    ImageData* office = nullptr;
    std::string welcome;
    // The welcome line shows once per opening, and once more in a language chosen while the
    // window is open (the radio box empties itself on a language change).
    bool welcomeShown = false;
    int welcomeLanguage = 0;
    RadioWindow radio;
    TamselContinue doneButton{"victory_done"};
    Rect2D pictureRect{-1, -1, 0, 0};
};
