// Tutorial tips: once per profile, forced ones again, never while tutorials are stopped; the push
// pair; the tip box's text, arrow and dismissal; the tutorial slideshow's pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "support/HeadlessResources.h"
#include "engine/core/GameOptions.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/ui/Gamepad.h"
#include "game/hud/TipWindow.h"
#include "game/view/TipAnimation.h"
#include "game/hud/TutorialAnim.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/ProfileScreenTestSupport.h"
#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "support/LogCapture.h"
#include "TestPaths.h"

namespace {

// Follows a tutorial tip from the request to the drawn box. ShowTutorial calls end in a recording
// host, which keeps ids and anchors in two lists of equal length, so the once-per-profile rule can
// be read from them; other tests build TipWindow or TutorialAnim directly, step them by hand and
// read their draw calls from a DrawRecorder. The tests share global state: the fixture sets the
// host, the current profile and the two flags, while input mode, language and frame delta are put
// back by the test bodies that change them.
class RecordingHost : public TipHost {
public:
    void AddTutorialTip(const std::string& id, const Point& anchor) override
    {
        shown.push_back(id);
        anchors.push_back(anchor);
    }
    // The answer is whatever the test put in open. Adding a tip does not change it, so one
    // recorded tip does not hold back the next.
    bool HasOpenTip() const override { return open; }
    std::vector<std::string> shown;
    std::vector<Point> anchors;
    bool open = false;
};

// Seen marks belong to the current profile, so each test starts with a new profile, an empty host
// and both blocking flags off.
class TutorialTipsTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        // A failed assertion leaves SetUp here, before front() is called on what could be an empty
        // list.
        ASSERT_TRUE(CreateProfile("Tester", true));
        SetCurrentProfile(GetProfileIds().front());
        SetTipHost(&host);
        SetTutorialMute(false);
        SetGridDown(false);
    }
    void TearDown() override
    {
        // The global host pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed and the pointer would dangle.
        SetTipHost(nullptr);
        SetTutorialMute(false);
        SetGridDown(false);
        ProfileFolderTest::TearDown();
    }
    RecordingHost host;
};

TEST_F(TutorialTipsTest, ShownOncePerProfileUnlessForced)
{
    ShowTutorial("Tutorial_CombatEnd", Point(3, 4), false);
    ShowTutorial("Tutorial_CombatEnd", Point(3, 4), false);
    // Two unforced requests leave one entry; the forced one below makes it two. This is an
    // assertion because the next line indexes the list.
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.anchors[0], Point(3, 4));
    EXPECT_TRUE(IsTutorialSeen("Tutorial_CombatEnd"));
    ShowTutorial("Tutorial_CombatEnd", Point(3, 4), true);
    EXPECT_EQ(host.shown.size(), 2u);

    // Forcing does not get past the two flags.
    SetTutorialMute(true);
    // Each flag is raised alone, so each has to block on its own. The count stays at 2 and the id
    // stays unseen: a blocked request does not use up the tip.
    ShowTutorial("Tutorial_Other", Point(0, 0), true);
    SetTutorialMute(false);
    SetGridDown(true);
    ShowTutorial("Tutorial_Other", Point(0, 0), true);
    SetGridDown(false);
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Other"));
}

TEST_F(TutorialTipsTest, PushTutorialsMarkEachOtherAndAnOpenTipDropsUnforcedOnes)
{
    // Showing one tip of the pair marks the other as seen too, so the request for the second adds
    // nothing to the list.
    ShowTutorial("Tutorial_PushDeath", Point(1, 1), false);
    EXPECT_TRUE(IsTutorialSeen("Tutorial_PushDamage"));
    ShowTutorial("Tutorial_PushDamage", Point(1, 1), false);
    EXPECT_EQ(host.shown, std::vector<std::string>{"Tutorial_PushDeath"});

    host.open = true;
    ShowTutorial("Tutorial_Boosted", Point(2, 2), false);
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Boosted")) << "a dropped tip is not marked seen";
}

