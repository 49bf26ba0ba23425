/*
 * Builds the table of option rows and ties each row to a preference or to a manager's current
 * choice. A row's Binding holds three functions: one lists the choices, one gives the index of the
 * current choice and one applies an index. The helpers at the top make such triples for the common
 * kinds of setting. Find looks a row up by name, and Put applies a chosen index and returns the
 * effects that the caller has to carry out. The rows hold no current value themselves; it is read
 * afresh each time.
 */
#include "screen/options/ConfOption.h"

#include "app/GamePrefs.h"
#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/CoinMode.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/LifeDifficulty.h"
#include "theme/AnnouncerManager.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
using Binding = ConfOption::Binding;
using Choices = ConfOption::Choices;
using Prefs = PrefsValues;
using Size = std::pair<int, int>;

// Stands first in the announcer list, so it is also what Named falls back to when no listed name
// matches the current announcer.
constexpr const char* NO_ANNOUNCER = "OFF";

// Lets a list that never changes fill the place of the function a Binding expects. The lambda owns
// its copy of the list.
std::function<Choices()> Fixed(Choices asChoices)
{
    return [asChoices] { return asChoices; };
}

// "1" up to the last number, between the other choices.
Choices Numbered(Choices asBefore, int iLast, const Choices& asAfter = {})
{
    // With "OFF" before, 8 as the last number and "INSANITY" after, this gives ten choices: "OFF"
    // at index 0, "1" to "8" at the same indexes, and "INSANITY" at 9.
    for (int i = 1; i <= iLast; ++i)
        asBefore.push_back(std::to_string(i));
    asBefore.insert(asBefore.end(), asAfter.begin(), asAfter.end());
    return asBefore;
}

Choices UpperCased(Choices asNames)
{
    for (CStdStr& sName : asNames)
        sName.ToUpper();
    return asNames;
}

// In a wider type, as a setting edited by hand may lie near the ends of its own.
double Distance(double a, double b)
{
    return std::abs(a - b);
}

std::pair<double, double> Distance(Size a, Size b)
{
    // Pairs compare by their first member and then by the second, so the width decides and the
    // height only settles equal widths. For a setting of 1280x1000, the size 1280x960 is (0, 40)
    // away and 1280x1024 is (0, 24), so the latter is nearer.
    const auto [low, high] = std::minmax(a, b);
    return {static_cast<double>(high.first) - low.first, static_cast<double>(high.second) - low.second};
}

// The later one wins a tie.
template <typename T>
int FindNearest(const std::vector<T>& values, T setting)
{
    // min_element returns the first of equal minima, and walking backwards makes that the last in
    // list order. With the values 5, 10, 15, 25 and a setting of 20, both 15 and 25 are 5 away and
    // 25 is found.
    const auto it = std::min_element(values.rbegin(), values.rend(),
                                     [&](T a, T b) { return Distance(a, setting) < Distance(b, setting); });
    // Turns the reverse position into a forward index. For 25 in that list, rend is 4 steps away,
    // which gives index 3. The list must not be empty, or the result would be -1.
    return static_cast<int>(values.rend() - it) - 1;
}

// The label for false comes first, so the index is the truth value. The lambdas capture the member
// pointer and go through PREFSMAN at each call, which lets one row serve for the whole run.
Binding Switch(bool Prefs::*pSetting, const char* szFalse = "OFF", const char* szTrue = "ON")
{
    return {Fixed({szFalse, szTrue}), [=] { return PREFSMAN->*pSetting ? 1 : 0; },
            [=](int iChoice) { PREFSMAN->*pSetting = iChoice != 0; }};
}

// The setting itself is the index, so the order of the choices fixes what a stored number means.
// Inserting a choice in the middle would change the meaning of the saved numbers from there on.
Binding Indexed(int Prefs::*pSetting, const Choices& asChoices)
{
    return {Fixed(asChoices), [=] { return PREFSMAN->*pSetting; }, [=](int iChoice) { PREFSMAN->*pSetting = iChoice; }};
}

