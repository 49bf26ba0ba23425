/*
 * Checks what CoreLog writes to log.txt, info.txt, standard output and its in-memory stores, also
 * when several threads write at once or the disk takes no more. The fixture puts a fresh log into
 * the global LOG, and the tests write through that pointer. Contents that are complete only after
 * the log has closed are read with EndLogAndRead(), after which LOG is null; the other checks read
 * while it is still open.
 */
#include "core/CoreLog.h"

#include "core/CoreException.h"
#include "core/CoreThreads.h"
#include "core/StringUtil.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
// Stands in for the game root's log, so that a test sees one from its beginning to its end.
class CoreLogTest : public Test
{
protected:
    CoreLogTest()
    {
        m_pLog->SetLogToDisk(true);
        m_pLog->SetInfoToDisk(true);
    }

    // Runs before the members are destroyed, so LOG never points to the fixture's log once that is
    // gone.
    ~CoreLogTest() override { LOG = m_pRootLog; }

    // Destroying the log makes it write what it keeps for its end, such as the status lines.
    // Nothing may be logged through LOG afterwards in the same test.
    std::vector<CStdStr> EndLogAndRead(const char* szPath)
    {
        m_pLog.reset();
        LOG = nullptr;
        return SplitString(m_Root.ReadFile(szPath), "\r\n");
    }

    // The order of these three matters: the root sets up LOG and the directory, the new log is
    // made inside it, and only then is the root's log exchanged for it. Destruction runs the other
    // way.
    GameRoot m_Root;
    std::unique_ptr<CoreLog> m_pLog = std::make_unique<CoreLog>();
    CoreLog* m_pRootLog = std::exchange(LOG, m_pLog.get());
};

// Matches a whole line such as "00:01.234: a". The argument is itself a regular expression, so its
// special characters need escaping.
auto Timed(const std::string& sPattern)
{
    return MatchesRegex("[0-9]{2}:[0-9]{2}\\.[0-9]{3}: " + sPattern);
}
} // namespace

// Trace reaches only log.txt. Info also goes to standard output, info.txt and the static log, and
// so does a warning, whose frame of 41 slashes appears on standard output and in log.txt alone.
TEST_F(CoreLogTest, SendsEachLevelToItsPlaces)
{
    internal::CaptureStdout();
    LOG->Trace("a\n\nb");
    LOG->Info("info %d", 1);
    LOG->Warn("careful");

    const std::string sFrame(41, '/');
    EXPECT_EQ(internal::GetCapturedStdout(), "info 1\n" + sFrame + "\nWARNING: careful\n" + sFrame + "\n");
    EXPECT_STREQ(CoreLog::GetStaticLog(), "info 1\r\nWARNING: careful\r\n");
    EXPECT_EQ(m_Root.ReadFile("info.txt"), "info 1\r\nWARNING: careful\r\n");
    EXPECT_THAT(EndLogAndRead("log.txt"), ElementsAre(Timed("a"), Timed(""), Timed("b"), Timed("info 1"), sFrame,
                                                      Timed("WARNING: careful"), sFrame));
}

TEST_F(CoreLogTest, EndsWithTheStatusLines)
{
    LOG->SetKeyedLine("theme", "Theme: old");
    LOG->SetKeyedLine("gone", "Gone");
    LOG->SetKeyedLine("renderer", "Renderer: %s", "null");
    LOG->SetKeyedLine("theme", "Theme: new");
    LOG->RemoveKeyedLine("gone");
    // A key set twice keeps its last text, and a removed one leaves no line.
    EXPECT_THAT(EndLogAndRead("info.txt"), ElementsAre("Renderer: null", "Theme: new"));
}

TEST_F(CoreLogTest, WritesNoInfoFileWhileTheLogFileIsOff)
{
    LOG->SetLogToDisk(false);
    LOG->Info("unsaved");
    EXPECT_THAT(EndLogAndRead("info.txt"), IsEmpty());
}

TEST_F(CoreLogTest, KeepsBoundedStoresForTheCrashReport)
{
    for (int i = 1; i <= 11; ++i)
        LOG->Trace("line %d", i);
    LOG->Trace("%2000s", "cut");
    EXPECT_THAT(CoreLog::GetRecentLog(0), Timed("line 3"));
    EXPECT_EQ(std::strlen(CoreLog::GetRecentLog(9)), 1023u);
    EXPECT_EQ(CoreLog::GetRecentLog(10), nullptr);

    internal::CaptureStdout();
    // 32766 characters and the line end make 32768, the size of the store.
    LOG->Info("%32766s", "fills it exactly");
    LOG->Info("refused");
    LOG->Info("refused");
    internal::GetCapturedStdout();
    const std::string sStatic = CoreLog::GetStaticLog();
    EXPECT_EQ(sStatic.size(), 32768u);
    // The notice overwrites the end of the full store, so the size stays the same. The space
    // before it is padding of the first message, which shows that the second refusal added no
    // second notice.
    EXPECT_TRUE(sStatic.ends_with(" \r\nStaticlog limit reached\r\n"));
}

