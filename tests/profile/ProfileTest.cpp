/*
 * Builds a profile with something in each section, saves it into a scratch directory, loads it
 * into a second profile and compares the two, or spoils the files in between and looks at what is
 * refused, kept and reported. The tests work with real files below root: the program writes and
 * reads them, while shell commands such as xmllint, sed and rm look at them or change them from
 * outside. After such an outside change the directory caches have to be flushed before the next
 * load. Refused files are followed across two calls, since the load refuses them and the next save
 * sets them aside under a numbered name.
 */
#include "profile/ProfileFixture.h"

#include "file/CoreFileManager.h"
#include "rules/GameState.h"

#include <csignal>
#include <sys/resource.h>

using testing::HasSubstr;
using testing::Not;

namespace
{
struct ProfileTest : ProfileFixture
{
    // Leaves m_LastCourseDifficulty alone on purpose, as one test expects an unset value to come
    // back as DIFFICULTY_INVALID. It also changes the shared score, so a test that compares with
    // score afterwards compares with the completed one.
    void FillEverySection()
    {
        // The game has to be running first, because the style stored further down is taken from
        // GAMESTATE.
        TestGame::Start();
        profile.m_sDisplayName = "Zoë <&>";
        profile.m_iWeightPounds = 150;
        profile.m_bUsingProfileDefaultModifiers = true;
        profile.m_sDefaultModifiers = "2x, reverse";
        profile.m_SortOrder = SORT_BPM;
        profile.m_LastDifficulty = DIFFICULTY_HARD;
        profile.m_LastPlayedSong.FromSong(pSong);
        profile.m_LastPlayedCourse.FromCourse(pCourse);
        profile.m_UnlockedSongs = {3, 12};
        profile.m_iNumSongsPlayedByPlayMode[PLAY_MODE_ONI] = 2;
        profile.m_iNumSongsPlayedByMeter[13] = 3;
        profile.m_iNumStagesPassedByGrade[GRADE_FAILED] = 4;
        StyleID style;
        style.FromStyle(GAMESTATE->GetCurrentStyle());
        profile.m_iNumSongsPlayedByStyle[style] = 5;
        profile.AddStepTotals(100, 10, 5, 3, 2);

        score.sName = "ANN";
        score.dateTime.FromString("2005-03-07 18:04:09");
        score.iTapNoteScores[TNS_GREAT] = 7;
        score.iHoldNoteScores[HNS_OK] = 2;
        score.radarValues.Zero();
        // An ordinary chart and an edit get the same plays and scores, so that both ways of naming
        // a chart go through the file.
        for (const Steps* pSteps : {pEasy, pEdit})
        {
            profile.IncrementStepsPlayCount(pSong, pSteps);
            profile.AddStepsHighScore(pSong, pSteps, score, iPersonal);
            profile.AddStepsRecentScore(pSong, pSteps, score);
        }
        profile.IncrementCoursePlayCount(pCourse, pTrail);
        profile.AddCourseHighScore(pCourse, pTrail, score, iPersonal);
        profile.AddCourseRecentScore(pCourse, pTrail, score);
        profile.IncrementCategoryPlayCount(STEPS_TYPE_DANCE_SOLO, RANKING_C);
        profile.AddCategoryHighScore(STEPS_TYPE_DANCE_SOLO, RANKING_C, score, iPersonal);
        profile.AddScreenshot({"screen00000.jpg", "abc", score});
    }

    // Gives the text of the first node that matches, or the result of an expression such as
    // count(), without the line end that xmllint adds. When there is no output, find_last_not_of
    // gives npos, and npos + 1 wraps round to 0, so the result is an empty string and not an
    // exception.
    std::string Query(const std::string& sPath, const std::string& sDir = "P/") const
    {
        std::string sResult = root.Run("xmllint --xpath \"string(" + sPath + ")\" " + sDir + "Stats.xml").sOutput;
        return sResult.substr(0, sResult.find_last_not_of('\n') + 1);
    }

