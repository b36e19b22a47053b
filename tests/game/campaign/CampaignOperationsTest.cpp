// The campaign's operations as the scripts call them, the script records of choice events and voice
// lines, the squad's hand-offs at a mission's end, a reward's pilot through a save, and where the
// battle looks for the turn-start undo file. On the sample content, headless.
#include <SDL.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/Console.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "game/battle/BattleTestSupport.h"
#include "game/board/BoardSpace.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/units/ActiveLua.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/events/Choice.h"
#include "game/hangar/PilotNews.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/TipWindow.h"
#include "game/hud/TutorialAnim.h"
#include "game/menus/GameMenu.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "support/AchievementListener.h"
#include "support/LogCapture.h"

namespace {

class CampaignOperationsTest : public battle_test::BattleFixture {
protected:
    // A developer word typed into the console and entered, then a frame of the game.
    void command(const std::string& line)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        game->Update();
    }
    void SetUp() override
    {
        BattleFixture::SetUp();
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Operator", false));
        // The first island's training-battle offer would hold the map until it is answered.
        MarkTutorialSeen("Tutorial_Combat");
        QuestTracker::Reset();
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
    }
    void TearDown() override
    {
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        BattleFixture::TearDown();
    }

    // Runs script text; the error text, empty when it ran.
    std::string Lua(const std::string& code) { return g_ActiveLua.RunString(code); }
    template <class T>
    T Global(const std::string& name)
    {
        return luabind::object_cast<T>(g_ActiveLua.GetGlobal(name));
    }

    // The first region with a mission, deployed into; its battle in the first player turn.
    BoardPlayer& LaunchBattle()
    {
        GameMap& map = *game->map;
        map.ChooseIsland(0);
        // The office greets the squad on the entered island; a mission window opens only once it
        // has been dismissed.
        for (int i = 0; i < 40 && (map.islandEntered || map.squad.IsWindowOpen()); ++i) {
            if (map.squad.office.IsOpen())
                map.squad.office.Close();
            UpdateGameEvents();
            game->Update();
        }
        int r = 0;
        while (map.regions[r]->GetState() != IncidentRegion::STATE_MISSION)
            ++r;
        EXPECT_TRUE(map.OpenRegion(r));
        map.GetRegion(r)->Deploy();
        for (int i = 0; i < 200 && !map.GetActiveBattle(); ++i) {
            UpdateGameEvents();
            game->Update();
        }
        EXPECT_TRUE(map.GetActiveBattle());
        BoardPlayer& b = *map.GetActiveBattle();
        Deploy(b);
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }

    std::unique_ptr<Game> game;
};

TEST_F(CampaignOperationsTest, StorageOperationsAddAndRemoveByIdThroughTheScripts)
{
    ASSERT_EQ(Lua("Game:AddPilot('Pilot_Welder') Game:AddWeapon('Prime_Ramfist') items = Game:GetItems()"), "");
    EXPECT_EQ(Global<std::string>("items"), "Pilot_Welder,Prime_Ramfist,");
    ASSERT_EQ(Lua("Game:RemoveItem('Pilot_Welder') items = Game:GetItems()"), "");
    EXPECT_EQ(Global<std::string>("items"), "Prime_Ramfist,");
    // A weapon the squad's mech carries leaves the mech too.
    Pawn* mech = GetCurrentSquad().mechs.at(0);
    const std::string carried = mech->GetWeapons(false).at(1)->GetId();
    ASSERT_EQ(Lua("Game:RemoveItem('" + carried + "') Game:RemoveItem('Prime_Ramfist') items = Game:GetItems()"), "");
    EXPECT_EQ(Global<std::string>("items"), "");
    for (const auto& weapon : mech->GetWeapons(false))
        EXPECT_NE(weapon->GetId(), carried);
}

TEST_F(CampaignOperationsTest, TipsGoToTheCampaignBetweenBattlesAndToTheBattleDuringOne)
{
    GameMap& map = *game->map;
    ASSERT_EQ(Lua("Game:AddInterfaceTip('Tip_A', Point(5, 6), true) "
                  "Game:AddVerticalInterfaceTip('Tip_B', Point(7, 8), false) "
                  "Game:AddPermaTip('Tip_C', Point(1, 1)) Game:BlockNextTurn() tip = Game:IsTip()"),
              "");
    EXPECT_TRUE(Global<bool>("tip"));
    ASSERT_EQ(map.tips.size(), 2u);  // the perma tip is a battle's only
    EXPECT_EQ(map.tips[0].anchor, Point(5, 6));
    EXPECT_EQ(map.tips[1].arrowKind, 1);
    RemoveMapTipsAt(Point(5, 6));
    ASSERT_EQ(map.tips.size(), 1u);
    EXPECT_EQ(map.tips[0].GetText(), "Tip_B");

    BoardPlayer& b = LaunchBattle();
    EXPECT_TRUE(map.tips.empty());  // a battle start clears the campaign's tips
    const size_t before = b.tips.size();
    ASSERT_EQ(Lua("Game:AddPermaTip('Tip_C', Point(2, 3)) Game:AddInterfaceTip('Tip_D', Point(100, 100), true) "
                  "Game:AddVerticalInterfaceTip('Tip_E', Point(100, 200), true) Game:BlockNextTurn()"),
              "");
    ASSERT_EQ(b.tips.size(), before + 3);
    EXPECT_TRUE(b.tips[before].bStays);
    EXPECT_EQ(b.tips[before + 1].arrowKind, 2);
    EXPECT_EQ(b.tips[before + 2].arrowKind, 1);
    EXPECT_TRUE(b.bBlockNextTurn);
    // A pod landing on the space takes the tip there away.
    RemoveMapTipsAt(Point(2, 3));
    EXPECT_EQ(b.tips.size(), before + 2);
}

