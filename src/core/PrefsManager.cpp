/*
 * Loads, checks, repairs and saves the game's settings. Tables tie each key to a member of
 * PrefsValues, and ForEachStoredValue walks them for reading and writing alike, so both share one
 * list. At the start the built-in defaults are set, then up to three files are read over them, and
 * each number is checked against its range on the way in. Lines that name no setting are warned
 * of, and those from the user's file are remembered and written back by a save. Warnings can be
 * held back until the log is ready for them.
 */
#include "core/PrefsManager.h"

#include "core/Assert.h"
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
#include <optional>
#include <utility>
#include <variant>

PrefsManager* PREFSMAN = nullptr;
// Stored with the settings but no member of PrefsValues, so Init resets it and ForEachStoredValue
// visits it by hand.
bool g_bAutoRestart = false;

namespace
{
// Read in this order, each file overriding the keys that an earlier one gave, so the static file
// has the last word. Only the user's file is written.
constexpr const char* DEFAULTS_PATH = "Data/Defaults.ini";
constexpr const char* USER_PATH = "Data/Torvell.ini";
constexpr const char* STATIC_PATH = "Data/Static.ini";
constexpr const char* OPTIONS = "Options";
// Serves twice: GetSoundDrivers falls back to it when the list names nothing, and a save leaves
// the key out while the setting equals it.
constexpr const char* DEFAULT_SOUND_DRIVERS = "DirectSound,DirectSound-sw,WaveOut";
// A file of thousands of lines that are no settings, such as one that is not a settings file at all, is told of
// by its first lines and a count; the rest would only bury the log.
constexpr int MOST_UNKNOWN_LINES_TOLD = 20;

// What a number outside its range becomes: the built-in default, or the nearest bound where a number beyond it
// still tells what was meant (a longer buffer, more records kept, full volume).
enum Repair
{
    TO_DEFAULT,
    TO_BOUND
};

// The numbers that play can live with. Every value an options screen offers lies inside, with room to spare for
// what an operator may tune by hand.
struct Range
{
    double fLowest, fHighest;
    Repair repair = TO_DEFAULT;
};

constexpr double MOST = std::numeric_limits<int>::max();

// A switch or a text is taken as written; a number must have its range.
struct StoredKey
{
    using Member = std::variant<bool PrefsValues::*, int PrefsValues::*, float PrefsValues::*, CStdStr PrefsValues::*>;

    // The overloads demand a range for an int or a float and refuse one for a switch or a text, so
    // a table line that gets this wrong does not compile. ReadPrefsFromFile asserts the same rule.
    constexpr StoredKey(const char* szName, bool PrefsValues::*p) : szKey(szName), pMember(p) {}
    constexpr StoredKey(const char* szName, CStdStr PrefsValues::*p) : szKey(szName), pMember(p) {}
    constexpr StoredKey(const char* szName, int PrefsValues::*p, Range r) : szKey(szName), pMember(p), range(r) {}
    constexpr StoredKey(const char* szName, float PrefsValues::*p, Range r) : szKey(szName), pMember(p), range(r) {}

