#include "core/PrefsManager.h"

#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/Preference.h"
#include "core/StringUtil.h"
#include "file/IniFile.h"
#include "rules/CoinMode.h"
#include "rules/Grade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

PrefsManager* PREFSMAN = nullptr;
bool g_bAutoRestart = false;

namespace
{
constexpr const char* DEFAULTS_PATH = "Data/Defaults.ini";
constexpr const char* USER_PATH = "Data/Torvell.ini";
constexpr const char* STATIC_PATH = "Data/Static.ini";
constexpr const char* OPTIONS = "Options";
constexpr const char* DEFAULT_SOUND_DRIVERS = "DirectSound,DirectSound-sw,WaveOut";

struct StoredKey
{
    const char* szKey;
    std::variant<bool PrefsValues::*, int PrefsValues::*, float PrefsValues::*, CStdStr PrefsValues::*> pMember;
};

constexpr StoredKey OPTIONS_KEYS[] = {
    {"Windowed", &PrefsValues::m_bWindowed},
    {"DisplayWidth", &PrefsValues::m_iDisplayWidth},
    {"DisplayHeight", &PrefsValues::m_iDisplayHeight},
    {"DisplayColorDepth", &PrefsValues::m_iDisplayColorDepth},
    {"TextureColorDepth", &PrefsValues::m_iTextureColorDepth},
    {"MovieColorDepth", &PrefsValues::m_iMovieColorDepth},
    {"MaxTextureResolution", &PrefsValues::m_iMaxTextureResolution},
    {"RefreshRate", &PrefsValues::m_iRefreshRate},
    {"Vsync", &PrefsValues::m_bVsync},
    {"Interlaced", &PrefsValues::m_bInterlaced},
    {"PAL", &PrefsValues::m_bPAL},
    {"SmoothLines", &PrefsValues::m_bSmoothLines},
    {"TrilinearFiltering", &PrefsValues::m_bTrilinearFiltering},
    {"AnisotropicFiltering", &PrefsValues::m_bAnisotropicFiltering},
    {"ForceMipMaps", &PrefsValues::m_bForceMipMaps},
    {"VideoRenderers", &PrefsValues::m_sVideoRenderers},
    {"LastSeenVideoDriver", &PrefsValues::m_sLastSeenVideoDriver},
    {"AllowUnacceleratedRenderer", &PrefsValues::m_bAllowUnacceleratedRenderer},
    {"CenterImageTranslateX", &PrefsValues::m_iCenterImageTranslateX},
    {"CenterImageTranslateY", &PrefsValues::m_iCenterImageTranslateY},
    {"CenterImageScaleX", &PrefsValues::m_fCenterImageScaleX},
    {"CenterImageScaleY", &PrefsValues::m_fCenterImageScaleY},
    {"CelShadeModels", &PrefsValues::m_bCelShadeModels},
    {"DelayedTextureDelete", &PrefsValues::m_bDelayedTextureDelete},
    {"TexturePreload", &PrefsValues::m_bTexturePreload},
    {"DelayedScreenLoad", &PrefsValues::m_bDelayedScreenLoad},
    {"DelayedModelDelete", &PrefsValues::m_bDelayedModelDelete},
    {"BannerCache", &PrefsValues::m_iBannerCache},
    {"PalettedBannerCache", &PrefsValues::m_bPalettedBannerCache},
    {"MovieDrivers", &PrefsValues::m_sMovieDrivers},
    {"ThreadedMovieDecode", &PrefsValues::m_bThreadedMovieDecode},
    {"IgnoredMessageWindows", &PrefsValues::m_sIgnoredMessageWindows},
    {"DisableScreenSaver", &PrefsValues::m_bDisableScreenSaver},
    {"ConstantUpdateDeltaSeconds", &PrefsValues::m_fConstantUpdateDeltaSeconds},
    {"ShowStats", &PrefsValues::m_bShowStats},
    {"ShowBanners", &PrefsValues::m_bShowBanners},
    {"BackgroundMode", &PrefsValues::m_iBackgroundMode},
    {"NumBackgrounds", &PrefsValues::m_iNumBackgrounds},
    {"BGBrightness", &PrefsValues::m_fBGBrightness},
    {"ShowDanger", &PrefsValues::m_bShowDanger},
    {"ShowDancingCharacters", &PrefsValues::m_iShowDancingCharacters},
    {"ShowBeginnerHelper", &PrefsValues::m_bShowBeginnerHelper},
    {"ShowLyrics", &PrefsValues::m_bShowLyrics},
    {"ShowNative", &PrefsValues::m_bShowNative},
    {"HiddenSongs", &PrefsValues::m_bHiddenSongs},
    {"ShowSelectGroup", &PrefsValues::m_bShowSelectGroup},
    {"MusicWheelUsesSections", &PrefsValues::m_iMusicWheelUsesSections},
    {"MusicWheelSwitchSpeed", &PrefsValues::m_iMusicWheelSwitchSpeed},
    {"ShowSongOptions", &PrefsValues::m_iShowSongOptions},
    {"HowToPlay", &PrefsValues::m_bHowToPlay},
    {"Caution", &PrefsValues::m_bCaution},
    {"AttractSoundFrequency", &PrefsValues::m_iAttractSoundFrequency},
    {"HideDefaultNoteSkin", &PrefsValues::m_bHideDefaultNoteSkin},
    {"MenuTimer", &PrefsValues::m_bMenuTimer},
    {"NumArcadeStages", &PrefsValues::m_iNumArcadeStages},
    {"EventMode", &PrefsValues::m_bEventMode},
    {"AutoPlay", &PrefsValues::m_bAutoPlay},
    {"DelayedEscape", &PrefsValues::m_bDelayedEscape},
    {"ArcadeOptionsNavigation", &PrefsValues::m_bArcadeOptionsNavigation},
    {"UseDedicatedMenuButtons", &PrefsValues::m_bUseDedicatedMenuButtons},
    {"PickExtraStage", &PrefsValues::m_bPickExtraStage},
    {"AllowExtraStage", &PrefsValues::m_bAllowExtraStage},
    {"ComboContinuesBetweenSongs", &PrefsValues::m_bComboContinuesBetweenSongs},
    {"LongVerSeconds", &PrefsValues::m_fLongVerSeconds},
    {"MarathonVerSeconds", &PrefsValues::m_fMarathonVerSeconds},
    {"SoloSingle", &PrefsValues::m_bSoloSingle},
    {"Minimum1FullSongInCourses", &PrefsValues::m_bMinimum1FullSongInCourses},
    {"AutogenSteps", &PrefsValues::m_bAutogenSteps},
    {"AutogenGroupCourses", &PrefsValues::m_bAutogenGroupCourses},
    {"BreakComboToGetItem", &PrefsValues::m_bBreakComboToGetItem},
    {"LockCourseDifficulties", &PrefsValues::m_bLockCourseDifficulties},
    {"CourseSortOrder", &PrefsValues::m_iCourseSortOrder},
    {"MoveRandomToEnd", &PrefsValues::m_bMoveRandomToEnd},
    {"SubSortByNumSteps", &PrefsValues::m_bSubSortByNumSteps},
    {"EndlessBreakEnabled", &PrefsValues::m_bEndlessBreakEnabled},
    {"EndlessStagesUntilBreak", &PrefsValues::m_iEndlessStagesUntilBreak},
    {"EndlessBreakLength", &PrefsValues::m_iEndlessBreakLength},
    {"FastLoad", &PrefsValues::m_bFastLoad},
    {"JudgeWindowScale", &PrefsValues::m_fJudgeWindowScale},
    {"JudgeWindowAdd", &PrefsValues::m_fJudgeWindowAdd},
    {"JudgeWindowSecondsMarvelous", &PrefsValues::m_fJudgeWindowSecondsMarvelous},
    {"JudgeWindowSecondsPerfect", &PrefsValues::m_fJudgeWindowSecondsPerfect},
    {"JudgeWindowSecondsGreat", &PrefsValues::m_fJudgeWindowSecondsGreat},
    {"JudgeWindowSecondsGood", &PrefsValues::m_fJudgeWindowSecondsGood},
    {"JudgeWindowSecondsBoo", &PrefsValues::m_fJudgeWindowSecondsBoo},
    {"JudgeWindowSecondsOK", &PrefsValues::m_fJudgeWindowSecondsOK},
    {"JudgeWindowSecondsMine", &PrefsValues::m_fJudgeWindowSecondsMine},
    {"JudgeWindowSecondsAttack", &PrefsValues::m_fJudgeWindowSecondsAttack},
    {"MarvelousTiming", &PrefsValues::m_iMarvelousTiming},
    {"PadStickSeconds", &PrefsValues::m_fPadStickSeconds},
    {"GlobalOffsetSeconds", &PrefsValues::m_fGlobalOffsetSeconds},
    {"LifeDifficultyScale", &PrefsValues::m_fLifeDifficultyScale},
    {"LifeDeltaPercentChangeMarvelous", &PrefsValues::m_fLifeDeltaPercentChangeMarvelous},
    {"LifeDeltaPercentChangePerfect", &PrefsValues::m_fLifeDeltaPercentChangePerfect},
    {"LifeDeltaPercentChangeGreat", &PrefsValues::m_fLifeDeltaPercentChangeGreat},
    {"LifeDeltaPercentChangeGood", &PrefsValues::m_fLifeDeltaPercentChangeGood},
    {"LifeDeltaPercentChangeBoo", &PrefsValues::m_fLifeDeltaPercentChangeBoo},
    {"LifeDeltaPercentChangeMiss", &PrefsValues::m_fLifeDeltaPercentChangeMiss},
    {"LifeDeltaPercentChangeHitMine", &PrefsValues::m_fLifeDeltaPercentChangeHitMine},
    {"LifeDeltaPercentChangeOK", &PrefsValues::m_fLifeDeltaPercentChangeOK},
    {"LifeDeltaPercentChangeNG", &PrefsValues::m_fLifeDeltaPercentChangeNG},
    {"TugMeterPercentChangeMarvelous", &PrefsValues::m_fTugMeterPercentChangeMarvelous},
    {"TugMeterPercentChangePerfect", &PrefsValues::m_fTugMeterPercentChangePerfect},
    {"TugMeterPercentChangeGreat", &PrefsValues::m_fTugMeterPercentChangeGreat},
    {"TugMeterPercentChangeGood", &PrefsValues::m_fTugMeterPercentChangeGood},
    {"TugMeterPercentChangeBoo", &PrefsValues::m_fTugMeterPercentChangeBoo},
    {"TugMeterPercentChangeMiss", &PrefsValues::m_fTugMeterPercentChangeMiss},
    {"TugMeterPercentChangeHitMine", &PrefsValues::m_fTugMeterPercentChangeHitMine},
    {"TugMeterPercentChangeOK", &PrefsValues::m_fTugMeterPercentChangeOK},
    {"TugMeterPercentChangeNG", &PrefsValues::m_fTugMeterPercentChangeNG},
    {"RegenComboAfterFail", &PrefsValues::m_iRegenComboAfterFail},
    {"RegenComboAfterMiss", &PrefsValues::m_iRegenComboAfterMiss},
    {"MaxRegenComboAfterFail", &PrefsValues::m_iMaxRegenComboAfterFail},
    {"MaxRegenComboAfterMiss", &PrefsValues::m_iMaxRegenComboAfterMiss},
    {"TwoPlayerRecovery", &PrefsValues::m_bTwoPlayerRecovery},
    {"MercifulDrain", &PrefsValues::m_bMercifulDrain},
    {"ProgressiveLifebar", &PrefsValues::m_iProgressiveLifebar},
    {"ProgressiveStageLifebar", &PrefsValues::m_iProgressiveStageLifebar},
    {"ProgressiveNonstopLifebar", &PrefsValues::m_iProgressiveNonstopLifebar},
    {"SuperMeterPercentChangeMarvelous", &PrefsValues::m_fSuperMeterPercentChangeMarvelous},
    {"SuperMeterPercentChangePerfect", &PrefsValues::m_fSuperMeterPercentChangePerfect},
    {"SuperMeterPercentChangeGreat", &PrefsValues::m_fSuperMeterPercentChangeGreat},
    {"SuperMeterPercentChangeGood", &PrefsValues::m_fSuperMeterPercentChangeGood},
    {"SuperMeterPercentChangeBoo", &PrefsValues::m_fSuperMeterPercentChangeBoo},
    {"SuperMeterPercentChangeMiss", &PrefsValues::m_fSuperMeterPercentChangeMiss},
    {"SuperMeterPercentChangeHitMine", &PrefsValues::m_fSuperMeterPercentChangeHitMine},
    {"SuperMeterPercentChangeOK", &PrefsValues::m_fSuperMeterPercentChangeOK},
    {"SuperMeterPercentChangeNG", &PrefsValues::m_fSuperMeterPercentChangeNG},
    {"MercifulSuperMeter", &PrefsValues::m_bMercifulSuperMeter},
    {"PercentScoreWeightMarvelous", &PrefsValues::m_iPercentScoreWeightMarvelous},
    {"PercentScoreWeightPerfect", &PrefsValues::m_iPercentScoreWeightPerfect},
    {"PercentScoreWeightGreat", &PrefsValues::m_iPercentScoreWeightGreat},
    {"PercentScoreWeightGood", &PrefsValues::m_iPercentScoreWeightGood},
    {"PercentScoreWeightBoo", &PrefsValues::m_iPercentScoreWeightBoo},
    {"PercentScoreWeightMiss", &PrefsValues::m_iPercentScoreWeightMiss},
    {"PercentScoreWeightHitMine", &PrefsValues::m_iPercentScoreWeightHitMine},
    {"PercentScoreWeightOK", &PrefsValues::m_iPercentScoreWeightOK},
    {"PercentScoreWeightNG", &PrefsValues::m_iPercentScoreWeightNG},
    {"GradeWeightMarvelous", &PrefsValues::m_iGradeWeightMarvelous},
    {"GradeWeightPerfect", &PrefsValues::m_iGradeWeightPerfect},
    {"GradeWeightGreat", &PrefsValues::m_iGradeWeightGreat},
    {"GradeWeightGood", &PrefsValues::m_iGradeWeightGood},
    {"GradeWeightBoo", &PrefsValues::m_iGradeWeightBoo},
    {"GradeWeightMiss", &PrefsValues::m_iGradeWeightMiss},
    {"GradeWeightHitMine", &PrefsValues::m_iGradeWeightHitMine},
    {"GradeWeightOK", &PrefsValues::m_iGradeWeightOK},
    {"GradeWeightNG", &PrefsValues::m_iGradeWeightNG},
    {"NumGradeTiersUsed", &PrefsValues::m_iNumGradeTiersUsed},
    {"GradeTier02IsAllPerfects", &PrefsValues::m_bGradeTier02IsAllPerfects},
    {"DancePointsForOni", &PrefsValues::m_bDancePointsForOni},
    {"PercentageScoring", &PrefsValues::m_bPercentageScoring},
    {"ScoringType", &PrefsValues::m_iScoringType},
    {"MinPercentageForMachineSongHighScore", &PrefsValues::m_fMinPercentageForMachineSongHighScore},
    {"MinPercentageForMachineCourseHighScore", &PrefsValues::m_fMinPercentageForMachineCourseHighScore},
    {"Disqualification", &PrefsValues::m_bDisqualification},
    {"GetRankingName", &PrefsValues::m_iGetRankingName},
    {"CoursesToShowRanking", &PrefsValues::m_sCoursesToShowRanking},
    {"MaxHighScoresPerListForMachine", &PrefsValues::m_iMaxHighScoresPerListForMachine},
    {"MaxHighScoresPerListForPlayer", &PrefsValues::m_iMaxHighScoresPerListForPlayer},
    {"CoinMode", &PrefsValues::m_iCoinMode},
    {"CoinsPerCredit", &PrefsValues::m_iCoinsPerCredit},
    {"Premium", &PrefsValues::m_iPremium},
    {"DelayedCreditsReconcile", &PrefsValues::m_bDelayedCreditsReconcile},
    {"SoundDrivers", &PrefsValues::m_sSoundDrivers},
    {"SoundDevice", &PrefsValues::m_sSoundDevice},
    {"SoundWriteAhead", &PrefsValues::m_iSoundWriteAhead},
    {"SoundVolume", &PrefsValues::m_fSoundVolume},
    {"SoundResampleQuality", &PrefsValues::m_iSoundResampleQuality},
    {"ThreadedInput", &PrefsValues::m_bThreadedInput},
    {"AutoMapJoysticks", &PrefsValues::m_bAutoMapJoysticks},
    {"LastSeenInputDevices", &PrefsValues::m_sLastSeenInputDevices},
    {"LightsDriver", &PrefsValues::m_sLightsDriver},
    {"LightsStepsDifficulty", &PrefsValues::m_sLightsStepsDifficulty},
    {"BlinkGameplayButtonLightsOnNote", &PrefsValues::m_bBlinkGameplayButtonLightsOnNote},
    {"MachineName", &PrefsValues::m_sMachineName},
    {"Language", &PrefsValues::m_sLanguage},
    {"FirstRun", &PrefsValues::m_bFirstRun},
    {"LastSeenMemory", &PrefsValues::m_iLastSeenMemory},
    {"BoostAppPriority", &PrefsValues::m_iBoostAppPriority},
    {"ScreenTestMode", &PrefsValues::m_bScreenTestMode},
    {"SignProfileData", &PrefsValues::m_bSignProfileData},
    {"ProductID", &PrefsValues::m_iProductID},
    {"MemoryCards", &PrefsValues::m_bMemoryCards},
    {"MemoryCardProfileSubdir", &PrefsValues::m_sMemoryCardProfileSubdir},
};

constexpr StoredKey EDITOR_KEYS[] = {
    {"ShowBGChangesPlay", &PrefsValues::m_bShowBGChangesPlay},
};

constexpr StoredKey DEBUG_KEYS[] = {
    {"LogToDisk", &PrefsValues::m_bLogToDisk},
    {"ForceLogFlush", &PrefsValues::m_bForceLogFlush},
    {"ShowLogOutput", &PrefsValues::m_bShowLogOutput},
    {"Timestamping", &PrefsValues::m_bTimestamping},
    {"LogSkips", &PrefsValues::m_bLogSkips},
    {"LogCheckpoints", &PrefsValues::m_bLogCheckpoints},
    {"ShowLoadingWindow", &PrefsValues::m_bShowLoadingWindow},
};

// Calls Visit(section, key, value) for everything that is both read and written.
template <typename Values, typename Visitor>
void ForEachStoredValue(Values& values, Visitor Visit)
{
    const auto VisitGroup = [&](PrefsGroup group, std::span<const StoredKey> aKeys)
    {
        for (const StoredKey& key : aKeys)
            std::visit([&](auto pMember) { Visit(PrefsGroupToSection(group), key.szKey, values.*pMember); },
                       key.pMember);
    };
    VisitGroup(PREFS_OPTIONS, OPTIONS_KEYS);
    VisitGroup(PREFS_EDITOR, EDITOR_KEYS);
    VisitGroup(PREFS_DEBUG, DEBUG_KEYS);
    Visit(OPTIONS, "AutoRestart", g_bAutoRestart);

    for (int i = 0; i < PrefsValues::GRADE_TIER_COUNT; ++i)
        Visit(OPTIONS, "GradePercent" + GradeToTierName(i), values.m_fGradePercentTier[i]);

    for (int i = 0; i < PrefsValues::PLAYER_COUNT; ++i)
    {
        Visit(OPTIONS, FormatString("DefaultLocalProfileIDP%d", i + 1), values.m_sDefaultLocalProfileID[i]);
        Visit(OPTIONS, FormatString("MemoryCardOsMountPointP%d", i + 1), values.m_sMemoryCardOsMountPoint[i]);
        Visit(OPTIONS, FormatString("MemoryCardUsbBusP%d", i + 1), values.m_iMemoryCardUsbBus[i]);
        Visit(OPTIONS, FormatString("MemoryCardUsbPortP%d", i + 1), values.m_iMemoryCardUsbPort[i]);
        Visit(OPTIONS, FormatString("MemoryCardUsbLevelP%d", i + 1), values.m_iMemoryCardUsbLevel[i]);
    }
}

// Numbers that no options screen offers, which a file edited by hand may hold, and which would stop the game later:
// a song too long for any stage, no stage at all, a course order without a colour, sound amplified into noise.
struct Limits
{
    const char* szKey;
    std::variant<int PrefsValues::*, float PrefsValues::*> pMember;
    float fLowest, fHighest;
};

const Limits LIMITS[] = {
    {"NumArcadeStages", &PrefsValues::m_iNumArcadeStages, 1, std::numeric_limits<float>::max()},
    {"CourseSortOrder", &PrefsValues::m_iCourseSortOrder, 0, 3},
    {"LongVerSeconds", &PrefsValues::m_fLongVerSeconds, std::numeric_limits<float>::min(),
     std::numeric_limits<float>::max()},
    {"MarathonVerSeconds", &PrefsValues::m_fMarathonVerSeconds, std::numeric_limits<float>::min(),
     std::numeric_limits<float>::max()},
    {"SoundVolume", &PrefsValues::m_fSoundVolume, 0, 1},
};

CStdStr Describe(int iValue)
{
    return FormatString("%d", iValue);
}

CStdStr Describe(float fValue)
{
    return FormatString("%g", static_cast<double>(fValue));
}

void Repair(const CStdStr& sPath, const CStdStr& sKey, const CStdStr& sValue, const CStdStr& sReplacement)
{
    if (LOG)
        LOG->Warn("%s: %s=%s makes no sense; using %s.", sPath.c_str(), sKey.c_str(), sValue.c_str(),
                  sReplacement.c_str());
}

void KeepWithinLimits(PrefsValues& values, const CStdStr& sPath)
{
    static const PrefsValues DEFAULTS;
    for (const Limits& limits : LIMITS)
        std::visit(
            [&](auto pMember)
            {
                auto& value = values.*pMember;
                if (value >= limits.fLowest && value <= limits.fHighest)
                    return;
                const CStdStr sValue = Describe(value);
                value = DEFAULTS.*pMember;
                Repair(sPath, limits.szKey, sValue, Describe(value));
            },
            limits.pMember);
}

// These stay out of the user's file until they are changed, so that a later version can choose better defaults.
void DropUnchangedDeviceKeys(const PrefsValues& values, IniFile& ini)
{
    if (values.m_sSoundDrivers == DEFAULT_SOUND_DRIVERS)
        ini.DeleteValue(OPTIONS, "SoundDrivers");
    if (values.m_fSoundVolume == PrefsValues::DEFAULT_SOUND_VOLUME)
        ini.DeleteValue(OPTIONS, "SoundVolume");
    if (values.m_sLightsDriver == PrefsValues::DEFAULT_LIGHTS_DRIVER)
        ini.DeleteValue(OPTIONS, "LightsDriver");
    if (values.m_sMovieDrivers == PrefsValues::DEFAULT_MOVIE_DRIVERS)
        ini.DeleteValue(OPTIONS, "MovieDrivers");
}
} // namespace

