#include "app/StartupSteps.h"

#include "core/CommandLine.h"
#include "file/CoreFileManager.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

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

TEST(Startup, PackagesAtAnyDepthAreMountedAtTheTop)
{
    GameRoot root;
    root.WriteFile("one/Data/one.txt", "1");
    root.WriteFile("two/Data/two.txt", "2");
    root.MakePackage("one", "TVL/one.tvl");
    root.MakePackage("two", "TVL/folder.zip/deep/two.zip");

    MountPackageFolders("TVL/");

    EXPECT_TRUE(IsRegularFile("Data/one.txt"));
    EXPECT_TRUE(IsRegularFile("Data/two.txt"));
    EXPECT_EQ(root.GetWarnings(), "");
}
