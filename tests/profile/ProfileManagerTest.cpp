/*
 * Exercises profile creation, loading, scoring and saving through the global PROFILEMAN, and
 * compares what it returns with the files left under Data/. Tests usually pick a profile by number
 * in PREFSMAN, load it for a player and change it in memory, so the disk holds the old values
 * until a save succeeds. Write failures come from a FullDisk in a nested block: its limit ends
 * with the block, and the same call can then be tried again.
 */
#include "profile/ProfileFixture.h"

#include "core/StringUtil.h"
#include "support/HasOnce.h"

#include <filesystem>

using testing::ElementsAre;

namespace
{
struct ProfileManagerTest : ProfileFixture
{
    static std::vector<CStdStr> GetNames()
    {
        std::vector<CStdStr> vsNames;
        PROFILEMAN->GetLocalProfileNames(vsNames);
        return vsNames;
    }

    static Profile& JoinWithProfile()
    {
        TestGame::Start();
        PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1] = "00000000";
        EXPECT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_1));
        return *PROFILEMAN->GetProfile(PLAYER_1);
    }

    // Returns the personal and machine positions as one pair, so a single comparison checks both
    // lists.
    std::pair<int, int> AddScore(const Steps* pSteps, PlayerNumber pn, int iScore, float fPercent)
    {
        PROFILEMAN->AddStepsScore(pSong, pSteps, pn, MakeScore(iScore, fPercent), iPersonal, iMachine);
        return {iPersonal, iMachine};
    }

    // Bound once, when the test starts. It is still used after LoadMachineProfile, which therefore
    // has to refill the same object rather than replace it.
    Profile& machine = *PROFILEMAN->GetMachineProfile();
};
} // namespace

TEST_F(ProfileManagerTest, LocalProfilesAreCreatedRenamedAndDeleted)
{
    EXPECT_FALSE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_1));
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);

    TurnSigningOn();
    // Numbers are handed out from 0 up, so Ann is 00000000, the profile that JoinWithProfile loads
    // and that is renamed and deleted below.
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Ann"));
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Cy"));
    JoinWithProfile().m_iTotalPlays = 3;
    PROFILEMAN->SaveAllProfiles();

    ASSERT_TRUE(PROFILEMAN->RenameLocalProfile("00000000", "Bob"));
    EXPECT_THAT(GetNames(), ElementsAre("Bob", "Cy"));
    EXPECT_EQ(JoinWithProfile().m_iTotalPlays, 3);

    // Files in subfolders, so that the delete has to remove more than an empty folder.
    root.WriteFile("Data/LocalProfiles/00000000/Screenshots/screen00000.jpg", "");
    root.WriteFile("Data/LocalProfiles/00000000/Edits/mine.edit", "");
    // From Data/LocalProfiles/, ".." would mean Data/ itself. The key made by TurnSigningOn lies
    // there and shows that nothing was removed.
    EXPECT_FALSE(PROFILEMAN->DeleteLocalProfile(".."));
    EXPECT_TRUE(root.Exists("Data/private.rsa"));
    EXPECT_TRUE(PROFILEMAN->DeleteLocalProfile("00000000"));
    EXPECT_THAT(GetNames(), ElementsAre("Cy"));
}

TEST_F(ProfileManagerTest, TwoPlayersNeverShareAProfile)
{
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Ann"));
    for (const PlayerNumber pn : ALL_PLAYERS)
        PREFSMAN->m_sDefaultLocalProfileID[pn] = "00000000";
    EXPECT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_1));
    EXPECT_FALSE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_2));
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_2), nullptr);
    EXPECT_THAT(root.GetWarnings(), testing::HasSubstr("is in use by Player 1"));

    // Unloading gives the profile up, so player 2 can now load the one just refused.
    PROFILEMAN->UnloadProfile(PLAYER_1);
    EXPECT_TRUE(PROFILEMAN->LoadDefaultProfileFromMachine(PLAYER_2));
}

TEST_F(ProfileManagerTest, NoProfileIsOverwrittenWhenAllNumbersAreTaken)
{
    // The names run from 00000000 to 00000999, which uses up every number the error message
    // counts. The last one is read back below to show it was left alone.
    for (int i = 0; i < 1000; ++i)
        root.WriteFile(FormatString("Data/LocalProfiles/%08d/Editable.ini", i), "taken");
    CStdStr sError;
    EXPECT_FALSE(PROFILEMAN->CreateLocalProfile("Ann", &sError));
    EXPECT_EQ(sError, "All 1000 profile numbers are taken");
    EXPECT_EQ(root.ReadFile("Data/LocalProfiles/00000999/Editable.ini"), "taken");
}