TEST_F(CampaignOperationsTest, VoiceLinesGoThroughTheQueueAndStopWhilePopupsAreDisabled)
{
    ASSERT_EQ(Lua("heard = {} function TriggerVoiceEvent(e, extra) heard[#heard + 1] = e.id .. ':' .. e.pawn1 .. ':' "
                  ".. e.pawn2 .. ':' .. tostring(extra) end"),
              "");
    TriggerVoiceEvent(g_ActiveLua, "Mech_Shielded", 1, 2, -1);
    TriggerVoiceEvent(g_ActiveLua, "PodCollected", 0, -1, 7);
    ASSERT_EQ(Lua("first, second = heard[1], heard[2]"), "");
    EXPECT_EQ(Global<std::string>("first"), "Mech_Shielded:1:2:nil");
    EXPECT_EQ(Global<std::string>("second"), "PodCollected:0:-1:7");
    // The record of raised events keeps the recent ones only.
    ClearTriggeredVoiceEvents();
    for (size_t i = 0; i < kTriggeredVoiceEventsKept + 10; ++i)
        TriggerVoiceEvent(g_ActiveLua, "Count_" + std::to_string(i), -1, -1, -1);
    EXPECT_LE(GetTriggeredVoiceEvents().size(), kTriggeredVoiceEventsKept);
    EXPECT_EQ(GetTriggeredVoiceEvents().back().id, "Count_" + std::to_string(kTriggeredVoiceEventsKept + 9));

    ASSERT_EQ(Lua("p = VoicePopup() defaults = p.pawn .. ':' .. tostring(p.timetravel) .. ':' .. p.nativeLanguage "
                  "p.pawn = 2000 p.text = 'Hold the line' Game:AddVoicePopup(p) busy = Game:IsVoicePopup()"),
              "");
    EXPECT_EQ(Global<std::string>("defaults"), "-1:false:0");
    EXPECT_TRUE(Global<bool>("busy"));
    ASSERT_EQ(GetVoicePopupQueue().size(), 1u);
    EXPECT_EQ(GetVoicePopupQueue()[0].pawn, 2000);
    EXPECT_EQ(GetVoicePopupQueue()[0].text, "Hold the line");
    // The random voice between battles is one of the squad's mechs.
    ASSERT_EQ(Lua("voice = Game:GetRandomVoice():GetId()"), "");
    EXPECT_NE(game->map->squad.GetPawn(Global<int>("voice")), nullptr);

    // The end of a run by a fallen grid drops the waiting lines and silences the rest.
    BoardPlayer& b = LaunchBattle();
    ASSERT_EQ(Lua("Game:AddVoicePopup(VoicePopup())"), "");
    b.GameOver();
    EXPECT_TRUE(s_bPopupsDisabled);
    EXPECT_TRUE(GetVoicePopupQueue().empty());
    ASSERT_EQ(Lua("heard = {} Game:AddVoicePopup(VoicePopup())"), "");
    TriggerVoiceEvent(g_ActiveLua, "Mech_Shielded", 1, 2, -1);
    EXPECT_TRUE(GetVoicePopupQueue().empty());
    ASSERT_EQ(Lua("count = #heard"), "");
    EXPECT_EQ(Global<int>("count"), 0);
    // A new run speaks again.
    game->StartNewGame(game->mainMenu.GetSelectedSquad());
    EXPECT_FALSE(s_bPopupsDisabled);
}

