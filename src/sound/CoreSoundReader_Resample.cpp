/*
 * Wraps a source reader and leaves the rate conversion to a subclass, which fetches input through
 * ReadSource. Each change of rate or position calls Reset, so no samples from the old state are
 * mixed into the new.
 */
#include "sound/CoreSoundReader_Resample.h"

#include "core/Assert.h"
#include "sound/CoreSoundReader_Resample_Fast.h"
#include "sound/CoreSoundReader_Resample_Good.h"

std::unique_ptr<CoreSoundReader_Resample> CoreSoundReader_Resample::Create(int iQuality)
{
    if (iQuality == QUALITY_FAST)
        return std::make_unique<CoreSoundReader_Resample_Fast>();
    return std::make_unique<CoreSoundReader_Resample_Good>(iQuality == QUALITY_HIGH);
}

void CoreSoundReader_Resample::Open(std::unique_ptr<CoreSoundReader> source)
{
    ASSERT(source);
    m_pSource = std::move(source);
    // Equal rates are only a start: Reset is not called here, so SetSampleRate must follow even if
    // the rate stays the same.
    m_iOutputRate = m_iSourceRate = m_pSource->GetSampleRate();
}

void CoreSoundReader_Resample::SetSampleRate(int iRate)
{
    m_iOutputRate = iRate;
    Reset();
}

int CoreSoundReader_Resample::SetPosition_Accurate(int iMilliseconds)
{
    Reset();
    return PassOn(m_pSource->SetPosition_Accurate(iMilliseconds));
}

int CoreSoundReader_Resample::SetPosition_Fast(int iMilliseconds)
{
    Reset();
    return PassOn(m_pSource->SetPosition_Fast(iMilliseconds));
}

// A copy of a file reader is back at the start, where samples held over from here would be a click.
std::unique_ptr<CoreSoundReader> CoreSoundReader_Resample::Copy() const
{
    std::unique_ptr<CoreSoundReader_Resample> pCopy = Create(GetQuality());
    pCopy->Open(m_pSource->Copy());
    // This also runs Reset, which readies the copy for reading.
    pCopy->SetSampleRate(m_iOutputRate);
    return pCopy;
}

int CoreSoundReader_Resample::ReadSource(int16_t* pSamples, unsigned iBytes)
{
    return PassOn(m_pSource->Read(reinterpret_cast<char*>(pSamples), iBytes));
}

int CoreSoundReader_Resample::PassOn(int iSourceResult)
{
    // The error text is taken over, because callers ask this reader for it and don't see the
    // source.
    return iSourceResult < 0 ? SetError(m_pSource->GetError()) : iSourceResult;
}
