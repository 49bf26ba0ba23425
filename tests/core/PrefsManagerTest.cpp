#include "core/PrefsManager.h"

#include "core/Preference.h"
#include "file/IniFile.h"
#include "rules/CoinMode.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
class PrefsManagerTest : public Test
{
protected:
    GameRoot m_Root;
    Preference<bool> m_bModuleSetting{PREFS_DEBUG, "ModuleSetting", true};
};
} // namespace

TEST_F(PrefsManagerTest, LaterFilesOverrideKeyByKey)
{
    m_Root.WriteFile("Data/Defaults.ini", "[Options]\nDisplayWidth=1\nDisplayHeight=1\nRefreshRate=1\n");
    m_Root.WriteFile("Data/Torvell.ini", "[Options]\nDisplayHeight=2\nRefreshRate=2\n[Debug]\nModuleSetting=0\n");
    m_Root.WriteFile("Data/Static.ini", "[Options]\nRefreshRate=3\n");

    PrefsManager prefs;
    EXPECT_EQ(std::tuple(prefs.m_iDisplayWidth, prefs.m_iDisplayHeight, prefs.m_iRefreshRate), std::tuple(1, 2, 3));
    EXPECT_FALSE(m_bModuleSetting);

    prefs.ResetToFactoryDefaults();
    const PrefsManager reset;
    EXPECT_EQ(std::tuple(reset.m_iDisplayWidth, reset.m_iDisplayHeight, reset.m_iRefreshRate), std::tuple(1, 1, 3));
    EXPECT_FALSE(reset.m_bFirstRun);
    EXPECT_TRUE(m_bModuleSetting);
}

TEST_F(PrefsManagerTest, CorrectsWhatItReads)
{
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
    PrefsManager().SaveGlobalPrefsToDisk();
    IniFile defaults, changed, saved;
    ASSERT_TRUE(defaults.ReadFile("Data/Torvell.ini"));

    // Two keys wired to one member would both come back with the later one's number.
    int iNumber = 1;
    for (const auto& [sSection, keys] : defaults.GetSections())
        for (const auto& [sKey, sValue] : keys)
        {
            if (sKey == "EasterEggs" || sKey == "UseUnlockSystem")
                changed.SetValue(sSection, sKey, sValue);
            else if (sValue == "0" || sValue == "1")
                changed.SetValue(sSection, sKey, sValue == "0" || sKey == "CoinsPerCredit");
            else
                changed.SetValue(sSection, sKey, std::to_string(++iNumber) + (sValue.Find('.') != -1 ? ".000000" : ""));
        }
    ASSERT_TRUE(changed.WriteFile("Data/Torvell.ini"));

    PrefsManager().SaveGlobalPrefsToDisk();
    ASSERT_TRUE(saved.ReadFile("Data/Torvell.ini"));
    EXPECT_EQ(saved.GetSections(), changed.GetSections());
}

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
