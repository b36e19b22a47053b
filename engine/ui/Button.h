#pragma once
// The clickable button of every screen: three images (off, on, select) or, without images, a frame
// or an outline; a label, a hover tooltip, a pulsing glow, and hover, press and click tracking by
// mouse, touch and gamepad. A button may be described by the script function GetButton and then
// reloads its description whenever the layout changes.
#include <memory>
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/OptionsItem.h"

struct TextureRecord;
struct MultiImage;

// What the pointer did to a button (Button::MouseButton's action).
enum ButtonAction {
    BUTTON_PRESS = 1,
    BUTTON_MOVE = 2,
    BUTTON_RELEASE = 3,
    BUTTON_CANCEL = 4,
};

class Button : public OptionsItem {
public:
    Button();
    Button(const std::string& textId, const Rect2D& rect);
    explicit Button(const std::string& scriptId);
    Button(const Button& other);
    Button& operator=(const Button& other);

    // OptionsItem
    void MouseMove(int x, int y, bool quiet) override;
    void SetSelected(bool b) override;
    bool IsHighlighted() override;
    void Render() override;
    void SetFont(int size) override { textSize = size; }
    void SetTextOffset(int x, int y) override { textOffset = Point(x, y); }
    bool IsEnabled() override { return enabled; }
    Point GetPosition() override;
    bool IsSelectable() override { return false; }
    int GetHeight() override;

    virtual ~Button();
    virtual void SetImage(const std::string& base, int x, int y, bool localised);
    virtual void ResetState();
    virtual void ReservedA() {}
    virtual void ReservedB() {}
    virtual int GetPreferredWidth();
    virtual int GetPreferredHeight();
    virtual bool IsLit();
    virtual bool IsHovered();
    virtual Rect2D GetRect();
    virtual bool Contains(int x, int y);
    virtual void SetEnabled(bool b);
    virtual void UpdateAnimation();
    // action: a ButtonAction; answers whether the event concerned the button.
    virtual bool MouseButton(int action, int button, int x, int y);
    virtual void SetText(const std::string& textId) { textKey = textId; }

    void SetTextAndRect(const std::string& textId, const Rect2D& rect);
    void SetPosition(int x, int y) override;
    void SetPosition(const Point& p) { SetPosition(p.x, p.y); }
    Point GetSize() const;
    std::string GetLabel() const;
    // A text id or a label the owner put together: a button with neither draws no text and asks
    // for no room.
    bool HasLabel() const { return !textKey.empty() || !labelText.empty(); }
    void LoadFromScript();
    bool NeedsRelayout();
    bool IsShoulderHeldWhileHighlighted();
    bool HasImages() const { return quadOff != nullptr; }
    // Which image a draw shows now: 0 off, 1 on, 2 select (tests; drawing reads the same choice).
    int GetImageState() const;

    const TextureRecord* imageOff = nullptr;
    const TextureRecord* imageOn = nullptr;
    const TextureRecord* imageSelect = nullptr;
    std::unique_ptr<MultiImage> quadOff;
    std::unique_ptr<MultiImage> quadOn;
    std::unique_ptr<MultiImage> quadSelect;
    Rect2D imageRect;
    Rect2D hitRect;
    std::string textKey;
    // A label its owner puts together, shown instead of the text of textKey when not empty.
    std::string labelText;
    bool anyMouseButton = true;
    bool twoStepClick = false;
    bool mirrored = false;
    bool forceOff = false;
    bool forceOn = false;
    bool gamepadSelected = false;
    bool glow = false;
    AnimTracker glowTracker{1.0f, true, true};
    bool enabled = true;
    bool hovered = false;
    bool clicked = false;
    bool latched = false;
    bool clickBlocked = false;
    int pressingButton = 0;
    std::string tooltipKey;
    std::string scriptId;
    int frameStyle = 1;
    int textSize = 9;
    Point textOffset = Point(0, 0);
    Point layoutSize;
    bool hoverSoundWhenDisabled = false;
    std::string imageBase;
    int imageLanguage = 0;
    bool localisedArt = false;
    bool upperCase = false;

protected:
    void BuildImageQuads();
    void DrawLabel();
};
