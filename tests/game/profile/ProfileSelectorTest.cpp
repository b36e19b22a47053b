// The profile selector through synthetic SDL events on the title screen: the first start, typing
// a new profile, the name checks, a failed save on either confirming path, deleting, the
// controller and the on-screen keyboard, and what each view draws.
#include "game/profile/ProfileScreenTestSupport.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

using namespace profile_screens;

class ProfileSelectorTest : public ProfileScreenTest {
protected:
    // The slot rectangles as the last draw placed them.
    Rect2D Slot(MainMenu& m, int i) { return m.selector.profileButtons[static_cast<size_t>(i)]->hitRect; }
    Rect2D DeleteButton(MainMenu& m, int i) { return m.selector.deleteButtons[static_cast<size_t>(i)]->hitRect; }
    // The player clicks the empty slot and then the name field.
    void StartNewProfile(MainMenu& m)
    {
        Draw(m.selector);
        Click(m, Centre(Slot(m, static_cast<int>(GetProfileIds().size()))).x,
              Centre(Slot(m, static_cast<int>(GetProfileIds().size()))).y);
        ASSERT_TRUE(m.selector.creating);
        Draw(m.selector);
        Click(m, Centre(m.selector.nameRect).x, Centre(m.selector.nameRect).y);
        ASSERT_TRUE(m.selector.nameField.IsActive());
    }
    void ClearField(MainMenu& m)
    {
        for (int i = 0; i < 16; ++i)
            PressKey(m, SDLK_BACKSPACE);
        Draw(m.selector);
    }
};

TEST_F(ProfileSelectorTest, FirstStartShowsOnlyTheEmptySlotAndCannotBeLeftWithoutAProfile)
{
    MainMenu menu{g_ActiveLua};
    menu.Update();
    ASSERT_TRUE(menu.selector.open) << "the title screen opens the selector while no profile is current";
    Draw(menu.selector);
    EXPECT_TRUE(Drew("Profiles"));
    EXPECT_TRUE(Drew("New Profile")) << "slot 0 is the empty slot";
    EXPECT_TRUE(Slot(menu, 0).w > 0);
    EXPECT_TRUE(menu.selector.profileButtons[0]->IsEnabled());
    for (int i : {1, 2}) {
        EXPECT_FALSE(menu.selector.profileButtons[static_cast<size_t>(i)]->IsEnabled()) << i;
        EXPECT_TRUE(menu.selector.profileButtons[static_cast<size_t>(i)]->textKey.empty()) << i;
    }
    EXPECT_EQ(rec.Count("ui/x.png"), 0) << "no delete button without profiles";

    // Escape goes on to the game (which opens the options over the window) and never closes the
    // window.
    EXPECT_FALSE(menu.Key(1, SDLK_ESCAPE)) << "the game takes the key and opens the options";
    EXPECT_FALSE(menu.Key(2, SDLK_ESCAPE));
    EXPECT_EQ(menu.pendingAction, -1);
    Pad(menu, SDL_CONTROLLER_BUTTON_B);
    Click(menu, 5, 5);
    EXPECT_TRUE(menu.selector.open);
    EXPECT_FALSE(menu.selector.creating);

    // The keyboard alone gets past the window: Return opens the new-profile form, and Return there
    // creates the typed profile.
    SetMouseInputMode();
    menu.MouseMove(-1, -1);
    Draw(menu.selector);
    PressKey(menu, SDLK_RETURN);
    ASSERT_TRUE(menu.selector.creating) << "Return takes the only entry, the new profile";
    TypeText(menu, "Keys");
    Draw(menu.selector);
    PressKey(menu, SDLK_RETURN);
    EXPECT_FALSE(menu.selector.open);
    ASSERT_TRUE(HasCurrentProfile());
    EXPECT_EQ(GetProfile("")->GetVisibleName(), "Keys");
    EXPECT_EQ(menu.pendingAction, -1);
}

