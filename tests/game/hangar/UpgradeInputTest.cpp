// The upgrade screen by controller and touch: the focus and picker, the touch confirmation, the
// pilot's radio line, and where the panel's texts, tips and buttons stand when it is laid out.
#include "ResearchControlFixture.h"

namespace {
using research_test::ResearchControlTest;
}  // namespace

// The controller and touch paths and the pilot's radio line need the panel laid out: the test
// content has no upgrade layout, so a small one is given here (slots, toggles, reactor buttons).
class UpgradeInputTest : public ResearchControlTest {
protected:
    void SetUp() override
    {
        ResearchControlTest::SetUp();
        Run(R"(
            local loc, box = GetImageLoc, GetBox
            local L = { upgrade_skillbutton0 = Point(400, 200), upgrade_skillbutton1 = Point(650, 200),
                        upgrade_skillbutton2 = Point(40, 100), upgrade_health_loc = Point(400, 100),
                        upgrade_movement_loc = Point(650, 100), upgrade_button = Point(300, 300) }
            local B = { upgrade_skill_big = Rect2D(0, 0, 230, 150), upgrade_skill_small = Rect2D(0, 0, 122, 82),
                        upgrade_upgrade_0 = Rect2D(0, 0, 112, 56), upgrade_reactor_box = Rect2D(0, 0, 85, 55),
                        upgrade_undo_box = Rect2D(0, 0, 85, 40), upgrade_health_button = Rect2D(0, 0, 112, 56),
                        upgrade_movement_button = Rect2D(0, 0, 112, 56),
                        upgrade_box = Rect2D(20, 60, 1000, 500) }
            function GetImageLoc(n) if L[n] then return L[n] end return loc(n) end
            function GetBox(n) if B[n] then return B[n] end return box(n) end
        )");
        ResourceControl::ReloadLayoutData();
        // The second mech gets a pilot of its own: the pilot slot, its line and its skills.
        mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
        ClearVoicePopupQueue();
        ClearTriggeredVoiceEvents();
    }
    void TearDown() override
    {
        ResetInputMode();
        ClearVoicePopupQueue();
        ResearchControlTest::TearDown();
    }
    // One frame as the campaign runs it: update, then the drawing that lays the panel out (the
    // window has slid in).
    // The pilot column and the reactor as the sample places them on a 1280 x 720 screen, the
    // pictures' real sizes loaded, and the second mech's tab open with a pilot whose ability
    // takes power.
    void OpenCourierAtThePilotColumn()
    {
        unsigned int nextTexture = 0;
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        Run(R"(
            local loc = GetImageLoc
            local L = { upgrade_pilotskill1_3 = Point(251, 362), upgrade_pilotskill2_3 = Point(251, 424),
                        upgrade_pilotskill3_3 = Point(251, 486), upgrade_button = Point(483, 432) }
            function GetImageLoc(n) if L[n] then return L[n] end return loc(n) end
        )");
        ResourceControl::ReloadLayoutData();
        mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier"));
        screen->OpenTab(1);
    }
    void Frame()
    {
        screen->slideTracker.Stop();
        screen->Update();
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        screen->Render();
    }
    void Press(int button)
    {
        screen->ControllerButton(1, button);
        screen->ControllerButton(2, button);
    }
    // A finger down and up at a point (the program's pointer follows the finger).
    void Tap(const Point& p)
    {
        SetMousePosition(p);
        screen->TouchEvent(1, p.x, p.y);
        screen->TouchEvent(2, p.x, p.y);
    }
};

TEST_F(UpgradeInputTest, TheControllerMovesTheFocusAndEquipsThroughThePicker)
{
    SetGamepadInputMode();
    screen->OpenTab(1);
    Frame();
    ASSERT_TRUE(screen->GetOwnPilot()) << "the second test mech has a pilot of its own";
    ASSERT_TRUE(screen->items[0]->GetWeapon());
    ASSERT_FALSE(screen->items[1]->GetWeapon());
    const int firstSkill = screen->PilotHasAbility() ? FOCUS_ABILITY : FOCUS_SKILL1;
    const int firstUpgrade = screen->items[0]->GetWeapon()->GetUpgradeCount() > 0 ? 6 : FOCUS_WEAPON0;

    // From a focus, one d-pad button (19 up, 20 down, 21 left, 22 right), to a focus.
    struct Case {
        int from, button, to;
    } cases[] = {
        {FOCUS_WEAPON1, 22, FOCUS_WEAPON1}, {FOCUS_WEAPON1, 21, FOCUS_WEAPON0}, {FOCUS_WEAPON0, 21, FOCUS_PILOT},
        {FOCUS_PILOT, 22, FOCUS_WEAPON0},   {FOCUS_PILOT, 20, firstSkill},      {firstSkill, 19, FOCUS_PILOT},
        {FOCUS_WEAPON0, 19, FOCUS_HEALTH},  {FOCUS_HEALTH, 22, FOCUS_MOVE},     {FOCUS_MOVE, 22, FOCUS_MOVE},
        {FOCUS_HEALTH, 21, FOCUS_PILOT},    {FOCUS_WEAPON0, 20, firstUpgrade},
    };
    for (const Case& c : cases) {
        screen->gamepadFocus = c.from;
        Press(c.button);
        EXPECT_EQ(screen->gamepadFocus, c.to) << "from " << c.from << " by button " << c.button;
    }

    // The confirm button on the empty second slot opens the weapon picker; choosing the stored
    // weapon equips it and the focus comes back to the slot.
    screen->AddWeapon("Science_Lobber");
    screen->gamepadFocus = FOCUS_WEAPON1;
    Press(0);
    ASSERT_EQ(screen->gamepadFocus, FOCUS_PICKER);
    ASSERT_EQ(screen->pickerList, std::vector<int>({3}));
    Press(0);
    EXPECT_EQ(screen->gamepadFocus, FOCUS_WEAPON1);
    ASSERT_TRUE(screen->items[1]->GetWeapon());
    EXPECT_EQ(screen->items[1]->GetId(), "Science_Lobber");
    EXPECT_EQ(screen->GetStoredCount(), 0);
    // The picker's own button opens it on a filled slot too; its first candidate is the slot
    // itself, and choosing that puts the weapon back into the storage.
    Press(2);
    ASSERT_EQ(screen->gamepadFocus, FOCUS_PICKER);
    ASSERT_FALSE(screen->pickerList.empty());
    EXPECT_EQ(screen->pickerList[0], 1);
    Press(0);
    EXPECT_FALSE(screen->items[1]->GetWeapon());
    EXPECT_EQ(screen->GetStoredCount(), 1);
    // Back closes the picker without a change.
    Press(2);
    Press(1);
    EXPECT_EQ(screen->gamepadFocus, FOCUS_WEAPON1);
    EXPECT_EQ(screen->GetStoredCount(), 1);

    // The install button (3) and the undo shoulder (10) flash their rows, red when refused.
    SetReactor(1, 0, 0, 0, 0, 0);
    bank.cores = 1;
    struct Step {
        int button, flash, undoAfter;
    } steps[] = {{3, 2, 1}, {3, 3, 1}, {10, 0, 0}, {10, 1, 0}};
    for (const Step& s : steps) {
        Press(s.button);
        EXPECT_EQ(screen->flashTarget, s.flash) << "button " << s.button;
        EXPECT_EQ(mechs[1]->GetReactor().iUndoPower, s.undoAfter) << "button " << s.button;
    }

    // The confirm button on a filled weapon slot toggles its power once the frame has marked it.
    SetReactor(1, 3, 0, 0, 0, 0);
    mechs[1]->UpdatePower();
    std::shared_ptr<Skill> weapon = screen->items[0]->GetWeapon();
    screen->gamepadFocus = FOCUS_WEAPON0;
    Frame();
    const bool before = weapon->GetPowerSlots().IsPowered() || weapon->GetPowerCost() == 0;
    Press(0);
    if (weapon->GetPowerCost() > 0) {
        EXPECT_NE(weapon->GetPowerSlots().IsPowered(), before);
    }
    // The back button of the controller asks for the mech test.
    Press(4);
    EXPECT_EQ(screen->TakeTestMech(), mechs[1]);
}

