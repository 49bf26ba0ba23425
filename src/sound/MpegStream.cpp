/*
 * Feeds an MPEG file to libmad through m_Buffer. Next looks for a frame, calling FillBuffer when
 * libmad runs out of bytes and SkipTag when it loses its place; the getters and Synthesize then
 * work on the frame that was found. Synthesize needs one that was decoded in full, not by its
 * header only. The libmad stream keeps pointers into m_Buffer, so the two have to change together.
 */
#include "sound/MpegStream.h"

#include <algorithm>
#include <cstring>

namespace
{
// A file with no frame in this many bytes is not MPEG audio.
constexpr int MAX_BYTES_WITHOUT_FRAME = 25000;

constexpr int ID3V1_BYTES = 128;
constexpr int ID3V2_HEADER_BYTES = 10;
constexpr int ID3V2_HAS_FOOTER = 0x10;

constexpr uint32_t XING_MAGIC = 'X' << 24 | 'i' << 16 | 'n' << 8 | 'g';
enum XingFlags
{
    XING_FRAMES = 1,
    XING_BYTES = 2,
    XING_TABLE = 4,
    XING_SCALE = 8
};

// The bytes from here to the end of the tag, or 0 if there is none.
int GetId3TagSize(std::span<const unsigned char> data)
{
    const std::string_view sText(reinterpret_cast<const char*>(data.data()), data.size());
    if (sText.starts_with("TAG"))
        return ID3V1_BYTES;

    const bool bFooter = sText.starts_with("3DI");
    if ((!bFooter && !sText.starts_with("ID3")) || data.size() < ID3V2_HEADER_BYTES || data[3] == 0xFF ||
        data[4] == 0xFF)
        return 0;

    int iSize = 0;
    // Each byte carries seven bits of the size: 0, 0, 2, 1 means 2 * 128 + 1 = 257. With the
    // header that makes 267 bytes to skip, or 277 if there is a footer too.
    for (const unsigned char iSevenBits : data.subspan(6, 4))
    {
        if (iSevenBits >= 0x80)
            return 0;
        iSize = iSize << 7 | iSevenBits;
    }
    // A footer stands at the end of its tag, so only its own bytes are left to pass.
    if (bFooter)
        return ID3V2_HEADER_BYTES;
    return iSize + ID3V2_HEADER_BYTES * (data[5] & ID3V2_HAS_FOOTER ? 2 : 1);
}

int16_t ToSample(mad_fixed_t iValue)
{
    constexpr int SHIFT = MAD_F_FRACBITS + 1 - 16;
    // Adding half a step first rounds to the nearest value. In libmad's fixed point 0.5 becomes
    // 16384, while 1.0 would become 32768 and is clipped to 32767.
    return std::clamp<int64_t>((int64_t{iValue} + (1 << (SHIFT - 1))) >> SHIFT, INT16_MIN, INT16_MAX);
}
} // namespace

MpegStream::MpegStream()
{
    mad_stream_init(&m_Stream);
    mad_frame_init(&m_Frame);
    mad_synth_init(&m_Synth);
}

MpegStream::~MpegStream()
{
    mad_frame_finish(&m_Frame);
    mad_stream_finish(&m_Stream);
}

bool MpegStream::Open(const CStdStr& sPath)
{
    if (m_File.Open(sPath))
        return true;
    m_sError = m_File.GetError();
    return false;
}

void MpegStream::Mute()
{
    mad_frame_mute(&m_Frame);
    mad_synth_mute(&m_Synth);
}

bool MpegStream::Seek(int64_t iOffset)
{
    Mute();
    // Starting the stream afresh drops its pointers into the buffer, so the next FillBuffer keeps
    // no old bytes and reads from the new offset.
    mad_stream_finish(&m_Stream);
    mad_stream_init(&m_Stream);
    m_bReadToEnd = false;

    m_iBufferOffset = std::clamp<int64_t>(iOffset, 0, m_File.GetFileSize());
    if (m_File.Seek(m_iBufferOffset) >= 0)
        return true;
    m_sError = m_File.GetError();
    return false;
}