template <typename T>
Binding Mapped(T Prefs::*pSetting, const Choices& asChoices, const std::vector<T>& values)
{
    // The two lists run in parallel: the label at an index stands for the value at that index. A
    // missing entry would shift the labels against the values, hence the check when the row is
    // built.
    ASSERT(asChoices.size() == values.size());
    return {Fixed(asChoices), [=] { return FindNearest(values, PREFSMAN->*pSetting); },
            [=](int iChoice) { PREFSMAN->*pSetting = values.at(iChoice); }};
}

// Each choice is the value itself.
Binding Numbers(int Prefs::*pSetting, const std::vector<int>& values)
{
    Choices asChoices;
    for (int iValue : values)
        asChoices.push_back(std::to_string(iValue));
    return Mapped(pSetting, asChoices, values);
}

Binding ColorDepth(int Prefs::*pSetting)
{
    return Mapped(pSetting, {"16BIT", "32BIT"}, {16, 32});
}

Binding Percentage(float Prefs::*pSetting, const char* szZero)
{
    // Reading picks the nearest value, so no exact float match is needed: a brightness of 0.34
    // shows as 30%, and stays 0.34 until another choice is put.
    return Mapped(pSetting, {szZero, "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"},
                  {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f});
}

// A choice among things that are installed, shown as Describe gives them. One that is no longer there shows as the
// first.
Binding Named(Choices (*ListNames)(), CStdStr (*GetCurrent)(), void (*Choose)(const CStdStr&),
              Choices (*Describe)(const Choices&) = nullptr)
{
    // Describe changes only what is shown; Read and Write work on the plain names. It must
    // therefore keep the number and order of the names, as an index into one list is used in the
    // other.
    const auto ListChoices = [=] { return Describe ? Describe(ListNames()) : ListNames(); };
    const auto Read = [=]
    {
        const Choices asNames = ListNames();
        const CStdStr sCurrent = GetCurrent();
        // Searches from the end down to index 0 and stops there whether or not the first name
        // matches. For an empty list the start is already 0, so no element is touched.
        int iChoice = std::max(static_cast<int>(asNames.size()) - 1, 0);
        while (iChoice > 0 && !asNames[iChoice].EqualsNoCase(sCurrent))
            --iChoice;
        return iChoice;
    };
    const auto Write = [=](int iChoice)
    {
        // The list is fetched again and indexed without a check, so the index must be in range for
        // the list as it is now. Put tests that first.
        const CStdStr sName = ListNames()[iChoice];
        // Choosing the current thing again is skipped, which spares a needless switch of game,
        // theme or announcer.
        if (!sName.EqualsNoCase(GetCurrent()))
            Choose(sName);
    };
    return {ListChoices, Read, Write};
}

// The preference DefaultModifiers, taken apart.
struct DefaultModifiers
{
    PlayerOptions player;
    SongOptions song;

    DefaultModifiers()
    {
        // Both halves are read from the same preference, and Store writes both back as one text. A
        // writer therefore makes a fresh object, changes one field and stores it, and the other
        // modifiers are carried along.
        player.FromString(PREFSMAN->m_sDefaultModifiers);
        song.FromString(PREFSMAN->m_sDefaultModifiers);
    }

    void Store() const
    {
        std::vector<CStdStr> asParts = {player.GetString(), song.GetString()};
        std::erase(asParts, "");
        PREFSMAN->m_sDefaultModifiers = JoinStrings(", ", asParts);
    }
};

Binding CurrentGame()
{
    // The names are upper-cased for display, which does no harm to the search in Named, as that
    // ignores case. The lambdas here capture nothing and so convert to the plain function pointers
    // that Named takes.
    const auto ListNames = []
    {
        Choices asNames;
        for (const Game* pGame : GameManager::GetEnabledGames())
            asNames.push_back(ToUpperCopy(pGame->m_szName));
        return asNames;
    };
    return Named(
        ListNames, [] { return CStdStr(GAMESTATE->GetCurrentGame()->m_szName); },
        [](const CStdStr& sName) { ChangeCurrentGame(GameManager::StringToGameType(sName)); });
}

