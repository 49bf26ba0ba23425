/*
 * Alters stereo samples for speed, fade and balance. Nothing is kept between calls, so a caller
 * that works in blocks has to carry its own progress.
 */
#include "sound/SoundEffects.h"

#include "core/Assert.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <cmath>

int ChangeSpeed(std::span<const int16_t> input, std::span<int16_t> output, int iInput, int iOutput)
{
    const int iInputFrames = input.size() / SOUND_CHANNELS;
    const int iOutputFrames = iInputFrames * iOutput / iInput;
    ASSERT(iOutputFrames * SOUND_CHANNELS <= std::ssize(output));

    // The last partial block may reach past the input, where silence stands in.
    const auto GetSample = [&](int iFrame, int c)
    { return iFrame < iInputFrames ? input[iFrame * SOUND_CHANNELS + c] : 0; };

    for (int iFrame = 0; iFrame < iOutputFrames; ++iFrame)
    {
        // Turning 2 frames a, b into 3 gives a, then a third of a plus two thirds of b, then b, as
        // the last one ends the block.
        const int iSource = iFrame * iInput / iOutput;

        // Blocks are read one by one, so the end of a block has no partner to lean on and takes its full weight.
        const bool bEndOfBlock = (iFrame + 1) % iOutput == 0 || (iSource + 1) % iInput == 0;
        const int iWeight = bEndOfBlock ? 0 : iFrame * iInput % iOutput;

        for (int c = 0; c < SOUND_CHANNELS; ++c)
            output[iFrame * SOUND_CHANNELS + c] =
                GetSample(iSource, c) * (iOutput - iWeight) / iOutput + GetSample(iSource + 1, c) * iWeight / iOutput;
    }
    return iOutputFrames * SOUND_CHANNELS;
}

void ApplyFade(std::span<int16_t> samples, float fStart, float fEnd)
{
    const int iFrames = samples.size() / SOUND_CHANNELS;
    for (int i = 0; i < iFrames; ++i)
    {
        // The last frame stops one step short of fEnd, so a following block can start there: from
        // 1 to 0 over 4 frames, the gains are 1, 0.75, 0.5 and 0.25.
        const float fGain = std::clamp(fStart + i * (fEnd - fStart) / iFrames, 0.0f, 1.0f);
        for (int16_t& iSample : samples.subspan(i * SOUND_CHANNELS, SOUND_CHANNELS))
            iSample = static_cast<int16_t>(iSample * fGain);
    }
}

void ApplyBalance(std::span<int16_t> samples, float fBalance)
{
    if (fBalance == 0)
        return;

    const float fPan = std::min(std::abs(fBalance), 1.0f);
    const int iNearSide = fBalance > 0 ? 1 : 0;
    for (size_t i = 0; i < samples.size(); i += SOUND_CHANNELS)
    {
        int16_t& iNear = samples[i + iNearSide];
        int16_t& iFar = samples[i + 1 - iNearSide];
        // Has to come before the far side is turned down, as it mixes in the far side's full
        // sound. At a balance of 0.5, the near side gets 0.75 of itself and 0.25 of the far one,
        // which then drops to half.
        iNear = static_cast<int16_t>(iNear * (0.5f + fPan / 2) + iFar * (0.5f - fPan / 2));
        iFar = static_cast<int16_t>(iFar * (1 - fPan));
    }
}
