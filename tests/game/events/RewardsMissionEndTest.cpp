// The mission-end window: its reward rows (paid once, drawn or not), the pilots' lines and mechs,
// the people counted and the CEO's line, its done button, its layout at every window size, and the
// objective records it keeps.
#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsTest;
using rewards_test::RewardsScreenTest;

// The line under each pilot: a mech flying on its stand-in after its pilot died shows "---"; a
// destroyed mech's pilot is reported killed, unless the squad's medical passive brings it back.
TEST_F(RewardsScreenTest, TheMissionEndTellsTheStandInAndAMedicallySavedPilotApart)
{
    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    mechs[0]->SetPilot(nullptr);
    ASSERT_TRUE(mechs[0]->GetPilot()->artificial);
    ASSERT_EQ(mechs[0]->GetPilot()->GetId(), "Pilot_Artificial") << "the stand-in is the artificial pilot type";
    ASSERT_TRUE(mechs[1]->HasPilot());
    ASSERT_FALSE(mechs[1]->GetPilot()->HasSkill("Survive_Death"));
    ASSERT_FALSE(mechs[1]->IsAbility("Invulnerable"));
    mechs[1]->ModifyHealth(-mechs[1]->GetHealth(), false, 0);
    ASSERT_TRUE(mechs[1]->IsDead());
    const std::string killed = GetText("Victory_Killed_In_Action");
    for (bool medical : {false, true}) {
        SCOPED_TRACE(medical ? "medical passive" : "no passive");
        SetPassiveSkill("Passive_Medical", medical);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        RecordFrame(screen, rec);
        EXPECT_NE(rec.FindText("---"), nullptr) << "the stand-in gains no experience";
        EXPECT_EQ(rec.FindText(killed) != nullptr, !medical);
    }
    SetPassiveSkill("Passive_Medical", false);
}

// The mission's end shows each mech beside its pilot in the colour the squad gave it.
TEST_F(RewardsScreenTest, ThePilotsMechsShowInTheSquadsColours)
{
    const std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    const int colourCount = g_ActiveLua.CallFunction<int>("GetColorCount");
    std::vector<int> colours;
    for (Pawn* mech : mechs) {
        colours.push_back((mech->GetImageOffset() + 1) % colourCount);
        mech->SetImageOffset(colours.back());
    }
    BoardPlayer& battle = NewBattle("Mission_Purge");
    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = battle.board.get();
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    screen.Open();
    g_fFrameDelta = 1.0f;
    DrawRecorder rec;
    RunUntilRewardsDone(screen, rec);
    RecordFrame(screen, rec);
    std::vector<int> rows;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        const DrawCall& c = rec.calls[i];
        if (c.kind == DRAWCALL_IMAGE && c.image.find("units/player/") != std::string::npos &&
            c.image.find("#outline") == std::string::npos)
            rows.push_back(RecordedDrawRow(rec, i));
    }
    EXPECT_EQ(rows, colours);
    // The map's upgrade tabs, the controller's mech bar and closed view show them so too.
    ResearchControl& research = SquadCtl().research;
    research.SetMechs(mechs);
    auto rowsDrawn = [&](const std::function<void()>& draw) {
        DrawRecorder one;
        {
            ScopedDrawRecording recording(one);
            draw();
        }
        std::vector<int> drawn;
        for (size_t i = 0; i < one.calls.size(); ++i)
            if (one.calls[i].kind == DRAWCALL_IMAGE && one.calls[i].image.find("units/player/") != std::string::npos &&
                one.calls[i].image.find("#outline") == std::string::npos)
                drawn.push_back(RecordedDrawRow(one, i));
        return drawn;
    };
    for (size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        EXPECT_EQ(rowsDrawn([&] { research.DrawTab(index, 100, 300); }), std::vector<int>{colours[i]}) << i;
        research.SelectMech(index);
        EXPECT_EQ(rowsDrawn([&] { research.DrawGamepadMechBar(100, 300, 600); }),
                  (std::vector<int>{colours[(i + 2) % 3], colours[(i + 1) % 3], colours[i]}))
            << i;
    }
    EXPECT_EQ(rowsDrawn([&] { research.DrawClosedView(); }), colours);
}

