/*
 * Checks how settings travel between the ini files under Data, the members of PrefsManager and the
 * file that is saved again. Constructing a PrefsManager reads the files in order, so a test writes
 * files first, then builds one and looks at its members, at the warnings gathered by GameRoot, or
 * at what SaveGlobalPrefsToDisk wrote. A second PrefsManager often stands for the next start of
 * the game. Later tests bound the work spent on lines that name no setting, using a running
 * counter of name comparisons.
 */
#include "core/PrefsManager.h"

#include "core/CoreLog.h"
#include "core/Preference.h"
#include "core/StringUtil.h"
#include "file/IniFile.h"
#include "rules/CoinMode.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>
#include <random>

using namespace testing;

namespace
{
// The preference is declared outside PrefsManager, yet its value is read and reset along with the
// others. Members are built in order, so the game root exists before the preference and outlives
// it.
class PrefsManagerTest : public Test
{
protected:
    GameRoot m_Root;
    Preference<bool> m_bModuleSetting{PREFS_DEBUG, "ModuleSetting", true};
};
} // namespace

// The files are read as Defaults, Torvell, Static, and a key replaces only its own earlier value.
// So the width 801 survives from the first, the height 602 from the second and the refresh rate 63
// from the third.
TEST_F(PrefsManagerTest, LaterFilesOverrideKeyByKey)
{
    m_Root.WriteFile("Data/Defaults.ini", "[Options]\nDisplayWidth=801\nDisplayHeight=601\nRefreshRate=61\n");
    m_Root.WriteFile("Data/Torvell.ini", "[Options]\nDisplayHeight=602\nRefreshRate=62\n[Debug]\nModuleSetting=0\n");
    m_Root.WriteFile("Data/Static.ini", "[Options]\nRefreshRate=63\n");

    PrefsManager prefs;
    EXPECT_EQ(std::tuple(prefs.m_iDisplayWidth, prefs.m_iDisplayHeight, prefs.m_iRefreshRate),
              std::tuple(801, 602, 63));
    EXPECT_FALSE(m_bModuleSetting);

    // The reset drops what the user's file said but not the other two files: the height falls back
    // to 601, and 63 still wins. Building another PrefsManager shows that the reset reached the
    // disk.
    prefs.ResetToFactoryDefaults();
    const PrefsManager reset;
    EXPECT_EQ(std::tuple(reset.m_iDisplayWidth, reset.m_iDisplayHeight, reset.m_iRefreshRate),
              std::tuple(801, 601, 63));
    EXPECT_FALSE(reset.m_bFirstRun);
    EXPECT_TRUE(m_bModuleSetting);
}

TEST_F(PrefsManagerTest, CorrectsWhatItReads)
{
    // EasterEggs and UseUnlockSystem end up at fixed values whatever the file says. The key ending
    // in P2 fills the second element of an array, with its backslashes turned into slashes.
    m_Root.WriteFile("Data/Torvell.ini", "[Options]\nCoinsPerCredit=0\nEasterEggs=1\nUseUnlockSystem=0\n"
                                         "NumArcadeStages=many\nMemoryCardOsMountPointP2=\\media\\card\n");
    const PrefsManager prefs;
    EXPECT_EQ(prefs.m_iCoinsPerCredit, 1);
    EXPECT_FALSE(prefs.m_bEasterEggs);
    EXPECT_TRUE(prefs.m_bUseUnlockSystem);
    EXPECT_EQ(prefs.m_iNumArcadeStages, 3);
    EXPECT_THAT(prefs.m_sMemoryCardOsMountPoint, ElementsAre("", "/media/card"));
}

