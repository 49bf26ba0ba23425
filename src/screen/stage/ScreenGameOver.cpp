/*
 * Fades in, has the announcer speak, and fades out to the next screen when the background's
 * running time is over or a player presses Start, each step being set off by the message of the
 * one before.
 */
#include "screen/stage/ScreenGameOver.h"

#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenGameOver);

namespace
{
constexpr ScreenMessage MSG_StartFadingOut = 101;
constexpr ScreenMessage MSG_PlayAnnouncer = 103;

// Whatever the screen is called.
constexpr const char* GROUP = "ScreenGameOver";
} // namespace

ScreenGameOver::ScreenGameOver(const CStdStr& sName) : Screen(sName)
{
    m_Background.LoadFromAniDir(THEME->GetPathB(GROUP, "background"));
    AddChild(&m_Background);
    AddTransition(m_In, THEME->GetPathB(GROUP, "in"));
    AddTransition(m_Out, THEME->GetPathB(GROUP, "out"));

    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));
    m_In.StartTransitioning(MSG_PlayAnnouncer);
    PostScreenMessage(MSG_StartFadingOut, m_Background.GetLengthSeconds());
}

void ScreenGameOver::MenuStart(PlayerNumber)
{
    if (IsTransitioning())
        return;
    // Drops the fade-out that the constructor posted for the end of the background; left in the
    // queue, it could start m_Out a second time.
    ClearMessageQueue();
    PostScreenMessage(MSG_StartFadingOut);
}

void ScreenGameOver::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_StartFadingOut: return m_Out.StartTransitioning(MSG_GoToNextScreen);
    case MSG_PlayAnnouncer: return SOUND->PlayOnceFromAnnouncer("game over");
    case MSG_GoToNextScreen: return SCREENMAN->SetNewScreenNamedBy(GROUP, "NextScreen");
    }
}
