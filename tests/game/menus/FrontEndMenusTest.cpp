// The front-end menus headless: the options window with its key binding page, language menu and
// calibration window, the escape menu, the game-over summary and the statistics window, driven
// by mouse, keys and controller as the game object passes them on; the settings file they write;
// and the title that still opens when the scripts fail while it resets.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/ui/ChoiceBox.h"
#include "game/campaign/Game.h"
#include "game/hud/TipWindow.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/OptionsMenu.h"
#include "game/menus/StatScreen.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileScreenTestSupport.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/Console.h"
#include "Utilities/SoundControl.h"
#include "support/LogCapture.h"
#include "support/WindowSize.h"

namespace {

using profile_screens::ProfileScreenTest;

class FrontEndMenusTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(CreateProfile("Mira", true));
        ResetHotkeys();
        currentLanguage = 1;
    }
    void TearDown() override
    {
        SetLanguage(1);
        ProfileScreenTest::TearDown();
    }

    template <class W>
    void Move(W& w, const Point& p)
    {
        SetMousePosition(p);
        w.MouseMove(p.x, p.y);
    }
    // A left click as the game object passes it on: move, press, release.
    template <class W>
    void ClickAt(W& w, const Point& p)
    {
        SetMouseInputMode();
        Move(w, p);
        w.MouseButton(1, 1);
        w.MouseButton(2, 1);
    }
    template <class W>
    void Pad(W& w, int button)
    {
        SetGamepadInputMode();
        w.ControllerButton(1, button);
        w.ControllerButton(2, button);
    }
    template <class W>
    void Press(W& w, int key)
    {
        w.Key(1, key);
        w.Key(2, key);
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }
    static Point CentreOf(ToggleBox& t) { return Centre(t.GetRect()); }

    // The settings file as the next start reads it.
    void RestartSettings()
    {
        WriteToDisk();
        ResetSettings();
        GetSaveGameCache().Reset();
        InitSaveGameCache();
        LoadSettings();
    }
};

// ---- options ----

TEST_F(FrontEndMenusTest, OptionsByMouseFlipSettingsAndDoneWritesTheSettingsFile)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    EXPECT_TRUE(Drew("Options")) << "the window's title";
    EXPECT_TRUE(Drew("Show board coordinates"));
    ASSERT_EQ(GetSetting("grid", -1), 0) << "binding the toggles entered the missing keys";
    // The calibration button stands below the board scale, off, and clear of every other text.
    EXPECT_TRUE(Drew("Brightness"));
    EXPECT_FALSE(options.hdrButton.IsEnabled());
    for (const LayoutFault& f : rec.LayoutFaults())
        ADD_FAILURE() << f.what << ": " << f.detail;
    // Each column's heading is the shared header tag: a plate as wide as its text and a slant
    // after it, not a bar across the column.
    for (const char* heading : {"Gameplay_Title", "Video_Title", "Gamepad_Title", "Sound_Title"}) {
        const DrawCall* text = rec.FindText(GetText(heading));
        ASSERT_TRUE(text) << heading;
        bool slant = false;
        for (const DrawCall& c : rec.calls)
            slant = slant || (c.kind == DRAWCALL_TRIANGLE && std::min(c.sx, c.ex) >= text->bx + text->w &&
                              std::min(c.sx, c.ex) <= text->bx + text->w + 20.0f);
        EXPECT_TRUE(slant) << heading << ": no slanted end after its plate";
    }

    ClickAt(options, CentreOf(options.gridToggle));
    EXPECT_EQ(GetSetting("grid", 0), 1);
    EXPECT_TRUE(options.open);
    // The board scale steps 5, 4, 3, 2, 5 and is stored when the window closes.
    const int before = options.chosenScale;
    Draw(options);
    ClickAt(options, Centre(options.scaleButton.GetRect()));
    EXPECT_EQ(options.chosenScale, before - 1 < 2 ? 5 : before - 1);

    // The board-scale tip names the largest scale the screen allows, not a bare placeholder.
    Move(options, Centre(options.scaleButton.GetRect()));
    Draw(options);
    const std::string largest = std::to_string(GetDefaultScale()) + "x";
    bool named = false;
    for (const std::string& t : Texts()) {
        EXPECT_EQ(t.find("$1"), std::string::npos) << t;
        named = named || t.find("allows up to " + largest) != std::string::npos;
    }
    EXPECT_TRUE(named) << "the board-scale tip's argument";

    Draw(options);
    ClickAt(options, Centre(options.doneButton.GetRect()));
    EXPECT_FALSE(options.open);
    RestartSettings();
    EXPECT_EQ(GetSetting("grid", 0), 1) << Disk("settings.lua");
    EXPECT_EQ(GetSetting("max_scale", 0), before - 1 < 2 ? 5 : before - 1);
    EXPECT_NE(Disk("settings.lua").find("[\"grid\"] = 1"), std::string::npos);
}

TEST_F(FrontEndMenusTest, OptionsClickOutsideAndEscapeClose)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Point(2, 2));
    EXPECT_FALSE(options.open) << "a click outside the window closes it";
    options.Open();
    Draw(options);
    Press(options, SDLK_ESCAPE);
    EXPECT_FALSE(options.open);
}

TEST_F(FrontEndMenusTest, StretchToggleFollowsTheWindowSoStretchedModeCanBeLeft)
{
    // The window values as the application keeps them; back to 1280 x 720 however the test ends.
    auto setWindow = [](int w, int h, bool stretched) {
        g_WindowWidth = w;
        g_WindowHeight = h;
        g_WindowAspect = static_cast<float>(w) / static_cast<float>(h);
        ComputeRenderSize(stretched);
    };
    struct Restore {
        std::function<void(int, int, bool)> set;
        ~Restore() { set(1280, 720, false); }
    } restore{setWindow};

    struct Case {
        int w, h, fbo, stretched;
        bool offered;
    };
    const Case cases[] = {
        // Stretched on a 16:9 window: the canvas is 1280 x 720, but the window is wider.
        {1920, 1080, 1, 1, true},
        {2560, 1440, 1, 1, true},
        {1920, 1080, 1, 0, true},
        {1280, 720, 1, 0, false},
        {1920, 1080, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetSetting("fbo_support", c.fbo);
        SetSetting("stretched", c.stretched);
        setWindow(c.w, c.h, c.stretched == 1);
        OptionsMenu options{g_ActiveLua};
        options.Open();
        Draw(options);
        EXPECT_EQ(options.stretchToggle.enabled, c.offered) << c.w << "x" << c.h << " stretched " << c.stretched;
    }

    // Stretched mode on a 1920 x 1080 window is switched off by a click on its toggle.
    SetSetting("fbo_support", 1);
    SetSetting("stretched", 1);
    setWindow(1920, 1080, true);
    ASSERT_EQ(ScreenSizeX(), 1280);
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ASSERT_TRUE(options.stretchToggle.checked);
    ClickAt(options, CentreOf(options.stretchToggle));
    EXPECT_EQ(GetSetting("stretched", -1), 0);
}

TEST_F(FrontEndMenusTest, TheTitleFooterTextsStayApartOnTheSmallestWindow)
{
    struct Restore {
        ~Restore()
        {
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
        }
    } restore;
    const std::string version = "Vornholt  v. " + GetVersionString();
    const std::string legal = GetText("Title_Legal");
    for (int width : {1280, 1024}) {
        g_WindowWidth = width;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(width) / 720.0f;
        ComputeRenderSize(false);
        MainMenu menu{g_ActiveLua};
        menu.Reset(false);
        for (int i = 0; i < 120; ++i)  // the buttons slide in
            Draw(menu);
        const DrawCall* v = FindText(version);
        const DrawCall* l = FindText(legal);
        ASSERT_NE(v, nullptr) << width;
        ASSERT_NE(l, nullptr) << width;
        // The notice overlaps no other text of the title: neither the version nor the buttons' labels.
        for (const DrawCall& c : rec.calls) {
            if (c.kind != DRAWCALL_TEXT || &c == l)
                continue;
            const bool apart = l->bx + l->w <= c.bx || c.bx + c.w <= l->bx || l->by + l->h <= c.by || c.by + c.h <= l->by;
            EXPECT_TRUE(apart) << width << ": the notice at " << l->bx << "+" << l->w << "," << l->by << " overlaps \""
                               << c.image << "\" at " << c.bx << "+" << c.w << "," << c.by;
        }
        EXPECT_GE(l->bx, 0.0f) << width;
        EXPECT_LE(v->bx + v->w, static_cast<float>(width)) << width;
        if (width == 1280) {
            EXPECT_NEAR(l->bx + l->w / 2, 640.0f, 2.0f) << "a wide screen keeps the notice centred";
        }
    }
}

TEST_F(FrontEndMenusTest, OptionsControllerCursorFollowsTheColumnsAndSkipsTheDisabledReset)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    SetGamepadInputMode();
    Draw(options);  // windowed at 1280 x 720: the window reset button is disabled
    ASSERT_FALSE(options.resetButton.IsEnabled());
    struct Case {
        int from, button, to;
    };
    const Case cases[] = {
        {11, 20, 13},  // down over the disabled reset button
        {13, 19, 11},  // and back up
        {21, 21, 13},  // left from the mute toggle to the board scale
        {13, 21, 6},   // left from the board scale to the language button
        {15, 22, 15},  // right beyond the list: no move
        {0, 19, 0},    // up from the first item: no move
        {3, 22, 10},
    };
    for (const Case& c : cases) {
        options.cursor = c.from;
        options.ControllerButton(1, c.button);
        options.ControllerButton(2, c.button);
        EXPECT_EQ(options.cursor, c.to) << "from " << c.from << " by " << c.button;
    }
    // The confirm button on the grid toggle flips it; the back button closes the window.
    options.cursor = OptionsMenu::ITEM_GRID;
    Draw(options);
    Pad(options, 0);
    EXPECT_EQ(GetSetting("grid", 0), 1);
    Pad(options, 1);
    EXPECT_FALSE(options.open);
}

