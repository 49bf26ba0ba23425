#include "profile/MemoryCardManager.h"

#include "arch/Host/Drives.h"
#include "core/LuaHelpers.h"
#include "core/PrefsManager.h"
#include "file/CoreFileManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "support/GameRoot.h"
#include "support/HasOnce.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// The real driver and its thread, with the folders of "drives" for drives.
struct MemoryCardTest : testing::Test
{
    static const GameRoot& TurnCardsOn(const GameRoot& root)
    {
        std::filesystem::create_directory(root.GetPath("drives"));
        setenv(DRIVES_FOLDER_VARIABLE, root.GetPath("drives").c_str(), 1);
        PREFSMAN->m_bMemoryCards = true;
        return root;
    }

    void Insert(const std::string& sDrive, const std::string& sName)
    {
        root.WriteFile(sDrive + "/Torvell 2/Editable.ini", "[Editable]\nDisplayName=" + sName + "\n");
        root.WriteFile(sDrive + "/temp", "the player's own");
        std::filesystem::rename(root.GetPath(sDrive), root.GetPath("drives/" + sDrive));
    }

    void Pull(const std::string& sDrive)
    {
        std::filesystem::rename(root.GetPath("drives/" + sDrive), root.GetPath(sDrive));
    }

    void StartAGameWith(const std::string& sName)
    {
        GAMESTATE->Reset();
        TestGame::Start();
        Insert("a", sName);
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
        GAMESTATE->PlayersFinalized();
    }

    // Saves player 1's profile, earns a bonus that a full card can't take, and pulls the card.
    void LeaveABonusUnsaved()
    {
        ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
        PROFILEMAN->IncrementToastiesCount(PLAYER_1);
        {
            const FullDisk full(100);
            EXPECT_FALSE(PROFILEMAN->SaveProfile(PLAYER_1));
        }
        Pull("a");
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
    }

    static bool Reaches(PlayerNumber pn, MemoryCardState state, std::chrono::milliseconds patience = 10s)
    {
        return Sees([&] { return MEMCARDMAN->GetCardState(pn) == state; }, patience);
    }

    static bool Sees(const std::function<bool()>& Happened, std::chrono::milliseconds patience = 10s)
    {
        for (; patience > 0ms && !Happened(); patience -= 10ms)
        {
            std::this_thread::sleep_for(10ms);
            MEMCARDMAN->Update(0.01f);
        }
        return Happened();
    }

    GameRoot root;
    TestGame game{TurnCardsOn(root)};
};
} // namespace

TEST_F(MemoryCardTest, ACardCarriesAProfileThroughAGame)
{
    TestGame::Start();
    EXPECT_FALSE(LuaHelpers::RunExpression("IsAnyPlayerUsingMemoryCard()"));
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    EXPECT_EQ(MEMCARDMAN->GetName(PLAYER_1), "Ann");
    EXPECT_EQ(MEMCARDMAN->GetCardState(PLAYER_2), MEMORY_CARD_STATE_NO_CARD);
    EXPECT_TRUE(LuaHelpers::RunExpression("IsAnyPlayerUsingMemoryCard()"));

    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetProfileDir(PROFILE_SLOT_PLAYER_1), "@mc1/Torvell 2/");
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
    EXPECT_TRUE(MemoryCardManager::PathIsMemCard("@MC1/Torvell 2/"));
    EXPECT_FALSE(MemoryCardManager::PathIsMemCard(MACHINE_PROFILE_DIR));

    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
    MEMCARDMAN->FlushAndReset();
    Pull("a");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
    // The rest of the game is still to be recorded for the card.
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
    EXPECT_THAT(root.ReadFile("a/Torvell 2/Stats.xml"), testing::HasSubstr("<NumToasties>1<"));
    EXPECT_EQ(root.ReadFile("a/temp"), "the player's own");
    EXPECT_EQ(root.Run("ls a").sOutput, "Torvell 2\ntemp\n");
}

TEST_F(MemoryCardTest, AnUnwritableCardIsAnErrorAndIsNotUsed)
{
    TestGame::Start();
    root.Link("drives/a", "/proc/sys/kernel"); // not even the superuser can create a file there
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_ERROR));
    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);
}

