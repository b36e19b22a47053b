// The achievement popup, the achievement icons and squad panel, the achievement screen and the
// profile manager: what they draw (recorded) and how they answer input.
#include "engine/core/Language.h"
#include "game/profile/AchButton.h"
#include "game/profile/ProfileScreenTestSupport.h"
#include "game/units/ActiveLua.h"
#include "platform/store/RecordingStore.h"
#include "support/LogCapture.h"

namespace {

using namespace profile_screens;

// Drives the achievement popup, icons, squad panel, achievement screen and profile manager, and
// judges them by the draw calls they leave in rec. SetUp makes the profile Mira; Tracker() hands
// out that profile's achievements, so a test sets unlocks, counters or popup queues there and then
// draws. Drawing runs between StartDrawRecording and StopDrawRecording, after which the texts,
// image names and positions are compared. Screen tests draw once before they click, read the
// rectangles from the drawn window, send the input and draw again to see the answer.
class AchievementScreensTest : public ProfileScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before the profile is made. The ASSERT is fatal, so without a
        // profile the test body does not run and Tracker() is not asked for achievements that are
        // not there.
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(CreateProfile("Mira", true));
        // UpdateTracker stores an unlock at the difficulty in force, so a known value is set here.
        SetDifficulty(1);
    }
    // Asks for the tracker at each call instead of keeping a reference, so it follows the profile
    // in use.
    AchievementTracker& Tracker() { return GetProfileAchievements(); }
    // One frame of the popup step, recorded.
    void PopupFrame()
    {
        // Cleared per frame, so after PopupSeconds the record holds its last frame and not the sum
        // of them.
        rec.Clear();
        StartDrawRecording(&rec);
        Tracker().DrawPopup();
        StopDrawRecording();
    }
    // Seconds of popup frames (16 frame ticks per second).
    void PopupSeconds(float seconds)
    {
        // The 0.5 rounds to the nearest frame: 3.9 seconds give 62.4 and so 62 frames, 3.1 seconds
        // give 49.6 and so 50.
        for (int i = 0; i < static_cast<int>(seconds * 16.0f + 0.5f); ++i)
            PopupFrame();
    }
};

// ---- popups ----

TEST_F(AchievementScreensTest, UnlocksInOneFrameShowOneAfterAnotherWithOneStoreRequest)
{
    store::RecordingStore store;
    GetSettingsStore().storeClientId = "12345678901234567";
    GetSettingsStore().storeClientSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    test_support::LogCapture logged;
    OverlayHelper::Init();
    // Sign-in takes two steps: the first call answers it and the second brings the achievement
    // data. With one call signedIn would not be expected yet.
    OverlayHelper::ProcessData();
    OverlayHelper::ProcessData();
    logged.Take();
    ASSERT_TRUE(OverlayHelper::signedIn);
    // Drops the calls made by the sign-in, so the count at the end covers what the unlocks caused.
    store.calls.clear();

    // All three unlock before a single popup frame is drawn, which is the burst that the one store
    // request is about.
    for (const char* name : {"Global_Meta_Unlock", "Global_Victory_Any", "Rust_B_1"})
        ASSERT_TRUE(Tracker().UpdateTracker(1, 1, name)) << name;
    ASSERT_EQ(Tracker().achievementPopups.size(), 3u);
    // Sounds are counted from here: one after the first popup starts, three once the queue has run
    // out.
    ResetUiSoundLog();
    PopupFrame();
    EXPECT_TRUE(Drew("Achievement Unlocked"));
    EXPECT_TRUE(Drew("New Blood"));
    EXPECT_NE(rec.IndexOf("achievements/Global_Meta_Unlock.png"), -1) << "the coloured icon of an unlocked achievement";
    EXPECT_EQ(widget_test::Played("/ui/general/achievement"), 1);
    // With the frame already drawn this makes 63 frames, one short of the 64 that fill four
    // seconds. The popup on show stays in the queue until its time is up, so the size is still 3.
    PopupSeconds(3.9f);
    EXPECT_EQ(Tracker().achievementPopups.size(), 3u);
    // Three more frames make 66 and pass the 64 of the first popup.
    PopupSeconds(0.2f);
    EXPECT_EQ(Tracker().achievementPopups.size(), 2u) << "one popup lasts four seconds";
    // 130 more frames make 196, past the 192 that three popups of 64 frames need.
    PopupSeconds(8.1f);
    EXPECT_TRUE(Tracker().achievementPopups.empty());
    EXPECT_EQ(widget_test::Played("/ui/general/achievement"), 3);
    EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "StoreStatsAndAchievements"), 1)
        << "a burst of unlocks makes one store request";
    // signedIn is static and would outlive the test, so it is reset while the recording store
    // still exists.
    OverlayHelper::Reset();
}

