// What the conditions in a theme can ask about the game. Lua counts players from 1.

#include "core/LuaHelpers.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/UnlockSystem.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace
{
// Picks the conversion from the lambda's parameter type at compile time. Numbers and enums share
// the last branch, which casts whatever integer the script gave, so a lambda that needs a narrower
// range has to test it itself.
template <typename T>
T ReadArgument(lua_State* L, const char* szFunction, int iPosition)
{
    // Positions count from 1, as Lua's do. For a player the range 1 to NUM_PLAYERS goes into the
    // check, so taking off 1 keeps the index inside ALL_PLAYERS: a script's 1 becomes
    // ALL_PLAYERS[0].
    if constexpr (std::is_same_v<T, CStdStr>)
        return LuaHelpers::RequireStringArg(L, szFunction, iPosition);
    else if constexpr (std::is_same_v<T, PlayerNumber>)
        return ALL_PLAYERS[LuaHelpers::RequireIntArg(L, szFunction, iPosition, 1, NUM_PLAYERS) - 1];
    else
        return static_cast<T>(LuaHelpers::RequireIntArg(L, szFunction, iPosition));
}

// The counterpart of ReadArgument for the one result. What is neither bool, string nor pointer
// goes out as an int, which covers enums such as a grade and narrows the size_t of
// GetStagesPlayed.
template <typename T>
void PushResult(lua_State* L, const T& result)
{
    // The string test matches CStdStr alone. A bare const char* would fall through to the pointer
    // branch, and the script would get an address instead of text.
    if constexpr (std::is_same_v<T, bool>)
        LuaHelpers::PushBool(L, result);
    else if constexpr (std::is_same_v<T, CStdStr>)
        LuaHelpers::PushString(L, result);
    else if constexpr (std::is_pointer_v<T>)
        LuaHelpers::PushPointer(L, result);
    else
        LuaHelpers::PushInt(L, static_cast<int>(result));
}

// Deduces the result and parameter types from the function pointer, so a lambda's signature is the
// only place where they are written down.
template <typename Result, typename... Args>
int CallFromLua(lua_State* L, const char* szFunction, Result (*pFunction)(Args...))
{
    // The count comes first, so no argument is read from a call of the wrong length.
    LuaHelpers::RequireArgCount(L, szFunction, sizeof...(Args));
    // Numbers the parameters from 0 at compile time. For UsingModifier the indices are 0 and 1,
    // read from Lua positions 1 and 2.
    const auto ReadArguments = [&]<int... Index>(std::integer_sequence<int, Index...>)
    {
        // The braces matter: they make the arguments evaluate from left to right, so the first bad
        // one is the one reported. Decaying turns const CStdStr& into CStdStr, which selects the
        // string branch and gives the tuple a copy of its own.
        return std::tuple{ReadArgument<std::decay_t<Args>>(L, szFunction, Index + 1)...};
    };
    // The tuple lives until this statement ends, so parameters taken by reference stay valid
    // during the call.
    PushResult(L, std::apply(pFunction, ReadArguments(std::make_integer_sequence<int, sizeof...(Args)>())));
    // Tells Lua how many results are on its stack.
    return 1;
}

// Registers a lambda, whose parameter types say how its arguments are checked. Every lambda has a type of its own,
// and so gets its own pair of statics.
template <typename Lambda>
void Offer(const char* szName, Lambda)
{
    // The inner lambda has to become a plain function pointer and can't capture szName, but it can
    // use a static. The pointer is kept as it is, so the name must live as long as the program, as
    // a literal does.
    static const char* const s_szName = szName;
    // The plus turns a newly made Lambda into a function pointer, which works only for lambdas
    // without captures.
    static const LuaFunctionList s_Entry(szName, [](lua_State* L) { return CallFromLua(L, s_szName, +Lambda()); });
}

// The lambdas look up GAMESTATE and PROFILEMAN when a script calls them, so neither has to exist
// at registration.
void OfferPlayerFunctions()
{
    Offer("IsPlayerEnabled", [](PlayerNumber pn) { return GAMESTATE->IsPlayerEnabled(pn); });
    Offer("IsHumanPlayer", [](PlayerNumber pn) { return GAMESTATE->IsHumanPlayer(pn); });
    Offer("IsPlayerUsingProfile", [](PlayerNumber pn) { return PROFILEMAN->IsUsingProfile(pn); });
    Offer("GetNumPlayersEnabled", [] { return GAMESTATE->GetNumPlayersEnabled(); });
    Offer("EnoughCreditsToJoin", [] { return GAMESTATE->EnoughCreditsToJoin(); });
    Offer("PlayerUsingBothSides", [] { return GAMESTATE->IsPlayerUsingBothSides(); });
    Offer("UsingModifier",
          [](PlayerNumber pn, const CStdStr& sModifier) { return GAMESTATE->PlayerIsUsingModifier(pn, sModifier); });
}

void OfferChoiceFunctions()
{
    Offer("IsCourseMode", [] { return GAMESTATE->IsCourseMode(); });
    Offer("IsDemonstration", [] { return GAMESTATE->m_bDemonstration; });
    Offer("PlayModeName", [] { return PlayModeToString(GAMESTATE->m_PlayMode); });
    // Wrapped in CStdStr to be pushed as text.
    Offer("CurStyleName", [] { return CStdStr(GAMESTATE->m_pCurStyle ? GAMESTATE->m_pCurStyle->m_szName : "none"); });
    Offer("CurSong", [] { return GAMESTATE->m_pCurSong; });
    Offer("CurSteps", [](PlayerNumber pn) { return GAMESTATE->m_pCurSteps[pn]; });
    Offer("GetEasiestNotesDifficulty", [] { return GAMESTATE->GetEasiestNotesDifficulty(); });
    // Any integer can arrive here as a Difficulty. One outside the range, such as -1 or
    // NUM_DIFFICULTIES, gives an empty string.
    Offer("DifficultyToString",
          [](Difficulty dc) { return dc >= 0 && dc < NUM_DIFFICULTIES ? DifficultyToString(dc) : CStdStr(); });
    Offer("StringToDifficulty", [](const CStdStr& sName) { return StringToDifficulty(sName); });
    Offer("GetEnv", [](const CStdStr& sKey) { return GAMESTATE->m_Environment[sKey]; });
    // Returns the value just set, because CallFromLua has to have a result to push.
    Offer("SetEnv", [](const CStdStr& sKey, const CStdStr& sValue) { return GAMESTATE->m_Environment[sKey] = sValue; });
}

void OfferStageFunctions()
{
    Offer("StageIndex", [] { return GAMESTATE->m_iStageIndex; });
    Offer("NumStagesLeft", [] { return GAMESTATE->NumStagesLeft(); });
    Offer("IsFinalStage", [] { return GAMESTATE->IsFinalStage(); });
    Offer("IsExtraStage", [] { return GAMESTATE->IsExtraStage(); });
    Offer("IsExtraStage2", [] { return GAMESTATE->IsExtraStage2(); });
    Offer("CourseSongIndex", [] { return GAMESTATE->GetCourseSongIndex(); });
    Offer("GetStagesPlayed", [] { return g_vPlayedStageStats.size(); });
    Offer("NumUnlocksEarned",
          [] {
              return static_cast<int>(
                  std::ranges::count_if(UNLOCKMAN->GetEntries(), std::not_fn(&UnlockEntry::IsLocked)));
          });
}

void OfferResultFunctions()
{
    Offer("IsWinner", [](PlayerNumber pn) { return GAMESTATE->GetStageResult(pn) == RESULT_WIN; });
    Offer("OnePassed", [] { return g_CurStageStats.OnePassed(); });
    Offer("FullCombo", [](PlayerNumber pn) { return g_CurStageStats.FullComboOfScore(pn, TNS_GREAT); });
    Offer("MaxCombo", [](PlayerNumber pn) { return g_CurStageStats.GetMaxCombo(pn).cnt; });
    Offer("Grade", [](const CStdStr& sName) { return StringToGrade(sName); });
    // A player who isn't enabled gets GRADE_NO_DATA without the stage statistics being asked.
    Offer("GetGrade", [](PlayerNumber pn)
          { return GAMESTATE->IsPlayerEnabled(pn) ? g_CurStageStats.GetGrade(pn) : GRADE_NO_DATA; });
    Offer("GetBestGrade", [] { return GetBestGrade(); });
    Offer("GetWorstGrade", [] { return GetWorstGrade(); });
    Offer("OneGotGrade", [](int iStage, Grade grade) { return OneGotGrade(iStage, grade); });
    Offer("GetFinalGrade", [](PlayerNumber pn) { return GetFinalGrade(pn); });
    Offer("GetBestFinalGrade", [] { return GetBestFinalGrade(); });
}

// Constructing this global runs the four functions during static initialisation. They have to run,
// because the entries are static locals of Offer and come into being only when control reaches
// them.
const struct Registration
{
    Registration()
    {
        OfferPlayerFunctions();
        OfferChoiceFunctions();
        OfferStageFunctions();
        OfferResultFunctions();
    }
} g_Registration;
} // namespace