TEST_F(MemoryCardTest, ALateCardWaitsForTheNextGame)
{
    TestGame::Start();
    GAMESTATE->PlayersFinalized();
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_TOO_LATE));
    GAMESTATE->Reset();
    TestGame::Start();
    EXPECT_EQ(MEMCARDMAN->GetCardState(PLAYER_1), MEMORY_CARD_STATE_READY);
}

TEST_F(MemoryCardTest, APlayerTakesOnlyTheDriveThatIsSetForThatSide)
{
    PREFSMAN->m_sMemoryCardOsMountPoint[PLAYER_1] = root.GetPath("drives/b").string();
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_2, MEMORY_CARD_STATE_READY));
    EXPECT_EQ(MEMCARDMAN->GetCardState(PLAYER_1), MEMORY_CARD_STATE_NO_CARD);
    Insert("b", "Bob");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    EXPECT_EQ(MEMCARDMAN->GetName(PLAYER_1), "Bob");
}

TEST_F(MemoryCardTest, NoDriveIsTouchedWhilePaused)
{
    MEMCARDMAN->PauseMountingThread();
    Insert("a", "Ann");
    EXPECT_FALSE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY, 200ms));
    MEMCARDMAN->UnPauseMountingThread();
    EXPECT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
}

TEST_F(MemoryCardTest, AProfileFolderThatLeadsOffTheCardGivesWayToTheDefault)
{
    root.WriteFile("escape/Editable.ini", "[Editable]\nDisplayName=Eve\n");
    PREFSMAN->m_sMemoryCardProfileSubdir = "../escape";
    TestGame::Start();
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));

    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetProfileDir(PROFILE_SLOT_PLAYER_1), "@mc1/Torvell 2/");
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
    EXPECT_THAT(root.GetWarnings(),
                testing::HasSubstr("MemoryCardProfileSubdir \"../escape\" leads out of the memory card"));
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
    EXPECT_TRUE(root.Exists("drives/a/Torvell 2/Stats.xml"));
    EXPECT_FALSE(root.Exists("escape/Stats.xml"));

    // Within the card, a folder may still be named by way of "..".
    GAMESTATE->Reset();
    PREFSMAN->m_sMemoryCardProfileSubdir = "x/../Torvell 2";
    TestGame::Start();
    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
}

TEST_F(MemoryCardTest, ACardWhoseProfileLeadsOffItIsNotUsedWhileLinksWithinItAre)
{
    root.WriteFile("elsewhere/Editable.ini", "[Editable]\nDisplayName=Eve\n");
    root.WriteFile("elsewhere/Stats.xml", "the machine's own");
    const std::pair<const char*, const char*> LINKS[] = {{"Torvell 2", "elsewhere"},
                                                         {"Torvell 2/Stats.xml", "elsewhere/Stats.xml"},
                                                         {"Torvell 2/Editable.ini", "elsewhere/Editable.ini"},
                                                         {"Torvell 2/Edits", "elsewhere"}};
    for (const auto& [szLink, szTarget] : LINKS)
    {
        SCOPED_TRACE(szLink);
        GAMESTATE->Reset();
        TestGame::Start();
        std::filesystem::create_directories(root.GetPath("a/Torvell 2").parent_path());
        if (std::string_view(szLink) != "Torvell 2")
            std::filesystem::create_directories(root.GetPath("a/Torvell 2"));
        root.Link(std::string("a/") + szLink, root.GetPath(szTarget));
        std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));

        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_ERROR));
        GAMESTATE->PlayersFinalized();
        EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);
        PROFILEMAN->SaveAllProfiles();
        Pull("a");
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        std::filesystem::remove_all(root.GetPath("a"));
    }
    EXPECT_EQ(root.Run("ls -A elsewhere").sOutput, "Editable.ini\nStats.xml\n");
    EXPECT_EQ(root.ReadFile("elsewhere/Stats.xml"), "the machine's own");
    EXPECT_THAT(root.GetWarnings(),
                testing::HasSubstr("The profile folder \"Torvell 2\" of the memory card " +
                                   root.GetPath("drives/a").string() + "/ leads off the card; the card is not used."));

    GAMESTATE->Reset();
    TestGame::Start();
    root.WriteFile("a/mine/Editable.ini", "[Editable]\nDisplayName=Ann\n");
    root.Link("a/Torvell 2", "mine");
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
    EXPECT_TRUE(root.Exists("drives/a/mine/Stats.xml"));
}