    const char* szKey;
    Member pMember;
    std::optional<Range> range;
};

// Neither names a repair, so a value outside goes back to its default: a weight of 2000 does not
// become 1000.
constexpr Range METER_CHANGE = {-10, 10};
constexpr Range JUDGMENT_WEIGHT = {-1000, 1000};

// The nine keys that a meter or a score has for the judgments, one for each, all in one range.
// clang-format off
#define JUDGMENT_KEY(PREFIX, TYPE, JUDGMENT, RANGE) {#PREFIX #JUDGMENT, &PrefsValues::m_##TYPE##PREFIX##JUDGMENT, RANGE}
// The prefix makes both the key and the member's name, so the two must agree:
// PER_JUDGMENT(GradeWeight, i, JUDGMENT_WEIGHT) starts with the key "GradeWeightMarvelous" for
// m_iGradeWeightMarvelous.
#define PER_JUDGMENT(PREFIX, TYPE, RANGE)                                                                             \
    JUDGMENT_KEY(PREFIX, TYPE, Marvelous, RANGE), JUDGMENT_KEY(PREFIX, TYPE, Perfect, RANGE),                         \
    JUDGMENT_KEY(PREFIX, TYPE, Great, RANGE), JUDGMENT_KEY(PREFIX, TYPE, Good, RANGE),                                \
    JUDGMENT_KEY(PREFIX, TYPE, Boo, RANGE), JUDGMENT_KEY(PREFIX, TYPE, Miss, RANGE),                                  \
    JUDGMENT_KEY(PREFIX, TYPE, HitMine, RANGE), JUDGMENT_KEY(PREFIX, TYPE, OK, RANGE),                                \
    JUDGMENT_KEY(PREFIX, TYPE, NG, RANGE)
// clang-format on

constexpr StoredKey OPTIONS_KEYS[] = {
    {"Windowed", &PrefsValues::m_bWindowed},
    {"DisplayWidth", &PrefsValues::m_iDisplayWidth, {320, 16384}},
    {"DisplayHeight", &PrefsValues::m_iDisplayHeight, {240, 16384}},
    {"DisplayColorDepth", &PrefsValues::m_iDisplayColorDepth, {16, 32}},
    {"TextureColorDepth", &PrefsValues::m_iTextureColorDepth, {16, 32}},
    {"MovieColorDepth", &PrefsValues::m_iMovieColorDepth, {16, 32}},
    {"MaxTextureResolution", &PrefsValues::m_iMaxTextureResolution, {64, 16384, TO_BOUND}},
    {"RefreshRate", &PrefsValues::m_iRefreshRate, {0, 500}},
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
    {"CenterImageTranslateX", &PrefsValues::m_iCenterImageTranslateX, {-640, 640}},
    {"CenterImageTranslateY", &PrefsValues::m_iCenterImageTranslateY, {-480, 480}},
    {"CenterImageScaleX", &PrefsValues::m_fCenterImageScaleX, {0.1, 10}},
    {"CenterImageScaleY", &PrefsValues::m_fCenterImageScaleY, {0.1, 10}},
    {"CelShadeModels", &PrefsValues::m_bCelShadeModels},
    {"DelayedTextureDelete", &PrefsValues::m_bDelayedTextureDelete},
    {"TexturePreload", &PrefsValues::m_bTexturePreload},
    {"DelayedScreenLoad", &PrefsValues::m_bDelayedScreenLoad},
    {"DelayedModelDelete", &PrefsValues::m_bDelayedModelDelete},
    {"BannerCache", &PrefsValues::m_iBannerCache, {0, 2}},
    {"PalettedBannerCache", &PrefsValues::m_bPalettedBannerCache},
    {"MovieDrivers", &PrefsValues::m_sMovieDrivers},
    {"ThreadedMovieDecode", &PrefsValues::m_bThreadedMovieDecode},
    {"IgnoredMessageWindows", &PrefsValues::m_sIgnoredMessageWindows},
    {"DisableScreenSaver", &PrefsValues::m_bDisableScreenSaver},
    {"ConstantUpdateDeltaSeconds", &PrefsValues::m_fConstantUpdateDeltaSeconds, {0, 1}},
    {"ShowStats", &PrefsValues::m_bShowStats},
    {"ShowBanners", &PrefsValues::m_bShowBanners},
    {"BackgroundMode", &PrefsValues::m_iBackgroundMode, {0, 1}},
    {"NumBackgrounds", &PrefsValues::m_iNumBackgrounds, {0, 100, TO_BOUND}},
    {"BGBrightness", &PrefsValues::m_fBGBrightness, {0, 1}},
    {"ShowDanger", &PrefsValues::m_bShowDanger},
    {"ShowDancingCharacters", &PrefsValues::m_iShowDancingCharacters, {0, 2}},
    {"ShowBeginnerHelper", &PrefsValues::m_bShowBeginnerHelper},
    {"ShowLyrics", &PrefsValues::m_bShowLyrics},
    {"ShowNative", &PrefsValues::m_bShowNative},
    {"HiddenSongs", &PrefsValues::m_bHiddenSongs},
    {"ShowSelectGroup", &PrefsValues::m_bShowSelectGroup},
    {"MusicWheelUsesSections", &PrefsValues::m_iMusicWheelUsesSections, {0, 2}},
    {"MusicWheelSwitchSpeed", &PrefsValues::m_iMusicWheelSwitchSpeed, {1, 100}},
    {"ShowSongOptions", &PrefsValues::m_iShowSongOptions, {-1, 1}},
    {"HowToPlay", &PrefsValues::m_bHowToPlay},
    {"Caution", &PrefsValues::m_bCaution},
    {"AttractSoundFrequency", &PrefsValues::m_iAttractSoundFrequency, {0, 100}},
    {"HideDefaultNoteSkin", &PrefsValues::m_bHideDefaultNoteSkin},
    {"MenuTimer", &PrefsValues::m_bMenuTimer},
    {"NumArcadeStages", &PrefsValues::m_iNumArcadeStages, {1, 99}},
    {"EventMode", &PrefsValues::m_bEventMode},
    {"AutoPlay", &PrefsValues::m_bAutoPlay},
    {"DelayedEscape", &PrefsValues::m_bDelayedEscape},
    {"ArcadeOptionsNavigation", &PrefsValues::m_bArcadeOptionsNavigation},
    {"UseDedicatedMenuButtons", &PrefsValues::m_bUseDedicatedMenuButtons},
    {"PickExtraStage", &PrefsValues::m_bPickExtraStage},
    {"AllowExtraStage", &PrefsValues::m_bAllowExtraStage},
    {"ComboContinuesBetweenSongs", &PrefsValues::m_bComboContinuesBetweenSongs},
    {"LongVerSeconds", &PrefsValues::m_fLongVerSeconds, {1, MOST}},
    {"MarathonVerSeconds", &PrefsValues::m_fMarathonVerSeconds, {1, MOST}},
    {"SoloSingle", &PrefsValues::m_bSoloSingle},
    {"Minimum1FullSongInCourses", &PrefsValues::m_bMinimum1FullSongInCourses},
    {"AutogenSteps", &PrefsValues::m_bAutogenSteps},
    {"AutogenGroupCourses", &PrefsValues::m_bAutogenGroupCourses},
    {"BreakComboToGetItem", &PrefsValues::m_bBreakComboToGetItem},
    {"LockCourseDifficulties", &PrefsValues::m_bLockCourseDifficulties},
    {"CourseSortOrder", &PrefsValues::m_iCourseSortOrder, {0, 3}},
    {"MoveRandomToEnd", &PrefsValues::m_bMoveRandomToEnd},
    {"SubSortByNumSteps", &PrefsValues::m_bSubSortByNumSteps},
    {"EndlessBreakEnabled", &PrefsValues::m_bEndlessBreakEnabled},
    {"EndlessStagesUntilBreak", &PrefsValues::m_iEndlessStagesUntilBreak, {1, 1000}},
    {"EndlessBreakLength", &PrefsValues::m_iEndlessBreakLength, {0, 60}},
    {"FastLoad", &PrefsValues::m_bFastLoad},
    {"JudgeWindowScale", &PrefsValues::m_fJudgeWindowScale, {0.1, 4}},
    {"JudgeWindowAdd", &PrefsValues::m_fJudgeWindowAdd, {-0.01, 0.25}},
    {"JudgeWindowSecondsMarvelous", &PrefsValues::m_fJudgeWindowSecondsMarvelous, {0, 0.5}},
    {"JudgeWindowSecondsPerfect", &PrefsValues::m_fJudgeWindowSecondsPerfect, {0, 0.5}},
    {"JudgeWindowSecondsGreat", &PrefsValues::m_fJudgeWindowSecondsGreat, {0, 0.5}},
    {"JudgeWindowSecondsGood", &PrefsValues::m_fJudgeWindowSecondsGood, {0, 0.5}},
    {"JudgeWindowSecondsBoo", &PrefsValues::m_fJudgeWindowSecondsBoo, {0, 0.5}},
    {"JudgeWindowSecondsOK", &PrefsValues::m_fJudgeWindowSecondsOK, {0, 0.5}},
    {"JudgeWindowSecondsMine", &PrefsValues::m_fJudgeWindowSecondsMine, {0, 0.5}},
    {"JudgeWindowSecondsAttack", &PrefsValues::m_fJudgeWindowSecondsAttack, {0, 0.5}},
    {"MarvelousTiming", &PrefsValues::m_iMarvelousTiming, {0, 2}},
    {"PadStickSeconds", &PrefsValues::m_fPadStickSeconds, {0, 0.5}},
    {"GlobalOffsetSeconds", &PrefsValues::m_fGlobalOffsetSeconds, {-5, 5}},
    {"LifeDifficultyScale", &PrefsValues::m_fLifeDifficultyScale, {0.1, 10}},
    PER_JUDGMENT(LifeDeltaPercentChange, f, METER_CHANGE),
    PER_JUDGMENT(TugMeterPercentChange, f, METER_CHANGE),
    {"RegenComboAfterFail", &PrefsValues::m_iRegenComboAfterFail, {0, 1000}},
    {"RegenComboAfterMiss", &PrefsValues::m_iRegenComboAfterMiss, {0, 1000}},
    {"MaxRegenComboAfterFail", &PrefsValues::m_iMaxRegenComboAfterFail, {0, 1000}},
    {"MaxRegenComboAfterMiss", &PrefsValues::m_iMaxRegenComboAfterMiss, {0, 1000}},
    {"TwoPlayerRecovery", &PrefsValues::m_bTwoPlayerRecovery},
    {"MercifulDrain", &PrefsValues::m_bMercifulDrain},
    {"ProgressiveLifebar", &PrefsValues::m_iProgressiveLifebar, {0, 8}},
    {"ProgressiveStageLifebar", &PrefsValues::m_iProgressiveStageLifebar, {0, 9}},
    {"ProgressiveNonstopLifebar", &PrefsValues::m_iProgressiveNonstopLifebar, {0, 9}},
    PER_JUDGMENT(SuperMeterPercentChange, f, METER_CHANGE),
    {"MercifulSuperMeter", &PrefsValues::m_bMercifulSuperMeter},
    PER_JUDGMENT(PercentScoreWeight, i, JUDGMENT_WEIGHT),
    PER_JUDGMENT(GradeWeight, i, JUDGMENT_WEIGHT),
    {"NumGradeTiersUsed", &PrefsValues::m_iNumGradeTiersUsed, {1, 20}},
    {"GradeTier02IsAllPerfects", &PrefsValues::m_bGradeTier02IsAllPerfects},
    {"DancePointsForOni", &PrefsValues::m_bDancePointsForOni},
    {"PercentageScoring", &PrefsValues::m_bPercentageScoring},
    {"ScoringType", &PrefsValues::m_iScoringType, {0, 1}},
    {"MinPercentageForMachineSongHighScore", &PrefsValues::m_fMinPercentageForMachineSongHighScore, {0, 1}},
    {"MinPercentageForMachineCourseHighScore", &PrefsValues::m_fMinPercentageForMachineCourseHighScore, {0, 1}},
    {"Disqualification", &PrefsValues::m_bDisqualification},
    {"GetRankingName", &PrefsValues::m_iGetRankingName, {0, 2}},
    {"CoursesToShowRanking", &PrefsValues::m_sCoursesToShowRanking},
    {"MaxHighScoresPerListForMachine", &PrefsValues::m_iMaxHighScoresPerListForMachine, {1, 100, TO_BOUND}},
    {"MaxHighScoresPerListForPlayer", &PrefsValues::m_iMaxHighScoresPerListForPlayer, {1, 100, TO_BOUND}},
    {"CoinMode", &PrefsValues::m_iCoinMode, {0, 2}},
    {"CoinsPerCredit", &PrefsValues::m_iCoinsPerCredit, {1, 100}},
    {"Premium", &PrefsValues::m_iPremium, {0, 2}},
    {"DelayedCreditsReconcile", &PrefsValues::m_bDelayedCreditsReconcile},
    {"SoundDrivers", &PrefsValues::m_sSoundDrivers},
    {"SoundDevice", &PrefsValues::m_sSoundDevice},
    {"SoundWriteAhead", &PrefsValues::m_iSoundWriteAhead, {0, 65536, TO_BOUND}},
    {"SoundVolume", &PrefsValues::m_fSoundVolume, {0, 1, TO_BOUND}},
    {"SoundResampleQuality", &PrefsValues::m_iSoundResampleQuality, {0, 2}},
    {"ThreadedInput", &PrefsValues::m_bThreadedInput},
    {"AutoMapJoysticks", &PrefsValues::m_bAutoMapJoysticks},
    {"LastSeenInputDevices", &PrefsValues::m_sLastSeenInputDevices},
    {"LightsDriver", &PrefsValues::m_sLightsDriver},
    {"LightsStepsDifficulty", &PrefsValues::m_sLightsStepsDifficulty},
    {"BlinkGameplayButtonLightsOnNote", &PrefsValues::m_bBlinkGameplayButtonLightsOnNote},
    {"MachineName", &PrefsValues::m_sMachineName},
    {"Language", &PrefsValues::m_sLanguage},
    {"FirstRun", &PrefsValues::m_bFirstRun},
    {"LastSeenMemory", &PrefsValues::m_iLastSeenMemory, {0, MOST}},
    {"BoostAppPriority", &PrefsValues::m_iBoostAppPriority, {-MOST, MOST}}, // -1 by the devices, 0 never, else always
    {"ScreenTestMode", &PrefsValues::m_bScreenTestMode},
    {"SignProfileData", &PrefsValues::m_bSignProfileData},
    {"ProductID", &PrefsValues::m_iProductID, {0, MOST}},
    {"MemoryCards", &PrefsValues::m_bMemoryCards},
    {"MemoryCardProfileSubdir", &PrefsValues::m_sMemoryCardProfileSubdir},
};
#undef PER_JUDGMENT
#undef JUDGMENT_KEY

// The table that holds an entry decides its section. Moving an entry to another table turns its
// line in existing files into an unknown one, and the value there is no longer read.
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

constexpr Range GRADE_PERCENT_RANGE = {-99999, 1, TO_BOUND};
constexpr Range MEMORY_CARD_USB_RANGE = {-1, 999};

// A number's range, and the default that it falls back to.
struct Limits
{
    Range range;
    double fDefault;
};

// Calls Visit(section, key, value, limits) for everything that is both read and written; the limits are empty for a
// switch or a text.
template <typename Values, typename Visitor>
void ForEachStoredValue(Values& values, Visitor Visit)
{
    // The built-in defaults, whatever the files say. An out-of-range number in the user's file can
    // thus go back to the built-in value, and not to one that the defaults file gave.
    static const PrefsValues DEFAULTS;
    // The compile-time test keeps a text from being cast to double. A bool passes it, but no bool
    // has a range, so its limits come out empty as well.
    const auto LimitsOf = [](const std::optional<Range>& range, const auto& defaultValue) -> std::optional<Limits>
    {
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(defaultValue)>>)
            if (range)
                return Limits{*range, static_cast<double>(defaultValue)};
        return std::nullopt;
    };
    const auto VisitGroup = [&](PrefsGroup group, std::span<const StoredKey> aKeys)
    {
        // The visit runs the lambda with the member pointer's real type, so Visit is compiled for
        // each type of setting and must accept a bool, an int, a float and a CStdStr. What it gets
        // is a reference into values, const only if values is, which is how a read changes the
        // settings through the same walk that a save uses.
        for (const StoredKey& key : aKeys)
            std::visit(
                [&](auto pMember) {
                    Visit(PrefsGroupToSection(group), key.szKey, values.*pMember,
                          LimitsOf(key.range, DEFAULTS.*pMember));
                },
                key.pMember);
    };
    VisitGroup(PREFS_OPTIONS, OPTIONS_KEYS);
    VisitGroup(PREFS_EDITOR, EDITOR_KEYS);
    VisitGroup(PREFS_DEBUG, DEBUG_KEYS);
    Visit(OPTIONS, "AutoRestart", g_bAutoRestart, std::nullopt);

