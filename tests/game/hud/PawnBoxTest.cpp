// The unit box before its first frame: its anchor is still "no point", so nothing of it can be
// under the mouse, and no pointer position (the real program's first mouse event after a unit is
// selected can come before the frame that lays the box out) may reach arithmetic on the anchor.
// Then what the box draws: nothing without a unit, the strip and slots only for a unit
// with a portrait, and the pilot panel beside a hovered mech only when it has a pilot of its own.
#include <climits>
#include <functional>
#include <memory>

#include "../battle/BattleTestSupport.h"
#include "support/HeadlessResources.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "game/hud/UnitStatusPanel.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/Language.h"
#include "Utilities/FontControl.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "game/hud/PawnBox.h"
#include "game/hud/PawnList.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"

namespace {

using battle_test::BattleFixture;

class PawnBoxTest : public BattleFixture {};

TEST_F(PawnBoxTest, AnUndrawnBoxIsNotUnderTheMouse)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    const Point pointers[] = {{0, 0}, {640, 400}, {-1, -1}, {INT_MAX, INT_MAX}, {INT_MIN + 2, 5}, {1279, 719}};
    for (int armed : {-1, 0}) {
        PawnBox box{g_ActiveLua};
        box.SetPawn(mech);
        ASSERT_TRUE(box.anchor.IsNone()) << "the box is laid out by its first frame only";
        if (armed >= 0)
            box.ArmSlot(armed);
        for (const Point& p : pointers) {
            EXPECT_FALSE(box.MouseMove(p.x, p.y)) << p.GetString();
            EXPECT_FALSE(box.IsMouseOver(p.x, p.y)) << p.GetString() << " armed " << armed;
            EXPECT_EQ(box.HitTestSlot(true), -1) << p.GetString();
        }
    }
}

class PawnBoxDrawTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        ResetInputMode();
        ResourceControl::Reset();
        FlushWeaponPropertyCache();
        BattleFixture::TearDown();
    }
    BoardPlayer& PlayerTurnBattle()
    {
        BoardPlayer& b = NewBattle("Mission_Purge");
        Deploy(b);
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }
    void Draw(PawnBox& box)
    {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        box.DrawContents();
    }
    // An outline of the given size with its corner at (x, y) from the box's anchor.
    const DrawCall* Outline(const PawnBox& box, int x, int y, int w, int h) const
    {
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == box.anchor.x + x &&
                static_cast<int>(c.sy) == box.anchor.y + y && static_cast<int>(c.w) == w && static_cast<int>(c.h) == h)
                return &c;
        return nullptr;
    }
    unsigned int nextTexture = 0;
    DrawRecorder rec;
};

// Without a unit the box keeps its place as an empty shaded frame (a slot-sized one in the compact
// layout), and the layout check takes that frame for what it is rather than a fault.
TEST_F(PawnBoxDrawTest, WithoutAUnitTheBoxIsAnEmptyFrameTheLayoutCheckAccepts)
{
    PlayerTurnBattle();
    PawnBox box{g_ActiveLua};
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "compact" : "normal");
        if (touch)
            SetTouchInputMode();
        Draw(box);
        EXPECT_EQ(box.compact, touch);
        EXPECT_EQ(Outline(box, 0, 0, 128, 128) != nullptr, !touch) << "the frame over the portrait's place";
        EXPECT_EQ(Outline(box, 0, 45, 126, 86) != nullptr, touch) << "the slot-sized frame";
        for (const LayoutFault& f : rec.LayoutFaults())
            ADD_FAILURE() << f.what << " " << f.detail;
    }
}

