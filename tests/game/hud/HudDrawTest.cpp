// Recorded drawing of the HUD pieces with the sample archive: alert boxes by text width, objective
// rows with their lit and dimmed reward icons, and the power grid bar's pips.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameOptions.h"
#include "game/board/DrawTestSupport.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "Utilities/FontControl.h"
#include "engine/ui/Localization.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "engine/ui/AlertText.h"
#include "game/hud/ObjectiveList.h"
#include "game/hud/OrderOverlay.h"
#include "game/board/PowerBar.h"
#include "game/hud/PowerBarView.h"
#include "game/hud/RepObj.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

class HudDrawTest : public RecordedDrawTest {
protected:
    void TearDown() override
    {
        SetDifficulty(1);
        RecordedDrawTest::TearDown();
    }
    int Count(const std::string& image) const { return rec.Count(image); }
};

TEST_F(HudDrawTest, AlertBoxPiecesFollowTheTextWidth)
{
    DrawAlertBox(ALERT_STANDARD, 1, true, false, "Alert_Fire", GL_Color(255, 255, 255, 1.0f));
    int columns = Count("combat/icons/warn_line2.png");
    EXPECT_GT(columns, 0);
    EXPECT_EQ(Count("combat/icons/warn_line1.png"), 1);
    const DrawCall* end = rec.Find("combat/icons/warn_line3.png");
    ASSERT_TRUE(end);
    EXPECT_FLOAT_EQ(end->x, 13.0f + static_cast<float>(columns));
    // The box stands 32 units over the anchor.
    EXPECT_FLOAT_EQ(rec.Find("combat/icons/warn_line1.png")->sy, -32.0f);

    // A narrow power box has no middle piece; a wide one has exactly one.
    rec.Clear();
    DrawAlertBox(ALERT_POWER, 1, true, false, "x", GL_Color(255, 255, 255, 1.0f));
    EXPECT_EQ(Count("combat/icons/warn_power_line3.png"), 0);
    EXPECT_EQ(Count("combat/icons/warn_power_line4.png"), 1);
    rec.Clear();
    DrawAlertBox(ALERT_POWER, 1, true, false, "A much wider label for the power box", GL_Color(255, 255, 255, 1.0f));
    EXPECT_EQ(Count("combat/icons/warn_power_line3.png"), 1);

    // A running alert draws in its colour at its fade; an idle one draws nothing.
    rec.Clear();
    AlertText alert;
    alert.Draw();
    EXPECT_EQ(rec.Size(), 0u);
    alert.Show(false, "Alert_Resisted", Point(100, 50));
    alert.Update();
    alert.Draw();
    const DrawCall* piece = rec.Find("combat/icons/warn_power_line1.png");
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->colour.r, 64.0f / 255.0f, 0.01f);
    // Centred over the anchor: the box starts half its text width (and 7) left of it.
    EXPECT_LT(piece->sx, 93.0f);
    EXPECT_FLOAT_EQ(piece->sy, 50.0f - 26.0f);
}

