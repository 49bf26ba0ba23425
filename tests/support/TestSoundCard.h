#pragma once

#include <cstdint>
#include <sys/types.h>
#include <thread>
#include <vector>

class GameRoot;

// A sound device with a true clock: a private PulseAudio with a null sink, which is this process's default ALSA
// device while it lives. Everything that is played on it is recorded.
class TestSoundCard
{
public:
    // A stretch of the left channel, and when it arrived, in microseconds of the game's clock.
    struct Packet
    {
        int64_t iTime;
        std::vector<int16_t> samples;
    };

    explicit TestSoundCard(const GameRoot& root);
    TestSoundCard(const TestSoundCard&) = delete;
    TestSoundCard& operator=(const TestSoundCard&) = delete;
    ~TestSoundCard();

    // Takes the device away, and gives what it played.
    std::vector<Packet> Unplug();

private:
    void Record(int iPipe);

    pid_t m_iServer = 0;
    pid_t m_iRecorder = 0;
    std::vector<Packet> m_Packets;
    std::thread m_Listener;
};
