// The sample game's own upgrade screen laid out for the controller, touch and the mouse at each
// window size: its panels, hints, names and tooltips stand apart and on the screen.
#include "ResearchControlFixture.h"
#include "engine/core/Settings.h"

namespace {

// The window sizes the options offer, from the smallest ordinary window (the controller's and the
// mouse's close arrangements) to a full screen.
const Point kUpgradeSizes[] = {{1024, 720}, {1152, 720}, {1269, 720}, {1280, 720}, {1366, 768}, {1920, 1080}};

// The sample game's own layout of the upgrade screen as a controller, touch or mouse player sees
// it, at each window size.
class UpgradePadLayoutTest : public unit_test::UnitFixture {
protected:
    void SetUp() override
    {
        UnitFixture::SetUp();
        GetCurrentSquad() = Squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"}, {});
        mechs = GetCurrentSquad().mechs;
        ASSERT_EQ(mechs.size(), 3u);
        mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
        unsigned int nextTexture = 0;
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        screen = std::make_unique<ResearchControl>(g_ActiveLua);
        screen->SetBank(&bank);
        screen->SetMechs(mechs);
        rec.texts = true;
    }
    void TearDown() override
    {
        ResetInputMode();
        g_WindowWidth = 1280;
        g_WindowHeight = 720;
        g_WindowAspect = 1280.0f / 720.0f;
        ComputeRenderSize(false);
        ResourceControl::ReloadLayoutData();
        screen.reset();
        ResourceControl::Reset();
        UnitFixture::TearDown();
    }
    // The window resized as the player resizes it: the layout scripts run again for it.
    void Resize(CApp& app, const Point& size)
    {
        test_support::LogCapture logged;
        app.OnWindowResize(size.x, size.y);
        ResourceControl::ReloadLayoutData();
        logged.Take();
        ASSERT_EQ(ScreenSizeX(), size.x);
        at = std::to_string(size.x) + "x" + std::to_string(size.y);
    }
    // The input device changed: the layout is asked for again, as the program asks it.
    void Use(void (*mode)())
    {
        mode();
        ResourceControl::ReloadLayoutData();
    }
    // A frame after the layout was asked for again (its buttons take their script places anew on
    // their first draw), then the frame judged.
    void Frames()
    {
        Frame();
        Frame();
    }
    void Frame()
    {
        screen->slideTracker.Stop();
        screen->Update();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        screen->Render();
        // The keyboard is drawn by the screen's owner, over the map's top bar.
        screen->RenderKeyboard();
    }
    // A finger down and up at a point (the program's pointer follows the finger).
    void Tap(const Point& p)
    {
        SetMousePosition(p);
        screen->TouchEvent(1, p.x, p.y);
        screen->TouchEvent(2, p.x, p.y);
    }
    // What the screen's layout check finds on the last frame. A pilot's powered ability has its
    // power toggle drawn over its skill button (the toggle's opaque face hides the button's label):
    // the two labels of that name are one on the screen.
    std::string Findings(const std::string& state) const
    {
        std::vector<LayoutFault> faults = ScreenLayoutFaults(rec, ScreenLayoutOptions());
        std::shared_ptr<Pilot> pilot = screen->GetOwnPilot();
        if (pilot && screen->PilotHasAbility() && pilot->GetPowerCost() > 0) {
            const std::string ability = "\"" + GetText(pilot->GetSkillShortName(3)) + "\"";
            faults.erase(std::remove_if(faults.begin(), faults.end(),
                                        [&](const LayoutFault& f) {
                                            return f.what == "texts overlap" && f.detail == ability + " and " + ability;
                                        }),
                         faults.end());
        }
        return faults.empty() ? "" : DescribeLayoutFaults(faults, at + ", " + state);
    }
    // The last text drawn with this id's words.
    const DrawCall* Text(const std::string& id) const
    {
        const DrawCall* found = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == GetText(id))
                found = &c;
        return found;
    }
    static Rect2D RectOf(const DrawCall& c)
    {
        return Rect2D(static_cast<int>(c.bx), static_cast<int>(c.by), static_cast<int>(c.w), static_cast<int>(c.h));
    }
    static bool Apart(const Rect2D& a, const Rect2D& b)
    {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    }
    static bool OnScreen(const Rect2D& r)
    {
        return r.x >= 0 && r.y >= 0 && r.x + r.w <= ScreenSizeX() && r.y + r.h <= ScreenSizeY();
    }
    static std::string Show(const Rect2D& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    }

    BankMeter bank{g_ActiveLua};
    std::vector<Pawn*> mechs;
    std::unique_ptr<ResearchControl> screen;
    DrawRecorder rec;
    std::string at = "1280x720";
};

