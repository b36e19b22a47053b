#include "game/profile/ProfileSelector.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"

namespace {
constexpr int kSlots = 3;
constexpr int kKeyEnter = 13;
constexpr int kArabic = 17;

void DarkenScreen()
{
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
}

// A profile's name as its slot shows it: whole, or cut with dots so that a wide name (fourteen
// capital Ws) stays inside its slot instead of running over the frame and the delete button.
// STAND-IN: a name's letters that no shipped font has (Greek) show as "#"; letters typed in
// Chinese, Thai or Arabic were seen lost on the way into the name field (not traced: the test
// display's input or the field).
std::string FitName(const std::string& name, int font, int maxWidth)
{
    auto width = [font](const std::string& text) {
        return static_cast<int>(GetTextSizeForStyle(font, kNoWrap, text).x);
    };
    if (width(name) <= maxWidth)
        return name;
    std::string shown = name;
    while (!shown.empty()) {
        size_t end = shown.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80)
            --end;
        shown.erase(end);
        if (width(shown + "...") <= maxWidth)
            break;
    }
    return shown + "...";
}
}  // namespace

ProfileSelector::ProfileSelector(LuaEnv& lua) : keyboard(lua)
{
    for (int i = 0; i < kSlots; ++i) {
        profileButtons.push_back(new TamselButton(std::string()));
        deleteButtons.push_back(new TamselButton(std::string()));
    }
    createButton.autoSize = true;
    createButton.SetText("Button_Create");
}

ProfileSelector::~ProfileSelector()
{
    for (TamselButton* b : profileButtons)
        delete b;
    for (TamselButton* b : deleteButtons)
        delete b;
}

int ProfileSelector::ProfileCount() const { return static_cast<int>(GetProfileIds().size()); }

int ProfileSelector::EntryCount() const
{
    const int count = ProfileCount();
    return count < kSlots ? count + 1 : count;
}

void ProfileSelector::ScrollTo(int first)
{
    firstShown = std::clamp(first, 0, std::max(0, EntryCount() - kSlots));
}

void ProfileSelector::ShowSelected()
{
    if (selected >= 0 && selected < firstShown)
        ScrollTo(selected);
    else if (selected >= firstShown + kSlots)
        ScrollTo(selected - kSlots + 1);
}

void ProfileSelector::Open()
{
    FocusWindow::Open();
    creating = false;
    // The next pointer report lights the slot under the pointer afresh.
    lastPointer = Point(-2, -2);
    // The current profile is in view, also when it comes after the first three.
    firstShown = 0;
    std::vector<std::string> ids = GetProfileIds();
    auto it = std::find(ids.begin(), ids.end(), GetCurrentProfileId());
    if (HasCurrentProfile() && it != ids.end()) {
        const int at = static_cast<int>(it - ids.begin());
        ScrollTo(at - kSlots + 1);
        if (IsGamepad())
            selected = at;
    }
}

void ProfileSelector::SelectSlot()
{
    if (selected == -1)
        return;
    std::vector<std::string> ids = GetProfileIds();
    if (selected < static_cast<int>(ids.size())) {
        SetCurrentProfile(ids[static_cast<size_t>(selected)]);
        FocusWindow::Close();
        return;
    }
    creating = true;
    tipsToggle.checked = true;
    // The first free of the three proposed names; with all of them taken the field keeps its text.
    for (const char* proposal : {"Alpha", "Beta", "Charlie"}) {
        if (std::find(ids.begin(), ids.end(), proposal) == ids.end()) {
            nameField.SetText(proposal);
            break;
        }
    }
    untouchedProposal.clear();
    // With a keyboard at hand the name field takes the keys at once: a player who types a name as
    // soon as the form opens would otherwise lose it, and Enter would create the proposed name in
    // its place. Typing replaces the proposal. (A controller names with the on-screen keyboard, and
    // a touch screen opens its keyboard only when the field is touched.)
    if (!IsGamepad() && GetInputMode() != INPUT_TOUCH) {
        nameField.StartInput(NameFieldRect());
        untouchedProposal = nameField.GetText();
        // Room for a whole name typed after the proposal, which then gives way to it.
        nameField.maxLength = kNameLength + static_cast<int>(Utf8ToUtf32(untouchedProposal).size());
    }
}

