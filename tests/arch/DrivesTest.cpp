/*
 * Checks which drives are listed, which of them count as removable, and how a drive is known
 * again. The first test hands ListMountedDrives a made-up mount table, device tree and folder of
 * uuid links. The second points DRIVES_FOLDER_VARIABLE at a folder for ListDrives to look in, and
 * swaps the folders within it.
 */
#include "arch/Host/Drives.h"

#include "support/GameRoot.h"

#include <gtest/gtest.h>

TEST(Drives, OnlyMountedSticksAndCardsAreRemovable)
{
    GameRoot root;
    // The removable mark belongs to the disk and the number to what is mounted: 8:33 links to
    // sys/sdc/sdc1, and the mark is one level up, in sys/sdc. With no partition, as for sdd, the
    // link leads to the disk itself.
    const auto AddDevice = [&](const std::string& sNumber, const std::string& sDisk, const std::string& sPartition,
                               const char* szRemovable)
    {
        root.WriteFile("sys/" + sDisk + "/removable", szRemovable);
        if (!sPartition.empty())
            root.WriteFile("sys/" + sDisk + "/" + sPartition + "/partition", "1\n");
        root.Link("sys/dev/block/" + sNumber, root.GetPath("sys/" + sDisk + "/" + sPartition));
    };
    AddDevice("8:1", "sda", "sda1", "1\n"); // the system runs from a stick
    AddDevice("8:2", "sda", "sda2", "1\n");
    AddDevice("8:17", "sdb", "sdb1", "0\n");
    AddDevice("8:33", "sdc", "sdc1", "1\n");
    AddDevice("8:48", "sdd", "", "1\n");
    AddDevice("11:0", "sr0", "", "1\n");
    // /proc has no block device and 8:65 is no longer in the device tree, so both are left out.
    // sdc1 is mounted twice and listed once, at its first place. \040 is how this table writes a
    // space.
    root.WriteFile("mountinfo", R"(20 1 8:1 / / rw - ext4 /dev/sda1 rw
21 20 0:5 / /proc rw - proc proc rw
22 20 8:2 / /boot rw - vfat /dev/sda2 rw
23 20 8:17 / /home rw - ext4 /dev/sdb1 rw
24 20 8:33 / /media/MY\040STICK rw - vfat /dev/sdc1 rw
25 20 8:33 / /mnt/again rw - vfat /dev/sdc1 rw
26 20 8:48 / /media/whole rw - vfat /dev/sdd rw
27 20 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro
28 20 8:65 / /media/pulled rw - vfat /dev/sde1 rw
)");

    // The links lead nowhere here: just the name at their end ties them to a drive. One without a
    // link has an empty identity.
    root.Link("uuid/1234-ABCD", "../../sdc1");
    root.Link("uuid/0f6c2a3e-77aa-4b1e-9d3c-5b1f0e2d9c11", "../../sda1");
    root.Link("uuid/5678-EF01", "../../sde1");

    // A mark of 1 is not enough: / and /boot/ share the disk that the system runs from, and sr0 is
    // a disc drive.
    const std::vector<Drive> expected = {{"/", false, "uuid 0f6c2a3e-77aa-4b1e-9d3c-5b1f0e2d9c11"},
                                         {"/boot/", false, ""},
                                         {"/home/", false, ""},
                                         {"/media/MY STICK/", true, "uuid 1234-ABCD"},
                                         {"/media/whole/", true, ""},
                                         {"/media/cdrom/", false, ""}};
    EXPECT_EQ(ListMountedDrives(root.GetPath("mountinfo"), root.GetPath("sys"), root.GetPath("uuid")), expected);
}

// A card pulled out and put back is the same card; another put in its place is not, though it takes its name.
TEST(Drives, AFolderOfDrivesTellsAFolderPutBackFromAnotherInItsPlace)
{
    GameRoot root;
    setenv(DRIVES_FOLDER_VARIABLE, root.GetPath("drives").c_str(), 1);
    std::filesystem::create_directories(root.GetPath("drives/card"));
    std::filesystem::create_directories(root.GetPath("other"));
    const auto Identity = [] { return ListDrives().at(0).sIdentity; };
    const std::string sCard = Identity();
    EXPECT_FALSE(sCard.empty());

    // A rename changes the path and not the folder. The place is cleared first, since a rename
    // onto an empty folder would replace it.
    std::filesystem::rename(root.GetPath("drives/card"), root.GetPath("card"));
    std::filesystem::rename(root.GetPath("other"), root.GetPath("drives/card"));
    EXPECT_NE(Identity(), sCard);
    std::filesystem::rename(root.GetPath("drives/card"), root.GetPath("other"));
    std::filesystem::rename(root.GetPath("card"), root.GetPath("drives/card"));
    EXPECT_EQ(Identity(), sCard);
    unsetenv(DRIVES_FOLDER_VARIABLE);
}