    Profile profile;
    Profile loaded;
    HighScore score = MakeScore(1234);
};
} // namespace

TEST_F(ProfileTest, AFullProfileComesBackAsItWasSaved)
{
    FillEverySection();
    ASSERT_TRUE(profile.SaveAllToDir("P/", false));
    EXPECT_EQ(root.Run("xmllint --noout P/Stats.xml").sOutput, "");
    EXPECT_EQ(Query("/Stats/SongScores/Song/Steps[@Difficulty='Easy']//TapNoteScores/Great"), "7");
    EXPECT_EQ(Query("/Stats/CategoryScores/StepsType[@Type='dance-solo']/RankingCategory[@Type='c']//Score"), "1234");
    EXPECT_EQ(Query("/Stats/GeneralData/NumSongsPlayedByMeter/Meter13"), "3");
    // The seven sections spelled out in the damaged file further down, and CalorieData.
    EXPECT_EQ(Query("count(/Stats/*)"), "8");
    // Sorting by bytes makes the order independent of the locale, and xargs joins the names into
    // one line. As the whole listing is compared, a temporary file left behind by the save would
    // fail here too.
    EXPECT_EQ(
        root.Run("cd P; find . -mindepth 1 | LC_ALL=C sort | xargs").sOutput,
        "./Catalog.xml ./Catalog.xsl ./Common.xsl ./Editable.ini ./Edits ./Screenshots ./Stats.xml ./Stats.xsl\n");

    loaded.LoadAllFromDir("P/", false);
    EXPECT_EQ(loaded.m_sDisplayName, "Zoë <&>");
    EXPECT_EQ(loaded.m_LastCourseDifficulty, DIFFICULTY_INVALID);
    EXPECT_EQ(loaded.GetStepsHighScoreList(pSong, pEdit).GetTopScore(), score);
    EXPECT_EQ(loaded.GetCourseHighScoreList(pCourse, pTrail).GetTopScore(), score);

    // Nor may it matter that the song and the course have gone in the meantime.
    root.Run("rm -r Songs/Group/One Courses/tour.crs");
    // The files were deleted by a shell, which the program's cached listings know nothing of;
    // without the flush the reload could still find the song and the course.
    FlushAllDirCaches();
    SONGMAN->Reload();
    loaded.LoadAllFromDir("P/", false);
    ASSERT_TRUE(loaded.SaveAllToDir("Q/", false));
    // loaded already held the first load, so this also shows that loading replaces what was there:
    // recent scores that were added to the old ones would make the second file longer.
    EXPECT_EQ(root.ReadFile("Q/Stats.xml"), root.ReadFile("P/Stats.xml"));
    EXPECT_THAT(root.GetWarnings(), Not(HasSubstr("Error parsing")));
}

TEST_F(ProfileTest, SavesTheNewestRecentScoresAndNoUnplayedCharts)
{
    // Asks for the chart's list without recording a play. Neither this nor the recent scores below
    // may bring the chart into SongScores.
    profile.GetStepsHighScoreList(pSong, pEasy);
    for (int i = 1; i <= 150; ++i)
        profile.AddStepsRecentScore(pSong, pEasy, MakeScore(i));
    ASSERT_TRUE(profile.SaveAllToDir("P/", false));
    EXPECT_EQ(Query("count(/Stats/SongScores/*)"), "0");

    loaded.LoadAllFromDir("P/", false);
    ASSERT_EQ(loaded.m_vRecentStepsScores.size(), 100u);
    // Of the scores 1 to 150 the newest 100 are kept, oldest first: 150 - 100 + 1 = 51 is at the
    // front.
    EXPECT_EQ(loaded.m_vRecentStepsScores.front().hs.iScore, 51);
    EXPECT_EQ(loaded.m_vRecentStepsScores.back().hs.iScore, 150);
}

