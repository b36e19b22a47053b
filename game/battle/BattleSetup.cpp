// Mission set-up, the start of a battle, the tile set and deployment.
#include <algorithm>
#include <set>

#include "Utilities/BattleMusic.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/BoardEditor.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"

namespace {
// The board's spaces draw with the tile set loaded last; loading again only when it changed.
void LoadTileImages(const std::string& fullName)
{
    if (fullName == GetCurrentTileset())
        return;
    BoardSpace::LoadTileset(fullName);
    ++GetBattleSetupState().tilesetLoads;
}
}  // namespace

const std::string& GetTilesetName() { return GetBattleSetupState().tileset; }
void SetTileset(const std::string& name)
{
    GetBattleSetupState().tileset = name;
    LoadTileImages("tiles_" + name);
}
void SetTilesetName(const std::string& name) { GetBattleSetupState().tileset = name; }
int GetTilesetLoadCount() { return GetBattleSetupState().tilesetLoads; }
void ClearUsedMaps() { GetBattleSetupState().usedMaps.clear(); }
void ResetBattleSetup() { GetBattleSetupState() = BattleSetupState(); }
bool IsMapUsed(const std::string& name) { return GetBattleSetupState().usedMaps.count(name) != 0; }

// ---------------------------------------------------------------- mission set-up

void BoardPlayer::StartMission(int missionType, int buildingLevel, const std::string& mission, const std::string& map)
{
    sMission = mission;
    iMissionType = missionType;
    bSecondPart = false;
    board->LoadMap(ChooseMap(map));
    SetBuildingHealth(buildingLevel);
    if (mission != "Mission_ActiveTutorial")
        SetupEnvironment();
    SetupMission();
    sBriefingMessage = GetBriefingMessage();
}

std::string BoardPlayer::ChooseMap(const std::string& map)
{
    if (!map.empty())
        return map;
    std::string tag = CallLuaMethod<std::string>(*lua, sMission, "GetMapTag");
    std::vector<std::string> vetoes = CallLuaMethod<std::vector<std::string>>(*lua, sMission, "GetMapVetoes");
    std::string candidate;
    for (int attempt = 0; attempt < 10; ++attempt) {
        candidate = tag.empty() ? CallLuaMethod<std::string>(*lua, sMission, "GetMap")
                                : CallLuaFunction<std::string>(*lua, "RandomMap", tag, GetTilesetName());
        bool vetoed = std::find(vetoes.begin(), vetoes.end(), candidate) != vetoes.end();
        if (!vetoed && !IsMapUsed(candidate))
            break;
    }
    if (!candidate.empty())
        GetBattleSetupState().usedMaps.insert(candidate);
    return candidate;
}

void BoardPlayer::SetupEnvironment()
{
    for (int terrain : {TERRAIN_FOREST, TERRAIN_SAND, TERRAIN_ICE, TERRAIN_ACID})
        board->RandomizeTerrain(terrain,
                                CallLuaFunction<int>(*lua, "getEnvironmentChance", GetTilesetName(), terrain));
    if (CallLuaMethod<bool>(*lua, sMission, "IsCracksAllowed"))
        board->RandomizeTerrain(TERRAIN_CRACK, CallLuaFunction<int>(*lua, "getCrackChance", GetTilesetName()));
    int rain = CallLuaFunction<int>(*lua, "getRainChance", GetTilesetName());
    if (EngineRand() % 100 < rain) {
        int kind = GetTilesetName() == "snow" ? 2 : GetTilesetName() == "acid" ? 1 : 0;
        board->SetWeather(3, kind, Point(0, 0), Point(8, 8), -1.0f);
    }
}

void BoardPlayer::SetupMission()
{
    board->turn = 0;
    CallLuaFunction<void>(*lua, "SetBoard", board.get());
    ai.aiBoard = board.get();
    CallLuaMethod<void>(*lua, sMission, "BaseStart");
    Event("BaseStart");
    board->DistributePopulation();
    if (!bTutorial)
        envWarning.SetEnvironment(CallLuaMethod<std::string>(*lua, sMission, "GetEnvironment"));
}

