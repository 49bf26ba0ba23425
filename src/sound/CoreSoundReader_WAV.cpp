/*
 * Walks a WAV file's chunks to find the format and the data, checks the format, and then streams
 * samples from the file on request. PCM is read straight into the caller's buffer, while ADPCM is
 * decoded a block at a time into m_BlockSamples and handed out from m_iBlockPosition. Read brings
 * both to 16-bit stereo. Open has to succeed before the other methods are used, because they
 * divide by format fields that CheckFormat tests.
 */
#include "sound/CoreSoundReader_WAV.h"

#include "core/StringUtil.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>

static_assert(std::endian::native == std::endian::little, "header fields and samples are used as they are stored");

namespace
{
constexpr int TAG_PCM = 1;
constexpr int TAG_ADPCM = 2;
constexpr int TAG_MP3 = 85;
constexpr int IDENTIFIER_BYTES = 4;

constexpr std::pair<int, const char*> ENCODING_NAMES[] = {
    {6, "ITU G.711 A-law"}, {7, "ITU G.711 mu-law"}, {17, "IMA ADPCM"}, {20, "ITU G.723 ADPCM"},
    {49, "GSM 6.10"},       {64, "ITU G.721 ADPCM"}, {80, "MPEG"},      {TAG_MP3, "MPEG Layer 3"},
};

// Serves the message for a refused file; a tag outside the table is shown by its number.
CStdStr GetEncodingName(int iTag)
{
    for (const auto& [iKnownTag, szName] : ENCODING_NAMES)
    {
        if (iKnownTag == iTag)
            return szName;
    }
    return FormatString("Unknown WAV format #%i", iTag);
}
} // namespace

// Takes as many bytes as the type has, so the declared types of the members set the layout that is
// read. A short read fails too, and is reported as the end of the file.
template <typename Number>
bool CoreSoundReader_WAV::ReadNumber(Number& iOut)
{
    const int iBytes = m_File.Read(&iOut, sizeof(iOut));
    if (iBytes == sizeof(iOut))
        return true;
    SetError(iBytes < 0 ? m_File.GetError() : CStdStr("end of file"));
    return false;
}

// Given enough file, this uses up four bytes whether or not they match, which leaves the file at
// the field after them.
bool CoreSoundReader_WAV::ReadIdentifier(std::string_view sExpected)
{
    CStdStr sIdentifier;
    return m_File.ReadToString(sIdentifier, IDENTIFIER_BYTES) == IDENTIFIER_BYTES && sIdentifier == sExpected;
}

bool CoreSoundReader_WAV::SeekTo(int64_t iOffset)
{
    // A target past the end becomes the end itself, so a chunk that claims too much, or a late
    // position, does not ask for an impossible seek.
    if (m_File.Seek(std::clamp<int64_t>(iOffset, 0, m_File.GetFileSize())) >= 0)
        return true;
    SetError(m_File.GetError());
    return false;
}

// Gives the chunk's size and leaves the file at its payload.
std::optional<int> CoreSoundReader_WAV::FindChunk(std::string_view sIdentifier)
{
    for (;;)
    {
        // The size has to be read after a mismatch as well, since it tells how far to skip. At the
        // end of the file that read fails, which ends the loop.
        const bool bFound = ReadIdentifier(sIdentifier);
        int32_t iSize = 0;
        if (!ReadNumber(iSize))
            return std::nullopt;
        if (bFound)
            return iSize;
        // Added in 64 bits, as position and size together can pass the range of an int.
        if (iSize < 0 || !SeekTo(int64_t{m_File.Tell()} + iSize))
            return std::nullopt;
    }
}

CoreSoundReader_WAV::OpenResult CoreSoundReader_WAV::Open(const CStdStr& sPath)
{
    if (!m_File.Open(sPath))
        return Refuse(OPEN_FAILED, "Couldn't open file: " + m_File.GetError());
    return ReadHeader();
}