TEST_F(AchievementScreensTest, APilotWaitsForTheRunningPopupAndThenGoesFirst)
{
    // The queue is filled by hand, which leaves out the counters, the unlock rules and the store.
    Tracker().achievementPopups = {"Rust_B_1", "Rust_B_2"};
    PopupSeconds(1.0f);
    Tracker().pilotPopups.push_back("Pilot_Welder");
    PopupFrame();
    EXPECT_TRUE(Drew("Short Fuse")) << "the running popup keeps its subject";
    // 16 frames, one frame and now 50 make 67, so the first popup's 64 are over and Rust_B_1 has
    // left the queue. Rust_B_2 still waits, behind the pilot that was added later.
    PopupSeconds(3.1f);
    ASSERT_EQ(Tracker().achievementPopups.size(), 1u);
    PopupFrame();
    EXPECT_TRUE(Drew("New Pilot"));
    EXPECT_TRUE(Drew("A new pilot joins the roster"));
    EXPECT_NE(rec.IndexOf("portraits/pilots/Pilot_Welder.png"), -1);
    // Hovering a pilot popup shows nothing more; hovering an achievement shows its description.
    size_t plain = Texts().size();
    Tracker().popupHovered = true;
    PopupFrame();
    EXPECT_EQ(Texts().size(), plain);
    // 64 further frames end the pilot popup wherever it stood. popupHovered stays set, so the
    // achievement that follows is drawn hovered from its start.
    PopupSeconds(4.0f);
    ASSERT_TRUE(Tracker().pilotPopups.empty());
    PopupFrame();
    EXPECT_TRUE(Drew("Wildfire"));
    EXPECT_TRUE(Drew("Have 12 tiles burning at once")) << "the hovered popup's description";
}

TEST_F(AchievementScreensTest, ALongTitleWidensThePopupToTheLeft)
{
    Tracker().achievementPopups = {"Rust_B_1"};
    PopupFrame();
    EXPECT_EQ(Tracker().popupRect.w, 310);
    // The right edge keeps 15 pixels from the screen's edge, here and after the widening below. A
    // wider popup must therefore move its x to the left.
    EXPECT_EQ(Tracker().popupRect.x + Tracker().popupRect.w, ScreenSizeX() - 15);
    EXPECT_EQ(Tracker().popupRect.y, 60);
    EXPECT_EQ(Tracker().popupRect.h, 95);
    Tracker().achievementPopups = {"Global_Challenge_New"};
    // A running popup keeps its subject, so the timer is stopped to make the next frame take up
    // the new queue entry.
    Tracker().popupTimer.running = false;
    // Replaces the title text under its id, "Ach_" + name + "_Title", with sixty wide letters that
    // cannot fit into 310 pixels.
    LoadTextCsvBytes("long", "Id,English\nAch_Global_Challenge_New_Title," + std::string(60, 'W') + "\n", {"English"});
    PopupFrame();
    EXPECT_GT(Tracker().popupRect.w, 310);
    EXPECT_EQ(Tracker().popupRect.x + Tracker().popupRect.w, ScreenSizeX() - 15);
}

