#pragma once
// The rename window for controller play: an on-screen keyboard that types a name (accent variants
// by holding the confirm button on a letter), and, for a mech, a row of colour patches. The hangar,
// the upgrade screen and the profile selector each own one; the owner reads the accepted flag,
// takes the name and closes the window.
#include <string>
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/FocusWindow.h"

class LuaEnv;
class Pawn;

// One key of the layout.
struct OnScreenKey {
    std::u32string label;
    std::u32string alternate;
    std::vector<std::u32string> variants;
    bool textId = false;     // the label is a text id
    bool glyphRoom = false;  // room in front of the label for a controller glyph
};

class OnScreenRename : public FocusWindow {
public:
    // The window asks the scripts (the number of colours) in the environment it is given.
    explicit OnScreenRename(LuaEnv& lua);
    ~OnScreenRename() override;

    // Not owned: the environment belongs to the window's owner.
    LuaEnv* lua;

    // Opens with a starting name for a pilot or profile (mech null), or for a mech's name.
    void OpenWithName(const std::string& text, Pawn* forMech);
    // Opens on the mech's shown name and its current colour.
    void OpenForMech(Pawn* forMech);
    // The profile selector's form: a plain name.
    void Open(const std::string& text, int) { OpenWithName(text, nullptr); }
    void Close() override;
    void Render() override;
    void ControllerButton(int action, int button) override;

    std::string GetName() const;
    void ShowVariants(const std::vector<std::u32string>& list, float anchorX, float anchorY);
    bool IsShowingVariants() const { return !variantRow.empty(); }
    static bool CanShowVariants();
    // A colour patch is unlocked with the squad of the same index (past 7, two further on).
    static bool IsColourUnlocked(int index);
    int GetSelectedKey() const { return selectedKey; }
    static int KeyCount();
    // Time passing while the confirm button is held (the hold that opens the variant row).
    void AdvanceHold(float seconds);

    std::u32string name;
    std::vector<std::u32string> variantRow;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float holdTime = 0.0f;
    bool holding = false;
    std::vector<OnScreenKey> keys;
    std::vector<Rect2D> keyRects;
    std::vector<Rect2D> variantRects;
    int shift = 0;
    int alt = 0;
    int selectedKey = 0;
    int selectedVariant = 0;
    AnimTracker caretTimer{0.75f, true, true};
    AnimTracker flashTimer{0.25f, false, false};
    int flashedKey = -1;
    bool lastInputValid = true;
    unsigned maxLength = 14;
    int colour = 0;
    bool accepted = false;
    Pawn* mech = nullptr;

private:
    void Type(int key);
    void Refuse();
};