CStdStr GradeToTierName(int iGrade)
{
    switch (iGrade)
    {
    case GRADE_FAILED: return "Failed";
    case GRADE_NO_DATA: return "NoData";
    default: return FormatString("Tier%02d", iGrade + 1);
    }
}

PrefsManager::PrefsManager()
{
    Init();
    ReadGlobalPrefsFromDisk();
}

void PrefsManager::Init()
{
    static_cast<PrefsValues&>(*this) = PrefsValues();
    g_bAutoRestart = false;
    PreferenceBase::LoadAllDefaults();
}

void PrefsManager::ReadGlobalPrefsFromDisk()
{
    for (const char* szPath : {DEFAULTS_PATH, USER_PATH, STATIC_PATH})
        ReadPrefsFromFile(szPath);
}

void PrefsManager::ReadPrefsFromFile(const CStdStr& sPath)
{
    IniFile ini;
    if (!ini.ReadFile(sPath))
        return;

    ForEachStoredValue(*this,
                       [&](const char* szSection, const CStdStr& sKey, auto& value)
                       {
                           auto read = value;
                           if (!ini.GetValue(szSection, sKey, read))
                               return;
                           if constexpr (std::is_same_v<decltype(read), float>)
                               if (!std::isfinite(read))
                                   return Repair(sPath, sKey, Describe(read), Describe(value));
                           value = read;
                       });

    m_iCoinsPerCredit = std::max(m_iCoinsPerCredit, 1);
    KeepWithinLimits(*this, sPath);
    m_bEasterEggs = false;
    m_bUseUnlockSystem = true;
    for (CStdStr& sMountPoint : m_sMemoryCardOsMountPoint)
        ConvertBackslashes(sMountPoint);

    PreferenceBase::ReadAllFrom(ini);
}

