// The island's reward window as the player sees it on the sample content, headless: the CEO's
// portrait in its frame beside the CEO's line, the title clear of the campaign's top bar on the
// smallest screen, and the CEO's picture the same size on every screen that shows it.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "Utilities/DrawRecorder.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ImageData.h"
#include "Utilities/LayoutBox.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/TipWindow.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "support/HeadlessResources.h"

namespace {

// The CEO's picture on screen: the picture made at a pilot portrait's size, drawn at twice it.
constexpr float kShownPortrait = 122.0f;

bool Inside(const DrawCall& c, const Rect2D& r)
{
    return c.sx >= r.x && c.sy >= r.y && c.ex <= r.x + r.w && c.ey <= r.y + r.h;
}

std::string Where(const DrawCall& c)
{
    return "(" + std::to_string(c.sx) + ", " + std::to_string(c.sy) + ") to (" + std::to_string(c.ex) + ", " +
           std::to_string(c.ey) + ")";
}

class CorpRewardScreenTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Runner", false));
        QuestTracker::Reset();
        SeedRandom(7);
        for (const char* seen : {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Rewards", "Tutorial_Final"})
            MarkTutorialSeen(seen);
        rec.texts = true;
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
        game->map->introSlide.Stop();
        game->map->introSlide.finished = false;
        game->map->ClearTips();
        // Entering an island hands the squad its office and its reward offers; the office's
        // greeting is dismissed.
        game->map->ChooseIsland(0);
        for (int i = 0; i < 5; ++i)
            game->Update();
        game->map->squad.office.Close();
        for (int i = 0; i < 10; ++i)
            game->Update();
        ASSERT_FALSE(game->map->squad.office.IsOpen());
    }
    void TearDown() override
    {
        StopDrawRecording();
        SetSetting("large_font", 0);
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        ResetScreen();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }

    CorpReward& Reward() { return game->map->squad.reward; }

    // The reward window opened and come to rest, then one whole frame of the campaign screen.
    void OpenAndRecord()
    {
        Reward().SetupRewards();
        Reward().Open();
        for (int i = 0; i < 12; ++i)
            RecordGame();
        ASSERT_TRUE(Reward().IsOpen());
        ASSERT_FALSE(Reward().openTimer.IsRunning());
    }
    void RecordGame()
    {
        game->Update();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        game->Render();
    }
    void RecordReward()
    {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        Reward().Render();
    }
    // The current corporation's CEO picture (the island entered).
    static std::string CeoPicture() { return "portraits/" + GetCurrentCorporation().ceo_image + ".png"; }

    std::unique_ptr<Game> game;
    DrawRecorder rec;
    unsigned int nextTexture = 0;
};

TEST_F(CorpRewardScreenTest, CeoPortraitStandsInItsFrameBesideTheLine)
{
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large font" : "usual font");
        SetSetting("large_font", large ? 1 : 0);
        OpenAndRecord();
        ASSERT_EQ(Reward().state, 0);
        RecordReward();
        const Rect2D panel = Reward().panelRect;
        const int imageH = Reward().corpImage ? Reward().corpImage->GetHeight() : 0;
        ASSERT_GT(imageH, 0);
        const Rect2D ceoBox(panel.x, panel.y + imageH, panel.w, panel.h - imageH);

        const DrawCall* face = rec.Find(CeoPicture());
        ASSERT_NE(face, nullptr) << "the CEO's portrait is drawn";
        const ImageData* picture = ResourceControl::GetImage(CeoPicture());
        EXPECT_FLOAT_EQ(face->ex - face->sx, 2.0f * static_cast<float>(picture->GetWidth())) << "at twice its size";
        EXPECT_FLOAT_EQ(face->ex - face->sx, kShownPortrait);
        EXPECT_FLOAT_EQ(face->ey - face->sy, kShownPortrait);
        EXPECT_TRUE(Inside(*face, ceoBox)) << "the portrait " << Where(*face) << " runs out of the CEO's box";

        // Its frame: an outline around exactly the portrait.
        bool framed = false;
        for (const DrawCall& c : rec.calls)
            framed = framed || (c.kind == DRAWCALL_OUTLINE && c.sx == face->sx && c.sy == face->sy && c.ex == face->ex &&
                                c.ey == face->ey);
        EXPECT_TRUE(framed) << "the portrait has its frame";

        const DrawCall* line = rec.FindText(GetText(Reward().ceoLine));
        ASSERT_NE(line, nullptr) << "the CEO's line is drawn";
        ASSERT_GT(line->w, 0.0f);
        EXPECT_GE(line->bx, face->ex) << "the line starts right of the portrait, not over it";
        EXPECT_LE(line->bx + line->w, static_cast<float>(panel.x + panel.w)) << "the line stays in the panel";
        EXPECT_GE(line->by, static_cast<float>(ceoBox.y));
        EXPECT_LE(line->by + line->h, static_cast<float>(ceoBox.y + ceoBox.h));

        Reward().Close();
        for (int i = 0; i < 12; ++i)
            RecordGame();
    }
}