// A player rests the pointer where the done button will appear and clicks once it shows: the
// pointer sent its last move before the button was laid out, so the click must be judged where the
// pointer stands, with and without a pod (whose panel moves the button).
TEST_F(RewardsScreenTest, ThePressOnDoneCountsWhenThePointerRestedThereBeforeItAppeared)
{
    for (int podKind : {0, 1}) {
        SCOPED_TRACE(podKind);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        screen.SetMission(podKind, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        // The window's first frame: the button is neither enabled nor laid out; the pointer comes
        // to rest at the place the button takes once the rewards are paid.
        RecordFrame(screen, rec);
        // One objective: the stats panel keeps its laid-out height.
        const Rect2D box = LayoutBox("victory_stats").GetRect();
        const Point rest(box.x + box.w - 60, box.y + box.h + 24);
        SetMousePosition(rest);
        screen.MouseMove(rest.x, rest.y);
        RunUntilRewardsDone(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        ASSERT_TRUE(screen.doneButton.Contains(rest.x, rest.y)) << "the pointer rests on the button";
        // A press elsewhere does nothing; the press where the pointer rests is taken.
        SetMousePosition(Point(5, 5));
        screen.Confirm();
        EXPECT_FALSE(screen.closed);
        EXPECT_FALSE(screen.podShown);
        SetMousePosition(rest);
        screen.Confirm();
        if (podKind == 0) {
            EXPECT_TRUE(screen.closed) << "the press on the done button closes the window";
            continue;
        }
        ASSERT_TRUE(screen.podShown) << "the press on the done button shows the pod";
        screen.GamepadInput(1, 0);
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            RecordFrame(screen, rec);
        RecordFrame(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        const Rect2D moved = screen.doneButton.hitRect;
        const Point on(moved.x + moved.w / 2, moved.y + moved.h / 2);
        SetMousePosition(on);
        screen.Confirm();
        EXPECT_TRUE(screen.closed) << "the press on the moved done button closes the window";
    }
    SetMousePosition(Point(-1, -1));
}

// The mission-end window at each window size the options offer (the narrowest 1024, a size between,
// the first window and a full screen): the stats panel, the board's thumbnail and the pod's panel
// stand inside the screen side by side, the board (drawn as scenery, which the layout walk leaves
// alone) inside its thumbnail, the pod and its door inside the pod's panel, and the CEO's line
// under the thumbnail on the screen.
TEST_F(RewardsScreenTest, TheMissionEndAndThePodStandOnTheScreenAtEveryWindowWidth)
{
    CApp app;
    auto resize = [&app](int w, int h) {
        test_support::LogCapture logged;
        app.OnWindowResize(w, h);
        ReloadLayoutData();
        logged.Take();
    };
    struct Restore {
        std::function<void()> back;
        ~Restore() { back(); }
    } restore{[&resize] { resize(1280, 720); }};
    BoardPlayer& battle = NewBattle("Mission_Purge");
    struct Edges {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        void Add(const DrawCall& c)
        {
            left = std::min({left, c.sx, c.ex});
            right = std::max({right, c.sx, c.ex});
            top = std::min({top, c.sy, c.ey});
            bottom = std::max({bottom, c.sy, c.ey});
        }
        std::string Text() const
        {
            return std::to_string(static_cast<int>(left)) + ".." + std::to_string(static_cast<int>(right)) + " x " +
                   std::to_string(static_cast<int>(top)) + ".." + std::to_string(static_cast<int>(bottom));
        }
    };
    const Point sizes[] = {{1024, 720}, {1152, 720}, {1280, 720}, {1920, 1080}};
    for (const Point& size : sizes) {
        resize(size.x, size.y);
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_EQ(ScreenSizeX(), size.x);
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1), RepObj("Mission_Purge_Obj", 1, 1),
                              RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        pod.weapon = "Ranged_Railbolt";
        screen.SetMission(1, pod, false);
        screen.SetCeoLine(GetText("Victory_SimulationText"));
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());

        const float W = static_cast<float>(ScreenSizeX());
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        const Rect2D map = LayoutBox("victory_map").GetRect();
        EXPECT_GE(stats.x, 2) << "the stats panel runs past the screen's left edge";
        EXPECT_LE(map.x + map.w + 2, ScreenSizeX()) << "the thumbnail runs past the screen's right edge";
        EXPECT_LT(stats.x + stats.w, map.x) << "the panel and the thumbnail overlap";
        // The board and the whole of what the window draws besides it.
        Edges board, window;
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_STENCIL || c.kind == DRAWCALL_TEXT)
                continue;
            (c.scenery ? board : window).Add(c);
        }
        EXPECT_GE(board.left, static_cast<float>(map.x) + 2.0f) << "board " << board.Text();
        EXPECT_LE(board.right, static_cast<float>(map.x + map.w) - 2.0f) << "board " << board.Text();
        EXPECT_GE(board.top, static_cast<float>(map.y)) << "board " << board.Text();
        EXPECT_LE(board.bottom, static_cast<float>(map.y + map.h)) << "board " << board.Text();
        EXPECT_GE(window.left, 0.0f) << "window " << window.Text();
        EXPECT_LE(window.right, W) << "window " << window.Text();
        EXPECT_LE(window.bottom, static_cast<float>(ScreenSizeY())) << "window " << window.Text();

        // The pod's panel, opened: the pod, its door and its contents' box inside it.
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podShown);
        screen.OpenPod();
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            RecordFrame(screen, rec);
        ASSERT_TRUE(screen.doneButton.IsEnabled());
        const Rect2D door = LayoutBox("pod_door").GetRect();
        const Rect2D box = LayoutBox("pod_box").GetRect();
        const DrawCall* back = rec.Find("ui/combat/pod_back.png");
        ASSERT_NE(back, nullptr);
        EXPECT_GE(back->sx, static_cast<float>(stats.x)) << "the pod stands past the panel's left side";
        EXPECT_GT(door.x, stats.x);
        EXPECT_LT(back->ex, static_cast<float>(box.x)) << "the pod stands under its contents' box";
        EXPECT_LT(door.x + door.w, box.x) << "the door stands under the contents' box";
        EXPECT_LE(box.x + box.w, stats.x + stats.w - 2) << "the contents' box runs past the panel";
        Edges podPanel;
        for (const DrawCall& c : rec.calls)
            if (!c.scenery && c.kind != DRAWCALL_STENCIL && c.kind != DRAWCALL_TEXT && c.overlay == 0)
                podPanel.Add(c);
        EXPECT_GE(podPanel.left, 0.0f) << podPanel.Text();
        EXPECT_LE(podPanel.right, W) << podPanel.Text();
    }
}

