// The open store as the player sees and works it: its layout in every script, its captions and
// labels, its question with the entry it asks about, the tooltips, and each input mode's presses.
#include "RewardsFixture.h"
#include "engine/core/Screen.h"

namespace {

using rewards_test::RewardsScreenTest;

// The open store keeps its layout: no box over another, every text and picture inside its box, and
// each "equipped" label fits its footer, so the player reads it whole (only a longer translation
// has to swing inside it).
// In English and in the scripts whose glyphs reach past a Latin line (the captions' Arabic, the
// passive label's CJK) the open store keeps every text inside its box, and the equipped label fits
// its footer whole (the label swings inside its footer only when it cannot fit).
// The store grows open, shuts and lays out its entries in its step, once a frame: drawn twice in a
// frame (once recorded, to see whether a kept picture still holds), it opens and shuts in as many
// frames as drawn once, and its panels stand where they stood.
TEST_F(RewardsScreenTest, DrawingTheStoreTwiceAFrameMovesNothing)
{
    Store().RollStock(2);
    SetMouseInputMode();
    g_fFrameDelta = 1.0f;
    struct Seen {
        int openFrames = 0;
        int closeFrames = 0;
        Rect2D halfOpen;
    };
    auto run = [this](int draws) {
        Seen seen;
        DrawRecorder rec;
        auto frame = [&] {
            Store().Update();
            rec.Clear();
            ScopedDrawRecording recording(rec);
            for (int i = 0; i < draws; ++i)
                Store().Render();
        };
        Store().FocusWindow::Close();
        Store().Open();
        for (; seen.openFrames < 100 && Store().openTimer.IsRunning(); ++seen.openFrames) {
            frame();
            if (seen.openFrames == 1)
                seen.halfOpen = Store().buyPanel;
        }
        Store().Close();
        for (; seen.closeFrames < 100 && Store().IsOpen(); ++seen.closeFrames)
            frame();
        return seen;
    };
    const Seen once = run(1);
    const Seen twice = run(2);
    EXPECT_GT(once.openFrames, 2);
    EXPECT_EQ(twice.openFrames, once.openFrames) << "the opening";
    EXPECT_GT(once.closeFrames, 2);
    EXPECT_EQ(twice.closeFrames, once.closeFrames) << "the closing";
    EXPECT_EQ(twice.halfOpen.w, once.halfOpen.w) << "the growing panel";
    EXPECT_EQ(twice.halfOpen.y, once.halfOpen.y);
    ResetInputMode();
}

// A window resized while the store's update is held (under the Escape menu) shows the store laid
// out for the new size, not left where the old size put it.
TEST_F(RewardsScreenTest, TheStoreDrawnAfterAResizeIsLaidOutForTheNewSize)
{
    Store().RollStock(2);
    SetMouseInputMode();
    const int savedWidth = g_RenderWidth;
    const float savedAspect = g_RenderAspect;
    Store().FocusWindow::Close();
    Store().Open();
    for (int i = 0; i < 100 && Store().openTimer.IsRunning(); ++i)
        Store().Update();
    Store().Update();
    g_RenderWidth = 1024;
    g_RenderAspect = 1024.0f / 720.0f;
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        Store().Render();
    }
    EXPECT_EQ(Store().buyPanel.x + Store().buyPanel.w / 2, 512) << "the panels stand at the new screen's middle";
    EXPECT_LE(Store().weaponsRight.GetRect().x + Store().weaponsRight.GetRect().w, 1024);
    g_RenderWidth = savedWidth;
    g_RenderAspect = savedAspect;
    ResetInputMode();
}

