/*
 * Paces and routes input for the run's setup screen. An input handler offers an event to the
 * window on top (advanced options, renaming, lists, custom editor) and returns, so the panels
 * underneath never act on it. Once a frame Update moves the timers and collects finished names,
 * then Render shows the result. openTimer fades the screen in and, run backwards, out; `open`
 * falls only when Update sees that backward run end. launchStage is -2 while no launch runs, and
 * any other value keeps clicks and the controller off the panels. The three ways of renaming all
 * end in the current pilot or a mech of currentSquad.
 */
#include "game/hangar/Hangar.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSound.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

namespace {
// Update compares this id with GAME_EVENT_COUNT before asking for the event, so an id outside the
// range is logged instead of looked up.
constexpr int kEventSquadBought = 36;
}  // namespace

// The per-mech vectors run in parallel: index i in each of them belongs to slot i of the squad.
// The input code indexes 0 to 2 without asking for their size, so each needs its three entries
// from here on.
Hangar::Hangar(ActiveLua& env) : lua(&env), squadList(env), pilotList(env), onScreenKeyboard(env), touchRename(env)
{
    for (int i = 0; i < 3; ++i) {
        mechColumns.emplace_back("hangar_mech");
        colourButtons.emplace_back("hangar_color");
        colourPatches.emplace_back("ColorPatch");
        nameFields.emplace_back("hangar_color");
        movementButtons.emplace_back("hangar_info");
        classButtons.emplace_back("hangar_info");
        flyingButtons.emplace_back("hangar_info");
        healthButtons.emplace_back("hangar_info");
        dropTimers.emplace_back(0.5f, false, false);
        dropAnims.emplace_back("hangar_drop");
    }
    for (int i = 0; i < 6; ++i)
        weaponBoxes.emplace_back();
    for (int i = 0; i < 9; ++i)
        editorSlotButtons.emplace_back("hangar_mech");
    // MouseButton later hands this rectangle to the text box as the place to type a pilot's name.
    pilotNameArea = pilotNameField.GetRect();
}

Hangar::~Hangar()
{
    // The units stay with the registry until the next run clears them, as every screen's units do.
}

// False from the moment the closing fade starts, while the `open` field stays true until that fade
// has ended. Code that must run during the fade has to test the field instead.
bool Hangar::IsOpen() const { return open && !(openTimer.running && openTimer.reverse); }

// gamepadColumn is 1 for the pilot column, 2 for the squad column and 0 for neither; without a
// gamepad no column counts as focused.
bool Hangar::IsPilotColumnFocused() const { return IsGamepad() && gamepadColumn == 1; }

bool Hangar::IsSquadColumnFocused() const { return IsGamepad() && gamepadColumn == 2; }

// The touch rename window is not in this list; Update closes it as soon as a gamepad is in use.
bool Hangar::PadHintsCovered() const
{
    return editorOpen || onScreenKeyboard.open || advancedOptions.open || squadList.open || pilotList.open;
}

// Dropping the handle after the stop leaves an empty instance, so a second call does nothing.
void Hangar::StopStartSound()
{
    if (startSound) {
        startSound.Stop(SoundRuntime::STOP_IMMEDIATE);
        startSound = SoundRuntime::EventInstance();
    }
}

// Resets what an earlier visit may have left (controller focus, launch state, fade direction) and
// rebuilds the catalogue and roster. The names come last because they work on the pilots and squad
// that BuildRoster prepares.
void Hangar::Open()
{
    sceneTimer = AnimTracker(4.0f, true, true);
    advancedOptions.Close();
    // Item 7 is the resting value, with no single entry of the squad column picked; Back closes
    // the screen only from here.
    gamepadItem = 7;
    gamepadColumn = 0;
    BuildCustomOptions();
    startSound = SoundRuntime::EventInstance();
    PlaySound("/ui/general/pre_start_game");
    hangarImage = "strategy/hangar_main.png";
    BuildRoster();
    open = true;
    // The direction is cleared before the start so that the fade runs forwards even if the last
    // run of this timer was a closing one.
    openTimer.reverse = false;
    openTimer.Start(0.0f);
    launchRequest = false;
    ResetLaunch();
    // Remembering the language here keeps Update from treating the first frame as a language
    // change.
    namesLanguage = currentLanguage;
    for (const std::shared_ptr<Pilot>& p : pilots)
        p->ResetName(namesLanguage, namesLanguage);
    currentSquad.ClearUndisplayableNames(currentLanguage);
    Log("Hangar: opened with squad %d (%s)\n", squadIndex, currentSquad.GetName().c_str());
}