// ---- icons and squad panel ----

TEST_F(AchievementScreensTest, IconsShowUnlockedLockedFailedAndTheHiddenFace)
{
    Tracker().Unlock(1, "Global_Victory_Any");
    // The failed mark and the count share one integer: ACH_FAILED + 7 is failed, yet the tooltip
    // can still tell the 7.
    Tracker().counters["Squad_Bomber_1"] = ACH_FAILED + 7;
    // One short of the 3 that this achievement's rule asks for, hence "2 of 3" below.
    Tracker().counters["Archive_A_1"] = 2;
    struct Case {
        const char* id;
        int mode;
        const char* image;
        bool veil;
        bool failedMark;
        const char* tooltipEnd;
    };
    // The modes show in the pairs with the same id. Squad_Bomber_1 has its failed mark and count
    // in mode 0 and neither in mode 2; Archive_A_1 tells its progress in mode 0, while mode 1
    // gives the plain description and a coin. Global_Pilot_Face has a gray picture of its own
    // instead of the "#gray" variant.
    const Case cases[] = {
        {"Global_Victory_Any", 0, "achievements/Global_Victory_Any.png", false, false, "any squad"},
        {"Archive_A_1", 0, "achievements/Archive_A_1.png#gray", true, false, "Progress: 2 of 3"},
        {"Squad_Bomber_1", 0, "achievements/Squad_Bomber_1.png#gray", true, true, "Bombed so far: 7"},
        {"Squad_Bomber_1", 2, "achievements/Squad_Bomber_1.png#gray", true, false, "campaign"},
        {"Archive_A_1", 1, "achievements/Archive_A_1.png#gray", true, false, "unlocking squads"},
        {"Global_Pilot_Face", 0, "achievements/Global_Pilot_Face_gray.png", true, false, "time pod"},
    };
    for (const Case& c : cases) {
        AchButton b(c.id);
        b.SetPosition(100, 100);
        rec.Clear();
        StartDrawRecording(&rec);
        b.Draw(c.mode, 1);
        StopDrawRecording();
        EXPECT_NE(rec.IndexOf(c.image), -1) << c.id << " " << c.mode;
        bool veil = false;
        // The veil has no image name to look for, so it is known by being a rectangle with an
        // alpha of 0.45.
        for (const DrawCall& d : rec.calls)
            veil = veil || (d.kind == DRAWCALL_RECT && d.colour.a == 0.45f);
        EXPECT_EQ(veil, c.veil) << c.id;
        EXPECT_EQ(rec.IndexOf("achievements/failed.png") != -1, c.failedMark) << c.id << " " << c.mode;
        EXPECT_EQ(rec.IndexOf("ui/hangar/coin_off.png") != -1, c.mode == 1) << c.id;
        std::string body = b.GetTooltipBody(c.mode);
        // Compares the tail alone, because that is where the modes differ: a progress line or the
        // end of the description.
        EXPECT_EQ(body.substr(body.size() - std::string(c.tooltipEnd).size()), c.tooltipEnd) << c.id << " " << c.mode;
    }
    // An id without texts still gets a button with the substitute icon. Draw goes by hasTitle and
    // leaves that icon out too.
    AchButton missing("No_Such_Thing");
    EXPECT_FALSE(missing.hasTitle);
    EXPECT_EQ(missing.icon->name, "achievements/No_Icon.png");
    rec.Clear();
    StartDrawRecording(&rec);
    missing.Draw(0, 1);
    StopDrawRecording();
    EXPECT_EQ(rec.Size(), 0u) << "an achievement without a title draws nothing";
}

