// The battle screen's tile box and environment panel: what they say of the hovered space, their
// pin, animation and flashes, info mode, and the tiles the battle loads and raises.
#include "BattleScreenFixture.h"

namespace {

using battle_test::BattleScreenTest;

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
    b.look.fInterfaceAlpha = 1.0f;
    // The key pins the box and, once its resize is over, the battle still draws it, pinned or not.
    for (bool pinned : {true, false}) {
        b.OnKey(1, SDLK_t);
        b.OnKey(2, SDLK_t);
        EXPECT_EQ(b.spaceInfoBox.pinned, pinned);
        b.spaceInfoBox.resizeTimer = 0.0f;
        Frame(b);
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

}  // namespace