TEST_F(CoreLogTest, KeepsTheLinesOfAMessageTogether)
{
    constexpr int MESSAGES = 200;
    CoreThread threads[4];
    for (CoreThread& thread : threads)
    {
        thread.SetName("Writer");
        thread.Create(
            [&thread]
            {
                for (int i = 0; i < MESSAGES; ++i)
                    LOG->Trace("from %p\nfrom %p", static_cast<void*>(&thread), static_cast<void*>(&thread));
            });
    }
    for (CoreThread& thread : threads)
        thread.Wait();

    std::vector<CStdStr> asLines = EndLogAndRead("log.txt");
    std::erase_if(asLines, [](const CStdStr& sLine) { return sLine.Find("from") == -1; });
    ASSERT_EQ(asLines.size(), std::size(threads) * MESSAGES * 2);
    // Neighbouring lines must be equal in pairs, times included. A line of another thread in
    // between would break a pair, as its address differs.
    for (size_t i = 0; i < asLines.size(); i += 2)
        ASSERT_EQ(asLines[i], asLines[i + 1]);
}

TEST_F(CoreLogTest, DoesNotLogItsOwnFailures)
{
    {
        const FullDisk full(0);
        LOG->Info("no room");
    }
    // The message is the only one in the store: the failed writes added none of their own.
    EXPECT_THAT(CoreLog::GetRecentLog(0), Timed("no room"));
    EXPECT_EQ(CoreLog::GetRecentLog(1), nullptr);
}

TEST_F(CoreLogTest, GoesOnOnceItCanBeWrittenAndTellsHowManyLinesWereLost)
{
    LOG->Info("before");
    internal::CaptureStderr();
    {
        // Room for a part of what comes next, which must not be left cut off in the middle of a line.
        const FullDisk full(m_Root.ReadFile("log.txt").size() + 10);
        // With its time and line end, "one" takes 16 bytes, more than the 10 that are left.
        LOG->Trace("one\ntwo");
        LOG->Info("three, which is longer than the room left in either file");
        LOG->Warn("four");
    }
    const std::string sComplaint = internal::GetCapturedStderr();
    LOG->Trace("after");
    LOG->Info("after that");
    LOG->Info("and on");

    // Standard error too can take no more than the full disk allows.
    EXPECT_THAT(sComplaint, StartsWith("Couldn't write log.txt: "));
    // In info.txt two lines are lost, "three" and "four", since Trace doesn't write there. In
    // log.txt they are six: "one", "two", "three", and the warning with the frame line above and
    // below it. The notice stands where the lost lines would have been.
    EXPECT_THAT(
        SplitString(m_Root.ReadFile("info.txt"), "\r\n"),
        ElementsAre("before",
                    "WARNING: 2 lines of this log were lost here: info.txt could not be written (File too large).",
                    "after that", "and on"));
    EXPECT_THAT(EndLogAndRead("log.txt"),
                ElementsAre(Timed("before"),
                            Timed("WARNING: 6 lines of this log were lost here: log.txt could not be written \\(File "
                                  "too large\\)\\."),
                            Timed("after"), Timed("after that"), Timed("and on")));
}

TEST_F(CoreLogTest, LinesLostAtTheEndAreCountedOnStandardError)
{
    // The files can't grow, and standard error can.
    LOG->Info("%s", std::string(2000, '=').c_str());
    internal::CaptureStderr();
    {
        const FullDisk full(1000);
        // Info writes to both files and Trace to log.txt alone, hence 2 lost lines there and 1 in
        // info.txt. The log is destroyed while the disk is still full, so the loss can't be noted
        // in the files any more.
        LOG->Info("last words");
        LOG->Trace("and more");
        m_pLog.reset();
        LOG = nullptr;
    }
    EXPECT_THAT(internal::GetCapturedStderr(),
                AllOf(HasSubstr("2 lines of log.txt were not written (File too large)."),
                      HasSubstr("1 line of info.txt was not written (File too large).")));
}

TEST_F(CoreLogTest, HasAFatalErrorOnDiskBeforeItIsThrown)
{
    EXPECT_THROW(CoreException::ThrowSilently("expected"), CoreException);
    EXPECT_THAT([] { CoreException::Throw("100%% %s", "bad"); }, ThrowsMessage<CoreException>(StrEq("100% bad")));
    // Read while the log is still open, so the text must already have been written out. The silent
    // exception left no line.
    EXPECT_THAT(SplitString(m_Root.ReadFile("log.txt"), "\r\n"),
                ElementsAre(Timed(""), Timed("/{54}"), Timed("Exception: 100% bad"), Timed("/{54}"), Timed("")));
}
