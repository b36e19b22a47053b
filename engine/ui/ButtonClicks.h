#pragma once
// How a screen hands its window mouse events to its buttons, so that a button acts on the release
// over the button that was pressed (Button::MouseButton), the way a click works everywhere else:
// dragging off a button before the release cancels it.
#include <initializer_list>
#include <type_traits>

#include "engine/core/Point.h"

class Button;

// Where the button's owner last put the pointer with Button::MouseMove, in the owner's own
// coordinates; (-1, -1) before any.
Point GetButtonPointer(const Button& button);

// A screen's mouse button event (action 1 pressed, 2 released; button 1 left, 3 right; the wheel,
// button 2, is ignored) handed to the button at the point its owner last gave MouseMove. Answers
// true on the left release that clicks the button: it was pressed on the button and released on it,
// so dragging off cancels the click and a press taken elsewhere (by a window that opened under the
// pointer) clicks nothing. A screen must not clear the button's press (ResetState) between the two.
bool FeedMouseButton(Button& button, int action, int mouseButton);

// Hands the event to each of a screen's buttons (every button must see both the press and the
// release) and answers the index of the button it clicked, -1 for none.
int FeedMouseButtons(std::initializer_list<Button*> buttons, int action, int mouseButton);

// A list holds buttons or pointers to them (raw or owning).
template <class List>
int FeedMouseButtonList(List& buttons, int action, int mouseButton)
{
    int clickedIndex = -1, i = 0;
    for (auto& b : buttons) {
        Button* item = nullptr;
        if constexpr (std::is_base_of_v<Button, std::remove_reference_t<decltype(b)>>)
            item = &b;
        else
            item = &*b;
        if (item && FeedMouseButton(*item, action, mouseButton) && clickedIndex == -1)
            clickedIndex = i;
        ++i;
    }
    return clickedIndex;
}
