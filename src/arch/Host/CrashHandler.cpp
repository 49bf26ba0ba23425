/*
 * Leads fatal signals, uncaught exceptions, forced crashes and deadlocks down one path. BeginCrash
 * claims the crash for one thread and halts the others, the caller adds the reason to g_Crash, and
 * FinishCrash writes the report, leaves full screen and hands over to the dialog or restarts.
 * g_Stage records how far this got, so that a second fault or an expired alarm can choose its way
 * out. InstallCrashHandler must have run before, or a forced crash just prints its reason and
 * aborts.
 */
#include "arch/Host/CrashHandler.h"

#include "arch/Host/CrashDialog.h"
#include "arch/Host/CrashReport.h"
#include "arch/Host/MessageBox.h"
#include "arch/Host/SystemUtil.h"
#include "core/CoreThreads.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"

#include <SDL_keyboard.h>
#include <SDL_video.h>

#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

namespace
{
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t SPARE_STACK_SIZE = 512 * 1024;

// A halted thread may hold a lock of the C library or of the X connection, so each stage has a time limit.
constexpr unsigned REPORT_SECONDS = 20;
constexpr unsigned LEAVE_FULL_SCREEN_SECONDS = 2;
constexpr int BACKTRACE_WAIT_MILLISECONDS = 1000;

// In time, LeavingFullScreen comes before ReportWritten. The report is already on its way to disk
// by then, so a failure while leaving full screen still goes on to the ordinary dialog.
enum class Stage
{
    Collecting,
    ReportWritten,
    LeavingFullScreen
};

CrashData g_Crash;
// INVALID_THREAD_ID means that nothing has crashed yet.
std::atomic<uint64_t> g_iCrashedThread = INVALID_THREAD_ID;
std::atomic<Stage> g_Stage = Stage::Collecting;
// A request to one thread at a time: the asking thread sets the pointer, the asked one swaps it
// for null, fills the backtrace and then sets the flag below.
std::atomic<Backtrace*> g_pWantedBacktrace = nullptr;
std::atomic<bool> g_bBacktraceTaken = false;

// Not a constant, because SIGRTMAX is a function call in glibc.
int GetBacktraceSignal()
{
    return SIGRTMAX - 2; // the one above it halts a thread
}

void SetSignalHandler(int iSignal, void (*pHandler)(int, siginfo_t*, void*))
{
    struct sigaction action = {};
    action.sa_sigaction = pHandler;
    // SA_ONSTACK runs the handler on the thread's spare stack. SA_NODEFER lets the same signal in
    // again during its handler, so that a fault inside the handler reaches OnHandlerFailed.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigaction(iSignal, &action, nullptr);
}

void TakeBacktrace(Backtrace& out)
{
    // At most 99 frames, which leaves the last place for the null that ends the list.
    const int iFrames = backtrace(out.data(), out.size() - 1);
    out[iFrames] = nullptr;
    // A return address can lie just past the end of a function whose last call never returns.
    for (void*& pAddress : std::span(out).first(iFrames))
        pAddress = static_cast<char*>(pAddress) - 1;
}

void OnBacktraceWanted(int, siginfo_t*, void*)
{
    // A signal that arrives after the asker has given up finds null here and writes nothing.
    if (Backtrace* pOut = g_pWantedBacktrace.exchange(nullptr))
    {
        TakeBacktrace(*pOut);
        g_bBacktraceTaken = true;
    }
}

// Only a thread itself can unwind its stack, so it is asked to.
bool AddOtherThread(uint64_t iThreadID)
{
    // With all 32 places taken, further threads are left out, and this isn't reported as a
    // failure.
    if (g_Crash.iOtherThreads == g_Crash.otherThreads.size())
        return true;

    CrashData::OtherThread& thread = g_Crash.otherThreads[g_Crash.iOtherThreads];
    // Cleared before the request is made; the other way round, a quick answer could be wiped out.
    g_bBacktraceTaken = false;
    g_pWantedBacktrace = &thread.backtrace;
    if (tgkill(getpid(), iThreadID, GetBacktraceSignal()) == 0)
        for (int i = 0; i < BACKTRACE_WAIT_MILLISECONDS && !g_bBacktraceTaken; ++i)
            SleepMicroseconds(1000);
    g_pWantedBacktrace = nullptr;
    if (!g_bBacktraceTaken)
        return false;

    // Name and count are added only on success, so a thread that didn't answer leaves its place to
    // the next one.
    thread.name << CoreThread::GetThreadNameByID(iThreadID);
    ++g_Crash.iOtherThreads;
    return true;
}

void AddAllOtherThreads()
{
    uint64_t iID;
    for (int n = 0; CoreThread::EnumThreadIDs(n, iID); ++n)
    {
        if (iID == INVALID_THREAD_ID || iID == CoreThread::GetCurrentThreadID() || AddOtherThread(iID))
            continue;
        char szFailure[64];
        // Thread 4660 gives "; GetThreadContext(1234) failed", as the id is written in
        // hexadecimal.
        snprintf(szFailure, sizeof(szFailure), "; GetThreadContext(%x) failed", unsigned(iID));
        g_Crash.reason << szFailure;
    }
}

// Told to end before it crashed, the game ends here: no box is left behind, and nothing starts it again.
void EndIfToldTo()
{
    if (MessageBox::IsQuitAsked())
        _exit(EXIT_FAILURE);
}

[[noreturn]] void Leave()
{
    EndIfToldTo();
    if (g_bAutoRestart)
        RestartProgram();
    // Set before the handover, so that a failure from here on ends in the short message and
    // doesn't come back to Leave. The new alarm replaces the two seconds given to leaving full
    // screen.
    g_Stage = Stage::ReportWritten;
    alarm(REPORT_SECONDS);
    HandOverToCrashDialog(g_Crash);
}

[[noreturn]] void OnHandlerFailed()
{
    if (g_Stage == Stage::LeavingFullScreen)
        Leave();
    EndIfToldTo();
    if (g_bAutoRestart)
        RestartProgram();
    HandOverToHandlerFailure(g_Stage == Stage::ReportWritten);
}

// Returns only on the first thread to crash, and only once.
void BeginCrash()
{
    const uint64_t iThisThread = CoreThread::GetCurrentThreadID();
    uint64_t iFirstThread = INVALID_THREAD_ID;
    // On failure the exchange puts the thread that crashed first into iFirstThread. If that is
    // this thread, the handler itself has failed; any other thread waits here for the process to
    // end.
    if (!g_iCrashedThread.compare_exchange_strong(iFirstThread, iThisThread))
    {
        if (iFirstThread == iThisThread)
            OnHandlerFailed();
        for (;;)
            pause();
    }

    SetSignalHandler(SIGALRM, [](int, siginfo_t*, void*) { OnHandlerFailed(); });
    // Started before the threads are halted, so that the limit covers halting them too.
    alarm(REPORT_SECONDS);
    CoreThread::HaltAllThreads();
}

// The window goes with the process, but a changed screen resolution would stay.
void LeaveFullScreen()
{
    // The stage is set before SDL is called: if that call hangs, the alarm finds this stage and
    // goes on to Leave.
    g_Stage = Stage::LeavingFullScreen;
    alarm(LEAVE_FULL_SCREEN_SECONDS);
    if (SDL_Window* pWindow = SDL_GetKeyboardFocus())
        SDL_SetWindowFullscreen(pWindow, 0);
}

[[noreturn]] void FinishCrash()
{
    TakeBacktrace(g_Crash.backtrace);
    WriteCrashReport(g_Crash);
    LeaveFullScreen();
    Leave();
}

// The first matching row wins, so a row with code 0 must follow the specific ones of its signal.
// FPE_FLTDIV gives "FP Divide-by-Zero", while FPE_FLTINV falls through to "FP Invalid Operation".
// SIGABRT has no row and gives "Aborted".
const char* GetFaultName(int iSignal, int iCode)
{
    struct Fault
    {
        int iSignal;
        int iCode; // 0 for any
        const char* szName;
    };
    static constexpr Fault FAULTS[] = {
        {SIGSEGV, 0, "Access Violation"},
        {SIGBUS, 0, "Access Violation"},
        {SIGTRAP, 0, "Breakpoint"},
        {SIGFPE, FPE_INTDIV, "Integer Divide-by-Zero"},
        {SIGFPE, FPE_INTOVF, "Integer Overflow"},
        {SIGFPE, FPE_FLTDIV, "FP Divide-by-Zero"},
        {SIGFPE, FPE_FLTRES, "FP Inexact Result"},
        {SIGFPE, FPE_FLTOVF, "FP Overflow"},
        {SIGFPE, FPE_FLTUND, "FP Underflow"},
        {SIGFPE, 0, "FP Invalid Operation"},
        {SIGILL, ILL_PRVOPC, "Privileged Instruction"},
        {SIGILL, 0, "Illegal instruction"},
    };
    for (const Fault& fault : FAULTS)
        if (fault.iSignal == iSignal && (fault.iCode == 0 || fault.iCode == iCode))
            return fault.szName;
    return "Aborted";
}

void OnFatalSignal(int iSignal, siginfo_t* pInfo, void*)
{
    // Must come before g_Crash is touched, or two crashing threads could write to it at once.
    BeginCrash();
    g_Crash.reason << "Crash reason: " << GetFaultName(iSignal, pInfo->si_code);
    FinishCrash();
}

void OnUncaughtException()
{
    FixedText<1024> reason;
    reason << "Crash reason: Uncaught exception";
    try
    {
        // Rethrowing is how the exception's type is found. terminate() can also be called with no
        // exception, and a bare throw would then call it again.
        if (std::current_exception())
            throw;
    }
    catch (const std::exception& e)
    {
        reason << ": " << e.what();
    }
    catch (...)
    {
    }
    ForceCrashHandler(reason.c_str());
}

// A program that never asked for the handler, such as a unit test, would not show its dialog either.
void AbortUnlessInstalled(const char* szReason)
{
    // The terminate handler doubles as the sign that InstallCrashHandler has run.
    if (std::get_terminate() == OnUncaughtException)
        return;
    fprintf(stderr, "%s\n", szReason);
    abort();
}

// A thread that has overflowed its stack has no room left on it for a handler's frames.
class SpareStack
{
public:
    SpareStack()
    {
        const stack_t stack = {.ss_sp = m_pMemory, .ss_flags = 0, .ss_size = SPARE_STACK_SIZE};
        sigaltstack(&stack, &m_Previous);
    }

