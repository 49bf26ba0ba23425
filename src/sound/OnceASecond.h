#pragma once

#include "core/CoreTimer.h"

#include <atomic>

// Keeps a trace that could be written in every frame from flooding the log. Any thread may ask.
class OnceASecond
{
public:
    bool IsDue()
    {
        const uint64_t iNow = GetMicrosecondsSinceStart();
        if (iNow < m_iNextTime)
            return false;
        m_iNextTime = iNow + 1'000'000;
        return true;
    }

private:
    std::atomic<uint64_t> m_iNextTime = 0;
};
