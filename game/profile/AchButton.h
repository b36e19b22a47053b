#pragma once
// How an achievement is shown everywhere: a square icon, coloured when unlocked and gray under a
// dark veil when not, with the failed mark or a coin, and a tooltip with its title, description
// and progress. The squad panel shows the current squad's three achievements and its victories.
// All state comes from the current profile's tracker and is read when a button is built.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/ui/Button.h"

struct ImageData;

// Draw and tooltip modes of an achievement button.
enum { ACH_MODE_PLAIN = 0, ACH_MODE_HANGAR = 1, ACH_MODE_OVERVIEW = 2 };

class AchButton : public Button {
public:
    explicit AchButton(const std::string& id);
    AchButton(const AchButton& other) = default;
    AchButton& operator=(const AchButton& other) = default;
    ~AchButton() override;

    void Draw(int mode, int scale);
    void RenderTooltip(int mode, int x, int y, bool atPoint);
    std::string GetId() const { return id; }
    bool IsUnlocked() const { return unlockDifficulty != -2; }
    // The tooltip's title and body in a mode (the tooltip shows them while highlighted).
    std::string GetTooltipTitle() const;
    std::string GetTooltipBody(int mode) const;

    ImageData* icon = nullptr;
    ImageData* grayIcon = nullptr;
    int unlockDifficulty = -2;
    bool failed = false;
    std::string id;
    bool hasTitle = false;
};

class SquadAchievementPanel {
public:
    explicit SquadAchievementPanel(int displayMode);

    void Refresh();
    void Render(int x, int y, int spacing);
    void RenderVictories(int x, int y);
    void RenderTooltips(int x, int y, bool atPoint);
    void MouseMove(int x, int y);
    void SetSelection(int index);
    // The three island-victory frames of a squad prefix and the tooltip text that describes them.
    void DrawVictoryTable(int x, int y, const std::string& prefix, int scale, const GL_Color& colour, int step = -1);

    std::vector<AchButton> buttons;
    Button victoryBox;
    std::string victoryText;
    int displayMode;
    int selection = -1;
};

// A squad's three achievement coins and its victory table in one line of a squad list.
void DrawSquadCoins(int squad, int x, int y);