TEST_F(CorpRewardScreenTest, OffersStandInsideTheirFrame)
{
    OpenAndRecord();
    // The controller's confirm moves from the CEO's line to the offers.
    Reward().GamepadInput(1, 0);
    ASSERT_EQ(Reward().state, 1);
    RecordReward();
    const Rect2D panel = Reward().panelRect;
    ASSERT_EQ(Reward().rewardRects.size(), 3u);
    for (const Rect2D& r : Reward().rewardRects)
        EXPECT_TRUE(r.x >= panel.x && r.x + r.w <= panel.x + panel.w && r.y >= panel.y && r.y + r.h <= panel.y + panel.h)
            << "an offer at (" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ") runs out of the panel";
}

TEST_F(CorpRewardScreenTest, TitleStandsClearOfTheTopBar)
{
    struct Case {
        const char* name;
        int width, height;
        // The panel leaves its usual place (285 above the middle) to clear the bar, or on a screen
        // where it reaches under the corner of the achievements' unlock notices, to clear those.
        bool moved;
    };
    const Case cases[] = {{"1280 x 720", 1280, 720, true}, {"1280 x 900", 1280, 900, true}, {"1920 x 1080", 1920, 1080, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_WindowWidth = g_RenderWidth = c.width;
        g_WindowHeight = g_RenderHeight = c.height;
        g_WindowAspect = g_RenderAspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        ASSERT_EQ(ScreenSizeY(), c.height);
        OpenAndRecord();

        // The top bar as the campaign screen draws it this frame.
        const Rect2D box = LayoutBox("top_bar").GetRect();
        const DrawCall* bar = nullptr;
        for (const DrawCall& call : rec.calls)
            if (!bar && call.kind == DRAWCALL_OUTLINE && call.sy == static_cast<float>(box.y - 2) &&
                call.ey - call.sy == static_cast<float>(box.h))
                bar = &call;
        ASSERT_NE(bar, nullptr) << "the frame shows the top bar";
        const DrawCall* title = rec.FindText(GetText("Reward_Title"));
        ASSERT_NE(title, nullptr) << "the frame shows the reward window";
        EXPECT_GE(title->by, bar->ey) << "the title is drawn under the top bar";

        // Nothing of the window, its title tab included, reaches up under the bar.
        RecordReward();
        for (const DrawCall& call : rec.calls) {
            // Text batches carry their vertex count, not a place: the text's own call has its box.
            if (call.kind != DRAWCALL_STENCIL && call.kind != DRAWCALL_BATCH) {
                EXPECT_GE(std::min(call.sy, call.ey), bar->ey) << "a call at " << Where(call) << " is under the top bar";
            }
        }
        EXPECT_EQ(Reward().panelRect.y != c.height / 2 - 285, c.moved) << "panel top " << Reward().panelRect.y;
        EXPECT_LE(Reward().panelRect.y + Reward().panelRect.h, c.height) << "the panel stays on the screen";

        Reward().Close();
        for (int i = 0; i < 12; ++i)
            RecordGame();
    }
}

// By controller the offers' hint row stands under the panel, where the "Decide later" button also
// hangs: the row keeps clear of the button and on the screen, whatever the screen and text size.
TEST_F(CorpRewardScreenTest, ControllerHintsKeepClearOfTheButton)
{
    struct Case {
        const char* name;
        int width, height;
        bool large;
    };
    const Case cases[] = {{"1280 x 720", 1280, 720, false}, {"1280 x 720 large", 1280, 720, true},
                          {"1024 x 768 large", 1024, 768, true}, {"1920 x 1080", 1920, 1080, false}};
    SetGamepadInputMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_WindowWidth = g_RenderWidth = c.width;
        g_WindowHeight = g_RenderHeight = c.height;
        g_WindowAspect = g_RenderAspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        SetSetting("large_font", c.large ? 1 : 0);
        OpenAndRecord();
        Reward().GamepadInput(1, 0);
        ASSERT_EQ(Reward().state, 1);
        RecordReward();
        RecordReward();
        const Rect2D button = Reward().continueButton.GetRect();
        ASSERT_GT(button.w, 0);
        // The button draws its own label ("Decide later" too) after the row: that one is not a hint.
        size_t label = rec.calls.size();
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == GetText("Button_Wait"))
                label = i;
        int hints = 0;
        for (size_t i = 0; i < rec.calls.size(); ++i) {
            const DrawCall& call = rec.calls[i];
            if (i == label)
                continue;
            const bool hintText = call.kind == DRAWCALL_TEXT &&
                                  (call.image == GetText("Gamepad_Select_Reward") || call.image == GetText("Gamepad_Info") ||
                                   call.image == GetText("Gamepad_Pick_Later"));
            const bool glyph = call.kind == DRAWCALL_IMAGE && call.image.rfind("gamepad/", 0) == 0;
            if (!hintText && !glyph)
                continue;
            hints += hintText ? 1 : 0;
            const float x0 = hintText ? call.bx : call.sx, y0 = hintText ? call.by : call.sy;
            const float x1 = hintText ? call.bx + call.w : call.ex, y1 = hintText ? call.by + call.h : call.ey;
            const bool apart = x1 <= static_cast<float>(button.x) || x0 >= static_cast<float>(button.x + button.w) ||
                               y1 <= static_cast<float>(button.y) || y0 >= static_cast<float>(button.y + button.h);
            EXPECT_TRUE(apart) << (hintText ? call.image : "a glyph") << " at " << Where(call) << " under the button at ("
                               << button.x << ", " << button.y << ", " << button.w << ", " << button.h << ")";
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= static_cast<float>(c.width) && y1 <= static_cast<float>(c.height))
                << (hintText ? call.image : "a glyph") << " at " << Where(call) << " leaves the screen";
        }
        EXPECT_EQ(hints, 3) << "the row shows its three hints";
        Reward().Close();
        for (int i = 0; i < 12; ++i)
            RecordGame();
    }
    ResetInputMode();
}

