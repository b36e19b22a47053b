// The squad's windows between missions: the island window over a secured island (store, reward
// and leave buttons, in mouse and gamepad form), the leave confirmation and the combat-tutorial
// offer, and the routing of input and drawing to the first open window.
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/core/Screen.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/hangar/PilotNews.h"
#include "game/profile/QuestTracker.h"
#include "game/campaign/SquadControl.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kMouseFill = COLOR_BLUE_DARK;
const GL_Color kPadFill(24, 28, 41, 1.0f);
}  // namespace

std::vector<FocusWindow*> SquadControl::GetWindowList()
{
    // The order in which the windows take the input and the drawing: the tutorial offer and the
    // pilot news stand over the upgrade screen, which stands over the corporation's windows.
    return {&tutorialOffer, &GetPilotNews(*lua), &research, &office, &reward, &store, &leaveConfirm};
}

FocusWindow* SquadControl::GetOpenWindow()
{
    for (FocusWindow* w : GetWindowList())
        if (w->IsOpen())
            return w;
    return nullptr;
}

bool SquadControl::IsWindowOpen() const
{
    return tutorialOffer.open || GetPilotNews(*lua).open || research.IsOpen() || office.IsOpen() || reward.IsOpen() ||
           store.IsOpen() || leaveConfirm.open;
}

void SquadControl::UpdateReward()
{
    if (!rewardPending && !reward.claimed) {
        // The island quest, asked every frame until it is achieved; at the island's end (the store
        // on offer) a quest kept so far counts as achieved. A reward with nothing on offer is none.
        if (!reward.rewards.empty() && QuestTracker::GetStatus(*lua, storePending) == 1) {
            rewardPending = true;
            rewardWindowDue = true;
            Log("Squad: island quest achieved, the reward is earned\n");
            if (Profile* profile = GetProfile("")) {
                profile->UpdateTracker("Global_Island_Perfect", 0, 0);
                profile->UpdateTracker("Global_Meta_Perfect", 1, 0);
            }
        }
    } else if (rewardPending && reward.claimed) {
        rewardPending = false;
    }
    // The reward window opens as soon as it would stand alone.
    if (rewardWindowDue && !windowsHeld && !IsWindowOpen()) {
        rewardWindowDue = false;
        if (rewardPending)
            reward.Open();
    }
}

void SquadControl::RequestLeave()
{
    if (bank.reputation > 0)
        leaveConfirm.Ask(false, true, "Leave_Confirm");
    else
        leaveRequested = true;
}

void SquadControl::ShowCombatTutorialOffer()
{
    std::unique_ptr<ChoiceBox> offer = OfferCombatTutorial("Tutorial_Combat");
    tutorialOffer.SetChoices(offer->bodyText, offer->choices);
    tutorialOffer.SetText(offer->title);
    tutorialOffer.chosen = -1;
    if (!offer->choices.empty()) {
        tutorialOffer.Open();
        tutorialOfferOpen = true;
        Log("Squad: the training battle is offered\n");
    }
    offerCombatTutorial = false;
}

namespace {
// The developer console's words for the squad and the purse ("money 5", "rich", "store" ...).
void RunConsoleWords(SquadControl& squad)
{
    BankMeter& bank = squad.bank;
    const GL_Color yellow(255, 255, 50, 1.0f);
    // The upgrade screen's and the final island's words are answered elsewhere; here they are only
    // taken, so that no other listener of this frame reads them as its own.
    if (!Console::IsCommand("upgrade"))
        Console::IsCommand("final");
    if (Console::IsCommand("store"))
        squad.storeRequested = true;
    if (Console::IsCommand("reward")) {
        squad.rewardRequested = true;
        return;
    }
    if (Console::IsCommand("money")) {
        const int n = StringToInt(Console::GetArgument("money"));
        bank.AddReputation(n);
        Console::AddLine(std::to_string(n) + " reputation added!", yellow);
    } else if (Console::IsCommand("repair")) {
        const int n = StringToInt(Console::GetArgument("repair"));
        bank.repairs += n;
        Console::AddLine(std::to_string(n) + " repair kits added!", yellow);
    } else if (Console::IsCommand("cores")) {
        const int n = StringToInt(Console::GetArgument("cores"));
        squad.AddCores(n);
        Console::AddLine(std::to_string(n) + " cores added!", yellow);
    } else if (Console::IsCommand("pilot")) {
        const std::string id = Console::GetArgument("pilot");
        if (!id.empty() && squad.lua->GlobalExists(id)) {
            squad.AddPilot(MakePilot(*squad.lua, id));
            Console::AddLine(id + " pilot added!", yellow);
        } else if (id.empty()) {
            squad.AddPilot(MakePilot(*squad.lua, CallLuaFunction<std::string>(*squad.lua, "getPilotDrop")));
            Console::AddLine("Added random pilot using RARITY!!", yellow);
        } else {
            Console::AddLine(id + " doesn't exist!", yellow);
        }
    } else if (Console::IsCommand("rich")) {
        bank.AddReputation(1000);
        bank.AddCores(30);
        squad.research.RemoveCores(0);
        Console::AddLine("You are rich!", yellow);
    } else if (Console::IsCommand("xp")) {
        squad.AddPilotXp(StringToInt(Console::GetArgument("xp")));
    } else if (Console::IsCommand("skill")) {
        // The first level-up skill of every squad pilot becomes the named one.
        const std::string id = Console::GetArgument("skill");
        for (Pawn* mech : GetCurrentSquad().mechs)
            if (mech && mech->HasPilot())
                mech->GetPilot()->SetFirstSkill(id);
    }
}
}  // namespace

