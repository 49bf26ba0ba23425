#pragma once

#include "file/CoreFile.h"
#include "sound/CoreSoundReader_FileReader.h"

struct OggVorbis_File;

// Ogg Vorbis files, mono or stereo as they are. Seeking is always exact, and what a damaged stretch loses is
// replaced by silence, so that the rest of the music keeps its time.
class CoreSoundReader_Vorbisfile final : public CoreSoundReader_FileReader
{
public:
    OpenResult Open(const CStdStr& sPath) override;
    int GetLength() override;
    int SetPosition_Accurate(int iMilliseconds) override;
    int Read(char* pBuffer, unsigned iBytes) override;
    std::unique_ptr<CoreSoundReader> Copy() const override;
    int GetSampleRate() const override;
    int GetNumChannels() const override { return m_iChannels; }
    bool IsStreamingFromDisk() const override { return true; }

private:
    struct CloseStream
    {
        void operator()(OggVorbis_File* pStream) const;
    };

    // Both return bytes, which may be 0 before the end.
    int ReadOwedSilence(char* pBuffer, int iBytes);
    int ReadPacket(char* pBuffer, int iBytes);
    int GetFrameBytes() const;

    CoreFile m_File;
    std::unique_ptr<OggVorbis_File, CloseStream> m_pStream;
    int m_iChannels = 0;
    int64_t m_iReadOffset = 0; // the frame up to which samples have been delivered
    bool m_bAtEnd = false;
};