// The armed slot's disarm hint stands 36 above the slot's centre with mouse input (16 with touch,
// where the touch buttons follow the slot).
TEST_F(PawnBoxDrawTest, TheDisarmHintStandsAboveTheArmedSlotsCentre)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    ASSERT_EQ(g_ActiveLua.RunString(mech->GetType() + ".IsPortrait = true"), "");
    FlushWeaponPropertyCache();
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        if (touch)
            SetTouchInputMode();
        PawnBox box{g_ActiveLua};
        box.SetPawn(mech);
        box.phase = 0;
        box.ArmSlot(0);
        ASSERT_EQ(box.armedSlot, 0);
        Draw(box);
        const std::string hint =
            GetText(touch ? "Disarm_Info_Touch" : "Disarm_Info", GetKeyName(HOTKEY_DESELECT, -1));
        const DrawCall* text = rec.FindText(hint);
        ASSERT_NE(text, nullptr) << hint;
        const Rect2D& slot = box.slotRects[0];
        // A hint too long for one line is raised by half its extra lines, a few units at most.
        const int at = box.anchor.y + slot.y + slot.h / 2 - (touch ? 16 : 36);
        EXPECT_GE(static_cast<int>(text->sy), at - 10);
        EXPECT_LE(static_cast<int>(text->sy), at + 2);
    }
}

// A tap on a weapon slot arms it, with the mouse as with a finger. A finger's tap arrives as a
// click when the finger lifts, when no finger is down any more: the hold that a finger needs for a
// slot's tooltip cannot be asked of the click, or no weapon could be armed by touch at all.
TEST_F(PawnBoxDrawTest, ATapOnAWeaponSlotArmsItWithTheMouseAndWithAFinger)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    ASSERT_EQ(g_ActiveLua.RunString(mech->GetType() + ".IsPortrait = true"), "");
    FlushWeaponPropertyCache();
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "finger" : "mouse");
        if (touch)
            SetTouchInputMode();
        PawnBox box{g_ActiveLua};
        box.SetPawn(mech);
        box.phase = 0;
        Draw(box);
        ASSERT_FALSE(box.slotRects.empty());
        const Rect2D& slot = box.slotRects[0];
        box.MouseMove(box.anchor.x + slot.x + slot.w / 2, box.anchor.y + slot.y + slot.h / 2);
        EXPECT_TRUE(box.MouseButton(INPUT_PRESSED, MOUSE_LEFT));
        EXPECT_TRUE(box.MouseButton(INPUT_RELEASED, MOUSE_LEFT));
        EXPECT_EQ(box.armedSlot, 0);
        EXPECT_GT(mech->GetArmedWeapon(), 0);
        box.ClearArmedWeapon();
    }
}

TEST_F(PawnBoxDrawTest, ACommandedUnitWithoutAPortraitGetsNoSlotsInTheNormalLayout)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "no portrait");
        ASSERT_EQ(g_ActiveLua.RunString(mech->GetType() + ".IsPortrait = " + (portrait ? "true" : "false")), "");
        FlushWeaponPropertyCache();
        PawnBox box{g_ActiveLua};
        box.SetPawn(mech);
        ASSERT_FALSE(box.weapons.empty());
        Draw(box);
        ASSERT_FALSE(box.compact);
        EXPECT_EQ(box.slotRects[0].x > 0, portrait) << "slots are laid out right of the repair button";
        EXPECT_EQ(Outline(box, 0, 0, 128, 128) != nullptr, portrait) << "the portrait frame";
    }
    ASSERT_EQ(g_ActiveLua.RunString(mech->GetType() + ".IsPortrait = true"), "");
}

