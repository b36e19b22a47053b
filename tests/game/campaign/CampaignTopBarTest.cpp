// The campaign's top bar: its gamepad focus, its read-outs' gaps (the largest purse too), the run's
// timer, the gear and its tooltip, the grid it draws and the power grid and core tips that point
// at it.
#include "CampaignScreenFixture.h"

namespace {
using campaign_test::CampaignScreenTest;
}  // namespace

TEST_F(CampaignScreenTest, TheTopBarFocusCyclesThroughItsItems)
{
    for (int timer : {0, 1}) {
        SetSetting("timer_ui", timer);
        map->topFocus = -1;
        const int last = timer == 1 ? 5 : 4;
        std::vector<int> seen;
        for (int i = 0; i < last + 2; ++i) {
            game->ControllerButton(1, 14);
            seen.push_back(map->topFocus);
        }
        std::vector<int> expected;
        for (int k = 0; k <= last; ++k)
            expected.push_back(k);
        expected.push_back(-1);
        EXPECT_EQ(seen, expected) << timer;
        game->ControllerButton(1, 12);
        EXPECT_EQ(map->topFocus, last) << "backward from -1 goes to the last item";
        game->ControllerButton(1, 3);
        EXPECT_EQ(map->topFocus, -1) << "another button clears the focus";
    }
}

// The top bar's read-outs stand apart: each icon and text keeps a gap to its neighbours in the same
// row and to the separator lines, and stands inside the bar's frame, whatever the people count and
// with or without the run timer.
TEST_F(CampaignScreenTest, TheTopBarsReadOutsKeepAGapToEachOtherAndToTheSeparators)
{
    struct Item {
        std::string name;
        float l, t, r, b;
    };
    const float barBottom = 80.0f;
    auto topBarIcon = [](const std::string& image) {
        return image.rfind("ui/strategy/", 0) == 0 || image.rfind("combat/icons/icon_power", 0) == 0;
    };
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    for (int timer : {0, 1})
        for (int people : {7, 1000, 25000}) {
            SetSetting("timer_ui", timer);
            profile->stat_tracker.current.score = people;
            Frames(1);
            Record();
            const std::string state = "timer " + std::to_string(timer) + ", people " + std::to_string(people);
            // The bar's frame: the first wide outline along the top.
            Item frame{"", 0, 0, 0, 0};
            float frameLine = 0.0f;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && c.ex - c.sx > 500.0f && c.sy < barBottom && frame.r == 0.0f) {
                    frame = {"bar", c.sx, c.sy, c.ex, c.ey};
                    frameLine = c.line;
                }
            ASSERT_GT(frame.r, 0.0f) << state;
            auto inBar = [&frame](float x, float y) { return x > frame.l && x < frame.r && y > frame.t && y < frame.b; };
            std::vector<Item> items;
            std::vector<Item> separators;
            for (const DrawCall& c : rec.calls) {
                if (c.colour.a < 0.05f)
                    continue;
                Item item{"", 0, 0, 0, 0};
                if (c.kind == DRAWCALL_LINE && std::fabs(c.ex - c.sx) < 1.0f && inBar(c.sx, (c.sy + c.ey) / 2)) {
                    separators.push_back({"line", c.sx, std::min(c.sy, c.ey), c.sx, std::max(c.sy, c.ey)});
                    continue;
                }
                if (c.kind == DRAWCALL_TEXT && c.w > 0.0f)
                    item = {"\"" + c.image + "\"", c.bx, c.by, c.bx + c.w, c.by + c.h};
                else if (c.kind == DRAWCALL_IMAGE && topBarIcon(c.image))
                    item = {c.image, c.sx, c.sy, c.ex, c.ey};
                else
                    continue;
                if (!inBar((item.l + item.r) / 2, (item.t + item.b) / 2))
                    continue;
                // An outlined text is kept twice at one place: once is enough.
                bool known = false;
                for (const Item& k : items)
                    known = known || (k.name == item.name && std::fabs(k.l - item.l) < 2.0f && std::fabs(k.t - item.t) < 2.0f);
                if (!known)
                    items.push_back(item);
            }
            ASSERT_GE(items.size(), 8u) << state;
            ASSERT_GE(separators.size(), 3u) << state;
            constexpr float kGap = 4.0f;
            for (size_t i = 0; i < items.size(); ++i) {
                const Item& a = items[i];
                // Inside the frame, its lines included: the purse's and the people's digits stood
                // on the bar's top line.
                EXPECT_GE(a.t, frame.t + frameLine) << state << ": " << a.name << " (" << a.t << ".." << a.b
                                                    << ") crosses the bar's top line at " << frame.t;
                EXPECT_LE(a.b, frame.b - frameLine) << state << ": " << a.name << " (" << a.t << ".." << a.b
                                                    << ") crosses the bar's bottom line at " << frame.b;
                for (const Item& line : separators) {
                    if (std::min(a.b, line.b) - std::max(a.t, line.t) <= 0.0f)
                        continue;
                    EXPECT_TRUE(a.r + kGap <= line.l || a.l - kGap >= line.l)
                        << state << ": " << a.name << " (" << a.l << ".." << a.r << ") at the separator at " << line.l;
                }
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const Item& o = items[j];
                    const bool sameRow = std::min(a.b, o.b) - std::max(a.t, o.t) > 2.0f;
                    if (!sameRow)
                        continue;
                    EXPECT_TRUE(a.r + kGap <= o.l || o.r + kGap <= a.l)
                        << state << ": " << a.name << " (" << a.l << ".." << a.r << ") and " << o.name << " (" << o.l
                        << ".." << o.r << ") touch";
                }
            }
        }
}