// The reactor and its two controller rows, the pilot with its skills, the headers, the class line
// and the hints each keep a place of their own, all on the screen, at every window size: the
// pilot's skills covered the install row, the reactor's header the pilot's, the class line stood
// under the title bar, and the hint column and the picker ran past the right edge (on a window
// narrower than 1270 the frame itself did).
TEST_F(UpgradePadLayoutTest, TheControllersPanelsStandApartAndItsHintsOnTheScreen)
{
    CApp app;
    screen->AddWeapon("Science_Lobber");
    for (const Point& size : kUpgradeSizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        Use(SetGamepadInputMode);
        screen->OpenTab(1);
        Frames();
        ASSERT_TRUE(screen->GetOwnPilot()) << at;
        EXPECT_EQ(Findings("the controller's layout"), "");
        const float right = static_cast<float>(ScreenSizeX());
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_TEXT && !c.image.empty()) {
                EXPECT_GE(c.bx, 0.0f) << at << " " << c.image;
                EXPECT_LE(c.bx + c.w, right) << at << " \"" << c.image << "\" runs off the screen";
            }
            // The glyphs of the hints beside the frame too.
            if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0) {
                EXPECT_GE(std::min(c.sx, c.ex), 0.0f) << at << " " << c.image << " past the screen's left edge";
                EXPECT_LE(std::max(c.sx, c.ex), right) << at << " " << c.image << " past the screen's right edge";
            }
        }
        for (const char* id : {"Gamepad_Close", "Gamepad_Test_Mech", "Customize_Title"})
            EXPECT_TRUE(Text(id)) << at << " " << id;

        Rect2D reactor = screen->gamepadReactorBox.GetRect();
        reactor.w += 15;
        // The pilot's skills are laid out in the pilot panel's own frame, 130 right of the screen's.
        std::vector<std::pair<std::string, Rect2D>> pilotParts = {{"the pilot's slot", screen->items[2]->GetRect()}};
        for (int i = 0; i < (screen->PilotHasAbility() ? 3 : 2); ++i) {
            Rect2D r = screen->skillButtons[i].hitRect;
            r.x += 130;
            pilotParts.push_back({"skill " + std::to_string(i + 1), r});
        }
        for (const auto& [what, r] : pilotParts)
            EXPECT_TRUE(Apart(reactor, r)) << at << " " << what << " at " << Show(r) << " on the reactor at " << Show(reactor);
        for (const char* id : {"Gamepad_Upgrade", "Gamepad_Undo"}) {
            const DrawCall* hint = Text(id);
            ASSERT_TRUE(hint) << at << " " << id;
            EXPECT_LE(hint->bx + hint->w, static_cast<float>(reactor.x + reactor.w)) << at << " " << id << " runs out of the reactor";
        }
        const DrawCall* pilotHeader = Text("Upgrade_Pilot");
        const DrawCall* reactorHeader = Text("Upgrade_Reactor");
        ASSERT_TRUE(pilotHeader && reactorHeader) << at;
        EXPECT_TRUE(Apart(RectOf(*pilotHeader), RectOf(*reactorHeader)))
            << at << " the headers " << Show(RectOf(*pilotHeader)) << " and " << Show(RectOf(*reactorHeader));

        const Rect2D frame = screen->GetTabRect();
        EXPECT_TRUE(OnScreen(frame)) << at << " the frame " << Show(frame);
        const DrawCall* classLine = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == GetText("Upgrade_Class", mechs[1]->GetClassName()))
                classLine = &c;
        ASSERT_TRUE(classLine) << at;
        EXPECT_GE(classLine->by, static_cast<float>(frame.y)) << at << " the class line stands above the frame";
        EXPECT_LE(classLine->bx + classLine->w, static_cast<float>(frame.x + frame.w)) << at;

        // The weapon picker: its storage and its hint row on the screen.
        screen->gamepadFocus = FOCUS_WEAPON1;
        screen->ControllerButton(1, 2);
        screen->ControllerButton(2, 2);
        ASSERT_EQ(screen->gamepadFocus, FOCUS_PICKER) << at;
        Frame();
        EXPECT_EQ(Findings("the controller's weapon picker"), "");
        ASSERT_TRUE(Text("Gamepad_Cancel")) << at;
        EXPECT_TRUE(OnScreen(screen->armoryBox)) << at << " the picker " << Show(screen->armoryBox);
        EXPECT_TRUE(Apart(screen->armoryBox, frame)) << at << " the picker " << Show(screen->armoryBox) << " on the frame";
        for (const DrawCall& c : rec.calls) {
            if (c.kind == DRAWCALL_TEXT && c.image.empty())
                continue;
            const float end = c.kind == DRAWCALL_TEXT ? c.bx + c.w : std::max(c.sx, c.ex);
            EXPECT_LE(end, right + 1.0f) << at << " \"" << c.image << "\" (kind " << c.kind << ") past the screen";
        }
        screen->ControllerButton(1, 1);
        screen->ControllerButton(2, 1);
        ASSERT_NE(screen->gamepadFocus, FOCUS_PICKER) << at;
    }
}

