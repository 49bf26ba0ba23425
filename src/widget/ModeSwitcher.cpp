/*
 * Builds three texts from the game state: the style with the enabled players' difficulties as they
 * are, one step up and one step down. The static getters compose their text afresh at each call,
 * and RefreshLabels copies it into the labels. Nothing here watches for changes, so ChangeMode has
 * to be called after one.
 */
#include "widget/ModeSwitcher.h"

#include "actor/ActorUtil.h"
#include "core/MathUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* GROUP = "ModeSwitcher";
// Each name ends its own line, so that several players' names stack up.
constexpr std::array DIFFICULTY_NAMES = {"Beginner\n", "Light\n", "Standard\n", "Heavy\n", "Challenge\n"};

CStdStr GetUpperCaseStyle()
{
    CStdStr sStyle = GAMESTATE->GetCurrentStyle()->m_szName;
    sStyle.ToUpper();
    return sStyle;
}

// So many steps from the one that the player prefers.
const char* GetDifficultyName(PlayerNumber pn, int iStep)
{
    int iName = GAMESTATE->m_ChosenDifficulty[pn];
    // A difficulty numbered past the table has no name, and a step from it would wrap to an
    // unrelated one.
    if (iName >= std::ssize(DIFFICULTY_NAMES))
        return "";
    iName += iStep;
    // One step up from Challenge comes round to Beginner, and one down from Beginner to Challenge.
    WrapInt(iName, DIFFICULTY_NAMES.size());
    return DIFFICULTY_NAMES[iName];
}

CStdStr GetNeighbourName(int iStep)
{
    CStdStr sName;
    // The style is repeated for each player here, while GetStyleName puts it once, before the
    // first name.
    for (const PlayerNumber pn : EnabledPlayers())
        sName += GetUpperCaseStyle() + GetDifficultyName(pn, iStep);
    return sName;
}
} // namespace

ModeSwitcher::ModeSwitcher()
{
    AddLabel(m_textCurrent, "CurrentMode");
    AddLabel(m_textNext, "NextMode");
    AddLabel(m_textPrev, "PrevMode");
    RefreshLabels();
    AddIcon(m_sprNextIcon, "NextIcon", "nexticon");
    AddIcon(m_sprPrevIcon, "PrevIcon", "previcon");
}

void ModeSwitcher::AddLabel(BitmapText& label, const CStdStr& sName)
{
    // SetXYFromMetrics is given no other name, so this has to come first.
    label.SetName(sName);
    label.LoadFromFont(THEME->GetPathF(GROUP, "stylenames"));
    label.SetZoom(THEME->GetMetricF(GROUP, sName + "Zoom"));
    ActorUtil::SetXYFromMetrics(label, GROUP);
    AddChild(&label);
}

void ModeSwitcher::AddIcon(Sprite& icon, const CStdStr& sName, const CStdStr& sElement)
{
    icon.SetName(sName);
    icon.Load(THEME->GetPathG(GROUP, sElement));
    ActorUtil::SetXYFromMetrics(icon, GROUP);
    AddChild(&icon);
}

void ModeSwitcher::ChangeMode(PlayerNumber, int)
{
    RefreshLabels();
}

void ModeSwitcher::RefreshLabels()
{
    m_textCurrent.SetText(GetStyleName());
    m_textNext.SetText(GetNextStyleName());
    m_textPrev.SetText(GetPrevStyleName());
}

CStdStr ModeSwitcher::GetStyleName()
{
    CStdStr sName = GetUpperCaseStyle();
    for (const PlayerNumber pn : EnabledPlayers())
        sName += GetDifficultyName(pn, 0);
    return sName;
}

CStdStr ModeSwitcher::GetNextStyleName()
{
    return GetNeighbourName(+1);
}

CStdStr ModeSwitcher::GetPrevStyleName()
{
    return GetNeighbourName(-1);
}
