#pragma once

#include "sound/CoreSoundReader.h"

#include <vector>

// A short sound, decoded once and served from memory. Copies share the samples.
class CoreSoundReader_Preload final : public CoreSoundReader
{
public:
    static constexpr int MAX_BYTES = 262144;

    // Reads the source to its end and destroys it. One that fails or is too long stays the caller's, partly read.
    bool Open(std::unique_ptr<CoreSoundReader>& source);

    int GetLength() override;
    int SetPosition_Accurate(int iMilliseconds) override;
    int Read(char* pBuffer, unsigned iBytes) override;
    std::unique_ptr<CoreSoundReader> Copy() const override;
    int GetSampleRate() const override { return m_iSampleRate; }
    int GetNumChannels() const override { return m_iChannels; }
    bool IsStreamingFromDisk() const override { return false; }

private:
    int GetFrameBytes() const;

    std::shared_ptr<const std::vector<char>> m_pData;
    size_t m_iPosition = 0;
    int m_iSampleRate = 0;
    int m_iChannels = 0;
};