// The other screens that show the CEO keep the picture 122 units square inside their frames.
TEST_F(CorpRewardScreenTest, OtherScreensShowTheCeoAtTheSameSize)
{
    // The island panel: the portrait in its 123 x 123 frame.
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        game->map->RenderIslandInfo(0);
    }
    const DrawCall* face = rec.Find(CeoPicture());
    ASSERT_NE(face, nullptr) << "the island panel shows the CEO";
    EXPECT_FLOAT_EQ(face->ex - face->sx, kShownPortrait);
    EXPECT_FLOAT_EQ(face->ey - face->sy, kShownPortrait);
    bool framed = false;
    for (const DrawCall& c : rec.calls)
        framed = framed || (c.kind == DRAWCALL_OUTLINE && c.ex - c.sx == 123.0f && Inside(*face, Rect2D(static_cast<int>(c.sx), static_cast<int>(c.sy), 123, 123)));
    EXPECT_TRUE(framed) << "the island panel's portrait " << Where(*face) << " stands in its frame";

    // The radio box of the office and briefings: the portrait in its 122 x 122 frame.
    RadioWindow radio;
    radio.ShowBriefing("Mission_Briefing_Mission_Purge");
    for (int i = 0; i < 10; ++i)
        radio.Update();
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        radio.Render();
    }
    face = rec.Find(CeoPicture());
    ASSERT_NE(face, nullptr) << "the radio box shows the CEO";
    EXPECT_FLOAT_EQ(face->ex - face->sx, kShownPortrait);
    EXPECT_FLOAT_EQ(face->ey - face->sy, kShownPortrait);
    const DrawCall* frame = nullptr;
    for (const DrawCall& c : rec.calls)
        if (!frame && c.kind == DRAWCALL_OUTLINE)
            frame = &c;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Inside(*face, Rect2D(static_cast<int>(frame->sx), static_cast<int>(frame->sy), 122, 122)))
        << "the radio's portrait " << Where(*face) << " stands in its frame " << Where(*frame);
}

}  // namespace
