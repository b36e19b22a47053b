#include "game/menus/MainMenu.h"
#include "game/board/MapSet.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utilities/DrawRecorder.h"
#include "Utilities/BattleMusic.h"
#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/Console.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/PilotNames.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {
// Every open window, in list order, over the title or the summary.
void RenderOpenChildren(const std::vector<FocusWindow*>& children)
{
    for (FocusWindow* child : children)
        if (child->open)
            child->Render();
}

// The developer word "final": the ending of a won run, for two made-up pilots and a fixed count
// of people saved.
void StartTestEnding(Ending& ending)
{
    Log("Title screen: the ending, for testing\n");
    ending.Init({"Ilse Marrow", "Teodor Vance"}, 30502);
}

const char* const kButtonTexts[MainMenu::BUTTON_COUNT] = {
    "Button_MainContinue", "Button_MainNew",     "Button_MainOptions", "Button_MainCredits",
    "Button_MainQuit",     "Button_MainProfile", "Button_MainAchievs", "Button_MainStats"};
const GL_Color kSky(112, 139, 185, 1.0f);
const int kLayerSlide[4] = {100, 175, 400, 2000};

std::string BackgroundName(int layer) { return "main_menus/bg" + std::to_string(layer) + ".png"; }
}  // namespace

MainMenu::MainMenu(ActiveLua& env) : MainMenu(env, GetMapSet()) {}

MainMenu::MainMenu(ActiveLua& env, MapSet& maps) : lua(&env), hangar(env), selector(env), ending(env, maps), achievements(env), stats(env), profileStats(env), profileManager(env, profileStats)
{
    for (int i = 0; i < BUTTON_COUNT; ++i)
        buttons.push_back(std::make_unique<MenuButton>(kButtonTexts[i], i == BUTTON_STATS || i == BUTTON_ACHIEVEMENTS));
    children = {&confirm, &selector, &achievements, &stats, &profileManager};
    introTimer.eased = true;
    introTimer.easeIn = 0.0f;
    introTimer.easeOut = 0.3f;
}

MainMenu::~MainMenu() = default;

bool MainMenu::HasSaveGame()
{
    const std::string folder = GetProfileFolder();
    if (folder.empty())
        return false;
    // Any of the three holds the run; all three go together only when the run ends. (The turn
    // undo points outlive a finished run, so they alone offer nothing.)
    for (const char* name : {"saveData.lua", "saveData.lua.backup", "saveData.lua.old"})
        if (FileExists(folder + name))
            return true;
    return false;
}

Squad MainMenu::GetSelectedSquad()
{
    // A run started without the hangar (the console, tests) takes the profile's last squad.
    if (hangar.squads.empty()) {
        hangar.BuildCustomOptions();
        hangar.BuildRoster();
    }
    return hangar.GetSquad();
}

std::string ProfileButtonLabel(const std::string& name, int maxWidth)
{
    auto label = [](const std::string& shown) { return GetText("Profile_Button_Text", shown); };
    auto width = [](const std::string& text) {
        return static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, text).x);
    };
    std::string shown = name;
    if (width(label(shown)) <= maxWidth)
        return label(shown);
    // Whole characters come off the end until the cut name with its dots fits.
    while (!shown.empty()) {
        size_t end = shown.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80)
            --end;
        shown.erase(end);
        if (width(label(shown + "...")) <= maxWidth)
            break;
    }
    return label(shown + "...");
}

void MainMenu::ShowMessage(const std::string& textId)
{
    Log("Title screen: %s\n", textId.c_str());
    message = textId;
    // A message is never the new-run question, whatever was asked before it.
    askedNewGame = false;
    confirm.Inform(textId);
}