Rect2D ProfileSelector::NameFieldRect() const
{
    const Rect2D w = newProfileWindow.GetRect();
    return Rect2D(w.x + (currentLanguage == kArabic ? 60 : 140), w.y + 35, 275, 50);
}

void ProfileSelector::UpdateNameField()
{
    nameField.Update();
    if (untouchedProposal.empty())
        return;
    const std::string text = nameField.GetText();
    if (text == untouchedProposal)
        return;
    // Characters typed after the proposal take its place; any other edit keeps what it made.
    std::u32string kept = Utf8ToUtf32(text);
    const size_t proposal = Utf8ToUtf32(untouchedProposal).size();
    if (text.size() > untouchedProposal.size() && text.compare(0, untouchedProposal.size(), untouchedProposal) == 0)
        kept.erase(0, proposal);
    kept.resize(std::min(kept.size(), static_cast<size_t>(kNameLength)));
    nameField.SetText(Utf32ToUtf8(kept));
    nameField.maxLength = kNameLength;
    untouchedProposal.clear();
}

std::string ProfileSelector::GetNameWarning()
{
    std::string typed = nameField.GetText();
    if (ProfileNameExists(typed))
        return "New_Profile_Already_Exists";
    if (typed.empty())
        return "New_Profile_Unnamed";
    return "";
}

void ProfileSelector::CreateFromInput()
{
    if (!CreateProfile(nameField.GetText(), tipsToggle.checked)) {
        confirm.Inform("Warning_NoSave");
        saveFailed = true;
        return;
    }
    FocusWindow::Close();
}

void ProfileSelector::ConfirmDelete(int slot)
{
    std::vector<std::string> ids = GetProfileIds();
    if (slot < 0 || slot >= static_cast<int>(ids.size()))
        return;
    pendingDelete = ids[static_cast<size_t>(slot)];
    confirm.Ask(false, true, "Delete_Confirm");
}

void ProfileSelector::ApplyRename()
{
    if (!keyboard.open || !keyboard.accepted)
        return;
    keyboard.accepted = false;
    nameField.SetText(keyboard.GetName());
    nameField.maxLength = kNameLength;
    untouchedProposal.clear();
    keyboard.Close();
}

bool ProfileSelector::IsMouseOverName()
{
    Point p = GetMousePosition();
    return nameRect.Contains(p.x, p.y);
}

void ProfileSelector::StopTyping() { nameField.StopInput(); }

void ProfileSelector::Render()
{
    DarkenScreen();
    if (creating)
        RenderNewProfile();
    else
        RenderList();
    HandleAnswer();
    if (keyboard.open)
        keyboard.Render();
}

