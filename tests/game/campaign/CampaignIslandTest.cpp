// The island view: its picture and regions (the still view, the fade-in, pings, the spread and the
// tower's banner), the regions' windows, labels and alerts, the island window with its buttons and
// the leave confirmation, the incident warning, the island's quest, and the languages shown there.
#include "CampaignScreenFixture.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

// A still island view is painted once into the sea's picture and copied while its look stays the
// same: the look must change with whatever changes the island's or its regions' pixels (a hover, a
// region's state, the colour-blind colours), and the view is not still while the camera flies or
// the map or a region shakes. Each frame draws the island once, whether into the picture or not.
TEST_F(CampaignScreenTest, TheStillIslandViewIsDrawnOnceAndItsLookFollowsTheRegions)
{
    EnterFirstIsland();
    ASSERT_TRUE(map->IsIslandViewStill());
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1);
    const std::string still = map->GetIslandViewLook();
    Frames(2);
    EXPECT_EQ(map->GetIslandViewLook(), still) << "frames that change nothing keep the picture";

    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    Move(at);
    ASSERT_TRUE(region->IsClicked());
    const std::string hovered = map->GetIslandViewLook();
    EXPECT_NE(hovered, still) << "the hovered region is lit";
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1);
    Move(Point(ScreenSizeX() - 5, ScreenSizeY() / 2));
    ASSERT_FALSE(region->IsClicked());
    EXPECT_EQ(map->GetIslandViewLook(), still);

    SetSetting("colorblind", 1);
    EXPECT_NE(map->GetIslandViewLook(), still) << "the colour-blind fills";
    SetSetting("colorblind", 0);
    region->SetState(IncidentRegion::STATE_SECURED, true);
    EXPECT_NE(map->GetIslandViewLook(), still) << "a secured region is green";

    map->mapShaker.Shake(2.0f, -1.0f);
    map->mapShaker.Update();
    EXPECT_FALSE(map->IsIslandViewStill()) << "the map shakes";
    map->mapShaker = Shaker();
    region->shaker.Shake(2.0f, -1.0f);
    region->shaker.Update();
    EXPECT_FALSE(map->IsIslandViewStill()) << "a region shakes";
    Record();
    EXPECT_EQ(rec.Count("strategy/island0.png"), 1) << "a shaking view is drawn afresh, once";
    region->shaker = Shaker();
    ASSERT_TRUE(map->IsIslandViewStill());
    map->SetCameraMode(3);
    EXPECT_FALSE(map->IsIslandViewStill()) << "the camera flies";
}

// While the camera flies into an island, its picture fades in with the camera's progress, as its
// regions do under the same pushed colour, and not with the square of it.
TEST_F(CampaignScreenTest, TheIslandPictureFadesInWithTheCamerasProgress)
{
    EnterFirstIsland();
    map->SetCameraMode(2);
    ASSERT_TRUE(map->cameraTimer.IsRunning());
    for (float p : {0.25f, 0.5f, 0.75f}) {
        map->cameraTimer.time = p * map->cameraTimer.duration;
        Record();
        const DrawCall* picture = rec.Find("strategy/island0.png");
        ASSERT_TRUE(picture) << p;
        EXPECT_NEAR(picture->colour.a, p, 0.01f) << "camera progress " << p;
    }
}

// The map ignores the pointer while it is busy; a pointer that came to rest over a region then
// and has not moved since still opens the region with a press.
TEST_F(CampaignScreenTest, APressOpensTheRegionUnderAPointerThatRestedThereWhileTheMapWasBusy)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    map->spreadTimer.Start(0.0f);
    Move(at);
    EXPECT_EQ(map->hoveredRegion, nullptr) << "nothing is hovered while the missions spread";
    map->spreadTimer.Stop();
    game->MouseButton(1, 1);
    game->MouseButton(2, 1);
    EXPECT_EQ(map->pendingRegion, region);
    EXPECT_TRUE(region->IsInfoOpen());
}

// A ping is a white ring growing out of a hole, and the spread wave brightens the regions it has
// reached: both mark the stencil with a disc first, which must not be transparent, or the alpha
// test drops it and marks nothing.
TEST_F(CampaignScreenTest, PingAndSpreadMarkTheirStencilWithDiscsThatAreNotDropped)
{
    EnterFirstIsland();
    ASSERT_GE(map->regions.size(), 3u);
    IncidentRegion* source = map->regions[0].get();
    IncidentRegion* pinged = map->regions[2].get();
    map->spreadSource = 0;
    map->spreadList = {1};
    map->spreadTimer.Start(0.5f);
    pinged->pinged = true;
    pinged->pingTimer.Start(0.5f);
    Record();
    map->spreadTimer.Stop();
    map->spreadList.clear();

    const float q = (0.5f - 0.05f) / 0.95f;
    struct Disc {
        const char* what;
        Point centre;
        float mask, shown;
    };
    for (const Disc& d : {Disc{"spread", source->GetPictureCentre(), q * 200.0f, q * 210.0f},
                          Disc{"ping", pinged->GetPictureCentre(), 20.0f, 23.0f}}) {
        SCOPED_TRACE(d.what);
        std::vector<const DrawCall*> discs;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_SHAPE && c.x == static_cast<float>(d.centre.x) &&
                c.y == static_cast<float>(d.centre.y))
                discs.push_back(&c);
        ASSERT_EQ(discs.size(), 2u);
        EXPECT_FLOAT_EQ(discs[0]->w, d.mask);
        EXPECT_GT(discs[0]->colour.a, 0.0f) << "the mask disc would be dropped by the alpha test";
        EXPECT_FLOAT_EQ(discs[1]->w, d.shown);
        EXPECT_FLOAT_EQ(discs[1]->colour.r, 1.0f);
        EXPECT_GT(discs[1]->colour.a, 0.0f);
    }
}