void MainMenu::Reset(bool victory)
{
    SetSetting("launch_failed", 0);
    if (!victory) {
        SetBattlePlaylist("/music/general/main_menu", {"/music/grass/combat_delta"});
        PlayMenuMusic();
    } else {
        // The ending brings its own sound; only the last battle's track must not play on under it.
        StopBattleMusic();
    }
    SoundRuntime::EventInstance music = GetMenuMusicInstance();
    if (IsMenuMusicActive() && music) {
        if (MenuMusicStage == 2)
            music.Start();
        MenuMusicStage = 0;
        music.SetParameterValue("main_menu", 0.0f);
        music.SetParameterValue("start_game", 0.0f);
    }
    MapMusicStage = 0;
    if (lua->GetState())
        lua->OnScriptsLoaded();
    if (!windowOpen) {
        introTimer.Start(0.0f);
        rightLayerSounded = false;
    }
    windowOpen = true;
    columnTimer.Stop();
    columnTimer.time = 0.0f;
    slideOut = false;
    gameOverResult = 0;
    slideIndex = 0;
    stepTimer = AnimTracker(0.1f, false, false);
    for (auto& b : buttons) {
        b->ResetState();
        b->slideTracker.Stop();
        b->slideTracker.time = 0.0f;
    }
    pendingAction = -1;
    if (!imagesLoaded) {
        for (int i = 0; i < 4; ++i)
            ResourceControl::GetImage(BackgroundName(i));
        imagesLoaded = true;
    }
}

FocusWindow* MainMenu::GetOpenChild()
{
    for (FocusWindow* child : children)
        if (child->open)
            return child;
    return nullptr;
}

void MainMenu::Update()
{
    // The hangar steps before the title's windows look at it (a finished launch is taken below in
    // the same frame).
    hangar.Update();
    // Only a finger picks a pilot of the summary before confirming it.
    if (!IsTouch())
        pickedPilot = -1;
    // The new-run question can also be closed by the box itself (the Deselect key): once it is
    // gone, a later message answered yes must only close, never begin a run.
    if (!confirm.open || confirm.informOnly)
        askedNewGame = false;
    if (!HasCurrentProfile()) {
        if (!selector.open && !profileManager.open && !introTimer.running) {
            Log("Profile selector: opened, no profile is chosen\n");
            selector.Open();
        }
    } else if (!confirm.open) {
        Profile* profile = GetProfile("");
        if (profile->old_profile) {
            profile->old_profile = false;
            confirm.Inform("Tutorial_OldProfile_Text");
        }
        std::string warning = profile->TakeCorruptionWarning();
        if (!warning.empty())
            confirm.Inform(warning);
        AskPendingPilotChoice();
    }
    if (hangar.launchRequest) {
        SoundRuntime::EventInstance music = GetMenuMusicInstance();
        if (IsMenuMusicActive() && music) {
            MenuMusicStage = 2;
            music.SetParameterValue("main_menu", 1.0f);
            music.SetParameterValue("start_game", 1.0f);
        }
        pendingAction = 1;
        hangar.HandOverSquad();
        hangar.open = false;
        hangar.openTimer.Stop();
        hangar.openTimer.time = 0.0f;
        hangar.launchRequest = false;
        if (hangar.launchStage < 2 && hangar.startSound)
            hangar.startSound.Stop(SoundRuntime::STOP_IMMEDIATE);
        Log("Title screen: the hangar launched %s\n", hangar.currentSquad.GetName().c_str());
    }
    if (confirm.open && confirm.answer != ConfirmBox::ANSWER_PENDING) {
        if (askedNewGame && confirm.answer == ConfirmBox::ANSWER_YES)
            BeginNewGame();
        askedNewGame = false;
        confirm.answer = ConfirmBox::ANSWER_PENDING;
        confirm.Close();
    }
}

void MainMenu::BeginNewGame()
{
    SaveSettings();
    PlayUiSound("/ui/general/button_confirm");
    fadeOutTimer.Start(0.0f);
    stepTimer.duration = 0.05f;
    slideOut = true;
    slideIndex = 0;
    Log("Title screen: new game\n");
}

void MainMenu::OpenHangar()
{
    radio.Reset();
    slideIndex = BUTTON_COUNT;
    hangar.Open();
    SoundRuntime::EventInstance music = GetMenuMusicInstance();
    if (IsMenuMusicActive() && music) {
        if (MenuMusicStage == 2)
            music.Start();
        MenuMusicStage = 1;
        music.SetParameterValue("main_menu", 1.0f);
        music.SetParameterValue("start_game", 0.0f);
    }
}

