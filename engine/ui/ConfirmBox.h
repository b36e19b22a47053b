#pragma once
// The modal question of the game: Yes or No, or a message closed with OK. It dims the screen and
// shows a centred window with a header, the text, optionally the store item in question and a
// check box that stops further asking. Owners poll `answer`: 2 pending, 0 yes (or OK), 1 no.
#include <string>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/ToggleBox.h"

struct ImageData;
class StoreItemView;

class ConfirmBox : public FocusWindow {
public:
    enum { ANSWER_YES = 0, ANSWER_NO = 1, ANSWER_PENDING = 2 };

    ConfirmBox();
    ~ConfirmBox() override = default;

    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void Ask(bool offerNeverAgain, bool showQuestion, const std::string& textId);
    void AskStoreItem(StoreItemView* item, const std::string& textId);
    void Inform(const std::string& textId);
    void SetText(const std::string& textId) { text = textId; }

    // Places the window and its buttons for the current screen, input mode and contents, as the
    // next draw will (Render calls it; tests call it to find the buttons without a window).
    void Layout();

    std::string text;
    std::string title;
    TamselButton yesButton;
    TamselButton noButton;
    TamselButton okButton;
    int answer = ANSWER_PENDING;
    Rect2D boxRect;
    LayoutBox layout;
    Rect2D imageRect;
    bool sideBySide = false;
    std::string leftText;
    std::string rightText;
    bool neverAgainShown = false;
    bool informOnly = false;
    bool showQuestion = true;
    ImageData* itemImage = nullptr;
    ToggleBox neverAgainToggle;
    StoreItemView* storeItem = nullptr;
    bool placeLogged = false;

private:
    struct Metrics {
        int textFont = 0;
        int titleFont = 0;
        int wrap = 0;
        int textHeight = 0;
        int picture = 0;
        bool hasPicture = false;
        int rowY = 0;
        std::string header;
    };
    Metrics Measure();
};