void SquadControl::UpdateWindows()
{
    // While a reward waits to be claimed, the store and the way out stay shut.
    storeButton.SetEnabled(storePending && !rewardPending);
    rewardButton.SetEnabled(rewardPending);
    leaveButton.SetEnabled(storePending && !rewardPending);
    RunConsoleWords(*this);
    // A visit to the store gives the island's reward up.
    if (store.IsOpen())
        reward.claimed = true;
    UpdateReward();
    if (tutorialOffer.open && tutorialOffer.chosen != -1) {
        const int answer = tutorialOffer.chosen;
        tutorialOffer.open = false;
        tutorialOffer.chosen = -1;
        if (tutorialOfferOpen) {
            tutorialOfferOpen = false;
            Log("Squad: the training offer is answered (choice %d)\n", answer);
            if (answer == 0) {
                startCombatTutorial = true;
            } else {
                MarkTutorialSeen("Tutorial_Combat");
                if (answer == 2)
                    if (Profile* profile = GetProfile("")) {
                        profile->hide_tutorials = true;
                        profile->Save();
                    }
            }
            ShowTutorial("Tutorial_PowerGrid", Point(-1, -1));
        }
    }
    // The island window's buttons (and the console's words) ask for the store and the reward window;
    // while the campaign holds the squad's windows the requests wait.
    if (storeRequested && !windowsHeld) {
        storeRequested = false;
        if (!IsWindowOpen())
            store.Open();
    }
    if (rewardRequested && !windowsHeld) {
        rewardRequested = false;
        if (!IsWindowOpen() && !reward.claimed && !reward.rewards.empty())
            reward.Open();
    }
    for (FocusWindow* w : {static_cast<FocusWindow*>(&office), static_cast<FocusWindow*>(&reward),
                           static_cast<FocusWindow*>(&store)})
        if (w->IsOpen())
            w->Update();
    // The upgrade screen steps always: its mech tabs stand on the map while it is closed.
    research.SetMechs(GetCurrentSquad().mechs);
    research.Update();
    // The closed screen's tabs are drawn with the map, which may be drawn twice in a frame (once
    // only to see whether it changed): they grow and shrink here, once a frame.
    if (!research.IsOpen())
        research.StepTabs();
    highlightPulse.Update();
    tutorialOffer.Update();
    leaveConfirm.Update();
    if (!IsWindowOpen() && !windowsHeld && offerCombatTutorial)
        ShowCombatTutorialOffer();
    if (leaveConfirm.open && leaveConfirm.answer == ConfirmBox::ANSWER_NO) {
        leaveConfirm.Close();
        leaveConfirm.answer = ConfirmBox::ANSWER_PENDING;
    } else if (leaveConfirm.open && leaveConfirm.answer == ConfirmBox::ANSWER_YES) {
        leaveConfirm.Close();
        leaveConfirm.answer = ConfirmBox::ANSWER_PENDING;
        leaveRequested = true;
    }
}

void SquadControl::Render(float alpha, bool flag)
{
    // The map's alpha (the intro's fade) covers the closed upgrade screen's mech tabs and the island
    // window alike; the tabs stand under the radio window and under the dimming of an open window.
    PushColor(GL_Color(255, 255, 255, alpha));
    research.closedViewHint = GetOpenWindow() == nullptr && !padHintsCovered;
    if (!research.IsOpen())
        research.DrawTabs(false);
    RenderIslandWindow(flag);
    PopColor();
    if (flag)
        return;
    if (FocusWindow* window = GetOpenWindow())
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()),
                 GL_Color(0, 0, 0, 0.75f * window->GetOpenProgress()));
}