// The sample's pilots and CEO speak the language the player has chosen when the line is raised: a
// line is looked up by its id then, and a language switch drops what the radio shows or holds, so
// the next lines come in the new language. The literals catch a line left in English (or missing,
// shown as its id) in one language.
TEST_F(CampaignOperationsTest, AVoiceLineIsSaidInTheLanguageChosenWhenItsEventIsRaised)
{
    const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
    ASSERT_FALSE(mechs.empty());
    const int pilot = mechs[0]->GetId();
    RadioWindow radio;
    radio.owner = &game->map->squad;
    radio.languageSeen = currentLanguage;
    struct Case {
        int language;
        const char* shielded;
        const char* gameover;
    } cases[] = {
        {LANGUAGE_JAPANESE, "シールド展開。かかってこい。", "電力網が落ちた。もう守るものは何もない。"},
        {1, "Shield's up. Try me.", "The grid is dark. There is nothing left to defend."},
        {LANGUAGE_ARABIC, "الدرع مفعّل. جرّبني.", "انطفأت الشبكة. لم يبق شيء ندافع عنه."},
        {LANGUAGE_CHINESE_TRADITIONAL, "護盾已開啟。放馬過來。", "電網熄滅了。已經沒有什麼可守護的了。"},
        {LANGUAGE_THAI, "เปิดโล่แล้ว เข้ามาเลย", "โครงข่ายไฟฟ้าดับแล้ว ไม่เหลืออะไรให้ปกป้องอีก"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        // The switch drops the line of the language before and the one waiting behind it.
        radio.Update();
        EXPECT_FALSE(radio.IsBusy()) << c.language;
        EXPECT_TRUE(radio.GetPending().empty()) << c.language;
        ClearVoicePopupQueue();
        TriggerVoiceEvent(g_ActiveLua, "Mech_Shielded", pilot, -1, -1);
        TriggerVoiceEvent(g_ActiveLua, "Gameover", -1, -1, -1);
        ASSERT_EQ(GetVoicePopupQueue().size(), 2u) << c.language;
        const VoicePopup pilotLine = GetVoicePopupQueue()[0];
        const VoicePopup ceoLine = GetVoicePopupQueue()[1];
        EXPECT_EQ(pilotLine.text, c.shielded) << c.language;
        EXPECT_EQ(pilotLine.pawn, pilot) << c.language;
        EXPECT_EQ(ceoLine.text, c.gameover) << c.language;
        EXPECT_EQ(ceoLine.pawn, 2000) << c.language;
        // Spoken in the player's language from its first letter: nothing turns into another text.
        EXPECT_EQ(pilotLine.nativeText, pilotLine.text) << c.language;
        EXPECT_EQ(ceoLine.nativeText, ceoLine.text) << c.language;
        radio.Update();
        ASSERT_TRUE(radio.IsShowing()) << c.language;
        EXPECT_EQ(radio.GetCurrent().text, c.shielded) << c.language;
        EXPECT_EQ(radio.GetCurrent().speaker, mechs[0]) << c.language;
        ASSERT_EQ(radio.GetPending().size(), 1u) << c.language;
        EXPECT_EQ(radio.GetPending()[0].text, c.gameover) << c.language;
    }
    SetLanguage(1);
    radio.Update();
    ClearVoicePopupQueue();
}

TEST_F(CampaignOperationsTest, ChoiceRecordsAreBuiltByScriptsAndUnpayableCostsAreMarked)
{
    ASSERT_EQ(Lua("c = Choice() c.text = 'Pay them' c.req.skill = 'Thick' c.req.level = 2 c.req.required = true "
                  "local cost = Effect() cost.money = -5 c.choiceEvent:SetEffect(cost) "
                  "ev = ChoiceEvent('A stranger asks') ev:AddChoice(c) ev:SetHiddenEffects(true) "
                  "ev:SetStartText('Start') text = ev:GetText() Game:AddEvent(ev) Game:AddEvent('ignored') "
                  "v = VoiceEvent('Gamestart', 3, 4)"),
              "");
    EXPECT_EQ(Global<std::string>("text"), "A stranger asks");
    const ChoiceEvent ev = Global<ChoiceEvent>("ev");
    ASSERT_EQ(ev.choices.size(), 1u);
    EXPECT_TRUE(ev.hiddenEffects);
    EXPECT_EQ(ev.startText, "Start");
    // The member read through the choice is the choice's own: the script's changes stayed in it.
    Choice c = ev.choices[0];
    EXPECT_EQ(c.req.skill, "Thick");
    EXPECT_EQ(c.req.level, 2);
    EXPECT_TRUE(c.req.required);
    EXPECT_EQ(c.choiceEvent.GetEffect().money, -5);
    const VoiceEvent v = Global<VoiceEvent>("v");
    EXPECT_EQ(v.id + std::to_string(v.pawn1) + std::to_string(v.pawn2), "Gamestart34");

    GameMap& map = *game->map;
    map.squad.bank.reputation = 4;
    map.squad.bank.cores = 1;
    struct Case {
        int money, cores;
        const char* note;
    } cases[] = {{-4, 0, ""}, {-5, 0, "[Not enough credits]"}, {0, -2, "[Not enough cores]"},
                 {-5, -2, "[Not enough cores]"}, {0, -1, ""}};
    for (const Case& k : cases) {
        Choice choice;
        Effect cost;
        cost.money = k.money;
        cost.cores = k.cores;
        choice.choiceEvent.SetEffect(cost);
        map.CheckEffect(choice);
        EXPECT_EQ(choice.blockedText, k.note) << k.money << " " << k.cores;
    }
    EXPECT_EQ(map.squad.bank.reputation, 4);
}

TEST_F(CampaignOperationsTest, TheMissionEndResetsTheMechsAndPilotsAddTheirGridBonus)
{
    GameMap& map = *game->map;
    EXPECT_EQ(map.squad.GetPilotGridBonus(), 0);
    Pawn* mech = GetCurrentSquad().mechs.at(1);
    ASSERT_TRUE(mech->HasPilot());
    mech->GetPilot()->SetFirstSkill("Grid");
    EXPECT_EQ(map.squad.GetPilotGridBonus(), 3);
    map.Update();
    EXPECT_EQ(map.grid.pilotBonus, 3);

    mech->ModifyHealth(-1, false, 0);
    mech->iKillCount = 2;
    ASSERT_LT(mech->GetHealth(), mech->GetMaxHealth());
    map.squad.OnMissionEnd(false);
    EXPECT_EQ(mech->GetHealth(), mech->GetMaxHealth());
    EXPECT_EQ(mech->iKillCount, 0);
    EXPECT_TRUE(mech->HasPilot());
}

// The picture tutorial's demonstrations hold units of their own, in the campaign's window and in a
// battle that the map keeps: clearing the unit registry after a battle keeps them all.
TEST_F(CampaignOperationsTest, ThePictureTutorialsUnitsOutliveTheRegistryClearing)
{
    GameMap& map = *game->map;
    map.tutorialAnim.Open(0);
    map.waitingBattle = std::make_unique<BoardPlayer>(g_ActiveLua);
    map.waitingBattle->tutorialAnim.Open(0);
    std::vector<Pawn*> demo;
    map.tutorialAnim.AppendDemoUnits(demo);
    map.waitingBattle->tutorialAnim.AppendDemoUnits(demo);
    ASSERT_EQ(demo.size(), 6u);
    map.FreeUnusedPawns();
    for (Pawn* unit : demo)
        EXPECT_TRUE(GetPawnFactory().IsRegistered(unit));
    map.waitingBattle.reset();
    map.tutorialAnim.Close();
}

// A run lost in a battle offers to carry on the pilots whose mechs fell there by the rule a
// mission's end keeps them by: the pilot whose skill survives the loss is offered, the pilot
// without one is not; the end of a mission then keeps and loses the same two.
TEST_F(CampaignOperationsTest, TheGameOverOffersThePilotsAMissionsEndKeeps)
{
    GameMap& map = *game->map;
    Pawn* first = GetCurrentSquad().mechs.at(0);
    Pawn* second = GetCurrentSquad().mechs.at(1);
    const std::shared_ptr<Pilot> hardy = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Veteran");
    const std::shared_ptr<Pilot> plain = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    first->SetPilot(hardy);
    second->SetPilot(plain);
    ASSERT_TRUE(hardy->HasSkill("Survive_Death"));
    ASSERT_FALSE(plain->HasSkill("Survive_Death") || plain->HasSkill("Invulnerable"));
    ASSERT_FALSE(IsPassiveSkill("Passive_Medical"));
    first->ModifyHealth(-first->GetHealth(), false, 0);
    second->ModifyHealth(-second->GetHealth(), false, 0);
    ASSERT_TRUE(first->IsDead() && second->IsDead());

    const std::vector<std::shared_ptr<Pilot>> offered = map.GetSquadPilots();
    auto isOffered = [&offered](const std::shared_ptr<Pilot>& p) {
        return std::find(offered.begin(), offered.end(), p) != offered.end();
    };
    EXPECT_TRUE(isOffered(hardy)) << "her skill keeps her alive";
    EXPECT_FALSE(isOffered(plain));

    map.squad.OnMissionEnd(false);
    EXPECT_EQ(first->GetPilot(), hardy);
    EXPECT_NE(second->GetPilot(), plain);
}

// Two pilots die in one mission: their cards come in squad order and each death counts once. The
// mech that lost its pilot flies on with a stand-in; losing that wreck again brings no card and no
// death, mission after mission.
TEST_F(CampaignOperationsTest, ALostPilotsNewsAndDeathComeOnceAndNeverForTheStandIn)
{
    GameMap& map = *game->map;
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    Pawn* first = GetCurrentSquad().mechs.at(0);
    Pawn* second = GetCurrentSquad().mechs.at(1);
    // Two pilots with no skill that would bring them back.
    const std::shared_ptr<Pilot> a = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    const std::shared_ptr<Pilot> b = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier");
    first->SetPilot(a);
    second->SetPilot(b);
    ASSERT_FALSE(a->HasSkill("Survive_Death") || b->HasSkill("Survive_Death"));
    ASSERT_FALSE(IsPassiveSkill("Passive_Medical"));
    PilotNews& news = GetPilotNews(g_ActiveLua);
    auto cardsShown = [&news]() {
        std::vector<std::shared_ptr<Pilot>> shown;
        for (int frame = 0; frame < 10; ++frame) {
            if (news.open) {
                shown.push_back(news.pilot);
                news.Close();
            }
            news.Update();
        }
        return shown;
    };
    auto deaths = [profile](const std::shared_ptr<Pilot>& p) {
        auto it = profile->stat_tracker.pilots.find(p->GetId());
        return it == profile->stat_tracker.pilots.end() ? 0 : it->second.deaths;
    };
    const int deathsA = deaths(a), deathsB = deaths(b);

    first->ModifyHealth(-first->GetHealth(), false, 0);
    second->ModifyHealth(-second->GetHealth(), false, 0);
    ASSERT_TRUE(first->IsDead() && second->IsDead());
    map.squad.OnMissionEnd(false);
    std::vector<std::shared_ptr<Pilot>> shown = cardsShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], b) << "the pilot queued last is shown first";
    EXPECT_EQ(shown[1], a);
    EXPECT_FALSE(first->HasPilot());
    EXPECT_EQ(deaths(a), deathsA + 1);
    EXPECT_EQ(deaths(b), deathsB + 1);

    const std::shared_ptr<Pilot> standIn = first->GetPilot();
    ASSERT_TRUE(standIn);
    const int standInDeaths = deaths(standIn);
    for (int mission = 0; mission < 2; ++mission) {
        first->ModifyHealth(-first->GetHealth(), false, 0);
        ASSERT_TRUE(first->IsDead());
        map.squad.OnMissionEnd(false);
        EXPECT_TRUE(cardsShown().empty()) << "mission " << mission << ": no card for the stand-in";
        EXPECT_FALSE(standIn->mechLost);
    }
    EXPECT_EQ(deaths(standIn), standInDeaths);
    EXPECT_EQ(deaths(a), deathsA + 1);
}