// The controller's column of Close, Test mech and Customize stands right of the window's frame, on
// the screen, at every window size and in every language: on a window narrower than 1270 it stood
// left of the frame.
TEST_F(UpgradePadLayoutTest, TheControllersHintColumnStandsRightOfTheFrame)
{
    CApp app;
    const struct {
        int button;
        const char* id;
    } column[] = {{1, "Gamepad_Close"}, {4, "Gamepad_Test_Mech"}, {8, "Customize_Title"}};
    std::vector<Point> sizes(std::begin(kUpgradeSizes), std::end(kUpgradeSizes));
    sizes.push_back(Point(1024, 768));
    for (const Point& size : sizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        Use(SetGamepadInputMode);
        screen->OpenTab(1);
        for (const int language : {1, 2, 10, 11, 12, 15, 17}) {
            SetLanguage(language);
            Frames();
            const std::string where = at + ", language " + std::to_string(language);
            const Rect2D frame = screen->GetTabRect();
            const float right = static_cast<float>(frame.x + frame.w);
            for (const auto& hint : column) {
                const DrawCall* text = Text(hint.id);
                const DrawCall* glyph = rec.Find(GetGamepadGlyphName(hint.button));
                ASSERT_TRUE(text && glyph) << where << " " << hint.id;
                EXPECT_GE(std::min(glyph->sx, glyph->ex), right) << where << " " << hint.id << "'s glyph on the frame";
                EXPECT_GE(text->bx, right) << where << " " << hint.id << " on the frame";
                EXPECT_LE(text->bx + text->w, static_cast<float>(ScreenSizeX())) << where << " " << hint.id << " off the screen";
            }
        }
        SetLanguage(1);
    }
}

// The on-screen keyboard opened from the screen by pad stands over it with its own Select and
// Cancel: the screen's Equip and Type Name row stood under the keyboard's row, and its column of
// Close and Test Mech beside it, though the pad types on the keyboard then.
TEST_F(UpgradePadLayoutTest, TheKeyboardOverTheScreenShowsOnlyItsOwnHints)
{
    CApp app;
    for (const Point& size : {Point(1024, 768), Point(1280, 720)}) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        Use(SetGamepadInputMode);
        screen->OpenTab(1);
        screen->gamepadFocus = FOCUS_PILOT;
        Frames();
        ASSERT_TRUE(screen->GetOwnPilot()) << at;
        ASSERT_TRUE(Text("Gamepad_Rename")) << at << " the screen's own row";
        // Left stick: the pilot's name; right stick: the mech's name and colours.
        for (const int button : {7, 8}) {
            screen->ControllerButton(1, button);
            screen->ControllerButton(2, button);
            ASSERT_TRUE(screen->keyboard.open) << at << " button " << button;
            Frame();
            EXPECT_TRUE(Text("Gamepad_Select")) << at << " the keyboard's row";
            EXPECT_TRUE(Text("Gamepad_Cancel")) << at << " the keyboard's row";
            for (const char* id : {"Gamepad_Equip", "Gamepad_Rename", "Gamepad_Close", "Gamepad_Test_Mech"})
                EXPECT_FALSE(Text(id)) << at << " button " << button << ": the screen's \"" << id
                                       << "\" under the keyboard";
            screen->ControllerButton(1, 1);
            screen->ControllerButton(2, 1);
            ASSERT_FALSE(screen->keyboard.open) << at;
            Frame();
            EXPECT_TRUE(Text("Gamepad_Rename")) << at << " the screen's row once the keyboard is closed";
        }
    }
}

