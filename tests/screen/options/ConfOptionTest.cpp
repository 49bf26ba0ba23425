/*
 * Drives option rows directly through ConfOption, with no page open. A row is looked up by name
 * and given a choice index, and the preference or theme behind it is then checked; or the
 * preference is set first and the index or text the row shows for it is read back. Put returns a
 * mask of effects, which is 0 when nothing changed. Themes and languages are found as files, so
 * those tests write files and flush the directory caches before asking a row for its choices.
 */
#include "screen/options/ConfOption.h"

#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "support/ScreenFixture.h"
#include "theme/ThemeManager.h"

#include <limits>
#include <set>

namespace
{
using ConfOptionTest = ScreenFixture;

// szRow must name a known row, since the pointer is used unchecked. An index outside the list
// makes at() throw, which fails the test.
CStdStr GetShownChoice(const char* szRow)
{
    const ConfOption* pRow = ConfOption::Find(szRow);
    return pRow->MakeOptionsList().at(pRow->Get());
}

TEST_F(ConfOptionTest, EveryChoiceOfEveryRowReadsBack)
{
    for (const ConfOption& row : ConfOption::GetAll())
    {
        // The signed index lets the loop run down past 0 and stop. Counting down also leaves each
        // row on choice 0, so the Put(3) after the loop is sure to be a change and to return
        // effects.
        for (int i = static_cast<int>(row.MakeOptionsList().size()) - 1; i >= 0; --i)
        {
            row.Put(i);
            EXPECT_EQ(row.Get(), i) << row.GetName();
            EXPECT_EQ(row.Put(i), 0) << row.GetName();
        }
        // No choice at all, as the "next row" choice of a page in toggle mode would be.
        const int iShown = row.Get();
        // One index just below the list and one just past its end; OR-ing the results catches an
        // effect from either.
        EXPECT_EQ(row.Put(-1) | row.Put(static_cast<int>(row.MakeOptionsList().size())), 0) << row.GetName();
        EXPECT_EQ(row.Get(), iShown) << row.GetName();
    }
    // The lookup ignores case but not an added space. Choice 3 stands for 30%, hence 0.3 in the
    // preference.
    EXPECT_EQ(ConfOption::Find("soundvolume")->Put(3), EFFECT_SAVE_PREFS | EFFECT_SOUND_VOLUME);
    EXPECT_FLOAT_EQ(PREFSMAN->m_fSoundVolume, 0.3f);
    EXPECT_EQ(ConfOption::Find("Sound Volume"), nullptr);
}

TEST_F(ConfOptionTest, ASettingBetweenTheChoicesShowsAsTheNearestAndSurvivesIfTunedByHand)
{
    PREFSMAN->m_fJudgeWindowScale = 1.25f;
    PREFSMAN->m_fSoundVolume = 0.36f;
    PREFSMAN->m_iRefreshRate = 65;
    PREFSMAN->m_fGlobalOffsetSeconds = -0.135f;
    PREFSMAN->m_iDisplayWidth = 1920;
    PREFSMAN->m_iDisplayHeight = 1080;

    for (const auto& [szRow, szChoice] : {std::pair("JudgeDifficulty", "2"),
                                          {"RefreshRate", "70"},
                                          {"SoundVolume", "40%"},
                                          {"GlobalOffset", "-0.1s"},
                                          {"DisplayResolution", "1280x1024"}})
    {
        EXPECT_EQ(GetShownChoice(szRow), szChoice);
        // Putting back the choice already shown must write nothing, or 0.36 would turn into the
        // 0.4 of its "40%". That is why the checks below compare exactly.
        ConfOption::Find(szRow)->Put(ConfOption::Find(szRow)->Get());
    }
    EXPECT_EQ(PREFSMAN->m_fJudgeWindowScale, 1.25f);
    EXPECT_EQ(PREFSMAN->m_fSoundVolume, 0.36f);
    EXPECT_EQ(PREFSMAN->m_fGlobalOffsetSeconds, -0.135f);
    EXPECT_EQ(PREFSMAN->m_iDisplayWidth, 1920);
    EXPECT_EQ(PREFSMAN->m_iRefreshRate, 65);
}

// As a preference file edited by hand may have them.
TEST_F(ConfOptionTest, ASettingFarOutsideTheChoicesShowsAsTheNearestEnd)
{
    // At these extremes the distance to a choice no longer fits an int: 0 minus the minimum
    // already overflows.
    for (const int iValue : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    {
        PREFSMAN->m_iNumBackgrounds = PREFSMAN->m_iCoinsPerCredit = PREFSMAN->m_iRefreshRate = iValue;
        PREFSMAN->m_iDisplayWidth = PREFSMAN->m_iDisplayHeight = iValue;
        PREFSMAN->m_fSoundVolume = static_cast<float>(iValue);
        for (const char* szRow :
             {"RandomBackgrounds", "CoinsPerCredit", "RefreshRate", "DisplayResolution", "SoundVolume"})
        {
            const ConfOption& row = *ConfOption::Find(szRow);
            // The minimum must give the first choice and the maximum the last. std::ssize keeps
            // the subtraction signed.
            EXPECT_EQ(row.Get(), iValue < 0 ? 0 : std::ssize(row.MakeOptionsList()) - 1) << szRow << " at " << iValue;
        }
    }
}

TEST_F(ConfOptionTest, DefaultModifiersKeepWhatTheRowIsNotAbout)
{
    PREFSMAN->m_sDefaultModifiers = "2x";
    // Choice 3 appends its modifier to the "2x" already there; choice 0 stands for no modifier and
    // takes only its own part out again.
    ConfOption::Find("DefaultFailType")->Put(3);
    EXPECT_EQ(PREFSMAN->m_sDefaultModifiers, "2x, FailOff");
    ConfOption::Find("DefaultFailType")->Put(0);
    EXPECT_EQ(PREFSMAN->m_sDefaultModifiers, "2x");
}

// Players read the names; the preferences keep the folders'.
TEST_F(ConfOptionTest, TheLanguageIsStoredAsAPreferenceAndLanguagesAndThemesShowReadableNames)
{
    m_Root.WriteFile("Themes/default/Languages/finnish.ini", "[Common]\nWindowTitle=Hei\n");
    m_Root.WriteFile("Themes/night_club/metrics.ini", "[Common]\n");
    // Directory listings are cached, so the files just written are sure to be found only after
    // this.
    FlushAllDirCaches();
    EXPECT_THAT(ConfOption::Find("Language")->MakeOptionsList(), testing::ElementsAre("English", "Finnish"));
    EXPECT_THAT(ConfOption::Find("Theme")->MakeOptionsList(), testing::ElementsAre("Default", "Night club"));
    EXPECT_EQ(GetShownChoice("Theme"), "Default");

    ConfOption::Find("Language")->Put(1);
    EXPECT_EQ(THEME->GetCurLanguage(), "finnish");
    EXPECT_EQ(PREFSMAN->m_sLanguage, "finnish");
    EXPECT_EQ(GetShownChoice("Language"), "Finnish");
}

TEST_F(ConfOptionTest, ThemesWhoseNamesReadAlikeShowTheirFolders)
{
    for (const char* szTheme : {"my_theme", "My theme", "night_club"})
        m_Root.WriteFile(CStdStr("Themes/") + szTheme + "/metrics.ini", "[Common]\n");
    FlushAllDirCaches();
    // "my_theme" would also read as "My theme", so both of these show their folder names, while
    // "night_club" clashes with nothing and keeps its readable form.
    EXPECT_THAT(ConfOption::Find("Theme")->MakeOptionsList(),
                testing::ElementsAre("Default", "My theme", "my_theme", "Night club"));

    ConfOption::Find("Theme")->Put(2);
    EXPECT_EQ(THEME->GetCurThemeName(), "my_theme");
    EXPECT_EQ(GetShownChoice("Theme"), "my_theme");
}

TEST_F(ConfOptionTest, EveryRowIsOnAPageButTheTwoForCabinets)
{
    std::set<CStdStr> missing;
    for (const ConfOption& row : ConfOption::GetAll())
        missing.insert(row.GetName());
    for (const char* szPage : {"Machine", "Input", "Graphic", "Gameplay", "Appearance", "Sound"})
    {
        const CStdStr sGroup = FormatString("Screen%sOptions", szPage);
        // Each line's metric has the form "conf,Name", and element 1 is the name. A line of
        // another kind on these pages would break this lookup. Erasing by GetName() makes the
        // spelling in the theme irrelevant.
        for (const CStdStr& sLine : SplitString(THEME->GetMetric(sGroup, "LineNames"), ","))
            missing.erase(ConfOption::Find(SplitString(THEME->GetMetric(sGroup, "Line" + sLine), ",")[1])->GetName());
    }
    EXPECT_THAT(missing, testing::ElementsAre("CoinModeNoHome", "DefaultFailTypeNoOff"));
}
} // namespace
