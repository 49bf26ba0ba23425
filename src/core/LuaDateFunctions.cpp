// The local date and time, for theme conditions.

#include "core/CoreTimer.h"
#include "core/LuaHelpers.h"

namespace
{
// tm_year counts from here: 2024 is stored as 124.
constexpr int FIRST_YEAR = 1900;

// The member pointer picks the field and the offset shifts it: June is 5 in tm_mon, so MonthOfYear
// gives 6. Each call reads the clock anew, so two fields in one condition may straddle midnight.
int PushDateField(lua_State* L, const char* szFunction, int std::tm::*pField, int iOffset = 0)
{
    LuaHelpers::RequireArgCount(L, szFunction, 0);
    LuaHelpers::PushInt(L, GetLocalTimeNow().*pField + iOffset);
    return 1;
}

// Constructing an entry links it into the list that RegisterFunctions walks. Weekday counts from 0
// for Sunday, and DayOfYear from 0 for 1 January.
const LuaFunctionList DATE_FUNCTIONS[] = {
    {"MonthOfYear", [](lua_State* L) { return PushDateField(L, "MonthOfYear", &std::tm::tm_mon, 1); }},
    {"DayOfMonth", [](lua_State* L) { return PushDateField(L, "DayOfMonth", &std::tm::tm_mday); }},
    {"Hour", [](lua_State* L) { return PushDateField(L, "Hour", &std::tm::tm_hour); }},
    {"Minute", [](lua_State* L) { return PushDateField(L, "Minute", &std::tm::tm_min); }},
    {"Second", [](lua_State* L) { return PushDateField(L, "Second", &std::tm::tm_sec); }},
    {"Year", [](lua_State* L) { return PushDateField(L, "Year", &std::tm::tm_year, FIRST_YEAR); }},
    {"Weekday", [](lua_State* L) { return PushDateField(L, "Weekday", &std::tm::tm_wday); }},
    {"DayOfYear", [](lua_State* L) { return PushDateField(L, "DayOfYear", &std::tm::tm_yday); }},
};
} // namespace