// The tower's rise at the island's fourth turn announces itself with a banner that fades in and
// out again while the map shakes; also when the won battle's spread plays first, as it does after
// a battle.
TEST_F(CampaignScreenTest, TheSeismicBannerFadesInAndOutAsTheTowerRises)
{
    EnterFirstIsland();
    for (bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "after the spread" : "alone");
        map->turn = 3;
        map->AdvanceTurn();
        if (spread)
            map->spreadTimer.Start(0.0f);
        ASSERT_TRUE(map->towerTimer.IsRunning());
        const std::string banner = GetText("Island_End_Warning");
        std::vector<float> alphas;
        for (int i = 0; i < 120 && map->towerTimer.IsRunning(); ++i) {
            Record();
            const DrawCall* drawn = rec.FindText(banner);
            alphas.push_back(drawn ? drawn->colour.a : 0.0f);
            Frames(1);
        }
        ASSERT_GE(alphas.size(), 4u);
        const float most = *std::max_element(alphas.begin(), alphas.end());
        EXPECT_GT(most, 0.8f) << "the banner is shown";
        EXPECT_LT(alphas.back(), 0.3f) << "the banner has faded out before the tower stands";
        map->towerTimer.Stop();
        map->spreadTimer.Stop();
    }
}

TEST_F(CampaignScreenTest, TheIslandWindowLeavesAtOnceOrAfterTheConfirmation)
{
    EnterFirstIsland();
    map->turn = 5;
    // The island's reward is taken: the window offers the store and the way out.
    map->squad.reward.claimed = true;
    for (int reputation : {0, 1}) {
        map->squad.bank.reputation = reputation;
        map->squad.leaveRequested = false;
        Frames(1);
        Record();
        ASSERT_TRUE(map->squad.storePending);
        EXPECT_TRUE(Drew(GetText("Button_Store")));
        EXPECT_TRUE(Drew(GetText("Button_LeaveIsland")));
        const Rect2D leave = map->squad.leaveButton.hitRect;
        SetMousePosition(Centre(leave));
        map->squad.MouseMove(Centre(leave).x, Centre(leave).y);
        map->squad.MouseButton(1, 1);
        map->squad.MouseButton(1, 2);
        if (reputation == 0) {
            EXPECT_TRUE(map->squad.leaveRequested) << "nothing to spend: it leaves at once";
            continue;
        }
        EXPECT_FALSE(map->squad.leaveRequested);
        ASSERT_TRUE(map->squad.leaveConfirm.open) << "reputation left: it asks first";
        EXPECT_EQ(map->squad.leaveConfirm.text, "Leave_Confirm");
        Record();
        EXPECT_TRUE(Drew(GetText("Leave_Confirm")));
        // A click outside the box counts as no; the yes button leaves.
        SetMousePosition(Point(2, 2));
        map->squad.MouseMove(2, 2);
        ASSERT_EQ(map->squad.GetOpenWindow(), &map->squad.leaveConfirm);
        map->squad.MouseButton(1, 1);
        map->squad.UpdateWindows();
        EXPECT_FALSE(map->squad.leaveConfirm.open);
        EXPECT_FALSE(map->squad.leaveRequested);
        map->squad.RequestLeave();
        map->squad.leaveConfirm.Layout();
        const Point yes = Centre(map->squad.leaveConfirm.yesButton.hitRect);
        SetMousePosition(yes);
        map->squad.MouseMove(yes.x, yes.y);
        map->squad.MouseButton(1, 1);
        map->squad.MouseButton(1, 2);
        map->squad.UpdateWindows();
        EXPECT_TRUE(map->squad.leaveRequested);
    }
    // The store button raises the store's request.
    map->squad.leaveRequested = false;
    const Point store = Centre(map->squad.storeButton.hitRect);
    map->squad.MouseMove(store.x, store.y);
    map->squad.MouseButton(1, 1);
    EXPECT_FALSE(map->squad.storeRequested) << "the button acts on the release";
    map->squad.MouseMove(2, 2);
    map->squad.MouseButton(1, 2);
    EXPECT_FALSE(map->squad.storeRequested) << "dragged off before the release";
    map->squad.MouseMove(store.x, store.y);
    map->squad.MouseButton(1, 1);
    map->squad.MouseButton(1, 2);
    EXPECT_TRUE(map->squad.storeRequested);
}

// On the island a lifted finger leaves no region hovered (its mission window does not stay up
// after the tap); a finger still down, or the mouse, keep the point.
TEST_F(CampaignScreenTest, ALiftedFingerLeavesNoRegionHoveredOnTheIsland)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    struct Case {
        const char* name;
        bool touch;
        int fingers;
        bool kept;
    };
    const Case cases[] = {
        {"touch, finger lifted", true, 0, false},
        {"touch, finger down", true, 1, true},
        {"mouse", false, 0, true},
    };
    for (const Case& c : cases) {
        if (c.touch)
            SetTouchInputMode();
        else
            SetMouseInputMode();
        g_FingersDown = c.fingers;
        Move(at);
        ASSERT_EQ(map->hoveredRegion, region) << c.name;
        map->UpdateIslands();
        EXPECT_EQ(GetMousePosition() == at, c.kept) << c.name;
    }
    g_FingersDown = 0;
    SetMouseInputMode();
}

// A lost region has no objectives: its window's "None" row stands inside the window's frame.
TEST_F(CampaignScreenTest, ALostRegionsNoneRowStandsInsideItsWindow)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->MarkLost();
    region->objectives.clear();
    Frames(1);
    Move(at);
    ASSERT_EQ(map->hoveredRegion, region);
    Record();
    const DrawCall* none = rec.FindText(GetText("None"));
    ASSERT_TRUE(none);
    ASSERT_GT(region->infoRect.h, 0);
    EXPECT_GE(none->by, region->infoRect.y);
    EXPECT_LE(none->by + none->h, region->infoRect.y + region->infoRect.h)
        << "the row ends below the window's frame";
}

