/*
 * Puts a WAVE file together from nested chunks, each a four-letter name, its payload's size and
 * the payload.
 */
#include "support/WavFile.h"

namespace
{
std::string LittleEndian(uint32_t iValue, int iBytes)
{
    std::string sBytes;
    // The cast keeps the low eight bits: 44100, or 0xAC44, becomes 44 AC 00 00 in four bytes.
    for (int i = 0; i < iBytes; ++i)
        sBytes += static_cast<char>(iValue >> 8 * i);
    return sBytes;
}

std::string Chunk(const char* szName, const std::string& sPayload)
{
    return szName + LittleEndian(sPayload.size(), 4) + sPayload;
}
} // namespace

std::string MakeWav(const std::vector<int16_t>& samples, int iChannels, int iRate)
{
    constexpr int PCM = 1;
    const std::string sFormat = LittleEndian(PCM, 2) + LittleEndian(iChannels, 2) + LittleEndian(iRate, 4) +
                                LittleEndian(iRate * iChannels * 2, 4) + LittleEndian(iChannels * 2, 2) +
                                LittleEndian(16, 2);
    std::string sData;
    // A negative sample is widened with its sign, which leaves its low two bytes alone: -2 gives
    // FE FF.
    for (const int16_t iSample : samples)
        sData += LittleEndian(iSample, 2);
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", sFormat) + Chunk("data", sData));
}
