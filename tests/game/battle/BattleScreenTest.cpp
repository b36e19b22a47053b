// The battle screen over a sample battle, recorded without a window: what each panel shows for the
// battle's state, and the panels' input (hover a unit, click its weapon and see the preview, hover
// the attack order and see the numbers, end the turn, the question about units that could act).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <filesystem>
#include <functional>
#include <set>

#include "support/HeadlessResources.h"
#include "BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "Utilities/FontControl.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "game/board/SpaceDraw.h"
#include "game/board/GameEvents.h"
#include "game/board/Tileset.h"
#include "game/board/LavaTile.h"
#include "game/hud/PowerBar.h"
#include "game/hud/TipWindow.h"
#include "game/hud/UnitStatusPanel.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/scriptapi/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

using battle_test::BattleFixture;

class BattleScreenTest : public BattleFixture {
protected:
    // The built sample archive gives the images and fonts their sizes; nothing reaches GL.
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        g_FingersDown = 0;
        ResetInputMode();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }
    unsigned int nextTexture = 0;

    // The sample battle in the player's first turn with every mech placed.
    BoardPlayer& PlayerTurn(const std::string& mission)
    {
        BoardPlayer& b = NewBattle(mission);
        Deploy(b);
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }

    // Records one interface layer of the battle.
    void Record(BoardPlayer& b)
    {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.Draw();
    }

    bool Drew(const std::string& text) const { return rec.FindText(text) != nullptr; }
    int TextIndex(const std::string& text) const
    {
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == text)
                return static_cast<int>(i);
        return -1;
    }

    Pawn* Mech(BoardPlayer& b, int id) { return b.board->GetPawn(id); }
    // The picture a unit's small sprite is drawn from.
    static std::string SpriteImage(Pawn& unit)
    {
        DrawRecorder own;
        {
            ScopedDrawRecording recording(own);
            unit.DrawSprite(0, 0, 1.0f, GL_Color(255, 255, 255, 1.0f), -2);
        }
        for (const DrawCall& c : own.calls)
            if (c.kind == DRAWCALL_IMAGE && !c.image.empty())
                return c.image;
        return "";
    }
    Pawn* FirstEnemy(BoardPlayer& b)
    {
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_ENEMY && !p->IsDead())
                return p;
        return nullptr;
    }

    void Select(BoardPlayer& b, Pawn* mech)
    {
        b.selectedPawn = mech;
        mech->SetSelected(true);
        Frame(b);
    }

    // The pointer moves and clicks as the program's events hand them to the battle.
    static void MoveTo(BoardPlayer& b, int x, int y)
    {
        SetMousePosition(Point(x, y));
        b.OnMouseMove(x, y);
    }
    static void Click(BoardPlayer& b)
    {
        b.OnMouseButton(1, 1);
        b.OnMouseButton(2, 1);
    }

    // One finger tapping the screen as the program hands it to the battle: down, the pointer moves
    // there and the battle is touched; up, the pointer moves, a left click, and the touch ends.
    static void Tap(BoardPlayer& b, const Point& p)
    {
        g_FingersDown = 1;
        MoveTo(b, p.x, p.y);
        b.OnTouch(false, 1, p.x, p.y);
        g_FingersDown = 0;
        MoveTo(b, p.x, p.y);
        Click(b);
        b.OnTouch(false, 2, p.x, p.y);
    }

    // A space the mech's first weapon hits an enemy on, the mech first stepped next to an enemy
    // when none is in reach; (-1, -1) when there is none. The weapon is left unarmed.
    Point EnemyTargetFor(BoardPlayer& b, Pawn* mech)
    {
        auto find = [&] {
            Point found(-1, -1);
            for (const Point& t : mech->GetTargetArea(1, mech->GetSpace()))
                if (!b.board->IsValid(found) && b.board->IsPawnTeam(t, TEAM_ENEMY) && Hits(*b.board, mech, 1, t) > 0)
                    found = t;
            mech->ArmWeapon(-1);
            return found;
        };
        Point target = find();
        Pawn* enemy = FirstEnemy(b);
        if (b.board->IsValid(target) || !enemy)
            return target;
        for (const Point& d : {Point(-1, 0), Point(1, 0), Point(0, -1), Point(0, 1)}) {
            Point p = enemy->GetSpace() + d;
            if (b.board->IsValid(p) && !b.board->IsPawnSpace(p) && !b.board->IsBlocked(p, mech->GetPathProf())) {
                mech->SetSpace(p);
                return find();
            }
        }
        return target;
    }

    // The centre of a slot of the unit box on screen.
    static Point SlotCentre(const PawnBox& box, int slot)
    {
        const Rect2D& r = box.slotRects[static_cast<size_t>(slot)];
        return Point(box.anchor.x + r.x + r.w / 2, box.anchor.y + r.y + r.h / 2);
    }

    DrawRecorder rec;
};

// ---------------------------------------------------------------- the unit box and its input

TEST_F(BattleScreenTest, HoveringAMechShowsItAndClickingItsWeaponArmsItWithThePreview)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    ASSERT_NE(mech, nullptr);

    // Hovered on the board, the mech fills the unit box: name, slots, key badges.
    b.hoverPawn = mech;
    Frame(b);
    EXPECT_EQ(b.pawnBox.unit, mech);
    Record(b);
    EXPECT_TRUE(Drew(mech->GetMechName()));
    EXPECT_TRUE(Drew("1")) << "the first weapon's key badge";
    ASSERT_GE(b.pawnBox.weapons.size(), 1u);
    EXPECT_EQ(b.pawnBox.moveSkill->GetId(), mech->GetSkill(0)->GetId()) << "the move action is held apart";

    // Selected, the mech has its move armed; a click on the first slot arms weapon 1.
    Select(b, mech);
    EXPECT_EQ(mech->GetArmedWeapon(), 0);
    Record(b);
    Point slot = SlotCentre(b.pawnBox, 0);
    b.ScreenMouseMove(slot.x, slot.y);
    EXPECT_EQ(b.pawnBox.GetHoveredWeapon(), 1);
    // While a banner plays the panel takes no click.
    b.bannerAnim.Start(0.0f);
    Click(b);
    EXPECT_EQ(mech->GetArmedWeapon(), 0) << "a click on the panel while the banner plays";
    b.bannerAnim.Stop();
    Click(b);
    EXPECT_EQ(b.pawnBox.armedSlot, 0);
    EXPECT_EQ(mech->GetArmedWeapon(), 1);

    // Aimed at an enemy in reach, the board previews the damage on it.
    Pawn* enemy = nullptr;
    Point target(-1, -1);
    for (Pawn* p : b.board->pawns) {
        if (p->GetTeam() != TEAM_ENEMY)
            continue;
        for (const Point& t : mech->GetTargetArea(1, mech->GetSpace()))
            if (Hits(*b.board, mech, 1, t) > 0 && t == p->GetSpace()) {
                enemy = p;
                target = t;
            }
    }
    if (!enemy) {
        // Bring the mech next to an enemy first, as a player would.
        enemy = FirstEnemy(b);
        ASSERT_NE(enemy, nullptr);
        Point e = enemy->GetSpace();
        for (const Point& d : {Point(-1, 0), Point(1, 0), Point(0, -1), Point(0, 1)}) {
            Point p = e + d;
            if (b.board->IsValid(p) && !b.board->IsPawnSpace(p) && !b.board->IsBlocked(p, mech->GetPathProf())) {
                mech->SetSpace(p);
                break;
            }
        }
        mech->ArmWeapon(1);
        for (const Point& t : mech->GetTargetArea(1, mech->GetSpace()))
            if (Hits(*b.board, mech, 1, t) > 0)
                target = t;
        b.pawnBox.ArmSlot(0);
        enemy = b.board->GetPawn(target);
    }
    ASSERT_TRUE(b.board->IsValid(target));
    ASSERT_NE(enemy, nullptr);
    b.hover = target;
    b.board->cursorSpace = target;
    mech->SetTarget(target);
    Frame(b);
    EXPECT_GT(enemy->predictedDamage, 0) << "the preview marks the damage on the enemy";
    EXPECT_EQ(g_CursorKind, 1) << "the attack cursor over a space the weapon acts on";
    int predicted = enemy->predictedDamage;
    int before = enemy->GetHealth();

    // Fired, the board changes as the preview showed.
    mech->UseWeapon(1, target);
    b.OnPlayerAction(mech, 1);
    Settle(b);
    EXPECT_EQ(enemy->GetHealth(), std::max(0, before - predicted));

    // A right click disarms; the hotkey toggles.
    b.pawnBox.ArmSlot(0);
    EXPECT_TRUE(b.pawnBox.MouseButton(1, 3));
}

TEST_F(BattleScreenTest, HotkeysArmAndDisarmAndASmokedMechIsTold)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 1);
    Select(b, mech);
    int key = '1';
    b.OnKey(1, key);
    EXPECT_EQ(b.pawnBox.armedSlot, 0);
    EXPECT_EQ(mech->GetArmedWeapon(), 1);
    b.OnKey(1, key);
    EXPECT_EQ(b.pawnBox.armedSlot, -1) << "the same hotkey again disarms";
    EXPECT_EQ(mech->GetArmedWeapon(), -1);

    b.board->GetSpace(mech->GetSpace()).state.smoke = true;
    ASSERT_FALSE(mech->CanAttack());
    EXPECT_TRUE(b.pawnBox.Key(1, key));
    EXPECT_EQ(b.pawnBox.armedSlot, -1);
    EXPECT_EQ(mech->alert.GetId(), "Alert_Smoke");
    // The slots tell why: the smoke caption over each.
    Record(b);
    EXPECT_TRUE(Drew("In smoke"));
}

TEST_F(BattleScreenTest, AnEnemyInTheBoxListsNoWeaponsAndPassesInputOn)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* enemy = FirstEnemy(b);
    ASSERT_NE(enemy, nullptr);
    b.hoverPawn = enemy;
    Frame(b);
    EXPECT_EQ(b.pawnBox.unit, enemy);
    EXPECT_TRUE(b.pawnBox.weapons.empty());
    EXPECT_FALSE(b.pawnBox.MouseButton(1, 1));
    EXPECT_FALSE(b.pawnBox.Key(1, '1'));
    EXPECT_FALSE(b.pawnBox.ControllerButton(1, 16));
}

// ---------------------------------------------------------------- the attack order

TEST_F(BattleScreenTest, HoveringTheOrderButtonShowsTheNumbers)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Rect2D r = b.orderOverlay.GetRect();
    ASSERT_GT(r.w, 0);
    b.ScreenMouseMove(r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_TRUE(b.orderOverlay.IsHovered());
    Frame(b);
    EXPECT_EQ(b.board->turnOrderStart, b.orderOverlay.CountSteps());
    Record(b);
    EXPECT_TRUE(Drew("Enemy attacks"));
    EXPECT_TRUE(Drew("Burning units take damage"));
    EXPECT_GE(rec.Count("combat/icons/damage_0.png"), 1) << "rows that do not apply show 0";
    // The objective box gives way to the panel.
    EXPECT_FALSE(Drew("Objectives"));

    b.ScreenMouseMove(5, 5);
    Frame(b);
    EXPECT_EQ(b.board->turnOrderStart, -1);
}

TEST(OrderOverlayRowsTest, RowsNumberTheSteps)
{
    struct Case {
        const char* name;
        bool fire;
        int enemies;
        int others;
        bool emerging;
        bool temp;
        int steps;
        std::vector<std::pair<std::string, std::pair<int, int>>> rows;  // text, (number, last)
    };
    const Case cases[] = {
        {"nothing applies", false, 0, 0, false, false, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {0, -1}}, {"Order_Emerge", {0, -1}}}},
        {"a fire and three enemies", true, 3, 0, false, false, 2,
         {{"Order_Fire", {1, -1}}, {"Order_Actions", {2, 4}}, {"Order_Emerge", {0, -1}}}},
        {"twenty enemies and two others", false, 20, 2, false, false, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_NPC", {21, 22}}, {"Order_Emerge", {0, -1}}}},
        {"emerging then a temporary unit", false, 1, 0, true, true, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_Emerge", {2, -1}}, {"TurnOrder_TempUnit", {3, -1}}}},
        {"a temporary unit with nothing emerging", false, 1, 0, false, true, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_Emerge", {0, -1}}, {"TurnOrder_TempUnit", {3, -1}}}},
    };
    for (const Case& c : cases) {
        OrderOverlay o("combat_order");
        o.fire = c.fire;
        o.enemies = c.enemies;
        o.others = c.others;
        o.emerging = c.emerging;
        o.tempUnit = c.temp;
        EXPECT_EQ(o.CountSteps(), c.steps) << c.name;
        std::vector<OrderOverlay::Row> rows = o.BuildRows();
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, c.rows[i].first) << c.name;
            EXPECT_EQ(rows[i].number, c.rows[i].second.first) << c.name << " " << rows[i].text;
            EXPECT_EQ(rows[i].last, c.rows[i].second.second) << c.name << " " << rows[i].text;
        }
    }
}

// ---------------------------------------------------------------- unit list, tile box, environment

TEST_F(BattleScreenTest, UnitListShowsTheMechsAndCollapses)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Record(b);
    EXPECT_EQ(b.pawnList.units.size(), 3u);
    EXPECT_EQ(b.pawnList.rowRects.size(), 3u);
    EXPECT_EQ(b.pawnList.listBox.h, 67 * 3 + 2);
    // Hovering a row hovers its unit on the battle.
    const Rect2D& row = b.pawnList.rowRects[1];
    b.ScreenMouseMove(row.x + 10, row.y + 10);
    EXPECT_EQ(b.hoverPawn, b.pawnList.units[1]);

    // The collapse button hides the list behind the open button.
    Rect2D c = b.pawnList.collapseButton.GetRect();
    b.ScreenMouseMove(c.x + c.w / 2, c.y + c.h / 2);
    ASSERT_TRUE(b.pawnList.collapseButton.IsHovered());
    EXPECT_TRUE(b.ScreenMouseButton(1, 1));
    EXPECT_TRUE(b.ScreenMouseButton(2, 1));
    EXPECT_TRUE(b.pawnList.collapsed);
    Record(b);
    EXPECT_TRUE(Drew("Units"));
    b.pawnList.rowRects.clear();
    EXPECT_EQ(b.pawnList.HoverAt(row.x + 10, row.y + 10), nullptr);
}

// The panels follow the pointer only where the battle lets them: nothing under a held banner, the
// unit list not while the interface fades in, the attack order's button not in the tutorial (it is
// not drawn there), and a unit pointed at in the list is hovered only in the phases where the board
// has a hover.
TEST_F(BattleScreenTest, ThePanelsFollowThePointerOnlyWhereTheBattleLetsThem)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Record(b);
    const Rect2D row = b.pawnList.rowRects[1];
    const Rect2D order = b.orderOverlay.GetRect();
    ASSERT_GT(order.w, 0);
    struct Case {
        const char* name;
        bool tutorial, holdBanner;
        float interfaceAlpha;
        int phase;
        bool list;
        int unitHovered;  // 1 the listed unit is hovered, 0 it is not, -1 the board's own hover decides
        bool orderLit;
    };
    for (const Case& c : {Case{"player's turn", false, false, 1.0f, PHASE_PLAYER, true, 1, true},
                          Case{"tutorial", true, false, 1.0f, PHASE_PLAYER, true, 1, false},
                          Case{"held banner", false, true, 1.0f, PHASE_PLAYER, false, 0, false},
                          Case{"fading in", false, false, 0.5f, PHASE_PLAYER, false, -1, true},
                          Case{"enemy phase", false, false, 1.0f, PHASE_ENEMY, true, 0, true}}) {
        MoveTo(b, 5, 5);
        b.hoverPawn = nullptr;
        b.bTutorial = c.tutorial;
        b.bHoldBanner = c.holdBanner;
        b.fInterfaceAlpha = c.interfaceAlpha;
        b.iState = c.phase;
        MoveTo(b, row.x + 10, row.y + 10);
        EXPECT_EQ(b.pawnList.pointerOverList, c.list) << c.name;
        if (c.unitHovered != -1) {
            EXPECT_EQ(b.hoverPawn == b.pawnList.units[1], c.unitHovered == 1) << c.name;
        }
        MoveTo(b, order.x + order.w / 2, order.y + order.h / 2);
        EXPECT_EQ(b.orderOverlay.IsHovered(), c.orderLit) << c.name;
        b.bTutorial = b.bHoldBanner = false;
        b.fInterfaceAlpha = 1.0f;
        b.iState = PHASE_PLAYER;
    }
    // While the turns play themselves the environment panel keeps the hover it had.
    b.envWarning.iconRect = Rect2D(600, 600, 40, 40);
    for (bool autoTurns : {true, false}) {
        MoveTo(b, 5, 5);
        b.envWarning.bHovered = false;
        b.bAutoTurns = autoTurns;
        MoveTo(b, 620, 620);
        EXPECT_EQ(b.envWarning.bHovered, !autoTurns) << "automatic turns " << autoTurns;
    }
    b.bAutoTurns = false;
}

