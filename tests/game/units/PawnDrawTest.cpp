// Units as a player sees them on the board, recorded headless against the sample content: each unit
// drawn once, a push sliding between spaces, a death played out before the unit leaves the board,
// alerts drawn as text, and which fallen units leave a wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/board/DrawTestSupport.h"
#include "game/board/SpaceDamage.h"
#include "game/hud/PawnList.h"
#include "game/units/ActiveLua.h"
#include "engine/ui/Localization.h"
#include "support/LogCapture.h"

namespace {

class PawnDrawTest : public RecordedDrawTest {
protected:
    // The copies a player colour sheet holds: one per squad colour in each colour mode.
    static int SheetCopies()
    {
        PaletteSet& p = ResourceControl::GetPalettes();
        return p.GetPaletteCount() * p.GetPaletteModeCount();
    }
    // The calls that draw a player unit's sprite (outlines apart).
    std::vector<const DrawCall*> MechSprites() const
    {
        std::vector<const DrawCall*> out;
        for (const DrawCall& c : rec.calls)
            if (c.image.rfind("units/player/", 0) == 0 && c.image.find("#outline") == std::string::npos)
                out.push_back(&c);
        return out;
    }
    // Runs one frame of the board's units and records one frame of their drawing.
    void Frame(Pawn* unit)
    {
        // A frame of the battle's view: the rules' step, then the looks' step, then the drawing.
        f->board.Update();
        AdvancePawnLooks(f->board.pawns);
        rec.Clear();
        unit->Render(false, 2);
        unit->RenderOverlay(false, unit->GetSpace().x, unit->GetSpace().y);
    }
    // Draws the unit where the board would: the board's projection with (3, 3) at the origin.
    static void DrawOnBoard(Pawn* unit)
    {
        Point d = unit->GetSpace() - Point(3, 3);
        PushMatrix();
        Translate(static_cast<float>((d.x - d.y) * 28), static_cast<float>((d.x + d.y) * 21), 0.0f);
        unit->Render(false, 2);
        PopMatrix();
    }
    bool OnBoard(const Pawn* unit) const
    {
        const std::vector<Pawn*>& list = f->board.pawns;
        return std::find(list.begin(), list.end(), unit) != list.end();
    }
};

// A colour sheet holds every squad colour; a sprite that takes more than one copy of it shows a
// second, recoloured mech under the first. On the board and in the unit list each mech is one
// sprite of exactly one copy, in its own palette row.
TEST_F(PawnDrawTest, EachMechIsDrawnOnceFromOneCopyOfItsColourSheet)
{
    ASSERT_GT(SheetCopies(), 1) << "the sample palettes give more than one copy";
    std::vector<Pawn*> mechs = {Sample(TEAM_PLAYER, Point(2, 2), "PunchMech"),
                                Sample(TEAM_PLAYER, Point(3, 4), "BoltMech"),
                                Sample(TEAM_PLAYER, Point(5, 5), "MortarMech")};
    for (Pawn* mech : mechs) {
        mech->SetMech();
        rec.Clear();
        mech->Render(false, 2);
        std::vector<const DrawCall*> sprites = MechSprites();
        ASSERT_EQ(sprites.size(), 1u) << mech->GetType();
        int sheet = ResourceControl::GetImage(sprites[0]->image)->GetHeight();
        EXPECT_FLOAT_EQ(sprites[0]->h * static_cast<float>(SheetCopies()), static_cast<float>(sheet))
            << mech->GetType() << ": one copy high";
    }

    PawnList list{g_ActiveLua};
    list.SetPawns(mechs);
    rec.Clear();
    list.DrawContents();
    std::vector<const DrawCall*> rows = MechSprites();
    ASSERT_EQ(rows.size(), mechs.size()) << "one sprite per row of the unit list";
    for (const DrawCall* row : rows) {
        int sheet = ResourceControl::GetImage(row->image)->GetHeight();
        EXPECT_FLOAT_EQ(row->h * static_cast<float>(SheetCopies()), static_cast<float>(sheet)) << row->image;
    }
}

// A move shown before it is made draws the mech's ghost on the space it would reach, where the
// mech itself would stand: not pushed on by the move's length a second time (off the board).
TEST_F(PawnDrawTest, AMovePreviewDrawsTheGhostOnItsTargetSpace)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 3), "PunchMech");
    mech->SetMech();
    const Point to(4, 4);
    f->board.previewMoves.push_back(PreviewMove{mech, mech->GetSpace(), to});
    f->board.Update();
    rec.Clear();
    f->board.Render(0);
    std::vector<const DrawCall*> sprites = MechSprites();
    ASSERT_EQ(sprites.size(), 2u) << "the mech and its ghost";
    const Point step = f->board.ToScreen(to.x, to.y) - f->board.ToScreen(2, 3);
    EXPECT_FLOAT_EQ(sprites[1]->sx - sprites[0]->sx, static_cast<float>(step.x));
    EXPECT_FLOAT_EQ(sprites[1]->sy - sprites[0]->sy, static_cast<float>(step.y));
}

