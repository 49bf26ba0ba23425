/*
 * Gives tests a blocking TCP socket for either side of a connection on a fixed port. Connect and
 * Listen open it through OpenSocket, and Accept returns a further peer for the connection that
 * came in. Payloads travel behind a length of four bytes, which Frame adds and Receive takes off.
 * Setup calls that fail throw, while Receive answers a failed wait with nothing.
 */
#include "support/WirePeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace
{
constexpr int PORT = 8765;

int Checked(int iResult, const char* szWhat)
{
    if (iResult < 0)
        throw std::system_error(errno, std::generic_category(), szWhat);
    return iResult;
}

int OpenSocket(const char* szAddress, int iPort)
{
    const int iHandle = Checked(socket(AF_INET, SOCK_STREAM, 0), "socket");
    const int iOn = 1;
    // Lets the port be bound again while connections of an earlier test linger in TIME_WAIT.
    setsockopt(iHandle, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof(iOn));
    setsockopt(iHandle, IPPROTO_TCP, TCP_NODELAY, &iOn, sizeof(iOn));
    const sockaddr_in address = {AF_INET, htons(iPort), {inet_addr(szAddress)}, {}};
    Checked(bind(iHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), "bind");
    return iHandle;
}
} // namespace

PortLock::PortLock()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "torvell-port-8765.lock";
    m_iFile = Checked(open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666), "open");
    // Waits until the present holder closes its file or ends, as the system drops the lock then.
    Checked(flock(m_iFile, LOCK_EX), "flock");
}

PortLock::~PortLock()
{
    close(m_iFile);
}

WirePeer WirePeer::Connect(const char* szFrom)
{
    // The peer owns the handle from here on, so it is closed if connect throws.
    WirePeer peer(OpenSocket(szFrom, 0));
    const sockaddr_in server = {AF_INET, htons(PORT), {htonl(INADDR_LOOPBACK)}, {}};
    Checked(connect(peer.m_iHandle, reinterpret_cast<const sockaddr*>(&server), sizeof(server)), "connect");
    return peer;
}

WirePeer WirePeer::Listen()
{
    WirePeer peer(OpenSocket("127.0.0.1", PORT));
    Checked(listen(peer.m_iHandle, 1), "listen");
    return peer;
}

WirePeer WirePeer::Accept() const
{
    return WirePeer(Checked(accept(m_iHandle, nullptr, nullptr), "accept"));
}

WirePeer::WirePeer(WirePeer&& other) noexcept : m_iHandle(std::exchange(other.m_iHandle, -1)) {}

void WirePeer::Close()
{
    // The handle becomes -1, so closing again, as the destructor does, has no effect.
    if (m_iHandle >= 0)
        close(std::exchange(m_iHandle, -1));
}

std::string WirePeer::Frame(const std::string& sPayload)
{
    // In network byte order, so that "abc" is sent as 00 00 00 03 61 62 63.
    const uint32_t iLength = htonl(sPayload.size());
    return std::string(reinterpret_cast<const char*>(&iLength), sizeof(iLength)) + sPayload;
}

void WirePeer::SendRaw(const std::string& sBytes) const
{
    // Without the flag, sending on a broken connection would raise SIGPIPE and end the test
    // program.
    send(m_iHandle, sBytes.data(), sBytes.size(), MSG_NOSIGNAL);
}

std::optional<std::string> WirePeer::Receive(int iMilliseconds) const
{
    pollfd request = {m_iHandle, POLLIN, 0};
    uint32_t iLength;
    // The time limit covers only the wait for the first bytes. After that, both reads block until
    // they have their full size or the connection ends.
    if (poll(&request, 1, iMilliseconds) <= 0 || recv(m_iHandle, &iLength, sizeof(iLength), MSG_WAITALL) <= 0)
        return std::nullopt;
    std::string sPayload(ntohl(iLength), '\0');
    recv(m_iHandle, sPayload.data(), sPayload.size(), MSG_WAITALL);
    return sPayload;
}

bool WirePeer::IsClosed() const
{
    // Asks only for the hang-up, so unread data alone doesn't count as closed.
    pollfd request = {m_iHandle, POLLRDHUP, 0};
    return poll(&request, 1, 0) > 0;
}