void SquadControl::RenderWindows(bool flag)
{
    if (flag)
        return;
    // A window stands over the island: what it covers (the regions' names and stars, the island
    // window) is not laid out against the window's own boxes.
    if (FocusWindow* window = GetOpenWindow()) {
        ScopedDrawOverlay over;
        window->Render();
    }
}

void SquadControl::RenderStillWindow(bool flag)
{
    if (flag)
        return;
    ScopedDrawOverlay over;
    FocusWindow* window = GetOpenWindow();
    if (window == &research)
        research.RenderStill();
    else if (window)
        window->Render();
}

void SquadControl::RenderLiveWindow(bool flag)
{
    if (flag || GetOpenWindow() != &research)
        return;
    ScopedDrawOverlay over;
    research.RenderLive();
}

void SquadControl::RenderTouchControls(bool flag)
{
    if (!flag && GetOpenWindow() == &store)
        store.TouchAction();
}

void SquadControl::RenderOverMap(bool flag)
{
    if (flag)
        return;
    FocusWindow* window = GetOpenWindow();
    if (window == &store)
        store.RenderQuestion();
    else if (window == &research)
        research.RenderKeyboard();
}

void SquadControl::RenderIslandWindow(bool flag)
{
    islandWindowRect = Rect2D(0, 0, 0, 0);
    if (flag)
        return;
    // The open upgrade screen takes every press, and its boxes (by touch, the test-mech box) stand
    // where the island window's buttons are: buttons that cannot be pressed are not shown under it.
    if (research.IsOpen())
        return;
    if (GetInputMode() == INPUT_GAMEPAD) {
        if (IsWindowOpen() || padHintsCovered)
            return;
        GamepadHintList hints;
        auto hint = [&hints](int button, const std::string& id) {
            GamepadHint h;
            h.button = button;
            h.text = GetText(id);
            hints.push_back(h);
        };
        if (rewardPending) {
            hint(3, "Gamepad_Claim_Reward");
        } else if (storePending) {
            hint(3, "Gamepad_Spend_Reputation");
            hint(1, "Gamepad_Leave_Island");
        }
        if (hints.empty())
            return;
        const int font = FontControl::GetFontStyle(GetTextLanguage(), "GamepadStore");
        const int total = GetGamepadHintsWidth(hints, font);
        const Rect2D box(ScreenSizeX() / 2 - (total + 20) / 2, ScreenSizeY() - 86, total + 20, 43);
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, kPadFill);
        islandWindowRect = box;
        const float half = highlightPulse.duration / 2.0f;
        const float pulse = 0.75f * (half - std::fabs(highlightPulse.time - half)) / half;
        const GL_Color gold(217, 199, 136, pulse);
        if (rewardPending) {
            DrawRectInt(box.x + 3, box.y + 3, box.w - 6, 37, gold);
        } else {
            GamepadHintList first(hints.begin(), hints.begin() + 1);
            const int w1 = GetGamepadHintsWidth(first, font) + 2;
            if (bank.reputation > 0)
                DrawRectInt(box.x + 3, box.y + 3, w1 + 1 - 6, 37, gold);
            else
                DrawRectInt(box.x + w1 - 1 + 3, box.y + 3, box.w - w1 + 1 - 6, 37, gold);
            DrawLine(static_cast<float>(box.x + w1), static_cast<float>(box.y), static_cast<float>(box.x + w1),
                     static_cast<float>(box.y + 43), 1.0f, COLOR_BLUE_LIGHT);
        }
        DrawGamepadHints(true, font, hints, ScreenSizeX() / 2, ScreenSizeY() - 75);
        return;
    }
    const Rect2D box = GetLayoutBox("select_mission_holder");
    if (rewardPending) {
        holderRect = Rect2D(box.x, box.y + 50, box.w, box.h);
        DrawRectOutline(holderRect.x, holderRect.y, holderRect.w, holderRect.h, 2, COLOR_BLUE_LIGHT, kMouseFill);
        islandWindowRect = holderRect;
        rewardButton.SetPosition(holderRect.x + 25, holderRect.y + 25);
        rewardButton.SetFont(FitFontSize(rewardFont, GetText(rewardButton.textKey), rewardButton.hitRect.w - 20));
        rewardButton.Render();
    } else if (storePending) {
        holderRect = box;
        DrawRectOutline(holderRect.x, holderRect.y, holderRect.w, holderRect.h, 2, COLOR_BLUE_LIGHT, kMouseFill);
        islandWindowRect = holderRect;
        const bool wide = GetTextSizeForStyle(storeFont, 10000, GetText(storeButton.textKey)).x > storeButton.hitRect.w - 20;
        storeButton.SetFont(wide ? 15 : storeFont);
        storeButton.SetPosition(holderRect.x + 25, holderRect.y + 25);
        leaveButton.SetPosition(holderRect.x + 25, storeButton.hitRect.y + storeButton.hitRect.h + 10);
        storeButton.Render();
        leaveButton.Render();
    }
}