    for (int i = 0; i < PrefsValues::GRADE_TIER_COUNT; ++i)
        Visit(OPTIONS, "GradePercent" + GradeToTierName(i), values.m_fGradePercentTier[i],
              LimitsOf(GRADE_PERCENT_RANGE, DEFAULTS.m_fGradePercentTier[i]));

    for (int i = 0; i < PrefsValues::PLAYER_COUNT; ++i)
    {
        // Takes the member as a pointer so that the same element is picked from the values and
        // from the defaults. Players count from 0 in the arrays and from 1 in the keys, so index 0
        // is stored as MemoryCardUsbBusP1.
        const auto VisitUsb = [&](const char* szFormat, auto pMember)
        {
            Visit(OPTIONS, FormatString(szFormat, i + 1), (values.*pMember)[i],
                  LimitsOf(MEMORY_CARD_USB_RANGE, (DEFAULTS.*pMember)[i]));
        };
        Visit(OPTIONS, FormatString("DefaultLocalProfileIDP%d", i + 1), values.m_sDefaultLocalProfileID[i],
              std::nullopt);
        Visit(OPTIONS, FormatString("MemoryCardOsMountPointP%d", i + 1), values.m_sMemoryCardOsMountPoint[i],
              std::nullopt);
        VisitUsb("MemoryCardUsbBusP%d", &PrefsValues::m_iMemoryCardUsbBus);
        VisitUsb("MemoryCardUsbPortP%d", &PrefsValues::m_iMemoryCardUsbPort);
        VisitUsb("MemoryCardUsbLevelP%d", &PrefsValues::m_iMemoryCardUsbLevel);
    }
}

