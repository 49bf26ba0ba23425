#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "gameplay/LifeMeter.h"
#include "gameplay/PercentageDisplay.h"
#include "sound/CoreSound.h"

// Counts whole lives: anything worse than a Great costs one, and some come back between the songs of a course.
// Once the last is gone nothing changes it.
class LifeMeterBattery : public LifeMeter
{
public:
    LifeMeterBattery();

    void Load(PlayerNumber pn) override;
    void OnSongEnded() override;

    void ChangeLife(HoldNoteScore score, TapNoteScore headScore) override;
    void ChangeLife(TapNoteScore score) override;
    void ChangeLifeForMine() override { ChangeLife(TNS_MISS); }

    bool IsInDanger() const override { return false; }
    bool IsHot() const override { return false; }
    bool IsFailing() const override;
    float GetLife() const override;
    void UpdateCourseProgress(int, int, int) override {}

    void Update(float fDeltaTime) override;

private:
    void LoseLife();
    void Refresh();
    void ShowLives(int iLives);

    int m_iLives;
    int m_iLivesBefore;
    float m_fBlinkSeconds = 0;

    Sprite m_sprFrame;
    Sprite m_sprBattery;
    BitmapText m_textLives;
    PercentageDisplay m_Percent;
    CoreSound m_soundGain;
    CoreSound m_soundLose;
};