// The five-row limit belongs to the compact strip of windows under 1100 units: the normal list
// shows every row at any width.
TEST_F(BattleScreenTest, UnitListCutsRowsOnlyInTheCompactStrip)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    std::vector<Pawn*> list = b.board->GetTeamPawns(TEAM_MECH);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 4; ++i)
        list.push_back(GetPawnFactory().CreatePawn("Scuttler", TEAM_PLAYER));
    struct Case {
        int width;
        bool compact;
        size_t rows;
        const char* plus;
    };
    const Case cases[] = {{1280, false, 7, nullptr}, {1200, false, 7, nullptr}, {1100, false, 7, nullptr},
                          {1024, true, 5, "+3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        g_RenderAspect = static_cast<float>(c.width) / 720.0f;
        ASSERT_EQ(ScreenSizeX(), c.width);
        EXPECT_EQ(b.pawnList.IsCompact(), c.compact);
        b.pawnList.SetPawns(list);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.pawnList.DrawContents();
        }
        EXPECT_EQ(b.pawnList.rowRects.size(), c.rows);
        if (c.plus) {
            EXPECT_TRUE(Drew(c.plus));
            // The strip's caption sits on its tab under the strip's bottom-left corner.
            const Rect2D& box = b.pawnList.listBox;
            const DrawCall* caption = rec.FindText("Units");
            ASSERT_TRUE(caption);
            bool tab = false, slant = false;
            for (const DrawCall& d : rec.calls) {
                tab = tab || (d.kind == DRAWCALL_RECT && d.x == box.x && d.y == box.y + box.h &&
                              std::fabs(d.colour.r - 73.0f / 255.0f) < 0.01f && d.w > caption->w);
                slant = slant || d.kind == DRAWCALL_TRIANGLE;
            }
            EXPECT_TRUE(tab) << "the caption is drawn on its filled tab";
            EXPECT_TRUE(slant) << "the tab slants off at its end";
        }
    }
    ResetScreen();
}

TEST_F(BattleScreenTest, AFourthMechRowIsListedButKeepsNoGainTimer)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    // A fourth mech joins the squad on the board (squads have three; the list must not overrun).
    Pawn* extra = GetPawnFactory().CreatePawn("PunchMech", TEAM_PLAYER);
    extra->SetTeam(TEAM_PLAYER);
    extra->SetMech();
    extra->SetId(3);
    for (int x = 0; x < 8 && extra->GetSpace().x < 0; ++x)
        for (int y = 0; y < 8; ++y)
            if (!b.board->IsPawnSpace(Point(x, y)) && b.board->IsValid(Point(x, y)) && !b.board->IsBuilding(Point(x, y))) {
                b.board->AddPawn(extra, Point(x, y));
                break;
            }
    ASSERT_GE(extra->GetSpace().x, 0);
    std::vector<Pawn*> mechs = b.board->GetTeamPawns(TEAM_MECH);
    ASSERT_EQ(mechs.size(), 4u);
    for (Pawn* m : mechs)
        if (m->GetPilot())
            m->GetPilot()->pendingXp = 2;
    b.pawnList.SetPawns(mechs);
    Record(b);
    b.pawnList.DrawContents();
    EXPECT_EQ(b.pawnList.gainTimers.size(), 3u);
    EXPECT_EQ(b.pawnList.gainTotals.size(), 5u);
    for (int i = 0; i < 3; ++i)
        if (b.pawnList.units[static_cast<size_t>(i)]->GetPilot()) {
            EXPECT_EQ(b.pawnList.gainTotals[static_cast<size_t>(i)], 2) << i;
        }
    if (extra->GetPilot()) {
        EXPECT_EQ(extra->GetPilot()->pendingXp, 0) << "the fourth row's gain is taken, not kept waiting";
    }
    EXPECT_EQ(b.pawnList.gainTotals[3], 0);
}

TEST_F(BattleScreenTest, TileBoxDescribesTheHoveredSpace)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Point ground(-1, -1);
    for (int x = 0; x < 8 && ground.x < 0; ++x)
        for (int y = 0; y < 8; ++y)
            if (b.board->GetTerrain(Point(x, y)) == TERRAIN_ROAD && !b.board->IsPawnSpace(Point(x, y))) {
                ground = Point(x, y);
                break;
            }
    ASSERT_GE(ground.x, 0);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.spaceInfoBox.Draw(*b.board, ground.x, ground.y);
    }
    EXPECT_TRUE(Drew("Open Ground"));
    EXPECT_TRUE(Drew("No special effect."));
    Rect2D layout = GetBox("space_info");
    EXPECT_EQ(b.spaceInfoBox.rect.x + b.spaceInfoBox.rect.w, layout.x + layout.w) << "right edge on the layout's";
    EXPECT_EQ(b.spaceInfoBox.rect.h, layout.h) << "one entry keeps the layout height";

    // Off the board: the empty shaded frame, 100 narrower than the layout box and on its right
    // edge, whose rectangle the resist flash outlines.
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.spaceInfoBox.Draw(*b.board, -1, -1);
    }
    EXPECT_FALSE(Drew("Open Ground"));
    const Rect2D empty = b.spaceInfoBox.rect;
    const int narrow = IsNarrowScreen() ? 75 : 0;
    EXPECT_EQ(empty.w, layout.w - 100 - narrow);
    EXPECT_EQ(empty.h, layout.h);
    EXPECT_EQ(empty.x + empty.w, layout.x + layout.w);
    bool framed = false;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_OUTLINE && static_cast<int>(c.sx) == empty.x && static_cast<int>(c.w) == empty.w)
            framed = true;
    EXPECT_TRUE(framed) << "the frame is drawn";
    EXPECT_EQ(b.spaceInfoBox.GetRects().size(), 1u);
}

// T closes and opens the tile box; on each press the box plays its short resize from where it
// stood, drawing only its frame meanwhile, and then shows the hovered space again.
TEST_F(BattleScreenTest, TheTileKeyFlipsOnlyThePinAndResizesTheBox)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Point ground(-1, -1);
    for (int x = 0; x < 8 && ground.x < 0; ++x)
        for (int y = 0; y < 8; ++y)
            if (b.board->GetTerrain(Point(x, y)) == TERRAIN_ROAD && !b.board->IsPawnSpace(Point(x, y))) {
                ground = Point(x, y);
                break;
            }
    ASSERT_GE(ground.x, 0);
    auto draw = [&] {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.spaceInfoBox.Draw(*b.board, ground.x, ground.y);
    };
    draw();
    ASSERT_TRUE(Drew("Open Ground"));
    ASSERT_FALSE(b.spaceInfoBox.pinned);
    b.hover = ground;
    b.fInterfaceAlpha = 1.0f;
    // The key pins the box and, once its resize is over, the battle still draws it, pinned or not.
    for (bool pinned : {true, false}) {
        b.OnKey(1, SDLK_t);
        b.OnKey(2, SDLK_t);
        EXPECT_EQ(b.spaceInfoBox.pinned, pinned);
        b.spaceInfoBox.resizeTimer = 0.0f;
        Record(b);
        EXPECT_TRUE(Drew("Open Ground")) << "pinned " << pinned;
    }
    b.OnKey(1, SDLK_t);
    b.OnKey(2, SDLK_t);
    EXPECT_GT(b.spaceInfoBox.resizeTimer, 0.0f);
    const Rect2D box = b.spaceInfoBox.layout.GetRect();
    const float frameDelta = g_fFrameDelta;
    g_fFrameDelta = 0.5f;
    for (int frame = 0; frame < 60 && b.spaceInfoBox.resizeTimer > 0.0f; ++frame) {
        draw();
        EXPECT_FALSE(Drew("Open Ground")) << "only the frame while it resizes";
        const Rect2D& r = b.spaceInfoBox.rect;
        EXPECT_GT(r.w, 0);
        EXPECT_EQ(r.x + r.w, box.x + box.w) << "the resizing frame keeps the box's right edge (frame " << frame << ")";
        b.spaceInfoBox.Update();
    }
    g_fFrameDelta = frameDelta;
    draw();
    EXPECT_TRUE(Drew("Open Ground")) << "the space again once the resize is over";
}

TEST_F(BattleScreenTest, EnvironmentPanelShowsTheRockfallAndNothingWithout)
{
    BoardPlayer& hold = PlayerTurn("Mission_Hold");
    EXPECT_NE(hold.envWarning.iconImage, nullptr);
    EXPECT_TRUE(hold.envWarning.bInQueue);
    EXPECT_EQ(hold.envWarning.sCombatNameId, "Env_Rockfall_CombatName");
    Record(hold);
    EXPECT_TRUE(Drew(GetText("Warn_Header")));
    EXPECT_TRUE(Drew("Rockfall"));
    hold.orderOverlay.Update(*hold.board, hold.envWarning);
    EXPECT_TRUE(hold.orderOverlay.environment);

    // Hovered, the tooltip describes it; in gamepad mode it is neither drawn nor hovered.
    Rect2D icon = hold.envWarning.iconRect;
    hold.ScreenMouseMove(icon.x + icon.w / 2, icon.y + icon.h / 2);
    EXPECT_TRUE(hold.envWarning.bHovered);
    Frame(hold);
    EXPECT_TRUE(hold.envWarning.bHovered);
    SetGamepadInputMode();
    hold.envWarning.MouseMove(icon.x + icon.w / 2, icon.y + icon.h / 2);
    EXPECT_FALSE(hold.envWarning.bHovered);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        hold.envWarning.DrawContents();
    }
    EXPECT_TRUE(rec.calls.empty());
    ResetInputMode();

    BoardPlayer& purge = PlayerTurn("Mission_Purge");
    EXPECT_EQ(purge.envWarning.iconImage, nullptr);
    purge.orderOverlay.Update(*purge.board, purge.envWarning);
    EXPECT_FALSE(purge.orderOverlay.environment);
}

// The environment's icon, notice and name stay clear of the turn box and the attack order beside
// them: with large text, in the scripts whose texts run wider, and on the narrow screen whose right
// column moves left.
TEST_F(BattleScreenTest, TheEnvironmentPanelKeepsClearOfTheTurnBoxAndTheAttackOrder)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    ASSERT_NE(b.envWarning.iconImage, nullptr);
    struct Restore {
        ~Restore()
        {
            SetLanguage(1);
            SetSetting("large_font", 0);
            FontControl::ClearStyleCache();
            ResetScreen();
        }
    } restore;
    for (int width : {1280, 1024})
        for (int language : {1, LANGUAGE_THAI, LANGUAGE_ARABIC})
            for (int large : {0, 1}) {
                SCOPED_TRACE(std::to_string(width) + " wide, language " + std::to_string(language) +
                             (large ? ", large text" : ""));
                g_RenderAspect = static_cast<float>(width) / 720.0f;
                SetLanguage(language);
                SetSetting("large_font", large);
                FontControl::ClearStyleCache();
                Frame(b);
                Record(b);
                Record(b);  // the panel keeps clear of the boxes as they were last drawn
                const Rect2D icon = b.envWarning.iconRect;
                std::vector<Rect2D> boxes = {b.objectives.turnBox, b.orderOverlay.GetRect()};
                std::vector<Rect2D> panel = {icon};
                for (const std::string& text : {GetText("Warn_Header"), GetText(b.envWarning.sCombatNameId)}) {
                    const DrawCall* drawn = rec.FindText(text);
                    ASSERT_TRUE(drawn) << text;
                    panel.push_back(Rect2D(static_cast<int>(drawn->bx), static_cast<int>(drawn->by),
                                           static_cast<int>(drawn->w), static_cast<int>(drawn->h)));
                }
                for (const Rect2D& p : panel)
                    for (const Rect2D& r : boxes) {
                        ASSERT_GT(r.w, 0);
                        EXPECT_TRUE(p.x + p.w <= r.x || r.x + r.w <= p.x || p.y + p.h <= r.y || r.y + r.h <= p.y)
                            << "the panel's part at " << p.x << "," << p.y << " " << p.w << "x" << p.h
                            << " under the box at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                    }
            }
}

// ---------------------------------------------------------------- objectives

TEST_F(BattleScreenTest, ObjectiveBoxListsEntriesWithTheirIconsAndTurns)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 3, 1);
    b.AddObjective("Pod_Objective", 1, REWARD_POD, 1, 0);
    b.objectives.turnsLeft = 100;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.objectives.Render();
    }
    EXPECT_TRUE(Drew("99+"));
    EXPECT_TRUE(Drew("Objectives"));
    std::vector<const DrawCall*> stars;
    for (const DrawCall& c : rec.calls)
        if (c.image == "ui/star_off.png")
            stars.push_back(&c);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_NEAR(stars[0]->colour.g, 50 / 255.0f, 0.01f) << "the first of three, one lost, is red";
    EXPECT_NEAR(stars[1]->colour.g, 1.0f, 0.01f);
    const DrawCall* pod = rec.Find("ui/pod_off.png");
    ASSERT_NE(pod, nullptr);
    EXPECT_NEAR(pod->colour.g, 50 / 255.0f, 0.01f) << "a failed entry tints every icon";

    // One turn left: the singular text and the one-turn tooltip.
    b.objectives.turnsLeft = 1;
    b.objectives.turnBoxHovered = true;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.objectives.Render();
        b.objectives.DrawTooltips();
    }
    EXPECT_TRUE(Drew("turn"));
    EXPECT_TRUE(Drew("Survive this turn and the enemies retreat."));

    // Collapsing and expanding; no entries keep it collapsed.
    b.objectives.boxHovered = true;
    EXPECT_TRUE(b.objectives.MouseButton(1, 1));
    EXPECT_TRUE(b.objectives.MouseButton(1, 2));
    EXPECT_TRUE(b.objectives.collapsed);
    b.objectives.Clear();
    b.objectives.expandButton.hovered = true;
    EXPECT_FALSE(b.objectives.MouseButton(1, 1));
    EXPECT_TRUE(b.objectives.collapsed);
}

TEST_F(BattleScreenTest, TheTimerBoxMovesTheObjectivesDownOnce)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    auto firstLine = [&](int timer) {
        SetSetting("timer_ui", timer);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.objectives.Render();
        }
        const DrawCall* icon = rec.Find("ui/star_off.png");
        return icon ? icon->sy : -1.0f;
    };
    float plain = firstLine(0);
    int boxTop = b.objectives.box.y;
    ASSERT_GE(plain, 0.0f);
    float timed = firstLine(1);
    // The timer box is 30 high with 10 below it; the box and its first line move by that once.
    EXPECT_EQ(b.objectives.box.y - boxTop, 40);
    EXPECT_FLOAT_EQ(timed - plain, 40.0f);
    SetSetting("timer_ui", 0);
}

// The tile box's pulse and resize advance once a frame, however often the frame draws the box:
// the stretched display draws it twice.
TEST_F(BattleScreenTest, TheTileBoxAnimatesOncePerFrameHoweverOftenItIsDrawn)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const float frameDelta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    SpaceInfo& box = b.spaceInfoBox;
    box.TogglePinned();
    const float timer = box.resizeTimer;
    const float pulse = box.pulse.GetTime();
    for (int pass = 0; pass < 2; ++pass)
        box.Draw(*b.board, 3, 3);
    EXPECT_FLOAT_EQ(box.resizeTimer, timer) << "drawing leaves the resize where it was";
    EXPECT_FLOAT_EQ(box.pulse.GetTime(), pulse) << "drawing leaves the pulse where it was";
    Frame(b);
    EXPECT_NEAR(box.resizeTimer, timer - 0.0625f, 1e-5f) << "a frame takes one frame's time off";
    // The pulse loops each second: one frame on, wherever in its loop the battle left it.
    EXPECT_NEAR(box.pulse.GetTime(), std::fmod(pulse + 0.0625f, 1.0f), 1e-4f);
    g_fFrameDelta = frameDelta;
}

// A fallen grid is drawn twice a frame (under the interface and again on top of it); its flashes
// and alert still advance once a frame, in the battle's update.
TEST_F(BattleScreenTest, AFallenGridFlashesOncePerFrameThoughDrawnTwice)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const float frameDelta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    PowerBar campaign(0, 7);
    b.grid = &campaign;
    ASSERT_TRUE(b.IsCampaignGridDown());
    campaign.gainFlash.Start(0.0f);
    campaign.resistFlashBar.Start(0.0f);
    campaign.alert.Show(false, "Alert_FullOverflow", Point(400, 85));
    const float gain = campaign.gainFlash.GetTime();
    const float resist = campaign.resistFlashBar.GetTime();
    const float alert = campaign.alert.GetTime();
    Record(b);
    EXPECT_EQ(rec.Count("combat/icons/icon_power.png"), 2) << "the fallen grid is drawn twice";
    EXPECT_FLOAT_EQ(campaign.gainFlash.GetTime(), gain) << "drawing leaves the gain flash where it was";
    EXPECT_FLOAT_EQ(campaign.resistFlashBar.GetTime(), resist);
    EXPECT_FLOAT_EQ(campaign.alert.GetTime(), alert);
    Frame(b);
    const float step = g_fFrameDelta / 16.0f;
    EXPECT_NEAR(campaign.gainFlash.GetTime(), gain + step, 1e-5f) << "a frame advances it once";
    EXPECT_NEAR(campaign.resistFlashBar.GetTime(), resist + step, 1e-5f);
    EXPECT_NEAR(campaign.alert.GetTime(), alert + step, 1e-5f);
    b.grid = &b.ownGrid;
    g_fFrameDelta = frameDelta;
    // The fallen grid ended the run, which silences the voice lines of the tests that follow.
    s_bPopupsDisabled = false;
}