void MainMenu::PlayOpeningIfDue()
{
    Profile* profile = GetProfile("");
    if (!profile || profile->opening)
        return;
    // The five lines stand by the front landscape layer, scaled with it: the artificial pilot
    // speaks from the layer's corner, the original pilot from lower down.
    const int s = backgroundScale;
    const int font = FontSizedBy(FontControl::GetFontStyle(currentLanguage, "TooltipText"), IsLargeFont() ? -3 : 0);
    const std::string artificial = WrapPilotName(*lua, 1, font, 105, GetText("Pilot_Artificial_Name"));
    const std::string original = WrapPilotName(*lua, 1, font, 105, GetText("Pilot_Original_Name"));
    const Point a = anchor;
    radio.chainLines = true;
    for (int line = 1; line <= 5; ++line) {
        const bool first = line <= 3;
        const Point at = first ? a : Point(a.x - 25 * s, a.y + 100 * s);
        const Point radioAt = first ? Point(a.x + 254 * s, a.y) : Point(a.x + 155 * s, a.y + 150 * s);
        radio.AddLine("Cinematic_Opening_" + std::to_string(line),
                      first ? "portraits/pilots/Pilot_Artificial.png" : "portraits/pilots/Pilot_Original.png", at.x,
                      at.y, radioAt.x, radioAt.y, first ? artificial : original);
    }
    Log("Title screen: the opening cinematic plays\n");
    profile->opening = true;
}

void MainMenu::OnButton()
{
    float before = introTimer.GetProgress();
    introTimer.time = introTimer.duration;
    if (before < 0.45f)
        return;
    // While the summary of a finished run offers its choice, the confirm is the summary's, not that
    // of a title button under it.
    if (pilotChoice) {
        OnGameOverButton();
        return;
    }
    if (highlighted != -1 && !HasCurrentProfile() && !selector.open) {
        selector.Open();
        highlighted = -1;
        return;
    }
    switch (highlighted) {
    case BUTTON_NEW:
        if (buttons[BUTTON_CONTINUE]->IsEnabled()) {
            confirm.Ask(false, true, "NewGame_Confirm");
            askedNewGame = true;
        } else {
            BeginNewGame();
        }
        if (IsTouch())
            ResetMousePosition();
        break;
    case BUTTON_PROFILE: selector.Open(); break;
    case BUTTON_ACHIEVEMENTS: achievements.Show(2); break;
    case BUTTON_STATS: stats.Open(); break;
    case BUTTON_CREDITS:
        ending.StartCreditsOnly();
        break;
    case BUTTON_CONTINUE:
    case BUTTON_OPTIONS:
    case BUTTON_QUIT:
    case -1: pendingAction = highlighted; break;
    default: break;
    }
}

void MainMenu::RenderSlideIn()
{
    introTimer.Update();
    float progress = introTimer.GetProgress();
    if (progress > 0.35f && !columnTimer.running && columnTimer.time <= 0.0f) {
        PlayUiSound("/ui/general/main_menu_in_left");
        columnTimer.Start(0.0f);
        stepTimer.Start(0.0f);
    }
    const ImageData* front = ResourceControl::GetImage(BackgroundName(3));
    backgroundScale = ScreenSizeY() < 1080 ? 2 : ScreenSizeY() / std::max(1, front->GetHeight() + 50);
    const int s = backgroundScale;
    struct Layer {
        const ImageData* image = nullptr;
        int x = 0, y = 0, w = 0, copies = 0;
    };
    Layer layers[4];
    // Where each layer stands this frame (the front one's place anchors the opening's speakers).
    std::string look = std::to_string(ScreenSizeX()) + "x" + std::to_string(ScreenSizeY()) + " " + std::to_string(s);
    for (int i = 0; i < 4; ++i) {
        Layer& l = layers[i];
        l.image = ResourceControl::GetImage(BackgroundName(i));
        l.w = static_cast<int>(std::lround(l.image->GetWidth() * static_cast<float>(s)));
        const int h = static_cast<int>(std::lround(l.image->GetHeight() * static_cast<float>(s)));
        if (l.w <= 0 || h <= 0)
            continue;
        l.y = ScreenSizeY() - h;
        l.x = (ScreenSizeX() - l.w) + static_cast<int>((1.0f - progress) * kLayerSlide[i] * s);
        l.copies = i == 3 ? 1 : (ScreenSizeX() + l.w - 1) / l.w + (l.x > 0 ? 1 : 0);
        look += " " + std::to_string(l.x) + "," + std::to_string(l.y) + " " + LayerCache::PictureLook(l.image);
        if (i == 3) {
            anchor = Point(l.x, l.y);
            if (l.x < ScreenSizeX() && !rightLayerSounded) {
                PlayUiSound("/ui/general/main_menu_in_right");
                rightLayerSounded = true;
            }
        }
    }
    // The sky and the sliding landscape run past the screen's edges by design.
    ScopedDrawScenery scenery;
    auto paint = [&] {
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), kSky);
        for (const Layer& l : layers)
            for (int c = 0; c < l.copies; ++c) {
                PushMatrix();
                Translate(static_cast<float>(l.x - c * l.w), static_cast<float>(l.y), 0.0f);
                Scale(static_cast<float>(s), static_cast<float>(s), 1.0f);
                l.image->Render(0, 0, false, COLOR_WHITE);
                PopMatrix();
            }
    };
    // Once the landscape has slid in it stands still: the sky and its four layers (more than two
    // screens' worth of pixels to blend) are painted once into a picture of the screen and copied.
    if (introTimer.GetProgress() >= 1.0f)
        landscape.Draw(look, paint);
    else
        paint();
}

