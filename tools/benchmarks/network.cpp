// A pass of the LAN server in which each of 16 playing clients reports a step, beside the bare reading of those bytes.

#include "core/CoreTimer.h"
#include "network/LanServer.h"
#include "support/GameRoot.h"
#include "support/WirePeer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace std::string_literals;

namespace
{
constexpr int NUM_CLIENTS = 16;
constexpr int NUM_PASSES = 3000;
constexpr unsigned MICROSECONDS_BETWEEN_PASSES = 1000; // so that some passes send a scoreboard

template <typename Pass>
void Time(const char* szWhat, const std::vector<WirePeer>& clients, Pass DoPass)
{
    std::vector<float> times;
    for (int i = 0; i < NUM_PASSES; ++i)
    {
        for (const WirePeer& client : clients)
            client.Send("\x05\x06\x10\0\0\2\0\0\7\x10\0\x80\0"s);
        SleepMicroseconds(MICROSECONDS_BETWEEN_PASSES);
        const CoreTimer start;
        DoPass();
        times.push_back(start.SecondsSince() * 1000);
    }
    std::ranges::sort(times);
    std::printf("%-26s median %.3f ms, 99%% under %.3f ms, worst %.3f ms\n", szWhat, times[NUM_PASSES / 2],
                times[NUM_PASSES * 99 / 100], times.back());
}

void TimeServer()
{
    LanServer server;
    if (!server.ServerStart())
        throw std::runtime_error(server.m_sLastError);
    std::vector<WirePeer> clients;
    for (int i = 0; i < NUM_CLIENTS; ++i)
    {
        clients.push_back(WirePeer::Connect());
        server.ServerUpdate();
    }

    // All enter the selection and have the song; the host forces it; all ask for the music.
    for (const std::string& sPayload : {"\x0a\1"s, "\x08\0"s, "\x07/force_start"s, "\x03\x50\x20\x10"s})
    {
        for (const WirePeer& client : clients)
            client.Send(sPayload);
        SleepMicroseconds(MICROSECONDS_BETWEEN_PASSES);
        server.ServerUpdate();
    }
    Time("server pass, 16 clients", clients, [&] { server.ServerUpdate(); });
}

void TimeBareReads()
{
    const WirePeer listener = WirePeer::Listen();
    std::vector<WirePeer> clients;
    std::vector<WirePeer> accepted;
    for (int i = 0; i < NUM_CLIENTS; ++i)
    {
        clients.push_back(WirePeer::Connect());
        accepted.push_back(listener.Accept());
    }
    Time("bare reads", clients, [&] { std::ranges::for_each(accepted, [](const WirePeer& peer) { peer.Receive(); }); });
}
} // namespace

int main()
{
    const PortLock lock;
    const GameRoot root;
    TimeServer();
    TimeBareReads();
}