TEST_F(RewardsTest, VictoryRowsPayEachStarOnceWhetherDrawnOrNot)
{
    for (bool drawn : {false, true}) {
        VictoryScreen screen(g_ActiveLua);
        RepObj rep("Mission_Purge_Obj", 2, 3);
        RepObj core("Core_Obj", "x");
        screen.ComputeReward({rep, core, core});
        EXPECT_EQ(screen.reward.cores, 1) << "two core objectives still give one core";
        const int before = Reputation();
        const int coresBefore = SquadCtl().bank.cores;
        screen.Open();
        DrawRecorder rec;
        for (int frame = 0; frame < 400; ++frame) {
            screen.Update();
            if (drawn) {
                ScopedDrawRecording recording(rec);
                screen.Render();
                rec.Clear();
            }
        }
        EXPECT_TRUE(screen.AreRewardsDone()) << drawn;
        EXPECT_EQ(Reputation() - before, 2) << drawn;
        EXPECT_EQ(SquadCtl().bank.cores - coresBefore, 2) << "one core per core objective's star";
        // Closing twice pays nothing more.
        screen.Close();
        screen.Close();
        for (int frame = 0; frame < 20; ++frame)
            screen.Update();
        EXPECT_TRUE(screen.IsFinished());
        EXPECT_EQ(Reputation() - before, 2) << drawn;
    }
}