CStdStr Describe(double fValue)
{
    return FormatString("%g", fValue);
}

// The number that the whole text spells, blanks around it aside; nothing when it spells none.
std::optional<double> ReadNumber(const CStdStr& sText, bool bWhole)
{
    CStdStr sNumber = sText;
    TrimChars(sNumber);
    const char* szText = sNumber.c_str();
    char* szEnd = nullptr;
    // A whole number is read as long long, so 3000000000 arrives as written and fails the range
    // check, where an int could not hold it. Digits beyond long long stop at its limit, which is
    // still outside every range in the tables.
    const double fValue = bWhole ? static_cast<double>(std::strtoll(szText, &szEnd, 10))
                                 : static_cast<double>(std::strtof(szText, &szEnd));
    // The first test catches text without a number, the second anything left over after it.
    // "12abc" fails, and so does "1.5" for a whole setting, because reading stops at the point.
    if (szEnd == szText || *szEnd != '\0')
        return std::nullopt;
    return fValue;
}

// What a number read from a file becomes; a warning says why when it is not the number written. Text that is no
// number, or more than one, leaves the setting as it was.
template <typename T>
T CheckNumber(const CStdStr& sText, T current, const Limits& limits, CStdStr& sWhy)
{
    const std::optional<double> fRead = ReadNumber(sText, std::is_integral_v<T>);
    // The float reader takes words such as "inf" and "nan", and turns a number too large for a
    // float into infinity, so having read something is not enough.
    if (!fRead || !std::isfinite(*fRead))
    {
        // Receives the text of the value that will be used, which also tells the caller to warn;
        // it stays empty when the number is taken as written.
        sWhy = Describe(static_cast<double>(current));
        return current;
    }
    // A float is compared as it will be kept.
    const double fValue = std::is_integral_v<T> ? *fRead : static_cast<double>(static_cast<float>(*fRead));
    const Range& range = limits.range;
    if (fValue >= range.fLowest && fValue <= range.fHighest)
        return static_cast<T>(fValue);
    // SoundVolume=1.5 lies above 1 and has TO_BOUND, so it becomes 1. DisplayWidth=100 lies below
    // 320 and names no repair, so it becomes the built-in width and not 320.
    const T fixed =
        static_cast<T>(range.repair == TO_BOUND ? std::clamp(fValue, range.fLowest, range.fHighest) : limits.fDefault);
    sWhy = Describe(static_cast<double>(fixed));
    return fixed;
}

