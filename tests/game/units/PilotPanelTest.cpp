// The pilot's portraits (found images, placeholders, idle animations, the damaged glitch) and the
// pilot panel and tooltips, read back from the recorded drawing with the sample archive and texts.
#include <algorithm>
#include <memory>

#include "Utilities/FontControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/ArabicShaping.h"
#include "engine/core/Screen.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"
#include "tests/game/board/DrawTestSupport.h"
#include "support/LogCapture.h"

namespace {

class PilotPanelTest : public RecordedDrawTest {
protected:
    void SetUp() override
    {
        RecordedDrawTest::SetUp();
        FlushWeaponPropertyCache();
        SeedRandom(4242);
        rec.texts = true;
        test_support::LogCapture logged;
        LoadTextTables();
        logged.Take();
    }
    void TearDown() override
    {
        ResetTextTables();
        ResetCursorState();
        RecordedDrawTest::TearDown();
    }
    void Run(const std::string& code) { ASSERT_EQ(g_ActiveLua.RunString(code), ""); }
    bool Shows(const std::string& text) const { return rec.FindText(text) != nullptr; }
    bool Stencilled() const
    {
        return std::any_of(rec.calls.begin(), rec.calls.end(),
                           [](const DrawCall& c) { return c.kind == DRAWCALL_STENCIL; });
    }
    // Levels the pilot up once.
    static void LevelUp(Pilot& pilot) { pilot.AddXp(pilot.GetXpMax() - pilot.GetXp()); }
    // A new frame of the game's clock, the frame delta kept as the test set it.
    static void NextFrame()
    {
        const float delta = g_fFrameDelta;
        UpdateFrameTimerAt(0.0, 0.0);
        g_fFrameDelta = delta;
    }
    // The animated portrait drawn in a frame of its own.
    static void DrawFrame(Pilot& pilot, float scale)
    {
        NextFrame();
        pilot.DrawAnimatedPortrait(0, 0, scale);
    }
};

TEST_F(PilotPanelTest, EverySamplePilotHasItsOwnFaceWhereTheAnnouncementsLookForIt)
{
    for (const char* id : {"Pilot_Soldier", "Pilot_Welder", "Pilot_Courier", "Pilot_Veteran", "Pilot_Drone"}) {
        Pilot pilot(g_ActiveLua, id);
        std::string face = std::string("portraits/pilots/") + id;
        EXPECT_EQ(pilot.GetPortraitImage(), face + ".png") << id;
        EXPECT_TRUE(ResourceControl::ImageExists(face + ".png")) << id << ": the pilot popup's image";
        EXPECT_EQ(pilot.GetPortrait2Image(), face + "_2.png") << id;
        EXPECT_EQ(pilot.GetBlinkImage(), face + "_blink.png") << id;
        EXPECT_EQ(pilot.GetGlareImage(), face + "_glare.png") << id;
        rec.Clear();
        pilot.DrawPortrait(10, 20, 2.0f);
        const DrawCall* drawn = rec.Find(face + ".png");
        ASSERT_NE(drawn, nullptr) << id;
        EXPECT_EQ(drawn->w, 122.0f) << "drawn at twice its size";
        EXPECT_FALSE(Shows(id)) << "a real face carries no id";
    }
    // The shared pictures are real images too.
    for (const char* image : {kPilotPlaceholderImage, kEnemyPlaceholderImage, kPortraitBackgroundImage,
                              kPortraitSwirlImage})
        EXPECT_TRUE(ResourceControl::ImageExists(image)) << image;
}

TEST_F(PilotPanelTest, MissingFacesShowThePlaceholderOfTheirKindWithTheIdOverIt)
{
    Run("Pilot_Faceless = PilotType:new{ Portrait = 'pilots/nobody_here' }");
    Pilot faceless(g_ActiveLua, "Pilot_Faceless");
    EXPECT_EQ(faceless.GetPortraitImage(), kPilotPlaceholderImage);
    EXPECT_EQ(faceless.GetPortrait2Image(), "");
    EXPECT_EQ(faceless.GetBlinkImage(), "");
    faceless.DrawPortrait(100, 50, 2.0f);
    ASSERT_NE(rec.Find(kPilotPlaceholderImage), nullptr);
    const DrawCall* id = rec.FindText("Pilot_Faceless");
    ASSERT_NE(id, nullptr) << "the id is written over the placeholder";
    EXPECT_EQ(id->x, 100.0f + 61.0f) << "centred on the scaled picture";
    EXPECT_EQ(id->y, 50.0f + 122.0f - 20.0f);

    // A unit's fallback pilot: an enemy face when the type has one, else the enemy placeholder.
    Pawn* scuttler = Sample(TEAM_ENEMY, Point(2, 2), "Scuttler");
    EXPECT_EQ(scuttler->GetPilot()->GetPortraitImage(), "portraits/enemy/Scuttler.png");
    Pilot stranger(g_ActiveLua);
    stranger.SetPortrait("enemy/NoSuchBug", true);
    EXPECT_EQ(stranger.GetPortraitImage(), kEnemyPlaceholderImage);
}

TEST_F(PilotPanelTest, IdleAnimationsPlayOnlyWithTheirSheetsWhileTheTimersAlwaysRun)
{
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    EXPECT_FALSE(welder.IsPortraitAnimRunning()) << "stopped at creation";
    welder.blinkTimer.time = welder.blinkTimer.duration;
    DrawFrame(welder, 1.0f);
    ASSERT_TRUE(welder.IsPortraitAnimRunning());
    EXPECT_EQ(welder.GetPortraitAnim().definition.imageName, "portraits/pilots/Pilot_Welder_blink.png");
    EXPECT_EQ(welder.GetPortraitAnim().definition.frameWidth, 61) << "the frame size comes from the sheet";
    EXPECT_GE(welder.blinkTimer.duration, 4.0f);
    EXPECT_LE(welder.blinkTimer.duration, 6.0f);
    EXPECT_NE(rec.Find("portraits/pilots/Pilot_Welder_blink.png"), nullptr);
    EXPECT_LT(rec.IndexOf(kPortraitBackgroundImage), rec.IndexOf("portraits/pilots/Pilot_Welder.png"));
    // The blink runs out and stops; its frame goes back to the first.
    for (int i = 0; i < 200 && welder.IsPortraitAnimRunning(); ++i)
        DrawFrame(welder, 1.0f);
    EXPECT_FALSE(welder.IsPortraitAnimRunning());
    EXPECT_EQ(welder.GetPortraitAnim().currentFrame, 0);

    // Without sheets nothing plays, but both timers keep running.
    Run("Pilot_Plain = PilotType:new{ Portrait = 'pilots/nobody_here' }");
    Pilot plain(g_ActiveLua, "Pilot_Plain");
    plain.blinkTimer.time = plain.blinkTimer.duration;
    plain.glareTimer.time = 1.0f;
    DrawFrame(plain, 1.0f);
    EXPECT_FALSE(plain.IsPortraitAnimRunning());
    EXPECT_GT(plain.glareTimer.time, 1.0f);
    EXPECT_GE(plain.blinkTimer.duration, 4.0f) << "a blink is due again later";
}

// The battle draws the selected unit's pilot twice a frame (its panel and the unit list): the
// portrait's timers and glitch advance once a frame however often it is drawn.
TEST_F(PilotPanelTest, APortraitDrawnTwiceInAFrameAdvancesOnce)
{
    const float delta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    welder.SetPortraitMode(PORTRAIT_CRITICAL);
    welder.blinkTimer.time = 0.0f;
    welder.glitchTimer.duration = 100.0f;  // no burst in the way of the count
    welder.glitchTimer.Start(0.0f);
    DrawFrame(welder, 1.0f);
    const float oneBlink = welder.blinkTimer.time;
    const float oneGlitch = welder.glitchTimer.time;
    ASSERT_GT(oneBlink, 0.0f);
    ASSERT_GT(oneGlitch, 0.0f);
    welder.DrawAnimatedPortrait(0, 0, 1.0f);  // the same frame, drawn again elsewhere
    EXPECT_FLOAT_EQ(welder.blinkTimer.time, oneBlink);
    EXPECT_FLOAT_EQ(welder.glitchTimer.time, oneGlitch);
    DrawFrame(welder, 1.0f);
    welder.DrawAnimatedPortrait(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(welder.blinkTimer.time, 2.0f * oneBlink);
    EXPECT_FLOAT_EQ(welder.glitchTimer.time, 2.0f * oneGlitch);
    g_fFrameDelta = delta;
}

TEST_F(PilotPanelTest, TheDamagedFaceGlitchesOnlyWhenCriticalAndOnlyWithItsDamagedImage)
{
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    welder.MakeGlitchSlices();
    ASSERT_EQ(welder.GetGlitchSlices().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const GlitchSlice& s = welder.GetGlitchSlices()[i];
        EXPECT_GE(s.top, static_cast<int>(i) * 20);
        EXPECT_LT(s.top, static_cast<int>(i) * 20 + 20);
        EXPECT_GE(s.bottom, s.top + 1);
        EXPECT_LE(s.bottom, s.top + 9);
        EXPECT_GE(s.shift, -2);
        EXPECT_LE(s.shift, 2);
    }

    // Critical: clipped to the background through the stencil, the damaged face drawn, and the
    // glitch bursts come and go.
    welder.SetPortraitMode(PORTRAIT_CRITICAL);
    bool sliced = false;
    for (int i = 0; i < 400; ++i) {
        rec.Clear();
        DrawFrame(welder, 2.0f);
        sliced = sliced || !welder.GetGlitchSlices().empty();
        EXPECT_GE(welder.GetGlitchOffset(), -5);
        EXPECT_LE(welder.GetGlitchOffset(), 6);
    }
    EXPECT_TRUE(sliced);
    EXPECT_TRUE(Stencilled());
    EXPECT_NE(rec.Find("portraits/pilots/Pilot_Welder_2.png"), nullptr);
    EXPECT_EQ(rec.Find("portraits/pilots/Pilot_Welder.png"), nullptr);

    // Destroyed: the damaged face without new glitch steps and without idle animations.
    welder.SetPortraitMode(PORTRAIT_DESTROYED);
    std::vector<GlitchSlice> before = welder.GetGlitchSlices();
    welder.blinkTimer.time = welder.blinkTimer.duration;
    for (int i = 0; i < 50; ++i) {
        rec.Clear();
        DrawFrame(welder, 2.0f);
        EXPECT_EQ(rec.Find("portraits/pilots/Pilot_Welder_blink.png"), nullptr);
    }
    EXPECT_EQ(welder.GetGlitchSlices().size(), before.size());

    // Critical without a damaged image: the normal face, no clipping.
    Run("Pilot_Plain = PilotType:new{ Portrait = 'pilots/nobody_here' }");
    Pilot plain(g_ActiveLua, "Pilot_Plain");
    plain.SetPortraitMode(PORTRAIT_CRITICAL);
    rec.Clear();
    DrawFrame(plain, 1.0f);
    EXPECT_FALSE(Stencilled());
    EXPECT_NE(rec.Find(kPilotPlaceholderImage), nullptr);
}

TEST_F(PilotPanelTest, PanelSizes)
{
    Run("Pilot_Plain = PilotType:new{ Name = 'Pilot_Welder_Name' }");
    Pilot plain(g_ActiveLua, "Pilot_Plain");
    EXPECT_EQ(plain.GetPanelRect(true, false), Rect2D(0, 0, 210, 50)) << "compact, no ability: the name only";
    EXPECT_EQ(plain.GetPanelRect(false, false).h, 165);
    EXPECT_EQ(plain.GetPanelRect(false, true).h, 165 + 140);
    LevelUp(plain);
    LevelUp(plain);
    ASSERT_EQ(plain.GetLevel(), 2);
    EXPECT_EQ(plain.GetPanelRect(false, false).h, 165 + 25) << "one more skill line";

    Pilot artificial(g_ActiveLua, "Pilot_Plain");
    artificial.artificial = true;
    EXPECT_EQ(artificial.GetPanelRect(false, false).h, 110);
    EXPECT_EQ(artificial.GetPanelRect(true, true).h, 250);

    // An ability adds its heading and text; a power cost its line.
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    int welderH = welder.GetPanelRect(true, false).h;
    EXPECT_GT(welderH, 50 + 45);
    EXPECT_EQ(courier.GetPanelRect(true, false).h,
              50 + 45 + 20 + static_cast<int>(GetTextSizeForStyle(FontControl::GetFontStyle(1, "TooltipText"), 190,
                                                                  GetText("Ability_Flying_Desc"))
                                                   .y));
    // History makes room for its lines and widens the panel for a long one.
    welder.travel = 2;
    welder.final = 1;
    EXPECT_EQ(welder.GetPanelRect(true, false).h, welderH + 80);
}

TEST_F(PilotPanelTest, PanelContentAndPlacement)
{
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    LevelUp(courier);
    courier.travel = 3;
    Rect2D r = courier.RenderPanel(false, true, 100, 80);
    EXPECT_EQ(r, Rect2D(100, 80, r.w, courier.GetPanelRect(false, true).h));
    EXPECT_TRUE(Shows("Pilot")) << "the window title";
    EXPECT_NE(rec.Find("portraits/pilots/Pilot_Courier.png"), nullptr);
    EXPECT_NE(rec.Find(kPortraitBackgroundImage), nullptr);
    // The name as it fits the panel's width in the title font.
    std::string shown = courier.WrapName(1, FontControl::GetFontStyle(1, "TooltipTitle"), 195);
    const DrawCall* name = rec.FindText(shown);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 80.0f + 145.0f) << "below the portrait when expanded";
    EXPECT_TRUE(Shows("Ability"));
    const DrawCall* power = rec.FindText("Needs 1 core to work");
    ASSERT_NE(power, nullptr);
    EXPECT_GT(power->colour.r, 0.9f);
    EXPECT_LT(power->colour.g, 0.3f) << "unpowered: red";
    EXPECT_TRUE(Shows(GetText("Ability_Flying_Desc")));
    EXPECT_TRUE(Shows("Skills"));
    EXPECT_TRUE(Shows(GetText(courier.GetSkillShortName(1))));
    EXPECT_FALSE(Shows("??")) << "only earned skills are listed";
    EXPECT_TRUE(Shows("Experience"));
    EXPECT_TRUE(Shows("0 / " + std::to_string(courier.GetXpMax()) + " XP"));
    EXPECT_TRUE(Shows("Timelines crossed: 3"));
    EXPECT_FALSE(Shows("Final battles: 0"));

    // Powered: the power line turns green.
    PowerSlotList on = courier.GetPowerSlots();
    on.slots[0] = POWER_NORMAL;
    courier.SetPowerSlots(on);
    rec.Clear();
    courier.RenderPanel(true, false, 100, 80);
    const DrawCall* powered = rec.FindText("Powered (1 core)");
    ASSERT_NE(powered, nullptr);
    EXPECT_GT(powered->colour.g, 0.9f);
    EXPECT_FALSE(Shows("Skills")) << "compact: name and ability only";
    EXPECT_EQ(rec.Find("portraits/pilots/Pilot_Courier.png"), nullptr);

    // An autopilot has no skills and no experience.
    Pilot artificial(g_ActiveLua, "Pilot_Soldier");
    artificial.artificial = true;
    rec.Clear();
    artificial.RenderPanel(false, false, 100, 80);
    EXPECT_TRUE(Shows("None yet"));
    EXPECT_FALSE(Shows("Experience"));

    // Near the right edge the panel goes to the other side of its anchor; near the bottom of the
    // interface box it moves up.
    Rect2D size = courier.GetPanelRect(false, false);
    int right = ScreenSizeX() - 50;
    Rect2D moved = courier.RenderPanel(false, false, right, 80);
    EXPECT_EQ(moved.x, right - 135 - size.w);
    int boxHeight = GetLayoutBox("ui_box").h;
    ASSERT_GT(boxHeight, 0);
    Rect2D raised = courier.RenderPanel(false, false, 100, boxHeight - 10);
    EXPECT_EQ(raised.y, boxHeight - size.h - 20);
}

TEST_F(PilotPanelTest, SkillTooltipsAndExperienceTexts)
{
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    LevelUp(welder);
    ASSERT_EQ(welder.GetLevel(), 1);
    EXPECT_EQ(welder.GetSkillShortName(2), "??");
    EXPECT_EQ(welder.GetSkillDescription(2), "??");
    EXPECT_EQ(welder.GetSkillShortName(3), "Ability_Self_Shield_Name");
    EXPECT_EQ(welder.GetSkillDescription(3), "Ability_Self_Shield_Desc");
    EXPECT_EQ(welder.GetSkillShortName(1), welder.GetSkills()[0].shortKey);

    Rect2D unknown = welder.GetSkillTooltip(50, 60, 2);
    EXPECT_GT(unknown.w, 0);
    EXPECT_TRUE(Shows("Locked Skill"));
    EXPECT_TRUE(Shows("Earned when the pilot reaches the next level."));
    rec.Clear();
    welder.GetSkillTooltip(50, 60, 3);
    EXPECT_TRUE(Shows("Welded Plating"));

    // No ability, or an autopilot: nothing at all.
    Run("Pilot_Plain = PilotType:new{ }");
    Pilot plain(g_ActiveLua, "Pilot_Plain");
    rec.Clear();
    EXPECT_EQ(plain.GetSkillTooltip(50, 60, 3), Rect2D(0, 0, 0, 0));
    plain.artificial = true;
    EXPECT_EQ(plain.GetSkillTooltip(50, 60, 1), Rect2D(0, 0, 0, 0));
    EXPECT_EQ(rec.Size(), 0u);

    // An ability that needs power says so while it has none; line feeds become spaces.
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    rec.Clear();
    courier.GetSkillTooltip(0, 0, 3);
    EXPECT_TRUE(Shows("(Unpowered) " + GetText("Ability_Flying_Desc")));

    EXPECT_EQ(welder.GetXpText(), "0/" + std::to_string(welder.GetXpMax()) + " XP");
    LevelUp(welder);
    EXPECT_EQ(welder.GetXpText(), "Max level");
    EXPECT_EQ(plain.GetXpText(), "Autopilots do not learn");
    rec.Clear();
    welder.DrawXpTooltip(10, 10);
    EXPECT_TRUE(Shows("Veteran Pilot"));
}

}  // namespace

// A right-to-left line keeps a number run such as "25/50" in its written order, so the experience
// text must put the pilot's experience first in every language, Arabic too.
TEST_F(PilotPanelTest, TheExperienceTextReadsExperienceBeforeTheMaximumInEveryLanguage)
{
    Pilot welder(g_ActiveLua, "Pilot_Welder");
    welder.AddXp(welder.GetXpMax() / 2);
    const std::string value = std::to_string(welder.GetXp());
    const std::string max = std::to_string(welder.GetXpMax());
    ASSERT_NE(value, max);
    for (int language : {1, 17}) {
        SCOPED_TRACE(language);
        currentLanguage = language;
        currentLanguageName = language == 17 ? "Arabic" : "English";
        const std::u32string text = Utf8ToUtf32(welder.GetXpText());
        const std::u32string shown = IsRightToLeftLanguage(language) ? ReorderRightToLeft(text) : text;
        EXPECT_NE(shown.find(Utf8ToUtf32(value + "/" + max)), std::u32string::npos) << Utf32ToUtf8(shown);
    }
    currentLanguage = 1;
    currentLanguageName = "English";
}