// Stores what was typed in the text box: target 3 is the pilot and 0 to 2 are the squad's mechs.
// If the target no longer exists, for example 3 with no pilots, the text is dropped, but input
// still ends.
void Hangar::CommitRename()
{
    // With no input active this does nothing, which lets Update call it on each gamepad frame and
    // MouseButton on each press.
    if (!textBox.IsActive())
        return;
    std::string text = textBox.GetText();
    if (renameTarget == 3 && !pilots.empty()) {
        pilots[static_cast<size_t>(pilotSlot)]->Rename(text);
        Log("Hangar: pilot renamed to %s\n", pilots[static_cast<size_t>(pilotSlot)]->GetName().c_str());
    } else if (renameTarget >= 0 && renameTarget < static_cast<int>(currentSquad.mechs.size())) {
        currentSquad.mechs[static_cast<size_t>(renameTarget)]->SetMechName(text);
        // Must follow SetMechName, because the remembered name is read back from the mech and not
        // from the typed text.
        RememberMechName(currentSquad.mechs[static_cast<size_t>(renameTarget)]);
        Log("Hangar: mech %d renamed to %s\n", renameTarget, text.c_str());
    }
    textBox.StopInput();
    renameTarget = -1;
}

// A null mech in the keyboard window means the pilot is being renamed. With neither a mech nor a
// pilot the call reaches RememberMechName with null, which does nothing.
void Hangar::TakeOnScreenRenameResult()
{
    if (!onScreenKeyboard.open || !onScreenKeyboard.accepted)
        return;
    // Cleared before the name is used, so one confirmation is taken once.
    onScreenKeyboard.accepted = false;
    if (!onScreenKeyboard.mech && !pilots.empty())
        pilots[static_cast<size_t>(pilotSlot)]->Rename(onScreenKeyboard.GetName());
    else
        RememberMechName(onScreenKeyboard.mech);
    onScreenKeyboard.Close();
}

// Finds the mech's slot by pointer and files its custom name under squad, slot and type. The
// second mech of squad 2 with type X gets the key "2|1|X". A null mech, or one outside the current
// squad, changes nothing.
void Hangar::RememberMechName(const Pawn* mech)
{
    for (size_t slot = 0; mech && slot < currentSquad.mechs.size(); ++slot) {
        if (currentSquad.mechs[slot] != mech)
            continue;
        const std::string key = std::to_string(squadIndex) + "|" + std::to_string(slot) + "|" + mech->GetType();
        // An empty custom name removes the entry, so a cleared name does not come back later.
        if (mech->GetCustomName().empty())
            givenMechNames.erase(key);
        else
            givenMechNames[key] = mech->GetCustomName();
    }
}

// Builds the same key as RememberMechName; the two formats must stay alike or stored names are no
// longer found. An empty result means that no name was given.
std::string Hangar::GivenMechName(int squad, size_t slot, const std::string& type) const
{
    auto it = givenMechNames.find(std::to_string(squad) + "|" + std::to_string(slot) + "|" + type);
    return it == givenMechNames.end() ? std::string() : it->second;
}

// The touch window's counterpart of TakeOnScreenRenameResult. Update polls it each frame, since
// the mouse and key handlers only forward input to that window and do not look at its result.
void Hangar::TakePhoneRenameResult()
{
    if (!touchRename.open || !touchRename.accepted)
        return;
    touchRename.accepted = false;
    if (!touchRename.mech && !pilots.empty())
        pilots[static_cast<size_t>(pilotSlot)]->Rename(touchRename.GetName());
    else
        RememberMechName(touchRename.mech);
    touchRename.Close();
}

void Hangar::OpenCustomEditor(bool gamepad)
{
    editorOpen = true;
    // Editing starts from the squad last applied, so picks abandoned in an earlier visit to the
    // editor are forgotten.
    customPicks = appliedCustomPicks;
    if (gamepad)
        gamepadOption = 0;
    PlayUiSound("/ui/general/button_confirm");
}

