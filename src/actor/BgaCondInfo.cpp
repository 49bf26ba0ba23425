/*
 * Decides whether the conditions of one candidate fit the stage just played. ReadLine fills a
 * BgaCondInfo from text, one key per line, and IsMet later holds it against GAMESTATE, the
 * statistics of the current stage and those of the stages played. The helpers that take a text or
 * a list accept an empty one at once, so only what was asked for can fail. Most tests pass through
 * LogIf, which writes a line when the test holds and hands the result on.
 */
#include "actor/BgaCondInfo.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>
#include <functional>

namespace
{
constexpr int LAST_DAY = 32;
constexpr int LAST_MONTH = 12;
constexpr int HIGHEST_METER_IN_RANGE = 10000;

constexpr std::pair<const char*, BgaClearCondition> CLEAR_WORDS[] = {
    {"true", CLEAR_CLEARED},         {"cleared", CLEAR_CLEARED},
    {"clear", CLEAR_CLEARED},        {"false", CLEAR_FAILED},
    {"failed", CLEAR_FAILED},        {"maxcombo", CLEAR_FULL_COMBO},
    {"fullcombo", CLEAR_FULL_COMBO}, {"brokencombo", CLEAR_BROKEN_COMBO},
};

// Numbers outside 1 to iLast are dropped. If "13" is the only month given, the list stays empty
// and the month is not tested.
void AppendUpTo(std::vector<int>& viOut, const CStdStr& sItem, int iLast)
{
    if (const int i = StringToInt(sItem); i >= 1 && i <= iLast)
        viOut.push_back(i);
}

// "7", "8+" or "3-5". A range that lacks an end adds nothing.
void AppendMeters(std::vector<int>& viOut, const CStdStr& sItem)
{
    // An open range is kept as one negative number: "8+" becomes -8, which MeterMatches reads as 8
    // or more.
    if (sItem.ends_with('+'))
        viOut.push_back(-std::max(0, StringToInt(sItem)));
    else if (sItem.Find('-') == -1)
        viOut.push_back(StringToInt(sItem));
    else if (const std::vector<CStdStr> asEnds = SplitString(sItem, "-"); asEnds.size() >= 2)
        for (int i = StringToInt(asEnds[0]); i <= std::min(StringToInt(asEnds[1]), HIGHEST_METER_IN_RANGE); ++i)
            viOut.push_back(i);
}

// Theme authors follow the choice in the log.
bool LogIf(bool b, const char* szLine)
{
    if (b)
        LOG->Info("%s", szLine);
    // Passing the result through lets a logged test stand inside a larger condition.
    return b;
}

template <typename Predicate>
bool AnyPlayer(Predicate Holds)
{
    return std::ranges::any_of(EnabledPlayers(), Holds);
}

// Players without chosen steps are passed over, so if nobody has steps, no chart matches.
template <typename Predicate>
bool AnyChart(Predicate Holds)
{
    return AnyPlayer([&](PlayerNumber pn)
                     { return GAMESTATE->m_pCurSteps[pn] && Holds(*GAMESTATE->m_pCurSteps[pn]->GetSourceSteps()); });
}

// The pointer to member picks the field to compare, so title and artist share this code. Case is
// ignored, and without a current song a wanted text never matches.
bool SongMatches(const CStdStr& sWanted, CStdStr Song::*pField, const char* szLine)
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    return sWanted.empty() || LogIf(pSong && sWanted.EqualsNoCase(pSong->*pField), szLine);
}

bool DifficultyMatches(const std::vector<Difficulty>& wanted)
{
    const auto IsWanted = [&](const Steps& steps) { return std::ranges::count(wanted, steps.GetDifficulty()) > 0; };
    return wanted.empty() || LogIf(AnyChart(IsWanted), "Found Valid Difficulty");
}

