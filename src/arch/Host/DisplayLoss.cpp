#include "arch/Host/DisplayLoss.h"

#include "core/StringUtil.h"

#include <X11/Xlib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<DisplayLossHandler> g_pHandler = nullptr;
// A copy of the game forked to show a box holds the game's state as of the fork: left to the handler, it would save
// that beside the game, and tell of the loss a second time.
std::atomic<bool> g_bLeaveQuietly = false;
static_assert(std::atomic<bool>::is_always_lock_free);

enum class SocketState
{
    Open,
    Closed, // by the server, or with the server
    Failed
};

// Unread bytes don't hide a hang-up from poll, as they would from a peek.
bool HasHungUp(int iDescriptor)
{
    pollfd watched = {.fd = iDescriptor, .events = POLLRDHUP, .revents = 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & (POLLRDHUP | POLLHUP)) != 0;
}

// Looks without reading, so that Xlib misses nothing. A closed connection stays so, however often it is asked.
SocketState ProbeSocket(Display* pDisplay)
{
    if (HasHungUp(ConnectionNumber(pDisplay)))
        return SocketState::Closed;
    char cByte;
    const ssize_t iRead = recv(ConnectionNumber(pDisplay), &cByte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (iRead == 0 || (iRead < 0 && (errno == ECONNRESET || errno == EPIPE)))
        return SocketState::Closed;
    if (iRead > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return SocketState::Open;
    return SocketState::Failed;
}

// Xlib's errno is often a leftover, so the socket is asked what became of it.
CStdStr DescribeLoss(const char* szDisplay, SocketState state, int iError)
{
    CStdStr sWhat = "the X server closed the game's connection";
    if (state != SocketState::Closed)
        sWhat = iError == 0 || iError == EAGAIN
                    ? CStdStr("the connection to the X server failed")
                    : FormatString("the connection to the X server failed (%s)", strerror(iError));
    return FormatString("Lost the X display \"%s\": %s", szDisplay, sWhat.c_str());
}

int OnIOError(Display* pDisplay)
{
    const int iError = errno;
    if (g_bLeaveQuietly)
        _exit(EXIT_FAILURE);
    if (const DisplayLossHandler pHandler = g_pHandler)
        pHandler(DescribeLoss(DisplayString(pDisplay), ProbeSocket(pDisplay), iError), false);
    // Xlib would end the process on return, without the saves.
    for (;;)
        pause();
}

// The GL driver speaks to the server through connections of its own making, and takes the missing answers of a
// broken one for pointers: it faults where Xlib would have called OnIOError. Such a fault is the display going, and
// ends the game the same way. Everything here is set before the first connection, so the fault needs no allocation
// to recognise one.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT};
constexpr int X_TCP_PORT_BASE = 6000;
constexpr int MOST_DESCRIPTORS_LOOKED_AT = 4096;
constexpr unsigned MOST_SECONDS_TO_LEAVE_AFTER_A_FAULT = 20;

char g_szDisplayName[256] = "";
int g_iDisplayNumber = -1;
char g_szUnixSocketEnd[32] = ""; // the end of the path of the display's local socket
struct sigaction g_PreviousFaultActions[std::size(FAULT_SIGNALS)];

void NoteDisplayToWatch()
{
    const char* szName = getenv("DISPLAY");
    if (!szName || !*szName)
        return;
    snprintf(g_szDisplayName, sizeof(g_szDisplayName), "%s", szName);
    const char* szColon = strrchr(szName, ':');
    if (!szColon)
        return;
    char* pEnd = nullptr;
    const long iNumber = strtol(szColon + 1, &pEnd, 10);
    if (pEnd == szColon + 1 || iNumber < 0 || iNumber > 65535 - X_TCP_PORT_BASE)
        return;
    g_iDisplayNumber = static_cast<int>(iNumber);
    snprintf(g_szUnixSocketEnd, sizeof(g_szUnixSocketEnd), "/.X11-unix/X%d", g_iDisplayNumber);
}

bool EndsWith(const char* pText, size_t iLength, const char* szEnd)
{
    const size_t iEndLength = strlen(szEnd);
    return iLength >= iEndLength && memcmp(pText + iLength - iEndLength, szEnd, iEndLength) == 0;
}

bool LeadsToDisplay(int iDescriptor)
{
    sockaddr_storage peer{};
    socklen_t iSize = sizeof(peer);
    if (getpeername(iDescriptor, reinterpret_cast<sockaddr*>(&peer), &iSize) != 0)
        return false;
    switch (peer.ss_family)
    {
    case AF_UNIX:
    {
        const auto& local = reinterpret_cast<const sockaddr_un&>(peer);
        const size_t iPathStart = offsetof(sockaddr_un, sun_path);
        if (iSize <= iPathStart)
            return false;
        // An abstract socket's name may hold no final zero.
        const size_t iLength = strnlen(local.sun_path, iSize - iPathStart);
        const char* pPath = local.sun_path;
        size_t iPathLength = iLength;
        if (iLength == 0 && iSize > iPathStart + 1)
        {
            ++pPath;
            iPathLength = strnlen(pPath, iSize - iPathStart - 1);
        }
        return EndsWith(pPath, iPathLength, g_szUnixSocketEnd);
    }
    case AF_INET:
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == X_TCP_PORT_BASE + g_iDisplayNumber;
    case AF_INET6:
        return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port) == X_TCP_PORT_BASE + g_iDisplayNumber;
    }
    return false;
}

bool HasBrokenDisplayConnection()
{
    if (g_iDisplayNumber < 0)
        return false;
    for (int iDescriptor = 0; iDescriptor < MOST_DESCRIPTORS_LOOKED_AT; ++iDescriptor)
        if (LeadsToDisplay(iDescriptor) && HasHungUp(iDescriptor))
            return true;
    return false;
}

void PassFaultOn(size_t iIndex, int iSignal, siginfo_t* pInfo, void* pContext)
{
    const struct sigaction& previous = g_PreviousFaultActions[iIndex];
    if (previous.sa_flags & SA_SIGINFO)
        return previous.sa_sigaction(iSignal, pInfo, pContext);
    if (previous.sa_handler == SIG_IGN)
        return;
    if (previous.sa_handler != SIG_DFL)
        return previous.sa_handler(iSignal);
    // Met again on return, it ends the process the kernel's way.
    signal(iSignal, SIG_DFL);
    if (iSignal == SIGABRT)
        raise(iSignal);
}

void OnFault(int iSignal, siginfo_t* pInfo, void* pContext)
{
    // A fault while telling of the loss is the crash handler's.
    thread_local bool t_bTelling = false;
    const DisplayLossHandler pHandler = g_pHandler;
    if (g_bLeaveQuietly && HasBrokenDisplayConnection())
        _exit(EXIT_FAILURE);
    if (pHandler && !t_bTelling && HasBrokenDisplayConnection())
    {
        t_bTelling = true;
        // The saves run where the driver stopped; should it have held a lock that they need, the process still ends.
        alarm(MOST_SECONDS_TO_LEAVE_AFTER_A_FAULT);
        pHandler(DescribeLoss(g_szDisplayName, SocketState::Closed, 0), false);
    }

    for (size_t i = 0; i < std::size(FAULT_SIGNALS); ++i)
        if (FAULT_SIGNALS[i] == iSignal)
            return PassFaultOn(i, iSignal, pInfo, pContext);
}

void TakeFaultsFirst()
{
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(FAULT_SIGNALS); ++i)
        sigaction(FAULT_SIGNALS[i], &action, &g_PreviousFaultActions[i]);
}
} // namespace

void SetDisplayLossHandler(DisplayLossHandler pHandler)
{
    static const bool s_bFaultsTaken = (NoteDisplayToWatch(), TakeFaultsFirst(), true);
    (void)s_bFaultsTaken;
    g_pHandler = pHandler;
    XSetIOErrorHandler(OnIOError);
}

void LeaveQuietlyOnDisplayLoss()
{
    g_bLeaveQuietly = true;
}

bool ReportIfConnectionBroken(Display* pDisplay)
{
    const SocketState state = ProbeSocket(pDisplay);
    if (state == SocketState::Open)
        return false;
    if (const DisplayLossHandler pHandler = g_pHandler)
        pHandler(DescribeLoss(DisplayString(pDisplay), state, errno), true);
    return true;
}