TEST_F(PrefsManagerTest, NumbersThatWouldStopTheGameGiveWayWithAWarning)
{
    // CourseSortOrder=99 falls back to the built-in 0, not to the 2 of the earlier file.
    // GlobalOffsetSeconds=nan keeps the earlier 0.5. SoundVolume=7 is already replaced by 1 in the
    // first file, so the later inf leaves 1.
    m_Root.WriteFile("Data/Defaults.ini", "[Options]\nGlobalOffsetSeconds=0.5\nCourseSortOrder=2\nSoundVolume=7\n");
    m_Root.WriteFile("Data/Torvell.ini", "[Options]\nNumArcadeStages=0\nCourseSortOrder=99\nLongVerSeconds=-1\n"
                                         "MarathonVerSeconds=0\nGlobalOffsetSeconds=nan\nSoundVolume=inf\n"
                                         "BGBrightness=-nan\nJudgeWindowScale=4\n");
    const PrefsManager prefs;
    // Out of bounds, the default; no number at all, what the file before said.
    EXPECT_EQ(std::tuple(prefs.m_iNumArcadeStages, prefs.m_iCourseSortOrder), std::tuple(3, 0));
    EXPECT_EQ(std::tuple(prefs.m_fLongVerSeconds, prefs.m_fMarathonVerSeconds), std::tuple(150, 300));
    EXPECT_EQ(std::tuple(prefs.m_fGlobalOffsetSeconds, prefs.m_fSoundVolume, prefs.m_fBGBrightness),
              std::tuple(0.5f, 1.0f, 0.8f));
    EXPECT_EQ(prefs.m_fJudgeWindowScale, 4);
    EXPECT_THAT(m_Root.GetWarnings(), AllOf(HasSubstr("Data/Torvell.ini: NumArcadeStages=0 makes no sense; using 3."),
                                            HasSubstr("CourseSortOrder=99 makes no sense; using 0."),
                                            HasSubstr("LongVerSeconds=-1 makes no sense; using 150."),
                                            HasSubstr("Data/Defaults.ini: SoundVolume=7 makes no sense; using 1."),
                                            HasSubstr("GlobalOffsetSeconds=nan makes no sense; using 0.5.")));
}

TEST_F(PrefsManagerTest, SavesDeviceKeysOnlyOnceChanged)
{
    // The device keys named in the last matcher are left out of the file while nobody has set
    // them. Once the volume is changed and saved, the next PrefsManager must find it.
    PrefsManager prefs;
    prefs.SaveGlobalPrefsToDisk();
    EXPECT_THAT(m_Root.ReadFile("Data/Torvell.ini"),
                AllOf(HasSubstr("\nSoundDrivers=\r\n"), HasSubstr("\nGradePercentTier02=0.950000\r\n"),
                      HasSubstr("[Editor]\r\nShowBGChangesPlay=0\r\n"),
                      Not(ContainsRegex("SoundVolume|LightsDriver|MovieDrivers"))));

    prefs.m_fSoundVolume = 0.5f;
    prefs.SaveGlobalPrefsToDisk();
    EXPECT_EQ(PrefsManager().m_fSoundVolume, 0.5f);
}

TEST_F(PrefsManagerTest, EveryKeyKeepsAValueOfItsOwn)
{
    // An untouched PrefsManager writes its defaults, and that file serves as the list of keys, so
    // a new setting is covered without being added here. Its values are changed, read and saved
    // again, and then compared.
    PrefsManager().SaveGlobalPrefsToDisk();
    IniFile defaults, changed, saved;
    ASSERT_TRUE(defaults.ReadFile("Data/Torvell.ini"));

    // Two keys wired to one member would both come back with the later one's number. A number out of its key's
    // range comes back as the number that the warning names instead.
    int iNumber = 1;
    for (const auto& [sSection, keys] : defaults.GetSections())
        for (const auto& [sKey, sValue] : keys)
        {
            // These two are forced to their values on reading, so a changed value could not come
            // back.
            if (sKey == "EasterEggs" || sKey == "UseUnlockSystem")
                changed.SetValue(sSection, sKey, sValue);
            else if (sValue == "0" || sValue == "1")
                changed.SetValue(sSection, sKey, sValue == "0" || sKey == "CoinsPerCredit");
            else if (sValue.Find('.') != -1)
                changed.SetValue(sSection, sKey, FormatString("%.6f", ++iNumber / 1000.0));
            else
                changed.SetValue(sSection, sKey, std::to_string(++iNumber));
        }
    ASSERT_TRUE(changed.WriteFile("Data/Torvell.ini"));

    PrefsManager().SaveGlobalPrefsToDisk();
    ASSERT_TRUE(saved.ReadFile("Data/Torvell.ini"));
    ASSERT_EQ(saved.GetSections().size(), changed.GetSections().size());
    int iRepaired = 0;
    for (const auto& [sSection, keys] : changed.GetSections())
        for (const auto& [sKey, sValue] : keys)
        {
            CStdStr sSaved;
            ASSERT_TRUE(saved.GetValue(sSection, sKey, sSaved)) << sKey;
            if (sSaved == sValue)
                continue;
            ++iRepaired;
            // Fractions are saved with six decimals, but the warning prints them with %g: a saved
            // 0.800000 is named as 0.8. The text therefore has to be read as a number and
            // formatted again.
            const CStdStr sRepair = sValue.Find('.') != -1 ? FormatString("%g", StringToFloat(sSaved)) : sSaved;
            EXPECT_THAT(m_Root.GetWarnings(),
                        HasSubstr(FormatString("Data/Torvell.ini: %s=%s makes no sense; using %s.", sKey.c_str(),
                                               sValue.c_str(), sRepair.c_str())))
                << sKey << " was written " << sValue << " and saved " << sSaved;
        }
    // Most of the numbers written lie in their ranges, so that most keys show their own.
    EXPECT_LT(iRepaired, iNumber / 2);
}