TEST_F(FrontEndMenusTest, ThePageRebindsAKeyThatSurvivesARestart)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Centre(options.hotkeysButton.GetRect()));
    ASSERT_TRUE(options.hotkeyPageOpen);
    Draw(options);
    EXPECT_TRUE(Drew("Key Bindings"));
    EXPECT_TRUE(Drew("End turn"));
    EXPECT_FALSE(Drew("Mute_Title"));

    // End turn (slot 21), first key: click, then press k.
    ClickAt(options, Centre(options.keyButtons[HOTKEY_END_TURN]->hitRect));
    ASSERT_EQ(options.captureIndex, HOTKEY_END_TURN);
    Draw(options);
    EXPECT_TRUE(Drew("Press a key"));
    Press(options, SDLK_k);
    EXPECT_EQ(options.captureIndex, -1);
    EXPECT_TRUE(IsHotkey(HOTKEY_END_TURN, SDLK_k));
    // Binding the undo key's own key moves it: the other place is unbound.
    ClickAt(options, Centre(options.keyButtons[HOTKEY_COUNT + HOTKEY_UNDO]->hitRect));
    Press(options, SDLK_k);
    EXPECT_FALSE(IsHotkey(HOTKEY_END_TURN, SDLK_k));
    EXPECT_EQ(GetKeyName(HOTKEY_END_TURN, 0), "--");
    // Escape during a capture unbinds that key.
    ClickAt(options, Centre(options.keyButtons[HOTKEY_REPAIR]->hitRect));
    Press(options, SDLK_ESCAPE);
    EXPECT_EQ(GetKeyName(HOTKEY_REPAIR, 0), "--");
    EXPECT_TRUE(options.hotkeyPageOpen);
    // A click during a capture only cancels it.
    ClickAt(options, Centre(options.keyButtons[HOTKEY_CYCLE]->hitRect));
    ClickAt(options, Point(1, 1));
    EXPECT_EQ(options.captureIndex, -1);
    EXPECT_TRUE(options.hotkeyPageOpen);
    Draw(options);  // the frame that enables the buttons again
    ClickAt(options, Centre(options.keyButtons[HOTKEY_END_TURN]->hitRect));
    Press(options, SDLK_j);

    Draw(options);
    ClickAt(options, Centre(options.hotkeyConfirm.hitRect));
    EXPECT_FALSE(options.hotkeyPageOpen) << "Confirm leaves the page";
    EXPECT_TRUE(options.open) << "and the window stays on its settings page";
    RestartSettings();
    EXPECT_TRUE(IsHotkey(HOTKEY_END_TURN, SDLK_j)) << Disk("settings.lua");
    EXPECT_TRUE(IsHotkey(HOTKEY_UNDO, SDLK_k));
    EXPECT_EQ(GetKeyName(HOTKEY_REPAIR, 0), "--");
}

TEST_F(FrontEndMenusTest, EscapeLeavesThePageThenTheWindow)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Centre(options.hotkeysButton.GetRect()));
    ASSERT_TRUE(options.hotkeyPageOpen);
    Press(options, SDLK_ESCAPE);
    EXPECT_FALSE(options.hotkeyPageOpen);
    EXPECT_TRUE(options.open);
    Press(options, SDLK_ESCAPE);
    EXPECT_FALSE(options.open);
    // The page is entered by mouse only.
    options.Open();
    SetGamepadInputMode();
    Draw(options);
    for (int i = 0; i < 30; ++i)
        options.ControllerButton(1, 20);
    EXPECT_LE(options.cursor, OptionsMenu::ITEM_COUNT - 1);
    EXPECT_FALSE(options.hotkeyPageOpen);
}

TEST_F(FrontEndMenusTest, KeyLabelsAreSmallColumnsThatEndBeforeTheirKeysAndStayInTheirRows)
{
    // A long label in each block: as one full-size line either would run over the keys of the row
    // or of the block to its left.
    ASSERT_TRUE(LoadTextCsvBytes("long_labels.csv",
                                 "Id,English\n"
                                 "Undo_Title,Take back the last move of the mech you moved\n"
                                 "Cycle_Title,Cycle through every unit that can still act this turn\n",
                                 {"English"}));
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Centre(options.hotkeysButton.GetRect()));
    ASSERT_TRUE(options.hotkeyPageOpen);
    Draw(options);
    for (const LayoutFault& f : rec.LayoutFaults())
        ADD_FAILURE() << f.what << ": " << f.detail;
    struct Row {
        int slot;
        const char* label;
    };
    const Row rows[] = {{HOTKEY_UNDO, "Take back the last move of the mech you moved"},
                        {HOTKEY_CYCLE, "Cycle through every unit that can still act this turn"},
                        {HOTKEY_END_TURN, "End turn"}};
    for (const Row& row : rows) {
        const DrawCall* label = FindText(row.label);
        ASSERT_NE(label, nullptr) << row.label;
        const Rect2D key = options.keyButtons[row.slot]->hitRect;
        const int x0 = key.x - 210;
        const int r = key.y + 7;
        EXPECT_GE(label->bx, x0 - 0.5f) << row.label << ": within its column of 200";
        EXPECT_LE(label->bx + label->w, x0 + 200.5f) << row.label << ": it ends before its first key";
        EXPECT_NEAR(label->by + label->h / 2.0f, r + 7, 4.0f) << row.label << ": centred on its row";
        EXPECT_GE(label->by, r - 10) << row.label << ": within its row of 34";
        EXPECT_LE(label->by + label->h, r + 24) << row.label;
    }
    // A short label is one line at 0.7 of the style's size.
    const DrawCall* shortLabel = FindText("End turn");
    const float full = GetTextSizeForStyle(12, kNoWrap, "End turn").x;
    EXPECT_NEAR(shortLabel->w, full * 0.7f, 2.0f);
}

// With large text the labels grow to the size of the key names beside them; a long one shrinks
// only as far as it must to stay in its row, never below the usual 0.7.
TEST_F(FrontEndMenusTest, KeyLabelsGrowWithLargeTextAndStayInTheirRows)
{
    struct Restore {
        ~Restore() { SetSetting("large_font", 0); }
    } restore;
    ASSERT_TRUE(LoadTextCsvBytes("long_labels.csv",
                                 "Id,English\n"
                                 "Cycle_Title,Cycle through every unit that can still act this turn\n",
                                 {"English"}));
    struct Case {
        int large;
        float shortScale;  // the short label's width against its style's full width
    };
    for (const Case& c : {Case{0, 0.7f}, Case{1, 1.0f}}) {
        SCOPED_TRACE("large text " + std::to_string(c.large));
        SetSetting("large_font", c.large);
        OptionsMenu options{g_ActiveLua};
        options.Open();
        Draw(options);
        ClickAt(options, Centre(options.hotkeysButton.GetRect()));
        ASSERT_TRUE(options.hotkeyPageOpen);
        Draw(options);
        for (const LayoutFault& f : rec.LayoutFaults())
            ADD_FAILURE() << f.what << ": " << f.detail;
        const DrawCall* shortLabel = FindText("End turn");
        ASSERT_NE(shortLabel, nullptr);
        const float full = GetTextSizeForStyle(12, kNoWrap, "End turn").x;
        EXPECT_NEAR(shortLabel->w, full * c.shortScale, 2.0f);
        const char* longText = "Cycle through every unit that can still act this turn";
        const DrawCall* longLabel = FindText(longText);
        ASSERT_NE(longLabel, nullptr);
        const Rect2D key = options.keyButtons[HOTKEY_CYCLE]->hitRect;
        const int r = key.y + 7;
        EXPECT_GE(longLabel->by, r - 10) << "within its row of 34";
        EXPECT_LE(longLabel->by + longLabel->h, r + 24);
        EXPECT_LE(longLabel->bx + longLabel->w, key.x - 10 + 0.5f) << "it ends before its first key";
    }
}

// ---- language ----

