// The weapon tooltip's content per weapon of the test content, read back from the recorded drawing,
// and the measuring pass agreeing with the drawing pass.
#include <algorithm>

#include "Utilities/FontControl.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Language.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/units/Effect.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "game/view/TipImage.h"
#include "game/view/WeaponTooltip.h"
#include "support/HudLayoutCheck.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

namespace {

class WeaponTooltipTest : public RecordedDrawTest {
protected:
    WeaponTooltipTest() : RecordedDrawTest(Content::Test) {}

    void SetUp() override
    {
        RecordedDrawTest::SetUp();
        ClearTipImages();
        SetTipImageUnit("Prime", "PunchMech");
        SetTipImageUnit("Ranged", "BoltMech");
        SetTipImageUnit("Science", "MortarMech");
        rec.texts = true;
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
    }
    void TearDown() override
    {
        ResetTextTables();
        // The tooltip shadow keeps its images, which die with the resources below.
        ResetCursorState();
        ClearTipImages();
        RecordedDrawTest::TearDown();
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT)
                out.push_back(c.image);
        return out;
    }
    bool Shows(const std::string& text) const
    {
        std::vector<std::string> t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST_F(WeaponTooltipTest, ContentPerWeapon)
{
    struct Case {
        const char* table;
        const char* mech;
        const char* classLine;  // "" none
        const char* damage;     // "" no damage line
        bool wrong;
    };
    const Case cases[] = {
        {"Prime_Ramfist", "Prime", "Prime class weapon", "2", false},
        {"Prime_Ramfist_A", "Prime", "Prime class weapon", "3", false},
        {"Ranged_Railbolt", "Prime", "Ranged class weapon", "2", true},
        {"Science_Lobber", "", "Science class weapon", "1", false},
        {"Passive_Skirmish", "", "Passive effect", nullptr, false},  // a passive deals no damage
        {"ScuttlerAtk1", "", "", nullptr, false},
        {"Skill_Repair", "", "Any class weapon", nullptr, false},  // a repair never draws its class line
    };
    for (const Case& c : cases) {
        WeaponTooltipContent content = GetWeaponTooltipContent(g_ActiveLua, c.table, c.mech);
        EXPECT_EQ(content.classLine, c.classLine) << c.table;
        EXPECT_EQ(content.wrongClass, c.wrong) << c.table;
        rec.Clear();
        Rect2D drawn = DrawWeaponTooltip(g_ActiveLua, false, nullptr, {}, 300, 100, c.table, c.mech, -1, -1);
        EXPECT_TRUE(Shows(content.name)) << c.table;
        EXPECT_FALSE(content.name.empty()) << c.table;
        if (*c.classLine && std::string(c.table) != "Skill_Repair") {
            EXPECT_TRUE(Shows(c.classLine)) << c.table;
        }
        if (c.damage) {
            EXPECT_TRUE(Shows("Damage:")) << c.table;
            EXPECT_TRUE(Shows(c.damage)) << c.table;
        }
        // Every line inside the box and off the preview's window (the damage line under it).
        std::vector<LayoutFault> faults = HudLayoutFaults(rec, HudLayoutOptions());
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, c.table);
        std::vector<LayoutFault> overlaps = rec.LayoutFaults();
        EXPECT_TRUE(overlaps.empty()) << DescribeLayoutFaults(overlaps, c.table);
        // Without an on-kill text both passes give one box.
        Rect2D measured = MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, c.table, c.mech);
        EXPECT_EQ(measured.w, drawn.w) << c.table;
        EXPECT_EQ(measured.h, drawn.h) << c.table;
        // The outer frame in gold.
        EXPECT_TRUE(std::any_of(rec.calls.begin(), rec.calls.end(), [&](const DrawCall& d) {
            return d.kind == DRAWCALL_OUTLINE && d.w == drawn.w && d.h == drawn.h &&
                   d.colour.r > 0.8f && d.colour.g > 0.7f && d.colour.b < 0.6f;
        })) << c.table;
    }
}

