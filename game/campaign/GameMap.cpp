#include "game/campaign/GameMap.h"
#include "game/board/MapSet.h"
#include "Utilities/FontIds.h"
#include "game/campaign/OfferedRegions.h"

#include <algorithm>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/BattleMusic.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/campaign/IncidentRegion.h"
#include "game/board/VoiceEvents.h"
#include "game/events/Choice.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/InventoryItem.h"
#include "game/hangar/UnlockWindow.h"
#include "game/hud/TipWindow.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/AchievementTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"
#include "platform/os/Log.h"

namespace {
GameMap* s_currentGameMap = nullptr;
}  // namespace

GameMap* GetCurrentGameMap() { return s_currentGameMap; }

GameMap::GameMap(ActiveLua& env) : GameMap(env, GetMapSet()) {}

GameMap::GameMap(ActiveLua& env, MapSet& set) : PawnHolder(env), lua(&env), maps(&set), squad(env), tutorialAnim(env)
{
    language = currentLanguage;
    regions.reserve(kRegionCount);
    s_currentGameMap = this;
    lua->CallWithGameMap("SetGame", this);
    SetTipHost(this);
}

GameMap::~GameMap()
{
    // The scripts must not keep a board of this campaign's battles once they are gone.
    if (Board* scriptBoard = lua->ScriptCallGlobalBoard("GetBoard")) {
        bool ours = false;
        auto check = [&](BoardPlayer* b) { ours = ours || (b && b->board.get() == scriptBoard); };
        check(activeBattle.get());
        check(waitingBattle.get());
        for (auto& b : deferredBattles)
            check(b.get());
        for (auto& r : regions)
            check(r->GetBattle());
        if (finalRegion)
            check(finalRegion->GetBattle());
        if (ours)
            CallLuaFunction<void>(*lua, "SetBoard", static_cast<Board*>(nullptr));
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
        lua->CallWithGameMap("SetGame", nullptr);
    }
    if (GetCurrentApplier() == this)
        SetCurrentApplier(nullptr);
    if (GetTipHost() == this)
        SetTipHost(nullptr);
}

