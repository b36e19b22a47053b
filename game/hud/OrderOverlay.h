#pragma once
// The attack-order button of the battle screen and the panel that shows while it is hovered: the
// numbered order in which what is pending on the board resolves (burning units, electrified smoke,
// tentacles, regeneration, the environment, the enemies' queued actions, the other units' actions,
// emerging enemies, temporary units).
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/GL_Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/NetworkedBox.h"

class Board;
class EnvWarning;
struct ImageData;

class OrderOverlay : public Button, public NetworkedBox {
public:
    explicit OrderOverlay(const std::string& buttonId);

    void Update(Board& board, const EnvWarning& warning);
    int CountSteps() const;
    void Render() override;
    void DrawContents() override { Render(); }
    void DrawPanel();
    void DrawNumber(int n, int x, int y, const GL_Color& colour);
    // The rows the panel shows in order with their numbers (tests and drawing read the same).
    struct Row {
        std::string text;
        int number = 0;
        int last = -1;  // the second number of a range, -1 for none
        bool applies = false;
        std::string icon;
    };
    std::vector<Row> BuildRows() const;

    bool fire = false;
    bool smoke = false;
    bool psionRegen = false;
    bool regenAbility = false;
    bool tentacle = false;
    bool environment = false;
    bool tempUnit = false;
    bool emerging = false;
    int enemies = 0;
    int others = 0;
    std::string envText;
    const ImageData* envIcon = nullptr;
    // Kept open by a click on the button until the next click. The overlay has no opening
    // animation, so a click never waits for one to end.
    bool pinned = false;
    LayoutBox layout{"order_info"};
    std::vector<ImageData*> numberImages;
};