// A fallen campaign grid ends the run, and the battle's interface fades out as any finished
// battle's does; the grid itself, the banner saying the run is lost and the radio's last line
// stay at full strength through the fade, while the rest of the interface is gone.
TEST_F(BattleScreenTest, AFallenGridItsBannerAndTheRadioOutlastTheInterfacesFade)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    PowerBar campaign(0, 7);
    b.grid = &campaign;
    ASSERT_TRUE(b.IsCampaignGridDown());
    b.GameOver();
    ASSERT_TRUE(b.bFinished);
    b.radio.AddLine("The grid is dark over the board", "", 100, 100, 100, 100, "");
    for (int i = 0; i < 3; ++i)
        b.radio.Update();
    // Half way through the banner, and the interface faded out as the drawing fades it.
    b.bannerAnim.time = 0.85f;
    b.fInterfaceAlpha = 0.0f;
    Record(b);
    // A text's call keeps the text's own colour; its glyphs, drawn next, show what reaches the
    // screen through the interface's fade.
    auto alphaOf = [&](const std::string& text) {
        float a = -1.0f;
        for (size_t i = 0; i + 1 < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image.find(text) != std::string::npos &&
                rec.calls[i + 1].kind != DRAWCALL_TEXT)
                a = std::max(a, rec.calls[i + 1].colour.a);
        return a;
    };
    EXPECT_GT(alphaOf(GetText("State_Gameover")), 0.99f) << "the banner";
    EXPECT_GT(alphaOf(std::to_string(campaign.GetDefense()) + "%"), 0.99f) << "the fallen grid";
    EXPECT_GT(alphaOf("The grid is dark"), 0.99f) << "the radio";
    const DrawCall* options = rec.Find("ui/options.png");
    ASSERT_TRUE(options);
    EXPECT_LT(options->colour.a, 0.01f) << "the rest of the interface fades";
    b.grid = &b.ownGrid;
    // The fallen grid ended the run, which silences the voice lines of the tests that follow.
    s_bPopupsDisabled = false;
}

// The emerging and grid lines beside the first title stay inside the tile box and clear of the
// title in both directions of writing: in Arabic the title stands at the box's right edge and the
// line goes left of it. Neither icon covers its line, and with large text the box stays on screen.
TEST_F(BattleScreenTest, TheTileBoxsHighlightedLinesStayInsideItInArabicToo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Point building(-1, -1), ground(-1, -1);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const Point p(x, y);
            if (building.x < 0 && b.board->IsPowered(p))
                building = p;
            if (ground.x < 0 && b.board->GetTerrain(p) == TERRAIN_ROAD && !b.board->IsPawnSpace(p))
                ground = p;
        }
    ASSERT_GE(building.x, 0);
    ASSERT_GE(ground.x, 0);
    b.board->spawnPoints.push_back(ground);
    struct Case {
        Point space;
        const char* line;
        const char* icon;
    };
    const Case cases[] = {{building, "Space_Info_Grid", "combat/icons/icon_gridpower_yellow.png"},
                          {ground, "Space_Info_Vek_Spawning", "combat/icons/icon_emerge.png"}};
    for (int language : {1, 17})
        for (int large : {0, 1}) {
            SetLanguage(language);
            SetSetting("large_font", large);
            FontControl::ClearStyleCache();
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.line) + " in language " + std::to_string(language) +
                             (large ? ", large text" : ""));
                rec.Clear();
                {
                    ScopedDrawRecording recording(rec);
                    b.spaceInfoBox.Draw(*b.board, c.space.x, c.space.y);
                }
                const Rect2D r = b.spaceInfoBox.rect;
                const DrawCall* line = rec.FindText(GetText(c.line));
                const DrawCall* title = rec.FindText(GetText(b.board->GetTileImage(c.space).front().first));
                ASSERT_NE(line, nullptr);
                ASSERT_NE(title, nullptr);
                EXPECT_GE(line->bx, static_cast<float>(r.x));
                EXPECT_LE(line->bx + line->w, static_cast<float>(r.x + r.w));
                EXPECT_TRUE(line->bx + line->w <= title->bx || title->bx + title->w <= line->bx)
                    << "the line at " << line->bx << "+" << line->w << " crosses the title at " << title->bx << "+" << title->w;
                const std::vector<const DrawCall*> icons = rec.FindAll(c.icon);
                EXPECT_EQ(icons.size(), 2u);
                for (const DrawCall* icon : icons) {
                    EXPECT_GE(icon->sx, static_cast<float>(r.x));
                    EXPECT_LE(icon->ex, static_cast<float>(r.x + r.w));
                    EXPECT_TRUE(icon->ex <= line->bx || line->bx + line->w <= icon->sx)
                        << "an icon at " << icon->sx << ".." << icon->ex << " covers the line at " << line->bx << "+"
                        << line->w;
                }
                EXPECT_LE(r.x + r.w, ScreenSizeX()) << "the box's right frame on the screen";
            }
        }
    SetSetting("large_font", 0);
    FontControl::ClearStyleCache();
    SetLanguage(1);
    b.board->spawnPoints.pop_back();
}

// A space's first title and the body under it keep two units apart in every script and text
// size: Thai's marks hang below its title and stack above its body's first line, and with large
// text they met. The sample's own tiles, then a Thai title with marks under its line over a text
// with marks stacked over its first.
TEST_F(BattleScreenTest, TheTileBoxsBodyKeepsClearOfItsTitle)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.board->SetSmoke(Point(1, 1), true, true);
    b.board->SetAcid(Point(2, 2), true);
    b.board->SetFrozen(Point(5, 3), true);
    Point building(-1, -1);
    std::vector<Point> spaces;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            spaces.push_back(Point(x, y));
            if (building.x < 0 && b.board->IsPowered(Point(x, y)))
                building = Point(x, y);
        }
    ASSERT_GE(building.x, 0);
    auto check = [&](const std::vector<Point>& at, const std::vector<int>& languages) {
        for (int language : languages)
            for (int large : {0, 1}) {
                SetLanguage(language);
                SetSetting("large_font", large);
                FontControl::ClearStyleCache();
                for (const Point& p : at) {
                    const auto entries = b.board->GetTileImage(p);
                    ASSERT_FALSE(entries.empty());
                    SCOPED_TRACE(entries.front().first + " in language " + std::to_string(language) +
                                 (large ? ", large text" : ""));
                    rec.Clear();
                    {
                        ScopedDrawRecording recording(rec);
                        b.spaceInfoBox.Draw(*b.board, p.x, p.y);
                    }
                    const DrawCall* title = rec.FindText(GetText(entries.front().first));
                    const DrawCall* body = rec.FindText(GetText(entries.front().second));
                    ASSERT_NE(title, nullptr);
                    ASSERT_NE(body, nullptr);
                    EXPECT_GE(body->by, title->by + title->h + 2.0f)
                        << "the body's glyphs from " << body->by << ", the title's down to " << title->by + title->h;
                    const Rect2D r = b.spaceInfoBox.rect;
                    EXPECT_LE(body->by + body->h, static_cast<float>(r.y + r.h - 2)) << "the body inside the box";
                }
            }
    };
    check(spaces, {1, LANGUAGE_THAI, LANGUAGE_ARABIC});
    Run("KeptGetText = GetText\n"
        "local base = GetText\n"
        "function GetText(id, ...)\n"
        "  if id == 'Tile_powered_Title' then return 'ผู้ดูแลกู้ภัย' end\n"
        "  if id == 'Tile_powered_Text' then return 'ปิ่นปั่นที่นี่ ปิ่นปั่นที่นี่' end\n"
        "  return base(id, ...)\n"
        "end\n");
    check({building}, {LANGUAGE_THAI});
    Run("GetText = KeptGetText\nKeptGetText = nil\n");
    SetSetting("large_font", 0);
    FontControl::ClearStyleCache();
    SetLanguage(1);
}

// ---------------------------------------------------------------- statuses and their words

TEST_F(BattleScreenTest, StatusTooltipShowsWhatTheScriptsGiveEvenWhenShort)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    mech->SetFire(true);
    mech->SetAcid(true);
    mech->SetBoosted(true);
    // The scripts answer one text for fire, none for acid, nothing at all for boosted.
    Run("local base = GetStatusTooltip\n"
        "function GetStatusTooltip(id)\n"
        "  if id == 'fire' then return { 'Status_fire_Title' } end\n"
        "  if id == 'acid' then return {} end\n"
        "  if id == 'boosted' then return nil end\n"
        "  return base(id)\n"
        "end\n");
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    panel.SetStatuses(mech->GetStatusList());
    panel.position = Point(300, 400);
    test_support::LogCapture logged;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        panel.DrawTooltip(true, 1);
    }
    std::string log = logged.Take();
    ASSERT_EQ(panel.texts.size(), panel.statuses.size());
    EXPECT_TRUE(Drew("Burning")) << "the one text given is shown";
    for (const StatusTexts& t : panel.texts)
        if (t.title.empty()) {
            EXPECT_TRUE(t.description.empty());
        }
    EXPECT_NE(log.find("is not a valid Lua Object"), std::string::npos) << log;

    StatusTexts shortAnswer = GetStatusTexts("fire");
    EXPECT_EQ(shortAnswer.title, "Status_fire_Title");
    EXPECT_EQ(shortAnswer.description, "");
    StatusTexts full = GetStatusTexts("frozen");
    EXPECT_EQ(full.description, "Status_frozen_Text");
}

// The status tooltip's header centres the mech's name in the space beside the sprite, whatever its
// length: a short and a long name share one middle.
TEST_F(BattleScreenTest, TheStatusTooltipCentresTheMechsNameBesideItsSprite)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    mech->SetFire(true);
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    panel.SetStatuses(mech->GetStatusList());
    panel.position = Point(300, 400);
    float middles[2] = {0.0f, 0.0f};
    float lefts[2] = {0.0f, 0.0f};
    const char* names[2] = {"Ox", "Oxbridge Lifter"};
    for (int i = 0; i < 2; ++i) {
        mech->name = names[i];
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            panel.DrawTooltip(true, 1);
        }
        const DrawCall* text = rec.FindText(names[i]);
        ASSERT_NE(text, nullptr) << names[i];
        middles[i] = text->bx + text->w / 2.0f;
        lefts[i] = text->bx;
        EXPECT_GT(text->bx, static_cast<float>(panel.tooltipRect.x)) << "inside the tooltip";
        EXPECT_LT(text->bx + text->w, static_cast<float>(panel.tooltipRect.x + panel.tooltipRect.w)) << "inside the tooltip";
    }
    EXPECT_NEAR(middles[0], middles[1], 2.0f) << "both names centred on the same middle";
    EXPECT_GT(lefts[0], lefts[1] + 10.0f) << "the short name starts further right";
    mech->name.clear();
}

TEST_F(BattleScreenTest, StatusIconsAreFramedByTheirOwnOutline)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    mech->SetFire(true);
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    panel.position = Point(300, 400);
    float outlineWidth = 0.0f;  // in the icon row, at the icon's own size
    for (bool hovered : {false, true}) {
        panel.iconsHovered = hovered;
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            panel.DrawIcons();
        }
        int outline = rec.IndexOf("combat/icons/icon_fire.png#outline");
        int icon = rec.IndexOf("combat/icons/icon_fire.png");
        ASSERT_GE(outline, 0) << hovered;
        EXPECT_LT(outline, icon) << "the outline goes under the icon";
        EXPECT_FLOAT_EQ(rec.calls[static_cast<size_t>(outline)].sx, rec.calls[static_cast<size_t>(icon)].sx);
        EXPECT_FLOAT_EQ(rec.calls[static_cast<size_t>(outline)].sy, rec.calls[static_cast<size_t>(icon)].sy);
        EXPECT_NEAR(rec.calls[static_cast<size_t>(outline)].colour.r, hovered ? 1.0f : 73 / 255.0f, 0.01f);
        EXPECT_EQ(rec.Count("combat/icons/icon_fire_glow.png"), 0);
        outlineWidth = rec.calls[static_cast<size_t>(outline)].ex - rec.calls[static_cast<size_t>(outline)].sx;
    }
    // The tooltip's row shows the icon at double size, framed the same way in the frame blue.
    panel.SetStatuses(mech->GetStatusList());
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        panel.DrawTooltip(true, 1);
    }
    const DrawCall* outline = rec.Find("combat/icons/icon_fire.png#outline");
    const DrawCall* icon = rec.Find("combat/icons/icon_fire.png");
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(rec.IndexOf("combat/icons/icon_fire.png#outline"), rec.IndexOf("combat/icons/icon_fire.png"));
    EXPECT_FLOAT_EQ(outline->sx, icon->sx);
    EXPECT_FLOAT_EQ(outline->sy, icon->sy);
    EXPECT_FLOAT_EQ(outline->ex - outline->sx, 2.0f * outlineWidth) << "doubled with the icon";
    EXPECT_NEAR(outline->colour.b, 121 / 255.0f, 0.01f);
}

// The status tooltip's rows start under the header's double-size sprite, and the box holds them.
TEST_F(BattleScreenTest, TheStatusTooltipsRowsStartBelowTheSprite)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    mech->SetFire(true);
    mech->SetAcid(true);
    const std::string sprite = SpriteImage(*mech);
    ASSERT_FALSE(sprite.empty());
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    panel.SetStatuses(mech->GetStatusList());
    panel.position = Point(300, 400);
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        panel.DrawTooltip(true, 1);
    }
    const std::vector<const DrawCall*> drawn = rec.FindAll(sprite);
    ASSERT_FALSE(drawn.empty());
    float spriteBottom = 0.0f;
    for (const DrawCall* c : drawn)
        spriteBottom = std::max(spriteBottom, c->ey);
    // Every row, the first among them, stands under the sprite: its icon and its title.
    ASSERT_GE(panel.statuses.size(), 2u);
    for (const std::string& status : panel.statuses) {
        const DrawCall* icon = rec.Find("combat/icons/icon_" + status + ".png");
        ASSERT_NE(icon, nullptr) << status;
        EXPECT_GE(icon->sy, spriteBottom) << status << "'s icon";
        const DrawCall* title = rec.FindText(GetText(GetStatusTexts(status).title));
        ASSERT_NE(title, nullptr) << status;
        EXPECT_GE(title->by, spriteBottom) << status << "'s title";
    }
    const Rect2D& r = panel.tooltipRect;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && !c.image.empty()) {
            EXPECT_LE(c.by + c.h, static_cast<float>(r.y + r.h)) << c.image;
        }
}

// The tile box flashes with the other boxes on a resist, and at their pace also where the
// stretched display draws it twice a frame.
TEST_F(BattleScreenTest, TheTileBoxFlashesWithTheOtherBoxesOnAResist)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const float frameDelta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    // A new frame of the game's clock: the boxes follow last frame's events once a frame.
    auto nextFrame = [] {
        const float delta = g_fFrameDelta;
        UpdateFrameTimerAt(0.0, 0.0);
        g_fFrameDelta = delta;
    };
    // The box stands only while a space is under the pointer.
    b.hover = Point(3, 3);
    b.board->cursorSpace = b.hover;
    for (int stretched : {0, 1}) {
        SCOPED_TRACE(stretched);
        SetSetting("stretched", stretched);
        Frame(b);
        nextFrame();
        Record(b);
        Rect2D box = b.spaceInfoBox.rect;
        ASSERT_GT(box.w, 0);
        AddGameEvent(ENGINE_EVENT_BUILDING_RESISTED);
        UpdateGameEvents();
        nextFrame();
        Record(b);
        int flashes = 0;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_OUTLINE && c.x == box.x && c.y == box.y && c.w == box.w && c.h == box.h &&
                std::fabs(c.colour.r - 100 / 255.0f) < 0.01f && std::fabs(c.colour.g - 221 / 255.0f) < 0.01f)
                ++flashes;
        EXPECT_EQ(flashes, stretched ? 2 : 1) << "outlined each time the box is drawn";
        EXPECT_FLOAT_EQ(b.spaceInfoBox.resistFlash.GetTime(), 1.0f / 16.0f) << "one frame's step";
        UpdateGameEvents();
        nextFrame();
        Record(b);
        EXPECT_FLOAT_EQ(b.spaceInfoBox.resistFlash.GetTime(), 2.0f / 16.0f) << "one step a frame";
        b.spaceInfoBox.resistFlash.Stop();
    }
    SetSetting("stretched", 0);
    g_fFrameDelta = frameDelta;
}

// Only the tutorial battle hides the grid, the environment and the objectives; a campaign mission
// that teaches keeps them.
TEST_F(BattleScreenTest, OnlyTheTutorialBattleHidesThePanels)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    b.AddObjective("Pod_Objective", 0, REWARD_POD, 1, 0);
    struct Case {
        bool tutorial, tutorialMission, shown;
    };
    for (const Case& c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, false}}) {
        b.bTutorial = c.tutorial;
        b.bTutorialMission = c.tutorialMission;
        Record(b);
        EXPECT_EQ(Drew("Rockfall"), c.shown) << c.tutorial << c.tutorialMission;
        EXPECT_EQ(Drew("Objectives"), c.shown) << c.tutorial << c.tutorialMission;
    }
}

TEST_F(BattleScreenTest, AWeaponSlotShowsThePassiveLabelOfAPassiveWeapon)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* passive = nullptr;
    for (Pawn* m : b.board->GetTeamPawns(TEAM_MECH))
        for (const std::shared_ptr<Skill>& w : m->GetWeapons(true))
            if (w && w->IsPassive())
                passive = m;
    ASSERT_NE(passive, nullptr) << "the sample squad carries a passive";
    Select(b, passive);
    Record(b);
    EXPECT_TRUE(Drew(GetText("Skill_Passive")));
    Pawn* plain = nullptr;
    for (Pawn* m : b.board->GetTeamPawns(TEAM_MECH))
        if (m != passive)
            plain = m;
    passive->SetSelected(false);
    Select(b, plain);
    Record(b);
    EXPECT_FALSE(Drew(GetText("Skill_Passive")));
}

