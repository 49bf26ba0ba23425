/*
 * Checks how program arguments are looked up and warned of, and how folders of packages are
 * mounted. The command line tests fill the global ProgramArguments and clear it again, or the next
 * test would see their options. The startup test lays out good and bad packages in a GameRoot,
 * mounts them in one call, and looks at the files that appear and the warnings.
 */
#include "app/StartupSteps.h"

#include "core/CommandLine.h"
#include "file/CoreFileManager.h"
#include "file/Scramble.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <algorithm>

TEST(CommandLine, OptionsAreFoundByCaselessNameAndPosition)
{
    // The first entry is the program's own place and is passed over. Of the others, one has a
    // single dash and one a longer name, which leaves --NetIP=a=b as match 0 and the last --netip
    // as match 1.
    ProgramArguments = {"--netip=program", "-netip=no", "--NetIP=a=b", "--netipx", "--netip"};

    CStdStr sValue;
    EXPECT_TRUE(GetCommandLineArgument("netip", &sValue));
    EXPECT_EQ(sValue, "a=b");
    // There is no match 2, so the value is left as it was. Match 1 has no equals sign, and does
    // overwrite it with an empty one.
    EXPECT_FALSE(GetCommandLineArgument("netip", &sValue, 2));
    EXPECT_EQ(sValue, "a=b");
    EXPECT_TRUE(GetCommandLineArgument("netip", &sValue, 1));
    EXPECT_EQ(sValue, "");
    ProgramArguments.clear();
}

TEST(CommandLine, WhatIsNoOptionIsWarnedOfWithTheOptionMeant)
{
    const GameRoot root;
    ProgramArguments = {"torvell", "--runsever=Hall", "--NETIP=1.2.3.4", "-listen", "--frobnicate", "Songs"};
    WarnOfUnknownArguments();
    ProgramArguments.clear();

    const std::string sWarnings = root.GetWarnings();
    for (const char* szWarning :
         {"The command line's \"--runsever=Hall\" is not an option of this game and does nothing; did you mean "
          "--runserver?",
          "\"-listen\" is not an option of this game and does nothing; did you mean --listen?",
          "\"--frobnicate\" is not an option of this game and does nothing.",
          "\"Songs\" is not an option of this game and does nothing."})
        EXPECT_THAT(sWarnings, testing::HasSubstr(szWarning));
    EXPECT_THAT(sWarnings, testing::Not(testing::HasSubstr("NETIP")));
}

TEST(Startup, PackagesAtAnyDepthAreMountedAtTheTopAndUnreadableOnesLeftOut)
{
    GameRoot root;
    root.WriteFile("one/Data/one.txt", "1");
    root.WriteFile("two/Data/two.txt", "2");
    root.MakePackage("one", "TVL/one.tvl");
    // folder.zip is a folder in spite of its name, and has to be searched like one.
    root.MakePackage("two", "TVL/folder.zip/deep/two.zip");
    root.WriteFile("TVL/bad.zip", "random bytes, or a download that stopped half way");
    root.WriteFile("TVL/folder.zip/bad.tvl", "");
    root.WriteFile("plain/Data/plain.txt", "3");
    root.MakePackage("plain", "TVL/plain.zip");
    std::string sPlain = root.ReadFile("TVL/plain.zip");
    // Scrambling the finished package once more gives back the plain archive, which the warning
    // below calls it.
    Scramble(sPlain, 0);
    root.WriteFile("TVL/plain.zip", sPlain);
    // A download that stopped half way starts as a plain archive would, and holds no end record.
    root.WriteFile("TVL/damaged.zip", sPlain.substr(0, sPlain.size() / 2));

    // Counts the packages left out, not the two mounted: bad.zip, bad.tvl, plain.zip and
    // damaged.zip.
    EXPECT_EQ(MountPackageFolders("TVL/"), 4);

    EXPECT_TRUE(IsRegularFile("Data/one.txt"));
    EXPECT_TRUE(IsRegularFile("Data/two.txt"));
    EXPECT_FALSE(PathExists("Data/plain.txt"));
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, testing::HasSubstr("\"TVL/bad.zip\" is left out: Couldn't open TVL/bad.zip: "
                                              "End-of-central-directory signature not found"));
    EXPECT_THAT(sWarnings, testing::HasSubstr("\"TVL/folder.zip/bad.tvl\" is left out"));
    EXPECT_THAT(sWarnings, testing::HasSubstr("\"TVL/plain.zip\" is left out: it is a plain ZIP archive, not a "
                                              "scrambled package."));
    EXPECT_THAT(sWarnings, testing::HasSubstr("\"TVL/damaged.zip\" is left out: it is a damaged ZIP archive."));
    // One line for each package left out, so none is warned of twice.
    EXPECT_EQ(std::ranges::count(sWarnings, '\n'), 4);
}