TEST_F(WeaponTooltipTest, DamageFiguresClassRulesAndRows)
{
    ASSERT_EQ(g_ActiveLua.RunString(R"(
        Test_Kill = Skill:new{ Name = "Kill", Class = "Brute", Damage = 1000 }
        function Test_Kill:GetMinDamage() return -1 end
        Test_Range = Skill:new{ Name = "Range", Class = "Unique", Passive = "Passive_X", Damage = 4, Upgrades = 0 }
        function Test_Range:GetMinDamage() return 2 end
        function Test_Range:GetMaxDamage() return -1 end
        Test_Span = Skill:new{ Name = "Span", Class = "Unique", Damage = 2, OnKill = "Skill_OnKill", Upgrades = 2 }
        function Test_Span:GetMinDamage() return 1 end
        function Test_Span:GetMaxDamage() return 3 end
        function Test_Span:GetOnKill() return self.OnKill end)"),
              "");
    EXPECT_EQ(GetWeaponTooltipContent(g_ActiveLua, "Test_Kill", "").damageValue, "Kill");
    EXPECT_EQ(GetWeaponTooltipContent(g_ActiveLua, "Test_Kill", "TechnoVek").classLine, "Only for mechs grown from vek");
    WeaponTooltipContent range = GetWeaponTooltipContent(g_ActiveLua, "Test_Range", "Prime");
    EXPECT_EQ(range.damageValue, "2-4");
    EXPECT_EQ(range.classLine, "Passive effect");
    EXPECT_FALSE(range.wrongClass);
    EXPECT_EQ(GetWeaponTooltipContent(g_ActiveLua, "Test_Span", "").damageValue, "1-3");

    // Rows: no upgrade part for a weapon without upgrades; 50 per upgrade and 30 more otherwise.
    EXPECT_EQ(MeasureWeaponTooltip(g_ActiveLua, true, nullptr, {}, "Test_Range", "Prime").h,
              MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, "Test_Range", "Prime").h);
    EXPECT_EQ(MeasureWeaponTooltip(g_ActiveLua, true, nullptr, {}, "Prime_Ramfist", "Prime").h -
                  MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, "Prime_Ramfist", "Prime").h,
              130);
    // An on-kill text widens the drawn box by 40, and the measure says so (a box placed beside
    // something by its measure lay 40 over it).
    Rect2D drawn = DrawWeaponTooltip(g_ActiveLua, false, nullptr, {}, 0, 0, "Test_Span", "", -1, -1);
    Rect2D plain = DrawWeaponTooltip(g_ActiveLua, false, nullptr, {}, 0, 0, "Test_Range", "", -1, -1);
    EXPECT_EQ(drawn.w, plain.w + 40);
    EXPECT_EQ(MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, "Test_Span", "").w, drawn.w);
    EXPECT_EQ(MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, "Test_Range", "").w, plain.w);

    // The upgrade rows show the upgrade names; the upgrade tooltip its label.
    rec.Clear();
    Skill skill(g_ActiveLua, nullptr, TEAM_PLAYER, "Prime_Ramfist");
    skill.RenderTooltipAllRows(0, 0, -1, -1);
    skill.RenderUpgradeTooltip(0, 0, 0);
    EXPECT_TRUE(Shows("Upgrade"));
}

TEST_F(WeaponTooltipTest, ReadScriptIntListLogsMissingLists)
{
    EXPECT_EQ(ReadScriptIntList(g_ActiveLua, "Prime_Ramfist", "UpgradeCost"), (std::vector<int>{1, 2}));
    test_support::LogCapture logged;
    EXPECT_TRUE(ReadScriptIntList(g_ActiveLua, "No_Such_Weapon", "UpgradeCost").empty());
    EXPECT_TRUE(ReadScriptIntList(g_ActiveLua, "Prime_Ramfist", "Nothing").empty());
    std::string log = logged.Take();
    EXPECT_NE(log.find("Error: No_Such_Weapon is not a valid Lua Object. Bailing now"), std::string::npos);
    EXPECT_NE(log.find("Error: Prime_Ramfist has no list called Nothing\n"), std::string::npos);
}

// An upgrade's description in Thai is laid out in the language's taller line spacing (1.2), as it
// is measured for the box: a column drawn in plain spacing would end higher than the box expects.
TEST_F(WeaponTooltipTest, AThaiUpgradeDescriptionTakesTheTallerLineSpacing)
{
    const std::string description = "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง "
                                    "ทุบช่องข้างเคียงด้วยหมัดลูกสูบ และผลักสิ่งที่อยู่ตรงนั้นถอยไปหนึ่งช่อง";
    ASSERT_TRUE(LoadTextCsvBytes("ThaiUpgrade.csv", "Id,Thai\nPrime_Ramfist_A_UpgradeDescription," + description + "\n",
                                 {"Thai"}));
    SetLanguage(LANGUAGE_THAI);
    ASSERT_EQ(GetWeaponText(g_ActiveLua, "Prime_Ramfist_A", "UpgradeDescription"), description);
    const int font = FontControl::GetFontStyle(LANGUAGE_THAI, "TooltipText");
    const int wrap = 210 + 12 * FontControl::GetFontStyleSizeOffset(LANGUAGE_THAI, "TooltipText") - 25;
    // The height of the description's glyphs drawn alone as a centred column in a line spacing.
    auto columnHeight = [&](float spacing) {
        rec.Clear();
        DrawTextColumnCentered(font, 0.0f, 0.0f, wrap, spacing, description, GL_Color(255, 255, 255, 1.0f));
        const DrawCall* text = rec.FindText(description);
        return text ? text->h : -1.0f;
    };
    const float thai = columnHeight(1.2f);
    ASSERT_GT(thai, columnHeight(1.0f)) << "the text takes more than one line";

    rec.Clear();
    Skill skill(g_ActiveLua, nullptr, TEAM_PLAYER, "Prime_Ramfist");
    skill.RenderUpgradeTooltip(0, 0, 0);
    const DrawCall* drawn = rec.FindText(description);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->h, thai);
    SetLanguage(1);
}

}  // namespace

