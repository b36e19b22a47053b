#pragma once
// The game's own buttons: the boxed button of every game screen (also a box of the combat
// interface), the large continue button with one slanted end, and the sliding title-menu button.
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/NetworkedBox.h"

class TamselButton : public Button, public NetworkedBox {
public:
    explicit TamselButton(const Rect2D& rect);
    TamselButton(const std::string& textId, const Rect2D& rect);
    explicit TamselButton(const std::string& scriptId);
    ~TamselButton() override = default;

    void Render() override;
    bool IsSelectable() override { return style != 0; }
    void DrawContents() override { Render(); }
    std::vector<Rect2D> GetRects() override { return {hitRect}; }

    void SetColors(const GL_Color& outline, const GL_Color& fill)
    {
        disabledOutline = outline;
        disabledFill = fill;
    }
    // The border and fill a draw uses now, and the border width (tests; drawing reads the same).
    GL_Color GetBorderColor();
    GL_Color GetFillColor();
    int GetBorderWidth();

    GL_Color disabledOutline = GL_Color(43, 53, 72, 1.0f);
    GL_Color disabledFill = COLOR_BLUE_DARK;
    GL_Color textColour = GL_Color(255, 255, 255, 1.0f);
    bool noInnerLine = false;
    int disabledLineWidth = 1;
    int style = 0;
    float alpha = 1.0f;
};

class TamselContinue : public TamselButton {
public:
    explicit TamselContinue(const std::string& scriptId);
    ~TamselContinue() override = default;
    void Render() override;
    Rect2D GetRect() override;
    bool Contains(int x, int y) override;
    // Rebuilds the slanted end from the current box (every draw does this too).
    void BuildHitPolygon();

    bool slantRight = false;
    std::vector<Point> hitPolygon;
    GL_Color lineColour = COLOR_BLUE_LIGHT;
    GL_Color litLineColour = COLOR_LIT_FRAME;
    bool showGlyph = false;
    bool autoSize = false;
};

class MenuButton : public Button {
public:
    MenuButton(const std::string& textId, bool compact);
    ~MenuButton() override = default;
    void MouseMove(int x, int y, bool quiet) override;
    void ResetState() override;
    bool IsHovered() override;

    static int GetButtonHeight(bool compact);
    void SetRow(int y);
    void SlideOut();
    // Draws the button (sliding in, hover animation) and answers whether it is lit.
    bool Draw();

    AnimTracker slideTracker{0.75f, false, false};
    AnimTracker hoverTracker{0.25f, false, false};
    int baseWidth;
    int indentStretched = 0;
    int indentNormal = 0;
    bool compact;
};