TEST_F(BattleScreenTest, TheControllerDotGlidesToItsSnapPointAndFades)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    float saved = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    b.padSnap = FloatPoint{400.0f, 300.0f};
    b.padCursor = FloatPoint{500.0f, 300.0f};
    b.bStickMoving = true;
    b.dotAlpha = 0.0f;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.DrawGrid();
    }
    // One frame of 1/16 s covers 7/16 of the way.
    EXPECT_NEAR(b.padCursor.x, 500.0f - 100.0f * 7.0f / 16.0f, 0.01f);
    EXPECT_NEAR(b.dotAlpha, 10.0f / 16.0f, 0.01f);
    const DrawCall* dot = rec.Find("combat/artillery_dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_NEAR(dot->colour.a, 10.0f / 16.0f, 0.01f);
    EXPECT_EQ(b.outline.size(), 4u);
    // At rest the dot fades; on its snap point the cursor stays.
    b.bStickMoving = false;
    b.padCursor = b.padSnap;
    b.DrawGrid();
    EXPECT_NEAR(b.dotAlpha, 7.0f / 16.0f, 0.01f);
    EXPECT_FLOAT_EQ(b.padCursor.x, 400.0f);
    // An open question hides the dot.
    b.confirmBox.Ask(false, true, "Skip_Units");
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.DrawGrid();
    }
    EXPECT_EQ(rec.Find("combat/artillery_dot.png"), nullptr);
    b.confirmBox.Close();
    g_fFrameDelta = saved;
}

// ---------------------------------------------------------------- what the screen must not show

// In the battle's main states the interface draws no text over another and no frame with nothing
// in it: the player's turn with nothing selected and the pointer off the board, a hovered space,
// a selected mech, and the enemies' turn with its warning.
TEST_F(BattleScreenTest, NoTextOverAnotherAndNoEmptyFrameInTheMainStates)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    auto check = [&](const char* state) {
        for (const LayoutFault& f : rec.LayoutFaults())
            if (!b.IsTileBoxRestingFrame(f))
                ADD_FAILURE() << state << ": " << f.what << " " << f.detail;
    };
    b.hover = Point(-1, -1);
    b.hoverPawn = nullptr;
    b.selectedPawn = nullptr;
    Frame(b);
    Record(b);
    EXPECT_EQ(b.pawnBox.unit, nullptr);
    check("nothing selected, pointer off the board");

    b.hover = Point(3, 3);
    b.board->cursorSpace = b.hover;
    Frame(b);
    Record(b);
    EXPECT_GT(b.spaceInfoBox.rect.w, 0) << "a hovered space is described";
    check("a space hovered");

    Select(b, Mech(b, 0));
    b.hover = Point(-1, -1);
    Frame(b);
    Record(b);
    EXPECT_TRUE(Drew(Mech(b, 0)->GetMechName()));
    check("a mech selected");

    b.selectedPawn->SetSelected(false);
    b.selectedPawn = nullptr;
    SetSetting("no_confirm", 1);
    b.EndTurnPressed();
    bool warned = false;
    for (int i = 0; i < 400 && !warned; ++i) {
        Frame(b);
        Record(b);
        warned = b.fEnemyWarningAlpha >= 1.0f && Drew("Enemy Activity") && Drew("Watch the board");
    }
    ASSERT_TRUE(warned) << "the enemies' turn shows its warning";
    check("the enemies' turn");
}

// A tip pointing at the space where the pod comes down goes when it lands; others stay.
TEST_F(BattleScreenTest, APodLandingTakesAwayTheTipsAtItsSpace)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    std::vector<Point> free;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (b.board->GetTerrain(Point(x, y)) == TERRAIN_ROAD && !b.board->IsPawnSpace(Point(x, y)))
                free.push_back(Point(x, y));
    ASSERT_GE(free.size(), 2u);
    b.tips.clear();
    b.AddTip("Tip_Here", free[0]);
    b.AddTip("Tip_There", free[1]);
    b.board->podSpace = free[0];
    b.board->AddPod(free[0].x, free[0].y);
    std::vector<std::string> left;
    for (const TipWindow& t : b.tips)
        left.push_back(t.GetText() + "@" + t.GetPoint().GetString());
    EXPECT_EQ(left, std::vector<std::string>{"Tip_There@" + free[1].GetString()});
}

// ---------------------------------------------------------------- end turn and the undo buttons

TEST_F(BattleScreenTest, EndingTheTurnEarlyAsksUnlessNoConfirm)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 0);
    ASSERT_TRUE(b.CanAnyUnitAct());
    b.EndTurnPressed();
    EXPECT_TRUE(b.confirmBox.IsOpen());
    EXPECT_EQ(b.confirmBox.text, "Skip_Units");
    EXPECT_EQ(b.iConfirmKind, 2);
    EXPECT_EQ(b.iState, PHASE_PLAYER);
    Record(b);
    EXPECT_TRUE(Drew("Can still act:"));
    b.confirmBox.answer = ConfirmBox::ANSWER_YES;
    Frame(b);
    EXPECT_EQ(b.iState, PHASE_END_TURN);

    BoardPlayer& quick = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 1);
    quick.EndTurnPressed();
    EXPECT_FALSE(quick.confirmBox.IsOpen());
    EXPECT_EQ(quick.iState, PHASE_END_TURN);
}

// The question is answered by pointing at a button and clicking, as a player does, not only by
// its key: the open box takes the pointer's moves.
TEST_F(BattleScreenTest, TheEndTurnQuestionAnswersTheMouse)
{
    struct Case {
        const char* name;
        bool yes;
    };
    for (const Case& c : {Case{"Yes", true}, Case{"No", false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("no_confirm", 0);
        b.EndTurnPressed();
        ASSERT_TRUE(b.confirmBox.IsOpen()) << c.name;
        int turn = b.iCurrentTurn;
        b.confirmBox.Layout();
        Rect2D r = (c.yes ? b.confirmBox.yesButton : b.confirmBox.noButton).hitRect;
        MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_TRUE((c.yes ? b.confirmBox.yesButton : b.confirmBox.noButton).IsHovered()) << c.name;
        Click(b);
        Frame(b);
        EXPECT_FALSE(b.confirmBox.IsOpen()) << c.name;
        bool ended = b.iState != PHASE_PLAYER || b.iCurrentTurn > turn;
        EXPECT_EQ(ended, c.yes) << c.name;
    }
}

TEST_F(BattleScreenTest, EndTurnButtonEndsTheTurnAndTheResetLabelFollowsTheResetsLeft)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.fUndoSlide = 1.0f;
    b.iUndoTurn = 0;
    Record(b);
    EXPECT_TRUE(Drew("End Turn"));
    EXPECT_EQ(b.undoTurnButton.textKey, "Button_UndoTurnUsed");
    EXPECT_NEAR(b.undoTurnButton.textColour.r, 127.5f, 0.01f);
    Rect2D r = b.endTurnButton.hitRect;
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_TRUE(b.endTurnButton.IsHovered());
    Click(b);
    EXPECT_EQ(b.iState, PHASE_END_TURN);
    // The enemy phase slides the buttons out at 1.5 per second.
    float before = b.fUndoSlide;
    Record(b);
    EXPECT_NEAR(b.fUndoSlide, before - 4.0f * 0.0625f * 1.5f, 0.001f);
}

// The battle's buttons act on the release over the button that was pressed: a press alone does
// nothing, a press dragged off before the release does nothing, a press elsewhere released on the
// button does nothing, and a press and a release on it act; a tap (the same at one point) acts too.
TEST_F(BattleScreenTest, TheBattlesButtonsActOnTheReleaseOverTheButtonThatWasPressed)
{
    Pawn* mech = nullptr;
    Point start(-1, -1);
    struct Case {
        const char* name;
        std::function<BoardPlayer&()> open;  // a fresh battle showing the button
        std::function<Rect2D(BoardPlayer&)> rect;  // the button, in screen coordinates
        std::function<bool(BoardPlayer&)> fired;
        bool taps;  // a touch tap acts too (the unit list's and panel's slots take touch their own way)
    };
    auto inTurn = [&] () -> BoardPlayer& {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        b.fUndoSlide = 1.0f;
        Frame(b);
        Record(b);
        return b;
    };
    // A fresh battle's deployment, with every mech placed or none.
    auto inDeployment = [&](bool placed) -> BoardPlayer& {
        BoardPlayer& b = NewBattle("Mission_Purge");
        EXPECT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        if (placed)
            PlaceMechs(b);
        Frame(b);
        Record(b);
        return b;
    };
    const Case cases[] = {
        {"end turn", inTurn, [](BoardPlayer& b) { return b.endTurnButton.hitRect; },
         [](BoardPlayer& b) { return b.iState == PHASE_END_TURN || b.confirmBox.IsOpen(); }, true},
        {"undo move",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             mech = Mech(b, 0);
             start = mech->GetSpace();
             for (const Point& p : mech->GetTargetArea(0, start))
                 if (!b.board->IsPawnSpace(p) && p != start) {
                     mech->SetUndoPoint(p);
                     mech->UseWeapon(0, p);
                     b.OnPlayerAction(mech, 0);
                     Settle(b);
                     break;
                 }
             EXPECT_NE(mech->GetSpace(), start);
             Frame(b);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) { return b.undoButton.hitRect; }, [&](BoardPlayer&) { return mech->GetSpace() == start; },
         true},
        {"options", inTurn, [](BoardPlayer& b) { return b.optionsButton.hitRect; },
         [](BoardPlayer&) {
             UpdateGameEvents();
             return GetGameEventCount(EVENT_OPEN_MENU) > 0;
         },
         true},
        {"attack order", inTurn, [](BoardPlayer& b) { return b.orderOverlay.GetRect(); },
         [](BoardPlayer& b) { return b.orderOverlay.pinned; }, true},
        {"unit list's fold", inTurn, [](BoardPlayer& b) { return b.pawnList.collapseButton.GetRect(); },
         [](BoardPlayer& b) { return b.pawnList.collapsed; }, false},
        {"objective box's fold",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = PlayerTurn("Mission_Hold");
             b.objectives.Clear();
             b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
             // The sample mission lists no objectives of its own: the list's refresh waits.
             b.objectivePulse.duration = 1000.0f;
             b.objectivePulse.Start(0.0f);
             Frame(b);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) { return b.objectives.box; }, [](BoardPlayer& b) { return b.objectives.collapsed; }, true},
        {"unit panel's weapon",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             mech = Mech(b, 0);
             Select(b, mech);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) {
             const Rect2D& r = b.pawnBox.slotRects[0];
             return Rect2D(b.pawnBox.anchor.x + r.x, b.pawnBox.anchor.y + r.y, r.w, r.h);
         },
         [&](BoardPlayer&) { return mech->GetArmedWeapon() == 1; }, false},
        {"deployment done", [&]() -> BoardPlayer& { return inDeployment(true); },
         [](BoardPlayer& b) { return b.deployDoneButton.hitRect; },
         [](BoardPlayer& b) { return b.iState != PHASE_DEPLOYMENT; }, true},
        {"deployment done with mechs still waiting (they are placed first)",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inDeployment(false);
             EXPECT_FALSE(b.deployDoneButton.IsEnabled());
             return b;
         },
         [](BoardPlayer& b) { return b.deployDoneButton.hitRect; },
         [](BoardPlayer& b) { return b.iState != PHASE_DEPLOYMENT && b.board->AllMechsPlaced(); }, false},
        {"victory banner's done",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             b.bHoldBanner = true;
             b.LayoutBattleButtons();
             return b;
         },
         [](BoardPlayer& b) { return b.victoryDoneButton.hitRect; }, [](BoardPlayer& b) { return !b.bHoldBanner; },
         true},
        {"leave the test",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             b.bEditorTest = true;
             b.UpdateExitButton();
             b.LayoutBattleButtons();
             return b;
         },
         [](BoardPlayer& b) { return b.exitBattleButton.hitRect; }, [](BoardPlayer& b) { return b.iState == PHASE_LEFT; },
         true},
    };
    const Point off(ScreenSizeX() / 2, 3);  // on no button, above the board
    enum { DRAGGED_OFF, PRESSED_ELSEWHERE, CLICKED, TAPPED };
    for (const Case& c : cases) {
        for (int way : {DRAGGED_OFF, PRESSED_ELSEWHERE, CLICKED, TAPPED}) {
            if (way == TAPPED && !c.taps)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
            // In touch play some buttons stand elsewhere: the battle is laid out in the mode it is played in.
            if (way == TAPPED)
                SetTouchInputMode();
            BoardPlayer& b = c.open();
            ASSERT_FALSE(HasFatalFailure());
            UpdateGameEvents();
            b.LayoutBattleButtons();
            const Rect2D r = c.rect(b);
            ASSERT_GT(r.w, 0);
            const Point on(r.x + r.w / 2, r.y + r.h / 2);
            ASSERT_FALSE(c.fired(b));
            switch (way) {
            case DRAGGED_OFF:
                MoveTo(b, on.x, on.y);
                b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "the press alone acted";
                MoveTo(b, off.x, off.y);
                b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "dragged off, yet it acted";
                break;
            case PRESSED_ELSEWHERE:
                MoveTo(b, off.x, off.y);
                b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
                MoveTo(b, on.x, on.y);
                b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "pressed elsewhere, yet the release on it acted";
                break;
            case CLICKED:
                MoveTo(b, on.x, on.y);
                Click(b);
                EXPECT_TRUE(c.fired(b)) << "pressed and released on it";
                break;
            case TAPPED:
                Tap(b, on);
                EXPECT_TRUE(c.fired(b)) << "tapped";
                break;
            }
            ResetInputMode();
        }
    }
}

// With a pilot who travels in time the reset button says how many resets are left; on a stretched
// screen it carries the two-line touch label. Either label stands inside the button.
TEST_F(BattleScreenTest, TheResetButtonCountsATimeTravellersResetsAndTakesItsTouchLabel)
{
    struct RestoreSetting {
        ~RestoreSetting() { SetSetting("stretched", 0); }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    ASSERT_EQ(g_ActiveLua.RunString("Pilot_TestTraveller = PilotType:new{ Skill = \"TimeTravel\" }"), "");
    Mech(b, 0)->SetPilot(std::make_shared<Pilot>("Pilot_TestTraveller"));
    ASSERT_TRUE(b.HasTimeTravel());
    struct Case {
        bool stretched;
        int resets;
        std::string label;
    };
    for (const Case& c : {Case{false, 2, GetText("Button_UndoTurn") + " (2)"},
                          Case{false, 0, GetText("Button_UndoTurnUsed") + " (0)"},
                          Case{true, 1, GetText("Button_UndoTurn_Touch_1") + "\n" + GetText("Button_UndoTurn_Touch_2")}}) {
        SetSetting("stretched", c.stretched ? 1 : 0);
        b.iUndoTurn = c.resets;
        b.fUndoSlide = 1.0f;
        Record(b);
        const DrawCall* label = rec.FindText(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        const Rect2D& r = b.undoTurnButton.hitRect;
        EXPECT_GE(label->bx, r.x) << c.label;
        EXPECT_LE(label->bx + label->w, r.x + r.w) << c.label;
        EXPECT_GE(label->by, r.y) << c.label;
        EXPECT_LE(label->by + label->h, r.y + r.h) << c.label;
    }
}

// A pilot's line on the radio stands clear of the battle's turn buttons: its portrait and the name
// plate under it would otherwise hide Undo Move just when the player wants to take a move back.
TEST_F(BattleScreenTest, TheRadioPortraitLeavesTheTurnButtonsClear)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.actions = 1;
    b.fUndoSlide = 1.0f;
    Frame(b);
    Record(b);
    const Point at = b.board->GetVoicePortrait(Mech(b, 0)->GetId());
    // The portrait's frame (122 square) with the name plate under it: 145 high.
    const Rect2D portrait(at, 122, 145);
    const std::pair<const char*, const Button*> buttons[] = {
        {"undo move", &b.undoButton}, {"end turn", &b.endTurnButton}, {"reset turn", &b.undoTurnButton}};
    for (const auto& [name, button] : buttons) {
        const Rect2D& o = button->hitRect;
        if (o.w <= 0)
            continue;
        EXPECT_TRUE(portrait.x >= o.x + o.w || o.x >= portrait.x + portrait.w || portrait.y >= o.y + o.h ||
                    o.y >= portrait.y + portrait.h)
            << name << " at " << o.x << "," << o.y << " " << o.w << "x" << o.h << " lies under the portrait at " << at.x
            << "," << at.y;
    }
    EXPECT_GT(b.undoButton.hitRect.w, 0) << "the undo button has its place";
}

// A click on the reset button where it is drawn asks the reset question, in words, and the
// question stays up through the button's release and the frames after it until it is answered;
// Yes then starts the reset. Drawn beside the campaign's grid the button stands elsewhere than on
// the battle's own grid, and the click must find it there too.
TEST_F(BattleScreenTest, ClickingTheResetButtonAsksAndTheQuestionStaysUntilAnswered)
{
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    Logged([] { CreateProfile("Resetter", false); });
    ASSERT_TRUE(HasCurrentProfile());
    ASSERT_TRUE(WriteUserFile(GetProfileFolder() + "undoSave.lua", "-- turn start\n"));
    for (bool campaignGrid : {false, true}) {
        SCOPED_TRACE(campaignGrid ? "campaign grid" : "own grid");
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        PowerBar campaign(5, 7);
        if (campaignGrid)
            b.grid = &campaign;
        b.actions = 1;
        b.fUndoSlide = 1.0f;
        ASSERT_TRUE(b.CanResetTurn());
        Record(b);
        const Rect2D r = b.undoTurnButton.hitRect;
        ASSERT_GT(r.w, 0);
        // It stands clear of the other two buttons.
        for (const Button* other : {&b.undoButton, &b.endTurnButton}) {
            const Rect2D& o = other->hitRect;
            EXPECT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h)
                << "the reset button " << r.x << "," << r.y << " " << r.w << "x" << r.h << " over another at " << o.x
                << "," << o.y;
        }
        // Pointed at the middle of the part of the button that the undo button beside it leaves.
        const int left = std::max(r.x, b.undoButton.hitRect.x + b.undoButton.hitRect.w);
        ASSERT_LT(left, r.x + r.w);
        MoveTo(b, (left + r.x + r.w) / 2, r.y + r.h / 2);
        Frame(b);
        Record(b);
        // A person's click: pressed, held over a few frames, released.
        b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
        for (int i = 0; i < 3; ++i) {
            Frame(b);
            Record(b);
        }
        b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
        for (int i = 0; i < 5; ++i) {
            Frame(b);
            Record(b);
        }
        ASSERT_TRUE(b.confirmBox.IsOpen());
        EXPECT_EQ(b.confirmBox.text, "Reset_Turn");
        EXPECT_TRUE(IsText(b.confirmBox.text));
        // Its words are drawn (their first line at least), not the id.
        EXPECT_FALSE(Drew("Reset_Turn"));
        const std::string opening = GetText("Reset_Turn").substr(0, 12);
        bool wordsDrawn = false;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_TEXT && call.image.find(opening) != std::string::npos)
                wordsDrawn = true;
        EXPECT_TRUE(wordsDrawn) << opening;
        // Every language has words for it, never the id.
        for (const char* language : {"Arabic", "Thai", "Chinese_Simplified"}) {
            EXPECT_NE(GetLanguageText(language, "Reset_Turn"), "Reset_Turn") << language;
            EXPECT_FALSE(GetLanguageText(language, "Reset_Turn").empty()) << language;
        }
        EXPECT_EQ(b.iState, PHASE_PLAYER);
        EXPECT_FALSE(b.bResetPending);

        b.confirmBox.Layout();
        const Rect2D yes = b.confirmBox.yesButton.hitRect;
        MoveTo(b, yes.x + yes.w / 2, yes.y + yes.h / 2);
        Click(b);
        Frame(b);
        EXPECT_FALSE(b.confirmBox.IsOpen());
        EXPECT_TRUE(b.bResetPending);
        EXPECT_EQ(b.actions, 0);
        b.SetGrid(&b.ownGrid);
    }
}