// The tower's banner fade, the map's shake and the spread's pings step with the campaign, once a
// frame: drawing a frame (twice, or under the escape menu) moves none of them.
TEST_F(CampaignScreenTest, TheBannerFadeTheShakeAndTheSpreadsPingsStepOnlyWithTheCampaign)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    if (!game->gameMenu)
        game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start

    // The tower sequence: the banner fades and the map shakes.
    map->turn = 3;
    map->AdvanceTurn();
    ASSERT_TRUE(map->towerTimer.IsRunning());
    ASSERT_FALSE(map->spreadTimer.IsRunning());
    Frames(1);
    const float fade = map->warningFade.time;
    const float shake = map->mapShaker.timeLeft;
    Record();
    Record();
    EXPECT_EQ(map->warningFade.time, fade) << "drawing moved the banner's fade";
    EXPECT_EQ(map->mapShaker.timeLeft, shake) << "drawing moved the shake";
    game->OpenGameMenu();
    ASSERT_TRUE(game->gameMenu->open);
    Frames(3);
    Record();
    EXPECT_EQ(map->warningFade.time, fade) << "the fade ran under the escape menu";
    EXPECT_EQ(map->mapShaker.timeLeft, shake) << "the shake ran under the escape menu";
    game->gameMenu->Close();
    Frames(1);
    EXPECT_GT(map->warningFade.time, fade);
    EXPECT_NE(map->mapShaker.timeLeft, shake);

    // A spread whose wave has reached its regions: they ping with the campaign's step, not when drawn.
    map->towerTimer.Stop();
    int source = -1;
    for (int r = 0; r < GameMap::kRegionCount && source == -1; ++r)
        for (int n : map->GetRegionNeighbours(r))
            if (map->regions[n]->GetState() == IncidentRegion::STATE_FREE)
                source = r;
    ASSERT_NE(source, -1);
    map->RevealRegions(source);
    ASSERT_FALSE(map->spreadList.empty());
    map->spreadTimer.time = map->spreadTimer.duration * 0.97f;
    Record();
    for (int r : map->spreadList)
        EXPECT_FALSE(map->regions[r]->pinged) << "drawing pinged region " << r;
    // A frame steps the wave a quarter of a second here: it is set back so that it still runs after.
    map->spreadTimer.time = map->spreadTimer.duration * 0.7f;
    Frames(1);
    ASSERT_TRUE(map->spreadTimer.IsRunning());
    bool pinged = false;
    for (int r : map->spreadList)
        pinged = pinged || map->regions[r]->pinged;
    EXPECT_TRUE(pinged);
}

TEST_F(CampaignScreenTest, TheIslandPanelShowsTheThreatScannerWithItsLeaderLast)
{
    const std::vector<std::string> types = map->GetScannerTypes(0);
    ASSERT_GE(types.size(), 2u);
    for (size_t k = 0; k + 1 < types.size(); ++k)
        EXPECT_EQ(types[k].back(), '1') << "a family shows its first tier: " << types[k];
    EXPECT_NE(types.back().back(), '1') << "the leader is shown as named";
    Record();
    Move(Centre(map->GetIslandScreenRect(0)));
    Record();
    EXPECT_TRUE(Drew(GetText("Island_Threat_Scanner_Text")));
    EXPECT_TRUE(Drew(GetText("Island_Boss")));
    // The scanner stands below the panel and inside the screen.
    const Rect2D panel = map->panelRect;
    EXPECT_LE(panel.y + panel.h, ScreenSizeY()) << panel.y << " " << panel.h;

    Move(Centre(map->GetIslandScreenRect(1)));
    Record();
    EXPECT_TRUE(Drew(GetText("Island_Locked_Text")));
    EXPECT_FALSE(Drew(GetText("Island_Threat_Scanner_Text"))) << "a locked island has no scanner";
}

TEST_F(CampaignScreenTest, ARegionThatChangesHandsSaysSoOverItself)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->SetState(IncidentRegion::STATE_MISSION, false);
    EXPECT_TRUE(region->GetAlert().empty()) << "a new mission is not announced";
    region->SetState(IncidentRegion::STATE_SECURED, true);
    EXPECT_TRUE(region->GetAlert().empty()) << "a silent change shows nothing";
    region->SetState(IncidentRegion::STATE_LOST, false);
    EXPECT_EQ(region->GetAlert(), "Alert_Lost");
    EXPECT_FLOAT_EQ(region->alert.duration, 3.0f);
    Record();
    EXPECT_TRUE(Drew(GetText("Alert_Lost")));
    // It is gone after its 3 s (48 frames of a sixteenth of a second).
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    for (int i = 0; i < 47; ++i)
        region->UpdateAnimation();
    EXPECT_TRUE(region->alert.IsShowing());
    for (int i = 0; i < 3; ++i)
        region->UpdateAnimation();
    EXPECT_FALSE(region->alert.IsShowing());
    g_fFrameDelta = delta;
}

// The island's last-stretch warning holds its text inside its frame in every size and script.
TEST_F(CampaignScreenTest, TheIslandsIncidentWarningHoldsItsTextInsideItsFrame)
{
    EnterFirstIsland();
    map->turn = 4;
    for (const int language : {1, 15, 17}) {
        for (const int large : {0, 1}) {
            SetLanguage(language);
            SetSetting("large_font", large);
            const std::string what = GetLanguageName(language) + (large ? ", large text" : "");
            Frames(1);
            Record();
            const DrawCall* title = rec.FindText(GetText("Incident_Warning_Title"));
            const DrawCall* body = rec.FindText(GetText("Incident_Warning"));
            ASSERT_TRUE(title && body) << what;
            const DrawCall* frame = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.sx <= title->bx && c.ex >= title->bx + title->w && c.sy <= title->by &&
                    c.ey >= title->by + title->h && (!frame || c.ex - c.sx < frame->ex - frame->sx))
                    frame = &c;
            ASSERT_TRUE(frame) << what;
            EXPECT_GE(body->bx, frame->sx + 4) << what << ": the text touches the left side";
            EXPECT_LE(body->bx + body->w, frame->ex - 4) << what << ": the text touches the right side";
            EXPECT_LE(body->by + body->h, frame->ey) << what << ": the text runs out at the bottom";
        }
    }
    SetSetting("large_font", 0);
    SetLanguage(1);
}

