#pragma once

#include "core/CoreTimer.h"

// What a sound does when its data run out.
enum StopMode
{
    STOPMODE_STOP,
    STOPMODE_LOOP,     // restarts at the start second
    STOPMODE_CONTINUE, // silence follows, and the position keeps advancing
    STOPMODE_AUTO      // loops if the file's path contains "loop"
};

// The settings of one playing of a sound.
struct CoreSoundParams
{
    static constexpr float TO_THE_END = -1;
    static constexpr float MIX_VOLUME = -1;
    static constexpr int MAX_SPEED_INPUT_SAMPLES = 20;

    // To the nearest tenth, from 0.1 to 2.
    void SetPlaybackRate(float fRate);
    float GetPlaybackRate() const { return static_cast<float>(m_iSpeedInputSamples) / m_iSpeedOutputSamples; }

    float m_fStartSecond = 0; // negative for leading silence
    float m_fLengthSeconds = TO_THE_END;
    float m_fFadeSeconds = 0; // with a length, any value but 0 fades out over the last second
    float m_fVolume = MIX_VOLUME;
    float m_fBalance = 0; // -1 left, +1 right
    int m_iSpeedInputSamples = 1;
    int m_iSpeedOutputSamples = 1;
    bool m_bAccurateSync = false;          // seek exactly, however long it takes
    CoreTimer m_StartTime = CoreZeroTimer; // when the sound is to be heard; zero for as soon as possible
    StopMode m_StopMode = STOPMODE_AUTO;
};
