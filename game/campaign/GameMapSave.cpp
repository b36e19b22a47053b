// The run save's text: the tables `GameData` and `RegionData` written by the campaign (the squad
// writes `SquadData`), and reading them back after the file has run.
#include <luabind/luabind.hpp>

#include <algorithm>

#include "Utilities/BattleMusic.h"
#include "Utilities/SoundControl.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/script/DataFile.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/LuaWriter.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/board/VoiceEvents.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"
#include "game/units/Squad.h"

namespace {
const char* const kContentFlags[] = {"new_enemies", "new_missions", "new_equip"};

// The text the scripts' "SaveGame" returns goes into the save only when it is data that assigns
// the scripts' one table (or nothing): anything else would run, or replace other globals, when the
// save is loaded.
std::string CheckedScriptSave(LuaEnv& lua, const std::string& text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return "";
    DataFileState data;
    data.SetConstantSource(lua.GetState());
    std::string why;
    if (!data.Run(text, "SaveGame")) {
        why = data.GetError();
    } else {
        std::vector<std::string> names = data.AssignedNames();
        if (names.size() != 1 || names[0] != GameMap::kScriptSaveTable ||
            data.GlobalType(GameMap::kScriptSaveTable) != LUA_TTABLE)
            why = std::string("it must assign the one table ") + GameMap::kScriptSaveTable;
    }
    if (why.empty())
        return text;
    Log("Error: the scripts' SaveGame text is left out of the save: %s\n", why.c_str());
    return "";
}

}  // namespace

std::string CallSaveGameHook(LuaEnv& lua) { return CheckedScriptSave(lua, CallLuaFunction<std::string>(lua, "SaveGame")); }

std::string GameMap::SaveGameData(bool undo)
{
    LuaWriter w;
    w.BeginTable("GameData");
    w.AddInt("save_version", 1);
    w.AddInt("language", language);
    grid.Save(w);
    w.AddInt("new_enemies", GetSetting("new_enemies", 0) == 1 ? 1 : 0);
    w.AddInt("new_missions", GetSetting("new_missions", 0) == 1 ? 1 : 0);
    w.AddInt("new_equip", GetSetting("new_equip", 0) == 1 ? 1 : 0);
    w.AddInt("difficulty", GetDifficulty());
    w.AddInt("new_abilities", GetSetting("new_abilities", 0) == 1 ? 1 : 0);
    if (Profile* profile = GetProfile(""))
        profile->SaveCurrentGame(w);
    if (undo)
        w.AddBool("undosave", true);
    w.EndTable();
    // The mechs are saved with the battle once they stand on its board; before that (a battle in
    // its set-up) they are saved with the squad.
    const bool battle = activeBattle && !victoryInUse && !activeBattle->bTutorial && !activeBattle->bTutorialMission &&
                        !activeBattle->board->GetTeamPawns(TEAM_MECH).empty();
    const std::string squadText = squad.Save(battle);
    return w.text + " \n\n" + SaveRegions() + " \n\n" + squadText + " \n\n";
}

BoardPlayer* GameMap::TakenBattle()
{
    if (activeBattle && !activeBattle->bTutorial && !activeBattle->bTutorialMission)
        return activeBattle.get();
    return waitingBattle.get();
}

