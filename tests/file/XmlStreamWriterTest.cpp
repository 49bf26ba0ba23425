/*
 * Writes a document piece by piece and expects the same bytes as saving the finished tree in one
 * go. MakeNumbers supplies the subtree for both ways, and both use the same options. The failing
 * cases check that trouble met while writing is reported by Close, and that the old file is then
 * kept.
 */
#include "file/XmlStreamWriter.h"

#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <climits>

using namespace testing;

namespace
{
class XmlStreamWriterTest : public Test
{
protected:
    GameRoot m_Root;
};

std::unique_ptr<XmlNode> MakeNumbers()
{
    // A new tree is made for each call because AppendChild takes over the one it is given. The
    // values include negative zero, INT_MIN and an unsigned number above INT_MAX.
    auto pNode = std::make_unique<XmlNode>("Numbers");
    pNode->AppendAttr("Dir", "a<b");
    for (const float fValue : {-2.25f, 0.333333f, 1e10f, -0.0f})
        pNode->AppendChild("Float", fValue);
    for (const int iValue : {0, -7, INT_MIN})
        pNode->AppendChild("Int", iValue);
    pNode->AppendChild("Unsigned", 4000000000u);
    return pNode;
}

TEST_F(XmlStreamWriterTest, WritesWhatTheWholeTreeWouldGive)
{
    XmlNode whole("Catalog");
    XmlNode* pSongs = whole.AppendChild("Songs");
    pSongs->AppendChild(MakeNumbers());
    pSongs->AppendChild(MakeNumbers());
    whole.AppendChild("Courses");
    whole.AppendChild("Text", "Fish & chips");

    for (const bool bTabs : {true, false})
    {
        XmlWriteOptions options;
        options.sStyleSheet = "Catalog.xsl";
        options.bTabs = bTabs;
        ASSERT_TRUE(whole.SaveToFile("whole.xml", options));

        XmlStreamWriter writer("streamed.xml", options);
        writer.OpenElement("Catalog");
        writer.OpenElement("Songs");
        writer.Write(*MakeNumbers());
        writer.Write(*MakeNumbers());
        writer.CloseElement();
        // Opened and closed with nothing between, this must come out as "<Courses/>", just as the
        // childless node does in the whole tree.
        writer.OpenElement("Courses");
        writer.CloseElement();
        writer.Write(*whole.GetChild("Text"));
        ASSERT_TRUE(writer.Close());

        EXPECT_EQ(m_Root.ReadFile("streamed.xml"), m_Root.ReadFile("whole.xml"));
    }
    EXPECT_THAT(m_Root.ReadFile("whole.xml"),
                AllOf(HasSubstr("<Float>-2.250000</Float>\r\n<Float>0.333333</Float>\r\n"
                                "<Float>10000000000.000000</Float>\r\n<Float>-0.000000</Float>"),
                      HasSubstr("<Int>-2147483648</Int>\r\n<Unsigned>4000000000</Unsigned>"), HasSubstr("<Courses/>")));
}

TEST_F(XmlStreamWriterTest, AFullDiskIsReportedAndTheOldFileStays)
{
    m_Root.WriteFile("big.xml", "old");
    XmlStreamWriter writer("big.xml", {});
    writer.OpenElement("List");
    {
        const FullDisk full(10000);
        // Write is called without a result to look at, so the failure has to be remembered until
        // Close returns it.
        for (int i = 0; i < 100; ++i)
            writer.Write(*MakeNumbers());
        EXPECT_FALSE(writer.Close());
    }
    EXPECT_EQ(m_Root.ReadFile("big.xml"), "old");

    // A plain file stands where the path needs a directory, so the writer cannot create its
    // output, and Close must say so.
    m_Root.WriteFile("file", "");
    EXPECT_FALSE(XmlStreamWriter("file/x.xml", {}).Close());
}
} // namespace
