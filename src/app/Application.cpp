#include "app/Application.h"

#include "actor/ModelManager.h"
#include "app/AppPriority.h"
#include "app/EndRequests.h"
#include "app/GameLoop.h"
#include "app/GamePrefs.h"
#include "app/Graphics.h"
#include "app/StartupSteps.h"
#include "arch/Dialog/Dialog.h"
#include "arch/Host/DisplayLoss.h"
#include "arch/LoadingWindow/LoadingWindow.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "arch/LowLevelWindow/SdlVideo.h"
#include "arch/PlatformHooks.h"
#include "core/Assert.h"
#include "core/CommandLine.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "input/InputQueue.h"
#include "input/LightsManager.h"
#include "network/NetworkSyncManager.h"
#include "profile/Bookkeeper.h"
#include "profile/CryptManager.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/operator/LibraryNotice.h"
#include "song/BannerCache.h"
#include "song/SongCacheIndex.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "sound/CoreSoundManager.h"
#include "theme/AnnouncerManager.h"
#include "theme/FontManager.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include <unistd.h>

namespace
{
int g_iPackagesLeftOut = 0;

void StartEngine(const char* szBuildTime)
{
    FILEMAN = new CoreFileManager;
    FILEMAN->MountInitialFilesystems();
    LOG = new CoreLog;
    PREFSMAN = new PrefsManager;
    ApplyLogPreferences();
    WriteLogHeader(szBuildTime);
    SetLifeStage(LifeStage::Starting);
    WarnOfUnknownArguments();
    RemoveStrayTempFiles();

    // A package may bring preference files of its own.
    BeginStartStep("mounting packages");
    g_iPackagesLeftOut = MountPackageFolders("TVL/");
    PREFSMAN->ReadGlobalPrefsFromDisk();
    ApplyLogPreferences();

    InitSdl();
    Dialog::Init();
    GAMESTATE = new GameState;
}

void LoadGameAndTheme()
{
    GAMEMAN = new GameManager;
    THEME = new ThemeManager;
    ANNOUNCER = new AnnouncerManager;
    NOTESKIN = new NoteSkinManager;
    ReadGamePrefsFromDisk(true);
}

void StartSound()
{
    if (PREFSMAN->m_iSoundWriteAhead != 0)
        LOG->Info("Sound writeahead has been overridden to %i", PREFSMAN->m_iSoundWriteAhead);
    SOUNDMAN = new CoreSoundManager;
    SOUNDMAN->Init(PREFSMAN->GetSoundDrivers());
    SOUNDMAN->SetPrefs(PREFSMAN->m_fSoundVolume);
    SOUND = new GameSoundManager;
}

void StartDevices()
{
    StartSound();
    BOOKKEEPER = new Bookkeeper;
    LIGHTSMAN = new LightsManager(PREFSMAN->m_sLightsDriver);
    INPUTFILTER = new InputFilter;
    INPUTMAPPER = new InputMapper;
    INPUTQUEUE = new InputQueue;
}

void LoadSongsAndProfiles(LoadingWindow* pWindow)
{
    SONGINDEX = new SongCacheIndex;
    BANNERCACHE = new BannerCache;
    SONGMAN = new SongManager;
    SONGMAN->InitAll(pWindow);

    CRYPTMAN = new CryptManager;
    MEMCARDMAN = new MemoryCardManager;
    PROFILEMAN = new ProfileManager;
    PROFILEMAN->Init();
    UNLOCKMAN = new UnlockSystem;
}

void LoadBehindSplash()
{
    BeginStartStep("opening the loading window");
    const std::unique_ptr<LoadingWindow> pWindow = MakeLoadingWindow();
    if (!pWindow)
        CoreException::Throw("Couldn't open any loading windows.\n%s", DescribeVideoDrivers().c_str());
    pWindow->Paint();

    BeginStartStep("looking at the machine");
    srand(time(nullptr));
    HOOKS->DumpDebugInfo();
    CheckSettingsChanged();

    BeginStartStep("loading the game and its theme");
    LoadGameAndTheme();
    BeginStartStep("starting the sound and the lights");
    StartDevices();
    BeginStartStep("loading songs and profiles");
    LoadSongsAndProfiles(pWindow.get());
    BeginStartStep("starting the network");
    NSMAN = new NetworkSyncManager(pWindow.get());
}

void HandleEarlyArguments()
{
    if (CStdStr sValue; GetCommandLineArgument("test", &sValue))
        LOG->Info("Test: \"%s\"", sValue.c_str());
}

void HandleLateArguments()
{
    if (GetCommandLineArgument("test2"))
        LOG->Info("Test2");
    if (GetCommandLineArgument("netip"))
        NSMAN->DisplayStartupStatus();
}

void OpenGameWindow()
{
    BeginStartStep("opening the window");
    StartGraphics();
    BeginStartStep("loading the banners and fonts");
    MODELMAN = new ModelManager;
    MODELMAN->m_bDelayedDelete = PREFSMAN->m_bDelayedModelDelete;
    SONGMAN->PreloadSongImages();
    INPUTMAN = new CoreInput;
    FONT = new FontManager;
    SCREENMAN = new ScreenManager;
}

void StartUp(const char* szBuildTime)
{
    StartEngine(szBuildTime);
    LoadBehindSplash();
    HandleEarlyArguments();
    OpenGameWindow();

    BeginStartStep("loading the first screen");
    BoostAppPriority();
    ResetToInitialScreen(true);
    TellWhatWasLeftOut(g_iPackagesLeftOut);
    CodeDetector::LoadCodes();
    SONGMAN->UpdateRankingCourses();
    HandleLateArguments();
}

// A manager's pointer stays valid while its destructor runs: what it owns may still call it.
template <typename... Managers>
void DeleteInOrder(Managers*&... pManagers)
{
    ((delete pManagers, pManagers = nullptr), ...);
}

// Start-up may have stopped anywhere, so any of these may be null.
void ShutDown()
{
    DeleteInOrder(SCREENMAN, NSMAN);
    DeleteInOrder(INPUTMAN, INPUTQUEUE, INPUTMAPPER, INPUTFILTER);
    DeleteInOrder(MODELMAN, PROFILEMAN, UNLOCKMAN, CRYPTMAN, MEMCARDMAN);
    DeleteInOrder(SONGMAN, BANNERCACHE, SONGINDEX, SOUND);
    DeleteInOrder(PREFSMAN, GAMESTATE, GAMEMAN, NOTESKIN, THEME, ANNOUNCER, BOOKKEEPER, LIGHTSMAN);
    DeleteInOrder(SOUNDMAN, FONT, TEXTUREMAN, DISPLAY);
    Dialog::Shutdown();
    SetLifeStage(LifeStage::Closed);
    DeleteInOrder(LOG, FILEMAN);
}

// What quitting keeps besides the game in progress, which the game loop ends, and the coins, which their keeper writes
// as it is deleted.
void SaveAtExit()
{
    static bool s_bSaved = false;
    if (std::exchange(s_bSaved, true))
        return;
    PREFSMAN->SaveGlobalPrefsToDisk();
    SaveGamePrefsToDisk();
}

// Keeps what quitting would have kept by now, which during the start is the coins alone. The main thread only; nothing
// may touch the window system, and the other threads are left as they are.
[[noreturn]] void LeaveForLostDisplay()
{
    if (GetLifeStage() == LifeStage::Running)
    {
        EndGameInProgress();
        SaveAtExit();
    }
    if (BOOKKEEPER)
        BOOKKEEPER->WriteToDisk();
    if (LOG)
        LOG->Flush();
    _exit(EXIT_FAILURE);
}

std::atomic<bool> g_bDisplayLost = false;

void OnDisplayLost(const CStdStr& sWhat, bool bMayReturn)
{
    {
        // Every connection breaks when the server goes, and the main thread must not leave before the first is told.
        static std::mutex s_Telling;
        const std::lock_guard lock(s_Telling);
        if (!g_bDisplayLost.exchange(true))
        {
            fprintf(stderr, "%s. The game ends.\n", sWhat.c_str());
            if (LOG)
                LOG->Warn("%s. The game ends.", sWhat.c_str());
        }
    }

    // The kernel gives the main thread the process's id.
    if (CoreThread::GetCurrentThreadID() == static_cast<uint64_t>(getpid()))
        LeaveForLostDisplay();
    ExitGame();
    if (bMayReturn)
        return;

    // The main thread leaves at the end of its frame. Should it not, waiting perhaps for this very thread, the process
    // ends without it.
    constexpr unsigned SECONDS_FOR_MAIN_TO_LEAVE = 10;
    sleep(SECONDS_FOR_MAIN_TO_LEAVE);
    _exit(EXIT_FAILURE);
}

// Gives the text of the fatal error that ended the run, if one did.
std::optional<CStdStr> Run(const char* szBuildTime)
{
    try
    {
        StartUp(szBuildTime);
        SetLifeStage(LifeStage::Running);
        GameLoop();
        SaveAtExit();
        // Another thread found the display gone, and had the loop end.
        if (g_bDisplayLost)
            LeaveForLostDisplay();
        return std::nullopt;
    }
    catch (const StartAbandoned&)
    {
        return std::nullopt;
    }
    catch (const CoreException& e)
    {
        return e.what();
    }
}

void ShowFatalError(const CStdStr& sText)
{
    if (g_bAutoRestart && !WasToldToEnd())
    {
        // The error box would have printed it.
        fprintf(stderr, "Error: %s\n", sText.c_str());
        HOOKS->RestartProgram();
    }
    Dialog::Error(sText);
}
} // namespace

int RunApplication(const char* szBuildTime)
{
    const EndSignals signals;
    HOOKS = MakePlatformHooks().release();
    SetDisplayLossHandler(OnDisplayLost);

    std::optional<CStdStr> FatalErrorText;
    try
    {
        FatalErrorText = Run(szBuildTime);
        SetLifeStage(LifeStage::Ending);
        ShutDown();
    }
    catch (const std::exception& e)
    {
        FAIL_M(e.what());
    }

    if (FatalErrorText)
        ShowFatalError(*FatalErrorText);
    DeleteInOrder(HOOKS);
    return FatalErrorText ? EXIT_FAILURE : EXIT_SUCCESS;
}
