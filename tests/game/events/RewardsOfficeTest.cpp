// The corporation's office on the island: the CEO's welcome line, its title and its done button.
#include "RewardsFixture.h"

namespace {

using rewards_test::RewardsTest;
using rewards_test::RewardsScreenTest;

TEST_F(RewardsTest, OfficeSpeaksTheWelcomeLineOncePerOpening)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    ASSERT_FALSE(office.welcome.empty());
    auto frames = [&office](int n) {
        int starts = 0;
        DrawRecorder rec;
        for (int i = 0; i < n; ++i) {
            const bool before = office.radio.briefingShown;
            ScopedDrawRecording recording(rec);
            office.Render();
            rec.Clear();
            starts += !before && office.radio.briefingShown ? 1 : 0;
        }
        return starts;
    };
    EXPECT_EQ(frames(80), 1);
    EXPECT_EQ(office.radio.GetCurrent().text, GetDialogText(office.welcome));
    EXPECT_EQ(office.radio.owner, &office);
    // Opening again silences the box and the line is spoken anew.
    office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
    EXPECT_FALSE(office.radio.briefingShown);
    EXPECT_EQ(frames(80), 1);
}

// A language chosen while the office is open empties its radio box: the CEO speaks the welcome
// line again, in the new language and then back in the first.
TEST_F(RewardsTest, OfficeSpeaksTheWelcomeLineAgainAfterALanguageChange)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    ASSERT_FALSE(office.welcome.empty());
    auto frames = [&office](int n) {
        DrawRecorder rec;
        for (int i = 0; i < n; ++i) {
            ScopedDrawRecording recording(rec);
            office.Render();
            rec.Clear();
        }
    };
    frames(80);
    ASSERT_TRUE(office.radio.briefingShown);
    for (int language : {LANGUAGE_ARABIC, 1}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        frames(80);
        EXPECT_TRUE(office.radio.briefingShown) << "the welcome line is gone";
        EXPECT_EQ(office.radio.GetCurrent().text, GetDialogText(office.welcome));
    }
}

// The office's title names the corporation: the longest name of the content still stands inside
// the office picture once its bar has slid across.
TEST_F(RewardsScreenTest, TheOfficeTitleStaysInsideThePictureForEveryCorporation)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    for (const char* name : {"Corp_Grass_Name", "Corp_Desert_Name", "Corp_Snow_Name", "Corp_Factory_Name"}) {
        office.SetCorporation(ScreenSizeX() / 2, ScreenSizeY() / 2);
        office.corporation.name = name;
        const std::string title = GetText("Island_Office", GetText(name));
        DrawRecorder rec;
        rec.texts = true;
        for (int i = 0; i < 80; ++i) {
            rec.Clear();
            ScopedDrawRecording recording(rec);
            office.Render();
        }
        const DrawCall* drawn = rec.FindText(title);
        ASSERT_NE(drawn, nullptr) << title;
        const Rect2D picture = office.pictureRect;
        EXPECT_GE(drawn->bx, picture.x) << title;
        EXPECT_LE(drawn->bx + drawn->w, picture.x + picture.w) << title;
        EXPECT_GT(drawn->w, picture.w * 0.6f) << title << " is not shrunk more than it needs";
    }
}

// The office's done button shows the controller's glyph exactly while the controller is in use.
TEST_F(RewardsScreenTest, TheOfficeDoneButtonShowsItsGlyphOnlyWithTheController)
{
    CorpWindow& office = SquadCtl().office;
    ASSERT_TRUE(office.IsOpen());
    for (const bool pad : {true, false}) {
        if (pad)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        for (int i = 0; i < 20; ++i) {
            DrawRecorder rec;
            ScopedDrawRecording recording(rec);
            office.Render();
        }
        EXPECT_EQ(office.doneButton.showGlyph, pad);
    }
    ResetInputMode();
}

}  // namespace