TEST_F(MemoryCardTest, StatsThatACardCouldNotTakeWaitForThatCard)
{
    StartAGameWith("Ann");
    LeaveABonusUnsaved();
    std::filesystem::rename(root.GetPath("a"), root.GetPath("ann"));

    // Another card, in the same place, gets none of them.
    StartAGameWith("Bob");
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Bob");
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 0);
    EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
    EXPECT_FALSE(root.Exists("drives/a/Torvell 2/Stats.xml"));
    Pull("a");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));

    std::filesystem::remove_all(root.GetPath("a"));
    std::filesystem::rename(root.GetPath("ann"), root.GetPath("a"));
    StartAGameWith("Ann");
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 1);
    EXPECT_THAT(root.ReadFile("drives/a/Torvell 2/Stats.xml"), testing::HasSubstr("<NumToasties>1<"));
}

// Stats whose save failed here, then the card played at another machine: whether the kept stats are tried again at the
// end of a game here or when the card's player starts one, the card keeps the other machine's. (The full disk leaves
// the log unwritten from then on; the play tests read the warning.)
TEST_F(MemoryCardTest, KeptStatsNeverOverwriteWhatAnotherMachineSavedToTheirCard)
{
    for (const bool bTakenUpByAGame : {false, true})
    {
        SCOPED_TRACE(bTakenUpByAGame);
        StartAGameWith("Ann");
        LeaveABonusUnsaved();

        std::string sStats = root.ReadFile("a/Torvell 2/Stats.xml");
        const size_t iToasties = sStats.find("<NumToasties>0<");
        ASSERT_NE(iToasties, std::string::npos);
        sStats.replace(iToasties, 15, "<NumToasties>5<");
        root.WriteFile("a/Torvell 2/Stats.xml", sStats);

        GAMESTATE->Reset();
        TestGame::Start();
        std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
        if (bTakenUpByAGame)
        {
            GAMESTATE->PlayersFinalized();
            EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 5);
        }
        else
        {
            MEMCARDMAN->MountAllCards();
            EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
        }
        EXPECT_EQ(root.ReadFile("drives/a/Torvell 2/Stats.xml"), sStats);
        EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
        EXPECT_EQ(root.ReadFile("drives/a/Torvell 2/Stats.xml"), sStats);
        Pull("a");
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        std::filesystem::remove_all(root.GetPath("a"));
    }
}

// Whether the card manager has seen the card go, or the save comes first, or only the card's profile folder has
// gone: the game is kept, and written when the card is back as it was read.
TEST_F(MemoryCardTest, AGameWhoseCardWentBeforeItsSaveIsWrittenWhenTheCardIsBack)
{
    enum Way
    {
        SEEN_TO_GO,
        GONE_UNSEEN,
        FOLDER_GONE
    };
    for (const Way way : {SEEN_TO_GO, GONE_UNSEEN, FOLDER_GONE})
    {
        SCOPED_TRACE(way);
        StartAGameWith("Ann");
        ++PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays;
        ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
        PROFILEMAN->UnloadProfile(PLAYER_1);
        GAMESTATE->Reset();
        TestGame::Start();
        GAMESTATE->PlayersFinalized();

        if (way == FOLDER_GONE)
        {
            std::filesystem::rename(root.GetPath("drives/a/Torvell 2"), root.GetPath("drives/a/away"));
            root.WriteFile("drives/a/Torvell 2", "");
        }
        else
            Pull("a");
        if (way == SEEN_TO_GO)
        {
            ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        }
        // The rest of the game goes on being recorded.
        ASSERT_NE(PROFILEMAN->GetProfile(PLAYER_1), nullptr);
        PROFILEMAN->IncrementToastiesCount(PLAYER_1);
        ++PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays;
        EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
        EXPECT_THAT(PROFILEMAN->GetStatsWaitingForCards(), testing::ElementsAre("Ann's stats"));
        PROFILEMAN->UnloadProfile(PLAYER_1);

        GAMESTATE->Reset();
        TestGame::Start();
        if (way == FOLDER_GONE)
        {
            EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
            EXPECT_EQ(root.ReadFile("drives/a/Torvell 2"), "");
            std::filesystem::remove(root.GetPath("drives/a/Torvell 2"));
            std::filesystem::rename(root.GetPath("drives/a/away"), root.GetPath("drives/a/Torvell 2"));
        }
        else
        {
            ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
            EXPECT_THAT(root.ReadFile("a/Torvell 2/Stats.xml"), testing::HasSubstr("<TotalPlays>1<"));
            std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
        }
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
        GAMESTATE->PlayersFinalized();
        EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays, 2);
        EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 1);
        const std::string sStats = root.ReadFile("drives/a/Torvell 2/Stats.xml");
        EXPECT_THAT(sStats, testing::HasSubstr("<TotalPlays>2<"));
        EXPECT_THAT(sStats, testing::HasSubstr("<NumToasties>1<"));
        EXPECT_THAT(root.GetWarnings(), testing::Not(testing::HasSubstr("saved elsewhere")));

        Pull("a");
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        std::filesystem::remove_all(root.GetPath("a"));
    }
}

