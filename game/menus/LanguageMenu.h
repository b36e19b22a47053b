#pragma once
// The language menu: one button per language the program knows, each labelled in its own
// language and drawn with that language's own font. A pick is stored as the setting "language"
// and applied; the languages with fonts of their own first show a loading notice for one frame.
#include <memory>
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"

class LanguageButton : public TamselButton {
public:
    LanguageButton(const std::string& id, int language);
    ~LanguageButton() override = default;

    int languageId;
};

// The text style of a language's own name: the six languages with fonts of their own have styles
// of their own; the offset (when asked for) is the extra vertical offset of the large style.
int GetLanguageTitleStyle(bool large, int language, int* offset = nullptr);

class LanguageMenu : public FocusWindow {
public:
    explicit LanguageMenu(bool closable);
    ~LanguageMenu() override;

    void Open() override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void PickLanguage();
    // The window rectangle for the current screen (Render uses it; tests find the buttons by it).
    Rect2D Layout();

    std::vector<std::unique_ptr<LanguageButton>> buttons;
    TamselContinue doneButton{"victory_done"};
    int cursor = 0;
    bool closable;
    int pickedLanguage = -1;
    bool loadingShown = false;
    Rect2D windowRect;
};
