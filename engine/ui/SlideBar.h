#pragma once
// The horizontal slider of the settings screens: a bar with a draggable handle whose position is a
// value from 0 to 1, moved by mouse or touch (press and drag) and by the controller's triggers;
// bound to a settings key it writes value x 1000 on every change.
#include <string>

#include "Utilities/FontIds.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/OptionsItem.h"

class SlideBar : public OptionsItem {
public:
    SlideBar(int x, int y);
    virtual ~SlideBar() = default;

    void MouseMove(int x, int y, bool quiet) override;
    bool IsHighlighted() override { return handleHovered || hovered || selected; }
    bool Activate() override { return false; }
    void Render() override;
    void SetFont(int f) override { font = f; }
    void SetWidth(int w) override { width = w; }
    void SetHeight(int h) override { height = h; }
    bool IsEnabled() override { return enabled; }
    Point GetPosition() override { return Point(x, y - 32); }
    void ControllerButton(int action, int button) override;
    void SetPosition(int x, int y) override;
    bool IsSlider() override { return true; }

    bool Press(int x, int y);
    void Release(int x, int y);
    Rect2D GetRect() const { return Rect2D(x, y, width, height); }
    // A held trigger moves the handle; Render calls it every frame, tests may call it alone.
    void AdvanceTrigger(float frameDelta);
    // The handle's x as drawn: follows the value.
    void PlaceHandleFromValue();

    int x = 0;
    int y = 0;
    int width = 200;
    int height = 20;
    bool handleHovered = false;
    bool dragging = false;
    Rect2D handle;
    Point pressPoint;
    Point handleAtPress;
    int minX = 0;
    int maxX = 0;
    float value = 0.0f;
    bool hovered = false;
    bool enabled = true;
    int triggerDirection = 0;
    float triggerOffset = 0.0f;
    int triggerStartX = 0;
    int font = FONT_BOLD;
    Point lastPointer;
    std::string label;
    std::string settingKey;

private:
    void WriteSetting();
    void SetHandleX(int hx);
};
