#include "app/StartupSteps.h"

#include "core/CommandLine.h"
#include "file/CoreFileManager.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <algorithm>

TEST(CommandLine, OptionsAreFoundByCaselessNameAndPosition)
{
    ProgramArguments = {"--netip=program", "-netip=no", "--NetIP=a=b", "--netipx", "--netip"};

    CStdStr sValue;
    EXPECT_TRUE(GetCommandLineArgument("netip", &sValue));
    EXPECT_EQ(sValue, "a=b");
    EXPECT_FALSE(GetCommandLineArgument("netip", &sValue, 2));
    EXPECT_EQ(sValue, "a=b");
    EXPECT_TRUE(GetCommandLineArgument("netip", &sValue, 1));
    EXPECT_EQ(sValue, "");
    ProgramArguments.clear();
}

TEST(Startup, PackagesAtAnyDepthAreMountedAtTheTopAndUnreadableOnesLeftOut)
{
    GameRoot root;
    root.WriteFile("one/Data/one.txt", "1");
    root.WriteFile("two/Data/two.txt", "2");
    root.MakePackage("one", "TVL/one.tvl");
    root.MakePackage("two", "TVL/folder.zip/deep/two.zip");
    root.WriteFile("TVL/bad.zip", "random bytes, or a download that stopped half way");
    root.WriteFile("TVL/folder.zip/bad.tvl", "");

    MountPackageFolders("TVL/");

    EXPECT_TRUE(IsRegularFile("Data/one.txt"));
    EXPECT_TRUE(IsRegularFile("Data/two.txt"));
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, testing::ContainsRegex("\"TVL/bad.zip\" is left out: Couldn't open .*TVL/bad.zip: "
                                                  "End-of-central-directory signature not found"));
    EXPECT_THAT(sWarnings, testing::HasSubstr("\"TVL/folder.zip/bad.tvl\" is left out"));
    EXPECT_EQ(std::ranges::count(sWarnings, '\n'), 2);
}