void GameMap::StartNewGame(const Squad& newSquad)
{
    CallLuaFunction<void>(*lua, "SetBoard", static_cast<Board*>(nullptr));
    CallLuaFunction<void>(*lua, "SetPawn", static_cast<Pawn*>(nullptr));
    ClearUsedMaps();
    ClearNamedEvents();
    gameStartVoiceDone = false;
    // A new run speaks again, whatever the last one's end silenced.
    s_bPopupsDisabled = false;
    ClearVoicePopupQueue();
    radio.Reset();
    SetCurrentApplier(this);
    CallLuaFunction<void>(*lua, "startNewGame");
    squad.SetSquad(newSquad);
    const int maximum = CallLuaFunction<int>(*lua, "getCityPower", 0);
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
    victoryShown = false;
    abandoned = false;
    // The map rises into view from the hangar below it.
    StartIntro();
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
    // The campaign's message box goes once it is answered (its OK by key or controller as well).
    if (confirm.open && confirm.answer != ConfirmBox::ANSWER_PENDING) {
        confirm.answer = ConfirmBox::ANSWER_PENDING;
        confirm.Close();
    }
    if (currentLanguage != language) {
        squad.RefreshNames(language, currentLanguage);
        TranslateRegionNames();
        language = currentLanguage;
    }
    // The top bar keeps its gamepad focus only while the map alone takes the controller.
    if (GetInputMode() != INPUT_GAMEPAD || pendingRegion || islandPreview || squad.IsWindowOpen() ||
        GamepadStick[0] != 0.0f || GamepadStick[1] != 0.0f)
        topFocus = -1;
    // The slide from the hangar, then the map's fade-in.
    introSlide.Update();
    if (!introSlide.IsRunning() && introSlide.finished) {
        introSlide.finished = false;
        introFade.Start(0.0f);
    }
    introFade.Update();
    if (Profile* profile = GetProfile("")) {
        const float seconds = g_fFrameDelta * 0.0625f;
        profile->timer += seconds;
        profile->stat_tracker.current.time += seconds;
    }
    // Reset once, when there is a preview to drop: every frame it would pile up a fade record a frame.
    if (!IsBattleRunning() && grid.pending != 0)
        grid.ResetPending();
    grid.pilotBonus = squad.GetPilotGridBonus();
    // While a battle runs, the battle steps the grid it shows.
    if (!IsBattleRunning())
        gridView.Step();
    TrackingDisabled = IsBattleRunning() && (activeBattle->bTutorial || activeBattle->bTutorialMission);
    // The map's music builds up over the island: calm, then the last stretch, then after it.
    victoryShown = victoryInUse != nullptr;
    MapMusicStage = turn < 4 ? 0 : turn == 4 && !victoryShown ? 1 : 2;
    if (!IsBattleRunning()) {
        SetAmbience("/ambience/amb_map");
        UpdateCamera();
    }

    if (IsBattleRunning()) {
        SetTipHost(activeBattle.get());
        activeBattle->Update();
        if (activeBattle->IsFinished()) {
            if (IsFinalBattle())
                return;
            // The training counts as played once it has ended, not only once its result window has
            // closed: the profile keeps the mark at once, so a player who quits at that window is
            // not offered the training again on Continue.
            if (activeBattle->bTutorialMission)
                MarkTutorialSeen("Tutorial_Combat");
            if (grid.GetValue() > 0) {
                if (activeBattle->bTutorial) {
                    EndBattle(nullptr);
                } else {
                    victoryInUse = &activeBattle->victoryScreen;
                    victoryInUse->Open();
                    // The battle is over and draws only this window: a tip asked for now (a star
                    // landing on the grid) waits on the map, which shows it once the window closes.
                    SetTipHost(this);
                }
            }
            PlayMenuMusic();
        }
        if (GameEventFired(EVENT_OPEN_MENU))
            menuRequest = true;
    } else if (victoryInUse) {
        // The window pays its rows' stars while it steps; the battle ends once it has closed.
        SetTipHost(this);
        victoryInUse->Update();
        if (victoryInUse->IsFinished()) {
            VictoryScreen* screen = victoryInUse;
            victoryInUse = nullptr;
            EndBattle(screen);
        }
    } else {
        SetTipHost(this);
        RunDebugCommands();
        if (squad.leaveRequested) {
            squad.leaveRequested = false;
            SecureIsland();
            squad.bank.AddReputation(-1000);
        }
        // The slideshow, the question box, a region's mission window and the unlock notice stand
        // over the map: the squad opens no window under them, and the office of an entered island
        // waits for them to close.
        squad.windowsHeld = tutorialAnim.IsOpen() || confirm.open || pendingRegion || GetUnlockWindow().open;
        // The office of an entered island greets the squad once the camera has flown in.
        if (islandEntered && !squad.windowsHeld && !cameraTimer.IsRunning()) {
            islandEntered = false;
            grid.SetMax(CallLuaFunction<int>(*lua, "getCityPower", sector));
            grid.AddValue(std::max(0, std::min(grid.GetValue(), grid.GetMax())) - grid.GetValue());
            squad.OnIslandSecured(CountSecuredIslands());
            squad.bank.AddReputation(-1000);
        }
        squad.storePending = turn == 5 && !worldView;
        // A tip waits on the map through a battle (the power-grid tip of the training's offer); the
        // player may have turned the tips off in that battle's options, and then it never shows.
        if (!tips.empty())
            if (Profile* profile = GetProfile(""); profile && profile->hide_tutorials)
                ClearTips();
        // A dismissed tip goes once its closing has played (a staying tip is only ever cleared).
        if (!tips.empty()) {
            tips.front().Update();
            if (tips.front().IsClosed() && !tips.front().bStays && !tips.front().IsClosingRunning())
                tips.erase(tips.begin());
        }
        squad.UpdateWindows();
        // The map's radio speaks only while the map itself is in view: a window of the squad, a
        // region's mission window or the island preview silences it (the region's own radio carries
        // the CEO's briefing, and the office its greeting). Lines queued meanwhile wait for whichever
        // radio runs next.
        radio.owner = this;
        radio.chainLines = true;
        if (!squad.IsWindowOpen() && !pendingRegion && !islandPreview) {
            radio.displayTimer.duration = kMapRadioLineTime;
            radio.Update();
        } else {
            radio.Reset();
        }
        SpeakGameStart();
        // The island stands still under the squad's windows: its spread, tower and shake play out
        // where the player sees them, once the window has closed. A pilot's card is the exception:
        // it only tells what the won battle did, and the run's autosave waits for the spread that
        // battle started; held under the card, a player who quit there would lose the battle.
        if (!SquadHoldsTheRun())
            UpdateIslands();
        if (turn >= 1 && squad.bank.reputation > 1)
            ShowTutorial("Tutorial_Money", Point(ScreenSizeX() / 2, 60));
        StartTutorialMission();
        OfferPictureTutorials();
    }
    UpdatePilotTrackers();
}