TEST_F(TutorialTipsTest, OfferedTutorialHasItsChoicesUntilSeen)
{
    // Building the offer marks nothing; the mark is set separately, below.
    std::unique_ptr<ChoiceBox> box = OfferCombatTutorial("Tutorial_Combat");
    ASSERT_EQ(box->choices.size(), 3u);
    EXPECT_EQ(box->choices[0].text, "Tutorial_StartCombat");
    EXPECT_EQ(box->title, "Tutorial_Combat_Title");
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Combat"));
    MarkTutorialSeen("Tutorial_Combat");
    // A box still comes back for a seen tutorial, since it is dereferenced here. Its empty choices
    // are what tells the caller there is nothing to offer.
    EXPECT_TRUE(OfferCombatTutorial("Tutorial_Combat")->choices.empty());
}

TEST_F(TutorialTipsTest, TipBoxDismissalFollowsTheInputAndItsDelay)
{
    SetGamepadInputMode();
    TipWindow tip(g_ActiveLua, false, Point(400, 300), "Tutorial_Anything", Point(-1, -1));
    EXPECT_TRUE(tip.gamepadDelay.IsRunning());
    EXPECT_FALSE(tip.Dismiss(1, false)) << "the first second ignores the controller";
    // Stopping the timer stands in for a second of frames. The next two calls then differ only in
    // their first argument: 2 is a release, 1 a press.
    tip.gamepadDelay.Stop();
    EXPECT_FALSE(tip.Dismiss(2, false)) << "a release does not close";
    EXPECT_TRUE(tip.Dismiss(1, false));
    EXPECT_TRUE(tip.IsClosed());

    SetMouseInputMode();
    TipWindow stays(g_ActiveLua, true, Point(400, 300), "Tutorial_Cores", Point(-1, -1));
    // Nothing has been rendered to lay the box out, so its rectangle is set by hand. The pointer
    // then goes to (105, 105), inside, and later to (50, 50), outside.
    stays.rect = Rect2D(100, 100, 200, 100);
    stays.MouseMove(stays.rect.x + 5, stays.rect.y + 5);
    EXPECT_TRUE(stays.HandleClick()) << "a click inside is consumed";
    EXPECT_FALSE(stays.IsClosed()) << "but a tip that stays does not close";
    stays.MouseMove(stays.rect.x - 50, stays.rect.y - 50);
    EXPECT_FALSE(stays.HandleClick());
    ResetInputMode();
}

// Shown by its owner, a tip is updated and drawn every frame: it opens and closes in 0.22 s and
// holds the controller off for one second, whatever the frame rate.
TEST_F(TutorialTipsTest, ATipShownEachFrameOpensAndClosesInItsOwnTime)
{
    SetGamepadInputMode();
    DrawRecorder rec;
    // The two steps are 1/16 s and 1/32 s. An opening of 0.22 s takes about 4 frames at the first
    // and about 8 at the second, yet both must come out as the same time in seconds.
    for (float delta : {1.0f, 0.5f}) {
        SCOPED_TRACE(delta);
        const float saved = g_fFrameDelta;
        g_fFrameDelta = delta;  // one frame: delta / 16 s
        TipWindow tip(g_ActiveLua, false, Point(400, 300), "Tutorial_Anything", Point(-1, -1));
        // One frame as an owner would run it: update, then draw. The recorder is cleared each time
        // so that calls do not pile up over the loop.
        auto frame = [&] {
            tip.Update();
            rec.Clear();
            ScopedDrawRecording recording(rec);
            tip.Render();
        };
        // Runs frames while the condition holds and turns their number into seconds. The cap of
        // 1000 keeps a timer that does not end from hanging the test; at the longer step that
        // would be 62.5 s, far outside the tolerances.
        auto seconds = [&](const std::function<bool()>& going) {
            int frames = 0;
            while (going() && frames < 1000) {
                frame();
                ++frames;
            }
            return static_cast<float>(frames) * delta / 16.0f;
        };
        // A change is noticed only at a frame boundary, so a measured time may be off by up to one
        // frame.
        const float tick = delta / 16.0f;
        EXPECT_NEAR(seconds([&] { return !tip.opened; }), 0.22f, tick + 0.001f) << "opening";
        // This count starts from zero after the opening frames. Expecting a full second here means
        // that the delay must not run down while the box is still opening.
        EXPECT_NEAR(seconds([&] { return tip.gamepadDelay.IsRunning(); }), 1.0f, tick + 0.001f)
            << "the controller's delay";
        // The press is accepted because the loop above ran the delay out. It starts the closing
        // that the next loop measures.
        ASSERT_TRUE(tip.Dismiss(1, false));
        EXPECT_NEAR(seconds([&] { return tip.IsClosingRunning(); }), 0.22f, tick + 0.001f) << "closing";
        g_fFrameDelta = saved;
    }
    ResetInputMode();
}