void BoardPlayer::SetBuildingHealth(int level)
{
    board->ApplyBuildingHealth(CallLuaFunction<std::vector<int>>(*lua, "getBuildingHealth", level));
}

void BoardPlayer::BeginBattle()
{
    // No touch carries over from the battle begun before on this object (a mission's first part,
    // the editor's last test): no drag starts from where a finger pressed then.
    pointer = Point(-1, -1);
    touchStart = Point(-1, -1);
    bTouchSelected = false;
    feedback.SetTraining(bTutorial || bTutorialMission);
    board->BeginBattle();
    // The phase goes first: begun from a decided first part, the set-up phase is not entered (its
    // touch-mode entry would leave the squad waiting to be placed on a board it lands on by itself),
    // and CreateNextPhase picks the second part's phase once the result is running again. The
    // editor begins the same test battle again each time it is tested, whatever its last result.
    if (bEditorTest)
        victory = VICTORY_RUNNING;
    SetPhase(bEditorTest ? PHASE_PLAYER : PHASE_SETUP);
    victory = VICTORY_RUNNING;
    ai.aiBoard = board.get();
    selectedPawn = nullptr;
    hoverPawn = nullptr;
    iCurrentTurn = 0;
    ResetMissionStats();
    iDeployStep = 0;
    UpdateExitButton();
    ResetUnits();
    iTeamTurn = TEAM_ENEMY;
    ownGrid.value = ownGrid.GetMax();
    if (!grid)
        SetGrid(&ownGrid);
    UpdateObjectives(false);
    bBannerSoundPlayed = false;
    for (Pawn* mech : board->GetTeamPawns(TEAM_MECH)) {
        if (mech->HasPilot() && battle_type == BATTLE_FIRST_PART) {
            std::shared_ptr<Pilot> pilot = mech->GetPilot();
            if (++pilot->final >= 3)
                GetProfile("")->UpdateTracker("Global_Pilot_Final", pilot->final, 1);
        }
        if (mech->IsAbility("TimeTravel"))
            iUndoTurn = 2;
    }
    // Only the campaign marks the final battle (battle_type); any other mission with a second board
    // is an ordinary battle on both of its boards.
    if (IsNextPhase())
        next_phase = EngineRand();
}

void BoardPlayer::ResetMissionStats()
{
    for (const char* name : {"total_damage", "power_damage", "bldg_damage", "space_damage"})
        AddNamedEvent(-GetNamedEventCount(name), name);
    // A battle in tutorial mode (a mech tried out from the upgrade screen) is no mission of the
    // run: it is not counted among the pilots' battles, and the run's mission counters stay.
    if (bTutorial)
        return;
    if (Profile* profile = GetProfile(""))
        profile->StartMission();
}

void BoardPlayer::UpdateExitButton()
{
    exitButton = bTutorial ? "done_testing" : bEditorTest ? "editor_exit" : "";
}

void BoardPlayer::ResetUnits()
{
    for (Pawn* pawn : board->pawns)
        pawn->Reset();
}

void BoardPlayer::StartTutorial()
{
    bTutorial = true;
    iTeamTurn = TEAM_PLAYER;
    SetPhase(PHASE_PLAYER);
    board->PlaceMissingMechs({});
    look.sBannerText = "State_Tutorial";
    StartBanner();
    for (Pawn* pawn : board->pawns) {
        if (pawn->GetTeam() == TEAM_PLAYER)
            tutorialPawn = pawn;
        else
            pawn->bMinor = true;
    }
    StopBattleMusic();
    if (iState != PHASE_DEPLOYMENT && iState != PHASE_SETUP)
        StartBattleMusic();
}

void BoardPlayer::AddSquad(const Squad& squad)
{
    board->AddSquadUnplaced(squad);
    victoryScreen.mechs = squad.GetMechs();
    RefreshDeployZone();
    if (IsTouch() && iState != PHASE_OVER)
        AutoPlaceMechs();
}