TEST_F(RewardsScreenTest, TheOpenStoreKeepsEveryTextAndPictureInsideItsBox)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 7;
    for (const int language : {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_JAPANESE, LANGUAGE_KOREAN, LANGUAGE_ARABIC, LANGUAGE_THAI}) {
        SetLanguage(language);
        const std::string where = GetLanguageName(language);
        DrawRecorder rec;
        rec.texts = true;
        RecordOpenStore(rec);
        ASSERT_FALSE(Store().weaponsForSale.empty()) << "the mechs' weapons are in the sale row";
        HudLayoutOptions options;
        options.screenW = static_cast<float>(ScreenSizeX());
        options.screenH = static_cast<float>(ScreenSizeY());
        // Each panel's title tab is one drawing with the panel's header strip: the tab stands over
        // the strip and its text runs onto the tab's slanted end by design. Everything else is judged.
        const std::string titles[] = {GetText("Store_BuyTitle"), GetText("Store_SellTitle")};
        auto isTitleTab = [&](const LayoutFault& f) {
            // The strip and the tab both start at the panel's left edge, above the panel.
            for (const Rect2D& panel : {Store().buyPanel, Store().sellPanel}) {
                const std::string left = "box " + std::to_string(panel.x) + ",";
                const size_t first = f.detail.find(left);
                const bool strip = f.detail.find(std::to_string(panel.w) + "x40") != std::string::npos;
                if (f.what == "boxes overlap" && first != std::string::npos && strip &&
                    f.detail.find(left, first + 1) != std::string::npos)
                    return true;
            }
            for (const std::string& title : titles)
                if (f.what == "out of its box" && f.detail.rfind("text \"" + title + "\"", 0) == 0)
                    return true;
            return false;
        };
        std::vector<LayoutFault> faults;
        for (const LayoutFault& f : HudLayoutFaults(rec, options))
            if (!isTitleTab(f))
                faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, "store, " + where);
        const bool passive = std::any_of(rec.calls.begin(), rec.calls.end(), [](const DrawCall& c) {
            return c.kind == DRAWCALL_TEXT && c.image == GetText("Skill_Passive");
        });
        EXPECT_TRUE(passive) << where << ": a passive weapon is in the sale row, with its label";

        const std::string label = GetText("Store_Equipped");
        const std::vector<const DrawCall*> labels = [&rec, &label] {
            std::vector<const DrawCall*> found;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image == label && c.w > 0.0f)
                    found.push_back(&c);
            return found;
        }();
        ASSERT_FALSE(labels.empty()) << where << ": equipped weapons and pilots carry the label";
        for (const DrawCall* c : labels) {
            // The footer's room is the box less 4 on each side; the boxes are 64 and 65 wide.
            EXPECT_LE(c->w, 64.0f - 8.0f) << where << ": \"" << label << "\" is cut in its footer";
        }
    }
    SetLanguage(1);
}

// The reward window's line under its title stands in the strip beside the title's tab, left to
// right and right to left (where the tab stands at the strip's right end), never over the title.
// A store section's caption is one shape in the frame's colour: its pointed ends are drawn in the
// colour of its middle (they came out white, given the palette's 0..255 values where 0..1 go).
TEST_F(RewardsScreenTest, AStoreCaptionsEndsTakeItsColour)
{
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        DrawSectionCaption("Store_Weapons", 400, 200);
    }
    const DrawCall* middle = nullptr;
    int ends = 0;
    for (const DrawCall& c : rec.calls) {
        if (c.kind == DRAWCALL_RECT && !middle) {
            middle = &c;
        } else if (c.kind == DRAWCALL_TRIANGLE && middle) {
            ++ends;
            EXPECT_NEAR(c.colour.r, middle->colour.r, 0.01f);
            EXPECT_NEAR(c.colour.g, middle->colour.g, 0.01f);
            EXPECT_NEAR(c.colour.b, middle->colour.b, 0.01f);
        }
    }
    ASSERT_TRUE(middle);
    EXPECT_LT(middle->colour.r, 1.0f) << "the frame's colour is no white";
    EXPECT_EQ(ends, 2);
}