// Returns the number of new bytes.
int MpegStream::FillBuffer()
{
    // The bytes libmad has not used yet, often the first part of a frame whose rest is still in
    // the file.
    const int iKept = m_Stream.next_frame ? m_Stream.bufend - m_Stream.next_frame : 0;
    if (m_bReadToEnd || iKept >= READ_SIZE)
        return 0;

    if (m_Stream.next_frame)
    {
        // The offset moves along with the bytes, or GetFrameOffset would be wrong after a refill.
        m_iBufferOffset += m_Stream.next_frame - m_Buffer.data();
        std::memmove(m_Buffer.data(), m_Stream.next_frame, iKept);
        mad_stream_buffer(&m_Stream, m_Buffer.data(), iKept);
    }

    int iNew = m_File.Read(m_Buffer.data() + iKept, READ_SIZE - iKept);
    if (iNew < 0)
    {
        m_sError = m_File.GetError();
        return -1;
    }

    // libmad decodes a frame only if some bytes follow it.
    if (iKept + iNew < READ_SIZE)
    {
        // The padding counts as new bytes, so Next tries once more for the last frame even when
        // the file gave nothing. The call after that returns 0, which ends the stream.
        m_bReadToEnd = true;
        std::fill_n(m_Buffer.data() + iKept + iNew, MAD_BUFFER_GUARD, 0);
        iNew += MAD_BUFFER_GUARD;
    }
    mad_stream_buffer(&m_Stream, m_Buffer.data(), iKept + iNew);
    return iNew;
}

int MpegStream::SkipTag()
{
    const int iSize = GetId3TagSize({m_Stream.this_frame, m_Stream.bufend});
    // A tag may be longer than what is buffered; libmad carries the rest of the skip over to the
    // next buffers.
    if (iSize > 0)
        mad_stream_skip(&m_Stream, iSize);
    return iSize;
}

int MpegStream::Next(bool bHeaderOnly)
{
    int iSearched = 0;
    while ((bHeaderOnly ? mad_header_decode(&m_Frame.header, &m_Stream) : mad_frame_decode(&m_Frame, &m_Stream)) != 0)
    {
        switch (m_Stream.error)
        {
        case MAD_ERROR_BUFLEN:
        case MAD_ERROR_BUFPTR:
        {
            if (iSearched > MAX_BYTES_WITHOUT_FRAME)
            {
                m_sError = "Can't find data";
                return -1;
            }
            const int iNew = FillBuffer();
            if (iNew <= 0)
                return iNew;
            iSearched += iNew;
            break;
        }
        // The tag's size is taken off the count, so that a large tag, such as one with a picture,
        // does not use up the bytes allowed without a frame.
        case MAD_ERROR_LOSTSYNC: iSearched -= SkipTag(); break;
        case MAD_ERROR_BADDATAPTR:
            // The frame leans on earlier ones that were not read, as after a seek. It still takes its time.
            return 1;
        case MAD_ERROR_BADCRC: Mute(); break;
        default:
            if (!MAD_RECOVERABLE(m_Stream.error))
            {
                m_sError = mad_stream_errorstr(&m_Stream);
                return -1;
            }
        }
    }

    // Or libmad would take the next whole frame for the rest of this one.
    m_Frame.header.flags &= ~MAD_FLAG_INCOMPLETE;
    return 1;
}

int MpegStream::GetFrameOffset() const
{
    return m_iBufferOffset + (m_Stream.this_frame ? m_Stream.this_frame - m_Buffer.data() : 0);
}

// The same record marked "Info", in a constant-rate file, is not looked for: songs' offsets count that frame as sound.
std::optional<XingHeader> MpegStream::ReadXingHeader() const
{
    // A copy, so that reading the record leaves the stream's own position alone.
    mad_bitptr bits = m_Stream.anc_ptr;
    int iBitsLeft = m_Stream.anc_bitlen;
    const auto Take = [&](int iBits) -> uint32_t
    {
        // Once the bits run out the count stays negative, and the check at the end rejects the
        // record as a whole.
        iBitsLeft -= iBits;
        return iBitsLeft >= 0 ? mad_bit_read(&bits, iBits) : 0;
    };

    if (Take(32) != XING_MAGIC)
        return std::nullopt;

    XingHeader header;
    const uint32_t iFlags = Take(32);
    if (iFlags & XING_FRAMES)
        header.iFrames = Take(32);
    // Fields follow one another without gaps, so an unwanted one still has to be taken to reach
    // the next.
    if (iFlags & XING_BYTES)
        Take(32);
    if (iFlags & XING_TABLE)
        std::ranges::generate(header.table.emplace(), [&] { return Take(8); });
    if (iFlags & XING_SCALE)
        Take(32);
    return iBitsLeft >= 0 ? std::optional(header) : std::nullopt;
}

int MpegStream::Synthesize(std::span<int16_t, MAX_SAMPLES> samples)
{
    mad_synth_frame(&m_Synth, &m_Frame);
    const mad_pcm& pcm = m_Synth.pcm;
    // For mono this is channel 0 again, which puts the same sound on both sides.
    const mad_fixed_t* pRight = pcm.samples[pcm.channels - 1];
    for (int i = 0; i < pcm.length; ++i)
    {
        samples[2 * i] = ToSample(pcm.samples[0][i]);
        samples[2 * i + 1] = ToSample(pRight[i]);
    }
    return 2 * pcm.length;
}
