/*
 * Write fills a ring of samples, and the card's thread mixes from it at the card's rate. Positions
 * are in ticks, CARD_RATE to a frame of the voice, so that a card frame advances m_iTick by
 * exactly m_iRate, without rounding. MixInto records which card frames played which ticks as runs,
 * and GetFrameAt uses them to turn a card frame back into a frame of the voice. The card's mutex
 * guards this; Render holds it while calling MixInto, which therefore must not lock.
 */
#include "arch/Host/SoundVoice.h"

#include "arch/Host/SoundCard.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int CARD_RATE = AlsaOutput::SAMPLE_RATE;
constexpr int CHANNELS = AlsaOutput::CHANNELS;

// The play cursor is the frame being heard, but trails the mixing by no more than this. A wireless headset can be
// further behind than a driver's whole buffer is long.
constexpr int MAX_PLAY_CURSOR_LAG = CARD_RATE * 40 / 1000;

// The card may take this much at one go.
constexpr int BURST_FRAMES = CARD_RATE * 20 / 1000;

constexpr int INTERPOLATION_LOOKAHEAD = 2;
} // namespace

SoundVoice::SoundVoice(SoundCard& card, int iBufferFrames)
    : m_Card(card), m_Buffer(iBufferFrames * CHANNELS), m_iRate(CARD_RATE)
{
    // NoteRun never exceeds this, so it takes no memory on the card's thread.
    m_Runs.reserve(MAX_RUNS);
}

SoundVoice::~SoundVoice()
{
    // The card must not keep a pointer to a voice that is gone.
    Stop();
}

void SoundVoice::SetSampleRate(int iRate)
{
    const std::lock_guard lock(m_Card.m_Mutex);
    m_iRate = iRate;
}

void SoundVoice::SetLevel(int iLevel)
{
    const std::lock_guard lock(m_Card.m_Mutex);
    // The level is in hundredths of a decibel: -600 gives a gain of about 0.5.
    m_fGain = std::pow(10.0f, iLevel / 2000.0f);
}

void SoundVoice::Play()
{
    const std::lock_guard lock(m_Card.m_Mutex);
    // A voice listed twice would be mixed twice and run at double speed.
    if (std::ranges::count(m_Card.m_PlayingVoices, this) == 0)
        m_Card.m_PlayingVoices.push_back(this);
}

void SoundVoice::Stop()
{
    const std::lock_guard lock(m_Card.m_Mutex);
    std::erase(m_Card.m_PlayingVoices, this);
    m_iWritten = m_iTick = m_iMissed = 0;
    m_Runs.clear();
}

void SoundVoice::Write(std::span<const int16_t> samples)
{
    const std::lock_guard lock(m_Card.m_Mutex);
    // With a ring of 1000 frames and 990 written, 30 more go 10 at the end and 20 at the start.
    // The span may not be longer than the ring.
    const size_t iStart = m_iWritten * CHANNELS % m_Buffer.size();
    const size_t iFirst = std::min(samples.size(), m_Buffer.size() - iStart);
    std::ranges::copy(samples.first(iFirst), m_Buffer.begin() + iStart);
    std::ranges::copy(samples.subspan(iFirst), m_Buffer.begin());
    m_iWritten += samples.size() / CHANNELS;
}

SoundVoice::Cursors SoundVoice::ReadCursors()
{
    const std::lock_guard lock(m_Card.m_Mutex);
    const int64_t iCardFrame =
        std::max(m_Card.m_Output.GetFramesHeard(), m_Card.m_iFramesRendered - MAX_PLAY_CURSOR_LAG);
    // The prefetch is 60 ms in the voice's frames, 1323 at a rate of 22050. Missed frames are
    // reported once and then reset.
    return {.iPlay = GetFrameAt(iCardFrame),
            .iWritten = m_iWritten,
            .iPrefetch = (MAX_PLAY_CURSOR_LAG + BURST_FRAMES) * m_iRate / CARD_RATE,
            .iMissed = std::exchange(m_iMissed, 0)};
}

