#pragma once
// The window in which the player chooses, creates and deletes profiles: three slots (a filled slot
// selects its profile, the first empty one starts a new profile whose name is typed or entered on
// the on-screen keyboard), a delete button beside each filled slot behind a yes/no question.
// While no profile is current the window cannot be left without choosing or creating one. Profile
// folders brought from elsewhere can make more profiles than slots: the three slots then scroll
// over the list (wheel, arrow keys, the scroll bar beside them).
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/ToggleBox.h"
#include "game/profile/OnScreenRename.h"

class LuaEnv;

class ProfileSelector : public FocusWindow {
public:
    // The on-screen keyboard asks the scripts in the environment given (it keeps it).
    explicit ProfileSelector(LuaEnv& lua);
    ~ProfileSelector() override;

    void Open() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void SelectSlot();
    void CreateFromInput();
    void ConfirmDelete(int slot);
    void ApplyRename();
    bool IsMouseOverName();
    // The warning text id of the typed name ("" when it can be created).
    std::string GetNameWarning();
    // The failed-save line that the owner shows under its screen while the window is closed.
    void RenderSaveWarning();

    LayoutBox selectorWindow{"profile_selector_window"};
    std::vector<TamselButton*> profileButtons;
    std::vector<TamselButton*> deleteButtons;
    LayoutBox newProfileWindow{"new_profile"};
    static constexpr int kNameLength = 14;
    TextBox nameField{kNameLength};
    Rect2D nameRect = Rect2D(-1, -1, 0, 0);
    ToggleBox tipsToggle{"Toggle_EnableTips", 0, 0};
    TamselContinue createButton{"victory_done"};
    ConfirmBox confirm;
    std::string pendingDelete;
    bool saveFailed = false;
    // The entry of the list (a profile, or the new-profile entry after the last) that is lit: the
    // slot's index plus firstShown.
    int selected = -1;
    // The entry shown in the top slot.
    int firstShown = 0;
    // Where the pointer stood at the last move: the frame loop repeats the pointer's place every
    // frame, and only a real move lights the slot under it instead of the one the keys lit.
    Point lastPointer = Point(-2, -2);
    // The scroll bar's track beside the slots, (-1, -1, 0, 0) while every entry fits the slots.
    Rect2D scrollTrack = Rect2D(-1, -1, 0, 0);
    bool creating = false;
    OnScreenRename keyboard;
    // The name the new-profile view proposed, while the field still holds it untouched: the first
    // characters typed replace it rather than being added to it. Empty once the field was edited.
    std::string untouchedProposal;

private:
    void RenderList();
    void RenderNewProfile();
    void HandleAnswer();
    void StopTyping();
    // Where the name field stands in the new-profile view.
    Rect2D NameFieldRect() const;
    // Takes the typed keys into the name field (see untouchedProposal).
    void UpdateNameField();
    void MoveSelection(int button);
    int ProfileCount() const;
    // The entries of the list: the profiles, and the new-profile entry while there are fewer
    // profiles than slots.
    int EntryCount() const;
    // Moves the top slot to the entry (kept within the list) and the lit entry into view.
    void ScrollTo(int first);
    void ShowSelected();
};