// A weapon's two upgrades stand side by side under it, in every language: left and right step
// along that row. The d-pad stepped them as a column, and from "+1 Damage" neither side reached
// "Aftershock" beside it (down did, which a player does not try for a box at the right).
TEST_F(UpgradeInputTest, TheControllerStepsAlongAWeaponsUpgradeRow)
{
    SetGamepadInputMode();
    screen->OpenTab(0);
    screen->AddWeapon("Ranged_Railbolt");
    screen->InstallItem(ResearchControl::kFirstStored, 1);
    Frame();
    ASSERT_EQ(screen->items[0]->GetWeapon()->GetUpgradeCount(), 2);
    ASSERT_GE(screen->items[1]->GetWeapon()->GetUpgradeCount(), 1);
    // The focus ids: 6 and 8 the first weapon's two upgrades, 7 the second weapon's first. Up from
    // either upgrade goes to its weapon, down from one stays (no step sideways along the row).
    const struct {
        int from, button, to;
    } cases[] = {{6, 22, 8}, {8, 22, 7}, {7, 21, 8}, {8, 21, 6}, {6, 21, FOCUS_PILOT}, {8, 19, FOCUS_WEAPON0},
                 {6, 19, FOCUS_WEAPON0}, {7, 19, FOCUS_WEAPON1}, {6, 20, 6}, {7, 20, 7}, {FOCUS_WEAPON0, 20, 6}};
    for (int language : {1, LANGUAGE_ARABIC}) {
        currentLanguage = language;
        for (const auto& c : cases) {
            screen->gamepadFocus = c.from;
            Press(c.button);
            EXPECT_EQ(screen->gamepadFocus, c.to) << "language " << language << ": from " << c.from << " by button " << c.button;
        }
    }
    currentLanguage = 1;
}

TEST_F(UpgradeInputTest, ATouchChoosesFirstAndActsOnTheConfirmTap)
{
    SetTouchInputMode();
    screen->OpenTab(1);
    SetReactor(1, 2, 0, 0, 0, 0);
    mechs[1]->UpdatePower();
    Frame();
    const Rect2D health = screen->healthToggle.hitRect;
    ASSERT_GT(health.w, 0);
    const Point onHealth(health.x + health.w / 2, health.y + health.h / 2);

    // A first tap on the health upgrade only chooses it: the confirmation view opens.
    Tap(onHealth);
    EXPECT_EQ(screen->touchChoice, 1001);
    EXPECT_FALSE(mechs[1]->GetHealthPower().IsPowered());
    // A tap anywhere else drops the choice and changes nothing.
    Tap(Point(5, 5));
    EXPECT_EQ(screen->touchChoice, -1);
    EXPECT_FALSE(mechs[1]->GetHealthPower().IsPowered());

    // Chosen again and confirmed on the confirm button (placed when the view is drawn): the
    // upgrade is powered from the reactor.
    Tap(onHealth);
    ASSERT_EQ(screen->touchChoice, 1001);
    Frame();
    const Rect2D confirm = screen->touchConfirm.hitRect;
    ASSERT_GT(confirm.w, 0);
    const int usedBefore = mechs[1]->GetReactor().iUsedPower;
    Tap(Point(confirm.x + confirm.w / 2, confirm.y + confirm.h / 2));
    EXPECT_TRUE(mechs[1]->GetHealthPower().IsPowered());
    EXPECT_EQ(mechs[1]->GetReactor().iUsedPower, usedBefore + 1);
}

// A tapped hull or stride upgrade is drawn again over the dimming with its label, as the player
// saw it before the tap: the toggle's face came back without it.
TEST_F(UpgradeInputTest, ATappedStatUpgradeKeepsItsLabelOverTheDimming)
{
    SetTouchInputMode();
    screen->OpenTab(1);
    Frame();
    for (const auto& [toggle, label] : {std::make_pair(&screen->healthToggle, "Upgrade_HealthLabel"),
                                        std::make_pair(&screen->moveToggle, "Upgrade_MoveLabel")}) {
        const Rect2D r = toggle->hitRect;
        ASSERT_GT(r.w, 0) << label;
        Tap(Point(r.x + r.w / 2, r.y + r.h / 2));
        ASSERT_NE(screen->touchChoice, -1) << label;
        screen->slideTracker.Stop();
        screen->Update();
        DrawRecorder rec;
        rec.texts = true;
        {
            ScopedDrawRecording recording(rec);
            screen->Render();
        }
        size_t dim = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_RECT && rec.calls[i].w >= ScreenSizeX() && rec.calls[i].h >= ScreenSizeY())
                dim = i;
        ASSERT_LT(dim, rec.calls.size()) << label << ": no dimming";
        const std::string labelText = GetText(label);
        const bool labelled = std::any_of(rec.calls.begin() + static_cast<std::ptrdiff_t>(dim), rec.calls.end(),
                                          [&](const DrawCall& c) {
                                              return c.kind == DRAWCALL_TEXT && c.image == labelText;
                                          });
        EXPECT_TRUE(labelled) << label << ": the tapped upgrade has no label over the dimming";
        Tap(Point(5, 5));
        ASSERT_EQ(screen->touchChoice, -1) << label;
    }
}

// A finger's lift is a tap only near where it touched: a quick swipe from the empty panel that
// ended on a toggle chose it (and could then be confirmed), a finger that wobbled a little did not
// stop a tap.
TEST_F(UpgradeInputTest, ATouchLiftFarFromItsTouchIsNoTap)
{
    SetTouchInputMode();
    screen->OpenTab(1);
    SetReactor(1, 2, 0, 0, 0, 0);
    mechs[1]->UpdatePower();
    Frame();
    const Rect2D health = screen->healthToggle.hitRect;
    ASSERT_GT(health.w, 0);
    const Point on(health.x + health.w / 2, health.y + health.h / 2);
    const struct {
        const char* what;
        Point down;
        int choice;
    } cases[] = {
        {"swiped in from the empty panel", {900, 520}, -1},
        {"swiped across the toggle", {on.x - 40, on.y}, -1},
        {"a wobble of a few units", {on.x + 6, on.y - 5}, 1001},
    };
    for (const auto& c : cases) {
        SetMousePosition(c.down);
        screen->TouchEvent(1, c.down.x, c.down.y);
        SetMousePosition(on);
        screen->TouchEvent(2, on.x, on.y);
        EXPECT_EQ(screen->touchChoice, c.choice) << c.what;
        EXPECT_FALSE(mechs[1]->GetHealthPower().IsPowered()) << c.what;
        // A tap elsewhere drops a choice made.
        if (screen->touchChoice != -1)
            Tap(Point(5, 5));
        ASSERT_EQ(screen->touchChoice, -1) << c.what;
    }
}