TEST_F(CampaignScreenTest, TheIslandViewHidesItsIncidentWarningWhileTheMissionEndWindowStands)
{
    EnterFirstIsland();
    map->turn = 4;
    Frames(1);
    Record();
    EXPECT_FALSE(map->victoryShown);
    EXPECT_TRUE(Drew(GetText("Incident_Warning_Title"))) << "the island's last stretch is announced";

    // A battle of the island, then a mission-end window over the island view.
    ASSERT_NO_FATAL_FAILURE(StartMissionBattle());
    VictoryScreen screen(g_ActiveLua);
    screen.Open();
    map->victoryInUse = &screen;
    Record();
    EXPECT_FALSE(map->victoryShown) << "the flag follows the window from the next step";
    Frames(1);
    Record();
    EXPECT_TRUE(map->victoryShown);
    EXPECT_FALSE(Drew(GetText("Incident_Warning_Title"))) << "the mission-end window stands over the island";

    map->victoryInUse = nullptr;
    Frames(1);
    EXPECT_FALSE(map->victoryShown);
}

TEST_F(CampaignScreenTest, TheIslandQuestEarnsTheRewardAtTheIslandsEndUnlessFailedOrGivenUp)
{
    struct Case {
        const char* name;
        int progress;      // 1: a mission ended with an objective short of its best
        bool storeVisited; // the store was opened before the island's end
        bool officeOpen;   // a window stands open when the reward is earned
        bool earned;
    };
    const Case cases[] = {
        {"every objective met", 0, false, false, true},
        {"an objective short of its best", 1, false, false, false},
        {"the store visited first", 0, true, false, false},
        {"earned under the office", 0, false, true, true},
    };
    AchievementTracker& tracker = GetProfileAchievements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map = nullptr;
        game.reset();
        QuestTracker::Reset();
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        map = game->map.get();
        map->introSlide.Stop();
        map->introSlide.finished = false;
        map->ClearTips();
        EnterFirstIsland();
        SquadControl& squad = map->squad;
        ASSERT_EQ(QuestTracker::GetId(), QuestTracker::QUEST_ISLAND);
        ASSERT_FALSE(squad.reward.rewards.empty());
        QuestTracker::SetProgress(c.progress);
        Frames(2);
        EXPECT_FALSE(squad.rewardPending) << "nothing is earned before the island's end";
        if (c.storeVisited) {
            squad.store.Open();
            Frames(1);
            squad.store.Close();
            Frames(8);
        }
        if (c.officeOpen)
            squad.office.Open();
        const int perfect = tracker.GetCounter("Global_Meta_Perfect");
        map->turn = 5;
        Frames(2);
        EXPECT_EQ(squad.rewardPending, c.earned);
        EXPECT_EQ(tracker.GetCounter("Global_Meta_Perfect"), perfect + (c.earned ? 1 : 0));
        if (c.officeOpen) {
            EXPECT_FALSE(squad.reward.IsOpen()) << "the reward window waits for the office";
            squad.office.Close();
            Frames(8);
        }
        EXPECT_EQ(squad.reward.IsOpen(), c.earned) << "the reward window opens by itself";
        // The island window: the reward first, then the store and the way out.
        Frames(1);
        EXPECT_EQ(squad.rewardButton.IsEnabled(), c.earned);
        EXPECT_EQ(squad.storeButton.IsEnabled(), !c.earned);
        EXPECT_EQ(squad.leaveButton.IsEnabled(), !c.earned);
        if (!c.earned)
            continue;
        // Claimed, the reward is gone for the island: the store and the way out open.
        squad.reward.claimed = true;
        squad.reward.Close();
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            Record();
        }
        EXPECT_FALSE(squad.rewardPending);
        EXPECT_FALSE(squad.reward.IsOpen());
        EXPECT_TRUE(squad.storeButton.IsEnabled());
        EXPECT_TRUE(squad.leaveButton.IsEnabled());
    }
}

TEST_F(CampaignScreenTest, TheRegionWordWaitsForTheOfficeAsTheClickWould)
{
    Record();
    Click(Centre(map->GetIslandScreenRect(0)));
    for (int i = 0; i < 40 && !map->squad.office.IsOpen(); ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(map->squad.office.IsOpen()) << "the office greets the squad";
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    const int r = map->GetRegionIndex(region);
    // The island, its developer words included, stands still under the office.
    Type("region " + std::to_string(r));
    Frames(2);
    EXPECT_EQ(map->pendingRegion, nullptr);
    EXPECT_FALSE(region->IsInfoOpen()) << "no mission window under the office";
    EXPECT_FALSE(map->IsBattleRunning());

    map->squad.office.Close();
    Frames(8);
    Type("region " + std::to_string(r));
    for (int i = 0; i < 40 && !map->IsBattleRunning(); ++i) {
        Frames(1);
        Record();
    }
    EXPECT_TRUE(map->IsBattleRunning()) << "once the office has closed the word deploys";
}

// A secured region's objective worth several icons lights the same ones, left to right, in its
// label on the map and in its row of the mission window.
TEST_F(CampaignScreenTest, ARegionsLabelAndWindowLightTheSameIconsOfARow)
{
    EnterFirstIsland();
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    region->SetState(IncidentRegion::STATE_SECURED, true);
    // Lit pattern of the strategic star icons in drawing order (left to right).
    auto pattern = [&](const std::function<void()>& draw) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            draw();
        }
        std::string lit;
        for (const DrawCall& c : rec.calls)
            if (c.image == "ui/star_strat.png" || c.image == "ui/star_strat_off.png")
                lit += c.image == "ui/star_strat.png" ? '1' : '0';
        return lit;
    };
    for (const auto& [rep, expected] : {std::pair<int, const char*>{1, "001"}, {2, "011"}, {0, "000"}, {3, "111"}}) {
        SCOPED_TRACE(rep);
        region->objectives = {RepObj("Keep the dam standing", rep, 3)};
        EXPECT_EQ(pattern([&] { region->RenderLabel(at.x, at.y); }), expected);
        EXPECT_EQ(pattern([&] { region->RenderInfoWindow(200, 200, 60, 60); }), expected);
    }
}

