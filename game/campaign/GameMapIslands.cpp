// The island state of the campaign: setting up a run's islands, entering an island, building and
// naming its regions, placing missions, the turn count with the tower sequence, securing an island
// and the final mission.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cctype>

#include "Utilities/SoundControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/campaign/GameMap.h"
#include "game/hangar/UnlockWindow.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/OfferedRegions.h"
#include "game/campaign/RegionInfo.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {
const char* const kCorporations[GameMap::kIslandCount] = {"Corp_Grass", "Corp_Desert", "Corp_Snow", "Corp_Factory"};

// The effect records of a script list; anything else in it is left out.
std::vector<Effect> ToEffectList(const luabind::object& list, const char* function)
{
    std::vector<Effect> effects;
    if (!list.is_valid() || luabind::type(list) != LUA_TTABLE) {
        // A script that answers nil or false (not a failed call, which reports itself) gets the
        // line that says which function gave no list.
        if (list.is_valid())
            ReportNotLuaObject(function);
        return effects;
    }
    for (luabind::iterator it(list), end; it != end; ++it) {
        try {
            effects.push_back(luabind::object_cast<Effect>(*it));
        } catch (const std::exception&) {
        }
    }
    return effects;
}

int UnlockedIslands()
{
    Profile* profile = GetProfile("");
    return profile ? profile->unlocked_island : 0;
}

int GamesPlayed()
{
    Profile* profile = GetProfile("");
    // The statistics' count of runs played (no achievement counter keeps it).
    return profile ? profile->stat_tracker.games : 0;
}
}  // namespace

void GameMap::SnapCamera(int mode)
{
    SetCameraMode(mode);
    cameraTimer.Stop();
    cameraZoom = cameraTargetZoom;
    cameraCentre = cameraTargetCentre;
}

void GameMap::SetupIslands()
{
    worldView = true;
    islandPreview = false;
    SnapCamera(3);
    sector = 0;
    QuestTracker::Set(QuestTracker::QUEST_NONE, 0);
    for (int k = 0; k < kIslandCount; ++k) {
        islands[k].id = k;
        islands[k].secured = false;
        Corporation::Load(*lua, islands[k], kCorporations[k]);
    }
}

bool GameMap::IsFinalIslandAvailable() const { return worldView && (sector >= 2 || forcedFinal); }

bool GameMap::IsIslandSelectable(int i)
{
    if (i == kFinalIsland)
        return IsFinalIslandAvailable();
    if (i < 0 || i >= kIslandCount)
        return false;
    return islands[i].id <= UnlockedIslands();
}

void GameMap::ChooseIsland(int i)
{
    if (!worldView || i < 0 || i >= kIslandCount || islands[i].secured || !IsIslandSelectable(i))
        return;
    island = i;
    worldView = false;
    islandEntered = true;
    EnterIsland(i);
    // The entered island is written at once, its office still to come: the run stays busy (the
    // camera's flight, the office's greeting, the training offer) until the autosave would take it,
    // and a player who quit in between would find the world view again on Continue and the
    // island's missions rolled anew.
    AddGameEvent(EVENT_SAVE, GAME_EVENT_NO_VALUE);
    Log("Campaign: island %d entered; missions in regions%s\n", i, OfferedRegions(*this).c_str());
    // Which mission each offered region holds, for the log's reader (the whole-program runs pick
    // a region by its objective).
    for (int r = 0; r < static_cast<int>(regions.size()); ++r)
        if (regions[r]->GetState() == IncidentRegion::STATE_MISSION)
            Log("Campaign: region %d offers %s\n", r,
                CallLuaMethod<std::string>(*lua, regions[r]->GetMission(), "GetID").c_str());
}

void GameMap::EnterIsland(int i)
{
    podRewards = ToEffectList(CallLuaFunction<luabind::object>(*lua, "getPodList", sector), "getPodList");
    SetCurrentCorporation(i);
    turn = 0;
    BuildRegions();
    CreateIncidents(i);
    QuestTracker::Set(QuestTracker::QUEST_ISLAND, 0);
}

void GameMap::SetCurrentCorporation(int i)
{
    Corporation current = islands[i == kFinalIsland ? 1 : std::clamp(i, 0, kIslandCount - 1)].corporation;
    current.sector = sector;
    SetTileset(current.tileset);
    if (i == kFinalIsland) {
        current.name.clear();
        current.bark_name.clear();
    } else {
        SetBattlePlaylist(LastStringOrEmpty(current), current.music);
    }
    Corporation::SetCurrent(current);
}