// Each line alone in the user's file: what the setting becomes, and the warning that says so.
TEST_F(PrefsManagerTest, EveryNumberKeepsToARangeThatPlayCanLiveWith)
{
    // Writes one line, lets a PrefsManager read and save it, and takes the value from the saved
    // file, so that a setting can be looked up by its key text without naming its member. The
    // warnings only grow within a test, so cutting at the earlier size leaves those of this line.
    // It looks in [Options] alone, so lines from other sections cannot be used.
    const auto ReadAlone = [&](const char* szLine)
    {
        m_Root.WriteFile("Data/Torvell.ini", FormatString("[Options]\n%s\n", szLine));
        const size_t iWarningsBefore = m_Root.GetWarnings().size();
        PrefsManager().SaveGlobalPrefsToDisk();
        IniFile saved;
        CStdStr sSaved;
        EXPECT_TRUE(saved.ReadFile("Data/Torvell.ini") &&
                    saved.GetValue("Options", SplitString(szLine, "=", false)[0], sSaved))
            << szLine;
        return std::pair(StringToFloat(sSaved), m_Root.GetWarnings().substr(iWarningsBefore));
    };

    // One float serves whole numbers and switches as well, with 0 and 1 for off and on.
    struct Repair
    {
        const char* szLine;
        float fBecomes;
    };
    // 99999999999 does not fit in 32 bits and must still count as too large rather than wrap
    // round. RegenComboAfterMiss=5abc becomes 5 because that is its default, so there the warning
    // is what tells refusal from reading the leading digit. The exponent in "1e1" is refused for a
    // whole number, though a fractional setting takes "1e0".
    const Repair REPAIRS[] = {
        // out of range: the default
        {"JudgeWindowScale=1e9", 1},
        {"JudgeWindowScale=-1", 1},
        {"JudgeWindowAdd=-1", 0},
        {"NumArcadeStages=20000000", 3},
        {"NumArcadeStages=99999999999", 3},
        {"GlobalOffsetSeconds=1e9", 0},
        {"GlobalOffsetSeconds=1e30", 0},
        {"BGBrightness=-7", 0.8f},
        {"RefreshRate=-5", 0},
        {"SoundResampleQuality=99", 1},
        {"MusicWheelSwitchSpeed=-7", 10},
        {"MinPercentageForMachineSongHighScore=-1", 0.5f},
        {"CoinsPerCredit=0", 1},
        {"CoinsPerCredit=-3", 1},
        {"GradePercentTier03=7", 1},
        {"MemoryCardUsbPortP2=-5", -1},
        // out of range where more means more: the nearest bound
        {"SoundWriteAhead=2000000000", 65536},
        {"SoundWriteAhead=-5", 0},
        {"MaxHighScoresPerListForMachine=-5", 1},
        {"MaxHighScoresPerListForMachine=5000", 100},
        // more than a number, or none at all: as it was, and not its leading digits
        {"RegenComboAfterMiss=5abc", 5},
        {"RegenComboAfterFail=12abc", 10},
        {"ProgressiveLifebar=0x8", 0},
        {"NumGradeTiersUsed=1e1", 7},
        {"BGBrightness=0.5x", 0.8f},
        {"NumArcadeStages=", 3},
        {"EventMode=yes", 0},
        {"ShowBanners=true", 1},
    };
    for (const Repair& repair : REPAIRS)
    {
        const auto [fSaved, sWarnings] = ReadAlone(repair.szLine);
        EXPECT_FLOAT_EQ(fSaved, repair.fBecomes) << repair.szLine;
        EXPECT_THAT(sWarnings, HasSubstr(FormatString("Data/Torvell.ini: %s makes no sense; using %g.", repair.szLine,
                                                      static_cast<double>(repair.fBecomes))));
    }

    // What an options screen offers, and sensible tuning beyond it, stays as written without a word.
    for (const char* szLine :
         {"JudgeWindowScale=0.2", "JudgeWindowScale=2.5", "JudgeWindowAdd=0.01", "GlobalOffsetSeconds=-1",
          "GlobalOffsetSeconds=2.5", "NumArcadeStages=7", "RefreshRate=144", "SoundWriteAhead=4096",
          "MusicWheelSwitchSpeed=25", "MaxHighScoresPerListForMachine=50", "CoinsPerCredit=8", "BGBrightness=0",
          "GradePercentTier07=-99999", "LifeDeltaPercentChangeMiss=-2" /* one miss fails */, "NumArcadeStages= 5 ",
          "NumGradeTiersUsed=+4", "JudgeWindowScale=1e0"})
    {
        // The expected number is read from the line itself, so spaces around a value or a leading
        // plus must not change it. One warning of any sort fails the check.
        const auto [fSaved, sWarnings] = ReadAlone(szLine);
        EXPECT_FLOAT_EQ(fSaved, StringToFloat(SplitString(szLine, "=", false)[1])) << szLine;
        EXPECT_EQ(sWarnings, "") << szLine;
    }
}