TEST_F(ProfileTest, DamagedEntriesAreSkippedAndTheRestCanBeSavedAgain)
{
    // Nearly every section mixes entries that lack their attributes, or have unknown ones, with
    // something readable. CalorieData is left out altogether, which has a warning of its own.
    root.WriteFile("P/Stats.xml", R"(<Stats>
        <GeneralData><TotalPlays>9</TotalPlays><SortOrder>x</SortOrder>
            <UnlockedSongs><Unlock12/><Foo/></UnlockedSongs>
            <NumSongsPlayedByStyle><Style>3</Style></NumSongsPlayedByStyle></GeneralData>
        <SongScores><Song/><Song Dir='a/'><Steps/><Steps StepsType='dance-single' Difficulty='Easy'/></Song></SongScores>
        <CourseScores><Course/><Course Path='c'><Trail/></Course></CourseScores>
        <CategoryScores><StepsType/><StepsType Type='x'><RankingCategory Type='x'/><RankingCategory Type='b'>
            <HighScoreList><NumTimesPlayed>2</NumTimesPlayed></HighScoreList></RankingCategory></StepsType></CategoryScores>
        <ScreenshotData><Foo/><Screenshot/></ScreenshotData>
        <RecentSongScores><HighScoreForASongAndSteps/></RecentSongScores>
        <RecentCourseScores><HighScoreForACourseAndTrail/></RecentCourseScores></Stats>)");
    loaded.LoadAllFromDir("P/", false);

    EXPECT_EQ(loaded.m_iTotalPlays, 9);
    EXPECT_EQ(loaded.m_UnlockedSongs, std::set{12});
    // The only play count in the file stands under a StepsType whose Type is "x". Its 2 plays turn
    // up under SINGLE, so an unknown type is not dropped as an unknown ranking category is.
    EXPECT_EQ(loaded.GetCategoryNumTimesPlayed(SINGLE), 2);
    // In the places below, entries are counted from 1 among those of the same name, and an entry
    // without such siblings has no number: "Song 2" is the one with Dir='a/', while the single Foo
    // is just "Foo".
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasSubstr("Failed to read section CalorieData"));
    // Each names the file and the place in it, and what is wrong there.
    for (const char* szWarning : {
             "at Stats > SongScores > Song 1: it names nothing that can be found again; it is skipped.",
             "at Stats > SongScores > Song 2 > Steps 1: it names nothing that can be found again; it is skipped.",
             "at Stats > CategoryScores > StepsType 1: it has no Type; it is skipped.",
             "at Stats > CategoryScores > StepsType 2 > RankingCategory 1: its Type \"x\" is no ranking category; it "
             "is skipped.",
             "at Stats > ScreenshotData > Foo: only Screenshot belongs here; it is skipped.",
             "at Stats > RecentSongScores: one of its scores names no chart; it is skipped.",
         })
        EXPECT_THAT(sWarnings, HasSubstr(std::string("Error parsing \"P/Stats.xml\" ") + szWarning));
    EXPECT_THAT(sWarnings, Not(HasSubstr(".cpp:")));
    EXPECT_TRUE(loaded.SaveAllToDir("P/", false));
}

// The first 20 bad entries are named one by one and the rest only counted: 5000 - 20 = 4980.
// Looking for "Foo 21" would also catch 210 or 2100, so nothing starting with those digits may be
// named.
TEST_F(ProfileTest, ThousandsOfBrokenEntriesAreToldOfInAFewPlacesAndACount)
{
    std::string sFile = "<Stats><ScreenshotData>";
    for (int i = 0; i < 5000; ++i)
        sFile += "<Foo/>";
    root.WriteFile("P/Stats.xml", sFile + "</ScreenshotData></Stats>");
    loaded.LoadAllFromDir("P/", false);

    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasSubstr("at Stats > ScreenshotData > Foo 20: only Screenshot belongs here"));
    EXPECT_THAT(sWarnings, Not(HasSubstr("Foo 21")));
    EXPECT_THAT(sWarnings, HasSubstr("Error parsing \"P/Stats.xml\": 4980 more places are wrong and skipped."));
}

