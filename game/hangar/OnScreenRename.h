#pragma once
// STAND-IN: the on-screen keyboard for controller play. It types a name with the controller over
// the full key layout (digits, letters, shift, alternate characters, delete, space, accept), but
// has no accent variants, no key flash or refused-input colour and no mech colour patches yet.
#include <string>
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"

class OnScreenRename : public FocusWindow {
public:
    OnScreenRename();
    ~OnScreenRename() override;

    // Opens with a starting name; mode 0 edits a plain name (pilot or profile).
    void Open(const std::string& text, int mode);
    void Close() override;
    void Render() override;
    void ControllerButton(int action, int button) override;

    std::string GetName() const;
    // The key under the cursor (tests and drawing).
    int GetSelectedKey() const { return selectedKey; }
    static int KeyCount();

    std::u32string name;
    int shift = 0;
    int alt = 0;
    int selectedKey = 0;
    unsigned maxLength = 14;
    bool accepted = false;
    std::vector<Rect2D> keyRects;

private:
    void PressKey(int index);
    void MoveCursor(int button);
};