TEST_F(FrontEndMenusTest, LanguageMenuNamesEveryLanguageInItsOwnScriptAndAppliesAPick)
{
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Centre(options.languageButton.GetRect()));
    ASSERT_TRUE(options.languageMenu.open);
    Draw(options);
    LanguageMenu& menu = options.languageMenu;
    ASSERT_EQ(menu.buttons.size(), 17u);
    for (const char* name : {"English", "Français", "Deutsch", "Русский", "日本語", "한국어", "简体中文", "ไทย", "العربية"})
        EXPECT_TRUE(Drew(name)) << name;
    // Each of the six own-font languages names itself in its own style.
    EXPECT_EQ(menu.buttons[11]->languageId, 10);
    EXPECT_EQ(menu.buttons[11]->textSize, 202);
    EXPECT_EQ(menu.buttons[3]->textSize, 12);

    // French applies during the next draw, with no notice.
    ClickAt(options, Centre(menu.buttons[3]->hitRect));
    Draw(options);
    EXPECT_EQ(currentLanguage, 3);
    EXPECT_EQ(GetSetting("language", 0), 3);
    EXPECT_FALSE(menu.open);
    EXPECT_TRUE(options.open);

    // Japanese first shows the notice from its own table for one frame.
    options.OpenLanguageMenu();
    Draw(options);
    ClickAt(options, Centre(menu.buttons[11]->hitRect));
    Draw(options);
    EXPECT_TRUE(Drew("読み込み中…"));
    EXPECT_EQ(currentLanguage, 3);
    EXPECT_TRUE(menu.open);
    Draw(options);
    EXPECT_EQ(currentLanguage, 10);
    EXPECT_FALSE(menu.open);
    RestartSettings();
    EXPECT_EQ(GetSetting("language", 0), 10);
}

TEST_F(FrontEndMenusTest, LanguageMenuControllerAndKeys)
{
    LanguageMenu menu(true);
    menu.Open();
    SetGamepadInputMode();
    Draw(menu);
    EXPECT_EQ(menu.cursor, 0) << "the cursor opens on the current language, English";
    struct Case {
        int from, button, to;
    };
    const Case cases[] = {{0, 20, 1}, {0, 19, 0}, {0, 22, 6}, {6, 22, 12}, {12, 22, 12}, {16, 20, 16}, {13, 21, 7}};
    for (const Case& c : cases) {
        menu.cursor = c.from;
        menu.ControllerButton(1, c.button);
        EXPECT_EQ(menu.cursor, c.to) << "from " << c.from << " by " << c.button;
    }
    Press(menu, SDLK_ESCAPE);
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(currentLanguage, 1);
    LanguageMenu fixed(false);
    fixed.Open();
    Press(fixed, SDLK_ESCAPE);
    fixed.ControllerButton(1, 1);
    EXPECT_TRUE(fixed.open) << "a menu that is not closable only closes by a pick";
}

// ---- calibration ----

TEST_F(FrontEndMenusTest, CalibrationClosesAtItsFirstDrawAndWritesPaperWhite)
{
    SetSetting("paper_white", 800);
    HDRSettings hdr;
    hdr.Open();
    ASSERT_TRUE(hdr.open);
    ResetUiSoundLog();
    Draw(hdr);
    EXPECT_FALSE(hdr.open) << "the window closes as it draws";
    EXPECT_TRUE(Drew("HDR")) << "that frame still shows";
    // The sample's calibration picture stands inside its frame, which is 4 wider and higher.
    const DrawCall* picture = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.find("main_menus/calibration.png") != std::string::npos)
            picture = &c;
    ASSERT_NE(picture, nullptr) << "no calibration picture drawn";
    EXPECT_GT(picture->w, 600.0f);
    EXPECT_GT(picture->h, 300.0f);
    const Rect2D window = hdr.windowRect;
    EXPECT_FLOAT_EQ(picture->x, static_cast<float>(window.x + 21));
    EXPECT_LT(window.y + 21 + picture->h, static_cast<float>(window.y + 468)) << "the picture ends above the slider";
    EXPECT_EQ(widget_test::Played("ui/map/window_close"), 1);
    EXPECT_EQ(GetSetting("paper_white", 0), 500);
    // The options window never opens it: its button is disabled every frame.
    OptionsMenu options{g_ActiveLua};
    options.Open();
    Draw(options);
    ClickAt(options, Centre(options.hdrButton.GetRect()));
    EXPECT_FALSE(options.hdrSettings.open);
}

// ---- escape menu ----

TEST_F(FrontEndMenusTest, EscapeMenuMouseChoosesAndClicksOutsideClose)
{
    GameMenu menu{g_ActiveLua};
    menu.Show(false, {true, false, false, false});
    Draw(menu);
    EXPECT_TRUE(Drew("Paused"));
    EXPECT_TRUE(Drew("Main Menu"));
    EXPECT_TRUE(Drew("Islands Secured"));
    const DrawCall* secured = FindText("Tillwright");
    ASSERT_NE(secured, nullptr);
    EXPECT_NEAR(secured->colour.g, 1.0f, 0.01f) << "a secured island is green";
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_MAIN_MENU]->GetRect()));
    EXPECT_EQ(menu.action, GameMenu::ACTION_MAIN_MENU);
    menu.action = -1;
    ClickAt(menu, Point(menu.infoBox.x + 5, menu.infoBox.y + 5));
    EXPECT_TRUE(menu.open) << "a click on a box's empty area does nothing";
    ClickAt(menu, Point(3, 3));
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(menu.action, -1) << "closing outside sets no action";

    // Abandon asks first; no leaves the menu open without an action.
    menu.Show(false, {});
    Draw(menu);
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()));
    ASSERT_TRUE(menu.confirm.open);
    EXPECT_EQ(menu.action, -1);
    menu.confirm.answer = ConfirmBox::ANSWER_NO;
    Draw(menu);
    EXPECT_FALSE(menu.confirm.open);
    EXPECT_EQ(menu.action, -1);
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()));
    menu.confirm.answer = ConfirmBox::ANSWER_YES;
    ResetUiSoundLog();
    Draw(menu);
    EXPECT_EQ(menu.action, GameMenu::ACTION_ABANDON);
    EXPECT_EQ(widget_test::Played("/ui/battle/abandon_timeline_confirm"), 1);

    // By the keyboard, as every question: Escape leaves the question, Return answers it yes.
    menu.action = -1;
    menu.Show(false, {});
    Draw(menu);
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()));
    ASSERT_TRUE(menu.confirm.open);
    Press(menu, SDLK_ESCAPE);
    Draw(menu);
    EXPECT_FALSE(menu.confirm.open);
    EXPECT_TRUE(menu.open);
    EXPECT_EQ(menu.action, -1);
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_ABANDON]->GetRect()));
    ASSERT_TRUE(menu.confirm.open);
    Press(menu, SDLK_RETURN);
    Draw(menu);
    EXPECT_EQ(menu.action, GameMenu::ACTION_ABANDON) << "Return answers the abandon question";
}

// The pointer resting on one of the squad's achievement coins in the escape menu shows that
// achievement's tooltip, frame after frame.
TEST_F(FrontEndMenusTest, EscapeMenuShowsTheAchievementUnderThePointer)
{
    AchievementTracker& tracker = GetProfileAchievements();
    const std::string savedSquad = tracker.squadPrefix;
    tracker.squadPrefix = "Rust_A";
    GameMenu menu{g_ActiveLua};
    menu.Show(false, {true, false, false, false});
    SetMouseInputMode();
    Draw(menu);
    ASSERT_FALSE(menu.achievementPanel.buttons.empty());
    AchButton& coin = menu.achievementPanel.buttons.front();
    ASSERT_TRUE(coin.hasTitle);
    const std::string title = GetText("Ach_" + coin.id + "_Title");
    Move(menu, Centre(coin.GetRect()));
    for (int frame = 0; frame < 3; ++frame) {
        Draw(menu);
        EXPECT_TRUE(Drew(title)) << "frame " << frame;
    }
    Move(menu, Point(3, 3));
    Draw(menu);
    EXPECT_FALSE(Drew(title)) << "the pointer has left the coin";
    tracker.squadPrefix = savedSquad;
}

// However the screen is set up, an achievement's tooltip leaves the coin under the pointer in
// sight, leaves the menu beside it (its title and buttons) uncovered and stays on the screen.
TEST_F(FrontEndMenusTest, TheEscapeMenusCoinTooltipLeavesTheCoinInSight)
{
    struct Restore {
        ~Restore()
        {
            SetSetting("large_font", 0);
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
        }
    } restore;
    AchievementTracker& tracker = GetProfileAchievements();
    const std::string savedSquad = tracker.squadPrefix;
    tracker.squadPrefix = "Rust_A";
    struct Case {
        int largeFont, width;
    };
    for (const Case& c : {Case{0, 1280}, Case{1, 1280}, Case{1, 1024}}) {
        SCOPED_TRACE("large font " + std::to_string(c.largeFont) + ", " + std::to_string(c.width) + " wide");
        SetSetting("large_font", c.largeFont);
        g_WindowWidth = c.width;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(c.width) / 720.0f;
        ComputeRenderSize(false);
        GameMenu menu{g_ActiveLua};
        menu.Show(false, {true, false, false, false});
        SetMouseInputMode();
        Draw(menu);
        ASSERT_FALSE(menu.achievementPanel.buttons.empty());
        for (size_t i = 0; i < menu.achievementPanel.buttons.size(); ++i) {
            AchButton& coin = menu.achievementPanel.buttons[i];
            ASSERT_TRUE(coin.hasTitle);
            const Rect2D r = coin.GetRect();
            Move(menu, Centre(r));
            Draw(menu);
            ASSERT_TRUE(Drew(GetText("Ach_" + coin.id + "_Title"))) << "coin " << i;
            bool found = false;
            for (const DrawCall& d : rec.calls) {
                if (d.kind != DRAWCALL_OUTLINE || d.overlay == 0)
                    continue;
                found = true;
                const bool apart = d.sx + d.w <= r.x || r.x + r.w <= d.sx || d.sy + d.h <= r.y || r.y + r.h <= d.sy;
                EXPECT_TRUE(apart) << "coin " << i << " at " << r.x << "," << r.y << " under the tooltip at " << d.sx
                                   << "," << d.sy << " " << d.w << "x" << d.h;
                EXPECT_GE(d.sx, 0.0f);
                EXPECT_LE(d.sx + d.w, static_cast<float>(ScreenSizeX()));
                const Rect2D& m = menu.menuBox;
                EXPECT_TRUE(d.sx + d.w <= m.x || m.x + m.w <= d.sx || d.sy + d.h <= m.y || m.y + m.h <= d.sy)
                    << "coin " << i << ": the tooltip at " << d.sx << "," << d.sy << " " << d.w << "x" << d.h
                    << " covers the menu's title and buttons";
            }
            EXPECT_TRUE(found) << "coin " << i << ": the tooltip's frame";
        }
    }
    tracker.squadPrefix = savedSquad;
}

