/*
 * Splits the source's interleaved samples into one float queue per channel, runs each through its
 * own libresample handle and interleaves the results again. Read drives this by asking Process for
 * output first and calling Fill only when none comes. Reset must have run before, since it creates
 * the handles.
 */
#include "sound/CoreSoundReader_Resample_Good.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <libresample.h>

namespace
{
constexpr int BLOCK_FRAMES = 4096;
constexpr double FACTOR_MARGIN = 0.1;
} // namespace

void CoreSoundReader_Resample_Good::CloseHandle::operator()(void* pHandle) const
{
    resample_close(pHandle);
}

double CoreSoundReader_Resample_Good::GetFactor() const
{
    return static_cast<double>(GetSampleRate()) / GetSourceRate();
}

void CoreSoundReader_Resample_Good::Reset()
{
    if (const double fFactor = GetFactor(); fFactor != m_fTemplateFactor)
    {
        // A factor of 1 allows 0.9 to 1.1. Below 0.2 the lower bound is half the factor, as
        // subtracting the margin could reach 0 or less: 0.1 gives 0.05 to 0.2.
        m_Template.reset(
            resample_open(m_bHighQuality, std::max(fFactor - FACTOR_MARGIN, fFactor / 2), fFactor + FACTOR_MARGIN));
        m_fTemplateFactor = fFactor;
    }

    m_bSourceEnded = false;
    m_Channels.resize(GetNumChannels());
    // Replaces both the filter's history and the queued input, so nothing from before a seek is
    // heard.
    for (Channel& channel : m_Channels)
        channel = {Handle(resample_dup(m_Template.get())), {}};
}

bool CoreSoundReader_Resample_Good::Fill()
{
    const size_t iChannels = m_Channels.size();
    std::vector<int16_t> samples(BLOCK_FRAMES * iChannels);
    const int iBytes = ReadSource(samples.data(), samples.size() * BYTES_PER_SAMPLE);
    if (iBytes < 0)
        return false;

    const size_t iSamples = iBytes / BYTES_PER_SAMPLE;
    // A short block counts as the last one, so a source must fill the request unless it is at its
    // end.
    m_bSourceEnded = iSamples < samples.size();
    for (size_t c = 0; c < iChannels; ++c)
    {
        for (size_t i = c; i < iSamples; i += iChannels)
            m_Channels[c].input.push_back(samples[i]);
    }
    return true;
}

// Called even without input, since the library holds back the output that did not fit last time.
int CoreSoundReader_Resample_Good::Process(int16_t* pSamples, int iFrames)
{
    float output[BLOCK_FRAMES];
    int iProduced = 0;
    for (size_t c = 0; c < m_Channels.size(); ++c)
    {
        Channel& r = m_Channels[c];
        ASSERT(r.resamp);
        int iUsed = 0;
        // All channels get equal input and the same factor, so they yield equal counts and the
        // last one can stand for all.
        iProduced = resample_process(r.resamp.get(), GetFactor(), r.input.data(), r.input.size(), m_bSourceEnded,
                                     &iUsed, output, std::min(iFrames, BLOCK_FRAMES));
        if (iProduced < 0)
            CoreException::Throw("Unexpected resample_process return value: -1");

        // Input not yet used stays queued for the next call.
        r.input.erase(r.input.begin(), r.input.begin() + iUsed);
        for (int i = 0; i < iProduced; ++i)
            pSamples[i * m_Channels.size() + c] =
                static_cast<int16_t>(std::clamp<float>(output[i], INT16_MIN, INT16_MAX));
    }
    return iProduced;
}

int CoreSoundReader_Resample_Good::Read(char* pBuffer, unsigned iBytes)
{
    ASSERT(m_Template);
    const int iChannels = m_Channels.size();
    const int iWanted = iBytes / BYTES_PER_SAMPLE / iChannels;
    int iDone = 0;
    while (iDone < iWanted)
    {
        const int iProduced = Process(reinterpret_cast<int16_t*>(pBuffer) + iDone * iChannels, iWanted - iDone);
        iDone += iProduced;
        if (iProduced > 0)
            continue;
        // Tested only after Process gave nothing, so the filter's tail is played out first.
        if (m_bSourceEnded)
            break;
        if (!Fill())
            return -1;
    }
    return iDone * iChannels * BYTES_PER_SAMPLE;
}
