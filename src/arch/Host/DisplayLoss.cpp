#include "arch/Host/DisplayLoss.h"

#include "core/StringUtil.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace
{
std::atomic<DisplayLossHandler> g_pHandler = nullptr;

enum class SocketState
{
    Open,
    Closed, // by the server, or with the server
    Failed
};

// Looks without reading, so that Xlib misses nothing. A closed connection stays so, however often it is asked.
SocketState ProbeSocket(Display* pDisplay)
{
    char cByte;
    const ssize_t iRead = recv(ConnectionNumber(pDisplay), &cByte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (iRead == 0 || (iRead < 0 && (errno == ECONNRESET || errno == EPIPE)))
        return SocketState::Closed;
    if (iRead > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return SocketState::Open;
    return SocketState::Failed;
}

// Xlib's errno is often a leftover, so the socket is asked what became of it.
CStdStr DescribeLoss(Display* pDisplay, SocketState state, int iError)
{
    CStdStr sWhat = "the X server closed the game's connection";
    if (state != SocketState::Closed)
        sWhat = iError == 0 || iError == EAGAIN
                    ? CStdStr("the connection to the X server failed")
                    : FormatString("the connection to the X server failed (%s)", strerror(iError));
    return FormatString("Lost the X display \"%s\": %s", DisplayString(pDisplay), sWhat.c_str());
}

int OnIOError(Display* pDisplay)
{
    const int iError = errno;
    if (const DisplayLossHandler pHandler = g_pHandler)
        pHandler(DescribeLoss(pDisplay, ProbeSocket(pDisplay), iError), false);
    // Xlib would end the process on return, without the saves.
    for (;;)
        pause();
}
} // namespace

void SetDisplayLossHandler(DisplayLossHandler pHandler)
{
    g_pHandler = pHandler;
    XSetIOErrorHandler(OnIOError);
}

bool ReportIfConnectionBroken(Display* pDisplay)
{
    const SocketState state = ProbeSocket(pDisplay);
    if (state == SocketState::Open)
        return false;
    if (const DisplayLossHandler pHandler = g_pHandler)
        pHandler(DescribeLoss(pDisplay, state, errno), true);
    return true;
}