// The pointer over the portrait's place of an enemy shown in the box (the acting one of the enemy
// turn) opens its status and weapon tooltips only when the enemy has a pilot of its own; a Vek
// has none (it answers with a stand-in pilot), and its tooltips would pop up over empty screen.
TEST_F(PawnBoxDrawTest, AnEnemysTooltipsOpenOverThePortraitOnlyWhenItHasAPilot)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* enemy = nullptr;
    for (Pawn* pawn : b.board->pawns)
        if (pawn->GetTeam() == TEAM_ENEMY && !pawn->IsDead())
            enemy = pawn;
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->GetPrimaryWeapon(), nullptr);
    for (bool piloted : {false, true}) {
        SCOPED_TRACE(piloted ? "piloted" : "pilotless");
        enemy->SetPilot(piloted ? std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder") : nullptr);
        ASSERT_EQ(enemy->HasPilot(), piloted);
        PawnBox box{g_ActiveLua};
        box.SetPawn(enemy);
        Draw(box);
        ASSERT_FALSE(box.compact);
        // Twice: the portrait test reads where the pointer was before the move.
        box.MouseMove(box.anchor.x + 60, box.anchor.y + 60);
        box.MouseMove(box.anchor.x + 60, box.anchor.y + 60);
        EXPECT_EQ(box.statusPanel.IsHovered(), piloted);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            box.DrawOverlays();
        }
        EXPECT_EQ(rec.calls.empty(), !piloted) << "the tooltips";
    }
    enemy->SetPilot(nullptr);
}

// In the compact box the pilot's panel opens over the hovered name bar, and stays on the screen
// where the bar stands too high for it (it opens under the bar then).
TEST_F(PawnBoxDrawTest, TheCompactBoxsPilotPanelStaysOnTheScreen)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
    SetTouchInputMode();
    PawnBox box{g_ActiveLua};
    box.SetPawn(mech);
    Draw(box);
    ASSERT_TRUE(box.compact);
    const Rect2D bar = box.statusPanel.hoverRect;
    ASSERT_GT(bar.w, 0);
    box.statusPanel.MouseMove(bar.x + bar.w / 2, bar.y + bar.h / 2);
    ASSERT_TRUE(box.statusPanel.IsHovered());
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        box.DrawOverlays();
    }
    ASSERT_TRUE(rec.FindText(mech->GetPilot()->GetName())) << "the pilot's panel";
    for (const DrawCall& c : rec.calls) {
        const float top = c.kind == DRAWCALL_TEXT ? c.by : std::min(c.sy, c.ey);
        if (c.kind == DRAWCALL_TEXT || c.kind == DRAWCALL_IMAGE || c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_OUTLINE) {
            EXPECT_GE(top, 0.0f) << "drawn above the screen: " << c.image;
            const float bottom = c.kind == DRAWCALL_TEXT ? c.by + c.h : std::max(c.sy, c.ey);
            EXPECT_LE(bottom, static_cast<float>(ScreenSizeY())) << "drawn below the screen: " << c.image;
        }
    }
}

// The compact box (touch play) shows a piloted mech's level beside its portrait in the name bar,
// as the normal layout's pilot row would; a mech without a pilot of its own shows none.
TEST_F(PawnBoxDrawTest, TheCompactBoxShowsThePilotsLevelBesideThePortrait)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    ASSERT_EQ(g_ActiveLua.RunString(mech->GetType() + ".IsPortrait = true"), "");
    FlushWeaponPropertyCache();
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
    SetTouchInputMode();
    for (bool piloted : {true, false}) {
        SCOPED_TRACE(piloted ? "piloted" : "pilotless");
        if (!piloted)
            mech->SetPilot(nullptr);
        PawnBox box{g_ActiveLua};
        box.SetPawn(mech);
        Draw(box);
        ASSERT_TRUE(box.compact);
        const DrawCall* column = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == box.anchor.x &&
                static_cast<int>(c.w) == 7 && static_cast<int>(c.h) == 62)
                column = &c;
        EXPECT_EQ(column != nullptr, piloted) << "the level column's frame";
        EXPECT_EQ(rec.Find("portraits/level_pip1.png") != nullptr, piloted) << "the level pip";
        if (column) {
            const DrawCall* portrait = nullptr;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.w) == 62 && static_cast<int>(c.h) == 62)
                    portrait = &c;
            ASSERT_NE(portrait, nullptr) << "the portrait's frame";
            EXPECT_EQ(static_cast<int>(column->sy), static_cast<int>(portrait->sy)) << "level and portrait side by side";
            EXPECT_LE(column->sx + column->w, portrait->sx + 2) << "the column stands left of the portrait";
        }
    }
}

