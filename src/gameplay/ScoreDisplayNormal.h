#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "gameplay/ScoreDisplay.h"

// A number that rolls to each new score in a fifth of a second.
class ScoreDisplayNormal : public ScoreDisplay
{
public:
    ScoreDisplayNormal();

    void Init(PlayerNumber pn) override;
    void SetScore(int iScore) override;
    // Stays until the number next rolls.
    virtual void SetText(const CStdStr& sText) { m_text.SetText(sText); }

    void Update(float fDeltaTime) override;

private:
    void ShowScore();

    Sprite m_sprFrame;
    BitmapText m_text;
    int m_iTargetScore = 0;
    int m_iShownScore = 0;
    int64_t m_iPointsPerSecond = 0;
};
