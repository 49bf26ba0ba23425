#include "network/NetSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <thread>

using namespace std::string_literals;

namespace
{
// A non-blocking NetSocket, connected to a bare socket that the test plays by hand.
class NetSocketTest : public testing::Test
{
protected:
    NetSocketTest()
    {
        const int iListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        socklen_t iSize = sizeof(address);
        EXPECT_EQ(bind(iListener, reinterpret_cast<sockaddr*>(&address), iSize), 0);
        listen(iListener, 1);
        getsockname(iListener, reinterpret_cast<sockaddr*>(&address), &iSize);

        m_Socket.m_bBlocking = false;
        EXPECT_TRUE(m_Socket.Create() && m_Socket.Connect("127.0.0.1", ntohs(address.sin_port)));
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
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), -1);
    EXPECT_FALSE(m_Socket.IsError());

    PeerSends("llo\0\0\0\2OK"s);
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), 5);
    EXPECT_STREQ(m_Buffer, "hell");
    EXPECT_EQ(m_Socket.ReadPacket(m_Buffer, 4), 2);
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
    const int iListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t iSize = sizeof(address);
    ASSERT_EQ(bind(iListener, reinterpret_cast<sockaddr*>(&address), iSize), 0);
    listen(iListener, 0);
    getsockname(iListener, reinterpret_cast<sockaddr*>(&address), &iSize);

    NetSocket queued;
    ASSERT_TRUE(queued.Create() && queued.Connect("127.0.0.1", ntohs(address.sin_port), 1000));
    NetSocket dropped;
    ASSERT_TRUE(dropped.Create());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(dropped.Connect("127.0.0.1", ntohs(address.sin_port), 300));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    close(iListener);
}

TEST_F(NetSocketTest, APeerThatLeavesIsAnErrorButOneThatDoesNotReadIsNot)
{
    const std::string sLarge(NetSocket::MAX_PACKET_LENGTH, 'x');
    for (int i = 0; i < 16; ++i)
        m_Socket.SendPacket(sLarge.data(), sLarge.size());
    EXPECT_FALSE(m_Socket.IsError());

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
