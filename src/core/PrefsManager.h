#pragma once

#include "core/CStdStr.h"

#include <array>
#include <set>
#include <vector>

class IniFile;

// Every user and operator setting with its built-in default. A member is named after its key in the preference
// files. Settings with several choices are plain numbers, whose meaning belongs to the code that uses them. What
// each number may be, and what it becomes otherwise, stands beside its key in the table of keys that reads them.
struct PrefsValues
{
    static constexpr int PLAYER_COUNT = 2;
    static constexpr int GRADE_TIER_COUNT = 20;
    static constexpr const char* DEFAULT_MOVIE_DRIVERS = "FFMpeg,Null";
    static constexpr const char* DEFAULT_LIGHTS_DRIVER = "Null";
    static constexpr float DEFAULT_SOUND_VOLUME = 1.0f;

    // Display and renderer
    bool m_bWindowed = false;
    int m_iDisplayWidth = 640;
    int m_iDisplayHeight = 480;
    int m_iDisplayColorDepth = 16;
    int m_iTextureColorDepth = 16;
    int m_iMovieColorDepth = 16;
    int m_iMaxTextureResolution = 2048;
    int m_iRefreshRate = 0;
    bool m_bVsync = true;
    bool m_bInterlaced = false;
    bool m_bPAL = false;
    bool m_bSmoothLines = false;
    bool m_bTrilinearFiltering = false;
    bool m_bAnisotropicFiltering = false;
    bool m_bForceMipMaps = false;
    CStdStr m_sVideoRenderers;
    CStdStr m_sLastSeenVideoDriver;
    bool m_bAllowUnacceleratedRenderer = false;
    int m_iCenterImageTranslateX = 0;
    int m_iCenterImageTranslateY = 0;
    float m_fCenterImageScaleX = 1.0f;
    float m_fCenterImageScaleY = 1.0f;
    bool m_bCelShadeModels = false;
    bool m_bDelayedTextureDelete = true;
    bool m_bTexturePreload = false;
    bool m_bDelayedScreenLoad = false;
    bool m_bDelayedModelDelete = false;
    int m_iBannerCache = 1; // 0 off, 1 reduced banners, 2 full banners
    bool m_bPalettedBannerCache = false;
    CStdStr m_sMovieDrivers = DEFAULT_MOVIE_DRIVERS;
    bool m_bThreadedMovieDecode = true;
    CStdStr m_sIgnoredMessageWindows = "FRAME_DIMENSIONS_WARNING";
    bool m_bDisableScreenSaver = true;
    float m_fConstantUpdateDeltaSeconds = 0.0f;

    // Gameplay presentation
    bool m_bShowStats = false;
    bool m_bShowBanners = true;
    int m_iBackgroundMode = 1;
    int m_iNumBackgrounds = 8;
    float m_fBGBrightness = 0.8f;
    bool m_bShowDanger = true;
    int m_iShowDancingCharacters = 1; // 0 off, 1 random, 2 select
    bool m_bShowBeginnerHelper = false;
    bool m_bShowLyrics = true;
    bool m_bShowNative = true;
    bool m_bHiddenSongs = false;
    bool m_bShowSelectGroup = true;
    int m_iMusicWheelUsesSections = 1;
    int m_iMusicWheelSwitchSpeed = 10;
    int m_iShowSongOptions = 1; // 0 hide, 1 show, -1 ask
    bool m_bHowToPlay = true;
    bool m_bCaution = true;
    int m_iAttractSoundFrequency = 1;
    bool m_bHideDefaultNoteSkin = false;

    // Game flow and menus
    bool m_bMenuTimer = true;
    int m_iNumArcadeStages = 3;
    bool m_bEventMode = false;
    bool m_bAutoPlay = false;
    bool m_bDelayedEscape = true;
    bool m_bArcadeOptionsNavigation = false;
    bool m_bUseDedicatedMenuButtons = false;
    bool m_bPickExtraStage = false;
    bool m_bAllowExtraStage = true;
    bool m_bComboContinuesBetweenSongs = false;
    float m_fLongVerSeconds = 150.0f;
    float m_fMarathonVerSeconds = 300.0f;
    bool m_bSoloSingle = true;
    bool m_bMinimum1FullSongInCourses = false;
    bool m_bAutogenSteps = true;
    bool m_bAutogenGroupCourses = true;
    bool m_bBreakComboToGetItem = false;
    bool m_bLockCourseDifficulties = true;
    int m_iCourseSortOrder = 0;
    bool m_bMoveRandomToEnd = false;
    bool m_bSubSortByNumSteps = false;
    bool m_bEndlessBreakEnabled = true;
    int m_iEndlessStagesUntilBreak = 5;
    int m_iEndlessBreakLength = 5;
    bool m_bFastLoad = true;