TEST_F(PrefsManagerTest, ReadingTheFilesAgainWarnsOfTheSameSlipOnce)
{
    // Each pass reads the files three times, once on construction and twice after the log is
    // switched on. A warning raised while the log was off must still turn up in it, and the
    // repeated reads must not add it again.
    m_Root.WriteFile("Data/Torvell.ini", "[Options]\nJudgeWindowScale=-1\nNumArcadeStages=0\n");
    // As at start-up: the first read comes before the log has its files, the second after.
    for (const bool bLogFirst : {true, false})
    {
        // The log begins again each time it is switched on.
        LOG->SetLogToDisk(false);
        LOG->SetLogToDisk(bLogFirst);
        PrefsManager prefs;
        LOG->SetLogToDisk(true);
        prefs.ReadGlobalPrefsFromDisk();
        prefs.ReadGlobalPrefsFromDisk();

        const std::string sWarnings = m_Root.GetWarnings();
        for (const char* szSlip : {"JudgeWindowScale=-1", "NumArcadeStages=0"})
        {
            // Finding the text once is not enough: the second search starts one character further
            // on and must find nothing.
            const size_t iFirst = sWarnings.find(szSlip);
            ASSERT_NE(iFirst, std::string::npos) << szSlip << " " << bLogFirst;
            EXPECT_EQ(sWarnings.find(szSlip, iFirst + 1), std::string::npos) << szSlip << " " << bLogFirst;
        }
        EXPECT_EQ(prefs.m_fJudgeWindowScale, 1);
    }
}