// A won battle's kills and people reach the run's record and the career totals once each: the run
// counted every kill as it happened, the career takes the battle's count when the battle is left.
TEST_F(CampaignOperationsTest, AWonBattlesKillsAndPeopleCountOnceInTheRunAndInTheCareer)
{
    GameMap& map = *game->map;
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    StatTracker& stats = profile->stat_tracker;
    BoardPlayer& battle = LaunchBattle();
    const int runKills = stats.current.kills, runScore = stats.current.score;
    const int careerKills = stats.kills, careerPeople = stats.total;

    for (Pawn* enemy : battle.board->GetTeamPawns(TEAM_ENEMY))
        battle.board->DamageSpace(SpaceDamage(enemy->GetSpace(), 100));
    for (int i = 0; i < 200 && (i < 5 || battle.board->IsBusy()); ++i) {
        UpdateGameEvents();
        game->Update();
    }
    const int killed = battle.board->enemyKills;
    ASSERT_GT(killed, 0);
    EXPECT_EQ(stats.current.kills, runKills + killed) << "each death counts in the run as it happens";
    battle.iForcedResult = VICTORY_WON;
    for (int i = 0; i < 600 && !map.victoryInUse; ++i) {
        UpdateGameEvents();
        game->Update();
    }
    ASSERT_TRUE(map.victoryInUse);
    const int people = battle.board->GetPopulation();
    map.victoryInUse->Close();
    for (int i = 0; i < 600 && map.GetActiveBattle(); ++i) {
        UpdateGameEvents();
        game->Update();
    }
    ASSERT_EQ(map.GetActiveBattle(), nullptr);
    EXPECT_EQ(stats.current.kills, runKills + killed) << "the run's kills are not counted again";
    EXPECT_EQ(stats.current.score, runScore + people);
    // The career adds the run's record once, when the run ends.
    EXPECT_EQ(stats.kills, careerKills);
    EXPECT_EQ(stats.total, careerPeople);
    GetProfile("")->EndGame(1, false);
    EXPECT_EQ(stats.kills, careerKills + stats.current.kills);
    EXPECT_EQ(stats.total, careerPeople + stats.current.score);
}

