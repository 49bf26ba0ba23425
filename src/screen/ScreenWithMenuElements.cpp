/*
 * Builds the common parts of a menu from the theme and runs its entrance and exits. The
 * constructor adds background, elements and transitions in that order, then starts m_In.
 * StartTransitioning sends the elements off and plays m_Out, while Back plays m_Back and gives the
 * elements no off command.
 */
#include "screen/ScreenWithMenuElements.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr int NO_TIMER = -1;
} // namespace

ScreenWithMenuElements::ScreenWithMenuElements(const CStdStr& sName) : Screen(sName)
{
    LOG->Trace("ScreenWithMenuElements::ScreenWithMenuElements()");
    LOG->Trace("MenuElements::MenuElements()");

    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, "background"));
    AddChild(&m_Background);

    m_autoHeader.Load(THEME->GetPathG(m_sName, "header"));
    AddElement(*m_autoHeader.Get(), "Header");
    AddIcons();

    // With -1 the timer is left out altogether. With 0 it is added and gets its commands, but
    // ResetTimer disables it; 30 makes it count down from 30.
    m_bTimerEnabled = THEME->GetMetricI(m_sName, "TimerSeconds") != NO_TIMER;
    if (m_bTimerEnabled)
    {
        AddElement(m_MenuTimer, "Timer");
        ResetTimer();
    }

    m_autoFooter.Load(THEME->GetPathG(m_sName, "footer"));
    AddElement(*m_autoFooter.Get(), "Footer");
    AddHelp();

    // Added last, so that the transitions are drawn over everything before them.
    AddTransition(m_In, THEME->GetPathB(m_sName, "in"));
    AddTransition(m_Out, THEME->GetPathB(m_sName, "out"));
    AddTransition(m_Back, THEME->GetPathB("Common back"));
    m_In.StartTransitioning(MSG_None);
}

void ScreenWithMenuElements::AddElement(Actor& actor, const CStdStr& sName)
{
    ActorUtil::SetXYAndOnCommand(actor, m_sName, sName);
    AddChild(&actor);
}

void ScreenWithMenuElements::AddIcons()
{
    if (THEME->GetMetricB(m_sName, "StyleIcon") && GAMESTATE->m_pCurStyle)
    {
        m_sprStyleIcon.Load(THEME->GetPathG(CStdStr("MenuElements icon ") + GAMESTATE->m_pCurStyle->m_szName));
        // The animation is off so that the sprite keeps the frame chosen for the master player: 1
        // for player 2, otherwise 0.
        m_sprStyleIcon.EnableAnimation(false);
        m_sprStyleIcon.SetState(GAMESTATE->m_MasterPlayer == PLAYER_2 ? 1 : 0);
        AddElement(m_sprStyleIcon, "StyleIcon");
    }

    if (!THEME->GetMetricB(m_sName, "MemoryCardIcons"))
        return;
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        m_MemoryCardDisplay[pn].Load(pn);
        AddElement(m_MemoryCardDisplay[pn], FormatString("MemoryCardDisplayP%d", pn + 1));
    }
}

void ScreenWithMenuElements::AddHelp()
{
    // The name comes first, since SetXYAndOnCommand is given no element name here and has only the
    // actor's to go by.
    m_textHelp.SetName("HelpDisplay", "Help");
    m_textHelp.Load();
    ActorUtil::SetXYAndOnCommand(m_textHelp, m_sName);
    m_textHelp.SetTips(SplitString(THEME->GetMetric(m_sName, "HelpText"), "\n"));
    AddChild(&m_textHelp);
}

void ScreenWithMenuElements::ResetTimer()
{
    const int iSeconds = THEME->GetMetricI(m_sName, "TimerSeconds");
    if (iSeconds <= 0 || !PREFSMAN->m_bMenuTimer || GAMESTATE->m_bInEditor)
        return m_MenuTimer.Disable();
    m_MenuTimer.SetSeconds(iSeconds);
    m_MenuTimer.Start();
}

void ScreenWithMenuElements::StopTimer()
{
    m_MenuTimer.Stop();
}

void ScreenWithMenuElements::StartTransitioning(ScreenMessage message)
{
    if (m_bTimerEnabled)
    {
        m_MenuTimer.SetSeconds(0);
        m_MenuTimer.Stop();
        ActorUtil::OffCommand(m_MenuTimer, m_sName);
    }

    // Icons that AddIcons left out are in this list too; the command then goes to an actor that is
    // no child of the screen.
    for (Actor* pActor : std::initializer_list<Actor*>{m_autoHeader, &m_sprStyleIcon, &m_MemoryCardDisplay[PLAYER_1],
                                                       &m_MemoryCardDisplay[PLAYER_2], m_autoFooter, &m_textHelp})
        ActorUtil::OffCommandIfNotNull(pActor, m_sName);
    m_Background.PlayCommand("Off");
    m_Out.StartTransitioning(message);
}

void ScreenWithMenuElements::Back(ScreenMessage message)
{
    // A second call while the back transition runs neither stops the timer again nor repeats the
    // sound. Only m_Back is tested, so going back also works while the screen is still coming in.
    if (m_Back.IsTransitioning())
        return;
    StopTimer();
    m_Back.StartTransitioning(message);
    SCREENMAN->PlayBackSound();
}

bool ScreenWithMenuElements::IsTransitioning() const
{
    return m_In.IsTransitioning() || m_Out.IsTransitioning() || m_Back.IsTransitioning();
}
