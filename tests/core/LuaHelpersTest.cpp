/*
 * Checks how RunExpression() evaluates Lua conditions: their truth, the messages of failures, the
 * limits on running time and memory, and the date functions. Two functions are registered for Lua,
 * one that checks its arguments and one that throws from C++. Failures come back as a
 * CoreException whose text is compared in part, because the rest is in Lua's own words.
 */
#include "core/LuaHelpers.h"

#include "core/CoreException.h"
#include "core/CoreTimer.h"
#include "core/StringUtil.h"
#include "support/ThreadTime.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace LuaHelpers;

namespace
{
// Joins as many copies of the text as asked, from 1 to 3. A fraction is cut off, so Repeat('ab',
// 2.9) gives 'abab'. The returned 1 tells Lua that one result is on its stack.
int Repeat(lua_State* L)
{
    RequireArgCount(L, "Repeat", 2);
    const CStdStr sText = RequireStringArg(L, "Repeat", 1);
    PushString(L, JoinStrings("", std::vector(RequireIntArg(L, "Repeat", 2, 1, 3), sText)));
    return 1;
}

// Constructing these at start-up makes both names known to the expressions below. Explode shows
// that a C++ exception thrown under Lua reaches the caller with its text kept.
const LuaFunctionList FUNCTIONS[] = {
    {"Repeat", Repeat},
    {"Explode", [](lua_State*) -> int { CoreException::ThrowSilently("bang"); }},
};
} // namespace

TEST(LuaHelpers, GivesTheLuaTruthOfAnExpression)
{
    // In Lua only nil and false count as false, so 0 and the empty string are true. The global set
    // here must be gone by the next expression, which is why "leftover" is expected to be false in
    // the list below.
    for (const char* szTrue : {"0", "''", "math.floor(1.5) == string.len('a')", "Repeat('ab', 2.9) == 'abab'",
                               "rawset(_G, 'leftover', 1)", "loadstring('return 7')() == 7"})
        EXPECT_TRUE(RunExpression(szTrue)) << szTrue;

    // An empty expression returns nothing, which counts as false. The loading and system functions
    // are absent, and loadstring refuses compiled code by returning nil.
    for (const char* szFalse : {"nil", "false", "", "leftover", "dofile or loadfile or load or io or os or require",
                                "loadstring(string.dump(function() end))"})
        EXPECT_FALSE(RunExpression(szFalse)) << szFalse;
}

TEST(LuaHelpers, ExplainsEveryFailure)
{
    // The first message shows that "return " is put before the expression. A result that is a
    // function is refused, since it would otherwise count as true.
    const std::pair<const char*, const char*> CASES[] = {
        {"1 +", "Error loading script \"return 1 +\": "},
        {"Hour", "Error running \"Hour\": result is a function; did you forget \"()\"?"},
        {"Hour(1)", "Runtime error running \"Hour(1)\": Hour requires exactly 0 arguments, got 1"},
        {"Repeat({}, 1)", "Argument 1 to Repeat must be string"},
        {"Repeat('a', 'b')", "Argument 2 to Repeat must be number"},
        {"Repeat('a', 4)", "Argument 2 to Repeat must be an integer between 1 and 3 (got 4)"},
        {"error({})", "Runtime error running \"error({})\": "},
        {"Explode()", "Runtime error running \"Explode()\": bang"},
    };
    for (const auto& [szExpression, szMessage] : CASES)
        EXPECT_THAT([sz = szExpression] { RunExpression(sz); }, ThrowsMessage<CoreException>(HasSubstr(szMessage)));
}

TEST(LuaHelpers, GivesUpOnAConditionThatNeverEnds)
{
    // Catching the error, or running into it in a coroutine, must not let the loop go on.
    for (const char* szEndless : {"(function() while true do end end)()",
                                  "(function() while true do pcall(function() while true do end end) end end)()",
                                  "(function() while true do coroutine.resume(coroutine.create(function() while "
                                  "true do end end)) end end)()",
                                  "(function() local function f() return f() end return f() end)()"})
        EXPECT_THAT([=] { RunExpression(szEndless); }, ThrowsMessage<CoreException>(HasSubstr("loop for ever")))
            << szEndless;

    // Each evaluation has a budget of its own.
    const char* szLong = "(function() local n = 0 for i = 1, 100000 do n = n + i end return n > 0 end)()";
    // If the runs shared one budget, the loops of earlier runs would use up that of a later one.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(RunExpression(szLong));
}

TEST(LuaHelpers, AConditionCannotTakeTheMachinesMemory)
{
    // Each is stopped by its budget, so the work is bounded wherever the test runs.
    const double fStarted = GetThreadSeconds();
    // Some ask for too much in one call; others get there in small steps: doubling one character
    // 40 times would make 2^40 of them, and the table would hold about a billion. The last catches
    // each error and tries again, so it must be stopped for good. Either kind of limit may be the
    // one that answers.
    for (const char* szGreedy :
         {"#string.rep('x', 1e10)", "#('xy'):rep(2^40)",
          "(function() local s = 'x' for i = 1, 40 do s = s .. s end end)()",
          "(function() local t = {} for i = 1, 1e6 do t[i] = ('x'):rep(1000) .. i end end)()",
          "(function() local s = ('x'):rep(1e6) while true do pcall(string.gsub, s, '.', s) end end)()"})
        EXPECT_THAT([=] { RunExpression(szGreedy); },
                    ThrowsMessage<CoreException>(AnyOf(HasSubstr("may have"), HasSubstr("may hold"))))
            << szGreedy;
    // Measured in the thread's own processor time, so that other work on the machine doesn't
    // count.
    EXPECT_LT(GetThreadSeconds() - fStarted, 10);

    // What costs little has to pass: an empty text repeated 1e15 times is still empty, 2.5 repeats
    // count as 2, a negative number gives none, and 2^20 characters fit. The last one shows that a
    // condition may catch a refused request and go on.
    for (const char* szModest : {"#string.rep('', 1e15) == 0", "#('ab'):rep(2.5) == 4", "('x'):rep(-1) == ''",
                                 "#string.rep('x', 2^20) == 2^20", "select(2, pcall(string.rep, 'x', 1e10)) ~= nil"})
        EXPECT_TRUE(RunExpression(szModest)) << szModest;
}

TEST(LuaHelpers, KnowsTheDate)
{
    const auto IsToday = []
    {
        const std::tm now = GetLocalTimeNow();
        char szToday[32];
        std::strftime(szToday, sizeof(szToday), "%Y-%m-%d %w %j", &now);
        // FormatString turns each %% into %, which leaves the %d for Lua's string.format, and puts
        // in the expected text. strftime counts the days of the year from 1 and DayOfYear() from
        // 0, hence the + 1: 1 February is 032 and 31.
        return RunExpression(FormatString("string.format('%%d-%%02d-%%02d %%d %%03d', Year(), MonthOfYear(), "
                                          "DayOfMonth(), Weekday(), DayOfYear() + 1) == '%s'",
                                          szToday));
    };
    // Midnight can fall inside only one of the two.
    EXPECT_TRUE(IsToday() || IsToday());
}