// The keyboard's reset key and the controller's Back ask the same question as the button.
TEST_F(BattleScreenTest, TheResetKeyAndTheControllersBackAskTheResetQuestion)
{
    struct Case {
        const char* name;
        std::function<void(BoardPlayer&)> press;
    };
    const Case cases[] = {
        {"reset key", [](BoardPlayer& b) { b.OnKey(1, GetHotkey(HOTKEY_RESET).firstKey); }},
        {"controller Back",
         [](BoardPlayer& b) {
             SetGamepadInputMode();
             b.OnControllerButton(INPUT_PRESSED, SDL_CONTROLLER_BUTTON_BACK);
         }},
    };
    // A turn can be reset only when its start was saved.
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    Logged([] { CreateProfile("Resetter", false); });
    ASSERT_TRUE(WriteUserFile(GetProfileFolder() + "undoSave.lua", "-- turn start\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        b.actions = 1;
        b.fUndoSlide = 1.0f;
        ASSERT_TRUE(b.CanResetTurn());
        c.press(b);
        Frame(b);
        ResetInputMode();
        ASSERT_TRUE(b.confirmBox.IsOpen());
        EXPECT_EQ(b.confirmBox.text, "Reset_Turn");
        b.confirmBox.Close();
    }
}

// A keyboard player closes the battle's tip with Return or Space, as the controller's A does, also
// in the enemy turn that waits for it; the Space that closes a tip ends no turn, and a tip that must
// stay leaves Space to end the turn. The slideshow closes on the same keys.
TEST_F(BattleScreenTest, ReturnOrSpaceCloseTheTipAndTheSlideshow)
{
    struct Case {
        const char* name;
        SDL_Keycode key;
        bool stays;
        int phase;
        bool closed;
        int after;
    };
    const Case cases[] = {
        {"Return", SDLK_RETURN, false, PHASE_PLAYER, true, PHASE_PLAYER},
        {"Space, the end-turn key", SDLK_SPACE, false, PHASE_PLAYER, true, PHASE_PLAYER},
        {"Return in the enemy turn", SDLK_RETURN, false, PHASE_ENEMY, true, PHASE_ENEMY},
        // (The turn's end then takes the tip away.)
        {"Space over a tip that stays", SDLK_SPACE, true, PHASE_PLAYER, true, PHASE_END_TURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("no_confirm", 1);
        b.tips.clear();
        if (c.stays)
            b.AddPermaTip("Tutorial_Pod", Point(2, 2));
        else
            b.AddTip("Tutorial_Pod", Point(2, 2));
        ASSERT_EQ(b.tips.size(), 1u);
        b.iState = c.phase;
        b.OnKey(INPUT_PRESSED, c.key);
        b.OnKey(INPUT_RELEASED, c.key);
        EXPECT_EQ(b.tips.front().IsClosed(), c.closed);
        EXPECT_EQ(b.iState, c.after);
        b.tips.clear();
        b.iState = PHASE_PLAYER;
        b.tutorialAnim.Open(1);
        b.OnKey(INPUT_PRESSED, c.key);
        b.OnKey(INPUT_RELEASED, c.key);
        EXPECT_FALSE(b.tutorialAnim.IsOpen());
    }
    SetSetting("no_confirm", 0);
}

TEST_F(BattleScreenTest, HoveringEndTurnFlashesTheUnitsThatCanStillActOnce)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Record(b);
    Rect2D r = b.endTurnButton.hitRect;
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    Frame(b);
    Frame(b);
    EXPECT_EQ(Count(b, "/ui/battle/actions_available"), 1);
    EXPECT_EQ(Mech(b, 0)->alert.GetId(), "Alert_Action");
    // The flash is the mech's outline colour, and it lasts through the board's drawing.
    b.board->Render(0);
    EXPECT_EQ(Mech(b, 0)->tint.b, 52.0f);
    MoveTo(b, 5, 5);
    Frame(b);
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    Frame(b);
    EXPECT_EQ(Count(b, "/ui/battle/actions_available"), 2);
}

// ---------------------------------------------------------------- the whole layer

TEST_F(BattleScreenTest, InterfaceLayerDrawsInItsOrderAndFadesIn)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.fInterfaceAlpha = 0.0f;
    b.fUndoSlide = 1.0f;
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    b.tips.front().openAnim.Stop();
    b.tips.front().opened = true;
    Record(b);
    EXPECT_NEAR(b.fInterfaceAlpha, 4.0f * 0.0625f * 1.5f, 0.001f);
    int undo = TextIndex("Undo Move");
    int env = TextIndex("Rockfall");
    int order = TextIndex("ATTACK");
    int tip = TextIndex("Environment");
    ASSERT_GE(undo, 0);
    ASSERT_GE(env, 0);
    ASSERT_GE(order, 0);
    ASSERT_GE(tip, 0);
    EXPECT_LT(undo, env);
    EXPECT_LT(env, order);
    EXPECT_LT(order, tip) << "tips come over the panels";

    b.bHideInterface = true;
    Record(b);
    EXPECT_TRUE(rec.calls.empty());
}

// With the debug setting every 30th frame also draws the interface into a layout check; the
// undo buttons' slide, the end-turn pulse and the enemy-activity warning still move once a frame,
// and the warning's sound plays once.
TEST_F(BattleScreenTest, TheLayoutCheckTakesNoTimeFromTheInterface)
{
    struct Restore {
        float delta = g_fFrameDelta;
        ~Restore()
        {
            g_fFrameDelta = delta;
            SetSetting("debug", 0);
        }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("debug", 1);
    // A short frame, so that nothing reaches its end within the frames drawn.
    g_fFrameDelta = 0.1f;
    const float seconds = 0.1f * 0.0625f;
    const int frames = 31;
    // The player's turn after an action with every unit done: the buttons slide in and end turn pulses.
    b.actions = 1;
    b.EndUnitTurns();
    struct Case {
        const char* what;
        int phase;
    };
    for (const Case& c : {Case{"player turn", PHASE_PLAYER}, Case{"enemy turn", PHASE_ENEMY}}) {
        b.iState = c.phase;
        b.fInterfaceAlpha = 1.0f;
        b.fUndoSlide = 0.0f;
        b.fEnemyWarningAlpha = 0.0f;
        b.endTurnPulse.Stop();
        b.iLayoutCheckFrames = 0;
        const int warnings = Count(b, "/ui/battle/enemy_activity_warning");
        for (int i = 0; i < frames; ++i)
            Record(b);
        // The 30th and 31st frames were recorded and found moving (the sliding buttons, the
        // warning fading in): the check goes on trying the next frames.
        EXPECT_EQ(b.iLayoutCheckFrames, frames) << c.what << ": the check ran from the 30th frame";
        const bool player = c.phase == PHASE_PLAYER;
        EXPECT_NEAR(b.fUndoSlide, player ? frames * seconds * 1.5f : 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(b.endTurnPulse.GetTime(), player ? frames * seconds : 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(b.fEnemyWarningAlpha, player ? 0.0f : frames * seconds * 1.5f, 1e-4f) << c.what;
        EXPECT_EQ(Count(b, "/ui/battle/enemy_activity_warning") - warnings, player ? 0 : 1) << c.what;
    }
    b.iState = PHASE_PLAYER;
}

// A tip unfolds over a few frames as a frame with nothing in it yet: the check, tried on every one
// of them, judges none (a run's timing decides which of them it would meet), and judges the frame
// once the tip stands with its text, finding nothing.
TEST_F(BattleScreenTest, TheLayoutCheckJudgesATipOnlyOnceItStands)
{
    struct Restore {
        ~Restore() { SetSetting("debug", 0); }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("debug", 1);
    b.fInterfaceAlpha = 1.0f;
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    TipWindow& tip = b.tips.front();
    test_support::LogCapture logged;
    int emptyWhileOpening = 0;
    for (int i = 0; i < 200 && tip.openAnim.IsRunning(); ++i) {
        tip.Update();
        b.iLayoutCheckFrames = 29;
        Record(b);
        for (const LayoutFault& f : rec.LayoutFaults())
            emptyWhileOpening += f.what == "empty frame" ? 1 : 0;
        EXPECT_EQ(b.iLayoutCheckFrames, 30) << "frame " << i << " of the tip's flight was judged";
    }
    ASSERT_FALSE(tip.openAnim.IsRunning());
    ASSERT_GT(emptyWhileOpening, 0) << "the unfolding tip shows an empty frame";
    // Standing: the first frame is compared with the last of the flight, the next is judged.
    for (int i = 0; i < 3 && b.iLayoutCheckFrames != 0; ++i) {
        tip.Update();
        Record(b);
    }
    EXPECT_EQ(b.iLayoutCheckFrames, 0) << "the standing tip's frame was judged";
    ASSERT_TRUE(Drew("Environment"));
    EXPECT_EQ(logged.Take().find("Layout fault"), std::string::npos);
}

TEST_F(BattleScreenTest, InfoModeOverAnEmptySpaceSaysSo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Point empty(-1, -1);
    for (int x = 0; x < 8 && empty.x < 0; ++x)
        for (int y = 0; y < 8; ++y)
            if (!b.board->IsPawnSpace(Point(x, y))) {
                empty = Point(x, y);
                break;
            }
    b.hover = empty;
    b.bInfoHeld = true;
    Record(b);
    EXPECT_TRUE(Drew("No unit here"));
}

// Holding the info key, or showing the attack order, shows every unit's health bar; otherwise a
// unit nobody points at or selected shows none.
TEST_F(BattleScreenTest, InfoKeyAndTheAttackOrderShowEveryHealthBar)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.DeselectPawn();
    MoveTo(b, 5, 5);
    int living = 0;
    for (Pawn* p : b.board->pawns)
        if (!p->IsDead())
            ++living;
    ASSERT_GE(living, 4);
    // The places of the bars' dark backgrounds (a space with a full preview mark draws its
    // layer twice, so a bar may be drawn twice in one place).
    auto bars = [&] {
        Frame(b);
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.board->RenderOverlay();
        std::set<std::pair<int, int>> at;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_RECT && std::fabs(c.colour.r - 13.0f / 255.0f) < 0.01f &&
                std::fabs(c.colour.b - 23.0f / 255.0f) < 0.01f)
                at.insert({static_cast<int>(c.sx), static_cast<int>(c.sy)});
        return static_cast<int>(at.size());
    };
    EXPECT_EQ(bars(), 0);
    b.bInfoHeld = true;
    EXPECT_EQ(bars(), living);
    EXPECT_TRUE(b.board->bShowAllBars);
    b.bInfoHeld = false;
    EXPECT_EQ(bars(), 0);

    Rect2D r = b.orderOverlay.GetRect();
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_TRUE(b.orderOverlay.IsHovered());
    Frame(b);
    EXPECT_EQ(bars(), living) << "the numbered attacks are read against the bars";
    MoveTo(b, 5, 5);
    Frame(b);
    EXPECT_EQ(bars(), 0);
}

// ---------------------------------------------------------------- lava tiles

TEST_F(BattleScreenTest, LavaTilesSaveLoadAndRiseOnce)
{
    LavaTile tile;
    tile.SetTile("2");
    tile.SetCracked();
    tile.tentacle = true;
    LuaWriter w;
    w.BeginTable("tile");
    tile.Save(w);
    w.EndTable();
    ASSERT_TRUE(g_ActiveLua.RunDataString(w.text, "tile"));
    LavaTile loaded;
    loaded.Load(LuaTable("tile"));
    EXPECT_EQ(loaded.id, "2");
    EXPECT_TRUE(loaded.cracked);
    EXPECT_FALSE(loaded.tentacle) << "a cracked tile comes back without its tentacle";

    LavaTile rising;
    rising.SetTile("1");
    for (int i = 0; i < 20; ++i) {
        LavaTile t;
        t.SetTile("3");
        t.ShowTentacle();
        EXPECT_GE(t.slowFrameTime, 0.1f);
        EXPECT_LE(t.slowFrameTime, 0.1191f);
        EXPECT_GE(t.fastFrameTime, 0.05f);
        EXPECT_LE(t.fastFrameTime, 0.0691f);
    }
    rising.ShowTentacle();
    float slow = rising.slowFrameTime;
    rising.ShowTentacle();
    EXPECT_EQ(rising.slowFrameTime, slow) << "a second call changes nothing";

    LavaTile blank;
    blank.tentacle = true;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        blank.Draw(false, 0, 0);
    }
    EXPECT_TRUE(rec.calls.empty());
}

// The armed weapon's target area is kept between frames and asked of the weapon's script again only
// when the board, the unit or the aim changes: an unchanged board asks nothing, and a space turned
// to mountain under the armed move leaves the marked area at once, as does the unit moved.
TEST_F(BattleScreenTest, TheArmedWeaponsPreviewFollowsEveryBoardChange)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    ASSERT_NE(mech, nullptr);
    Select(b, mech);
    mech->ArmWeapon(0);
    b.hover = Point(-1, -1);
    b.board->cursorSpace = Point(-1, -1);
    const GL_Color moveColour(50, 255, 50, 0.25f);
    auto marked = [&] {
        std::set<std::pair<int, int>> spaces;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const GL_Color& c = b.board->GetSpace(x, y).markColors[0];
                if (c.r == moveColour.r && c.g == moveColour.g && c.b == moveColour.b)
                    spaces.insert({x, y});
            }
        return spaces;
    };
    Frame(b);
    const auto before = marked();
    ASSERT_FALSE(before.empty()) << "the armed move marks its reachable spaces";

    // Unchanged frames reuse the area.
    int asked = b.weaponPreview.Computations();
    for (int i = 0; i < 5; ++i)
        Frame(b);
    EXPECT_EQ(b.weaponPreview.Computations(), asked) << "nothing changed, nothing is asked again";
    EXPECT_EQ(marked(), before);

    // A marked space becomes a mountain: it leaves the area on the next frame.
    Point changed(-1, -1);
    for (const auto& p : before)
        if (Point(p.first, p.second) != mech->GetSpace() && !b.board->IsPawnSpace(Point(p.first, p.second))) {
            changed = Point(p.first, p.second);
            break;
        }
    ASSERT_TRUE(b.board->IsValid(changed));
    const int terrain = b.board->GetTerrain(changed);
    b.board->SetTerrain(changed, TERRAIN_MOUNTAIN);
    Frame(b);
    auto after = marked();
    EXPECT_EQ(after.count({changed.x, changed.y}), 0u) << "the mountain at " << changed.GetString() << " is not reachable";
    EXPECT_EQ(mech->GetSkill(0)->GetStoredArea(), mech->GetTargetArea(0, mech->GetSpace()))
        << "the weapon's stored area is the script's";

    // Back to its terrain, the space is marked again.
    b.board->SetTerrain(changed, terrain);
    Frame(b);
    EXPECT_EQ(marked(), before);

    // The unit itself moved: the area is the one around its new space.
    Point to(-1, -1);
    for (const auto& p : before)
        if (!b.board->IsPawnSpace(Point(p.first, p.second)))
            to = Point(p.first, p.second);
    ASSERT_TRUE(b.board->IsValid(to));
    mech->SetSpace(to);
    Frame(b);
    std::set<std::pair<int, int>> expected;
    for (const Point& p : mech->GetTargetArea(0, to))
        expected.insert({p.x, p.y});
    EXPECT_EQ(marked(), expected);
}