void GameMap::ResetRegions()
{
    // The regions are rebuilt: nothing may keep pointing at the old ones.
    pendingRegion = nullptr;
    hoveredRegion = nullptr;
    waitingBattle.reset();
    regions.clear();
    for (int r = 0; r < kRegionCount; ++r)
        regions.push_back(std::make_unique<IncidentRegion>(*lua, *maps));
    regionNamePieces.assign(regions.size(), kRegionNameUnknown);
    battleRegion = -1;
    spreadTimer.Stop();
    spreadTimer.time = 0.0f;
    spreadList.clear();
    spreadSource = -1;
    islandPreview = false;
}

void GameMap::BuildRegions(bool logNames)
{
    ResetRegions();
    // The island data must give a region with two or three neighbours; the search is bounded, so
    // that data without one falls back to the first such region, or region 0.
    towerRegion = -1;
    for (int attempt = 0; attempt < 200 && towerRegion < 0; ++attempt) {
        const int t = EngineRand() % kRegionCount;
        const size_t n = GetRegionNeighbours(t).size();
        if (n == 2 || n == 3)
            towerRegion = t;
    }
    for (int t = 0; t < kRegionCount && towerRegion < 0; ++t) {
        const size_t n = GetRegionNeighbours(t).size();
        if (n == 2 || n == 3)
            towerRegion = t;
    }
    if (towerRegion < 0) {
        Log("Error: island %d has no region with two or three neighbours; the tower stands in region 0\n", island);
        towerRegion = 0;
    }
    PointList locations = GetLuaPointList(*lua, "Island_Locations");
    const Point origin = island >= 0 && island < static_cast<int>(locations.size()) ? locations[island] : Point(0, 0);
    LuaTable data("Region_Data");
    for (int r = 0; r < kRegionCount; ++r) {
        const std::string key = "island_" + std::to_string(island) + "_" + std::to_string(r);
        RegionInfo info(Point(0, 0));
        luabind::object stored = data.Get<luabind::object>(key, luabind::object());
        if (stored.is_valid())
            if (boost::optional<RegionInfo> read = luabind::object_cast_nothrow<RegionInfo>(stored))
                info = *read;
        const Point at = info.first + origin;
        regions[r]->Setup(at.x, at.y, info.second.x, info.second.y, info.number, key, GetText("Default_Region_Name"));
    }
    NameRegions(logNames);
}

std::vector<int> GameMap::GetRegionNeighbours(int r) const
{
    LuaTable network("Network_Island_" + std::to_string(island));
    return network.GetIntList(std::to_string(r));
}

namespace {
// The island's region names in the current language: the corporation's list (the id of a list in
// the text tables, or the list itself) split at the script's separators (empty pieces count).
std::vector<std::u32string> RegionNamePieces(LuaEnv& lua)
{
    std::string list = CallLuaFunction<std::string>(lua, "GetPilotDialog", Corporation::Current().ceo_personality,
                                                    std::string("Region_Names"));
    if (IsText(list))
        list = GetText(list);
    const std::u32string text = Utf8ToUtf32(list);
    const std::u32string separators = Utf8ToUtf32(CallLuaFunction<std::string>(lua, "GetRegionNamesSeparators"));
    std::vector<std::u32string> pieces(1);
    for (char32_t c : text) {
        if (separators.find(c) != std::u32string::npos)
            pieces.emplace_back();
        else
            pieces.back().push_back(c);
    }
    return pieces;
}

// The names in region order, so that a run's log tells which region was called what.
void LogRegionNames(const std::vector<std::unique_ptr<IncidentRegion>>& regions, const std::string& language)
{
    std::string names;
    for (const auto& region : regions)
        names += (names.empty() ? "" : ", ") + region->GetName();
    Log("Campaign: region names (%s): %s\n", language.c_str(), names.c_str());
}

std::string TrimmedName(std::string name)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    return name;
}
}  // namespace

void GameMap::LogRegionNames() const { ::LogRegionNames(regions, currentLanguageName); }