// In every script and with large text the escape menu's title stands clear above its line, the
// difficulty's name clear above its content line, and the difficulty's tooltip covers none of the
// menu's buttons (a right-to-left tooltip grew left over them).
TEST_F(FrontEndMenusTest, TheEscapeMenusTitleLineDifficultyAndItsTooltipStayApart)
{
    struct Restore {
        ~Restore()
        {
            SetSetting("large_font", 0);
            FontControl::ClearStyleCache();
        }
    } restore;
    for (int language : {1, LANGUAGE_THAI, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_ARABIC})
        for (int large : {0, 1}) {
            SCOPED_TRACE("language " + std::to_string(language) + (large ? ", large text" : ""));
            SetLanguage(language);
            SetSetting("large_font", large);
            FontControl::ClearStyleCache();
            GameMenu menu{g_ActiveLua};
            menu.Show(false, {true, false, false, false});
            SetMouseInputMode();
            Move(menu, Point(3, 3));
            Draw(menu);
            const Rect2D& m = menu.menuBox;
            const DrawCall* title = FindText(GetText("Escape_Title"));
            ASSERT_TRUE(title);
            const DrawCall* line = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_LINE && !line && std::abs(std::min(c.sx, c.ex) - (m.x + 100)) < 2.0f)
                    line = &c;
            ASSERT_TRUE(line);
            EXPECT_LE(title->by + title->h, std::min(line->sy, line->ey) - 1) << "the title's line runs through it";
            EXPECT_LT(std::max(line->sy, line->ey), static_cast<float>(menu.buttonList.front()->GetRect().y))
                << "the line stands under the first button's top";
            const DrawCall* name = FindText(GetCurrentDifficultyTextKey());
            const DrawCall* content = FindText(GetText("Game_Menu_Base_Content"));
            ASSERT_TRUE(name);
            ASSERT_TRUE(content);
            EXPECT_LT(name->by + name->h, content->by) << "the difficulty's name touches its content line";

            const Rect2D d = menu.DifficultyBox();
            Move(menu, Centre(d));
            Draw(menu);
            ASSERT_TRUE(Drew(GetText("NewGame_Settings")));
            for (const DrawCall& c : rec.calls) {
                if (c.kind != DRAWCALL_OUTLINE || c.overlay == 0)
                    continue;
                EXPECT_GE(c.sx, 0.0f);
                EXPECT_LE(c.sx + c.w, static_cast<float>(ScreenSizeX()));
                for (TamselButton* b : menu.buttonList) {
                    const Rect2D r = b->GetRect();
                    EXPECT_TRUE(c.sx + c.w <= r.x || r.x + r.w <= c.sx || c.sy + c.h <= r.y || r.y + r.h <= c.sy)
                        << "the tooltip at " << c.sx << "," << c.sy << " " << c.w << "x" << c.h << " covers the button at "
                        << r.x << "," << r.y;
                }
            }
        }
}

// The controller's hint row stands under the menu's two boxes, where nothing of the screen the
// menu covers is drawn over: at the screen's left edge it lay on the deployment's Confirm button.
TEST_F(FrontEndMenusTest, TheEscapeMenusControllerHintsStandUnderItsBoxes)
{
    struct Restore {
        ~Restore()
        {
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
            SetMouseInputMode();
        }
    } restore;
    for (int width : {1280, 1024, 1600}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        g_WindowWidth = width;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(width) / 720.0f;
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        GameMenu menu{g_ActiveLua};
        SetGamepadInputMode();
        menu.Show(false, {true, false, false, false});
        Draw(menu);
        const Rect2D& m = menu.menuBox;
        const Rect2D& info = menu.infoBox;
        for (const char* id : {"Gamepad_Confirm", "Gamepad_Close", "Gamepad_Examine_Achievements"}) {
            // The last of its drawn texts: "Achievements" is a button's label too.
            const DrawCall* hint = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image == GetText(id))
                    hint = &c;
            ASSERT_TRUE(hint) << id;
            EXPECT_GE(hint->bx, static_cast<float>(m.x)) << id << " starts left of the menu";
            EXPECT_LE(hint->bx + hint->w, static_cast<float>(info.x + info.w)) << id << " ends right of the panel";
            EXPECT_GE(hint->by, static_cast<float>(std::max(m.y + m.h, info.y + info.h))) << id << " lies on the boxes";
            EXPECT_LE(hint->by + hint->h, static_cast<float>(ScreenSizeY())) << id;
        }
    }
}