// A finger that drags an item and lifts leaves nothing under it: the program keeps the finger's
// last place as the pointer, and the item there stayed hovered, its tooltip and the drop outlines
// drawn with no finger down. Both drops are walked: a stored weapon onto the mech, the mech's
// weapon into the storage.
TEST_F(UpgradeInputTest, AFingerLiftedAfterADragLeavesNoTooltipOrDropOutlines)
{
    // The storage stands inside the window, below the weapon slots.
    Run(R"(
        local loc, box = GetImageLoc, GetBox
        local A = { upgrade_armory0 = Point(610, 430), upgrade_armory1 = Point(740, 430), upgrade_armory2 = Point(870, 430) }
        function GetImageLoc(n) if A[n] then return A[n] end return loc(n) end
        function GetBox(n) if n == "upgrade_armory" then return Rect2D(600, 400, 400, 140) end return box(n) end
    )");
    ResourceControl::ReloadLayoutData();
    SetTouchInputMode();
    screen->OpenTab(1);
    screen->AddWeapon("Science_Lobber");
    screen->storageView = ResearchControl::kFirstStored;
    Frame();
    ASSERT_EQ(screen->GetStoredCount(), 1);
    auto centre = [](const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); };
    // The program's frame: the pointer it keeps is handed to the screen, which is then drawn.
    auto loopFrame = [this](DrawRecorder& rec) {
        const Point p = GetMousePosition();
        screen->MouseMove(p.x, p.y);
        screen->slideTracker.Stop();
        screen->Update();
        ScopedDrawRecording recording(rec);
        screen->Render();
    };
    auto drag = [&](const Point& from, const Point& to) {
        SetMousePosition(from);
        screen->TouchEvent(1, from.x, from.y);
        DrawRecorder rec;
        loopFrame(rec);
        for (int step = 1; step <= 4; ++step) {
            const Point p(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            SetMousePosition(p);
            screen->MouseMove(p.x, p.y);
            loopFrame(rec);
        }
        ASSERT_TRUE(screen->IsDragging()) << "the finger did not drag the item";
        screen->TouchEvent(2, to.x, to.y);
    };
    // Where each drop lands: the mech's empty second slot, then the storage's first place.
    struct Case {
        const char* what;
        std::function<Point()> from;
        std::function<Point()> to;
        std::function<bool()> landed;
    };
    std::shared_ptr<Skill> carried = screen->items[3]->GetWeapon();
    ASSERT_TRUE(carried);
    ASSERT_FALSE(screen->items[1]->GetWeapon()) << "the mech's second slot is taken";
    const Case cases[] = {
        {"a stored weapon onto the mech's empty slot", [&] { return centre(screen->items[3]->GetRect()); },
         [&] { return centre(screen->items[1]->GetRect()); }, [&] { return screen->items[1]->GetWeapon() == carried; }},
        {"the mech's weapon into the storage, where it lands under the finger",
         [&] { return centre(screen->items[1]->GetRect()); }, [&] { return Point(671, 471); },
         [&] { return screen->GetStoredCount() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.from(), c.to());
        ASSERT_TRUE(c.landed()) << "the drop did not land";
        // Two frames as the program steps them after the lift, and one with the pointer away,
        // which shows what the screen draws with nothing under a finger.
        DrawRecorder kept;
        kept.texts = true;
        loopFrame(kept);
        kept.Clear();
        loopFrame(kept);
        for (size_t i = 0; i < screen->items.size(); ++i)
            EXPECT_FALSE(screen->items[i]->IsHovered()) << "item " << i << " is still under the lifted finger";
        SetMousePosition(Point(-1, -1));
        DrawRecorder away;
        away.texts = true;
        loopFrame(away);
        EXPECT_EQ(kept.Texts(), away.Texts()) << "a tooltip stays up after the lift";
        EXPECT_EQ(kept.Size(), away.Size()) << "drop outlines or a tooltip stay drawn after the lift";
    }
}

// With the mouse a power toggle acts on the release over the toggle that was pressed: a press
// elsewhere (a tip it closes, the empty panel) released over it, or a press on it dragged off,
// changes nothing; a click on it powers it.
TEST_F(UpgradeInputTest, APowerToggleActsOnlyOnAReleaseOverTheTogglePressed)
{
    screen->OpenTab(1);
    SetReactor(1, 2, 0, 0, 0, 0);
    mechs[1]->UpdatePower();
    Frame();
    const Rect2D health = screen->healthToggle.hitRect;
    ASSERT_GT(health.w, 0);
    const Point on(health.x + health.w / 2, health.y + health.h / 2);
    const Point off(900, 520);  // inside the window, on no toggle
    auto pressAt = [&](const Point& p, int state) {
        SetMousePosition(p);
        screen->MouseMove(p.x, p.y);
        Frame();
        screen->HandleClick(state, 1);
    };
    pressAt(off, 1);
    ASSERT_TRUE(screen->IsOpen());
    pressAt(on, 2);
    EXPECT_FALSE(mechs[1]->GetHealthPower().IsPowered()) << "pressed elsewhere, yet the release on it acted";
    pressAt(on, 1);
    pressAt(off, 2);
    EXPECT_FALSE(mechs[1]->GetHealthPower().IsPowered()) << "dragged off, yet it acted";
    const int usedBefore = mechs[1]->GetReactor().iUsedPower;
    pressAt(on, 1);
    pressAt(on, 2);
    EXPECT_TRUE(mechs[1]->GetHealthPower().IsPowered());
    EXPECT_EQ(mechs[1]->GetReactor().iUsedPower, usedBefore + 1);
}

TEST_F(UpgradeInputTest, ThePilotsLineIsSaidOverThePilotSlotAndNotOverATouchConfirmation)
{
    screen->OpenTab(1);
    Frame();
    ASSERT_TRUE(screen->GetOwnPilot());
    // Two power clicks within five seconds raise one voice event.
    screen->PlayPilotVoice("Upgrade_PowerGeneric");
    screen->PlayPilotVoice("Upgrade_PowerGeneric");
    ASSERT_EQ(GetTriggeredVoiceEvents().size(), 1u);
    EXPECT_EQ(GetTriggeredVoiceEvents()[0].pawn1, mechs[1]->GetId());

    // The scripts' answer is said by the selected mech, its box by the pilot slot.
    VoicePopup line;
    line.pawn = mechs[1]->GetId();
    line.text = line.nativeText = "Ready.";
    AddVoicePopup(line);
    screen->Update();
    EXPECT_TRUE(screen->radio.IsShowing());
    EXPECT_EQ(screen->radio.GetCurrent().speaker, mechs[1]);
    const Point slot = screen->items[2]->GetPosition();
    EXPECT_EQ(screen->GetVoicePortrait(line.pawn), Point(slot.x + 1, slot.y));
    // A touch confirmation cuts it.
    screen->touchChoice = 1001;
    screen->Update();
    EXPECT_FALSE(screen->radio.IsShowing());
}

// The upgrade screen's wrapped texts stand line under line: the test button's text, an unpowered
// weapon's label and a toggle's label and alert. Each is long enough to wrap; drawn without line
// spacing, all its lines would lie on its first and its glyphs would cover one line's height.
TEST_F(UpgradeInputTest, WrappedTextsKeepTheirLinesApart)
{
    ASSERT_TRUE(LoadTextCsvBytes("Long.csv",
                                 "Id,English\n"
                                 "Upgrade_Test,Take this mech onto a test board before the next battle starts\n"
                                 "Upgrade_NotPowered,No power reaches this weapon until a core is put in\n"
                                 "Long_Toggle,A toggle label much longer than its narrow button\n",
                                 {"English"}));
    // The sample fonts, so that texts have their real sizes.
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    // The test button's box, which the small layout above lacks.
    Run(R"(
        local box = GetBox
        function GetBox(n)
            if n == "upgrade_test" then return Rect2D(900, 600, 190, 90) end
            if n == "upgrade_test_button" then return Rect2D(900, 600, 180, 90) end
            return box(n)
        end
    )");
    ResourceControl::ReloadLayoutData();
    screen->SelectMech(1);
    std::shared_ptr<Skill> bolt = screen->items[0]->GetWeapon();
    ASSERT_TRUE(bolt);
    SetReactor(1, 0, 0, 0, 0, 0);
    bolt->ClearPower();
    mechs[1]->UpdatePower();
    ASSERT_FALSE(bolt->GetPowerSlots().IsPowered());

    DrawRecorder rec;
    rec.texts = true;
    screen->open = true;
    screen->slideTracker.Stop();
    screen->Update();
    SkillToggle labelled("no_such_box");
    labelled.hitRect = Rect2D(40, 600, 70, 60);
    labelled.SetText("Long_Toggle");
    SkillToggle alerted("no_such_box");
    alerted.hitRect = Rect2D(140, 600, 70, 60);
    const std::string alert = "Not enough reactor power for this upgrade";
    alerted.ShowAlert(alert);
    {
        ScopedDrawRecording recording(rec);
        screen->Render();
        labelled.Render();
        alerted.Render();
    }
    struct Case {
        std::string text;
        int font;
    } cases[] = {
        {GetText("Upgrade_Test"), 11},
        {GetText("Upgrade_NotPowered"), 9},
        {GetText("Long_Toggle"), 9},
        {alert, 9},
    };
    for (const Case& c : cases) {
        const DrawCall* drawn = rec.FindText(c.text);
        ASSERT_NE(drawn, nullptr) << c.text << " is not drawn";
        const float line = GetTextSizeForStyle(c.font, INT_MAX, c.text).y;
        ASSERT_GT(line, 0.0f) << c.text;
        EXPECT_GT(drawn->h, 1.5f * line) << c.text << ": its lines lie over each other (" << drawn->w << " x "
                                         << drawn->h << ", one line " << line << ")";
    }
    ResourceControl::Reset();
}

// The frame's two stats, "Hull" with its bar and "Stride" with its arrow: each number stands clear
// of its picture and of its label, inside its toggle, for every mech of the squad (different
// numbers, so different widths) and with the toggles hovered.
TEST_F(UpgradeInputTest, TheFrameStatNumbersStandClearOfTheirPicturesAndLabels)
{
    ASSERT_TRUE(LoadTextCsvBytes("Frame.csv", "Id,English\nUpgrade_HealthLabel,Hull\nUpgrade_MoveLabel,Stride\n",
                                 {"English"}));
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    struct Box {
        float l, t, r, b;
    };
    auto overlaps = [](const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; };
    auto show = [](const Box& a) {
        return "(" + std::to_string(a.l) + ", " + std::to_string(a.t) + ")-(" + std::to_string(a.r) + ", " +
               std::to_string(a.b) + ")";
    };
    auto drawnBox = [](const DrawCall& c) {
        return Box{std::min(c.sx, c.ex), std::min(c.sy, c.ey), std::max(c.sx, c.ex), std::max(c.sy, c.ey)};
    };
    auto textBox = [](const DrawCall& c) { return Box{c.bx, c.by, c.bx + c.w, c.by + c.h}; };

    struct Stat {
        const char* name;
        std::string label;
        SkillToggle* toggle;
        std::function<int(Pawn*)> number;
        // Which of the calls between the label and its number draw the stat's picture.
        std::function<bool(const DrawCall&)> picture;
    };
    const Stat stats[] = {
        {"hull", GetText("Upgrade_HealthLabel"), &screen->healthToggle, [](Pawn* m) { return m->GetMaxHealth(); },
         [](const DrawCall& c) { return c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_OUTLINE; }},
        {"stride", GetText("Upgrade_MoveLabel"), &screen->moveToggle, [](Pawn* m) { return m->GetBaseMove(); },
         [](const DrawCall& c) { return c.kind == DRAWCALL_IMAGE && c.image == "combat/icons/icon_move.png"; }},
    };
    for (int mech = 0; mech < 3; ++mech) {
        for (bool hovered : {false, true}) {
            SCOPED_TRACE("mech " + std::to_string(mech) + (hovered ? ", hovered" : ""));
            screen->SelectMech(mech);
            DrawRecorder rec;
            rec.texts = true;
            screen->open = true;
            screen->slideTracker.Stop();
            screen->Update();
            {
                ScopedDrawRecording recording(rec);
                screen->Render();
            }
            for (const Stat& stat : stats) {
                SCOPED_TRACE(stat.name);
                const Rect2D r = stat.toggle->hitRect;
                const Box toggle{float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)};
                if (hovered) {
                    // Hovering changes colours only; draw again with the pointer on the toggle.
                    SetMousePosition(Point(r.x + r.w / 2, r.y + r.h / 2));
                    screen->MouseMove(r.x + r.w / 2, r.y + r.h / 2);
                    rec.Clear();
                    ScopedDrawRecording recording(rec);
                    screen->Render();
                }
                size_t at = 0;
                while (at < rec.calls.size() &&
                       !(rec.calls[at].kind == DRAWCALL_TEXT && rec.calls[at].image == stat.label))
                    ++at;
                ASSERT_LT(at, rec.calls.size()) << stat.label << " is not drawn";
                const Box label = textBox(rec.calls[at]);
                const std::string number = std::to_string(stat.number(mechs[static_cast<size_t>(mech)]));
                // The picture's box: all its calls together (the bar's frame and cells, the arrow
                // and its highlight).
                Box picture{1e9f, 1e9f, -1e9f, -1e9f};
                bool drawn = false;
                std::vector<Box> numbers;
                for (size_t i = at + 1; i < rec.calls.size(); ++i) {
                    const DrawCall& c = rec.calls[i];
                    if (c.kind == DRAWCALL_TEXT) {
                        if (c.image != number)
                            break;
                        numbers.push_back(textBox(c));  // the outline, then the number
                    } else if (numbers.empty() && stat.picture(c)) {
                        const Box b = drawnBox(c);
                        picture = {std::min(picture.l, b.l), std::min(picture.t, b.t), std::max(picture.r, b.r),
                                   std::max(picture.b, b.b)};
                        drawn = true;
                    }
                }
                ASSERT_TRUE(drawn) << "no picture drawn after " << stat.label;
                ASSERT_FALSE(numbers.empty()) << number << " is not drawn after " << stat.label;
                for (const Box& n : numbers) {
                    EXPECT_FALSE(overlaps(n, label)) << number << " " << show(n) << " on the label " << show(label);
                    EXPECT_TRUE(n.l >= toggle.l && n.r <= toggle.r && n.t >= toggle.t && n.b <= toggle.b)
                        << number << " " << show(n) << " outside its toggle " << show(toggle);
                    EXPECT_FALSE(overlaps(n, picture)) << number << " " << show(n) << " on its picture " << show(picture);
                }
            }
        }
    }
    ResetInputMode();
    ResourceControl::Reset();
}

