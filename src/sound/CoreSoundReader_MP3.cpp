/*
 * Plays an MPEG stream by pulling one frame at a time from m_Stream and handing out its samples
 * through m_Unread, a window on m_Samples that is refilled when it runs empty. Open must succeed
 * first, since the later arithmetic divides by the sample rate and counts in frame durations taken
 * from the first frame. Exact seeks start from a point in m_SeekTable and count samples from
 * there; fast seeks guess a byte offset and lose the exact time. Lengths are measured on a second
 * reader, so playback keeps its place.
 */
#include "sound/CoreSoundReader_MP3.h"

#include "sound/SoundFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// The length is only an estimate, so the table may run to twice that.
constexpr int SEEK_TABLE_SIZE = 200;

// A frame draws on a reservoir of bits in the frames before it, so decoding starts a way before the target.
constexpr int RUN_UP_BYTES = 4096;
constexpr int RUN_UP_FRAMES = 40;

// The synthesis filter remembers less than this many frames.
constexpr int PRIMING_FRAMES = 2;

// 8 bits a byte times 1000 ms a second: 128,000 bits per second make 16 bytes per millisecond.
constexpr int BITS_PER_SECOND_PER_BYTE_PER_MS = 8000;
} // namespace

CoreSoundReader_MP3::OpenResult CoreSoundReader_MP3::Open(const CStdStr& sPath)
{
    if (!m_Stream.Open(sPath))
        return Refuse(OPEN_FAILED, "Couldn't open file: " + m_Stream.GetError());

    const int iResult = DecodeFirstFrame();
    if (iResult < 0)
        return Refuse(OPEN_UNKNOWN_FORMAT, GetError() + " (not an MP3 stream?)");
    if (iResult == 0)
        return Refuse(OPEN_UNKNOWN_FORMAT, "Failed to read any data at all");

    m_iHeaderBytes = m_Stream.GetFrameOffset();
    m_iSampleRate = m_Stream.GetSampleRate();
    m_iChannels = m_Stream.GetNumChannels();
    m_iFrameDuration = m_Stream.GetDuration();
    // DecodeFrame has already counted this frame, and any Xing frame before it, so the clock is
    // set back to make this frame start at 0.
    m_iFrameStart = 0;
    m_iFrameEnd = m_iFrameDuration;
    // The table is never empty from here on, and its first entry is sample 0; FindSeekPoint and
    // FindLength rely on both.
    m_SeekTable = {{m_iHeaderBytes, 0}};
    EstimateLengthAndBitRate();
    // The first frame is already decoded, and the next Read would move on to the second, so its
    // samples are produced now.
    ProduceSamples();
    return OPEN_OK;
}

int CoreSoundReader_MP3::DecodeFirstFrame()
{
    for (;;)
    {
        if (const int iResult = DecodeFrame(); iResult <= 0)
            return iResult;
        const std::optional<XingHeader> header = m_Stream.ReadXingHeader();
        if (!header)
            return 1;
        // A Xing frame carries no sound. It is remembered, and the loop goes on to the frame after
        // it.
        m_Xing = header;
    }
}

void CoreSoundReader_MP3::EstimateLengthAndBitRate()
{
    if (m_Xing)
    {
        // 1000 frames of 1152 samples at 44,100 Hz give 26,122 ms.
        m_iLength = ToMilliseconds(int64_t{m_Xing->iFrames} * m_iFrameDuration);
        // The average over the file: 1,000,000 bytes in 50,000 ms are 160,000 bits per second.
        // With no length it stays 0, which sends fast seeks to the accurate path.
        if (m_iLength > 0)
            m_iBitRate = std::min<int64_t>(int64_t{GetAudioBytes()} * 8 * 1000 / m_iLength, INT32_MAX);
        return;
    }

    m_iBitRate = m_Stream.GetBitRate();
    // Below 8 the division by 8 would give a divisor of 0. At 128,000 bits per second, 1,600,000
    // bytes last 100,000 ms.
    if (m_iBitRate >= 8)
        m_iLength = std::min<int64_t>(int64_t{GetAudioBytes()} * 1000 / (m_iBitRate / 8), INT32_MAX);
}

int CoreSoundReader_MP3::GetAudioBytes() const
{
    return m_Stream.GetFile().GetFileSize() - m_iHeaderBytes;
}

int CoreSoundReader_MP3::ToMilliseconds(int64_t iSamples) const
{
    return std::min<int64_t>(iSamples * 1000 / m_iSampleRate, INT32_MAX);
}

