#pragma once
// The check box of the settings and dialog screens: a square box, filled when checked, and a
// label beside it; optionally bound to a settings key, and mirrored for Arabic.
#include <string>

#include "Utilities/FontIds.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/OptionsItem.h"

class ToggleBox : public OptionsItem {
public:
    ToggleBox(const std::string& labelKey, int x, int y);
    virtual ~ToggleBox() = default;

    void MouseMove(int x, int y, bool quiet) override;
    bool IsHighlighted() override;
    bool Activate() override;
    void Render() override;
    void SetFont(int f) override { font = f; }
    void SetTextOffset(int x, int y) override;
    bool IsEnabled() override { return enabled; }
    Point GetPosition() override;
    void SetPosition(int x, int y) override;
    int GetHeight() override;

    void SetSetting(const std::string& key);
    std::string GetLabel() const;
    Rect2D GetRect();
    bool IsMouseOver() const;
    bool IsMirrored() const;
    // The bound setting as the box shows it (the frame limit and confirmation boxes show the
    // opposite of their settings).
    void RefreshFromSetting();

    int x = 0;
    int y = 0;
    int boxWidth = 25;
    int boxHeight = 25;
    int labelX = -1;
    int labelY = -1;
    int labelWidth = 0;
    int labelHeight = 0;
    Rect2D hoverRect;
    bool checked = false;
    Point pointer;
    std::string labelKey;
    int font = FONT_BOLD;
    int textOffsetX = 0;
    int textOffsetY = 0;
    bool enabled = true;
    bool centred = true;
    std::string settingKey;
    std::string labelText;
    Rect2D extraRect = Rect2D(0, 0, 0, 0);
    int mirrorWidth = -1;

private:
    void LayoutHover();
};