int64_t SoundVoice::GetFramesHeard() const
{
    const std::lock_guard lock(m_Card.m_Mutex);
    return GetFrameAt(m_Card.m_Output.GetFramesHeard());
}

int64_t SoundVoice::GetFrameAt(int64_t iCardFrame) const
{
    if (m_Runs.empty())
        return 0;
    // Finds the first run that starts later and steps back to the one before. The clamp holds the
    // position at that run's end during a gap.
    auto run = std::ranges::upper_bound(m_Runs, iCardFrame, {}, &Run::iFirstCardFrame);
    if (run != m_Runs.begin())
        --run;
    const int64_t iCardFramesIn = std::clamp<int64_t>(iCardFrame - run->iFirstCardFrame, 0, run->iCardFrames);
    return (run->iFirstTick + iCardFramesIn * m_iRate) / CARD_RATE;
}

void SoundVoice::MixInto(std::span<float> sums)
{
    // Interpolation reads two frames ahead, so resampling stops that far short of what is written.
    const int64_t iEndTick = (m_iWritten - (m_iRate == CARD_RATE ? 0 : INTERPOLATION_LOOKAHEAD)) * CARD_RATE;
    const int64_t iFirstTick = m_iTick;
    const int iWanted = sums.size() / CHANNELS;

    int iFrame = 0;
    for (; iFrame < iWanted && m_iTick < iEndTick; ++iFrame, m_iTick += m_iRate)
    {
        for (int c = 0; c < CHANNELS; ++c)
            sums[iFrame * CHANNELS + c] += Interpolate(c) * m_fGain;
    }

    m_iMissed += (iWanted - iFrame) * m_iRate / CARD_RATE;
    if (iFrame > 0)
        NoteRun(iFrame, iFirstTick);
}

float SoundVoice::GetSample(int64_t iFrame, int iChannel) const
{
    // The spline at frame 0 asks for frame -1, which counts as silence.
    return iFrame < 0 ? 0 : m_Buffer[(iFrame * CHANNELS + iChannel) % m_Buffer.size()];
}

// A Catmull-Rom spline through the four nearest samples.
float SoundVoice::Interpolate(int iChannel) const
{
    const int64_t iFrame = m_iTick / CARD_RATE;
    const float t = static_cast<float>(m_iTick % CARD_RATE) / CARD_RATE;
    const float b = GetSample(iFrame, iChannel);
    if (t == 0)
        return b;

    const float a = GetSample(iFrame - 1, iChannel);
    const float c = GetSample(iFrame + 1, iChannel);
    const float d = GetSample(iFrame + 2, iChannel);
    // Gives b at t = 0 and c at t = 1; for 0, 0, 100, 100 the middle is 50.
    return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

void SoundVoice::NoteRun(int iCardFrames, int64_t iFirstTick)
{
    const int64_t iCardFrame = m_Card.m_iFramesRendered;
    // A run goes on only if it reached this block's first frame; a shortfall before it starts a
    // new one.
    if (!m_Runs.empty() && m_Runs.back().iFirstCardFrame + m_Runs.back().iCardFrames == iCardFrame)
    {
        m_Runs.back().iCardFrames += iCardFrames;
        return;
    }

    const int64_t iHeard = m_Card.m_Output.GetFramesHeard();
    // Keep the run being heard and those after it.
    const auto iNotBegun =
        std::ranges::find_if(m_Runs, [&](const Run& run) { return run.iFirstCardFrame > iHeard; }) - m_Runs.begin();
    // With runs from 0, 1000 and 2000 and frame 1500 heard, iNotBegun is 2, so only the first is
    // dropped.
    m_Runs.erase(m_Runs.begin(), m_Runs.begin() + std::max<ptrdiff_t>(iNotBegun - 1, 0));
    if (m_Runs.size() == MAX_RUNS)
        m_Runs.erase(m_Runs.begin());
    m_Runs.push_back({iCardFrame, iCardFrames, iFirstTick});
}
