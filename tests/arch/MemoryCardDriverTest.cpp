/*
 * Checks that a card which comes in is cleared of the game's cut-off saves, and that the player's
 * files stay. The saves are cut short on a mounted folder, which is then moved to where drives are
 * looked for, and the driver is asked until it lists the card.
 */
#include "arch/MemoryCard/MemoryCardDriverThreaded_Windows.h"

#include "file/TreeFiles.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <thread>

using namespace std::chrono_literals;

namespace
{
// A card pulled in the middle of a save, and put in again.
TEST(MemoryCardDriver, ACardIsClearedOfTheSavesThatWereCutShortOnItAsItComesIn)
{
    const GameRoot root;
    root.WriteFile("a/Torvell 2/Editable.ini", "[Editable]\nDisplayName=Ann\n");
    // Named like the remains of a save, as is the next one, which lies outside the game's folder.
    // Both must survive.
    root.WriteFile("a/Torvell 2/new.Notes.txt.new", "the player's");
    root.WriteFile("a/new.Stats.xml.new", "the player's");
    FILEMAN->Mount("card", root.GetPath("a").string(), "@mc1");
    CutASaveShort("@mc1/Torvell 2/Stats.xml");
    CutASaveShort("@mc1/Torvell 2/Screenshots/shot.png");
    FILEMAN->Unmount("card", root.GetPath("a").string(), "@mc1");
    // The two files above and two cut-off saves: without them the test would prove nothing.
    ASSERT_EQ(root.Run("find a -name 'new.*' | wc -l").sOutput, "4\n");

    std::filesystem::create_directory(root.GetPath("drives"));
    std::filesystem::rename(root.GetPath("a"), root.GetPath("drives/a"));
    setenv(DRIVES_FOLDER_VARIABLE, root.GetPath("drives").c_str(), 1);
    {
        // Made after the variable is set, and gone before it is unset.
        MemoryCardDriverThreaded_Windows driver;
        std::vector<UsbStorageDevice> devices;
        // At most 1000 rounds of 10 ms, ended by the first device listed.
        for (std::chrono::milliseconds patience = 10s; patience > 0ms && devices.empty(); patience -= 10ms)
        {
            std::this_thread::sleep_for(10ms);
            if (driver.StorageDevicesChanged())
                driver.GetStorageDevices(devices);
        }
        ASSERT_THAT(devices, testing::SizeIs(1));
        EXPECT_EQ(devices[0].sName, "Ann");
    }
    unsetenv(DRIVES_FOLDER_VARIABLE);
    EXPECT_EQ(root.Run("cd drives/a; find . -name 'new.*' | LC_ALL=C sort").sOutput,
              "./Torvell 2/new.Notes.txt.new\n./new.Stats.xml.new\n");
}
} // namespace