    // Judgment windows
    float m_fJudgeWindowScale = 1.0f;
    float m_fJudgeWindowAdd = 0.0f;
    float m_fJudgeWindowSecondsMarvelous = 0.025f;
    float m_fJudgeWindowSecondsPerfect = 0.045f;
    float m_fJudgeWindowSecondsGreat = 0.09f;
    float m_fJudgeWindowSecondsGood = 0.1f;
    float m_fJudgeWindowSecondsBoo = 0.2f;
    float m_fJudgeWindowSecondsOK = 0.15f;
    float m_fJudgeWindowSecondsMine = 0.09f;
    float m_fJudgeWindowSecondsAttack = 0.1f;
    int m_iMarvelousTiming = 2;
    float m_fPadStickSeconds = 0.0f;
    float m_fGlobalOffsetSeconds = 0.0f;

    // Life and meters
    float m_fLifeDifficultyScale = 1.0f;
    float m_fLifeDeltaPercentChangeMarvelous = 0.008f;
    float m_fLifeDeltaPercentChangePerfect = 0.008f;
    float m_fLifeDeltaPercentChangeGreat = 0.003f;
    float m_fLifeDeltaPercentChangeGood = 0.0f;
    float m_fLifeDeltaPercentChangeBoo = -0.03f;
    float m_fLifeDeltaPercentChangeMiss = -0.06f;
    float m_fLifeDeltaPercentChangeHitMine = -0.16f;
    float m_fLifeDeltaPercentChangeOK = 0.0f;
    float m_fLifeDeltaPercentChangeNG = 0.0f;
    float m_fTugMeterPercentChangeMarvelous = 0.01f;
    float m_fTugMeterPercentChangePerfect = 0.008f;
    float m_fTugMeterPercentChangeGreat = 0.004f;
    float m_fTugMeterPercentChangeGood = 0.0f;
    float m_fTugMeterPercentChangeBoo = -0.01f;
    float m_fTugMeterPercentChangeMiss = -0.02f;
    float m_fTugMeterPercentChangeHitMine = -0.04f;
    float m_fTugMeterPercentChangeOK = 0.008f;
    float m_fTugMeterPercentChangeNG = -0.02f;
    int m_iRegenComboAfterFail = 10;
    int m_iRegenComboAfterMiss = 5;
    int m_iMaxRegenComboAfterFail = 10;
    int m_iMaxRegenComboAfterMiss = 10;
    bool m_bTwoPlayerRecovery = true;
    bool m_bMercifulDrain = true;
    int m_iProgressiveLifebar = 0;
    int m_iProgressiveStageLifebar = 0;
    int m_iProgressiveNonstopLifebar = 0;
    float m_fSuperMeterPercentChangeMarvelous = 0.05f;
    float m_fSuperMeterPercentChangePerfect = 0.04f;
    float m_fSuperMeterPercentChangeGreat = 0.02f;
    float m_fSuperMeterPercentChangeGood = 0.0f;
    float m_fSuperMeterPercentChangeBoo = 0.0f;
    float m_fSuperMeterPercentChangeMiss = -0.2f;
    float m_fSuperMeterPercentChangeHitMine = -0.4f;
    float m_fSuperMeterPercentChangeOK = 0.04f;
    float m_fSuperMeterPercentChangeNG = -0.2f;
    bool m_bMercifulSuperMeter = true;

    // Scoring, grades and records
    int m_iPercentScoreWeightMarvelous = 4;
    int m_iPercentScoreWeightPerfect = 3;
    int m_iPercentScoreWeightGreat = 2;
    int m_iPercentScoreWeightGood = 0;
    int m_iPercentScoreWeightBoo = -1;
    int m_iPercentScoreWeightMiss = -2;
    int m_iPercentScoreWeightHitMine = -2;
    int m_iPercentScoreWeightOK = 3;
    int m_iPercentScoreWeightNG = -2;
    int m_iGradeWeightMarvelous = 2;
    int m_iGradeWeightPerfect = 2;
    int m_iGradeWeightGreat = 1;
    int m_iGradeWeightGood = 0;
    int m_iGradeWeightBoo = -4;
    int m_iGradeWeightMiss = -8;
    int m_iGradeWeightHitMine = -8;
    int m_iGradeWeightOK = 4;
    int m_iGradeWeightNG = -2;
    int m_iNumGradeTiersUsed = 7;
    bool m_bGradeTier02IsAllPerfects = true;
    bool m_bDancePointsForOni = false;
    bool m_bPercentageScoring = false;
    int m_iScoringType = 0;
    float m_fMinPercentageForMachineSongHighScore = 0.5f;
    float m_fMinPercentageForMachineCourseHighScore = 0.001f;
    bool m_bDisqualification = false;
    int m_iGetRankingName = 1; // 0 never, 1 always, 2 by the course list
    CStdStr m_sCoursesToShowRanking;
    int m_iMaxHighScoresPerListForMachine = 10;
    int m_iMaxHighScoresPerListForPlayer = 3;