// With the timer shown, the top bar counts this run's time, not the profile's over all its runs.
TEST_F(CampaignScreenTest, TheTopBarsTimerShowsTheRunsTime)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    SetSetting("timer_ui", 1);
    profile->timer = 5.0f * 3600.0f;
    profile->stat_tracker.current.time = 125.0f;
    Record();
    EXPECT_TRUE(Drew(FormatTimeString(125.0f, true)));
    EXPECT_FALSE(Drew(FormatTimeString(profile->timer, true)));

    // However long the run, its time stands inside the bar's frame, clear of its right line.
    for (const float seconds : {125.0f, 387.0f, 36000.0f, 359999.0f}) {
        SCOPED_TRACE(seconds);
        profile->stat_tracker.current.time = seconds;
        Record();
        const DrawCall* text = rec.FindText(FormatTimeString(seconds, true));
        ASSERT_TRUE(text);
        const DrawCall* frame = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && c.sx <= text->bx && c.sy <= text->by && c.ey >= text->by + text->h &&
                c.ex > text->bx && (!frame || c.ex - c.sx < frame->ex - frame->sx))
                frame = &c;
        ASSERT_TRUE(frame) << "the top bar's frame holds the time";
        EXPECT_LE(text->bx + text->w, frame->ex - 4) << "the time touches or crosses the bar's right line";
    }
}

// With the run's time shown, the top bar, its time and the gear stand clear of each other at every
// width, the narrowest too, and the gear's "Menu" tooltip covers nothing of the bar.
TEST_F(CampaignScreenTest, TheGearItsTooltipAndTheTopBarKeepClearOfEachOther)
{
    struct RestoreScreen {
        ~RestoreScreen() { ResetScreen(); }
    } restore;
    SetSetting("timer_ui", 1);
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->stat_tracker.current.time = 36000.0f;
    auto apart = [](const Rect2D& a, float x, float y, float w, float h) {
        return a.x + a.w <= x || x + w <= a.x || a.y + a.h <= y || y + h <= a.y;
    };
    for (const int width : {1280, 1024}) {
        SCOPED_TRACE(width);
        g_RenderWidth = width;
        g_RenderAspect = static_cast<float>(width) / 720.0f;
        Record();
        Move(Centre(map->optionsButton.hitRect));
        Record();
        ASSERT_TRUE(map->optionsButton.IsHovered());
        const Rect2D gear = map->optionsButton.hitRect;
        const Rect2D bar = map->topBarRect;
        EXPECT_GE(bar.x, 0);
        EXPECT_LE(gear.x + gear.w, ScreenSizeX());
        EXPECT_TRUE(apart(bar, gear.x, gear.y, gear.w, gear.h))
            << "bar " << bar.x << ".." << bar.x + bar.w << ", gear " << gear.x << "," << gear.y;
        const DrawCall* time = rec.FindText(FormatTimeString(36000.0f, true));
        ASSERT_TRUE(time);
        EXPECT_TRUE(apart(gear, time->bx, time->by, time->w, time->h));
        const DrawCall* title = rec.FindText(GetText("TipTitle_Menu"));
        ASSERT_TRUE(title) << "the tooltip shows";
        const DrawCall* box = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && c.sx <= title->bx && c.sy <= title->by && c.ex >= title->bx + title->w &&
                c.ey >= title->by + title->h && (!box || c.ex - c.sx < box->ex - box->sx))
                box = &c;
        ASSERT_TRUE(box);
        EXPECT_TRUE(apart(bar, box->sx, box->sy, box->ex - box->sx, box->ey - box->sy))
            << "the tooltip " << box->sx << "," << box->sy << " over the bar";
        EXPECT_TRUE(apart(Rect2D(static_cast<int>(box->sx), static_cast<int>(box->sy), static_cast<int>(box->ex - box->sx),
                                 static_cast<int>(box->ey - box->sy)),
                          time->bx, time->by, time->w, time->h));
    }
}