void GameMap::NameRegions(bool logNames)
{
    if (regions.empty())
        return;
    const std::vector<std::u32string> pieces = RegionNamePieces(*lua);
    std::vector<int> pool;
    for (size_t i = 0; i < pieces.size(); ++i)
        pool.push_back(static_cast<int>(i));
    std::vector<int> chosen(kRegionCount, -1);
    for (int r = 0; r < kRegionCount; ++r) {
        if (r == towerRegion || pool.empty())
            continue;
        const size_t at = static_cast<size_t>(EngineRand()) % pool.size();
        chosen[r] = pool[at];
        pool.erase(pool.begin() + static_cast<long>(at));
    }
    regionNamePieces.assign(regions.size(), kRegionNameDefault);
    for (int r = 0; r < kRegionCount && r < static_cast<int>(regions.size()); ++r) {
        regionNamePieces[static_cast<size_t>(r)] = chosen[r];
        regions[r]->SetName(TrimmedName(chosen[r] < 0 ? GetText("Default_Region_Name") : Utf32ToUtf8(pieces[chosen[r]])));
    }
    if (logNames)
        LogRegionNames();
}

void GameMap::TranslateRegionNames()
{
    if (regions.empty())
        return;
    // A region keeps the name it was given: the same entry of its corporation's list, read in the
    // language now shown (a name kept in the language of the day it was given shows as unknown
    // glyphs once the font changes). A name found in no list (a mod's, an edited save) stays.
    const std::vector<std::u32string> pieces = RegionNamePieces(*lua);
    for (size_t r = 0; r < regions.size() && r < regionNamePieces.size(); ++r) {
        const int piece = regionNamePieces[r];
        if (piece == kRegionNameDefault) {
            regions[r]->SetName(TrimmedName(GetText("Default_Region_Name")));
        } else if (piece >= 0 && piece < static_cast<int>(pieces.size())) {
            const std::string name = TrimmedName(Utf32ToUtf8(pieces[static_cast<size_t>(piece)]));
            if (!name.empty())
                regions[r]->SetName(name);
        }
    }
    LogRegionNames();
}

void GameMap::MatchRegionNames()
{
    const std::vector<std::u32string> pieces = RegionNamePieces(*lua);
    const std::string fallback = TrimmedName(GetText("Default_Region_Name"));
    regionNamePieces.assign(regions.size(), kRegionNameUnknown);
    for (size_t r = 0; r < regions.size(); ++r) {
        const std::string& name = regions[r]->GetName();
        for (size_t p = 0; p < pieces.size(); ++p)
            if (TrimmedName(Utf32ToUtf8(pieces[p])) == name) {
                regionNamePieces[r] = static_cast<int>(p);
                break;
            }
        if (regionNamePieces[r] == kRegionNameUnknown && name == fallback)
            regionNamePieces[r] = kRegionNameDefault;
    }
}

void GameMap::CreateIncidents(int i)
{
    Log("Creating incidents for island %s\n", islands[i].corporationId.c_str());
    CallLuaFunction<void>(*lua, "createIncidents", islands[i].corporationId, islands[i].id);
    std::vector<int> pool = {1, 2, 3, 4, 5, 6, 7};
    for (int r = 0; r < kRegionCount; ++r) {
        if (r == towerRegion)
            continue;
        const size_t at = static_cast<size_t>(EngineRand()) % pool.size();
        regions[r]->SetMissionId("Mission" + std::to_string(pool[at]));
        pool.erase(pool.begin() + static_cast<long>(at));
    }
    regions[towerRegion]->SetState(IncidentRegion::STATE_SECURED, true);
    RevealRegions(towerRegion);
    spreadTimer.Stop();
    spreadTimer.time = 0.0f;
}

void GameMap::RevealRegions(int a)
{
    spreadList.clear();
    spreadSource = a;
    if (turn <= 6)
        spreadTimer.Start(0.0f);
    for (int n : GetRegionNeighbours(a)) {
        if (n < 0 || n >= static_cast<int>(regions.size()))
            continue;
        if (regions[n]->GetState() == IncidentRegion::STATE_FREE) {
            AddRegionMission(n, "", "");
            spreadList.push_back(n);
        }
    }
}

void GameMap::AddRegionMission(int r, const std::string& missionId, const std::string& map)
{
    IncidentRegion* region = GetRegion(r);
    if (!region)
        return;
    region->SetMission(sector, missionId, map);
    region->SetState(IncidentRegion::STATE_MISSION, true);
}