void ProfileSelector::RenderList()
{
    const Rect2D w = selectorWindow.GetRect();
    const int count = ProfileCount();
    const bool gamepad = IsGamepad();
    if (gamepad && selected == -1)
        selected = 0;
    DrawUiWindowTitled(w, GetText("Profile_Title"));
    std::vector<std::string> names = GetProfileNames();
    // The list may have shrunk since the last draw (a profile deleted).
    ScrollTo(firstShown);
    const int s = (w.h - 80) / 3;
    int y = w.y + 20;
    for (int i = 0; i < kSlots; ++i) {
        const int entry = firstShown + i;
        TamselButton& slot = *profileButtons[static_cast<size_t>(i)];
        // Lit as the chosen slot, not by its own hover; a press on it is kept for its release.
        slot.hovered = false;
        slot.SetSelected(entry == selected);
        slot.SetEnabled(entry <= count);
        slot.hitRect = Rect2D(w.x + 20, y, w.w - 40 - s + (gamepad ? 75 : 0), s);
        // A profile's name is shown as typed, never looked up as a text id.
        slot.labelText = entry < count ? FitName(names[static_cast<size_t>(entry)], FONT_TITLE, slot.hitRect.w - 30)
                                       : std::string();
        if (entry < count) {
            slot.SetText(names[static_cast<size_t>(entry)]);
            slot.SetFont(FONT_TITLE);
            if (!gamepad) {
                TamselButton& del = *deleteButtons[static_cast<size_t>(i)];
                del.hitRect = Rect2D(slot.hitRect.x + slot.hitRect.w + 20, y + 10, s - 20, s - 20);
                del.Render();
                DrawImage("ui/x.png", COLOR_WHITE, del.hitRect.x + 15, del.hitRect.y + 15);
            }
        } else if (entry == count) {
            slot.SetText("Button_Profile");
            slot.SetFont(FONT_BOLD);
        } else {
            slot.SetText("");
        }
        slot.Render();
        y += s + 20;
    }
    // More entries than slots: a scroll bar in the margin right of the slots, its thumb standing
    // for the three entries in view.
    const int entries = EntryCount();
    if (entries > kSlots) {
        scrollTrack = Rect2D(w.x + w.w - 15, w.y + 20, 8, kSlots * s + (kSlots - 1) * 20);
        DrawRect(static_cast<float>(scrollTrack.x), static_cast<float>(scrollTrack.y), static_cast<float>(scrollTrack.w),
                 static_cast<float>(scrollTrack.h), GL_Color(73, 92, 121, 0.6f));
        const int thumbY = scrollTrack.y + scrollTrack.h * firstShown / entries;
        const int thumbH = scrollTrack.h * kSlots / entries;
        DrawRect(static_cast<float>(scrollTrack.x), static_cast<float>(thumbY), static_cast<float>(scrollTrack.w),
                 static_cast<float>(thumbH), COLOR_GOLD);
    } else {
        scrollTrack = Rect2D(-1, -1, 0, 0);
    }
    if (gamepad && !confirm.open) {
        GamepadHintList hints;
        hints.Add(0, GetText("Gamepad_Select"));
        hints.emplace_back(2, GetText("Gamepad_Delete"), selected >= 0 && selected < count);
        hints.emplace_back(1, GetText("Gamepad_Cancel"), count > 0);
        DrawGamepadHintsBelow(12, hints, w.x, w.y, w.w, w.h);
    }
}

void ProfileSelector::RenderNewProfile()
{
    const Rect2D w = newProfileWindow.GetRect();
    const bool arabic = currentLanguage == kArabic;
    DrawUiWindowTitled(w, GetText("New_Profile_Title"));
    nameRect = NameFieldRect();
    std::string label = GetText("New_Profile_Name");
    if (arabic) {
        DrawText(FONT_LARGE, nameRect.x + nameRect.w + 20, w.y + 55, label, COLOR_WHITE);
    } else {
        int labelWidth = static_cast<int>(GetTextSizeForStyle(FONT_LARGE, kNoWrap, label).x);
        DrawText(FONT_LARGE, nameRect.x - labelWidth - 20, w.y + 55, label, COLOR_WHITE);
    }
    DrawRectOutline(nameRect.x, nameRect.y, nameRect.w, nameRect.h, 2, IsMouseOverName() ? COLOR_GOLD : COLOR_BLUE_LIGHT);
    Point centre = nameRect.GetCenter();
    nameField.RenderCentered(18, centre.x, centre.y - 12, nameRect.w);
    UpdateNameField();
    std::string warning = GetNameWarning();
    if (!warning.empty())
        DrawTextCentered(FONT_SMALL, centre.x, nameRect.y - 20, GetText(warning), COLOR_RED);
    createButton.SetEnabled(warning.empty());
    if (!IsGamepad()) {
        tipsToggle.SetFont(FONT_BOLD);
        tipsToggle.centred = true;
        tipsToggle.SetTextWidth(w.w / 2);
        tipsToggle.SetPosition(w.x + w.w / 2, w.y + 110);
        tipsToggle.Render();
        createButton.SetText("Button_Create");
        Rect2D r = createButton.GetRect();
        createButton.SetPosition(w.x + w.w - r.w, w.y + w.h - 2);
        if (warning.empty())
            createButton.Render();
        return;
    }
    // Controller typing goes through the on-screen keyboard.
    StopTyping();
    // The keyboard or a question stands over the window and takes the controller: their own hint
    // rows are the ones shown.
    if (keyboard.open || confirm.open)
        return;
    GamepadHintList hints;
    hints.emplace_back(0, GetText("Gamepad_Create"), warning.empty());
    hints.Add(3, GetText("Gamepad_Rename"));
    hints.Add(1, GetText("Gamepad_Cancel"));
    DrawGamepadHintsBelow(12, hints, w.x, w.y, w.w, w.h);
    GamepadHintList tips;
    if (tipsToggle.checked)
        tips.emplace_back(2, GetText("Gamepad_Tutorial_Tips_On"), true);
    else
        tips.emplace_back(2, GetText("Gamepad_Tutorial_Tips_Off"), false);
    DrawGamepadHints(false, 12, tips, w.x + w.w / 2 + 37, w.y + 110);
}