// The fourth island secured earns the squad's "no mech lost" achievement only when no mech of the
// run was lost: the loss is counted as the battle it happened in is left, through the battle's own
// listener. The run with a loss comes first (an earned achievement is not counted again).
TEST_F(CampaignOperationsTest, OnlyARunWithoutALostMechEarnsItAtTheFourthIsland)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    for (const bool loseAMech : {true, false}) {
        SCOPED_TRACE(loseAMech ? "a mech lost" : "no mech lost");
        if (!loseAMech) {
            game->StartNewGame(game->mainMenu.GetSelectedSquad());
            ASSERT_TRUE(game->map);
        }
        GameMap& map = *game->map;
        profile->achievement_tracker.squadPrefix = "Detritus_B";
        BoardPlayer& battle = LaunchBattle();
        if (loseAMech) {
            Pawn* mech = GetCurrentSquad().mechs.at(0);
            battle.board->DamageSpace(SpaceDamage(mech->GetSpace(), 100));
            ASSERT_TRUE(mech->IsDead());
        }
        for (int i = 0; i < 200 && (i < 5 || battle.board->IsBusy()); ++i) {
            UpdateGameEvents();
            game->Update();
        }
        battle.iForcedResult = VICTORY_WON;
        for (int i = 0; i < 600 && !map.victoryInUse; ++i) {
            UpdateGameEvents();
            game->Update();
        }
        ASSERT_TRUE(map.victoryInUse);
        map.victoryInUse->Close();
        for (int i = 0; i < 600 && map.GetActiveBattle(); ++i) {
            UpdateGameEvents();
            game->Update();
        }
        ASSERT_EQ(map.GetActiveBattle(), nullptr);
        EXPECT_EQ(profile->GetTrackerValue("Detritus_B_2"), loseAMech ? 1 : 0);
        for (Pawn* mech : GetCurrentSquad().mechs) {
            EXPECT_FALSE(mech->IsDead()) << "every mech is whole for the next mission";
            EXPECT_EQ(mech->GetBoard(), nullptr);
        }
        map.sector = 3;
        map.SecureIsland();
        EXPECT_EQ(profile->achievement_tracker.IsUnlocked(-1, "Detritus_B_2"), !loseAMech);
    }
}

