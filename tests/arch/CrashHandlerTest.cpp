/*
 * Lets a separate program, crasher, come to a bad end and reads the report that it leaves behind.
 * The fixture copies the program and its symbol file to a fresh GameRoot, and Crash runs it with
 * the name of an end and returns the report. One test goes through the table of ends, and the
 * other spoils the symbols first.
 */
#include "support/BuildPaths.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
class CrashHandler : public testing::Test
{
protected:
    CrashHandler()
    {
        std::filesystem::create_directories(m_Root.GetPath("Program"));
        // Copies, so that a test can spoil the symbol file without harm to the one in the build
        // folder.
        for (const std::string sName : {"crasher", "crasher.vdi"})
            std::filesystem::copy(GetBuildDir() / "tests" / sName, m_Root.GetPath("Program/" + sName));
    }

    // The report of a crash with no desktop.
    std::string Crash(const std::string& sEnd)
    {
        const ToolResult result = m_Root.Run("DISPLAY= WAYLAND_DISPLAY= Program/crasher " + sEnd);
        // EXPECT and not ASSERT, which can't be used in a function that returns a value.
        EXPECT_NE(result.iStatus, 0);
        EXPECT_THAT(result.sOutput, HasSubstr("Torvell 2 has crashed"));
        return m_Root.ReadFile("crashinfo.txt");
    }

    GameRoot m_Root;
};

struct BadEnd
{
    // Both the argument for crasher and the end of the test's name, so it may hold only letters,
    // digits and underscores.
    const char* szName;
    std::vector<const char*> vszExpected;
};

class EveryBadEnd : public CrashHandler, public testing::WithParamInterface<BadEnd>
{
};

TEST_P(EveryBadEnd, IsReportedWithItsReasonAndNamedFrames)
{
    const std::string sReport = Crash(GetParam().szName);
    EXPECT_THAT(sReport, StartsWith("Torvell 2 1.0 crash report (build 343)\r\n"));
    EXPECT_THAT(sReport, EndsWith("-- End of report\r\n"));
    for (const char* szText : {"Thread: Main thread", "about to crash", "Static log:\r\nan info line", "a trace line"})
        EXPECT_THAT(sReport, HasSubstr(szText));
    for (const char* szText : GetParam().vszExpected)
        EXPECT_THAT(sReport, HasSubstr(szText));
}

// Texts such as ": main" are named frames, found only if the symbols could be read. A stack
// overflow gives the same reason as a bad write, so the frame of Recurse tells them apart.
const BadEnd BAD_ENDS[] = {
    {"fault", {"Crash reason: Access Violation", ": WriteNowhere()", ": main"}},
    {"assertion", {"Assertion 'iPlayers > 2' failed", ": FailAssertion(int)"}},
    {"exception", {"Uncaught exception: out of arrows"}},
    {"overflow", {"Crash reason: Access Violation", ": Recurse(int)"}},
    {"deadlock", {"Thread deadlock on mutex Floor between Main thread", "Thread Worker:", ": HoldForEver("}},
    {"sharing", {"Thread deadlock on mutex Stage between Main thread", "and Worker", ": ShareForEver("}},
    {"upgrade", {"Thread would wait for itself: it shares Stage and asks to hold it alone"}},
};
INSTANTIATE_TEST_SUITE_P(CrashHandler, EveryBadEnd, testing::ValuesIn(BAD_ENDS),
                         [](const auto& info) { return info.param.szName; });

TEST_F(CrashHandler, SaysWhyThereIsNoCallStack)
{
    std::string sSymbols = m_Root.ReadFile("Program/crasher.vdi");
    // The low byte of the build number: 343 is 0x157, and one less in this byte makes it 0x156, or
    // 342.
    --sSymbols[0x40];
    m_Root.WriteFile("Program/crasher.vdi", sSymbols);
    EXPECT_THAT(Crash("fault"), HasSubstr("(build 342, expected 343)"));

    m_Root.WriteFile("Program/crasher.vdi", sSymbols.substr(0, 200));
    EXPECT_THAT(Crash("fault"), HasSubstr("Could not open debug resource file"));
}
} // namespace