    ~SpareStack()
    {
        // The old stack goes back before the memory does, or a signal in between would run on
        // unmapped memory.
        sigaltstack(&m_Previous, nullptr);
        munmap(m_pMemory, SPARE_STACK_SIZE);
    }

private:
    void* m_pMemory = mmap(nullptr, SPARE_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    stack_t m_Previous = {};
};
} // namespace

void InstallCrashHandler()
{
    // Comes before the handlers are set, so that a crash in the dialog doesn't lead to another
    // dialog.
    RunCrashDialogIfHandedOver();

    // Both do work at their first call that a signal handler may not.
    GetExecutablePath();
    Backtrace unused;
    TakeBacktrace(unused);

    PrepareThreadForCrashHandler();
    for (const int iSignal : FATAL_SIGNALS)
        SetSignalHandler(iSignal, OnFatalSignal);
    SetSignalHandler(GetBacktraceSignal(), OnBacktraceWanted);
    std::set_terminate(OnUncaughtException);
}

void PrepareThreadForCrashHandler()
{
    // Built at the thread's first call and released when the thread ends; later calls change
    // nothing.
    thread_local SpareStack stack;
}

void ForceCrashHandler(const char* szReason)
{
    AbortUnlessInstalled(szReason);
    BeginCrash();
    g_Crash.reason << szReason;
    FinishCrash();
}

void ForceDeadlock(const char* szReason, uint64_t iThreadID)
{
    AbortUnlessInstalled(szReason);
    BeginCrash();
    g_Crash.reason << szReason;
    // The threads are already halted here, so halting must leave them able to answer the backtrace
    // signal.
    if (iThreadID == INVALID_THREAD_ID)
        AddAllOtherThreads();
    else if (!AddOtherThread(iThreadID))
        g_Crash.reason << "(GetThreadContext failed)";
    FinishCrash();
}