TEST_F(ProfileTest, AFileCutAnywhereLoadsAndIsKept)
{
    FillEverySection();
    ASSERT_TRUE(profile.SaveAllToDir("P/", false));
    // Read once before the loop, because each round overwrites the file twice: with a shorter
    // piece of this text, and then with what the save makes of it.
    const std::string sWhole = root.ReadFile("P/Stats.xml");
    int iCopies = 0;
    // The first round cuts the file to nothing, so even an empty file has to load, and has to be
    // set aside as copy 1 by the save. Each later round adds the next number, which shows that
    // older copies are not overwritten.
    for (size_t iLength = 0; iLength < sWhole.find("<RecentCourseScores"); iLength += 197)
    {
        root.WriteFile("P/Stats.xml", sWhole.substr(0, iLength));
        loaded.LoadAllFromDir("P/", false);
        ASSERT_TRUE(loaded.SaveAllToDir("P/", false));
        ASSERT_TRUE(root.Exists("P/Rejected" + std::to_string(++iCopies) + ".Stats.xml")) << iLength;
    }
}

TEST_F(ProfileTest, EditableSettingsAreHeldToTheirLimits)
{
    const std::string sIni = "[Editable]\nDisplayName=ÀBCDEFGHIJKLMNOP\nWeightPounds=900\n";
    // Padded with line ends to exactly 2048 bytes, the largest size that is still read. size()
    // counts bytes, and the À takes two of them.
    root.WriteFile("P/Editable.ini", sIni + std::string(2048 - sIni.size(), '\n'));
    loaded.LoadAllFromDir("P/", false);
    // The limit is 12 characters and not 12 bytes: À to L are 12 letters in 13 bytes, and cutting
    // by bytes would have lost the L.
    EXPECT_EQ(loaded.GetDisplayName(), "ÀBCDEFGHIJKL");
    EXPECT_EQ(loaded.m_iWeightPounds, 500);

    // A name of blanks would show as nothing.
    root.WriteFile("P/Editable.ini", "[Editable]\nDisplayName=   \n");
    EXPECT_EQ(Profile::GetProfileDisplayNameFromDir("P/"), "NoName");

    // One byte more than the size accepted above, and the whole file is refused, so even the name
    // in it is not used.
    const std::string sTooLong = sIni + std::string(2049 - sIni.size(), '\n');
    root.WriteFile("P/Editable.ini", sTooLong);
    EXPECT_EQ(Profile::GetProfileDisplayNameFromDir("P/"), "NoName");

    // The refused file is the player's own: a save keeps it aside before writing a fresh one.
    loaded.LoadAllFromDir("P/", false);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("unreasonably large"));
    ASSERT_TRUE(loaded.SaveAllToDir("P/", false));
    EXPECT_TRUE(root.ReadFile("P/Rejected1.Editable.ini") == sTooLong);
    EXPECT_EQ(Profile::GetProfileDisplayNameFromDir("P/"), "NoName");
    // The first save has put a small, readable file in place, so the second has nothing to set
    // aside and makes no second copy.
    ASSERT_TRUE(loaded.SaveAllToDir("P/", false));
    EXPECT_FALSE(root.Exists("P/Rejected2.Editable.ini"));

    root.WriteFile("P/Editable.ini", sTooLong);
    {
        // The 2049 bytes cannot be copied with this little room. The save then has to give up and
        // say so, as going on would overwrite the only copy. The braces end the shortage before
        // the file is read again.
        const FullDisk noRoomForACopy(1000);
        EXPECT_FALSE(loaded.SaveEditableDataToDir("P/"));
    }
    EXPECT_TRUE(root.ReadFile("P/Editable.ini") == sTooLong);
}

