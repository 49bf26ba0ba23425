#pragma once

#include "core/CStdStr.h"

struct lua_State;

// Returns the number of results that it pushed.
using LuaFunction = int (*)(lua_State*);

// Offers a function to theme conditions under a global name. Make it a static object beside the function:
//     static LuaFunctionList g_IsWinner("IsWinner", LuaIsWinner);
struct LuaFunctionList
{
    LuaFunctionList(CStdStr sName, LuaFunction pFunction);
    LuaFunctionList(const LuaFunctionList&) = delete;
    LuaFunctionList& operator=(const LuaFunctionList&) = delete;

    CStdStr name;
    LuaFunction function;
    const LuaFunctionList* next;
};

// The conditions in theme and animation files, and all that a registered function needs of Lua. Main thread only.
// Lua errors are C++ exceptions here, so they unwind a registered function's frame. Arguments count from 1.
namespace LuaHelpers
{
// The Lua truth of the expression, evaluated in a fresh state. Every failure throws CoreException, and so does an
// expression that is still running after a million steps or that wants more than a few megabytes.
bool RunExpression(const CStdStr& sExpression);

void RegisterFunctions(lua_State* L);

// Leaves the compiled text on the stack, or throws CoreException.
void LoadScript(lua_State* L, const CStdStr& sScript);

void PushInt(lua_State* L, int i);
void PushFloat(lua_State* L, float f);
void PushBool(lua_State* L, bool b);
void PushString(lua_State* L, const CStdStr& s);

// Light userdata, or nil for a null pointer.
void PushPointer(lua_State* L, const void* p);

// Takes the string on top and empties the stack.
void PopString(lua_State* L, CStdStr& sOut);

int GetArgCount(lua_State* L);
bool IsNumberArg(lua_State* L, int iPosition);
bool IsStringArg(lua_State* L, int iPosition);

// Truncates the argument; -1 is the top of the stack. False for any other position below 1.
bool GetIntArg(lua_State* L, int iPosition, int& iOut);

// Empty, or null, for an argument of another type.
CStdStr GetStringArg(lua_State* L, int iPosition);
void* GetPointerArg(lua_State* L, int iPosition);

[[noreturn]] void RaiseError(lua_State* L, const CStdStr& sMessage);

// Each raises an error that names szFunction unless the call has what is required.
void RequireArgCount(lua_State* L, const char* szFunction, int iCount);
CStdStr RequireStringArg(lua_State* L, const char* szFunction, int iPosition);
int RequireIntArg(lua_State* L, const char* szFunction, int iPosition);
int RequireIntArg(lua_State* L, const char* szFunction, int iPosition, int iLow, int iHigh);
} // namespace LuaHelpers
