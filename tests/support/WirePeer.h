#pragma once

#include <optional>
#include <string>

// Holds the machine-wide right to the network port, which is fixed. tests/play/network.py takes the same lock.
class PortLock
{
public:
    PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;
    ~PortLock();

private:
    int m_iFile;
};

// The other end of a connection on the loopback address. It deals in bare bytes, and shares no code with the game.
class WirePeer
{
public:
    // Connects from that address, which lies in 127.0.0.0/8.
    static WirePeer Connect(const char* szFrom = "127.0.0.1");
    static WirePeer Listen();
    WirePeer Accept() const;

    WirePeer(WirePeer&& other) noexcept;
    ~WirePeer() { Close(); }
    void Close();

    static std::string Frame(const std::string& sPayload);
    void Send(const std::string& sPayload) const { SendRaw(Frame(sPayload)); }
    void SendRaw(const std::string& sBytes) const;
    // The next payload, if it starts to arrive in time.
    std::optional<std::string> Receive(int iMilliseconds = 0) const;
    bool IsClosed() const;

private:
    explicit WirePeer(int iHandle) : m_iHandle(iHandle) {}

    int m_iHandle;
};
