// The radio window's timing: read and display times, the turn from the native line into the
// player's, the global queue and who takes it, the "hidebarks" setting, a language change, lines of
// one speaker chained on the campaign screen and slid out and in on the battle screen; and the
// voice event's way out to the scripts.
#include <memory>
#include <string>
#include <vector>

#include "../battle/BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/units/Corporation.h"
#include "game/board/VoiceEvents.h"
#include "game/board/Board.h"
#include "game/hud/RadioWindow.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"
#include "support/LogCapture.h"

namespace {

class NoUnits : public PawnHolder {
public:
    NoUnits() : PawnHolder(g_ActiveLua) {}
    Pawn* GetPawn(int) override { return nullptr; }
    Point GetVoicePortrait(int) override { return Point(30, 40); }
};

class RadioWindowTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ClearVoicePopupQueue();
        s_bPopupsDisabled = false;
        SetSetting("hidebarks", 0);
        // A sixteenth of a second per frame: the timers are checked to a frame.
        g_fFrameDelta = 1.0f;
        radio.owner = &holder;
        // The window was made before the fixture chose the language.
        radio.languageSeen = currentLanguage;
    }
    void TearDown() override
    {
        ClearVoicePopupQueue();
        SetSetting("hidebarks", 0);
        BattleFixture::TearDown();
    }

    static VoicePopup Line(const std::string& text, const std::string& native = "", int pawn = 2000)
    {
        VoicePopup p;
        p.pawn = pawn;
        p.text = text;
        p.nativeText = native.empty() ? text : native;
        return p;
    }
    // Frames until the window is idle again; the number of frames it took.
    int RunUntilIdle(int limit = 1000)
    {
        int frames = 0;
        while (radio.IsBusy() && frames < limit) {
            radio.Update();
            ++frames;
        }
        return frames;
    }

    NoUnits holder;
    RadioWindow radio;
};

}  // namespace

TEST_F(RadioWindowTest, ReadAndDisplayTimesFollowTheLineLength)
{
    struct Case {
        const char* name;
        std::string text;
        std::string native;
        float read;
        float display;
    };
    const std::string hundred(100, 'a');
    const Case cases[] = {
        {"ten bytes", "0123456789", "", 1.3f, 1.95f},
        {"a hundred bytes reads for the cap", hundred, "", 3.5f, 5.25f},
        {"a native line shows 2.5 read times", "0123456789", "abcdefghij", 1.3f, 3.25f},
    };
    for (const Case& c : cases) {
        radio.Reset();
        AddVoicePopup(Line(c.text, c.native));
        radio.Update();
        ASSERT_TRUE(radio.IsShowing()) << c.name;
        EXPECT_NEAR(radio.GetReadTime(radio.GetCurrent()), c.read, 1e-4f) << c.name;
        EXPECT_NEAR(radio.displayTimer.duration, c.display, 1e-4f) << c.name;
        // It slides in (0.23 s), stays for the display time, then slides out (0.23 s).
        const int frames = RunUntilIdle();
        EXPECT_NEAR(frames / 16.0f, c.display + 0.46f, 0.2f) << c.name;
    }
}

TEST_F(RadioWindowTest, ANativeLineTurnsIntoThePlayersLanguageDuringOneReadTime)
{
    AddVoicePopup(Line("BBBBBBBBBB", "AAAAAAAAAA"));
    radio.Update();
    EXPECT_EQ(radio.GetShownText(), std::make_pair(std::string(), std::string("AAAAAAAAAA")));
    // Slide in, then half the read time (1.3 s): half the line has turned.
    while (radio.slideTimer.IsRunning())
        radio.Update();
    for (int i = 0; i < static_cast<int>(0.65f * 16); ++i)
        radio.Update();
    const auto half = radio.GetShownText();
    EXPECT_EQ(half.first.size() + half.second.size(), 10u);
    EXPECT_GE(half.first.size(), 4u);
    EXPECT_LE(half.first.size(), 6u);
    EXPECT_EQ(half.first.find_first_not_of('B'), std::string::npos);
    for (int i = 0; i < 16; ++i)
        radio.Update();
    EXPECT_EQ(radio.GetShownText(), std::make_pair(std::string("BBBBBBBBBB"), std::string()));
}