IncidentRegion* GameMap::GetRegion(int r)
{
    if (r == kFinalRegion)
        return finalRegion.get();
    if (r < 0 || r >= static_cast<int>(regions.size()))
        return nullptr;
    return regions[r].get();
}

int GameMap::GetRegionIndex(const IncidentRegion* region) const
{
    if (!region)
        return -1;
    if (region == finalRegion.get())
        return kFinalRegion;
    for (size_t r = 0; r < regions.size(); ++r)
        if (regions[r].get() == region)
            return static_cast<int>(r);
    return -1;
}

std::string OfferedRegions(const GameMap& map)
{
    std::string offered;
    for (int r = 0; r < static_cast<int>(map.regions.size()); ++r)
        if (map.regions[r]->GetState() == IncidentRegion::STATE_MISSION)
            offered += " " + std::to_string(r);
    return offered;
}

int GameMap::CountActiveRegions() const
{
    int n = 0;
    for (const auto& r : regions)
        n += r->GetState() == IncidentRegion::STATE_MISSION ? 1 : 0;
    return n;
}

bool GameMap::OpenRegion(int r)
{
    IncidentRegion* region = GetRegion(r);
    if (!region || region->GetState() != IncidentRegion::STATE_MISSION || pendingRegion)
        return false;
    // A mission window opens only over the bare map. The player's click cannot reach a region under
    // another window, but the console's word can: it waits, as the click would, for the office, the
    // store, the slideshow (or the office and the training offer about to open) to be closed.
    std::string blocking;
    for (const char* name : GetOpenWindows())
        if (std::string(name) != "mission window")
            blocking += (blocking.empty() ? "" : ", ") + std::string(name);
    if (islandEntered)
        blocking += blocking.empty() ? "office" : ", office";
    if (squad.offerCombatTutorial)
        blocking += blocking.empty() ? "combat tutorial offer" : ", combat tutorial offer";
    if (!blocking.empty()) {
        Log("Map: region %d not opened under: %s\n", r, blocking.c_str());
        return false;
    }
    if (r == kFinalRegion) {
        SetCurrentCorporation(kFinalIsland);
        SetTileset("volcano");
    }
    pendingRegion = region;
    region->OpenInfo();
    return true;
}

void GameMap::CancelPendingRegion() { pendingRegion = nullptr; }

std::unique_ptr<BoardPlayer> GameMap::TakeStartingBattle()
{
    if (pendingRegion || islandPreview)
        return nullptr;
    return std::move(waitingBattle);
}

void GameMap::OnMissionResult(bool won, const std::vector<RepObj>& result)
{
    if (battleRegion != -1) {
        if (IncidentRegion* region = GetRegion(battleRegion)) {
            region->objectives = result;
            if (won)
                region->MarkSecured();
            else
                region->MarkLost();
            if (battleRegion != kFinalRegion)
                RevealRegions(battleRegion);
        }
    }
    battleRegion = -1;
}

void GameMap::AdvanceTurn()
{
    ++turn;
    if (turn > 4) {
        if (Profile* profile = GetProfile(""))
            profile->OnIslandSecured();
        if (island >= 0 && island < kIslandCount)
            islands[island].secured = true;
        return;
    }
    if (turn == 4) {
        towerTimer.Start(0.0f);
        towerMission = 0;
        warningFade.Start(0.0f);
        return;
    }
    if (CountActiveRegions() == 0) {
        std::vector<int> free;
        for (size_t r = 0; r < regions.size(); ++r)
            if (regions[r]->GetState() == IncidentRegion::STATE_FREE)
                free.push_back(static_cast<int>(r));
        if (!free.empty())
            AddRegionMission(free[static_cast<size_t>(EngineRand()) % free.size()], "", "");
    }
}

void GameMap::StartTowerMission()
{
    if (towerMission == -1)
        return;
    for (size_t r = 0; r < regions.size(); ++r) {
        if (static_cast<int>(r) == towerRegion)
            continue;
        const int state = regions[r]->GetState();
        if (state == IncidentRegion::STATE_FREE || state == IncidentRegion::STATE_MISSION)
            regions[r]->MarkLost();
    }
    AddRegionMission(towerRegion, "Mission8", "");
    if (regions[towerRegion]->GetState() == IncidentRegion::STATE_MISSION && regions[towerRegion]->GetBattle())
        regions[towerRegion]->GetBattle()->battle_type = BATTLE_TOWER;
    regions[towerRegion]->Ping();
    towerMission = -1;
    Log("Campaign: the tower mission waits in region %d\n", towerRegion);
}