// Another card put into the drive between two looks of the driver is told from the one that was read, at the write.
TEST_F(MemoryCardTest, ACardSwappedForAnotherUnseenGetsNoneOfTheStatsOfTheOne)
{
    StartAGameWith("Ann");
    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    root.WriteFile("bob/Torvell 2/Editable.ini", "[Editable]\nDisplayName=Bob\n");
    std::filesystem::rename(root.GetPath("drives/a"), root.GetPath("a"));
    std::filesystem::rename(root.GetPath("bob"), root.GetPath("drives/a"));

    EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
    EXPECT_THAT(PROFILEMAN->GetStatsWaitingForCards(), testing::ElementsAre("Ann's stats"));
    const auto ExpectBobsCardUntouched = [&]
    {
        EXPECT_EQ(root.Run("ls -A drives/a/Torvell\\ 2").sOutput, "Editable.ini\n");
        EXPECT_EQ(root.ReadFile("drives/a/Torvell 2/Editable.ini"), "[Editable]\nDisplayName=Bob\n");
    };
    ExpectBobsCardUntouched();

    // The driver's next look sees a card come too late in the place of the one that went.
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_TOO_LATE));
    EXPECT_EQ(MEMCARDMAN->GetName(PLAYER_1), "Bob");
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Ann");
    EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
    PROFILEMAN->UnloadProfile(PLAYER_1);
    EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
    ExpectBobsCardUntouched();

    // Swapped back, unseen again: the stats reach their own card.
    std::filesystem::rename(root.GetPath("drives/a"), root.GetPath("bob"));
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
    GAMESTATE->Reset();
    TestGame::Start();
    ASSERT_TRUE(Sees([] { return MEMCARDMAN->GetName(PLAYER_1) == "Ann"; }));
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 1);
    EXPECT_THAT(root.ReadFile("drives/a/Torvell 2/Stats.xml"), testing::HasSubstr("<NumToasties>1<"));
    EXPECT_EQ(root.ReadFile("bob/Torvell 2/Editable.ini"), "[Editable]\nDisplayName=Bob\n");
    EXPECT_FALSE(root.Exists("bob/Torvell 2/Stats.xml"));
}

// The game ends while a card is away: its stats can't reach it, the card stays as it was, and the log names whose
// stats are lost, whether they were still the player's or kept after the game.
TEST_F(MemoryCardTest, StatsThatStillWaitForTheirCardWhenTheGameEndsAreNamedInTheLog)
{
    for (const bool bUnloaded : {false, true})
    {
        const std::string sName = bUnloaded ? "Bob" : "Ann";
        SCOPED_TRACE(sName);
        StartAGameWith(sName);
        ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
        const std::string sSaved = root.ReadFile("drives/a/Torvell 2/Stats.xml");
        ++PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays;
        Pull("a");
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
        if (bUnloaded)
            PROFILEMAN->UnloadProfile(PLAYER_1);

        EXPECT_THAT(PROFILEMAN->SaveUnsavedProfiles(), testing::IsEmpty());
        EXPECT_THAT(root.GetWarnings(), HasOnce(sName + "'s stats ('@mc1/Torvell 2/') are not saved: the "
                                                        "game ends while their memory card is away"));
        EXPECT_EQ(root.ReadFile("a/Torvell 2/Stats.xml"), sSaved);
        std::filesystem::remove_all(root.GetPath("a"));
    }
}

