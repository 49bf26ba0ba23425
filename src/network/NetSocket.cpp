/*
 * Wraps a system socket with an input and an output buffer, so that messages with a length in
 * front survive a stream that splits or joins them. Sending appends to the output and passes on
 * what the system takes; receiving collects input until a whole packet is there. Without blocking,
 * Update must be called regularly to move what is left. A failure or a closed connection puts the
 * socket in the error state, after which sends do nothing and the owner is expected to drop it.
 */
#include "network/NetSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
// Connections that the system completes before we accept them; a crowd that joins at once beyond it waits seconds
// for its calls to be repeated.
constexpr int BACKLOG = 64;
constexpr size_t RECEIVE_SIZE = 1024;
constexpr size_t HEADER_SIZE = sizeof(uint32_t);
constexpr size_t READ_AHEAD = 64 * RECEIVE_SIZE;
constexpr int SYSTEM_RECEIVE_BUFFER = 128 * 1024;

sockaddr* AsGeneric(sockaddr_in& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

void SwitchOn(int iHandle, int iLevel, int iOption)
{
    const int iOn = 1;
    setsockopt(iHandle, iLevel, iOption, &iOn, sizeof(iOn));
}

// Nothing to be had right now, or a signal came in between: neither means that the connection is
// broken.
bool ShouldTryAgain()
{
    return errno == EAGAIN || errno == EINTR;
}
} // namespace

bool NetSocket::Create(int iProtocol)
{
    // Drops an earlier connection along with its buffers, so the object can be used again.
    Close();
    const int iType = iProtocol == IPPROTO_TCP ? SOCK_STREAM : iProtocol == IPPROTO_UDP ? SOCK_DGRAM : SOCK_RAW;
    m_iHandle = socket(AF_INET, iType | SOCK_CLOEXEC, iProtocol);
    if (m_iHandle < 0)
        return false;

    // Lets a restarted server bind its port while old connections on it are still winding down in
    // the system.
    SwitchOn(m_iHandle, SOL_SOCKET, SO_REUSEADDR);
    // Our packets are small, and one of them starts everybody's song: none may wait for another to join it.
    if (iProtocol == IPPROTO_TCP)
        SwitchOn(m_iHandle, IPPROTO_TCP, TCP_NODELAY);
    // The system would let a flooding peer's backlog grow to megabytes, and whatever it sends last wait behind it all.
    setsockopt(m_iHandle, SOL_SOCKET, SO_RCVBUF, &SYSTEM_RECEIVE_BUFFER, sizeof(SYSTEM_RECEIVE_BUFFER));
    return true;
}

bool NetSocket::Bind(unsigned short iPort)
{
    m_Address = {};
    m_Address.sin_family = AF_INET;
    m_Address.sin_port = htons(iPort);
    m_Address.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(m_iHandle, AsGeneric(m_Address), sizeof(m_Address)) == 0;
}

bool NetSocket::Listen()
{
    if (listen(m_iHandle, BACKLOG) != 0)
        return false;
    m_State = State::Listening;
    return true;
}

bool NetSocket::Accept(NetSocket& client)
{
    // The listening handle itself is a blocking one, so accept4 would wait if nobody were calling.
    if (!m_bBlocking && !CanRead())
        return false;

    client.Close();
    socklen_t iAddressSize = sizeof(client.m_Address);
    client.m_iHandle = accept4(m_iHandle, AsGeneric(client.m_Address), &iAddressSize, SOCK_CLOEXEC);
    if (client.m_iHandle < 0)
        return false;
    client.m_State = State::Connected;
    return true;
}

bool NetSocket::Connect(const std::string& sHost, unsigned short iPort, int iTimeLimitMilliseconds)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* pFound = nullptr;
    if (m_iHandle < 0 || getaddrinfo(sHost.c_str(), nullptr, &hints, &pFound) != 0)
        return false;
    memcpy(&m_Address, pFound->ai_addr, sizeof(m_Address));
    freeaddrinfo(pFound);

    // The lookup was given no service, so the address it found has no port yet.
    m_Address.sin_port = htons(iPort);
    // Sending and receiving choose for themselves whether to wait, so the handle is left as it was found.
    const int iFlags = fcntl(m_iHandle, F_GETFL);
    // Makes connect return at once with EINPROGRESS. Otherwise the system's own, far longer limit
    // would apply in place of the caller's.
    fcntl(m_iHandle, F_SETFL, iFlags | O_NONBLOCK);
    const bool bConnected = connect(m_iHandle, AsGeneric(m_Address), sizeof(m_Address)) == 0 ||
                            (errno == EINPROGRESS && AwaitConnection(iTimeLimitMilliseconds));
    fcntl(m_iHandle, F_SETFL, iFlags);
    if (!bConnected)
        return false;
    m_State = State::Connected;
    return true;
}