// By pad only the hint row of the window that takes the controller stands on the screen: the
// escape menu's row read through the achievements window's dimming and the abandon question's,
// and the achievements window's own row ran past the screen's right edge in Arabic on a 1024
// window.
TEST_F(FrontEndMenusTest, OverTheEscapeMenuOnlyTheOpenWindowsHintRowIsShownAndOnTheScreen)
{
    struct Restore {
        ~Restore()
        {
            test_support::SetWindowSize(1280, 720);
            SetMouseInputMode();
        }
    } restore;
    struct Case {
        int language, width, height;
    };
    for (const Case& c : {Case{1, 1280, 720}, Case{1, 1024, 768}, Case{LANGUAGE_ARABIC, 1280, 720},
                          Case{LANGUAGE_ARABIC, 1024, 768}}) {
        SCOPED_TRACE("language " + std::to_string(c.language) + ", " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        SetLanguage(c.language);
        g_WindowWidth = c.width;
        g_WindowHeight = c.height;
        g_WindowAspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        GameMenu menu{g_ActiveLua};
        SetGamepadInputMode();
        menu.Show(false, {true, false, false, false});
        Draw(menu);
        // The row's Confirm: its "Achievements" is also the button's label and the window's title.
        const std::string confirm = GetText("Gamepad_Confirm");
        ASSERT_TRUE(Drew(confirm)) << "the menu's own row";

        Pad(menu, 20);
        Pad(menu, 20);
        ASSERT_EQ(menu.selected, GameMenu::ACTION_ACHIEVEMENTS);
        Pad(menu, 0);
        ASSERT_TRUE(menu.achScreen.open);
        Draw(menu);
        EXPECT_FALSE(Drew(confirm)) << "the menu's row under the achievements window";
        const DrawCall* info = FindText(GetText("Gamepad_Info"));
        ASSERT_TRUE(info) << "the achievements window's row";
        const float right = static_cast<float>(ScreenSizeX());
        for (const DrawCall& d : rec.calls) {
            const bool hintText = d.kind == DRAWCALL_TEXT && d.by >= info->by - 5.0f && d.by <= info->by + 5.0f;
            const bool glyph = d.kind == DRAWCALL_IMAGE && d.image.rfind("gamepad/", 0) == 0;
            if (hintText) {
                EXPECT_GE(d.bx, 0.0f) << "\"" << d.image << "\"";
                EXPECT_LE(d.bx + d.w, right) << "\"" << d.image << "\" runs past the screen's right edge";
            }
            if (glyph) {
                EXPECT_GE(std::min(d.sx, d.ex), 0.0f) << d.image;
                EXPECT_LE(std::max(d.sx, d.ex), right) << d.image << " past the screen's right edge";
            }
        }
        Pad(menu, 1);
        ASSERT_FALSE(menu.achScreen.open);
        Draw(menu);
        EXPECT_TRUE(Drew(confirm)) << "the menu's row once the window is closed";

        Pad(menu, 20);
        Pad(menu, 20);
        Pad(menu, 20);
        ASSERT_EQ(menu.selected, GameMenu::ACTION_ABANDON);
        Pad(menu, 0);
        ASSERT_TRUE(menu.confirm.open);
        Draw(menu);
        EXPECT_FALSE(Drew(confirm)) << "the menu's row under the abandon question";
        menu.confirm.Close();
    }
}

TEST_F(FrontEndMenusTest, EscapeMenuControllerAndKeys)
{
    GameMenu menu{g_ActiveLua};
    SetGamepadInputMode();
    menu.Show(false, {});
    Draw(menu);
    EXPECT_EQ(menu.selected, 0);
    menu.ControllerButton(1, 20);
    menu.ControllerButton(1, 20);
    EXPECT_EQ(menu.selected, 2);
    // Right moves to the achievements; there A and up/down do nothing.
    menu.ControllerButton(1, 22);
    EXPECT_EQ(menu.achSelection, 0);
    menu.ControllerButton(1, 20);
    EXPECT_EQ(menu.selected, 2);
    menu.ControllerButton(1, 0);
    EXPECT_EQ(menu.action, -1);
    EXPECT_FALSE(menu.achScreen.open);
    menu.ControllerButton(1, 21);
    menu.ControllerButton(1, 19);
    menu.ControllerButton(1, 0);
    EXPECT_EQ(menu.action, GameMenu::ACTION_OPTIONS);
    menu.ControllerButton(1, 6);
    EXPECT_FALSE(menu.open) << "Start closes the menu";

    // The editor variant: two buttons with their own actions.
    menu.action = -1;
    menu.Show(true, {});
    Draw(menu);
    for (int i = 0; i < 4; ++i)
        menu.ControllerButton(1, 20);
    EXPECT_EQ(menu.selected, 1);
    menu.ControllerButton(1, 0);
    EXPECT_EQ(menu.action, GameMenu::ACTION_EXIT_EDITMODE);
    menu.action = -1;
    SetMouseInputMode();
    Draw(menu);
    ClickAt(menu, Centre(menu.allButtons[GameMenu::ACTION_EXIT_EDITOR]->GetRect()));
    EXPECT_EQ(menu.action, GameMenu::ACTION_EXIT_EDITOR);
    Press(menu, SDLK_ESCAPE);
    EXPECT_FALSE(menu.open);
}

TEST_F(FrontEndMenusTest, TheGameGivesTheMenusInputInOrder)
{
    Game game;
    game.optionsMenu = std::make_unique<OptionsMenu>(g_ActiveLua);
    game.gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    // On the title an Escape that no title window wants opens the options.
    game.mode = Game::MODE_MENU;
    game.KeyDown(1, SDLK_ESCAPE);
    game.KeyDown(2, SDLK_ESCAPE);
    EXPECT_TRUE(game.optionsMenu->open);
    EXPECT_FALSE(game.quitRequested);
    game.KeyDown(1, SDLK_ESCAPE);
    EXPECT_FALSE(game.optionsMenu->open);
    // In a run Escape opens the escape menu; its options choice opens the options over it,
    // which take the input first.
    game.mode = Game::MODE_CAMPAIGN;
    game.KeyDown(1, SDLK_ESCAPE);
    ASSERT_TRUE(game.gameMenu->open);
    game.RunGameMenuAction(GameMenu::ACTION_OPTIONS);
    EXPECT_TRUE(game.gameMenu->open);
    EXPECT_TRUE(game.optionsMenu->open);
    game.KeyDown(1, SDLK_ESCAPE);
    EXPECT_FALSE(game.optionsMenu->open);
    EXPECT_TRUE(game.gameMenu->open);
    game.RunGameMenuAction(GameMenu::ACTION_QUIT);
    EXPECT_FALSE(game.gameMenu->open);
    EXPECT_TRUE(game.quitRequested);
}

// ---- back to the title ----

TEST_F(FrontEndMenusTest, AScriptErrorWhileReturningToTheTitleIsLoggedAndTheTitleOpens)
{
    g_ActiveLua.RunString("function SetPawn(p) error('broken pawn hook') end\n"
                          "function SetGame(g) error('broken game hook') end");
    Game game;
    game.mode = Game::MODE_CAMPAIGN;
    test_support::LogCapture logged;
    game.ReturnToTitleMenu();
    const std::string log = logged.Take();
    EXPECT_EQ(game.mode, Game::MODE_MENU);
    EXPECT_NE(log.find("SetPawn"), std::string::npos) << log;
    EXPECT_NE(log.find("SetGame"), std::string::npos) << log;
    ClearLastLuaError();
}

// ---- game over ----

TEST_F(FrontEndMenusTest, GameOverSummaryOffersTheRunsPilotsAndCarriesTheChosenOne)
{
    MainMenu menu{g_ActiveLua};
    auto robot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Drone");
    robot->artificial = true;
    auto soldier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    auto welder = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    menu.ShowGameOver(2, 40, {robot, soldier, welder});
    ASSERT_EQ(menu.pilotList.size(), 2u) << "artificial pilots are not offered";
    const int carried = GetProfile("")->stat_tracker.travelers;
    for (int i = 0; i < 8; ++i)
        Draw(menu);
    EXPECT_TRUE(Drew("This timeline is lost"));
    EXPECT_TRUE(Drew("Choose a pilot to carry into the next run."));
    ASSERT_EQ(menu.slotRects.size(), 2u);
    EXPECT_EQ(menu.slotRects[1].x - menu.slotRects[0].x, 140);

    Click(menu, menu.slotRects[1].x + 60, menu.slotRects[1].y + 60);
    EXPECT_FALSE(menu.IsGameOverShown());
    EXPECT_EQ(welder->travel, 1);
    EXPECT_EQ(welder->last_end, 2);
    EXPECT_EQ(GetProfile("")->GetPilot(), welder);
    EXPECT_EQ(GetProfile("")->stat_tracker.travelers, carried + 1) << "the statistics count it at once";
    // The hangar opens at once, the kept pilot in its first seat; the title's buttons stay away.
    ASSERT_TRUE(menu.hangar.IsOpen());
    EXPECT_FLOAT_EQ(menu.hangar.openTimer.GetProgress(), 1.0f);
    ASSERT_FALSE(menu.hangar.pilots.empty());
    EXPECT_EQ(menu.hangar.pilots[0]->GetId(), "Pilot_Welder");
    Draw(menu);
    EXPECT_FALSE(Drew("New Game")) << "the title's buttons are not drawn over the hangar";
    EXPECT_TRUE(menu.hangar.IsOpen());
}

TEST_F(FrontEndMenusTest, GameOverWithoutPilotsReturnsOnAClickOrTheConfirmButton)
{
    MainMenu menu{g_ActiveLua};
    auto robot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Drone");
    robot->artificial = true;
    menu.ShowGameOver(2, 0, {robot});
    Draw(menu);
    EXPECT_TRUE(Drew("The run is over"));
    EXPECT_TRUE(Drew("No pilot is left to carry on."));
    Click(menu, 10, 10);
    EXPECT_FALSE(menu.IsGameOverShown());

    menu.ShowGameOver(1, 0, {});
    // A won run plays the ending first (its own tests play it through); here it has ended.
    ASSERT_TRUE(menu.ending.active);
    menu.ending.finished = true;
    Draw(menu);
    EXPECT_TRUE(Drew("The islands are safe"));
    // Gamepad: with no pilot to choose the controller goes the title's usual way. The buttons the
    // title does not use (B, Start, left, right) are left to the game, the summary staying up; the
    // confirm button returns to the title.
    SetGamepadInputMode();
    for (int button : {1, 6, 21, 22}) {
        EXPECT_FALSE(menu.ControllerButton(1, button)) << button;
        EXPECT_TRUE(menu.IsGameOverShown()) << button;
    }
    EXPECT_TRUE(menu.ControllerButton(1, 0));
    EXPECT_FALSE(menu.IsGameOverShown());
}

TEST_F(FrontEndMenusTest, AWonRunsSummaryFollowsItsEndingOverTheStarsAndTakesTheNextClick)
{
    MainMenu menu{g_ActiveLua};
    auto soldier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier");
    menu.ShowGameOver(1, 7, {soldier});
    EXPECT_FLOAT_EQ(menu.introTimer.GetProgress(), 1.0f) << "no title intro behind the summary";
    ASSERT_TRUE(menu.ending.active);
    // The credits roll: the controller's confirm ends them, and that press is the ending's last.
    menu.ending.state = 4;
    SetGamepadInputMode();
    EXPECT_TRUE(menu.ControllerButton(1, 0));
    EXPECT_TRUE(menu.ControllerButton(2, 0));
    EXPECT_TRUE(menu.ending.finished);
    EXPECT_FALSE(menu.ending.active) << "an ended ending would swallow the next mouse press or key";

    SetMouseInputMode();
    for (int i = 0; i < 8; ++i)
        Draw(menu);
    int stars = -1, heading = -1;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        if (stars < 0 && rec.calls[i].image == "main_menus/space_stars.png")
            stars = static_cast<int>(i);
        if (heading < 0 && rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == "The islands are safe")
            heading = static_cast<int>(i);
    }
    ASSERT_GE(stars, 0) << "the stars the credits rolled over";
    EXPECT_GT(heading, stars) << "the summary stands over them";
    ASSERT_EQ(menu.slotRects.size(), 1u);
    Click(menu, menu.slotRects[0].x + 60, menu.slotRects[0].y + 60);
    EXPECT_FALSE(menu.IsGameOverShown());
    EXPECT_EQ(soldier->travel, 1);
    EXPECT_EQ(soldier->last_end, 1);

    // A lost run's summary has no stars: the finished map stands under it.
    MainMenu lost{g_ActiveLua};
    lost.ShowGameOver(2, 0, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder")});
    EXPECT_FLOAT_EQ(lost.introTimer.GetProgress(), 1.0f);
    Draw(lost);
    EXPECT_LT(rec.IndexOf("main_menus/space_stars.png"), 0);
}

// While a won run's ending plays, the pointer over the places where an earlier summary's pilots
// stood lights nothing and sounds nothing: the ending takes the pointer.
TEST_F(FrontEndMenusTest, TheEndingTakesThePointerBeforeAnyEarlierSummarysSlots)
{
    MainMenu menu{g_ActiveLua};
    menu.ShowGameOver(2, 0, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"), std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder")});
    Draw(menu);
    ASSERT_EQ(menu.slotRects.size(), 2u);
    const Rect2D old = menu.slotRects[1];
    Click(menu, old.x + 60, old.y + 60);
    ASSERT_FALSE(menu.IsGameOverShown());

    menu.ShowGameOver(1, 7, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier")});
    ASSERT_TRUE(menu.ending.active);
    const size_t sounds = GetSoundDebugLines().size();
    SetMouseInputMode();
    EXPECT_TRUE(menu.MouseMove(old.x + 60, old.y + 60));
    EXPECT_EQ(menu.hoveredPilot, -1);
    for (size_t i = sounds; i < GetSoundDebugLines().size(); ++i)
        EXPECT_EQ(GetSoundDebugLines()[i].find("highlight_button"), std::string::npos) << GetSoundDebugLines()[i];
}