// The open store, grown open, is kept with the map under it as one picture: its body is drawn in
// that picture, not a second time over it, and still under the top bar, with the same look
// frame after frame while nothing changes.
TEST_F(CampaignScreenTest, TheOpenStoreIsDrawnOnceAFrameUnderTheTopBar)
{
    SquadControl& squad = map->squad;
    squad.store.Open();
    std::vector<std::string> last;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        last = rec.Texts();
        Record();
    }
    ASSERT_TRUE(squad.store.IsOpen());
    ASSERT_FALSE(squad.store.openTimer.IsRunning());
    EXPECT_EQ(rec.Texts(), last) << "a still store draws the same frame after frame";
    const std::string title = GetText("Store_Purchase");
    int titles = 0, at = -1, reputation = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind != DRAWCALL_TEXT)
            continue;
        if (c.image == title) {
            ++titles;
            at = i;
        }
        if (c.image == std::to_string(squad.bank.reputation))
            reputation = i;
    }
    EXPECT_EQ(titles, 1) << "the store's body is drawn once";
    EXPECT_GT(reputation, at) << "the top bar's reputation stands over the store";
}

// The store's question shades the whole screen under its box: the map's top bar and its gear are
// drawn before the shade, never bright over it.
TEST_F(CampaignScreenTest, TheStoresQuestionShadesTheTopBarAndTheGearToo)
{
    SquadControl& squad = map->squad;
    squad.store.Open();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(squad.store.IsOpen());
    squad.store.confirmBox.Ask(false, true, "SellWeapon_Confirm");
    Frames(1);
    Record();
    // The last full-screen shade of the question's strength, and the last of each thing drawn.
    int shade = -1, bar = -1, gear = -1, box = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind == DRAWCALL_RECT && c.sx <= 0.0f && c.sy <= 0.0f && c.ex >= ScreenSizeX() && c.ey >= ScreenSizeY() &&
            c.colour.a > 0.4f && c.colour.a < 0.5f)
            shade = i;
        if (c.image == "ui/strategy/people.png")
            bar = i;
        if (c.image == "ui/options.png")
            gear = i;
        if (c.kind == DRAWCALL_TEXT)
            box = i;
    }
    ASSERT_GE(shade, 0) << "the question shades the screen";
    ASSERT_GE(bar, 0);
    ASSERT_GE(gear, 0);
    EXPECT_GT(shade, bar) << "the top bar is drawn over the shade";
    EXPECT_GT(shade, gear) << "the gear is drawn over the shade";
    EXPECT_GT(box, shade) << "the question's texts stand over its shade";
    squad.store.confirmBox.Close();
    squad.store.Close();
}