// ---------------------------------------------------------------- touch play

// The first touch on a target only marks it; the unit box then offers its fire button, and a tap on
// the button fires at the marked space.
TEST_F(BattleScreenTest, ATouchedTargetIsFiredAtFromTheUnitBoxsButton)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    const Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    Pawn* enemy = b.board->GetPawn(target);
    ASSERT_NE(enemy, nullptr);
    MarkTutorialSeen("Tutorial_TouchAgain");
    SetTouchInputMode();
    Tap(b, b.board->SpaceCenter(mech->GetSpace().x, mech->GetSpace().y));
    Frame(b);
    ASSERT_EQ(b.selectedPawn, mech);
    b.pawnBox.ArmSlot(0);
    ASSERT_EQ(mech->GetArmedWeapon(), 1);
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmEnabled) << "no target is marked yet";

    const int health = enemy->GetHealth();
    Tap(b, b.board->SpaceCenter(target.x, target.y));
    Frame(b);
    EXPECT_EQ(enemy->GetHealth(), health) << "the first touch only marks";
    EXPECT_EQ(b.highlightSpaces, std::vector<Point>{target});
    EXPECT_TRUE(b.board->GetSpace(target).bTargetZone);
    ASSERT_TRUE(b.pawnBox.confirmEnabled);
    const int predicted = enemy->predictedDamage;
    ASSERT_GT(predicted, 0);
    Record(b);
    EXPECT_TRUE(Drew(GetText("Button_Confirm_Touch_Shot")));

    const Rect2D& r = b.pawnBox.confirmButton.hitRect;
    Tap(b, Point(b.pawnBox.anchor.x + r.x + r.w / 2, b.pawnBox.anchor.y + r.y + r.h / 2));
    EXPECT_EQ(b.hover, target) << "a touch on the unit box keeps the marked space";
    EXPECT_TRUE(b.pawnBox.confirmRequested);
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmRequested) << "the press is consumed";
    EXPECT_EQ(b.actions, 1);
    EXPECT_TRUE(b.highlightSpaces.empty() || !b.board->IsValid(b.highlightSpaces.front()));
    Settle(b);
    EXPECT_EQ(enemy->GetHealth(), std::max(0, health - predicted));
}

// A press of the fire button that is no longer offered (the mark went away) fires nothing.
TEST_F(BattleScreenTest, APressOfTheFireButtonNoLongerOfferedIsDropped)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    const Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    SetTouchInputMode();
    Select(b, mech);
    b.pawnBox.ArmSlot(0);
    b.hover = target;
    mech->SetTarget(target);
    b.pawnBox.confirmRequested = true;
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmRequested);
    EXPECT_TRUE(b.highlightSpaces.empty()) << "the press did not act on the hovered space";
    EXPECT_EQ(b.actions, 0);
}

// Every frame the battle reads the fingers: two make a gesture the board is told of, none ends a
// drag, and outside touch play no touched target stays marked.
TEST_F(BattleScreenTest, TheBattleFollowsTheFingersAndDropsTouchMarksOutsideTouchPlay)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const Point marked(3, 3);
    const Point dragStart(400, 300);
    struct Case {
        const char* what;
        int mode;
        int fingers;
        bool twoFingers;
        bool marksKept;
        bool dragKept;
    };
    for (const Case& c : {Case{"touch, two fingers", INPUT_TOUCH, 2, true, true, true},
                          Case{"touch, one finger", INPUT_TOUCH, 1, false, true, true},
                          Case{"touch, none", INPUT_TOUCH, 0, false, true, false},
                          Case{"mouse, two fingers", INPUT_MOUSE, 2, false, false, true},
                          Case{"controller, none", INPUT_GAMEPAD, 0, false, false, false}}) {
        if (c.mode == INPUT_TOUCH)
            SetTouchInputMode();
        else if (c.mode == INPUT_GAMEPAD)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        g_FingersDown = c.fingers;
        b.highlightSpaces = {marked};
        b.board->GetSpace(marked).bTargetZone = true;
        b.touchStart = dragStart;
        Frame(b);
        EXPECT_EQ(b.board->bTwoFingers, c.twoFingers) << c.what;
        EXPECT_EQ(b.board->GetSpace(marked).bTargetZone, c.marksKept) << c.what;
        EXPECT_EQ(b.highlightSpaces.empty(), !c.marksKept) << c.what;
        EXPECT_EQ(b.touchStart, c.dragKept ? dragStart : Point(-1, -1)) << c.what;
    }
}

// Each change of side puts a touch player's pointer off the board; a mouse keeps its place.
TEST_F(BattleScreenTest, TheTurnPhasesLiftATouchPointer)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const Point pointer(500, 400);
    for (bool touch : {true, false}) {
        if (touch)
            SetTouchInputMode();
        else
            SetMouseInputMode();
        for (int phase : {PHASE_END_TURN, PHASE_ENEMY, PHASE_PLAYER}) {
            SetMousePosition(pointer);
            b.SetPhase(phase);
            ASSERT_EQ(b.iState, phase);
            EXPECT_EQ(GetMousePosition(), touch ? Point(-1, -1) : pointer) << "phase " << phase << " touch " << touch;
        }
    }
}

}  // namespace

// The island's tile set is what the board's spaces draw: its ground, water and mountain pictures are
// loaded with the battle, not only its name recorded. The sample has its own volcano set; an
// island whose set lacks a picture borrows the grass one.
TEST_F(BattleScreenTest, TheBattleLoadsItsIslandsTilePictures)
{
    struct Case {
        const char* island;
        const char* groundFrom;
    };
    for (const Case& c : {Case{"volcano", "tiles_volcano"}, Case{"grass", "tiles_grass"}, Case{"sand", "tiles_grass"},
                          Case{"volcano", "tiles_volcano"}}) {
        SetTileset(c.island);
        BoardPlayer& b = NewBattle("Mission_Purge");
        b.LoadCustomTiles();
        EXPECT_EQ(b.sCustomTile, std::string("tiles_") + c.island);
        const ImageData* ground = ResourceControl::GetImage(std::string("combat/") + c.groundFrom + "/ground_0.png");
        ASSERT_NE(ground, ResourceControl::GetNullImage()) << c.groundFrom;
        EXPECT_EQ(GetTileImages().ground, ground) << c.island;
        EXPECT_EQ(GetTileImages().mountain[0],
                  GetTilesetImage("mountain_0.png", std::string("tiles_") + c.island))
            << c.island;
    }
    const ImageData* grassGround = ResourceControl::GetImage("combat/tiles_grass/ground_0.png");
    EXPECT_NE(GetTileImages().ground, grassGround) << "the volcano ground differs from the grass one";
}

// The training battle draws none of the three buttons; the campaign's tutorial mission and the
// editor's test battle keep the end-turn and undo buttons and lose only the reset button.
TEST_F(BattleScreenTest, TheTutorialsHideTheirTurnButtons)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    struct Case {
        bool tutorial, tutorialMission, editorTest;
        bool endAndUndo, reset;
    };
    for (const Case& c : {Case{false, false, false, true, true}, Case{false, true, false, true, false},
                          Case{false, false, true, true, false}, Case{true, false, false, false, false}}) {
        b.bTutorial = c.tutorial;
        b.bTutorialMission = c.tutorialMission;
        b.bEditorTest = c.editorTest;
        b.fUndoSlide = 1.0f;
        Record(b);
        std::string where = std::to_string(c.tutorial) + std::to_string(c.tutorialMission) + std::to_string(c.editorTest);
        EXPECT_EQ(Drew(GetText("Button_EndTurn")), c.endAndUndo) << where;
        EXPECT_EQ(Drew(GetText("Button_Undo")), c.endAndUndo) << where;
        EXPECT_EQ(Drew(GetText("Button_UndoTurn")), c.reset) << where;
    }
    b.bTutorial = b.bTutorialMission = b.bEditorTest = false;
}

// With the controller the turn's buttons become a row of hint boxes; on a stretched screen the last
// one (the info box) gives way only when the unit-order box before it starts in the middle of the
// screen, whatever the unit-order box's own width.
TEST_F(BattleScreenTest, OnAStretchedScreenTheInfoHintGivesWayByWhereTheUnitOrderHintStarts)
{
    struct RestoreScreen {
        ~RestoreScreen()
        {
            ResetScreen();
            SetSetting("stretched", 0);
        }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    // The glyph of a box of the row, drawn 6 units in from the box's corner; null when not drawn.
    auto rowGlyph = [&](const std::string& image) -> const DrawCall* {
        for (const DrawCall* call : rec.FindAll("gamepad/" + image))
            if (call->y == static_cast<float>(b.endTurnButton.hitRect.y - 47 + 6))
                return call;
        return nullptr;
    };
    Record(b);
    const DrawCall* order = rowGlyph("button_rs.png");
    ASSERT_NE(order, nullptr);
    ASSERT_NE(rowGlyph("button_lb.png"), nullptr);
    const int orderStart = static_cast<int>(order->x) - 6;
    SetSetting("stretched", 1);
    struct Case {
        int middleLessFifty;  // the screen's middle less 50, against the unit-order box's start
        bool infoShown;
    };
    for (const Case& c : {Case{orderStart + 2, true}, Case{orderStart - 2, false}}) {
        const int width = 2 * (c.middleLessFifty + 50);
        g_RenderWidth = width;
        g_RenderAspect = static_cast<float>(width) / 720.0f;
        Record(b);
        ASSERT_NE(rowGlyph("button_rs.png"), nullptr) << width;
        EXPECT_EQ(rowGlyph("button_lb.png") != nullptr, c.infoShown) << width;
    }
}

// The radio speaks over the board and the panels but under the question about units that could
// still act, and not at all in the editor's test battle; a fallen campaign grid's panel is drawn a
// second time over the banner. Under automatic turns the battle draws nothing but still marks its
// radio as in battle.
TEST_F(BattleScreenTest, TheRadioAndAFallenGridStandBetweenTheBannerAndTheQuestion)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 0);
    b.EndTurnPressed();
    ASSERT_TRUE(b.confirmBox.IsOpen());
    b.radio.AddLine("Radio check over the board", "", 100, 100, 100, 100, "");
    for (int i = 0; i < 3; ++i)
        b.radio.Update();
    ASSERT_TRUE(b.radio.IsBusy());
    auto radioIndex = [&] {
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image.find("Radio check") != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    Record(b);
    int radio = radioIndex();
    int question = TextIndex("Can still act:");
    ASSERT_GE(radio, 0);
    ASSERT_GE(question, 0);
    EXPECT_LT(radio, question) << "the radio covered the question";
    EXPECT_LT(TextIndex(GetText("Button_EndTurn")), radio);
    EXPECT_TRUE(b.radio.bInBattle);

    b.bEditorTest = true;
    Record(b);
    EXPECT_LT(radioIndex(), 0) << "the editor's test battle has no radio";
    b.bEditorTest = false;

    struct Case {
        int power;
        int panels;
    };
    for (const Case& c : {Case{3, 1}, Case{0, 2}}) {
        PowerBar campaign(c.power, 7);
        b.grid = &campaign;
        Record(b);
        std::string defence = std::to_string(campaign.GetDefense()) + "%";
        int drawn = 0, last = -1;
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == defence) {
                ++drawn;
                last = static_cast<int>(i);
            }
        EXPECT_EQ(drawn, c.panels) << "power " << c.power;
        if (c.power == 0) {
            EXPECT_GT(last, TextIndex(GetText("Button_EndTurn"))) << "the fallen grid is drawn on top";
        }
        b.grid = &b.ownGrid;
    }

    b.radio.bInBattle = false;
    b.bAutoTurns = true;
    Record(b);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(b.radio.bInBattle);
    b.bAutoTurns = false;
}

// The board keeps no hover under a tip's box, under the unit panel or while the tutorial slideshow
// is open, so that an armed weapon never aims at a space the player cannot see; a unit hovered in
// the unit list marks its own space.
TEST_F(BattleScreenTest, TheBoardHasNoHoverUnderTheInterface)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Select(b, Mech(b, 0));
    Record(b);
    // A pointer spot over the board, under a tip pointing at a board space (the first whose tip box
    // stands over the board at this screen size), and one under the unit panel, when the panel
    // reaches over the board.
    Point tipSpace(-1, -1), underTip(-1, -1);
    for (int y = 0; y < 8 && tipSpace.x < 0; ++y)
        for (int x = 0; x < 8 && tipSpace.x < 0; ++x) {
            b.tips.clear();
            b.AddTip("Tutorial_Pod", Point(x, y));
            TipWindow& tip = b.tips.front();
            tip.UpdatePosition();
            Point centre(tip.rect.x + tip.rect.w / 2, tip.rect.y + tip.rect.h / 2);
            if (b.board->IsValid(b.board->ScreenToSpace(centre.x, centre.y))) {
                tipSpace = Point(x, y);
                underTip = centre;
            }
        }
    ASSERT_GE(tipSpace.x, 0) << "some tip stands over the board";
    Point underPanel(-1, -1);
    for (int y = 0; y < ScreenSizeY() && underPanel.x < 0; y += 4)
        for (int x = 0; x < ScreenSizeX() && underPanel.x < 0; x += 4)
            if (b.pawnBox.IsMouseOver(x, y) && b.board->IsValid(b.board->ScreenToSpace(x, y)))
                underPanel = Point(x, y);
    b.tips.clear();

    struct Case {
        const char* what;
        std::function<void()> open, close;
        Point at;
    };
    std::vector<Case> cases = {
        {"a tip", [&] { b.AddTip("Tutorial_Pod", tipSpace); b.tips.front().UpdatePosition(); },
         [&] { b.tips.clear(); }, underTip},
        {"the slideshow", [&] { b.tutorialAnim.Open(0); }, [&] { b.tutorialAnim.Close(); }, underTip},
    };
    if (underPanel.x >= 0)
        cases.push_back({"the unit panel", [] {}, [] {}, underPanel});
    for (const Case& c : cases) {
        if (std::string(c.what) != "the unit panel") {
            MoveTo(b, c.at.x, c.at.y);
            EXPECT_TRUE(b.board->IsValid(b.hover)) << c.what << ": the spot is on the board when nothing covers it";
        }
        c.open();
        MoveTo(b, c.at.x, c.at.y);
        EXPECT_EQ(b.hover, Point(-1, -1)) << c.what;
        c.close();
    }

    Frame(b);
    Record(b);
    ASSERT_FALSE(b.pawnList.rowRects.empty());
    const Rect2D& row = b.pawnList.rowRects[2];
    Pawn* listed = b.pawnList.units[2];
    b.board->GetSpace(listed->GetSpace().x, listed->GetSpace().y).SetSelected(false);
    MoveTo(b, row.x + 10, row.y + 10);
    EXPECT_EQ(b.hoverPawn, listed);
    EXPECT_TRUE(b.board->GetSpace(listed->GetSpace().x, listed->GetSpace().y).IsSelected());
}

// A click on the attack order's button keeps the order open after the pointer has left; a second
// click on it, or a click anywhere else, lets it close.
TEST_F(BattleScreenTest, AClickKeepsTheAttackOrderOpen)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Rect2D r = b.orderOverlay.GetRect();
    ASSERT_GT(r.w, 0);
    Point empty(-1, -1);
    for (int x = 0; x < 8 && empty.x < 0; ++x)
        for (int y = 0; y < 8 && empty.x < 0; ++y)
            if (!b.board->GetPawn(Point(x, y)))
                empty = b.board->SpaceCenter(x, y);
    ASSERT_GE(empty.x, 0);
    auto shownAway = [&] {
        MoveTo(b, empty.x, empty.y);
        Frame(b);
        Record(b);
        return b.board->turnOrderStart == b.orderOverlay.CountSteps() && Drew("Enemy attacks");
    };
    struct Step {
        const char* what;
        bool onButton;
        bool shown;
    };
    for (const Step& s : {Step{"a click on the button keeps it", true, true}, Step{"a second click lets it go", true, false},
                          Step{"kept again", true, true}, Step{"a click elsewhere closes it", false, false}}) {
        if (s.onButton)
            MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
        else
            MoveTo(b, empty.x, empty.y);
        Click(b);
        EXPECT_EQ(shownAway(), s.shown) << s.what;
    }
    EXPECT_EQ(b.iState, PHASE_PLAYER);
}

// The tutorial battle has no attack order (its button is not drawn there): neither the held
// overlay key nor a pin left from before numbers the enemies or opens the panel.
TEST_F(BattleScreenTest, TheTutorialBattleShowsNoAttackOrder)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const int overlayKey = GetHotkey(HOTKEY_OVERLAY).firstKey;
    ASSERT_NE(overlayKey, -1);
    struct Case {
        const char* name;
        bool tutorial, held, pinned;
        bool shown;
    };
    for (const Case& c : {Case{"key held", false, true, false, true}, Case{"key held in the tutorial", true, true, false, false},
                          Case{"pinned", false, false, true, true}, Case{"pinned in the tutorial", true, false, true, false}}) {
        b.bTutorial = c.tutorial;
        b.orderOverlay.pinned = c.pinned;
        if (c.held)
            b.OnKey(1, overlayKey);
        Frame(b);
        Record(b);
        EXPECT_EQ(b.board->turnOrderStart, c.shown ? b.orderOverlay.CountSteps() : -1) << c.name;
        EXPECT_EQ(b.orderOverlay.clicked, c.shown) << c.name;
        EXPECT_EQ(Drew("Enemy attacks"), c.shown) << c.name;
        if (c.held)
            b.OnKey(0, overlayKey);
        b.orderOverlay.pinned = false;
        b.bTutorial = false;
        Frame(b);
    }
}

