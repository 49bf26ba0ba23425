/*
 * Mixes up to MAX_SOUNDS sounds from queues of decoded blocks. StartMixing fills a free slot and
 * decodes the first blocks itself, the decode thread keeps the queue topped up, and Mix empties it
 * into the output. A slot goes from STOPPED to PLAYING, to DRAINING when the data end, to
 * RELEASING when the sound is let go, and back to STOPPED in Mix. These states, not a lock, pass
 * the slot between the mixing thread and the others; the mutex only keeps decoding and release
 * apart.
 */
#include "arch/Sound/CoreSound_Generic_Software.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "sound/CoreSoundBase.h"
#include "sound/CoreSoundManager.h"

#include <algorithm>

namespace
{
// Enough to ride out a slow disk.
constexpr int MIN_STREAMING_FRAMES = 32768;

// A pass decodes twice what plays between two passes, so that a queue fills without one sound holding up the rest.
constexpr int DECODE_INTERVAL_FRAMES = 512;
constexpr int FRAMES_PER_PASS = 2 * DECODE_INTERVAL_FRAMES;
// Eight blocks are 2048 frames. Below this level a pass goes on decoding past its usual share.
constexpr int LOW_WATER_BLOCKS = 8;
} // namespace

bool CoreSound_Generic_Software::MixingSlot::IsAudible() const
{
    // Read once, so that both comparisons see the same state even if another thread changes it.
    const State now = state;
    return now == PLAYING || now == DRAINING;
}

CoreSound_Generic_Software::~CoreSound_Generic_Software()
{
    m_DecodeThread.Stop();
    // The maximum avoids dividing by zero when no Mix call was ahead.
    LOG->Info("Mixing %f ahead in %i Mix() calls",
              static_cast<double>(m_iTotalFramesAhead) / std::max(m_iMixCallsAhead, 1), m_iMixCallsAhead);
}

void CoreSound_Generic_Software::SetDecodeBufferSize(int iFrames)
{
    ASSERT(!m_DecodeThread.IsCreated());
    m_iFramesToBuffer = iFrames;
}

void CoreSound_Generic_Software::StartDecodeThread()
{
    ASSERT(!m_DecodeThread.IsCreated());
    m_DecodeThread.Start("Decode thread", ThreadRole::DECODING, DECODE_INTERVAL_FRAMES * 1'000'000 / MIX_SAMPLE_RATE,
                         [this] { DecodeAhead(); });
}

void CoreSound_Generic_Software::StartMixing(CoreSoundBase* snd)
{
    const auto pSlot = std::ranges::find_if(m_Slots, [](const MixingSlot& slot) { return slot.state == STOPPED; });
    if (pSlot == m_Slots.end())
        return;

    // No lock is needed here: the decode thread and Mix pass over a STOPPED slot. The state must
    // therefore be stored last, once everything else is in place.
    pSlot->pSound = snd;
    pSlot->iSoundID = snd->GetID();
    pSlot->startTime = snd->GetStartTime();
    pSlot->fVolume = snd->GetVolume();

    const int iFrames = std::max(m_iFramesToBuffer, snd->IsStreamingFromDisk() ? MIN_STREAMING_FRAMES : 0);
    // 4096 frames give 17 blocks, and a streamed sound's 32768 give 129.
    pSlot->blocks.Resize(iFrames / BLOCK_FRAMES + 1);

    bool bMore = true;
    // At most 4096 frames, or 16 blocks, are decoded in the caller's thread. The decode thread
    // adds the rest, so starting a streamed sound does not wait for its whole queue.
    for (int iQueued = 0; bMore && iQueued < std::min(iFrames, PREBUFFER_FRAMES); iQueued += BLOCK_FRAMES)
        bMore = DecodeBlock(*pSlot);
    pSlot->state = bMore ? PLAYING : DRAINING;
}

void CoreSound_Generic_Software::StopMixing(CoreSoundBase* snd)
{
    const auto pSlot = std::ranges::find(m_Slots, snd, &MixingSlot::pSound);
    if (pSlot == m_Slots.end())
        LOG->Trace("not stopping a sound because it's not playing");
    else
        Release(*pSlot);
}

void CoreSound_Generic_Software::Release(MixingSlot& slot)
{
    // Waits until the decode thread has finished its pass, as it may be using the sound. Mix may
    // still be reading the blocks, so the slot becomes RELEASING and cannot be taken and resized
    // until Mix has let go of it.
    const CoreMutexLock lock(m_Mutex);
    slot.pSound = nullptr;
    slot.state = RELEASING;
}

void CoreSound_Generic_Software::Update(float)
{
    for (MixingSlot& slot : m_Slots)
    {
        // The last block is queued before the state turns to DRAINING, so an empty queue in that
        // state means that everything has been mixed.
        if (slot.state != DRAINING || slot.blocks.GetReadable() > 0)
            continue;
        CoreSoundBase* pSound = slot.pSound;
        Release(slot);
        pSound->SoundIsFinishedPlaying();
    }
    ReportUnderruns();
}