TEST_F(PrefsManagerTest, LinesThatNameNoSettingAreWarnedOfAndKeptInTheUsersFile)
{
    // The user's file mixes a misspelt key, a right one, a key no name comes near, a section and
    // key in the wrong case, and a real key under the wrong section. NumArcadeStages must stay 4
    // despite the lower-case 8, and NumBackgrounds must keep its default 8 although [Debug] says
    // 3.
    m_Root.WriteFile("Data/Defaults.ini", "[Options]\nEvenMode=1\n");
    const std::string sUsers = "[Options]\nGlobalOfsetSeconds=-0.040\nNumArcadeStages=4\nFutureSetting=7\n"
                               "[options]\nnumarcadestages=8\n[Debug]\nLogToDisc=0\nTimestamping=1\nNumBackgrounds=3\n";
    m_Root.WriteFile("Data/Torvell.ini", sUsers);
    // The game's own settings, which are read apart.
    m_Root.WriteFile("Data/Static.ini", "[Options]\nGame=dance\n[dance]\nTheme=default\n");
    PrefsManager prefs;
    EXPECT_EQ(std::tuple(prefs.m_fGlobalOffsetSeconds, prefs.m_iNumArcadeStages, prefs.m_bEventMode),
              std::tuple(0.f, 4, false));
    EXPECT_EQ(prefs.m_iNumBackgrounds, 8);

    const char* WARNINGS[] = {
        "Data/Torvell.ini: GlobalOfsetSeconds=-0.040 is not a setting of this game and does nothing; did you mean "
        "GlobalOffsetSeconds?",
        "Data/Torvell.ini: [options] numarcadestages=8 is not a setting of this game and does nothing; did you mean "
        "[Options] NumArcadeStages? Sections and settings are told apart by case.",
        "Data/Torvell.ini: [Debug] LogToDisc=0 is not a setting of this game and does nothing; did you mean LogToDisk?",
        "Data/Torvell.ini: [Debug] NumBackgrounds=3 is not a setting of this game and does nothing; did you mean "
        "[Options] NumBackgrounds?",
        "Data/Torvell.ini: FutureSetting=7 is not a setting of this game and does nothing.",
        "Data/Defaults.ini: EvenMode=1 is not a setting of this game and does nothing; did you mean EventMode?",
    };
    // The constructor has already read these files and this reads them again, so the search below
    // also proves that the second read repeats none of the warnings.
    prefs.ReadGlobalPrefsFromDisk();
    const std::string sWarnings = m_Root.GetWarnings();
    for (const char* szWarning : WARNINGS)
    {
        const size_t iFirst = sWarnings.find(szWarning);
        EXPECT_NE(iFirst, std::string::npos) << szWarning;
        EXPECT_EQ(sWarnings.find(szWarning, iFirst + 1), std::string::npos) << szWarning;
    }
    // Static.ini holds settings that other code reads, so its lines must not be reported.
    // Timestamping counts as a setting although no member of PrefsManager is checked for it here.
    EXPECT_THAT(sWarnings, Not(AnyOf(HasSubstr("Game="), HasSubstr("Theme="), HasSubstr("Timestamping"))));

    // Only the user's own lines go back into the user's file, as they were.
    ASSERT_TRUE(prefs.SaveGlobalPrefsToDisk());
    IniFile saved;
    ASSERT_TRUE(saved.ReadFile("Data/Torvell.ini"));
    CStdStr sValue;
    for (const auto& [szSection, szKey, szValue] :
         {std::tuple("Options", "GlobalOfsetSeconds", "-0.040"), std::tuple("options", "numarcadestages", "8"),
          std::tuple("Debug", "LogToDisc", "0"), std::tuple("Debug", "NumBackgrounds", "3"),
          std::tuple("Options", "FutureSetting", "7")})
    {
        EXPECT_TRUE(saved.GetValue(szSection, szKey, sValue) && sValue == szValue) << szKey;
    }
    // A line from Defaults.ini must not move into the user's file, where it would outlast a change
    // to the defaults.
    EXPECT_FALSE(saved.GetValue("Options", "EvenMode", sValue));
    EXPECT_TRUE(saved.GetValue("Options", "NumArcadeStages", sValue) && sValue == "4");
    EXPECT_EQ(PrefsManager().m_iNumArcadeStages, 4);

    // Forgetting the user's settings forgets these too.
    ASSERT_TRUE(prefs.ResetToFactoryDefaults());
    IniFile reset;
    ASSERT_TRUE(reset.ReadFile("Data/Torvell.ini"));
    EXPECT_FALSE(reset.GetValue("Options", "FutureSetting", sValue));
}