// What the exit says of stats that wait for their card follows the drives as they are, not as the driver last saw
// them: a card pulled during the exit's saves is away, though the driver has not looked since.
TEST_F(MemoryCardTest, ACardCountsAsConnectedOnlyWhileItIsInItsDrive)
{
    TestGame::Start();
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    const UsbStorageDevice card = MEMCARDMAN->GetCard(PLAYER_1);
    EXPECT_TRUE(MEMCARDMAN->IsCardConnected(card));
    Pull("a");
    EXPECT_FALSE(MEMCARDMAN->IsCardConnected(card));
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
    EXPECT_TRUE(MEMCARDMAN->IsCardConnected(card));
}

// A card pulled out while its profile is read: the player gets the whole profile or none, never a part that the
// card's own stats would then wait behind. The pull follows the first read of the card, as closely as the system
// tells of it.
TEST_F(MemoryCardTest, ACardPulledOutWhileItsProfileIsReadGivesTheWholeProfileOrNone)
{
    // Until a pull has come before the read was done; each try holds the card whole.
    int iRefused = 0;
    for (int iTry = 0; iTry < 200 && iRefused == 0; ++iTry)
    {
        SCOPED_TRACE(iTry);
        std::filesystem::remove_all(root.GetPath("a"));
        root.WriteFile("a/Torvell 2/Editable.ini", "[Editable]\nDisplayName=Ann\n");
        {
            Profile saved;
            saved.m_sDisplayName = "Ann";
            saved.m_iNumToasties = 7;
            ASSERT_TRUE(saved.SaveAllToDir("a/Torvell 2/", false));
        }
        GAMESTATE->Reset();
        TestGame::Start();
        std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));

        const int iNotify = inotify_init1(IN_CLOEXEC);
        ASSERT_NE(iNotify, -1);
        ASSERT_NE(inotify_add_watch(iNotify, root.GetPath("drives/a/Torvell 2").c_str(), IN_OPEN), -1);
        std::thread puller(
            [&]
            {
                alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
                if (read(iNotify, event, sizeof event) > 0)
                    Pull("a");
            });
        GAMESTATE->PlayersFinalized();
        puller.join();
        close(iNotify);

        if (const Profile* pProfile = PROFILEMAN->GetProfile(PLAYER_1))
        {
            EXPECT_EQ(pProfile->GetDisplayName(), "Ann");
            EXPECT_EQ(pProfile->m_iNumToasties, 7);
        }
        else
            ++iRefused;
        ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
        PROFILEMAN->UnloadProfile(PLAYER_1);
        EXPECT_THAT(PROFILEMAN->SaveKeptProfiles(), testing::IsEmpty());
        EXPECT_THAT(root.ReadFile("a/Torvell 2/Stats.xml"), testing::HasSubstr("<NumToasties>7<"));
    }
    // Whether a pull lands inside a read is up to the scheduler; a machine too busy to let one land in 200 tries
    // proves nothing either way.
    if (iRefused == 0)
        GTEST_SKIP() << "No pull came while the profile was read, in 200 tries.";
}

// Stats that wait for their card reach it as soon as it is in a drive again, whichever drive that is: after the game
// they are kept from, and during it too, though the card then comes too late to be played in that game. The card is
// mounted for the write and left as it was found.
TEST_F(MemoryCardTest, StatsThatWaitForTheirCardReachItAsItComesBackInEitherDrive)
{
    for (const bool bDuringTheGame : {false, true})
    {
        for (const std::string sDrive : {"a", "b"})
        {
            SCOPED_TRACE(sDrive + (bDuringTheGame ? ", during the game" : ", after it"));
            StartAGameWith("Ann");
            ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
            PROFILEMAN->IncrementToastiesCount(PLAYER_1);
            Pull("a");
            ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
            if (!bDuringTheGame)
            {
                EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
                EXPECT_THAT(PROFILEMAN->GetStatsWaitingForCards(), testing::ElementsAre("Ann's stats"));
                PROFILEMAN->UnloadProfile(PLAYER_1);
                GAMESTATE->Reset();
            }

            std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/" + sDrive));
            ASSERT_TRUE(Reaches(PLAYER_1, bDuringTheGame ? MEMORY_CARD_STATE_TOO_LATE : MEMORY_CARD_STATE_READY));
            if (bDuringTheGame)
            {
                EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
            }
            EXPECT_THAT(root.ReadFile("drives/" + sDrive + "/Torvell 2/Stats.xml"),
                        testing::HasSubstr("<NumToasties>1<"));
            EXPECT_THAT(PROFILEMAN->GetStatsWaitingForCards(), testing::IsEmpty());
            EXPECT_FALSE(FILEMAN->IsMounted(MEM_CARD_MOUNT_POINT[PLAYER_1]));

            PROFILEMAN->UnloadProfile(PLAYER_1);
            GAMESTATE->Reset();
            Pull(sDrive);
            ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
            std::filesystem::remove_all(root.GetPath(sDrive));
        }
    }
    EXPECT_THAT(root.GetLog(), testing::HasSubstr("Ann's stats reached their memory card"));
}