// The controller on the pilot's ability and on a tip: A on the ability's row powers the pilot
// (and A again takes the power back); only A closes a tip that may be closed.
TEST_F(UpgradeInputTest, TheControllerPowersThePilotAndOnlyItsConfirmButtonClosesATip)
{
    SetGamepadInputMode();
    mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier"));
    screen->OpenTab(1);
    SetReactor(1, 3, 0, 0, 0, 0);
    mechs[1]->UpdatePower();
    std::shared_ptr<Pilot> pilot = screen->GetOwnPilot();
    ASSERT_TRUE(pilot);
    ASSERT_TRUE(screen->PilotHasAbility());
    ASSERT_GT(pilot->GetPowerCost(), 0);
    screen->gamepadFocus = FOCUS_ABILITY;
    for (bool powered : {true, false}) {
        Frame();
        Press(0);
        EXPECT_EQ(pilot->GetPowerSlots().IsPowered(), powered) << "A on the ability's row";
    }
    // The d-pad onto the ability's row and A at once, with or without a frame drawn between:
    // what A acts on does not wait for the drawing.
    struct Step {
        const char* what;
        bool frameBetween;
    } steps[] = {{"a frame between", true}, {"no frame between", false}};
    for (const Step& step : steps) {
        screen->gamepadFocus = FOCUS_PILOT;
        Frame();
        ASSERT_FALSE(pilot->GetPowerSlots().IsPowered());
        Press(20);
        ASSERT_EQ(screen->gamepadFocus, FOCUS_ABILITY) << step.what;
        if (step.frameBetween)
            Frame();
        Press(0);
        EXPECT_TRUE(pilot->GetPowerSlots().IsPowered()) << step.what;
        Press(0);
        ASSERT_FALSE(pilot->GetPowerSlots().IsPowered()) << step.what;
    }
    // Drawing changes no mark: a frame drawn with the focus moved away (no update between) leaves
    // the toggle as the input left it.
    screen->gamepadFocus = FOCUS_ABILITY;
    screen->Update();
    ASSERT_TRUE(screen->pilotPowerToggle.gamepadSelected);
    screen->gamepadFocus = FOCUS_PILOT;
    {
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        screen->Render();
    }
    EXPECT_TRUE(screen->pilotPowerToggle.gamepadSelected) << "the drawing moved the mark";

    // A closable tip (its opening delay over) and one button: only A closes it.
    struct Case {
        const char* name;
        int button;
        bool closes;
    } cases[] = {{"up", 19, false}, {"down", 20, false}, {"left", 21, false}, {"B", 1, false},
                 {"X", 2, false},   {"left shoulder", 9, false},           {"A", 0, true}};
    for (const Case& c : cases) {
        screen->tips.clear();
        screen->tips.push_back(std::make_unique<TipWindow>(g_ActiveLua, false, Point(-1, -1), "Tutorial_Cores3", Point(-1, -1)));
        screen->tips.front()->gamepadDelay.Stop();
        screen->tutorialStep = 1;
        Press(c.button);
        EXPECT_EQ(screen->tips.front()->IsClosed(), c.closes) << c.name;
    }
    screen->tips.clear();
    screen->tutorialStep = -1;
}