// A switch is a whole number, and on unless it is 0.
bool CheckSwitch(const CStdStr& sText, bool bCurrent, CStdStr& sWhy)
{
    // So 2 and -1 are on, while "true" is no number: the switch keeps its present state, and the
    // warning names that as 1 or 0.
    const std::optional<double> fRead = ReadNumber(sText, true);
    if (fRead)
        return *fRead != 0;
    sWhy = bCurrent ? "1" : "0";
    return bCurrent;
}

// Every section and key that the files may hold, each with its value, as a save writes them.
void SetEveryKey(const PrefsValues& values, IniFile& ini)
{
    // Serves both a save and CheckForUnknownLines, which takes the keys set here as the list of
    // known ones. A setting that is read elsewhere but not set here would be reported as unknown.
    ForEachStoredValue(values, [&ini](const char* szSection, const CStdStr& sKey, const auto& value, const auto&)
                       { ini.SetValue(szSection, sKey, value); });
    // These two have fixed values. ReadPrefsFromFile puts the same ones into the members after
    // each file it reads, so a line for either is known but changes nothing.
    ini.SetValue(OPTIONS, "EasterEggs", false);
    ini.SetValue(OPTIONS, "UseUnlockSystem", true);
    PreferenceBase::WriteAllTo(ini);
}

