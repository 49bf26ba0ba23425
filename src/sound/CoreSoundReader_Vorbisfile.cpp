/*
 * Decodes Ogg Vorbis through libvorbisfile, which reads m_File by way of the callbacks below. Read
 * compares m_iReadOffset, the frames handed out, with the library's own position, and fills any
 * gap with silence so that the sound keeps its timing. The channel count is fixed by Open, and a
 * later part of the stream with another count is an error. Once m_bAtEnd is set, Read gives
 * nothing until a seek clears it.
 */
#include "sound/CoreSoundReader_Vorbisfile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <cerrno>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace
{
constexpr int CURRENT_LINK = -1;
constexpr int WHOLE_STREAM = -1;
constexpr int LITTLE_ENDIAN_SAMPLES = 0;
constexpr int SIGNED_SAMPLES = 1;

constexpr std::pair<int, const char*> RESULT_NAMES[] = {
    {OV_EREAD, "Read error"},
    {OV_EFAULT, "Internal error"},
    {OV_EIMPL, "Feature not implemented"},
    {OV_EINVAL, "Invalid argument"},
    {OV_ENOTVORBIS, "Not Vorbis data"},
    {OV_EBADHEADER, "Invalid Vorbis bitstream header"},
    {OV_EVERSION, "Vorbis version mismatch"},
    {OV_ENOTAUDIO, "OV_ENOTAUDIO"},
    {OV_EBADPACKET, "OV_EBADPACKET"},
    {OV_EBADLINK, "Link corrupted"},
    {OV_ENOSEEK, "Stream is not seekable"},
};

CStdStr DescribeFailure(const char* szWhat, int iResult)
{
    CStdStr sName = FormatString("unknown error %i", iResult);
    for (const auto& [iKnownResult, szName] : RESULT_NAMES)
    {
        if (iKnownResult == iResult)
            sName = szName;
    }
    return FormatString("%s (%s)", szWhat, sName.c_str());
}

// The library tells a failure from the end of the file by errno.
size_t ReadFromFile(void* pBuffer, size_t iSize, size_t iCount, void* pFile)
{
    const int iRecords = static_cast<CoreFile*>(pFile)->ReadRecords(pBuffer, iSize, iCount);
    // Cleared on success too, or an old value would make a plain end of file look like a failure.
    errno = iRecords < 0 ? EIO : 0;
    return std::max(iRecords, 0);
}

int SeekInFile(void* pFile, ogg_int64_t iOffset, int iWhence)
{
    return static_cast<CoreFile*>(pFile)->SeekWhence(static_cast<int>(iOffset), iWhence) < 0 ? -1 : 0;
}

long TellInFile(void* pFile)
{
    return static_cast<CoreFile*>(pFile)->Tell();
}

// There is no close callback: the file is a member of the reader, which outlives the call to
// ov_clear.
constexpr ov_callbacks FILE_CALLBACKS = {ReadFromFile, SeekInFile, nullptr, TellInFile};
} // namespace

void CoreSoundReader_Vorbisfile::CloseStream::operator()(OggVorbis_File* pStream) const
{
    // ov_clear frees what the structure holds, but not the structure itself.
    ov_clear(pStream);
    delete pStream;
}

CoreSoundReader_Vorbisfile::OpenResult CoreSoundReader_Vorbisfile::Open(const CStdStr& sPath)
{
    if (!m_File.Open(sPath))
        return Refuse(OPEN_FAILED,
                      FormatString("ogg: opening \"%s\" failed: %s", sPath.c_str(), m_File.GetError().c_str()));

    // Held by a plain pointer until the open succeeds, because CloseStream would call ov_clear on
    // a stream that never opened.
    auto pStream = std::make_unique<OggVorbis_File>();
    if (const int iResult = ov_open_callbacks(&m_File, pStream.get(), nullptr, 0, FILE_CALLBACKS); iResult < 0)
        return Refuse(iResult == OV_ENOTVORBIS ? OPEN_UNKNOWN_FORMAT : OPEN_FAILED,
                      DescribeFailure("ov_open failed", iResult));
    m_pStream.reset(pStream.release());

    m_iReadOffset = ov_pcm_tell(m_pStream.get());
    m_iChannels = ov_info(m_pStream.get(), CURRENT_LINK)->channels;
    if (m_iChannels > SOUND_CHANNELS)
        return Refuse(OPEN_FAILED, FormatString("Unsupported channel count %i", m_iChannels));
    if (!IsPlayableRate(GetSampleRate()))
        return Refuse(OPEN_FAILED, FormatString("Unsupported sample rate %i", GetSampleRate()));
    return OPEN_OK;
}

int CoreSoundReader_Vorbisfile::GetSampleRate() const
{
    return ov_info(m_pStream.get(), CURRENT_LINK)->rate;
}

int CoreSoundReader_Vorbisfile::GetFrameBytes() const
{
    return m_iChannels * BYTES_PER_SAMPLE;
}

