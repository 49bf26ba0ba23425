/*
 * Checks how MsdFile splits text of the form "#NAME:param:param;" into lists of parameters, first
 * from strings and then from files. Text outside a '#' and its ';' is ignored, and parsing is
 * lenient about a missing ';'.
 */
#include "file/MsdFile.h"

#include "support/GameRoot.h"

#include <gmock/gmock.h>

namespace
{
TEST(MsdFileTest, SplitsText)
{
    const std::pair<const char*, std::vector<MsdFile::Param>> CASES[] = {
        {"", {}},
        {"a:b;#A:1;c:;#B:2;d", {{"A", "1"}, {"B", "2"}}},
        {"#A:1:2:;", {{"A", "1", "2", ""}}},
        {"#NOTES:\r\n  x\r\n\r\n \t#BPMS:1;", {{"NOTES", "\r\n  x"}, {"BPMS", "1"}}},
        {"#A:\n#B", {{"A", ""}, {"B"}}},
        {"#A:x#y: #z;", {{"A", "x#y", " #z"}}},
        {"#A:x // note\r\n;", {{"A", "x         \n"}}},
        {"//#X:1;\n#A:b:c//d;", {{"A", "b", "c    "}}},
        {"#", {{""}}},
    };
    for (const auto& [szText, expected] : CASES)
    {
        MsdFile msd;
        msd.ParseText(szText);
        EXPECT_EQ(msd.GetParams(), expected) << szText;
    }
}

TEST(MsdFileTest, ReadsFilesOneAfterAnother)
{
    const GameRoot root;
    root.WriteFile("a.vk", "#A:1;");

    MsdFile msd;
    EXPECT_TRUE(msd.ReadFile("a.vk"));
    EXPECT_FALSE(msd.ReadFile("b.vk"));
    EXPECT_EQ(msd.GetError(), "No such file or directory");
    EXPECT_TRUE(msd.ReadFile("a.vk"));
    // Values count from 0 and reads add up, so value 1 comes from the second successful read. The
    // failed one added nothing, and indexes out of range give an empty string.
    EXPECT_EQ(msd.GetParam(1, 1), "1");
    EXPECT_EQ(msd.GetParam(1, 5), "");
    EXPECT_EQ(msd.GetParam(2, 0), "");
}
} // namespace
