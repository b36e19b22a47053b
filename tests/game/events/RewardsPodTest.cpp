// The time pod at a mission's end: its panel, door and smoke, what it pays (once), and its
// contents' layout whatever it holds.
#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsScreenTest;

// The rectangle of a sample picture's visible pixels, in the picture's own units (empty when the
// sample art has no such picture).
Rect2D VisiblePart(const std::string& name)
{
    for (const artgen::ArtRecipe& recipe : artgen::SampleArtRecipes()) {
        if (recipe.name != "img/" + name)
            continue;
        const artgen::Canvas c = recipe.draw();
        int l = c.Width(), t = c.Height(), r = -1, b = -1;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Get(x, y).a > 0) {
                    l = std::min(l, x);
                    t = std::min(t, y);
                    r = std::max(r, x);
                    b = std::max(b, y);
                }
        return r < 0 ? Rect2D(0, 0, 0, 0) : Rect2D(l, t, r - l + 1, b - t + 1);
    }
    return Rect2D(0, 0, 0, 0);
}

// A battle that ends with a time pod on the board: done shows the pod panel instead of closing, the
// pod and its smoke are clipped to the panel's inside by the stencil, the door opens it, the
// contents show a second later with the done button, and done pays the pod exactly once.
TEST_F(RewardsScreenTest, ThePodPanelOpensShowsItsContentsAndPaysOnce)
{
    BoardPlayer& battle = NewBattle("Mission_Purge");
    VictoryScreen screen(g_ActiveLua);
    screen.mechs = GetCurrentSquad().mechs;
    screen.board = battle.board.get();
    screen.victory = VICTORY_WON;
    screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
    Effect pod;
    pod.cores = 1;
    pod.weapon = "Ranged_Railbolt";
    screen.SetMission(1, pod, false);
    screen.Open();
    g_fFrameDelta = 1.0f;
    DrawRecorder rec;
    rec.texts = true;
    auto frame = [&] { RecordFrame(screen, rec); };
    RunUntilRewardsDone(screen, rec);
    ASSERT_TRUE(screen.doneButton.IsEnabled());
    const int coresBefore = SquadCtl().bank.cores;
    const int railsBefore = StoredWeapons("Ranged_Railbolt");

    screen.GamepadInput(1, 0);
    EXPECT_FALSE(screen.closed) << "done shows the pod instead of closing";
    frame();
    const int back = rec.IndexOf("ui/combat/pod_back.png");
    ASSERT_GE(back, 0) << "the pod panel is drawn";
    EXPECT_FALSE(screen.doneButton.IsEnabled()) << "no done button before the pod is opened";
    ASSERT_NE(rec.FindText(GetText("Alert_Open")), nullptr) << "the door asks to be opened";
    // The campaign's top bar is drawn over the window: the panel's title stands below it.
    const DrawCall* title = rec.FindText(GetText("Pod_Title"));
    ASSERT_NE(title, nullptr);
    const Rect2D topBar = LayoutBox("top_bar").GetRect();
    EXPECT_GE(title->by, static_cast<float>(topBar.y - 2 + topBar.h)) << "the top bar covers the pod panel's title";

    // The stencil marks the panel's inside (the stats box, 50 higher and taller but not under the
    // top bar, inset 2), the pod is drawn under its test, and the test ends before the alert box over
    // the door.
    Rect2D panel = LayoutBox("victory_stats").GetRect();
    const int top = std::max(panel.y - 50, topBar.y + topBar.h + 2);
    panel.h += panel.y - top;
    panel.y = top;
    int write = -1, test = -1, end = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind != DRAWCALL_STENCIL)
            continue;
        const int mode = static_cast<int>(c.x);
        if (mode == STENCIL_WRITE && write < 0 && i < back)
            write = i;
        else if (mode == STENCIL_TEST && write >= 0 && test < 0 && i < back)
            test = i;
        else if (mode == STENCIL_OFF && test >= 0 && i > back && end < 0)
            end = i;
    }
    ASSERT_GE(write, 0) << "the panel's inside is written to the stencil";
    ASSERT_GT(test, write);
    ASSERT_GT(end, back) << "the clip ends after the pod";
    const DrawCall& mask = rec.calls[static_cast<size_t>(write + 1)];
    EXPECT_EQ(mask.kind, DRAWCALL_RECT);
    EXPECT_EQ(static_cast<int>(mask.sx), panel.x + 2);
    EXPECT_EQ(static_cast<int>(mask.sy), panel.y + 2);
    EXPECT_EQ(static_cast<int>(mask.ex - mask.sx), panel.w - 4);
    EXPECT_EQ(static_cast<int>(mask.ey - mask.sy), panel.h - 4);
    for (const char* image : {"ui/combat/pod_door.png", "ui/combat/pod_base.png", "ui/combat/pod_door_OL.png"}) {
        const int at = rec.IndexOf(image);
        EXPECT_TRUE(at > test && at < end) << image << " is drawn inside the clip";
    }
    int alertText = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i)
        if (rec.calls[static_cast<size_t>(i)].kind == DRAWCALL_TEXT &&
            rec.calls[static_cast<size_t>(i)].image == GetText("Alert_Open"))
            alertText = i;
    EXPECT_GT(alertText, end) << "the alert box stands outside the clip";

    // The door opens the pod; the contents and the done button come once the door has flown.
    screen.GamepadInput(1, 0);
    EXPECT_TRUE(screen.podOpened);
    int frames = 0;
    for (; frames < 200 && !screen.doneButton.IsEnabled(); ++frames)
        frame();
    ASSERT_TRUE(screen.doneButton.IsEnabled());
    EXPECT_GE(frames, 12) << "the contents wait for the door's flight (about a second)";
    frame();
    EXPECT_EQ(screen.contentBoxes.size(), 2u) << "a core and a weapon show as two contents";
    // The pointer over a content's box as drawn hovers it, down to its lower edge; above it, not.
    for (size_t i = 0; i < screen.contentBoxes.size(); ++i) {
        const Rect2D b = screen.contentBoxes[i];
        screen.MouseMove(b.x + b.w / 2, b.y + b.h - 5);
        EXPECT_EQ(screen.hoveredContent, static_cast<int>(i)) << "the lower part of content " << i;
        screen.MouseMove(b.x + b.w / 2, b.y - 20);
        EXPECT_NE(screen.hoveredContent, static_cast<int>(i)) << "above content " << i;
    }
    screen.MouseMove(-1, -1);
    const DrawCall* contains = rec.FindText(GetText("Pod_Contains"));
    ASSERT_NE(contains, nullptr);
    // The heading stands at its label, in the contents' box (drawn 50 higher with the panel) and
    // above the first content.
    const TextData& containsLabel = ResourceControl::GetTextData("pod_contains");
    EXPECT_NEAR(contains->bx + contains->w / 2, static_cast<float>(containsLabel.pos.x), 2.0f);
    const Rect2D contentsBox = LayoutBox("pod_box").GetRect();
    EXPECT_GE(contains->by, static_cast<float>(contentsBox.y - 50));
    EXPECT_LT(contains->by + contains->h, static_cast<float>(screen.contentBoxes[0].y));

    EXPECT_EQ(SquadCtl().bank.cores, coresBefore) << "nothing is paid before the window closes";

    screen.GamepadInput(1, 0);
    EXPECT_TRUE(screen.closed);
    EXPECT_EQ(SquadCtl().bank.cores, coresBefore + 1);
    EXPECT_EQ(StoredWeapons("Ranged_Railbolt"), railsBefore + 1);
    screen.Close();
    screen.GamepadInput(1, 0);
    EXPECT_EQ(SquadCtl().bank.cores, coresBefore + 1) << "closing twice pays the pod once";
    EXPECT_EQ(StoredWeapons("Ranged_Railbolt"), railsBefore + 1);
}

