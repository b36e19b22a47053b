#include "support/ProgramState.h"

#include <cstdlib>
#include <optional>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontControl.h"
#include "Utilities/GlStateReset.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/Random.h"
#include "engine/script/ScriptNamedValues.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/MissingParticleTables.h"
#include "engine/ui/NetworkedBox.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Shaker.h"
#include "engine/ui/TextBox.h"
#include "engine/script/SaveBounds.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/MapBudget.h"
#include "game/board/Tileset.h"
#include "game/units/Corporation.h"
#include "game/campaign/RunContext.h"
#include "game/campaign/RunContextOwner.h"
#include "game/board/GameEvents.h"
#include "game/campaign/SquadControl.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/hangar/PilotNews.h"
#include "game/hud/TipWindow.h"
#include "game/menus/Ending.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTableState.h"
#include "game/profile/StatTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/PawnLimits.h"
#include "game/units/PilotNames.h"
#include "game/units/PortraitFrames.h"
#include "game/units/SkillManager.h"
#include "game/view/TipImage.h"
#include "game/units/WeaponScript.h"
#include "game/view/WeaponTooltip.h"
#include "support/TestHome.h"
#include "game/units/Squad.h"

namespace test_support {

namespace {
// The tests' own run context, bound over the program's. Made anew for each test in the same
// storage: the state check compares the binding the program keeps by its bytes. Made on first use,
// after the program's, so that it goes first at the exit and the bindings are undone in order.
class TestRunContext {
public:
    ~TestRunContext() { Drop(); }
    void MakeFresh()
    {
        Drop();
        context.emplace();
        binding.emplace(*context);
    }

private:
    // The context goes while still bound: its units reach their own registry on their way out.
    void Drop()
    {
        context.reset();
        binding.reset();
    }
    std::optional<RunContext> context;
    std::optional<RunContextBinding> binding;
};

void MakeFreshTestRunContext()
{
    static TestRunContext testContext;
    testContext.MakeFresh();
}
}  // namespace

// The records the unit tests build on, which their fixture also resets around each test.
void ResetUnitRecords()
{
    ResetTextTables();
    // The run's own state (units, squad, tooltip pictures, ...) is made anew as one.
    MakeFreshTestRunContext();
    // The program hands its unit factory the script environment at set-up; a fresh context's
    // factory is handed the tests' one, which is the program's.
    GetPawnFactory().SetLua(g_ActiveLua);
    // The profile table likewise: its profiles read the scripts in the tests' environment.
    GetProfileTable().SetLua(g_ActiveLua);
    Pawn::ResetIdCounter();
    ResetPilotNameLists();
    QuestTracker::Reset();
    ResetWeaponScriptCalls();
    FlushWeaponPropertyCache();
    ForgetWeaponTooltipContent();
    ResetChainBudgets();
}

// The test main checks after the tests that this reset puts every plain global the program keeps
// back as it was at the start (support/ProgramStateCheck.h): a new global this misses fails there.
void ResetProgramState()
{
    // A fresh user folder: files another test wrote (maps, profiles, saves) are gone, and the
    // folder, the save-file cache and the open handles forget the old one.
    RemoveHome();
    MakeFreshHome();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    ResetFileHandles();
    FileReadPosition = 0;
    ResetSaveThread();
    savebounds::ResetMendCount();
    GetSaveGameCache().Reset();
    ResetUserFolder();

    // Scripts: the game's environment and the maps' environment, closed as at start-up.
    g_ActiveLua.Close();
    Board::ResetMaps();

    // Units, squad and campaign records, and the text tables.
    ResetUnitRecords();

    // Events, profiles and trackers.
    ResetGameEvents();
    ResetActionContext();
    s_bPopupsDisabled = false;
    TrackingDisabled = false;
    StatsDisabled = false;
    OverlayHelper::Reset();

    // The tile images of the battles.
    ResetTileImages();

    // Drawing, text and resources: the images and fonts, and every cache that points into them.
    ResetDrawRecording();
    SetCoveredScreensDrawn(false);
    ResetCursorState();
    ResetMousePosition();
    ResourceControl::Reset();
    FontControl::Reset();
    ShutdownThaiBreaker();  // the program's start opens the line breaker; a test that started it closes it
    ResetResourceArchivePath();
    ClearTextLayoutCache();
    ClearUpperTextCache();
    ClearAnimationDefinitions();
    ForgetMissingParticleTables();
    ForgetScriptNamedValues();
    // The GL state the program keeps (render path, programs, shader constants, render target,
    // framebuffer, stacks), as before the first window; the window tests' contexts are gone by now.
    ResetRenderer();
    ResetFontMaxTextureSize();
    HudShaker = Shaker();
    g_PulseTracker = AnimTracker(1.0f, true, true);

    // Input, screen, settings, sound and the console.
    ResetScreen();
    ResetInputMode();
    ResetGamepadState();
    TextBox::ResetInput();
    ForgetFontSizes();
    ResetLastShakeRumble();
    ResetUiSoundLog();
    // The settings' defaults; the run's active mutations live in the same store and stay through
    // ResetSettings (a settings load keeps them), so they are cleared here.
    ResetSettings();
    GetSettingsStore().mutations.clear();
    currentLanguage = 0;
    currentLanguageName.clear();
    SoundControl::Reset();
    Console::Reset();
    ResetFrameTimer();
    ResetPortraitFrames();
    // No crash report folder or version: the crash tests set their own.
    SetCrashReportLocation("", "");

    // The generator's state before any seed, as a fresh process has it.
    SeedRandom(1);
}

}  // namespace test_support