// Profile folders brought from elsewhere can make more profiles than the three slots: the slots
// scroll over the list by the arrow keys, the wheel and the scroll bar, and the last profile can be
// chosen; reopened, the window shows the current profile.
TEST_F(ProfileSelectorTest, MoreProfilesThanSlotsScrollIntoViewAndCanBeChosen)
{
    for (const char* name : {"Ash", "Birch", "Cedar", "Dogwood", "Elm"})
        ASSERT_TRUE(CreateProfile(name, true));
    const std::vector<std::string> ids = GetProfileIds();
    const std::vector<std::string> names = GetProfileNames();
    ASSERT_EQ(ids.size(), 5u);
    enum Way { ARROWS, WHEEL, SCROLL_BAR };
    for (Way way : {ARROWS, WHEEL, SCROLL_BAR}) {
        SCOPED_TRACE(way);
        MainMenu menu{g_ActiveLua};
        SetMouseInputMode();
        menu.selector.Open();
        menu.selector.firstShown = 0;
        Draw(menu.selector);
        EXPECT_TRUE(Drew(names[0]));
        EXPECT_FALSE(Drew(names[3]));
        EXPECT_FALSE(Drew(names[4]));
        EXPECT_FALSE(Drew("New Profile")) << "no new-profile entry with three profiles or more";
        ASSERT_GT(menu.selector.scrollTrack.w, 0) << "a scroll bar shows that there is more";
        const Rect2D window = menu.selector.selectorWindow.GetRect();
        EXPECT_LE(menu.selector.scrollTrack.x + menu.selector.scrollTrack.w, window.x + window.w);
        EXPECT_GE(menu.selector.scrollTrack.x, DeleteButton(menu, 0).x + DeleteButton(menu, 0).w);
        switch (way) {
        case ARROWS:
            // The frame loop tells the window the pointer's unchanged place every frame; that
            // does not put out what the keys lit.
            menu.MouseMove(5, 5);
            for (int i = 0; i < 6; ++i) {
                PressKey(menu, SDLK_DOWN);
                menu.MouseMove(5, 5);
            }
            EXPECT_EQ(menu.selector.selected, 4);
            break;
        case WHEEL:
            for (int i = 0; i < 4; ++i)
                Wheel(menu, true);
            break;
        case SCROLL_BAR: {
            const Rect2D bar = menu.selector.scrollTrack;
            Click(menu, bar.x + bar.w / 2, bar.y + bar.h - 2);
            break;
        }
        }
        EXPECT_EQ(menu.selector.firstShown, 2) << "the last profile stands in the bottom slot";
        Draw(menu.selector);
        EXPECT_TRUE(Drew(names[4]));
        EXPECT_FALSE(Drew(names[1]));
        if (way == ARROWS)
            PressKey(menu, SDLK_RETURN);
        else
            Click(menu, Centre(Slot(menu, 2)).x, Centre(Slot(menu, 2)).y);
        EXPECT_FALSE(menu.selector.open);
        EXPECT_EQ(GetCurrentProfileId(), ids[4]);
        // And back up: the wheel and the arrows stop at the first entry.
        menu.selector.Open();
        EXPECT_EQ(menu.selector.firstShown, 2) << "the current profile is in view";
        for (int i = 0; i < 4; ++i)
            Wheel(menu, false);
        EXPECT_EQ(menu.selector.firstShown, 0);
    }
}

// A name as wide as a name may be (fourteen capital Ws) stays inside its slot, clear of the delete
// button beside it.
TEST_F(ProfileSelectorTest, AWideNameStaysInsideItsSlot)
{
    ASSERT_TRUE(CreateProfile("WWWWWWWWWWWWWW", true));
    ProfileSelector s{g_ActiveLua};
    SetMouseInputMode();
    s.Open();
    Draw(s);
    const Rect2D slot = s.profileButtons[0]->hitRect;
    const DrawCall* name = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && c.image.rfind("WWW", 0) == 0)
            name = &c;
    ASSERT_NE(name, nullptr);
    EXPECT_GE(name->bx, slot.x) << name->image;
    EXPECT_LE(name->bx + name->w, slot.x + slot.w) << name->image;
    EXPECT_LT(name->bx + name->w, s.deleteButtons[0]->hitRect.x);
}