void MainMenu::Render()
{
    if (IsGameOverShown()) {
        RenderGameOver();
        // A window opened over the summary (a message, the profiles) stands over it.
        RenderOpenChildren(children);
        return;
    }
    if (Console::IsCommand("reset"))
        Reset(false);
    else if (Console::IsCommand("final"))
        StartTestEnding(ending);
    if (ending.active) {
        ending.Render();
        return;
    }
    // The hangar is asked before this frame's title runs: the title may open it (at no opacity yet).
    const bool hangarCovers = hangar.CoversWindow();
    DrawScreenStack({
        {true, true, [this] { RenderTitle(); }},
        {true, hangarCovers,
         [this] {
             hangar.Render();
             SetAmbience(hangar.IsOpen() ? "/ambience/amb_hanger" : "");
         }},
        // The title's windows dim what they open over; none covers it.
        {true, false,
         [this] {
             RenderOpenChildren(children);
             if (!selector.open)
                 selector.RenderSaveWarning();
         }},
    });
}

bool MainMenu::CoversWindow() const
{
    // The landscape's sky fills the screen before anything else of the title. The summary stands
    // over the finished campaign and the ending draws a picture of its own (the developer word
    // "final" starts it in this frame's drawing).
    return !IsGameOverShown() && !ending.active && !Console::IsCommand("final");
}

void MainMenu::RenderTitle()
{
    stepTimer.Update();
    fadeOutTimer.Update();
    if (!stepTimer.running && slideIndex < BUTTON_COUNT && columnTimer.GetProgress() > 0.0f) {
        MenuButton& b = *buttons[static_cast<size_t>(slideIndex)];
        if (slideOut) {
            b.SlideOut();
            if (slideIndex == BUTTON_COUNT - 1)
                PlayOpeningIfDue();
        } else {
            b.ResetState();
        }
        ++slideIndex;
        stepTimer.Start(0.0f);
    }
    columnTimer.Update();
    buttons[BUTTON_CONTINUE]->SetEnabled(HasSaveGame());
    RenderSlideIn();
    const bool large = ScreenSizeX() >= 1500 && ScreenSizeY() >= 800;
    const float titleScale = large ? 3.0f : 2.0f;
    const float titleAlpha = slideOut ? 1.0f - fadeOutTimer.GetProgress() : 1.0f;
    PushMatrix();
    Scale(titleScale, titleScale, 1.0f);
    if (currentLanguage == 10) {
        Translate(50.0f, 30.0f, 0.0f);
        Scale(0.5f, 0.5f, 1.0f);
        DrawImageAt("main_menus/title_large_jp.png", 0, 0, COLOR_WHITE.WithAlpha(titleAlpha));
    } else {
        DrawImageAt("main_menus/title_large.png", 25, 15, COLOR_WHITE.WithAlpha(titleAlpha));
    }
    PopMatrix();
    if (IsGamepad()) {
        if (highlighted == -1)
            highlighted = 0;
        if (highlighted == 0 && !HasSaveGame())
            highlighted = 1;
    }
    std::string profileName = HasCurrentProfile() ? GetProfile("")->GetVisibleName() : GetText("Profile_None");
    // The profile button's label names the profile; its bar and hit area grow to hold it, and a
    // name that would carry the bar across the screen (a hand-edited profile) is cut.
    buttons[BUTTON_PROFILE]->labelText = ProfileButtonLabel(profileName, ScreenSizeX() - 500);
    int y = (large ? 135 : 60) + 150;
    bool sliding = false;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        MenuButton& b = *buttons[static_cast<size_t>(i)];
        if (i == BUTTON_PROFILE)
            y = ScreenSizeY() - (2 * MenuButton::GetButtonHeight(true) + 30) - MenuButton::GetButtonHeight(false);
        b.SetSelected(i == highlighted);
        b.SetRow(y);
        b.Draw();
        y += b.hitRect.h + 7;
        float p = b.slideTracker.GetProgress();
        if (p < 1.0f && p > 0.5f)
            sliding = true;
    }
    radio.Update();
    radio.Render();
    if (!sliding && !hangar.IsOpen() && slideOut && !radio.IsBusy() && slideIndex >= BUTTON_COUNT)
        OpenHangar();
    DrawFooter();
}