void BoardPlayer::AutoPlaceMechs()
{
    std::vector<Point> preferred = {Point(2, 2), Point(2, 3), Point(2, 4), Point(2, 5),
                                    Point(3, 2), Point(3, 3), Point(3, 4), Point(3, 5)};
    PointList free = board->GetDeploymentZone(false);
    for (Pawn* mech : board->GetTeamPawns(TEAM_MECH)) {
        Point chosen(-1, -1);
        while (!preferred.empty()) {
            Point p = preferred.front();
            preferred.erase(preferred.begin());
            if (std::find(free.begin(), free.end(), p) != free.end()) {
                chosen = p;
                break;
            }
        }
        // A zone with no free space left: the mech stays off the board (deployment places it).
        if (!board->IsValid(chosen)) {
            if (free.empty())
                continue;
            chosen = free[static_cast<size_t>(EngineRand()) % free.size()];
        }
        free.erase(std::remove(free.begin(), free.end(), chosen), free.end());
        mech->SetSpace(chosen);
        mech->SetSelected(false);
        // Touch play skips the placing: where each mech stands is told as if the player had put it.
        Log("Battle: mech %d placed at %d, %d\n", mech->GetId(), chosen.x, chosen.y);
    }
}

// ---------------------------------------------------------------- tile set and ambience

void BoardPlayer::LoadCustomTiles()
{
    sCustomTile = CallLuaMethod<std::string>(*lua, sMission, "GetCustomTile");
    if (sCustomTile.empty())
        sCustomTile = "tiles_" + GetTilesetName();
    if (sCustomTile == "tiles_lava") {
        // The final board's cave border; its tentacles writhe quicker while the enemies act (this
        // runs every frame before the board is drawn).
        board->BuildCave();
        board->SetCaveTileState(iState == PHASE_END_TURN || iState == PHASE_ENEMY);
        objectives.finalLook = true;
    }
    if (bTutorial && GetTilesetName() == "volcano")
        sCustomTile = "tiles_grass";
    LoadTileImages(sCustomTile);
}

void BoardPlayer::UpdateAmbience()
{
    if (battle_type == BATTLE_FIRST_PART)
        objectives.finalLook = true;
    // The second board is the final battle too. Played on it inherits the first board's look, but
    // loaded back after a quit on it nothing set either flag and the box said "Objective".
    if (battle_type == BATTLE_SECOND_PART)
        objectives.finalLookSecond = true;
    std::string ambience = CallLuaMethod<std::string>(*lua, sMission, "GetAmbience");
    if (ambience.empty())
        ambience = "/ambience/amb_" + GetTilesetName();
    if (sCustomTile == "tiles_lava")
        ambience = iState == PHASE_OVER || iState == PHASE_LEFT ? "" : "/ambience/amb_final_2";
    else if (sCustomTile == "tiles_volcano")
        ambience = "/ambience/amb_final_1";
    SetAmbience(ambience);
    bool raining = board->weather.amount > 0 && !board->weather.stopping &&
                   (board->weather.type == 0 || board->weather.type == 1);
    if (raining)
        StartLoopedSound("/ambience/amb_rain");
    else
        StopLoopedSound("/ambience/amb_rain");
    if (board->anyZoneFlag)
        StartLoopedSound("/props/waterfall");
    else
        StopLoopedSound("/props/waterfall");
}

// ---------------------------------------------------------------- deployment

void BoardPlayer::RefreshDeployZone()
{
    Pawn* mech = selectedPawn && selectedPawn->IsMech() ? selectedPawn
                 : iDeployStep < 3                     ? board->GetPawn(iDeployStep)
                                                       : nullptr;
    deployZone = board->GetDeploymentZone(mech && mech->IsAbility("Deploy_Anywhere"));
    // The zone as the player sees it marked, logged when it changes.
    std::string spaces;
    for (const Point& p : deployZone)
        spaces += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    if (spaces != loggedDeployZone) {
        loggedDeployZone = spaces;
        Log("Battle: deployment zone%s\n", spaces.c_str());
    }
}

