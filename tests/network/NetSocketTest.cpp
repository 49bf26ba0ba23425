/*
 * Runs a NetSocket against a plain system socket on the loopback address, so that a test can send
 * exact bytes and see exact bytes arrive. The fixture listens, connects and accepts in one thread;
 * that works because the system completes the connection from the listener's queue before accept
 * is called. The tests cover the framing of packets, and which troubles mark the socket as failed
 * or end an attempt to connect.
 */
#include "network/NetSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <thread>
#include <utility>

using namespace std::string_literals;

namespace
{
// A bare listener on a free port of the loopback address. Its handle goes in the first, its port in the second.
std::pair<int, unsigned short> ListenOnLoopback(int iBacklog)
{
    const int iListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t iSize = sizeof(address);
    EXPECT_EQ(bind(iListener, reinterpret_cast<sockaddr*>(&address), iSize), 0);
    listen(iListener, iBacklog);
    // Port 0 in the address let the system choose, so the real one has to be asked for.
    getsockname(iListener, reinterpret_cast<sockaddr*>(&address), &iSize);
    return {iListener, ntohs(address.sin_port)};
}

// A non-blocking NetSocket, connected to a bare socket that the test plays by hand.
class NetSocketTest : public testing::Test
{
protected:
    NetSocketTest()
    {
        const auto [iListener, iPort] = ListenOnLoopback(1);
        m_Socket.m_bBlocking = false;
        EXPECT_TRUE(m_Socket.Create() && m_Socket.Connect("127.0.0.1", iPort));
        m_iPeer = accept(iListener, nullptr, nullptr);
        close(iListener);
    }
    ~NetSocketTest() override { close(m_iPeer); }

    void PeerSends(const std::string& sBytes)
    {
        ASSERT_EQ(write(m_iPeer, sBytes.data(), sBytes.size()), ssize_t(sBytes.size()));
        WaitForInput();
    }

    void WaitForInput()
    {
        // Gives up after some five seconds, so that a test fails on its own checks instead of
        // hanging.
        for (int i = 0; i < 5000 && !m_Socket.CanRead(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    NetSocket m_Socket;
    int m_iPeer;
    char m_Buffer[16] = {};
};

TEST_F(NetSocketTest, APacketIsItsLengthAndItsBytes)
{
    m_Socket.SendPacket("abc", 3);
    ASSERT_EQ(recv(m_iPeer, m_Buffer, 7, MSG_WAITALL), 7);
    EXPECT_EQ(std::string(m_Buffer, 7), "\0\0\0\3abc"s);
}

TEST_F(NetSocketTest, SplitJoinedAndOverlongPacketsKeepTheirBounds)
{
    PeerSends("\0\0\0\5he"s);
    // Five bytes are announced but two have come. The -1 without an error means not yet, and what
    // was read is kept for the next call.
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), -1);
    EXPECT_FALSE(m_Socket.IsError());

    PeerSends("llo\0\0\0\2OK"s);
    // Returns the full length, 5, though 4 bytes fit. The rest is dropped, so the next call starts
    // at the next packet's length.
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), 5);
    EXPECT_STREQ(m_Buffer, "hell");
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), 2);
    // Two bytes were written; "ll" is left from the packet before, as no terminator is added.
    EXPECT_STREQ(m_Buffer, "OKll");
}

TEST_F(NetSocketTest, AnAbsurdLengthIsAnError)
{
    PeerSends("\xff\xff\xff\xfex"s);
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, sizeof(m_Buffer)), -1);
    EXPECT_TRUE(m_Socket.IsError());
}

TEST(NetSocketConnectTest, GivesUpOnAHostThatDropsTheCall)
{
    // A listener whose queue is full drops further calls without a word.
    const auto [iListener, iPort] = ListenOnLoopback(0);
    NetSocket queued;
    ASSERT_TRUE(queued.Create() && queued.Connect("127.0.0.1", iPort, 1000));
    NetSocket dropped;
    ASSERT_TRUE(dropped.Create());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(dropped.Connect("127.0.0.1", iPort, 300));
    // It waited out its limit: the call was not refused, only never answered.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    close(iListener);
}

TEST_F(NetSocketTest, APeerThatLeavesIsAnErrorButOneThatDoesNotReadIsNot)
{
    const std::string sLarge(NetSocket::MAX_PACKET_LENGTH, 'x');
    for (int i = 0; i < 16; ++i)
        m_Socket.SendPacket(sLarge.data(), sLarge.size());
    EXPECT_FALSE(m_Socket.IsError());

    // Leaves -1 behind, so that the destructor doesn't close a number that may by then belong to
    // another file.
    close(std::exchange(m_iPeer, -1));
    WaitForInput();
    m_Socket.SendPacket("abc", 3);
    EXPECT_TRUE(m_Socket.IsError());
}

TEST_F(NetSocketTest, APeerThatNeverReadsIsAnErrorOnceItsBacklogIsTooLong)
{
    const std::string sLarge(NetSocket::MAX_PACKET_LENGTH, 'x');
    for (size_t i = 0; i < 2 * NetSocket::MAX_UNSENT_LENGTH / sLarge.size() && !m_Socket.IsError(); ++i)
        m_Socket.SendPacket(sLarge.data(), sLarge.size());
    EXPECT_TRUE(m_Socket.IsError());
}
} // namespace