// Steps run in a fixed order: language, events, input device, console commands, fade, then the
// moving scene. The scene part is skipped while nothing of the hangar can be seen.
void Hangar::Update()
{
    // A hangar that is closing keeps its old names; the next Open resets them for the language of
    // that moment.
    if (open && !(openTimer.running && openTimer.reverse) && currentLanguage != namesLanguage) {
        // ResetName gets both the old and the new language, so namesLanguage may only be
        // overwritten after this loop.
        for (const std::shared_ptr<Pilot>& p : pilots)
            p->ResetName(namesLanguage, currentLanguage);
        currentSquad.RefreshNames(currentLanguage);
        namesLanguage = currentLanguage;
    }
    // A purchase can unlock mechs while the screen is open, so the catalogue is rebuilt at once
    // and not only on the next Open.
    if (GAME_EVENT_COUNT <= kEventSquadBought)
        Log("Error: Tried to retrieve invalid event id\n");
    else if (open && GameEventFired(kEventSquadBought))
        BuildCustomOptions();
    // Changing the input device closes the rename window of the other device. Text in the text box
    // is committed, not lost.
    if (IsGamepad()) {
        CommitRename();
        if (touchRename.open)
            touchRename.Close();
    } else {
        gamepadColumn = 0;
        if (onScreenKeyboard.open)
            onScreenKeyboard.Close();
    }
    // The picked item has meaning only in the squad column, so leaving that column, or the
    // gamepad, returns it to rest.
    if (!(IsGamepad() && gamepadColumn == 2))
        gamepadItem = 7;
    textBox.Update();
    if (open) {
        if (Console::IsCommand("advanced"))
            advancedOptions.Open();
        else if (Console::IsCommand("drop"))
            BeginLaunch();
        else if (Console::IsCommand("undrop"))
            ResetLaunch();
    }
    openTimer.Update();
    // A timer that is still marked reverse but no longer runs has just finished the closing fade.
    // This is the one place in these handlers where `open` becomes false.
    if (openTimer.reverse && !openTimer.running && open) {
        open = false;
        openTimer.Stop();
        // Time zero makes MouseMove treat the screen as not ready and gives SceneOpacity 0 until
        // the next opening.
        openTimer.time = 0.0f;
        openTimer.reverse = false;
        launchRequest = false;
        // From stage 2 on the launch sound is left playing after the screen has closed; before
        // that, closing cuts it off.
        if (launchStage < 2)
            StopStartSound();
    }
    // What the drawing shows moves here, once a frame: the drawing only reads it, so that it may
    // run twice in a frame (once recorded, to see whether a kept picture still holds) and change
    // nothing.
    if (!open || SceneOpacity() <= 0.0f)
        return;
    // During a launch the panels fade by 0.09375 for each unit of g_fFrameDelta, so full opacity
    // is gone after about 10.7 units. The max stops it at zero.
    if (launchStage != -2)
        interfaceOpacity = std::max(0.0f, interfaceOpacity - g_fFrameDelta * 0.0625f * 1.5f);
    if (pilotMoveTimer.running)
        pilotMoveTimer.Update();
    if (touchRename.open)
        TakePhoneRenameResult();
    StepScene();
}

void Hangar::Render()
{
    // MouseMove ignores the pointer inside this area, so the area from the last drawing must not
    // linger.
    hoverBlockArea = Rect2D(0, 0, 0, 0);
    // A duration of zero counts as finished, which also avoids a division by zero.
    float progress = openTimer.duration > 0.0f ? std::clamp(openTimer.time / openTimer.duration, 0.0f, 1.0f) : 1.0f;
    if (!open || progress <= 0.0f)
        return;
    // While closing, the scene fades without its panels; only the scene, the tooltip and any open
    // window are still drawn.
    bool closing = openTimer.reverse && openTimer.running;
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, SceneOpacity()));
    // The squad and pilot lists black out the whole screen (at the interface's opacity): the scene
    // and the panels under them are not drawn.
    const bool listCovers = (squadList.open ? squadList.CoversWindow() : !editorOpen && pilotList.CoversWindow()) &&
                            interfaceOpacity >= 1.0f;
    DrawScreenStack({
        {true, false,
         [this, closing] {
             DrawScene();
             PushColor(GL_Color(1.0f, 1.0f, 1.0f, interfaceOpacity));
             if (!closing) {
                 DrawButtons();
                 DrawPilotPanel();
                 DrawSquadPanel();
             }
             DrawHoverTooltip();
             PopColor();
         }},
        {true, listCovers,
         [this] {
             PushColor(GL_Color(1.0f, 1.0f, 1.0f, interfaceOpacity));
             // One window at most is drawn, in this order of precedence.
             if (squadList.open) {
                 squadList.Render();
             } else if (editorOpen) {
                 DrawCustomEditor();
             } else if (pilotList.open) {
                 pilotList.Render();
             } else if (onScreenKeyboard.open) {
                 onScreenKeyboard.Render();
             } else if (touchRename.open) {
                 touchRename.Render();
             }
             PopColor();
         }},
    });
    PopColor();
    // Drawn last and after the fade's colour is popped, so it lies over both layers and does not
    // take on their opacity.
    if (advancedOptions.open)
        advancedOptions.Render();
}

float Hangar::SceneOpacity() const
{
    const float progress =
        openTimer.duration > 0.0f ? std::clamp(openTimer.time / openTimer.duration, 0.0f, 1.0f) : 1.0f;
    return std::min(1.0f, 1.5f * progress);
}

