/*
 * Checks which signals are blocked, ignored or caught in the processes that the game creates, by
 * creating real ones and reading their masks from /proc. Spawn(), Replace() and Fork() each make a
 * child in a different way and return its masks once it has settled; End() then sends it a signal,
 * reaps it and tells how it ended. The fixture first puts the test process into the state of the
 * running game, which the children inherit, and afterwards restores the mask and the two output
 * signals' actions.
 */
#include "arch/Host/ProcessSignals.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace
{
using Mask = unsigned long long;

Mask Bit(int iSignal)
{
    // Signals count from 1 and bits from 0, as in the kernel's masks: SIGHUP, 1, is bit 0 and
    // SIGTERM, 15, is bit 14.
    return 1ULL << (iSignal - 1);
}

Mask AsMask(const sigset_t& signals)
{
    Mask mask = 0;
    for (int iSignal = 1; iSignal < 64; ++iSignal)
        if (sigismember(&signals, iSignal))
            mask |= Bit(iSignal);
    return mask;
}

// "SigBlk", "SigIgn" or "SigCgt" of a process, as the kernel tells it.
Mask ReadMask(pid_t iProcess, const std::string& sKind)
{
    std::ifstream status("/proc/" + std::to_string(iProcess) + "/status");
    // The number after the colon is hexadecimal, and std::stoull skips the tab before it.
    for (std::string sLine; std::getline(status, sLine);)
        if (sLine.starts_with(sKind + ":"))
            return std::stoull(sLine.substr(sKind.size() + 1), nullptr, 16);
    // This marks the test as failed but doesn't end it, so the caller goes on with an empty mask.
    ADD_FAILURE() << "no " << sKind << " for " << iProcess;
    return 0;
}

struct Child
{
    pid_t iProcess;
    Mask blocked, ignored, caught;
};

Child LookAt(pid_t iProcess)
{
    return {iProcess, ReadMask(iProcess, "SigBlk"), ReadMask(iProcess, "SigIgn"), ReadMask(iProcess, "SigCgt")};
}

// A copy of this process that waits for a signal, looked at once its fork is behind it.
Child Fork()
{
    int aiReady[2];
    EXPECT_EQ(pipe(aiReady), 0);
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        // The byte is written after fork() has returned in the child, so whatever fork() itself
        // runs there is done by the time the parent reads the masks.
        [[maybe_unused]] const ssize_t iWritten = write(aiReady[1], "", 1);
        for (;;)
            pause();
    }
    // With the parent's own writing end closed, a child that dies early gives an end of file
    // instead of a read that waits for ever.
    close(aiReady[1]);
    char c;
    EXPECT_EQ(read(aiReady[0], &c, 1), 1);
    close(aiReady[0]);
    return LookAt(iChild);
}

// A program that starts in place of a copy of this process, as the game restarts itself.
Child Replace()
{
    int aiExec[2];
    // The child's writing end closes by itself when the exec succeeds. Until then the parent's
    // read blocks, so it can't see the masks of the copy that has yet to become sleep.
    EXPECT_EQ(pipe2(aiExec, O_CLOEXEC), 0);
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        PrepareSignalsForNewProgram();
        execl("/bin/sleep", "sleep", "60", nullptr);
        // Leaves without returning into the test, which would otherwise go on in two processes,
        // and without flushing output buffers copied from the parent.
        _exit(EXIT_FAILURE);
    }
    close(aiExec[1]);
    char c;
    EXPECT_EQ(read(aiExec[0], &c, 1), 0); // closed by the exec
    close(aiExec[0]);
    return LookAt(iChild);
}

Child Spawn()
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    SetPlainSignals(attributes);
    pid_t iChild = 0;
    const char* aszArguments[] = {"sleep", "60", nullptr};
    // posix_spawn returns an error number instead of setting errno, so 0 is success. Its argument
    // type lacks the const, hence the cast.
    EXPECT_EQ(posix_spawn(&iChild, "/bin/sleep", nullptr, &attributes, const_cast<char**>(aszArguments), environ), 0);
    posix_spawnattr_destroy(&attributes);
    return LookAt(iChild);
}

// How the child ended: its exit status, or 128 and the signal.
int End(const Child& child, int iSignal)
{
    // The child must be one that the signal ends, or waitpid() blocks until it ends by itself.
    // Death by SIGKILL, 9, gives 137.
    kill(child.iProcess, iSignal);
    int iStatus = 0;
    EXPECT_EQ(waitpid(child.iProcess, &iStatus, 0), child.iProcess);
    EXPECT_FALSE(WCOREDUMP(iStatus));
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
}