void MainMenu::DrawFooter()
{
    const int font = FontControl::GetFontStyle(currentLanguage, "Copyright");
    const std::string version = "Vornholt  v. " + GetVersionString();
    const std::string legal = GetText("Title_Legal");
    const int row = ScreenSizeY() - 25;
    DrawTextRight(font, ScreenSizeX() - 15, row, version, COLOR_WHITE);
    // The notice is centred on the version's row. On a narrow screen (the smallest window is
    // 1024 wide) the centred notice would run into the version at the right; the left of the row
    // holds the title's lower buttons. It then stands on the row above, right-aligned with the
    // version.
    const int gap = 20;
    const TextSize legalSize = GetTextSizeForStyle(font, 10000, legal);
    const int versionLeft = ScreenSizeX() - 15 - static_cast<int>(GetTextSizeForStyle(font, 10000, version).x);
    const int legalRight = ScreenSizeX() / 2 + (static_cast<int>(legalSize.x) + 1) / 2;
    if (!IsTouch() && legalRight > versionLeft - gap) {
        DrawTextRight(font, ScreenSizeX() - 15, row - static_cast<int>(legalSize.y) - 4, legal, COLOR_WHITE);
        return;
    }
    DrawTextCentered(font, ScreenSizeX() / 2, IsTouch() ? ScreenSizeY() - 40 : row, legal, COLOR_WHITE);
}

void MainMenu::AfterHangarInput(bool wasShown)
{
    if (wasShown && !hangar.IsOpen() && pendingAction != 1 && !hangar.launchRequest) {
        Log("Title screen: back from the hangar\n");
        Reset(false);
    }
}

bool MainMenu::MouseMove(int x, int y)
{
    // The ending takes the pointer and ignores it: nothing under it lights up or sounds.
    if (ending.active)
        return true;
    // A window opened over the summary takes the pointer before the summary does.
    if (IsGameOverShown()) {
        if (FocusWindow* child = GetOpenChild()) {
            child->MouseMove(x, y);
            return true;
        }
    }
    if (GameOverMouseMove(x, y))
        return true;
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseMove(x, y);
        for (auto& b : buttons)
            b->MouseMove(-1, -1, true);
        return true;
    }
    if (hangar.IsOpen()) {
        hangar.MouseMove(x, y);
        return true;
    }
    highlighted = -1;
    if (slideOut)
        return false;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        buttons[static_cast<size_t>(i)]->MouseMove(x, y, false);
        if (buttons[static_cast<size_t>(i)]->IsHovered())
            highlighted = i;
    }
    return false;
}