TEST_F(TutorialTipsTest, DismissDelayArcIsAWhiteRimUnderADarkDisc)
{
    SetGamepadInputMode();
    TipWindow tip(g_ActiveLua, false, Point(500, 300), "Tutorial_Anything", Point(-1, -1));
    // Setting the box open and stopping the animation lets a single Render draw it at its final
    // place. Without an Update, the controller's delay is still at its start.
    tip.opened = true;
    tip.openAnim.Stop();
    ASSERT_TRUE(tip.gamepadDelay.IsRunning());
    DrawRecorder rec;
    {
        // The recording ends with this block, before the calls are searched.
        ScopedDrawRecording recording(rec);
        tip.Render();
    }
    ResetInputMode();
    const DrawCall* rim = nullptr;
    const DrawCall* disc = nullptr;
    for (const DrawCall& c : rec.calls) {
        // Both shapes are centred across the box, 40 above its bottom edge. The rectangle is read
        // after Render, and the same integer sums and casts are used, so the exact comparison of
        // floats holds.
        if (c.kind != DRAWCALL_SHAPE || c.x != static_cast<float>(tip.rect.x + tip.rect.w / 2) ||
            c.y != static_cast<float>(tip.rect.y + tip.rect.h - 40))
            continue;
        // Both shapes share a centre, so their size is what tells them apart.
        if (c.w == 10.0f)
            rim = &c;
        else if (c.w == 9.0f)
            disc = &c;
    }
    ASSERT_NE(rim, nullptr);
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(rim->colour.r, 1.0f);
    EXPECT_FLOAT_EQ(rim->colour.b, 1.0f);
    EXPECT_FLOAT_EQ(disc->colour.r, 13.0f / 255.0f);
    EXPECT_FLOAT_EQ(disc->colour.b, 23.0f / 255.0f);
    EXPECT_FLOAT_EQ(disc->colour.a, 1.0f);
}

TEST_F(TutorialTipsTest, TipTextFollowsTheInputModeAndTheArrowTheAnchor)
{
    SetGamepadInputMode();
    TipWindow end(g_ActiveLua, false, Point(600, 500), "Tutorial_CombatEnd", Point(-1, -1));
    // Text and position are worked out by direct calls here, without drawing.
    end.BuildText();
    end.UpdatePosition();
    EXPECT_EQ(end.arrowKind, 1);
    EXPECT_EQ(end.offset.x, -120);
    SetTouchInputMode();
    TipWindow punch(g_ActiveLua, false, Point(600, 500), "Tutorial_CombatPunch", Point(-1, -1));
    // Building the text is enough to mark the other tip as seen; neither Render nor the host takes
    // part. It is a side effect on the current profile.
    punch.BuildText();
    EXPECT_TRUE(IsTutorialSeen("Tutorial_TouchAgain")) << "the touch punch tip stands for the touch reminder";
    ResetInputMode();

    // Near the top the box hangs under its anchor with the vertical arrow.
    DrawRecorder rec;
    TipWindow top(g_ActiveLua, false, Point(500, 50), "Tutorial_Anything", Point(-1, -1));
    top.opened = true;
    top.openAnim.Stop();
    {
        ScopedDrawRecording recording(rec);
        top.Render();
    }
    // The rectangle is compared only after Render, which has placed the box by then.
    EXPECT_GT(top.rect.y, top.anchor.y) << "the box hangs under the anchor";
    EXPECT_LT(top.rect.x, top.anchor.x);
    EXPECT_GT(top.rect.x + top.rect.w, top.anchor.x) << "centred on it, with the vertical arrow";
    // Only the height differs from the tip above, 300 against 50, so the height alone decides
    // between hanging under the anchor and standing beside it.
    TipWindow side(g_ActiveLua, false, Point(500, 300), "Tutorial_Anything", Point(-1, -1));
    side.opened = true;
    side.openAnim.Stop();
    {
        ScopedDrawRecording recording(rec);
        side.Render();
    }
    EXPECT_GT(side.rect.x, side.anchor.x) << "lower down it stands beside the anchor";

    // A tip without a place of its own, or anchored at a side, is still drawn on the screen.
    for (const Point& anchor : {Point(-1, -1), Point(0, 60), Point(ScreenSizeX(), 60), Point(ScreenSizeX() - 100, 0)}) {
        TipWindow edge(g_ActiveLua, false, anchor, "Tutorial_Anything", Point(-1, -1));
        edge.opened = true;
        edge.openAnim.Stop();
        {
            ScopedDrawRecording recording(rec);
            edge.Render();
        }
        SCOPED_TRACE(std::to_string(anchor.x) + " " + std::to_string(anchor.y));
        // The margin of 7 around the rectangle must fit on the screen as well: a left edge at 7
        // passes, one at 6 does not.
        EXPECT_GE(edge.rect.x - 7, 0);
        EXPECT_GE(edge.rect.y - 7, 0);
        EXPECT_LE(edge.rect.x + edge.rect.w + 7, ScreenSizeX());
        EXPECT_LE(edge.rect.y + edge.rect.h + 7, ScreenSizeY());
    }
}