// The island stands still under every window of the squad but a pilot's card: its tower sequence
// waits there and goes on once the window has closed. Under the card it goes on (the autosave of a
// won battle waits for it).
TEST_F(CampaignScreenTest, TheIslandStandsStillUnderEveryWindowOfTheSquad)
{
    EnterFirstIsland();
    for (int i = 0; i < 200 && (map->spreadTimer.IsRunning() || map->cameraTimer.IsRunning()); ++i)
        Frames(1);
    ASSERT_FALSE(map->spreadTimer.IsRunning());
    ASSERT_FALSE(map->squad.IsWindowOpen());
    SquadControl& squad = map->squad;
    struct Window {
        const char* name;
        std::function<void()> open;
    };
    const Window windows[] = {
        {"none", [] {}},
        {"office", [&] { squad.office.Open(); }},
        {"reward window", [&] { squad.reward.open = true; }},
        {"store", [&] { squad.store.Open(); }},
        {"upgrade screen", [&] { squad.research.Open(); }},
        {"pilot news", [&] { GetPilotNews(g_ActiveLua).AddPromotedPilot(GetCurrentSquad().mechs[0]->GetPilot()); }},
        {"leave question", [&] { squad.leaveConfirm.Ask(false, true, "Leave_Confirm"); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        Frames(1);
        const bool anyOpen = std::string(w.name) != "none";
        const bool covered = anyOpen && std::string(w.name) != "pilot news";
        ASSERT_EQ(squad.IsWindowOpen(), anyOpen);
        map->towerTimer.Start(0.0f);
        Frames(3);
        if (covered) {
            EXPECT_EQ(map->towerTimer.GetTime(), 0.0f);
        } else {
            EXPECT_GT(map->towerTimer.GetTime(), 0.0f);
        }
        map->towerTimer.Stop();
        for (FocusWindow* open : std::initializer_list<FocusWindow*>{&squad.office, &squad.reward, &squad.store, &squad.research,
                                                                      &GetPilotNews(g_ActiveLua), &squad.leaveConfirm})
            open->open = false;
    }
}

// Entering an island, the camera flies in as the campaign steps (drawn or not); the office greets
// the squad, and the run counts as settled for the autosave, only once it has arrived.
TEST_F(CampaignScreenTest, TheOfficeAndTheAutosaveWaitForTheCamerasFlightIntoTheIsland)
{
    Record();
    Click(Centre(map->GetIslandScreenRect(0)));
    ASSERT_FALSE(map->worldView);
    ASSERT_TRUE(map->cameraTimer.IsRunning());
    int frames = 0;
    for (; frames < 40 && map->cameraTimer.IsRunning(); ++frames) {
        EXPECT_FALSE(map->IsIdle()) << frames;
        EXPECT_FALSE(map->squad.office.IsOpen()) << frames;
        Frames(1);
    }
    EXPECT_FALSE(map->cameraTimer.IsRunning()) << "the flight arrives without the screen being drawn";
    EXPECT_GT(frames, 2);
    Frames(1);
    EXPECT_TRUE(map->squad.office.IsOpen());
    EXPECT_FALSE(map->islandEntered);
}

TEST_F(CampaignScreenTest, TheIslandWindowStandsBesideTheIslandHoldingItsButtons)
{
    struct Case {
        const char* name;
        bool claimed;  // the island's reward is taken: the store and the way out, else the reward
    };
    const Case cases[] = {{"store and leave", true}, {"reward to claim", false}};
    EnterFirstIsland();
    const Rect2D screen(0, 0, ScreenSizeX(), ScreenSizeY());
    auto inside = [](const Rect2D& outer, float x, float y, float w, float h) {
        return x >= outer.x - 1 && y >= outer.y - 1 && x + w <= outer.x + outer.w + 1 && y + h <= outer.y + outer.h + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SquadControl& squad = map->squad;
        squad.reward.claimed = c.claimed;
        map->turn = 5;
        for (int i = 0; i < 4; ++i) {
            Frames(1);
            Record();
        }
        // The reward window opens by itself; it is put off to the island window's button.
        if (squad.reward.IsOpen())
            squad.reward.Close();
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            Record();
        }
        ASSERT_EQ(squad.GetOpenWindow(), nullptr);
        ASSERT_EQ(squad.rewardPending, !c.claimed);
        ASSERT_TRUE(squad.storePending);
        Record();
        const Rect2D box = squad.holderRect;
        EXPECT_TRUE(inside(screen, box.x, box.y, box.w, box.h)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
        // The box holds its buttons' labels, and nothing of the frame is drawn empty.
        const std::vector<std::string> labels =
            c.claimed ? std::vector<std::string>{"Button_Store", "Button_LeaveIsland"} : std::vector<std::string>{"Button_Reward"};
        for (const std::string& id : labels) {
            const DrawCall* label = rec.FindText(GetText(id));
            ASSERT_TRUE(label) << id;
            EXPECT_TRUE(inside(box, label->bx, label->by, label->w, label->h)) << id;
        }
        for (const LayoutFault& f : rec.LayoutFaults())
            EXPECT_NE(f.what, "empty frame") << f.detail;
        // Its fill is the window's dark blue as drawn (components 0..1), not washed white.
        const DrawCall* fill = nullptr;
        for (const DrawCall& d : rec.calls)
            if (d.kind == DRAWCALL_RECT && d.sx == box.x && d.sy == box.y && d.w == box.w && d.h == box.h)
                fill = &d;
        ASSERT_TRUE(fill);
        EXPECT_NEAR(fill->colour.r, 13.0f / 255.0f, 0.01f);
        EXPECT_NEAR(fill->colour.b, 23.0f / 255.0f, 0.01f);
        // The box stands beside the island's regions: over none of their middles, and over none of
        // the names and reward icons they carry (drawn before the island window).
        for (auto& r : map->regions) {
            if (r->IsFinal())
                continue;
            const Point middle = Centre(map->GetRegionScreenRect(r.get()));
            EXPECT_FALSE(middle.x > box.x && middle.x < box.x + box.w && middle.y > box.y && middle.y < box.y + box.h)
                << r->GetName();
        }
        for (const DrawCall& d : rec.calls) {
            if (d.kind == DRAWCALL_OUTLINE && d.sx == box.x && d.sy == box.y)
                break;
            const bool mark = d.kind == DRAWCALL_TEXT || (d.kind == DRAWCALL_IMAGE && d.image.find("_strat") != std::string::npos);
            if (!mark)
                continue;
            const float x = d.kind == DRAWCALL_TEXT ? d.bx + d.w / 2 : d.sx + d.w / 2;
            const float y = d.kind == DRAWCALL_TEXT ? d.by + d.h / 2 : d.sy + d.h / 2;
            EXPECT_FALSE(x > box.x && x < box.x + box.w && y > box.y && y < box.y + box.h) << "under the box: " << d.image;
        }
        // Under the open upgrade screen, in either layout, the island window is not drawn: its
        // buttons cannot be pressed there and the screen's boxes stand over them.
        for (const bool touch : {false, true}) {
            if (touch)
                SetTouchInputMode();
            squad.research.OpenTab(0);
            Frames(2);
            Record();
            EXPECT_EQ(squad.islandWindowRect.w, 0) << "touch " << touch;
            for (const std::string& id : labels)
                EXPECT_FALSE(rec.FindText(GetText(id))) << id << " under the upgrade screen, touch " << touch;
            squad.research.Close();
            Frames(2);
            ResetInputMode();
        }
    }
}

// A finger that only lands on a region is no hover: its window shows once the finger is held a
// quarter second.
TEST_F(CampaignScreenTest, ATouchShowsARegionsWindowOnlyWhenHeld)
{
    EnterFirstIsland();
    IncidentRegion* mission = nullptr;
    for (auto& r : map->regions)
        if (!mission && r->GetState() == IncidentRegion::STATE_MISSION)
            mission = r.get();
    ASSERT_TRUE(mission);
    SetTouchInputMode();
    const Rect2D shape = map->GetRegionScreenRect(mission);
    for (int i = 0; i < 49 && map->hoveredRegion != mission; ++i)
        Move(Point(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8));
    ASSERT_EQ(map->hoveredRegion, mission);
    g_FingersDown = 1;
    mission->infoRect = Rect2D();
    Record();
    EXPECT_EQ(mission->infoRect.w, 0) << "a finger that just landed opened the region's window";
    for (int i = 0; i < 4; ++i)
        UpdateTooltipTimer();
    ASSERT_TRUE(IsTouchHold());
    Record();
    EXPECT_GT(mission->infoRect.w, 0) << "a finger held a quarter second shows the region's window";
    g_FingersDown = 0;
    UpdateTooltipTimer();
}

// Over a secured island every region's window, hovered, stands clear of the island window's store
// and leave buttons, and whole on the screen.
TEST_F(CampaignScreenTest, AHoveredRegionsWindowStandsClearOfTheIslandWindow)
{
    EnterFirstIsland();
    SquadControl& squad = map->squad;
    squad.reward.claimed = true;
    map->turn = 5;
    // The island's end: every region secured or lost (a free region shows no window).
    int n = 0;
    for (auto& r : map->regions)
        if (!r->IsFinal() && r->GetState() != IncidentRegion::STATE_SECURED)
            r->SetState(n++ % 2 ? IncidentRegion::STATE_SECURED : IncidentRegion::STATE_LOST, true);
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        if (squad.office.IsOpen())
            squad.office.Close();
        Record();
    }
    ASSERT_EQ(squad.GetOpenWindow(), nullptr);
    ASSERT_TRUE(squad.storePending);
    const Rect2D holder = squad.holderRect;
    ASSERT_GT(holder.w, 0);
    int hovered = 0;
    for (auto& r : map->regions) {
        if (r->IsFinal())
            continue;
        SCOPED_TRACE(r->GetName());
        // A point of the region's own shape, outside the island window.
        const Rect2D shape = map->GetRegionScreenRect(r.get());
        for (int i = 0; i < 49 && map->hoveredRegion != r.get(); ++i) {
            const Point p(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8);
            if (!holder.Contains(p.x, p.y))
                Move(p);
        }
        if (map->hoveredRegion != r.get())
            continue;
        Record();
        ++hovered;
        const Rect2D w = r->infoRect;
        ASSERT_GT(w.w, 0);
        EXPECT_FALSE(w.x < holder.x + holder.w && holder.x < w.x + w.w && w.y < holder.y + holder.h && holder.y < w.y + w.h)
            << "window " << w.x << "," << w.y << " " << w.w << "x" << w.h << " over the island window " << holder.x << ","
            << holder.y << " " << holder.w << "x" << holder.h;
        EXPECT_GE(w.x, 0);
        EXPECT_LE(w.x + w.w, ScreenSizeX());
        EXPECT_LE(w.y + w.h, ScreenSizeY());
    }
    EXPECT_EQ(hovered, 8);
}

// On the smallest window (1024 x 720) a hovered region's window, on every island of the sample,
// stands clear of the boxes the map always shows beside it: the island window with its store and
// leave buttons, and the closed upgrade screen's mech tabs down the left edge.
TEST_F(CampaignScreenTest, EveryRegionsWindowStandsClearOfTheMechTabsAndTheIslandWindowOnTheSmallestScreen)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    g_RenderWidth = 1024;
    g_RenderAspect = 1024.0f / 720.0f;
    ASSERT_EQ(ScreenSizeX(), 1024);
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->unlocked_island = GameMap::kIslandCount;
    SquadControl& squad = map->squad;
    auto overlap = [](const Rect2D& a, const Rect2D& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    auto text = [](const Rect2D& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    for (int island = 0; island < GameMap::kIslandCount; ++island) {
        SCOPED_TRACE("island " + std::to_string(island));
        for (int i = 0; i < 40 && map->cameraTimer.IsRunning(); ++i)
            Frames(1);
        Record();
        Click(Centre(map->GetIslandScreenRect(island)));
        ASSERT_FALSE(map->worldView);
        ASSERT_EQ(map->island, island);
        // The camera flies in and the squad hears of the island (its reward made ready); the
        // corporation's office greets it.
        for (int i = 0; i < 40 && (map->cameraTimer.IsRunning() || map->islandEntered || squad.GetOpenWindow()); ++i) {
            Frames(1);
            if (squad.office.IsOpen())
                squad.office.Close();
        }
        // The island's end: every region secured or lost (a free region shows no window), the
        // reward taken, the island window up.
        squad.reward.claimed = true;
        map->turn = 5;
        int n = 0;
        for (auto& r : map->regions)
            if (!r->IsFinal())
                r->SetState(n++ % 2 ? IncidentRegion::STATE_SECURED : IncidentRegion::STATE_LOST, true);
        for (int i = 0; i < 24; ++i) {
            Frames(1);
            if (squad.office.IsOpen())
                squad.office.Close();
            Record();
        }
        ASSERT_EQ(squad.GetOpenWindow(), nullptr);
        ASSERT_TRUE(squad.storePending);
        Record();
        const Rect2D holder = squad.holderRect;
        const Rect2D tabs = squad.research.GetTabStripRect();
        ASSERT_GT(holder.w, 0);
        ASSERT_GT(tabs.w, 0);
        int hovered = 0;
        for (auto& r : map->regions) {
            if (r->IsFinal())
                continue;
            SCOPED_TRACE(r->GetName());
            // A point of the region's own shape, outside the island window and the tabs.
            const Rect2D shape = map->GetRegionScreenRect(r.get());
            for (int i = 0; i < 49 && map->hoveredRegion != r.get(); ++i) {
                const Point p(shape.x + shape.w * (1 + i % 7) / 8, shape.y + shape.h * (1 + i / 7) / 8);
                if (!holder.Contains(p.x, p.y) && !tabs.Contains(p.x, p.y))
                    Move(p);
            }
            if (map->hoveredRegion != r.get())
                continue;
            Record();
            ++hovered;
            const Rect2D w = r->infoRect;
            ASSERT_GT(w.w, 0);
            EXPECT_FALSE(overlap(w, holder)) << "window " << text(w) << " over the island window " << text(holder);
            EXPECT_FALSE(overlap(w, tabs)) << "window " << text(w) << " over the mech tabs " << text(tabs);
            EXPECT_GE(w.x, 0);
            EXPECT_LE(w.x + w.w, ScreenSizeX());
            EXPECT_LE(w.y + w.h, ScreenSizeY());
        }
        EXPECT_EQ(hovered, n);
        // Back to the world map for the next island; the word is read once, as the application's
        // next frame takes the console's next line.
        Type("leave");
        Console::Reset();
        ASSERT_TRUE(map->worldView);
        for (int i = 0; i < 40 && squad.GetOpenWindow(); ++i) {
            Frames(1);
            if (FocusWindow* open = squad.GetOpenWindow())
                open->Close();
        }
    }
}

// The nearest clear place: left of the box when the window reaches into it from the left, above it
// when the left has no room, unmoved when nothing is covered or nothing would be clear.
TEST(RegionWindowPlacement, StepsTheShortestWayOutOfTheBox)
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    const Rect2D box(W - 320, H - 220, 300, 120);
    struct Case {
        const char* name;
        Rect2D window;
        Rect2D keep;
        Point expected;
    };
    const Case cases[] = {
        {"clear already", Rect2D(20, 110, 200, 100), box, Point(20, 110)},
        {"reaches in from the left", Rect2D(box.x - 400, box.y - 50, 418, 200), box, Point(box.x - 418 - 10, box.y - 50)},
        {"no room on the left: above", Rect2D(20, box.y - 10, W - 40, 150), box, Point(20, box.y - 160)},
        {"no box", Rect2D(box.x - 400, box.y - 50, 418, 200), Rect2D(0, 0, 0, 0), Point(box.x - 400, box.y - 50)},
        {"nowhere clear", Rect2D(0, 100, W, H - 100), box, Point(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point p = PlaceClearOf(c.window, c.keep);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
    // Two boxes (the mech tabs on the left, the island window on the right): a place beside one
    // that covers the other is no place.
    const Rect2D tabs(20, H - 380, 110, 350);
    const Case both[] = {
        {"clear of both already", Rect2D(200, 110, 300, 100), tabs, Point(200, 110)},
        {"right of the tabs, clear of the island window", Rect2D(15, H - 420, 400, 200), tabs, Point(140, H - 420)},
        {"right of the tabs and above the island window", Rect2D(15, H - 320, W - 400, 200), tabs,
         Point(140, H - 430)},
    };
    for (const Case& c : both) {
        SCOPED_TRACE(c.name);
        const Point p = PlaceClearOf(c.window, std::vector<Rect2D>{c.keep, box});
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(CampaignScreenTest, ARegionsAlertReadsAsALabelInsideItsShape)
{
    EnterFirstIsland();
    const Rect2D screen(0, 0, ScreenSizeX(), ScreenSizeY());
    const std::pair<int, const char*> changes[] = {{IncidentRegion::STATE_SECURED, "Alert_Secured"},
                                                   {IncidentRegion::STATE_LOST, "Alert_Lost"}};
    for (auto& r : map->regions) {
        if (r->IsFinal())
            continue;
        for (const auto& change : changes) {
            SCOPED_TRACE(r->GetName() + " " + change.second);
            r->SetState(IncidentRegion::STATE_MISSION, true);
            r->SetState(change.first, false);
            ASSERT_EQ(r->GetAlert(), change.second);
            // Past its fade-in.
            for (int i = 0; i < 4; ++i)
                r->UpdateAnimation();
            Record();
            const DrawCall* word = rec.FindText(GetText(change.second));
            ASSERT_TRUE(word);
            // Drawn at its own size, not through the island picture's zoom.
            EXPECT_LT(word->h, 30.0f);
            const Rect2D shape = map->GetRegionScreenRect(r.get());
            const Rect2D box = r->GetAlertRect(shape.x + shape.w / 2, shape.y + shape.h / 2);
            for (const Rect2D& outer : {shape, screen}) {
                EXPECT_GE(word->bx, outer.x);
                EXPECT_GE(word->by, outer.y);
                EXPECT_LE(word->bx + word->w, outer.x + outer.w);
                EXPECT_LE(word->by + word->h, outer.y + outer.h);
                for (const DrawCall* piece : rec.FindAll("combat/icons/warn_line2.png")) {
                    EXPECT_GE(piece->sx, outer.x);
                    EXPECT_GE(piece->sy, outer.y);
                    EXPECT_LE(piece->ex, outer.x + outer.w);
                    EXPECT_LE(piece->ey, outer.y + outer.h);
                }
            }
            // Over the region's name, not on it.
            const DrawCall* name = rec.FindText(r->GetName());
            ASSERT_TRUE(name);
            EXPECT_LE(box.y + box.h, name->by);
            r->alert.Stop();
            r->alert.Update();
        }
    }
}

TEST_F(CampaignScreenTest, TheIslandWindowsButtonsTakeTheirSizeLabelAndFontFromTheContent)
{
    // The content gives the store button another size and font; the island window lays out what
    // the content says and keeps the font it gave as the one it refits from.
    ASSERT_EQ(GetGlobalLuaEnv().RunString("KeptGetButton = GetButton\n"
                                          "function GetButton(id)\n"
                                          "  if id == 'select_mission_store' then\n"
                                          "    return Button(Rect2D(0, 0, 280, 60), 'Button_Store', 18)\n"
                                          "  end\n"
                                          "  return KeptGetButton(id)\n"
                                          "end"),
        "");
    auto squad = std::make_unique<SquadControl>(g_ActiveLua);
    ASSERT_EQ(GetGlobalLuaEnv().RunString("GetButton = KeptGetButton KeptGetButton = nil"), "");
    EXPECT_EQ(squad->storeButton.hitRect.w, 280);
    EXPECT_EQ(squad->storeButton.hitRect.h, 60);
    EXPECT_EQ(squad->storeFont, 18);
    EXPECT_EQ(squad->storeButton.textKey, "Button_Store");
    EXPECT_EQ(squad->leaveButton.textKey, "Button_LeaveIsland");
    EXPECT_EQ(squad->rewardButton.textKey, "Button_Reward");
    // Nothing is on offer before the island is secured.
    EXPECT_FALSE(squad->storeButton.IsEnabled());
    EXPECT_FALSE(squad->rewardButton.IsEnabled());

    // Laid out on the map, the leave button stands 10 below the taller store button.
    EnterFirstIsland();
    map->turn = 5;
    map->squad.reward.claimed = true;
    map->squad.storeButton.hitRect.h = 60;
    Frames(1);
    Record();
    ASSERT_TRUE(map->squad.storePending);
    EXPECT_EQ(map->squad.leaveButton.hitRect.y, map->squad.storeButton.hitRect.y + 60 + 10);
}

namespace {
// A text that is a text id: an id of the tables whose text differs from it, or anything written
// like an id ("Pilot_Original_Name", "Pilot_Origina." cut to fit).
bool IsRawTextId(const std::string& text)
{
    static const std::regex idLike("[A-Z][A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9.]");
    if (std::regex_match(text, idLike))
        return true;
    return IsLanguageText("English", text) && GetLanguageText("English", text) != text;
}
}  // namespace

// Every language the sample ships, chosen on the island: the map, a region's window with its
// objectives and the CEO's briefing, and the battle show texts, never text ids (a language whose
// table lacks a line shows the English one); and the regions keep the names they were given.
TEST_F(CampaignScreenTest, EveryShippedLanguageDrawsTextsNotIdsAndTheRegionsKeepTheirNames)
{
    EnterFirstIsland();
    std::vector<std::string> names;
    for (auto& r : map->regions)
        names.push_back(r->GetName());
    Point at;
    IncidentRegion* region = MissionRegion(at);
    ASSERT_TRUE(region);
    auto expectNoIds = [this](const std::string& where) {
        for (const std::string& text : rec.Texts())
            EXPECT_FALSE(IsRawTextId(text)) << where << ": the text id " << text << " drawn";
    };
    const int languages[] = {1, 2, 12, 10, 11, 15, 17};
    for (int language : languages) {
        SetLanguage(language);
        Frames(2);
        Record();
        const std::string where = GetLanguageName(language);
        expectNoIds(where + " island map");
        // Each region keeps its entry of the list, read in the language shown; the tower region's
        // default name is the language's own line.
        for (size_t r = 0; r < names.size(); ++r)
            EXPECT_EQ(map->regions[r]->GetName(), names[r] == GetLanguageText("English", "Default_Region_Name")
                                                      ? GetText("Default_Region_Name")
                                                      : test_support::RegionNameIn("English", GetLanguageName(language), names[r]))
                << where << ": region " << r << " renamed";
        Move(at);
        Click(at);
        Frames(4);
        Record();
        Record();
        ASSERT_TRUE(region->IsInfoOpen()) << where;
        expectNoIds(where + " region window");
        game->KeyDown(1, SDLK_ESCAPE);
        Frames(6);
    }
    StartMissionBattle();
    for (int language : languages) {
        SetLanguage(language);
        Frames(2);
        Record();
        expectNoIds(GetLanguageName(language) + " battle");
    }
    SetLanguage(1);
}