// By touch the screen raises the panel's parts, makes its buttons taller and reaches further down:
// the title with the mech's name stood under the campaign's top bar, a pilot's third skill over
// the second ("Locked" over "Hard to Kill"), and the test box with its button past the screen's
// bottom, out of a finger's reach. At every window size, for a pilot with a powered ability, one
// with an ability of its own and one without, and with the mouse alike: the layout check finds
// nothing, the title stands below the top bar, the skills apart, the test button on the screen.
TEST_F(UpgradePadLayoutTest, TheTouchLayoutKeepsTheTitleTheSkillsAndTheTestButtonInView)
{
    CApp app;
    const Rect2D bar = LayoutBox("top_bar").GetRect();
    ASSERT_GT(bar.h, 0);
    const int barBottom = bar.y - 2 + bar.h;
    struct Mode {
        const char* name;
        void (*set)();
    } modes[] = {{"touch", SetTouchInputMode}, {"mouse", SetMouseInputMode}};
    for (const Point& size : kUpgradeSizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        for (const Mode& mode : modes) {
            Use(mode.set);
            for (const char* id : {"Pilot_Courier", "Pilot_Veteran", "Pilot_Soldier"}) {
                const std::string state = std::string(mode.name) + ", " + id;
                mechs[1]->SetPilot(std::make_shared<Pilot>(g_ActiveLua, id));
                screen->OpenTab(1);
                Frames();
                ASSERT_TRUE(screen->GetOwnPilot()) << at << " " << state;
                EXPECT_EQ(Findings(state), "");
                const DrawCall* title = nullptr;
                for (const DrawCall& c : rec.calls)
                    if (c.kind == DRAWCALL_TEXT && c.image == mechs[1]->GetMechName())
                        title = &c;
                ASSERT_TRUE(title) << at << " " << state;
                EXPECT_GE(title->by, static_cast<float>(barBottom))
                    << at << " " << state << ": the mech's name at " << Show(RectOf(*title)) << " under the top bar";
                const int skills = screen->PilotHasAbility() ? 3 : 2;
                for (int i = 0; i < skills; ++i) {
                    const Rect2D a = screen->skillButtons[i].hitRect;
                    EXPECT_TRUE(OnScreen(a)) << at << " " << state << " skill " << i + 1 << " " << Show(a);
                    for (int j = i + 1; j < skills; ++j)
                        EXPECT_TRUE(Apart(a, screen->skillButtons[j].hitRect))
                            << at << " " << state << " skill " << i + 1 << " " << Show(a) << " on skill " << j + 1 << " "
                            << Show(screen->skillButtons[j].hitRect);
                }
                EXPECT_TRUE(OnScreen(screen->testButton.hitRect))
                    << at << " " << state << ": the test button " << Show(screen->testButton.hitRect);
                EXPECT_TRUE(OnScreen(screen->testBox)) << at << " " << state << ": the test box " << Show(screen->testBox);
                EXPECT_TRUE(Apart(screen->testBox, screen->GetTabRect()))
                    << at << " " << state << ": the test box " << Show(screen->testBox) << " on the frame "
                    << Show(screen->GetTabRect());
            }
        }
        // A tap on the test button asks for the test battle with the mech.
        Use(SetTouchInputMode);
        screen->OpenTab(1);
        Frames();
        const Rect2D test = screen->testButton.hitRect;
        screen->testMech = nullptr;
        Tap(Point(test.x + test.w / 2, test.y + test.h / 2));
        EXPECT_EQ(screen->testMech, mechs[1]) << at << ": a tap on the test button";
        screen->testMech = nullptr;
    }
}

// The pilot's name stands whole in the pilot's column with its rename icon beside it, in every
// arrangement: with the controller the column runs from the reactor's box to the frame's divider,
// and a two-word name was cut to its surname there (its width was reckoned from the screen's
// edge, and the icon's room from a place right of the column's middle); a name 120 to 160 wide
// still was, the name being wrapped to the column less the icon's room ("Anneliese Marsh" showed
// as "Marsh", right to left too). Every word of a name of more than one stands inside the column
// with the icon beside it (right of it, left of it right to left); a one-word name too long for
// the column is cut to it rather than pushed over a neighbour.
TEST_F(UpgradePadLayoutTest, ThePilotsNameStandsWholeInItsColumnInEveryArrangement)
{
    CApp app;
    struct Mode {
        const char* name;
        void (*set)();
    } modes[] = {{"controller", SetGamepadInputMode}, {"touch", SetTouchInputMode}, {"mouse", SetMouseInputMode}};
    struct Name {
        std::string typed;
        int language;
    };
    const Name names[] = {{"Ralda Veit", 1},
                          {"Ines Valkoja", 1},
                          {"Wolkenkratzerbergmannsdottir", 1},
                          {"Anneliese Marsh", 1},
                          {"Ralda Veit ooo", 1},
                          {"\xD8\xB9\xD8\xA8\xD8\xAF \xD8\xA7\xD9\x84\xD8\xB1\xD8\xAD\xD9\x85\xD9\x86 "
                           "\xD8\xA7\xD9\x84\xD9\x83\xD8\xA8\xD9\x8A\xD8\xB1",
                           17}};
    for (const Point& size : kUpgradeSizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        for (const Mode& mode : modes) {
            Use(mode.set);
            for (const Name& n : names) {
                SetLanguage(n.language);
                const std::string& typed = n.typed;
                const std::string state = std::string(mode.name) + ", language " + std::to_string(n.language) + ", " + typed;
                mechs[1]->GetPilot()->Rename(typed);
                screen->OpenTab(1);
                Frames();
                // The column in the screen's frame: the controller's pilot panel is drawn 130 right.
                const int shift = IsGamepad() ? 130 : 0;
                int left = screen->GetTabRect().x;
                int right = SafeLayoutPoint(ScriptLine("upgrade_divider_2").GetFirstPoint()).x;
                if (IsGamepad()) {
                    Rect2D reactor = screen->gamepadReactorBox.GetRect();
                    left = reactor.x + reactor.w + 15;
                    right = SafeLayoutPoint(ScriptLine("upgrade_divider_3").GetFirstPoint()).x;
                }
                // (A name cut to the column ends with a full stop.)
                const DrawCall* name = nullptr;
                for (const DrawCall& c : rec.calls) {
                    std::string drawn = c.image;
                    if (!drawn.empty() && drawn.back() == '.')
                        drawn.pop_back();
                    if (c.kind == DRAWCALL_TEXT && drawn.size() >= 4 && typed.find(drawn) != std::string::npos)
                        name = &c;
                }
                ASSERT_NE(name, nullptr) << at << " " << state << ": the name is not drawn";
                if (typed.find(' ') != std::string::npos) {
                    EXPECT_EQ(name->image, typed) << at << " " << state << ": the name is cut in the column " << left << ".." << right;
                }
                Rect2D icon = screen->pilotNameButton.hitRect;
                icon.x += shift;
                EXPECT_GE(name->bx, static_cast<float>(left)) << at << " " << state << ": the name " << Show(RectOf(*name))
                                                              << " past the column's left edge " << left;
                EXPECT_LE(name->bx + name->w, static_cast<float>(right) + 1.0f)
                    << at << " " << state << ": the name " << Show(RectOf(*name)) << " past the column's right edge " << right;
                if (n.language == 17) {
                    EXPECT_LE(static_cast<float>(icon.x + icon.w), name->bx + 1.0f)
                        << at << " " << state << ": the icon at " << Show(icon) << " on the name " << Show(RectOf(*name));
                    EXPECT_GE(icon.x, left) << at << " " << state << ": the icon at " << Show(icon)
                                            << " past the column's left edge " << left;
                } else {
                    EXPECT_GE(static_cast<float>(icon.x), name->bx + name->w - 1.0f)
                        << at << " " << state << ": the icon at " << Show(icon) << " on the name " << Show(RectOf(*name));
                    EXPECT_LE(icon.x + icon.w, right) << at << " " << state << ": the icon at " << Show(icon)
                                                      << " past the column's right edge " << right;
                }
            }
        }
    }
    SetLanguage(1);
}