void GameMap::SecureIsland()
{
    sector = std::min(sector + 1, 4);
    SetBattlePlaylist("", {""});
    if (Profile* profile = GetProfile("")) {
        if (sector < 4 && sector > profile->unlocked_island) {
            GetUnlockWindow().Open();
            GetUnlockWindow().islandIndex = sector;
        }
        profile->unlocked_island = std::max(profile->unlocked_island, sector);
        profile->Save();
    }
    worldView = true;
    islandPreview = false;
    // A region of the island left must not stay hovered in the world view (it would draw its
    // window there) until the pointer next moves.
    hoveredRegion = nullptr;
    QuestTracker::Set(QuestTracker::QUEST_NONE, 0);
    if (island >= 0 && island < kIslandCount)
        islands[island].secured = true;
    previousIsland = island;
    // The world view may stand idle from the first frame on (the leave question closed a frame
    // before), so the idle autosave would keep the island unsecured: the new state is written now.
    AddGameEvent(EVENT_SAVE, GAME_EVENT_NO_VALUE);
    Log("Campaign: island %d secured; %d islands secured\n", island, sector);
    island = -1;
    SetCameraMode(3);
    PlaySound("/ui/map/map_flyout");
    if (IsFinalIslandAvailable())
        CreateFinalMission();
    if (Profile* profile = GetProfile("")) {
        if (sector == 4)
            profile->UpdateTracker(0, 0, "Detritus_B_2");
        else if (sector == 2)
            profile->UpdateTracker(2000000, 0, "Squad_Bomber_1");
        // The "win a campaign without ..." challenges are not judged here at the third island: no
        // campaign is won yet (the run can still be lost, or still buy, power an upgrade or let the
        // grid fall), so they would be handed out for a win that never came. The won run judges
        // them (Profile::RecordVictoryAchievements).
        profile->achievement_tracker.ResetIslandCounters();
    }
}

void GameMap::CreateFinalMission()
{
    CallLuaFunction<void>(*lua, "createFinalMission");
    SetTileset("volcano");
    if (pendingRegion == finalRegion.get())
        pendingRegion = nullptr;
    if (hoveredRegion == finalRegion.get())
        hoveredRegion = nullptr;
    finalRegion = std::make_unique<IncidentRegion>(*lua, *maps);
    // The final region stands at the top-left corner of the final island on the world map.
    const Rect2D finalRect = GetIslandScreenRect(kFinalIsland);
    finalRegion->SetupFinal(finalRect.x, finalRect.y);
    finalRegion->SetMission(0, "Mission0", "");
    if (finalRegion->GetState() == IncidentRegion::STATE_MISSION && finalRegion->GetBattle())
        finalRegion->GetBattle()->battle_type = BATTLE_FIRST_PART;
}

void GameMap::PlayFinalMusic() { SetBattlePlaylist("/music/general/ending", {"/music/final/boss"}); }

std::string GameMap::PickSavedCorp()
{
    std::vector<int> secured;
    for (int i = 0; i < kIslandCount; ++i)
        if (islands[i].secured)
            secured.push_back(i);
    if (secured.empty())
        return "";
    const int i = secured[static_cast<size_t>(EngineRand()) % secured.size()];
    return LuaTable(islands[i].corporationId).GetString("Name", "");
}

void GameMap::PointTipAtIsland(TipWindow& tip, int i) const
{
    // From the island's right side while the box has room right of it. Where it has none the box
    // would turn to the point's left, over the island, with its arrow pointing away into the sea
    // (and at 1024 wide run past the screen's edge): it hangs under the island instead, pointing
    // up at it. Every frame, so that the tip follows the island when the window is resized.
    const Rect2D r = GetIslandScreenRect(i);
    const Point beside(r.x + r.w, r.y + r.h / 2);
    if (tip.FitsRightOf(beside)) {
        tip.arrowKind = 0;
        tip.SetAnchor(beside.x, beside.y);
    } else {
        tip.arrowKind = 1;
        tip.SetAnchor(r.x + r.w / 2, r.y + r.h);
    }
}