int CoreSoundReader_MP3::DecodeFrame(bool bHeaderOnly)
{
    // Dropped before decoding, so that after an error or the end nothing of the old frame is left
    // to play.
    m_Unread = {};
    const int iResult = m_Stream.Next(bHeaderOnly);
    if (iResult < 0)
        return SetError(m_Stream.GetError());
    if (iResult == 0)
        return 0;

    // Each frame starts where the last one ended. At the end of the file neither value moves, so
    // m_iFrameEnd is then the total length.
    m_iFrameStart = m_iFrameEnd;
    m_iFrameEnd += m_Stream.GetDuration();
    NoteSeekPoint();
    return 1;
}

// A frame with another channel count than the first is taken for damage and dropped.
void CoreSoundReader_MP3::ProduceSamples()
{
    const int iCount = m_Stream.GetNumChannels() == m_iChannels ? m_Stream.Synthesize(m_Samples) : 0;
    m_Unread = std::span(m_Samples).first(iCount);
}

int CoreSoundReader_MP3::Read(char* pBuffer, unsigned iBytes)
{
    // Counted in single 16-bit values, after rounding down to whole stereo frames.
    const size_t iWanted = iBytes / BYTES_PER_FRAME * SOUND_CHANNELS;
    size_t iDone = 0;
    while (iDone < iWanted)
    {
        if (m_Unread.empty())
        {
            const int iResult = DecodeFrame();
            if (iResult < 0)
                return -1;
            if (iResult == 0)
                break;
            // This may yield nothing, for a dropped frame; the loop then decodes the next one.
            ProduceSamples();
        }
        const size_t iCount = std::min(iWanted - iDone, m_Unread.size());
        std::memcpy(pBuffer + iDone * BYTES_PER_SAMPLE, m_Unread.data(), iCount * BYTES_PER_SAMPLE);
        m_Unread = m_Unread.subspan(iCount);
        iDone += iCount;
    }
    return iDone * BYTES_PER_SAMPLE;
}

void CoreSoundReader_MP3::NoteSeekPoint()
{
    // A point noted after a guessed jump would carry a wrong sample number and spoil later exact
    // seeks.
    if (!m_bTimeIsExact || m_iLength <= 0 || m_SeekTable.size() == SEEK_TABLE_SIZE)
        return;
    // With a length of 200,000 ms, the frame that reaches 2,000 ms is at 1 percent and becomes
    // entry 1; the next to be added is the one that reaches 4,000 ms.
    const int64_t iPercent = int64_t{ToMilliseconds(m_iFrameStart)} * 100 / m_iLength;
    // In a short file one frame can span several percent, so the table lags and frames decoded
    // again would pass the first test. The second keeps the samples strictly ascending, as the
    // binary search needs.
    if (iPercent >= std::ssize(m_SeekTable) && m_iFrameStart > m_SeekTable.back().iSample)
        m_SeekTable.push_back({m_Stream.GetFrameOffset(), m_iFrameStart});
}

// The last point at or before the sample, or else the first frame.
CoreSoundReader_MP3::SeekPoint CoreSoundReader_MP3::FindSeekPoint(int64_t iSample) const
{
    // Raising the sample to 0 makes the first entry always qualify, so there is an element before
    // the bound.
    return *std::prev(std::ranges::upper_bound(m_SeekTable, std::max<int64_t>(iSample, 0), {}, &SeekPoint::iSample));
}

bool CoreSoundReader_MP3::JumpTo(int64_t iOffset)
{
    m_Unread = {};
    m_bTimeIsExact = false;
    if (m_Stream.Seek(iOffset))
        return true;
    SetError(m_Stream.GetError());
    return false;
}

int CoreSoundReader_MP3::GoTo(const SeekPoint& point)
{
    if (!JumpTo(point.iOffset))
        return -1;
    m_bTimeIsExact = true;
    // DecodeFrame starts the new frame at the old end, so this places it exactly at the point.
    m_iFrameEnd = point.iSample;
    return DecodeFrame();
}

int CoreSoundReader_MP3::SetPosition_Accurate(int iMilliseconds)
{
    const int64_t iTarget = int64_t{std::max(iMilliseconds, 0)} * m_iSampleRate / 1000;

    int iResult = GoTo(FindSeekPoint(iTarget - RUN_UP_FRAMES * m_iFrameDuration));
    while (iResult > 0 && iTarget >= m_iFrameEnd)
    {
        // True for just the two frames before the target. For a target in frame 50, frames 48 and
        // 49 are synthesized to fill the filter, and earlier ones only decoded.
        if (iTarget < m_iFrameEnd + PRIMING_FRAMES * m_iFrameDuration)
            ProduceSamples();
        iResult = DecodeFrame();
    }
    if (iResult <= 0)
        return iResult;

    ProduceSamples();
    // Skips to the sample within the frame. At 44,100 Hz, 1000 ms is sample 44,100; with 1152 to a
    // frame, frame 38 starts at 43,776, so 324 stereo pairs are skipped.
    m_Unread = m_Unread.subspan(std::min<size_t>((iTarget - m_iFrameStart) * SOUND_CHANNELS, m_Unread.size()));
    return iMilliseconds;
}

