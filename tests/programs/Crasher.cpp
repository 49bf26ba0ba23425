// Comes to the bad end that its argument names, for the tests of the crash handler.

#include "arch/PlatformHooks.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"

#include <unistd.h>

#include <stdexcept>

[[gnu::noinline]] void WriteNowhere()
{
    // Being volatile, the address and the write have to be carried out as they stand; otherwise
    // the compiler could drop a write that it can tell is invalid.
    volatile uintptr_t iAddress = 16;
    *reinterpret_cast<volatile int*>(iAddress) = 1;
}

[[gnu::noinline]] void FailAssertion(int iPlayers)
{
    ASSERT(iPlayers > 2);
}

[[gnu::noinline]] int Recurse(int iDepth)
{
    // The addition after the call keeps it from being a tail call that could become a loop, so
    // each level takes up stack.
    return iDepth < 0 ? 0 : Recurse(iDepth + 1) + 1;
}

[[gnu::noinline]] void HoldForEver(CoreMutex& mutex, CoreSemaphore& held)
{
    mutex.Lock();
    held.Post();
    for (;;)
        pause();
}

[[gnu::noinline]] void ShareForEver(CoreSharedMutex& mutex, CoreSemaphore& held)
{
    mutex.LockShared();
    held.Post();
    for (;;)
        pause();
}

void RunOnWorker(std::function<void()> function)
{
    // Static, so that the thread object is still there after this function has returned.
    static CoreThread worker;
    worker.SetName("Worker");
    worker.Create(std::move(function));
}

int main(int argc, char* argv[])
{
    HOOKS = MakePlatformHooks().release();
    LOG = new CoreLog;
    LOG->Info("an info line");
    LOG->Trace("a trace line");
    CHECKPOINT_M("about to crash");

    const std::string_view sEnd = argc > 1 ? argv[1] : "";
    if (sEnd == "fault")
        WriteNowhere();
    if (sEnd == "assertion")
        FailAssertion(1);
    if (sEnd == "exception")
        RunOnWorker([] { throw std::runtime_error("out of arrows"); });
    if (sEnd == "overflow")
        RunOnWorker([] { Recurse(0); });
    if (sEnd == "deadlock")
    {
        CoreMutex mutex("Floor");
        CoreSemaphore held("held");
        RunOnWorker([&] { HoldForEver(mutex, held); });
        // Makes sure that the worker has the lock first; otherwise this thread might get it and
        // nothing would block.
        held.Wait();
        mutex.Lock();
    }
    if (sEnd == "sharing")
    {
        CoreSharedMutex mutex("Stage");
        CoreSemaphore held("held");
        RunOnWorker([&] { ShareForEver(mutex, held); });
        held.Wait();
        mutex.Lock();
    }
    if (sEnd == "upgrade")
    {
        CoreSharedMutex mutex("Stage");
        mutex.LockShared();
        // Waits for the shared lock that this same thread holds.
        mutex.Lock();
    }
    // Keeps the process alive while the worker, started without waiting, comes to its end.
    sleep(60);
}
