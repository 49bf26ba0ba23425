#include "core/LuaHelpers.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <lua.hpp>
#include <memory>
#include <string>

namespace
{
constinit const LuaFunctionList* g_pNewestFunction = nullptr;

// A condition is one expression: a million steps is thousands of times what any needs, and a few hundredths of a
// second, so one that never ends fails like any other broken condition instead of stopping the game.
constexpr lua_Number MAX_INSTRUCTIONS = 1'000'000;
constexpr int INSTRUCTIONS_PER_CHECK = 1000;

// It holds a few kilobytes, too. These bound one that would take the machine's memory, and the time spent in library
// calls, which the step count doesn't see: what makes those long is making long texts, and so allocating.
constexpr size_t MAX_HELD_BYTES = 16 << 20;
constexpr size_t MAX_ALLOCATED_BYTES = 256 << 20;
// A condition that was refused memory this often is given up, however it carries on.
constexpr int MAX_REFUSALS = 10;

// What one evaluation may still spend, shared by every coroutine of its state.
struct ConditionBudget
{
    lua_Number fStepsLeft = MAX_INSTRUCTIONS;
    size_t iHeld = 0;
    size_t iAllocated = 0;
    int iRefusals = 0;
};

ConditionBudget& GetBudget(lua_State* L)
{
    void* pBudget = nullptr;
    lua_getallocf(L, &pBudget);
    return *static_cast<ConditionBudget*>(pBudget);
}

// Lua takes a refusal to grow as a memory error, and never lets shrinking or freeing fail.
void* Allocate(void* pBudget, void* pBlock, size_t iOldSize, size_t iNewSize)
{
    auto& budget = *static_cast<ConditionBudget*>(pBudget);
    if (iNewSize == 0)
    {
        free(pBlock);
        budget.iHeld -= iOldSize;
        return nullptr;
    }
    const size_t iGrowth = iNewSize > iOldSize ? iNewSize - iOldSize : 0;
    if (budget.iHeld + iGrowth > MAX_HELD_BYTES || budget.iAllocated + iGrowth > MAX_ALLOCATED_BYTES)
    {
        ++budget.iRefusals;
        return nullptr;
    }
    void* pNew = realloc(pBlock, iNewSize);
    if (pNew)
    {
        budget.iHeld = budget.iHeld - iOldSize + iNewSize;
        budget.iAllocated += iGrowth;
    }
    return pNew;
}

void CloseState(lua_State* L)
{
    ConditionBudget* pBudget = &GetBudget(L);
    lua_close(L);
    delete pBudget;
}

using LuaState = std::unique_ptr<lua_State, decltype(&CloseState)>;

// A script may raise any value, not only a text.
CStdStr PopErrorMessage(lua_State* L)
{
    if (!lua_isstring(L, -1))
        LuaHelpers::PushString(L, FormatString("(the error is a %s value)", luaL_typename(L, -1)));
    CStdStr sMessage;
    LuaHelpers::PopString(L, sMessage);
    return sMessage;
}

int OnPanic(lua_State* L)
{
    CoreException::Throw("%s", PopErrorMessage(L).c_str());
}

// Lua catches every C++ exception and keeps nothing of a foreign one, so ours become Lua errors on the way in.
int CallRegisteredFunction(lua_State* L)
{
    const auto* pRecord = static_cast<const LuaFunctionList*>(lua_touserdata(L, lua_upvalueindex(1)));
    try
    {
        return pRecord->function(L);
    }
    catch (const std::exception& error)
    {
        LuaHelpers::RaiseError(L, error.what());
    }
}

// Lua does not check precompiled code, and a forged chunk can run anything as the game.
int LoadSourceText(lua_State* L)
{
    size_t iLength = 0;
    const char* szText = luaL_checklstring(L, 1, &iLength);
    if (szText[0] == LUA_SIGNATURE[0])
        LuaHelpers::PushString(L, "precompiled code is not allowed");
    else if (luaL_loadbuffer(L, szText, iLength, luaL_optstring(L, 2, szText)) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// Once the budget is spent, every further step fails, so that no pcall can catch the error and carry on.
void CountInstructions(lua_State* L, lua_Debug*)
{
    ConditionBudget& budget = GetBudget(L);
    budget.fStepsLeft -= INSTRUCTIONS_PER_CHECK;
    if (budget.fStepsLeft > 0 && budget.iRefusals < MAX_REFUSALS)
        return;
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
    if (budget.iRefusals >= MAX_REFUSALS)
        luaL_error(L, "gave up: it keeps asking for more memory than a condition may have");
    luaL_error(L, "gave up after %d steps: does it loop for ever?", static_cast<int>(MAX_INSTRUCTIONS));
}

// The library's own loops once for each copy, even of an empty text, and builds the result before it can fail.
int RepeatString(lua_State* L)
{
    size_t iLength = 0;
    const char* szText = luaL_checklstring(L, 1, &iLength);
    const lua_Number fCount = std::floor(luaL_checknumber(L, 2));
    if (iLength == 0 || !(fCount >= 1))
    {
        lua_pushliteral(L, "");
        return 1;
    }
    if (fCount > static_cast<lua_Number>(MAX_HELD_BYTES / iLength))
        return luaL_error(L, "string.rep would make a text longer than a condition may hold");

    std::string sResult;
    sResult.reserve(iLength * static_cast<size_t>(fCount));
    for (lua_Number i = 0; i < fCount; ++i)
        sResult.append(szText, iLength);
    lua_pushlstring(L, sResult.data(), sResult.size());
    return 1;
}

LuaState OpenState()
{
    LuaState pState(lua_newstate(Allocate, new ConditionBudget), CloseState);
    lua_State* L = pState.get();
    ASSERT(L);
    lua_atpanic(L, OnPanic);

    for (const lua_CFunction pOpenLibrary : {luaopen_base, luaopen_math, luaopen_string})
    {
        lua_pushcfunction(L, pOpenLibrary);
        lua_call(L, 0, 0);
    }
    lua_getglobal(L, "string");
    lua_pushcfunction(L, RepeatString);
    lua_setfield(L, -2, "rep");
    lua_pop(L, 1);

    // Conditions also come with downloaded songs, and these would load code from any file, or unchecked.
    for (const char* szName : {"dofile", "loadfile", "load"})
    {
        lua_pushnil(L);
        lua_setglobal(L, szName);
    }

    lua_register(L, "loadstring", LoadSourceText);
    LuaHelpers::RegisterFunctions(L);
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, INSTRUCTIONS_PER_CHECK);
    return pState;
}

[[noreturn]] void RaiseWrongType(lua_State* L, const char* szFunction, int iPosition, const char* szType)
{
    LuaHelpers::RaiseError(L, FormatString("Argument %i to %s must be %s", iPosition, szFunction, szType));
}
} // namespace

LuaFunctionList::LuaFunctionList(CStdStr sName, LuaFunction pFunction)
    : name(std::move(sName)), function(pFunction), next(std::exchange(g_pNewestFunction, this))
{
}

namespace LuaHelpers
{
bool RunExpression(const CStdStr& sExpression)
{
    const LuaState pState = OpenState();
    lua_State* L = pState.get();

    LoadScript(L, "return " + sExpression);
    const int iStatus = lua_pcall(L, 0, 1, 0);
    if (iStatus == LUA_ERRMEM)
        CoreException::Throw("Runtime error running \"%s\": it needs more than the %zu MB that a condition may have",
                             sExpression.c_str(), MAX_HELD_BYTES >> 20);
    if (iStatus != 0)
        CoreException::Throw("Runtime error running \"%s\": %s", sExpression.c_str(), PopErrorMessage(L).c_str());
    ASSERT_M(lua_gettop(L) == 1, FormatString("%i", lua_gettop(L)));

    if (lua_isfunction(L, -1))
        CoreException::Throw("Error running \"%s\": %s", sExpression.c_str(),
                             "result is a function; did you forget \"()\"?");
    return lua_toboolean(L, -1);
}

void RegisterFunctions(lua_State* L)
{
    for (const LuaFunctionList* pRecord = g_pNewestFunction; pRecord != nullptr; pRecord = pRecord->next)
    {
        PushPointer(L, pRecord);
        lua_pushcclosure(L, CallRegisteredFunction, 1);
        lua_setglobal(L, pRecord->name.c_str());
    }
}

void LoadScript(lua_State* L, const CStdStr& sScript)
{
    if (luaL_loadbuffer(L, sScript.data(), sScript.size(), "in") != 0)
        CoreException::Throw("Error loading script \"%s\": %s", sScript.c_str(), PopErrorMessage(L).c_str());
}

void PushInt(lua_State* L, int i)
{
    lua_pushnumber(L, i);
}

void PushFloat(lua_State* L, float f)
{
    lua_pushnumber(L, f);
}

void PushBool(lua_State* L, bool b)
{
    lua_pushboolean(L, b);
}

void PushString(lua_State* L, const CStdStr& s)
{
    lua_pushstring(L, s.c_str());
}

void PushPointer(lua_State* L, const void* p)
{
    if (p == nullptr)
        lua_pushnil(L);
    else
        lua_pushlightuserdata(L, const_cast<void*>(p));
}

void PopString(lua_State* L, CStdStr& sOut)
{
    ASSERT(lua_gettop(L) > 0);
    ASSERT(lua_isstring(L, -1));
    sOut = lua_tostring(L, -1);
    lua_settop(L, 0);
}

int GetArgCount(lua_State* L)
{
    return lua_gettop(L);
}

bool IsNumberArg(lua_State* L, int iPosition)
{
    return lua_isnumber(L, iPosition);
}

bool IsStringArg(lua_State* L, int iPosition)
{
    return lua_isstring(L, iPosition);
}

bool GetIntArg(lua_State* L, int iPosition, int& iOut)
{
    if (iPosition == -1)
        iPosition = lua_gettop(L);
    if (iPosition < 1)
        return false;

    const lua_Number fValue = lua_tonumber(L, iPosition);
    iOut = std::isnan(fValue) ? 0 : static_cast<int>(std::clamp<lua_Number>(fValue, INT_MIN, INT_MAX));
    return true;
}

CStdStr GetStringArg(lua_State* L, int iPosition)
{
    return IsStringArg(L, iPosition) ? lua_tostring(L, iPosition) : "";
}

void* GetPointerArg(lua_State* L, int iPosition)
{
    return lua_islightuserdata(L, iPosition) ? lua_touserdata(L, iPosition) : nullptr;
}

void RaiseError(lua_State* L, const CStdStr& sMessage)
{
    PushString(L, sMessage);
    lua_error(L);
    __builtin_unreachable();
}

void RequireArgCount(lua_State* L, const char* szFunction, int iCount)
{
    if (GetArgCount(L) != iCount)
        RaiseError(L, FormatString("%s requires exactly %i argument%s, got %i", szFunction, iCount,
                                   iCount == 1 ? "" : "s", GetArgCount(L)));
}

CStdStr RequireStringArg(lua_State* L, const char* szFunction, int iPosition)
{
    if (!IsStringArg(L, iPosition))
        RaiseWrongType(L, szFunction, iPosition, "string");
    return GetStringArg(L, iPosition);
}

int RequireIntArg(lua_State* L, const char* szFunction, int iPosition)
{
    int iValue = 0;
    if (!IsNumberArg(L, iPosition) || !GetIntArg(L, iPosition, iValue))
        RaiseWrongType(L, szFunction, iPosition, "number");
    return iValue;
}

int RequireIntArg(lua_State* L, const char* szFunction, int iPosition, int iLow, int iHigh)
{
    const int iValue = RequireIntArg(L, szFunction, iPosition);
    if (iValue < iLow || iValue > iHigh)
        RaiseError(L, FormatString("Argument %i to %s must be an integer between %i and %i (got %i)", iPosition,
                                   szFunction, iLow, iHigh, iValue));
    return iValue;
}
} // namespace LuaHelpers
