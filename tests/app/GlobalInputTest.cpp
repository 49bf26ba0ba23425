#include "app/GlobalInput.h"

#include "profile/Bookkeeper.h"
#include "profile/ProfileManager.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(GlobalInput, SavingTheStatisticsOnAFullDiskSaysWhatFailedAndKeepsTheOldFiles)
{
    GameRoot root;
    TestGame game(root);
    TestGame::Start();
    TestGame::AddDefaultLocalProfile(PLAYER_1, "Ann");
    ASSERT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_1));
    const std::string sPlayerStats = PROFILEMAN->GetProfileDir(PlayerToProfileSlot(PLAYER_1)) + "Stats.xml";
    const std::string FILES[] = {"Data/Coins.dat", "Data/MachineProfile/Stats.xml", sPlayerStats};

    EXPECT_THAT(SaveStatistics(), IsEmpty());
    std::vector<std::string> asBefore;
    for (const std::string& sFile : FILES)
        asBefore.push_back(root.ReadFile(sFile));

    BOOKKEEPER->CoinInserted();
    PROFILEMAN->IncrementToastiesCount(PLAYER_1);
    {
        const FullDisk full(500);
        EXPECT_THAT(SaveStatistics(), ElementsAre("coin counts", "machine stats", "P1 stats"));
    }
    for (size_t i = 0; i < std::size(FILES); ++i)
        EXPECT_EQ(root.ReadFile(FILES[i]), asBefore[i]) << FILES[i];
    EXPECT_EQ(root.Run("find . -name 'new.*.new'").sOutput, "");

    // The player has gone, but what the profile couldn't save has not.
    PROFILEMAN->UnloadProfile(PLAYER_1);
    EXPECT_THAT(SaveStatistics(), IsEmpty());
    EXPECT_THAT(root.ReadFile(sPlayerStats), testing::HasSubstr("<NumToasties>1<"));
}