// A tooltip taller than the room over the interface box's bottom limit is lifted, but never above
// the box's top: the campaign draws its top bar over that strip, and the weapon's name would go
// under it. Whatever the pointer's height, the box and its title start inside the interface box.
TEST_F(WeaponTooltipTest, ATallTooltipStaysBelowTheTopBar)
{
    ASSERT_EQ(g_ActiveLua.RunString(R"(
        local box = GetBox
        function GetBox(n) if n == "ui_box" then return Rect2D(240, 60, 800, 300) end return box(n) end)"),
              "");
    ResourceControl::ReloadLayoutData();
    const int height = MeasureWeaponTooltip(g_ActiveLua, true, nullptr, {}, "Prime_Ramfist", "Prime").h;
    // The case shows the fault only when the bottom limit alone would lift the box over the top.
    ASSERT_LT(300 - height - 15, 60) << height;
    const std::string name = GetWeaponTooltipContent(g_ActiveLua, "Prime_Ramfist", "Prime").name;
    for (int y : {0, 100, 250, 400}) {
        rec.Clear();
        const Rect2D drawn = DrawWeaponTooltip(g_ActiveLua, true, nullptr, {}, 300, y, "Prime_Ramfist", "Prime", -1, -1);
        EXPECT_GE(drawn.y, 60) << y;
        const DrawCall* title = rec.FindText(name);
        ASSERT_NE(title, nullptr) << y;
        EXPECT_GE(title->sy, 60.0f) << y;
    }
}

// A reward or store bundle that offers a weapon shows its tooltip with the power and upgrade rows,
// and sizes it with them, so that the screens place the whole box.
TEST_F(WeaponTooltipTest, AnOfferedWeaponShowsItsUpgradeRows)
{
    Effect offer;
    offer.weapon = "Prime_Ramfist";
    offer.weaponObject = std::make_shared<Skill>(g_ActiveLua, nullptr, TEAM_PLAYER, "Prime_Ramfist");
    const std::vector<std::string> upgrades = Skill::GetUpgradeNames("Prime_Ramfist");
    ASSERT_EQ(upgrades.size(), 2u);
    rec.Clear();
    Rect2D drawn = offer.GetTooltip(300, 400, 0, 0);
    for (const std::string& id : upgrades)
        EXPECT_TRUE(Shows(GetText(id))) << id;
    Rect2D measured = offer.GetTooltipRect();
    EXPECT_EQ(measured.h, drawn.h);
    EXPECT_EQ(measured.h, MeasureWeaponTooltip(g_ActiveLua, true, nullptr, {}, "Prime_Ramfist", "").h);
}

