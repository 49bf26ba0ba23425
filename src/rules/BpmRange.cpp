/*
 * Finds the lowest and highest known tempo and whether one is unknown.
 */
#include "rules/BpmRange.h"

#include <algorithm>

float BpmRange::GetMin() const
{
    constexpr float NONE_FOUND = 99999;
    float fMin = NONE_FOUND;
    for (float fBpm : m_vfBpms)
    {
        // UNKNOWN_BPM is -1 and would otherwise win as the lowest.
        if (fBpm != UNKNOWN_BPM)
            fMin = std::min(fMin, fBpm);
    }
    return fMin == NONE_FOUND ? 0 : fMin;
}

float BpmRange::GetMax() const
{
    // Starting at 0 leaves out UNKNOWN_BPM without a test.
    float fMax = 0;
    for (float fBpm : m_vfBpms)
        fMax = std::max(fMax, fBpm);
    return fMax;
}

bool BpmRange::IsSecret() const
{
    return std::ranges::find(m_vfBpms, UNKNOWN_BPM) != m_vfBpms.end();
}