TEST_F(ProfileSelectorTest, TypedProfileIsCreatedWithEnterAndChosenAgainAfterARestart)
{
    {
        MainMenu menu{g_ActiveLua};
        menu.Update();
        StartNewProfile(menu);
        EXPECT_EQ(menu.selector.nameField.GetText(), "Alpha") << "the first free proposal";
        EXPECT_TRUE(menu.selector.tipsToggle.checked);
        ClearField(menu);
        EXPECT_TRUE(Drew("Type a name for the profile"));
        TypeText(menu, "Mira K");
        Draw(menu.selector);  // the field takes the typed text after drawing it
        Draw(menu.selector);
        EXPECT_TRUE(Drew("Mira K"));
        EXPECT_FALSE(Drew("Type a name for the profile"));
        EXPECT_NE(rec.IndexOf("Create"), -1);
        PressKey(menu, SDLK_RETURN);
        EXPECT_FALSE(menu.selector.open);
        EXPECT_FALSE(menu.selector.confirm.open);
        EXPECT_TRUE(HasCurrentProfile());
        EXPECT_EQ(GetProfile("")->GetVisibleName(), "Mira K");
        EXPECT_EQ(TextBox::GetActiveCount(), 0) << "typing ended";
        // The release of Enter stays with the title screen, and nothing reopens the selector.
        menu.Update();
        EXPECT_FALSE(menu.selector.open);
    }
    std::string id = GetCurrentProfileId();
    Restart();
    EXPECT_EQ(GetCurrentProfileId(), id);
    MainMenu again{g_ActiveLua};
    again.Update();
    EXPECT_FALSE(again.selector.open) << "a chosen profile is kept over a restart";
}