bool SquadControl::MouseMove(int x, int y)
{
    // Every open window hears the move: the first one where the pointer is, the ones under it at
    // (-1, -1), so that none keeps a hover from before it was covered. The upgrade screen's tab
    // strip hears what the screen heard (over the open screen a tab switches mechs).
    FocusWindow* open = nullptr;
    bool tabsMoved = false;
    for (FocusWindow* w : GetWindowList()) {
        if (!w->IsOpen())
            continue;
        const int wx = open ? -1 : x;
        const int wy = open ? -1 : y;
        w->MouseMove(wx, wy);
        if (w == &research) {
            research.MouseMoveTabs(wx, wy);
            tabsMoved = true;
        }
        if (!open)
            open = w;
    }
    const int bx = open ? -1 : x;
    const int by = open ? -1 : y;
    storeButton.MouseMove(bx, by, false);
    rewardButton.MouseMove(bx, by, false);
    leaveButton.MouseMove(bx, by, false);
    // The closed screen's tabs stand on the map: they follow the pointer while nothing covers them,
    // and drop their hover under another window (a tab left lit there would show its mech's
    // preview under that window and open the screen on a later click wherever the pointer is).
    if (!tabsMoved)
        research.MouseMoveTabs(bx, by);
    const bool onTabs = !research.IsOpen() && research.hoveredTab != -1;
    const bool inHolder = (storePending || rewardPending) && x > holderRect.x && x < holderRect.x + holderRect.w &&
                          y > holderRect.y && y < holderRect.y + holderRect.h;
    return open != nullptr || inHolder || onTabs;
}

void SquadControl::MouseButton(int button, int action)
{
    if (FocusWindow* open = GetOpenWindow()) {
        open->MouseButton(action, button);
        return;
    }
    // A press first reaches the closed upgrade screen's tab strip (a mech tab opens the screen),
    // then the island window's buttons.
    if (button == MOUSE_LEFT && action == INPUT_PRESSED && !research.IsOpen())
        research.SlidingWindow::HandleClick();
    // The store, reward and leave buttons act on the release over the button that was pressed.
    const int hit = FeedMouseButtons({&storeButton, &rewardButton, &leaveButton}, action, button);
    if (button != MOUSE_LEFT || action != INPUT_RELEASED)
        return;
    if (hit == 0)
        storeRequested = true;
    else if (hit == 1)
        rewardRequested = true;
    else if (hit == 2)
        RequestLeave();
}

void SquadControl::ControllerButton(int action, int button)
{
    if (FocusWindow* open = GetOpenWindow()) {
        open->ControllerButton(action, button);
        return;
    }
    // The closed upgrade screen hears every button (its own opens it); then the island window's.
    if (!research.IsOpen())
        research.ControllerButton(action, button);
    if (action != INPUT_PRESSED)
        return;
    if (rewardPending) {
        if (button == 3)
            rewardRequested = true;
    } else if (storePending) {
        if (button == 3)
            storeRequested = true;
        else if (button == 1)
            RequestLeave();
    }
}

bool SquadControl::KeyDown(int action, int key)
{
    if (action == INPUT_RELEASED)
        return false;
    if (FocusWindow* open = GetOpenWindow()) {
        open->Key(action, key);
        return true;
    }
    // The upgrade screen's keys open it from the map; the key is not taken from the map.
    research.Key(action, key);
    return false;
}

int SquadControl::MouseEvent(int action, int x, int y)
{
    if (FocusWindow* open = GetOpenWindow())
        open->TouchEvent(action, x, y);
    return 0;
}

int SquadControl::MouseDrag(int x, int y)
{
    if (FocusWindow* open = GetOpenWindow())
        open->TouchMove(x, y);
    return 0;
}
