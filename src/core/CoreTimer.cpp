/*
 * Timers here are counts of microseconds from one steady clock, whose origin is fixed by the first
 * call to GetMicrosecondsSinceStart. A default-constructed CoreTimer reads that clock, so it
 * stands for the present in ReadClock and SecondsSince. GetLocalTimeNow reads the system's
 * calendar clock instead, which can be set back.
 */
#include "core/CoreTimer.h"

#include "core/MathUtil.h"

#include <chrono>
#include <cmath>
#include <thread>

uint64_t GetMicrosecondsSinceStart()
{
    using namespace std::chrono;
    // Starting 1 us early makes even the first reading at least 1, as 0 means that no time is
    // known.
    static const auto start = steady_clock::now() - 1us;
    return duration_cast<microseconds>(steady_clock::now() - start).count();
}

void CoreTimer::ReadClock(int& iSeconds, int& iMicroseconds)
{
    const CoreTimer now;
    iSeconds = static_cast<int>(now.m_iMicroseconds / MICROSECONDS_PER_SECOND);
    iMicroseconds = static_cast<int>(now.m_iMicroseconds % MICROSECONDS_PER_SECOND);
}

float CoreTimer::GetTimeSinceStart()
{
    return CoreZeroTimer.SecondsSince();
}

float CoreTimer::SecondsBetween(const CoreTimer& a, const CoreTimer& b)
{
    // Subtracting as integers keeps long uptimes exact; only the difference is rounded to a float.
    return static_cast<float>(static_cast<double>(a.m_iMicroseconds - b.m_iMicroseconds) / MICROSECONDS_PER_SECOND);
}

void CoreTimer::SetNow()
{
    m_iMicroseconds = static_cast<int64_t>(GetMicrosecondsSinceStart());
}

float CoreTimer::SecondsSince() const
{
    return SecondsBetween(CoreTimer(), *this);
}

float CoreTimer::GetDeltaAndReset()
{
    // One reading ends this interval and starts the next, so no time is lost between calls.
    const CoreTimer previous = *this;
    SetNow();
    return Minus(previous);
}

CoreTimer CoreTimer::Plus(float fSeconds) const
{
    // Rounding down keeps the fraction positive: -0.25 becomes -1 s and 750000 us.
    const double fWhole = std::floor(fSeconds);
    const double fMicroseconds = std::floor((fSeconds - fWhole) * MICROSECONDS_PER_SECOND);

    CoreTimer result(TruncateToInt(static_cast<float>(fWhole)), TruncateToInt(static_cast<float>(fMicroseconds)));
    result.m_iMicroseconds += m_iMicroseconds;
    return result;
}

CoreTimer CoreTimer::HalfAgo() const
{
    return Plus(SecondsSince() * -0.5f);
}

void SleepMicroseconds(unsigned iMicroseconds)
{
    const std::chrono::milliseconds duration(iMicroseconds / 1000);
    if (duration.count() == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(duration);
}

std::tm GetLocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