// Two cards pulled with their stats waiting, and each put back in the other's drive: each card takes all of its own
// stats and none of the other's, and the next game gives each player the profile of the card in that side's drive.
TEST_F(MemoryCardTest, TwoCardsSwappedBetweenTheDrivesEachTakeTheirOwnStats)
{
    GAMESTATE->Reset();
    TestGame::Start("versus");
    Insert("a", "Ann");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_READY));
    Insert("b", "Bob");
    ASSERT_TRUE(Reaches(PLAYER_2, MEMORY_CARD_STATE_READY));
    GAMESTATE->PlayersFinalized();
    ASSERT_EQ(PROFILEMAN->GetPlayerName(PLAYER_2), "Bob");
    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    PROFILEMAN->IncrementToastiesCount(PLAYER_2);
    PROFILEMAN->IncrementToastiesCount(PLAYER_2);
    Pull("a");
    Pull("b");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
    ASSERT_TRUE(Reaches(PLAYER_2, MEMORY_CARD_STATE_NO_CARD));
    EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());
    EXPECT_THAT(PROFILEMAN->GetStatsWaitingForCards(), testing::ElementsAre("Ann's stats", "Bob's stats"));
    GAMESTATE->Reset();

    // Both in one look of the driver, which gives the sides their drives in order.
    MEMCARDMAN->PauseMountingThread();
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/b"));
    std::filesystem::rename(root.GetPath("b"), root.GetPath("drives/a"));
    MEMCARDMAN->UnPauseMountingThread();
    ASSERT_TRUE(Sees([] { return PROFILEMAN->GetStatsWaitingForCards().empty(); }));
    const std::string sAnn = root.ReadFile("drives/b/Torvell 2/Stats.xml");
    const std::string sBob = root.ReadFile("drives/a/Torvell 2/Stats.xml");
    EXPECT_THAT(sAnn, testing::AllOf(testing::HasSubstr("<DisplayName>Ann<"), testing::HasSubstr("<NumToasties>1<")));
    EXPECT_THAT(sBob, testing::AllOf(testing::HasSubstr("<DisplayName>Bob<"), testing::HasSubstr("<NumToasties>2<")));

    TestGame::Start("versus");
    GAMESTATE->PlayersFinalized();
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_1), "Bob");
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iNumToasties, 2);
    EXPECT_EQ(PROFILEMAN->GetPlayerName(PLAYER_2), "Ann");
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_2)->m_iNumToasties, 1);
}

// The game ends a moment after a card came back, before the driver's next look: the exit looks for itself, so the
// card gets its stats and nobody is told that it is away.
TEST_F(MemoryCardTest, ACardBackJustBeforeTheGameEndsGetsItsStats)
{
    StartAGameWith("Ann");
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_1));
    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    Pull("a");
    ASSERT_TRUE(Reaches(PLAYER_1, MEMORY_CARD_STATE_NO_CARD));
    EXPECT_THAT(PROFILEMAN->SaveAllProfiles(), testing::IsEmpty());

    MEMCARDMAN->PauseMountingThread();
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
    EXPECT_THAT(PROFILEMAN->SaveUnsavedProfiles(), testing::IsEmpty());
    MEMCARDMAN->UnPauseMountingThread();
    EXPECT_THAT(root.ReadFile("drives/a/Torvell 2/Stats.xml"), testing::HasSubstr("<NumToasties>1<"));
    EXPECT_THAT(root.GetWarnings(), testing::Not(testing::HasSubstr("are not saved")));
}