bool PrefsManager::SaveGlobalPrefsToDisk() const
{
    IniFile ini;
    ForEachStoredValue(*this, [&ini](const char* szSection, const CStdStr& sKey, const auto& value)
                       { ini.SetValue(szSection, sKey, value); });
    DropUnchangedDeviceKeys(*this, ini);
    ini.SetValue(OPTIONS, "EasterEggs", false);
    ini.SetValue(OPTIONS, "UseUnlockSystem", true);
    PreferenceBase::WriteAllTo(ini);
    return ini.WriteFile(USER_PATH);
}

bool PrefsManager::ResetToFactoryDefaults()
{
    Init();
    m_bFirstRun = false;
    ReadPrefsFromFile(DEFAULTS_PATH);
    ReadPrefsFromFile(STATIC_PATH);
    return SaveGlobalPrefsToDisk();
}

int PrefsManager::GetCoinMode() const
{
    // The file may have been edited by hand.
    if (m_iCoinMode < COIN_HOME || m_iCoinMode >= NUM_COIN_MODES)
        return COIN_HOME;
    return m_bEventMode && m_iCoinMode == COIN_PAY ? int{COIN_FREE} : m_iCoinMode;
}

int PrefsManager::GetPremium() const
{
    return m_bEventMode ? 0 : m_iPremium;
}

CStdStr PrefsManager::GetSoundDrivers() const
{
    // A list of nothing but commas names no driver either.
    return SplitString(m_sSoundDrivers, ",").empty() ? DEFAULT_SOUND_DRIVERS : m_sSoundDrivers;
}