Binding CurrentLanguage()
{
    const auto Choose = [](const CStdStr& sLanguage)
    {
        THEME->SwitchThemeAndLanguage(THEME->GetCurThemeName(), sLanguage);
        PREFSMAN->m_sLanguage = sLanguage;
    };
    return Named([] { return THEME->GetLanguages(); }, [] { return THEME->GetCurLanguage(); }, Choose,
                 ReadableFolderNames);
}

Binding CurrentTheme()
{
    return Named(
        ThemeManager::GetThemeNames, [] { return THEME->GetCurThemeName(); },
        [](const CStdStr& sTheme) { THEME->SwitchThemeAndLanguage(sTheme, THEME->GetCurLanguage()); },
        ReadableFolderNames);
}

Binding CurrentAnnouncer()
{
    const auto ListNames = []
    {
        Choices asNames = AnnouncerManager::GetAnnouncerNames();
        // Puts "OFF" at index 0 and moves each announcer up by one. Choose gets the name and not
        // the index, so it needs no correction for this.
        asNames.insert(asNames.begin(), NO_ANNOUNCER);
        return asNames;
    };
    return Named(
        ListNames, [] { return ANNOUNCER->GetCurAnnouncerName(); },
        [](const CStdStr& sName) { ANNOUNCER->SwitchAnnouncer(sName == NO_ANNOUNCER ? "" : sName); });
}

Binding DefaultNoteSkin()
{
    const auto Choose = [](const CStdStr& sSkin)
    {
        DefaultModifiers defaults;
        defaults.player.m_sNoteSkin = sSkin;
        defaults.Store();
    };
    return Named([] { return UpperCased(NOTESKIN->GetNoteSkinNames()); },
                 [] { return DefaultModifiers().player.m_sNoteSkin; }, Choose);
}

Binding DefaultFailType(const Choices& asChoices)
{
    const auto Write = [](int iChoice)
    {
        // The index is used directly as a FailType, so the labels must follow the order of that
        // type. "OFF" comes last, which lets a shorter list leave it out without renumbering the
        // others.
        ASSERT(iChoice >= FAIL_IMMEDIATE && iChoice <= FAIL_OFF);
        DefaultModifiers defaults;
        defaults.song.m_FailType = static_cast<FailType>(iChoice);
        defaults.Store();
    };
    return {Fixed(asChoices), [] { return static_cast<int>(DefaultModifiers().song.m_FailType); }, Write};
}

Binding DisplayResolution()
{
    // Must stay in step with the labels below. A width alone names the first six sizes; the last
    // two share the width 1280 and so give their height as well.
    const std::vector<Size> sizes = {{320, 240}, {400, 300},  {512, 384},  {640, 480},
                                     {800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}};
    return {Fixed({"320", "400", "512", "640", "800", "1024", "1280x960", "1280x1024"}),
            [=] { return FindNearest(sizes, Size(PREFSMAN->m_iDisplayWidth, PREFSMAN->m_iDisplayHeight)); },
            [=](int iChoice) { std::tie(PREFSMAN->m_iDisplayWidth, PREFSMAN->m_iDisplayHeight) = sizes.at(iChoice); }};
}

Binding RefreshRate()
{
    // "DEFAULT" is stored as 0 and takes part in the search for the nearest value like any other.
    // A rate of 20 shows as "DEFAULT", while 30 is equally far from 0 and 60 and shows as "60",
    // the later of the two.
    return Mapped(&Prefs::m_iRefreshRate, {"DEFAULT", "60", "70", "72", "75", "80", "85", "90", "100", "120", "150"},
                  {0, 60, 70, 72, 75, 80, 85, 90, 100, 120, 150});
}

Binding GlobalOffset()
{
    Choices asChoices;
    std::vector<float> values;
    // Counts in whole tenths, so no rounding error builds up and the middle value is exactly 0.
    // The 21 choices run from "-1s" to "+1s"; -3 tenths becomes "-0.3s" at index 7.
    for (int iTenths = -10; iTenths <= 10; ++iTenths)
    {
        values.push_back(static_cast<float>(iTenths) / 10);
        asChoices.push_back(iTenths == 0 ? "0s" : FormatString("%+gs", values.back()));
    }
    return Mapped(&Prefs::m_fGlobalOffsetSeconds, asChoices, values);
}
} // namespace