// The "win a campaign without ..." challenges wait for the won run: securing the third island
// unlocks none of them, a win with three islands or more unlocks those nothing counted against, a
// win with two islands none.
TEST_F(CampaignOperationsTest, TheCampaignChallengesAreJudgedAtTheWinNotAtTheThirdIsland)
{
    const char* const challenges[] = {"Global_Challenge_New", "Global_Challenge_Perfect", "Global_Challenge_Power",
                                      "Global_Challenge_Mods", "Global_Challenge_Pods"};
    struct Case {
        const char* name;
        int islands;              // secured at the win
        const char* countedOnce;  // a challenge broken during the run, or none
    };
    const Case cases[] = {
        {"three islands, nothing broken", 3, nullptr},
        {"four islands, an upgrade powered", 4, "Global_Challenge_Mods"},
        {"two islands", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Challenger", false));
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        GameMap& map = *game->map;
        for (int i = 0; i < 3; ++i) {
            map.sector = i;
            map.SecureIsland();
        }
        ASSERT_EQ(map.sector, 3);
        if (c.countedOnce)
            profile->UpdateTracker(1, 0, c.countedOnce);
        for (const char* name : challenges)
            EXPECT_FALSE(profile->achievement_tracker.IsUnlocked(-1, name)) << name << " at the third island";
        profile->EndGame(c.islands, true);
        for (const char* name : challenges) {
            const bool expected = c.islands >= 3 && (!c.countedOnce || std::string(name) != c.countedOnce);
            EXPECT_EQ(profile->achievement_tracker.IsUnlocked(-1, name), expected) << name << " at the win";
        }
    }
}

// A pilot promoted in a mission whose end window was open when the run was saved still gets the
// "Pilot Promoted" card once the window closes after a Continue, and only once.
TEST_F(CampaignOperationsTest, APromotionSavedBeforeItsCardStillShowsItOnce)
{
    std::shared_ptr<Pilot> pilot = GetCurrentSquad().mechs.at(0)->GetPilot();
    ASSERT_TRUE(pilot && !pilot->artificial);
    bool promoted = false;
    for (int i = 0; i < 500 && !promoted; ++i)
        promoted = pilot->AddXp(1);
    ASSERT_TRUE(promoted);
    PilotNews& news = GetPilotNews(g_ActiveLua);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "promoted, card not shown yet" : "card already shown");
        game->SaveGame("saveData.lua", false);
        ASSERT_TRUE(game->LoadGame("saveData.lua"));
        const std::shared_ptr<Pilot> loaded = GetCurrentSquad().mechs.at(0)->GetPilot();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetLevel(), pilot->GetLevel());
        game->map->squad.OnMissionEnd(false);
        std::vector<std::shared_ptr<Pilot>> shown;
        for (int frame = 0; frame < 10; ++frame) {
            if (news.open) {
                shown.push_back(news.pilot);
                news.Close();
            }
            news.Update();
        }
        if (round == 0) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], loaded);
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// The map editor opened from a battle and left again hands the scripts the battle's board back:
// the enemy turn and the objectives read the board the squad fights on, not the editor's.
TEST_F(CampaignOperationsTest, LeavingTheMapEditorGivesTheScriptsTheBattlesBoardBack)
{
    BoardPlayer& battle = LaunchBattle();
    auto scriptUnits = [this]() {
        EXPECT_EQ(Lua("local n = 0 for i = 0, 60 do if Board:GetPawn(i) then n = n + 1 end end "
                      "ScriptBoardUnits = tostring(n)"),
                  "");
        return g_ActiveLua.GetGlobalString("ScriptBoardUnits", "");
    };
    const std::string before = scriptUnits();
    ASSERT_NE(before, "0");
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "after a test battle in the editor" : "straight back");
        game->ToggleMapEditor();
        ASSERT_EQ(game->mode, Game::MODE_EDITOR);
        if (test) {
            game->ToggleEditorTest();
            EXPECT_EQ(scriptUnits(), "0") << "the test battle runs on the editor's empty board";
            game->ToggleEditorTest();
        }
        game->ToggleMapEditor();
        ASSERT_EQ(game->mode, Game::MODE_CAMPAIGN);
        ASSERT_EQ(game->map->GetActiveBattle(), &battle);
        EXPECT_EQ(scriptUnits(), before);
    }
}