// The upgrade screen's keyboard (by pad) shades the whole screen under it: the map's top bar, with
// the reputation and the grid, is drawn before the shade, never bright over it.
TEST_F(CampaignScreenTest, TheUpgradeScreensKeyboardShadesTheTopBarToo)
{
    SquadControl& squad = map->squad;
    SetGamepadInputMode();
    squad.research.OpenTab(0);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(squad.research.open);
    // The right stick: the mech's name and colours.
    game->ControllerButton(1, 8);
    game->ControllerButton(2, 8);
    ASSERT_TRUE(squad.research.keyboard.open);
    Frames(1);
    Record();
    // The last full-screen shade of the keyboard's strength, the last of the top bar's drawing,
    // and the keyboard's last key.
    int shade = -1, bar = -1, key = -1;
    for (int i = 0; i < static_cast<int>(rec.calls.size()); ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        if (c.kind == DRAWCALL_RECT && c.sx <= 0.0f && c.sy <= 0.0f && c.ex >= ScreenSizeX() && c.ey >= ScreenSizeY() &&
            c.colour.a > 0.85f && c.colour.a < 0.95f)
            shade = i;
        if (c.image == "ui/strategy/people.png")
            bar = i;
        if (c.kind == DRAWCALL_TEXT && c.image.find(GetText("Gamepad_Accept")) != std::string::npos)
            key = i;
    }
    ASSERT_GE(shade, 0) << "the keyboard shades the screen";
    ASSERT_GE(bar, 0);
    EXPECT_GT(shade, bar) << "the top bar is drawn over the keyboard's shade";
    EXPECT_GT(key, shade) << "the keyboard's keys stand over its shade";
    game->ControllerButton(1, 1);
    game->ControllerButton(2, 1);
    EXPECT_FALSE(squad.research.keyboard.open);
}

// Skipping the training once on the first island shows the power grid tip: the whole box on the
// screen, hanging under the grid's cells in the top bar.
TEST_F(CampaignScreenTest, ThePowerGridTipHangsUnderTheGridOnScreen)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Rewards", "Tutorial_Final", "Tutorial_Money"};
    EnterFirstIsland();
    for (int i = 0; i < 30 && !map->squad.tutorialOffer.open; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_TRUE(map->squad.tutorialOffer.open) << "the first island offers the training";
    map->squad.tutorialOffer.chosen = 1;  // "skip it this time"
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        Record();
    }
    ASSERT_EQ(map->tips.size(), 1u);
    const TipWindow& tip = map->tips.front();
    EXPECT_EQ(tip.GetText(), "Tutorial_PowerGrid");
    const Rect2D box = tip.rect;
    EXPECT_GE(box.x - 7, 0);
    EXPECT_GE(box.y - 7, 0);
    EXPECT_LE(box.x + box.w + 7, ScreenSizeX());
    EXPECT_LE(box.y + box.h + 7, ScreenSizeY());
    const Rect2D cells = map->gridView.powerRect;
    const int left = map->topBarOffset.x + cells.x;
    EXPECT_GE(tip.anchor.x, left);
    EXPECT_LE(tip.anchor.x, left + cells.w);
    EXPECT_GT(tip.anchor.y, cells.y + map->topBarOffset.y) << "the arrow points up at the grid";
    EXPECT_GT(box.y, tip.anchor.y);
}

// Playing the training queues the power grid tip for the map; tips turned off in the training's
// options mean it is not shown when the squad comes back.
TEST_F(CampaignScreenTest, ThePowerGridTipQueuedBeforeTheTrainingStaysHiddenOnceTipsAreOff)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Rewards", "Tutorial_Final", "Tutorial_Money"};
    EnterFirstIsland();
    for (int i = 0; i < 30 && !map->squad.tutorialOffer.open; ++i)
        Frames(1);
    ASSERT_TRUE(map->squad.tutorialOffer.open);
    map->squad.tutorialOffer.chosen = 0;  // play the training
    for (int i = 0; i < 10 && !map->GetActiveBattle(); ++i)
        Frames(1);
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(map->tips.size(), 1u) << "the tip waits for the map";
    profile->hide_tutorials = true;  // what the options' tips toggle does
    battle->iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map->victoryInUse; ++i)
        Frames(1);
    ASSERT_NE(map->victoryInUse, nullptr);
    map->victoryInUse->Close();
    for (int i = 0; i < 600 && map->GetActiveBattle(); ++i)
        Frames(1);
    ASSERT_EQ(map->GetActiveBattle(), nullptr);
    Frames(5);
    Record();
    EXPECT_TRUE(map->tips.empty());
    EXPECT_FALSE(Drew(GetText("Tutorial_PowerGrid_Title")));
}

