/*
 * Makes its choice and acts on it inside the constructor, so the way is settled once, while the
 * screen is being built, and no update is needed.
 */
#include "screen/ScreenBranch.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/LuaHelpers.h"
#include "core/StringUtil.h"
#include "rules/ModeChoice.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenBranch);

ScreenBranch::ScreenBranch(const CStdStr& sName) : Screen(sName)
{
    LOG->Trace("ScreenBranch::ScreenBranch()");
    TakeBranch(ChooseBranch());
}

// Conditions are evaluated in the order of the list, and those after the first true one are not
// evaluated. The first letter is raised before the lookup: "easy" is tested by "ConditionEasy"
// and, once returned, leads to "NextScreenEasy".
CStdStr ScreenBranch::ChooseBranch() const
{
    for (const CStdStr& sPiece : SplitString(THEME->GetMetric(m_sName, "Choices"), ","))
    {
        const CStdStr sChoice = CapitalizeFirst(sPiece);
        if (LuaHelpers::RunExpression(THEME->GetMetric(m_sName, "Condition" + sChoice)))
            return sChoice;
    }
    CoreException::Throw("On screen '%s' no conditions are true", m_sName.c_str());
}

void ScreenBranch::TakeBranch(const CStdStr& sChoice) const
{
    const CStdStr sMetric = "NextScreen" + sChoice;
    const CStdStr sCommands = THEME->GetMetric(m_sName, sMetric);
    LOG->Trace("Branching to '%s'", sCommands.c_str());

    ModeChoice choice;
    choice.Load(0, sCommands);
    if (choice.m_sScreen.empty())
        CoreException::Throw("Metric %s::%s must set \"screen\"", m_sName.c_str(), sMetric.c_str());
    choice.ApplyToAllPlayers();
}