void BoardPlayer::RefreshUnitActivity()
{
    for (Pawn* pawn : board->pawns) {
        if (!pawn->IsMech() && iState == PHASE_DEPLOYMENT) {
            if (pawn->bActive && pawn->IsPowered())
                pawn->bActive = false;
            continue;
        }
        if (pawn->GetTeam() == TEAM_PLAYER && !pawn->IsNeutral() && pawn->IsPowered() && !pawn->bActive) {
            bool still = !pawn->IsMech() && pawn->GetWeaponCount() <= 1 && pawn->GetMoveSpeedProperty() == 0;
            pawn->bActive = !still;
        }
        if (iState == PHASE_DEPLOYMENT && pawn->IsMech())
            pawn->deployState = 1;
    }
}

void BoardPlayer::UpdateDeployment()
{
    RefreshUnitActivity();
    int step = iDeployStep;
    Pawn* chosen = nullptr;
    if (selectedPawn && selectedPawn->IsMech()) {
        iDeployStep = selectedPawn->GetId();
        chosen = selectedPawn;
    } else if (!board->AllMechsPlaced()) {
        for (int id = 0; id < 3; ++id) {
            Pawn* mech = board->GetPawn(id);
            if (mech && mech->GetSpace().x < 0) {
                iDeployStep = id;
                mech->deployState = 1;
                chosen = mech;
                break;
            }
        }
    } else {
        iDeployStep = 3;
    }
    if (step != iDeployStep || deployZone.empty())
        RefreshDeployZone();
    if (iDeployStep != 0)
        ClearTips();

    // The mech being placed follows the cursor; a mech already standing under the cursor would
    // take the moving mech's space, and both show the swap.
    Pawn* mover = chosen ? chosen : selectedPawn && selectedPawn->IsMech() ? selectedPawn : nullptr;
    Point cursor = board->cursorSpace;
    bool inZone = std::find(deployZone.begin(), deployZone.end(), cursor) != deployZone.end();
    if (mover) {
        Pawn* other = board->GetPawn(cursor);
        if (other && other != mover && inZone && mover->GetSpace() != cursor) {
            board->AddPawnPreviewMove(other, mover->GetSpace());
            other->deployState = 4;
            mover->deployState = 4;
        }
        if ((board->IsValid(cursor) && inZone) || !board->IsPawnSpace(cursor)) {
            if (!inZone)
                mover->deployState = 3;
            board->AddPawnPreviewMove(mover, cursor);
        }
    }

    // Landing preview: a mech that lands anywhere pushes its landing blast onto its neighbours,
    // sparing the player's units and buildings.
    for (int id = 0; id < 3; ++id) {
        Pawn* mech = board->GetPawn(id);
        if (!mech || !mech->IsMech())
            continue;
        Point at = mech == mover ? cursor : Point(-1, -1);
        if (!board->IsValid(at))
            at = mech->GetSpace();
        if (!board->IsValid(at) || !mech->IsAbility("Deploy_Anywhere"))
            continue;
        AddGameEvent(EVENT_DEPLOYMENT_CHANGED);
        for (const Point& step4 : DIR_VECTORS) {
            Point n = at + step4;
            if (board->IsPawnTeam(n, TEAM_PLAYER) || board->GetTerrain(n) == TERRAIN_BUILDING)
                continue;
            board->MarkSpaceDamage(SpaceDamage(n, 1));
        }
    }

    if (selectedPawn && selectedPawn->GetArmedWeapon() != -1)
        selectedPawn->ArmWeapon(-1);
}

bool BoardPlayer::PlaceMech(const Point& p)
{
    if (iState != PHASE_DEPLOYMENT || std::find(deployZone.begin(), deployZone.end(), p) == deployZone.end())
        return false;
    Pawn* mech = selectedPawn && selectedPawn->IsMech() ? selectedPawn : board->GetPawn(iDeployStep);
    if (!mech || !mech->IsMech())
        return false;
    Pawn* other = board->GetPawn(p);
    if (other && other != mech && other->IsMech())
        other->SetSpace(mech->GetSpace());
    mech->SetSpace(p);
    mech->SetSelected(false);
    if (selectedPawn == mech)
        selectedPawn = nullptr;
    ClearTips();
    AddGameEvent(EVENT_SAVE);
    UpdateDeployment();
    return true;
}
