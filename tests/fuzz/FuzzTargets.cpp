#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_image.h>

#include "Utilities/BitmapFont.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaEnv.h"
#include "engine/ui/Localization.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/board/GameEvents.h"
#include "game/units/Squad.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/Profile.h"
#include "support/HeadlessCampaign.h"
#include "support/TestHome.h"

namespace fuzz {
namespace {

std::string Scratch()
{
    const char* home = std::getenv("HOME");
    std::string folder = std::string(home ? home : "/tmp") + "/fuzz-scratch/";
    mkdir(folder.c_str(), 0700);
    return folder;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < size) {
        ssize_t w = write(fd, data + done, size - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    close(fd);
}

// The resource archive: the table walk, every entry's header and bytes, a lookup by name and the
// prefix walk that the font and image loaders use.
void RunArchive(const uint8_t* data, size_t size)
{
    std::string path = Scratch() + "resource.dat";
    WriteBytes(path, data, size);
    {
        ResourceArchive archive;
        if (archive.Open(path)) {
            uint32_t count = archive.GetCount() < 4096 ? archive.GetCount() : 4096;
            for (uint32_t i = 0; i < count; ++i) {
                ResourceEntryHeader header;
                if (archive.ReadHeader(i, header))
                    archive.ReadData(header, (i & 1) != 0);
            }
        }
    }
    SetResourceArchivePath(path);
    uint32_t found = 0;
    ReadResourceEntry("img/null.png", "resource.dat", found);
    VisitResourceEntries(path, "fonts/", [](const ResourceEntryHeader&, const char*) {});
    ResetResourceArchivePath();
}

const CharSet& FontCharacters()
{
    static const CharSet set = [] {
        CharSet s;
        for (uint32_t c = 32; c < 127; ++c)
            s.insert(c);
        for (uint32_t c : {0xE9u, 0x4E00u, 0x0E01u, 0xFE8Du, 0xFFFDu})
            s.insert(c);
        return s;
    }();
    return set;
}

// A whole bitmap font file: header, character records, texture table and every texture.
void RunBitmapFont(const uint8_t* data, size_t size)
{
    Font font;
    font.LoadBitmapFont("fonts/fuzz.font", data, static_cast<int64_t>(size), FontCharacters(), true);
    font.Release();
    s_FontTextureMemoryUsage = 0;
}

// One texture file with its decompression, and the decompressor on raw streams.
void RunTexture(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    DecodeFontTexture(data, static_cast<int64_t>(size), pixels, width, height);
    std::vector<uint8_t> out;
    DecompressLZ(data, static_cast<int64_t>(size), out, 1 << 20);
}

// A text table as the localisation loader reads it, then a look-up in it.
void RunTextTable(const uint8_t* data, size_t size)
{
    static const std::set<std::string> languages = {"English", "French", "Chinese", "Arabic", "Thai"};
    LoadTextCsvBytes("scripts/localization/Fuzz.csv", std::string(reinterpret_cast<const char*>(data), size),
                     languages);
    GetLanguageText("English", "Fuzz_Text");
    ResetTextTables();
}

// A kept user file as start-up meets it: the save-file cache scans the folder and checks the file
// (falling back to its backup), then the data-file loader runs what the cache serves.
void RunKeptFile(const char* relative, const uint8_t* data, size_t size, bool settings)
{
    std::string folder = GetUserFolder(false);
    std::string path = folder + relative;
    std::string parent = path.substr(0, path.rfind('/'));
    mkdir(folder.c_str(), 0700);
    mkdir(parent.c_str(), 0700);
    WriteBytes(path, data, size);
    InitSaveGameCache();
    if (settings) {
        LoadSettings();
        BuildSettingsText();
        ResetSettings();
    } else {
        LuaEnv env;
        env.Init();
        env.LoadDataFile(false, path);
    }
    unlink(path.c_str());
    GetSaveGameCache().Reset();
}

void RunSettings(const uint8_t* data, size_t size) { RunKeptFile("settings.lua", data, size, true); }
// A profile as start-up reads it: the cache's check, then Profile::Load with its fallback to the
// backup, the copy into the record (ReadTable) and the text it would write back.
void RunProfile(const uint8_t* data, size_t size)
{
    std::string folder = GetUserFolder(false);
    std::string path = folder + "profile_Fuzz/profile.lua";
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "profile_Fuzz").c_str(), 0700);
    WriteBytes(path, data, size);
    InitSaveGameCache();
    {
        // Made in the scripts, as the profile table makes every profile: its pilots are read too.
        Profile profile(g_ActiveLua);
        profile.Init(false, "Fuzz", "Fuzz");
        profile.Load();
        profile.BuildText();
    }
    unlink(path.c_str());
    GetSaveGameCache().Reset();
}
// The content, a profile and a campaign, once per process. The campaign is never destroyed: at exit
// the program-wide records its destructor clears (the current squad among them) may already be
// gone, since they are made later than it, so they are destroyed first.
Game& Campaign()
{
    static Game* const game = test_support::MakeHeadlessCampaign("Fuzz").release();
    if (!game)
        std::abort();
    return *game;
}

// A run save as "Continue" meets it: the title screen's Continue (the cache's check, the run-save
// reader, which runs the file as data, takes only the run's own tables and refuses a file that is
// not a whole run, with its fallbacks), the campaign built from it (units, pilots, regions,
// battle), then the game's next frame, which updates that campaign and saves it again.
void RunRunSave(const uint8_t* data, size_t size)
{
    Game& game = Campaign();
    std::string path = GetProfileFolder() + "saveData.lua";
    // The profile's folder may still wait in the cache for its writer: it is made here.
    mkdir(GetUserFolder(false).c_str(), 0700);
    mkdir(GetProfileFolder().c_str(), 0700);
    for (const char* old : {"saveData.lua.backup", "undoSave.lua", "saveData.lua.corrupted", "saveData.lua.old"})
        unlink((GetProfileFolder() + old).c_str());
    WriteBytes(path, data, size);
    InitSaveGameCache();
    // Each input starts from the title screen, as a start of the program does.
    game.ClearCampaign(Squad());
    game.mode = Game::MODE_MENU;
    ResetGameEvents();
    game.RunTitleAction(0);
    if (game.mode == Game::MODE_CAMPAIGN && game.map) {
        UpdateGameEvents();
        game.Update();
    }
    unlink(path.c_str());
    GetSaveGameCache().Reset();
}

// A map file as the board reads it: the map folder's scan reads it as data in the map
// environment (with the sample map helper), then the board loads the map from its table.
void RunMap(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string maps = Scratch() + "maps/";
        mkdir(maps.c_str(), 0700);
        std::string helper = test_support::ReadWholeFile(GetWorkingDir() + "maps/maphelper.lua");
        test_support::WriteWholeFile(maps + "maphelper.lua", helper);
        return maps;
    }();
    WriteBytes(folder + "fuzz_1.map", data, size);
    Board::LoadMapsFrom(folder);
    Board board{g_ActiveLua};
    board.LoadMap("fuzz_1");
}

