#pragma once

#include "core/CStdStr.h"

#include <ctime>

constexpr int HOURS_IN_DAY = 24;
constexpr int DAYS_IN_WEEK = 7;
constexpr int DAYS_IN_YEAR = 366; // of the longest year
constexpr int MONTHS_IN_YEAR = 12;
constexpr int NUM_LAST_DAYS = 7;
constexpr int NUM_LAST_WEEKS = 52;

// A local date and time of day. The fields mean what those of std::tm do. All zero is "unset", and a time of
// 00:00:00 makes it a plain date.
struct DateTime
{
    int tm_sec = 0;
    int tm_min = 0;
    int tm_hour = 0;
    int tm_mday = 0; // from 1
    int tm_mon = 0;  // from 0
    int tm_year = 0; // since 1900

    void Init() { *this = DateTime(); }

    static DateTime GetNowDateTime();
    static DateTime GetNowDate();

    // "2005-03-07" or "2005-03-07 18:04:09".
    CStdStr GetString() const;
    bool FromString(const CStdStr& sDateTime);

    bool operator==(const DateTime& other) const = default;
    bool operator<(const DateTime& other) const;
};

// The clock behind every date that the game records.
namespace WallClock
{
std::time_t Now();
std::tm ToLocal(std::time_t time);

// Stops the clock at a given moment, so that tests can cross days and years, until Release.
void Freeze(std::time_t time);
void Release();
} // namespace WallClock

// Steps by calendar days: the time of day is kept when summer time begins or ends.
std::tm AddDays(std::tm start, int iDays);
std::tm GetYesterday(const std::tm& start);
int GetDayOfWeek(const std::tm& time);       // 0 is Sunday
std::tm GetNextSunday(const std::tm& start); // a Sunday gives the one a week later

// Keys of theme texts and names of statistics rows.
CStdStr LastDayToString(int iDaysAgo);
CStdStr DayOfWeekToString(int iDayOfWeek);
CStdStr MonthToString(int iMonth);
CStdStr HourInDayToString(int iHour);
CStdStr LastWeekToString(int iWeeksAgo);
CStdStr DayInYearToString(int iDayInYear);
int StringToDayInYear(const CStdStr& sDayInYear); // -1 for any other text