// The world map's first tip has no title, the training offer has one: in every language the
// sample ships, a tip without a title shows none and logs no missing text.
class TipTextsTest : public profile_screens::ProfileScreenTest {};

TEST_F(TipTextsTest, ATipWithoutATitleShowsNoneAndLogsNoMissingText)
{
    const int languages[] = {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_JAPANESE,
                             LANGUAGE_KOREAN, LANGUAGE_THAI, LANGUAGE_ARABIC};
    const struct {
        const char* id;
        bool titled;
    } tips[] = {{"Tutorial_IslandNewGame", false}, {"Tutorial_Combat", true}};
    for (int language : languages) {
        SetLanguage(language);
        for (const auto& tip : tips) {
            SCOPED_TRACE(std::string(tip.id) + " in language " + std::to_string(language));
            TipWindow window(g_ActiveLua, false, Point(600, 300), tip.id, Point(-1, -1));
            // Capture begins after the window is built and is taken before the GetText calls
            // below, so only messages from BuildText are judged.
            test_support::LogCapture logged;
            window.BuildText();
            const std::string log = logged.Take();
            EXPECT_EQ(log.find("Text not found"), std::string::npos) << log;
            EXPECT_EQ(window.body, GetText(std::string(tip.id) + "_Text"));
            // A missing text can come back as its own key. The comparison above would then still
            // hold, with the same key on both sides, so the key itself is ruled out here.
            EXPECT_NE(window.body, std::string(tip.id) + "_Text");
            if (tip.titled)
                EXPECT_EQ(window.title, GetText(std::string(tip.id) + "_Title"));
            else
                EXPECT_TRUE(window.title.empty()) << window.title;
        }
    }
    // The language is global and would carry over into later tests.
    SetLanguage(1);
}