namespace
{
// The lines "UnknownNNNNN=1" of a section, numbered from 0.
std::string MakeUnknownLines(int iCount)
{
    std::string sLines = "[Options]\n";
    // Five digits with leading zeros make the order by name the same as the order by number, so
    // Unknown00019 is the twentieth line either way.
    for (int i = 0; i < iCount; ++i)
        sLines += FormatString("Unknown%05d=1\n", i);
    return sLines;
}

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t CountOccurrences(std::string_view sText, std::string_view sWhat)
{
    size_t iCount = 0;
    for (size_t i = sText.find(sWhat); i != std::string_view::npos; i = sText.find(sWhat, i + 1))
        ++iCount;
    return iCount;
}

// The counter runs on for the whole program, so only a difference says anything. The PrefsManager
// is built for the reading its constructor does.
uint64_t NameComparisonsOfAStart()
{
    const uint64_t iBefore = GetNameComparisonWork();
    const PrefsManager prefs;
    return GetNameComparisonWork() - iBefore;
}
} // namespace

TEST_F(PrefsManagerTest, ThousandsOfLinesThatNameNoSettingCostNoMoreThanTheFewThatAreToldOf)
{
    // Twenty lines are as many as get a warning of their own, so their cost is the ceiling for a
    // file of any length. The check for more than zero guards against a counter that stands still,
    // with which the later comparisons would prove nothing.
    m_Root.WriteFile("Data/Torvell.ini", MakeUnknownLines(20));
    const uint64_t iTwenty = NameComparisonsOfAStart();
    EXPECT_GT(iTwenty, 0);

    m_Root.WriteFile("Data/Torvell.ini", MakeUnknownLines(20000));
    const size_t iEarlierWarnings = m_Root.GetWarnings().size();
    const uint64_t iBefore = GetNameComparisonWork();
    PrefsManager prefs;
    // The 20,000 lines must cost exactly what 20 did: the first twenty are looked up, and the
    // other 19,980 are just counted for the closing warning.
    EXPECT_EQ(GetNameComparisonWork() - iBefore, iTwenty);

    const std::string sWarnings = m_Root.GetWarnings().substr(iEarlierWarnings);
    EXPECT_EQ(CountOccurrences(sWarnings, "is not a setting of this game"), 20);
    EXPECT_THAT(sWarnings, HasSubstr("Unknown00019=1 is not a setting"));
    EXPECT_THAT(sWarnings, Not(HasSubstr("Unknown00020")));
    EXPECT_THAT(sWarnings,
                HasSubstr("Data/Torvell.ini: 19980 more lines name no setting of this game and do nothing."));

    // Every line is kept, and the next start pays no more.
    ASSERT_TRUE(prefs.SaveGlobalPrefsToDisk());
    // The line break in the search text ties a match to the start of a line. The start after it
    // reads a saved file that holds the real settings as well, and must not cost more for that.
    EXPECT_EQ(CountOccurrences(m_Root.ReadFile("Data/Torvell.ini"), "\nUnknown"), 20000);
    EXPECT_EQ(NameComparisonsOfAStart(), iTwenty);
}

