#pragma once

#include "actor/BGAnimation.h"
#include "screen/ScreenMessage.h"
#include "sound/RandomSample.h"

enum TransitionState
{
    TRANSITION_WAITING,
    TRANSITION_TRANSITIONING,
    TRANSITION_FINISHED
};

// An animation that plays once, with one of the sounds in its folder, and then sends a message to whichever screen
// is on top. It is drawn only while it plays, and must be loaded again to play again.
class Transition : public Actor
{
public:
    void Load(CStdStr sAniDir);
    // Ignored when it has been started before.
    virtual void StartTransitioning(ScreenMessage messageWhenDone = MSG_None);

    bool IsTransitioning() const { return m_State == TRANSITION_TRANSITIONING; }
    bool IsFinished() const { return m_State == TRANSITION_FINISHED; }
    float GetLengthSeconds() const { return m_BGAnimation.GetLengthSeconds(); }

    bool EarlyAbortDraw() override { return !IsTransitioning(); }
    void DrawPrimitives() override { m_BGAnimation.Draw(); }
    void Update(float fDeltaTime) override;
    float GetTweenTimeLeft() const override { return IsTransitioning() ? m_BGAnimation.GetTweenTimeLeft() : 0; }

private:
    void LoadSounds(const CStdStr& sAniDir);

    TransitionState m_State = TRANSITION_WAITING;
    float m_fSecsIntoTransition = 0;
    BGAnimation m_BGAnimation;
    RandomSample m_sound;
    ScreenMessage m_MessageToSendWhenDone = MSG_None;
};
