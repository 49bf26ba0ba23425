#include "file/CoreFileDriverZip.h"

#include "core/CoreException.h"
#include "file/TreeFiles.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
constexpr std::string_view CENTRAL_HEADER = "PK\1\2";
constexpr std::string_view LOCAL_HEADER = "PK\3\4";
constexpr std::string_view END_RECORD = "PK\5\6";

class ZipTest : public Test
{
protected:
    // An archive of the files "aaaa" and "b", in which bytes of the first record of one kind are overwritten.
    bool MountPatched(std::string_view sRecord, size_t iOffset, std::string_view sBytes) const
    {
        m_Root.WriteFile("in/aaaa", MakeNoise(3000, 4));
        m_Root.WriteFile("in/b", "sound");
        m_Root.Run("rm -f x.zip; cd in && zip -qX ../x.zip aaaa b");
        std::string sArchive = m_Root.ReadFile("x.zip");
        sArchive.replace(sArchive.find(sRecord) + iOffset, sBytes.size(), sBytes);
        m_Root.WriteFile("x.zip", sArchive);
        return FILEMAN->Mount("zip", "x.zip", "@zip");
    }

    GameRoot m_Root;
};

std::string ReadInPieces(CoreFile& file, size_t iPiece)
{
    std::string sAll;
    std::string sPiece(iPiece, '\0');
    for (int iGot = 0; (iGot = file.Read(sPiece.data(), iPiece)) > 0;)
        sAll.append(sPiece, 0, iGot);
    return sAll;
}

TEST_F(ZipTest, AScrambledPackageReadsAsUnzipGivesIt)
{
    const std::pair<std::string, std::string> FILES[] = {
        {"empty", ""},
        {"zeros", std::string(3073, '0')}, // its last byte comes out after the last input has gone in
        {"Songs/noise", MakeNoise(20000)},
        {"Songs/Deep/text", MakeNoise(100000, 5)},
    };
    for (const auto& [sName, sContents] : FILES)
        m_Root.WriteFile("in/" + sName, sContents);

    for (const char* szOptions : {"-0", "-9"})
    {
        m_Root.MakePackage("in", "TVL/pack.tvl", szOptions);
        m_Root.WriteFile("plain.zip", ReadFromTree("TVL/pack.tvl"));
        FILEMAN->Mount("zip", "TVL/pack.tvl", "");
        EXPECT_THAT(ListTree("songs/*", false, true), ElementsAre("Songs/Deep", "Songs/noise"));

        for (const auto& [sName, sContents] : FILES)
        {
            SCOPED_TRACE(sName + szOptions);
            const std::string sUnzipped = m_Root.Run("unzip -p plain.zip " + sName).sOutput;
            ASSERT_TRUE(sUnzipped == sContents);
            const int iSize = static_cast<int>(sUnzipped.size());
            EXPECT_EQ(GetFileSizeOfPath(sName), iSize);

            CoreFile file(sName);
            for (const size_t iPiece : {1, 1024, 200000})
            {
                EXPECT_TRUE(ReadInPieces(file, iPiece) == sUnzipped) << iPiece;
                file.Rewind();
            }
            for (const int iOffset : {iSize / 2, iSize / 30, iSize, 0, iSize - iSize / 100})
            {
                CStdStr sGot;
                EXPECT_EQ(file.Seek(iOffset), iOffset);
                file.ReadToString(sGot, 100);
                EXPECT_EQ(sGot, sUnzipped.substr(iOffset, 100)) << iOffset;
            }
        }
    }
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_F(ZipTest, APackageIsNeverWrittenButAFileOnDiskHidesItsEntry)
{
    m_Root.WriteFile("in/Data/a", "packed");
    m_Root.MakePackage("in", "TVL/pack.zip");
    FILEMAN->Mount("ZIP", "TVL/pack.zip", "");

    EXPECT_TRUE(WriteToTree("Data/a", "mine"));
    EXPECT_EQ(ReadFromTree("Data/a"), "mine");
    EXPECT_TRUE(FILEMAN->Remove("Data/a"));
    EXPECT_FALSE(FILEMAN->Remove("Data/a"));

    CoreFile file("Data/a");
    FILEMAN->Unmount("zip", "TVL/pack.zip", "");
    EXPECT_EQ(ReadInPieces(file, 4), "packed");
}

TEST_F(ZipTest, CommentsDoNotDisturb)
{
    m_Root.WriteFile("a", "1");
    m_Root.WriteFile("b", "2");
    m_Root.Run("printf 'one\\ntwo\\n' | zip -qc x.zip a b && yes comment | head -3000 | zip -qz x.zip");
    ASSERT_GT(GetFileSizeOfPath("x.zip"), 20000);
    FILEMAN->Mount("zip", "x.zip", "@zip");
    EXPECT_EQ(ReadFromTree("@zip/b"), "2");
}

TEST_F(ZipTest, SkipsEntriesThatItCannotServe)
{
    const std::tuple<size_t, const char*, const char*> CASES[] = {
        {6, "\55", "uses unsupported ZIP version 4.5"},
        {8, "\1", "Skipped encrypted \"aaaa\""},
        {10, "\14", "uses unsupported compression method 12"},
        {38, "\10", "expected central file header signature not found"},
        {46, "../a", "Skipped \"../a\""},
    };
    for (const auto& [iOffset, szBytes, szWarning] : CASES)
    {
        MountPatched(CENTRAL_HEADER, iOffset, szBytes);
        EXPECT_THAT(ListTree("@zip/*"), ElementsAre("b")) << szWarning;
        EXPECT_THAT(m_Root.GetWarnings(), HasSubstr(szWarning));
    }
}

TEST_F(ZipTest, ADamagedEntryFailsAlone)
{
    MountPatched(LOCAL_HEADER, 0, "XX");
    EXPECT_FALSE(CoreFile("@zip/aaaa").IsOpen());
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("x.zip: bad zipfile offset"));
    EXPECT_EQ(ReadFromTree("@zip/b"), "sound");

    MountPatched(CENTRAL_HEADER, 42, "\xFF\xFF\xFF\xFF");
    EXPECT_FALSE(CoreFile("@zip/aaaa").IsOpen());
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("x.zip: unexpected EOF"));

    MountPatched(LOCAL_HEADER, 34, "\xFF");
    CoreFile file("@zip/aaaa");
    CStdStr sText;
    EXPECT_EQ(file.ReadToString(sText), -1);
    EXPECT_EQ(file.GetError(), "Data error");
}