int CoreSoundReader_MP3::SetPosition_Fast(int iMilliseconds)
{
    // A lower bit rate would round to 0 bytes per millisecond, by which SeekByBitRate divides.
    if (iMilliseconds <= 0 || m_iLength <= 0 || m_iBitRate < BITS_PER_SECOND_PER_BYTE_PER_MS)
        return SetPosition_Accurate(iMilliseconds);
    return m_Xing && m_Xing->table ? SeekByXingTable(iMilliseconds) : SeekByBitRate(iMilliseconds);
}

int CoreSoundReader_MP3::SeekByXingTable(int iMilliseconds)
{
    const int64_t iPercent = int64_t{iMilliseconds} * 100 / m_iLength;
    // Past the table it goes to the end of the file and returns 0, as the accurate seek does
    // there.
    if (iPercent >= std::ssize(*m_Xing->table))
        return JumpTo(m_iHeaderBytes + GetAudioBytes()) ? 0 : -1;

    // Entries are in 256ths of the audio bytes: an entry of 120 in 2,560,000 bytes is 1,200,000
    // bytes past the header.
    const int64_t iOffset = m_iHeaderBytes + int64_t{(*m_Xing->table)[iPercent]} * GetAudioBytes() / 256;
    if (!JumpTo(std::max<int64_t>(iOffset - RUN_UP_BYTES, m_iHeaderBytes)))
        return -1;
    do
    {
        if (const int iResult = DecodeFrame(); iResult <= 0)
            return iResult;
    } while (m_Stream.GetFrameOffset() < iOffset);

    ProduceSamples();
    return iMilliseconds;
}

// Returns the time at which it lands.
int CoreSoundReader_MP3::SeekByBitRate(int iMilliseconds)
{
    const int iBytesPerMillisecond = m_iBitRate / BITS_PER_SECOND_PER_BYTE_PER_MS;
    const int64_t iStart = std::max(iMilliseconds - ToMilliseconds(PRIMING_FRAMES * m_iFrameDuration), 0);
    if (!JumpTo(m_iHeaderBytes + iStart * iBytesPerMillisecond))
        return -1;

    for (int i = 0; i < PRIMING_FRAMES; ++i)
    {
        if (const int iResult = DecodeFrame(); iResult <= 0)
            return iResult;
    }
    ProduceSamples();
    // Synthesis was run only to fill the filter, so its samples are thrown away and Read begins
    // with the next frame.
    m_Unread = {};
    return (m_Stream.GetFrameOffset() - m_iHeaderBytes) / iBytesPerMillisecond;
}

// Measuring moves through the file, so it is done on another reader.
int CoreSoundReader_MP3::MeasureLength(bool bFast)
{
    const auto pOther = std::make_unique<CoreSoundReader_MP3>();
    const int iLength = pOther->Open(m_Stream.GetFile().GetOpenPath()) == OPEN_OK ? pOther->FindLength(bFast) : -1;
    return iLength < 0 ? SetError(pOther->GetError()) : iLength;
}

int CoreSoundReader_MP3::FindLength(bool bFast)
{
    // The estimate is trusted if a frame halfway through has the same bit rate as the one it was
    // made with.
    const bool bConstantRate = m_iLength > 0 && JumpTo(m_iHeaderBytes + GetAudioBytes() / 2) && DecodeFrame() > 0 &&
                               m_Stream.GetBitRate() == m_iBitRate;
    if (bConstantRate)
        return m_iLength;
    if (bFast)
        return SetError("Can't estimate file length");

    // The probe left the clock meaningless, so counting restarts at the first frame. Headers are
    // enough for the durations.
    int iResult = GoTo(m_SeekTable.front());
    while (iResult > 0)
        iResult = DecodeFrame(true);
    return iResult < 0 ? -1 : ToMilliseconds(m_iFrameEnd);
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_MP3::Copy() const
{
    return Reopen(std::make_unique<CoreSoundReader_MP3>(), m_Stream.GetFile().GetOpenPath());
}