TEST_F(RewardsTest, VictoryScreenShowsTheMissionsExperienceCountsThePeopleAndSpeaksTheCeoLine)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    Board* board = battle.board.get();
    ASSERT_NE(board, nullptr);
    int living = 0;
    for (const Point& p : board->buildings)
        living += board->GetSpace(p).iPeople;
    ASSERT_GT(living, 0) << "the map has people to count";
    const int savedBefore = board->GetPopulation();

    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    std::shared_ptr<Pilot> pilot = mechs[0]->GetPilot();
    ASSERT_TRUE(pilot);
    const int xpBefore = pilot->GetXp();
    mechs[0]->AddExperience(2);
    mechs[0]->AddExperience(1);

    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = board;
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    const std::string line = "Fine work out there; the silos stood.";
    screen.SetCeoLine(line);
    screen.Open();
    ASSERT_EQ(screen.missionXp, (std::vector<int>{3, 0, 0}));

    DrawRecorder rec;
    bool counting = false;
    bool lineShown = false;
    for (int frame = 0; frame < 600 && !(screen.AreRewardsDone() && frame > 20); ++frame) {
        screen.Update();
        ScopedDrawRecording recording(rec);
        screen.Render();
        counting = counting || board->populationTracker.running;
        lineShown = lineShown || (screen.radio.IsShowing() && screen.radio.GetCurrent().text == line);
        rec.Clear();
    }
    EXPECT_TRUE(counting) << "the board's end sequence runs once the window stands";
    EXPECT_TRUE(screen.AreRewardsDone());
    EXPECT_EQ(board->GetPopulation(), savedBefore + living) << "every living person counted once";
    EXPECT_TRUE(lineShown) << "the CEO speaks in the radio box";
    EXPECT_EQ(pilot->GetXp(), xpBefore + 3) << "the experience is paid as it is earned, once";

    // The mission's end clears the count: the next window starts from nothing, nothing more is paid.
    screen.Close();
    SquadCtl().OnMissionEnd(false);
    VictoryScreen next(g_ActiveLua);
    next.mechs = mechs;
    next.Open();
    EXPECT_EQ(next.missionXp, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pilot->GetXp(), xpBefore + 3);
}

TEST_F(RewardsTest, VictoryScreenCountsThePeopleAndDropsBarksWithoutBeingDrawn)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    Board* board = battle.board.get();
    ASSERT_NE(board, nullptr);
    int living = 0;
    for (const Point& p : board->buildings)
        living += board->GetSpace(p).iPeople;
    ASSERT_GT(living, 0);
    const int savedBefore = board->GetPopulation();
    std::vector<Pawn*> mechs = GetCurrentSquad().mechs;
    ASSERT_FALSE(mechs.empty());

    VictoryScreen screen(g_ActiveLua);
    screen.mechs = mechs;
    screen.board = board;
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    const std::string line = "The valley is quiet again.";
    screen.SetCeoLine(line);
    screen.Open();
    // A pilot's bark raised while the CEO's line stands: only closing the window would end that
    // line, so the bark must not wait behind it.
    VoicePopup bark;
    bark.pawn = mechs[0]->GetId();
    bark.text = bark.nativeText = "Is that all of them?";
    bool counting = false;
    for (int frame = 0; frame < 600 && !(screen.AreRewardsDone() && frame > 40); ++frame) {
        if (frame == 30)
            GetVoicePopupQueue().push_back(bark);
        screen.Update();
        counting = counting || board->populationTracker.running;
    }
    EXPECT_TRUE(counting) << "the end sequence starts without drawing";
    EXPECT_TRUE(screen.AreRewardsDone());
    EXPECT_EQ(board->GetPopulation(), savedBefore + living) << "the count finishes without drawing";
    EXPECT_TRUE(GetVoicePopupQueue().empty()) << "the bark was taken from the queue";
    EXPECT_FALSE(screen.radio.HasPending()) << "and dropped, not left waiting behind the briefing";
    EXPECT_EQ(screen.radio.GetCurrent().text, line);
    screen.Close();
    EXPECT_FALSE(screen.radio.IsShowing()) << "closing the window silences its box";
}