// With a controller a tip may show its own wording naming the pad's button ("_Gamepad"). Every tip
// id the program's code or the sample scripts name is built as the controller shows it, in every
// language the sample ships: no such variant may be missing, or the controller player reads the
// raw id (the English table) or another language's text.
TEST_F(TipTextsTest, EveryTipsControllerWordingIsGivenInEveryLanguage)
{
    namespace fs = std::filesystem;
    const fs::path content = test_paths::kContentDir;
    // Takes quoted ids in single or double quotes, made of letters and digits after the prefix.
    // "Tutorial_Cores2" matches; "Tutorial_Combat_Title" does not, because the second underscore
    // comes where the closing quote must be.
    const std::regex literal("[\"'](Tutorial_[A-Za-z0-9]+)[\"']");
    // An id named in several places is checked once, and the sorted order keeps the failure list
    // steady.
    std::set<std::string> ids;
    for (const auto& [folder, extension] : {std::pair<fs::path, std::string>{content.parent_path() / "game", ".cpp"},
                                            {content / "scripts", ".lua"}})
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                // The regex iterators point into this string, so it has to be a named variable
                // that outlives the loop.
                const std::string source = text.str();
                for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
                    ids.insert((*it)[1].str());
            }
    // An empty or wrongly aimed scan would let the loops below pass without checking anything, so
    // a few known ids must have been found.
    for (const char* known : {"Tutorial_Cores2", "Tutorial_Cores3", "Tutorial_CombatEnd", "Tutorial_CombatMove"})
        ASSERT_EQ(ids.count(known), 1u) << known << " was not collected";

    const int languages[] = {1, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_JAPANESE,
                             LANGUAGE_KOREAN, LANGUAGE_THAI, LANGUAGE_ARABIC};
    SetGamepadInputMode();
    // Failures are gathered over all languages and tips, so one run reports the whole list.
    std::string missing;
    for (int language : languages) {
        SetLanguage(language);
        for (const std::string& id : ids) {
            TipWindow window(g_ActiveLua, false, Point(600, 300), id, Point(-1, -1));
            test_support::LogCapture logged;
            window.BuildText();
            const std::string log = logged.Take();
            // One build can log several missing texts. Each hit is cut at its line end, and the
            // search goes on one character later; without a final newline, substr stops at the end
            // of the log.
            for (size_t at = log.find("Text not found: "); at != std::string::npos;
                 at = log.find("Text not found: ", at + 1)) {
                const std::string line = log.substr(at, log.find('\n', at) - at);
                // Only the controller variants count here; other missing texts are passed over.
                if (line.find("_Gamepad_") != std::string::npos)
                    missing += "\n  " + line + " (tip " + id + ", language " + std::to_string(language) + ")";
            }
            // Catches a raw key that reached the screen text, whether or not anything was logged.
            if (window.body.find("_Gamepad_") != std::string::npos)
                missing += "\n  " + id + " shows " + window.body;
        }
    }
    ResetInputMode();
    SetLanguage(1);
    EXPECT_EQ(missing, "") << "controller tips without their text:" << missing;

    // The upgrade screen's core tip names the button that installs a core, in the controller's wording.
    SetGamepadInputMode();
    TipWindow cores(g_ActiveLua, false, Point(600, 300), "Tutorial_Cores2", Point(-1, -1));
    cores.BuildText();
    ResetInputMode();
    // The button's letter is looked up, not written out, so the check follows the label in use.
    EXPECT_NE(cores.body.find(GetGamepadButtonLetter(3)), std::string::npos) << cores.body;
    EXPECT_FALSE(cores.title.empty());
}

TEST(TutorialAnimTest, PageZeroMakesTheDemonstrationsOnceAndTheAButtonCloses)
{
    TutorialAnim anim{g_ActiveLua};
    // Opening on a later page does not build the demonstrations; opening on page 0 does.
    anim.Open(2);
    EXPECT_FALSE(anim.pushDemo);
    EXPECT_EQ(anim.page, 2);
    anim.ControllerButton(1, 0);
    EXPECT_FALSE(anim.IsOpen());
    anim.Open(0);
    ASSERT_TRUE(anim.pushDemo);
    // The slideshow keeps ownership. The same address after closing and reopening shows that the
    // demonstration was kept, not built anew.
    PushAnim* first = anim.pushDemo.get();
    anim.Close();
    anim.Open(0);
    EXPECT_EQ(anim.pushDemo.get(), first);
    EXPECT_EQ(anim.pushDamageDemo->pushDamage, 1);
    anim.ControllerButton(2, 0);
    EXPECT_TRUE(anim.IsOpen()) << "a release does not close";
    anim.ControllerButton(1, 0);
    EXPECT_FALSE(anim.IsOpen());
}

// The final page sets each of its two headings between a pair of its symbols: the warning signs
// around the scaling heading, the people around the scoring one.
TEST(TutorialAnimTest, TheFinalPageFramesEachHeadingWithTwoSymbols)
{
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    TutorialAnim anim{g_ActiveLua};
    anim.Open(3);
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        anim.Render();
    }
    // Resources are global, so they are released before the assertions, which can leave the test
    // early.
    ResourceControl::Reset();
    for (const char* symbol : {"ui/warning_symbol.png", "ui/people_nooutline.png"}) {
        std::vector<const DrawCall*> drawn;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_IMAGE && c.image == symbol)
                drawn.push_back(&c);
        // Exactly two are required before both entries are indexed.
        ASSERT_EQ(drawn.size(), 2u) << symbol;
        // The casts drop fractions, so heights of 120.2 and 120.8 count as one line.
        EXPECT_EQ(static_cast<int>(drawn[0]->sy), static_cast<int>(drawn[1]->sy)) << symbol << " on one line";
        // The left symbol is expected to be drawn first, and the gap of more than 30 leaves room
        // for the heading.
        EXPECT_GT(drawn[1]->sx, drawn[0]->sx + 30.0f) << symbol << " on both sides of the heading";
    }
}

}  // namespace