bool Hangar::CoversWindow() const
{
    // The scene's backdrop fills the whole screen first, at the opening fade's opacity. A hangar
    // that closes fades out (the title shows through), and one that opens only grows more opaque
    // until its drawing this frame.
    return open && !openTimer.reverse && SceneOpacity() >= 1.0f;
}

// Hands the pointer to the topmost window, or else to the buttons that apply to the current squad.
// Later clicks rely on the hover state set here.
void Hangar::MouseMove(int x, int y)
{
    if (advancedOptions.open) {
        advancedOptions.MouseMove(x, y);
        return;
    }
    if (touchRename.open) {
        touchRename.MouseMove(x, y);
        return;
    }
    if (IsGamepad() || hoverBlockArea.Contains(x, y))
        return;
    // During a fade the buttons are told that the pointer is off the screen, so none of them
    // lights up. Open windows below this point get the same position.
    if (openTimer.running || openTimer.time <= 0.0f) {
        x = -1;
        y = -1;
    }
    if (editorOpen) {
        // The last option of the catalogue stands for the whole TechnoVek class: while it is
        // locked, that class gets no pointer, no clicks and no controller focus.
        bool lastUnlocked = !mechOptions.empty() && mechOptions.back().unlocked;
        if (selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size())) {
            CustomClassGroup& g = classGroups[static_cast<size_t>(selectedClass)];
            for (size_t i = 0; i < g.buttons.size(); ++i) {
                const CustomMechOption& o = mechOptions[static_cast<size_t>(g.optionIndexes[i])];
                if (o.mechClass == "TechnoVek" && !lastUnlocked)
                    break;
                g.buttons[i].MouseMove(x, y, false);
            }
        }
        for (Button& b : editorSlotButtons)
            b.MouseMove(x, y, false);
        for (TamselButton& b : classHeaderButtons)
            b.MouseMove(x, y, false);
        editorConfirmButton.MouseMove(x, y, false);
        return;
    }
    if (squadList.open) {
        squadList.MouseMove(x, y);
        return;
    }
    if (pilotList.open) {
        pilotList.MouseMove(x, y);
        return;
    }
    if (!currentSquad.mechs.empty()) {
        for (int i = 0; i < 3; ++i) {
            colourButtons[static_cast<size_t>(i)].MouseMove(x, y, false);
            nameFields[static_cast<size_t>(i)].MouseMove(x, y, false);
            movementButtons[static_cast<size_t>(i)].MouseMove(x, y, false);
            healthButtons[static_cast<size_t>(i)].MouseMove(x, y, false);
            classButtons[static_cast<size_t>(i)].MouseMove(x, y, false);
            flyingButtons[static_cast<size_t>(i)].MouseMove(x, y, false);
        }
        for (Button& b : weaponBoxes)
            b.MouseMove(x, y, false);
    }
    achievements.MouseMove(x, y);
    startButton.MouseMove(x, y, false);
    backButton.MouseMove(x, y, false);
    squadButton.MouseMove(x, y, false);
    // A TechnoVek in the pilot's slot takes the pilot controls out of use, so they do not hear the
    // pointer. An empty squad or a slot beyond its end counts as no TechnoVek.
    bool pilotMechIsVek = !currentSquad.mechs.empty() && pilotSlot < static_cast<int>(currentSquad.mechs.size()) &&
                          currentSquad.mechs[static_cast<size_t>(pilotSlot)]->IsTechnoVek();
    if (!pilotMechIsVek) {
        pilotsButton.MouseMove(x, y, false);
        randomPilotButton.MouseMove(x, y, false);
        pilotNameField.MouseMove(x, y, false);
        movePilotButton.MouseMove(x, y, false);
    }
    // Squad index 8 is the random squad, with its two rerolls, and 9 is the custom one, with its
    // editor button.
    if (squadIndex == 8) {
        balancedRerollButton.MouseMove(x, y, false);
        chaosRerollButton.MouseMove(x, y, false);
    }
    if (squadIndex == 9)
        recustomButton.MouseMove(x, y, false);
}