// The tutorial slideshow takes the keys, but a held key let go while it is open is let go: the
// info cursor, every health bar and the attack order do not stay on after it closes.
TEST_F(BattleScreenTest, AKeyLetGoUnderTheSlideshowIsLetGo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    struct Case {
        const char* name;
        int slot;
        bool BoardPlayer::*held;
    };
    for (const Case& c : {Case{"info", HOTKEY_INFO, &BoardPlayer::bInfoHeld},
                          Case{"overlay", HOTKEY_OVERLAY, &BoardPlayer::bOverlayHeld}}) {
        const int key = GetHotkey(c.slot).firstKey;
        ASSERT_NE(key, -1) << c.name;
        b.OnKey(1, key);
        EXPECT_TRUE(b.*c.held) << c.name;
        b.tutorialAnim.Open(1);
        b.OnKey(0, key);
        b.tutorialAnim.Close();
        EXPECT_FALSE(b.*c.held) << c.name;
        Frame(b);
        EXPECT_FALSE(b.board->bShowAllBars) << c.name;
        EXPECT_EQ(b.board->turnOrderStart, -1) << c.name;
    }
    // Any other key is the slideshow's: the cycle key selects nobody under it.
    b.DeselectPawn();
    b.tutorialAnim.Open(1);
    b.OnKey(1, GetHotkey(HOTKEY_CYCLE).firstKey);
    EXPECT_EQ(b.selectedPawn, nullptr);
    b.tutorialAnim.Close();
}

// The options button answers the pointer only where it is drawn, at its one layout place: in
// deployment with a mouse it is not drawn, and a click on that corner opens nothing.
TEST_F(BattleScreenTest, TheOptionsButtonAnswersOnlyWhereItIsDrawn)
{
    // A layout of the modder's own moves the whole button.
    ASSERT_EQ(g_ActiveLua.RunString("AddLayout(\"GetImageLoc\", { options_battle = function() return Point(900, 300) end })"),
              "");
    struct Case {
        const char* name;
        bool deployment, touch;
        bool answers;
    };
    for (const Case& c : {Case{"player's turn", false, false, true}, Case{"deployment", true, false, false},
                          Case{"deployment by touch", true, true, true}}) {
        BoardPlayer* b = nullptr;
        if (c.deployment) {
            b = &NewBattle("Mission_Purge");
            ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_DEPLOYMENT && !b->IsBannerShowing(); }));
        } else {
            b = &PlayerTurn("Mission_Purge");
        }
        if (c.touch)
            SetTouchInputMode();
        Record(*b);
        const DrawCall* drawn = nullptr;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_IMAGE && call.image == "ui/options.png")
                drawn = &call;
        EXPECT_EQ(drawn != nullptr, c.answers) << c.name;
        if (drawn) {
            EXPECT_EQ(Point(static_cast<int>(drawn->x), static_cast<int>(drawn->y)), Point(900, 300)) << c.name;
        }
        MoveTo(*b, 910, 310);
        EXPECT_EQ(b->optionsButton.IsHovered(), c.answers) << c.name;
        UpdateGameEvents();
        Click(*b);
        UpdateGameEvents();
        EXPECT_EQ(GetGameEventCount(EVENT_OPEN_MENU) > 0, c.answers) << c.name;
        ResetInputMode();
    }
}

// In the developer mode a left click with Ctrl held is the developer's: it sends the selected
// unit through a rift to the space, or with nothing selected hits the space for 1. Without the
// developer mode it is an ordinary click.
TEST_F(BattleScreenTest, TheDevelopersCtrlClickRiftsTheSelectedUnitOrHitsTheSpace)
{
    struct Case {
        const char* name;
        int debug;
        bool selected;
        bool rift, hit;
    };
    for (const Case& c : {Case{"a unit selected", 1, true, true, false}, Case{"nothing selected", 1, false, false, true},
                          Case{"not the developer", 0, false, false, false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("debug", c.debug);
        Pawn* mech = Mech(b, 0);
        Pawn* target = nullptr;
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_ENEMY && !p->IsDead() && !p->IsArmored() && !p->IsShield())
                target = p;
        ASSERT_NE(target, nullptr) << c.name;
        if (c.selected)
            Select(b, mech);
        // The rift goes to an empty space; the hit is on the enemy.
        Point space = target->GetSpace();
        if (c.selected)
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y)
                    if (space == target->GetSpace() && !b.board->IsPawnSpace(Point(x, y)) &&
                        !b.board->IsBlocked(Point(x, y), mech->GetPathProf()))
                        space = Point(x, y);
        const int health = target->GetHealth();
        Point at = b.board->SpaceCenter(space.x, space.y);
        MoveTo(b, at.x, at.y);
        ASSERT_EQ(b.hover, space) << c.name;
        SDL_SetModState(KMOD_LCTRL);
        Click(b);
        SDL_SetModState(KMOD_NONE);
        EXPECT_EQ(mech->riftPoint == space, c.rift) << c.name;
        Settle(b);
        EXPECT_EQ(target->GetHealth(), c.hit ? health - 1 : health) << c.name;
        SetSetting("debug", 0);
    }
}

// A right click in the tutorial battle ends every unit's turn (the selection stays, as it always
// does there); elsewhere it only drops the selection.
TEST_F(BattleScreenTest, ARightClickEndsTheTurnsInTheTutorialAndDeselectsElsewhere)
{
    for (bool tutorial : {true, false}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        Pawn* mech = Mech(b, 0);
        Select(b, mech);
        b.bTutorial = tutorial;
        b.OnMouseButton(1, 3);
        b.OnMouseButton(2, 3);
        EXPECT_EQ(b.selectedPawn == mech, tutorial) << tutorial;
        int active = 0;
        for (Pawn* p : b.board->GetTeamPawns(TEAM_MECH))
            active += p->bActive ? 1 : 0;
        EXPECT_EQ(active, tutorial ? 0 : 3) << tutorial;
        b.bTutorial = false;
    }
}

// Once the turn has seen an action and no unit can act any more, the end-turn button pulses
// with one notification; a unit able to act again stops it, and the next time it pulses it is
// heard again.
TEST_F(BattleScreenTest, TheEndTurnButtonPulsesWithOneNotificationOnceNothingCanAct)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.fUndoSlide = 1.0f;
    b.actions = 1;
    const std::vector<Pawn*> mechs = b.board->GetTeamPawns(TEAM_MECH);
    auto setActive = [&](bool active) {
        for (Pawn* mech : mechs)
            mech->bActive = active;
    };
    struct Step {
        const char* what;
        bool active;
        bool pulses;
        int heard;  // notifications so far
    };
    for (const Step& s : {Step{"units can act", true, false, 0}, Step{"nothing can act", false, true, 1},
                          Step{"still nothing", false, true, 1}, Step{"a unit can act again", true, false, 1},
                          Step{"nothing again", false, true, 2}}) {
        setActive(s.active);
        for (int i = 0; i < 3; ++i)
            Record(b);
        EXPECT_EQ(b.endTurnPulse.IsRunning(), s.pulses) << s.what;
        EXPECT_EQ(Count(b, "/ui/battle/end_turn_notification"), s.heard) << s.what;
    }
}

// With a controller the context row names what the buttons would do on the cursor's space.
TEST_F(BattleScreenTest, TheControllerHintsNameWhatTheCursorWouldDo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    Pawn* other = Mech(b, 1);
    auto texts = [&] {
        std::vector<std::string> list;
        for (const auto& hint : b.GamepadHintList())
            list.push_back(hint.first);
        return list;
    };
    // Another unit under the cursor: select it.
    b.hoverPawn = other;
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_SelectUnit")});
    // The selected unit's move armed on a space it can reach: move there.
    b.selectedPawn = mech;
    b.hoverPawn = nullptr;
    Point reach(-1, -1);
    for (const Point& p : mech->GetTargetArea(0, mech->GetSpace()))
        if (!b.board->IsValid(reach) && !b.board->IsPawnSpace(p) && p != mech->GetSpace())
            reach = p;
    ASSERT_TRUE(b.board->IsValid(reach));
    mech->ArmWeapon(0);
    mech->SetTarget(reach);
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_MoveUnit")});
    // A weapon armed on an enemy it hits: fire, or cancel the shot.
    Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    mech->ArmWeapon(1);
    mech->SetTarget(target);
    EXPECT_EQ(texts(), (std::vector<std::string>{GetText("Gamepad_FireWeapon"), GetText("Gamepad_Cancel_Shot")}));
    // Nothing left to do after an action: end the turn.
    mech->ArmWeapon(-1);
    b.selectedPawn = nullptr;
    b.actions = 1;
    for (Pawn* m : b.board->GetTeamPawns(TEAM_MECH))
        m->bActive = false;
    Record(b);
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_End_Turn")});
}

// Every change of the hovered space is heard once, with the sound of what is there: a unit, a
// terrain other than road, else the plain one, which also marks the pointer leaving the board.
TEST_F(BattleScreenTest, EachNewHoverIsHeardOnceWithTheSoundOfWhatIsThere)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SoundControl::Reset();
    {
        test_support::LogCapture logged;
        SoundControl::Init();
        logged.Take();
    }
    SoundRuntime::System* runtime = SoundControl::GetRuntime();
    ASSERT_NE(runtime, nullptr);
    auto find = [&](const std::function<bool(const Point&)>& fits) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (!b.board->GetPawn(Point(x, y)) && fits(Point(x, y)))
                    return Point(x, y);
        return Point(-1, -1);
    };
    const Point unit = Mech(b, 0)->GetSpace();
    const Point road = find([&](const Point& p) { return b.board->GetTerrain(p) == TERRAIN_ROAD; });
    const Point other = find([&](const Point& p) { return b.board->GetTerrain(p) != TERRAIN_ROAD; });
    ASSERT_TRUE(b.board->IsValid(road));
    ASSERT_TRUE(b.board->IsValid(other));
    struct Step {
        const char* what;
        Point space;  // (-1, -1): a point off the board
        std::string sound;  // empty: none
    };
    const Step steps[] = {{"a unit", unit, "highlight_character_unit"},
                          {"the same space again", unit, ""},
                          {"road", road, "highlight_map_unit"},
                          {"other terrain", other, "highlight_terrain_unit"},
                          {"off the board", Point(-1, -1), "highlight_map_unit"},
                          {"still off the board", Point(-1, -1), ""}};
    int offBoardX = ScreenSizeX() - 3;
    for (const Step& step : steps) {
        size_t before = runtime->GetCalls().size();
        if (b.board->IsValid(step.space)) {
            Point c = b.board->SpaceCenter(step.space.x, step.space.y);
            MoveTo(b, c.x, c.y);
        } else {
            MoveTo(b, offBoardX--, ScreenSizeY() / 2);
        }
        ASSERT_EQ(b.hover, step.space) << step.what;
        // Sounds asked for in a frame start with the sound module's update.
        SoundControl::Update();
        std::vector<std::string> heard;
        const std::vector<SoundRuntime::RuntimeCall>& calls = runtime->GetCalls();
        for (size_t i = before; i < calls.size(); ++i)
            if (calls[i].kind == SoundRuntime::RuntimeCall::START && calls[i].path.find("/highlight_") != std::string::npos)
                heard.push_back(calls[i].path);
        std::vector<std::string> expected;
        if (!step.sound.empty())
            expected.push_back("event:/ui/battle/" + step.sound);
        EXPECT_EQ(heard, expected) << step.what;
    }
    SoundControl::Reset();
}

// Pointing at the environment's icon draws the marks of the spaces it will strike at full
// strength; moving off gives them back their usual see-through look.
TEST_F(BattleScreenTest, HoveringTheEnvironmentIconEmphasisesItsMarks)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    // The sample rockfall strikes without marking ahead; the space marks are cleared every frame,
    // so the mark is laid after each frame, as an environment's own update lays it.
    const Point marked(4, 4);
    const std::string mark = "combat/icons/icon_danger_glow.png";
    ASSERT_FALSE(b.board->GetSpace(marked.x, marked.y).IsSelected());
    Rect2D icon = b.envWarning.iconRect;
    auto markAlpha = [&] {
        b.board->MarkSpaceImage(marked, mark, GL_Color(255.0f, 255.0f, 255.0f, 1.0f));
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.board->Render(0);
        }
        float alpha = -1.0f;
        for (const DrawCall& c : rec.calls)
            if (c.image.find(mark) != std::string::npos)
                alpha = std::max(alpha, c.colour.a);
        return alpha;
    };
    struct Case {
        const char* what;
        Point at;
        bool emphasis;
    };
    for (const Case& c : {Case{"on the icon", Point(icon.x + icon.w / 2, icon.y + icon.h / 2), true},
                          Case{"off the icon", Point(5, ScreenSizeY() / 2), false}}) {
        MoveTo(b, c.at.x, c.at.y);
        Frame(b);
        EXPECT_EQ(IsMarkEmphasis(), c.emphasis) << c.what;
        float a = markAlpha();
        ASSERT_GE(a, 0.0f) << c.what << ": the mark is drawn";
        if (c.emphasis) {
            EXPECT_FLOAT_EQ(a, 1.0f) << c.what;
        } else {
            EXPECT_LT(a, 1.0f) << c.what;
        }
    }
}

// A weapon armed on the unit panel with a controller moves the cursor into the weapon's target
// area; armed with the mouse, the pointer stays where the player put it.
TEST_F(BattleScreenTest, AWeaponArmedWithAControllerSnapsTheCursorIntoItsArea)
{
    struct Case {
        bool gamepad;
        bool snaps;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        if (c.gamepad)
            SetGamepadInputMode();
        Pawn* mech = Mech(b, 0);
        Select(b, mech);
        ASSERT_EQ(b.pawnBox.unit, mech);
        std::vector<Point> area = mech->GetTargetArea(1, mech->GetSpace());
        area.push_back(mech->GetSpace());
        ASSERT_GT(area.size(), 1u);
        Point far(-1, -1);
        int best = -1;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                int d = std::abs(x - mech->GetSpace().x) + std::abs(y - mech->GetSpace().y);
                if (d > best && std::find(area.begin(), area.end(), Point(x, y)) == area.end()) {
                    best = d;
                    far = Point(x, y);
                }
            }
        ASSERT_GE(far.x, 0);
        Point c0 = b.board->SpaceCenter(far.x, far.y);
        b.hover = far;
        b.padSpace = far;
        b.padCursor = b.padSnap = FloatPoint{static_cast<float>(c0.x), static_cast<float>(c0.y)};
        b.pawnBox.ArmSlot(0);
        ASSERT_EQ(mech->GetArmedWeapon(), 1);
        EXPECT_EQ(b.pawnBox.armedByGamepad, c.gamepad);
        Frame(b);
        EXPECT_FALSE(b.pawnBox.armedByGamepad) << "the flag is consumed";
        bool inArea = std::find(area.begin(), area.end(), b.hover) != area.end();
        EXPECT_EQ(inArea, c.snaps) << "gamepad " << c.gamepad;
        ResetInputMode();
    }
}

// ---------------------------------------------------------------- tips, the radio and the panels' input

// A click on the objective box folds it, but not while a tip waits to be read (unless the tip is
// about the box) nor while the enemies act.
TEST_F(BattleScreenTest, TheObjectiveBoxTakesAClickOnlyWhenNothingElseWaits)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    // The sample mission lists no objectives of its own, so a refresh of the list on an idle board
    // would empty it: the refresh waits behind a long pulse while the box is clicked.
    b.objectivePulse.duration = 1000.0f;
    b.objectivePulse.Start(0.0f);
    Frame(b);
    Record(b);
    ASSERT_FALSE(b.objectives.collapsed);
    ASSERT_GT(b.objectives.box.w, 0);
    Point onBox(b.objectives.box.x + b.objectives.box.w / 2, b.objectives.box.y + b.objectives.box.h / 2);
    struct Case {
        const char* tip;
        int phase;
        bool folds;
    };
    const Case cases[] = {
        {"", PHASE_PLAYER, true},
        {"Tutorial_Pod", PHASE_PLAYER, false},
        {"Tutorial_CombatBonusTouch", PHASE_PLAYER, true},
        {"", PHASE_END_TURN, false},
        {"", PHASE_ENEMY, false},
    };
    for (const Case& c : cases) {
        b.tips.clear();
        if (*c.tip) {
            b.AddTip(c.tip, Point(-1, -1));
            b.tips.front().UpdatePosition();
            ASSERT_FALSE(b.tips.front().rect.Contains(onBox.x, onBox.y)) << c.tip << ": the tip covers the box";
        }
        b.objectives.collapsed = false;
        b.iState = c.phase;
        MoveTo(b, onBox.x, onBox.y);
        ASSERT_TRUE(b.objectives.boxHovered);
        Click(b);
        b.iState = PHASE_PLAYER;
        EXPECT_EQ(b.objectives.collapsed, c.folds) << "tip '" << c.tip << "', phase " << c.phase;
    }
    b.tips.clear();
    // Once a refresh leaves no entries, the box's last place is empty screen: no hover, no click.
    b.objectives.collapsed = false;
    b.objectives.Clear();
    Frame(b);
    Record(b);
    MoveTo(b, onBox.x, onBox.y);
    EXPECT_FALSE(b.objectives.boxHovered);
    Click(b);
    EXPECT_FALSE(b.objectives.collapsed);
}