// Pictures of the archive through the image loaders and the decoder's size checks; textures and
// cursors are only counted (no GL context).
void RunImage(const uint8_t* data, size_t size)
{
    // Pictures up to the decoder's limit of 8192 a side are valid and take seconds to decode
    // under the sanitizers; larger ones are refused by the size check, which runs on everything.
    int width = 0, height = 0, channels = 0;
    if (size > 0 && stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
        static_cast<int64_t>(width) * height > (1 << 20) && width <= 8192 && height <= 8192)
        return;
    ResourceHooks& hooks = ResourceControl::Hooks();
    hooks.uploadTexture = [](const PixelBuffer&) { return 1u; };
    hooks.checkGLError = [] {};
    hooks.drawLoadingScreen = [](int, int) {};
    hooks.createCursor = [](const std::string&, SDL_Surface*) {};
    uint32_t length = static_cast<uint32_t>(size);
    CreateTextureFromImage(data, length, "img/fuzz.png");
    CreateTextureWithOutline(data, length, "img/units/fuzz.png");
    CreateCursorFromImage(data, length, "img/mouse/fuzz.png");
    BuildPlayerUnitSheet(data, length, "img/units/player/fuzz.png");
    TraceIslandOutline(data, length, "img/islands/fuzz_OL.png");
    ResourceControl::Reset();
}

}  // namespace

const std::vector<Target>& Targets()
{
    static const std::vector<Target> targets = {
        {"archive", RunArchive, 1u << 20},      {"font", RunBitmapFont, 1u << 20},
        {"texture", RunTexture, 1u << 20},      {"texttable", RunTextTable, 256u << 10},
        {"settings", RunSettings, 64u << 10},   {"profile", RunProfile, 64u << 10},
        {"runsave", RunRunSave, 64u << 10},     {"map", RunMap, 64u << 10},
        {"image", RunImage, 1u << 20},
    };
    return targets;
}

const Target* FindTarget(const std::string& name)
{
    for (const Target& target : Targets()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

void SetUpProcess(bool makeHome, bool silence)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (makeHome) {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        test_support::MakeFreshHome();
    }
    if (silence && !std::getenv("VORNHOLT_FUZZ_VERBOSE")) {
        int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0) {
            dup2(devNull, 1);
            close(devNull);
        }
    }
}

}  // namespace fuzz