void CoreSound_Generic_Software::ReportUnderruns()
{
    if (m_iNewUnderruns == 0 || !m_UnderrunReport.IsDue())
        return;
    // Fetches and clears in one step, so that underruns counted by the mixer in the meantime are
    // kept for the next report.
    const int iUnderruns = m_iNewUnderruns.exchange(0);
    LOG->SetKeyedLine("GenericMixingUnderruns", "Mixing underruns: %i", iUnderruns);
    LOG->Trace("Mixing underruns: %i", iUnderruns);
}

bool CoreSound_Generic_Software::DecodeBlock(MixingSlot& slot)
{
    SoundBlock block{};
    const bool bMore =
        slot.pSound->GetDataToPlay(block.samples.data(), BLOCK_FRAMES, block.iSourceFrame, block.iFrames);
    if (block.iFrames > 0)
        slot.blocks.write(&block, 1);
    return bMore;
}

void CoreSound_Generic_Software::DecodeAhead()
{
    const CoreMutexLock lock(m_Mutex);
    for (MixingSlot& slot : m_Slots)
    {
        if (!slot.IsAudible())
            continue;
        // Mix reads this copy and so does not have to touch the sound, which may be released at
        // any moment.
        slot.fVolume = slot.pSound->GetVolume();
        TopUp(slot);
    }
}

void CoreSound_Generic_Software::TopUp(MixingSlot& slot)
{
    // Decodes four blocks, then goes on only while fewer than eight are queued. A queue of two
    // grows to six and then to eight, if nothing is mixed meanwhile; one that already holds eight
    // gets four more, room permitting.
    for (int iQueued = 0; slot.state == PLAYING && slot.blocks.GetWritable() > 0; iQueued += BLOCK_FRAMES)
    {
        if (iQueued >= FRAMES_PER_PASS && slot.blocks.GetReadable() >= LOW_WATER_BLOCKS)
            return;
        if (!DecodeBlock(slot))
            slot.state = DRAINING;
    }
}

void CoreSound_Generic_Software::Mix(int16_t* pBuffer, int iFrames, int64_t iFrameNumber, int64_t iCurrentFrame)
{
    ASSERT_M(m_DecodeThread.IsCreated(), "CoreSound_Generic_Software::StartDecodeThread() was never called");
    if (const int64_t iAhead = iFrameNumber - iCurrentFrame + iFrames; iAhead > 0)
    {
        m_iTotalFramesAhead += iAhead;
        ++m_iMixCallsAhead;
    }

    for (MixingSlot& slot : m_Slots)
    {
        if (slot.state == RELEASING)
            slot.state = STOPPED;
        else if (slot.IsAudible() && MixSlot(slot, iFrames, iFrameNumber, iCurrentFrame) < iFrames &&
                 slot.state == PLAYING)
            ++m_iNewUnderruns;
    }

    std::fill_n(pBuffer, iFrames * SOUND_CHANNELS, 0);
    m_Accumulator.read(pBuffer);
}

int CoreSound_Generic_Software::MixSlot(MixingSlot& slot, int iFrames, int64_t iFrameNumber, int64_t iCurrentFrame)
{
    int iDone = 0;
    // With the current frame unknown, the start time cannot be placed in the buffer and the sound
    // is mixed in at once.
    if (!slot.startTime.IsZero() && iCurrentFrame != -1)
    {
        iDone = CountLeadingSilence(slot.startTime, MIX_SAMPLE_RATE, iFrameNumber - iCurrentFrame, iFrames);
        if (iDone < iFrames)
            slot.startTime.SetZero();
    }

    while (iDone < iFrames)
    {
        SoundBlock* pBlock = slot.blocks.Peek();
        if (!pBlock)
            break;

        // Takes what is left of the block or of the buffer, whichever is less. With 100 silent
        // frames in a buffer of 1024, three blocks of 256 reach frame 868 and the fourth gives
        // 156; its other 100 wait for the next call.
        const int iCount = std::min(pBlock->iFrames - pBlock->iFramesMixed, iFrames - iDone);
        m_Accumulator.write(&pBlock->samples[pBlock->iFramesMixed * SOUND_CHANNELS], iCount * SOUND_CHANNELS,
                            slot.fVolume, iDone * SOUND_CHANNELS);
        // Records which source frames these output frames carry, so that a position on the
        // driver's clock can be traced back to the sound.
        SOUNDMAN->CommitPlayingPosition(slot.iSoundID, iFrameNumber + iDone,
                                        pBlock->iSourceFrame + pBlock->iFramesMixed, iCount);

        iDone += iCount;
        pBlock->iFramesMixed += iCount;
        if (pBlock->iFramesMixed == pBlock->iFrames)
            slot.blocks.Pop();
    }
    return iDone;
}