// The run's first line, once the map has slid in and no region window holds it: the first mech
// whose pilot came with the squad (not one of the hangar's recruits) speaks it, after a won run
// its own line, a special pilot another. A loaded run speaks none.
void GameMap::SpeakGameStart()
{
    if (gameStartVoiceDone || pendingRegion || islandPreview || introSlide.IsRunning())
        return;
    gameStartVoiceDone = true;
    for (Pawn* mech : GetCurrentSquad().GetMechs()) {
        if (!mech || !mech->HasPilot() || mech->GetPilot()->recruit)
            continue;
        const std::shared_ptr<Pilot> pilot = mech->GetPilot();
        const char* line = pilot->IsSpecialPilot() ? "Gamestart_Alien"
                           : pilot->last_end == 1  ? "Gamestart_PostVictory"
                                                   : "Gamestart";
        TriggerVoiceEvent(*lua, line, mech->GetId(), -1, -1);
        return;
    }
}

// The pilots' run trackers: the most final battles one pilot has fought, and how many pilots have
// grown to their second level (or have no level-up skills to grow into).
void GameMap::UpdatePilotTrackers()
{
    Profile* profile = GetProfile("");
    if (!profile)
        return;
    int grown = 0;
    for (const std::shared_ptr<Pilot>& pilot : squad.GetStoredPilots(false)) {
        if (!pilot)
            continue;
        // The profile saves itself when a tracker moves.
        if (pilot->final > 0)
            profile->UpdateTracker("Global_Pilot_Final", pilot->final, 1);
        if (pilot->GetLevel() >= 2 || Pilot::GetSkillPool(*lua, pilot->GetId()).empty())
            ++grown;
    }
    profile->UpdateTracker("Global_Pilot_Three", grown, 1);
}

// The map's tutorials, once per profile and only while the map is at rest: a tip at the core
// counter once cores are held (it stays until the upgrade screen opens), a tip at the mech tabs
// once the storage holds a weapon or a pilot; then the picture pages: rewards on the first island,
// the final stage once the final island can be chosen.
void GameMap::OfferPictureTutorials()
{
    // No window of the map may be open, nor the office about to open: an island chosen late in the
    // frame (the console's "island" runs with the island map's update) opens it on the next one.
    if (!GetOpenWindows().empty() || islandEntered || squad.offerCombatTutorial || spreadTimer.IsRunning() ||
        towerTimer.IsRunning() || cameraTimer.IsRunning() || activeBattle)
        return;
    const Point tabs = LuaGetImageLoc(*lua, "upgrade_tab1") + Point(110, 22);
    const struct {
        const char* id;
        bool due;
        Point anchor;
    } frontTips[] = {
        {"Tutorial_Cores", squad.bank.cores > 0, CoresTipAnchor()},
        {"Tutorial_Weapon", squad.research.HasStoredKind(InventoryItem::KIND_WEAPON), tabs},
        {"Tutorial_Pilot", squad.research.HasStoredKind(InventoryItem::KIND_PILOT), tabs},
    };
    for (const auto& tip : frontTips) {
        if (!tip.due || IsTutorialSeen(tip.id))
            continue;
        mapTipShown = true;
        ShowTutorial(tip.id, tip.anchor);
    }
    if (!tips.empty())
        return;
    int page = -1;
    // The rewards page waits for an island the squad has entered.
    if (!worldView && island >= 0 && !IsTutorialSeen("Tutorial_Rewards")) {
        MarkTutorialSeen("Tutorial_Rewards");
        page = 2;
    } else if (IsFinalIslandAvailable() && !GetUnlockWindow().open && !IsTutorialSeen("Tutorial_Final")) {
        MarkTutorialSeen("Tutorial_Final");
        page = 3;
    }
    if (page < 0)
        return;
    tutorialAnim.Open(page);
}

void GameMap::ActivateBattle(std::unique_ptr<BoardPlayer> battle, bool runGrid)
{
    activeBattle = std::move(battle);
    if (runGrid) {
        activeBattle->SetGrid(&grid);
    } else {
        // Its own grid, full, from the first frame on: nothing struck there may reach the run's.
        activeBattle->ownGrid.value = activeBattle->ownGrid.GetMax();
        activeBattle->SetGrid(&activeBattle->ownGrid);
    }
    SetTipHost(activeBattle.get());
}

