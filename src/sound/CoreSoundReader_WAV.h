#pragma once

#include "file/CoreFile.h"
#include "sound/AdpcmDecoder.h"
#include "sound/CoreSoundReader_FileReader.h"

#include <optional>

// RIFF WAVE files of 8- or 16-bit PCM or Microsoft ADPCM, delivered as stereo. Seeking is always exact.
// The samples run to the end of the file, whatever size their chunk claims.
class CoreSoundReader_WAV final : public CoreSoundReader_FileReader
{
public:
    OpenResult Open(const CStdStr& sPath) override;
    int GetLength() override;
    int SetPosition_Accurate(int iMilliseconds) override;
    int Read(char* pBuffer, unsigned iBytes) override;
    std::unique_ptr<CoreSoundReader> Copy() const override;
    int GetSampleRate() const override { return m_iSampleRate; }
    bool IsStreamingFromDisk() const override { return true; }

private:
    template <typename Number>
    bool ReadNumber(Number& iOut);
    bool ReadIdentifier(std::string_view sExpected);
    std::optional<int> FindChunk(std::string_view sIdentifier);
    bool SeekTo(int64_t iOffset);

    OpenResult ReadHeader();
    bool ReadFormatChunk();
    OpenResult CheckFormat();

    bool IsAdpcm() const;
    int GetPcmFrameBytes() const { return m_iChannels * m_iBitsPerSample / 8; }
    int64_t CountFrames() const;

    // These return the frames read, in the file's channel count, or -1.
    int ReadPcm(int16_t* pSamples, int iFrames);
    int ReadAdpcm(int16_t* pSamples, int iFrames);
    int LoadAdpcmBlock();

    CoreFile m_File;
    uint16_t m_iFormatTag = 0;
    uint16_t m_iChannels = 0;
    int32_t m_iSampleRate = 0;
    uint16_t m_iBlockAlign = 0;
    uint16_t m_iBitsPerSample = 0;
    int m_iDataStart = 0;

    AdpcmDecoder m_Adpcm;
    std::vector<int16_t> m_BlockSamples;
    size_t m_iBlockPosition = 0;
};