// A passive weapon's label that outgrows its strip (the Chinese, Japanese, Korean, Thai and Arabic
// ones hang lower than a Latin one) makes the strip hold it whole: under the strip's top and above
// the strip's line. The English label keeps the strip of 10 its layout gives.
TEST_F(RewardsScreenTest, APassiveLabelStandsInsideItsStripInEveryLanguage)
{
    const std::shared_ptr<Skill> passive = MakeSkill(g_ActiveLua, nullptr, "Passive_Skirmish", TEAM_PLAYER);
    ASSERT_TRUE(passive && passive->IsPassive());
    for (const int language : {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_JAPANESE,
                               LANGUAGE_KOREAN, LANGUAGE_THAI, LANGUAGE_ARABIC}) {
        SetLanguage(language);
        DrawRecorder rec;
        rec.texts = true;
        {
            ScopedDrawRecording recording(rec);
            passive->DrawIcon(100, 100, 1, GL_Color(255, 255, 255, 1.0f));
        }
        const DrawCall* strip = nullptr;
        const DrawCall* line = nullptr;
        const DrawCall* label = rec.FindText(GetText("Skill_Passive"));
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_RECT && !strip)
                strip = &c;
            if (c.kind == DRAWCALL_LINE && !line)
                line = &c;
        }
        ASSERT_TRUE(strip && line && label) << GetLanguageName(language);
        if (language == 1) {
            EXPECT_EQ(strip->ey - strip->sy, 10.0f);
            continue;
        }
        EXPECT_GE(label->by, strip->sy) << GetLanguageName(language) << ": the label rises above its strip";
        // The line is a band of one row centred on its place: the label's last row stays above it.
        EXPECT_LT(label->by + label->h, line->sy) << GetLanguageName(language) << ": the strip's line is drawn over the label";
    }
    SetLanguage(1);
}

// Selling a pilot asks first, and the question shows the very entry it asks about: the pilot's
// picture, drawn inside the question's box beside its text.
TEST_F(RewardsScreenTest, TheStoresQuestionShowsTheEntryItAsksAbout)
{
    Store().RollStock(2);
    DrawRecorder rec;
    rec.texts = true;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().pilotsForSale.empty());
    StoreItem& entry = Store().pilotsForSale[0];
    const std::string picture = entry.GetPictureName();
    ASSERT_FALSE(picture.empty());
    const int inRow = rec.Count(picture);
    Store().hoveredItem = &entry;
    Store().Confirm();
    ASSERT_TRUE(Store().confirmBox.IsOpen());
    EXPECT_EQ(Store().confirmBox.storeItem, &entry);
    for (int i = 0; i < 40; ++i) {
        rec.Clear();
        Store().Update();
        ScopedDrawRecording recording(rec);
        Store().Render();
        Store().RenderQuestion();
    }
    ASSERT_EQ(rec.Count(picture), inRow + 1) << "the question draws the pilot's picture";
    const DrawCall* shown = rec.FindAll(picture).back();
    const DrawCall* text = rec.FindText(GetText("SellPilot_Confirm"));
    ASSERT_NE(text, nullptr);
    const Rect2D box = Store().confirmBox.boxRect;
    EXPECT_TRUE(shown->sx >= box.x && shown->sy >= box.y && shown->ex <= box.x + box.w && shown->ey <= box.y + box.h)
        << "the picture (" << shown->sx << "," << shown->sy << ") stands outside the question's box";
    EXPECT_LE(shown->ex, text->bx) << "the picture stands left of the question";
}

