#include "app/EndRequests.h"

#include "app/GameLoop.h"
#include "arch/Host/MessageBox.h"
#include "arch/Host/ProcessSignals.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace
{
using namespace std::chrono_literals;

// Far longer than the start goes between two looks; short enough for a service manager, which waits some seconds
// before it kills.
constexpr auto STOPPING_TIME = 1s;

// Wakes the thread to look at the stage anew. The two above it halt a thread and take its backtrace.
int GetWakeSignal()
{
    return SIGRTMAX - 3;
}

// Guards the stage's changes and, for the signal thread, the log's life.
std::mutex g_Mutex;
std::atomic<LifeStage> g_Stage = LifeStage::Opening;
std::atomic<const char*> g_szStep = "opening the log";
std::atomic<int> g_iRequests = 0;
int g_iSignalBeforeLog = 0;
bool g_bStopping = false;

CoreThread g_Thread;
std::atomic<uint64_t> g_iThreadID = INVALID_THREAD_ID;

void WakeSignalThread()
{
    tgkill(getpid(), static_cast<pid_t>(g_iThreadID.load()), GetWakeSignal());
}

// Chosen once, before the signal thread starts: a signal that the game was started with ignored stays ignored.
sigset_t g_TakenSignals;

sigset_t ChooseTakenSignals()
{
    sigset_t signals = GetEndSignalsNotIgnored();
    sigaddset(&signals, GetWakeSignal());
    return signals;
}

bool IsStarting(LifeStage stage)
{
    return stage == LifeStage::Opening || stage == LifeStage::Starting;
}

// The game loop and the shutdown act on a request by themselves; the start and an error on show may not for a while.
bool CanBeHeldUp(LifeStage stage)
{
    return IsStarting(stage) || stage == LifeStage::Closed;
}

// With the lock held.
void TellOfRequest(int iSignal, bool bFirst)
{
    const LifeStage stage = g_Stage;
    const char* szSignal = GetEndSignalName(iSignal);
    if (stage == LifeStage::Opening)
        g_iSignalBeforeLog = iSignal;
    else if (stage == LifeStage::Closed)
        fprintf(stderr, "Told to end by %s\n", szSignal);
    else if (!LOG)
        return;
    else if (!bFirst)
        LOG->Info("Told to end by %s again; the game is ending already", szSignal);
    else if (stage == LifeStage::Starting)
        LOG->Info("Told to end by %s while %s", szSignal, g_szStep.load());
    else
        LOG->Info("Told to end by %s", szSignal);
}

// With the lock held, which stays taken: main can't change the stage, and with it the log, while the process ends.
[[noreturn]] void EndAtOnce()
{
    const LifeStage stage = g_Stage;
    constexpr const char* HELD_UP = "The start is held up while %s and doesn't stop; the game ends at once";
    if (stage == LifeStage::Starting)
    {
        LOG->Warn(HELD_UP, g_szStep.load());
        LOG->Flush();
    }
    else if (stage == LifeStage::Opening)
    {
        fprintf(stderr, HELD_UP, g_szStep.load());
        fputc('\n', stderr);
    }
    // Closed: the error on show has been printed already, and stays the reason for the status.
    _exit(stage == LifeStage::Closed ? EXIT_FAILURE : EXIT_SUCCESS);
}

// Whether the game has gone past the stage that held a request up, and acts on it by itself now.
bool HasMovedOn(LifeStage heldUpStage)
{
    return IsStarting(heldUpStage) && !CanBeHeldUp(g_Stage);
}

// Gives the next signal, or 0 once the deadline has passed.
int WaitForSignal(const sigset_t& signals, const std::chrono::steady_clock::time_point* pDeadline)
{
    for (;;)
    {
        if (!pDeadline)
        {
            int iSignal = 0;
            if (sigwait(&signals, &iSignal) == 0)
                return iSignal;
            continue;
        }
        const auto wait = std::max(*pDeadline - std::chrono::steady_clock::now(), std::chrono::nanoseconds(0));
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout = {seconds.count(), (wait - seconds).count()};
        if (const int iSignal = sigtimedwait(&signals, nullptr, &timeout); iSignal > 0)
            return iSignal;
        if (errno == EAGAIN)
            return 0;
    }
}

// "before" the next step, or "while" in the one under way.
void StopStartIfAsked(const char* szWhen, const char* szStep)
{
    if (g_iRequests == 0 || g_Stage != LifeStage::Starting)
        return;
    LOG->Info("The start stops %s %s", szWhen, szStep);
    throw StartAbandoned();
}

void TakeSignals()
{
    g_iThreadID = CoreThread::GetCurrentThreadID();
    g_iThreadID.notify_all();

    // A request that met a stage that may hold it up, and when it stops waiting for that stage to move on.
    struct Waiting
    {
        LifeStage stage;
        std::chrono::steady_clock::time_point deadline;
    };
    std::optional<Waiting> waiting;
    sigset_t told;
    sigemptyset(&told);

    const sigset_t signals = g_TakenSignals;
    for (;;)
    {
        const int iSignal = WaitForSignal(signals, waiting ? &waiting->deadline : nullptr);
        const std::lock_guard lock(g_Mutex);
        if (g_bStopping)
            return;
        if (waiting && HasMovedOn(waiting->stage))
            waiting.reset();
        if (iSignal == 0 && waiting)
            EndAtOnce();
        if (iSignal == 0 || iSignal == GetWakeSignal())
            continue;

        TellOfRequest(iSignal, g_iRequests++ == 0);
        ExitGame();
        // A box on show would hold the game up until answered; a fatal error's box would outlast the game.
        MessageBox::QuitAll();
        // Told again while held up, the game need not wait any longer: a second Ctrl+C means "now". A second hang-up
        // is no more than the first, though: a terminal that closes sends SIGHUP twice, once itself and once through
        // its shell.
        if (iSignal == SIGHUP && sigismember(&told, iSignal))
            continue;
        sigaddset(&told, iSignal);
        if (waiting)
            EndAtOnce();
        if (CanBeHeldUp(g_Stage))
            waiting = Waiting{g_Stage, std::chrono::steady_clock::now() + STOPPING_TIME};
    }
}
} // namespace