void GameMap::UpdateIslands()
{
    // The island screen's per-frame state, here and not in the drawing, so that none of it runs
    // under the escape menu: a touch preview ends outside touch input, and the stick moves the
    // map's cursor (not under a squad window, which takes the controller).
    if (GetInputMode() != INPUT_GAMEPAD)
        button9 = false;
    if (GetInputMode() != INPUT_TOUCH && islandPreview) {
        hoveredIsland = -1;
        islandPreview = false;
        SetCameraMode(1);
    }
    if (GetInputMode() == INPUT_GAMEPAD && !squad.IsWindowOpen())
        UpdateMapCursor();
    // A lifted finger leaves no region hovered on the island: its mission window would stay up
    // after the tap (ResetMousePosition forgets the point in touch input only).
    const bool busy = squad.IsWindowOpen() || tutorialAnim.IsOpen() || !tips.empty();
    if (!busy && !islandPreview && !worldView && g_FingersDown == 0 && hoveredRegion)
        ResetMousePosition();
    LayoutRegionButtons();
    // The tip waits for the run's first line (queued once the map has slid in) and for the radio's
    // lines to end, so that the two are not read at once: on a narrow screen, hanging under the
    // island, it stood over the end of the line. With the pilots' lines hidden the radio never
    // takes the queue, and nothing is read.
    const bool linesWaiting = GetSetting("hidebarks", 0) != 1 && !GetVoicePopupQueue().empty();
    if (islands[1].id <= UnlockedIslands() && sector == 0 && gameStartVoiceDone && !linesWaiting &&
        !radio.IsBusy() && !radio.HasPending()) {
        // The tip points at the second island from its right side.
        const Rect2D second = GetIslandScreenRect(1);
        ShowTutorial("Tutorial_IslandNewGame", Point(second.x + second.w, second.y + second.h / 2));
    }
    for (TipWindow& tip : tips)
        if (tip.GetText() == "Tutorial_IslandNewGame")
            PointTipAtIsland(tip, 1);
    // The missions spread once the camera has arrived.
    const bool cameraMoving = IsCameraMoving();
    if (!cameraMoving)
        spreadTimer.Update();
    const bool spreadRuns = spreadTimer.IsRunning();
    if (spreadRanLastFrame && !spreadRuns && towerTimer.IsRunning())
        PlaySound("/ui/map/seismic_activity");
    else if (!spreadRanLastFrame && spreadRuns)
        PlaySound("/ui/map/map_ping_big");
    spreadRanLastFrame = spreadRuns;
    UpdateRegionSpread();
    // The end-warning banner fades and the map shakes while the tower rises; the tower waits for
    // the spread of the battle just won, and a fade run under that spread would be over before the
    // banner showed.
    if (towerTimer.IsRunning() && !spreadRuns) {
        warningFade.Update();
        if (mapShaker.GetOffset() == std::make_pair(0.0f, 0.0f))
            mapShaker.Shake(2.0f, -1.0f);
    }
    mapShaker.Update();
    if (!spreadRuns) {
        towerTimer.Update();
        if (std::clamp(towerTimer.time / towerTimer.duration, 0.0f, 1.0f) > 0.7f)
            StartTowerMission();
    }
    if (pendingRegion && !pendingRegion->IsInfoOpen() && !pendingRegion->IsClosing())
        CancelPendingRegion();
    if (!cameraMoving && !spreadRuns && !towerTimer.IsRunning())
        spreadList.clear();
    for (auto& r : regions)
        r->UpdateAnimation();
    if (finalRegion)
        finalRegion->UpdateAnimation();
    RunMapConsoleCommand();
    // The battle starts once the deploy zoom of the open region has ended.
    if (pendingRegion && pendingRegion->IsDeployDone()) {
        IncidentRegion* region = pendingRegion;
        waitingBattle = region->GetState() == IncidentRegion::STATE_MISSION ? region->TakeBattle() : nullptr;
        if (waitingBattle && !podRewards.empty() && turn < 4) {
            const int roll = EngineRand() % (4 - turn);
            if (roll < static_cast<int>(podRewards.size()) && (turn > 0 || GamesPlayed() > 1)) {
                const size_t at = static_cast<size_t>(EngineRand()) % podRewards.size();
                Effect reward = podRewards[at];
                podRewards.erase(podRewards.begin() + static_cast<long>(at));
                if (waitingBattle->CanPlaceSecretPod() && !secret && EngineRand() % 100 < 15 && GamesPlayed() > 2 &&
                    sector > 0) {
                    waitingBattle->AddSecretPod();
                    secret = true;
                } else {
                    waitingBattle->SetPodReward(reward);
                }
            }
        }
        battleRegion = GetRegionIndex(region);
        if (region == finalRegion.get())
            PlayFinalMusic();
        region->ClearWindowFlags();
        pendingRegion = nullptr;
        // The map sees no pointer while the battle runs: a hover kept from the click would show
        // the played region's mission window, stale, when the map comes back under the victory
        // screen.
        hoveredRegion = nullptr;
    }
    RunMapLateConsoleCommand();
    UpdateTimingAchievement();
}

