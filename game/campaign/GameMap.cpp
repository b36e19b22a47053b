#include "game/campaign/GameMap.h"

#include <algorithm>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/BattleMusic.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/GameEvents.h"
#include "game/campaign/IncidentRegion.h"
#include "game/events/VictoryScreen.h"
#include "game/menus/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/AchievementTracker.h"
#include "game/scriptapi/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {
GameMap* s_currentGameMap = nullptr;
}  // namespace

GameMap* GetCurrentGameMap() { return s_currentGameMap; }

GameMap::GameMap()
{
    language = currentLanguage;
    regions.reserve(kRegionCount);
    s_currentGameMap = this;
    g_CurrentGrid = &grid;
    grid.onMap = true;
    g_ActiveLua.CallWithGameMap("SetGame", this);
    SetTipHost(this);
}

GameMap::~GameMap()
{
    // The scripts must not keep a board of this campaign's battles once they are gone.
    if (Board* scriptBoard = g_ActiveLua.ScriptCallGlobalBoard("GetBoard")) {
        bool ours = false;
        auto check = [&](BoardPlayer* b) { ours = ours || (b && b->board == scriptBoard); };
        check(activeBattle.get());
        check(waitingBattle.get());
        for (auto& b : deferredBattles)
            check(b.get());
        for (auto& r : regions)
            check(r->GetBattle());
        if (finalRegion)
            check(finalRegion->GetBattle());
        if (ours)
            CallLuaFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    }
    // Battles and regions go first: their boards and grids point at the campaign's.
    activeBattle.reset();
    waitingBattle.reset();
    deferredBattles.clear();
    pendingRegion = nullptr;
    regions.clear();
    finalRegion.reset();
    // Only the program-wide pointers that still name this campaign are cleared: a campaign loaded
    // in its place has already set its own.
    if (s_currentGameMap == this) {
        s_currentGameMap = nullptr;
        g_ActiveLua.CallWithGameMap("SetGame", nullptr);
    }
    if (GetCurrentApplier() == this)
        SetCurrentApplier(nullptr);
    if (g_CurrentGrid == &grid)
        g_CurrentGrid = nullptr;
    if (GetTipHost() == this)
        SetTipHost(nullptr);
}

void GameMap::StartNewGame(const Squad& newSquad)
{
    CallLuaFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    CallLuaFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));
    ClearUsedMaps();
    ClearNamedEvents();
    gameStartVoiceDone = false;
    SetCurrentApplier(this);
    CallLuaFunction<void>("startNewGame");
    squad.SetSquad(newSquad);
    const int maximum = CallLuaFunction<int>("getCityPower", 0);
    grid.SetMax(maximum);
    grid.AddValue(std::min(grid.GetValue(), 5) - grid.GetValue());
    const bool mute = SoundInitialised && !SoundMuted;
    if (mute)
        SoundMuted = true;
    SetupIslands();
    if (mute)
        SoundMuted = false;
    PlayMenuMusic();
    victoryInUse = nullptr;
    abandoned = false;
    if (Profile* profile = GetProfile(""))
        profile->StartGame();
}

bool GameMap::IsFinalBattle() const
{
    return worldView && (sector >= 2 || forcedFinal) && activeBattle && !activeBattle->bTutorial &&
           activeBattle->IsFinished();
}

