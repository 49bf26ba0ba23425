/*
 * Saves and loads XML element trees and checks them as text. Describe folds a tree into one line,
 * so a case can state names, attributes, values and children in a single string. Malformed input
 * is judged by two results together, the error left in XmlParseOptions and the part of the tree
 * read before it. Written files are compared byte by byte, read by the xmllint tool, or loaded
 * again and compared with the tree they came from.
 */
#include "file/XmlNode.h"

#include "support/GameRoot.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
// A tree as "name[attribute=value]{value}(child)".
std::string Describe(const XmlNode& node)
{
    // The value is put before the children wherever it stood in the source, so
    // "<a><b>1</b>y<c/></a>" becomes a{y}(b{1})(c).
    std::string sText = node.m_sName;
    // GetAttrAt gives a false value past the last attribute, which is what ends the loop.
    for (size_t i = 0; node.GetAttrAt(i); ++i)
        sText += "[" + node.GetAttrAt(i)->m_sName + "=" + node.GetAttrAt(i)->m_sValue + "]";
    if (!node.m_sValue.empty())
        sText += "{" + node.m_sValue + "}";
    for (const XmlNode* pChild : node.GetChildren())
        sText += "(" + Describe(*pChild) + ")";
    return sText;
}

class XmlNodeTest : public Test
{
protected:
    GameRoot m_Root;
};

TEST_F(XmlNodeTest, ParsesAsFarAsTheTextIsSound)
{
    // Of text split by a child only the first piece is kept, entities are decoded once ("&amp;lt;"
    // becomes "&lt;"), and an unquoted value runs on through the slash, so x=1/ reads as "1/".
    const std::tuple<const char*, const char*, XmlError> CASES[] = {
        {"<a> 1 </a>", "a{1}", XML_ERROR_NONE},
        {"<?xml v=\"1\" ?><?sheet x='y'?>\n<r v=\"&lt;&amp;\"/>", "r[v=<&]", XML_ERROR_NONE},
        {"<a>&ampX&amp;lt;</a>", "a{&ampX&lt;}", XML_ERROR_NONE},
        {"<a>x<b/>y</ a >", "a{x}(b)", XML_ERROR_NONE},
        {"<a><b>1</b>y<c/></a>", "a{y}(b{1})(c)", XML_ERROR_NONE},
        {"<a x=1/>", "a[x=1/]", XML_ERROR_NONE},
        {"<a b c = '2' ></a>", "a[b=][c=2]", XML_ERROR_NONE},
        {"<a b='never closed", "a[b=never closed]", XML_ERROR_NONE},
        {"<a b>", "a", XML_ERROR_BAD_ATTRIBUTE},
        {"<a/ x>", "a", XML_ERROR_ELEMENT_NOT_CLOSED},
        {"<a><b/></a", "a(b)", XML_ERROR_MISSING_CLOSE_TAG},
        {"<a><b></c><d/></a>", "a(b)", XML_ERROR_MISMATCHED_CLOSE_TAG},
    };
    for (const auto& [szText, szTree, error] : CASES)
    {
        m_Root.WriteFile("a.xml", szText);
        XmlNode node;
        XmlParseOptions options;
        // Loading succeeds for the malformed cases too: the tree holds what came before the fault,
        // and only options.error tells that there was one.
        EXPECT_TRUE(node.LoadFromFile("a.xml", &options));
        EXPECT_EQ(Describe(node), szTree) << szText;
        EXPECT_EQ(options.error, error) << szText;
    }

    EXPECT_FALSE(XmlNode().LoadFromFile("missing.xml"));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Couldn't open missing.xml for reading"));
}

TEST_F(XmlNodeTest, FollowsTheParseOptions)
{
    XmlParseOptions options;
    options.bTrimValue = false;
    options.bDecodeEntities = false;
    options.cEscape = '\\';
    XmlNode node;
    // Load returns how many characters it used. The start tag takes 10, the content 8 and the end
    // tag 4, which makes 22 and leaves "rest" unread.
    EXPECT_EQ(node.Load("<a k='\\''> \\<&lt; </a>rest", &options), 22u);
    // With trimming off both spaces stay, with decoding off "&lt;" stays as written, and the
    // escape character lets a quote and a "<" stand as plain text.
    EXPECT_EQ(Describe(node), "a[k=']{ <&lt; }");
}