TEST_F(ProfileTest, NamesTypedByHandCannotSpoilTheStatistics)
{
    // Written as two literals because a hex escape takes in as many hex digits as follow: "\x01B"
    // would be the single character 0x1B. The last byte is not valid UTF-8 by itself.
    const std::string sName = "A\x01"
                              "B\xE9";
    root.WriteFile("P/Editable.ini", "[Editable]\nDisplayName=" + sName + "\n");
    profile.LoadAllFromDir("P/", false);
    score.sName = sName;
    profile.IncrementStepsPlayCount(pSong, pEasy);
    profile.AddStepsHighScore(pSong, pEasy, score, iPersonal);
    ASSERT_TRUE(profile.SaveAllToDir("P/", false));
    EXPECT_EQ(root.Run("xmllint --noout P/Stats.xml 2>&1").sOutput, "");

    loaded.LoadAllFromDir("P/", false);
    // XML 1.0 has no way to write the character 0x01, so it is dropped. The stray byte 0xE9 comes
    // back unchanged, although the file in between was well-formed.
    EXPECT_EQ(loaded.GetStepsHighScoreList(pSong, pEasy).GetTopScore().sName, "AB\xE9");
    EXPECT_EQ(loaded.GetDisplayName(), profile.GetDisplayName());
}

TEST_F(ProfileTest, OnlyTheMachinesStatisticsMayBeHugeAndHoldCoins)
{
    std::string sStats = "<Stats><GeneralData><TotalPlays>9</TotalPlays></GeneralData></Stats>";
    // Spaces after the root element are still well-formed XML, so the size of 3000 x 1024 + 1
    // bytes is the only thing that can be held against this file.
    sStats.resize(3072001, ' ');
    root.WriteFile("Data/MachineProfile/Stats.xml", sStats);

    // The directory alone does not lift the limit: loaded as an ordinary profile the file is
    // refused, and only LoadMachineProfile accepts it.
    loaded.LoadAllFromDir(MACHINE_PROFILE_DIR, false);
    EXPECT_EQ(loaded.m_iTotalPlays, 0);
    PROFILEMAN->LoadMachineProfile();
    EXPECT_EQ(PROFILEMAN->GetMachineProfile()->m_iTotalPlays, 9);

    TurnSigningOn();
    ASSERT_TRUE(PROFILEMAN->SaveMachineProfile());
    EXPECT_EQ(Query("count(/Stats/CoinData/*/*)", MACHINE_PROFILE_DIR), "90");
    // The machine's own statistics are saved without a signature even while signing is on.
    EXPECT_FALSE(root.Exists("Data/MachineProfile/Stats.xml.sig"));
}

TEST_F(ProfileTest, RejectedStatisticsStartAfreshAndOutliveLaterSaves)
{
    TurnSigningOn();
    profile.m_iTotalPlays = 7;
    int iCopies = 0;
    for (const std::string sDamage :
         {"sed -i s/TotalPlays.7/TotalPlays\\>8/ Stats.xml", "rm DontShare.sig", "cp Stats.xml.sig DontShare.sig"})
    {
        SCOPED_TRACE(sDamage);
        ASSERT_TRUE(profile.SaveAllToDir("P/", true));
        loaded.LoadAllFromDir("P/", true);
        // The same files load before the damage, so the 0 after it can only come from the damage.
        ASSERT_EQ(loaded.m_iTotalPlays, 7);

        root.Run("cd P && " + sDamage);
        FlushAllDirCaches();
        const std::string sStats = root.ReadFile("P/Stats.xml"), sSignature = root.ReadFile("P/Stats.xml.sig");
        loaded.LoadAllFromDir("P/", true);
        EXPECT_EQ(loaded.m_iTotalPlays, 0);

        const std::string sCopy = "P/Rejected" + std::to_string(++iCopies) + ".";
        // Loading alone sets nothing aside; the copy appears with the first save. The second save
        // must neither touch that copy nor take another number, which the check for Rejected4
        // after three rounds confirms.
        EXPECT_FALSE(root.Exists(sCopy + "Stats.xml"));
        EXPECT_TRUE(loaded.SaveAllToDir("P/", true));
        EXPECT_TRUE(loaded.SaveAllToDir("P/", true));
        EXPECT_EQ(root.ReadFile(sCopy + "Stats.xml"), sStats);
        EXPECT_EQ(root.ReadFile(sCopy + "Stats.xml.sig"), sSignature);
    }
    EXPECT_FALSE(root.Exists("P/Rejected4.Stats.xml"));
}