// "[Debug] LogToDisk=1"; the main section goes without saying.
CStdStr DescribeLine(const CStdStr& sSection, const CStdStr& sKey, const CStdStr& sValue)
{
    const CStdStr sWhere = sSection == OPTIONS ? CStdStr() : "[" + sSection + "] ";
    return ShortenForLog(sWhere + sKey + "=" + sValue);
}

// The warning for a line that names no setting, with the one that it most likely meant.
CStdStr DescribeUnknownLine(const IniFile& known, const CStdStr& sPath, const CStdStr& sSection, const CStdStr& sKey,
                            const CStdStr& sValue)
{
    CStdStr sWarning = FormatString("%s: %s is not a setting of this game and does nothing", sPath.c_str(),
                                    DescribeLine(sSection, sKey, sValue).c_str());

    // Two lists in step: the key at an index belongs to the section at the same index, which is
    // how the section is found again below. For a key that stands in several sections, the first
    // one counts.
    std::vector<CStdStr> asKeys, asSections;
    for (const auto& [sKnownSection, keys] : known.GetSections())
        for (const auto& [sKnownKey, sUnused] : keys)
        {
            asKeys.push_back(sKnownKey);
            asSections.push_back(sKnownSection);
        }
    const CStdStr sMeant = FindNearestName(sKey, asKeys);
    if (sMeant.empty())
        return sWarning + ".";

    const CStdStr& sMeantSection = asSections[std::ranges::find(asKeys, sMeant) - asKeys.begin()];
    const bool bOtherSection = sMeantSection != sSection;
    // The temporary text lives until the end of this whole statement, so its pointer is still
    // valid while FormatString runs. The section is named only when it differs from the written
    // one.
    sWarning +=
        FormatString("; did you mean %s%s?", bOtherSection ? ("[" + sMeantSection + "] ").c_str() : "", sMeant.c_str());
    // The line is not known, so when both names match without regard to case, case is all that
    // differs. With "[options] Vsync=1" and Vsync as the nearest name, the hint is "[Options]
    // Vsync" and this sentence follows.
    if (sMeant.EqualsNoCase(sKey) && sMeantSection.EqualsNoCase(sSection))
        sWarning += " Sections and settings are told apart by case.";
    return sWarning;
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
    // Tiers count from 0 in the code and from 1 in their names, with two digits: 4 gives "Tier05".
    default: return FormatString("Tier%02d", iGrade + 1);
    }
}