bool UsesAnyOf(const PlayerOptions& mods)
{
    // Takes a pointer to member, so that the same index loop serves all five groups. The first
    // group with a hit ends the search.
    const auto GroupInUse = [&](auto pGroup, const char* szLine)
    {
        // A modifier counts when it is nonzero both in the disallowed set and in the player's
        // options. The amounts are not compared: 0.5 in the one also catches 1 in the other.
        const auto UsesOne = [&](PlayerNumber pn)
        {
            for (size_t i = 0; i < (mods.*pGroup).size(); ++i)
                if ((mods.*pGroup)[i] && (GAMESTATE->m_PlayerOptions[pn].*pGroup)[i])
                    return true;
            return false;
        };
        return LogIf(AnyPlayer(UsesOne), szLine);
    };
    return GroupInUse(&PlayerOptions::m_fAccels, "Found Invalid Accel Mod") ||
           GroupInUse(&PlayerOptions::m_fEffects, "Found Invalid Effect Mod") ||
           GroupInUse(&PlayerOptions::m_fAppearances, "Found Invalid Appearance Mod") ||
           GroupInUse(&PlayerOptions::m_bTurns, "Found Invalid Turn Mod") ||
           GroupInUse(&PlayerOptions::m_bTransforms, "Found Invalid Transform Mod");
}

// A negative entry is a lower bound and any other an exact value: -8 accepts a meter of 9, since 9
// >= 8, but 8 does not.
bool MeterMatches(const std::vector<int>& wanted)
{
    const auto IsPlayed = [](int iMeter)
    {
        LOG->Info("MeterRating: %d", iMeter);
        return AnyChart([=](const Steps& steps)
                        { return iMeter < 0 ? steps.GetMeter() >= -iMeter : steps.GetMeter() == iMeter; });
    };
    return wanted.empty() || LogIf(std::ranges::any_of(wanted, IsPlayed), "Found Valid MeterRating");
}

// Styles are compared by address. The null test comes first, so a null entry in the list cannot
// match a missing current style.
bool StyleMatches(const std::vector<const Style*>& wanted)
{
    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    return wanted.empty() || LogIf(pStyle && std::ranges::count(wanted, pStyle), "Found Valid Style");
}

bool GradeHistoryMatches(const std::vector<Grade>& wanted)
{
    const std::vector<StageStats>& played = g_vPlayedStageStats;
    // Besides rejecting short histories, this keeps the stage iterator below from running past the
    // oldest stage.
    if (LogIf(played.size() < wanted.size(), "Not Enough Stages Played To Compare Grade History"))
        return false;
    LOG->Info("Checking Grade History");
    LOG->Info("Stage Stats Size: %zu NumConditionalGrades: %zu", played.size(), wanted.size());

    // Both lists are walked from the back, so the last wanted grade meets the newest stage: with
    // two grades and five stages, the second is held against stage five and the first against
    // stage four. One match by one player is enough, but the walk goes on so that the log shows
    // every comparison.
    bool bAny = false;
    auto stage = played.rbegin();
    for (auto grade = wanted.rbegin(); grade != wanted.rend(); ++grade, ++stage)
        for (PlayerNumber pn : EnabledPlayers())
        {
            LOG->Info("Player%d Grade: %d :: Expected Grade: %d", pn, stage->GetGrade(pn), *grade);
            bAny |= LogIf(stage->GetGrade(pn) == *grade, "One Valid Grade");
        }
    return bAny;
}

bool GradeMatches(const std::vector<Grade>& wanted)
{
    // A single grade is tested against the current stage, and only a longer list against the
    // stages in the history.
    if (wanted.size() != 1)
        return wanted.empty() || GradeHistoryMatches(wanted);
    LOG->Info("Checking Single Grade");
    return LogIf(AnyPlayer([&](PlayerNumber pn) { return g_CurStageStats.GetGrade(pn) == wanted.front(); }),
                 "Found Valid Grade");
}

bool DateMatches(const std::vector<int>& wanted, int iToday, const char* szHeading, const char* szUnit)
{
    if (wanted.empty())
        return true;
    LOG->Info("%s: %d", szHeading, iToday);
    for (int i : wanted)
        LOG->Info("%s: %d, THIS %s: %d", szUnit, i, szUnit, iToday);
    return LogIf(std::ranges::count(wanted, iToday), FormatString("Found Valid %s", szUnit).c_str());
}