TEST_F(RadioWindowTest, TheQueueGoesToTheFirstWindowWithAnOwner)
{
    AddVoicePopup(Line("first"));
    AddVoicePopup(Line("no speaker", "", -1));
    AddVoicePopup(Line("second"));
    RadioWindow orphan;
    orphan.languageSeen = currentLanguage;
    orphan.Update();
    EXPECT_TRUE(GetVoicePopupQueue().empty()) << "a window without an owner drops what it takes";
    EXPECT_FALSE(orphan.IsBusy());

    AddVoicePopup(Line("first"));
    AddVoicePopup(Line("no speaker", "", -1));
    AddVoicePopup(Line("second"));
    radio.Update();
    orphan.Update();
    EXPECT_EQ(radio.GetCurrent().text, "first");
    ASSERT_EQ(radio.GetPending().size(), 1u) << "the line without a speaker is dropped";
    EXPECT_EQ(radio.GetPending()[0].text, "second");
    // A CEO line takes the current corporation's portrait (none here: no island is entered).
    EXPECT_EQ(radio.GetCurrent().portrait, "");
    EXPECT_TRUE(radio.IsBusy());
}

// A board handed to a radio window as its holder answers for its own units: the line of a unit on
// it gets that unit as its speaker, and the unit shows its radio mark while it speaks.
TEST_F(RadioWindowTest, ABoardAnswersForTheUnitsThatSpeakOnIt)
{
    Board board{g_ActiveLua};
    board.width = 8;
    board.height = 8;
    board.ResetBoard();
    Pawn* unit = GetPawnFactory().CreatePawn("PunchMech", TEAM_PLAYER);
    board.AddPawn(unit, Point(2, 2));
    RadioWindow window;
    window.languageSeen = currentLanguage;
    window.owner = &board;
    AddVoicePopup(Line("Holding.", "", unit->GetId()));
    window.Update();
    EXPECT_EQ(window.GetCurrent().speaker, unit);
    EXPECT_TRUE(unit->look.bRadio);
    board.ClearBoard();
}

TEST_F(RadioWindowTest, HiddenBarksWaitAndALanguageChangeDropsEverything)
{
    AddVoicePopup(Line("one"));
    radio.Update();
    AddVoicePopup(Line("two"));
    SetSetting("hidebarks", 1);
    const float before = radio.slideTimer.time;
    for (int i = 0; i < 100; ++i)
        radio.Update();
    EXPECT_EQ(GetVoicePopupQueue().size(), 1u) << "nothing is taken while barks are hidden";
    EXPECT_EQ(radio.slideTimer.time, before) << "no timer advances";
    EXPECT_EQ(radio.GetCurrent().text, "one");
    SetSetting("hidebarks", 0);
    radio.Update();
    EXPECT_EQ(radio.GetPending().size(), 1u);

    const int saved = currentLanguage;
    currentLanguage = saved + 1;
    AddVoicePopup(Line("three"));
    radio.Update();
    currentLanguage = saved;
    EXPECT_FALSE(radio.IsBusy());
    EXPECT_TRUE(radio.GetPending().empty());
    EXPECT_TRUE(GetVoicePopupQueue().empty());
    radio.Update();
}

TEST_F(RadioWindowTest, LinesOfOneSpeakerChainOnTheCampaignAndSlideOnTheBattle)
{
    for (bool chain : {true, false}) {
        RadioWindow window;
        window.owner = &holder;
        window.languageSeen = currentLanguage;
        window.chainLines = chain;
        AddVoicePopup(Line("first"));
        AddVoicePopup(Line("second"));
        window.Update();
        ASSERT_EQ(window.GetCurrent().text, "first");
        bool slidOut = false;
        for (int i = 0; i < 400 && window.GetCurrent().text == "first"; ++i) {
            window.Update();
            slidOut = slidOut || window.slideTimer.reverse;
        }
        EXPECT_EQ(window.GetCurrent().text, "second") << chain;
        EXPECT_EQ(slidOut, !chain) << (chain ? "chained lines follow at once" : "the box slides out between lines");
    }
}