void GameMap::Update()
{
    if (currentLanguage != language) {
        squad.RefreshNames(language, currentLanguage);
        NameRegions();
        language = currentLanguage;
    }
    if (Profile* profile = GetProfile("")) {
        const float seconds = g_fFrameDelta * 0.0625f;
        profile->timer += seconds;
        profile->stat_tracker.current.time += seconds;
    }
    if (!IsBattleRunning())
        grid.ResetPending();
    grid.pilotBonus = squad.GetPilotGridBonus();
    TrackingDisabled = IsBattleRunning() && (activeBattle->bTutorial || activeBattle->bTutorialMission);
    if (!IsBattleRunning())
        SetAmbience("/ambience/amb_map");

    if (IsBattleRunning()) {
        SetTipHost(activeBattle.get());
        activeBattle->Update();
        if (activeBattle->IsFinished()) {
            if (IsFinalBattle())
                return;
            if (grid.GetValue() > 0) {
                if (activeBattle->bTutorial) {
                    EndBattle(nullptr);
                } else {
                    victoryInUse = &activeBattle->victoryScreen;
                    victoryInUse->Open();
                }
            }
            PlayMenuMusic();
        }
        if (GameEventFired(EVENT_OPEN_MENU))
            menuRequest = true;
    } else if (victoryInUse) {
        // STAND-IN: the victory screen (VictoryScreen) has no window yet: the campaign pays the
        // objectives' rewards (the stars' flight) and the pod's reward at once and closes it.
        VictoryScreen* screen = victoryInUse;
        for (const RepObj& o : screen->objectives) {
            if (o.category == REWARD_REP)
                squad.bank.AddReputation(o.rep);
            else if (o.category == REWARD_POWER || o.category == REWARD_POWER_UNFAIR)
                grid.ChangePower(o.rep, true);
            else if (o.category == REWARD_CORE)
                squad.AddCores(o.rep);
        }
        if (screen->victory == VICTORY_WON && !screen->podReward.IsEmpty() && screen->podState != 0)
            ApplyEffect(screen->podReward);
        screen->open = false;
        EndBattle(screen);
        victoryInUse = nullptr;
    } else {
        SetTipHost(this);
        if (squad.leaveRequested) {
            squad.leaveRequested = false;
            SecureIsland();
            squad.bank.AddReputation(-1000);
        }
        if (islandEntered) {
            islandEntered = false;
            grid.SetMax(CallLuaFunction<int>("getCityPower", sector));
            grid.AddValue(std::max(0, std::min(grid.GetValue(), grid.GetMax())) - grid.GetValue());
            squad.OnIslandSecured(CountSecuredIslands());
            squad.bank.AddReputation(-1000);
        }
        squad.storePending = turn == 5 && !worldView;
        squad.UpdateWindows();
        if (!squad.IsWindowOpen())
            UpdateIslands();
        if (turn >= 1 && squad.bank.reputation > 1)
            ShowTutorial("Tutorial_Money", Point(ScreenSizeX() / 2, 60));
        StartTutorialMission();
    }
}

void GameMap::ActivateBattle(std::unique_ptr<BoardPlayer> battle)
{
    activeBattle = std::move(battle);
    activeBattle->grid = &grid;
    g_CurrentGrid = &grid;
    SetTipHost(activeBattle.get());
}

void GameMap::StartTutorialMission()
{
    if (activeBattle)
        return;
    const bool tutorialRequest = squad.startCombatTutorial;
    squad.startCombatTutorial = false;
    Pawn* testMech = squad.TakeTestMech();
    std::unique_ptr<BoardPlayer> battle;
    if (!tutorialRequest && testMech) {
        // The mech test: one mech on the test board, as a tutorial battle that counts for nothing.
        if (squad.IsWindowOpen())
            squad.research.Close();
        battle = std::make_unique<BoardPlayer>();
        battle->StartMission(2, 1, "Mission_Test", "");
        battle->board->StartSpawning();
        Squad single;
        single.AddPawn(testMech);
        ActivateBattle(std::move(battle));
        activeBattle->AddSquad(single);
        activeBattle->StartTutorial();
        g_TutorialMute = true;
        Log("Campaign: mech test started\n");
    } else if (tutorialRequest) {
        battle = std::make_unique<BoardPlayer>();
        CallLuaFunction<void>("CreateTutorial");
        battle->StartMission(3, 1, "Mission_ActiveTutorial", "");
        battle->bTutorialMission = true;
        battle->SetBuildingHealth(0);
        ActivateBattle(std::move(battle));
    } else {
        battle = TakeStartingBattle();
        if (!battle)
            return;
        ActivateBattle(std::move(battle));
        Log("Campaign: battle started in region %d\n", battleRegion);
        activeBattle->AddSquad(GetCurrentSquad());
        squad.CommitUpgrades();
        if (Profile* profile = GetProfile(""))
            profile->FlushBufferedSave();
    }
    if (!activeBattle->bTutorialMission)
        ClearTips();
    activeBattle->BeginBattle();
    StopBattleMusic();
}