TEST_F(CampaignOperationsTest, AReloadedRewardBringsBackTheSamePilot)
{
    // A pod reward with a pilot, resolved once (experience rolled), then saved with the island and
    // read back twice under different random draws: the recruit keeps the first roll.
    GameMap& map = *game->map;
    map.ChooseIsland(0);
    Effect pod;
    pod.pilot = "Pilot_Welder";
    pod.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    ASSERT_TRUE(pod.pilotObject);
    const int rolled = pod.pilotObject->GetXp();
    EXPECT_EQ(pod.pilot_xp, rolled);
    map.podRewards = {pod};
    for (int seed : {11, 4242}) {
        game->SaveGame("saveData.lua", false);
        ASSERT_TRUE(game->LoadGame("saveData.lua"));
        SeedRandom(seed);
        ASSERT_EQ(game->map->podRewards.size(), 1u);
        Effect loaded = game->map->podRewards[0];
        EXPECT_EQ(loaded.pilot_xp, rolled);
        loaded.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
        ASSERT_TRUE(loaded.pilotObject);
        EXPECT_EQ(loaded.pilotObject->GetXp(), rolled) << seed;
        EXPECT_EQ(loaded.skill1, pod.skill1);
    }
}

TEST_F(CampaignOperationsTest, TheFinalMissionIsFoughtOnTheVolcanoRim)
{
    GameMap& map = *game->map;
    map.forcedFinal = true;
    map.CreateFinalMission();
    ASSERT_TRUE(map.finalRegion);
    BoardPlayer* b = map.finalRegion->GetBattle();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->battle_type, 2);
    EXPECT_EQ(b->board->mapName, "caldera_6");
    EXPECT_EQ(GetCurrentTileset(), "tiles_volcano");

    // The final region stands at the top-left corner of the final island on the world map, made
    // and loaded alike.
    const Rect2D corner = map.GetIslandScreenRect(4);
    ASSERT_NE(Point(corner.x, corner.y), Point(0, 0));
    EXPECT_EQ(map.finalRegion->GetPosition(), Point(corner.x, corner.y));
    map.sector = 2;
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    ASSERT_TRUE(game->map->finalRegion);
    EXPECT_EQ(game->map->finalRegion->GetPosition(), Point(corner.x, corner.y));
}

TEST_F(CampaignOperationsTest, DeveloperWordsBetweenBattlesChangeTheRun)
{
    GameMap& map = *game->map;
    const size_t weapons = map.squad.research.GetAllWeapons().size();
    command("weapon random");
    EXPECT_EQ(map.squad.research.GetAllWeapons().size(), weapons + 1);
    command("weapon No_Such_Weapon");
    EXPECT_EQ(map.squad.research.GetAllWeapons().size(), weapons + 1);
    ASSERT_FALSE(Console::GetLines().empty());
    EXPECT_EQ(Console::GetLines().back().text, "Nothing with that name found. Try again?");

    Profile* profile = GetProfile("");
    const int score = profile->stat_tracker.current.score;
    command("people 7");
    EXPECT_EQ(profile->stat_tracker.current.score, score + 7);
    // A longer word that begins with one of them is not taken for it.
    command("peoplesaved 5");
    EXPECT_EQ(profile->stat_tracker.current.score, score + 7);
}

// The developer words that rebuild the island's regions or the final mission leave no hover on a
// region that is gone: the island view draws the hovered region's window before the pointer moves.
TEST_F(CampaignOperationsTest, RebuiltRegionsLeaveNoHoverOnARegionThatIsGone)
{
    GameMap& map = *game->map;
    auto settle = [&] {
        for (int i = 0; i < 200 && (map.cameraTimer.IsRunning() || map.spreadTimer.IsRunning()); ++i) {
            UpdateGameEvents();
            game->Update();
        }
    };

    map.ChooseIsland(0);
    for (int i = 0; i < 40 && (map.islandEntered || map.squad.IsWindowOpen()); ++i) {
        if (map.squad.office.IsOpen())
            map.squad.office.Close();
        UpdateGameEvents();
        game->Update();
    }
    settle();
    ASSERT_FALSE(map.worldView);
    IncidentRegion* before = map.regions.at(static_cast<size_t>(map.towerRegion)).get();
    map.hoveredRegion = before;  // as the pointer left it over the tower's region
    command("newisland");
    const bool current = std::any_of(map.regions.begin(), map.regions.end(),
                                     [&](const auto& r) { return r.get() == map.hoveredRegion; });
    EXPECT_TRUE(map.hoveredRegion == nullptr || current) << "the hover names a region of the rebuilt island";
}

TEST_F(CampaignOperationsTest, TheEscapeMenuStaysClosedOverARunThatIsOver)
{
    // Escape opens it over a run; once the grid is gone (the run is over) it does not.
    game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    auto escape = [this] {
        game->KeyDown(1, SDLK_ESCAPE);
        const bool open = game->gameMenu->open;
        game->gameMenu->open = false;
        return open;
    };
    EXPECT_TRUE(escape());
    game->map->grid.AddValue(-game->map->grid.GetValue());
    ASSERT_NE(game->map->GetGameOverState(), 0);
    EXPECT_FALSE(escape());
}

