#pragma once

#include "sound/CoreSoundReader_Resample.h"

#include <vector>

// Resamples through libresample's filter.
class CoreSoundReader_Resample_Good final : public CoreSoundReader_Resample
{
public:
    explicit CoreSoundReader_Resample_Good(bool bHighQuality) : m_bHighQuality(bHighQuality) {}

    int Read(char* pBuffer, unsigned iBytes) override;

private:
    struct CloseHandle
    {
        void operator()(void* pHandle) const;
    };
    using Handle = std::unique_ptr<void, CloseHandle>;

    struct Channel
    {
        Handle resamp;
        std::vector<float> input;
    };

    Quality GetQuality() const override { return m_bHighQuality ? QUALITY_HIGH : QUALITY_GOOD; }
    void Reset() override;
    double GetFactor() const;
    bool Fill();
    int Process(int16_t* pSamples, int iFrames);

    const bool m_bHighQuality;

    // Designing the filter is slow, so it is done once and duplicated at every seek.
    Handle m_Template;
    double m_fTemplateFactor = 0;

    std::vector<Channel> m_Channels;
    bool m_bSourceEnded = false;
};