int CoreSoundReader_Vorbisfile::GetLength()
{
    const double fSeconds = ov_time_total(m_pStream.get(), WHOLE_STREAM);
    if (fSeconds < 0)
        return SetError("CoreSoundReader_Vorbisfile::GetLength: ov_time_total returned OV_EINVAL");
    // Limited before the cast, since converting a double beyond the range of int is undefined.
    return static_cast<int>(std::min<double>(fSeconds * 1000, INT32_MAX));
}

int CoreSoundReader_Vorbisfile::SetPosition_Accurate(int iMilliseconds)
{
    // At 44,100 Hz, 2,500 ms is frame 110,250.
    const int64_t iFrame = int64_t{GetSampleRate()} * iMilliseconds / 1000;
    const int iResult = ov_pcm_seek(m_pStream.get(), iFrame);
    // The library refuses a frame beyond the total with OV_EINVAL, so that is taken for the end
    // and not for an error.
    m_bAtEnd = iResult == OV_EINVAL || iFrame == ov_pcm_total(m_pStream.get(), WHOLE_STREAM);
    if (m_bAtEnd)
        return 0;
    if (iResult < 0)
        return SetError(DescribeFailure("ogg: SetPosition failed", iResult));

    // Without this, the distance jumped would look like a gap and be filled with silence.
    m_iReadOffset = ov_pcm_tell(m_pStream.get());
    return iMilliseconds;
}

int CoreSoundReader_Vorbisfile::Read(char* pBuffer, unsigned iBytes)
{
    // Rounded down to whole frames, so that the channels never get out of step.
    const int iWanted = iBytes - iBytes % GetFrameBytes();
    int iDone = 0;
    while (iDone < iWanted && !m_bAtEnd)
    {
        // Silence goes first, as the gap lies before the next decoded samples. When none is owed,
        // a packet is read; it may give 0 bytes without being the end, so only m_bAtEnd stops the
        // loop.
        int iGot = ReadOwedSilence(pBuffer + iDone, iWanted - iDone);
        if (iGot == 0)
            iGot = ReadPacket(pBuffer + iDone, iWanted - iDone);
        if (iGot < 0)
            return -1;
        m_iReadOffset += iGot / GetFrameBytes();
        iDone += iGot;
    }
    return iDone;
}

int CoreSoundReader_Vorbisfile::ReadOwedSilence(char* pBuffer, int iBytes)
{
    const int64_t iPosition = ov_pcm_tell(m_pStream.get());
    if (iPosition < m_iReadOffset)
    {
        LOG->Trace("p ahead %p %i < %i, we're ahead by %i", static_cast<void*>(this), int(iPosition),
                   int(m_iReadOffset), int(m_iReadOffset - iPosition));
        // Here the library is behind what was handed out. No silence can mend that, so its
        // position is adopted.
        m_iReadOffset = iPosition;
    }
    if (iPosition == m_iReadOffset)
        return 0;

    const int64_t iOwed = iPosition - m_iReadOffset;
    CHECKPOINT_M(FormatString("p %i,%i: %i frames of silence needed", int(iPosition), int(m_iReadOffset), int(iOwed)));
    // With 500 frames owed and room for 250, half is written now and the rest on the next pass,
    // after Read has advanced m_iReadOffset.
    const int iSilence = std::min<int64_t>(iBytes / GetFrameBytes(), iOwed) * GetFrameBytes();
    std::fill_n(pBuffer, iSilence, 0);
    return iSilence;
}

int CoreSoundReader_Vorbisfile::ReadPacket(char* pBuffer, int iBytes)
{
    int iLink = 0;
    const int iResult =
        ov_read(m_pStream.get(), pBuffer, iBytes, LITTLE_ENDIAN_SAMPLES, BYTES_PER_SAMPLE, SIGNED_SAMPLES, &iLink);

    // Checked before the result is used, because byte counts are turned into frames with
    // m_iChannels.
    if (const int iChannels = ov_info(m_pStream.get(), CURRENT_LINK)->channels; iChannels != m_iChannels)
        return SetError(FormatString("File \"%s\" changes channel count from %i to %i; not supported",
                                     m_File.GetOpenPath().c_str(), m_iChannels, iChannels));
    // Lost data is not fatal. Returning 0 with m_bAtEnd unset makes Read try again, and any jump
    // in position is then filled with silence.
    if (iResult == OV_HOLE)
        return 0;
    if (iResult == OV_EBADLINK)
        return SetError("Read: OV_EBADLINK");
    if (iResult < 0)
        return SetError(DescribeFailure("ov_read failed", iResult));

    // Tells the real end from a hole, as both return 0.
    m_bAtEnd = iResult == 0;
    return iResult;
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_Vorbisfile::Copy() const
{
    // The decoder's state is bound to its own open file, so a copy opens the path again and starts
    // at the beginning.
    return Reopen(std::make_unique<CoreSoundReader_Vorbisfile>(), m_File.GetOpenPath());
}