// The frame a player sees when a battle on the island ends: the campaign screen under the mission's
// window. Nothing of the map (the upgrade screen's mech tabs) stands over the window, no two texts
// overlap, no mech badge covers a text, and the pilots' texts stay inside the window's panel.
TEST_F(RewardsScreenTest, TheMissionEndFrameHasNoOverlappingBoxesOrTexts)
{
    GameMap& map = Map();
    int r = 0;
    ASSERT_NO_FATAL_FAILURE(FindMissionRegion(r));
    // From the battle's start to the window's last frame no script may fail (the program logs it
    // and goes on, so only the log tells).
    test_support::LogCapture logged;
    ASSERT_NO_FATAL_FAILURE(WinBattleInRegion(r));
    const std::string log = logged.Take();
    EXPECT_EQ(log.find("Script error"), std::string::npos) << log;
    ASSERT_TRUE(map.victoryInUse);
    VictoryScreen& screen = *map.victoryInUse;
    ASSERT_TRUE(screen.AreRewardsDone());
    ASSERT_EQ(screen.mechs.size(), 3u);

    // The frames run until the map's slide back into view has ended; the last one is judged.
    DrawRecorder rec;
    rec.texts = true;
    for (int frame = 0; frame < 200; ++frame) {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        game->Render();
    }
    // The map stands under the window, dimmed: what is judged is drawn from the dimming on.
    size_t overMap = 0;
    for (size_t i = 0; i < rec.calls.size(); ++i) {
        const DrawCall& c = rec.calls[i];
        if (c.kind == DRAWCALL_RECT && c.sx <= 0.0f && c.sy <= 0.0f && c.ex >= static_cast<float>(ScreenSizeX()) &&
            c.ey >= static_cast<float>(ScreenSizeY()) && std::fabs(c.colour.a - 0.85f) < 0.01f)
            overMap = i + 1;
    }
    ASSERT_GT(overMap, 0u) << "the map is dimmed under the window";
    EXPECT_GE(rec.IndexOf("strategy/watertile.png"), 0) << "the map is drawn under the window";
    DrawRecorder window;
    window.texts = true;
    window.calls.assign(rec.calls.begin() + static_cast<std::ptrdiff_t>(overMap), rec.calls.end());

    // (Headless, pictures have no pixels, so a portrait's frame would count as empty: only the
    // texts are judged here.)
    for (const LayoutFault& fault : window.LayoutFaults())
        if (fault.what == "texts overlap")
            ADD_FAILURE() << fault.what << " " << fault.detail;

    const Rect2D stats = LayoutBox("victory_stats").GetRect();
    struct Box {
        float x, y, w, h;
        bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    };
    std::vector<std::pair<std::string, Box>> texts;
    std::vector<std::pair<std::string, Box>> badges;
    size_t firstOfWindow = window.calls.size();
    for (size_t i = 0; i < window.calls.size(); ++i) {
        const DrawCall& c = window.calls[i];
        if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && static_cast<int>(c.sy) == stats.y)
            firstOfWindow = std::min(firstOfWindow, i);
        if (c.kind == DRAWCALL_TEXT && c.w > 0 && c.colour.a > 0.05f)
            texts.push_back({c.image, Box{c.bx, c.by, c.w, c.h}});
        // Pictures left of the board's thumbnail: the mechs' badges in the pilot columns and the
        // objective rows' reward icons.
        const bool picture = c.image.rfind("units/", 0) == 0 || c.image.rfind("ui/star", 0) == 0;
        if (c.kind == DRAWCALL_IMAGE && picture && c.colour.a > 0.05f && c.sx < static_cast<float>(stats.x + stats.w))
            badges.push_back({c.image, Box{c.sx, c.sy, c.w, c.h}});
    }
    ASSERT_LT(firstOfWindow, window.calls.size()) << "the window's panel is drawn";
    EXPECT_GE(badges.size(), 3u + 1u) << "each mech's badge and the won objective's star";
    for (const auto& [image, badge] : badges)
        for (const auto& [text, box] : texts)
            EXPECT_FALSE(badge.Overlaps(box)) << image << " covers \"" << text << "\"";
    // The pilots' experience texts stand inside the panel.
    const Box panel{static_cast<float>(stats.x), static_cast<float>(stats.y), static_cast<float>(stats.w),
                    static_cast<float>(stats.h)};
    for (const auto& [text, box] : texts)
        if (text.find("XP") != std::string::npos) {
            EXPECT_GE(box.x, panel.x) << text;
            EXPECT_LE(box.y + box.h, panel.y + panel.h) << text;
        }
    // No mech tab of the map stands over the window: neither its label nor its mech.
    for (Pawn* mech : screen.mechs)
        EXPECT_EQ(window.FindText(mech->GetMechName()), nullptr) << "a mech tab's label over the window";
}

