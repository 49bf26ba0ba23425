#pragma once

#include "sound/CoreSoundReader_FileReader.h"
#include "sound/MpegStream.h"

// MPEG audio files, delivered as stereo. Time 0 is the first sample of the first frame that is not a "Xing" frame:
// no encoder delay is trimmed, and songs' offsets rely on that.
class CoreSoundReader_MP3 final : public CoreSoundReader_FileReader
{
public:
    OpenResult Open(const CStdStr& sPath) override;
    int GetLength() override { return MeasureLength(false); }
    int GetLength_Fast() override { return MeasureLength(true); }
    int SetPosition_Accurate(int iMilliseconds) override;
    int SetPosition_Fast(int iMilliseconds) override;
    int Read(char* pBuffer, unsigned iBytes) override;
    std::unique_ptr<CoreSoundReader> Copy() const override;
    int GetSampleRate() const override { return m_iSampleRate; }
    bool IsStreamingFromDisk() const override { return true; }

private:
    // Where a frame lies in the file, and the exact sample at which it starts.
    struct SeekPoint
    {
        int iOffset = 0;
        int64_t iSample = 0;
    };

    // These return 1 for a frame, 0 at the end and -1 on error.
    int DecodeFirstFrame();
    int DecodeFrame(bool bHeaderOnly = false);
    int GoTo(const SeekPoint& point);

    void ProduceSamples();
    void EstimateLengthAndBitRate();
    void NoteSeekPoint();
    SeekPoint FindSeekPoint(int64_t iSample) const;
    bool JumpTo(int64_t iOffset);
    int SeekByXingTable(int iMilliseconds);
    int SeekByBitRate(int iMilliseconds);

    int MeasureLength(bool bFast);
    int FindLength(bool bFast);
    int GetAudioBytes() const;
    int ToMilliseconds(int64_t iSamples) const;

    MpegStream m_Stream;
    std::optional<XingHeader> m_Xing;

    // From the first audio frame.
    int m_iHeaderBytes = 0;
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    int m_iFrameDuration = 0;

    // Estimates, which are 0 when nothing is known.
    int m_iLength = 0;
    int m_iBitRate = 0;

    // The samples at which the current frame starts and ends. After a fast seek they are unknown.
    int64_t m_iFrameStart = 0;
    int64_t m_iFrameEnd = 0;
    bool m_bTimeIsExact = true;

    // One for each percent of the estimated length that has been decoded.
    std::vector<SeekPoint> m_SeekTable;

    std::array<int16_t, MpegStream::MAX_SAMPLES> m_Samples{};
    std::span<const int16_t> m_Unread;
};
