/*
 * Times itself through its own message queue: the constructor posts MSG_StartClosing for the
 * moment when the out transition must begin, and Start can begin it sooner. Both ways out end in a
 * message that HandleScreenMessage turns into a change of screen.
 */
#include "screen/select/ScreenCaution.h"

#include "core/PrefsManager.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenCaution);

namespace
{
constexpr ScreenMessage MSG_StartClosing = 92;
constexpr ScreenMessage MSG_DoneOpening = 93;
} // namespace

ScreenCaution::ScreenCaution(const CStdStr& sName) : Screen(sName)
{
    if (!PREFSMAN->m_bCaution)
    {
        PostScreenMessage(MSG_GoToNextScreen);
        return;
    }

    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, "background"));
    AddChild(&m_Background);
    AddTransition(m_In, THEME->GetPathB(m_sName, "in"));
    AddTransition(m_Out, THEME->GetPathB(m_sName, "out"));
    AddTransition(m_Back, THEME->GetPathB("Common back"));

    m_In.StartTransitioning(MSG_DoneOpening);
    // A background of 8 seconds and an out transition of 1 start the closing at 7, so both end
    // together. A background shorter than the transition would give a negative delay, so closing
    // then starts at 0.
    PostScreenMessage(MSG_StartClosing, std::max(m_Background.GetLengthSeconds() - m_Out.GetLengthSeconds(), 0.0f));
    PlayScreenMusic();
}

void ScreenCaution::Input(const ScreenInput& input)
{
    if (!HandleJoinInput(input))
        Screen::Input(input);
}

void ScreenCaution::StartClosing()
{
    m_Background.PlayCommand("Off");
    m_Out.StartTransitioning(MSG_GoToNextScreen);
}

void ScreenCaution::MenuStart(PlayerNumber)
{
    if (!IsTransitioning())
        StartClosing();
}

void ScreenCaution::MenuBack(PlayerNumber)
{
    if (IsTransitioning())
        return;
    // MSG_StartClosing may still be waiting and would start m_Out on top of m_Back.
    ClearMessageQueue();
    m_Back.StartTransitioning(MSG_GoToPrevScreen);
    SCREENMAN->PlayBackSound();
}

void ScreenCaution::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_StartClosing: return StartClosing();
    case MSG_DoneOpening: return SOUND->PlayOnceFromAnnouncer("caution");
    case MSG_GoToNextScreen: return Screen::HandleScreenMessage(message);
    case MSG_GoToPrevScreen: return SCREENMAN->SetNewScreen("ScreenTitleMenu");
    }
}
