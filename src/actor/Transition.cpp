/*
 * Plays an animation from a folder once and reports its end to the top screen. Load makes it
 * ready, StartTransitioning sets it going, and Update carries it to the end.
 */
#include "actor/Transition.h"

#include "actor/BGAnimationLayer.h"
#include "file/IniFile.h"
#include "screen/ScreenManager.h"

namespace
{
// Tells a transition that has had its first update from one that has not.
constexpr float JUST_STARTED_SECONDS = 0.000001f;
} // namespace

void Transition::Load(CStdStr sAniDir)
{
    // An empty path stays empty instead of becoming the root folder.
    if (!sAniDir.empty() && !sAniDir.ends_with('/'))
        sAniDir += '/';
    m_BGAnimation.LoadFromAniDir(sAniDir);
    m_fSecsIntoTransition = 0;
    m_State = TRANSITION_WAITING;
    LoadSounds(sAniDir);
}

void Transition::LoadSounds(const CStdStr& sAniDir)
{
    m_sound.UnloadAll();
    if (sAniDir.empty())
        return;

    IniFile ini;
    ini.ReadFile(sAniDir + BGAnimation::INI_NAME);
    if (CStdStr sSound; ini.GetValue("BGAnimation", "Sound", sSound))
        m_sound.Load(BGAnimationLayer::ResolvePath(sAniDir, sSound));
    else
        m_sound.LoadSoundDir(sAniDir);
}

void Transition::StartTransitioning(ScreenMessage messageWhenDone)
{
    if (m_State != TRANSITION_WAITING)
        return;
    m_fSecsIntoTransition = 0;
    m_MessageToSendWhenDone = messageWhenDone;
    m_State = TRANSITION_TRANSITIONING;
}

void Transition::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    if (!IsTransitioning())
        return;

    // Zero marks the first update. The tiny value keeps the sound from playing twice if that
    // update's time is 0.
    if (m_fSecsIntoTransition == 0)
    {
        m_sound.PlayRandom();
        m_fSecsIntoTransition = JUST_STARTED_SECONDS;
    }
    m_BGAnimation.Update(fDeltaTime);

    // The time is added after the test, so that the animation's last state is drawn once.
    if (m_fSecsIntoTransition <= GetLengthSeconds())
    {
        m_fSecsIntoTransition += fDeltaTime;
        return;
    }

    SCREENMAN->SendMessageToTopScreen(m_MessageToSendWhenDone);
    // The screen may load this transition again while handling the message, which sets the time to
    // zero. The state it was given then has to stand.
    const bool bReloadedByScreen = m_fSecsIntoTransition == 0;
    if (!bReloadedByScreen)
        m_State = TRANSITION_FINISHED;
    m_fSecsIntoTransition = 0;
}
