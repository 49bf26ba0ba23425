#pragma once

#include "sound/CoreSoundReader.h"

// Delivers another reader's samples at a new rate: Open it, then SetSampleRate.
class CoreSoundReader_Resample : public CoreSoundReader
{
public:
    // The values of the preference SoundResampleQuality.
    enum Quality
    {
        QUALITY_FAST,
        QUALITY_GOOD,
        QUALITY_HIGH
    };

    // An unknown quality counts as good.
    static std::unique_ptr<CoreSoundReader_Resample> Create(int iQuality);

    void Open(std::unique_ptr<CoreSoundReader> source);
    void SetSampleRate(int iRate);

    int GetLength() override { return PassOn(m_pSource->GetLength()); }
    int GetLength_Fast() override { return PassOn(m_pSource->GetLength_Fast()); }
    int SetPosition_Accurate(int iMilliseconds) override;
    int SetPosition_Fast(int iMilliseconds) override;
    std::unique_ptr<CoreSoundReader> Copy() const override;
    int GetSampleRate() const override { return m_iOutputRate; }
    int GetNumChannels() const override { return m_pSource->GetNumChannels(); }
    bool IsStreamingFromDisk() const override { return m_pSource->IsStreamingFromDisk(); }

protected:
    virtual Quality GetQuality() const = 0;

    // Starts afresh, with the current rates.
    virtual void Reset() = 0;

    int GetSourceRate() const { return m_iSourceRate; }
    int ReadSource(int16_t* pSamples, unsigned iBytes);

private:
    int PassOn(int iSourceResult);

    std::unique_ptr<CoreSoundReader> m_pSource;
    int m_iSourceRate = -1;
    int m_iOutputRate = -1;
};