// With the controller the class line stands at the end of the panel's first line, on the row of
// the frame's header tag: right to left that tag ends there, and the class line stood over it
// ("Frame" in Arabic at 1024). In both directions, at every window size, the line keeps clear of
// the tag (the tag reaches its height plus 10 past its text on either side) and inside the frame.
TEST_F(UpgradePadLayoutTest, TheControllersClassLineKeepsClearOfTheFramesHeader)
{
    CApp app;
    for (const Point& size : kUpgradeSizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        Use(SetGamepadInputMode);
        for (int language : {1, 17}) {
            SetLanguage(language);
            screen->OpenTab(1);
            Frames();
            const std::string state = "language " + std::to_string(language);
            EXPECT_EQ(Findings("the controller's layout, " + state), "");
            const DrawCall* classLine = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_TEXT && c.image == GetText("Upgrade_Class", mechs[1]->GetClassName()))
                    classLine = &c;
            const DrawCall* header = Text("Upgrade_Stats");
            ASSERT_TRUE(classLine && header) << at << " " << state;
            Rect2D tag = RectOf(*header);
            tag.x -= tag.h + 10;
            tag.w += 2 * (tag.h + 10);
            EXPECT_TRUE(Apart(RectOf(*classLine), tag))
                << at << " " << state << ": the class line " << Show(RectOf(*classLine)) << " on the header's tag " << Show(tag);
            const Rect2D frame = screen->GetTabRect();
            // Clear of the frame's top line (the marks over Arabic letters stood on it).
            EXPECT_GE(classLine->by, static_cast<float>(frame.y + 4)) << at << " " << state << ": the class line's top";
            EXPECT_GE(classLine->bx, static_cast<float>(frame.x)) << at << " " << state;
            EXPECT_LE(classLine->bx + classLine->w, static_cast<float>(frame.x + frame.w)) << at << " " << state;
        }
    }
    SetLanguage(1);
}

// A weapon's two upgrades stand side by side under it, by touch as with the mouse: by touch the
// second one's box stood 32 below the first. Their boxes share a row and stand apart.
TEST_F(UpgradePadLayoutTest, AWeaponsTwoUpgradesShareTheirRowByTouchAsWithTheMouse)
{
    CApp app;
    screen->OpenTab(2);
    screen->AddWeapon("Science_Lobber");
    screen->InstallItem(ResearchControl::kFirstStored, 1);
    struct Mode {
        const char* name;
        void (*set)();
    } modes[] = {{"touch", SetTouchInputMode}, {"mouse", SetMouseInputMode}};
    int pairs = 0;
    for (const Point& size : {Point(1024, 720), Point(1280, 720)}) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        for (const Mode& mode : modes) {
            Use(mode.set);
            for (int mech = 0; mech < 3; ++mech) {
                screen->OpenTab(mech);
                Frames();
                for (size_t slot = 0; slot < 2; ++slot) {
                    InventoryItem& weapon = *screen->items[slot];
                    if (!weapon.GetWeapon() || weapon.toggles.size() < 2)
                        continue;
                    ++pairs;
                    const Rect2D first = weapon.toggles[0]->hitRect;
                    const Rect2D second = weapon.toggles[1]->hitRect;
                    const std::string state = std::string(mode.name) + ", mech " + std::to_string(mech) + ", slot " +
                                              std::to_string(slot);
                    EXPECT_EQ(second.y, first.y) << at << " " << state << ": the upgrades at " << Show(first) << " and "
                                                 << Show(second);
                    EXPECT_EQ(second.h, first.h) << at << " " << state;
                    EXPECT_TRUE(Apart(first, second)) << at << " " << state << ": " << Show(first) << " and " << Show(second);
                    EXPECT_GE(first.y, weapon.GetRect().y + weapon.GetRect().h) << at << " " << state << ": under the card";
                }
            }
        }
    }
    EXPECT_GT(pairs, 0) << "no weapon with two upgrades was shown";
}

