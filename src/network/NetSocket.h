#pragma once

#include <netinet/in.h>

#include <string>

// An IPv4 socket with an input and an output buffer, polled rather than waited on. A packet is a 4-byte big-endian
// length and that many bytes. Nothing throws: a failure shows as false, as -1, or through IsError, which stays true
// until the socket is closed. For one thread at a time.
class NetSocket
{
public:
    // A peer that announces a longer packet is treated as broken.
    static constexpr size_t MAX_PACKET_LENGTH = 1 << 20;
    // A peer that has let this much pile up for it has stopped reading for good, and is treated as broken rather than
    // kept in memory. A short pause costs far less.
    static constexpr size_t MAX_UNSENT_LENGTH = 32 * MAX_PACKET_LENGTH;
    static constexpr int DEFAULT_CONNECT_TIME_LIMIT = 10'000;

    NetSocket() = default;
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;
    ~NetSocket() { Close(); }

    bool Create(int iProtocol = IPPROTO_TCP);
    bool Bind(unsigned short iPort);
    bool Listen();
    bool Accept(NetSocket& client);
    // Gives up after that long; a host that drops our calls would otherwise keep us for minutes.
    bool Connect(const std::string& sHost, unsigned short iPort,
                 int iTimeLimitMilliseconds = DEFAULT_CONNECT_TIME_LIMIT);
    void Close();

    bool CanRead() const;
    bool CanWrite() const;
    bool IsError() const;
    // Waits until the system has something new to read, or the peer hangs up, for at most that long. False when the
    // time ran out.
    bool WaitToRead(int iMilliseconds) const;

    // Moves what can be moved without waiting, both ways.
    void Update();

    void SendData(const void* pData, size_t iLength);
    void SendPacket(const void* pData, size_t iLength);

    // Copies up to `iLength` bytes without taking them, and answers how many.
    int PeekData(void* pOut, size_t iLength);

    // The length of the next whole packet, of which at most `iMaxLength` bytes are copied; -1 when there is none.
    int PeekPacket(void* pOut, size_t iMaxLength);
    int ReadPacket(void* pOut, size_t iMaxLength);

    // Dotted and without the port: the peer's address once connected or accepted, our own once bound.
    std::string GetAddress() const;

    // Whether sending, peeking, reading and accepting wait until they are complete.
    bool m_bBlocking = true;

private:
    enum class State
    {
        None,
        Listening,
        Connected,
        Error
    };

    int Poll(short iEvents, int iMilliseconds = 0) const;
    bool AwaitConnection(int iMilliseconds) const;
    bool ReceiveOnce();
    // How much input to hold before leaving the rest in the system.
    size_t GetWantedInput() const;
    void ReceiveAvailable();
    void ReceiveUntil(size_t iBytes);
    size_t GetInputSize() const;
    void ConsumeInput(size_t iBytes);
    void SendOnce();

    int m_iHandle = -1;
    State m_State = State::None;
    sockaddr_in m_Address = {};
    sockaddr_in m_SenderAddress = {}; // of the last datagram
    std::string m_sInput;             // what hasn't been read starts at m_iInputStart
    size_t m_iInputStart = 0;
    std::string m_sOutput;
};