std::vector<CStdStr> ReadableFolderNames(const std::vector<CStdStr>& asFolders)
{
    std::vector<CStdStr> asReadable;
    for (CStdStr sName : asFolders)
    {
        // "dark_blue" becomes "dark blue" and then "Dark blue". The loop variable is a copy, so
        // the caller's names stay as they are.
        StringReplaceAll(sName, "_", " ");
        asReadable.push_back(CapitalizeFirst(sName));
    }
    // Folders that read alike are shown by their own names, which differ.
    std::vector<CStdStr> asShown = asReadable;
    // Counts in asReadable, which stays unchanged, and not in asShown. Otherwise replacing the
    // first of two equal names would leave the second looking unique. The result has the length
    // and order of the input, as Named needs.
    for (size_t i = 0; i < asShown.size(); ++i)
        if (std::ranges::count(asReadable, asReadable[i]) > 1)
            asShown[i] = asFolders[i];
    return asShown;
}

const std::vector<ConfOption>& ConfOption::GetAll()
{
    // Built once, on the first call, and constant from then on, so pointers handed out by Find
    // stay valid. Building it only stores functions; the managers are reached when a row is read
    // or written. Several rows may share one setting under different lists, as "CoinMode" and
    // "CoinModeNoHome" do. In a Mapped row labels and values pair up by position: judge difficulty
    // "4" is the scale 1.00, and "JUSTICE" is 0.20.
    static const std::vector<ConfOption> ROWS = {
        {"Game", CurrentGame(), EFFECT_CHANGE_GAME},

        {"Language", CurrentLanguage(), EFFECT_THEME},
        {"Theme", CurrentTheme(), EFFECT_THEME},
        {"Announcer", CurrentAnnouncer()},
        {"Default\nNoteSkin", DefaultNoteSkin()},
        {"Instructions", Switch(&Prefs::m_bHowToPlay, "SKIP", "SHOW")},
        {"Caution", Switch(&Prefs::m_bCaution, "SKIP", "SHOW")},
        {"Oni Score\nDisplay", Switch(&Prefs::m_bDancePointsForOni, "PERCENT", "DANCE POINTS")},
        {"Song\nGroup", Switch(&Prefs::m_bShowSelectGroup, "ALL MUSIC", "CHOOSE")},
        {"Wheel\nSections", Indexed(&Prefs::m_iMusicWheelUsesSections, {"NEVER", "ALWAYS", "ABC ONLY"})},
        {"Course\nSort", Indexed(&Prefs::m_iCourseSortOrder, {"# SONGS", "AVG FEET", "TOTAL FEET", "RANKING"})},
        {"Random\nAt End", Switch(&Prefs::m_bMoveRandomToEnd, "NO", "YES")},
        {"Translations", Switch(&Prefs::m_bShowNative, "ROMANIZATION", "NATIVE LANGUAGE")},
        {"Lyrics", Switch(&Prefs::m_bShowLyrics, "HIDE", "SHOW")},

        {"Autogen\nSteps", Switch(&Prefs::m_bAutogenSteps), EFFECT_AUTOGEN},
        {"Autogen\nGroup Courses", Switch(&Prefs::m_bAutogenGroupCourses)},
        {"Fast\nLoad", Switch(&Prefs::m_bFastLoad)},

        {"Background\nMode", Indexed(&Prefs::m_iBackgroundMode, {"OFF", "RANDOM MOVIES"})},
        {"Brightness", Percentage(&Prefs::m_fBGBrightness, "0%")},
        {"Danger", Switch(&Prefs::m_bShowDanger, "HIDE", "SHOW")},
        {"Dancing\nCharacters",
         Indexed(&Prefs::m_iShowDancingCharacters, {"DEFAULT TO OFF", "DEFAULT TO RANDOM", "SELECT"})},
        {"Beginner\nHelper", Switch(&Prefs::m_bShowBeginnerHelper)},
        {"Random\nBackgrounds", Numbers(&Prefs::m_iNumBackgrounds, {5, 10, 15, 20})},

        {"Auto Map\nOn Joy Change", Switch(&Prefs::m_bAutoMapJoysticks, "OFF", "ON (recommended)")},
        {"MenuButtons", Switch(&Prefs::m_bUseDedicatedMenuButtons, "USE GAMEPLAY BUTTONS", "ONLY DEDICATED BUTTONS")},
        {"AutoPlay", Switch(&Prefs::m_bAutoPlay)},
        {"Back\nDelayed", Switch(&Prefs::m_bDelayedEscape, "INSTANT", "HOLD")},
        {"Options\nNavigation", Switch(&Prefs::m_bArcadeOptionsNavigation, "QN STYLE", "ARCADE STYLE")},
        {"Wheel\nSpeed",
         Mapped(&Prefs::m_iMusicWheelSwitchSpeed, {"SLOW", "NORMAL", "FAST", "REALLY FAST"}, {5, 10, 15, 25})},

        {"Solo\nSingles", Switch(&Prefs::m_bSoloSingle)},
        {"Hidden\nSongs", Switch(&Prefs::m_bHiddenSongs)},
        {"Easter\nEggs", Switch(&Prefs::m_bEasterEggs)},
        {"Marvelous\nTiming", Indexed(&Prefs::m_iMarvelousTiming, {"NEVER", "COURSES ONLY", "ALWAYS"})},
        {"Allow Extra\nStage", Switch(&Prefs::m_bAllowExtraStage)},
        {"Pick Extra\nStage", Switch(&Prefs::m_bPickExtraStage)},
        {"Unlock\nSystem", Switch(&Prefs::m_bUseUnlockSystem)},

        {"Menu\nTimer", Switch(&Prefs::m_bMenuTimer)},
        {"CoinMode", Indexed(&Prefs::m_iCoinMode, {"HOME", "PAY", "FREE PLAY"})},
        {"CoinModeNoHome", Mapped<int>(&Prefs::m_iCoinMode, {"PAY", "FREE PLAY"}, {COIN_PAY, COIN_FREE})},
        {"Songs Per\nPlay", Numbers(&Prefs::m_iNumArcadeStages, {1, 2, 3, 4, 5, 6, 7})},
        {"Event\nMode", Switch(&Prefs::m_bEventMode)},
        {"Scoring\nType", Indexed(&Prefs::m_iScoringType, {"MAX2", "5TH"})},
        {"Judge\nDifficulty", Mapped(&Prefs::m_fJudgeWindowScale, Numbered({}, 8, {"JUSTICE"}),
                                     {1.50f, 1.33f, 1.16f, 1.00f, 0.84f, 0.66f, 0.50f, 0.33f, 0.20f})},
        {"Life\nDifficulty", Mapped(&Prefs::m_fLifeDifficultyScale, Numbered({}, LIFE_DIFFICULTY_SCALES.size()),
                                    std::vector(LIFE_DIFFICULTY_SCALES.begin(), LIFE_DIFFICULTY_SCALES.end()))},
        {"Progressive\nLifebar", Indexed(&Prefs::m_iProgressiveLifebar, Numbered({"OFF"}, 8))},
        {"Progressive\nStage Lifebar", Indexed(&Prefs::m_iProgressiveStageLifebar, Numbered({"OFF"}, 8, {"INSANITY"}))},
        {"Progressive\nNonstop Lifebar",
         Indexed(&Prefs::m_iProgressiveNonstopLifebar, Numbered({"OFF"}, 8, {"INSANITY"}))},
        {"Default\nFail Type", DefaultFailType({"IMMEDIATE", "COMBO OF 30 MISSES", "END OF SONG", "OFF"})},
        {"DefaultFailTypeNoOff", DefaultFailType({"IMMEDIATE", "COMBO OF 30 MISSES", "END OF SONG"})},
        {"Coins Per\nCredit", Numbers(&Prefs::m_iCoinsPerCredit, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"Premium", Mapped(&Prefs::m_iPremium, {"OFF", "DOUBLE FOR 1 CREDIT", "JOINT PREMIUM"}, {0, 1, 2})},
        {"Show Song\nOptions", Mapped(&Prefs::m_iShowSongOptions, {"HIDE", "SHOW", "ASK"}, {0, 1, -1})},
        {"Show Name\nEntry", Mapped(&Prefs::m_iGetRankingName, {"OFF", "ON", "RANKING SONGS"}, {0, 1, 2})},

        {"Display\nMode", Switch(&Prefs::m_bWindowed, "FULLSCREEN", "WINDOWED"), EFFECT_GRAPHICS},
        {"Display\nResolution", DisplayResolution(), EFFECT_GRAPHICS},
        {"Display\nColor", ColorDepth(&Prefs::m_iDisplayColorDepth), EFFECT_GRAPHICS},
        {"Texture\nResolution", Numbers(&Prefs::m_iMaxTextureResolution, {256, 512, 1024, 2048}), EFFECT_GRAPHICS},
        {"Texture\nColor", ColorDepth(&Prefs::m_iTextureColorDepth), EFFECT_GRAPHICS},
        {"Movie\nColor", ColorDepth(&Prefs::m_iMovieColorDepth)},
        {"Keep Textures\nIn Memory", Switch(&Prefs::m_bDelayedTextureDelete), EFFECT_GRAPHICS},
        {"CelShade\nModels", Switch(&Prefs::m_bCelShadeModels)},
        {"SmoothLines", Switch(&Prefs::m_bSmoothLines), EFFECT_GRAPHICS},
        {"Refresh\nRate", RefreshRate(), EFFECT_GRAPHICS},
        {"Wait For\nVsync", Switch(&Prefs::m_bVsync, "NO", "YES"), EFFECT_GRAPHICS},
        {"Show\nStats", Switch(&Prefs::m_bShowStats)},
        {"Show\nBanners", Switch(&Prefs::m_bShowBanners)},

        {"Global\nOffset", GlobalOffset()},
        {"Resampling\nQuality", Indexed(&Prefs::m_iSoundResampleQuality, {"FAST", "NORMAL", "HIGH QUALITY"})},
        {"Attract\nSound Frequency",
         Indexed(&Prefs::m_iAttractSoundFrequency, {"NEVER", "ALWAYS", "2 TIMES", "3 TIMES", "4 TIMES", "5 TIMES"})},
        {"Sound\nVolume", Percentage(&Prefs::m_fSoundVolume, "SILENT"), EFFECT_SOUND_VOLUME},
    };
    return ROWS;
}

// Saving the preferences is added to the effects of each row, so the table names only what a row
// needs beyond that.
ConfOption::ConfOption(const char* szName, Binding binding, int iEffects)
    : m_sName(szName), m_Binding(std::move(binding)), m_iEffects(iEffects | EFFECT_SAVE_PREFS)
{
}

// Compares without regard to case after taking line breaks, hyphens and spaces out of the row's
// title: "Default\nFail Type" is found as "DefaultFailType". The name passed in is not stripped,
// so it must come without them. The result is null if no row matches.
const ConfOption* ConfOption::Find(const CStdStr& sName)
{
    for (const ConfOption& option : GetAll())
    {
        CStdStr sKey = option.m_sName;
        std::erase_if(sKey, [](char c) { return c == '\n' || c == '-' || c == ' '; });
        if (sKey.EqualsNoCase(sName))
            return &option;
    }
    return nullptr;
}

// Returns the effects of a change, or 0 if nothing changed. A wheel speed of 12 reads as "NORMAL",
// index 1, so putting 1 leaves it at 12 and returns 0, while putting 2 stores 15.
int ConfOption::Put(int iChoice) const
{
    // A setting tuned by hand to a value between the choices is not rounded by a row that was left alone, and an
    // earlier row of the page may have switched to a game or a theme whose list is shorter.
    const int iBefore = Get();
    if (iChoice == iBefore || iChoice < 0 || iChoice >= std::ssize(MakeOptionsList()))
        return 0;
    m_Binding.Write(iChoice);
    // Reads the setting back instead of trusting the write, so a choice that did not take hold
    // causes no effects.
    return Get() == iBefore ? 0 : m_iEffects;
}