bool OutcomeMatches(BgaClearCondition condition)
{
    const auto HasFullCombo = [](PlayerNumber pn) { return g_CurStageStats.FullComboOfScore(pn, TNS_GREAT); };
    switch (condition)
    {
    case CLEAR_FAILED: return LogIf(GAMESTATE->AllAreDead() || g_CurStageStats.AllFailed(), "Failed Condition");
    case CLEAR_CLEARED: return LogIf(!g_CurStageStats.AllFailed() || !GAMESTATE->AllAreDead(), "Cleared Condition");
    case CLEAR_FULL_COMBO: return LogIf(AnyPlayer(HasFullCombo), "MaxCombo Condition");
    // This and the full combo are each judged per player, so when one player has a full combo and
    // another has not, both conditions hold.
    case CLEAR_BROKEN_COMBO: return LogIf(AnyPlayer(std::not_fn(HasFullCombo)), "BrokenCombo Condition");
    case CLEAR_ANY: break;
    }
    return true;
}

// The key names cross over: "songdifficulty" takes meter numbers, while "songrating" takes
// difficulty names. An unknown key matches no branch and leaves the info as it was.
void ReadListItem(BgaCondInfo& info, const CStdStr& sKey, const CStdStr& sItem)
{
    if (sKey == "songday")
        AppendUpTo(info.m_vDays, sItem, LAST_DAY);
    else if (sKey == "songmonth")
        AppendUpTo(info.m_vMonths, sItem, LAST_MONTH);
    else if (sKey == "songdifficulty")
        AppendMeters(info.m_vMeters, sItem);
    else if (sKey == "songrating")
        info.m_vDifficulties.push_back(StringToDifficulty(sItem));
    else if (sKey == "grade")
        info.m_vGrades.push_back(StringToGrade(sItem));
    else if (sKey == "style")
    {
        LOG->Info("Style:%s", sItem.c_str());
        // The name is looked up in the game that is current now, so the game must be set before
        // the lines are read.
        info.m_vStyles.push_back(GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, sItem));
    }
}
} // namespace

void BgaCondInfo::ReadLine(const CStdStr& sLine)
{
    const std::vector<CStdStr> asPieces = SplitString(sLine, ":");
    if (asPieces.size() < 2)
        return;
    // The key is compared with lower-case words below, so its case does not matter. The value
    // keeps its case.
    const CStdStr sKey = ToLowerCopy(asPieces[0]);
    const CStdStr& sValue = asPieces[1];

    if (sKey == "songtitle")
        m_sSongTitle = sValue;
    else if (sKey == "songartist")
        m_sSongArtist = sValue;
    else if (sKey == "moddisallow")
    {
        m_bCheckMods = true;
        m_DisallowedMods.FromString(sValue);
    }
    else if (sKey == "clear")
    {
        // An unknown word leaves the condition as it was, and a later line replaces an earlier
        // one.
        for (const auto& [szWord, condition] : CLEAR_WORDS)
            if (sValue.EqualsNoCase(szWord))
                m_ClearCondition = condition;
    }
    else
    {
        LogIf(sKey == "style", "Comparing Styles");
        for (const CStdStr& sItem : SplitString(sValue, ","))
            ReadListItem(*this, sKey, sItem);
    }
}

bool BgaCondInfo::IsMet() const
{
    // Read once, so that month and day belong to the same moment.
    const std::tm today = GetLocalTimeNow();
    // The tests stop at the first that fails, so their order also decides what reaches the log.
    // tm_mon counts from 0, hence the added 1.
    const bool bValid = SongMatches(m_sSongTitle, &Song::m_sMainTitle, "SongTitle Matches") &&
                        SongMatches(m_sSongArtist, &Song::m_sArtist, "SongArtist Matches") &&
                        DifficultyMatches(m_vDifficulties) && !(m_bCheckMods && UsesAnyOf(m_DisallowedMods)) &&
                        MeterMatches(m_vMeters) && StyleMatches(m_vStyles) && GradeMatches(m_vGrades) &&
                        DateMatches(m_vMonths, today.tm_mon + 1, "Month", "Month") &&
                        DateMatches(m_vDays, today.tm_mday, "DAy", "Day") && OutcomeMatches(m_ClearCondition);
    // With "songmonth:12" alone, bValid is true in December, but this is false and the candidate
    // is not met.
    const bool bAsksForSomething = !m_sSongTitle.empty() || !m_sSongArtist.empty() || !m_vDifficulties.empty() ||
                                   !m_vMeters.empty() || !m_vStyles.empty() || !m_vGrades.empty();
    return bValid && bAsksForSomething;
}