TEST_F(AchievementScreensTest, SquadPanelShowsTheSquadsAchievementsOrNoneAndItsVictories)
{
    SquadAchievementPanel panel(0);
    // The panel takes its squad from the tracker's prefix, and Refresh has to follow a change of
    // it.
    Tracker().squadPrefix = "Squad_Advanced6";  // a squad without achievement texts
    panel.Refresh();
    rec.Clear();
    StartDrawRecording(&rec);
    panel.Render(100, 200, 8);
    StopDrawRecording();
    EXPECT_TRUE(Drew("This squad has no achievements"));

    Tracker().squadPrefix = "Rust_A";
    // The number at the end of the name is the islands of the win and the first argument its
    // difficulty.
    Tracker().Unlock(2, "Rust_A_Victory_2");
    panel.Refresh();
    ASSERT_EQ(panel.buttons.size(), 3u);
    EXPECT_EQ(panel.buttons[2].GetId(), "Rust_A_3");
    rec.Clear();
    StartDrawRecording(&rec);
    panel.Render(100, 200, 8);
    panel.RenderVictories(100, 300);
    StopDrawRecording();
    EXPECT_FALSE(Drew("This squad has no achievements"));
    const DrawCall* third = rec.Find("achievements/Rust_A_3.png#gray");
    ASSERT_NE(third, nullptr);
    // Icons stand 72 pixels apart from the given x, so the third is at 100 + 144 = 244.
    EXPECT_FLOAT_EQ(third->x, 100 + 2 * 72);
    std::vector<int> frames;
    // Collects the frames of the victory tables and skips their outline images, which share the
    // name's start and would count double. The frame is the difficulty plus one, with 0 for no
    // victory: the win at difficulty 2 gives 3, and the other two tables give 0.
    for (const DrawCall& d : rec.calls)
        if (d.image.rfind("ui/hangar/victory_", 0) == 0 && d.image.find("#outline") == std::string::npos)
            frames.push_back(d.frame);
    EXPECT_EQ(frames, (std::vector<int>{3, 0, 0}));
    EXPECT_NE(panel.victoryText.find("After 2 islands: Hard"), std::string::npos) << panel.victoryText;
    EXPECT_NE(panel.victoryText.find("After 3 islands: None"), std::string::npos) << panel.victoryText;

    // -1 selects nothing. The icons are then numbered from the right: 0 is buttons[2] and 2 is
    // buttons[0], while 3 is the victory box.
    panel.SetSelection(-1);
    for (AchButton& b : panel.buttons)
        EXPECT_FALSE(b.IsHighlighted());
    panel.SetSelection(2);
    EXPECT_TRUE(panel.buttons[0].IsHighlighted());
    panel.SetSelection(0);
    EXPECT_TRUE(panel.buttons[2].IsHighlighted());
    EXPECT_FALSE(panel.victoryBox.IsHighlighted());
    panel.SetSelection(3);
    EXPECT_TRUE(panel.victoryBox.IsHighlighted());
    EXPECT_FALSE(panel.buttons[0].IsHighlighted() || panel.buttons[1].IsHighlighted() || panel.buttons[2].IsHighlighted());
}

// A language whose table lacks the achievements shows them in English: after Arabic and Thai,
// Chinese still draws the squad's three icons, not the no-achievements line.
TEST_F(AchievementScreensTest, SquadPanelKeepsItsAchievementsInALanguageWithoutTheirTexts)
{
    SquadAchievementPanel panel(0);
    Tracker().squadPrefix = "Rust_A";
    for (int language : {17, 15, 2}) {
        // The panel is refreshed after each change of language, within one panel object, so
        // anything kept from the language before would show.
        SetLanguage(language);
        panel.Refresh();
        rec.Clear();
        StartDrawRecording(&rec);
        panel.Render(100, 200, 8);
        StopDrawRecording();
        // Looks for the line in the language now set; the English words would be missing in any
        // case.
        EXPECT_FALSE(Drew(GetText("No_Achievements"))) << language;
        EXPECT_NE(rec.Find("achievements/Rust_A_3.png#gray"), nullptr) << language;
    }
    // The language is a setting outside the fixture, so it is put back for what runs later.
    SetLanguage(1);
}