// The pod's panel rises above the stats panel for its title, but its whole frame stays in sight
// below the campaign's top bar (drawn over the window), and the title stands inside it above the
// separator.
TEST_F(RewardsScreenTest, ThePodsPanelStaysBelowTheTopBar)
{
    const Rect2D bar = LayoutBox("top_bar").GetRect();
    ASSERT_GT(bar.h, 0) << "the sample layout names the top bar";
    // The campaign draws its bar 2 above the layout's box.
    const int barBottom = bar.y - 2 + bar.h;
    const Rect2D stats = LayoutBox("victory_stats").GetRect();
    {
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = 1;
        screen.SetMission(1, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        RunUntilRewardsDone(screen, rec);
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podShown);
        RecordFrame(screen, rec);
        const DrawCall* panel = nullptr;
        for (const DrawCall& c : rec.calls)
            if (!panel && c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == stats.x && c.ex - c.sx == stats.w)
                panel = &c;
        ASSERT_NE(panel, nullptr) << "the pod's panel is drawn";
        EXPECT_GE(panel->sy, static_cast<float>(barBottom)) << "the panel's top frame lies under the top bar";
        EXPECT_LT(panel->sy, static_cast<float>(stats.y)) << "the panel still rises for its title";
        EXPECT_EQ(panel->ey, static_cast<float>(stats.y + stats.h)) << "its bottom stays with the stats panel";
        const DrawCall* title = rec.FindText(GetText("Pod_Title"));
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->by, panel->sy + 2.0f) << "the title stands on the panel's top frame";
        ScriptLine separator("pod_line");
        EXPECT_LE(title->by + title->h, static_cast<float>(separator.GetFirstPoint().y))
            << "the title ends above the separator";
    }
}