// A push keeps the unit on its space while it slides over to the next one, then moves it there.
TEST_F(PawnDrawTest, PushedUnitSlidesBetweenSpaces)
{
    g_fFrameDelta = 1.0f;
    Pawn* target = Sample(TEAM_ENEMY, Point(3, 3), "Scuttler");
    rec.Clear();
    DrawOnBoard(target);
    const DrawCall* start = rec.Find("units/aliens/scuttler.png");
    ASSERT_TRUE(start);
    const float x0 = start->sx, y0 = start->sy;

    target->Push(DIR_RIGHT);
    std::vector<std::pair<float, float>> path;
    for (int frame = 0; frame < 40 && target->GetSpace() == Point(3, 3); ++frame) {
        rec.Clear();
        DrawOnBoard(target);
        const DrawCall* c = rec.Find("units/aliens/scuttler.png");
        ASSERT_TRUE(c);
        path.emplace_back(c->sx - x0, c->sy - y0);
        Frame(target);
    }
    EXPECT_EQ(target->GetSpace(), Point(4, 3)) << "the slide ends on the next space";
    ASSERT_GE(path.size(), 4u) << "the slide takes several frames";
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GE(path[i].first, path[i - 1].first) << "frame " << i << " moves right";
        EXPECT_GE(path[i].second, path[i - 1].second) << "and down";
    }
    EXPECT_GT(path[path.size() / 2].first, 0.0f) << "half way it stands between the spaces";
    EXPECT_LT(path[path.size() / 2].first, 28.0f);
    rec.Clear();
    DrawOnBoard(target);
    const DrawCall* end = rec.Find("units/aliens/scuttler.png");
    ASSERT_TRUE(end);
    EXPECT_FLOAT_EQ(end->sx - x0, 28.0f) << "drawn on its new space, one half-step over";
    EXPECT_FLOAT_EQ(end->sy - y0, 21.0f);
}

// A leap carries the unit's drawing along an arc at a shell's pace and lands it when the arc
// comes down (the unit stands on its destination from the start); a charge slides it straight and
// leaves at most eight afterimages. Where the unit is drawn is also where its turn-order number is.
TEST_F(PawnDrawTest, LeapArcsAndChargeSlidesToTheirDestination)
{
    g_fFrameDelta = 1.0f;
    Pawn* leaper = Sample(TEAM_ENEMY, Point(1, 3), "Scuttler");
    rec.Clear();
    DrawOnBoard(leaper);
    const DrawCall* start = rec.Find("units/aliens/scuttler.png");
    ASSERT_TRUE(start);
    const float x0 = start->sx, y0 = start->sy;
    leaper->Leap(PointList{Point(1, 3), Point(5, 3)}, true, "");
    EXPECT_EQ(leaper->GetSpace(), Point(5, 3));
    std::vector<std::pair<float, float>> path;
    for (int frame = 0; frame < 200 && leaper->IsBusy(); ++frame) {
        rec.Clear();
        DrawOnBoard(leaper);
        const DrawCall* c = rec.Find("units/aliens/scuttler.png");
        ASSERT_TRUE(c);
        path.emplace_back(c->sx - x0, c->sy - y0);
        float px = 0.0f, py = 0.0f;
        leaper->GetDrawPosition(px, py);
        Point origin = f->board.ToScreen(1, 3);
        EXPECT_NEAR(px - static_cast<float>(origin.x), path.back().first, 1.5f) << "frame " << frame;
        EXPECT_NEAR(py - static_cast<float>(origin.y), path.back().second, 1.5f) << "frame " << frame;
        Frame(leaper);
    }
    ASSERT_GE(path.size(), 6u) << "the arc takes several frames";
    EXPECT_FALSE(leaper->IsBusy()) << "it lands";
    const float dx = 4.0f * 28.0f, dy = 4.0f * 21.0f;
    EXPECT_LT(path.front().first, dx / 3.0f) << "it leaves from its old space";
    const std::pair<float, float> mid = path[path.size() / 2];
    EXPECT_LT(mid.second, mid.first * dy / dx - 10.0f) << "half way it is well above the straight line";
    rec.Clear();
    DrawOnBoard(leaper);
    const DrawCall* end = rec.Find("units/aliens/scuttler.png");
    ASSERT_TRUE(end);
    EXPECT_FLOAT_EQ(end->sx - x0, dx) << "it stands on its destination";
    EXPECT_FLOAT_EQ(end->sy - y0, dy);

    Pawn* charger = Sample(TEAM_ENEMY, Point(1, 6), "Scuttler");
    charger->Charge(PointList{Point(1, 6), Point(6, 6)}, true, "");
    size_t most = 0;
    int frames = 0;
    for (; frames < 200 && charger->IsBusy(); ++frames) {
        rec.Clear();
        DrawOnBoard(charger);
        most = std::max(most, rec.FindAll("units/aliens/scuttler.png").size());
        Frame(charger);
    }
    EXPECT_FALSE(charger->IsBusy());
    EXPECT_GE(frames, 3) << "the charge is seen on its way";
    EXPECT_GT(most, 1u) << "afterimages follow the charge";
    EXPECT_LE(most, 9u) << "at most eight afterimages and the unit";
}