bool MainMenu::MouseButton(int action, int button)
{
    if (ending.active) {
        if (action == INPUT_PRESSED)
            ending.Step();
        ending.active = !ending.finished;
        return true;
    }
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseButton(action, button);
        return true;
    }
    if (hangar.IsOpen()) {
        hangar.MouseButton(action, button);
        AfterHangarInput(true);
        return true;
    }
    if (IsGameOverShown())
        return GameOverMouseButton(action, button);
    // A title button acts on the release over the button that was pressed; a click anywhere else
    // still hurries the opening slide-in along.
    // During the slide-out the buttons are leaving and the pointer no longer lights them: a click
    // or a tap then (on the opening lines) hits none of them, though the last one hovered before
    // New Game still remembers its hover and would start the new run over again.
    const int hit = slideOut ? -1 : FeedMouseButtonList(buttons, action, button);
    if (action != INPUT_RELEASED || button != MOUSE_LEFT)
        return action == INPUT_PRESSED && button == MOUSE_LEFT;
    highlighted = hit;
    OnButton();
    return true;
}

bool MainMenu::ControllerButton(int action, int button)
{
    if (GameOverControllerButton(action, button))
        return true;
    if (ending.active) {
        if (action == INPUT_PRESSED && (button == 0 || button == 6))
            ending.Step();
        ending.active = !ending.finished;
        return true;
    }
    if (hangar.IsOpen()) {
        hangar.ControllerButton(action, button);
        AfterHangarInput(true);
        return true;
    }
    for (FocusWindow* child : {static_cast<FocusWindow*>(&achievements), static_cast<FocusWindow*>(&stats),
                               static_cast<FocusWindow*>(&selector), static_cast<FocusWindow*>(&profileManager)})
        if (child->open) {
            child->ControllerButton(action, button);
            return true;
        }
    if (action != INPUT_PRESSED)
        return false;
    if (slideOut && !hangar.IsOpen()) {
        if (button == 6)
            OpenHangar();
        return true;
    }
    if (confirm.open) {
        confirm.ControllerButton(action, button);
        return true;
    }
    if (button == 0) {
        OnButton();
        return true;
    }
    if (button == 19 || button == 20) {
        int low = HasSaveGame() ? 0 : 1;
        int next = std::clamp(highlighted + (button == 19 ? -1 : 1), low, BUTTON_COUNT - 1);
        if (next != highlighted) {
            highlighted = next;
            PlayUiSound("/ui/general/highlight_button");
        }
        return true;
    }
    return false;
}

bool MainMenu::Key(int action, int key)
{
    if (ending.active) {
        if (action == INPUT_PRESSED)
            ending.Step();
        ending.active = !ending.finished;
        return true;
    }
    if (action != INPUT_PRESSED) {
        // The release of a key whose press a window took stays with the window; Escape's release
        // that no window wanted still goes to the game (which opens the options, or quits).
        if (key == passedKey) {
            passedKey = 0;
            return false;
        }
        if (key == heldKey) {
            heldKey = 0;
            if (FocusWindow* child = GetOpenChild())
                child->Key(action, key);
            else if (hangar.IsOpen())
                hangar.Key(action, key);
            return true;
        }
        if (FocusWindow* child = GetOpenChild()) {
            child->Key(action, key);
            return true;
        }
        if (hangar.IsOpen()) {
            hangar.Key(action, key);
            return true;
        }
        return false;
    }
    FocusWindow* child = GetOpenChild();
    if (!child) {
        if (hangar.IsOpen()) {
            hangar.Key(action, key);
            AfterHangarInput(true);
        } else if (slideOut && IsLeaveKey(key)) {
            OpenHangar();
        } else if (key == SDLK_m) {
            // The title's only way to the profile window, which holds the achievements, the
            // statistics and the profiles together. (The profiles and the achievements have their
            // own buttons on the title.)
            profileManager.Open();
        } else {
            return false;
        }
        heldKey = key;
        return true;
    }
    // The selector that must stay until a profile is chosen does not close on Escape: the key goes
    // on to the game, which opens the options over it (from where the program can be left); the
    // list itself is left by Return on "New Profile".
    if (child == &selector && IsLeaveKey(key) && !HasCurrentProfile() && !selector.creating && !selector.confirm.open) {
        passedKey = key;
        return false;
    }
    child->Key(action, key);
    heldKey = key;
    return true;
}
