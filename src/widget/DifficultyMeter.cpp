/*
 * Shows one rating in up to three parts, each loaded and touched only if the theme's flag for it
 * is set. The setters for charts, courses and preferred difficulties come down to two calls:
 * SetFromMeterAndDifficulty for the feet and number, then SetDifficulty for the theme's command.
 * Null and DIFFICULTY_INVALID end in Unset instead. Load comes before them all, since the flags,
 * limits and group name that it reads steer the rest.
 */
#include "widget/DifficultyMeter.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "course/Trail.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr char LIT_FOOT = '0'; // or the first of them, with one for each difficulty
constexpr char UNLIT_FOOT = 'X';
// Far more than a row of the screen holds. A theme's count above it is a slip of the keyboard, not a meter to build.
constexpr int MOST_FEET = 100;

int ReadFootCount(const CStdStr& sGroup, const CStdStr& sName, int iLeast)
{
    // iLeast wins over a smaller count: a negative number of feet becomes 0, and a maximum of 8
    // beside a row of 10 becomes 10.
    const int iCount = std::max(THEME->GetMetricI(sGroup, sName), iLeast);
    if (iCount <= MOST_FEET)
        return iCount;
    LOG->Warn("%s::%s is %d; a meter shows no more than %d feet.", sGroup.c_str(), sName.c_str(), iCount, MOST_FEET);
    return MOST_FEET;
}

CStdStr GetCourseCommandName(CourseDifficulty cd)
{
    // The suffix gives courses commands of their own, and lets SetDifficulty see a change when a
    // chart gives way to a course of the same difficulty.
    return CourseDifficultyToString(cd) + "Course";
}
} // namespace

void DifficultyMeter::Load()
{
    m_sGroup = GetName();
    m_bShowFeet = THEME->GetMetricB(m_sGroup, "ShowFeet");
    m_bShowDifficulty = THEME->GetMetricB(m_sGroup, "ShowDifficulty");
    m_bShowMeter = THEME->GetMetricB(m_sGroup, "ShowMeter");

    if (m_bShowFeet)
    {
        m_bFeetPerDifficulty = THEME->GetMetricB(m_sGroup, "FeetPerDifficulty");
        m_bFeetIsDifficultyColor = THEME->GetMetricB(m_sGroup, "FeetIsDifficultyColor");
        m_iNumFeetInMeter = ReadFootCount(m_sGroup, "NumFeetInMeter", 0);
        m_iMaxFeetInMeter = ReadFootCount(m_sGroup, "MaxFeetInMeter", m_iNumFeetInMeter);
        m_iGlowIfMeterGreaterThan = THEME->GetMetricI(m_sGroup, "GlowIfMeterGreaterThan");

        m_textFeet.LoadFromTextureAndChars(THEME->GetPathG(m_sGroup, "bar"), m_bFeetPerDifficulty ? "012345X" : "0X");
        ActorUtil::SetXYAndOnCommand(m_textFeet, m_sGroup, "Feet");
        AddChild(&m_textFeet);
    }
    if (m_bShowDifficulty)
    {
        m_Difficulty.Load(THEME->GetPathG(m_sGroup, "difficulty"));
        ActorUtil::SetXYAndOnCommand(*m_Difficulty, m_sGroup, "Difficulty");
        AddChild(m_Difficulty.Get());
    }
    if (m_bShowMeter)
    {
        m_textMeter.LoadFromFont(THEME->GetPathF(m_sGroup, "meter"));
        ActorUtil::SetXYAndOnCommand(m_textMeter, m_sGroup, "Meter");
        AddChild(&m_textMeter);
    }
    // Comes last because it writes to the parts loaded above.
    Unset();
}

void DifficultyMeter::SetFromSteps(const Steps* pSteps)
{
    if (!pSteps)
        return Unset();
    SetFromMeterAndDifficulty(pSteps->GetMeter(), pSteps->GetDifficulty());
    SetDifficulty(DifficultyToString(pSteps->GetDifficulty()));
}