// The first tip is not shown while the radio speaks; once the line is over, it is.
TEST_F(BattleScreenTest, TheFirstTipWaitsForTheRadio)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    b.tips.front().openAnim.Stop();
    b.tips.front().opened = true;
    Record(b);
    ASSERT_GE(TextIndex("Environment"), 0) << "the tip shows over a quiet radio";

    b.radio.AddLine("Radio check over the tip", "", 100, 100, 100, 100, "");
    b.radio.Update();
    ASSERT_TRUE(b.radio.IsBusy());
    Record(b);
    EXPECT_LT(TextIndex("Environment"), 0) << "the tip showed while the radio spoke";
    ASSERT_FALSE(b.tips.empty());

    for (int i = 0; i < 200 && b.radio.IsBusy(); ++i)
        b.radio.Update();
    ASSERT_FALSE(b.radio.IsBusy());
    Record(b);
    EXPECT_GE(TextIndex("Environment"), 0);
}

// With a controller only A closes the first tip, and only once the tip's dismiss delay has run.
TEST_F(BattleScreenTest, AClosesTheFirstTipOnlyAfterItsDelay)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    struct Case {
        int button;
        bool delayOver;
        bool closes;
    };
    const Case cases[] = {
        {0, false, false},  // A while the delay sweeps
        {1, true, false},   // B
        {0, true, true},    // A after the delay
    };
    for (const Case& c : cases) {
        b.tips.clear();
        b.AddTip("Tutorial_Pod", Point(-1, -1));
        ASSERT_TRUE(b.tips.front().gamepadDelay.IsRunning());
        // The delay runs in the battle's frames once the tip has opened.
        for (int i = 0; c.delayOver && i < 80 && b.tips.front().gamepadDelay.IsRunning(); ++i) {
            Frame(b);
            Record(b);
        }
        ASSERT_EQ(b.tips.front().gamepadDelay.IsRunning(), !c.delayOver);
        b.OnControllerButton(1, c.button);
        ASSERT_FALSE(b.tips.empty());
        EXPECT_EQ(b.tips.front().IsClosed(), c.closes) << "button " << c.button << ", delay over " << c.delayOver;
    }
    b.tips.clear();
}

// Once its delay is over, a tip's dismiss hint shows the controller button's own picture where the
// text names the button, not the button's name.
TEST_F(BattleScreenTest, ATipsDismissHintShowsTheButtonsPicture)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    b.tips.clear();
    b.AddTip("Tutorial_Pod", Point(-1, -1));
    for (int i = 0; i < 80 && b.tips.front().gamepadDelay.IsRunning(); ++i) {
        Frame(b);
        Record(b);
    }
    ASSERT_FALSE(b.tips.front().gamepadDelay.IsRunning());
    Frame(b);
    Record(b);
    const Rect2D box = b.tips.front().rect;
    bool glyph = false;
    for (const DrawCall& c : rec.calls) {
        if (c.kind == DRAWCALL_IMAGE && c.image == GetGamepadGlyphName(0) && c.sy > box.y + box.h / 2 &&
            c.sy < box.y + box.h)
            glyph = true;
        if (c.kind == DRAWCALL_TEXT) {
            EXPECT_EQ(c.image.find(GetGamepadButtonName(0)), std::string::npos) << c.image;
        }
    }
    EXPECT_TRUE(glyph) << "no button picture in the lower half of the tip";
    EXPECT_FALSE(GetGamepadButtonName(0).empty());
    b.tips.clear();
    ResetInputMode();
}

// A touch on the tile panel's button is the panel's alone; the question, the slideshow and a held
// banner keep a touch off the board; on the unit panel the cursor stays where it was and nothing
// under the panel is selected or dragged. A lift always ends the press.
TEST_F(BattleScreenTest, ATouchOnAPanelOrUnderAModalWindowLeavesTheBoardAlone)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetTouchInputMode();
    Pawn* mech = Mech(b, 0);
    Pawn* other = Mech(b, 1);
    Point home = mech->GetSpace();
    Point onMech = b.board->SpaceCenter(home.x, home.y);
    Point onOther = b.board->SpaceCenter(other->GetSpace().x, other->GetSpace().y);
    b.OnTouch(false, 1, onMech.x, onMech.y);
    b.OnTouch(false, 2, onMech.x, onMech.y);
    ASSERT_EQ(b.selectedPawn, mech);
    Frame(b);
    Record(b);
    const Rect2D& tile = b.spaceInfoBox.rect;
    ASSERT_GT(tile.w, 0) << "the tile panel describes the touched space";
    Point onTileButton(tile.x + tile.w / 2, tile.y + tile.h / 2);

    struct Case {
        const char* what;
        std::function<void()> open, close;
        Point at;
        bool keepsCursor;  // else the board has no cursor
        bool pressed;      // the touch is a press on the board
    };
    auto touch = [&](const Case& c) {
        b.hover = home;
        c.open();
        b.OnTouch(false, 1, c.at.x, c.at.y);
        EXPECT_EQ(b.hover, c.keepsCursor ? home : Point(-1, -1)) << c.what;
        EXPECT_EQ(b.bTouchDown, c.pressed) << c.what;
        EXPECT_EQ(b.selectedPawn, mech) << c.what;
        EXPECT_FALSE(b.bSwipeMode) << c.what << ": a drag began on the selected unit";
        b.OnTouch(false, 2, c.at.x, c.at.y);
        EXPECT_FALSE(b.bTouchDown) << c.what;
        c.close();
    };
    const Case cases[] = {
        {"the tile panel's button", [] {}, [] {}, onTileButton, true, false},
        {"the question", [&] { b.confirmBox.Ask(false, true, "Reset_Turn"); }, [&] { b.confirmBox.Close(); }, onOther,
         false, true},
        {"the slideshow", [&] { b.tutorialAnim.Open(0); }, [&] { b.tutorialAnim.Close(); }, onOther, false, true},
        {"the held banner", [&] { b.bHoldBanner = true; }, [&] { b.bHoldBanner = false; }, onOther, false, true},
    };
    for (const Case& c : cases)
        touch(c);

    // A press that began on the board and is lifted over the tile panel's button ends there too.
    Point empty(-1, -1);
    for (int x = 0; x < 8 && empty.x < 0; ++x)
        for (int y = 0; y < 8 && empty.x < 0; ++y)
            if (!b.board->IsPawnSpace(Point(x, y)))
                empty = Point(x, y);
    Point onEmpty = b.board->SpaceCenter(empty.x, empty.y);
    b.OnTouch(false, 1, onEmpty.x, onEmpty.y);
    ASSERT_TRUE(b.bTouchDown);
    b.OnTouch(false, 2, onTileButton.x, onTileButton.y);
    EXPECT_FALSE(b.bTouchDown);

    // The unit panel answers for the armed weapon's slot (and the touch confirm button).
    b.pawnBox.ArmSlot(0);
    ASSERT_EQ(mech->GetArmedWeapon(), 1);
    Record(b);
    Point onUnitPanel(-1, -1);
    for (int y = 0; y < ScreenSizeY() && onUnitPanel.x < 0; y += 4)
        for (int x = 0; x < ScreenSizeX() && onUnitPanel.x < 0; x += 4)
            if (b.pawnBox.IsMouseOver(x, y))
                onUnitPanel = Point(x, y);
    ASSERT_GE(onUnitPanel.x, 0);
    touch({"the unit panel", [] {}, [] {}, onUnitPanel, true, true});

}

// The turn banner shows its band picture: nothing is filled over the band before its texts.
TEST_F(BattleScreenTest, TheBannerBandIsNotCoveredBeforeItsTexts)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.sBannerText = "State_Enemy";
    b.bHoldBanner = true;
    Record(b);
    b.bHoldBanner = false;
    int band = -1;
    for (size_t i = 0; i < rec.calls.size() && band < 0; ++i)
        if (rec.calls[i].kind == DRAWCALL_IMAGE && rec.calls[i].image.find("ui/combat/turn_box.png") != std::string::npos)
            band = static_cast<int>(i);
    int title = TextIndex(GetText("State_Enemy"));
    ASSERT_GE(band, 0);
    ASSERT_GT(title, band);
    const DrawCall& picture = rec.calls[static_cast<size_t>(band)];
    EXPECT_GT(picture.colour.a, 0.99f);
    for (int i = band + 1; i < title; ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        bool overBand = c.sy < picture.ey && c.ey > picture.sy && c.ex - c.sx > (picture.ex - picture.sx) / 2;
        EXPECT_FALSE((c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_IMAGE) && overBand && c.colour.a > 0.0f)
            << "call " << i << " (" << c.image << ") covers the band";
    }
}

// With a controller, the deployment's confirm hint stands once every mech is placed and shows the
// glyph of the button that confirms: pressing the button of the drawn glyph ends the deployment.
TEST_F(BattleScreenTest, TheDeploymentConfirmHintShowsTheGlyphOfTheButtonThatConfirms)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    SetGamepadInputMode();
    const std::string hint = GetText("Gamepad_Confirm_Deployment");
    Frame(b);
    Record(b);
    EXPECT_FALSE(Drew(hint)) << "no hint before the mechs are placed";

    PlaceMechs(b);
    ASSERT_FALSE(HasFatalFailure());
    Frame(b);
    Record(b);
    const DrawCall* text = rec.FindText(hint);
    ASSERT_NE(text, nullptr);
    // The glyph: a controller picture just before the text, on its row.
    const DrawCall* glyph = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0 && c.ex <= text->bx + 1 &&
            text->bx - c.ex < 30 && c.sy < text->by + text->h && c.ey > text->by)
            glyph = &c;
    ASSERT_NE(glyph, nullptr) << "the hint has no button glyph";
    int button = -1;
    for (int candidate = 0; candidate < 20 && button < 0; ++candidate)
        if (GetGamepadGlyphName(candidate) == glyph->image)
            button = candidate;
    ASSERT_GE(button, 0) << glyph->image;

    b.OnControllerButton(INPUT_PRESSED, button);
    EXPECT_NE(b.iState, PHASE_DEPLOYMENT) << "the button of the glyph " << glyph->image << " confirms";
}

// In touch play the deployment's confirm button stands right of the options button, with the
// panels: a tap on any part of the button drawn confirms, a tap on the empty screen beside it does not.
TEST_F(BattleScreenTest, ATapOnTheDrawnDeploymentButtonConfirmsAndBesideItNot)
{
    struct Case {
        const char* name;
        int dx;  // from the drawn button's left edge
        bool confirms;
    };
    for (const Case& c : {Case{"its right end", 200, true}, Case{"its left end", 5, true},
                          Case{"beside it, to the left", -40, false}}) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        PlaceMechs(b);
        ASSERT_FALSE(HasFatalFailure());
        MarkTutorialSeen("Tutorial_TouchAgain");
        SetTouchInputMode();
        Frame(b);
        Record(b);
        const Rect2D drawn = b.deployDoneButton.hitRect;
        const DrawCall* label = rec.FindText(GetText("Button_Deployment_Done"));
        ASSERT_NE(label, nullptr);
        ASSERT_GE(label->bx, drawn.x) << "the label is drawn on the button";
        ASSERT_LE(label->bx + label->w, drawn.x + drawn.w);
        Tap(b, Point(drawn.x + c.dx, drawn.y + drawn.h / 2));
        Frame(b);
        EXPECT_EQ(b.iState != PHASE_DEPLOYMENT, c.confirms);
        ResetInputMode();
    }
}

// With every mech placed the deployment's confirm label is drawn once, pulsing over the button's
// pulsing fill: the button's own label under it would show as a second one.
TEST_F(BattleScreenTest, ThePlacedDeploymentsConfirmLabelIsDrawnOnce)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    PlaceMechs(b);
    ASSERT_FALSE(HasFatalFailure());
    Frame(b);
    Record(b);
    ASSERT_TRUE(b.deployDoneButton.IsEnabled());
    std::vector<const DrawCall*> labels;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && c.image == GetText("Button_Deployment_Done"))
            labels.push_back(&c);
    // An outlined text is recorded as its outline and then its fill, at one place.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[0]->bx, labels[1]->bx, 2.0f);
    EXPECT_NEAR(labels[0]->by, labels[1]->by, 2.0f);
}

// The deployment panel's texts stand against its left edge, and in Arabic against its right edge,
// both while a mech is placed and once every mech is.
TEST_F(BattleScreenTest, TheDeploymentPanelsTextsFollowTheDirectionOfWriting)
{
    struct Restore {
        ~Restore() { SetLanguage(1); }
    } restore;
    for (int language : {1, LANGUAGE_ARABIC}) {
        SetLanguage(language);
        BoardPlayer& b = NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        Frame(b);
        for (bool placed : {false, true}) {
            SCOPED_TRACE("language " + std::to_string(language) + (placed ? ", every mech placed" : ""));
            if (placed) {
                PlaceMechs(b);
                ASSERT_FALSE(HasFatalFailure());
                Frame(b);
            }
            Record(b);
            const Rect2D box = b.deployBoxRect.GetRect();
            Pawn* mech = b.board->GetPawn(0);
            ASSERT_TRUE(mech);
            std::vector<std::string> texts = {GetText("Deploying_Mech", mech->GetMechName()),
                                              GetText("Deploying_Instructions")};
            if (placed)
                texts = {GetText("Deploying_Complete"), GetText("Deploying_Confirm")};
            for (const std::string& text : texts) {
                const DrawCall* drawn = rec.FindText(text);
                ASSERT_TRUE(drawn) << text;
                if (language == LANGUAGE_ARABIC)
                    EXPECT_LT(box.x + box.w - (drawn->bx + drawn->w), 20.0f) << text << " stands away from the right edge";
                else
                    EXPECT_LT(drawn->bx - box.x, 85.0f) << text;
                EXPECT_GE(drawn->bx, static_cast<float>(box.x)) << text;
                EXPECT_LE(drawn->bx + drawn->w, static_cast<float>(box.x + box.w)) << text;
            }
        }
    }
}

// The row of mechs still waiting to be placed: its text stands where its text placement puts it
// (the sample's inside its panel, a modder's where the modder wants it, by its alignment), and the
// waiting mechs follow the text's end.
TEST_F(BattleScreenTest, TheWaitingMechsFollowTheTextOfTheirTextPlacement)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    Frame(b);
    ASSERT_EQ(b.iDeployStep, 0);
    const std::string text = GetText("Deploy_Remaining");
    struct Case {
        const char* what;
        const char* placement;  // the script's placement of "deploy_remaining"; empty: the sample's
        int left;               // where the text's left edge must stand (-1: inside the panel)
        int right;              // where its right edge must stand (-1: anywhere)
    };
    for (const Case& c : {Case{"the sample layout", "", -1, -1},
                          Case{"left-aligned at 700", "Text('Deploy_Remaining', Point(700, 400), 12, ALIGN_LEFT)", 700, -1},
                          Case{"right-aligned at 700", "Text('Deploy_Remaining', Point(700, 400), 12, ALIGN_RIGHT)", -1, 700}}) {
        if (*c.placement) {
            ASSERT_EQ(g_ActiveLua.RunString(std::string("local before = GetTextData\n"
                                                        "function GetTextData(name)\n"
                                                        "  if name == 'deploy_remaining' then return ") +
                                            c.placement + " end\n  return before(name)\nend"),
                      "");
            ReloadLayoutData();
        }
        Record(b);
        int index = TextIndex(text);
        ASSERT_GE(index, 0) << c.what;
        const DrawCall& t = rec.calls[static_cast<size_t>(index)];
        if (c.left >= 0) {
            EXPECT_NEAR(t.bx, c.left, 3.0f) << c.what;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(t.bx + t.w, c.right, 3.0f) << c.what;
        }
        if (c.left < 0 && c.right < 0) {
            Rect2D panel = GetBox("deploy_remaining");
            EXPECT_GE(t.bx, panel.x - 2.0f) << c.what;
            EXPECT_LT(t.bx + t.w, static_cast<float>(panel.x + panel.w)) << c.what;
            EXPECT_GE(t.by, panel.y - 2.0f) << c.what;
            EXPECT_LT(t.by, static_cast<float>(panel.y + panel.h)) << c.what;
        }
        if (*c.placement) {
            EXPECT_NEAR(t.by, 400.0f, 12.0f) << c.what;
        }
        // The two waiting mechs, found by their own pictures among what is drawn after the text.
        float end = t.bx + t.w;
        std::vector<DrawCall> calls = rec.calls;
        for (int id = 1; id <= 2; ++id) {
            const std::string picture = SpriteImage(*Mech(b, id));
            ASSERT_FALSE(picture.empty());
            const DrawCall* shown = nullptr;
            for (size_t i = static_cast<size_t>(index) + 1; i < calls.size() && !shown; ++i)
                if (calls[i].kind == DRAWCALL_IMAGE && calls[i].image == picture)
                    shown = &calls[i];
            ASSERT_NE(shown, nullptr) << c.what << ": mech " << id;
            EXPECT_GT((shown->sx + shown->ex) / 2.0f, end) << c.what << ": mech " << id << " stands before the text's end";
            EXPECT_LT((shown->sx + shown->ex) / 2.0f, end + 120.0f) << c.what << ": mech " << id << " is far from the text";
        }
    }
}