TEST_F(AchievementScreensTest, SquadCoinsShowDoneAchievementsAndTheSecretSquadHasNone)
{
    // Squad 1 is Rust_A. Its second achievement is done, so the middle coin of three is the lit
    // one.
    Tracker().Unlock(1, "Rust_A_2");
    rec.Clear();
    StartDrawRecording(&rec);
    DrawSquadCoins(1, 200, 300);
    StopDrawRecording();
    std::vector<std::pair<std::string, float>> coins;
    for (const DrawCall& d : rec.calls)
        if (d.image.rfind("ui/hangar/coin_small_", 0) == 0)
            coins.emplace_back(d.image, d.x);
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(coins.size(), 3u);
    // The coins start 75 pixels right of the given x and stand 25 apart: 275, 300, 325.
    EXPECT_EQ(coins[0], std::make_pair(std::string("ui/hangar/coin_small_off.png"), 275.0f));
    EXPECT_EQ(coins[1], std::make_pair(std::string("ui/hangar/coin_small_on.png"), 300.0f));
    EXPECT_EQ(coins[2], std::make_pair(std::string("ui/hangar/coin_small_off.png"), 325.0f));
    EXPECT_EQ(rec.Count("ui/hangar/victory_2.png"), 1);

    rec.Clear();
    StartDrawRecording(&rec);
    // Squad 10 is the secret squad. Its first victory table is at 200 + 45, and no coin is drawn
    // in either state.
    DrawSquadCoins(10, 200, 300);
    StopDrawRecording();
    EXPECT_EQ(rec.Count("ui/hangar/coin_small_off.png") + rec.Count("ui/hangar/coin_small_on.png"), 0);
    const DrawCall* table = rec.Find("ui/hangar/victory_2.png");
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->x, 245.0f) << "the secret squad's table starts further right";
}

// ---- the achievement screen ----

TEST_F(AchievementScreensTest, ScreenListsEveryAchievementWithStateOnBothPages)
{
    Tracker().Unlock(1, "Archive_A_2");
    AchScreen screen{g_ActiveLua};
    screen.Show(2);
    // 45 squad buttons are three for each of 15 squads; the sixteenth, the secret one, has none.
    // Squad buttons come first, so index / 3 leads to the squad.
    ASSERT_EQ(screen.buttons.size(), 70u) << "45 squad buttons and 25 general ones";
    EXPECT_EQ(screen.page, 0);
    Draw(screen);
    EXPECT_TRUE(Drew("Achievements: Squads"));
    EXPECT_TRUE(Drew(GetSquadDisplayName(0)));
    EXPECT_TRUE(Drew(GetSquadDisplayName(15)));
    EXPECT_TRUE(Drew("This squad is locked") || Drew(GetText("ArchScreen_Squad_Locked")));
    EXPECT_NE(rec.IndexOf("achievements/Archive_A_2.png"), -1) << "unlocked in colour";
    EXPECT_NE(rec.IndexOf("achievements/Archive_A_1.png#gray"), -1) << "locked in gray";
    EXPECT_EQ(rec.IndexOf("achievements/Rust_A_1.png#gray"), -1) << "a locked squad's icons are not drawn";
    // Button 3 is the first of squad 1, which this profile has not unlocked.
    EXPECT_FALSE(screen.buttons[3].IsEnabled());
    EXPECT_GE(rec.Count("ui/hangar/coin_on.png"), 1);
    EXPECT_TRUE(screen.squadsTab.IsEnabled());

    // The left-arrow key switches pages; the general page shows the five categories.
    screen.Key(1, SDLK_LEFT);
    EXPECT_EQ(screen.page, 1);
    Draw(screen);
    EXPECT_TRUE(Drew("Achievements: General"));
    for (const char* category : {"Victories", "Career", "Pilots", "Islands", "Challenges"})
        EXPECT_TRUE(Drew(category)) << category;
    EXPECT_NE(rec.IndexOf("achievements/Global_Challenge_New.png#gray"), -1);

    // From the escape menu: the general page without tabs.
    screen.Show(0);
    // Show works on a screen that is already open: mode 0 sets the page itself and turns the tabs
    // off.
    EXPECT_EQ(screen.page, 1);
    Draw(screen);
    EXPECT_TRUE(Drew("Achievements"));
    EXPECT_FALSE(Drew("Achievements: General"));
    EXPECT_FALSE(screen.squadsTab.IsEnabled());
    EXPECT_EQ(rec.IndexOf("ui/hangar/coin_off.png"), -1) << "no coins in mode 0";
}

