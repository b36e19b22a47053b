#pragma once
// The dialog that asks the player to pick one of several answers: a centred panel with an optional
// title, a body text, an optional highlighted line and a numbered list of choices. The owner polls
// `chosen` (-1 until a choice is made) and then closes the box or sets new choices.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/FontIds.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

struct ChoiceOption {
    enum { NORMAL = 0, DISABLED = 1, MARKED = 2 };
    int kind = NORMAL;
    std::string text;
    std::string extra;
    ChoiceOption(const std::string& textId, int k) : kind(k), text(textId) {}
};

class ChoiceBox : public FocusWindow {
public:
    ChoiceBox() = default;
    ~ChoiceBox() override = default;

    void SetOpen(bool b) override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;
    // action 1 down, 2 move, 3 up, 4 cancel.
    virtual void PointerEvent(int action, int id, int x, int y, int, int);

    void SetChoices(const std::string& body, const std::vector<ChoiceOption>& list);
    void SetText(const std::string& titleId) { title = titleId; }
    // Lays the rows out as the next draw will and stores their rectangles (Render does this;
    // tests call it to hit the rows without a window).
    void Layout();

    std::string bodyText;
    std::vector<ChoiceOption> choices;
    std::vector<Rect2D> choiceRects;
    std::vector<std::unique_ptr<TamselButton>> choiceButtons;
    int hovered = -1;
    int chosen = -1;
    // The choice under the pointer when the left button went down; a release over it picks it.
    int pressedChoice = -1;
    int textFont = FONT_SMALL;
    float openTime = 0.0f;
    int boxX = 0;
    int boxY = 0;
    int boxWidth = 600;
    std::string extraText;
    Point boxSize;
    bool framedChoices = false;
    int choiceIndent = 0;
    int choiceGap = 0;
    std::string title;

private:
    bool IsDisabled(int i) const { return choices[static_cast<size_t>(i)].kind == ChoiceOption::DISABLED; }
    // Draws (or, with draw false, only measures) the whole box.
    void Lay(bool draw);
};