void ProfileSelector::HandleAnswer()
{
    if (!confirm.open)
        return;
    confirm.Render();
    if (confirm.answer == ConfirmBox::ANSWER_PENDING)
        return;
    bool wasQuestion = !confirm.informOnly;
    int answer = confirm.answer;
    confirm.Close();
    confirm.answer = ConfirmBox::ANSWER_PENDING;
    if (!wasQuestion || answer != ConfirmBox::ANSWER_YES)
        return;
    if (!DeleteProfileFiles(pendingDelete)) {
        confirm.Inform("Profile_Delete_Failed");
        confirm.SetText(GetText("Profile_Delete_Failed") + GetUserFolder(false));
    }
}

void ProfileSelector::RenderSaveWarning()
{
    if (!saveFailed)
        return;
    DrawTextOutlinedCentered(FONT_BOLD, ScreenSizeX() / 2, ScreenSizeY() - 25, GetText("Menu_NoSave"), GL_Color(255, 0, 0, 1.0f),
                             GL_Color(0, 0, 0, 1.0f));
}

void ProfileSelector::MouseMove(int x, int y)
{
    if (confirm.open) {
        confirm.MouseMove(x, y);
        return;
    }
    if (creating) {
        tipsToggle.MouseMove(x, y, false);
        createButton.MouseMove(x, y, false);
        x = -1;
        y = -1;
    }
    const bool moved = Point(x, y) != lastPointer;
    lastPointer = Point(x, y);
    if (moved)
        selected = -1;
    for (int i = 0; i < kSlots; ++i) {
        profileButtons[static_cast<size_t>(i)]->MouseMove(x, y, false);
        deleteButtons[static_cast<size_t>(i)]->MouseMove(x, y, false);
        if (moved && profileButtons[static_cast<size_t>(i)]->IsHovered())
            selected = firstShown + i;
    }
}