TEST_F(XmlNodeTest, HostileTextIsMerelyMalformed)
{
    std::string sNested;
    std::string sDeclarations;
    for (int i = 0; i < 100000; ++i)
    {
        sNested += "<a>";
        sDeclarations += "<?a ?>";
    }
    XmlParseOptions options;
    // A limit on depth has to stop the 100000 nested elements with an error of its own. The
    // declarations nest nothing, but no element follows them, so that load fails as well.
    EXPECT_FALSE(XmlNode().Load(sNested, &options));
    EXPECT_EQ(options.error, XML_ERROR_TOO_DEEP);
    EXPECT_FALSE(XmlNode().Load(sDeclarations));

    const std::string_view sWhole = "<?x ?><a b='1' c=2 ><d/>t<e>\\</e></ a>";
    // The shortened view still has the rest of sWhole behind it in memory, so a count above
    // iLength would show that the parser read past the end of its text.
    for (size_t iLength = 0; iLength < sWhole.size(); ++iLength)
        EXPECT_LE(XmlNode().Load(sWhole.substr(0, iLength)).value_or(0), iLength);
}

TEST_F(XmlNodeTest, WritesOneElementToALine)
{
    XmlNode root("r");
    root.AppendAttr("k", "it's");
    // The text of an element that also has children is written on a line of its own after them,
    // although it was set first.
    XmlNode* pMixed = root.AppendChild("mixed", "text");
    pMixed->AppendChild("float", 1.5f);
    pMixed->AppendChild("empty");
    root.AppendChild("bool", true);

    XmlWriteOptions options;
    options.sStyleSheet = "Catalog.xsl";
    ASSERT_TRUE(root.SaveToFile("a.xml", options));
    EXPECT_EQ(m_Root.ReadFile("a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                        "<?xml-stylesheet type=\"text/xsl\" href=\"Catalog.xsl\"?>\r\n\r\n"
                                        "<r k='it&apos;s' >\r\n"
                                        "\t<mixed>\r\n\t\t<float>1.500000</float>\r\n\t\t<empty/>\r\n\t\ttext\r\n"
                                        "\t</mixed>\r\n"
                                        "\t<bool>1</bool>\r\n"
                                        "</r>");
}

TEST_F(XmlNodeTest, WhatIsWrittenIsWellFormedAndReadsBackEqual)
{
    XmlNode root("Stats");
    // The values aim at what a writer may get wrong: a backslash just before the closing quote,
    // markup, the sequence "]]>", text that already looks like an entity, several bytes to a
    // character, a line break and great length.
    for (const CStdStr& sValue : {CStdStr("ends in \\"), CStdStr("<&\"'>]]>&amp;"), CStdStr("日本語 é"),
                                  CStdStr("two\nlines"), CStdStr(50000, 'x')})
        root.AppendChild("Edit", sValue)->AppendAttr("Description", sValue);
    root.AppendChild("Big", 4000000000u);

    for (const bool bNewlines : {true, false})
    {
        XmlWriteOptions options;
        options.bNewlines = bNewlines;
        ASSERT_TRUE(root.SaveToFile("Stats.xml", options));
        // XPath counts from 1, so this is the second value, as another program reads it; xmllint
        // adds the final newline.
        EXPECT_EQ(m_Root.Run("xmllint --xpath 'string(//Edit[2])' Stats.xml").sOutput, "<&\"'>]]>&amp;\n");

        XmlNode loaded;
        ASSERT_TRUE(loaded.LoadFromFile("Stats.xml"));
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of more than 100000
        // characters.
        EXPECT_TRUE(Describe(loaded) == Describe(root));
        unsigned iBig = 0;
        EXPECT_TRUE(loaded.GetChildValue("Big", iBig));
        // Names are matched by case, and a failed lookup must leave iBig alone, as the next line
        // checks. Its value is above INT_MAX and fits only an unsigned number.
        EXPECT_FALSE(loaded.GetChildValue("big", iBig));
        EXPECT_EQ(iBig, 4000000000u);
    }
}

// A name typed into a settings file by hand may hold anything. What XML cannot hold must not make the file unreadable
// to other programs, and the game must still read back every byte that it can.
TEST_F(XmlNodeTest, TextThatXmlCannotHoldStillGivesAWellFormedFile)
{
    // The first text is split in two because "\x01B" would be read as one escape. Its control
    // characters are dropped, while bytes that are not valid UTF-8 must come back unchanged.
    const std::pair<std::string, std::string> CASES[] = {
        {"A\x01"
         "B\x1F\x7F",
         "AB\x7F"},
        {"\xE9t\xE9", "\xE9t\xE9"},                         // Latin-1
        {"\xED\xA0\x80 \xC0\x80", "\xED\xA0\x80 \xC0\x80"}, // a surrogate, an overlong form
        {"\xEF\xBF\xBE\xF4\x90\x80\x80\xF8\x88\x80\x80\x80", "\xEF\xBF\xBE\xF4\x90\x80\x80\xF8\x88\x80\x80\x80"},
        {"cut \xC3", "cut \xC3"},
        {"😀 é\ttab &#xE9;", "😀 é\ttab &#xE9;"},
    };
    XmlNode root("r");
    for (const auto& [sWritten, sRead] : CASES)
        root.AppendChild("v", sWritten)->AppendAttr("a", sWritten);
    ASSERT_TRUE(root.SaveToFile("a.xml"));
    // With --noout a well-formed file prints nothing, and 2>&1 brings any complaint into the
    // output that is compared.
    EXPECT_EQ(m_Root.Run("xmllint --noout a.xml 2>&1").sOutput, "");
    // Another program sees the lone byte E9 as the character é, while loading gives the single
    // byte back. A literal "&#xE9;" in the last case must not be mistaken for such a byte.
    EXPECT_EQ(m_Root.Run("xmllint --xpath 'string(//v[2])' a.xml").sOutput, "été\n");

    XmlNode loaded;
    ASSERT_TRUE(loaded.LoadFromFile("a.xml"));
    ASSERT_EQ(loaded.CountChildren(), std::ssize(CASES));
    for (int i = 0; i < loaded.CountChildren(); ++i)
    {
        EXPECT_EQ(loaded.GetChildAt(i)->m_sValue, CASES[i].second) << i;
        EXPECT_EQ(loaded.GetChildAt(i)->GetAttrText("a"), CASES[i].second) << i;
    }
}

TEST_F(XmlNodeTest, AFullDiskIsReportedAndTheOldFileStays)
{
    m_Root.WriteFile("Stats.xml", "old");
    XmlNode root("Stats");
    root.AppendChild("Long", CStdStr(20000, 'x'));

    // The 20000 characters go well beyond the 10000 given here, so the save breaks off part of the
    // way. The old content must then still be in place.
    const FullDisk full(10000);
    EXPECT_FALSE(root.SaveToFile("Stats.xml"));
    EXPECT_EQ(m_Root.ReadFile("Stats.xml"), "old");
}

TEST_F(XmlNodeTest, AChildCanMoveToAnotherParent)
{
    XmlNode root("r");
    XmlNode* pFrom = root.AppendChild("from");
    XmlNode* pTo = root.AppendChild("to");
    XmlNode* pChild = pFrom->AppendChild("child");

    // Only a direct child can be removed, and pChild is a grandchild of root.
    EXPECT_FALSE(root.RemoveChild(pChild));
    // The child must be detached before its old parent is removed, or it would go with it. The
    // node itself is handed over, so pChild stays valid and only its parent changes.
    pTo->AppendChild(pFrom->DetachChild(pChild));
    EXPECT_TRUE(root.RemoveChild(pFrom));
    EXPECT_EQ(pChild->GetParent(), pTo);
    EXPECT_EQ(Describe(root), "r(to(child))");
}
} // namespace