TEST_F(AchievementScreensTest, ScreenMouseClosesOutsideAndSwitchesByTabs)
{
    AchScreen screen{g_ActiveLua};
    screen.Show(2);
    Draw(screen);
    Rect2D box = screen.windowBox.GetRect();
    // A whole click: the position is set both as the polled pointer and as a move event, then 1
    // presses and 2 releases the button.
    auto click = [&](int x, int y) {
        SetMousePosition(Point(x, y));
        screen.MouseMove(x, y);
        screen.MouseButton(1, 1);
        screen.MouseButton(2, 1);
    };
    click(box.x + 5, box.y + 5);
    EXPECT_TRUE(screen.open) << "a click inside that hits nothing keeps the screen";
    click(Centre(screen.generalTab.hitRect).x, Centre(screen.generalTab.hitRect).y);
    EXPECT_EQ(screen.page, 1);
    EXPECT_TRUE(screen.open);
    // Drawn again after the page change, so the other tab's rectangle belongs to the page on show.
    Draw(screen);
    click(Centre(screen.squadsTab.hitRect).x, Centre(screen.squadsTab.hitRect).y);
    EXPECT_EQ(screen.page, 0);
    click(box.x - 5, box.y + 5);
    EXPECT_FALSE(screen.open);
    screen.Show(2);
    Draw(screen);
    Rect2D done = screen.closeButton.GetRect();
    click(done.x + done.w / 2, done.y + done.h / 2);
    EXPECT_FALSE(screen.open);
}

TEST_F(AchievementScreensTest, AnAchievementsTooltipStaysWhileThePointerRestsOnIt)
{
    AchScreen screen{g_ActiveLua};
    screen.Show(2);
    // The last button is one of the 25 general ones, so the general page has to be on show before
    // it has a place to point at.
    screen.Key(1, SDLK_LEFT);
    Draw(screen);
    AchButton& button = screen.buttons[screen.buttons.size() - 1];
    const std::string title = button.GetTooltipTitle();
    ASSERT_FALSE(title.empty());
    const Rect2D r = button.hitRect;
    SetMousePosition(Point(r.x + r.w / 2, r.y + r.h / 2));
    screen.MouseMove(r.x + r.w / 2, r.y + r.h / 2);
    // The pointer then rests: frame after frame with no move between them.
    for (int frame = 0; frame < 3; ++frame) {
        Draw(screen);
        EXPECT_TRUE(Drew(title)) << "frame " << frame;
    }
    SetMousePosition(Point(5, 5));
    screen.MouseMove(5, 5);
    Draw(screen);
    EXPECT_FALSE(Drew(title)) << "the tooltip goes with the pointer";
}