TEST_F(RadioWindowTest, ABriefingStaysUntilResetAndAnObjectiveBriefingShowsItsTitle)
{
    radio.ShowObjectiveBriefing("Mission_Briefing_Mission_Purge", 500, 300);
    EXPECT_TRUE(radio.briefingShown);
    EXPECT_TRUE(radio.briefingTitleShown);
    EXPECT_EQ(radio.GetCurrent().position, Point(500, 300));
    for (int i = 0; i < 400; ++i)
        radio.Update();
    EXPECT_TRUE(radio.IsBusy()) << "a briefing does not slide out by itself";
    EXPECT_FALSE(radio.slideTimer.reverse);
    radio.Reset();
    EXPECT_FALSE(radio.IsBusy());
}

// The radio set beside a line plays by the frame: a window drawn twice in a frame (once into a kept
// picture of the screen, once straight) plays it as one drawn once.
TEST_F(RadioWindowTest, TheRadioSetBesideALinePlaysOnceAFrameHoweverOftenItIsDrawn)
{
    auto columnsSeen = [&](int drawsPerFrame) {
        radio.Reset();
        // The fixture's window was made before the content's animations were read.
        radio.radioAnim = Animation("Radio");
        radio.AddLine("Mission_Briefing_Mission_Purge", "", 300, 200, 120, 120, "");
        DrawRecorder rec;
        ScopedDrawRecording recording(rec);
        std::vector<int> columns;
        for (int frame = 0; frame < 40; ++frame) {
            radio.Update();
            for (int i = 0; i < drawsPerFrame; ++i)
                radio.Render();
            columns.push_back(radio.radioAnim.currentFrame);
        }
        return columns;
    };
    const std::vector<int> once = columnsSeen(1);
    ASSERT_NE(once.front(), once.back()) << "the radio set did not play";
    EXPECT_EQ(columnsSeen(2), once);
    EXPECT_EQ(columnsSeen(0), once) << "a frame not drawn still moves it on";
}

TEST_F(RadioWindowTest, VoiceEventsGoToTheScriptAndAScriptErrorIsOnlyLogged)
{
    ASSERT_EQ(g_ActiveLua.RunString("heard = '' function TriggerVoiceEvent(e, extra) heard = e.id .. ':' .. e.pawn1 .. "
                                     "':' .. e.pawn2 .. ':' .. tostring(extra) end"),
              "");
    TriggerVoiceEvent(g_ActiveLua, "MissionStart", 1000, -1, -1);
    EXPECT_EQ(GetLuaTableString("_G", "heard"), "MissionStart:1000:-1:nil");
    TriggerVoiceEvent(g_ActiveLua, "Custom", 2, 3, 100);
    EXPECT_EQ(GetLuaTableString("_G", "heard"), "Custom:2:3:100");

    s_bPopupsDisabled = true;
    TriggerVoiceEvent(g_ActiveLua, "Silenced", 1, -1, -1);
    AddVoicePopup(Line("silenced"));
    s_bPopupsDisabled = false;
    EXPECT_EQ(GetLuaTableString("_G", "heard"), "Custom:2:3:100");
    EXPECT_TRUE(GetVoicePopupQueue().empty());

    ASSERT_EQ(g_ActiveLua.RunString("function TriggerVoiceEvent(e) error('broken line table') end"), "");
    ClearLastLuaError();
    test_support::LogCapture logged;
    TriggerVoiceEvent(g_ActiveLua, "MissionStart", -1, -1, -1);
    logged.Take();
    EXPECT_NE(GetLastLuaError().find("TriggerVoiceEvent"), std::string::npos) << GetLastLuaError();
    ClearLastLuaError();
}

