#include "arch/Host/ThreadPriority.h"

#include "arch/Host/RealtimeKit.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
struct Wish
{
    int iRealtimePriority; // 0 for none
    int iNiceness;
    const char* szWhat; // for the warning when the system fails to answer
};

// The device's feeder comes first; a mixing pass can take longer than stamping a key.
Wish GetWish(ThreadRole role)
{
    switch (role)
    {
    case ThreadRole::SOUND_DEVICE: return {20, -10, "sound thread"};
    case ThreadRole::INPUT: return {19, -15, "input thread"};
    case ThreadRole::SOUND_MIXER: return {18, -10, "sound thread"};
    case ThreadRole::DECODING: return {0, -10, "decoding thread"};
    }
    return {0, 0, "thread"};
}

bool IsRefusal(int iError)
{
    return iError == EPERM || iError == EACCES;
}

// Round robin among equals, and a child that the thread starts begins at the normal priority.
bool SetRealtime(pid_t iThread, int iPriority)
{
    const sched_param param = {.sched_priority = iPriority};
    return sched_setscheduler(iThread, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

// The priority it got, or 0. A user whose limit lies below the wish gets the limit; root's limit does not bind it.
int SetRealtimeWithinLimit(pid_t iThread, int iWanted, CStdStr& sReason)
{
    if (SetRealtime(iThread, iWanted))
        return iWanted;
    rlimit limit{};
    getrlimit(RLIMIT_RTPRIO, &limit);
    const int iLimit = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, iWanted));
    if (errno == EPERM && iLimit > 0 && iLimit < iWanted && SetRealtime(iThread, iLimit))
        return iLimit;
    sReason = FormatString("RLIMIT_RTPRIO %d, %s", iLimit, strerror(errno));
    return 0;
}

// The broker grants real time only to a process that will be stopped should a real-time thread spin: one whose
// RLIMIT_RTTIME lies within the broker's limit.
bool LimitRealtimeSpinning(RealtimeKit& broker)
{
    const int64_t iMostMicroseconds = broker.GetRTTimeUSecMax();
    if (iMostMicroseconds <= 0)
        return false;
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= static_cast<rlim_t>(iMostMicroseconds))
        return true;
    limit.rlim_cur = limit.rlim_max = iMostMicroseconds;
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

// The priority it got, or 0.
int AskBrokerForRealtime(RealtimeKit& broker, pid_t iThread, int iWanted)
{
    const int iMost = broker.GetMaxRealtimePriority();
    if (iMost <= 0 || !LimitRealtimeSpinning(broker))
        return 0;
    const int iPriority = std::min(iWanted, iMost);
    return broker.MakeThreadRealtime(iThread, iPriority) ? iPriority : 0;
}

// The niceness it got, or 0.
int AskBrokerForNiceness(RealtimeKit& broker, pid_t iThread, int iWanted)
{
    const int iNiceness = std::max(iWanted, broker.GetMinNiceLevel());
    return iNiceness < 0 && broker.MakeThreadHighPriority(iThread, iNiceness) ? iNiceness : 0;
}
} // namespace

std::vector<pid_t> ListThreads()
{
    std::vector<pid_t> viThreads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
        viThreads.push_back(std::atoi(entry.path().filename().c_str()));
    return viThreads;
}

ThreadPriority RaiseThreadPriority(ThreadRole role)
{
    return RaiseThreadPriority(role, gettid(), CoreThread::GetCurThreadName());
}

ThreadPriority RaiseThreadPriority(ThreadRole role, pid_t iThread, const CStdStr& sThread)
{
    const Wish wish = GetWish(role);
    CStdStr sRefusal;

    if (wish.iRealtimePriority > 0)
    {
        if (const int iPriority = SetRealtimeWithinLimit(iThread, wish.iRealtimePriority, sRefusal))
        {
            LOG->Trace("%s: real-time scheduling at priority %i, from the kernel", sThread.c_str(), iPriority);
            return ThreadPriority::REAL_TIME;
        }
    }

    // Only a thread whose niceness is refused needs the bus, and one connection serves both questions.
    std::unique_ptr<RealtimeKit> pBroker;
    const auto GetBroker = [&]() -> RealtimeKit&
    {
        if (!pBroker)
            pBroker = std::make_unique<RealtimeKit>();
        return *pBroker;
    };
    if (wish.iRealtimePriority > 0)
    {
        if (const int iPriority = AskBrokerForRealtime(GetBroker(), iThread, wish.iRealtimePriority))
        {
            LOG->Trace("%s: real-time scheduling at priority %i, from RealtimeKit", sThread.c_str(), iPriority);
            return ThreadPriority::REAL_TIME;
        }
        sRefusal += FormatString("; RealtimeKit: %s", GetBroker().GetError().c_str());
    }

    if (setpriority(PRIO_PROCESS, iThread, wish.iNiceness) == 0)
    {
        LOG->Trace("%s: niceness %i%s", sThread.c_str(), wish.iNiceness,
                   sRefusal.empty() ? "" : FormatString(" (no real time: %s)", sRefusal.c_str()).c_str());
        return ThreadPriority::RAISED;
    }
    const int iError = errno;
    if (!IsRefusal(iError))
        LOG->Warn("%s", FormatSystemError(iError, "Failed to set %s priority", wish.szWhat).c_str());
    if (const int iNiceness = AskBrokerForNiceness(GetBroker(), iThread, wish.iNiceness))
    {
        LOG->Trace("%s: niceness %i, from RealtimeKit", sThread.c_str(), iNiceness);
        return ThreadPriority::RAISED;
    }

    // Most users lack the right, and sound plays well without it on a machine that is not kept busy.
    LOG->Trace("%s: the normal priority (%s%sniceness: %s)", sThread.c_str(), sRefusal.c_str(),
               sRefusal.empty() ? "" : "; ", strerror(iError));
    return ThreadPriority::NORMAL;
}
