/*
 * Checks how IniFile parses, converts, renames and writes its sections of keys and values.
 * ReadFile merges a file into what the object already holds, and WriteFile puts everything out in
 * sorted order. When either fails, GetError gives the reason, and a failed write leaves what was
 * on disk as it was.
 */
#include "file/IniFile.h"

#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace
{
class IniFileTest : public testing::Test
{
protected:
    GameRoot m_Root;
    IniFile m_Ini;
};

TEST_F(IniFileTest, ReadsLinesAsTheyStandAndWritesThemSorted)
{
    // A line splits at its first '=' with spaces kept, so "c==d" is key "c" with value "=d". "#
    // note=1" therefore counts as a key, while lines without '=' and those starting with "//" are
    // dropped. The later A=2 replaces A=1, and a byte order mark before a heading is skipped.
    m_Root.WriteFile("a.ini", "top=1\n\xEF\xBB\xBF[b]\r\nA=1\nA=2\na = b\nc==d\n=x\n# note=1\n#\n// gone=1\n"
                              "[Sec\nSec]\n[Empty]\n[Z]\nk=");
    m_Ini.SetValue("b", "kept", "yes");
    m_Ini.SetSection("No keys", {});
    ASSERT_TRUE(m_Ini.ReadFile("a.ini"));
    // A heading without keys creates no section, and CountKeys answers -1 for one that does not
    // exist.
    EXPECT_EQ(m_Ini.CountKeys("Empty"), -1);

    ASSERT_TRUE(m_Ini.WriteFile("b.ini"));
    // Sorting goes by byte value, so "Z" comes before "b" and "A" before "a ". Keys above the
    // first heading belong to the section with the empty name, and "No keys" is not written.
    EXPECT_EQ(m_Root.ReadFile("b.ini"), "[]\r\ntop=1\r\n\r\n[Z]\r\nk=\r\n\r\n"
                                        "[b]\r\n=x\r\n# note=1\r\nA=2\r\na = b\r\nc==d\r\nkept=yes\r\n\r\n");

    EXPECT_FALSE(m_Ini.ReadFile("missing.ini"));
    EXPECT_EQ(m_Ini.GetError(), "No such file or directory");
}

TEST_F(IniFileTest, ConvertsValues)
{
    m_Ini.SetValue("s", "float", 1.5f);
    m_Ini.SetValue("s", "unsigned", 4000000000u);
    m_Ini.SetValue("s", "word", "true");
    EXPECT_EQ(m_Ini.GetSection("s")->at("float"), "1.500000");

    int iValue = 7;
    // Section names are case-sensitive: "S" is not "s", and the variable stays untouched.
    EXPECT_FALSE(m_Ini.GetValue("S", "float", iValue));
    // The result only says that the key exists. Text that is no number leaves the 7 as it was,
    // whereas a bool is overwritten, and "true" reads as false.
    EXPECT_TRUE(m_Ini.GetValue("s", "word", iValue));
    EXPECT_EQ(iValue, 7);
    bool bValue = true;
    EXPECT_TRUE(m_Ini.GetValue("s", "word", bValue));
    EXPECT_FALSE(bValue);
    unsigned iUnsigned = 0;
    // 4000000000 is beyond the largest 32-bit int, 2147483647, so it must not pass through a
    // signed conversion.
    m_Ini.GetValue("s", "unsigned", iUnsigned);
    EXPECT_EQ(iUnsigned, 4000000000u);
}

TEST_F(IniFileTest, RenamingNeverOverwritesASection)
{
    m_Ini.SetValue("A", "a", 1);
    m_Ini.SetValue("B", "b", 2);
    // B exists, so nothing happens and A keeps its key; renaming a missing section does not create
    // D either.
    m_Ini.RenameSection("A", "B");
    m_Ini.RenameSection("missing", "D");
    m_Ini.RenameSection("A", "C");
    EXPECT_EQ(m_Ini.GetSections(), (IniFile::SectionMap{{"B", {{"b", "2"}}}, {"C", {{"a", "1"}}}}));
}

TEST_F(IniFileTest, AFolderInTheFilesPlaceIsToldOfOnceHoweverOftenItIsSaved)
{
    m_Root.WriteFile("a.ini/kept.txt", "");
    m_Ini.SetValue("s", "k", "v");
    for (int iSave = 0; iSave < 3; ++iSave)
    {
        EXPECT_FALSE(m_Ini.WriteFile("a.ini"));
        EXPECT_EQ(m_Ini.GetError(), "a folder stands where the file should be");
    }
    const std::string sWarnings = m_Root.GetWarnings();
    EXPECT_THAT(sWarnings,
                testing::EndsWith("WARNING: Writing 'a.ini' failed: a folder stands where the file should be\r\n"));
    // All three saves fail with the same error, but only the first may log a line.
    EXPECT_EQ(std::ranges::count(sWarnings, '\n'), 1);
    EXPECT_EQ(m_Root.ReadFile("a.ini/kept.txt"), "");
}

TEST_F(IniFileTest, AFullDiskIsReportedAndTheOldFileStays)
{
    // One value fits the write buffer and one does not.
    for (const size_t iSize : {20000, 100000})
    {
        m_Root.WriteFile("a.ini", "old");
        m_Ini.SetValue("s", "k", CStdStr(iSize, 'x'));
        {
            const FullDisk full(10000);
            EXPECT_FALSE(m_Ini.WriteFile("a.ini"));
        }
        EXPECT_EQ(m_Ini.GetError(), "File too large");
        EXPECT_EQ(m_Root.ReadFile("a.ini"), "old");

        EXPECT_TRUE(m_Ini.WriteFile("a.ini"));
        // The 11 extra bytes are "[s]" and its line end (5), "k=" (2), the line end after the
        // value (2) and the blank line (2).
        EXPECT_EQ(m_Root.ReadFile("a.ini").size(), iSize + 11);
    }
}
} // namespace