TEST_F(PawnBoxDrawTest, AHoveredMechShowsAPilotPanelOnlyForAPilotOfItsOwn)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
    const std::string title = GetText("Mech_Pilot_Title");
    PawnBox box{g_ActiveLua};
    for (bool piloted : {true, false}) {
        SCOPED_TRACE(piloted ? "piloted" : "pilotless");
        if (!piloted)
            mech->SetPilot(nullptr);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            box.DrawHoverInfo(mech, 400, 300);
        }
        EXPECT_EQ(rec.FindText(title) != nullptr, piloted);
    }
}

// The unit list shows a pilot's level column, and greys a running gain, by whether the mech has a
// pilot of its own (every unit answers with an artificial stand-in otherwise); a deployed unit's
// row, hovered, opens no pilot panel, while a mech's row does.
TEST_F(PawnBoxDrawTest, TheUnitListShowsPilotLevelsAndPanelsOnlyWhereThereIsAPilot)
{
    BoardPlayer& b = PlayerTurnBattle();
    std::vector<Pawn*> units = b.board->GetTeamPawns(TEAM_MECH);
    ASSERT_EQ(units.size(), 3u);
    for (Pawn* mech : units)
        mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder"));
    Pawn* tank = GetPawnFactory().CreatePawn("Scuttler", TEAM_PLAYER);
    tank->owner = units[0]->GetId();
    units.push_back(tank);
    PawnList& list = b.pawnList;
    list.SetPawns(units);
    auto draw = [&] {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        list.DrawContents();
    };
    auto pips = [&] { return rec.Count("portraits/level_pip1.png"); };
    // The gain's text over its outline (an outlined text is drawn as its outline, then itself).
    auto gainText = [&]() -> const DrawCall* {
        const DrawCall* last = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT && c.image == "+2")
                last = &c;
        return last;
    };
    draw();
    ASSERT_EQ(pips(), 3) << "one level column per piloted mech";

    // The second mech gains 2 while piloted, then loses its pilot while the gain still shows.
    units[1]->GetPilot()->pendingXp = 2;
    draw();
    const DrawCall* gain = gainText();
    ASSERT_NE(gain, nullptr);
    EXPECT_NEAR(gain->colour.r, 50.0f / 255.0f, 0.01f) << "a pilot's gain shows green";
    units[1]->SetPilot(nullptr);
    draw();
    EXPECT_EQ(pips(), 2) << "the pilotless mech shows no level column";
    gain = gainText();
    ASSERT_NE(gain, nullptr) << "the gain still runs its time";
    EXPECT_NEAR(gain->colour.r, 125.0f / 255.0f, 0.01f) << "greyed once there is no pilot";
    EXPECT_NEAR(gain->colour.g, 125.0f / 255.0f, 0.01f);

    const std::string title = GetText("Pilot_Skills");
    struct Case {
        Pawn* hovered;
        bool panel;
    } cases[] = {{units[0], true}, {tank, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hovered->GetType());
        list.listHovered = c.hovered;
        list.battleHovered = c.hovered;
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            list.DrawPilotPanel();
        }
        EXPECT_EQ(rec.FindText(title) != nullptr, c.panel);
    }
    list.listHovered = list.battleHovered = nullptr;
}