// The question's picture carries the entry's tooltip, level with the picture's top and beside the
// question's box where there is room, whatever the entry: the store row's own offsets (150 above a
// weapon for sale, 125 below a weapon on offer) would take it away from the picture, and at the
// picture's right a tall weapon tooltip hid the question and its Yes button.
TEST_F(RewardsScreenTest, TheQuestionsTooltipStandsBesideItsPicture)
{
    Store().RollStock(2);
    SquadCtl().bank.reputation = 10;
    DrawRecorder rec;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().weaponsForSale.empty());
    ASSERT_FALSE(Store().pilotsForSale.empty());
    struct Case {
        const char* name;
        void (*mode)();
        StoreItem* entry;
    };
    const Case cases[] = {{"a weapon for sale", SetMouseInputMode, &Store().weaponsForSale[0]},
                          {"a pilot for sale", SetMouseInputMode, &Store().pilotsForSale[0]},
                          {"a weapon on offer", SetGamepadInputMode, &Store().stock[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mode();
        Store().hoveredItem = c.entry;
        Store().cursorList = 0;
        Store().cursorIndex = 0;
        Store().Confirm();
        ASSERT_TRUE(Store().confirmBox.IsOpen());
        ASSERT_EQ(Store().confirmBox.storeItem, c.entry);
        for (int i = 0; i < 40; ++i) {
            const Rect2D picture = Store().confirmBox.imageRect;
            SetMousePosition(Point(picture.x + picture.w / 2, picture.y + picture.h / 2));
            rec.Clear();
            Store().Update();
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().RenderQuestion();
        }
        const Rect2D picture = Store().confirmBox.imageRect;
        // The tooltip is what the box draws after the gold outline round the pointed picture.
        size_t outline = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            if (call.kind == DRAWCALL_OUTLINE && static_cast<int>(call.sx) == picture.x &&
                static_cast<int>(call.sy) == picture.y && call.colour.r > 0.84f && call.colour.b < 0.54f)
                outline = i;
        }
        ASSERT_LT(outline, rec.calls.size()) << "the pointed picture is outlined";
        float left = 1e9f, top = 1e9f, bottom = -1e9f;
        for (size_t i = outline + 1; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            const bool covers = call.kind == DRAWCALL_IMAGE || call.kind == DRAWCALL_RECT ||
                                call.kind == DRAWCALL_OUTLINE || call.kind == DRAWCALL_TEXT;
            if (covers && call.w > 0.0f) {
                left = std::min(left, call.kind == DRAWCALL_TEXT ? call.bx : call.sx);
                top = std::min(top, call.kind == DRAWCALL_TEXT ? call.by : call.sy);
                bottom = std::max(bottom, call.kind == DRAWCALL_TEXT ? call.by + call.h : call.ey);
            }
        }
        ASSERT_LT(left, 1e9f) << "no tooltip drawn";
        // Beside the question's box, where it hides none of the question and its buttons.
        const Rect2D box = Store().confirmBox.boxRect;
        const int besideX = box.x + box.w + 10;
        ASSERT_LE(besideX + c.entry->GetTooltipWidth(), ScreenSizeX()) << "the test screen has room beside the box";
        // Nothing of the tooltip over the answer buttons (a weapon's tooltip reaches a little left
        // of its point, with its picture).
        const Rect2D yes = Store().confirmBox.yesButton.hitRect;
        for (size_t i = outline + 1; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            if (call.kind != DRAWCALL_RECT && call.kind != DRAWCALL_OUTLINE && call.kind != DRAWCALL_IMAGE)
                continue;
            if (call.w <= 0.0f)
                continue;
            EXPECT_FALSE(call.sx < yes.x + yes.w && yes.x < call.ex && call.sy < yes.y + yes.h && yes.y < call.ey)
                << "the tooltip covers the Yes button";
        }
        if (c.entry->soldPilot) {
            EXPECT_NEAR(left, besideX, 3.0f);
        }
        // Level with the picture, or, when that would take it off the screen, moved up only as far
        // as keeps it whole.
        // A weapon's tooltip is its own drawing at that point (level with the picture, moved up as far
        // as keeps it on the screen); a pilot's panel stands level with the picture.
        std::shared_ptr<Skill> weapon = c.entry->soldWeapon ? c.entry->soldWeapon : c.entry->effect.weaponObject;
        if (weapon) {
            const bool rows = !c.entry->soldWeapon;
            const int height = weapon->GetTooltipRect(rows).h;
            const int y = std::min(picture.y, ScreenSizeY() - 15 - height);
            DrawRecorder alone;
            {
                ScopedDrawRecording recording(alone);
                weapon->RenderTooltip(rows, besideX, y, -1, -1);
            }
            float aloneLeft = 1e9f, aloneTop = 1e9f;
            for (const DrawCall& call : alone.calls)
                if ((call.kind == DRAWCALL_IMAGE || call.kind == DRAWCALL_RECT || call.kind == DRAWCALL_OUTLINE ||
                     call.kind == DRAWCALL_TEXT) && call.w > 0.0f) {
                    aloneLeft = std::min(aloneLeft, call.kind == DRAWCALL_TEXT ? call.bx : call.sx);
                    aloneTop = std::min(aloneTop, call.kind == DRAWCALL_TEXT ? call.by : call.sy);
                }
            EXPECT_NEAR(left, aloneLeft, 1.0f);
            EXPECT_NEAR(top, aloneTop, 1.0f);
        } else {
            EXPECT_NEAR(top, picture.y, 3.0f);
        }
        EXPECT_LE(bottom, ScreenSizeY()) << "the tooltip stays on the screen";
        Store().confirmBox.Close();
    }
    Store().hoveredItem = nullptr;
    SetMousePosition(Point(-1, -1));
    ResetInputMode();
}