bool NetSocket::AwaitConnection(int iMilliseconds) const
{
    if (!(Poll(POLLOUT, iMilliseconds) & POLLOUT))
        return false;
    int iError = 0;
    socklen_t iSize = sizeof(iError);
    // A handle becomes writable when the attempt fails, too, and only SO_ERROR tells the two
    // apart.
    return getsockopt(m_iHandle, SOL_SOCKET, SO_ERROR, &iError, &iSize) == 0 && iError == 0;
}

void NetSocket::Close()
{
    m_State = State::None;
    m_sInput.clear();
    m_iInputStart = 0;
    m_sOutput.clear();
    if (m_iHandle >= 0)
        close(m_iHandle);
    m_iHandle = -1;
}

std::string NetSocket::GetAddress() const
{
    char szAddress[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &m_Address.sin_addr, szAddress, sizeof(szAddress));
}

// Gives the events that occurred, or 0 after a timeout or a failed call. The system may report
// errors and hang-ups that weren't asked for, which is why CanRead and CanWrite test their own
// bit.
int NetSocket::Poll(short iEvents, int iMilliseconds) const
{
    pollfd request = {m_iHandle, iEvents, 0};
    if (poll(&request, 1, iMilliseconds) < 0)
        return 0;
    return request.revents;
}

bool NetSocket::CanRead() const
{
    return Poll(POLLIN) & POLLIN;
}

bool NetSocket::CanWrite() const
{
    return Poll(POLLOUT) & POLLOUT;
}

bool NetSocket::WaitToRead(int iMilliseconds) const
{
    // Any event ends the wait, a hang-up included, so true doesn't promise that there is data.
    return Poll(POLLIN, iMilliseconds) != 0;
}

bool NetSocket::IsError() const
{
    return m_State == State::Error || m_iHandle < 0;
}

bool NetSocket::ReceiveOnce()
{
    char buffer[RECEIVE_SIZE];
    const int iFlags = m_bBlocking ? 0 : MSG_DONTWAIT;
    socklen_t iAddressSize = sizeof(m_SenderAddress);
    // A socket that is neither connected nor listening notes who sent the data.
    const ssize_t iGot = m_State == State::None ? recvfrom(m_iHandle, buffer, sizeof(buffer), iFlags,
                                                           AsGeneric(m_SenderAddress), &iAddressSize)
                                                : recv(m_iHandle, buffer, sizeof(buffer), iFlags);
    // Zero bytes mean that the peer has closed its end, which is treated like a failure.
    if (iGot > 0)
        m_sInput.append(buffer, iGot);
    else if (iGot == 0 || !ShouldTryAgain())
        m_State = State::Error;
    return iGot > 0;
}

size_t NetSocket::GetWantedInput() const
{
    // The next whole packet, or a batch of small ones. The rest waits in the system, which slows a flooding peer down
    // to our pace, and keeps what the peer sends last from waiting behind much more than a frame's reading.
    if (GetInputSize() < HEADER_SIZE)
        return READ_AHEAD;
    uint32_t iHeader;
    memcpy(&iHeader, m_sInput.data() + m_iInputStart, HEADER_SIZE);
    // The claimed length is capped, so a false header can't make the buffer grow without limit.
    return std::max(READ_AHEAD, HEADER_SIZE + std::min<size_t>(ntohl(iHeader), MAX_PACKET_LENGTH));
}

void NetSocket::ReceiveAvailable()
{
    // Each read adds at most RECEIVE_SIZE bytes, so the input overshoots the wanted size by less
    // than that.
    while (GetInputSize() < GetWantedInput() && !IsError() && CanRead())
        if (!ReceiveOnce())
            break;
}

void NetSocket::ReceiveUntil(size_t iBytes)
{
    while (GetInputSize() < iBytes && !IsError())
        ReceiveOnce();
}

