/*
 * Opens the card for the DirectSound drivers and keeps a looping buffer filled a set distance
 * ahead of its play cursor. Each get_output_buf reads the cursors, adjusts that distance and hands
 * out staging memory; release_output_buf passes the samples to the voice. The distance has a
 * lasting part, raised when the card prefetches more, and an extra part, added after an underrun
 * and given back as frames are played.
 */
#include "arch/Sound/DSoundHelpers.h"

#include "arch/Host/SystemUtil.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* DRIVER_LIBRARY = "libasound.so";
constexpr int MIN_BUFFER_FRAMES = 65536 / BYTES_PER_FRAME;

constexpr float QUIETEST_VOLUME = 0.001f;
constexpr int LEVEL_PER_HALVING = 1000;
} // namespace

DSoundDevice::DSoundDevice()
{
    try
    {
        m_pCard = std::make_unique<SoundCard>(PREFSMAN->m_sSoundDevice);
    }
    catch (const CoreException& e)
    {
        CoreException::ThrowSilently("DirectSoundCreate (%s)", e.what());
    }

    // Logged once per run, however many devices are opened, and before the emulation check, so
    // that a rejected card is described too.
    static bool s_bDescribed = false;
    if (!std::exchange(s_bDescribed, true))
    {
        CStdStr sVersion;
        GetFileVersion(FindSystemFile(DRIVER_LIBRARY), sVersion);
        LOG->Info("DirectSound Driver: ALSA %s %s %s", m_pCard->GetOutput().GetName().c_str(), DRIVER_LIBRARY,
                  sVersion.c_str());
        LOG->Info("DirectSound sample rates: %i..%i %s", SoundVoice::MIN_SAMPLE_RATE, SoundVoice::MAX_SAMPLE_RATE,
                  "(continuous)");
    }
    if (IsEmulated())
        CoreException::ThrowSilently("Driver unusable (emulated device)");
}

DSoundStreamBuffer::DSoundStreamBuffer(DSoundDevice& device, int iWriteAheadFrames)
    : m_iBufferFrames(std::max(MIN_BUFFER_FRAMES, iWriteAheadFrames)), m_Voice(device.GetCard(), m_iBufferFrames),
      m_Staging(m_iBufferFrames * SOUND_CHANNELS), m_iWriteAhead(iWriteAheadFrames)
{
}

void DSoundStreamBuffer::SetVolume(float fVolume)
{
    // Anything not above the quietest volume, even NaN, becomes 0.001, which keeps the logarithm
    // finite. 0.5 gives a level of -1000, 0.25 gives -2000 and silence about -9966.
    const float fClamped = fVolume > QUIETEST_VOLUME ? std::min(fVolume, 1.0f) : QUIETEST_VOLUME;
    m_Voice.SetLevel(static_cast<int>(LEVEL_PER_HALVING * std::log2(fClamped)));
}

void DSoundStreamBuffer::Stop()
{
    m_Voice.Stop();
    // Only the extra goes; a write-ahead raised for the card's sake stays for the next sound.
    m_iWriteAhead -= std::exchange(m_iExtraWriteAhead, 0);
    m_iLastPlayCursor = m_iFramesWritten = 0;
}

std::span<int16_t> DSoundStreamBuffer::get_output_buf(int iChunkFrames)
{
    ASSERT(!buffer_locked);
    const SoundVoice::Cursors cursors = m_Voice.ReadCursors();
    // What was queued after the last fill. It needs the old play cursor, so it comes before the
    // exchange below.
    const int iFilledLastTime = cursors.iWritten - m_iLastPlayCursor;

    GiveBackExtraWriteahead(cursors.iPlay - std::exchange(m_iLastPlayCursor, cursors.iPlay));
    // While extra is outstanding neither check runs, so one underrun does not stretch the distance
    // again and again.
    if (m_iExtraWriteAhead == 0)
    {
        CheckWriteahead(cursors);
        CheckUnderrun(cursors, iFilledLastTime);
    }

    // With a write-ahead of 8192, 10000 frames written and the cursor at 5000, there is room for
    // 3192. After the write-ahead shrinks this can be negative, which also counts as no room.
    const int iRoom = m_iWriteAhead - (cursors.iWritten - cursors.iPlay);
    if (iRoom < iChunkFrames)
        return {};
    buffer_locked = true;
    return std::span(m_Staging).first(iRoom * SOUND_CHANNELS);
}

void DSoundStreamBuffer::release_output_buf(std::span<const int16_t> samples)
{
    m_Voice.Write(samples);
    m_iFramesWritten += samples.size() / SOUND_CHANNELS;
    buffer_locked = false;
}

void DSoundStreamBuffer::GiveBackExtraWriteahead(int iFramesPlayed)
{
    // With 600 extra and 512 frames played, 88 remain for later calls.
    const int iUsed = std::min(iFramesPlayed, m_iExtraWriteAhead);
    if (iUsed == 0)
        return;
    LOG->Trace("used %i of %i", iUsed, m_iExtraWriteAhead);
    m_iWriteAhead -= iUsed;
    m_iExtraWriteAhead -= iUsed;
}

void DSoundStreamBuffer::CheckWriteahead(const SoundVoice::Cursors& cursors)
{
    if (m_iWriteAhead >= cursors.iPrefetch)
        return;
    LOG->Trace("insufficient writeahead: wants %i (cursor at %i..%i), writeahead adjusted from %i to %i",
               cursors.iPrefetch, int(cursors.iPlay), int(cursors.iPlay + cursors.iPrefetch), m_iWriteAhead,
               cursors.iPrefetch);
    // Not counted as extra, so nothing takes it back.
    m_iWriteAhead = cursors.iPrefetch;
}

void DSoundStreamBuffer::CheckUnderrun(const SoundVoice::Cursors& cursors, int iFramesFilled)
{
    if (cursors.iMissed == 0)
        return;

    CStdStr sMessage = FormatString("underrun: %i..%i (%i) filled but cursor at %i..%i; missed it by %i",
                                    int(cursors.iWritten - iFramesFilled), int(cursors.iWritten), iFramesFilled,
                                    int(cursors.iPlay), int(cursors.iWritten + cursors.iMissed), cursors.iMissed);

    // 4096 frames filled and 500 missed call for 4596; a write-ahead of 4096 then gets 500 extra.
    // The cap keeps it within the loop. The extra can be assigned rather than added, since it is 0
    // whenever this runs.
    if (const int iNeeded = std::min(iFramesFilled + cursors.iMissed, m_iBufferFrames); iNeeded > m_iWriteAhead)
    {
        m_iExtraWriteAhead = iNeeded - m_iWriteAhead;
        m_iWriteAhead = iNeeded;
        sMessage += FormatString("; extended writeahead by %i to %i", m_iExtraWriteAhead, m_iWriteAhead);
    }
    LOG->Trace("%s", sMessage.c_str());
}