TEST_F(ProfileManagerTest, ScoresGoToTheListsTheyQualifyFor)
{
    Profile& player = JoinWithProfile();
    // A negative percentage earns no place in either list.
    EXPECT_EQ(AddScore(pEasy, PLAYER_1, 10, -0.2f), std::pair(-1, -1));
    // Player 2 has no profile loaded, hence -1 for the personal list even though the score tops
    // the machine's.
    EXPECT_EQ(AddScore(pEasy, PLAYER_2, 30, 0.5f), std::pair(-1, 0));
    // 20 is player 1's best, so 0, but comes second to the 30 on the machine, so 1.
    EXPECT_EQ(AddScore(pEasy, PLAYER_1, 20, 0.5f), std::pair(0, 1));
    // An edit's score enters the personal list only.
    EXPECT_EQ(AddScore(pEdit, PLAYER_1, 20, 0.5f), std::pair(0, -1));
    // Recent scores are kept whether or not they placed: three by player 1, four on the machine.
    // The first of them, -0.2, is stored as 0.
    EXPECT_EQ(player.m_vRecentStepsScores.size(), 3u);
    EXPECT_EQ(machine.m_vRecentStepsScores.size(), 4u);
    EXPECT_EQ(machine.m_vRecentStepsScores[0].hs.fPercentDP, 0);

    PROFILEMAN->AddCourseScore(pCourse, pTrail, PLAYER_1, MakeScore(1, 0.01f), iPersonal, iMachine);
    EXPECT_EQ(std::pair(iPersonal, iMachine), std::pair(0, 0));

    // A category score needs more than half: 0.5 leaves the list empty, while 0.51 takes position
    // 0. The course score above got in with 0.01.
    PROFILEMAN->AddCategoryScore(SINGLE, RANKING_A, PLAYER_2, MakeScore(9, 0.5f), iPersonal, iMachine);
    EXPECT_TRUE(machine.GetCategoryHighScoreList(SINGLE, RANKING_A).vHighScores.empty());
    PROFILEMAN->AddCategoryScore(SINGLE, RANKING_A, PLAYER_2, MakeScore(9, 0.51f), iPersonal, iMachine);
    EXPECT_EQ(std::pair(iPersonal, iMachine), std::pair(-1, 0));
}

TEST_F(ProfileManagerTest, ScoresAreNamedAndPlaceholdersAreNotSaved)
{
    const auto TopName = [&] { return machine.GetStepsHighScoreList(pSong, pEasy).GetTopScore().sName; };
    JoinWithProfile().m_sLastUsedHighScoreName = "ANN";
    PROFILEMAN->IncrementStepsPlayCount(pSong, pEasy, PLAYER_1);

    // Outside event mode the score first carries a marker for the player instead of a name. The
    // scores in this test rise from 1 to 3, so the newest is the one TopName reads.
    AddScore(pEasy, PLAYER_1, 1, 1);
    EXPECT_EQ(TopName(), "#P1#");
    PROFILEMAN->SaveMachineProfile();
    PROFILEMAN->LoadMachineProfile();
    // Saving drops the marker but keeps the score: at(0) would throw if the entry were gone.
    EXPECT_EQ(machine.GetStepsHighScoreList(pSong, pEasy).vHighScores.at(0).sName, "");

    // In event mode a name is filled in at once: the profile's last used one, or EVNT for player
    // 2, who has no profile.
    PREFSMAN->m_bEventMode = true;
    AddScore(pEasy, PLAYER_1, 2, 1);
    EXPECT_EQ(TopName(), "ANN");
    AddScore(pEasy, PLAYER_2, 3, 1);
    EXPECT_EQ(TopName(), "EVNT");
}

TEST_F(ProfileManagerTest, AProfileThatCanNotBeMadeLeavesNothingAndSaysWhy)
{
    CStdStr sError;
    {
        const FullDisk full(10);
        EXPECT_FALSE(PROFILEMAN->CreateLocalProfile("Zoe", &sError));
    }
    EXPECT_EQ(sError, "File too large");
    // Even the parent folder, which this attempt would have been the first to need, is gone again.
    EXPECT_FALSE(root.Exists("Data/LocalProfiles"));
    EXPECT_THAT(GetNames(), testing::IsEmpty());

    // With Ann in place, the cleanup after a failure may remove only what the attempt itself made.
    root.WriteFile("Data/LocalProfiles/00000000/Editable.ini", "[Editable]\nDisplayName=Ann\n");
    {
        const FullDisk full(10);
        EXPECT_FALSE(PROFILEMAN->CreateLocalProfile("Zoe"));
    }
    EXPECT_THAT(GetNames(), ElementsAre("Ann"));
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Zoe"));
    EXPECT_THAT(GetNames(), ElementsAre("Ann", "Zoe"));
    // The failed attempt did not use up a number: Zoe gets 1, the next after Ann.
    EXPECT_TRUE(root.Exists("Data/LocalProfiles/00000001/Stats.xml"));
}