CoreSoundReader_WAV::OpenResult CoreSoundReader_WAV::ReadHeader()
{
    if (!ReadIdentifier("RIFF"))
        return Refuse(OPEN_UNKNOWN_FORMAT, "WAV: Not a RIFF file.");
    // The size is read only to get past it.
    if (uint32_t iRiffSize = 0; !ReadNumber(iRiffSize) || !ReadIdentifier("WAVE"))
        return Refuse(OPEN_UNKNOWN_FORMAT, "Not a WAVE file.");

    const std::optional<int> iFormatSize = FindChunk("fmt ");
    if (!iFormatSize)
        return Refuse(OPEN_FAILED, "No format chunk.");
    // Noted before the fields are read, because the chunk may hold more than ReadFormatChunk
    // takes, and the search for the data has to start behind all of it.
    const int64_t iFormatEnd = int64_t{m_File.Tell()} + *iFormatSize;
    if (!ReadFormatChunk())
        return Refuse(OPEN_FAILED, "Can't read format chunk.");
    if (const OpenResult result = CheckFormat(); result != OPEN_OK)
        return result;

    if (!SeekTo(iFormatEnd) || !FindChunk("data"))
        return Refuse(OPEN_FAILED, "No data chunk.");
    m_iDataStart = m_File.Tell();
    return OPEN_OK;
}

bool CoreSoundReader_WAV::ReadFormatChunk()
{
    uint32_t iBytesPerSecond = 0;
    // The order is that of the file, 16 bytes in all. The byte rate is not used, but has to be
    // stepped over.
    if (!ReadNumber(m_iFormatTag) || !ReadNumber(m_iChannels) || !ReadNumber(m_iSampleRate) ||
        !ReadNumber(iBytesPerSecond) || !ReadNumber(m_iBlockAlign) || !ReadNumber(m_iBitsPerSample))
        return false;
    // Only the low byte counts: 0x0102 is taken as 2 channels.
    m_iChannels &= 0xFF;
    if (!IsAdpcm())
        return true;

    uint16_t iExtraSize = 0;
    uint16_t iFramesPerBlock = 0;
    uint16_t iNumPairs = 0;
    if (!ReadNumber(iExtraSize) || !ReadNumber(iFramesPerBlock) || !ReadNumber(iNumPairs))
        return false;

    m_Adpcm.m_iChannels = m_iChannels;
    m_Adpcm.m_iFramesPerBlock = iFramesPerBlock;
    m_Adpcm.m_Coefficients.resize(iNumPairs);
    return std::ranges::all_of(m_Adpcm.m_Coefficients, [this](AdpcmDecoder::Coefficients& pair)
                               { return ReadNumber(pair.iFirst) && ReadNumber(pair.iSecond); });
}

CoreSoundReader_WAV::OpenResult CoreSoundReader_WAV::CheckFormat()
{
    // MP3 data in a WAVE wrapper is left to the MP3 reader.
    if (m_iFormatTag != TAG_PCM && !IsAdpcm())
        return Refuse(m_iFormatTag == TAG_MP3 ? OPEN_UNKNOWN_FORMAT : OPEN_FAILED,
                      FormatString("%s not supported", GetEncodingName(m_iFormatTag).c_str()));
    if (m_iBitsPerSample != 16 && m_iBitsPerSample != (IsAdpcm() ? 4 : 8))
        return Refuse(OPEN_FAILED, FormatString("Unsupported sample size %i", m_iBitsPerSample));
    if (m_iChannels < 1 || m_iChannels > SOUND_CHANNELS)
        return Refuse(OPEN_FAILED, FormatString("Unsupported channel count %i", m_iChannels));
    if (!IsPlayableRate(m_iSampleRate))
        return Refuse(OPEN_FAILED, FormatString("Unsupported sample rate %i", m_iSampleRate));
    // A block must at least hold its own header, and the frames per block serve as a divisor when
    // seeking.
    if (IsAdpcm() && (m_iBlockAlign < m_Adpcm.GetHeaderBytes() || m_Adpcm.m_iFramesPerBlock == 0))
        return Refuse(OPEN_FAILED, "Unsupported ADPCM block size");
    return OPEN_OK;
}

bool CoreSoundReader_WAV::IsAdpcm() const
{
    return m_iFormatTag == TAG_ADPCM;
}

// A last ADPCM block that is cut short counts in full.
int64_t CoreSoundReader_WAV::CountFrames() const
{
    const int64_t iBytes = m_File.GetFileSize() - m_iDataStart;
    if (!IsAdpcm())
        return iBytes / GetPcmFrameBytes();
    // A rest too short for a block header adds nothing. With 500 frames to a block of 256 bytes,
    // 1,000 bytes make 3 whole blocks and a rest of 232 bytes, which counts as a fourth: 2,000
    // frames.
    const bool bPartialBlock = iBytes % m_iBlockAlign >= m_Adpcm.GetHeaderBytes();
    return (iBytes / m_iBlockAlign + bPartialBlock) * m_Adpcm.m_iFramesPerBlock;
}

int CoreSoundReader_WAV::GetLength()
{
    return std::min<int64_t>(std::llround(CountFrames() * 1000.0 / m_iSampleRate), INT32_MAX);
}

