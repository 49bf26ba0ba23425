#pragma once

#include <cstdint>
#include <span>
#include <vector>

class SoundCard;

// A looping buffer of 16-bit stereo frames that the card plays at its own rate and volume. Any thread may call it.
//
// Every count is in the voice's frames since it was last stopped. When it runs out of data it waits in silence
// instead of playing old data again, so the counts stay true through an underrun.
class SoundVoice
{
public:
    static constexpr int MIN_SAMPLE_RATE = 100;
    static constexpr int MAX_SAMPLE_RATE = 48000;

    struct Cursors
    {
        int64_t iPlay;    // the buffer is free again before this frame
        int64_t iWritten; // the frame that Write stores next
        int iPrefetch;    // the card needs this much beyond the play cursor
        int iMissed;      // frames that the card wanted and did not find, since the cursors were last read
    };

    SoundVoice(SoundCard& card, int iBufferFrames);
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;
    ~SoundVoice();

    // Only while stopped.
    void SetSampleRate(int iRate);
    // In hundredths of a decibel; 0 leaves the samples as they are.
    void SetLevel(int iLevel);

    void Play();
    // Empties the buffer too.
    void Stop();

    // Appends frames, which must not reach round to the play cursor.
    void Write(std::span<const int16_t> samples);
    Cursors ReadCursors();

    // The frame that is leaving the speakers.
    int64_t GetFramesHeard() const;

private:
    friend class SoundCard;

    // A stretch of the card's output in which this voice played without a break.
    struct Run
    {
        int64_t iFirstCardFrame;
        int64_t iCardFrames;
        int64_t iFirstTick;
    };

    // These need the card's mutex.
    void MixInto(std::span<float> sums);
    float GetSample(int64_t iFrame, int iChannel) const;
    float Interpolate(int iChannel) const;
    void NoteRun(int iCardFrames, int64_t iFirstTick);
    int64_t GetFrameAt(int64_t iCardFrame) const;

    SoundCard& m_Card;
    std::vector<int16_t> m_Buffer;
    int m_iRate;
    float m_fGain = 1;
    int64_t m_iWritten = 0;
    int m_iMissed = 0;

    // The position, in a unit that is exact for both rates: a frame of ours is the card's rate in ticks, and a
    // frame of the card's is our rate in ticks.
    int64_t m_iTick = 0;
    // The card's thread adds to these, so they never take new memory: a voice that breaks off more often than this
    // while the card's buffer plays forgets its oldest runs.
    static constexpr size_t MAX_RUNS = 64;
    std::vector<Run> m_Runs;
};