TEST_F(RadioWindowTest, TheEnemyPhaseWaitsWhileTheBattleRadioSpeaks)
{
    g_fFrameDelta = 4.0f;
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    ASSERT_EQ(b.iState, PHASE_PLAYER);
    // A briefing keeps the window busy until it is reset.
    b.radio.ShowBriefing("Mission_Briefing_Mission_Purge");
    b.EndTurnPressed();
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_END_TURN; }, 50));
    for (int i = 0; i < 120; ++i) {
        Frame(b);
        ASSERT_NE(b.iState, PHASE_ENEMY) << "frame " << i;
    }
    b.radio.Reset();
    EXPECT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_ENEMY; }, 200));
}

TEST_F(RadioWindowTest, TheSpeakingUnitShowsItsRadioMarkUntilItsLineEnds)
{
    g_fFrameDelta = 4.0f;
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* speaker = b.board->GetPawn(1);
    Pawn* other = b.board->GetPawn(0);
    ASSERT_TRUE(speaker && other);
    AddVoicePopup(Line("Hold the line.", "", 1));
    Frame(b);
    ASSERT_EQ(b.radio.GetCurrent().pawn, 1);
    EXPECT_TRUE(speaker->look.bRadio);
    EXPECT_FALSE(other->look.bRadio);
    // The yellow highlight (the outline the unit is drawn with) stays through the frame's marks.
    EXPECT_EQ(speaker->look.tint.r, 255.0f);
    EXPECT_EQ(speaker->look.tint.b, 50.0f);

    // The next line belongs to another unit: the mark moves with the voice.
    AddVoicePopup(Line("Copy that.", "", 0));
    ASSERT_TRUE(RunUntil(b, [&] { return b.radio.GetCurrent().pawn == 0 && b.radio.IsShowing(); }, 200));
    Frame(b);
    EXPECT_TRUE(other->look.bRadio);
    EXPECT_FALSE(speaker->look.bRadio);
    ASSERT_TRUE(RunUntil(b, [&] { return !b.radio.IsBusy(); }, 400));
    Frame(b);
    EXPECT_FALSE(other->look.bRadio) << "the mark ends with the line";
    EXPECT_EQ(other->look.tint.b, 255.0f);
}

TEST_F(RadioWindowTest, TheTrainingBattleDropsTheQueuedBarksAndAPlainBattleSaysThem)
{
    for (bool training : {true, false}) {
        BoardPlayer& b = NewBattle("Mission_Purge");
        Deploy(b);
        b.bTutorialMission = training;
        ClearVoicePopupQueue();
        AddVoicePopup(Line("Contact.", "", 0));
        Frame(b);
        EXPECT_EQ(b.radio.ignoreBarks, training);
        EXPECT_TRUE(GetVoicePopupQueue().empty()) << training;
        EXPECT_EQ(b.radio.IsShowing() || b.radio.HasPending(), !training) << training;
    }
}