    // Coins and credits
    int m_iCoinMode = 0; // a CoinMode; see GetCoinMode
    int m_iCoinsPerCredit = 1;
    int m_iPremium = 0; // 0 none, 1 doubles, 2 joint; see GetPremium
    bool m_bDelayedCreditsReconcile = false;

    // Sound
    CStdStr m_sSoundDrivers; // see GetSoundDrivers
    CStdStr m_sSoundDevice;
    int m_iSoundWriteAhead = 0; // frames; 0 leaves it to the driver
    float m_fSoundVolume = DEFAULT_SOUND_VOLUME;
    int m_iSoundResampleQuality = 1; // 0 fast, 1 good, 2 high quality

    // Input and lights
    bool m_bThreadedInput = true;
    bool m_bAutoMapJoysticks = true;
    CStdStr m_sLastSeenInputDevices;
    CStdStr m_sLightsDriver = DEFAULT_LIGHTS_DRIVER;
    CStdStr m_sLightsStepsDifficulty = "medium";
    bool m_bBlinkGameplayButtonLightsOnNote = false;

    // Machine, profiles and memory cards
    CStdStr m_sMachineName = "NoName";
    CStdStr m_sLanguage;
    bool m_bFirstRun = true;
    int m_iLastSeenMemory = 0;
    int m_iBoostAppPriority = -1;
    bool m_bScreenTestMode = false;
    bool m_bSignProfileData = false;
    int m_iProductID = 1;
    bool m_bMemoryCards = false;
    CStdStr m_sMemoryCardProfileSubdir = "Torvell 2";

    // Editor
    bool m_bShowBGChangesPlay = false;

    // Debug
    bool m_bLogToDisk = true;
    bool m_bForceLogFlush = false;
    bool m_bShowLogOutput = false;
    bool m_bTimestamping = false;
    bool m_bLogSkips = false;
    bool m_bLogCheckpoints = false;
    bool m_bShowLoadingWindow = true;

    // The least share of the grade points that earns each tier, best first
    std::array<float, GRADE_TIER_COUNT> m_fGradePercentTier = {1.0f, 0.95f, 0.84f, 0.73f, 0.62f, 0.51f, -99999.0f};

    // By player number; an empty mount point or -1 accepts any card
    std::array<CStdStr, PLAYER_COUNT> m_sDefaultLocalProfileID;
    std::array<CStdStr, PLAYER_COUNT> m_sMemoryCardOsMountPoint;
    std::array<int, PLAYER_COUNT> m_iMemoryCardUsbBus = {-1, -1};
    std::array<int, PLAYER_COUNT> m_iMemoryCardUsbPort = {-1, -1};
    std::array<int, PLAYER_COUNT> m_iMemoryCardUsbLevel = {-1, -1};

    // Kept for each game in Data/GamePrefs.ini, not in the global files
    CStdStr m_sDefaultModifiers;

    // Reading a preference file puts these two back, whatever it says
    bool m_bEasterEggs = false;
    bool m_bUseUnlockSystem = true;
};

// The settings and their files: Data/Defaults.ini, then the user's Data/Torvell.ini, then Data/Static.ini, each
// overriding the one before key by key. Only the user's file is written, and only on request.
// Members are changed on the main thread only.
class PrefsManager : public PrefsValues
{
public:
    PrefsManager();

    // Sets everything, including each Preference, to its built-in default.
    void Init();

    void ReadGlobalPrefsFromDisk();

    // A file that is missing or unreadable changes nothing. A number outside the range that play can live with
    // gives way to its default or to the nearest bound, with one warning.
    void ReadPrefsFromFile(const CStdStr& sPath);
    // False, with a warning, when the file was not written; the old one then stays.
    bool SaveGlobalPrefsToDisk() const;

    // Forgets the user's settings, on disk too unless the save fails.
    bool ResetToFactoryDefaults();

    // The settings in effect: event mode makes pay mode free and turns the premium off.
    int GetCoinMode() const;
    int GetPremium() const;

    CStdStr GetSoundDrivers() const;

private:
    // Warns of each line that names no setting, with the setting that it most likely meant, up to a few lines a
    // file and then a count of the rest. Those of the user's file are all kept, to be written back as they stand.
    void CheckForUnknownLines(const IniFile& ini);
    // Tells of a number that gave way, once however often the files are read.
    void WarnOnce(const CStdStr& sWarning);
    void GiveHeldWarnings();

    struct UnknownLine
    {
        CStdStr sSection, sKey, sValue;
    };
    std::vector<UnknownLine> m_UnknownLines;

    std::set<CStdStr> m_asWarningsGiven;
    // Start-up reads the files before the log has files to write to; what that read finds waits for the next.
    bool m_bHoldWarnings = false;
    std::vector<CStdStr> m_asHeldWarnings;
};

extern PrefsManager* PREFSMAN;

// The setting "AutoRestart". It stands apart because the error and crash handlers read it after PREFSMAN is gone.
extern bool g_bAutoRestart;

// "Tier01" to "Tier20", "Failed" or "NoData".
CStdStr GradeToTierName(int iGrade);