// As the game stands once it runs: the end signals blocked, broken output ignored.
class ProcessSignals : public testing::Test
{
protected:
    ProcessSignals()
    {
        GivePlainSignalsToForkedChildren();
        // Both actions are saved before IgnoreOutputSignals() replaces them, so that the
        // destructor can put them back for the tests that follow.
        sigaction(SIGPIPE, nullptr, &m_PreviousPipe);
        sigaction(SIGXFSZ, nullptr, &m_PreviousSize);
        IgnoreOutputSignals();
        const sigset_t endSignals = GetEndSignals();
        pthread_sigmask(SIG_BLOCK, &endSignals, &m_PreviousMask);
    }
    ~ProcessSignals() override
    {
        pthread_sigmask(SIG_SETMASK, &m_PreviousMask, nullptr);
        sigaction(SIGPIPE, &m_PreviousPipe, nullptr);
        sigaction(SIGXFSZ, &m_PreviousSize, nullptr);
    }

    const Mask m_EndSignals = AsMask(GetEndSignals());
    const Mask m_OutputSignals = Bit(SIGPIPE) | Bit(SIGXFSZ);

private:
    sigset_t m_PreviousMask;
    struct sigaction m_PreviousPipe = {}, m_PreviousSize = {};
};

TEST_F(ProcessSignals, AProgramThatTheGameStartsIgnoresNoneAndBlocksNone)
{
    const Child child = Spawn();
    EXPECT_EQ(child.blocked, 0U);
    // Only these signals are compared, since a child also inherits other ignored ones from
    // whatever started the tests.
    EXPECT_EQ(child.ignored & (m_EndSignals | m_OutputSignals), 0U) << std::hex << child.ignored;
    EXPECT_EQ(End(child, SIGHUP), 128 + SIGHUP);
}

TEST_F(ProcessSignals, TheGameInPlaceOfItselfBlocksTheEndSignalsUntilItTakesThem)
{
    const Child child = Replace();
    EXPECT_EQ(child.blocked, m_EndSignals);
    EXPECT_EQ(child.ignored & (m_EndSignals | m_OutputSignals), 0U) << std::hex << child.ignored;
    // The end signals are blocked in this child and would stay pending while it sleeps. SIGKILL
    // can't be blocked.
    EXPECT_EQ(End(child, SIGKILL), 128 + SIGKILL);
}

TEST_F(ProcessSignals, AForkedCopyBlocksNoneAndEndsQuietlyOnEach)
{
    for (const int iSignal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
    {
        const Child child = Fork();
        EXPECT_EQ(child.blocked, 0U);
        EXPECT_EQ(child.ignored & m_OutputSignals, 0U);
        // The copy has a handler for each end signal, so it leaves with an exit status rather than
        // by the signal's default action.
        EXPECT_EQ(child.caught & m_EndSignals, m_EndSignals);
        // SIGQUIT left to itself would dump a core, as after a crash.
        EXPECT_EQ(End(child, iSignal), EXIT_FAILURE) << GetEndSignalName(iSignal);
    }
}

TEST_F(ProcessSignals, OneThatTheGameWasStartedWithIgnoredStaysIgnoredInAForkedCopy)
{
    struct sigaction previous = {};
    sigaction(SIGHUP, nullptr, &previous);
    // The child copies the ignored SIGHUP at the fork. The parent's action is restored right
    // after, since the copy is unaffected by it.
    signal(SIGHUP, SIG_IGN);
    const Child child = Fork();
    sigaction(SIGHUP, &previous, nullptr);
    EXPECT_EQ(child.ignored & m_EndSignals, Bit(SIGHUP));
    EXPECT_EQ(End(child, SIGTERM), EXIT_FAILURE);
}

TEST(ProcessSignalsTaken, OnesThatTheGameWasStartedWithIgnoredAreNotTaken)
{
    const Mask all = AsMask(GetEndSignals());
    // Holds if the tests themselves were started with none of these ignored; a run under nohup,
    // which ignores SIGHUP, would differ.
    EXPECT_EQ(AsMask(GetEndSignalsNotIgnored()), all);

    struct sigaction previous = {};
    sigaction(SIGHUP, nullptr, &previous);
    signal(SIGHUP, SIG_IGN);
    // The result is stored first and checked after SIGHUP has its previous action again.
    const Mask taken = AsMask(GetEndSignalsNotIgnored());
    sigaction(SIGHUP, &previous, nullptr);
    EXPECT_EQ(taken, all & ~Bit(SIGHUP));
}
} // namespace