void GameMap::StartTutorialMission()
{
    if (activeBattle)
        return;
    // The developer word "tutorial" (alone on the line) starts the tutorial battle as the squad's
    // request does.
    const bool tutorialWord = Console::GetPendingCommand() == "tutorial" && Console::IsCommand("tutorial");
    const bool tutorialRequest = squad.startCombatTutorial || tutorialWord;
    squad.startCombatTutorial = false;
    Pawn* testMech = squad.TakeTestMech();
    std::unique_ptr<BoardPlayer> battle;
    if (!tutorialRequest && testMech) {
        // The mech test: one mech on the test board, as a tutorial battle that counts for nothing.
        if (squad.IsWindowOpen())
            squad.research.Close();
        battle = std::make_unique<BoardPlayer>(*lua, *maps);
        battle->StartMission(2, 1, "Mission_Test", "");
        battle->board->StartSpawning();
        Squad single;
        single.AddPawn(testMech);
        ActivateBattle(std::move(battle), false);
        activeBattle->AddSquad(single);
        activeBattle->StartTutorial();
        SetTutorialMute(true);
        Log("Campaign: mech test started\n");
    } else if (tutorialRequest) {
        battle = std::make_unique<BoardPlayer>(*lua, *maps);
        CallLuaFunction<void>(*lua, "CreateTutorial");
        battle->StartMission(3, 1, "Mission_ActiveTutorial", "");
        battle->bTutorialMission = true;
        battle->SetBuildingHealth(0);
        ActivateBattle(std::move(battle), false);
        Log("Campaign: training battle started\n");
    } else {
        battle = TakeStartingBattle();
        if (!battle)
            return;
        ActivateBattle(std::move(battle), true);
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
    // Training in either mode costs the run nothing: a mech lost in the training battle keeps its
    // pilot, as one lost in the mech test does.
    squad.OnMissionEnd(tutorial || banner);
    if (tutorial)
        SetTutorialMute(false);
    if (banner)
        MarkTutorialSeen("Tutorial_Combat");
    if (battle && !tutorial && !banner) {
        const bool won = battle->victory == VICTORY_WON;
        const int people = won && battle->board ? battle->board->GetPopulation() : 0;
        // The run's record takes the people (the profile counts them towards their achievement
        // itself); its kills grew with each death already. The career totals add the run's record
        // once the run ends.
        if (Profile* profile = GetProfile(""))
            profile->AddRescued(people);
        AdvanceTurn();
        Log("Campaign: battle %s; island turn %d\n", won ? "won" : "lost", turn);
        Log("Campaign: missions in regions%s\n", OfferedRegions(*this).c_str());
        AchievementRules achievements;
        for (Pawn* mech : GetCurrentSquad().mechs)
            if (mech)
                mech->CommitUpgrades(achievements);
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
    CallLuaFunction<void>(*lua, "SetBoard", static_cast<Board*>(nullptr));
    SetTipHost(this);
    FreeUnusedPawns();
}

void GameMap::FreeUnusedPawns()
{
    std::vector<Pawn*> keep = GetCurrentSquad().mechs;
    auto keepBoard = [&keep](BoardPlayer* b) {
        // A kept battle may open its picture tutorial again; its demonstrations still hold units.
        if (b)
            b->tutorialAnim.AppendDemoUnits(keep);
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
    // The weapon pictures' units live as long as their cached pictures (until ClearTipImages).
    AppendTipImagePawns(keep);
    tutorialAnim.AppendDemoUnits(keep);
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
    // The camera's flight holds it too: the save then shows the view the flight arrives at. The
    // flight steps with the campaign (not with the drawing), so it always arrives.
    // A pilot's card only tells what the battle did: the run behind it is settled. Held by it, a
    // player who quit at the card after a won battle would be sent back into that battle.
    return !spreadTimer.IsRunning() && !towerTimer.IsRunning() && !cameraTimer.IsRunning() && !SquadHoldsTheRun();
}

bool GameMap::SquadHoldsTheRun() const
{
    return squad.tutorialOffer.open || squad.research.IsOpen() || squad.office.IsOpen() || squad.reward.IsOpen() ||
           squad.store.IsOpen() || squad.leaveConfirm.open;
}

bool GameMap::IsVisitSettled() const
{
    if (activeBattle || spreadTimer.IsRunning() || towerTimer.IsRunning() || cameraTimer.IsRunning())
        return false;
    if (!squad.research.IsOpen() && !squad.store.IsOpen())
        return false;
    if (squad.tutorialOffer.open || squad.office.IsOpen() || squad.reward.IsOpen() || squad.leaveConfirm.open)
        return false;
    return squad.research.IsSettled();
}

bool GameMap::TakeVisitChange()
{
    const bool changed = squad.store.runChanged || squad.research.runChanged;
    squad.store.runChanged = false;
    squad.research.runChanged = false;
    return changed;
}

bool GameMap::IsMenuBlocked()
{
    return IsBattleRunning() && (activeBattle->IsBattleType(BATTLE_FIRST_PART) || activeBattle->IsBattleType(BATTLE_SECOND_PART)) &&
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
        effect.pilot = CallLuaFunction<std::string>(*lua, "getPilotDrop");
    if (!effect.pilot.empty() && !effect.pilotObject) {
        effect.pilotObject = MakePilot(*lua, effect.pilot);
        AchievementRules achievements;
        effect.pilotObject->AddRecruitXp(effect.pilot_xp >= 0 ? effect.pilot_xp : Pilot::RollRecruitXp(), achievements);
        effect.pilot.clear();
    }
    if (effect.weaponObject)
        squad.AddItem(effect.weaponObject);
    else if (!effect.weapon.empty())
        squad.AddWeapon(effect.weapon);
    if (effect.pilotObject)
        squad.AddPilot(effect.pilotObject);
    if (effect.IsPeopleSet()) {
        if (Profile* profile = GetProfile(""))
            profile->AddRescued(effect.people);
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

void GameMap::CheckEffect(Choice& choice)
{
    // The cost is the effect that taking the choice applies: its follow-up event's.
    const Effect& cost = choice.choiceEvent.effect;
    if (cost.money < 0 && -cost.money > squad.bank.reputation)
        choice.blockedText = "[Not enough credits]";
    if (cost.cores < 0 && -cost.cores > squad.bank.cores)
        choice.blockedText = "[Not enough cores]";
}

int GameMap::GetValue(const std::string& name) { return name == "Morale" ? grid.GetValue() : -1; }

Point GameMap::GetRewardTarget(int kind)
{
    Point p(-1, -1);
    if (kind == 0)
        p = LuaGetImageLoc(*lua, "bank_rep_meter");
    else if (kind == 1)
        p = LuaGetImageLoc(*lua, "morale_bar") + Point(75, 0);
    else if (kind == 2)
        p = LuaGetImageLoc(*lua, "cores");
    else
        return p;
    // The rewards fly to where the top bar stands now, slid in or out.
    return p + topBarOffset;
}

Point GameMap::CoresTipAnchor()
{
    const Point cores = LuaGetImageLoc(*lua, "cores");
    // The icon stands left of the count and both are centred together, so the icon's place follows
    // the count's width; before the bar's first frame the count's anchor is all there is.
    const int x = squad.bank.coresIconX >= 0 ? squad.bank.coresIconX + squad.bank.coresIconW / 2 : cores.x;
    return topBarOffset + Point(x, cores.y + 29);
}

int GameMap::GetReputation() { return squad.bank.reputation; }

// ---------------------------------------------------------------- tips between battles

void GameMap::AddTutorialTip(const std::string& textId, const Point& anchor)
{
    // The core tip points at what to spend and stays until the upgrade screen opens.
    tips.emplace_back(*lua, textId == "Tutorial_Cores", anchor, textId, Point(-1, -1));
}

bool GameMap::HasOpenTip() const { return !tips.empty(); }

void GameMap::RemoveTipsAt(const Point& boardPoint)
{
    if (BoardPlayer* battle = GetActiveBattle())
        battle->RemoveTipsAt(boardPoint.x, boardPoint.y);
    for (size_t i = 0; i < tips.size();) {
        if (tips[i].anchor == boardPoint) {
            tips[i].Close();
            tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// The tips at a board space go (a pod landed there): the campaign's and its battle's, or, in a
// battle of the map editor, the tip host's.
void RemoveMapTipsAt(const Point& boardPoint)
{
    if (GameMap* campaign = GetCurrentGameMap())
        campaign->RemoveTipsAt(boardPoint);
    else if (TipHost* host = GetTipHost())
        host->RemoveTips(boardPoint);
}

void GameMap::ClearTips()
{
    for (TipWindow& tip : tips)
        tip.Close();
    tips.clear();
}