void GameMap::EndBattle(VictoryScreen* screen)
{
    std::unique_ptr<BoardPlayer> battle = std::move(activeBattle);
    if (screen)
        OnMissionResult(screen->victory == VICTORY_WON, screen->objectives);
    const bool tutorial = battle && battle->bTutorial;
    const bool banner = battle && battle->bTutorialMission;
    squad.OnMissionEnd(tutorial);
    if (tutorial)
        g_TutorialMute = false;
    if (banner)
        MarkTutorialSeen("Tutorial_Combat");
    if (battle && !tutorial && !banner) {
        const bool won = battle->victory == VICTORY_WON;
        const int people = won && battle->board ? battle->board->GetPopulation() : 0;
        const int kills = won && battle->board ? battle->board->enemyKills : 0;
        if (Profile* profile = GetProfile("")) {
            profile->AddRescued(people);
            profile->UpdateTracker(people, 0, "Global_Meta_Rescue");
            profile->stat_tracker.current.kills += kills;
        }
        AdvanceTurn();
        Log("Campaign: battle %s; island turn %d\n", won ? "won" : "lost", turn);
        for (Pawn* mech : GetCurrentSquad().mechs)
            if (mech)
                mech->CommitUpgrades();
    }
    // The battle's board leaves with it; the mechs come back to the campaign.
    if (battle && battle->board)
        for (Pawn* mech : GetCurrentSquad().mechs)
            if (mech)
                battle->board->RemovePawn(mech);
    battle.reset();
    deferredBattles.clear();
    AddNamedEvent(-GetNamedEventCount("total_damage"), "total_damage");
    squad.bank.ShowCoresAlert();
    CallLuaFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    g_CurrentGrid = &grid;
    SetTipHost(this);
    FreeUnusedPawns();
}

void GameMap::FreeUnusedPawns()
{
    std::vector<Pawn*> keep = GetCurrentSquad().mechs;
    auto keepBoard = [&keep](BoardPlayer* b) {
        if (b && b->board) {
            keep.insert(keep.end(), b->board->pawns.begin(), b->board->pawns.end());
            keep.insert(keep.end(), b->board->spawnQueue.begin(), b->board->spawnQueue.end());
        }
    };
    keepBoard(activeBattle.get());
    keepBoard(waitingBattle.get());
    for (auto& b : deferredBattles)
        keepBoard(b.get());
    for (auto& r : regions)
        keepBoard(r->GetBattle());
    if (finalRegion)
        keepBoard(finalRegion->GetBattle());
    keep.erase(std::remove(keep.begin(), keep.end(), nullptr), keep.end());
    GetPawnFactory().DeleteAllPawns(keep);
}

int GameMap::GetGameOverState()
{
    if (abandoned)
        return 2;
    if (grid.GetValue() == 0 && (!activeBattle || activeBattle->IsFinished()))
        return 2;
    if (IsFinalBattle())
        return activeBattle->victory == VICTORY_LOST ? 2 : 1;
    return 0;
}

bool GameMap::IsIdle()
{
    if (activeBattle)
        return !activeBattle->bInputBlocked && !activeBattle->IsBannerShowing() && !activeBattle->IsBoardBusy() &&
               activeBattle->iState == PHASE_PLAYER;
    return !spreadTimer.IsRunning() && !towerTimer.IsRunning() && !squad.IsWindowOpen();
}

bool GameMap::IsMenuBlocked()
{
    return IsBattleRunning() && (activeBattle->IsBattleType(2) || activeBattle->IsBattleType(3)) &&
           activeBattle->iState > PHASE_SETUP;
}

std::vector<bool> GameMap::GetSecuredIslands() const
{
    std::vector<bool> flags;
    for (const Island& i : islands)
        flags.push_back(i.secured);
    return flags;
}

int GameMap::CountSecuredIslands() const
{
    int n = 0;
    for (const Island& i : islands)
        n += i.secured ? 1 : 0;
    return n;
}

std::vector<std::shared_ptr<Pilot>> GameMap::GetSquadPilots() const { return squad.GetStoredPilots(true); }

// ---------------------------------------------------------------- the effect applier

void GameMap::ApplyEffect(Effect effect)
{
    squad.bank.AddReputation(effect.money);
    if (effect.repair > 0)
        PlaySound("/ui/map/gain_repairs");
    squad.bank.repairs += effect.repair;
    squad.AddPilotXp(effect.xp);
    squad.AddCores(effect.cores);
    if (effect.pilot == "random")
        effect.pilot = CallLuaFunction<std::string>("getPilotDrop");
    if (!effect.pilot.empty() && !effect.pilotObject) {
        effect.pilotObject = std::make_shared<Pilot>(effect.pilot);
        effect.pilotObject->AddRecruitXp();
        effect.pilot.clear();
    }
    if (effect.weaponObject)
        squad.AddItem(effect.weaponObject);
    else if (!effect.weapon.empty())
        squad.AddWeapon(effect.weapon);
    if (effect.pilotObject)
        squad.AddPilot(effect.pilotObject);
    if (effect.IsPeopleSet()) {
        if (Profile* profile = GetProfile("")) {
            profile->AddRescued(effect.people);
            profile->UpdateTracker(effect.people, 0, "Global_Meta_Rescue");
        }
    }
    grid.ChangePower(effect.power, true);
    grid.overflow += effect.grid;
}

