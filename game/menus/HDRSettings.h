#pragma once
// The display-calibration window: a calibration picture, one brightness slider ("paper_white")
// and Done. The options window keeps its door to it shut, and the window closes itself at the
// start of every draw, so an opening shows it for one frame at most.
#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/SlideBar.h"
#include "engine/ui/TamselButton.h"

class HDRSettings : public FocusWindow {
public:
    HDRSettings();
    ~HDRSettings() override;

    void Open() override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;
    void GamepadConfirm();

    LayoutBox box{"escape_hdr_box"};
    int cursor = 0;
    SlideBar slider{0, 0};
    TamselContinue doneButton{"victory_done"};
    Rect2D windowRect;
};