// The health tip asks for the new core's power. It stays while that power is free, and goes once
// the power is gone elsewhere (a weapon took it, or the core came out again): left standing, it
// asks for what cannot be done and covers the stored items' tooltips.
TEST_F(UpgradeInputTest, TheHealthTipGoesOnceItsPowerIsSpentElsewhere)
{
    screen->OpenTab(1);
    std::shared_ptr<Skill> bolt = screen->items[0]->GetWeapon();
    ASSERT_TRUE(bolt);
    ASSERT_EQ(bolt->GetPowerCost(), 1);
    struct Case {
        const char* what;
        std::function<void()> spend;
    } cases[] = {
        {"the power went to a weapon", [&] { ASSERT_TRUE(screen->SetWeaponPowered(true, bolt)); }},
        {"the core came out again", [&] { ASSERT_TRUE(screen->RemoveCore()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetReactor(1, 0, 0, 0, 0, 0);
        bolt->ClearPower();
        mechs[1]->UpdatePower();
        bank.cores = 1;
        ASSERT_TRUE(screen->InstallCore());
        screen->tips.clear();
        screen->tips.push_back(std::make_unique<TipWindow>(g_ActiveLua, true, Point(-1, -1), "Tutorial_Cores3", Point(-1, -1)));
        screen->tutorialStep = 1;
        Frame();
        ASSERT_EQ(screen->tips.size(), 1u) << "the tip went while its power was still free";
        EXPECT_EQ(screen->tutorialStep, 1);
        c.spend();
        Frame();
        EXPECT_TRUE(screen->tips.empty());
        EXPECT_EQ(screen->tutorialStep, -1);
    }
}

// What stays marked after the controller's picker and the wheel: the picker's mark on a stored
// weapon goes with the picker, and a stored item scrolled away is no longer under the pointer
// (its drop targets would stay outlined).
TEST_F(UpgradeInputTest, NoStoredItemStaysMarkedAfterThePickerOrTheWheel)
{
    SetGamepadInputMode();
    screen->OpenTab(1);
    screen->AddWeapon("Science_Lobber");
    ASSERT_EQ(screen->GetStoredCount(), 1);
    InventoryItem& stored = *screen->items[3];
    screen->gamepadFocus = FOCUS_WEAPON1;
    Press(2);
    ASSERT_EQ(screen->gamepadFocus, FOCUS_PICKER);
    Frame();
    ASSERT_TRUE(stored.IsHighlighted()) << "the picker marks its choice";
    Press(1);
    Frame();
    EXPECT_FALSE(stored.IsHighlighted()) << "the mark outlived the picker";

    // The mouse: a full page and one more, the first stored item under the pointer, the wheel.
    ResetInputMode();
    for (int i = 0; i < 3; ++i)
        screen->AddWeapon("Science_Lobber");
    ASSERT_GE(screen->GetStoredCount(), 4);
    screen->storageView = ResearchControl::kFirstStored;
    Frame();
    const Rect2D r = screen->items[3]->GetRect();
    ASSERT_GT(r.w, 0);
    const Point on(r.x + r.w / 2, r.y + r.h / 2);
    SetMousePosition(on);
    screen->MouseMove(on.x, on.y);
    ASSERT_TRUE(screen->items[3]->IsHovered());
    screen->HandleClick(2, 2);
    EXPECT_EQ(screen->storageView, ResearchControl::kFirstStored + 3);
    EXPECT_FALSE(screen->items[3]->IsHovered()) << "the item scrolled away is still under the pointer";
}

// The pilot's rename icon stands by the name in every input mode: in touch mode the whole pilot
// panel is 32 higher, the icon with it, once.
TEST_F(UpgradeInputTest, ThePilotRenameIconFollowsTheNameInEveryMode)
{
    screen->OpenTab(1);
    ASSERT_TRUE(screen->GetOwnPilot());
    struct Case {
        const char* mode;
        std::function<void()> set;
        int up;
    } cases[] = {{"mouse", [] { ResetInputMode(); }, 0}, {"touch", [] { SetTouchInputMode(); }, 32}};
    int mouseY = INT_MIN;
    for (const Case& c : cases) {
        c.set();
        Frame();
        const int y = screen->pilotNameButton.hitRect.y;
        if (mouseY == INT_MIN)
            mouseY = y;
        EXPECT_EQ(y, mouseY - c.up) << c.mode;
        // 15 over the name's line, as the pilot's own rename icon sits by its name.
        EXPECT_EQ(y, SafeLayoutPoint(screen->pilotNameText.GetData().pos).y - c.up - 15) << c.mode;
    }
}

// A pilot's bark on the upgrade screen stands over the pilot's portrait; the name plate under it
// ends above the pilot's name, which stays readable.
TEST_F(UpgradeInputTest, ABarksNamePlateLeavesThePilotsNameClear)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    // The pilot's name line under the pilot's portrait and the reactor's divider beside the
    // pilot column, as in the sample's layout.
    Run(R"(
        local line, text = GetLine, GetTextData
        function GetLine(n)
            if n == "upgrade_divider_2" then return { Point(460, 74), Point(460, 540) } end
            if line then return line(n) end
            return {}
        end
        function GetTextData(n)
            if n == "upgrade_pilotName" then return Text("", Point(282, 250), 13) end
            return text(n)
        end
    )");
    ResourceControl::ReloadLayoutData();
    mechs[1]->GetPilot()->Rename("Harrow");
    screen->OpenTab(1);
    screen->slideTracker.Stop();
    screen->Update();
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        screen->Render();
    }
    const DrawCall* name = rec.FindText("Harrow");
    ASSERT_NE(name, nullptr);
    const Point at = screen->GetVoicePortrait(mechs[1]->GetId());
    // The portrait is 122 square; the plate with the speaker's name ends 145 below its top.
    EXPECT_LE(static_cast<float>(at.y + 145), name->by) << "the plate covers the pilot's name";
    const Point pilot = screen->items[2]->GetPosition();
    EXPECT_EQ(at.x, pilot.x + 1) << "the bark stands over the pilot's portrait";
    EXPECT_GT(at.y + 122, pilot.y + 61) << "and covers most of it";
    ResourceControl::Reset();
}

// The open panel hides the map under it whole: a fill that lets a little through shows the map's
// white region labels as ghost words among the panel's texts.
TEST_F(UpgradeInputTest, TheOpenPanelsFillHidesTheMapUnderIt)
{
    screen->OpenTab(0);
    screen->slideTracker.Stop();
    screen->Update();
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        screen->Render();
    }
    const Rect2D box = screen->GetTabRect();
    const DrawCall* fill = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_RECT && static_cast<int>(c.sx) == box.x && static_cast<int>(c.sy) == box.y &&
            static_cast<int>(c.w) == box.w && static_cast<int>(c.h) == box.h && !fill)
            fill = &c;
    ASSERT_NE(fill, nullptr) << "the panel's fill is drawn";
    EXPECT_FLOAT_EQ(fill->colour.a, 1.0f);
}

// The card of a hovered mech tab on the map is read at a glance: its name (white) and its class
// (yellow) stand out against the card's fill, as on every other dark card of the game.
TEST_F(UpgradeInputTest, TheHoveredTabsMechCardIsReadable)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    // Relative luminance and the contrast of two colours (1 = none, 21 = black on white).
    auto luminance = [](const GL_Color& c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    auto contrast = [&](const GL_Color& a, const GL_Color& b) {
        const float la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        screen->DrawTabHover(0, 200, 300);
    }
    const DrawCall* fill = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_RECT && c.w >= 200 && c.h >= 90 && !fill)
            fill = &c;
    ASSERT_NE(fill, nullptr) << "the card has a fill";
    for (const std::string& text : {mechs[0]->GetMechName(), mechs[0]->GetClassName()}) {
        const DrawCall* drawn = rec.FindText(text);
        ASSERT_NE(drawn, nullptr) << text;
        EXPECT_GE(contrast(drawn->colour, fill->colour), 4.5f) << "\"" << text << "\" is hard to read on the card";
    }
    ResourceControl::Reset();
}