TEST_F(CampaignOperationsTest, SquadLinesStandByTheirTabsAndOthersByTheCeo)
{
    SquadControl& squad = game->map->squad;
    const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
    ASSERT_EQ(mechs.size(), 3u);
    EXPECT_EQ(squad.GetVoicePortrait(mechs[1]->GetId()),
              LuaGetImageLoc("upgrade_tab_portrait") + LuaGetImageLoc("upgrade_tab2"));
    EXPECT_EQ(squad.GetVoicePortrait(2000), LuaGetImageLoc("strategy_ceo_portrait") - Point(330, 0));
    EXPECT_EQ(squad.GetVoiceBoxWidth(1999), 450);
    EXPECT_EQ(squad.GetVoiceBoxWidth(2000), 660);
    EXPECT_EQ(static_cast<PawnHolder&>(squad).GetPawn(mechs[2]->GetId()), mechs[2]);
}

TEST_F(CampaignOperationsTest, TheTurnResetLooksForItsFileInTheProfileFolder)
{
    BoardPlayer& b = LaunchBattle();
    b.actions = 1;
    for (const char* name : {"undoSave.lua"}) {
        if (FileExists(GetProfileFolder() + name))
            DeleteUserFile(GetProfileFolder() + name);
    }
    WriteUserFile(GetUserFolder(false) + "undoSave.lua", "x = 1");
    EXPECT_FALSE(b.CanResetTurn());
    WriteUserFile(GetProfileFolder() + "undoSave.lua", "x = 1");
    EXPECT_TRUE(b.CanResetTurn());
}


// The custom line-up's achievements are for winning a run with it: launching the run unlocks none
// (and credits no coin), and a won run unlocks exactly those whose line-up it was: three copies of
// one mech, three different mechs of one class, three flying mechs.
TEST_F(CampaignOperationsTest, ACustomLineUpEarnsItsAchievementsByWinningTheRunNotByLaunchingIt)
{
    // A flying Prime and a third Prime of its own: the sample has neither.
    ASSERT_EQ(Lua("local function prime(flying) return UnitType:new{ Name = 'Unit_PunchMech', Class = 'Prime', "
                  "Health = 3, MoveSpeed = 3, Image = 'MechRamfist', DefaultTeam = 1, Massive = true, "
                  "Flying = flying, SkillList = { 'Prime_Ramfist' } } end "
                  "SkyPrimeMech = prime(true) ThirdPrimeMech = prime(false)"),
              "");
    struct Case {
        std::vector<std::string> mechs;
        std::vector<std::string> won;  // unlocked by the victory
    };
    const Case cases[] = {
        {{"PunchMech", "PunchMech", "MortarMech"}, {}},
        {{"PunchMech", "BoltMech", "MortarMech"}, {}},
        {{"PunchMech", "PunchMech", "PunchMech"}, {"Custom_1"}},
        {{"PunchMech", "HookMech", "ThirdPrimeMech"}, {"Custom_2"}},
        {{"MortarMech", "MortarMech", "MortarMech"}, {"Custom_1", "Custom_3"}},
        {{"SkyPrimeMech", "SkyPrimeMech", "SkyPrimeMech"}, {"Custom_1", "Custom_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mechs[0] + " " + c.mechs[1] + " " + c.mechs[2]);
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Custom", false));
        MarkTutorialSeen("Tutorial_Combat");
        Profile* profile = GetProfile("");
        profile->SetCurrentSquad(9);
        ASSERT_EQ(profile->achievement_tracker.squadPrefix, "Custom");
        // Counters left over from an earlier run of another line-up.
        for (const char* name : {"Custom_1", "Custom_2", "Custom_3"})
            profile->achievement_tracker.SetCounter(5, 1, name);
        std::vector<std::string> source = {"Hangar_Custom"};
        source.insert(source.end(), c.mechs.begin(), c.mechs.end());
        game->StartNewGame(Squad(source, {}));
        for (const char* name : {"Custom_1", "Custom_2", "Custom_3"})
            EXPECT_FALSE(profile->achievement_tracker.IsUnlocked(-1, name)) << name << " at the launch";
        EXPECT_TRUE(profile->achievement_tracker.achievementPopups.empty());
        EXPECT_EQ(profile->GetEarnedCoins(), 0);

        profile->EndGame(3, true);
        for (const char* name : {"Custom_1", "Custom_2", "Custom_3"}) {
            bool expected = std::find(c.won.begin(), c.won.end(), name) != c.won.end();
            EXPECT_EQ(profile->achievement_tracker.IsUnlocked(-1, name), expected) << name << " at the victory";
        }
        int squadCoins = 0;
        for (int n = 1; n <= 3; ++n)
            squadCoins += profile->IsSquadAchievementDone(9, n) ? 1 : 0;
        EXPECT_EQ(squadCoins, static_cast<int>(c.won.size()));
    }
}

}  // namespace

TEST_F(CampaignOperationsTest, APodListScriptThatAnswersNothingIsNamedInTheLog)
{
    // A list script that runs and answers false leaves the island without pods and says which
    // script gave no list; a good answer is taken as before.
    ASSERT_EQ(Lua("getPodList = function() return false end"), "");
    test_support::LogCapture logged;
    game->map->ChooseIsland(0);
    const std::string log = logged.Take();
    EXPECT_NE(log.find("Error: getPodList is not a valid Lua Object. Bailing now"), std::string::npos) << log;
    EXPECT_TRUE(game->map->podRewards.empty());
}