// The campaign's grid is drawn in the map's layout only by the map's own top bar; a battle of the
// campaign draws the same grid as its boxed bar at the battle's place.
TEST_F(CampaignScreenTest, OnlyTheMapsTopBarDrawsTheGridInTheMapsLayout)
{
    StartFirstBattle();
    Record();
    BoardPlayer* battle = map->GetActiveBattle();
    ASSERT_TRUE(battle);
    EXPECT_FALSE(battle->gridBox.onMap);
    ASSERT_EQ(battle->gridBox.grid, &map->grid);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        battle->gridBox.Render(-1);
    }
    EXPECT_EQ(battle->gridBox.look.anchor, LuaGetImageLoc(g_ActiveLua, "combat_morale_bar"));
    EXPECT_EQ(battle->gridBox.rects.size(), 1u) << "the battle's bar stands in its box";
}

// The core tip's arrow touches the core icon as the top bar draws it: the icon sits left of its
// count and moves with the count's width, and the controller's layout widens the bar and moves it
// all; the tip follows in each, with one core and with a four-digit purse.
TEST_F(CampaignScreenTest, TheCoreTipPointsAtTheCoreIconInEitherLayout)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->hide_tutorials = false;
    profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final",
                          "Tutorial_PowerGrid", "Tutorial_Money"};
    EnterFirstIsland();
    map->squad.bank.cores = 1;
    Frames(2);
    ASSERT_EQ(map->tips.size(), 1u);
    ASSERT_EQ(map->tips.front().GetText(), "Tutorial_Cores");
    // The first drawn image of the name high on the screen, as (left, right, bottom).
    auto drawn = [this](const std::string& image, float& l, float& r, float& b) {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image == image && c.sy < 200.0f) {
                l = c.sx, r = c.ex, b = c.ey;
                return true;
            }
        return false;
    };
    std::vector<float> icons;
    for (bool pad : {false, true})
        for (int cores : {1, 1234}) {
            if (pad)
                SetGamepadInputMode();
            else
                ResetInputMode();
            map->squad.bank.cores = cores;
            for (int i = 0; i < 6; ++i)
                Frames(1);
            Record();
            SCOPED_TRACE(std::string(pad ? "pad" : "mouse") + ", cores " + std::to_string(cores));
            float il = 0, ir = 0, ib = 0, al = 0, ar = 0, ab = 0;
            ASSERT_TRUE(drawn("ui/strategy/icon_cores.png", il, ir, ib));
            ASSERT_TRUE(drawn("ui/tip_arrow_vertical.png", al, ar, ab)) << "the tip hangs under the bar";
            const float icon = (il + ir) / 2, arrow = (al + ar) / 2;
            EXPECT_NEAR(arrow, icon, 2.0f) << "the arrow at " << arrow << ", the icon from " << il << " to " << ir;
            icons.push_back(icon);
        }
    ResetInputMode();
    // The cases moved the icon: the pad's bar and the wide count each put it elsewhere.
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[0], icons[2]);
}

// The top bar holds the largest purse a run save can hold: each count stands right of its icon and
// clear of the separators on either side.
TEST_F(CampaignScreenTest, TheTopBarHoldsTheLargestPurseASaveCanHold)
{
    map->squad.bank.reputation = savebounds::kMaxBank;
    map->squad.bank.cores = savebounds::kMaxBank;
    Frames(2);
    Record();
    const std::string number = std::to_string(savebounds::kMaxBank);
    std::vector<float> separators;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_LINE && std::abs(c.ex - c.sx) < 3.0f && c.ey - c.sy > 20.0f && c.ey - c.sy < 30.0f &&
            c.sy < 60.0f)
            separators.push_back((c.sx + c.ex) / 2.0f);
    ASSERT_GE(separators.size(), 2u) << "the purse's separators were not drawn";
    for (const char* icon : {"ui/strategy/icon_stars.png", "ui/strategy/icon_cores.png"}) {
        SCOPED_TRACE(icon);
        const DrawCall* drawnIcon = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image == icon && c.sy < 60.0f)
                drawnIcon = &c;
        ASSERT_NE(drawnIcon, nullptr);
        // The count drawn right after its icon.
        const DrawCall* count = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == number && c.bx >= drawnIcon->ex && (!count || c.bx < count->bx))
                count = &c;
        ASSERT_NE(count, nullptr) << "no count right of the icon";
        for (float line : separators) {
            const bool crosses = count->bx < line + 1.0f && count->bx + count->w > line - 1.0f;
            EXPECT_FALSE(crosses) << "the count " << count->bx << ".." << count->bx + count->w << " runs under the separator at " << line;
            EXPECT_FALSE(drawnIcon->sx < line && drawnIcon->ex > line) << "the icon stands over a separator";
        }
    }
}