TEST_F(PrefsManagerTest, AHugeKeyOrAFileOfRandomBytesIsKeptAsItWasReadAndCostsLittle)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(41);
    std::string sRandom(1 << 20, '\0');
    std::ranges::generate(sRandom, [&] { return static_cast<char>(random()); });
    const struct
    {
        const char* szWhat;
        std::string sFile;
        bool bFarLongerThanAnySetting;
    } CASES[] = {
        {"one key of 5 MB", "[Options]\nNumArcadeStages=4\n" + std::string(5 << 20, 'N') + "=1\n", true},
        {"1 MB of random bytes", "[Options]\nNumArcadeStages=4\n" + sRandom, false},
    };
    // A file saved by an untouched PrefsManager lists the real keys. It has to be read before the
    // cases below overwrite it, since it later tells junk from settings.
    IniFile known;
    ASSERT_TRUE(PrefsManager().SaveGlobalPrefsToDisk() && known.ReadFile("Data/Torvell.ini"));

    for (const auto& c : CASES)
    {
        m_Root.WriteFile("Data/Torvell.ini", c.sFile);
        const size_t iWarningsBefore = m_Root.GetWarnings().size();
        const uint64_t iBefore = GetNameComparisonWork();
        const PrefsManager prefs;
        const uint64_t iWork = GetNameComparisonWork() - iBefore;

        // Every line of junk is told of in a line of a readable size, whole and free of control characters.
        const std::string sWarnings = m_Root.GetWarnings().substr(iWarningsBefore);
        // The log must not repeat a key of 5 MB, so long text is shortened and its full size given
        // instead.
        EXPECT_THAT(sWarnings, HasSubstr("bytes in all)")) << c.szWhat;
        for (CStdStr sLine : SplitString(sWarnings, "\n"))
        {
            StripCrLf(sLine);
            EXPECT_LT(sLine.size(), 400) << c.szWhat;
            // Bytes from 0x80 up are negative where char is signed; the test against zero keeps
            // them from counting as control characters.
            EXPECT_TRUE(std::ranges::none_of(sLine, [](char ch) { return ch > 0 && ch < 0x20; })) << c.szWhat;
        }
        if (c.bFarLongerThanAnySetting)
        {
            // A key this much longer than every setting is ruled out by its length, before a
            // single character is compared.
            EXPECT_EQ(iWork, 0);
        }
        EXPECT_EQ(prefs.m_iNumArcadeStages, 4) << c.szWhat;
        ASSERT_TRUE(prefs.SaveGlobalPrefsToDisk()) << c.szWhat;
        const std::string sSaved = m_Root.ReadFile("Data/Torvell.ini");

        // Each line that is no setting goes back as it was read.
        IniFile read, saved;
        // The original is parsed by the same IniFile code, so the check compares what was read
        // with what was saved, not raw bytes, which may differ in line ends or layout.
        m_Root.WriteFile("Data/Original.ini", c.sFile);
        ASSERT_TRUE(read.ReadFile("Data/Original.ini") && saved.ReadFile("Data/Torvell.ini"));
        int iUnknown = 0;
        for (const auto& [sSection, keys] : read.GetSections())
            for (const auto& [sKey, sValue] : keys)
            {
                CStdStr sSavedValue;
                if (known.GetValue(sSection, sKey, sSavedValue))
                    continue;
                ++iUnknown;
                EXPECT_TRUE(saved.GetValue(sSection, sKey, sSavedValue) && sSavedValue == sValue) << c.szWhat;
            }
        // Without this the loop could skip every key and still pass.
        EXPECT_GT(iUnknown, 0) << c.szWhat;

        // What the game wrote, it reads back the same, for no more work.
        const uint64_t iAgain = GetNameComparisonWork();
        ASSERT_TRUE(PrefsManager().SaveGlobalPrefsToDisk());
        EXPECT_LE(GetNameComparisonWork() - iAgain, iWork) << c.szWhat;
        // Saving what was just read must be a fixed point, byte for byte, or the file would change
        // with each start. Comparing inside EXPECT_TRUE keeps megabytes of text out of a failure
        // message.
        EXPECT_TRUE(m_Root.ReadFile("Data/Torvell.ini") == sSaved) << c.szWhat;
    }
}

// The getters work out the answer from the event switch, so the game must ask them and not read
// the members. In event mode paying becomes free and the premium 0, while home mode stays home
// mode.
TEST_F(PrefsManagerTest, EventModeNeverCharges)
{
    PrefsManager prefs;
    prefs.m_iPremium = 2;
    prefs.m_iCoinMode = COIN_PAY;
    EXPECT_EQ(prefs.GetCoinMode(), COIN_PAY);
    EXPECT_EQ(prefs.GetPremium(), 2);

    prefs.m_bEventMode = true;
    EXPECT_EQ(prefs.GetCoinMode(), COIN_FREE);
    EXPECT_EQ(prefs.GetPremium(), 0);
    prefs.m_iCoinMode = COIN_HOME;
    EXPECT_EQ(prefs.GetCoinMode(), COIN_HOME);
}

TEST_F(PrefsManagerTest, ASoundDriverListThatNamesNoneGivesTheDefaults)
{
    // The defaults are taken before the list is changed, so they can be compared with what each
    // empty list yields. Commas alone name no driver and must act like an empty list.
    PrefsManager prefs;
    const CStdStr sDefaults = prefs.GetSoundDrivers();
    for (const char* szList : {"", ",", ",,"})
    {
        prefs.m_sSoundDrivers = szList;
        EXPECT_EQ(prefs.GetSoundDrivers(), sDefaults) << '"' << szList << '"';
    }
    prefs.m_sSoundDrivers = "WaveOut";
    EXPECT_EQ(prefs.GetSoundDrivers(), "WaveOut");
}