TEST_F(FrontEndMenusTest, GameOverGamepadPreselectsAndMovesOverTheSlots)
{
    MainMenu menu{g_ActiveLua};
    SetGamepadInputMode();
    std::vector<std::shared_ptr<Pilot>> pilots;
    for (int i = 0; i < 6; ++i)
        pilots.push_back(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
    menu.ShowGameOver(2, 0, pilots);
    Draw(menu);
    EXPECT_EQ(menu.hoveredPilot, 0);
    EXPECT_EQ(menu.slotRects[1].x - menu.slotRects[0].x, 125) << "six pilots stand closer";
    menu.ControllerButton(1, 21);
    EXPECT_EQ(menu.hoveredPilot, 0);
    menu.ControllerButton(1, 22);
    EXPECT_EQ(menu.hoveredPilot, 1);
    menu.ControllerButton(1, 0);
    EXPECT_EQ(pilots[1]->travel, 1);
    EXPECT_FALSE(menu.IsGameOverShown());
}

// ---- statistics ----

TEST_F(FrontEndMenusTest, StatisticsShowTheRecordsAndOpenARunsDetails)
{
    StatTracker& t = GetProfile("")->stat_tracker;
    ScoreRecord won;
    won.squad.squad = 0;
    won.squad.mechs = {"PunchMech", "BoltMech", "MortarMech"};
    won.squad.colors = {0, 0, 0};
    won.score = 123456;
    won.victory = true;
    won.islands = 3;
    won.difficulty = 2;
    ScoreRecord lost = won;
    lost.victory = false;
    lost.score = 12;
    t.topScores = {won, lost};
    t.games = 5;
    t.total = 10000001;

    StatScreen stats{g_ActiveLua};
    stats.Open();
    SetMouseInputMode();
    Draw(stats);
    EXPECT_TRUE(Drew("Statistics"));
    EXPECT_TRUE(Drew("DEFEATED"));
    EXPECT_TRUE(Drew("9999999+")) << "the people saved are capped in the totals";
    EXPECT_TRUE(Drew("No run recorded")) << "the empty rows";
    EXPECT_EQ(stats.listedCount, 2);
    EXPECT_FALSE(stats.listButton.IsEnabled());

    ClickAt(stats, Centre(stats.scoreButtons[0]->hitRect));
    EXPECT_EQ(stats.openedEntry, 0);
    Draw(stats);
    EXPECT_TRUE(Drew("99999+")) << "the run's score is capped in its details";
    EXPECT_TRUE(stats.listButton.IsEnabled());
    ClickAt(stats, Centre(stats.listButton.GetRect()));
    EXPECT_EQ(stats.openedEntry, -1);
    // A click on an empty row does nothing.
    Draw(stats);
    ClickAt(stats, Centre(stats.scoreButtons[3]->hitRect));
    EXPECT_EQ(stats.openedEntry, -1);

    // Gamepad: down from nothing to the first row, and past the last row to none.
    SetGamepadInputMode();
    Draw(stats);
    stats.ControllerButton(1, 20);
    EXPECT_EQ(stats.highlight, 0);
    Draw(stats);
    EXPECT_TRUE(Drew("99999+")) << "the highlighted run shows in the middle";
    stats.ControllerButton(1, 20);
    stats.ControllerButton(1, 20);
    EXPECT_EQ(stats.highlight, -1);
    stats.ControllerButton(1, 19);
    EXPECT_EQ(stats.highlight, 1);
    stats.ControllerButton(1, 1);
    EXPECT_TRUE(stats.open) << "B first clears the highlight";
    // The squad list takes the keys while it is open.
    stats.ControllerButton(1, 0);
    ASSERT_TRUE(stats.squadList.open);
    Press(stats, SDLK_ESCAPE);
    EXPECT_FALSE(stats.squadList.open);
    EXPECT_TRUE(stats.open);
    Press(stats, SDLK_ESCAPE);
    EXPECT_FALSE(stats.open);
}

// On the narrowest window (1024 x 720) and on a wide one the statistics window stands on the
// screen, and a run's details show its three mechs each in its own row, clear of one another and
// of their weapons.
TEST_F(FrontEndMenusTest, TheStatisticsWindowFitsTheScreenAndARunsMechsStandApart)
{
    struct Restore {
        ~Restore()
        {
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
        }
    } restore;
    StatTracker& t = GetProfile("")->stat_tracker;
    ScoreRecord run;
    run.squad.squad = 0;
    run.squad.mechs = {"PunchMech", "BoltMech", "MortarMech"};
    run.squad.colors = {0, 0, 0};
    run.squad.weapons = {"Prime_Ramfist", "", "Ranged_Railbolt", "", "Science_Lobber", "Passive_Skirmish"};
    run.victory = true;
    run.islands = 2;
    t.topScores = {run};
    // Each mech's picture, as the game names it.
    std::vector<std::string> sprites;
    for (const std::string& mech : run.squad.mechs) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            DrawUnitTypeImage(g_ActiveLua, mech, 0, 0, 1.0f, 0, COLOR_NONE);
        }
        ASSERT_FALSE(rec.calls.empty()) << mech;
        sprites.push_back(rec.calls.back().image);
    }
    for (int width : {1024, 1280}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        g_WindowWidth = width;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(width) / 720.0f;
        ComputeRenderSize(false);
        StatScreen stats{g_ActiveLua};
        stats.Open();
        SetMouseInputMode();
        Draw(stats);
        const Rect2D box = stats.windowBox.GetRect();
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, ScreenSizeX());
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT) {
                EXPECT_GE(c.bx, 0.0f) << c.image;
                EXPECT_LE(c.bx + c.w, static_cast<float>(ScreenSizeX())) << c.image;
            }
        ClickAt(stats, Centre(stats.scoreButtons[0]->hitRect));
        ASSERT_EQ(stats.openedEntry, 0);
        Draw(stats);
        const int cw = (box.w - 80) / 3;
        const Rect2D pane(box.x + 20, box.y + 30, cw, box.h - 50);
        std::vector<const DrawCall*> mechs;
        for (const std::string& sprite : sprites) {
            const DrawCall* c = rec.Find(sprite);
            ASSERT_NE(c, nullptr) << sprite;
            mechs.push_back(c);
            EXPECT_GE(c->sx, static_cast<float>(pane.x)) << sprite;
            EXPECT_LE(c->ey, static_cast<float>(pane.y + pane.h)) << sprite;
            EXPECT_LE(c->ex, static_cast<float>(pane.x + 115)) << sprite << ": clear of the weapons";
        }
        for (size_t i = 1; i < mechs.size(); ++i) {
            EXPECT_LE(mechs[i - 1]->ey, mechs[i]->sy) << "mech " << i - 1 << " reaches into mech " << i << "'s row";
            EXPECT_GT(mechs[i]->ex - mechs[i]->sx, 40.0f) << "mech " << i << " is still shown large";
        }
        stats.Close();
    }
}