// The crashed pod's smoke belongs to the window that offers the pod: it is loaded from the scripts
// of that moment and started full, so a later window (another test, a reloaded script) shows its
// own, never the first one's.
TEST_F(RewardsScreenTest, EachPodOfferLoadsItsOwnSmokeStartedFull)
{
    NewBattle("Mission_Purge");
    VictoryScreen none(g_ActiveLua);
    none.SetMission(0, Effect(), false);
    EXPECT_TRUE(none.crashSmoke.GetParticles().empty()) << "no pod, no smoke";

    Effect pod;
    pod.cores = 1;
    g_fFrameDelta = 1.0f;
    struct Case {
        const char* what;
        int particles;
    };
    for (const Case& c : {Case{"a small smoke", 6}, Case{"a larger one, changed after the first window", 12}}) {
        ASSERT_EQ(g_ActiveLua.RunString("Emitter_Pod_Crashed = { birth_rate = 0.25, lifespan = 2.0, max_particles = " +
                                        std::to_string(c.particles) + " }"),
                  "");
        VictoryScreen screen(g_ActiveLua);
        screen.SetMission(1, pod, false);
        EXPECT_EQ(screen.crashSmoke.GetParticles().size(), static_cast<size_t>(c.particles)) << c.what;
        EXPECT_GT(screen.crashSmoke.GetLiveCount(), 0) << c.what << ": the smoke stands when the pod is first seen";
    }
}

// Whatever a pod holds, its contents' panel keeps its layout once opened: every picture and text
// inside its own reward box, the boxes' shadows inside the contents' box (a pilot's taller box
// too, also when it is alone and the box is shorter), no two boxes over each other, and a core's
// name written above its picture, never over what the picture shows.
TEST_F(RewardsScreenTest, ThePodsContentsStandInTheirBoxesWhateverThePodHolds)
{
    struct Pod {
        const char* what;
        int cores;
        const char* weapon;
        const char* pilot;
        size_t boxes;
    } pods[] = {{"a weapon and a core", 1, "Ranged_Railbolt", "", 2},
                {"a pilot and a core", 1, "", "Pilot_Soldier", 2},
                {"a pilot alone", 0, "", "Pilot_Soldier", 1},
                {"a core alone", 1, "", "", 1}};
    const Rect2D seen = VisiblePart("weapons/reactor_core.png");
    ASSERT_GT(seen.w, 0);
    for (const Pod& p : pods) {
        SCOPED_TRACE(p.what);
        BoardPlayer& battle = NewBattle("Mission_Purge");
        VictoryScreen screen(g_ActiveLua);
        screen.mechs = GetCurrentSquad().mechs;
        screen.board = battle.board.get();
        screen.victory = VICTORY_WON;
        screen.ComputeReward({RepObj("Mission_Purge_Obj", 1, 1)});
        Effect pod;
        pod.cores = p.cores;
        pod.weapon = p.weapon;
        pod.pilot = p.pilot;
        pod.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
        screen.SetMission(1, pod, false);
        screen.Open();
        g_fFrameDelta = 1.0f;
        DrawRecorder rec;
        rec.texts = true;
        auto frame = [&] { RecordFrame(screen, rec); };
        RunUntilRewardsDone(screen, rec);
        screen.GamepadInput(1, 0);
        frame();
        screen.GamepadInput(1, 0);
        ASSERT_TRUE(screen.podOpened);
        for (int i = 0; i < 200 && !screen.doneButton.IsEnabled(); ++i)
            frame();
        frame();
        ASSERT_EQ(screen.contentBoxes.size(), p.boxes);

        // From the contents' box to its label.
        const Rect2D podBox = LayoutBox("pod_box").GetRect();
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
            const DrawCall& c = rec.calls[static_cast<size_t>(i)];
            if (first < 0 && (c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_OUTLINE) &&
                static_cast<int>(c.ex - c.sx) == podBox.w)
                first = i;
            if (first >= 0 && c.kind == DRAWCALL_TEXT && c.image == GetText("Pod_Contains"))
                last = i;
        }
        ASSERT_GE(first, 0) << "the contents' box is drawn";
        ASSERT_GT(last, first);
        DrawRecorder contents;
        contents.calls.assign(rec.calls.begin() + first, rec.calls.begin() + last + 1);
        const std::vector<LayoutFault> faults = HudLayoutFaults(contents, HudLayoutOptions());
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, p.what);
        EXPECT_EQ(contents.Count("ui/tooltipshadow_1.png"), static_cast<int>(p.boxes)) << "each box casts its shadow";

        const DrawCall* core = contents.Find("weapons/reactor_core.png");
        const DrawCall* name = contents.FindText(GetText("Store_Core"));
        ASSERT_EQ(core != nullptr, p.cores > 0);
        if (!core)
            continue;
        ASSERT_NE(name, nullptr);
        const float k = (core->ex - core->sx) /
                        static_cast<float>(ResourceControl::GetImage("weapons/reactor_core.png")->GetWidth());
        const float top = core->sy + k * static_cast<float>(seen.y);
        const float left = core->sx + k * static_cast<float>(seen.x);
        const float right = left + k * static_cast<float>(seen.w);
        EXPECT_FALSE(name->by + name->h > top && name->bx < right && name->bx + name->w > left)
            << "\"" << name->image << "\" (" << name->bx << "," << name->by << " " << name->w << "x" << name->h
            << ") is written over the core's picture (from " << top << " down)";
    }
}

}  // namespace