TEST_F(ProfileManagerTest, StatsKeptFromAFailedSaveAreSavedAtTheNextChanceAndFollowARenameOrDelete)
{
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Ann"));
    PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1] = "00000000";
    // Adds one play, fails to save it and unloads the profile, so the new count lives only in what
    // PROFILEMAN has kept.
    const auto FailAndLeave = []
    {
        ASSERT_TRUE(PROFILEMAN->LoadDefaultProfileFromMachine(PLAYER_1));
        ++PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays;
        {
            const FullDisk full(100);
            EXPECT_FALSE(PROFILEMAN->SaveProfile(PLAYER_1));
        }
        PROFILEMAN->UnloadProfile(PLAYER_1);
    };
    // Reads the folder into a separate Profile, so it sees what is on disk and not the kept stats.
    const auto SavedPlays = []
    {
        Profile saved;
        saved.LoadAllFromDir("Data/LocalProfiles/00000000/", false);
        return saved.m_iTotalPlays;
    };

    using SavePoint = std::vector<CStdStr> (ProfileManager::*)();
    int iPlays = 0;
    // The three methods must behave alike. In the first round the disk still says 0 after the
    // failed save, then 1 after the retry; the next round starts from that 1.
    for (const SavePoint Save :
         {&ProfileManager::SaveAllProfiles, &ProfileManager::SaveKeptProfiles, &ProfileManager::SaveUnsavedProfiles})
    {
        FailAndLeave();
        {
            const FullDisk full(100);
            EXPECT_THAT((PROFILEMAN->*Save)(), testing::Contains("Ann's stats"));
        }
        EXPECT_EQ(SavedPlays(), iPlays);
        EXPECT_THAT((PROFILEMAN->*Save)(), testing::IsEmpty());
        EXPECT_EQ(SavedPlays(), ++iPlays);
    }

    FailAndLeave();
    ASSERT_TRUE(PROFILEMAN->RenameLocalProfile("00000000", "Bea"));
    EXPECT_THAT(GetNames(), ElementsAre("Bea"));
    // Three rounds plus this play make 4. No save was called, so the rename itself wrote the kept
    // stats.
    EXPECT_EQ(SavedPlays(), 4);

    FailAndLeave();
    EXPECT_TRUE(PROFILEMAN->DeleteLocalProfile("00000000"));
    // Deleting also discards the kept stats; otherwise this save would report them or bring the
    // folder back.
    EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
    EXPECT_FALSE(root.Exists("Data/LocalProfiles/00000000"));
}

// Whatever can't be written as the game ends is lost with it: the log names it, and says why.
TEST_F(ProfileManagerTest, StatsThatStillCanNotBeWrittenWhenTheGameEndsAreNamedInTheLog)
{
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile("Ann"));
    ++JoinWithProfile().m_iTotalPlays;
    // A file where each folder should be.
    for (const std::string sDir : {"Data/LocalProfiles/00000000", "Data/MachineProfile"})
    {
        // With a plain file under the folder's name, the folder can't be created, so these saves
        // go on failing.
        std::filesystem::remove_all(root.GetPath(sDir));
        root.WriteFile(sDir, "in the way");
    }
    // While loaded, the stats are named after the player; once unloaded, after the profile, as
    // below.
    EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), ElementsAre("machine stats", "P1 stats"));
    PROFILEMAN->UnloadProfile(PLAYER_1);

    EXPECT_THAT(PROFILEMAN->SaveUnsavedProfiles(), ElementsAre("machine stats", "Ann's stats"));
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasOnce("The machine stats ('Data/MachineProfile/') are not saved: the game ends and they "
                                   "couldn't be written."));
    EXPECT_THAT(sWarnings, HasOnce("Ann's stats ('Data/LocalProfiles/00000000/') are not saved: the game ends and "
                                   "they couldn't be written."));
    EXPECT_EQ(root.ReadFile("Data/LocalProfiles/00000000"), "in the way");
}