TEST_F(RewardsTest, FailedObjectivesCountOntoTheRunsTrackers)
{
    Profile* profile = GetProfile("");
    const int failures = profile->stat_tracker.current.failures;
    QuestTracker::Set(QuestTracker::QUEST_ISLAND, 0);
    VictoryScreen screen(g_ActiveLua);
    screen.ComputeReward({RepObj("A", 2, 2), RepObj("B", 0, 1)});
    EXPECT_EQ(profile->stat_tracker.current.failures, failures + 1);
    EXPECT_EQ(QuestTracker::GetProgress(), 1);
}

TEST(ObjectiveRecordTest, RecordsKeepTheCategoryTheBoxShows)
{
    ObjectiveList list{g_ActiveLua};
    // (text, state, category, count, lost): a complete objective paying two grid power.
    list.AddObjective("Obj_Power", OBJ_COMPLETE, REWARD_POWER, 2, 0);
    list.AddObjective("Obj_Failed", OBJ_FAILED, REWARD_REP, 3, 0);
    ASSERT_EQ(list.objectives.size(), 2u);
    EXPECT_EQ(list.objectives[0].category, list.entries[0].category);
    EXPECT_EQ(list.objectives[0].category, REWARD_POWER);
    EXPECT_EQ(list.objectives[0].potential, 2);
    EXPECT_EQ(list.objectives[0].rep, 2);
    EXPECT_EQ(list.objectives[1].category, REWARD_REP);
    EXPECT_EQ(list.objectives[1].rep, 0) << "a failed objective pays nothing";
    EXPECT_TRUE(list.objectives[1].failed);
}

}  // namespace

