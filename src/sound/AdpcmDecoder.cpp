/*
 * Expands a block of ADPCM into 16-bit samples. DecodeBlock takes each channel's starting state
 * from the header, outputs the two samples stored there, then passes the remaining bytes, half a
 * byte at a time, to Channel::Decode, which predicts a sample and updates that state.
 */
#include "sound/AdpcmDecoder.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::array ADAPT = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int FIXED_POINT_ONE = 256;
constexpr int MIN_DELTA = 16;

struct Channel
{
    AdpcmDecoder::Coefficients coefficients;
    uint16_t iDelta;
    int16_t iNewer;
    int16_t iOlder;

    int16_t Decode(int iCode)
    {
        const int64_t iPrediction =
            (int64_t{iNewer} * coefficients.iFirst + int64_t{iOlder} * coefficients.iSecond) / FIXED_POINT_ONE;
        // The code is a signed 4-bit number: 15 means -1 and 8 means -8.
        const int iSignedCode = iCode >= 8 ? iCode - 16 : iCode;
        iOlder = iNewer;
        iNewer = std::clamp<int64_t>(iPrediction + iDelta * iSignedCode, INT16_MIN, INT16_MAX);
        // With a step of 100, code 4 gives 307 * 100 / 256 = 119. The minimum keeps the step from
        // shrinking to 0.
        iDelta = std::max(ADAPT[iCode] * iDelta / FIXED_POINT_ONE, MIN_DELTA);
        return iNewer;
    }
};
} // namespace

std::vector<int16_t> AdpcmDecoder::DecodeBlock(std::span<const uint8_t> block) const
{
    if (std::ssize(block) < GetHeaderBytes())
        return {};

    // The header holds a byte for each channel, then three rows with a word for each.
    const auto GetWord = [&](int iRow, int iChannel) -> uint16_t
    {
        const int iOffset = m_iChannels + 2 * (iRow * m_iChannels + iChannel);
        return block[iOffset] | block[iOffset + 1] << 8;
    };

    std::array<Channel, 2> channels{};
    std::vector<int16_t> samples(2 * m_iChannels);
    for (int c = 0; c < m_iChannels; ++c)
    {
        if (block[c] >= m_Coefficients.size())
            return {};
        channels[c] = {m_Coefficients[block[c]], GetWord(0, c), int16_t(GetWord(1, c)), int16_t(GetWord(2, c))};
        // The older sample comes first in time.
        samples[c] = channels[c].iOlder;
        samples[m_iChannels + c] = channels[c].iNewer;
    }

    for (const uint8_t iCodes : block.subspan(GetHeaderBytes()))
    {
        samples.push_back(channels[0].Decode(iCodes >> 4));
        // In mono this is channel 0 again, so both halves continue one channel.
        samples.push_back(channels[m_iChannels - 1].Decode(iCodes & 0xF));
    }
    samples.resize(std::min<size_t>(samples.size(), m_iFramesPerBlock * m_iChannels));
    return samples;
}