// The status tooltip's rows in Thai are laid out in the language's taller line spacing (1.2): the
// row heights the layout measures and the descriptions it draws.
TEST_F(PawnBoxDrawTest, ThaiStatusRowsTakeTheTallerLineSpacing)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    mech->SetFire(true);
    const std::vector<std::string> statuses = mech->GetStatusList();
    ASSERT_FALSE(statuses.empty());
    const std::string id = GetStatusTexts(g_ActiveLua, statuses[0]).description;
    ASSERT_FALSE(id.empty());
    const std::string description = "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง "
                                    "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง";
    ASSERT_TRUE(LoadTextCsvBytes("ThaiStatus.csv", "Id,Thai\n" + id + "," + description + "\n", {"Thai"}));
    SetLanguage(LANGUAGE_THAI);
    ASSERT_EQ(GetText(id), description);
    const int font = FontControl::GetFontStyle(LANGUAGE_THAI, "TooltipText");
    const Font& face = FontControl::GetFont(font, 0);
    const float thai = GetTextSizeWithSpacing(face, 240, font, 1.2f, description).y;
    ASSERT_GT(thai, GetTextSizeWithSpacing(face, 240, font, 1.0f, description).y) << "more than one line";

    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    panel.SetStatuses(statuses);
    panel.position = Point(300, 400);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        panel.DrawTooltip(true, 1);
    }
    ASSERT_FALSE(panel.rowHeights.empty());
    EXPECT_EQ(panel.rowHeights[0], static_cast<int>(thai)) << "measured at 1.2";
    const DrawCall* drawn = rec.FindText(description);
    ASSERT_NE(drawn, nullptr);
    const float drawnHeight = drawn->h;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        DrawTextColumn(font, 0.0f, 0.0f, 240, 1.2f, description, GL_Color(255, 255, 255, 1.0f), TextStyle::Centred());
    }
    ASSERT_NE(rec.FindText(description), nullptr);
    EXPECT_FLOAT_EQ(drawnHeight, rec.FindText(description)->h) << "drawn at 1.2";
    mech->SetFire(false);
    SetLanguage(1);
}

// The status tooltip is kept as a picture, painted again only when its look changes: the look
// changes with everything the tooltip shows and with where and how it is drawn, and stays the
// same while nothing of that changes.
TEST_F(PawnBoxDrawTest, TheStatusTooltipsLookFollowsEverythingItShows)
{
    BoardPlayer& b = PlayerTurnBattle();
    Pawn* mech = b.board->GetPawn(0);
    Pawn* other = b.board->GetPawn(1);
    ASSERT_NE(mech, nullptr);
    ASSERT_NE(other, nullptr);
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.position = Point(300, 400);
    panel.unit = mech;
    auto look = [&] {
        panel.SetStatuses(panel.unit->GetStatusList());
        panel.LayoutTooltip(true, 1);
        return panel.TooltipLook();
    };
    const int renderH = g_RenderHeight;
    int pushed = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, false},
        {"another unit", [&] { panel.unit = other; }, true},
        {"the first unit again", [&] { panel.unit = mech; }, true},
        {"the unit's colours", [&] { mech->SetImageOffset(mech->GetImageOffset() + 1); }, true},
        {"the unit's name", [&] { mech->SetMechName("Renamed"); }, true},
        {"the unit's move", [&] { mech->SetMoveSpeed(mech->GetBaseMove() + 2); }, true},
        {"a status more", [&] { mech->SetFire(true); }, true},
        {"the language", [&] { SetLanguage(LANGUAGE_THAI); }, true},
        {"large fonts", [&] { SetSetting("large_font", 1); }, true},
        {"a lower window", [&] { g_RenderHeight = 600; }, true},
        {"the interface fading", [&] { PushColor(GL_Color(1.0f, 1.0f, 1.0f, 0.5f)); pushed |= 1; }, true},
        {"the panels shaking", [&] { PushMatrix(); Translate(3.0f, 2.0f, 0.0f); pushed |= 2; }, true},
        {"nothing changed again", [] {}, false},
    };
    std::string before = look();
    for (const Step& step : steps) {
        step.change();
        const std::string now = look();
        EXPECT_EQ(now != before, step.changes) << step.what;
        before = now;
    }
    if (pushed & 2)
        PopMatrix();
    if (pushed & 1)
        PopColor();
    g_RenderHeight = renderH;
    SetSetting("large_font", 0);
    mech->SetFire(false);
    SetLanguage(1);
}

}  // namespace
