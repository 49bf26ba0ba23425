/*
 * Turns clock readings into local calendar fields, and those into text and back. The current time
 * comes from WallClock::Now, so freezing it also stops the dates that DateTime gives; that frozen
 * moment is the only state kept here. Day steps go through mktime and back through
 * WallClock::ToLocal, and the remaining functions look up or format names.
 */
#include "profile/DateTime.h"

#include "core/Assert.h"
#include "core/StringUtil.h"

#include <cstdio>
#include <optional>
#include <tuple>

namespace
{
constexpr int FIRST_YEAR = 1900;

constexpr const char* LAST_DAY_NAMES[NUM_LAST_DAYS] = {"Today",   "Yesterday", "Day2Ago", "Day3Ago",
                                                       "Day4Ago", "Day5Ago",   "Day6Ago"};
constexpr const char* DAY_OF_WEEK_NAMES[DAYS_IN_WEEK] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
constexpr const char* MONTH_NAMES[MONTHS_IN_YEAR] = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Empty while the real clock runs. Being optional, it leaves every time_t, 0 included, free to be
// frozen.
std::optional<std::time_t> g_FrozenTime;

CStdStr NameAt(std::span<const char* const> names, int iIndex)
{
    ASSERT(iIndex >= 0 && iIndex < std::ssize(names));
    return names[iIndex];
}

// The struct declares its seconds first, so comparing members in that order would rank by seconds.
// Here 2005-12-31 comes before 2006-01-01 because the year decides. The tuple holds references, so
// t must outlive it.
auto LargestUnitFirst(const DateTime& t)
{
    return std::tie(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}
} // namespace

DateTime DateTime::GetNowDateTime()
{
    const std::tm now = WallClock::ToLocal(WallClock::Now());
    return {now.tm_sec, now.tm_min, now.tm_hour, now.tm_mday, now.tm_mon, now.tm_year};
}

DateTime DateTime::GetNowDate()
{
    DateTime today = GetNowDateTime();
    today.tm_hour = today.tm_min = today.tm_sec = 0;
    return today;
}

// "2005-03-07 18:04:09", as printf's "%d-%02d-%02d %02d:%02d:%02d" would write it; a machine's records hold
// hundreds of thousands of these.
CStdStr DateTime::GetString() const
{
    CStdStr sText;
    AppendZeroPadded(sText, tm_year + FIRST_YEAR, 1);
    for (const int iField : {tm_mon + 1, tm_mday})
    {
        sText += '-';
        AppendZeroPadded(sText, iField, 2);
    }
    // FromString clears the time before it reads, so midnight comes back unchanged from the bare
    // date.
    if (tm_hour == 0 && tm_min == 0 && tm_sec == 0)
        return sText;
    for (const auto& [cSeparator, iField] : {std::pair(' ', tm_hour), std::pair(':', tm_min), std::pair(':', tm_sec)})
    {
        sText += cSeparator;
        AppendZeroPadded(sText, iField, 2);
    }
    return sText;
}

// "2005-03-07" fills three fields and succeeds with the time left at zero, while "2005-03" fills
// two and fails. After a failure the fields hold unconverted leftovers, so don't use them. Ranges
// aren't checked.
bool DateTime::FromString(const CStdStr& sDateTime)
{
    Init();
    // Nine digits always fit an int.
    constexpr int DATE_FIELDS = 3;
    if (std::sscanf(sDateTime.c_str(), "%9d-%9d-%9d %9d:%9d:%9d", &tm_year, &tm_mon, &tm_mday, &tm_hour, &tm_min,
                    &tm_sec) < DATE_FIELDS)
        return false;
    // The text has the full year and months from 1: 2005-03 becomes 105 and 2.
    tm_year -= FIRST_YEAR;
    tm_mon -= 1;
    return true;
}

bool DateTime::operator<(const DateTime& other) const
{
    return LargestUnitFirst(*this) < LargestUnitFirst(other);
}

std::time_t WallClock::Now()
{
    return g_FrozenTime ? *g_FrozenTime : std::time(nullptr);
}

std::tm WallClock::ToLocal(std::time_t time)
{
    std::tm local{};
    // localtime_r gives null for a time whose year doesn't fit; the result is then all zero.
    return localtime_r(&time, &local) ? local : std::tm{};
}

void WallClock::Freeze(std::time_t time)
{
    g_FrozenTime = time;
}

void WallClock::Release()
{
    g_FrozenTime.reset();
}

std::tm AddDays(std::tm start, int iDays)
{
    // The day may leave its month, as mktime normalises it: March 1 less one day is day 0, which
    // becomes the last of February.
    start.tm_mday += iDays;
    // Makes mktime find out whether summer time holds on the new day. The old day's flag would
    // move the hour by one across a change.
    start.tm_isdst = -1;
    return WallClock::ToLocal(std::mktime(&start));
}

std::tm GetYesterday(const std::tm& start)
{
    return AddDays(start, -1);
}

int GetDayOfWeek(const std::tm& time)
{
    const int iDayOfWeek = time.tm_wday;
    ASSERT(iDayOfWeek < DAYS_IN_WEEK);
    return iDayOfWeek;
}

std::tm GetNextSunday(const std::tm& start)
{
    // From a Wednesday, day 3, this adds 4 days; from a Sunday, day 0, it adds 7.
    return AddDays(start, DAYS_IN_WEEK - GetDayOfWeek(start));
}

CStdStr LastDayToString(int iDaysAgo)
{
    return NameAt(LAST_DAY_NAMES, iDaysAgo);
}

CStdStr DayOfWeekToString(int iDayOfWeek)
{
    return NameAt(DAY_OF_WEEK_NAMES, iDayOfWeek);
}

CStdStr MonthToString(int iMonth)
{
    return NameAt(MONTH_NAMES, iMonth);
}

CStdStr HourInDayToString(int iHour)
{
    return FormatString("Hour%02d", iHour);
}

CStdStr LastWeekToString(int iWeeksAgo)
{
    switch (iWeeksAgo)
    {
    case 0: return "ThisWeek";
    case 1: return "LastWeek";
    default: return FormatString("Week%02dAgo", iWeeksAgo);
    }
}

CStdStr DayInYearToString(int iDayInYear)
{
    return FormatString("DayInYear%03d", iDayInYear);
}

int StringToDayInYear(const CStdStr& sDayInYear)
{
    int iDayInYear = 0;
    // %d reads decimal in spite of leading zeros, so "DayInYear012" gives 12.
    return std::sscanf(sDayInYear.c_str(), "DayInYear%d", &iDayInYear) == 1 ? iDayInYear : -1;
}