bool GameMap::PrepareEffect(Effect& effect)
{
    if (effect.money < 0) {
        if (effect.purchase) {
            if (squad.bank.reputation < -effect.money)
                return false;
        } else if (squad.bank.reputation < -effect.money) {
            effect.money = -squad.bank.reputation;
        }
    }
    for (const RewardEntry& entry : effect.rewards)
        effect.money += entry.amount;
    return true;
}

ValueBar GetBarCopy(const PowerBar& bar) { return static_cast<const ValueBar&>(bar); }

ValueBar GameMap::GetPower() { return GetBarCopy(grid); }

int GameMap::GetPowerOverflow(int amount) { return grid.GetOverflowGain(amount); }

void GameMap::CheckEffect(Choice&)
{
    // STAND-IN: the choice record (Choice) holds no effect or note yet, so no unpayable cost can be
    // marked.
}

int GameMap::GetValue(const std::string& name) { return name == "Morale" ? grid.GetValue() : -1; }

Point GameMap::GetRewardTarget(int kind)
{
    Point p(-1, -1);
    if (kind == 0)
        p = LuaGetImageLoc("bank_rep_meter");
    else if (kind == 1)
        p = LuaGetImageLoc("morale_bar") + Point(75, 0);
    else if (kind == 2)
        p = LuaGetImageLoc("cores");
    return p;
}

int GameMap::GetReputation() { return squad.bank.reputation; }

// ---------------------------------------------------------------- tips between battles

void GameMap::AddTutorialTip(const std::string& textId, const Point& anchor)
{
    tips.emplace_back(false, anchor, textId, Point(-1, -1));
}

bool GameMap::HasOpenTip() const { return !tips.empty(); }

void GameMap::RemoveTipsAt(const Point& boardPoint)
{
    tips.erase(std::remove_if(tips.begin(), tips.end(), [&](const TipWindow& t) { return t.GetPoint() == boardPoint; }),
               tips.end());
}

void GameMap::ClearTips() { tips.clear(); }

// ---------------------------------------------------------------- drawing

void GameMap::Render()
{
    if (IsBattleRunning() || victoryInUse) {
        activeBattle->DrawGrid();
        return;
    }
    // STAND-IN: the world map and the island view are not drawn yet; a plain panel lists the run's
    // state and the regions, so that a person can follow a run.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(20, 44, 66, 1.0f));
    std::string head = worldView ? "World view  sector " + std::to_string(sector)
                                 : "Island " + std::to_string(island) + "  turn " + std::to_string(turn);
    head += "   grid " + std::to_string(grid.GetValue()) + "/" + std::to_string(grid.GetMax()) + "   reputation " +
            std::to_string(squad.bank.reputation);
    DrawText(FONT_NORMAL, 40, 40, head, GL_Color(255, 255, 255, 1.0f));
    int y = 80;
    if (worldView) {
        for (int i = 0; i < kIslandCount; ++i) {
            std::string line = std::to_string(i) + "  " + GetText(islands[i].corporation.name) +
                               (islands[i].secured ? "  secured" : IsIslandSelectable(i) ? "  open" : "  locked");
            DrawText(FONT_NORMAL, 60, y, line, GL_Color(217, 235, 200, 1.0f));
            y += 28;
        }
        if (finalRegion)
            DrawText(FONT_NORMAL, 60, y, "20  " + finalRegion->GetName(), GL_Color(255, 127, 0, 1.0f));
        squad.RenderWindows();
        return;
    }
    static const char* const kStates[] = {"free", "mission", "secured", "lost"};
    for (size_t r = 0; r < regions.size(); ++r) {
        const IncidentRegion& region = *regions[r];
        std::string line = std::to_string(r) + "  " + region.GetName() + "  " + kStates[region.GetState() & 3] +
                           (static_cast<int>(r) == towerRegion ? "  (tower)" : "");
        DrawText(FONT_NORMAL, 60, y, line,
                 region.GetState() == 1 ? GL_Color(255, 255, 50, 1.0f) : GL_Color(217, 235, 200, 1.0f));
        y += 28;
    }
    squad.RenderWindows();
}