// The heading over the people saved stands at its own text placement, so a layout can move it
// apart from the counter below it.
TEST_F(RewardsScreenTest, ThePeopleHeadingStandsAtItsLabel)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    TextData& label = ResourceControl::GetTextData("victory_civilians");
    ASSERT_EQ(label.text, "Victory_Civilians") << "the sample layout places the heading";
    const TextData saved = label;
    Point first(0, 0);  // where the heading stood at the sample layout's place
    for (const Point moved : {Point(0, 0), Point(-30, 12)}) {
        label = saved;
        label.pos = saved.pos + moved;
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(1, RepObj("Mission_Purge_Obj", 1, 1)));
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        const DrawCall* heading = rec.FindText(GetText("Victory_Civilians"));
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->bx + heading->w / 2, static_cast<float>(label.pos.x + 11), 2.0f) << moved.x;
        // Its text is centred on its line; the line moves with the label, the counter does not.
        const Point at(static_cast<int>(heading->bx + heading->w / 2), static_cast<int>(heading->y));
        if (moved.x == 0)
            first = at;
        EXPECT_NEAR(at.y, first.y + moved.y, 1) << moved.y;
        EXPECT_NEAR(at.x, first.x + moved.x, 2) << moved.x;
    }
    label = saved;
}

TEST_F(RewardsScreenTest, TheVictoryTitleStandsAtItsLabelAndRisesWithAGrowingPanel)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    TextData& label = ResourceControl::GetTextData("victory_title");
    ASSERT_EQ(label.text, "Victory_Title") << "the sample layout places the title";
    const TextData saved = label;
    struct Case {
        int objectives;
        std::string titleId;
        Point moved;  // the label moved by a modder
        int rise;     // how much higher than the label it stands
    };
    const std::vector<Case> cases = {
        {1, "", Point(0, 0), 0},
        {2, "Victory_RegionLost", Point(0, 0), 0},
        {3, "", Point(-40, 1), 0},
        {4, "", Point(0, 0), 35},
        {5, "Victory_Simulation", Point(30, 0), 35},
    };
    for (const Case& c : cases) {
        label = saved;
        label.pos = saved.pos + c.moved;
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(static_cast<size_t>(c.objectives), RepObj("Mission_Purge_Obj", 1, 1)));
        screen.title = c.titleId;
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        const std::string expected = c.titleId.empty() ? GetText("Victory_Title") : GetDialogText(c.titleId);
        const DrawCall* title = rec.FindText(expected);
        ASSERT_NE(title, nullptr) << expected;
        const std::vector<std::string> texts = rec.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), expected), 1) << expected;
        EXPECT_NEAR(title->bx + title->w / 2, static_cast<float>(label.pos.x), 2.0f) << expected;
        EXPECT_NEAR(title->y, static_cast<float>(label.pos.y - c.rise), 1.0f) << expected;
        EXPECT_FLOAT_EQ(title->colour.b, 1.0f);
        EXPECT_FLOAT_EQ(title->colour.r, 1.0f);
        // It stays inside the panel, which grows upwards for four objectives or more, and clear
        // of the objective rows.
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        EXPECT_GE(title->by, static_cast<float>(stats.y - c.rise)) << expected;
        for (const LayoutFault& fault : rec.LayoutFaults()) {
            if (fault.what == "texts overlap") {
                EXPECT_EQ(fault.detail.find(expected), std::string::npos) << c.objectives << " objectives: " << fault.detail;
            }
        }
    }
    label = saved;
}