TEST_F(HudDrawTest, ObjectiveRowIconsAndScriptForms)
{
    ASSERT_TRUE(g_ActiveLua.RunString(R"(
        a = Objective("X", 2)
        b = Objective("X", 1, 3)
        c = Objective("X", "Y")
        d = Objective("X", "p", "q", 4)
        e = Objective("X", "p", "q", 1, 2)
        f = Objective("X", "p", "q", "ignored")
        g = a:Failed()
        s = b:GetLuaString()
    )").empty());
    struct Case {
        const char* name;
        int category, rep, potential;
        const char* param1;
    } cases[] = {{"a", 0, 2, 2, ""}, {"b", 0, 1, 3, ""}, {"c", 2, 1, 1, ""},
                 {"d", 0, 4, 4, "p"}, {"e", 0, 1, 2, "p"}, {"f", 2, 1, 1, "p"}, {"g", 0, 0, 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepObj o = luabind::object_cast<RepObj>(g_ActiveLua.GetGlobal(c.name));
        EXPECT_EQ(o.category, c.category);
        EXPECT_EQ(o.rep, c.rep);
        EXPECT_EQ(o.potential, c.potential);
        EXPECT_EQ(o.param1, c.param1);
    }
    RepObj a = luabind::object_cast<RepObj>(g_ActiveLua.GetGlobal("a"));
    EXPECT_EQ(a.rep, 2);  // Failed left it alone
    EXPECT_TRUE(luabind::object_cast<RepObj>(g_ActiveLua.GetGlobal("g")).failed);
    EXPECT_EQ(luabind::object_cast<std::string>(g_ActiveLua.GetGlobal("s")), "Objective(\"X\",1,3)");

    // Rep 1 of 3: the first two icons dimmed, the last lit; the text is not red.
    RepObj row("X", 1, 3);
    row.Draw(300, 0, 1.0f, 400, 100);
    EXPECT_EQ(Count("ui/star_off.png"), 2);
    EXPECT_EQ(Count("ui/star.png"), 1);
    ASSERT_EQ(row.iconPoints.size(), 3u);
    EXPECT_LT(row.iconPoints[0].x, row.iconPoints[2].x);
    EXPECT_EQ(row.drawnBox.y, 100);

    // Power objectives at the hardest difficulty use the unfair icons.
    rec.Clear();
    SetDifficulty(3);
    RepObj power("X", 1);
    power.category = REWARD_POWER;
    power.Draw(300, 0, 1.0f, 400, 100);
    EXPECT_EQ(Count("advanced/ui/power_unfair.png"), 1);
    EXPECT_EQ(Count("ui/power.png"), 0);
    // potential -1 stands for rep.
    RepObj loose("X", 2, -1);
    loose.Draw(300, 0, 1.0f, 400, 100);
    EXPECT_EQ(loose.potential, 2);
}

TEST_F(HudDrawTest, PowerBarDrawsAPipPerMaximumAndItsBox)
{
    PowerBar power(5, 7);
    PowerBarView grid(g_ActiveLua, &power);
    grid.Render(-1);
    ASSERT_EQ(grid.GetRects().size(), 1u);
    EXPECT_GT(grid.GetRects()[0].w, 7 * 20);
    EXPECT_EQ(grid.powerRect.w, 20 * 7 + 30);
    EXPECT_EQ(Count("combat/icons/icon_power.png"), 1);
    int outlines = 0;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_OUTLINE)
            ++outlines;
    EXPECT_GE(outlines, 1 + 7);  // the box and one frame per pip

    // Hovering the power area lights the icon.
    rec.Clear();
    grid.MouseMove(grid.powerRect.x + 5, grid.powerRect.y + 5);
    EXPECT_TRUE(grid.hoverPower);
    grid.Render(-1);
    EXPECT_EQ(Count("combat/icons/icon_power_yellow.png"), 1);
}

// Objective rows are drawn every frame: their reward icons, of every kind, are named once and not
// looked up by name again on each draw.
TEST_F(HudDrawTest, ObjectiveRowsLookTheirIconsUpOnce)
{
    auto drawRows = [] {
        for (int category = 0; category < 4; ++category) {
            RepObj row("X", 1, 2);
            row.category = category;
            row.Draw(300, 0, 1.0f, 400, 100);
            row.Draw(300, 0, 1.0f, 400, 100, true);
        }
    };
    drawRows();
    ASSERT_EQ(Count("ui/core_off.png"), 1);
    ASSERT_EQ(Count("ui/pod_strat.png"), 1);
    const unsigned long long before = GetImageLookups();
    drawRows();
    EXPECT_EQ(GetImageLookups(), before);
}

// The objective box lays its Thai entries out in the language's taller line spacing (1.2), both
// when it measures the box and when it draws them: the box is as tall as the entries it holds.
TEST_F(HudDrawTest, ThaiObjectivesTakeTheTallerLineSpacing)
{
    rec.texts = true;
    SetLanguage(LANGUAGE_THAI);
    const std::string entry = "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง "
                              "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง";
    ObjectiveList list{g_ActiveLua};
    list.AddObjective(entry, 0, REWARD_REP, 1, 0);
    list.Render();
    const DrawCall* drawn = rec.FindText(entry);
    ASSERT_NE(drawn, nullptr);
    const int font = GetHudFontStyle("BattleObjective");
    const int wrap = list.turnBox.w - 100;
    TextStyle bracketed;
    bracketed.bracket = true;
    const Font& face = FontControl::GetFont(font, 0);
    const float thai = GetTextSizeWithSpacing(face, wrap, font, 1.2f, entry, bracketed).y;
    ASSERT_GT(thai, GetTextSizeWithSpacing(face, wrap, font, 1.0f, entry, bracketed).y)
        << "the entry takes more than one line";
    EXPECT_EQ(list.box.h, 10 + static_cast<int>(thai) + 15 + (IsNarrowLayout() ? 0 : 37)) << "measured at 1.2";
    // Drawn at 1.2 as well: its glyphs cover what a column drawn alone at 1.2 covers.
    const float drawnHeight = drawn->h;
    rec.Clear();
    DrawTextColumn(font, 0.0f, 0.0f, wrap, 1.2f, entry, GL_Color(255, 255, 255, 1.0f), bracketed);
    ASSERT_NE(rec.FindText(entry), nullptr);
    EXPECT_FLOAT_EQ(drawnHeight, rec.FindText(entry)->h);
    rec.Clear();
    DrawTextColumn(font, 0.0f, 0.0f, wrap, 1.0f, entry, GL_Color(255, 255, 255, 1.0f), bracketed);
    EXPECT_GT(drawnHeight, rec.FindText(entry)->h) << "taller than the plain spacing";
    SetLanguage(1);
}

// The grid's overpower alert is drawn once a frame: the campaign's top bar draws it with the bar;
// in a battle the bar leaves it to the battle's own call for the tip, which comes after it.
TEST_F(HudDrawTest, TheGridsAlertIsDrawnOnceAFrame)
{
    rec.texts = true;
    PowerBar power(7, 7);
    AlertText alert;
    alert.Show(false, "Alert_Overflow", Point(400, 85));
    alert.Update();
    ASSERT_TRUE(alert.IsShowing());
    const std::string text = GetText("Alert_Overflow");
    auto drawn = [&] {
        std::vector<std::string> texts = rec.Texts();
        return std::count(texts.begin(), texts.end(), text);
    };
    rec.Clear();
    alert.Draw();
    const auto once = drawn();
    ASSERT_GT(once, 0);
    struct Case {
        const char* name;
        bool map;
        bool battleCall;
    } cases[] = {{"top bar", true, false}, {"battle box", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerBarView view(g_ActiveLua, &power, c.map);
        view.look.alert = alert;
        rec.Clear();
        view.Render(-1);
        if (c.battleCall)
            view.GetTooltip(-1);
        EXPECT_EQ(drawn(), once);
    }
}

// Labels put together from two texts follow the translation's word order only when the pieces are
// translated: an English fallback in Arabic or Thai keeps the English order.
// The attack-order panel: each row's icon stands after its label with a gap, not over the label's
// end, and every step number up to 18 has its picture in the sample (none is reported missing).
TEST_F(HudDrawTest, TheOrderPanelsIconsFollowTheirLabelsAndEveryNumberHasItsPicture)
{
    test_support::LogCapture logged;
    rec.texts = true;
    OrderOverlay panel("combat_order");
    panel.clicked = true;
    panel.fire = true;
    panel.emerging = true;
    panel.enemies = 2;
    panel.DrawPanel();
    const std::string log = logged.Take();
    EXPECT_EQ(log.find("Image not found"), std::string::npos) << log;
    ASSERT_EQ(panel.numberImages.size(), 19u);
    for (int n = 0; n <= 18; ++n)
        EXPECT_NE(ResourceControl::FindImage("img/combat/icons/damage_" + std::to_string(n) + ".png"), nullptr) << n;
    const std::pair<const char*, const char*> rows[] = {{"Order_Fire", "combat/icons/icon_fire_glow.png"},
                                                        {"Order_Emerge", "combat/icons/icon_emerge_glow.png"}};
    for (const auto& [textId, icon] : rows) {
        SCOPED_TRACE(textId);
        const DrawCall* label = rec.FindText(GetText(textId));
        const DrawCall* image = rec.Find(icon);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_GE(image->sx, label->bx + label->w + 2.0f) << "the icon stands over its label";
        EXPECT_LE(image->ex, static_cast<float>(panel.layout.GetRect().x + panel.layout.GetRect().w))
            << "the icon leaves the panel";
    }
}

TEST_F(HudDrawTest, ComposedLabelsKeepEnglishOrderForFallbackTexts)
{
    // The English tables alone: every line of Arabic and Thai falls back to English.
    test_support::LogCapture logged;
    for (const char* group : {"Global.csv", "Tooltips.csv"})
        LoadTextCsv(std::string("scripts/localization/") + group, {"English"});
    logged.Take();
    rec.texts = true;
    // Left edge of the first drawn text call with the text.
    auto left = [this](const std::string& text) {
        const DrawCall* call = rec.FindText(text);
        EXPECT_TRUE(call) << text;
        return call ? call->bx : -1.0f;
    };
    auto turnCounter = [&]() {
        rec.Clear();
        ObjectiveList list{g_ActiveLua};
        list.turnsLeft = 3;
        list.Render();
    };
    auto orderButton = [&]() {
        rec.Clear();
        OrderOverlay button("combat_order");
        button.Render();
    };

    SetLanguage(17);
    turnCounter();
    EXPECT_LT(left("Enemies retreat in"), left("3"));
    EXPECT_LT(left("3"), left("turns"));
    // The play-time box over the counter: its English label stays left of the clock.
    SetSetting("timer_ui", 1);
    turnCounter();
    SetSetting("timer_ui", 0);
    EXPECT_LT(left(GetText("Stats_ScoreTimer")), left("0:00:00"));
    SetLanguage(15);
    orderButton();
    // The top line is drawn second (the bottom first), so compare heights, not order.
    ASSERT_TRUE(rec.FindText("ATTACK") && rec.FindText("ORDER"));
    EXPECT_LT(rec.FindText("ATTACK")->by, rec.FindText("ORDER")->by);

    // Translated halves are composed in the language's own order.
    LoadTextCsvBytes("Arabic.csv", "Id,Arabic\nObjective_EnemyRetreat,A\nObjective_EnemyRetreat2,B\n", {"Arabic"});
    LoadTextCsvBytes("Thai.csv", "Id,Thai\nCombat_Attack_Order_Top,T\nCombat_Attack_Order_Bottom,O\n", {"Thai"});
    SetLanguage(17);
    turnCounter();
    EXPECT_LT(left("B"), left("3"));
    EXPECT_LT(left("3"), left("A"));
    SetLanguage(15);
    orderButton();
    ASSERT_TRUE(rec.FindText("T") && rec.FindText("O"));
    EXPECT_LT(rec.FindText("O")->by, rec.FindText("T")->by);

    SetLanguage(1);
    ResetTextTables();
}

}  // namespace

// Large text steps the objective font back two sizes on a narrow screen only: not on a wide
// screen, stretched or not.
TEST(HudFontStyleTest, LargeTextStepsBackOnANarrowScreenOnly)
{
    struct Case {
        int width;
        int stretched;
        int step;
    };
    auto window = [](int w) {
        g_WindowWidth = w;
        g_WindowHeight = 720;
        g_WindowAspect = static_cast<float>(w) / 720.0f;
        ComputeRenderSize(false);
    };
    for (const Case& c : {Case{1000, 0, 2}, Case{1000, 1, 0}, Case{1280, 0, 0}, Case{1280, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + (c.stretched ? " stretched" : ""));
        window(c.width);
        SetSetting("stretched", c.stretched);
        SetSetting("large_font", 0);
        const int normal = GetHudFontStyle("Objectives");
        SetSetting("large_font", 1);
        FontControl::ClearStyleCache();
        const int large = FontControl::GetFontStyle(GetTextLanguage(), "Objectives");
        EXPECT_EQ(GetHudFontStyle("Objectives"), large - c.step) << "normal " << normal;
        FontControl::ClearStyleCache();
    }
    SetSetting("large_font", 0);
    SetSetting("stretched", 0);
    window(1280);
}