TEST_F(FrontEndMenusTest, RecordEnemiesAreNamedByTheTextOfTheirTypeAndNoneBeforeAnyIsRecorded)
{
    StatTracker& t = GetProfile("")->stat_tracker;
    auto scuttlerPictures = [&]() {
        int n = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image.find("units/aliens/scuttler") != std::string::npos)
                ++n;
        return n;
    };
    auto count = [&](const std::string& text) {
        const std::vector<std::string> texts = Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    };
    StatScreen stats{g_ActiveLua};
    stats.Open();
    SetMouseInputMode();
    // Nothing recorded: every block says so, with 0 and no picture of a made-up record enemy.
    Draw(stats);
    EXPECT_EQ(count(GetText("Stats_Vek_None")), 3);
    EXPECT_EQ(count("Scuttler"), 0);
    EXPECT_EQ(scuttlerPictures(), 0);
    EXPECT_EQ(count("Stats_Vek_None"), 0);

    // A recorded enemy is named by the text of its type id (here not its script name's text), and a
    // type the scripts and texts no longer know keeps its count, by its own id, without a picture.
    // The tracker's default type, once really recorded, is a record enemy like any other.
    ASSERT_TRUE(LoadTextCsvBytes("enemy_names.csv", "Id,English\nSpitter,Acid Spitter\n", {"English"}));
    t.enemies["Spitter"].kills = 4;
    t.enemies["Oldcrab"].deaths = 9;
    t.enemies[StatTracker().GetBestEnemy(2).first].damage = 3;
    Draw(stats);
    EXPECT_EQ(count("Acid Spitter"), 1) << "the deadliest";
    EXPECT_EQ(count("Oldcrab"), 1) << "the weakest";
    EXPECT_EQ(count("Scuttler"), 1) << "the most destructive";
    EXPECT_EQ(count(GetText("Stats_Vek_None")), 0);
    // The pictures stay inside the right-hand pane.
    const Rect2D box = stats.windowBox.GetRect();
    const int cw = (box.w - 80) / 3;
    const Rect2D pane(box.x + 20 + 2 * (cw + 20), box.y + 30, cw, box.h - 50);
    for (const DrawCall& c : rec.calls) {
        if (c.kind != DRAWCALL_IMAGE || c.image.find("units/aliens/scuttler") == std::string::npos)
            continue;
        EXPECT_GE(c.sx, pane.x - 2.0f);
        EXPECT_LE(c.ex, pane.x + pane.w + 2.0f);
        EXPECT_GE(c.sy, pane.y - 2.0f);
        EXPECT_LE(c.ey, pane.y + pane.h + 2.0f);
    }
    EXPECT_TRUE(Drew("9"));
    EXPECT_GE(scuttlerPictures(), 1);
    for (const LayoutFault& f : rec.LayoutFaults())
        ADD_FAILURE() << f.what << ": " << f.detail;
}

// Grid power the player's own mech destroyed (a push into a building) is no enemy's record: the
// most destructive enemy is the enemy that destroyed the most, and no mech is named.
TEST_F(FrontEndMenusTest, ThePlayersOwnMechIsNoRecordEnemy)
{
    StatTracker& t = GetProfile("")->stat_tracker;
    ASSERT_TRUE(LoadTextCsvBytes("enemy_names.csv", "Id,English\nSpitter,Acid Spitter\n", {"English"}));
    t.enemies["PunchMech"].damage = 7;
    t.enemies["PunchMech"].kills = 8;
    t.enemies["Spitter"].damage = 2;
    StatScreen stats{g_ActiveLua};
    stats.Open();
    SetMouseInputMode();
    Draw(stats);
    EXPECT_FALSE(Drew("PunchMech")) << "the mech's raw id";
    EXPECT_FALSE(Drew(GetText("Unit_PunchMech"))) << "the mech's name";
    EXPECT_FALSE(Drew("7"));
    EXPECT_FALSE(Drew("8"));
    EXPECT_TRUE(Drew("Acid Spitter")) << "the most destructive enemy";
    EXPECT_TRUE(Drew("2"));
}

// Each record enemy's picture stands inside the totals pane, clear of its frame and of every text
// in the pane, whatever the enemy, in English and in Thai (whose labels are long), on a small
// window and the first one.
TEST_F(FrontEndMenusTest, RecordEnemyPicturesStayClearOfTheTextsAndThePanesFrame)
{
    struct Restore {
        ~Restore()
        {
            SetLanguage(1);
            g_WindowWidth = 1280;
            g_WindowHeight = 720;
            g_WindowAspect = 1280.0f / 720.0f;
            ComputeRenderSize(false);
        }
    } restore;
    StatTracker& t = GetProfile("")->stat_tracker;
    for (const int language : {1, LANGUAGE_THAI})
        for (const int width : {1024, 1280})
            for (const char* type : {"Scuttler", "Spitter", "Gnatwing", "Delver", "Skipper"}) {
                SCOPED_TRACE(std::string(type) + " in language " + std::to_string(language) + ", " +
                             std::to_string(width) + " wide");
                SetLanguage(language);
                g_WindowWidth = width;
                g_WindowHeight = 720;
                g_WindowAspect = static_cast<float>(width) / 720.0f;
                ComputeRenderSize(false);
                t.enemies.clear();
                t.enemies[type].kills = 3;
                t.enemies[type].deaths = 5;
                t.enemies[type].damage = 1;
                StatScreen stats{g_ActiveLua};
                stats.Open();
                SetMouseInputMode();
                Draw(stats);
                const Rect2D box = stats.windowBox.GetRect();
                const int cw = (box.w - 80) / 3;
                const Rect2D pane(box.x + 20 + 2 * (cw + 20), box.y + 30, cw, box.h - 50);
                int pictures = 0;
                for (const DrawCall& c : rec.calls) {
                    if (c.kind != DRAWCALL_IMAGE || c.image.find("units/") == std::string::npos || c.sx < pane.x)
                        continue;
                    ++pictures;
                    EXPECT_GE(c.sx, pane.x + 3.0f) << c.image;
                    EXPECT_LE(c.ex, pane.x + pane.w - 3.0f) << c.image << " touches the pane's right frame";
                    for (const DrawCall& text : rec.calls)
                        if (text.kind == DRAWCALL_TEXT && text.w > 0.0f && text.bx >= pane.x &&
                            text.bx + text.w <= pane.x + pane.w) {
                            const bool apart = text.bx + text.w <= c.sx || c.ex <= text.bx ||
                                               text.by + text.h <= c.sy || c.ey <= text.by;
                            EXPECT_TRUE(apart) << c.image << " covers \"" << text.image << "\"";
                        }
                }
                EXPECT_GE(pictures, 3) << "one picture per record";
                stats.Close();
            }
}

TEST_F(FrontEndMenusTest, ThePageChangeButtonsAreFramedInTheirOwnBlueWhileTheControllerChangesThePage)
{
    StatScreen stats{g_ActiveLua};
    stats.Open();
    SetMouseInputMode();
    Draw(stats);
    for (TamselButton* b : {&stats.squadButton, &stats.pilotButton}) {
        EXPECT_TRUE(b->IsEnabled());
        EXPECT_EQ(b->GetBorderWidth(), 1);
    }
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Change Squad")), 1) << "one label, the button's own";

    SetGamepadInputMode();
    Draw(stats);
    struct Case {
        TamselButton* button;
        const char* label;
    };
    const Case cases[] = {{&stats.squadButton, "Change Squad"}, {&stats.pilotButton, "Change Pilot"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.button->IsEnabled()) << c.label;
        EXPECT_EQ(c.button->GetBorderWidth(), 2) << c.label;
        const GL_Color border = c.button->GetBorderColor(), fill = c.button->GetFillColor();
        EXPECT_EQ(border.r, 73);
        EXPECT_EQ(border.g, 92);
        EXPECT_EQ(border.b, 121);
        EXPECT_EQ(fill.r, 24);
        EXPECT_EQ(fill.g, 28);
        EXPECT_EQ(fill.b, 41);
        // The label is the button's, moved right to make room for the controller glyph in front of it.
        const DrawCall* label = FindText(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        const Rect2D r = c.button->hitRect;
        EXPECT_GT(label->bx + label->w / 2.0f, r.x + r.w / 2.0f + 5.0f) << c.label;
        EXPECT_LT(label->bx + label->w, static_cast<float>(r.x + r.w)) << c.label;
    }
}

// The title takes letter keys for no window of its own but the profile window's M: the profiles
// and the achievements open from their buttons, and P and A are left to the game.
// Every front-end window's buttons act on the release over the button that was pressed: a press
// alone does nothing, dragging off before the release cancels, and a press and release on the
// button act once.
TEST_F(FrontEndMenusTest, MenuButtonsActOnTheReleaseOverTheButtonThatWasPressed)
{
    MainMenu title{g_ActiveLua};
    OptionsMenu options{g_ActiveLua};
    GameMenu escape{g_ActiveLua};
    StatScreen stats{g_ActiveLua};
    ChoiceBox choice;
    std::unique_ptr<TipWindow> tip;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(int, int)> move;
        std::function<void(int, int)> mouse;
        std::function<Rect2D()> rect;
        std::function<Point()> off;  // a point inside the window on no button
        std::function<bool()> fired;
    };
    auto moveOf = [](auto& w) { return [&w](int x, int y) { w.MouseMove(x, y); }; };
    auto mouseOf = [](auto& w) { return [&w](int a, int b) { w.MouseButton(a, b); }; };
    int scaleBefore = 0;
    const Case cases[] = {
        {"title: Options",
         [&] {
             title.Reset(false);
             title.introTimer.time = title.introTimer.duration;
             for (auto& b : title.buttons)
                 b->slideTracker.time = b->slideTracker.duration;
             Draw(title);
         },
         moveOf(title), mouseOf(title), [&] { return title.buttons[MainMenu::BUTTON_OPTIONS]->GetRect(); },
         [] { return Point(ScreenSizeX() / 2, ScreenSizeY() / 2); }, [&] { return title.pendingAction == MainMenu::BUTTON_OPTIONS; }},
        {"options: Done",
         [&] {
             options.Open();
             Draw(options);
         },
         moveOf(options), mouseOf(options), [&] { return options.doneButton.GetRect(); },
         [&] { return Point(options.windowRect.x + 5, options.windowRect.y + 5); }, [&] { return !options.open; }},
        {"options: board scale",
         [&] {
             options.Open();
             Draw(options);
             scaleBefore = options.chosenScale;
         },
         moveOf(options), mouseOf(options), [&] { return options.scaleButton.GetRect(); },
         [&] { return Point(options.windowRect.x + 5, options.windowRect.y + 5); }, [&] { return options.chosenScale != scaleBefore; }},
        {"escape menu: Main Menu",
         [&] {
             escape.Show(false, {});
             escape.action = -1;
             Draw(escape);
         },
         moveOf(escape), mouseOf(escape), [&] { return escape.allButtons[GameMenu::ACTION_MAIN_MENU]->GetRect(); },
         [&] { return Point(escape.infoBox.x + 5, escape.infoBox.y + 5); }, [&] { return escape.action == GameMenu::ACTION_MAIN_MENU; }},
        {"statistics: Done",
         [&] {
             stats.Open();
             Draw(stats);
         },
         moveOf(stats), mouseOf(stats), [&] { return stats.doneButton.GetRect(); },
         [&] { return Point(stats.windowBox.GetRect().x + 5, stats.windowBox.GetRect().y + 5); }, [&] { return !stats.open; }},
        {"choice box: a choice",
         [&] {
             choice.SetChoices("Body", {ChoiceOption("Choice_0", ChoiceOption::NORMAL), ChoiceOption("Choice_1", ChoiceOption::NORMAL)});
             choice.Layout();
         },
         moveOf(choice), mouseOf(choice), [&] { return choice.choiceRects[1]; },
         [&] { return Point(choice.choiceRects[0].x + 5, choice.choiceRects[0].y - 8); }, [&] { return choice.chosen == 1; }},
        {"tip: its box",
         [&] {
             tip = std::make_unique<TipWindow>(g_ActiveLua, false, Point(400, 300), "Tutorial_Anything", Point(-1, -1));
             tip->rect = Rect2D(100, 100, 200, 100);
         },
         [&](int x, int y) { tip->MouseMove(x, y); }, [&](int a, int b) { tip->MouseButton(a, b); },
         [&] { return tip->rect; }, [] { return Point(20, 20); }, [&] { return tip->IsClosed(); }},
    };
    SetMouseInputMode();
    for (const Case& c : cases) {
        c.open();
        const Point on = Centre(c.rect());
        SetMousePosition(on);
        c.move(on.x, on.y);
        c.mouse(1, 1);
        EXPECT_FALSE(c.fired()) << c.name << ": the press alone acts";
        const Point off = c.off();
        SetMousePosition(off);
        c.move(off.x, off.y);
        c.mouse(2, 1);
        EXPECT_FALSE(c.fired()) << c.name << ": dragged off, yet it acted";
        c.open();
        const Point again = Centre(c.rect());
        SetMousePosition(again);
        c.move(again.x, again.y);
        c.mouse(1, 1);
        c.mouse(2, 1);
        EXPECT_TRUE(c.fired()) << c.name << ": press and release on it";
    }
}