TEST_F(AchievementScreensTest, ScreenGamepadWrapsSkipsLockedSquadsAndShowsTooltipsOnlyWhileHeld)
{
    Profile* p = GetProfile("");
    SetGamepadInputMode();
    AchScreen screen{g_ActiveLua};
    screen.Show(2);
    Draw(screen);
    EXPECT_EQ(screen.cursor, 0);
    // Squad 0 is the only unlocked squad: right wraps within its row... but the row's other
    // buttons are locked, so the cursor stays on enabled buttons of squad 0.
    p->all_squads_unlocked = true;
    screen.Show(2);
    Draw(screen);
    // Button 22 moves right and 21 left. Eleven moves from 0 end at 11, the last of a row of
    // twelve, which is four squads with three buttons each.
    for (int i = 0; i < 11; ++i)
        screen.ControllerButton(1, 22);
    EXPECT_EQ(screen.cursor, 11);
    screen.ControllerButton(1, 22);
    EXPECT_EQ(screen.cursor, 0) << "right from the last column wraps to the row's first";
    screen.ControllerButton(1, 21);
    EXPECT_EQ(screen.cursor, 11);

    // A locked squad below is skipped by a vertical move.
    p->all_squads_unlocked = false;
    // Unlocks every squad but 4, whose buttons 12 to 14 lie right below the cursor at 0. A move
    // down must land in the next row or lower, on an enabled button outside those three.
    for (int squad = 0; squad < 16; ++squad)
        p->squads[static_cast<size_t>(squad)] = squad != 4;
    screen.Show(2);
    Draw(screen);
    screen.ControllerButton(1, 20);
    EXPECT_TRUE(screen.buttons[static_cast<size_t>(screen.cursor)].IsEnabled());
    EXPECT_GE(screen.cursor, 12);
    EXPECT_NE(screen.cursor / 3, 4) << "squad 4's buttons are locked";

    // Tooltips show only while button 9 is held.
    screen.cursor = 1;
    Draw(screen);
    std::string title = screen.buttons[1].GetTooltipTitle();
    EXPECT_FALSE(Drew(title));
    screen.ControllerButton(1, 9);
    Draw(screen);
    EXPECT_TRUE(Drew(title));
    screen.ControllerButton(2, 9);
    Draw(screen);
    EXPECT_FALSE(Drew(title));

    // Mode 0 never lets the cursor below 30.
    screen.Show(0);
    screen.Key(1, SDLK_LEFT);
    screen.cursor = 30;
    screen.ControllerButton(1, 19);
    EXPECT_EQ(screen.cursor, 30);
    screen.ControllerButton(1, 1);
    EXPECT_FALSE(screen.open);
}

// ---- the profile manager ----

TEST_F(AchievementScreensTest, ManagerOpensTheSelectorWithoutAProfileAndClosesWithIt)
{
    // The empty id means that no profile is current. Open then brings up the selector and sets
    // closeWithSelector.
    SetCurrentProfile("");
    StatScreen statistics{g_ActiveLua};
    ProfileManager manager(g_ActiveLua, statistics);
    manager.Open();
    EXPECT_TRUE(manager.selector.open);
    EXPECT_TRUE(manager.closeWithSelector);
    Draw(manager);
    EXPECT_TRUE(Drew("Profile: None"));
    // Escape goes to the selector, which stays; a choice there closes both.
    manager.Key(1, SDLK_ESCAPE);
    EXPECT_TRUE(manager.open);
    // Slot 0 holds Mira from SetUp.
    manager.selector.selected = 0;
    manager.selector.SelectSlot();
    EXPECT_FALSE(manager.selector.open);
    EXPECT_TRUE(manager.open);
    // Choosing closes the selector at once; the manager notices this while drawing, so it is still
    // open just before.
    Draw(manager);
    EXPECT_FALSE(manager.open) << "closes at its next draw";
    EXPECT_EQ(GetCurrentProfileId(), "Mira");
}