// As the player sees the window at 1280 x 720 once it stands: the headline inside its panel, clear
// of the frame (a title pressed against the frame line reads as standing on it), and the board's
// thumbnail framed on all four sides within the screen.
TEST_F(RewardsScreenTest, TheTitleStandsInsideItsPanelAndTheThumbnailIsFramedOnTheScreen)
{
    ASSERT_EQ(ScreenSizeX(), 1280);
    ASSERT_EQ(ScreenSizeY(), 720);
    BoardPlayer& battle = NewBattle("Mission_Purge");
    const float kFrameWidth = 2.0f;
    const float kClear = 6.0f;
    // Each count of objectives places the rows (and from four on the panel) anew; the special
    // titles are longer than the label's own.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, ""}, {2, "Victory_RegionLost"}, {3, ""}, {4, "Victory_Simulation"}, {5, ""}};
    for (const auto& [n, titleId] : cases) {
        SCOPED_TRACE(std::to_string(n) + " objectives");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward(std::vector<RepObj>(static_cast<size_t>(n), RepObj("Mission_Purge_Obj", 1, 1)));
        screen.title = titleId;
        screen.Open();
        g_fFrameDelta = 4.0f;
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 40; ++i)
            RecordFrame(screen, rec);
        ASSERT_FALSE(screen.opening.IsRunning());

        // The panel as drawn: the outline at the stats box's left edge.
        const Rect2D stats = LayoutBox("victory_stats").GetRect();
        const DrawCall* panel = nullptr;
        for (const DrawCall& c : rec.calls)
            if (!panel && c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && c.ex - c.sx == stats.w)
                panel = &c;
        ASSERT_NE(panel, nullptr) << "the stats panel is drawn";
        const std::string heading = titleId.empty() ? GetText("Victory_Title") : GetDialogText(titleId);
        const DrawCall* title = rec.FindText(heading);
        ASSERT_NE(title, nullptr) << heading;
        EXPECT_GE(title->by, panel->sy + kFrameWidth + kClear) << "the title stands on the panel's top frame";
        EXPECT_GE(title->bx, panel->sx + kFrameWidth + kClear);
        EXPECT_LE(title->bx + title->w, panel->ex - kFrameWidth - kClear);
        EXPECT_LE(title->by + title->h, panel->ey - kFrameWidth - kClear);
        ASSERT_FALSE(screen.rows.empty());
        EXPECT_LE(title->by + title->h, static_cast<float>(screen.rows.front().objective.drawnBox.y))
            << "the title stands on the first objective";

        // The thumbnail's box: its fill, then its frame lines.
        const Rect2D map = LayoutBox("victory_map").GetRect();
        size_t fill = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size() && fill == rec.calls.size(); ++i) {
            const DrawCall& c = rec.calls[i];
            if (c.kind == DRAWCALL_RECT && static_cast<int>(c.sx) == map.x && static_cast<int>(c.sy) == map.y &&
                static_cast<int>(c.ex - c.sx) == map.w)
                fill = i;
        }
        ASSERT_LT(fill, rec.calls.size()) << "the thumbnail's box is drawn";
        EXPECT_LE(rec.calls[fill].ex, static_cast<float>(ScreenSizeX())) << "the box runs past the screen's edge";
        bool left = false, right = false, top = false, bottom = false;
        for (size_t i = fill + 1; i < rec.calls.size() && rec.calls[i].kind == DRAWCALL_LINE; ++i) {
            const DrawCall& line = rec.calls[i];
            // Every line with its width lies on the screen.
            EXPECT_GE(std::min(line.sx, line.ex) - kFrameWidth / 2, 0.0f);
            EXPECT_LE(std::max(line.sx, line.ex) + kFrameWidth / 2, static_cast<float>(ScreenSizeX()));
            EXPECT_GE(std::min(line.sy, line.ey) - kFrameWidth / 2, 0.0f);
            EXPECT_LE(std::max(line.sy, line.ey) + kFrameWidth / 2, static_cast<float>(ScreenSizeY()));
            const bool vertical = line.sx == line.ex && std::abs(line.ey - line.sy) >= static_cast<float>(map.h);
            const bool horizontal = line.sy == line.ey && std::abs(line.ex - line.sx) >= static_cast<float>(map.w - 1);
            left = left || (vertical && std::abs(line.sx - static_cast<float>(map.x)) <= 1.0f);
            right = right || (vertical && std::abs(line.sx - static_cast<float>(map.x + map.w)) <= 1.0f);
            top = top || (horizontal && std::abs(line.sy - static_cast<float>(map.y)) <= 1.0f);
            bottom = bottom || (horizontal && std::abs(line.sy - static_cast<float>(map.y + map.h)) <= 1.0f);
        }
        EXPECT_TRUE(left && top && bottom) << "the thumbnail's frame";
        EXPECT_TRUE(right) << "the thumbnail's box stops short of the screen's edge with no right side";
    }
}