std::string GameMap::SaveRegions()
{
    LuaWriter w;
    w.BeginTable("RegionData");
    w.NewLine();
    w.AddInt("sector", sector);
    w.AddInt("island", island);
    w.AddBool("secret", secret);
    // The console's forced final island lasts the run: without it a Continue would drop the final
    // mission written below. Written only when set, so that other saves keep their keys.
    if (forcedFinal)
        w.AddBool("forced_final", true);
    w.NewLine();
    for (int i = 0; i < kIslandCount; ++i) {
        w.BeginTable("island" + std::to_string(i));
        w.AddString("corporation", islands[i].corporationId);
        w.AddInt("id", islands[i].id);
        w.AddBool("secured", islands[i].secured);
        w.EndTable();
    }
    if (island != -1) {
        w.NewLine();
        w.AddInt("turn", turn);
        w.AddInt("iTower", towerRegion);
        // An island saved on its entry, before its office has greeted the squad: the greeting and
        // the entry's costs are still to come after a load. Written only then, so that other
        // saves keep their keys.
        if (islandEntered)
            w.AddBool(kIslandEnteredKey, true);
        QuestTracker::Save(w);
        w.BeginTable("podRewards");
        for (const Effect& e : podRewards) {
            w.text += e.Serialize() + ", ";
        }
        w.EndTable();
        w.NewLine();
        for (size_t r = 0; r < regions.size(); ++r) {
            w.NewLine();
            w.BeginTable("region" + std::to_string(r));
            regions[r]->SaveMission(w, static_cast<int>(r) == battleRegion ? TakenBattle() : nullptr);
            // Which entry of the corporation's name list the region took: a run continued in
            // another language names it from that language's list, where its saved text is unknown.
            if (r < regionNamePieces.size())
                w.AddInt("name_piece", regionNamePieces[r]);
            w.EndTable();
        }
    }
    if (battleRegion != -1)
        w.AddInt("iBattleRegion", battleRegion);
    if (IsFinalIslandAvailable() && finalRegion) {
        w.NewLine();
        w.BeginTable("final_region");
        finalRegion->SaveMission(w, battleRegion == kFinalRegion ? TakenBattle() : nullptr);
        w.EndTable();
    }
    w.EndTable();
    return w.text + CallSaveGameHook(*lua);
}

void GameMap::LoadRegions()
{
    LuaTable t("RegionData");
    ResetRegions();
    sector = std::min(t.GetInt("sector", 0), 4);
    island = t.GetInt("island", 0);
    if (island < -1 || island >= kIslandCount) {
        Log("Error: the run save names island %d; the world view is shown\n", island);
        island = -1;
    }
    secret = t.GetBool("secret", false);
    forcedFinal = t.GetBool("forced_final", false);
    for (int i = 0; i < kIslandCount; ++i) {
        LuaTable it = t.GetTable("island" + std::to_string(i));
        islands[i].id = it.GetInt("id", 0);
        islands[i].secured = it.GetBool("secured", false);
        Corporation::Load(*lua, islands[i], it.GetString("corporation", "Corp_Grass"));
    }
    islandPreview = false;
    worldView = island == -1;
    // A loaded run shows its view at once, without the camera's flight.
    SnapCamera(worldView ? 3 : 2);
    if (worldView) {
        CallLuaFunction<void>(*lua, "LoadGame");
    } else {
        // The island's corporation first: its list names the regions being built.
        SetCurrentCorporation(island);
        BuildRegions(false);
        CallLuaFunction<void>(*lua, "LoadGame");
        turn = savebounds::ReadInt(t, "turn", 0, 0, savebounds::kMaxTurn, "run save's regions");
        towerRegion = std::clamp(t.GetInt("iTower", 0), 0, kRegionCount - 1);
        islandEntered = t.GetBool(kIslandEnteredKey, false);
        if (!t.Exists() || t.Get<luabind::object>("quest_id", luabind::object()).is_valid() == false)
            Log("The run save has no quest id; the grid-loss quest (2) is loaded\n");
        QuestTracker::Set(t.GetInt("quest_id", QuestTracker::QUEST_GRID_LOSS), t.GetInt("quest_tracker", 0));
        SetCurrentCorporation(island);
        for (size_t r = 0; r < regions.size(); ++r)
            regions[r]->LoadObjectives(t.GetTable("region" + std::to_string(r)));
        for (size_t r = 0; r < regions.size(); ++r)
            regions[r]->LoadMission(t.GetTable("region" + std::to_string(r)));
        savebounds::LogEntriesBeyond(t, "region", static_cast<int>(regions.size()), "regions beyond the island's",
                                     "the run save's island");
        MatchRegionNames();
        for (size_t r = 0; r < regions.size() && r < regionNamePieces.size(); ++r) {
            const int piece = t.GetTable("region" + std::to_string(r)).GetInt("name_piece", kRegionNameUnknown);
            if (piece >= kRegionNameDefault)
                regionNamePieces[r] = piece;
        }
        LogRegionNames();
    }
    battleRegion = t.GetInt("iBattleRegion", -1);
    podRewards = t.GetEffectList("podRewards");
    spreadTimer.Stop();
    spreadTimer.time = 0.0f;
    if ((worldView && (sector >= 2 || forcedFinal)) || battleRegion == kFinalRegion) {
        if (hoveredRegion == finalRegion.get())
            hoveredRegion = nullptr;
        finalRegion = std::make_unique<IncidentRegion>(*lua, *maps);
        LuaTable f = t.GetTable("final_region");
        finalRegion->LoadObjectives(f);
        const Rect2D finalRect = GetIslandScreenRect(kFinalIsland);
        finalRegion->SetupFinal(finalRect.x, finalRect.y);
        finalRegion->LoadMission(f);
        SetCurrentCorporation(kFinalIsland);
        SetTileset("volcano");
        PlayFinalMusic();
    }
    if (worldView && battleRegion != kFinalRegion)
        SetBattlePlaylist("", {""});
    if (battleRegion != -1) {
        IncidentRegion* region = GetRegion(battleRegion);
        waitingBattle = region && region->GetState() == IncidentRegion::STATE_MISSION ? region->TakeBattle() : nullptr;
    }
}