// Information shows while a finger is down: a tap on a hot spot that only shows a tooltip (the
// title bar's class line, the pilot's rank, a skill) shows it while the finger is down and takes it
// away with the lift. The class line's tooltip stayed up with no finger down until the next touch.
TEST_F(UpgradePadLayoutTest, ATappedHotSpotsTooltipGoesWithTheLift)
{
    CApp app;
    Resize(app, Point(1024, 720));
    ASSERT_FALSE(HasFatalFailure());
    Use(SetTouchInputMode);
    screen->OpenTab(1);
    Frames();
    ASSERT_TRUE(screen->GetOwnPilot());
    const auto tooltipCalls = [this]() {
        return std::count_if(rec.calls.begin(), rec.calls.end(), [](const DrawCall& c) { return c.overlay != 0; });
    };
    SetMousePosition(Point(-1, -1));
    screen->MouseMove(-1, -1);
    Frame();
    ASSERT_EQ(tooltipCalls(), 0) << "a tooltip with no finger down";
    const std::pair<const char*, Rect2D> spots[] = {{"the class line", screen->classTip.hitRect},
                                                    {"the rank", screen->xpTip.hitRect},
                                                    {"the first skill", screen->skillButtons[0].hitRect}};
    for (const auto& [what, r] : spots) {
        ASSERT_GT(r.w, 2) << what;
        const Point p(r.x + r.w / 2, r.y + r.h / 2);
        SetMousePosition(p);
        screen->TouchEvent(1, p.x, p.y);
        Frame();
        EXPECT_GT(tooltipCalls(), 0) << what << ": no tooltip while the finger is down";
        screen->TouchEvent(2, p.x, p.y);
        Frame();
        EXPECT_EQ(tooltipCalls(), 0) << what << ": the tooltip stays after the lift";
        EXPECT_EQ(screen->touchChoice, -1) << what;
    }
}

// Where a tapped weapon's tooltip stands over the touch confirmation: beside the tapped card where
// a side has room clear of the reactor; where neither has (a narrow window, a wide tooltip), under
// the card's confirm button or over the card, not at the screen's right edge, where it stood on a
// card at the panel's right. It never covers the card with its button, and stays on the screen.
TEST(UpgradeTappedTooltip, StandsClearOfTheTappedCardWhereverItGoes)
{
    const Rect2D reactor(380, 144, 137, 500);
    struct Case {
        const char* what;
        Point screen;
        Rect2D column;
        Point size;
        bool offReactor;
    } cases[] = {
        {"room on the right", {1280, 720}, {300, 242, 230, 150}, {260, 300}, false},
        {"room on the left only", {1024, 720}, {750, 242, 230, 150}, {200, 300}, true},
        {"no side: under the button", {1024, 720}, {750, 242, 230, 150}, {320, 200}, true},
        {"no side, no room under: over the card", {1024, 720}, {750, 400, 230, 150}, {320, 250}, true},
        {"too tall for under and over", {1024, 720}, {750, 242, 230, 150}, {320, 600}, false},
    };
    for (const Case& c : cases) {
        // The card with its confirm button, 80 high, under it.
        const Rect2D taken(c.column.x, c.column.y, c.column.w, c.column.h + 80);
        const int y = c.column.y - 65;
        const Point at =
            ResearchControl::PlaceTappedTooltip(c.column, taken, c.size, reactor, y, c.screen.x, c.screen.y);
        const Rect2D box(at.x, at.y, c.size.x, c.size.y);
        const auto apart = [](const Rect2D& a, const Rect2D& b) {
            return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        };
        EXPECT_TRUE(apart(box, taken)) << c.what << ": the tooltip at " << at.x << "," << at.y << " on the card";
        EXPECT_GE(box.x, 0) << c.what;
        EXPECT_LE(box.x + box.w, c.screen.x) << c.what;
        if (c.offReactor) {
            EXPECT_TRUE(apart(box, reactor)) << c.what << ": the tooltip at " << at.x << "," << at.y << " on the reactor";
            EXPECT_GE(box.y, 0) << c.what;
            EXPECT_LE(box.y + box.h, c.screen.y) << c.what;
        }
    }
}

