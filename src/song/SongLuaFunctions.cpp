// What theme conditions can ask about songs.

#include "core/LuaHelpers.h"
#include "core/StringUtil.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>

namespace
{
// Checks only that there is one argument and that it is not null. What the pointer refers to is
// still unknown, so the callers look it up in the library before they use it.
const void* RequireOnePointer(lua_State* L, const char* szFunction)
{
    LuaHelpers::RequireArgCount(L, szFunction, 1);
    const void* p = LuaHelpers::GetPointerArg(L, 1);
    if (!p)
        LuaHelpers::RaiseError(L, FormatString("Argument %i to %s must be %s", 1, szFunction, "lightuserdata"));
    return p;
}

int LuaSong(lua_State* L)
{
    LuaHelpers::RequireArgCount(L, "Song", 1);
    LuaHelpers::PushPointer(L, SONGMAN->FindSong(LuaHelpers::RequireStringArg(L, "Song", 1)));
    return 1;
}

int LuaSongFullDisplayTitle(lua_State* L)
{
    const void* p = RequireOnePointer(L, "SongFullDisplayTitle");
    // The pointer is compared with those of the loaded songs and followed only after a match, so
    // one that matches none ends in a Lua error.
    const auto it = std::ranges::find(SONGMAN->GetAllSongs(), p);
    if (it == SONGMAN->GetAllSongs().end())
        LuaHelpers::RaiseError(L, FormatString("%p is not a valid song", p));
    LuaHelpers::PushString(L, (*it)->GetDisplayFullTitle());
    return 1;
}

int LuaStepsMeter(lua_State* L)
{
    const void* p = RequireOnePointer(L, "StepsMeter");
    // Charts are reached only through their songs, so finding one can take a walk through every
    // chart of the library.
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        if (const auto it = std::ranges::find(pSong->GetAllSteps(), p); it != pSong->GetAllSteps().end())
        {
            LuaHelpers::PushInt(L, (*it)->GetMeter());
            return 1;
        }
    }
    // Nothing follows to give a result, so this relies on RaiseError not returning.
    LuaHelpers::RaiseError(L, FormatString("%p is not a valid steps", p));
}

const LuaFunctionList g_Song("Song", LuaSong);
const LuaFunctionList g_SongFullDisplayTitle("SongFullDisplayTitle", LuaSongFullDisplayTitle);
const LuaFunctionList g_StepsMeter("StepsMeter", LuaStepsMeter);
} // namespace
