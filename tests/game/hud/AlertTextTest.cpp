// Alert texts: the table of ids, the fade, replacing a running alert, the board-holding rule and
// the box pieces; the purse meter's additions, pulses, hover and cores alert.
#include <gtest/gtest.h>

#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/AlertText.h"
#include "game/hud/BankMeter.h"
#include "game/units/ActiveLua.h"
#include "game/units/UnitTestSupport.h"

namespace {

// Checks how an alert takes its look from the id it is shown with, runs and ends, and how the
// purse meter answers gains, losses and the pointer. An alert is set up by Show and then stepped
// by Update, one frame per call, so the tests count calls instead of waiting. The length of a
// frame comes from the global g_fFrameDelta, which SetUp fixes before a test body runs and
// TearDown puts back. Settings changed by a test are not covered by that and are set back in the
// test itself.
class AlertTextTest : public unit_test::UnitFixture {
protected:
    void SetUp() override
    {
        UnitFixture::SetUp();
        savedDelta = g_fFrameDelta;
        g_fFrameDelta = 0.16f;  // a hundredth of a second per frame
    }
    void TearDown() override
    {
        g_fFrameDelta = savedDelta;
        UnitFixture::TearDown();
    }
    float savedDelta = 1.0f;
};

TEST_F(AlertTextTest, TheTableGivesEachIdItsLook)
{
    // One row per id with the look expected of it. Alert_Resisted comes again after the literal
    // label, to show that a lookup of unknown text leaves the later ones unchanged.
    struct Case {
        const char* id;
        float duration;
        float r, g, b;
        int kind;
        bool fade;
        int blocks;  // 0 never, 1 always, -1 as the text id rule says (a literal holds the board)
        bool large;
    } cases[] = {
        {"Alert_NoTarget", 0.1f, 255, 255, 255, ALERT_STANDARD, false, -1, true},
        {"Alert_Action", 0.1f, 255, 255, 52, ALERT_STANDARD, false, -1, true},
        {"Alert_Resisted", 2.0f, 64, 255, 64, ALERT_POWER, true, 0, true},
        {"Alert_Power", 2.0f, 255, 64, 64, ALERT_POWER, true, 0, true},
        {"Alert_Incoming", 2.0f, 255, 64, 64, ALERT_WARNING, true, 0, true},
        {"Alert_Overflow", 3.0f, 255, 255, 64, ALERT_REWARD, true, -1, false},
        {"Alert_Level", 2.0f, 255, 255, 255, ALERT_STANDARD, true, 0, true},
        {"Alert_Fire", 2.0f, 255, 162, 52, ALERT_STANDARD, true, -1, true},
        {"Pilot_CloserName", 3.0f, 255, 255, 50, ALERT_STANDARD, true, -1, true},
        {"A literal label", 2.0f, 255, 255, 255, ALERT_STANDARD, true, 1, true},
        {"Alert_Resisted", 2.0f, 64, 255, 64, ALERT_POWER, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new alert for each row, so no value left by the row before can satisfy a check.
        AlertText a;
        a.Show(false, c.id, Point(3, 4));
        EXPECT_FLOAT_EQ(a.duration, c.duration);
        EXPECT_FLOAT_EQ(a.colour.r, c.r);
        EXPECT_FLOAT_EQ(a.colour.g, c.g);
        EXPECT_FLOAT_EQ(a.colour.b, c.b);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.fade, c.fade);
        EXPECT_EQ(a.largeFont, c.large);
        EXPECT_EQ(a.GetId(), c.id);
        EXPECT_TRUE(a.IsShowing());
        // Alert_Level has 0 and must not hold the board, and the literal has 1 and must. A row
        // with -1 expects a hold exactly when its id has no text, so its result depends on the
        // loaded text tables.
        EXPECT_EQ(a.blocksBoard, c.blocks == -1 ? !IsText(c.id) : c.blocks == 1);
    }
}

TEST_F(AlertTextTest, ThreatFollowsTheSpeedSetting)
{
    AlertText a;
    SetSetting("speed", 500);
    a.Show(false, "Alert_Threat", Point(0, 0));
    EXPECT_NEAR(a.duration, 1.3f, 1e-5f);
    SetSetting("speed", 800);
    a.Show(false, "Alert_Threat", Point(0, 0));
    EXPECT_NEAR(a.duration, 1.0f, 1e-5f);
    // Leaves the shared setting at 500 rather than 800 for the tests that follow.
    SetSetting("speed", 500);
}

TEST_F(AlertTextTest, FadesInAndOutAndEndsInItsLastFrame)
{
    AlertText a;
    a.Show(false, "Alert_Fire", Point(0, 0));
    a.Update();  // 0.01 s of 2 s: a tenth of the way in
    EXPECT_NEAR(a.alpha, 0.1f, 0.02f);
    // Brings the alert to 0.51 s of its 2 s, after the fade in and before the fade out.
    for (int i = 0; i < 50; ++i)
        a.Update();
    EXPECT_FLOAT_EQ(a.alpha, 1.0f);
    // About 150 more frames reach the 2 s; the limit of 250 keeps an alert that never ends from
    // hanging the test.
    for (int i = 0; i < 250 && a.IsShowing(); ++i)
        a.Update();
    EXPECT_FALSE(a.IsShowing());
    EXPECT_EQ(a.GetId(), "");

    // No fade: full strength at once; a second Show replaces everything of the first.
    a.Show(false, "Alert_Incoming", Point(1, 1));
    // Replaces a fading 2 s warning after no update at all. Had the fade been kept, one frame
    // would give an alpha near 0.1, not 1.
    a.Show(false, "Alert_NoTarget", Point(2, 2));
    a.Update();
    EXPECT_FLOAT_EQ(a.alpha, 1.0f);
    EXPECT_EQ(a.kind, ALERT_STANDARD);
    EXPECT_EQ(a.position, Point(2, 2));
    EXPECT_FLOAT_EQ(a.duration, 0.1f);
}

TEST_F(AlertTextTest, FontsByLanguage)
{
    struct Case {
        int language;
        bool large;
        int font;
        float scale;
    } cases[] = {{1, true, 9, 1.0f}, {10, true, 207, 0.5f}, {10, false, 201, 1.0f}, {2, true, 107, 0.5f},
                 {17, false, 601, 1.0f}, {15, true, 507, 0.5f}, {5, true, 9, 1.0f}};
    for (const Case& c : cases) {
        AlertFont f = GetAlertFont(c.language, c.large, 1);
        EXPECT_EQ(f.font, c.font) << c.language;
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.language;
    }
    // Same language and size, so the differing offsets come from the last argument alone, which
    // the loop holds at 1.
    EXPECT_EQ(GetAlertFont(10, true, 2).offset, Point(7, 7));
    EXPECT_EQ(GetAlertFont(10, true, 1).offset, Point(0, 4));
}

TEST_F(AlertTextTest, BankMeterAdditions)
{
    BankMeter m{g_ActiveLua};
    m.AddReputation(300);
    EXPECT_TRUE(m.reputationPulse.IsRunning());
    // A second meter, because the pulse already running on the first would hide whether a loss
    // starts one.
    BankMeter fresh{g_ActiveLua};
    fresh.reputation = 300;
    // 300 - 1000 would be -700; the total stops at 0, and a loss starts no pulse.
    fresh.AddReputation(-1000);
    EXPECT_EQ(fresh.reputation, 0);
    EXPECT_FALSE(fresh.reputationPulse.IsRunning());
    fresh.AddCores(0);
    EXPECT_EQ(fresh.cores, 0);
    EXPECT_FALSE(fresh.coresPulse.IsRunning());
    fresh.AddCores(-3);
    EXPECT_EQ(fresh.cores, 0);
    // With no cores held the request is ignored; the same call after a gain of 2 shows the alert.
    fresh.ShowCoresAlert();
    EXPECT_FALSE(fresh.alert.IsShowing());
    fresh.AddCores(2);
    EXPECT_TRUE(fresh.coresPulse.IsRunning());
    fresh.ShowCoresAlert();
    EXPECT_EQ(fresh.alert.GetId(), "Alert_Cores");
    EXPECT_FLOAT_EQ(fresh.alert.duration, 3.0f);
    EXPECT_EQ(fresh.alert.kind, ALERT_REWARD);
    // A second gain restarts the pulse from nothing.
    for (int i = 0; i < 10; ++i)
        fresh.coresPulse.Update();
    fresh.AddCores(1);
    EXPECT_FLOAT_EQ(fresh.coresPulse.GetTime(), 0.0f);
}

TEST_F(AlertTextTest, BankMeterHoverAreas)
{
    BankMeter m{g_ActiveLua};
    // The places are read from the script's layout, so the test follows the images if they are
    // moved.
    Point rep = LuaGetImageLoc("bank_rep_meter");
    Point cores = LuaGetImageLoc("cores");
    m.MouseMove(rep.x, rep.y);
    EXPECT_TRUE(m.reputationHovered);
    EXPECT_FALSE(m.coresHovered);
    // The cores area reaches 59 units left of its image's place, and each move works the hover
    // flags out afresh.
    m.MouseMove(cores.x - 59, cores.y);
    EXPECT_TRUE(m.coresHovered);
    m.MouseMove(cores.x - 60, cores.y);  // the edge is outside
    EXPECT_FALSE(m.coresHovered);
}

}  // namespace
