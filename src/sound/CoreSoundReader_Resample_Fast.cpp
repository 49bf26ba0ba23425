/*
 * Alternates between draining the resampler and feeding it from the source until the buffer is
 * full.
 */
#include "sound/CoreSoundReader_Resample_Fast.h"

void CoreSoundReader_Resample_Fast::Reset()
{
    m_Resampler.SetInputSampleRate(GetSourceRate());
    m_Resampler.SetOutputSampleRate(GetSampleRate());
    m_Resampler.SetChannels(GetNumChannels());
    m_Resampler.reset();
}

int CoreSoundReader_Resample_Fast::Read(char* pBuffer, unsigned iBytes)
{
    unsigned iDone = 0;
    while (iDone < iBytes)
    {
        const int iGot = m_Resampler.read(pBuffer + iDone, iBytes - iDone);
        // Taken as the end of the sound, not as an error: what was gathered so far is returned.
        if (iGot < 0)
            break;
        iDone += iGot;
        if (iGot > 0)
            continue;

        const int iInput = ReadSource(m_Input.data(), sizeof(m_Input));
        if (iInput < 0)
            return -1;
        // Reading goes on after this, so that samples still held are delivered.
        if (iInput == 0)
            m_Resampler.eof();
        else
            m_Resampler.write(m_Input.data(), iInput);
    }
    return iDone;
}