EndSignals::EndSignals()
{
    // The blocking is for this process's threads alone.
    GivePlainSignalsToForkedChildren();
    g_TakenSignals = ChooseTakenSignals();
    pthread_sigmask(SIG_BLOCK, &g_TakenSignals, nullptr);
    // The game in the place of its restarting self finds every end signal blocked: unblocked, one that is left ignored
    // is dropped as it comes.
    sigset_t ignored = GetEndSignals();
    for (int iSignal = 1; iSignal < NSIG; ++iSignal)
        if (sigismember(&g_TakenSignals, iSignal))
            sigdelset(&ignored, iSignal);
    pthread_sigmask(SIG_UNBLOCK, &ignored, nullptr);
    g_Thread.SetName("Signal thread");
    g_Thread.Create(TakeSignals);
    g_iThreadID.wait(INVALID_THREAD_ID);
}

EndSignals::~EndSignals()
{
    {
        const std::lock_guard lock(g_Mutex);
        g_bStopping = true;
    }
    WakeSignalThread();
    g_Thread.Wait();
}

void SetLifeStage(LifeStage stage)
{
    {
        const std::lock_guard lock(g_Mutex);
        g_Stage = stage;
        if (stage == LifeStage::Starting && g_iSignalBeforeLog != 0)
            LOG->Info("Told to end by %s before the log opened", GetEndSignalName(g_iSignalBeforeLog));
    }
    WakeSignalThread();
}

LifeStage GetLifeStage()
{
    return g_Stage;
}

bool WasToldToEnd()
{
    return g_iRequests > 0;
}

void BeginStartStep(const char* szStep)
{
    StopStartIfAsked("before", szStep);
    g_szStep = szStep;
}

void EndStartIfAsked()
{
    StopStartIfAsked("while", g_szStep);
}