// The marks a unit carries over its space: the blocking mark while an enemy is due to come up
// under it, the radio mark while it speaks; and the particles of its statuses while they last.
TEST_F(PawnDrawTest, StatusMarksAndParticlesFollowTheUnitsState)
{
    g_fFrameDelta = 1.0f;
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 2), "PunchMech");
    Frame(mech);
    EXPECT_FALSE(rec.Find("effects/status_blocking.png"));
    EXPECT_FALSE(rec.Find("effects/status_radio.png"));
    f->board.spawnPoints.push_back(Point(2, 2));
    mech->look.bRadio = true;
    Frame(mech);
    EXPECT_TRUE(rec.Find("effects/status_blocking.png")) << "an enemy is due under the mech";
    EXPECT_TRUE(rec.Find("effects/status_radio.png")) << "the mech speaks";

    mech->SetBoosted(true);
    mech->SetInfected(true);
    for (int i = 0; i < 20; ++i)
        Frame(mech);
    ASSERT_TRUE(mech->look.emitterBoost2 && mech->look.emitterInfected);
    EXPECT_GT(mech->look.emitterBoost2->GetLiveCount(), 0);
    EXPECT_GT(mech->look.emitterInfected->GetLiveCount(), 0);
    mech->SetBoosted(false);
    mech->SetInfected(false);
    for (int i = 0; i < 200; ++i)
        Frame(mech);
    EXPECT_EQ(mech->look.emitterBoost2->GetLiveCount(), 0) << "the glow dies out with the boost";
    EXPECT_EQ(mech->look.emitterInfected->GetLiveCount(), 0);
}

// A unit's layers from back to front: its shield's back half, its body, its status overlays, the
// shield's front half, then the icons that rise from it (a buff's, the armour's).
TEST_F(PawnDrawTest, AUnitStandsBetweenItsShieldsHalvesUnderTheIconsRisingFromIt)
{
    g_fFrameDelta = 1.0f;
    Pawn* unit = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    unit->SetAcid(true);
    unit->SetShield(true);
    for (int i = 0; i < 100 && !unit->look.animShield.empty && !unit->look.animShield.IsDone(); ++i)
        Frame(unit);
    ASSERT_TRUE(unit->look.animShield.empty || unit->look.animShield.IsDone()) << "the shield has formed";
    unit->ShowBuff(true, "acid", COLOR_NONE);
    unit->look.hitFlashAmount = 0;
    unit->look.hitFlashTracker.Start();
    rec.Clear();
    unit->Render(false, 2);
    int last = -1;
    for (const char* image : {"combat/shield_back.png", "units/aliens/scuttler.png", "effects/unit_acid.png",
                              "combat/shield_front.png", "combat/icons/icon_acid.png", "combat/icons/icon_armor.png"}) {
        const int at = rec.IndexOf(image);
        EXPECT_GT(at, last) << image << " drawn, and over what came before";
        last = std::max(last, at);
    }
}