int CoreSoundReader_WAV::SetPosition_Accurate(int iMilliseconds)
{
    const int64_t iFrame = std::llround(m_iSampleRate * 0.001 * std::max(iMilliseconds, 0));
    if (!IsAdpcm())
    {
        if (!SeekTo(m_iDataStart + iFrame * GetPcmFrameBytes()))
            return -1;
        // A position at or past the end still moves the file there, but is reported as 0.
        return iFrame < CountFrames() ? iMilliseconds : 0;
    }

    // With 500 frames to a block of 256 bytes, frame 1,234 is frame 234 of block 2, which starts
    // 512 bytes into the data. A block can only be decoded from its start, so it is loaded whole
    // before the position within it is set.
    if (!SeekTo(m_iDataStart + iFrame / m_Adpcm.m_iFramesPerBlock * m_iBlockAlign) || LoadAdpcmBlock() < 0)
        return -1;
    // Counted in samples, not frames, and limited because a block that was cut short may end
    // before the wanted frame.
    m_iBlockPosition = std::min<size_t>(iFrame % m_Adpcm.m_iFramesPerBlock * m_iChannels, m_BlockSamples.size());
    return m_iBlockPosition < m_BlockSamples.size() ? iMilliseconds : 0;
}

int CoreSoundReader_WAV::Read(char* pBuffer, unsigned iBytes)
{
    auto* pSamples = reinterpret_cast<int16_t*>(pBuffer);
    // Counted in stereo frames even for a mono file, so that the buffer has room for the widening
    // below.
    const int iWanted = iBytes / BYTES_PER_FRAME;
    const int iFrames = IsAdpcm() ? ReadAdpcm(pSamples, iWanted) : ReadPcm(pSamples, iWanted);
    if (iFrames < 0)
        return -1;
    if (m_iChannels == 1)
        WidenMonoToStereo(pSamples, iFrames);
    return iFrames * BYTES_PER_FRAME;
}

int CoreSoundReader_WAV::ReadPcm(int16_t* pSamples, int iFrames)
{
    const int iBytes = m_File.Read(pSamples, iFrames * GetPcmFrameBytes());
    if (iBytes < 0)
        return SetError(m_File.GetError());

    if (m_iBitsPerSample == 8)
    {
        const auto* pBytes = reinterpret_cast<const uint8_t*>(pSamples);
        // Each byte grows to two in the same buffer, so the work runs from the back; from the
        // front, the first sample would overwrite the second byte before it was used. Bytes 0, 128
        // and 255 become -32768, 0 and 32512.
        for (int i = iBytes - 1; i >= 0; --i)
            pSamples[i] = (pBytes[i] - 128) * 256;
    }
    return iBytes / GetPcmFrameBytes();
}

int CoreSoundReader_WAV::ReadAdpcm(int16_t* pSamples, int iFrames)
{
    const size_t iWanted = iFrames * m_iChannels;
    size_t iDone = 0;
    while (iDone < iWanted)
    {
        // Also true before the first block, when both are 0, so Open need not load one.
        if (m_iBlockPosition == m_BlockSamples.size())
        {
            const int iLoaded = LoadAdpcmBlock();
            if (iLoaded < 0)
                return -1;
            if (iLoaded == 0)
                break;
        }
        const size_t iCount = std::min(iWanted - iDone, m_BlockSamples.size() - m_iBlockPosition);
        std::copy_n(&m_BlockSamples[m_iBlockPosition], iCount, pSamples + iDone);
        m_iBlockPosition += iCount;
        iDone += iCount;
    }
    return iDone / m_iChannels;
}

int CoreSoundReader_WAV::LoadAdpcmBlock()
{
    std::vector<uint8_t> block(m_iBlockAlign);
    const int iBytes = m_File.Read(block.data(), block.size());
    if (iBytes < 0)
        return SetError(m_File.GetError());

    // Only the bytes that were read are passed on, not the zeros that fill up the vector after a
    // short read.
    m_BlockSamples = m_Adpcm.DecodeBlock(std::span(block).first(iBytes));
    m_iBlockPosition = 0;

    // The sound ends at a block that cannot be decoded.
    if (m_BlockSamples.empty() && !SeekTo(m_File.GetFileSize()))
        return -1;
    return m_BlockSamples.size() / m_iChannels;
}

std::unique_ptr<CoreSoundReader> CoreSoundReader_WAV::Copy() const
{
    return Reopen(std::make_unique<CoreSoundReader_WAV>(), m_File.GetOpenPath());
}