void GameMap::UpdateTimingAchievement()
{
    Profile* profile = GetProfile("");
    if (!profile)
        return;
    // The run's own time: the profile's lifetime play timer would shut the achievement for good
    // once a player had played half an hour in all.
    const float minutes = profile->stat_tracker.current.time / 60.0f;
    if (!worldView && sector == 1 && turn == 5 && minutes <= 30.0f)
        profile->UpdateTracker(0, 0, "Detritus_A_2");
    // Past half an hour the run can no longer earn it.
    if (minutes > 30.0f && profile->achievement_tracker.UpdateTracker(1, 0, "Detritus_A_2"))
        profile->Save();
}

void GameMap::RunMapConsoleCommand()
{
    const GL_Color red(255, 50, 50, 1.0f);
    if (Console::IsCommand("mission")) {
        std::vector<std::string> args = Console::GetArguments("mission");
        const std::string name = args.empty() ? "" : args[0];
        if (!name.empty() && lua->GlobalExists(name)) {
            std::string map;
            if (args.size() > 1 && !args[1].empty()) {
                if (Board::MapFileExists(args[1]))
                    map = args[1];
                else
                    Console::AddLine("Map " + args[1] + " doesn't exist! Ignoring map request.", red);
            }
            CallLuaFunction<void>(*lua, "addCustomMission", name);
            AddRegionMission(0, "Mission0", map);
            Console::AddLine("Mission added!", GL_Color(255, 255, 50, 1.0f));
        } else {
            Console::AddLine("Incident '" + name + "' doesn't exist!", red);
        }
    } else if (Console::IsCommand("corp")) {
        if (!lua->GlobalExists(Console::GetArgument("corp")))
            Console::AddError("That corporation does not exist");
    } else if (Console::IsCommand("timeline")) {
    } else if (Console::IsCommand("zoom")) {
        // The island map's scale, forced (0 goes back to the automatic one).
        forcedMapScale = static_cast<float>(std::max(0, StringToInt(Console::GetArgument("zoom"))));
    } else if (Console::IsCommand("explore")) {
        for (int r = 0; r < static_cast<int>(regions.size()); ++r)
            RevealRegions(r);
    } else if (Console::IsCommand("final")) {
        forcedFinal = true;
        CreateFinalMission();
    } else if (Console::IsCommand("secure")) {
        for (Island& i : islands) {
            if (!i.secured) {
                i.secured = true;
                break;
            }
        }
    } else if (Console::IsCommand("newisland")) {
        if (!worldView) {
            BuildRegions();
            for (int r = 0; r < static_cast<int>(regions.size()); ++r)
                RevealRegions(r);
        }
    } else if (Console::IsCommand("island")) {
        // The player's choice of an island on the world map, by its index.
        ChooseIsland(StringToInt(Console::GetArgument("island")));
    } else if (Console::IsCommand("region")) {
        // The player's choice of a region and its deployment, by the region's index (20 the final).
        const int r = StringToInt(Console::GetArgument("region"));
        if (OpenRegion(r))
            GetRegion(r)->Deploy();
    }
}

void GameMap::RunMapLateConsoleCommand()
{
    if (Console::IsCommand("leave")) {
        if (!worldView) {
            SecureIsland();
            if (Profile* profile = GetProfile(""))
                profile->OnIslandSecured();
        }
    } else if (Console::IsCommand("boss")) {
        while (!worldView && turn < 4)
            AdvanceTurn();
    }
}