// The new-profile form takes the keyboard as it opens: a name typed at once (up to the longest a
// name may be) replaces the proposed one and Enter creates it; an edit of the proposal (Backspace
// first) keeps what it made.
TEST_F(ProfileSelectorTest, TheNewProfileFormTakesTheKeysAsItOpens)
{
    struct Case {
        const char* name;
        bool backspaceFirst;
        const char* typed;
    };
    const Case cases[] = {
        {"typed at once", false, "Hunt"},
        {"a name of the longest length", false, "Fourteen Chars"},
        {"the proposal edited", true, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu menu{g_ActiveLua};
        menu.Update();
        if (!menu.selector.open)
            menu.selector.Open();
        Draw(menu.selector);
        const int slot = static_cast<int>(GetProfileIds().size());
        Click(menu, Centre(Slot(menu, slot)).x, Centre(Slot(menu, slot)).y);
        ASSERT_TRUE(menu.selector.creating);
        EXPECT_TRUE(menu.selector.nameField.IsActive()) << "the field has the keys without a click";
        const std::string proposal = menu.selector.nameField.GetText();
        ASSERT_FALSE(proposal.empty());
        if (c.backspaceFirst)
            PressKey(menu, SDLK_BACKSPACE);
        TypeText(menu, c.typed);
        const std::string created =
            c.backspaceFirst ? proposal.substr(0, proposal.size() - 1) + c.typed : std::string(c.typed);
        Draw(menu.selector);
        PressKey(menu, SDLK_RETURN);
        EXPECT_FALSE(menu.selector.open);
        ASSERT_TRUE(HasCurrentProfile());
        EXPECT_EQ(GetProfile("")->GetVisibleName(), created);
        EXPECT_EQ(TextBox::GetActiveCount(), 0) << "typing ended";
    }
}

TEST_F(ProfileSelectorTest, NameChecksHideTheCreateButtonAndRefuseEnter)
{
    ASSERT_TRUE(CreateProfile("Taken", true));
    MainMenu menu{g_ActiveLua};
    menu.selector.Open();
    StartNewProfile(menu);
    ClearField(menu);
    struct Case {
        const char* typed;
        const char* warning;
    };
    for (const Case& c : {Case{"Taken", "A profile with this name already exists"},
                          Case{"", "Type a name for the profile"}, Case{"taken", ""}}) {
        ClearField(menu);
        TypeText(menu, c.typed);
        Draw(menu.selector);
        Draw(menu.selector);
        bool warned = std::string(c.warning).size() > 0;
        EXPECT_EQ(Drew("A profile with this name already exists") || Drew("Type a name for the profile"), warned)
            << c.typed;
        if (warned) {
            EXPECT_TRUE(Drew(c.warning)) << c.typed;
        }
        EXPECT_EQ(menu.selector.createButton.IsEnabled(), !warned) << c.typed;
        EXPECT_EQ(Drew("Create"), !warned) << "the create button shows only for a valid name: " << c.typed;
        if (warned) {
            PressKey(menu, SDLK_RETURN);
            EXPECT_TRUE(menu.selector.open) << c.typed;
            EXPECT_EQ(GetProfileIds().size(), 1u) << c.typed;
            Click(menu, Centre(menu.selector.nameRect).x, Centre(menu.selector.nameRect).y);
        }
    }
    // Fourteen characters at most.
    ClearField(menu);
    TypeText(menu, "ABCDEFGHIJKLMNO");
    Draw(menu.selector);
    EXPECT_EQ(menu.selector.nameField.GetText(), "ABCDEFGHIJKLMN");
}

TEST_F(ProfileSelectorTest, AFailedSaveWarnsOnBothConfirmingPaths)
{
    for (bool byEnter : {true, false}) {
        ResetProfiles();
        MainMenu menu{g_ActiveLua};
        menu.Update();
        StartNewProfile(menu);
        // From here on nothing can be written.
        GetSaveGameCache().Reset();
        if (byEnter) {
            PressKey(menu, SDLK_RETURN);
        } else {
            Draw(menu.selector);
            Rect2D create = menu.selector.createButton.GetRect();
            Click(menu, create.x + create.w / 2, create.y + create.h / 2);
        }
        EXPECT_TRUE(menu.selector.open) << "enter " << byEnter;
        ASSERT_TRUE(menu.selector.confirm.open) << "enter " << byEnter;
        EXPECT_TRUE(menu.selector.confirm.informOnly);
        EXPECT_EQ(menu.selector.confirm.text, "Warning_NoSave");
        EXPECT_TRUE(menu.selector.saveFailed);
        // Keys wait for the notice; a controller answer closes only the notice, the mouse's OK
        // closes the selector too.
        PressKey(menu, SDLK_ESCAPE);
        EXPECT_TRUE(menu.selector.confirm.open);
        if (byEnter) {
            Pad(menu, SDL_CONTROLLER_BUTTON_A);
            Draw(menu.selector);
            EXPECT_FALSE(menu.selector.confirm.open);
            EXPECT_TRUE(menu.selector.open);
        } else {
            Draw(menu.selector);
            menu.selector.confirm.Layout();
            Click(menu, Centre(menu.selector.confirm.okButton.hitRect).x, Centre(menu.selector.confirm.okButton.hitRect).y);
            EXPECT_FALSE(menu.selector.confirm.open);
            EXPECT_FALSE(menu.selector.open);
            // The failure stays visible under the title screen.
            Draw(menu);
            EXPECT_TRUE(Drew("Progress is not being saved"));
        }
        InitSaveGameCache();
    }
}

TEST_F(ProfileSelectorTest, TheEmptySlotProposesTheFirstFreeName)
{
    for (const char* id : {"Alpha", "Charlie"})
        ASSERT_TRUE(CreateProfile(id, true));
    ProfileSelector s{g_ActiveLua};
    s.Open();
    s.selected = 2;
    s.SelectSlot();
    EXPECT_TRUE(s.creating);
    EXPECT_EQ(s.nameField.GetText(), "Beta");
    s.nameField.SetText("Kept");
    ASSERT_TRUE(CreateProfile("Beta", true));
    s.creating = false;
    s.selected = 3;
    s.SelectSlot();
    EXPECT_EQ(s.nameField.GetText(), "Kept") << "with all three taken the field keeps its text";
}

// A profile's slot shows the name as it was typed: a name that happens to be a text id is not
// translated, and no name is looked up (and logged missing) as one.
TEST_F(ProfileSelectorTest, ProfileSlotsShowTheNamesAsTyped)
{
    for (const char* name : {"Tab_Mech1", "Zulu7"})
        ASSERT_TRUE(CreateProfile(name, true));
    ASSERT_NE(GetText("Tab_Mech1"), "Tab_Mech1");
    ProfileSelector s{g_ActiveLua};
    s.Open();
    test_support::LogCapture logged;
    Draw(s);
    const std::string log = logged.Take();
    EXPECT_TRUE(Drew("Tab_Mech1"));
    EXPECT_TRUE(Drew("Zulu7"));
    EXPECT_FALSE(Drew(GetText("Tab_Mech1"))) << "the name was translated";
    EXPECT_EQ(log.find("Text not found"), std::string::npos) << log;
}

TEST_F(ProfileSelectorTest, DeleteAsksFirstAndTheDeletedCurrentProfileMustBeReplaced)
{
    ASSERT_TRUE(CreateProfile("Other", true));
    ASSERT_TRUE(CreateProfile("Mira", true));
    WriteToDisk();
    MainMenu menu{g_ActiveLua};
    menu.selector.Open();
    Draw(menu.selector);
    EXPECT_EQ(rec.Count("ui/x.png"), 2);
    EXPECT_TRUE(Drew("Other"));
    EXPECT_TRUE(Drew("Mira"));

    // No keeps the profile.
    Click(menu, Centre(DeleteButton(menu, 1)).x, Centre(DeleteButton(menu, 1)).y);
    ASSERT_TRUE(menu.selector.confirm.open);
    EXPECT_EQ(menu.selector.pendingDelete, "Mira");
    Pad(menu, SDL_CONTROLLER_BUTTON_B);
    Draw(menu.selector);
    EXPECT_FALSE(menu.selector.confirm.open);
    EXPECT_EQ(GetProfileIds().size(), 2u);

    // Yes deletes it; it was current, so the window cannot be left any more.
    SetMouseInputMode();
    Draw(menu.selector);
    Click(menu, Centre(DeleteButton(menu, 1)).x, Centre(DeleteButton(menu, 1)).y);
    ASSERT_TRUE(menu.selector.confirm.open);
    menu.selector.confirm.Layout();
    Click(menu, Centre(menu.selector.confirm.yesButton.hitRect).x, Centre(menu.selector.confirm.yesButton.hitRect).y);
    Draw(menu.selector);
    EXPECT_EQ(GetProfileIds(), std::vector<std::string>{"Other"});
    EXPECT_FALSE(HasCurrentProfile());
    WriteToDisk();
    EXPECT_FALSE(OnDisk("profile_Mira/profile.lua"));
    EXPECT_TRUE(OnDisk("profile_Other/profile.lua"));
    PressKey(menu, SDLK_ESCAPE);
    Click(menu, 2, 2);
    EXPECT_TRUE(menu.selector.open);

    // Choosing the remaining profile closes the window.
    Draw(menu.selector);
    Click(menu, Centre(Slot(menu, 0)).x, Centre(Slot(menu, 0)).y);
    EXPECT_FALSE(menu.selector.open);
    EXPECT_EQ(GetCurrentProfileId(), "Other");
}

TEST_F(ProfileSelectorTest, AProfileThatCannotBeDeletedSaysWhereItsFolderIs)
{
    ASSERT_TRUE(CreateProfile("Mira", true));
    MainMenu menu{g_ActiveLua};
    menu.selector.Open();
    Draw(menu.selector);
    menu.selector.ConfirmDelete(0);
    ASSERT_TRUE(menu.selector.confirm.open);
    // The folder went away behind the window's back: the table no longer knows the id.
    menu.selector.pendingDelete = "Gone";
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    Draw(menu.selector);
    ASSERT_TRUE(menu.selector.confirm.open);
    EXPECT_TRUE(menu.selector.confirm.informOnly);
    EXPECT_EQ(menu.selector.confirm.text, GetText("Profile_Delete_Failed") + GetUserFolder(false));
    EXPECT_EQ(GetProfileIds().size(), 1u);
    // Closing the notice deletes nothing.
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    Draw(menu.selector);
    EXPECT_FALSE(menu.selector.confirm.open);
    EXPECT_EQ(GetProfileIds().size(), 1u);
    EXPECT_TRUE(menu.selector.open);
}

TEST_F(ProfileSelectorTest, ControllerMovesOverFilledSlotsAndTheEmptyOne)
{
    ASSERT_TRUE(CreateProfile("One", true));
    MainMenu menu{g_ActiveLua};
    SetGamepadInputMode();
    menu.selector.Open();
    EXPECT_EQ(menu.selector.selected, 0) << "the current profile's slot";
    Draw(menu.selector);
    for (int i = 0; i < 3; ++i)
        Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(menu.selector.selected, 1) << "one profile: slots 0 and 1";
    ResetUiSoundLog();
    Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(widget_test::Played("/ui/general/highlight_button"), 0);
    ASSERT_TRUE(CreateProfile("Two", true));
    ASSERT_TRUE(CreateProfile("Three", true));
    for (int i = 0; i < 3; ++i)
        Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(menu.selector.selected, 2) << "three profiles: slots 0 to 2";
    Draw(menu.selector);
    EXPECT_EQ(rec.Count("ui/x.png"), 0) << "no delete buttons with a controller";
    EXPECT_TRUE(Drew("Delete"));
    // X asks to delete the highlighted profile; A chooses it.
    Pad(menu, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(menu.selector.confirm.open);
    EXPECT_EQ(menu.selector.pendingDelete, "Three");
    Pad(menu, SDL_CONTROLLER_BUTTON_B);
    Draw(menu.selector);
    Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(menu.selector.open);
    EXPECT_EQ(GetCurrentProfileId(), "Two");
}

// The keyboard and the delete question stand over the profile windows and take the controller:
// the window's own row (Create, Type Name, Cancel; Select, Delete, Cancel) stood under theirs.
TEST_F(ProfileSelectorTest, OverTheProfileWindowsOnlyTheOpenWindowsHintRowIsShown)
{
    ASSERT_TRUE(CreateProfile("One", true));
    MainMenu menu{g_ActiveLua};
    SetGamepadInputMode();
    menu.selector.Open();
    Draw(menu.selector);
    ASSERT_TRUE(Drew(GetText("Gamepad_Delete"))) << "the list's row";
    menu.selector.ConfirmDelete(0);
    ASSERT_TRUE(menu.selector.confirm.open);
    Draw(menu.selector);
    EXPECT_FALSE(Drew(GetText("Gamepad_Delete"))) << "the list's row under the question";
    Pad(menu, SDL_CONTROLLER_BUTTON_B);
    Draw(menu.selector);
    ASSERT_FALSE(menu.selector.confirm.open);
    ASSERT_EQ(GetProfileIds().size(), 1u) << "answered no";

    Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the empty slot
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(menu.selector.creating);
    Draw(menu.selector);
    ASSERT_TRUE(Drew(GetText("Gamepad_Create"))) << "the form's row";
    Pad(menu, SDL_CONTROLLER_BUTTON_Y);
    ASSERT_TRUE(menu.selector.keyboard.open);
    Draw(menu.selector);
    EXPECT_TRUE(Drew(GetText("Gamepad_Select"))) << "the keyboard's row";
    for (const char* id : {"Gamepad_Create", "Gamepad_Rename", "Gamepad_Tutorial_Tips_On"})
        EXPECT_FALSE(Drew(GetText(id))) << id << " under the keyboard";
}

TEST_F(ProfileSelectorTest, TheOnScreenKeyboardNamesANewProfile)
{
    MainMenu menu{g_ActiveLua};
    SetGamepadInputMode();
    menu.Update();
    Draw(menu.selector);
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(menu.selector.creating);
    Draw(menu.selector);
    EXPECT_TRUE(Drew("Tutorial tips: on"));
    Pad(menu, SDL_CONTROLLER_BUTTON_X);
    Draw(menu.selector);
    EXPECT_TRUE(Drew("Tutorial tips: off"));
    Pad(menu, SDL_CONTROLLER_BUTTON_Y);
    ASSERT_TRUE(menu.selector.keyboard.open);
    EXPECT_EQ(menu.selector.keyboard.GetName(), "Alpha") << "the keyboard starts with the field's text";
    for (int i = 0; i < 5; ++i)
        Trigger(menu, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);  // the right trigger deletes
    // "q" is the key below "1"; then "w" to its right.
    Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    Pad(menu, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(menu.selector.nameField.GetText(), "Alpha") << "nothing changes before the name is accepted";
    Pad(menu, SDL_CONTROLLER_BUTTON_X);  // accepts
    EXPECT_FALSE(menu.selector.keyboard.open);
    EXPECT_EQ(menu.selector.nameField.GetText(), "qw");
    Pad(menu, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(menu.selector.open);
    EXPECT_EQ(GetProfile("")->GetVisibleName(), "qw");
    EXPECT_TRUE(GetProfile("")->hide_tutorials) << "tips were switched off";
}

}  // namespace