// A tapped weapon (or one of its upgrades) shows its confirm button under it and its tooltip: the
// button covered the tooltip's lower rows ("Damage: 2" among them), and a weapon that needs no
// power showed the disabled button's "Switch power" under the words "Needs no power". The
// button and the tooltip stand apart, and the layout check finds no text over another. The
// tooltip also leaves the reactor's panel free (its Install and Take out stay live over the
// dimming): on a 1024 wide window the first weapon's tooltip stood left of it, on them, and that
// of a second weapon must find its room left of its column, over the dimmed first one.
TEST_F(UpgradePadLayoutTest, ATappedWeaponsConfirmButtonLeavesItsTooltipAndItsNoteClear)
{
    CApp app;
    const Point sizes[] = {{1024, 720}, {1280, 720}};
    int upgradesTapped = 0;
    // The third mech carries a second weapon too.
    screen->OpenTab(2);
    screen->AddWeapon("Science_Lobber");
    screen->InstallItem(ResearchControl::kFirstStored, 1);
    for (const Point& size : sizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        Use(SetTouchInputMode);
        // The first mech's fist needs no power, the third mech's weapons do.
        for (const auto& [mech, slot] : {std::pair<int, size_t>{0, 0}, {2, 0}, {2, 1}}) {
            screen->OpenTab(mech);
            Frames();
            InventoryItem& weapon = *screen->items[slot];
            ASSERT_TRUE(weapon.GetWeapon()) << at << " mech " << mech << " slot " << slot;
            const bool free = weapon.GetWeapon()->GetPowerCost() == 0;
            EXPECT_EQ(free, mech == 0) << at;
            struct Choice {
                std::string what;
                Rect2D rect;
            };
            std::vector<Choice> choices = {{"the weapon", weapon.GetRect()}};
            // An upgrade can be chosen while it can be switched (a weapon without power offers none).
            for (size_t t = 0; t < weapon.toggles.size(); ++t)
                if (weapon.toggles[t]->IsEnabled()) {
                    choices.push_back({"upgrade " + std::to_string(t + 1), weapon.toggles[t]->hitRect});
                    ++upgradesTapped;
                }
            for (const Choice& choice : choices) {
                const std::string state =
                    "mech " + std::to_string(mech) + ", slot " + std::to_string(slot) + ", " + choice.what + " tapped";
                ASSERT_GT(choice.rect.w, 0) << at << " " << state;
                Tap(Point(choice.rect.x + choice.rect.w / 2, choice.rect.y + choice.rect.h / 2));
                ASSERT_EQ(screen->touchChoice, static_cast<int>(slot)) << at << " " << state;
                SetMousePosition(Point(-1, -1));
                Frame();
                EXPECT_EQ(Findings(state), "");
                const Rect2D button = screen->touchConfirm.hitRect;
                EXPECT_TRUE(OnScreen(button)) << at << " " << state << ": the confirm button " << Show(button);
                const Rect2D reactor = screen->GetReactorPanelRect();
                ASSERT_GT(reactor.w, 0) << at;
                // The tooltip's frame (its preview picture draws the board's pieces clipped to it).
                bool tooltip = false;
                for (const DrawCall& c : rec.calls) {
                    if (c.overlay == 0 || c.kind != DRAWCALL_OUTLINE)
                        continue;
                    tooltip = true;
                    const Rect2D r(static_cast<int>(std::min(c.sx, c.ex)), static_cast<int>(std::min(c.sy, c.ey)),
                                   static_cast<int>(std::fabs(c.ex - c.sx)), static_cast<int>(std::fabs(c.ey - c.sy)));
                    ASSERT_TRUE(Apart(r, button)) << at << " " << state << ": the tooltip's " << (c.image.empty() ? "box" : c.image)
                                                  << " at " << Show(r) << " under the confirm button at " << Show(button);
                    for (const auto& [what, live] : {std::pair<const char*, Rect2D>{"reactor", reactor},
                                                     {"Install", screen->installButton.hitRect},
                                                     {"Take out", screen->undoButton.hitRect}})
                        ASSERT_TRUE(Apart(r, live)) << at << " " << state << ": the tooltip's " << (c.image.empty() ? "box" : c.image)
                                                    << " at " << Show(r) << " on the " << what << " at " << Show(live);
                    EXPECT_TRUE(OnScreen(r)) << at << " " << state << ": the tooltip's box at " << Show(r);
                }
                EXPECT_TRUE(tooltip) << at << " " << state << ": the tooltip is shown";
                const bool note = Text("Upgrade_No_Power_Required") != nullptr;
                EXPECT_EQ(note, free && choice.what == "the weapon") << at << " " << state;
                if (note) {
                    EXPECT_FALSE(Text("Upgrade_Toggle_Power")) << at << " " << state << ": a disabled button's label under the note";
                }
                // The button's label stands within its sides (under an upgrade's small box it ran past both).
                for (const DrawCall& c : rec.calls) {
                    if (c.kind != DRAWCALL_TEXT || c.overlay != 0 ||
                        !button.Contains(static_cast<int>(c.bx + c.w / 2), static_cast<int>(c.by + c.h / 2)))
                        continue;
                    EXPECT_GE(c.bx, static_cast<float>(button.x)) << at << " " << state << ": \"" << c.image << "\" in " << Show(button);
                    EXPECT_LE(c.bx + c.w, static_cast<float>(button.x + button.w))
                        << at << " " << state << ": \"" << c.image << "\" in " << Show(button);
                }
                // A tap elsewhere drops the choice.
                Tap(Point(2, 2));
                ASSERT_EQ(screen->touchChoice, -1) << at << " " << state;
                Frame();
            }
        }
    }
    EXPECT_GT(upgradesTapped, 0) << "no upgrade was chosen";
}

}  // namespace

