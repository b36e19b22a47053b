// The battle screen's unit box and unit list: what they show for a hovered or selected unit, their
// input (slots, hotkeys, the list's collapse and compact strip), and the status tooltips.
#include "BattleScreenFixture.h"
#include "game/units/ActiveLua.h"

namespace {

using battle_test::BattleScreenTest;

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
    EXPECT_EQ(mech->look.alert.GetId(), "Alert_Smoke");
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
        b.look.fInterfaceAlpha = c.interfaceAlpha;
        b.iState = c.phase;
        MoveTo(b, row.x + 10, row.y + 10);
        EXPECT_EQ(b.pawnList.pointerOverList, c.list) << c.name;
        if (c.unitHovered != -1) {
            EXPECT_EQ(b.hoverPawn == b.pawnList.units[1], c.unitHovered == 1) << c.name;
        }
        MoveTo(b, order.x + order.w / 2, order.y + order.h / 2);
        EXPECT_EQ(b.orderOverlay.IsHovered(), c.orderLit) << c.name;
        b.bTutorial = b.bHoldBanner = false;
        b.look.fInterfaceAlpha = 1.0f;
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

    StatusTexts shortAnswer = GetStatusTexts(g_ActiveLua, "fire");
    EXPECT_EQ(shortAnswer.title, "Status_fire_Title");
    EXPECT_EQ(shortAnswer.description, "");
    StatusTexts full = GetStatusTexts(g_ActiveLua, "frozen");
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
        const DrawCall* title = rec.FindText(GetText(GetStatusTexts(g_ActiveLua, status).title));
        ASSERT_NE(title, nullptr) << status;
        EXPECT_GE(title->by, spriteBottom) << status << "'s title";
    }
    const Rect2D& r = panel.tooltipRect;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && !c.image.empty()) {
            EXPECT_LE(c.by + c.h, static_cast<float>(r.y + r.h)) << c.image;
        }
}

// A unit with many statuses: the tooltip's rows take as many columns as the screen's height asks,
// and the whole box stays on a 720-high screen, 1024 or 1280 wide, forced beside a unit on the
// board (either side, high or low) or hovered in the unit box, with normal and large text.
TEST_F(BattleScreenTest, TheStatusTooltipKeepsEveryRowOnScreen)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    struct Restore {
        ~Restore()
        {
            SetSetting("large_font", 0);
            FontControl::ClearStyleCache();
            ResetScreen();
        }
    } restore;
    const std::vector<std::string> all = {"boosted", "frozen", "fire",    "acid",   "shield",      "armor",
                                          "flying",  "smoke",  "massive", "regen", "shield_heal", "grapple"};
    UnitStatusPanel& panel = b.pawnBox.statusPanel;
    panel.unit = mech;
    rec.texts = true;
    for (int width : {1280, 1024})
        for (int large : {0, 1})
            for (size_t count : {size_t(5), size_t(8)}) {
                g_RenderAspect = static_cast<float>(width) / 720.0f;
                SetSetting("large_font", large);
                FontControl::ClearStyleCache();
                panel.SetStatuses(std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(count)));
                struct Place {
                    bool force;
                    int side;
                    Point at;
                } places[] = {{true, 1, Point(300, 120)}, {true, 1, Point(300, 600)}, {true, 3, Point(width - 200, 400)},
                              {false, 1, Point(200, 620)}};
                for (const Place& place : places) {
                    SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(count) + " statuses" +
                                 (large ? ", large text" : "") + (place.force ? ", forced at " : ", hovered at ") +
                                 std::to_string(place.at.x) + "," + std::to_string(place.at.y));
                    panel.position = place.at;
                    panel.iconsHovered = !place.force;
                    rec.Clear();
                    {
                        ScopedDrawRecording recording(rec);
                        panel.DrawTooltip(place.force, place.side);
                    }
                    const Rect2D& r = panel.tooltipRect;
                    EXPECT_GE(r.y, 0);
                    EXPECT_LE(r.y + r.h, ScreenSizeY()) << "the box runs off the bottom";
                    EXPECT_GE(r.x, 0);
                    EXPECT_LE(r.x + r.w, ScreenSizeX()) << "the box runs off the right";
                    for (const std::string& status : panel.statuses) {
                        const DrawCall* icon = rec.Find("combat/icons/icon_" + status + ".png");
                        ASSERT_NE(icon, nullptr) << status;
                        EXPECT_LE(icon->ey, static_cast<float>(ScreenSizeY())) << status;
                    }
                    for (const DrawCall& c : rec.calls)
                        if (c.kind == DRAWCALL_TEXT && !c.image.empty()) {
                            EXPECT_LE(c.by + c.h, static_cast<float>(r.y + r.h)) << c.image;
                            EXPECT_LE(c.bx + c.w, static_cast<float>(ScreenSizeX())) << c.image;
                        }
                }
            }
    panel.iconsHovered = false;
}

// By pad each weapon slot of the selected mech carries the glyph of the button that arms it; a
// passive weapon is never armed, so its slot shows none (the glyph stood on its passive label).
TEST_F(BattleScreenTest, APassiveWeaponsSlotShowsNoPadGlyph)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    int passives = 0, armable = 0;
    for (Pawn* mech : b.board->GetTeamPawns(TEAM_MECH)) {
        Select(b, mech);
        Record(b);
        const PawnBox& box = b.pawnBox;
        ASSERT_EQ(box.unit, mech);
        for (size_t i = 0; i < box.weapons.size(); ++i) {
            const Point centre = SlotCentre(box, static_cast<int>(i));
            const Rect2D& r = box.slotRects[i];
            int glyphs = 0;
            for (const DrawCall& c : rec.calls)
                if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0 &&
                    std::abs((c.sx + c.ex) / 2.0f - centre.x) < r.w / 2.0f &&
                    std::abs((c.sy + c.ey) / 2.0f - centre.y) < r.h / 2.0f)
                    ++glyphs;
            const bool passive = box.weapons[i]->IsPassive();
            (passive ? passives : armable) += 1;
            EXPECT_EQ(glyphs, passive ? 0 : 1) << mech->GetMechName() << ", slot " << i << (passive ? " (passive)" : "");
        }
        mech->SetSelected(false);
    }
    EXPECT_GT(passives, 0) << "the sample squad carries a passive";
    EXPECT_GT(armable, 0);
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

}  // namespace