// The upgrade rows of a weapon's tooltip: each name stands clear of the core boxes above it and
// inside its row's frame, in a Latin and in a taller script, with its cores off and on.
TEST_F(WeaponTooltipTest, UpgradeNamesStandClearOfTheirCores)
{
    const std::vector<std::string> ids = Skill::GetUpgradeNames("Prime_Ramfist");
    ASSERT_EQ(ids.size(), 2u);
    PowerSlotList weapon, first, second;
    weapon.slots = {1};
    first.slots = {1};
    second.slots = {0, 0};
    for (int language : {1, 17}) {
        SetLanguage(language);
        const std::string when = "language " + std::to_string(language);
        rec.Clear();
        const Rect2D drawn =
            DrawWeaponTooltip(g_ActiveLua, true, nullptr, {weapon, first, second}, 300, 100, "Prime_Ramfist", "Prime", -1, -1);
        // (Right-to-left boxes are drawn wider than measured.)
        if (language == 1) {
            EXPECT_EQ(MeasureWeaponTooltip(g_ActiveLua, true, nullptr, {}, "Prime_Ramfist", "Prime").h, drawn.h) << when;
        }
        std::vector<const DrawCall*> cores;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image.rfind("ui/upgrade/power", 0) == 0)
                cores.push_back(&c);
        ASSERT_FALSE(cores.empty()) << when;
        for (const std::string& id : ids) {
            const std::string name = GetText(id);
            const DrawCall* text = rec.FindText(name);
            ASSERT_NE(text, nullptr) << when << " " << name;
            const float l = text->bx, t = text->by, r = text->bx + text->w, b = text->by + text->h;
            for (const DrawCall* core : cores) {
                const float cl = std::min(core->sx, core->ex), cr = std::max(core->sx, core->ex);
                const float ct = std::min(core->sy, core->ey), cb = std::max(core->sy, core->ey);
                EXPECT_FALSE(l < cr && cl < r && t < cb && ct < b)
                    << when << ": a core (" << cl << ", " << ct << ")-(" << cr << ", " << cb << ") lies on \"" << name
                    << "\" (" << l << ", " << t << ")-(" << r << ", " << b << ")";
            }
            // Its row: the frame drawn last before the name.
            const DrawCall* row = nullptr;
            for (const DrawCall& c : rec.calls) {
                if (&c == text)
                    break;
                if (c.kind == DRAWCALL_OUTLINE)
                    row = &c;
            }
            ASSERT_NE(row, nullptr) << when;
            EXPECT_TRUE(t >= row->sy && b <= row->ey && l >= row->sx && r <= row->ex)
                << when << ": \"" << name << "\" leaves its row (" << row->sx << ", " << row->sy << ")-(" << row->ex
                << ", " << row->ey << ")";
        }
    }
    SetLanguage(1);
}

// The tooltip on screen is measured and drawn every frame: its content is read from the script
// once, and again when the weapon, the mech's class or the squad's classes change, or when the
// tooltip is shown anew after a frame without it (then with the weapon's values as they are).
// A frame that reads nothing draws what the reading frame drew.
TEST_F(WeaponTooltipTest, TheTooltipOnScreenReadsItsContentOncePerChange)
{
    const float delta = g_fFrameDelta;
    auto nextFrame = [delta] {
        UpdateFrameTimerAt(0.0, 0.0);
        g_fFrameDelta = delta;
    };
    struct Step {
        const char* what;
        int framesBefore;  // frames begun before this one (2: a frame without the tooltip)
        const char* table;
        const char* mech;
        const char* script;  // run before the frame, "" none
        bool reads;
        const char* damage;  // the damage figure shown
    };
    const Step steps[] = {
        {"shown", 1, "Prime_Ramfist", "Prime", "", true, "2"},
        {"held", 1, "Prime_Ramfist", "Prime", "", false, "2"},
        {"held while the script changes", 1, "Prime_Ramfist", "Prime", "Prime_Ramfist.Damage = 5", false, "2"},
        {"shown anew", 2, "Prime_Ramfist", "Prime", "", true, "5"},
        {"another weapon", 1, "Prime_Ramfist_A", "Prime", "", true, "3"},
        {"another class", 1, "Prime_Ramfist_A", "Ranged", "", true, "3"},
        {"other squad classes", 1, "Prime_Ramfist_A", "Ranged", "SQUAD", true, "3"},
        {"held again", 1, "Prime_Ramfist_A", "Ranged", "", false, "3"},
    };
    std::vector<std::string> previousTexts;
    Rect2D previousBox;
    for (const Step& step : steps) {
        for (int i = 0; i < step.framesBefore; ++i)
            nextFrame();
        if (std::string(step.script) == "SQUAD") {
            SetTipImageUnit("Brute", "PunchMech");
        } else if (*step.script) {
            ASSERT_EQ(g_ActiveLua.RunString(step.script), "") << step.what;
        }
        const int before = GetWeaponTooltipContentReads();
        rec.Clear();
        const Rect2D measured = MeasureWeaponTooltip(g_ActiveLua, false, nullptr, {}, step.table, step.mech);
        const Rect2D box = DrawWeaponTooltip(g_ActiveLua, false, nullptr, {}, 300, 100, step.table, step.mech, -1, -1);
        EXPECT_EQ(GetWeaponTooltipContentReads() - before, step.reads ? 1 : 0) << step.what;
        EXPECT_EQ(measured.h, box.h) << step.what;
        EXPECT_TRUE(Shows(step.damage)) << step.what;
        // What the box says and where it stands are what the reading frame drew.
        if (!step.reads) {
            EXPECT_EQ(Texts(), previousTexts) << step.what;
            EXPECT_EQ(box.y, previousBox.y) << step.what;
            EXPECT_EQ(box.h, previousBox.h) << step.what;
        }
        previousTexts = Texts();
        previousBox = box;
    }
}
