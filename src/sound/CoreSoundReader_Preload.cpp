/*
 * Drains a source reader into one block of bytes and then answers reads and seeks from it, keeping
 * only a byte position of its own. Open must have succeeded before other calls, since they use
 * m_pData and divide by the rate.
 */
#include "sound/CoreSoundReader_Preload.h"

#include "core/Assert.h"
#include "sound/SoundFormat.h"

#include <algorithm>

bool CoreSoundReader_Preload::Open(std::unique_ptr<CoreSoundReader>& source)
{
    ASSERT(source);
    m_iSampleRate = source->GetSampleRate();
    m_iChannels = source->GetNumChannels();

    std::vector<char> data;
    if (const int iLength = source->GetLength_Fast(); iLength >= 0)
    {
        // 1,500 ms of 16-bit stereo at 44,100 Hz would take 264,600 bytes, so it is refused before
        // anything is read.
        const int64_t iEstimate = int64_t{iLength} * GetFrameBytes() * m_iSampleRate / 1000;
        if (iEstimate > MAX_BYTES)
            return false;
        data.reserve(iEstimate);
    }

    // Aligned because a reader may write through the buffer as int16_t.
    alignas(int16_t) char block[1024];
    while (const int iBytes = source->Read(block, sizeof(block)))
    {
        if (iBytes < 0)
        {
            SetError(source->GetError());
            return false;
        }
        data.insert(data.end(), block, block + iBytes);
        // Checked again, since the length may have been unknown or too low.
        if (data.size() > MAX_BYTES)
            return false;
    }

    m_pData = std::make_shared<const std::vector<char>>(std::move(data));
    m_iPosition = 0;
    source.reset();
    return true;
}

int CoreSoundReader_Preload::GetFrameBytes() const
{
    return m_iChannels * BYTES_PER_SAMPLE;
}

int CoreSoundReader_Preload::GetLength()
{
    return m_pData->size() / GetFrameBytes() * 1000 / m_iSampleRate;
}

int CoreSoundReader_Preload::SetPosition_Accurate(int iMilliseconds)
{
    const int64_t iFrame = int64_t{std::max(iMilliseconds, 0)} * m_iSampleRate / 1000;
    // m_iPosition never passes the end, or the subtraction in Read would wrap around.
    m_iPosition = std::min<size_t>(iFrame * GetFrameBytes(), m_pData->size());
    return m_iPosition == m_pData->size() ? 0 : m_iPosition;
}

int CoreSoundReader_Preload::Read(char* pBuffer, unsigned iBytes)
{
    const size_t iCount = std::min<size_t>(iBytes, m_pData->size() - m_iPosition);
    std::copy_n(m_pData->data() + m_iPosition, iCount, pBuffer);
    m_iPosition += iCount;
    return iCount;
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_Preload::Copy() const
{
    // The position is copied too, so the copy goes on from the same place and then moves
    // independently.
    return std::make_unique<CoreSoundReader_Preload>(*this);
}