void GameMap::LoadGameData(bool turnReset)
{
    ClearUsedMaps();
    ClearNamedEvents();
    SetCurrentApplier(this);
    const bool wasMuted = SoundMuted;
    SoundMuted = true;
    ResetActionContext();
    gameStartVoiceDone = true;
    // Nothing read from the save may raise or queue a voice line.
    s_bPopupsDisabled = true;

    LuaTable data("GameData");
    saveVersion = data.GetInt("save_version", 0);
    SetSetting("save_version", saveVersion);
    if (saveVersion == 0) {
        // An older game's save still loads; the player is told that it may not be whole.
        Log("The run save has no version; it is loaded as an old save\n");
        confirm.Inform("Warning_OldSave");
    }
    const bool undo = data.GetBool("undosave", false) && turnReset;
    grid.Load(data);
    // A damaged grid value never leaves the grid's range.
    grid.AddValue(std::clamp(grid.GetValue(), 0, grid.GetMax()) - grid.GetValue());
    SetDifficulty(data.GetInt("difficulty", 0));
    // The grid was made before the run's difficulty was known (the hangar's setting may differ):
    // its base defence is the run's, not the setting's.
    grid.baseDefense = GetDifficulty() == 3 ? 0 : 15;
    for (const char* key : kContentFlags)
        SetSetting(key, data.GetInt(key, 0));
    SetSetting("new_abilities", data.GetInt("new_abilities", 0));
    const int savedLanguage = data.GetInt("language", 0);

    squad.Load();
    LoadRegions();
    if (savedLanguage != language) {
        squad.RefreshNames(savedLanguage, language);
        TranslateRegionNames();
    }

    bool resumed = false;
    if (!pendingRegion) {
        if (std::unique_ptr<BoardPlayer> battle = TakeStartingBattle()) {
            ActivateBattle(std::move(battle), true);
            CallLuaFunction<void>(*lua, "SetBoard", activeBattle->board.get());
            std::vector<Pawn*> mechs = activeBattle->board->GetTeamPawns(TEAM_MECH);
            if (mechs.empty())
                activeBattle->AddSquad(GetCurrentSquad());
            else
                squad.SetPawns(mechs);
            if (undo) {
                activeBattle->ConsumeTurnReset();
            } else {
                StopBattleMusic();
                if (activeBattle->iState != PHASE_DEPLOYMENT && activeBattle->iState != PHASE_SETUP)
                    StartBattleMusic();
            }
            resumed = true;
        }
    }
    abandoned = false;
    SoundMuted = wasMuted;
    if (resumed)
        PlaySound("/ui/battle/continue_game");
    PlaySound("/ui/general/continue_game");
    if (Profile* profile = GetProfile("")) {
        if (!data.IsTrue("current")) {
            profile->AddRescued(data.GetInt("saved", 0));
        }
        profile->LoadCurrentGame(data);
    }
    s_bPopupsDisabled = false;
    if (undo)
        TriggerVoiceEvent(*lua, "Mission_ResetTurn", -1, -1, -1);
}