// By pad the profile window's Select and Close give way to the row of the window it opens (the
// achievements, the statistics, the profile list), which takes the controller.
TEST_F(AchievementScreensTest, ManagersHintRowGivesWayToTheWindowItOpens)
{
    StatScreen statistics{g_ActiveLua};
    ProfileManager manager(g_ActiveLua, statistics);
    SetGamepadInputMode();
    manager.Open();
    Draw(manager);
    // Counts whole texts equal to the given entry, so two hint rows drawn together give 2.
    auto count = [&](const char* id) {
        int n = 0;
        for (const std::string& t : Texts())
            n += t == GetText(id) ? 1 : 0;
        return n;
    };
    auto closes = [&] { return count("Gamepad_Close"); };
    ASSERT_EQ(closes(), 1) << "the manager's own row";
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        manager.selected = item;
        manager.ControllerButton(1, 0);
        manager.ControllerButton(2, 0);
        // In the order of the manager's items, so children[item] is the window that the item
        // opens.
        FocusWindow* children[] = {&manager.achievements, &manager.statistics, &manager.selector};
        ASSERT_TRUE(children[item]->open);
        Draw(manager);
        // A child may name the same buttons: one of each, its own.
        EXPECT_LE(closes(), 1) << "the manager's Close under its child's row";
        EXPECT_LE(count("Gamepad_Select"), 1) << "the manager's Select under its child's row";
        // Closed directly, not by input. The manager stays open even after the selector, because
        // here it was opened with a current profile.
        children[item]->Close();
        ASSERT_TRUE(manager.open);
        Draw(manager);
        EXPECT_EQ(closes(), 1) << "the manager's row once the child is closed";
    }
}

TEST_F(AchievementScreensTest, ManagerItemsOpenTheirWindowsByMouseAndController)
{
    StatScreen statistics{g_ActiveLua};
    ProfileManager manager(g_ActiveLua, statistics);
    manager.Open();
    Draw(manager);
    EXPECT_TRUE(Drew("Profile: Mira"));
    for (const char* label : {"Achievements", "Statistics", "Profiles", "Done"})
        EXPECT_TRUE(Drew(label)) << label;
    Rect2D first = manager.GetItemRect(0);
    SetMousePosition(Centre(first));
    manager.MouseMove(Centre(first).x, Centre(first).y);
    EXPECT_EQ(manager.selected, 0);
    manager.MouseButton(1, 1);
    EXPECT_FALSE(manager.achievements.open) << "the item acts on the release";
    manager.MouseButton(2, 1);
    EXPECT_TRUE(manager.achievements.open);
    manager.Key(1, SDLK_ESCAPE);
    EXPECT_FALSE(manager.achievements.open);
    EXPECT_TRUE(manager.open);

    SetGamepadInputMode();
    // 2 is the last item the controller reaches. Down stays there instead of wrapping and plays no
    // highlight sound; up at 0 stays as well.
    manager.selected = 2;
    ResetUiSoundLog();
    manager.ControllerButton(1, 20);
    EXPECT_EQ(manager.selected, 2);
    EXPECT_EQ(widget_test::Played("/ui/general/highlight_button"), 0);
    manager.selected = 0;
    manager.ControllerButton(1, 19);
    EXPECT_EQ(manager.selected, 0);
    manager.ControllerButton(1, 20);
    EXPECT_EQ(manager.selected, 1);
    // By pad the press alone opens the window, while a mouse click waits for the release.
    manager.ControllerButton(1, 0);
    EXPECT_TRUE(manager.statistics.open);
    // Button 1 closes the innermost window: first the statistics, then with the second press the
    // manager.
    manager.ControllerButton(1, 1);
    EXPECT_FALSE(manager.statistics.open);
    manager.ControllerButton(1, 1);
    EXPECT_FALSE(manager.open);

    // With no current profile a click outside does nothing, Escape still closes.
    SetMouseInputMode();
    SetCurrentProfile("");
    // Calls the base class's Open on purpose. The manager's own Open would bring up the selector
    // when no profile is current, and the selector would take the input meant for the manager.
    manager.FocusWindow::Open();
    SetMousePosition(Point(2, 2));
    manager.MouseMove(2, 2);
    manager.MouseButton(1, 1);
    manager.MouseButton(2, 1);
    EXPECT_TRUE(manager.open);
    manager.Key(1, SDLK_ESCAPE);
    EXPECT_FALSE(manager.open);
}

}  // namespace