void ProfileSelector::MouseButton(int action, int button)
{
    if (confirm.open) {
        bool notice = confirm.informOnly;
        confirm.MouseButton(action, button);
        if (!confirm.open && notice) {
            confirm.answer = ConfirmBox::ANSWER_PENDING;
            FocusWindow::Close();
        }
        return;
    }
    if (button == MOUSE_WHEEL) {
        // The wheel (pressed for up, released for down) scrolls the list; the slot under the
        // pointer stays lit for the entry that moved under it.
        if (creating)
            return;
        ScrollTo(firstShown + (action == INPUT_PRESSED ? -1 : 1));
        for (int i = 0; i < kSlots; ++i)
            if (profileButtons[static_cast<size_t>(i)]->IsHovered())
                selected = firstShown + i;
        return;
    }
    // The buttons act on the release over the button that was pressed; the name field, the toggle
    // and a press beside the window act on the press.
    if (creating) {
        if (FeedMouseButton(createButton, action, button) && createButton.IsEnabled()) {
            CreateFromInput();
            return;
        }
        if (action != INPUT_PRESSED || button != MOUSE_LEFT)
            return;
        tipsToggle.Activate();
        if (IsMouseOverName())
            nameField.StartInput(nameRect);
        return;
    }
    const int slot = FeedMouseButtonList(profileButtons, action, button);
    const int removal = FeedMouseButtonList(deleteButtons, action, button);
    if (removal != -1) {
        ConfirmDelete(firstShown + removal);
        if (confirm.open)
            return;
    }
    if (slot != -1) {
        selected = firstShown + slot;
        SelectSlot();
        return;
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    Point p = GetMousePosition();
    // A press on the scroll bar's track pages towards it.
    if (scrollTrack.w > 0 && scrollTrack.Contains(p.x, p.y)) {
        const int thumbY = scrollTrack.y + scrollTrack.h * firstShown / EntryCount();
        ScrollTo(firstShown + (p.y < thumbY ? -kSlots : kSlots));
        return;
    }
    if (!selectorWindow.GetRect().Contains(p.x, p.y) && HasCurrentProfile())
        FocusWindow::Close();
}

void ProfileSelector::MoveSelection(int button)
{
    if (button != 19 && button != 20)
        return;
    int before = selected;
    int next = selected + (button == 20 ? 1 : -1);
    // Up to the last entry: the new-profile entry while there is one, else the last profile.
    next = std::min(next, EntryCount() - 1);
    next = std::max(next, 0);
    selected = next;
    ShowSelected();
    if (selected != before)
        PlayUiSound("/ui/general/highlight_button");
}

void ProfileSelector::ControllerButton(int action, int button)
{
    if (keyboard.open) {
        keyboard.ControllerButton(action, button);
        ApplyRename();
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    if (confirm.open) {
        confirm.ControllerButton(action, button);
        return;
    }
    if (creating) {
        switch (button) {
        case 2:
            tipsToggle.checked = !tipsToggle.checked;
            PlayUiSound("/ui/general/button_confirm");
            break;
        case 3:
            keyboard.Open(nameField.GetText(), 0);
            ApplyRename();
            break;
        case 1:
            creating = false;
            PlayUiSound("/ui/general/button_cancel");
            break;
        case 0:
            if (GetNameWarning().empty()) {
                PlayUiSound("/ui/general/button_confirm");
                CreateFromInput();
            } else {
                PlayUiSound("/ui/general/button_cancel");
            }
            break;
        default: break;
        }
    } else {
        switch (button) {
        case 1:
            if (HasCurrentProfile())
                FocusWindow::Close();
            break;
        case 0:
            PlayUiSound("/ui/general/button_confirm");
            SelectSlot();
            break;
        case 2: ConfirmDelete(selected); break;
        default: break;
        }
    }
    MoveSelection(button);
}

void ProfileSelector::Key(int action, int key)
{
    if (confirm.open && confirm.informOnly)
        return;
    if (action != INPUT_PRESSED)
        return;
    if (IsLeaveKey(key)) {
        if (creating) {
            if (nameField.IsActive())
                StopTyping();
            else
                creating = false;
        } else if (HasCurrentProfile()) {
            FocusWindow::Close();
        }
        return;
    }
    // Return answers the delete question yes, as every question of the game.
    if (confirm.open) {
        confirm.Key(action, key);
        return;
    }
    if (key == kKeyEnter && creating) {
        // Characters typed in the same frame as Enter are still queued: take them first.
        UpdateNameField();
        if (!GetNameWarning().empty())
            return;
        StopTyping();
        // The same path as the create button: a profile that could not be saved says so instead of
        // closing as if it had been saved.
        CreateFromInput();
        return;
    }
    if (creating)
        return;
    // The list by keyboard, as the controller walks it: the arrows light an entry, Return or Space
    // take it and Delete asks to delete it. Return with nothing lit lights the top entry, or opens
    // the new-profile form at once when that is the only entry.
    switch (key) {
    case SDLK_UP: MoveSelection(19); break;
    case SDLK_DOWN: MoveSelection(20); break;
    case SDLK_DELETE: ConfirmDelete(selected); break;
    case SDLK_RETURN:
    case SDLK_SPACE:
        if (selected == -1 && ProfileCount() > 0) {
            MoveSelection(20);
            break;
        }
        if (selected == -1)
            selected = 0;
        PlayUiSound("/ui/general/button_confirm");
        SelectSlot();
        break;
    default: break;
    }
}
