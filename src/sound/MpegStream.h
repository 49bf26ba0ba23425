#pragma once

#include "file/CoreFile.h"

#include <array>
#include <mad.h>
#include <optional>
#include <span>

// The record that an encoder leaves in the first frame of a variable-rate file.
struct XingHeader
{
    uint32_t iFrames = 0;                          // 0 when it is not given
    std::optional<std::array<uint8_t, 100>> table; // where each percent of the time begins, in 256ths of the data
};

// The frames of an MPEG audio file, decoded by libmad one after another. Tags and damaged stretches are passed over.
class MpegStream
{
public:
    static constexpr int MAX_SAMPLES = 2 * 1152;

    MpegStream();
    MpegStream(const MpegStream&) = delete;
    MpegStream& operator=(const MpegStream&) = delete;
    ~MpegStream();

    bool Open(const CStdStr& sPath);
    const CoreFile& GetFile() const { return m_File; }
    CStdStr GetError() const { return m_sError; }

    // Forgets the decoder's history and goes on from a byte of the file, which need not begin a frame.
    bool Seek(int64_t iOffset);

    // 1 for a frame, 0 at the end, -1 on error.
    int Next(bool bHeaderOnly = false);

    // Of the frame that Next found.
    int GetFrameOffset() const;
    int GetBitRate() const { return m_Frame.header.bitrate; }
    int GetSampleRate() const { return m_Frame.header.samplerate; }
    int GetNumChannels() const { return MAD_NCHANNELS(&m_Frame.header); }
    int GetDuration() const { return 32 * MAD_NSBSAMPLES(&m_Frame.header); } // in samples of one channel
    std::optional<XingHeader> ReadXingHeader() const;

    // The frame as stereo; right only if the frame before it was synthesized too. Returns the number of samples.
    int Synthesize(std::span<int16_t, MAX_SAMPLES> samples);

private:
    static constexpr int READ_SIZE = 16384 - MAD_BUFFER_GUARD;

    int FillBuffer();
    int SkipTag();
    void Mute();

    CoreFile m_File;
    CStdStr m_sError;
    std::array<unsigned char, READ_SIZE + MAD_BUFFER_GUARD> m_Buffer{};
    int m_iBufferOffset = 0; // of the buffer's first byte, in the file
    bool m_bReadToEnd = false;

    mad_stream m_Stream{};
    mad_frame m_Frame{};
    mad_synth m_Synth{};
};