size_t NetSocket::GetInputSize() const
{
    return m_sInput.size() - m_iInputStart;
}

void NetSocket::ConsumeInput(size_t iBytes)
{
    // Taking each packet off the front would move all that follows it, and a flood of small ones would take minutes.
    m_iInputStart += iBytes;
    // Moves the rest only once at least half has been used up. Of 100 bytes, 40 consumed stay in
    // place; at 50, the other 50 move to the front.
    if (m_iInputStart * 2 < m_sInput.size())
        return;
    m_sInput.erase(0, m_iInputStart);
    m_iInputStart = 0;
}

void NetSocket::SendOnce()
{
    // Without MSG_NOSIGNAL, writing to a connection that the peer has closed would raise SIGPIPE,
    // which by default ends the program.
    const int iFlags = MSG_NOSIGNAL | (m_bBlocking ? 0 : MSG_DONTWAIT);
    const ssize_t iSent = send(m_iHandle, m_sOutput.data(), m_sOutput.size(), iFlags);
    // The system may take only a part; the rest stays in front for the next call.
    if (iSent >= 0)
        m_sOutput.erase(0, iSent);
    else if (!ShouldTryAgain())
        m_State = State::Error;
}

void NetSocket::Update()
{
    ReceiveAvailable();
    if (!m_sOutput.empty() && !IsError() && CanWrite())
        SendOnce();
}

void NetSocket::SendData(const void* pData, size_t iLength)
{
    if (IsError())
        return;
    m_sOutput.append(static_cast<const char*>(pData), iLength);
    if (m_bBlocking)
    {
        while (!m_sOutput.empty() && !IsError())
            SendOnce();
        return;
    }
    Update();
    // A peer that doesn't read fast enough is given up, or its unsent data would pile up without
    // end.
    if (m_sOutput.size() > MAX_UNSENT_LENGTH)
        m_State = State::Error;
}

void NetSocket::SendPacket(const void* pData, size_t iLength)
{
    if (IsError())
        return;
    const uint32_t iHeader = htonl(iLength);
    // Only queued here, so that SendData sends the length and the content together.
    m_sOutput.append(reinterpret_cast<const char*>(&iHeader), HEADER_SIZE);
    SendData(pData, iLength);
}

int NetSocket::PeekData(void* pOut, size_t iLength)
{
    if (m_bBlocking)
        ReceiveUntil(iLength);
    else
        ReceiveAvailable();
    // Copies what is there, which may be less than asked for, and leaves it in the input.
    return m_sInput.copy(static_cast<char*>(pOut), iLength, m_iInputStart);
}

// Gives the length of the next packet without removing it, or -1 if it isn't complete or the
// socket has failed. Without blocking, each call reads at most once, so a large packet may take
// several calls or an Update to arrive.
int NetSocket::PeekPacket(void* pOut, size_t iMaxLength)
{
    if (GetInputSize() < GetWantedInput() && CanRead())
        ReceiveOnce();
    if (m_bBlocking)
        ReceiveUntil(HEADER_SIZE);
    if (GetInputSize() < HEADER_SIZE)
        return -1;

    uint32_t iHeader;
    memcpy(&iHeader, m_sInput.data() + m_iInputStart, HEADER_SIZE);
    const size_t iLength = ntohl(iHeader);
    // The error state also ends the blocking wait below, which would otherwise go on for a length
    // that no packet may have.
    if (iLength > MAX_PACKET_LENGTH)
        m_State = State::Error;

    if (m_bBlocking)
        ReceiveUntil(HEADER_SIZE + iLength);
    else if (GetInputSize() < HEADER_SIZE + std::max<size_t>(iLength, 1))
        return -1;
    if (IsError())
        return -1;

    m_sInput.copy(static_cast<char*>(pOut), std::min(iLength, iMaxLength), m_iInputStart + HEADER_SIZE);
    // The full length, even if the copy was cut to iMaxLength, so it can exceed what was written
    // to pOut.
    return iLength;
}

int NetSocket::ReadPacket(void* pOut, size_t iMaxLength)
{
    const int iLength = PeekPacket(pOut, iMaxLength);
    // Removes the whole packet even if the caller's buffer held only part of it; otherwise the
    // remainder would be read as the next length.
    if (iLength >= 0)
        ConsumeInput(HEADER_SIZE + iLength);
    return iLength;
}