PrefsManager::PrefsManager()
{
    Init();
    // While the log does not go to disk, warnings from the first reads are collected and not
    // logged. They wait for a call of GiveHeldWarnings after the flag is down again, and
    // ReadPrefsFromFile makes one each time.
    m_bHoldWarnings = LOG && !LOG->IsLoggingToDisk();
    ReadGlobalPrefsFromDisk();
    m_bHoldWarnings = false;
}

void PrefsManager::Init()
{
    // Assigns the base part alone, so the lists of warnings given and held survive, and a reset
    // does not repeat a warning that was already given.
    static_cast<PrefsValues&>(*this) = PrefsValues();
    // Forgotten as well, or the save at the end of ResetToFactoryDefaults would write the user's
    // unknown lines back.
    m_UnknownLines.clear();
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
    // Earlier warnings go out before those of this file. During the constructor's reads the flag
    // is still up and this does nothing.
    GiveHeldWarnings();
    IniFile ini;
    // A file that cannot be read changes no setting; the values from the built-in defaults or an
    // earlier file stay.
    if (!ini.ReadFile(sPath))
        return;

    ForEachStoredValue(*this,
                       [&](const char* szSection, const CStdStr& sKey, auto& value, const std::optional<Limits>& limits)
                       {
                           using T = std::remove_cvref_t<decltype(value)>;
                           // Fetched as text so that the checks and the warning see what was
                           // written. A key that the file leaves out keeps the value it has, which
                           // is what lets the files build on one another.
                           CStdStr sText, sReplacement;
                           if (!ini.GetValue(szSection, sKey, sText))
                               return;
                           if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
                           {
                               ASSERT(limits);
                               value = CheckNumber(sText, value, *limits, sReplacement);
                           }
                           else if constexpr (std::is_same_v<T, bool>)
                               value = CheckSwitch(sText, value, sReplacement);
                           else
                               value = sText;
                           if (!sReplacement.empty())
                               WarnOnce(FormatString("%s: %s makes no sense; using %s.", sPath.c_str(),
                                                     DescribeLine(szSection, sKey, sText).c_str(),
                                                     sReplacement.c_str()));
                       });

    m_bEasterEggs = false;
    m_bUseUnlockSystem = true;
    for (CStdStr& sMountPoint : m_sMemoryCardOsMountPoint)
        ConvertBackslashes(sMountPoint);

    PreferenceBase::ReadAllFrom(ini);
    CheckForUnknownLines(ini);
}

