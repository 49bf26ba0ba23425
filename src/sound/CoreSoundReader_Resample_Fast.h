/*
 * Couples a CoreSoundResampler to the source: Reset gives it the rates and channel count, then
 * Read drains and refills it through m_Input.
 */
#pragma once

#include "sound/CoreSoundReader_Resample.h"
#include "sound/CoreSoundResampler.h"

// Resamples by linear interpolation, without a filter.
class CoreSoundReader_Resample_Fast final : public CoreSoundReader_Resample
{
public:
    int Read(char* pBuffer, unsigned iBytes) override;

private:
    Quality GetQuality() const override { return QUALITY_FAST; }
    void Reset() override;

    CoreSoundResampler m_Resampler;
    std::array<int16_t, 8192> m_Input{};
};