// A board drawn without its update (a mission window's preview) plays its units' layers as it
// draws, as its spaces' animations: the shield forms there too.
TEST_F(PawnDrawTest, ABoardDrawnWithoutItsUpdatePlaysItsUnitsLayers)
{
    g_fFrameDelta = 1.0f;
    Pawn* unit = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    unit->SetShield(true);
    rec.Clear();
    f->board.Render(1);
    ASSERT_FALSE(unit->look.animShield.empty) << "the shield starts to form";
    for (int i = 0; i < 100 && !unit->look.animShield.IsDone(); ++i) {
        rec.Clear();
        f->board.Render(1);
    }
    EXPECT_TRUE(unit->look.animShield.IsDone()) << "the shield formed";
}

// Freezing plays the ice block forming, through all its frames, then the standing block; thawing
// plays it breaking and then no ice is left on the unit.
TEST_F(PawnDrawTest, TheIceBlockFormsStandsAndBreaksAway)
{
    g_fFrameDelta = 1.0f;
    Pawn* unit = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    struct Stage {
        const char* what;
        bool frozen;
        const char* playing;  // the sheet that plays first
        const char* after;    // what stays once it has played ("" nothing)
    } stages[] = {
        {"freezing", true, "effects/iceblock_emerge.png", "combat/iceblock.png"},
        {"thawing", false, "effects/iceblock_death.png", ""},
    };
    for (const Stage& s : stages) {
        unit->SetFrozen(s.frozen);
        std::vector<int> columns;
        int frames = 0;
        for (; frames < 100; ++frames) {
            Frame(unit);
            const DrawCall* playing = rec.Find(s.playing);
            if (!playing)
                break;
            if (columns.empty() || columns.back() != playing->frame)
                columns.push_back(playing->frame);
        }
        EXPECT_GE(columns.size(), 5u) << s.what << ": every frame of the sheet is shown";
        EXPECT_LT(frames, 100) << s.what << ": the sheet ends";
        for (int i = 0; i < 5; ++i)
            Frame(unit);
        EXPECT_EQ(rec.Count(s.playing), 0) << s.what;
        if (*s.after)
            EXPECT_EQ(rec.Count(s.after), 1) << s.what;
        else
            EXPECT_EQ(rec.Count("combat/iceblock.png"), 0) << s.what << ": no ice stays";
    }
}

// A killed enemy stays on the board while its death plays and its "+N XP" marker rises; the board
// drops it only when both are over.
TEST_F(PawnDrawTest, DyingUnitPlaysItsDeathAndKeepsItsExperienceMarkerUp)
{
    g_fFrameDelta = 1.0f;  // ticks of 1/16 s
    rec.texts = true;
    Pawn* victim = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    SpaceDamage hit(Point(4, 4), 10);
    f->board.DamageSpace(hit);
    ASSERT_TRUE(victim->IsDead());

    int frames = 0, deathFrames = 0, markerFrames = 0;
    std::vector<int> columns;
    for (; frames < 200 && OnBoard(victim); ++frames) {
        Frame(victim);
        for (const DrawCall& c : rec.calls)
            if (c.image == "units/aliens/scuttler_death.png") {
                ++deathFrames;
                if (columns.empty() || columns.back() != c.frame)
                    columns.push_back(c.frame);
            }
        if (rec.FindText("+3"))
            ++markerFrames;
        EXPECT_EQ(rec.Count("units/aliens/scuttler.png"), 0) << "the living sprite is gone at frame " << frames;
    }
    EXPECT_FALSE(OnBoard(victim)) << "the board lets go in the end";
    EXPECT_GE(columns.size(), 6u) << "every frame of the death is shown";
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
    // 1 s = 16 frames of 1/16 s: the marker shows for all of them, the unit stays at least that long.
    EXPECT_GE(markerFrames, 15) << "the experience marker stays up its full second";
    EXPECT_GE(frames, 16);
    EXPECT_GT(deathFrames, 0);
}