void PrefsManager::CheckForUnknownLines(const IniFile& ini)
{
    // The game's own settings share the static file, and are read apart.
    const CStdStr& sPath = ini.GetPath();
    if (sPath == STATIC_PATH)
        return;
    const bool bUsersFile = sPath == USER_PATH;
    // The list is rebuilt at each read of the user's file; otherwise a second read would add the
    // same lines again.
    if (bUsersFile)
        m_UnknownLines.clear();

    IniFile known;
    SetEveryKey(PrefsValues(), known);
    int iUnknown = 0;
    for (const auto& [sSection, keys] : ini.GetSections())
        for (const auto& [sKey, sValue] : keys)
        {
            if (CStdStr sUnused; known.GetValue(sSection, sKey, sUnused))
                continue;
            // Every unknown line is counted, but only the first 20 are described: with 25 of them,
            // 20 warnings are followed by one that speaks of 5 more.
            if (++iUnknown <= MOST_UNKNOWN_LINES_TOLD)
                WarnOnce(DescribeUnknownLine(known, sPath, sSection, sKey, sValue));
            // Kept past the limit too, and only from the user's file, because that is the one file
            // a save writes.
            if (bUsersFile)
                m_UnknownLines.push_back({sSection, sKey, sValue});
        }
    if (const int iUntold = iUnknown - MOST_UNKNOWN_LINES_TOLD; iUntold > 0)
        WarnOnce(
            FormatString("%s: %d more lines name no setting of this game and do nothing.", sPath.c_str(), iUntold));
}

void PrefsManager::WarnOnce(const CStdStr& sWarning)
{
    if (m_bHoldWarnings)
    {
        // Held in a list and not in the set, so they come out in the order in which they arose.
        if (std::ranges::find(m_asHeldWarnings, sWarning) == m_asHeldWarnings.end())
            m_asHeldWarnings.push_back(sWarning);
        return;
    }
    if (m_asWarningsGiven.insert(sWarning).second && LOG)
        LOG->Warn("%s", sWarning.c_str());
}

void PrefsManager::GiveHeldWarnings()
{
    if (m_bHoldWarnings)
        return;
    // The exchange empties the member first, so the loop walks a list of its own that WarnOnce
    // cannot change.
    for (const CStdStr& sWarning : std::exchange(m_asHeldWarnings, {}))
        WarnOnce(sWarning);
}

bool PrefsManager::SaveGlobalPrefsToDisk() const
{
    // Starts empty, so the user's file ends up with what the steps below put in. Values that came
    // from the defaults file or the static file are written too, since the members do not tell
    // where they came from.
    IniFile ini;
    SetEveryKey(*this, ini);
    // Has to follow SetEveryKey, which has just put these keys in.
    DropUnchangedDeviceKeys(*this, ini);
    // Perhaps a setting of a later version, or one mistyped that the player means to put right.
    for (const UnknownLine& line : m_UnknownLines)
        ini.SetValue(line.sSection, line.sKey, line.sValue);
    return ini.WriteFile(USER_PATH);
}

bool PrefsManager::ResetToFactoryDefaults()
{
    // The user's file is not read on this path, so its settings play no part in what the save then
    // writes over it.
    Init();
    // Init has just put the built-in value back. This comes before the reads, so a file that holds
    // FirstRun still decides.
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
    // Event mode turns paying into free play for callers only. The member keeps its value, so a
    // save stores the operator's choice and it counts again when event mode ends.
    return m_bEventMode && m_iCoinMode == COIN_PAY ? int{COIN_FREE} : m_iCoinMode;
}

int PrefsManager::GetPremium() const
{
    return m_bEventMode ? 0 : m_iPremium;
}

// The setting itself stays as written, so a save stores the empty list and not the default.
CStdStr PrefsManager::GetSoundDrivers() const
{
    // A list of nothing but commas names no driver either.
    return SplitString(m_sSoundDrivers, ",").empty() ? DEFAULT_SOUND_DRIVERS : m_sSoundDrivers;
}