TEST_F(RadioWindowTest, TheBattlesBarksAndTheObjectiveBoxStandAtTheLayoutsVoicePortrait)
{
    g_fFrameDelta = 4.0f;
    const Point layout = LuaGetImageLoc(g_ActiveLua, "voice_portrait");
    ASSERT_NE(layout, Point(0, 0)) << "the sample layout names the point";
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    // Both radio windows of the battle have an owner that puts the box at the point, at the usual
    // width; the objective box is its own window's owner.
    ASSERT_EQ(b.radio.owner, &b.voiceHolder);
    ASSERT_EQ(b.objectives.radio.owner, static_cast<PawnHolder*>(&b.objectives));
    for (PawnHolder* owner : {b.radio.owner, b.objectives.radio.owner}) {
        EXPECT_EQ(owner->GetVoicePortrait(1), layout);
        EXPECT_EQ(owner->GetVoiceBoxWidth(1), 450);
    }
    EXPECT_EQ(b.objectives.radio.owner->GetPawn(1), nullptr) << "the box has no units of its own";
    ASSERT_NE(b.voiceHolder.GetPawn(1), nullptr) << "the battle's holder finds the board's units";

    // A pilot's line: the portrait frame stands at the point, the box ends inside the screen.
    AddVoicePopup(Line("Hold the line.", "", 1));
    ASSERT_TRUE(RunUntil(b, [&] { return b.radio.IsShowing() && !b.radio.slideTimer.IsRunning(); }, 50));
    DrawRecorder rec;
    rec.texts = true;
    {
        ScopedDrawRecording recording(rec);
        b.radio.Render();
    }
    const DrawCall* frame = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_OUTLINE && !frame)
            frame = &c;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<int>(frame->sx), layout.x);
    EXPECT_EQ(static_cast<int>(frame->sy), layout.y);
    const DrawCall* text = rec.FindText("Hold the line.");
    ASSERT_NE(text, nullptr);
    // Without fonts the recorder measures no glyph box: the line's drawing point stands for it.
    EXPECT_GT(text->sx, frame->ex) << "the line stands right of the portrait";
    EXPECT_LT(text->sx, static_cast<float>(ScreenSizeX()));
    EXPECT_LT(frame->ey, static_cast<float>(ScreenSizeY()));
}

// An objective briefing opens beside the objective box at the screen's right: in Arabic, which
// opens it to the right of its point, it turns to the left rather than run off the screen.
TEST_F(RadioWindowTest, AnObjectiveBriefingStaysOnTheScreenInEveryLanguage)
{
    // On an island: the briefing shows its CEO's face in a frame beside the box.
    Corporation corp;
    corp.ceo_image = "ceo/ceo_portrait";
    Corporation::SetCurrent(corp);
    for (int language : {1, 17}) {
        SetLanguage(language);
        radio.languageSeen = currentLanguage;  // a change of language drops what the window shows
        radio.Reset();
        radio.ShowObjectiveBriefing("Mission_Briefing_Mission_Purge", ScreenSizeX() - 60, 300);
        for (int i = 0; i < 40; ++i)
            radio.Update();
        DrawRecorder rec;
        {
            ScopedDrawRecording recording(rec);
            radio.Render();
        }
        int outlines = 0;
        for (const DrawCall& call : rec.calls) {
            if (call.kind != DRAWCALL_OUTLINE)
                continue;
            ++outlines;
            EXPECT_GE(call.sx, 0.0f) << language;
            EXPECT_LE(call.sx + call.w, static_cast<float>(ScreenSizeX())) << language << ": a box runs off the right edge";
        }
        EXPECT_GE(outlines, 2) << language;
    }
    Corporation::ResetCurrent();
    SetLanguage(1);
}