namespace {

// A stat upgrade's "needs power" alert stands in its label's place, inside its toggle's frame, at
// the smallest windows and the common one, by mouse and by controller, with Large text off and on:
// the move upgrade's alert stood over its label, and its second line on the toggle's frame.
TEST_F(UpgradePadLayoutTest, AStatUpgradesAlertStandsInItsLabelsPlace)
{
    CApp app;
    std::string found;
    for (const Point& size : {Point(1024, 720), Point(1024, 768), Point(1280, 720)}) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        for (void (*mode)() : {SetMouseInputMode, SetGamepadInputMode}) {
            for (int large = 0; large <= 1; ++large) {
                SetSetting("large_font", large);
                Use(mode);
                screen->OpenTab(1);
                const std::string state = std::string(IsGamepad() ? "controller" : "mouse") + (large ? ", Large text" : "");
                for (const auto& [what, toggle] : {std::make_pair("health", &screen->healthToggle),
                                                   std::make_pair("move", &screen->moveToggle)}) {
                    toggle->ShowAlert(GetText("Upgrade_NoPower", "1"));
                    Frames();
                    found += Findings(state + ", the " + what + " upgrade's alert");
                    toggle->alertTimer.Stop();
                }
            }
        }
    }
    SetSetting("large_font", 0);
    EXPECT_EQ(found, "");
}

}  // namespace

namespace {

// The tip that asks for the first core's power to be spent on the hull upgrade stands clear of
// every control on the panel but the reactor's pips (the pilot's column and the reactor, left of
// the hull upgrade), its arrow at the hull upgrade, on the screen, at every window size, by mouse,
// touch and controller: beside the hull upgrade it stood over the stride upgrade and the second
// weapon.
TEST_F(UpgradePadLayoutTest, TheSpendThePowerTipLeavesTheUpgradesAndWeaponsFree)
{
    CApp app;
    std::string found;
    for (const Point& size : kUpgradeSizes) {
        Resize(app, size);
        ASSERT_FALSE(HasFatalFailure());
        for (void (*mode)() : {SetMouseInputMode, SetTouchInputMode, SetGamepadInputMode}) {
            Use(mode);
            const std::string by = at + (IsGamepad() ? " by controller" : IsTouch() ? " by touch" : " by mouse");
            screen->OpenTab(0);
            screen->tips.clear();
            screen->tips.push_back(std::make_unique<TipWindow>(g_ActiveLua, true, Point(-1, -1), "Tutorial_Cores3", Point(-1, -1)));
            Frames();
            TipWindow& tip = *screen->tips.front();
            tip.openAnim.Stop();
            tip.Update();
            Frames();
            const Rect2D frame(tip.rect.x - 7, tip.rect.y - 7, tip.rect.w + 14, tip.rect.h + 14);
            ASSERT_GT(tip.rect.w, 0) << by;
            std::vector<std::pair<std::string, Rect2D>> controls = {{"the hull upgrade", screen->healthToggle.hitRect},
                                                                    {"the stride upgrade", screen->moveToggle.hitRect}};
            if (!IsGamepad()) {
                controls.push_back({"Install", screen->installButton.hitRect});
                controls.push_back({"Take out", screen->undoButton.hitRect});
            }
            for (size_t slot = 0; slot < 2; ++slot) {
                InventoryItem& weapon = *screen->items[slot];
                controls.push_back({"weapon " + std::to_string(slot + 1), weapon.GetRect()});
                for (size_t t = 0; t < weapon.toggles.size(); ++t)
                    if (weapon.GetWeapon())
                        controls.push_back({"weapon " + std::to_string(slot + 1) + "'s upgrade", weapon.toggles[t]->hitRect});
            }
            for (const auto& [what, r] : controls)
                if (r.w > 0 && !Apart(frame, r))
                    found += by + ": the tip at " + Show(frame) + " over " + what + " at " + Show(r) + "\n";
            if (!OnScreen(frame))
                found += by + ": the tip at " + Show(frame) + " off the screen\n";
            const Rect2D hull = screen->healthToggle.hitRect;
            const Point a = tip.anchor + tip.offset;
            if (a.x < hull.x - 10 || a.x > hull.x + hull.w + 10 || a.y < hull.y || a.y > hull.y + hull.h)
                found += by + ": the arrow at " + std::to_string(a.x) + "," + std::to_string(a.y) + " not at the hull upgrade " + Show(hull) + "\n";
        }
    }
    screen->tips.clear();
    EXPECT_EQ(found, "");
}

}  // namespace