// The pilot's name and its rename icon stay in the pilot column, left of the reactor's divider: on
// a narrow screen the divider stands nearer the name's centre, and a long one-word name is cut so
// that the icon keeps its place inside; a short name is shown whole either way, a two-word one
// with its given name as well as its surname.
TEST_F(UpgradeInputTest, ThePilotRenameIconStaysLeftOfTheReactorsDivider)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    struct Case {
        const char* layout;
        int divider;  // the reactor divider's x; the name is centred at 282
    } layouts[] = {{"close", 380}, {"roomy", 460}};
    for (const Case& c : layouts) {
        Run(std::string(R"(
            local line, text = GetLine, GetTextData
            function GetLine(n)
                if n == "upgrade_divider_2" then return { Point()") + std::to_string(c.divider) + ", 74), Point(" +
            std::to_string(c.divider) + R"(, 540) } end
                if line then return line(n) end
                return {}
            end
            function GetTextData(n)
                if n == "upgrade_pilotName" then return Text("", Point(282, 250), 13) end
                return text(n)
            end
        )");
        ResourceControl::ReloadLayoutData();
        for (const std::string& typed :
             {std::string("Harrow"), std::string("Wolkenkratzerbergmannsdottir"), std::string("Ines Valkoja")}) {
            SCOPED_TRACE(std::string(c.layout) + ", " + typed);
            mechs[1]->GetPilot()->Rename(typed);
            screen->OpenTab(1);
            screen->slideTracker.Stop();
            screen->Update();
            DrawRecorder rec;
            rec.texts = true;
            {
                ScopedDrawRecording recording(rec);
                screen->Render();
            }
            const DrawCall* name = nullptr;
            for (const DrawCall& call : rec.calls)
                if (call.kind == DRAWCALL_TEXT && !call.image.empty() && typed.compare(0, 4, call.image, 0, 4) == 0)
                    name = &call;
            ASSERT_NE(name, nullptr) << "the name is not drawn";
            const Rect2D icon = screen->pilotNameButton.hitRect;
            EXPECT_LE(icon.x + icon.w, c.divider) << "the rename icon reaches over the divider";
            // (In the roomy column the icon keeps at most 78 from the centre, whatever the name.)
            if (c.divider == 380) {
                EXPECT_GE(static_cast<float>(icon.x), name->bx + name->w - 1.0f) << "the rename icon lies on the name";
            }
            if (typed != "Wolkenkratzerbergmannsdottir") {
                EXPECT_EQ(name->image, typed) << "a short name is shown whole, given name and surname";
            }
        }
    }
    ResourceControl::Reset();
}

// The controller's extra information: the trigger glyphs and the neighbouring mechs over the
// title; every pilot skill at once, stacked, for the pilot slot; the picker's candidate on
// another storage page.
TEST_F(UpgradeInputTest, TheControllerShowsTriggersAndInformationWhereItsFocusIs)
{
    // The sample's pictures and fonts, so that glyphs are drawn and texts have their places.
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    SetGamepadInputMode();
    screen->OpenTab(1);
    DrawRecorder rec;
    rec.texts = true;
    auto frame = [&]() {
        screen->slideTracker.Stop();
        screen->Update();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        screen->Render();
    };
    auto count = [&](const std::function<bool(const DrawCall&)>& match) {
        return std::count_if(rec.calls.begin(), rec.calls.end(), match);
    };
    frame();
    for (const char* glyph : {"button_lt.png", "button_rt.png"})
        EXPECT_EQ(count([&](const DrawCall& c) {
                      return c.kind == DRAWCALL_IMAGE && c.image.find(glyph) != std::string::npos;
                  }),
                  1)
            << glyph;

    // The pilot slot with the left shoulder held: every skill's tooltip, one under the other.
    std::shared_ptr<Pilot> pilot = screen->GetOwnPilot();
    ASSERT_TRUE(pilot);
    screen->gamepadFocus = FOCUS_PILOT;
    g_ControllerButtonStates[9] = 1;
    frame();
    std::vector<float> tops;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && c.overlay > 0 &&
            (c.image == GetText("Pilot_Unknown") || c.image == GetText(pilot->GetAbilityInfo().name)))
            tops.push_back(c.by);
    const size_t skills = screen->PilotHasAbility() ? 3u : 2u;
    EXPECT_EQ(tops.size(), skills) << "skill tooltips shown for the pilot slot";
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_GT(tops[i], tops[i - 1]) << "tooltip " << i << " is not below the one before";

    // Three pilots fill the first storage page; the weapon picker's only candidate is on the
    // second, and its information shows.
    for (int i = 0; i < 3; ++i)
        screen->AddPilot("Pilot_Soldier");
    screen->AddWeapon("Science_Lobber");
    screen->gamepadFocus = FOCUS_WEAPON1;
    ASSERT_TRUE(screen->items[1]->IsEmpty());
    screen->ControllerButton(1, 2);
    screen->ControllerButton(2, 2);
    ASSERT_EQ(screen->gamepadFocus, FOCUS_PICKER);
    ASSERT_EQ(screen->pickerList.size(), 1u);
    ASSERT_GE(screen->pickerList[0], ResearchControl::kFirstStored + 3) << "the candidate is on page 2";
    const std::string name = screen->items[static_cast<size_t>(screen->pickerList[0])]->GetWeapon()->GetName();
    // The storage shows its first page (adding turned it to the last).
    screen->storageView = ResearchControl::kFirstStored;
    frame();
    EXPECT_NE(rec.FindText(name), nullptr) << "no information on the picker's candidate";
    g_ControllerButtonStates.erase(9);
    ResourceControl::Reset();
}

// The fallback pilot's experience line stands a little lower and right of the placement, in the
// small font; a pilot of the mech's own is centred on the placement.
TEST_F(UpgradeInputTest, TheExperienceSpotOfTheStandInPilotIsPlacedApart)
{
    screen->OpenTab(0);
    ASSERT_FALSE(screen->GetOwnPilot());
    Frame();
    const Point at = SafeLayoutPoint(screen->pilotRankText.GetData().pos);
    const Rect2D spot = screen->xpTip.hitRect;
    EXPECT_EQ(spot.y, at.y + 5);
    EXPECT_NEAR(spot.x + spot.w / 2.0, at.x + 5, 1.0);
    screen->OpenTab(1);
    ASSERT_TRUE(screen->GetOwnPilot());
    Frame();
    EXPECT_EQ(screen->xpTip.hitRect.y, at.y);
}

// The title bar: the mech's name shows once, also while it is typed; the rename button stands 50
// over the window and the class line keeps clear of it, mirrored right to left where the title
// tab stands at the right end.
TEST_F(UpgradeInputTest, TheTitleBarShowsTheNameOnceAndKeepsTheClassLineClearOfTheRenameButton)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    screen->OpenTab(1);
    DrawRecorder rec;
    rec.texts = true;
    auto frame = [&]() {
        screen->slideTracker.Stop();
        screen->Update();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        screen->Render();
    };
    auto whiteTexts = [&](const std::string& text) {
        return std::count_if(rec.calls.begin(), rec.calls.end(), [&](const DrawCall& c) {
            return c.kind == DRAWCALL_TEXT && c.image == text && c.colour.r > 0.99f && c.colour.g > 0.99f &&
                   c.colour.b > 0.99f;
        });
    };
    for (int language : {1, 17}) {
        SetLanguage(language);
        frame();
        const Rect2D box = screen->panelBox.GetRect();
        const Rect2D button = screen->mechNameButton.GetRect();
        EXPECT_EQ(button.y, box.y - 50) << language;
        const DrawCall* line = rec.FindText(screen->GetSubtitle());
        ASSERT_NE(line, nullptr) << language;
        EXPECT_TRUE(line->bx + line->w <= button.x || button.x + button.w <= line->bx)
            << language << ": the rename button covers the class line";
        const float middle = static_cast<float>(box.x) + static_cast<float>(box.w) / 2.0f;
        if (language == 17)
            EXPECT_LT(line->bx + line->w / 2.0f, middle) << "the class line is not mirrored";
        else
            EXPECT_GT(line->bx + line->w / 2.0f, middle);
        const std::string name = mechs[1]->GetMechName();
        EXPECT_EQ(whiteTexts(name), 1) << language;

        // Renaming: the name being typed, once.
        const Point on(button.x + button.w / 2, button.y + button.h / 2);
        SetMousePosition(on);
        screen->MouseMove(on.x, on.y);
        ASSERT_TRUE(screen->mechNameButton.IsHovered()) << language;
        screen->HandleClick(1, 1);
        screen->HandleClick(2, 1);
        ASSERT_TRUE(screen->renameField.IsActive()) << language;
        ASSERT_EQ(screen->GetTitle(), name);
        frame();
        EXPECT_EQ(whiteTexts(name), 1) << language << ": the name is drawn twice while it is typed";
        screen->FinishRename();
    }
    SetLanguage(1);
    ResourceControl::Reset();
}

// The controller's install row writes its hint in the reactor's own text style: a larger style
// makes a taller hint.
TEST_F(UpgradeInputTest, TheControllerInstallRowUsesTheReactorStyle)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    Run("KeptFontStyle = GetFontStyle");
    SetGamepadInputMode();
    screen->OpenTab(1);
    const std::string text = GetText("Gamepad_Upgrade");
    auto hintHeight = [&](int size) {
        Run("function GetFontStyle(name, large, extended)\n"
            "  if name == 'ReactorFont' then return StyleInfo('classic', " + std::to_string(size) + ") end\n"
            "  return KeptFontStyle(name, large, extended)\n"
            "end");
        FontControl::ClearStyleCache();
        DrawRecorder rec;
        rec.texts = true;
        screen->slideTracker.Stop();
        screen->Update();
        {
            ScopedDrawRecording recording(rec);
            screen->Render();
        }
        const DrawCall* hint = rec.FindText(text);
        return hint ? hint->h : -1.0f;
    };
    const float small = hintHeight(10);
    const float large = hintHeight(18);
    ASSERT_GT(small, 0.0f) << "no install hint";
    EXPECT_GT(large, small) << "the hint does not follow its style";
    Run("GetFontStyle = KeptFontStyle");
    FontControl::ClearStyleCache();
    ResourceControl::Reset();
}