TEST_F(FrontEndMenusTest, TheTitleOpensOnlyTheProfileWindowFromAKey)
{
    MainMenu menu{g_ActiveLua};
    menu.Reset(false);
    for (SDL_Keycode key : {SDLK_p, SDLK_a}) {
        EXPECT_FALSE(menu.Key(1, key)) << SDL_GetKeyName(key);
        menu.Key(2, key);
        EXPECT_EQ(menu.GetOpenChild(), nullptr) << SDL_GetKeyName(key);
    }
    EXPECT_TRUE(menu.Key(1, SDLK_m));
    menu.Key(2, SDLK_m);
    EXPECT_TRUE(menu.profileManager.open);
}

TEST_F(FrontEndMenusTest, StatisticsOpenFromTheTitleAndTheProfileWindow)
{
    MainMenu menu{g_ActiveLua};
    menu.OpenStatistics();
    EXPECT_TRUE(menu.stats.open);
    EXPECT_EQ(menu.GetOpenChild(), &menu.stats);
    Draw(menu);
    EXPECT_TRUE(Drew("Statistics"));
    PressKey(menu, SDLK_ESCAPE);
    EXPECT_FALSE(menu.stats.open);
    EXPECT_EQ(FormatStatNumber(99999), "99999");
    EXPECT_EQ(FormatStatNumber(100000), "99999+");
}

}  // namespace

TEST_F(FrontEndMenusTest, AWonRunsResetOnlyStopsTheBattleTrackAndALostRunsStartsTheMenuMusic)
{
    SoundControl::Reset();
    test_support::LogCapture logged;
    SoundControl::Init();
    logged.Take();
    struct SilenceAfter {
        ~SilenceAfter() { SoundControl::Reset(); }
    } silence;
    SoundRuntime::System* runtime = SoundControl::GetRuntime();
    ASSERT_NE(runtime, nullptr);
    auto calls = [&](SoundRuntime::RuntimeCall::Kind kind, const std::string& path) {
        const auto& all = runtime->GetCalls();
        return std::count_if(all.begin(), all.end(),
                             [&](const SoundRuntime::RuntimeCall& c) { return c.kind == kind && c.path == path; });
    };
    // The final battle's track plays when the run is won.
    StopMenuMusic();
    SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_delta"});
    StartBattleMusic();
    SoundControl::Update();
    ASSERT_TRUE(GetBattleMusicInstance());
    const std::string track = "event:/music/grass/combat_delta";
    ASSERT_EQ(calls(SoundRuntime::RuntimeCall::STOP_FADE, track), 0);

    MainMenu menu{g_ActiveLua};
    menu.ShowGameOver(1, 7, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier")});
    SoundControl::Update();
    EXPECT_EQ(calls(SoundRuntime::RuntimeCall::STOP_FADE, track), 1) << "the battle track fades out";
    EXPECT_FALSE(IsMenuMusicActive()) << "the ending brings its own sound";
    EXPECT_EQ(GetBattlePlaylist(), std::vector<std::string>{"/music/grass/combat_delta"}) << "the playlist is left alone";

    // Back at the title (a lost run, the escape menu): the menu music plays again.
    menu.ClearGameOver();
    menu.Reset(false);
    SoundControl::Update();
    EXPECT_TRUE(IsMenuMusicActive());
    EXPECT_EQ(GetMenuMusicName(), "/music/general/main_menu");
}

TEST_F(FrontEndMenusTest, AWindowOpenedOverTheSummaryIsDrawnOverItAndTakesThePointer)
{
    MainMenu menu{g_ActiveLua};
    menu.ShowGameOver(2, 0, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier")});
    for (int i = 0; i < 30; ++i)
        Draw(menu);
    ASSERT_EQ(menu.slotRects.size(), 1u);
    menu.ShowMessage("Warning_SaveFileCorrupted");
    ASSERT_TRUE(menu.confirm.open);
    Draw(menu);
    const int heading = rec.IndexOf(GetText("Gameover_Timeline"));
    const DrawCall* message = rec.FindText(GetText("Warning_SaveFileCorrupted"));
    ASSERT_GE(heading, 0);
    ASSERT_NE(message, nullptr) << "the message stands over the summary";
    EXPECT_GT(message - rec.calls.data(), heading);

    // The pointer over a pilot's slot belongs to the message while it is open.
    const Point slot(menu.slotRects[0].x + 60, menu.slotRects[0].y + 60);
    SetMousePosition(slot);
    menu.MouseMove(slot.x, slot.y);
    EXPECT_EQ(menu.hoveredPilot, -1);
    menu.confirm.Close();
    menu.MouseMove(slot.x, slot.y);
    EXPECT_EQ(menu.hoveredPilot, 0);
}

TEST_F(FrontEndMenusTest, TheConsoleWordFinalPlaysTheEndingFromTheTitle)
{
    struct ConsoleAfter {
        ~ConsoleAfter() { Console::Reset(); }
    } console;
    MainMenu menu{g_ActiveLua};
    menu.Reset(false);
    Draw(menu);
    ASSERT_FALSE(menu.ending.active);
    if (!Console::IsOpen())
        Console::Toggle();
    Console::OnTextInput("final");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    Draw(menu);
    ASSERT_TRUE(menu.ending.active);
    EXPECT_FALSE(menu.IsGameOverShown()) << "no summary follows a test ending";
    ASSERT_EQ(menu.ending.pilotNames.size(), 2u) << "two pilots stand for the squad";
    EXPECT_FALSE(menu.ending.pilotNames[0].empty());
    EXPECT_NE(menu.ending.pilotNames[0], menu.ending.pilotNames[1]);
    EXPECT_EQ(menu.ending.peopleSaved, 30502);
    ASSERT_TRUE(menu.ending.board) << "the ending's island is loaded";
    // Nothing of the title is drawn under it; a press in the credits ends it.
    EXPECT_LT(rec.IndexOf("main_menus/title_large.png"), 0);
    menu.ending.state = 4;
    menu.Key(1, SDLK_SPACE);
    menu.Key(2, SDLK_SPACE);
    EXPECT_FALSE(menu.ending.active);
}
