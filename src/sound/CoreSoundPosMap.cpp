#include "sound/CoreSoundPosMap.h"

#include "core/CoreLog.h"
#include "sound/OnceASecond.h"

#include <cinttypes>

namespace
{
constexpr int64_t HISTORY_FRAMES = 100000;
}

void CoreSoundPosMap::Insert(int64_t iDriverFrame, int iSourceFrame, int iFrames)
{
    if (!m_Queue.empty())
    {
        Record& last = m_Queue.back();
        if (last.iDriverFrame + last.iFrames == iDriverFrame && last.iSourceFrame + last.iFrames == iSourceFrame)
        {
            last.iFrames += iFrames;
            return;
        }
    }
    m_Queue.push_back({iDriverFrame, iSourceFrame, iFrames});
    Cleanup();
}

void CoreSoundPosMap::Cleanup()
{
    int64_t iTotal = 0;
    for (const Record& record : m_Queue)
        iTotal += record.iFrames;

    while (m_Queue.size() >= 2 && iTotal - m_Queue.front().iFrames > HISTORY_FRAMES)
    {
        iTotal -= m_Queue.front().iFrames;
        m_Queue.pop_front();
    }
}

int64_t CoreSoundPosMap::Search(int64_t iDriverFrame, bool* pbApproximate) const
{
    const Record* pClosest = nullptr;
    int64_t iClosestDistance = INT64_MAX;
    int64_t iClosestFrame = 0;
    for (const Record& record : m_Queue)
    {
        const int64_t iOffset = iDriverFrame - record.iDriverFrame;
        if (iOffset >= 0 && iOffset < record.iFrames)
            return record.iSourceFrame + iOffset;

        const int64_t iEdge = iOffset < 0 ? 0 : record.iFrames;
        if (const int64_t iDistance = std::abs(iOffset - iEdge); iDistance < iClosestDistance)
        {
            pClosest = &record;
            iClosestDistance = iDistance;
            iClosestFrame = record.iSourceFrame + iEdge;
        }
    }

    static OnceASecond s_Report;
    if (pClosest && s_Report.IsDue())
        LOG->Trace("Approximate sound time: driver frame %" PRId64 ", m_Queue frame %" PRId64 "..%" PRId64
                   " (dist %" PRId64 "), closest position is %" PRId64,
                   iDriverFrame, pClosest->iDriverFrame, pClosest->iDriverFrame + pClosest->iFrames, iClosestDistance,
                   iClosestFrame);
    if (pbApproximate)
        *pbApproximate = true;
    return iClosestFrame;
}
