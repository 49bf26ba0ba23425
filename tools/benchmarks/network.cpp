// A pass of the LAN server in which each of 16 playing clients reports a step, beside the bare reading of those bytes;
// and the game's client taking in a flood of small messages, frame by frame, beside reading the same bytes bare.

#include "core/CoreTimer.h"
#include "network/LanServer.h"
#include "network/NetworkSyncManager.h"
#include "support/GameRoot.h"
#include "support/WirePeer.h"

#include <algorithm>
#include <cstdio>
#include <future>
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
constexpr int NUM_FLOODED_MESSAGES = 150'000;

std::string MakeFlood()
{
    std::string sFlood;
    for (int i = 0; i < NUM_FLOODED_MESSAGES; ++i)
        sFlood += WirePeer::Frame("\x81"); // a reply that the client ignores
    return sFlood + WirePeer::Frame("\x80");
}

void TimeClientFlood()
{
    const WirePeer listener = WirePeer::Listen();
    auto accepted = std::async(std::launch::async,
                               [&]
                               {
                                   WirePeer server = listener.Accept();
                                   server.Receive(10000);
                                   server.Send("\x82\1Flood\0"s);
                                   return server;
                               });
    NetworkSyncManager client(nullptr);
    client.PostStartUp("127.0.0.1");
    const WirePeer server = accepted.get();

    auto sent = std::async(std::launch::async, [&] { server.SendRaw(MakeFlood()); });
    const CoreTimer start;
    float fWorst = 0;
    int iFrames = 0;
    while (!server.Receive()) // the client answers the ping at the end
    {
        const CoreTimer frame;
        client.Update(0);
        fWorst = std::max(fWorst, frame.SecondsSince() * 1000);
        ++iFrames;
    }
    sent.get();
    std::printf("%-26s %.1f ms in %d frames, worst frame %.3f ms\n", "client, 150,000 messages",
                start.SecondsSince() * 1000, iFrames, fWorst);
}

void TimeBareFlood()
{
    const WirePeer listener = WirePeer::Listen();
    const WirePeer sender = WirePeer::Connect();
    const WirePeer receiver = listener.Accept();
    auto sent = std::async(std::launch::async, [&] { sender.SendRaw(MakeFlood()); });
    const CoreTimer start;
    for (int i = 0; i <= NUM_FLOODED_MESSAGES; ++i)
        receiver.Receive(1000);
    sent.get();
    std::printf("%-26s %.1f ms\n", "bare reads of them", start.SecondsSince() * 1000);
}
} // namespace

int main()
{
    const PortLock lock;
    const GameRoot root;
    TimeServer();
    TimeBareReads();
    TimeClientFlood();
    TimeBareFlood();
}
