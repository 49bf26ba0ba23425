#pragma once

#include "actor/Quad.h"
#include "gameplay/LifeMeter.h"
#include "gameplay/LifeMeterBarStream.h"

// The ordinary life meter: good steps fill it and bad ones drain it, as the preferences and the song options' drain
// type say. What is drawn follows the life on a spring.
class LifeMeterBar : public LifeMeter
{
public:
    LifeMeterBar();

    void Load(PlayerNumber pn) override;

    void ChangeLife(HoldNoteScore score, TapNoteScore headScore) override;
    void ChangeLife(TapNoteScore score) override;
    void ChangeLifeForMine() override;
    // Every change goes through here. A side that has failed stays as it is.
    virtual void ChangeLife(float fDelta);

    bool IsInDanger() const override;
    bool IsHot() const override { return m_fLife >= 1; }
    bool IsFailing() const override { return m_fLife <= 0; }
    float GetLife() const override { return m_fLife; }

    void UpdateCourseProgress(int iCleared, int iTotal, int iLevel) override;
    // Sets the life so that these perfects and then these misses just empty the bar.
    void PresetForHowToPlay(int iNumPerfects, int iNumMisses);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    // How a judgment counts under the drain types other than the normal one.
    enum class Outcome
    {
        Success,
        NearMiss,
        Mistake
    };

    void Judge(Outcome outcome, float fNormalDelta);
    float CountGain(float fDelta);
    float CountLoss(float fDelta);
    void DelayRecovery(int iSteps, int iMaxSteps);

    Quad m_quadBackground;
    LifeMeterBarStream m_Stream;

    float m_fLife;
    float m_fTrailingLife = 0;
    float m_fLifeVelocity = 0;
    float m_fHotAlpha = 0;

    float m_fBaseLifeDifficulty;
    float m_fLifeDifficulty; // multiplies gains and divides losses
    int m_iProgressiveLevel; // how much each loss in a row adds to the next
    int m_iMissCombo = 0;
    int m_iComboToRegainLife = 0;
};