TEST_F(ProfileTest, KeysOfTwoPairsSignNothingAndLeaveTheStatisticsAsTheyWere)
{
    TurnSigningOn();
    profile.m_iTotalPlays = 7;
    ASSERT_TRUE(profile.SaveAllToDir("P/", true));
    const std::string sStats = root.ReadFile("P/Stats.xml"), sPublicKey = root.ReadFile("Data/public.rsa");
    CryptManager::GenerateRSAKey(1024, "Other/private.rsa", "Other/public.rsa");
    root.WriteFile("Data/public.rsa", root.ReadFile("Other/public.rsa"));
    FlushAllDirCaches();

    // Nothing below names this object; it is built for what its constructor does with the keys,
    // one of which has just been exchanged on disk.
    const CryptManager checksTheKeys;
    loaded.LoadAllFromDir("P/", true);
    EXPECT_EQ(loaded.m_iTotalPlays, 0);
    // The second try matters: a first failure must not make the program forget that the file on
    // disk was never read, or this save would replace it.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(loaded.SaveAllToDir("P/", true));
    EXPECT_FALSE(CryptManager::SignFileToFile("P/Stats.xml", "P/other.sig"));
    EXPECT_FALSE(root.Exists("P/other.sig"));
    EXPECT_FALSE(root.Exists("P/Rejected1.Stats.xml"));
    EXPECT_EQ(root.ReadFile("P/Stats.xml"), sStats);
    const std::string sWarnings = root.GetWarnings();
    // The first and the last place being the same means that the warning is there once, however
    // many calls ran into the bad keys. Both would also be equal if it were missing, hence the
    // next check.
    EXPECT_EQ(sWarnings.find("are not one pair"), sWarnings.rfind("are not one pair"));
    EXPECT_THAT(sWarnings, HasSubstr("Data/private.rsa and Data/public.rsa are not one pair"));

    root.WriteFile("Data/public.rsa", sPublicKey);
    loaded.LoadAllFromDir("P/", true);
    EXPECT_EQ(loaded.m_iTotalPlays, 7);
}

TEST_F(ProfileTest, ASaveThatLosesAnythingSaysSo)
{
    // Well-formed XML with a foreign root element, and about twice as large as the room that the
    // disk leaves for its copy.
    const std::string sForeign = "<Other>" + std::string(200000, 'x') + "</Other>";
    root.WriteFile("P/Stats.xml", sForeign);
    loaded.LoadAllFromDir("P/", false);
    {
        const FullDisk noRoomForACopy(100000);
        EXPECT_FALSE(loaded.SaveAllToDir("P/", false));
    }
    EXPECT_TRUE(root.ReadFile("P/Stats.xml") == sForeign);

    // Creates a directory named Editable.ini, so the file of that name cannot be written. The
    // statistics are saved all the same, and the result still tells of the loss.
    root.WriteFile("Q/Editable.ini/in the way", "");
    EXPECT_FALSE(profile.SaveAllToDir("Q/", false));
    EXPECT_TRUE(root.Exists("Q/Stats.xml"));

    PREFSMAN->m_bSignProfileData = true;
    EXPECT_FALSE(profile.SaveAllToDir("R/", true)) << "there are no keys";
}