// The entry under the pointer shows its tooltip with the mouse; with a controller (the pointer's
// last entry still marked) or a finger not held long enough it does not.
TEST_F(RewardsScreenTest, TheStoresPointerTooltipFollowsTheInputMode)
{
    DrawRecorder rec;
    RecordOpenStore(rec);
    ASSERT_FALSE(Store().weaponsForSale.empty());
    struct Case {
        const char* mode;
        void (*set)();
        bool shown;
    };
    const Case cases[] = {{"mouse", SetMouseInputMode, true},
                          {"controller", SetGamepadInputMode, false},
                          {"touch, not held", SetTouchInputMode, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        c.set();
        Store().hoveredItem = &Store().weaponsForSale[0];
        rec.Clear();
        {
            // The tooltips are the store's layer over the map's windows.
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().TouchAction();
        }
        int tooltipCalls = 0;
        for (const DrawCall& call : rec.calls)
            tooltipCalls += call.overlay > 0 ? 1 : 0;
        EXPECT_EQ(tooltipCalls > 0, c.shown);
    }
    Store().hoveredItem = nullptr;
    ResetInputMode();
}

// The store as the player works it: each case sets the input mode, rolls a stock, and sends the
// pointer's moves, presses and releases (a finger's taps in touch input) and the controller's
// buttons through the squad control, one frame after each. It then checks what was bought or sold
// (the purse, the first weapon's stock, the undo records), what is picked or asked, the pages, the
// cursor, and whether the store stays open.
TEST_F(RewardsScreenTest, TheStoreAnswersEachInputAsThePlayerMeansIt)
{
    enum Mode { MOUSE, TOUCH, PAD };
    // Where an input lands.
    enum Target { STOCK0, STOCK5, WEAPON0, ACTION, CANCEL, RIGHT, LEFT, LEAVE, UNDO, YES, BESIDE };
    enum Act {
        CLICK,    // move there, press, release
        PRESS,    // move there, press
        RELEASE,  // move there, release
        BUTTON,   // a controller button pressed and released (the input mode follows it)
    };
    struct Step {
        Act act;
        int what;  // a target, or a controller button
    };
    struct Expect {
        int reputation;
        int firstWeaponStock;  // the stock of the first stock entry, a weapon
        size_t undo;
        bool open;       // neither closed nor closing
        bool asking;     // the confirmation box is open
        int picked;      // the touch entry: its stock index, 100 for a sale entry, -1 for none
        int weaponPage;
        int cursorList;
        int cursorIndex;
    };
    struct Case {
        const char* name;
        Mode mode;
        int roll;  // the island count the stock is rolled for
        std::vector<Step> steps;
        Expect expect;
    };
    const int kSaleWeapons = 10;
    const Case cases[] = {
        // The mouse buys at once and asks before a sale.
        {"mouse: a click on a weapon buys it", MOUSE, 2, {{CLICK, STOCK0}}, {8, 0, 1, true, false, -1, 0, 0, 0}},
        {"mouse: a click on a weapon for sale asks", MOUSE, 2, {{CLICK, WEAPON0}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"mouse: yes sells it", MOUSE, 2, {{CLICK, WEAPON0}, {CLICK, YES}}, {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"mouse asks, the controller says yes: the weapon asked about is sold",
         MOUSE, 2, {{CLICK, WEAPON0}, {BUTTON, 0}}, {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"mouse: a click beside the panels closes", MOUSE, 2, {{CLICK, BESIDE}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
        {"mouse: leave acts on its release", MOUSE, 2, {{PRESS, LEAVE}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: leave pressed and released closes", MOUSE, 2, {{CLICK, LEAVE}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
        {"mouse: undo takes the purchase back", MOUSE, 2, {{CLICK, STOCK0}, {CLICK, UNDO}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: the right arrow pages by six", MOUSE, 2, {{CLICK, RIGHT}}, {10, 1, 0, true, false, -1, 6, 0, 0}},
        {"mouse: no page past the last entry", MOUSE, 2, {{CLICK, RIGHT}, {CLICK, RIGHT}},
         {10, 1, 0, true, false, -1, 6, 0, 0}},
        {"mouse: the left arrow pages back", MOUSE, 2, {{CLICK, RIGHT}, {CLICK, LEFT}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"mouse: an arrow pressed and released elsewhere does not page", MOUSE, 2, {{PRESS, RIGHT}, {RELEASE, BESIDE}},
         {10, 1, 0, true, false, -1, 0, 0, 0}},
        // A finger picks first, then buys or sells with the action button, never asking.
        {"touch: a tap picks and buys nothing", TOUCH, 2, {{CLICK, STOCK0}}, {10, 1, 0, true, false, 0, 0, 0, 0}},
        {"touch: the action button buys the picked weapon and drops it", TOUCH, 2, {{CLICK, STOCK0}, {CLICK, ACTION}},
         {8, 0, 1, true, false, -1, 0, 0, 0}},
        {"touch: the action button pressed and dragged off buys nothing", TOUCH, 2,
         {{CLICK, STOCK0}, {PRESS, ACTION}, {RELEASE, BESIDE}}, {10, 1, 0, true, false, 0, 0, 0, 0}},
        {"touch: grid power stays picked and buys again", TOUCH, 2, {{CLICK, STOCK5}, {CLICK, ACTION}, {CLICK, ACTION}},
         {8, 1, 2, true, false, 5, 0, 0, 0}},
        {"touch: a weapon for sale is sold without asking", TOUCH, 2, {{CLICK, WEAPON0}, {CLICK, ACTION}},
         {11, 1, 1, true, false, -1, 0, 0, 0}},
        {"touch: cancel drops the pick", TOUCH, 2, {{CLICK, STOCK0}, {CLICK, CANCEL}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"touch: a tap beside the panels drops the pick and the store stays", TOUCH, 2,
         {{CLICK, STOCK0}, {CLICK, BESIDE}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"touch: a tap beside the panels without a pick closes", TOUCH, 2, {{CLICK, BESIDE}},
         {10, 1, 0, false, false, -1, 0, 0, 0}},
        // The controller moves a cursor and asks before every purchase and sale.
        {"controller: confirm on a weapon asks", PAD, 2, {{BUTTON, 0}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"controller: yes buys it and the cursor moves on", PAD, 2, {{BUTTON, 0}, {BUTTON, 0}},
         {8, 0, 1, true, false, -1, 0, 0, 1}},
        {"controller: no buys nothing", PAD, 2, {{BUTTON, 0}, {BUTTON, 1}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"controller: right passes over sold-out entries", PAD, 0, {{BUTTON, 22}, {BUTTON, 22}},
         {10, 1, 0, true, false, -1, 0, 0, 4}},
        {"controller: left passes back over them", PAD, 0, {{BUTTON, 22}, {BUTTON, 22}, {BUTTON, 21}},
         {10, 1, 0, true, false, -1, 0, 0, 1}},
        {"controller: down to the weapons for sale keeps the column", PAD, 2, {{BUTTON, 22}, {BUTTON, 20}},
         {10, 1, 0, true, false, -1, 0, 1, 1}},
        {"controller: down to the pilots, no further, and up again", PAD, 2,
         {{BUTTON, 22}, {BUTTON, 20}, {BUTTON, 20}, {BUTTON, 20}, {BUTTON, 19}},
         {10, 1, 0, true, false, -1, 0, 1, 1}},
        {"controller: up from the stock stays", PAD, 2, {{BUTTON, 19}}, {10, 1, 0, true, false, -1, 0, 0, 0}},
        {"controller: the page follows the cursor by one", PAD, 2,
         {{BUTTON, 20}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}, {BUTTON, 22}},
         {10, 1, 0, true, false, -1, 1, 1, 6}},
        {"controller: yes on a weapon for sale sells it", PAD, 2, {{BUTTON, 20}, {BUTTON, 0}, {BUTTON, 0}},
         {11, 1, 1, true, false, -1, 0, 1, 0}},
        {"controller: a click beside the panels does not close; the press confirms the cursor's entry", PAD, 2,
         {{CLICK, BESIDE}}, {10, 1, 0, true, true, -1, 0, 0, 0}},
        {"controller: back closes", PAD, 2, {{BUTTON, 1}}, {10, 1, 0, false, false, -1, 0, 0, 0}},
    };

    // Spare weapons in the storage make the weapon row longer than a page.
    Store().RollStock(2);
    Store().Refresh();
    for (int i = static_cast<int>(Store().weaponsForSale.size()); i < kSaleWeapons; ++i)
        SquadCtl().AddWeapon(Store().stock[0].effect.weapon);
    Store().Refresh();
    ASSERT_EQ(static_cast<int>(Store().weaponsForSale.size()), kSaleWeapons);
    ASSERT_FALSE(Store().pilotsForSale.empty());
    Map().grid.SetMax(7);
    g_fFrameDelta = 1.0f;
    // The store alone stands open (entering the island may have opened the office).
    for (FocusWindow* w : SquadCtl().GetWindowList())
        if (w != &Store())
            w->open = false;

    auto frame = [this] {
        Store().Update();
        Store().Render();
        Store().RenderQuestion();
        Store().TouchAction();
    };
    auto centre = [](const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); };
    auto place = [&](int target) {
        CorpStore& s = Store();
        switch (target) {
        case STOCK0: return centre(s.stock[0].hitBox);
        case STOCK5: return centre(s.stock[5].hitBox);
        case WEAPON0: return centre(s.weaponsForSale[static_cast<size_t>(s.weaponPage)].hitBox);
        case ACTION: return centre(s.touchActionButton.GetRect());
        case CANCEL: return centre(s.touchCancelButton.GetRect());
        case RIGHT: return centre(s.weaponsRight.GetRect());
        case LEFT: return centre(s.weaponsLeft.GetRect());
        case LEAVE: return centre(s.leaveButton.GetRect());
        case UNDO: return centre(s.undoButton.GetRect());
        case YES: return centre(s.confirmBox.yesButton.GetRect());
        // Beside both panels, clear of the picked entry and its tooltip in touch input.
        default: return Point(s.buyPanel.x - 30, s.buyPanel.y + s.buyPanel.h + 40);
        }
    };
    auto point = [&](int target) {
        const Point p = place(target);
        SetMousePosition(p);
        SquadCtl().MouseMove(p.x, p.y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store: the last case's actions undone, the window opened anew.
        if (Store().confirmBox.open)
            Store().confirmBox.Close();
        Store().Undo();
        Store().RollStock(c.roll);
        SquadCtl().bank.reputation = 10;
        Map().grid.AddValue(2 - Map().grid.GetValue());
        Map().grid.overflow = 0;
        Store().cursorList = 0;
        Store().cursorIndex = 0;
        c.mode == MOUSE ? SetMouseInputMode() : c.mode == TOUCH ? SetTouchInputMode() : SetGamepadInputMode();
        Store().FocusWindow::Close();
        Store().Open();
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_EQ(SquadCtl().GetOpenWindow(), &Store());
        ASSERT_FALSE(Store().openTimer.IsRunning());
        ASSERT_EQ(Store().stock[0].effect.stock, 1);
        point(BESIDE);
        for (const Step& step : c.steps) {
            if (step.act == BUTTON) {
                SetGamepadInputMode();
                SquadCtl().ControllerButton(INPUT_PRESSED, step.what);
                SquadCtl().ControllerButton(INPUT_RELEASED, step.what);
            } else {
                point(step.what);
                if (step.act != RELEASE)
                    SquadCtl().MouseButton(MOUSE_LEFT, INPUT_PRESSED);
                if (step.act != PRESS)
                    SquadCtl().MouseButton(MOUSE_LEFT, INPUT_RELEASED);
            }
            frame();
        }
        const Expect& e = c.expect;
        CorpStore& s = Store();
        EXPECT_EQ(Reputation(), e.reputation);
        EXPECT_EQ(s.stock[0].effect.stock, e.firstWeaponStock);
        EXPECT_EQ(s.undoList.size(), e.undo);
        EXPECT_EQ(s.IsOpen() && !s.openTimer.reverse, e.open);
        EXPECT_EQ(s.confirmBox.open, e.asking);
        const bool inStock = s.touchItem && s.touchItem >= &s.stock.front() && s.touchItem <= &s.stock.back();
        const int picked = !s.touchItem ? -1 : inStock ? static_cast<int>(s.touchItem - &s.stock.front()) : 100;
        EXPECT_EQ(picked, e.picked);
        EXPECT_EQ(s.weaponPage, e.weaponPage);
        EXPECT_EQ(s.cursorList, e.cursorList);
        EXPECT_EQ(s.cursorIndex, e.cursorIndex);
    }
    if (Store().confirmBox.open)
        Store().confirmBox.Close();
    Store().touchItem = nullptr;
    SetMousePosition(Point(-1, -1));
    ResetInputMode();
}

}  // namespace