// Passes the click to the window on top, then to the panels. A release triggers buttons, and a
// press starts or ends typing a name.
void Hangar::MouseButton(int action, int button)
{
    if (advancedOptions.open) {
        advancedOptions.MouseButton(action, button);
        // The dialog only raises a flag; the launch begins here, and clearing the flag first keeps
        // a later click from starting it again.
        if (advancedOptions.startRequested) {
            advancedOptions.startRequested = false;
            BeginLaunch();
        }
        return;
    }
    if (touchRename.open) {
        touchRename.MouseButton(action, button);
        return;
    }
    if (launchStage != -2)
        return;
    if (editorOpen) {
        EditorMouseButton(action, button);
        return;
    }
    if (button != MOUSE_LEFT)
        return;
    if (squadList.open) {
        squadList.MouseButton(action, MOUSE_LEFT);
        // The list's choice is picked up straight after the click that may have made it.
        TakeSquadListChoice();
        return;
    } else if (pilotList.open) {
        pilotList.MouseButton(action, MOUSE_LEFT);
        TakePilotListChoice();
        return;
    }
    // The hangar's buttons act on the release over the button that was pressed; the name fields
    // take the press.
    enum { RECUSTOM, BALANCED, CHAOS, SQUAD, PILOTS, RANDOM_PILOT, START, BACK, MOVE_PILOT };
    // The enum above names positions in this list, so the two must keep the same order: hit 3 is
    // SQUAD and squadButton is the entry at index 3.
    const int hit = FeedMouseButtons({&recustomButton, &balancedRerollButton, &chaosRerollButton, &squadButton,
                                      &pilotsButton, &randomPilotButton, &startButton, &backButton, &movePilotButton},
                                     action, button);
    const int colour = FeedMouseButtonList(colourButtons, action, button);
    if (action == INPUT_RELEASED) {
        bool handled = true;
        // The squad index is tested again, because the recustom and reroll buttons are fed
        // whatever the squad is.
        if (hit == RECUSTOM && squadIndex == 9) {
            OpenCustomEditor(false);
        } else if ((hit == BALANCED || hit == CHAOS) && squadIndex == 8) {
            RerollRandomSquad(hit == CHAOS);
            PlayUiSound("/ui/general/button_confirm");
        } else if (hit == SQUAD) {
            squadList.Open();
            PlayUiSound("/ui/map/window_open");
        } else if (hit == PILOTS) {
            pilotList.OpenList(0);
            PlayUiSound("/ui/map/window_open");
        } else if (hit == RANDOM_PILOT) {
            RandomizePilot();
        } else if (hit == START) {
            advancedOptions.Open();
            return;
        } else if (hit == BACK && !IsGamepad()) {
            openTimer.StartReverse(openTimer.duration);
        } else {
            handled = false;
        }
        if (handled)
            ResetMousePosition();
        // A squad may hold fewer than three mechs, so a colour button without a mech behind it is
        // ignored. The others open the touch rename window for their mech.
        if (colour != -1 && colour < static_cast<int>(currentSquad.mechs.size()) && colour < 3) {
            touchRename.OpenForMech(currentSquad.mechs[static_cast<size_t>(colour)], true);
            PlayUiSound("/ui/general/button_confirm");
            ResetMousePosition();
        }
        if (hit == MOVE_PILOT) {
            MovePilot();
            PlayUiSound("/ui/general/button_confirm");
        }
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    int target = -1;
    Rect2D targetRect;
    if (pilotNameField.IsHovered() && pilotNameField.IsEnabled()) {
        target = 3;
        targetRect = pilotNameArea;
        PlayUiSound("/ui/general/button_confirm");
        ResetMousePosition();
    }
    for (int i = 0; i < static_cast<int>(currentSquad.mechs.size()) && i < 3; ++i) {
        if (nameFields[static_cast<size_t>(i)].IsHovered() && nameFields[static_cast<size_t>(i)].IsEnabled()) {
            target = i;
            targetRect = nameFields[static_cast<size_t>(i)].GetRect();
            PlayUiSound("/ui/general/button_confirm");
            ResetMousePosition();
        }
    }
    // Runs before renameTarget changes, because it writes to the old target; otherwise the old
    // text would land on the newly chosen name. It also means that a press elsewhere finishes the
    // typing.
    CommitRename();
    if (target != -1) {
        renameTarget = target;
        if (target == 3)
            textBox.SetText(pilots[static_cast<size_t>(pilotSlot)]->GetName());
        else
            textBox.SetText(currentSquad.mechs[static_cast<size_t>(target)]->GetMechName());
        textBox.StartInput(targetRect);
    }
}

// Handles the controller in layers: open windows first, then the custom editor, then column
// changes, and last the focused column's own buttons.
void Hangar::ControllerButton(int action, int button)
{
    // Idle is -2, so this turns away input in all stages of a launch.
    if (launchStage >= -1)
        return;
    // Noted before any window takes the event, so a release while a window is open does not leave
    // the button marked as held.
    if (button == 9)
        leftShoulderHeld = action == INPUT_PRESSED;
    if (advancedOptions.open) {
        advancedOptions.ControllerButton(action, button);
        if (advancedOptions.startRequested) {
            advancedOptions.startRequested = false;
            BeginLaunch();
        }
        return;
    }
    if (onScreenKeyboard.open) {
        onScreenKeyboard.ControllerButton(action, button);
        TakeOnScreenRenameResult();
        return;
    }
    if (squadList.open) {
        squadList.ControllerButton(action, button);
        // Focus is put on the column that the list belongs to, so the player is back there when it
        // closes.
        gamepadColumn = 2;
        TakeSquadListChoice();
        return;
    }
    if (pilotList.open) {
        pilotList.ControllerButton(action, button);
        gamepadColumn = 1;
        TakePilotListChoice();
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    if (editorOpen) {
        const bool lastUnlocked = !mechOptions.empty() && mechOptions.back().unlocked;
        const int pages = static_cast<int>(classGroups.size());
        if (button == 1) {
            CloseCustomEditor();
        } else if (button == 6) {
            // Exactly three picks are needed; with fewer the button does nothing and the editor
            // stays open.
            if (customPicks.size() == 3) {
                ApplyCustomSquad();
                CloseCustomEditor();
            }
        } else if (button == 0 || button == 2) {
            if (gamepadOption >= 0 && gamepadOption < static_cast<int>(mechOptions.size()) &&
                mechOptions[static_cast<size_t>(gamepadOption)].unlocked)
                ToggleCustomMech(gamepadOption, button == 2);
        } else if ((button == 16 || button == 17) && pages > 0) {
            // Pages wrap at both ends. With three pages, button 17 goes from page 0 to 2 and
            // button 16 from page 2 to 0.
            selectedClass = button == 17 ? (selectedClass <= 0 ? pages - 1 : selectedClass - 1)
                                         : (selectedClass >= pages - 1 ? 0 : selectedClass + 1);
            SelectFirstOptionOfClass();
        } else if (button >= 19 && button <= 22 && selectedClass >= 0 && selectedClass < pages) {
            // The page is a grid of six columns.
            const std::vector<int>& list = classGroups[static_cast<size_t>(selectedClass)].optionIndexes;
            const int n = static_cast<int>(list.size());
            auto at = std::find(list.begin(), list.end(), gamepadOption);
            // An option that is not on this page counts as position 0, so movement starts from the
            // top left.
            const int p = at == list.end() ? 0 : static_cast<int>(at - list.begin());
            int next = p;
            // Moves down only if another row exists and stops at the last entry. With 8 options
            // there are (8 + 5) / 6 = 2 rows: from 4 the target is min(10, 7) = 7, and from 7
            // there is no row below.
            if (button == 20 && p / 6 + 1 < (n + 5) / 6)
                next = std::min(p + 6, n - 1);
            else if (button == 22)
                next = p + 1;
            else if (button == 21 && p > 0)
                next = p - 1;
            else if (button == 19 && p >= 6)
                next = p - 6;
            // This bound also stops the step to the right from the last entry, where next equals
            // n.
            if (next != p && next < n) {
                int option = list[static_cast<size_t>(next)];
                bool hidden = option < 0 || option >= static_cast<int>(mechOptions.size()) ||
                              (mechOptions[static_cast<size_t>(option)].mechClass == "TechnoVek" && !lastUnlocked);
                if (!hidden)
                    gamepadOption = option;
            }
        }
        return;
    }
    // The old column is kept to tell whether the press moved the focus, which decides the sound.
    // The same press then goes on to the column's own handling below.
    int column = gamepadColumn;
    // Button 21 leaves the squad column only from item 3 upwards; on items 0 to 2 it moves within
    // that column.
    if (button == 16 || button == 22)
        gamepadColumn = 2;
    else if (button == 17 || (button == 21 && gamepadItem >= 3))
        gamepadColumn = 1;
    if (column != gamepadColumn)
        PlayUiSound("/ui/general/button_confirm");
    if (button == 6 && !currentSquad.mechs.empty()) {
        advancedOptions.Open();
        return;
    }
    // Back works in two steps: the first press drops the picked item, the next one starts the
    // closing fade.
    if (button == 1) {
        if (gamepadItem != 7)
            gamepadItem = 7;
        else
            openTimer.StartReverse(openTimer.duration);
        return;
    }
    if (IsPilotColumnFocused()) {
        if (button == 3) {
            MovePilot();
            pilotMoveTimer.Start(0.0f);
            PlayUiSound("/ui/general/button_confirm");
        } else if (button == 2 && pilotList.CountAvailablePilots() > 1) {
            RandomizePilot();
        } else if (button == 0) {
            pilotList.OpenList(0);
            PlayUiSound("/ui/map/window_open");
        } else if (button == 4 && !pilots.empty()) {
            onScreenKeyboard.OpenWithName(pilots[static_cast<size_t>(pilotSlot)]->GetName(), nullptr);
            // Covers a keyboard that reports an accepted name as soon as it opens; otherwise the
            // call returns without effect.
            TakeOnScreenRenameResult();
        }
    } else if (IsSquadColumnFocused()) {
        // Items 4 to 6 are the three mechs, 0 to 3 are reached sideways from 3, and 7 is the
        // resting place. Button 20 cycles 7, 3, 4, 5, 6 and back to 7, and button 19 goes the
        // other way round.
        int p = gamepadItem;
        int item = p;
        if (button == 3 && squadIndex == 8) {
            RerollRandomSquad(true);
            PlayUiSound("/ui/general/button_confirm");
        } else if (button == 3 && squadIndex == 9) {
            OpenCustomEditor(true);
        } else if (button == 0) {
            squadList.Open();
            item = 7;
            PlayUiSound("/ui/map/window_open");
        } else if (button == 20 || (button == 21 && p <= 2)) {
            item = p + 1;
        } else if (button == 19) {
            item = p > 3 ? p - 1 : 7;
        } else if (button == 22 && p > 0 && p <= 3) {
            item = p - 1;
        }
        if (item < 0)
            item = 7;
        // Only a step down from 7 gives 8; it enters the column at item 3.
        if (item > 7)
            item = 3;
        // Without mechs the items 4 to 6 have nothing to show, so moving up skips to 3 and moving
        // down to 7.
        if (currentSquad.mechs.empty() && item >= 4 && item <= 6)
            item = button == 19 ? 3 : 7;
        // Subtracting 4 turns the item into a squad slot: item 5 is the mech in slot 1.
        if (button == 4 && item >= 4 && item <= 6 && item - 4 < static_cast<int>(currentSquad.mechs.size())) {
            onScreenKeyboard.OpenForMech(currentSquad.mechs[static_cast<size_t>(item - 4)]);
            TakeOnScreenRenameResult();
        }
        // The sound plays only when the focus really moved.
        if (item != gamepadItem) {
            gamepadItem = item;
            PlayUiSound("/ui/general/highlight_button");
        }
    }
}

void Hangar::Key(int action, int key)
{
    if (advancedOptions.open) {
        advancedOptions.Key(action, key);
        return;
    }
    if (touchRename.open) {
        touchRename.Key(action, key);
        return;
    }
    if (squadList.open) {
        squadList.Key(action, key);
        return;
    }
    if (pilotList.open) {
        pilotList.Key(action, key);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    // Escape and the Android Back key undo one layer at a time: typing, then the editor, then the
    // screen itself. Typed text is kept, not thrown away.
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (textBox.IsActive())
            CommitRename();
        else if (editorOpen)
            CloseCustomEditor();
        else
            openTimer.StartReverse(openTimer.duration);
        return;
    }
    if (key == SDLK_RETURN && textBox.IsActive()) {
        // In Chinese, Japanese and Korean, Return may belong to the input method that is composing
        // the text, so there only Ctrl with Return finishes the name.
        bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        if (ctrl || !IsCJKLanguage())
            CommitRename();
    }
}

// The picks are left as they are; OpenCustomEditor replaces them with the applied ones next time.
void Hangar::CloseCustomEditor()
{
    editorOpen = false;
    if (IsTouch())
        ResetMousePosition();
    PlayUiSound("/ui/map/window_close");
}

// Adding allows the same mech several times, up to three picks in all. When three are already set,
// choosing an option removes it instead, and an option that is not among them changes nothing but
// still plays the sound.
void Hangar::ToggleCustomMech(int option, bool remove)
{
    if (!remove && customPicks.size() < 3) {
        customPicks.push_back(option);
        PlayUiSound("/ui/battle/character_select");
        return;
    }
    if (!remove) {
        // Takes out every copy: picks 4, 4, 7 with option 4 become 7.
        customPicks.erase(std::remove(customPicks.begin(), customPicks.end(), option), customPicks.end());
    } else {
        // An explicit removal takes only the first copy: picks 4, 4, 7 with option 4 become 4, 7.
        auto it = std::find(customPicks.begin(), customPicks.end(), option);
        if (it != customPicks.end())
            customPicks.erase(it);
    }
    PlayUiSound("/ui/battle/unhighlight_character_unit");
}

// The editor's buttons act on the release over the button that was pressed, with either mouse
// button (the right one removes a pick); a press and release outside the editor close it.
void Hangar::EditorMouseButton(int action, int button)
{
    if ((action != INPUT_PRESSED && action != INPUT_RELEASED) || (button != MOUSE_LEFT && button != MOUSE_RIGHT))
        return;
    // The buttons hear the pointer once a frame: a press made as the pointer arrives (the first
    // click on a tab or a mech right after the editor opened) would go by where it stood a frame
    // ago. They learn where it stands now.
    if (action == INPUT_PRESSED) {
        const Point now = GetMousePosition();
        MouseMove(now.x, now.y);
    }
    // All editor buttons are fed before any result is acted on, because each must see both the
    // press and the release to recognise a click.
    const int header = FeedEditorButtons(classHeaderButtons, action, button);
    const bool confirm = FeedEditorButton(editorConfirmButton, action, button);
    int option = -1;
    if (selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size())) {
        const bool lastUnlocked = !mechOptions.empty() && mechOptions.back().unlocked;
        CustomClassGroup& g = classGroups[static_cast<size_t>(selectedClass)];
        // The same buttons that see the pointer (MouseMove) see the clicks.
        for (size_t i = 0; i < g.buttons.size(); ++i) {
            if (mechOptions[static_cast<size_t>(g.optionIndexes[i])].mechClass == "TechnoVek" && !lastUnlocked)
                break;
            // The feed stands first in the condition so that the remaining buttons still get the
            // event after one has hit.
            if (FeedEditorButton(g.buttons[i], action, button) && option == -1)
                option = static_cast<int>(i);
        }
    }
    const int slot = FeedEditorButtons(editorSlotButtons, action, button);
    const Rect2D box = selectBox.GetRect();
    // The bottom 200 units of the box do not count as inside, except where editorArea covers them.
    const Rect2D clickArea(box.x, box.y, box.w, box.h - 200);
    const Point m = GetMousePosition();
    const bool inside = clickArea.Contains(m.x, m.y) || editorArea.Contains(m.x, m.y);
    // A press changes nothing yet; it only records where it began, for the release to compare.
    if (action == INPUT_PRESSED) {
        editorPressOutside = !inside;
        return;
    }
    const bool pressedOutside = editorPressOutside;
    editorPressOutside = false;
    if (header != -1) {
        selectedClass = header;
        return;
    }
    // With fewer than three picks the confirm button has no effect, and the click falls through to
    // the test below.
    if (customPicks.size() == 3 && confirm) {
        ApplyCustomSquad();
        CloseCustomEditor();
        PlayUiSound("/ui/general/button_confirm");
        return;
    }
    // Closing needs both the press and the release outside, so dragging out of the editor and
    // letting go leaves it open.
    if (inside)
        CustomEditorClick(option, slot, button == MOUSE_RIGHT);
    else if (pressedOutside)
        CloseCustomEditor();
}

bool Hangar::FeedEditorButton(Button& b, int action, int button)
{
    const Point p = GetButtonPointer(b);
    // Worked out before the feed below, since handling the release may change which button the
    // control holds as pressed. A right click then also needs `clicked` to be set by that feed.
    const bool armedRight =
        action == INPUT_RELEASED && button == MOUSE_RIGHT && b.pressingButton == MOUSE_RIGHT && b.Contains(p.x, p.y);
    const bool left = FeedMouseButton(b, action, button);
    return left || (armedRight && b.clicked);
}

// Returns the index of the first button that was clicked, or -1. The loop does not stop at a hit,
// so the later buttons see the event as well.
template <class List>
int Hangar::FeedEditorButtons(List& buttons, int action, int button)
{
    int hit = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (FeedEditorButton(buttons[i], action, button) && hit == -1)
            hit = static_cast<int>(i);
    return hit;
}

void Hangar::CustomEditorClick(int pageButton, int slot, bool rightButton)
{
    if (pageButton >= 0 && selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size())) {
        CustomClassGroup& g = classGroups[static_cast<size_t>(selectedClass)];
        if (pageButton < static_cast<int>(g.optionIndexes.size())) {
            const int option = g.optionIndexes[static_cast<size_t>(pageButton)];
            // A locked mech can be neither added nor removed from the page.
            if (!mechOptions[static_cast<size_t>(option)].unlocked)
                return;
            ToggleCustomMech(option, rightButton);
        }
    }
    // The slot of a pick removes that pick.
    if (slot >= 0 && slot < static_cast<int>(customPicks.size()))
        ToggleCustomMech(customPicks[static_cast<size_t>(slot)], true);
    // A finger leaves no pointer behind, so the position is reset to keep the tapped button from
    // staying lit.
    if (IsTouch())
        ResetMousePosition();
}

// Keeps the controller's focus on the page being shown after a page change. An empty page leaves
// the old option focused.
void Hangar::SelectFirstOptionOfClass()
{
    if (selectedClass >= 0 && selectedClass < static_cast<int>(classGroups.size()) &&
        !classGroups[static_cast<size_t>(selectedClass)].optionIndexes.empty())
        gamepadOption = classGroups[static_cast<size_t>(selectedClass)].optionIndexes[0];
}