// Over the board a unit's health bar is framed in white. A dead unit's bar comes up with its death
// (its alpha is the death's progress), empty, and is gone once the death has played out.
TEST_F(PawnDrawTest, TheBoardHealthBarIsFramedInWhiteAndComesUpWithADeath)
{
    g_fFrameDelta = 1.0f;
    Pawn* unit = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    const int n = unit->state.health.GetMax();
    const int c = ValueBar::GetCellWidth(n);
    // The bar's frame: the one rectangle of the bar's own size.
    auto frame = [&]() -> const DrawCall* {
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_RECT && call.w == static_cast<float>(n * c + 3) && call.h == 9.0f)
                return &call;
        return nullptr;
    };
    auto cells = [&]() {
        int k = 0;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_RECT && call.w == static_cast<float>(c - 1) && call.h == 5.0f &&
                call.colour.g > 0.9f && call.colour.r < 0.3f)
                ++k;
        return k;
    };
    unit->look.iShowBar = 0;
    rec.Clear();
    unit->RenderOverlay(false, 4, 4);
    const DrawCall* living = frame();
    ASSERT_NE(living, nullptr);
    EXPECT_FLOAT_EQ(living->colour.r, 1.0f) << "a white frame";
    EXPECT_FLOAT_EQ(living->colour.g, 1.0f);
    EXPECT_FLOAT_EQ(living->colour.b, 1.0f);
    EXPECT_FLOAT_EQ(living->colour.a, 1.0f);
    EXPECT_EQ(cells(), n) << "a full bar in green";

    f->board.DamageSpace(SpaceDamage(Point(4, 4), 10));
    ASSERT_TRUE(unit->IsDead());
    std::vector<float> alphas;
    for (int frames = 0; frames < 200 && OnBoard(unit); ++frames) {
        f->board.Update();
        unit->look.iShowBar = 0;
        rec.Clear();
        unit->RenderOverlay(false, 4, 4);
        const DrawCall* bar = frame();
        alphas.push_back(bar ? bar->colour.a : 0.0f);
        if (bar) {
            EXPECT_FLOAT_EQ(bar->colour.r, 1.0f);
            EXPECT_EQ(cells(), 0) << "a dead unit's bar holds no health";
        }
    }
    ASSERT_GE(alphas.size(), 4u);
    EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](float a) { return a > 0.0f && a < 1.0f; }))
        << "the bar fades in with the death";
    auto peak = std::max_element(alphas.begin(), alphas.end());
    EXPECT_TRUE(std::is_sorted(alphas.begin(), peak + 1)) << "it comes up while the death plays";
    EXPECT_FLOAT_EQ(alphas.back(), 0.0f) << "and is gone once the death has played";
}

// A burning unit beside a fire psion takes no fire damage: its bar shows a change of nothing for
// the change's fade, with the psion's alert over it, and the change is then gone from the bar.
TEST_F(PawnDrawTest, ABurningUnitUnderTheFirePsionShowsItsBarAndAlertUntilTheMarkerFades)
{
    Pawn* unit = Sample(TEAM_ENEMY, Point(2, 5), "Scuttler");
    unit->SetFire(true);
    unit->SetMutation(LEADER_FIRE);
    ASSERT_TRUE(unit->IsFire());
    ASSERT_TRUE(unit->IsAffectedBy(LEADER_FIRE));
    const int health = unit->GetHealth();
    ASSERT_TRUE(unit->ApplyTurnEffect(1));
    EXPECT_EQ(unit->GetHealth(), health) << "no fire damage";
    ValueBar& bar = unit->state.health;
    EXPECT_EQ(bar.changes.size(), bar.fades.size()) << "each change has its fade";
    EXPECT_TRUE(bar.HasFades()) << "the marker shows the bar";
    int shownFrames = 0;
    for (int frame = 0; frame < 100; ++frame) {
        unit->Update();
        rec.Clear();
        unit->RenderOverlay(false, 2, 5);
        if (frame == 0) {
            EXPECT_TRUE(unit->look.alert.IsShowing()) << "the alert outlives the first frame";
            EXPECT_EQ(unit->look.alert.GetId(), "Alert_FirePsion");
        }
        if (bar.HasFades())
            ++shownFrames;
    }
    EXPECT_GT(shownFrames, 1);
    EXPECT_TRUE(bar.changes.empty()) << "no change is left behind";
    EXPECT_TRUE(bar.fades.empty());
    EXPECT_EQ(bar.pending, 0);
    EXPECT_EQ(unit->GetHealth(), health);
}