void DifficultyMeter::SetFromCourse(const Trail* pTrail)
{
    if (!pTrail)
        return Unset();
    SetFromMeterAndDifficulty(pTrail->GetMeter(), pTrail->m_CourseDifficulty);
    SetDifficulty(GetCourseCommandName(pTrail->m_CourseDifficulty));
}

void DifficultyMeter::SetFromDifficulty(Difficulty dc)
{
    // Players have no preferred difficulty until they have chosen one.
    if (dc == DIFFICULTY_INVALID)
        return Unset();
    // Without a chart there is no meter to show: 0 lights no feet and reads "?". The difficulty
    // itself is told only by the command that follows.
    SetFromMeterAndDifficulty(0, DIFFICULTY_BEGINNER);
    SetDifficulty(DifficultyToString(dc));
}

void DifficultyMeter::SetFromCourseDifficulty(CourseDifficulty cd)
{
    if (cd == DIFFICULTY_INVALID)
        return Unset();
    SetFromMeterAndDifficulty(0, DIFFICULTY_BEGINNER);
    SetDifficulty(GetCourseCommandName(cd));
}

void DifficultyMeter::SetFromGameState(PlayerNumber pn)
{
    if (GAMESTATE->IsCourseMode())
    {
        if (GAMESTATE->m_pCurTrail[pn])
            SetFromCourse(GAMESTATE->m_pCurTrail[pn]);
        else
            SetFromCourseDifficulty(GAMESTATE->m_ChosenCourseDifficulty[pn]);
    }
    else if (GAMESTATE->m_pCurSteps[pn])
        SetFromSteps(GAMESTATE->m_pCurSteps[pn]);
    else
        SetFromDifficulty(GAMESTATE->m_ChosenDifficulty[pn]);
}

void DifficultyMeter::Unset()
{
    SetFromMeterAndDifficulty(0, DIFFICULTY_BEGINNER);
    SetDifficulty("None");
}

void DifficultyMeter::SetFromMeterAndDifficulty(int iMeter, Difficulty dc)
{
    if (m_bShowFeet)
        SetFeet(iMeter, dc);
    // An unknown meter reads as it does in the difficulty list.
    if (m_bShowMeter)
        m_textMeter.SetText(iMeter == 0 ? "?" : FormatString("%i", iMeter));
}

void DifficultyMeter::SetFeet(int iMeter, Difficulty dc)
{
    const bool bOwnFoot = m_bFeetPerDifficulty && dc >= 0 && dc < NUM_DIFFICULTIES;
    const char cLit = bOwnFoot ? static_cast<char>(LIT_FOOT + dc) : LIT_FOOT;
    // With 10 feet in the row, a maximum of 12 and a foot for each difficulty, a meter of 9 at
    // difficulty 3 gives nine 3s and an X. A meter of 14 gives twelve 3s and no X, and a negative
    // one lights nothing.
    const int iNumLit = std::clamp(iMeter, 0, m_iMaxFeetInMeter);
    CStdStr sFeet(iNumLit, cLit);
    sFeet.resize(std::max(iNumLit, m_iNumFeetInMeter), UNLIT_FOOT);
    m_textFeet.SetText(sFeet);

    // The unclamped meter is compared, so a chart beyond the maximum can still glow. StopEffect is
    // needed because the same text shows one chart after another.
    if (iMeter > m_iGlowIfMeterGreaterThan)
        m_textFeet.SetEffectGlowShift();
    else
        m_textFeet.StopEffect();
    if (m_bFeetIsDifficultyColor)
        m_textFeet.SetDiffuse(SONGMAN->GetDifficultyColor(dc));
}

void DifficultyMeter::SetDifficulty(const CStdStr& sName)
{
    // Repeating a name does nothing, so the theme's commands don't run again when only the meter
    // has changed.
    if (sName == m_sCurDifficulty)
        return;
    m_sCurDifficulty = sName;

    const CStdStr sCommand = "Set" + CapitalizeFirst(sName);
    if (m_bShowDifficulty)
        ActorUtil::RunCommand(*m_Difficulty, m_sGroup, sCommand);
    if (m_bShowMeter)
        ActorUtil::RunCommand(m_textMeter, m_sGroup, sCommand);
}