TEST_F(ZipTest, AnEntryThatClaimsGigabytesDoesNotGetThem)
{
    MountPatched(CENTRAL_HEADER, 24, "\xFF\xFF\xFF\x7F");
    CStdStr sText;
    CoreFile("@zip/aaaa").ReadToString(sText);
    EXPECT_LT(sText.capacity(), 10'000'000u);
}

TEST_F(ZipTest, ADamagedDirectoryLeavesTheArchiveOutWithTheReason)
{
    const std::tuple<std::string_view, size_t, const char*, const char*> CASES[] = {
        {END_RECORD, 0, "X", "End-of-central-directory signature not found"},
        {END_RECORD, 4, "\2", "zipfile is part of multi-disk archive"},
        {END_RECORD, 14, "\1", "missing 65536 bytes in zipfile"},
        {CENTRAL_HEADER, 0, "X", "start of central directory not found; zipfile corrupt"},
    };
    for (const auto& [sRecord, iOffset, szBytes, szError] : CASES)
    {
        EXPECT_FALSE(MountPatched(sRecord, iOffset, szBytes)) << szError;
        EXPECT_THAT(m_Root.GetWarnings(),
                    ContainsRegex(std::string("\"x.zip\" is left out: Couldn't open .*x.zip: ") + szError));
        EXPECT_FALSE(FILEMAN->IsMounted("@zip/"));
    }
}

TEST_F(ZipTest, NoSingleDamagedByteCrashesOrHangs)
{
    m_Root.WriteFile("in/deflated", MakeNoise(300, 3));
    m_Root.WriteFile("in/d/stored", "x");
    m_Root.Run("cd in && zip -qrX ../x.zip .");
    const std::string sSound = m_Root.ReadFile("x.zip");

    size_t iRefused = 0;
    for (size_t i = 0; i < sSound.size(); ++i)
    {
        std::string sDamaged = sSound;
        sDamaged[i] = static_cast<char>(~sDamaged[i]);
        WriteToTree("@mem/x.zip", sDamaged);
        if (!FILEMAN->Mount("zip", "@mem/x.zip", "@zip"))
            ++iRefused;
        for (const char* szPath : {"@zip/deflated", "@zip/d/stored"})
        {
            if (CoreFile file(szPath); file.IsOpen())
            {
                EXPECT_LE(ReadInPieces(file, 64).size(), sSound.size() + file.GetFileSize());
            }
        }
    }
    EXPECT_LT(iRefused, sSound.size() / 10);
}

TEST_F(ZipTest, AnArchiveInsideAnotherMustBeStored)
{
    m_Root.WriteFile("text", MakeNoise(5000, 3));
    m_Root.Run("zip -q0 stored.zip text && cp stored.zip deflated.pak && zip -q outer.zip stored.zip deflated.pak");
    FILEMAN->Mount("zip", "outer.zip", "@outer");
    FILEMAN->Mount("zip", "@outer/stored.zip", "@stored");
    FILEMAN->Mount("zip", "@outer/deflated.pak", "@deflated");

    EXPECT_EQ(ReadFromTree("@stored/text"), MakeNoise(5000, 3));
    EXPECT_THAT([] { CoreFile("@deflated/text").Close(); },
                ThrowsMessage<CoreException>(StartsWith("Loading ZIPs from deflated ZIPs")));
}
} // namespace