// A kill's "+N XP" climbs over its second while it fades, by the sample's own tuning distance.
TEST_F(PawnDrawTest, AKillsExperienceMarkerRisesAsItFades)
{
    rec.texts = true;
    XpMarker marker(g_ActiveLua, 3);
    std::vector<float> heights;
    for (float p : {0.0f, 0.5f, 0.95f}) {
        marker.timer.time = p * marker.timer.duration;
        rec.Clear();
        marker.Draw();
        const DrawCall* amount = rec.FindText("+3");
        ASSERT_NE(amount, nullptr) << p;
        const DrawCall* xp = rec.FindText("XP");
        ASSERT_NE(xp, nullptr) << p;
        EXPECT_EQ(xp->sy - amount->sy, 2.0f) << "\"XP\" moves with the amount";
        heights.push_back(amount->sy);
    }
    EXPECT_LT(heights[1], heights[0]) << "halfway up";
    EXPECT_LT(heights[2], heights[1]) << "higher still at the end";
}

// An alert over a unit is its text, never the text id; every alert a unit or space shows exists
// in the sample text tables.
TEST_F(PawnDrawTest, AlertsAreDrawnAsTheirText)
{
    rec.texts = true;
    test_support::LogCapture logged;
    LoadTextTables();
    logged.Take();
    Pawn* enemy = Sample(TEAM_ENEMY, Point(2, 5), "Spitter");
    enemy->ShowAlert("Alert_Cleared");
    enemy->Update();
    rec.Clear();
    enemy->RenderOverlay(false, 2, 5);
    EXPECT_TRUE(rec.FindText(GetText("Alert_Cleared"))) << "a cleared attack stays readable without the bar";
    for (const std::string& t : rec.Texts())
        EXPECT_EQ(t.find("Alert_"), std::string::npos) << t;

    const char* const ids[] = {"Alert_Threat", "Alert_Cleared", "Alert_Level", "Alert_Regen", "Alert_Action",
                               "Alert_NoTarget", "Alert_Smoke", "Alert_Water", "Alert_Resisted", "Alert_Power",
                               "Alert_FirePsion", "Alert_Warning", "Alert_PodDestroyed", "Alert_PodSecured"};
    for (const char* id : ids)
        EXPECT_TRUE(IsText(id)) << id << " has no text in the sample tables";

    // The pilot's name, for a second, over the selected mech.
    Pawn* mech = Sample(TEAM_PLAYER, Point(1, 1), "PunchMech");
    mech->SetMech();
    mech->ShowPilotName();
    EXPECT_FLOAT_EQ(mech->look.alert.duration, 1.0f);
    mech->SetSelected(true);
    rec.Clear();
    mech->RenderOverlay(false, 1, 1);
    EXPECT_TRUE(rec.FindText(mech->GetPilotName(2)));
    for (const std::string& t : rec.Texts())
        EXPECT_EQ(t.find("Pilot_"), std::string::npos) << t;
    ResetTextTables();
}

// Mechs and corpse types leave a wreck unless they sank, fell or flew off; the necro effect makes
// any unit's body stay.
TEST_F(PawnDrawTest, WreckFollowsTheExitState)
{
    struct Case {
        bool mech;
        bool corpseType;
        int exitState;
        bool necro;
        bool corpse;
    } cases[] = {
        {true, false, 5, false, true},    {true, false, 0, false, true},   {true, false, 1, false, true},
        {true, false, 2, false, false},   {true, false, 3, false, false},  {true, false, 4, false, false},
        {false, true, 5, false, true},    {false, true, 2, false, false},  {false, true, 4, false, false},
        {false, false, 5, false, false},  {false, false, 5, true, true},   {false, false, 2, true, true},
    };
    for (const Case& c : cases) {
        Pawn unit(g_ActiveLua, TEAM_ENEMY, "Scuttler");
        if (c.mech)
            unit.SetMech();
        unit.bCorpse = c.corpseType;
        unit.exitState = c.exitState;
        if (c.necro)
            unit.iMutation = LEADER_NECRO;
        EXPECT_EQ(unit.IsCorpse(), c.corpse) << "mech " << c.mech << " corpse type " << c.corpseType << " exit "
                                             << c.exitState << " necro " << c.necro;
    }
}

}  // namespace
