#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

// A point in time on the monotonic clock, counted in microseconds from the clock's first reading. A new timer
// holds the present. The zero timer means that no time is known; the clock never gives it.
class CoreTimer
{
public:
    CoreTimer() { SetNow(); }
    constexpr CoreTimer(int iSeconds, int iMicroseconds)
        : m_iMicroseconds(iSeconds * MICROSECONDS_PER_SECOND + iMicroseconds)
    {
    }

    static void ReadClock(int& iSeconds, int& iMicroseconds);
    static float GetTimeSinceStart();

    // a - b
    static float SecondsBetween(const CoreTimer& a, const CoreTimer& b);

    void SetNow();
    void SetZero() { m_iMicroseconds = 0; }
    bool IsZero() const { return m_iMicroseconds == 0; }

    // Negative for a time in the future.
    float SecondsSince() const;
    float GetDeltaAndReset();

    float Minus(const CoreTimer& other) const { return SecondsBetween(*this, other); }
    [[nodiscard]] CoreTimer Plus(float fSeconds) const;

    // A time before this one by half of what has passed since.
    [[nodiscard]] CoreTimer HalfAgo() const;

    // Exact, for arithmetic that seconds in a float would round.
    static constexpr CoreTimer FromMicroseconds(int64_t iMicroseconds)
    {
        return CoreTimer(static_cast<int>(iMicroseconds / MICROSECONDS_PER_SECOND),
                         static_cast<int>(iMicroseconds % MICROSECONDS_PER_SECOND));
    }
    int64_t GetMicroseconds() const { return m_iMicroseconds; }

    auto operator<=>(const CoreTimer&) const = default;

private:
    static constexpr int64_t MICROSECONDS_PER_SECOND = 1'000'000;

    int64_t m_iMicroseconds;
};

inline constexpr CoreTimer CoreZeroTimer(0, 0);

// Never runs backwards and is never 0.
uint64_t GetMicrosecondsSinceStart();

// Sleeps for whole milliseconds; less than one only yields.
void SleepMicroseconds(unsigned iMicroseconds);

// The calendar date and time.
std::tm GetLocalTimeNow();
