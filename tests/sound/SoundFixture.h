/*
 * Gives the sound tests a sine generator and an owner for the global SOUNDMAN. TestSoundManager
 * creates the manager and starts it on the drivers named; its static helpers work through
 * SOUNDMAN, so they need a live instance. RunUntil is the frame loop that tests wait in, and
 * RunUntilSilent combines it with CountPlaying.
 */
#pragma once

#include "core/CoreTimer.h"
#include "sound/CoreSound.h"
#include "sound/CoreSoundManager.h"
#include "support/GameRoot.h"
#include "support/WavFile.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using Samples = std::vector<int16_t>;

inline Samples MakeTone(double fHertz, double fSeconds, int iRate = 44100, double fAmplitude = 8000)
{
    Samples samples(std::lround(fSeconds * iRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::lround(fAmplitude * std::sin(2 * std::numbers::pi * fHertz * i / iRate));
    return samples;
}

// SOUNDMAN, for as long as it lives. Declare sounds after it.
class TestSoundManager
{
public:
    explicit TestSoundManager(const char* szDrivers)
    {
        SOUNDMAN = m_pManager.get();
        SOUNDMAN->Init(szDrivers);
    }

    ~TestSoundManager()
    {
        // SOUNDMAN stays set while the manager is torn down and is cleared only afterwards.
        m_pManager.reset();
        SOUNDMAN = nullptr;
    }

    // Runs frames until the condition holds; false if it never does.
    [[nodiscard]] static bool RunUntil(const std::function<bool()>& condition)
    {
        constexpr int TIMEOUT_SECONDS = 30;
        // The condition is tested before the first Update, so one that already holds returns
        // without running a frame.
        for (const CoreTimer start; !condition(); SOUNDMAN->Update(0))
        {
            if (start.SecondsSince() > TIMEOUT_SECONDS)
                return false;
            SleepMicroseconds(2000);
        }
        return true;
    }

    static size_t CountPlaying()
    {
        std::set<CoreSound*> playing;
        SOUNDMAN->GetPlayingSounds(playing);
        return playing.size();
    }

    [[nodiscard]] static bool RunUntilSilent()
    {
        return RunUntil([] { return CountPlaying() == 0; });
    }

private:
    std::unique_ptr<CoreSoundManager> m_pManager = std::make_unique<CoreSoundManager>();
};