TEST_F(ProfileTest, DyingInMidSaveLeavesTheOldStatisticsWhole)
{
    profile.m_iTotalPlays = 7;
    ASSERT_TRUE(profile.SaveAllToDir("P/", false));
    profile.m_iTotalPlays = 8;
    // Makes the file larger than the 100000 bytes allowed below. If it fitted, the child process
    // would finish its save and EXPECT_EXIT would fail because nothing died.
    profile.m_vScreenshots.resize(500);

    const auto SaveAndBeKilled = [&]
    {
        const rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The system sends SIGXFSZ when a write goes past the limit. Turning it into SIGKILL,
        // which cannot be caught, ends the process in the middle of the write without any cleanup.
        // EXPECT_EXIT runs this in a child process, so neither the limit nor the handler reaches
        // the other tests.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        profile.SaveAllToDir("P/", false);
    };
    EXPECT_EXIT(SaveAndBeKilled(), testing::KilledBySignal(SIGKILL), "");

    FlushAllDirCaches();
    loaded.LoadAllFromDir("P/", false);
    EXPECT_EQ(loaded.m_iTotalPlays, 7);
    EXPECT_EQ(root.Run("xmllint --noout P/Stats.xml").iStatus, 0);
}

TEST_F(ProfileTest, CaloriesNeedAWeight)
{
    profile.AddStepTotals(100, 10, 5, 3, 2);
    // Without a weight the calories are unknown rather than 0, and no entry is made for the day.
    // The sum below therefore comes from the second call alone: 1012.5 + 152 + 76 = 1240.5.
    EXPECT_EQ(profile.GetDisplayTotalCaloriesBurnedToday(), "N/A");
    EXPECT_TRUE(profile.m_mapDayToCaloriesBurned.empty());

    profile.m_iWeightPounds = 150;
    profile.AddStepTotals(20000, 1000, 5000, 999, 250); // 25000 x 0.0405 + 1000 x 0.152 + 250 x 0.304
    EXPECT_NEAR(profile.m_fTotalCaloriesBurned, 1240.5f, 0.01f);
    EXPECT_EQ(profile.GetDisplayTotalCaloriesBurnedToday(), "1,240 Cal");
    // 3 from the first call and 999 from the second: mines are counted with or without a weight.
    EXPECT_EQ(profile.m_iTotalMines, 1002);
}

TEST_F(ProfileTest, CompletionCountsWhatCanBePlayed)
{
    profile.AddStepsHighScore(pSong, pEasy, score, iPersonal);
    profile.AddCourseHighScore(pCourse, pTrail, score, iPersonal);
    // The score is worth 0.75, as the course below shows, and two songs have an easy chart: 0.75 /
    // 2 = 0.375.
    EXPECT_EQ(profile.GetSongsPercentComplete(SINGLE, DIFFICULTY_EASY), 0.375f);
    EXPECT_EQ(profile.GetSongsPercentComplete(SINGLE, DIFFICULTY_HARD), 0);
    EXPECT_EQ(profile.GetCoursesActual(SINGLE, COURSE_DIFFICULTY_REGULAR), 0.75f);

    // Left uninitialised, so GetGrades has to write each element, the zeros included.
    int iGrades[NUM_GRADES];
    profile.GetGrades(pSong, SINGLE, iGrades);
    EXPECT_EQ(iGrades[GRADE_TIER03], 1);
    EXPECT_EQ(std::ranges::count(iGrades, 0), NUM_GRADES - 1);

    pSong->m_SelectableState = Song::SELECTABLE_NO;
    // The song that can no longer be selected leaves both sides of the fraction: one of two songs
    // remains possible, and the score on the hidden one no longer counts.
    EXPECT_EQ(profile.GetSongsPossible(SINGLE, DIFFICULTY_EASY), 1);
    EXPECT_EQ(profile.GetSongsActual(SINGLE, DIFFICULTY_EASY), 0);
}
