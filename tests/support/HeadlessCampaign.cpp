#include "support/HeadlessCampaign.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "engine/core/SaveGameCache.h"
#include "engine/script/LuaEnv.h"
#include "engine/ui/Localization.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/campaign/RunContextOwner.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"
#include "game/units/PawnFactory.h"

namespace test_support {

void EnsureTextFunctions()
{
    lua_State* L = g_ActiveLua.GetState();
    if (!g_ActiveLua.GlobalExists("GetLocalizedText"))
        luabind::module(L)[luabind::def("GetLocalizedText", &GetLocalizedText)];
    if (!g_ActiveLua.GlobalExists("IsLocalizedText"))
        luabind::module(L)[luabind::def("IsLocalizedText", &IsLocalizedText)];
}

std::unique_ptr<Game> MakeHeadlessCampaign(const std::string& profileName)
{
    // The programs that build a campaign here (the fuzz targets, the soak) hold the run's state in
    // a context of their own, bound for the process before anything of the run is made, so that
    // the units, the profiles and the maps stand in one context. Never destroyed: the campaign
    // may outlive any scope of the caller.
    static RunContextOwner* const context = new RunContextOwner();
    (void)context;
    // Init answers true when the scripts failed.
    if (g_ActiveLua.Init()) {
        Log("Error: the content's scripts did not load\n");
        return nullptr;
    }
    // As the game's set-up does: the units are made in the game's environment.
    GetPawnFactory().SetLua(g_ActiveLua);
    GetProfileTable().SetLua(g_ActiveLua);
    EnsureTextFunctions();
    FontControl::LoadFontScript();
    LoadTextTables();
    Board::LoadMapsFrom(GetWorkingDir() + "maps/");
    LuaEnv::AllowInDataFiles("CreateEffect");
    InitSaveGameCache();
    ResetProfiles();
    CreateProfile(profileName, false);
    return std::make_unique<Game>();
}

}  // namespace test_support
