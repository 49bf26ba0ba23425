#include "arch/Host/EventClock.h"

namespace
{
// Beyond the usual wait for the input thread and the grain of the source's clock, so that our finer stamps stay.
constexpr int64_t CLEARLY_EARLIER_MICROSECONDS = 3000;
// A source counts whole milliseconds, so its time on our clock may lie this much before the event.
constexpr int64_t SOURCE_GRAIN_MICROSECONDS = 2000;
// How much of the way towards a slower event the tie moves at each one.
constexpr int64_t FOLLOW_DIVISOR = 4;
} // namespace

CoreTimer EventClock::Date(uint32_t iSourceMilliseconds, const CoreTimer& received)
{
    // The difference as a signed number survives the wrap of the source's clock.
    const auto iStep = static_cast<int32_t>(iSourceMilliseconds - m_iLastSourceMilliseconds);
    m_iSourceMicroseconds =
        m_bTied ? m_iSourceMicroseconds + int64_t{iStep} * 1000 : int64_t{iSourceMilliseconds} * 1000;
    m_iLastSourceMilliseconds = iSourceMilliseconds;

    const int64_t iReceived = received.GetMicroseconds();
    const int64_t iOffset = iReceived - m_iSourceMicroseconds;
    if (!m_bTied || iOffset <= m_iOffset)
    {
        Tie(iOffset);
        return received;
    }

    const int64_t iMade = m_iSourceMicroseconds + m_iOffset;
    if (iMade < m_iQuiet - SOURCE_GRAIN_MICROSECONDS)
    {
        Tie(iOffset);
        return received;
    }
    if (iReceived - iMade > CLEARLY_EARLIER_MICROSECONDS)
        return CoreTimer::FromMicroseconds(iMade);

    m_iOffset += (iOffset - m_iOffset) / FOLLOW_DIVISOR;
    return received;
}

void EventClock::Tie(int64_t iOffset)
{
    m_iOffset = iOffset;
    m_bTied = true;
}