// A stored weapon's tooltip judges it against the selected mech: a weapon of another class says
// so over its preview, with the mech drawn there.
TEST_F(UpgradeInputTest, AStoredWeaponOfAnotherClassSaysSoInItsTooltip)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    screen->OpenTab(1);
    screen->AddWeapon("Science_Lobber");
    std::shared_ptr<Skill> stored = screen->items[3]->GetWeapon();
    ASSERT_TRUE(stored);
    ASSERT_NE(stored->GetClass(), mechs[1]->GetClass());
    ASSERT_GT(stored->GetPowerCost(), 0);
    DrawRecorder rec;
    rec.texts = true;
    auto frame = [&]() {
        screen->slideTracker.Stop();
        screen->Update();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        screen->Render();
    };
    // The test mechs' sheets are empty records: the mech's sprite gets a 60 square outline
    // texture of its own, so that the tooltip draws the mech's warning outline.
    frame();
    Animation* sprite = screen->items[3]->tooltipContext;
    ASSERT_NE(sprite, nullptr);
    const AnimationDefinition keptDefinition = sprite->definition;
    ImageData outlined;
    outlined.outline.id = nextTexture + 1;
    outlined.outline.width = outlined.outline.height = 60;
    outlined.normal = outlined.outline;
    sprite->definition.image = &outlined;
    sprite->definition.frameWidth = sprite->definition.frameHeight = 60;
    sprite->definition.imageWidth = sprite->definition.imageHeight = 60;
    // The tooltip as the screen draws it for the hovered item (the small layout here stacks the
    // item's toggles over it, so the pointer would pick a toggle's tooltip); right to left the
    // warning is right-aligned and the mech stands in the other corner, off the text.
    for (int language : {1, 17}) {
        SetLanguage(language);
        frame();
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            screen->items[3]->DrawTooltip();
        }
        ASSERT_NE(rec.FindText(stored->GetName()), nullptr) << "no tooltip for the stored weapon";
        const DrawCall* warning = rec.FindText(GetText("Wrong_Class"));
        ASSERT_NE(warning, nullptr) << language << ": the tooltip does not warn of the class";
        int mechCalls = 0;
        for (const DrawCall& c : rec.calls) {
            // The mech: drawn in the warning colour (232, 85, 61), as an image.
            if (c.kind != DRAWCALL_IMAGE || std::abs(c.colour.r * 255.0f - 232.0f) > 1.0f ||
                std::abs(c.colour.g * 255.0f - 85.0f) > 1.0f)
                continue;
            ++mechCalls;
            const bool apart = c.ex <= warning->bx || warning->bx + warning->w <= c.sx || c.ey <= warning->by ||
                               warning->by + warning->h <= c.sy;
            EXPECT_TRUE(apart) << language << ": the mech (" << c.sx << ".." << c.ex << ") covers the warning ("
                               << warning->bx << ".." << warning->bx + warning->w << ")";
        }
        EXPECT_GT(mechCalls, 0) << language << ": no mech in the warning";
    }
    sprite->definition = keptDefinition;
    SetLanguage(1);
    ResourceControl::Reset();
}

// The powered pilot's tip points at the ability's toggle as drawn and leaves the reactor's Install
// and Take out buttons free: the tip asks the player to power the pilot from the reactor with them.
// By controller the pilot panel is drawn 130 right of its hit boxes: the tip pointed at the place
// the toggle's hit box gives, left of the toggle.
TEST_F(UpgradeInputTest, ThePoweredPilotTipLeavesTheReactorButtonsFree)
{
    ASSERT_NO_FATAL_FAILURE(OpenCourierAtThePilotColumn());
    auto overlap = [](const Rect2D& a, const Rect2D& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (void (*mode)() : {SetMouseInputMode, SetGamepadInputMode}) {
        mode();
        const std::string by = IsGamepad() ? "by controller" : "by mouse";
        // The tip as the pilot panel shows it the first time (without a profile the panel never does).
        screen->tips.clear();
        screen->tips.push_back(
            std::make_unique<TipWindow>(g_ActiveLua, false, Point(-1, -1), "Tutorial_PoweredPilot", Point(-1, -1)));
        Frame();
        ASSERT_EQ(screen->tips.size(), 1u) << by;
        TipWindow& tip = *screen->tips.front();
        const Rect2D hit = screen->pilotPowerToggle.hitRect;
        ASSERT_GT(hit.w, 0) << by << ": no powered ability shown";
        tip.openAnim.Stop();
        tip.Update();
        Frame();
        screen->slideTracker.Stop();
        screen->Update();
        DrawRecorder rec;
        {
            ScopedDrawRecording recording(rec);
            screen->Render();
        }
        // The toggle where it is drawn: the last frame of its size at its height (it stands over the
        // skill button it powers).
        Rect2D toggle(-1, -1, 0, 0);
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && std::lround(std::fabs(c.ex - c.sx)) == hit.w &&
                std::lround(std::fabs(c.ey - c.sy)) == hit.h && std::lround(std::min(c.sy, c.ey)) == hit.y)
                toggle = Rect2D(static_cast<int>(std::lround(std::min(c.sx, c.ex))), hit.y, hit.w, hit.h);
        ASSERT_GT(toggle.w, 0) << by << ": the toggle is not drawn";
        const Rect2D frame(tip.rect.x - 7, tip.rect.y - 7, tip.rect.w + 14, tip.rect.h + 14);
        ASSERT_GT(tip.rect.w, 0) << by;
        if (!IsGamepad()) {
            EXPECT_FALSE(overlap(frame, screen->installButton.hitRect)) << "the tip covers Install";
            EXPECT_FALSE(overlap(frame, screen->undoButton.hitRect)) << "the tip covers Take out";
        }
        EXPECT_FALSE(overlap(frame, toggle)) << by << ": the tip covers the toggle it explains";
        // Its arrow still points at the toggle.
        EXPECT_GE(tip.anchor.x, toggle.x) << by;
        EXPECT_LE(tip.anchor.x, toggle.x + toggle.w) << by;
        EXPECT_GE(tip.anchor.y, toggle.y) << by;
        EXPECT_LE(tip.anchor.y, toggle.y + toggle.h) << by;
        EXPECT_LE(frame.y + frame.h, ScreenSizeY()) << by;
    }
    screen->tips.clear();
}

// The screen slides open and shut, grows its tabs, hides the item it carries, places its tips, ends
// a name typed by the keyboard once the controller takes over, runs its red alerts and scrolls its
// items' long names in its step, once a frame: drawn twice in a frame (once recorded, to see whether
// a kept picture still holds) it opens and shuts in as many frames as drawn once, and nothing of it
// waits for a drawing.
TEST_F(UpgradeInputTest, DrawingTheScreenTwiceAFrameMovesNothing)
{
    SetMouseInputMode();
    g_fFrameDelta = 1.0f;
    auto frame = [this](int draws) {
        screen->Update();
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        for (int i = 0; i < draws; ++i)
            screen->Render();
    };
    struct Seen {
        int openFrames = 0;
        int closeFrames = 0;
        float tabGrown = 0.0f;
    };
    auto run = [&](int draws) {
        Seen seen;
        screen->OpenTab(1);
        for (; seen.openFrames < 100 && screen->slideTracker.running; ++seen.openFrames) {
            frame(draws);
            if (seen.openFrames == 1)
                seen.tabGrown = screen->tabTrackers[1].GetProgress();
        }
        screen->Close();
        for (; seen.closeFrames < 100 && screen->IsOpen(); ++seen.closeFrames)
            frame(draws);
        return seen;
    };
    const Seen once = run(1);
    const Seen twice = run(2);
    EXPECT_GT(once.openFrames, 2);
    EXPECT_EQ(twice.openFrames, once.openFrames) << "the opening";
    EXPECT_GT(once.closeFrames, 2);
    EXPECT_EQ(twice.closeFrames, once.closeFrames) << "the closing";
    EXPECT_GT(once.tabGrown, 0.0f);
    EXPECT_FLOAT_EQ(twice.tabGrown, once.tabGrown) << "the growing tab";

    // Each change as the step alone leaves it, with no drawing.
    screen->OpenTab(1);
    frame(1);
    screen->slideTracker.Stop();
    frame(1);
    screen->AddWeapon("Science_Lobber");
    ASSERT_FALSE(screen->items[0]->toggles.empty()) << "the first weapon has no upgrades";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"the carried item is hidden",
         [&] {
             screen->heldItem = ResearchControl::kFirstStored;
             screen->pickUpPoint = Point(100, 100);
             screen->pointerX = 200;
             screen->pointerY = 200;
         },
         [&] { return screen->items[ResearchControl::kFirstStored]->hidden; }},
        {"the tip points at the button it asks for",
         [&] {
             screen->tips.push_back(
                 std::make_unique<TipWindow>(g_ActiveLua, false, Point(-1, -1), "Tutorial_Cores2", Point(-1, -1)));
         },
         [&] {
             const Rect2D& b = screen->installButton.hitRect;
             return screen->tips.front()->anchor == Point(b.x + 75, b.y + 12);
         }},
        {"the typed name is kept once the controller takes over",
         [&] {
             screen->renamingPilot = false;
             screen->renameField.SetText("Rust Bucket");
             screen->renameField.StartInput(screen->mechNameButton.GetRect());
             SetGamepadInputMode();
         },
         [&] { return !screen->renameField.IsActive() && mechs[1]->GetMechName() == "Rust Bucket"; }},
        {"an item's red alert runs", [&] { screen->items[0]->ShowAlert("x"); },
         [&] { return screen->items[0]->alertTimer.GetProgress() > 0.0f; }},
        {"an upgrade's red alert runs", [&] { screen->items[0]->toggles.at(0)->ShowAlert("x"); },
         [&] { return screen->items[0]->toggles.at(0)->alertTimer.GetProgress() > 0.0f; }},
        {"a switch's red alert runs", [&] { screen->healthToggle.ShowAlert("x"); },
         [&] { return screen->healthToggle.alertTimer.GetProgress() > 0.0f; }},
        {"an item's long name scrolls", [&] { screen->items[0]->scrollPhase = 0.0f; },
         [&] { return screen->items[0]->scrollPhase > 0.0f; }},
    };
    for (const Case& c : cases) {
        c.make();
        frame(0);
        EXPECT_TRUE(c.done()) << c.what;
    }
    screen->heldItem = -1;
    screen->tips.clear();
}

