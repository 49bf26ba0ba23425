#pragma once

#include <array>
#include <cstdint>
#include <deque>

// Converts the rate of interleaved 16-bit samples by linear interpolation.
class CoreSoundResampler
{
public:
    static constexpr int MAX_CHANNELS = 15;

    void SetInputSampleRate(int iRate) { m_iInputRate = iRate; }
    void SetOutputSampleRate(int iRate) { m_iOutputRate = iRate; }
    void SetChannels(int c);

    // Forgets all samples; the rates and the channel count stay.
    void reset();
    void write(const void* pData, int iBytes);
    // Ends the input, with a ramp down to silence.
    void eof();
    // The bytes copied: 0 when more input is needed, -1 at the end.
    int read(void* pData, unsigned bytes);

private:
    int m_iInputRate = 0;
    int m_iOutputRate = 0;
    int m_iChannels = 2;
    std::array<int16_t, MAX_CHANNELS> m_Previous{};
    int64_t m_iPhase = 0; // how far the next output lies past the previous input, which is m_iOutputRate from the next
    std::deque<int16_t> m_Output;
    bool at_eof = false;
};