TEST_F(RadioWindowTest, ALinesBoxTakesItsOwnersWidthAndStandsAtItsOwnersPoint)
{
    // A holder that gives nothing of its own, one that gives a place, and one that also gives a
    // wider box for one unit.
    class Plain : public PawnHolder {
    public:
        Plain() : PawnHolder(g_ActiveLua) {}
    };
    class Wide : public PawnHolder {
    public:
        Wide() : PawnHolder(g_ActiveLua) {}
        Point GetVoicePortrait(int) override { return Point(30, 40); }
        int GetVoiceBoxWidth(int id) override { return id == 7 ? 660 : 450; }
    };
    Plain plain;
    Wide wide;
    const Point layout = LuaGetImageLoc(g_ActiveLua, "voice_portrait");
    ASSERT_NE(layout, Point(0, 0)) << "the sample layout names the point";
    EXPECT_EQ(plain.GetPawn(7), nullptr);
    struct Case {
        const char* name;
        PawnHolder* owner;
        int pawn;
        Point at;
        int width;
    };
    const Case cases[] = {
        {"the defaults", &plain, 7, layout, 450},
        {"its own place, the usual width", &wide, 8, Point(30, 40), 450},
        {"its own place and width for that unit", &wide, 7, Point(30, 40), 660},
    };
    // The same line in each box: the boxes differ by their widths alone (the first is 450 wide).
    int firstBox = -1;
    for (const Case& c : cases) {
        radio.Reset();
        radio.owner = c.owner;
        // A unit's line with its pilot's face.
        VoicePopup line = Line("Moving out.", "", c.pawn);
        line.portrait = "portraits/pilots/Pilot_Welder";
        AddVoicePopup(line);
        for (int i = 0; i < 10; ++i)
            radio.Update();
        ASSERT_TRUE(radio.IsShowing() && !radio.slideTimer.IsRunning()) << c.name;
        DrawRecorder rec;
        {
            ScopedDrawRecording recording(rec);
            radio.Render();
        }
        std::vector<const DrawCall*> outlines;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_OUTLINE)
                outlines.push_back(&call);
        // The portrait frame at the point, then the line's box right of it.
        ASSERT_GE(outlines.size(), 2u) << c.name;
        EXPECT_EQ(Point(static_cast<int>(outlines[0]->sx), static_cast<int>(outlines[0]->sy)), c.at) << c.name;
        EXPECT_EQ(static_cast<int>(outlines[1]->sx), c.at.x + 120) << c.name;
        const int box = static_cast<int>(outlines[1]->w);
        if (firstBox < 0)
            firstBox = box;
        EXPECT_EQ(box - firstBox, c.width - 450) << c.name;
        EXPECT_LE(box, c.width + 20 * FontControl::GetFontStyleSizeOffset(GetTextLanguage(), "PilotBarks")) << c.name;
    }
}

// Between islands there is no corporation (a continued run can play the training battle from the
// world view): the CEO's lines and briefings show no face, not the missing picture "portraits/".
TEST_F(RadioWindowTest, TheCeosLinesBetweenIslandsAskForNoPortrait)
{
    Corporation corp;
    corp.ceo_image = "ceo/ceo_portrait";
    corp.ceo_name = "Corp_Grass_CEO_Name";
    struct Case {
        const char* name;
        bool onIsland;
        std::string portrait;
    };
    const Case cases[] = {{"on an island", true, "portraits/ceo/ceo_portrait"}, {"between islands", false, ""}};
    for (const Case& c : cases) {
        if (c.onIsland)
            Corporation::SetCurrent(corp);
        else
            Corporation::ResetCurrent();
        radio.Reset();
        AddVoicePopup(Line("A line of the CEO's"));
        radio.Update();
        ASSERT_TRUE(radio.IsShowing()) << c.name;
        EXPECT_EQ(radio.GetCurrent().portrait, c.portrait) << c.name;
        radio.Reset();
        radio.ShowBriefing("Mission_Briefing_Mission_Purge");
        EXPECT_EQ(radio.GetCurrent().portrait, c.portrait) << c.name << ", briefing";
        // Drawn at a point, opening to the right: a face stands in its frame at the point with the
        // box beside it; without one no empty frame is drawn and the box takes the frame's place.
        radio.leftSide = false;
        radio.current.position = Point(100, 400);
        radio.slideTimer.Stop();
        DrawRecorder rec;
        {
            ScopedDrawRecording recording(rec);
            radio.Render();
        }
        std::vector<const DrawCall*> outlines;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_OUTLINE)
                outlines.push_back(&call);
        ASSERT_FALSE(outlines.empty()) << c.name;
        const bool framed = static_cast<int>(outlines[0]->w) == 122 && static_cast<int>(outlines[0]->h) == 122;
        EXPECT_EQ(framed, c.onIsland) << c.name << ": the portrait frame";
        EXPECT_EQ(static_cast<int>(outlines[framed ? 1 : 0]->sx), c.onIsland ? 220 : 100) << c.name << ": the box";
    }
    Corporation::ResetCurrent();
    radio.Reset();
}