// Pointing at one of the pilot's skills, the powered ability above all, shows its tooltip beside
// the pilot column but clear of the reactor's Install and Take out buttons next to it, which the
// player uses to pay for that ability.
TEST_F(UpgradeInputTest, ThePilotSkillTooltipsLeaveTheReactorButtonsFree)
{
    ASSERT_NO_FATAL_FAILURE(OpenCourierAtThePilotColumn());
    Frame();
    ASSERT_TRUE(screen->tips.empty());
    ASSERT_GT(screen->pilotPowerToggle.hitRect.w, 0) << "no powered ability shown";
    auto overlap = [](const Rect2D& a, float l, float t, float r, float b) {
        return a.x < r && l < a.x + a.w && a.y < b && t < a.y + a.h;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("skill " + std::to_string(i + 1));
        const Rect2D button = screen->skillButtons[i].hitRect;
        const Point p(button.x + button.w / 2, button.y + button.h / 2);
        SetMousePosition(p);
        screen->MouseMove(p.x, p.y);
        screen->slideTracker.Stop();
        screen->Update();
        DrawRecorder rec;
        {
            ScopedDrawRecording recording(rec);
            screen->Render();
        }
        // The tooltip: what is drawn over everything else.
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (const DrawCall& c : rec.calls) {
            // (Glyph batches carry no place of their own.)
            if (c.overlay == 0 || c.kind == DRAWCALL_STENCIL || c.kind == DRAWCALL_BATCH)
                continue;
            l = std::min(l, std::min(c.sx, c.ex));
            r = std::max(r, std::max(c.sx, c.ex));
            t = std::min(t, std::min(c.sy, c.ey));
            b = std::max(b, std::max(c.sy, c.ey));
        }
        ASSERT_LT(l, r) << "no tooltip shown";
        EXPECT_FALSE(overlap(screen->installButton.hitRect, l, t, r, b))
            << "the tooltip (" << l << ", " << t << ")-(" << r << ", " << b << ") covers Install";
        EXPECT_FALSE(overlap(screen->undoButton.hitRect, l, t, r, b))
            << "the tooltip (" << l << ", " << t << ")-(" << r << ", " << b << ") covers Take out";
        EXPECT_LE(r, static_cast<float>(ScreenSizeX()));
    }
}

// With the window closed the controller's map view shows the three mechs at double size, and each
// mech's alert with them: at double size, starting over its mech, in a column above the mechs (at
// their places in the mechs' own units the left mech's alert lay across the middle mech).
TEST_F(UpgradeInputTest, TheClosedViewDrawsTheMechAlertsAtTheMechsSize)
{
    SetGamepadInputMode();
    for (int i = 0; i < 3; ++i) {
        SetReactor(i, 3, 0, 0, 0, 0);
        mechs[static_cast<size_t>(i)]->UpdatePower();
    }
    std::vector<std::string> alerts;
    for (const char* id : {"Alert_NoWeapon", "Alert_Pilot", "Alert_Unused", "Alert_PilotCores"})
        alerts.push_back(GetText(id));
    // The alert's text as drawn: its glyph box on screen.
    auto alertText = [&](const std::function<void()>& draw) {
        DrawRecorder rec;
        rec.texts = true;
        {
            ScopedDrawRecording recording(rec);
            draw();
        }
        std::vector<DrawCall> found;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && std::find(alerts.begin(), alerts.end(), c.image) != alerts.end())
                found.push_back(c);
        return found;
    };
    const std::vector<DrawCall> closed = alertText([&] { screen->DrawClosedView(); });
    const int y0 = ScreenSizeY() - 225;
    const Point at[3] = {Point(142, y0 - 7), Point(85, y0 + 38), Point(199, y0 + 38)};
    size_t next = 0;
    std::vector<const DrawCall*> shown;
    for (int i = 0; i < 3; ++i) {
        const std::vector<DrawCall> alone =
            alertText([&] { screen->DrawMechAlert(mechs[static_cast<size_t>(i)], 0, 0, true); });
        if (alone.empty())
            continue;
        ASSERT_LT(next, closed.size()) << "mech " << i << "'s alert in the closed view";
        const DrawCall& a = alone.front();
        const DrawCall& c = closed[next];
        next += alone.size();
        EXPECT_EQ(c.image, a.image) << i;
        EXPECT_NEAR(c.w, 2.0f * a.w, 1.0f) << "mech " << i << "'s alert at double size";
        EXPECT_NEAR(c.bx, at[i].x + 2.0f * a.bx, 1.0f) << i;
        // Above every mech's middle (these test mechs' sheets are empty: their sprites have no
        // height of their own).
        for (const Point& mech : at)
            EXPECT_LE(c.by + c.h, static_cast<float>(mech.y)) << "mech " << i << "'s alert over a mech";
        shown.push_back(&c);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_TRUE(shown[i]->by + shown[i]->h <= shown[j]->by || shown[j]->by + shown[j]->h <= shown[i]->by)
                << "two alerts over each other";
    EXPECT_GT(next, 0u) << "some mech shows an alert";
}

// The closed view's place on the map, which the map's radio portrait stands right of, holds the
// mechs' alerts as drawn: the middle mech's "Spare power" reached past the stand, under the portrait.
TEST_F(UpgradeInputTest, TheClosedViewsPlaceHoldsItsMechsAlerts)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    SetGamepadInputMode();
    for (int i = 0; i < 3; ++i) {
        SetReactor(i, 3, 0, 0, 0, 0);
        mechs[static_cast<size_t>(i)]->UpdatePower();
    }
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        screen->DrawClosedView();
    }
    const Rect2D place = screen->GetClosedViewRect();
    int alerts = 0;
    for (const DrawCall& c : rec.calls) {
        if (c.kind != DRAWCALL_TEXT || c.image != GetText("Alert_Unused"))
            continue;
        ++alerts;
        EXPECT_LE(c.bx + c.w, static_cast<float>(place.x + place.w)) << "an alert past the closed view's place";
    }
    EXPECT_GT(alerts, 0) << "no mech shows its spare power";
}

// The screen in two parts: a hovered weapon's tooltip, with the preview that plays in it, is drawn
// by the live part over the still one, which the map keeps in its picture (in it, the preview would
// have the picture painted again each time it moves).
TEST_F(UpgradeInputTest, AHoveredWeaponsTooltipIsDrawnLiveOverTheStillPanel)
{
    SetMouseInputMode();
    screen->OpenTab(1);
    Frame();
    const Rect2D slot = screen->items[0]->GetRect();
    const Point over(slot.x + slot.w / 2, slot.y + slot.h / 2);
    SetMousePosition(over);
    screen->MouseMove(over.x, over.y);
    Frame();
    ASSERT_TRUE(screen->items[0]->IsHighlighted()) << "the weapon is not hovered";
    auto masks = [this](void (ResearchControl::*part)()) {
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        (*screen.*part)();
        return std::count_if(rec.calls.begin(), rec.calls.end(),
                             [](const DrawCall& c) { return c.kind == DRAWCALL_STENCIL; });
    };
    EXPECT_EQ(masks(&ResearchControl::RenderStill), 0) << "the preview is in the still panel";
    EXPECT_GT(masks(&ResearchControl::RenderLive), 0) << "no preview drawn live";
    SetMousePosition(Point(-1, -1));
}
